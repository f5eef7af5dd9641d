// Comment syntax conversion: block comments to line comments and back,
// single-line comments to block comments or removed, nested block comments
// adapted to targets that do not nest them, and one comment sign replaced.
#include "extensions/Extensions.h"

#include "extensions/operations/text/CodePoints.h"
#include "extensions/operations/text/ConversionSides.h"
#include "strings/AsciiCase.h"

namespace xsltwrap {

using text::SplitCodePoints;

namespace {

// True when the pieces at i and i + 1 are the two characters of two. At the end of p it is false,
// so callers need no bounds check of their own.
bool At(const std::vector<std::string>& p, size_t i, const char* two)
{
    return i + 1 < p.size() && p[i].size() == 1 && p[i + 1].size() == 1 && p[i][0] == two[0] && p[i + 1][0] == two[1];
}

// SQL line comments to Java ones; nested block-comment markers are broken
// so that Java does not end the comment early. In Oracle mode only the first
// opener counts until the next closer, as Oracle reads them.
std::string SqlToJava(const std::string& input, bool oracle)
{
    std::vector<std::string> r = SplitCodePoints(input);
    int depth = 0;
    bool open = false;
    for (size_t i = 0; i < r.size();) {
        if (At(r, i, "/*")) {
            if (!oracle && depth > 0) {
                r.insert(r.begin() + static_cast<long>(i) + 1, {"-", "-"});
                i += 4;
            } else {
                i += 2;
            }
            // Without an Oracle source open stays false and each opener adds a level. With one it
            // is true from the first opener to the next closer, so depth is 0 or 1 and no closer
            // gets split.
            if (!open)
                ++depth;
            if (oracle)
                open = true;
        } else if (At(r, i, "*/") && depth > 0) {
            --depth;
            if (depth > 0 && !oracle) {
                r.insert(r.begin() + static_cast<long>(i) + 1, {"-", "-"});
                i += 4;
            } else {
                i += 2;
            }
            open = false;
        } else if (At(r, i, "--") && depth == 0) {
            r[i] = "/";
            r[i + 1] = "/";
            size_t next = i + 2;
            while (next < r.size() && r[next] != "\n")
                ++next;
            i = next + 1;
        } else {
            ++i;
        }
    }
    return text::Join(r);
}

std::string BlockToLine(const std::string& input, bool keepBlocks, bool sybase)
{
    const std::vector<std::string> in = SplitCodePoints(input);
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < in.size();) {
        if (At(in, i, "/*")) {
            if (depth == 0) {
                out += keepBlocks ? "/*" : "--";
                i += 2;
            } else {
                if (sybase)
                    out += "/";
                i += 1;
            }
            ++depth;
        } else if (depth == 0) {
            out += in[i++];
        } else if (At(in, i, "*/")) {
            --depth;
            if (depth == 0) {
                if (keepBlocks)
                    out += "*/";
                i += 2;
            } else {
                out += "*";
                i += 1;
            }
        } else {
            out += in[i];
            if (in[i] == "\n")
                out += "--";
            ++i;
        }
    }
    // These replacements run over the whole result, text outside comments included, so "x // y"
    // becomes "x -- y".
    out = text::ReplaceAll(out, "//", "--");
    out = text::ReplaceAll(out, "&gt;", ">");
    return text::ReplaceAll(out, "&lt;", "<");
}

// The search variant restarts at the start of the text after every change,
// so a sign inside a comment made by an earlier pass is converted as well.
// Only signs made of the text's own bytes are taken: the markers this
// function writes never start a comment, so the repetition always ends.
std::string SearchVariant(std::string text, const std::string& sign, bool remove)
{
    // One flag per byte of text, false for the bytes of markers written here. Each erase or
    // insertion on text has to be repeated on own, or the flags shift against the bytes.
    std::vector<bool> own(text.size(), true);
    for (;;) {
        size_t p = text.find(sign);
        while (p != std::string::npos) {
            bool allOwn = true;
            for (size_t k = p; k < p + sign.size(); ++k)
                allOwn = allOwn && own[k];
            if (allOwn)
                break;
            // Goes on one byte further, not a whole sign, as a hit that touches a marker may
            // overlap one made of own bytes only.
            p = text.find(sign, p + 1);
        }
        if (p == std::string::npos)
            return text;
        const size_t restAt = p + sign.size();
        if (sign == "/*") {
            if (!remove)
                return text;
            const size_t close = text.find("*/", restAt);
            // A block without a closer is removed to the end of the text.
            const size_t keepFrom = close == std::string::npos ? text.size() : close + 2;
            text.erase(p, keepFrom - p);
            own.erase(own.begin() + static_cast<long>(p), own.begin() + static_cast<long>(keepFrom));
            continue;
        }
        const size_t lf = text.find('\n', restAt);
        if (remove) {
            // The line feed goes too, which joins the next line to this one.
            const size_t keepFrom = lf == std::string::npos ? text.size() : lf + 1;
            text.erase(p, keepFrom - p);
            own.erase(own.begin() + static_cast<long>(p), own.begin() + static_cast<long>(keepFrom));
            continue;
        }
        const size_t end = lf == std::string::npos ? text.size() : lf;
        std::string rebuilt = text.substr(0, p) + "/*" + text.substr(restAt, end - restAt) + "*/" + text.substr(end);
        std::vector<bool> marks(own.begin(), own.begin() + static_cast<long>(p));
        marks.insert(marks.end(), {false, false});
        marks.insert(marks.end(), own.begin() + static_cast<long>(restAt), own.begin() + static_cast<long>(end));
        marks.insert(marks.end(), {false, false});
        marks.insert(marks.end(), own.begin() + static_cast<long>(end), own.end());
        text.swap(rebuilt);
        own.swap(marks);
    }
}

// One pass that leaves existing block comments alone; only the first sign
// of a line starts a comment.
std::string ScanningVariant(const std::string& in, const std::string& sign, bool remove)
{
    std::string out;
    const size_t n = in.size();
    for (size_t pos = 0; pos < n;) {
        // The last byte is copied untested, since the check below reads the byte after pos.
        if (pos + 1 == n) {
            out += in[pos];
            break;
        }
        if (in[pos] == '/' && in[pos + 1] == '*') {
            if (!remove) {
                const size_t close = in.find("*/", pos + 1);
                if (close == std::string::npos) {
                    out.append(in, pos, std::string::npos);
                    break;
                }
                out.append(in, pos, close + 2 - pos);
                pos = close + 2;
            } else {
                const size_t close = in.find("*/", pos);
                if (close == std::string::npos)
                    break;
                pos = close + 3;
            }
            continue;
        }
        if (in.compare(pos, sign.size(), sign) == 0) {
            const size_t lf = in.find('\n', pos + sign.size());
            if (!remove) {
                const size_t end = lf == std::string::npos ? n : lf;
                out += "/*" + in.substr(pos + sign.size(), end - pos - sign.size()) + "*/";
                if (lf == std::string::npos)
                    break;
            } else if (lf == std::string::npos) {
                break;
            }
            // Continues at the line feed, not behind it, so the next round copies it and the lines
            // stay apart even when the comment is removed.
            pos = lf;
            continue;
        }
        out += in[pos++];
    }
    return out;
}

} // namespace

