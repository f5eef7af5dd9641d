#include "reader/OptionDefaultValues.h"

#include "inimap/IniOptionMap.h"

VQDBOptionDefaultValues g_INIOptionsDefaultMap;

namespace {

bool KeyMatches(const VQOptionInfo& record, const Vqe::U8CString& name) {
  // An empty name stands for the rows without a key, so that the wizard-only
  // rows can be found as well.
  if (name.IsEmpty()) return record.name.IsEmpty() || record.nameWzd.IsEmpty();
  return record.name == name || record.nameWzd == name;
}

bool SectionMatches(const VQOptionInfo& record, const Vqe::U8CString& section) {
  if (section.IsEmpty()) return record.iniFileSectionName.IsEmpty();
  return record.iniFileSectionName == section;
}

}  // namespace

VQOptionInfo* VQDBOptionDefaultValues::GetOption(const Vqe::U8CString& section, const Vqe::U8CString& name) {
  for (VQOptionInfo& record : options) {
    if (KeyMatches(record, name) && SectionMatches(record, section)) return &record;
  }
  return nullptr;
}

VQOptionInfo* VQDBOptionDefaultValues::GetOption(enKRVFOWZDOPTIONS index) {
  return GetOption(GetOptionSection(index), GetOptionName(index));
}

Vqe::U8CString VQDBOptionDefaultValues::GetValue(const Vqe::U8CString& section, const Vqe::U8CString& name) {
  const VQOptionInfo* record = GetOption(section, name);
  return record ? record->defaultValue : Vqe::U8CString();
}

Vqe::U8CString VQDBOptionDefaultValues::GetValue(enKRVFOWZDOPTIONS index) {
  return GetValue(GetOptionSection(index), GetOptionName(index));
}

VQOptionInfo& VQDBOptionDefaultValues::SetValue(const Vqe::U8CString& section, const Vqe::U8CString& name,
                                                const Vqe::U8CString& value) {
  if (VQOptionInfo* record = GetOption(section, name)) {
    record->defaultValue = value;
    return *record;
  }
  VQOptionInfo& added = options.emplace_back();
  added.name = name;
  added.iniFileSectionName = section;
  added.defaultValue = value;
  return added;
}

VQOptionInfo& VQDBOptionDefaultValues::SetValue(enKRVFOWZDOPTIONS index, const Vqe::U8CString& value) {
  return SetValue(GetOptionSection(index), GetOptionName(index), value);
}
