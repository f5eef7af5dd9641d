/*
 * Implements the DOM handles as thin wrappers over libxml2 nodes: navigation, building, XPath
 * queries, saving and attribute lists. A handle holds a bare pointer and frees nothing, so a node
 * that is created, copied or removed lives until it is linked into a tree or passed to XmlRelease.
 * Most methods check the node's kind first and answer a null handle, false or an empty string when
 * the call does not apply. Attributes are built and linked here by hand, which allows duplicates
 * and a chosen position.
 */
#include "xml/XmlNode.h"

#include <libxml/xpathInternals.h>

#include <cstring>
#include <string>

#include "xml/XmlDocument.h"
#include "xml/XmlText.h"

namespace Vqe {

using xmltext::Refused;
using xmltext::X;
using xmltext::FromX;

namespace {

bool IsKind(xmlNodePtr n, xmlElementType kind) { return n && n->type == kind; }

bool IsDocKind(xmlNodePtr n) {
    return n && (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE);
}

// Other kinds are shut out because their children field means something else: an attribute's holds
// its value, an entity reference's leads to the entity.
bool HasChildList(xmlNodePtr n) { return n && (n->type == XML_ELEMENT_NODE || IsDocKind(n)); }

// The element is detached and has no namespace; a colon in the name is just part of the name.
xmlNodePtr NewElement(const u8string& name) {
    if (Refused(name))
        return nullptr;
    return xmlNewNode(nullptr, X(name));
}

// Evaluates the expression with this node as context; the result object
// (or null) belongs to the caller.
xmlXPathObjectPtr Evaluate(xmlNodePtr node, const u8string& xpath, const XmlNamespaceList& namespaces) {
    if (!node || Refused(xpath))
        return nullptr;
    xmlXPathContextPtr ctx = xmlXPathNewContext(node->doc);
    if (!ctx)
        return nullptr;
    for (const auto& [prefix, uri] : namespaces) {
        // A single bad binding abandons the whole query, and the context has to be freed on this
        // path too.
        if (Refused(prefix) || Refused(uri) || xmlXPathRegisterNs(ctx, X(prefix), X(uri)) != 0) {
            xmlXPathFreeContext(ctx);
            return nullptr;
        }
    }
    // Relative paths such as "i/@n" start from this node; absolute ones start from its document.
    ctx->node = node;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(X(xpath), ctx);
    xmlXPathFreeContext(ctx);
    // Results that are not node sets, and empty sets, become null here. FirstOf relies on this
    // when it reads nodeTab[0] without a count check.
    if (result && (result->type != XPATH_NODESET || !result->nodesetval || result->nodesetval->nodeNr == 0)) {
        xmlXPathFreeObject(result);
        return nullptr;
    }
    return result;
}

xmlNodeSetPtr TakeNodeSet(xmlXPathObjectPtr result) {
    if (!result)
        return nullptr;
    xmlNodeSetPtr set = result->nodesetval;
    // Detaching the set keeps xmlXPathFreeObject from freeing it along with the result. The caller
    // then owns it.
    result->nodesetval = nullptr;
    xmlXPathFreeObject(result);
    return set;
}

XmlNode FirstOf(xmlXPathObjectPtr result) {
    xmlNodeSetPtr set = TakeNodeSet(result);
    if (!set)
        return XmlNode();
    // XPath does not promise an order for the set, so it is sorted to make entry 0 the first match
    // in the document.
    xmlXPathNodeSetSort(set);
    xmlNodePtr first = set->nodeTab[0];
    xmlXPathFreeNodeSet(set);
    return XmlNode(first);
}

bool IsChildOf(xmlNodePtr child, xmlNodePtr parent) { return child && child->parent == parent; }

} // namespace

bool XmlNode::isDocument() const { return IsDocKind(m_pNode); }
bool XmlNode::isElement() const { return IsKind(m_pNode, XML_ELEMENT_NODE); }
bool XmlNode::isAttribute() const { return IsKind(m_pNode, XML_ATTRIBUTE_NODE); }
bool XmlNode::isText() const { return IsKind(m_pNode, XML_TEXT_NODE); }
bool XmlNode::isComment() const { return IsKind(m_pNode, XML_COMMENT_NODE); }

// Gives 1 for an element, 2 for an attribute and 3 for a document. Text, comments, other kinds and
// the null handle share 0.
int XmlNode::type() const {
    if (isElement())
        return 1;
    if (isAttribute())
        return 2;
    if (isDocument())
        return 3;
    return 0;
}

XmlDocument XmlNode::toDocment() const {
    // The cast works because xmlDoc and xmlNode begin with the same fields, type and the tree
    // links among them.
    return isDocument() ? XmlDocument(reinterpret_cast<xmlDocPtr>(m_pNode)) : XmlDocument();
}
XmlElement XmlNode::toElement() const { return isElement() ? XmlElement(m_pNode) : XmlElement(); }
XmlAttribute XmlNode::toAttribute() const { return isAttribute() ? XmlAttribute(m_pNode) : XmlAttribute(); }

u8string XmlNode::getName() const {
    if (!m_pNode || !m_pNode->name)
        return u8string();
    return FromX(m_pNode->name);
}

u8string XmlNode::getValue() const {
    if (!m_pNode)
        return u8string();
    // For an element this joins the text of all descendants. The string is newly allocated, so it
    // is copied and then freed.
    xmlChar* content = xmlNodeGetContent(m_pNode);
    u8string result = FromX(content);
    xmlFree(content);
    return result;
}

u8string XmlNode::getText() const { return getValue(); }

XmlNode XmlNode::parent() const { return m_pNode ? XmlNode(m_pNode->parent) : XmlNode(); }
bool XmlNode::hasParent() const { return m_pNode && m_pNode->parent; }
// A document answers false here even when firstChild would return a node.
bool XmlNode::hasChildren() const { return isElement() && m_pNode->children; }

bool XmlNode::hasChildElement() const {
    if (!isElement())
        return false;
    for (xmlNodePtr c = m_pNode->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

// The kind is tested first because the properties field exists in element nodes but not in the
// xmlDoc and xmlAttr structures.
bool XmlNode::hasAttributes() const { return isElement() && m_pNode->properties; }

XmlNode XmlNode::firstChild() const { return HasChildList(m_pNode) ? XmlNode(m_pNode->children) : XmlNode(); }
XmlNode XmlNode::lastChild() const { return HasChildList(m_pNode) ? XmlNode(m_pNode->last) : XmlNode(); }

XmlElement XmlNode::firstChildElement() const {
    if (!HasChildList(m_pNode))
        return XmlElement();
    for (xmlNodePtr c = m_pNode->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return XmlElement(c);
    return XmlElement();
}

XmlElement XmlNode::lastChildElement() const {
    if (!HasChildList(m_pNode))
        return XmlElement();
    for (xmlNodePtr c = m_pNode->last; c; c = c->prev)
        if (c->type == XML_ELEMENT_NODE)
            return XmlElement(c);
    return XmlElement();
}

XmlNode XmlNode::prevSibling() const { return m_pNode ? XmlNode(m_pNode->prev) : XmlNode(); }
XmlNode XmlNode::nextSibling() const { return m_pNode ? XmlNode(m_pNode->next) : XmlNode(); }
XmlNodeList XmlNode::children() const { return XmlNodeList(*this); }

XmlElement XmlNode::createChildElement(const u8string& name) const {
    xmlNodePtr element = NewElement(name);
    if (!element)
        return XmlElement();
    // On a null handle the new element is returned detached and belongs to the caller.
    if (m_pNode)
        return XmlElement(xmlAddChild(m_pNode, element));
    return XmlElement(element);
}

XmlElement XmlNode::createChildElementBefore(const XmlNode& ref, const u8string& name) const {
    // A reference under another parent is refused before anything is allocated. A null reference
    // is accepted and means appending at the end.
    if (m_pNode && ref.m_pNode && !IsChildOf(ref.m_pNode, m_pNode))
        return XmlElement();
    if (!m_pNode || !ref.m_pNode)
        return createChildElement(name);
    xmlNodePtr element = NewElement(name);
    return element ? XmlElement(xmlAddPrevSibling(ref.m_pNode, element)) : XmlElement();
}

XmlElement XmlNode::createChildElementAfter(const XmlNode& ref, const u8string& name) const {
    if (m_pNode && ref.m_pNode && !IsChildOf(ref.m_pNode, m_pNode))
        return XmlElement();
    // Here too a null reference appends, so the new element becomes the last child, not the first.
    if (!m_pNode || !ref.m_pNode)
        return createChildElement(name);
    xmlNodePtr element = NewElement(name);
    return element ? XmlElement(xmlAddNextSibling(ref.m_pNode, element)) : XmlElement();
}

XmlNode XmlNode::appendChild(const XmlNode& node) const {
    if (!m_pNode || !node.m_pNode)
        return XmlNode();
    // When node is text and the last child is text as well, libxml2 merges them and frees node.
    // Continue with the returned handle, not the one passed in.
    return XmlNode(xmlAddChild(m_pNode, node.m_pNode));
}

XmlNode XmlNode::insertBefore(const XmlNode& ref, const XmlNode& node) const {
    // The checks run before the unlinking, so a refused call leaves node where it was. Using a
    // node as its own reference is refused because unlinking it would remove the position it
    // marks.
    if (!m_pNode || !node.m_pNode || !IsChildOf(ref.m_pNode, m_pNode) || ref.m_pNode == node.m_pNode)
        return XmlNode();
    xmlUnlinkNode(node.m_pNode);
    return XmlNode(xmlAddPrevSibling(ref.m_pNode, node.m_pNode));
}

XmlNode XmlNode::insertAfter(const XmlNode& ref, const XmlNode& node) const {
    if (!m_pNode || !node.m_pNode || !IsChildOf(ref.m_pNode, m_pNode) || ref.m_pNode == node.m_pNode)
        return XmlNode();
    xmlUnlinkNode(node.m_pNode);
    return XmlNode(xmlAddNextSibling(ref.m_pNode, node.m_pNode));
}

XmlNode XmlNode::removeChild(const XmlNode& node) const {
    if (!m_pNode || !IsChildOf(node.m_pNode, m_pNode))
        return XmlNode();
    // Unlinking frees nothing; the returned node belongs to the caller.
    xmlUnlinkNode(node.m_pNode);
    return node;
}

XmlNode XmlNode::copy(int extended) const {
    if (!m_pNode)
        return XmlNode();
    // For a document, 1 copies the whole tree and other values copy it without its content. For
    // other nodes the value goes to libxml2 as is: 0 copies the node alone, 1 copies everything
    // below it, 2 adds attributes and namespaces but no children.
    if (isDocument())
        return XmlNode(reinterpret_cast<xmlNodePtr>(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(m_pNode), extended == 1)));
    return XmlNode(xmlDocCopyNode(m_pNode, m_pNode->doc, extended));
}

// No prefixes are registered, so one that is declared just in the document does not resolve and
// the result is null.
XmlNode XmlNode::selectNode(const u8string& xpath) const { return FirstOf(Evaluate(m_pNode, xpath, {})); }

XmlNode XmlNode::selectNode(const u8string& xpath, const XmlNamespaceList& namespaces) const {
    return FirstOf(Evaluate(m_pNode, xpath, namespaces));
}

XmlNode XmlNode::selectNode(const u8string& xpath, const u8string& prefix, const u8string& uri) const {
    return FirstOf(Evaluate(m_pNode, xpath, {{prefix, uri}}));
}

// Returns null instead of an empty set. Unlike selectNode it does not sort, and the caller frees
// the set with xmlXPathFreeNodeSet.
xmlNodeSetPtr XmlNode::selectNodes(const u8string& xpath) const { return TakeNodeSet(Evaluate(m_pNode, xpath, {})); }

xmlNodeSetPtr XmlNode::selectNodes(const u8string& xpath, const XmlNamespaceList& namespaces) const {
    return TakeNodeSet(Evaluate(m_pNode, xpath, namespaces));
}

xmlNodeSetPtr XmlNode::selectNodes(const u8string& xpath, const u8string& prefix, const u8string& uri) const {
    return TakeNodeSet(Evaluate(m_pNode, xpath, {{prefix, uri}}));
}

u8string XmlNode::save(const XmlNode& node) { return save(node.m_pNode); }

u8string XmlNode::save(xmlNodePtr node) {
    if (!node)
        return u8string();
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return u8string();
    // Formatting needs keep-blanks off, but the setting is process-wide (per
    // thread) and changes what later option-less parses keep: put it back.
    int keepBlanks = xmlKeepBlanksDefault(0);
    // The node is written from indentation level 0 with formatting on, and without an XML
    // declaration.
    xmlNodeDump(buffer, node->doc, node, 0, 1);
    xmlKeepBlanksDefault(keepBlanks);
    u8string result = xmltext::FromBytes(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                         static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return result;
}

XmlElement XmlNode::createElement(const u8string& name) { return XmlElement(NewElement(name)); }

XmlElement XmlNode::createElement(const u8string& name, const u8string& text) {
    if (Refused(text))
        return XmlElement();
    xmlNodePtr element = NewElement(name);
    if (!element)
        return XmlElement();
    // The text is taken literally, so an "&" in it is a plain character that is escaped on saving.
    xmlNodePtr child = xmlNewTextLen(X(text), static_cast<int>(text.bytes()));
    if (!child) {
        // The element is not linked anywhere yet, so it must be freed here.
        xmlFreeNode(element);
        return XmlElement();
    }
    xmlAddChild(element, child);
    return XmlElement(element);
}

namespace {

// A detached attribute; a non-empty value becomes its single text child.
xmlAttrPtr NewAttribute(const u8string& name, const u8string& value) {
    if (Refused(name) || Refused(value))
        return nullptr;
    // Memory from xmlMalloc matches the xmlFree that xmlFreeProp uses when the attribute is
    // released.
    xmlAttrPtr attr = static_cast<xmlAttrPtr>(xmlMalloc(sizeof(xmlAttr)));
    if (!attr)
        return nullptr;
    // Zeroing leaves the links, document and namespace null, the state of a detached attribute.
    std::memset(attr, 0, sizeof(xmlAttr));
    attr->type = XML_ATTRIBUTE_NODE;
    attr->name = xmlStrdup(X(name));
    if (!attr->name) {
        // Until the name exists a plain free is enough; the later failure uses xmlFreeProp, which
        // releases the name as well.
        xmlFree(attr);
        return nullptr;
    }
    if (!value.empty()) {
        xmlNodePtr text = xmlNewTextLen(X(value), static_cast<int>(value.bytes()));
        if (!text) {
            xmlFreeProp(attr);
            return nullptr;
        }
        // xmlNewTextLen returns a node without a parent, so both directions of the link are set by
        // hand.
        text->parent = reinterpret_cast<xmlNodePtr>(attr);
        attr->children = attr->last = text;
    }
    return attr;
}

// Gives the attribute and its value nodes the element's document. It does not put the attribute
// into the list; LinkAttribute does that afterwards.
void AdoptAttribute(xmlAttrPtr attr, xmlNodePtr element) {
    attr->parent = element;
    attr->doc = element->doc;
    for (xmlNodePtr c = attr->children; c; c = c->next)
        c->doc = element->doc;
}

// A new attribute of the element, to be linked in beside ref; null when the
// element is none, ref is no attribute of it, or the attribute cannot be made.
xmlAttrPtr AttributeBeside(xmlNodePtr element, bool isElement, const XmlAttribute& ref, const u8string& name,
                           const u8string& value) {
    xmlAttrPtr r = ref.getAttr();
    // r is read last, after ref has proved to be an attribute and therefore not null.
    if (!isElement || !ref.isAttribute() || r->parent != element)
        return nullptr;
    xmlAttrPtr attr = NewAttribute(name, value);
    if (attr)
        AdoptAttribute(attr, element);
    return attr;
}

// Links a new attribute of element between its neighbours-to-be in the
// element's list, either null at an end.
void LinkAttribute(xmlNodePtr element, xmlAttrPtr attr, xmlAttrPtr prev, xmlAttrPtr next) {
    attr->prev = prev;
    attr->next = next;
    // Without a previous neighbour the new attribute becomes the list's head. Inserting m between
    // k and a second k passes those two as prev and next.
    if (prev)
        prev->next = attr;
    else
        element->properties = attr;
    if (next)
        next->prev = attr;
}

} // namespace

XmlAttribute XmlNode::createAttribute(const u8string& name, const u8string& value) {
    return XmlAttribute(NewAttribute(name, value));
}

void XmlAttribute::setName(const u8string& name) const {
    if (m_pNode && !Refused(name))
        xmlNodeSetName(m_pNode, X(name));
}

void XmlAttribute::setValue(const u8string& value) const {
    // libxml2 parses the value for entity references, so "a&amp;b" is stored as "a&b" and a
    // literal "&" has to be passed escaped. Values given when an attribute is created are taken
    // literally instead.
    if (m_pNode && !Refused(value))
        xmlNodeSetContent(m_pNode, X(value));
}

XmlAttribute XmlElement::firstAttribute() const {
    return isElement() ? XmlAttribute(m_pNode->properties) : XmlAttribute();
}

XmlAttribute XmlElement::firstAttribute(const u8string& name) const {
    if (!isElement())
        return XmlAttribute();
    // Compares exact bytes and returns the first of any duplicates. For a parsed attribute with a
    // prefix, libxml2 keeps the prefix out of name.
    for (xmlAttrPtr a = m_pNode->properties; a; a = a->next)
        if (a->name && std::strcmp(reinterpret_cast<const char*>(a->name), name.c_str()) == 0)
            return XmlAttribute(a);
    return XmlAttribute();
}

XmlAttribute XmlElement::lastAttribute() const {
    if (!isElement() || !m_pNode->properties)
        return XmlAttribute();
    xmlAttrPtr a = m_pNode->properties;
    while (a->next)
        a = a->next;
    return XmlAttribute(a);
}

// Adds the attribute without searching for its name, so a second call with the same name gives a
// duplicate and does not replace the value.
XmlAttribute XmlElement::appendAttribute(const u8string& name, const u8string& value) const {
    if (!isElement())
        return XmlAttribute();
    xmlAttrPtr attr = NewAttribute(name, value);
    if (!attr)
        return XmlAttribute();
    AdoptAttribute(attr, m_pNode);
    // The last attribute is looked up before the new one is linked. In an empty list it is null,
    // and the new attribute becomes the head.
    LinkAttribute(m_pNode, attr, lastAttribute().getAttr(), nullptr);
    return XmlAttribute(attr);
}

XmlAttribute XmlElement::insertAttributeBefore(const XmlAttribute& ref, const u8string& name,
                                               const u8string& value) const {
    xmlAttrPtr attr = AttributeBeside(m_pNode, isElement(), ref, name, value);
    if (!attr)
        return XmlAttribute();
    xmlAttrPtr r = ref.getAttr();
    // AttributeBeside succeeded, so ref is an attribute of this element and r can be followed.
    LinkAttribute(m_pNode, attr, r->prev, r);
    return XmlAttribute(attr);
}

XmlAttribute XmlElement::insertAttributeAfter(const XmlAttribute& ref, const u8string& name,
                                              const u8string& value) const {
    xmlAttrPtr attr = AttributeBeside(m_pNode, isElement(), ref, name, value);
    if (!attr)
        return XmlAttribute();
    xmlAttrPtr r = ref.getAttr();
    LinkAttribute(m_pNode, attr, r, r->next);
    return XmlAttribute(attr);
}

void XmlElement::removeAttribute(const XmlAttribute& attr) const {
    if (!m_pNode || !attr.isAttribute())
        return;
    // The attribute is detached but not freed, and the caller's handle is still valid for
    // XmlRelease.
    xmlUnlinkNode(attr.getNode());
}

XmlAttribute XmlElement::removeAttribute(const u8string& name) const {
    // One attribute is removed per call, the first with this name. It is returned detached for the
    // caller to release, or null when none matches.
    XmlAttribute attr = firstAttribute(name);
    if (!attr.isNull())
        xmlUnlinkNode(attr.getNode());
    return attr;
}

XmlAttributeList XmlElement::attributes() const { return XmlAttributeList(*this); }

XmlNode XmlElement::createChildText(const u8string& text) const {
    if (!m_pNode || Refused(text))
        return XmlNode();
    xmlNodePtr node = xmlNewTextLen(X(text), static_cast<int>(text.bytes()));
    if (!node)
        return XmlNode();
    // Adding text after text extends the existing node: "one" then "two" leaves a single node
    // "onetwo", and the second call returns the first call's node.
    return XmlNode(xmlAddChild(m_pNode, node));
}

XmlElement XmlElement::prevSiblingElement() const {
    if (!m_pNode)
        return XmlElement();
    // Text and comments between the elements are stepped over.
    for (xmlNodePtr s = m_pNode->prev; s; s = s->prev)
        if (s->type == XML_ELEMENT_NODE)
            return XmlElement(s);
    return XmlElement();
}

XmlElement XmlElement::nextSiblingElement() const {
    if (!m_pNode)
        return XmlElement();
    for (xmlNodePtr s = m_pNode->next; s; s = s->next)
        if (s->type == XML_ELEMENT_NODE)
            return XmlElement(s);
    return XmlElement();
}

// The attribute list is walked through xmlNodePtr so that it fits the same shape as child nodes.
// Anything but an element yields null, an empty list.
xmlNodePtr XmlAttributeLinks::First(xmlNodePtr element) {
    bool isElement = element && element->type == XML_ELEMENT_NODE;
    return isElement ? reinterpret_cast<xmlNodePtr>(element->properties) : nullptr;
}

xmlNodePtr XmlAttributeLinks::Last(xmlNodePtr element) { return XmlElement(element).lastAttribute().getNode(); }

xmlNodePtr XmlAttributeLinks::Next(xmlNodePtr attribute) {
    // next is among the fields that xmlAttr and xmlNode share, so the casts are valid. The
    // attribute must not be null.
    return reinterpret_cast<xmlNodePtr>(reinterpret_cast<xmlAttrPtr>(attribute)->next);
}

xmlNodePtr XmlAttributeLinks::Prev(xmlNodePtr attribute) {
    return reinterpret_cast<xmlNodePtr>(reinterpret_cast<xmlAttrPtr>(attribute)->prev);
}

// Picks the libxml2 function that fits the node's kind; a document takes its whole tree with it. A
// node other than a document has to be unlinked first, since these functions do not take it out of
// its parent. Just the handle passed in is cleared, so other handles to the same memory must not
// be used afterwards.
void XmlRelease(XmlNode& node) {
    xmlNodePtr n = node.getNode();
    if (!n)
        return;
    if (node.isDocument())
        xmlFreeDoc(reinterpret_cast<xmlDocPtr>(n));
    else if (n->type == XML_ATTRIBUTE_NODE)
        xmlFreeProp(reinterpret_cast<xmlAttrPtr>(n));
    else
        xmlFreeNode(n);
    node = XmlNode();
}

// Has the form of a libxml2 output callback: context is the u8string to extend and the result is
// the number of bytes taken. With a null context the bytes are dropped but reported as written; a
// negative length gives 0.
int save_to_string_cb(void* context, const char* buffer, int len) {
    if (!context || len <= 0)
        return len < 0 ? 0 : len;
    auto* out = static_cast<u8string*>(context);
    // The buffer comes with a length and need not end in NUL, so the length is passed on.
    out->append(u8string(std::string(buffer, static_cast<size_t>(len))));
    return len;
}

} // namespace Vqe
