/*
 * Keeps the state a conversion works with: local and global variables, parsed documents, saved and
 * cached nodes, database infos and a temporary run folder. Nodes are plain libxml2 pointers, so
 * the container decides how long they live: parsed documents and retired nodes go at EndStage,
 * while saved copies, caches and global XML variables stay until the destructor. Local variables
 * go earlier, through ClearVariables and ClearXMLVariables. Whole documents travel cast to
 * xmlNodePtr, so freeing and copying must look at the node type first, as FreeOwnedNode and
 * CopyOwnedNode do.
 */
#include "context/TransformContext.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "comments/CommentsKeeper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

namespace xsltwrap {

namespace {

constexpr const char kVariableDelimiter[] = "_MORVA_VAR_DEL_";

// Joins scope and name into one flat map key: scope "S" and name "x" give "S_MORVA_VAR_DEL_x".
// Code that fills the variable maps directly must build the same key, or GetVariable will not find
// the entry.
Vqe::U8CString VariableKey(const Vqe::U8CString& scope, const Vqe::U8CString& name) {
    Vqe::U8CString key = scope;
    key += Vqe::U8CString(kVariableDelimiter);
    key += name;
    return key;
}

// Returns the whole document cast to a node, not its root element; null when the text does not
// parse. The caller owns it and must release it through FreeOwnedNode.
xmlNodePtr ParseFixed(const char* xml) {
    return reinterpret_cast<xmlNodePtr>(
        xmlReadMemory(xml, static_cast<int>(std::strlen(xml)), nullptr, "UTF-8", XML_PARSE_HUGE | XML_PARSE_NONET));
}

} // namespace

// Releases a node or a whole document. The cast is possible because xmlDoc and xmlNode begin with
// the same fields, type among them; a document handed to xmlFreeNode instead of xmlFreeDoc would
// not be released as a document. Null is ignored.
void FreeOwnedNode(xmlNodePtr node) {
    if (!node)
        return;
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        xmlFreeDoc(reinterpret_cast<xmlDocPtr>(node));
    else
        xmlFreeNode(node);
}

// Deep copy (the 1 asks for children as well) that belongs to the caller and is freed with
// FreeOwnedNode. Null gives null.
xmlNodePtr CopyOwnedNode(xmlNodePtr node) {
    if (!node)
        return nullptr;
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        return reinterpret_cast<xmlNodePtr>(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), 1));
    return xmlCopyNode(node, 1);
}

