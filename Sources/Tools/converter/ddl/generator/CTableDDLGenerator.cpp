#include "ddl/generator/CTableDDLGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "cmdline/CommandLineParser.h"
#include "dbms/DBMSTypes.h"
#include "dbms/vqdbDbNames.h"
#include "driver/PathManager.h"
#include "files/WholeFile.h"
#include "ddl/generator/GeneratorText.h"
#include "reading/scripts/WrittenScriptCheck.h"
#include "ddl/generator/TableColumns.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/mysql/CheckedForeignKeys.h"
#include "ddl/writers/postgresql/KeyIndexes.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/KrvOut.h"
#include "names/FileName.h"
#include "names/converter/NormalizeName.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdarg>
#include "output/OutputPaths.h"
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

const Vqe::U8CString MORVANE_SD = ";--MorvaneSD";
const Vqe::U8CString MORVANE_SD2 = "--MorvaneSD";
const Vqe::U8CString MORVANE_SD_HIRDB = ";/*MorvaneSD*/";
const Vqe::U8CString MORVANE_SD2_HIRDB = "/*MorvaneSD*/";
const Vqe::U8CString MORVANE_SD_SAP_HANA = "MorvaneSD";
const Vqe::U8CString gStrSetDefineOff = "SET DEFINE OFF\n";

