#include "report/views/ReportViews.h"

#include "report/manager/ReportManager.h"
#include "report/model/HtmlText.h"
#include "report/model/ReportStatus.h"
#include "report/model/WholeFile.h"

#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IMorvaneInternal.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/QUILLETEvent_ReportToWizzard.h"
#include "runtime/logging/LogWrapper.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <exception>
#include <fstream>
#include <system_error>

namespace ConversionReport {

namespace {

// The page shows what data.js holds; every value is put in as text
// (textContent), never as markup.
const char* const kPage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="UTF-8"><title>%TITLE%</title>
<style>
body { font-family: sans-serif; margin: 1em; }
table { border-collapse: collapse; margin-bottom: 2em; }
th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; white-space: pre-wrap; }
</style>
<script src="data.js"></script>
</head><body>
<h1>%TITLE%</h1>
<p id="general"></p>
<h2>Objects</h2><table id="objects"></table>
<h2>Errors</h2><table id="errors"></table>
<script>
function row(table, cells, header) {
    var tr = document.createElement("tr");
    cells.forEach(function (cell) {
        var td = document.createElement(header ? "th" : "td");
        td.textContent = cell === undefined || cell === null ? "" : String(cell);
        tr.appendChild(td);
    });
    table.appendChild(tr);
}
var info = json.general_information || {};
document.getElementById("general").textContent =
    (info.source || "") + " \u2192 " + (info.target || "") + (info.import_report ? " (with import results)" : "");
var objects = document.getElementById("objects");
row(objects, ["Object", "Type", "Conversion", "Import", "Lines", "Comments"], true);
(json.objects || []).forEach(function (o) {
    row(objects, [o.object_name, o.object_type, o.status, o.import_status, o.line_count,
                  [o.conversion_error, o.conversion_warnings, o.error_message, o.comments].filter(Boolean).join("\n")]);
});
var errors = document.getElementById("errors");
row(errors, ["Type", "Object", "Message"], true);
(json.error_table || []).forEach(function (e) {
    row(errors, [e.error_type, e.object_name || e.failed_objects, e.error_message]);
});
</script>
</body></html>
)HTML";

template <class Writer>
void String(Writer& writer, const char* name, const std::string& value)
{
    writer.Key(name);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

template <class Writer>
void Number(Writer& writer, const char* name, unsigned long value)
{
    writer.Key(name);
    writer.Uint64(value);
}

std::shared_ptr<ReportManager> Manager()
{
    return ReportManager::GetObj();
}

} // namespace

CView::CView(IMorvaneInternal* host) : m_host(host) {}

std::filesystem::path CView::ReportFolder() const
{
    const char* dir = m_host ? m_host->GetDirExportFiles() : nullptr;
    return std::filesystem::path(dir ? dir : "") / "reports";
}

int CView::InitFullReport(const char* label)
{
    if (label)
        m_label = label;
    const std::filesystem::path folder = ReportFolder();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!error)
        std::filesystem::create_directories(folder, error);
    std::string page = kPage;
    const std::string title = HtmlText::Escape(Vqe::U8CString(m_label)).str();
    for (std::size_t at; (at = page.find("%TITLE%")) != std::string::npos;)
        page.replace(at, 7, title);
    if (error || !WriteFileWhole(folder / "index.html", page)) {
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "Error: the report page could not be written in %s",
                               folder.string().c_str());
        return -1;
    }
    return 0;
}

std::string CView::DataText(const ReportSnapshot& snapshot) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("general_information");
    writer.StartObject();
    String(writer, "product", m_label);
    String(writer, "source", snapshot.source.str());
    String(writer, "target", snapshot.target.str());
    Number(writer, "objects_count", snapshot.objects.size());
    Number(writer, "errors_count", snapshot.errors.size());
    writer.Key("import_report");
    writer.Bool(false);
    writer.Key("use_import_log_analyzer");
    writer.Bool(false);
    writer.EndObject();

    writer.Key("objects");
    writer.StartArray();
    for (const ObjectRow& row : snapshot.objects) {
        writer.StartObject();
        String(writer, "object_name", row.name.str());
        String(writer, "object_type", VQDBGetLogObjectName(static_cast<int>(row.type)).str());
        String(writer, "status", StatusText(row.status));
        Number(writer, "value_count", row.valueCount);
        Number(writer, "size_of_bytes", row.sizeOfBytes);
        Number(writer, "line_count", row.lineCount);
        Number(writer, "time_conversion", row.convertTime);
        String(writer, "conversion_warnings", row.warnings.str());
        String(writer, "conversion_error", row.error.str());
        writer.EndObject();
    }
    writer.EndArray();

    writer.Key("error_table");
    writer.StartArray();
    for (const ErrorRow& row : snapshot.errors) {
        writer.StartObject();
        String(writer, "error_type", ErrorTypeText(row.kind));
        String(writer, "object_name", row.objectName.str());
        String(writer, "error_message", row.message.str());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return "const json =" + std::string(buffer.GetString(), buffer.GetSize());
}

void CView::Update()
{
    const auto manager = Manager();
    if (!manager)
        return;
    // Held to the end: two threads must not write the data file at once.
    std::lock_guard<std::recursive_mutex> lock(manager->Mutex());
    const auto model = manager->GetModel();
    if (!model)
        return;
    const std::string text = DataText(TakeSnapshot(*model));
    const std::filesystem::path path = ReportFolder() / "data.js";
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (WriteFileWhole(path, text)) {
        m_failReported = false;
        return;
    }
    if (!m_failReported) {
        m_failReported = true;
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "Error: the report data could not be written to %s",
                               path.string().c_str());
    }
}

CObjectsToWizzard::CObjectsToWizzard(IMorvaneInternal* host, std::shared_ptr<IEventSender> sender)
    : m_host(host), m_sender(std::move(sender))
{
}

ObjectsToWED CObjectsToWizzard::Items(const ReportSnapshot& snapshot)
{
    ObjectsToWED items;
    items.reserve(snapshot.objects.size());
    for (const ObjectRow& row : snapshot.objects) {
        ObjectToWED item{WizardTypeWord(static_cast<int>(row.type)), row.name, WizardStatusWord(row.status)};
        // A table's row count is known once its data is exported.
        const bool exported = row.status == STATUS_DATA_DOWNLOADED || row.status == STATUS_OK ||
                              row.status == STATUS_OK_WARNING;
        if (row.type == VQDB_DBO_TABLE && exported)
            item.rows = static_cast<std::int64_t>(row.valueCount);
        items.push_back(std::move(item));
    }
    return items;
}

std::shared_ptr<IEvent> CObjectsToWizzard::MakeEvent(ObjectsToWED items)
{
    return std::make_shared<ExportEvent_ObjectsToWizzard>(std::move(items));
}

std::shared_ptr<IEvent> CObjectsToQuillet::MakeEvent(ObjectsToWED items)
{
    return std::make_shared<QUILLETEvent_ReportToWizzard>(std::move(items));
}

void CObjectsToWizzard::Update()
{
    const auto manager = Manager();
    if (!manager)
        return;
    std::lock_guard<std::recursive_mutex> lock(manager->Mutex());
    const auto model = manager->GetModel();
    if (!model || !m_sender || m_sendFailed)
        return;
    try {
        m_sender->send(MakeEvent(Items(TakeSnapshot(*model))));
    } catch (const std::exception& error) {
        // The wizard went away: the run goes on without its object list.
        m_sendFailed = true;
        CLogWrapper::WriteTraceF("\nObject list events stopped: %s", error.what());
    }
}

} // namespace ConversionReport
