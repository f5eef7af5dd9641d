/*
 * Supplies the pieces from which the shell and command-file writers assemble a run's general
 * import script, and writes the finished text to disk. Some functions return script text or lists
 * of steps, others decide whether a step or a foreign key script is needed. Several work by side
 * effect as well: the psql-family step functions create the scripts their steps call, so calling
 * them twice writes those files twice. Conversion state is read from the Morvane object and from
 * options on the tables and objects. A table without a script name raises an exception, which ends
 * the building of the script and is caught in CreateGeneralCmdOrScript.
 */
#include "importscripts/GeneralScriptParts.h"

#include "ddl/files/ScriptText.h"
#include "access/CVQDBOptionWrapper.h"
#include "ddl/writers/conventions/FreshPlaces.h"
#include "driver/Morvane.h"
#include "files/File.h"
#include "files/Path.h"
#include "files/RunMarker.h"
#include "output/OutputOptions.h"
#include "output/RunFolder.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "xml/ObjectLists.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace ImportScripts {

namespace {

// Indexed by the numeric object type, so the order is fixed: 2 is View, 5 Sequence, 12
// UserDefinedType. WriteTypeSection compares these words with an object's XMLName, and the 17
// entries match the types 0 to 16 that InitializationObjects walks.
const char* const kTypeNames[17] = {"Table",       "DataType",        "View",   "Synonym", "UserAccount", "Sequence",
                                    "StoredProcedure", "Function",    "Trigger", "Package", "Rule",        "Default",
                                    "UserDefinedType", "Script",      "Macro",   "Exception", "Event"};

} // namespace

// The same six words are spelled out in the typename line of GeneralScriptUsage; a change to one
// needs the same change in the other.
const char* const kObjectTypeWords[6] = {"view", "business_logic_object", "trigger", "user_defined_type", "sequence",
                                         "synonym"};

const char* const kTableStepWords[5] = {"table", "import", "ddl", "idx", "cns"};

// The base name in the third column is used twice by PsqlFamilyTargetSteps, to create the script
// and to call it, so the two can't drift apart. The array order is the order of the steps.
const PostgreSqlExtension kPostgreSqlExtensions[3] = {
    {"CREATE_POSTGIS_EXTENSION", "echo Create PostGIS extension\n", "create_extension_postgis"},
    {"CREATE_DBLINK_EXTENSION", "echo Create DBLink extension\n", "create_extension_dblink"},
    {"CREATE_PGCRYPTO_EXTENSION", "echo Create pgcrypto extension\n", "create_extension_pgcrypto"},
};

std::string SessionText(const std::shared_ptr<IVQDBDatabaseSession>& session, const char* name)
{
    Vqe::U8CString value;
    if (session)
        CVQDBOptionWrapper::GetParam(session, name, value);
    return value.c_str();
}

namespace {

using UsageEntries = std::vector<std::pair<const char*, const char*>>;

// The tests run from the narrowest case outwards: a run without DDL offers the data import
// whatever the table count or order, then a run without tables offers one entry with an empty
// word, and the import order matters last. An order outside the three yields no entries, and the
// usage text then goes straight to the object types.
UsageEntries ChooseUsageEntries(bool noDDL, unsigned long totalTables, short importOrder)
{
    if (noDDL)
        return {{"To import data into all tables run:", "import"}};
    if (totalTables == 0)
        return {{"To import all database objects run:", ""}};
    switch (importOrder) {
    case IMPORT_ORDER_READY:
        return {{"To import all database objects and data run:", "all"},
                {"To import all database objects without data run:", "ddl"},
                {"To create indexes for all tables run:", "idx"},
                {"To import data into all tables run:", "import"}};
    case IMPORT_ORDER_CLEAN:
        return {{"To import all database objects and data run:", "all"},
                {"To import tables without data run:", "table"},
                {"To import data into all tables run:", "import"},
                {"To create indexes for all tables run:", "idx"},
                {"To import all database objects without data run:", "ddl"}};
    case IMPORT_ORDER_FAST:
        return {{"To import all database objects and data run:", "all"},
                {"To import tables without constraints and data run:", "table"},
                {"To import data into all tables run:", "import"},
                {"To create constraints for all tables run:", "cns"},
                {"To create indexes for all tables run:", "idx"},
                {"To import all database objects without data run:", "ddl"}};
    default:
        return {};
    }
}

} // namespace

