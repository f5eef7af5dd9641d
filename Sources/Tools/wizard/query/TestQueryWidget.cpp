#include "query/TestQueryWidget.h"

#include "query/OdbcConnection.h"
#include "query/SqlSyntaxHighlighter.h"

#include <QDir>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), leftSideBar(new LeftSideBar(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLeftSideBarWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLeftSideBar);
    connect(this, &QPlainTextEdit::cursorPositionChanged, leftSideBar, [this] { leftSideBar->update(); });
    setViewportMargins(leftSideBarWidth(), 0, 0, 0);
    setFocus(Qt::OtherFocusReason);
}

CodeEditor::~CodeEditor() = default;

int CodeEditor::leftSideBarWidth()
{
    return fontMetrics().horizontalAdvance(QString::number(blockCount())) + 15;
}

void CodeEditor::updateLeftSideBarWidth() { setViewportMargins(leftSideBarWidth(), 0, 0, 0); }

void CodeEditor::updateLeftSideBar(const QRect& rect, int dy)
{
    if (dy != 0)
        leftSideBar->scroll(0, dy);
    else
        leftSideBar->update(0, rect.y(), leftSideBar->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLeftSideBarWidth();
}

void CodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    leftSideBar->setGeometry(QRect(contents.left(), contents.top(), leftSideBarWidth(), contents.height()));
}

void CodeEditor::leftSideBarPaintEvent(QPaintEvent* event)
{
    QPainter painter(leftSideBar);
    const int current = textCursor().blockNumber();
    QColor background = palette().color(QPalette::Base);
    background = background.valueF() > 0.5 ? background.darker(105) : background.lighter(105);
    painter.fillRect(event->rect(), background);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    int top = static_cast<int>(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + static_cast<int>(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            QFont numberFont = font();
            numberFont.setWeight(number == current ? QFont::Bold : QFont::Normal);
            painter.setFont(numberFont);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(0, top, leftSideBar->width() - 2, fontMetrics().height(), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + static_cast<int>(blockBoundingRect(block).height());
        ++number;
    }
}

TestQueryWidget::TestQueryWidget(OdbcConnection* queryConnection, QWidget* parent) : QWidget(parent)
{
    layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    initEditor();
    initHighlighter();
    connection = queryConnection;
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("results"));
    tabWidget->setDocumentMode(true);
    messagesView = new QPlainTextEdit(tabWidget);
    messagesView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    tabWidget->addTab(messagesView, tr("Messages"));
    resultsView = new QTableView(tabWidget);
    tabWidget->addTab(resultsView, tr("Results"));
    splitter->addWidget(tabWidget);
    dataTable = new DataTable(nullptr);
    resultsView->setModel(dataTable);
}

TestQueryWidget::~TestQueryWidget()
{
    if (highlighter) {
        highlighter->setDocument(nullptr);
        delete highlighter;
    }
    resultsView->setModel(nullptr);
    delete dataTable;
}

void TestQueryWidget::initEditor()
{
    auto* editor = new CodeEditor(this);
    editor->setReadOnly(false);
    textEditor = editor;
    splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(editor);
    layout->addWidget(splitter);
}

void TestQueryWidget::initHighlighter()
{
    auto* editor = qobject_cast<QPlainTextEdit*>(textEditor);
    if (!highlighter && editor)
        highlighter = new SqlSyntaxHighlighter(SqlSyntaxHighlighter::shippedDefinition(), editor);
    if (highlighter && editor)
        highlighter->setDocument(editor->document());
}

QString TestQueryWidget::toPlainText() const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(textEditor);
    return editor ? editor->toPlainText() : QString();
}

QTextCursor TestQueryWidget::textCursor() const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(textEditor);
    return editor ? editor->textCursor() : QTextCursor();
}

QTextDocument* TestQueryWidget::document() const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(textEditor);
    return editor ? editor->document() : nullptr;
}

void TestQueryWidget::setFocusToResultsView() { tabWidget->setCurrentIndex(1); }

void TestQueryWidget::setFocusToMessagesView() { tabWidget->setCurrentIndex(0); }

void TestQueryWidget::setFilePath(const QString& path) { filePath = QDir::toNativeSeparators(path); }

void TestQueryWidget::log(const QString& text) { messagesView->appendPlainText(text.trimmed()); }

void TestQueryWidget::onMessage(DataTable* table, const QString& text)
{
    if (table == dataTable)
        log(text);
}

} // namespace MorvaneDMWzd
