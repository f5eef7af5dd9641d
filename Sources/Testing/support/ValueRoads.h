// The roads a source's values take into a target, for the tests that
// compare every value on every road: the target, the options file and the
// data's form, the target database made afresh, the run's switches for it,
// and the log's line that names a refused row.
#pragma once

#include "support/DbServers.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace morvane::testing {

struct Road {
    bool toPg;
    const char* options;  // the options file
    const char* format;   // a switch of the data's form, or ""
};

inline std::string RoadName(const Road& r)
{
    return std::string(r.toPg ? "PostgreSQL " : "MariaDB ") + (*r.format ? r.format : "data files") + " " + r.options;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The road's target database, empty (MariaDB's in utf8mb4, taking LOAD
// DATA LOCAL).
inline void FreshTarget(const Road& r, const std::string& database)
{
    if (r.toPg) {
        PgServer::instance().query("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
        PgServer::instance().query("CREATE DATABASE " + database);
    } else {
        MariaDbServer::instance().query("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
                                        " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    }
}

// The run's switches of the road's target and form.
inline std::vector<std::string> TargetArgs(const Road& r, const std::string& database)
{
    std::vector<std::string> args = {"/TD=" + database};
    if (*r.format)
        args.push_back(r.format);
    if (r.toPg)
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15",
                                 "/TH=127.0.0.1:" + std::to_string(PgServer::instance().port()),
                                 "/TU=" + PgServer::instance().user()});
    else
        args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()),
                                 "/TU=root"});
    return args;
}

// The line of the log that names a row of a table's column, or "".
inline std::string RowLine(const std::string& log, const std::string& table, const std::string& column, int row)
{
    const std::string where = "table " + table + ", column " + column + ", row " + std::to_string(row) + ":";
    const std::size_t at = log.find(where);
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

} // namespace morvane::testing
