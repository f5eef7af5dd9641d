// The spatial metadata statement through the result-set connection's
// legacy interface, and its failures.
#include "importscripts/testing/ImportWorld.h"

#include "interfaces/IDBConnection.h"
#include "interfaces/IDBConnectionManager.h"
#include "interfaces/ISupportLegacyDBConnection.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace importtest {
namespace {

class Plain : public IDBConnection {
public:
    short Connect() override { return 0; }
    short Disconnect() override { return 0; }
    short CloseStatement() override { return 0; }
    short SQLExecDirect(const Vqe::U8CString&) override { return -1; }
    short SQLGetNumberColumnsFromExec(short*) override { return -1; }
    short SQLColAttribute(unsigned short, unsigned short, Vqe::U8CString&, long*) override { return -1; }
    short SQLFetch() override { return 100; }
    short SQLBindParameter(int, short, void*, const long&, long&) override { return -1; }
    short SQLGetData(IMemoryAgent*) override { return -1; }
    const char* GetLastErrorMessage() override { return ""; }
};

class Geometry : public Plain, public ISupportLegacyDBConnection {
public:
    int ColumnIdentityBuild(const Vqe::U8CString&, DMColExtendedInfo*) override { return 100; }
    int ColumnIdentityGet(DMColExtendedInfo*) override { return 100; }
    int ColumnIdentityGetCurrMax(const Vqe::U8CString&, std::shared_ptr<IVQDBColumnInfo>) override { return 0; }
    int GeometryMetadataStructureBuild(const Vqe::U8CString& table) override
    {
        built = table.c_str();
        return buildResult;
    }
    int GeometryMetadataStructureGet(const Vqe::U8CString& table, const Vqe::U8CString& column,
                                     Vqe::U8CString& text) override
    {
        text += ("INSERT INTO USER_SDO_GEOM_METADATA VALUES ('" + std::string(table.c_str()) + "', '" +
                 column.c_str() + "')")
                    .c_str();
        return getResult;
    }
    std::string built;
    int buildResult = 0, getResult = 0;
};

class Connections : public IDBConnectionManager {
public:
    void DestroyConnetions() override {}
    std::shared_ptr<IDBConnection> CreateConnectToDataBase(CONNECTION_TYPE type) override
    {
        EXPECT_EQ(type, CONNECTION_RESULT_SET);
        return connection;
    }
    std::shared_ptr<IDBConnection> connection;
};

TEST(GeometryMetadata, StatementEndsWithTheDelimiterAndAnEmptyLine)
{
    ImportWorld world;
    auto connections = std::make_shared<Connections>();
    auto geometry = std::make_shared<Geometry>();
    connections->connection = geometry;
    world.host.SetConnections(connections);
    world.host.SetCurrentObject(ddltest::MakeTable("GIS", "ROADS"));
    EXPECT_EQ(world.host.GetGeometryMetadataInsert("SHAPE").str(),
              "INSERT INTO USER_SDO_GEOM_METADATA VALUES ('ROADS', 'SHAPE');\n\n");
    EXPECT_EQ(geometry->built, "GIS.ROADS");

    geometry->buildResult = -1;
    EXPECT_THROW(world.host.GetGeometryMetadataInsert("SHAPE"), std::logic_error);
    geometry->buildResult = 0;
    geometry->getResult = 100;
    EXPECT_THROW(world.host.GetGeometryMetadataInsert("SHAPE"), std::logic_error);

    connections->connection = std::make_shared<Plain>();
    try {
        world.host.GetGeometryMetadataInsert("SHAPE");
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "(!ISupportLegacyDBConnection)");
    }
}

} // namespace
} // namespace importtest
