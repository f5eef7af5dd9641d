#include "report/manager/ReportManager.h"

#include "report/manager/ReportTexts.h"
#include "report/model/HtmlText.h"
#include "report/model/WholeFile.h"

#include "text/SystemError.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

std::mutex g_instanceMutex;
std::shared_ptr<ReportManager> g_instance;

unsigned long KeyOf(const IVQDBObjectInfo* object)
{
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(object));
}

IDataModelElementArray* ListOf(ConversionReport::CModel& model, const char* root, const char* list)
{
    IDataModelElement* top = model.Root(root);
    return top ? top->Get(list)->cast<IDataModelElementArray>() : nullptr;
}

// "table" becomes "Tables", "stored procedure" "Stored procedures".
std::string TypeTitle(int type)
{
    std::string title = VQDBGetLogObjectName(type).str();
    if (title.empty())
        return "Objects";
    title += "s";
    if (title[0] >= 'a' && title[0] <= 'z')
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
    return title;
}

} // namespace

std::shared_ptr<ReportManager> ReportManager::Factory(IMorvaneInternal* driver)
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance)
        g_instance = std::make_shared<ReportManager>(driver);
    return g_instance;
}

std::shared_ptr<ReportManager> ReportManager::GetObj()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    return g_instance;
}

void ReportManager::Release()
{
    std::shared_ptr<ReportManager> gone;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    gone.swap(g_instance);
}

void ReportManager::EndRun(RunEnd end, int detail)
{
    const std::shared_ptr<ReportManager> manager = GetObj();
    if (!manager)
        return;
    std::unique_lock<std::recursive_mutex> lock(manager->m_mutex, std::defer_lock);
    // The run's threads hold the lock only for one update at a time; one
    // stuck in a write to a wizard that went away must not keep a stopped
    // run from ending.
    for (int tries = 0; tries < 300 && !lock.try_lock(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!lock.owns_lock()) {
        static const char kBusy[] = "\nThe report data is left as the run last wrote it: the run kept it busy.\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kBusy, sizeof kBusy - 1);
        return;
    }
    manager->m_runEnd = end;
    manager->m_runEndDetail = detail;
    if (manager->m_model)
        manager->m_model->UpdateManual();
}

ReportManager::RunEnd ReportManager::GetRunEnd() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_runEnd;
}

int ReportManager::GetRunEndDetail() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_runEndDetail;
}

ReportManager::ReportManager(IMorvaneInternal* driver) : m_driver(driver) {}

void ReportManager::InitMorvaneDataModelForAnOutside()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_model = std::make_shared<ConversionReport::CModel>();
    Vqe::U8CString source, target;
    if (m_driver)
        m_driver->GetRealSourceAndTargetNames(source, target);
    // Set before any view exists: nothing to update yet.
    IDataModelElement* general = m_model->Root("GeneralInformation");
    general->Get("source")->cast<IDataModelElementString>()->SetString(source);
    general->Get("target")->cast<IDataModelElementString>()->SetString(target);
}

void ReportManager::RefreshSourceAndTarget()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_model || !m_driver)
        return;
    Vqe::U8CString source, target;
    m_driver->GetRealSourceAndTargetNames(source, target);
    IDataModelElement* general = m_model->Root("GeneralInformation");
    general->Get("source")->cast<IDataModelElementString>()->SetString(source);
    general->Get("target")->cast<IDataModelElementString>()->SetString(target);
}

std::shared_ptr<ConversionReport::CModel> ReportManager::GetModel() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_model;
}

Vqe::U8CString ReportManager::NameOf(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return Vqe::U8CString();
    Vqe::U8CString schema = object->get_SchemaName();
    Vqe::U8CString name = object->get_ObjectName();
    Vqe::U8CString text = name;
    if (!schema.IsEmpty()) {
        text = schema;
        text += ".";
        text += name;
    }
    return text.Trim();
}

