// The table's Windows command file: called with the words all, table,
// import, cns, idx, ddl or alter_tmp, it calls the labelled sections that
// run the target's client-tool commands.
#include "ddl/generator/CTableDDLGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "dbms/vqdbDbNames.h"
#include "driver/PathManager.h"
#include "encoding/SystemEncoding.h"
#include "ddl/files/ScriptDialect.h"
#include "ddl/files/ScriptText.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/generator/TableScriptSteps.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/KrvOut.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "text/SystemError.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace DDL;

namespace {

const char* kEof = "\ngoto:eof\n\n";

// The run-wide command file of a one-file run: every table adds its
// sections, and the file is written again whole with one header and one
// dispatcher over all of them.
struct UnionCommandFile {
    std::string header;
    std::vector<std::string> sections;
    std::string dispatcherBody;
};
std::mutex gUnionMutex;
std::map<std::string, UnionCommandFile> gUnionFiles;

std::string Dispatcher(const std::string& body)
{
    return "\n@echo off\n\nfor %%x in (%*) do (\n" + body + ")\n@echo %MORVANE_CMD_ECHO%\ngoto end\n\n";
}

std::string Call(const std::string& word, const std::string& label)
{
    return "  if \"%%~x\"==\"" + word + "\" call:" + label + "\n";
}

std::string CallGroup(const std::string& word, const std::vector<std::string>& labels)
{
    std::string out = "  if \"%%~x\"==\"" + word + "\" (\n";
    for (const std::string& label : labels)
        out += "    call:" + label + "\n";
    return out + "  )\n";
}

} // namespace