std::string GeneralScriptUsage(const DDL::ScriptDialect& dialect, const std::string& shownName, bool noDDL,
                               unsigned long totalTables, short importOrder)
{
    std::string text = dialect.UsageHead();
    // An empty word adds no blank after the name. With shownName "run.sh" the word "idx" gives
    // "run.sh idx", and the empty word gives "run.sh" alone.
    for (const auto& [caption, word] : ChooseUsageEntries(noDDL, totalTables, importOrder))
        text += dialect.Usage(caption, shownName + (*word ? " " : "") + word);
    return text + dialect.Comment("To import database objects of specific type run:") +
           dialect.Comment(std::string("morvane_all") + dialect.Extension() + " typename [ typename]*") +
           dialect.Comment("where typename = {view|business_logic_object|trigger|user_defined_type|sequence|synonym}") +
           dialect.UsageGap();
}

// The order of the pushes is the order in which the general script runs the steps: language,
// enumerated types, collation, then extensions. Each step is paired here with the creation of the
// script it calls, so a new step needs both.
std::vector<TargetStep> PsqlFamilyTargetSteps(Morvane& morvane, const DDL::ScriptDialect& dialect)
{
    const DB_VERSION_INFO target = morvane.GetOutTargetDB();
    std::vector<TargetStep> steps;
    // The enumerated types and the collations run as object scripts.
    auto objectScript = [&](const char* name, int type, const char* label) {
        std::shared_ptr<IObjectDDLGenerator> generator = morvane.GetObjectDDLGenerator();
        if (!generator)
            return;
        if (dialect.IsCmd())
            generator->CreateCmdFileForDatabaseObject(name, type, label, name, false);
        else
            generator->CreateBourneShellScriptForDatabaseObject(name, type, label, name, false);
    };
    if (target.dbmsType == VQDB_DB_POSTGRESQL) {
        const std::shared_ptr<IVQDBDatabaseSession> session = morvane.GetDatabaseSession();
        const char* section = target.dbmsSubType == 2 ? "postgrespro" : "postgre";
        morvane.CreatePostgreSQLLanguageScript(section);
        steps.push_back({"echo Create plpgsql language\n", "create_lang", true, true});
        // The call writes the script of the enumerated types and reports whether there is one;
        // without it neither the wrapper script nor the step is added.
        if (morvane.CreatePostgreSQLEnumTypesScript()) {
            objectScript("create_types", VQDB_DBO_USERDEFINEDTYPE, "Enumerated types");
            steps.push_back({"echo Create enumerated types\n", "create_types", true, true});
        }
        // Any non-empty text asks for the collation, whereas the extensions below need exactly
        // "1".
        if (!SessionText(session, "CASE_INSENS_DATA").empty()) {
            objectScript("create_collation", 13, "Collation");
            steps.push_back({"echo Create collation\n", "create_collation", true, false});
            morvane.CreatePostgreSQLCollationScript();
        }
        for (const PostgreSqlExtension& extension : kPostgreSqlExtensions) {
            if (SessionText(session, extension.option) != "1")
                continue;
            morvane.CreatePostgreSQLCreateExtScript(extension.script, section);
            steps.push_back({extension.echo, extension.script, true, true});
        }
    } else if (target.dbmsType == VQDB_DB_VPOSTGRES || target.dbmsType == VQDB_DB_GREENPLUM ||
               target.dbmsType == VQDB_DB_ENTERPRISEDB) {
        if (target.dbmsType == VQDB_DB_VPOSTGRES)
            morvane.CreateVPostgresLanguageScript();
        else if (target.dbmsType == VQDB_DB_GREENPLUM)
            morvane.CreateGreenplumLanguageScript();
        else
            morvane.CreateEnterpriseDBLanguageScript();
        // These clients' language step shows no client output.
        steps.push_back({"echo Create plpgsql language\n", "create_lang", false, true});
    }
    return steps;
}

