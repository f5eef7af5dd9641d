#include "ddl/writers/conventions/WriterConventions.h"

#include "database/SqlLiteral.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/files/ScriptDialect.h"
#include "ddl/files/ScriptText.h"
#include "reading/scripts/WrittenScriptCheck.h"
#include "ddl/writers/CCommon_DDL_Writer.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/IMorvaneInternal.h"
#include "names/FileName.h"
#include "passwords/PasswordManger.h"
#include "reader/OptionDefaultValues.h"
#include "reading/scripts/Delimiters.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "text/SystemError.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace DDL {

std::vector<std::shared_ptr<IColumnDescription>> LoadedColumns(const IDataExporter* exporter)
{
    std::vector<std::shared_ptr<IColumnDescription>> columns;
    const unsigned long last = exporter ? exporter->GetLastNotSkippedCol() : 0;
    for (unsigned long i = 0; i < last; ++i) {
        std::shared_ptr<IColumnDescription> column = exporter->GetColumnDescription(i);
        if (column && !column->IsExcluded())
            columns.push_back(std::move(column));
    }
    return columns;
}

Vqe::U8CString ToolPath(IMorvaneInternal& host, const char* section, const char* windowsTool, const char* unixTool)
{
    Vqe::U8CString path = host.GetCmdPrefix();
    host.GetBinDirectory(section, path, host.GetImportSystem() == kImportUnix ? unixTool : windowsTool, nullptr);
    return path;
}

TargetLogin ReadTargetLogin(IMorvaneInternal& host, const char* section)
{
    Vqe::U8CString database, user, password;
    host.GetTargetDBLoginInfo(section, database, user, password);
    return {database.c_str(), user.c_str(), password.c_str(), host.GetTargetServerName(section).c_str(),
            host.GetTargetPort(section).c_str()};
}

std::string SetOptions(short importSystem, std::initializer_list<OptionWord> options)
{
    std::string out;
    for (const OptionWord& option : options)
        if (!option.value.empty())
            out += option.flag + CommandWord(importSystem, option.value);
    return out;
}

std::string PsqlLoginOptions(short importSystem, const TargetLogin& login)
{
    return SetOptions(importSystem, {{" -h ", login.server}, {" -U ", login.user}, {" -p ", login.port}});
}

std::string TargetTableName(IMorvaneInternal& host)
{
    return host.GetTranslatedObjectName(host.GetOutTableName(host.GetCurrentObject(), false, true).c_str(), 0).c_str();
}

std::string ScriptTableName(IMorvaneInternal& host)
{
    return host
        .TranslateScript(
            host.GetTranslatedObjectName(host.GetOutTableName(host.GetCurrentObject(), false, true).c_str(), 0))
        .c_str();
}

Vqe::U8CString CheckedLoadLines(IMorvaneInternal& host, const std::string& text)
{
    const Vqe::U8CString translated = host.TranslateScript(Vqe::U8CString(text.c_str()));
    if (const std::optional<QuotingFault> fault = CheckLoadScriptWords(text, translated.str()))
        throw RefusedScript(*fault);
    return translated;
}

std::vector<std::string> PlacedObjectNames(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& object)
{
    std::vector<std::string> names;
    if (!object)
        return names;
    for (const Vqe::U8CString& part : {object->get_SchemaName(), object->get_ObjectName(),
                                       g_INIOptionsDefaultMap.GetValue("DDL", "OUTSCHEMA")})
        if (!part.IsEmpty())
            names.push_back(part.str());
    const std::int64_t target = host.GetOutTargetDB().dbmsType;
    const QuotingFamily family = target == VQDB_DB_POSTGRESQL ? QuotingFamily::PostgreSql : QuotingFamily::MySql;
    for (const std::string& part : NameParts(host.GetTargetTableName(object, false).str(), family))
        names.push_back(part);
    return names;
}

