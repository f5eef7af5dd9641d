// Type keys of option values: the mangled name that the run-time type
// information gives for the value's type, without a leading '*'. Sets filled
// in one deliverable are read in another through the same keys, so the keys
// must never be spelt by hand differently from what the compiler produces.
#pragma once

#include <typeinfo>

#include "interfaces/IVQDBOptionSet.h"

namespace Vqo {

template <class T>
inline const char* OptionTypeKey() {
  const char* name = typeid(T).name();
  return *name == '*' ? name + 1 : name;
}

// The key of Vqe::U8CString: an option held under it is a text option.
inline const char* TextTypeKey() { return kVQDBTextTypeKey; }

}  // namespace Vqo
