/*
 * Wraps one XPath expression in a small stylesheet and passes it to RunStylesheet. The expression
 * is escaped to sit inside a select attribute, while the texts travel as bound string parameters
 * and never become part of the markup.
 */
#include "extensions/testing/TextCalls.h"

namespace xsltwrap::testing {

namespace {

std::string Attribute(const std::string& text)
{
    std::string quoted;
    for (char c : text)
        quoted += c == '"' ? std::string("&quot;") : c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return quoted;
}

} // namespace

StylesheetRun RunTextCall(TransformContext& context, const TextCall& call)
{
    std::string params;
    RunOptions options;
    options.source = call.source;
    options.textOnly = true;
    for (size_t i = 0; i < call.texts.size(); ++i) {
        // Index 0 gives "a", index 2 gives "c". The declared xsl:param and the bound parameter
        // must share this name for the text to arrive.
        const std::string name(1, static_cast<char>('a' + i));
        params += "<xsl:param name=\"" + name + "\"/>";
        options.stringParams[name] = call.texts[i];
    }
    const std::string stylesheet =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
        " xmlns:db=\"urn:DatabaseInfo\" exclude-result-prefixes=\"db\">" +
        params + "<xsl:template match=\"/\"><out><xsl:value-of select=\"" + Attribute(call.expression) +
        "\"/></out></xsl:template></xsl:stylesheet>";
    return RunStylesheet(context, stylesheet, options);
}

} // namespace xsltwrap::testing
