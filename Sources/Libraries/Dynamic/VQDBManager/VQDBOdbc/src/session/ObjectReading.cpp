// The entry points through which the converter, the wizard and the
// database-info builder read catalogue objects, by kind.
#include "session/ODBCDatabaseSession.h"

#include "queries/VQDBQueries.h"

#include "access/CVQDBOptionWrapper.h"
#include "cache/CachedLists.h"
#include "dbms/VQDBObjectTypes.h"
#include "optionhost/ModelOptions.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <exception>
#include <map>

namespace {

// Built on first use, so a registration made during another source file's static initialisation
// still finds a constructed map.
std::map<int, CODBCDatabaseSession::ObjectKind>& Kinds()
{
    static std::map<int, CODBCDatabaseSession::ObjectKind> kinds;
    return kinds;
}

CODBCDatabaseSession::DataTypeLoader& DataTypes()
{
    static CODBCDatabaseSession::DataTypeLoader loader;
    return loader;
}

// The pointer leads into the map itself. Adding other kinds leaves it valid, but unregistering
// this kind ends it, so FindObjectKind hands its callers a copy instead.
const CODBCDatabaseSession::ObjectKind* Kind(int objectType)
{
    const auto found = Kinds().find(objectType);
    return found == Kinds().end() ? nullptr : &found->second;
}

// The kinds read through a pattern list: tables and the object lists.
bool HasPatternList(int objectType)
{
    // A gate ahead of the registry: get_Objects by pattern answers -1 for a number not listed
    // here, such as 1 or 13, even when a pattern loader is registered for it.
    switch (objectType) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 14:
    case 15:
    case 16:
        return true;
    default:
        return false;
    }
}

} // namespace

void CODBCDatabaseSession::RegisterObjectKind(int objectType, ObjectKind kind)
{
    // Replaces the whole entry, an item maker set earlier included, so SetObjectKindItem has to
    // come after this call for the same kind.
    Kinds()[objectType] = std::move(kind);
}

void CODBCDatabaseSession::SetObjectKindItem(
    int objectType, std::function<std::shared_ptr<IVQDBObjectInfo>(CODBCDatabaseSession&)> item)
{
    // Creates the entry if the kind is unknown and otherwise changes only the item maker, leaving
    // its loaders in place.
    Kinds()[objectType].item = std::move(item);
}

void CODBCDatabaseSession::UnregisterObjectKind(int objectType)
{
    Kinds().erase(objectType);
}

void CODBCDatabaseSession::RegisterDataTypeLoader(DataTypeLoader loader)
{
    DataTypes() = std::move(loader);
}

bool CODBCDatabaseSession::FindObjectKind(int objectType, ObjectKind& kind)
{
    const ObjectKind* found = Kind(objectType);
    // An unknown kind also clears the caller's record, so nothing from an earlier lookup stays in
    // it.
    kind = found ? *found : ObjectKind{};
    return found != nullptr;
}

CODBCDatabaseSession::DataTypeLoader CODBCDatabaseSession::RegisteredDataTypeLoader()
{
    return DataTypes();
}

