// The connection testers: their client command lines and environments,
// psql against a throwaway PostgreSQL (password, SSL with a certificate made
// here, a wrong password, a database name that tries to add a keyword),
// mysql against MariaDB, and stand-in sqlcmd and sqlplus that record what
// they were given; failures of the client and of its start, and the abort.
#include "runs/TestImportTools.h"

#include "support/DbServers.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace MorvaneDMWzd;
namespace fs = std::filesystem;
using morvane::testing::readFile;

namespace {

// Returns sixteen characters: "Tt", then 14 drawn from a set without look-alikes such as l, 1, O
// and 0. It holds no quote, blank or backslash, so the tests can paste it into a single-quoted SQL
// literal unescaped.
std::string makePassword()
{
    std::random_device device;
    std::mt19937 random(device());
    const std::string letters = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password = "Tt";
    for (int i = 0; i < 14; ++i)
        password += letters[random() % letters.size()];
    return password;
}

// A stand-in client that records its arguments (one a line), its
// environment and its input, then runs the given shell lines.
fs::path fakeClient(const fs::path& folder, const std::string& name, const std::string& body, bool executable = true)
{
    const fs::path path = folder / name;
    // The quoted "$@" keeps an argument with blanks on one line of argv. cat reads until the input
    // ends, so the body runs only after the caller has closed the client's input. Each ">"
    // truncates, so a later client in the same folder overwrites the records of the one before.
    // The temporary stream closes at the end of this statement; Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder / "argv").string()
                        << "'\nenv > '" << (folder / "env").string() << "'\ncat > '" << (folder / "stdin").string()
                        << "'\n" << body << "\n";
    ::chmod(path.c_str(), executable ? 0700 : 0600);
    return path;
}

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

// Starts no process: the builders compose from the public fields at the moment of the call, so
// setting the fields and comparing the results is enough.
TEST(TestImportTools, ClientCommandLinesAndEnvironments)
{
    MSSQLTestImportTool sql(nullptr, false);
    sql.m_user = "sa";
    sql.m_password = "pw";
    sql.m_database = "My Db";
    sql.m_serverName = "srv";
    // A database name with a blank travels as an argument of its own after "-d", while one without
    // is joined to the switch: "My Db" gives "-d", "My Db", and "db" below gives "-ddb".
    EXPECT_EQ(sql.buildArgs(), QStringList({"-Usa", "-d", "My Db", "-Ssrv", "-Q", "select 1"}));
    EXPECT_EQ(sql.buildVars().value("SQLCMDPASSWORD"), "pw");
    EXPECT_TRUE(sql.buildVars().contains("PATH"));  // the wizard's own environment
    MSSQLTestImportTool trusted(nullptr, true);
    trusted.m_database = "db";
    // A trusted connection puts -E in place of the user and needs no password variable. The server
    // name is not set here, which leaves a bare "-S".
    EXPECT_EQ(trusted.buildArgs(), QStringList({"-E", "-ddb", "-S", "-Q", "select 1"}));
    EXPECT_FALSE(trusted.buildVars().contains("SQLCMDPASSWORD"));

    MySQLTestImportTool my(nullptr);
    my.m_host = "h";
    my.m_user = "u";
    my.m_port = "3306";
    my.m_password = "pw";
    // The unset database still appears as an empty "--database=". The statement is the client's
    // own quit command, so a login is all that is tried.
    EXPECT_EQ(my.buildArgs(), QStringList({"--host=h", "--user=u", "--comments", "--port=3306", "--force", "-vvv",
                                           "--database=", "--execute=\\q"}));
    // The whole list is compared, so the client's environment is this one variable and nothing
    // inherited, unlike the one built for sqlcmd.
    EXPECT_EQ(my.buildVars().toStringList(), QStringList({"MYSQL_PWD=pw"}));

    OracleBaseTestImportTool ora(nullptr);
    ora.m_user = "scott";
    // sqlplus takes its commands line by line, so a line end kept in the password would finish
    // CONNECT early and run "exit" as a command. The quote would close the quoted password. Both
    // are dropped: the text becomes tigerexit.
    ora.m_password = "ti\"ger\nexit";
    ora.m_serviceName = "orcl";
    EXPECT_EQ(ora.buildArgs(), QStringList({"-s", "/nolog"}));
    EXPECT_EQ(ora.buildInput(), "CONNECT scott/\"tigerexit\"@orcl\nselect 1 from dual;\nexit\n");

    // SSL is on, but the client and root certificates are empty: the expected string has sslmode
    // and sslkey only, with no empty sslcert or sslrootcert.
    PostgreSQLTestImportTool pg(nullptr, true, "require", "", "C:\\certs\\k.pem", "");
    pg.m_host = "127.0.0.1";
    pg.m_port = "5432";
    pg.m_database = "x host=elsewhere";
    pg.m_user = "o'neil";
    pg.m_password = "pw";
    // Inside the quotes o'neil becomes o\'neil and each backslash of the key's path is doubled;
    // the C++ literal doubles them once more. The " host=elsewhere" stays part of the dbname
    // value.
    EXPECT_EQ(pg.connectionString(), "host='127.0.0.1' port='5432' dbname='x host=elsewhere' user='o\\'neil' "
                                     "sslmode='require' sslkey='C:\\\\certs\\\\k.pem'");
    // -X keeps psql from reading a startup file, which could change what the test prints or does.
    EXPECT_EQ(pg.buildArgs(), QStringList({"-X", "-d", pg.connectionString(), "-c", "\\q"}));
    EXPECT_EQ(pg.buildVars().toStringList(), QStringList({"PGPASSWORD=pw"}));
}

TEST(TestImportTools, OnlyTheTargetsClientIsRun)
{
    struct Case {
        const char* path;
        bool known;
    };
    // The file name must match as a whole, apart from case and the .EXE ending: sqlcmd2 only
    // begins like the client, and the last two paths have no file name at all.
    for (const Case& c : {Case{"/opt/mssql-tools/bin/SQLCMD.EXE", true}, Case{"/usr/bin/sqlcmd", true},
                          Case{"/usr/bin/sqlcmd2", false}, Case{"/usr/bin/", false}, Case{"", false}}) {
        SCOPED_TRACE(c.path);
        MSSQLTestImportTool tool(nullptr, true);
        tool.m_toolPath = c.path;
        if (c.known)
            continue;  // a known name would start it
        EXPECT_FALSE(tool.run(nullptr));
        // The message shows the path case-folded and in quotes, so /usr/bin/sqlcmd2 gives "Unknown
        // tool:", the quoted path and the refusal, parted by <br/>.
        EXPECT_EQ(tool.getErrorMessage(), "Unknown tool:<br/>\"" + QString(c.path).toCaseFolded() +
                                              "\"<br/>Tool is not supported!");
    }
}

// Reconfigures the shared server while it runs: a certificate and a login rule go into its data
// folder, a reload makes them effective, and then each case runs the real psql.
TEST(TestImportTools, PsqlAgainstPostgreSql)
{
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    const std::string password = makePassword();
    const std::string role = "wz_tester";
    morvane::testing::TempDir dir;
    // A password login for the role (the server trusts its other users),
    // and SSL with a certificate made now.
    const fs::path data = pg.folder() / "data";
    // The data folder belongs to the account the server runs under. The key and certificate are
    // given to that same owner, because PostgreSQL refuses a private key with a foreign owner or
    // with access for others.
    struct stat owner {};
    ASSERT_EQ(::stat(data.c_str(), &owner), 0);
    const std::string make = "openssl req -new -x509 -days 1 -nodes -subj /CN=localhost -keyout '" +
                             (data / "wz.key").string() + "' -out '" + (data / "wz.crt").string() +
                             "' >/dev/null 2>&1";
    // -nodes leaves the key without a passphrase, so the server can load it unattended.
    ASSERT_EQ(std::system(make.c_str()), 0);
    ::chmod((data / "wz.key").c_str(), 0600);
    ASSERT_EQ(::chown((data / "wz.key").c_str(), owner.st_uid, owner.st_gid), 0);
    ASSERT_EQ(::chown((data / "wz.crt").c_str(), owner.st_uid, owner.st_gid), 0);
    {
        const fs::path hba = data / "pg_hba.conf";
        // Read before the file is opened for writing, since trunc empties it. PostgreSQL uses the
        // first matching line, so the role's rule has to stand ahead of the old text; the search
        // for the role keeps a repeated run from adding it twice.
        const std::string old = readFile(hba);
        if (old.find(role) == std::string::npos)
            std::ofstream(hba, std::ios::trunc) << "host all " << role << " 127.0.0.1/32 scram-sha-256\n" << old;
    }
    // The password is new in each run, so a role left by an earlier run has to go first.
    pg.query("DROP ROLE IF EXISTS " + role);
    // The encryption is set before the role is created because the password is hashed at that
    // moment, and the login rule asks for scram-sha-256. The reload rereads the login rules as
    // well as the SSL settings.
    pg.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE " + role + " LOGIN PASSWORD '" + password +
             "'; ALTER SYSTEM SET ssl_cert_file = '" + (data / "wz.crt").string() +
             "'; ALTER SYSTEM SET ssl_key_file = '" + (data / "wz.key").string() +
             "'; ALTER SYSTEM SET ssl = on; SELECT pg_reload_conf()");
    // pg_reload_conf only signals the server, so the change shows a little later. The loop asks up
    // to 600 times, 0.1 s apart, which is about a minute; the assertion after it catches a server
    // that never switched.
    for (int i = 0; i < 600 && pg.query("SHOW ssl") != "on"; ++i)
        ::usleep(100000);
    ASSERT_EQ(pg.query("SHOW ssl"), "on");

