#include "extraction/CarriedPrograms.h"

#include "reading/scripts/WrittenScriptCheck.h"
#include "dbms/VQDBObjectTypes.h"
#include "sqlcheck/ScriptGate.h"

#include <cctype>

namespace extraction {
namespace {

bool MySqlFamily(std::int64_t type) { return type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB; }

bool StartsWithWords(const std::string& text, const std::string& words)
{
    if (text.size() < words.size())
        return false;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != words[i])
            return false;
    return true;
}

// Whether the server's sql_mode list `mode` names `word` (the list is
// comma-separated words, ANSI standing for ANSI_QUOTES among others).
bool ModeHas(const std::string* mode, const std::string& word)
{
    if (!mode)
        return false;
    std::size_t start = 0;
    while (start <= mode->size()) {
        std::size_t end = mode->find(',', start);
        if (end == std::string::npos)
            end = mode->size();
        std::string item = mode->substr(start, end - start);
        for (char& c : item)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (item == word || (word == "ANSI_QUOTES" && item == "ANSI"))
            return true;
        start = end + 1;
    }
    return false;
}

// Where the mysql client, reading `text` inside a "DELIMITER //" block,
// would end the statement early or take a line as its own command: a "//"
// outside quotes and comments, or a line that opens with the DELIMITER
// command. "" when it reads the text as one statement. The client's
// quotes are the server's: the script sets the mode the program was made
// under before it, so a backslash escapes the next character only where
// that mode has no NO_BACKSLASH_ESCAPES, and never inside a back-quoted
// name, nor inside a double-quoted one under ANSI_QUOTES.
std::string EarlyEnd(const std::string& text, const std::string* sqlMode)
{
    const bool backslashEscapes = !ModeHas(sqlMode, "NO_BACKSLASH_ESCAPES");
    const bool ansiQuotes = ModeHas(sqlMode, "ANSI_QUOTES");
    char quote = 0;
    bool block = false;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (block) {
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                block = false;
                ++i;
            }
            lineStart = c == '\n';
            continue;
        }
        if (quote) {
            if (c == '\\' && backslashEscapes && quote != '`' && !(quote == '"' && ansiQuotes))
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (lineStart) {
            std::size_t at = i;
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
                ++at;
            if (StartsWithWords(text.substr(at), "DELIMITER") &&
                (at + 9 == text.size() || std::isspace(static_cast<unsigned char>(text[at + 9]))))
                return "a line of it opens with DELIMITER, which the mysql client takes as its own command";
        }
        lineStart = c == '\n';
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '#' ||
                   (c == '-' && i + 2 <= text.size() && text[i + 1] == '-' &&
                    (i + 2 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 2]))))) {
            const std::size_t end = text.find('\n', i);
            if (end == std::string::npos)
                break;
            i = end;
            lineStart = true;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*' &&
                   (i + 2 >= text.size() || text[i + 2] != '!')) {
            // A versioned comment (/*!...*/) is read by the client as text
            // of the statement, where its delimiter still counts.
            block = true;
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            return "it holds \"//\" outside its quotes and comments, where the mysql client would end the statement";
        }
    }
    if (quote || block)
        return "a quote or comment of it is not closed, so the mysql client would read the lines after it as part of it";
    return {};
}

