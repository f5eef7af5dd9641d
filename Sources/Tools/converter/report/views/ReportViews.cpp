/*
 * Presents the run's report model in two ways: CView writes a folder with a page and the data file
 * it loads, and CObjectsToWizzard sends the object list as an event. InitFullReport empties the
 * folder and writes the fixed files, so it has to come before the first data; each Update then
 * replaces data.js as a whole. Both Update methods take the model from the ReportManager, hold its
 * mutex to the end and work on a snapshot of the rows. WriteJson decides what the page says of a
 * run, including one that was cut short, and its keys must match those the page's script reads.
 */
#include "report/views/ReportViews.h"

#include "report/manager/ReportManager.h"
#include "report/model/HtmlText.h"
#include "report/model/ReportStatus.h"
#include "report/model/WholeFile.h"
#include "files/WholeFile.h"

#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IMorvaneInternal.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/QUILLETEvent_ReportToWizzard.h"
#include "resources/MorvaneRc/ResourceManager.h"
#include "runtime/logging/LogWrapper.h"

#include <rapidjson/filewritestream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

namespace ConversionReport {

namespace {

// The page shows what data.js holds; every value is put in as text
// (textContent), never as markup. The chart of the objects by status is
// drawn by the chart library written beside the page; its slices are named
// by fixed words, and once drawn it lists what it drew in a hidden element,
// read back from the chart itself (the check that a browser drew it).
const char* const kPage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="UTF-8"><title>%TITLE%</title>
<style>
body { font-family: sans-serif; margin: 1em; }
table { border-collapse: collapse; margin-bottom: 2em; }
#general { white-space: pre-wrap; }
th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; white-space: pre-wrap; }
</style>
<script src="chart.min.js"></script>
<script src="data.js"></script>
</head><body>
<h1>%TITLE%</h1>
<p id="general"></p>
<h2>Objects by status</h2>
<canvas id="status-chart" width="420" height="300"></canvas>
<pre id="status-chart-drawn" hidden></pre>
<h2>Objects read, by kind</h2><table id="read"></table>
<h2>Objects</h2><table id="objects"></table>
<h2>Not converted (recreate them by hand on the target)</h2><table id="not-converted"></table>
<h2>Errors</h2><table id="errors"></table>
<script>
function row(table, cells, header) {
    var tr = document.createElement("tr");
    cells.forEach(function (cell) {
        var td = document.createElement(header ? "th" : "td");
        // Counts in the reader's own number format, as the wizard shows them.
        td.textContent = cell === undefined || cell === null ? "" :
                         typeof cell === "number" ? cell.toLocaleString() : String(cell);
        tr.appendChild(td);
    });
    table.appendChild(tr);
}
var info = json.general_information || {};
document.getElementById("general").textContent =
    (info.source || "") + " \u2192 " + (info.target || "") + (info.import_report ? " (with import results)" : "") +
    (info.run_end_text ? "\n" + info.run_end_text : "") +
    (info.import_report && info.import_end_text ? "\n" + info.import_end_text : "") +
    (info.not_converted_count ? "\nNot converted: " + info.not_converted_count +
                                (info.not_converted_reason ? " (" + info.not_converted_reason + ")" : "") : "");
var read = document.getElementById("read");
row(read, ["Kind", "Objects"], true);
Object.keys(json.objects_read || {}).forEach(function (kind) { row(read, [kind, json.objects_read[kind]]); });
var notConverted = document.getElementById("not-converted");
row(notConverted, ["Kind", "Object", "Note"], true);
(json.not_converted || []).forEach(function (o) { row(notConverted, [o.kind, o.object_name, o.note]); });
var objects = document.getElementById("objects");
row(objects, ["Object", "Type", "Conversion", "Import", "Rows exported", "Rows loaded", "Lines", "Comments"], true);
(json.objects || []).forEach(function (o) {
    var table = o.object_type === "table";
    row(objects, [o.object_name, o.object_type, o.status, o.import_status, table ? o.value_count : "",
                  table ? o.loaded_rows : "", o.line_count,
                  [o.conversion_error, o.conversion_warnings, o.error_message, o.comments].filter(Boolean).join("\n")]);
});
var errors = document.getElementById("errors");
row(errors, ["Type", "Object", "Message"], true);
(json.error_table || []).forEach(function (e) {
    row(errors, [e.error_type, e.object_name || e.failed_objects, e.error_message]);
});
var statusWords = [["Ok", "Converted", "#4caf50"], ["Ok(Warning)", "Converted with warnings", "#ffc107"],
                   ["Failed", "Failed", "#f44336"], ["Data exported", "Data exported", "#2196f3"],
                   ["in progress...", "In progress", "#9c27b0"], ["Terminated", "Terminated", "#795548"],
                   ["Not finished", "Not finished", "#ff5722"], ["Not processed", "Not processed", "#9e9e9e"],
                   ["import:Failed", "Failed on import", "#e91e63"],
                   ["import:Not finished", "Import not finished", "#ff9800"],
                   ["import:Not started", "Not imported", "#3f51b5"], [null, "Other", "#607d8b"]];
var statusCounts = statusWords.map(function () { return 0; });
(json.objects || []).forEach(function (o) {
    // After an import, an object it failed or did not finish or reach is
    // counted so: its conversion alone says nothing of the target.
    var key = o.status;
    if (info.import_report && o.status !== "Failed" &&
        ["Failed", "Not finished", "Not started"].indexOf(o.import_status) >= 0)
        key = "import:" + o.import_status;
    var at = statusWords.findIndex(function (w) { return w[0] === key; });
    statusCounts[at < 0 ? statusWords.length - 1 : at]++;
});
var shown = statusWords.map(function (w, i) { return i; }).filter(function (i) { return statusCounts[i] > 0; });
if (window.Chart && shown.length > 0) {
    new Chart(document.getElementById("status-chart"), {
        type: "doughnut",
        data: {
            labels: shown.map(function (i) { return statusWords[i][1]; }),
            datasets: [{ data: shown.map(function (i) { return statusCounts[i]; }),
                         backgroundColor: shown.map(function (i) { return statusWords[i][2]; }) }]
        },
        options: { responsive: false, animation: false, plugins: { legend: { position: "right" } } },
        plugins: [{
            id: "drawnList",
            afterDraw: function (chart) {
                var arcs = chart.getDatasetMeta(0).data;
                var lines = chart.data.labels.map(function (label, i) {
                    return label + ": " + chart.data.datasets[0].data[i];
                });
                lines.push("slices: " + arcs.filter(function (arc) { return arc.circumference > 0; }).length);
                document.getElementById("status-chart-drawn").textContent = lines.join("\n");
            }
        }]
    });
}
</script>
</body></html>
)HTML";

