#include "XControls.h"

#include "LineEdit.h"
#include "access/SecretOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTranslator>

namespace MorvaneDMWzd {

namespace {

// A width that is not an integer in the 32-bit signed range sets nothing.
qint32 readWidth(const QDomElement& element, const char* name)
{
    bool ok = false;
    const qint32 value = element.attribute(QString::fromLatin1(name)).toInt(&ok, 10);
    return ok ? value : 0;
}

QString translated(QTranslator* translator, const char* context, const QString& source)
{
    if (translator == nullptr)
        return source;
    const QByteArray text = source.toLocal8Bit();
    const QString result = translator->translate(context, text.constData(), nullptr, -1);
    return result.isEmpty() ? source : result;
}

// The requests of a check box's "target" or a radio button's "targets":
// one per piece, empty pieces kept as the document has them.
void addEnableRequests(QList<ConnectInfo>& infos, const QString& sender, const QString& targets)
{
    if (targets.isEmpty())
        return;
    for (const QString& piece : targets.split(QLatin1Char(';'), Qt::KeepEmptyParts))
        infos.append({sender, piece, QStringLiteral("2toggled(bool)"), QStringLiteral("1setEnabled(bool)")});
}

} // namespace

void addRange(QList<ConnectInfo>& to, const QList<ConnectInfo>& from)
{
    for (const ConnectInfo& info : from)
        to.append(info);
}

XControl::~XControl() = default;

void XControl::retranslate(QTranslator*, const char*) {}

namespace {

template <class Control>
XControl* make(XControl* parent)
{
    return new Control(parent);
}

// The vocabulary of the dialogs' XML: each tag and the control it reads.
const struct {
    const char* tag;
    XControl* (*make)(XControl* parent);
} kControlKinds[] = {
    {"Layout", &make<XLayout>},
    {"GroupBox", &make<XGroupBox>},
    {"Label", &make<XLabel>},
    {"LineEdit", &make<XLineEdit>},
    {"ComboBox", &make<XComboBox>},
    {"BrowseButton", &make<XBrowseButton>},
    {"CheckBox", &make<XCheckBox>},
    {"RadioButton", &make<XRadioButton>},
};

} // namespace

XControl* XControl::initX(const QDomElement& element, XControl* parent)
{
    const QString tag = element.tagName();
    for (const auto& kind : kControlKinds)
        if (tag == QLatin1String(kind.tag)) {
            XControl* control = kind.make(parent);
            control->buildX(element);
            return control;
        }
    return nullptr;
}

// ---- XLayout -------------------------------------------------------------

XLayout::~XLayout()
{
    qDeleteAll(children);
}

void XLayout::readChildren(const QDomElement& element)
{
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        XControl* child = XControl::initX(node.toElement(), this);
        if (child == nullptr)
            continue;
        children.append(child);
        if (child->isLayout() || child->xType() == 5) {
            auto* sub = static_cast<XLayout*>(child);
            for (auto it = sub->options.cbegin(); it != sub->options.cend(); ++it)
                options.insert(it.key(), it.value());
            for (auto it = sub->widgets.cbegin(); it != sub->widgets.cend(); ++it)
                widgets.insert(it.key(), it.value());
        } else {
            auto* w = static_cast<XWidget*>(child);
            if (!w->getWidgetName().isEmpty())
                widgets.insert(w->getWidgetName(), w);
            if (!w->getOptionName().isEmpty())
                options.insert(w->getOptionName(), w);
        }
        addRange(connectInfos, child->getConnectInfos());
    }
    direction = element.attribute(QStringLiteral("direction")) == QLatin1String("vertical")
        ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    controlName = element.attribute(QStringLiteral("controlName"));
}

XControl* XLayout::buildX(const QDomElement& element)
{
    readChildren(element);
    return this;
}

