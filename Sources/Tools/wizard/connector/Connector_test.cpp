// The source connector on real servers through their ODBC drivers: the
// identification after connecting, refused and awkward logins, and the
// catalogue read compared with what the servers' own clients list.
#include "connector/DBConnector.h"
#include "connector/XmlQueryReader.h"
#include "connector/testing/ConnectorTestSources.h"
#include "model/DMDatabase.h"
#include "model/ProjectFile.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "testing/WizardTestSupport.h"

#include <QFile>

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

// The trace of the connector, in a file of the test's HOME.
class Trace {
public:
    explicit Trace(const WizardHome& home) : m_path(home.qpath() + "/trace.log")
    {
        DMWzdLogger::getInstance().open(m_path, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }
    QString text() const
    {
        QFile file(m_path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    QString m_path;
};

// The wizard's connector while the test's connector lives: the nodes built
// from the read ask it for the source's quoting.
class AsWizardConnector {
public:
    explicit AsWizardConnector(DBConnector& connector) { DMWizard::m_dbConnector = &connector; }
    ~AsWizardConnector() { DMWizard::m_dbConnector = nullptr; }
};

std::set<std::string> lines(const std::string& out)
{
    std::set<std::string> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            rows.insert(line);
    return rows;
}

// "schema|name" of every record of a type, names as listed.
std::set<std::string> listed(const DBConnector& connector, const QString& type)
{
    std::set<std::string> rows;
    const DbStruct::DbTypedObjectData data = connector.dbStruct.value(type);
    for (auto it = data.schemas.constBegin(); it != data.schemas.constEnd(); ++it)
        for (const DbObject& object : it.value().objects)
            rows.insert((it.key() + "|" + object.name + object.displayName).toStdString());
    return rows;
}

} // namespace

TEST(Connector, PostgresIdentifiedWithItsQuerySetThroughUserAndFileDsn)
{
    WizardHome home;
    Trace trace(home);
    addDataSource(home, "pg", postgresSection("postgres"));
    const std::filesystem::path fileDsn = home.path() / "pg.dsn";
    std::ofstream(fileDsn) << "[ODBC]\n" << postgresSection("postgres");
    for (const QString& source : {QString("pg"), QString::fromStdString(fileDsn.string())}) {
        BoxCatcher boxes("Close");
        DBConnector connector(nullptr);
        ASSERT_TRUE(connector.Connect(source, "postgres", "")) << source.toStdString() << " "
                                                                 << boxes.texts().join("\n").toStdString();
        EXPECT_EQ(connector.versionInfo.dbmsType, VQDB_DB_POSTGRESQL);
        EXPECT_EQ(connector.versionInfo.dbmsSubType, -1);
        EXPECT_EQ(connector.versionInfo.majorVersion, 15);
        EXPECT_EQ(connector.queryFileName, "PostgreSQL.xml");
        EXPECT_EQ(connector.databaseName, "postgres");
        EXPECT_EQ(connector.nameHelper.encloseOpen, '"');
        connector.Disconnect();
    }
    EXPECT_TRUE(trace.text().contains("Query file name: PostgreSQL.xml")) << trace.text().toStdString();
}

TEST(Connector, MariaDbAndSqliteIdentified)
{
    WizardHome home;
    Trace trace(home);
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("CREATE DATABASE IF NOT EXISTS shop");
    addDataSource(home, "maria", mariaDbSection("shop"));
    addDataSource(home, "lite", sqliteSection(home.path() / "lite.db"));
    {
        DBConnector connector(nullptr);
        ASSERT_TRUE(connector.Connect("maria", "root", ""));
        EXPECT_EQ(connector.versionInfo.dbmsType, VQDB_DB_MySQL);
        EXPECT_EQ(connector.versionInfo.dbmsSubType, 1);
        EXPECT_EQ(connector.versionInfo.majorVersion, 10);
        EXPECT_EQ(connector.versionInfo.minorVersion, 11);
        EXPECT_EQ(connector.queryFileName, "MariaDB.xml");
        EXPECT_EQ(connector.nameHelper.encloseOpen, '`');
        connector.Disconnect();
    }
    {
        DBConnector connector(nullptr);
        ASSERT_TRUE(connector.Connect("lite", "", ""));
        EXPECT_EQ(connector.versionInfo.dbmsType, kVQDBUnknownDatabaseType);
        EXPECT_EQ(connector.queryFileName, "All.xml");
        connector.Disconnect();
    }
    EXPECT_TRUE(trace.text().contains("Query file name: MariaDB.xml"));
    EXPECT_TRUE(trace.text().contains("Query file name: All.xml"));
}

TEST(Connector, RefusedPasswordShowsTheDriverTextAndAwkwardPasswordsLogIn)
{
    WizardHome home;
    Trace trace(home);
    addPasswordRole();
    addDataSource(home, "pgpw", postgresSection("postgres"));
    {
        BoxCatcher boxes("Close", "connector-connection-error");
        DBConnector connector(nullptr);
        EXPECT_FALSE(connector.Connect("pgpw", kPgRole, "wrong"));
        connector.Disconnect();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith("<b>Connection error!</b><br>"));
        EXPECT_TRUE(boxes.texts()[0].contains("password authentication failed")) << boxes.texts()[0].toStdString();
    }
    {
        BoxCatcher boxes("Close");
        DBConnector connector(nullptr);
        EXPECT_TRUE(connector.Connect("pgpw", kPgRole, kPgPassword));
        connector.Disconnect();
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    {
        // A user that tries to add a driver of its own is only a wrong user.
        BoxCatcher boxes("Close");
        DBConnector connector(nullptr);
        const QString user = ";DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=/tmp/x.db";
        EXPECT_FALSE(connector.Connect("pgpw", user, ""));
        connector.Disconnect();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].contains("Connection error!"));
    }
    EXPECT_FALSE(trace.text().contains(kPgPassword));
    EXPECT_FALSE(trace.text().contains("wrong"));
    // The password stays out of the connection string's syntax.
    EXPECT_EQ(DBConnector::connectionString("pg", "u", "a;b}c"), "DSN=pg;UID=u;PWD={a;b}}c}");
    EXPECT_EQ(DBConnector::connectionString("x.DSN", "", " p"), "FILEDSN=x.DSN;UID=;PWD={ p}");
}

