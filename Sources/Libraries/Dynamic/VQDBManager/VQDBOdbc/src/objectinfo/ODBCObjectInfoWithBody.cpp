#include "objectinfo/ODBCObjectInfoWithBody.h"

namespace VQDBObjectInfo {

void TraceBodyReReadFailure(const char* step)
{
    std::string line = "\nFAILED get_BodyXML_Option";
    line += step;
    line += " failed \n";
    line += CProfilerWrapper::GetCallStack(10);
    CLogWrapper::WriteTrace(line.c_str());
}

} // namespace VQDBObjectInfo
