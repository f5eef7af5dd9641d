// The test-query connection on real servers: the run's signals in order,
// the row limit, cancelling, messages of the driver, and long and binary
// values.
#include "connector/testing/ConnectorTestSources.h"
#include "query/OdbcConnection.h"
#include "support/DbServers.h"
#include "testing/WizardTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

// One statement run on the statement thread, its signals as the GUI
// thread receives them.
struct RunResult {
    // Consecutive row signals are folded into one "row" entry, so a hundred fetched rows and a
    // single one leave the same trace.
    QStringList events;
    QStringList messages;
    // Stays -1 when executeFinished never arrives, which keeps that case apart from a run that
    // finished with 0 rows.
    int rowsSeenAtFinish = -1;
};

RunResult run(OdbcConnection& connection, DataTable& table, const QString& sql, int limit = 100,
        bool cancelOnFirstRow = false)
{
    RunResult result;
    // The loop is also the receiver of the connections below. It lives in the calling thread, so
    // what the statement thread emits is queued, and the lambdas touch the result and the table
    // only inside exec().
    QEventLoop loop;
    QList<QMetaObject::Connection> links;
    links << QObject::connect(&connection, &OdbcConnection::message, &loop,
                              [&](DataTable*, const QString& text) {
                                  result.events << "message";
                                  result.messages << text;
                              });
    links << QObject::connect(&connection, &OdbcConnection::columnsInserted, &loop, [&](DataTable* t) {
        // The table shows the new columns only after this call; until then they wait in its
        // pending list.
        table.acceptColumns(t);
        result.events << "columns";
    });
    links << QObject::connect(&connection, &OdbcConnection::rowFetched, &loop, [&](DataTable* t) {
        table.acceptRow(t);
        if (result.events.isEmpty() || result.events.last() != "row")
            result.events << "row";
        // Asked again on each later row too, since rows already queued still arrive after the
        // first request.
        if (cancelOnFirstRow)
            connection.cancelCurrentStatement();
    });
    // The state each change went to, not the connection's state when the
    // GUI thread gets round to the signal: by then the statement thread
    // may have gone idle.
    links << QObject::connect(&connection, &OdbcConnection::queryStateChanged, &loop, [&](DataTable*, int state) {
        result.events << (state == Idle ? "idle" : "executing");
    });
    // Queued signals keep their order, so every row signalled before the finish has been accepted
    // when the count is taken.
    links << QObject::connect(&connection, &OdbcConnection::executeFinished, &loop, [&](DataTable*) {
        result.events << "finished";
        result.rowsSeenAtFinish = table.rowCount();
        loop.quit();
    });
    ExecuteStmtThread thread;
    thread.sql = sql;
    thread.connection = &connection;
    thread.dataTable = &table;
    // Limit and table are set while the thread is not yet running, so nothing reads them during
    // the change and no row of an earlier run is left over.
    connection.setFetchLimit(limit);
    table.clear();
    // Signals emitted before exec() begins are not lost: they wait in this thread's event queue.
    thread.start();
    // Ends the loop when no finish comes within 60 seconds; the result then lacks "finished" and
    // the test's expectations fail.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // executeFinished may arrive while run() is still returning, and a QThread must not be
    // destroyed while it runs.
    thread.wait();
    for (const auto& link : links)
        QObject::disconnect(link);
    return result;
}

// Each test opens the connection itself, so that the state before login and refused logins can be
// checked too.
class QueryConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        addDataSource(home, "pgq", postgresSection("postgres"));
        connection.setDsn("pgq");
        connection.setUser("postgres");
    }
    // Declared first and so destroyed last: the data source outlives the connection that uses it.
    WizardHome home;
    OdbcConnection connection;
    DataTable table;
};

} // namespace

