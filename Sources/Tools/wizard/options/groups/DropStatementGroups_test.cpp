#include "groups/GenerationOptionsGroup.h"
#include "groups/ObjectDropStatementOptionGroup.h"
#include "groups/SProcOptionsGroup.h"
#include "groups/SequenceTriggerOptionsGroups.h"
#include "testing/PageTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace MorvaneDMWzd;

namespace {

class DropGroups : public MorvaneDMWzd::testing::PageTest {};

struct Kind {
    std::function<ObjectDropStatementOptionGroup*()> make;
    const char* groupName;
    const char* option;
    const char* text;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {[] { return new ViewOptionsGroup; }, "Views Options", "GENERATE_DROP_VIEWS_STATEMENT",
         "Generate the DROP VIEWS statement"},
        {[] { return new PackagesOptionsGroup; }, "Packages Options", "GENERATE_DROP_PACKAGES_STATEMENT",
         "Generate the DROP PACKAGES statement"},
        {[] { return new UserAccountsOptionsGroup; }, "User Accounts Options", "GENERATE_DROP_USER_ACCOUNTS_STATEMENT",
         "Generate the DROP USER ACCOUNTS statement"},
        {[] { return new UserDefinedTypesOptionsGroup; }, "User Defined Types Options",
         "GENERATE_DROP_USER_DEFINED_TYPES_STATEMENT", "Generate the DROP USER DEFINED TYPES statement"},
        {[] { return new SynonymsOptionsGroup; }, "Synonyms Options", "GENERATE_DROP_SYNONYMS_STATEMENT",
         "Generate the DROP SYNONYMS statement"},
        {[] { return new MacrosOptionsGroup; }, "Macros Options", "GENERATE_DROP_MACROS_STATEMENT",
         "Generate the DROP MACROS statement"},
        {[] { return new ExceptionsOptionsGroup; }, "Exceptions Options", "GENERATE_DROP_EXCEPTIONS_STATEMENT",
         "Generate the DROP EXCEPTIONS statement"},
        {[] { return new EventsOptionsGroup; }, "Events Options", "GENERATE_DROP_EVENTS_STATEMENT",
         "Generate the DROP EVENTS statement"},
        {[] { return new SequenceOptionsGroup(nullptr); }, "Sequences Options", "GENERATE_DROP_SEQUENCES_STATEMENT",
         "Generate the DROP SEQUENCE statement"},
        {[] { return new TriggersOptionsGroup; }, "Triggers Options", "GENERATE_DROP_TRIGGERS_STATEMENT",
         "Generate the DROP TRIGGERS statement"},
    };
    return all;
}

QStringList shownRows(QLayout* layout)
{
    QStringList rows;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (auto* box = qobject_cast<QCheckBox*>(item->widget()))
            rows << box->text();
        else if (item->layout() && item->layout()->count() > 0)
            if (auto* label = qobject_cast<QLabel*>(item->layout()->itemAt(0)->widget()))
                rows << label->text();
    }
    return rows;
}

} // namespace

// Every kind: its name, its option in the shipped table (section DDL),
// texts, reading of stored forms, empty as the default, lower-case saving.
TEST_F(DropGroups, EachKindReadsAndSavesItsOption)
{
    const struct {
        const char* stored;
        bool checked;
    } forms[] = {{"Yes", true}, {"yes", true}, {"TRUE", true}, {"true", true}, {"", true},
                 {"No", false}, {"false", false}, {"1", false}, {"on", false}};
    for (const Kind& kind : kinds()) {
        std::unique_ptr<ObjectDropStatementOptionGroup> group(kind.make());
        EXPECT_EQ(group->name(), kind.groupName);
        EXPECT_EQ(group->dropCheckBox()->text(), kind.text);
        EXPECT_EQ(group->optionWidget(kind.option), group->dropCheckBox()) << kind.option;
        WzdOption* option = store->getOption(kind.option);
        ASSERT_NE(option, nullptr) << kind.option;
        EXPECT_EQ(option->sectionName, "DDL");
        EXPECT_EQ(option->defaultValue, "TRUE");
        for (const auto& form : forms) {
            set(kind.option, form.stored);
            group->loadSettings();
            EXPECT_EQ(group->dropCheckBox()->isChecked(), form.checked) << kind.option << " " << form.stored;
            group->saveSettings();
            EXPECT_EQ(value(kind.option), form.checked ? "true" : "false");
        }
    }
}