namespace DDL {

std::string SessionText(IMorvaneInternal* morvane, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(morvane->GetDatabaseSession(), name, value);
    return value.c_str();
}

bool IsTrueText(const std::string& text)
{
    return text == "1" || Vqe::U8CString(text.c_str()).CollateNoCase("Yes") == 0;
}

std::string Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

std::string CTimeLine(time_t time)
{
    char buffer[64] = {};
    ctime_r(&time, buffer);
    return buffer;
}

std::string WithoutNewlines(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\n')
            out += c;
    return out;
}

void RemoveAll(std::string& text, const std::string& what)
{
    if (what.empty())
        return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string OutTableName(IMorvaneInternal* morvane, const std::shared_ptr<IVQDBObjectInfo>& object)
{
    return morvane->GetOutTableName(object, false, true).c_str();
}

std::string ImportedName(IMorvaneInternal* morvane, const std::shared_ptr<IVQDBObjectInfo>& object)
{
    const std::string placed = OptionText(object, "ImportedName");
    return placed.empty() ? std::string(morvane->GetObjectLogName(object).c_str()) : placed;
}

bool ClaimForeignKey(const std::shared_ptr<IVQDBObjectInfo>& key, const std::shared_ptr<IVQDBObjectInfo>& table)
{
    // Tables are generated on several threads. Keys and tables are held
    // weakly: a later run in the same process has objects of its own. The
    // table that claimed a key keeps it when it is generated again.
    using Weak = std::weak_ptr<IVQDBObjectInfo>;
    static std::mutex guard;
    static std::map<Weak, Weak, std::owner_less<Weak>> claimed;
    std::lock_guard<std::mutex> lock(guard);
    const auto [at, added] = claimed.emplace(key, table);
    return added || (!at->second.owner_before(Weak(table)) && !Weak(table).owner_before(at->second));
}

namespace {

// The relation names of PostgreSQL targets that objects of the run hold,
// by schema and name, both case folded: PostgreSQL folds unquoted names,
// and keeps tables, views, sequences, indexes and the indexes of primary
// and unique keys in the schema's one namespace of relations. Names are
// held by their objects, weakly: a name whose object is gone (an earlier
// run in the same process) is free again.
class RelationNames {
public:
    using Weak = std::weak_ptr<IVQDBObjectInfo>;

    static RelationNames& Instance()
    {
        static RelationNames names;
        return names;
    }

    std::mutex guard;

    // True when `owner` holds the name now: it was free, or `owner` held it.
    bool Claim(const std::string& schema, const std::string& name, const std::shared_ptr<IVQDBObjectInfo>& owner)
    {
        const auto key = std::make_pair(Folded(schema), Folded(name));
        auto found = m_taken.find(key);
        if (found == m_taken.end() || found->second.expired()) {
            m_taken[key] = owner;
            return true;
        }
        return !found->second.owner_before(Weak(owner)) && !Weak(owner).owner_before(found->second);
    }

private:
    static std::string Folded(std::string text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    }

    std::map<std::pair<std::string, std::string>, Weak> m_taken;
};

} // namespace

bool ClaimRelationName(const std::string& schema, const std::string& name,
                       const std::shared_ptr<IVQDBObjectInfo>& owner)
{
    RelationNames& names = RelationNames::Instance();
    std::lock_guard<std::mutex> lock(names.guard);
    return names.Claim(schema, name, owner);
}

std::string UniqueRelationName(const std::string& schema, const std::string& name,
                               const std::shared_ptr<IVQDBObjectInfo>& owner)
{
    // An object keeps its own name when its table is generated again.
    RelationNames& names = RelationNames::Instance();
    std::lock_guard<std::mutex> lock(names.guard);
    if (names.Claim(schema, name, owner))
        return name;
    for (int suffix = 2;; ++suffix) {
        // The longest name PostgreSQL keeps is 63 bytes; the base is cut at
        // a character boundary to leave room for the suffix.
        const std::string tail = "_" + std::to_string(suffix);
        std::string base = name;
        if (base.size() + tail.size() > 63) {
            std::size_t keep = 63 - tail.size();
            while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
                --keep;
            base.resize(keep);
        }
        if (names.Claim(schema, base + tail, owner))
            return base + tail;
    }
}

namespace {

constexpr long kIdentityColumnKind = kTableColumnKind;

// The name PostgreSQL gives an identity column's sequence: table, column
// and "seq" joined by "_", the longer of table and column shortened (at a
// character boundary) until the whole fits in 63 bytes.
std::string IdentitySequenceName(const std::string& table, const std::string& column)
{
    std::size_t tableBytes = table.size(), columnBytes = column.size();
    const std::size_t room = 63 - std::strlen("_seq") - 1;
    while (tableBytes + columnBytes > room) {
        if (tableBytes > columnBytes)
            --tableBytes;
        else
            --columnBytes;
    }
    auto clipped = [](const std::string& text, std::size_t bytes) {
        while (bytes > 0 && bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            --bytes;
        return text.substr(0, bytes);
    };
    return clipped(table, tableBytes) + "_" + clipped(column, columnBytes) + "_seq";
}

// The quoting fault of a table's whole DDL script for a target of the
// MySQL or the PostgreSQL family, read with the names the source gives the
// table, its schema and its columns; none for another target.
std::optional<QuotingFault> QuotingFaultOfTableScript(const std::shared_ptr<IVQDBTableInfo>& table,
                                                      const DB_VERSION_INFO& target, const std::string& script,
                                                      const std::vector<std::string>& subjects,
                                                      const std::vector<std::string>& placedNames,
                                                      const std::string& made = {})
{
    const std::int64_t t = target.dbmsType;
    const bool mySql = t == VQDB_DB_MySQL || t == VQDB_DB_MARIADB || t == VQDB_DB_SingleStoreDB;
    if (!table || (!mySql && t != VQDB_DB_POSTGRESQL))
        return std::nullopt;
    std::vector<std::string> names;
    for (const Vqe::U8CString& name : {table->get_SchemaName(), table->get_ObjectName()})
        if (!name.IsEmpty())
            names.push_back(name.c_str());
    ForEachNamedColumn(table, [&](const std::shared_ptr<IVQDBColumnInfo>&, const char* column) {
        names.emplace_back(column);
    });
    const QuotingFamily family = mySql ? QuotingFamily::MySql : QuotingFamily::PostgreSql;
    if (auto fault = CheckNameQuoting(script, family, names))
        return fault;
    return CheckMeantStatements(script, family, WriterScript::Table, subjects, placedNames, made);
}

} // namespace

void LogRefusedTableScript(const std::string& logName, const QuotingFault& fault)
{
    CLogWrapper::WriteLog(Printf("\nError(conversion): Table %s: %s: %s; its script is not written\n",
                                 ShownName(logName).c_str(), ShownName(fault.name).c_str(), fault.cause.c_str())
                              .c_str());
}

void ClaimRunRelationNames(IMorvaneInternal* morvane, const VQDBObjectInfoList& relations)
{
    for (const auto& relation : relations) {
        if (!relation)
            continue;
        // The schema as the generator names it for the indexes of its
        // table; the name without the quotes it may be prepared in.
        const std::string outName = OutTableName(morvane, relation);
        const std::size_t dot = outName.find('.');
        const std::string schema = dot == std::string::npos ? std::string() : outName.substr(0, dot);
        std::string name = morvane->GetOutTableName(relation, true, true).c_str();
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            std::string bare;
            for (std::size_t i = 1; i + 1 < name.size(); ++i) {
                bare += name[i];
                if (name[i] == '"' && name[i + 1] == '"')
                    ++i;
            }
            name = bare;
        }
        if (name.empty())
            continue;
        ClaimRelationName(schema, name, relation);
        // PostgreSQL names the sequence of an identity column itself, as
        // ChooseRelationName does (<table>_<column>_seq, the longer of the
        // two cut to fit 63 bytes): the table holds that name too, and an
        // index that meets it is renamed.
        const auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(relation);
        if (!table)
            continue;
        ForEachNamedColumn(table, [&](const std::shared_ptr<IVQDBColumnInfo>& column, const char* columnName) {
            Vqe::U8CString identity;
            if (CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(column), "IsIdentity", identity) &&
                !identity.IsEmpty() && identity != "0")
                ClaimRelationName(schema, IdentitySequenceName(name, columnName), relation);
        });
    }
}

// The target's name of the table as a script's header comment shows it:
// translated on its own, then with its control characters escaped. Left to
// the translation of the whole script, a line break in the name would end
// the comment and the rest of the name would run.
std::string HeaderName(IMorvaneInternal* morvane, const std::string& outName)
{
    // A script that is the source's own DDL names where the run placed it.
    const std::string placed = OptionText(morvane->GetCurrentObject(), "ImportedName");
    if (!placed.empty())
        return ShownName(placed);
    const Vqe::U8CString translated =
        morvane->TranslateScript(morvane->GetTranslatedObjectName(outName.c_str(), 0));
    return ShownName(translated.IsEmpty() ? outName : std::string(translated.c_str()));
}

// psql's \COPY and the client's LOAD DATA are single command lines, and the
// load files of Ingres, Informix, SQL*Loader and the Access text driver name
// the table on one line; an INSERT file or a DDL file is SQL, which carries
// a line break inside a quoted name.
bool LoadIsCommandLine(IMorvaneInternal* morvane, const DB_VERSION_INFO& target)
{
    const std::int64_t t = target.dbmsType;
    // The writers whose load command or control file names the table on a
    // line of its own (Pervasive's butil line names only files).
    const bool lineTool = t == VQDB_DB_POSTGRESQL || t == VQDB_DB_ENTERPRISEDB || t == VQDB_DB_GREENPLUM ||
                          t == VQDB_DB_VPOSTGRES || t == VQDB_DB_MySQL || t == VQDB_DB_SingleStoreDB ||
                          t == VQDB_DB_INGRES || t == VQDB_DB_INFORMIX || t == VQDB_DB_ORA || t == VQDB_DB_ACCESS;
    return lineTool && !morvane->GetDDLOnly() && !morvane->GetNoCmd() && morvane->GetOutFormat() != INS;
}

// A note for manual work on the table: in the log, on the table and in the
// report beside it.
void WarnOnTable(const std::shared_ptr<IVQDBObjectInfo>& table, const std::string& text, bool logged)
{
    if (!logged)
        CLogWrapper::WriteLogF("\nWarning(conversion): %s\n", text.c_str());
    table->add_ConvWarning(text.c_str());
    if (auto reports = ReportManager::GetObj())
        reports->AddWarnings_ToMFAO(table, Vqe::U8CString(text.c_str()));
}

// A table's index, key other than its primary one, check, foreign key or
// comment that the rules could not convert fails alone: it is left out of
// the table's scripts, named with its reason on the table, in the log and
// the report, and counted for the run's exit code, while the table and its
// rows arrive. A key whose only fault is that the target holds it more
// weakly than the source (a collation the target has not), its primary key
// among them, was converted whole: it is written, and named and counted
// the same way; so is one the rules left out, whose target key would
// refuse rows the source holds. False when a part the table cannot do without failed (its
// CREATE, its columns, its data, its primary key): then the table fails.
bool LeaveOutFailedMembers(const std::shared_ptr<IVQDBObjectInfo>& table,
                           VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last,
                           const std::string& logName)
{
    static const struct {
        const char* kind;
        const char* word;
    } kOptional[] = {{"Index", "index"},        {"DropIndex", "index"},
                     {"UniqueConstraint", "unique key"}, {"CheckConstraint", "check constraint"},
                     {"ForeignKey", "foreign key"}, {"Comment", "comment"}};
    struct Failed {
        std::shared_ptr<IVQDBObjectInfo> member;
        const char* word;
        bool weakKey;  // written, its key held more weakly
    };
    std::vector<Failed> failed;
    for (auto it = first; it != last; ++it) {
        if (!*it)
            continue;
        if (OptionText(*it, "ConversionFailed") != "1")
            continue;
        const std::string kind = OptionText(*it, "XMLName");
        const char* word = kind == "PrimaryKey" ? "primary key" : nullptr;
        for (const auto& optional : kOptional)
            if (kind == optional.kind)
                word = optional.word;
        int weakKeys = 0, unconverted = -1;
        CVQDBOptionWrapper::GetParam<int>(*it, "KeysNeedWork", weakKeys);
        CVQDBOptionWrapper::GetParam<int>(*it, "UnconvertedStatements", unconverted);
        const bool weakKey = weakKeys > 0 && weakKeys == unconverted;
        if (!word || (kind == "PrimaryKey" && !weakKey))
            return false;
        failed.push_back({*it, word, weakKey});
    }
    if (failed.empty())
        return false;
    for (const auto& [member, word, weakKey] : failed) {
        if (weakKey) {
            std::string name;
            if (VQDBAttributeMap* attributes = member->get_XMLAttributes()) {
                const auto found = attributes->find("name");
                if (found != attributes->end() && !found->second.IsEmpty())
                    name = found->second.c_str();
            }
            // A key the rules left out rather than write it weaker than
            // the source's: the table and its rows arrive without it.
            int leftOut = 0;
            CVQDBOptionWrapper::GetParam<int>(member, "KeysLeftOut", leftOut);
            const std::string text = std::string(word) + (name.empty() ? std::string() : " " + ShownName(name)) +
                                     " of table " + logName +
                                     (leftOut ? " is left out, and needs manual work: "
                                              : " is written, but needs manual work: ") +
                                     OptionText(member, "KeysNeedWorkText");
            CLogWrapper::WriteLogF("\nError(conversion): %s\n", text.c_str());
            table->add_ConvWarning(text.c_str());
            if (auto reports = ReportManager::GetObj()) {
                reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, table, Vqe::U8CString(text.c_str()));
                reports->AddLeftOutPart(word);
            }
            continue;
        }
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(member, "LeftOut", Vqe::U8CString("1"));
        std::string name;
        if (VQDBAttributeMap* attributes = member->get_XMLAttributes())
            for (const char* key : {"name", "fk_name", "constraint_name"}) {
                const auto found = attributes->find(key);
                if (found != attributes->end() && !found->second.IsEmpty()) {
                    name = found->second.c_str();
                    break;
                }
            }
        std::string reason = OptionText(member, "ErrorDescription");
        // The converter's error text is a block: its first line that says
        // something stands for it.
        const std::size_t start = reason.find_first_not_of(" \t\r\n");
        reason = start == std::string::npos ? std::string() : reason.substr(start);
        reason = reason.substr(0, reason.find('\n'));
        if (reason.rfind("Error(", 0) == 0 && reason.find("): ") != std::string::npos)
            reason = reason.substr(reason.find("): ") + 3);
        const std::string text = std::string(word) + (name.empty() ? std::string() : " " + ShownName(name)) +
                                 " of table " + logName + " is left out: " +
                                 (reason.empty() ? std::string("the rules cannot convert it") : reason) +
                                 "; the table and its rows are carried without it: create it by hand";
        CLogWrapper::WriteLogF("\nError(conversion): %s\n", text.c_str());
        table->add_ConvWarning(text.c_str());
        if (auto reports = ReportManager::GetObj()) {
            reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, table, Vqe::U8CString(text.c_str()));
            reports->AddLeftOutPart(word);
        }
    }
    return true;
}

