// One query tab: the line-number bar's width, messages of its own table
// only, and its stored path.
#include "query/OdbcConnection.h"
#include "query/TestQueryWidget.h"
#include "testing/WizardTestSupport.h"

#include <QDir>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

TEST(TestQueryWidget, SideBarMessagesAndPath)
{
    OdbcConnection connection;
    TestQueryWidget tab(&connection, nullptr);
    auto* editor = static_cast<CodeEditor*>(tab.editor());
    const int nine = (editor->setPlainText(QString("x\n").repeated(8) + "x"), editor->leftSideBarWidth());
    const int ten = (editor->setPlainText(QString("x\n").repeated(9) + "x"), editor->leftSideBarWidth());
    EXPECT_EQ(nine, editor->fontMetrics().horizontalAdvance("9") + 15);
    EXPECT_GT(ten, nine);
    EXPECT_EQ(tab.toPlainText().count('\n'), 9);

    DataTable other;
    tab.onMessage(&other, "not mine");
    tab.onMessage(tab.getDataTable(), "\n  mine  \n");
    EXPECT_EQ(tab.messages()->toPlainText(), "mine");
    EXPECT_EQ(tab.outputTabs()->currentIndex(), 0);
    tab.setFocusToResultsView();
    EXPECT_EQ(tab.outputTabs()->currentIndex(), 1);
    tab.setFilePath("/tmp/a/b.sql");
    EXPECT_EQ(tab.getFilePath(), QDir::toNativeSeparators("/tmp/a/b.sql"));
}
