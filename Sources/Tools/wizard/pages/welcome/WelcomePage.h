// Page 0 of the wizard: the project folder, where every setting of the
// migration project lives, and the results folder of the converter. A
// project-folder change reloads every other page from that folder's options
// file and, once Next has accepted the project, moves the trace file there.
#pragma once

#include "pages/BasePage.h"

#include <QLockFile>
#include <QMap>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace MorvaneDMWzd {

class WelcomePage : public BasePage {
    Q_OBJECT
public:
    WelcomePage(int pageId, QWidget* parent);

    QComboBox* projectPathComboBox() const { return m_projectList; }
    QLineEdit* exportDirEdit() const { return m_exportDir; }
    QUrl helpUrl() override;
    void loadSettings() override;
    void saveSettings() override;
    // The part of saveSettings that goes into the option store: the results
    // folder, the remembered folders left as they are.
    void storeResultsFolder();
    bool validatePage() override;
    void retranslateUi() override;
    void registerFields() override;

    void onProjectDirChanged(const QString& path);
    void updateExportDirectory();
    void saveExportDir();
    void setActualPathForLogger(const QString& dir);
    QString currentProjectDir() const { return m_currentProjectDir; }
    // The file in the project folder that says which wizard has it open.
    static QString projectLockPath(QString const& projectDir);
    const QMap<QString, QString>& exportDirs() const { return m_exportDirs; }

signals:
    void projectDirChanged();

public slots:
    void browseProjectDir();

private:
    QString wizardSwitch(const char* name) const;

    QLabel* m_title;
    QLabel* m_description;
    QLabel* m_guide;
    QLabel* m_projectLabel;
    QLabel* m_exportLabel;
    QPushButton* m_exportBrowse;
    QLineEdit* m_exportDir;
    QComboBox* m_projectList;
    QPushButton* m_projectBrowse;
    QString m_currentProjectDir;
    // Held while the project is open here: a second wizard on the same
    // project would otherwise save over this one's settings unseen.
    std::unique_ptr<QLockFile> m_projectLock;
    QMap<QString, QString> m_exportDirs;
    bool m_accepted = false;
};

} // namespace MorvaneDMWzd