// Counts the bytes that do not have the form 10xxxxxx, which are the ones that start a character:
// "é" is C3 A9, so it counts as 1. The text is not checked for being valid UTF-8.
std::size_t Utf8Characters(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Replaces a global's value with a path and keeps the running size in step: the old entry's length
// is taken off before the path's bytes are added.
void TransformContext::HandOverGlobal(const Vqe::U8CString& key, const Vqe::U8CString& path, bool countCharacters) {
    auto old = m_globalVariables.find(key);
    if (old != m_globalVariables.end()) {
        const std::size_t length =
            countCharacters ? Utf8Characters(old->second.bytes()) : old->second.bytes().size();
        // The clamp stops the total at zero: with a total of 3 and an old length of 5, only 3 is
        // subtracted.
        m_globalVariablesSize -= std::min<uint64_t>(m_globalVariablesSize, length);
        m_globalVariables.erase(old);
    }
    m_globalVariablesSize += path.bytes().size();
    m_globalVariables[key] = path;
}

// Frees a set together with the nodes in it, so the set must be their sole owner and must not hold
// a node along with one of its descendants, or the same one twice.
void FreeOwnedNodeSet(xmlNodeSetPtr set) {
    if (!set)
        return;
    for (int i = 0; i < set->nodeNr; ++i)
        FreeOwnedNode(set->nodeTab[i]);
    // xmlXPathFreeNodeSet looks at the entries for namespace nodes, so the count is zeroed to keep
    // it from reading nodes that were just freed.
    set->nodeNr = 0;
    xmlXPathFreeNodeSet(set);
}

namespace {

// Frees every node a map of the context owns and empties it.
template <class Map>
void FreeOwnedNodes(Map& nodes) {
    for (auto& [key, node] : nodes)
        FreeOwnedNode(node);
    nodes.clear();
}

} // namespace

// The two fixed documents are parsed once here and freed by the destructor, so callers only borrow
// them.
TransformContext::TransformContext()
    : m_pCommentsKeeper(new CommentsKeeper()),
      m_infoNode(ParseFixed("<Info>Use external xml</Info>")),
      m_errorNode(ParseFixed("<Error/>")) {
    static const std::pair<const char*, int> kObjectTypes[] = {
        {"schema", 0},         {"Table", 0},       {"View", 2},        {"StoredProcedure", 6},
        {"Trigger", 8},        {"Function", 7},    {"Package", 9},     {"UserAccount", 4},
        {"Sequence", 5},       {"Synonym", 3},     {"Column", 17},     {"Index", 33},
        {"Variable", 42},      {"ReferencesConstraint", 23},           {"PrimaryKey", 21},
        {"Label", 37},         {"File Script", 13}, {"table", 0},      {"view", 2},
        {"procedure", 6},      {"trigger", 8},     {"function", 7},    {"Alias", 40},
    };
    // Names are case-sensitive keys: "Table" and "table" are separate entries that both map to 0.
    // Several names can share a code, so the table cannot be turned round to find a name.
    for (const auto& [name, code] : kObjectTypes)
        m_objectTypeByName.emplace(Vqe::U8CString(name), code);
}

// Releases each container by the rule that fits its contents. A node must sit in only one owning
// container by now, or it would be freed twice.
TransformContext::~TransformContext() {
    for (xmlNodePtr node : m_retiredNodes)
        FreeOwnedNode(node);
    m_retiredNodes.clear();
    FreeOwnedNodes(m_triggerLists);
    if (!m_strRunFolder.IsEmpty()) {
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing, which matters in
        // a destructor; a folder that cannot be removed is left.
        std::filesystem::remove_all(m_strRunFolder.c_str(), ec);
    }
    FreeOwnedNode(m_infoNode.getNode());
    FreeOwnedNode(m_errorNode.getNode());
    delete m_pCommentsKeeper;
    m_pCommentsKeeper = nullptr;
    for (auto& [key, node] : m_savedNodes)
        FreeOwnedNode(node.getNode());
    m_savedNodes.clear();
    FreeOwnedNodes(m_xmlFileCache);
    FreeOwnedNodes(m_objectCache);
    FreeOwnedNodes(m_parsedObjects);
    for (auto& [key, set] : m_globalXmlVariables)
        FreeOwnedNodeSet(set);
    m_globalXmlVariables.clear();
    m_globalXmlVariableFiles.clear();
    ClearVariables();
    ClearXMLVariables();
    for (Vqe::XmlNode& doc : m_parsedDocuments)
        FreeOwnedNode(doc.getNode());
    m_parsedDocuments.clear();
}

bool TransformContext::InitTranslator(IVQDBSQLTranslator* translator) {
    m_pTranslator = translator;
    return true;
}

bool TransformContext::InitLog(std::shared_ptr<ILog> log) {
    // The wrapper gets its copy before the pointer is moved into the member; after the move, log
    // would be null.
    CLogWrapper::Init(log);
    m_spLogSink = std::move(log);
    return true;
}

void TransformContext::set_Profiler(std::shared_ptr<IProfiler> profiler) {
    // A null profiler clears the member but does not reach CProfilerWrapper, which keeps what it
    // was given before.
    m_spProfilerSink = profiler;
    if (profiler)
        CProfilerWrapper::Init(profiler);
}

int TransformContext::set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) {
    // Tested before the move, because a moved-from shared_ptr is null and the result would then be
    // -1 for every input.
    bool empty = !info;
    m_dbInfoHelper.source = std::move(info);
    return empty ? -1 : 0;
}

