#include "ddl/writers/mssql/CMSSQL_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "dbms/DbInfoAccessors.h"
#include "encoding/SystemEncoding.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"
#include "texthelpers/StringHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <strings.h>

namespace DDL {
namespace {

WriterRegistration mssql{"CMSSQL_DDL_Writer", PlainWriter<CMSSQL_DDL_Writer>()};

constexpr const char* kFormatFileContext = "Creating format file for the BCP";

bool WordCharsOnly(const std::string& text)
{
    for (unsigned char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// isql and bcp take the password only as an option; the option names the
// variable the password script exports, so no literal reaches the file.
std::string PasswordOption(short system, const std::string& password)
{
    if (system == kImportUnix)
        return " -P \"$MORVANE_TARGET_PWD\"";
    return WordCharsOnly(password) ? " -P %MORVANE_TARGET_PWD%" : " -P \"%MORVANE_TARGET_PWD%\"";
}

bool IsFlag(const std::string& text) { return text == "1" || strcasecmp(text.c_str(), "yes") == 0; }

std::string Padded(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Padded(long number, std::size_t width) { return Padded(std::to_string(number), width); }

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace
} // namespace DDL

bool IsFileEmpty(std::string_view path)
{
    FILE* file = std::fopen(std::string(path).c_str(), "rb");
    if (!file)
        return true;
    std::string line;
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n')
        line += static_cast<char>(c);
    std::fclose(file);
    return line.empty() || line == "\xFF\xFE" || line == "\xEF\xBB\xBF";
}

std::string CMSSQL_DDL_Writer::Section() const { return GetIniSectionName(m_Morvane->GetOutTargetDB()).c_str(); }

void CMSSQL_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                       int)
{
    using namespace DDL;
    const std::string section = Section();
    const short system = m_Morvane->GetImportSystem();
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    const auto session = m_Morvane->GetDatabaseSession();
    const bool isql = static_cast<std::uint64_t>(target.majorVersion) <= 8 && target.dbmsSubType == -1 &&
                      !OptionText(session, "TARGET_VERSION").empty();
    std::string text =
        DDL::Announcement(announce, isql ? "the Microsoft ISQL utility" : "the Microsoft SQLCMD utility");
    // The Linux clients have no ".exe"; a shell script naming one finds no program.
    text += ToolPath(*m_Morvane, section.c_str(), isql ? "isql.exe" : "sqlcmd.exe", isql ? "isql" : "sqlcmd").c_str();
    text += " -i " + FileWord(system, name, suffix, "sql") + " " + (isql ? "-n" : "");
    if (target.dbmsType == VQDB_DB_MSSQL && target.dbmsSubType == 1)
        text += " -I";
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, section.c_str());
    const bool trusted = m_Morvane->GetIniValueLogic(section.c_str(), "trusted_connection") == 0;
    if ((login.user.empty() && login.password.empty()) || trusted) {
        text += " -E";
    } else {
        if (!login.user.empty())
            text += " -U " + CommandWord(system, login.user);
        // sqlcmd reads SQLCMDPASSWORD, which the password script sets.
        if (!login.password.empty() && isql)
            text += PasswordOption(system, login.password);
    }
    std::string db = login.database;
    if (IsFlag(OptionText(session, "SCHEMA_TO_DATABASE"))) {
        const auto current = m_Morvane->GetCurrentObject();
        if (current && !current->get_SchemaName().IsEmpty())
            db = current->get_SchemaName().c_str();
    }
    if (!db.empty()) {
        if (!isql)
            text += " -d " + (WordCharsOnly(db) ? db : QuotedWord(system, db));
        else if (db.find_first_of(" -.") == std::string::npos)
            text += " -d " + CommandWord(system, db);
        else if (std::string(m_Morvane->GetTargetDBVersion() ? m_Morvane->GetTargetDBVersion() : "") == "9.x")
            text += " -d " + QuotedWord(system, db);
        else
            text += " -d " + QuotedWord(system, "[" + db + "]");
    }
    if (!login.server.empty())
        text += " -S " + CommandWord(system, login.server);
    if (!login.user.empty() && login.password.empty() && !trusted)
        text += " -P";
    if (OptionText(session, "MS_QUOTED_IDENTIFIER") == "1")
        text += " -I";
    if (m_Morvane->GetIniValueLogic(section.c_str(), "use_active_directory") == 0)
        text += " -G";
    script += text.c_str();
}

void CMSSQL_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    using namespace DDL;
    const std::string section = Section();
    const short system = m_Morvane->GetImportSystem();
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    const auto session = m_Morvane->GetDatabaseSession();
    const auto current = m_Morvane->GetCurrentObject();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();

