#include "texthelpers/TextFileHelpers.h"

#include "texthelpers/ControlBytes.h"

#include "dbms/DBMSTypes.h"
#include "files/File.h"
#include "platform/Compat.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <string_view>

namespace {

// The text as XML character data or an attribute value: the markup
// characters as entities (the apostrophe as the caller asks), DLE as its
// marker word and the other control bytes XML 1.0 cannot hold (a form
// feed, 0x01) as the marker words a script file's text crosses its body
// with, which the reading of the body and the converted text turn back
// into the bytes. A carriage return is written as its character reference:
// the XML reader turns a bare one into a line feed (in an attribute into a
// blank), which changed a CR inside a view's literal or a quoted name into
// another byte; the reference reads back as the CR itself, and the parser
// keeps it inside a token and makes it a line end between tokens. One pass:
// no replacement holds a
// character another one replaces, and a script's text is read through here
// whole (replacing in place moved the rest of it at every replacement).
Vqe::U8CString escapedXml(std::string_view text, const char* apostrophe, bool markers = true)
{
    // The room of the escaped text, counted first: a script's text grown
    // to it would take up to twice that.
    std::size_t bytes = 0;
    const std::size_t apostropheBytes = std::strlen(apostrophe);
    for (const char c : text) {
        switch (c) {
        case '&': bytes += 5; break;
        case '<':
        case '>': bytes += 4; break;
        case '\'': bytes += apostropheBytes; break;
        case '"': bytes += 6; break;
        case '\r': bytes += 5; break;
        case '\x10': bytes += markers ? std::strlen("MORVANE_DATA_LINK_ESCAPE_REPLACER") : 1; break;
        default:
            bytes += markers && morvane_scripts::IsMarkedControl(static_cast<unsigned char>(c))
                         ? std::string_view(morvane_scripts::kControlMarkerPrefix).size() + 2 +
                               std::string_view(morvane_scripts::kControlMarkerSuffix).size()
                         : 1;
            break;
        }
    }
    std::string s;
    s.reserve(bytes);
    for (const char c : text) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '\'': s += apostrophe; break;
        case '"': s += "&quot;"; break;
        case '\r': s += "&#xD;"; break;
        case '\x10':
            if (markers)
                s += "MORVANE_DATA_LINK_ESCAPE_REPLACER";
            else
                s += c;
            break;
        default:
            if (markers && morvane_scripts::IsMarkedControl(static_cast<unsigned char>(c)))
                morvane_scripts::AppendControlMarker(s, static_cast<unsigned char>(c));
            else
                s += c;
            break;
        }
    }
    return Vqe::U8CString(std::move(s));
}

struct CommentStyle {
    const char* opening;
    const char* prefix;
    const char* closing;
};

const char kToolName[] = "Morvane";

bool extensionIs(const Vqe::U8CString& extension, const char* name)
{
    return extension.CollateNoCase(name) == 0;
}

const CommentStyle* styleFor(unsigned long target, const Vqe::U8CString& extension)
{
    static const CommentStyle cs{"/// <summary>\n", "///", "/// </summary>"};
    static const CommentStyle markup{"<!--\n    <summary>\n", "    ", "    </summary>\n    -->"};
    static const CommentStyle xml{"<!--\n", "    ", " -->"};
    static const CommentStyle javaScript{"", "//", ""};
    static const CommentStyle jsp{"<!--\n", "  --", "  -->"};
    if (target == VQDB_DB_CS) {
        if (extensionIs(extension, "cs"))
            return &cs;
        if (extensionIs(extension, "xaml") || extensionIs(extension, "ascx") || extensionIs(extension, "aspx"))
            return &markup;
        if (extensionIs(extension, "xml"))
            return &xml;
        return nullptr;
    }
    if (target == VQDB_DB_JAVA) {
        if (extensionIs(extension, "java"))
            return &cs;
        if (extensionIs(extension, "js"))
            return &javaScript;
        if (extensionIs(extension, "jsp"))
            return &jsp;
        return nullptr;
    }
    return extensionIs(extension, "xml") ? &xml : nullptr;
}

