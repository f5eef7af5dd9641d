// The run's one converter plug-in: created once, handed the sinks, the
// source session, the target description and the settings document, and on
// every later call only its translator refreshed. Also the translation
// progress hook and the translator's view of the object being converted.
#include "driver/Morvane.h"

#include "reading/session/SessionText.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/VQDBDatabaseInfo.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Path.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "names/converter/NormalizeName.h"
#include "options/XMLOptionsBuilder.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "platform/Compat.h"
#include "report/assessment/TargetsAnalyzer.h"
#include "report/progress/ProgressController.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/plugins/PluginHelpers.h"
#include "runtime/rules/RulesFolder.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Hooked up by InitConverter through set_SpecificCallBack, with the progress controller as its
// parameter. The controller's answer goes back to the converter as it is; without a controller the
// answer is 0.
int TranslationProgress(void* parameter, std::uint64_t stage, std::uint64_t stageCount, Vqe::U8CString stageName,
                        std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    auto* progress = static_cast<ProgressController*>(parameter);
    if (!progress)
        return 0;
    return progress->translatorCallback(static_cast<unsigned>(stage), static_cast<unsigned>(stageCount),
                                        stageName.c_str(), static_cast<unsigned>(a), static_cast<unsigned>(b),
                                        static_cast<unsigned>(c));
}

// GetParam's own answer is dropped, so a caller can't tell an absent option from an empty one. The
// callers here each compare the text with one expected word and treat everything else alike.
std::string SessionOption(const std::shared_ptr<IVQDBDatabaseSession>& session, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(session, name, value);
    return value.c_str();
}

bool EqualsNoCase(const std::string& text, const char* word)
{
    return Vqe::U8CString(text.c_str()).CompareNoCase(word) == 0;
}

// The part of the result folder's stem from its first "_": the processes of
// one multi-process run write different patterns logs.
std::string RunSuffix(const char* dir)
{
    // The argument is a switch value and may be null; building a std::string from null would be
    // undefined.
    if (!dir)
        return {};
    std::string path = dir;
    // "/work/job_12_3.tmp" gives the last part "job_12_3.tmp", the stem "job_12_3" and the result
    // "_12_3". Without an underscore the whole stem comes back, and a path that ends in a slash
    // gives an empty text.
    const std::size_t slash = path.find_last_of("/\\");
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    // Only the last extension is cut, and a dot in first place is no extension: ".job_1" stays
    // whole and gives "_1".
    if (dot != std::string::npos && dot > 0)
        last = last.substr(0, dot);
    const std::size_t underscore = last.find('_');
    return underscore == std::string::npos ? last : last.substr(underscore);
}

// The pointer is borrowed: it is good only while a shared_ptr, in CreateConverter
// m_spTranslatorInfo, holds the object. An empty info gives null, which the caller tests.
IVQDBSQLTranslator* AsTranslator(const std::shared_ptr<IVQDBSQLTranslatorInfo>& info)
{
    // The info interface is the translator's only base: a static downcast,
    // not a dynamic one across the libraries' type information.
    return static_cast<IVQDBSQLTranslator*>(info.get());
}

// Which grammar module the source needs, and whether its folder is there
// beside the programs.
std::string MissingGrammarText(const DB_VERSION_INFO& source)
{
    const std::string module = GetParserModuleName(source).str();
    const std::filesystem::path folder =
        std::filesystem::path(Vqe::Path::GetDirectory(Vqe::Compat::GetCurrentProcessExePath()).str()) / "Grammar" / module;
    // The overload with an error code does not throw, so a folder that can't be examined counts as
    // missing and the user still gets a message.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return "The grammar module \"" + module + "\" of the source is not installed (" + folder.string() +
               " is missing): this source's scripts cannot be converted";
    return "The grammar module \"" + module + "\" of the source (" + folder.string() +
           ") does not load: a file of it is damaged or does not fit the others; reinstall the grammar";
}

} // namespace

