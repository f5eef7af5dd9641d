#include "support/OdbcTestSources.h"

#include "support/DbServers.h"
#include "support/TempDir.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace VQDBTesting {

namespace {

const char* kDriverFolder = "/usr/lib/x86_64-linux-gnu/odbc/";

std::string Driver(const char* library) { return std::string(kDriverFolder) + library; }

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

OdbcTestSources& OdbcTestSources::instance()
{
    static OdbcTestSources sources;
    return sources;
}

namespace {

// The driver manager's set-up library reads ODBCSYSINI once, at its first
// use in the process, and keeps that folder: the folder of the named driver
// entry must be set before any test touches ODBC at all, or a test that
// needs the entry fails after one that merely loaded a driver.
[[maybe_unused]] const bool kSourcesBeforeAnyTest = (OdbcTestSources::instance(), true);

} // namespace

OdbcTestSources::OdbcTestSources()
{
    // The SQLite driver loads the driver manager's set-up library, which
    // keeps its parsed ini files in a cache, and unloads it again on
    // disconnect: the cache then looks leaked to LeakSanitizer. Kept loaded,
    // the cache stays reachable.
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    static morvane::testing::TempDir folder;
    m_folder = folder.path();
    // The one named driver entry; the others are named by their library.
    WriteFile(m_folder / "odbcinst.ini", "[MariaDB]\nDescription=MariaDB\nDriver=" + Driver("libmaodbc.so") + "\n");
    WriteFile(m_folder / "odbc.ini", "");
    setenv("ODBCSYSINI", m_folder.c_str(), 1);
    Write();
}

void OdbcTestSources::Write()
{
    std::string text;
    for (const auto& [name, lines] : m_sections)
        text += "[" + name + "]\n" + lines + "\n";
    const auto path = m_folder / ("odbc-" + std::to_string(++m_generation) + ".ini");
    WriteFile(path, text);
    // Both, every time: a test of its own data sources may have pointed
    // them elsewhere.
    setenv("ODBCSYSINI", m_folder.c_str(), 1);
    setenv("ODBCINI", path.c_str(), 1);
}

std::string OdbcTestSources::Postgres()
{
    const std::string name = "MorvanePg";
    if (!m_sections.count(name)) {
        auto& server = morvane::testing::PgServer::instance();
        m_sections[name] = "Driver=" + Driver("psqlodbcw.so") + "\nServername=127.0.0.1\nPort=" +
                           std::to_string(server.port()) + "\nDatabase=postgres\n";
        Write();
    }
    return name;
}

void OdbcTestSources::PrepareMariaDb()
{
    if (m_mariaDbReady)
        return;
    auto& server = morvane::testing::MariaDbServer::instance();
    // The password is a literal of the client's SQL: its quote-free text
    // goes in as it is.
    server.query(std::string("CREATE DATABASE IF NOT EXISTS morvane; CREATE USER IF NOT EXISTS '") + kMariaDbUser +
                 "'@'%' IDENTIFIED BY '" + kMariaDbPassword + "'; GRANT ALL ON *.* TO '" + kMariaDbUser + "'@'%';");
    m_mariaDbReady = true;
}

std::string OdbcTestSources::MariaDb()
{
    const std::string name = "MorvaneMaria";
    if (!m_sections.count(name)) {
        PrepareMariaDb();
        auto& server = morvane::testing::MariaDbServer::instance();
        m_sections[name] = "Driver=" + Driver("libmaodbc.so") + "\nSERVER=127.0.0.1\nPORT=" +
                           std::to_string(server.port()) + "\nDATABASE=morvane\n";
        Write();
    }
    return name;
}

std::string OdbcTestSources::MariaDbNamed()
{
    const std::string name = "MorvaneMariaNamed";
    if (!m_sections.count(name)) {
        PrepareMariaDb();
        auto& server = morvane::testing::MariaDbServer::instance();
        m_sections[name] = "Driver=MariaDB\nSERVER=127.0.0.1\nPORT=" + std::to_string(server.port()) +
                           "\nDATABASE=morvane\n";
        Write();
    }
    return name;
}

// Each database file gets a data source of its own name. The driver
// manager's set-up library caches what it read of a data source for the
// life of the process (it is kept loaded, above), so a name reused for a
// later test's file would still open the first test's file, long deleted.
std::string OdbcTestSources::Sqlite(const std::filesystem::path& file)
{
    auto known = m_sqliteNames.find(file.string());
    if (known != m_sqliteNames.end())
        return known->second;
    const std::string name = m_sqliteNames.empty() ? std::string("MorvaneLite")
                                                   : "MorvaneLite" + std::to_string(m_sqliteNames.size() + 1);
    m_sqliteNames[file.string()] = name;
    m_sections[name] = "Driver=" + Driver("libsqlite3odbc.so") + "\nDatabase=" + file.string() + "\n";
    Write();
    return name;
}

} // namespace VQDBTesting
