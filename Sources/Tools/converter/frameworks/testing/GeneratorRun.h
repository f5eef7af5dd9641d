// A driver for the framework generators' tests: results folder, source and
// target DBMS, session options, ini values and target login as a test
// gives them, and one generator run over them.
#pragma once

#include "driver/Morvane.h"
#include "resources/testing/ResourceTesting.h"

#include <map>
#include <string>

namespace morvane::frameworks::testing {

class GeneratorDriver : public Morvane {
public:
    GeneratorDriver(const std::string& results, std::int64_t source, std::int64_t target,
                    const std::map<std::string, std::string>& options);

    DB_VERSION_INFO GetOutTargetDB() const override { return m_target; }
    void SetIni(const std::string& text);
    void SetTargetLogin(const char* database, const char* user, const char* password);

private:
    DB_VERSION_INFO m_target;
    std::string m_iniPath;
};

struct GeneratorResult {
    int constructed = 0;  // 0, or -1 when construction threw
    int generated = 0;
    std::string listing;  // `find | sort` of the results folder
    std::string trace;
    std::string log;
};

// Runs GetInstance and Generate once with the real pack.
GeneratorResult RunGenerator(GeneratorDriver& driver, const std::filesystem::path& results);

} // namespace morvane::frameworks::testing
