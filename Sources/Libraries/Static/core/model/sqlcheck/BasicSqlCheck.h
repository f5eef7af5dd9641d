// A coarse check for SQL keywords standing as whole words in a text (case
// ignored). The object reader drops system-schema names that hold one before
// it puts the others into a catalogue query. The check is no escape: a text
// such as x'||pg_sleep(9)||' holds no keyword and passes, so whoever pastes
// a text into SQL still writes it as a quoted literal.
#pragma once

#include "strings/U8CString.h"

#include <string>
#include <string_view>

class BasicSqlCheck {
public:
    static bool CheckHasKeywords(std::string_view text);
    // The text's bytes up to its terminating NUL.
    static bool CheckHasKeywords(const Vqe::U8CString& text);
    static bool CheckHasKeywordsStdString(const std::string& text);
};