// Returns nothing for a target other than PostgreSQL, for a run without DDL, or when there is no
// object generator to wrap the scripts. The generator is checked before
// CreatePostgreSQLPropertiesScripts, so without one no properties scripts are asked for.
std::vector<TargetStep> PsqlFamilyClosingSteps(Morvane& morvane, const DDL::ScriptDialect& dialect)
{
    std::vector<TargetStep> steps;
    if (morvane.GetOutTargetDB().dbmsType != VQDB_DB_POSTGRESQL || morvane.GetNoDDL())
        return steps;
    std::shared_ptr<IObjectDDLGenerator> generator = morvane.GetObjectDDLGenerator();
    if (!generator)
        return steps;
    // One step for each kind of object the statements alter, run where the
    // import makes that kind: a run of the import for views alone sets no
    // table's properties, and one for tables alone no view's or trigger's,
    // whose objects that run does not make.
    for (const auto& [kind, script] : morvane.CreatePostgreSQLPropertiesScripts()) {
        // A kind other than "table" and "view" is treated as the trigger kind, both here and for
        // the echo line.
        const std::string label = kind == "table" ? "Table properties" : kind == "view" ? "View properties"
                                                                                         : "Trigger properties";
        if (dialect.IsCmd())
            generator->CreateCmdFileForDatabaseObject(script.c_str(), VQDB_DBO_TABLE, label.c_str(), script.c_str(),
                                                      false);
        else
            generator->CreateBourneShellScriptForDatabaseObject(script.c_str(), VQDB_DBO_TABLE, label.c_str(),
                                                                script.c_str(), false);
        // TargetStep keeps the echo as a bare pointer, so it must point at text that outlives this
        // function, as these literals do. The script name and the kind are copied into the step's
        // strings.
        const char* echo = kind == "table"  ? "echo Setting the properties of tables\n"
                           : kind == "view" ? "echo Setting the properties of views\n"
                                            : "echo Setting the states of triggers\n";
        steps.push_back({echo, script, true, true, kind});
    }
    return steps;
}

// The objects are gathered type by type, then sorted once as a whole, so a dependency between
// objects of different types can still move one ahead of the other. When nothing is marked, the
// function returns before the trace line and the sort.
VQDBObjectInfoList InitializationObjects(Morvane& morvane, bool withoutFunctionsAndTriggers)
{
    VQDBObjectInfoList collected;
    for (int type = 0; type <= 16; ++type) {
        if (withoutFunctionsAndTriggers && (type == 7 || type == 8))
            continue;
        GetObjByStrOption filter("IsInitImportObject", true);
        for (const auto& object : morvane.GetOutObjects(type))
            filter(object);
        collected.insert(collected.end(), filter.Objects().begin(), filter.Objects().end());
    }
    if (collected.empty())
        return collected;
    CLogWrapper::WriteTrace("\n");
    return morvane.SortByDepend(collected);
}

// Selects with the option value opposite to that of InitializationObjects, so that an object run
// during the initialization doesn't get called again in its type's section. The type must be from
// 0 to 16, because it indexes kTypeNames.
void WriteTypeSection(Morvane& morvane, int type, Vqe::U8CString& text, const char* extension, const char* prefix,
                      const char* afterLine, const char* separator, const char* commentMark)
{
    GetObjByStrOption filter("IsInitImportObject", false);
    for (const auto& object : morvane.GetOutObjects(type))
        filter(object);
    VQDBObjectInfoList ordered = morvane.SortByDepend(filter.Objects());
    // The range ends with the last object of this very type: objects of
    // other types that the ordering put after it get their own sections.
    auto end = ordered.begin();
    for (auto it = ordered.begin(); it != ordered.end(); ++it)
        if (ObjectText(*it, "XMLName") == kTypeNames[type])
            end = std::next(it);
    morvane.WriteObjectsShellSection(type, ordered.begin(), end, text, extension, prefix, afterLine, separator,
                                     commentMark);
}

// The calls are made in the order 11, 10, 12, 5, which becomes the order in the script. Defaults
// and rules come ahead of the user-defined types, to which Sybase and SQL Server can bind them.
// Each type is counted first, so the callback isn't run for an empty section.
void WriteObjectTypeSections(Morvane& morvane, const std::function<void(int)>& section)
{
    const DB_VERSION_INFO source = morvane.GetInSourceDB();
    const DB_VERSION_INFO target = morvane.GetOutTargetDB();
    const bool aseAndSqlServer =
        (source.dbmsType == VQDB_DB_SYBASE && source.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE &&
         target.dbmsType == VQDB_DB_MSSQL) ||
        (target.dbmsType == VQDB_DB_SYBASE && target.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE &&
         source.dbmsType == VQDB_DB_MSSQL);
    if (morvane.GetOutObjectCount(11) != 0 && aseAndSqlServer)
        section(11);
    if (morvane.GetOutObjectCount(10) != 0 && (target.dbmsType == VQDB_DB_SYBASE || target.dbmsType == VQDB_DB_MSSQL))
        section(10);
    if (morvane.GetOutObjectCount(12) != 0)
        section(12);
    if (morvane.GetOutObjectCount(5) != 0 && output::SequencesBeforeTables(target.dbmsType, target.dbmsSubType))
        section(5);
}

