#include "parallel/OutputerAgents.h"

#include "parallel/Columns.h"
#include "parallel/IVQDataExporterMulti.h"

#include "interfaces/StrColDelimiter.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace MultiExportData {

namespace {
// One lock for the LOB file counters of every table and thread.
std::mutex& LobFileMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

COutputerAgentTxt::COutputerAgentTxt(const StrColDelimiter* delimiters, IVQDataExporterMulti* exporter)
    : m_exporter(exporter), m_delimiters(delimiters)
{
}

void COutputerAgentTxt::Reset(unsigned long row)
{
    m_text.str(std::string());
    m_text.clear();
    m_row = static_cast<long>(row);
}

void COutputerAgentTxt::ProcessEvent(const CEvent& event)
{
    if (event.Is("get_lob_file_id"))
        ProcessLOBFileId();
}

void COutputerAgentTxt::ProcessLOBFileId()
{
    unsigned long id = 0;
    {
        std::lock_guard<std::mutex> lock(LobFileMutex());
        id = m_exporter->GetLOBFilesCount();
        m_exporter->SetLOBFilesCount(id + 1);
    }
    if (m_currentRow)
        m_currentRow->NotifyEvent(CEventNominateLobFileId(id));
}

void COutputerAgentTxt::SetCurrentRowBox(RowBox* box)
{
    m_currentRow = box;
    box->Attach(this);
}

const char* COutputerAgentTxt::GetDelimiter(bool last, const IColumnDescription*)
{
    return last ? m_delimiters->m_lineDelimiter : m_delimiters->m_colDelimiter;
}

void COutputerAgentTxt::CalcResultString()
{
    CalcPrefixResultString();
    const auto& columns = m_currentRow->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        const long length = c->GetDataLen();
        if (length >= 0)
            m_text.write(c->GetDataBuffer(), length);
        m_text << GetDelimiter(i + 1 == columns.size(), c->Description());
    }
}

void COutputerAgentINSERT::CalcResultString()
{
    const auto& columns = m_currentRow->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i == 0)
            m_text << (m_row != 0 ? ",(" : "(");
        else
            m_text << ",";
        const auto& c = columns[i];
        if (c->GetDataLen() >= 0) {
            const char* data = c->GetDataBuffer();
            const void* nul = std::memchr(data, 0, static_cast<std::size_t>(c->GetDataLen()));
            m_text.write(data, nul ? static_cast<const char*>(nul) - data : c->GetDataLen());
        }
    }
    m_text << ")" << m_delimiters->m_lineDelimiter;
}

bool COutputerAgentOracleTxt::checkFunOraRaw(const IColumnDescription* c)
{
    return c && c->IsLongData() && c->GetLOBType() == 2 && c->GetColSize() >= 1 && c->GetColSize() <= 2000;
}

void COutputerAgentOracleTxt::CalcPrefixResultString()
{
    const auto& columns = m_currentRow->Columns();
    long length = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        length += std::max(0L, c->GetDataLen());
        if (i + 1 == columns.size())
            length += m_delimiters->m_lineDelimiterLength;
        else if (!checkFunOraRaw(c->Description()))
            length += m_delimiters->m_colDelimiterLength;
    }
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%06ld", length);
    m_text << prefix;
}

const char* COutputerAgentOracleTxt::GetDelimiter(bool last, const IColumnDescription* column)
{
    if (!last && checkFunOraRaw(column))
        return "";
    return COutputerAgentTxt::GetDelimiter(last, column);
}

} // namespace MultiExportData
