// Loading the values of the parsed options ini file into the option table.
#include <string>

#include "access/SecretOptions.h"
#include "defaults/DefaultValues.h"
#include "ini/OptionIniReader.h"
#include "inimap/IniOptionMap.h"
#include "platform/Compat.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/logging/LogWrapper.h"

namespace {

// The scans below include this index, so they visit 739 numbers, 0 to 738. An option numbered
// higher would not be found by them, and its key would pass for an unknown one.
constexpr int kLastOptionIndex = 738;

// The words a flag may hold without a trace. SetParam turns anything else, such as "TRUE" or "ON",
// into "0" and says so.
bool IsKnownFlagWord(const Vqe::U8CString& value) {
  return value == "1" || value == "0" || value.CollateNoCase("YES") == 0 || value.CollateNoCase("NO") == 0;
}

// Gives the choices for a trace, as in "Clean, Fast, Ready".
Vqe::U8CString ListTexts(const VQOptionInfo& record) {
  Vqe::U8CString texts;
  for (std::uint32_t i = 0; i < record.validValuesCount; ++i) {
    if (i) texts += ", ";
    texts += record.validValues[i].text;
  }
  return texts;
}

}  // namespace

void OptionIniReader::ReadINIOptions(DB_VERSION_INFO target) { Read(target); }

void OptionIniReader::Read(DB_VERSION_INFO target) {
  // Three layers in rising precedence: the defaults, the Oracle preset, the file. A table already
  // filled is kept, and the file's values are laid over it.
  if (g_INIOptionsDefaultMap.options.empty()) ReadDefaultOptions(target);
  // Oracle keeps fractions of seconds and the sign of the year unless the
  // file says otherwise.
  if (target.dbmsType == VQDB_DB_ORA)
    g_INIOptionsDefaultMap.SetValue(KRVFOWZD_DATA_DATETIME_FORMAT, "SYYYY-MM-DD HH24:MI:SS.FF");
  for (const auto& section : m_tree) {
    // Keys written before the first section header are not options.
    if (section.second.empty()) continue;
    Vqe::U8CString sectionName(section.first.c_str());
    sectionName.MakeUpper();
    for (const auto& entry : section.second) {
      // SetParam raises only the section to capitals, so the key has to be raised here for the
      // Collate comparisons of the scans.
      Vqe::U8CString key(entry.first.c_str());
      key.MakeUpper();
      Vqe::U8CString value(entry.second.data().c_str());
      // A password keeps its quotes but for a pair around the whole value.
      if (Vqo::IsSecretOptionName(key.c_str()))
        value = Vqo::UnquotedSecret(value);
      else
        value.Trim("\"");
      // Gives the folder forward slashes: ".\out\ddl" becomes "./out/ddl".
      if (key.CollateNoCase("TABLES_DDL") == 0) value.Replace('\\', '/');
      SetParam(sectionName, key, value);
    }
  }
}

// Stores one value, converted by the type of its row. A key without a row is dropped if the map
// knows it only under other sections, as PORT in COMMON; otherwise it gets a new row, as
// MY_CUSTOM_KEY does.
void OptionIniReader::SetParam(Vqe::U8CString section, const Vqe::U8CString& key, const Vqe::U8CString& value) {
  if (key.IsEmpty()) return;
  section.MakeUpper();
  VQOptionInfo* record = g_INIOptionsDefaultMap.GetOption(section, key);
  if (record == nullptr) {
    bool inMapSection = FindOption(section, key);
    if (!inMapSection && FindOptionName(key)) {
      CLogWrapper::WriteTraceF("\nOption %s is not read from section %s of the options file: it belongs to another section",
                               key.c_str(), section.c_str());
      return;
    }
    record = &g_INIOptionsDefaultMap.SetValue(section, key, value);
    // Marks a key the map does not hold for this section. The new row still goes through the
    // switch below.
    record->iniOnly = !inMapSection;
  }
  // Traces must quote this text and not `value`, which may be a password.
  Vqe::U8CString shown = Vqo::ShownOptionValue(key.c_str(), value);
  switch (record->type) {
    case DEF_TYPE_BSTR:
      if (!value.IsEmpty()) record->defaultValue = value;
      break;
    case DEF_TYPE_BOOL:
      if (value.IsEmpty()) break;
      if (!IsKnownFlagWord(value))
        CLogWrapper::WriteTraceF("\nOption %s.%s: \"%s\" reads as false (only YES or 1 switch a flag on)",
                                 section.c_str(), key.c_str(), shown.c_str());
      // "yes" gives "1", while "2" gives "0": a number other than 1 does not switch a flag on.
      record->defaultValue = (value.CollateNoCase("YES") == 0 || value == "1") ? "1" : "0";
      break;
    case DEF_TYPE_UINT:
      if (record->validValues != nullptr && record->validValuesCount != 0) {
        bool matched = false;
        for (std::uint32_t i = 0; i < record->validValuesCount; ++i) {
          const _OPTION_VALID_VALUE& entry = record->validValues[i];
          // Case is disregarded and at most 100 characters count. A shortened word such as "Cle"
          // does not match "Clean". The entry's number is stored, not its text.
          if (Vqe::Compat::_strnicmp(entry.text, value.c_str(), 100) == 0) {
            record->defaultValue = std::to_string(entry.value);
            matched = true;
            break;
          }
        }
        if (!matched)
          CLogWrapper::WriteTraceF("\nOption %s.%s: \"%s\" is not one of its values and is ignored (the value stays \"%s\"; "
                                   "write one of: %s)",
                                   section.c_str(), key.c_str(), shown.c_str(),
                                   Vqo::ShownOptionValue(key.c_str(), record->defaultValue).c_str(),
                                   ListTexts(*record).c_str());
      } else {
        // Unlike the other types, an empty value here replaces the default, with "0". Other text
        // is stored without a check that it is a number.
        record->defaultValue = value.IsEmpty() ? Vqe::U8CString("0") : value;
      }
      break;
    default:
      if (!value.IsEmpty()) record->defaultValue = value;
      break;
  }
}

bool OptionIniReader::FindOption(const Vqe::U8CString& section, const Vqe::U8CString& key) {
  for (int i = 0; i <= kLastOptionIndex; ++i) {
    const char* s = Vqo::FindOptionSectionText(static_cast<enKRVFOWZDOPTIONS>(i));
    const char* k = Vqo::FindOptionKeyText(static_cast<enKRVFOWZDOPTIONS>(i));
    // A number without texts is a gap, not the end of the map, so the scan goes on.
    if (s == nullptr || k == nullptr) continue;
    if (section.Collate(s) == 0 && key.Collate(k) == 0) return true;
  }
  return false;
}

// Disregards the section. SetParam asks this after FindOption has failed, so a hit means the key
// belongs to another section.
bool OptionIniReader::FindOptionName(const Vqe::U8CString& key) {
  for (int i = 0; i <= kLastOptionIndex; ++i) {
    const char* k = Vqo::FindOptionKeyText(static_cast<enKRVFOWZDOPTIONS>(i));
    if (k != nullptr && key.Collate(k) == 0) return true;
  }
  return false;
}
