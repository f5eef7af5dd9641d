#include "tree/ListChains.h"

#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vqparser {
namespace {

bool Named(const xmlNode* node, const xmlChar* name)
{
    return node && node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, name);
}

// Chains the stylesheet leaves nested or treats by rules of their own: body
// statement lists and expressions keep their nesting, the data-division
// clause is looked for along the preceding axis (its wrappers count), and
// an empty white-space token inside another is dropped whole.
bool KeepsItsShape(const xmlChar* name)
{
    static const char* const kept[] = {"body_pl_sql_statements", "expression", "CONCAT_item_list", "accumulate_expression",
                                       "main_source_section", "program_data_division_clause", "T__SPACE"};
    for (const char* k : kept)
        if (xmlStrEqual(name, reinterpret_cast<const xmlChar*>(k)))
            return true;
    return false;
}

// The children of head with every inner link replaced by its own children,
// recursively; false (and nothing changed) when the chain is to stay: a body
// statement list inside a link looks at its siblings, which opening the
// chain would change.
bool Expansion(xmlNodePtr head, std::vector<xmlNodePtr>& items, std::vector<xmlNodePtr>& links)
{
    struct Level {
        xmlNodePtr next;
        bool inner;
    };
    static const xmlChar* const kBodyList = reinterpret_cast<const xmlChar*>("body_pl_sql_statements");
    std::vector<Level> stack{{head->children, false}};
    while (!stack.empty()) {
        xmlNodePtr c = stack.back().next;
        if (!c) {
            stack.pop_back();
            continue;
        }
        stack.back().next = c->next;
        if (Named(c, head->name)) {
            links.push_back(c);
            stack.push_back({c->children, true});
            continue;
        }
        if (stack.back().inner && Named(c, kBodyList))
            return false;
        items.push_back(c);
    }
    return true;
}

void OpenChain(xmlNodePtr head)
{
    bool chained = false;
    for (xmlNodePtr c = head->children; c && !chained; c = c->next)
        chained = Named(c, head->name);
    if (!chained)
        return;
    std::vector<xmlNodePtr> items, links;
    if (!Expansion(head, items, links))
        return;
    // The empty link keeps the head on the chain rule; it adds nothing to
    // the serial form.
    xmlNodePtr marker = xmlNewDocNode(head->doc, nullptr, head->name, nullptr);
    if (!marker)
        return;
    items.insert(items.begin(), marker);
    xmlNodePtr previous = nullptr;
    for (xmlNodePtr item : items) {
        item->parent = head;
        item->prev = previous;
        item->next = nullptr;
        if (previous)
            previous->next = item;
        previous = item;
    }
    head->children = items.front();
    head->last = items.back();
    for (xmlNodePtr link : links) {
        // Its children live on in the head.
        link->children = link->last = nullptr;
        link->parent = link->prev = link->next = nullptr;
        xmlFreeNode(link);
    }
}

} // namespace

size_t OpenListChains(xmlDocPtr doc)
{
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    size_t deepest = 0;
    size_t depth = 1;
    xmlNodePtr node = root;
    while (node) {
        if (node->type == XML_ELEMENT_NODE) {
            deepest = std::max(deepest, depth);
            const xmlNode* parent = node->parent;
            const bool head = !node->ns && !KeepsItsShape(node->name) &&
                              !(parent && parent->type == XML_ELEMENT_NODE && Named(parent, node->name));
            if (head)
                OpenChain(node);
        }
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            ++depth;
            continue;
        }
        while (node && node != root && !node->next) {
            node = node->parent;
            --depth;
        }
        node = node && node != root ? node->next : nullptr;
    }
    return deepest;
}

size_t SerialDepthAllowed()
{
    // The stylesheet's recursion takes about a kilobyte of stack a tree
    // level (libxslt's frames for the template, its choose and its copy);
    // twice that is kept to be safe.
    constexpr size_t kPerLevel = 2048;
    constexpr size_t kReserve = 256 * 1024;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return 2000;
    void* low = nullptr;
    size_t size = 0;
    const int got = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    if (got != 0 || !low)
        return 2000;
    const char probe = 0;
    const auto here = reinterpret_cast<uintptr_t>(&probe);
    const auto bottom = reinterpret_cast<uintptr_t>(low);
    if (here <= bottom + kReserve)
        return 0;
    return (here - bottom - kReserve) / kPerLevel;
}

} // namespace vqparser
