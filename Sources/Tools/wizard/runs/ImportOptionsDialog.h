// The import options of the execution page: which parts of the generated
// import the launcher runs (the words of /ARG=, kept in
// RegistrySettings::importArguments) and whether the import starts by
// itself after a conversion (the option AUTOSTARTIMPORT).
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QCheckBox;
class QVBoxLayout;

namespace MorvaneDMWzd {

class ImportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // A wizard field by name (EXPORTDATA, EXPORTDDL, IMPORT_ORDER).
        std::function<QVariant(QString const&)> field;
        // The option store's AUTOSTARTIMPORT.
        std::function<QString()> autoStartOption;
        std::function<void(QString const&)> setAutoStartOption;
        // Called after every OK (the page rewords its buttons).
        std::function<void()> afterOk;
    };

    ImportOptionsDialog(QWidget* page, Hooks hooks);

    bool getAutoStartImport() const;
    void loadAdvImportOptions();
    void saveAdvImportOptions();
    void reloadTablesCheckBoxes();
    void initAdvImportControls();

    QCheckBox* box(const char* objectName) const;

public slots:
    void open() override;

private slots:
    void onRejected();
    void onAccepted();
    void chBoxesHandler(bool checked);
    void fullChBoxChecked(bool checked);

private:
    QString field(const char* name) const;

    Hooks m_hooks;
    QCheckBox* m_full = nullptr;
    QCheckBox* m_ddl = nullptr;
    QCheckBox* m_data = nullptr;
    QCheckBox* m_constraints = nullptr;
    QCheckBox* m_indexes = nullptr;
    QCheckBox* m_generated = nullptr;
    QCheckBox* m_autoStart = nullptr;
    QList<QCheckBox*> m_importBoxes;
    QList<QCheckBox*> m_kindBoxes;
    QVBoxLayout* m_tablesLayout = nullptr;
};

} // namespace MorvaneDMWzd
