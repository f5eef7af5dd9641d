// A value handle on a libxml2 node set: the form in which a node-set
// argument reaches an extension operation, and in which an operation hands
// a node set back. Like the node handles it owns nothing: copying or
// dropping the handle frees neither the set nor its nodes, the holder frees
// the set. A null set stands for an empty one.
#pragma once

#include <libxml/xpath.h>

#include "xml/XmlNode.h"

namespace Vqe {

class XmlNodeSet {
public:
    XmlNodeSet() = default;
    explicit XmlNodeSet(xmlNodeSetPtr set) : m_pSet(set) {}

    xmlNodeSetPtr get() const { return m_pSet; }
    bool isNull() const { return m_pSet == nullptr; }
    bool empty() const { return size() == 0; }
    int size() const { return m_pSet ? m_pSet->nodeNr : 0; }
    // A null handle past the end.
    XmlNode item(int index) const
    {
        if (!m_pSet || index < 0 || index >= m_pSet->nodeNr)
            return XmlNode();
        return XmlNode(m_pSet->nodeTab[index]);
    }

private:
    xmlNodeSetPtr m_pSet = nullptr;
};

} // namespace Vqe
