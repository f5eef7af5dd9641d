// The per-pass object loop: for every object of the pass it reads the
// source text, checks that there is something to convert, logs the object,
// converts it alone, writes it and records the outcome in the object's
// options, the report model and the log. The cases that depend on the
// object's type and on the source and target DBMS sit at the steps where
// they apply.
#include "driver/Morvane.h"

#include "extraction/DefinitionGuard.h"
#include "extraction/ObjectNames.h"
#include "extraction/ScriptTextsAside.h"
#include "extraction/TranslatorAccess.h"
#include "output/OutputOptions.h"
#include "reading/helpers/ObjectHelpers.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Path.h"
#include "files/ScriptSize.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "names/converter/NormalizeName.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "report/manager/ReportManager.h"
#include "report/model/ReportStatus.h"
#include "report/progress/ProgressController.h"
#include "runtime/logging/LogWrapper.h"
#include "reading/structure/MemoryStatus.h"
#include "runtime/rules/PcreRegex.h"
#include "texthelpers/TextFileHelpers.h"
#include "runtime/rules/RulesFolder.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using ObjectPtr = std::shared_ptr<IVQDBObjectInfo>;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kPBScripts = 84;
constexpr std::int64_t kCobol = 90;
constexpr std::int64_t kPli = 94;

template <class Owner>
std::string Text(const Owner& owner, const char* name)
{
    return output::Text(owner, name).str();
}

template <class... Args>
std::string Format(const char* format, Args... args)
{
    Vqe::U8CString text;
    text.FormatImpl(format, args...);
    return text.str();
}

void Log(const std::string& text)
{
    CLogWrapper::WriteLog(text.c_str());
}

long Seconds(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
}

void ReportStatus(Morvane& driver, const ObjectPtr& object, ConversionReport::StatusObjects status)
{
    if (auto reports = ReportManager::Factory(&driver))
        reports->SetObjStatus_ToMFAO(object, status);
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           Vqe::U8CString(text.substr(text.size() - end.size())).CompareNoCase(end.c_str()) == 0;
}

// The extension of a script's full name: after its last "_", or its last
// "." when it has no "_", when that is at most four characters.
std::string ScriptExtension(const std::string& name)
{
    std::size_t at = name.rfind('_');
    if (at == std::string::npos)
        at = name.rfind('.');
    if (at == std::string::npos || at == 0 || name.size() - at > 5)
        return {};
    return name.substr(at + 1);
}

} // namespace

// The state of one object while the loop works on it; its export stage
// ends with it, whichever way the object ends.
struct Morvane::ExtractionItem {
    ExtractionItem() = default;
    ExtractionItem(const ExtractionItem&) = delete;
    ExtractionItem& operator=(const ExtractionItem&) = delete;
    ~ExtractionItem()
    {
        if (exportStage)
            exportStage->stop();
    }

    ObjectPtr object;
    Clock::time_point start;
    int type = 0;
    std::string kindName;
    std::string logName;
    Vqe::U8CString source;
    Vqe::U8CString target;
    std::string fileName;
    unsigned long lines = 0;
    bool additional = false;
    bool createdInTranslator = false;
    bool preStarted = false;
    int status = 0;
    ProgressStagePtr exportStage;
};


std::string Morvane::ObjectSummary(const ExtractionItem& item, bool linesPiece, long seconds, std::size_t total,
                                   unsigned long count)
{
    std::string summary;
    if (linesPiece) {
        unsigned long lines = item.lines;
        CVQDBOptionWrapper::GetParam(item.object, "RowsCount", lines);
        unsigned long measured = 0;
        CVQDBOptionWrapper::GetParam(item.object, "MeasuredLinesCount", measured);
        summary += Format(" %ld lines, %ld measured, %lld sec", static_cast<long>(lines), static_cast<long>(measured),
                          static_cast<long long>(seconds));
    }
    summary += Format("%s, %d of %zu", "", static_cast<int>(count), total);
    return summary;
}

