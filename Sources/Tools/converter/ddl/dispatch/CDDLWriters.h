// Picks, for a target DBMS, the writer of the IDataBaseDDLWriter family and
// hands out function objects bound to it. One instance goes with each table
// DDL generator; the driver keeps one more, with no exporter and no table,
// for the import scripts of the other objects.
#pragma once

#include "ddl/dispatch/WriterRegistry.h"

#include <memory>

namespace DDL {

class CDDLWriters {
public:
    CDDLWriters(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter,
                std::shared_ptr<IVQDBTableInfo> table);

    // Empties both functions, then binds them to a new writer for the
    // target, by the dispatch table; both stay empty when the target has no
    // writer or its writer has not landed.
    void GetWriteFunctions(unsigned long type, unsigned long subtype, DDLScriptFunction& ddl,
                           LoadScriptFunction& load);
    // The same for the run's target.
    void GetWriteFunctions(DDLScriptFunction& ddl, LoadScriptFunction& load);
    // The DDL-script function for command files of objects other than tables.
    void GetWriteDDLScriptFuncForCreateCmdFileForDBObj(DDLScriptFunction& ddl);
    // The Teradata FastLoad function, when the target is Teradata and the
    // session option USE_FASTLOAD_UTILITY is "1"; `special` is left alone
    // otherwise.
    bool GetSpecialFunctions(SpecialFunction& special);
    // Appends the DB2 connect line (with "\n\n") when a target database is
    // known; the password never enters the script: the line reads it from
    // MORVANE_TARGET_PWD, which the password file sets.
    bool WriteDB2ConnectScript(Vqe::U8CString& script);

private:
    WriterContext Context() const;

    IMorvaneInternal* m_Morvane;
    std::shared_ptr<const IDataExporter> m_spDataExporter;
    std::shared_ptr<IVQDBTableInfo> m_spTable;
};

} // namespace DDL
