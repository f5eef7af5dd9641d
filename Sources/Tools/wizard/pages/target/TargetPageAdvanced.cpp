// The target's advanced options dialog: which dialog a target gets, the
// Java target's rules, and stored values against the description's
// defaults.
#include "pages/target/TargetPage.h"

#include "OptionManager.h"
#include "advanced/AdvancedDialog.h"
#include "advanced/XControls.h"
#include "connector/DBConnector.h"
#include "shell/DMWizard.h"
#include "widgets/SortableComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>

namespace MorvaneDMWzd {

namespace {

// Opens the advanced options dialog of the chosen target and moves its values between the dialog's
// controls and the option store. The dialog is picked by a name and a permission list, then its
// controls are adjusted to the source DBMS and filled from the store or from the description's
// defaults. An accepted dialog writes its controls to the store; a cancelled one is set back from
// it. The set of visited dialog names, shared by all openings in a run, decides whether defaults
// still apply.
QString sourceDbmsName()
{
    return DMWizard::dbConnector()->GetSouceDbVisibleName();
}

} // namespace

// The Java dialog depends on the source: with Oracle as source the list holds "Oracle", in every
// other case it is empty.
QStringList TargetPage::permissionsFor(QString const& name) const
{
    if (name == "Java" && sourceDbmsName() == "Oracle")
        return {"Oracle"};
    return {};
}

AdvancedDialog* TargetPage::getAdvancedDialog(QString const& name)
{
    return m_advancedDialogsManager.getAdvancedDialog(name, permissionsFor(name));
}

// A MorvaneError raised anywhere on the way, be it in finding, filling or saving the dialog, ends
// the slot with a log entry and no message box.
void TargetPage::onAdvancedDialogClicked()
{
    try {
        const QString current = m_targetCombo->currentText();
        QString name = getTargetName();
        // These two list entries have dialogs under their full names; isPostgreSqlDialog lists the
        // same spellings, so a renamed entry must change in both places.
        if (current == "Amazon Aurora (compatibility with PostgreSQL)" || current == "Google Cloud SQL for PostgreSQL")
            name = current;
        AdvancedDialog* dialog = getAdvancedDialog(name);
        if (!dialog)
            return;
        dialog->setWindowTitle(current);
        QTranslator* translator = DMWizard::instance() ? DMWizard::instance()->findChild<QTranslator*>() : nullptr;
        dialog->retranslate(translator, "MorvaneDMWzd::Advanced");

        if (name.compare("Java", Qt::CaseInsensitive) == 0) {
            const QString source = sourceDbmsName();
            if (source == "Oracle") {
                if (auto* staticModifier = dialog->findChild<QComboBox*>("STATIC_OBJ_CTRL")) {
                    if (field("API_TARGET_DB").toString() == "Spring Data") {
                        staticModifier->setCurrentText("No");
                        staticModifier->setEnabled(false);
                    } else {
                        // Undoes the lock that an earlier opening with Spring Data may have left
                        // on this control.
                        staticModifier->setEnabled(true);
                    }
                }
            } else if (source == "Microsoft SQL Server") {
                const bool splice = field("TARGET_DB").toString() == "Splice Machine";
                if (auto* routines = dialog->findChild<QCheckBox*>("EXTERNAL_DB_ROUTINE_CTRL"))
                    routines->setVisible(splice);
                auto* package = dialog->findChild<QLineEdit*>("VELMORA_PACKAGE_CTRL");
                auto* packageLabel = dialog->findChild<QLabel*>("VELMORA_PACKAGE_LABEL");
                // Label and edit change together, so that neither stands alone in the dialog.
                if (package && packageLabel) {
                    package->setVisible(splice);
                    packageLabel->setVisible(splice);
                }
            }
        }

        OptionManager* store = OptionManager::getInstance(QString(), nullptr);
        // Read before the name is inserted below, so the first opening still sees false. The
        // insertion comes before the dialog is shown: a cancelled first opening counts as a visit
        // too.
        const bool visited = m_visitedDialogs.contains(name);
        QStringList toDefault;
        const QMap<QString, XWidget*> options = dialog->getXTree() ? dialog->getXTree()->optionsMap()
                                                                    : QMap<QString, XWidget*>();
        for (auto it = options.cbegin(); it != options.cend(); ++it) {
            // On a first opening with option A in the file and B not, A takes its stored value and
            // B goes to toDefault; on the second opening both come from the store.
            if (visited || store->getOptionExistsInFile(it.key()))
                it.value()->setOptionValue(QVariant(store->getOptionValue(it.key(), QString())));
            else
                toDefault.append(it.key());
        }
        // Only the first opening in the run fills the options the options
        // file lacks with the description's defaults: later openings show
        // what the user confirmed in between.
        m_visitedDialogs.insert(name);
        if (!toDefault.isEmpty())
            dialog->overrideDefaults(&toDefault);

        if (dialog->exec() == QDialog::Accepted) {
            for (auto it = options.cbegin(); it != options.cend(); ++it)
                store->setOptionValue(it.key(), it.value()->getOptionValue().toString());
        } else {
            // A cancelled dialog leaves its controls as the store has them:
            // the page's save writes every dialog's controls, and must not
            // write what the user discarded.
            for (auto it = options.cbegin(); it != options.cend(); ++it)
                it.value()->setOptionValue(QVariant(store->getOptionValue(it.key(), QString())));
        }
    } catch (const Vqe::MorvaneError& error) {
        qWarning() << error.what();
    }
}

} // namespace MorvaneDMWzd
