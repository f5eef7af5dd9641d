#include "query/OdbcConnection.h"

#include "connector/ApiODBC.h"
#include "connector/DBConnector.h"

#include <QElapsedTimer>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace MorvaneDMWzd {
namespace {

const int kMetaTypes = (qRegisterMetaType<DataTable*>("DataTable*"), 0);

bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

} // namespace

DataRow::DataRow(DataTable* owner, int columns) : table(owner)
{
    for (int i = 0; i < columns; ++i) {
        values.append(QVariant());
        buffers.append(QByteArray(static_cast<qsizetype>(bufferSize), '\0'));
    }
}

DataTable::DataTable(QObject* parent) : QAbstractTableModel(parent) { (void)kMetaTypes; }

DataTable::~DataTable()
{
    clear();
}

// Cells have no children, as Qt's views expect of a table.
int DataTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int DataTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

QVariant DataTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= rows.size())
        return {};
    const DataRow* row = rows[index.row()];
    if (index.column() < 0 || index.column() >= row->values.size())
        return {};
    return row->values[index.column()].toString();
}

QVariant DataTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columns.size() ? QVariant(columns[section]->columnName) : QVariant();
    return section < rows.size() ? QVariant(section + 1) : QVariant();
}

bool DataTable::insertRows(int first, int count, const QModelIndex& parent)
{
    if (count < 1)
        return false;
    beginInsertRows(parent, first, first + count - 1);
    endInsertRows();
    return true;
}

bool DataTable::insertColumns(int first, int count, const QModelIndex& parent)
{
    if (count < 1)
        return false;
    beginInsertColumns(parent, first, first + count - 1);
    endInsertColumns();
    return true;
}

DataRow* DataTable::getRow(int row) const { return row >= 0 && row < rows.size() ? rows[row] : nullptr; }

void DataTable::clear()
{
    beginResetModel();
    if (!rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(rows.size()) - 1);
        qDeleteAll(rows);
        rows.clear();
        endRemoveRows();
    }
    if (!columns.isEmpty()) {
        beginRemoveColumns(QModelIndex(), 0, static_cast<int>(columns.size()) - 1);
        qDeleteAll(columns);
        columns.clear();
        endRemoveColumns();
    }
    endResetModel();
    QMutexLocker lock(&m_pendingLock);
    qDeleteAll(m_pendingRows);
    m_pendingRows.clear();
    qDeleteAll(m_pendingColumns);
    m_pendingColumns.clear();
}

void DataTable::postColumns(QList<DataColumn*> made)
{
    QMutexLocker lock(&m_pendingLock);
    m_pendingColumns += made;
}

void DataTable::postRow(DataRow* row)
{
    QMutexLocker lock(&m_pendingLock);
    m_pendingRows.append(row);
}

void DataTable::acceptColumns(DataTable* table)
{
    if (table != this)
        return;
    QList<DataColumn*> made;
    {
        QMutexLocker lock(&m_pendingLock);
        made.swap(m_pendingColumns);
    }
    if (made.isEmpty())
        return;
    const int first = static_cast<int>(columns.size());
    beginInsertColumns(QModelIndex(), first, first + static_cast<int>(made.size()) - 1);
    columns += made;
    endInsertColumns();
}

void DataTable::acceptRow(DataTable* table)
{
    if (table != this)
        return;
    DataRow* row = nullptr;
    {
        QMutexLocker lock(&m_pendingLock);
        if (m_pendingRows.isEmpty())
            return;
        row = m_pendingRows.takeFirst();
    }
    // Announced at the end, where it goes.
    const int at = static_cast<int>(rows.size());
    beginInsertRows(QModelIndex(), at, at);
    rows.append(row);
    endInsertRows();
}

OdbcConnection::OdbcConnection() : QObject(nullptr) {}

OdbcConnection::~OdbcConnection() { releaseHandles(); }

void OdbcConnection::releaseHandles() { ApiODBC::ReleaseConnection(connection, environment); }

bool OdbcConnection::isOpened()
{
    if (!connection)
        return false;
    SQLULEN dead = 0;
    const SQLRETURN rc = SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, sizeof dead, nullptr);
    return succeeded(rc) && dead == SQL_CD_FALSE;
}

