// Bodies and columns through the real access plug-in and the core's
// builder, compared with what the servers hold; the loader's error texts.
#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "query/DBCollector.h"
#include "query/ObjectsInfoLoaderManager.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "testing/WizardTestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <map>
#include <utility>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
namespace fs = std::filesystem;

namespace {

// The collector needs the wizard's connector (the source's version).
class CollectorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wizard holds a bare pointer to this fixture's member, so TearDown has to clear it
        // before the connector is destroyed.
        DMWizard::m_dbConnector = &connector;
        // Each test logs into its own home folder, and the file is truncated, so trace() shows
        // lines of the current test alone.
        DMWzdLogger::getInstance().open(home.qpath() + "/trace.log",
                                         QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }
    void TearDown() override { DMWizard::m_dbConnector = nullptr; }
    QString trace() const
    {
        QFile file(home.qpath() + "/trace.log");
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // Declared before the connector and therefore destroyed after it: the folder outlasts the
    // connector.
    WizardHome home;
    DBConnector connector{nullptr};
};

// Query output can carry a line end that the stored text does not have, which would spoil a search
// for it.
std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

} // namespace

// Asks the server itself for the expected texts where it can, so the test follows the server's own
// formatting of a view instead of a fixed string.
TEST_F(CollectorFixture, PostgresBodiesAndColumnsAreWhatTheServerHolds)
{
    auto& pg = morvane::testing::PgServer::instance();
    // The quoted name with its umlaut makes PostgreSQL keep the capital letter and sends non-ASCII
    // text through the UTF-8 conversions in both directions. The trigger function has to exist
    // before the trigger that names it.
    pg.query(R"(
        CREATE SCHEMA shop;
        CREATE TABLE shop."Örder" (id int PRIMARY KEY, note varchar(40) NOT NULL, total numeric(10,2));
        CREATE VIEW shop.big AS SELECT id, total FROM shop."Örder" WHERE total > 100;
        CREATE FUNCTION shop.twice(a int) RETURNS int LANGUAGE sql AS 'SELECT a * 2';
        CREATE FUNCTION shop.trg() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';
        CREATE TRIGGER order_t BEFORE INSERT ON shop."Örder" FOR EACH ROW EXECUTE FUNCTION shop.trg();
    )");
    addDataSource(home, "pgcol", postgresSection("postgres"));
    DBCollector& collector = DBCollector::GetInstance();
    collector.InitializeWith("pgcol", true, "postgres", "", 0);

    const QString view = collector.GetViewBody("big", "shop");
    ASSERT_FALSE(view.isNull());
    // Searches for the definition inside the body, since the body may hold more than what
    // pg_get_viewdef returns, such as the statement around it.
    EXPECT_NE(view.indexOf(QString::fromStdString(trimmed(pg.query("SELECT pg_get_viewdef('shop.big'::regclass, true)")))),
              -1)
        << view.toStdString();
    const QString function = collector.GetFunctionBody("twice", "shop");
    EXPECT_TRUE(function.contains("SELECT a * 2")) << function.toStdString();
    const QString trigger = collector.GetTriggerBody("order_t", "shop");
    EXPECT_TRUE(trigger.contains("order_t")) << trigger.toStdString();
    // The folder name leads to the same look-up as GetViewBody. The singular "view" matches no
    // folder, so the fixed text comes back instead of a null string.
    EXPECT_EQ(collector.GetObjectBody("big", "Views", "shop"), view);
    EXPECT_EQ(collector.GetObjectBody("big", "view", "shop"), "Unknown object type!!!");
    // Both cases must be null and not merely empty: the unknown type is turned away before any
    // look-up, the missing view after one.
    EXPECT_TRUE(collector.GetObjectsBody("big", "shop", VQDB_DBO_UNKNOWN).isNull());
    EXPECT_TRUE(collector.GetViewBody("no_such_view", "shop").isNull());

    // The table's columns as information_schema lists them.
    const QString document = collector.GetTableColumns(QString::fromUtf8("Örder"), "shop");
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(document)) << document.toStdString();
    QStringList names;
    const QDomNodeList columns = dom.elementsByTagName("Column");
    for (int i = 0; i < columns.size(); ++i)
        names << columns.at(i).toElement().attribute("name");
    // Ordered by position, the server gives "id,note,total"; the document has to list the columns
    // in that same order.
    const QString expected = QString::fromStdString(
        pg.query("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM information_schema.columns "
                 "WHERE table_schema = 'shop' AND table_name = 'Örder'"));
    EXPECT_EQ(names.join(","), expected) << document.toStdString();

    // Disconnected, the next look-up connects again.
    collector.Disconnect();
    // No second InitializeWith is made here: the loader kept by Disconnect still has its settings.
    EXPECT_EQ(collector.GetViewBody("big", "shop"), view);
}

