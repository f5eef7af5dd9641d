// XML's escapes put back in a text read outside an XML reader (an attribute
// value cut out of a list, a body stored escaped): the five named entities
// and the character references, decimal and hexadecimal, in one pass, so
// that "&amp;lt;" stays "&lt;" and "&#xA;" becomes a line feed.
#pragma once

#include <string>
#include <string_view>

namespace Vqe {

// Every "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and every "&#N;" or
// "&#xH;" of a Unicode scalar value (not 0, not a surrogate, at most
// U+10FFFF) as its character in UTF-8; anything else that starts with "&"
// (an unknown entity, a reference without its ";" or out of range) is kept
// as written.
std::string XmlTextDecoded(std::string_view text);

} // namespace Vqe