TEST(Connector, PostgresCatalogueReadEqualsTheServersOwnCatalogue)
{
    WizardHome home;
    Trace trace(home);
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE DATABASE \"o'db\"");
    pg.query(R"(
        CREATE SCHEMA "s.x";
        CREATE SCHEMA "Ünï";
        CREATE TABLE public.emp (id int primary key, name text);
        CREATE TABLE "s.x"."a.b" (id int);
        CREATE TABLE "Ünï"."Tëst ""q""" (id int);
        CREATE VIEW public.emp_v AS SELECT * FROM public.emp;
        CREATE FUNCTION public.calc(a int) RETURNS int LANGUAGE sql AS 'SELECT a';
        CREATE FUNCTION public.calc(a text) RETURNS text LANGUAGE sql AS 'SELECT a';
        CREATE PROCEDURE public.p() LANGUAGE sql AS 'SELECT 1';
        CREATE FUNCTION public.trg() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';
        CREATE TRIGGER emp_t BEFORE INSERT ON public.emp FOR EACH ROW EXECUTE FUNCTION public.trg();
        CREATE SEQUENCE public.seq1;
    )", "o'db");
    addDataSource(home, "pgcat", postgresSection("o'db"));
    DBConnector connector(nullptr);
    AsWizardConnector asWizard(connector);
    ASSERT_TRUE(connector.Connect("pgcat", "postgres", ""));
    EXPECT_EQ(connector.databaseName, "o'db");
    connector.FillObjectsList();
    connector.Disconnect();

    auto catalogue = [&](const std::string& sql) { return lines(pg.query(sql, "o'db")); };
    const std::string outside = " NOT IN ('pg_catalog', 'information_schema', 'pg_toast') ";
    // Names holding a full stop are listed in double quotes.
    const std::string enclose = "CASE WHEN %1 LIKE '%.%' THEN '\"' || %1 || '\"' ELSE %1 END";
    auto e = [&](const std::string& column) {
        std::string text = enclose;
        for (std::size_t at; (at = text.find("%1")) != std::string::npos;)
            text.replace(at, 2, column);
        return text;
    };
    EXPECT_EQ(listed(connector, "Tables"),
              catalogue("SELECT " + e("n.nspname") + " || '|' || " + e("c.relname") +
                        " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r','p') "
                        "AND NOT c.relispartition AND n.nspname" + outside));
    EXPECT_EQ(listed(connector, "Views"),
              catalogue("SELECT n.nspname || '|' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                        "c.relnamespace WHERE c.relkind = 'v' AND n.nspname" + outside));
    EXPECT_EQ(listed(connector, "Sequences"), (std::set<std::string>{"public|seq1"}));
    EXPECT_EQ(listed(connector, "Functions"), (std::set<std::string>{"public|calc", "public|calc(2)", "public|trg"}));
    EXPECT_EQ(listed(connector, "Stored Procedures"), (std::set<std::string>{"public|p"}));
    EXPECT_EQ(listed(connector, "Triggers").size(), 1u);
    // Overloads are told apart by their specific names.
    const auto functions = connector.dbStruct.value("Functions").schemas.value("public").objects;
    ASSERT_EQ(functions.size(), 3);
    EXPECT_NE(functions[0].uniqueName, functions[1].uniqueName);
    EXPECT_EQ(functions[0].subtype, Overloaded);

    ASSERT_NE(connector.catalogueDatabase, nullptr);
    ASSERT_NE(connector.sourceDatabase, nullptr);
    ASSERT_NE(connector.selectedDatabase, nullptr);
    EXPECT_EQ(connector.catalogueDatabase->attribute(DMAbstractObject::AttrDatabaseName).toString(), "o'db");
    EXPECT_EQ(connector.sourceDatabase->attribute(DMAbstractObject::AttrDbmsType).toString(), "8");
    EXPECT_EQ(connector.selectedDatabase->childsCount(false), connector.dbStruct.size());
    EXPECT_EQ(connector.selectedDatabase->objectsCount(), 0);
    EXPECT_EQ(connector.sourceDatabase->objectsCount(), connector.catalogueDatabase->objectsCount());
    EXPECT_GT(connector.sourceDatabase->objectsCount(), 8);
}

TEST(Connector, MariaDbCatalogueReadEqualsTheServersOwnCatalogue)
{
    WizardHome home;
    Trace trace(home);
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("CREATE DATABASE IF NOT EXISTS shop");
    maria.query("CREATE TABLE `Ünï t` (id int); CREATE TABLE emp (id int); CREATE VIEW emp_v AS SELECT * FROM emp;"
                "CREATE PROCEDURE p() SELECT 1; CREATE FUNCTION f() RETURNS int RETURN 1;"
                "CREATE TRIGGER emp_t BEFORE INSERT ON emp FOR EACH ROW SET @x = 1;"
                "CREATE USER IF NOT EXISTS 'wz_user'@'%' IDENTIFIED BY 'x'",
                "shop");
    addDataSource(home, "mariacat", mariaDbSection("shop"));
    DBConnector connector(nullptr);
    AsWizardConnector asWizard(connector);
    ASSERT_TRUE(connector.Connect("mariacat", "root", ""));
    connector.FillObjectsList();
    connector.Disconnect();
    auto catalogue = [&](const std::string& sql) { return lines(maria.query(sql, "shop")); };
    EXPECT_EQ(listed(connector, "Tables"),
              catalogue("SELECT CONCAT(table_schema, '|', table_name) FROM information_schema.tables WHERE "
                        "table_schema = 'shop' AND table_type = 'BASE TABLE'"));
    EXPECT_EQ(listed(connector, "Views"), (std::set<std::string>{"shop|emp_v"}));
    EXPECT_EQ(listed(connector, "Stored Procedures"), (std::set<std::string>{"shop|p"}));
    EXPECT_EQ(listed(connector, "Functions"), (std::set<std::string>{"shop|f"}));
    EXPECT_EQ(listed(connector, "Triggers"), (std::set<std::string>{"shop|emp_t"}));
    // Accounts have no schema.
    const std::set<std::string> accounts = listed(connector, "User Accounts");
    EXPECT_FALSE(accounts.empty());
    for (const std::string& account : accounts)
        EXPECT_EQ(account.front(), '|') << account;
    // Each account once, named as the converter names it: user and host,
    // the anonymous account of a host not a blank row.
    EXPECT_TRUE(accounts.count("|'wz_user'@'%'")) << [&] {
        std::string all;
        for (const std::string& a : accounts)
            all += a + " ";
        return all;
    }();
    maria.query("CREATE USER IF NOT EXISTS ''@'localhost'; CREATE USER IF NOT EXISTS 'wz_user'@'127.0.0.1'");
    ASSERT_TRUE(connector.Connect("mariacat", "root", ""));
    connector.FillObjectsList();
    connector.Disconnect();
    const std::set<std::string> again = listed(connector, "User Accounts");
    for (const char* account : {"|'wz_user'@'%'", "|'wz_user'@'127.0.0.1'", "|''@'localhost'"})
        EXPECT_TRUE(again.count(account)) << account;
    const std::string users = maria.query("SELECT count(*) FROM mysql.user");
    EXPECT_EQ(again.size(), std::stoul(users)) << users;
    maria.query("DROP USER ''@'localhost'; DROP USER 'wz_user'@'127.0.0.1'");
}

// An ordinary account may not read mysql.user: its listing goes on without
// a box, and the accounts folder carries the server's refusal as its note.
TEST(Connector, MariaDbAccountWithoutTheUserTableListsWithoutABox)
{
    WizardHome home;
    Trace trace(home);
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("CREATE DATABASE IF NOT EXISTS plain_shop");
    maria.query("CREATE TABLE IF NOT EXISTS plain_items (id int)", "plain_shop");
    maria.query("CREATE USER IF NOT EXISTS 'wz_plain'@'localhost' IDENTIFIED BY 'pl41n-pw'; "
                "GRANT ALL ON plain_shop.* TO 'wz_plain'@'localhost'");
    addDataSource(home, "mariaplain", mariaDbSection("plain_shop"));
    DBConnector connector(nullptr);
    AsWizardConnector asWizard(connector);
    BoxCatcher boxes("OK");
    ASSERT_TRUE(connector.Connect("mariaplain", "wz_plain", "pl41n-pw"));
    connector.FillObjectsList();
    connector.Disconnect();
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(listed(connector, "Tables"), (std::set<std::string>{"plain_shop|plain_items"}));
    const QString note = connector.dbStruct.value("User Accounts").error;
    EXPECT_TRUE(note.contains("denied", Qt::CaseInsensitive)) << note.toStdString();
}

TEST(Connector, SqliteGivesTablesAndViewsAlone)
{
    WizardHome home;
    Trace trace(home);
    const std::filesystem::path db = home.path() / "lite.db";
    const auto made = morvane::testing::runProcess({"sqlite3", db.string()},
                                                   "create table t (id int); create view v as select * from t;\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db.string()},
                                           "create trigger tr after insert on t begin select 1; end;\n")
                  .exitCode,
              0);
    addDataSource(home, "litecat", sqliteSection(db));
    DBConnector connector(nullptr);
    AsWizardConnector asWizard(connector);
    ASSERT_TRUE(connector.Connect("litecat", "", ""));
    connector.FillObjectsList();
    connector.Disconnect();
    // A SQLite file's triggers are read too (for manual work).
    EXPECT_EQ(connector.dbStruct.keys(), (QList<QString>{"Tables", "Triggers", "Views"}));
    EXPECT_EQ(listed(connector, "Tables"), (std::set<std::string>{"|t"}));
    EXPECT_EQ(listed(connector, "Views"), (std::set<std::string>{"|v"}));
    EXPECT_EQ(listed(connector, "Triggers"), (std::set<std::string>{"|tr"}));
}

