#include "engine/ConvertRows.h"

#include "exporter/IVQDataExporterInternal.h"
#include "outputers/DataOutputer.h"

#include "manager/ODBCManager.h"
#include "text/SystemError.h"

#include "interfaces/IMorvane.h"
#include "interfaces/KrvOut.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/logging/LogWrapper.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

int CConvertRows::Fail(const char* action)
{
    CSystemError error;
    CLogWrapper::WriteLog("Failed");
    CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", error.GetErrorMessage(action));
    return -1;
}

int CConvertRows::compute(std::shared_ptr<IVQDBTableInfo> table)
{
    const int format = m_host->GetOutFormat();
    if (format != 0 && format != 2)
        throw std::runtime_error("CConvertRows: rows of this output format are not built yet");
    CODBCManager* connection = m_exporter->GetOdbcManager();
    const StrColDelimiter* delim = m_host->GetDelim();
    if (!connection || !delim)
        throw std::runtime_error("CConvertRows: no connection or delimiters");
    const std::string columnDelimiter = format == 2 ? std::string("\t") : std::string(delim->m_colDelimiter);
    const std::string lineDelimiter = delim->m_lineDelimiter;

    std::vector<char> path(65536);
    m_exporter->DefineOutputFile(path.data(), path.size());
    std::unique_ptr<IDataOutputer> out(IDataOutputer::Factory(m_outputerKind, m_host));
    if (path[0] == '\0' || !out->CreateOutputer(path.data()))
        return Fail("Creating text file");

    m_rows = 0;
    m_bytes = 0;
    const unsigned long last = m_exporter->GetLastNotSkippedCol();
    std::string row;
    for (;;) {
        const short fetched = connection->SQLFetch();
        if (fetched == 100)
            break;
        if (fetched != 0 && fetched != 1) {
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", connection->GetErrorMessage().c_str());
            out->Destroy();
            return -1;
        }
        row.clear();
        bool first = true;
        for (unsigned long i = 0; i < last; ++i) {
            RSColumnDesc* column = m_exporter->GetColumnDesc(i);
            if (!column || column->excluded)
                continue;
            if (!first)
                row += columnDelimiter;
            first = false;
            column->rowConverted = false;
            std::string value;
            bool null = false;
            if (!column->longData) {
                column->UpdateData();
                null = column->lengthIndicator == -1;
                if (!null)
                    value.assign(column->buffer(), static_cast<std::size_t>(column->lengthIndicator));
            } else {
                for (short piece = 1; piece == 1;) {
                    piece = connection->SQLGetData(column, -1, nullptr, false);
                    if (piece < 0) {
                        CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                                               connection->GetErrorMessage().c_str());
                        out->Destroy();
                        return -1;
                    }
                    if (column->lengthIndicator == -1) {
                        null = true;
                        break;
                    }
                    value.append(column->buffer(), static_cast<std::size_t>(column->lengthIndicator));
                }
            }
            if (!null)
                row += m_exporter->EncloseColumnData(value.c_str()).str();
        }
        row += lineDelimiter;
        if (out->WriteBuffer(row.data(), row.size()) < 0) {
            out->Destroy();
            return -1;
        }
        m_bytes += row.size();
        ++m_rows;
    }
    errno = 0;
    if (!out->Destroy())
        return Fail("Writing to the text file");
    CLogWrapper::WriteLogF("\nTable data exported: %llu rows.", static_cast<unsigned long long>(m_rows));
    (void)table;
    return 0;
}

int CConvertRows::computeRowsCount(std::shared_ptr<IVQDBTableInfo>, bool)
{
    // The first row carries the figures the DDL-only export reads.
    CODBCManager* connection = m_exporter->GetOdbcManager();
    if (connection) {
        const short fetched = connection->SQLFetch();
        if (fetched == 0 || fetched == 1)
            for (auto& column : connection->Columns())
                if (!column.longData)
                    column.UpdateData();
    }
    return 0;
}
