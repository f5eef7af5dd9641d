// The wizard's main window: start-up, switches, language, page sequence and
// navigation, and the files a run hands to the converter.
#pragma once

#include "dbms/DBMSTypes.h"
#include "runs/CommandLine.h"
#include "runtime/errors/MorvaneError.h"
#include "shell/IRetranslateAble.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWizard>

#include <map>
#include <optional>
#include <utility>

class QAction;
class QActionGroup;
class QMenu;
class QPushButton;
class QTranslator;

namespace MorvaneDMWzd {

class BasePage;
class DBConnector;
class DMObjectsModel;
class WelcomePage;
class SourceDbPage;
class TargetPage;
class DbObjectsPage;
class ConversionOptionsPage;
class SummaryPage;
class ExecutionPage;
class CompletingPage;

class DMWizard : public QWizard, public IRetranslateAble {
    Q_OBJECT
public:
    DMWizard(int argc, char** argv, QWidget* parent);
    ~DMWizard() override;

    static DMWizard* instance() { return m_self; }
    // The source connection; Vqe::MorvaneError while none is made (the
    // pages that can work without one catch it).
    static DBConnector* dbConnector();
    static DBConnector* m_dbConnector;

    bool isCmdLineOptionExists(QString const& name) const;
    QString getCmdLineOption(QString const& name) const;
    // The project folder of /PRJD= as a full path; empty when none is given.
    QString projectSwitch() const { return m_projectSwitch; }
    void setLanguage(QString code);
    QString language() const { return m_language; }
    void retranslateUi() override;
    QString formInfoStr() const;
    void traceLocaleInfo();

    // Page sequence and navigation.
    int nextId() const override;
    void changePage(int id);
    void changeExpertMode(bool expert);
    // Vqe::MorvaneError for an id the sequence does not hold.
    BasePage* specificPage(int id) const;
    QList<BasePage*> allPages() const { return m_pages; }
    QVariant fieldValue(QString name) const;
    QString target() const;
    DB_VERSION_INFO sourceDbVersion() const;
    DB_VERSION_INFO targetDbVersion() const;
    DMObjectsModel* targetObjectsModel() const;
    // The objects page's selection counts: "Total", "Queries", then one
    // entry per object folder; empty without a source database.
    QList<QPair<QString, int>> getSelectedObjectsCount() const;
    int lastPageId() const;
    bool hasPages() const { return !m_pages.isEmpty(); }

    // Files of a run. Each writer says whether its file was written.
    bool saveSettings();
    bool saveProject();
    bool writeIniFile();
    bool writeIniFileForConvert();
    bool writeXmlFile();
    bool writeXmlFileForConverter(QString path);
    // Whether Cancel has anything to save: an option as the pages hold it
    // that differs from the one last loaded or written, or a selection of
    // objects whose project file would differ from the saved one. False
    // where a page was never loaded, which stops any save.
    bool hasUnsavedSettings();
    // Why a save would keep the project file's selection of objects as it
    // is, or nothing where the selection is saved: a save never writes one
    // the wizard did not read for this project (no source read yet, a new
    // catalogue read, or the file of another source) unless the objects
    // page has shown it since.
    QString selectionNotSaved() const;
    // Takes the options as the pages hold them now for the saved ones (once
    // a project is loaded), leaving the store as it is.
    void keepOptionsAsSaved();
    std::pair<bool, QString> readSystemSchemasFromProjectFile() const;
    bool checkAccessToDirectory(QString const& dir);
    void showAccessDeniedMessage(QString const& text);
    QString projectPath(bool preview) const;
    QString projectFilePath(bool preview) const;
    QString settingsFilePath() const;
    // A box naming what is wrong with the project file.
    void showProjectFileError(QString const& reason);

    // The converter's and the launcher's command lines (runs/).
    CmdLineInputs cmdLineInputs() const;
    CommandLine composeCmdLine(bool forConverter, bool forPreview, bool hidePasswords) const;
    QString getCommandLineInfo() const;
    bool saveImportCommandLine();
    void removeImportCommandLine();

public slots:
    void accept() override;
    void reject() override;
    void updateStepPanel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool nativeEvent(QByteArray const& eventType, void* message, qintptr* result) override;

private:
    // The options file in the project folder or a folder under it.
    bool writeOptionsFile(const QString& folderInProject);
    void parseCommandLineOptions(int argc, char** argv);
    void createPages();
    // The window's smallest size follows the current page's needs.
    void keepMinimumToCurrentPage();
    void onLanguageTriggered(QAction* action);
    void onCurrentIdChanged();
    void onStopRequested();
    QString projectDir() const;
    bool writeProjectDocument(QString const& path, QByteArray const& bytes);
    // The options as the pages hold them, once each page has put its
    // settings into the store; nothing where a page was never loaded.
    std::optional<QByteArray> optionsState();
    // The options the store holds, just written, are the saved ones.
    void keepWrittenOptionsAsSaved();
    // The bytes of the whole project file of the objects chosen now.
    bool buildProjectBytes(QByteArray& bytes, QString& error);

    WelcomePage* m_welcomePage = nullptr;
    SourceDbPage* m_sourcePage = nullptr;
    TargetPage* m_targetPage = nullptr;
    DbObjectsPage* m_objectsPage = nullptr;
    ConversionOptionsPage* m_conversionPage = nullptr;
    SummaryPage* m_summaryPage = nullptr;
    ExecutionPage* m_executionPage = nullptr;
    CompletingPage* m_completingPage = nullptr;
    QList<BasePage*> m_pages;
    QPushButton* m_navPanelButton = nullptr;
    QPushButton* m_infoButton = nullptr;
    int m_argc;
    char** m_argv;
    std::map<QString, QString> m_switches;
    QString m_projectSwitch;
    QString m_language;
    // The project file the objects page showed the selection for, since
    // the last catalogue read.
    QString m_selectionShownFor;
    QTranslator* m_translator = nullptr;
    QPushButton* m_languageButton = nullptr;
    QMenu* m_languageMenu = nullptr;
    QActionGroup* m_languageGroup = nullptr;
    QList<QAction*> m_languageActions;
    QByteArray m_savedOptions;
    // The page and its needs the window's smallest size was last set for.
    QWizardPage* m_measuredPage = nullptr;
    QSize m_measuredSize;

    static DMWizard* m_self;
};

} // namespace MorvaneDMWzd