// Where the first CREATE TABLE of a MySQL-family script ends: the place of
// its closing ";", read past the family's quotes (a backslash escapes in
// '...' and "...") and comments; npos where there is none.
std::size_t MySqlCreateTableEnd(const std::string& text)
{
    bool inCreate = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == '\\' && quote != '`')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '#' || (c == '-' && text.compare(i, 3, "-- ") == 0)) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                return i;
        } else if (c == '/' && text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                return i;
            ++i;
        } else if (!inCreate && (c == 'C' || c == 'c') && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
            std::string word = text.substr(i, 13);
            for (char& w : word)
                w = static_cast<char>(std::toupper(static_cast<unsigned char>(w)));
            inCreate = word.size() == 13 && word.compare(0, 12, "CREATE TABLE") == 0 &&
                       std::isspace(static_cast<unsigned char>(word[12]));
        } else if (c == ';' && inCreate) {
            std::size_t end = i;
            while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
                --end;
            return end;
        } else if (c == ';') {
            inCreate = false;
        }
    }
    return std::string::npos;
}

// The properties of the table that its DDL text does not carry into the
// target, which the table's stylesheet kept on it (Table.xslt,
// PropertyLeftOut: a kind, what it is, the column's name or none): each
// named for manual work once and counted; the table and its rows arrive.
void NamePropertiesLeftOut(const std::shared_ptr<IVQDBTableInfo>& table, const std::string& logName)
{
    const int count = std::atoi(OptionText(table, "PropertiesLeftOut").c_str());
    std::set<std::string> named;
    for (int i = 1; i <= count; ++i) {
        const std::string entry = OptionText(table, ("PropertyLeftOut." + std::to_string(i)).c_str());
        const std::size_t first = entry.find('\t');
        const std::size_t second = first == std::string::npos ? first : entry.find('\t', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string kind = entry.substr(0, first);
        const std::string what = entry.substr(first + 1, second - first - 1);
        const std::string column = entry.substr(second + 1);
        const std::string text = (column.empty() ? "table " + logName + ": " + what
                                                 : "column " + ShownName(column) + " of table " + logName + " " + what) +
                                 "; needs manual work";
        if (!named.insert(text).second)
            continue;
        CLogWrapper::WriteLogF("\nError(conversion): %s\n", text.c_str());
        table->add_ConvWarning(text.c_str());
        if (auto reports = ReportManager::GetObj())
            reports->AddLeftOutPart(kind);
    }
}

} // namespace DDL

using namespace DDL;

CTableDDLGenerator::CTableDDLGenerator(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter,
                                       std::shared_ptr<IVQDBTableInfo> table)
    : m_Morvane(morvane), m_spDataExporter(std::move(exporter)), m_spTable(std::move(table))
{
    m_spDDLWriters = std::make_shared<DDL::CDDLWriters>(m_Morvane, m_spDataExporter, m_spTable);
}

CTableDDLGenerator::~CTableDDLGenerator()
{
    m_strOraIdentityScript = Vqe::U8CString();
    m_spDDLWriters.reset();
    m_spTable.reset();
    m_spDataExporter.reset();
}

namespace {

void WriteClosingLine(IMorvaneInternal* morvane, const std::shared_ptr<IVQDBTableInfo>& table,
                      const std::string& logName, long long seconds)
{
    std::string line = Printf("\nGenerating %s DDL:", ShownName(logName).c_str());
    line += Printf(" %s(%lld secs).\n",
                   morvane->ConversionStatusToString(morvane->GetObjectConversionStatus(table)).c_str(), seconds);
    // The name may hold "%": the finished line is never used as a format.
    CLogWrapper::WriteLog(line.c_str());
}

} // namespace