int TransformContext::set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) {
    bool empty = !info;
    m_dbInfoHelper.target = std::move(info);
    return empty ? -1 : 0;
}

void TransformContext::InitPatternProfiler(const Vqe::U8CString& reportPath) {
    m_patternProfiler.Init(std::filesystem::path(reportPath.c_str()));
}

void TransformContext::BeginConversion(const Vqe::U8CString& objectName) {
    m_patternProfiler.StartConvertionObject(objectName.bytes());
}

void TransformContext::EndConversion() {
    if (m_pCommentsKeeper)
        m_pCommentsKeeper->Reset();
    m_patternProfiler.StopConvertionObject();
}

void TransformContext::BeginStage(const Vqe::U8CString& stageName) {
    ResetPatternsCounter();
    m_patternProfiler.StartStage(stageName.bytes());
}

void TransformContext::EndStage() {
    // Dropped first, since it may point into one of the parsed documents freed below. Nodes kept
    // by SaveNode are copies and outlive the stage.
    m_savedNode = Vqe::XmlNode();
    for (xmlNodePtr node : m_retiredNodes)
        FreeOwnedNode(node);
    m_retiredNodes.clear();
    for (Vqe::XmlNode& doc : m_parsedDocuments)
        FreeOwnedNode(doc.getNode());
    m_parsedDocuments.clear();
    m_patternProfiler.StopStage();
}

// Creates the run folder on first use and returns the same one afterwards, or makes a new one if
// it has disappeared. Empty when there is no temporary folder or the new one cannot be created.
Vqe::U8CString TransformContext::RunFolder() {
    if (!m_strRunFolder.IsEmpty() && std::filesystem::is_directory(m_strRunFolder.c_str()))
        return m_strRunFolder;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        return Vqe::U8CString();
    std::string pattern = (temp / "morvane-run-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer rather than the string's c_str().
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return Vqe::U8CString();
    m_strRunFolder = Vqe::U8CString(name.data());
    return m_strRunFolder;
}

// Puts off freeing a node until EndStage or the destructor, so that references to it stay valid
// for the rest of the stage. The caller must have taken it out of its cache, or it would be freed
// twice.
void TransformContext::RetireCachedNode(xmlNodePtr node) {
    if (node)
        m_retiredNodes.push_back(node);
}

void TransformContext::SetCurrentXML(Vqe::XmlDocument doc) {
    if (m_pCommentsKeeper)
        m_pCommentsKeeper->SetIntermediateXML(doc);
}

// Empties the local variables, then restores those stored under m_nObjectId, so that id has to be
// set before the call. The stored set is used up: a second call for the same object leaves the map
// empty.
void TransformContext::ClearVariables() {
    CLogWrapper::WriteTraceF("\nTranslator> Clear Local Variables");
    g_variableMap.clear();
    auto kept = m_variablesByObject.find(m_nObjectId);
    if (kept != m_variablesByObject.end()) {
        g_variableMap = kept->second;
        m_variablesByObject.erase(kept);
    }
}

void TransformContext::ClearXMLVariables() {
    CLogWrapper::WriteTraceF("\nTranslator> Clear Local XML Variables");
    for (auto& [key, set] : m_xmlVariables)
        FreeOwnedNodeSet(set);
    m_xmlVariables.clear();
    m_xmlVariableFiles.clear();
}

// An unknown variable and one set to an empty value both return an empty string; only the trace
// tells them apart.
Vqe::U8CString TransformContext::GetVariable(const Vqe::U8CString& name, const Vqe::U8CString& scope) {
    CLogWrapper::WriteTraceF("\nTranslator> Local Variable [%s].[%s] ", scope.c_str(), name.c_str());
    auto found = g_variableMap.find(VariableKey(scope, name));
    if (found == g_variableMap.end()) {
        CLogWrapper::WriteTraceF("IS NOT FOUND\n");
        return Vqe::U8CString();
    }
    CLogWrapper::WriteTraceF(" - [%s]\n", found->second.c_str());
    return found->second;
}

Vqe::U8CString TransformContext::SetVariable(const Vqe::U8CString& name, const Vqe::U8CString& value,
                                             const Vqe::U8CString& scope) {
    g_variableMap[VariableKey(scope, name)] = value;
    CLogWrapper::WriteTraceF("\nTranslator> Set Local Variable [%s].[%s] (mapSize: %d)", scope.c_str(), name.c_str(),
                             static_cast<int>(g_variableMap.size()));
    if (scope == std::string("FunctionName"))
        CLogWrapper::WriteTraceF("\nObject is used [%s]: [%s]", name.c_str(), value.c_str());
    return Vqe::U8CString();
}

// Leaves error as it was when there is no source database or no session.
void TransformContext::get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) {
    if (!m_dbInfoHelper.source)
        return;
    std::shared_ptr<IVQDBDatabaseSession> session = m_dbInfoHelper.source->get_DatabaseSession();
    if (session)
        session->get_LastError(error);
}