QBoxLayout* XLayout::buildBoxLayout()
{
    layout = new QBoxLayout(direction);
    layout->setAlignment(Qt::AlignTop);
    for (XControl* child : children) {
        QObject* made = child->buildQ();
        if (child->isLayout())
            layout->addLayout(static_cast<QLayout*>(made), 0);
        else if (made != nullptr)
            layout->addWidget(static_cast<QWidget*>(made), 0);
    }
    return layout;
}

QObject* XLayout::buildQ()
{
    return buildBoxLayout();
}

void XLayout::retranslate(QTranslator* translator, const char* context)
{
    for (XControl* child : children)
        child->retranslate(translator, context);
}

XWidget* XLayout::getXWidgetByName(const QString& name) const
{
    for (XControl* child : children) {
        if (child->isLayout() || child->xType() == 5) {
            if (XWidget* found = static_cast<XLayout*>(child)->getXWidgetByName(name))
                return found;
        } else {
            auto* w = static_cast<XWidget*>(child);
            if (w->getControlName() == name)
                return w;
        }
    }
    return nullptr;
}

XLayout* XLayout::getXLayoutByName(const QString& name)
{
    if (controlName == name)
        return this;
    for (XControl* child : children) {
        if (child->isLayout() || child->xType() == 5) {
            if (XLayout* found = static_cast<XLayout*>(child)->getXLayoutByName(name))
                return found;
        }
    }
    return nullptr;
}

// ---- XGroupBox -----------------------------------------------------------

XGroupBox::~XGroupBox() = default;

XControl* XGroupBox::buildX(const QDomElement& element)
{
    title = element.attribute(QStringLiteral("title"));
    disabled = element.attribute(QStringLiteral("disable")).compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    readChildren(element);
    return this;
}

QObject* XGroupBox::buildQ()
{
    groupBox = new QGroupBox(title);
    groupBox->setLayout(buildBoxLayout());
    if (disabled)
        groupBox->setEnabled(false);
    return groupBox;
}

void XGroupBox::retranslate(QTranslator* translator, const char* context)
{
    if (groupBox != nullptr)
        groupBox->setTitle(translated(translator, context, title));
    XLayout::retranslate(translator, context);
}

// ---- XWidget -------------------------------------------------------------

XWidget::~XWidget() = default;

XControl* XWidget::buildX(const QDomElement& element)
{
    widgetName = element.attribute(QStringLiteral("widgetName"));
    optionName = element.attribute(QStringLiteral("optionName"));
    controlName = element.attribute(QStringLiteral("controlName"));
    tooltip = element.attribute(QStringLiteral("tooltip"));
    fixedWidth = readWidth(element, "fixedWidth");
    minimumWidth = readWidth(element, "minimumWidth");
    defaultValue = element.attribute(QStringLiteral("default"));
    disabled = element.attribute(QStringLiteral("disable")).compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    return this;
}

void XWidget::applyCommon(QWidget* made)
{
    widget = made;
    qtObject = made;
    if (fixedWidth != 0)
        made->setFixedWidth(fixedWidth);
    if (minimumWidth != 0)
        made->setMinimumWidth(minimumWidth);
    if (!tooltip.isEmpty())
        made->setToolTip(tooltip);
    if (disabled)
        made->setEnabled(false);
    if (!controlName.isEmpty()) {
        made->setObjectName(controlName);
        made->setAccessibleName(controlName);
    }
}

QString XWidget::defaultFor(const QString& key) const
{
    if (defaultValue.isEmpty())
        return defaultValue;
    // The key goes in as the document writes it: the selectors are plain
    // names of the document's own.
    const QRegularExpression selector(QStringLiteral("([\\w\\.]+)\\[") + key + QStringLiteral("\\]"));
    if (selector.isValid()) {
        const QRegularExpressionMatch match = selector.match(defaultValue);
        if (match.hasMatch())
            return match.captured(1);
    }
    return defaultValue.split(QLatin1Char(';'), Qt::KeepEmptyParts).first();
}

bool XWidget::defaultChecked() const
{
    bool ok = false;
    const int value = defaultValue.toInt(&ok, 10);
    return ok && value != 0;
}

