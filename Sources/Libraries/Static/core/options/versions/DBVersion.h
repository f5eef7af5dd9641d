// DBMS version ranges and the conditions built from them.
//
// A Ver says "this DBMS type and subtype, versions major.minor from..to"; an
// Exp combines (source range, target range) pairs with not, and, or. The
// translator's stage map keeps one Exp per stage and rule stylesheet and asks
// it whether the rule applies to a conversion; the DBMS catalogue keeps one
// Ver per row to find the row of a version.
//
// Version numbers are 64-bit and compared as unsigned, so the unset number -1
// is larger than every set one: an open-ended range such as 10.0-* takes in
// a DBMS whose version is unknown, a closed one does not.
#pragma once

#include <cstdint>
#include <memory>

#include "strings/U8CString.h"

// One bound of a range. Open bounds do not limit.
class CDBVersionValue {
 public:
  CDBVersionValue() = default;

  // "*", or any text without a dot, makes the bound open; "major.minor"
  // sets it. `inclusive` says whether the bound itself lies inside.
  void Set(const Vqe::U8CString& text, bool inclusive);

  bool open = true;
  bool inclusive = true;
  std::int64_t major = 0;
  std::int64_t minor = 0;
};

// A version range of one DBMS type (-1: every type) and subtype (-2: every
// subtype). The range text is "low-high" with "*" for an open end; a ">"
// after the low bound or a "<" before the high bound excludes that bound;
// a text without "-" takes in every version.
class Ver {
 public:
  static constexpr std::int64_t kAnyType = -1;
  static constexpr std::int64_t kAnySubType = -2;

  Ver(std::int64_t type, std::int64_t subType, const Vqe::U8CString& rangeText, bool matchUnversioned = false);

  bool IsValid(std::int64_t type, std::int64_t subType, std::int64_t major, std::int64_t minor) const;

  // The same range with its answer inverted.
  Ver operator!() const;

  std::int64_t type;
  std::int64_t subType;
  bool negated = false;
  bool matchUnversioned;  // a version with major and minor both unset lies inside
  CDBVersionValue low;
  CDBVersionValue high;
};

// A range for every DBMS type and one subtype.
class SubVer : public Ver {
 public:
  SubVer(std::int64_t subType, const Vqe::U8CString& rangeText) : Ver(kAnyType, subType, rangeText, false) {}
};

// One node of a condition tree. A node owns its ranges and its subtrees.
//
// `onlyWithFlag` marks a node that holds only when the evaluation's flag
// (the translator's development mode) is set. Only the root sees the flag:
// operands are evaluated without it, and copies of operands lose the mark.
class Exp {
 public:
  enum OPER : std::int32_t {
    OPER_NONE = 0,
    OPER_PAIR = 1,
    OPER_NOT = 2,
    OPER_AND = 3,
    OPER_OR = 4,
    OPER_TRUE = 5,
  };

  explicit Exp(OPER kind, bool onlyWithFlag = false);
  Exp(const Ver& source, const Ver& target, bool onlyWithFlag = false);
  // A deep copy of `other` with the given mark; every copied descendant is
  // unmarked.
  Exp(const Exp& other, bool onlyWithFlag = false);
  // Becomes a deep copy of `other`, keeping its own mark.
  Exp& operator=(const Exp& other);
  ~Exp();

  Exp operator||(const Exp& other) const;
  Exp operator&&(const Exp& other) const;
  Exp operator!() const;

  bool IsValid(std::int64_t sourceType, std::int64_t sourceSubType, std::int64_t sourceMajor,
               std::int64_t sourceMinor, std::int64_t targetType, std::int64_t targetSubType,
               std::int64_t targetMajor, std::int64_t targetMinor, bool flag) const;

  OPER oper;
  std::unique_ptr<Ver> source;
  std::unique_ptr<Ver> target;
  std::unique_ptr<Exp> left;
  std::unique_ptr<Exp> right;
  bool onlyWithFlag;

 private:
  void CopyFrom(const Exp& other);
};