bool OdbcConnection::open()
{
    const QString asked = dataSource + QChar(0x1F) + userName;
    if (isOpened() && openedFor == asked)
        return true;
    releaseHandles();
    openedFor.clear();
    if (!check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment), environment, SQL_HANDLE_ENV)) {
        environment = nullptr;
        return false;
    }
    if (!check(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
               environment, SQL_HANDLE_ENV)) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        environment = nullptr;
        return false;
    }
    if (!check(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection), connection, SQL_HANDLE_DBC)) {
        if (connection)
            SQLFreeHandle(SQL_HANDLE_DBC, connection);
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        connection = nullptr;
        environment = nullptr;
        return false;
    }
    SQLSetConnectAttr(connection, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), SQL_IS_UINTEGER);
    SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), SQL_IS_UINTEGER);
    // Braced as the source connector writes it; built for the call alone,
    // so it is kept nowhere.
    QString text = DBConnector::connectionString(dataSource, userName, password);
    QString completed;
    const SQLRETURN rc = ApiODBC::SQLDriverConnectW(connection, nullptr, text, completed, SQL_DRIVER_NOPROMPT);
    text.fill(QLatin1Char(' '));
    completed.fill(QLatin1Char(' '));
    if (!check(rc, connection, SQL_HANDLE_DBC)) {
        // A refused login leaves no connection behind: the page says
        // "Disconnected", never the data source before.
        releaseHandles();
        return false;
    }
    openedFor = asked;
    return true;
}

void OdbcConnection::closeConnection()
{
    if (isOpened())
        releaseHandles();
}

QString OdbcConnection::connectionInfo()
{
    if (!connection)
        return QStringLiteral("Disconnected");
    QString server, database;
    if (ApiODBC::SQLGetInfoW(connection, SQL_SERVER_NAME, server) != SQL_SUCCESS)
        return {};
    ApiODBC::SQLGetInfoW(connection, SQL_DATABASE_NAME, database);
    if (!server.isEmpty())
        return QStringLiteral("Connected to ") + server + QLatin1Char('/') + database;
    if (!database.isEmpty())
        return QStringLiteral("Connected to ") + database;
    return {};
}

bool OdbcConnection::check(short rc, SQLHANDLE handle, short handleType) const
{
    if (rc == SQL_SUCCESS)
        return true;
    if (handle) {
        for (SQLSMALLINT record = 1;; ++record) {
            QString state, text;
            SQLINTEGER native = 0;
            const SQLRETURN got = ApiODBC::SQLGetDiagRecW(handleType, handle, record, state, &native, text);
            if (got == SQL_NO_DATA || !succeeded(got))
                break;
            const bool skipped = native == 0 || (native == 8180 && state == QLatin1String("42000"));
            if (!skipped) {
                const QString kind = state == QLatin1String("01000") || state == QLatin1String("00000")
                                         ? QStringLiteral("warning")
                                         : QStringLiteral("error");
                emit message(dataTable, QStringLiteral("%1 %2, state %3: %4").arg(kind).arg(native).arg(state, text));
            }
            if (got != SQL_SUCCESS)
                break;
        }
    }
    return rc == SQL_SUCCESS_WITH_INFO;
}

void OdbcConnection::cancelCurrentStatement()
{
    QMutexLocker lock(&cancelLock);
    cancelRequested = true;
}

void OdbcConnection::closeCurrentStatement()
{
    if (statement)
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    statement = nullptr;
    setQueryState(Idle);
}

void OdbcConnection::setQueryState(QueryState state)
{
    if (state == currentQueryState)
        return;
    currentQueryState = state;
    emit queryStateChanged(dataTable, static_cast<int>(state));
}

int OdbcConnection::execute(const QString& sql)
{
    {
        QMutexLocker lock(&cancelLock);
        cancelRequested = false;
    }
    if (!isOpened()) {
        setQueryState(Idle);
        emit executeFinished(dataTable);
        return 0;
    }
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
    if (!check(rc, connection, SQL_HANDLE_DBC)) {
        statement = nullptr;
        setQueryState(Idle);
        emit executeFinished(dataTable);
        return rc;
    }
    setQueryState(Executing);
    rc = ApiODBC::SQLExecDirectW(statement, sql);
    if (rc == SQL_NO_DATA || !checkStmt(rc, statement)) {
        closeCurrentStatement();
        emit executeFinished(dataTable);
        return rc;
    }
    if (rc == SQL_SUCCESS)
        emit message(dataTable, QStringLiteral("Query executed successfully."));
    SQLSMALLINT n = 0;
    rc = SQLNumResultCols(statement, &n);
    if (!checkStmt(rc, statement) || n < 1) {
        closeCurrentStatement();
        emit executeFinished(dataTable);
        return rc;
    }
    QList<DataColumn*> made;
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(n); ++i) {
        auto* column = new DataColumn();
        ApiODBC::SQLColAttributeW(statement, i, SQL_DESC_TYPE_NAME, column->typeName, nullptr);
        SQLSMALLINT type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        ApiODBC::SQLDescribeColW(statement, i, column->columnName, &type, &size, &digits, &nullable);
        column->sqlType = type;
        column->columnSize = static_cast<std::uint16_t>(size & 0xFFFF);
        column->decimalDigits = digits;
        column->nullable = nullable;
        made.append(column);
    }
    m_columnCount = static_cast<int>(made.size());
    m_columnTypes.clear();
    for (const DataColumn* column : made)
        m_columnTypes.append(column->sqlType);
    dataTable->postColumns(made);
    emit columnsInserted(dataTable);
    executeFetch();
    emit executeFinished(dataTable);
    return rc;
}

