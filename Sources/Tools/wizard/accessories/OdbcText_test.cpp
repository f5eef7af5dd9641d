// Character columns read through real ODBC drivers, compared with what the
// databases' own command-line clients print.
#include "accessories/Accessories.h"
#include "support/DbServers.h"
#include "support/OdbcLink.h"
#include "support/Process.h"
#include "testing/WizardTestSupport.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::WizardHome;

namespace {

const char* const kOdbcDir = "/usr/lib/x86_64-linux-gnu/odbc/";

// One connection through a data source of the test's own odbc.ini.
class Connection {
public:
    explicit Connection(const std::string& dsn) : m_link("DSN=" + dsn + ";") {}
    bool ok() const { return m_link.connected(); }

    // Column 0 of every row, read with qGetStringData.
    std::vector<QString> column(const std::string& sql, bool utf8, qint64 columnSize = -1)
    {
        std::vector<QString> values;
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_link.dbc(), &stmt);
        std::string text = sql;
        EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)));
        while (SQL_SUCCEEDED(SQLFetch(stmt)))
            values.push_back(accessories::qGetStringData(stmt, 0, columnSize, utf8));
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return values;
    }

private:
    morvane::testing::OdbcLink m_link;
};

void addDataSource(const WizardHome& home, const std::string& section)
{
    std::ofstream(home.path() / "odbc.ini", std::ios::app) << section;
    MorvaneDMWzd::testing::forgetCachedDataSources();
}

// The client prints one row per line, NULL as an empty line.
std::vector<std::string> lines(const std::string& out)
{
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start <= out.size()) {
        const std::size_t end = out.find('\n', start);
        if (end == std::string::npos) {
            if (start < out.size())
                rows.push_back(out.substr(start));
            break;
        }
        rows.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

const std::string kRows = R"(
create table t (id int primary key, v text);
insert into t values (1, NULL);
insert into t values (2, 'plain');
insert into t values (3, '');
)";

std::string repeat(const std::string& unit, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += unit;
    return s;
}

void checkAgainstClient(Connection& connection, const std::vector<std::string>& printed)
{
    for (bool utf8 : {true, false}) {
        for (qint64 size : {-1, 10, 100000}) {
            const std::vector<QString> read = connection.column("select v from t order by id", utf8, size);
            ASSERT_EQ(read.size(), printed.size());
            EXPECT_TRUE(read[0].isNull());
            for (std::size_t i = 1; i < read.size(); ++i)
                EXPECT_EQ(read[i].toStdString(), printed[i]) << "row " << i << " utf8 " << utf8 << " size " << size;
        }
    }
}

} // namespace

TEST(OdbcText, PostgreSqlValuesAsPsqlPrintsThem)
{
    WizardHome home;
    auto& pg = morvane::testing::PgServer::instance();
    addDataSource(home, "[pg]\nDriver=" + std::string(kOdbcDir) + "psqlodbcw.so\nServername=" +
                            morvane::testing::ThrowawayServer::host() + "\nPort=" + std::to_string(pg.port()) +
                            "\nDatabase=postgres\nUsername=postgres\nMaxLongVarcharSize=200000\n");
    // 600 bytes of two-byte letters and 100 000 bytes of mixed widths.
    const std::string six = repeat("\xc3\xa9", 300);
    const std::string big = repeat("a\xd0\x96\xe2\x82\xac\xf0\x9f\x98\x80", 10000);
    ASSERT_EQ(big.size(), 100000u);
    pg.query(kRows + "insert into t values (4, '" + six + "');\ninsert into t values (5, '" + big + "');");
    const std::vector<std::string> printed = lines(pg.query("select coalesce(v, '') from t order by id"));
    ASSERT_EQ(printed.size(), 5u);
    ASSERT_EQ(printed[3], six);
    ASSERT_EQ(printed[4], big);

    Connection connection("pg");
    ASSERT_TRUE(connection.ok());
    checkAgainstClient(connection, printed);
}

TEST(OdbcText, SqliteValuesAsSqlite3PrintsThem)
{
    WizardHome home;
    const std::string db = (home.path() / "t.db").string();
    const std::string six = repeat("\xc3\xa9", 300);
    const std::string big = repeat("a\xd0\x96\xe2\x82\xac\xf0\x9f\x98\x80", 10000);
    const auto created = morvane::testing::runProcess(
        {"sqlite3", db}, kRows + "insert into t values (4, '" + six + "');\ninsert into t values (5, '" + big + "');\n");
    ASSERT_EQ(created.exitCode, 0) << created.err;
    const auto shown = morvane::testing::runProcess({"sqlite3", db, "select coalesce(v, '') from t order by id"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const std::vector<std::string> printed = lines(shown.out);
    ASSERT_EQ(printed.size(), 5u);
    ASSERT_EQ(printed[4], big);

    // The SQLite driver and the installer library it reads its settings
    // with leave their ini entries behind; kept mapped, the leak check can
    // name them (and excuse only them).
    ASSERT_NE(dlopen((std::string(kOdbcDir) + "libsqlite3odbc.so").c_str(), RTLD_NOW | RTLD_NODELETE), nullptr);
    ASSERT_NE(dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE), nullptr);
    addDataSource(home, "[lite]\nDriver=" + std::string(kOdbcDir) + "libsqlite3odbc.so\nDatabase=" + db + "\n");
    Connection connection("lite");
    ASSERT_TRUE(connection.ok());
    checkAgainstClient(connection, printed);
}
