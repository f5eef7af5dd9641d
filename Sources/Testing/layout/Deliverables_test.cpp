// The nine deliverables land in one folder and carry RUNPATH $ORIGIN, so a
// program finds the libraries and plug-ins beside it wherever the folder is
// installed.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <memory>
#include <vector>
#include <sstream>
#include <string>

namespace {

std::string run(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0)
        out.append(buf.data(), n);
    return out;
}

const char* const kDeliverables[] = {
    "Morvane", "VQImLA", "MorvaneWzd",
    "libVQXSLTWrapper.so", "libVQParser.so", "libVQDBSQLTranslator.so",
    "libVQDBSQLConverter.so", "libVQDBOdbc.so", "libVQDataProcessor.so",
};

// The mail addresses of the reserved example domains (RFC 2606, RFC 6761)
// that a text holds: a placeholder contact, which no user can write to.
// The programs are large: the bytes are walked from one '@' to the next.
std::vector<std::string> ExampleAddresses(std::string_view bytes)
{
    const auto domainChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    };
    const auto endsWith = [](std::string_view text, std::string_view end) {
        return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
    };
    std::vector<std::string> found;
    for (std::size_t at = bytes.find('@'); at != std::string_view::npos; at = bytes.find('@', at + 1)) {
        std::size_t end = at + 1;
        while (end < bytes.size() && domainChar(bytes[end]))
            ++end;
        while (end > at + 1 && (bytes[end - 1] == '.' || bytes[end - 1] == '-'))
            --end;
        if (end - at < 8)  // shorter than "@x.test"
            continue;
        std::string domain(bytes.substr(at + 1, end - at - 1));
        for (char& c : domain)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool reserved = false;
        for (const char* suffix : {".example", ".test", ".invalid"})
            reserved = reserved || endsWith(domain, suffix);
        for (const char* name : {"example.com", "example.org", "example.net"})
            reserved = reserved || domain == name || endsWith(domain, std::string(".") + name);
        if (!reserved)
            continue;
        std::size_t begin = at;
        while (begin > 0 && (domainChar(bytes[begin - 1]) || bytes[begin - 1] == '_' || bytes[begin - 1] == '+'))
            --begin;
        found.emplace_back(bytes.substr(begin, end - begin));
    }
    return found;
}

} // namespace

// No program, plug-in or shipped data file names a contact of an example
// domain: the messages point to the run's log, its report and docs/.
TEST(Deliverables, NoMessageNamesAnExampleDomain)
{
    EXPECT_EQ(ExampleAddresses("write to support@morvane.example."), std::vector<std::string>{"support@morvane.example"});
    EXPECT_EQ(ExampleAddresses("x\x01" "sales@Shop.Example.COM\x01"), std::vector<std::string>{"sales@Shop.Example.COM"});
    EXPECT_TRUE(ExampleAddresses("user@db.example.net.au, @, a@, host db.example, me@morvane.io").empty());

    const std::filesystem::path bin = MORVANE_BIN_DIR;
    std::vector<std::filesystem::path> files;
    for (const char* name : kDeliverables)
        files.push_back(bin / name);
    // The rule sets, grammars and resources the programs read at run time.
    for (const char* folder : {"rules", "Grammar", "resources"}) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(bin / folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file())
                files.push_back(it->path());
    }
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good());
        std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(ExampleAddresses(bytes), std::vector<std::string>());
    }
}

TEST(Deliverables, AllInOneFolderWithOriginRunpath)
{
    const std::filesystem::path bin = MORVANE_BIN_DIR;
    for (const char* name : kDeliverables) {
        SCOPED_TRACE(name);
        const auto path = bin / name;
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::string dyn = run("readelf -d '" + path.string() + "'");
        EXPECT_NE(dyn.find("(RUNPATH)"), std::string::npos) << dyn;
        EXPECT_NE(dyn.find("[$ORIGIN]"), std::string::npos) << dyn;
    }
}

TEST(Deliverables, LibrariesExportNoCoreSymbols)
{
    // The core is compiled into every library with hidden visibility: a
    // library that exported it would let another bind to its copy.
    const std::filesystem::path bin = MORVANE_BIN_DIR;
    for (const char* name : kDeliverables) {
        const std::string file = name;
        if (file.rfind("lib", 0) != 0)
            continue;
        SCOPED_TRACE(name);
        const std::string syms = run("nm -D --defined-only -C '" + (bin / file).string() + "'");
        // A core type may appear in the signature of an exported function;
        // a symbol of the core itself may not.
        std::istringstream lines(syms);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t at = line.find(' ', line.find(' ') + 1);
            std::string symbol = at == std::string::npos ? line : line.substr(at + 1);
            for (const char* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for ", "guard variable for "})
                if (symbol.rfind(prefix, 0) == 0)
                    symbol.erase(0, std::strlen(prefix));
            EXPECT_NE(symbol.rfind("Vqe::", 0), 0u) << line;
            EXPECT_NE(symbol.rfind("VQDB::", 0), 0u) << line;
        }
    }
}
