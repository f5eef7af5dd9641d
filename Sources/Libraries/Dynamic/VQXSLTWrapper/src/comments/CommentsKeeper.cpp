/*
 * Finds, for each T__SPACE element that a source copy has and a target copy lacks, a construct of
 * the target to hang its text on. The caller sets the current document and copies it as source,
 * then does the same for the target; Process compares the two copies, fills the map of kept texts
 * and frees both trees. Candidates come from walking the source tree outwards from the lost space,
 * and the first SCID the target still has wins. GetSpace then hands the texts out by SCID and
 * kind.
 */
#include "comments/CommentsKeeper.h"
#include "xml/AttributeValue.h"

#include <cstdlib>
#include <cstring>

namespace xsltwrap {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

bool HasAttr(xmlNodePtr node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && xmlHasProp(node, X(name)) != nullptr;
}

// strtol in base 10: blanks and a sign accepted, no digits read as 0.
bool ReadInt(xmlNodePtr node, const char* name, int& value) {
    const auto text = Vqe::XmlAttributeValue(node, name);
    if (!text)
        return false;
    value = static_cast<int>(std::strtol(text->c_str(), nullptr, 10));
    return true;
}

// Copies the whole document when given a document node, otherwise the node with its subtree, so
// later changes to the caller's tree do not reach the copy. FreeCopy makes the same distinction by
// node type.
xmlNodePtr DeepCopy(Vqe::XmlDocument doc) {
    xmlNodePtr node = doc.getNode();
    if (!node)
        return nullptr;
    if (node->type == XML_DOCUMENT_NODE)
        return reinterpret_cast<xmlNodePtr>(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), 1));
    return xmlCopyNode(node, 1);
}

void FreeCopy(xmlNodePtr node) {
    if (!node)
        return;
    if (node->type == XML_DOCUMENT_NODE)
        xmlFreeDoc(reinterpret_cast<xmlDocPtr>(node));
    else
        xmlFreeNode(node);
}

// The lower number takes precedence in Process when several target elements carry the same SCID.
int KindOf(xmlNodePtr element) {
    const char* name = reinterpret_cast<const char*>(element->name);
    if (std::strcmp(name, "full_pl_sql_statement") == 0)
        return 1;
    if (std::strcmp(name, "delimited_pl_sql_block_declaration") == 0)
        return 2;
    return 3;
}

template <class F>
void ForEachElement(xmlXPathObjectPtr result, F f) {
    if (IsNodeSetEmpty(result))
        return;
    xmlNodeSetPtr set = result->nodesetval;
    for (int i = 0; i < set->nodeNr; ++i)
        if (set->nodeTab[i] && set->nodeTab[i]->type == XML_ELEMENT_NODE)
            f(set->nodeTab[i]);
}

xmlNodePtr FirstNode(xmlXPathObjectPtr result) {
    return IsNodeSetEmpty(result) ? nullptr : result->nodesetval->nodeTab[0];
}

} // namespace

xmlXPathObjectPtr SelectNodes(xmlNodePtr node, const char* expression) {
    if (!node || !expression)
        return nullptr;
    xmlDocPtr doc = node->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(node) : node->doc;
    xmlXPathContextPtr ctxt = xmlXPathNewContext(doc);
    if (!ctxt)
        return nullptr;
    // Relative expressions such as ./ancestor::* start from this node. The selected nodes stay
    // owned by their tree, so they remain valid after the result object is freed.
    ctxt->node = node;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expression), ctxt);
    xmlXPathFreeContext(ctxt);
    if (result && result->type != XPATH_NODESET) {
        xmlXPathFreeObject(result);
        return nullptr;
    }
    return result;
}

bool IsNodeSetEmpty(xmlXPathObjectPtr result) {
    return !result || !result->nodesetval || result->nodesetval->nodeNr == 0;
}

// Appends at most two ids, the nearest preceding sibling's before the nearest following one's,
// stepping over siblings without an SCID. The order matters because Process takes the first
// candidate the target has.
void SelectNeighbors(NeighborLists&, std::list<int>& out, xmlNodePtr node) {
    if (!node)
        return;
    int value = 0;
    for (xmlNodePtr p = node->prev; p; p = p->prev)
        if (ReadInt(p, "SCID", value)) {
            out.push_back(value);
            break;
        }
    for (xmlNodePtr n = node->next; n; n = n->next)
        if (ReadInt(n, "SCID", value)) {
            out.push_back(value);
            break;
        }
}

// Lists ids from near to far: the node's own and its neighbours', then those of each parent up to
// the first one with an SCID, whose list comes from the cache or from recursion. The cache is
// keyed by that ancestor's SCID, so spaces below it share the outer walk. For SCID 6 directly
// inside SCID 5, without siblings, out gets 6 and then the list for 5, which starts with 5 itself.
void CloseNeighbor(NeighborLists& lists, std::list<int>& out, xmlNodePtr node) {
    xmlNodePtr m = node;
    xmlNodePtr parent = nullptr;
    while (m) {
        int value = 0;
        if (ReadInt(m, "SCID", value))
            out.push_back(value);
        SelectNeighbors(lists, out, m);
        parent = m->parent;
        if (!parent)
            return;
        if (HasAttr(parent, "SCID"))
            break;
        m = parent;
    }
    if (!parent)
        return;
    int key = 0;
    ReadInt(parent, "SCID", key);
    auto found = lists.find(key);
    if (found != lists.end() && !found->second.empty()) {
        out.insert(out.end(), found->second.begin(), found->second.end());
        return;
    }
    std::list<int> fresh;
    CloseNeighbor(lists, fresh, parent);
    out.insert(out.end(), fresh.begin(), fresh.end());
    lists[key] = std::move(fresh);
}

