// The driver's report operations of its host interface, answered by the
// report parts.
#include "driver/Morvane.h"
#include "report/model/ReportStatus.h"

#include "interfaces/IVQDBSQLConverter2.h"

Vqe::U8CString Morvane::ConversionStatusToString(int status)
{
    return ConversionReport::ConversionStatusToString(status);
}

int Morvane::GetObjectConversionStatus(std::shared_ptr<IVQDBObjectInfo> object)
{
    return ConversionReport::GetObjectConversionStatus(object);
}

// The translator's pattern report; nothing when the run makes no reports or
// has no converter plug-in.
Vqe::U8CString Morvane::GetTranslatorReportXML()
{
    if (!m_generateReport || !m_spSQLConverter)
        return {};
    return m_spSQLConverter->GetPatternReport();
}
