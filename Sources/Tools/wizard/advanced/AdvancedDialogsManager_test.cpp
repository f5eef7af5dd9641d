/*
 * Checks how dialogs are read, selected and wired, using real widgets but no modal windows. The
 * DialogsManager fixture supplies a main window and a manager, and its tests read the selection
 * fixture or small documents written to a temporary folder. The Dialogs fixture builds on it and
 * loads the SSL fixture document, then drives controls through option values, button clicks or
 * direct slot calls. Choosers and the message box are replaced by lambdas that record what they
 * were given and return a prepared answer.
 */
#include "AdvancedDialog.h"
#include "AdvancedDialogsManager.h"
#include "XControls.h"
#include "testing/AdvancedTestApp.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::advancedApplication;

namespace {

// QStringLiteral works at compile time, so the build has to define the macro as a quoted string
// literal.
const QString kFixtures = QStringLiteral(MORVANE_FIXTURES_DIR);

// Gives each test its own window, manager and temporary folder, so dialogs and changed option
// values do not carry over from one test to the next.
class DialogsManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first QWidget, which is why the window is
        // created here and not as a plain member.
        advancedApplication();
        window = std::make_unique<QWidget>();
        // The manager was constructed with a null window, so this has to happen before a document
        // is read; dialogs take their parent when they are built.
        manager.setMainWindow(window.get());
    }
    QStringList optionsOf(AdvancedDialog* dialog) const
    {
        // The "<null>" entry stands for a missing dialog, so a table row can expect "no dialog" in
        // the same way as a list of options.
        return dialog != nullptr ? dialog->getXTree()->optionsMap().keys() : QStringList{QStringLiteral("<null>")};
    }
    QString xmlPath() const { return tmp.filePath(QStringLiteral("d.xml")); }
    // Writes a document into a temporary folder and reads it.
    void readText(const QString& text)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Exceptions from
        // setXmlPath pass through to the caller, and the error tests rely on that.
        ASSERT_TRUE(tmp.isValid());
        QFile file(xmlPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Closing flushes the buffered text; the manager opens the same path through a QFile of
        // its own and could otherwise read an incomplete document.
        file.close();
        manager.setXmlPath(file.fileName());
    }

    // Declared before the manager and so destroyed after it: the manager's raw dialog pointers are
    // gone before the window deletes the dialogs.
    std::unique_ptr<QWidget> window;
    AdvancedDialogsManager manager{nullptr};
    QTemporaryDir tmp;
};

} // namespace

