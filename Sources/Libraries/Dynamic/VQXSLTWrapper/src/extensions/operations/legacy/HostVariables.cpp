// Host-variable and placeholder renaming: the references of COBOL and C
// embedded SQL and of XML statement mappers get new names, one per distinct
// reference and converted file, recorded in a renaming document that later
// rules read back from an XML variable.
#include "extensions/Extensions.h"

#include <boost/regex.hpp>
#include <libxml/xpath.h>
#include <pcre.h>

#include <functional>
#include <map>
#include <string>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/operations/legacy/LegacyText.h"
#include "extensions/operations/text/ConversionSides.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

using Names = std::map<std::string, std::string>;
using Naming = std::function<void(Names& known, Names& current, const std::string& old)>;
using Replacing = std::function<std::string(const std::string& text, const std::string& old, const std::string& now)>;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every " INDICATOR " in any case replaced by the given text.
std::string ReplaceIndicator(const std::string& text, const std::string& with)
{
    static const std::string kWord = " indicator ";
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        bool hit = i + kWord.size() <= text.size();
        for (size_t k = 0; hit && k < kWord.size(); ++k)
            hit = Lower(text[i + k]) == kWord[k];
        if (hit) {
            out += with;
            i += kWord.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string ReplaceChar(std::string text, char from, const std::string& to)
{
    std::string out;
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

// The reference as the renaming document lists it: INDICATOR in capitals,
// no spaces or line feeds.
std::string DocumentName(const std::string& old)
{
    std::string out;
    for (char c : ReplaceIndicator(old, " INDICATOR "))
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

std::string GenerateParamNewName(size_t count, const std::string& prefix, const std::string& suffix)
{
    return prefix + std::to_string(count) + suffix;
}

// The engine: every match of the pattern named through the rule, the file's
// registry extended, the text rewritten longest-first, the renaming listed.
std::string ReplaceParameters(Extensions& ext, const std::string& text, const char* pattern,
                              std::map<std::string, Names>& registry, const Naming& naming, const Replacing& replacing,
                              std::string& document)
{
    const std::string file = ext.GetConvertingFileName(Vqe::U8CString()).str();
    std::string work = text;
    Names known = registry[file];
    Names current;
    document = "<Params>";
    const char* error = nullptr;
    int errorOffset = 0;
    pcre* code = pcre_compile(pattern, PCRE_CASELESS | PCRE_MULTILINE, &error, &errorOffset, nullptr);
    if (!code) {
        CLogWrapper::WriteTraceF("\nError pcre_compile: %s, %d", error ? error : "", errorOffset);
        document += "</Params>";
        return work;
    }
    int offsets[30];
    size_t start = 0;
    while (start <= work.size()) {
        const int rc = pcre_exec(code, nullptr, work.data(), static_cast<int>(work.size()), static_cast<int>(start),
                                 PCRE_NOTEMPTY, offsets, 30);
        if (rc < 0)
            break;
        const std::string m = work.substr(static_cast<size_t>(offsets[0]), static_cast<size_t>(offsets[1] - offsets[0]));
        if (m.find("VQP_param") == std::string::npos) {
            if (auto found = known.find(m); found != known.end())
                current[m] = found->second;
            else
                naming(known, current, m);
        }
        start = static_cast<size_t>(offsets[1]) + 1;
    }
    pcre_free(code);
    Names& kept = registry[file];
    for (const auto& [old, now] : current)
        kept.emplace(old, now);
    for (auto it = current.rbegin(); it != current.rend(); ++it) {
        work = replacing(work, it->first, it->second);
        document += "<Param oldName=\"" + DocumentName(it->first) + "\" newName=\"" + it->second + "\"/>";
    }
    document += "</Params>";
    return work;
}

bool IsDelimiter(char c)
{
    switch (c) {
    case ' ': case '\t': case ',': case '\n': case '\r': case '(': case ')': case '*': case ';':
        return true;
    default:
        return false;
    }
}

// Occurrences outside literals (and, for Java, outside comments) whose next
// character ends a name.
std::string ReplaceCOBOLNonQuotedSubstrings(TransformContext& context, const std::string& text, const std::string& old,
                                            const std::string& now)
{
    if (old.empty())
        return text;
    const bool java = text::TargetSide(context).type == VQDB_DB_JAVA;
    const std::u32string points = legacy::Decode(text);
    const std::vector<std::u32string> states = legacy::ScanStates(points, true);
    std::string result;
    size_t from = 0, pointIndex = 0, counted = 0;
    for (size_t at = text.find(old); at != std::string::npos; at = text.find(old, at + old.size())) {
        // The code-point position of the occurrence, counted on from the last one.
        for (; counted < at; ++counted)
            if ((static_cast<unsigned char>(text[counted]) & 0xC0) != 0x80)
                ++pointIndex;
        const size_t after = at + old.size();
        bool replace = after == text.size() || IsDelimiter(text[after]);
        if (replace && pointIndex < states.size()) {
            const std::u32string& state = states[pointIndex];
            replace = !legacy::IsCOBOLQuote(state) && !(java && state == U"/*");
        }
        result += text.substr(from, at - from);
        result += replace ? now : old;
        from = after;
    }
    result += text.substr(from);
    return result;
}

std::string ReplaceSubstrings(const std::string& text, const std::string& what, const std::string& with)
{
    if (what.empty() || what == with)
        return text;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        out += text.substr(from, at - from);
        out += with;
        from = at + what.size();
    }
    out += text.substr(from);
    return out;
}

// The document stored where the later rules look for it; a document that
// does not parse is not stored.
void StoreDocument(Extensions& ext, TransformContext& context, const Vqe::U8CString& name, const std::string& document)
{
    Vqe::XmlNode node = context.ParseXML(Vqe::U8CString(document));
    if (node.isNull() || node.getNode() == context.GetErrorNode().getNode())
        return;
    xmlNodeSetPtr set = xmlXPathNodeSetCreate(node.getNode());
    ext.SetVariableXML(name, Vqe::XmlNodeSet(set), Vqe::U8CString("XML_Params_for_string"));
    xmlXPathFreeNodeSet(set);
}

// The new name of the last reference of this call that is the one asked
// for once its INDICATOR keyword is taken out (:A INDICATOR :B named, :A:B
// asked); empty when there is none.
std::string FindCOBOLParamIndicatorAliasName(const Names& current, const std::string& old)
{
    std::string found;
    for (const auto& [reference, name] : current)
        if (ReplaceIndicator(reference, "") == old)
            found = name;
    return found;
}

// The new name of the reference asked for without its INDICATOR keyword
// (:A:B named, :A INDICATOR :B asked); empty when there is none.
std::string GetCOBOLNonIndicatorAliasName(const Names& current, const std::string& old)
{
    const auto found = current.find(ReplaceIndicator(old, ""));
    return found == current.end() ? std::string() : found->second;
}

// Naming rule of host variables.
void SaveCOBOLParamName(bool dataFlow, Names& known, Names& current, const std::string& old)
{
    if (current.count(old))
        return;
    const std::string a = FindCOBOLParamIndicatorAliasName(current, old);
    const std::string b = GetCOBOLNonIndicatorAliasName(current, old);
    if (!a.empty()) {
        current[old] = a;
    } else if (!b.empty()) {
        current[old] = ReplaceIndicator(old, "");
    } else {
        const std::string name =
            dataFlow ? ReplaceChar(ReplaceChar(ReplaceChar(ReplaceIndicator(old, "_"), ' ', "_"), '-', "_"), ':', "v_")
                     : GenerateParamNewName(known.size(), "VQP_param", "");
        current[old] = name;
        known[old] = name;
    }
}

// Naming rule of mapper placeholders: numbered markers.
void SaveXMLParamName(Names& known, Names& current, const std::string& old)
{
    if (current.count(old))
        return;
    const std::string name = GenerateParamNewName(known.size(), "?", "?");
    current[old] = name;
    known[old] = name;
}

// Naming rule of the way back: a marker nobody gave keeps its own text.
void SaveXMLParamUnknownAlias(Names& known, Names& current, const std::string& old)
{
    if (current.count(old))
        return;
    current[old] = old;
    known[old] = old;
}

// The file's aliases, made once from the names given so far: a name given
// after that is not restored.
void PrepareAliasesMap(TransformContext& context, const std::string& file)
{
    if (context.m_cobolAliases.count(file))
        return;
    Names inverse;
    for (const auto& [old, now] : context.m_paramNames[file])
        inverse[now] = old;
    context.m_cobolAliases[file] = inverse;
}

} // namespace

Vqe::U8CString Extensions::ReplaceCOBOLParameters(const Vqe::U8CString& input)
{
    const int64_t source = text::SourceSide(m_context).type;
    const bool dataFlow = text::SourceOption(m_context, "DATAFLOW_ANALYSIS").CompareNoCase("yes") == 0;
    auto& registry = m_context.m_paramNames;
    const Naming naming = [dataFlow](Names& known, Names& current, const std::string& m) {
        SaveCOBOLParamName(dataFlow, known, current, m);
    };
    const Replacing replacing = [this](const std::string& text, const std::string& old, const std::string& now) {
        return ReplaceCOBOLNonQuotedSubstrings(m_context, text, old, now);
    };
    const char* pattern = (source == VQDB_DB_CPP || source == VQDB_DB_C)
                              ? "(:\\s*[\\w:.-]+(\\s+INDICATOR\\s+)?(\\s*:\\s*[\\w:.-]+)*)"
                              : "(:\\s*[\\w\\-]+(\\s*\\.\\s*[\\w\\-]+)*)(( INDICATOR )?(\\s*:\\s*[\\w\\-]+(\\s*\\.\\s*[\\w\\-]+)*))?";
    std::string document;
    std::string result = ReplaceParameters(*this, input.str(), pattern, registry, naming, replacing, document);
    if (source == VQDB_DB_COBOL) {
        try {
            static const boost::regex into("(INTO\\s+)((\\w[\\w\\-.]*)(\\s*,\\s*\\w[\\w\\-.]*)*)", boost::regex::perl);
            std::string rewritten, nested = document;
            size_t from = 0;
            for (boost::sregex_iterator it(result.begin(), result.end(), into), end; it != end; ++it) {
                const boost::smatch& m = *it;
                rewritten += result.substr(from, static_cast<size_t>(m.position(std::size_t(0))) - from);
                rewritten += m.str(1);
                std::string listDocument;
                rewritten += ReplaceParameters(*this, m.str(2), "\\w[\\w.-]*", registry, naming, replacing, listDocument);
                nested = nested.substr(0, nested.size() - std::string("</Params>").size()) + listDocument + "</Params>";
                from = static_cast<size_t>(m.position(std::size_t(0)) + m.length(0));
            }
            rewritten += result.substr(from);
            result = rewritten;
            document = nested;
        } catch (const std::exception& e) {
            CLogWrapper::WriteTraceF("\nTranslator> ReplaceCOBOLParameters: INTO lists left as they were (%s)", e.what());
        }
    }
    StoreDocument(*this, m_context, input, document);
    return Vqe::U8CString(result);
}

Vqe::U8CString Extensions::ReplaceXMLParameters(const Vqe::U8CString& input, const Vqe::U8CString& mode)
{
    const Replacing replacing = [](const std::string& text, const std::string& old, const std::string& now) {
        return ReplaceSubstrings(text, old, now);
    };
    std::string document, result;
    if (mode == "1") {
        const Naming naming = SaveXMLParamName;
        result = ReplaceParameters(*this, input.str(), "([#${]+[\\w]+([\\[][\\]])?[#}])", m_context.m_paramNames, naming,
                                   replacing, document);
    } else {
        PrepareAliasesMap(m_context, GetConvertingFileName(Vqe::U8CString()).str());
        const Naming naming = SaveXMLParamUnknownAlias;
        result = ReplaceParameters(*this, input.str(), "(\\?[0-9]+\\?)", m_context.m_cobolAliases, naming, replacing,
                                   document);
    }
    StoreDocument(*this, m_context, input, document);
    return Vqe::U8CString(result);
}

Vqe::U8CString Extensions::ReplaceORACLEParameters(const Vqe::U8CString& input)
{
    static const boost::regex reference("(:[\\w:.-]+( INDICATOR )?([ ]*:[\\w:.-]+)*)", boost::regex::perl);
    return Vqe::U8CString(boost::regex_replace(input.str(), reference, "?", boost::regex_constants::format_literal));
}

} // namespace xsltwrap
