/*
 * Loads XML and stylesheet files from the rules folder, unpacks them if they are archived, and
 * merges imported stylesheets into one text. A load tries several file names in turn and looks at
 * the content, not the ending, to tell an archive from plain text. Import resolution replaces each
 * import or include element by the file it names, working depth first, and carries a chain of open
 * names to stop at cycles. The functions outside the namespace look up the current rule location
 * and pass it on. Loading and resolving functions return 0 on success and -1 on failure.
 */
#include "runtime/rules/StylesheetLoader.h"

#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/Compressor.h"
#include "runtime/rules/GlobalVariables.h"
#include "runtime/rules/PcreRegex.h"

#include <algorithm>
#include <exception>
#include <fstream>

namespace Vqe::Rules {

namespace {

// Imports are found as plain text, not by an XML parser. An element with single quotes, another
// prefix or different spacing does not match and stays in the text.
const char kImportMarker[] = "<xslt:import href=\"";
const char kIncludeMarker[] = "<xslt:include href=\"";
const char kFromMark[] = "<!-- From:";
const char kTemplateEnd[] = "</xslt:template>";
const char kStylesheetOpen[] = "<xslt:stylesheet";
const char kStylesheetClose[] = "</xslt:stylesheet>";
const char kPlainDeclaration[] = "<?xml version=\"1.0\"?>";
const char kPrecompiled[] = ".Precompiled/";
const char kUtf8Bom[] = "\xEF\xBB\xBF";

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Copies the pieces between the matches in one pass. Text that comes together around a removed
// part is not searched again.
void eraseAll(std::string& text, const std::string& part)
{
    std::string out;
    out.reserve(text.size());
    std::size_t cursor = 0;
    for (std::size_t at; (at = text.find(part, cursor)) != std::string::npos; cursor = at + part.size())
        out.append(text, cursor, at - cursor);
    out.append(text, cursor, std::string::npos);
    text.swap(out);
}

void report(const Vqe::U8CString& line)
{
    CLogWrapper::WriteLog(line.c_str());
}

// Reads the first readable candidate into out; the path read, or "" when
// none could be read.
std::string readFirst(const std::vector<std::string>& candidates, std::string& out)
{
    // The order of the candidates is their priority. An empty file counts as read and ends the
    // search.
    for (const std::string& path : candidates)
        if (ReadFromFile(out, path) == 0)
            return path;
    return {};
}

// Replaces archived content by its plain text. False (and a log line) when
// the archive is damaged.
bool unpackIfArchived(std::string& text, const std::string& path)
{
    if (!IsArchivedContent(text))
        return true;
    std::string plain;
    std::string reason;
    if (Compressor().ResourceUnarchive(text, plain, &reason) == 0) {
        report(Vqe::U8CString().Format("\nUnable to read the rule archive '%s': %s.", path, reason));
        return false;
    }
    text.swap(plain);
    return true;
}

// Declared ahead because resolve and resolveBoth call each other.
int resolve(const RuleLocation& location, std::string& text, const std::string& marker, const std::string& first,
            const std::string& second, const std::string& third, std::vector<std::string>& chain);

// Imports are replaced first, then includes. If the second pass fails, text already holds the
// result of the first, so a caller who needs the old text on failure must work on a copy.
int resolveBoth(const RuleLocation& location, std::string& text, const std::string& first, const std::string& second,
                const std::string& third, std::vector<std::string>& chain)
{
    if (int rc = resolve(location, text, kImportMarker, first, second, third, chain); rc < 0)
        return rc;
    return resolve(location, text, kIncludeMarker, first, second, third, chain);
}

// Builds the result in out and swaps it into text only at the end, so a failure here leaves text
// as it was. marker must end with the opening quote, since the name is read from there to the next
// quote.
int resolve(const RuleLocation& location, std::string& text, const std::string& marker, const std::string& first,
            const std::string& second, const std::string& third, std::vector<std::string>& chain)
{
    std::string out;
    std::size_t cursor = 0;
    for (;;) {
        std::size_t at = text.find(marker, cursor);
        if (at == std::string::npos)
            break;
        out.append(text, cursor, at - cursor);

        std::size_t nameStart = at + marker.size();
        std::size_t quote = text.find('"', nameStart);
        if (quote == std::string::npos)
            return -1;
        std::string name = text.substr(nameStart, quote - nameStart);
        // The shared stylesheets live in one sub-folder of the plain rules;
        // archives keep every name as written.
        if (!location.archiveMode && (contains(name, ".crs") || contains(name, ".xslt")))
            name = kPrecompiled + name;

        // The chain holds only the files being resolved at this moment. A file imported from two
        // places is therefore inlined twice without complaint, while A importing B importing A is
        // reported as "A -> B -> A". Without this check the recursion would not end.
        if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
            std::string cycle;
            for (const std::string& step : chain)
                cycle += step + " -> ";
            report(Vqe::U8CString().Format("\nStylesheet import cycle: %s%s", cycle, name));
            return -1;
        }

        std::string loaded;
        if (LoadXSLTFromFile(location, loaded, name) != 0) {
            CLogWrapper::WriteTrace(Vqe::U8CString().Format("\nImported stylesheet not found: %s", name).c_str());
            return -1;
        }
        // Runs before the nested imports are looked for, so only imports that remain after the
        // conditions are loaded.
        if (contains(name, "GlobalVariables")) {
            try {
                loaded = ProcessGlobalVariables(loaded, first, second, third);
            } catch (const std::exception& e) {
                // Callers go by return codes, so the exception is logged and turned into -1 here.
                CLogWrapper::WriteTrace(Vqe::U8CString().Format("\n%s: %s", name, e.what()).c_str());
                return -1;
            }
        }
        // A byte-order mark is allowed at the start of a file, not in the
        // middle of the stylesheet it is inlined into.
        if (loaded.compare(0, 3, kUtf8Bom) == 0)
            loaded.erase(0, 3);
        // XML allows a declaration only at the very start of a document, and this text lands in
        // the middle of another one.
        eraseAll(loaded, kPlainDeclaration);

        std::size_t open = loaded.find(kStylesheetOpen);
        if (open != std::string::npos) {
            std::size_t openEnd = loaded.find('>', open);
            if (openEnd != std::string::npos) {
                // The later position is filled first; inserting "<!--" first would move openEnd by
                // four characters. The importing stylesheet has its own opening tag, so this one
                // is turned into a comment.
                loaded.insert(openEnd + 1, "-->");
                loaded.insert(open, "<!--");
            }
        }
        // With the opening tag commented out, its closing tag would be unbalanced and would end
        // the importing stylesheet too early.
        eraseAll(loaded, kStylesheetClose);

        // The name is on the chain just while its own imports are resolved, and it is taken off
        // before rc is looked at. The loaded text is complete when it is added to out, so the loop
        // does not scan it again.
        chain.push_back(name);
        int rc = resolveBoth(location, loaded, first, second, third, chain);
        chain.pop_back();
        if (rc < 0)
            return -1;
        out += loaded;

        // Skips the rest of the element, such as "/>", starting at the closing quote of the name.
        std::size_t elementEnd = text.find('>', quote);
        if (elementEnd == std::string::npos)
            return -1;
        cursor = elementEnd + 1;
    }
    out.append(text, cursor, std::string::npos);
    text.swap(out);
    return 0;
}

} // namespace