TEST_F(QueryConnection, TwoHundredFiftyRowsShowTheFirstHundredAndTheRowsMessage)
{
    EXPECT_EQ(connection.connectionInfo(), "Disconnected");
    ASSERT_TRUE(connection.open());
    EXPECT_TRUE(connection.isOpened());
    EXPECT_TRUE(connection.connectionInfo().startsWith("Connected to ")) << connection.connectionInfo().toStdString();
    const RunResult r = run(connection, table, "SELECT g AS n, 'row ' || g AS label FROM generate_series(1, 250) g");
    EXPECT_EQ(table.rowCount(), 100);
    EXPECT_EQ(r.rowsSeenAtFinish, 100);
    EXPECT_EQ(table.headerData(0, Qt::Horizontal).toString(), "n");
    // Row headers count from 1 while model indexes count from 0, so index 99 below holds "row
    // 100".
    EXPECT_EQ(table.headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(table.data(table.index(99, 1)).toString(), "row 100");
    // The success message precedes the columns; the row count message comes only after the state
    // is back to idle.
    EXPECT_EQ(r.events, (QStringList{"executing", "message", "columns", "row", "idle", "message", "finished"}));
    ASSERT_EQ(r.messages.size(), 2);
    EXPECT_EQ(r.messages[0], "Query executed successfully.");
    EXPECT_TRUE(r.messages[1].startsWith("100 rows fetched is ")) << r.messages[1].toStdString();
    // The result has two columns, so index() gives an invalid index for column 5 and data() must
    // answer it with an empty variant.
    EXPECT_FALSE(table.data(table.index(0, 5)).isValid());
    EXPECT_FALSE(table.insertRows(0, 0));
}

// Asked for another data source or user while connected, the connection
// logs in anew; refused, it keeps nothing, and says "Disconnected" rather
// than naming the data source before.
TEST_F(QueryConnection, AnotherSourceIsConnectedAnewAndARefusalKeepsNothing)
{
    // Same section under a second name: both lead to the same server and database, which is why
    // the last check can expect the same connection text.
    addDataSource(home, "pgq other", postgresSection("postgres"));
    ASSERT_TRUE(connection.open());
    const QString first = connection.connectionInfo();
    ASSERT_TRUE(first.startsWith("Connected to ")) << first.toStdString();
    // Quotes and a semicolon are syntax in a connection string; as part of a user name they must
    // still end in a plain refusal.
    connection.setUser("no_such_role'\"; x");
    EXPECT_FALSE(connection.open());
    EXPECT_FALSE(connection.isOpened());
    EXPECT_EQ(connection.connectionInfo(), "Disconnected");
    connection.setDsn("pgq other");
    connection.setUser("postgres");
    EXPECT_TRUE(connection.open());
    EXPECT_TRUE(connection.isOpened());
    EXPECT_EQ(connection.connectionInfo(), first);
}

TEST_F(QueryConnection, UpdatesErrorsEmptyResultsAndLimits)
{
    ASSERT_TRUE(connection.open());
    run(connection, table, "CREATE TABLE IF NOT EXISTS q_t (id int, b bytea, v text)");
    // Each row has one NULL, and the text is 5000 two-byte characters, 10000 bytes in UTF-8.
    RunResult r = run(connection, table, "INSERT INTO q_t VALUES (1, '\\x0102', NULL), (2, NULL, repeat('é', 5000))");
    EXPECT_EQ(r.messages, QStringList{"Query executed successfully."});
    // A statement without a result set announces no columns and reports no row count.
    EXPECT_FALSE(r.events.contains("columns"));

    r = run(connection, table, "SELEC 1");
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].startsWith("error ")) << r.messages[0].toStdString();
    EXPECT_TRUE(r.messages[0].contains("syntax error")) << r.messages[0].toStdString();
    // A failed statement must signal its end as well, or the caller would wait for the timeout.
    EXPECT_EQ(r.events.last(), "finished");

    r = run(connection, table, "SELECT * FROM q_t WHERE id < 0");
    EXPECT_EQ(r.messages, QStringList{"Query executed successfully."});
    EXPECT_TRUE(r.events.contains("columns"));
    EXPECT_EQ(table.rowCount(), 0);

    // With a limit of 0 the three columns still appear, but neither of the two stored rows is
    // fetched and no count is reported.
    r = run(connection, table, "SELECT * FROM q_t", 0);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(r.messages, QStringList{"Query executed successfully."});

    run(connection, table, "SELECT id, b, v FROM q_t ORDER BY id");
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.data(table.index(0, 1)).toString(), "(BLOB)");
    // NULL reads as empty text.
    EXPECT_EQ(table.data(table.index(0, 2)).toString(), "");
    // A long value of a wide column is read whole.
    EXPECT_EQ(table.data(table.index(1, 2)).toString(), QString(5000, QChar(0xE9)));
}

