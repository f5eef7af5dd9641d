// Application-code text: VB code blocks cut out and converted apart, printf
// formats as C# composite formats, database names as C# or Java
// identifiers, JavaScript file names, and property values read from the
// bytes of a report file.
#include "extensions/Extensions.h"

#include "strings/AsciiCase.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/text/ConversionSides.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

namespace xsltwrap {

namespace {

const std::string kVBMarker = "'MORVANE_VB_CODEBLOCK_";

std::string RemoveAll(std::string text, const std::string& what)
{
    if (what.empty())
        return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || (c >= 'a' && c <= 'z'); }

std::string FirstCase(const std::string& text, bool upper)
{
    return VQDB::ChangeFirstLetterCase(Vqe::U8CString(text), upper).str();
}

std::vector<std::string> SplitNonEmpty(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    while (from <= text.size()) {
        size_t at = text.find(separator, from);
        if (at == std::string::npos)
            at = text.size();
        if (at > from)
            pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    return pieces;
}

std::string FormatStringtoCS(TransformContext& context, const std::string& input, bool query)
{
    const int64_t source = text::SourceSide(context).type;
    const int64_t target = text::TargetSide(context).type;
    const bool c = source == VQDB_DB_C || source == VQDB_DB_CPP;
    std::string letters = "sdfc";
    if (source == VQDB_DB_PASCAL && target == VQDB_DB_CS)
        letters += "SDFCeEgGmMnNpPuUxX";
    if (c)
        letters = "diuoxXfFeEgGaAcsp";
    static const char* const kModifiers[] = {"hh", "h", "ll", "l", "j", "z", "t", "L"};
    std::string text = input;
    int n = 0;
    size_t s = 0;
    while (true) {
        const size_t p = text.find('%', s);
        if (p == std::string::npos || p + 1 == text.size())
            break;
        size_t spanEnd;
        int placeholder;
        if (source == VQDB_DB_4GL_INFORMIX) {
            size_t q = p + 1;
            while (q < text.size() && IsDigit(text[q]))
                ++q;
            if (q == p + 1) {
                s = p + 1;
                continue;
            }
            // A number beyond an int is an error of the call, as the binding reports it.
            placeholder = std::stoi(text.substr(p + 1, q - p - 1)) - 1;
            spanEnd = q;
        } else if (c) {
            placeholder = n++;
            size_t q = p + 1;
            while (q < text.size() && IsDigit(text[q]))
                ++q;
            const bool digits = q > p + 1;
            bool modifier = false;
            for (const char* m : kModifiers) {
                const std::string mod(m);
                if (text.compare(q, mod.size(), mod) == 0 && q + mod.size() < text.size()) {
                    q += mod.size();
                    modifier = true;
                    break;
                }
            }
            if (q < text.size() && letters.find(text[q]) != std::string::npos) {
                spanEnd = q + 1;
            } else if (digits || modifier) {
                spanEnd = q;
            } else {
                s = p + 1;
                continue;
            }
        } else {
            placeholder = n++;
            if (letters.find(text[p + 1]) == std::string::npos) {
                s = p + 1;
                continue;
            }
            spanEnd = p + 2;
        }
        std::string with = "{" + std::to_string(placeholder) + "}";
        if (query && p >= 2 && text[p - 1] != '\'' && text[p - 2] != '\'')
            with = "'" + with + "'";
        text.replace(p, spanEnd - p, with);
        s = 0;
    }
    for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%"))
        text.erase(at, 1);
    return text;
}

} // namespace

Vqe::U8CString Extensions::ReplaceVBCodeblocks(const Vqe::U8CString& input)
{
    CLogWrapper::WriteTraceF("\nTranslator> ReplaceVBCodeblocks input: %s", input.c_str());
    std::string text = input.str();
    for (size_t at = text.find(kVBMarker); at != std::string::npos; at = text.find(kVBMarker)) {
        const size_t lf = text.find('\n', at + kVBMarker.size());
        // A marker that no line feed follows is no marker line: it stays.
        if (lf == std::string::npos)
            break;
        const std::string id = text.substr(at + kVBMarker.size(), lf - at - kVBMarker.size());
        text = RemoveAll(text, "\n" + kVBMarker + id + "\n");
        text = RemoveAll(text, kVBMarker + id + "\n");
    }
    CLogWrapper::WriteTraceF("\nTranslator> ReplaceVBCodeblocks output: %s", text.c_str());
    return Vqe::U8CString(text);
}

Vqe::U8CString Extensions::GetConvertedVBPart(const Vqe::U8CString& name, const Vqe::U8CString& input)
{
    const std::string text = input.str();
    const size_t at = text.find(kVBMarker);
    if (text.empty() || at == std::string::npos)
        return input;
    const size_t idStart = at + kVBMarker.size();
    const size_t lf = text.find('\n', idStart);
    const std::string id = text.substr(idStart, lf == std::string::npos ? std::string::npos : lf - idStart);
    const std::string variable = "VBPart_MORVA_VAR_DEL_" + name.str();
    const std::string value = m_context.GetVariable(Vqe::U8CString(variable + "_Target"), Vqe::U8CString(variable)).str();
    const bool cs = text::SourceOption(m_context, "TARGET_PROGRAMMING_LANGUAGE").CompareNoCase("CS") == 0;
    const std::string tag = (cs ? "//MORVANE_VB_CODEBLOCK_" : kVBMarker) + id;
    const size_t first = value.find(tag);
    if (first == std::string::npos)
        return input;
    const size_t second = value.find(tag, first + tag.size());
    if (second == std::string::npos || second == first + tag.size())
        return input;
    return Vqe::U8CString(value.substr(first + tag.size(), second - first - tag.size()));
}

Vqe::U8CString Extensions::FormatStringFromCPPtoCS(const Vqe::U8CString& format)
{
    CLogWrapper::WriteTraceF("\nTranslator>FormatStringFromCPPtoCS\n");
    return Vqe::U8CString(FormatStringtoCS(m_context, format.str(), false));
}

Vqe::U8CString Extensions::FormatQueryStringCS(const Vqe::U8CString& format)
{
    CLogWrapper::WriteTraceF("\nTranslator>FormatQueryStringCS\n");
    return Vqe::U8CString(FormatStringtoCS(m_context, format.str(), true));
}

Vqe::U8CString Extensions::Ora2CSNameConvert(const Vqe::U8CString& input, bool keepUpperFirst)
{
    const int64_t source = text::SourceSide(m_context).type;
    const int64_t target = text::TargetSide(m_context).type;
    std::vector<std::pair<std::string, std::string>> pairs = {{"_", ""}};
    const bool toJava = target == VQDB_DB_JAVA &&
                        (source == VQDB_DB_4GL_PROGRESS || source == VQDB_DB_COBOL || source == VQDB_DB_IBM_RPG ||
                         source == VQDB_DB_PASCAL || source == VQDB_DB_PASCAL_FRM || source == VQDB_DB_VB);
    bool asWritten = false;
    std::string name = input.str();
    if (toJava || (source == VQDB_DB_C && target == VQDB_DB_C)) {
        pairs.emplace_back("&", "And");
        pairs.emplace_back("%", "Pct");
        if (!keepUpperFirst) {
            keepUpperFirst = true;
            asWritten = true;
        }
    }
    if (!asWritten)
        name = Vqe::U8CString(name).MakeLower().str();
    for (const auto& [separator, replacement] : pairs) {
        if (name.find(separator) == std::string::npos)
            continue;
        const std::vector<std::string> pieces = SplitNonEmpty(name, separator);
        std::string joined;
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (k == 0)
                joined = asWritten ? pieces[0] : FirstCase(pieces[0], true);
            else
                joined += replacement + FirstCase(pieces[k], true);
        }
        if (pieces.size() == 1)
            joined += replacement;
        name = joined;
    }
    std::string result;
    bool firstOther = true;
    for (const std::string& piece : SplitNonEmpty(name, "-")) {
        if (IsDigit(piece[0])) {
            result += "_" + piece;
        } else if (firstOther && asWritten) {
            result += piece;
            firstOther = false;
        } else {
            result += FirstCase(piece, true);
            firstOther = false;
        }
    }
    if (!keepUpperFirst)
        result = FirstCase(result, false);
    return Vqe::U8CString(result);
}

Vqe::U8CString Extensions::NormalizeJSFileName(const Vqe::U8CString& input)
{
    CLogWrapper::WriteTraceF("\nTranslator> NormalizeJSFileName input: %s", input.c_str());
    const std::string name = input.str();
    std::string out = name;
    if (name != Vqe::AsciiUpper(name) && name.size() > 1) {
        out = name.substr(0, 1);
        for (size_t i = 1; i < name.size(); ++i) {
            if (IsAsciiUpper(name[i]) && IsAsciiLetter(name[i - 1]))
                out += '-';
            out += name[i];
        }
    }
    out = Vqe::U8CString(out).MakeLower().str();
    CLogWrapper::WriteTraceF("\nTranslator> NormalizeJSFileName output: %s", out.c_str());
    return Vqe::U8CString(out);
}

Vqe::U8CString Extensions::FrxExtractPropertyValue(const Vqe::U8CString&, const Vqe::U8CString&,
                                                   const Vqe::U8CString& path, const Vqe::U8CString& offsetText)
{
    std::string result;
    try {
        const unsigned long offset = std::strtoul(offsetText.c_str(), nullptr, 16);
        // A report file named in a converted form is read only from the
        // conversion's input folders.
        const std::vector<std::string> roots = {m_context.m_strInputFolder.str(), m_context.m_strAbsoluteInputFolder.str(),
                                                text::SourceOption(m_context, "INPUT_FOLDER").str()};
        if (!files::IsBelowRoots(path.str(), roots)) {
            CLogWrapper::WriteTraceF("\nTranslator> FrxExtractPropertyValue: \"%s\" is outside the input folders; it is "
                                     "not read.",
                                     path.c_str());
            return Vqe::U8CString();
        }
        std::string bytes;
        if (!files::ReadBytes(path.str(), bytes))
            throw std::runtime_error("cannot read");
        if (offset >= bytes.size())
            return Vqe::U8CString();
        bytes.push_back('\0');
        auto value = [&](size_t from, size_t to) {
            const std::string v = bytes.substr(from, to - from);
            return v.substr(0, v.find('\0'));
        };
        bool open = false;
        size_t start = 0;
        for (size_t i = offset + 1; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x05) {
                if (open)
                    result += value(start, i) + "__VQ_DELIM_DOT__";
                open = false;
            } else if (b != 0 && !open) {
                open = true;
                start = i;
            }
        }
        if (open)
            result += value(start, bytes.size());
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("Exception during FrxExtractPropertyValue()\n");
    }
    return Vqe::U8CString(result);
}

} // namespace xsltwrap
