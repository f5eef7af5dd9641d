#include "sections/SectionRules.h"

#include <cstdlib>
#include <set>
#include <string>

#include "sections/SectionRulesTable.h"

namespace {

bool Ascii(const char* text) {
  for (; *text != '\0'; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

// Equal but for the case of ASCII letters, whatever the locale says.
bool SameAsciiNoCase(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// Every option the readers meet asks for its section's rule, and a
// Unicode-folding compare allocates for each rule it tries: two names in
// ASCII (the rules' names and nearly every section) are told equal by
// their ASCII case alone, which is what the folding makes of them too.
const Vqo::SectionRule* FindRule(const Vqe::U8CString& section) {
  const bool ascii = Ascii(section.c_str());
  for (std::size_t i = 0; i < Vqo::kSectionRuleCount; ++i) {
    const char* name = Vqo::kSectionRules[i].name;
    const bool same = ascii && Ascii(name) ? SameAsciiNoCase(section.c_str(), name) : section.CollateNoCase(name) == 0;
    if (same) return &Vqo::kSectionRules[i];
  }
  return nullptr;
}

bool Accepts(const Vqo::SectionRule& rule, std::uint64_t T, std::uint64_t S) {
  if (rule.type == Vqo::SectionRule::kNever) return false;
  if (T != static_cast<std::uint64_t>(rule.type)) return false;
  return !rule.checkSubType || S == static_cast<std::uint64_t>(rule.subType);
}

// The C library's reading of a number: white space, a sign, digits up to the
// first other character; the result is taken to 32 bits as the version
// fields of older files held it.
std::int64_t ReadVersionNumber(const Vqe::U8CString& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

bool IsSectionValid(const Vqe::U8CString& section, std::uint64_t T, std::uint64_t S) {
  const Vqo::SectionRule* rule = FindRule(section);
  return rule == nullptr || Accepts(*rule, T, S);
}

bool IsSectionTarget(const Vqe::U8CString& section, std::uint64_t T, std::uint64_t S) {
  const Vqo::SectionRule* rule = FindRule(section);
  return rule != nullptr && Accepts(*rule, T, S);
}

bool IsSectionCommon(const Vqe::U8CString& section) {
  static const std::set<std::string> commonSections = {
      "_WZD_DDL", "_WZD_DATA", "DATA",   "DDL",         "_WZD_SOURCE_DB2", "_WZD_SOURCE_DB", "FORMATTING", "WINDOWS",
      "UNIX",     "COMMON",    "_WZD_COMMON", "OPTIMIZATION", "DATA_MIGRATOR", "ODBC", "CACHE"};
  Vqe::U8CString upper(section);
  upper.MakeUpper();
  return commonSections.count(upper.c_str()) != 0;
}

void GetTargetDbmsInfo(std::uint32_t position, Vqe::U8CString versionText, DB_VERSION_INFO* out) {
  if (out == nullptr) return;
  DB_VERSION_INFO info;  // every field unset
  if (position < Vqo::kTargetPositionCount) {
    info.dbmsType = Vqo::kTargetPositions[position].type;
    info.dbmsSubType = Vqo::kTargetPositions[position].subType;
  }
  const int dot = versionText.Find(".");
  const Vqe::U8CString majorText = dot < 0 ? versionText : versionText.Left(dot);
  const Vqe::U8CString minorText = dot < 0 ? Vqe::U8CString() : versionText.Mid(dot + 1);
  if (!majorText.IsEmpty()) {
    info.majorVersion = ReadVersionNumber(majorText);
    info.minorVersion = ReadVersionNumber(minorText);
  }
  *out = info;
}