void Morvane::ObjectStatusLine(const ExtractionItem& item, const std::string& summary)
{
    if (GetObjectConversionStatus(item.object) != 0)
        Log(Format("\nConverting %s(%s):", VQDBIdentifierTypeToString(static_cast<std::uint64_t>(item.type)).c_str(),
                   item.logName.c_str()));
    const std::string status = output::FlaggedScriptOnly(item.object)
                                   ? std::string(ConversionReport::StatusText(ConversionReport::STATUS_OK_WARNING))
                                   : ConversionStatusToString(GetObjectConversionStatus(item.object)).str();
    // A script's status line counts its statements.
    Vqe::U8CString counts;
    CVQDBOptionWrapper::GetParam(item.object, "StatementCounts", counts);
    Log(" " + status + "." + (counts.IsEmpty() ? std::string() : " " + counts.str() + ".") + summary + ".");
    if (ProgressController* progress = get_ProgressController())
        progress->stopStagePostConversion(item.logName, item.type, item.preStarted);
}

void Morvane::ApplyEmbeddedSqlRule(const ExtractionItem& item)
{
    // A file of an embedded-SQL source in which no SQL was found converts,
    // but with a warning.
    if (Text(m_spDatabaseSession, "SOURCE_TYPE") == "E-SQL/DB-API" && Text(item.object, "IsEmbeddedFound") != "true" &&
        item.status == 0)
        ReportStatus(*this, item.object, ConversionReport::STATUS_OK_WARNING);
}

void Morvane::ExtractRuleOrDefault(const ObjectPtr& object, int type)
{
    const Clock::time_point start = Clock::now();
    bool dirty = false;
    CVQDBOptionWrapper::GetParam(object, "Dirty", dirty);
    if (!dirty)
        return;
    ReportStatus(*this, object, ConversionReport::STATUS_IN_PROGRESS);
    if (auto reports = ReportManager::Factory(this))
        reports->AddObject(object);
    const Vqe::U8CString schema = GetXMLAttribute(object, "schema");
    const Vqe::U8CString name = GetXMLAttribute(object, "object");
    const Vqe::U8CString shown = GetSQLTableName(schema, name, false, m_spDatabaseSession);
    const std::string logName = GetObjectLogName(object).str();
    ProgressController* progress = get_ProgressController();
    if (progress)
        if (ProgressStagePtr stage = progress->startStageExport(logName, type))
            stage->stop();
    const std::string message =
        std::string(type == 10 ? "\nConverting Rule (" : "\nConverting Default (") + shown.str() + ")...";
    if (progress)
        progress->startStagePreConversion(logName, type, false);
    Log(message);

    VQDBObjectInfoList single{object};
    const int status = ConvertObjects(single.begin(), single.end());
    const int written = WriteObject(object, Vqe::U8CString(), schema, name, nullptr);
    CLogWrapper::WriteTraceF("ExtractObjects conversion status set to %d\n", status);
    CVQDBOptionWrapper::SetParam(object, "ConvertStatus", status);
    if (status != 0) {
        OnConvertError(object);
    } else if (written == 0) {
        Log("Ok");
        const long seconds = Seconds(start);
        CVQDBOptionWrapper::SetParam(object, "ConvertTime", seconds);
        if (auto reports = ReportManager::Factory(this))
            reports->SetConvertTime_ToMFAO(object, seconds);
    }
    m_outObjects.insert(object);
    ReportStatus(*this, object, status == 0 ? ConversionReport::STATUS_OK : ConversionReport::STATUS_FAILED);
    reading::ShowGlobalMemStat(m_traceMode, "Object Extractor");
}

void Morvane::SetSynonymAside(const ObjectPtr& object)
{
    ReportStatus(*this, object, ConversionReport::STATUS_OK_WARNING);
    if (auto reports = ReportManager::Factory(this))
        reports->AddObject(object);
    unsigned long warnings = 0;
    CVQDBOptionWrapper::GetParam(object, "WarningsCount", warnings);
    CVQDBOptionWrapper::SetParam(object, "WarningsCount", warnings + 1);
    IncWarningCounter(3);
    CVQDBOptionWrapper::SetParam(object, "ConvertStatus", 0);
    CVQDBOptionWrapper::SetParam(object, "Dirty", false);
    SetLogMes(("Synonym (" + GetObjectFullName(3, object).str() +
               ") will not be converted as separate object, but will be taken into account and original names of "
               "the objects will be used instead of synonyms inside the converted code.")
                  .c_str());
    Log(std::string("\nWarning(conversion): ") + GetLogMes());
}