void CTableDDLGenerator::CreateCmdFile()
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    if (VQDB::NamesHelper::getInstance().isApp(target.dbmsType))
        return;
    std::shared_ptr<IVQDBObjectInfo> current = m_Morvane->GetCurrentObject();
    if (OptionText(current, "InvalidTable") == "1" && m_spDataExporter->GetLastNotSkippedCol() == 0)
        return;
    const DB_VERSION_INFO source = m_Morvane->GetInSourceDB();
    if (Vqe::U8CString(SessionText(m_Morvane, "REPLICATION_CONVERT").c_str()).CollateNoCase("1") == 0 &&
        source.dbmsType == VQDB_DB_MSSQL && target.dbmsType == VQDB_DB_MSSQL) {
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(current, "ReplicationTabSkipped", Vqe::U8CString("Yes"));
        return;
    }
    const std::string name = m_Morvane->GetOutFilesName();
    PathManager* paths = m_Morvane->GetPathManager();
    const bool unionDDL = paths != nullptr && paths->IsUnionDDL();
    std::string unionTag;
    if (unionDDL) {
        // One command file for the run: its name, without a second ".bat".
        const char* general = m_Morvane->GetGeneralCmdFile();
        std::string runFile = general != nullptr ? general : "Morvane_All.bat";
        if (runFile.size() > 4 && runFile.compare(runFile.size() - 4, 4, ".bat") == 0)
            runFile.erase(runFile.size() - 4);
        m_Morvane->SetOutFilesName(runFile.c_str());
        m_Morvane->SetTableWithConstraints(false);
        m_Morvane->SetTableWithIndexes(false);
    }
    const std::string path =
        Printf("%s.bat", Vqe::CreatePath(m_Morvane->GetDirExportFiles(), m_Morvane->GetOutFilesName(), false).c_str());

    bool needCreateDDL = true;
    {
        Vqe::U8CString text;
        if (CVQDBOptionWrapper::GetParam(current, "NeedCreateDDL", text))
            needCreateDDL = IsTrueText(text.c_str());
    }
    bool needConvert = true;
    CVQDBOptionWrapper::GetParam<bool>(current, "NeedConvert", needConvert);
    const bool dataOnly = m_Morvane->GetNoDDL() || !needCreateDDL;
    const short order = m_Morvane->GetImportOrder();
    // A one-file run's usage names the run's command file.
    std::string runStem = m_Morvane->GetOutFilesName();
    const std::string shown = CommentText(unionDDL ? runStem : name);

    const ScriptDialect& cmd = ScriptDialect::Cmd();
    const std::string rule = cmd.Rule() + "\n";
    Vqe::U8CString text;
    std::string head = "@echo off\nif %MORVANE_CMD_ECHO%==on (@echo on)\n";
    head += "echo.\n" + BatchEchoLine("echo Importing Table " +
                                       cmd.Literal(ImportedName(m_Morvane, current)) + " to " +
                                       cmd.Literal(m_Morvane->GetOutTargetDBStr().c_str()));
    head += "setlocal enabledelayedexpansion\n";
    if (m_Morvane->GetGenerateVersionTimestamp())
        head += cmd.GeneratedBy(m_Morvane->GetSignVerInfo().c_str(), m_Morvane->GetEndTime());
    // The foreign keys run on their own word, after every table of the run,
    // as in the shell scripts.
    int foreignKeyScript = 0;
    CVQDBOptionWrapper::GetParam<int>(m_spTable, "ForeignKeyScript", foreignKeyScript);
    const bool foreignKeys = foreignKeyScript == 1 && !dataOnly && !unionDDL;
    // A DDL-only Ready run keeps every section here: the usage says so.
    head += TableScriptUsage(cmd, shown, order, dataOnly, false, foreignKeys);
    const bool postgres = target.dbmsType == VQDB_DB_POSTGRESQL;
    if (postgres)
        head += rule + cmd.Comment("Import status exit code:") + "\nSETLOCAL\nset /A exit_code=0\n\n";
    head += rule + cmd.Comment("Define a task to perform") + "\n";
    text += head.c_str();

    const bool withIndexes = m_Morvane->GetTableWithIndexes();
    const bool withConstraints = m_Morvane->GetTableWithConstraints();
    const TableScriptSteps steps(text, *m_spDDLWriters, name, m_Morvane->GetOutFormat() == INS, withIndexes,
                                 withConstraints);
    const bool db2Connected = steps.ConnectDb2(target);
    // Everything after the header and the connect line; in a one-file run
    // the sections are kept per table and the dispatcher names them all.
    const std::size_t sectionsStart = text.GetLengthBytes();

    // Labels get the table's number in a one-file run so that the run's
    // tables do not share them.
    std::size_t tableNumber = 0;
    if (unionDDL) {
        std::lock_guard<std::mutex> lock(gUnionMutex);
        tableNumber = gUnionFiles[path].sections.size() + 1;
    }
    auto label = [&](const char* base) {
        return unionDDL ? std::string(base) + "_" + std::to_string(tableNumber) : std::string(base);
    };

    auto D = [&](const char* suffix) { steps.Ddl(suffix); };
    const bool dataDue = !m_Morvane->GetDDLOnly() && needConvert;
    auto loadA = [&] { steps.LoadOrInserts(); };
    auto loadB = [&] { steps.InsertsOrLoad(); };
    auto section = [&](const char* base) {
        text += rule.c_str();
        text += (":" + label(base) + "\n").c_str();
    };
    // The DDL of a one-file run is in the run's one DDL file, which the
    // first table's section runs, once; no table has a DDL file of its own.
    auto unionDDLCall = [&]() {
        if (tableNumber == 1) {
            std::string sqlFile;
            paths->GetSqlFileNameEx(sqlFile);
            text += Printf("\ncall  \"%s\" %s", (sqlFile + ".bat").c_str(), "%1 %2").c_str();
        } else {
            text += "\necho The DDL of every table runs with the first table";
        }
    };
    // A section that runs one of the table's DDL files, or in a one-file
    // run the run's DDL file.
    auto ddlSection = [&](const char* base, const char* echo, const char* suffix) {
        section(base);
        text += echo;
        if (unionDDL)
            unionDDLCall();
        else
            D(suffix);
        text += kEof;
    };
    const bool oracle = target.dbmsType == VQDB_DB_ORA;
    // The data, then the identity emulation that belongs with its load.
    auto importSection = [&](const std::function<void()>& loadData) {
        section("import_data");
        if (dataDue) {
            text += "echo Importing data using ";
            loadData();
        }
        if (oracle)
            CreateORASequenceAndTriggerToImplementIdentityColumn(text);
        text += kEof;
    };
    // The indexes and, in the Ready order, the constraint file: nothing
    // else runs it there.
    auto indexSection = [&](bool constraints) {
        section("create_idx");
        if (withIndexes) {
            text += "echo Creating indexes using ";
            D("_idx");
        }
        if (constraints && withConstraints) {
            text += "\necho Creating table constraints using ";
            D("_cns");
        }
        text += kEof;
    };
    std::string dispatcherBody;

    if (dataOnly) {
        dispatcherBody = Call("all", label("import_data")) + Call("import", label("import_data"));
        section("import_data");
        if (dataDue) {
            SpecialFunction fastLoad;
            if (m_spDDLWriters->GetSpecialFunctions(fastLoad)) {
                fastLoad(text, name.c_str());
            } else {
                text += "echo Importing data using ";
                loadA();
            }
        }
        text += kEof;
    } else if (order == IMPORT_ORDER_READY) {
        // The word ddl makes what the shell script makes for it: the DDL, the
        // indexes and the constraints (without them the foreign keys that
        // the general script adds for that word find no key to refer to).
        dispatcherBody = CallGroup("ddl", {label("execute_ddl"), label("create_idx")}) +
                         Call("idx", label("create_idx")) + Call("import", label("import_data")) +
                         CallGroup("all", {label("execute_ddl"), label("create_idx"), label("import_data")});
        ddlSection("execute_ddl", "echo Executing DDL statements using ", "_ddl");
        indexSection(true);
        importSection(loadA);
    } else if (order == IMPORT_ORDER_CLEAN) {
        DB_VERSION_INFO sessionVersion;
        if (auto session = m_Morvane->GetDatabaseSession())
            session->get_DbmsVersion(&sessionVersion);
        const bool temporal = target.dbmsType == VQDB_DB_MSSQL && sessionVersion.dbmsType == VQDB_DB_TERADATA &&
                              OptionText(current, "OPT_TRANSACTION_SCRIPT") == "1";
        const bool teradata = target.dbmsType == VQDB_DB_TERADATA;
        // The one DDL file of a one-file run holds every table: the first
        // table's section runs it, once.
        const bool runsDDL = !unionDDL || tableNumber == 1;
        // The constraints after the data and the indexes, on their own
        // label: as in the shell script, the word table creates them with
        // the table ("To create table and its constraints") and idx does
        // not.
        const bool constraints = !teradata && withConstraints;
        std::vector<std::string> tableLabels;
        if (runsDDL)
            tableLabels.push_back(label("create_table"));
        if (constraints)
            tableLabels.push_back(label("create_cns"));
        dispatcherBody = tableLabels.size() == 1 ? Call("table", tableLabels.front())
                         : tableLabels.empty()   ? std::string()
                                                 : CallGroup("table", tableLabels);
        std::vector<std::string> all;
        if (runsDDL)
            all.push_back(label("create_table"));
        if (!teradata) {
            dispatcherBody += Call("import", label("import_data"));
            if (temporal)
                dispatcherBody += Call("alter_tmp", label("alter_temporal_table"));
            dispatcherBody += Call("idx", label("create_idx"));
            // The shell script takes cns too, and the general script hands
            // it on.
            if (constraints)
                dispatcherBody += Call("cns", label("create_cns"));
            all.push_back(label("import_data"));
            if (temporal)
                all.push_back(label("alter_temporal_table"));
            all.push_back(label("create_idx"));
            if (constraints)
                all.push_back(label("create_cns"));
        }
        // The usage text offers ddl: it runs every DDL section.
        std::vector<std::string> ddlLabels;
        if (runsDDL)
            ddlLabels.push_back(label("create_table"));
        if (!teradata)
            ddlLabels.push_back(label("create_idx"));
        if (constraints)
            ddlLabels.push_back(label("create_cns"));
        dispatcherBody += CallGroup("ddl", ddlLabels) + CallGroup("all", all);
        if (runsDDL)
            ddlSection("create_table", "echo Creating table and its constraints using ", "_ddl");
        if (!teradata) {
            importSection(loadB);
            if (temporal) {
                section("alter_temporal_table");
                text += "echo Altering temporal table using ";
                D("_tmprl");
                text += kEof;
            }
            indexSection(false);
            if (constraints) {
                section("create_cns");
                text += "echo Creating table constraints using ";
                D("_cns");
                text += kEof;
            }
        }
    } else if (order == IMPORT_ORDER_FAST) {
        // The word ddl makes the table, its constraints and its indexes, as
        // in the shell script and as its usage line says.
        dispatcherBody = Call("table", label("create_table")) + Call("import", label("import_data")) +
                         Call("cns", label("create_cns")) + Call("idx", label("create_idx")) +
                         CallGroup("ddl", {label("create_table"), label("create_cns"), label("create_idx")}) +
                         CallGroup("all", {label("create_table"), label("import_data"), label("create_cns"),
                                           label("create_idx")});
        ddlSection("create_table", "echo Creating table using ", "_tab");
        importSection(loadB);
        section("create_cns");
        steps.Constraints();
        text += kEof;
        section("create_idx");
        steps.Indexes();
        text += kEof;
    }

    if (foreignKeys) {
        dispatcherBody += Call("fk", label("create_fk"));
        section("create_fk");
        text += "echo Creating foreign keys using ";
        D("_fk");
        text += kEof;
    }

    std::string whole = text.c_str();
    const std::string headPart = whole.substr(0, sectionsStart);
    const std::string sections = whole.substr(sectionsStart);
    std::string end = "\n\n" + cmd.Rule() + "\n:end\n";
    if (postgres) {
        const std::string translated =
            unionDDL ? runStem
                     : std::string(m_Morvane->TranslateScript(
                                      m_Morvane->GetTranslatedObjectName(OutTableName(m_Morvane, current).c_str(), 0))
                                      .c_str());
        end += BatchEchoLine("echo Finishing " + cmd.Literal(translated) + " table import with exit code %exit_code%");
    }
    if (db2Connected) {
        Vqe::U8CString disconnect;
        m_Morvane->WriteDB2DisconnectScript(disconnect);
        end += disconnect.c_str();
    }
    end += "\n\nrem End script\n";

    std::string fileText;
    if (unionDDL) {
        std::lock_guard<std::mutex> lock(gUnionMutex);
        UnionCommandFile& file = gUnionFiles[path];
        if (file.sections.empty())
            file.header = headPart;
        file.sections.push_back(sections);
        file.dispatcherBody += dispatcherBody;
        fileText = file.header + (order == IMPORT_ORDER_REPLICATION || order == 0 ? "" : Dispatcher(file.dispatcherBody));
        for (const std::string& part : file.sections)
            fileText += part;
        fileText += end;
    } else {
        fileText = headPart;
        if (!dispatcherBody.empty())
            fileText += Dispatcher(dispatcherBody);
        fileText += sections + end;
    }

    const Vqe::U8CString bytes = Vqe::UTF8ToSystem(fileText.c_str());
    // The SQL batch utility's command line carries the target password.
    const bool holdsPassword = target.dbmsType == VQDB_DB_ACCESS || target.dbmsType == VQDB_DB_ANSI ||
                               target.dbmsType == VQDB_DB_PERVASIVE;
    if (!WriteWholeFile(path, std::string(bytes.c_str(), bytes.GetLengthBytes()), holdsPassword ? 0600 : 0700))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s",
                               m_Morvane->GetSysError().GetErrorMessage("Creating command file"));
}
