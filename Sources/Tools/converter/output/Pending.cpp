// Output operations still to come; each says so instead of answering
// something plausible.
#include "driver/Morvane.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void NotBuiltYet(const char* operation)
{
    throw std::logic_error(std::string("Morvane::") + operation + " is not built yet");
}

} // namespace

Vqe::U8CString Morvane::GetObjectFileName(Vqe::U8CString, Vqe::U8CString, unsigned long, std::shared_ptr<IVQDBObjectInfo>)
{
    NotBuiltYet("GetObjectFileName");
}
Vqe::U8CString Morvane::GetObjectFileName(unsigned long, std::shared_ptr<IVQDBObjectInfo>) { NotBuiltYet("GetObjectFileName"); }
Vqe::U8CString Morvane::GetObjectFileItemBasedOnDirection(std::shared_ptr<IVQDBObjectInfo>, const Vqe::U8CString&,
                                                          const Vqe::U8CString&)
{
    NotBuiltYet("GetObjectFileItemBasedOnDirection");
}
void Morvane::ModifyObjectFileItemAndExtensionForEmptyScripts(std::shared_ptr<IVQDBObjectInfo>, const Vqe::U8CString&,
                                                              Vqe::U8CString&, Vqe::U8CString&)
{
    NotBuiltYet("ModifyObjectFileItemAndExtensionForEmptyScripts");
}
Vqe::U8CString Morvane::GetJavaFileNameDependsOnClass(std::shared_ptr<IVQDBObjectInfo>, Vqe::U8CString)
{
    NotBuiltYet("GetJavaFileNameDependsOnClass");
}
Vqe::U8CString Morvane::GetTargetExtBasedOnSourceExt(std::shared_ptr<IVQDBObjectInfo>, const Vqe::U8CString&)
{
    NotBuiltYet("GetTargetExtBasedOnSourceExt");
}
long Morvane::EncodeAdnWriteTargetScript(FILE*, Vqe::U8CString&) { NotBuiltYet("EncodeAdnWriteTargetScript"); }
void Morvane::ReplaceHexEscapeSequences(Vqe::U8CString&) { NotBuiltYet("ReplaceHexEscapeSequences"); }
int Morvane::ReadTableObjectStructure(VQDBObjectInfoListPtr, bool, unsigned long, Vqe::U8CString*)
{
    NotBuiltYet("ReadTableObjectStructure");
}
bool Morvane::RealTableObject(unsigned long) { NotBuiltYet("RealTableObject"); }
