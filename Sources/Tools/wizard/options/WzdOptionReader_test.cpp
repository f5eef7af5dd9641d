#include "WzdOptionReader.h"
#include "OptionManager.h"

#include "testing/OptionsTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::fixture;

namespace {

struct ReadCatalogue {
    explicit ReadCatalogue(const QString& path) : reader(path) { options = reader.parse(); }
    ~ReadCatalogue()
    {
        qDeleteAll(options);
        qDeleteAll(reader.hiddenOptions);
    }
    WzdOption* find(const QString& nameWzd, const QString& section)
    {
        for (WzdOption* o : options)
            if (o->nameWzd == nameWzd && o->sectionName == section)
                return o;
        return nullptr;
    }
    WzdOptionReader reader;
    QList<WzdOption*> options;
};

} // namespace

TEST(WzdOptionReader, RecordsTakeTheTableAttributesAndTheLinuxDefault)
{
    ReadCatalogue c(fixture("catalogue.xml"));
    WzdOption* system = c.find("IMPORTSYSTEM", "COMMON");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->defaultValue, "OFR_UNIX");
    EXPECT_EQ(system->value, "OFR_UNIX");
    EXPECT_EQ(system->type, "UINT");
    EXPECT_EQ(system->commandLineName, "IMPS");
    EXPECT_EQ(system->name, "IMPORT_SYSTEM");
    EXPECT_EQ(system->validValues, "g_OutputFilesRules");
    EXPECT_FALSE(system->inFile);
    EXPECT_FALSE(system->changed);
    // An empty "defaultLinux" leaves "default" in force.
    EXPECT_EQ(c.find("IMPORT_ORDER", "COMMON")->defaultValue, "IMPORD_FAST");
}

TEST(WzdOptionReader, HiddenVariantsStayOutOfTheListAndTheNameMap)
{
    ReadCatalogue c(fixture("catalogue.xml"));
    int visible = 0;
    for (const WzdOption* o : c.options)
        visible += o->name == "STATEMENT_DELIMITER";
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(c.reader.optionsByName.value("STATEMENT_DELIMITER")->sectionName, "DDL");
    EXPECT_EQ(c.reader.hiddenNames, QStringList({"STATEMENT_DELIMITER", "ODD_HIDDEN"}));
    // Any non-empty "Hidden" text counts.
    EXPECT_FALSE(c.reader.optionsByName.contains("ODD_HIDDEN"));
    const QList<WzdOption*> variants = c.reader.hiddenOptions.values("STATEMENT_DELIMITER");
    QStringList sections;
    for (const WzdOption* o : variants)
        sections.append(o->sectionName);
    // The last read comes first.
    EXPECT_EQ(sections, QStringList({"PERVASIVE", "SYBASE", "MSAZURESQLWAREHOUSE", "MSAZURESQL", "MSSQL"}));
}

TEST(WzdOptionReader, SharedWizardNamesKeepBothRecordsAndMapTheLaterOne)
{
    ReadCatalogue c(fixture("catalogue.xml"));
    EXPECT_NE(c.find("CONVERT_OPENXML_USING_LIBRARY", "POSTGRE"), nullptr);
    EXPECT_NE(c.find("CONVERT_OPENXML_USING_LIBRARY", "REDSHIFT"), nullptr);
    EXPECT_EQ(c.reader.optionsByName.value("CONVERT_OPENXML_USING_LIBRARY")->sectionName, "REDSHIFT");
}

