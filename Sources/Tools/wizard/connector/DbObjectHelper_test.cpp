// The catalogue row readers on rows written into their buffers as a driver
// would, for the DBMSs without a server here as for those with one.
#include "connector/DbObjectHelper.h"

#include <cstring>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

DB_VERSION_INFO version(std::int64_t type, std::int64_t subtype = -1, std::int64_t major = -1, std::int64_t minor = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subtype;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

void put(DbColumnData* column, const std::optional<QString>& text)
{
    ASSERT_NE(column, nullptr);
    std::memset(column->data, 0, sizeof column->data);
    if (!text) {
        column->indicator = SQL_NULL_DATA;
        return;
    }
    const qsizetype bytes = std::min<qsizetype>(text->size() * 2, DbColumnData::kBytes - 2);
    std::memcpy(column->data, text->utf16(), static_cast<std::size_t>(bytes));
    column->indicator = text->size() * 2;
}

// One fetched row: schema, name and (for three-column readers) extra.
QPair<QString, QString> row(DbObjectHelperInterface& reader, DbStruct::DbTypedObjectData& data,
                            const NameHelper& helper, std::optional<QString> schema, std::optional<QString> name,
                            std::optional<QString> extra = std::nullopt)
{
    put(reader.columnBuffer(0), schema);
    put(reader.columnBuffer(1), name);
    if (DbColumnData* third = reader.columnBuffer(2))
        put(third, extra);
    return reader.createObject(data, helper);
}

NameHelper quotes(bool trim = false) { return NameHelper{'"', '"', trim}; }

} // namespace

TEST(DbObjectHelper, DottedNamesAndSchemasAreEnclosedOthersStayAsRead)
{
    const NameHelper helper = quotes();
    std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(1, version(VQDB_DB_POSTGRESQL), helper));
    DbStruct::DbTypedObjectData data;
    EXPECT_EQ(row(*reader, data, helper, QString("s.x"), QString("a.b")), qMakePair(QString("\"s.x\""), QString("\"a.b\"")));
    EXPECT_EQ(row(*reader, data, helper, QString("public"), QString("plain")), qMakePair(QString("public"), QString("plain")));
    EXPECT_EQ(data.schemas.keys(), (QList<QString>{"\"s.x\"", "public"}));
}

TEST(DbObjectHelper, SqlServerKeepsTableAndFunctionNamesAndEverySchema)
{
    const NameHelper helper{'[', ']', false};
    struct Case {
        int kind;
        QString expected;
    } cases[] = {{0, "a.b"}, {3, "a.b"}, {1, "[a.b]"}, {2, "[a.b]"}};
    for (const Case& c : cases) {
        std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(c.kind, version(VQDB_DB_MSSQL), helper));
        DbStruct::DbTypedObjectData data;
        const auto added = row(*reader, data, helper, QString("d.s"), QString("a.b"));
        EXPECT_EQ(added.first, "d.s") << c.kind;
        EXPECT_EQ(added.second, c.expected) << c.kind;
    }
}

TEST(DbObjectHelper, TrimNullSchemasDuplicatesAndUserAccounts)
{
    for (bool trim : {true, false}) {
        const NameHelper helper = quotes(trim);
        std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(0, version(VQDB_DB_ORA), helper));
        DbStruct::DbTypedObjectData data;
        const auto added = row(*reader, data, helper, QString(" S "), QString(" T "));
        EXPECT_EQ(added.first, trim ? "S" : " S ");
        EXPECT_EQ(added.second, trim ? "T" : " T ");
    }
    const NameHelper helper = quotes();
    std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(0, version(VQDB_DB_DB2, 0), helper));
    DbStruct::DbTypedObjectData data;
    row(*reader, data, helper, std::nullopt, QString("T"));
    row(*reader, data, helper, std::nullopt, QString("T"));
    ASSERT_EQ(data.schemas.size(), 1);
    EXPECT_EQ(data.schemas.firstKey(), "");
    EXPECT_EQ(data.schemas.first().objects.size(), 2);

    // Column 1 serves schema and name: the schema buffer is never bound.
    std::unique_ptr<DbObjectHelperInterface> accounts(CreateDbObject(6, version(VQDB_DB_MySQL), helper));
    DbStruct::DbTypedObjectData users;
    put(accounts->columnBuffer(1), QString("root"));
    accounts->createObject(users, helper);
    EXPECT_EQ(users.schemas.keys(), QList<QString>{""});
}