    // A member of a multi-member table loads into the table it belongs to.
    std::shared_ptr<IVQDBObjectInfo> loadTable = current;
    if (current && IsFlag(OptionText(current, "MEMBER_TABLE")) &&
        std::atoi(OptionText(session, "CONVERT_MM_TAB").c_str()) == 0) {
        if (VQDBObjectInfoSet* references = current->get_RefObjects()) {
            for (const auto& reference : *references) {
                if (reference && std::dynamic_pointer_cast<IVQDBTableInfo>(reference)) {
                    loadTable = reference;
                    break;
                }
            }
        }
    }

    const bool quotedIdentifiers = IsFlag(OptionText(session, "MS_QUOTED_IDENTIFIER"));
    std::string table = m_Morvane
                            ->TranslateScript(m_Morvane->GetTranslatedObjectName(
                                m_Morvane->GetOutTableName(loadTable, false, true).c_str(), 0))
                            .c_str();
    if (quotedIdentifiers) {
        table = ReplaceAll(table, "[", "");
        table = ReplaceAll(table, "]", "");
    }
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, section.c_str());
    std::string db = login.database;
    if (IsFlag(OptionText(session, "SCHEMA_TO_DATABASE")) && loadTable && !loadTable->get_SchemaName().IsEmpty())
        db = loadTable->get_SchemaName().c_str();
    const std::string databaseOption = db.empty() ? std::string() : "-d " + QuotedWord(system, db);
    const KRV_OUT format = m_Morvane->GetOutFormat();
    const bool utf16 = m_Morvane->GetSaveTableInUTF16();
    std::string columns = format == CSV ? CommandWord(system, std::string("-t") + delimiter->m_colDelimiterText)
                          : format == TAB ? CommandWord(system, "-t\\t")
                                          : std::string();
    std::string rows = delimiter->m_lineDelimiterText;
    if (!utf16)
        rows = ReplaceAll(rows, "\\r\\n", "\\n");
    const std::string maxErrors = m_Morvane->GetIniValueString(section.c_str(), "max_errors").c_str();
    const std::string maxErrorsOption = maxErrors.empty() ? std::string() : "-m " + CommandWord(system, maxErrors) + " ";
    std::string codePage = m_Morvane->GetCodePage() ? m_Morvane->GetCodePage() : "";
    if (strcasecmp(codePage.c_str(), "65001 (UTF-8)") == 0)
        codePage = "65001";
    const std::string codePageOption = codePage.empty() ? std::string() : "-C " + CommandWord(system, codePage);
    const std::string hint = OptionText(session, "HINT");
    const std::string hintOption = hint.empty() ? std::string() : "-h " + QuotedWord(system, hint) + " ";
    const bool trusted = m_Morvane->GetIniValueLogic(section.c_str(), "trusted_connection") == 0;
    const bool activeDirectory = m_Morvane->GetIniValueLogic(section.c_str(), "use_active_directory") == 0;
    const std::string tool = ToolPath(*m_Morvane, section.c_str(), "bcp.exe", "bcp").c_str();
    const std::string tableWord = QuotedWord(system, table);