// The name is looked up last, after the status, the option and the replication test have passed.
// TableScriptName throws when a table has no script, so a table that is left out here can lack a
// name without failing the whole general script.
std::vector<std::string> ForeignKeyTableScripts(Morvane& morvane, const ITablesExporter::TableList& tables,
                                                bool skipReplicated)
{
    std::vector<std::string> scripts;
    if (morvane.GetNoDDL())
        return scripts;
    for (const auto& table : tables) {
        int written = 0;
        CVQDBOptionWrapper::GetParam<int>(table, "ForeignKeyScript", written);
        if (ConvertStatusOkP(table) && written == 1 &&
            !(skipReplicated && IsYes(ObjectText(table, "ReplicationTabSkipped"))))
            scripts.push_back(TableScriptName(morvane, table));
    }
    return scripts;
}

// Asks twice: the first call, with no buffer, fetches the length, and the second fills a buffer
// one character longer, to leave room for a terminator. The resize then cuts the string to the
// reported length, capped at the buffer's size. A null object, an error and an empty value all
// give an empty string.
std::string ObjectAttribute(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    unsigned long length = 0;
    if (!object || object->Get_XMLAttributes_attrib(name, nullptr, 0, &length) != 0 || length == 0)
        return {};
    std::string value(length + 1, '\0');
    object->Get_XMLAttributes_attrib(name, value.data(), static_cast<unsigned long>(value.size()), &length);
    value.resize(std::min<std::size_t>(length, value.size()));
    return value;
}

// A table's reference to itself doesn't count, nor do keys of tables that failed to convert or
// have no foreign key script. Schema and name are compared exactly, case included, so a key whose
// ref_schema is empty matches only a table whose schema name is empty too.
bool ReferredToByAnotherTable(Morvane& morvane, const ITablesExporter::TableList& tables,
                              const std::shared_ptr<IVQDBTableInfo>& table)
{
    if (!table)
        return false;
    const std::string schema = table->get_SchemaName().c_str();
    const std::string name = table->get_ObjectName().c_str();
    for (const auto& other : tables) {
        int written = 0;
        CVQDBOptionWrapper::GetParam<int>(other, "ForeignKeyScript", written);
        if (other == table || written != 1 || !ConvertStatusOkP(other))
            continue;
        VQDBObjectInfoList members = morvane.CreateTableObjectList(other);
        for (const auto& key : VQDBGetObjectList(members, Vqe::U8CString("ForeignKey")))
            if (ObjectAttribute(key, "ref_table") == name && ObjectAttribute(key, "ref_schema") == schema)
                return true;
    }
    return false;
}

