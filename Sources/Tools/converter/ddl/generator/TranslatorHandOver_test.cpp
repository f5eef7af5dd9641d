// The generator hands the converter plug-in's translator to the driver and
// names the script the translator's reports speak of.
#include "ddl/testing/GeneratorFixture.h"

#include "testing/TranslatorFakes.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

using morvane::testing::RecordingTranslator;
using morvane::testing::TranslatorOnlyConverter;

class TranslatorHandOver : public GeneratorTest {
protected:
    std::shared_ptr<TranslatorOnlyConverter> converter = std::make_shared<TranslatorOnlyConverter>();
    void SetUp() override
    {
        converter->translator = std::make_shared<RecordingTranslator>();
        host.SetConverter(converter);
        host.SetOutFilesName("orders");
        Add("Table", "CREATE TABLE public.orders (id INTEGER);");
    }
};

TEST_F(TranslatorHandOver, TheScriptNameFollowsTheImportOrder)
{
    for (const auto& [order, name] : std::vector<std::pair<short, std::string>>{
             {IMPORT_ORDER_CLEAN, "orders_ddl.sql"}, {IMPORT_ORDER_READY, "orders_ddl.sql"},
             {IMPORT_ORDER_FAST, "orders_tab.sql"}}) {
        converter->translator = std::make_shared<RecordingTranslator>();
        host.SetOrder(order);
        ASSERT_EQ(Generate(), 0) << name;
        EXPECT_EQ(host.GetTranslatorInfo(), converter->translator) << name;
        EXPECT_EQ(converter->translator->queryNames, std::vector<std::string>{name});
        // The table script ends with the development mode switched off.
        EXPECT_EQ(converter->translator->developmentModes, std::vector<bool>{false}) << name;
    }
}

TEST_F(TranslatorHandOver, WithoutATranslatorOrAPlugInNothingIsNamed)
{
    host.SetOrder(IMPORT_ORDER_CLEAN);
    converter->translator.reset();
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(host.GetTranslatorInfo(), nullptr);

    // No plug-in: the driver keeps what it had.
    auto kept = std::make_shared<RecordingTranslator>();
    host.SetConverter(nullptr);
    host.SetTranslatorInfo(kept);
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(host.GetTranslatorInfo(), kept);
    EXPECT_EQ(kept->queryNames, std::vector<std::string>{"orders_ddl.sql"});
}

TEST_F(TranslatorHandOver, TheTestEnvironmentHandsItOverAgainForTheTableScript)
{
    host.SetTestEnvNear(true);
    ASSERT_EQ(Generate(), 0);
    // Named once, in Generate; the table script's hand-over names nothing.
    EXPECT_EQ(converter->translator->queryNames.size(), 1u);
    EXPECT_EQ(host.GetTranslatorInfo(), converter->translator);
}

} // namespace
} // namespace ddltest
