#include "driver/ProjectXml.h"

#include "xml/XmlDocument.h"

#include <libxml/xpath.h>

ProjectXml::ProjectXml(const Vqe::U8CString& text)
{
    if (!text.IsEmpty())
        m_doc = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(text.c_str())).getDoc();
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
    Vqe::XmlNode from(context ? context : reinterpret_cast<xmlNodePtr>(m_doc));
    xmlNodeSetPtr set = from.selectNodes(xpath);
    if (!set)
        return out;
    for (int i = 0; i < set->nodeNr; ++i)
        out.push_back(set->nodeTab[i]);
    xmlXPathFreeNodeSet(set);
    return out;
}

Vqe::U8CString ProjectXml::Attribute(xmlNodePtr element, const char* name)
{
    xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return Vqe::U8CString();
    Vqe::U8CString text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}
