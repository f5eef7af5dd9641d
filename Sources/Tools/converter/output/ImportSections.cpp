// The object sections of the general import script: one section per object
// type, each calling the per-object scripts of its objects in dependency
// order, procedures and functions inside one guarded block because they
// share one import switch.
#include "driver/Morvane.h"
#include "driver/PathManager.h"

#include "output/OutputOptions.h"

#include "dbms/DbInfoAccessors.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Path.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "xml/ObjectLists.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Replaced(std::string text, const std::string& what, const std::string& by)
{
    if (what.empty())
        return text;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

// The script's file name as one word of its call line. A name read from a
// source file may hold anything; in a shell script it is a single-quoted
// word (so $(...) and backquotes never run), in a command file it keeps its
// double quotes with % doubled (cmd.exe expands % inside them).
std::string CallWord(short importSystem, const std::string& file)
{
    if (importSystem == IMPORT_SYSTEM_UNIX)
        return "'" + Replaced(file, "'", "'\\''") + "'";
    return "\"" + Replaced(Replaced(file, "\"", ""), "%", "%%") + "\"";
}

bool Failed(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    int status = -1;
    CVQDBOptionWrapper::GetParam(object, "ConvertStatus", status);
    return status != 0;
}

// A script whose only fault is statements it writes back as flagged
// comments holds every other statement converted: its part runs them, and
// the flagged ones wait for the user's hand (the run's exit code says so).
bool Loadable(const std::shared_ptr<IVQDBObjectInfo>& object, int type)
{
    return !Failed(object) || (type == VQDB_DBO_SCRIPT && output::FlaggedScriptOnly(object));
}

} // namespace

VQDBObjectInfoList Morvane::GetOutObjects(int type)
{
    if (type <= 16)
        return VQDBGetObjectList(m_outObjects.begin(), m_outObjects.end(), VQDBIdentifierTypeToString(type));
    return VQDBObjectInfoList(m_outObjects.begin(), m_outObjects.end());
}

unsigned long Morvane::GetOutObjectCount(int type) { return static_cast<unsigned long>(GetOutObjects(type).size()); }

bool Morvane::ScriptFilesImportNothing()
{
    if (m_datasource != "FIXED" || m_totalTabCount != 0)
        return false;
    for (const auto& object : GetOutObjects(VQDB_DBO_SCRIPT)) {
        Vqe::U8CString file;
        GetObjDDLFile(object, file);
        if (!file.IsEmpty() && Loadable(object, VQDB_DBO_SCRIPT) &&
            !output::EqualsNoCase(output::Text(object, "DO_NOT_CALL_IMPORT_SCRIPT"), "1"))
            return false;
    }
    return true;
}

long Morvane::GetImportObjectCount(int type)
{
    long count = 0;
    for (const auto& object : GetOutObjects(type))
        if (!output::EqualsNoCase(output::Text(object, "DO_NOT_CALL_IMPORT_SCRIPT"), "1"))
            ++count;
    return count;
}

FILE* Morvane::CreateObjectFile(const Vqe::U8CString& path)
{
    // "w+t" and "w+b" are the same on this platform; the single DDL file is
    // appended to.
    std::string mode = "w+b";
    if (m_pathManager)
        m_pathManager->GetOpenMode(mode);
    return std::fopen(path.c_str(), mode.c_str());
}

