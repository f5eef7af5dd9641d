// The translator object: construction, settings, Init, the source and
// target trees, the stylesheet parameters and the last error.
#include "plugin/VQDBSQLTranslator.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "defaults/DefaultValues.h"
#include "encoding/VQDBTextConversion.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBSQLParser.h"
#include "names/converter/NormalizeName.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "unicode/CodePoint.h"
#include "xml/XmlDocument.h"

namespace {

void TrimTrailingSlashes(Vqe::U8CString& folder)
{
    std::string text = folder.str();
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    folder = text;
}

// The parser marks each token and each text between tokens with
// type="TOKEN". No stage reads the mark (the rules tell a token by its
// name), nor does the code after the stages (the formatter reads it on its
// own parse of the converted text), while on a script it is an attribute, a
// text node and a string per token and gap in every stage's tree (a
// quarter of a script conversion's peak memory, and a fifth of its time).
// The tree is read without it; every other attribute is kept.
void StartElementWithoutTokenMark(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                                  int namespaceCount, const xmlChar** namespaces, int attributeCount,
                                  int defaultedCount, const xmlChar** attributes)
{
    // Five pointers an attribute: name, prefix, URI, value, end of the value;
    // the defaulted ones (from a DTD) come last and are kept.
    constexpr int kFields = 5;
    constexpr int kRoom = 8;
    const xmlChar* room[kFields * kRoom];
    std::vector<const xmlChar*> more;
    const xmlChar** kept = room;
    if (attributeCount > kRoom) {
        more.resize(static_cast<size_t>(kFields) * static_cast<size_t>(attributeCount));
        kept = more.data();
    }
    int keptCount = 0;
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** a = attributes + kFields * i;
        if (i < attributeCount - defaultedCount && !a[1] && xmlStrEqual(a[0], BAD_CAST "type") && a[4] - a[3] == 5 &&
            std::memcmp(a[3], "TOKEN", 5) == 0)
            continue;
        std::copy(a, a + kFields, kept + kFields * keptCount++);
    }
    xmlSAX2StartElementNs(context, name, prefix, uri, namespaceCount, namespaces, keptCount, defaultedCount, kept);
}

// The tree of the text as xmlReadMemory reads it (UTF-8, no network, huge),
// without the token marks; null when the text is not well formed.
xmlDocPtr ReadSourceTree(const std::string& text)
{
    xmlParserCtxtPtr ctxt = Vqe::CreateOwnXmlParser(text);
    if (!ctxt)
        return nullptr;
    ctxt->sax->startElementNs = &StartElementWithoutTokenMark;
    xmlParseDocument(ctxt);
    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    if (!ctxt->wellFormed && doc) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

} // namespace

// The core's Latin-1 helper copies bytes unchanged (its system encoding is
// UTF-8), which would hand libxml2 text it refuses; every byte of a text that
// is not UTF-8 is taken as its Latin-1 code point instead.
std::string TranslatorUtf8(const std::string& text)
{
    if (VQDB::IsValidUTF8(text))
        return text;
    return Vqe::latin1_to_utf8(text);
}

CVQDBSQLTranslator::CVQDBSQLTranslator()
{
    context.InitTranslator(this);
}

CVQDBSQLTranslator::~CVQDBSQLTranslator()
{
    // The infos go before the parser: the session may hold option values
    // made by the parser's code, which is unloaded with the parser.
    spSourceInfo.reset();
    spTargetInfo.reset();
    context.set_SourceDatabaseInfo(nullptr);
    context.set_TargetDatabaseInfo(nullptr);
    delete pStageMap;
    FreeDocuments();
    mapTransformCache.clear();
}

void CVQDBSQLTranslator::FreeDocuments()
{
    if (docTarget && docTarget != docSource)
        xmlFreeDoc(docTarget);
    if (docSource)
        xmlFreeDoc(docSource);
    docSource = nullptr;
    docTarget = nullptr;
}

void CVQDBSQLTranslator::SetTarget(xmlDocPtr next)
{
    if (docTarget && docTarget != docSource && docTarget != next)
        xmlFreeDoc(docTarget);
    // A script's tree is some hundreds of bytes per byte of its text: once
    // the first stage has replaced the source tree, nothing reads it again
    // (a repeated stage reads the previous result), and holding it would
    // keep three trees alive through every later stage instead of two. A
    // further run needs a new source tree (set_SourceSQLTree), as the
    // converter gives it before every run.
    if (docSource && docTarget == docSource && next != docSource) {
        xmlFreeDoc(docSource);
        docSource = nullptr;
    }
    docTarget = next;
}

