// The wizard's single store of option values: the option catalogue, every
// read and write of a value by pages, groups and dialogs, the conversion
// between the form the user sees and the form of the options file and the
// converter's command line, per-target defaults, and the options file
// "morvane_db.ini" itself (OptionsIniFile.cpp).
#pragma once

#include "OptionManagerHelper.h"
#include "WzdOption.h"

#include "dbms/DBMSTypes.h"

#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWizard;

namespace MorvaneDMWzd {

class OptionManager {
public:
    // The first call creates the store; later calls ignore both arguments.
    static OptionManager* getInstance(const QString& cataloguePath, QWizard* wizard);

    // A store of its own over a catalogue; the program uses getInstance.
    OptionManager(const QString& cataloguePath, QWizard* wizard);
    ~OptionManager();
    OptionManager(const OptionManager&) = delete;
    OptionManager& operator=(const OptionManager&) = delete;

    // Reloads the catalogue: every value back to its default, flags cleared.
    void loadFromXML();
    // Takes another catalogue and loads it (the single store of a test
    // program whose tests need different tables).
    void loadCatalogue(const QString& path);

    // A main window taking the store: one that another window (or none)
    // had starts again from the catalogue's defaults, as in a new process,
    // so that nothing the last window chose carries over. False when the
    // window had it already.
    bool takeFor(QWizard* owner, const QString& cataloguePath);

    void setIniFilePath(const QString& path);
    QString iniFilePath() const;
    void setTargetDirection(const QString& target);
    bool isValidIni() const;

    WzdOption* getOption(QString nameWzd);
    QString getOptionValue(QString nameWzd, bool defaultIfEmpty);
    QString getOptionValue(QString nameWzd, QString fallback);
    bool setOptionValue(QString nameWzd, QString value);
    bool setOptionValue(QString section, QString key, QString value);
    QString cmdName(QString section, QString key);
    QString wzdName(QString section, QString key);
    bool getOptionExistsInFile(const QString& nameWzd) const;
    QStringList getComboBoxValues(QString nameWzd);
    // The value in options-file form, for the converter's command line.
    QString getOptionValueEx(QString nameWzd, QString fallback);
    QString getOptionTypedValue(QString nameWzd, QString fallback);
    // Every value into the form the editors show.
    void convertValues();

    QString getTargetIniSectionName(QString target) const;
    void updateHiddenOptions(QString target);
    void updateHiddenOptions(DB_VERSION_INFO version);
    bool needCryptPassword(QString section);

    // Applies the options file at iniFilePath to the store.
    void readIniFile();
    // Merges the store into the options file. False when nothing was
    // written (the old file then stays as it was); the user was told why.
    bool writeIniFile();

    // The ODBC DBMS name of the source connection; the shell gives it when
    // it creates its connector. Without it the source counts as not Oracle.
    void setSourceDbmsNameProvider(std::function<QString()> provider);

    enum class MessageKind { Critical, Warning };
    // Where the store's messages go; a message box unless replaced (tests
    // replace it to read the texts). The texts never hold a secret value.
    using MessageSink = std::function<void(MessageKind, const QString& text)>;
    static void setMessageSink(MessageSink sink);

    const QList<WzdOption*>& allOptions() const { return options; }
    OptionManagerHelper& helper() { return validValuesHelper; }

private:
    void clearCatalogue();
    QString toFileForm(const WzdOption& option, const QString& value);
    void showMessage(MessageKind kind, const QString& text) const;
    void showParseError(const QString& error, unsigned long line) const;

    // The store outlives any one main window (it lives until the program
    // ends): a closed window must not leave it a dangling parent for its
    // message boxes.
    QPointer<QWizard> wizard;
    QList<WzdOption*> options;
    QHash<QString, WzdOption*> optionsByName;
    QStringList hiddenNames;
    QMultiMap<QString, WzdOption*> hiddenOptions;
    QString m_iniFilePath;
    QString cataloguePath;
    QString targetDirection;
    OptionManagerHelper validValuesHelper;
    bool validIni = true;
    // The file the store was last read from: the project's own options
    // file. Writing any other path (the preview copy) writes every value
    // and leaves the changed flags for the project's next write.
    QString projectIniPath;
    std::function<QString()> sourceDbmsName;

    static OptionManager* m_self;
};

// True exactly for "YES" or "TRUE" in any letter case; "Yes" or "No".
bool optionTextToBool(const QString& text);
QString optionTextToYN(const QString& text);

} // namespace MorvaneDMWzd
