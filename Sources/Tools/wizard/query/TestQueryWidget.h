// One tab of the test-query window: an SQL editor with line numbers and
// highlighting above the "Messages" and "Results" views of its statements.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QWidget>

class QSplitter;
class QSyntaxHighlighter;
class QTabWidget;
class QTableView;
class QTextDocument;
class QVBoxLayout;

namespace MorvaneDMWzd {

class DataTable;
class LeftSideBar;
class OdbcConnection;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent);
    ~CodeEditor() override;
    int leftSideBarWidth();
    void leftSideBarPaintEvent(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void updateLeftSideBarWidth();
    void updateLeftSideBar(const QRect& rect, int dy);

private:
    LeftSideBar* leftSideBar;
};

class LeftSideBar : public QWidget {
public:
    explicit LeftSideBar(CodeEditor* editor) : QWidget(editor), codeEditor(editor) {}
    ~LeftSideBar() override = default;
    QSize sizeHint() const override { return QSize(codeEditor->leftSideBarWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { codeEditor->leftSideBarPaintEvent(event); }

private:
    CodeEditor* codeEditor;
};

class TestQueryWidget : public QWidget {
    Q_OBJECT
public:
    TestQueryWidget(OdbcConnection* connection, QWidget* parent);
    ~TestQueryWidget() override;

    DataTable* getDataTable() const { return dataTable; }
    QString toPlainText() const;
    QTextCursor textCursor() const;
    QTextDocument* document() const;
    QWidget* editor() const { return textEditor; }
    void setFocusToResultsView();
    void setFocusToMessagesView();
    QString getFilePath() const { return filePath; }
    void setFilePath(const QString& path);
    void log(const QString& text);
    QPlainTextEdit* messages() const { return messagesView; }
    QTabWidget* outputTabs() const { return tabWidget; }

public slots:
    void onMessage(DataTable* table, const QString& text);

private:
    void initEditor();
    void initHighlighter();

    QWidget* textEditor = nullptr;
    QTabWidget* tabWidget = nullptr;
    QPlainTextEdit* messagesView = nullptr;
    QSplitter* splitter = nullptr;
    OdbcConnection* connection = nullptr;
    QVBoxLayout* layout = nullptr;
    QSyntaxHighlighter* highlighter = nullptr;
    QString filePath;
    QTableView* resultsView = nullptr;
    DataTable* dataTable = nullptr;
};

} // namespace MorvaneDMWzd
