// Reading the source structure once per run: every object type the run
// converts, in type order, into the driver's per-type lists; the tables'
// structures after the table list; the progress phases; the status event to
// the wizard. Also the system-schema parameter of the catalogue queries and
// the global data-type mapping trace.
#include "driver/Morvane.h"

#include "reading/structure/FileNamesDumpParser.h"
#include "reading/structure/FilePatterns.h"
#include "reading/structure/MemoryStatus.h"
#include "reading/structure/EnumTypes.h"
#include "reading/structure/CarriedProperties.h"
#include "reading/structure/NotConverted.h"
#include "reading/structure/UnreadColumns.h"
#include "reading/structure/ViewOrder.h"
#include "output/OutputOptions.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "report/manager/ReportManager.h"
#include "channel/IEvent.h"
#include "database/DatabaseInfoHelper.h"
#include "database/MySqlExactTexts.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/VQDBObjectTypes.h"
#include "dbms/vqdbDbNames.h"
#include "engine/XsltWrapper.h"
#include "interfaces/XMLTransform.h"
#include "kinds/ReadingDBStructStatusEvent.h"
#include "report/progress/ProgressController.h"
#include "sqlcheck/BasicSqlCheck.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"
#include "runtime/rules/RulesFolder.h"
#include "xml/HandedInXml.h"
#include "xml/XmlDocument.h"

#include <chrono>
#include <numeric>
#include <optional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

long SecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
}