void Morvane::PrepareScriptObject(ExtractionItem& item)
{
    std::string fullName = m_currentObjectFullName.str();
    std::erase(fullName, '"');
    m_currentObjectFullName = Vqe::U8CString(fullName);
    bool created = false;
    CVQDBOptionWrapper::GetParam(item.object, "TargetObjectCreatedInTranslator", created);
    const std::string extension = ScriptExtension(fullName);
    if (m_inSourceDB.dbmsType == VQDB_DB_4GL_PROGRESS && !extension.empty())
        CVQDBOptionWrapper::SetParam(item.object, "OBJECT_SRC_EXTENSION", Vqe::U8CString(extension));
    MayBeChangeTheSource(item.object, Vqe::U8CString(extension), created);
    if (created) {
        SetAdditionalInfoOfObject(item.object, item.source);
    } else if ((m_inSourceDB.dbmsType == kPli || m_inSourceDB.dbmsType == VQDB_DB_4GL_PROGRESS) &&
               GetOutTargetDB().dbmsType == VQDB_DB_JAVA) {
        const std::string expand = Text(item.object, "EXPAND_FILE");
        if (!expand.empty())
            item.source = Vqe::U8CString(expand + item.source.str() + "\n");
        CVQDBOptionWrapper::SetParam(item.object, "SourceScript", item.source);
        CVQDBOptionWrapper::SetParam(
            item.object, "BodyXML",
            Vqe::U8CString("<Script><Body>" + VQDBEscapeXML(item.source.c_str()).str() + "</Body></Script>"));
    }
    // The first processing of a script records its DDL file; a later one
    // (a further pass) goes back to it and converts the script afresh.
    Vqe::U8CString original;
    CVQDBOptionWrapper::GetParam(item.object, "DDLFileOriginal", original);
    CLogWrapper::WriteTraceF("\nINFO param %s (value: %s)", "DDLFileOriginal", original.c_str());
    if (original.IsEmpty()) {
        Vqe::U8CString ddlFile;
        GetObjDDLFile(item.object, ddlFile);
        CVQDBOptionWrapper::SetParam(item.object, "DDLFileOriginal", ddlFile);
        CLogWrapper::WriteTraceF("\nINFO set param %s (value: %s)", "DDLFileOriginal", ddlFile.c_str());
    } else {
        SetObjDDLFile(item.object, original);
        item.target.Empty();
        CVQDBOptionWrapper::SetParam(item.object, "TargetScript", Vqe::U8CString());
        item.additional = false;
        item.createdInTranslator = false;
    }
}

int Morvane::WriteStoredProcedureToApplication(ExtractionItem& item, const Vqe::U8CString& schema,
                                               const Vqe::U8CString& name)
{
    const std::int64_t target = GetOutTargetDB().dbmsType;
    if (target == VQDB_DB_JAVA)
        return WriteObject(item.object, Vqe::U8CString(item.fileName), schema, name, "java");
    if (target == VQDB_DB_JPL)
        return WriteObject(item.object, Vqe::U8CString(item.fileName), schema, name, "jpl");
    if (target != VQDB_DB_CPP)
        return -1;
    Vqe::U8CString header;
    Vqe::U8CString body;
    if (!CutUpCPPObjectText(Vqe::U8CString(Text(item.object, "TargetScript")), header, body))
        return -1;
    std::string fileName = item.fileName;
    static const Vqe::Rules::PcreRegex kClass("class[\\s]+([\\w]+)[\\s]*{");
    Vqe::Rules::PcreMatch match;
    if (kClass.Search(header.str(), 0, match) && match.matched(1) && !match.group(header.str(), 1).empty())
        fileName = std::string(match.group(header.str(), 1));
    CVQDBOptionWrapper::SetParam(item.object, "TargetScript", header);
    WriteObject(item.object, Vqe::U8CString(fileName), schema, name, "h");
    CVQDBOptionWrapper::SetParam(item.object, "TargetScript", body);
    return WriteObject(item.object, Vqe::U8CString(fileName), schema, name, "cpp");
}