// `text` as the server reads it under `sqlMode`, spelled for a reader of
// the default mode: under NO_BACKSLASH_ESCAPES each backslash of a
// literal doubled, under ANSI_QUOTES a double-quoted name back-quoted. The
// check of what a script may run reads the default mode; without this a
// literal the mode ends early would hide the names after it.
std::string InDefaultMode(const std::string& text, const std::string* sqlMode)
{
    const bool backslashEscapes = !ModeHas(sqlMode, "NO_BACKSLASH_ESCAPES");
    const bool ansiQuotes = ModeHas(sqlMode, "ANSI_QUOTES");
    if (backslashEscapes && !ansiQuotes)
        return text;
    std::string out;
    char quote = 0;
    bool block = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (block) {
            out += c;
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                out += '/';
                block = false;
                ++i;
            }
            continue;
        }
        if (quote) {
            const bool name = quote == '`' || (quote == '"' && ansiQuotes);
            if (c == '\\' && !name) {
                out += backslashEscapes && i + 1 < text.size() ? std::string(1, c) + text[++i] : std::string("\\\\");
            } else if (c == quote && i + 1 < text.size() && text[i + 1] == quote) {
                out += quote == '"' && ansiQuotes ? std::string("\"") : std::string(2, c);
                ++i;
            } else if (c == quote) {
                out += quote == '"' && ansiQuotes ? '`' : c;
                quote = 0;
            } else if (c == '`' && quote == '"' && ansiQuotes) {
                out += "``";
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
            out += c == '"' && ansiQuotes ? '`' : c;
        } else if (c == '#' || (c == '-' && i + 2 <= text.size() && text[i + 1] == '-' &&
                                (i + 2 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 2]))))) {
            const std::size_t end = text.find('\n', i);
            out += text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            if (end == std::string::npos)
                break;
            out += '\n';
            i = end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*' && (i + 2 >= text.size() || text[i + 2] != '!')) {
            block = true;
            out += "/*";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string TrimmedRight(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

} // namespace

bool KeepsProgramText(int kind, const DB_VERSION_INFO& source, const DB_VERSION_INFO& target)
{
    if (kind != VQDB_DBO_STOREDPROCEDURE && kind != VQDB_DBO_FUNCTION && kind != VQDB_DBO_TRIGGER)
        return false;
    if (source.dbmsType == VQDB_DB_POSTGRESQL && target.dbmsType == VQDB_DB_POSTGRESQL)
        return true;
    return MySqlFamily(source.dbmsType) && target.dbmsType == VQDB_DB_MySQL;
}

std::string CarriedProgramText(int kind, const std::string& text, const DB_VERSION_INFO& target, std::string& reason,
                               const std::string* sqlMode)
{
    std::string statement = TrimmedRight(text);
    const std::size_t first = statement.find_first_not_of(" \t\r\n");
    statement.erase(0, first == std::string::npos ? statement.size() : first);
    if (statement.empty()) {
        reason = "the source server gave no text of it";
        return {};
    }
    std::string carried;
    DDL::QuotingFamily family = DDL::QuotingFamily::PostgreSql;
    if (target.dbmsType == VQDB_DB_POSTGRESQL) {
        if (kind == VQDB_DBO_TRIGGER) {
            // CREATE TRIGGER of a name that stands fails; from 14 on the
            // server replaces it in place (a constraint trigger it does not).
            if (StartsWithWords(statement, "CREATE TRIGGER ") && target.majorVersion >= 14)
                statement = "CREATE OR REPLACE TRIGGER " + statement.substr(15);
        } else {
            carried = "SET check_function_bodies = false;\n";
        }
        if (statement.back() != ';')
            statement += ";";
        carried += statement + "\n";
    } else {
        family = DDL::QuotingFamily::MySql;
        reason = EarlyEnd(statement, sqlMode);
        if (!reason.empty())
            return {};
        // The delimiter stands on a line of its own: after a last line
        // that is a comment ("-- x"), on that line it would be comment.
        carried = "DELIMITER //\n" + statement + "\n//";
        // The mode is the server's list of words; it goes as a literal,
        // each quote and backslash of it escaped.
        if (sqlMode) {
            std::string literal;
            for (const char c : *sqlMode)
                literal += c == '\'' ? std::string("''") : c == '\\' ? std::string("\\\\") : std::string(1, c);
            carried = "SET SESSION sql_mode = '" + literal + "';\n" + carried;
        }
    }
    if (const std::optional<DDL::QuotingFault> fault = DDL::CheckScriptClientCommands(carried, family)) {
        reason = fault->cause + " (" + fault->name + ")";
        return {};
    }
    return carried;
}

std::string ForeignPlaceRefusal(const std::string& text, bool postgres, const std::string& ownPlace,
                                std::string& mapped, const std::string* sqlMode, const std::string& runPlace,
                                bool carried)
{
    const std::string read = postgres ? text : InDefaultMode(text, sqlMode);
    scriptgate::Places places;
    places.family = postgres ? scriptgate::Family::PostgreSql : scriptgate::Family::MySql;
    // The gate compares the MySQL family's names in lower case.
    places.outSchema = ownPlace;
    std::string placed = runPlace;
    if (!postgres) {
        for (char& c : places.outSchema)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : placed)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!placed.empty() && placed != places.outSchema)
        places.created.insert(placed);
    // Its calls of its own place's routines are of those the run carries
    // beside it; a built-in function the target withholds stays flagged.
    places.ownRoutines = true;
    // No name of the text is the run's but its own place: a schema or
    // database the text itself creates is none.
    const std::string why = scriptgate::Refusal(read, places);
    if (!why.empty())
        return why;
    if (postgres) {
        // Its own schema's names are the run's where the run places it
        // elsewhere: the reader's text qualifies them by the source's.
        if (placed.empty() || placed == ownPlace) {
            mapped = text;
            return {};
        }
        bool ambiguous = false;
        mapped = scriptgate::WithPlace(text, ownPlace, placed, &ambiguous);
        if (ambiguous && carried)
            return "the run places its schema " + ownPlace + " elsewhere, and that name also names a relation, a "
                   "column or a variable of its text, whose qualifiers the run cannot tell from the schema's";
        return {};
    }
    mapped = scriptgate::WithoutQualifier(text, places.family, ownPlace);
    // Under a mode of its own the text is read apart from how it is
    // written: its qualifiers are taken off only where none is to be.
    if (read != text && scriptgate::WithoutQualifier(read, places.family, ownPlace) != read)
        return "its sql_mode (" + *sqlMode + ") reads its quotes otherwise, and the names it qualifies by its own "
               "database " + ownPlace + " are not given to the run's";
    return {};
}

std::string KeptTextRefusal(int kind, const std::string& objectName, const std::string& reason)
{
    const char* word = kind == VQDB_DBO_STOREDPROCEDURE ? "procedure"
                       : kind == VQDB_DBO_FUNCTION      ? "function"
                       : kind == VQDB_DBO_VIEW          ? "view"
                                                        : "trigger";
    return std::string(word) + " " + objectName + ": its text is not carried as the source server wrote it: " + reason +
           ": needs manual work";
}

} // namespace extraction
