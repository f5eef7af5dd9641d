// The session's object cache and name maps.
#include "session/DatabaseSession.h"

#include "report/DataModelForAnOutside.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <pcre.h>

#include <cstring>
#include <string>

namespace {

// Regular-expression text that matches the given text literally.
std::string EscapeForPattern(const std::string& text)
{
    // These are the characters PCRE reads as syntax outside a bracketed class. A text such as
    // "A.B" leaves here as "A\.B", so its dot matches only a dot.
    static const char* const special = "\\^$.|?*+()[]{}";
    std::string escaped;
    for (const char c : text) {
        // strchr also finds the NUL that ends the list, so without the second test a NUL in the
        // text would get a backslash.
        if (std::strchr(special, c) && c != '\0')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

// Stays 1 where get_QuotedIdentifierCase leaves the value alone. Stores and lookups both take the
// code for their keys from here, so that the two are built alike.
int CDatabaseSession::CaseCode()
{
    long code = 1;
    get_QuotedIdentifierCase(&code);
    return static_cast<int>(code);
}

// Reads the list to its end into a run that later lookups share, and replaces what stood under the
// same key. A null list is stored as an empty run, so a later lookup answers 0 with an empty list,
// not 100.
int CDatabaseSession::AddObjectsToCache(long kind, const char* catalog, const char* schema, const char* name,
                                        VQDBObjectListPtr list)
{
    const int caseCode = CaseCode();
    long length = 0;
    if (list)
        list->get_Length(&length);
    CLogWrapper::WriteTraceF("\n\tObject list (%s, %s, %s) [length %d] added to cache",
                             VQDBIdentifierTypeToString(static_cast<std::uint64_t>(kind)).c_str(),
                             schema ? schema : "", name ? name : "", static_cast<int>(length));
    CachedEntry entry;
    // The run must be read before the next line moves the list away.
    entry.run = std::make_shared<const VQDBObjectRun>(list ? VQDBReadWholeList(*list) : VQDBObjectRun());
    entry.list = std::move(list);
    m_objectCache.insert_or_assign(CACH_KEY(caseCode, kind, catalog, schema, name), std::move(entry));
    // The mark NeedToCache looks for. Both use the fixed 4 where the other keys have the case
    // code, so the mark is found whatever CaseCode says at the time.
    m_cachedListKeys[CACH_KEY(4, kind, catalog, schema, name)] = 1;
    return 0;
}

// Tries the exact key first, then, for the schema "%" alone, walks the whole cache for a key that
// fits in any schema. The pointer returned refers into m_objectCache, so take what is needed from
// it before the cache changes.
const CDatabaseSession::CachedEntry* CDatabaseSession::FindCached(long kind, const char* catalog,
                                                                   const char* schema, const char* name)
{
    const int caseCode = CaseCode();
    const auto exact = m_objectCache.find(CACH_KEY(caseCode, kind, catalog, schema, name));
    if (exact != m_objectCache.end())
        return &exact->second;
    // Only the schema "%" widens the search. A null schema, or a longer pattern such as "HR%", has
    // had its one chance with the exact key.
    if (!schema || std::strcmp(schema, "%") != 0)
        return nullptr;

    // Any schema: catalogue and name are matched as they are written, never
    // read as pattern text.
    const CACH_KEY literal(caseCode, kind, catalog, "", name);
    // The key is built with an empty schema and cut at its first bar, and ".*" is put in after the
    // bar to stand for any schema. A key text "A|B" would give the pattern "A\|.*B\z". The text
    // has to hold a bar: with none, bar + 1 wraps to 0 and both halves would be the whole text.
    const std::string text = literal.text.c_str();
    const std::size_t bar = text.find('|');
    const std::string pattern =
        EscapeForPattern(text.substr(0, bar)) + "\\|.*" + EscapeForPattern(text.substr(bar + 1)) + "\\z";
    const char* error = nullptr;
    int offset = 0;
    // PCRE_ANCHORED ties the match to the start of the key and "\z" to its very end, so a key that
    // merely contains the text does not match. PCRE_DOTALL lets ".*" cross line breaks.
    pcre* compiled = pcre_compile(pattern.c_str(), PCRE_ANCHORED | PCRE_DOTALL, &error, &offset, nullptr);
    if (!compiled)
        return nullptr;
    const CachedEntry* found = nullptr;
    // The first match in the map's order wins; lists cached for several schemas are not merged.
    for (const auto& [key, entry] : m_objectCache) {
        const char* subject = key.text.c_str();
        int vector[3];
        // The pattern has no groups, so three ints are room enough for the one match. A negative
        // result is either no match or an error, and both count as a miss.
        if (pcre_exec(compiled, nullptr, subject, static_cast<int>(std::strlen(subject)), 0, 0, vector, 3) >= 0) {
            found = &entry;
            break;
        }
    }
    // The loop leaves by break, not by return, so that a hit and a miss both reach this call.
    pcre_free(compiled);
    return found;
}

// The cached run found (find) as a list of Item; 100 where the cache is
// not to be read (flag 16) or holds no such run.
template <class Item, class List, class Find>
static int CachedRun(List& list, unsigned long flags, Find find)
{
    // Cleared first, so a caller who gets 100 never keeps a list from an earlier call.
    list.reset();
    if (flags & 16)
        return 100;
    // The lookup comes in as a callable so that it runs only once the flag has allowed it.
    const auto* entry = find();
    if (!entry)
        return 100;
    // Callers share the stored run, but each call makes a reader of its own over it. The same run
    // serves as a list of either item type.
    list = std::make_shared<CVQDBRunReaderT<Item> >(entry->run);
    return 0;
}

int CDatabaseSession::GetObjectsFromCache(long kind, const char* catalog, const char* schema, const char* name,
                                          VQDBObjectListPtr& list, unsigned long flags)
{
    return CachedRun<IVQDBObject>(list, flags, [&] { return FindCached(kind, catalog, schema, name); });
}

int CDatabaseSession::GetObjectsFromCache(long kind, const char* catalog, const char* schema, const char* name,
                                          VQDBObjectInfoListPtr& list, unsigned long flags)
{
    return CachedRun<IVQDBObjectInfo>(list, flags, [&] { return FindCached(kind, catalog, schema, name); });
}

// Answers from the cache alone and ignores its last argument. A derived session can take 100 as
// its sign to read the catalogue, add the list and ask again.
int CDatabaseSession::get_Objects(int kind, const char* catalog, const char* schema, const char* name,
                                  VQDBObjectInfoListPtr& list, unsigned long flags, const char*)
{
    return GetObjectsFromCache(static_cast<long>(kind), catalog, schema, name, list, flags);
}

// The data types are one list, looked up under empty names; whoever caches them has to use the
// same empty names.
int CDatabaseSession::GetDataTypesFromCache(VQDBObjectListPtr& list)
{
    return GetObjectsFromCache(VQDB_DBO_DATATYPE, "", "", "", list, 0);
}

// A table always answers 1. Other kinds answer 1 only once a table list has been added under the
// same catalog, schema and table name.
int CDatabaseSession::NeedToCache(long kind, const char* catalog, const char* schema, const char* table)
{
    if (kind == VQDB_DBO_TABLE)
        return 1;
    return m_cachedListKeys.count(CACH_KEY(4, VQDB_DBO_TABLE, catalog, schema, table)) ? 1 : 0;
}

// Takes the object from the cache, or makes it, caches it and puts it into the data model, so a
// second call with the same type, schema and name finds the first one's object. Returns its
// "ObjectID"; 0 means either that there is no object or that it has no such option.
int CDatabaseSession::CreateObject(const char* typeName, const char* schema, const char* name,
                                   unsigned short flags)
{
    static const char* const kObjectKey = "St10shared_ptrI15IVQDBObjectInfoE";
    const Vqe::U8CString kindName(typeName);
    const long kind = static_cast<long>(VQDBIdentifierStringToType(kindName));

    std::shared_ptr<IVQDBObjectInfo> object;
    try {
        VQDBObjectInfoListPtr cached;
        // Only the first object of the list is used. An empty list leaves the object null, which
        // leads to a new one below just as a miss does.
        if (GetObjectsFromCache(kind, "", schema, name, cached, 0) == 0 && cached)
            cached->get_Next(object);
    } catch (...) {
        // A failing lookup is logged and treated as a miss; the reset drops whatever was read
        // before the exception.
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        object.reset();
    }

    if (!object) {
        create_new_object(object, static_cast<int>(kind));
        if (object) {
            object->set_SchemaName(schema);
            object->set_ObjectName(name);
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(object.get(), "XMLName", kindName);
            // The cache stores lists, so the object goes in as a list of one, under the same empty
            // catalog that the lookup above uses.
            auto list = std::make_shared<CVQDBUnknownList>();
            list->Add(object);
            AddObjectsToCache(kind, "", schema, name, list);
            CommonDataModelForAnOutside::AddDBObjectToDataModelElement(m_dataModel, 13, object);
        } else {
            CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)", kObjectKey);
        }
    }

    // Bit 1 marks the object whether it was just made or came from the cache.
    if (flags & 1) {
        if (object)
            CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "TargetObjectCreatedInTranslator", true);
        else
            CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)", kObjectKey);
    }
    if (!object) {
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", kObjectKey);
        return 0;
    }
    int id = 0;
    if (!CVQDBOptionWrapper::GetOptSetParam<int>(object.get(), "ObjectID", id))
        return 0;
    return id;
}

