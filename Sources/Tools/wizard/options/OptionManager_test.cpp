#include "OptionManager.h"

#include "testing/OptionsTestSupport.h"

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::fixture;

namespace {

class OptionManagerTest : public MorvaneDMWzd::testing::OptionStoreTest {
protected:
    OptionManager store{fixture("catalogue.xml"), nullptr};

    WzdOption* record(const QString& nameWzd, const QString& section)
    {
        for (WzdOption* o : store.allOptions())
            if (o->nameWzd == nameWzd && o->sectionName == section)
                return o;
        return nullptr;
    }
};

} // namespace

TEST_F(OptionManagerTest, ValuesByWizardName)
{
    ASSERT_TRUE(store.setOptionValue("OUTPUT_DIR", ""));
    store.getOption("OUTPUT_DIR")->defaultValue = "/out";
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", true), "/out");
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "");
    EXPECT_TRUE(store.getOptionValue("NO_SUCH", true).isNull());
    EXPECT_EQ(store.getOptionValue("NO_SUCH", QString("fallback")), "fallback");

    EXPECT_FALSE(store.setOptionValue("NO_SUCH", "1"));
    int changed = 0;
    for (const WzdOption* o : store.allOptions())
        changed += o->changed;
    EXPECT_EQ(changed, 1);  // OUTPUT_DIR only

    EXPECT_EQ(store.cmdName("COMMON", "IMPORT_SYSTEM"), "IMPS");
    EXPECT_EQ(store.wzdName("COMMON", "IMPORT_SYSTEM"), "IMPORTSYSTEM");
    EXPECT_EQ(store.wzdName("common", "IMPORT_SYSTEM"), "");
    EXPECT_FALSE(store.getOptionExistsInFile("IMPORTSYSTEM"));
}

TEST_F(OptionManagerTest, SectionAndKeyWritesGoThroughTheWizardName)
{
    // The REDSHIFT row's wizard name is shared with the POSTGRE row, which
    // comes first in the catalogue: that one changes.
    EXPECT_TRUE(store.setOptionValue("REDSHIFT", "CONVERT_OPENXML_USING_LIBRARY", "Yes"));
    EXPECT_EQ(record("CONVERT_OPENXML_USING_LIBRARY", "POSTGRE")->value, "Yes");
    EXPECT_EQ(record("CONVERT_OPENXML_USING_LIBRARY", "REDSHIFT")->value, "FALSE");
    EXPECT_FALSE(store.setOptionValue("REDSHIFT", "NO_SUCH_KEY", "Yes"));
}

TEST_F(OptionManagerTest, DisplayAndFileForms)
{
    store.convertValues();
    EXPECT_EQ(store.getOptionValue("IMPORTSYSTEM", false), "Unix");
    EXPECT_EQ(store.getOptionValue("IMPORT_ORDER", false), "Fast");
    EXPECT_EQ(store.getOptionValue("TEXT_FILES_FORMAT", false), "Column delimited (CSV)");
    EXPECT_EQ(store.getOptionValue("RUN_IMPORT", false), "No");
    EXPECT_EQ(store.getOptionValue("PLAIN_BOOL", false), "TRUE");
    // A constant with no number stays as it is.
    EXPECT_EQ(store.getOptionValue("UNLISTED", false), "DM_EDM");

    EXPECT_EQ(store.getOptionValueEx("TEXT_FILES_FORMAT", "fb"), "CSV");
    EXPECT_EQ(store.getOptionValueEx("IMPORTSYSTEM", "fb"), "Unix");
    store.setOptionValue("RUN_IMPORT", "true");
    EXPECT_EQ(store.getOptionValueEx("RUN_IMPORT", "fb"), "Yes");
    // Free text has no file form of its own: the fallback, whatever the value.
    store.setOptionValue("OUTPUT_DIR", "/data");
    EXPECT_EQ(store.getOptionValueEx("OUTPUT_DIR", "fb"), "fb");
    EXPECT_EQ(store.getOptionValueEx("PLAIN_BOOL", "fb"), "fb");

    store.setOptionValue("IMPORT_ORDER", "Ready");
    EXPECT_EQ(store.getOptionTypedValue("IMPORT_ORDER", "fb"), "2");
    EXPECT_EQ(store.getOptionTypedValue("OUTPUT_DIR", "fb"), "/data");
    EXPECT_EQ(store.getOptionTypedValue("NO_SUCH", "fb"), "fb");
}

TEST_F(OptionManagerTest, EmptyValuesFromTheFileFallBackOnlyForListedOptions)
{
    for (const char* name : {"OUTPUT_DIR", "IMPORT_ORDER"}) {
        WzdOption* o = store.getOption(name);
        o->defaultValue = name == QString("OUTPUT_DIR") ? "/default" : "IMPORD_CLEAN";
        o->value.clear();
        o->inFile = true;
    }
    store.convertValues();
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "");
    EXPECT_EQ(store.getOptionValue("IMPORT_ORDER", false), "Clean");
    // Not from the file: the default in any case.
    store.getOption("OUTPUT_DIR")->inFile = false;
    store.convertValues();
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "/default");
}

