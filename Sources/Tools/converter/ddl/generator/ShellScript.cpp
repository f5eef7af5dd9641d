// The table's Unix shell script: run with the words table, import, ddl, idx,
// cns or all, it creates the table, loads its data and creates its
// constraints and indexes in the run's import order.
#include "ddl/generator/CTableDDLGenerator.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/postgresql/KeyIndexes.h"
#include "ddl/writers/mysql/CheckedForeignKeys.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "dbms/vqdbDbNames.h"
#include "ddl/files/ScriptDialect.h"
#include "ddl/files/ScriptText.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/generator/TableScriptSteps.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/KrvOut.h"
#include "output/OutputPaths.h"
#include "encoding/SystemEncoding.h"
#include "runtime/logging/LogWrapper.h"
#include "text/SystemError.h"

#include <functional>
#include <string>

using namespace DDL;

namespace {

const char* kTableBlock = "\nif test $import_all -eq 1 -o $import_table -eq 1 -o $import_ddl -eq 1;\nthen\n";
const char* kDataBlock = "\nif test $import_all -eq 1 -o $import_data -eq 1;\nthen\n";
const char* kDdlBlock = "\nif test $import_all -eq 1 -o $import_ddl -eq 1;\nthen\n";
const char* kIdxBlock = "\nif test $import_all -eq 1 -o $import_idx -eq 1 -o $import_ddl -eq 1;\nthen\n";
const char* kCnsBlock = "\nif test $import_all -eq 1 -o $import_cns -eq 1 -o $import_ddl -eq 1;\nthen\n";
// Clean order: the constraints come after the indexes, for the words that
// create the table's constraints.
const char* kCleanCnsBlock =
    "\nif test $import_all -eq 1 -o $import_table -eq 1 -o $import_ddl -eq 1 -o $import_cns -eq 1;\nthen\n";
const char* kFi = "\nfi\n";

const char* kArguments =
    "import_table=0\nimport_data=0\nimport_ddl=0\nimport_idx=0\nimport_cns=0\nimport_all=0\n\nfor var in \"$@\"\ndo\n"
    "    if [ \"$var\" = \"table\" ]; then\n        import_table=1\n    fi\n"
    "    if [ \"$var\" = \"import\" ]; then\n        import_data=1\n    fi\n"
    "    if [ \"$var\" = \"ddl\" ]; then\n        import_ddl=1\n    fi\n"
    "    if [ \"$var\" = \"idx\" ]; then\n        import_idx=1\n    fi\n"
    "    if [ \"$var\" = \"cns\" ]; then\n        import_cns=1\n    fi\n"
    "    if [ \"$var\" = \"all\" ]; then\n        import_all=1\n    fi\ndone\n";

// After a PostgreSQL table's data: the unique indexes of its keys and its
// other indexes are built side by side (CREATE INDEX takes a lock that
// other CREATE INDEX statements of the table share), then the constraint
// script attaches the keys to their indexes. With only one of the words
// cns and idx the steps it asks for run one after another.
void KeysBesideIndexes(Vqe::U8CString& script, const std::function<void(const char*)>& ddl,
                       const std::function<void()>& indexCommands, const std::string& keySuffix)
{
    // The text a step writes into the script, taken out of it.
    auto text = [&](const std::function<void()>& step) {
        Vqe::U8CString kept = script;
        script = Vqe::U8CString();
        step();
        const std::string out = script.c_str();
        script = kept;
        return out;
    };
    const std::string keys = text([&] {
        script += "echo Creating the unique indexes of the table keys using ";
        ddl(keySuffix.c_str());
    });
    const std::string indexes = text(indexCommands);
    const std::string attach = text([&] {
        script += "echo Creating table constraints using ";
        ddl("_cns");
    });
    const std::string body =
        "\nmorvane_cns=0\nmorvane_idx=0\n"
        "if test $import_all -eq 1 -o $import_cns -eq 1 -o $import_ddl -eq 1; then morvane_cns=1; fi\n"
        "if test $import_all -eq 1 -o $import_idx -eq 1 -o $import_ddl -eq 1; then morvane_idx=1; fi\n"
        "if test $morvane_cns -eq 1 -a $morvane_idx -eq 1;\nthen\n" +
        DDL::SideBySideSteps(keys, indexes) + attach +
        "\nelse\nif test $morvane_cns -eq 1;\nthen\n" + keys + "\n" + attach +
        "\nfi\nif test $morvane_idx -eq 1;\nthen\n" + indexes + "\nfi\nfi\n";
    script += body.c_str();
}

} // namespace


