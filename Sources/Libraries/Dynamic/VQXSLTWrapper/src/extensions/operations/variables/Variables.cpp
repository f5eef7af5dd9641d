// Conversion variables: local and global string variables, local and
// global XML variables (in memory, or through files of the run folder when
// the performance option is off), numbered and single saved nodes, nodes to
// text, the comments keeper's snapshots and the call-graph collector.
//
// A variable lives under scope + "_MORVA_VAR_DEL_" + name, nothing escaped:
// the rules build scopes and names from free texts and look them up the
// same way.
#include "extensions/Extensions.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "comments/CommentsKeeper.h"
#include "context/TransformContext.h"
#include "engine/FileGuard.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

using Text = Vqe::U8CString;

const std::string kSeparator = "_MORVA_VAR_DEL_";

Text Key(const Text& scope, const Text& name) { return Text((scope.str() + kSeparator + name.str()).c_str()); }

// The scope and the name of a stored key (Key); false for a key without
// the separator.
bool SplitKey(const Text& key, std::string& scope, std::string& name)
{
    const std::string k = key.str();
    const size_t at = k.find(kSeparator);
    if (at == std::string::npos)
        return false;
    scope = k.substr(0, at);
    name = k.substr(at + kSeparator.size());
    return true;
}

// The file stores take the key with quotes and bars made harmless.
Text FileKey(const Text& key)
{
    std::string k = key.str();
    for (char& c : k)
        if (c == '"' || c == '|')
            c = '_';
    return Text(k.c_str());
}

bool Contains(const Text& key, const std::string& part) { return key.str().find(part) != std::string::npos; }

// A copy that owns all it holds: documents as documents; any other node
// without a document, so that it does not borrow strings from the
// dictionary of a document freed before it.
xmlNodePtr DeepCopy(xmlNodePtr node)
{
    if (!node || node->type == XML_NAMESPACE_DECL)
        return nullptr;
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        return reinterpret_cast<xmlNodePtr>(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), 1));
    return xmlCopyNode(node, 1);
}

xmlNodeSetPtr CopyOfSet(const Vqe::XmlNodeSet& nodes)
{
    xmlNodeSetPtr copy = xmlXPathNodeSetCreate(nullptr);
    for (int i = 0; i < nodes.size(); ++i)
        if (xmlNodePtr c = DeepCopy(nodes.item(i).getNode()))
            xmlXPathNodeSetAdd(copy, c);
    return copy;
}

// A new set over the stored nodes themselves; the XPath value that takes it
// frees the set only.
Vqe::XmlNodeSet Lend(xmlNodeSetPtr stored)
{
    xmlNodeSetPtr set = xmlXPathNodeSetCreate(nullptr);
    if (stored)
        for (int i = 0; i < stored->nodeNr; ++i)
            xmlXPathNodeSetAdd(set, stored->nodeTab[i]);
    return Vqe::XmlNodeSet(set);
}

Vqe::XmlNodeSet One(Vqe::XmlNode node) { return Vqe::XmlNodeSet(xmlXPathNodeSetCreate(node.getNode())); }

// The nodes an XML variable holds, lent; the error node, with a trace that
// names the variable, for one that was never set. kind names the map in the
// trace ("Local", "Global").
template <class Map>
Vqe::XmlNodeSet Held(TransformContext& context, const Map& variables, const char* kind, const Text& scope,
                     const Text& name)
{
    auto found = variables.find(Key(scope, name));
    if (found != variables.end())
        return Lend(found->second);
    CLogWrapper::WriteTraceF("\nTranslator> %s XML Variable [%s].[%s] IS NOT FOUND", kind, scope.c_str(), name.c_str());
    return One(context.GetErrorNode());
}

std::string Serialised(xmlNodePtr node)
{
    if (!node)
        return std::string();
    return std::string(Vqe::XmlNode::save(node).c_str());
}

