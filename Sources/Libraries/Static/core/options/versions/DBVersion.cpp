#include "versions/DBVersion.h"

#include <cstdlib>
#include <string>

namespace {

// The C library's reading of a number (white space, sign, digits up to the
// first other character, 0 when there are none), taken to 32 bits and
// extended with its sign, as the version texts of rule files always were.
std::int64_t ReadNumber(const Vqe::U8CString& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool Below(std::int64_t a, std::int64_t b) { return static_cast<std::uint64_t>(a) < static_cast<std::uint64_t>(b); }

}  // namespace

void CDBVersionValue::Set(const Vqe::U8CString& text, bool inclusiveBound) {
  inclusive = inclusiveBound;
  if (text == "*") {
    open = true;
    return;
  }
  const int dot = text.Find(".");
  if (dot < 0) {
    open = true;
    return;
  }
  open = false;
  major = ReadNumber(text.Left(dot));
  minor = ReadNumber(text.Mid(dot + 1));
}

Ver::Ver(std::int64_t type_, std::int64_t subType_, const Vqe::U8CString& rangeText, bool matchUnversioned_)
    : type(type_), subType(subType_), matchUnversioned(matchUnversioned_) {
  Vqe::U8CString text = rangeText;
  int dash = text.Find("-");
  if (dash < 0) {
    text = "*-*";
    dash = 1;
  }
  // The markers are single ASCII bytes, so they can be tested and cut on
  // the byte form of the bound.
  std::string lowText = text.Left(dash).c_str();
  bool lowInclusive = true;
  if (!lowText.empty() && lowText.back() == '>') {
    lowText.pop_back();
    lowInclusive = false;
  }
  low.Set(lowText, lowInclusive);

  std::string highText = text.Mid(dash + 1).c_str();
  bool highInclusive = true;
  if (!highText.empty() && highText.front() == '<') {
    highText.erase(0, 1);
    highInclusive = false;
  }
  high.Set(highText, highInclusive);
}

bool Ver::IsValid(std::int64_t type_, std::int64_t subType_, std::int64_t major, std::int64_t minor) const {
  const bool inside = !negated;
  const bool outside = negated;
  if (type != kAnyType && type != type_) return outside;
  if (subType != kAnySubType && subType != subType_) return outside;
  if (major == -1 && minor == -1 && matchUnversioned) return inside;
  if (!low.open) {
    if (Below(major, low.major)) return outside;
    if (major == low.major && (Below(minor, low.minor) || (minor == low.minor && !low.inclusive))) return outside;
  }
  if (high.open) return inside;
  if (Below(high.major, major)) return outside;
  if (major == high.major && (Below(high.minor, minor) || (minor == high.minor && !high.inclusive))) return outside;
  return inside;
}

Ver Ver::operator!() const {
  Ver copy(*this);
  copy.negated = !negated;
  return copy;
}

Exp::Exp(OPER kind, bool onlyWithFlag_) : oper(kind), onlyWithFlag(onlyWithFlag_) {}

Exp::Exp(const Ver& source_, const Ver& target_, bool onlyWithFlag_)
    : oper(OPER_PAIR),
      source(std::make_unique<Ver>(source_)),
      target(std::make_unique<Ver>(target_)),
      onlyWithFlag(onlyWithFlag_) {}

Exp::Exp(const Exp& other, bool onlyWithFlag_) : oper(OPER_NONE), onlyWithFlag(onlyWithFlag_) { CopyFrom(other); }

Exp& Exp::operator=(const Exp& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

Exp::~Exp() = default;

void Exp::CopyFrom(const Exp& other) {
  // Build the copies first: `other` may be a subtree of this node, which the
  // assignment below releases.
  auto newSource = other.source ? std::make_unique<Ver>(*other.source) : nullptr;
  auto newTarget = other.target ? std::make_unique<Ver>(*other.target) : nullptr;
  auto newLeft = other.left ? std::make_unique<Exp>(*other.left, false) : nullptr;
  auto newRight = other.right ? std::make_unique<Exp>(*other.right, false) : nullptr;
  oper = other.oper;
  source = std::move(newSource);
  target = std::move(newTarget);
  left = std::move(newLeft);
  right = std::move(newRight);
}

Exp Exp::operator||(const Exp& other) const {
  Exp node(OPER_OR, false);
  node.left = std::make_unique<Exp>(*this, false);
  node.right = std::make_unique<Exp>(other, false);
  return node;
}

Exp Exp::operator&&(const Exp& other) const {
  Exp node(OPER_AND, false);
  node.left = std::make_unique<Exp>(*this, false);
  node.right = std::make_unique<Exp>(other, false);
  return node;
}

Exp Exp::operator!() const {
  Exp node(OPER_NOT, false);
  node.left = std::make_unique<Exp>(*this, false);
  return node;
}

bool Exp::IsValid(std::int64_t sT, std::int64_t sS, std::int64_t sMaj, std::int64_t sMin, std::int64_t tT,
                  std::int64_t tS, std::int64_t tMaj, std::int64_t tMin, bool flag) const {
  // The right operand of and/or is a tail step: walk it in a loop, so that
  // long chains of conditions cost no stack.
  const Exp* node = this;
  bool nodeFlag = flag;
  for (;;) {
    if (node->onlyWithFlag && !nodeFlag) return false;
    switch (node->oper) {
      case OPER_PAIR:
        // A pair without ranges cannot come from the builders; it holds for
        // nothing rather than crashing the conversion.
        if (!node->source || !node->target) return false;
        return node->source->IsValid(sT, sS, sMaj, sMin) && node->target->IsValid(tT, tS, tMaj, tMin);
      case OPER_NOT:
        return node->left && !node->left->IsValid(sT, sS, sMaj, sMin, tT, tS, tMaj, tMin, false);
      case OPER_AND:
        if (!node->left || !node->right) return false;
        if (!node->left->IsValid(sT, sS, sMaj, sMin, tT, tS, tMaj, tMin, false)) return false;
        break;
      case OPER_OR:
        if (!node->left || !node->right) return false;
        if (node->left->IsValid(sT, sS, sMaj, sMin, tT, tS, tMaj, tMin, false)) return true;
        break;
      case OPER_TRUE:
        return true;
      default:
        return false;
    }
    node = node->right.get();
    nodeFlag = false;
  }
}