// The program's resources of the chart library and its copyright file.
const char* const kChartName = "res/Reports/chart.min.js";
const char* const kChartCopyrightName = "res/Reports/chart.min.js.copyright";

// The writer is a template parameter because the same JSON goes into a memory buffer or straight
// into a file. The length is passed along, so a text with a zero byte in it is not cut there.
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

// May be empty, so callers test it; the shared pointer keeps the manager alive while they use it.
std::shared_ptr<ReportManager> Manager()
{
    return ReportManager::GetObj();
}

// One object's entry as the page's data holds it.
// status, when given, replaces the status word of the object's model entry.
template <class Writer>
void WriteObject(Writer& writer, const ObjectRow& row, unsigned long errors, const char* status = nullptr)
{
    writer.StartObject();
    String(writer, "object_name", row.name.str());
    String(writer, "object_type", VQDBGetLogObjectName(static_cast<int>(row.type)).str());
    String(writer, "status", status ? status : StatusText(row.status));
    Number(writer, "value_count", row.valueCount);
    Number(writer, "size_of_bytes", row.sizeOfBytes);
    Number(writer, "line_count", row.lineCount);
    Number(writer, "time_conversion", row.convertTime);
    String(writer, "conversion_warnings", row.warnings.str());
    String(writer, "conversion_error", row.error.str());
    Number(writer, "errors_count", errors);
    writer.EndObject();
}

