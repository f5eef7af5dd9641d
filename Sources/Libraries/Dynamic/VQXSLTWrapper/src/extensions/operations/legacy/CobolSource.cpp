// COBOL source format: fixed-form source freed of its sequence and
// identification areas (continued literals joined) or free-form source freed
// of its sequence numbers, comment lines as block comments, and the size of
// a data item in bytes or digits.
#include "extensions/Extensions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dbms/DBMSTypes.h"
#include "extensions/operations/legacy/LegacyText.h"
#include "extensions/operations/text/ConversionSides.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

std::vector<std::u32string> NonEmptyLines(const std::u32string& text)
{
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::u32string FreeFormat(const std::u32string& source)
{
    std::u32string out;
    for (const std::u32string& line : NonEmptyLines(source)) {
        out += line.size() > 6 ? line.substr(6) : line;
        out += U'\n';
    }
    return out;
}

std::u32string FixedFormat(const std::u32string& source)
{
    size_t trailing = 0;
    for (size_t i = source.size(); i > 0 && source[i - 1] == U'\n'; --i)
        ++trailing;
    const std::vector<std::u32string> lines = NonEmptyLines(source);
    std::u32string out;
    bool first = true;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::u32string line = lines[n];
        if (line.size() > 6 && line[6] == U'-') {
            line = line.substr(0, 72);
            std::u32string c = legacy::TrimLeft(std::u32string_view(line).substr(7));
            if (!c.empty() && (c[0] == U'\'' || c[0] == U'"'))
                c.erase(0, 1);
            const std::u32string& previous = n > 0 ? lines[n - 1] : lines[n];
            if (previous.size() < 72)
                out.append(72 - previous.size(), U' ');
            out += c;
            first = false;
            continue;
        }
        if (!first)
            out += U'\n';
        first = false;
        out += U"      ";
        if (line.size() <= 6)
            continue;
        line = line.substr(0, 72);
        std::u32string expanded;
        for (char32_t c : line) {
            if (c == U'\t')
                expanded += U"       ";
            else
                expanded += c;
        }
        out += expanded.substr(6);
    }
    out.append(trailing, U'\n');
    return out;
}

} // namespace

Vqe::U8CString Extensions::ProcessCOBOLAnsiScript(const Vqe::U8CString& source)
{
    Vqe::U8CString format("NO");
    if (const auto& info = m_context.GetDatabaseInfos().source)
        CVQDBOptionWrapper::GetParam(info, "COBOLFORMAT", format);
    const int64_t dbms = text::SourceSide(m_context).type;
    if ((dbms != VQDB_DB_COBOL && dbms != VQDB_DB_TELON_COBOL) || format.CompareNoCase("NO") == 0)
        return source;
    const std::u32string text = legacy::Decode(source.bytes());
    const std::u32string result = format.CompareNoCase("FREE") == 0 ? FreeFormat(text) : FixedFormat(text);
    return Vqe::U8CString(legacy::Encode(result));
}

Vqe::U8CString Extensions::WrappCOBOLComments(const Vqe::U8CString& input)
{
    std::string text = input.str();
    // No comment closer may stay inside the block comment made below.
    for (size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at + 3))
        text.insert(at + 1, " ");
    size_t spaces = 0;
    while (spaces < 6 && spaces < text.size() && text[spaces] == ' ')
        ++spaces;
    if (spaces >= text.size() || (text[spaces] != '*' && text[spaces] != '/'))
        return Vqe::U8CString(text);
    const size_t restStart = spaces + 1;
    size_t restEnd = text.find_first_of("\n\r", restStart);
    if (restEnd == std::string::npos)
        restEnd = text.size();
    return Vqe::U8CString(text.substr(0, spaces) + "/*" + text.substr(restStart, restEnd - restStart) + "*/" +
                          text.substr(restEnd));
}

Vqe::U8CString Extensions::GetSizeOfCobolDatatype(const Vqe::U8CString& type, const Vqe::U8CString& size,
                                                  const Vqe::U8CString&, const Vqe::U8CString& mode)
{
    static const int kDigits[16] = {3, 5, 8, 10, 13, 15, 17, 20, 22, 25, 27, 29, 32, 34, 37, 39};
    CLogWrapper::WriteTraceF("\nTranslator> GetSizeOfCobolDatatype started...\nInput: '%s' ", size.c_str());
    const uint32_t n = static_cast<uint32_t>(std::strtoll(size.c_str(), nullptr, 10));
    const uint32_t half = n / 2 + n % 2;
    std::string name = type.str();
    while (!name.empty() && legacy::IsWhite(static_cast<unsigned char>(name.back())))
        name.pop_back();
    size_t lead = 0;
    while (lead < name.size() && legacy::IsWhite(static_cast<unsigned char>(name[lead])))
        ++lead;
    const bool isX = name.substr(lead) == "X" || name.substr(lead) == "x";
    std::string result = "0";
    if (mode.CompareNoCase("1") == 0) {
        result = std::to_string(isX ? n : half);
    } else if (n >= 1 && n <= 31) {
        const uint32_t bytes = isX ? n : half;
        result = bytes <= 16 ? std::to_string(kDigits[bytes - 1]) : "0";
    } else {
        CLogWrapper::WriteTraceF("\nTranslator> GetSizeOfCobolDatatype: Invalid input value.");
    }
    CLogWrapper::WriteTraceF("\nTranslator> GetSizeOfCobolDatatype result: %s", result.c_str());
    return Vqe::U8CString(result);
}

} // namespace xsltwrap