void CTableDDLGenerator::CreateBourneShellScript()
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    if (VQDB::NamesHelper::getInstance().isApp(target.dbmsType))
        return;
    const std::string name = m_Morvane->GetOutFilesName();
    const std::string path = Printf("%s.sh", Vqe::CreatePath(m_Morvane->GetDirExportFiles(), name.c_str(), false).c_str());
    const std::string shown = CommentText(name);

    const ScriptDialect& sh = ScriptDialect::Shell();
    Vqe::U8CString script;
    std::string head = Printf("#!%s\n%s", m_Morvane->GetUnixShellLocation(), kOwnersAloneUmask);
    if (m_Morvane->GetGenerateVersionTimestamp())
        head += sh.GeneratedBy(m_Morvane->GetSignVerInfo().c_str(), m_Morvane->GetEndTime());
    head += "\necho Starting import script " + sh.Literal(name + ".sh") + "\n";
    head += "echo " +
            sh.Literal(std::string("Importing Table ") +
                       ShownName(ImportedName(m_Morvane, m_Morvane->GetCurrentObject())) + " to " +
                       m_Morvane->GetOutTargetDBStr().c_str()) +
            "\n\n";
    const short order = m_Morvane->GetImportOrder();
    const bool noDDL = m_Morvane->GetNoDDL();
    const bool ddlOnly = m_Morvane->GetDDLOnly();
    int foreignKeys = 0;
    CVQDBOptionWrapper::GetParam<int>(m_spTable, "ForeignKeyScript", foreignKeys);
    head += TableScriptUsage(sh, shown, order, noDDL, ddlOnly, foreignKeys == 1 && !noDDL);
    head += sh.Rule() + "\n\n";
    // Keys added unchecked have a check step of their own: the word fk runs
    // both steps, fk_add and fk_check one each (the general script runs the
    // checks beside other tables' index builds).
    int foreignKeyChecks = 0;
    CVQDBOptionWrapper::GetParam<int>(m_spTable, "ForeignKeyCheckScript", foreignKeyChecks);
    const bool checksApart = foreignKeys == 1 && foreignKeyChecks == 1 && !noDDL;
    if (checksApart)
        head += "import_fk=0\nimport_fk_check=0\nfor var in \"$@\"\ndo\n    if [ \"$var\" = \"fk\" ]; then\n"
                "        import_fk=1\n        import_fk_check=1\n    fi\n"
                "    if [ \"$var\" = \"fk_add\" ]; then\n        import_fk=1\n    fi\n"
                "    if [ \"$var\" = \"fk_check\" ]; then\n        import_fk_check=1\n    fi\ndone\n";
    else if (foreignKeys == 1 && !noDDL)
        head += "import_fk=0\nfor var in \"$@\"\ndo\n    if [ \"$var\" = \"fk\" ]; then\n        import_fk=1\n"
                "    fi\ndone\n";
    head += kArguments;
    script += head.c_str();

    const bool withConstraints = m_Morvane->GetTableWithConstraints();
    const TableScriptSteps steps(script, *m_spDDLWriters, name, m_Morvane->GetOutFormat() == INS,
                                 m_Morvane->GetTableWithIndexes(), withConstraints);
    const bool db2Connected = steps.ConnectDb2(target);

    auto D = [&](const char* suffix) { steps.Ddl(suffix); };
    auto dataA = [&] { steps.LoadOrInserts(); };
    auto dataB = [&] { steps.InsertsOrLoad(); };
    auto indexCommands = [&] { steps.Indexes(); };
    const std::string sep = "\n" + sh.Rule() + "\n";
    int keyIndexScript = 0;
    CVQDBOptionWrapper::GetParam<int>(m_spTable, "KeyIndexScript", keyIndexScript);
    const bool keyIndexes = keyIndexScript == 1 && !noDDL;
    // The words cns and idx run its keys and its other indexes apart: the
    // general script can build the indexes after the foreign keys that
    // refer to the table are added, beside their checks. A MariaDB table's
    // script always runs them apart (its primary key comes with the table),
    // and there the indexes are built beside the checks of the keys that
    // refer to the table.
    const bool mariaDb = target.dbmsType == VQDB_DB_MySQL && target.dbmsSubType == VQDB_MySQL_FOR_MariaDB;
    CVQDBOptionWrapper::SetParam<int>(m_spTable, "IndexesApartFromKeys",
                                      (keyIndexes || (mariaDb && !noDDL)) && order == IMPORT_ORDER_FAST &&
                                              m_Morvane->GetTableWithIndexes()
                                          ? 1
                                          : 0);
    const bool oracle = target.dbmsType == VQDB_DB_ORA;
    const bool netezza = target.dbmsType == VQDB_DB_NETEZZA;
    // One if block of the script's words that runs one DDL file.
    auto ddlBlock = [&](const char* block, const char* echo, const char* suffix) {
        script += block;
        script += echo;
        D(suffix);
        script += kFi;
    };
    // The data block; `identity`: the identity emulation belongs with the
    // load it follows.
    auto dataBlock = [&](const std::function<void()>& loadData, bool identity) {
        script += kDataBlock;
        script += "echo Importing data using ";
        loadData();
        if (identity)
            CreateORASequenceAndTriggerToImplementIdentityColumn(script);
        script += kFi;
    };

    if (noDDL) {
        if (!ddlOnly)
            dataBlock(dataA, false);
    } else if (order == IMPORT_ORDER_READY) {
        ddlBlock(kDdlBlock, "echo Executing DDL statements using ", "_ddl");
        script += sep.c_str();
        script += kIdxBlock;
        indexCommands();
        // The constraint file is the table's too: without this nothing would
        // ever create the constraints of a Ready run.
        if (withConstraints) {
            script += "\necho Creating table constraints using ";
            D("_cns");
        }
        script += kFi;
        if (!ddlOnly) {
            script += sep.c_str();
            dataBlock(dataA, false);
        }
        if (oracle)
            CreateORASequenceAndTriggerToImplementIdentityColumn(script);
    } else if (order == IMPORT_ORDER_CLEAN) {
        ddlBlock(kTableBlock, "echo Creating table and its constraints using ", "_ddl");
        if (!ddlOnly) {
            script += sep.c_str();
            dataBlock(dataB, oracle);
        } else if (oracle) {
            script += kDataBlock;
            CreateORASequenceAndTriggerToImplementIdentityColumn(script);
            script += kFi;
        }
        if (!netezza) {
            script += sep.c_str();
            script += kIdxBlock;
            indexCommands();
            script += kFi;
        }
        if (withConstraints)
            ddlBlock(kCleanCnsBlock, "echo Creating table constraints using ", "_cns");
    } else if (order == IMPORT_ORDER_FAST && keyIndexes) {
        ddlBlock(kTableBlock, "echo Creating table using ", "_tab");
        if (!ddlOnly) {
            script += sep.c_str();
            dataBlock(dataB, false);
        }
        script += sep.c_str();
        Vqe::U8CString keySuffix("_keyidx");
        CVQDBOptionWrapper::GetParam(m_spTable, "KeyIndexSuffix", keySuffix);
        KeysBesideIndexes(script, D, indexCommands, keySuffix.str());
        script += sep.c_str();
    } else if (order == IMPORT_ORDER_FAST) {
        ddlBlock(kTableBlock, "echo Creating table using ", "_tab");
        if (!ddlOnly) {
            script += sep.c_str();
            dataBlock(dataB, false);
        }
        if (oracle)
            CreateORASequenceAndTriggerToImplementIdentityColumn(script);
        script += sep.c_str();
        script += kCnsBlock;
        steps.Constraints();
        script += kFi;
        script += kIdxBlock;
        indexCommands();
        script += kFi;
        script += sep.c_str();
    }

    int keyParts = 0;
    CVQDBOptionWrapper::GetParam<int>(m_spTable, "ForeignKeyPartsScript", keyParts);
    if (foreignKeys == 1 && !noDDL && keyParts == 1) {
        Vqe::U8CString partSuffix("_fkpart");
        Vqe::U8CString addSuffix("_fkadd");
        CVQDBOptionWrapper::GetParam(m_spTable, "ForeignKeyPartSuffix", partSuffix);
        CVQDBOptionWrapper::GetParam(m_spTable, "ForeignKeyAddSuffix", addSuffix);
        // Under the general script's parallel loads, the checks run in as
        // many parts as the client slots it hands the step and the step
        // finds free, up to four; alone, or with every other slot taken,
        // the whole check runs as before.
        script += Printf("\nif test $import_fk -eq 1;\nthen\nmorvane_fk_passed=0\nmorvane_fk_lanes=()\n"
                         "if test -n \"${MORVANE_SLOTS:-}\"; then\n"
                         "    for morvane_fk_n in ${MORVANE_PART_SLOTS:-}; do\n"
                         "        morvane_fk_lanes+=(\"$MORVANE_SLOTS/$morvane_fk_n\")\n"
                         "    done\n"
                         "    for ((morvane_fk_n = 1; morvane_fk_n <= ${MORVANE_SLOT_COUNT:-0} && "
                         "${#morvane_fk_lanes[@]} < %d; morvane_fk_n++)); do\n",
                         DDL::kForeignKeyCheckExtraClients)
                      .c_str();
        script += "        if mkdir -- \"$MORVANE_SLOTS/$morvane_fk_n\" 2>/dev/null; then\n"
                  "            morvane_fk_lanes+=(\"$MORVANE_SLOTS/$morvane_fk_n\")\n"
                  "        fi\n"
                  "    done\n"
                  "fi\n"
                  "if test ${#morvane_fk_lanes[@]} -gt 0;\nthen\n"
                  "morvane_fk_parts=$((${#morvane_fk_lanes[@]} + 1))\n"
                  "echo Checking the rows of the foreign keys in $morvane_fk_parts parts at once\n"
                  "morvane_fk_pids=()\n"
                  "for ((morvane_fk_part = 0; morvane_fk_part < morvane_fk_parts; morvane_fk_part++)); do\n";
        steps.Ddl(partSuffix.c_str(), false, DDL::kForeignKeyCheckPartLine);
        script += " &\nmorvane_fk_pids+=($!)\ndone\nmorvane_fk_passed=1\n";
        // A part still running is neither passed nor failed, and its
        // client slot is not free yet.
        script += DDL::WaitForSteps("\"${morvane_fk_pids[@]}\"",
                                    "test \"$morvane_waited\" -eq 0 || morvane_fk_passed=0\n")
                      .c_str();
        script += "rmdir -- \"${morvane_fk_lanes[@]}\"\n";
        script += DDL::kSlotGivenBackWake;
        script += "fi\n"
                  "if test $morvane_fk_passed -eq 1;\nthen\n"
                  "echo Every part passed: adding the foreign keys using ";
        D(addSuffix.c_str());
        script += "\nelse\necho Creating foreign keys using ";
        D("_fk");
        script += "\nfi";
        script += kFi;
    } else if (foreignKeys == 1 && !noDDL) {
        script += "\nif test $import_fk -eq 1;\nthen\necho Creating foreign keys using ";
        D("_fk");
        script += kFi;
    }
    if (checksApart) {
        Vqe::U8CString checkSuffix("_fkcheck");
        CVQDBOptionWrapper::GetParam(m_spTable, "ForeignKeyCheckSuffix", checkSuffix);
        script += "\nif test $import_fk_check -eq 1;\nthen\necho Checking the rows of the foreign keys using ";
        D(checkSuffix.c_str());
        script += kFi;
    }

    if (db2Connected)
        m_Morvane->WriteDB2DisconnectScript(script);
    script += "\n";
    script += ("\necho Import script " + sh.Literal(name + ".sh") + " finished\n").c_str();

    const Vqe::U8CString bytes = Vqe::UTF8ToSystem(script);
    if (!WriteWholeFile(path, std::string(bytes.c_str(), bytes.GetLengthBytes()), 0700))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s",
                               m_Morvane->GetSysError().GetErrorMessage("Creating shell script"));
}