// If the nearest construct around the space is marked leaf='1', the walk starts at that construct
// and ids inside it are not considered.
void CreateVectorCloseNeighbor(NeighborLists& lists, std::list<int>& out, xmlNodePtr node) {
    xmlXPathObjectPtr leaf = SelectNodes(node, "./ancestor::*[@SCID][1][@leaf='1']");
    xmlNodePtr leafNode = FirstNode(leaf);
    if (leafNode) {
        CloseNeighbor(lists, out, leafNode);
        xmlXPathFreeObject(leaf);
        return;
    }
    if (leaf)
        xmlXPathFreeObject(leaf);
    SelectNeighbors(lists, out, node);
    xmlXPathObjectPtr nearest = SelectNodes(node, "./ancestor::*[@SCID][1]");
    xmlNodePtr ancestor = FirstNode(nearest);
    if (ancestor) {
        // Without sibling ids the walk starts at the space, so that parents lacking an SCID still
        // contribute their neighbours; otherwise it goes on from the enclosing construct.
        if (out.empty())
            CloseNeighbor(lists, out, node);
        else
            CloseNeighbor(lists, out, ancestor);
    }
    if (nearest)
        xmlXPathFreeObject(nearest);
}

void CommentsKeeper::SetSourceXML() {
    FreeCopy(m_source);
    if (m_target == m_source)
        m_target = nullptr;
    m_source = DeepCopy(m_current);
}

void CommentsKeeper::SetTargetXML() {
    FreeCopy(m_target);
    if (m_source == m_target)
        m_source = nullptr;
    m_target = DeepCopy(m_current);
    // Ids and cached lists of an earlier run are dropped even when the new copy is null.
    m_targetSpaceIds.clear();
    m_neighbors.clear();
    if (!m_target)
        return;
    xmlXPathObjectPtr spaces = SelectNodes(m_target, "//T__SPACE[@SPACEID]");
    ForEachElement(spaces, [&](xmlNodePtr element) {
        int id = 0;
        ReadInt(element, "SPACEID", id);
        m_targetSpaceIds[id] = id;
    });
    if (spaces)
        xmlXPathFreeObject(spaces);
}

// Without both copies this only empties the earlier results.
void CommentsKeeper::Process() {
    m_targetKinds.clear();
    m_kept.clear();
    if (!m_source || !m_target)
        return;
    xmlXPathObjectPtr constructs = SelectNodes(m_target, "//*[@SCID]");
    ForEachElement(constructs, [&](xmlNodePtr element) {
        int scid = -1;
        if (!ReadInt(element, "SCID", scid))
            scid = -1;
        if (scid < 0)
            return;
        int kind = KindOf(element);
        auto found = m_targetKinds.find(scid);
        if (found == m_targetKinds.end())
            m_targetKinds.emplace(scid, kind);
        else if (found->second > kind)
            found->second = kind;
    });
    if (constructs)
        xmlXPathFreeObject(constructs);

    xmlXPathObjectPtr spaces = SelectNodes(m_source, "//T__SPACE[@SPACEID]");
    ForEachElement(spaces, [&](xmlNodePtr space) {
        int id = 0;
        ReadInt(space, "SPACEID", id);
        if (m_targetSpaceIds.count(id))
            return;
        std::list<int> candidates;
        CreateVectorCloseNeighbor(m_neighbors, candidates, space);
        for (int scid : candidates) {
            // The text goes to the first candidate present in the target; a space with no such
            // candidate is not kept. Texts that land on the same SCID are joined in the order
            // visited.
            if (!m_targetKinds.count(scid))
                continue;
            xmlChar* content = xmlNodeGetContent(space);
            if (content) {
                m_kept[scid] += reinterpret_cast<const char*>(content);
                xmlFree(content);
            }
            break;
        }
    });
    if (spaces)
        xmlXPathFreeObject(spaces);
    // Frees only the trees; the kinds and texts stay for GetSpace.
    Reset();
}

void CommentsKeeper::Reset() {
    if (m_source == m_target) {
        FreeCopy(m_source);
    } else {
        FreeCopy(m_source);
        FreeCopy(m_target);
    }
    m_source = nullptr;
    m_target = nullptr;
}

// A wrong kind gives an empty string and leaves the text in place for a later call with the right
// one.
std::string CommentsKeeper::GetSpace(int scid, int kind) {
    auto text = m_kept.find(scid);
    auto found = m_targetKinds.find(scid);
    if (text == m_kept.end() || found == m_targetKinds.end() || found->second != kind)
        return std::string();
    std::string result = std::move(text->second);
    m_kept.erase(text);
    return result;
}

} // namespace xsltwrap
