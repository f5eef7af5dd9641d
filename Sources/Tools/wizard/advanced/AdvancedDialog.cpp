#include "AdvancedDialog.h"

#include "BrowseDirectoriesDialog.h"
#include "LineEdit.h"
#include "XControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomElement>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

const QString kSslLayout = QStringLiteral("SSL_LAYOUT");
const QString kSslCheckBox = QStringLiteral("SSL_CONNECTION_CHECK_BOX");
const QString kSslMode = QStringLiteral("SSL_MODE_CB");
const QStringList kClientControls = {QStringLiteral("CLIENT_CERTIFICATE_LE"), QStringLiteral("CLIENT_CERTIFICATE_BUTTON"),
                                     QStringLiteral("CLIENT_KEY_LE"), QStringLiteral("CLIENT_KEY_BUTTON")};
const QStringList kRootControls = {QStringLiteral("ROOT_CERTIFICATE_LE"), QStringLiteral("ROOT_CERTIFICATE_BUTTON")};

QString defaultFileChooser(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getOpenFileName(parent, title, start, QString());
}

bool defaultDirectoriesChooser(QWidget* parent, QString& directories)
{
    BrowseDirectoriesDialog browser(directories, parent);
    if (browser.exec() != QDialog::Accepted)
        return false;
    directories = browser.getDirectories();
    return true;
}

int defaultNotifier(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

} // namespace

AdvancedDialog::AdvancedDialog(const QString& name, const QString& permissions, QWidget* parent)
    : QDialog(parent), name(name), fileChooser(defaultFileChooser), directoriesChooser(defaultDirectoriesChooser),
      notifier(defaultNotifier)
{
    if (!permissions.isEmpty())
        this->permissions = permissions.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    setWindowTitle(name);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

AdvancedDialog::~AdvancedDialog()
{
    delete xTree;
}

XLayout* AdvancedDialog::buildXTree(const QDomElement& element)
{
    if (element.tagName().toLower() != QLatin1String("layout"))
        throw Vqe::MorvaneError(name.toStdString(), "building the advanced dialog",
                                "its first element is '" + element.tagName().toStdString() + "', not 'Layout'");
    delete xTree;
    xTree = new XLayout(nullptr);
    xTree->buildX(element);
    return xTree;
}

XLayout* AdvancedDialog::continueBuildXTree(const QDomElement& element)
{
    if (xTree != nullptr)
        xTree->buildX(element);
    return xTree;
}

QLayout* AdvancedDialog::buildQTree()
{
    if (xTree == nullptr || mainLayout != nullptr)
        return xTree != nullptr ? xTree->getLayout() : nullptr;
    auto* root = static_cast<QBoxLayout*>(xTree->buildQ());
    const QMap<QString, XWidget*> widgets = xTree->widgetsMap();
    for (const ConnectInfo& info : xTree->getConnectInfos()) {
        XWidget* sender = widgets.value(info.senderName);
        XWidget* receiver = widgets.value(info.receiverName);
        if (sender == nullptr || receiver == nullptr || sender->qObject() == nullptr || receiver->qObject() == nullptr)
            continue;
        QObject::connect(sender->qObject(), info.signalSignature.toLatin1().constData(), receiver->qObject(),
                         info.slotSignature.toLatin1().constData());
        sender->checkState();
    }
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &AdvancedDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &AdvancedDialog::reject);
    mainLayout = new QVBoxLayout();
    mainLayout->addLayout(root);
    mainLayout->addSpacing(10);
    mainLayout->addWidget(buttonBox);
    setLayout(mainLayout);
    return root;
}

void AdvancedDialog::retranslate(QTranslator* translator, const char* context)
{
    if (xTree != nullptr)
        xTree->retranslate(translator, context);
}

void AdvancedDialog::setDefaults(const QString& selector)
{
    if (xTree == nullptr)
        return;
    const QMap<QString, XWidget*> options = xTree->optionsMap();
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        it.value()->setDefaults(selector);
}