TEST_F(CollectorFixture, RefusedConnectionGivesNullTexts)
{
    addPasswordRole();
    addDataSource(home, "pgbad", postgresSection("postgres"));
    DBCollector& collector = DBCollector::GetInstance();
    // The result is not checked, as it is true even for a refused connection. The null texts below
    // are what tells the failure.
    collector.InitializeWith("pgbad", true, kPgRole, "wrong", 0);
    EXPECT_TRUE(collector.GetViewBody("v", "public").isNull());
    EXPECT_TRUE(collector.GetTableColumns("t", "public").isNull());
    // The password given above is the word "wrong", so this also forbids that word in any message
    // of the trace.
    EXPECT_FALSE(trace().contains("wrong"));
}

// Feeds error documents straight to a loader that was never initialised, so no server takes part.
TEST_F(CollectorFixture, ErrorDocumentsBecomeTraceLines)
{
    ObjectsInfoLoaderManager loader(nullptr);
    BoxCatcher boxes("OK");
    // Three shapes of error: d1 has its failed query as the first child, d2 has no child, and d3
    // has text in front of the query.
    loader.processErrorsXml(
        "<Errors><ErrorInfo Description=\"d1\" NativeInfo=\"n1\"><FailedQuery>SELECT 1</FailedQuery></ErrorInfo>"
        "<ErrorInfo Description=\"d2\" NativeInfo=\"n2\"/>"
        "<ErrorInfo Description=\"d3\" NativeInfo=\"n3\">text<FailedQuery>SELECT 3</FailedQuery></ErrorInfo></Errors>",
        false);
    // The unclosed element makes this document malformed; the call must get through it without a
    // message box.
    loader.processErrorsXml("<Errors><unclosed></Errors>", true);
    const QString text = trace();
    // The query line comes before its error line. For d3 the query must not appear, because the
    // text stands where the query is looked for.
    EXPECT_TRUE(text.contains("Failed query: SELECT 1\nError. d1 n1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Error. d2 n2\n"));
    EXPECT_FALSE(text.contains("SELECT 3"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A message holding markup still gives a well-formed document.
    Vqe::U8CString out;
    // The message mixes both kinds of quote, angle brackets and an ampersand. Unescaped, they
    // would end the attribute or break the parse; after parsing, the attribute must read exactly
    // as the message went in.
    CDatabaseInfo::FormatErrorMsg(Vqe::U8CString("can't read \"x\" <y> & z"), out);
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(QString::fromUtf8(out.c_str()))) << out.c_str();
    EXPECT_EQ(dom.documentElement().firstChildElement("ErrorInfo").attribute("Description"),
              "can't read \"x\" <y> & z");
}

// One collector serves two servers in turn: the second InitializeWith has other settings, so the
// PostgreSQL loader is replaced by one for MariaDB.
TEST_F(CollectorFixture, ProcedureBodiesOnBothServers)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE PROCEDURE public.bump(n int) LANGUAGE sql AS 'SELECT n + 1'");
    addDataSource(home, "pgproc", postgresSection("postgres"));
    DBCollector& collector = DBCollector::GetInstance();
    collector.InitializeWith("pgproc", true, "postgres", "", 0);
    const QString procedure = collector.GetSPBody("bump", "public");
    EXPECT_TRUE(procedure.contains("SELECT n + 1")) << procedure.toStdString();

    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("CREATE DATABASE IF NOT EXISTS bodies");
    // The second argument names the database in which the statements run, and the look-ups below
    // pass the same name as the schema.
    maria.query("CREATE OR REPLACE VIEW v AS SELECT 1 AS one; "
                "CREATE OR REPLACE PROCEDURE p() SELECT 42",
                "bodies");
    addDataSource(home, "mbody", mariaDbSection("bodies"));
    collector.InitializeWith("mbody", true, "root", "", 0);
    // The expected text is the routine as the server stores it, and it is trimmed below for the
    // search within the body.
    const QString routine = QString::fromStdString(
        maria.query("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'bodies' AND "
                    "ROUTINE_NAME = 'p'"));
    const QString body = collector.GetSPBody("p", "bodies");
    EXPECT_TRUE(body.contains(routine.trimmed())) << body.toStdString() << " / " << routine.toStdString();
    const QString view = collector.GetViewBody("v", "bodies");
    // MariaDB stores a view in its own rewritten form, so the test looks for the selected value
    // and not for the statement as typed.
    EXPECT_TRUE(view.contains("1")) << view.toStdString();
}

