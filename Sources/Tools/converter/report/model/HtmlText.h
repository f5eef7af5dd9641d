// Names of the run reach the report pages only through these: HTML text
// escaped, script strings written by the JSON writer.
#pragma once

#include "strings/U8CString.h"

#include <string>

namespace HtmlText {

// & < > " ' as character references.
Vqe::U8CString Escape(const Vqe::U8CString& text);

// A double-quoted script string literal of the text, safe inside a script
// element ("<" written as \u003c, so that no text can close the element).
std::string ScriptString(const std::string& text);

} // namespace HtmlText
