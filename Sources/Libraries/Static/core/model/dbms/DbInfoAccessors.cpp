#include "dbms/DbInfoAccessors.h"

namespace {

const VQDB::CDbInfo& catalogue()
{
    return VQDB::DbinfoHelper::getInstance();
}

DB_VERSION_INFO record(std::uint64_t type, std::uint64_t subType, std::uint64_t major, std::uint64_t minor)
{
    return DB_VERSION_INFO{static_cast<std::int64_t>(type), static_cast<std::int64_t>(subType),
                           static_cast<std::int64_t>(major), static_cast<std::int64_t>(minor)};
}

// Only the four fields that take part in look-ups.
DB_VERSION_INFO firstFour(const DB_VERSION_INFO& v)
{
    return DB_VERSION_INFO{v.dbmsType, v.dbmsSubType, v.majorVersion, v.minorVersion};
}

} // namespace

const DB_INFO& GetDbInfo(DB_VERSION_INFO version)
{
    return catalogue().findDbInfo(version);
}

Vqe::U8CString GetDbTypedName(std::uint64_t type, std::uint64_t subType, std::uint64_t major, std::uint64_t minor,
                              DbNameType nameType)
{
    const DB_INFO& row = GetDbInfo(record(type, subType, major, minor));
    switch (nameType) {
    case DBNAME_SHORT:
        return row.shortName;
    case DBNAME_FULL:
        return row.fullName;
    case DBNAME_WIZARD:
        return row.wizardName;
    case DBNAME_VISIBLE:
        return row.visibleName;
    }
    return {};
}

Vqe::U8CString GetDbShortName(DB_VERSION_INFO version)
{
    return GetDbInfo(firstFour(version)).shortName;
}

Vqe::U8CString GetDbFullName(DB_VERSION_INFO version)
{
    return GetDbInfo(firstFour(version)).fullName;
}

Vqe::U8CString GetDbWzdName(DB_VERSION_INFO version)
{
    return GetDbInfo(firstFour(version)).wizardName;
}

Vqe::U8CString GetDbVisibleName(DB_VERSION_INFO version)
{
    return GetDbInfo(firstFour(version)).visibleName;
}

Vqe::U8CString GetDbDefaultExtension(std::uint64_t type, std::uint64_t subType, std::uint64_t major,
                                     std::uint64_t minor)
{
    return GetDbInfo(record(type, subType, major, minor)).defaultExtension;
}

Vqe::U8CString GetDbDefaultExtension(DB_VERSION_INFO version)
{
    return GetDbInfo(firstFour(version)).defaultExtension;
}

int GetDbResourceIdx(std::uint64_t type, std::uint64_t subType)
{
    return catalogue().findResourceIndex(static_cast<std::int64_t>(type), static_cast<std::int64_t>(subType));
}

std::uint64_t GetDbIndexCount()
{
    return catalogue().getRows().size();
}

const DB_INFO& GetDbIndexInfo(std::uint64_t index)
{
    return catalogue().findDbInfo(static_cast<int>(index));
}

int GetDbIndexByName(const Vqe::U8CString& name)
{
    return catalogue().findResourceIndexAnyNameIgnoreCase(name.c_str(), true);
}

const DB_INFO& GetFullNameDbInfo(const Vqe::U8CString& name, bool)
{
    return catalogue().findDbInfoIgnoreCase(VQDB::CDbInfo::DBINFO_FULL_NAME, name.c_str());
}

Vqe::U8CString GetIniSectionName(const DB_VERSION_INFO& version)
{
    const std::int64_t type = version.dbmsType;
    const std::int64_t sub = version.dbmsSubType;
    switch (type) {
    case VQDB_DB_DB2:
        return "DB2";
    case VQDB_DB_ORA:
        return "ORACLE";
    case VQDB_DB_MSSQL:
        if (sub == 0)
            return "MSAZURESQL";
        if (sub == 1)
            return "MSAZURESQLWAREHOUSE";
        break;
    case VQDB_DB_SYBASE:
        return "SYBASE";
    case VQDB_DB_MySQL:
        if (sub == VQDB_MySQL_FOR_MariaDB)
            return "MARIADB";
        break;
    case VQDB_DB_POSTGRESQL:
        return sub == 2 ? "POSTGRESPRO" : "POSTGRE";
    case VQDB_DB_ENTERPRISEDB:
        return "ENTERPRISEDB";
    case VQDB_DB_SPLICE_MACHINE:
        return "SPLICE_MACHINE";
    case VQDB_DB_VERTICA_ANALYTIC_DATABASE:
        return "VERTICA_ANALYTIC_DATABASE";
    case VQDB_DB_4DSQLSERVER:
        return "4DSQLSERVER";
    case VQDB_DB_4GL_PROGRESS:
        return "PROGRESS4GL";
    case VQDB_DB_PASCAL_FRM:
        return "PASCAL";
    default:
        break;
    }
    return GetDbInfo(firstFour(version)).shortName;
}

Vqe::U8CString GetDbInfoXmlBase(const DB_VERSION_INFO& version, const Vqe::U8CString& name)
{
    const DB_INFO& a = GetDbInfo(version);
    const DB_INFO& b = GetDbInfo(DB_VERSION_INFO{version.secondDbmsType, version.secondDbmsSubType,
                                                 version.secondMajorVersion, version.secondMinorVersion});
    std::string xml;
    auto element = [&](const char* suffix, const Vqe::U8CString& value) {
        xml += '<';
        xml += name.str();
        xml += suffix;
        xml += " value='";
        xml += value.str();
        xml += "'/>";
    };
    element("", a.shortName);
    element("Full", a.fullName);
    element("2", b.shortName);
    element("Full2", b.fullName);
    return Vqe::U8CString(xml);
}

Vqe::U8CString GetDbInfoXml(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target)
{
    std::string xml = "<DB>";
    xml += GetDbInfoXmlBase(source, "SourceDataBase").str();
    xml += GetDbInfoXmlBase(target, "TargetDataBase").str();
    xml += "</DB>";
    return Vqe::U8CString(xml);
}
