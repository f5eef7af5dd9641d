/*
 * Gives each distinct object name one index on first sight, and appends a row and a message per
 * call, so both stay at the same position.
 */
#include "report/ErrorTable.h"

namespace ConversionReport {

void ErrorTable::Add(int kind, std::string_view objectName, std::string_view message)
{
    auto name = m_nameIndex.find(std::string(objectName));
    if (name == m_nameIndex.end()) {
        name = m_nameIndex.emplace(std::string(objectName), static_cast<std::uint32_t>(m_names.size())).first;
        m_names.emplace_back(objectName);
    }
    m_rows.push_back(Row{name->second, kind});
    m_messages.Add(message);
}

} // namespace ConversionReport