// ---- XLabel --------------------------------------------------------------

XLabel::~XLabel() = default;

XControl* XLabel::buildX(const QDomElement& element)
{
    XWidget::buildX(element);
    text = element.attribute(QStringLiteral("text"));
    return this;
}

QObject* XLabel::buildQ()
{
    label = new QLabel(text);
    applyCommon(label);
    return label;
}

void XLabel::retranslate(QTranslator* translator, const char* context)
{
    if (label != nullptr)
        label->setText(translated(translator, context, text));
}

// ---- XLineEdit -----------------------------------------------------------

XLineEdit::~XLineEdit() = default;

XControl* XLineEdit::buildX(const QDomElement& element)
{
    XWidget::buildX(element);
    valueType = element.attribute(QStringLiteral("valueType"));
    enabled = element.attribute(QStringLiteral("enabled"));
    placeholder = element.attribute(QStringLiteral("placeholder"));
    return this;
}

QObject* XLineEdit::buildQ()
{
    lineEdit = new LineEdit(nullptr);
    if (valueType.compare(QLatin1String("uint"), Qt::CaseInsensitive) == 0)
        lineEdit->setValidator(new QIntValidator(0, 1000000, lineEdit));
    else if (valueType.compare(QLatin1String("double"), Qt::CaseInsensitive) == 0)
        lineEdit->setValidator(new QDoubleValidator(lineEdit));
    if (enabled == QLatin1String("0"))
        lineEdit->setEnabled(false);
    if (!placeholder.isEmpty())
        lineEdit->setPlaceholderText(placeholder);
    // Access keys and passwords are never shown on screen.
    if (!optionName.isEmpty() && Vqo::IsSecretOptionName(optionName.toUtf8().constData()))
        lineEdit->setEchoMode(QLineEdit::Password);
    applyCommon(lineEdit);
    return lineEdit;
}

QVariant XLineEdit::getOptionValue() const
{
    return lineEdit != nullptr ? lineEdit->text() : QString();
}

void XLineEdit::setOptionValue(const QVariant& value)
{
    if (lineEdit != nullptr)
        lineEdit->setText(value.toString());
}

void XLineEdit::setDefaults(const QString& key)
{
    setOptionValue(defaultFor(key));
}

// ---- XComboBox -----------------------------------------------------------

XComboBox::~XComboBox() = default;

XControl* XComboBox::buildX(const QDomElement& element)
{
    XWidget::buildX(element);
    values = element.attribute(QStringLiteral("values")).split(QLatin1Char(';'), Qt::KeepEmptyParts);
    editable = element.attribute(QStringLiteral("editable")) == QLatin1String("1");
    enabled = element.attribute(QStringLiteral("enabled"));
    hint = element.attribute(QStringLiteral("hint"));
    if (element.hasAttribute(QStringLiteral("insertPolicy"))) {
        bool ok = false;
        const int policy = element.attribute(QStringLiteral("insertPolicy")).toInt(&ok, 10);
        insertPolicy = ok ? policy : 0;
    }
    return this;
}

QObject* XComboBox::buildQ()
{
    comboBox = new QComboBox();
    comboBox->addItems(values);
    comboBox->setEditable(editable);
    if (insertPolicy >= QComboBox::NoInsert && insertPolicy <= QComboBox::InsertAlphabetically)
        comboBox->setInsertPolicy(static_cast<QComboBox::InsertPolicy>(insertPolicy));
    if (enabled == QLatin1String("0"))
        comboBox->setEnabled(false);
    if (editable && !hint.isEmpty()) {
        comboBox->lineEdit()->setPlaceholderText(hint);
        comboBox->setToolTip(hint);
    }
    applyCommon(comboBox);
    if (QLineEdit* edit = comboBox->lineEdit()) {
        // Qt's own completion would pick an item in another letter case
        // before the edit completes; a policy-0 box takes exact texts only.
        if (insertPolicy == 0 && comboBox->completer() != nullptr)
            comboBox->completer()->setCaseSensitivity(Qt::CaseSensitive);
        QObject::connect(edit, &QLineEdit::editingFinished, comboBox, [this] { completeEdit(); }, Qt::DirectConnection);
    }
    comboBox->setCurrentIndex(0);
    return comboBox;
}