void CheckLoadFileQuoting(IMorvaneInternal& host, const std::string& path, const std::string& text, bool mySqlFamily)
{
    const std::shared_ptr<IVQDBObjectInfo> current = host.GetCurrentObject();
    if (!current)
        return;
    std::vector<std::string> names;
    for (const Vqe::U8CString& part : {current->get_SchemaName(), current->get_ObjectName()})
        if (!part.IsEmpty())
            names.push_back(part.str());
    const QuotingFamily family = mySqlFamily ? QuotingFamily::MySql : QuotingFamily::PostgreSql;
    if (const auto fault = CheckNameQuoting(text, family, names, false))
        throw std::runtime_error("its load file " + ShownName(path) + " names " + ShownName(fault->name) +
                                 " wrongly: " + fault->cause + "; the file is not written");
    // Its statements are the load's own, of its table as the writer spells it.
    if (const auto fault =
            CheckMeantStatements(text, family, WriterScript::Load,
                                 {TargetTableName(host), ScriptTableName(host), LoadTableName(host, current),
                                  InsertTableName(host, current)},
                                 PlacedObjectNames(host, current)))
        throw std::runtime_error("its load file " + ShownName(path) + " holds " + ShownName(fault->name) + ": " +
                                 fault->cause + "; the file is not written");
}

std::string DbAccessCommand(IMorvaneInternal& host, const char* section, const std::string& fileWord)
{
    const TargetLogin login = ReadTargetLogin(host, section);
    const std::string tool = ToolPath(host, section, "dbaccess.exe", "dbaccess").c_str();
    if (!login.database.empty() && login.user.empty() && login.server.empty())
        return tool + " " + CommandWord(host.GetImportSystem(), login.database) + " " + fileWord;
    return tool + " - " + fileWord;
}

std::string ShownName(const std::string& text)
{
    const std::string escaped = Vqe::ControlCharactersEscaped(text);
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        out += escaped[i];
        if (escaped[i] == '*' && i + 1 < escaped.size() && escaped[i + 1] == '/')
            out += '\\';
    }
    return out;
}

std::string NotLoadedLine(short importSystem)
{
    return "echo " + CommandWord(importSystem, std::string("Not loaded: the table ") + kLineBreakInName) + "\n";
}

bool TableNameHoldsLineBreak(IMorvaneInternal& host)
{
    std::shared_ptr<IVQDBObjectInfo> object = host.GetCurrentObject();
    std::shared_ptr<IVQDBObjectInfo> parent;
    while (object && CVQDBOptionWrapper::GetParam(object, "Parent", parent) && parent && parent != object)
        object = parent;
    if (!object)
        return false;
    const auto breaks = [](const Vqe::U8CString& name) { return name.str().find_first_of("\r\n") != std::string::npos; };
    return breaks(object->get_SchemaName()) || breaks(object->get_ObjectName());
}

Vqe::U8CString EncloseObject(const char* base, const char* suffix, const char* extension)
{
    std::string name = std::string(base ? base : "") + (suffix ? suffix : "") + "." + (extension ? extension : "");
    if (name.find(' ', 1) != std::string::npos)
        name = "\"" + name + "\"";
    return name.c_str();
}

std::string CommandWord(short importSystem, const std::string& text)
{
    return ScriptDialect::For(importSystem).Word(text);
}

std::string FileWord(short importSystem, const char* base, const char* suffix, const char* extension)
{
    const std::string name = std::string(base ? base : "") + (suffix ? suffix : "") + "." + extension;
    if (ScriptDialect::IsBareWord(name))
        return name;
    // The plain form of a name with blanks only is the documented one.
    if (importSystem != kImportUnix && name.find_first_of("\"%") == std::string::npos)
        return EncloseObject(base, suffix, extension).c_str();
    return CommandWord(importSystem, name);
}

Vqe::U8CString ClientDelimiterOption(IMorvaneInternal& host, int objectType)
{
    if (objectType >= 6 && objectType <= 9)
        return {};
    const DB_VERSION_INFO target = host.GetOutTargetDB();
    if (static_cast<std::uint64_t>(target.majorVersion) > 4 && objectType == 3 && host.GetMySQLSynonymDelim())
        return "--delimiter=//";
    const std::string delimiter = host.GetStmtDel() ? host.GetStmtDel() : "";
    if (delimiter == ";")
        return {};
    return ("--delimiter=" + CommandWord(host.GetImportSystem(), delimiter)).c_str();
}

