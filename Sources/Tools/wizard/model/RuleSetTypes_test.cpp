// The direction stage of the installed rule set on single declarations:
// which pairs it is chosen for, words after the parameters, quoted values
// that hold markup, and the declarations of a DBMS without a type table;
// the DBMSs its map converts from and into.
#include "model/RuleSetTypes.h"

#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

DB_VERSION_INFO version(std::int64_t type)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    return v;
}

// The rule set the build installs beside the test program.
QString rules() { return QStringLiteral(MORVANE_BIN_DIR "/rules"); }

} // namespace

TEST(RuleSetTypes, TheDirectionStageRewritesTheDeclaration)
{
    const DB_VERSION_INFO maria = version(VQDB_DB_MARIADB), sqlite = version(kVQDBUnknownDatabaseType),
                          pg = version(VQDB_DB_POSTGRESQL);
    const struct {
        DB_VERSION_INFO source;
        const char* declaration;
        const char* expected; // "" for no rewriting
    } cases[] = {
        {maria, "int(10) unsigned", "BIGINT"},
        {maria, "INT UNSIGNED", "BIGINT"},
        {maria, "bigint(20) unsigned", "NUMERIC(20)"},
        {maria, "double precision", "DOUBLE PRECISION"},
        {maria, "decimal", "NUMERIC(10,0)"},
        {maria, "datetime(6)", "TIMESTAMP(6)"},
        {maria, "tinyint(1)", "BOOLEAN"},
        // A quoted value is a value: markup and a doubled quote count as
        // its characters, and nothing of it reaches the tree as markup.
        {maria, "enum('a','</T__IDENT><x/>','it''s')", "VARCHAR(15)"},
        // A point is PostgreSQL's point; other spatial types hold their WKT.
        {maria, "point", "POINT"},
        {maria, "geometry", "TEXT"},
        {sqlite, "INT8", "BIGINT"},
        {sqlite, "NVARCHAR(12)", "VARCHAR(12)"},
        {sqlite, "CLOB", "TEXT"},
        {sqlite, "DECIMAL(7,3)", "NUMERIC(7,3)"},
        // PostgreSQL into PostgreSQL keeps the declaration: nothing to
        // rewrite, the core's mapping stands; no stage for this pair.
        {pg, "integer", ""},
        {version(VQDB_DB_MSSQL), "int", ""},
        {maria, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        const std::optional<QString> type = directionTargetType(rules(), c.source, pg, c.declaration);
        EXPECT_EQ(type.value_or(QString()).toStdString(), c.expected);
    }
    // No rule set there: nothing is guessed.
    EXPECT_FALSE(directionTargetType(QDir::tempPath() + "/no-such-rules", maria, pg, "int").has_value());
}

TEST(RuleSetTypes, SourceDeclarationsAsTheSourceDdlWritesThem)
{
    const DB_VERSION_INFO maria = version(VQDB_DB_MARIADB), sqlite = version(kVQDBUnknownDatabaseType);
    const struct {
        DB_VERSION_INFO source;
        const char *completeName, *neutral, *length, *precision, *maxScale, *expected;
    } cases[] = {
        {maria, "DECIMAL(10,2)", "DECIMAL", "", "10", "2", "DECIMAL(10,2)"},
        {sqlite, "VARCHAR()", "VARCHAR", "80", "", "", "VARCHAR(80)"},
        {sqlite, "NUMERIC()", "NUMERIC", "", "10", "2", "NUMERIC(10,2)"},
        {sqlite, "NUMERIC()", "NUMERIC", "", "10", "", "NUMERIC"},
        {sqlite, "INTEGER()", "INTEGER", "", "9", "10", "INTEGER"},
        {sqlite, "INTEGER", "INTEGER", "", "9", "10", "INTEGER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completeName);
        EXPECT_EQ(sourceDeclaration(c.source, c.completeName, c.neutral, c.length, c.precision, c.maxScale)
                      .toStdString(),
                  c.expected);
    }
}

// The names offered for a map's pairs: the installed one, one of a single
// pair from SQLite, none where there is no map or its condition is not
// read wholly.
TEST(RuleSetTypes, DirectionsTheMapConvertsFromAndInto)
{
    const QStringList directions = {"Oracle", "MySQL", "PostgreSQL", "MariaDB", "Postgres Pro", "Microsoft SQL Server",
                                    "Google Cloud SQL for MySQL", "Java"};
    EXPECT_EQ(directionsConvertedInto(rules(), directions), QStringList({"MySQL", "PostgreSQL", "MariaDB", "Postgres Pro"}));
    EXPECT_EQ(directionsConvertedFrom(rules(), directions),
              QStringList({"MySQL", "PostgreSQL", "MariaDB", "Postgres Pro", "SQLite"}));

    morvane::testing::TempDir folder;
    auto map = [&](std::string const& name, std::string const& condition) {
        folder.write(name + "/.dat/rules.dat",
                     "<XSLTMap><Stage name=\"Direction\"><XSLT type=\"Precompiled\" path=\"Direction/a.xslt\">" +
                         condition + "</XSLT></Stage></XSLTMap>");
        return QString::fromStdString((folder / name).string());
    };
    const QString fromSqlite = map("sqlite", "Exp(Ver(VQDB_DB_UNKNOWN),Ver(VQDB_DB_POSTGRESQL))");
    EXPECT_EQ(directionsConvertedInto(fromSqlite, directions), QStringList({"PostgreSQL", "Postgres Pro"}));
    EXPECT_EQ(directionsConvertedFrom(fromSqlite, directions), QStringList({"SQLite"}));
    const QString unread = map("unread", "Exp(Ver(VQDB_DB_MySQL),Ver(VQDB_DB_POSTGRESQL)) &amp;&amp; Other()");
    const QString none = QString::fromStdString((folder / "none").string());
    for (const QString& rulesFolder : {unread, none}) {
        SCOPED_TRACE(rulesFolder.toStdString());
        EXPECT_TRUE(directionsConvertedInto(rulesFolder, directions).isEmpty());
        EXPECT_TRUE(directionsConvertedFrom(rulesFolder, directions).isEmpty());
    }
}
