// The converter plug-in and the import launcher hold no data-type maps;
// the libraries that classify data types build their own registry.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string Symbols(const std::filesystem::path& file)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("nm -C '" + file.string() + "' 2>&1").c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0)
        out.append(buf.data(), n);
    return out;
}

} // namespace

TEST(TypeMapDeliverables, ConverterPluginAndLauncherHoldNoMaps)
{
    // The check finds the maps where they are: in this test program.
    ASSERT_NE(Symbols(std::filesystem::read_symlink("/proc/self/exe")).find("FillDataTypeMaps"), std::string::npos);
    const std::filesystem::path bin = MORVANE_BIN_DIR;
    for (const char* name : {"libVQDBSQLConverter.so", "VQImLA"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(bin / name));
        const std::string symbols = Symbols(bin / name);
        EXPECT_EQ(symbols.find("FillDataTypeMaps"), std::string::npos);
        EXPECT_EQ(symbols.find("DataTypeParams"), std::string::npos);
    }
}