const DB_VERSION_INFO* TransformContext::GetSourceVersion() {
    return m_dbInfoHelper.source ? m_dbInfoHelper.source->get_DbmsVersion() : nullptr;
}

const DB_VERSION_INFO* TransformContext::GetTargetVersion() {
    return m_dbInfoHelper.target ? m_dbInfoHelper.target->get_DbmsVersion() : nullptr;
}

// Remembers node and hands back the one remembered before, or node itself the first time: saving a
// and then b returns a both times. It takes no ownership, so the node must stay alive until it is
// replaced or the stage ends.
Vqe::XmlNode TransformContext::Save_Node(Vqe::XmlNode node) {
    Vqe::XmlNode previous = m_savedNode;
    m_savedNode = node;
    return previous.isNull() ? node : previous;
}

// The first node saved under a key wins; later ones are ignored. A deep copy is stored, so the
// original may be freed or changed afterwards.
void TransformContext::SaveNode(int key, Vqe::XmlNode node) {
    if (m_savedNodes.count(key) || node.isNull())
        return;
    xmlNodePtr n = node.getNode();
    xmlNodePtr copy = n->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlNodePtr>(xmlCopyDoc(n->doc, 1))
                                                   : xmlCopyNode(n, 1);
    if (copy)
        m_savedNodes.emplace(key, Vqe::XmlNode(copy));
}

// Hands out the stored copy itself, which the context still owns: the caller must not free it, and
// changes to it show in later restores. An unknown key gives a null node.
Vqe::XmlNode TransformContext::RestoreNode(int key) const {
    auto found = m_savedNodes.find(key);
    return found == m_savedNodes.end() ? Vqe::XmlNode() : found->second;
}

// Makes the context the owner of a parsed document until the stage ends. A failed parse arrives as
// null and is not recorded, so callers just test the result with isNull().
Vqe::XmlNode TransformContext::KeepParsed(xmlDocPtr doc) {
    if (!doc)
        return Vqe::XmlNode();
    Vqe::XmlNode node(reinterpret_cast<xmlNodePtr>(doc));
    m_parsedDocuments.push_back(node);
    return node;
}

Vqe::XmlNode TransformContext::ParseXML(const Vqe::U8CString& xml) {
    return KeepParsed(Vqe::XmlDocument::createDocumentXml(Vqe::u8string(std::string(xml.bytes()))).getDoc());
}

Vqe::XmlNode TransformContext::ParseXMLUTF8(const char* xml) {
    return KeepParsed(Vqe::XmlDocument::createDocumentXml(Vqe::u8string(std::string(xml ? xml : ""))).getDoc());
}

Vqe::XmlNode TransformContext::ParseXMLFile(const Vqe::U8CString& path) {
    return KeepParsed(Vqe::XmlDocument::createDocument(Vqe::u8string(std::string(path.bytes()))).getDoc());
}

} // namespace xsltwrap
