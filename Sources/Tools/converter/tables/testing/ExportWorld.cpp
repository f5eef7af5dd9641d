#include "tables/testing/ExportWorld.h"

#include "database/VQDBDatabaseInfo.h"
#include "support/TempDir.h"
#include "support/OdbcTestSources.h"

#include <fstream>

namespace tablestest {

std::shared_ptr<Table> MakeTable(const std::string& schema, const std::string& name)
{
    auto table = std::make_shared<Table>();
    table->set_SchemaName(schema.c_str());
    table->set_ObjectName(name.c_str());
    CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "XMLName", Vqe::U8CString("Table"));
    return table;
}

int RecordingExporter::ExportData(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query)
{
    const std::string name = table ? table->get_ObjectName().str() : "";
    calls.push_back({name, query.str(), false, host ? std::string(host->GetOutFilesName()) : std::string()});
    if (owner) {
        unsigned long position = 0;
        for (const auto& [column, parent] : nested[name])
            owner->AddNestedTable(column.c_str(), parent.c_str(), ++position);
    }
    const auto found = results.find(name);
    return found == results.end() ? 0 : found->second;
}

int RecordingExporter::ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo> table, bool, const Vqe::U8CString& query)
{
    const std::string name = table ? table->get_ObjectName().str() : "";
    calls.push_back({name, query.str(), true});
    return 0;
}

ExportDriver::ExportDriver() : Morvane(1, const_cast<char**>(kArgv)), session(std::make_shared<VQDBTesting::FakeSession>())
{
    session->version = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15};
    m_spDatabaseSession = session;
    m_inSourceDB = session->version;
    m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_MySQL, -1, 8});
    m_noDDL = true;
    m_noCmd = true;
}

Vqe::U8CString ExportDriver::TranslateScript(const Vqe::U8CString& text) const
{
    // The text of the identifier document without its markup.
    std::string out;
    bool inTag = false;
    for (char c : text.str()) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

const std::string& SqliteDsn()
{
    static const std::string dsn = VQDBTesting::OdbcTestSources::instance().Sqlite(SqliteFile());
    return dsn;
}

std::string SqliteFile()
{
    static morvane::testing::TempDir folder;
    return (folder.path() / "stand-in.db").string();
}

VQDBObjectInfoListPtr MakeList(const std::vector<std::shared_ptr<IVQDBObjectInfo>>& objects)
{
    auto list = std::make_shared<CVQDBObjectInfoVectorList>();
    for (const auto& object : objects)
        list->Append(object);
    return list;
}

} // namespace tablestest