TEST(DbObjectHelper, KindsOutsideTheTableBindNothing)
{
    const NameHelper helper = quotes();
    for (int kind : {-1, 14}) {
        std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(kind, version(VQDB_DB_ORA), helper));
        EXPECT_EQ(reader->bindColumns(nullptr), SQL_ERROR);
    }
}

TEST(DbObjectHelper, OverloadedRoutinesAreNumberedWithTheirUniqueNames)
{
    const NameHelper helper = quotes();
    {
        // Informix procedures p, p, P: the procedure id tells them apart.
        std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(2, version(VQDB_DB_INFORMIX), helper));
        DbStruct::DbTypedObjectData data;
        row(*reader, data, helper, QString("s"), QString("p"), QString("101"));
        row(*reader, data, helper, QString("s"), QString("p"), QString("102"));
        row(*reader, data, helper, QString("s"), QString("P"), QString("103"));
        const auto& objects = data.schemas["s"].objects;
        ASSERT_EQ(objects.size(), 3);
        EXPECT_EQ(objects[0].displayName, "");
        EXPECT_EQ(objects[1].displayName, "(2)");
        EXPECT_EQ(objects[2].displayName, "(3)");
        EXPECT_EQ(objects[2].uniqueName, "103");
        EXPECT_EQ(objects[0].subtype, Overloaded);
    }
    {
        // DB2 LUW: the unique name is the name as read.
        std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(3, version(VQDB_DB_DB2, 0), helper));
        DbStruct::DbTypedObjectData data;
        row(*reader, data, helper, QString("S"), QString("F"), QString("SQL1"));
        row(*reader, data, helper, QString("S"), QString("F"), QString("SQL2"));
        const auto& objects = data.schemas["S"].objects;
        EXPECT_EQ(objects[0].uniqueName, "F");
        EXPECT_EQ(objects[1].uniqueName, "F");
        EXPECT_EQ(objects[1].displayName, "(2)");
    }
    {
        // DB2 for AS/400 functions: the specific name is the suffix.
        std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(3, version(VQDB_DB_DB2, 2), helper));
        DbStruct::DbTypedObjectData data;
        row(*reader, data, helper, QString("S"), QString("F"), QString("FS1"));
        row(*reader, data, helper, QString("S"), QString("F"), QString("FS2"));
        row(*reader, data, helper, QString("S"), QString("F"), QString(""));
        const auto& objects = data.schemas["S"].objects;
        EXPECT_EQ(objects[0].displayName, "");
        EXPECT_EQ(objects[1].displayName, "(FS2)");
        EXPECT_EQ(objects[2].displayName, "");
    }
}

TEST(DbObjectHelper, AnywhereTriggersSharingANameGetTheirTables)
{
    const NameHelper helper = quotes();
    std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(4, version(VQDB_DB_SYBASE, 2), helper));
    DbStruct::DbTypedObjectData data;
    row(*reader, data, helper, QString("dba"), QString("tr"), QString("t1"));
    row(*reader, data, helper, QString("dba"), QString("tr"), QString("t2"));
    row(*reader, data, helper, QString("dba"), QString("tr"), QString("t3"));
    row(*reader, data, helper, QString("dba"), QString("tr2"), QString("t1"));
    const auto& objects = data.schemas["dba"].objects;
    ASSERT_EQ(objects.size(), 4);
    EXPECT_EQ(objects[0].displayName, "(t1)");
    EXPECT_EQ(objects[0].uniqueName, "tr_t1");
    EXPECT_EQ(objects[1].uniqueName, "tr_t2");
    EXPECT_EQ(objects[2].displayName, "(t3)");
    EXPECT_EQ(objects[3].displayName, "");
    EXPECT_EQ(objects[3].uniqueName, "tr2");
    EXPECT_EQ(objects[3].tableName, "t1");
}

