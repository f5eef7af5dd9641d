// Finishing a conversion: the marker words of the rules become the
// characters they stand for, PostgreSQL code is pretty-printed when the run
// asks for it, and notebook JSON always.
#include "plugin/VQDBSQLConverter.h"

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "formatter/PostgreSQLFormatter.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/ControlBytes.h"

namespace {

const char kIdeographicSpaceMarker[] = "??MV??";
const char kIdeographicSpace[] = "\xE3\x80\x80";
const char kDataLinkEscapeMarker[] = "MORVANE_DATA_LINK_ESCAPE_REPLACER";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string TextOption(const std::shared_ptr<IVQDBDatabaseInfo2>& info, const char* name)
{
    Vqe::U8CString value;
    if (info)
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(info.get(), name, value);
    return value.str();
}

// Hands every event to the pretty writer, numbers as the raw text the reader
// found (the writer alone would quote them).
// Whether s is one number of the JSON grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(const std::string& s)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i > from;
    };
    if (i < s.size() && s[i] == '-')
        ++i;
    if (i < s.size() && s[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == s.size();
}

// RapidJSON checks a number's range even when it hands the text on as
// written: 1e400 is valid JSON but "too big", and the notebook was left
// unformatted. Every valid number outside strings is read as 0 and written
// back as it stood.
std::string MaskNumbers(const std::string& text, std::vector<std::string>& numbers)
{
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0')
                ++end;
            const std::string run = text.substr(i, end - i);
            if (IsJsonNumber(run)) {
                numbers.push_back(run);
                out += '0';
            } else {
                out += run;
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

struct RawNumbers : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RawNumbers> {
    using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;
    RawNumbers(Writer& w, const std::vector<std::string>& n) : writer(w), numbers(n) {}
    bool Null() { return writer.Null(); }
    bool Bool(bool b) { return writer.Bool(b); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        if (next < numbers.size()) {
            const std::string& original = numbers[next++];
            return writer.RawValue(original.data(), original.size(), rapidjson::kNumberType);
        }
        return writer.RawValue(text, length, rapidjson::kNumberType);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return writer.String(text, length, copy); }
    bool StartObject() { return writer.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return writer.Key(text, length, copy); }
    bool EndObject(rapidjson::SizeType count) { return writer.EndObject(count); }
    bool StartArray() { return writer.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return writer.EndArray(count); }
    Writer& writer;
    const std::vector<std::string>& numbers;
    size_t next = 0;
};

} // namespace

int CVQDBSQLConverter::PostProcessing(Vqe::U8CString& text)
{
    // Every marker word is one of ours: a text without any is left as it
    // is, not copied (a script's converted text is the longest of a run).
    if (text.str().find(morvane_scripts::kMarkerWordPrefix) == std::string::npos &&
        text.str().find(kIdeographicSpaceMarker) == std::string::npos)
        return 0;
    std::string bytes = text.str();
    ReplaceAll(bytes, kIdeographicSpaceMarker, kIdeographicSpace);
    ReplaceAll(bytes, kDataLinkEscapeMarker, std::string(1, '\x10'));
    // A script's U+FFFE and U+FFFF, which no XML document holds, crossed the
    // body and the trees as these words.
    ReplaceAll(bytes, "MORVANE_NONCHARACTER_FFFE_REPLACER", "\xEF\xBF\xBE");
    ReplaceAll(bytes, "MORVANE_NONCHARACTER_FFFF_REPLACER", "\xEF\xBF\xBF");
    // The control bytes XML cannot hold crossed the source's XML as their
    // marker words (a live object's default or literal).
    bytes = morvane_scripts::UnmarkControlBytes(bytes);
    text = bytes;
    return 0;
}

int CVQDBSQLConverter::PostProcessingForXml(Vqe::U8CString& text)
{
    // The byte 0x10 may not stand in an XML 1.0 document: the parent reads
    // the marker back as the parser wrote it.
    std::string bytes = text.str();
    ReplaceAll(bytes, kIdeographicSpaceMarker, kIdeographicSpace);
    text = bytes;
    return 0;
}

void CVQDBSQLConverter::FormatTargetCode()
{
    if (!m_spTargetInfo)
        return;
    DB_VERSION_INFO version;
    m_spTargetInfo->get_DbmsVersion(&version);
    if (version.dbmsType == VQDB_DB_POSTGRESQL)
        FormatSqlCode();
    else if (version.dbmsType == VQDB_DB_JUPYTER_NOTEBOOKS)
        FormatJson();
}

void CVQDBSQLConverter::FormatSqlCode()
{
    const std::string enabled = TextOption(m_spSourceInfo, "FORMATTING_SQL_CODE");
    if (enabled != "1")
        return;
    if (CreateParser(m_spTargetInfo, m_spFormattingParser, "") < 0)
        return;

    auto formatter = std::make_shared<sqlformat::PostgreSQLFormatter>();
    formatter->SetIndentChar(TextOption(m_spSourceInfo, "FORMATTING_SQL_INDENT_CHAR"));
    try {
        formatter->SetIndentLength(
            boost::lexical_cast<std::uint32_t>(TextOption(m_spSourceInfo, "FORMATTING_SQL_INDENT_LENGTH")));
    } catch (const boost::bad_lexical_cast&) {
        // The formatter keeps its default length.
    }
    formatter->SetKeyWordCase(TextOption(m_spSourceInfo, "FORMATTING_SQL_CASE"));

    m_spFormattingParser->set_Query(m_strTargetText.c_str());
    m_spFormattingParser->set_ConvertingObject(m_spConvertingObject);
    const int result = m_spFormattingParser->Parse(true);
    if (result < 0 || result == 100) {
        std::shared_ptr<IVQDBErrorInfo> error;
        m_spFormattingParser->get_LastError(error);
        CLogWrapper::WriteTraceF("Converter: target formatting error %s.\n", DescriptionOf(error).c_str());
        return;
    }
    std::string formatted;
    if (formatter->FormatCode(m_spFormattingParser->GetParsedXml(), formatted) == 0) {
        // The parser wrote every data-link escape of the text as its marker
        // word; the formatted text gets the byte back, as the text had it.
        m_strTargetText = formatted;
        PostProcessing(m_strTargetText);
    }
}

void CVQDBSQLConverter::FormatJson()
{
    std::string text = m_strTargetText.str();
    if (FormatNotebookJson(text))
        m_strTargetText = text;
}

bool FormatNotebookJson(std::string& text)
{
    try {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        std::vector<std::string> numbers;
        const std::string masked = MaskNumbers(text, numbers);
        RawNumbers handler(writer, numbers);
        rapidjson::Reader reader;
        rapidjson::MemoryStream stream(masked.data(), masked.size());
        // Numbers go through as written: a notebook's 1.10 or 2.50e3 is not
        // rewritten by a trip through double.
        if (!reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, handler))
            return false;
        text.assign(buffer.GetString(), buffer.GetSize());
        return true;
    } catch (const std::exception&) {
        // The text stays as it was.
        return false;
    }
}
