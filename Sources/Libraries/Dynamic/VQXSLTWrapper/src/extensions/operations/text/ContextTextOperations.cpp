// Text functions backed by the transform context: the pattern counters of
// a stage, the two preceding-space buffers, the white space the comments
// keeper kept, the texts of a batch nested conversion, and the choice of one
// node of a node-set by a predicate. The state belongs to the context, so
// nested transforms see it too.
#include "extensions/Extensions.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdlib>
#include <memory>

#include "comments/CommentsKeeper.h"
#include "context/TransformContext.h"
#include "extensions/operations/text/CodePoints.h"

namespace xsltwrap {

// The name marks its own counter, which the translator lists per stage; the
// value returned is the stage's total over every name, so "a", "b", "a"
// give 1, 2, 3. BeginStage resets both.
Vqe::U8CString Extensions::IncCounter(const Vqe::U8CString& name)
{
    ++m_context.m_patternCounters[name];
    return std::to_string(++m_context.m_patternsTotal);
}

// Exactly "PAT" selects the pattern buffer; any other kind the statement buffer.
Vqe::U8CString Extensions::SetPrecSpace(const Vqe::U8CString& text, const Vqe::U8CString& kind)
{
    Vqe::U8CString& buffer = kind == "PAT" ? m_context.m_strPrecSpacePattern : m_context.m_strPrecSpace;
    if (!text.IsEmpty())
        buffer += text;
    return "OK";
}

Vqe::U8CString Extensions::GetPrecSpace(const Vqe::U8CString& kind)
{
    Vqe::U8CString& buffer = kind == "PAT" ? m_context.m_strPrecSpacePattern : m_context.m_strPrecSpace;
    Vqe::U8CString held = buffer;
    buffer.Empty();
    return held;
}

Vqe::U8CString Extensions::GetSpace(double spaceId, double constructId)
{
    CommentsKeeper* keeper = m_context.GetCommentsKeeper();
    if (!keeper)
        return Vqe::U8CString();
    auto toInt = [](double v) { return v != v || v <= -2147483649.0 || v >= 2147483648.0 ? 0 : static_cast<int>(v); };
    std::string kept = keeper->GetSpace(toInt(spaceId), toInt(constructId));
    kept = text::ReplaceAll(kept, "&gt;", ">");
    return text::ReplaceAll(kept, "&lt;", "<");
}

Vqe::U8CString Extensions::GetConvertStrNum(const Vqe::U8CString& text)
{
    auto found = m_context.g_FilesStr.find(text);
    if (found == m_context.g_FilesStr.end())
        return "ProcessError";
    return text::ReplaceAll(found->second.str(), "\r\n", "\n");
}

namespace {

struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct XPathContextFree {
    void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectFree {
    void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};

// The node's copy as the document element of its own document satisfies
// the predicate: it sees the node and its subtree, not its ancestors.
bool CopyMatches(xmlNodePtr node, const std::string& expression)
{
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    if (!buffer || xmlNodeDump(buffer.get(), node->doc, node, 0, 0) < 0)
        return false;
    std::unique_ptr<xmlDoc, DocFree> copy(xmlReadMemory(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                                                        xmlBufferLength(buffer.get()), nullptr, "UTF-8",
                                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!copy)
        return false;
    std::unique_ptr<xmlXPathContext, XPathContextFree> context(xmlXPathNewContext(copy.get()));
    if (!context)
        return false;
    context->node = reinterpret_cast<xmlNodePtr>(copy.get());
    std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context.get()));
    return result && result->type == XPATH_NODESET && result->nodesetval && result->nodesetval->nodeNr > 0;
}

} // namespace

// Index n picks the n-th matching node, -n the n-th from the end. Index 0
// names no match and gives the error node.
Vqe::XmlNode Extensions::Locate(Vqe::XmlNodeSet nodes, const Vqe::U8CString& predicate, int index)
{
    if (index == 0 || nodes.empty())
        return m_context.GetErrorNode();
    const std::string expression = "*[" + predicate.str() + "]";
    const long wanted = std::labs(static_cast<long>(index));
    long matches = 0;
    const int count = nodes.size();
    for (int step = 0; step < count; ++step) {
        const int at = index > 0 ? step : count - 1 - step;
        Vqe::XmlNode node = nodes.item(at);
        if (node.isNull() || !CopyMatches(node.getNode(), expression))
            continue;
        if (++matches == wanted)
            return node;
    }
    return m_context.GetErrorNode();
}

} // namespace xsltwrap
