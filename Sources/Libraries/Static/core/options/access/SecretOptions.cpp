#include "access/SecretOptions.h"

#include <cctype>
#include <string>
#include <string_view>

namespace Vqo {

namespace {

// A word of the name that is "KEY" itself, optionally numbered (KEY, KEY2).
bool IsKeyWord(std::string_view word) {
  if (word.substr(0, 3) != "KEY") return false;
  for (char c : word.substr(3))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool IsSecretOptionName(const char* name) {
  if (name == nullptr) return false;
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Password and secret anywhere in the name (PWD2, ODBC_PWD, ..._PASSWORD,
  // PASSWD, SECRET_ACCESS_KEY).
  for (const char* part : {"PWD", "PASSW", "SECRET"})
    if (upper.find(part) != std::string::npos) return true;
  // "KEY" only as a word of its own, so that names such as CONVERT_LF_KEYS
  // or USE_SP_PRIMARYKEY, which hold flags, stay readable.
  std::string_view rest(upper);
  while (!rest.empty()) {
    std::size_t end = rest.find('_');
    if (IsKeyWord(rest.substr(0, end))) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

Vqe::U8CString ShownOptionValue(const char* name, const Vqe::U8CString& value) {
  if (value.IsEmpty() || !IsSecretOptionName(name)) return value;
  return Vqe::U8CString("********");
}

Vqe::U8CString UnquotedSecret(const Vqe::U8CString& value) {
  const std::string& text = value.str();
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return Vqe::U8CString(text.substr(1, text.size() - 2));
  return value;
}

}  // namespace Vqo
