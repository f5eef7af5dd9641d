#include "tabs/OptionGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace MorvaneDMWzd {

OptionGroup::OptionGroup(const QString& name, QWidget* parent) : QGroupBox(parent), m_name(name)
{
    setMinimumSize(400, 250);
}

bool OptionGroup::addOptionWidget(const QString& name, QWidget* widget)
{
    if (m_optionWidgets.contains(name))
        return false;
    m_optionWidgets.insert(name, widget);
    m_registered.append(name);
    return true;
}

void OptionGroup::retranslateUi()
{
    m_captions.apply(*this);
}

QCheckBox* OptionGroup::addCheckOption(const QString& name, const char* caption)
{
    auto* box = new QCheckBox;
    addOptionWidget(name, box);
    if (caption != nullptr)
        captioned(box, caption);
    return box;
}

QLabel* OptionGroup::addCaption(const char* caption)
{
    return captioned(new QLabel, caption);
}

QLineEdit* OptionGroup::addEditOption(const QString& name)
{
    auto* edit = new QLineEdit;
    addOptionWidget(name, edit);
    return edit;
}

QComboBox* OptionGroup::addComboOption(const QString& name)
{
    auto* combo = new QComboBox;
    combo->addItems(store()->getComboBoxValues(name));
    addOptionWidget(name, combo);
    return combo;
}

OptionManager* OptionGroup::store()
{
    return OptionManager::getInstance(QString(), nullptr);
}

QHBoxLayout* OptionGroup::row(std::initializer_list<QWidget*> widgets, int indent)
{
    auto* box = new QHBoxLayout;
    if (indent > 0)
        box->addSpacing(indent);
    for (QWidget* widget : widgets)
        box->addWidget(widget);
    return box;
}

QList<std::pair<QString, QWidget*>> OptionGroup::editorsExcept(const QStringList& byHand) const
{
    QList<std::pair<QString, QWidget*>> editors;
    for (const QString& name : m_registered) {
        if (!byHand.contains(name))
            editors.append({name, m_optionWidgets.value(name)});
    }
    return editors;
}

void OptionGroup::loadEditors(const QStringList& byHand)
{
    for (const auto& [name, editor] : editorsExcept(byHand)) {
        const QString value = store()->getOptionValue(name, QString());
        if (auto* box = qobject_cast<QCheckBox*>(editor))
            box->setChecked(accessories::textToBool(value));
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(value);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(value);
    }
}

void OptionGroup::saveEditors(const QStringList& byHand)
{
    OptionManager* options = store();
    for (const auto& [name, editor] : editorsExcept(byHand)) {
        if (auto* box = qobject_cast<QCheckBox*>(editor))
            options->setOptionValue(name, accessories::boolToTF(box->isChecked()));
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            options->setOptionValue(name, combo->currentText());
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            options->setOptionValue(name, edit->text());
    }
}

QWidget* OptionGroup::optionWidget(const QString& name) const
{
    return m_optionWidgets.value(name, nullptr);
}

void OptionGroup::setTitleVisible(bool visible)
{
    setTitle(visible ? m_name : QString());
}

} // namespace MorvaneDMWzd
