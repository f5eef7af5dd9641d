// The three option tabs of the conversion-options page and every option
// group on them. It creates them all at once, fans the page's load, save,
// translate, settings-effect and target calls out to every group (shown or
// not), decides per selected tree node which tabs and groups show, and
// brings back the tab and group the user was looking at.
#pragma once

#include "model/DMAbstractObject.h"
#include "shell/IRetranslateAble.h"

#include <QList>
#include <QObject>
#include <QString>

namespace MorvaneDMWzd {

class ConversionOptionsPage;
class DMAbstractObject;
class DMAbstractTableModel;
class DMColumn;
class DMDataType;
class OptionGroup;
class OptionsTab;
class ObjectBodyGroup;
class SQLScriptsGroup;
class GenerationOptionsGroup;
class SProcOptionsGroup;
class SequenceOptionsGroup;
class TriggersOptionsGroup;
class ObjectDropStatementOptionGroup;
class TTableGroupBase;
class NamingOptionsGroup;
class TableOptionsGroup;
class TablesDataGeneralGroup;
class TablesDataFilesGroup;
class TablesDataFormatsGroup;
class DataCutGroup;
class DMObjectsNamesModel;
class DMGlobalDataTypeMappingModel;
class DMColumnsNamesMappingModel;
class DMColumnsDataTypeMapping;
template <class Model, class Data>
class TTableGroup;

class OptionsTabsManager : public QObject, public IRetranslateAble {
    Q_OBJECT
public:
    explicit OptionsTabsManager(ConversionOptionsPage* page);
    ~OptionsTabsManager() override;

    // A name none of the tabs has (letter case counts) is the "Names" tab.
    OptionsTab* getOptionsTab(const QString& name) const;
    QList<OptionsTab*> getAllOptionsTabs() const { return optionsTabs; }
    void changeForLevel(DMAbstractObject* node);
    void retranslateUi() override;
    void saveSettings();
    void loadSettings();
    void expandAllTabs(bool expand);

    // Every group of every tab, in tab order and in each tab by name.
    QList<OptionGroup*> allGroups() const;
    // The group of that name on any tab, or null.
    OptionGroup* group(const QString& name) const;

signals:
    void disableAllTabs();
    void disableTab(QString name);
    void enableTab(QString name);
    void readyLoadPrevious();

public slots:
    void updateSettingsEffect();
    void onTargetDirectionChanged();
    void loadPreviousTab();
    void onTargetComboItemChanged();

private:
    void applyFurtherActions(DMAbstractObject* node, bool tablesFolder, bool expert);

    ConversionOptionsPage* page;
    DMNodeRef<DMAbstractObject> previousObject;
    QList<OptionsTab*> optionsTabs;

    SProcOptionsGroup* sprocGroup;
    SequenceOptionsGroup* sequenceGroup;
    NamingOptionsGroup* namingGroup;
    SQLScriptsGroup* sqlScriptsGroup;
    GenerationOptionsGroup* generationGroup;
    TableOptionsGroup* tableOptionsGroup;
    TablesDataGeneralGroup* dataGeneralGroup;
    TablesDataFilesGroup* dataFilesGroup;
    QList<ObjectDropStatementOptionGroup*> dropGroups;
    TablesDataFormatsGroup* dataFormatsGroup;
    TTableGroup<DMObjectsNamesModel, DMAbstractObject*>* namesMapping;
    TTableGroup<DMGlobalDataTypeMappingModel, QList<DMDataType*>>* globalTypeMapping;
    ObjectBodyGroup* sourceBody;
    ObjectBodyGroup* targetBody;
    TTableGroup<DMColumnsNamesMappingModel, QList<DMColumn*>>* columnNameMapping;
    TTableGroup<DMColumnsDataTypeMapping, QList<DMColumn*>>* dataTypeMapping;
    DataCutGroup* dataCutGroup;

    int previousObjectType = 0;
    QString previousTabName = "no_tab";
    QString previousGroupName = "no_group";
};

} // namespace MorvaneDMWzd
