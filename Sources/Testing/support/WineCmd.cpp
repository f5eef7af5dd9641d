#include "support/WineCmd.h"

#include "support/ModelFolder.h"
#include "support/Process.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace morvane::testing {

namespace {

fs::path RecorderSource()
{
    return fs::path(MORVANE_TESTING_DIR) / "e2e" / "fixtures" / "windows" / "recorder.c";
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::string field;
    for (char c : line) {
        if (c == '\x1f') {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty())
        out.push_back(field);
    return out;
}

std::string WithoutCarriageReturns(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// The environment of every wine program a prefix runs. The server keeps its
// socket folder below TMPDIR, and nothing removes that folder when the
// server ends: pointed into the test's own folder, it goes with it. A
// program wine lets fall ("Unhandled page fault", now and then under load)
// ends there: wine's debugger, which it would start, waits for no one and
// holds the run's output open, so that the test waited on it for good.
std::vector<std::string> WineEnvironment(const fs::path& prefix, const fs::path& temporary)
{
    return {"env", "WINEPREFIX=" + prefix.string(), "TMPDIR=" + temporary.string(), "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml=;winedbg.exe=d"};
}

ProcessResult RunWine(const fs::path& prefix, const fs::path& temporary, const std::vector<std::string>& command)
{
    std::vector<std::string> argv = WineEnvironment(prefix, temporary);
    argv.insert(argv.end(), command.begin(), command.end());
    return runProcess(argv);
}

// The folders of a prefix that hold wine's Windows libraries: the same in
// every prefix of one wine and never written once the prefix is made.
bool SharedPart(const fs::path& relative)
{
    auto part = relative.begin();
    if (part == relative.end() || *part != "drive_c" || ++part == relative.end() || *part != "windows" ||
        ++part == relative.end())
        return false;
    return *part == "system32" || *part == "syswow64" || *part == "winsxs";
}

// A new wine prefix takes seconds to make and holds about 700 MB, nearly all
// of it the Windows libraries. Each test still needs a prefix of its own (its
// own server, registry and user folders), so the first test of a build tree
// makes one prefix per wine version below the tree, and every test's prefix
// is made from it: the libraries as hard links (copies where a link cannot
// be made), everything else copied.
fs::path ModelPrefix()
{
    std::string version = runProcess({"wine", "--version"}).out;
    version.erase(std::remove_if(version.begin(), version.end(),
                                 [](char c) { return !(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'); }),
                  version.end());
    if (version.empty())
        throw std::runtime_error("wine does not say its version");
    return ModelFolder(fs::path(MORVANE_TEST_TREE_DIR) / "wine-prefixes", version, "prefix",
                       [](const fs::path& making) {
                           const fs::path temporary = making / "tmp";
                           fs::create_directories(temporary);
                           const auto made = RunWine(making / "prefix", temporary, {"wine", "cmd", "/c", "exit"});
                           RunWine(making / "prefix", temporary, {"wineserver", "-w"});
                           std::error_code ec;
                           fs::remove_all(temporary, ec);
                           // The name of the server's socket folder, which was
                           // below TMPDIR.
                           fs::remove(making / "prefix" / "wineserver", ec);
                           if (made.exitCode != 0)
                               throw std::runtime_error("wine cannot make a prefix: " + made.err);
                       });
}

void CopyPrefix(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(from);
        const fs::path target = to / relative;
        if (it->is_symlink()) {
            fs::copy_symlink(it->path(), target);
        } else if (it->is_directory()) {
            fs::create_directory(target);
        } else {
            std::error_code ec;
            if (!SharedPart(relative) || (fs::create_hard_link(it->path(), target, ec), ec))
                fs::copy_file(it->path(), target);
        }
    }
}

} // namespace

std::string WineCmd::WindowsPath(const fs::path& path)
{
    std::string out = "Z:" + path.string();
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

WineCmd::WineCmd(const std::vector<std::string>& clients)
{
    fs::create_directories(bin());
    fs::create_directories(temporary());
    CopyPrefix(ModelPrefix(), prefix());
    const fs::path first = bin() / "recorder.exe";
    const auto built = runProcess({"x86_64-w64-mingw32-gcc", "-municode", "-O1", "-Wall", "-Werror", "-o", first.string(),
                                   RecorderSource().string()});
    if (built.exitCode != 0)
        throw std::runtime_error("the recording client does not build: " + built.err);
    for (const std::string& client : clients)
        fs::copy_file(first, bin() / client, fs::copy_options::overwrite_existing);
}

WineCmd::~WineCmd()
{
    // The prefix's server outlives the last program for a while: end it
    // before its folder goes.
    try {
        RunWine(prefix(), temporary(), {"wineserver", "-k"});
    } catch (...) {
    }
}

void WineCmd::AddCommandFileClient(const std::string& name)
{
    std::ofstream(bin() / name, std::ios::binary) << "@\"%~dp0recorder.exe\" %*\r\n";
}

CmdRun WineCmd::Run(const fs::path& script, const std::vector<std::string>& arguments, int failCall)
{
    fs::remove(record());
    for (const auto& entry : fs::directory_iterator(m_folder.path()))
        if (entry.path().filename().string().rfind("record.input-", 0) == 0)
            fs::remove(entry.path());
    std::vector<std::string> argv = {"sh", "-c", "cd -- \"$0\" && exec \"$@\"", script.parent_path().string()};
    const std::vector<std::string> environment = WineEnvironment(prefix(), temporary());
    argv.insert(argv.end(), environment.begin(), environment.end());
    const std::vector<std::string> command = {"WINEPATH=" + WindowsPath(bin()), "MORVANE_RECORD=" + WindowsPath(record()),
                                              "MORVANE_FAIL_CALL=" + std::to_string(failCall),
                                              "MORVANE_ERROR_OUTPUT=" + m_errorOutput,
                                              "MORVANE_TARGET_PASSWORD=" + m_targetPassword, "timeout", "300", "wine",
                                              "cmd", "/c", script.filename().string()};
    argv.insert(argv.end(), command.begin(), command.end());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto run = runProcess(argv);
    // The prefix's server ends a little after its last program: the next
    // run waits for that, or its program starts can fail now and then while
    // the old server goes ("Can't recognize" a client).
    RunWine(prefix(), temporary(), {"wineserver", "-w"});
    // On a loaded machine wine now and then fails to start a program that
    // stands in its path, mid-run; cmd then says it cannot recognise the
    // line. That is wine's failure, not the script's: the script is run
    // once more from its start. A name cmd cannot find for any other reason
    // is reported as it is. So is a run that failed without a word and
    // without a call: under load, cmd itself now and then does not start.
    // Or wine's shell fails to start the stand-in it found ("ShellExecuteEx
    // failed: Internal error"), as it did under a loaded ctest run.
    const auto ClientNotStarted = [&](const std::string& output) {
        if (output.empty() && run.exitCode != 0 && !fs::exists(record()))
            return true;
        if (output.find("ShellExecuteEx failed") != std::string::npos)
            return true;
        // Or wine let cmd or a program it started fall.
        if (output.find("wine: Unhandled page fault") != std::string::npos)
            return true;
        for (const auto& entry : fs::directory_iterator(bin()))
            for (const char after : {' ', '\''})
                if (output.find("Can't recognize '" + entry.path().filename().string() + after) != std::string::npos)
                    return true;
        return false;
    };
    if (ClientNotStarted(run.out + run.err)) {
        fs::remove(record());
        for (const auto& entry : fs::directory_iterator(m_folder.path()))
            if (entry.path().filename().string().rfind("record.input-", 0) == 0)
                fs::remove(entry.path());
        run = runProcess(argv);
        RunWine(prefix(), temporary(), {"wineserver", "-w"});
    }
    CmdRun result;
    result.exitCode = run.exitCode;
    result.output = WithoutCarriageReturns(run.out + run.err);
    if (!fs::exists(record()))
        return result;
    std::istringstream lines(readFile(record()));
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() < 3)
            throw std::runtime_error("a damaged record: " + line);
        ClientCall call;
        call.program = fields[0];
        call.folder = fields[1];
        call.input = fields[2];
        call.args.assign(fields.begin() + 3, fields.end());
        result.calls.push_back(call);
    }
    return result;
}

std::string WineCmd::Input(const ClientCall& call) const
{
    if (call.input.empty())
        return {};
    return readFile(m_folder.path() / call.input.substr(call.input.rfind('\\') + 1));
}

} // namespace morvane::testing
