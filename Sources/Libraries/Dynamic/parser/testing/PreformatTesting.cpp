#include "testing/PreformatTesting.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/TempDir.h"

namespace vqparser::testing {

namespace fs = std::filesystem;

bool MapSettings::GetText(const std::string& name, std::string& value) const
{
    const auto it = options.find(name);
    if (it == options.end())
        return false;
    value = it->second;
    return true;
}

bool MapSettings::GetBool(const std::string& name, bool& value) const
{
    std::string text;
    if (!GetText(name, text))
        return false;
    value = text == "1" || text == "TRUE" || text == "YES";
    return true;
}

bool MapSettings::GetInt(const std::string& name, int32_t& value) const
{
    std::string text;
    if (!GetText(name, text))
        return false;
    value = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

fs::path PreformatFixtures() { return fs::path(MORVANE_FIXTURES_DIR) / "preformat"; }

PreformatCase LoadPreformatCase(const std::string& name)
{
    PreformatCase c;
    c.folder = PreformatFixtures() / name;
    std::istringstream lines(morvane::testing::readFile(c.folder / "options"));
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "DBMS")
            c.dbms = std::stoi(value);
        else if (key == "INPUT")
            c.input = c.folder / value;
        else if (key == "ObjectID")
            c.objectId = value;
        else
            c.settings.options[key] = value;
    }
    if (c.input.empty())
        for (const auto& entry : fs::directory_iterator(c.folder))
            if (entry.path().stem() == "input")
                c.input = entry.path();
    if (c.input.empty())
        throw std::runtime_error("fixture without input: " + name);
    c.settings.version.dbmsType = c.dbms;
    return c;
}

PreformatRun RunPreformat(const PreformatCase& c, const std::string& text)
{
    PreformatRun run;
    run.text = text;
    run.context.settings = &c.settings;
    run.context.filePath = c.input.string();
    run.context.objectId = c.objectId;
    run.context.hasConvertingObject = true;
    run.result = preformat::PreformatQuery(c.dbms, run.text, run.context);
    run.context.settings = nullptr;
    return run;
}

PreformatRun RunPreformat(int dbms, const std::map<std::string, std::string>& options, const std::string& text,
                          const std::string& filePath)
{
    PreformatCase c;
    c.dbms = dbms;
    c.settings.options = options;
    c.input = filePath;
    return RunPreformat(c, text);
}

} // namespace vqparser::testing
