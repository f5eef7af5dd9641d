/*
 * Drives the facade with options from a plain map, so no option system or database info is needed.
 * The cases go from configuration (switch, lists, undefines file) to whole runs, where the
 * expected texts show what both passes did together. A trace sink stands in for the module's log
 * and is set before Init, since the trace line is written while the options are read.
 */
#include "Preprocessor.h"

#include <gtest/gtest.h>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "support/TempDir.h"

namespace {

// Options of a database info: the values given, nothing else.
class MapOptions : public PreprocessorOptionSource {
public:
    std::map<std::string, std::string> values;
    bool GetIntOption(const std::string& name, int32_t& value) const override
    {
        const auto it = values.find(name);
        if (it == values.end())
            return false;
        // Text that is no number reads as 0, which for the switch option means enabled.
        value = static_cast<int32_t>(std::strtol(it->second.c_str(), nullptr, 10));
        return true;
    }
    bool GetTextOption(const std::string& name, std::string& value) const override
    {
        const auto it = values.find(name);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
};

std::shared_ptr<MapOptions> options(std::map<std::string, std::string> values)
{
    auto source = std::make_shared<MapOptions>();
    source->values = std::move(values);
    return source;
}

using List = std::list<std::string>;

TEST(Preprocessor, DisabledFacadeStillRunsTheMacroPass)
{
    Preprocessor facade;
    // The typed empty pointer picks the overload; a bare nullptr would fit both Init methods and
    // not compile.
    facade.Init(std::shared_ptr<IVQDBDatabaseInfo2>());
    EXPECT_FALSE(facade.IsEnabled());
    facade.Init(options({{"PREPROCESSOR", "1"}, {"PREPROCESSOR_FUNCTION", "2"}, {"API_SOURCE_DB", "ESQLC"}}));
    EXPECT_FALSE(facade.IsEnabled());
    // The 2 given above is not taken over, because Init returns at the switch before reading the
    // function.
    EXPECT_EQ(facade.Function(), -1);
    EXPECT_FALSE(facade.EsqlEnabled());
    std::string result, errors;
    // Function -1 keeps macro uses and drops the conditional lines.
    EXPECT_TRUE(facade.Run("#define N 1\n#if 1\nN $x\n#endif\n", "a.c", result, errors));
    // Both conditional lines leave an empty line behind, so line numbers hold, and $x stays
    // because the embedded-SQL pass is off.
    EXPECT_EQ(result, "#define N 1\n\nN $x\n\n");
}

TEST(Preprocessor, ReadsItsOptions)
{
    morvane::testing::TempDir temp;
    const auto undefines = temp.write("undef.txt", "A;B\nC;D\n");
    Preprocessor facade;
    std::vector<std::string> traces;
    facade.SetTraceSink([&](const std::string& line) { traces.push_back(line); });
    facade.Init(options({{"PREPROCESSOR", "0"},
                         {"PREPROCESSOR_FUNCTION", "2"},
                         {"API_SOURCE_DB", "esqlc"},
                         {"DSN", "/src"},
                         {"PREPROCESSOR_DEFINITIONS", "DEBUG;LEVEL=2;"},
                         {"PREPROCESSOR_UNDEFINES", undefines.string()},
                         {"PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES", "/inc1;/inc2"}}));
    EXPECT_TRUE(facade.IsEnabled());
    EXPECT_EQ(facade.Function(), 2);
    EXPECT_TRUE(facade.EsqlEnabled());
    // The trailing semicolon yields the empty last piece.
    EXPECT_EQ(facade.Presets().defines, (List{"DEBUG", "LEVEL=2", ""}));
    // No semicolon stands between the file's two lines, so "A;B" and "C;D" join to "A;BC;D".
    EXPECT_EQ(facade.Presets().undefined, (std::set<std::string>{"A", "BC", "D"}));
    EXPECT_EQ(facade.Presets().includePaths, (List{"/src", "/inc1", "/inc2"}));
    EXPECT_TRUE(traces.empty());

    Preprocessor byValue;
    byValue.SetTraceSink([&](const std::string& line) { traces.push_back(line); });
    byValue.Init(options({{"PREPROCESSOR", "0"}, {"API_SOURCE_DB", "ESQL"}, {"PREPROCESSOR_UNDEFINES", "X;Y"}}));
    // The whole word has to match: "ESQL" is not enough, while "esqlc" above passes because case
    // is ignored.
    EXPECT_FALSE(byValue.EsqlEnabled());
    EXPECT_EQ(byValue.Presets().undefined, (std::set<std::string>{"X", "Y"}));
    // Falling back to the value as a list of names is still traced.
    EXPECT_EQ(traces, std::vector<std::string>{"\nPreprocessor: can't open file X;Y."});
}

TEST(Preprocessor, RunsTheEmbeddedSqlPassFirst)
{
    Preprocessor facade;
    facade.Init(options({{"PREPROCESSOR", "0"}, {"PREPROCESSOR_FUNCTION", "2"}, {"API_SOURCE_DB", "ESQLC"}}));
    std::string result, errors;
    ASSERT_TRUE(facade.Run("#define T t\n$select a into $x from T;\n", "a.ec", result, errors)) << errors;
    // The first pass made EXEC SQL and :x, the macro pass then replaced T; the define leaves an
    // empty line.
    EXPECT_EQ(result, "\nEXEC SQL select a into :x from t;\n");
    ASSERT_TRUE(facade.Run("#define T t\nint a = T;\n", "a.c", result, errors)) << errors;
    // Without a dollar sign the first pass declines and the source goes on unchanged; the earlier
    // result is replaced, not extended.
    EXPECT_EQ(result, "\nint a = t;\n");
}

TEST(Preprocessor, UndefinedTokensGatherOverRuns)
{
    auto facade = std::make_unique<Preprocessor>();
    morvane::testing::TempDir temp;
    facade->Init(options({{"PREPROCESSOR", "0"}, {"PREPROCESSOR_FUNCTION", "2"}, {"PREPROCESSOR_UNDEFINES", "A;B"}}));
    std::string result, errors;
    EXPECT_TRUE(facade->Run("#define A 1\n", "a.c", result, errors));
    EXPECT_TRUE(facade->Run("#define B x y\n", "b.c", result, errors));
    const auto tokens = facade->GetUndefinesTokens();
    // The map has shared ownership, so it outlives the facade.
    facade.reset();
    // One entry comes from each run, and the body "x y" is recorded without its blank.
    EXPECT_EQ(*tokens, (std::map<std::string, std::string>{{"A", "1"}, {"B", "xy"}}));
}

TEST(Preprocessor, FailuresComeBackAsErrorText)
{
    Preprocessor facade;
    facade.Init(options({{"PREPROCESSOR", "0"}, {"PREPROCESSOR_FUNCTION", "2"}}));
    std::string result = "kept", errors;
    EXPECT_FALSE(facade.Run("#error no\n", "bad.c", result, errors));
    // A failing run leaves the caller's result alone.
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(errors, "bad.c : 1 : #error: #error no\n");
}

}  // namespace
