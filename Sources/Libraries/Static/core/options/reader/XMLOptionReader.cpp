#include "reader/XMLOptionReader.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "reader/OptionDefaultValues.h"
#include "sections/SectionRules.h"
#include "table/OptionTableResource.h"

namespace {

// Rows write "NULL" where they have no key, wizard field or section.
Vqe::U8CString NullAsEmpty(const char* value) {
  return std::strcmp(value, "NULL") == 0 ? Vqe::U8CString() : Vqe::U8CString(value);
}

}  // namespace

void XMLOptionReader::ReadOptions() {
  std::string text = Vqo::ReadOptionTableResource();
  Open(text.data(), static_cast<int>(text.size()));
  SetCondition("Option", &XMLOptionReader::GetOption, this);
  Parse();
  Close();
}

void XMLOptionReader::ReadOptions(std::int64_t type, std::int64_t subType) {
  filterByTarget = true;
  targetType = type;
  targetSubType = subType;
  ReadOptions();
}

void XMLOptionReader::GetOption(VQXMLNode* node, void* context) {
  static_cast<XMLOptionReader*>(context)->ParseOption(node);
}

void XMLOptionReader::ParseOption(VQXMLNode* node) {
  VQOptionInfo record;
  if (const char* v = node->GetAttributeValue("name")) record.name = NullAsEmpty(v);
  if (const char* v = node->GetAttributeValue("type")) record.type = GetType(v);
  if (const char* v = node->GetAttributeValue("default")) record.defaultValue = GetDefault(v, record.type);
  if (const char* v = node->GetAttributeValue("nameWzd")) record.nameWzd = NullAsEmpty(v);
  if (const char* v = node->GetAttributeValue("IniDataType")) record.iniDataType = GetType(v);
  if (const char* v = node->GetAttributeValue("CommandLineName")) record.commandLineName = v;
  if (const char* v = node->GetAttributeValue("INIFileSectionName")) {
    Vqe::U8CString section(v);
    record.sectionValid = filterByTarget ? IsSectionValid(section, static_cast<std::uint64_t>(targetType),
                                                          static_cast<std::uint64_t>(targetSubType))
                                         : true;
    record.iniFileSectionName = NullAsEmpty(v);
  }
  if (const char* v = node->GetAttributeValue("ValidValues")) {
    const _OPTION_VALID_VALUE* first = nullptr;
    int count = GetDefaultValues(v, first);
    if (count > 0) {
      record.validValues = first;
      record.validValuesCount = static_cast<std::uint32_t>(count);
    }
  }
  if (const char* v = node->GetAttributeValue("Hidden")) record.hidden = strcasecmp(v, "true") == 0;
  // The statement delimiter is free text whatever list a row names: every
  // target has its own terminator.
  if (record.name == "STATEMENT_DELIMITER") {
    record.validValues = nullptr;
    record.validValuesCount = 0;
  }
  g_INIOptionsDefaultMap.options.push_back(std::move(record));
}

enDefTypes XMLOptionReader::GetType(const char* text) {
  if (std::strcmp(text, "UINT") == 0) return DEF_TYPE_UINT;
  if (std::strcmp(text, "BOOL") == 0) return DEF_TYPE_BOOL;
  return DEF_TYPE_BSTR;
}

Vqe::U8CString XMLOptionReader::GetDefault(const char* text, std::int32_t type) {
  switch (type) {
    case DEF_TYPE_UINT: {
      // The first entries of their lists, which the constant table does not
      // carry under these names.
      if (std::strcmp(text, "OFR_WINDOWS") == 0 || std::strcmp(text, "IMPORD_CLEAN") == 0 ||
          std::strcmp(text, "DSN_TYPE_USERSYSTEM") == 0)
        return Vqe::U8CString("0");
      Vqe::U8CString number;
      if (GetConstValue(text, number)) return number;
      return Vqe::U8CString(text);
    }
    case DEF_TYPE_BOOL:
      return Vqe::U8CString(std::strcmp(text, "TRUE") == 0 ? "1" : "0");
    default:
      return Vqe::U8CString(text);
  }
}

bool XMLOptionReader::GetConstValue(const char* name, Vqe::U8CString& out) { return Vqo::GetConstValue(name, out); }

int XMLOptionReader::GetDefaultValues(const char* name, const _OPTION_VALID_VALUE*& out) {
  return Vqo::GetDefaultValues(name, out);
}
