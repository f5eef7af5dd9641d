// Value handles over libxml2 trees: nodes, elements, attributes and the
// list views of children and attributes.
//
// A handle is one pointer wide and owns nothing. Trees are owned as libxml2
// owns them: a node inserted into a document is freed with it; a detached
// node (createElement, copy, removeChild, ...) belongs to the caller, who
// releases it with `Vqe::XmlRelease`. No operation throws: failures give the
// null handle, an empty text, false or 0, and leave the tree unchanged.
#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <utility>
#include <vector>

#include "strings/u8string.h"

namespace Vqe {

class XmlElement;
class XmlAttribute;
class XmlDocument;
class XmlNodeList;
class XmlAttributeList;

// (prefix, namespace URI) pairs registered for one XPath evaluation.
using XmlNamespaceList = std::vector<std::pair<u8string, u8string>>;

class XmlNode {
public:
    XmlNode() = default;
    XmlNode(xmlNodePtr node) : m_pNode(node) {}

    xmlNodePtr getNode() const { return m_pNode; }

    bool isNull() const { return m_pNode == nullptr; }
    bool isDocument() const;
    bool isElement() const;
    bool isAttribute() const;
    bool isText() const;
    bool isComment() const;
    // 1 element, 2 attribute, 3 document, 0 anything else.
    int type() const;

    XmlDocument toDocment() const;
    XmlElement toElement() const;
    XmlAttribute toAttribute() const;

    u8string getName() const;
    u8string getValue() const;
    u8string getText() const;

    bool operator==(const XmlNode& other) const { return m_pNode == other.m_pNode; }
    bool operator!=(const XmlNode& other) const { return m_pNode != other.m_pNode; }

    XmlNode parent() const;
    bool hasParent() const;
    bool hasChildren() const;
    bool hasChildElement() const;
    bool hasAttributes() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlElement firstChildElement() const;
    XmlElement lastChildElement() const;
    XmlNode prevSibling() const;
    XmlNode nextSibling() const;
    XmlNodeList children() const;

    XmlElement createChildElement(const u8string& name) const;
    XmlElement createChildElementBefore(const XmlNode& ref, const u8string& name) const;
    XmlElement createChildElementAfter(const XmlNode& ref, const u8string& name) const;
    XmlNode appendChild(const XmlNode& node) const;
    XmlNode insertBefore(const XmlNode& ref, const XmlNode& node) const;
    XmlNode insertAfter(const XmlNode& ref, const XmlNode& node) const;
    XmlNode removeChild(const XmlNode& node) const;
    // extended: 1 whole subtree, 2 node with attributes and namespaces, 0 node alone.
    XmlNode copy(int extended) const;

    XmlNode selectNode(const u8string& xpath) const;
    XmlNode selectNode(const u8string& xpath, const XmlNamespaceList& namespaces) const;
    XmlNode selectNode(const u8string& xpath, const u8string& prefix, const u8string& uri) const;
    // The node set belongs to the caller (xmlXPathFreeNodeSet); null when empty.
    xmlNodeSetPtr selectNodes(const u8string& xpath) const;
    xmlNodeSetPtr selectNodes(const u8string& xpath, const XmlNamespaceList& namespaces) const;
    xmlNodeSetPtr selectNodes(const u8string& xpath, const u8string& prefix, const u8string& uri) const;

    static u8string save(const XmlNode& node);
    static u8string save(xmlNodePtr node);
    static XmlElement createElement(const u8string& name);
    static XmlElement createElement(const u8string& name, const u8string& text);
    static XmlAttribute createAttribute(const u8string& name, const u8string& value);

protected:
    xmlNodePtr m_pNode = nullptr;
};

class XmlAttribute : public XmlNode {
public:
    XmlAttribute() = default;
    XmlAttribute(xmlAttrPtr attr) : XmlNode(reinterpret_cast<xmlNodePtr>(attr)) {}
    explicit XmlAttribute(xmlNodePtr node) : XmlNode(node) {}