// Stores the target under five parts; a later call with the same parts replaces it. Null names
// count as empty.
int CDatabaseSession::AddIdentifierTarget(long kind, const char* database, const char* schema, const char* object,
                                          const char* name, const char* target)
{
    const int caseCode = CaseCode();
    auto len = [](const char* s) { return s ? std::strlen(s) : 0; };
    const std::size_t total = len(database) + len(schema) + len(object) + len(name) + len(target);
    // The map size is logged before the insertion, so the first target is reported with size 0.
    CLogWrapper::WriteTraceF("\n\tIdentifier target (%s, %s, %s, %s, %s) [length %d, mapsize %d] readed",
                             VQDBIdentifierTypeToString(static_cast<std::uint64_t>(kind)).c_str(),
                             database ? database : "", schema ? schema : "", object ? object : "",
                             name ? name : "", static_cast<int>(total), static_cast<int>(m_identifierTargets.size()));
    // CACH_KEY takes three names, so schema and object share one slot: "HR" and "EMP" become
    // "HR.EMP", and a null schema gives ".EMP".
    const std::string joined = std::string(schema ? schema : "") + "." + (object ? object : "");
    m_identifierTargets.insert_or_assign(CACH_KEY(caseCode, kind, database, joined.c_str(), name),
                                         Vqe::U8CString(target));
    return 0;
}

