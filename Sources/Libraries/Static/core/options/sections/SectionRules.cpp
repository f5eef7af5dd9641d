#include "sections/SectionRules.h"

#include <cstdlib>
#include <set>
#include <string>

#include "sections/SectionRulesTable.h"

namespace {

const Vqo::SectionRule* FindRule(const Vqe::U8CString& section) {
  for (std::size_t i = 0; i < Vqo::kSectionRuleCount; ++i) {
    if (section.CollateNoCase(Vqo::kSectionRules[i].name) == 0) return &Vqo::kSectionRules[i];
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