int CVQDBSQLTranslator::SetLastError(std::int64_t code, const char* description, const char* detail)
{
    spLastError = std::make_shared<CVQDBErrorInfoT<IVQDBErrorInfo>>(code, description ? description : "",
                                                                      detail ? detail : "");
    return 0;
}

int CVQDBSQLTranslator::set_TranslatorStartStageNumber(std::int64_t number)
{
    nStartStageNumber = number;
    return 0;
}

int CVQDBSQLTranslator::set_TranslatorDevelopmentMode(bool on)
{
    bDevelopmentMode = on;
    context.m_bDevelopmentMode = on;
    return 0;
}

int CVQDBSQLTranslator::set_TranslatorParseOnlyMode(bool on)
{
    bParseOnlyMode = on;
    return 0;
}

int CVQDBSQLTranslator::set_QueryName(const char* name)
{
    if (name)
        strQueryName = name;
    return 0;
}

int CVQDBSQLTranslator::set_StatFlag(std::uint16_t flag)
{
    nStatFlag = flag;
    context.m_bStatistics = flag != 0;
    return 0;
}

int CVQDBSQLTranslator::set_TraceMode(bool on)
{
    bTraceMode = on;
    context.m_bTraceMode = on;
    return 0;
}

int CVQDBSQLTranslator::set_OutputFolder(const char* folder)
{
    if (folder)
        strOutputFolder = folder;
    TrimTrailingSlashes(strOutputFolder);
    context.m_strOutputFolder = strOutputFolder;
    return 0;
}

int CVQDBSQLTranslator::set_InputFolder(const char* folder)
{
    if (folder)
        strInputFolder = folder;
    TrimTrailingSlashes(strInputFolder);
    return 0;
}

int CVQDBSQLTranslator::set_ExecuteFolder(const char* folder)
{
    if (folder)
        strExecuteFolder = folder;
    TrimTrailingSlashes(strExecuteFolder);
    context.m_strExecuteFolder = strExecuteFolder;
    return 0;
}

int CVQDBSQLTranslator::set_AbsoluteInputFolder(const Vqe::U8CString& folder)
{
    strAbsoluteInputFolder = folder;
    TrimTrailingSlashes(strAbsoluteInputFolder);
    return 0;
}

int CVQDBSQLTranslator::set_BuildVersion(const Vqe::U8CString& version)
{
    strBuildVersion = version;
    return 0;
}

int CVQDBSQLTranslator::set_ConvertingFilePath(const Vqe::U8CString& path)
{
    strConvertingFilePath = path;
    context.m_strConvertingFilePath = path;
    return 0;
}

int CVQDBSQLTranslator::set_NamesKeeper(NamesKeeper* keeper)
{
    context.set_NamesKeeper(keeper);
    return 0;
}

int CVQDBSQLTranslator::set_DevelopmentFolder(const char* folder)
{
    if (folder)
        strDevelopmentFolder = folder;
    TrimTrailingSlashes(strDevelopmentFolder);
    return 0;
}

int CVQDBSQLTranslator::set_PatternsLogFileName(const char* path)
{
    if (path)
        strPatternsLogFileName = path;
    return 0;
}

int CVQDBSQLTranslator::set_ObjectLogName(const char* name)
{
    if (name)
        strObjectLogName = name;
    return 0;
}

int CVQDBSQLTranslator::set_ObjectId(std::int32_t id)
{
    context.m_nObjectId = id;
    return 0;
}

int CVQDBSQLTranslator::set_IniFilePath(const Vqe::U8CString& path)
{
    context.m_strIniFilePath = path;
    return 0;
}

int CVQDBSQLTranslator::set_Log(std::shared_ptr<ILog> log)
{
    context.InitLog(log);
    if (log)
        CLogWrapper::Init(log);
    return 0;
}

int CVQDBSQLTranslator::set_Profiler(std::shared_ptr<IProfiler> profiler)
{
    spProfiler = profiler;
    if (profiler)
        CProfilerWrapper::Init(profiler);
    context.set_Profiler(profiler);
    return 0;
}

int CVQDBSQLTranslator::set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info)
{
    spSourceInfo = info;
    int result = context.set_SourceDatabaseInfo(info);
    if (result < 0)
        return result;
    context.SetOptimizationByPerfomanceOption();
    return 0;
}

int CVQDBSQLTranslator::set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info)
{
    spTargetInfo = info;
    int result = context.set_TargetDatabaseInfo(info);
    return result < 0 ? result : 0;
}