TEST_F(DropGroups, EveryDropSwitchFollowsTheMasterSwitchOnly)
{
    std::vector<std::unique_ptr<ObjectDropStatementOptionGroup>> groups;
    for (const Kind& kind : kinds())
        groups.emplace_back(kind.make());
    // The tables' DROP TABLE switch is the generation group's drop switch.
    groups.emplace_back(new GenerationOptionsGroup(nullptr));
    SProcOptionsGroup sproc(nullptr);
    QCheckBox master;
    master.setObjectName(kMasterDropSwitch);
    QCheckBox other;
    other.setObjectName("co_gen_ddl_cb_other");
    QLineEdit masterNamedEdit;
    masterNamedEdit.setObjectName(kMasterDropSwitch);
    auto* dropFunctions = sproc.findChildren<QCheckBox*>().at(3);
    auto* dropProcedures = sproc.findChildren<QCheckBox*>().at(4);

    auto updateAll = [&](QObject* sender) {
        for (auto& group : groups)
            group->updateSettingsEffect(sender);
        sproc.updateSettingsEffect(sender);
    };
    for (bool state : {false, true, false}) {
        master.setChecked(state);
        updateAll(&master);
        for (auto& group : groups)
            EXPECT_EQ(group->dropCheckBox()->isChecked(), state) << group->name().toStdString();
        EXPECT_EQ(dropFunctions->isChecked(), state);
        EXPECT_EQ(dropProcedures->isChecked(), state);
    }
    // A switch set by hand keeps its state over other senders.
    groups.front()->dropCheckBox()->setChecked(true);
    other.setChecked(false);
    for (QObject* sender : {static_cast<QObject*>(&other), static_cast<QObject*>(&masterNamedEdit),
                            static_cast<QObject*>(groups.back()->dropCheckBox()), static_cast<QObject*>(nullptr)})
        updateAll(sender);
    EXPECT_TRUE(groups.front()->dropCheckBox()->isChecked());
    EXPECT_FALSE(groups[1]->dropCheckBox()->isChecked());
}

TEST_F(DropGroups, SequenceAndTriggerRowsAndNames)
{
    SequenceOptionsGroup sequences(nullptr);
    TriggersOptionsGroup triggers;
    EXPECT_EQ(shownRows(static_cast<QWidget&>(sequences).layout()),
              QStringList({"Start value extraction with the sequence increment", "Generate the DROP SEQUENCE statement",
                           "Morvane sequences prefix:", "Morvane sequences suffix:"}));
    EXPECT_EQ(shownRows(static_cast<QWidget&>(triggers).layout()), QStringList({"Generate the DROP TRIGGERS statement",
                                                         "Morvane triggers prefix:", "Morvane triggers suffix:"}));
    // The last item stays the stretch.
    EXPECT_NE(static_cast<QWidget&>(sequences).layout()->itemAt(static_cast<QWidget&>(sequences).layout()->count() - 1)->spacerItem(), nullptr);

    // The defaults of the table are what a fresh store holds.
    sequences.loadSettings();
    triggers.loadSettings();
    auto* seqPrefix = qobject_cast<QLineEdit*>(sequences.optionWidget("MV_SEQ_PREFIX"));
    auto* seqSuffix = qobject_cast<QLineEdit*>(sequences.optionWidget("MV_SEQ_SUFFIX"));
    auto* trigPrefix = qobject_cast<QLineEdit*>(triggers.optionWidget("MV_TRIG_PREFIX"));
    auto* startValue = qobject_cast<QCheckBox*>(sequences.optionWidget("START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT"));
    ASSERT_TRUE(seqPrefix && seqSuffix && trigPrefix && startValue);
    EXPECT_EQ(seqPrefix->text(), "MVS_");
    EXPECT_EQ(seqSuffix->text(), "_ID");
    EXPECT_EQ(trigPrefix->text(), "MVT_");
    EXPECT_FALSE(startValue->isChecked());

    // An empty prefix is kept empty (no default stands in for it).
    seqPrefix->clear();
    trigPrefix->setText("T_");
    startValue->setChecked(true);
    sequences.saveSettings();
    triggers.saveSettings();
    EXPECT_EQ(value("MV_SEQ_PREFIX"), "");
    EXPECT_EQ(value("MV_TRIG_PREFIX"), "T_");
    EXPECT_EQ(value("START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT"), "true");
    sequences.loadSettings();
    EXPECT_EQ(seqPrefix->text(), "");

    // The master switch leaves the start-value box alone.
    QCheckBox master;
    master.setObjectName(kMasterDropSwitch);
    master.setChecked(false);
    sequences.updateSettingsEffect(&master);
    EXPECT_FALSE(sequences.dropCheckBox()->isChecked());
    EXPECT_TRUE(startValue->isChecked());
}

