// The translation run: every selected rule applied in stage order to the
// tree the previous rule produced, with progress callbacks, development
// dumps, termination by a stylesheet and the repetition of stages whose
// stylesheets keep raising pattern counters.
#include "plugin/VQDBSQLTranslator.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"

namespace {

// This text works as a key. Transform and Translate compare the last error's description with it
// exactly, so it must stay identical to the message raised for this case.
constexpr char kWrongDirections[] = "Incorrect source and target directions!";

// The fallback is returned when there is no info or the option cannot be read; a value that is
// read is returned as it is.
std::string OptionOf(const std::shared_ptr<IVQDBDatabaseInfo2>& info, const std::string& name,
                     const std::string& fallback = std::string())
{
    Vqe::U8CString value;
    if (!info || !CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(info.get(), name, value))
        return fallback;
    return value.str();
}

bool SameNoCase(const std::string& a, const char* b) { return Vqe::U8CString(a).CollateNoCase(b) == 0; }

// A null error gives an empty string, which cannot equal kWrongDirections. The buffer starts
// zeroed and its last byte is set again after the call, so the result is terminated and at most
// 4095 characters long.
std::string Description(const std::shared_ptr<IVQDBErrorInfo>& error)
{
    if (!error)
        return std::string();
    char text[4096] = {};
    unsigned long length = 0;
    error->get_Description(text, sizeof text, &length);
    text[sizeof text - 1] = '\0';
    return text;
}

// Removes each occurrence of the text. The search restarts from the beginning after an erase, so
// an occurrence formed by the erase goes too: removing IDR_XSLT_ from IDR_IDR_XSLT_XSLT_A leaves
// A. The text to remove must not be empty, or the loop would not end.
std::string Replace(std::string text, const std::string& what)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what))
        text.erase(at, what.size());
    return text;
}

// Whole seconds, rounded down: 1.9 seconds gives 1, and a quick step shows as 0 in the profiler
// file. The steady clock keeps changes of the system time out of the figures.
long long SecondsSince(std::chrono::steady_clock::time_point mark)
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - mark).count();
}

// Gives the part after the last dot, without the dot: w_main.srw gives srw. A name with no dot, or
// with its only dot in front, gives an empty string.
std::string ExtensionOf(const Vqe::U8CString& path)
{
    std::string name = std::filesystem::path(path.str()).filename().string();
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

DB_VERSION_INFO VersionOf(const std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    return GetDbInfo(std::static_pointer_cast<IVQDBDatabaseInfo>(info));
}

} // namespace

// Returns 0 on success, -1 on failure and -2 on termination. The rules are selected anew on each
// call, so changes to the database infos since the last call are taken into account.
int CVQDBSQLTranslator::Translate(VQDBTranslatorProgressCallback callback, void* parameter)
{
    if (!spSourceInfo || !spTargetInfo) {
        SetLastError(2, "Translator: SourceDatabaseInfo or TargetDatabaseInfo is not set.", nullptr);
        return -1;
    }
    if (!docSource) {
        SetLastError(2, "Translator: SourceXML is empty.", nullptr);
        return -1;
    }
    // A termination already flagged in the context ends the call before rules are selected or
    // files renamed.
    if (context.m_bTerminate)
        return -2;
    std::vector<XSLT_INFO> rules;
    GetXsltArray(rules);
    int result = Transform(callback, parameter, rules);
    // Runs whatever Transform returned, so files of a failed or terminated run are handled as
    // well.
    tryRenameTranslatorFiles();
    // Only a failure turns into success here: a termination stays -2.
    if (result == -1) {
        std::shared_ptr<IVQDBErrorInfo> error;
        context.get_LastError(error);
        if (Description(error) == kWrongDirections) {
            result = 0;
            if (spSourceInfo) {
                std::shared_ptr<IVQDBObjectInfo> object;
                // The wrong direction survives as a warning on the object being converted. The
                // result is already 0 by now, so a missing object loses the warning but does not
                // bring the failure back.
                if (spSourceInfo->get_ObjectId(context.m_nObjectId, object) >= 0 && object)
                    object->add_ConvWarning(kWrongDirections);
            }
        }
    }
    return result;
}