// Takes the parts of an error separately, so a visitor of the snapshot can write each one without
// building an ErrorRow first.
template <class Writer>
void WriteError(Writer& writer, int kind, const std::string& objectName, const std::string& message)
{
    writer.StartObject();
    String(writer, "error_type", ErrorTypeText(kind));
    String(writer, "object_name", objectName);
    String(writer, "error_message", message);
    writer.EndObject();
}

template <class Writer>
void WriteError(Writer& writer, const ErrorRow& row)
{
    WriteError(writer, row.kind, row.objectName.str(), row.message.str());
}

} // namespace

std::filesystem::path ReportFolderOf(const char* exportDir)
{
    // A null or empty export directory gives the relative path "reports", under the working
    // directory.
    return std::filesystem::path(exportDir ? exportDir : "") / "reports";
}

// Builds the JSON of one object with its own errors, in the entry format of the page's data. The
// result is empty when no object has the name; if several share it, the first one is described.
std::string ObjectText(const ReportSnapshot& snapshot, const Vqe::U8CString& name)
{
    const auto row = std::find_if(snapshot.objects.begin(), snapshot.objects.end(),
                                  [&](const ObjectRow& object) { return object.name == name; });
    if (row == snapshot.objects.end())
        return {};
    // Only the object's own errors are copied.
    std::vector<ErrorRow> errors;
    unsigned long conversionErrors = 0;
    EachError(snapshot, [&](int kind, const std::string& objectName, const std::string& message) {
        if (objectName != name.str())
            return;
        errors.push_back(ErrorRow{kind, Vqe::U8CString(objectName), Vqe::U8CString(message)});
        // Warnings are listed but not counted: an object with two warnings and one error gets
        // three entries under "errors" and an errors_count of 1.
        if (kind != CM_WARNING)
            ++conversionErrors;
    });
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("object");
    WriteObject(writer, *row, conversionErrors);
    writer.Key("errors");
    writer.StartArray();
    for (const ErrorRow& error : errors)
        WriteError(writer, error);
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

CView::CView(IMorvaneInternal* host) : m_host(host) {}

std::filesystem::path CView::ReportFolder() const
{
    // Without a host the folder falls back to the relative one.
    return ReportFolderOf(m_host ? m_host->GetDirExportFiles() : nullptr);
}

int CView::InitFullReport(const char* label)
{
    // A null label keeps the one set before.
    if (label)
        m_label = label;
    const std::filesystem::path folder = ReportFolder();
    // Kept even if the steps below fail, so that Update goes on using this folder without asking
    // the host.
    m_folder = folder;
    std::error_code error;
    // Leaves nothing of an earlier report, above all no old data.js that the new page would show.
    // A folder that does not exist is not an error here.
    std::filesystem::remove_all(folder, error);
    if (!error && !Vqe::MakeOutputFolders(folder.string()))
        error = std::error_code(errno, std::generic_category());
    std::string page = kPage;
    // The label becomes part of the markup, so its special characters must be escaped first.
    const std::string title = HtmlText::Escape(Vqe::U8CString(m_label)).str();
    // The mark stands in both the title element and the heading, hence the loop; 7 is its length.
    for (std::size_t at; (at = page.find("%TITLE%")) != std::string::npos;)
        page.replace(at, 7, title);
    // Without the page there is no report, so this failure is returned to the caller, unlike that
    // of the chart files below.
    if (error || !WriteFileWhole(folder / "index.html", page)) {
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "Error: the report page could not be written in %s",
                               folder.string().c_str());
        return -1;
    }
    // The chart library goes beside the page with its copyright file; the
    // page shows its tables without it.
    const auto& resources = MorvaneRc::ResourceManager::getInstance();
    // A failure is only logged and the result stays 0: the page's script tests window.Chart before
    // it draws.
    if (!WriteFileWhole(folder / "chart.min.js", resources.getResource(std::string_view(kChartName))) ||
        !WriteFileWhole(folder / "chart.js.copyright", resources.getResource(std::string_view(kChartCopyrightName))))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "Error: the report page's chart library could not be written in %s",
                               folder.string().c_str());
    return 0;
}

namespace {

// The data file's head, before the JSON of the snapshot.
constexpr std::string_view kDataHead = "const json =";

} // namespace

