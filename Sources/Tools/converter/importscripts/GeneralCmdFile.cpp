// morvane_all.bat: the Windows twin of morvane_all.sh, with goto labels in
// place of if blocks, and morvane_exp_imp.bat beside it, which reruns the
// converter with the run's own command line and then the import. That one
// holds the command line unmasked, passwords included, so it is readable by
// its owner alone.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/vqdbDbNames.h"
#include "ddl/files/ScriptText.h"
#include "driver/ITablesExporter.h"
#include "encoding/SystemEncoding.h"
#include "importscripts/GeneralScriptParts.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "names/converter/NormalizeName.h"
#include "output/OutputPaths.h"
#include "platform/Compat.h"
#include "runtime/logging/LogWrapper.h"
#include "xml/ObjectLists.h"
#include "files/Path.h"

#include <algorithm>
#include <set>
#include <strings.h>

using namespace ImportScripts;

namespace {

std::string ArgumentBlock()
{
    std::string text = "\n@echo off\n\nset table_import_arg=\nset import_table=false\n";
    for (const char* word : kObjectTypeWords)
        text += Printf("set import_%s=false\n", word);
    // Each one-line if sets in parentheses of its own: wine's cmd takes a
    // bare "if ... set" followed by an if block for the end of the loop's
    // block, and so loses the word all (cmd.exe reads both forms alike).
    text += "for %%x in (%*) do (\n  set is_table_arg=false\n";
    for (const char* word : kTableStepWords)
        text += Printf("  if \"%%%%~x\"==\"%s\" (set is_table_arg=true)\n", word);
    text += "  if \"!is_table_arg!\"==\"true\" (\n    set import_table=true\n"
            "    set table_import_arg=!table_import_arg! %%~x\n  )\n";
    for (const char* word : kObjectTypeWords)
        text += Printf("  if \"%%%%~x\"==\"%s\" (set import_%s=true)\n", word, word);
    text += "  if \"%%~x\"==\"all\" (\n    set table_import_arg=all\n    set import_table=true\n";
    for (const char* word : kObjectTypeWords)
        text += Printf("    set import_%s=true\n", word);
    text += "  )\n)\n@echo %MORVANE_CMD_ECHO%\n";
    return text;
}

} // namespace

void Morvane::AddGeneralCmdHeader(Vqe::U8CString& text)
{
    std::string out = "@echo off\nif \"%1\"==\"echo\" (\n  @echo on\n  set MORVANE_CMD_ECHO=on\n) else (\n"
                      "  @echo off\n  set MORVANE_CMD_ECHO=off\n)\necho.\n";
    const DDL::ScriptDialect& cmd = DDL::ScriptDialect::Cmd();
    out += "echo Importing database objects to " + cmd.EchoWord(GetOutTargetDBStr().c_str()) + "\n";
    out += "setlocal enabledelayedexpansion\n";
    if (GetGenerateVersionTimestamp())
        out += cmd.GeneratedBy(GetSignVerInfo().c_str(), GetEndTime()) + "\n";
    text += out.c_str();
}

