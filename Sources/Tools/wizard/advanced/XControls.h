// The control tree of an advanced dialog: every element of a dialog
// description becomes one control. A control first reads its element
// (buildX), later creates its Qt object (buildQ), and exchanges its value with
// the option store as text. The controls are plain classes; they never delete
// the Qt objects they make, which belong to the dialog's Qt object tree.
#pragma once

#include <QBoxLayout>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTranslator;
class QWidget;

namespace MorvaneDMWzd {

class LineEdit;
class XWidget;

// A request for one Qt connection between two widgets of a tree, named by
// their widget names, in the string form of Qt's string-based connect.
struct ConnectInfo {
    QString senderName;
    QString receiverName;
    QString signalSignature;
    QString slotSignature;
};

void addRange(QList<ConnectInfo>& to, const QList<ConnectInfo>& from);

class XControl {
public:
    explicit XControl(XControl* parent) : parent(parent) {}
    virtual ~XControl();
    virtual XControl* buildX(const QDomElement& element) = 0;
    virtual QObject* buildQ() = 0;
    virtual int xType() const = 0;
    virtual void retranslate(QTranslator* translator, const char* context);

    // The control for an element by its tag, read; null for a tag outside
    // the vocabulary.
    static XControl* initX(const QDomElement& element, XControl* parent);

    bool isLayout() const { return xType() == 1; }
    QObject* qObject() const { return qtObject; }
    void setQObject(QObject* object) { qtObject = object; }
    QList<ConnectInfo> getConnectInfos() const { return connectInfos; }

protected:
    QList<ConnectInfo> connectInfos;
    bool disabled = false;
    QObject* qtObject = nullptr;
    XControl* parent = nullptr;
};

class XLayout : public XControl {
public:
    explicit XLayout(XControl* parent) : XControl(parent) {}
    ~XLayout() override;
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override;
    int xType() const override { return 1; }
    void retranslate(QTranslator* translator, const char* context) override;

    QMap<QString, XWidget*> widgetsMap() const { return widgets; }
    QMap<QString, XWidget*> optionsMap() const { return options; }
    XWidget* getXWidgetByName(const QString& name) const;
    XLayout* getXLayoutByName(const QString& name);
    const QList<XControl*>& childControls() const { return children; }
    QString getControlName() const { return controlName; }
    QBoxLayout::Direction getDirection() const { return direction; }
    QBoxLayout* getLayout() const { return layout; }

protected:
    void readChildren(const QDomElement& element);
    QBoxLayout* buildBoxLayout();

    QList<XControl*> children;
    QMap<QString, XWidget*> widgets;
    QMap<QString, XWidget*> options;
    QBoxLayout* layout = nullptr;
    QBoxLayout::Direction direction = QBoxLayout::LeftToRight;
    QString controlName;
};

class XGroupBox : public XLayout {
public:
    explicit XGroupBox(XControl* parent) : XLayout(parent) {}
    ~XGroupBox() override;
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override;
    int xType() const override { return 5; }
    void retranslate(QTranslator* translator, const char* context) override;

private:
    QString title;
    QGroupBox* groupBox = nullptr;
};

class XWidget : public XControl {
public:
    explicit XWidget(XControl* parent) : XControl(parent) {}
    ~XWidget() override;
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override { return qtObject; }
    int xType() const override { return 2; }

    virtual QVariant getOptionValue() const { return QStringLiteral("EMPTY"); }
    virtual void setOptionValue(const QVariant& value) { (void)value; }
    virtual void setDefaults(const QString& key) { (void)key; }
    virtual void checkState() {}

    QString getWidgetName() const { return widgetName; }
    QString getOptionName() const { return optionName; }
    QString getControlName() const { return controlName; }
    QString getDefaultValue() const { return defaultValue; }
    QWidget* getQWidget() const { return widget; }

protected:
    // The settings every kind applies once its widget exists.
    void applyCommon(QWidget* made);
    // The default text for the key: "5;20[K]" gives 20 for K, 5 otherwise.
    QString defaultFor(const QString& key) const;
    // The toggled state a check box or radio button announces: the default
    // read as a decimal integer, not 0.
    bool defaultChecked() const;

