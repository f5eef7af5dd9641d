// The driver's report operations of its host interface, answered by the
// report parts.
#include "driver/Morvane.h"
#include "report/manager/ReportManager.h"
#include "report/model/HtmlText.h"
#include "report/model/ReportSnapshot.h"
#include "report/model/ReportStatus.h"
#include "report/views/ReportViews.h"

#include "interfaces/IVQDBSQLConverter2.h"
#include "runtime/logging/LogWrapper.h"

#include <filesystem>
#include <mutex>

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

// A file of the run's report folder, where the report page and its data are
// written; the folder itself for an empty name. The name may come from a
// source (an object's name), so it stays inside the folder: an absolute name
// or one that climbs out with ".." gives the empty text and an error line.
Vqe::U8CString Morvane::GetReportPath(const Vqe::U8CString& name)
{
    const std::filesystem::path folder = ConversionReport::ReportFolderOf(GetDirExportFiles());
    if (name.IsEmpty())
        return Vqe::U8CString(folder.string().c_str());
    const std::filesystem::path relative = std::filesystem::path(name.str()).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
        (!relative.empty() && *relative.begin() == "..")) {
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "Error: the report file \"%s\" would lie outside the report folder %s",
                               name.c_str(), folder.string().c_str());
        return {};
    }
    if (relative == ".")
        return Vqe::U8CString(folder.string().c_str());
    return Vqe::U8CString((folder / relative).string().c_str());
}

// The report of one registered object, by the name the report gives it
// ("schema.name"): its entry and its errors as JSON, as the report page's
// data holds them; empty when the run makes no report or has no such object.
Vqe::U8CString Morvane::GetObjectReport(const Vqe::U8CString& name)
{
    const std::shared_ptr<ReportManager> manager = ReportManager::GetObj();
    if (!manager)
        return {};
    std::lock_guard<std::recursive_mutex> lock(manager->Mutex());
    const auto model = manager->GetModel();
    if (!model)
        return {};
    return Vqe::U8CString(ConversionReport::ObjectText(ConversionReport::TakeSnapshotOfRows(*model), name).c_str());
}

// A whole HTML page in the report pages' frame: the title, a heading and a
// preformatted text, each escaped, so that a name or a message never becomes
// markup.
Vqe::U8CString Morvane::GetHtmlReport(const Vqe::U8CString& title, const Vqe::U8CString& heading,
                                      const Vqe::U8CString& text)
{
    std::shared_ptr<ReportManager> manager = ReportManager::GetObj();
    if (!manager)
        manager = std::make_shared<ReportManager>(this);
    Vqe::U8CString page = manager->GetCommonHTMLReportHeader(title);
    page += "\n<h1>";
    page += HtmlText::Escape(heading);
    page += "</h1>\n<pre>";
    page += HtmlText::Escape(text);
    page += "</pre>\n</BODY></HTML>\n";
    return page;
}
