// An export connection of its own to the source data source: the parallel
// download threads and the statistics steps each read through one, so that
// no two of them share a statement. It opens its connection over the
// session's ODBC environment with the session's data source and login.
#pragma once

#include "interfaces/IDBConnection.h"

#include <memory>
#include <string>

class IVQDBDatabaseSession;

class CConnExportData : public IDBConnection {
public:
    explicit CConnExportData(std::shared_ptr<IVQDBDatabaseSession> session);
    ~CConnExportData() override;
    CConnExportData(const CConnExportData&) = delete;
    CConnExportData& operator=(const CConnExportData&) = delete;

    short Connect() override;
    short Disconnect() override;
    short CloseStatement() override;
    short SQLExecDirect(const Vqe::U8CString& query) override;
    short SQLGetNumberColumnsFromExec(short* count) override;
    short SQLColAttribute(unsigned short column, unsigned short field, Vqe::U8CString& text, long* number) override;
    short SQLFetch() override;
    short SQLBindParameter(int column, short bindType, void* buffer, const long& bufferLength,
                           long& indicator) override;
    short SQLGetData(IMemoryAgent* agent) override;
    const char* GetLastErrorMessage() override;

    // The connection string Connect hands the driver, password included:
    // for the driver only, never for a trace or a log.
    static std::string BuildConnectionString(const char* dsn, const char* user, const char* password, int dbmsType);
    // One attribute value as ODBC reads it back unchanged: braced, with "}"
    // doubled, when it holds ";", "{", "}" or blanks at either end.
    static std::string AttributeValue(const std::string& value);

    const Vqe::U8CString& GetDiagMessage() const { return m_diagMessage; }

private:
    short ReadData(int column, short type, void* buffer, long length, long& indicator);
    short ReadAvailable(int column, short type, long& indicator);
    void SetErrorMessage(short kind);
    void SetDiagMessage(short kind, int column, const char* context);
    short DropStatement();

    void* m_env = nullptr;
    void* m_dbc = nullptr;
    void* m_stmt = nullptr;
    bool m_sqlite = false;  // names beyond the BMP go through the narrow entry points
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    Vqe::U8CString m_lastErrorMessage;
    Vqe::U8CString m_diagMessage;
};