// docTarget carries the work: it starts as the source tree, and each stage reads it and replaces
// it with its result. A failing stage returns -1 at once, while a termination leaves the loop and
// still passes through the closing steps. Callers of the callback should therefore not wait for
// kind 4 after a failure or a parse-only run.
int CVQDBSQLTranslator::Transform(VQDBTranslatorProgressCallback callback, void* parameter,
                                  const std::vector<XSLT_INFO>& rules)
{
    const auto runStart = std::chrono::steady_clock::now();
    int result = 0;
    std::string programFolder;
    FILE* profiler = nullptr;
    const std::string translatorFolder = strDevelopmentFolder.str() + "/translator";
    if (bDevelopmentMode) {
        programFolder = GetPathOfExe();
        if (!programFolder.empty() && programFolder.back() != '/')
            programFolder += '/';
        // A folder that cannot be created is not an error. The open below then gives null, and
        // each profiler write tests for that.
        std::error_code ignored;
        std::filesystem::create_directories(translatorFolder, ignored);
        profiler = std::fopen((translatorFolder + "/PROFILER.txt").c_str(), "w+");
    }
    // Each return after this point must call it first. It resets the pointer, so a second call
    // does nothing.
    auto closeProfiler = [&] {
        if (profiler)
            std::fclose(profiler);
        profiler = nullptr;
    };
    // Kind 3 opens the run and 4 closes it, both with the number of selected rules, including
    // those later passed over. Kinds 1 and 2 surround one stage and carry its index and the repeat
    // flag.
    auto notify = [&](std::uint64_t kind, std::uint64_t count, std::uint64_t repeat, std::uint64_t index) {
        if (callback)
            callback(parameter, kind, count, strObjectLogName, repeat, index, 0);
    };

    SetLastError(0, "Translator: Begin Transform", nullptr);
    // With no stage run, for example in parse-only mode, the source tree is also the result.
    SetTarget(docSource);
    dqWorkingFiles.clear();
    bRecordWorkingFiles = false;
    // The context is a member and lives on between runs, so the previous query's variables go
    // before the new values are filled in. SetVBPart stores a variable below and must stay after
    // this.
    context.ClearVariables();
    context.ClearXMLVariables();
    context.m_strQueryName = strQueryName;
    context.m_strCurrentQueryName = strQueryName;
    context.m_strInputFolder = strInputFolder;
    context.m_strOutputFolderAtStart = strOutputFolder;
    context.m_strAbsoluteInputFolder = strAbsoluteInputFolder;
    context.m_strBuildVersion = strBuildVersion;
    context.m_bTraceMode = bTraceMode;
    context.InitPatternProfiler(strPatternsLogFileName);

    DB_VERSION_INFO source = VersionOf(spSourceInfo);
    DB_VERSION_INFO target = VersionOf(spTargetInfo);
    // Working files are recorded only if all the tests pass. The comparisons ignore case, so
    // w_main.SRW with UI_TYPE wpf and DESIGN_PATTERN mvvm qualifies; anything else leaves the flag
    // false as set above.
    if (bDevelopmentMode && source.dbmsType == VQDB_DB_PBScripts && target.dbmsType != VQDB_DB_JAVA &&
        target.dbmsType != VQDB_DB_PBScripts) {
        std::string extension = ExtensionOf(strConvertingFilePath);
        if (SameNoCase(extension, "sru") || SameNoCase(extension, "srw") || SameNoCase(extension, "srd")) {
            if (SameNoCase(OptionOf(spSourceInfo, "UI_TYPE"), "WPF") &&
                SameNoCase(OptionOf(spSourceInfo, "DESIGN_PATTERN"), "MVVM"))
                bRecordWorkingFiles = true;
        }
    }
    // Only written when it changes: translators of one script running side
    // by side read the shared source info while this runs.
    Vqe::U8CString converting;
    if (!CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(spSourceInfo.get(), "CURRENT_CONVERTING_FILE", converting) ||
        converting.str() != strQueryName.str())
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(spSourceInfo.get(), "CURRENT_CONVERTING_FILE", strQueryName);
    if (source.dbmsType == VQDB_DB_ASP && target.dbmsType == VQDB_DB_ASPNET)
        SetVBPart();

    // Either the member or the source option is enough. The context and CURRENT_CONVERTING_FILE
    // are already set up by now, but no stage runs and no notification is sent.
    if (bParseOnlyMode || SameNoCase(OptionOf(spSourceInfo, "PARSE_ONLY", "No"), "Yes")) {
        closeProfiler();
        return 0;
    }

    FormSkippedStages();
    const bool timing = SameNoCase(OptionOf(spSourceInfo, "TIME_STAGE_DEBUG"), "Yes");
    notify(3, rules.size(), 0, 0);

    std::filesystem::path input = XmlSourceFilePath();
    if (bDevelopmentMode)
        Save(Vqe::XmlDocument(docSource), std::filesystem::path(input.string()));
    // The path is passed in each mode, though this function writes the file only in development
    // mode.
    context.BeginConversion(input.string());

    // Counts by rule number, not by position, how often a rule has raised pattern counters. It is
    // never reset during the run, which is what bounds the repetition.
    std::map<std::uint64_t, std::uint64_t> repeats;
    std::uint64_t repeatFlag = 0;
    // Grows on each turn of the loop, passed-over rules included, and does not step back with i.
    // Dumps of a repeated stage therefore get different names, such as _2 and then _3.
    std::uint64_t pass = 0;
    // The index is signed because a repetition may set it to -1, which the increment turns into 0.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(rules.size()); ++i, ++pass) {
        const auto stageStart = std::chrono::steady_clock::now();
        // Kept because a repetition moves i before the closing messages are written.
        const std::int64_t ran = i;
        const XSLT_INFO rule = rules[static_cast<size_t>(i)];
        auto mark = std::chrono::steady_clock::now();
        // An empty list lets each rule through; otherwise only the listed rule numbers run.
        if (!vecUsingXslt.empty() &&
            std::find(vecUsingXslt.begin(), vecUsingXslt.end(), rule.nId) == vecUsingXslt.end())
            continue;
        // IDR_XSLT_ORA_TO_PG becomes ORA_TO_PG, while a name such as CRS_DB_FINISH_PostgreSQL has
        // no prefix and stays whole. The skip list and the FORMATING_SQL test below both use this
        // short form.
        const std::string stageName = Replace(rule.strName.str(), "IDR_XSLT_");
        if (IsSkippedStage(stageName)) {
            CLogWrapper::WriteTraceF("Translator: Stage %04d - %s - skipped.\n", static_cast<int>(i),
                                     stageName.c_str());
            continue;
        }
        if (bTraceMode)
            CLogWrapper::WriteTraceF("\nTranslator: Started stage %04d - %s...\n", static_cast<int>(i),
                                     stageName.c_str());
        // The rule's name decides, not its path: IDR_XSLT_DB2_COMMON does not count, although its
        // file lies under CommonToCommon.
        const bool commonToCommon = rule.strName.Find("COMMONTOCOMMON") >= 0;
        context.SetCurrentXML(Vqe::XmlDocument(docTarget));
        // A new builder for each stage, so the text collected further down belongs to this stage
        // alone.
        context.m_graphBuilder = xsltwrap::GraphBuilder{};
        context.m_graphBuilder.building = bDevelopmentMode && commonToCommon;
        context.m_aliases.clear();
        notify(1, 0, repeatFlag, static_cast<std::uint64_t>(i));

        std::shared_ptr<xsltwrap::LIBXMLTransformDoc> transform = GetTransformHelper(rule);
        if (!transform) {
            XsltTranslateError(strTransformFault.empty() ? "Translator: Unable to prepare transform."
                                                         : strTransformFault.c_str(),
                               rule);
            closeProfiler();
            return -1;
        }
        // The tree parameter (the options document) stays read from the
        // last run of the stage when its text is the same.
        transform->ResetParam(false);
        AddOptionsParam(transform);
        for (const auto& [name, value] : mapParameters)
            transform->SetParamString(name.str(), TranslatorUtf8(value.str()));

        // The spelling with one T has to match the stage name. The marks are written into
        // docTarget itself, so this must come before SetSource hands the tree to the stylesheet.
        if (SameNoCase(stageName, "FORMATING_SQL")) {
            if (xmlNodePtr root = xmlDocGetRootElement(docTarget)) {
                // Text and comments after the last element are stepped over. A root without child
                // elements is its own last element and gets the mark if it is a T__SPACE.
                xmlNodePtr last = xmlGetLastChild(root);
                while (last && last->type != XML_ELEMENT_NODE)
                    last = last->prev;
                if (last)
                    PreprocessFormattingSqlStage(last);
                else if (std::strcmp(reinterpret_cast<const char*>(root->name), "T__SPACE") == 0)
                    xmlSetProp(root, BAD_CAST "last_tspace", BAD_CAST "1");
            }
        }
        // The index keeps stages with equal names apart, as in ORA_TO_PG_1. A repeated stage comes
        // back under the same label.
        context.BeginStage(stageName + "_" + std::to_string(i));
        if (profiler) {
            std::fprintf(profiler, "%s: %5lld\t ", "time init", SecondsSince(mark));
            mark = std::chrono::steady_clock::now();
        }
        transform->SetSource(Vqe::XmlDocument(docTarget));
        if (!xsltwrap::applyTransformDoc(transform, context)) {
            std::shared_ptr<IVQDBErrorInfo> error;
            context.get_LastError(error);
            std::string description = Description(error);
            // Translate looks for this same description after the failure, so it is only traced
            // here; XsltTranslateError would record a new error.
            if (error && description == kWrongDirections)
                CLogWrapper::WriteTraceF("%s", description.c_str());
            else
                XsltTranslateError("Translator: transform error.", rule);
            context.EndStage();
            closeProfiler();
            return -1;
        }
        // From here on this result is the input of whatever runs next. A repetition also continues
        // from it, because stepping back changes the index and not the tree.
        SetTarget(transform->GetResult().getDoc());
        if (profiler) {
            std::fprintf(profiler, "%s: %5lld\t ", "time trasform", SecondsSince(mark));
            mark = std::chrono::steady_clock::now();
        }
        context.EndStage();
        notify(2, 0, repeatFlag, static_cast<std::uint64_t>(i));
        // Tested after the result is stored and kind 2 is sent, so the terminating stage's output
        // is kept. The break passes over the stage dump and the repetition.
        if (context.m_bTerminate) {
            CLogWrapper::WriteLogF("\nTranslator: conversion has been terminated - %s",
                                   context.m_strTerminateMessage.c_str());
            result = -2;
            break;
        }
        repeatFlag = 0;
        if (bDevelopmentMode) {
            TRANSLATOR_STAGE_INFO info;
            // Stage 0 is the input, so rule i is stage i + 1.
            if (get_StageXsltInfo(i + 1, info) < 0) {
                closeProfiler();
                return -1;
            }
            Save(Vqe::XmlDocument(docTarget), info.strFileName2.str() + "_" + std::to_string(pass));
            if (commonToCommon && !context.m_graphBuilder.collected.IsEmpty()) {
                // Opened for appending, so the file gathers the collected text of many stages and
                // runs, each piece between its own brackets.
                if (FILE* graph = std::fopen((programFolder + "CollectedPatternString.txt").c_str(), "a")) {
                    std::fprintf(graph, "#{\n%s\n}#\n", context.m_graphBuilder.collected.c_str());
                    std::fclose(graph);
                }
            }
            if (profiler) {
                std::fprintf(profiler, "%s: %5lld\t ", "time Get / Set XML", SecondsSince(mark));
                std::fprintf(profiler, "time all: %5lld %s\n", SecondsSince(stageStart), rule.strName.c_str());
            }
        }
        // A rule that raises counters each time runs four times in all: the first run stores 1,
        // the next two reach 2 and 3 and repeat again, and the fourth reaches 4 and goes on. The
        // first raise is not logged, so the log starts at iteration 2.
        if (context.m_patternsTotal != 0) {
            bool again = false;
            auto found = repeats.find(rule.nId);
            if (found == repeats.end()) {
                repeats[rule.nId] = 1;
                again = true;
            } else {
                std::uint64_t n = ++found->second;
                if (bDevelopmentMode) {
                    if (FILE* log = std::fopen((programFolder + "PatternIteration.log").c_str(), "a")) {
                        std::fprintf(log, "Stage Number %ld Iteration Number %lu \n", static_cast<long>(i),
                                     static_cast<unsigned long>(n));
                        for (const auto& [name, value] : context.m_patternCounters)
                            std::fprintf(log, "%s %lu\n", name.c_str(), static_cast<unsigned long>(value));
                        std::fclose(log);
                    }
                }
                again = n <= 3;
            }
            if (again) {
                // A CommonToCommon rule needs the preceding entry's result
                // again; the first entry has none before it and restarts alone.
                std::int64_t back = commonToCommon ? 2 : 1;
                // The loop's increment follows: stepping back 1 from index 3 gives 2 and runs 3
                // again, while stepping back 2 gives 1 and runs 2 and then 3. The lower limit of
                // -1 makes index 0 restart at 0.
                i = std::max<std::int64_t>(i - back, -1);
                // Stays set until the next stage has been applied, so both notifications of that
                // stage report a repetition.
                repeatFlag = 1;
            }
        }
        if (bTraceMode)
            CLogWrapper::WriteTraceF("\nTranslator: Finished stage %04d - %s\n", static_cast<int>(ran),
                                     stageName.c_str());
        if (timing)
            CLogWrapper::WriteLogF("\nFinished stage %04d - %s. Time elapsed: %ld sec", static_cast<int>(ran),
                                   stageName.c_str(), static_cast<long>(SecondsSince(stageStart)));
    }

    // Reached when the rules are used up and also after a termination, so result is 0 or -2 here.
    context.EndConversion();
    if (timing)
        CLogWrapper::WriteLog("\n");
    if (bDevelopmentMode)
        Save(Vqe::XmlDocument(docTarget), XmlTargetFilePath());
    SetLastError(0, "Translator: End Transform", nullptr);
    closeProfiler();
    CLogWrapper::WriteTraceF("\nConvertion time: %ld msec\n",
                             static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - runStart)
                                                   .count()));
    notify(4, rules.size(), 0, 0);
    return result;
}