namespace {

// The names of a column document, in order.
QString columnNames(const QString& document)
{
    QDomDocument dom;
    // The added root lets a text with several top-level elements parse, and turns an empty one
    // into an empty list of names. A text that still does not parse comes back in the result, so a
    // failed comparison shows it.
    if (!dom.setContent("<root>" + document + "</root>"))
        return "<not a document: " + document + ">";
    QStringList names;
    const QDomNodeList columns = dom.elementsByTagName("Column");
    for (int i = 0; i < columns.size(); ++i)
        names << columns.at(i).toElement().attribute("name");
    return names.join(",");
}

} // namespace

// The columns of every table, asked one table after another as the mapping
// grid asks them: a read of the whole database for the first table must
// not leave the later ones empty.
TEST_F(CollectorFixture, EveryTableGivesItsColumnsOnEachServer)
{
    // Plain enough for the three servers to take unchanged. The tables have different columns, so
    // an answer that belongs to another table is noticed.
    const char* const ddl = "CREATE TABLE alpha (a1 int, a2 varchar(10)); "
                            "CREATE TABLE beta (b1 int, b2 int, b3 varchar(5)); "
                            "CREATE TABLE gamma (g1 varchar(20));";
    auto& pg = morvane::testing::PgServer::instance();
    // The drop clears a database left by an earlier run, which would make the CREATE fail.
    pg.query("DROP DATABASE IF EXISTS wz_grid");
    pg.query("CREATE DATABASE wz_grid");
    pg.query(ddl, "wz_grid");
    addDataSource(home, "pggrid", postgresSection("wz_grid"));
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("DROP DATABASE IF EXISTS wz_grid; CREATE DATABASE wz_grid");
    maria.query(ddl, "wz_grid");
    addDataSource(home, "mgrid", mariaDbSection("wz_grid"));
    const fs::path file = home.path() / "grid.db";
    // With -bail, sqlite3 stops at the first failing statement and exits with an error, which the
    // check of the exit code then catches.
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", file.string(), ddl});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    addDataSource(home, "sgrid", sqliteSection(file));

    const struct {
        const char* source;
        const char* user;
        const char* schema;
    } servers[] = {{"pggrid", "postgres", "public"}, {"mgrid", "root", "wz_grid"}, {"sgrid", "", ""}};
    // The order differs from that of creation, and beta is asked for twice: a table read before
    // must give its columns again after others were read in between.
    const std::pair<const char*, const char*> tables[] = {
        {"beta", "b1,b2,b3"}, {"alpha", "a1,a2"}, {"gamma", "g1"}, {"beta", "b1,b2,b3"}};
    for (const auto& server : servers) {
        SCOPED_TRACE(server.source);
        DBCollector& collector = DBCollector::GetInstance();
        // The source name differs on each round, so a fresh loader is made and nothing read from
        // the previous server can answer.
        ASSERT_TRUE(collector.InitializeWith(server.source, true, server.user, "", 0));
        for (const auto& [table, expected] : tables) {
            SCOPED_TRACE(table);
            EXPECT_EQ(columnNames(collector.GetTableColumns(table, server.schema)), expected);
        }
        collector.Disconnect();
    }
}

