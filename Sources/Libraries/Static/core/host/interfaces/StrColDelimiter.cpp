#include "interfaces/StrColDelimiter.h"

#include <cstring>

StrColDelimiter::StrColDelimiter(const DB_VERSION_INFO& target)
{
    std::memset(m_colDelimiter, 0, sizeof m_colDelimiter);
    std::memset(m_colDelimiterText, 0, sizeof m_colDelimiterText);
    std::memset(m_lineDelimiter, 0, sizeof m_lineDelimiter);
    std::memset(m_lineDelimiterText, 0, sizeof m_lineDelimiterText);
    std::memset(m_statementLineBreak, 0, sizeof m_statementLineBreak);

    // NonStop SQL's loader reads comma-separated values quoted with an
    // apostrophe; every other target starts from blank and double quote.
    const bool nonStop = target.dbmsType == VQDB_DB_HPNonStop;
    m_colDelimiter[0] = nonStop ? ',' : ' ';
    m_colDelimiterText[0] = m_colDelimiter[0];
    m_colDelimiterLength = 1;
    std::memcpy(m_lineDelimiter, "\r\n", 2);
    std::memcpy(m_lineDelimiterText, "\\r\\n", 4);
    std::memcpy(m_statementLineBreak, "\r\n", 2);
    m_lineDelimiterLength = 2;
    m_lineDelimiterDefault = true;
    m_quote = nonStop ? '\'' : '"';

    // Sybase IQ's loader takes no underscores in its replacement markers.
    const bool sybaseIq = target.dbmsType == VQDB_DB_SYBASE && target.dbmsSubType == 3;
    m_colPlaceholder = sybaseIq ? "CDEL" : "__MORVANE_CDEL__";
    m_linePlaceholder = sybaseIq ? "LDEL" : "__MORVANE_LDEL__";
}
