#include "support/DbServers.h"
#include "support/ModelFolder.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kStartTimeout = 90s;
constexpr auto kStopTimeout = 30s;

std::string trimFinalNewline(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// The newest installed PostgreSQL server folder, preferring 15.
fs::path postgresBinDir()
{
    if (const char* dir = std::getenv("MORVANE_PG_BINDIR"))
        return dir;
    if (fs::exists("/usr/lib/postgresql/15/bin/postgres"))
        return "/usr/lib/postgresql/15/bin";
    fs::path best;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        if (fs::exists(entry.path() / "bin" / "postgres") && entry.path() > best.parent_path())
            best = entry.path() / "bin";
    }
    if (best.empty())
        throw std::runtime_error("no PostgreSQL server is installed (run scripts/install-deps.sh)");
    return best;
}

std::string findProgram(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"}) {
            const fs::path p = fs::path(dir) / name;
            if (::access(p.c_str(), X_OK) == 0)
                return p.string();
        }
    }
    throw std::runtime_error(std::string("program not found: ") + *names.begin() +
                             " (run scripts/install-deps.sh)");
}

} // namespace

ThrowawayServer::ThrowawayServer(const char* kind)
{
    if (::geteuid() == 0) {
        const char* name = std::getenv("MORVANE_TEST_DB_USER");
        if (!name || !*name)
            name = "nobody";
        const passwd* pw = ::getpwnam(name);
        if (!pw)
            throw std::runtime_error(std::string("no account '") + name + "' to run the test database server");
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
        switchUser_ = true;
    }

    // Their servers have already stopped: they get SIGTERM when the process
    // dies.
    removeFoldersOfDeadProcesses(std::string("morvane-") + kind + "-");
    // The folder names the test process, so that the folder of a process
    // that died without stopping its server can be recognised and removed.
    std::string pattern = (fs::temp_directory_path() /
                           (std::string("morvane-") + kind + "-" + std::to_string(::getpid()) + "-XXXXXX"))
                              .string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder for the test database server");
    folder_ = pattern;
    if (switchUser_ && ::chown(folder_.c_str(), uid_, gid_) != 0) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        throw std::runtime_error("cannot hand " + folder_.string() + " to the database server account");
    }
    ::chmod(folder_.c_str(), 0700);
}

ThrowawayServer::~ThrowawayServer()
{
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

pid_t ThrowawayServer::spawn(const std::vector<std::string>& argv, const std::string& logName,
                             bool dieWithParent) const
{
    const std::string log = (folder_ / logName).string();
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid != 0)
        return pid;

    // Child: only async-signal-safe calls from here on.
    if (switchUser_) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)
            ::_exit(126);
    }
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (fd < 0 || devnull < 0)
        ::_exit(126);
    ::dup2(devnull, 0);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    if (::chdir(folder_.c_str()) != 0)
        ::_exit(126);
    // Set after the change of account, which would clear it.
    if (dieWithParent) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(126);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
}

void ThrowawayServer::runTool(const std::vector<std::string>& argv, const std::string& logName) const
{
    const pid_t pid = spawn(argv, logName, true);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed (status " + std::to_string(status) + "):\n" + readLog(logName));
}

