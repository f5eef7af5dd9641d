// Page 2 of the wizard: the target of the migration (a DBMS or a language
// from the target catalogue), its version, and the connection values the
// generated import scripts and the connection test use. Each target keeps
// its own connection values in its own section of the options file; the
// target password is kept there only while "Save password" is checked and
// never reaches the converter's command line.
#pragma once

#include "advanced/AdvancedDialogsManager.h"
#include "catalogues/XmlApiReader.h"
#include "catalogues/XmlTargetReader.h"
#include "pages/BasePage.h"
#include "runs/RunTarget.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SortableComboBox;

namespace MorvaneDMWzd {
class BaseTestImportTool;

class AdvancedDialog;
class BinDirWidget;

// One row of the connection group: its label (none for the check boxes)
// and its control.
struct LabelControlPair {
    QLabel* label = nullptr;
    QWidget* control = nullptr;
    bool isEmpty() const { return control == nullptr; }
};

class TargetPage : public BasePage {
    Q_OBJECT
public:
    TargetPage(int pageId, QWidget* parent);
    ~TargetPage() override;

    void initializePage() override;
    bool validatePage() override;
    void retranslateUi() override;
    QUrl helpUrl() override;
    void registerFields() override;
    void saveSettings() override;
    void loadSettings() override;

    // Catalogue queries.
    QString getTargetDirection() const;
    TargetDirectionInfo getTargetDirectionInfo(QString const& name) const;
    QString getTargetName() const;
    QString getTargetCLName() const;
    QString getTargetSubType(QString const& name, bool paramValue) const;
    std::optional<TargetControlSet> getTargetControlSet(QString const& name) const;
    QString targetNameInIniSection(QString const& name) const;

    void loadDbList();
    void loadDbApiList();
    QStringList getDirections() const;
    // The heading of the targets no installed rule set converts into.
    QString needsRuleDataHeading() const;
    // Whether the list offers the target (an enabled entry); a name it does
    // not list is not refused here.
    bool targetOffered(QString const& name) const;
    QStringList getTargetDbList() const;
    QStringList getDbApiDisplayList() const;
    QStringList getDbListByApiDisplayName(QString const& displayName) const;
    void reloadTargetDb(QString const& displayName);
    QString getDbApiIniNameByDisplayName(QString const& displayName) const;
    QString getDbApiDisplayNameByIniName(QString const& iniName) const;
    void setComboItems(QComboBox* box, QStringList const& items, QString const& current, bool disableWhenEmpty);
    void setComboItems(QComboBox* box, QList<TargetVersion> const& versions, QString const& current,
                       bool disableWhenEmpty);

    // Connection controls.
    void setControlsForProduct();
    bool isAnyControlIsVisible(QList<LabelControlPair*> const& pairs) const;
    void trimLineEdits();

    // Settings of one target.
    void saveTargetSettings();
    void loadTargetProductSettings(QString const& target);

    // The target connection switches of the converter, switch name to
    // value. The password is never among them: see targetPassword().
    QMap<QString, QString> getAvailableOptions();
    // The target the scripts of a conversion started now would import
    // into: the converter's name of the DBMS and the connection values the
    // page shows for it (also without import scripts, as the page shows
    // them).
    RunTarget runTarget() const;
    // The target password, handed to the converter apart from its command
    // line (in its environment); empty when no import scripts are made.
    QString targetPassword() const;

    AdvancedDialog* getAdvancedDialog(QString const& name);

    // The entry of a version list nearest to a server's version given by
    // its numeric parts (major first): one that matches as far as it goes
    // ("15" for 15.4, "8.0" for 8.0.36), else the highest below, else the
    // lowest; -1 for an empty list or no server version.
    static int nearestVersionEntry(QStringList const& entries, QList<int> const& server);

    // Widgets the tests and the wizard's automation reach.
    SortableComboBox* targetCombo() const { return m_targetCombo; }
    QComboBox* versionCombo() const { return m_versionCombo; }
    QComboBox* dbApiCombo() const;
    SortableComboBox* targetDbCombo() const;
    QLineEdit* lineEdit(char const* field) const;
    QCheckBox* trustedCheckBox() const;
    QCheckBox* savePasswordCheckBox() const;
    BinDirWidget* binDirWidget() const;
    QPushButton* testConnectionButton() const { return m_testConnectionButton; }

