#include "inimap/IniOptionMap.h"

#include "inimap/IniOptionMapTable.h"

namespace Vqo {

const SectionOptionsMap& SectionOptions() {
  // Built on first use rather than as a namespace-scope object, so that
  // other load-time initialisers may already look options up.
  static const SectionOptionsMap map = [] {
    SectionOptionsMap m;
    m.reserve(kIniOptionMapRowCount);
    for (std::size_t i = 0; i < kIniOptionMapRowCount; ++i) {
      const IniOptionMapRow& row = kIniOptionMapRows[i];
      m.emplace(row.index, std::make_pair(row.section, row.key));
    }
    return m;
  }();
  return map;
}

const char* FindOptionSectionText(enKRVFOWZDOPTIONS index) {
  const SectionOptionsMap& map = SectionOptions();
  auto it = map.find(index);
  return it == map.end() ? nullptr : it->second.first;
}

const char* FindOptionKeyText(enKRVFOWZDOPTIONS index) {
  const SectionOptionsMap& map = SectionOptions();
  auto it = map.find(index);
  return it == map.end() ? nullptr : it->second.second;
}

const std::set<std::string>& OptionsWithRawValues() {
  // These values are command-line fragments for client tools; mapping them
  // through a value list would mangle them.
  static const std::set<std::string> keys = {"IMPORT_CLIENT_OPTIONS", "BCP_COMMAND_LINE_CUSTOM_PARAMETERS"};
  return keys;
}

bool IsOptionWithRawValue(const char* key) {
  return key != nullptr && OptionsWithRawValues().count(key) != 0;
}

}  // namespace Vqo

Vqe::U8CString GetOptionSection(enKRVFOWZDOPTIONS index) {
  const char* section = Vqo::FindOptionSectionText(index);
  return section ? Vqe::U8CString(section) : Vqe::U8CString();
}

Vqe::U8CString GetOptionName(enKRVFOWZDOPTIONS index) {
  const char* key = Vqo::FindOptionKeyText(index);
  return key ? Vqe::U8CString(key) : Vqe::U8CString();
}
