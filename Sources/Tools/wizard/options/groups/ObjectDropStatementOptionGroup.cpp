#include "groups/ObjectDropStatementOptionGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

ObjectDropStatementOptionGroup::ObjectDropStatementOptionGroup(const QString& option, const QString& kindWord,
                                                               QWidget* parent)
    : OptionGroup(kindWord + " Options", parent), optionName(option), layout(new QVBoxLayout),
      checkBox(new QCheckBox)
{
    layout->addWidget(checkBox);
    layout->addStretch(0);
    setLayout(layout);
    addOptionWidget(optionName, checkBox);
}

void ObjectDropStatementOptionGroup::loadSettings()
{
    loadEditors({optionName});
    loadSwitch();
}

void ObjectDropStatementOptionGroup::saveSettings()
{
    saveEditors({optionName});
    saveSwitch();
}

void ObjectDropStatementOptionGroup::loadSwitch()
{
    checkBox->setChecked(accessories::textToBool(store()->getOptionValue(optionName, true)));
}

void ObjectDropStatementOptionGroup::saveSwitch()
{
    store()->setOptionValue(optionName, accessories::boolToTF(checkBox->isChecked()));
}

void ObjectDropStatementOptionGroup::addNameAffixes(const char* kindWord, const QString& prefixOption,
                                                    const QString& suffixOption)
{
    int at = layout->indexOf(checkBox) + 1;
    const std::pair<const char*, const QString&> affixes[] = {{"prefix", prefixOption}, {"suffix", suffixOption}};
    for (const auto& [affix, option] : affixes) {
        auto* label = new QLabel(QStringLiteral("Morvane %1 %2:").arg(QLatin1String(kindWord), QLatin1String(affix)));
        layout->insertLayout(at++, row({label, addEditOption(option)}));
    }
}

void ObjectDropStatementOptionGroup::updateSettingsEffect(QObject* sender)
{
    bool checked = false;
    if (isMasterDropSwitch(sender, checked))
        checkBox->setChecked(checked);
}

bool isMasterDropSwitch(QObject* sender, bool& checked)
{
    if (!sender || sender->objectName() != QLatin1String(kMasterDropSwitch))
        return false;
    auto* box = qobject_cast<QCheckBox*>(sender);
    if (!box)
        return false;
    checked = box->isChecked();
    return true;
}

// The switch texts are translated in each class's own context.
#define MORVANE_DROP_GROUP(Class, option, kind, text)                                                              \
    Class::Class() : ObjectDropStatementOptionGroup(option, kind, nullptr) { Class::retranslateUi(); }             \
    void Class::retranslateUi() { checkBox->setText(tr(text)); }

MORVANE_DROP_GROUP(ViewOptionsGroup, "GENERATE_DROP_VIEWS_STATEMENT", "Views", "Generate the DROP VIEWS statement")
MORVANE_DROP_GROUP(PackagesOptionsGroup, "GENERATE_DROP_PACKAGES_STATEMENT", "Packages",
                   "Generate the DROP PACKAGES statement")
MORVANE_DROP_GROUP(UserAccountsOptionsGroup, "GENERATE_DROP_USER_ACCOUNTS_STATEMENT", "User Accounts",
                   "Generate the DROP USER ACCOUNTS statement")
MORVANE_DROP_GROUP(UserDefinedTypesOptionsGroup, "GENERATE_DROP_USER_DEFINED_TYPES_STATEMENT", "User Defined Types",
                   "Generate the DROP USER DEFINED TYPES statement")
MORVANE_DROP_GROUP(SynonymsOptionsGroup, "GENERATE_DROP_SYNONYMS_STATEMENT", "Synonyms",
                   "Generate the DROP SYNONYMS statement")
MORVANE_DROP_GROUP(MacrosOptionsGroup, "GENERATE_DROP_MACROS_STATEMENT", "Macros", "Generate the DROP MACROS statement")
MORVANE_DROP_GROUP(ExceptionsOptionsGroup, "GENERATE_DROP_EXCEPTIONS_STATEMENT", "Exceptions",
                   "Generate the DROP EXCEPTIONS statement")
MORVANE_DROP_GROUP(EventsOptionsGroup, "GENERATE_DROP_EVENTS_STATEMENT", "Events", "Generate the DROP EVENTS statement")

#undef MORVANE_DROP_GROUP

} // namespace MorvaneDMWzd
