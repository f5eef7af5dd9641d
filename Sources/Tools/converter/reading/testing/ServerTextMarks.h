// The marks the readings put around a text of several statements its client
// sends whole (ServerTexts.h), in a notation a test can read: "@<" before
// the text, "@N@" at the join before the statement of line N and "@>"
// after it.
#pragma once

#include <string>

namespace readingtest {

// `text` with each "@<", "@N@" and "@>" made the mark it stands for.
std::string MarkedServerTexts(const std::string& text);

// `text` with each mark shown in that notation.
std::string ShownServerTexts(std::string text);

} // namespace readingtest
