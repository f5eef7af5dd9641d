// ReportManager: the run's report registry and the door to its report model.
//
// The converter's parts register every object they convert or export and
// set its status, figures, warnings and errors here; the report model
// (ConversionReport::CModel) keeps them as a tree that the views turn into
// the report page's data and into the wizard's object list. The summaries
// written at the end of a run are counted from the registered objects.
//
// The model tree kept here:
//   GeneralInformation: "source", "target" (texts)
//   ObjectsInformation/objects[]: one entry per object, its number the
//       object's key, with "name", "type", "status", "value_count",
//       "size_of_bytes", "line_count", "convert_time", "warnings", "error"
// and beside the tree, the model's error table (ErrorTable.h): each
//   error's kind, object name and message.
//
// Export threads set statuses while the main thread converts: every
// operation holds the manager's one (recursive) mutex, which the views'
// updates run under too.
#pragma once

#include "report/model/ReportStatus.h"
#include "report/ConversionReportModel.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

class IMorvaneInternal;
class IVQDBObjectInfo;
class IVQDBOptionSet;
class IVQDBTableInfo;

class ReportManager {
public:
    // The run's report manager, made on first use for that driver.
    static std::shared_ptr<ReportManager> Factory(IMorvaneInternal* driver);
    // The report manager, empty when none has been made.
    static std::shared_ptr<ReportManager> GetObj();
    // Drops the report manager (the end of a run, and tests).
    static void Release();

    // How a run ended, for the report data: it is written again whenever a
    // run ends, so that what the report says is what the wizard's page says.
    enum class RunEnd { Running, Finished, Failed, Terminated };
    // Records the run's end on the report manager (none: nothing to do) and
    // writes the report's views again. detail is the exit code of a failed
    // run and the signal of a terminated one. A terminated run's stop thread
    // calls it while the run's threads may still hold the manager: it waits
    // for them a bounded while and leaves the data as it was after a line on
    // stderr, rather than hang the stop.
    static void EndRun(RunEnd end, int detail);

    explicit ReportManager(IMorvaneInternal* driver);

    // Creates the report model with the run's source and target names.
    void InitMorvaneDataModelForAnOutside();
    // The source and target names again, once the run is connected.
    void RefreshSourceAndTarget();
    std::shared_ptr<ConversionReport::CModel> GetModel() const;
    // The lock the views update under.
    std::recursive_mutex& Mutex() const { return m_mutex; }
    // While it lives, the changes of the report are passed on to the views
    // once, at its end, and only if there were any (CModel::HoldUpdates):
    // those another thread makes meanwhile too. The hold and its release
    // take the manager's lock, under which every change is made; the lock
    // is not kept in between, so that what the holder does meanwhile takes
    // no other lock under it. No manager: nothing held.
    class HeldUpdates {
    public:
        explicit HeldUpdates(std::shared_ptr<ReportManager> manager);
        ~HeldUpdates();
        HeldUpdates(const HeldUpdates&) = delete;
        HeldUpdates& operator=(const HeldUpdates&) = delete;

    private:
        std::shared_ptr<ReportManager> m_manager;
        std::shared_ptr<ConversionReport::CModel> m_model;
    };

    // Registers an object (or table) for the summaries and the model.
    void AddObject(const std::shared_ptr<IVQDBObjectInfo>& object);
    void AddTable(const std::shared_ptr<IVQDBTableInfo>& table);
    void AddObject_ToMFAO(int objectType, const std::shared_ptr<IVQDBObjectInfo>& object);