int CVQDBSQLTranslator::get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    info = spSourceInfo;
    return 0;
}

int CVQDBSQLTranslator::get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    info = spTargetInfo;
    return 0;
}

int CVQDBSQLTranslator::set_ProcessManager(void* manager)
{
    context.set_ProcessManager(static_cast<Vqe::VQEProcessManager*>(manager));
    context.LoadGlobalVariables();
    return 0;
}

int CVQDBSQLTranslator::Init(const char* optionsXml)
{
    bool assessorIsParent = false;
    if (spSourceInfo)
        CVQDBOptionWrapper::GetOptSetParam<bool>(spSourceInfo.get(), "AssessorIsParent", assessorIsParent);
    else
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", "null");
    SetAssessorIsParentOpt(assessorIsParent);

    delete pStageMap;
    pStageMap = new CGlobalXsltMap;

    strOptionsXml = TranslatorUtf8(optionsXml ? optionsXml : "");

    DB_VERSION_INFO target;
    if (spTargetInfo)
        spTargetInfo->get_DbmsVersion(&target);
    ReadDefaultOptions(target);

    if (spSourceInfo) {
        if (CNormalizeName* names = spSourceInfo->GetIdentifierConverter())
            names->Init(spSourceInfo, spTargetInfo);
    }
    context.m_pMapObjects = &mapObjects;
    if (!context.InitOptions(strOptionsXml))
        return -1;
    // A run on a rule set that does not read, or that has nothing for its
    // direction, would write every object's source text under the target's
    // name, and the defences the rules carry (the target's quoting of
    // names and literals) would be off: it does not start.
    // An assessment (the assessor's own rules folder) estimates the work and
    // writes no target script: it keeps running on whatever it finds.
    if (const std::string fault = assessorIsParent ? std::string() : RuleSetFault(); !fault.empty()) {
        const bool direction = fault.find("this direction needs rule data") != std::string::npos;
        const std::string text = "Error: " + fault + ". Nothing is converted: " +
                                 (direction ? "choose a target the installed rules convert into, or install rule "
                                              "data for this one."
                                            : "reinstall the rule set.");
        CLogWrapper::WriteLog(("\n" + text + "\n").c_str());
        SetLastError(2, text.c_str(), "");
        return -1;
    }
    return 0;
}

int CVQDBSQLTranslator::Save()
{
    context.SaveGlobalVariables();
    return 0;
}

int CVQDBSQLTranslator::set_UsingXSLT(std::uint64_t rule)
{
    vecUsingXslt.push_back(rule);
    return 0;
}

int CVQDBSQLTranslator::reset_UsingXSLT()
{
    vecUsingXslt.clear();
    return 0;
}

int CVQDBSQLTranslator::set_SourceSQLTree(const Vqe::U8CString& tree)
{
    std::string text = TranslatorUtf8(tree.str());
    FreeDocuments();
    // No network, no entity expansion: the tree comes from our parser, but
    // the same entry point takes trees written by hand. Huge, as the engine
    // reads its other trees: a script's nesting (a view's parenthesised
    // expression) goes deeper than libxml2's default of 256 levels, and the
    // tree the grammar read would be refused here.
    docSource = ReadSourceTree(text);
    return 0;
}

int CVQDBSQLTranslator::get_TargetSQLTree(Vqe::U8CString& tree)
{
    tree = Vqe::U8CString();
    if (!docTarget)
        return 0;
    xmlBufferPtr buffer = xmlBufferCreate();
    // libxml2 grows a buffer by what each write needs unless told to double
    // it: for a script's tree of some megabytes that is a copy of the whole
    // text every few kilobytes.
    if (buffer)
        xmlBufferSetAllocationScheme(buffer, XML_BUFFER_ALLOC_DOUBLEIT);
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    if (save) {
        xmlSaveDoc(save, docTarget);
        xmlSaveClose(save);
        std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                         static_cast<size_t>(xmlBufferLength(buffer)));
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        tree = text;
    }
    xmlBufferFree(buffer);
    return 0;
}

int CVQDBSQLTranslator::set_Parser(std::shared_ptr<IVQDBSQLParser> parser)
{
    if (!parser)
        return -4;
    spParser = parser;
    return 0;
}

std::shared_ptr<IVQDBSQLTranslator::UndefinedTokens> CVQDBSQLTranslator::GetUndefinesTokens()
{
    if (!spParser)
        return {};
    return spParser->GetUndefinesTokens();
}

