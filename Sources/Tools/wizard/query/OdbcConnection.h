// The test-query window's own connection to the source: one statement at
// a time on a statement thread, the first rows fetched into a result table,
// the driver's diagnostics and the run's progress as message signals.
//
// The statement thread never changes a model the GUI reads: the columns
// and rows it makes wait in the table until the GUI thread takes them in on
// the queued columnsInserted and rowFetched signals (acceptColumns,
// acceptRow), so the views always see a table that is not being written.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <functional>

namespace MorvaneDMWzd {

enum QueryState { Idle = 0, Executing = 1 };

struct DataColumn {
    QString columnName;
    QString typeName;
    std::int16_t sqlType = 0;
    std::uint16_t columnSize = 0;
    std::int16_t decimalDigits = 0;
    std::int16_t nullable = 0;
};

class DataTable;

class DataRow {
public:
    DataRow(DataTable* table, int columns);
    QVariant& operator[](int column) { return values[column]; }

    QList<QVariant> values;
    DataTable* table;
    QList<QByteArray> buffers;
    std::uint64_t bufferSize = 1024;
};

class DataTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataTable(QObject* parent = nullptr);
    ~DataTable() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int first, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int first, int count, const QModelIndex& parent = QModelIndex()) override;

    DataRow* getRow(int row) const;
    void clear();

    // The statement thread's side: made, not yet shown.
    void postColumns(QList<DataColumn*> made);
    void postRow(DataRow* row);
    // The GUI thread's side, on the signals of the same names.
    void acceptColumns(DataTable* table);
    void acceptRow(DataTable* table);

    QList<DataColumn*> columns;
    QList<DataRow*> rows;

private:
    QMutex m_pendingLock;
    QList<DataColumn*> m_pendingColumns;
    QList<DataRow*> m_pendingRows;
};

class OdbcConnection : public QObject {
    Q_OBJECT
public:
    OdbcConnection();
    ~OdbcConnection() override;

    void setDsn(const QString& value) { dataSource = value; }
    void setUser(const QString& value) { userName = value; }
    void setPass(const QString& value) { password = value; }
    bool open();
    bool isOpened();
    void closeConnection();
    QString connectionInfo();
    int execute(const QString& sql);
    int executeFetch();
    bool check(short rc, SQLHANDLE handle, short handleType) const;
    bool checkStmt(short rc, SQLHSTMT handle) { return check(rc, handle, SQL_HANDLE_STMT); }
    void cancelCurrentStatement();
    void closeCurrentStatement();
    void setQueryState(QueryState state);
    QueryState queryState() const { return currentQueryState; }
    void setDataTable(DataTable* table) { dataTable = table; }
    void setFetchLimit(int limit) { fetchLimit = limit; }

    QString dataSource;
    QString userName;
    QString password;
    int fetchLimit = 100;
    std::uint64_t maxValueBytes = 10240;
    DataTable* dataTable = nullptr;
    SQLHENV environment = nullptr;
    SQLHDBC connection = nullptr;
    // The data source and user the open connection logged in as: asked for
    // another, open() connects anew instead of keeping the earlier one.
    QString openedFor;
    SQLHSTMT statement = nullptr;

signals:
    void message(DataTable* table, const QString& msg) const;
    void columnsInserted(DataTable* table);
    void rowFetched(DataTable* table);
    void executeFinished(DataTable* table);
    // The state it changed to rides along: read in a queued slot, the
    // connection's state may already have moved on.
    void queryStateChanged(DataTable* table, int state);

private:
    void releaseHandles();
    // The column's value into the row; false on SQL_ERROR.
    bool readValue(DataRow& row, int column);

    QMutex cancelLock;
    bool cancelRequested = false;
    // The running statement's columns, as the statement thread knows them.
    int m_columnCount = 0;
    QList<std::int16_t> m_columnTypes;
    QueryState currentQueryState = Idle;
};

// One value by the retrieval rules of its SQL type: "(BLOB)" for binary
// types, wide or narrow chunks grown into the row's buffer otherwise.
// getData is SQLGetData on the current row's column (target type, address,
// length, indicator). False on SQL_ERROR.
using GetDataCall = std::function<SQLRETURN(SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)>;
bool readColumnValue(std::int16_t sqlType, QByteArray& buffer, std::uint64_t maxValueBytes, const GetDataCall& getData,
                     QVariant& value);

class ExecuteStmtThread : public QThread {
    Q_OBJECT
public:
    ExecuteStmtThread() = default;
    void run() override;

    QString sql;
    OdbcConnection* connection = nullptr;
    DataTable* dataTable = nullptr;
};

} // namespace MorvaneDMWzd

Q_DECLARE_METATYPE(MorvaneDMWzd::DataTable*)
