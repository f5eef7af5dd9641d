#include "support/FirebirdServer.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace morvane::testing {

namespace {

const char* const kInstalledRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const kInstalledSecurity = "/var/lib/firebird/3.0/system/security3.fdb";
const char* const kIsql = "/usr/bin/isql-fb";
const char* const kServer = "/usr/sbin/firebird";

std::string MadeUpPassword()
{
    std::random_device random;
    const char letters[] = "abcdefghijkmnpqrstuvwxyz23456789";
    std::string password;
    for (int i = 0; i < 16; ++i)
        password += letters[random() % (sizeof letters - 1)];
    return password;
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

FirebirdServer::FirebirdServer() : ThrowawayServer("firebird"), password_(MadeUpPassword())
{
    // The server and isql-fb read their configuration, plug-ins, messages
    // and lock files below FIREBIRD and FIREBIRD_LOCK; the installed files
    // are shared read-only, the configuration and security database are ours.
    for (const char* part : {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"})
        fs::create_symlink(fs::path(kInstalledRoot) / part, folder_ / part);
    WriteFile(folder_ / "databases.conf", "");
    runTool({"/bin/mkdir", (folder_ / "lock").string()}, "setup.log");
    // The installed security database is readable by its owner only: copied
    // here by this process, it is opened for the server's account, which the
    // private folder keeps everyone else from reaching.
    fs::copy_file(kInstalledSecurity, folder_ / "security3.fdb");
    fs::permissions(folder_ / "security3.fdb", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::group_write |
                                                   fs::perms::others_read | fs::perms::others_write);
    ::setenv("FIREBIRD", folder_.c_str(), 1);
    ::setenv("FIREBIRD_LOCK", (folder_ / "lock").c_str(), 1);

    WriteConfig();
    // The security database is opened directly by the engine to give SYSDBA
    // this run's password.
    WriteFile(folder_ / "password.sql",
              "CREATE OR ALTER USER SYSDBA PASSWORD '" + password_ + "' USING PLUGIN Srp;\nCOMMIT;\n");
    runTool({kIsql, "-q", "-bail", "-user", "SYSDBA", "-i", (folder_ / "password.sql").string(),
             (folder_ / "security3.fdb").string()},
            "setup.log");
    fs::remove(folder_ / "password.sql");

    database_ = (folder_ / "test.fdb").string();
    for (int attempt = 0;; ++attempt) {
        port_ = freePort();
        WriteConfig();
        const std::string log = log_ = "server-" + std::to_string(attempt) + ".log";
        startServer({kServer}, log);
        try {
            waitUntilReady(
                [this] {
                    const auto script = folder_ / "create.sql";
                    WriteFile(script, "CREATE DATABASE 'localhost/" + std::to_string(port_) + ":" + database_ +
                                          "' USER 'SYSDBA' PASSWORD '" + password_ + "' DEFAULT CHARACTER SET UTF8;\n");
                    return runProcess({kIsql, "-q", "-bail", "-i", script.string()}).exitCode == 0;
                },
                log);
            fs::remove(folder_ / "create.sql");
            return;
        } catch (const std::runtime_error&) {
            if (attempt >= 4)
                throw;
            stopServer(SIGKILL);
        }
    }
}

void FirebirdServer::WriteConfig() const
{
    WriteFile(folder_ / "firebird.conf", "RemoteServicePort = " + std::to_string(port_) +
                                             "\nRemoteBindAddress = 127.0.0.1\n"
                                             "SecurityDatabase = " +
                                             (folder_ / "security3.fdb").string() +
                                             "\nAuthServer = Srp\nAuthClient = Srp\nUserManager = Srp\n"
                                             "WireCrypt = Enabled\nServerMode = Super\n");
}

FirebirdServer::~FirebirdServer()
{
    stopServer(SIGTERM);
}

FirebirdServer& FirebirdServer::instance()
{
    static FirebirdServer server;
    return server;
}

std::string FirebirdServer::connectStatement(const std::string& database) const
{
    return "CONNECT 'localhost/" + std::to_string(port_) + ":" + database + "' USER 'SYSDBA' PASSWORD '" +
           password_ + "';\n";
}

ProcessResult FirebirdServer::isql(const std::string& sql) const
{
    // The password travels in a script file of the server's private folder,
    // never on a command line.
    static int scripts = 0;
    const auto script = folder_ / ("script-" + std::to_string(++scripts) + ".sql");
    WriteFile(script, connectStatement(database_) + sql + "\n");
    auto result = runProcess({kIsql, "-q", "-bail", "-i", script.string()});
    fs::remove(script);
    return result;
}

} // namespace morvane::testing
