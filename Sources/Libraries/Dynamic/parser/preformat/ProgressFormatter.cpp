// Progress 4GL include files: every {file.i args} is replaced by the file's
// text, with the arguments put in place of the file's {&name} references.
#include <algorithm>
#include <filesystem>
#include <map>

#include "preformat/IncludeFiles.h"
#include "preformat/ScriptFormatter.h"
#include "preformat/TextColumns.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

namespace vqparser::preformat {

namespace {

// Nesting deeper than this is taken for a loop the visited check missed
// (the same file reached under different names).
constexpr size_t kMaxIncludeDepth = 64;

// Finds "{ &name }" (named: the exact name; positional: any name without
// "&" and "."), from `from`; npos when there is none.
size_t FindArgumentReference(const std::string& text, size_t from, const std::string* name, size_t& end)
{
    // A brace that does not open a wanted reference is passed over and the search goes on at the
    // next "{", even one inside the failed pair: in "{x {&a}}" the first brace fails at "x" and
    // the second is taken.
    for (size_t open = text.find('{', from); open != std::string::npos; open = text.find('{', open + 1)) {
        size_t i = open + 1;
        while (i < text.size() && text[i] == ' ')
            ++i;
        // The name carries its "&", as cut from the argument text, and "}" must follow it after
        // optional blanks. So "&v" finds "{ &v }" but not "{&value}", where the scan stops at "a".
        if (name) {
            if (text.compare(i, name->size(), *name) != 0)
                continue;
            i += name->size();
            while (i < text.size() && text[i] == ' ')
                ++i;
        } else {
            if (i >= text.size() || text[i] != '&')
                continue;
            ++i;
            while (i < text.size() && text[i] != '{' && text[i] != '}' && text[i] != '&' && text[i] != '.')
                ++i;
        }
        if (i < text.size() && text[i] == '}') {
            // Set on a match alone and one past the "}", so that the caller replaces end - open
            // characters, braces included.
            end = i + 1;
            return open;
        }
    }
    return std::string::npos;
}

// Values are put in as they stand: "$" and "\" in them mean nothing.
void SubstituteArguments(std::string& include, const std::string& argumentText)
{
    // The arguments are consumed from the left, one a round: an optional "&name=", then a quoted
    // value or one that ends at the next blank. From `&v=1 "a b"` come the value 1 for "&v" and
    // then the unnamed value "a b".
    std::string rest = Trim(argumentText);
    while (!(rest = TrimLeft(rest, " ")).empty()) {
        std::string name;
        if (rest[0] == '&') {
            const size_t eq = rest.find('=');
            if (eq == std::string::npos)
                break;
            name = Trim(rest.substr(0, eq));
            rest = TrimLeft(rest.substr(eq + 1), " ");
        }
        std::string value;
        if (!rest.empty() && rest[0] == '"') {
            const size_t close = rest.find('"', 1);
            // A quote without its partner ends the reading; the arguments before it have already
            // been put in.
            if (close == std::string::npos)
                break;
            value = rest.substr(1, close - 1);
            rest = rest.substr(close + 1);
        } else {
            const size_t space = rest.find(' ');
            value = rest.substr(0, space);
            rest = space == std::string::npos ? std::string() : rest.substr(space + 1);
        }
        size_t end = 0;
        if (name.empty()) {
            // An unnamed value fills the first reference still left and no other, so "a b" turns
            // "{&1}-{&2}" into "a-b". A value with no reference left for it has no effect.
            const size_t at = FindArgumentReference(include, 0, nullptr, end);
            if (at != std::string::npos)
                include.replace(at, end - at, value);
        } else {
            for (size_t from = 0, at; (at = FindArgumentReference(include, from, &name, end)) != std::string::npos;) {
                include.replace(at, end - at, value);
                // The search resumes behind the inserted value; a value that holds its own
                // reference, such as "{&v}" for "&v", would otherwise be replaced without end.
                from = at + value.size();
            }
        }
    }
}

} // namespace

// Copies the text between references and puts the expanded file text in place of each reference,
// calling itself for the references inside that file. The chain holds the canonical paths of the
// files now being expanded, outermost first. On a loop or too deep a chain it sets failed and
// m_ctx.error and returns an empty text.
std::string ScriptFormatter::ExpandProgressIncludes(const std::string& text, std::vector<std::string>& chain, bool& failed)
{
    // Group 1 is the file name up to ".i" in either case, group 2 the argument text: "{sub/ok.i
    // &v=1}" gives "sub/ok.i" and " &v=1". Neither may hold a brace.
    static const Vqe::Rules::PcreRegex reference(R"((?i)\{[\s]*([^\s\{\}]*\.i)([^\{\}]*)\})");

    std::vector<std::string> roots = SourceFolders(m_ctx);

    // One reference written twice is read once; the same file with other
    // arguments is its own expansion.
    std::map<std::string, std::string> expanded;
    std::string out;
    size_t pos = 0;
    Vqe::Rules::PcreMatch m;
    while (pos < text.size() && reference.Search(text, pos, m)) {
        const std::string whole(m.group(text, 0));
        auto it = expanded.find(whole);
        if (it == expanded.end()) {
            const std::string name(m.group(text, 1));
            IncludeFile file = ReadIncludeFile(name, roots, true);
            std::string include;
            // A refused file is logged and expands to nothing, but the run goes on; failed stays
            // false.
            if (file.status == IncludeFile::Status::Refused) {
                CLogWrapper::WriteLogF("\nError(parser): %s\n", RefusedIncludeMessage(name).c_str());
            } else if (file.status == IncludeFile::Status::Read) {
                // Canonical paths are compared, so a file reached again by another spelling, as in
                // "sub/../ping.i", is still recognised.
                const bool again = std::find(chain.begin(), chain.end(), file.canonical) != chain.end();
                if (again || chain.size() >= kMaxIncludeDepth) {
                    m_ctx.error = again ? "Include file " + name + " includes itself (through " +
                                              std::to_string(chain.size()) + " include levels); the source is not expanded."
                                        : "Include file " + name + " lies deeper than the limit of " +
                                              std::to_string(kMaxIncludeDepth) +
                                              " include levels; the source is not expanded.";
                    CLogWrapper::WriteLogF("\nError(parser): %s\n", m_ctx.error.c_str());
                    failed = true;
                    return std::string();
                }
                include = std::move(file.text);
                // Arguments go in before the nested call: "{b.i {&v}}" must have become "{b.i 1}"
                // by then, because the pattern does not match a reference with braces inside.
                SubstituteArguments(include, std::string(m.group(text, 2)));
                chain.push_back(file.canonical);
                include = ExpandProgressIncludes(include, chain, failed);
                // Taken off again, so that the same file included twice side by side is not
                // mistaken for a loop.
                chain.pop_back();
                if (failed)
                    return std::string();
            }
            // Empty expansions are kept too, so a refused reference repeated in this text is
            // logged once.
            it = expanded.emplace(whole, std::move(include)).first;
        }
        out.append(text, pos, m.begin(0) - pos);
        out += it->second;
        pos = m.end(0);
    }
    // The rest behind the last reference, or the whole text when there was none.
    out.append(text, pos, std::string::npos);
    return out;
}

void ScriptFormatter::Format4GL_PROGRESS()
{
    // The source's own file is the first link, so that an include leading back to the source
    // counts as a loop.
    std::vector<std::string> chain;
    if (!m_ctx.filePath.empty()) {
        std::error_code ec;
        chain.push_back(std::filesystem::weakly_canonical(std::filesystem::absolute(m_ctx.filePath, ec), ec).string());
    }
    bool failed = false;
    std::string out = ExpandProgressIncludes(m_query, chain, failed);
    // An emptied query together with m_ctx.error is what makes PreformatQuery answer -1.
    set_Query(failed ? std::string() : out);
}

} // namespace vqparser::preformat