    std::string text = "the Microsoft BCP utility\n\n";
    // The conflict-file parts are numbered on from the data parts.
    const int dataParts = m_Morvane->GetDataFilePartCurrent();
    const int conflictParts = m_Morvane->GetDelDataFilePartCurrent();
    m_Morvane->SetDataFilePartCurrent(0);
    m_Morvane->SetDelDataFilePartCurrent(0);
    const int end = dataParts + conflictParts + 1 + (m_Morvane->GetNeedDelFile() ? 1 : 0);
    for (int part = 0; part < end; ++part) {
        m_Morvane->SetDataFilePartCurrent(part);
        std::string dataFile, base = m_Morvane->GetOutFilesName();
        if (part <= dataParts) {
            dataFile = m_Morvane->GetOutputDataFileName(0).c_str();
        } else {
            dataFile = m_Morvane->GetOutputDataFileName(-1).c_str();
            m_Morvane->SetDelDataFilePartCurrent(m_Morvane->GetDelDataFilePartCurrent() + 1);
            base += "_del";
            columns = CommandWord(system, std::string("-t") + delimiter->m_colPlaceholder.c_str());
            rows = LineBreaksEscaped(delimiter->m_linePlaceholder.c_str());
        }
        // A part whose rows all went to the conflict file is dropped.
        const std::string path = Vqe::CreatePath(m_Morvane->GetDirExportFiles(), dataFile.c_str(), false).c_str();
        const std::filesystem::path asPath(path);
        const std::string companion = (asPath.parent_path() / (asPath.stem().string() + "_del.txt")).string();
        if (FileExists(companion) && IsFileEmpty(path)) {
            std::error_code error;
            std::filesystem::remove(path, error);
            continue;
        }
        const std::string dataWord = CommandWord(system, dataFile);
        const std::string errorWord = CommandWord(system, ControlFileName(dataFile, ".err"));
        const std::string formatWord = CommandWord(system, base + ".fmt");
        const std::string rowsWord = CommandWord(system, "-r" + rows);
        if (m_Morvane->CheckEnableMultiExport())
            text += tool + " " + tableWord + " in " + dataWord + " " + databaseOption + " -f " + formatWord + " -e " +
                    errorWord + " " + hintOption + maxErrorsOption + " -E " + codePageOption;
        else if (utf16)
            text += tool + " " + tableWord + " in " + dataWord + " " + databaseOption + " -e " + errorWord +
                    " -m 10 " + hintOption + " -w " + columns + " " + rowsWord + " -E " + codePageOption;
        else
            text += tool + " " + tableWord + " in " + dataWord + " " + databaseOption + " -f " + formatWord + " -e " +
                    errorWord + " " + hintOption + maxErrorsOption + columns + " " + rowsWord + " -E " +
                    codePageOption;
        if ((login.user.empty() && login.password.empty()) || trusted) {
            text += " -T";
        } else {
            if (!login.user.empty())
                text += " -U " + CommandWord(system, login.user);
            if (!login.password.empty())
                text += PasswordOption(system, login.password);
        }
        if (!login.server.empty())
            text += " -S " + CommandWord(system, login.server);
        text += " -b" + std::to_string(m_Morvane->GetBatchSize());
        if (!login.user.empty() && login.password.empty() && !trusted)
            text += " -P";
        text += " -k";
        if (quotedIdentifiers || (target.dbmsType == VQDB_DB_MSSQL && target.dbmsSubType == 1))
            text += " -q";
        if (activeDirectory)
            text += " -G";
        text += "\n\n";
    }
    m_Morvane->SetDataFilePartCurrent(dataParts + conflictParts);

    Vqe::U8CString translated = m_Morvane->TranslateScript(text.c_str());
    if (!translated.IsEmpty())
        script += translated;

    if (m_Morvane->CheckEnableMultiExport()) {
        CreateBCPFormatFileMultiExport(delimiter->m_colDelimiter, delimiter->m_lineDelimiterText);
    } else {
        CreateBCPFormatFile(delimiter->m_colDelimiter, delimiter->m_lineDelimiterText, false);
        if (m_Morvane->GetNeedDelFile()) {
            std::string line = LineBreaksEscaped(delimiter->m_linePlaceholder.c_str());
            line = ReplaceAll(line, "\\n", "\\r\\n");
            CreateBCPFormatFile(delimiter->m_colPlaceholder, line.c_str(), true);
        }
    }
}

std::string CMSSQL_DDL_Writer::ColumnName(const char* column)
{
    const auto current = m_Morvane->GetCurrentObject();
    const Vqe::U8CString table = m_Morvane->GetOutTableName(current, false, true);
    std::string name = m_Morvane->TranslateScript(m_Morvane->GetTranslatedColName(column, table.c_str())).c_str();
    return name;
}

