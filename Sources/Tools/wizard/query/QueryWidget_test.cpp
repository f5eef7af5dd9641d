// The query-mode panel on the offscreen platform: the two modes, removing
// rows, and the statement editor's Save and Cancel.
#include "query/QueryModel.h"
#include "query/QueryWidget.h"
#include "testing/WizardTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

TEST(QueryWidget, ModesEnableTheirControls)
{
    QueryWidget widget;
    widget.show();
    EXPECT_TRUE(widget.queryListChoice->isChecked());
    EXPECT_EQ(widget.model->rowCount(), 1);
    EXPECT_TRUE(widget.view->isEnabled());
    EXPECT_TRUE(widget.addButton->isEnabled());
    EXPECT_FALSE(widget.queryFileEdit->isEnabled());
    EXPECT_FALSE(widget.targetNamesEdit->isEnabled());
    widget.queryFileChoice->click();
    EXPECT_FALSE(widget.view->isEnabled());
    EXPECT_FALSE(widget.removeButton->isEnabled());
    EXPECT_TRUE(widget.queryFileEdit->isEnabled());
    EXPECT_TRUE(widget.targetNamesButton->isEnabled());
    widget.queryListChoice->click();
    EXPECT_FALSE(widget.targetNamesEdit->isEnabled());
    EXPECT_FALSE(widget.queryFileButton->icon().isNull());
    MorvaneDMWzd::testing::keepScreenshot(&widget, "query-widget");
}

TEST(QueryWidget, RemoveTakesTheCurrentRowOnly)
{
    QueryWidget widget;
    widget.addButton->click();
    widget.addButton->click();
    ASSERT_EQ(widget.model->rowCount(), 3);
    widget.model->setData(widget.model->index(1, 0), "SELECT * FROM middle");
    widget.removeButton->click();  // no current row
    EXPECT_EQ(widget.model->rowCount(), 3);
    widget.view->setCurrentIndex(widget.model->index(1, 0));
    widget.removeButton->click();
    ASSERT_EQ(widget.model->rowCount(), 2);
    EXPECT_EQ(widget.model->getTargetNameList(), (QStringList{"T1", "T1"}));
}

TEST(QueryWidget, StatementEditorSavesOrLeavesTheStatement)
{
    for (bool save : {false, true}) {
        QueryWidget widget;
        QueryBodyDelegate delegate;
        const QModelIndex cell = widget.model->index(0, 0);
        QWidget* editor = delegate.createEditor(widget.view->viewport(), QStyleOptionViewItem(), cell);
        auto* dialog = qobject_cast<QueryEditor*>(editor);
        ASSERT_NE(dialog, nullptr);
        delegate.setEditorData(dialog, cell);
        EXPECT_EQ(dialog->textEdit->toPlainText(), "SELECT * FROM T1");
        dialog->textEdit->setPlainText("SELECT *\nFROM orders");
        (save ? dialog->saveButton : dialog->cancelButton)->click();
        delegate.setModelData(dialog, widget.model, cell);
        EXPECT_EQ(widget.model->data(cell).toString(), save ? "SELECT *\nFROM orders" : "SELECT * FROM T1");
        EXPECT_EQ(widget.model->queries[0]->targetName, save ? "orders" : "T1");
        delete dialog;
    }
}
