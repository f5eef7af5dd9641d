#include "support/ShellStep.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <sys/wait.h>

namespace morvane::testing {

namespace {

// The shell word that set MORVANE_TARGET_PASSWORD for the last converter
// step (MORVANE_TARGET_PASSWORD="$X", the value behind a variable of the
// test's own), "" when it set none.
std::string& LastPasswordWord()
{
    static std::string word;
    return word;
}

// The word of `environment` that assigns MORVANE_TARGET_PASSWORD, quotes
// kept, "" when none does.
std::string PasswordWord(const std::string& environment)
{
    const std::string name = "MORVANE_TARGET_PASSWORD=";
    for (std::size_t at = environment.find(name); at != std::string::npos; at = environment.find(name, at + 1)) {
        if (at > 0 && environment[at - 1] != ' ')
            continue;
        std::size_t end = at + name.size();
        char quote = 0;
        for (; end < environment.size(); ++end) {
            const char c = environment[end];
            if (quote) {
                if (c == '\\' && quote == '"' && end + 1 < environment.size())
                    ++end;
                else if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ' ') {
                break;
            }
        }
        return environment.substr(at, end - at);
    }
    return {};
}

} // namespace

Step RunIn(const std::filesystem::path& folder, const std::filesystem::path& config, const std::string& environment,
           const std::string& command)
{
    // The import of a converter step's output takes the target's password
    // from its environment again, as a user's shell hands it on: a command
    // that runs VQImLA gets the last converter step's word exported for the
    // whole line when it sets none of its own.
    std::string word = PasswordWord(environment);
    if (command.find("/Morvane'") != std::string::npos)
        LastPasswordWord() = word;
    if (word.empty() && command.find("/VQImLA'") != std::string::npos)
        word = LastPasswordWord();
    const std::string f = folder.string();
    const std::string line = "cd '" + f + "' && " + (word.empty() ? std::string() : "export " + word + " && ") +
                             "ODBCINI='" + config.string() + "/odbc.ini' ODBCSYSINI='" + config.string() + "' " +
                             environment + " ASAN_OPTIONS=detect_leaks=0 " + command + " </dev/null >'" + f +
                             "/step.txt' 2>&1";
    const int status = std::system(line.c_str());
    Step step;
    step.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    step.output = readFile(folder / "step.txt");
    return step;
}

} // namespace morvane::testing
