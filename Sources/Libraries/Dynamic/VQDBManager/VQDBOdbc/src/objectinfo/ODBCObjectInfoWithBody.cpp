#include "objectinfo/ODBCObjectInfoWithBody.h"

namespace VQDBObjectInfo {

void TraceBodyReReadFailure(const char* step, const std::string& cause)
{
    std::string line = "\nFAILED get_BodyXML_Option";
    line += step;
    line += cause.empty() ? std::string(" failed \n") : " failed: " + cause + "\n";
    line += CProfilerWrapper::GetCallStack(10);
    CLogWrapper::WriteTrace(line.c_str());
}

} // namespace VQDBObjectInfo
