// The rows a run's tables hold, read before the conversion for the progress
// bar, through the real drivers: the catalogue's estimate where the source
// keeps one, a count where it keeps none or shows no rows, with names that
// hold the sources' own quote characters.
#include "runs/RowEstimates.h"

#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "testing/WizardTestSupport.h"

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

QList<qint64> estimate(QString const& dsn, QString const& user, enVQDB_DATABASE_TYPE type,
                       QList<SourceTable> const& tables)
{
    QList<qint64> figures;
    const QString refusal =
        DBConnector::WithLogin(dsn, user, QString(), [&](SQLHDBC c) { figures = estimateRows(c, type, tables); });
    EXPECT_EQ(refusal, "");
    return figures;
}

} // namespace

TEST(RowEstimates, CatalogueEstimatesOrCountsOnEachSource)
{
    WizardHome home;
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_rowest");
    pg.query("CREATE DATABASE wz_rowest");
    // "analysed" keeps the estimate of its ANALYZE while rows are added
    // after it (no autovacuum on it); "fresh" was never analysed.
    pg.query("CREATE SCHEMA \"s\"\"q\"; CREATE TABLE \"s\"\"q\".analysed (id int) WITH (autovacuum_enabled = off); "
             "INSERT INTO \"s\"\"q\".analysed SELECT generate_series(1, 40); ANALYZE \"s\"\"q\".analysed; "
             "INSERT INTO \"s\"\"q\".analysed SELECT generate_series(1, 5); "
             "CREATE TABLE public.\"fr\"\"esh\" (id int) WITH (autovacuum_enabled = off); "
             "INSERT INTO public.\"fr\"\"esh\" SELECT generate_series(1, 7); "
             "CREATE TABLE public.empty (id int)",
             "wz_rowest");
    addDataSource(home, "rowest_pg", postgresSection("wz_rowest"));
    EXPECT_EQ(estimate("rowest_pg", "postgres", VQDB_DB_POSTGRESQL,
                       {{"s\"q", "analysed"}, {"public", "fr\"esh"}, {"public", "empty"}, {"public", "missing"}}),
              (QList<qint64>{40, 7, 0, -1}));

    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("DROP DATABASE IF EXISTS wz_rowest; CREATE DATABASE wz_rowest");
    maria.query("CREATE TABLE `b``q` (id int) ENGINE=Aria; INSERT INTO `b``q` VALUES (1), (2), (3); "
                "CREATE TABLE inno (id int) ENGINE=InnoDB; INSERT INTO inno VALUES (1), (2); ANALYZE TABLE inno; "
                "CREATE TABLE nothing (id int) ENGINE=InnoDB",
                "wz_rowest");
    addDataSource(home, "rowest_my", mariaDbSection("wz_rowest"));
    EXPECT_EQ(estimate("rowest_my", "root", VQDB_DB_MySQL,
                       {{"wz_rowest", "b`q"}, {"wz_rowest", "inno"}, {"wz_rowest", "nothing"}, {"wz_rowest", "x"}}),
              (QList<qint64>{3, 2, 0, -1}));

    const std::string lite = (home.path() / "rowest.db").string();
    const auto made = morvane::testing::runProcess(
        {"sqlite3", lite}, "CREATE TABLE \"li\"\"te\" (id int); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                           "1 FROM n WHERE i < 12) INSERT INTO \"li\"\"te\" SELECT i FROM n;\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    addDataSource(home, "rowest_lite", sqliteSection(lite));
    EXPECT_EQ(estimate("rowest_lite", "", kVQDBUnknownDatabaseType, {{"", "li\"te"}, {"", "gone"}}),
              (QList<qint64>{12, -1}));
    pg.query("DROP DATABASE IF EXISTS wz_rowest");
    maria.query("DROP DATABASE IF EXISTS wz_rowest");
}

// A name is always one quoted identifier of the source, however it reads.
TEST(RowEstimates, NamesAreQuotedIdentifiers)
{
    struct Case {
        enVQDB_DATABASE_TYPE source;
        SourceTable table;
        const char* expected;
    };
    const Case cases[] = {
        {VQDB_DB_POSTGRESQL, {"public", "t"}, "\"public\".\"t\""},
        {VQDB_DB_POSTGRESQL, {"a\"b", "x\"; DROP TABLE t; --"}, "\"a\"\"b\".\"x\"\"; DROP TABLE t; --\""},
        {VQDB_DB_MySQL, {"db", "a`b"}, "`db`.`a``b`"},
        {VQDB_DB_MARIADB, {"db", "\"x\""}, "`db`.`\"x\"`"},
        {kVQDBUnknownDatabaseType, {"", "li\"te"}, "\"li\"\"te\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotedTableName(c.source, c.table).toStdString(), c.expected);
}