Vqe::U8CString Morvane::GetRefTablesString(std::shared_ptr<IVQDBTableInfo> table)
{
    if (!table)
        return {};
    VQDBObjectInfoList members = CreateTableObjectList(table);
    std::set<std::string> names;
    CNormalizeName* converter = m_spDatabaseSession ? m_spDatabaseSession->GetIdentifierConverter() : nullptr;
    const std::shared_ptr<IVQDBDatabaseInfo2> database = m_spDatabaseSession;
    for (const auto& key : VQDBGetObjectList(members, Vqe::U8CString("ForeignKey"))) {
        if (!key)
            continue;
        std::string refSchema = ObjectAttribute(key, "ref_schema"), refTable = ObjectAttribute(key, "ref_table");
        if (refSchema == ObjectAttribute(key, "fk_schema") && refTable == ObjectAttribute(key, "fk_table"))
            continue;
        if (converter) {
            if (!refSchema.empty())
                refSchema = converter->PrepareSingleObjectName(refSchema.c_str(), 36, database, 1).c_str();
            refTable = converter->PrepareSingleObjectName(refTable.c_str(), 0, database, 1).c_str();
        }
        const std::string full = refSchema.empty() ? refTable : refSchema + "." + refTable;
        const Vqe::U8CString translated = TranslateScript(GetTranslatedObjectName(full.c_str(), 0));
        names.insert(DDL::CommentText(translated.c_str()));
    }
    if (names.empty())
        return {};
    std::string line = "rem\tReferences:";
    bool first = true;
    for (const std::string& name : names) {
        line += first ? " " : ", ";
        first = false;
        // cmd expands % on a rem line too, and a name holding %~ stops the
        // whole file there ("invalid use of the path operator").
        for (char c : name)
            line += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return (line + "\n").c_str();
}

void Morvane::CreateGeneralCmd()
{
    const DB_VERSION_INFO target = GetOutTargetDB();
    const char* datasource = GetSwitchValue("/D");
    if (VQDB::NamesHelper::getInstance().isApp(target.dbmsType) ||
        (datasource && strcasecmp(datasource, "FIXED") == 0))
        return;
    const std::string name = GetGeneralCmdFile();
    const std::string path = Vqe::CreatePath(GetDirExportFiles(), name.c_str()).str();
    CLogWrapper::WriteLog(("\nCreating general import script (" + name + ")...").c_str());

    std::shared_ptr<IVQDBDatabaseSession> session = GetDatabaseSession();
    std::string prefix = "call ";
    if (target.dbmsType == VQDB_DB_DB2) {
        if (SessionText(session, "DB2CMD_FULL_PATH") == "1") {
            Vqe::U8CString tool;
            GetBinDirectory("db2", tool, "db2cmd.exe", nullptr);
            prefix = Printf("%s /w /c /i ", tool.c_str());
        } else {
            prefix = "db2cmd.exe /w /c /i ";
        }
    }
    const std::string after = GetIniValueString("windows", "gcmd_after_imp_cmd").str();
    const DDL::ScriptDialect& cmd = DDL::ScriptDialect::Cmd();
    const char* sep = kCmdSeparator;
    const std::string sepLine = cmd.Rule() + "\n";

    Vqe::U8CString text;
    AddGeneralCmdHeader(text);
    std::string out = GeneralScriptUsage(cmd, DDL::CommentText(name), GetNoDDL(), m_totalTabCount, GetImportOrder());
    out += sepLine;
    const unsigned codePage = Vqe::Compat::GetACP();
    if (codePage != 0 && (target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_POSTGRESQL))
        out += Printf("\nchcp %u>NUL\n", codePage);

    // Target steps; the password file comes before anything connects. The
    // words are read before the target steps, as the shell script reads
    // them: the functions that domains call are made before the types step
    // for a run whose words make functions.
    const PasswordTarget password = FindPasswordTarget(target);
    if (PasswordStepWanted(*this, password, target.dbmsType != VQDB_DB_REDSHIFT))
        out += "echo Specifies Password\n\ncall  \"password_info.bat\"\n\n" + sepLine;
    out += ArgumentBlock() + sepLine;
    text += out.c_str();
    out.clear();

    // PostgreSQL into PostgreSQL, the functions a domain's CHECK or DEFAULT
    // calls (read with the structure), after the language step and before
    // the types step that makes the domains; the functions' section leaves
    // them out then.
    VQDBObjectInfoList calledByTypes;
    for (const auto& function : GetOutObjects(VQDB_DBO_FUNCTION))
        if (ObjectText(function, "CalledBeforeTypes") == "1")
            calledByTypes.push_back(function);
    const auto writeCalledByTypes = [&]() {
        if (calledByTypes.empty())
            return;
        WriteCalledFunctionsSection(calledByTypes, "domains", text, ".bat", prefix.c_str(), after.c_str(), sep,
                                    "rem ");
        text += "\n";
        calledByTypes.clear();
    };
    for (const TargetStep& step : PsqlFamilyTargetSteps(*this, cmd)) {
        if (step.script == "create_types")
            writeCalledByTypes();
        text += Printf("%scall \"%s.bat\"\n\n", step.echo, step.script.c_str()).c_str();
    }
    writeCalledByTypes();
    text += sepLine.c_str();

    const DB_VERSION_INFO source = GetInSourceDB();
    std::shared_ptr<ITablesExporter> tables = GetTablesExporter();
    auto tablesSection = [&](bool early) {
        if (m_totalTabCount == 0)
            return;
        if (early)
            text += ("\n" + sepLine).c_str();
        const ITablesExporter::TableList list = tables ? tables->GetTableLists() : ITablesExporter::TableList();
        ExecutionList execution;
        PrepareExecuteObjects(m_objectLists, execution);
        VQDBObjectInfoList functions;
        for (const auto& table : list) {
            if (!table || !table->get_RefObjects())
                continue;
            for (const auto& referred : *table->get_RefObjects()) {
                if (!std::dynamic_pointer_cast<IVQDBFunctionInfo>(referred))
                    continue;
                const bool executed = std::any_of(execution.begin(), execution.end(),
                                                  [&](const auto& entry) { return entry.second == referred; });
                if (executed)
                    functions.push_back(referred);
            }
        }
        // PostgreSQL into PostgreSQL, the functions a table's DEFAULT or
        // CHECK or a view's text calls (read with the structure).
        // Those the types step's functions made already stay out.
        for (const auto& function : GetOutObjects(VQDB_DBO_FUNCTION))
            if (ObjectText(function, "CalledBeforeTables") == "1" &&
                std::find(functions.begin(), functions.end(), function) == functions.end())
                functions.push_back(function);
        functions.erase(std::remove_if(functions.begin(), functions.end(),
                                       [](const auto& function) {
                                           return ObjectText(function, "CalledBeforeTypes") == "1";
                                       }),
                        functions.end());
        if (!functions.empty()) {
            WriteBLObjectsStartLabel(text, 7);
            WriteObjectsShellSection(7, functions.begin(), functions.end(), text, ".bat", prefix.c_str(),
                                     after.c_str(), "", "");
            // The label the words without business_logic_object go to:
            // without it cmd ends the file there ("cannot find the batch
            // label"), before the tables.
            WriteBLObjectsFinishLabel(text, 7);
            for (const auto& function : functions)
                CVQDBOptionWrapper::SetParam<bool>(function, "TABLE_REF_FUNCTIONS", true);
        }
        std::string block = "\nif \"%import_table%\"==\"true\" goto import_tables\ngoto endif_import_tables\n\n"
                            ":import_tables\n";
        const std::uint64_t exported = tables ? tables->GetTotalTabExported() : 0;
        const long ok = std::count_if(list.begin(), list.end(), [](const auto& t) { return ConvertStatusOkP(t); });
        block += Printf("echo Importing tables%s, %ld table%s\n\n",
                        GetNoDDL() || exported == 1 ? "" : " ordered by referential constraints", ok,
                        exported == 1 ? "" : "s");
        for (const auto& table : list) {
            if (IsYes(ObjectText(table, "ReplicationTabSkipped")))
                continue;
            if (!ConvertStatusOkP(table)) {
                const auto found = GetFileNames().find(table);
                CLogWrapper::WriteTraceF("\n%s conversion failed\n",
                                         found != GetFileNames().end() ? found->second.c_str() : "Table");
                continue;
            }
            const std::string script = TableScriptName(*this, table);
            // The prefix ends with a blank: "call  \"t.bat\"" has two.
            block += Printf("%s %s %%table_import_arg%%\n", prefix.c_str(), cmd.CallWord(script + ".bat").c_str());
            if (!after.empty())
                block += after + "\n";
            block += GetRefTablesString(table).c_str();
        }
        // Every foreign key of the run after every table with its keys, as
        // the shell script does: a key that refers to its own table or
        // closes a cycle of tables needs no order of the tables then.
        std::string keys;
        for (const std::string& script : ForeignKeyTableScripts(*this, list, true))
            keys += Printf("%s %s fk\n", prefix.c_str(), cmd.CallWord(script + ".bat").c_str());
        if (!keys.empty()) {
            block += "\nset import_fk=false\nfor %%x in (%table_import_arg%) do (\n";
            for (const char* word : ForeignKeyWords(GetImportOrder()))
                block += Printf("  if \"%%%%~x\"==\"%s\" set import_fk=true\n", word);
            block += ")\nif \"%import_fk%\"==\"true\" goto import_foreign_keys\ngoto endif_import_foreign_keys\n\n"
                     ":import_foreign_keys\necho Creating the foreign keys of the tables\n\n" +
                     keys + "\n:endif_import_foreign_keys\n";
        }
        block += "\n:endif_import_tables\n\n";
        text += block.c_str();
    };

    const bool early = strcasecmp(SessionText(session, "CONVERT_SYSTEM_VERSIONED_TABS").c_str(), "YES") == 0 &&
                       source.dbmsType == VQDB_DB_MSSQL && target.dbmsType == VQDB_DB_POSTGRESQL;
    if (early)
        tablesSection(true);

    const bool aseTimestamps = source.dbmsType == VQDB_DB_SYBASE &&
                               source.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE &&
                               target.dbmsType == VQDB_DB_POSTGRESQL &&
                               strcasecmp(SessionText(session, "AUTOUPDATE_TIMESTAMP_COLUMN").c_str(), "YES") == 0;
    const VQDBObjectInfoList initial = InitializationObjects(*this, aseTimestamps);
    if (!initial.empty()) {
        text += "echo Import initialization\n";
        WriteObjectsImportInitializationShellSection(initial, text, ".bat", prefix.c_str(), after.c_str(), sep,
                                                     "rem ");
    }

    auto section = [&](int type) {
        WriteTypeSection(*this, type, text, ".bat", prefix.c_str(), after.c_str(), sep, "rem ");
    };
    const bool firebirdToOracle =
        (source.dbmsType == VQDB_DB_INTERBASE || source.dbmsType == VQDB_DB_FIREBIRD) && target.dbmsType == VQDB_DB_ORA;
    if (GetOutObjectCount(4) != 0 && !firebirdToOracle)
        section(4);
    WriteObjectTypeSections(*this, section);
    if (!early)
        tablesSection(false);

    WriteObjectsShellSectionAll(text, ".bat", prefix.c_str(), after.c_str(), sep, "rem ");
    for (const TargetStep& step : PsqlFamilyClosingSteps(*this, cmd)) {
        const std::string call = Printf("%scall \"%s.bat\"\n", step.echo, step.script.c_str());
        text += (step.kind.empty() ? call + "\n"
                                   : "if \"%import_" + step.kind + "%\"==\"true\" (\n" + call + ")\n\n")
                    .c_str();
    }
    if (SessionText(session, "GENERATE_timezone_posix") == "1")
        text += ("echo Importing time zone package\n\ncall timezone_posix.bat\n\n" + sepLine).c_str();
    text += "\nrem End script\n";

    if (!WriteGeneralScript(*this, path, Vqe::UTF8ToSystem(text).str(), false, "Creating general import script")) {
        m_importScriptFailed = true;
        return;
    }
    CLogWrapper::WriteLog("Ok");

    const std::string both = Vqe::CreatePath(GetDirExportFiles(), "morvane_exp_imp.bat").str();
    const std::string command = Printf("cd \"%s\"\nMorvane.exe %s\n\"%s\"", Vqe::Path::GetDirectory(Vqe::Path::GetExePath()).c_str(),
                                       GetCmdLineString(false).c_str(), path.c_str());
    if (!DDL::WriteWholeFile(both, command, 0600)) {
        CSystemError error = GetSysError();
        CLogWrapper::WriteLog(error.GetErrorMessage("Creating command file"));
    }
}
