// The wizard's per-user settings that belong to no project, kept in static
// members that every part of the wizard reads and changes directly.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace MorvaneDMWzd {

class RegistrySettings {
public:
    static QString language;
    static bool expertMode;
    static bool isDisabledNotificationImportUtilityIncorrectPath;
    static QStringList projectsPaths;
    static QMap<QString, QString> exportPaths;
    static bool previewConversion;
    static QMap<QString, QStringList> binPaths;
    static QStringList importArguments;

    static void Load();
    static void Save();
    // "<home>/.config/Velmora/Morvane 10.0/Morvane Wizard".
    static QString settingsFilePath();
};

// The default project folder.
QString getUserPath();

} // namespace MorvaneDMWzd