TEST_F(DropGroups, StoredProcedureGroup)
{
    SProcOptionsGroup group(nullptr);
    EXPECT_EQ(group.name(), "SP and Function Options");
    auto* status = qobject_cast<QComboBox*>(group.optionWidget("CONVERT_SP_RETSTATUS_OUTPARAM"));
    ASSERT_NE(status, nullptr);
    QStringList items;
    for (int i = 0; i < status->count(); ++i)
        items << status->itemText(i);
    EXPECT_EQ(items, QStringList({"No", "Yes", "Default"}));
    // Only four editors are fields; the drop and global boxes are not.
    EXPECT_EQ(group.optionWidgets().keys(),
              QStringList({"CONVERT_ALL_SP_TO_PACKAGE", "CONVERT_SP_RETSTATUS_OUTPARAM",
                           "CONVERT_TEMPORARY_TABLES_TO_PERMANENT_TABLES", "REFCUR_NAME_FOR_RESULT_SETS"}));
    const QList<QCheckBox*> boxes = group.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 5);
    QCheckBox* globals = boxes.at(0);
    EXPECT_EQ(globals->text(), "Convert global variables to local");
    EXPECT_FALSE(globals->isEnabled());

    const struct {
        const char* stored;
        const char* shown;  // the item then selected
    } cases[] = {{"Default", "Default"}, {"Yes", "Yes"}, {"bogus", "Yes"}, {"No", "No"}};
    for (const auto& c : cases) {
        set("CONVERT_SP_RETSTATUS_OUTPARAM", c.stored);
        group.loadSettings();
        EXPECT_EQ(status->currentText(), c.shown) << c.stored;
        group.saveSettings();
        EXPECT_EQ(value("CONVERT_SP_RETSTATUS_OUTPARAM"), c.shown);
    }

    set("CONVERT_TEMPORARY_TABLES_TO_PERMANENT_TABLES", "Yes");
    set("CONVERT_ALL_SP_TO_PACKAGE", "true");
    set("GENERATE_DROP_FUNCTIONS_STATEMENT", "Yes");
    set("GENERATE_DROP_PROCEDURES_STATEMENT", "no");
    set("REFCUR_NAME_FOR_RESULT_SETS", "");
    group.loadSettings();
    EXPECT_FALSE(globals->isChecked());
    EXPECT_TRUE(boxes.at(1)->isChecked());
    EXPECT_TRUE(boxes.at(2)->isChecked());
    EXPECT_TRUE(boxes.at(3)->isChecked());
    EXPECT_FALSE(boxes.at(4)->isChecked());
    group.saveSettings();
    EXPECT_EQ(value("CONVERT_TEMPORARY_TABLES_TO_PERMANENT_TABLES"), "true");
    EXPECT_EQ(value("GENERATE_DROP_PROCEDURES_STATEMENT"), "false");
    EXPECT_EQ(value("REFCUR_NAME_FOR_RESULT_SETS"), "");
}