// The version text up to and including "32bit", else "64bit", else the
// product name.
std::string shortVersion(const char* versionText)
{
    const std::string text = versionText ? versionText : "";
    for (const char* marker : {"32bit", "64bit"}) {
        const std::size_t at = text.find(marker);
        if (at != std::string::npos)
            return text.substr(0, at + 5);
    }
    return kToolName;
}

} // namespace

Vqe::U8CString VQDBEscapeXML(const char* text)
{
    if (!text)
        throw std::logic_error("VQDBEscapeXML: null text");
    return escapedXml(text, "&apos;");
}

Vqe::U8CString VQDBEscapeXMLBytes(std::string_view text)
{
    return escapedXml(text, "&apos;");
}

Vqe::U8CString VQDBEscapeXMLMarkup(std::string_view text)
{
    return escapedXml(text, "&apos;", false);
}

Vqe::U8CString VQDBEscapeQuotedXML(const char* text)
{
    if (!text)
        throw std::logic_error("VQDBEscapeQuotedXML: null text");
    // The apostrophe's entity escaped once more: the text is quoted again
    // where it lands. No replacement writes a '>', so where it is replaced
    // does not matter.
    return escapedXml(text, "&amp;apos;");
}

Vqe::U8CString ComposeVersionTimestampComment(unsigned long targetDbms, Vqe::U8CString& extension,
                                              const char* versionText, const char* timestamp, bool releaseHeader)
{
    if (targetDbms == VQDB_DB_JAVA && extensionIs(extension, "java") && releaseHeader)
        return Vqe::U8CString("/* Converted by " + std::string(kToolName) + " release " + shortVersion(versionText) +
                              " */\n");
    const CommentStyle* style = styleFor(targetDbms, extension);
    if (!style)
        return {};
    std::string out = style->opening;
    out += style->prefix;
    out += " Generated by ";
    out += kToolName;
    out += ' ';
    out += versionText ? versionText : "";
    out += '\n';
    out += style->prefix;
    out += " Timestamp: ";
    out += timestamp ? timestamp : "";
    out += style->closing;
    out += '\n';
    return Vqe::U8CString(out);
}

Vqe::U8CString ReadFileToString(const Vqe::U8CString& path, unsigned int encoding)
{
    Vqe::File::Encoding fileEncoding;
    switch (encoding) {
    case 0:
        fileEncoding = Vqe::File::System;
        break;
    case 2:
        fileEncoding = Vqe::File::UTF16BE;
        break;
    case 3:
        fileEncoding = Vqe::File::UTF16LE;
        break;
    default:
        fileEncoding = Vqe::File::UTF8;
        break;
    }
    try {
        return Vqe::File::ReadAllText(path, fileEncoding);
    } catch (const std::runtime_error& e) {
        CLogWrapper::WriteTraceF("\nFile read error: %s. %s\n", path.c_str(), e.what());
        return {};
    }
}

int WriteStringToFile(const Vqe::U8CString& path, const Vqe::U8CString& text)
{
    FILE* file = Vqe::Compat::fopen(path, "wt+");
    if (!file)
        return -1;
    const std::string& bytes = text.str();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int closed = std::fclose(file);
    return written ? closed : -1;
}

std::string& ltrim(std::string& text, const std::string& set)
{
    text.erase(0, text.find_first_not_of(set));
    return text;
}

std::string& rtrim(std::string& text, const std::string& set)
{
    const std::size_t last = text.find_last_not_of(set);
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string& trim(std::string& text, const std::string& set)
{
    return ltrim(rtrim(text, set), set);
}

Vqe::U8CString VQDBToString(int value)
{
    Vqe::U8CString text;
    text.Format("%d", value);
    return text;
}

Vqe::U8CString VQDBToString(const Vqe::U8CString& value)
{
    return value;
}

Vqe::U8CString VQDBToString(const char* value)
{
    return Vqe::U8CString(value);
}
