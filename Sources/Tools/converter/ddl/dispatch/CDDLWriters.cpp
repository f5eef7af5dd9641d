/*
 * Resolves a target's type and subtype into function objects that write its import scripts. A
 * lookup goes in two steps: the dispatch table gives a writer class name and section, and the
 * registry gives the factories bound to that name. A writer made this way is owned by the function
 * objects handed out, not by this class. Teradata's object scripts and FastLoad use factories of
 * their own in the binding. The DB2 connect line is built here directly from the login data of the
 * run.
 */
#include "ddl/dispatch/CDDLWriters.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "ddl/files/ScriptText.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/KrvOut.h"

namespace DDL {

CDDLWriters::CDDLWriters(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter,
                         std::shared_ptr<IVQDBTableInfo> table)
    : m_Morvane(morvane), m_spDataExporter(std::move(exporter)), m_spTable(std::move(table))
{
}

WriterContext CDDLWriters::Context() const
{
    return WriterContext{m_Morvane, m_spDataExporter, m_spTable};
}

void CDDLWriters::GetWriteFunctions(unsigned long type, unsigned long subtype, DDLScriptFunction& ddl,
                                    LoadScriptFunction& load)
{
    // Emptied first, so that each early return below leaves the caller with empty functions rather
    // than those of an earlier target.
    ddl = nullptr;
    load = nullptr;
    const WriterRow* row = FindWriterRow(type, subtype);
    if (row == nullptr || row->writerClass == nullptr)
        return;
    const WriterBinding* binding = FindWriterBinding(row->writerClass);
    // A binding can exist without `make`, for instance when it supplies just an object script or
    // FastLoad factory.
    if (binding == nullptr || !binding->make)
        return;
    std::shared_ptr<IDataBaseDDLWriter> writer = binding->make(Context());
    if (!writer)
        return;
    // One class can serve several targets and tell them apart by section: CMySQL_DDL_Writer gets
    // "mysql" for type 5 and "singlestoredb" for type 130.
    writer->SetTargetSection(row->section);
    // Both lambdas hold the writer by shared_ptr and neither captures `this`, so they stay usable
    // after this object is gone.
    ddl = [writer](Vqe::U8CString& script, const char* name, const char* suffix, bool announce, int number) {
        writer->WriteDDLScript(script, name, suffix, announce, number);
    };
    if (row->functions == WriterFunctions::Both)
        load = [writer](Vqe::U8CString& script) { writer->WriteLoadScript(script); };
}

void CDDLWriters::GetWriteFunctions(DDLScriptFunction& ddl, LoadScriptFunction& load)
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    GetWriteFunctions(static_cast<unsigned long>(target.dbmsType), static_cast<unsigned long>(target.dbmsSubType),
                      ddl, load);
}

void CDDLWriters::GetWriteDDLScriptFuncForCreateCmdFileForDBObj(DDLScriptFunction& ddl)
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    if (target.dbmsType == VQDB_DB_TERADATA) {
        ddl = nullptr;
        const WriterBinding* binding = FindWriterBinding("CTeradata_DDL_Writer");
        if (binding != nullptr && binding->objectScript)
            ddl = binding->objectScript(Context());
        return;
    }
    // Needed for the call and then dropped; `ddl` keeps its own share of the writer.
    LoadScriptFunction load;
    GetWriteFunctions(static_cast<unsigned long>(target.dbmsType), static_cast<unsigned long>(target.dbmsSubType),
                      ddl, load);
}

bool CDDLWriters::GetSpecialFunctions(SpecialFunction& special)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetDatabaseSession(), "USE_FASTLOAD_UTILITY", value);
    if (m_Morvane->GetOutTargetDB().dbmsType != VQDB_DB_TERADATA || value.CollateNoCase("1") != 0)
        return false;
    const WriterBinding* binding = FindWriterBinding("CTeradata_DDL_Writer");
    if (binding == nullptr || !binding->fastLoad)
        return false;
    // Held in a local first, so that a factory returning an empty function leaves `special` as it
    // was.
    SpecialFunction bound = binding->fastLoad(Context());
    if (!bound)
        return false;
    special = std::move(bound);
    return true;
}

bool CDDLWriters::WriteDB2ConnectScript(Vqe::U8CString& script)
{
    Vqe::U8CString command = m_Morvane->GetCmdPrefix();
    m_Morvane->GetBinDirectory("db2", command, "db2", "");
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo("db2", database, user, password);
    if (database.IsEmpty())
        return false;
    const bool shell = m_Morvane->GetImportSystem() == IMPORT_SYSTEM_UNIX;
    auto word = [shell](const Vqe::U8CString& text) {
        return shell ? ShellQuote(text.c_str()) : std::string(text.c_str());
    };
    std::string line;
    // The password is tested for presence and its text is not used. The file that sets the
    // variable must be run before the connect line expands it, and is looked for beside the
    // script, whatever the current directory.
    if (!password.IsEmpty()) {
        if (shell)
            line += std::string("if [ -f \"$(dirname \"$0\")/") + kShellPasswordFile + "\" ]; then . \"$(dirname \"$0\")/" +
                    kShellPasswordFile + "\"; fi\n";
        else
            line += std::string("if exist \"%~dp0") + kBatchPasswordFile + "\" call \"%~dp0" + kBatchPasswordFile + "\"\n";
    }
    line += std::string(command.c_str()) + " connect to " + word(database);
    if (!user.IsEmpty())
        line += " user " + word(user);
    if (!password.IsEmpty())
        line += shell ? " using \"$MORVANE_TARGET_PWD\"" : " using \"%MORVANE_TARGET_PWD%\"";
    line += "\n\n";
    script += line;
    return true;
}

} // namespace DDL