TEST_F(DialogsManager, SelectsByNameAndPermissions)
{
    manager.setXmlPath(kFixtures + QStringLiteral("/selection.xml"));
    struct Case { const char* name; QStringList permissions; QStringList options; };
      // The option lists are written in alphabetical order, not in the order of the tree: "Trail"
      // has its own layout built first, yet its shared option is listed before it.
      const Case cases[] = {
        {"Java", {}, {"JAVA_PLAIN"}},  // described before the shared blocks
        {"Java", {"Oracle"}, {"JAVA_ORACLE"}},  // one entry beats the later two-entry dialog
        {"Java", {"Sybase"}, {"JAVA_LATE", "SHARED_ALL_PERMISSIONS"}},
        {"Java", {"DB2"}, {"<null>"}},
        {"Pair", {"Sybase"}, {"PAIR_SYBASE", "SHARED_ALL_PERMISSIONS"}},
        {"Pair", {"DB2"}, {"PAIR_BOTH", "SHARED_ALL_PERMISSIONS"}},
        {"Pair", {"DB2", "Sybase"}, {"PAIR_BOTH", "SHARED_ALL_PERMISSIONS"}},
        {"Pair", {"Sybase", "DB2"}, {"PAIR_BOTH", "SHARED_ALL_PERMISSIONS"}},
        {"Pair", {}, {"<null>"}},  // a request without permissions never gets a dialog with them
        {"Trail", {""}, {"SHARED_ALL_PERMISSIONS", "TRAIL"}},
        {"Early", {"Oracle"}, {"EARLY"}},  // blocks described later do not reach it
        {"MySQL", {"Oracle"}, {"MYSQL", "SHARED_ALL_PERMISSIONS", "SHARED_ORACLE"}},
        {"C", {"Oracle"}, {"C_OPT", "SHARED_ALL_PERMISSIONS"}},  // "C" occurs in "C#" of except
        {"Plain", {}, {"PLAIN", "SHARED_ALL_DIALOGS"}},
        {"java", {}, {"<null>"}},
        {"ALL", {}, {"<null>"}},  // a shared block is no dialog
    };
    // EXPECT instead of ASSERT lets the remaining rows run after a mismatch, and the streamed name
    // and permissions tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(optionsOf(manager.getAdvancedDialog(QString::fromLatin1(c.name), c.permissions)), c.options)
            << c.name << " " << c.permissions.join(';').toStdString();

    // names() in map order: within one name the dialog described last first.
    QStringList listed;
    for (const auto& [name, permissions] : manager.names())
        listed << name + QLatin1Char('/') + permissions.join(QLatin1Char(';'));
    // "Informix;" splits into "Informix" and an empty permission. That second item is what the
    // "Trail" request with one empty string matches above; such a request is not an empty list.
    EXPECT_EQ(listed, (QStringList{"C/Oracle", "Early/Oracle", "Java/Oracle;Sybase", "Java/", "Java/Oracle",
                                   "MySQL/Oracle;Sybase", "Pair/Sybase", "Pair/Sybase;DB2", "Plain/", "Trail/Informix;"}));

    AdvancedDialog* dialog = manager.getAdvancedDialog(QStringLiteral("Early"), {QStringLiteral("Oracle")});
    EXPECT_EQ(dialog->parent(), window.get());
    EXPECT_TRUE(dialog->isReady());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Early"));
    EXPECT_EQ(dialog->getOptionValue(QStringLiteral("EARLY")), QStringLiteral("e"));  // defaults applied
    // An option name the dialog does not have yields an empty string instead of an error.
    EXPECT_EQ(dialog->getOptionValue(QStringLiteral("NOT_BOUND")), QString());
}

TEST_F(DialogsManager, DropsIncompleteAndBrokenRules)
{
    manager.setXmlPath(kFixtures + QStringLiteral("/selection.xml"));
    AdvancedDialog* plain = manager.getAdvancedDialog(QStringLiteral("Plain"), {});
    // ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(plain->getValidationRules().size(), 1);
    EXPECT_EQ(plain->getValidationRules()[0].warningText, QStringLiteral("digits"));
    QStringList shown;
    // Stands in for the message box; without it a failing rule would open a modal window and block
    // the run.
    plain->setNotifier([&shown](QWidget*, const QString& title, const QString& text) {
        shown << title + QLatin1Char(':') + text;
        return 0x400;  // QMessageBox::Ok
    });
    plain->getXTree()->optionsMap().value("PLAIN")->setOptionValue(QStringLiteral("12"));
    EXPECT_TRUE(plain->validateControls());
    plain->getXTree()->optionsMap().value("PLAIN")->setOptionValue(QStringLiteral("12a"));  // whole text must match
    EXPECT_FALSE(plain->validateControls());
    // One message after two validations: the value "12" passed without a warning and only "12a"
    // raised one.
    EXPECT_EQ(shown, (QStringList{"Notification:digits"}));
}

