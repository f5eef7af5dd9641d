// The "Files" group of the Data tab: the data file format (chosen or the
// target's own), delimiters, the gap of fixed-length files, the commit
// interval of INSERT files, line breaks inside values, a header row, and
// where large-object values go.
#pragma once

#include "tabs/OptionGroup.h"

#include "dbms/DBMSTypes.h"

#include <QHash>

class QPushButton;

namespace MorvaneDMWzd {

// The format text the target loads its data from, empty for a target that
// has none of its own (the format is then left as it is).
QString defaultDataFormatForTarget(const DB_VERSION_INFO& target);
// False for the targets whose loaders take large objects only inside the
// data file.
bool targetAllowsSeparateLobFiles(const DB_VERSION_INFO& target);

class TablesDataFilesGroup : public OptionGroup {
    Q_OBJECT
public:
    explicit TablesDataFilesGroup(QWidget* parent);

    void retranslateUi() override;
    void loadSettings() override;
    void saveSettings() override;
    // Reads the wizard fields "EXPORTDATA", "TDB_DEFAULT_OUTFORMAT" and
    // "REMOVENEWLINE" and the target, then applies the rules.
    void updateSettingsEffect(QObject* sender) override;
    // The enable rules for given switches and target.
    void applyRules(bool exportData, bool defaultFormat, bool removeNewline, const DB_VERSION_INFO& target);

private:
    // Stored LOB choice name to its shown text and back, in the language
    // in force when asked.
    QHash<QString, QString> translateByName() const;
    QHash<QString, QString> nameByTranslate() const;
    void applyLobDirRule();

    QLabel* columnDelimiterLabel;
    QLabel* blanksCountLabel;
    QLabel* commitCountLabel;
    QLabel* lineDelimiterLabel;
    QLabel* newlineReplacementLabel;
    QLabel* lobInFileLabel;
    QLabel* lobDirLabel;
    QCheckBox* defaultFormatCheck;
    QComboBox* formatCombo;
    QLineEdit* columnDelimiterEdit;
    QLineEdit* blanksCountEdit;
    QLineEdit* commitCountEdit;
    QLineEdit* lineDelimiterEdit;
    QLineEdit* newlineReplacementEdit;
    QCheckBox* removeNewlineCheck;
    QCheckBox* resolveConflictsCheck;
    QCheckBox* columnNamesCheck;
    QLineEdit* lobDirEdit;
    QPushButton* lobDirBrowseButton;
    QComboBox* lobInFileCombo;
    QCheckBox* lobSubdirCheck;
    bool separateLobFiles = true;
};

} // namespace MorvaneDMWzd