// Chooses by mode first, then by target. SqlToJava is matched in any case, the two Sybase names
// only as written; other modes, an empty one included, all give the same conversion.
Vqe::U8CString Extensions::ConvertComment(const Vqe::U8CString& text, const Vqe::U8CString& mode)
{
    const text::Side source = text::SourceSide(m_context), target = text::TargetSide(m_context);
    if (Vqe::AsciiLower(mode.str()) == "sqltojava")
        return SqlToJava(text.str(), source.type == VQDB_DB_ORA);
    const bool sybase = mode == "SYBASE_ASA" || mode == "SYBASE_ASE";
    const bool keepBlocks = target.type == VQDB_DB_POSTGRESQL ||
                            (target.type == VQDB_DB_ENTERPRISEDB &&
                             (target.subType == VQDB_ENTERPRISEDB_PPAS || target.subType == VQDB_ENTERPRISEDB_PPSS));
    return BlockToLine(text.str(), keepBlocks, sybase);
}

// An empty sign, "*" or "/" would find the markers this function writes
// again; such a call returns the text unchanged.
Vqe::U8CString Extensions::CommentSing2Mult(const Vqe::U8CString& text, const Vqe::U8CString& sign, const Vqe::U8CString& mode)
{
    if (sign.IsEmpty() || sign == "*" || sign == "/")
        return text;
    const bool remove = mode == "TRUE";
    const text::Side source = text::SourceSide(m_context), target = text::TargetSide(m_context);
    if (source.type == VQDB_DB_ORA || target.type == VQDB_DB_HIRDB)
        return ScanningVariant(text.str(), sign.str(), remove);
    return SearchVariant(text.str(), sign.str(), remove);
}

