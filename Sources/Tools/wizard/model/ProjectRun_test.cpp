// A project file written by the object model drives the real converter: a
// throwaway PostgreSQL source is converted with /PRJF into PostgreSQL and
// into MariaDB, the generated scripts run through VQImLA with psql and
// mariadb, and the targets' information_schema shows the renamed schema,
// table and column and the changed global type.
#include "model/DMColumn.h"
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "model/DMTable.h"
#include "model/ProjectFile.h"
#include "model/testing/ModelTestSupport.h"

#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <QDomDocument>
#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using A = DMAbstractObject;

namespace {

// The generated odbc.ini gives this path as its Driver, so the driver needs no entry in
// odbcinst.ini.
const char* kPsqlOdbc = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";
// One role name serves both servers. It appears in the pg_hba.conf line, in the grants and in each
// leg's /TU argument, which must agree.
const char* kRole = "morvane_wz";

// A new password of 18 characters is made on each run: "Wz" and 16 random ones. Only letters and
// digits are used, so it fits into the quoted SQL literals below without escaping.
std::string makePassword()
{
    std::random_device device;
    std::mt19937 random(device());
    const std::string letters = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password = "Wz";
    for (int i = 0; i < 16; ++i)
        password += letters[random() % letters.size()];
    return password;
}

struct Step {
    int exitCode = -1;
    std::string output;
};

// A command line in the folder with its own ODBC configuration; passwords
// arrive through the environment only.
Step run(const fs::path& folder, const std::string& environment, const std::string& command)
{
    const std::string f = folder.string();
    // The environment text goes in unquoted so that the shell expands $WZ_PASSWORD itself, while
    // the folder stands in single quotes and must not contain one. Input comes from /dev/null, so
    // a program that prompts gets end of file instead of waiting. Leak detection is off so that a
    // sanitizer's leak report cannot change the exit code.
    const std::string line = "cd '" + f + "' && ODBCINI='" + f + "/odbc.ini' ODBCSYSINI='" + f + "' " + environment +
                             " ASAN_OPTIONS=detect_leaks=0 " + command + " </dev/null >'" + f + "/step.txt' 2>&1";
    const int status = std::system(line.c_str());
    Step step;
    // std::system returns a wait status, not the exit code: a command that exits with 3 gives 768
    // on Linux, from which WEXITSTATUS takes 3. If the shell did not exit normally the result is
    // -1.
    step.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    step.output = readFile(folder / "step.txt");
    return step;
}

DB_VERSION_INFO postgres15()
{
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_POSTGRESQL;
    v.majorVersion = 15;
    return v;
}

class ProjectRun : public ModelTest {};

} // namespace

