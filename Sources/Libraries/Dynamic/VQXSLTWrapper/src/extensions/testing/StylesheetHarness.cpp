#include "extensions/testing/StylesheetHarness.h"

#include <libxml/xmlerror.h>

#include "engine/XMLTransform.h"
#include "support/RecordingLog.h"

namespace xsltwrap::testing {

namespace {

// XPath errors come through libxml2's structured channel with codes offset
// from XML_XPATH_EXPRESSION_OK; libxslt's own messages go to the engine log.
void CollectXPathError(void* data, xmlErrorPtr error)
{
    if (!error || error->domain != XML_FROM_XPATH)
        return;
    static_cast<std::vector<int>*>(data)->push_back(error->code - XML_XPATH_EXPRESSION_OK);
}

} // namespace

std::shared_ptr<morvane::testing::TestDatabaseInfo> MakeDatabase(int64_t dbmsType, int64_t majorVersion)
{
    auto info = std::make_shared<morvane::testing::TestDatabaseInfo>();
    info->version.dbmsType = dbmsType;
    info->version.dbmsSubType = 0;
    info->version.majorVersion = majorVersion;
    return info;
}

std::string StylesheetWith(const std::string& body, const std::string& extraNamespaces)
{
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
           " xmlns:db=\"urn:DatabaseInfo\" xmlns:ms=\"urn:schemas-microsoft-com:xslt\"" +
           extraNamespaces + " exclude-result-prefixes=\"db ms\"><xsl:template match=\"/\"><out>" + body +
           "</out></xsl:template></xsl:stylesheet>";
}

std::string ValueOf(const std::string& expression)
{
    std::string quoted;
    for (char c : expression)
        quoted += c == '"' ? std::string("&quot;") : c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return StylesheetWith("<xsl:value-of select=\"" + quoted + "\"/>");
}

StylesheetRun RunStylesheet(TransformContext& context, const std::string& stylesheet, const RunOptions& options)
{
    StylesheetRun run;
    morvane::testing::RecordingLog log{255};
    LIBXMLTransform transform;
    if (!transform.SetStylesheet(stylesheet)) {
        run.logs = log.sink().FileText();
        return run;
    }
    if (!transform.SetSource(options.source)) {
        run.logs = log.sink().FileText();
        return run;
    }
    for (const auto& [name, value] : options.stringParams)
        transform.SetParamString(name, value);
    xmlSetStructuredErrorFunc(&run.xpathErrors, CollectXPathError);
    run.ok = transform.Transform(context, false);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    run.output = transform.GetResult(options.textOnly, true);
    run.traces = log.sink().TraceText();
    run.logs = log.sink().FileText();
    return run;
}

} // namespace xsltwrap::testing
