// The state of one conversion as the XSLT engine and the XPath extension
// functions see it: database infos, sinks, run settings, conversion
// variables, long-lived nodes and documents, the comments keeper and the
// pattern profiler. One lives in the library (localTransformContext), one in
// each translator plug-in object.
#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "engine/XsltWrapper.h"
#include "profiler/PatternProfiler.h"
#include "session/CacheKey.h"
#include "strings/U8CString.h"
#include "strings/VQEstring.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

class ILog;
class IProfiler;
class IVQDBDatabaseInfo2;
class IVQDBErrorInfo;
class IVQDBSQLTranslator;
class IVQDBSQLParser;
class NamesKeeper;

namespace Vqe {
class VQEProcessManager;
}

namespace xsltwrap {

class CommentsKeeper;

struct U8Hash {
    size_t operator()(const Vqe::U8CString& s) const noexcept { return std::hash<std::string_view>{}(s.bytes()); }
};
using TextMap = std::unordered_map<Vqe::U8CString, Vqe::U8CString, U8Hash>;

// The source and target database infos of the context; an empty info
// replaces the one held before.
struct DatabaseInfos {
    std::shared_ptr<IVQDBDatabaseInfo2> source;
    std::shared_ptr<IVQDBDatabaseInfo2> target;
};

// State of the call-graph extension functions.
struct GraphBuilder {
    std::unordered_map<Vqe::U8CString, int, U8Hash> patterns;
    int calls = 0;
    Vqe::U8CString collected;
    bool building = false;
};

// Frees a libxml2 object the context owns: a document whole, any other node
// as a tree.
void FreeOwnedNode(xmlNodePtr node);
// Frees each node of the set, then the set.
void FreeOwnedNodeSet(xmlNodeSetPtr set);
// A deep copy of a node that the context will own: a document whole, any
// other node as a tree; null for none.
xmlNodePtr CopyOwnedNode(xmlNodePtr node);
// The characters of a UTF-8 text: the bytes that begin one.
std::size_t Utf8Characters(std::string_view text);

class XSLTWRAP_API TransformContext {
public:
    TransformContext();
    TransformContext(const TransformContext&) = delete;
    TransformContext& operator=(const TransformContext&) = delete;
    ~TransformContext();