// Answers 0 on success and -1 on failure. The setup block runs in the order log, profiler, source,
// target, settings; the part after it runs on each call that gets that far, because the translator
// is fetched anew.
int Morvane::CreateConverter(const Vqe::U8CString& extraSettings)
{
    if (!m_spSQLConverter) {
        // Creation can fail in two ways, by an exception or by an empty pointer, and both become
        // -1. The try covers the creation alone, so what InitConverter throws passes through to
        // the caller.
        try {
            m_spSQLConverter = PluginHelpers::CreateConverter();
        } catch (const std::exception& e) {
            CLogWrapper::WriteTrace((std::string("Morvane: ") + e.what() + ".").c_str());
            return -1;
        }
        if (!m_spSQLConverter)
            return -1;
        m_spSQLConverter->set_Log(m_spLog);
        if (m_spSQLConverter->set_Profiler(m_spProfiler) < 0)
            return -1;
        if (m_spSQLConverter->set_SourceDatabaseInfo(m_spDatabaseSession) < 0) {
            std::shared_ptr<IVQDBErrorInfo> error;
            m_spSQLConverter->get_LastError(error);
            // The text from ErrorText is a temporary that lives to the end of this statement, long
            // enough to be copied. Without an error object the description is empty and the
            // messages are still written.
            std::string description = error ? reading::ErrorText(*error, &IVQDBErrorInfo::get_Description).c_str() : "";
            // The cut applies to the description alone; the grammar text is added afterwards and
            // stays whole.
            if (description.size() > 511)
                description.resize(511);
            CLogWrapper::WriteTrace(("\nError: " + description + "\n").c_str());
            CLogWrapper::WriteTrace("VQDBNSQLConverter set_SourceDatabaseInfo failed\n");
            // Nothing converts without the source's grammar: the user reads
            // why on the screen and in the log, not only in the trace.
            CLogWrapper::WriteLog(("\nError: " + description + ". " + MissingGrammarText(m_inSourceDB) + "\n").c_str());
            return -1;
        }
        // SetTranslator tests the same two conditions before it uses this singleton, so keep the
        // two places in step.
        if (GetAssessorIsParentOpt() && !m_defsFolder.IsEmpty())
            TargetsAnalyzer::GetInstance().set_DefsRulesPath(m_defsFolder.c_str());
        const DB_VERSION_INFO target = GetOutTargetDB();
        auto targetInfo = std::make_shared<CVQDBDatabaseInfo>(target.dbmsType, target.dbmsSubType,
                                                              target.majorVersion, target.minorVersion,
                                                              target.subMinorVersion);
        if (m_spSQLConverter->set_TargetDatabaseInfo(targetInfo) < 0) {
            CLogWrapper::WriteTrace("VQDBNSQLConverter set_TargetDatabaseInfo failed\n");
            return -1;
        }
        InitConverter(extraSettings);
    }

    m_spTranslatorInfo = m_spSQLConverter->get_TranslatorInfo();
    // With no translator these settings are skipped and the call still succeeds.
    if (IVQDBSQLTranslator* translator = AsTranslator(m_spTranslatorInfo)) {
        translator->set_ExecuteFolder(Vqe::Path::GetDirectory(Vqe::Compat::GetCurrentProcessExePath()).c_str());
        if (translator->set_NamesKeeper(m_pNamesKeeper) < 0) {
            CLogWrapper::WriteTrace("Set set_NamesKeeper failed\n");
            return -1;
        }
        // The path is made once and kept in the member, so later calls hand a refreshed translator
        // the same file. With m_impDir "/out", a stamp S and /DIR "/tmp/job_3.dir" in a
        // multi-process run it is "/out/PatternsLogs/S _3.xml".
        if (EqualsNoCase(SessionOption(m_spDatabaseSession, "PATTERNS_LOGS"), "yes") &&
            m_patternsLogFilePath.IsEmpty()) {
            char stamp[64] = {};
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            // Dashes stand between the hours, minutes and seconds because a colon is not allowed
            // in file names on every system.
            std::strftime(stamp, sizeof stamp, "%F %H-%M-%S", &local);
            std::string path = std::string(m_impDir.c_str()) + "/PatternsLogs/" + stamp;
            bool multiprocess = false;
            CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "MULTIPROCESS_CONVERSION", multiprocess);
            if (multiprocess)
                path += " " + RunSuffix(GetSwitchValue("/DIR"));
            path += ".xml";
            m_patternsLogFilePath = path.c_str();
        }
        // Handed over on each refresh, even when empty because the option is off.
        translator->set_PatternsLogFileName(m_patternsLogFilePath.c_str());
    }
    // Only the presence of the switch counts, not its value.
    if (GetSwitchValue("/DEVELOPERMODE"))
        m_spSQLConverter->set_ConverterDevelopmentMode(true);
    CLogWrapper::WriteTrace("\nCreateConverter finished.");
    return 0;
}

