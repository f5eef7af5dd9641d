// One advanced-options dialog of a migration target, built at run time from
// one entry of the dialog description document: its control tree, OK and
// Cancel, the description defaults, the entry's validation rules and the
// special behaviour of some targets (project generation, preprocessor, SSL).
#pragma once

#include "runtime/errors/MorvaneError.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QDialogButtonBox;
class QDomElement;
class QShowEvent;
class QTranslator;
class QVBoxLayout;

namespace MorvaneDMWzd {

class XLayout;
class XWidget;

class AdvancedDialog : public QDialog {
    Q_OBJECT
public:
    struct ValidationRule {
        QString control;
        QString regex;
        QString warningText;
    };

    // The dialogs' own choosers and message box; tests put their answers in
    // place of the modal ones.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
    using DirectoriesChooser = std::function<bool(QWidget* parent, QString& directories)>;
    using Notifier = std::function<int(QWidget* parent, const QString& title, const QString& text)>;

    AdvancedDialog(const QString& name, const QString& permissions, QWidget* parent);
    ~AdvancedDialog() override;

    // Vqe::MorvaneError naming this dialog when the element is no layout.
    XLayout* buildXTree(const QDomElement& element);
    XLayout* continueBuildXTree(const QDomElement& element);
    QLayout* buildQTree();
    bool isReady() const { return mainLayout != nullptr; }
    void retranslate(QTranslator* translator, const char* context);
    void setDefaults(const QString& selector);
    void overrideDefaults(QStringList* optionNames);
    QString getOptionValue(const QString& optionName) const;
    void addValidationRule(const QString& control, const QString& regex, const QString& warningText);
    bool validateControls();
    bool havePermissions(const QStringList& list) const;

    void setGenerateCsprjHandler();
    void setGenerateVbnetProjHandler();
    void setPrepEnableHandler();
    void setBrowseDirHandler();
    void setPrepUndefinesHandler();
    // The SSL switch, mode and certificate choosers of a PostgreSQL-family
    // dialog. Amazon's targets take a root certificate only, enabled for
    // every mode but "disable"; the others also a client certificate and
    // key, and the root certificate only for the verifying modes.
    void setSslHandlers(bool rootCertificateOnly);

    QString getName() const { return name; }
    QStringList getPermissions() const { return permissions; }
    XLayout* getXTree() const { return xTree; }
    const QList<ValidationRule>& getValidationRules() const { return validationRules; }

    void setFileChooser(FileChooser chooser) { fileChooser = std::move(chooser); }
    void setDirectoriesChooser(DirectoriesChooser chooser) { directoriesChooser = std::move(chooser); }
    void setNotifier(Notifier shown) { notifier = std::move(shown); }

public slots:
    void accept() override;
    void onChangedCsGenerateCsprj(const QString& text);
    void onChangedGenerateVbnetProj(const QString& text);
    void onChangedPrep(const QString& text);
    void onBrowseIncludeDir();
    void onBrowseUndefinesFile();
    void onUseSslChanged(bool checked);
    void onChangedSslMode(const QString& text);
    void onClientCertFile();
    void onClientKeyFile();
    void onRootCertFile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void overrideDeafults(XLayout* layout, QStringList* optionNames);
    QWidget* widgetOf(const QString& controlName) const;
    XWidget* sslControl(const QString& controlName) const;
    void setSslEnabled(const QStringList& controlNames, bool enabled) const;
    bool sslChecked() const;
    void chooseCertificate(const QString& lineEditName);
    void connectProjectSwitch(const char* comboName, void (AdvancedDialog::*slot)(const QString&));
    void connectClicked(XWidget* control, void (AdvancedDialog::*slot)());

    QDialogButtonBox* buttonBox = nullptr;
    QString name;
    QStringList permissions;
    QVBoxLayout* mainLayout = nullptr;
    XLayout* xTree = nullptr;
    bool sslRootOnly = false;
    QList<ValidationRule> validationRules;

    FileChooser fileChooser;
    DirectoriesChooser directoriesChooser;
    Notifier notifier;
};

} // namespace MorvaneDMWzd