std::string SqlText(const Vqe::XmlNodeSet& nodes)
{
    std::string text = "<SQL>";
    for (int i = 0; i < nodes.size(); ++i)
        text += Serialised(nodes.item(i).getNode());
    text += "</SQL>";
    return text;
}

// The set goes now, its nodes when the stage ends.
void Retire(TransformContext& context, xmlNodeSetPtr set)
{
    if (!set)
        return;
    for (int i = 0; i < set->nodeNr; ++i)
        context.RetireCachedNode(set->nodeTab[i]);
    set->nodeNr = 0;
    xmlXPathFreeNodeSet(set);
}

// Set with a copy taken before the old value goes, so that a value built
// from the variable itself (Get(a) | $more) is copied while it still exists.
void Store(std::unordered_map<Text, xmlNodeSetPtr, U8Hash>& store, const Text& key, const Vqe::XmlNodeSet& nodes)
{
    xmlNodeSetPtr copy = CopyOfSet(nodes);
    auto found = store.find(key);
    if (found != store.end()) {
        FreeOwnedNodeSet(found->second);
        found->second = copy;
    } else {
        store.emplace(key, copy);
    }
}

} // namespace

// ---- string variables ----

Vqe::U8CString Extensions::SetVariable(const Vqe::U8CString& name, const Vqe::U8CString& value,
                                       const Vqe::U8CString& scope)
{
    return m_context.SetVariable(name, value, scope);
}

Vqe::U8CString Extensions::GetVariable(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    return m_context.GetVariable(name, scope);
}

