#include "passes/TranslationDocument.h"

#include "texthelpers/TextFileHelpers.h"

#include <libxml/parser.h>

namespace {

const std::string kOpen = "<qualified_sql_identifier>";
const std::string kClose = "</qualified_sql_identifier>";

std::string Escape(const std::string& text) { return VQDBEscapeXMLBytes(text).str(); }

// The writers build these elements with escaped names; text that only looks
// like one (a name or literal of the source holding the tag) must not put
// markup of its own into the rules' document.
bool WellFormed(const std::string& fragment)
{
    xmlDocPtr doc = xmlReadMemory(fragment.data(), static_cast<int>(fragment.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return false;
    xmlFreeDoc(doc);
    return true;
}

} // namespace

namespace Passes {

std::string TranslationDocument(const std::string& script)
{
    std::string body;
    std::size_t at = 0;
    for (;;) {
        std::size_t open = script.find(kOpen, at);
        if (open == std::string::npos)
            break;
        body += Escape(script.substr(at, open - at));
        std::size_t close = script.find(kClose, open + kOpen.size());
        if (close == std::string::npos) {
            // No element follows: the tag is only text.
            body += Escape(kOpen);
            at = open + kOpen.size();
            continue;
        }
        std::string element = script.substr(open, close + kClose.size() - open);
        body += WellFormed(element) ? element : Escape(element);
        at = close + kClose.size();
    }
    body += Escape(script.substr(at));
    return "<SQL>" + body + "</SQL>";
}

} // namespace Passes
