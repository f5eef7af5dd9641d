// Constant tables behind the section rules (SectionRulesTable.cpp, generated).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Vqo {

struct SectionRule {
  static constexpr std::int64_t kNever = -1;  // the section applies to no target
  const char* name;
  std::int64_t type;
  bool checkSubType;
  std::int64_t subType;
};

struct TargetPosition {
  std::int64_t type;
  std::int64_t subType;
};

extern const SectionRule kSectionRules[];
extern const std::size_t kSectionRuleCount;
extern const TargetPosition kTargetPositions[];
extern const std::size_t kTargetPositionCount;

}  // namespace Vqo