void Morvane::InitConverter(const Vqe::U8CString& extraSettings)
{
    CLogWrapper::WriteTrace("\nEntered InitConverter.");
    CXMLDatabaseInfoBuilder builder;
    builder.SetDatabaseSession(m_spDatabaseSession);

    // The first matching case decides. A PostgreSQL source with an Oracle target and IsConnected
    // "1" gives false; with another value there it stays true.
    bool withChildren = true;
    const DB_VERSION_INFO target = GetOutTargetDB();
    const std::int64_t source = m_inSourceDB.dbmsType;
    if (EqualsNoCase(SessionOption(m_spDatabaseSession, "CONVERT_CLUSTERED_INDEX_TO"), "IOT"))
        withChildren = false;
    else if (EqualsNoCase(SessionOption(m_spDatabaseSession, "GENERATE_IDENTITY_IF_PK"), "YES"))
        withChildren = false;
    else if ((source == VQDB_DB_POSTGRESQL || source == VQDB_DB_ENTERPRISEDB || source == VQDB_DB_GREENPLUM ||
              source == VQDB_DB_VPOSTGRES) &&
             target.dbmsType == VQDB_DB_ORA)
        withChildren = SessionOption(m_spDatabaseSession, "IsConnected") != "1";

    const auto& l = m_spObjectList;
    // The list is read by fixed position and not in ascending order, so a change to its layout
    // must be matched here. Index 16 is read, so it needs at least 17 entries.
    builder.Build(l[0], l[2], l[6], l[7], l[8], l[9], l[4], l[5], l[12], l[3], l[15], l[16], withChildren);
    const char* databaseXml = builder.get_Xml();
    // The pieces are joined without escaping, so extraSettings must already be well-formed XML
    // content. A null from the builder counts as empty.
    const std::string settings = std::string("<Settings>") + CXMLOptionsBuilder::get_Xml() +
                                 (databaseXml ? databaseXml : "") + extraSettings.c_str() + "</Settings>";
    // The result is tested only after the session's name normaliser has its target names, so those
    // are set even when Init fails.
    const int initialised = m_spSQLConverter->Init(settings.c_str());
    if (m_spDatabaseSession)
        if (CNormalizeName* names = m_spDatabaseSession->GetIdentifierConverter())
            names->SetParamTargetName(m_paramTargetNames);
    // This throws a const char*, which a handler for std::exception does not catch.
    if (initialised < 0)
        throw "VQDBSQLConverter initialization failed.";
    m_spSQLConverter->set_IniFilePath(m_iniFilePath);
    m_spSQLConverter->set_SpecificCallBack(&TranslationProgress);
    // It comes back to TranslationProgress as a void pointer and is cast there to
    // ProgressController*, so it must be passed as exactly that type.
    m_spSQLConverter->set_SpecificCallBackParam(get_ProgressController());
}

// Tells the analyzer and the translator which object is being converted. A nameless object borrows
// its names from its XML attributes or gives way to m_spCurrentObject.
void Morvane::SetTranslator(std::shared_ptr<IVQDBObjectInfo> object, bool withContext)
{
    if (!object)
        return;
    Vqe::U8CString schema = object->get_SchemaName();
    Vqe::U8CString name = object->get_ObjectName();
    Vqe::U8CString xmlName;
    CVQDBOptionWrapper::GetParam(object, "XMLName", xmlName);
    const std::int64_t kind = VQDBIdentifierStringToType(xmlName);

    // This comes before the test for an empty name, so nameless objects are reported too. If the
    // call then falls back to the current object, that one is reported last.
    if (GetAssessorIsParentOpt() && !m_defsFolder.IsEmpty()) {
        TargetsAnalyzer& analyzer = TargetsAnalyzer::GetInstance();
        if (m_confidentialityLevel.CompareNoCase("Sensitive") != 0)
            analyzer.SetNumberedObjectName(schema.c_str(), xmlName.c_str(), name.c_str());
        analyzer.SetCurrentObject(xmlName.c_str(), schema.c_str(), name.c_str());
    }

    if (name.IsEmpty()) {
        // Both schema and name are replaced here; a missing attribute leaves its value empty.
        if ((kind == 10 || kind == 11) && withContext) {
            if (VQDBAttributeMap* attributes = object->get_XMLAttributes()) {
                auto found = attributes->find("schema");
                schema = found != attributes->end() ? found->second : Vqe::U8CString();
                found = attributes->find("object");
                name = found != attributes->end() ? found->second : Vqe::U8CString();
            }
        }
        if (name.IsEmpty()) {
            // The comparison ends the recursion: if the current object is nameless as well, the
            // inner call finds itself there and returns without setting parameters.
            if (m_spCurrentObject && m_spCurrentObject != object)
                SetTranslator(m_spCurrentObject, true);
            return;
        }
    }

    // Stays empty when the object has no ObjectID, and is handed over even so; an ObjectID of 42
    // becomes "42".
    Vqe::U8CString id;
    int number = 0;
    if (CVQDBOptionWrapper::GetParam(object, "ObjectID", number))
        id.Format("%d", number);
    if (!m_spSQLConverter)
        return;
    if (withContext && m_spSQLConverter->get_Translator()) {
        // Kind 13 skips the two added parameters, but its schema and name still go into the
        // translator's context below.
        if (kind != 13) {
            m_spSQLConverter->TranslatorAddParameter("tr_schema", schema, Vqe::U8CString());
            m_spSQLConverter->TranslatorAddParameter("tr_object", name, Vqe::U8CString());
        }
        if (auto translator = m_spSQLConverter->get_Translator())
            translator->SetParameterInContext("tr_schema", schema);
        if (auto translator = m_spSQLConverter->get_Translator())
            translator->SetParameterInContext("tr_object", name);
        if (auto translator = m_spSQLConverter->get_Translator())
            translator->SetParameterInContext("tr_id", id);
    }
    // Outside the block above, so tr_id is passed even without context or a translator.
    m_spSQLConverter->TranslatorAddParameter("tr_id", id, Vqe::U8CString());
}