// An install (initdb, mariadb-install-db) takes seconds of a loaded machine
// and a copy of what it wrote a fraction of one, and hundreds of test
// processes each start a server of their own. Each server still gets a data
// folder of its own that no other server has run in: the first server of a
// build tree with a given server program, account and install writes its
// data folder with the tool, which is copied below the tree as the model;
// every later server's data folder is a copy of the model. cp -a keeps the
// owner (the server account) and the modes the servers insist on.
void ThrowawayServer::makeDataFolder(const std::string& server, const std::vector<std::string>& argv,
                                     const std::string& logName)
{
    const fs::path data = folder_ / "data";
    // The model's name: the server program, the account, and the install's
    // arguments with this server's own folder left out.
    struct stat program {};
    if (::stat(server.c_str(), &program) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the server program " + server);
    std::string install;
    for (std::string a : argv) {
        for (std::size_t at = a.find(folder_.string()); at != std::string::npos; at = a.find(folder_.string(), at))
            a.replace(at, folder_.string().size(), "<folder>");
        install += a + '\n';
    }
    const std::string name = fs::path(server).filename().string() + "-" + std::to_string(program.st_size) + "-" +
                             std::to_string(program.st_mtime) + "-" +
                             std::to_string(switchUser_ ? uid_ : ::geteuid()) + "-" +
                             std::to_string(std::hash<std::string>{}(install));
    const auto copy = [](const fs::path& from, const fs::path& to) {
        const ProcessResult r = runProcess({"/bin/cp", "-a", "--", from.string(), to.string()});
        if (r.exitCode != 0)
            throw std::runtime_error("cannot copy the data folder " + from.string() + " to " + to.string() + ": " +
                                     r.err);
    };
    bool installed = false;
    const fs::path model = ModelFolder(fs::path(MORVANE_TEST_TREE_DIR) / "server-models", name, "data",
                                       [&](const fs::path& making) {
                                           runTool(argv, logName);
                                           installed = true;
                                           copy(data, making / "data");
                                       });
    if (!installed)
        copy(model, data);
}

void ThrowawayServer::startServer(const std::vector<std::string>& argv, const std::string& logName)
{
    server_ = spawn(argv, logName, true);
}

bool ThrowawayServer::serverExited()
{
    if (server_ < 0)
        return true;
    int status = 0;
    if (::waitpid(server_, &status, WNOHANG) == server_) {
        server_ = -1;
        return true;
    }
    return false;
}

void ThrowawayServer::waitUntilReady(const std::function<bool()>& ready, const std::string& logName)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (serverExited())
            throw std::runtime_error("the test database server exited while starting:\n" + readLog(logName));
        if (ready())
            return;
        std::this_thread::sleep_for(100ms);
    }
    stopServer(SIGKILL);
    throw std::runtime_error("the test database server did not get ready in time:\n" + readLog(logName));
}

