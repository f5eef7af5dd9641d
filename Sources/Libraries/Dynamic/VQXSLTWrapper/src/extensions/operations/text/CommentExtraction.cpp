// Comment extraction and tests: C and C++ text split into its comments and
// the text between them, "/** ... **/" note comments collected, and the test
// whether a text holds anything but white space and "??MV??" markers.
#include "extensions/Extensions.h"

#include <boost/regex.hpp>
#include <utf8.h>

#include <cwctype>
#include <stdexcept>

#include "context/TransformContext.h"
#include "extensions/operations/text/CodePoints.h"
#include "extensions/operations/text/CommentExtraction.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

// The pieces go into the document as they stand: entities stay entities,
// and a bare "<" or "&" makes the text unparsable, which gives the error node.
Vqe::XmlNode Extensions::ParseCppComments(const Vqe::U8CString& input)
{
    CLogWrapper::WriteTraceF("\nParseCppComments> input: %s", input.c_str());
    const std::string& text = input.str();
    const size_t npos = std::string::npos;
    std::string xml = "<Comments>";
    auto piece = [&](const char* element, size_t from, size_t to) {
        xml += std::string("<") + element + ">" + text.substr(from, to - from) + "</" + element + ">";
    };
    size_t c = 0, m = text.find("//"), o = text.find("/*");
    while (m != npos || o != npos) {
        if (m == npos || (o != npos && o < m)) {
            if (o > c)
                piece("Spaces", c, o);
            const size_t close = text.find("*/", o);
            size_t end = text.size();
            if (close != npos) {
                end = close + 2;
                // Code or a line comment after the closer belongs to the piece.
                const size_t lf = text.find('\n', end);
                if (lf != npos)
                    end = lf + 1;
            }
            piece("MultiComment", o, end);
            c = end;
        } else {
            if (m > c)
                piece("Spaces", c, m);
            const size_t lf = text.find('\n', m);
            const size_t end = lf == npos ? text.size() : lf + 1;
            piece("SingleComment", m, end);
            c = end;
        }
        m = text.find("//", c);
        o = text.find("/*", c);
    }
    if (c < text.size())
        piece("Spaces", c, text.size());
    xml += "</Comments>";
    CLogWrapper::WriteTraceF("\nParseCppComments> output: %s", xml.c_str());
    Vqe::XmlNode node = m_context.ParseXML(xml);
    return node.isNull() ? m_context.GetErrorNode() : node;
}

Vqe::U8CString Extensions::GetComments(const Vqe::U8CString& text)
{
    static const boost::regex note("(/\\*\\*[\\w\\s]*\\*\\*/)");
    std::string out;
    for (boost::sregex_iterator it(text.str().begin(), text.str().end(), note), end; it != end; ++it)
        out += it->str(0) + "\n" + " ";
    return out;
}

// Invalid UTF-8 fails the call, as the decoding of the wide text does.
double Extensions::IsComments(const Vqe::U8CString& text)
{
    std::u16string units;
    try {
        utf8::utf8to16(text.str().begin(), text.str().end(), std::back_inserter(units));
    } catch (const utf8::exception&) {
        throw std::range_error("wstring_convert::from_bytes");
    }
    static const std::u16string marker = u"??MV??";
    for (size_t at = 0; (at = units.find(marker, at)) != std::u16string::npos;)
        units.erase(at, marker.size());
    for (char16_t unit : units)
        if (unit != 0x3000 && !std::iswspace(static_cast<wint_t>(unit)))
            return 1;
    return 0;
}

int IsCOBOLMultilineComment(const Vqe::U8CString& text, int position)
{
    if (position < 0)
        return 0;
    const std::vector<std::string> points = text::SplitCodePoints(text.bytes());
    if (static_cast<size_t>(position) + 1 >= points.size())
        return 0;
    const std::string& a = points[static_cast<size_t>(position)];
    const std::string& b = points[static_cast<size_t>(position) + 1];
    if (a == "/" && b == "*")
        return 1;
    if (a == "*" && b == "/")
        return 2;
    return 0;
}

Vqe::U8CString GetWhitespaces(int count) { return count > 0 ? std::string(static_cast<size_t>(count), ' ') : std::string(); }

} // namespace xsltwrap
