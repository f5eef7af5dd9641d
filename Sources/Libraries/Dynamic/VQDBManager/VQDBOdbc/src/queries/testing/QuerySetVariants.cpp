#include "queries/testing/QuerySetVariants.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "xml/AttributeValue.h"

#include <stdexcept>

namespace morvane::testing {

namespace {

std::string Name(const xmlNode* n)
{
    return n->name ? reinterpret_cast<const char*>(n->name) : "";
}

} // namespace

std::vector<QueryVariant> VariantsOf(const std::string& setText)
{
    xmlDocPtr doc = xmlReadMemory(setText.data(), static_cast<int>(setText.size()), "set.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        throw std::runtime_error("query set does not parse");
    std::vector<QueryVariant> out;
    for (xmlNode* qs = xmlDocGetRootElement(doc)->children; qs; qs = qs->next) {
        if (qs->type != XML_ELEMENT_NODE)
            continue;
        const std::string kind = Vqe::XmlAttributeText(qs, "name");
        int index = 0;
        for (xmlNode* q = qs->children; q; q = q->next) {
            if (q->type != XML_ELEMENT_NODE)
                continue;
            QueryVariant v;
            v.kind = kind;
            v.index = index++;
            for (xmlAttr* a = q->properties; a; a = a->next) {
                xmlChar* value = xmlNodeListGetString(doc, a->children, 1);
                v.conditions[reinterpret_cast<const char*>(a->name)] = value ? reinterpret_cast<const char*>(value) : "";
                xmlFree(value);
            }
            xmlNode* copy = xmlCopyNode(q, 1);
            while (copy->properties)
                xmlRemoveProp(copy->properties);
            xmlBufferPtr buffer = xmlBufferCreate();
            xmlNodeDump(buffer, doc, copy, 0, 0);
            v.singleSet = "<?xml version=\"1.0\" encoding=\"utf-8\"?><QuerySet><Queries name=\"" + v.kind + "\">" +
                          reinterpret_cast<const char*>(xmlBufferContent(buffer)) + "</Queries></QuerySet>";
            xmlBufferFree(buffer);
            xmlFreeNode(copy);
            for (xmlNode* b = q->children; b; b = b->next)
                if (b->type == XML_ELEMENT_NODE && Name(b) == "body") {
                    xmlChar* text = xmlNodeGetContent(b);
                    v.emptyBody = !text || !*text;
                    xmlFree(text);
                }
            out.push_back(std::move(v));
        }
    }
    xmlFreeDoc(doc);
    return out;
}

std::string BuildVariant(const QueryVariant& v, DB_VERSION_INFO version, CQueryBuilder::Params params)
{
    static const char* kNoAll = "<?xml version=\"1.0\" encoding=\"utf-8\"?><QuerySet></QuerySet>";
    // A kind only the wizard reads (the Java list) has no value the builder
    // takes; placeholders are filled the same way for every kind, so it is
    // built under a kind the builder knows.
    enVQDB_QUERY kind = getVqdbQueryEnum(v.kind);
    std::string set = v.singleSet;
    if (kind == kVQDBQueryCount) {
        kind = VQDB_QUERY_SYNONYMLIST;
        const std::string from = "name=\"" + v.kind + "\"";
        const std::size_t at = set.find(from);
        if (at != std::string::npos)
            set.replace(at, from.size(), "name=\"VQDB_QUERY_SYNONYMLIST\"");
    }
    SetBuilder b(version, set, kNoAll);
    const auto body = v.conditions.find("withbody");
    const bool withBody = body == v.conditions.end() || body->second == "true";
    return b.GetQuery(kind, params, withBody, false).str();
}

} // namespace morvane::testing
