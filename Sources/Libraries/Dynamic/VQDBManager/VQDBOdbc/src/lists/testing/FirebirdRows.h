// Rows read from the throwaway Firebird 3 with isql-fb's list mode, for the
// tests that serve real catalogue rows through the scripted driver API:
// the query selects one column R whose fields are joined by "~|~" and
// whose line breaks are written "~n~".
#pragma once

#include "support/FirebirdServer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace VQDBTesting {

inline std::vector<std::vector<std::string> > FirebirdRows(const std::string& select)
{
    const auto r = morvane::testing::FirebirdServer::instance().isql("SET LIST ON;\n" + select + ";\n");
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::vector<std::string> > rows;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("R ", 0) != 0)
            continue;
        std::string value = line.substr(line.find_first_not_of(' ', 1));
        for (std::size_t at = value.find("~n~"); at != std::string::npos; at = value.find("~n~", at))
            value.replace(at, 3, "\n");
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t at = value.find("~|~");; at = value.find("~|~", start)) {
            fields.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos)
                break;
            start = at + 3;
        }
        rows.push_back(fields);
    }
    return rows;
}

} // namespace VQDBTesting
