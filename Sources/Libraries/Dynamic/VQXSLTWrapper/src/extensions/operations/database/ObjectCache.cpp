// The XML result cache of the look-ups, the object files of results too
// large to keep in memory, and the XPath functions over the source model's
// own object cache.
#include <libxml/tree.h>

#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "engine/FileGuard.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "lists/VQDBList.h"
#include "session/CacheKey.h"

namespace xsltwrap {

namespace {

// The flags are bits and may be combined. Bypass is tested first and wins over the prefix search;
// the look-up of object files knows bypass alone.
constexpr unsigned long kBypass = 0x10;
constexpr unsigned long kPrefix = 0x20;
// The tests spell this name out as well, so both places have to change together.
constexpr const char kSavedXmlPathKey[] = "SavedXmlPath_MORVA_VAR_DEL_SavedXmlPath";

// Compares bytes, so letter case counts. A text shorter than the prefix is safe to pass: substr
// stops at its end and the comparison fails.
bool StartsWith(const Vqe::U8CString& text, const Vqe::U8CString& prefix)
{
    return text.bytes().substr(0, prefix.bytes().size()) == prefix.bytes();
}

// Puts the list of one object into the source model's object cache.
void CacheModelObject(TransformContext& context, const std::shared_ptr<IVQDBObjectInfo>& object,
                      const Vqe::U8CString& schema, const Vqe::U8CString& name)
{
    // With no source model or no object nothing is cached, and the callers return the same empty
    // string either way, so the rules get no sign of it.
    auto source = database::Source(context);
    if (!source || !object)
        return;
    // The kind comes from the object itself and not from the caller, so an entry can be found just
    // under the kind the object was created as.
    Vqe::U8CString xmlName;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(object.get(), "XMLName", xmlName);
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(object);
    // Rewinds the list after filling it, because GetObjectFromCache reads it with get_Next and
    // takes the first object it gets.
    list->Reset();
    // The database part of the key is left empty here and in GetObjectFromCache; both must agree
    // or the entry is not found.
    source->AddObjectsToCache(static_cast<long>(VQDBIdentifierStringToType(xmlName)), "", schema.c_str(),
                              name.c_str(), list);
}

} // namespace

// An exact key wins over a prefix match. The node returned is the cached one, so it may be held
// until the end of the stage in which its entry is replaced.
Vqe::XmlNode Extensions::GetObjectsFromCache(long type, const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                             const Vqe::U8CString& part3, unsigned long flags)
{
    if (flags & kBypass)
        return Vqe::XmlNode();
    const CACH_KEY key(1, type, part1.c_str(), part2.c_str(), part3.c_str());
    auto& cache = m_context.m_objectCache;
    CLogWrapper::WriteTraceF("\n\tXml map size: %zu bytes, %zu elements", static_cast<size_t>(m_context.m_objectCacheSize),
                             cache.size());
    if (auto found = cache.find(key); found != cache.end()) {
        CLogWrapper::WriteTraceF("(HIT(%s))\n", key.text.c_str());
        return Vqe::XmlNode(found->second);
    }
    if (flags & kPrefix) {
        // lower_bound gives the first key not below the one sought, which relies on keys being
        // ordered by their text. Just that one neighbour is tested: a search with an empty last
        // part lands on the stored entry for t.
        auto next = cache.lower_bound(key);
        if (next != cache.end() && StartsWith(next->first.text, key.text)) {
            CLogWrapper::WriteTraceF("(HIT(%s))\n", key.text.c_str());
            return Vqe::XmlNode(next->second);
        }
    }
    CLogWrapper::WriteTraceF("(MISS(%s))\n", key.text.c_str());
    return Vqe::XmlNode();
}

// The caller puts the serialised result into m_strCacheXml beforehand, since the size is counted
// from there and not from the node.
void Extensions::AddXmlToCache(long type, const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                   const Vqe::U8CString& part3, Vqe::XmlNode node)
{
    const CACH_KEY key(1, type, part1.c_str(), part2.c_str(), part3.c_str());
    // A new key gets a null entry here, so the same steps serve both adding and replacing.
    auto& entry = m_context.m_objectCache[key];
    // The node handed out before may still be held by the rules of this
    // stage: it goes when the stage ends, not now.
    m_context.RetireCachedNode(entry);
    // Cleared before the copy is made, so the entry does not go on pointing at a node that now
    // belongs to the retired ones.
    entry = nullptr;
    const size_t bytes = m_context.m_strCacheXml.bytes().size();
    m_context.m_objectCacheSize += bytes;
    // The cache keeps a copy, so the caller's own node is not tied to the entry.
    entry = CopyOwnedNode(node.getNode());
    CLogWrapper::WriteTraceF("\n\tAdded to cache xml %d bytes (key:%s)\n", static_cast<int>(bytes), key.text.c_str());
}

Vqe::U8CString Extensions::GenerateObjectFilePath(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&)
{
    // The three parts do not shape the name. The link from parts to file exists in m_objectFiles
    // alone, and a second result for the same parts gets a file of its own.
    return GenerateUniqueFileName(CreateDirInResultFolder(), Vqe::U8CString(".xml"));
}

bool Extensions::AddObjectsToFile(const Vqe::U8CString& part1, const Vqe::U8CString& part2, const Vqe::U8CString& part3,
                                  const Vqe::U8CString& xml)
{
    std::string path = GenerateObjectFilePath(part1, part2, part3).str();
    // Done before writing, so the path recorded is the one written to: a\b|c.xml becomes
    // a/b_c.xml.
    for (char& c : path)
        if (c == '"' || c == '|')
            c = '_';
        else if (c == '\\')
            c = '/';
    // A file that is not there whole would be read back as a broken result:
    // the caller keeps the result in memory instead.
    if (path.empty() || path == ".xml" || !WriteWholeFile(path, xml.bytes(), m_context)) {
        CLogWrapper::WriteTraceF("\n\tObject file %s could not be written; the result stays in memory\n", path.c_str());
        return false;
    }
    // Reached after a complete write, so a recorded path stands for a whole file. The type in the
    // key is fixed at 0, as in FindObjectFile, and an earlier path for the same parts is replaced.
    m_context.m_objectFiles[CACH_KEY(1, 0, part1.c_str(), part2.c_str(), part3.c_str())] = Vqe::U8CString(path.c_str());
    CLogWrapper::WriteTraceF("\n\tSaved to file xml %d bytes (key:%s)\n", static_cast<int>(xml.bytes().size()),
                             path.c_str());
    return true;
}

// An empty string means that nothing was recorded. The disk is not looked at, so the answer rests
// on the map alone.
Vqe::U8CString Extensions::FindObjectFile(const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                          const Vqe::U8CString& part3)
{
    auto found = m_context.m_objectFiles.find(CACH_KEY(1, 0, part1.c_str(), part2.c_str(), part3.c_str()));
    return found == m_context.m_objectFiles.end() ? Vqe::U8CString() : found->second;
}

Vqe::XmlNode Extensions::GetObjectsFromFile(const Vqe::U8CString& part1, const Vqe::U8CString& part2,
                                            const Vqe::U8CString& part3, unsigned long flags)
{
    if (flags & kBypass)
        return Vqe::XmlNode();
    const Vqe::U8CString path = FindObjectFile(part1, part2, part3);
    if (path.IsEmpty()) {
        CLogWrapper::WriteTraceF("(MISS(file not found))\n");
        return Vqe::XmlNode();
    }
    // The path must be handed over before the marker node is returned, because the marker does not
    // say which file to read.
    m_context.HandOverGlobal(Vqe::U8CString(kSavedXmlPathKey), path);
    CLogWrapper::WriteTraceF("(HIT(%s))\n", path.c_str());
    return m_context.GetInfoUseExternalXmlNode();
}

Vqe::U8CString Extensions::AddObjectsToCache(int id)
{
    auto object = database::ObjectById(m_context, id);
    if (!object)
        return Vqe::U8CString();
    // Filed under the object's attributes, not the names it was created with; AddToCache takes the
    // names from its caller instead.
    CacheModelObject(m_context, object, GetAttributeExt(id, "schema"), GetAttributeExt(id, "object"));
    return Vqe::U8CString();
}

// XPath numbers are doubles, so the id is cut to an int here. An unknown id is caught in
// CacheModelObject.
Vqe::U8CString Extensions::AddToCache(double id, const Vqe::U8CString& schema, const Vqe::U8CString& name)
{
    CacheModelObject(m_context, database::ObjectById(m_context, static_cast<int>(id)), schema, name);
    return Vqe::U8CString();
}

// Answers -1 when there is no source model, no matching entry or no id on the object. If the list
// holds several objects, the first one counts.
double Extensions::GetObjectFromCache(const Vqe::U8CString& kind, const Vqe::U8CString& schema, const Vqe::U8CString& name)
{
    auto source = database::Source(m_context);
    if (!source)
        return -1;
    VQDBObjectInfoListPtr list;
    source->GetObjectsFromCache(static_cast<long>(VQDBIdentifierStringToType(kind)), "", schema.c_str(), name.c_str(),
                                list, 0);
    std::shared_ptr<IVQDBObjectInfo> object;
    if (!list || list->get_Next(object) != 0 || !object)
        return -1;
    // An object registered without an id cannot be found again by id.
    int id = -1;
    CVQDBOptionWrapper::GetOptSetParam<int>(object.get(), "ObjectID", id);
    return id;
}

bool Extensions::CheckObject(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { return true; }
bool Extensions::IfCommentObject(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&)
{
    return false;
}
Vqe::U8CString Extensions::GetObjectDateStr(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&,
                                            const Vqe::U8CString&)
{
    return Vqe::U8CString();
}

} // namespace xsltwrap