    xmlAttrPtr getAttr() const { return reinterpret_cast<xmlAttrPtr>(m_pNode); }
    void setName(const u8string& name) const;
    // The value is read as XML character data: '&' starts a reference.
    void setValue(const u8string& value) const;
};

class XmlElement : public XmlNode {
public:
    XmlElement() = default;
    XmlElement(xmlNodePtr node) : XmlNode(node) {}

    XmlAttribute firstAttribute() const;
    XmlAttribute firstAttribute(const u8string& name) const;
    XmlAttribute lastAttribute() const;
    XmlAttribute appendAttribute(const u8string& name, const u8string& value) const;
    XmlAttribute insertAttributeBefore(const XmlAttribute& ref, const u8string& name, const u8string& value) const;
    XmlAttribute insertAttributeAfter(const XmlAttribute& ref, const u8string& name, const u8string& value) const;
    void removeAttribute(const XmlAttribute& attr) const;
    // Detaches the first attribute of that name (not freed); returns it.
    XmlAttribute removeAttribute(const u8string& name) const;
    XmlAttributeList attributes() const;
    XmlNode createChildText(const u8string& text) const;
    XmlElement prevSiblingElement() const;
    XmlElement nextSiblingElement() const;
};

// A run of sibling nodes linked both ways: the children of a node, or the
// attributes of an element. Links gives the ends of the run below a node and
// the steps along it; the two lists differ in nothing else.
template <class Item, class Links>
class XmlSiblingList {
public:
    template <xmlNodePtr (*Step)(xmlNodePtr)>
    class Cursor : public Item {
    public:
        Cursor(xmlNodePtr node = nullptr) : Item(node) {}
        Cursor& operator++()
        {
            if (this->m_pNode)
                this->m_pNode = Step(this->m_pNode);
            return *this;
        }
        Item operator*() const { return *this; }
    };
    using Iterator = Cursor<&Links::Next>;
    using ReverseIterator = Cursor<&Links::Prev>;

    explicit XmlSiblingList(const XmlNode& node) : m_pNode(node.getNode()) {}
    Iterator begin() const { return Iterator(Links::First(m_pNode)); }
    Iterator end() const { return Iterator(); }
    ReverseIterator rbegin() const { return ReverseIterator(Links::Last(m_pNode)); }
    ReverseIterator rend() const { return ReverseIterator(); }
    int count() const
    {
        int n = 0;
        for (auto it = begin(); it != end(); ++it)
            ++n;
        return n;
    }

private:
    xmlNodePtr m_pNode;
};

struct XmlChildLinks {
    static xmlNodePtr First(xmlNodePtr node) { return node ? node->children : nullptr; }
    static xmlNodePtr Last(xmlNodePtr node) { return node ? node->last : nullptr; }
    static xmlNodePtr Next(xmlNodePtr node) { return node->next; }
    static xmlNodePtr Prev(xmlNodePtr node) { return node->prev; }
};

// An element's attributes (none for any other node).
struct XmlAttributeLinks {
    static xmlNodePtr First(xmlNodePtr element);
    static xmlNodePtr Last(xmlNodePtr element);
    static xmlNodePtr Next(xmlNodePtr attribute);
    static xmlNodePtr Prev(xmlNodePtr attribute);
};

class XmlNodeList : public XmlSiblingList<XmlNode, XmlChildLinks> {
public:
    using XmlSiblingList::XmlSiblingList;
};

class XmlAttributeList : public XmlSiblingList<XmlAttribute, XmlAttributeLinks> {
public:
    using XmlSiblingList::XmlSiblingList;
};

// Releases a tree the caller owns (a document with the document free, any
// other node with the node free) and nulls the handle.
void XmlRelease(XmlNode& node);

// Output-write callback for libxml2 output buffers: appends len bytes to the
// `Vqe::u8string` given as context and returns len.
int save_to_string_cb(void* context, const char* buffer, int len);

} // namespace Vqe