int CTableDDLGenerator::Generate(std::shared_ptr<IVQDBTableInfo> table, VQDBObjectInfoList::iterator first,
                                 VQDBObjectInfoList::iterator last)
{
    m_Morvane->SetInternalStageNumber(0);
    if (OptionText(table, "InvalidTable") == "1" && m_spDataExporter->GetLastNotSkippedCol() == 0)
        return 0;
    CLogWrapper::WriteTrace("\nEntered GenerateDDL");
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    const DB_VERSION_INFO source = m_Morvane->GetInSourceDB();
    const bool isApp = VQDB::NamesHelper::getInstance().isApp(target.dbmsType);
    if (isApp && !m_Morvane->GetDDLOnly())
        return 0;
    const std::string logName = m_Morvane->GetObjectLogName(table).c_str();
    // A name's control characters shown escaped, as in every line of the log.
    CLogWrapper::WriteLog(Printf("\nStart generate %s DDL:", ShownName(logName).c_str()).c_str());
    if (isApp) {
        Vqe::U8CString error =
            CLogWrapper::GetLogFormatError("\nError(conversion): %s\n", "Database type is undefined. Use the option /TARGET.");
        CLogWrapper::WriteLog(error.c_str());
        CVQDBOptionWrapper::SetParam<int>(table, "ConvertStatus", -1);
        WriteClosingLine(m_Morvane, table, logName, 0);
        return -1;
    }

    const auto started = std::chrono::steady_clock::now();
    const std::string outName = OutTableName(m_Morvane, table);
    const bool slashComments = target.dbmsType == VQDB_DB_HIRDB || target.dbmsType == VQDB_DB_SAP_HANA;
    const char* commentStart = slashComments ? "/*" : "--";
    const char* commentEnd = slashComments ? "*/" : "";
    PathManager* paths = m_Morvane->GetPathManager();
    const bool oneFile = paths != nullptr && paths->IsUnionDDL();
    const short order = m_Morvane->GetImportOrder();
    const bool ddlName = order == IMPORT_ORDER_READY || order == IMPORT_ORDER_CLEAN;
    // A PostgreSQL table's keys, indexes and foreign keys made after its
    // data: their scripts build over the loaded rows.
    const std::string loadSettings = target.dbmsType == VQDB_DB_POSTGRESQL && order == IMPORT_ORDER_FAST && !oneFile
                                         ? DDL::LoadSessionSettings()
                                         : std::string();

    // The converter plug-in's translator information reaches the driver
    // through the plug-in itself (see HandOverTranslatorInfo).
    HandOverTranslatorInfo(m_Morvane, ddlName);

    // A key that sets its columns to NULL cannot stand on a NOT NULL column:
    // MySQL-family targets refuse the key when it is added, the others fail
    // the first delete or update that sets it. Said for manual work on the
    // table here rather than left to the import.
    if (m_spDataExporter)
        for (auto it = first; it != last; ++it) {
            if (OptionText(*it, "XMLName") != "ForeignKey")
                continue;
            VQDBAttributeMap* attributes = (*it)->get_XMLAttributes();
            if (!attributes)
                continue;
            auto text = [&](const char* name) {
                const auto found = attributes->find(name);
                return found == attributes->end() ? std::string() : std::string(found->second.c_str());
            };
            for (const char* action : {"delete", "update"}) {
                // InnoDB takes SET DEFAULT and keeps RESTRICT instead, without
                // a word: a delete or update that the source answers by
                // setting the default is refused there.
                if (target.dbmsType == VQDB_DB_MySQL &&
                    Vqe::U8CString(text(action).c_str()).CollateNoCase("SET DEFAULT") == 0)
                    WarnOnTable(table,
                                "foreign key " + ShownName(text("fk_name")) + " of table " + logName + " sets its " +
                                    "columns to their defaults on " + action + ", which the MySQL family does not "
                                    "do: the key refuses such a " + action + " instead (RESTRICT)",
                                false);
                if (Vqe::U8CString(text(action).c_str()).CollateNoCase("SET NULL") != 0)
                    continue;
                // A PostgreSQL key's ON DELETE SET NULL (b) sets the listed
                // columns alone (their places in the key); into the MySQL
                // family such a key refuses the delete instead, and sets none.
                const std::string places = std::string(action) == "delete" ? text("delete_set_columns") : std::string();
                if (!places.empty() && target.dbmsType == VQDB_DB_MySQL)
                    continue;
                auto setByTheKey = [&places](std::size_t place) {
                    if (places.empty())
                        return true;
                    const std::string padded = " " + places + " ";
                    return padded.find(" " + std::to_string(place) + " ") != std::string::npos;
                };
                VQDBObjectInfoList* references = (*it)->get_ChildObjects();
                if (!references)
                    continue;
                std::size_t place = 0;
                for (const auto& reference : *references) {
                    if (!setByTheKey(++place))
                        continue;
                    VQDBAttributeMap* columnAttributes = reference ? reference->get_XMLAttributes() : nullptr;
                    const auto named = columnAttributes ? columnAttributes->find("column") : VQDBAttributeMap::iterator();
                    if (!columnAttributes || named == columnAttributes->end())
                        continue;
                    for (unsigned long i = 0; i < m_spDataExporter->GetLastNotSkippedCol(); ++i) {
                        const auto column = m_spDataExporter->GetColumnDescription(i);
                        if (!column || column->GetNullable() != 0 ||
                            Vqe::U8CString(column->GetColName()).CollateNoCase(named->second.c_str()) != 0)
                            continue;
                        const std::string what = "foreign key " + ShownName(text("fk_name")) + " of table " +
                                                 logName + " sets column " + ShownName(named->second.c_str()) +
                                                 " to NULL on " + action + ", but the column is NOT NULL";
                        if (target.dbmsType != VQDB_DB_MySQL) {
                            WarnOnTable(table, what + ": make the column nullable or change the key's action by hand",
                                        false);
                            continue;
                        }
                        // The MySQL family refuses such a key outright
                        // (errno 150): it is left out and named.
                        if (OptionText(*it, "LeftOut") == "1")
                            continue;
                        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(*it, "LeftOut", Vqe::U8CString("1"));
                        const std::string error = what + ", which the MySQL family refuses: the key is left out; make "
                                                         "the column nullable or change the key's action, then add it "
                                                         "by hand";
                        CLogWrapper::WriteLogF("\nError(conversion): %s\n", error.c_str());
                        table->add_ConvWarning(error.c_str());
                        if (auto reports = ReportManager::GetObj()) {
                            reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, table,
                                                     Vqe::U8CString(error.c_str()));
                            reports->AddLeftOutPart("foreign key");
                        }
                    }
                }
            }
        }

    // MySQL-family names of keys and indexes are the table's own; on
    // PostgreSQL targets they share the schema with every other table's, and
    // a second "u" would fail its table's script.
    if (target.dbmsType == VQDB_DB_POSTGRESQL) {
        const std::size_t dot = outName.find('.');
        const std::string schema = dot == std::string::npos ? std::string() : outName.substr(0, dot);
        for (auto it = first; it != last; ++it) {
            const std::string kind = OptionText(*it, "XMLName");
            if (kind != "PrimaryKey" && kind != "UniqueConstraint" && kind != "Index")
                continue;
            VQDBAttributeMap* attributes = (*it)->get_XMLAttributes();
            const auto named = attributes ? attributes->find("name") : VQDBAttributeMap::iterator();
            if (!attributes || named == attributes->end() || named->second.IsEmpty())
                continue;
            const std::string name = named->second.c_str();
            if (Vqe::U8CString(name.c_str()).CollateNoCase("PRIMARY") == 0)
                continue;
            const std::string unique = UniqueRelationName(schema, name, *it);
            if (unique == name)
                continue;
            (*it)->Set_XMLAttributes_attrib("name", unique.c_str());
            CLogWrapper::WriteLogF("\nNote: %s %s of table %s is named %s: the name is taken in the target schema\n",
                                   kind.c_str(), name.c_str(), logName.c_str(), unique.c_str());
            // The report names the rename beside the table too: scripts and
            // applications that use the old name need it.
            WarnOnTable(table,
                        kind + " " + ShownName(name) + " is named " + ShownName(unique) +
                            " in the target: the name is taken in the target schema",
                        true);
        }
    }

    const int converted = m_Morvane->ConvertObjectsI(first, last);

    // Progress sources name their output files after the target name.
    std::string targetName = OptionText(table, "TargetObjectName");
    if (!targetName.empty() && source.dbmsType == VQDB_DB_PROGRESS) {
        const std::string schema = OptionText(table, "TargetObjectSchema");
        if (!schema.empty())
            targetName = schema + "_" + targetName;
        Vqe::U8CString lowered(targetName.c_str());
        lowered.MakeLower();
        targetName = lowered.c_str();
        CVQCommandLineParser* parser = m_Morvane->GetComLineParser();
        if (parser == nullptr || parser->GetValue("/OTF") == nullptr) {
            m_Morvane->CleanOutTextFileName();
            const std::string current = m_Morvane->GetOutFilesName();
            if (!current.empty())
                m_Morvane->NewOutTextFileName(current.c_str(), current.size());
        }
        m_Morvane->SetOutFilesName(targetName.c_str());
        m_Morvane->SetFileNames(table, m_Morvane->GetOutFilesName());
    }

    int result = 0;
    if (converted == -2)
        result = -2;
    else if (converted != 0 && !LeaveOutFailedMembers(table, first, last, logName))
        return -1;
    NamePropertiesLeftOut(table, logName);

    // Sorting the objects into the scripts. Outside the one-file mode and
    // query exports the foreign keys get a script of their own that the
    // general import script (shell script or command file alike) runs once
    // every table of the run, with its primary and unique keys, exists: then
    // a key that refers to its own table or closes a cycle of tables finds
    // its referenced key, whatever the order of the tables.
    const short system = m_Morvane->GetImportSystem();
    const bool keysApart = !oneFile && (system == IMPORT_SYSTEM_UNIX || system == IMPORT_SYSTEM_WINDOWS) &&
                           m_Morvane->GetSelectClause() == nullptr;
    VQDBObjectInfoList tableList, constraintList, indexList, deferredKeys, foreignKeys;
    bool afterData = false;
    for (auto it = first; it != last; ++it) {
        const std::shared_ptr<IVQDBObjectInfo>& object = *it;
        const std::string kind = OptionText(object, "XMLName");
        bool excluded = false;
        CVQDBOptionWrapper::GetStrParam(object, "Exclude", excluded);
        if (kind.empty() || excluded || OptionText(object, "LeftOut") == "1")
            continue;
        if (kind == "DropIndex" || kind == "Index") {
            indexList.push_back(object);
        } else if (kind == "TableData") {
            tableList.push_back(object);
            if (m_Morvane->GetSelectClause() == nullptr)
                afterData = true;
        } else if (kind == "ForeignKey" && keysApart) {
            if (DDL::ClaimForeignKey(object, table))
                foreignKeys.push_back(object);
        } else if (kind == "ForeignKey") {
            const bool ownKey = OutTableName(m_Morvane, object) == outName;
            if (ownKey) {
                bool toConstraints = order == IMPORT_ORDER_FAST;
                if (!toConstraints) {
                    if (VQDBObjectInfoSet* refs = object->get_RefObjects()) {
                        for (const auto& ref : *refs)
                            if (ref && OptionText(ref, "XMLName") == "Index")
                                toConstraints = true;
                    }
                }
                (toConstraints ? constraintList : tableList).push_back(object);
            } else {
                (order == IMPORT_ORDER_FAST ? deferredKeys : constraintList).push_back(object);
            }
        } else {
            if (kind == "DropTable") {
                const std::string renamed = OptionText(table, "RENAMED");
                if (!renamed.empty())
                    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(object, "RENAMED", Vqe::U8CString(renamed.c_str()));
                int commented = 0;
                if (CVQDBOptionWrapper::GetParam<int>(table, "COMMENTED", commented) && commented == 1)
                    CVQDBOptionWrapper::SetParam<int>(object, "COMMENTED", 1);
            }
            // InnoDB keeps a table's rows in the order of its primary key:
            // a key added after the data rebuilds the whole table, while
            // rows loaded into the keyed table go straight into place. So
            // into the MySQL family the primary key comes before the data.
            if (afterData && kind == "PrimaryKey" && target.dbmsType == VQDB_DB_MySQL && order == IMPORT_ORDER_FAST) {
                const auto data = std::find_if(tableList.begin(), tableList.end(), [](const auto& member) {
                    return OptionText(member, "XMLName") == "TableData";
                });
                tableList.insert(data, object);
                continue;
            }
            (afterData ? constraintList : tableList).push_back(object);
        }
    }
    constraintList.splice(constraintList.end(), deferredKeys);

    const time_t stamp = m_Morvane->GetEndTime();
    const Vqe::U8CString targetText = m_Morvane->GetOutTargetDBStr();

    Vqe::U8CString tabScript;
    if (CreateTabScript(tabScript, tableList.begin(), tableList.end()) != 0)
        result = -1;
    if (!tabScript.IsEmpty()) {
        std::string header = Printf("%s DDL script for table %s for %s%s\n", commentStart,
                                    HeaderName(m_Morvane, outName).c_str(), targetText.c_str(), commentEnd);
        if (m_Morvane->GetGenerateVersionTimestamp()) {
            if (!oneFile) {
                header += Printf("%s Generated by (c) %s%s\n", commentStart, m_Morvane->GetSignVerInfo().c_str(),
                                 commentEnd);
                header += WithoutNewlines(Printf("%s Timestamp: %s\n", commentStart, CTimeLine(stamp).c_str()));
                header += std::string(commentEnd) + "\n";
            } else {
                // Only the first table of the one file gets these lines.
                m_Morvane->SetGenerateVersionTimestamp(false);
                header += "\n";
                if (target.dbmsType == VQDB_DB_ORA)
                    header += gStrSetDefineOff.c_str();
            }
        }
        if (target.dbmsType == VQDB_DB_POSTGRESQL)
            header += "\\encoding UTF8\n";
        tabScript = Vqe::U8CString((header + tabScript.c_str()).c_str());
    }

    m_Morvane->SetTableWithConstraints(false);
    Vqe::U8CString cnsScript;
    if (CreateConstraintsScript(cnsScript, constraintList.begin(), constraintList.end()) != 0)
        result = -1;
    // After the data, with the keys: the identity's counter is set once
    // the loaded rows can no longer raise it.
    if (afterData)
        cnsScript += CreateIdentityContinuation(tabScript);
    if (!cnsScript.IsEmpty()) {
        Vqe::U8CString head(kConstraintDelimiter);
        m_Morvane->WriteConstraintsFileHeader(head, targetText, stamp);
        head += loadSettings.c_str();
        head += cnsScript;
        cnsScript = head;
        m_Morvane->SetTableWithConstraints(true);
    }

    Vqe::U8CString fkScript;
    if (!foreignKeys.empty() && CreateConstraintsScript(fkScript, foreignKeys.begin(), foreignKeys.end()) != 0)
        result = -1;
    m_foreignKeyParts.clear();
    m_foreignKeysAdded.clear();
    if (!fkScript.IsEmpty() && target.dbmsType == VQDB_DB_MySQL && target.dbmsSubType == VQDB_MySQL_FOR_MariaDB) {
        // The checks' parts read ranges of the primary key, where it leads
        // with integers: each part reads its rows apart.
        const DDL::MariaDbForeignKeySteps steps = DDL::ForeignKeyStepsForMariaDb(
            fkScript.str(), DDL::PrimaryKeyFirstColumn(std::string(tabScript.c_str()) + cnsScript.c_str()));
        fkScript = Vqe::U8CString(steps.checked);
        if (!steps.parts.empty()) {
            auto headed = [&](const char* title, const std::string& text) {
                Vqe::U8CString head;
                WriteScriptHeader(head, title, commentStart, commentEnd, static_cast<long>(stamp));
                head += loadSettings.c_str();
                head += text.c_str();
                return std::string(m_Morvane->TranslateScript(head).c_str());
            };
            m_foreignKeyParts =
                headed("%s DDL script checking a part of the rows of the foreign keys of table %s for %s%s\n",
                       steps.parts);
            m_foreignKeysAdded =
                headed("%s DDL script adding the checked foreign keys of table %s for %s%s\n", steps.added);
        }
    }
    CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyScript", fkScript.IsEmpty() ? 0 : 1);
    if (!fkScript.IsEmpty()) {
        Vqe::U8CString head(kForeignKeyDelimiter);
        WriteScriptHeader(head, "%s DDL script for foreign keys for table %s for %s%s\n", commentStart, commentEnd,
                          static_cast<long>(stamp));
        head += loadSettings.c_str();
        head += fkScript;
        fkScript = head;
    }

    Vqe::U8CString idxScript;
    if (CreateIdxScript(idxScript, indexList.begin(), indexList.end()) != 0)
        result = -1;
    if (target.dbmsType == VQDB_DB_SAP_HANA && SessionText(m_Morvane, "GENERATE_CDS") == "1") {
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(table, "TARGET_TAB_SCRIPT", tabScript);
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(table, "TARGET_IDX_SCRIPT", idxScript);
    }
    if (!idxScript.IsEmpty()) {
        Vqe::U8CString head(kIndexDelimiter);
        WriteIdxFileHeader(head, targetText, static_cast<long>(stamp));
        head += loadSettings.c_str();
        head += idxScript;
        idxScript = head;
        m_Morvane->SetTableWithIndexes(true);
    }

    Vqe::U8CString tmpScript;
    if (source.dbmsType == VQDB_DB_TERADATA && target.dbmsType == VQDB_DB_MSSQL) {
        if (CreateTemporalScript(tmpScript, indexList.begin(), indexList.end()) != 0)
            result = -1;
        if (!tmpScript.IsEmpty()) {
            Vqe::U8CString head(kTemporalDelimiter);
            WriteTemporalFileHeader(head, targetText, static_cast<long>(stamp));
            head += tmpScript;
            tmpScript = head;
        }
    }

    Vqe::U8CString whole = tabScript;
    whole += cnsScript;
    whole += idxScript;
    whole += tmpScript;
    whole += fkScript;
    whole = m_Morvane->TranslateScript(whole);
    // The last look before the script is written: the table's and its
    // columns' names stand in the target's own quoting, never in the other
    // family's, whatever the rules did with them.
    // The relations the script's statements name: the table's, and those
    // of the other tables' keys that it holds, as the writer spells them.
    std::vector<std::string> subjects;
    for (auto it = first; it != last; ++it)
        if (*it)
            subjects.push_back(OutTableName(m_Morvane, *it));
    subjects.push_back(outName);
    subjects.emplace_back(
        m_Morvane->TranslateScript(m_Morvane->GetTranslatedObjectName(outName.c_str(), 0)).c_str());
    const std::vector<std::string> placed = PlacedObjectNames(*m_Morvane, table);
    std::optional<QuotingFault> fault = QuotingFaultOfTableScript(table, target, whole.c_str(), subjects, placed);
    // The MariaDB foreign keys' checks in parts are scripts of the table
    // of their own, and meet the same look, with the table as its own
    // script spells it.
    const std::string made =
        fault ? std::string()
              : MadeObjectName(whole.c_str(),
                               target.dbmsType == VQDB_DB_POSTGRESQL ? QuotingFamily::PostgreSql : QuotingFamily::MySql,
                               WriterScript::Table, subjects, placed);
    for (const std::string* part : {&m_foreignKeyParts, &m_foreignKeysAdded})
        if (!fault && !part->empty())
            fault = QuotingFaultOfTableScript(table, target, *part, subjects, placed, made);
    if (fault) {
        LogRefusedTableScript(logName, *fault);
        m_foreignKeyParts.clear();
        m_foreignKeysAdded.clear();
        result = -1;
    } else if (WriteDDLScript(whole, ddlName) != 0) {
        // A DDL file that cannot be written is a failed table, not a success.
        result = -1;
    }

    // The writers leave out the load command of a table whose name a
    // command line cannot carry; the table is not loaded, so it failed.
    if (result == 0 && LoadIsCommandLine(m_Morvane, target)) {
        const auto breaks = [](const Vqe::U8CString& name) {
            return name.str().find_first_of("\r\n") != std::string::npos;
        };
        if (breaks(table->get_SchemaName()) || breaks(table->get_ObjectName())) {
            CLogWrapper::WriteLog(Printf("\nError(conversion): Table %s: %s\n", ShownName(logName).c_str(),
                                         kLineBreakInName)
                                      .c_str());
            result = -1;
        }
    }

    CVQDBOptionWrapper::SetParam<int>(table, "ConvertStatus", result);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    WriteClosingLine(m_Morvane, table, logName, static_cast<long long>(seconds));
    return result;
}

