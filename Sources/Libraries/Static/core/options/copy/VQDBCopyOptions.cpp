/*
 * Walks a fixed range of option indices, turns each into a name and moves that option between the
 * two infos through CVQDBOptionWrapper. A name that several indices share is copied once for each
 * of them.
 */
#include "copy/VQDBCopyOptions.h"

#include "access/CVQDBOptionWrapper.h"
#include "inimap/IniOptionMap.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "reader/OptionInfo.h"

namespace {

constexpr int kOptionIndexCount = 739;

}  // namespace

void VQDBCopyOptions(IVQDBDatabaseInfo2* source, IVQDBDatabaseInfo2* destination) {
  if (source == nullptr) return;
  IVQDBOptionSet* from = source;
  for (int i = 0; i < kOptionIndexCount; ++i) {
    Vqe::U8CString name = GetOptionName(static_cast<enKRVFOWZDOPTIONS>(i));
    // An option the source lacks is skipped, so the destination keeps what it had.
    if (!from->IsOptionValid(name.c_str())) continue;
    Vqe::U8CString text;
    if (name == "BodyXML")
      from->get_BodyXML_Option(text);
    else
      CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(from, name.str(), text);
    // Converted to the type the destination already holds the option under.
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(destination, name.str(), text);
  }
}

std::int32_t VQDBCopyINIOptions(IVQDBDatabaseInfo2* source, IVQDBDatabaseInfo2* destination) {
  for (int i = 0; i < kOptionIndexCount; ++i) {
    Vqe::U8CString name = GetOptionName(static_cast<enKRVFOWZDOPTIONS>(i));
    if (name.IsEmpty()) continue;
    // Declared inside the loop so that a failed read stores an empty record, not the one of the
    // previous index.
    VQOptionInfo record;
    CVQDBOptionWrapper::GetParam<VQOptionInfo>(source, name.str(), record);
    CVQDBOptionWrapper::SetParam<VQOptionInfo>(destination, name.str(), record);
  }
  return kOptionIndexCount;
}
