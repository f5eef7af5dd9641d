#include "xml/VQXMLReader.h"

#include "xml/AttributeValue.h"

#include <libxml/parser.h>

#include <cctype>
#include <cstring>

namespace {

// Byte-wise upper-casing under the process's character classification.
std::string UpperKey(const char* name) {
    std::string key = name ? name : "";
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

bool NameIs(const xmlNode* node, const char* name) {
    return node->name && name && std::strcmp(C(node->name), name) == 0;
}

constexpr int kReadOptions = XML_PARSE_NONET;

} // namespace

const char* VQXMLNode::GetName() const { return C(name); }

const char* VQXMLNode::GetText() const {
    if (!children)
        return "";
    return C(children->content);
}

std::optional<std::string> VQXMLNode::GetProp(const char* attr) const { return Vqe::XmlAttributeValue(this, attr); }

const char* VQXMLNode::GetAttributeValue(const char* attr) const {
    for (xmlAttrPtr a = properties; a; a = a->next) {
        if (a->name && attr && std::strcmp(C(a->name), attr) == 0) {
            // An empty value has no text child; it is present all the same.
            if (!a->children)
                return "";
            return a->children->content ? C(a->children->content) : "";
        }
    }
    return nullptr;
}

std::map<Vqe::VQEstring, Vqe::VQEstring> VQXMLNode::GetAttributes() const {
    std::map<Vqe::VQEstring, Vqe::VQEstring> result;
    for (xmlAttrPtr a = properties; a; a = a->next) {
        if (!a->name)
            continue;
        xmlChar* value = xmlNodeListGetString(doc, a->children, 1);
        result[Vqe::VQEstring(C(a->name))] = Vqe::VQEstring(value ? C(value) : "");
        xmlFree(value);
    }
    return result;
}

VQXMLNode* VQXMLNode::GetParent(VQXMLNode* node) { return node ? From(node->parent) : nullptr; }

VQXMLNode* VQXMLNode::GetChildren(VQXMLNode* node) { return node ? From(node->children) : nullptr; }

VQXMLNode* VQXMLNode::GetNextElement(VQXMLNode* node) {
    if (!node)
        return nullptr;
    for (xmlNodePtr s = node->next; s; s = s->next)
        if (s->type == XML_ELEMENT_NODE)
            return From(s);
    return nullptr;
}

VQXMLNode* VQXMLNode::FindParent(VQXMLNode* node, const char* name) {
    for (xmlNodePtr n = node; n; n = n->parent)
        if (n->type == XML_ELEMENT_NODE && NameIs(n, name))
            return From(n);
    return nullptr;
}

VQXMLNode* VQXMLNode::FindChild(VQXMLNode* node, const char* name) {
    if (!node)
        return nullptr;
    if (NameIs(node, name))
        return node;
    // Iterative pre-order walk: parse trees can be deeper than the stack.
    xmlNodePtr n = node->children;
    while (n) {
        if (n->type == XML_ELEMENT_NODE && NameIs(n, name))
            return From(n);
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n && !n->next) {
            n = n->parent;
            if (n == node)
                return nullptr;
        }
        if (n)
            n = n->next;
    }
    return nullptr;
}

VQXMLReader::~VQXMLReader() {
    ClearConditions();
    Close();
}

// A document opened before is freed rather than leaked.
void VQXMLReader::Open(const char* buffer, int length) {
    Close();
    m_pDoc = buffer ? xmlReadMemory(buffer, length, "noname.xml", nullptr, kReadOptions) : nullptr;
}

void VQXMLReader::Open(const char* path) {
    Close();
    m_pDoc = path ? xmlReadFile(path, nullptr, kReadOptions) : nullptr;
}

void VQXMLReader::Close() {
    if (m_pDoc) {
        xmlFreeDoc(m_pDoc);
        m_pDoc = nullptr;
    }
}

void VQXMLReader::SetCondition(const char* name, VQXMLCallback callback, void* context) {
    m_Conditions[UpperKey(name)] = {callback, context};
}

void VQXMLReader::ClearConditions() { m_Conditions.clear(); }

void VQXMLReader::Parse() {
    if (!m_pDoc)
        return;
    xmlNodePtr root = xmlDocGetRootElement(m_pDoc);
    if (root)
        Parse(VQXMLNode::From(root));
}

void VQXMLReader::Parse(VQXMLNode* node) {
    m_bStop = false;
    if (!node || checkConditions(node))
        return;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            Parse(VQXMLNode::From(child));
        if (m_bStop)
            return;
    }
}

bool VQXMLReader::checkConditions(VQXMLNode* node) {
    if (!node || !node->name)
        return false;
    auto it = m_Conditions.find(UpperKey(node->GetName()));
    if (it == m_Conditions.end() || !it->second.first)
        return false;
    it->second.first(node, it->second.second);
    return true;
}
