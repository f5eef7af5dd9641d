// Page 1 of the wizard: the source connection. The user names an ODBC data
// source (or a DSN file), a user and a password; Next connects through the
// wizard's connector, reads the whole source catalogue behind a progress
// dialog, disconnects, and tells the objects page to build its trees and
// the target page that a source is known. The page keeps its choices in the
// project's options, and offers the advanced options of DB2 on iSeries and
// Oracle sources.
#pragma once

#include "pages/BasePage.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace MorvaneDMWzd {

class DBConnector;

class SourceDbPage : public BasePage {
    Q_OBJECT
    // The wizard field of the mode: true in DSN mode. Other pages may set it
    // either way, which the checked state of one exclusive button could not
    // take back.
    Q_PROPERTY(bool dsnMode READ isDsnMode WRITE setDsnMode NOTIFY dsnModeChanged)
public:
    SourceDbPage(DBConnector* connector, int pageId, QWidget* parent);

    bool isComplete() const override;
    bool validatePage() override;
    void retranslateUi() override;
    QUrl helpUrl() override;
    void registerFields() override;
    void loadSettings() override;
    void saveSettings() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void getConnectionOptions(QString& source, QString& user, QString& password);
    bool checkIsSourceValid();
    // The project folder changed: the trimming choice goes back to its
    // default.
    void clearOptions();
    // The DRIVER line of a DSN file as it stands there; empty when the file
    // cannot be read or has none.
    QString getDriverFromDsnFile(const QString& path);
    void setAdvDialogButtonVisibility(const QString& driver);

    bool isFileMode() const;
    bool isDsnMode() const { return !isFileMode(); }
    void setDsnMode(bool dsn);
    bool isConnected() const { return m_connected; }
    const QString& logicalFilesPath() const { return m_logicalFilesPath; }

signals:
    void readyBuildTrees();
    void connected();
    void dsnModeChanged(bool dsn);

public slots:
    void needReloadLastProject();
    void advancedDialog();

private slots:
    void changeOdbcInfo(QString name);
    void changeControlsState();
    void createNewDsn();
    void changeDsnFile();
    void dsnFileTextChanged(const QString& text);

private:
    void initControls();
    QString activeSource() const;
    bool finishValidation(bool ok);
    // The selection of a project chosen since the last reading (or the
    // fault of its file), once; nothing when no project was chosen since.
    void reloadProjectSelection();

    bool m_connected = false;
    QRadioButton* m_dsnMode = nullptr;
    QRadioButton* m_fileMode = nullptr;
    QLabel* m_dsnLabel = nullptr;
    QComboBox* m_dsnList = nullptr;
    QPushButton* m_newDsn = nullptr;
    QLineEdit* m_driver = nullptr;
    QLineEdit* m_dsnFile = nullptr;
    QPushButton* m_browseDsnFile = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_savePassword = nullptr;
    DBConnector* m_connector = nullptr;
    QLineEdit* m_dialect = nullptr;
    QLabel* m_rule = nullptr;
    QLabel* m_userLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLabel* m_driverLabel = nullptr;
    QLabel* m_dialectLabel = nullptr;
    QGroupBox* m_group = nullptr;
    QPushButton* m_advanced = nullptr;
    // Logs into the chosen source through its driver, as the converter
    // will; the answer (the driver's message on failure) shows beside it.
    QPushButton* m_testConnection = nullptr;
    QLabel* m_testResult = nullptr;
    QLabel* m_guide = nullptr;

public:
    // Test connection: the driver's answer, shown under the button.
    void testConnection();
    QLabel* testResultLabel() const { return m_testResult; }
    bool m_reload = false;
    QString m_logicalFilesPath;
};

} // namespace MorvaneDMWzd