void AdvancedDialog::overrideDefaults(QStringList* optionNames)
{
    if (xTree != nullptr)
        overrideDeafults(xTree, optionNames);
}

void AdvancedDialog::overrideDeafults(XLayout* layout, QStringList* optionNames)
{
    for (XControl* child : layout->childControls()) {
        if (child->isLayout() || child->xType() == 5) {
            overrideDeafults(static_cast<XLayout*>(child), optionNames);
            continue;
        }
        auto* w = static_cast<XWidget*>(child);
        if (optionNames == nullptr || optionNames->contains(w->getOptionName(), Qt::CaseSensitive))
            w->setDefaults(QString());
    }
}

QString AdvancedDialog::getOptionValue(const QString& optionName) const
{
    if (xTree == nullptr)
        return QString();
    XWidget* control = xTree->optionsMap().value(optionName);
    return control != nullptr ? control->getOptionValue().toString() : QString();
}

void AdvancedDialog::addValidationRule(const QString& control, const QString& regex, const QString& warningText)
{
    // A pattern that does not compile matched nothing and so failed every OK:
    // the dialog could never be accepted. Such a rule is dropped here.
    if (!QRegExp(regex, Qt::CaseSensitive, QRegExp::RegExp).isValid()) {
        qDebug() << "Validation rule with an invalid pattern dropped: dialog" << name << "control" << control;
        return;
    }
    validationRules.append({control, regex, warningText});
}

bool AdvancedDialog::validateControls()
{
    if (xTree == nullptr)
        return true;
    for (const ValidationRule& rule : validationRules) {
        auto* control = dynamic_cast<XLineEdit*>(xTree->getXWidgetByName(rule.control));
        if (control == nullptr || control->getLineEdit() == nullptr)
            continue;
        QRegExp pattern(rule.regex, Qt::CaseSensitive, QRegExp::RegExp);
        if (pattern.exactMatch(control->getLineEdit()->text()))
            continue;
        if (notifier(this, tr("Notification"), rule.warningText) == QMessageBox::Ok)
            return false;
    }
    return true;
}

void AdvancedDialog::accept()
{
    if (validateControls())
        QDialog::accept();
}

bool AdvancedDialog::havePermissions(const QStringList& list) const
{
    for (const QString& entry : list) {
        if (!permissions.contains(entry, Qt::CaseSensitive))
            return false;
    }
    return true;
}

void AdvancedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

QWidget* AdvancedDialog::widgetOf(const QString& controlName) const
{
    XWidget* control = xTree != nullptr ? xTree->getXWidgetByName(controlName) : nullptr;
    return control != nullptr ? control->getQWidget() : nullptr;
}

// ---- project generation --------------------------------------------------

void AdvancedDialog::connectProjectSwitch(const char* comboName, void (AdvancedDialog::*slot)(const QString&))
{
    if (xTree == nullptr)
        return;
    auto* control = dynamic_cast<XComboBox*>(xTree->getXWidgetByName(QString::fromLatin1(comboName)));
    if (control == nullptr || control->getComboBox() == nullptr)
        return;
    (this->*slot)(QStringLiteral("No"));
    connect(control->getComboBox(), &QComboBox::currentTextChanged, this, slot);
}

void AdvancedDialog::setGenerateCsprjHandler()
{
    connectProjectSwitch("CS_GENERATE_CSPRJ_CB", &AdvancedDialog::onChangedCsGenerateCsprj);
}

void AdvancedDialog::setGenerateVbnetProjHandler()
{
    connectProjectSwitch("VBNET_GENERATE_VBPRJ_CB", &AdvancedDialog::onChangedGenerateVbnetProj);
}

void AdvancedDialog::onChangedCsGenerateCsprj(const QString& text)
{
    const bool shown = text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    for (const char* controlName : {"CS_VISUALSTUDIO_VERSION_LABEL", "CS_VISUALSTUDIO_VERSION_CB"}) {
        if (QWidget* w = widgetOf(QString::fromLatin1(controlName)))
            w->setVisible(shown);
    }
}

