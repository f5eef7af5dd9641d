// Typed access to options: the door through which the system reads and
// writes an option as a value of a concrete type.
//
// Over an option set the wrapper hides the untyped pointers and type keys,
// falls back to the process-wide defaults (GetDefaultsValues) when the set
// does not hold an option, and converts between text options and the other
// value types. Every failure is written to the trace and returned: readers
// return false and leave the out value untouched, setters return -1 (or 0
// for the two "Unsupported option type" refusals, which store nothing).
// Nothing here throws.
//
// Value objects that a setter creates are given to the set to own when it
// can (IVQDBOptionValueOwner), so they go away with the set instead of
// living to the end of the process.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "access/OptionConversions.h"
#include "defaults/DefaultValues.h"
#include "interfaces/IVQDBOptionSet.h"
#include "interfaces/IVQDBOptionValueOwner.h"
#include "runtime/logging/LogWrapper.h"
#include "sets/OptionOwners.h"
#include "sets/OptionTypeKeys.h"
#include "strings/U8CString.h"

class CVQDBOptionWrapper {
 public:
  // The text reading of a flag or number option, whatever type it is held
  // under: read as text (defaults included), then converted.
  struct CGetOptSetStrParam {
    template <class T>
    void operator()(const Vqe::U8CString& text, T& out) const {
      out = Vqo::FromText<T>(text);
    }
  };

  template <class T>
  static bool GetOptSetParam(IVQDBOptionSet* set, const std::string& name, T& out) {
    if (set == nullptr) {
      CLogWrapper::WriteTraceF("\nFAILED to get option %s (pObject is NULL)", name.c_str());
      return false;
    }
    const char* key = Vqo::OptionTypeKey<T>();
    void* held = nullptr;
    int code = set->GetOptValue(name.c_str(), key, &held);
    if (code == 0) {
      out = *static_cast<const T*>(held);
      return true;
    }
    if (code == 1) {
      code = GetDefaultsValues()->GetOptValue(name.c_str(), key, &held);
      if (code == 0) {
        out = *static_cast<const T*>(held);
        return true;
      }
      if (code == 1) return false;
      CLogWrapper::WriteTraceF("\nFAILED to get default value for option %s (result: %d)", name.c_str(), code);
    }
    if (code == -1) {
      Vqe::U8CString heldKey;
      set->GetOptTypeName(name.c_str(), heldKey);
      if (heldKey == Vqo::TextTypeKey()) {
        if constexpr (Vqo::kReadsFromText<T>) {
          Vqe::U8CString text;
          if (!GetOptSetParam<Vqe::U8CString>(set, name, text)) return false;
          out = Vqo::FromText<T>(text);
          return true;
        } else {
          CLogWrapper::WriteTraceF("\nFAILED to get str option. Unsupported option type (type: %s)", key);
          return false;
        }
      }
      if constexpr (std::is_same_v<T, Vqe::U8CString>) {
        return GetOptSetParam(set, name, heldKey, out);
      } else {
        CLogWrapper::WriteTraceF("\nFAILED to get typed option. Unsupported option type (value type: %s)", key);
        return false;
      }
    }
    CLogWrapper::WriteTraceF("\nFAILED to get option %s (result: %d)", name.c_str(), code);
    return false;
  }

  template <class T>
  static int SetOptSetParam(IVQDBOptionSet* set, const std::string& name, const T& value) {
    static_assert(!std::is_same_v<T, unsigned long long>, "options are not written as unsigned long long");
    if (set == nullptr) {
      CLogWrapper::WriteTraceF("\nFAILED to set option %s (pObject is NULL)", name.c_str());
      return -1;
    }
    const char* key = Vqo::OptionTypeKey<T>();
    void* held = nullptr;
    int code = set->GetOptValue(name.c_str(), key, &held);
    if (code == 0) {
      // Changed in place, so that every holder of the object sees the value.
      *static_cast<T*>(held) = value;
      code = set->SetOptValue(name.c_str(), key, held);
      if (code == 0) return 0;
    } else if (code == 1) {
      code = StoreNewValue(set, name, key, value);
      if (code == 0) return 0;
    }
    if (code == -1) {
      Vqe::U8CString heldKey;
      set->GetOptTypeName(name.c_str(), heldKey);
      if (heldKey == Vqo::TextTypeKey()) {
        if constexpr (Vqo::kWritesAsText<T>) {
          return SetOptSetParam<Vqe::U8CString>(set, name, Vqo::WriteNumber(value));
        } else {
          CLogWrapper::WriteTraceF("\nFAILED to set str option. Unsupported option type (type: %s)", key);
          return 0;
        }
      }
      if constexpr (std::is_same_v<T, Vqe::U8CString>) {
        return SetOptSetParam(set, name, heldKey, value);
      } else {
        CLogWrapper::WriteTraceF("\nFAILED to set typed option. Unsupported option type (value type: %s)", key);
        return 0;
      }
    }
    CLogWrapper::WriteTraceF("\nFAILED to set option %s (type: %s, result: %d)", name.c_str(), key, code);
    return -1;
  }

