#include "support/WineCmd.h"

#include "support/Process.h"

#include <algorithm>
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
        runProcess({"env", "WINEPREFIX=" + (m_folder.path() / "prefix").string(), "wineserver", "-k"});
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
    std::vector<std::string> argv = {"sh", "-c", "cd -- \"$0\" && exec \"$@\"", script.parent_path().string(), "env",
                                     "WINEPREFIX=" + (m_folder.path() / "prefix").string(), "WINEDEBUG=-all",
                                     "WINEDLLOVERRIDES=mscoree,mshtml=", "WINEPATH=" + WindowsPath(bin()),
                                     "MORVANE_RECORD=" + WindowsPath(record()),
                                     "MORVANE_FAIL_CALL=" + std::to_string(failCall), "timeout", "300", "wine", "cmd",
                                     "/c", script.filename().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto run = runProcess(argv);
    // The prefix's server ends a little after its last program: the next
    // run waits for that, or its program starts can fail now and then while
    // the old server goes ("Can't recognize" a client).
    runProcess({"env", "WINEPREFIX=" + (m_folder.path() / "prefix").string(), "wineserver", "-w"});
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
