#include "sections/SectionRules.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "sections/SectionRulesTable.h"

namespace {

bool SameSectionName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

const Vqo::SectionRule* FindRule(const char* section) {
  const std::string_view name = section ? section : "";
  for (std::size_t i = 0; i < Vqo::kSectionRuleCount; ++i) {
    if (SameSectionName(name, Vqo::kSectionRules[i].name)) return &Vqo::kSectionRules[i];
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
std::int64_t ReadVersionNumber(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

bool IsSectionValid(const char* section, std::uint64_t T, std::uint64_t S) {
  const Vqo::SectionRule* rule = FindRule(section);
  return rule == nullptr || Accepts(*rule, T, S);
}

bool IsSectionTarget(const char* section, std::uint64_t T, std::uint64_t S) {
  const Vqo::SectionRule* rule = FindRule(section);
  return rule != nullptr && Accepts(*rule, T, S);
}

bool IsSectionCommon(const char* section) {
  static const std::set<std::string> commonSections = {
      "_WZD_DDL", "_WZD_DATA", "DATA",   "DDL",         "_WZD_SOURCE_DB2", "_WZD_SOURCE_DB", "FORMATTING", "WINDOWS",
      "UNIX",     "COMMON",    "_WZD_COMMON", "OPTIMIZATION", "DATA_MIGRATOR", "ODBC", "CACHE"};
  std::string upper = section ? section : "";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return commonSections.count(upper) != 0;
}

void GetTargetDbmsInfo(std::uint32_t position, const char* versionText, DB_VERSION_INFO* out) {
  if (out == nullptr) return;
  DB_VERSION_INFO info;  // every field unset
  if (position < Vqo::kTargetPositionCount) {
    info.dbmsType = Vqo::kTargetPositions[position].type;
    info.dbmsSubType = Vqo::kTargetPositions[position].subType;
  }
  const std::string text = versionText ? versionText : "";
  const std::size_t dot = text.find('.');
  const std::string majorText = text.substr(0, dot);
  const std::string minorText = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  if (!majorText.empty()) {
    info.majorVersion = ReadVersionNumber(majorText);
    info.minorVersion = ReadVersionNumber(minorText);
  }
  *out = info;
}