int CTableDDLGenerator::CreateTabScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                                        VQDBObjectInfoList::iterator last)
{
    if (m_Morvane->GetIsTestEnvNear())
        HandOverTranslatorInfo(m_Morvane, std::nullopt);
    CLogWrapper::WriteTrace("\nEntered CreateTabScript");
    GetColumnExtendedInfo();

    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    // Every geometry column gets its metadata statement (Oracle).
    std::vector<std::string> geometryColumns;
    const std::string currentTable = OutTableName(m_Morvane, m_Morvane->GetCurrentObject());
    // The rules write a column name longer than the target keeps in its cut
    // form (as the load commands name it); the log says which.
    const std::shared_ptr<IVQDBDatabaseSession> session = m_Morvane->GetDatabaseSession();
    CNormalizeName* names = session ? session->GetIdentifierConverter() : nullptr;
    const Vqe::U8CString sourceTable =
        m_Morvane->GetCurrentObject() ? m_Morvane->GetCurrentObject()->get_ObjectName() : Vqe::U8CString();
    if (names && !sourceTable.IsEmpty())
        names->FitTargetName(sourceTable, 0, target);
    for (unsigned long i = 0; i < m_spDataExporter->GetLastNotSkippedCol(); ++i) {
        std::shared_ptr<IColumnDescription> column = m_spDataExporter->GetColumnDescription(i);
        if (names && column && !column->IsExcluded() && column->GetColName())
            names->FitTargetName(Vqe::U8CString(column->GetColName()), kNameKindColumn, target, sourceTable);
        if (column && !column->IsExcluded() && column->GetDataTypeNoODBC() == 5)
            geometryColumns.push_back(
                m_Morvane->GetTranslatedColName(column->GetColName(), currentTable.c_str()).c_str());
    }

    const bool slashComments = target.dbmsType == VQDB_DB_HIRDB || target.dbmsType == VQDB_DB_SAP_HANA;
    text += Printf("%s Create table statement%s\n\n", slashComments ? "/*" : "--", slashComments ? "*/" : "")
                .c_str();
    std::string exportData = SessionText(m_Morvane, "EXPORT_DATA");
    {
        Vqe::U8CString lowered(exportData.c_str());
        lowered.MakeLower();
        exportData = lowered.c_str();
    }

    Vqe::U8CString body;
    if (target.dbmsType == VQDB_DB_ORA) {
        auto tableObject = last;
        for (auto it = first; it != last; ++it) {
            if (OptionText(*it, "XMLName") == "Table") {
                tableObject = it;
                break;
            }
        }
        if (tableObject != last) {
            auto afterTable = std::next(tableObject);
            m_Morvane->ExportObject(body, first, afterTable);
            for (const std::string& column : geometryColumns) {
                try {
                    body += m_Morvane->GetGeometryMetadataInsert(column.c_str());
                } catch (const std::logic_error& error) {
                    CLogWrapper::WriteTraceF("\nGeometry metadata of %s: %s", column.c_str(), error.what());
                }
            }
            body += CreateOraIdentityColumn();
            m_Morvane->ExportObject(body, afterTable, last);
        }
    } else if (target.dbmsType == VQDB_DB_TERADATA && exportData == "1" && first != last) {
        auto second = std::next(first);
        m_Morvane->ExportObject(body, first, second);
        m_Morvane->ExportObject(body, second, last);
    } else {
        m_Morvane->ExportObject(body, first, last);
    }

    std::string cleaned = body.c_str();
    if (target.dbmsType == VQDB_DB_HIRDB) {
        for (const char* marker : {", /*MorvaneComment*/", "/*MorvaneComment*/", MORVANE_SD2_HIRDB.c_str()})
            RemoveAll(cleaned, marker);
    } else if (target.dbmsType == VQDB_DB_SAP_HANA) {
        for (const char* marker : {", /*MorvaneComment*/", "/*MorvaneComment*/", MORVANE_SD_HIRDB.c_str(),
                                   MORVANE_SD_SAP_HANA.c_str()})
            RemoveAll(cleaned, marker);
    } else {
        for (const char* marker : {", --MorvaneComment", "--MorvaneComment", MORVANE_SD.c_str(), MORVANE_SD2.c_str()})
            RemoveAll(cleaned, marker);
    }

    // A MySQL-family table's partitioning into the family: the source
    // server's clause (Table.xslt), which the grammar does not read, ends
    // the converted CREATE TABLE.
    if (target.dbmsType == VQDB_DB_MySQL && m_Morvane->GetCurrentObject()) {
        const std::string clause = OptionText(m_Morvane->GetCurrentObject(), "PartitionClause");
        if (!clause.empty()) {
            const std::size_t end = MySqlCreateTableEnd(cleaned);
            const std::string logName = m_Morvane->GetObjectLogName(m_Morvane->GetCurrentObject()).c_str();
            if (end != std::string::npos) {
                cleaned.insert(end, "\n" + clause);
            } else {
                const std::string message = "table " + logName + ": its partitioning (PARTITION BY) is not carried: "
                                            "its CREATE TABLE was not found in the converted script; the table "
                                            "arrives whole, in one partition; needs manual work";
                CLogWrapper::WriteLogF("\nError(conversion): %s\n", message.c_str());
                m_Morvane->GetCurrentObject()->add_ConvWarning(message.c_str());
                if (auto reports = ReportManager::GetObj())
                    reports->AddLeftOutPart("partitioning");
            }
        }
    }

    Vqe::U8CString headerCommands = m_Morvane->GetHeaderCommandsForSQLfiles();
    if (!headerCommands.IsEmpty())
        text += headerCommands;
    if (!cleaned.empty())
        text += m_Morvane->ValidateOutput(cleaned.c_str());
    SwitchOffTranslatorDevelopmentMode(m_Morvane);
    CLogWrapper::WriteTrace("\nLeft CreateTabScript - Ok");
    return 0;
}

