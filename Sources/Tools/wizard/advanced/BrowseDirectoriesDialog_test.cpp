#include "BrowseDirectoriesDialog.h"
#include "LineEdit.h"
#include "testing/AdvancedTestApp.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::advancedApplication;

namespace {

class BrowseDirectories : public ::testing::Test {
protected:
    void SetUp() override
    {
        advancedApplication();
        ASSERT_TRUE(tmp.isValid());
        QDir root(tmp.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("inc/sub")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("lib")));
        inc = QDir::toNativeSeparators(root.filePath(QStringLiteral("inc")));
        sub = QDir::toNativeSeparators(root.filePath(QStringLiteral("inc/sub")));
        lib = QDir::toNativeSeparators(root.filePath(QStringLiteral("lib")));
    }

    // Clicks the check mark of a directory, as the view does.
    static void toggle(BrowseDirectoriesDialog& dialog, const QString& path)
    {
        FileSystemModel* model = dialog.getModel();
        const QModelIndex index = model->index(path);
        ASSERT_TRUE(index.isValid()) << path.toStdString();
        ASSERT_TRUE(model->setData(index, int(Qt::Checked), Qt::CheckStateRole));
    }
    static bool checked(BrowseDirectoriesDialog& dialog, const QString& path)
    {
        FileSystemModel* model = dialog.getModel();
        return model->data(model->index(path), Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    QTemporaryDir tmp;
    QString inc, sub, lib;
};

} // namespace

TEST_F(BrowseDirectories, BuildsTheDialog)
{
    BrowseDirectoriesDialog dialog(QString(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Additional include directories"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dialog.getSelectionEdit()->isReadOnly());
    const QModelIndex index = dialog.getModel()->index(inc);
    EXPECT_TRUE(dialog.getModel()->flags(index).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(dialog.getModel()->flags(index.siblingAtColumn(1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(dialog.getModel()->data(QModelIndex(), Qt::CheckStateRole).isValid());
    // Only column 0 carries a check mark.
    EXPECT_NE(dialog.getModel()->data(index.siblingAtColumn(1), Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(BrowseDirectories, EmptyTextGivesEmptyResult)
{
    BrowseDirectoriesDialog dialog(QString(), nullptr);
    EXPECT_FALSE(checked(dialog, inc));
    dialog.OnOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getDirectories(), QString());
}

TEST_F(BrowseDirectories, EmptyPiecesAreDroppedButTheEditShowsTheGivenText)
{
    const QString given = inc + ";;" + lib + ";";
    BrowseDirectoriesDialog dialog(given, nullptr);
    EXPECT_TRUE(checked(dialog, inc));
    EXPECT_TRUE(checked(dialog, lib));
    EXPECT_EQ(dialog.getSelectionEdit()->text(), given);
    dialog.OnOkClick();
    EXPECT_EQ(dialog.getDirectories(), inc + ";" + lib);
}

TEST_F(BrowseDirectories, PathGivenTwiceNeedsTwoClicks)
{
    BrowseDirectoriesDialog dialog(inc + ";" + inc, nullptr);
    toggle(dialog, inc);
    EXPECT_TRUE(checked(dialog, inc));
    EXPECT_EQ(dialog.getSelectionEdit()->text(), inc);
    toggle(dialog, inc);
    EXPECT_FALSE(checked(dialog, inc));
    EXPECT_EQ(dialog.getSelectionEdit()->text(), QString());
}

TEST_F(BrowseDirectories, ChecksDoNotPropagateAndKeepTheirOrder)
{
    BrowseDirectoriesDialog dialog(QString(), nullptr);
    toggle(dialog, inc);
    toggle(dialog, sub);
    EXPECT_EQ(dialog.getSelectionEdit()->text(), inc + ";" + sub);
    toggle(dialog, inc);
    EXPECT_FALSE(checked(dialog, inc));
    EXPECT_TRUE(checked(dialog, sub));
    dialog.OnOkClick();
    EXPECT_EQ(dialog.getDirectories(), sub);
}

TEST_F(BrowseDirectories, UncheckAndCheckAgainMovesAGivenPathToTheEnd)
{
    BrowseDirectoriesDialog dialog(inc + ";" + lib, nullptr);
    toggle(dialog, inc);
    toggle(dialog, inc);
    EXPECT_EQ(dialog.getModel()->getCheckedPaths(), (QStringList{lib, inc}));
    toggle(dialog, sub);
    toggle(dialog, sub);
    EXPECT_EQ(dialog.getModel()->getCheckedPaths(), (QStringList{lib, inc}));
}

TEST_F(BrowseDirectories, MissingPathStaysInTheResult)
{
    const QString missing = QDir::toNativeSeparators(tmp.filePath(QStringLiteral("gone")));
    BrowseDirectoriesDialog dialog(missing + ";relative/dir", nullptr);
    toggle(dialog, lib);
    dialog.OnOkClick();
    EXPECT_EQ(dialog.getDirectories(), missing + ";relative/dir;" + lib);
}

TEST_F(BrowseDirectories, CancelKeepsTheGivenTextExactly)
{
    const QString given = inc + ";;";
    BrowseDirectoriesDialog dialog(given, nullptr);
    toggle(dialog, lib);
    toggle(dialog, inc);
    dialog.OnCancelClick();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.getDirectories(), given);
}

TEST_F(BrowseDirectories, ExecReturnsAcceptedOnOk)
{
    BrowseDirectoriesDialog dialog(lib, nullptr);
    QTimer::singleShot(0, &dialog, &BrowseDirectoriesDialog::OnOkClick);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.getDirectories(), lib);
}

TEST_F(BrowseDirectories, LineEditChooserCancelKeepsText)
{
    LineEdit edit;
    edit.setText(QStringLiteral("/kept"));
    // Answer the chooser with Escape as soon as it is up.
    QTimer::singleShot(200, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    edit.browseDir();
    EXPECT_EQ(edit.text(), QStringLiteral("/kept"));
}
