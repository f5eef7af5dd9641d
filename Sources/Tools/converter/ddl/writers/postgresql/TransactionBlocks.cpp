#include "ddl/writers/postgresql/TransactionBlocks.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace DDL {

namespace {

struct Statement {
    std::size_t start = 0;
    std::size_t end = 0;
    long line = 0;
    // Only blanks stand between the line's start and the statement's.
    bool beginsLine = false;
    std::size_t lineStart = 0;
};

bool IsWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// The top-level statements of a psql script: strings, quoted names,
// dollar-quoted bodies and comments are passed over, psql's meta-command
// lines between statements and the data of a COPY ... FROM stdin too.
// False when the script holds what this reading cannot follow: a backslash
// inside a statement, a text left open, psql's own conditionals.
bool Split(const std::string& t, std::vector<Statement>& out)
{
    std::size_t i = 0;
    long line = 1;
    const std::size_t n = t.size();
    auto to = [&](std::size_t end) {
        for (; i < end && i < n; ++i)
            if (t[i] == '\n')
                ++line;
    };
    auto lineEnd = [&](std::size_t from) {
        const std::size_t at = t.find('\n', from);
        return at == std::string::npos ? n : at;
    };
    auto skipBlockComment = [&]() {
        int depth = 0;
        while (i < n) {
            if (t.compare(i, 2, "/*") == 0) {
                ++depth;
                to(i + 2);
            } else if (t.compare(i, 2, "*/") == 0) {
                to(i + 2);
                if (--depth == 0)
                    return true;
            } else {
                to(i + 1);
            }
        }
        return false;
    };
    bool copyFromInput = false;
    while (i < n) {
        if (copyFromInput) {
            // The rows up to the line "\." are data.
            copyFromInput = false;
            bool ended = false;
            while (i < n) {
                const std::size_t end = lineEnd(i);
                const std::string_view row(t.data() + i, end - i);
                to(end + 1);
                if (row == "\\." || row == "\\.\r") {
                    ended = true;
                    break;
                }
            }
            if (!ended)
                return false;
            continue;
        }
        const char c = t[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            to(i + 1);
            continue;
        }
        if (t.compare(i, 2, "--") == 0) {
            to(lineEnd(i));
            continue;
        }
        if (t.compare(i, 2, "/*") == 0) {
            if (!skipBlockComment())
                return false;
            continue;
        }
        if (c == '\\') {
            const std::size_t end = lineEnd(i);
            const std::string_view meta(t.data() + i, end - i);
            for (const char* conditional : {"\\if", "\\elif", "\\else", "\\endif"})
                if (meta.substr(0, std::string_view(conditional).size()) == conditional)
                    return false;
            to(end);
            continue;
        }
        Statement s;
        s.start = i;
        s.line = line;
        const std::size_t before = s.start == 0 ? std::string::npos : t.rfind('\n', s.start - 1);
        s.lineStart = before == std::string::npos ? 0 : before + 1;
        s.beginsLine = std::all_of(t.begin() + static_cast<std::ptrdiff_t>(s.lineStart),
                                   t.begin() + static_cast<std::ptrdiff_t>(s.start),
                                   [](char b) { return b == ' ' || b == '\t'; });
        bool ended = false;
        while (i < n && !ended) {
            const char d = t[i];
            if (d == ';') {
                to(i + 1);
                ended = true;
            } else if (t.compare(i, 2, "--") == 0) {
                to(lineEnd(i));
            } else if (t.compare(i, 2, "/*") == 0) {
                if (!skipBlockComment())
                    return false;
            } else if (d == '\'') {
                const bool escapes = i > 0 && (t[i - 1] == 'E' || t[i - 1] == 'e') && (i < 2 || !IsWordByte(t[i - 2]));
                to(i + 1);
                bool closed = false;
                while (i < n) {
                    if (escapes && t[i] == '\\') {
                        to(i + 2);
                    } else if (t[i] == '\'') {
                        if (i + 1 < n && t[i + 1] == '\'') {
                            to(i + 2);
                        } else {
                            to(i + 1);
                            closed = true;
                            break;
                        }
                    } else {
                        to(i + 1);
                    }
                }
                if (!closed)
                    return false;
            } else if (d == '"') {
                const std::size_t close = t.find('"', i + 1);
                if (close == std::string::npos)
                    return false;
                to(close + 1);
                // A doubled quote goes on with the name.
            } else if (d == '$' && !(i > 0 && IsWordByte(t[i - 1]))) {
                std::size_t j = i + 1;
                while (j < n && t[j] != '$' && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '_' ||
                                                static_cast<unsigned char>(t[j]) >= 0x80))
                    ++j;
                const bool tag = j < n && t[j] == '$' && !(j > i + 1 && std::isdigit(static_cast<unsigned char>(t[i + 1])));
                if (!tag) {
                    to(i + 1);
                    continue;
                }
                const std::string quote = t.substr(i, j + 1 - i);
                const std::size_t close = t.find(quote, j + 1);
                if (close == std::string::npos)
                    return false;
                to(close + quote.size());
            } else if (d == '\\') {
                return false;
            } else {
                to(i + 1);
            }
        }
        s.end = i;
        out.push_back(s);
        // COPY ... FROM stdin: its rows follow the statement's line.
        std::string upper;
        for (std::size_t k = s.start; k < s.end; ++k)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(t[k])));
        if (upper.rfind("COPY", 0) == 0 && upper.find("FROM STDIN") != std::string::npos) {
            to(lineEnd(i) + 1);
            copyFromInput = true;
        }
    }
    return true;
}