int CVQDBSQLTranslator::AddParameter(const Vqe::U8CString& name, const Vqe::U8CString& value,
                                     const Vqe::U8CString&)
{
    // Values are bound as texts (see the run), so they keep their quotes and
    // apostrophes and are never evaluated; only the enclosing double quotes a
    // caller may have added are dropped.
    std::string text = TranslatorUtf8(value.str());
    size_t first = text.find_first_not_of('"');
    size_t last = text.find_last_not_of('"');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    mapParameters[Vqe::U8CString(TranslatorUtf8(name.str()))] = text;
    return 0;
}

int CVQDBSQLTranslator::SetParameterInContext(const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    if (name == "tr_schema")
        context.m_strTrSchema = value;
    else if (name == "tr_object")
        context.m_strTrObject = value;
    else if (name == "tr_id")
        context.m_strTrId = value;
    return 0;
}

std::shared_ptr<IVQDBSQLTranslator> CVQDBSQLTranslator::MakeSibling()
{
    // A run's development dumps, profiler and pattern files, its statistics
    // and the global variables a nested conversion hands over are written
    // and read by one translator; such runs stay on one.
    if (!pStageMap || !spSourceInfo || !spTargetInfo || bDevelopmentMode || bParseOnlyMode || nStatFlag != 0 ||
        !strPatternsLogFileName.IsEmpty() || context.m_pProcessManager || context.m_bDevelopmentMode ||
        context.m_bStatistics)
        return nullptr;
    auto sibling = std::make_shared<CVQDBSQLTranslator>();
    CVQDBSQLTranslator& s = *sibling;
    // The infos, the parser, the log and the profiler are the same objects:
    // the runs only read them (the process-wide sinks lock their writes).
    s.spSourceInfo = spSourceInfo;
    s.spTargetInfo = spTargetInfo;
    s.context.set_SourceDatabaseInfo(spSourceInfo);
    s.context.set_TargetDatabaseInfo(spTargetInfo);
    s.context.m_bOptimizationByPerformance = context.m_bOptimizationByPerformance;
    s.context.m_spLogSink = context.m_spLogSink;
    s.spProfiler = spProfiler;
    s.context.m_spProfilerSink = context.m_spProfilerSink;
    s.context.set_NamesKeeper(context.m_pNamesKeeper);
    s.spParser = spParser;
    // The settings, as the setters left them in both.
    s.bTraceMode = bTraceMode;
    s.context.m_bTraceMode = context.m_bTraceMode;
    s.nStartStageNumber = nStartStageNumber;
    s.strQueryName = strQueryName;
    s.strOutputFolder = strOutputFolder;
    s.strInputFolder = strInputFolder;
    s.strExecuteFolder = strExecuteFolder;
    s.strAbsoluteInputFolder = strAbsoluteInputFolder;
    s.strBuildVersion = strBuildVersion;
    s.strConvertingFilePath = strConvertingFilePath;
    s.strDevelopmentFolder = strDevelopmentFolder;
    s.strObjectLogName = strObjectLogName;
    s.vecUsingXslt = vecUsingXslt;
    s.mapParameters = mapParameters;
    s.mapObjects = mapObjects;
    s.context.m_nObjectId = context.m_nObjectId;
    s.context.m_strIniFilePath = context.m_strIniFilePath;
    s.context.m_strOutputFolder = context.m_strOutputFolder;
    s.context.m_strExecuteFolder = context.m_strExecuteFolder;
    s.context.m_strConvertingFilePath = context.m_strConvertingFilePath;
    s.context.m_strTrSchema = context.m_strTrSchema;
    s.context.m_strTrObject = context.m_strTrObject;
    s.context.m_strTrId = context.m_strTrId;
    // Init's own part, but for what it sets process-wide (the defaults,
    // the identifier converter of the shared source info), which this
    // translator's Init did already.
    s.pStageMap = new CGlobalXsltMap;
    s.strOptionsXml = strOptionsXml;
    s.context.m_pMapObjects = &s.mapObjects;
    if (!s.context.InitOptions(strOptionsXml))
        return nullptr;
    std::vector<XSLT_INFO> rules;
    s.GetXsltArray(rules);
    for (const XSLT_INFO& rule : rules)
        if ((vecUsingXslt.empty() || std::find(vecUsingXslt.begin(), vecUsingXslt.end(), rule.nId) != vecUsingXslt.end()) &&
            !s.GetTransformHelper(rule))
            return nullptr;
    return sibling;
}

int CVQDBSQLTranslator::get_LastError(std::shared_ptr<IVQDBErrorInfo>& error)
{
    error = spLastError;
    return 0;
}
