#include "settings/RegistrySettings.h"

#include "accessories/Accessories.h"
#include "resources/WizardResources.h"
#include "shell/DMWzdLogger.h"
#include "testing/WizardTestSupport.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::WizardHome;

namespace {

class RegistrySettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initWizardResources();
        accessories::initBinOptions();
    }
    QSettings stored() const { return QSettings(RegistrySettings::settingsFilePath(), QSettings::IniFormat); }
    WizardHome home;
};

} // namespace

TEST_F(RegistrySettingsTest, FirstStartDefaults)
{
    RegistrySettings::Load();
    EXPECT_EQ(RegistrySettings::settingsFilePath(), home.qpath() + "/.config/Velmora/Morvane 10.0/Morvane Wizard");
    EXPECT_EQ(RegistrySettings::language, "us");
    EXPECT_FALSE(RegistrySettings::expertMode);
    EXPECT_EQ(RegistrySettings::projectsPaths, QStringList({home.userProjectDir()}));
    EXPECT_TRUE(RegistrySettings::exportPaths.isEmpty());
    EXPECT_EQ(RegistrySettings::importArguments, QStringList({"all"}));
    for (const QString& name : accessories::getWizardOptionNames()) {
        ASSERT_TRUE(RegistrySettings::binPaths.contains(name)) << name.toStdString();
        EXPECT_TRUE(RegistrySettings::binPaths[name].isEmpty());
    }
    RegistrySettings::Save();
    EXPECT_TRUE(QFile::exists(RegistrySettings::settingsFilePath()));
}

TEST_F(RegistrySettingsTest, ElevenFoldersSaveTenProjectKeysAndElevenExportKeys)
{
    for (int i = 0; i < 11; ++i) {
        const QString folder = QString("/p/folder%1").arg(i);
        RegistrySettings::projectsPaths << folder;
        if (i != 4)
            RegistrySettings::exportPaths[folder] = folder + "/out";
    }
    RegistrySettings::exportPaths["/gone"] = "/gone/out";
    RegistrySettings::Save();
    EXPECT_FALSE(RegistrySettings::exportPaths.contains("/gone"));
    EXPECT_EQ(RegistrySettings::exportPaths.value("/p/folder4", "unset"), "");

    QSettings s = stored();
    s.beginGroup("Page_Welcome");
    EXPECT_EQ(s.value("Project9").toString(), "/p/folder9");
    EXPECT_FALSE(s.contains("Project10"));
    EXPECT_EQ(s.value("/p/folder10").toString(), "/p/folder10/out");
    s.endGroup();

    MorvaneDMWzd::testing::resetRegistrySettings();
    RegistrySettings::Load();
    // The ten stored folders and the user folder in front of them, cut to ten.
    ASSERT_EQ(RegistrySettings::projectsPaths.size(), 10);
    EXPECT_EQ(RegistrySettings::projectsPaths.first(), home.userProjectDir());
    EXPECT_EQ(RegistrySettings::projectsPaths.last(), "/p/folder8");
    // A folder saved without an export folder comes back with an empty one.
    EXPECT_EQ(RegistrySettings::exportPaths.value("/p/folder4", "unset"), "");
    EXPECT_EQ(RegistrySettings::exportPaths.value("/p/folder0"), "/p/folder0/out");
    EXPECT_FALSE(RegistrySettings::exportPaths.contains(home.userProjectDir()));
}

TEST_F(RegistrySettingsTest, TwelveBinFoldersKeepTheLastTen)
{
    QStringList folders;
    for (int i = 0; i < 12; ++i)
        folders << QString("/bin%1").arg(i);
    RegistrySettings::binPaths["TDB_ORACLE_ADV_BIN"] = folders;
    RegistrySettings::Save();
    QSettings s = stored();
    s.beginGroup("Page_ImportOptions");
    EXPECT_EQ(s.value("TDB_ORACLE_ADV_BIN0").toString(), "/bin2");
    EXPECT_EQ(s.value("TDB_ORACLE_ADV_BIN9").toString(), "/bin11");
    EXPECT_EQ(s.value("IMPORT_ARGUMENTS").toString(), "all;");
    s.endGroup();
    MorvaneDMWzd::testing::resetRegistrySettings();
    RegistrySettings::Load();
    EXPECT_EQ(RegistrySettings::binPaths["TDB_ORACLE_ADV_BIN"], folders.mid(2));
}

TEST_F(RegistrySettingsTest, StoredValuesReadBack)
{
    {
        QSettings s = stored();
        s.setValue("Common/language", "ru");
        s.setValue("Common/ExpertMode", true);
        s.setValue("Page_Welcome/Project0", "/a");
        s.setValue("Page_Welcome/Project1", home.userProjectDir());
        s.setValue("Page_ImportOptions/IMPORT_ARGUMENTS", "table;;idx;");
    }
    RegistrySettings::Load();
    EXPECT_EQ(RegistrySettings::language, "ru");
    EXPECT_TRUE(RegistrySettings::expertMode);
    // The user folder is there already: the stored order is kept.
    EXPECT_EQ(RegistrySettings::projectsPaths, QStringList({"/a", home.userProjectDir()}));
    EXPECT_EQ(RegistrySettings::exportPaths.value("/a"), "/a/Export");
    EXPECT_EQ(RegistrySettings::importArguments, QStringList({"table", "idx"}));
    RegistrySettings::importArguments = {"table", "idx"};
    RegistrySettings::Save();
    EXPECT_EQ(stored().value("Page_ImportOptions/IMPORT_ARGUMENTS").toString(), "table;idx;");
}

TEST_F(RegistrySettingsTest, UnwritableFileIsLostSilentlyButTraced)
{
    // The configuration folder is a regular file: nothing can be stored.
    QFile blocker(home.qpath() + "/.config");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString trace = home.qpath() + "/settings.trc";
    ASSERT_TRUE(DMWzdLogger::getInstance().open(trace, QIODevice::WriteOnly));
    RegistrySettings::language = "de";
    RegistrySettings::Save();
    QFile traced(trace);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(traced.readAll()),
              "Wizard settings could not be written to " + RegistrySettings::settingsFilePath() + "\n");
    MorvaneDMWzd::testing::resetRegistrySettings();
    RegistrySettings::Load();
    EXPECT_EQ(RegistrySettings::language, "us");
}
