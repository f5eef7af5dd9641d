// ODBC data sources of a test process, in its own folder: odbcinst.ini and
// odbc.ini there, ODBCSYSINI and ODBCINI pointed at them, drivers named by
// library path (so the driver manager reports the path as the data
// source's description) except for one MariaDB driver entry named
// "MariaDB", whose data source is described by that name.
//
// Data sources are added on first use; each addition writes a new odbc.ini
// and points ODBCINI at it, so no reader of an older file is confused.
//
//   auto& sources = VQDBTesting::OdbcTestSources::instance();
//   std::string dsn = sources.Postgres();     // starts the throwaway server
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace VQDBTesting {

class OdbcTestSources {
public:
    static OdbcTestSources& instance();

    // The password of the MariaDB account that the tests log in with: it
    // holds the characters of the connection-string syntax.
    static constexpr const char* kMariaDbUser = "morv_user";
    static constexpr const char* kMariaDbPassword = "p;a}s=s{w o";

    // Data source names. Postgres: database "postgres" as "postgres".
    // MariaDb: database "morvane"; MariaDbNamed: the same through the driver
    // entry "MariaDB". Sqlite: the file given (a new one is made at first
    // use when empty), a name of its own for each file.
    std::string Postgres();
    std::string MariaDb();
    std::string MariaDbNamed();
    std::string Sqlite(const std::filesystem::path& file);

    const std::filesystem::path& folder() const { return m_folder; }

private:
    OdbcTestSources();
    void Write();
    void PrepareMariaDb();

    std::filesystem::path m_folder;
    std::map<std::string, std::string> m_sections;     // DSN name -> its lines
    std::map<std::string, std::string> m_sqliteNames;  // database file -> DSN name
    int m_generation = 0;
    bool m_mariaDbReady = false;
};

} // namespace VQDBTesting
