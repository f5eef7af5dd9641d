// The base of every box of option editors on the conversion-options page:
// a titled frame that knows its name (the key under which a tab holds it
// and its title in the multiple view), its editors by option name (the page
// registers them as wizard fields), a preferred column, and the hooks the
// tabs manager calls on every group. It lays nothing out itself.
#pragma once

#include "shell/IRetranslateAble.h"
#include "widgets/Captions.h"
#include "widgets/ExpandableWidget.h"

#include <QGroupBox>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace MorvaneDMWzd {

class OptionManager;

class OptionGroup : public QGroupBox, public IRetranslateAble, public ExpandableWidget {
    Q_OBJECT
public:
    // Sets every caption given below in the language in force; a group
    // with texts of other kinds adds them after calling this.
    void retranslateUi() override;
    virtual void loadSettings() {}
    virtual void saveSettings() {}
    // After a change of an editor (or of a tab's view, the tab then being
    // the sender): re-evaluate what is enabled and shown.
    virtual void updateSettingsEffect(QObject* sender) { Q_UNUSED(sender); }
    virtual void onTargetDirectionChanged() {}

    // False, keeping the first, when the name is registered already.
    bool addOptionWidget(const QString& name, QWidget* widget);
    QWidget* optionWidget(const QString& name) const;
    QMap<QString, QWidget*>& optionWidgets() { return m_optionWidgets; }
    QString name() const { return m_name; }
    // -1 automatic, 1 left column, any other value right column.
    int column() const { return m_column; }
    void setColumn(int column) { m_column = column; }
    void setTitleVisible(bool visible);

    // The expert-only widgets, for the derived groups to fill.
    std::list<QWidget*>& expertWidgets() { return m_expertWidgets; }

protected:
    // Only derived groups construct the base.
    OptionGroup(const QString& name, QWidget* parent);

    // The registered editors whose option holds what they show, in the
    // order they were registered, from or to the option store: a check
    // box's option is a truth text ("true"/"false" when saved), an edit's
    // and a combo box's the text itself. `byHand` names the editors the group
    // converts itself (and any other kind of editor is left to it too).
    void loadEditors(const QStringList& byHand = {});
    void saveEditors(const QStringList& byHand = {});

    // An editor made and registered under its option name in one step, so
    // that the name is given once; the order of these calls is the order of
    // registration. A combo box offers the catalogue's values of its option.
    QCheckBox* addCheckOption(const QString& name, const char* caption = nullptr);
    QLineEdit* addEditOption(const QString& name);
    QComboBox* addComboOption(const QString& name);

    // The widget's text (a check box's or a label's) is the caption, a
    // source text of the group's own context (see Captions).
    template <class Widget>
    Widget* captioned(Widget* widget, const char* caption)
    {
        m_captions.add(widget, caption);
        return widget;
    }
    QLabel* addCaption(const char* caption);

    // The option store every group reads and writes.
    static OptionManager* store();
    // The widgets side by side after `indent` pixels of space.
    static QHBoxLayout* row(std::initializer_list<QWidget*> widgets, int indent = 0);

private:
    QList<std::pair<QString, QWidget*>> editorsExcept(const QStringList& byHand) const;

    int m_column = -1;
    QString m_name;
    QMap<QString, QWidget*> m_optionWidgets;
    QStringList m_registered;
    Captions m_captions;
};

} // namespace MorvaneDMWzd