    QString defaultValue;
    QString widgetName;
    QString optionName;
    QString controlName;
    QString tooltip;
    qint32 fixedWidth = 0;
    qint32 minimumWidth = 0;
    QWidget* widget = nullptr;
};

class XLabel : public XWidget {
public:
    explicit XLabel(XControl* parent) : XWidget(parent) {}
    ~XLabel() override;
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override;
    int xType() const override { return 4; }
    void retranslate(QTranslator* translator, const char* context) override;
    QVariant getOptionValue() const override { return QString(); }

private:
    QString text;
    QLabel* label = nullptr;
};

class XLineEdit : public XWidget {
public:
    explicit XLineEdit(XControl* parent) : XWidget(parent) {}
    ~XLineEdit() override;
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override;
    int xType() const override { return 3; }
    QVariant getOptionValue() const override;
    void setOptionValue(const QVariant& value) override;
    void setDefaults(const QString& key) override;
    LineEdit* getLineEdit() const { return lineEdit; }

private:
    QString valueType;
    QString enabled;
    QString placeholder;
    LineEdit* lineEdit = nullptr;
};

class XComboBox : public XWidget {
public:
    explicit XComboBox(XControl* parent) : XWidget(parent) {}
    ~XComboBox() override;
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override;
    int xType() const override { return 9; }
    QVariant getOptionValue() const override;
    void setOptionValue(const QVariant& value) override;
    void setDefaults(const QString& key) override;
    QComboBox* getComboBox() const { return comboBox; }

private:
    void completeEdit();

    QStringList values;
    bool editable = false;
    QString enabled;
    QString hint;
    int insertPolicy = 3;
    QComboBox* comboBox = nullptr;
};

// A check box or a radio button: its text, the widgets it enables (named by
// the attribute `targetsAttribute`), checked as its default says and
// announcing that state again on request; how its state reads as an option
// value is the kind's own.
template <class Button>
class XToggle : public XWidget {
public:
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override;
    void retranslate(QTranslator* translator, const char* context) override;
    void checkState() override;

protected:
    XToggle(XControl* parent, const char* targetsAttribute) : XWidget(parent), targetsAttribute(targetsAttribute) {}

    Button* button = nullptr;

private:
    const char* targetsAttribute;
    QString text;
};

class XCheckBox : public XToggle<QCheckBox> {
public:
    explicit XCheckBox(XControl* parent) : XToggle(parent, "target") {}
    ~XCheckBox() override;
    int xType() const override { return 8; }
    QVariant getOptionValue() const override;
    void setOptionValue(const QVariant& value) override;
    QCheckBox* getCheckBox() const { return button; }
};

class XRadioButton : public XToggle<QRadioButton> {
public:
    explicit XRadioButton(XControl* parent) : XToggle(parent, "targets") {}
    ~XRadioButton() override;
    int xType() const override { return 7; }
    QVariant getOptionValue() const override;
    void setOptionValue(const QVariant& value) override;
    QRadioButton* getRadioButton() const { return button; }
};

class XBrowseButton : public XWidget {
public:
    explicit XBrowseButton(XControl* parent) : XWidget(parent) {}
    ~XBrowseButton() override;
    XControl* buildX(const QDomElement& element) override;
    QObject* buildQ() override;
    int xType() const override { return 6; }
    void retranslate(QTranslator* translator, const char* context) override;
    QVariant getOptionValue() const override { return QString(); }
    QPushButton* getButton() const { return button; }

private:
    QString text;
    QString image;
    QString enabled;
    QPushButton* button = nullptr;
};

} // namespace MorvaneDMWzd