void AdvancedDialog::onChangedGenerateVbnetProj(const QString& text)
{
    const bool shown = text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    for (const char* controlName : {"VBNET_VISUALSTUDIO_VERSION_LABEL", "VBNET_VISUALSTUDIO_VERSION_CB"}) {
        if (QWidget* w = widgetOf(QString::fromLatin1(controlName)))
            w->setVisible(shown);
    }
}

// ---- preprocessor --------------------------------------------------------

void AdvancedDialog::setPrepEnableHandler()
{
    auto* control = xTree != nullptr ? dynamic_cast<XComboBox*>(xTree->getXWidgetByName(QStringLiteral("PREP_CTRL")))
                                     : nullptr;
    if (control != nullptr && control->getComboBox() != nullptr)
        connect(control->getComboBox(), &QComboBox::currentTextChanged, this, &AdvancedDialog::onChangedPrep);
}

void AdvancedDialog::onChangedPrep(const QString& text)
{
    const bool enabled = text.compare(QLatin1String("Enable"), Qt::CaseInsensitive) == 0;
    for (const char* controlName : {"PREP_DEF_CTRL", "PREPROCESSOR_UNDEFINES_LE", "PREPROCESSOR_UNDEFINES_BUTTON",
                                    "PREP_FUNC_CTRL", "INCLUDE_DIRECTORIES_LE", "INCLUDE_DIRECTORIES_BUTTON"}) {
        if (QWidget* w = widgetOf(QString::fromLatin1(controlName)))
            w->setEnabled(enabled);
    }
}

void AdvancedDialog::connectClicked(XWidget* control, void (AdvancedDialog::*slot)())
{
    auto* browse = dynamic_cast<XBrowseButton*>(control);
    if (browse != nullptr && browse->getButton() != nullptr)
        connect(browse->getButton(), &QPushButton::clicked, this, slot);
}

void AdvancedDialog::setBrowseDirHandler()
{
    if (xTree != nullptr)
        connectClicked(xTree->getXWidgetByName(QStringLiteral("INCLUDE_DIRECTORIES_BUTTON")),
                       &AdvancedDialog::onBrowseIncludeDir);
}

void AdvancedDialog::setPrepUndefinesHandler()
{
    if (xTree != nullptr)
        connectClicked(xTree->getXWidgetByName(QStringLiteral("PREPROCESSOR_UNDEFINES_BUTTON")),
                       &AdvancedDialog::onBrowseUndefinesFile);
}

void AdvancedDialog::onBrowseIncludeDir()
{
    if (xTree == nullptr)
        return;
    QString directories = getOptionValue(QStringLiteral("PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES"));
    if (!directoriesChooser(this, directories))
        return;
    auto* control = dynamic_cast<XLineEdit*>(xTree->getXWidgetByName(QStringLiteral("INCLUDE_DIRECTORIES_LE")));
    if (control != nullptr && control->getLineEdit() != nullptr)
        control->getLineEdit()->setText(directories);
}

void AdvancedDialog::onBrowseUndefinesFile()
{
    if (xTree == nullptr)
        return;
    const QString chosen = fileChooser(this, QStringLiteral("Open preprocessor undefines file"),
                                       getOptionValue(QStringLiteral("PREPROCESSOR_UNDEFINES")));
    if (chosen.isEmpty())
        return;
    auto* control = dynamic_cast<XLineEdit*>(xTree->getXWidgetByName(QStringLiteral("PREPROCESSOR_UNDEFINES_LE")));
    if (control != nullptr && control->getLineEdit() != nullptr)
        control->getLineEdit()->setText(QDir::toNativeSeparators(chosen));
}

// ---- SSL -----------------------------------------------------------------

XWidget* AdvancedDialog::sslControl(const QString& controlName) const
{
    XLayout* ssl = xTree != nullptr ? xTree->getXLayoutByName(kSslLayout) : nullptr;
    return ssl != nullptr ? ssl->getXWidgetByName(controlName) : nullptr;
}

