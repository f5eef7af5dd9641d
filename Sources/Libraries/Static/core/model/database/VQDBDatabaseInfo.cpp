/*
 * Describes a database by its DBMS version alone, with every object held by the base class. The
 * constructor and the setter both go through MakeVersion to fill the one version record, which
 * get_DbmsVersion copies out. CreateObject makes a typed object, names it and tags it with options
 * before handing back its id.
 */
#include "database/VQDBDatabaseInfo.h"

namespace {

// The casts turn unsigned input into the signed fields, so a caller's all-ones value is stored as
// -1.
DB_VERSION_INFO MakeVersion(std::uint64_t type, std::uint64_t subType, std::uint64_t major, std::uint64_t minor,
                            std::uint64_t fifth)
{
    DB_VERSION_INFO version;
    version.dbmsType = static_cast<std::int64_t>(type);
    version.dbmsSubType = static_cast<std::int64_t>(subType);
    version.majorVersion = static_cast<std::int64_t>(major);
    version.minorVersion = static_cast<std::int64_t>(minor);
    version.subMinorVersion = static_cast<std::int64_t>(fifth);
    return version;
}

} // namespace

CVQDBDatabaseInfo::CVQDBDatabaseInfo(std::uint64_t type, std::uint64_t subType, std::uint64_t major,
                                     std::uint64_t minor, std::uint64_t fifth)
    : m_version(MakeVersion(type, subType, major, minor, fifth))
{
}

void CVQDBDatabaseInfo::SetDbmsType(std::uint64_t type, std::uint64_t subType, std::uint64_t major,
                                    std::uint64_t minor, std::uint64_t fifth)
{
    m_version = MakeVersion(type, subType, major, minor, fifth);
}

int CVQDBDatabaseInfo::get_DbmsVersion(DB_VERSION_INFO* version)
{
    // A null target gives -1 and nothing is written; 0 means the whole record was copied.
    if (!version)
        return -1;
    *version = m_version;
    return 0;
}

void CVQDBDatabaseInfo::GetDatabaseName(char*, std::size_t, std::size_t* needed)
{
    // Reports a needed length of 0 and leaves the buffer untouched, so a caller must not read it.
    if (needed)
        *needed = 0;
}

void CVQDBDatabaseInfo::GetDbmsName(char*, std::size_t, std::size_t* needed)
{
    if (needed)
        *needed = 0;
}

int CVQDBDatabaseInfo::CreateObject(const char* typeName, const char* schema, const char* name,
                                    unsigned short flags)
{
    const Vqe::U8CString kind(typeName);
    std::shared_ptr<IVQDBObjectInfo> object;
    create_new_object(object, static_cast<int>(VQDBIdentifierStringToType(kind)));
    // An unmade object yields 0, which is also the starting value of the id below.
    if (!object)
        return 0;
    object->set_SchemaName(schema);
    object->set_ObjectName(name);
    // The caller's spelling stays, even where the type number is a fallback.
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(object.get(), "XMLName", kind);
    // Only bit 0 of the flags is looked at: 1 and 3 set the option, 2 does not.
    if (flags & 1)
        CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "TargetObjectCreatedInTranslator", true);
    int id = 0;
    CVQDBOptionWrapper::GetOptSetParam<int>(object.get(), "ObjectID", id);
    return id;
}