// The error text reads like "Error Translator: transform error.", then a blank line and the rule's
// name and number. The pattern name comes from the context and goes only to the trace, not into
// the recorded error. The two unnamed parameters are not used.
void CVQDBSQLTranslator::XsltTranslateError(const char* message, const XSLT_INFO& rule, const Vqe::U8CString&, bool)
{
    std::string text = std::string("Error ") + (message ? message : "") + "\n\n" + rule.strName.str() + " \t#" +
                       std::to_string(static_cast<int>(rule.nId));
    CLogWrapper::WriteTrace(text);
    Vqe::U8CString pattern = context.GetVariable("PatternName", "Patterns");
    CLogWrapper::WriteTrace("Problem with pattern:");
    CLogWrapper::WriteTrace(pattern.c_str());
    SetLastError(2, text.c_str(), nullptr);
}

// Called for each stage right after ResetParam(false), which leaves the tree parameter in place.
// ResetParam(true) here takes it away, so a stage does not go on using options from an earlier
// run.
int CVQDBSQLTranslator::AddOptionsParam(const std::shared_ptr<xsltwrap::LIBXMLTransformDoc>& transform)
{
    // Options that are not there, or do not read, leave the stage none.
    if (strOptionsXml.IsEmpty() || !transform->SetParamXML("Options", strOptionsXml.str()))
        transform->ResetParam(true);
    return 0;
}