// Copies the text while counting open blocks, and rewrites inner markers to suit the target. A
// closer at depth 0 passes as plain text.
Vqe::U8CString Extensions::ConvertCommentNested(const Vqe::U8CString& text)
{
    const text::Side source = text::SourceSide(m_context), target = text::TargetSide(m_context);
    Vqe::U8CString api = text::SourceOption(m_context, "API_TARGET_DB");
    api.MakeUpper();
    const bool ecpg = api == "ECPG" && source.type == VQDB_DB_CPP && target.type == VQDB_DB_CPP;
    const bool nesting = target.type == VQDB_DB_POSTGRESQL || target.type == VQDB_DB_MSSQL;
    const std::vector<std::string> in = SplitCodePoints(text.bytes());
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < in.size();) {
        if (At(in, i, "/*")) {
            // The inner opener is broken into "/ *" and not counted, so the first closer ends the
            // block.
            if (ecpg && depth > 0) {
                out += "/ ";
                i += 1;
            } else {
                out += "/*";
                ++depth;
                i += 2;
            }
        } else if (depth == 0 || !At(in, i, "*/")) {
            out += in[i++];
        } else {
            --depth;
            // Only a closer that has another one after it may be broken into "* /"; the last one
            // has to stay whole, or the target would find no end to the comment.
            bool laterCloser = false;
            for (size_t k = i + 2; k + 1 < in.size() && !laterCloser; ++k)
                laterCloser = At(in, k, "*/");
            if (depth > 0 && laterCloser)
                out += nesting ? "*/" : "* /";
            else
                out += "*/";
            // A nesting target needs one closer for each open level, and they are all written
            // here. depth is then 0, so later closers of the input are copied as they are.
            if (nesting && depth > 0) {
                for (; depth > 0; --depth)
                    out += target.type == VQDB_DB_MSSQL ? " */" : "*/";
            }
            i += 2;
        }
    }
    if ((source.type == VQDB_DB_TERADATA || source.type == VQDB_DB_4GL_INFORMIX) && target.type == VQDB_DB_MSSQL &&
        depth > 0) {
        std::string closers;
        for (int k = 0; k < depth; ++k)
            closers += " */";
        const size_t last = out.rfind("*/");
        out.insert(last == std::string::npos ? out.size() : last + 2, closers);
    }
    return out;
}

// A text without the old sign comes back unchanged.
Vqe::U8CString Extensions::ConvertSingleComment(const Vqe::U8CString& text, const Vqe::U8CString& oldSign,
                                                const Vqe::U8CString& newSign)
{
    // at is a byte offset, hence the length in bytes for the cut below. An empty old sign is found
    // at 0, which puts the new sign in front of the text.
    const size_t at = text.str().find(oldSign.bytes());
    if (at == std::string::npos)
        return text;
    return text.str().substr(0, at) + newSign.str() + text.str().substr(at + oldSign.GetLengthBytes());
}

} // namespace xsltwrap