void Morvane::PrepareTranslator(IVQDBSQLTranslator* translator, const ExtractionItem& item)
{
    const char* exportFolder = GetDirExportFiles();
    if (exportFolder && *exportFolder) {
        translator->set_OutputFolder(exportFolder);
        translator->set_DevelopmentFolder(exportFolder);
    }
    if (m_isTestEnvNear) {
        translator->set_TranslatorDevelopmentMode(true);
        if (m_parseOnly)
            translator->set_TranslatorParseOnlyMode(true);
    }
    Vqe::U8CString ddlFile;
    GetObjDDLFile(item.object, ddlFile);
    if (item.type != 13) {
        translator->set_QueryName((item.fileName + ".sql").c_str());
    } else if (m_inSourceDB.dbmsType == kPBScripts && GetOutTargetDB().dbmsType == kPBScripts) {
        translator->set_QueryName(item.object->get_ObjectName().c_str());
    } else {
        translator->set_ConvertingFilePath(Vqe::U8CString(Text(item.object, "FilePath")));
        translator->set_QueryName(Vqe::Path::GetFileName(ddlFile).c_str());
    }
    translator->set_ObjectLogName(item.logName.c_str());
    translator->set_AbsoluteInputFolder(GetIniValueString("common", "dsn"));
    int objectId = -1;
    CVQDBOptionWrapper::GetParam(item.object, "ObjectID", objectId);
    translator->set_ObjectId(objectId);

    const VQDBAttributeMap* attributes = item.object->get_XMLAttributes();
    const auto file = attributes ? attributes->find(Vqe::U8CString("file")) : VQDBAttributeMap::const_iterator();
    if (attributes && file != attributes->end()) {
        m_currentSourceFolder = Vqe::Path::GetDirectory(file->second);
        translator->set_InputFolder(m_currentSourceFolder.c_str());
    } else if (!(item.type == 13 && m_inSourceDB.dbmsType == VQDB_DB_4GL_PROGRESS)) {
        translator->set_InputFolder(Vqe::Path::GetDirectory(GetIniFilePath()).c_str());
    } else {
        const std::string ddl = ddlFile.str();
        const std::size_t slash = ddl.rfind('\\');
        if (slash != std::string::npos) {
            std::string dsn = GetIniValueString("common", "dsn").str();
            while (!dsn.empty() && dsn.back() == '\\')
                dsn.pop_back();
            translator->set_InputFolder((dsn + "\\" + ddl.substr(0, slash + 1)).c_str());
        }
    }
}

