// Delphi and Pascal text for the .NET conversions: Format strings as
// composite formats, Pascal text without conditional directives and
// comments, the white space between two tokens cut at directive blocks, and
// Informix positional parameters numbered for SQL Server.
#include "extensions/Extensions.h"

#include "strings/AsciiCase.h"

#include <boost/regex.hpp>

#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

namespace {

std::string Escaped(const std::string& text) { return VQDBEscapeXML(text.c_str()).str(); }

} // namespace

Vqe::U8CString Extensions::ParseDelphiFormatStr(const Vqe::U8CString& format)
{
    static const boost::regex specifier("%(\\d*)[.]?(\\d*)([sdxn])");
    const std::string text = format.str();
    std::string work = text;
    int n = 0;
    for (boost::sregex_iterator it(text.begin(), text.end(), specifier), end; it != end; ++it, ++n) {
        const boost::smatch& m = *it;
        std::string spec;
        if (m.length(1) > 0)
            spec += "," + Escaped(m.str(1));
        spec += ":" + Escaped(m.str(3));
        if (m.length(2) > 0)
            spec += Escaped(m.str(2));
        const size_t at = work.find(m.str(0));
        if (at != std::string::npos)
            work.replace(at, static_cast<size_t>(m.length(0)), "{" + std::to_string(n) + spec + "}");
    }
    return Vqe::U8CString(work);
}

Vqe::U8CString Extensions::GetPasScriptWithoutDirectives(const Vqe::U8CString& input)
{
    static const boost::regex directive(
        "^([\\s]*)[{][\\$](((IFDEF|IFNDEF|ENDIF)[\\s]+[a-zA-Z_]+[\\w]*)|(ELSE|ENDIF))([\\s]*)[\\}]");
    static const boost::regex comment(
        "([{])([^}]*)([}])|([\\(][\\*])(([\\*][^\\)\\*]|[^\\*][\\)]|[^\\*)]|[\\*])*)([\\*][\\)])");
    const std::string withoutDirectives = boost::regex_replace(input.str(), directive, "");
    return Vqe::U8CString(boost::regex_replace(withoutDirectives, comment, ""));
}

Vqe::XmlNode Extensions::ParseDelphiTSpaces(const Vqe::U8CString& input)
{
    CLogWrapper::WriteTraceF("\nParseDelphiTSpaces> input: %s", input.c_str());
    static const boost::regex group("[\\s]*[// ]*{[^{}]*}[\\s]*");
    const std::string text = input.str();
    auto piece = [](const std::string& first, const std::string& second) {
        return "<Space>" + Escaped(first) + Escaped(second) + "</Space>";
    };
    std::string output, pendingDirective, carried;
    std::vector<std::string> early;
    size_t p = 0;
    bool directiveSeen = false, afterEndif = false;
    for (boost::sregex_iterator it(text.begin(), text.end(), group), end; it != end; ++it) {
        const std::string M = it->str();
        const size_t brace = M.find('{');
        if (M.substr(0, brace).find("//") != std::string::npos) {
            carried += M;
        } else if (M.find("$IFDEF") == std::string::npos && M.find("$IFNDEF") == std::string::npos) {
            if (M.find("$ENDIF") != std::string::npos) {
                const size_t at = text.find(M, p);
                const size_t blockEnd = at == std::string::npos ? text.size() : at + M.size();
                const std::string block = text.substr(p, blockEnd - p);
                if (p != 0 && at != std::string::npos)
                    p = blockEnd - 1;
                output += piece(carried, block);
                pendingDirective.clear();
                carried.clear();
                directiveSeen = afterEndif = true;
            } else if (afterEndif) {
                output += piece(carried, M);
                carried.clear();
            } else if (!directiveSeen) {
                early.push_back(piece(carried, M));
                carried.clear();
            }
        } else {
            const size_t at = text.find(M, p);
            if (at != std::string::npos)
                p = at;
            if (!directiveSeen) {
                for (const std::string& e : early)
                    output += e;
                early.clear();
                pendingDirective = M;
                directiveSeen = true;
            }
            afterEndif = false;
        }
    }
    if (!pendingDirective.empty())
        output += piece(std::string(), pendingDirective);
    if (output.empty())
        output = piece(std::string(), text);
    const std::string result = "<Spaces>" + output + "</Spaces>";
    CLogWrapper::WriteTraceF("\nParseDelphiTSpaces> output: %s", result.c_str());
    Vqe::XmlNode node = m_context.ParseXML(Vqe::U8CString(result));
    return node.isNull() ? m_context.GetErrorNode() : node;
}

Vqe::U8CString Extensions::ReplacePlaceholders(const Vqe::U8CString& query, const Vqe::U8CString& source,
                                               const Vqe::U8CString& target)
{
    if (Vqe::AsciiUpper(source.str()).find("INFORMIX") == std::string::npos || Vqe::AsciiUpper(target.str()) != "MSSQL")
        return Vqe::U8CString();
    static const boost::regex placeholder("\\?(?!\\d+\\?)(?<!\\d\\?)");
    const std::string text = query.str();
    std::string out;
    size_t from = 0;
    int i = 0;
    for (boost::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        out += text.substr(from, static_cast<size_t>(it->position(std::size_t(0))) - from);
        out += " @p" + std::to_string(++i) + " ";
        from = static_cast<size_t>(it->position(std::size_t(0)) + it->length(0));
    }
    out += text.substr(from);
    return Vqe::U8CString(out);
}

} // namespace xsltwrap
