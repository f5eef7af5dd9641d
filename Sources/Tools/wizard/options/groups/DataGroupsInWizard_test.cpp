// The table-data and naming groups inside the real wizard: the conversion
// options page registers their editors as fields under their option names,
// the target page gives the target, and the execution page holds the import
// switch that "Export Data" turns on.
#include "groups/NamingOptionsGroup.h"
#include "groups/TablesDataFilesGroup.h"
#include "groups/TablesDataFormatsGroup.h"
#include "groups/TablesDataGeneralGroup.h"

#include "OptionManager.h"
#include "connector/DBConnector.h"
#include "page/ConversionOptionsPage.h"
#include "tabs/OptionsTabsManager.h"
#include "runs/ExecutionPage.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
#include "support/TempDir.h"
#include "testing/WidgetTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWizardPage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace MorvaneDMWzd;

namespace {

class DataGroupsInWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        MorvaneDMWzd::testing::widgetApplication();
        if (const char* old = std::getenv("HOME"))
            oldHome = old;
        ::setenv("HOME", home.path().c_str(), 1);
        const std::string odbcIni = (home.path() / "odbc.ini").string();
        std::ofstream(odbcIni).flush();
        std::ofstream(home.path() / "odbcinst.ini").flush();
        ::setenv("ODBCINI", odbcIni.c_str(), 1);
        ::setenv("ODBCSYSINI", home.path().c_str(), 1);
        RegistrySettings::expertMode = false;
        // The wizard makes the program's one store over the shipped table;
        // an earlier test of this program may have made it over another.
        delete OptionManager::getInstance(QString(), nullptr);
        wizard = std::make_unique<DMWizard>(1, argv.data(), nullptr);
        ASSERT_TRUE(wizard->hasPages());
        auto* page = qobject_cast<ConversionOptionsPage*>(wizard->specificPage(4));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->tabs(), nullptr);
        for (OptionGroup* group : page->tabs()->allGroups()) {
            if (auto* g = qobject_cast<TablesDataGeneralGroup*>(group)) general = g;
            if (auto* g = qobject_cast<TablesDataFilesGroup*>(group)) files = g;
            if (auto* g = qobject_cast<TablesDataFormatsGroup*>(group)) formats = g;
            if (auto* g = qobject_cast<NamingOptionsGroup*>(group)) naming = g;
        }
        ASSERT_NE(general, nullptr);
        ASSERT_NE(files, nullptr);
        ASSERT_NE(formats, nullptr);
        ASSERT_NE(naming, nullptr);
    }
    void TearDown() override
    {
        wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
        ::setenv("HOME", oldHome.c_str(), 1);
    }
    template <typename T>
    T* editor(OptionGroup* group, const char* option)
    {
        return qobject_cast<T*>(group->optionWidget(QString::fromLatin1(option)));
    }

    morvane::testing::TempDir home;
    std::string oldHome;
    std::string program = "MorvaneWzd";
    std::vector<char*> argv{program.data(), nullptr};
    std::unique_ptr<DMWizard> wizard;
    TablesDataGeneralGroup* general = nullptr;
    TablesDataFilesGroup* files = nullptr;
    TablesDataFormatsGroup* formats = nullptr;
    NamingOptionsGroup* naming = nullptr;
};

} // namespace

TEST_F(DataGroupsInWizard, ExportDataTurnsTheImportOnButNotOff)
{
    auto* execution = qobject_cast<ExecutionPage*>(wizard->specificPage(6));
    ASSERT_NE(execution, nullptr);
    QCheckBox* importData = execution->getImportDataChBox();
    if (importData == nullptr)
        GTEST_SKIP() << "this execution page has no import panel";
    auto* exportData = editor<QCheckBox>(general, "EXPORTDATA");
    ASSERT_NE(exportData, nullptr);

    exportData->setChecked(false);
    importData->setChecked(false);
    exportData->click();
    EXPECT_TRUE(importData->isChecked());
    exportData->click();
    EXPECT_TRUE(importData->isChecked()) << "unchecking leaves the import as it was";

    // Loading never touches the execution page.
    importData->setChecked(false);
    OptionManager::getInstance(QString(), nullptr)->setOptionValue("EXPORTDATA", "true");
    general->loadSettings();
    EXPECT_TRUE(exportData->isChecked());
    EXPECT_FALSE(importData->isChecked());
}