TEST_F(ProjectRun, WizardProjectFileRenamesAndRetypesInPostgreSqlAndMariaDb)
{
    // Both servers are shared instances and the database names below are fixed, so other tests on
    // the same instances must not use them.
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string password = makePassword();
    // The variable is set in this process so that the shells started by run inherit it.
    setenv("WZ_PASSWORD", password.c_str(), 1);
    pg.query("CREATE DATABASE wz_source");
    // The tables go into wz_source, which the previous query had to create first. The second row's
    // NULL note is what makes the final count 1 rather than 2.
    pg.query("CREATE SCHEMA shop; CREATE TABLE shop.orders (id integer PRIMARY KEY, amount integer NOT NULL, "
             "note varchar(40)); INSERT INTO shop.orders VALUES (1, 10, 'first'), (2, 20, NULL);",
             "wz_source");
    {
        const fs::path hba = pg.folder() / "data" / "pg_hba.conf";
        const std::string old = readFile(hba);
        // PostgreSQL uses the first pg_hba.conf line that matches, so the role's line goes before
        // the old ones. The old text is read before the file is truncated, and the temporary
        // stream closes here, ahead of the reload below.
        std::ofstream(hba, std::ios::trunc) << "host all " << kRole << " 127.0.0.1/32 scram-sha-256\n" << old;
        // The encryption setting precedes CREATE ROLE because it decides how the password is
        // stored, and scram-sha-256 logins need a SCRAM verifier. The reload at the end makes the
        // server read the new line.
        pg.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE " + std::string(kRole) + " LOGIN PASSWORD '" +
                 password + "'; CREATE DATABASE wz_pg OWNER " + kRole + "; SELECT pg_reload_conf()");
        // The converter writes no CREATE SCHEMA: the schema the project maps
        // to is the target's, prepared as a DBA prepares it.
        pg.query("CREATE SCHEMA sales AUTHORIZATION " + std::string(kRole), "wz_pg");
    }
    my.query("CREATE DATABASE wz_my CHARACTER SET utf8mb4; CREATE DATABASE sales CHARACTER SET utf8mb4; "
             "CREATE USER '" + std::string(kRole) + "'@'127.0.0.1' IDENTIFIED BY '" + password +
             "'; GRANT ALL ON *.* TO '" + kRole + "'@'127.0.0.1'; SET GLOBAL local_infile = 1;");

    // The selection as the wizard holds it after the user's edits: schema
    // shop as sales, table orders as purchases, column note as remark, and
    // the global type of integer changed to bigint.
    setSource(VQDB_DB_POSTGRESQL);
    DbStruct read;
    read["Tables"] = typed({{"shop", {row("orders")}}});
    DMDatabase database(read, nullptr);
    database.find("Tables\nshop", 0)->setAttribute(A::AttrTargetName, "sales");
    auto* orders = static_cast<DMTable*>(database.find("Tables\nshop\norders", 0));
    orders->setAttribute(A::AttrTargetName, "purchases");
    QDomDocument columns;
    columns.setContent(QString(R"x(<Columns><Column name="id" nullable="NO"/><Column name="amount" nullable="NO"/>
        <Column name="note" nullable="YES"/></Columns>)x"));
    for (QDomElement e = columns.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        new DMColumn(e, orders);
    orders->find("note", 0)->setAttribute(A::AttrTargetName, "remark");
    database.loadGlobalMapping(postgres15(), postgres15(), {});
    bool retyped = false;
    // Integer may appear under several spellings, so names are compared in upper case and the loop
    // changes all matches instead of stopping at the first.
    for (DMDataType* type : database.getDataTypes()) {
        const QString name = type->attribute(A::AttrTypeName).toString().toUpper();
        if (name == "INT" || name == "INTEGER" || name == "INT4") {
            type->setAttribute(A::AttrTargetType, "BIGINT");
            retyped = true;
        }
    }
    // Without a match the test would convert with the default types, so it stops here rather than
    // fail later on a less telling column list.
    ASSERT_TRUE(retyped);

    ProjectSourceFacts facts;
    facts.databaseName = "wz_source";
    facts.dbmsType = QString::number(VQDB_DB_POSTGRESQL);
    facts.dbmsName = "PostgreSQL";
    facts.dbmsVersion = "15";
    facts.majorDbmsVersion = "15";
    facts.dataSourceName = "wz_source";
    QByteArray bytes;
    QString error;
    // The document is built once and both legs use the same bytes. The target is chosen by /TARGET
    // on the command line, not by the project file.
    ASSERT_TRUE(projectFile::buildFull(facts, projectFile::defaultSystemSchemas(postgres15()), &database, bytes, error))
        << error.toStdString();

    morvane::testing::TempDir work;
    // The servers' ports are known only at run time, so each leg passes its own through
    // morvane.ini. The MariaDB leg writes the port under both section names.
    const struct {
        const char* folder;
        const char* target;
        std::string targetArgs;
        std::string iniText;
    } legs[] = {
        {"to-postgresql", "PostgreSQL", "/TVER=15 /TH=127.0.0.1 /TD=wz_pg /TU=" + std::string(kRole),
         "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n"},
        {"to-mariadb", "MariaDB", "/TH=127.0.0.1 /TD=wz_my /TU=" + std::string(kRole),
         "[mysql]\nPORT=" + std::to_string(my.port()) + "\n[mariadb]\nPORT=" + std::to_string(my.port()) + "\n"},
    };
    for (const auto& leg : legs) {
        SCOPED_TRACE(leg.target);
        const fs::path folder = work / leg.folder;
        fs::create_directories(folder / "out");
        // Constructing the stream creates an empty file, so the folder named by ODBCSYSINI has its
        // own odbcinst.ini.
        std::ofstream(folder / "odbcinst.ini");
        std::ofstream(folder / "odbc.ini") << "[wz_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                           << pg.port() << "\nDatabase=wz_source\nUsername=" << pg.user() << "\n";
        std::ofstream(folder / "morvane.ini") << leg.iniText;
        QFile project(QString::fromStdString((folder / "morvane.xml").string()));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write(bytes);
        // The file is closed explicitly because the object is still in scope when the converter
        // starts, and buffered bytes might not have reached the disk.
        project.close();
        const std::string out = (folder / "out").string();
        const Step convert =
            run(folder, "MORVANE_SOURCE_PASSWORD= MORVANE_TARGET_PASSWORD=\"$WZ_PASSWORD\"",
                "'" MORVANE_BIN_DIR "/Morvane' /D=wz_source /U=postgres '/PRJF=" + (folder / "morvane.xml").string() +
                    "' /TARGET=" + leg.target + " " + leg.targetArgs + " /IMPS=Unix /EMPS /DIR='" + out + "/'");
        // A failed conversion leaves nothing to import, so the whole test ends here, including any
        // leg still to come.
        ASSERT_EQ(convert.exitCode, 0) << convert.output;
        ASSERT_TRUE(fs::exists(folder / "out" / "morvane_all.sh")) << convert.output;
        // The import is given the target's password again, as the wizard's
        // launcher is: the output folder holds none.
        const Step import = run(folder / "out", "MORVANE_TARGET_PASSWORD=\"$WZ_PASSWORD\"",
                                "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out + "/morvane_all.sh' /D=" + leg.target + " /RPT");
        // The generated SQL is collected so that a failed import shows the scripts it ran next to
        // its output.
        std::string scripts;
        for (const auto& entry : fs::recursive_directory_iterator(folder / "out")) {
            if (entry.is_regular_file() && entry.path().extension() == ".sql")
                scripts += entry.path().string() + ":\n" + readFile(entry.path()) + "\n";
        }
        // EXPECT lets the second leg run even when the first import fails.
        EXPECT_EQ(import.exitCode, 0) << import.output << scripts;
    }

    // The source's integer columns id and amount must arrive as bigint, and note varchar(40) as
    // remark. The data_type column leaves out the length, hence plain "character varying".
    // Ordering by position keeps the text stable.
    EXPECT_EQ(pg.query("SELECT string_agg(column_name || ' ' || data_type, ', ' ORDER BY ordinal_position) "
                       "FROM information_schema.columns WHERE table_schema = 'sales' AND table_name = 'purchases'",
                       "wz_pg"),
              "id bigint, amount bigint, remark character varying");
    // This shows that rows were loaded and not just the table created: of the two source rows one
    // has 'first' and the other NULL.
    EXPECT_EQ(pg.query("SELECT count(*) FROM sales.purchases WHERE remark = 'first'", "wz_pg"), "1");
    // The query does not filter by schema, so purchases must be the only table of that name on the
    // server.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(column_name, ' ', data_type) ORDER BY ordinal_position SEPARATOR ', ') "
                       "FROM information_schema.columns WHERE table_name = 'purchases'"),
              "id bigint, amount bigint, remark varchar");
}
