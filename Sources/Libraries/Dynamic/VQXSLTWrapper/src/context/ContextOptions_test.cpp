/*
 * Checks how option documents are read and how the results reach a transform context and its
 * source database's normaliser. Doc and Opt build the small documents used here; the later tests
 * attach database infos to a context and look at the state after InitOptions or the performance
 * option call.
 */
#include "context/ContextOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/VQDBDatabaseInfo.h"
#include "names/converter/NormalizeName.h"

namespace xsltwrap {
namespace {

std::string Doc(const std::string& options) { return "<Settings><Options>" + options + "</Options></Settings>"; }

// The parts are inserted unescaped, so the arguments must not contain quotes or markup characters.
std::string Opt(const char* section, const char* name, const char* value) {
    return std::string("<Option section=\"") + section + "\" name=\"" + name + "\" value=\"" + value + "\"/>";
}

TEST(ContextOptions, FlagsAndValues) {
    EXPECT_FALSE(OptionFlag("0"));
    // Only the first character decides, so "00" is false just like "0".
    EXPECT_FALSE(OptionFlag("00"));
    EXPECT_TRUE(OptionFlag("no"));
    EXPECT_TRUE(OptionFlag(""));

    TranslateRuleOptions rules;
    // The comment, the blanks and the trailing text sit between the options to show that nodes
    // other than elements are skipped.
    ASSERT_TRUE(ReadTranslateRuleOptions(
        Doc(Opt("DDL", "EMPTY_SCHEMA", "0") + "<!-- a comment -->\n  " + Opt("DDL", "OUTSCHEMA", "first") +
            Opt("DDL", "OUTSCHEMA", "second") + Opt("OTHER", "REMOVE_NOT_ALLOWED_CHARS", "0") +
            Opt("_WZD_DDL", "CHANGE_COLUMNNAMECASE", "1") + Opt("DDL", "COLUMN_NAME_CASE", "2") + "text"),
        rules));
    EXPECT_FALSE(rules.emptySchema);
    EXPECT_EQ(rules.outSchema, "second");       // the later one wins
    EXPECT_TRUE(rules.removeNotAllowed);        // another section is ignored
    // The change option is "1" and the column case "2", so the result is 2 + 1 = 3. Below, "0" and
    // an empty text both switch the change off.
    EXPECT_EQ(rules.CaseChange(), 3u);
    rules.changeColumnNameCase = "0";
    EXPECT_EQ(rules.CaseChange(), 0u);
    rules.changeColumnNameCase.clear();
    EXPECT_EQ(rules.CaseChange(), 0u);
}

TEST(ContextOptions, DocumentsWithoutOptionsAreRefused) {
    TranslateRuleOptions rules;
    EXPECT_FALSE(ReadTranslateRuleOptions("<Options><Option/></Options>", rules)); // the root itself
    EXPECT_FALSE(ReadTranslateRuleOptions("<broken", rules));
    EXPECT_FALSE(ReadTranslateRuleOptions("<Settings/>", rules));
    TransformContext context;
    EXPECT_FALSE(context.InitOptions("<broken"));
    // The text is kept although InitOptions refused it.
    EXPECT_EQ(std::string(context.m_strOptionsXml.c_str()), "<broken");
}

TEST(ContextOptions, TheSourceNormaliserGetsTheRules) {
    auto source = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{});
    auto target = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{});
    TransformContext context;
    context.set_SourceDatabaseInfo(source);
    context.set_TargetDatabaseInfo(target);
    ASSERT_TRUE(context.InitOptions(Doc(Opt("DDL", "OUTSCHEMA", "dbo"))));
    EXPECT_EQ(std::string(source->GetIdentifierConverter()->GetSchema().c_str()), "dbo");

    // Set to 1, this option makes the second InitOptions replace the "dbo" of the first with an
    // empty schema, although the document is the same.
    CVQDBOptionWrapper::SetOptSetParam<int>(source.get(), "CONVERT_DBLINK_TO_SCHEMA", 1);
    ASSERT_TRUE(context.InitOptions(Doc(Opt("DDL", "OUTSCHEMA", "dbo"))));
    EXPECT_EQ(std::string(source->GetIdentifierConverter()->GetSchema().c_str()), "");
}

TEST(ContextOptions, OptimizationByPerformance) {
    auto source = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{});
    TransformContext context;
    // With no source database set, the lookup finds nothing and the flag keeps its initial false.
    context.SetOptimizationByPerfomanceOption(); // no info: unchanged
    EXPECT_FALSE(context.m_bOptimizationByPerformance);
    context.set_SourceDatabaseInfo(source);
    CVQDBOptionWrapper::SetOptSetParam<bool>(source.get(), "OPTIMIZATION_BY_PERFOMANCE", true);
    context.SetOptimizationByPerfomanceOption();
    EXPECT_TRUE(context.m_bOptimizationByPerformance);
}

} // namespace
} // namespace xsltwrap