long Morvane::WriteObjectsShellSection(int type, VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last,
                                       Vqe::U8CString& script, const char* extension, const char* call,
                                       const char* after, const char* separator, const char* comment)
{
    if (first == last)
        return 0;
    const std::string ext = extension ? extension : "";
    const std::string callPrefix = call ? call : "";
    const std::string afterLine = after ? after : "";
    const std::string separatorLine = separator ? separator : "";
    const std::string commentPrefix = comment ? comment : "";
    const DB_VERSION_INFO target = GetOutTargetDB();
    const bool javaTarget = target.dbmsType == VQDB_DB_HPNonStop || target.dbmsType == VQDB_DB_VERTICA_ANALYTIC_DATABASE;

    long count = GetImportObjectCount(type);
    if (javaTarget)
        for (auto it = first; it != last; ++it) {
            Vqe::U8CString file;
            GetObjDDLFile(*it, file);
            if (output::EndsWithNoCase(file.str(), ".java"))
                --count;
        }
    if (type == VQDB_DBO_FUNCTION) {
        long tableReferenced = 0;
        for (auto it = first; it != last; ++it)
            if (output::Flag(*it, "TABLE_REF_FUNCTIONS"))
                ++tableReferenced;
        count -= tableReferenced;
        if (count <= 0) {
            if (tableReferenced > 0 && !commentPrefix.empty() && !separatorLine.empty())
                script.AppendFormat("\n%s%s\n", commentPrefix.c_str(), separatorLine.c_str());
            return 0;
        }
    } else {
        if (count <= 0)
            return 0;
        if (type != VQDB_DBO_STOREDPROCEDURE)
            WriteBLObjectsStartLabel(script, type);
    }

    const bool jarFiles = target.dbmsType == VQDB_DB_DB2 && target.dbmsSubType == VQDB_DB2_UDB_FOR_zOS_AND_OS390 &&
                          GetInSourceDB().dbmsType == VQDB_DB_MSSQL && type == VQDB_DBO_SCRIPT;
    std::string header;
    if (jarFiles) {
        header = "echo Importing jar files\n\n";
    } else {
        const std::string name = VQDBGetLogObjectName(type).str();
        Vqe::U8CString text;
        text.Format("echo Importing %ss ordered by dependency, %zd %s%s\n\n", name.c_str(),
                    static_cast<std::size_t>(count), name.c_str(), count == 1 ? "" : "s");
        header = text.str();
        if (commentPrefix == "#") {
            header = Replaced(header, "(", "\\(");
            header = Replaced(header, ")", "\\)");
            header = Replaced(header, "|", "\"|\"");
        }
    }
    script += header;

    const bool postgresSource = GetInSourceDB().dbmsType == VQDB_DB_POSTGRESQL;
    for (auto it = first; it != last; ++it) {
        const auto& object = *it;
        Vqe::U8CString ddlFile;
        GetObjDDLFile(object, ddlFile);
        if (output::Flag(object, "TABLE_REF_FUNCTIONS") || ddlFile.IsEmpty() ||
            (postgresSource && output::YesText(object, "TRIGGER_FUNCTION") &&
             output::Text(object, "KeptSourceText") != "1") ||
            output::EqualsNoCase(output::Text(object, "DO_NOT_CALL_IMPORT_SCRIPT"), "1"))
            continue;
        std::string path = Replaced(ddlFile.str(), ".sql", ext);
        // A script whose file is not named .sql (a file of SQL named
        // `notes.txt`) has no part of its own: its line is a comment, since
        // the shell would read its statements as its own lines.
        const bool noPart = type == VQDB_DBO_SCRIPT && !ext.empty() && !output::EndsWithNoCase(path, ext) &&
                            !jarFiles && !javaTarget;
        if (jarFiles) {
            path = Replaced(Replaced(path, ".java", ext), ".jpl", ext);
        } else if (target.dbmsType == VQDB_DB_HPNonStop && output::EndsWithNoCase(path, ".properties")) {
            path += ext;
        }
        const std::string file = Vqe::Path::GetFileName(Vqe::U8CString(path), false).str();
        const std::string prefix = noPart ? (commentPrefix.empty() ? std::string("#") : commentPrefix) + " (No import script) "
                                   : Loadable(object, type) ? "" : "# (Converter error) ";
        script += prefix + callPrefix + CallWord(GetImportSystem(), file) + " 2>&1\n";
        if (!afterLine.empty())
            script += afterLine + "\n";
        Vqe::U8CString references = GetReferenceString(object, commentPrefix.c_str());
        references.Trim();
        if (!references.IsEmpty())
            script.AppendFormat("%s referenced by %s\n", commentPrefix.c_str(), references.c_str());
    }
    if (type != VQDB_DBO_STOREDPROCEDURE && type != VQDB_DBO_FUNCTION)
        WriteBLObjectsFinishLabel(script, type);
    if (!commentPrefix.empty() && !separatorLine.empty())
        script.AppendFormat("\n%s%s\n", commentPrefix.c_str(), separatorLine.c_str());
    return 0;
}