namespace {

// Each column's type in a CREATE TABLE the converter wrote, by name: one
// column a line, its name (quoted or not), the type up to a note in a
// comment or its constraints (an ENUM's CHECK of its values among them).
std::map<QString, QString> ddlColumnTypes(const std::string& ddl)
{
    std::map<QString, QString> types;
    // The line must be indented, which leaves out a CREATE TABLE at the margin. The type is
    // matched lazily and ends where a comment, a constraint or the line's end can follow: an
    // indented "e" VARCHAR(6) NOT NULL, gives the name e and the type VARCHAR(6).
    static const QRegularExpression line(
        "^\\s+[\"`]?([^\"`\\s]+)[\"`]?\\s+(.+?)(\\s+/\\*.*\\*/)?(\\s+NOT NULL|\\s+NULL|\\s+DEFAULT\\b.*|\\s+CHECK\\b.*)?,?\\s*$");
    for (const QString& text : QString::fromStdString(ddl).split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        // A name met again overwrites the earlier type, so the script passed in should hold a
        // single table.
        if (match.hasMatch())
            types[match.captured(1)] = match.captured(2).trimmed();
    }
    return types;
}

// The target of both type tests; it has to agree with the /TARGET and /TVER options given to the
// converter, or the two sides would follow different rules.
DB_VERSION_INFO postgres15()
{
    DB_VERSION_INFO version;
    version.dbmsType = VQDB_DB_POSTGRESQL;
    version.majorVersion = 15;
    return version;
}

} // namespace