void ReportManager::AddObject(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_index.find(object.get()) != m_index.end())
        return;
    m_index.emplace(object.get(), m_objects.size());
    m_objects.push_back(Registered{object, ConversionReport::ObjectTypeOf(object)});
    AddObject_ToMFAO(m_objects.back().type, object);
}

void ReportManager::AddNotConverted(NotConvertedEntry entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_notConverted.push_back(std::move(entry));
}

std::vector<ReportManager::NotConvertedEntry> ReportManager::NotConverted() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_notConverted;
}

void ReportManager::RefuseRun(const std::vector<std::shared_ptr<IVQDBObjectInfo>>& objects, const std::string& reason)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_refusedRunReason = reason;
    // An object the report holds already (a file of SQL is there once it
    // is read) fails with the reason; the others are named.
    for (const std::shared_ptr<IVQDBObjectInfo>& object : objects) {
        if (!object)
            continue;
        if (EntryLocked(object, nullptr)) {
            SetObjStatus_ToMFAO(object, ConversionReport::STATUS_FAILED);
            if (!HasError_ToMFAO(object))
                AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, object, Vqe::U8CString(reason.c_str()));
            continue;
        }
        // Names with a control character left the lists before the run
        // got this far (they fail alone): the name stands as it is.
        m_notConverted.push_back({VQDBGetLogObjectName(ConversionReport::ObjectTypeOf(object)).str(),
                                  NameOf(object).str(), reason});
    }
    // The run ends here, before the step that shows the report its end.
    if (m_model)
        m_model->UpdateManual();
}

std::string ReportManager::RefusedRunReason() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_refusedRunReason;
}

void ReportManager::AddLeftOutPart(const std::string& kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_leftOutParts.push_back(kind);
}

unsigned long ReportManager::GetLeftForManualWorkCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<unsigned long>(m_leftOutParts.size() + m_notConverted.size());
}

std::string ReportManager::LeftForManualWorkByKind() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::map<std::string, unsigned long> counts;
    for (const NotConvertedEntry& entry : m_notConverted)
        ++counts[entry.kind];
    for (const std::string& kind : m_leftOutParts)
        ++counts[kind];
    std::string text;
    for (const auto& [kind, count] : counts)
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    return text;
}

void ReportManager::AddTable(const std::shared_ptr<IVQDBTableInfo>& table)
{
    AddObject(std::static_pointer_cast<IVQDBObjectInfo>(table));
}

void ReportManager::AddObject_ToMFAO(int objectType, const std::shared_ptr<IVQDBObjectInfo>& object)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_model || !object)
        return;
    CommonDataModelForAnOutside::AddDBObjectToDataModelElement(m_model, objectType, object);
}

IDataModelElement* ReportManager::EntryLocked(const std::shared_ptr<IVQDBObjectInfo>& object, const char* what)
{
    IDataModelElement* entry = nullptr;
    if (m_model && object) {
        if (auto* list = ListOf(*m_model, CommonDataModelForAnOutside::obj_info, CommonDataModelForAnOutside::objects))
            entry = list->FindByValue(KeyOf(object.get()));
    }
    if (!entry && what)
        CLogWrapper::WriteTraceF("\n Warning!!! :%s fail \n", what);
    return entry;
}

ReportManager::HeldUpdates::HeldUpdates(std::shared_ptr<ReportManager> manager) : m_manager(std::move(manager))
{
    if (!m_manager)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_manager->m_mutex);
    m_model = m_manager->m_model;
    if (m_model)
        m_model->HoldUpdates();
}

ReportManager::HeldUpdates::~HeldUpdates()
{
    if (!m_model)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_manager->m_mutex);
    m_model->ReleaseUpdates();
}

void ReportManager::SetNumberLocked(IDataModelElement* entry, const char* name, unsigned long value)
{
    if (auto* number = entry->Get(name)->cast<IDataModelElementNumber>())
        number->SetValue(value);
}

