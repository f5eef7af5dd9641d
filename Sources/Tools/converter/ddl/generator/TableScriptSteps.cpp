#include "ddl/generator/TableScriptSteps.h"

#include <string>
#include <utility>

namespace DDL {

TableScriptSteps::TableScriptSteps(Vqe::U8CString& script, CDDLWriters& writers, std::string name, bool inserts,
                                   bool withIndexes, bool withConstraints)
    : m_script(script),
      m_writers(writers),
      m_name(std::move(name)),
      m_inserts(inserts),
      m_withIndexes(withIndexes),
      m_withConstraints(withConstraints)
{
    m_writers.GetWriteFunctions(m_ddl, m_load);
}

bool TableScriptSteps::ConnectDb2(const DB_VERSION_INFO& target) const
{
    return target.dbmsType == VQDB_DB_DB2 && m_writers.WriteDB2ConnectScript(m_script);
}

void TableScriptSteps::Ddl(const char* suffix) const { Ddl(suffix, true, -1); }

void TableScriptSteps::Ddl(const char* suffix, bool announce, int objectType) const
{
    if (m_ddl)
        m_ddl(m_script, m_name.c_str(), suffix, announce, objectType);
}

void TableScriptSteps::LoadOrInserts() const
{
    if (!m_inserts && m_load)
        m_load(m_script);
    else
        Ddl("");
}

void TableScriptSteps::InsertsOrLoad() const
{
    if (m_inserts)
        Ddl("");
    else if (m_load)
        m_load(m_script);
}

void TableScriptSteps::OptionalStep(bool present, const char* doing, const char* suffix, const char* part) const
{
    if (present) {
        m_script += (std::string("echo ") + doing + " using ").c_str();
        Ddl(suffix);
    } else {
        m_script += (std::string("\necho The table has no ") + part).c_str();
    }
}

void TableScriptSteps::Indexes() const { OptionalStep(m_withIndexes, "Creating indexes", "_idx", "indexes"); }

void TableScriptSteps::Constraints() const
{
    OptionalStep(m_withConstraints, "Creating table constraints", "_cns", "constraints");
}

} // namespace DDL
