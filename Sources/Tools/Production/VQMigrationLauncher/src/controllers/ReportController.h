// The launcher's writer of the import results into the report page's data
// file "data.js" of the converter: loaded at start-up, updated with import
// statuses, times and the import errors grouped by message (with advice
// for MySQL-compatible targets), and written back whole at the end. It also
// keeps the final counts that the wizard is sent.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "files/VQFile.h"
#include "import/ImportStat.h"
#include "strings/VQEstring.h"
#include "trace/VQTime.h"

namespace Vqa {

class CReportController {
public:
    static CReportController* GetInstance();

    // Opens and parses workFolder/reportFolder/data.js; 0 when loaded.
    // Raises the file's VQException, or std::runtime_error "can't load json"
    // (no "{") or "can't load report file" (invalid JSON), or
    // std::invalid_argument for a report folder outside the work folder.
    int Init(bool useImportLogAnalyzer, const Vqe::VQEstring& workFolder, const Vqe::VQEstring& reportFolder,
             const Vqe::VQEstring& targetDbms);
    void AddError(std::uint64_t line, const Vqe::VQEstring& message);
    void AddWarning(std::uint64_t line, const Vqe::VQEstring& message);
    void UpadateTypeForObjectsBlock(ObjectType kind, const ImportObjectList& objects);
    void UpadateCommonBlock(const ImportObjectList& objects, std::uint64_t total, std::uint64_t succeeded,
                            std::uint64_t failed, std::uint64_t warned);
    void SetCommentByErrorMessage(const Vqe::VQEstring& message, rapidjson::Value& entry);
    // The rows the converter exported for the object (its value_count).
    std::optional<std::uint64_t> ExportedRows(const std::string& name) const;
    // The rows the converter exported for all the tables it converted: what
    // a whole import loads.
    std::uint64_t ExportedRowsTotal() const;
    // After an import that was stopped: every object the converter converted
    // that the import did not reach is marked "Not started", what an earlier
    // import wrote on it taken off. Returns their names, in the file's order.
    std::vector<std::string> MarkNotStarted(const ImportObjectList& objects);
    // How the import ended, kept for the report page: `end` one of
    // "finished", "failed before its first object", "failed on N objects",
    // "stopped"; `text` the sentence that says so with its cause. Written
    // into general_information as import_end and import_end_text.
    void SetImportEnd(const std::string& end, const std::string& text);
    // Writes the document back through a temporary file renamed over the
    // data file: a failed write leaves the converter's file as it was.
    void CloseReport();

    bool IsInitialized() const { return initialized; }
    std::uint64_t TotalCount() const { return totalCount; }
    std::uint64_t SuccessCount() const { return successCount; }
    std::uint64_t FailedCount() const { return failedCount; }
    std::uint64_t WarningCount() const { return warningCount; }
    const std::map<std::uint64_t, Vqe::VQEstring>& ErrorsByLine() const { return errorsByLine; }
    const std::map<std::uint64_t, Vqe::VQEstring>& WarningsByLine() const { return warningsByLine; }
    rapidjson::Document& Document() { return document; }
    // The data file's text as CloseReport writes it.
    std::string Serialized(std::int64_t seconds);

    static CReportController* m_controller;

private:
    // errors_count of the report page over conversion and import, for the
    // run and for each object.
    void CountErrors(rapidjson::Value& general);

    CReportController() = default;

    bool initialized = false;
    bool useImportLogAnalyzer = false;
    Vqe::VQEstring workFolder;
    Vqe::VQEstring reportFolder;
    Vqe::VQEstring targetDbms;
    std::uint64_t totalCount = 0;
    std::uint64_t successCount = 0;
    std::uint64_t failedCount = 0;
    std::uint64_t warningCount = 0;
    Vqe::VQTime reportStart;
    rapidjson::Document document;
    Vqe::VQFile reportFile;
    std::map<std::uint64_t, Vqe::VQEstring> errorsByLine;
    // Import errors by the name of the object they are charged to.
    std::map<std::string, std::uint64_t> importErrorsByObject;
    std::map<std::uint64_t, Vqe::VQEstring> warningsByLine;
    std::string importEnd;
    std::string importEndText;
};

} // namespace Vqa
