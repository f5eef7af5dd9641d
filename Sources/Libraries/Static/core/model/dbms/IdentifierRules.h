// The identifier rules of every DBMS and language: reserved words, the
// characters that enclose a quoted name, maximum lengths per identifier kind,
// the characters that may start or continue a name, case folding of
// unquoted and quoted names, statement ends, variable prefixes and default
// schemas. Free functions over a version record; none keeps state.
//
// Versions are compared as unsigned numbers, so an unknown version (-1) is
// newer than every threshold, and an unknown subtype equals no listed one.
#pragma once

#include "dbms/DBMSTypes.h"
#include "dbms/ReservedWords.h"
#include "strings/U8CString.h"

#include <cstdint>

// Identifier-case codes, as ODBC reports them for SQL_IDENTIFIER_CASE and
// SQL_QUOTED_IDENTIFIER_CASE.
enum : std::uint16_t {
    VQDB_IDENTIFIER_CASE_UPPER = 1,
    VQDB_IDENTIFIER_CASE_LOWER = 2,
    VQDB_IDENTIFIER_CASE_SENSITIVE = 3,
    VQDB_IDENTIFIER_CASE_MIXED = 4,
};

// Enclose characters as code points; 0 where the DBMS has none.
unsigned int GetDBMSEncloseCharOpen(DB_VERSION_INFO version);
unsigned int GetDBMSEncloseCharClose(DB_VERSION_INFO version);
char GetDBMSEncloseOpenAsChar(DB_VERSION_INFO version);
char GetDBMSEncloseCloseAsChar(DB_VERSION_INFO version);

// Sybase editions other than ASE double the double quotes inside a name.
Vqe::U8CString EscIdentifier(DB_VERSION_INFO version, const Vqe::U8CString& name);
Vqe::U8CString UnEscIdentifier(DB_VERSION_INFO version, const Vqe::U8CString& name);
bool IsIdentifierQuoted(const char* name, DB_VERSION_INFO version, const char* quote);

// The name as one delimited identifier of the DBMS's family: "..." for the
// PostgreSQL family, Oracle, DB2 and most others, `...` for the MySQL
// family, [...] for SQL Server and the Sybase servers that use brackets,
// with the closing quote doubled inside. Whatever the name holds, the text
// stays one identifier: a quote, a semicolon or a line break in it cannot
// end the name and start a statement.
Vqe::U8CString QuoteIdentifier(DB_VERSION_INFO version, const Vqe::U8CString& name);
// QuoteIdentifier of the MySQL family (`...`, a back quote doubled), for
// the names a catalogue query of its servers takes from the catalogue.
std::string MySqlQuotedName(const std::string& name);
// A name as a catalogue stores it, written so that the DBMS reads back
// exactly that name: bare when it is a plain ASCII name that is no reserved
// word and that the DBMS's folding of unquoted names leaves as it is,
// QuoteIdentifier otherwise.
Vqe::U8CString StoredNameAsIdentifier(DB_VERSION_INFO version, const Vqe::U8CString& name);

// The longest identifier of the kind (enVQDB_DATABASE_OBJECT); 0 when no
// length applies. name accompanies the request (SQL Server temporary
// tables) and may be null.
int GetDBMSMaxIdentifierSize(std::int64_t kind, DB_VERSION_INFO version, const char* name);

// Whether the text is well-formed UTF-8 (no over-long forms, surrogates or
// code points above U+10FFFF); the empty text is.
bool IsIdentifierInUtf8(const Vqe::U8CString& text);
// True when the code point may not begin, respectively continue, an
// identifier of the kind. The code-page name is not used for UTF-8 text.
bool IsDBMSNotAllowedCharFPosUtf8(DB_VERSION_INFO version, std::int64_t kind, unsigned int codePoint,
                                  const char* codePage);
bool IsDBMSNotAllowedCharUtf8(DB_VERSION_INFO version, std::int64_t kind, unsigned int codePoint,
                              const char* codePage, bool strict);
// The same for single-byte text. With an empty code-page name only ASCII is
// allowed and an ASCII letter or digit counts as both.
bool IsDBMSNotAllowedCharFPos(DB_VERSION_INFO version, std::int64_t kind, int value, const char* codePage);
bool IsDBMSNotAllowedChar(DB_VERSION_INFO version, std::int64_t kind, int value, const char* codePage,
                          bool codePageFlag);

// Removes what the DBMS refuses in a name of the kind: the fifteen
// path and quoting characters from MySQL, Ingres and SingleStore table
// names, trailing white space from SQL Server column names.
Vqe::U8CString DeleteNotValidChar(const Vqe::U8CString& name, std::int64_t kind, DB_VERSION_INFO version);
Vqe::U8CString VQDBReplaceInvalidHirdbProcedureNameSymbols(const char* name);

std::uint16_t VQDBGetIdentifierCaseGuess(DB_VERSION_INFO version);
std::uint16_t VQDBGetQuotedIdentifierCaseGuess(DB_VERSION_INFO version);

// The name as the source DBMS stores it.
Vqe::U8CString NormalizeRegularIdentifier(const char* name, DB_VERSION_INFO source, DB_VERSION_INFO target,
                                          std::uint16_t identifierCase);
// Drops the opening quote and, when the name ends with the matching closing
// quote, that one too; an unclosed name keeps its last character.
Vqe::U8CString NormalizeQuotedIdentifier(const char* name, DB_VERSION_INFO version, std::uint16_t quotedCase,
                                         const char* quote);
Vqe::U8CString NormalizeIdentifier(const char* name, DB_VERSION_INFO source, DB_VERSION_INFO target,
                                   std::uint16_t identifierCase, const char* quote, std::uint16_t quotedCase);

Vqe::U8CString GetDBMStatementDelimeter(DB_VERSION_INFO version);
Vqe::U8CString DBMSVariablePrefix(DB_VERSION_INFO version);
Vqe::U8CString GetDefaultSchema(DB_VERSION_INFO version);
// False for the DBMS's built-in pseudo-schemas ("guest", "public").
bool VQDBIsValidSchemaName(DB_VERSION_INFO version, const Vqe::U8CString& schema);
// The table types with which the catalogue asks the ODBC driver for tables.
Vqe::U8CString GetVQDBDBTableType(std::uint64_t type, std::uint64_t subType);
bool IsSourceDBSupportedByConverter(DB_VERSION_INFO source, DB_VERSION_INFO target, int flags);
