// How the owners that the typed adapters accept are seen as option sets: a
// database info is itself an option set (its first base), an object info
// through its option-set base, a plain option set directly. Owners are
// named in traces by their own type key.
#pragma once

#include <memory>

#include "interfaces/IVQDBOptionSet.h"
#include "sets/OptionTypeKeys.h"

namespace Vqo {

template <class Owner>
struct OptionOwner;

// std::shared_ptr<IVQDBDatabaseInfo2>, std::shared_ptr<IVQDBObjectInfo> ...
// The view holds its own reference for as long as it lives, so that the
// owner cannot go away in the middle of a call.
template <class X>
struct OptionOwner<std::shared_ptr<X>> {
  explicit OptionOwner(const std::shared_ptr<X>& owner) : keep(owner) {}
  IVQDBOptionSet* set() const { return keep ? static_cast<IVQDBOptionSet*>(keep.get()) : nullptr; }
  std::shared_ptr<X> keep;
};

// IVQDBOptionSet*, IVQDBDatabaseInfo2* ...
template <class X>
struct OptionOwner<X*> {
  explicit OptionOwner(X* owner) : plain(owner) {}
  IVQDBOptionSet* set() const { return plain ? static_cast<IVQDBOptionSet*>(plain) : nullptr; }
  X* plain;
};

}  // namespace Vqo
