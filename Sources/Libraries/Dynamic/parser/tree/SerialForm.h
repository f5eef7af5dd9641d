// The serial form of a parse tree written straight from the tree's entries:
// the same bytes the built-in tree-to-serial stylesheets (res/Tree2Serial.xslt
// with res/CommonMatch.xslt) give when they run over the tree's XML text,
// without reading that text back into a document and without a stylesheet
// engine. List chains become one element, statement shapes become
// full_pl_sql_statement elements, macro nodes become placeholders.
//
// The stylesheets stay the form for texts that come from elsewhere; this
// pass only answers for trees the parser built itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tree/ParserNode.h"

namespace vqparser {

// Writes the serial document of the tree whose document element is root
// (an element entry of pool) into out: the XML declaration, a line feed,
// the document element and a line feed, as the stylesheet's result is
// saved. text is the parsed text the gap entries point into.
//
// Answers false, out left empty, where the stylesheet path would not give
// a document or where this pass cannot promise its bytes: a text that is
// not well-formed UTF-8 of XML characters or a name that is not a plain
// XML name (the document would not be read back), a tree nested deeper
// than the stylesheet may walk, a token element standing as a link of a
// list chain. The caller then runs the stylesheets over the tree's text,
// which fail or succeed as they always did.
//
// With a spill, what is written goes to it in pieces of about a megabyte as
// the writer goes (out holds only the piece at hand, and is given to the
// spill, which takes it, at the end too): the whole document never stands
// in memory beside the tree. A spill that answers false fails the pass;
// what it took before is then no document.
using SerialSpill = std::function<bool(std::string& piece)>;
bool WriteSerialForm(TreePool& pool, uint32_t root, std::string_view text, std::string& out,
                     const SerialSpill& spill = {});

} // namespace vqparser