int CTableDDLGenerator::CreateConstraintsScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                                                VQDBObjectInfoList::iterator last)
{
    CLogWrapper::WriteTrace("\nEntered CreateConstraintsScript");
    if (m_Morvane->GetSelectClause() != nullptr && !m_Morvane->GetExportConstraintsForQueries())
        return 0;
    if (VQDB::NamesHelper::getInstance().isApp(m_Morvane->GetOutTargetDB().dbmsType))
        return 0;
    Vqe::U8CString exported;
    m_Morvane->ExportObject(exported, first, last);
    const std::string trimmed = Trimmed(exported.c_str());
    if (!trimmed.empty()) {
        text += trimmed.c_str();
        text += "\n\n";
    }
    CLogWrapper::WriteTrace("\nLeft CreateConstraintsScript - Ok");
    return 0;
}

int CTableDDLGenerator::CreateIdxScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                                        VQDBObjectInfoList::iterator last)
{
    if (m_Morvane->CheckNotSupportedMap(33) || m_Morvane->GetSelectClause() != nullptr ||
        VQDB::NamesHelper::getInstance().isApp(m_Morvane->GetOutTargetDB().dbmsType))
        return 0;
    CLogWrapper::WriteTrace("\nEntered CreateIndexScript");
    Vqe::U8CString exported;
    m_Morvane->ExportObject(exported, first, last);
    const std::string trimmed = Trimmed(exported.c_str());
    if (trimmed.empty()) {
        m_Morvane->SetTableWithIndexes(false);
    } else {
        text += trimmed.c_str();
        text += "\n\n";
        m_Morvane->WriteAnalyzeStats(text);
        m_Morvane->SetTableWithIndexes(true);
    }
    CLogWrapper::WriteTrace("\nLeft CreateIdxScript - Ok\n");
    return 0;
}

