// Notes of the conversion read where the mysql client reads them.
#include "reading/scripts/ConverterNotes.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace reading {

namespace {

// The first words of every note the rules and the plug-in write for a
// statement they flag or drop.
constexpr std::string_view kNoteHeads[] = {
    "-- Unconverted statement",
    "-- Statement of the source dropped",
    "-- Session statement of the source dropped",
    "-- Privilege statement of the source dropped",
    "-- Sequence options of the source",
    "-- Sequence not converted",
    "-- Comment of a sequence dropped",
    "-- Key left out",
};

bool NoteAt(const std::string& s, std::size_t at)
{
    for (std::string_view head : kNoteHeads)
        if (s.compare(at, head.size(), head) == 0)
            return true;
    return false;
}

// Whether only blanks stand between the line's start and `at`.
bool BeginsItsLine(const std::string& s, std::size_t at)
{
    while (at > 0 && (s[at - 1] == ' ' || s[at - 1] == '\t'))
        --at;
    return at == 0 || s[at - 1] == '\n' || s[at - 1] == '\r';
}

bool OnlyBlanksAndOneSemicolon(std::string_view text)
{
    bool semicolon = false;
    for (char c : text) {
        if (c == ';' && !semicolon)
            semicolon = true;
        else if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

std::vector<std::size_t> NoteStarts(const std::string& s)
{
    std::vector<std::size_t> notes;
    for (std::size_t at = s.find("-- "); at != std::string::npos; at = s.find("-- ", at + 1))
        if (NoteAt(s, at))
            notes.push_back(at);
    return notes;
}

// One past the note's last line: its first line from `at`, and the lines
// after it that are comments (the flagged statement's text behind its
// marks), up to another note.
std::size_t NoteEnd(const std::string& s, std::size_t at)
{
    std::size_t end = s.find('\n', at);
    end = end == std::string::npos ? s.size() : end + 1;
    while (end < s.size()) {
        std::size_t q = end;
        while (q < s.size() && (s[q] == ' ' || s[q] == '\t'))
            ++q;
        if (s.compare(q, 2, "--") != 0 || NoteAt(s, q))
            break;
        const std::size_t next = s.find('\n', q);
        end = next == std::string::npos ? s.size() : next + 1;
    }
    return end;
}

// A note the client reads inside a versioned comment (opened at `open`) or
// a string, and the extent of the statement it reads there.
struct Misplaced {
    std::size_t note = 0;
    bool versioned = false;
    std::size_t open = 0;            // the versioned comment's or the string's start
    std::size_t statementStart = std::string::npos;
    std::size_t statementNext = std::string::npos;
};

std::optional<Misplaced> FirstMisplaced(const std::string& s, const std::vector<std::size_t>& notes)
{
    std::optional<Misplaced> found;
    std::size_t pending = 0;  // the first note not yet placed by the reading
    std::size_t openAt = std::string::npos;
    const auto settle = [&](std::size_t before) {
        for (; !found && pending < notes.size() && notes[pending] < before; ++pending)
            if (openAt != std::string::npos && openAt < notes[pending])
                found = Misplaced{notes[pending], true, openAt};
    };
    VQDB::MySqlClientReader reader(s);
    reader.SetReadsPastQuit(true);
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) {
        if (found)
            return;
        settle(mark.start);
        if (found)
            return;
        switch (mark.kind) {
        case VQDB::MySqlMarkKind::VersionedOpen:
            if (openAt == std::string::npos)
                openAt = mark.start;
            break;
        case VQDB::MySqlMarkKind::VersionedClose:
            openAt = std::string::npos;
            break;
        case VQDB::MySqlMarkKind::Quoted:
            for (; !found && pending < notes.size() && notes[pending] < mark.end; ++pending)
                if (BeginsItsLine(s, notes[pending]))
                    found = Misplaced{notes[pending], false, mark.start};
            break;
        case VQDB::MySqlMarkKind::Comment:
            // A note's own "--" (or one in another comment, whose text is
            // the comment's): the client drops it, unless it reads it in a
            // versioned comment, where it hides the rest of the line.
            for (; !found && pending < notes.size() && notes[pending] < mark.end; ++pending)
                if (openAt != std::string::npos && openAt < notes[pending])
                    found = Misplaced{notes[pending], true, openAt};
            break;
        }
    });
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            continue;
        if (found && unit.start <= found->note && found->note < unit.next) {
            found->statementStart = unit.start;
            found->statementNext = unit.next;
            return found;
        }
        if (found && unit.start > found->note) {
            found->statementNext = unit.start;
            return found;
        }
        mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
        reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
    }
    settle(s.size() + 1);
    return found;
}

