// The type names of the language maps are names the languages' own
// compilers accept: every name a map can answer is declared as a field or
// variable and compiled by javac, mcs and g++ (scripts/install-deps.sh
// installs them).
#include "datatypes/DataTypeMapping.h"
#include "datatypes/DataTypeRegistry.h"

#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

DB_VERSION_INFO V(std::int64_t type)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    return v;
}

// Every name the target's map holds; the look-ups answer nothing else (an
// id without a row answers through the map's own VARCHAR rows).
std::set<std::string> NamesOf(std::int64_t type)
{
    std::set<std::string> names;
    for (const SVQDBToDBMSDataType& row : VQDB::GetVQDBToDBMSDataTypeList(V(type)))
        names.insert(row.typeName);
    names.insert(VQDB::VQDBToDBMSDataType2(V(type), 140, 10, 0, 0).str());
    return names;
}

std::string Fields(const std::set<std::string>& names, const std::string& indent)
{
    std::string text;
    int n = 0;
    for (const std::string& name : names)
        text += indent + name + " f" + std::to_string(n++) + ";\n";
    return text;
}

} // namespace

TEST(TargetTypeNamesCompile, JavaNamesCompileWithJavac)
{
    for (const std::int64_t type : {VQDB_DB_JAVA, VQDB_DB_ANDROID, VQDB_DB_JPL}) {
        SCOPED_TRACE(type);
        morvane::testing::TempDir dir;
        // The date and time names are those of JDBC, as converted code uses them.
        const auto source = dir.write("Columns.java", "import java.math.BigDecimal;\nimport java.sql.Date;\n"
                                                      "import java.sql.Time;\nimport java.sql.Timestamp;\n"
                                                      "class Columns {\n" +
                                                          Fields(NamesOf(type), "    ") + "}\n");
        const auto result =
            morvane::testing::runProcess({"javac", "-d", dir.path().string(), source.string()});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    }
}

TEST(TargetTypeNamesCompile, CSharpNamesCompileWithMcs)
{
    for (const std::int64_t type :
         {VQDB_DB_CS, VQDB_DB_POWERSHELL, VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_WINDOWS_PHONE_SILVERLIGHT}) {
        SCOPED_TRACE(type);
        morvane::testing::TempDir dir;
        const auto source = dir.write("Columns.cs", "class Columns {\n" + Fields(NamesOf(type), "    public ") + "}\n");
        const auto result = morvane::testing::runProcess(
            {"mcs", "-target:library", "-nowarn:169,414,649", "-out:" + (dir / "Columns.dll").string(), source.string()});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    }
}

TEST(TargetTypeNamesCompile, CAndCppNamesCompileWithGpp)
{
    // "LONG" is the Windows headers' name for a 32-bit long, which code for
    // these targets gets from <windows.h>; it is not a C or C++ name, and no
    // Windows header is at hand here.
    for (const std::int64_t type : {VQDB_DB_C, VQDB_DB_CPP, VQDB_DB_CPP_RC, VQDB_DB_OBJECTIVEC, VQDB_DB_IPHONE}) {
        SCOPED_TRACE(type);
        auto names = NamesOf(type);
        ASSERT_EQ(names.erase("LONG"), 1u);
        morvane::testing::TempDir dir;
        const auto c = dir.write("columns.c", "#include <stdbool.h>\n" + Fields(names, ""));
        const auto cpp = dir.write("columns.cpp", Fields(names, ""));
        for (const auto& [language, source] : {std::pair{"c", c}, std::pair{"c++", cpp}}) {
            const auto result = morvane::testing::runProcess(
                {"g++", "-x", language, "-fsyntax-only", "-Wall", "-Werror", source.string()});
            EXPECT_EQ(result.exitCode, 0) << language << ": " << result.out << result.err;
        }
    }
}
