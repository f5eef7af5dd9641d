/*
 * Keeps the wizard's settings in static members and moves them between there and one settings file
 * in the user's home. Load fills the members, the rest of the program reads and changes them in
 * place, and Save writes them back under the same groups and keys, so a key changed in one has to
 * change in the other. Lists are stored as numbered slots, ten at most. Save also tidies the
 * members themselves, so they can differ after it.
 */
#include "settings/RegistrySettings.h"

#include "accessories/Accessories.h"
#include "shell/DMWzdLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace MorvaneDMWzd {

// These values hold until Load runs; it also passes the current language as the fallback for a
// missing key.
QString RegistrySettings::language = "us";
bool RegistrySettings::expertMode = false;
bool RegistrySettings::isDisabledNotificationImportUtilityIncorrectPath = false;
QStringList RegistrySettings::projectsPaths;
QMap<QString, QString> RegistrySettings::exportPaths;
bool RegistrySettings::previewConversion = false;
QMap<QString, QStringList> RegistrySettings::binPaths;
QStringList RegistrySettings::importArguments;

QString getUserPath()
{
    return QDir::toNativeSeparators(QDir::homePath() + "/Documents" + "/Velmora/Morvane Wizard 10");
}

QString RegistrySettings::settingsFilePath()
{
    return QDir::homePath() + "/.config/Velmora/Morvane 10.0/Morvane Wizard";
}

// Appends to projectsPaths without emptying it, so it counts on an empty list at the start.
void RegistrySettings::Load()
{
    QSettings settings(settingsFilePath(), QSettings::NativeFormat);

    settings.beginGroup("Common");
    language = settings.value("language", language).toString();
    expertMode = settings.value("ExpertMode", false).toBool();
    isDisabledNotificationImportUtilityIncorrectPath =
        settings.value("DisableNotificationImportUtilityIncorrectPath", false).toBool();
    settings.endGroup();

    settings.beginGroup("Page_Welcome");
    // Empty slots are skipped, so gaps close up: Project0 and Project2 become entries 0 and 1.
    for (int i = 0; i < 10; ++i) {
        const QString path = settings.value(QString("Project%1").arg(i), QString()).toString();
        if (!path.isEmpty())
            projectsPaths.append(QDir::toNativeSeparators(path));
    }
    // The project folder itself is the key, so the list has to be complete before this loop. A
    // folder without a saved value gets its own Export subfolder: /home/a/p gives
    // /home/a/p/Export.
    for (const QString& folder : std::as_const(projectsPaths))
        exportPaths[folder] = settings.value(folder, folder + "/Export").toString();
    settings.endGroup();

    const QString userPath = getUserPath();
    // The default folder goes in front only when it is absent; otherwise it keeps its place. With
    // ten saved projects the list grows to eleven and the last one drops out.
    if (!projectsPaths.contains(userPath)) {
        projectsPaths.prepend(userPath);
        while (projectsPaths.size() > 10)
            projectsPaths.removeLast();
    }

    settings.beginGroup("Page_Conversion");
    previewConversion = settings.value("PREVIEW_CONVERSION", false).toBool();
    settings.endGroup();

    settings.beginGroup("Page_ImportOptions");
    for (const QString& name : accessories::getWizardOptionNames()) {
        QStringList folders;
        for (int i = 0; i < 10; ++i) {
            const QString folder = settings.value(name + QString::number(i), QString()).toString();
            if (!folder.isEmpty())
                folders.append(QDir::toNativeSeparators(folder));
        }
        // Assigned even when empty, so each option name has an entry and Save clears its slots.
        binPaths[name] = folders;
    }
    // "table;import;" gives two arguments; the empty part after the last semicolon is skipped.
    importArguments = settings.value("IMPORT_ARGUMENTS", "all").toString().split(';', Qt::SkipEmptyParts);
    settings.endGroup();
}

void RegistrySettings::Save()
{
    // The settings name the client programs the import runs: their folder
    // and file are the owner's alone, whatever the umask.
    accessories::mkpath(QFileInfo(settingsFilePath()).absolutePath(), 0700);
    QSettings settings(settingsFilePath(), QSettings::NativeFormat);

    settings.beginGroup("Common");
    settings.setValue("language", language);
    settings.setValue("ExpertMode", expertMode);
    settings.setValue("DisableNotificationImportUtilityIncorrectPath",
                      isDisabledNotificationImportUtilityIncorrectPath);
    settings.endGroup();

    settings.beginGroup("Page_Welcome");
    // All ten slots are cleared first, or a list that became shorter would leave its old tail in
    // the file.
    for (int i = 0; i < 10; ++i)
        settings.remove(QString("Project%1").arg(i));
    for (int i = 0; i < projectsPaths.size() && i < 10; ++i)
        settings.setValue(QString("Project%1").arg(i), projectsPaths[i]);
    for (const QString& folder : std::as_const(projectsPaths)) {
        // A folder without an entry gets an empty one (operator[] adds it).
        settings.setValue(folder, exportPaths[folder]);
    }
    // Forgets the export folders of projects no longer listed. erase returns the next iterator, so
    // only the other branch steps forward.
    for (auto it = exportPaths.begin(); it != exportPaths.end();) {
        if (!projectsPaths.contains(it.key()))
            it = exportPaths.erase(it);
        else
            ++it;
    }
    settings.endGroup();

    settings.beginGroup("Page_Conversion");
    settings.setValue("PREVIEW_CONVERSION", previewConversion);
    settings.endGroup();

    settings.beginGroup("Page_ImportOptions");
    for (auto it = binPaths.cbegin(); it != binPaths.cend(); ++it) {
        for (int i = 0; i < 10; ++i)
            settings.remove(it.key() + QString::number(i));
        const QStringList& folders = it.value();
        // Keeps the last ten folders, whereas the project list keeps its first ten. With 12
        // folders first is 2, and folders 2 to 11 go to slots 0 to 9.
        const qsizetype first = folders.size() > 10 ? folders.size() - 10 : 0;
        for (qsizetype i = first; i < folders.size(); ++i)
            settings.setValue(it.key() + QString::number(i - first), folders[i]);
    }
    // Fills the member too, so after saving an empty list the program itself works with "all".
    if (importArguments.isEmpty())
        importArguments.append("all");
    settings.setValue("IMPORT_ARGUMENTS", importArguments.join(';') + ';');
    settings.endGroup();

    // Writes the file now instead of when settings is destroyed: the permissions need a file that
    // exists, and status() can report a failed write only after the attempt.
    settings.sync();
    QFile::setPermissions(settingsFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // An unwritable settings file loses the values without telling the user;
    // the trace keeps a note of it.
    if (settings.status() != QSettings::NoError)
        DMWzdLogger::getInstance() << "Wizard settings could not be written to " << settingsFilePath() << "\n";
}

} // namespace MorvaneDMWzd
