// Runs one of the build's own programs (Morvane, VQImLA) in a test's folder,
// with that folder's ODBC data sources and no leak report of its own (the
// program's exit code is what a test checks), and says how a run ended for
// a failure's message. For tests that are compiled with MORVANE_BIN_DIR.
#pragma once

#include "support/Process.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::testing {

// Lays out a run's folder: the ODBC data sources `odbcIni` (drivers named by
// their library's path, so odbcinst.ini stays empty), the options file
// morvane.ini holding `options`, and out/ for what the converter writes;
// gives out/.
inline std::filesystem::path MakeRunFolder(const std::filesystem::path& folder, const std::string& odbcIni,
                                           const std::string& options)
{
    const std::filesystem::path out = folder / "out";
    std::filesystem::create_directories(out);
    const auto write = [&folder](const char* file, const std::string& text) {
        if (!(std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << text))
            throw std::runtime_error("cannot write " + (folder / file).string());
    };
    write("odbcinst.ini", "");
    write("odbc.ini", odbcIni);
    write("morvane.ini", options);
    return out;
}

// The argument list that runs `program` in `folder`: env changes into the
// folder and sets the variables, then the program itself takes over (env
// execs it). `words` are more NAME=value words for env's argument list,
// which ps shows: never a secret.
inline std::vector<std::string> ProgramArgv(const std::filesystem::path& folder, const std::string& program,
                                            const std::vector<std::string>& args,
                                            const std::vector<std::string>& words = {})
{
    std::vector<std::string> argv = {"env", "-C", folder.string(), "ODBCINI=" + (folder / "odbc.ini").string(),
                                     "ODBCSYSINI=" + folder.string(), "ASAN_OPTIONS=detect_leaks=0"};
    argv.insert(argv.end(), words.begin(), words.end());
    argv.push_back(std::string(MORVANE_BIN_DIR) + "/" + program);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The target's password that the last converter run was given (in its
// environment or with /TP): the import of what it wrote takes it again
// from its own environment, as a user's shell hands it on to both.
inline std::string& LastTargetPassword()
{
    static std::string password;
    return password;
}

// `environment` plus MORVANE_TARGET_PASSWORD for a VQImLA run that was not
// given one, from the last converter run; remembers a converter run's.
inline std::vector<std::string> WithImportPassword(const std::string& program, const std::vector<std::string>& args,
                                                   std::vector<std::string> environment)
{
    const std::string variable = "MORVANE_TARGET_PASSWORD=";
    const auto given = std::find_if(environment.begin(), environment.end(),
                                    [&](const std::string& e) { return e.starts_with(variable); });
    if (program == "Morvane") {
        LastTargetPassword() = given == environment.end() ? std::string() : given->substr(variable.size());
        for (const std::string& arg : args)
            if (arg.starts_with("/TP="))
                LastTargetPassword() = arg.substr(4);
    } else if (program == "VQImLA" && given == environment.end() && !LastTargetPassword().empty()) {
        environment.push_back(variable + LastTargetPassword());
    }
    return environment;
}

// `environment` is more NAME=value variables (the passwords a run takes
// from its environment), handed on in the environment, not the arguments.
// A VQImLA run without MORVANE_TARGET_PASSWORD among them gets the last
// converter run's (give "MORVANE_TARGET_PASSWORD=" for an import without).
inline ProcessResult RunIn(const std::filesystem::path& folder, const std::string& program,
                           const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
{
    return runProcess(ProgramArgv(folder, program, args), {}, WithImportPassword(program, args, environment));
}

// One of the build's programs started in `folder` as RunIn starts it, but
// without waiting: its standard output and error go to `output`, and the
// process id is the program's own (env execs it), so that a test can send
// it a signal as a user would. -1 when it could not be started.
inline pid_t StartIn(const std::filesystem::path& folder, const std::string& program,
                     const std::vector<std::string>& args, const std::filesystem::path& output,
                     const std::vector<std::string>& words = {})
{
    // Everything the child needs is made before the fork: between fork and
    // exec a process with threads may call only async-signal-safe functions.
    std::vector<std::string> argv = ProgramArgv(folder, program, args, words);
    std::vector<char*> pointers;
    for (std::string& word : argv)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    // The import's password, as RunIn hands it on, in the environment.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    const bool named = std::any_of(words.begin(), words.end(), [](const std::string& w) {
        return w.starts_with("MORVANE_TARGET_PASSWORD=");
    });
    if (!named)
        environment = WithImportPassword(program, args, environment);
    std::vector<char*> variables;
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execve("/usr/bin/env", pointers.data(), variables.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(in);
    return pid;
}

// Waits for a process that StartIn started; its exit status, or 128 plus
// the signal's number.
inline int WaitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

inline std::string Describe(const ProcessResult& r)
{
    return "exit " + std::to_string(r.exitCode) + "\n" + r.out + r.err;
}

// A converter run with what it logged: the morvane.log of its output
// folder, "" when it wrote none.
struct ConverterRun : ProcessResult {
    std::string log;
    // What the run printed, standard output and error together.
    std::string screen() const { return out + err; }
};

inline ConverterRun WithLog(const ProcessResult& result, const std::filesystem::path& out)
{
    ConverterRun run;
    static_cast<ProcessResult&>(run) = result;
    const std::filesystem::path log = out / "morvane.log";
    if (std::filesystem::exists(log))
        run.log = readFile(log);
    return run;
}

// Runs the converter in `folder` with `args`, whose /DIR= names `out`.
inline ConverterRun ConvertIn(const std::filesystem::path& folder, const std::filesystem::path& out,
                              const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
{
    return WithLog(RunIn(folder, "Morvane", args, environment), out);
}

inline std::string Describe(const ConverterRun& run)
{
    return Describe(static_cast<const ProcessResult&>(run)) + "\nlog:\n" + run.log;
}

} // namespace morvane::testing