int CDatabaseSession::GetIdentifierTarget(long kind, const char* database, const char* schema, const char* object,
                                          const char* name, Vqe::U8CString& target)
{
    // Has to be joined exactly as AddIdentifierTarget does it, or the keys would not meet. On a
    // miss the caller's target is left as it was.
    const std::string joined = std::string(schema ? schema : "") + "." + (object ? object : "");
    const auto found = m_identifierTargets.find(CACH_KEY(CaseCode(), kind, database, joined.c_str(), name));
    if (found == m_identifierTargets.end())
        return -1;
    target = found->second;
    return 0;
}

namespace {

// For the two DBMS types tested here "Id" and "ID" become one key; for others the name is kept as
// written. Adding and looking up both go through this function, so the session's DBMS type must be
// set before the first name is added.
Vqe::U8CString IdentifierTypeKey(const char* name, std::int64_t dbmsType)
{
    Vqe::U8CString key(name);
    if (dbmsType == VQDB_DB_MSSQL || dbmsType == VQDB_DB_SYBASE)
        key.MakeUpper();
    return key;
}

} // namespace

// The first type given to a name stays: a second one is dropped and answered with -1.
int CDatabaseSession::AddIdentifierType(const char* name, const char* type)
{
    const auto inserted = m_identifierTypes.emplace(IdentifierTypeKey(name, m_dbmsVersion.dbmsType),
                                                    Vqe::U8CString(type));
    return inserted.second ? 0 : -1;
}

int CDatabaseSession::GetIdentifierType(const char* name, Vqe::U8CString& type)
{
    const auto found = m_identifierTypes.find(IdentifierTypeKey(name, m_dbmsVersion.dbmsType));
    if (found == m_identifierTypes.end())
        return 100;
    type = found->second;
    return 0;
}

// The target is the key and the source table the value, so that MapFromManyTables can count the
// sources of one target.
int CDatabaseSession::AddTableTarget(const char* schema, const char* table, const char* target)
{
    const std::string source = std::string(schema ? schema : "") + "." + (table ? table : "");
    m_tableTargets.emplace(Vqe::U8CString(target), Vqe::U8CString(source.c_str()));
    return 0;
}

// The source is a value in the map, hence the walk over all entries. It must be written
// "schema.table", as AddTableTarget joins it; an unknown, null or empty source gives an empty
// text.
Vqe::U8CString CDatabaseSession::GetTableTarget(const char* source)
{
    if (!source || !*source)
        return {};
    for (const auto& [target, table] : m_tableTargets)
        if (table == source)
            return target;
    return {};
}

// With HR.EMP and HR.DEPT both added for the target "staff", either source answers true. A source
// without a target answers false.
bool CDatabaseSession::MapFromManyTables(const char* source)
{
    const Vqe::U8CString target = GetTableTarget(source);
    if (target.IsEmpty())
        return false;
    return m_tableTargets.count(target) >= 2;
}
