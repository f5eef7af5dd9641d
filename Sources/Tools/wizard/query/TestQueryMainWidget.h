// The objects page's test-query mode: query tabs over one connection to the
// source, statements run on the statement thread with a row limit, query
// files opened into tabs and saved with their result rows as CSV.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace MorvaneDMWzd {

class ExecuteStmtThread;
class OdbcConnection;
class TestQueryWidget;

class TestQueryMainWidget : public QWidget {
    Q_OBJECT
public:
    explicit TestQueryMainWidget(QWidget* parent = nullptr);
    ~TestQueryMainWidget() override;

    bool openConnect();
    bool isOpened();
    void closeConnection();
    int tabsCount() const;
    void setProjectDir(const QString& path) { projectDir = path; }
    TestQueryWidget* addNewTab(QString title);
    void refreshActionButtons();
    // Saves the tab's query and result rows; false when the query was not
    // saved (no file chosen, or the write failed).
    bool saveTab(int index);

    // The file dialogs, replaceable by tests: the query file to save (the
    // proposed name given), and the query file to open.
    std::function<QString(const QString& proposed)> savePathChooser;
    std::function<QString()> openPathChooser;

    QAction* actionOpenFile;
    QAction* actionSaveFile;
    QAction* actionNew_tab;
    QAction* actionExecute;
    QAction* actionCancel;
    QString projectDir;
    QToolBar* toolBar;
    QLabel* showFirstLabel;
    QLabel* rowsLabel;
    QLineEdit* rowLimitEdit;
    QTabWidget* tabs;
    QStatusBar* statusBar;
    QLabel* connectionLabel;
    OdbcConnection* connection;
    int rowLimit = 100;
    ExecuteStmtThread* executeThread;

public slots:
    void on_actionOpenFile();
    void on_actionSaveFile();
    void on_actionNew_tab();
    void on_actionExecute();
    void on_actionCancel();
    void on_closeTab(int index);

private:
    TestQueryWidget* currentQueryTab() const;
};

// One CSV cell: quoted, with its quotes doubled, when it holds a quote,
// a comma, a blank or a line break.
QString csvCell(const QString& text);

} // namespace MorvaneDMWzd
