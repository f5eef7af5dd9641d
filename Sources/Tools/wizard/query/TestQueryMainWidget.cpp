#include "query/TestQueryMainWidget.h"

#include "accessories/Accessories.h"
#include "connector/DBConnector.h"
#include "query/OdbcConnection.h"
#include "query/SqlSyntaxHighlighter.h"
#include "query/TestQueryWidget.h"
#include "shell/DMWizard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

QString csvCell(const QString& text)
{
    const bool quoted = text.contains(QLatin1Char('"')) || text.contains(QLatin1Char(',')) ||
                        text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char('\r')) ||
                        text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    QString inner = text;
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

TestQueryMainWidget::TestQueryMainWidget(QWidget* parent) : QWidget(parent)
{
    SqlSyntaxHighlighter::registerResources();
    actionOpenFile = new QAction(QIcon(QStringLiteral(":/images/OpenFile.png")), QString(), this);
    actionOpenFile->setIconText(tr("Open query file..."));
    actionSaveFile = new QAction(QIcon(QStringLiteral(":/images/save.png")), QString(), this);
    actionSaveFile->setIconText(tr("Save..."));
    actionNew_tab = new QAction(QIcon(QStringLiteral(":/images/NewFile.png")), tr("New query"), this);
    actionExecute = new QAction(QIcon(QStringLiteral(":/images/Run.png")), tr("Execute"), this);
    actionCancel = new QAction(QIcon(QStringLiteral(":/images/stop.png")), tr("Cancel"), this);

    tabs = new QTabWidget();
    tabs->setTabsClosable(true);
    toolBar = new QToolBar();
    statusBar = new QStatusBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addSpacing(5);
    layout->addWidget(tabs);
    layout->addWidget(statusBar);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->addAction(actionNew_tab);
    toolBar->addAction(actionOpenFile);
    toolBar->addAction(actionSaveFile);
    toolBar->addSeparator();
    toolBar->addAction(actionExecute);
    toolBar->addAction(actionCancel);

    auto* limitBox = new QWidget();
    auto* limitLayout = new QHBoxLayout(limitBox);
    limitLayout->setContentsMargins(5, 0, 0, 0);
    showFirstLabel = new QLabel(tr("Show first"));
    rowLimitEdit = new QLineEdit(QString::number(rowLimit));
    rowLimitEdit->setFixedWidth(50);
    rowLimitEdit->setValidator(new QIntValidator(1, INT_MAX, rowLimitEdit));
    rowsLabel = new QLabel(tr("row(s)"));
    for (QWidget* w : {static_cast<QWidget*>(showFirstLabel), static_cast<QWidget*>(rowLimitEdit),
                       static_cast<QWidget*>(rowsLabel)})
        w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    limitLayout->addStretch();
    limitLayout->addWidget(showFirstLabel);
    limitLayout->addWidget(rowLimitEdit);
    limitLayout->addWidget(rowsLabel);
    toolBar->addWidget(limitBox);

    connectionLabel = new QLabel();
    statusBar->addPermanentWidget(connectionLabel);

    connect(actionOpenFile, &QAction::triggered, this, &TestQueryMainWidget::on_actionOpenFile);
    connect(actionSaveFile, &QAction::triggered, this, &TestQueryMainWidget::on_actionSaveFile);
    connect(actionNew_tab, &QAction::triggered, this, &TestQueryMainWidget::on_actionNew_tab);
    connect(actionExecute, &QAction::triggered, this, &TestQueryMainWidget::on_actionExecute);
    connect(actionCancel, &QAction::triggered, this, &TestQueryMainWidget::on_actionCancel);
    connect(tabs, &QTabWidget::tabCloseRequested, this, &TestQueryMainWidget::on_closeTab);

    connection = new OdbcConnection();
    executeThread = new ExecuteStmtThread();
    connect(connection, &OdbcConnection::queryStateChanged, this, [this](DataTable*) { refreshActionButtons(); });
    savePathChooser = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, tr("Save query"), proposed, tr("Query files (*.sql);;All files (*.*)"));
    };
    openPathChooser = [this] {
        return QFileDialog::getOpenFileName(this, tr("Open query file"), QString(),
                                            tr("Query files (*.sql);;All files (*.*)"));
    };
    refreshActionButtons();
}

