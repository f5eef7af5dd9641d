// Keeps the white space and comments (T__SPACE elements) that the rule
// stages drop: the spaces missing from a target copy of the tree are
// attached to the nearest construct (SCID) of the source that the target
// still has, and handed out again once to the stylesheets.
#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <list>
#include <map>
#include <string>

#include "xml/XmlDocument.h"

namespace xsltwrap {

using NeighborLists = std::map<int, std::list<int>>;

class CommentsKeeper {
public:
    CommentsKeeper() = default;
    CommentsKeeper(const CommentsKeeper&) = delete;
    CommentsKeeper& operator=(const CommentsKeeper&) = delete;
    ~CommentsKeeper() { Reset(); }

    void SetIntermediateXML(Vqe::XmlDocument doc) { m_current = doc; }
    void SetSourceXML();
    void SetTargetXML();
    void Process();
    void Reset();
    std::string GetSpace(int scid, int kind);

private:
    Vqe::XmlDocument m_current;
    xmlNodePtr m_source = nullptr;
    xmlNodePtr m_target = nullptr;
    std::map<int, int> m_targetSpaceIds;
    NeighborLists m_neighbors;
    std::map<int, int> m_targetKinds;
    std::map<int, std::string> m_kept;
};

void SelectNeighbors(NeighborLists& lists, std::list<int>& out, xmlNodePtr node);
void CloseNeighbor(NeighborLists& lists, std::list<int>& out, xmlNodePtr node);
void CreateVectorCloseNeighbor(NeighborLists& lists, std::list<int>& out, xmlNodePtr node);
// The caller frees the result (xmlXPathFreeObject); null when nothing could
// be evaluated.
xmlXPathObjectPtr SelectNodes(xmlNodePtr node, const char* expression);
bool IsNodeSetEmpty(xmlXPathObjectPtr result);

} // namespace xsltwrap