TEST(Connector, RejectedQueriesAreNotesAndViewsFallBackToTheDriversCatalogue)
{
    WizardHome home;
    Trace trace(home);
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE VIEW public.v1 AS SELECT 1 AS one");
    addDataSource(home, "pgrej", postgresSection("postgres"));
    DBConnector connector(nullptr);
    ASSERT_TRUE(connector.Connect("pgrej", "postgres", ""));
    connector.queryReader =
        new XmlQueryReader(QStringLiteral(MORVANE_FIXTURES_DIR "/../connector/fixtures/RejectedQueries.xml"), 15);
    BoxCatcher boxes("OK");
    DbStruct::DbTypedObjectData views;
    bool found = false;
    connector.GetObjects(views, 1, found);
    DbStruct::DbTypedObjectData procedures;
    bool procFound = false;
    connector.GetObjects(procedures, 2, procFound);
    connector.Disconnect();
    EXPECT_TRUE(found);
    EXPECT_TRUE(views.error.isEmpty());
    EXPECT_TRUE(views.schemas.value("public").objects.size() == 1 &&
                views.schemas.value("public").objects[0].name == "v1");
    EXPECT_TRUE(procFound);
    // A refused query is a note on its folder (the read error the object
    // tree shows), not a box that stops the listing.
    EXPECT_TRUE(procedures.error.contains("no_such_table")) << procedures.error.toStdString();
    EXPECT_TRUE(procedures.schemas.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_TRUE(trace.text().contains("Trying to use ODBC functions..."));
}

TEST(Connector, Db2SystemSchemasAndCutNamesOnATestSet)
{
    WizardHome home;
    Trace trace(home);
    const std::filesystem::path db = home.path() / "db2.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db.string()}, "create table x (id int);\n").exitCode, 0);
    addDataSource(home, "litedb2", sqliteSection(db));
    DBConnector connector(nullptr);
    ASSERT_TRUE(connector.Connect("litedb2", "", ""));
    // The rules of a DB2 source, its catalogue played by SQLite.
    connector.versionInfo.dbmsType = VQDB_DB_DB2;
    connector.versionInfo.dbmsSubType = 0;
    connector.SetSystemSchemas(false, "SYSIBM;SYSCAT");
    EXPECT_EQ(connector.systemSchemas, "'SYSIBM', 'SYSCAT'");
    connector.queryReader =
        new XmlQueryReader(QStringLiteral(MORVANE_FIXTURES_DIR "/../connector/fixtures/Db2OnSqlite.xml"), 11);
    BoxCatcher boxes("OK");
    DbStruct::DbTypedObjectData tables, views;
    bool found = false;
    connector.GetObjects(tables, 0, found);
    EXPECT_EQ(tables.schemas.keys(), (QList<QString>{"APP", "sysibm"}));
    // The cut name is left out; the rows after it are read.
    connector.GetObjects(views, 1, found);
    ASSERT_EQ(views.schemas.value("APP").objects.size(), 2);
    EXPECT_EQ(views.schemas.value("APP").objects[1].name, "V2");
    EXPECT_TRUE(trace.text().contains("Row skipped")) << trace.text().toStdString();
    // The driver's own catalogue leaves out the system schemas too.
    DbStruct::DbTypedObjectData fallback = connector.GetSqlTables(DBConnector::Tables);
    EXPECT_EQ(fallback.schemas.size(), 1);
    // Every way out frees the listing's statement, an empty list of types
    // too (it was left allocated, and the next listing's replaced it).
    for (const int types : {int(DBConnector::Tables), int(DBConnector::Views), 0}) {
        connector.GetSqlTables(types);
        EXPECT_EQ(connector.statement, nullptr) << types;
    }
    connector.Disconnect();
}

TEST(Connector, PreviousProjectRestoresTheSelectionOfTheSameDatabase)
{
    WizardHome home;
    Trace trace(home);
    const std::filesystem::path db = home.path() / "prev.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db.string()},
                                           "create table t1 (id int); create table t2 (id int);"
                                           "create view v as select * from t1;\n")
                  .exitCode,
              0);
    addDataSource(home, "liteprev", sqliteSection(db));
    addDataSource(home, "liteother", sqliteSection(db));
    DBConnector connector(nullptr);
    AsWizardConnector asWizard(connector);
    auto read = [&](const QString& dsn) {
        ASSERT_TRUE(connector.Connect(dsn, "", ""));
        connector.FillObjectsList();
        connector.Disconnect();
    };
    read("liteprev");
    // Everything read is the selection the project file keeps.
    ProjectSourceFacts facts;
    facts.databaseName = connector.databaseName;
    facts.dbmsType = QString::number(static_cast<quint64>(connector.versionInfo.dbmsType));
    facts.dbmsName = connector.dbmsName;
    facts.dataSourceName = connector.dataSourceName;
    QByteArray document;
    QString error;
    ASSERT_TRUE(projectFile::buildFull(facts, QString(), connector.sourceDatabase, document, error))
        << error.toStdString();
    const QString path = home.qpath() + "/morvane.xml";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();

    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db.string()}, "drop table t2;\n").exitCode, 0);
    read("liteprev");
    connector.LoadFromProjectFile(path);
    ASSERT_NE(connector.selectedDatabase, nullptr);
    EXPECT_EQ(connector.selectedDatabase->objectsCount(), 2);  // t1 and v; t2 is gone
    EXPECT_NE(connector.selectedDatabase->find("Tables\nt1", 0), nullptr);
    EXPECT_EQ(connector.selectedDatabase->find("Tables\nt2", 0), nullptr);

    read("liteother");
    connector.LoadFromProjectFile(path);
    EXPECT_FALSE(connector.IsValidPreviousDmDatabase());
    EXPECT_EQ(connector.selectedDatabase->objectsCount(), 0);
    EXPECT_EQ(connector.selectedDatabase->childsCount(false), 3);  // tables, triggers, views

    // A file that does not read whole is named with its fault, and nothing
    // of it is selected; a file not there is a new project, no fault.
    struct Broken {
        const char* name;
        QByteArray bytes;
        const char* fault;  // "" when none
    };
    const Broken broken[] = {
        {"cut short", document.left(document.size() / 2), "at line"},
        {"another root", "<?xml version=\"1.0\"?><project/>", "its root element is <project>"},
        {"empty", "", "cannot be read"},
    };
    read("liteprev");
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(b.bytes);
        cut.close();
        connector.LoadFromProjectFile(path);
        EXPECT_TRUE(connector.projectReadError.contains(b.fault)) << connector.projectReadError.toStdString();
        EXPECT_TRUE(connector.projectReadError.contains(path)) << connector.projectReadError.toStdString();
        EXPECT_EQ(connector.selectedDatabase->objectsCount(), 0);
        EXPECT_TRUE(connector.selectionReadFrom.isEmpty());
    }
    connector.LoadFromProjectFile(home.qpath() + "/none.xml");
    EXPECT_TRUE(connector.projectReadError.isEmpty()) << connector.projectReadError.toStdString();
}

