#include "importscripts/DDLGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/vqdbDbNames.h"
#include "ddl/files/ScriptDialect.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "driver/Morvane.h"
#include "encoding/SystemEncoding.h"
#include "importscripts/GeneralScriptParts.h"
#include "importscripts/ImportScriptText.h"
#include "interfaces/IMorvaneInternal.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

#include <sstream>

using namespace ImportScripts;

namespace {

// With MORVANE_CMD_ECHO on, cmd.exe shows every line after expanding it: a
// line that reads the password variable starts with "@" so it is not
// shown.
std::string HidePasswordLines(const std::string& text)
{
    std::istringstream in(text);
    std::string line, out;
    bool first = true;
    while (std::getline(in, line)) {
        if (!first)
            out += "\n";
        first = false;
        if (line.find("%MORVANE_TARGET_PWD%") != std::string::npos && line.rfind("@", 0) != 0)
            line = "@" + line;
        out += line;
    }
    if (!text.empty() && text.back() == '\n')
        out += "\n";
    return out;
}

} // namespace

DDLGenerator::DDLGenerator(IMorvaneInternal* morvane)
    : m_Morvane(morvane),
      m_spPasswordManager(morvane ? morvane->GetPasswordManger() : nullptr),
      m_spDDLWriters(std::make_shared<DDL::CDDLWriters>(morvane, nullptr, nullptr))
{
}

std::string DDLGenerator::GetTableName(int objectType)
{
    const std::shared_ptr<IVQDBObjectInfo> object = m_Morvane->GetCurrentObject();
    std::string schema, name;
    // A script that is the source's own DDL names where the run placed it.
    Vqe::U8CString placed;
    if (object && CVQDBOptionWrapper::GetParam(object, "ImportedName", placed) && !placed.IsEmpty())
        return placed.str();
    TargetSchemaAndName(object, schema, name);
    if (name.empty() && (objectType == 10 || objectType == 11)) {
        schema = ObjectAttribute(object, "constraint_schema_name");
        name = ObjectAttribute(object, "constraint_table_name");
    }
    return schema.empty() ? name : schema + "." + name;
}

int DDLGenerator::Write(const std::string& path, const std::string& text, bool shell, const char* typeLabel)
{
    if (DDL::WriteWholeFile(path, Vqe::UTF8ToSystem(text.c_str()).str(), shell ? 0700 : 0600))
        return 0;
    m_Morvane->SetLogMes(Printf(shell ? "Creating shell script for %s object" : "Creating command file for %s object",
                                typeLabel ? typeLabel : "")
                             .c_str());
    CSystemError error = m_Morvane->GetSysError();
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", error.GetErrorMessage(m_Morvane->GetLogMes()));
    return -1;
}

int DDLGenerator::CreateCmdFileForDatabaseObject(const char* name, int objectType, const char* typeLabel,
                                                 const char* objectName, bool additional)
{
    return WriteObjectScript(DDL::ScriptDialect::Cmd(), name, objectType, typeLabel, objectName, additional);
}

int DDLGenerator::CreateBourneShellScriptForDatabaseObject(const char* name, int objectType, const char* typeLabel,
                                                           const char* objectName, bool additional)
{
    return WriteObjectScript(DDL::ScriptDialect::Shell(), name, objectType, typeLabel, objectName, additional);
}

int DDLGenerator::WriteObjectScript(const DDL::ScriptDialect& dialect, const char* name, int objectType,
                                    const char* typeLabel, const char* objectName, bool additional)
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    if (VQDB::NamesHelper::getInstance().isApp(target.dbmsType) || !name)
        return -1;
    const std::string path = Vqe::CreatePath(m_Morvane->GetDirExportFiles(), name).str() + dialect.Extension();
    const ObjectScript script{target, name, objectType,
                              objectName ? std::string(objectName) : GetTableName(objectType),
                              typeLabel ? typeLabel : "", additional};
    return Write(path, dialect.IsCmd() ? CmdFileText(script) : ShellScriptText(script), !dialect.IsCmd(), typeLabel);
}

std::string DDLGenerator::ClientCommands(const DDL::DDLScriptFunction& ddl, const ObjectScript& script)
{
    const DB_VERSION_INFO& target = script.target;
    Vqe::U8CString commands;
    bool connected = false;
    if (target.dbmsType == VQDB_DB_DB2)
        connected = m_spDDLWriters->WriteDB2ConnectScript(commands);
    if (ddl)
        ddl(commands, script.name.c_str(), "", false, script.objectType);
    if (connected) {
        commands += "\n\n";
        m_Morvane->WriteDB2DisconnectScript(commands);
    }
    return commands.c_str();
}