    struct Case {
        const char* name;
        bool ssl;
        std::string database;
        std::string password;
        bool ok;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"password", false, "postgres", password, true, ""},
        {"sslmode require", true, "postgres", password, true, ""},
        {"wrong password", false, "postgres", password + "x", false, "password authentication failed"},
        {"a database that tries to add a keyword", false, "x host=127.0.0.2", password, false,
         "database \"x host=127.0.0.2\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostgreSQLTestImportTool tool(nullptr, c.ssl, "require", "", "", "");
        tool.m_toolPath = "/usr/bin/psql";
        tool.m_host = "127.0.0.1";
        tool.m_port = QString::number(pg.port());
        tool.m_database = QString::fromStdString(c.database);
        tool.m_user = QString::fromStdString(role);
        tool.m_password = QString::fromStdString(c.password);
        for (QString const& a : tool.buildArgs())
            EXPECT_FALSE(a.contains(tool.m_password));
        const bool ran = tool.run(nullptr);
        // A pass takes both a true result and an empty message, so text left behind by a
        // successful run counts as a failure too.
        EXPECT_EQ(ran && tool.getErrorMessage().isEmpty(), c.ok) << tool.getErrorMessage().toStdString();
        // Successful cases carry an empty text, which any string contains, so this line tells
        // something only for the failing ones.
        EXPECT_TRUE(tool.getErrorMessage().contains(c.message)) << tool.getErrorMessage().toStdString();
        // The dialog still exists after the run and is only hidden, so it can be asked here.
        EXPECT_FALSE(tool.progressDialog()->isVisible());
    }
    // Without SSL the same role's sessions are plain; with it they are not.
    pg.query("ALTER SYSTEM RESET ssl; SELECT pg_reload_conf()");
}