// Marks the T__SPACE elements at the end of the tree, walking backwards from the given element.
// The first other element whose name starts with T__ ends the walk; names with one underscore,
// such as T_X, are passed by. For T__SPACE, T__NAME, T_X, T__SPACE only the last one is marked.
bool CVQDBSQLTranslator::PreprocessFormattingSqlStage(xmlNodePtr element)
{
    for (xmlNodePtr node = element; node;) {
        if (node->type != XML_ELEMENT_NODE) {
            node = node->prev;
            continue;
        }
        xmlNodePtr last = xmlGetLastChild(node);
        while (last && last->type != XML_ELEMENT_NODE)
            last = last->prev;
        // The children are visited before the element itself, since they lie nearer the end. A
        // false from inside is passed up through each level, so nothing further to the left is
        // marked.
        if (last && !PreprocessFormattingSqlStage(last))
            return false;
        const char* name = reinterpret_cast<const char*>(node->name);
        if (std::strcmp(name, "T__SPACE") == 0)
            xmlSetProp(node, BAD_CAST "last_tspace", BAD_CAST "1");
        else if (std::strncmp(name, "T__", 3) == 0)
            return false;
        node = node->prev;
    }
    return true;
}

// For object 7 the option 7VBPart is stored as VBPart_MORVA_VAR_DEL_7_Source in the scope
// VBPart_MORVA_VAR_DEL_7. An option that cannot be read is stored as an empty string.
int CVQDBSQLTranslator::SetVBPart()
{
    int n = context.m_nObjectId;
    std::string text = OptionOf(spSourceInfo, std::to_string(n) + "VBPart");
    std::string scope = "VBPart_MORVA_VAR_DEL_" + std::to_string(n);
    context.SetVariable(scope + "_Source", text, scope);
    return 0;
}
