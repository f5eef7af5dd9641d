// Member access shared by the event factories: the first member of that
// name, and what a missing or ill-typed member counts as.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace EventMembers {

// The member's text; empty when data is no object or the member is missing
// or holds no string.
std::string Text(const rapidjson::Value& data, const char* name);

// A string value that owns a copy of the text.
rapidjson::Value String(const std::string& text, rapidjson::Document::AllocatorType& allocator);

} // namespace EventMembers