// Where the client closes the versioned comment opened at `open`, one past
// its "*/" (npos where it reads none before the statement it begins ends).
std::size_t VersionedCommentEnd(const std::string& s, std::size_t open)
{
    std::size_t end = std::string::npos;
    bool in = false;
    bool done = false;
    VQDB::MySqlClientReader reader(s);
    reader.SetReadsPastQuit(true);
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) {
        if (done)
            return;
        if (mark.kind == VQDB::MySqlMarkKind::VersionedOpen && mark.start == open)
            in = true;
        else if (in && mark.kind == VQDB::MySqlMarkKind::VersionedClose) {
            end = mark.end;
            done = true;
        }
    });
    VQDB::MySqlClientUnit unit;
    while (!done && reader.Next(unit))
        if (in && unit.kind == VQDB::MySqlUnitKind::Statement && unit.next > open)
            break;
    return end;
}

// The text [start, next) flagged whole: each of its lines behind a comment
// mark, under a note that says why.
std::string FlaggedWhole(const std::string& s, std::size_t start, std::size_t next, bool versioned)
{
    std::string out = std::string("-- Unconverted statement, needs manual work: the mysql client reads a note of the "
                                  "conversion in it inside ") +
                      (versioned ? "a versioned comment" : "a string") +
                      ", and the text around the note otherwise than the conversion read it:\n-- ";
    for (std::size_t i = start; i < next; ++i) {
        const char c = s[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < next && s[i + 1] == '\n')
                ++i;
            out += "\n-- ";
        } else {
            out += c;
        }
    }
    out += "\n";
    return out;
}

} // namespace

std::optional<std::string> NotesWhereTheClientReadsThem(const std::string& script, std::vector<std::string>* flaggedWhole)
{
    {
        const std::vector<std::size_t> notes = NoteStarts(script);
        if (notes.empty() || !FirstMisplaced(script, notes))
            return std::nullopt;
    }
    std::string s = script;
    // Each step mends the first note out of place; a note moved once that
    // is still out of place has its statement flagged whole.
    std::size_t movedTo = std::string::npos;
    std::size_t moves = 0;
    for (;;) {
        const std::vector<std::size_t> notes = NoteStarts(s);
        const std::optional<Misplaced> found = FirstMisplaced(s, notes);
        if (!found)
            return s;
        const std::size_t note = found->note;
        const std::size_t noteEnd = NoteEnd(s, note);
        if (found->versioned && note != movedTo && ++moves <= 2 * notes.size() + 8) {
            // What stood after the note on its last line, from a "*/" on,
            // is the text the rules wrote after it (the comment's close and
            // the ";" they read outside the note): it stays where it was.
            std::size_t lastLine = s.rfind('\n', noteEnd >= 2 ? noteEnd - 2 : 0);
            lastLine = lastLine == std::string::npos || lastLine < note ? note : lastLine + 1;
            std::size_t lineEnd = noteEnd;
            if (lineEnd > lastLine && s[lineEnd - 1] == '\n')
                --lineEnd;
            // Only a close with a ";" at most after it: any other text
            // there may be the note's own, which must never run.
            std::size_t tail = s.rfind("*/", lineEnd);
            if (tail == std::string::npos || tail < lastLine || tail + 2 > lineEnd ||
                !OnlyBlanksAndOneSemicolon(std::string_view(s).substr(tail + 2, lineEnd - tail - 2)))
                tail = noteEnd;
            std::string without = s.substr(0, note) + s.substr(tail);
            const std::size_t close = VersionedCommentEnd(without, found->open);
            if (close != std::string::npos) {
                std::string lines = s.substr(note, tail - note);
                while (!lines.empty() && (lines.back() == ' ' || lines.back() == '\t'))
                    lines.pop_back();
                if (lines.empty() || lines.back() != '\n')
                    lines += '\n';
                // After the ";" that ends the comment's statement, where
                // one follows it on its line.
                std::size_t after = close;
                while (after < without.size() && (without[after] == ' ' || without[after] == '\t'))
                    ++after;
                const std::size_t at = after < without.size() && without[after] == ';' ? after + 1 : close;
                without.insert(at, "\n" + lines);
                movedTo = at + 1;
                s = std::move(without);
                continue;
            }
        }
        std::size_t start = found->statementStart;
        std::size_t next = found->statementNext;
        if (start == std::string::npos || start > found->open) {
            start = found->open;
            while (start > 0 && s[start - 1] != '\n')
                --start;
        }
        next = std::max(noteEnd, next == std::string::npos ? s.size() : next);
        if (flaggedWhole) {
            std::size_t first = start;
            while (first < next && (s[first] == ' ' || s[first] == '\t' || s[first] == '\n' || s[first] == '\r'))
                ++first;
            const std::size_t lineEnd = std::min(next, s.find_first_of("\r\n", first));
            flaggedWhole->push_back(s.substr(first, std::min<std::size_t>(lineEnd - first, 200)));
        }
        s = s.substr(0, start) + FlaggedWhole(s, start, next, found->versioned) + s.substr(next);
        movedTo = std::string::npos;
    }
}

} // namespace reading