void CTableDDLGenerator::WriteScriptHeader(Vqe::U8CString& text, const char* title, const char* start,
                                           const char* end, long time)
{
    const std::string current = OutTableName(m_Morvane, m_Morvane->GetCurrentObject());
    std::string header =
        Printf(title, start, HeaderName(m_Morvane, current).c_str(), m_Morvane->GetOutTargetDBStr().c_str(), end);
    if (m_Morvane->GetGenerateVersionTimestamp()) {
        header += Printf("%s Generated by (c) %s%s\n", start, m_Morvane->GetSignVerInfo().c_str(), end);
        header += WithoutNewlines(Printf("%s Timestamp: %s\n", start, CTimeLine(static_cast<time_t>(time)).c_str()));
        header += std::string(end) + "\n";
    }
    if (m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL)
        header += "\\encoding UTF8\n";
    text += header.c_str();
    Vqe::U8CString commands = m_Morvane->GetHeaderCommandsForSQLfiles();
    if (!commands.IsEmpty())
        text += commands;
}

void CTableDDLGenerator::WriteIdxFileHeader(Vqe::U8CString& text, const Vqe::U8CString&, long time)
{
    const auto type = m_Morvane->GetOutTargetDB().dbmsType;
    const bool slash = type == VQDB_DB_HIRDB || type == VQDB_DB_SAP_HANA;
    WriteScriptHeader(text, "%s DDL script for indexes for table %s for %s%s\n", slash ? "/*" : "--",
                      slash ? "*/" : "", time);
}

void CTableDDLGenerator::WriteTemporalFileHeader(Vqe::U8CString& text, const Vqe::U8CString&, long time)
{
    WriteScriptHeader(text, "%s DDL script for temporal columns for table %s for %s%s\n", "--", "", time);
}

