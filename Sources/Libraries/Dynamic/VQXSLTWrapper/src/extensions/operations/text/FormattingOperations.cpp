// Layout of generated code: line breaks with the indentation of a nesting
// level, blank lines removed from Oracle code, tab-indented blocks shifted,
// the white space between Java tokens reduced to its comments, and whole
// scripts pretty-printed (notebooks as JSON, code through Artistic Style).
#include "extensions/Extensions.h"

#include <boost/regex.hpp>
#include <pcre.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cwctype>
#include <new>

#include "access/OptionConversions.h"
#include "dbms/DbInfoAccessors.h"
#include "extensions/operations/text/CodePoints.h"
#include "extensions/operations/text/ConversionSides.h"
#include "extensions/operations/text/ScriptFormatting.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

// Artistic Style's library entry point, as the library exports it.
extern "C" char* AStyleMain(const char* sourceIn, const char* options, void (*error)(int, const char*),
                            char* (*allocate)(unsigned long));

namespace xsltwrap {

namespace {

bool IsBlankLine(const std::string& line)
{
    for (unsigned char c : line)
        if (c >= 0x80 || !std::iswspace(c))
            return false;
    return true;
}

} // namespace

void AStyleError(int, const char* message)
{
    CLogWrapper::WriteTraceF("\nAn error occured during formatting target script: %s", message ? message : "");
}

char* AStyleAlloc(unsigned long size) { return new (std::nothrow) char[size]; }

Vqe::U8CString Extensions::FormatingSQL(double level, const Vqe::U8CString& text, const Vqe::U8CString& fallback)
{
    const text::Side source = text::SourceSide(m_context), target = text::TargetSide(m_context);
    std::string unit = "   ";
    if ((source.type == VQDB_DB_4GL_PROGRESS && target.type == VQDB_DB_JAVA) || target.type == VQDB_DB_PYTHON)
        unit = Vqo::ReadFlag(text::SourceOption(m_context, "FORMATTING_INDENT_WITH_SPACES")) ? "    " : "\t";
    std::string indentation;
    // ceil(level) units; NaN and levels of 0 or less give none. The bound
    // keeps a huge level from asking for an unbounded text.
    for (int i = 0; i < level && i < 100000; ++i)
        indentation += unit;
    if (text.IsEmpty()) {
        Vqe::U8CString trimmed = fallback;
        trimmed.Trim();
        return trimmed.str() + "\n" + indentation;
    }
    const std::string& bytes = text.str();
    const size_t lf = bytes.rfind('\n');
    if (lf != std::string::npos && IsBlankLine(bytes.substr(lf + 1)))
        return bytes.substr(0, lf + 1) + indentation;
    return bytes + "\n" + indentation;
}

Vqe::U8CString Extensions::AfterFormatingSQL(const Vqe::U8CString& text)
{
    DB_VERSION_INFO target{};
    if (!text::TargetVersion(m_context, target) || GetDbShortName(target) != "ORA")
        return text;
    const char* error = nullptr;
    int errorOffset = 0;
    pcre* pattern = pcre_compile("(\\r\\n|\\n|\\n\\r)(\\s*(\\r\\n|\\n|\\n\\r))", PCRE_MULTILINE, &error, &errorOffset, nullptr);
    if (!pattern)
        return text;
    std::string out = text.str();
    int vector[30];
    while (pcre_exec(pattern, nullptr, out.data(), static_cast<int>(out.size()), 0, 0, vector, 30) >= 3)
        out.erase(static_cast<size_t>(vector[4]), static_cast<size_t>(vector[5] - vector[4]));
    pcre_free(pattern);
    return out;
}

// The depth is the tab run of the first line whose tabs are followed by a
// non-blank character; every line's leading tabs then move by the difference.
Vqe::U8CString Extensions::FormatIndent(const Vqe::U8CString& text, int level)
{
    const std::string& bytes = text.str();
    static const boost::regex depthPattern("^(\\t*)[^\\s]");
    static const boost::regex linePattern("^(\\t*)");
    boost::smatch found;
    const long depth = boost::regex_search(bytes, found, depthPattern) ? static_cast<long>(found.length(1)) : 0;
    if (level == depth)
        return text;
    const long delta = static_cast<long>(level) - depth;
    std::string out;
    auto copied = bytes.begin();
    for (boost::sregex_iterator it(bytes.begin(), bytes.end(), linePattern), end; it != end; ++it) {
        out.append(copied, (*it)[0].first);
        const long run = static_cast<long>((*it)[1].length());
        if (delta > 0)
            out.append(static_cast<size_t>(delta + run), '\t');
        else
            out.append(static_cast<size_t>(run - std::min(-delta, run)), '\t');
        copied = (*it)[0].second;
    }
    out.append(copied, bytes.end());
    return out;
}

Vqe::U8CString Extensions::NormalizeSpaces(const Vqe::U8CString& text)
{
    const text::Side target = text::TargetSide(m_context);
    Vqe::U8CString option = text::SourceOption(m_context, "MULTIPLE_NEW_LINES2ONE");
    if (target.type != VQDB_DB_JAVA || option.CollateNoCase("Yes") != 0 || text.IsEmpty())
        return text;
    try {
        static const boost::regex comment("((?:\\/\\*(?:[^*]|(?:\\*+[^*\\/]))*\\*+\\/)|(?:\\/\\/[^\\n\\r]*))");
        std::string out = "\n";
        bool any = false;
        for (boost::sregex_iterator it(text.str().begin(), text.str().end(), comment), end; it != end; ++it) {
            out += (*it)[1].str() + "\n";
            any = true;
        }
        return any ? Vqe::U8CString(out) : text;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nNormalizeSpaces: Unknown exception.");
        return text;
    }
}

Vqe::U8CString Extensions::FormatTargetScript(const Vqe::U8CString& script)
{
    if (text::SourceOption(m_context, "REPORT_TYPE").CollateNoCase("RDL") == 0)
        return script;
    const text::Side target = text::TargetSide(m_context);
    if (target.type == VQDB_DB_JUPYTER_NOTEBOOKS) {
        try {
            std::string formatted;
            if (!FormatJsonDocument(script.str(), formatted))
                return script;
            return formatted;
        } catch (const std::exception&) {
            CLogWrapper::WriteTraceF("\nTarget script formatting was failed. Result script is not formatted.\n");
            return script;
        }
    }
    const char* options = target.type == VQDB_DB_JAVA ? "--mode=java -A2tONYfpHxeW1yj" : "--mode=cs -A1tONYfpHxeW1yj";
    char* formatted = AStyleMain(script.c_str(), options, AStyleError, AStyleAlloc);
    if (!formatted) {
        CLogWrapper::WriteTraceF("\nTarget script formatting was failed. Result script is not formatted.\n");
        return script;
    }
    // Should the result not be taken over, the script goes on unformatted
    // rather than lost.
    Vqe::U8CString result = script;
    try {
        result = Vqe::U8CString(std::string(formatted));
        CLogWrapper::WriteTraceF("\nTarget script was successfully formatted.\n");
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        result = script;
    }
    delete[] formatted;
    return result;
}

// The reader feeds the pretty writer directly, numbers as the text they
// were written in, so big integers and long fractions survive byte for byte.
namespace {

// The pretty writer of this RapidJSON quotes raw numbers as strings; they
// go out as raw values instead.
class RawNumberWriter : public rapidjson::PrettyWriter<rapidjson::StringBuffer> {
public:
    using PrettyWriter::PrettyWriter;
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool) { return RawValue(text, length, rapidjson::kNumberType); }
};

} // namespace

bool FormatJsonDocument(const std::string& json, std::string& formatted)
{
    rapidjson::StringBuffer buffer;
    RawNumberWriter writer(buffer);
    rapidjson::Reader reader;
    rapidjson::StringStream stream(json.c_str());
    if (!reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag>(stream, writer))
        return false;
    // One root value and nothing but white space after it.
    rapidjson::SkipWhitespace(stream);
    if (stream.Peek() != '\0' || stream.Tell() != json.size())
        return false;
    formatted.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

} // namespace xsltwrap