int Morvane::ExtractObjects(VQDBObjectInfoList* objects)
{
    static const VQDBObjectInfoList kNone;
    const VQDBObjectInfoList& list = objects ? *objects : kNone;
    const std::size_t total = list.size();
    ProgressController* progress = get_ProgressController();

    if (m_conversionPass > 1 && !list.empty() && progress) {
        progress->initProgress();
        progress->stopPhaseReading_startPhaseConversion(total);
    }
    std::uint32_t count = 0;
    int result = 0;
    if (IVQDBSQLTranslator* translator = TranslatorOf(m_spTranslatorInfo))
        translator->set_BuildVersion(GetSignVerInfo());
    ExecutionList execution;
    PrepareExecuteObjects(m_objectLists, execution);
    const ObjectPtr firstExecute = execution.empty() ? ObjectPtr() : execution.front().second;
    auto countObject = [&] {
        ++count;
        if (m_spSQLConverter)
            CVQDBOptionWrapper::SetOptSetParam(m_spSQLConverter.get(), "ObjectCount", count);
    };

    const DB_VERSION_INFO target = GetOutTargetDB();
    const std::int64_t source = m_inSourceDB.dbmsType;

    for (const ObjectPtr& object : list) {
        if (!object)
            continue;
        ExtractionItem item;
        item.object = object;
        item.start = Clock::now();
        SetCurrentObject(object);
        item.kindName = Text(object, "XMLName");
        item.type = static_cast<int>(VQDBIdentifierStringToType(Vqe::U8CString(item.kindName)));
        item.logName = GetObjectLogName(object).str();

        // An object the target has no kind for is left out; the objects
        // after it are still converted.
        if (!VQDBDBSupportObjectP(item.type, m_spTargetDB)) {
            Log("\nWarning: " + item.kindName + "(" + item.logName + ") is skipped: " +
                GetDbVisibleName(target).str() + " has no objects of this kind.");
            continue;
        }
        if (m_childConversion && item.type == 13)
            CVQDBOptionWrapper::SetParam(object, "Checked", true);
        if (item.type == 10 || item.type == 11) {
            ExtractRuleOrDefault(object, item.type);
            continue;
        }

        bool dirty = false;
        CVQDBOptionWrapper::GetParam(object, "Dirty", dirty);
        item.target = Vqe::U8CString(Text(object, "TargetScript"));
        bool synonymToView = false;
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "SYNONYM_TO_VIEW", synonymToView);
        if (target.dbmsType == VQDB_DB_POSTGRESQL && item.type == 3 && !synonymToView && !GetAssessorIsParentOpt()) {
            SetSynonymAside(object);
            continue;
        }
        GetSourceScript(object, item.source);
        if (!dirty) {
            countObject();
            continue;
        }

        bool created = false;
        CVQDBOptionWrapper::GetParam(object, "TargetObjectCreatedInTranslator", created);
        item.createdInTranslator = created && !item.target.IsEmpty();
        CVQDBOptionWrapper::SetParam(object, "Dirty", false);
        ReportStatus(*this, object, ConversionReport::STATUS_IN_PROGRESS);
        if (auto reports = ReportManager::Factory(this))
            reports->AddObject(object);
        // A sequence that only numbers one serial or identity column
        // arrives with that column: the target's identity numbers it and
        // goes on from the sequence's next value. A statement of its own
        // would make a second sequence that nothing uses.
        const std::string carrier = Text(object, "CarriedBy");
        // Into PostgreSQL a serial's sequence is made by its own script, as
        // the source holds it (name, options, value): the column keeps its
        // default on it, and code that draws from it by name draws the
        // column's keys, not a second series.
        // A run that omits schemas, or makes no sequences, makes serials as
        // serials (SOURCE_SCHEMAS_PLACED).
        const bool serialIntoPostgres = source == VQDB_DB_POSTGRESQL && target.dbmsType == VQDB_DB_POSTGRESQL &&
                                        Text(object, "CarriedByKind") == "serial" &&
                                        Text(m_spDatabaseSession, "SOURCE_SCHEMAS_PLACED") != "1";
        if (item.type == VQDB_DBO_SEQUENCE && !carrier.empty() && !serialIntoPostgres) {
            Log("\n\nSequence(" + item.logName + "): carried by the identity of column " + carrier +
                ", which goes on from its next value; no script of its own.");
            CVQDBOptionWrapper::SetParam(object, "ConvertStatus", 0);
            ReportStatus(*this, object, ConversionReport::STATUS_OK);
            countObject();
            continue;
        }
        m_currentObjectFullName = GetObjectFullName(item.type, object);
        item.additional = !item.target.IsEmpty();

        if (item.type == 13) {
            PrepareScriptObject(item);
        } else if (item.type == 9) {
            if (!item.additional && source != VQDB_DB_ORA)
                SetAdditionalInfoOfObject(object, item.source);
        } else {
            SetAdditionalInfoOfObject(object, item.source);
        }

        unsigned long symbols = 0;
        unsigned long bytes = 0;
        CVQDBOptionWrapper::GetParam(object, "NumberOfSymbols", symbols);
        CVQDBOptionWrapper::GetParam(object, "NumberOfBytes", bytes);
        const std::string header = Format("\n\nExtracting %s(%s, %d bytes, %lu symbols):", item.kindName.c_str(),
                                          item.logName.c_str(), static_cast<int>(bytes), symbols);
        if (!item.additional) {
            if (progress)
                item.exportStage = progress->startStageExport(item.logName, item.type);
            Log(header);
            item.preStarted = false;
        } else {
            Log(Format("\n\nExtracting additional object %s(%s, %d bytes):", item.kindName.c_str(),
                       item.logName.c_str(), static_cast<int>(bytes)));
            item.preStarted = true;
        }

        Vqe::U8CString ddlFile;
        GetObjDDLFile(object, ddlFile);
        const std::string apiTarget = Text(m_spDatabaseSession, "API_TARGET_DB");
        const std::string objectName = object->get_ObjectName().str();
        if (source == VQDB_DB_ORA && target.dbmsType == VQDB_DB_JAVA &&
            Vqe::U8CString(apiTarget).CompareNoCase("hibernate") == 0 && ddlFile.IsEmpty())
            SetObjDDLFile(object, Vqe::U8CString(objectName));
        if (item.type == 7 && !item.createdInTranslator && firstExecute && object != firstExecute)
            SetTranslator(object, false);

        item.fileName = GetObjectFileName(static_cast<unsigned long>(item.type), object).str();

        bool encrypted = false;
        CVQDBOptionWrapper::GetParam(object, "BodyEncrypted", encrypted);
        if (source == VQDB_DB_ORA && !encrypted && EndsWithNoCase(objectName, " (Encrypted)")) {
            encrypted = true;
            CVQDBOptionWrapper::SetParam(object, "BodyEncrypted", true);
        }

        countObject();
        if (source == kCobol && count == total)
            CVQDBOptionWrapper::SetParam(object, "COBOL_LAST_FILE", Vqe::U8CString("1"));
        item.lines = static_cast<unsigned long>(Vqe::GetScriptQuantityLines(item.source).second);

        Vqe::U8CString unreadable;
        CVQDBOptionWrapper::GetParam(object, "SourceFileError", unreadable);
        if (!unreadable.IsEmpty()) {
            // A source file read in part is no source: converting the part
            // would report a cut object as converted.
            Log("\nError(conversion): " + unreadable.str() + ".");
            CVQDBOptionWrapper::SetParam(object, "ConvertStatus", -1);
            CVQDBOptionWrapper::SetParam(object, "ErrorDescription", unreadable);
            if (auto reports = ReportManager::Factory(this))
                reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, object, unreadable);
            Log(header);
            Log(" Failed.");
            Log(ObjectSummary(item, !item.additional || item.type == 9, 0, total, count));
            ReportStatus(*this, object, ConversionReport::STATUS_FAILED);
            continue;
        }
        if (encrypted || (item.source.IsEmpty() && item.target.IsEmpty())) {
            const char* why = encrypted ? "(encrypted)" : "(empty)";
            Log(std::string("Error(conversion): ") + VQDBGetLogObjectName(item.type).str() + " body is not available " +
                why + ".");
            if (auto reports = ReportManager::Factory(this))
                reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, object,
                                         Vqe::U8CString(std::string("body is not available ") + why + "."));
            Log(header);
            Log(" Failed.");
            Log(ObjectSummary(item, !item.additional || item.type == 9, 0, total, count));
            ReportStatus(*this, object, ConversionReport::STATUS_FAILED);
            continue;
        }

        Log(" Ok.");
        if (!item.additional) {
            if (progress)
                progress->startStagePreConversion(item.logName, item.type, true);
            item.preStarted = true;
        } else if (item.exportStage) {
            item.exportStage->stop();
            item.exportStage.reset();
        }
        m_outObjects.insert(object);

        const int outcome = ConvertAndWrite(item, total, count);
        if (outcome == -2) {
            result = -2;
            break;
        }
        if (outcome == -1) {
            result = -1;
            break;
        }
    }

    Vqe::U8CString timezone;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "GENERATE_timezone_posix", timezone);
    if (timezone == "1") {
        if (std::shared_ptr<IObjectDDLGenerator> generator = GetObjectDDLGenerator())
            generator->CreateCmdFileForDatabaseObject("timezone_posix", 6, "StoredProcedure", "timezone_posix", false);
    }
    return result;
}