void ReportManager::AddErrorLocked(int kind, const Vqe::U8CString& objectName, const Vqe::U8CString& text)
{
    // The model's error table, not its tree: a script's thousands of
    // findings, each with its statement's text, took a kilobyte and more
    // each as elements of the tree. The texts are taken up to a first NUL,
    // as the tree's texts kept them.
    m_model->Errors().Add(kind, objectName.c_str(), text.c_str());
    m_model->Update();
}

void ReportManager::AddError_ToMFAO(ConversionReport::CM_ErrorType kind, const std::shared_ptr<IVQDBObjectInfo>& object,
                                    const Vqe::U8CString& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_model)
        return;
    // The object's own entry keeps its first error; an object the model does
    // not list still gets its line in the error table.
    if (IDataModelElement* entry = EntryLocked(object, nullptr)) {
        auto* error = entry->Get("error")->cast<IDataModelElementString>();
        if (error && error->GetString().IsEmpty())
            error->SetString(text);
    }
    AddErrorLocked(kind, NameOf(object), text);
}

bool ReportManager::HasError_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_model)
        return false;
    IDataModelElement* entry = EntryLocked(object, nullptr);
    if (!entry)
        return false;
    auto* error = entry->Get("error")->cast<IDataModelElementString>();
    return error && !error->GetString().IsEmpty();
}

void ReportManager::AddWarnings_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object, const Vqe::U8CString& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ++m_warningCounts[text.str()];
    if (!m_model)
        return;
    IDataModelElement* entry = EntryLocked(object, " AddWarnings_ToMFAO");
    if (!entry)
        return;
    auto* warnings = entry->Get("warnings")->cast<IDataModelElementString>();
    if (!warnings)
        return;
    Vqe::U8CString line = warnings->GetString().IsEmpty() ? Vqe::U8CString() : Vqe::U8CString("\n");
    line += text;
    warnings->Append(line);
}

void ReportManager::SetConvertTime_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object, long seconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_model)
        return;
    if (IDataModelElement* entry = EntryLocked(object, " SetConvertTime_ToMFAO"))
        SetNumberLocked(entry, "convert_time", static_cast<unsigned long>(seconds < 0 ? 0 : seconds));
}

void ReportManager::SetObjInfo_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object, std::uint64_t valueCount,
                                      std::uint64_t sizeOfBytes, std::uint64_t lineCount)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_model)
        return;
    // One trace line per figure that finds no entry.
    const struct {
        const char* name;
        std::uint64_t value;
    } figures[] = {{"value_count", valueCount}, {"size_of_bytes", sizeOfBytes}, {"line_count", lineCount}};
    for (const auto& figure : figures) {
        const std::string what = std::string(figure.name) + " SetObjInfo_ToMFAO";
        if (IDataModelElement* entry = EntryLocked(object, what.c_str()))
            SetNumberLocked(entry, figure.name, static_cast<unsigned long>(figure.value));
    }
}

void ReportManager::SetObjStatus_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object,
                                        ConversionReport::StatusObjects status)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_model)
        return;
    if (status == ConversionReport::STATUS_FAILED && object) {
        int convertStatus = 0;
        CVQDBOptionWrapper::GetOptSetParam<int>(object.get(), "ConvertStatus", convertStatus);
        if (convertStatus == -2) {
            Vqe::U8CString description;
            CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(object.get(), "ErrorDescription", description);
            AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, object, description);
        }
    }
    if (IDataModelElement* entry = EntryLocked(object, " SetObjStatus_ToMFAO"))
        SetNumberLocked(entry, "status", static_cast<unsigned long>(status));
}

void ReportManager::ClearTotalStats()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_totals = Totals{};
}