TEST(TestImportTools, MysqlAgainstMariaDb)
{
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    const std::string password = makePassword();
    // Dropping the user first gives it this run's password even when the server already knows it.
    // The host part has to match the address the client comes from.
    my.query("DROP USER IF EXISTS 'wz_tester'@'127.0.0.1'; CREATE USER 'wz_tester'@'127.0.0.1' IDENTIFIED BY '" +
             password + "'; CREATE DATABASE IF NOT EXISTS wz_tester_db; GRANT ALL ON wz_tester_db.* TO "
                        "'wz_tester'@'127.0.0.1';");
    for (const std::string& given : {password, password + "x"}) {
        MySQLTestImportTool tool(nullptr);
        tool.m_toolPath = "/usr/bin/mysql";
        // The address rather than "localhost", for which the mysql client would use a local socket
        // and ignore the port.
        tool.m_host = "127.0.0.1";
        tool.m_port = QString::number(my.port());
        tool.m_user = "wz_tester";
        tool.m_database = "wz_tester_db";
        tool.m_password = QString::fromStdString(given);
        const bool ran = tool.run(nullptr);
        const bool good = given == password;
        EXPECT_EQ(ran && tool.getErrorMessage().isEmpty(), good) << tool.getErrorMessage().toStdString();
        if (!good) {
            // Words first, the client's code after them.
            EXPECT_TRUE(tool.errorText().startsWith("Access denied")) << tool.errorText().toStdString();
            EXPECT_TRUE(tool.errorText().contains("[ERROR 1045 (28000)]")) << tool.errorText().toStdString();
        }
    }
    // A server that is not there: the client's words, then its code.
    MySQLTestImportTool down(nullptr);
    down.m_toolPath = "/usr/bin/mysql";
    down.m_host = "127.0.0.1";
    // Nothing is expected to listen on port 1, so the connection is refused at once.
    down.m_port = "1";
    down.m_user = "wz_tester";
    down.m_password = "x";
    EXPECT_FALSE(down.run(nullptr) && down.errorText().isEmpty());
    EXPECT_TRUE(down.errorText().startsWith("Can't connect")) << down.errorText().toStdString();
    // Only the state and the closing bracket are compared, so the check does not hang on the
    // client's error number.
    EXPECT_TRUE(down.errorText().contains(" (HY000)]")) << down.errorText().toStdString();
    const std::pair<const char*, const char*> lines[] = {
        {"ERROR 1049 (42000): Unknown database 'x'", "Unknown database 'x' [ERROR 1049 (42000)]"},
        {"ERROR 1064 (42000) at line 3: You have an error", "You have an error [ERROR 1064 (42000) at line 3]"},
        {"psql: error: connection refused", "psql: error: connection refused"},
    };
    for (const auto& [given, shown] : lines)
        EXPECT_EQ(BaseTestImportTool::wordsFirst(given).toStdString(), shown);
}

