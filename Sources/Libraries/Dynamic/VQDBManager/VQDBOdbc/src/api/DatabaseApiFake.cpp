/*
 * Answers the two identifier-case questions of SQLGetInfo from the session's stored version, with
 * no driver involved, and refuses other information types with -1.
 */
#include "api/DatabaseApiFake.h"

#include "dbms/IdentifierRules.h"

#include <cstring>

namespace {
constexpr CDatabaseApi::USmall kIdentifierCase = 28;        // SQL_IDENTIFIER_CASE
constexpr CDatabaseApi::USmall kQuotedIdentifierCase = 93;  // SQL_QUOTED_IDENTIFIER_CASE
} // namespace

CDatabaseApi::Return CDatabaseApiFake::SQLGetInfo(Handle, USmall type, Pointer value, Small, Small*)
{
    std::uint16_t answer = 0;
    if (type == kIdentifierCase)
        answer = VQDBGetIdentifierCaseGuess(m_version);
    else if (type == kQuotedIdentifierCase)
        answer = VQDBGetQuotedIdentifierCaseGuess(m_version);
    else
        return -1;
    // A null buffer still gives success; a refused type has already returned, leaving the buffer
    // untouched.
    if (value)
        std::memcpy(value, &answer, sizeof answer);
    return 0;
}
