// A harness's checks run without libFuzzer, for the normal test tree: each
// file named, and each file of each folder named (in the order of their
// names), is given once to LLVMFuzzerTestOneInput, as `-runs=0` on a folder
// does in the fuzz tree, after the harness's LLVMFuzzerInitialize where it
// has one. Each input runs in a child process of its own: a finding stops
// the harness (it aborts with what it found), and the other inputs still
// run. Exits 1 naming every input that failed, 2 where there is no input
// at all (a folder moved or emptied would otherwise pass).
//
// A first argument --share=K/N replays only every Nth input from the Kth
// (0-based) of the whole sorted list, so that a long replay runs as N tests
// side by side, none of them long enough to meet its time limit on a busy
// machine, and together they still replay every input once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input's bytes given to the harness in a child: how the child ended
// (its exit code, or 128 and the signal that ended it).
int Replay(const fs::path& input)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 126;
    }
    if (child == 0) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "%s cannot be read\n", input.c_str());
            ::_exit(125);
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        std::fflush(nullptr);
        // No exit handler: the harness's run-wide ones belong to this
        // process's end.
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 126;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t share = 0;
    std::size_t shares = 1;
    int first = 1;
    if (argc > 1 && std::string(argv[1]).rfind("--share=", 0) == 0) {
        const std::string spec = std::string(argv[1]).substr(8);
        const std::size_t slash = spec.find('/');
        char* end = nullptr;
        bool valid = slash != std::string::npos && slash > 0 && slash + 1 < spec.size();
        if (valid) {
            share = std::strtoul(spec.c_str(), &end, 10);
            valid = end == spec.c_str() + slash;
        }
        if (valid) {
            shares = std::strtoul(spec.c_str() + slash + 1, &end, 10);
            valid = *end == '\0' && shares > 0 && share < shares;
        }
        if (!valid) {
            std::fprintf(stderr, "%s: give the share as --share=K/N with 0 <= K < N\n", argv[1]);
            return 2;
        }
        first = 2;
    }
    std::vector<fs::path> inputs;
    for (int i = first; i < argc; ++i) {
        const fs::path named = argv[i];
        std::error_code error;
        if (fs::is_directory(named, error)) {
            std::vector<fs::path> files;
            // A hidden file (a folder's .keep) is no input.
            for (const fs::directory_entry& entry : fs::directory_iterator(named, error))
                if (entry.is_regular_file() && entry.path().filename().string().rfind('.', 0) != 0)
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(named, error)) {
            inputs.push_back(named);
        } else {
            std::fprintf(stderr, "%s is neither a file nor a folder\n", argv[i]);
            return 2;
        }
    }
    if (shares > 1) {
        std::vector<fs::path> mine;
        for (std::size_t i = share; i < inputs.size(); i += shares)
            mine.push_back(inputs[i]);
        inputs.swap(mine);
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no input to replay: name the files or folders of inputs\n");
        return 2;
    }
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> failed;
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "replaying %s\n", input.c_str());
        if (const int status = Replay(input); status != 0)
            failed.push_back(input.string() + " (" +
                             (status > 128 ? "signal " + std::to_string(status - 128) : "exit " + std::to_string(status)) +
                             ")");
    }
    std::fprintf(stderr, "%zu input(s) replayed, %zu failed\n", inputs.size(), failed.size());
    for (const std::string& input : failed)
        std::fprintf(stderr, "  failed: %s\n", input.c_str());
    return failed.empty() ? 0 : 1;
}