    // The target's own client logging in once with the page's values, as
    // the import scripts will: tested false when the target has no client
    // test; error holds the client's text when it did not log in.
    struct LoginCheck {
        bool tested = false;
        // The client program exists where the page says (or on PATH).
        bool clientFound = false;
        bool loggedIn = false;
        QString error;
    };
    LoginCheck checkTargetLogin();
    // The tables and views (schema, name) of the target database, read with
    // the same client and login: for psql and mysql targets only, else
    // tested stays false; error holds the client's text when it failed.
    struct TargetRelations {
        bool tested = false;
        // (schema, name); on a target without schemas (the MySQL family)
        // the schema is the connected database, where the run creates every
        // object whatever its source schema: oneDatabase says so.
        QList<QPair<QString, QString>> relations;
        bool oneDatabase = false;
        QString error;
    };
    TargetRelations targetRelations();
    QPushButton* advancedButton() const { return m_advancedButton; }
    QGroupBox* connectionGroup() const { return m_connectionGroup; }
    QLabel* rowLabel(char const* field) const;
    QList<LabelControlPair*> visibleControls() const { return m_visibleControls; }
    AdvancedDialogsManager& advancedDialogsManager() { return m_advancedDialogsManager; }
    bool mappingRefreshPending() const { return m_mappingRefreshPending; }

signals:
    void targetChanged();
    void targetComboItemChanged();

public slots:
    void collectGlobalDataTypeMapping();
    void updateDelimOption(QString const& text);
    void setControlsForTarget(QString const& target);
    void updateAuthState();
    void onDbApiChanged(QString const& dbapi);
    void onAdvancedDialogClicked();
    void onTestConnection();

private:
    std::unique_ptr<BaseTestImportTool> targetClient(QString* program);
    // After a test connection that logged in, when no version is chosen:
    // the list's entry nearest to the server's version, or without a list
    // the server's major and minor version. Says what it chose (empty when
    // it chose nothing).
    QString takeServerVersion();
    template <class Control>
    LabelControlPair* createControl(QString const& label, QWidget* parent);
    void createConnectionControls();
    void layoutConnectionGrid();
    QString sectionOf(QString const& target, bool forLoading, QString const& key) const;
    QString readTargetOption(QString const& section, QString const& key) const;
    void writeTargetOption(QString const& section, QString const& key, QString const& value);
    QString pleaseSelect() const;
    QStringList permissionsFor(QString const& name) const;

    QList<DbApi> m_dbApiList;
    bool m_mappingRefreshPending = false;
    AdvancedDialogsManager m_advancedDialogsManager;
    QPushButton* m_advancedButton = nullptr;
    QPushButton* m_testConnectionButton = nullptr;
    QGridLayout* m_connectionGrid = nullptr;
    QGroupBox* m_connectionGroup = nullptr;
    QLabel* m_separatorLabel = nullptr;
    SortableComboBox* m_targetCombo = nullptr;
    void addDirections();
    QComboBox* m_versionCombo = nullptr;
    LabelControlPair* m_serverControl = nullptr;
    LabelControlPair* m_hostControl = nullptr;
    LabelControlPair* m_portControl = nullptr;
    LabelControlPair* m_databaseControl = nullptr;
    LabelControlPair* m_serviceControl = nullptr;
    LabelControlPair* m_odbcAliasControl = nullptr;
    LabelControlPair* m_instanceControl = nullptr;
    LabelControlPair* m_binDirControl = nullptr;
    LabelControlPair* m_savePasswordControl = nullptr;
    LabelControlPair* m_trustedControl = nullptr;
    LabelControlPair* m_userControl = nullptr;
    LabelControlPair* m_passwordControl = nullptr;
    LabelControlPair* m_dbApiControl = nullptr;
    LabelControlPair* m_targetDbControl = nullptr;
    QList<TargetDirectionInfo> m_targetList;
    QList<LabelControlPair*> m_visibleControls;
    QList<LabelControlPair*> m_hiddenControls;
    QList<LabelControlPair*> m_binDirRows;
    QString m_currentTarget;
    QString m_lastValidatedTarget;
    QLabel* m_targetLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_binDirLinkLabel = nullptr;
    QCheckBox* m_generateImportScriptsBox = nullptr;
    // Passwords typed this run for sections whose "Save password" box was
    // unchecked: they stay in memory only, so a target chosen again shows
    // its password without the options file ever holding it.
    QMap<QString, QString> m_unsavedPasswords;
    // Dialog names opened this run: the description's defaults fill a
    // dialog's options that the options file did not hold at its first
    // opening only; later openings show what the user confirmed.
    QSet<QString> m_visitedDialogs;
    QList<LabelControlPair*> m_pairs;
};

} // namespace MorvaneDMWzd