    // ---- for the owners of the context ----
    bool InitTranslator(IVQDBSQLTranslator* translator);
    bool InitLog(std::shared_ptr<ILog> log);
    void set_Profiler(std::shared_ptr<IProfiler> profiler);
    int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info);
    int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info);
    void set_ProcessManager(Vqe::VQEProcessManager* manager) { m_pProcessManager = manager; }
    void set_NamesKeeper(NamesKeeper* keeper) { m_pNamesKeeper = keeper; }
    bool InitOptions(const Vqe::U8CString& optionsXml);
    void SetOptimizationByPerfomanceOption();
    void InitPatternProfiler(const Vqe::U8CString& reportPath);
    void BeginConversion(const Vqe::U8CString& objectName);
    void EndConversion();
    void BeginStage(const Vqe::U8CString& stageName);
    void EndStage();
    void ResetPatternsCounter()
    {
        m_patternCounters.clear();
        m_patternsTotal = 0;
    }
    void SetCurrentXML(Vqe::XmlDocument doc);
    void ClearVariables();
    void ClearXMLVariables();
    Vqe::U8CString GetVariable(const Vqe::U8CString& name, const Vqe::U8CString& scope);
    Vqe::U8CString SetVariable(const Vqe::U8CString& name, const Vqe::U8CString& value, const Vqe::U8CString& scope);
    void get_LastError(std::shared_ptr<IVQDBErrorInfo>& error);
    void SaveGlobalVariables();
    void LoadGlobalVariables();

    // ---- for the extension functions ----
    const DB_VERSION_INFO* GetSourceVersion();
    const DB_VERSION_INFO* GetTargetVersion();
    Vqe::XmlNode GetErrorNode() const { return m_errorNode; }
    Vqe::XmlNode GetInfoUseExternalXmlNode() const { return m_infoNode; }
    // Hands a file path over to the rules in the global variable of that
    // key, keeping the running size of the global variables: the value it
    // replaces leaves it (counted in characters where asked, else bytes),
    // the new one's bytes join it.
    void HandOverGlobal(const Vqe::U8CString& key, const Vqe::U8CString& path, bool countCharacters = false);
    Vqe::XmlNode Save_Node(Vqe::XmlNode node);
    void SaveNode(int key, Vqe::XmlNode node);
    Vqe::XmlNode RestoreNode(int key) const;
    Vqe::XmlNode ParseXML(const Vqe::U8CString& xml);
    Vqe::XmlNode ParseXMLUTF8(const char* xml);
    Vqe::XmlNode ParseXMLFile(const Vqe::U8CString& path);

    // The folder of this run's intermediate files: made on first use below
    // the system temporary folder (mkdtemp, 0700) and removed with all it
    // holds when the context ends; "" when it cannot be made.
    Vqe::U8CString RunFolder();
    // A cached node that a later result for the same key replaces: the
    // rules may still hold it, so it is freed when the stage ends.
    void RetireCachedNode(xmlNodePtr node);

    CommentsKeeper* GetCommentsKeeper() const { return m_pCommentsKeeper; }
    PatternProfiler& GetPatternProfiler() { return m_patternProfiler; }
    const DatabaseInfos& GetDatabaseInfos() const { return m_dbInfoHelper; }
    size_t ParsedDocumentCount() const { return m_parsedDocuments.size(); }

    // Identity, run settings and flags.
    int m_nObjectId = 0;
    Vqe::U8CString m_strCurrentQueryName;
    Vqe::U8CString m_strConvertingFilePath;
    Vqe::U8CString m_strInputFolder;
    Vqe::U8CString m_strOutputFolderAtStart;
    Vqe::U8CString m_strAbsoluteInputFolder;
    Vqe::U8CString m_strExecuteFolder;
    Vqe::U8CString m_strOutputFolder;
    Vqe::U8CString m_strBuildVersion;
    Vqe::U8CString m_strTerminateMessage;
    Vqe::U8CString m_strIniFilePath;
    Vqe::U8CString m_strTrSchema, m_strTrObject, m_strTrId;
    Vqe::VQEProcessManager* m_pProcessManager = nullptr;
    std::shared_ptr<IProfiler> m_spProfilerSink;
    Vqe::U8CString m_strOptionsXml;
    Vqe::U8CString m_strQueryName;
    bool m_bDevelopmentMode = false;
    bool m_bTerminate = false;
    bool m_bStatistics = false;
    bool m_bOptimizationByPerformance = false;
    bool m_bTraceMode = false;
    // A tables DDL script has been made into table objects, cached under
    // the schema "MORVANE_SCHEMA" whatever schema the rules name.
    bool m_tablesScriptProcessed = false;

    // Attached services.
    DatabaseInfos m_dbInfoHelper;
    CommentsKeeper* m_pCommentsKeeper = nullptr;
    NamesKeeper* m_pNamesKeeper = nullptr;
    std::shared_ptr<ILog> m_spLogSink;
    IVQDBSQLTranslator* m_pTranslator = nullptr;
    // The owning translator's object-name map, where FindObjectInMap looks
    // names up; the translator owns it and hands it over in its Init.
    std::map<std::string, std::string>* m_pMapObjects = nullptr;
    GraphBuilder m_graphBuilder;
    PatternProfiler m_patternProfiler;

    // Variables.
    TextMap g_variableMap;
    TextMap g_variableMapCopy;
    TextMap m_globalVariables;
    uint64_t m_globalVariablesSize = 0;
    std::unordered_map<int, TextMap> m_variablesByObject;
    std::unordered_map<Vqe::U8CString, xmlNodeSetPtr, U8Hash> m_xmlVariables;
    TextMap m_xmlVariableFiles;
    std::unordered_map<Vqe::U8CString, xmlNodeSetPtr, U8Hash> m_globalXmlVariables;
    uint64_t m_globalXmlVariablesSize = 0;
    TextMap m_globalXmlVariableFiles;

    // Handed to and from nested conversions.
    std::vector<Vqe::U8CString> g_Files;
    TextMap g_FilesStr;
    std::map<Vqe::VQEstring, int> g_pprof;
    std::deque<int> g_pstack;
    // The named marks of Profiler_Profiler: opened in one stylesheet, they
    // may be closed in a later stage or object of the same translator.
    std::vector<Vqe::U8CString> m_profilingMarks;
    std::vector<std::pair<int, int>> g_refcursorstack;
    int g_nCurIndex = 0;

    // Nodes and documents.
    Vqe::XmlNode m_savedNode;
    std::map<int, Vqe::XmlNode> m_savedNodes;
    Vqe::XmlNode m_infoNode;
    Vqe::XmlNode m_errorNode;
    std::list<Vqe::XmlNode> m_parsedDocuments;

    // Caches and tables of the extension functions (made, emptied and
    // freed here; filled by the functions).
    std::map<Vqe::U8CString, int64_t> m_patternCounters;
    // Every IncCounter of the stage, whatever the name: the stage repeats
    // while it rises.
    uint64_t m_patternsTotal = 0;
    std::unordered_map<Vqe::U8CString, xmlNodePtr, U8Hash> m_parsedObjects;
    std::map<CACH_KEY, xmlNodePtr> m_objectCache;
    uint64_t m_objectCacheSize = 0;
    std::map<CACH_KEY, Vqe::U8CString> m_objectFiles;
    std::map<Vqe::U8CString, xmlNodePtr> m_xmlFileCache;
    std::map<Vqe::U8CString, Vqe::U8CString> m_xmlFileExCache;
    TextMap m_sourceBodies;
    TextMap m_normalizedIdentifiers;
    std::unordered_map<Vqe::U8CString, std::map<Vqe::U8CString, Vqe::U8CString>, U8Hash> m_userReport;
    std::unordered_map<Vqe::U8CString, int, U8Hash> m_objectTypeByName;
    std::map<Vqe::U8CString, std::map<Vqe::U8CString, Vqe::U8CString>> m_aliases;
    std::vector<Vqe::U8CString> m_odbcInfo;
    bool m_bOdbcInfoRead = false;
    bool m_bPlaceholderSchema = false;
    std::map<Vqe::U8CString, Vqe::U8CString> m_globalTypes;
    std::set<Vqe::U8CString> m_globalTypeNames;
    Vqe::U8CString m_strPrecSpacePattern, m_strPrecSpace;
    Vqe::U8CString m_strProgressTransactionFile;
    std::map<int, bool> m_progressTransactionLines;
    // Per converted file: the new names given to host-variable and
    // placeholder references (reference -> name), and the reverse that
    // restores placeholders (name -> reference). Byte-ordered, never cleared.
    std::map<std::string, std::map<std::string, std::string>> m_paramNames;
    std::map<std::string, std::map<std::string, std::string>> m_cobolAliases;
    std::unordered_map<Vqe::U8CString, std::shared_ptr<IVQDBSQLParser>, U8Hash> m_parsers;
    Vqe::U8CString m_strCacheXml;
    // The triggers the source session had cached when they were first asked
    // for (name -> relation schema, table and trigger type of each
    // parameter), and the trigger lists answered from them.
    struct TriggerParams {
        Vqe::U8CString schema, table, type;
    };
    std::map<Vqe::U8CString, std::vector<TriggerParams>> m_triggerParams;
    std::unordered_map<Vqe::U8CString, xmlNodePtr, U8Hash> m_triggerLists;
    Vqe::U8CString m_strRunFolder;
    std::vector<xmlNodePtr> m_retiredNodes;
    // Held for the extension functions; the context itself does not use them.
    std::vector<Vqe::U8CString> m_reservedTexts;
    std::map<Vqe::U8CString, int64_t> m_reservedCounters;
    std::map<Vqe::U8CString, std::map<Vqe::U8CString, Vqe::U8CString>> m_reservedTables;

private:
    Vqe::XmlNode KeepParsed(xmlDocPtr doc);
};

} // namespace xsltwrap