std::string LineBreaksEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string InDoubleQuotes(short importSystem, const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (importSystem == kImportUnix && (c == '"' || c == '$' || c == '`' || c == '\\'))
            out += '\\';
        out += c;
        if (importSystem != kImportUnix && c == '%')
            out += '%';
    }
    return out;
}

std::string SqlLiteral(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out;
}

std::string MySqlLiteral(const std::string& text)
{
    // The one escape of the literals both families read alike.
    std::string out;
    for (char c : text) {
        const std::string_view e = VQDBBackslashLiteralEscape(c);
        if (e.empty())
            out += c;
        else
            out.append(e);
    }
    return out;
}

std::string PgLiteral(const std::string& text) { return "E'" + MySqlLiteral(text) + "'"; }

std::string CharacterSetName(const std::string& option, const std::string& value)
{
    // CHARACTER SET takes a name, which no quoting carries: a value of the
    // options file with anything else in it would be read as more SQL.
    for (unsigned char c : value)
        if (!std::isalnum(c) && c != '_')
            throw std::runtime_error("the value " + ShownName(value) + " of the option " + option +
                                     " is no character set name; the load file is not written");
    return value;
}

std::string ControlFileName(const std::string& dataFile, const char* extension)
{
    std::string base = dataFile;
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".txt") == 0)
        base.resize(base.size() - 4);
    return base + extension;
}

std::string PiecesControlFile(IMorvaneInternal& host, const std::string& dataFile)
{
    const std::shared_ptr<IVQDBObjectInfo> table = host.GetCurrentObject();
    Vqe::U8CString stem;
    if (!table || !CVQDBOptionWrapper::GetParam(table, "PiecesControlFile", stem) || stem.IsEmpty()) {
        stem = FileName::Reserve(Vqe::U8CString((ControlFileName(dataFile, "") + "_pieces").c_str()));
        if (table)
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(table, "PiecesControlFile", stem);
    }
    return std::string(stem.c_str()) + ".ldi";
}

void WalkDataParts(IMorvaneInternal& host, bool withConflict,
                   const std::function<void(const std::string&, bool)>& visit)
{
    const int last = host.GetDataFilePartCurrent();
    const int end = last + 1 + (withConflict && host.GetNeedDelFile() ? 1 : 0);
    for (int part = 0; part < end; ++part) {
        host.SetDataFilePartCurrent(part);
        const bool conflict = part == last + 1;
        visit(host.GetOutputDataFileName(conflict ? -1 : 0).c_str(), conflict);
    }
    host.SetDataFilePartCurrent(last);
}

void WalkDataAndConflictParts(IMorvaneInternal& host,
                              const std::function<void(const std::string& dataFile, bool conflict)>& visit)
{
    const int dataParts = host.GetDataFilePartCurrent();
    const int last = dataParts + host.GetDelDataFilePartCurrent();
    host.SetDelDataFilePartCurrent(0);
    const int end = last + 1 + (host.GetNeedDelFile() ? 1 : 0);
    for (int part = 0; part < end; ++part) {
        host.SetDataFilePartCurrent(part);
        if (part <= dataParts) {
            visit(host.GetOutputDataFileName(0).c_str(), false);
        } else {
            const std::string dataFile = host.GetOutputDataFileName(-1).c_str();
            host.SetDelDataFilePartCurrent(host.GetDelDataFilePartCurrent() + 1);
            visit(dataFile, true);
        }
    }
    host.SetDataFilePartCurrent(last);
}

std::string Announcement(bool announce, const std::string& client)
{
    return announce ? client + "\n\n" : std::string();
}

bool SqlFilesHoldAPassword(IMorvaneInternal& host)
{
    return host.GetOutTargetDB().dbmsType == VQDB_DB_INFORMIX && !host.GetHeaderCommandsForSQLfiles().IsEmpty();
}

void LogControlFileFailure(IMorvaneInternal& host, const char* context)
{
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "\n%s", host.GetSysError().GetErrorMessage(context));
}

bool WriteControlFile(IMorvaneInternal& host, const std::string& path, const Vqe::U8CString& text,
                      const char* context, bool secret)
{
    if (WriteWholeFile(path, std::string(text.c_str(), text.GetLengthBytes()), secret ? 0600 : 0644))
        return true;
    LogControlFileFailure(host, context);
    return false;
}

} // namespace DDL