TEST(DbObjectHelper, SubtypesOfAs400FilesAndTeradataTemporalTables)
{
    const NameHelper helper = quotes();
    struct Case {
        DB_VERSION_INFO v;
        int kind;
        QString extra;
        int subtype;
    } cases[] = {
        {version(VQDB_DB_DB2, 2), 0, "1", PhysicalFile}, {version(VQDB_DB_DB2, 2), 0, "0", SqlTable},
        {version(VQDB_DB_DB2, 2), 0, "2", Plain},        {version(VQDB_DB_DB2, 2), 1, "1", LogicalFile},
        {version(VQDB_DB_DB2, 2), 1, "0", SqlView},      {version(VQDB_DB_TERADATA, -1, 14, 0), 0, "V", ValidTimeTable},
        {version(VQDB_DB_TERADATA, -1, 13, 10), 0, "T", TransactionTimeTable},
        {version(VQDB_DB_TERADATA, -1, 14, 0), 0, "B", BitemporalTable},
        {version(VQDB_DB_TERADATA, -1, 14, 0), 0, "N", Plain},
        {version(VQDB_DB_TERADATA, -1, 14, 0), 0, "v", Plain},
        // Before 13.10 the default reader binds no property column.
        {version(VQDB_DB_TERADATA, -1, 13, 0), 0, "V", Plain},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(c.kind, c.v, helper));
        DbStruct::DbTypedObjectData data;
        row(*reader, data, helper, QString("S"), QString("T"), c.extra);
        EXPECT_EQ(data.schemas["S"].objects[0].subtype, c.subtype) << c.kind << " " << c.extra.toStdString();
    }
}

TEST(DbObjectHelper, RepeatedSqlServerTypesAreDropped)
{
    const NameHelper helper{'[', ']', false};
    std::unique_ptr<DbObjectHelperInterface> reader(CreateDbObject(7, version(VQDB_DB_MSSQL), helper));
    DbStruct::DbTypedObjectData data;
    row(*reader, data, helper, QString("dbo"), QString("T"));
    EXPECT_EQ(row(*reader, data, helper, QString("dbo"), QString("T")),
              qMakePair(QString("--skipped--"), QString("--skipped--")));
    row(*reader, data, helper, QString("x"), QString("T"));
    EXPECT_EQ(data.schemas["dbo"].objects.size(), 1);
    EXPECT_EQ(data.schemas["x"].objects.size(), 1);
}

TEST(DbObjectHelper, ColumnTextNeverReadsPastTheBuffer)
{
    DbColumnData column;
    // The driver filled the buffer with 511 units and its terminator and
    // reports the whole value's length, or no total at all.
    for (int i = 0; i < 511; ++i)
        reinterpret_cast<SQLWCHAR*>(column.data)[i] = 'x';
    for (SQLLEN indicator : {SQLLEN(4000), SQLLEN(SQL_NO_TOTAL)}) {
        column.indicator = indicator;
        EXPECT_EQ(SqlWcharToUTF8QString(column), QString(511, 'x'));
        EXPECT_TRUE(isColumnCut(column));
    }
    column.indicator = 6;
    EXPECT_EQ(SqlWcharToUTF8QString(column), "xxx");
    EXPECT_FALSE(isColumnCut(column));
    column.indicator = SQL_NULL_DATA;
    EXPECT_TRUE(SqlWcharToUTF8QString(column).isEmpty());
}

TEST(DbObjectHelper, RecordsSortBySubtypeThenLowerCasedName)
{
    DbObject abc{"abc", Plain, "abc", {}, {}};
    DbObject abd{"ABD", Plain, "ABD", {}, {}};
    DbObject over{"a", Overloaded, "a", {}, {}};
    EXPECT_TRUE(abc < abd);
    EXPECT_FALSE(abd < abc);
    EXPECT_TRUE(abd < over);
    EXPECT_TRUE(DbObject({"Emp", Plain, "Emp", {}, {}}) == QString("EMP"));
}