namespace {

// bcp takes a field name with neither brackets nor blanks.
// A raw delimiter as a format-file terminator: the control characters bcp
// knows by an escape written as that escape, a backslash doubled. A double
// quote would end the quoted terminator early, and bcp has no escape for
// it: such a delimiter gives no terminator at all.
std::optional<std::string> QuotedTerminator(const std::string& raw)
{
    std::string out = "\"";
    for (const char c : raw) {
        switch (c) {
        case '"':
            return std::nullopt;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// The index of the last column a format file has a row for: the line
// terminator belongs to it, even when columns after it are excluded.
long LastWrittenColumn(const IDataExporter* exporter, unsigned long last)
{
    for (unsigned long k = last; k > 0; --k) {
        const auto column = exporter->GetColumnDescription(k - 1);
        if (column && !column->IsExcluded())
            return static_cast<long>(k - 1);
    }
    return -1;
}

void ReportUnquotableDelimiter(IMorvaneInternal& morvane)
{
    const Vqe::U8CString table = morvane.GetOutTableName(morvane.GetCurrentObject(), false, true);
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0,
                           "Table %s: the column delimiter holds a double quote, which a bcp format file cannot "
                           "carry; no format file is written: choose another delimiter",
                           table.c_str());
}

std::string FieldName(std::string name)
{
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

std::string Row(long field, long length, const std::string& terminator, long server, const std::string& name)
{
    return DDL::Padded(field, 7) + "SQLCHAR      0       " + DDL::Padded(length, 7) + DDL::Padded(terminator, 30) +
           DDL::Padded(server, 17) + name + "\n";
}

} // namespace

std::string CMSSQL_DDL_Writer::FormatRows(const std::string& columnDelimiter, const std::string& lineDelimiter,
                                          bool conflictFile)
{
    const auto current = m_Morvane->GetCurrentObject();
    const DB_VERSION_INFO source = m_Morvane->GetInSourceDB();
    const std::string targetScript = DDL::OptionText(current, "TargetScript");
    const long generated = std::atol(DDL::OptionText(current, "GENERATED_COL_COUNT").c_str());
    const KRV_OUT format = m_Morvane->GetOutFormat();
    std::string columnTerminator = format == TAB ? std::string("\"\\t\"")
                                   : format == FIX ? std::string("\"\"")
                                                   : std::string();
    if (format == CSV || conflictFile) {
        const std::optional<std::string> quoted = QuotedTerminator(columnDelimiter);
        if (!quoted) {
            ReportUnquotableDelimiter(*m_Morvane);
            return {};
        }
        columnTerminator = *quoted;
    }
    const unsigned long last = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
    const long lastWritten = m_spDataExporter ? LastWrittenColumn(m_spDataExporter.get(), last) : -1;
    std::string rows;
    long count = 0, written = 0, shift = 0, runEnd = 0;
    bool runOpen = false;
    for (unsigned long k = 0; k < last; ++k) {
        const auto column = m_spDataExporter->GetColumnDescription(k);
        if (!column || column->IsExcluded())
            continue;
        const short type = column->GetDataType();
        long length = column->GetDisplaySize();
        if (type == -10 || type == -4 || type == -1 ||
            ((source.dbmsType == VQDB_DB_DB2 || source.dbmsType == VQDB_DB_HIRDB ||
              source.dbmsType == VQDB_DB_SAP_HANA) &&
             type == -98))
            length = 0;
        if (column->IsConvert(CONVERT_TO_CHAR) && column->GetColSize() > 8000)
            length = 0;
        if (column->IsConvert(CONVERT_TO_TEXT))
            length = 0;
        if (column->GetDataTypeNoODBC() == 5)
            length = static_cast<long>(GetMaxLongData());
        std::string name = ColumnName(column->GetColName());
        if (!column->IsConvert(CONVERT_TO_DATETIME) && !targetScript.empty()) {
            // The declared length in the target DDL wins over the source's.
            const std::string head = std::string("(?m)^\\s*") + VQDBESCRegExp(name.c_str()).c_str();
            Vqe::Rules::PcreMatch match;
            const Vqe::Rules::PcreRegex sized((head + "\\s+\\S+\\s*\\(\\s*([01234567890]+)\\s*\\)").c_str());
            const Vqe::Rules::PcreRegex max((head + "\\s+\\S+\\s*\\(\\s*(MAX)\\s*\\)").c_str());
            if (sized.Search(targetScript, 0, match))
                length = std::atol(std::string(match.group(targetScript, 1)).c_str());
            else if (max.Search(targetScript, 0, match))
                length = 0;
        }
        name = FieldName(name);
        long field = written + 1;
        if (source.dbmsType == VQDB_DB_TERADATA && (type == -1045 || type == -1046 || type == -1048 || type == -1049)) {
            // A period is exported as its two bounds. The first bound moves
            // with the generated columns as every other field does; left
            // in place it would name the server column of the field before.
            rows += Row(written + 1, 0, columnTerminator, written + 1 + generated, name + "Begin");
            ++count;
            field = written + 2;
            length = 0;
            name += "End";
        }
        const std::string terminator =
            static_cast<long>(k) == lastWritten ? "\"" + lineDelimiter + "\"" : columnTerminator;
        if (source.dbmsType == VQDB_DB_PROGRESS) {
            if (!runOpen || field == runEnd) {
                if (runOpen)
                    ++shift;
                runOpen = false;
                long extent = 0;
                if (const auto info = std::dynamic_pointer_cast<IVQDBColumnInfo>(column->GetColumnInfo()))
                    info->get_ArrayExtent(&extent);
                if (extent > 0) {
                    runOpen = true;
                    runEnd = field + extent;
                }
            }
        }
        long server = field + generated + (source.dbmsType == VQDB_DB_PROGRESS ? shift : 0);
        if (source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == 0 && column->GetColumnInfo() &&
            DDL::IsFlag(DDL::OptionText(column->GetColumnInfo(), "GEN_EXPRESSION_COLUMN")))
            server = 0;
        rows += Row(field, length, terminator, server, name);
        ++count;
        written = field;
    }
    return "6.0\n" + std::to_string(count) + "\n" + rows;
}

void CMSSQL_DDL_Writer::CreateBCPFormatFile(Vqe::U8CString columnDelimiter, Vqe::U8CString lineDelimiter,
                                            bool conflictFile)
{
    const std::string base = std::string(Vqe::CreatePath(m_Morvane->GetDir(), m_Morvane->GetOutFilesName()).c_str()) +
                             (conflictFile ? "_del" : "");
    const int parts = conflictFile ? m_Morvane->GetDelDataFilePartCurrent() : m_Morvane->GetDataFilePartCurrent();
    const std::string rows = FormatRows(columnDelimiter.c_str(), lineDelimiter.c_str(), conflictFile);
    if (rows.empty())
        return;
    const Vqe::U8CString text = Vqe::UTF8ToSystem(rows.c_str());
    for (int j = 1; j <= parts + 1; ++j) {
        const std::string name = base + (j > 1 ? std::to_string(j) : std::string());
        if (parts > 0 && !DDL::FileExists(name + ".txt"))
            continue;
        // A file that cannot be made is reported; the other parts still get theirs.
        DDL::WriteControlFile(*m_Morvane, name + ".fmt", text, DDL::kFormatFileContext);
    }
}

std::string CMSSQL_DDL_Writer::MultiExportRows(const std::string& columnDelimiter, const std::string& lineDelimiter)
{
    const unsigned long last = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
    const long lastWritten = m_spDataExporter ? LastWrittenColumn(m_spDataExporter.get(), last) : -1;
    const std::optional<std::string> columnTerminator =
        columnDelimiter == "\t" ? std::string("\"\\t\"") : QuotedTerminator(columnDelimiter);
    if (!columnTerminator) {
        ReportUnquotableDelimiter(*m_Morvane);
        return {};
    }
    std::string rows;
    long i = 0;
    for (unsigned long k = 0; k < last; ++k) {
        const auto column = m_spDataExporter->GetColumnDescription(k);
        if (!column || column->IsExcluded())
            continue;
        ++i;
        const std::string terminator =
            static_cast<long>(k) == lastWritten ? "\"" + lineDelimiter + "\"" : *columnTerminator;
        const short type = column->GetDataType();
        long prefix = 0;
        if (type == 1 || type == 12 || type == -1 || type == -8 || type == -9 || type == -10)
            prefix = column->IsLongData() || column->GetDisplaySize() > 4096 ? 4 : 2;
        rows += DDL::Padded(i, 7) + "SQLCHAR     " + DDL::Padded(prefix, 7) + DDL::Padded(0, 7) +
                DDL::Padded(terminator, 30) + DDL::Padded(i, 17) + FieldName(ColumnName(column->GetColName())) + "\n";
    }
    return "6.0\n" + std::to_string(i) + "\n" + rows;
}

void CMSSQL_DDL_Writer::CreateBCPFormatFileMultiExport(Vqe::U8CString columnDelimiter, Vqe::U8CString lineDelimiter)
{
    const std::string base = Vqe::CreatePath(m_Morvane->GetDir(), m_Morvane->GetOutFilesName()).c_str();
    const int parts = m_Morvane->GetDataFilePartCurrent();
    const std::string rows = MultiExportRows(columnDelimiter.c_str(), lineDelimiter.c_str());
    if (rows.empty())
        return;
    const Vqe::U8CString text = Vqe::UTF8ToSystem(rows.c_str());
    for (int j = 1; j <= parts + 1; ++j) {
        const std::string name = base + (j > 1 ? std::to_string(j) : std::string());
        if (parts == 0 || DDL::FileExists(name + ".txt"))
            DDL::WriteControlFile(*m_Morvane, name + ".fmt", text, DDL::kFormatFileContext);
    }
}
