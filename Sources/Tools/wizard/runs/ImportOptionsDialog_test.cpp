// The import options dialog: loading the stored words, the Full logic, the
// words saved per import order, the refused empty choice, the auto-start
// option, and the launcher's /ARG= from what was saved.
#include "runs/CommandLine.h"
#include "runs/ImportOptionsDialog.h"

#include "settings/RegistrySettings.h"
#include "testing/WizardTestSupport.h"

#include <QCheckBox>
#include <QMap>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

struct Dialog {
    explicit Dialog(QMap<QString, QVariant> f = {{"EXPORTDATA", true}, {"EXPORTDDL", true}, {"IMPORT_ORDER", "Fast"}})
        : fields(std::move(f))
    {
        ImportOptionsDialog::Hooks hooks;
        hooks.field = [this](QString const& name) { return fields.value(name); };
        hooks.autoStartOption = [this] { return autoStart; };
        hooks.setAutoStartOption = [this](QString const& value) { autoStart = value; };
        hooks.afterOk = [this] { ++oks; };
        dialog = std::make_unique<ImportOptionsDialog>(nullptr, hooks);
    }
    QCheckBox* box(const char* name) { return dialog->box(name); }
    QStringList checked()
    {
        QStringList names;
        for (QCheckBox* b : dialog->findChildren<QCheckBox*>())
            if (b->isChecked())
                names << b->objectName();
        names.sort();
        return names;
    }
    void ok() { dialog->findChild<QPushButton*>("me_iopts_btn_ok")->click(); }

    QMap<QString, QVariant> fields;
    QString autoStart = "TRUE";
    int oks = 0;
    std::unique_ptr<ImportOptionsDialog> dialog;
};

const QStringList kAllButAuto = {"me_iopts_cb_blo",       "me_iopts_cb_full",      "me_iopts_cb_genobj",
                                 "me_iopts_cb_seq",       "me_iopts_cb_syn",       "me_iopts_cb_trig",
                                 "me_iopts_cb_udt",       "me_iopts_cb_view",      "me_iopts_tab_cb_const",
                                 "me_iopts_tab_cb_data",  "me_iopts_tab_cb_ddl",   "me_iopts_tab_cb_index"};

} // namespace

TEST(ImportOptionsDialog, LoadingTheStoredWords)
{
    Dialog d;
    d.autoStart = "false";
    RegistrySettings::importArguments = {"all", "table"};
    d.dialog->open();
    EXPECT_EQ(d.checked(), kAllButAuto);
    d.dialog->reject();

    // Loading clears first: only the stored words decide.
    RegistrySettings::importArguments = {"Table", "idx", "other"};
    d.autoStart = "yes";
    d.dialog->open();
    QStringList expected = {"me_iopts_cb_auto_imp", "me_iopts_cb_genobj", "me_iopts_tab_cb_index"};
    EXPECT_EQ(d.checked(), expected);
    // A box checked and then cancelled does not come back.
    d.box("me_iopts_cb_view")->setChecked(true);
    d.dialog->findChild<QPushButton*>("me_iopts_btn_cancel")->click();
    d.dialog->open();
    EXPECT_EQ(d.checked(), expected);
    d.dialog->reject();

    // Without data export Full and Data are disabled, Full still shows
    // "all", and OK keeps "all".
    Dialog noData({{"EXPORTDATA", false}, {"EXPORTDDL", true}});
    RegistrySettings::importArguments = {"all"};
    noData.dialog->open();
    EXPECT_FALSE(noData.box("me_iopts_cb_full")->isEnabled());
    EXPECT_FALSE(noData.box("me_iopts_tab_cb_data")->isEnabled());
    EXPECT_TRUE(noData.box("me_iopts_cb_full")->isChecked());
    noData.ok();
    EXPECT_EQ(RegistrySettings::importArguments, QStringList({"all"}));
}

TEST(ImportOptionsDialog, WordsSavedPerImportOrder)
{
    struct Case {
        const char* order;
        QStringList words;
    };
    for (const Case& c : {Case{"Ready", {"ddl", "cns", "idx", "import", "trigger"}},
                          Case{"Clean", {"table", "cns", "import", "idx", "trigger"}},
                          Case{"Fast", {"table", "import", "cns", "idx", "trigger"}}}) {
        SCOPED_TRACE(c.order);
        Dialog d({{"EXPORTDATA", true}, {"EXPORTDDL", true}, {"IMPORT_ORDER", c.order}});
        RegistrySettings::importArguments = {"trigger"};
        d.dialog->open();
        for (const char* name : {"me_iopts_tab_cb_ddl", "me_iopts_tab_cb_data", "me_iopts_tab_cb_const",
                                 "me_iopts_tab_cb_index"})
            d.box(name)->setChecked(true);
        EXPECT_FALSE(d.box("me_iopts_cb_full")->isChecked());
        d.ok();
        EXPECT_EQ(RegistrySettings::importArguments, c.words);
        EXPECT_EQ(d.oks, 1);
    }
}

TEST(ImportOptionsDialog, FullLogicAndTheRefusedChoices)
{
    Dialog d;
    RegistrySettings::importArguments = {"view"};
    d.dialog->open();
    for (const char* name : {"me_iopts_tab_cb_ddl", "me_iopts_tab_cb_data", "me_iopts_tab_cb_const",
                             "me_iopts_tab_cb_index", "me_iopts_cb_genobj"})
        d.box(name)->setChecked(true);
    EXPECT_TRUE(d.box("me_iopts_cb_full")->isChecked());
    d.box("me_iopts_cb_view")->setChecked(false);
    EXPECT_TRUE(d.box("me_iopts_cb_full")->isChecked());
    d.box("me_iopts_tab_cb_data")->setChecked(false);
    EXPECT_FALSE(d.box("me_iopts_cb_full")->isChecked());
    EXPECT_TRUE(d.box("me_iopts_tab_cb_ddl")->isChecked());
    d.box("me_iopts_cb_full")->setChecked(true);
    EXPECT_TRUE(d.box("me_iopts_tab_cb_data")->isChecked());
    EXPECT_TRUE(d.box("me_iopts_cb_view")->isChecked());
    d.box("me_iopts_cb_auto_imp")->setChecked(false);
    d.ok();
    EXPECT_EQ(RegistrySettings::importArguments, QStringList({"all"}));
    EXPECT_EQ(d.autoStart, "false");
    EXPECT_FALSE(d.dialog->getAutoStartImport());

    // Nothing, or Generated objects alone (which writes no word), is
    // refused and keeps the stored list.
    for (bool generated : {false, true}) {
        SCOPED_TRACE(generated);
        RegistrySettings::importArguments = {"sequence"};
        d.dialog->open();
        d.box("me_iopts_cb_seq")->setChecked(false);
        d.box("me_iopts_cb_genobj")->setChecked(generated);
        MorvaneDMWzd::testing::ModalAnswer answer("OK");
        d.ok();
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.text(), "Please, specify at least one option.");
        EXPECT_TRUE(d.dialog->isVisible());
        EXPECT_EQ(RegistrySettings::importArguments, QStringList({"sequence"}));
        d.dialog->reject();
    }

    // Only Views: the launcher gets /ARG=view;.
    RegistrySettings::importArguments = {"view"};
    d.dialog->open();
    d.ok();
    CmdLineInputs in;
    in.importArguments = RegistrySettings::importArguments;
    EXPECT_TRUE(composeCmdLine(in, false, false, false).arguments.contains("/ARG=view;"));
    RegistrySettings::importArguments.clear();
}
