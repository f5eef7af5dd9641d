// Page 5 of the wizard: what was chosen on the earlier pages, read-only,
// and the converter's command line that the execution page will run, with
// user names and passwords masked. Entering the page saves the project;
// leaving it forward re-reads the options file and, in query mode, checks
// the query files.
#pragma once

#include "pages/BasePage.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace MorvaneDMWzd {

class SummaryPage : public BasePage {
    Q_OBJECT
public:
    SummaryPage(int pageId, QWidget* parent);
    ~SummaryPage() override;

    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;
    void retranslateUi() override;
    QUrl helpUrl() override;

    void copyCmdArgsToBuffer();
    void browseSaveSummary();
    // Whether the save on the last entry wrote the options and project
    // files; until it did, the run would read stale files.
    bool lastSaveResult() const { return m_lastSave; }
    // The text that browseSaveSummary writes (the masked command line).
    QString summaryText() const;

    // The twelve kinds of objects counted, in the fields' order.
    static QStringList kindNames();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initControls();
    void fitWidths(QList<QLineEdit*> const& fields);
    void fitCommandHeight();
    void setRowVisible(QLabel* caption, QLineEdit* field, bool visible);

    QLabel* m_title;
    QLabel* m_sourceDbCaption;
    QLineEdit* m_sourceDb;
    QLabel* m_userCaption;
    QLineEdit* m_user;
    QLabel* m_targetTypeCaption;
    QLineEdit* m_targetType;
    // Shown for a target no installed rule set converts into.
    QLabel* m_noRules;
    QLabel* m_hostCaption;
    QLineEdit* m_host;
    QLabel* m_portCaption;
    QLineEdit* m_port;
    QLabel* m_databaseCaption;
    QLineEdit* m_database;
    QLabel* m_serverCaption;
    QLineEdit* m_server;
    QLabel* m_serviceCaption;
    QLineEdit* m_service;
    QLabel* m_instanceCaption;
    QLineEdit* m_instance;
    QLabel* m_selectedCaption;
    QLabel* m_total;
    QList<QLineEdit*> m_countFields;
    QList<QLineEdit*> m_sourceFields;
    QList<QLineEdit*> m_targetFields;
    QLabel* m_commandCaption;
    QPushButton* m_copy;
    QPushButton* m_save;
    QTextEdit* m_command;
    QPushButton* m_editProject;
    QPushButton* m_editOptions;
    bool m_lastSave = true;
};

} // namespace MorvaneDMWzd
