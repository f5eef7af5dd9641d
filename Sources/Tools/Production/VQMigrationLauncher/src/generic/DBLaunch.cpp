#include "generic/DBLaunch.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <vector>

#include "controllers/ReportController.h"
#include "files/RunMarker.h"
#include "generic/ChildProcess.h"
#include "generic/ImportSteps.h"
#include "strings/AsciiCase.h"
#include "trace/VQETrace.h"

namespace Vqa {

namespace {

// The name of a word is its text up to and including its first "=".
std::string_view NameOf(std::string_view word)
{
    const std::size_t eq = word.find('=');
    return eq == std::string_view::npos ? std::string_view() : word.substr(0, eq + 1);
}

std::string_view ValueOf(std::string_view word)
{
    const std::size_t eq = word.find('=');
    return eq == std::string_view::npos ? std::string_view() : word.substr(eq + 1);
}

void PrintUsage(const char* programPath)
{
    // The program as it was started, so that the example can be copied.
    const std::string name = programPath && *programPath ? programPath : "VQImLA";
#ifdef _WIN32
    const char* script = "morvane_all.bat";
#else
    const char* script = "morvane_all.sh";
#endif
    std::cout << "\n" << std::flush << "\n" << std::flush;
    std::cout << "Usage: " << name << " " << kCmdFileArg << "BatFile\n" << std::flush << "\n" << std::flush;
    std::cout << "    " << "/BAT" << "   - command shell file name (default " << script << ")\n" << std::flush
              << "\n" << std::flush;
    std::cout << "    " << name << " /BAT=" << script << "\n" << std::flush << "\n" << std::flush;
}

} // namespace

std::string MissingScriptMessage(const std::string& path)
{
    return "The import process was not initiated because the import script (" + path +
           " file) is missed.\nPlease re-run the conversion process and wait until it is completed and rerun the "
           "import. If the issue persists, the conversion's log and its report (reports/index.html) name what "
           "stopped it.\n";
}

int DBLaunch::Init(Vqe::VQEstring)
{
    const Vqe::U8CString folder = ScriptFolder(NormalizeScriptPath(Value("BAT")));
    const Vqe::U8CString work = WorkFolder(folder);
    if (!Has("RPT"))
        return 0;
    return CReportController::GetInstance()->Init(false, Vqe::VQEstring(work.c_str()),
                                                  Vqe::VQEstring(Value("RPT_DIR").c_str()),
                                                  Vqe::VQEstring(Value("D").c_str()));
}

int DBLaunch::ProcessCommandLineArgs(int argc, char** argv, std::string& script, std::string& args)
{
    try {
        if (argc >= 2 && argv[1] && Vqe::AsciiSameNoCase(NameOf(argv[1]), kCmdFileArg)) {
            script = std::string(ValueOf(argv[1]));
            if (script.empty()) {
                std::cerr << "/BAT argument is empty" << std::endl;
                return 1;
            }
            for (int i = 2; i < argc; ++i)
                if (argv[i] && Vqe::AsciiSameNoCase(NameOf(argv[i]), kTableOptionsArg))
                    args = std::string(ValueOf(argv[i]));
            return 0;
        }
        PrintUsage(argc > 0 ? argv[0] : nullptr);
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}

int DBLaunch::Make()
{
    Vqe::VQTrace* trace = Vqe::VQTrace::GetInstance();
    trace->SetTraceLevel(Vqe::TraceMessage);
    std::string script;
    std::string args;
    if (ProcessCommandLineArgs(m_argc, m_argv, script, args) == 1) {
        std::cerr << "ERROR: Couldn't process command line arguments" << std::endl;
        return 1;
    }
    // The name as given: a double quote is a character of a Linux file name.
    const std::string path = script;
    const auto type = std::filesystem::status(path).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none) {
        std::cerr << MissingScriptMessage(path) << std::flush;
        return 1;
    }
    std::vector<std::string> changed;
    if (const std::string problem = Vqe::RunMarker::Check(path, &changed); !problem.empty()) {
        std::cerr << "The import process was not initiated because " << problem << "\n" << std::flush;
        return 1;
    }
    for (const std::string& warning : changed)
        std::cerr << "Warning: " << warning << ".\n" << std::flush;
    ImportSteps steps;
    const int exitCode = Run(path, args, [&steps](const std::string& line) { steps.Note(line); });
    // The script's own exit code cannot tell an import from a run of
    // nothing: a general script given no step word (or a step of objects it
    // has none of) ends with 0 as well, and so does one whose table scripts
    // are gone. What its scripts announced says which it was.
    std::string nothing;
    bool stepFailed = false;
    if (exitCode == 0) {
        std::string given;
        for (std::string_view piece : AddImportArgs(args))
            if (piece != "no_echo" && piece != "2>&1")
                given += std::string(given.empty() ? "" : " ") + std::string(piece);
        nothing = steps.NothingImported(path, given);
        // A step the shell could not run is no import either, though the
        // script goes on and ends with 0.
        stepFailed = nothing.empty() && !steps.ShellError().empty();
        if (stepFailed)
            nothing = "Import script " + path + " ran a step the shell could not run: " + steps.ShellError();
    }
    if (!nothing.empty()) {
        std::cerr << "Error: " << nothing << "\n" << std::flush;
        trace->Write(Vqe::TraceMessage, nullptr, "Error: %s", nothing.c_str());
    }

    std::string text = "\nTimestamp: ";
    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    if (::ctime_r(&now, stamp))
        text += stamp;
    // A script that could not run, or that failed, is no finished import.
    if (exitCode == 0 && !nothing.empty())
        text += stepFailed ? "Import process failed: a step of the import script could not run."
                           : "Import process failed: nothing was imported.";
    else if (exitCode == 0)
        text += "Import process finished.";
    else if (exitCode < 0)
        text += "Import process failed: the import script could not be run.";
    else
        text += "Import process failed: the import script ended with exit code " + std::to_string(exitCode) + ".";
    trace->Write(Vqe::TraceMessage, nullptr, "%s", text.c_str());
    return exitCode == 0 && nothing.empty() ? 0 : 1;
}

} // namespace Vqa