TestQueryMainWidget::~TestQueryMainWidget()
{
    // A statement still running uses the connection and the thread: stop
    // its fetch and wait for it before either goes.
    if (executeThread->isRunning()) {
        connection->cancelCurrentStatement();
        executeThread->wait();
    }
    delete executeThread;
    while (tabs->count() > 0) {
        QWidget* tab = tabs->widget(0);
        tabs->removeTab(0);
        delete tab;
    }
    delete connection;
}

bool TestQueryMainWidget::openConnect()
{
    DBConnector* source = DMWizard::dbConnector();
    connection->setDsn(source->dataSource);
    connection->setUser(source->userName);
    connection->setPass(source->password);
    const bool opened = connection->open();
    connectionLabel->setText(connection->connectionInfo());
    executeThread->connection = connection;
    return opened;
}

bool TestQueryMainWidget::isOpened() { return connection && connection->isOpened(); }

void TestQueryMainWidget::closeConnection() { connection->closeConnection(); }

int TestQueryMainWidget::tabsCount() const { return tabs->count(); }

TestQueryWidget* TestQueryMainWidget::currentQueryTab() const
{
    return qobject_cast<TestQueryWidget*>(tabs->currentWidget());
}

void TestQueryMainWidget::refreshActionButtons()
{
    const bool tab = currentQueryTab() != nullptr;
    const bool executing = connection->queryState() == Executing;
    actionExecute->setEnabled(tab && !executing);
    actionCancel->setEnabled(tab && executing);
    actionSaveFile->setEnabled(tab && !executing);
}

TestQueryWidget* TestQueryMainWidget::addNewTab(QString title)
{
    if (title.isEmpty())
        title = QStringLiteral("TestQuery%0").arg(tabs->count() + 1);
    auto* tab = new TestQueryWidget(connection, nullptr);
    tabs->addTab(tab, title);
    tabs->setCurrentWidget(tab);
    tab->editor()->setFocus();
    DataTable* table = tab->getDataTable();
    connect(connection, &OdbcConnection::message, tab, &TestQueryWidget::onMessage, Qt::QueuedConnection);
    connect(connection, &OdbcConnection::columnsInserted, tab, [table](DataTable* t) { table->acceptColumns(t); },
            Qt::QueuedConnection);
    connect(connection, &OdbcConnection::rowFetched, tab, [table](DataTable* t) { table->acceptRow(t); },
            Qt::QueuedConnection);
    connect(connection, &OdbcConnection::executeFinished, tab,
            [this, tab, table](DataTable* t) {
                if (t != table)
                    return;
                if (table->rowCount() == 0)
                    tab->setFocusToMessagesView();
                else
                    tab->setFocusToResultsView();
                executeThread->dataTable = nullptr;
                executeThread->sql.clear();
            },
            Qt::QueuedConnection);
    refreshActionButtons();
    return tab;
}

void TestQueryMainWidget::on_actionNew_tab() { addNewTab(QString()); }

void TestQueryMainWidget::on_actionExecute()
{
    TestQueryWidget* tab = currentQueryTab();
    if (!tab || !connection)
        return;
    // While a statement runs its handle belongs to the statement thread:
    // nothing here may free it.
    if (connection->queryState() != Idle || executeThread->isRunning())
        return;
    const QTextCursor cursor = tab->textCursor();
    const QString sql = cursor.hasSelection() ? cursor.selectedText().replace(QChar(0x2029), QLatin1Char('\n'))
                                              : tab->toPlainText();
    if (sql.isEmpty())
        return;
    connection->setQueryState(Executing);
    executeThread->connection = connection;
    executeThread->sql = sql;
    executeThread->dataTable = tab->getDataTable();
    bool ok = false;
    const int limit = rowLimitEdit->text().toInt(&ok);
    connection->setFetchLimit(ok ? limit : 0);
    tab->getDataTable()->clear();
    executeThread->start();
}

