// The nine deliverables land in one folder and carry RUNPATH $ORIGIN, so a
// program finds the libraries and plug-ins beside it wherever the folder is
// installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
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

} // namespace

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
