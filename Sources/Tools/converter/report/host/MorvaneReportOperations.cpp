// The driver's report operations of its host interface, answered by the
// report parts.
#include "driver/Morvane.h"
#include "report/model/ReportStatus.h"

Vqe::U8CString Morvane::ConversionStatusToString(int status)
{
    return ConversionReport::ConversionStatusToString(status);
}

int Morvane::GetObjectConversionStatus(std::shared_ptr<IVQDBObjectInfo> object)
{
    return ConversionReport::GetObjectConversionStatus(object);
}
