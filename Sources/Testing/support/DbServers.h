// Throwaway database servers for the tests that need a real PostgreSQL or
// MariaDB: each instance gets its own folder under the temporary directory,
// its own unix socket and its own free port on 127.0.0.1, and is stopped and
// removed again when the object goes away.
//
// Tests run in parallel (ctest -j) and each GoogleTest case runs in its own
// process, so the usual entry point, instance(), starts one server per test
// process on first use. A server that cannot start throws std::runtime_error
// with the server's log: the test fails loudly rather than being skipped.
//
// The servers run as an unprivileged account when the tests run as root
// (PostgreSQL refuses to run as root): "nobody", or the account named by
// MORVANE_TEST_DB_USER. They get SIGTERM if the test process dies, so a
// crashed test leaves no server behind. Authentication is "trust" for
// PostgreSQL and an empty root password for MariaDB: they listen on the
// loopback interface only and live for one test process.
#pragma once

#include "support/Process.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace morvane::testing {

// What the two servers share: the folder, the account, the server process.
class ThrowawayServer {
public:
    ThrowawayServer(const ThrowawayServer&) = delete;
    ThrowawayServer& operator=(const ThrowawayServer&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    int port() const { return port_; }
    static const char* host() { return "127.0.0.1"; }

protected:
    explicit ThrowawayServer(const char* kind);
    ~ThrowawayServer();

    // Runs a server-side tool to its end under the server account; throws
    // with its output when it fails.
    void runTool(const std::vector<std::string>& argv, const std::string& logName) const;
    // Makes the server's data folder, folder()/data, as the install tool
    // argv (run by runTool) would, for the server program at server: a
    // copy of a model data folder that the first server of the build tree
    // with this program, account and install made with the tool.
    void makeDataFolder(const std::string& server, const std::vector<std::string>& argv,
                        const std::string& logName);
    // Starts the server process in the background under the server account.
    void startServer(const std::vector<std::string>& argv, const std::string& logName);
    // Waits until ready() answers true; throws with the log when the server
    // exits or does not get ready in time.
    void waitUntilReady(const std::function<bool()>& ready, const std::string& logName);
    // True when the server process has exited (it is then reaped).
    bool serverExited();
    void stopServer(int signal);
    static int freePort();
    std::string readLog(const std::string& logName) const;

    std::filesystem::path folder_;
    int port_ = 0;
    std::string log_;  // the running server's log

private:
    pid_t spawn(const std::vector<std::string>& argv, const std::string& logName, bool dieWithParent) const;

    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool switchUser_ = false;
    pid_t server_ = -1;
};

// A PostgreSQL 15 server, superuser "postgres", database "postgres",
// encoding UTF8 with the C.UTF-8 locale.
class PgServer : public ThrowawayServer {
public:
    PgServer();
    ~PgServer();

    // The server of this test process, started on first use.
    static PgServer& instance();

    const std::string& user() const { return user_; }
    // The folder that holds the unix socket (psql -h).
    std::string socketDir() const { return folder_.string(); }

    // Runs SQL through psql (unaligned, tuples only, stop at the first error)
    // over the unix socket.
    ProcessResult psql(const std::string& sql, const std::string& database = "postgres") const;
    // The same, throwing std::runtime_error with psql's messages on failure;
    // returns the output without its final line break.
    std::string query(const std::string& sql, const std::string& database = "postgres") const;
    // Drops the database `name` where there is one and makes it afresh.
    void freshDatabase(const std::string& name) const;
    // Loads a file of rows into `table` (a name as SQL writes it) through
    // psql's \copy, as a user loads one by hand; `options` is the text of
    // its WITH clause ("" for the text form's defaults).
    ProcessResult copyFrom(const std::string& table, const std::filesystem::path& file,
                           const std::string& options = {}, const std::string& database = "postgres") const;

private:
    std::string user_ = "postgres";
};

// A MariaDB server, user "root" without password.
class MariaDbServer : public ThrowawayServer {
public:
    MariaDbServer();
    ~MariaDbServer();

    static MariaDbServer& instance();

    std::string socketPath() const { return (folder_ / "mysqld.sock").string(); }
    // The one folder the server itself may write and read files in
    // (SELECT ... INTO OUTFILE, mariadb-dump --tab); none elsewhere.
    std::filesystem::path filesFolder() const { return folder_ / "files"; }

    // Runs SQL through the client (batch mode, no column names); the client
    // may read local files for LOAD DATA LOCAL INFILE when `localFiles`.
    ProcessResult mysql(const std::string& sql, const std::string& database = {}, bool localFiles = false) const;
    std::string query(const std::string& sql, const std::string& database = {}) const;
    // Drops the database `name` where there is one and makes it afresh in
    // utf8mb4.
    void freshDatabase(const std::string& name) const;
};

// A name of this test process's own for what it makes on the servers, which
// other test processes share (databases, schemas): the prefix and the
// process id.
std::string Unique(const std::string& prefix);

// A PostgreSQL client program (pg_dump, pg_restore) of the servers' own
// version where it is installed, else the one on the PATH.
std::string PgTool(const char* name);

} // namespace morvane::testing
