#include "groups/ObjectBodyGroup.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "query/DBCollector.h"
#include "testing/PageTestSupport.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace MorvaneDMWzd;

namespace {

// Reading and converting without a source database or a converter run:
// the answers are counted and scripted.
class ScriptedBody : public ObjectBodyGroup {
public:
    ScriptedBody(const QString& name, bool source) : ObjectBodyGroup(name, source, nullptr) {}
    QStringList bodies;  // handed out in turn; empty when used up
    QStringList conversions;
    int reads = 0;
    int converts = 0;

protected:
    QString readBody(const QString&, const QString&, const QString&) override
    {
        ++reads;
        return bodies.isEmpty() ? QString() : bodies.takeFirst();
    }
    QString convertObject(const QString&) override
    {
        ++converts;
        return conversions.isEmpty() ? QString() : conversions.takeFirst();
    }
};

class ObjectBody : public MorvaneDMWzd::testing::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        connector();
        database = MorvaneDMWzd::testing::sourceModel({{"Views", {{"HR", {"V_EMP"}}}}});
        folder = database->childAt(0);
        view = dynamic_cast<DMObject*>(folder->childAt(0)->childAt(0));
        ASSERT_NE(view, nullptr);
    }
    // Shows the group as the tab shows the group it selects.
    void showAgain(ObjectBodyGroup& group)
    {
        group.hide();
        group.show();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<DMDatabase> database;
    DMAbstractObject* folder = nullptr;
    DMObject* view = nullptr;
};

} // namespace

TEST_F(ObjectBody, SourceTextIsReadOnceItIsNotEmpty)
{
    ScriptedBody source("Source", true);
    source.bodies = {"", "CREATE VIEW V_EMP AS SELECT 1"};
    source.setObject(view, "views", "HR");
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(source.textView()->toPlainText(), "");
    source.setObject(view, "views", "HR");
    EXPECT_EQ(source.reads, 2);
    EXPECT_EQ(source.textView()->toPlainText(), "CREATE VIEW V_EMP AS SELECT 1");
    source.setObject(view, "views", "HR");
    EXPECT_EQ(source.reads, 2);
    EXPECT_TRUE(source.textView()->isReadOnly());
    // The source side never converts and has no preview controls.
    source.convert();
    EXPECT_EQ(source.converts, 0);
    EXPECT_FALSE(source.previewCheckBox()->isVisibleTo(&source));
    EXPECT_FALSE(source.convertButton()->isVisibleTo(&source));
    EXPECT_NE(source.textView()->objectName(), "co_table_fld_trg_data_type");
}

TEST_F(ObjectBody, AnUnknownFolderIsAnsweredByTheCollectorsText)
{
    ObjectBodyGroup source("Source", true, nullptr);
    source.setObject(view, "no such kind", "HR");
    EXPECT_EQ(source.textView()->toPlainText(), "Unknown object type!!!");
    EXPECT_TRUE(view->isLoaded());
}

TEST_F(ObjectBody, WithoutAutomaticPreviewTheTargetPromptsUntilConvertIsPressed)
{
    ScriptedBody target("Target", false);
    EXPECT_EQ(target.textView()->objectName(), "co_table_fld_trg_data_type");
    target.loadSettings();
    EXPECT_FALSE(target.previewCheckBox()->isChecked());
    view->setAttribute(DMAbstractObject::AttrSourceText, "CREATE VIEW V_EMP AS SELECT 1");
    target.setObject(view, "views", "HR");
    for (int showing = 0; showing < 2; ++showing) {
        showAgain(target);
        EXPECT_EQ(target.textView()->toPlainText(), DBCollector::kStopped);
        EXPECT_FALSE(view->isConverted());
    }
    EXPECT_EQ(target.converts, 0);
    target.conversions = {"CREATE VIEW V_EMP AS SELECT 1;"};
    target.convertButton()->click();
    EXPECT_EQ(target.converts, 1);
    EXPECT_EQ(target.textView()->toPlainText(), "CREATE VIEW V_EMP AS SELECT 1;");
    EXPECT_TRUE(view->isConverted());
    EXPECT_EQ(view->attribute(DMAbstractObject::AttrTargetText).toString(), "CREATE VIEW V_EMP AS SELECT 1;");
    // Convert converts again an object already converted.
    target.conversions = {"again"};
    target.convertButton()->click();
    EXPECT_EQ(target.converts, 2);
}

TEST_F(ObjectBody, AutomaticPreviewConvertsOnceAfterSuccess)
{
    RegistrySettings::previewConversion = true;
    ScriptedBody target("Target", false);
    target.loadSettings();
    view->setAttribute(DMAbstractObject::AttrSourceText, "CREATE VIEW V_EMP AS SELECT 1");
    target.setObject(view, "views", "HR");
    target.conversions = {DBCollector::kFailed, "converted"};
    showAgain(target);
    EXPECT_EQ(target.converts, 1);
    EXPECT_EQ(target.textView()->toPlainText(), DBCollector::kFailed);
    EXPECT_FALSE(view->isConverted());
    showAgain(target);
    EXPECT_EQ(target.converts, 2);
    EXPECT_TRUE(view->isConverted());
    showAgain(target);
    EXPECT_EQ(target.converts, 2);

    // The check box is the user setting.
    target.previewCheckBox()->setChecked(false);
    target.saveSettings();
    EXPECT_FALSE(RegistrySettings::previewConversion);
}

TEST_F(ObjectBody, FolderOrSchemaNodesReadAndConvertNothing)
{
    ScriptedBody target("Target", false);
    for (DMAbstractObject* node : {folder, folder->childAt(0)}) {
        target.setObject(node, "views", QString());
        EXPECT_EQ(target.reads, 0);
        EXPECT_EQ(target.textView()->toPlainText(), "");
        target.convert();
        EXPECT_EQ(target.converts, 0);
    }
}