TEST_F(DataGroupsInWizard, FilesAndFormatsFollowTheFieldsAndTheTarget)
{
    auto* format = editor<QComboBox>(files, "TEXTFILESFORMAT");
    auto* lobIn = editor<QComboBox>(files, "LOBIN");
    auto* lobDir = editor<QLineEdit>(files, "LOBDIR");
    auto* sign = editor<QCheckBox>(formats, "ALLOCATE_SPACE_FOR_SIGN");
    ASSERT_TRUE(format && lobIn && lobDir && sign);

    wizard->setField("EXPORTDATA", true);
    wizard->setField("TDB_DEFAULT_OUTFORMAT", true);
    wizard->setField("REMOVENEWLINE", false);

    // MariaDB reaches the groups as MySQL of its MariaDB subtype: the MySQL
    // row, TAB delimited with the LOB editors off.
    wizard->setField("TARGETDATABASE_TYPE", "MariaDB");
    ASSERT_EQ(wizard->field("TARGETDATABASE_TYPE").toString(), "MariaDB");
    const DB_VERSION_INFO mariaDb = wizard->targetDbVersion();
    EXPECT_EQ(mariaDb.dbmsType, VQDB_DB_MySQL);
    EXPECT_EQ(mariaDb.dbmsSubType, 1);
    files->updateSettingsEffect(nullptr);
    EXPECT_EQ(format->currentText(), "TAB delimited");
    EXPECT_FALSE(format->isEnabled());
    EXPECT_FALSE(lobIn->isEnabled());
    EXPECT_FALSE(lobDir->isEnabled());

    wizard->setField("TARGETDATABASE_TYPE", "Oracle");
    files->updateSettingsEffect(nullptr);
    EXPECT_EQ(format->currentText(), "Column delimited (CSV)");
    EXPECT_TRUE(lobIn->isEnabled());
    EXPECT_EQ(wizard->field("TEXTFILESFORMAT").toString(), "Column delimited (CSV)");

    wizard->setField("TDB_DEFAULT_OUTFORMAT", false);
    wizard->setField("TEXTFILESFORMAT", "Fixed length");
    files->updateSettingsEffect(nullptr);
    formats->updateSettingsEffect(nullptr);
    EXPECT_TRUE(format->isEnabled());
    EXPECT_TRUE(sign->isEnabled());

    wizard->setField("EXPORTDATA", false);
    files->updateSettingsEffect(nullptr);
    formats->updateSettingsEffect(nullptr);
    EXPECT_FALSE(files->isEnabled());
    EXPECT_FALSE(formats->isEnabled());
}

TEST_F(DataGroupsInWizard, VariablePrefixFollowsTheTargetThroughItsField)
{
    auto* prefix = editor<QLineEdit>(naming, "__DM_WZD_VARIABLE_PREFIX");
    ASSERT_NE(prefix, nullptr);
    wizard->setField("__DM_WZD_VARIABLE_PREFIX", "");
    wizard->setField("TARGETDATABASE_TYPE", "Microsoft SQL Server");
    naming->onTargetDirectionChanged();
    EXPECT_EQ(prefix->text(), "");
    wizard->setField("TARGETDATABASE_TYPE", "Oracle");
    naming->onTargetDirectionChanged();
    EXPECT_EQ(wizard->field("__DM_WZD_VARIABLE_PREFIX").toString(), "v_");
    wizard->setField("__DM_WZD_VARIABLE_PREFIX", "p_");
    wizard->setField("TARGETDATABASE_TYPE", "Microsoft SQL Server");
    naming->onTargetDirectionChanged();
    EXPECT_EQ(prefix->text(), "p_");
}