namespace DDL {

Vqe::U8CString PsqlPasswordRedirect(IMorvaneInternal& host, const char* section)
{
    // Without a password manager (a run that has not set one up) psql reads
    // PGPASSWORD from the password script alone.
    std::shared_ptr<PasswordManger> manager = host.GetPasswordManger();
    if (!manager)
        return {};
    const std::string name = section ? section : "";
    if (name == "enterprisedb")
        return manager->GetEnterpriseDBPassordScript();
    if (name == "greenplum")
        return manager->GetGreenplumPassordScript();
    if (name == "vpostgres")
        return manager->GetVPostgresPassordScript();
    return manager->GetPostgreSQLPassordScript(section);
}

} // namespace DDL

namespace DDL {

std::string OpeningOnFirstLine(IMorvaneInternal& host)
{
    const std::int64_t t = host.GetOutTargetDB().dbmsType;
    if (t != VQDB_DB_MySQL && t != VQDB_DB_MARIADB && t != VQDB_DB_SingleStoreDB)
        return {};
    std::string text = host.GetHeaderCommandsForSQLfiles().str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // A statement that spans lines would move the file's own.
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos)
        return {};
    return text + " ";
}

OpeningPlace OpeningOnFirstLinePlace(const std::string& opening, const std::string& script)
{
    const std::size_t end = opening.rfind(';');
    if (opening.empty() || end == std::string::npos)
        return {0, opening};
    // A script of comment lines alone (one whose conversion failed is
    // written so) runs nothing and needs no character set: it stays a
    // script the client runs nothing of.
    bool statements = false;
    for (std::size_t at = 0; at < script.size() && !statements;) {
        const std::size_t eol = std::min(script.find('\n', at), script.size());
        const std::size_t word = script.find_first_not_of(" \t\r", at);
        statements = word < eol && script.compare(word, 2, "--") != 0 && script[word] != '#';
        at = eol + 1;
    }
    if (!statements)
        return {};
    std::string delimiter = ";";
    std::size_t at = 0;
    while (at < script.size()) {
        const std::size_t eol = std::min(script.find('\n', at), script.size());
        const std::size_t word = std::min(script.find_first_not_of(" \t", at), script.size());
        std::size_t to = 0;
        const std::size_t from = reading::DelimiterCommandAt(script, word, to);
        if (from == std::string::npos)
            break;
        // The client takes the first word after DELIMITER, its quotes taken
        // off, as the new delimiter.
        std::string set = script.substr(from, to - from);
        if (set.size() >= 2 && (set.front() == '\'' || set.front() == '"' || set.front() == '`') && set.back() == set.front())
            set = set.substr(1, set.size() - 2);
        if (set.empty())
            break;
        delimiter = set;
        at = eol + 1;
    }
    const std::string ended = opening.substr(0, end) + delimiter + opening.substr(end + 1);
    // A script of DELIMITER lines alone, the last without its line break.
    if (at > script.size())
        return {script.size(), "\n" + ended};
    return {at, ended};
}

std::string WithOpeningOnFirstLine(const std::string& opening, const std::string& script)
{
    const OpeningPlace place = OpeningOnFirstLinePlace(opening, script);
    if (place.text.empty())
        return script;
    return script.substr(0, place.at) + place.text + script.substr(place.at);
}

const char* MySqlClientCharacterSet(const DB_VERSION_INFO& target)
{
    const bool mariaDb = target.dbmsType == VQDB_DB_MARIADB ||
                         (target.dbmsType == VQDB_DB_MySQL && target.dbmsSubType == VQDB_MySQL_FOR_MariaDB);
    const bool old = !mariaDb && target.majorVersion >= 0 &&
                     (target.majorVersion < 5 || (target.majorVersion == 5 && target.minorVersion < 5));
    return old ? "utf8" : "utf8mb4";
}

std::string MySqlClientCharacterSetStatement(const DB_VERSION_INFO& target)
{
    return std::string("SET NAMES ") + MySqlClientCharacterSet(target) + ";\n";
}

} // namespace DDL
