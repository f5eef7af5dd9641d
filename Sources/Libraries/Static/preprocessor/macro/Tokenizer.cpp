// The tokenizer of the macro preprocessor: bytes of one source text into a
// layout-keeping token list.
#include <algorithm>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <stack>
#include <vector>

#include "macro/Token.h"

namespace MacroPreprocessorChecker {
namespace internal {

namespace {

constexpr int kEof = std::char_traits<char>::eof();

// The value is the first two bytes as read, first byte high; 0 stands for plain bytes, with or
// without a UTF-8 mark.
bool isUtf16(unsigned bom) { return bom == 0xfeff || bom == 0xfffe; }

bool isAsciiAlnum(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isNameChar(int c) { return isAsciiAlnum(c) || c == '_' || c == '$'; }

// Peeking goes through the buffer so that looking at the end of the input
// does not already fail the stream: the main loop stops on the first read
// that fails, after everything before it has been handled.
int peekByte(std::istream& stream) { return stream.rdbuf()->sgetc(); }

// Undoes one readChar: one byte, or two in UTF-16. After a folded CR LF pair only the line feed
// goes back, which still reads as one line end. Working on the buffer leaves the stream's state
// alone.
void putBack(std::istream& stream, unsigned bom)
{
    stream.rdbuf()->sungetc();
    if (isUtf16(bom))
        stream.rdbuf()->sungetc();
}

// For 0xfeff the high byte comes first, so 00 41 is 'A'. Values from 0x80 up all become 0xff,
// which the main loop rejects as an unhandled character.
unsigned char combine16(unsigned bom, int first, int second)
{
    const int ch16 = (bom == 0xfeff) ? ((first & 0xff) << 8 | (second & 0xff)) : ((second & 0xff) << 8 | (first & 0xff));
    return static_cast<unsigned char>(ch16 >= 0x80 ? 0xff : ch16);
}

}  // namespace

// Reads one character and folds CR, CR LF and LF into a line feed. A failed read still returns a
// value, so callers must check stream.good() before they use it.
unsigned char readChar(std::istream& stream, unsigned bom)
{
    unsigned char ch = static_cast<unsigned char>(stream.get());
    if (isUtf16(bom)) {
        const int second = stream.get();
        ch = combine16(bom, ch, second);
    }
    if (ch == '\r') {
        ch = '\n';
        if (bom == 0) {
            if (peekByte(stream) == '\n')
                stream.get();
        } else if (isUtf16(bom)) {
            // Takes the next two bytes on trial to see whether they are the line feed of a pair.
            // Going through the buffer keeps a text that ends in a lone CR from failing the stream
            // here.
            const int c1 = stream.rdbuf()->sbumpc();
            const int c2 = (c1 == kEof) ? kEof : stream.rdbuf()->sbumpc();
            const bool lf = c1 != kEof && c2 != kEof && combine16(bom, c1, c2) == '\n';
            if (!lf) {
                // One step back for each byte that was really taken.
                if (c2 != kEof)
                    stream.rdbuf()->sungetc();
                if (c1 != kEof)
                    stream.rdbuf()->sungetc();
            }
        }
    }
    return ch;
}

// The 0xff returned at the end of the input is also what an unhandled UTF-16 character gives, so
// callers pair this with atEnd. A missing second byte counts as zero.
unsigned char peekChar(std::istream& stream, unsigned bom)
{
    const int first = peekByte(stream);
    if (first == kEof)
        return 0xff;
    unsigned char ch = static_cast<unsigned char>(first);
    if (isUtf16(bom)) {
        // Steps over the first byte to see the second and then back, so the position does not
        // change.
        stream.rdbuf()->sbumpc();
        const int second = peekByte(stream);
        stream.rdbuf()->sungetc();
        ch = combine16(bom, first, second == kEof ? 0 : second);
    }
    return ch == '\r' ? '\n' : ch;
}

namespace {
// A stream that has already failed counts as ended too, which stops the scanning loops.
bool atEnd(std::istream& stream) { return !stream.good() || peekByte(stream) == kEof; }
}  // namespace

// Expects a text with a quote at both ends; these two are dropped and set anew. The characters
// `"a"b"` become `"a\"b"`. Line feeds are copied unescaped.
std::string escapeString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '"' || c == '\'')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void portabilityBackslash(OutputList* errorList, std::vector<std::string>* files, const Location& location)
{
    if (!errorList)
        return;
    // Location's assignment keeps the table given to the constructor, so the report finds its file
    // name in the table passed in.
    Location at(files);
    at = location;
    errorList->emplace_back(ErorrOutput::Portability, at, "Combination 'backslash space newline' is not portable.");
}

// Reads a literal whose start character is already consumed and returns it with both delimiters,
// so a good result has at least two characters. A bare line feed or the end of the input before
// the closing character empties the whole list, reports the error if there is a list for it, and
// returns an empty string.
std::string TokenList::readUntil(std::istream& stream, const Location& location, char startChar, char endChar,
                                 OutputList* errorList, unsigned bom)
{
    std::string ret(1, startChar);
    // Not the start character: for a quoted literal that equals the closing one and the loop would
    // end at once.
    char ch = 0;
    while (ch != endChar && ch != '\n' && stream.good()) {
        ch = static_cast<char>(readChar(stream, bom));
        if (!stream.good())
            break;
        ret += ch;
        if (ch == '\\') {
            bool taken = false;
            char nextCh = 0;
            // Handles a run of backslashes with the character after it. In `\"` taken stays false,
            // so the quote is content; in `\\"` the second backslash sets taken, so the quote
            // closes the literal.
            do {
                nextCh = static_cast<char>(readChar(stream, bom));
                if (!stream.good())
                    break;
                if (nextCh == '\n') {
                    // A continued literal keeps its backslash and line break,
                    // so that it is written back as it stood.
                    taken = false;
                } else if (nextCh == '\\') {
                    taken = !taken;
                }
                ret += nextCh;
            } while (nextCh == '\\');
            // Zero matches neither the closing character nor a line feed, so an escaped one does
            // not end the loop.
            ch = taken ? nextCh : 0;
        }
    }
    if (!stream.good() || ch != endChar) {
        clear();
        if (errorList) {
            Location at(files);
            at = location;
            errorList->emplace_back(ErorrOutput::SyntaxError, at,
                                    std::string("No pair for character (") + startChar +
                                        "). Can't process file. File is either invalid or unicode, which is currently "
                                        "not supported.");
        }
        return std::string();
    }
    return ret;
}

// Gives the pattern of the last logical line, which is then compared with fixed directive forms:
// `# 12 "a.h"` becomes `# %num% %str%`. Comments are left out. The result is empty for an empty
// list or when the line holds more than maxTokens pieces.
std::string TokenList::lastLine(int maxTokens) const
{
    if (!back)
        return std::string();
    // Collected back to front and joined once: lines of generated code can
    // hold a great many tokens.
    std::vector<const std::string*> pieces;
    // pieces holds pointers, so the placeholders have to outlive the loop.
    static const std::string str = "%str%";
    static const std::string num = "%num%";
    for (const Token* tok = back; tok && tok->location.sameline(back->location); tok = tok->previousSkip()) {
        if (tok->isComment)
            continue;
        if (static_cast<int>(pieces.size()) >= maxTokens)
            return std::string();
        if (!tok->text.empty() && tok->text[0] == '"')
            pieces.push_back(&str);
        else if (tok->isNumber)
            pieces.push_back(&num);
        else
            pieces.push_back(&tok->text);
    }
    std::string ret;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (!ret.empty())
            ret += ' ';
        ret += **it;
    }
    return ret;
}

void TokenList::lineDirective(unsigned fileIndex, unsigned line, Location* location)
{
    if (fileIndex != location->fileIndex || line >= location->line) {
        location->fileIndex = fileIndex;
        location->line = line;
        return;
    }
    if (line + 2 >= location->line) {
        location->line = line;
        // Deletes from the end up to the `#`; the call after the loop removes the `#` itself, or
        // does nothing if the list has run empty.
        while (back && back->op != '#')
            deleteToken(back);
        deleteToken(back);
    }
}

// Appends the text's tokens in one pass. Blanks are held back as the span from runStart to
// location and become a token when something ends the run, so a branch that adds a token first
// calls emitRun and afterwards sets runStart to location. Errors leave early, without combining
// operators; an unhandled character or an unclosed literal also empties the list.
void TokenList::readfile(std::istream& stream, const std::string& filename, OutputList* errorList,
                         bool hiddenInOutput)
{
    unsigned bom = 0;
    {
        const int c0 = peekByte(stream);
        if (c0 == 0xfe || c0 == 0xff) {
            stream.rdbuf()->sbumpc();
            const int c1 = peekByte(stream);
            // Only FE FF and FF FE mark UTF-16; FE FE or FF FF are text.
            if ((c0 == 0xfe && c1 == 0xff) || (c0 == 0xff && c1 == 0xfe)) {
                stream.rdbuf()->sbumpc();
                bom = static_cast<unsigned>(c0 << 8 | c1);
            } else {
                // The first byte goes back and is read as ordinary text.
                stream.rdbuf()->sungetc();
            }
        } else if (c0 == 0xef) {
            stream.rdbuf()->sbumpc();
            // The UTF-8 mark EF BB BF is skipped and bom stays 0. On a partial match the bytes
            // taken so far are put back, one after EF and two after EF BB.
            if (peekByte(stream) == 0xbb) {
                stream.rdbuf()->sbumpc();
                if (peekByte(stream) == 0xbf) {
                    stream.rdbuf()->sbumpc();
                } else {
                    stream.rdbuf()->sungetc();
                    stream.rdbuf()->sungetc();
                }
            } else {
                stream.rdbuf()->sungetc();
            }
        }
    }

    Location location(files);
    location.fileIndex = fileIndex(filename);
    location.line = 1;
    location.col = 1;
    Location runStart = location;
    bool tabRun = false;
    std::string runText;  // the characters of the pending blank run, as read
    // Line feeds inside the current logical line; they are added to the line number when that line
    // ends.
    unsigned continuations = 0;
    // The last token at the previous line end. Without it an empty line after a line marker would
    // find the same last line and apply the marker a second time.
    const Token* marker = nullptr;
    std::stack<Location> fileStack;

    auto emitRun = [&]() {
        // Equal positions mean that no blanks are pending.
        if (runStart != location) {
            TokenSpaces* run = tabRun ? new TokenTabs(runStart, location, hiddenInOutput)
                                      : new TokenSpaces(runStart, location, hiddenInOutput, "_SPACE_");
            // The characters read are used only if they fill exactly the run's columns; otherwise
            // the blanks made by the constructor stay. runStart is left for the caller to move.
            if (runText.size() == static_cast<std::size_t>(run->colDelta))
                run->fileText = runText;
            push_back(run);
        }
        runText.clear();
    };
    auto report = [&](int32_t kind, const std::string& message) {
        if (errorList)
            errorList->emplace_back(kind, location, message);
    };
    // The number of a line marker: a digit sequence (a number with a suffix
    // or in another base is no line marker) of at most 2147483647, the
    // largest line number C allows; a larger one is reported and ignored.
    auto lineNumber = [&](const Token* numberToken, unsigned& number) {
        const std::string& text = numberToken->text;
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // Leading zeros do not count: `0005` has one digit, and `000` has none.
        const std::size_t digits = text.size() - std::min(text.find_first_not_of('0'), text.size());
        // The length is tested first so that stoull cannot overflow. 2147483648 has ten digits too
        // and is turned down by the comparison.
        if (digits > 10 || std::stoull(text) > kMaxLineNumber) {
            if (errorList)
                errorList->emplace_back(ErorrOutput::SyntaxError, numberToken->location, "line number out of range");
            return false;
        }
        number = static_cast<unsigned>(std::stoull(text));
        return true;
    };

    // A token that spans physical lines (a comment, a continued literal or
    // message) keeps one logical line, as a continuation does; its line feeds
    // are counted like continuations so that the next line gets its own
    // number, and ToFile counts them as written lines.
    auto countBreaks = [&](const std::string& text) {
        continuations += static_cast<unsigned>(std::count(text.begin(), text.end(), '\n'));
    };

    if (stream.good()) {
        while (true) {
            unsigned char c = readChar(stream, bom);
            if (!stream.good())
                break;
            // Control characters such as a form feed are handled as blanks, while raw keeps the
            // byte so that the run is written back as read.
            const unsigned char raw = c;
            if (c < 0x20 && c != '\t' && c != '\n')
                c = ' ';
            if (c >= 0x80) {
                report(ErorrOutput::UnhandledCharError,
                       "The code contains unhandled character(s) (character code=" + std::to_string(unsigned{c}) +
                           "). Neither unicode nor extended ascii is supported.");
                clear();
                return;
            }

            if (c == '\n') {
                ++lineEnds;
                Token* last = back;
                if (last && last->op == '\\') {
                    // Blanks stand between the backslash and the line end: with the backslash in
                    // column 5, location is at 6 without blanks and at 7 with one.
                    if (last->location.col + 1 < location.col)
                        portabilityBackslash(errorList, files, last->location);
                    // The logical line goes on, so line and column stay as they are and only this
                    // count grows.
                    ++continuations;
                    deleteToken(last);
                    auto* slash = new TokenSlash(runStart, location, hiddenInOutput);
                    // The backslash token is gone, so this text restores it together with the
                    // blanks after it.
                    slash->fileText = "\\" + runText + "\n";
                    runText.clear();
                    push_back(slash);
                } else {
                    emitRun();
                    // A line that starts at 4 and is continued twice ends here with 4 + 2 + 1 = 7
                    // for the next one.
                    location.line += continuations + 1;
                    location.col = 1;
                    continuations = 0;
                }
                // Runs after location has moved on, so a marker sets the number of the line that
                // follows it.
                if (back && back != marker) {
                    const std::string line = lastLine();
                    if (line == "# file %str%") {
                        // The saved position is the line after the marker, where numbering resumes
                        // at `# endfile`.
                        fileStack.push(location);
                        // Cuts off the quotes around the name.
                        location.fileIndex = fileIndex(back->text.substr(1, back->text.size() - 2));
                        location.line = 1;
                    } else if (line == "# line %num%") {
                        unsigned number = 0;
                        if (lineNumber(back, number))
                            lineDirective(location.fileIndex, number, &location);
                    } else if (line == "# %num% %str%" || line == "# line %num% %str%") {
                        const Token* numTok = back->previousSkip();
                        std::string name = back->text.substr(1, back->text.size() - 2);
                        // Turns doubled backslashes into single ones. Stepping past the one that
                        // remains keeps it from pairing with the next, so four become two.
                        for (std::size_t pos = 0; (pos = name.find("\\\\", pos)) != std::string::npos; ++pos)
                            name.erase(pos, 1);
                        unsigned number = 0;
                        if (lineNumber(numTok, number))
                            lineDirective(fileIndex(name), number, &location);
                    } else if (line == "# endfile" && !fileStack.empty()) {
                        location.fileIndex = fileStack.top().fileIndex;
                        location.line = fileStack.top().line;
                        location.col = fileStack.top().col;
                        fileStack.pop();
                    }
                }
                // A marker may have changed location, and a run started at the old position would
                // look like pending blanks.
                runStart = location;
                runText.clear();
                marker = back;
                continue;
            }

            if (c == ' ' || c == '\t') {
                // A run holds either tabs or other blanks; a change of kind closes it and starts a
                // new one at the current column.
                if (c == '\t' && !tabRun) {
                    emitRun();
                    runStart = location;
                    tabRun = true;
                } else if (c != '\t' && tabRun) {
                    emitRun();
                    runStart = location;
                    tabRun = false;
                }
                runText += static_cast<char>(raw);
                ++location.col;
                continue;
            }

            std::string text;

            // The message of #error and #warning is one token up to the end of
            // the logical line.
            if (back && back->location.sameline(location) && back->previousSkip() &&
                back->previousSkip()->op == '#') {
                // Reached only if the last token directly follows a `#`, so the walk over the line
                // is not made for every character.
                const std::string line = lastLine();
                if (line == "# error" || line == "# warning") {
                    char ch = static_cast<char>(c);
                    // A line feed ends the message unless a backslash stands right before it; then
                    // it becomes part of the text.
                    while (stream.good() && (ch != '\n' || (!text.empty() && text.back() == '\\'))) {
                        text += ch;
                        ch = static_cast<char>(readChar(stream, bom));
                    }
                    // The line feed goes back so that the main loop ends the line and counts it.
                    // After a failed read there is nothing to return.
                    if (stream.good())
                        putBack(stream, bom);
                    emitRun();
                    push_back(new Token(text, location, hiddenInOutput));
                    location.adjust(text);
                    countBreaks(text);
                    runStart = location;
                    continue;
                }
            }

            if (isNameChar(c)) {
                // A digit separator is accepted only in a text that starts with a digit. The
                // decimal point is not a name character, so `1.5` leaves this branch as `1`.
                const bool number = (c >= '0' && c <= '9');
                text += static_cast<char>(c);
                while (true) {
                    const unsigned char p = peekChar(stream, bom);
                    if (atEnd(stream))
                        break;
                    if (isNameChar(p)) {
                        text += static_cast<char>(readChar(stream, bom));
                    } else if (number && p == '\'') {
                        // The quote has to be consumed to see what follows: `1'000` becomes
                        // `1000`, while a quote without a name character behind it is put back and
                        // starts a literal.
                        readChar(stream, bom);
                        const unsigned char after = peekChar(stream, bom);
                        if (!atEnd(stream) && isNameChar(after))
                            continue;  // a digit separator: dropped
                        putBack(stream, bom);
                        break;
                    } else {
                        break;
                    }
                }
            } else if (c == '/' && !atEnd(stream) && peekChar(stream, bom) == '/') {
                // A line comment. A backslash at its end continues it on the
                // next line, as a compiler reads it; the line break stays in
                // the comment so the text is written back as it was.
                text = "/";
                // text holds the first slash; the second is read by the inner loop, which stops in
                // front of the line feed and leaves it to the main loop.
                while (true) {
                    while (!atEnd(stream) && peekChar(stream, bom) != '\n')
                        text += static_cast<char>(readChar(stream, bom));
                    // Only a backslash that is the very last character continues the comment; one
                    // followed by blanks is just reported.
                    const std::size_t lastNonBlank = text.find_last_not_of(" \t");
                    if (lastNonBlank != std::string::npos && text[lastNonBlank] == '\\' &&
                        lastNonBlank + 1 < text.size())
                        portabilityBackslash(errorList, files, location);
                    if (!text.empty() && text.back() == '\\' && !atEnd(stream)) {
                        text += static_cast<char>(readChar(stream, bom));
                        continue;
                    }
                    break;
                }
            } else if (c == '/' && !atEnd(stream) && peekChar(stream, bom) == '*') {
                // Backslash-line-break pairs stay inside the comment text: the
                // comment is layout for the language, and the written text must
                // match the source.
                text = "/*";
                // Consumes the star that was only peeked at.
                readChar(stream, bom);
                while (true) {
                    const unsigned char ch = readChar(stream, bom);
                    if (!stream.good())
                        break;
                    text += static_cast<char>(ch);
                    if (text.size() >= 4 && text.compare(text.size() - 2, 2, "*/") == 0)
                        break;
                }
            } else if (c == '"' || c == '\'') {
                std::string prefix;
                Token* last = back;
                static const std::set<std::string> prefixes = {"u", "U", "L", "u8", "R", "uR", "UR", "LR", "u8R"};
                // A prefix must touch the quote: in `L"x"` the name L is at column 1 with length 1
                // and the quote at column 2. After a blank it stays a name of its own.
                if (last && last->isName && prefixes.count(last->text) && last->location.sameline(location) &&
                    last->location.col + last->text.size() == location.col)
                    prefix = last->text;

                if (c == '"' && !prefix.empty() && prefix.back() == 'R') {
                    text = "\"";
                    // Drops the R, since the raw string is turned into an ordinary literal: `uR`
                    // leaves `u`.
                    prefix.pop_back();
                    std::string delim;
                    unsigned char ch = readChar(stream, bom);
                    while (stream.good() && ch != '(' && ch != '\n') {
                        delim += static_cast<char>(ch);
                        ch = readChar(stream, bom);
                    }
                    if (!stream.good() || ch == '\n') {
                        report(ErorrOutput::SyntaxError, "Invalid newline in raw string delimiter.");
                        return;
                    }
                    // For `R"x(a"b)x"` the delimiter is x and the end is `)x"`, so the quote
                    // inside the content does not stop the loop.
                    const std::string endOfRaw = ")" + delim + "\"";
                    auto endsRaw = [&]() {
                        return text.size() > 1 && text.size() >= endOfRaw.size() &&
                               text.compare(text.size() - endOfRaw.size(), endOfRaw.size(), endOfRaw) == 0;
                    };
                    while (true) {
                        ch = readChar(stream, bom);
                        if (!stream.good())
                            break;
                        text += static_cast<char>(ch);
                        if (endsRaw())
                            break;
                    }
                    // The input ran out first; the tokens read so far stay in the list.
                    if (!endsRaw()) {
                        report(ErorrOutput::SyntaxError, "Raw string missing terminating delimiter.");
                        return;
                    }
                    // Removes the end mark except for its quote. In the example `"a"b)x"` becomes
                    // `"a"b"`, and escaping then gives `"a\"b"`.
                    text.erase(text.size() - endOfRaw.size(), endOfRaw.size() - 1);
                    text = prefix + escapeString(text);
                    // The prefix token becomes the whole literal, and setText derives its flags
                    // again, so it no longer counts as a name.
                    last->setText(text);
                    location.adjust(text);
                    // Adds what the new text lacks: both parentheses and the delimiter twice. From
                    // its quote on, `R"x(ab)x"` takes 8 columns, 4 for `"ab"` and 4 here.
                    if (text.find_first_of("\r\n") == std::string::npos)
                        location.col += 2 + 2 * static_cast<unsigned>(delim.size());
                    else
                        location.col += 1 + static_cast<unsigned>(delim.size());
                    countBreaks(text);
                    runStart = location;
                    continue;
                }

                text = readUntil(stream, location, static_cast<char>(c), static_cast<char>(c), errorList, bom);
                // readUntil has already reported the error and emptied the list.
                if (text.size() < 2)
                    return;
                if (prefix.empty()) {
                    emitRun();
                    push_back(new Token(text, location, hiddenInOutput));
                } else {
                    // No blanks can be pending, as the prefix touches the quote. Its columns are
                    // already counted, so location moves by the literal alone.
                    last->setText(prefix + text);
                }
                location.adjust(text);
                countBreaks(text);
                runStart = location;
                continue;
            } else {
                // Other characters become tokens of their own; longer operators are put together
                // after the loop.
                text = static_cast<char>(c);
            }

            // After `# include` the `<` opens a header name, read as one token up to `>`;
            // elsewhere it stays an operator. The blanks in between are still pending, so back is
            // the directive word itself.
            if (text == "<" && back && back->text == INCLUDE && lastLine() == "# include") {
                text = readUntil(stream, location, '<', '>', errorList, bom);
                if (text.size() < 2)
                    return;
            }

            // Comes before the new token so that the blanks in front of it keep their place in the
            // list.
            emitRun();
            push_back(new Token(text, location, hiddenInOutput));
            if (continuations == 0)
                location.adjust(text);
            else
                location.col += static_cast<unsigned>(text.size());
            // A comment over three lines adds 2, so the line after it is numbered 3 higher than
            // the comment's first.
            countBreaks(text);
            // Without this the next run would cover the token's own columns and be written as
            // extra blanks.
            runStart = location;
        }
    }

    // Blanks at the very end, then a marker that keeps the trailing line
    // breaks of the text.
    emitRun();
    // Needs the complete list, as joining depends on the tokens around an operator.
    combineOperators();
    if (location.line > 1 && (!back || back->location.line < location.line || back->location.fileIndex != location.fileIndex))
        push_back(new TokenEndOfText(location, hiddenInOutput));
}

}  // namespace internal
}  // namespace MacroPreprocessorChecker
