// Test support of the shipped grammars and rule sets: the converter plug-in
// from the programs' folder (bin/), with the grammar modules and the rule
// set installed there, converting one text from a source DBMS to a target.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace morvane::rules::testing {

struct Converted {
    int result = -99;
    std::string text;        // the target text
    std::string sourceTree;  // the parse tree of the source text
    std::string error;       // the last error's description
    std::vector<std::string> unexpectedTokens;
    std::string traces;
};

// Converts a text; the source DBMS chooses the grammar module, the pair of
// DBMSs the rules. A sub type of -1 is none. The options are set on the
// source, where the converter reads its settings.
Converted Convert(std::int64_t sourceType, std::int64_t targetType, const std::string& text,
                  std::int64_t sourceSubType = -1, std::int64_t targetSubType = -1,
                  const std::vector<std::pair<std::string, std::string>>& options = {});

// Converts a text as the converter program converts a file of SQL (its
// object names the file, by which the rules tell a file's statements from a
// database's objects).
Converted ConvertFile(std::int64_t sourceType, std::int64_t targetType, const std::string& text);

// Splits a script at the statement delimiter ";" outside quotes and
// comments; each part keeps its delimiter.
std::vector<std::string> Statements(const std::string& script);

std::string ReadText(const std::string& path);

} // namespace morvane::rules::testing
