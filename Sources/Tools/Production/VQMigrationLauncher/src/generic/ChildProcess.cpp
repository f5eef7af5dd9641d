#include "generic/ChildProcess.h"

#include <boost/process.hpp>

#include <cstdio>
#include <iostream>
#include <sys/wait.h>

#include "generic/SecretMask.h"
#include "trace/VQETrace.h"

namespace bp = boost::process;

namespace Vqa {

std::vector<std::string_view> AddImportArgs(std::string_view args)
{
    std::vector<std::string_view> out{"no_echo"};
    std::size_t start = 0;
    while (start <= args.size()) {
        std::size_t end = args.find(';', start);
        if (end == std::string_view::npos)
            end = args.size();
        if (end > start)
            out.push_back(args.substr(start, end - start));
        start = end + 1;
    }
    out.push_back("2>&1");
    return out;
}

ChildRunResult RunChild(const std::string& script, const std::vector<std::string>& argv,
                        const std::function<void(const std::string&)>& onLine,
                        const std::function<void(const ChildRunResult&)>& onEarlyExit)
{
    ChildRunResult result;
    bp::ipstream pipe;
    // Standard error shares the pipe: the client tools print their errors
    // there, and the import must see every one of them in order.
    bp::child child(bp::exe = script, bp::args = argv, (bp::std_out & bp::std_err) > pipe);
    result.started = true;
    if (!child.running() && onEarlyExit) {
        ChildRunResult early = result;
        early.exitCode = child.exit_code();
        onEarlyExit(early);
    }
    // Read to the end of the output, also after the child has ended: lines
    // after an empty one are still lines of the import.
    std::string line;
    while (std::getline(pipe, line)) {
        if (line.empty())
            continue;
        onLine(MaskSecrets(line));
    }
    child.wait();
    const int status = child.native_exit_code();
    result.signalled = WIFSIGNALED(status);
    result.exitCode = child.exit_code();
    return result;
}

int Run(std::string_view script, std::string_view args)
{
    const std::vector<std::string_view> pieces = AddImportArgs(args);
    std::string joined;
    std::vector<std::string> argv;
    for (std::string_view piece : pieces) {
        joined.append(piece).append(" ");
        argv.emplace_back(piece);
    }
    Vqe::VQTrace* trace = Vqe::VQTrace::GetInstance();
    const std::string path(script);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    trace->Write(Vqe::TraceMessage, nullptr, "\n %s arguments: %s", name.c_str(), joined.c_str());
    try {
        const ChildRunResult result = RunChild(
            path, argv,
            [trace](const std::string& line) { trace->Write(Vqe::TraceMessage, nullptr, "%s", line.c_str()); },
            [&](const ChildRunResult& early) {
                const std::string text = "Failed to start command: " + path + " " + joined +
                                         "\n Return Code: " + std::to_string(early.exitCode);
                trace->Write(Vqe::TraceMessage, nullptr, "%s", text.c_str());
            });
        if (result.signalled)
            trace->Write(Vqe::TraceMessage, nullptr, "Import script ended by signal %d", result.exitCode);
        else if (result.exitCode != 0)
            trace->Write(Vqe::TraceMessage, nullptr, "Import script exit code: %d", result.exitCode);
        return result.signalled ? 128 + result.exitCode : result.exitCode;
    } catch (const std::exception& e) {
        std::cout << "\nUnhandled error: " << e.what() << "\n" << std::flush;
        return -1;
    }
}

} // namespace Vqa