TEST(TestImportTools, SqlcmdAndSqlplusGetTheirPasswordsOutsideTheirArguments)
{
    // Both clients write their records into this one folder, so each block has to read them before
    // the next client runs.
    morvane::testing::TempDir dir;
    {
        MSSQLTestImportTool tool(nullptr, false);
        tool.m_toolPath = q(fakeClient(dir.path(), "sqlcmd", "echo 1"));
        tool.m_user = "sa";
        tool.m_password = "Sq1-pass";
        tool.m_database = "shop";
        tool.m_serverName = "srv";
        EXPECT_TRUE(tool.run(nullptr)) << tool.getErrorMessage().toStdString();
        EXPECT_EQ(readFile(dir.path() / "argv"), "-Usa\n-dshop\n-Ssrv\n-Q\nselect 1\n");
        EXPECT_NE(readFile(dir.path() / "env").find("SQLCMDPASSWORD=Sq1-pass\n"), std::string::npos);
        EXPECT_NE(readFile(dir.path() / "env").find("PATH="), std::string::npos);
    }
    {
        OracleBaseTestImportTool tool(nullptr);
        tool.m_toolPath = q(fakeClient(dir.path(), "sqlplus", "echo 1"));
        tool.m_user = "scott";
        tool.m_password = "Or4-pass";
        tool.m_serviceName = "orcl";
        EXPECT_TRUE(tool.run(nullptr)) << tool.getErrorMessage().toStdString();
        EXPECT_EQ(readFile(dir.path() / "argv"), "-s\n/nolog\n");
        EXPECT_EQ(readFile(dir.path() / "stdin"), "CONNECT scott/\"Or4-pass\"@orcl\nselect 1 from dual;\nexit\n");
    }
}

TEST(TestImportTools, FailuresOfTheClientAndOfItsStart)
{
    morvane::testing::TempDir dir;
    struct Case {
        const char* name;
        std::string body;
        bool executable;
        const char* message;
    };
    // Exit code 0 is not enough for success: the word "errors" in the output or any text on stderr
    // fails the test too, even in a harmless "no errors found". The last client has mode 0600, and
    // without an execute bit it cannot be started even by root.
    const std::vector<Case> cases = {
        {"exit 1", "echo oops >&2; exit 1", true, "oops<br/><br/> Exit code: 1"},
        {"errors in the output", "echo 'no errors found'", true, "no errors found"},
        {"stderr alone", "echo warning >&2", true, "warning"},
        {"cannot start", "", false, "<br/>Error type: FailedToStart<br/>Unable to start a new process."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostgreSQLTestImportTool tool(nullptr, false, "", "", "", "");
        tool.m_toolPath = q(fakeClient(dir.path(), "psql", c.body, c.executable));
        const bool ran = tool.run(nullptr);
        EXPECT_FALSE(ran && tool.getErrorMessage().isEmpty());
        EXPECT_TRUE(tool.getErrorMessage().contains(c.message)) << tool.getErrorMessage().toStdString();
        EXPECT_FALSE(tool.progressDialog()->isVisible());
    }

    // "Abort Test" kills a client that hangs.
    PostgreSQLTestImportTool tool(nullptr, false, "", "", "", "");
    // exec puts sleep in the shell's place, so the kill reaches sleep itself and leaves no child
    // running.
    tool.m_toolPath = q(fakeClient(dir.path(), "psql", "exec sleep 300"));
    // run() blocks in the dialog's event loop, and that loop is what delivers this timer. The
    // signal is the one the dialog's button sends. Capturing by reference holds because the tool
    // lives until run() has returned.
    QTimer::singleShot(500, [&] {
        if (tool.progressDialog())
            emit tool.progressDialog()->canceled();
    });
    EXPECT_FALSE(tool.run(nullptr));
}
