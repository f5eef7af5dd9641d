// The edits of the data type mapping grid reach the target from every
// source the wizard reads: a SQLite file, a PostgreSQL and a MariaDB
// database are read through the wizard's own connector and collector (the
// real ODBC drivers), a column's target type is changed and another column
// is taken out of the export in the grid's model, the project file the
// wizard writes drives the real converter, and VQImLA loads the result into
// a throwaway PostgreSQL 15, whose catalogue and rows are then read back.
#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "model/DMColumn.h"
#include "model/DMDatabase.h"
#include "model/DMMappingModels.h"
#include "model/DMTable.h"
#include "model/ProjectFile.h"
#include "query/DBCollector.h"
#include "shell/DMWizard.h"
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "testing/WizardTestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::RunIn;
using A = DMAbstractObject;

namespace {

class AsWizardConnector {
public:
    explicit AsWizardConnector(DBConnector& connector) { DMWizard::m_dbConnector = &connector; }
    ~AsWizardConnector() { DMWizard::m_dbConnector = nullptr; }
};

// The row of the named column in the grid's model.
int rowOf(const DMColumnsDataTypeMapping& grid, const QString& column)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.data(grid.index(r, 0)).toString() == column)
            return r;
    return -1;
}

// The rows of every source, the table's columns in the order the user
// created them: name is retyped, secret is not exported.
const char* const kRows = "INSERT INTO items VALUES (1, 'bolt', 'k1', 10), (2, 'nut''s', 'k2', 0), (3, NULL, NULL, 7);";

} // namespace

TEST(GridEditsRun, ATypeChangedAndAColumnLeftOutInTheGridReachPostgreSqlFromEverySource)
{
    WizardHome home;
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const fs::path lite = home.path() / "edits.db";
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", lite.string(),
         std::string("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), secret VARCHAR(30), qty INTEGER);") +
             kRows});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    pg.query("DROP DATABASE IF EXISTS wz_edits_src WITH (FORCE)");
    pg.query("CREATE DATABASE wz_edits_src");
    pg.query(std::string("CREATE TABLE items (id integer PRIMARY KEY, name varchar(20), secret varchar(30), qty integer);") +
                 kRows,
             "wz_edits_src");
    my.query("DROP DATABASE IF EXISTS wz_edits_src; CREATE DATABASE wz_edits_src CHARACTER SET utf8mb4");
    my.query(std::string("CREATE TABLE items (id int PRIMARY KEY, name varchar(20), secret varchar(30), qty int);") + kRows,
             "wz_edits_src");

    const struct {
        const char* dsn;
        std::string section;
        const char* user;
        const char* table;  // the table's path in the object tree
        const char* target;
    } sources[] = {
        {"lite_edits", sqliteSection(lite), "", "Tables\nitems", "wz_edits_lite"},
        {"pg_edits", postgresSection("wz_edits_src"), "postgres", "Tables\npublic\nitems", "wz_edits_pg"},
        {"my_edits", mariaDbSection("wz_edits_src"), "root", "Tables\nwz_edits_src\nitems", "wz_edits_my"},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.dsn);
        addDataSource(home, source.dsn, source.section);
        DBConnector connector(nullptr);
        AsWizardConnector asWizard(connector);
        ASSERT_TRUE(connector.Connect(source.dsn, source.user, ""));
        connector.FillObjectsList();
        connector.Disconnect();
        // The user's selection: the source's tables (a MariaDB source lists
        // its user accounts too, which no rule set converts).
        ASSERT_TRUE(connector.dbStruct.contains("Tables"));
        DbStruct tables;
        tables["Tables"] = connector.dbStruct["Tables"];
        DMDatabase selection(tables, nullptr);
        auto* table = dynamic_cast<DMTable*>(selection.find(source.table, 0));
        ASSERT_NE(table, nullptr);
        DBCollector& collector = DBCollector::GetInstance();
        ASSERT_TRUE(collector.InitializeWith(source.dsn, true, source.user, "", 0));
        table->loadColumns();
        collector.Disconnect();

        // The grid as the options page shows it; the edits as a user makes
        // them, a type the target cannot take refused with its reason.
        DMColumnsDataTypeMapping grid;
        grid.setModelData(table->columns());
        ASSERT_EQ(grid.rowCount(), 4);
        const int name = rowOf(grid, "name"), secret = rowOf(grid, "secret");
        ASSERT_GE(name, 0);
        ASSERT_GE(secret, 0);
        EXPECT_EQ(grid.data(grid.index(name, 2)).toString().toUpper(), "VARCHAR(20)");
        QSignalSpy refused(&grid, &DMAbstractTableModel::editRefused);
        EXPECT_FALSE(grid.setData(grid.index(name, 3), "NOTATYPE(("));
        ASSERT_EQ(refused.count(), 1);
        EXPECT_TRUE(grid.setData(grid.index(name, 3), "VARCHAR(99)"));
        EXPECT_TRUE(grid.setData(grid.index(secret, 1), Qt::Unchecked, Qt::CheckStateRole));

        ProjectSourceFacts facts;
        facts.databaseName = connector.databaseName;
        facts.dbmsType = QString::number(static_cast<quint64>(connector.versionInfo.dbmsType));
        facts.dbmsName = connector.dbmsName;
        facts.dataSourceName = connector.dataSourceName;
        QByteArray document;
        QString error;
        ASSERT_TRUE(projectFile::buildFull(facts, QString(), &selection, document, error))
            << error.toStdString();
        ASSERT_TRUE(document.contains("target=\"VARCHAR(99)\"")) << document.toStdString();
        ASSERT_TRUE(document.contains("export=\"No\"")) << document.toStdString();

        pg.query(std::string("DROP DATABASE IF EXISTS ") + source.target + " WITH (FORCE)");
        pg.query(std::string("CREATE DATABASE ") + source.target);
        const fs::path folder = home.path() / source.dsn;
        const fs::path out = morvane::testing::MakeRunFolder(folder, "[" + std::string(source.dsn) + "]\n" + source.section, "");
        QFile project(QString::fromStdString((folder / "morvane.xml").string()));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write(document);
        project.close();
        const auto converted = RunIn(
            folder, "Morvane",
            {std::string("/D=") + source.dsn, std::string("/U=") + source.user, "/PRJF=" + (folder / "morvane.xml").string(),
             "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()), std::string("/TD=") + source.target,
             "/TU=" + pg.user(), "/IMPS=Unix", "/EMPS", "/DIR=" + out.string() + "/"});
        ASSERT_EQ(converted.exitCode, 0) << Describe(converted);
        const auto imported =
            RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
        ASSERT_EQ(imported.exitCode, 0) << Describe(imported);

        // secret is gone, name has the type typed in the grid.
        EXPECT_EQ(pg.query("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM information_schema.columns "
                           "WHERE table_name = 'items'",
                           source.target),
                  "id,name,qty");
        EXPECT_EQ(pg.query("SELECT data_type || '(' || character_maximum_length || ')' FROM information_schema.columns "
                           "WHERE table_name = 'items' AND column_name = 'name'",
                           source.target),
                  "character varying(99)");
        EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || coalesce(name, 'N') || ':' || qty, '|' ORDER BY id) FROM items",
                           source.target),
                  "1:bolt:10|2:nut's:0|3:N:7");
        pg.query(std::string("DROP DATABASE ") + source.target + " WITH (FORCE)");
    }
    pg.query("DROP DATABASE wz_edits_src WITH (FORCE)");
    my.query("DROP DATABASE wz_edits_src");
}