int Morvane::ConvertAndWrite(ExtractionItem& item, std::size_t total, std::uint32_t count)
{
    const ObjectPtr& object = item.object;
    const DB_VERSION_INFO target = GetOutTargetDB();
    const std::int64_t source = m_inSourceDB.dbmsType;
    const bool statistics = m_statInfo != 0;
    ProgressController* progress = get_ProgressController();

    // 1. The translator of this object.
    IVQDBSQLTranslator* translator = nullptr;
    if (!item.createdInTranslator) {
        m_spTranslatorInfo = m_spSQLConverter ? m_spSQLConverter->get_TranslatorInfo() : nullptr;
        translator = TranslatorOf(m_spTranslatorInfo);
        if (!translator) {
            // Nothing can be converted without one: the run says so instead
            // of ending the pass as if it had converted everything.
            const std::string reason = "the converter plug-in has no translator";
            Log(" Failed.\nError(conversion): " + reason + ".");
            CVQDBOptionWrapper::SetParam(object, "ConvertStatus", -1);
            CVQDBOptionWrapper::SetParam(object, "ErrorDescription", Vqe::U8CString(reason));
            if (auto reports = ReportManager::Factory(this))
                reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, object, Vqe::U8CString(reason));
            ReportStatus(*this, object, ConversionReport::STATUS_FAILED);
            return -1;
        }
        translator->set_StatFlag(static_cast<std::uint16_t>(m_statInfo));
        translator->set_TraceMode(m_traceMode);
    }

    // 2. The line before the conversion.
    auto objectLine = [&] {
        const std::string typeText = VQDBIdentifierTypeToString(static_cast<std::uint64_t>(item.type)).str();
        if (statistics) {
            Log(Format("\nCollecting statistics for %s(%s).", typeText.c_str(), item.logName.c_str()));
        } else {
            Log(Format("\nConverting %s(%s):", typeText.c_str(), item.logName.c_str()));
            if (progress)
                progress->startStagePreConversion(item.logName, item.type, item.preStarted);
        }
    };
    if (item.type == 9) {
        if (!item.additional) {
            if (source != VQDB_DB_ORA)
                CVQDBOptionWrapper::SetParam(object, "RowsCount", item.lines);
            objectLine();
        }
    } else if (item.type == 13) {
        const char* format = item.additional ? "\nCreating file (%s)..."
                             : statistics    ? "\nCollecting statistics for file %s."
                                             : "\nConverting file %s:";
        Log(Format(format, m_currentObjectFullName.c_str()));
    } else {
        CVQDBOptionWrapper::SetParam(object, "RowsCount", item.lines);
        if (!item.additional)
            objectLine();
    }

    // 3-4. Translator settings and the conversion. A long script's texts
    // on its object stand on the side until it is written: they are read
    // only once, for the conversion's own copy.
    extraction::ScriptTextsAside aside(object, extraction::kScriptSourceTexts);
    if (!item.createdInTranslator) {
        PrepareTranslator(translator, item);
        if (source == VQDB_DB_SYBASE && target.dbmsType == VQDB_DB_ORA && item.type == 12) {
            ConvertSybaseTypeToOracle(item);
        } else if (m_statInfo != 4) {
            // The conversion reads the object's own text; this copy of it
            // would only stand beside the copies the conversion makes.
            item.source = Vqe::U8CString();
            VQDBObjectInfoList single{object};
            item.status = ConvertObjects(single.begin(), single.end());
            if (item.status == -2) {
                ReportStatus(*this, object, ConversionReport::STATUS_FAILED);
                return -2;
            }
            if (item.status == 100) {
                Log(" Ok. Empty.");
                CVQDBOptionWrapper::SetParam(object, "ConvertStatus", 0);
                if (progress)
                    progress->stopStagePostConversion(item.logName, item.type, item.preStarted);
                ReportStatus(*this, object, ConversionReport::STATUS_FAILED);
                ApplyEmbeddedSqlRule(item);
                return 0;
            }
            item.fileName = GetObjectFileName(static_cast<unsigned long>(item.type), object).str();
        }
        if (m_isTestEnvNear) {
            translator->set_TranslatorDevelopmentMode(true);
            if (m_parseOnly)
                translator->set_TranslatorParseOnlyMode(true);
        }
    }

    // 5. Names in the target.
    Vqe::U8CString schema;
    Vqe::U8CString name(Text(object, "TargetObjectName"));
    if (name.IsEmpty()) {
        schema = object->get_SchemaName();
        name = object->get_ObjectName();
    } else {
        schema = Vqe::U8CString(Text(object, "TargetObjectSchema"));
    }

    // 6. The names the rules of the writing see.
    if (!item.createdInTranslator && m_spSQLConverter)
        if (std::shared_ptr<IVQDBSQLTranslator> context = m_spSQLConverter->get_Translator()) {
            context->AddParameter("tr_schema", "", "");
            context->AddParameter("tr_object", "", "");
            context->AddParameter("tr_id", "-1", "");
            context->SetParameterInContext("tr_schema", schema);
            context->SetParameterInContext("tr_object", name);
            context->SetParameterInContext("tr_id", "-1");
        }

    // 7-8. The status, and the Oracle package warning.
    CLogWrapper::WriteTraceF("ExtractObjects (2) convertion status set to %d\n", item.status);
    int previous = 0;
    CVQDBOptionWrapper::GetParam(object, "ConvertStatus", previous);
    CVQDBOptionWrapper::SetParam(object, "ConvertStatus", item.status);
    if (item.type == 9 && source == VQDB_DB_ORA) {
        bool excluded = false;
        CVQDBOptionWrapper::GetStrParam(object, "Exclude", excluded);
        if (excluded) {
            static const char* kWarning = "\nWarning: Package body missing or not accessible.";
            object->add_ConvWarning(kWarning);
            IncWarningCounter(9);
            Log(kWarning);
        }
    }

    // 9-10. The write.
    int written = -1;
    if (item.type == 6 && extraction::IsApplicationLanguage(target.dbmsType))
        written = WriteStoredProcedureToApplication(item, schema, name);
    else
        written = WriteObject(object, Vqe::U8CString(item.fileName), schema, name, nullptr);
    if (source == VQDB_DB_MSSQL && target.dbmsType == VQDB_DB_JAVA) {
        Vqe::U8CString kind(item.kindName);
        Vqe::U8CString file(item.fileName);
        WriteConvertionResultInfoXML(kind, schema, file, count == total);
    }
    const long seconds = Seconds(item.start);

    // 12. The outcome.
    if (written < 0)
        output::SetScriptNotWritten(object);
    if (written != 0 && !item.additional) {
        CVQDBOptionWrapper::SetParam(object, "ConvertStatus", written);
        ObjectStatusLine(item, std::string());
    } else if (written == 0 && (item.type == 13 || !item.additional || item.type == 9)) {
        std::string summary;
        if (!item.additional) {
            summary = ObjectSummary(item, true, seconds, total, count);
            CVQDBOptionWrapper::SetParam(object, "TargetObjectCreatedInTranslator", false);
            CVQDBOptionWrapper::SetParam(object, "ConvertTime", seconds);
            if (auto reports = ReportManager::Factory(this))
                reports->SetConvertTime_ToMFAO(object, seconds);
        } else if (item.type == 9) {
            long stored = 0;
            CVQDBOptionWrapper::GetParam(object, "ConvertTime", stored);
            CVQDBOptionWrapper::SetParam(object, "ConvertTime", stored + seconds);
            if (auto reports = ReportManager::Factory(this))
                reports->SetConvertTime_ToMFAO(object, stored + seconds);
            summary = ObjectSummary(item, true, seconds, total, count);
        } else {
            summary = ObjectSummary(item, false, seconds, total, count);
        }
        if (previous == -3)
            if (VQDBMessageList* warnings = object->get_ConvWarnings())
                for (const auto& warning : *warnings)
                    Log("\nWarning: " + warning.str());
        if (VQDBMessageList* infos = object->get_ConvInfos())
            for (const auto& info : *infos)
                Log("\nInfo: " + info.str());
        if (m_spSQLConverter) {
            Vqe::U8CString report;
            m_spSQLConverter->get_ConversionReportLog(m_currentObjectFullName, report);
            if (!report.IsEmpty())
                Log("\n" + report.str());
        }
        ObjectStatusLine(item, summary);
        // The rules write a view's or a sequence's name that is longer than
        // the target keeps in its cut form; the log says which.
        if (CNormalizeName* names = m_spDatabaseSession ? m_spDatabaseSession->GetIdentifierConverter() : nullptr;
            names && (item.type == 2 || item.type == 5))
            names->FitTargetName(name, static_cast<std::uint64_t>(item.type), target);
    } else if (item.status == -1) {
        Log(Format("\nConverting %s(%s):", VQDBIdentifierTypeToString(static_cast<std::uint64_t>(item.type)).c_str(),
                   item.logName.c_str()));
        ObjectStatusLine(item, std::string());
    }

    // 13. The report. A script whose only fault is statements flagged for
    // manual work is converted but for them (its part loads the rest): it
    // is no failed object there, and its warnings count its statements.
    // One whose script was not written failed, whatever its conversion did.
    ReportStatus(*this, object,
                 written < 0                      ? ConversionReport::STATUS_FAILED
                 : item.status == 0               ? ConversionReport::STATUS_OK
                 : output::FlaggedScriptOnly(item.object) ? ConversionReport::STATUS_OK_WARNING
                                                  : ConversionReport::STATUS_FAILED);
    ApplyEmbeddedSqlRule(item);
    // Once its script is written the run reads these texts again only to
    // convert it once more, through their lender: they stay packed on the
    // side rather than stand whole beside its converted text to the end of
    // the run (23 MB for 40,000 CREATE TABLEs). A run that gathers
    // statistics or assesses for a parent reads its objects otherwise, and
    // has them back.
    if (written == 0 && !statistics && !GetAssessorIsParentOpt())
        aside.StayAside();
    return 0;
}

void Morvane::ConvertSybaseTypeToOracle(ExtractionItem& item)
{
    if (ProgressController* progress = get_ProgressController()) {
        progress->stopStagePreConversion_startStageTranslation(item.logName, 12);
        progress->stopStageTranslation(item.logName, 12);
        progress->startStagePostConversion(item.logName, 12);
    }
    static const Vqe::Rules::PcreRegex kAddType("execute sp_addtype (\\w+), \"(.+)\"");
    Vqe::Rules::PcreMatch match;
    const std::string text = item.source.str();
    if (!kAddType.Search(text, 0, match))
        return;
    const std::string script = "CREATE TYPE " + std::string(match.group(text, 1)) + " AS OBJECT (textdoc_typ  " +
                               std::string(match.group(text, 2)) + ");";
    CVQDBOptionWrapper::SetParam(item.object, "TargetScript", Vqe::U8CString(script));
}
