// A small ODBC client for the query-set tests: connects to a data source of
// a per-test odbc.ini (ODBCINI and ODBCSYSINI point into the test's own
// folder, drivers named by library path) and runs a text, returning column
// labels and rows. Wide-character calls throughout, as the plug-in uses.
#pragma once

#include "support/TempDir.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane::testing {

struct OdbcResult {
    std::vector<std::string> columns;                          // labels, lower-cased
    std::vector<std::vector<std::optional<std::string> > > rows;  // NULL is nullopt
};

class OdbcClient {
public:
    // dsnBody: the lines of the data source's section other than Driver.
    OdbcClient(const std::string& driverLibrary, const std::string& dsnBody);
    ~OdbcClient();
    OdbcClient(const OdbcClient&) = delete;
    OdbcClient& operator=(const OdbcClient&) = delete;

    // Throws std::runtime_error with the driver's diagnostics on failure.
    OdbcResult Run(const std::string& sql);
    enum class CatalogFunction { PrimaryKeys, ForeignKeys, Statistics };
    // The rows of an ODBC catalogue function for one table.
    OdbcResult Catalog(CatalogFunction function, const std::string& table);
    // The rows as the session hands them on: "<Result>", one "<Row " element
    // per row with the lower-cased column names as attributes, "</Result>".
    static std::string ResultXml(const OdbcResult& result);
    // The description the driver manager lists for the data source.
    std::string DataSourceDescription();

    // A client of a new database of the throwaway PostgreSQL 15, made by the
    // script: the stand-in for the catalogue of a DBMS no server here runs.
    static std::unique_ptr<OdbcClient> OnNewPostgresDatabase(const std::string& database, const std::string& script);
    // One cell as the tests compare it: "<null>" for NULL or a missing column.
    static std::string Cell(const std::vector<std::optional<std::string> >& row, std::size_t i);

    static std::string PostgresDriver() { return "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so"; }
    static std::string MariaDbDriver() { return "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so"; }
    static std::string SqliteDriver() { return "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"; }

private:
    OdbcResult Collect(void* statement);

    // ODBCSYSINI and ODBCINI as the client found them, put back when it goes:
    // the data sources of the tests that run after it in the same process
    // (OdbcTestSources) live in other files.
    struct SavedOdbcEnvironment {
        SavedOdbcEnvironment();
        ~SavedOdbcEnvironment();
        std::optional<std::string> sysIni, ini;
    };

    SavedOdbcEnvironment saved_;  // first, so that it is put back last
    TempDir dir_;
    void* env_ = nullptr;
    void* dbc_ = nullptr;
};

} // namespace morvane::testing
