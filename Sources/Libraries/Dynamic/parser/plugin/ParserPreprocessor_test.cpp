// The parser's preprocessor is configured from the source database info it
// is given, over the run-wide defaults, and runs on C sources.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "defaults/DefaultValues.h"
#include "plugin/VQParser.h"
#include "testing/FakeDatabaseInfo.h"
#include "testing/GrammarTesting.h"

namespace {

TEST(ParserPreprocessor, ConfiguredFromTheDatabaseInfoOverTheDefaults)
{
    morvane::testing::RecordingLog quiet{255};
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    target.dbmsSubType = 0;
    ReadDefaultOptions(target);

    CVQDBSQLParser parser;
    ASSERT_EQ(parser.Load("TestSQL"), 0);
    auto info = std::make_shared<vqparser::testing::FakeDatabaseInfo>();
    info->version.dbmsType = VQDB_DB_C;
    // PREPROCESSOR is left to its default, "Enable".
    info->SetText("PREPROCESSOR_FUNCTION", "2");
    info->SetText("PREPROCESSOR_UNDEFINES", "A");
    // The test grammar has no start state of its own for C; the info is
    // kept all the same.
    parser.set_DatabaseInfo(info);
    ASSERT_EQ(parser.Init(""), 0);

    parser.set_Query("#define A 1\nSELECT a FROM t");
    parser.Parse(false);
    EXPECT_EQ(*parser.GetUndefinesTokens(), (std::map<std::string, std::string>{{"A", "1"}}));
}

} // namespace