namespace {

// The attribute of each child of the object (a key's or an index's
// columns), in lower case, in their order.
std::vector<std::string> ChildAttributes(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    std::vector<std::string> out;
    VQDBObjectInfoList* children = object ? object->get_ChildObjects() : nullptr;
    if (!children)
        return out;
    for (const auto& child : *children) {
        std::string value = ObjectAttribute(child, name);
        for (char& c : value)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(value);
    }
    return out;
}

// Takes its argument by value and sorts the copy, so callers keep their column order. Sorted lists
// let (b, a) and (a, b) compare as the same set of columns.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// First collects the column sets that the table's indexes can serve, then looks for a foreign key
// in another table whose ref_column set equals one of them. Unlike ReferredToByAnotherTable it
// doesn't ask whether the other table has a foreign key script.
bool ReferredToThroughAnIndex(Morvane& morvane, const ITablesExporter::TableList& tables,
                              const std::shared_ptr<IVQDBTableInfo>& table, KeyIndexNeed need)
{
    if (!table)
        return false;
    // The column sets a key that refers to the table may stand on: a unique
    // index's columns, or every run of any index's first columns.
    std::vector<std::vector<std::string>> held;
    VQDBObjectInfoList own = morvane.CreateTableObjectList(table);
    for (const auto& index : VQDBGetObjectList(own, Vqe::U8CString("Index"))) {
        const std::vector<std::string> columns = ChildAttributes(index, "name");
        // Here an index counts as a whole: a unique index on (a, b, c) doesn't serve a key that
        // refers to (a, b). Indexes not marked unique are passed over.
        if (need == KeyIndexNeed::UniqueOfTheColumns) {
            if (ObjectAttribute(index, "unique") == "yes")
                held.push_back(Sorted(columns));
            continue;
        }
        // Each leading run is sorted after it is cut, so the index's own order still decides which
        // columns lead. An index on (c, a, b) gives {c}, {a, c} and {a, b, c}; a key on (a, c)
        // matches, one on (a, b) doesn't.
        for (std::size_t n = 1; n <= columns.size(); ++n)
            held.push_back(Sorted({columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(n)}));
    }
    // Without a usable index the answer is already known, and the object lists of the other tables
    // need not be built.
    if (held.empty())
        return false;
    const std::string schema = table->get_SchemaName().c_str();
    const std::string name = table->get_ObjectName().c_str();
    for (const auto& other : tables) {
        if (other == table || !ConvertStatusOkP(other))
            continue;
        VQDBObjectInfoList members = morvane.CreateTableObjectList(other);
        for (const auto& key : VQDBGetObjectList(members, Vqe::U8CString("ForeignKey"))) {
            if (ObjectAttribute(key, "ref_table") != name || ObjectAttribute(key, "ref_schema") != schema)
                continue;
            const std::vector<std::string> columns = Sorted(ChildAttributes(key, "ref_column"));
            if (std::find(held.begin(), held.end(), columns) != held.end())
                return true;
        }
    }
    return false;
}

// The words must agree with those GeneralScriptUsage offers for the same import order: "cns"
// appears there in the Fast order alone, and "table" is not offered in the Ready order.
std::vector<const char*> ForeignKeyWords(short importOrder)
{
    switch (importOrder) {
    case IMPORT_ORDER_FAST:
        return {"all", "ddl", "cns"};
    case IMPORT_ORDER_READY:
        // The tables' scripts create the keys with the indexes.
        return {"all", "ddl", "idx"};
    default:
        return {"all", "table", "ddl", "cns"};
    }
}

// The first test mirrors the one in CreateGeneralCmdOrScript, where a trusted_connection value of
// 0 means no password file is written; were the two to differ, the general script could call a
// file that isn't there. An empty password also means no step.
bool PasswordStepWanted(Morvane& morvane, const PasswordTarget& target, bool versionRule)
{
    if (!target.section || morvane.GetIniValueLogic(target.section, "trusted_connection") == 0)
        return false;
    Vqe::U8CString database, user, password;
    morvane.GetTargetDBLoginInfo(target.section, database, user, password);
    if (password.IsEmpty())
        return false;
    // Targets outside the psql family skip the version test and get the step whenever a password
    // is present, even when versionRule is set.
    if (versionRule && target.psqlFamily)
        return IsNewTargetVersion(morvane.GetIniValueString("common", "target_version").str());
    return true;
}

// The file name map is keyed by object pointer, hence the cast to the base type. An entry with an
// empty name is treated like a missing one. The error names the table with its schema where it has
// one, such as public.orders, and "(none)" stands in for a null table.
std::string TableScriptName(Morvane& morvane, const std::shared_ptr<IVQDBTableInfo>& table)
{
    const auto& names = morvane.GetFileNames();
    auto found = names.find(std::static_pointer_cast<IVQDBObjectInfo>(table));
    if (found != names.end() && !found->second.IsEmpty())
        return found->second.c_str();
    std::string name = table ? std::string(table->get_ObjectName().c_str()) : std::string("(none)");
    if (table && !table->get_SchemaName().IsEmpty())
        name = std::string(table->get_SchemaName().c_str()) + "." + name;
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0,
                           "The general import script is not written: table %s has no import script",
                           DDL::CommentText(name).c_str());
    throw Vqe::MorvaneError(name, "writing the general import script", "the table has no import script");
}