TEST_F(OptionManagerTest, ComboBoxTexts)
{
    EXPECT_EQ(store.getComboBoxValues("IMPORT_ORDER"), QStringList({"Clean", "Fast", "Ready"}));
    // Lists the option system does not know have none, and convert nothing.
    EXPECT_TRUE(store.getComboBoxValues("UNLISTED").isEmpty());
    EXPECT_TRUE(store.getComboBoxValues("OUTPUT_DIR").isEmpty());
    EXPECT_TRUE(store.getComboBoxValues("NO_SUCH").isEmpty());
    store.setOptionValue("UNLISTED", "anything");
    EXPECT_EQ(store.getOptionValueEx("UNLISTED", "fb"), "anything");
}

TEST_F(OptionManagerTest, TargetSections)
{
    const struct {
        const char* target;
        const char* section;
    } cases[] = {
        {"microsoft sql server", "MSSQL"}, {"Teradata", "Teradata"}, {"Sybase IQ", "SYBASE"},
        {"Azure Synapse Analytics", "MSAZURESQLWAREHOUSE"}, {"Pervasive.SQL", "PERVASIVE"},
        {"Google Cloud SQL for PostgreSQL", "POSTGRE"}, {"Amazon Redshift", "REDSHIFT"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.getTargetIniSectionName(c.target), c.section) << c.target;
}

TEST_F(OptionManagerTest, PerTargetDefaultsOverwriteWhatTheUserTyped)
{
    const struct {
        const char* target;
        const char* delimiter;
    } cases[] = {
        {"Microsoft SQL Server", "GO"}, {"Oracle", ";"}, {"Pervasive.SQL", "#"},
        {"Sybase Adaptive Server Anywhere", "GO"}, {"PostgreSQL", ";"},
    };
    for (const auto& c : cases) {
        store.setOptionValue("STATEMENT_DELIMITER", "typed");
        store.getOption("STATEMENT_DELIMITER")->changed = false;
        store.updateHiddenOptions(QString(c.target));
        EXPECT_EQ(store.getOptionValue("STATEMENT_DELIMITER", false), c.delimiter) << c.target;
        EXPECT_TRUE(store.getOption("STATEMENT_DELIMITER")->changed) << c.target;
    }
}

TEST_F(OptionManagerTest, MariaDbTargetsActAsMySql)
{
    OptionManager other(fixture("catalogue.xml"), nullptr);
    store.updateHiddenOptions(QString("mariadb"));
    other.updateHiddenOptions(QString("MySQL"));
    ASSERT_EQ(store.allOptions().size(), other.allOptions().size());
    for (qsizetype i = 0; i < store.allOptions().size(); ++i) {
        EXPECT_EQ(store.allOptions()[i]->value, other.allOptions()[i]->value);
        EXPECT_EQ(store.allOptions()[i]->changed, other.allOptions()[i]->changed);
    }
    // The MySQL variant of ODD_HIDDEN has no visible record: nothing to set.
    EXPECT_EQ(store.getOption("ODD_HIDDEN"), nullptr);
}

TEST_F(OptionManagerTest, PerTargetDefaultsFromADbmsVersion)
{
    DB_VERSION_INFO version{};
    version.dbmsType = 2;  // SQL Server
    version.dbmsSubType = -1;
    store.updateHiddenOptions(version);
    EXPECT_EQ(store.getOptionValue("STATEMENT_DELIMITER", false), "GO");
}

TEST_F(OptionManagerTest, ScrambledPasswordSections)
{
    EXPECT_TRUE(store.needCryptPassword("ORACLE"));
    EXPECT_TRUE(store.needCryptPassword("_WZD_SOURCE_DB"));
    EXPECT_FALSE(store.needCryptPassword("oracle"));
    for (const char* s : {"MSAZURESQL", "POSTGRESPRO", "SINGLESTOREDB", "TERADATA", "_WZD_SOURCE_DB2"})
        EXPECT_FALSE(store.needCryptPassword(s)) << s;
}

TEST_F(OptionManagerTest, ReloadingTheCatalogueResetsValuesAndFlags)
{
    store.setOptionValue("OUTPUT_DIR", "/x");
    store.loadFromXML();
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "");
    for (const WzdOption* o : store.allOptions())
        EXPECT_FALSE(o->changed || o->inFile) << o->nameWzd.toStdString();
}

TEST(OptionManagerInstance, TheFirstCallCreatesTheStoreForGood)
{
    OptionManager* first = OptionManager::getInstance(fixture("catalogue.xml"), nullptr);
    EXPECT_EQ(OptionManager::getInstance(QString(), nullptr), first);
    EXPECT_NE(first->getOption("IMPORTSYSTEM"), nullptr);
}