void AdvancedDialog::setSslEnabled(const QStringList& controlNames, bool enabled) const
{
    for (const QString& controlName : controlNames) {
        XWidget* control = sslControl(controlName);
        if (control != nullptr && control->getQWidget() != nullptr)
            control->getQWidget()->setEnabled(enabled);
    }
}

bool AdvancedDialog::sslChecked() const
{
    auto* box = dynamic_cast<XCheckBox*>(sslControl(kSslCheckBox));
    return box != nullptr && box->getCheckBox() != nullptr && box->getCheckBox()->isChecked();
}

void AdvancedDialog::setSslHandlers(bool rootCertificateOnly)
{
    sslRootOnly = rootCertificateOnly;
    auto* box = dynamic_cast<XCheckBox*>(sslControl(kSslCheckBox));
    if (box != nullptr && box->getCheckBox() != nullptr)
        connect(box->getCheckBox(), &QCheckBox::toggled, this, &AdvancedDialog::onUseSslChanged);
    auto* mode = dynamic_cast<XComboBox*>(sslControl(kSslMode));
    if (mode != nullptr && mode->getComboBox() != nullptr)
        connect(mode->getComboBox(), &QComboBox::currentTextChanged, this, &AdvancedDialog::onChangedSslMode);
    if (!rootCertificateOnly) {
        connectClicked(sslControl(QStringLiteral("CLIENT_CERTIFICATE_BUTTON")), &AdvancedDialog::onClientCertFile);
        connectClicked(sslControl(QStringLiteral("CLIENT_KEY_BUTTON")), &AdvancedDialog::onClientKeyFile);
    }
    connectClicked(sslControl(QStringLiteral("ROOT_CERTIFICATE_BUTTON")), &AdvancedDialog::onRootCertFile);
}

void AdvancedDialog::onUseSslChanged(bool checked)
{
    setSslEnabled({kSslMode}, checked);
    if (!checked)
        return;
    auto* mode = dynamic_cast<XComboBox*>(sslControl(kSslMode));
    if (mode != nullptr && mode->getComboBox() != nullptr)
        onChangedSslMode(mode->getComboBox()->currentText());
}

void AdvancedDialog::onChangedSslMode(const QString& text)
{
    if (!sslChecked())
        return;
    if (sslRootOnly) {
        setSslEnabled(kRootControls, text != QLatin1String("disable"));
        return;
    }
    if (text == QLatin1String("disable")) {
        setSslEnabled(kClientControls, false);
        setSslEnabled(kRootControls, false);
    } else if (text == QLatin1String("allow") || text == QLatin1String("prefer") || text == QLatin1String("require")) {
        setSslEnabled(kClientControls, true);
        setSslEnabled(kRootControls, false);
    } else if (text == QLatin1String("verify-ca") || text == QLatin1String("verify-full")) {
        setSslEnabled(kClientControls, true);
        setSslEnabled(kRootControls, true);
    }
}

void AdvancedDialog::chooseCertificate(const QString& lineEditName)
{
    auto* control = dynamic_cast<XLineEdit*>(sslControl(lineEditName));
    if (control == nullptr || control->getLineEdit() == nullptr)
        return;
    const QString chosen = fileChooser(this, tr("Client certificate file"), control->getLineEdit()->text());
    // A cancelled chooser keeps the path already there, as the other
    // choosers of the dialogs do.
    if (!chosen.isEmpty())
        control->getLineEdit()->setText(QDir::toNativeSeparators(chosen));
}

void AdvancedDialog::onClientCertFile()
{
    chooseCertificate(QStringLiteral("CLIENT_CERTIFICATE_LE"));
}

void AdvancedDialog::onClientKeyFile()
{
    chooseCertificate(QStringLiteral("CLIENT_KEY_LE"));
}

void AdvancedDialog::onRootCertFile()
{
    chooseCertificate(QStringLiteral("ROOT_CERTIFICATE_LE"));
}

} // namespace MorvaneDMWzd