void ThrowawayServer::stopServer(int signal)
{
    if (server_ < 0)
        return;
    ::kill(server_, signal);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (!serverExited()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(server_, SIGKILL);
            int status = 0;
            ::waitpid(server_, &status, 0);
            server_ = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
}

int ThrowawayServer::freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot find a free port on 127.0.0.1");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string ThrowawayServer::readLog(const std::string& logName) const
{
    std::ifstream in(folder_ / logName, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---------------------------------------------------------------------------

PgServer::PgServer() : ThrowawayServer("pg")
{
    const fs::path bin = postgresBinDir();
    const std::string data = (folder_ / "data").string();
    makeDataFolder((bin / "postgres").string(),
                   {(bin / "initdb").string(), "-D", data, "-U", user_, "--auth=trust", "--encoding=UTF8",
                    "--locale=C.UTF-8", "--no-sync"},
                   "initdb.log");

    // Another test process may take the port between our probe and the
    // server's bind: try again with a new one.
    for (int attempt = 0;; ++attempt) {
        port_ = freePort();
        const std::string log = log_ = "server-" + std::to_string(attempt) + ".log";
        startServer({(bin / "postgres").string(), "-D", data, "-p", std::to_string(port_), "-k", folder_.string(),
                     "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "synchronous_commit=off",
                     "-c", "full_page_writes=off", "-c", "max_connections=20", "-c", "shared_buffers=16MB",
                     // Many servers run at once and each test database adds
                     // its template's pages to the log: recycle it early, or
                     // every server keeps up to a gigabyte of it on disk.
                     "-c", "max_wal_size=64MB", "-c", "min_wal_size=32MB"},
                    log);
        try {
            waitUntilReady([this] { return psql("SELECT 1").exitCode == 0; }, log);
            return;
        } catch (const std::runtime_error&) {
            if (attempt >= 4 || readLog(log).find("could not bind") == std::string::npos)
                throw;
        }
    }
}

PgServer::~PgServer()
{
    stopServer(SIGINT);  // fast shutdown
}

PgServer& PgServer::instance()
{
    static PgServer server;
    return server;
}

ProcessResult PgServer::psql(const std::string& sql, const std::string& database) const
{
    static const std::string psqlPath = (postgresBinDir() / "psql").string();
    return runProcess({psqlPath, "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", socketDir(), "-p",
                       std::to_string(port_), "-U", user_, "-d", database, "-f", "-"},
                      sql);
}

std::string PgServer::query(const std::string& sql, const std::string& database) const
{
    const ProcessResult r = psql(sql, database);
    if (r.exitCode != 0)
        throw std::runtime_error("psql failed: " + r.err + "\nSQL: " + sql + "\nServer log:\n" + readLog(log_));
    return trimFinalNewline(r.out);
}

void PgServer::freshDatabase(const std::string& name) const
{
    query("DROP DATABASE IF EXISTS " + Quoted(name));
    query("CREATE DATABASE " + Quoted(name));
}

ProcessResult PgServer::copyFrom(const std::string& table, const std::filesystem::path& file,
                                 const std::string& options, const std::string& database) const
{
    // A \copy is one line: its file name is a quoted literal.
    return psql("\\copy " + table + " FROM " + Literal(file.string()) + (options.empty() ? "" : " WITH " + options) +
                    "\n",
                database);
}

// ---------------------------------------------------------------------------

// The default redo log is 96 MB, written whole into every copy of the
// model data folder; a test server's loads are small.
constexpr const char* kRedoLogSize = "--innodb-log-file-size=16M";

MariaDbServer::MariaDbServer() : ThrowawayServer("mariadb")
{
    const std::string data = (folder_ / "data").string();
    const std::string tmp = (folder_ / "tmp").string();
    runTool({"/bin/mkdir", "-p", tmp, filesFolder().string()}, "install.log");
    // Each server its own temporary folder: a starting server removes the
    // temporary tables it finds there, including another server's.
    const std::string server = findProgram({"mariadbd", "mysqld"});
    makeDataFolder(server,
                   {findProgram({"mariadb-install-db", "mysql_install_db"}), "--no-defaults", "--datadir=" + data,
                    "--tmpdir=" + tmp, "--auth-root-authentication-method=normal", "--skip-test-db",
                    "--skip-name-resolve", kRedoLogSize},
                   "install.log");

    for (int attempt = 0;; ++attempt) {
        port_ = freePort();
        const std::string log = log_ = "server-" + std::to_string(attempt) + ".log";
        startServer({server, "--no-defaults", "--datadir=" + data, "--tmpdir=" + tmp, "--socket=" + socketPath(),
                     "--port=" + std::to_string(port_), "--bind-address=127.0.0.1",
                     "--pid-file=" + (folder_ / "mysqld.pid").string(), "--skip-name-resolve", "--skip-log-bin",
                     "--innodb-buffer-pool-size=16M", "--innodb-flush-log-at-trx-commit=0", kRedoLogSize,
                     // Many servers run at once under ctest -j: kernel AIO
                     // contexts are a small shared pool.
                     "--innodb-use-native-aio=0", "--secure-file-priv=" + filesFolder().string(),
                     "--character-set-server=utf8mb4", "--collation-server=utf8mb4_general_ci"},
                    log);
        try {
            waitUntilReady([this] { return mysql("SELECT 1").exitCode == 0; }, log);
            return;
        } catch (const std::runtime_error&) {
            const std::string text = readLog(log);
            if (attempt >= 4 || (text.find("Can't start server: Bind") == std::string::npos &&
                                 text.find("Address already in use") == std::string::npos))
                throw;
        }
    }
}

MariaDbServer::~MariaDbServer()
{
    stopServer(SIGTERM);
}

MariaDbServer& MariaDbServer::instance()
{
    static MariaDbServer server;
    return server;
}

ProcessResult MariaDbServer::mysql(const std::string& sql, const std::string& database, bool localFiles) const
{
    static const std::string client = findProgram({"mariadb", "mysql"});
    std::vector<std::string> argv{client, "--no-defaults", "--batch", "--skip-column-names", "--raw",
                                  "--default-character-set=utf8mb4", "--user=root", "--socket=" + socketPath()};
    if (localFiles)
        argv.push_back("--local-infile=1");
    if (!database.empty())
        argv.push_back("--database=" + database);
    return runProcess(argv, sql);
}

std::string MariaDbServer::query(const std::string& sql, const std::string& database) const
{
    const ProcessResult r = mysql(sql, database);
    if (r.exitCode != 0)
        throw std::runtime_error("mysql failed: " + r.err + "\nSQL: " + sql + "\nServer log:\n" + readLog(log_));
    return trimFinalNewline(r.out);
}

void MariaDbServer::freshDatabase(const std::string& name) const
{
    query("DROP DATABASE IF EXISTS " + BackQuoted(name) + "; CREATE DATABASE " + BackQuoted(name) +
          " CHARACTER SET utf8mb4;");
}

std::string Unique(const std::string& prefix) { return prefix + std::to_string(::getpid()); }

std::string PgTool(const char* name)
{
    const std::filesystem::path own = std::filesystem::path("/usr/lib/postgresql/15/bin") / name;
    return std::filesystem::exists(own) ? own.string() : std::string(name);
}

} // namespace morvane::testing
