// The option store as the shell uses it, until the wizard's option store is
// linked in its place: the options file's path, reading it (with its
// validity) and writing it owner-only.
#pragma once

#include <QMap>
#include <QString>

class QWizard;

class OptionManager {
public:
    static OptionManager* getInstance(QString const& optionTable, QWizard* wizard);

    void setIniFilePath(QString const& path);
    QString iniFilePath() const;
    void readIniFile();
    bool isValidIni() const;
    // Whether the whole file was written.
    bool writeIniFile();
    QString getOptionValue(QString name, QString fallback) const;
    bool setOptionValue(QString name, QString value);
    // The stand-in names an option by its key: a key read under that
    // section gives the key, anything else empty text.
    QString wzdName(QString section, QString key) const;
    QString getOptionValueEx(QString name, QString fallback) const { return getOptionValue(name, fallback); }

private:
    OptionManager() = default;
    bool writeFile();
    QString m_path;
    bool m_valid = true;
    QMap<QString, QString> m_values;
    QMap<QString, QString> m_sections;
};
