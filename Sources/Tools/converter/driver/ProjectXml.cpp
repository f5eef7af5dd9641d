/*
 * Parses a project text once and answers XPath and attribute queries on the resulting libxml2
 * tree. The object owns the tree, so nodes returned by Select must not be used after it is
 * destroyed. Refusal parses the text again in an object of its own, just to find the reason for a
 * failure.
 */
#include "driver/ProjectXml.h"

#include "xml/HandedInXml.h"
#include "xml/AttributeValue.h"
#include "xml/XmlDocument.h"

#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

ProjectXml::ProjectXml(const Vqe::U8CString& text)
{
    if (!text.IsEmpty())
        m_doc = Vqe::ParseHandedInXml(Vqe::u8string(text.c_str())).getDoc();
}

std::string ProjectXml::Refusal(const Vqe::U8CString& text)
{
    if (text.IsEmpty())
        return std::string();
    // libxml2 keeps the last error per thread, so one from an earlier parse could otherwise be
    // reported for this text.
    xmlResetLastError();
    ProjectXml document(text);
    if (document)
        return std::string();
    const xmlError* error = xmlGetLastError();
    std::string reason = error && error->message ? error->message : "not well-formed XML";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    if (error && error->line > 0)
        reason = "line " + std::to_string(error->line) + ": " + reason;
    return reason;
}

ProjectXml::~ProjectXml()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

std::vector<xmlNodePtr> ProjectXml::Select(const char* xpath, xmlNodePtr context) const
{
    std::vector<xmlNodePtr> out;
    if (!m_doc)
        return out;
    // A libxml2 document starts with the same fields as a node, which lets it serve as the context
    // node.
    Vqe::XmlNode from(context ? context : reinterpret_cast<xmlNodePtr>(m_doc));
    xmlNodeSetPtr set = from.selectNodes(xpath);
    if (!set)
        return out;
    for (int i = 0; i < set->nodeNr; ++i)
        out.push_back(set->nodeTab[i]);
    // This releases the set, while the elements collected from it remain part of the document.
    xmlXPathFreeNodeSet(set);
    return out;
}

Vqe::U8CString ProjectXml::Attribute(xmlNodePtr element, const char* name)
{
    return Vqe::U8CString(Vqe::XmlAttributeText(element, name).c_str());
}