int OdbcConnection::executeFetch()
{
    QElapsedTimer timer;
    timer.start();
    int fetched = 0;
    if (m_columnCount < 1 || fetchLimit < 1) {
        closeCurrentStatement();
        return 0;
    }
    SQLRETURN rc = SQL_SUCCESS;
    for (;;) {
        rc = SQLFetch(statement);
        if (rc == SQL_NO_DATA || !checkStmt(rc, statement))
            break;
        auto* row = new DataRow(dataTable, m_columnCount);
        bool failed = false;
        for (int column = 0; column < m_columnCount && !failed; ++column)
            failed = !readValue(*row, column);
        if (failed) {
            delete row;
            rc = SQL_ERROR;
            break;
        }
        dataTable->postRow(row);
        emit rowFetched(dataTable);
        ++fetched;
        {
            QMutexLocker lock(&cancelLock);
            if (cancelRequested) {
                cancelRequested = false;
                break;
            }
        }
        if (fetched >= fetchLimit)
            break;
    }
    closeCurrentStatement();
    if (fetched > 0)
        emit message(dataTable, QStringLiteral("%1 rows fetched is %2 milliseconds.").arg(fetched).arg(timer.elapsed()));
    return rc;
}

bool OdbcConnection::readValue(DataRow& row, int column)
{
    const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(column + 1);
    return readColumnValue(m_columnTypes.value(column), row.buffers[column], maxValueBytes,
                           [this, number](SQLSMALLINT target, SQLPOINTER at, SQLLEN length, SQLLEN* indicator) {
                               return SQLGetData(statement, number, target, at, length, indicator);
                           },
                           row.values[column]);
}

bool readColumnValue(std::int16_t type, QByteArray& buffer, std::uint64_t maxValueBytes, const GetDataCall& getData,
                     QVariant& value)
{
    if (type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY) {
        std::memcpy(buffer.data(), "(BLOB)", 7);
        value = QStringLiteral("(BLOB)");
        return true;
    }
    const bool wide = type == SQL_WCHAR || type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
    SQLLEN indicator = SQL_NULL_DATA;
    qsizetype size = buffer.size();
    qsizetype offset = 0;
    qsizetype received = 0;
    bool any = false;
    for (;;) {
        const SQLRETURN rc = getData(wide ? SQL_C_WCHAR : SQL_C_CHAR, buffer.data() + offset,
                                     static_cast<SQLLEN>(size - offset), &indicator);
        if (rc == SQL_ERROR)
            return false;
        if (!succeeded(rc))
            break;
        if (indicator == SQL_NULL_DATA) {
            value = QVariant();
            return true;
        }
        any = true;
        if (wide) {
            if (rc == SQL_SUCCESS) {
                received = offset + std::max<SQLLEN>(indicator, 0);
                break;
            }
            // Cut: the buffer is full but for its terminator. Grow by what
            // the driver says remains, or double when it does not say; a
            // buffer never shrinks.
            received = size - 2;
            const qsizetype grown =
                indicator == SQL_NO_TOTAL || indicator < 1 ? 2 * size : size + static_cast<qsizetype>(indicator);
            size = std::max(size, grown);
            buffer.resize(size, '\0');
            offset = received;
            if (static_cast<std::uint64_t>(received) >= maxValueBytes)
                break;
        } else {
            if (rc == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && indicator <= size - offset))
                break;
            offset = size - 1;
            size = 2 * size;
            buffer.resize(size, '\0');
            if (static_cast<std::uint64_t>(offset) >= maxValueBytes)
                break;
        }
    }
    if (!any) {
        value = QVariant();
        return true;
    }
    if (wide) {
        received = std::min(received, size);
        value = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.constData()), received / 2);
    } else {
        const qsizetype end = buffer.indexOf('\0');
        value = QString::fromLocal8Bit(buffer.constData(), end < 0 ? buffer.size() : end);
    }
    return true;
}

void ExecuteStmtThread::run()
{
    connection->setDataTable(dataTable);
    connection->execute(sql);
    connection->setDataTable(nullptr);
}

} // namespace MorvaneDMWzd
