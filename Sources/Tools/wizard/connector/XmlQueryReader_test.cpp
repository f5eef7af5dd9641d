// The wizard's catalogue query reader on a set that tells its conditions
// apart, and on the embedded sets of the real DBMSs.
#include "connector/XmlQueryReader.h"
#include "connector/DbStruct.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

const QString kTestSet = QStringLiteral(MORVANE_FIXTURES_DIR "/../connector/fixtures/TestQueries.xml");

QString find(int major, QMap<QString, QString> params, const QString& file = kTestSet,
             DB_VERSION_INFO version = DB_VERSION_INFO())
{
    XmlQueryReader reader(file, major, version);
    return reader.findQuery(params);
}

QMap<QString, QString> named(const QString& name, QMap<QString, QString> more = {})
{
    more.insert("QueryName", name);
    return more;
}

} // namespace

TEST(XmlQueryReader, ConditionsPickTheIntendedVariant)
{
    struct Case {
        int major;
        QMap<QString, QString> params;
        QString expected;
    } cases[] = {
        {9, named("VERSION"), "old"},
        {10, named("VERSION"), "new"},
        {10, named("NOSPACE"), "fallback"},
        {1, named("SUBTYPE"), "other"},
        {1, named("SUBTYPE", {{"subtype", "VQDB_SYBASE_ASE"}}), "other"},
        {1, named("SUBTYPE", {{"subtype", "VQDB_SYBASE_IQ"}}), "iq"},
        {1, named("WITHBODY", {{"withbody", "false"}}), "without"},
        {1, named("WITHBODY"), "with"},
        {1, named("OPERATOR", {{"ObjectPatternOperator", "like"}}), "unequal"},
        {1, named("OPERATOR", {{"ObjectPatternOperator", "="}}), "equal"},
        {1, named("OPERATOR"), "unequal"},
        {1, named("IGNORED", {{"ObjectPattern", "x"}}), "upper"},
        {1, named("NOPARAMS", {{"ObjectPattern", "x"}}), "NAME %1"},
        {1, named("SECOND"), "second group"},
        {1, named("MISSING"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.major, c.params), c.expected) << c.params.value("QueryName").toStdString();
}

TEST(XmlQueryReader, PlaceholdersFilledAndLiteralsEscaped)
{
    EXPECT_EQ(find(1, named("PARAMS", {{"ObjectPatternOperator", "like"}, {"ObjectPattern", "%"}, {"DatabaseName", "shop"}})),
              "NAME like '%' AND DB = 'shop' AND X < 1");
    // A database name from the server holding a quote stays inside its
    // literal.
    EXPECT_EQ(find(1, named("PARAMS", {{"ObjectPatternOperator", "like"}, {"ObjectPattern", "%"},
                                        {"DatabaseName", "o'hara"}})),
              "NAME like '%' AND DB = 'o''hara' AND X < 1");
    DB_VERSION_INFO mysql;
    mysql.dbmsType = VQDB_DB_MySQL;
    EXPECT_EQ(find(1, named("PARAMS", {{"ObjectPatternOperator", "like"}, {"ObjectPattern", "%"}, {"DatabaseName", "a\\'b"}}),
                   kTestSet, mysql),
              "NAME like '%' AND DB = 'a\\\\''b' AND X < 1");
}

TEST(XmlQueryReader, SearchesAreIndependentAndMissingFilesGiveNothing)
{
    XmlQueryReader reader(kTestSet, 9);
    QMap<QString, QString> first = named("SECOND");
    QMap<QString, QString> second = named("VERSION");
    EXPECT_EQ(reader.findQuery(first), "second group");
    EXPECT_EQ(reader.findQuery(second), "old");
    EXPECT_EQ(reader.findQuery(first), "second group");
    EXPECT_EQ(find(1, named("VERSION"), ":/queries/NoSuchSet.xml"), "");
}

TEST(XmlQueryReader, EmbeddedSetsAsTheListingAsksThem)
{
    // Every set named by the identification is embedded.
    for (const char* name : {"Access", "All", "DB2", "EnterpriseDb", "Firebird", "Greenplum", "HIRDB", "Informix",
                             "Ingres", "InterBase", "MSSQL", "MariaDB", "MySQL", "Oracle", "PostgreSQL", "Progress",
                             "SAPHANA", "SQLBase", "Sybase", "Teradata", "vPostgres"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/queries/%1.xml").arg(name))) << name;
    QMap<QString, QString> listing{{"ObjectPattern", "%"},       {"ObjectPatternOperator", "like"},
                                   {"SchemaPattern", "%"},       {"SchemaPatternOperator", "like"},
                                   {"withbody", "false"},        {"useNextvalForSequence", "false"},
                                   {"PrecacheMode", "true"},     {"DatabaseName", "postgres"}};
    for (std::size_t kind = 0; kind < g_DbObjectQueryNames.size(); ++kind) {
        QMap<QString, QString> params = listing;
        params.insert("QueryName", g_DbObjectQueryNames[kind]);
        // The generic set and SAP HANA's hold no listing query.
        EXPECT_EQ(find(15, params, ":/queries/All.xml"), "") << kind;
        EXPECT_EQ(find(2, params, ":/queries/SAPHANA.xml"), "") << kind;
    }
    // Its SQLite variants serve only the SQLite driver.
    QMap<QString, QString> views = listing;
    views.insert("QueryName", "VQDB_QUERY_VIEWLIST");
    views.insert("driverDescription", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    EXPECT_TRUE(find(3, views, ":/queries/All.xml").contains("sqlite_master"));
    views.insert("driverDescription", "Netezza");
    EXPECT_EQ(find(3, views, ":/queries/All.xml"), "");
    QMap<QString, QString> tables = listing;
    tables.insert("QueryName", "VQDB_QUERY_TABLELIST");
    const QString pg = find(15, tables, ":/queries/PostgreSQL.xml");
    EXPECT_TRUE(pg.contains("c.relispartition")) << pg.toStdString();
    EXPECT_TRUE(pg.contains("n.nspname like '%'")) << pg.toStdString();
    EXPECT_FALSE(find(9, tables, ":/queries/PostgreSQL.xml").contains("relispartition"));
}
