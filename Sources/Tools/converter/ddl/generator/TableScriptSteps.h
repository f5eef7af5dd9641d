// The steps that a table's shell script and its command file write alike:
// the target writer's lines for one of the table's DDL files, its data
// load, and the index and constraint steps with the echo line before each.
// Each script wraps them in its own blocks (if blocks of the script's
// words, or labelled sections).
#pragma once

#include "dbms/DBMSTypes.h"
#include "ddl/dispatch/CDDLWriters.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "strings/U8CString.h"

#include <string>

namespace DDL {

class TableScriptSteps {
public:
    // `script` is the text being made, `writers` the run target's writer
    // (its DDL and load lines), `name` the table's file stem, `inserts` a
    // run that writes the data as INSERT statements.
    TableScriptSteps(Vqe::U8CString& script, CDDLWriters& writers, std::string name, bool inserts, bool withIndexes,
                     bool withConstraints);

    // The DB2 connect line, for a DB2 target with a database to connect
    // to; true when it was written, and the script then ends with the
    // disconnect line.
    bool ConnectDb2(const DB_VERSION_INFO& target) const;

    // The writer's lines for the table's DDL file with `suffix` ("" the
    // file of INSERT statements); nothing when the target has no writer.
    void Ddl(const char* suffix) const;
    // The same with the announcement and the object type given.
    void Ddl(const char* suffix, bool announce, int objectType) const;
    // The data where the run order takes the load tool first: its lines
    // unless the run writes INSERT statements or the target has no load
    // tool, then the INSERT file.
    void LoadOrInserts() const;
    // The data where the run order takes the INSERT file first: that file
    // in an INSERT run, else the load tool's lines (none without a tool).
    void InsertsOrLoad() const;
    // The index step, or the line that says the table has none.
    void Indexes() const;
    // The constraint step, or the line that says the table has none.
    void Constraints() const;

private:
    // The step of a part the table may lack: the echo line `doing` and the
    // lines of the DDL file `suffix`, or the line that says it has no `part`.
    void OptionalStep(bool present, const char* doing, const char* suffix, const char* part) const;

    Vqe::U8CString& m_script;
    CDDLWriters& m_writers;
    DDLScriptFunction m_ddl;
    LoadScriptFunction m_load;
    std::string m_name;
    bool m_inserts;
    bool m_withIndexes;
    bool m_withConstraints;
};

} // namespace DDL