void XComboBox::completeEdit()
{
    if (insertPolicy != 0 || comboBox == nullptr || comboBox->lineEdit() == nullptr)
        return;
    const int found = comboBox->findText(comboBox->lineEdit()->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int index = found >= 0 ? found : comboBox->currentIndex();
    comboBox->setCurrentIndex(index);
    comboBox->lineEdit()->setText(comboBox->itemText(index));
}

QVariant XComboBox::getOptionValue() const
{
    return comboBox != nullptr ? comboBox->currentText() : QString();
}

void XComboBox::setOptionValue(const QVariant& value)
{
    if (comboBox == nullptr)
        return;
    const QString text = value.toString();
    const int found = comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        comboBox->setCurrentIndex(found);
    else
        comboBox->setCurrentText(text);
}

void XComboBox::setDefaults(const QString& key)
{
    setOptionValue(defaultFor(key));
}

// ---- XCheckBox and XRadioButton -----------------------------------------

template <class Button>
XControl* XToggle<Button>::buildX(const QDomElement& element)
{
    XWidget::buildX(element);
    text = element.attribute(QStringLiteral("text"));
    addEnableRequests(connectInfos, widgetName, element.attribute(QLatin1String(targetsAttribute)));
    return this;
}

template <class Button>
QObject* XToggle<Button>::buildQ()
{
    button = new Button(text);
    button->setChecked(defaultChecked());
    applyCommon(button);
    return button;
}

template <class Button>
void XToggle<Button>::retranslate(QTranslator* translator, const char* context)
{
    if (button != nullptr)
        button->setText(translated(translator, context, text));
}

template <class Button>
void XToggle<Button>::checkState()
{
    if (button != nullptr)
        emit button->toggled(defaultChecked());
}

template class XToggle<QCheckBox>;
template class XToggle<QRadioButton>;

XCheckBox::~XCheckBox() = default;

QVariant XCheckBox::getOptionValue() const
{
    return button != nullptr && button->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}

void XCheckBox::setOptionValue(const QVariant& value)
{
    if (button == nullptr)
        return;
    const QString text = value.toString().toLower();
    button->setChecked(text == QLatin1String("true") || text == QLatin1String("yes"));
}

XRadioButton::~XRadioButton() = default;

QVariant XRadioButton::getOptionValue() const
{
    return button != nullptr && button->isChecked();
}

void XRadioButton::setOptionValue(const QVariant& value)
{
    if (button != nullptr)
        button->setChecked(value.toBool());
}

// ---- XBrowseButton -------------------------------------------------------

XBrowseButton::~XBrowseButton() = default;

XControl* XBrowseButton::buildX(const QDomElement& element)
{
    XWidget::buildX(element);
    text = element.attribute(QStringLiteral("text"));
    if (element.hasAttribute(QStringLiteral("image")))
        image = element.attribute(QStringLiteral("image"));
    const QString target = element.attribute(QStringLiteral("target"));
    if (!target.isEmpty())
        connectInfos.append({widgetName, target, QStringLiteral("2clicked()"), QStringLiteral("1browseDir()")});
    enabled = element.attribute(QStringLiteral("enabled"));
    return this;
}

QObject* XBrowseButton::buildQ()
{
    const QString icon = image.isEmpty() ? QStringLiteral(":/images/open.png") : QStringLiteral(":/images/") + image;
    button = new QPushButton(QIcon(icon), QString());
    if (enabled == QLatin1String("0"))
        button->setEnabled(false);
    applyCommon(button);
    return button;
}

void XBrowseButton::retranslate(QTranslator* translator, const char* context)
{
    if (button != nullptr && translator != nullptr)
        button->setText(translated(translator, context, text));
}

} // namespace MorvaneDMWzd
