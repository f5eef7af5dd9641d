// Chains of list elements in a parsed tree, opened up before the
// tree-to-serial stylesheet runs.
//
// A left-recursive list of the grammar ("list : item | list sep item")
// nests one element per item, so the raw tree of a long text is as deep as
// the text has items: the stylesheet would recurse once per item and run
// out of stack on a long script. The serial form turns such a chain into one
// element holding all items; opening the chain in the parsed document first
// gives the stylesheet the same items in the same order at a depth bounded
// by the nesting of the source. The raw tree text is left as it is.
#pragma once

#include <cstddef>

#include <libxml/tree.h>

namespace vqparser {

// Replaces, in every chain head (an element named unlike its parent that
// holds children named like itself), the inner links by what they hold, in
// document order, and keeps one empty link as the head's first child so
// that the stylesheet still sees a chain there. Elements whose serial form
// is not the plain chain rule keep their shape. Answers the depth of the
// deepest element afterwards (the document element is at depth 1).
size_t OpenListChains(xmlDocPtr doc);

// How many levels of tree the tree-to-serial stylesheet can walk on the
// stack left to the calling thread; a deeper tree would overflow it.
size_t SerialDepthAllowed();

} // namespace vqparser
