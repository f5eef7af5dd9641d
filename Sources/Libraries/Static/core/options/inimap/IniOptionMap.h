// The INI option map: code that handles one particular option names it by its
// option index (enKRVFOWZDOPTIONS) instead of by INI section and key, and this
// map turns the index back into the pair. It also holds the INI keys whose
// values the INI reader passes on without value-list processing.
//
// Both containers are built on first use from constant tables and never change
// afterwards, so any thread may read them.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "inimap/IniOptionIndex.h"
#include "strings/U8CString.h"

namespace Vqo {

using SectionOptionsMap = std::unordered_map<enKRVFOWZDOPTIONS, std::pair<const char*, const char*>>;

// index -> (INI section, INI key); 736 entries.
const SectionOptionsMap& SectionOptions();

// The section and key texts of an index, or nullptr when the map does not
// hold it (207, 521, 539 and anything outside 0..738).
const char* FindOptionSectionText(enKRVFOWZDOPTIONS index);
const char* FindOptionKeyText(enKRVFOWZDOPTIONS index);

// The keys whose INI values are taken as written.
const std::set<std::string>& OptionsWithRawValues();
bool IsOptionWithRawValue(const char* key);

}  // namespace Vqo

// The INI section and key of an option index; the empty text when the map
// does not hold the index.
Vqe::U8CString GetOptionSection(enKRVFOWZDOPTIONS index);
Vqe::U8CString GetOptionName(enKRVFOWZDOPTIONS index);