// The statement's first words, upper-cased keywords and all, as a psql
// single-quoted argument may carry them: no quote, backslash or control
// character.
std::string Shown(const std::string& t, const Statement& s)
{
    std::string shown;
    int words = 0;
    bool blank = false;
    for (std::size_t k = s.start; k < s.end && shown.size() < 60; ++k) {
        const char c = t[k];
        if (c == ';')
            break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !shown.empty();
            continue;
        }
        if (blank) {
            if (++words == 3)
                break;
            shown += ' ';
            blank = false;
        }
        const auto u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u == 0x7F || c == '\'' || c == '\\') ? '?' : c;
    }
    return shown;
}

std::string FirstWord(const std::string& t, const Statement& s, int index)
{
    std::size_t k = s.start;
    for (int w = 0;; ++w) {
        while (k < s.end && !IsWordByte(t[k]))
            ++k;
        std::string word;
        while (k < s.end && IsWordByte(t[k]))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(t[k++])));
        if (w == index || word.empty())
            return word;
    }
}

std::string PsqlQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "''";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out + "'";
}

constexpr int kNoteLines = 3;
constexpr std::size_t kNamedStatements = 50;

} // namespace

NotedBlocks NoteTransactionBlocks(const std::string& text, const std::string& shownFile)
{
    NotedBlocks noted{text, 0};
    if (std::any_of(shownFile.begin(), shownFile.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return noted;
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (lower.find("standard_conforming_strings") != std::string::npos)
        return noted;
    std::vector<Statement> statements;
    if (!Split(text, statements))
        return noted;

    struct Note {
        std::size_t at;
        std::string lines;
    };
    std::vector<Note> notes;
    long open = -1;
    for (std::size_t k = 0; k < statements.size(); ++k) {
        const Statement& s = statements[k];
        const std::string first = FirstWord(text, s, 0);
        const std::string second = FirstWord(text, s, 1);
        if (first == "BEGIN" || (first == "START" && second == "TRANSACTION")) {
            if (open < 0)
                open = static_cast<long>(k);
            continue;
        }
        if (open < 0)
            continue;
        const bool commit = (first == "COMMIT" || first == "END") && second != "PREPARED";
        const bool rollback = ((first == "ROLLBACK" || first == "ABORT") && second != "TO" && second != "PREPARED") ||
                              (first == "PREPARE" && second == "TRANSACTION");
        if (!commit && !rollback)
            continue;
        const std::size_t from = static_cast<std::size_t>(open);
        open = -1;
        if (rollback || !s.beginsLine || k == from + 1)
            continue;
        // Lines as psql counts them in the script that holds the notes:
        // each note before this one adds its lines.
        const long shift = static_cast<long>(notes.size()) * kNoteLines;
        std::string named;
        std::size_t count = 0;
        for (std::size_t m = from + 1; m < k; ++m, ++count) {
            if (count == kNamedStatements) {
                named += ", and " + std::to_string(k - m) + " more up to line " +
                         std::to_string(statements[k - 1].line + shift);
                break;
            }
            named += (count == 0 ? "" : ", ") + std::string("line ") + std::to_string(statements[m].line + shift) +
                     " " + Shown(text, statements[m]);
        }
        const std::string message = "psql:" + shownFile + ":" + std::to_string(s.line + shift + kNoteLines) +
                                    ": ERROR:  the transaction block of lines " +
                                    std::to_string(statements[from].line + shift) + "-" +
                                    std::to_string(s.line + shift + kNoteLines) +
                                    " was rolled back at its COMMIT after a refused statement; none of its " +
                                    std::to_string(k - from - 1) + " statement(s) was imported: " + named;
        notes.push_back({s.lineStart, "\\if :ERROR\n\\warn " + PsqlQuoted(message) + "\n\\endif\n"});
    }
    if (notes.empty())
        return noted;
    std::string out;
    std::size_t from = 0;
    for (const Note& note : notes) {
        out.append(text, from, note.at - from);
        out += note.lines;
        from = note.at;
    }
    out.append(text, from, std::string::npos);
    noted.text = out;
    noted.blocks = static_cast<int>(notes.size());
    return noted;
}

} // namespace DDL