Vqe::U8CString ReportManager::GetSummaryReport(int selector, int objectType, bool perType, bool totals)
{
    (void)selector;
    (void)perType;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Vqe::U8CString text;
    if (totals) {
        if (m_totals.objects == 0)
            return text;
        text.Format("Total: %lu, converted %lu, failed %lu, skipped %lu, generated %lu, with warnings %lu",
                    m_totals.objects, m_totals.ok, m_totals.failed, m_totals.skipped, m_totals.generated,
                    m_totals.warnings);
        return text;
    }
    Totals counts;
    for (const Registered& registered : m_objects) {
        if (objectType != -1 && registered.type != objectType)
            continue;
        ++counts.objects;
        switch (ConversionReport::GetObjectConversionStatus(registered.object)) {
        case 0: ++counts.ok; break;
        case 2: ++counts.skipped; break;
        case 3: ++counts.generated; break;
        default: ++counts.failed; break;
        }
        VQDBMessageList* warnings = registered.object->get_ConvWarnings();
        if (warnings && !warnings->empty())
            ++counts.warnings;
    }
    if (counts.objects == 0)
        return text;
    m_totals.objects += counts.objects;
    m_totals.ok += counts.ok;
    m_totals.failed += counts.failed;
    m_totals.skipped += counts.skipped;
    m_totals.generated += counts.generated;
    m_totals.warnings += counts.warnings;
    const std::string kind = objectType == -1 ? std::string("All objects") : TypeTitle(objectType);
    text.Format("%s: %lu, converted %lu, failed %lu, skipped %lu, generated %lu, with warnings %lu", kind.c_str(),
                counts.objects, counts.ok, counts.failed, counts.skipped, counts.generated, counts.warnings);
    return text;
}

unsigned long ReportManager::GetFailedObjectCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    unsigned long failed = 0;
    for (const Registered& registered : m_objects) {
        const int status = ConversionReport::GetObjectConversionStatus(registered.object);
        if (status != 0 && status != 2 && status != 3)
            ++failed;
    }
    return failed;
}

std::vector<std::shared_ptr<IVQDBObjectInfo>> ReportManager::GetFailedObjects()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::shared_ptr<IVQDBObjectInfo>> failed;
    for (const Registered& registered : m_objects) {
        const int status = ConversionReport::GetObjectConversionStatus(registered.object);
        if (status != 0 && status != 2 && status != 3)
            failed.push_back(registered.object);
    }
    return failed;
}

Vqe::U8CString ReportManager::GetFinalReport(int selector)
{
    (void)selector;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const unsigned long failed = GetFailedObjectCount();
    Vqe::U8CString text;
    const unsigned long left = GetLeftForManualWorkCount();
    if (m_objects.empty())
        text = "No objects were converted.";
    else if (failed == 0 && left == 0)
        text.Format("All %lu objects were converted.", static_cast<unsigned long>(m_objects.size()));
    else if (failed == 0)
        text.Format("All %lu objects were converted, but %lu source objects or parts of them are left for manual "
                    "work (%s); see the log and the report.",
                    static_cast<unsigned long>(m_objects.size()), left, LeftForManualWorkByKind().c_str());
    else if (left == 0)
        text.Format("%lu of %lu objects failed; see the log and the report for the errors.", failed,
                    static_cast<unsigned long>(m_objects.size()));
    else
        text.Format("%lu of %lu objects failed, and %lu source objects or parts of them are left for manual work "
                    "(%s); see the log and the report for the errors.",
                    failed, static_cast<unsigned long>(m_objects.size()), left, LeftForManualWorkByKind().c_str());
    return text;
}

Vqe::U8CString ReportManager::GetErrorFileList()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Vqe::U8CString text;
    std::set<std::string> listed;
    for (const Registered& registered : m_objects) {
        const int status = ConversionReport::GetObjectConversionStatus(registered.object);
        if (status == 0 || status == 2 || status == 3)
            continue;
        Vqe::U8CString file;
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(registered.object.get(), "FilePath", file);
        if (file.IsEmpty() || !listed.insert(file.str()).second)
            continue;
        text += file;
        text += "\n";
    }
    return text;
}

int ReportManager::WriteErrorFileList(const std::filesystem::path& path)
{
    const Vqe::U8CString list = GetErrorFileList();
    if (WriteFileWhole(path, list.str()))
        return 0;
    CSystemError error;
    const Vqe::U8CString action = "Creating Error list file " + path.string();
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", error.GetErrorMessage(action.c_str()));
    return -1;
}

