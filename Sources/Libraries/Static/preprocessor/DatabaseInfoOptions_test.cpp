// The facade configured from a database info's real option set: the info's
// own values, held as the ini reader and the typed setters leave them, and
// the run-wide defaults of the option table where the info holds nothing.
#include "DatabaseInfoOptions.h"

#include <gtest/gtest.h>

#include <list>
#include <set>

#include "access/CVQDBOptionWrapper.h"
#include "defaults/DefaultValues.h"
#include "support/TempDir.h"
#include "testing/TestDatabaseInfo.h"

namespace {

using Text = Vqe::U8CString;
using List = std::list<std::string>;

void LoadTableDefaults()
{
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    target.dbmsSubType = 0;
    ReadDefaultOptions(target);
}

TEST(PreprocessorFromDatabaseInfo, ReadsTheInfosOwnOptions)
{
    LoadTableDefaults();
    morvane::testing::TempDir temp;
    const auto undefines = temp.write("undef.txt", "A;B\nC;D\n");
    auto info = std::make_shared<morvane::testing::TestDatabaseInfo>();
    // As the ini reader stores values: as text, whatever the option's type.
    CVQDBOptionWrapper::SetParam<Text>(info, "PREPROCESSOR", Text("0"));
    // A number held under another whole-number type than the one read.
    CVQDBOptionWrapper::SetOptSetParam<unsigned int>(info.get(), "PREPROCESSOR_FUNCTION", 2u);
    CVQDBOptionWrapper::SetParam<Text>(info, "API_SOURCE_DB", Text("esqlc"));
    CVQDBOptionWrapper::SetParam<Text>(info, "DSN", Text("/src"));
    CVQDBOptionWrapper::SetParam<Text>(info, "PREPROCESSOR_DEFINITIONS", Text("DEBUG;LEVEL=2;T=t"));
    CVQDBOptionWrapper::SetParam<Text>(info, "PREPROCESSOR_UNDEFINES", Text(undefines.string().c_str()));
    CVQDBOptionWrapper::SetParam<Text>(info, "PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES", Text("/inc1;/inc2"));

    Preprocessor facade;
    facade.Init(std::shared_ptr<IVQDBDatabaseInfo2>(info));
    ASSERT_TRUE(facade.IsEnabled());
    EXPECT_EQ(facade.Function(), 2);
    EXPECT_TRUE(facade.EsqlEnabled());
    EXPECT_EQ(facade.Presets().defines, (List{"DEBUG", "LEVEL=2", "T=t"}));
    EXPECT_EQ(facade.Presets().undefined, (std::set<std::string>{"A", "BC", "D"}));
    EXPECT_EQ(facade.Presets().includePaths, (List{"/src", "/inc1", "/inc2"}));

    // Replace with the embedded-SQL pass and the preset definition.
    std::string result, errors;
    ASSERT_TRUE(facade.Run("$select a into $x from T;\n", "a.ec", result, errors)) << errors;
    EXPECT_EQ(result, "EXEC SQL select a into :x from t;\n");
}

TEST(PreprocessorFromDatabaseInfo, AnInfoWithoutOptionsTakesTheTableDefaults)
{
    LoadTableDefaults();
    // The defaults hold the switch and the function as text: "Enable" and
    // "Append" are both 0.
    Preprocessor facade;
    facade.Init(std::make_shared<morvane::testing::TestDatabaseInfo>());
    EXPECT_TRUE(facade.IsEnabled());
    EXPECT_EQ(facade.Function(), 0);
    EXPECT_FALSE(facade.EsqlEnabled());
    EXPECT_TRUE(facade.Presets().defines.empty());
    EXPECT_TRUE(facade.Presets().undefined.empty());
    EXPECT_TRUE(facade.Presets().includePaths.empty());

    // Switched off by the info, over the default; nothing further is read.
    auto off = std::make_shared<morvane::testing::TestDatabaseInfo>();
    CVQDBOptionWrapper::SetParam<Text>(off, "PREPROCESSOR", Text("1"));
    CVQDBOptionWrapper::SetParam<Text>(off, "API_SOURCE_DB", Text("ESQLC"));
    Preprocessor disabled;
    disabled.Init(std::shared_ptr<IVQDBDatabaseInfo2>(off));
    EXPECT_FALSE(disabled.IsEnabled());
    EXPECT_EQ(disabled.Function(), -1);
    EXPECT_FALSE(disabled.EsqlEnabled());
}

}  // namespace