bool WordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The text calls the function name: the name as a word of its own (any
// case, bare or quoted), then an opening bracket after blanks.
bool CallsFunction(const std::string& text, const std::string& name)
{
    std::string lower = text, wanted = name;
    for (std::string* s : {&lower, &wanted})
        for (char& c : *s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    for (std::size_t at = lower.find(wanted); at != std::string::npos; at = lower.find(wanted, at + 1)) {
        std::size_t end = at + wanted.size();
        std::size_t start = at;
        if (start > 0 && lower[start - 1] == '"' && end < lower.size() && lower[end] == '"') {
            --start;
            ++end;
        }
        if ((start > 0 && (WordCharacter(lower[start - 1]) || lower[start - 1] == '"')) ||
            (end < lower.size() && WordCharacter(lower[end])))
            continue;
        while (end < lower.size() && (lower[end] == ' ' || lower[end] == '\t' || lower[end] == '\n' || lower[end] == '\r'))
            ++end;
        if (end < lower.size() && lower[end] == '(')
            return true;
    }
    return false;
}

// A view that calls an aggregate of the source's own reaches the target
// calling the target's function of that name, if it has one (PostgreSQL's
// group_concat(text) became MariaDB's GROUP_CONCAT, whose separator is a
// comma): its results may change, so the view is warned on.
void WarnOnViewsCallingAggregates(const std::array<VQDBObjectInfoListPtr, 17>& lists,
                                  const std::vector<reading::NotConvertedObject>& objects)
{
    for (const VQDBObjectInfoListPtr& list : lists) {
        if (!list)
            continue;
        std::shared_ptr<IVQDBObjectInfo> view;
        while (list->get_Next(view) == 0 && view) {
            Vqe::U8CString kind, body;
            CVQDBOptionWrapper::GetParam(view, "XMLName", kind);
            if (kind != Vqe::U8CString("View") || !CVQDBOptionWrapper::GetParam(view, "BodyXML", body))
                continue;
            for (const reading::NotConvertedObject& aggregate : objects) {
                if (aggregate.kind != "aggregate")
                    continue;
                const std::string name = aggregate.name.substr(0, aggregate.name.find('('));
                if (name.empty() || !CallsFunction(body.str(), name))
                    continue;
                const std::string text =
                    "view " + DDL::ShownName(view->get_SchemaName().str() + "." + view->get_ObjectName().str()) +
                    " calls " + DDL::ShownName(aggregate.schema + "." + aggregate.name) +
                    ", an aggregate of the source that is not converted: on the target the call reaches the "
                    "target's own function of that name, if it has one (MySQL's GROUP_CONCAT joins with a comma "
                    "unless given a SEPARATOR), and the view's results may change; check the view by hand";
                CLogWrapper::WriteLogF("\nWarning(conversion): %s\n", text.c_str());
                view->add_ConvWarning(text.c_str());
                // The view is left to be checked by hand: counted with what
                // the run leaves for manual work.
                if (auto reports = ReportManager::GetObj()) {
                    reports->AddWarnings_ToMFAO(view, Vqe::U8CString(text.c_str()));
                    reports->AddLeftOutPart("view warning");
                }
            }
        }
        list->Reset();
    }
}

// Quotes and line breaks go, then blanks at the ends.
Vqe::U8CString Stripped(Vqe::U8CString text)
{
    for (const char* drop : {"\r", "\n", "'", "\""})
        text.Replace(drop, "");
    text.Trim();
    return text;
}

// A schema name as a literal of the source's SQL (Oracle or DB2, where a
// backslash is plain text): quotes doubled. The quote stripping above
// already removed them; doubling keeps the literal closed whatever a later
// change lets through.
std::string QuotedLiteral(const Vqe::U8CString& name)
{
    return "'" + DDL::SqlLiteral(name.c_str()) + "'";
}

} // namespace

void Morvane::SetSystemSchemas(const Vqe::U8CString& projectText)
{
    if (m_inSourceDB.dbmsType != VQDB_DB_DB2 && m_inSourceDB.dbmsType != VQDB_DB_ORA)
        return;
    Vqe::U8CString text;
    bool found = false;
    Vqe::XmlDocument document = Vqe::ParseHandedInXml(projectText.c_str());
    // The parsed document is ours to free.
    struct Release {
        Vqe::XmlDocument& document;
        ~Release() { Vqe::XmlRelease(document); }
    } release{document};
    if (!document.isNull()) {
        Vqe::XmlElement root = document.getRootElement();
        if (!root.isNull()) {
            Vqe::XmlNode element = root.selectNode("SystemSchemas");
            if (!element.isNull()) {
                found = true;
                text = element.getText().c_str();
            }
        }
    }
    text = Stripped(text);

    std::string joined;
    bool onlySeparators = true;
    for (char c : std::string(text.c_str()))
        if (c != ';' && c != '.' && c != ',' && !std::isspace(static_cast<unsigned char>(c)))
            onlySeparators = false;
    if (found && !onlySeparators) {
        int position = 0;
        for (Vqe::U8CString piece = text.Tokenize(";", position); position >= 0;
             piece = text.Tokenize(";", position)) {
            piece.Trim();
            if (!piece.IsEmpty() && !BasicSqlCheck::CheckHasKeywords(piece)) {
                if (!joined.empty())
                    joined += ", ";
                joined += QuotedLiteral(piece);
            }
        }
    }
    if (joined.empty())
        for (const auto& name : CDatabaseInfoHelper::GetDefaultSystemSchemas(m_inSourceDB, found)) {
            if (!joined.empty())
                joined += ", ";
            joined += QuotedLiteral(name);
        }
    if (m_spDatabaseSession)
        m_spDatabaseSession->InjectQueryBuilderParam("SystemSchemas", joined.c_str());
}

int Morvane::DataTypeMapping()
{
    CXMLDatabaseInfoBuilder builder(m_spDatabaseSession);
    const auto& l = m_spObjectList;
    builder.Build(l[0], l[2], l[6], l[7], l[8], l[9], l[4], l[5], l[12], l[3], l[15], l[16], false);
    Vqe::U8CString types;
    builder.GetDataTypes(types);
    const std::string wrapped = std::string("<DatabaseInfo><DataTypes>") + types.c_str() + "</DataTypes></DatabaseInfo>";

    std::string result;
    for (unsigned id : {14u, 10u}) {
        std::shared_ptr<xsltwrap::XMLTransform> transform = xsltwrap::createTransform();
        const int loaded = InitTransformHelper(id, transform);
        if (loaded < 0)
            return loaded;
        transform->ResetParam(true);
        if (!transform->SetSource(id == 14 ? wrapped : result) || !transform->Transform(nullptr))
            return -1;
        // The first pass writes the resolved types as markup into its
        // result tree: the second reads that tree as a document, not its
        // bare text, which has no single root.
        result = transform->GetResult(id == 10, true);
    }

    CLogWrapper::WriteTrace("\nGlobal data type mapping...\n");
    std::size_t at = 0;
    while (result.find('\n', at) != std::string::npos) {
        const std::size_t lineEnd = result.find('\n', at);
        std::string line = result.substr(at, lineEnd - at);
        at = lineEnd + 1;
        const std::size_t tab = line.find('\t');
        std::string source = tab == std::string::npos ? line : line.substr(0, tab);
        std::string target = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        source.erase(0, source.find_first_not_of(" \t\r"));
        target.erase(0, target.find_first_not_of(" \t\r"));
        CLogWrapper::WriteTraceF("%-25s   %-25s\n", source.c_str(), target.c_str());
    }
    return 0;
}

int Morvane::ReadDataSourceStructure(std::shared_ptr<IVQDBDatabaseSession> session,
                                     std::array<VQDBObjectInfoListPtr, 17>& lists)
{
    const auto started = std::chrono::steady_clock::now();
    std::array<std::size_t, 17> counts{};
    Vqe::U8CString screenText("(");

    if (m_importOrder == IMPORT_ORDER_REPLICATION) {
        CLogWrapper::WriteLog("\nReading replication structure...");
        Vqe::U8CString rows;
        if (session)
            session->ExecuteQuery("select id, table_name, replicate_status from control_tran", rows, true);
        Vqe::U8CString ids;
        if (m_transformReplicationControlReader) {
            m_transformReplicationControlReader->ResetParam(true);
            m_transformReplicationControlReader->SetSource(rows.c_str());
            m_transformReplicationControlReader->Transform(nullptr);
            ids = m_transformReplicationControlReader->GetResult(true, false).c_str();
        }
        const int result = ReadDataSourceStructure(session, ids, Vqe::U8CString(), "command", 1, lists[0], 0,
                                                   screenText, counts[0]);
        CLogWrapper::WriteLog(" for update)");
        CLogWrapper::WriteLog(
            CLogWrapper::GetLogFormatError(result < 0 ? " Failed (%ld sec)" : " OK (%ld sec)", SecondsSince(started))
                .c_str());
        if (result < 0)
            m_sourceReadFailed = true;
        return result < 0 ? result : 0;
    }

    const bool offline = m_datasource == "FIXED";
    CLogWrapper::WriteLog(offline ? "\nReading file list..." : "\nReading database structure...");
    if (ProgressController* progress = get_ProgressController())
        progress->stopPhaseInitialization_startPhaseReading();

    int status = 0;
    if (m_traceMode) {
        const int mapped = DataTypeMapping();
        if (mapped <= 0)
            status = mapped;
    }

    if (m_selectClause && *m_selectClause) {
        try {
            static const Vqe::Rules::PcreRegex selected("<SelectedObjects>.*</SelectedObjects>");
            const std::string project = m_projectDocument.c_str();
            Vqe::Rules::PcreMatch match;
            if (selected.Search(project, 0, match))
                m_projectDocument = (project.substr(0, match.begin(0)) + project.substr(match.end(0))).c_str();
        } catch (...) {
            CLogWrapper::WriteLogF("\nPCRE ERROR m_strProjectFile: %s", Vqe::CurrentExceptionText().c_str());
            throw;
        }
    }

    const std::shared_ptr<IVQDBDatabaseInfo> sessionInfo = session;
    const DB_VERSION_INFO sessionVersion = GetDbInfo(sessionInfo);
    m_listFetchFailed = false;
    for (int type = 0; type <= 16; ++type) {
        if ((0xC02 >> type) & 1)
            continue;
        if (m_templatesInForce && m_objectSelections[type].IsEmpty())
            continue;
        const unsigned long flags = m_templatesInForce ? 69 : 5;
        if (type == 16 && sessionVersion.dbmsType != VQDB_DB_SYBASE && sessionVersion.dbmsSubType != 2)
            continue;
        Vqe::U8CString tableListFile;
        if (type == 0)
            if (const char* value = GetSwitchValue("/TF"))
                tableListFile = value;
        const int result = ReadDataSourceStructure(session, m_objectSelections[type], tableListFile,
                                                   VQDBGetLogObjectName(type), flags, lists[type], type, screenText,
                                                   counts[type]);
        if (result < 0)
            status = result;
        // Without a table list there are no structures to read.
        if (type == 0 && !GetAssessorIsParentOpt() && lists[0])
            ReadTableObjects(lists[0], false);
    }

    // A column the role may not read is not in the column list at all: the
    // table is failed with it named instead of being read without it.
    if (!offline && session && lists[0] && sessionVersion.dbmsType == VQDB_DB_POSTGRESQL) {
        Vqe::U8CString rows;
        if (session->TryExecuteQuery(reading::PostgresUnreadColumnsQuery(), rows) >= 0) {
            const auto unread = reading::ParseUnreadColumns(rows.str());
            std::shared_ptr<IVQDBObjectInfo> table;
            while (!unread.empty() && lists[0]->get_Next(table) == 0 && table) {
                const auto found = unread.find({table->get_SchemaName().str(), table->get_ObjectName().str()});
                Vqe::U8CString earlier;
                CVQDBOptionWrapper::GetParam(table, "StructureReadError", earlier);
                if (found != unread.end() && earlier.IsEmpty())
                    CVQDBOptionWrapper::SetParam(
                        table, "StructureReadError",
                        Vqe::U8CString(("its columns: " + reading::UnreadColumnsText(found->second)).c_str()));
            }
            lists[0]->Reset();
        }
    }
    // PostgreSQL into PostgreSQL, a function that a table's DEFAULT or
    // CHECK or a view's text calls is made before the tables, and so is one
    // that a view calls one MySQL-family server into another (the server
    // makes a function whatever its body names, and refuses a view of a
    // function it does not hold): the general script takes it out of the
    // functions' section.
    const auto isMySqlFamily = [](long dbms) { return dbms == VQDB_DB_MySQL || dbms == VQDB_DB_MARIADB; };
    const bool postgres = sessionVersion.dbmsType == VQDB_DB_POSTGRESQL && GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL;
    const bool mySqlFamily = isMySqlFamily(sessionVersion.dbmsType) && isMySqlFamily(GetOutTargetDB().dbmsType);
    if (!offline && session && lists[VQDB_DBO_FUNCTION] && (postgres || mySqlFamily)) {
        Vqe::U8CString rows;
        if (session->TryExecuteQuery(postgres ? reading::PostgresFunctionsCalledByTablesQuery()
                                              : reading::MySqlFunctionsCalledByViewsQuery(),
                                     rows) >= 0) {
            // Each called function, and whether a domain calls it.
            std::map<std::pair<std::string, std::string>, bool> called;
            for (auto& row : reading::ParseResultRows(rows.str()))
                called[{row["schema_name"], row["function_name"]}] = row["before_types"] == "1";
            std::shared_ptr<IVQDBObjectInfo> function;
            while (!called.empty() && lists[VQDB_DBO_FUNCTION]->get_Next(function) == 0 && function) {
                const auto found = called.find({function->get_SchemaName().str(), function->get_ObjectName().str()});
                if (found == called.end())
                    continue;
                CVQDBOptionWrapper::SetParam(function, "CalledBeforeTables", Vqe::U8CString("1"));
                if (found->second)
                    CVQDBOptionWrapper::SetParam(function, "CalledBeforeTypes", Vqe::U8CString("1"));
            }
            lists[VQDB_DBO_FUNCTION]->Reset();
        }
    }
    // The tables read only in part, which fail when their turn comes.
    std::size_t unreadTables = 0;
    if (lists[0]) {
        std::shared_ptr<IVQDBObjectInfo> table;
        while (lists[0]->get_Next(table) == 0 && table) {
            Vqe::U8CString why;
            CVQDBOptionWrapper::GetParam(table, "StructureReadError", why);
            unreadTables += why.IsEmpty() ? 0 : 1;
        }
        lists[0]->Reset();
    }

    // Views over views are created after what they read, whatever their
    // names: a view created before its base view fails on the target.
    if (!offline && session)
        reading::OrderViewsByWhatTheyRead(lists, true);

    reading::ShowGlobalMemStat(m_traceMode, "After reading database structure");
    const std::size_t total = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
    CLogWrapper::WriteLogScreen(total != 0 ? ")" : "empty structure...");

    std::size_t conversionCount = total;
    if (offline && VQDB::NamesHelper::getInstance().isNeedStatisticsCollection(m_inSourceDB.dbmsType) &&
        !m_statInfoMode && !IsParentProcessVQConversionLauncher()) {
        Vqe::U8CString folder;
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "OBJECT_INFO_DIR", folder);
        FileNamesDumpParser dump(folder);
        if (dump.parse())
            conversionCount = dump.getFilePaths().size();
        else
            CLogWrapper::WriteTraceF("\nFailed to read %s. Conversion Progress may be not accurate.\n",
                                     "FileNamesDump.xml");
    }
    if (ProgressController* progress = get_ProgressController())
        progress->stopPhaseReading_startPhaseConversion(conversionCount);

    // A list that failed, also part-way through its fetch, is reported
    // upward: the objects read are still converted, and the run's exit code
    // says so.
    if (status == 0 && m_listFetchFailed)
        status = -1;
    // Each pattern of /F that names no file (a file that is not there, a
    // mask that matches none) is told by name: the others are converted,
    // and the run's exit code says that an input gave it nothing.
    if (offline)
        if (const char* files = GetSwitchValue("/F"); files && *files)
            for (const std::string& pattern : reading::FilePatternsWithoutFiles(files)) {
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                                       "\nError: the input '%s' names no file: nothing of it was read.\n",
                                       pattern.c_str());
                m_inputReadNothing = true;
            }
    // Patterns that select nothing are a mistake to be told, not a run that
    // converted everything it was asked for: the run ends here, naming each
    // pattern, before any script is written.
    bool nothingSelected = false;
    std::string nothingSelectedText;
    if (status == 0 && total == 0 && !(m_selectClause && *m_selectClause) && !m_childConversion) {
        std::string patterns;
        for (int type = 0; type <= 16; ++type) {
            if (m_objectSelections[type].IsEmpty())
                continue;
            patterns += patterns.empty() ? "" : ", ";
            patterns += std::string(VQDBGetLogObjectName(type).c_str()) + " '" + m_objectSelections[type].c_str() + "'";
        }
        if (offline)
            if (const char* files = GetSwitchValue("/F"); files && *files)
                patterns += (patterns.empty() ? "" : ", ") + std::string("files '") + files + "'";
        if (!patterns.empty()) {
            nothingSelected = true;
            m_inputReadNothing = m_inputReadNothing || offline;
            status = -1;
            nothingSelectedText = "\nNo object matches the selection (" + patterns +
                                    "); nothing was converted. Check the patterns: a name pattern is "
                                    "schema.object, and * and ? are its wildcards.\n";
        }
    }
    // What the catalogue holds beyond the lists the run reads (aggregates,
    // rules, inheritance, types of their own) is named for manual work in
    // the schemas the run read, never left behind unseen.
    if (status == 0 && !offline && session && sessionVersion.dbmsType == VQDB_DB_POSTGRESQL &&
        sessionVersion.majorVersion >= 11) {
        std::set<std::string> schemas;
        std::set<std::pair<std::string, std::string>> read;
        for (const VQDBObjectInfoListPtr& list : lists) {
            if (!list)
                continue;
            std::shared_ptr<IVQDBObjectInfo> object;
            while (list->get_Next(object) == 0 && object) {
                schemas.insert(object->get_SchemaName().str());
                read.insert({object->get_SchemaName().str(), object->get_ObjectName().str()});
            }
            list->Reset();
        }
        // The schemas the run reads, for the rules: a DEFAULT, CHECK or
        // view that calls a function qualified by another schema calls one
        // the run does not make, and is named for manual work. Each is a
        // quoted identifier between commas, which no other schema's quoted
        // name holds between commas of its own.
        std::string runSchemas = ",";
        for (const std::string& schema : schemas) {
            runSchemas += '"';
            for (char c : schema)
                runSchemas += c == '"' ? std::string("\"\"") : std::string(1, c);
            runSchemas += "\",";
        }
        CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "RUN_SCHEMAS", Vqe::U8CString(runSchemas));
        // The enumerated types are converted with their columns on the
        // MySQL family (ENUM) and PostgreSQL (the types themselves).
        const std::int64_t target = GetOutTargetDB().dbmsType;
        const bool enumsMapped = target == VQDB_DB_MySQL || target == VQDB_DB_POSTGRESQL;
        Vqe::U8CString enumRows;
        if (enumsMapped && !schemas.empty() && session->TryExecuteQuery(reading::PostgresEnumQuery(), enumRows) >= 0) {
            m_sourceEnums = reading::ParseEnumTypes(enumRows.str());
            m_readSchemas = schemas;
        }
        Vqe::U8CString compositeRows;
        if (target == VQDB_DB_POSTGRESQL && !schemas.empty() &&
            session->TryExecuteQuery(reading::PostgresCompositeQuery(), compositeRows) >= 0) {
            m_sourceComposites = reading::ParseEnumTypes(compositeRows.str());
            m_readSchemas = schemas;
        }
        // Into PostgreSQL a column of a domain keeps the domain for its
        // type where the run keeps the source's schemas or places them in
        // the one /OSN names (not where it omits them): the types script
        // makes the domains before the tables, as it makes the composite
        // types, so that a run of tables alone finds its columns' types.
        Vqe::U8CString domainRows;
        if (target == VQDB_DB_POSTGRESQL && !schemas.empty() &&
            output::Text(m_spDatabaseSession, "SOURCE_SCHEMAS_PLACED").str() != "1" &&
            session->TryExecuteQuery(reading::PostgresDomainQuery(), domainRows) >= 0) {
            m_sourceDomains = reading::ParseEnumTypes(domainRows.str());
            m_readSchemas = schemas;
        }
        Vqe::U8CString rows;
        if (!schemas.empty() && session->TryExecuteQuery(reading::PostgresNotConvertedQuery(), rows) >= 0) {
            std::vector<reading::NotConvertedObject> objects = reading::ParseNotConverted(rows.str());
            if (enumsMapped)
                std::erase_if(objects, [](const reading::NotConvertedObject& o) { return o.kind == "enum type"; });
            // PostgreSQL makes the composite types it read before the tables.
            if (target == VQDB_DB_POSTGRESQL)
                std::erase_if(objects, [this](const reading::NotConvertedObject& o) {
                    return o.kind == "composite type" && m_sourceComposites.count({o.schema, o.name});
                });
            // PostgreSQL makes the collations its DBA created before the
            // tables that take them (Table.xslt).
            if (target == VQDB_DB_POSTGRESQL)
                std::erase_if(objects, [](const reading::NotConvertedObject& o) { return o.kind == "column collation"; });
            // Another family's tables inherit nothing, so a check that is
            // NO INHERIT holds there as the source's; its indexes' reading
            // takes a NULLS NOT DISTINCT key.
            if (target != VQDB_DB_POSTGRESQL)
                std::erase_if(objects, [](const reading::NotConvertedObject& o) {
                    return o.kind == "check constraint" || o.kind == "unique constraint";
                });
            // The MySQL family's CREATE VIEW carries a view's check option
            // and security_invoker (the view's writer names them where it
            // cannot); its other options stay named.
            if (target == VQDB_DB_MySQL || target == VQDB_DB_MARIADB) {
                for (reading::NotConvertedObject& object : objects)
                    if (object.kind == "view option")
                        object.note = reading::ViewOptionsLeftOut(object.note);
                std::erase_if(objects, [](const reading::NotConvertedObject& o) {
                    return o.kind == "view option" && o.note.empty();
                });
            }
            // Only the MySQL family keeps comments in three-byte UTF-8.
            if (target != VQDB_DB_MySQL && target != VQDB_DB_MARIADB)
                std::erase_if(objects, [](const reading::NotConvertedObject& o) { return o.kind == "comment character"; });
            // PostgreSQL into PostgreSQL, the table, view and trigger
            // properties the writers leave out are set again after the
            // import from the catalogue's values (set_properties.sql); what
            // they cannot set stays named.
            m_carriedProperties.clear();
            Vqe::U8CString propertyRows;
            if (target == VQDB_DB_POSTGRESQL &&
                (session->TryExecuteQuery(reading::PostgresCarriedPropertiesQuery(true).c_str(), propertyRows) >= 0 ||
                 session->TryExecuteQuery(reading::PostgresCarriedPropertiesQuery(false).c_str(), propertyRows) >= 0)) {
                const reading::CarriedProperties carried =
                    reading::CarryPostgresProperties(propertyRows.str(), read, EnumPlacement());
                m_carriedProperties = carried.parts;
                std::erase_if(objects, [&](const reading::NotConvertedObject& o) {
                    return carried.carried.count({o.kind, o.schema, o.name}) > 0;
                });
            }
            const std::string text = reading::NotConvertedText(objects, schemas);
            if (!text.empty())
                CLogWrapper::WriteLog(text.c_str());
            // The report and the exit code count what belongs to the run: a
            // rule, policy or inheritance of a table the run carries, and
            // what stands in a schema of its own (aggregates, types).
            const auto ofTheRun = [&](const reading::NotConvertedObject& object) {
                if (!schemas.count(object.schema))
                    return false;
                if (object.kind == "table inheritance" || object.kind == "materialized view")
                    return read.count({object.schema, object.name}) > 0;
                // A partition is never among the tables read: its rows go
                // with its parent, and its partitioning is what is left.
                if (object.kind == "partition") {
                    for (const auto& [schema, table] : read)
                        if (object.note == "of " + schema + "." + table)
                            return true;
                    return false;
                }
                const bool ofItsRelation = object.kind == "comment character" || object.kind == "unlogged table" ||
                                           object.kind == "storage parameter" || object.kind == "view option";
                if (object.kind == "rule" || object.kind == "row security policy" || object.kind == "column collation" ||
                    object.kind == "check constraint" || object.kind == "unique constraint" ||
                    object.kind == "extended statistics" || object.kind == "trigger state" || ofItsRelation) {
                    for (const auto& [schema, table] : read)
                        if (schema == object.schema &&
                            ((ofItsRelation && object.name == table) ||
                             (object.name.size() > table.size() &&
                              object.name.compare(0, table.size() + 1, table + ".") == 0)))
                            return true;
                    return false;
                }
                return true;
            };
            if (auto reports = ReportManager::Factory(this))
                for (const reading::NotConvertedObject& object : objects)
                    if (ofTheRun(object))
                        reports->AddNotConverted({object.kind, DDL::ShownName(object.schema + "." + object.name),
                                                  DDL::ShownName(object.note)});
            WarnOnViewsCallingAggregates(lists, objects);
        }
    }
    // A MySQL-family source's SPATIAL indexes are no plain indexes of their
    // columns: they are left out and named for manual work. A FULLTEXT
    // index and a key on a prefix of a column are kept as they are where
    // the target has such indexes; elsewhere the one becomes a GIN index
    // over the words of its columns and the other keys an expression of
    // the prefix, or the whole column, and each is warned on by name.
    if (status == 0 && !offline && session && sessionVersion.dbmsType == VQDB_DB_MySQL && lists[0]) {
        std::set<std::pair<std::string, std::string>> tables;
        std::shared_ptr<IVQDBObjectInfo> table;
        while (lists[0]->get_Next(table) == 0 && table)
            tables.insert({table->get_SchemaName().str(), table->get_ObjectName().str()});
        lists[0]->Reset();
        Vqe::U8CString rows;
        if (!tables.empty() && session->TryExecuteQuery(reading::MySqlNotConvertedQuery(), rows) >= 0) {
            const bool kindsKept = GetOutTargetDB().dbmsType == VQDB_DB_MySQL;
            std::vector<reading::NotConvertedObject> read = reading::ParseNotConverted(rows.str());
            // A column's own collation, which the MySQL family keeps and
            // PostgreSQL has none of.
            Vqe::U8CString collations;
            if (GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL &&
                session->TryExecuteQuery(reading::MySqlColumnCollationQuery(), collations) >= 0)
                for (reading::NotConvertedObject& object : reading::ParseNotConverted(collations.str()))
                    read.push_back(std::move(object));
            std::vector<reading::NotConvertedObject> left;
            for (const reading::NotConvertedObject& object : read) {
                bool ofTheRun = false;
                for (const auto& [schema, name] : tables)
                    ofTheRun = ofTheRun || (schema == object.schema && object.kind == "table collation" &&
                                            object.name == name) ||
                               (schema == object.schema && object.name.size() > name.size() &&
                                            object.name.compare(0, name.size() + 1, name + ".") == 0);
                if (!ofTheRun)
                    continue;
                if (object.kind == "fulltext index") {
                    if (!kindsKept)
                        CLogWrapper::WriteLogF(
                            "\nWarning(conversion): FULLTEXT index %s %s becomes a GIN index over to_tsvector('simple', "
                            "...) of its columns: queries that searched it with MATCH ... AGAINST must search with "
                            "to_tsvector\n",
                            DDL::ShownName(object.schema + "." + object.name).c_str(), DDL::ShownName(object.note).c_str());
                } else if (object.kind != "prefix key") {
                    left.push_back(object);
                } else if (!kindsKept) {
                    // The rules key a prefix by an expression; a primary key,
                    // whose columns the target keys whole, keeps its prefix
                    // unique by an index of the expression beside it.
                    const std::string primary = ".PRIMARY";
                    if (object.name.size() > primary.size() &&
                        object.name.compare(object.name.size() - primary.size(), primary.size(), primary) == 0) {
                        const std::string table = object.name.substr(0, object.name.size() - primary.size());
                        CLogWrapper::WriteLogF(
                            "\nWarning(conversion): the primary key of %s keys %s: the target's primary key keys whole "
                            "columns, so the key keys the whole column, and the unique index %s of the prefix as an "
                            "expression beside it holds the prefix unique as the source does\n",
                            DDL::ShownName(object.schema + "." + table).c_str(), DDL::ShownName(object.note).c_str(),
                            DDL::ShownName(table + "_pkey_prefix").c_str());
                    } else
                        CLogWrapper::WriteLogF(
                            "\nWarning(conversion): index %s keys %s: the target keys no prefix of a column, so the "
                            "index keys that prefix as an expression (a unique one holds the prefix unique as the source "
                            "does), and serves only queries that use the same expression\n",
                            DDL::ShownName(object.schema + "." + object.name).c_str(),
                            DDL::ShownName(object.note).c_str());
                }
            }
            // A member or literal default the catalogue gives with a '?'
            // that the server did not give exact either (the column list
            // asked it the same way): what it stands for is not known.
            Vqe::U8CString marked;
            if (session->TryExecuteQuery(reading::MySqlMarkedTextsQuery(), marked) >= 0)
                for (auto& row : reading::ParseResultRows(marked.str())) {
                    if (!tables.count({row["schema_name"], row["table_name"]}))
                        continue;
                    const auto first = [&](const std::string& sql) -> std::optional<std::string> {
                        Vqe::U8CString answer;
                        if (session->TryExecuteQuery(sql.c_str(), answer) < 0)
                            return std::nullopt;
                        const auto rows = reading::ParseResultRows(answer.str());
                        if (rows.empty())
                            return std::nullopt;
                        const auto found = rows.front().find("exact");
                        return found == rows.front().end() ? std::string() : found->second;
                    };
                    for (const std::string& what :
                         VQDBMySqlTexts::ReadExactTexts(row["schema_name"], row["table_name"], row["column_name"],
                                                        row["column_type"], row["column_default"], first)
                             .unread)
                        left.push_back({"catalogue character", row["schema_name"],
                                        row["table_name"] + "." + row["column_name"],
                                        what + ": the catalogue gives '?', which may stand for a character beyond "
                                               "three-byte UTF-8 that the server did not give; the '?' is carried"});
                }
            // The events of the run's databases: the run reads no event,
            // so each is named, whatever the target.
            Vqe::U8CString events;
            if (session->TryExecuteQuery("SELECT 'event' AS kind, e.EVENT_SCHEMA AS schema_name, e.EVENT_NAME AS "
                                         "object_name, 'is not migrated: make it by hand on the target' AS note FROM "
                                         "information_schema.EVENTS e ORDER BY 2, 3",
                                         events) >= 0)
                for (reading::NotConvertedObject& object : reading::ParseNotConverted(events.str())) {
                    bool ofTheRun = false;
                    for (const auto& [schema, name] : tables)
                        ofTheRun = ofTheRun || schema == object.schema;
                    if (ofTheRun)
                        left.push_back(std::move(object));
                }
            const std::string text = reading::NotConvertedText(left, {});
            if (!text.empty())
                CLogWrapper::WriteLog(text.c_str());
            if (auto reports = ReportManager::Factory(this))
                for (const reading::NotConvertedObject& object : left)
                    reports->AddNotConverted({object.kind, DDL::ShownName(object.schema + "." + object.name),
                                              DDL::ShownName(object.note)});
        }
    }
    // A parent of plain inheritance exported beside its descendants would
    // carry their rows too: it is marked to leave them out.
    if (status == 0 && !offline && session && sessionVersion.dbmsType == VQDB_DB_POSTGRESQL &&
        sessionVersion.majorVersion >= 10) {
        std::set<std::pair<std::string, std::string>> exported;
        std::vector<std::shared_ptr<IVQDBObjectInfo>> objects;
        for (const VQDBObjectInfoListPtr& list : lists) {
            if (!list)
                continue;
            std::shared_ptr<IVQDBObjectInfo> object;
            while (list->get_Next(object) == 0 && object) {
                exported.insert({object->get_SchemaName().str(), object->get_ObjectName().str()});
                objects.push_back(object);
            }
            list->Reset();
        }
        Vqe::U8CString rows;
        if (!exported.empty() && session->TryExecuteQuery(reading::PostgresInheritanceQuery(), rows) >= 0) {
            const auto filters = reading::InheritedRowFilters(rows.str(), exported);
            for (const auto& object : objects) {
                const auto filter = filters.find({object->get_SchemaName().str(), object->get_ObjectName().str()});
                if (filter == filters.end())
                    continue;
                if (filter->second == "ONLY")
                    CVQDBOptionWrapper::SetParam(object, "OwnRowsOnly", Vqe::U8CString("1"));
                else
                    CVQDBOptionWrapper::SetParam(object, "InheritedRowsLeftOut", Vqe::U8CString(filter->second));
            }
        }
    }
    if (status != 0)
        m_sourceReadFailed = true;
    const char* word = status == 0 ? "OK" : "Failed";
    if (m_spEventSender) {
        try {
            m_spEventSender->send(std::make_shared<ReadingDBStructStatusEvent>(word));
        } catch (const std::exception& e) {
            CLogWrapper::WriteTraceF("\nThe reading status could not be sent: %s", e.what());
        }
    }
    if (status == 0 && unreadTables != 0) {
        // The run goes on to the tables read whole; the ones read in part
        // are each named with the cause when their turn comes.
        Vqe::U8CString line;
        line.Format(" Failed for %zu of %zu tables: their structure could not be read whole (%ld sec)\n",
                    unreadTables, counts[0], SecondsSince(started));
        CLogWrapper::WriteLogScreen(line.c_str());
    } else {
        CLogWrapper::WriteLogScreen(CLogWrapper::GetLogFormatError(
                                        status == 0 ? " OK (%ld sec)\n" : " Failed (%ld sec)\n", SecondsSince(started))
                                        .c_str());
    }
    if (nothingSelected) {
        CLogWrapper::WriteLogScreen(nothingSelectedText.c_str());
        return -1;
    }
    return 0;
}