int Morvane::WriteObjectsShellSectionAll(Vqe::U8CString& script, const char* extension, const char* call,
                                         const char* after, const char* separator, const char* comment)
{
    const DB_VERSION_INFO source = GetInSourceDB();
    const DB_VERSION_INFO target = GetOutTargetDB();
    const bool oracleToPostgres = source.dbmsType == VQDB_DB_ORA && target.dbmsType == VQDB_DB_POSTGRESQL;
    const bool aseSource =
        source.dbmsType == VQDB_DB_SYBASE && source.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE;
    const bool aseTarget =
        target.dbmsType == VQDB_DB_SYBASE && target.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE;

    std::vector<int> order;
    for (int type = 0; type <= 16; ++type)
        if (!(oracleToPostgres && type == VQDB_DBO_PACKAGE))
            order.push_back(type);
    if (oracleToPostgres)
        order.insert(order.begin() + 6, VQDB_DBO_PACKAGE);  // in front of the procedures

    const Vqe::U8CString autoUpdate = output::Text(m_spDatabaseSession, "AUTOUPDATE_TIMESTAMP_COLUMN");
    const bool defaultsHandledElsewhere =
        (aseSource && target.dbmsType == VQDB_DB_MSSQL) || (source.dbmsType == VQDB_DB_MSSQL && aseTarget);
    // User accounts get a section only from InterBase to Oracle: the general
    // script writes its own user-account section, and a Firebird source's
    // accounts towards Oracle would have no section of their own here.
    const bool accountSection = source.dbmsType == VQDB_DB_INTERBASE && target.dbmsType == VQDB_DB_ORA;
    auto gathered = [&](int type) {
        switch (type) {
        case VQDB_DBO_USERDEFINEDTYPE: return false;
        case VQDB_DBO_USERACCOUNT: return accountSection;
        case VQDB_DBO_RULE: return target.dbmsType != VQDB_DB_SYBASE && target.dbmsType != VQDB_DB_MSSQL;
        case VQDB_DBO_DEFAULT: return !defaultsHandledElsewhere;
        case VQDB_DBO_SEQUENCE: return !output::SequencesBeforeTables(target.dbmsType, target.dbmsSubType);
        default: return true;
        }
    };
    auto sectioned = [&](int type) {
        switch (type) {
        case VQDB_DBO_USERDEFINEDTYPE: return false;
        case VQDB_DBO_USERACCOUNT: return accountSection;
        case VQDB_DBO_DEFAULT: return !defaultsHandledElsewhere;
        case VQDB_DBO_SEQUENCE: return !output::SequencesBeforeTables(target.dbmsType, target.dbmsSubType);
        default: return true;
        }
    };
    const bool javaTarget = target.dbmsType == VQDB_DB_HPNonStop || target.dbmsType == VQDB_DB_VERTICA_ANALYTIC_DATABASE;
    auto countToImport = [&](const VQDBObjectInfoList& objects) {
        long count = static_cast<long>(objects.size());
        if (javaTarget)
            for (const auto& object : objects) {
                Vqe::U8CString file;
                CVQDBOptionWrapper::GetParam(object, "DDLFile", file);
                CLogWrapper::WriteTraceF("\nINFO param %s (value: %s)", "DDLFile", file.c_str());
                if (output::EndsWithNoCase(file.str(), ".java"))
                    --count;
            }
        return count;
    };

    VQDBObjectInfoList all;
    long procedures = 0;
    long functions = 0;
    for (int type : order) {
        if (!gathered(type))
            continue;
        const bool initSwitch = aseSource && target.dbmsType == VQDB_DB_POSTGRESQL &&
                                (type == VQDB_DBO_FUNCTION || type == VQDB_DBO_TRIGGER) &&
                                output::EqualsNoCase(autoUpdate, "YES");
        VQDBObjectInfoList kept;
        for (const auto& object : GetOutObjects(type))
            if (output::YesText(object, "IsInitImportObject") == initSwitch &&
                !output::EqualsNoCase(output::Text(object, "ReplicationTabSkipped"), "Yes"))
                kept.push_back(object);
        if (type == VQDB_DBO_STOREDPROCEDURE)
            procedures = countToImport(kept);
        if (type == VQDB_DBO_FUNCTION)
            functions = countToImport(kept);
        all.splice(all.end(), kept);
    }

    VQDBObjectInfoList ordered = SortByDepend(all);
    const bool blockWanted = procedures != 0 || functions != 0;
    bool opened = false;
    bool closed = false;
    auto start = ordered.begin();
    for (int type : order) {
        if (!sectioned(type))
            continue;
        const Vqe::U8CString name = VQDBIdentifierTypeToString(type);
        // The slice of a type ends at its last object; whatever the order put
        // before it (objects it depends on) goes with it.
        auto end = start;
        for (auto it = ordered.end(); it != start;) {
            --it;
            const Vqe::U8CString kind = output::Text(*it, "XMLName");
            if ((type == VQDB_DBO_VIEW && oracleToPostgres && kind == "Synonym") || kind == name) {
                end = std::next(it);
                break;
            }
        }
        if (start != end && blockWanted && !opened &&
            (type == VQDB_DBO_STOREDPROCEDURE || type == VQDB_DBO_FUNCTION)) {
            bool tableReferenced = false;
            if (type == VQDB_DBO_FUNCTION)
                for (auto it = start; it != end; ++it)
                    tableReferenced = tableReferenced || output::Flag(*it, "TABLE_REF_FUNCTIONS");
            if (!tableReferenced) {
                WriteBLObjectsStartLabel(script, type);
                opened = true;
            }
        }
        WriteObjectsShellSection(type, start, end, script, extension, call, after, separator, comment);
        if (type == VQDB_DBO_STOREDPROCEDURE && opened && !closed && functions == 0) {
            WriteBLObjectsFinishLabel(script, type);
            closed = true;
        } else if (type == VQDB_DBO_FUNCTION && opened && !closed) {
            WriteBLObjectsFinishLabel(script, type);
            closed = true;
        }
        start = end;
    }
    return 0;
}
