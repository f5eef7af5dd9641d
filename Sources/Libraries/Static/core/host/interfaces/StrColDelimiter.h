// The run's record of data-file delimiters: the column and line delimiters
// as written and as the user gave them, the quote character, and the
// placeholders that stand for a delimiter found inside a value. The
// converter builds one per run for its target and owns it; every writer of
// data files, in the converter and in the export library, reads the fields
// directly, so the layout is shared by both deliverables.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

struct StrColDelimiter {
    explicit StrColDelimiter(const DB_VERSION_INFO& target);

    char m_colDelimiter[2048];       // written between values
    char m_colDelimiterText[2048];   // as the user wrote it, escapes unresolved
    int m_colDelimiterLength;        // in characters
    char m_lineDelimiter[2048];      // written after the last value of a row
    char m_lineDelimiterText[2048];  // as the user wrote it
    char m_statementLineBreak[4];    // inside generated statements (INSERT ... VALUES)
    int m_lineDelimiterLength;       // in characters
    bool m_lineDelimiterDefault;     // no setting gave a line delimiter yet
    char m_quote;                    // encloses values
    Vqe::U8CString m_colPlaceholder;  // stands for a column delimiter inside a value
    Vqe::U8CString m_linePlaceholder; // stands for a line delimiter inside a value
};