// The markers are added to a copy, and only when the run has an id; otherwise the text is written
// as given. The shell flag picks both the comment form of the markers and the file mode.
bool WriteGeneralScript(Morvane& morvane, const std::string& path, const std::string& text, bool shell,
                        const char* action)
{
    // The run's id after the first line (the interpreter line of a shell
    // script), so that the launcher can tell this script's data files from
    // those of another run, and at its end (files/RunMarker.h).
    std::string marked = text;
    if (const std::string& id = output::RunFolder::Id(); !id.empty()) {
        // The id line goes in after the first newline because a shell script's interpreter line
        // has to stay first. "#!/bin/sh", "cd x" becomes "#!/bin/sh", id line, "cd x", end line.
        const std::size_t end = marked.find('\n');
        marked.insert(end == std::string::npos ? marked.size() : end + 1, Vqe::RunMarker::ScriptLine(id, !shell));
        // And its end line last: a script cut short lacks it.
        if (!marked.empty() && marked.back() != '\n')
            marked += '\n';
        marked += Vqe::RunMarker::EndLine(id, !shell);
    }
    if (DDL::WriteWholeFile(path, marked, PlainFileMode(shell)))
        return true;
    // Delete may change errno, so the value left by the failed write is put back before
    // GetSysError is called; otherwise the log could give the reason of the deletion instead.
    const int saved = errno;
    Vqe::File::Delete(path.c_str());
    errno = saved;
    CSystemError error = morvane.GetSysError();
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", error.GetErrorMessage(action));
    return false;
}

std::string DirectPsql()
{
    // readlink follows the links behind the psql on the path, so the test is on the real file.
    // sort -V orders by version number: 9.6 comes before 15, where a plain text sort would pick
    // 9.6 as the last. If no client matches, the pattern stays as literal text, test -x fails and
    // the variable is emptied, so no function is defined. ${PGSYSCONFDIR-...} without a colon
    // keeps a value that is set but empty.
    return "morvane_psql=\"\"\n"
           "if test \"$(readlink -f \"$(command -v psql)\" 2>/dev/null)\" = /usr/share/postgresql-common/pg_wrapper; then\n"
           "    morvane_psql=$(printf '%s\\n' /usr/lib/postgresql/*/bin/psql | sort -V | tail -n 1)\n"
           "    test -x \"$morvane_psql\" || morvane_psql=\"\"\n"
           "fi\n"
           "if test -n \"$morvane_psql\"; then\n"
           "    psql() {\n"
           "        PGSYSCONFDIR=${PGSYSCONFDIR-/etc/postgresql-common} \"$morvane_psql\" \"$@\"\n"
           "    }\n"
           "fi\n";
}

// Depends on what is on disk, so it has to run after the writers of the parts have left or removed
// their check files in the export folder.
std::string FreshPlacesChecks(Morvane& morvane)
{
    const DDL::ScriptDialect& sh = DDL::ScriptDialect::Shell();
    // The parts the type section calls: a script of the run whose file is
    // named .sql, converted (or flagged only), and called.
    std::string calls;
    for (const auto& object : morvane.GetOutObjects(VQDB_DBO_SCRIPT)) {
        Vqe::U8CString file;
        GetObjDDLFile(object, file);
        const std::string name = Vqe::Path::GetFileName(file, false).str();
        // The length test shuts out a file named just ".sql", which has no base name. For
        // "part.sql" the last four characters are cut and the check file is named after "part".
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".sql") != 0 ||
            !(ConvertStatusOkP(object) || output::FlaggedScriptOnly(object)) ||
            output::EqualsNoCase(output::Text(object, "DO_NOT_CALL_IMPORT_SCRIPT"), "1"))
            continue;
        // The writer of the part leaves the check's file where the script
        // creates a place afresh, and removes an earlier run's otherwise.
        const std::string check = DDL::FreshPlacesCheckFile(name.substr(0, name.size() - 4), false);
        std::error_code error;
        // The error_code form doesn't throw: a path that can't be examined counts as having no
        // check.
        if (!std::filesystem::exists(std::filesystem::path(morvane.GetDirExportFiles()) / check, error))
            continue;
        calls += VQIMLA_SCRIPT_CALL + sh.CallWord(check) + "\n";
    }
    if (calls.empty())
        return {};
    const std::string checked = DDL::kFreshPlacesChecked;
    const std::string said = "echo " + sh.EchoWord("Checking, before anything is imported, that the target "
                                                        "holds none of the places the run's files of SQL create "
                                                        "afresh") + "\n";
    // The variable is set after the calls, so a check that ends the script leaves it unset. $$ is
    // expanded when the script runs, to the process id of that shell, which ties the mark to the
    // one run.
    return said + calls + checked + "=$$\n\n";
}

} // namespace ImportScripts
