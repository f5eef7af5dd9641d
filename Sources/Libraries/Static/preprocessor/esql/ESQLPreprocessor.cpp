/*
 * Rewrites the dollar notation of embedded SQL in C into EXEC SQL form. CheckESQL drives it: it
 * learns the type names that dollar typedefs introduce, builds the declaration patterns from them
 * and has WrapVarDeclaration put declarations into declare sections without their signs. The signs
 * left before statement keywords then become EXEC SQL, and those inside such statements become
 * colons. The rewriting steps skip commented text by means of comment positions kept in the
 * object, so these must be renewed or shifted whenever the text changes. As patterns, names and
 * positions are object state, one object handles one text at a time.
 */
#include "esql/ESQLPreprocessor.h"

#include <pcre.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// A pattern failed to compile or a match went beyond the engine's limits.
struct RegexFailure {};

// One compiled pattern. The patterns are ECMAScript-style: the dot stops at
// carriage returns and line feeds (PCRE_NEWLINE_ANYCRLF), \s includes the
// vertical tab, and lazy repetition and lookahead behave alike. Matching runs
// on the JIT with its own stack, so long lines cannot exhaust the thread's
// stack the way a recursive engine would.
class Pattern {
public:
    // When compilation fails, the throw leaves the constructor and the destructor does not run;
    // nothing has been allocated by then, so nothing leaks.
    Pattern(const std::string& pattern, bool caseInsensitive)
    {
        const char* error = nullptr;
        int offset = 0;
        const int options = PCRE_NEWLINE_ANYCRLF | (caseInsensitive ? PCRE_CASELESS : 0);
        code_ = pcre_compile(pattern.c_str(), options, &error, &offset, nullptr);
        if (!code_)
            throw RegexFailure{};
        // A null result is no failure here: matching then works without study data, and the stack
        // and limit below do not apply.
        extra_ = pcre_study(code_, PCRE_STUDY_JIT_COMPILE, &error);
        if (extra_) {
            // The stack starts at 32 KB and may grow to 64 MB. With a null callback, PCRE takes
            // the last argument of the assignment as the stack itself.
            stack_ = pcre_jit_stack_alloc(32 * 1024, 64 * 1024 * 1024);
            if (stack_)
                pcre_assign_jit_stack(extra_, nullptr, stack_);
            extra_->flags |= PCRE_EXTRA_MATCH_LIMIT_RECURSION;
            // JIT code ignores this limit; it bounds the interpreter's recursion where no JIT code
            // was produced. Going beyond it is a negative result, which find turns into
            // RegexFailure.
            extra_->match_limit_recursion = 20000;
        }
        pcre_fullinfo(code_, extra_, PCRE_INFO_CAPTURECOUNT, &captures_);
    }
    ~Pattern()
    {
        if (stack_)
            pcre_jit_stack_free(stack_);
        // Study data made with the JIT option needs this call; plain pcre_free would not release
        // the machine code.
        if (extra_)
            pcre_free_study(extra_);
        pcre_free(code_);
    }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // Finds the first match at or after `start`; groups[0..1] is the whole
    // match, groups[2k..2k+1] group k (-1 when the group took no part).
    bool find(const std::string& text, std::size_t start, std::vector<int>& groups) const
    {
        // PCRE wants three ints for each group: two thirds return the offsets, the last third is
        // its workspace. One capture gives 6 ints, of which groups[0..3] are results. At this size
        // the vector is never too small, so a result of 0 does not occur.
        groups.assign(static_cast<std::size_t>((captures_ + 1) * 3), -1);
        const int rc = pcre_exec(code_, extra_, text.data(), static_cast<int>(text.size()), static_cast<int>(start), 0,
                                 groups.data(), static_cast<int>(groups.size()));
        if (rc == PCRE_ERROR_NOMATCH)
            return false;
        if (rc < 0)
            throw RegexFailure{};
        return true;
    }

    // Every match from left to right, each search going on after the end of
    // the previous match.
    template <typename Visit>
    void forEach(const std::string& text, Visit visit) const
    {
        std::vector<int> groups;
        std::size_t start = 0;
        while (start <= text.size() && find(text, start, groups)) {
            // The visitor may change bytes of the text but not its length, since the next search
            // starts from the end offset found before the visit.
            visit(groups);
            const std::size_t end = static_cast<std::size_t>(groups[1]);
            // An empty match would be found again at the same place forever, so the search steps
            // one byte on: a match at 5..5 continues from 6.
            start = (end == static_cast<std::size_t>(groups[0])) ? end + 1 : end;
        }
    }

private:
    pcre* code_ = nullptr;
    pcre_extra* extra_ = nullptr;
    pcre_jit_stack* stack_ = nullptr;
    int captures_ = 0;
};