// Gives the same content as WriteData, but as a string, so the whole text stands in memory.
std::string CView::DataText(const ReportSnapshot& snapshot) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    WriteJson(writer, snapshot);
    return std::string(kDataHead) + std::string(buffer.GetString(), buffer.GetSize());
}

bool CView::WriteData(std::FILE* file, const ReportSnapshot& snapshot) const
{
    // The data file is a script and not bare JSON: the page loads it with a script tag and reads
    // the constant it declares.
    if (std::fwrite(kDataHead.data(), 1, kDataHead.size(), file) != kDataHead.size())
        return false;
    // The JSON passes through this 64 KiB buffer on the stack, so memory use does not grow with
    // the number of errors.
    char room[1 << 16];
    rapidjson::FileWriteStream stream(file, room, sizeof room);
    rapidjson::Writer<rapidjson::FileWriteStream> writer(stream);
    WriteJson(writer, snapshot);
    // Hands the last, partly filled buffer to the file; without it the end of the JSON would be
    // missing.
    stream.Flush();
    // The RapidJSON stream does not report a short write, so the file's error flag is what tells
    // of a failure, such as a full disk.
    return !std::ferror(file);
}

// Gathers the facts of the whole run first, since the general information at the top needs counts
// from all objects, and then writes the sections in one pass. Only the run's end, its refusal and
// the objects not converted come from the manager; the rest comes from the snapshot.
template <class Writer>
void CView::WriteJson(Writer& writer, const ReportSnapshot& snapshot) const
{
    // Without a manager the report describes a run still going on, with nothing named as not
    // converted.
    const auto manager = Manager();
    const std::vector<ReportManager::NotConvertedEntry> notConverted =
        manager ? manager->NotConverted() : std::vector<ReportManager::NotConvertedEntry>();
    const std::string refused = manager ? manager->RefusedRunReason() : std::string();
    const ReportManager::RunEnd end = manager ? manager->GetRunEnd() : ReportManager::RunEnd::Running;
    const int endDetail = manager ? manager->GetRunEndDetail() : 0;
    // Only after such an end are open objects counted as not converted; during a run they may
    // still finish.
    const bool cut = end == ReportManager::RunEnd::Terminated || end == ReportManager::RunEnd::Failed;
    // A run that was terminated or failed leaves the objects it was working
    // on unfinished: they are not converted, and the report says so by name
    // instead of showing them in progress for ever.
    std::vector<const ObjectRow*> unfinished;
    unsigned long converted = 0;
    for (const ObjectRow& row : snapshot.objects) {
        // Objects whose data is exported but which have no final status yet do not count as
        // converted.
        if (row.status == STATUS_OK || row.status == STATUS_OK_WARNING)
            ++converted;
        // The pointers refer to rows of the snapshot, which must not change until the JSON is
        // written.
        if (cut && (row.status == STATUS_IN_PROGRESS || row.status == STATUS_NOT_STARTED))
            unfinished.push_back(&row);
    }
    const char* const unfinishedStatus = end == ReportManager::RunEnd::Terminated ? "Terminated" : "Not finished";
    std::string during;
    // Joins the names of the objects that were being worked on, as in "a, b", for the sentence on
    // how the run ended. Those not started are left out.
    for (const ObjectRow* row : unfinished)
        if (row->status == STATUS_IN_PROGRESS)
            during += (during.empty() ? "" : ", ") + row->name.str();
    // A refused run counts every object it holds, any other run only the unfinished ones. With 3
    // entries named by the manager and 10 objects, 4 of them unfinished, that gives 7, or 13 if
    // the run was refused.
    const unsigned long notConvertedCount =
        notConverted.size() + (refused.empty() ? unfinished.size() : snapshot.objects.size());

    writer.StartObject();
    writer.Key("general_information");
    writer.StartObject();
    String(writer, "product", m_label);
    String(writer, "source", snapshot.source.str());
    String(writer, "target", snapshot.target.str());
    Number(writer, "objects_count", snapshot.objects.size());
    Number(writer, "errors_count", ErrorCount(snapshot));
    // What the run read and did not convert: those named below, and in a
    // run that stopped before converting, the objects it holds too.
    Number(writer, "not_converted_count", notConvertedCount);
    if (!refused.empty())
        String(writer, "not_converted_reason", refused);
    // The numeric value of RunEnd is the index, so the words must stay in the order of its values.
    static const char* const kEndWords[] = {"running", "finished", "failed", "terminated"};
    String(writer, "run_end", kEndWords[static_cast<int>(end)]);
    Number(writer, "converted_count", converted);
    if (cut) {
        // Puts together a sentence such as "The conversion failed (exit code 3) during a, b: 5 of
        // 9 objects converted, 4 not converted." The detail is read as a signal number or as an
        // exit code, depending on how the run ended.
        std::string text = end == ReportManager::RunEnd::Terminated
                               ? "The conversion was terminated (signal " + std::to_string(endDetail) + ")"
                               : "The conversion failed (exit code " + std::to_string(endDetail) + ")";
        if (!during.empty())
            text += " during " + during;
        text += ": " + std::to_string(converted) + " of " + std::to_string(snapshot.objects.size()) +
                " objects converted, " + std::to_string(notConvertedCount) + " not converted.";
        String(writer, "run_end_text", text);
    }
    // While this is false, the page leaves out the import texts and counts objects by their
    // conversion status alone.
    writer.Key("import_report");
    writer.Bool(false);
    writer.Key("use_import_log_analyzer");
    writer.Bool(false);
    writer.EndObject();

    // Each object's errors of the conversion; the import adds its own.
    std::map<std::string, unsigned long> errorsOf;
    // Counted in one pass beforehand, so that each object below needs a single lookup instead of a
    // search through all errors. Warnings are left out, as in ObjectText.
    EachErrorName(snapshot, [&](int kind, const std::string& objectName) {
        if (kind != CM_WARNING)
            ++errorsOf[objectName];
    });

    writer.Key("objects");
    writer.StartArray();
    for (const ObjectRow& row : snapshot.objects) {
        // An object without errors has no entry in the map and is written with 0.
        const auto errors = errorsOf.find(row.name.str());
        // Compared by address, since the list points to these very rows; two objects of the same
        // name are thus told apart.
        const bool open = std::find(unfinished.begin(), unfinished.end(), &row) != unfinished.end();
        // In a run cut short, the open objects show how it ended instead of the status they had.
        WriteObject(writer, row, errors == errorsOf.end() ? 0 : errors->second, open ? unfinishedStatus : nullptr);
    }
    writer.EndArray();

    writer.Key("error_table");
    writer.StartArray();
    // Each message is written as it is visited, so no second list of the texts builds up. Warnings
    // are included here, though the objects' error counts leave them out.
    EachError(snapshot, [&](int kind, const std::string& objectName, const std::string& message) {
        WriteError(writer, kind, objectName, message);
    });
    writer.EndArray();

    // Every object the run read, by kind: those it converts (the objects
    // above) and those it names as not converted.
    std::map<std::string, unsigned long> read;
    // A kind found in both lists is added up: 3 tables held by the run and 2 named as not
    // converted give 5. The map also puts the kinds in order of their names.
    for (const ObjectRow& row : snapshot.objects)
        ++read[VQDBGetLogObjectName(static_cast<int>(row.type)).str()];
    for (const auto& entry : notConverted)
        ++read[entry.kind];
    writer.Key("objects_read");
    writer.StartObject();
    for (const auto& [kind, count] : read)
        Number(writer, kind.c_str(), count);
    writer.EndObject();
    writer.Key("not_converted");
    writer.StartArray();
    // The manager's own entries come first, then the objects a cut run left open.
    for (const auto& entry : notConverted) {
        writer.StartObject();
        String(writer, "kind", entry.kind);
        String(writer, "object_name", entry.name);
        String(writer, "note", entry.note);
        writer.EndObject();
    }
    // In a refused run the objects held are part of the count but are not listed one by one;
    // not_converted_reason explains them together.
    if (refused.empty())
        for (const ObjectRow* row : unfinished) {
            // Tells an object that was being converted from one whose turn never came, which gives
            // the two notes below.
            const bool reached = row->status == STATUS_IN_PROGRESS;
            const std::string why = end == ReportManager::RunEnd::Terminated ? "terminated" : "failed";
            writer.StartObject();
            String(writer, "kind", VQDBGetLogObjectName(static_cast<int>(row->type)).str());
            String(writer, "object_name", row->name.str());
            String(writer, "note", reached ? "the conversion " + why + " while it was converted"
                                           : "the conversion " + why + " before it was reached");
            writer.EndObject();
        }
    writer.EndArray();
    writer.EndObject();
}

