// A multi-line text as the inside of a target string literal: the caller
// writes the opening quote before the result and the closing one after it.
// Every line break becomes the target's join; for the Java family the
// text's own comments are kept outside the literal so that they stay
// comments of the generated code.
#include "extensions/Extensions.h"

#include <cctype>

#include "extensions/operations/text/ConversionSides.h"

namespace xsltwrap {

namespace {

// Java, Jpl and Vertica take the comment-aware path in SetConcat; VbNet, Cpp and Xsl each have a
// join of their own there, and Other takes the default one.
enum class Kind { Java, Jpl, Vertica, VbNet, Cpp, Xsl, Other };

// Lower-cases its own copy of the name, so "JAVA" and "Java" give the same kind; an empty or
// unknown name gives Other instead of failing.
Kind KindOf(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "java")
        return Kind::Java;
    if (name == "jpl")
        return Kind::Jpl;
    if (name == "vertica")
        return Kind::Vertica;
    if (name == "vbnet")
        return Kind::VbNet;
    if (name == "cpp")
        return Kind::Cpp;
    if (name == "xsl")
        return Kind::Xsl;
    return Kind::Other;
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
// The size test has to come first: for an s shorter than p the subtraction would wrap around.
bool EndsWith(const std::string& s, const std::string& p) { return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0; }
bool Contains(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }

std::string StripBoth(std::string s, char c)
{
    size_t from = 0;
    while (from < s.size() && s[from] == c)
        ++from;
    size_t to = s.size();
    while (to > from && s[to - 1] == c)
        --to;
    return s.substr(from, to - from);
}

std::string StripRight(std::string s, char c)
{
    while (!s.empty() && s.back() == c)
        s.pop_back();
    return s;
}

// Spaces, then tabs, then spaces: a run such as space, tab, space, tab keeps its last tab.
std::string BlankTrimmed(const std::string& s) { return StripBoth(StripBoth(StripBoth(s, ' '), '\t'), ' '); }

// Drops spaces everywhere but tabs only at the ends: "a  = 1 // n" becomes "a=1//n". Offsets found
// in this form do not fit the trimmed line, so SetConcat searches for "//" again before it cuts
// there.
std::string Squeezed(const std::string& s)
{
    std::string out;
    for (char c : BlankTrimmed(s))
        if (c != ' ')
            out += c;
    return out;
}

int QuoteCount(const std::string& trimmed)
{
    const size_t comment = trimmed.find("//");
    if (comment == std::string::npos)
        return 0;
    int count = 0;
    for (size_t i = 0; i < comment; ++i)
        count += trimmed[i] == '\'';
    return count;
}

// "//" whose first occurrence is neither preceded nor followed by "*".
bool HasLineComment(const std::string& squeezed)
{
    const size_t at = squeezed.find("//");
    if (at == std::string::npos)
        return false;
    if (at > 0 && squeezed[at - 1] == '*')
        return false;
    return !(at + 2 < squeezed.size() && squeezed[at + 2] == '*');
}

bool HasCodeBeforeLineComment(const std::string& squeezed)
{
    const size_t at = squeezed.find("//");
    return at != std::string::npos && at > 0;
}

// Openers not preceded by "/" (as in "//*"); closers always.
int Openers(const std::string& line)
{
    int count = 0;
    for (size_t at = 0; (at = line.find("/*", at)) != std::string::npos; at += 2)
        if (at == 0 || line[at - 1] != '/')
            ++count;
    return count;
}

int Closers(const std::string& line)
{
    int count = 0;
    for (size_t at = 0; (at = line.find("*/", at)) != std::string::npos; at += 2)
        ++count;
    return count;
}

// PT with " \"+" put before the blanks that precede its "//".
std::string CloseBeforeComment(const std::string& trimmed)
{
    // The text has to contain "//". "a, // n" becomes "a, \"+ // n": the literal ends after the
    // code and the blanks stay with the comment.
    const size_t comment = trimmed.find("//");
    size_t at = comment;
    while (at > 0 && trimmed[at - 1] == ' ')
        --at;
    return trimmed.substr(0, at) + " \"+" + trimmed.substr(at);
}

// Gives '\0' when only spaces come before end. SetConcat looks for '+' here to see that a literal
// was already closed in front of the comment.
char LastNonSpaceBefore(const std::string& trimmed, size_t end)
{
    while (end > 0 && trimmed[end - 1] == ' ')
        --end;
    return end > 0 ? trimmed[end - 1] : '\0';
}

// Changes the result only while it still ends in exactly the previous line's text; otherwise it is
// left as it is.
void ReplaceTail(std::string& result, const std::string& previous, const std::string& replacement)
{
    if (EndsWith(result, previous))
        result.replace(result.size() - previous.size(), previous.size(), replacement);
}

// The two parts joined give the line back. A blank line is all indentation with an empty working
// part.
struct Line {
    std::string indentation;
    std::string working;
};

Line SplitIndentation(const std::string& line)
{
    size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    return Line{line.substr(0, at), line.substr(at)};
}

} // namespace

// The first line starts the result, and each further line adds a join chosen from the line before
// it and from itself. For Java, "SELECT a" and "FROM t" give "SELECT a \"+", a line break and "\"
// FROM t"; the caller's two quotes complete both literals.
Vqe::U8CString Extensions::SetConcat(const Vqe::U8CString& input, const Vqe::U8CString& kindName)
{
    const Kind kind = KindOf(kindName.str());
    const bool javaFamily = kind == Kind::Java || kind == Kind::Jpl || kind == Kind::Vertica;
    const bool java = kind == Kind::Java;
    // A COBOL source only changes spacing: no blank is added to the text before the closing quote.
    const bool cobol = text::SourceSide(m_context).type == VQDB_DB_COBOL;
    const std::string normalJoin = cobol ? "\" +\n" : " \"+\n";

    Vqe::U8CString trimmedInput = input;
    trimmedInput.Trim();
    std::string text = trimmedInput.str();
    // Quotes are escaped before the text is split, so the quotes that the joins add later stay
    // unescaped.
    if (kind == Kind::Xsl) {
        std::string escaped;
        for (char c : text)
            escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        text = escaped;
    }

    std::vector<Line> lines;
    // Pushes at least one line even for an empty text, so lines[0] exists below.
    for (size_t start = 0;;) {
        const size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (lf != std::string::npos && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(SplitIndentation(line));
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }

    std::string result;
    if (lines.size() == 1) {
        result = text;
    } else {
        // The first line: code followed by a block comment closes the literal before it.
        bool firstLineComment = false;
        std::string first = lines[0].indentation + lines[0].working;
        const std::string& w = lines[0].working;
        if (!StartsWith(w, "/*") && Contains(w, "/*") && EndsWith(w, "*/")) {
            const size_t s = w.rfind("/*");
            const std::string code = StripRight(StripRight(StripRight(w.substr(0, s), ' '), '\t'), ' ');
            first = code + " \"+" + w.substr(code.size()) + " \n";
            firstLineComment = true;
        }
        result = first;
        std::string previous = first;
        // Balance of block comments opened and not yet closed before the current line. It can fall
        // below zero.
        int openComments = 0;

        for (size_t i = 1; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            const std::string& indentation = lines[i].indentation;
            std::string n = lines[i].working;
            // These kinds do not look at comments between lines; the join depends on the kind
            // alone, and for Xsl also on whether the line is the last.
            if (!javaFamily) {
                switch (kind) {
                case Kind::VbNet:
                    // Neither a quote nor a line break is added: "a" and "  b" give "a  b".
                    result += indentation;
                    break;
                case Kind::Cpp:
                    // The backslash continues the source line, and C++ concatenates the adjacent
                    // literals.
                    result += " \"\\\n" + indentation + "\" ";
                    break;
                case Kind::Xsl:
                    // The last line gets a blank after its opening quote; the lines between do
                    // not.
                    result += last ? " \" + \n" + indentation + "\" " : " \" +\n" + indentation + "\"";
                    break;
                default:
                    // Closes one literal and opens the next with no operator between them.
                    result += " \"\n" + indentation + "\" ";
                    break;
                }
                result += n;
                previous = n;
                continue;
            }

            // p is the previous line as it was written to the result, pt the same without outer
            // blanks, ps without spaces. ReplaceTail needs p, since it compares with the end of
            // the result.
            const std::string& p = previous;
            std::string pt = BlankTrimmed(p), nt = BlankTrimmed(n);
            const std::string ps = Squeezed(pt);
            if (last) {
                // The last line leaves the loop before the running balance is updated, so the
                // previous line's comment marks are counted here.
                const int openers = Openers(p), closers = Closers(p);
                const bool oneBlock = StartsWith(nt, "/*") && EndsWith(nt, "*/") && nt.find("*/") == nt.size() - 2;
                if (oneBlock) {
                    result += " \n" + indentation;
                } else if (openComments + openers != closers ||
                           (!HasCodeBeforeLineComment(ps) && (pt.empty() || StartsWith(pt, "/*") || EndsWith(pt, "*/")))) {
                    const size_t close = n.find("*/");
                    if (java && close != std::string::npos) {
                        n.insert(close + 2, "\"");
                        result += " \n" + indentation;
                    } else {
                        result += (cobol ? "\n" : " \n") + indentation + "\" ";
                    }
                } else if (HasCodeBeforeLineComment(ps) && QuoteCount(pt) % 2 == 0) {
                    // A "//" after an odd number of quotes lies inside an SQL
                    // literal and takes the normal join below: closing the
                    // Java literal before it would turn the rest of the line
                    // into a comment.
                    const size_t comment = pt.find("//");
                    // A line that went through step 5.8 already has its "+" before the "//"; the
                    // first line never did, so its literal is closed now.
                    if (java && comment != std::string::npos && LastNonSpaceBefore(pt, comment) != '+')
                        ReplaceTail(result, p, CloseBeforeComment(pt));
                    result += " \n" + indentation + "\" ";
                } else {
                    if (!firstLineComment)
                        result += normalJoin;
                    result += indentation + "\" ";
                }
                result += n;
                break;
            }

            // 5.1: does N start inside a block comment?
            openComments += Openers(p);
            if (openComments > 0)
                openComments -= Closers(p);
            const bool previousHasLineComment = HasLineComment(ps);
            const int previousQuotes = QuoteCount(pt);
            bool toCommentStep = false;   // go straight to the line-comment step
            bool joinChosen = false;

            if (openComments == 0) {
                const std::string ns = Squeezed(nt);
                const size_t nsComment = ns.find("//");
                const bool lineCommentIsMarker = nsComment == std::string::npos ||
                                                 (nsComment > 0 && ns[nsComment - 1] == '*') ||
                                                 (nsComment + 2 < ns.size() && ns[nsComment + 2] == '*');
                if (!StartsWith(nt, "/*") && EndsWith(nt, "*/") && Contains(nt, "/*") && lineCommentIsMarker) {
                    const size_t s = nt.rfind("/*");
                    const std::string code =
                        StripRight(StripRight(StripRight(StripRight(nt.substr(0, s), ' '), '\t'), ' '), '\t');
                    const std::string comment = nt.substr(code.size());
                    size_t lead = 0;
                    while (lead < comment.size() && comment[lead] == ' ')
                        ++lead;
                    nt = n = code + " \"+" + comment.substr(lead);
                }
            } else if (java) {
                const size_t close = nt.find("*/");
                if (!StartsWith(nt, "/*") && !EndsWith(nt, "*/") && close != std::string::npos &&
                    nt.compare(close + 2, 2, "//") != 0) {
                    const size_t end = nt.rfind("*/") + 2;
                    std::string rest = nt.substr(end);
                    size_t lead = 0;
                    while (lead < rest.size() && rest[lead] == ' ')
                        ++lead;
                    nt = n = nt.substr(0, end) + " \"" + rest.substr(lead);
                    result += " \n" + indentation;
                    toCommentStep = true;
                    joinChosen = true;
                }
            }

            bool reopen = true; // step 5.7 runs
            if (!joinChosen && java && openComments <= 0) {
                const size_t opener = nt.find("/*");
                if (!StartsWith(nt, "/*") && !StartsWith(nt, "//") && !EndsWith(nt, "*/") && opener != std::string::npos &&
                    opener > 1 && !Contains(pt, "//*") && !Contains(pt, "*///")) {
                    std::string rewritten;
                    bool quoteNext = false;
                    for (size_t k = 0; k < nt.size(); ++k) {
                        if (quoteNext) {
                            rewritten += '"';
                            quoteNext = false;
                        }
                        if (nt.compare(k, 2, "/*") == 0) {
                            rewritten += "\"+/*";
                            ++k;
                        } else if (nt.compare(k, 2, "*/") == 0) {
                            rewritten += "*/";
                            ++k;
                            quoteNext = true;
                        } else {
                            rewritten += nt[k];
                        }
                    }
                    n = rewritten;
                    result += " \"+\n" + indentation;
                    joinChosen = true;
                    if (openComments != 0)
                        toCommentStep = true;
                }
            }

            if (!joinChosen) {
                if (openComments != 0) {
                    if (kind == Kind::Vertica && !StartsWith(pt, "/*") && !EndsWith(pt, "*/") && Contains(pt, "/*")) {
                        const size_t s = result.rfind("/*");
                        const std::string code = StripRight(StripRight(StripRight(result.substr(0, s), ' '), '\t'), ' ');
                        result = code + " \"+" + result.substr(code.size()) + " \n";
                    } else if (openComments == -1 && n != "\"") {
                        // With more closers than openers behind it, the line becomes a complete
                        // literal of its own.
                        n = "\" " + n + " \"+";
                        result += " \n";
                    } else {
                        result += " \n";
                    }
                    result += indentation;
                    // Inside a comment no literal may reopen, so step 5.7 is skipped.
                    toCommentStep = true;
                } else if (StartsWith(ps, "*///") || StartsWith(ps, "--*///") || (java && Contains(pt, "*///")) ||
                           StartsWith(pt, "//")) {
                    result += " \n" + indentation;
                } else {
                    if (EndsWith(pt, "*/") || p.empty()) {
                        // Step 5.7 opens no literal for an empty line, so after one there is no
                        // quote to close, just as after a comment.
                        result += " \n";
                    } else if (previousHasLineComment && HasCodeBeforeLineComment(ps) && previousQuotes % 2 == 0) {
                        const size_t comment = pt.find("//");
                        if (java && LastNonSpaceBefore(pt, comment) != '+')
                            ReplaceTail(result, p, CloseBeforeComment(pt));
                        result += " \n";
                    } else if (!firstLineComment) {
                        result += normalJoin;
                    }
                    result += indentation;
                }
            }

            // 5.7: the literal reopens.
            if (!toCommentStep && reopen && !StartsWith(nt, "/*") && !StartsWith(nt, "//") && !n.empty())
                result += "\" ";

            // 5.8: a line comment of N closes the literal before it.
            const std::string ns = Squeezed(nt);
            if (!(openComments != 0 && StartsWith(ns, "*/"))) {
                if (HasLineComment(ns) && HasCodeBeforeLineComment(ns) && QuoteCount(nt) % 2 == 0) {
                    const size_t comment = nt.find("//");
                    // "b, // n" becomes "b, \"+ // n".
                    n = nt.substr(0, comment) + "\"+ " + nt.substr(comment);
                }
            }
            result += n;
            firstLineComment = false;
            // Keeps the rewritten line, so that the next turn finds it at the end of the result
            // and sees which literals are already closed.
            previous = n;
        }
    }

    // The trimming above took a trailing blank that the Java family keeps.
    if (javaFamily) {
        // Looks at the untrimmed input and skips its final line breaks. However many blanks stood
        // there, one is added.
        std::string end = input.str();
        while (!end.empty() && (end.back() == '\r' || end.back() == '\n'))
            end.pop_back();
        if (!end.empty() && end.back() == ' ')
            result += " ";
    }
    return result;
}

} // namespace xsltwrap