const char kWhiteSpace[] = "\t\n\v\f\r ";

std::string trim(const std::string& text, const char* set)
{
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

std::string rtrim(const std::string& text, const char* set)
{
    const std::size_t last = text.find_last_not_of(set);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// Learned type names go into the declaration patterns as literal text.
std::string escapeForPattern(const std::string& name)
{
    std::string out;
    for (char c : name) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// The alternatives match just the dollar sign and check the word after it by lookahead, so the
// caller can replace one byte and keep the keyword. Directive words must follow the sign directly;
// statement keywords may have white space before them and need some after, so "$ select a" matches
// and "$selected" does not.
std::string statementPattern()
{
    std::string pattern;
    auto add = [&](const std::string& alternative) {
        if (!pattern.empty())
            pattern += '|';
        pattern += alternative;
    };
    for (const char* directive : {"include", "define", "undef", "ifdef", "ifndef", "elif", "else"})
        add(std::string("[$](?=(") + directive + "[ |\\t]))");
    add("[$](?=(endif[ |\\t]?))");
    add("[$](?=(\\s*BEGIN\\s+DECLARE\\s+SECTION;\\s))");
    add("[$](?=(\\s*END\\s+DECLARE\\s+SECTION;\\s))");
    for (const char* keyword :
         {"select", "prepare", "open", "close", "insert", "update", "execute", "connect", "disconnect", "declare",
          "fetch", "set", "type", "var", "whenever", "arraylen", "allocate", "alter", "analyze", "audit", "comment",
          "create", "drop", "grant", "noaudit", "rename", "revoke", "truncate", "delete", "explain", "lock", "commit",
          "rollback", "savepoint", "describe", "free", "begin"})
        add(std::string("[$](?=(\\s*") + keyword + "\\s))");
    return pattern;
}

// The character class also matches line breaks, so a statement may run over several lines up to
// its first semicolon.
const char kExecSqlPattern[] = "exec\\s+sql\\s+[^;]*;";

}  // namespace

namespace esql {

// Unlike a split that keeps every piece, getline gives no empty piece after a final separator:
// "a," yields only "a", and an empty text yields nothing, while "a,,b" still has an empty middle
// piece.
std::list<std::string> split(const std::string& text, char separator)
{
    std::list<std::string> pieces;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, separator))
        pieces.push_back(piece);
    return pieces;
}

}  // namespace esql

ESQLPreprocessor::ESQLPreprocessor() = default;
ESQLPreprocessor::~ESQLPreprocessor() = default;

// Positions are byte offsets into the given text, in ascending order. A pattern failure is not
// reported to the caller; the matches gathered until then are returned.
std::list<smatch_st> ESQLPreprocessor::RegexSearch_st(std::string text, std::string pattern, bool caseInsensitive)
{
    std::list<smatch_st> found;
    try {
        const Pattern compiled(pattern, caseInsensitive);
        compiled.forEach(text, [&](const std::vector<int>& groups) {
            smatch_st match;
            match.position = groups[0];
            match.length = groups[1] - groups[0];
            match.str = text.substr(static_cast<std::size_t>(groups[0]), static_cast<std::size_t>(match.length));
            found.push_back(match);
        });
    } catch (const RegexFailure&) {
    }
    return found;
}

// Tells whether the offset lies inside a recorded comment, and is right only while the records fit
// the current text. The first byte does not count as inside: for a comment at 10 with length 5,
// offsets 11 to 14 do. The callers ask about a dollar sign or the start of "exec", and neither can
// begin a comment.
bool ESQLPreprocessor::CheckComment(int64_t position) const
{
    for (const auto* comments : {&blockComments, &lineComments}) {
        for (const smatch_st& c : *comments) {
            if (c.position < position && position < c.position + c.length)
                return true;
        }
    }
    return false;
}

void ESQLPreprocessor::recordComments(const std::string& text)
{
    blockComments = RegexSearch_st(text, blockCommentPattern, false);
    lineComments = RegexSearch_st(text, lineCommentPattern, false);
}

// The text changed at `pos` (outside every comment) by `delta` bytes. The
// comments behind it only move, unless the change brought a '/' and a '*'
// (or two '/') together, which can start a comment: then they are searched
// again.
void ESQLPreprocessor::shiftComments(const std::string& text, std::size_t pos, int64_t delta)
{
    if (pos > 0 && pos < text.size()) {
        const char before = text[pos - 1];
        const char after = text[pos];
        if ((before == '/' && (after == '*' || after == '/')) || (before == '*' && after == '/')) {
            recordComments(text);
            return;
        }
    }
    for (auto* comments : {&blockComments, &lineComments}) {
        for (smatch_st& c : *comments) {
            if (c.position >= static_cast<int64_t>(pos))
                c.position += delta;
        }
    }
}

