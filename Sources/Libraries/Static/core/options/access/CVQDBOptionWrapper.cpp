#include "access/CVQDBOptionWrapper.h"

#include <cstring>

namespace {

// The held types a text can be converted from and to, in the order they are
// tried.
template <class T>
bool ReadAsText(IVQDBOptionSet* set, const std::string& name, Vqe::U8CString& out) {
  T value{};
  if (!CVQDBOptionWrapper::GetOptSetParam<T>(set, name, value)) return false;
  out = Vqo::WriteNumber(value);
  return true;
}

}  // namespace

bool CVQDBOptionWrapper::GetOptSetParam(IVQDBOptionSet* set, const std::string& name, const Vqe::U8CString& heldKey,
                                        Vqe::U8CString& out) {
  if (heldKey == Vqo::OptionTypeKey<bool>()) return ReadAsText<bool>(set, name, out);
  if (heldKey == Vqo::OptionTypeKey<int>()) return ReadAsText<int>(set, name, out);
  if (heldKey == Vqo::OptionTypeKey<unsigned int>()) return ReadAsText<unsigned int>(set, name, out);
  if (heldKey == Vqo::OptionTypeKey<long>()) return ReadAsText<long>(set, name, out);
  if (heldKey == Vqo::OptionTypeKey<unsigned long>()) return ReadAsText<unsigned long>(set, name, out);
  if (heldKey == Vqo::OptionTypeKey<double>()) return ReadAsText<double>(set, name, out);
  if (heldKey == Vqo::OptionTypeKey<unsigned long long>()) return ReadAsText<unsigned long long>(set, name, out);
  CLogWrapper::WriteTraceF("\nFAILED to get typed option. Unsupported option type (value type: %s)",
                           Vqo::TextTypeKey());
  return false;
}

int CVQDBOptionWrapper::SetOptSetParam(IVQDBOptionSet* set, const std::string& name, const Vqe::U8CString& heldKey,
                                       const Vqe::U8CString& text) {
  if (heldKey == Vqo::OptionTypeKey<bool>()) return SetOptSetParam<bool>(set, name, Vqo::FromText<bool>(text));
  if (heldKey == Vqo::OptionTypeKey<int>()) return SetOptSetParam<int>(set, name, Vqo::FromText<int>(text));
  if (heldKey == Vqo::OptionTypeKey<unsigned int>())
    return SetOptSetParam<unsigned int>(set, name, Vqo::FromText<unsigned int>(text));
  if (heldKey == Vqo::OptionTypeKey<long>()) return SetOptSetParam<long>(set, name, Vqo::FromText<long>(text));
  if (heldKey == Vqo::OptionTypeKey<unsigned long>())
    return SetOptSetParam<unsigned long>(set, name, Vqo::FromText<unsigned long>(text));
  if (heldKey == Vqo::OptionTypeKey<double>()) return SetOptSetParam<double>(set, name, Vqo::FromText<double>(text));
  CLogWrapper::WriteTraceF("\nFAILED to set typed option. Unsupported option type (value type: %s)",
                           Vqo::TextTypeKey());
  return 0;
}