TEST_F(DialogsManager, DocumentErrors)
{
    // Unreadable: no dialogs, nothing thrown.
    manager.setXmlPath(QStringLiteral("/nonexistent/advanceddialogs.xml"));
    EXPECT_TRUE(manager.names().isEmpty());
    EXPECT_EQ(manager.getAdvancedDialog(QStringLiteral("Java"), {}), nullptr);

    // What the page's warning shows names the document or the dialog and
    // what is wrong with it.
    const struct {
        // The second document is not XML at all. It takes the same path as a wrong root and is
        // reported with an empty element name.
        const char* document;
        const char* root;
    } wrongRoots[] = {{"<Dialogs/>", "Dialogs"}, {"not xml", ""}};
    for (const auto& wrong : wrongRoots) {
        try {
            readText(QString::fromUtf8(wrong.document));
            // Reached only when nothing was thrown. ADD_FAILURE records that and lets the loop go
            // on to the next document.
            ADD_FAILURE() << "no exception for " << wrong.document;
        } catch (const Vqe::MorvaneError& e) {
            EXPECT_EQ(e.object(), xmlPath().toStdString()) << wrong.document;
            EXPECT_EQ(std::string(e.what()), e.object() + ": reading the advanced dialogs failed: the root element is '"
                                                 + wrong.root + "', not 'AdvancedDialogs'");
        }
    }
    try {
        // The order of the entries matters: "Good" is finished before "Bad" throws, and "After" is
        // never reached because the exception ends the pass. "Bad" does contain a layout, but it
        // is not the first element.
        readText(QStringLiteral(R"(<AdvancedDialogs>
            <AdvancedDialog name="Good"><Layout/></AdvancedDialog>
            <AdvancedDialog name="Bad"><ValidationRules/><Layout/></AdvancedDialog>
            <AdvancedDialog name="After"><Layout/></AdvancedDialog></AdvancedDialogs>)"));
        FAIL() << "no exception";
    } catch (const Vqe::MorvaneError& e) {
        EXPECT_STREQ(e.what(),
                     "Bad: building the advanced dialog failed: its first element is 'ValidationRules', not 'Layout'");
    }
    // A failed read keeps what was built before the error, so exactly one dialog is listed.
    ASSERT_EQ(manager.names().size(), 1);
    EXPECT_EQ(manager.names()[0].first, QStringLiteral("Good"));
}

// ---- the dialogs ----------------------------------------------------------

namespace {

// Adds the SSL fixture document and helpers that reach controls by name and options by their bound
// name.
class Dialogs : public DialogsManager {
protected:
    void SetUp() override
    {
        // The base step comes first, since it creates the window that the dialogs built on the
        // next line get as their parent.
        DialogsManager::SetUp();
        manager.setXmlPath(kFixtures + QStringLiteral("/ssl.xml"));
    }
    static QWidget* widget(AdvancedDialog* dialog, const char* controlName)
    {
        // Returns null for a control the dialog lacks. certificateStates counts on this; the tests
        // that cast the result need the control to exist.
        XWidget* control = dialog->getXTree()->getXWidgetByName(QString::fromLatin1(controlName));
        return control != nullptr ? control->getQWidget() : nullptr;
    }
    static void set(AdvancedDialog* dialog, const char* option, const char* value)
    {
        // The option must exist in the dialog, as the looked-up control is used without a check.
        // Going through the control lets the connected handlers react as they would to user input.
        dialog->getXTree()->optionsMap().value(QString::fromLatin1(option))->setOptionValue(QString::fromLatin1(value));
    }
    // The enabled state of the six certificate controls, client ones first.
    static QString certificateStates(AdvancedDialog* dialog)
    {
        QString states;
        for (const char* name : {"CLIENT_CERTIFICATE_LE", "CLIENT_CERTIFICATE_BUTTON", "CLIENT_KEY_LE",
                                 "CLIENT_KEY_BUTTON", "ROOT_CERTIFICATE_LE", "ROOT_CERTIFICATE_BUTTON"}) {
            QWidget* w = widget(dialog, name);
            // One letter per control: "E" enabled, "d" disabled, "-" not in this dialog. "EEEEdd"
            // therefore means client certificate and key usable, root certificate not.
            states += w == nullptr ? QLatin1Char('-') : w->isEnabled() ? QLatin1Char('E') : QLatin1Char('d');
        }
        return states;
    }
};

} // namespace

TEST_F(Dialogs, PostgreSqlSslModes)
{
    AdvancedDialog* pg = manager.getAdvancedDialog(QStringLiteral("PostgreSQL"), {});
    ASSERT_NE(pg, nullptr);
    // Wiring the handlers does not run them, so the controls still have the state given by the
    // description.
    EXPECT_EQ(certificateStates(pg), QStringLiteral("dddddd"));  // nothing applied before the first change
    set(pg, "TDB_POSTGRESQL_ADV_USE_SSL", "True");
    EXPECT_TRUE(widget(pg, "SSL_MODE_CB")->isEnabled());
    EXPECT_EQ(certificateStates(pg), QStringLiteral("EEEEdd"));  // the default mode "prefer"
    struct Case { const char* mode; const char* states; };
    // All rows run on the same dialog, each starting from the state the previous one left.
    // "Require" comes right after "verify-ca" and is expected with all six controls enabled.
    const Case cases[] = {{"require", "EEEEdd"}, {"verify-full", "EEEEEE"}, {"disable", "dddddd"},
                          {"verify-ca", "EEEEEE"}, {"Require", "EEEEEE"}, {"allow", "EEEEdd"}};
    for (const Case& c : cases) {
        set(pg, "TDB_POSTGRESQL_ADV_SSL_MODE", c.mode);
        EXPECT_EQ(certificateStates(pg), QString::fromLatin1(c.states)) << c.mode;
    }
    // Unchecking disables only the mode; the certificate controls stay.
    set(pg, "TDB_POSTGRESQL_ADV_USE_SSL", "False");
    EXPECT_FALSE(widget(pg, "SSL_MODE_CB")->isEnabled());
    // The last mode in the table was "allow", and its "EEEEdd" must survive the unchecking.
    EXPECT_EQ(certificateStates(pg), QStringLiteral("EEEEdd"));
    set(pg, "TDB_POSTGRESQL_ADV_SSL_MODE", "verify-full");  // the box is off: no change
    EXPECT_EQ(certificateStates(pg), QStringLiteral("EEEEdd"));
    set(pg, "TDB_POSTGRESQL_ADV_USE_SSL", "True");
    // Checking the box applies the mode chosen while it was off: "verify-full" now enables the
    // root certificate as well.
    EXPECT_EQ(certificateStates(pg), QStringLiteral("EEEEEE"));
}

TEST_F(Dialogs, AmazonEnablesTheRootCertificateForEveryModeButDisable)
{
    AdvancedDialog* rs = manager.getAdvancedDialog(QStringLiteral("Amazon Redshift"), {});
    ASSERT_NE(rs, nullptr);
    set(rs, "TDB_REDSHIFT_ADV_USE_SSL", "yes");
    // Going back to "disable" before each mode makes the mode itself do the enabling; otherwise
    // "EE" could be left over from the round before.
    for (const char* mode : {"allow", "prefer", "require", "verify-ca", "verify-full"}) {
        set(rs, "TDB_REDSHIFT_ADV_SSL_MODE", "disable");
        // The four dashes show that this dialog has no client certificate or key controls, so the
        // handlers must cope with their absence.
        EXPECT_EQ(certificateStates(rs), QStringLiteral("----dd"));
        set(rs, "TDB_REDSHIFT_ADV_SSL_MODE", mode);
        EXPECT_EQ(certificateStates(rs), QStringLiteral("----EE")) << mode;
    }
    EXPECT_EQ(static_cast<QLineEdit*>(widget(rs, "SECRET_ACCESS_KEY_LE"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(static_cast<QLineEdit*>(widget(rs, "ACCESS_KEY_ID_LE"))->echoMode(), QLineEdit::Password);
}

TEST_F(Dialogs, CertificateChooserWritesNativePathAndCancelKeepsText)
{
    AdvancedDialog* pg = manager.getAdvancedDialog(QStringLiteral("PostgreSQL"), {});
    QString answer = QStringLiteral("/certs/client.crt");
    QString started;
    // The lambda holds answer and started by reference, so assigning answer later changes what the
    // next call returns.
    pg->setFileChooser([&](QWidget*, const QString& title, const QString& start) {
        // Checked on every call, including those for the root certificate and the client key
        // below, so all three choosers share this title.
        EXPECT_EQ(title, QStringLiteral("Client certificate file"));
        started = start;
        return answer;
    });
    auto* edit = static_cast<QLineEdit*>(widget(pg, "CLIENT_CERTIFICATE_LE"));
    edit->setText(QStringLiteral("/old.crt"));
    pg->onClientCertFile();
    // The chooser starts from the path already in the line edit.
    EXPECT_EQ(started, QStringLiteral("/old.crt"));
    EXPECT_EQ(edit->text(), QStringLiteral("/certs/client.crt"));
    answer.clear();  // cancelled
    pg->onClientCertFile();
    EXPECT_EQ(edit->text(), QStringLiteral("/certs/client.crt"));
    answer = QStringLiteral("/certs/root.crt");
    pg->onRootCertFile();
    EXPECT_EQ(static_cast<QLineEdit*>(widget(pg, "ROOT_CERTIFICATE_LE"))->text(), QStringLiteral("/certs/root.crt"));
    // The button click reaches the chooser.
    answer = QStringLiteral("/certs/key.pem");
    // SSL was never switched on in this test, so the button is still disabled, and click() does
    // nothing on a disabled button.
    static_cast<QPushButton*>(widget(pg, "CLIENT_KEY_BUTTON"))->setEnabled(true);
    static_cast<QPushButton*>(widget(pg, "CLIENT_KEY_BUTTON"))->click();
    EXPECT_EQ(static_cast<QLineEdit*>(widget(pg, "CLIENT_KEY_LE"))->text(), QStringLiteral("/certs/key.pem"));
}

TEST_F(Dialogs, PreprocessorHandlersOfADialogNamedInLowerCase)
{
    // The lookup is case-sensitive and needs the entry's own spelling "c"; only the choice of
    // handlers ignores case.
    AdvancedDialog* c = manager.getAdvancedDialog(QStringLiteral("c"), {});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(widget(c, "INCLUDE_DIRECTORIES_LE")->isEnabled());  // not applied until the box changes
    set(c, "PREP", "Enable");
    set(c, "PREP", "Disable");
    // Setting "Enable" and then "Disable" guarantees a text change whatever the box held at first,
    // since the handler runs on changes only.
    EXPECT_FALSE(widget(c, "INCLUDE_DIRECTORIES_LE")->isEnabled());
    EXPECT_FALSE(widget(c, "PREPROCESSOR_UNDEFINES_BUTTON")->isEnabled());
    // Calls the slot directly with a spelling in capitals to show that the comparison ignores
    // case.
    c->onChangedPrep(QStringLiteral("ENABLE"));
    EXPECT_TRUE(widget(c, "INCLUDE_DIRECTORIES_BUTTON")->isEnabled());

    QString given;
    bool accept = false;
    c->setDirectoriesChooser([&](QWidget*, QString& directories) {
        given = directories;
        // Overwrites the in-out argument even when the answer is false. The unchanged text after
        // the first click thus proves that the result is used only on true.
        directories = QStringLiteral("/a;/b");
        return accept;
    });
    auto* inc = static_cast<QLineEdit*>(widget(c, "INCLUDE_DIRECTORIES_LE"));
    static_cast<QPushButton*>(widget(c, "INCLUDE_DIRECTORIES_BUTTON"))->click();
    EXPECT_EQ(given, QStringLiteral("/inc"));
    EXPECT_EQ(inc->text(), QStringLiteral("/inc"));  // cancelled
    accept = true;
    c->onBrowseIncludeDir();
    EXPECT_EQ(inc->text(), QStringLiteral("/a;/b"));

    QString answer;
    c->setFileChooser([&](QWidget*, const QString& title, const QString& start) {
        EXPECT_EQ(title, QStringLiteral("Open preprocessor undefines file"));
        // Holds for both calls: the first is cancelled and leaves the text alone, so the second
        // starts from the same path.
        EXPECT_EQ(start, QStringLiteral("/start/undef.h"));
        return answer;
    });
    auto* undef = static_cast<QLineEdit*>(widget(c, "PREPROCESSOR_UNDEFINES_LE"));
    c->onBrowseUndefinesFile();
    EXPECT_EQ(undef->text(), QStringLiteral("/start/undef.h"));
    answer = QStringLiteral("/x/u.h");
    c->onBrowseUndefinesFile();
    EXPECT_EQ(undef->text(), QStringLiteral("/x/u.h"));
}

TEST_F(Dialogs, CSharpProjectSwitchFollowsPermissionsCaseSensitively)
{
    AdvancedDialog* cs = manager.getAdvancedDialog(QStringLiteral("C#"), {QStringLiteral("Delphi")});
    ASSERT_NE(cs, nullptr);
    // isVisible is false for the children of a hidden dialog, so without show() the checks below
    // would prove nothing.
    cs->show();
    EXPECT_FALSE(widget(cs, "CS_VISUALSTUDIO_VERSION_LABEL")->isVisible());  // hidden though the box shows "Yes"
    EXPECT_FALSE(widget(cs, "CS_VISUALSTUDIO_VERSION_CB")->isVisible());
    // The box already reads "Yes", so selecting it again would signal no change; the slot is
    // called directly instead.
    cs->onChangedCsGenerateCsprj(QStringLiteral("YES"));
    EXPECT_TRUE(widget(cs, "CS_VISUALSTUDIO_VERSION_CB")->isVisible());
    set(cs, "CS_GEN", "No");
    EXPECT_FALSE(widget(cs, "CS_VISUALSTUDIO_VERSION_CB")->isVisible());
    set(cs, "CS_GEN", "Yes");
    EXPECT_TRUE(widget(cs, "CS_VISUALSTUDIO_VERSION_LABEL")->isVisible());
    cs->hide();

    // "delphi" does not match the manager's case-sensitive search for "Delphi", so this dialog
    // keeps its version controls visible.
    AdvancedDialog* lower = manager.getAdvancedDialog(QStringLiteral("C#"), {QStringLiteral("delphi")});
    ASSERT_NE(lower, nullptr);
    lower->show();
    EXPECT_TRUE(widget(lower, "CS_VISUALSTUDIO_VERSION_LABEL")->isVisible());  // no handler wired
    lower->hide();
}

TEST_F(Dialogs, ConnectionsOverrideDefaultsAndValidation)
{
    AdvancedDialog* d = manager.getAdvancedDialog(QStringLiteral("Checks"), {});
    ASSERT_NE(d, nullptr);
    // The box's request for "missing" and the lonely box's are skipped; the
    // edit follows the box's default at once.
    EXPECT_TRUE(widget(d, "EDIT_LE")->isEnabled());
    // The edit follows the box in the other direction too: unchecking disables it at once.
    static_cast<QCheckBox*>(widget(d, "BOX"))->setChecked(false);
    EXPECT_FALSE(widget(d, "EDIT_LE")->isEnabled());

    set(d, "DEEP", "typed");
    set(d, "EDIT", "typed");
    QStringList none;
    // An empty list names no option, so nothing is reset and "DEEP" keeps its typed text.
    d->overrideDefaults(&none);
    EXPECT_EQ(d->getOptionValue(QStringLiteral("DEEP")), QStringLiteral("typed"));
    QStringList deep{QStringLiteral("DEEP")};
    d->overrideDefaults(&deep);
    EXPECT_EQ(d->getOptionValue(QStringLiteral("DEEP")), QStringLiteral("d"));
    EXPECT_EQ(d->getOptionValue(QStringLiteral("EDIT")), QStringLiteral("typed"));
    // A null pointer, unlike an empty list, resets without a filter: "EDIT" was not named before
    // and now returns to its empty default.
    d->overrideDefaults(nullptr);
    EXPECT_EQ(d->getOptionValue(QStringLiteral("EDIT")), QString());

    QStringList shown;
    int answer = 0x400;  // QMessageBox::Ok
    d->setNotifier([&](QWidget*, const QString&, const QString& text) {
        shown << text;
        return answer;
    });
    set(d, "EDIT", "XYZ");  // fails both rules: only the first is shown
    // Ok on the first warning stops the validation with false, so the second rule is not tried.
    EXPECT_FALSE(d->validateControls());
    EXPECT_EQ(shown, (QStringList{"letters"}));
    shown.clear();
    answer = 0;  // a box closed otherwise goes on with the next rule
    // With an answer other than Ok both warnings appear and the result is true, although "XYZ"
    // still breaks both rules.
    EXPECT_TRUE(d->validateControls());
    EXPECT_EQ(shown, (QStringList{"letters", "abc only"}));
    set(d, "EDIT", "abc");
    shown.clear();
    answer = 0x400;
    EXPECT_TRUE(d->validateControls());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Dialogs, OkRunsValidationAndCancelDoesNot)
{
    AdvancedDialog* d = manager.getAdvancedDialog(QStringLiteral("Checks"), {});
    d->setNotifier([](QWidget*, const QString&, const QString&) { return 0x400; });
    set(d, "EDIT", "123");
    // -1 is neither Accepted (1) nor Rejected (0), so finding it again after accept() shows that
    // the dialog was not closed.
    d->setResult(-1);
    d->accept();
    EXPECT_EQ(d->result(), -1);  // stays open
    // The text is still the rejected "123", yet Cancel closes the dialog because reject does not
    // run the rules.
    d->reject();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    set(d, "EDIT", "ab");
    // "ab" satisfies both rules, so the same call now closes the dialog as accepted.
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);
}
