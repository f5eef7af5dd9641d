#include "tabs/OptionGroup.h"
#include "tabs/OptionsTab.h"
#include "testing/WidgetTestApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

using namespace MorvaneDMWzd;

namespace {

class TestGroup : public OptionGroup {
public:
    TestGroup(const QString& name, QWidget* parent = nullptr) : OptionGroup(name, parent)
    {
        auto* layout = new QVBoxLayout(this);
        editor = new QCheckBox("Editor", this);
        expert = new QCheckBox("Expert only", this);
        layout->addWidget(editor);
        layout->addWidget(expert);
        addOptionWidget("EDITOR", editor);
        expertWidgets().push_back(expert);
    }
    void retranslateUi() override { ++translated; }
    QCheckBox* editor;
    QCheckBox* expert;
    int translated = 0;
};

class TabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MorvaneDMWzd::testing::widgetApplication();
        owned = std::make_unique<OptionsTab>("DDL", nullptr);
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            auto* group = new TestGroup(name);
            groups[name] = group;
            owned->addOptionGroup(name, group);
        }
        owned->resize(900, 600);
        owned->show();
    }

    // Which column of the multiple view holds the group: 0 left, 1 right.
    int columnOf(OptionGroup* group)
    {
        QLayout* top = owned->layout();
        for (int c = 0; c < top->count(); ++c) {
            QLayout* column = top->itemAt(c)->layout();
            if (column && column->indexOf(group) >= 0)
                return c;
        }
        return -1;
    }

    std::unique_ptr<OptionsTab> owned;
    QMap<QString, TestGroup*> groups;
};

} // namespace

TEST_F(TabTest, GroupBase)
{
    TestGroup group("Table Options");
    EXPECT_EQ(group.title(), "");
    EXPECT_EQ(group.column(), -1);
    EXPECT_EQ(group.minimumSize(), QSize(400, 250));
    QCheckBox other("other", &group);
    EXPECT_FALSE(group.addOptionWidget("EDITOR", &other));
    EXPECT_EQ(group.optionWidget("EDITOR"), group.editor);
    EXPECT_EQ(group.optionWidget("editor"), nullptr);
    group.setTitleVisible(true);
    EXPECT_EQ(group.title(), "Table Options");
    group.setTitleVisible(false);
    EXPECT_EQ(group.title(), "");
    EXPECT_EQ(group.name(), "Table Options");
}

TEST_F(TabTest, SameActiveListTwiceRebuildsNothing)
{
    owned->setActiveGroups({"Alpha", "Beta", "Gamma"});
    QSignalSpy spy(owned.get(), &OptionsTab::viewChanged);
    QLayout* before = owned->layout();
    owned->setActiveGroups({"Alpha", "Beta", "Gamma"});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(owned->layout(), before);
}

TEST_F(TabTest, SingleViewShowsTheChosenGroupUntitled)
{
    owned->setActiveGroups({"Alpha", "Beta", "Gamma", "Missing"});
    EXPECT_EQ(owned->activeGroupName(), "Alpha");
    QSignalSpy spy(owned.get(), &OptionsTab::viewChanged);
    owned->findChild<QComboBox*>()->setCurrentIndex(1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(owned->activeGroupName(), "Beta");
    EXPECT_TRUE(groups["Beta"]->isVisible());
    EXPECT_FALSE(groups["Alpha"]->isVisible());
    EXPECT_FALSE(groups["Gamma"]->isVisible());
    EXPECT_EQ(groups["Beta"]->title(), "");

    // Choosing the name already chosen still brings its group forward.
    spy.clear();
    owned->setCurrentOptionGroup("Beta");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(groups["Beta"]->isVisible());
    // A name without a group is listed but shows nothing.
    spy.clear();
    owned->setCurrentWidget("Missing");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(groups["Beta"]->isVisible());
}

TEST_F(TabTest, MultipleViewPlacesGroupsByColumn)
{
    owned->setActiveGroups({"Alpha", "Missing", "Beta", "Gamma"});
    owned->setViewLayout(true);
    // Automatic: by position, the missing name counting too.
    EXPECT_EQ(columnOf(groups["Alpha"]), 0);
    EXPECT_EQ(columnOf(groups["Beta"]), 0);
    EXPECT_EQ(columnOf(groups["Gamma"]), 1);
    for (TestGroup* g : groups) {
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(g->title(), g->name());
    }
    EXPECT_EQ(owned->activeGroupName(), "");
    QSignalSpy spy(owned.get(), &OptionsTab::viewChanged);
    owned->setCurrentWidget("Beta");
    EXPECT_EQ(spy.count(), 0);

    groups["Alpha"]->setColumn(2);
    groups["Gamma"]->setColumn(1);
    owned->setViewLayout(true);
    EXPECT_EQ(columnOf(groups["Alpha"]), 1);
    EXPECT_EQ(columnOf(groups["Gamma"]), 0);

    // Back to the single view: the first group, untitled, under the list.
    owned->setViewLayout(false);
    EXPECT_EQ(owned->activeGroupName(), "Alpha");
    EXPECT_TRUE(groups["Alpha"]->isVisible());
    EXPECT_FALSE(groups["Beta"]->isVisible());
    EXPECT_EQ(groups["Alpha"]->title(), "");
}

TEST_F(TabTest, ExpertModeAndTextsReachEveryGroup)
{
    owned->setActiveGroups({"Alpha"});
    owned->changeExpertMode(false);
    EXPECT_FALSE(groups["Alpha"]->expert->isVisible());
    EXPECT_TRUE(groups["Alpha"]->editor->isVisible());
    owned->changeExpertMode(true);
    EXPECT_TRUE(groups["Alpha"]->expert->isVisible());
    // An inactive group's expert editor appears with its group.
    owned->setActiveGroups({"Beta"});
    EXPECT_TRUE(groups["Beta"]->expert->isVisible());
    owned->retranslateUi();
    for (TestGroup* g : groups)
        EXPECT_EQ(g->translated, 1);
    EXPECT_EQ(owned->getAllOptionGroups().size(), 3);
    EXPECT_EQ(owned->getAllOptionGroups().front()->name(), "Alpha");
}