TEST(Connector, RefreshRereadsTheNamedTypesOnly)
{
    WizardHome home;
    Trace trace(home);
    const std::filesystem::path db = home.path() / "ref.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db.string()}, "create table t1 (id int);\n").exitCode, 0);
    addDataSource(home, "literef", sqliteSection(db));
    DBConnector connector(nullptr);
    AsWizardConnector asWizard(connector);
    ASSERT_TRUE(connector.Connect("literef", "", ""));
    connector.FillObjectsList();
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db.string()},
                                           "create table t2 (id int); create view v as select 1;\n")
                  .exitCode,
              0);
    connector.RefreshObjectsList({"Tables", "No Such Type"});
    connector.Disconnect();
    EXPECT_EQ(listed(connector, "Tables"), (std::set<std::string>{"|t1", "|t2"}));
    EXPECT_TRUE(listed(connector, "Views").empty());
    EXPECT_NE(connector.sourceDatabase->find("Tables\nt2", 0), nullptr);
    EXPECT_EQ(connector.sourceDatabase->childsCount(false), 3);  // tables, triggers, views
    EXPECT_EQ(connector.catalogueDatabase->find("Tables\nt2", 0), nullptr);
    EXPECT_TRUE(trace.text().contains("RefreshObjectsList: no object type No Such Type"));
}
