// Operations on script text: strings, numbers and characters, XML escaping,
// dates and random values, regular expressions and delimited strings, the
// context-backed text functions, comment syntax, concatenated literals,
// comment extraction, script formatting, version comments and labels.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {


} // namespace xsltwrap
