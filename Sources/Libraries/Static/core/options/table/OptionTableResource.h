// Access to the built-in option-definition table: the XML document
// "res/Options/options.xml" compiled into the core as resource 1 of
// VQDBCommonHelpersLibRc.
#pragma once

#include <string>
#include <string_view>

namespace Vqo {

// The resource name under which the table is known.
inline constexpr std::string_view kOptionTableResourceName = "res/Options/options.xml";
inline constexpr unsigned int kOptionTableResourceId = 1;

// A fresh copy of the whole document text; the caller owns it.
std::string ReadOptionTableResource();

}  // namespace Vqo
