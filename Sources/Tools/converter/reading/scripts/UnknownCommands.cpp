// The client's backslash commands it does not know, kept apart from the
// mark of the commands it takes by their name.
#include "reading/scripts/UnknownCommands.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace reading {

const std::string& UnknownCommandBlankWord()
{
    // After the backslash a character that names no command of the client
    // ("_"), then letters only: the client and every reading before the
    // word is taken out again read the two as one command it does not know
    // and the rest, the blank or carriage return after it too, as text of
    // the statement, as they read the backslash and that character.
    static const std::string word = [] {
        std::random_device random;
        static const char hex[] = "0123456789abcdef";
        std::string drawn = "_blank_of_an_unknown_command_";
        for (int k = 0; k < 4; ++k)
            for (unsigned value = random(), n = 0; n < 8; ++n, value >>= 4)
                drawn += hex[value & 0xF];
        return drawn;
    }();
    return word;
}

std::string BlanksOfUnknownCommandsSetAside(const std::string& s)
{
    if (s.find("\\ ") == std::string::npos && s.find("\\\n") == std::string::npos &&
        s.find("\\\r") == std::string::npos && (s.empty() || s.back() != '\\'))
        return s;
    std::string out;
    std::size_t copied = 0;
    // The backslashes of the text [from, to) the client reads as a
    // statement's, stepping over `passed` (ascending by their starts): what
    // it steps over without reading a command in it.
    const auto readBackslashes = [&](std::size_t from, std::size_t to,
                                     std::vector<std::pair<std::size_t, std::size_t>>& passed) {
        std::sort(passed.begin(), passed.end());
        auto extent = passed.begin();
        for (std::size_t i = from; i < to;) {
            while (extent != passed.end() && extent->second <= i)
                ++extent;
            if (extent != passed.end() && extent->first <= i) {
                i = extent->second;
                continue;
            }
            if (s[i] != '\\') {
                ++i;
                continue;
            }
            // One at its line's end the client drops (its line read without
            // the carriage return before the line feed), and reads on.
            if (i + 1 == s.size() || s[i + 1] == '\n' || s.compare(i + 1, 2, "\r\n") == 0) {
                out.append(s, copied, i - copied);
                out += ' ';
                copied = ++i;
                continue;
            }
            // The backslash and the character after it are one command to
            // the client, known or not.
            if (s[i + 1] == ' ' || s[i + 1] == '\r') {
                out.append(s, copied, i + 1 - copied);
                out += UnknownCommandBlankWord();
                copied = i + 1;
            }
            i += 2;
        }
    };
    // What the client steps over: its literals, quoted names and comments
    // (and the marks of a versioned comment, whose text is the script's
    // own), and the commands it runs with their arguments, which it gives
    // before the statement they stand in. A DELIMITER line, a command on a
    // line of its own and a quit it reads no backslash in either.
    std::vector<VQDB::MySqlQuoted> quoted;
    std::vector<std::pair<std::size_t, std::size_t>> passed;
    VQDB::MySqlClientReader reader(s);
    reader.SetReadsPastQuit(true);
    reader.KeepQuoted(&quoted);
    // The backslashes it drops at a line's end where no statement has begun
    // (between statements, before a command by its name): blanks too, before
    // the statement after them is read.
    std::vector<std::size_t> dropped;
    reader.KeepDroppedBackslashes(&dropped);
    std::size_t nextDropped = 0;
    const auto blankDroppedBefore = [&](std::size_t limit) {
        for (; nextDropped < dropped.size() && dropped[nextDropped] < limit; ++nextDropped) {
            if (dropped[nextDropped] < copied)
                continue;
            out.append(s, copied, dropped[nextDropped] - copied);
            out += ' ';
            copied = dropped[nextDropped] + 1;
        }
    };
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind == VQDB::MySqlUnitKind::Command) {
            passed.emplace_back(unit.start, std::max(unit.end, unit.start + 1));
            continue;
        }
        if (unit.kind == VQDB::MySqlUnitKind::Statement || unit.kind == VQDB::MySqlUnitKind::Cleared) {
            blankDroppedBefore(unit.start);
            for (const VQDB::MySqlQuoted& q : quoted)
                passed.emplace_back(q.start, std::max(q.end, q.start + 1));
            readBackslashes(std::max(unit.start, copied), unit.end, passed);
        }
        if (unit.kind == VQDB::MySqlUnitKind::Statement) {
            mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        }
        // What lies behind the reading is read no more.
        passed.clear();
        quoted.erase(quoted.begin(), std::find_if(quoted.begin(), quoted.end(), [&](const VQDB::MySqlQuoted& q) {
                         return q.start >= unit.next;
                     }));
    }
    blankDroppedBefore(std::string::npos);
    if (copied == 0)
        return s;
    out.append(s, copied, std::string::npos);
    return out;
}

std::string BlanksOfUnknownCommandsBack(const std::string& text, std::vector<std::size_t>& blanks,
                                       std::vector<std::size_t>& offsets)
{
    const std::string& word = UnknownCommandBlankWord();
    std::size_t at = text.find(word);
    if (at == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    // Each offset given moves back by what the words before it took.
    auto offset = offsets.begin();
    const auto moveTo = [&](std::size_t to) {
        for (; offset != offsets.end() && *offset < to; ++offset)
            *offset -= copied - out.size();
    };
    for (; at != std::string::npos; at = text.find(word, copied)) {
        moveTo(at);
        out.append(text, copied, at - copied);
        blanks.push_back(out.size());
        copied = at + word.size();
    }
    moveTo(std::string::npos);
    out.append(text, copied, std::string::npos);
    return out;
}

} // namespace reading