// Decides by the first character after a byte-order mark and white space: "<" means plain text.
// Empty or blank text counts as archived, so it is passed to the Compressor and not taken for a
// stylesheet.
bool IsArchivedContent(const std::string& text)
{
    std::size_t i = text.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    return i >= text.size() || text[i] != '<';
}

// Lists the paths in the order they are tried, so a plain file wins over an archive. For
// stage.xslt these are stage.xslt, stage.xslt_, stage.crs, stage.crs_, stage.cr and stage.cr_. XML
// files have only the first two forms.
std::vector<std::string> CandidatePaths(const RuleLocation& location, const std::string& name, bool xslt)
{
    const std::string path = location.folder + name;
    if (!xslt)
        return {path, path + "_"};
    std::size_t dot = path.rfind('.');
    const std::string base = dot == std::string::npos ? path : path.substr(0, dot);
    return {path, path + "_", base + ".crs", base + ".crs_", base + ".cr", base + ".cr_"};
}

// out is emptied on failure, unlike in LoadXSLTFromFile, which leaves it untouched.
int LoadXMLFromFile(const RuleLocation& location, std::string& out, const std::string& name)
{
    std::string text;
    std::string path = readFirst(CandidatePaths(location, name, false), text);
    if (path.empty() || !unpackIfArchived(text, path)) {
        out.clear();
        return -1;
    }
    // Cuts the text at the first NUL byte, so nothing after it reaches the caller.
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    out.swap(text);
    return 0;
}

int LoadXSLTFromFile(const RuleLocation& location, std::string& out, const std::string& name)
{
    std::string text;
    std::string path = readFirst(CandidatePaths(location, name, true), text);
    if (path.empty() || !unpackIfArchived(text, path))
        return -1;
    out.swap(text);
    return 0;
}

// Does not hand out the text. 0 says only that one of the candidates could be read, and unused is
// passed to ParceHeader just for archived content.
int LoadXSLTFromFileEx(const RuleLocation& location, bool& unused, const std::string& name)
{
    std::string text;
    if (readFirst(CandidatePaths(location, name, true), text).empty())
        return -1;
    if (IsArchivedContent(text)) {
        unsigned int size = 0;
        unsigned int offset = 0;
        Compressor().ParceHeader(text, size, unused, offset);
    }
    return 0;
}