// Returns false, with the output untouched, when the text has no dollar sign or a pattern fails.
// Declarations have to be handled before statements, because their sign is dropped while a
// statement's sign becomes EXEC SQL.
bool ESQLPreprocessor::CheckESQL(std::string text, std::string& output)
{
    if (text.find('$') == std::string::npos)
        return false;
    try {
        if (text.find("\r\n") == std::string::npos)
            lineEnd = "\n";
        // Names learned from an earlier text must not count as types in this one.
        userTypes.clear();
        beginDeclareMarker = "EXEC SQL BEGIN DECLARE SECTION;" + lineEnd;
        endDeclareMarker = lineEnd + "EXEC SQL END DECLARE SECTION;" + lineEnd;
        typeWords =
            "short|char|int|int1|int2|int4|int8|double|long|float|dec_t|decimal|fixchar|string|date|datetime|dtime|"
            "dtime_t|ifx_loc_t|loc_t|intrvl_t|collection|lvarchar|boolean|row|ifx_int8_t|ifx_lo_t|mint|mlong|MSHORT|"
            "MCHAR|BIGINT|((fixed\\sbinary|var\\s+binary)\\s+('[^']*'\\s+)?)|struct|typedef";
        typedefPattern = "[$]\\s*typedef\\s+(" + typeWords + ")\\s+[^;|^\\{]*;";
        typedefStructPattern = "[$]\\s*typedef\\s*struct\\s*(" + typeWords + ")?\\s*\\{[^}]*\\}\\s*[^;]*;";

        {
            const Pattern typedefs(typedefPattern + "|" + typedefStructPattern, true);
            typedefs.forEach(text, [&](const std::vector<int>& groups) {
                const std::string match = text.substr(static_cast<std::size_t>(groups[0]),
                                                      static_cast<std::size_t>(groups[1] - groups[0]));
                // For "$typedef struct { int a; } rec;" the part after the last brace is " rec;",
                // which is trimmed to "rec" and added as "|rec".
                const std::size_t brace = match.rfind('}');
                if (brace != std::string::npos) {
                    userTypes += "|" + escapeForPattern(trim(rtrim(match.substr(brace + 1), ";"), kWhiteSpace));
                    return;
                }
                // Entry 3 is the end of group 1, the type word of the plain typedef pattern. That
                // pattern must therefore stay first in the alternation, with no capture group
                // before its type word. For "$typedef int a, b;" the rest after "int" is " a, b;",
                // which adds "|a|b".
                if (groups[3] < 0)
                    return;
                std::string declarators = text.substr(static_cast<std::size_t>(groups[3]),
                                                      static_cast<std::size_t>(groups[1] - groups[3]));
                declarators = trim(rtrim(declarators, ";"), kWhiteSpace);
                for (const std::string& piece : esql::split(declarators, ','))
                    userTypes += "|" + escapeForPattern(trim(piece, kWhiteSpace));
            });
        }

        declarationPattern = "[$]\\s*(parameter\\s+)?(" + typeWords + userTypes + ")[^\\{]*?;";
        declarationBracesPattern = "[$]\\s*(parameter\\s+)?(" + typeWords + userTypes + ").*?\\{[^}]*\\}\\s*[^;]*;";
        // Only the sign is matched and the rest is lookahead, so erasing one byte turns the line
        // into plain C.
        declarationLinePattern =
            "[$](?=(\\s*(parameter\\s+)?(" + typeWords + userTypes + ")(.*?)\\r?\\n))";
        blockCommentPattern = "/\\*(.*?)\\*/";
        lineCommentPattern = "//(.*?)(?=(\\r?\\n))";

        recordComments(text);
        text = WrapVarDeclaration(text);
        recordComments(text);

        {
            const Pattern statements(statementPattern(), true);
            std::vector<int> groups;
            std::size_t start = 0;
            while (start < text.size() && statements.find(text, start, groups)) {
                const std::size_t pos = static_cast<std::size_t>(groups[0]);
                if (CheckComment(static_cast<int64_t>(pos))) {
                    // Steps past a commented sign, which would otherwise be found again without
                    // end.
                    start = pos + 1;
                    continue;
                }
                text.replace(pos, 1, "EXEC SQL ");
                // One byte went out and nine came in, so the text grew by 8.
                shiftComments(text, pos, 8);
                // Nothing before the replaced sign changed, so the walk can go
                // on from there instead of from the start.
                start = pos;
            }
        }

        recordComments(text);
        {
            const Pattern execSql(kExecSqlPattern, true);
            execSql.forEach(text, [&](const std::vector<int>& groups) {
                const std::size_t pos = static_cast<std::size_t>(groups[0]);
                const std::size_t len = static_cast<std::size_t>(groups[1] - groups[0]);
                if (CheckComment(static_cast<int64_t>(pos)))
                    return;
                // Swapping one byte for another keeps the length, so the offsets of the running
                // walk and the comment records stay valid: "into $x" becomes "into :x".
                std::replace(text.begin() + static_cast<std::ptrdiff_t>(pos),
                             text.begin() + static_cast<std::ptrdiff_t>(pos + len), '$', ':');
            });
        }
        output = text;
        return true;
    } catch (const RegexFailure&) {
        return false;
    }
}