  // An option held under `heldKey` read as text.
  static bool GetOptSetParam(IVQDBOptionSet* set, const std::string& name, const Vqe::U8CString& heldKey,
                             Vqe::U8CString& out);
  // A text written into an option held under `heldKey`.
  static int SetOptSetParam(IVQDBOptionSet* set, const std::string& name, const Vqe::U8CString& heldKey,
                            const Vqe::U8CString& text);

  static bool GetOptSetStrParam(IVQDBOptionSet* set, const std::string& name, bool& out) {
    return GetOptSetStrParamT<bool, CGetOptSetStrParam>(set, name, out);
  }

  // An int read from the option's text: its leading decimal number, 0 when
  // it has none; false and out untouched when the option cannot be read.
  static bool GetOptSetStrParam(IVQDBOptionSet* set, const std::string& name, int& out) {
    return GetOptSetStrParamT<int, CGetOptSetStrParam>(set, name, out);
  }

  // A flag or an int stored as text ("1"/"0", "%d"); an option already held
  // under another type keeps that type (the text is converted back).
  static int SetOptSetStrParam(IVQDBOptionSet* set, const std::string& name, const bool& value) {
    return SetOptSetParam<Vqe::U8CString>(set, name, Vqo::WriteNumber(value));
  }
  static int SetOptSetStrParam(IVQDBOptionSet* set, const std::string& name, const int& value) {
    return SetOptSetParam<Vqe::U8CString>(set, name, Vqo::WriteNumber(value));
  }

  template <class T, class Reading>
  static bool GetOptSetStrParamT(IVQDBOptionSet* set, const std::string& name, T& out) {
    Vqe::U8CString text;
    if (!GetOptSetParam<Vqe::U8CString>(set, name, text)) return false;
    Reading()(text, out);
    return true;
  }

  // ---- adapters over model objects and plain option sets ----

  // The text form: "BodyXML" is the owner's body.
  template <class Owner>
  static bool GetParam(const Owner& owner, const std::string& name, Vqe::U8CString& out) {
    return OnOwnerSet(owner, "get param", false, [&](IVQDBOptionSet* set) {
      if (name == "BodyXML") return set->get_BodyXML_Option(out) == 0;
      return GetOptSetParam<Vqe::U8CString>(set, name, out);
    });
  }

  template <class T, class Owner>
  static bool GetParam(const Owner& owner, const std::string& name, T& out) {
    return OnOwnerSet(owner, "get param", false, [&](IVQDBOptionSet* set) {
      // The body is produced by the object and is only ever text.
      if (name == "BodyXML") return false;
      return GetOptSetParam<T>(set, name, out);
    });
  }

  template <class Owner>
  static bool GetStrParam(const Owner& owner, const std::string& name, bool& out) {
    return OnOwnerSet(owner, "get str param", false,
                      [&](IVQDBOptionSet* set) { return GetOptSetStrParam(set, name, out); });
  }

  // A flag or number stored on the owner as text: "1"/"0", "%d", "%ld", or a
  // double rounded to a whole number ("%.0f", a half to the even neighbour).
  template <class T, class Owner>
  static int SetStrParam(const Owner& owner, const std::string& name, const T& value) {
    static_assert(Vqo::kWritesAsText<T>, "only flags and numbers are stored as text");
    return OnOwnerSet(owner, "set str option", -1, [&](IVQDBOptionSet* set) {
      return SetOptSetParam<Vqe::U8CString>(set, name, Vqo::WriteNumber(value));
    });
  }

  template <class T, class Owner>
  static int SetParam(const Owner& owner, const std::string& name, const T& value) {
    return OnOwnerSet(owner, "set param", -1,
                      [&](IVQDBOptionSet* set) { return SetOptSetParam<T>(set, name, value); });
  }

 private:
  // Runs `use` on the owner's option set, the view holding the owner for the
  // whole call; an owner without one is traced under `what` and answers
  // `failed`.
  template <class Owner, class Result, class Use>
  static Result OnOwnerSet(const Owner& owner, const char* what, Result failed, Use use) {
    Vqo::OptionOwner<Owner> view(owner);
    IVQDBOptionSet* set = view.set();
    if (set == nullptr) {
      CLogWrapper::WriteTraceF("\nFAILED to %s. Unsupported object type (type: %s)", what,
                               Vqo::OptionTypeKey<Owner>());
      return failed;
    }
    return use(set);
  }

  // A new value object for an option the set does not hold yet. A set that
  // can own values keeps it for as long as the set lives; any other set gets
  // an object that lives to the end of the process, as such sets expect.
  template <class T>
  static int StoreNewValue(IVQDBOptionSet* set, const std::string& name, const char* key, const T& value) {
    if (auto* owner = dynamic_cast<IVQDBOptionValueOwner*>(set)) {
      auto object = std::make_shared<T>(value);
      int code = set->SetOptValue(name.c_str(), key, object.get());
      if (code == 0) owner->AdoptOptValue(name.c_str(), std::move(object));
      return code;
    }
    auto object = std::make_unique<T>(value);
    int code = set->SetOptValue(name.c_str(), key, object.get());
    if (code == 0) object.release();
    return code;
  }
};
