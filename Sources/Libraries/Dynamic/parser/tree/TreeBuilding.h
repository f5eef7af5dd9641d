// Building state of the XML parse tree, shared by the building operations of
// a parse. Only one parse runs at a time in a process (the parser objects are
// used by one conversion thread).
#pragma once

#include <cstdint>
#include <string>

#include "tree/ParserNode.h"

namespace vqparser {

struct TreeBuildState {
    ParserNode node;
    ParserNode child;
    int32_t lastChildEnd = -1;
    int32_t errorPosition = -1;
    bool errorReported = false;
};

TreeBuildState& BuildState();

// Escapes element text the way every tree text is escaped: & < > ' " as
// entities, form feeds dropped, data-link escapes (0x10) replaced by a marker.
std::string EscapeTreeText(const std::string& text);

} // namespace vqparser