std::string DDLGenerator::CmdFileText(const ObjectScript& script)
{
    const auto& [target, name, objectType, shown, label, additional] = script;
    const DDL::ScriptDialect& cmd = DDL::ScriptDialect::Cmd();
    std::string out = "@echo off\nif %MORVANE_CMD_ECHO%==on (@echo on)\n";
    if (additional)
        out += "echo Additional object\n";
    out += DDL::BatchEchoLine("echo Importing " + cmd.Literal(label) + " " + cmd.Literal(shown) + " to " +
                              cmd.Literal(m_Morvane->GetOutTargetDBStr().c_str()));
    if (m_Morvane->GetGenerateVersionTimestamp())
        out += cmd.GeneratedBy(m_Morvane->GetSignVerInfo().c_str(), m_Morvane->GetEndTime());
    out += cmd.Rule() + "\n\n";
    DDL::DDLScriptFunction ddl;
    m_spDDLWriters->GetWriteDDLScriptFuncForCreateCmdFileForDBObj(ddl);
    const std::string commands = ClientCommands(ddl, script);
    out += HidePasswordLines(commands);
    out += "\n\n" + cmd.Rule() + "\n";
    // A client line that keeps its own exit code (a script of a files run
    // into PostgreSQL, which goes on past a refused statement) ends the
    // part with it, as the shell script does.
    const bool partExit = commands.find("set morvane_part_exit=") != std::string::npos;
    if (target.dbmsType == VQDB_DB_POSTGRESQL) {
        // The client's exit code is taken before a setlocal that the line
        // may need resets it.
        const std::string finish = "echo Finishing " + cmd.Literal(label) + " " + cmd.Literal(shown) +
                                   " import with exit code ";
        const std::string code = partExit ? "%morvane_part_exit%" : cmd.LastExitCode();
        if (finish.find('!') == std::string::npos)
            out += finish + code + "\n";
        else
            out += std::string("set morvane_code=") + code + "\n" + DDL::BatchEchoLine(finish + "%morvane_code%");
    }
    out += "\n\nrem End script\n";
    if (partExit)
        out += "exit /b %morvane_part_exit%\n";
    return out;
}

std::string DDLGenerator::ShellScriptText(const ObjectScript& script)
{
    const auto& [target, name, objectType, shown, label, additional] = script;
    const DDL::ScriptDialect& sh = DDL::ScriptDialect::Shell();
    std::string out = Printf("#!%s\n%s", m_Morvane->GetUnixShellLocation(), DDL::kOwnersAloneUmask);
    if (m_Morvane->GetGenerateVersionTimestamp())
        out += sh.GeneratedBy(m_Morvane->GetSignVerInfo().c_str(), m_Morvane->GetEndTime());
    if (additional)
        out += "\necho Additional object\n";
    out += "\necho Starting import script " + sh.EchoWord(name + ".sh") + "\n";
    out += "echo " + sh.Literal("Importing " + label + " " + DDL::ShownName(shown) + " to " +
                                m_Morvane->GetOutTargetDBStr().c_str()) +
           "\n\n";
    out += sh.Rule() + "\n\n";
    DDL::DDLScriptFunction ddl;
    DDL::LoadScriptFunction load;
    m_spDDLWriters->GetWriteFunctions(ddl, load);
    const std::string commands = ClientCommands(ddl, script);
    out += commands;
    out += "\n\n" + sh.Rule() + "\n";
    out += "\necho Import script " + sh.EchoWord(name + ".sh") + " finished\n";
    // A client line that keeps its own exit code (a script of a files run
    // into PostgreSQL, which goes on past a refused statement) ends the
    // part with it, so that a part run by hand fails as the launcher does.
    // The general script sources its parts: there the part returns with
    // the code, and the general script goes on to its next step.
    if (commands.find("morvane_part_exit=") != std::string::npos)
        out += "if (return 0 2>/dev/null); then\n    return \"$morvane_part_exit\"\nfi\nexit \"$morvane_part_exit\"\n";
    return out;
}

std::shared_ptr<IObjectDDLGenerator> Morvane::MakeObjectDDLGenerator()
{
    return std::make_shared<DDLGenerator>(this);
}
