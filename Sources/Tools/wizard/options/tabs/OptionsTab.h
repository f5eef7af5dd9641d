// One page of the conversion-options tab widget. It owns its option groups
// by name and shows an ordered subset of them, the active groups, either one
// at a time under a drop-down list of their names (single view) or all at
// once in two columns with their names as titles (multiple view).
#pragma once

#include "shell/IRetranslateAble.h"
#include "widgets/ExpandableWidget.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QComboBox;
class QStackedLayout;

namespace MorvaneDMWzd {

class OptionGroup;

class OptionsTab : public QWidget, public IRetranslateAble, public ExpandableWidget {
    Q_OBJECT
public:
    OptionsTab(const QString& tabName, QWidget* parent);
    ~OptionsTab() override;

    QString tabName() const { return m_tabName; }
    // Takes the group over, hidden; it shows once its name is active.
    void addOptionGroup(const QString& name, OptionGroup* group);
    // Every group in name order, active or not.
    QList<OptionGroup*> getAllOptionGroups() const;
    void setActiveGroups(const QList<QString>& names);
    void setActiveGroupsVisible(bool visible);
    void setViewLayout(bool multiple);
    // The group chosen in the single view while the list is on screen.
    QString activeGroupName() const;
    bool isMultipleView() const { return multipleView; }

    void retranslateUi() override;
    void changeExpertMode(bool on) override;

signals:
    void viewChanged();

public slots:
    void setCurrentOptionGroup(const QString& name);
    void setCurrentWidget(const QString& name);

private:
    void clearLayout();
    void buildSingleView();
    void buildMultipleView();

    QString m_tabName;
    QList<QString> activeGroups;
    QComboBox* groupSelector;
    bool multipleView = false;
    QStackedLayout* groupStack = nullptr;
    QMap<QString, OptionGroup*> optionGroups;
};

} // namespace MorvaneDMWzd