// Tries the object cache first, then the pattern loader registered for the kind, whose result is
// cached for kinds other than tables. On a cache miss the caller's list must be empty, or the
// answer is -4; a hit replaces whatever it held.
int CODBCDatabaseSession::get_Objects(int objectType, const char* catalog, const char* schema, const char* name,
                                      VQDBObjectInfoListPtr& list, unsigned long flags, const char* qualifier)
{
    try {
        // Refused before the builder or the cache is touched; ApiFactory gives this same name the
        // fake layer.
        if (m_dsn.str() == "FIXED")
            return -1;

        // 2. Progress through an OpenLink driver, or with the ODBC functions
        // asked for, gets catalogue queries only for some kinds.
        Vqe::U8CString description(m_driverDescription);
        description.MakeLower();
        if (description.Find("openlink") >= 0)
            m_builder->SetOpenLink(false);
        else {
            // The builder takes the opposite of the option: USE_ODBC_FUNCTIONS on means
            // SetOpenLink(false), the same setting an OpenLink driver gets without the option
            // being asked.
            bool useOdbcFunctions = false;
            CVQDBOptionWrapper::GetOptSetStrParam(this, "USE_ODBC_FUNCTIONS", useOdbcFunctions);
            m_builder->SetOpenLink(!useOdbcFunctions);
        }

        // 3. The name the object cache knows the request by.
        const Vqe::U8CString pattern(name ? name : "");
        const Vqe::U8CString further(qualifier ? qualifier : "");
        // The lookup and the later store must use the same key, or a stored list would not be
        // found again. For a Sybase subtype 2 trigger, name T1 with qualifier X gives T1_X; for a
        // DB2 subtype 2 procedure, name P with qualifier Q gives Q. The loader still receives the
        // plain name and the qualifier separately.
        Vqe::U8CString cachePattern = pattern;
        if (objectType == VQDB_DBO_TRIGGER && m_dbmsVersion.dbmsType == VQDB_DB_SYBASE &&
            m_dbmsVersion.dbmsSubType == 2 && !further.IsEmpty()) {
            cachePattern += "_";
            cachePattern += further;
        } else if (objectType == VQDB_DBO_STOREDPROCEDURE && m_dbmsVersion.dbmsType == VQDB_DB_DB2 &&
                   m_dbmsVersion.dbmsSubType == 2 && !further.IsEmpty() && further != pattern)
            cachePattern = further;

        // 4. The object cache.
        // Asked into a list of its own: a miss must leave the caller's list
        // as it came, for the check below.
        VQDBObjectInfoListPtr fromCache;
        const int cached = GetObjectsFromCache(objectType, catalog ? catalog : "", schema ? schema : "",
                                               cachePattern.c_str(), fromCache, flags);
        // 100 is the cache's miss. Any other code, a negative one included, ends the request here.
        if (cached != 100) {
            if (fromCache)
                list = fromCache;
            return cached;
        }

        // 5. Timed under a key made once per process.
        static const std::uint64_t key = CProfilerWrapper::GetNextID(
            Vqe::U8CString("CODBCDatabaseSession::get_Objects(") +
            VQDBIdentifierTypeToString(static_cast<std::uint64_t>(objectType)).c_str() + ")");
        CProfilerHelper timing(key);

        // 6.
        if (list.get())
            return -4;
        list.reset();

        // 7. Load by kind.
        const ObjectKind* kind = HasPatternList(objectType) ? Kind(objectType) : nullptr;
        // Kind is null both for a number outside the pattern list and for one never registered;
        // either way the answer is -1.
        if (!kind || !kind->byPattern)
            return -1;
        VQDBObjectListPtr loaded;
        unsigned long listFlags = flags;
        if (objectType == VQDB_DBO_TABLE)
            listFlags |= 1;  // tables always read their bodies
        // The qualifier reaches the loader only for triggers and procedures, and the catalogue
        // only for tables; other kinds get a null qualifier and an empty catalogue.
        const bool qualified = objectType == VQDB_DBO_TRIGGER || objectType == VQDB_DBO_STOREDPROCEDURE;
        const int rc = kind->byPattern(*this, objectType == VQDB_DBO_TABLE ? (catalog ? catalog : "") : "",
                                       schema ? schema : "", pattern.c_str(), listFlags,
                                       qualified ? qualifier : nullptr, loaded);
        // 8.
        if (rc < 0 || rc == 300)
            return rc;
        // A code of 300 has already gone back to the caller with nothing cached. A loader that
        // reports success but gives no list counts as a failure.
        if (!loaded)
            return -1;
        // 9. Tables are cached by their own list.
        if (objectType != VQDB_DBO_TABLE)
            AddObjectsToCache(objectType, catalog ? catalog : "", schema ? schema : "", cachePattern.c_str(), loaded);
        // The caller gets a reader over a shared, constant run of the objects, not the loader's
        // own list.
        list = std::make_shared<CVQDBRunReaderT<IVQDBObjectInfo> >(
            std::make_shared<const VQDBObjectRun>(VQDBReadWholeList(*loaded)));
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// Uses neither the object cache nor the pattern-list gate: a registered names loader is enough.
// The caller's list may already be filled and is replaced only when the loader returns zero or
// more, which is reported as 0.
int CODBCDatabaseSession::get_Objects(int objectType, const char* names, VQDBObjectInfoListPtr& list,
                                      unsigned long flags)
{
    try {
        const ObjectKind* kind = Kind(objectType);
        if (!kind || !kind->byNames)
            return -1;
        VQDBObjectInfoListPtr loaded;
        const int rc = kind->byNames(*this, names ? names : "", flags, loaded);
        if (rc < 0)
            return rc;
        list = loaded;
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

int CODBCDatabaseSession::create_new_object(std::shared_ptr<IVQDBObjectInfo>& object, int objectType)
{
    const ObjectKind* kind = Kind(objectType);
    // Rules, defaults, scripts, macros and data types are the model's own
    // generic objects.
    const bool ownItem = kind && kind->item && objectType != VQDB_DBO_RULE && objectType != VQDB_DBO_DEFAULT &&
                         objectType != VQDB_DBO_SCRIPT && objectType != VQDB_DBO_MACRO && objectType != 1;
    // A rule, for example, goes to the base class even if an item maker is registered for it, as
    // does a kind with no maker.
    if (!ownItem)
        return CDatabaseSession::create_new_object(object, objectType);
    try {
        std::shared_ptr<IVQDBObjectInfo> item = kind->item(*this);
        if (!item)
            return -1;
        int id = 0;
        VQDBModelOptions::GetInt(item.get(), "ObjectID", id);
        // The identifier and the session link are set before the object is handed out, so an
        // exception in either leaves the caller's pointer as it was.
        set_ObjectId(id, item);
        // The session owns its objects, never the other way round.
        VQDBModelOptions::SetSessionLink(item.get(), "DatabaseInfo", VQDB::NonOwning<IVQDBDatabaseSession>(this));
        object = item;
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// Three sources in order: the base class, where 300 means go on; the cache, where 100 means go on;
// then the registered loader.
int CODBCDatabaseSession::get_DataTypes(VQDBObjectListPtr& types)
{
    const int builtIn = CDatabaseSession::get_DataTypes(types);
    if (builtIn != 300)
        return builtIn;
    const int cached = GetDataTypesFromCache(types);
    if (cached != 100)
        return cached;
    static const std::uint64_t key =
        CProfilerWrapper::GetNextID(Vqe::U8CString("VQDB_RETURN CODBCDatabaseSession::get_DataTypes"));
    CProfilerHelper timing(key);
    try {
        // Unlike get_Objects, this drops the caller's list before loading, so a failure or a 300
        // from the loader leaves it empty.
        types.reset();
        // The driver's type list is read by the table lists' data-type list;
        // without it the types cannot be had.
        if (!DataTypes())
            return -1;
        VQDBObjectListPtr loaded;
        const int rc = DataTypes()(*this, loaded);
        if (rc < 0 || rc == 300)
            return rc;
        types = loaded;
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

void CODBCDatabaseSession::GetInputStream(Vqe::VQInputStream** stream)
{
    // The pointer handed out can be null, since Initialize sets both streams to null.
    if (stream)
        *stream = m_inputStream;
}

void CODBCDatabaseSession::GetOutputStream(Vqe::VQOutputStream** stream)
{
    if (stream)
        *stream = m_outputStream;
}
