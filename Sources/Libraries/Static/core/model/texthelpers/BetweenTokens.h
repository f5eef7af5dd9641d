// Replacements made between the tokens of a source text only: the
// no-break and zero-width spaces and the full-width comma that a text
// copied from a word processor carries where a blank or a comma stands.
// The characters of a literal, a quoted name or a comment are the
// object's data and never change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VQDB {

// Whose reading of a script finds its literals, quoted names, comments
// and rows: psql's (the PostgreSQL family), the mysql client's (the MySQL
// family), or, for the other dialects, the flags of TokenRules.
enum class TokenClient { None, Psql, MySql };

// What opens a literal, a quoted name or a comment in a source text.
// Quotes '...', "..." and `...` (a doubled quote stands for itself) and the
// comments -- and /* */ hold in every dialect; the rest by the DBMS. Where a
// client reads the dialect's scripts, its own reader finds them instead
// (ForEachPsqlUnit, MySqlClientReader), so that nothing is replaced inside
// what the client reads as a string or rows, nor left where it reads SQL:
// a client's command (psql's meta-commands, the mysql client's \u, system,
// DELIMITER, ...) keeps its words too, which the client reads itself.
struct TokenRules {
    bool backslashEscapes = false; // 'it\'s' (the MySQL family)
    bool hashComments = false;     // # to the end of the line (the MySQL family)
    bool brackets = false;         // [name] (SQL Server, Sybase, Access)
    bool dollarQuotes = false;     // $tag$ ... $tag$ (the PostgreSQL family)
    bool copyRows = false;         // COPY ... FROM stdin; rows up to "\." (psql's scripts)
    bool nestedComments = false;   // /* a /* b */ c */ is one comment (the PostgreSQL family)
    TokenClient client = TokenClient::None;
};

TokenRules TokenRulesFor(std::int64_t dbmsType);

// The text with every `from` that stands outside literals, quoted names
// and comments written as its `to`, in one pass from the left.
std::string ReplaceBetweenTokens(std::string_view text,
                                 const std::vector<std::pair<std::string_view, std::string_view> >& replacements,
                                 const TokenRules& rules);

// The text with its line ends ("\r\n", "\n\r", a lone "\r") written as
// "\n" between tokens and in comments; a literal, a quoted name, a
// dollar-quoted text and the rows of a COPY keep theirs, which are data (a
// CSV field's "\r\n").
std::string NormalizedLineEnds(std::string_view text, const TokenRules& rules);

// The first quoted name of the text (outside literals and comments) that
// holds one of the bytes of `bytes`, with its quotes; "" when none does.
std::string FirstQuotedNameHolding(std::string_view text, std::string_view bytes, const TokenRules& rules);

} // namespace VQDB