TEST_F(QueryConnection, CancelStopsAfterTheRowInHand)
{
    ASSERT_TRUE(connection.open());
    // The limit lies above the 200000 rows on offer, so only the cancel can end the fetch early.
    const RunResult r = run(connection, table, "SELECT g FROM generate_series(1, 200000) g", 1000000, true);
    EXPECT_GT(table.rowCount(), 0);
    EXPECT_LT(table.rowCount(), 200000);
    ASSERT_FALSE(r.messages.isEmpty());
    // The reported count must equal the rows the table accepted: a row fetched but never shown
    // would make them differ.
    EXPECT_TRUE(r.messages.last().startsWith(QString::number(table.rowCount()) + " rows fetched"))
        << r.messages.last().toStdString() << " " << table.rowCount();
}

TEST_F(QueryConnection, PasswordsWithConnectionSyntaxLogIn)
{
    addPasswordRole();
    OdbcConnection other;
    other.setDsn("pgq");
    other.setUser(kPgRole);
    other.setPass("wrong");
    QStringList messages;
    // Without a receiver object the lambda runs directly in the emitting thread, so the messages
    // are there as soon as open() returns.
    QObject::connect(&other, &OdbcConnection::message, [&](DataTable*, const QString& text) { messages << text; });
    EXPECT_FALSE(other.open());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.join("\n").contains("password authentication failed"));
    // The driver's text is passed on to the user, and the password must not appear in it.
    EXPECT_FALSE(messages.join("\n").contains("wrong"));
    // A refused login keeps no half-made connection: the page says so.
    EXPECT_EQ(other.connectionInfo(), "Disconnected");
    other.setPass(kPgPassword);
    EXPECT_TRUE(other.open());
}

TEST(QueryConnectionMariaDb, NarrowValuesAreCutAtTheirLastChunk)
{
    WizardHome home;
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("CREATE DATABASE IF NOT EXISTS qdb");
    addDataSource(home, "mq", mariaDbSection("qdb"));
    OdbcConnection connection;
    connection.setDsn("mq");
    connection.setUser("root");
    ASSERT_TRUE(connection.open());
    DataTable table;
    // 20000 characters exceed the default maxValueBytes of 10240. A narrow value stops at the end
    // of a chunk, not at that exact figure, hence the 16383 below.
    const RunResult r = run(connection, table, "SELECT REPEAT('x', 20000) AS v, CAST(NULL AS CHAR) AS n, 7 AS k");
    ASSERT_EQ(table.rowCount(), 1) << r.messages.join("\n").toStdString();
    const QString value = table.data(table.index(0, 0)).toString();
    // Wide columns are read whole; narrow ones up to 16383 bytes.
    const std::int16_t type = table.columns[0]->sqlType;
    // The driver decides whether the column is reported as wide or narrow, so the expected length
    // follows the reported type.
    if (type == SQL_WCHAR || type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR)
        EXPECT_EQ(value.size(), 20000);
    else
        EXPECT_EQ(value.size(), 16383);
    EXPECT_EQ(table.data(table.index(0, 1)).toString(), "");
    EXPECT_EQ(table.data(table.index(0, 2)).toString(), "7");
    // The same connection must take a statement without rows right after one that returned some.
    const RunResult update = run(connection, table, "CREATE TABLE IF NOT EXISTS qt1 (id int)");
    EXPECT_EQ(update.messages, QStringList{"Query executed successfully."});
}
