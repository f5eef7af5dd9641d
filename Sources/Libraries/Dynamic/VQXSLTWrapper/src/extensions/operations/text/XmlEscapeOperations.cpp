// XML escaping of texts the stylesheets place into XML, its inverse, and
// the tilde escapes of the cross-reference files' literals.
#include "extensions/Extensions.h"

#include <boost/regex.hpp>

#include <cstdio>

#include "encoding/CodePointLists.h"
#include "extensions/operations/text/CodePoints.h"
#include "extensions/operations/text/CrossReferenceText.h"
#include "platform/Compat.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/ControlBytes.h"
#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

namespace {
const char kDataLinkEscapeMarker[] = "MORVANE_DATA_LINK_ESCAPE_REPLACER";
}

Vqe::U8CString Extensions::EscapeXML(const Vqe::U8CString& text) { return VQDBEscapeXML(text.c_str()); }

// The older name of EscapeXML, kept for the rule sets that call it.
Vqe::U8CString Extensions::StrEscapeXML(const Vqe::U8CString& text) { return EscapeXML(text); }

// "&amp;" comes last, so one level of escaping is undone: "&amp;lt;" gives "&lt;".
Vqe::U8CString Extensions::StrDeescapeXML(const Vqe::U8CString& text)
{
    std::string out = text.str();
    out = text::ReplaceAll(out, "&lt;", "<");
    out = text::ReplaceAll(out, "&gt;", ">");
    out = text::ReplaceAll(out, "&apos;", "'");
    out = text::ReplaceAll(out, "&quot;", "\"");
    // EscapeXML writes a carriage return as this reference.
    out = text::ReplaceAll(out, "&#xD;", "\r");
    out = text::ReplaceAll(out, "&amp;", "&");
    out = text::ReplaceAll(out, kDataLinkEscapeMarker, "\x10");
    return morvane_scripts::UnmarkControlBytes(out);
}

std::string ReplaceXMLInvalidSymbols(const Vqe::U8CString& path)
{
    static const char kSuffix[] = ".xref.xml";
    if (path.IsEmpty() || path == "<Error/>" || path.GetLength() < 9)
        return std::string();
    if (path.Right(9).CollateNoCase(kSuffix) != 0)
        return std::string();
    FILE* file = Vqe::Compat::fopen(path.c_str(), "r");
    if (!file)
        return std::string();
    std::string content;
    char block[65536];
    for (size_t n; (n = std::fread(block, 1, 65535, file)) > 0;) {
        block[n] = '\0';
        content.append(block); // up to the block's first NUL: the files hold none
    }
    std::fclose(file);
    if (!content.empty())
        UnicodeEscapeNonDisplayedSymbols(content);
    return content;
}

void UnicodeEscapeNonDisplayedSymbols(std::string& text)
{
    try {
        static const boost::regex literal("\"(.*?)((?<=~~)\"|(?<!~)\")", boost::regex::perl | boost::regex::icase);
        std::string out;
        size_t copied = 0;
        for (boost::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const auto& inner = (*it)[1];
            const size_t from = static_cast<size_t>(inner.first - text.begin());
            const size_t to = static_cast<size_t>(inner.second - text.begin());
            out.append(text, copied, from - copied);
            for (size_t i = from; i < to; ++i) {
                const unsigned char byte = static_cast<unsigned char>(text[i]);
                if (byte == 8)
                    out += "~b";
                else if (byte == 9)
                    out += "~t";
                else if (byte == 12)
                    out += "~f";
                else if (byte >= 32 && byte <= 126)
                    out += static_cast<char>(byte);
                else
                    out += VQDB::CP1252ToUnicode(byte, '0', 4);
            }
            copied = to;
        }
        out.append(text, copied, std::string::npos);
        text.swap(out);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nUnicodeEscapeNonDisplayedSymbols: Unknown exception.");
    }
}

} // namespace xsltwrap