// Puts each run of neighbouring declarations into one declare section, then drops the signs. It
// relies on the comments having been recorded for the same text, and returns a text without
// declarations as it came.
std::string ESQLPreprocessor::WrapVarDeclaration(std::string text)
{
    const std::list<smatch_st> all =
        RegexSearch_st(text, declarationPattern + "|" + declarationBracesPattern, true);
    if (all.empty())
        return text;

    std::vector<smatch_st> declarations;
    for (const smatch_st& m : all) {
        if (!CheckComment(m.position))
            declarations.push_back(m);
    }

    // Byte offsets into the text before any marker goes in, the end being one past the last byte.
    struct Range {
        int64_t start;
        int64_t end;
    };
    std::vector<Range> ranges;
    // True while the last range may still take in the next declaration. In "$int a;\n$int
    // b;\nfoo();\n$int c;" the first two are parted by white space only and share the range 0 to
    // 15; foo() closes it, and the third gets 23 to 30.
    bool open = false;
    const Pattern comments(blockCommentPattern + "|" + lineCommentPattern, true);
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const smatch_st& m = declarations[i];
        const int64_t mEnd = m.position + m.length;
        if (!open) {
            ranges.push_back({m.position, mEnd});
            open = true;
        } else {
            ranges.back().start = std::min(ranges.back().start, m.position);
        }
        if (i + 1 < declarations.size()) {
            const smatch_st& n = declarations[i + 1];
            std::string between = text.substr(static_cast<std::size_t>(mEnd), static_cast<std::size_t>(n.position - mEnd));
            std::string kept;
            std::size_t copied = 0;
            // Comments are cut out of the gap, so a remark between two declarations does not split
            // their section.
            comments.forEach(between, [&](const std::vector<int>& groups) {
                kept += between.substr(copied, static_cast<std::size_t>(groups[0]) - copied);
                copied = static_cast<std::size_t>(groups[1]);
            });
            kept += between.substr(copied);
            if (trim(kept, kWhiteSpace).empty()) {
                if (!(ranges.back().end > m.position))
                    ranges.back().end = mEnd;
            } else {
                ranges.back().end = mEnd;
                open = false;
            }
        } else if (!(ranges.back().end > m.position)) {
            ranges.back().end = mEnd;
        }
    }

    // Ranges ascend without overlapping, so one running sum corrects the later offsets. With "\n"
    // as line end the markers have 32 and 31 bytes: for 0 to 15 and 23 to 30 they go in at 0, 47,
    // 86 and 125.
    int64_t shift = 0;
    for (const Range& r : ranges) {
        text.insert(static_cast<std::size_t>(r.start + shift), beginDeclareMarker);
        shift += static_cast<int64_t>(beginDeclareMarker.size());
        text.insert(static_cast<std::size_t>(r.end + shift), endDeclareMarker);
        shift += static_cast<int64_t>(endDeclareMarker.size());
    }

    // The markers moved the text, so the old comment positions no longer fit.
    recordComments(text);
    const Pattern lines(declarationLinePattern, true);
    std::vector<int> groups;
    std::size_t start = 0;
    // The end marker begins with a line end, so even a declaration that closed the text now meets
    // the line break the pattern asks for.
    while (start < text.size() && lines.find(text, start, groups)) {
        const std::size_t pos = static_cast<std::size_t>(groups[0]);
        if (CheckComment(static_cast<int64_t>(pos))) {
            start = pos + 1;
            continue;
        }
        text.erase(pos, 1);
        shiftComments(text, pos, -1);
        start = pos;
    }
    return text;
}
