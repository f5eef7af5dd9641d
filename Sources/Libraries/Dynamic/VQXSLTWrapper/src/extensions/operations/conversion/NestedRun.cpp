#include "extensions/operations/conversion/NestedRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "context/TransformContext.h"
#include "runtime/rules/Compressor.h"
#include "extensions/operations/text/ConversionSides.h"

extern char** environ;

namespace xsltwrap::nested {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder of its own at the path: made when missing, never a link.
bool OwnFolder(const std::string& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string ProgramPath(const TransformContext& context)
{
    const std::string folder = context.m_strExecuteFolder.str();
    if (!folder.empty() && IsRegularFile(folder + "/Morvane"))
        return folder + "/Morvane";
    return "/usr/bin/Morvane";
}

std::string BaseFolder(TransformContext& context)
{
    const std::string result = context.m_strOutputFolder.str();
    if (!result.empty())
        return result;
    // Not the shared temporary folder itself: there another local user
    // could plant the work files or read the fragments.
    return context.RunFolder().str();
}

std::string WorkFolderPath(TransformContext& context)
{
    const std::string base = BaseFolder(context);
    return base.empty() ? std::string() : base + "/tmp_convert_sql";
}

std::string WorkFolder(TransformContext& context)
{
    const std::string base = BaseFolder(context);
    if (base.empty())
        return std::string();
    std::error_code ec;
    fs::create_directories(base, ec);
    if (!fs::is_directory(base, ec))
        return std::string();
    const std::string work = base + "/tmp_convert_sql";
    return OwnFolder(work, 0700) ? work : std::string();
}

std::string FileToken(const std::string& name)
{
    std::string token = name;
    for (char& c : token) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == '"' || c == '\'' || byte < 0x20 || byte == 0x7F)
            c = '_';
    }
    for (std::size_t at = token.find(".."); at != std::string::npos; at = token.find("..", at))
        token.replace(at, 2, "__");
    return token;
}

void RemoveWorkFile(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(path.c_str());
}

void WriteWorkFile(const std::string& path, const std::string& bytes)
{
    RemoveWorkFile(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        throw std::runtime_error("cannot close " + path + ": " + std::strerror(errno));
}

bool ReadResultFile(const std::string& path, std::string& text)
{
    // The child's result file: a regular file of the run folder, never
    // reached through a link.
    std::string bytes;
    if (!ReadRegularFile(path, bytes, false))
        return false;
    text.clear();
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return true;
}

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (c == ' ' && !quoted) {
            if (any)
                arguments.push_back(current);
            current.clear();
            any = false;
            continue;
        }
        current += c;
        any = true;
    }
    if (any)
        arguments.push_back(current);
    for (std::string& argument : arguments) {
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
            argument = argument.substr(1, argument.size() - 2);
        for (std::size_t at = argument.find("\\\""); at != std::string::npos; at = argument.find("\\\"", at + 1))
            argument.replace(at, 2, "\"");
    }
    return arguments;
}

std::chrono::seconds TimeLimit(TransformContext& context)
{
    const std::string value = text::SourceOption(context, kTimeLimitOption).str();
    char* end = nullptr;
    const long seconds = value.empty() ? 0 : std::strtol(value.c_str(), &end, 10);
    if (seconds > 0 && end && *end == '\0')
        return std::chrono::seconds(seconds);
    return std::chrono::seconds(kDefaultTimeLimitSeconds);
}

ChildEnd RunChild(const ChildRun& run)
{
    const std::vector<std::string> arguments = SplitCommandLine(run.commandLine);
    if (arguments.empty())
        throw std::runtime_error("empty command line");
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The parent's environment with the run's own variables in place of
    // any of the same name.
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto& [name, value] : run.environment)
            replaced = replaced || text.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            variables.push_back(text);
    }
    for (const auto& [name, value] : run.environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addchdir_np(&actions, run.workFolder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Its own group, so that a child killed at the limit takes whatever it
    // started with it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0)
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " + std::strerror(started));

    const auto deadline = std::chrono::steady_clock::now() + run.timeLimit;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return ChildEnd::Ended;
        if (ended < 0 && errno != EINTR)
            throw std::runtime_error(std::string("cannot wait for the child: ") + std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ChildEnd::Killed;
}

} // namespace xsltwrap::nested
