// Callback reader for the system's XML formats: the whole document is read
// with libxml2, then its elements are walked depth first and a function
// registered for an element's name is called when the walk meets it.
//
// A callback owns the whole content of the element it is called for: the
// walk does not descend into it. Setting m_bStop ends the walk at every
// level. Condition names match without regard to ASCII case.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "strings/VQEstring.h"

// The view of an element that callbacks receive: a VQXMLNode* is the
// libxml2 node itself, valid while the reader's document lives.
class VQXMLNode : public xmlNode {
public:
    static VQXMLNode* From(xmlNodePtr node) { return static_cast<VQXMLNode*>(node); }

    const char* GetName() const;
    // The first child's own text: "" without children, null when the first
    // child is an element.
    const char* GetText() const;
    // The attribute's value with entity references expanded, owned by the
    // caller; nothing when the attribute is absent.
    std::optional<std::string> GetProp(const char* name) const;
    // Borrowed from the document; null when the attribute is absent.
    const char* GetAttributeValue(const char* name) const;
    std::map<Vqe::VQEstring, Vqe::VQEstring> GetAttributes() const;

    static VQXMLNode* GetParent(VQXMLNode* node);
    static VQXMLNode* GetChildren(VQXMLNode* node);
    static VQXMLNode* GetNextElement(VQXMLNode* node);
    // The node itself or its nearest ancestor element of that exact name.
    static VQXMLNode* FindParent(VQXMLNode* node, const char* name);
    // The node itself or the first matching descendant element in document order.
    static VQXMLNode* FindChild(VQXMLNode* node, const char* name);
};

using VQXMLCallback = void (*)(VQXMLNode* node, void* context);

class VQXMLReader {
public:
    VQXMLReader() = default;
    VQXMLReader(const VQXMLReader&) = delete;
    VQXMLReader& operator=(const VQXMLReader&) = delete;
    virtual ~VQXMLReader();

    // A malformed document leaves the reader without one; libxml2 reports
    // the error to its handler. Neither form ever reaches the network.
    void Open(const char* buffer, int length);
    void Open(const char* path);
    void Close();

    void SetCondition(const char* name, VQXMLCallback callback, void* context);
    void ClearConditions();

    void Parse();
    void Parse(VQXMLNode* node);
    bool checkConditions(VQXMLNode* node);

    bool HasDocument() const { return m_pDoc != nullptr; }

    bool m_bStop = false;

private:
    xmlDocPtr m_pDoc = nullptr;
    std::map<std::string, std::pair<VQXMLCallback, void*>> m_Conditions;
};