    void AddError_ToMFAO(ConversionReport::CM_ErrorType kind, const std::shared_ptr<IVQDBObjectInfo>& object,
                         const Vqe::U8CString& text);
    // Whether the object's entry holds an error already (the first one
    // stands for the object).
    bool HasError_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object);
    void AddWarnings_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object, const Vqe::U8CString& text);
    void SetConvertTime_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object, long seconds);
    void SetObjInfo_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object, std::uint64_t valueCount,
                           std::uint64_t sizeOfBytes, std::uint64_t lineCount);
    // Status 4 of an object whose "ConvertStatus" is -2 also records its
    // "ErrorDescription" as its error.
    void SetObjStatus_ToMFAO(const std::shared_ptr<IVQDBObjectInfo>& object, ConversionReport::StatusObjects status);

    // Summaries. GetSummaryReport counts the registered objects of one type
    // (-1: every type) into the run's totals; with totals true it gives the
    // totals line instead. Empty when there is nothing to report.
    void ClearTotalStats();
    Vqe::U8CString GetSummaryReport(int selector, int objectType, bool perType, bool totals);
    Vqe::U8CString GetFinalReport(int selector);
    // The registered objects whose conversion failed (the count the final
    // report names).
    unsigned long GetFailedObjectCount();
    // Those objects, in the order they were registered.
    std::vector<std::shared_ptr<IVQDBObjectInfo>> GetFailedObjects();
    // The files of the objects that failed, one a line.
    Vqe::U8CString GetErrorFileList();
    // Writes that list to the file whole; -1 after an error line that
    // names the file and the system's reason.
    int WriteErrorFileList(const std::filesystem::path& path);
    // The warnings counted per object type (the session's "WARNINGS_COUNT"),
    // then the warnings given to the report, by text.
    Vqe::U8CString GetParserWarningsSummary();
    // The per-type lines of an option set's "WARNINGS_COUNT".
    static Vqe::U8CString WarningCountsText(IVQDBOptionSet* session);

    // Pieces of the assessment report.
    void addMigrationServicesProposal(std::ostream& stream, const Vqe::U8CString& source, const Vqe::U8CString& target,
                                      bool withContact);
    Vqe::U8CString GetAssessmentHTMLReportHeader();
    Vqe::U8CString GetCommonHTMLReportHeader(const Vqe::U8CString& title);
    // The converted objects per schema and type as an HTML table.
    void WriteAssessmentSchemaReport(std::ostream& stream);

    IMorvaneInternal* Driver() const { return m_driver; }

    // An object of the source that the run does not convert (an aggregate,
    // a rule, ...): named on the report page with its kind and what became
    // of it.
    struct NotConvertedEntry {
        std::string kind;
        std::string name;  // schema.name as the log shows it
        std::string note;
    };
    void AddNotConverted(NotConvertedEntry entry);
    std::vector<NotConvertedEntry> NotConverted() const;

    // A run that stops before it converts anything (its rule set is damaged
    // or holds nothing for the direction): each object it read is not
    // converted, for the reason the log gives; one the report holds already
    // (a file of SQL) fails with it, the others are named as not converted.
    void RefuseRun(const std::vector<std::shared_ptr<IVQDBObjectInfo>>& objects, const std::string& reason);
    // The reason of a refused run, "" for a run that converted.
    std::string RefusedRunReason() const;

    // The run's end as EndRun recorded it, with its exit code or signal.
    RunEnd GetRunEnd() const;
    int GetRunEndDetail() const;

    // A part of a converted object (a table's index, key, check or comment)
    // that the run left out, by its kind ("index", "foreign key", ...).
    void AddLeftOutPart(const std::string& kind);
    // What the run left for manual work besides the failed objects: the
    // parts left out and the source objects it does not convert. A run with
    // any is no success.
    unsigned long GetLeftForManualWorkCount() const;
    // Those counts by kind ("2 aggregate, 1 index"); empty when none.
    std::string LeftForManualWorkByKind() const;

private:
    struct Registered {
        std::shared_ptr<IVQDBObjectInfo> object;
        int type = -1;
    };
    struct Totals {
        unsigned long objects = 0, ok = 0, failed = 0, skipped = 0, generated = 0, warnings = 0;
    };

    // The object's entry of the model; null when it has none, after a trace
    // line naming what failed unless what is null.
    IDataModelElement* EntryLocked(const std::shared_ptr<IVQDBObjectInfo>& object, const char* what);
    void SetNumberLocked(IDataModelElement* entry, const char* name, unsigned long value);
    void AddErrorLocked(int kind, const Vqe::U8CString& objectName, const Vqe::U8CString& text);
    static Vqe::U8CString NameOf(const std::shared_ptr<IVQDBObjectInfo>& object);

    IMorvaneInternal* m_driver;
    mutable std::recursive_mutex m_mutex;
    std::shared_ptr<ConversionReport::CModel> m_model;
    std::vector<Registered> m_objects;
    std::vector<NotConvertedEntry> m_notConverted;
    std::string m_refusedRunReason;
    RunEnd m_runEnd = RunEnd::Running;
    int m_runEndDetail = 0;
    std::vector<std::string> m_leftOutParts;
    std::map<const IVQDBObjectInfo*, std::size_t> m_index;
    std::map<std::string, unsigned long> m_warningCounts;
    Totals m_totals;
};