// The grid's rows per source type map as a column declared with that type
// does: each type of MariaDB's type table that a column can be declared
// with as it stands (no sizes to fill in) becomes a column of one table,
// and the type row's target is the type a real run into PostgreSQL 15
// writes for it (before, TEXT showed the core's VARCHAR(65535)).
TEST_F(CollectorFixture, TheTypeRowsShowTheTypesTheConversionWrites)
{
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("DROP DATABASE IF EXISTS wz_typerows; CREATE DATABASE wz_typerows");
    maria.query("CREATE TABLE rows_of_types (id int)", "wz_typerows");
    addDataSource(home, "mtyperows", mariaDbSection("wz_typerows"));
    ASSERT_TRUE(connector.Connect("mtyperows", "root", ""));
    // Copied before the disconnect: the mapping needs the version of the server, not an open
    // connection.
    const DB_VERSION_INFO source = connector.versionInfo;
    connector.Disconnect();
    // Set in this process ahead of the run, so that the converter inherits it.
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    DMDatabase database(nullptr);
    database.loadGlobalMapping(source, postgres15(), {});
    std::map<QString, DMDataType*> declared;  // column name -> its type row
    for (DMDataType* row : database.getDataTypes()) {
        const QString complete = row->attribute(DMAbstractObject::AttrCompleteName).toString();
        // Letters and blanks are let through, so "double precision" would pass while a name with a
        // digit, an underscore or a size is left out.
        if (complete.isEmpty() || complete.contains('(') ||
            !QRegularExpression("^[A-Za-z ]+$").match(complete).hasMatch())
            continue;
        // Numbered by the columns accepted so far. If c3 is refused, the size stays 3 and the next
        // type tries c3 again, so the names have no gaps.
        const QString column = QString("c%1").arg(declared.size());
        try {
            maria.query("ALTER TABLE rows_of_types ADD COLUMN " + column.toStdString() + " " + complete.toStdString(),
                        "wz_typerows");
        } catch (const std::exception&) {
            continue;  // a name of the type table no column takes as it stands
        }
        declared[column] = row;
    }
    // With few or no types accepted, the comparison loop below would pass without proving
    // anything.
    ASSERT_GT(declared.size(), 10u);
    bool textSeen = false;

    const fs::path out = home.path() / "out-typerows";
    const auto converted = morvane::testing::runProcess(
        {MORVANE_BIN_DIR "/Morvane", "/D=mtyperows", "/U=root", "/T=*.*", "/TARGET=PostgreSQL", "/TVER=15",
         "/IMPS=Unix", "/DIR=" + out.string() + "/"});
    ASSERT_EQ(converted.exitCode, 0) << converted.out << converted.err;
    std::string ddl;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file() && entry.path().extension() == ".sql" &&
            morvane::testing::readFile(entry.path()).find("CREATE TABLE") != std::string::npos)
            ddl = morvane::testing::readFile(entry.path());
    const std::map<QString, QString> written = ddlColumnTypes(ddl);
    for (auto const& [column, row] : declared) {
        const QString complete = row->attribute(DMAbstractObject::AttrCompleteName).toString();
        SCOPED_TRACE(complete.toStdString());
        // Checked first, because at() throws for a missing name and would hide the script that
        // explains it.
        ASSERT_TRUE(written.count(column)) << ddl;
        // The row's target comes from loadGlobalMapping alone, while the other side was read from
        // the converter's script.
        EXPECT_EQ(row->attribute(DMAbstractObject::AttrTargetType).toString().toStdString(),
                  written.at(column).toStdString());
        textSeen = textSeen || complete.compare("text", Qt::CaseInsensitive) == 0;
    }
    // A server that refused TEXT, or a type table without it, would otherwise drop this case
    // unnoticed.
    EXPECT_TRUE(textSeen);
    // A failed ASSERT leaves the test before this point; the drop at the start then clears what
    // remained.
    maria.query("DROP DATABASE IF EXISTS wz_typerows");
}