// Writes the current state of the model into data.js, replacing the file as a whole, so a page
// opened meanwhile reads the previous state. It does nothing before there is a manager with a
// model.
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
    // The errors are read from the model as they are written (the lock is
    // held): a script's findings hold their statements' texts, which a
    // copy at each write would hold once more.
    const ReportSnapshot snapshot = TakeSnapshotOfRows(*model);
    // The folder of the page: a terminated run's last write comes from its
    // stop thread, which asks the driver nothing.
    const std::filesystem::path path = (m_folder.empty() ? ReportFolder() : m_folder) / "data.js";
    // The result is not looked at, because a missing folder makes the write below fail, and that
    // is reported.
    Vqe::MakeOutputFolders(path.parent_path().string());
    // The callback runs before WriteFileWhole returns, so it may refer to the local snapshot.
    if (WriteFileWhole(path, [&](std::FILE* file) { return WriteData(file, snapshot); })) {
        m_failReported = false;
        return;
    }
    // One log line for each series of failures: fail, fail, success, fail logs two. Without the
    // flag a full disk would add a line at every update.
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

// Turns the rows into the wizard's list, one item for each object and in the same order.
ObjectsToWED CObjectsToWizzard::Items(const ReportSnapshot& snapshot)
{
    ObjectsToWED items;
    items.reserve(snapshot.objects.size());
    for (const ObjectRow& row : snapshot.objects) {
        ObjectToWED item{WizardTypeWord(static_cast<int>(row.type)), row.name, WizardStatusWord(row.status)};
        // A table's row count is known once its data is exported; while it
        // is exported, the rows so far once there are some.
        const bool exported = row.status == STATUS_DATA_DOWNLOADED || row.status == STATUS_OK ||
                              row.status == STATUS_OK_WARNING;
        const bool moving = row.status == STATUS_IN_PROGRESS && row.valueCount > 0;
        // A table in progress with 0 rows so far gets no count, one with 500 shows 500, and an
        // exported empty table shows 0. Other kinds of objects never get a count.
        if (row.type == VQDB_DBO_TABLE && (exported || moving))
            item.rows = static_cast<std::int64_t>(row.valueCount);
        items.push_back(std::move(item));
    }
    return items;
}

