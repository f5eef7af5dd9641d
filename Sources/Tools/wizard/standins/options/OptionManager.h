// The option store as the shell uses it, until the wizard's option store is
// linked in its place: the options file's path, reading it (with its
// validity) and writing it owner-only. Options of the core's option table
// are kept in the file under their own section and key, as the converter
// reads them.
#pragma once

#include "dbms/DBMSTypes.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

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
    // The option table's name of the option kept under that section and
    // key; a key read from the file under that section that the table
    // lacks names itself; anything else empty text.
    QString wzdName(QString section, QString key) const;
    // The converter switch of the option under that section and key, as
    // the table writes it ("NULL" for none); empty for an unknown one.
    QString cmdName(QString section, QString key) const;
    // Sets the option under that section and key; false (nothing stored)
    // when no option is kept there.
    bool setOptionValue(QString section, QString key, QString value);
    // Whether the options file last read held the option.
    bool getOptionExistsInFile(QString const& name) const { return m_inFile.contains(name); }
    // The stand-in keeps no per-target hidden options.
    void updateHiddenOptions(DB_VERSION_INFO const&) {}
    void setTargetDirection(QString const& target) { m_targetDirection = target; }
    QString getOptionValueEx(QString name, QString fallback) const { return getOptionValue(name, fallback); }
    // The valid values of an option of the core's option table, in the
    // table's order; empty for an option without a list.
    QStringList getComboBoxValues(QString name) const;

private:
    // The core option table: name and switch by section and key, section
    // and key by name.
    struct Catalogue {
        QHash<QPair<QString, QString>, QPair<QString, QString>> bySectionKey;
        QHash<QString, QPair<QString, QString>> byName;
    };
    static Catalogue const& catalogue();

    OptionManager() = default;
    bool writeFile();
    QString m_path;
    bool m_valid = true;
    QMap<QString, QString> m_values;
    QMap<QString, QString> m_sections;
    QSet<QString> m_inFile;
    QString m_targetDirection;
};
