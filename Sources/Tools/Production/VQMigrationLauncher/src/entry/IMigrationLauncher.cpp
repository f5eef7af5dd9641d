#include "entry/IMigrationLauncher.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <utf8.h>

#include "analysed/MigrationLauncher.h"
#include "controllers/ReportController.h"
#include "controllers/WizzardInspectionController.h"
#include "files/LegacyFiles.h"
#include "encoding/WideConversion.h"
#include "generic/DBLaunch.h"
#include "kinds/TargetWords.h"
#include "trace/VQETrace.h"

namespace po = boost::program_options;

namespace Vqa {

po::variables_map IMigrationLauncher::m_variableMap;
Vqe::U8CString IMigrationLauncher::m_strTrc;

namespace {

// The general script the converter writes for this platform's shell.
#ifdef _WIN32
constexpr const char* kDefaultScript = "morvane_all.bat";
constexpr const wchar_t* kDefaultScriptWide = L"morvane_all.bat";
#else
constexpr const char* kDefaultScript = "morvane_all.sh";
constexpr const wchar_t* kDefaultScriptWide = L"morvane_all.sh";
#endif

po::options_description BuildSwitches()
{
    po::options_description desc("Allowed options", 80, 40);
    desc.add_options()
        ("HELP", "Produce help message.")
        ("BAT", po::wvalue<std::wstring>()->default_value(kDefaultScriptWide, kDefaultScript),
         "Import script (default: the converter's general script).")
        ("ARG", po::wvalue<std::wstring>()->default_value(L"all", "all"), "Arguments for bat file")
        ("ECHOLOG", po::wvalue<std::wstring>()->default_value(L"echo_imp.log", "echo_imp.log"),
         "Echo log file name.")
        ("LOG", po::wvalue<std::wstring>()->default_value(L"morvane_imp.log", "morvane_imp.log"),
         "Analyzed log file name.")
        ("DEBUG", "Run in debug mode.")
        ("CF", po::wvalue<std::wstring>(), "Current folder of child process.")
        ("RPT", "Generate html report.")
        ("D", po::wvalue<std::wstring>()->default_value(L"NA", "NA"), "Target database.")
        ("H", po::wvalue<std::wstring>()->default_value(L"NA", "NA"), "Target host.")
        ("RPT_DIR", po::wvalue<std::wstring>()->default_value(L"reports", "reports"), "Import report directory.")
        ("EVENTPORT", po::wvalue<std::wstring>()->default_value(L"0", "0"), "Port of the wizard's event receiver.");
    return desc;
}

// Each argument as code points, so that the library's own UTF-8 round trip
// gives the bytes back unchanged (ill-formed bytes become U+FFFD).
std::vector<std::wstring> WideArguments(int argc, char** argv)
{
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) {
        std::string bytes = argv[i] ? argv[i] : "";
        std::string valid;
        utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(valid));
        std::wstring wide;
        utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(wide));
        args.push_back(std::move(wide));
    }
    return args;
}

void RemoveLinkedLogs(const Vqe::U8CString& scriptFolder)
{
    // The scripts append their clients' output to the logs of the folder
    // (`>> t.log`), and the shell follows a link there: a link planted in
    // the place of one would have the import write where it points. Such a
    // link is removed before anything runs, and the script makes the log
    // afresh, a file of the import's own.
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = scriptFolder.IsEmpty() ? fs::path(".") : fs::u8path(scriptFolder.str());
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kind;
        if (entry->path().extension() == ".log" && entry->is_symlink(kind) && !kind)
            fs::remove(entry->path(), kind);
    }
}

} // namespace

const po::options_description& IMigrationLauncher::Switches()
{
    static const po::options_description desc = BuildSwitches();
    return desc;
}

Vqe::U8CString IMigrationLauncher::Value(const char* name)
{
    const std::wstring value = m_variableMap[name].as<std::wstring>();
    return Vqe::U8CString(value.c_str());
}

bool IMigrationLauncher::Has(const char* name)
{
    return m_variableMap.count(name) > 0;
}

void IMigrationLauncher::FinishWork()
{
    CWizzardInspectionController::GetInstance()->SendFinalMesssage();
    CReportController::GetInstance()->CloseReport();
}

