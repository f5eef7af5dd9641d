// Test support of the pre-formatters: option bags standing for a database
// info, and the fixture cases under fixtures/preformat/<case>/ (an
// "options" file of NAME=VALUE lines, the source named by INPUT or called
// input.*, and the golden "expected" output).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "plugin/ParserSettings.h"
#include "preformat/ScriptFormatter.h"

namespace vqparser::testing {

class MapSettings : public ParserSettings {
public:
    std::map<std::string, std::string> options;
    DB_VERSION_INFO version;

    DB_VERSION_INFO GetDbmsVersion() const override { return version; }
    bool GetText(const std::string& name, std::string& value) const override;
    bool GetBool(const std::string& name, bool& value) const override;
    bool GetInt(const std::string& name, int32_t& value) const override;
    std::map<int32_t, uint64_t> GetWarningsCount() const override { return {}; }
    void SetWarningsCount(const std::map<int32_t, uint64_t>&) override {}
    std::map<std::string, int32_t> GetWarningsTypes() const override { return {}; }
    void SetWarningsTypes(const std::map<std::string, int32_t>&) override {}
};

struct PreformatCase {
    std::filesystem::path folder;
    std::filesystem::path input;
    int dbms = 60;
    MapSettings settings;
    std::string objectId;
};

std::filesystem::path PreformatFixtures();
PreformatCase LoadPreformatCase(const std::string& name);

// Runs the dispatch on a text for a DBMS type with the given options; the
// context is left for the caller to inspect.
struct PreformatRun {
    int result = 0;
    std::string text;
    preformat::FormatContext context;
};
PreformatRun RunPreformat(const PreformatCase& c, const std::string& text);
PreformatRun RunPreformat(int dbms, const std::map<std::string, std::string>& options, const std::string& text,
                          const std::string& filePath = {});

} // namespace vqparser::testing