std::shared_ptr<IEvent> CObjectsToWizzard::MakeEvent(ObjectsToWED items)
{
    return std::make_shared<ExportEvent_ObjectsToWizzard>(std::move(items));
}

// Carries the same items as the event above, in another event type.
std::shared_ptr<IEvent> CObjectsToQuillet::MakeEvent(ObjectsToWED items)
{
    return std::make_shared<QUILLETEvent_ReportToWizzard>(std::move(items));
}

void CObjectsToWizzard::Update()
{
    const auto manager = Manager();
    if (!manager)
        return;
    // Held until the event is sent, so lists from two threads leave in the order in which their
    // snapshots were taken.
    std::lock_guard<std::recursive_mutex> lock(manager->Mutex());
    const auto model = manager->GetModel();
    // After a failed send, later updates end here, before the cost of a snapshot.
    if (!model || !m_sender || m_sendFailed)
        return;
    try {
        // The whole list is sent each time, not just what changed, so a receiver that missed an
        // event is up to date with the next one.
        m_sender->send(MakeEvent(Items(TakeSnapshotOfRows(*model))));
    } catch (const std::exception& error) {
        // The wizard went away: the run goes on without its object list.
        m_sendFailed = true;
        CLogWrapper::WriteTraceF("\nObject list events stopped: %s", error.what());
    }
}

} // namespace ConversionReport