// Copies the part of the named file from its "<!-- From:" mark to its last template end and puts
// it after the last template of stylesheet. If either text lacks the place needed, stylesheet
// stays unchanged and the result is still 0; -1 means the file could not be loaded.
int LoadSubXSLT(const RuleLocation& location, std::string& stylesheet, const std::string& name)
{
    std::string sub;
    if (LoadXSLTFromFile(location, sub, name) != 0)
        return -1;
    std::size_t insertAt = stylesheet.rfind(kTemplateEnd);
    if (insertAt == std::string::npos)
        return 0;
    std::size_t from = sub.find(kFromMark);
    if (from == std::string::npos)
        return 0;
    std::size_t lastEnd = sub.rfind(kTemplateEnd);
    // Without a complete template after the mark there is nothing whole to
    // splice.
    if (lastEnd == std::string::npos || lastEnd < from)
        return 0;
    // sizeof counts the closing NUL of the literal: 17 less 1 gives the 16 characters of the tag,
    // so the piece includes it.
    std::size_t pieceEnd = lastEnd + sizeof kTemplateEnd - 1;
    stylesheet.insert(insertAt + sizeof kTemplateEnd - 1, "\n" + sub.substr(from, pieceEnd - from));
    return 0;
}

// Only marker is replaced in text itself. Inside the files it brings in, both imports and includes
// are resolved.
int ImportResolveFile(const RuleLocation& location, std::string& text, const std::string& marker,
                      const std::string& first, const std::string& second, const std::string& third)
{
    std::vector<std::string> chain;
    return resolve(location, text, marker, first, second, third, chain);
}

// The chain starts empty because the name of text is not known here. A cycle leading back to it is
// noticed one round later, when a name that was loaded comes up again.
int ImportResolveFile(const RuleLocation& location, std::string& text, const std::string& first,
                      const std::string& second, const std::string& third)
{
    std::vector<std::string> chain;
    return resolveBoth(location, text, first, second, third, chain);
}

} // namespace Vqe::Rules

int ReadFromFile(std::string& out, const std::string& path)
{
    // Only regular files are rules: an import with an empty name ends in
    // the rules folder itself.
    return ReadRegularFile(path, out) ? 0 : -1;
}

// out is assigned even when the load fails and is then empty.
int LoadXMLFromFile(Vqe::U8CString& out, const Vqe::U8CString& name)
{
    std::string text;
    int rc = Vqe::Rules::LoadXMLFromFile(Vqe::Rules::CurrentRuleLocation(), text, name.str());
    out = text;
    return rc;
}

int LoadXSLTFromFile(std::string& out, const std::string& name)
{
    return Vqe::Rules::LoadXSLTFromFile(Vqe::Rules::CurrentRuleLocation(), out, name);
}

int LoadXSLTFromFileEx(bool& unused, const std::string& name)
{
    return Vqe::Rules::LoadXSLTFromFileEx(Vqe::Rules::CurrentRuleLocation(), unused, name);
}

int LoadSubXSLT(std::string& stylesheet, const std::string& name)
{
    return Vqe::Rules::LoadSubXSLT(Vqe::Rules::CurrentRuleLocation(), stylesheet, name);
}

// Resolves a copy and stores it only on success, because a failed run may leave the copy half
// resolved. The location is looked up once, so all nested files come from the same folder and
// mode.
int ImportResolveFile(Vqe::U8CString& text, const Vqe::U8CString& first, const Vqe::U8CString& second,
                      const Vqe::U8CString& third)
{
    std::string work = text.str();
    int rc = Vqe::Rules::ImportResolveFile(Vqe::Rules::CurrentRuleLocation(), work, first.str(), second.str(),
                                           third.str());
    if (rc == 0)
        text = work;
    return rc;
}

int ImportResolveFile(Vqe::U8CString& text, const Vqe::U8CString& marker, const Vqe::U8CString& first,
                      const Vqe::U8CString& second, const Vqe::U8CString& third)
{
    std::string work = text.str();
    int rc = Vqe::Rules::ImportResolveFile(Vqe::Rules::CurrentRuleLocation(), work, marker.str(), first.str(),
                                           second.str(), third.str());
    if (rc == 0)
        text = work;
    return rc;
}

// Removes every XML declaration it finds, not just the first, along with the line breaks after it.
// A declaration with version "1.0" and encoding "utf-8" before "<a/>" leaves "<a/>".
std::string remove_xml_header(const std::string& text)
{
    // Static, so the expression is built on the first call and then reused.
    static const Vqe::Rules::PcreRegex declaration(
        R"re(<\?xml\s+version="\w.\w"(\s+encoding="[\w-]+")?\s*\?>[\r\n]*)re");
    std::string out;
    out.reserve(text.size());
    std::size_t cursor = 0;
    Vqe::Rules::PcreMatch m;
    // A match is never empty, as it has to contain "<?xml", so cursor moves forward each time and
    // the loop ends.
    while (declaration.Search(text, cursor, m)) {
        out.append(text, cursor, m.begin(0) - cursor);
        cursor = m.end(0);
    }
    out.append(text, cursor, std::string::npos);
    return out;
}
