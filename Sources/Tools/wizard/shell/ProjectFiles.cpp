// The two files a run hands to the converter (options file and project
// file), their preview copies in "dmtmp", and the folder access check.
#include "shell/DMWizard.h"

#include "accessories/Accessories.h"
#include "model/DMDatabase.h"
#include "model/ProjectFile.h"
#include "pages/BasePage.h"
#include "pages/welcome/WelcomePage.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWzdLogger.h"
#include "connector/DBConnector.h"
#include "model/DMObjectsModel.h"
#include "OptionManager.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

namespace MorvaneDMWzd {

namespace {

const char* const kAccessDenied = "Access denied to %0.<br/>Please check the user privileges or select another folder.";

ProjectSourceFacts sourceFacts(const DBConnector& c)
{
    ProjectSourceFacts facts;
    facts.databaseName = c.databaseName;
    facts.dbmsType = QString::number(static_cast<qint64>(c.versionInfo.dbmsType));
    facts.dbmsName = c.dbmsName;
    facts.dbmsVersion = c.dbmsVersion;
    facts.majorDbmsVersion = c.GetMajorDbmsVersion();
    facts.minorDbmsVersion = c.GetMinorDbmsVersion();
    facts.dataDriverName = c.driverName;
    facts.dataDriverVersion = c.driverVersion;
    facts.odbcVersion = c.odbcVersion;
    facts.dataSourceName = c.dataSourceName;
    return facts;
}

} // namespace

QString DMWizard::projectDir() const
{
    return field("PROJECT_DIR").toString();
}

QString DMWizard::projectPath(bool preview) const
{
    return projectDir() + (preview ? "/dmtmp" : "") + "/";
}

QString DMWizard::projectFilePath(bool preview) const
{
    return projectPath(preview) + "morvane.xml";
}

QString DMWizard::settingsFilePath() const
{
    return projectDir() + "/" + "morvane_db.ini";
}

bool DMWizard::saveSettings()
{
    bool result = true;
    for (BasePage* page : std::as_const(m_pages)) {
        if (!page->saveSettingsSafely()) {
            result = false;
            break;
        }
    }
    RegistrySettings::language = m_language;
    RegistrySettings::Save();
    return result;
}

bool DMWizard::saveProject()
{
    if (!saveSettings())
        return false;
    if (!writeIniFile())
        return false;
    return writeXmlFile();
}

bool DMWizard::writeOptionsFile(const QString& folderInProject)
{
    // Without pages (invalid options file) or a project folder there is no
    // run whose options could be written.
    if (m_pages.isEmpty() || projectDir().isEmpty())
        return false;
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    options->setIniFilePath(projectDir() + folderInProject + "/morvane_db.ini");
    // The option store tells the user itself when the file cannot be
    // written; a run whose options file is missing must not look saved.
    if (!options->writeIniFile())
        return false;
    if (folderInProject.isEmpty())
        keepWrittenOptionsAsSaved();
    return true;
}

bool DMWizard::writeIniFile()
{
    return writeOptionsFile(QString());
}

bool DMWizard::writeIniFileForConvert()
{
    return writeOptionsFile(QStringLiteral("/dmtmp"));
}

bool DMWizard::writeProjectDocument(QString const& path, QByteArray const& bytes)
{
    // Written whole: the converter never meets half a project file.
    // The owner's alone: the converter takes its objects and queries from it.
    return accessories::writeWholeFile(path, bytes, 0600);
}

bool DMWizard::writeXmlFile()
{
    DMObjectsModel* model = targetObjectsModel();
    if (!model || !model->dmDatabase() || projectDir().isEmpty())
        return false;
    DMDatabase* database = model->dmDatabase();
    // Called from Finish and the summary page: without a connector there is
    // no source to describe, and the save fails instead of throwing through
    // Qt's event handling.
    if (!m_dbConnector) {
        DMWzdLogger::getInstance() << "Project file not written: DBConnector is not created.\n";
        return false;
    }

    // The file keeps a selection the wizard does not hold: the options
    // alone are saved.
    if (const QString kept = selectionNotSaved(); !kept.isEmpty()) {
        const QString path = projectFilePath(false);
        const QString what = QFileInfo::exists(path) ? "kept as it is" : "not written";
        DMWzdLogger::getInstance() << QString("Project file %1 %2: %3.\n").arg(QDir::toNativeSeparators(path), what, kept);
        return true;
    }

    if (field("USEQUERYFOREXPORT").toInt() != 0) {
        model->removeObjects();
        for (DMAbstractObject* child : database->childs())
            child->clear();
    }

    QByteArray bytes;
    QString error;
    if (!buildProjectBytes(bytes, error)) {
        DMWzdLogger::getInstance() << QString("Project file not written: %1\n").arg(error);
        showProjectFileError(error);
        return false;
    }

    const QString path = projectPath(false) + "morvane.xml";
    if (!writeProjectDocument(path, bytes)) {
        showAccessDeniedMessage(QString(kAccessDenied).arg(QFileInfo(path).absoluteFilePath()));
        return false;
    }
    return true;
}

QString DMWizard::selectionNotSaved() const
{
    DMObjectsModel* model = targetObjectsModel();
    if (!m_dbConnector || !model || !model->dmDatabase())
        return tr("no source database has been read");
    const QString path = projectFilePath(false);
    if (m_dbConnector->selectionReadFrom == path || m_selectionShownFor == path)
        return QString();
    return m_dbConnector->sourceDatabase ? tr("its objects have not been read from the source")
                                         : tr("no source database has been read");
}

bool DMWizard::buildProjectBytes(QByteArray& bytes, QString& error)
{
    DMObjectsModel* model = targetObjectsModel();
    if (!model || !model->dmDatabase() || !m_dbConnector || projectDir().isEmpty()) {
        error = tr("No source database is connected.");
        return false;
    }
    const auto [missing, kept] = readSystemSchemasFromProjectFile();
    const QString schemas = missing ? projectFile::defaultSystemSchemas(m_dbConnector->versionInfo) : kept;
    return projectFile::buildFull(sourceFacts(*m_dbConnector), schemas, model->dmDatabase(), bytes, error);
}

namespace {

// Every option's value as the store holds it.
QByteArray storeState()
{
    QByteArray state;
    for (const WzdOption* option : OptionManager::getInstance(QString(), nullptr)->allOptions())
        state += option->nameWzd.toUtf8() + '\0' + option->value.toUtf8() + '\0';
    return state;
}

} // namespace

std::optional<QByteArray> DMWizard::optionsState()
{
    for (BasePage* page : std::as_const(m_pages))
        if (!page->saveSettingsSafely())
            return std::nullopt;
    return storeState();
}

void DMWizard::keepOptionsAsSaved()
{
    // The store's values are in the form the options file gives; compared
    // is the form the pages put into it. The pages' settings go in as a
    // save puts them (the welcome page's results folder without the
    // remembered folders a save records), and the store is given back as
    // it was, with its changed flags.
    OptionManager* store = OptionManager::getInstance(QString(), nullptr);
    QList<std::pair<QString, bool>> kept;
    for (const WzdOption* option : store->allOptions())
        kept.append({option->value, option->changed});
    bool complete = true;
    for (BasePage* page : std::as_const(m_pages)) {
        if (page == m_welcomePage)
            m_welcomePage->storeResultsFolder();
        else if (!page->saveSettingsSafely())
            complete = false;
    }
    m_savedOptions = complete ? storeState() : QByteArray();
    const QList<WzdOption*>& options = store->allOptions();
    for (qsizetype i = 0; i < options.size() && i < kept.size(); ++i) {
        options[i]->value = kept[i].first;
        options[i]->changed = kept[i].second;
    }
}

void DMWizard::keepWrittenOptionsAsSaved()
{
    m_savedOptions = storeState();
}

bool DMWizard::hasUnsavedSettings()
{
    const std::optional<QByteArray> options = optionsState();
    if (!options)
        return false;
    if (*options != m_savedOptions)
        return true;
    // A selection a save would not write is nothing to save.
    if (!selectionNotSaved().isEmpty())
        return false;
    // Before a source is connected, or with nothing chosen in a new
    // project, there is no selection to save.
    QByteArray project;
    QString error;
    if (!buildProjectBytes(project, error))
        return false;
    if (!QFileInfo::exists(projectFilePath(false)) && targetObjectsModel()->dmDatabase()->objectsCount() == 0)
        return false;
    QFile saved(projectFilePath(false));
    if (!saved.open(QIODevice::ReadOnly))
        return true;
    // Compared as documents: the spacing between elements is no setting.
    QDomDocument now, before;
    if (!now.setContent(project) || !before.setContent(saved.readAll()))
        return true;
    return now.toByteArray() != before.toByteArray();
}

bool DMWizard::writeXmlFileForConverter(QString path)
{
    if (path.split("\n", Qt::KeepEmptyParts).size() < 2)
        throw projectFile::NoObjectInPath(path);
    DMObjectsModel* model = targetObjectsModel();
    if (!model || !model->dmDatabase())
        return false;
    if (!m_dbConnector) {
        DMWzdLogger::getInstance() << "Preview project file not written: DBConnector is not created.\n";
        return false;
    }
    QByteArray bytes;
    QString error;
    if (!projectFile::buildPreview(sourceFacts(*m_dbConnector), model->dmDatabase(), path, bytes, error)) {
        DMWzdLogger::getInstance() << QString("Preview project file not written: %1\n").arg(error);
        showProjectFileError(error);
        return false;
    }

    const QString file = projectPath(true) + "morvane.xml";
    if (!writeProjectDocument(file, bytes)) {
        QMessageBox box(QMessageBox::Critical, windowTitle(),
                        tr("Could not open project file for writing. Path = %1<br/><br/><b>Please run the tool "
                           "\"as Administrator\"</b>")
                            .arg(QFileInfo(file).absoluteFilePath()),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::RichText);
        box.exec();
        return false;
    }
    return true;
}

void DMWizard::showProjectFileError(QString const& reason)
{
    QMessageBox box(QMessageBox::Critical, "Velmora Morvane Wizard", reason, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::pair<bool, QString> DMWizard::readSystemSchemasFromProjectFile() const
{
    return projectFile::readSystemSchemas(projectPath(false) + "morvane.xml");
}

bool DMWizard::checkAccessToDirectory(QString const& dir)
{
    // An empty path would be the wizard's working folder (and its probe the
    // root of the file system), a relative one a folder below wherever the
    // wizard was started: neither is a folder the user chose, so neither is
    // probed or made.
    if (dir.trimmed().isEmpty()) {
        showProjectFileError(tr("No folder is named: the path is empty. Type or choose the full path of a folder."));
        return false;
    }
    if (QDir::isRelativePath(dir)) {
        showProjectFileError(tr("The folder \"%1\" is not a full path: it would be made below the folder the wizard "
                                "was started in (%2). Type or choose its full path, from /.")
                                 .arg(dir, QDir::currentPath()));
        return false;
    }
    const QString message = QString(kAccessDenied).arg(dir);
    // The project folder and the results folder hold the options, the
    // scripts and the data files the import runs and loads: made the
    // owner's alone whatever the umask.
    if (!QDir(dir).exists() && !accessories::mkpath(dir, 0700)) {
        showAccessDeniedMessage(message);
        return false;
    }
    QString folder = QDir::toNativeSeparators(dir);
    if (!folder.endsWith('/'))
        folder += '/';
    QTemporaryFile probe(folder + ".XXXXXX");
    if (probe.open()) {
        probe.close();
        probe.remove();
        return true;
    }
    showAccessDeniedMessage(message);
    return false;
}

void DMWizard::showAccessDeniedMessage(QString const& text)
{
    QMessageBox box(QMessageBox::Critical, "Velmora Morvane Wizard", text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

} // namespace MorvaneDMWzd
