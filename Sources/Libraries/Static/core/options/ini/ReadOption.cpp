// Reading one option's value from an ini file through the platform's
// profile functions, by the record's storage type.
#include <cstdio>

#include "ini/OptionIniReader.h"
#include "platform/Compat.h"

void ReadOption(VQOptionInfo* record, Vqe::U8CString& value, const Vqe::U8CString& path) {
  if (record == nullptr) return;
  Vqe::U8CString section(record->iniFileSectionName);
  if (section == "(null)") section = "NULL";
  char number[16];
  switch (record->iniDataType) {
    case DEF_TYPE_BSTR: {
      if (section.IsEmpty()) return;
      Vqe::U8CString def = record->type == DEF_TYPE_BSTR ? record->defaultValue : Vqe::U8CString();
      Vqe::U8CString text;
      Vqe::Compat::GetPrivateProfileString(section, record->name, def, text, path);
      if (record->type == DEF_TYPE_BSTR) {
        value = text;
        break;
      }
      // Other types are stored as the position of their list entry.
      int position = static_cast<int>(Vqe::Compat::strtol(record->defaultValue.c_str(), nullptr, 10));
      for (std::uint32_t i = 0; i < record->validValuesCount; ++i) {
        if (text.CollateNoCase(record->validValues[i].text) == 0) {
          position = static_cast<int>(i);
          break;
        }
      }
      std::snprintf(number, sizeof number, "%d", position);
      value = number;
      break;
    }
    case DEF_TYPE_UINT:
      if (section.IsEmpty()) return;
      std::snprintf(number, sizeof number, "%d",
                    Vqe::Compat::GetPrivateProfileInt(section, record->name,
                                                      static_cast<int>(Vqe::Compat::strtol(record->defaultValue.c_str(), nullptr, 10)),
                                                      path));
      value = number;
      break;
    default:
      break;
  }
}