Vqe::U8CString ReportManager::WarningCountsText(IVQDBOptionSet* session)
{
    Vqe::U8CString text;
    std::map<std::int32_t, std::uint64_t> counts;
    if (session)
        CVQDBOptionWrapper::GetOptSetParam(session, "WARNINGS_COUNT", counts);
    for (const auto& [type, count] : counts) {
        if (count)
            text.AppendFormat("\n%s: %llu warnings", TypeTitle(type).c_str(), static_cast<unsigned long long>(count));
    }
    return text;
}

Vqe::U8CString ReportManager::GetParserWarningsSummary()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Vqe::U8CString text;
    // The counts per object type that the conversion kept in the session,
    // then the warnings the report was given, by text.
    if (const auto session = m_driver ? m_driver->GetDatabaseSession() : nullptr)
        text = WarningCountsText(session.get());
    for (const auto& [warning, count] : m_warningCounts)
        text.AppendFormat("\n%lu x %s", count, warning.c_str());
    return text;
}

void ReportManager::addMigrationServicesProposal(std::ostream& stream, const Vqe::U8CString& source,
                                                 const Vqe::U8CString& target, bool withContact)
{
    Vqe::U8CString first;
    first.Format(ReportTexts::strMigrationServicesProposal1.c_str(), HtmlText::Escape(source).c_str(),
                 HtmlText::Escape(target).c_str());
    stream << "<p>" << first.str() << "</p>\n<p>" << ReportTexts::strMigrationServicesProposal2 << "</p>\n";
    // A build names no contact unless its deployment set one.
    if (withContact && *ReportTexts::kSalesContact) {
        Vqe::U8CString contact;
        contact.Format(ReportTexts::strMigrationServicesProposal3.c_str(),
                       HtmlText::Escape(ReportTexts::kSalesContact).c_str());
        stream << "<p>" << contact.str() << "</p>\n";
    }
}

Vqe::U8CString ReportManager::GetAssessmentHTMLReportHeader()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // One entry per package of the run, so that closing a group also
    // closes the package rows below it.
    std::string entries;
    std::set<std::string> seen;
    for (const Registered& registered : m_objects) {
        if (registered.type != VQDB_DBO_PACKAGE)
            continue;
        const std::string name = HtmlText::ScriptString("_" + NameOf(registered.object).str());
        if (seen.insert(name).second)
            entries += "," + name;
    }
    Vqe::U8CString text;
    text.Format(ReportTexts::strAssessmentHeader.c_str(), entries.c_str());
    return text;
}

Vqe::U8CString ReportManager::GetCommonHTMLReportHeader(const Vqe::U8CString& title)
{
    Vqe::U8CString text = "<HTML><head><meta charset=\"UTF-8\">\n"
                          "<link rel=\"stylesheet\" href=\"./stylesheet.css\" type=\"text/css\">\n"
                          "<script type=\"text/javascript\">\n";
    text += ReportTexts::TableFormatConvertFunction;
    text += "</script>\n</head>\n<title>";
    text += HtmlText::Escape(title);
    text += "</title><BODY onload=\"toTableNumberFormat()\">";
    return text;
}

void ReportManager::WriteAssessmentSchemaReport(std::ostream& stream)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::map<std::string, std::map<int, unsigned long> > bySchema;
    for (const Registered& registered : m_objects)
        ++bySchema[registered.object->get_SchemaName().str()][registered.type];
    stream << "<table class=\"schemas\">\n<tr><th>Schema</th><th>Object type</th><th>Objects</th></tr>\n";
    for (const auto& [schema, types] : bySchema) {
        for (const auto& [type, count] : types) {
            stream << "<tr><td>" << HtmlText::Escape(schema).str() << "</td><td>"
                   << HtmlText::Escape(VQDBGetLogObjectName(type)).str() << "</td><td class=\"tableNumber\">" << count
                   << "</td></tr>\n";
        }
    }
    stream << "</table>\n";
}