namespace {

int ClearMatching(TextMap& map, const std::string& search)
{
    int removed = 0;
    for (auto it = map.begin(); it != map.end();) {
        if (Contains(it->first, search)) {
            it = map.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// Clears the variables of the key and of every key it leads (ClearMatching),
// with the trace of the map's size before and after; kind names the map in
// the trace ("Local", "Global").
void ClearTraced(TextMap& map, const char* kind, const Text& scope, const Text& name)
{
    CLogWrapper::WriteTraceF("\nTranslator> Clear %s Variable [%s].[%s] (mapSize: %d)", kind, scope.c_str(),
                             name.c_str(), static_cast<int>(map.size()));
    const int removed = ClearMatching(map, Key(scope, name).str());
    CLogWrapper::WriteTraceF("\nTranslator> %s Variable Cleaned [%s].[%s] %d times (mapSize: %d)", kind, scope.c_str(),
                             name.c_str(), removed, static_cast<int>(map.size()));
}

// Empties one of the context's variable stores with its trace; what names
// the store in the trace.
double ClearedAll(TransformContext& context, void (TransformContext::*clear)(), const char* what)
{
    CLogWrapper::WriteTraceF("\nTranslator> Clear all %s", what);
    (context.*clear)();
    CLogWrapper::WriteTraceF("\n");
    return 0;
}

} // namespace

Vqe::U8CString Extensions::ClearVariable(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    ClearTraced(m_context.g_variableMap, "Local", scope, name);
    return Text();
}

double Extensions::ClearAllVariables()
{
    return ClearedAll(m_context, &TransformContext::ClearVariables, "variables");
}

double Extensions::ResetVariableMap() { return 1; }

Vqe::U8CString Extensions::SetGlobalVariable(const Vqe::U8CString& name, const Vqe::U8CString& value,
                                             const Vqe::U8CString& scope)
{
    m_context.m_globalVariablesSize += value.str().size();
    m_context.m_globalVariables[Key(scope, name)] = value;
    CLogWrapper::WriteTraceF(
        "\nTranslator> Set Global Variable [%s].[%s] (valueSize: %lu, mapCount: %d, mapSize: %lu)", scope.c_str(),
        name.c_str(), static_cast<unsigned long>(value.str().size()), static_cast<int>(m_context.m_globalVariables.size()),
        static_cast<unsigned long>(m_context.m_globalVariablesSize));
    if (scope.str() == "FunctionName")
        CLogWrapper::WriteTraceF("\nObject is used [%s]: [%s]", name.c_str(), value.c_str());
    return Text();
}

Vqe::U8CString Extensions::GetGlobalVariable(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    CLogWrapper::WriteTraceF("\nTranslator> Global Variable [%s].[%s] ", scope.c_str(), name.c_str());
    auto found = m_context.m_globalVariables.find(Key(scope, name));
    if (found == m_context.m_globalVariables.end()) {
        CLogWrapper::WriteTraceF("IS NOT FOUND\n");
        return Text();
    }
    CLogWrapper::WriteTraceF(" - [%s]\n", found->second.c_str());
    return found->second;
}

Vqe::U8CString Extensions::ClearGlobalVariable(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    ClearTraced(m_context.m_globalVariables, "Global", scope, name);
    return Text();
}

Vqe::U8CString Extensions::GetGlobalVariableByRegExp(const Vqe::U8CString& sourceKind,
                                                     const Vqe::U8CString& targetKind, const Vqe::U8CString& text,
                                                     const Vqe::U8CString& scope)
{
    const std::string source = sourceKind.str();
    if (!((source == "PASCAL" || source == "CRYSTAL") && targetKind.str() == "CS"))
        return Text();
    const std::string wanted = scope.str();
    const std::string t = text.str();
    for (const auto& [key, value] : m_context.m_globalVariables) {
        std::string scopePart, namePart;
        if (!SplitKey(key, scopePart, namePart))
            continue;
        if (scopePart.rfind("Fn", 0) == 0 && scopePart.size() >= 8 &&
            scopePart.compare(scopePart.size() - 8, 8, "ConvMapp") == 0 && scopePart == wanted &&
            namePart.rfind("StartFn", 0) == 0 && t.rfind(namePart, 0) == 0)
            return value;
    }
    CLogWrapper::WriteTraceF("\nTranslator> Local Variable [%s].[%s] by RegExp IS NOT FOUND", scope.c_str(), text.c_str());
    return Text();
}

Vqe::U8CString Extensions::CopyVariables(const Vqe::U8CString& prefix, const Vqe::U8CString& suffix,
                                         const Vqe::U8CString& scopeEnding, bool keep,
                                         const Vqe::U8CString& objectId)
{
    Text result("Error");
    TextMap& staging = m_context.g_variableMapCopy;
    const std::string ending = "_" + scopeEnding.str();
    const std::string head = prefix.str() + "_";
    const std::string tail = "_" + suffix.str();
    // The XML type definitions copied along; taken after the walk so that
    // the store is not changed while it is walked.
    std::vector<std::pair<Text, Text>> typeDefs;
    for (const auto& [key, value] : m_context.g_variableMap) {
        std::string scopePart, namePart;
        if (!SplitKey(key, scopePart, namePart))
            continue;
        const bool scopeEnds = scopePart.size() >= ending.size() &&
                               scopePart.compare(scopePart.size() - ending.size(), ending.size(), ending) == 0;
        const bool nameEndsWithSuffix = namePart.size() >= tail.size() &&
                                        namePart.compare(namePart.size() - tail.size(), tail.size(), tail) == 0;
        if (!scopeEnds || namePart.rfind(head, 0) != 0 || nameEndsWithSuffix)
            continue;
        const std::string stripped = namePart.substr(head.size());
        staging[Text((scopePart + kSeparator + stripped + "_" + suffix.str()).c_str())] = value;
        result = "Ok";
        static const std::string kTypeDef = "_TypeDef";
        if (namePart.size() >= kTypeDef.size() &&
            namePart.compare(namePart.size() - kTypeDef.size(), kTypeDef.size(), kTypeDef) == 0)
            typeDefs.emplace_back(Key("TypeDefXml_Pascal", Text((namePart + "Xml").c_str())),
                                  Key("TypeDefXml_Pascal", Text((stripped + "Xml_" + suffix.str()).c_str())));
    }
    for (const auto& [from, to] : typeDefs) {
        auto found = m_context.m_xmlVariables.find(from);
        if (found == m_context.m_xmlVariables.end())
            continue;
        // Node sets handed out for the old value stay valid until the stage
        // ends; only then are its nodes freed.
        xmlNodeSetPtr copy = CopyOfSet(Vqe::XmlNodeSet(found->second));
        auto old = m_context.m_xmlVariables.find(to);
        if (old != m_context.m_xmlVariables.end()) {
            Retire(m_context, old->second);
            old->second = copy;
        } else {
            m_context.m_xmlVariables.emplace(to, copy);
        }
    }
    if (!staging.empty()) {
        if (keep) {
            const long long id = std::strtoll(objectId.c_str(), nullptr, 10);
            const bool added = m_context.m_variablesByObject.emplace(static_cast<int>(id), staging).second;
            CLogWrapper::WriteTraceF("\n%s: emplace variables for object %d, result = %d\n", "CopyVariables",
                                     static_cast<int>(id), added ? 1 : 0);
        }
        for (const auto& [key, value] : staging)
            m_context.g_variableMap[key] = value;
        staging.clear();
    }
    return result;
}

// ---- XML variables ----

Vqe::U8CString Extensions::SetVariableXML(const Vqe::U8CString& name, Vqe::XmlNodeSet nodes,
                                          const Vqe::U8CString& scope)
{
    if (nodes.empty())
        return Text();
    Store(m_context.m_xmlVariables, Key(scope, name), nodes);
    CLogWrapper::WriteTraceF("\nTranslator> Set Local XML Variable [%s].[%s] (mapSize: %d)", scope.c_str(), name.c_str(),
                             static_cast<int>(m_context.m_xmlVariables.size()));
    return Text();
}

Vqe::XmlNodeSet Extensions::GetVariableXML(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    return Held(m_context, m_context.m_xmlVariables, "Local", scope, name);
}

Vqe::U8CString Extensions::SetGlobalXMLVariable(const Vqe::U8CString& name, Vqe::XmlNodeSet nodes,
                                                const Vqe::U8CString& scope)
{
    if (nodes.empty())
        return Text();
    size_t valueSize = 0;
    if (m_context.m_bTraceMode) {
        for (int i = 0; i < nodes.size(); ++i)
            valueSize += Utf8Characters(Serialised(nodes.item(i).getNode()));
        m_context.m_globalXmlVariablesSize += valueSize;
    }
    Store(m_context.m_globalXmlVariables, Key(scope, name), nodes);
    CLogWrapper::WriteTraceF(
        "\nTranslator> Set Global XML Variable [%s].[%s] (valueSize: %zd, mapCount: %d, mapSize: %lu)", scope.c_str(),
        name.c_str(), static_cast<ssize_t>(valueSize), static_cast<int>(m_context.m_globalXmlVariables.size()),
        static_cast<unsigned long>(m_context.m_globalXmlVariablesSize));
    return Text();
}

Vqe::XmlNodeSet Extensions::GetGlobalXMLVariable(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    return Held(m_context, m_context.m_globalXmlVariables, "Global", scope, name);
}

namespace {

// The "<SQL>" text of the nodes in a new file of the run folder; "" when no
// file could be made or written.
Text WriteVariableFile(Extensions& ext, const Vqe::XmlNodeSet& nodes)
{
    const Text folder = ext.CreateDirInResultFolder();
    if (folder.IsEmpty())
        return Text();
    const Text path = ext.GenerateUniqueFileName(folder, ".xml");
    if (path.IsEmpty())
        return Text();
    if (!ext.WriteToFile(path, Text(SqlText(nodes).c_str())))
        return Text();
    return path;
}

} // namespace

Vqe::U8CString Extensions::SetVariableXMLExt(const Vqe::U8CString& name, Vqe::XmlNodeSet nodes,
                                             const Vqe::U8CString& scope)
{
    if (m_context.m_bOptimizationByPerformance)
        return SetVariableXML(name, nodes, scope);
    const Text path = WriteVariableFile(*this, nodes);
    if (path.IsEmpty()) {
        CLogWrapper::WriteTraceF("\nTranslator> Local XML Variable [%s].[%s] could not be written to a file; it is "
                                 "kept in memory",
                                 scope.c_str(), name.c_str());
        return SetVariableXML(name, nodes, scope);
    }
    m_context.m_xmlVariableFiles[FileKey(Key(scope, name))] = path;
    return Text();
}

Vqe::XmlNodeSet Extensions::GetVariableXMLExt(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    if (m_context.m_bOptimizationByPerformance)
        return GetVariableXML(name, scope);
    auto found = m_context.m_xmlVariableFiles.find(FileKey(Key(scope, name)));
    if (found == m_context.m_xmlVariableFiles.end())
        return One(m_context.GetErrorNode());
    m_context.HandOverGlobal(Key("XmlVariablePath", "XmlVariablePath"), found->second);
    return One(m_context.GetInfoUseExternalXmlNode());
}

Vqe::U8CString Extensions::SetGlobalXMLVariableExt(const Vqe::U8CString& name, Vqe::XmlNodeSet nodes,
                                                   const Vqe::U8CString& scope)
{
    const Text key = Key(scope, name);
    if (m_context.m_bOptimizationByPerformance) {
        // An earlier value stays alive (retired until the stage ends): the
        // rules may still hold node sets handed out for it.
        xmlNodeSetPtr copy = CopyOfSet(nodes);
        auto found = m_context.m_globalXmlVariables.find(key);
        if (found != m_context.m_globalXmlVariables.end()) {
            Retire(m_context, found->second);
            found->second = copy;
        } else {
            m_context.m_globalXmlVariables.emplace(key, copy);
        }
        CLogWrapper::WriteTraceF(
            "\nTranslator> Set Global XML Variable [%s].[%s] (refCnt: %lu, valueSize: %lu, mapCount: %d, mapSize: %lu)",
            scope.c_str(), name.c_str(), 0UL, 0UL, static_cast<int>(m_context.m_globalXmlVariables.size()),
            static_cast<unsigned long>(m_context.m_globalXmlVariablesSize));
        return Text();
    }
    const Text path = WriteVariableFile(*this, nodes);
    if (path.IsEmpty()) {
        CLogWrapper::WriteTraceF("\nTranslator> Global XML Variable [%s].[%s] could not be written to a file",
                                 scope.c_str(), name.c_str());
        return Text();
    }
    m_context.m_globalXmlVariableFiles[FileKey(key)] = path;
    return Text();
}

Vqe::XmlNodeSet Extensions::GetGlobalXMLVariableExt(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    if (m_context.m_bOptimizationByPerformance)
        return GetGlobalXMLVariable(name, scope);
    auto found = m_context.m_globalXmlVariableFiles.find(FileKey(Key(scope, name)));
    if (found == m_context.m_globalXmlVariableFiles.end()) {
        CLogWrapper::WriteTraceF("\nTranslator> Global XML Variable [%s].[%s] IS NOT FOUND", scope.c_str(), name.c_str());
        return One(m_context.GetErrorNode());
    }
    m_context.HandOverGlobal(Key("GlobalXmlVariablePath", "GlobalXmlVariablePath"), found->second, true);
    return One(m_context.GetInfoUseExternalXmlNode());
}

Vqe::U8CString Extensions::ClearVariableXML(const Vqe::U8CString& name, const Vqe::U8CString& scope)
{
    CLogWrapper::WriteTraceF("\nTranslator> Clear Local XML Variable [%s].[%s]", scope.c_str(), name.c_str());
    if (m_context.m_bOptimizationByPerformance) {
        const std::string search = Key(scope, name).str();
        auto& store = m_context.m_xmlVariables;
        for (auto it = store.begin(); it != store.end();) {
            if (!Contains(it->first, search)) {
                ++it;
                continue;
            }
            CLogWrapper::WriteTraceF("\nTranslator> Local XML Variable Cleaned [%s].[%s] (refCnt: %lu, mapSize: %d)",
                                     scope.c_str(), name.c_str(), 0UL, static_cast<int>(store.size()));
            FreeOwnedNodeSet(it->second);
            it = store.erase(it);
        }
        return Text();
    }
    const std::string search = FileKey(Key(scope, name)).str();
    auto& files = m_context.m_xmlVariableFiles;
    for (auto it = files.begin(); it != files.end();) {
        if (!Contains(it->first, search)) {
            ++it;
            continue;
        }
        CLogWrapper::WriteTraceF("\nTranslator> Local XML Variable Cleaned [%s].[%s] (mapSize: %d)", scope.c_str(),
                                 name.c_str(), static_cast<int>(files.size()));
        RemoveGuardedFile(it->second.str(), m_context);
        it = files.erase(it);
    }
    return Text();
}

double Extensions::ClearAllXMLVariables()
{
    return ClearedAll(m_context, &TransformContext::ClearXMLVariables, "XML variables");
}

// ---- nodes and texts ----

Vqe::XmlNode Extensions::Save_Node(Vqe::XmlNodeSet nodes)
{
    if (nodes.empty())
        return Vqe::XmlNode();
    return m_context.Save_Node(nodes.item(0));
}

void Extensions::SaveNode(Vqe::XmlNodeSet nodes, int number)
{
    if (!nodes.empty())
        m_context.SaveNode(number, nodes.item(0));
}

Vqe::XmlNode Extensions::RestoreNode(int number) { return m_context.RestoreNode(number); }

Vqe::U8CString Extensions::Xml2String(Vqe::XmlNodeSet nodes)
{
    std::string text;
    for (int i = 0; i < nodes.size(); ++i) {
        text += '\n';
        text += Serialised(nodes.item(i).getNode());
    }
    const size_t declarationEnd = text.find("?>", 1);
    if (declarationEnd != std::string::npos)
        text.erase(0, declarationEnd + 2);
    return Text(("<ROOT>" + text + "</ROOT>").c_str());
}

Vqe::U8CString Extensions::SetXml(Vqe::XmlNodeSet, const Vqe::U8CString& mode, const Vqe::U8CString& name)
{
    // One per process, as the rules of a run expect.
    static std::string remembered;
    CommentsKeeper* keeper = m_context.GetCommentsKeeper();
    if (mode.str() == "S") {
        if (name.str() != remembered) {
            if (keeper)
                keeper->SetSourceXML();
            remembered = name.str();
        }
    } else if (mode.str() == "T") {
        if (keeper) {
            keeper->SetTargetXML();
            keeper->Process();
        }
    }
    return Text("OK");
}

// ---- call graph ----

Vqe::U8CString Extensions::GraphBuilder_CollectString(const Vqe::U8CString& text, Vqe::XmlNodeSet nodes)
{
    std::string graph = m_context.m_graphBuilder.collected.str();
    graph += text.str();
    graph += "\t#";
    for (int i = 0; i < nodes.size(); ++i) {
        std::string xml = Serialised(nodes.item(i).getNode());
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}}) {
            for (size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at + to.size()))
                xml.replace(at, from.size(), to);
        }
        graph += xml;
    }
    graph += "#\n";
    m_context.m_graphBuilder.collected = Text(graph.c_str());
    return Text("OK");
}

double Extensions::GraphBuilder_Count() { return static_cast<double>(static_cast<unsigned>(++m_context.m_graphBuilder.calls)); }

Vqe::U8CString Extensions::GraphBuilder_PatternIsNotCalled(const Vqe::U8CString& name)
{
    GraphBuilder& graph = m_context.m_graphBuilder;
    if (!graph.building)
        return Text("FALSE");
    return Text(graph.patterns.emplace(name, 1).second ? "TRUE" : "FALSE");
}

} // namespace xsltwrap