TEST(WzdOptionReader, WizardOptionsComeLastAndTheInitialValueOverridesTheDefault)
{
    ReadCatalogue c(fixture("catalogue.xml"));
    // 21 definitions in the fixture's pages are visible.
    ASSERT_EQ(c.options.size(), 21 + 5);
    QStringList last;
    for (qsizetype i = c.options.size() - 5; i < c.options.size(); ++i)
        last.append(c.options[i]->nameWzd + "|" + c.options[i]->sectionName + "|" + c.options[i]->name + "|" +
                    c.options[i]->defaultValue);
    EXPECT_EQ(last, QStringList({"__DM_WZD_VARIABLE_PREFIX|_WZD_DDL|VAR_PREFIX|v_",
                                 "__DM_WZD_DATETIMEFORMAT|_WZD_DATA|DATETIME_FORMAT|YYYY-MM-DD HH24:MI:SS.FFF",
                                 "__DM_WZD_DATEFORMAT|_WZD_DATA|DATE_FORMAT|YYYY-MM-DD",
                                 "__DM_WZD_TIMEFORMAT|_WZD_DATA|TIME_FORMAT|HH24:MI:SS",
                                 "__DM_WZD_DIVIDEDATAFILEPARTSIZE|_WZD_DATA|DATAFILE_PART_SIZE|2G"}));
    WzdOption* dsnType = c.find("SOURCEDATABASE2_DSN_TYPE", "_WZD_SOURCE_DB2");
    EXPECT_EQ(dsnType->value, "0");
    EXPECT_EQ(dsnType->defaultValue, "2");
}

TEST(WzdOptionReader, UnreadableOrBrokenCataloguesGiveOnlyTheWizardOptions)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.xml");
    ASSERT_TRUE(MorvaneDMWzd::testing::writeAll(broken, "<Morvane><Options><page><Option nameWzd=\"A\"></page>"));
    for (const QString& path : {dir.filePath("missing.xml"), broken}) {
        ReadCatalogue c(path);
        EXPECT_EQ(c.options.size(), 5) << path.toStdString();
        EXPECT_EQ(c.options.front()->nameWzd, "__DM_WZD_VARIABLE_PREFIX");
    }
}

TEST(WzdOptionReader, ShippedCatalogueIsTheCoreTableCompiledIntoTheWizard)
{
    OptionManager manager(":/options/options.xml", nullptr);
    // The table holds several hundred definitions; a failed resource would
    // leave the five wizard options only.
    EXPECT_GT(manager.allOptions().size(), 500);
    WzdOption* system = manager.getOption("IMPORT_SYSTEM");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->defaultValue, "OFR_UNIX");
    EXPECT_EQ(manager.getOption("__DM_WZD_DIVIDEDATAFILEPARTSIZE")->sectionName, "_WZD_DATA");
}

TEST(OptionManagerHelper, ConstantNumbersArePositionsInTheirLists)
{
    const struct {
        const char* constant;
        int number;
    } cases[] = {
        {"TDBT_ORACLE", 2}, {"IMPORD_FAST", 1}, {"tff_csv", -1}, {"TFF_IXF", 6}, {"TDBT_ACCESS", 43},
        {"MSSQL_6_5", 9}, {"CHDYVV_DEFAULT", 1}, {"TLM_NTLM", 2}, {"CLMNNC_IGNORE", -1},
        {"SSL_MODE_VERIFY_CA", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionManagerHelper::defaultValueINT(c.constant), c.number) << c.constant;
}

TEST(OptionManagerHelper, ListsAreAskedOnceAndGiveTheirDisplayTexts)
{
    OptionManagerHelper helper;
    EXPECT_EQ(helper.getOptionValidValuesAsStringList("g_ImportOrder"), QStringList({"Clean", "Fast", "Ready"}));
    EXPECT_EQ(helper.getOptionValidValuesAsStringList("g_ImportOrder"), QStringList({"Clean", "Fast", "Ready"}));
    EXPECT_EQ(helper.lookUps(), 1);
    EXPECT_EQ(helper.getOptionValidValuesAsStringList("g_TextFilesFormat").front(), "Column delimited (CSV)");
    // Unknown lists (and "NULL") have no entries and are cached all the same.
    EXPECT_TRUE(helper.getOptionValidValuesAsStringList("g_DataModels").isEmpty());
    EXPECT_TRUE(helper.getOptionValidValuesAsStringList("g_DataModels").isEmpty());
    EXPECT_EQ(helper.getOptionValidValues("NULL").count, 0);
    EXPECT_EQ(helper.lookUps(), 4);
}