IMigrationLauncher::Start IMigrationLauncher::InitLauncher(int argc, char** argv)
{
    const po::options_description& desc = Switches();
    const int style = po::command_line_style::allow_short | po::command_line_style::allow_slash_for_short |
                      po::command_line_style::short_allow_adjacent | po::command_line_style::long_allow_adjacent |
                      po::command_line_style::allow_long_disguise;
    // The map holds one command line: a value stored earlier would win over
    // the new one.
    m_variableMap.clear();
    // "/?" is the help switch of every program of the kit, though the
    // switch table cannot hold the name.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::string(argv[i]) == "/?") {
            std::cout << "\n" << desc << "\n" << std::flush;
            return Start::Help;
        }
    try {
        po::store(po::wcommand_line_parser(WideArguments(argc, argv)).options(desc).style(style).run(),
                  m_variableMap);
        if (m_variableMap.count("HELP")) {
            std::cout << "\n" << desc << "\n" << std::flush;
            m_variableMap.clear();
            return Start::Help;
        }
        po::notify(m_variableMap);
    } catch (const po::error& e) {
        m_variableMap.clear();
        Vqe::VQTrace::GetInstance()->Critical("Parse command line", "%s", e.what());
        std::cerr << "ERROR: " << e.what() << "\n" << std::flush;
        std::cout << "\n" << desc << "\n" << std::flush;
        return Start::BadCommandLine;
    }

    const Vqe::U8CString scriptPath = NormalizeScriptPath(Value("BAT"));
    const Vqe::U8CString folder = ScriptFolder(scriptPath);
    const Vqe::U8CString log = Value("LOG");
    std::string trace = log.c_str();
    if (trace.find('/') == std::string::npos && !folder.IsEmpty())
        trace = std::string(folder.c_str()) + "/" + trace;
    m_strTrc = Vqe::U8CString(trace);
    RemoveLinkedLogs(folder);
    Vqe::VQTrace* tracer = Vqe::VQTrace::GetInstance();
    tracer->OpenTraceFile(trace.c_str());
    tracer->SetTraceLevel(Vqe::TraceWarning);

    const std::uint16_t port = ParseEventPort(Value("EVENTPORT").c_str());
    CWizzardInspectionController::GetInstance()->Init(port, scriptPath.c_str());
    return Start::Run;
}

IMigrationLauncher* IMigrationLauncher::Factory(int argc, char** argv)
{
    // A target the launcher does not know would run the general script as
    // if for no target at all, which imports nothing and ends with 0: a
    // slip in /D is refused before anything runs. The words are those of
    // the converter's /TARGET, from the one table both read.
    const bool given = !m_variableMap["D"].defaulted();
    const std::string target = Value("D").c_str();
    if (const Vqe::TargetWord* row = given ? Vqe::FindTargetWord(target) : nullptr) {
        if (!row->launcher)
            return new DBLaunch(argc, argv);
        m_variableMap.at("D").value() = Vqe::UTF8ToWide(std::string_view(row->launcher));
        return new MigrationLauncher();
    }
    std::string known;
    for (const Vqe::TargetWord& row : Vqe::TargetWords())
        if (row.launcher && (std::strcmp(row.word, row.launcher) == 0 || std::strcmp(row.word, "Postgre") == 0))
            known += std::string(known.empty() ? "" : ", ") + row.word;
    const std::string text = (given ? "/D=" + target + " names no target the import knows"
                                    : std::string("/D is missing: the import needs the target's kind")) +
                             "; nothing was run";
    std::cerr << "ERROR: " << text << " (/D=" << known << ", or another target of the converter's /TARGET)\n"
              << std::flush;
    Vqe::VQTrace::GetInstance()->Critical("Target database", "%s", text.c_str());
    return nullptr;
}

Vqe::U8CString NormalizeScriptPath(const Vqe::U8CString& value)
{
    // The shell has already taken the user's quotes off; what is left is
    // the file's name, in which a backslash or a double quote is as much a
    // character of a Linux folder's name as any other. Changing one would
    // run, or fail to find, another folder's script.
    return value;
}

Vqe::U8CString ScriptFolder(const Vqe::U8CString& scriptPath)
{
    const std::string path = scriptPath.c_str();
    const std::size_t slash = path.rfind('/');
    return Vqe::U8CString(slash == std::string::npos ? std::string() : path.substr(0, slash));
}

Vqe::U8CString WorkFolder(const Vqe::U8CString& scriptFolder)
{
    if (IMigrationLauncher::Has("CF"))
        return IMigrationLauncher::Value("CF");
    if (!scriptFolder.IsEmpty())
        return scriptFolder;
    return Vqe::U8CString(Vqe::VQGetCurrentDir().c_str());
}

std::uint16_t ParseEventPort(const std::string& text)
{
    const unsigned long value = std::stoul(text);
    // The low 16 bits of a bigger number would name some other program's
    // port: such a value is refused like one without digits.
    if (value > 65535)
        throw std::out_of_range("EVENTPORT " + text + " is not a port number (0 to 65535)");
    return static_cast<std::uint16_t>(value);
}

} // namespace Vqa
