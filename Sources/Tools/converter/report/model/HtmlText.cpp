/*
 * Makes text fit for HTML markup, or for a script string, by replacing the characters that would
 * end or alter its surroundings.
 */
#include "report/model/HtmlText.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

Vqe::U8CString HtmlText::Escape(const Vqe::U8CString& text)
{
    std::string out;
    out.reserve(text.GetLengthBytes());
    for (const char c : text.str()) {
        // One pass over the input, so an added "&" is not escaped again; input that already holds
        // "&lt;" becomes "&amp;lt;".
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return Vqe::U8CString(out);
}

std::string HtmlText::ScriptString(const std::string& text)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    std::string out;
    for (const char* p = buffer.GetString(); *p; ++p) {
        if (*p == '<')
            out += "\\u003c";
        else
            out += *p;
    }
    return out;
}