int CTableDDLGenerator::WriteDDLScript(Vqe::U8CString script, bool ddlName)
{
    const std::string whole = script.c_str();
    const std::size_t cnsAt = whole.find(kConstraintDelimiter);
    const std::size_t idxAt = whole.find(kIndexDelimiter);
    const std::size_t tmpAt = whole.find(kTemporalDelimiter);
    const std::size_t fkAt = whole.find(kForeignKeyDelimiter);
    PathManager* paths = m_Morvane->GetPathManager();
    const bool oneFile = paths != nullptr && paths->IsUnionDDL();
    const std::string folder = m_Morvane->GetDirExportFiles();
    const std::string stem = m_Morvane->GetOutFilesName();
    auto pathOf = [&](int which) -> std::string {
        if (paths == nullptr) {
            static const char* suffixes[] = {"_tab.sql", "_ddl.sql", "_cns.sql", "_idx.sql", "_tmprl.sql", "_fk.sql"};
            return Vqe::CreatePath(folder.c_str(), (stem + suffixes[which]).c_str(), false).c_str();
        }
        switch (which) {
        case 0:
        case 1:
            return paths->CreateDDLPath(which == 1, folder, stem).c_str();
        case 2:
            return paths->CreateCNSPath(folder, stem).c_str();
        case 3:
            return paths->CreateIDXPath(folder, stem).c_str();
        case 5:
            return Vqe::CreatePath(folder.c_str(), (stem + "_fk.sql").c_str(), false).c_str();
        default:
            return paths->CreateTemporalPath(folder, stem).c_str();
        }
    };

    // Outside the one-file mode every file is staged beside its own (the
    // environment's whole-file writer in steps) and put in place only once
    // every part is written and on the disk, so that a failed run never
    // leaves a cut script that looks whole, nor a new part beside the old
    // ones; the one run-wide file of the one-file mode is appended to in
    // place through the host.
    struct Files {
        FILE* ddl = nullptr;
        FILE* cns = nullptr;
        FILE* idx = nullptr;
        FILE* tmp = nullptr;
        FILE* fk = nullptr;
        FILE* key = nullptr;
        FILE* fkCheck = nullptr;
        FILE* fkParts = nullptr;
        FILE* fkAdd = nullptr;
        std::vector<std::unique_ptr<Vqe::StagedFile>> staged;  // the streams above are theirs
        ~Files()
        {
            if (staged.empty())
                for (FILE* f : {ddl, cns, idx, tmp, fk, key, fkCheck, fkParts, fkAdd})
                    if (f != nullptr)
                        std::fclose(f);
        }
        // Closes every file; true when every byte reached its file.
        bool Close()
        {
            bool ok = true;
            for (const auto& file : staged)
                ok = file->Finish() && ok;
            for (FILE** f : {&ddl, &cns, &idx, &tmp, &fk, &key, &fkCheck, &fkParts, &fkAdd}) {
                if (*f == nullptr || !staged.empty()) {
                    *f = nullptr;
                    continue;
                }
                if (std::fflush(*f) != 0 || std::ferror(*f) != 0)
                    ok = false;
                if (std::fclose(*f) != 0)
                    ok = false;
                *f = nullptr;
            }
            return ok;
        }
    } files;
    // An Informix target's SQL files open with a CONNECT that holds the
    // password: the owner's alone from the first byte.
    const mode_t mode = DDL::SqlFilesHoldAPassword(*m_Morvane) ? 0600 : Vqe::CreationMode(0666);
    auto open = [&](const std::string& path, const char* action) -> FILE* {
        if (oneFile)
            return m_Morvane->CreateOutFile(path.c_str(), action);
        Vqe::StagedFile& file = *files.staged.emplace_back(std::make_unique<Vqe::StagedFile>(path, mode));
        FILE* stream = file.Stream();
        if (stream == nullptr) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s: %s", action, file.Error().c_str());
        }
        return stream;
    };

    const std::string ddlPath = pathOf(ddlName ? 1 : 0);
    files.ddl = open(ddlPath, "Creating DDL script file");
    if (!ddlName) {
        CLogWrapper::WriteTraceF("\nINFO set param %s (value: %s)", "DDLFile", ddlPath.c_str());
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(m_Morvane->GetCurrentObject(), "DDLFile",
                                                     Vqe::U8CString(ddlPath.c_str()));
    }
    if (files.ddl == nullptr)
        return -1;
    // A file for each part the script has, opened in this order; in the
    // one-file form the constraints and indexes stay in the DDL file.
    const struct {
        bool present;
        int part;
        const char* action;
        FILE** file;
    } parts[] = {
        {!oneFile && cnsAt != std::string::npos, 2, "Creating script file for table constraints", &files.cns},
        {!oneFile && idxAt != std::string::npos, 3, "Creating index script file", &files.idx},
        {tmpAt != std::string::npos, 4, "Creating temporal table script file", &files.tmp},
        {fkAt != std::string::npos, 5, "Creating foreign key script file", &files.fk},
    };
    for (const auto& p : parts) {
        if (!p.present)
            continue;
        *p.file = open(pathOf(p.part), p.action);
        if (*p.file == nullptr)
            return -1;
    }

    // Split from the end: temporal, index, constraint, then the table part.
    std::size_t end = whole.size();
    std::string fkPart, tmpPart, idxPart, cnsPart;
    if (fkAt != std::string::npos) {
        fkPart = whole.substr(fkAt, end - fkAt);
        end = fkAt;
    }
    if (tmpAt != std::string::npos && tmpAt < end) {
        tmpPart = whole.substr(tmpAt, end - tmpAt);
        end = tmpAt;
    }
    if (idxAt != std::string::npos && idxAt < end) {
        idxPart = whole.substr(idxAt, end - idxAt);
        end = idxAt;
    }
    if (cnsAt != std::string::npos && cnsAt < end) {
        cnsPart = whole.substr(cnsAt, end - cnsAt);
        end = cnsAt;
    }
    std::string tabPart = whole.substr(0, end);
    for (std::string* part : {&tabPart, &cnsPart, &idxPart, &tmpPart, &fkPart})
        for (const char* line :
             {kTableDelimiter, kConstraintDelimiter, kIndexDelimiter, kTemporalDelimiter, kForeignKeyDelimiter})
            RemoveAll(*part, line);

    // A PostgreSQL table's keys after its data: their unique indexes get a
    // script of their own, which the table's shell script runs beside the
    // index script before the constraint script attaches them.
    std::string keyPart;
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    if (target.dbmsType == VQDB_DB_POSTGRESQL && !oneFile && cnsAt != std::string::npos &&
        m_Morvane->GetImportOrder() == IMPORT_ORDER_FAST && m_Morvane->GetImportSystem() == IMPORT_SYSTEM_UNIX &&
        m_Morvane->GetSelectClause() == nullptr && !DDL::TableIsPartitioned(tabPart))
        if (std::optional<DDL::KeyIndexSplit> split = DDL::SplitKeyIndexes(cnsPart, idxPart)) {
            cnsPart = split->constraints;
            std::string head = split->head;
            const std::string title = "DDL script for constraints for table ";
            if (const std::size_t at = head.find(title); at != std::string::npos)
                head.replace(at, title.size(), "DDL script for the unique indexes of the keys of table ");
            keyPart = head + split->indexes;
        }
    CVQDBOptionWrapper::SetParam<int>(m_spTable, "KeyIndexScript", keyPart.empty() ? 0 : 1);
    if (!keyPart.empty()) {
        // Another object's file can have the name (a view "<stem>_keyidx",
        // a table of that name whose INSERT script is "<stem>_keyidx.sql"):
        // the name is reserved among the object names of the run, and the
        // table's shell script runs the file under the name it got.
        const std::string keyStem = FileName::Reserve(Vqe::U8CString(stem + "_keyidx")).str();
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(m_spTable, "KeyIndexSuffix",
                                                     Vqe::U8CString(keyStem.substr(stem.size()).c_str()));
        files.key = open(Vqe::CreatePath(folder.c_str(), (keyStem + ".sql").c_str(), false).c_str(),
                         "Creating key index script file");
        if (files.key == nullptr)
            return -1;
    }

    // Its foreign keys the same way: added unchecked by the foreign key
    // script, checked by a script of their own that the general script
    // runs beside the index builds of the tables they refer to.
    std::string fkCheckPart;
    if (target.dbmsType == VQDB_DB_POSTGRESQL && !oneFile && fkAt != std::string::npos &&
        m_Morvane->GetImportOrder() == IMPORT_ORDER_FAST && m_Morvane->GetImportSystem() == IMPORT_SYSTEM_UNIX &&
        m_Morvane->GetSelectClause() == nullptr && !DDL::TableIsPartitioned(tabPart))
        if (std::optional<DDL::ForeignKeySplit> split = DDL::SplitForeignKeyChecks(fkPart)) {
            fkPart = split->adds;
            fkCheckPart = split->checks;
            const std::string title = "DDL script for foreign keys for table ";
            if (const std::size_t at = fkCheckPart.find(title); at != std::string::npos)
                fkCheckPart.replace(at, title.size(), "DDL script checking the rows of the foreign keys of table ");
        }
    CVQDBOptionWrapper::SetParam<int>(m_spTable, "ForeignKeyCheckScript", fkCheckPart.empty() ? 0 : 1);
    if (!fkCheckPart.empty()) {
        const std::string checkStem = FileName::Reserve(Vqe::U8CString(stem + "_fkcheck")).str();
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(m_spTable, "ForeignKeyCheckSuffix",
                                                     Vqe::U8CString(checkStem.substr(stem.size()).c_str()));
        files.fkCheck = open(Vqe::CreatePath(folder.c_str(), (checkStem + ".sql").c_str(), false).c_str(),
                             "Creating foreign key check script file");
        if (files.fkCheck == nullptr)
            return -1;
    }

    // A MariaDB table's foreign keys the same way: their checks in parts
    // that the table's shell script runs on several clients at once, and
    // the keys added in place once every part has passed.
    const bool keyParts = !m_foreignKeyParts.empty() && !oneFile && fkAt != std::string::npos &&
                          m_Morvane->GetImportSystem() == IMPORT_SYSTEM_UNIX;
    CVQDBOptionWrapper::SetParam<int>(m_spTable, "ForeignKeyPartsScript", keyParts ? 1 : 0);
    if (keyParts) {
        const std::string partStem = FileName::Reserve(Vqe::U8CString(stem + "_fkpart")).str();
        const std::string addStem = FileName::Reserve(Vqe::U8CString(stem + "_fkadd")).str();
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(m_spTable, "ForeignKeyPartSuffix",
                                                     Vqe::U8CString(partStem.substr(stem.size()).c_str()));
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(m_spTable, "ForeignKeyAddSuffix",
                                                     Vqe::U8CString(addStem.substr(stem.size()).c_str()));
        files.fkParts = open(Vqe::CreatePath(folder.c_str(), (partStem + ".sql").c_str(), false).c_str(),
                             "Creating foreign key check script file");
        if (files.fkParts == nullptr)
            return -1;
        files.fkAdd = open(Vqe::CreatePath(folder.c_str(), (addStem + ".sql").c_str(), false).c_str(),
                           "Creating foreign key script file");
        if (files.fkAdd == nullptr)
            return -1;
    }

    if (oneFile)
        m_Morvane->SetSqlplusExitCmd(false);
    if (m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_ORA && m_Morvane->GetSqlplusExitCmd()) {
        const std::string exitLine = Printf("EXIT%s\n\n", m_Morvane->GetStmtDel());
        tabPart += exitLine;
        if (cnsAt != std::string::npos)
            cnsPart += exitLine;
        if (idxAt != std::string::npos)
            idxPart += exitLine;
        if (fkAt != std::string::npos)
            fkPart += exitLine;
    }

    auto write = [this](FILE* file, const std::string& text) {
        Vqe::U8CString copy(text.c_str());
        m_Morvane->WriteObject(file, copy);
    };
    write(files.ddl, tabPart);
    bool cnsWritten = false;
    if (files.cns != nullptr) {
        write(files.cns, cnsPart);
        cnsWritten = true;
    } else if (oneFile && cnsAt != std::string::npos) {
        // Whatever the import order, the one file holds every part.
        write(files.ddl, cnsPart);
        cnsWritten = true;
    }
    if (files.idx != nullptr)
        write(files.idx, idxPart);
    else if (oneFile && idxAt != std::string::npos)
        write(files.ddl, idxPart);
    if (files.tmp != nullptr)
        write(files.tmp, tmpPart);
    if (files.fk != nullptr)
        write(files.fk, fkPart);
    if (files.key != nullptr)
        write(files.key, keyPart);
    if (files.fkCheck != nullptr)
        write(files.fkCheck, fkCheckPart);
    if (files.fkParts != nullptr)
        write(files.fkParts, m_foreignKeyParts);
    if (files.fkAdd != nullptr)
        write(files.fkAdd, m_foreignKeysAdded);
    // A file that could not take all its text fails the table; the earlier
    // scripts of that name stay as they were. The table's own script goes in
    // place last: a failure on the way leaves it as the earlier run wrote it.
    if (!files.Close()) {
        std::string error = Printf("Writing DDL script file %s failed: %s", ddlPath.c_str(), std::strerror(errno));
        for (const auto& file : files.staged)
            if (!file->Error().empty())
                error = file->Error();
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", error.c_str());
        return -1;
    }
    if (!files.staged.empty())
        std::rotate(files.staged.begin(), files.staged.begin() + 1, files.staged.end());
    for (const auto& file : files.staged)
        if (!file->PutInPlace()) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", file->Error().c_str());
            return -1;
        }
    if (cnsWritten && !cnsPart.empty())
        m_Morvane->SetTableWithConstraints(true);
    return 0;
}