// The data type mapping grid shows, for each column, the type the
// conversion writes: the columns as the grid reads them (through the real
// connector) against the CREATE TABLE of a real run into PostgreSQL 15.
// The rule set rewrites MariaDB's and SQLite's declarations (TEXT without
// its length, DECIMAL as NUMERIC, DATETIME without a scale as
// TIMESTAMP(0), FLOAT as REAL, SQLite's INTEGER as BIGINT, UNSIGNED one
// type wider, an ENUM as a VARCHAR of its longest value), which the
// catalogue's row alone does not tell.
TEST_F(CollectorFixture, TheMappingGridShowsTheTypesTheConversionWrites)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_types");
    pg.query("CREATE DATABASE wz_types");
    pg.query("CREATE TABLE kinds (i integer, b bigint, s smallint, v varchar(80), c char(3), t text, n numeric(10,2), "
             "d date, ts timestamp, tz timestamptz, f double precision, r real, ok boolean, bin bytea)",
             "wz_types");
    addDataSource(home, "pgtypes", postgresSection("wz_types"));
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("DROP DATABASE IF EXISTS wz_types; CREATE DATABASE wz_types");
    // Covers the pairs that the rules treat differently, such as datetime with and without a
    // scale, or int signed and unsigned. The second enum value has six characters once its doubled
    // quote counts as one, more than the first, and its markup characters must survive the XML of
    // the column document.
    maria.query("CREATE TABLE kinds (i int, b bigint, s smallint, v varchar(80), c char(3), t text, n decimal(10,2), "
                "d date, ts datetime, f double, r float, ok tinyint(1), bin blob, mt mediumtext, lb longblob, "
                "u int unsigned, ub bigint unsigned, ms datetime(3), e enum('a','b''<c>&'), y year, sm smallint unsigned)",
                "wz_types");
    addDataSource(home, "mtypes", mariaDbSection("wz_types"));
    const fs::path file = home.path() / "types.db";
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", file.string(),
         "CREATE TABLE kinds (i INTEGER, v VARCHAR(80), t TEXT, n NUMERIC(10,2), d DATE, f REAL, bin BLOB, "
         "dt DATETIME, ok BOOLEAN, nc NVARCHAR(12), x)"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    addDataSource(home, "stypes", sqliteSection(file));
    // The converter is a sanitized build too: the SQLite driver's leaks at
    // its exit would turn a good run into exit code 1.
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    const struct {
        const char* source;
        const char* user;
        const char* schema;
        // What the converter is told to convert: PostgreSQL is narrowed to the one table, while
        // the other two take whatever their database holds, which is again just kinds.
        const char* selection;
    } servers[] = {{"pgtypes", "postgres", "public", "public.kinds"},
                   {"mtypes", "root", "wz_types", "*.*"},
                   {"stypes", "", "", "*.*"}};
    for (const auto& server : servers) {
        SCOPED_TRACE(server.source);
        // This connection supplies the version for DMDataType; the columns come through the
        // collector, which has its own.
        ASSERT_TRUE(connector.Connect(server.source, server.user, ""));
        const DB_VERSION_INFO source = connector.versionInfo;
        connector.Disconnect();
        DBCollector& collector = DBCollector::GetInstance();
        ASSERT_TRUE(collector.InitializeWith(server.source, true, server.user, "", 0));
        const QString document = collector.GetTableColumns("kinds", server.schema);
        // The document is already a string of its own, so the source can be let go before the
        // converter connects to it.
        collector.Disconnect();

        // One folder per source, so that the search below cannot pick up the script of an earlier
        // round.
        const fs::path out = home.path() / (std::string("out-") + server.source);
        const auto converted = morvane::testing::runProcess(
            {MORVANE_BIN_DIR "/Morvane", std::string("/D=") + server.source, std::string("/U=") + server.user,
             std::string("/T=") + server.selection, "/TARGET=PostgreSQL", "/TVER=15", "/IMPS=Unix",
             "/DIR=" + out.string() + "/"});
        ASSERT_EQ(converted.exitCode, 0) << converted.out << converted.err;
        // The table's script, wherever the run's layout puts it.
        std::string ddl, files;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            // Collects the paths for the failure message, to show what the run wrote when no
            // script has a CREATE TABLE.
            files += entry.path().string() + "\n";
            if (entry.is_regular_file() && entry.path().extension() == ".sql" &&
                morvane::testing::readFile(entry.path()).find("CREATE TABLE") != std::string::npos)
                ddl = morvane::testing::readFile(entry.path());
        }
        ASSERT_FALSE(ddl.empty()) << files;
        const std::map<QString, QString> written = ddlColumnTypes(ddl);

        QDomDocument dom;
        ASSERT_TRUE(dom.setContent("<root>" + document + "</root>")) << document.toStdString();
        const QDomNodeList columns = dom.elementsByTagName("Column");
        // Equal counts, together with the look-up by name below, show that neither side has a
        // column the other lacks.
        ASSERT_EQ(std::size_t(columns.size()), written.size()) << document.toStdString() << "\n" << ddl;
        for (int i = 0; i < columns.size(); ++i) {
            const QDomElement column = columns.at(i).toElement();
            const QString name = column.attribute("name");
            SCOPED_TRACE(name.toStdString());
            // Built from the column's own DataType element, which carries its declaration, so that
            // length, scale and enum values can count. The target type is worked out by
            // buildTargetType and has to be asked for after it.
            DMDataType type(column.firstChildElement("DataType"), source, postgres15());
            type.buildTargetType();
            ASSERT_TRUE(written.count(name));
            QString read;
            QTextStream stream(&read);
            // Kept for the failure message alone: it shows the element from which a wrong type was
            // derived.
            column.firstChildElement("DataType").save(stream, 0);
            EXPECT_EQ(type.attribute(DMAbstractObject::AttrTargetType).toString().toStdString(),
                      written.at(name).toStdString())
                << read.toStdString();
        }
    }
}