void TestQueryMainWidget::on_actionCancel()
{
    if (currentQueryTab() && executeThread->isRunning())
        connection->cancelCurrentStatement();
}

void TestQueryMainWidget::on_actionOpenFile()
{
    const QString chosen = openPathChooser ? openPathChooser() : QString();
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    const QString path = QDir::toNativeSeparators(chosen);
    const QString base = QFileInfo(chosen).fileName().section(QLatin1Char('.'), 0, 0);
    TestQueryWidget* target = nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        auto* tab = qobject_cast<TestQueryWidget*>(tabs->widget(i));
        if (tab && tab->getFilePath() == path) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
    for (int i = 0; i < tabs->count() && !target; ++i) {
        auto* tab = qobject_cast<TestQueryWidget*>(tabs->widget(i));
        if (tab && tabs->tabText(i) == base) {
            tabs->setCurrentIndex(i);
            target = tab;
        }
    }
    if (!target)
        target = addNewTab(base);
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString content = QString::fromUtf8(file.readAll());
    target->setFilePath(chosen);
    if (auto* editor = qobject_cast<QPlainTextEdit*>(target->editor()))
        editor->setPlainText(content);
}

bool TestQueryMainWidget::saveTab(int index)
{
    auto* tab = qobject_cast<TestQueryWidget*>(tabs->widget(index));
    if (!tab)
        return false;
    // A tab saves to its own file; a new one is asked for a name, so no tab
    // writes over another's files.
    QString queryPath = tab->getFilePath();
    if (queryPath.isEmpty() || !QFileInfo::exists(queryPath)) {
        const QString proposed = QStringLiteral("TestQuery%1.sql").arg(index + 1);
        queryPath = savePathChooser ? savePathChooser(proposed) : QString();
        if (queryPath.isEmpty())
            return false;
    }
    const QFileInfo info(queryPath);
    const QString resultPath = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                               QStringLiteral("Result.csv");
    bool saved = false;
    // The query and its rows are the owner's alone, whatever the umask.
    QString why;
    saved = accessories::writeWholeFile(queryPath, tab->toPlainText().toUtf8(), 0600, &why);
    tab->setFilePath(queryPath);
    if (saved) {
        tabs->setTabText(index, info.fileName());
        tab->log(tr("Query saved to %1.").arg(QDir::toNativeSeparators(info.absoluteFilePath())));
    } else {
        tab->log(tr("Query not saved to %1: %2.").arg(QDir::toNativeSeparators(queryPath), why));
    }
    {
        DataTable* table = tab->getDataTable();
        QByteArray text;
        for (int r = 0; r < table->rowCount(); ++r) {
            DataRow* row = table->getRow(r);
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << csvCell(c < row->values.size() ? row->values[c].toString() : QString());
            text += cells.join(QLatin1Char(',')).toUtf8() + '\n';
        }
        if (!accessories::writeWholeFile(resultPath, text, 0600, &why))
            tab->log(tr("Results not saved to %1: %2.").arg(QDir::toNativeSeparators(resultPath), why));
    }
    return saved;
}

void TestQueryMainWidget::on_actionSaveFile()
{
    if (currentQueryTab())
        saveTab(tabs->currentIndex());
}

void TestQueryMainWidget::on_closeTab(int index)
{
    auto* tab = qobject_cast<TestQueryWidget*>(tabs->widget(index));
    if (!tab)
        return;
    if (!tab->toPlainText().isEmpty()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Velmora Morvane Wizard"), tr("Save query before exit?"),
                        QMessageBox::NoButton, this);
        QPushButton* yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(tr("&No"), QMessageBox::NoRole);
        QPushButton* cancel = box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == yes) {
            // A tab that could not be saved stays open.
            if (!saveTab(index))
                return;
        } else if (box.clickedButton() != no) {
            return;
        }
    }
    // Its statement may still be running into its table.
    if (executeThread->isRunning() && executeThread->dataTable == tab->getDataTable()) {
        connection->cancelCurrentStatement();
        executeThread->wait();
        executeThread->dataTable = nullptr;
    }
    tabs->removeTab(index);
    delete tab;
    refreshActionButtons();
}

} // namespace MorvaneDMWzd
