// Identifying the source after connecting: its general information, DBMS,
// subtype and version, and the embedded query set of its listing.
#include "connector/ApiODBC.h"
#include "connector/DBConnector.h"
#include "dbms/DbInfoAccessors.h"
#include "shell/DMWzdLogger.h"
#include "OptionManager.h"

#include <QRegExp>

#include <utility>

namespace MorvaneDMWzd {
namespace {

QString fromU8(const Vqe::U8CString& text)
{
    return QString::fromUtf8(text.str().data(), static_cast<qsizetype>(text.str().size()));
}

int toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString identifierCaseName(SQLUSMALLINT value)
{
    switch (value) {
    case SQL_IC_UPPER: return QStringLiteral("SQL_IC_UPPER");
    case SQL_IC_LOWER: return QStringLiteral("SQL_IC_LOWER");
    case SQL_IC_SENSITIVE: return QStringLiteral("SQL_IC_SENSITIVE");
    case SQL_IC_MIXED: return QStringLiteral("SQL_IC_MIXED");
    default: return {};
    }
}

void logLine(const char* label, const QString& value)
{
    DMWzdLogger::getInstance() << label << value << "\n";
}

} // namespace

void DBConnector::GetDBInfo()
{
    DMWzdLogger& log = DMWzdLogger::getInstance();
    log << "Database general info:\n";
    // Each text the driver answers, logged under the name it is asked by.
    auto read = [this](SQLUSMALLINT info, const char* label, QString& field) {
        ApiODBC::SQLGetInfoW(connection, info, field);
        logLine(label, field);
    };
    read(SQL_DATA_SOURCE_NAME, "SQL_DATA_SOURCE_NAME: ", dataSourceName);
    read(SQL_DATABASE_NAME, "SQL_DATABASE_NAME: ", databaseName);
    read(SQL_DBMS_NAME, "SQL_DBMS_NAME: ", dbmsName);
    read(SQL_SERVER_NAME, "SQL_SERVER_NAME: ", serverName);
    driverDescription = dsnDescriptions.value(dataSourceName);
    logLine("ODBC driver description: ", driverDescription);
    read(SQL_DRIVER_NAME, "SQL_DRIVER_NAME: ", driverName);
    read(SQL_DRIVER_VER, "SQL_DRIVER_VER: ", driverVersion);
    read(SQL_ODBC_VER, "SQL_ODBC_VER: ", odbcVersion);
    ApiODBC::SQLGetInfoW(connection, SQL_DBMS_VER, dbmsVersion);
    BuildDbVersionInfoStruct();
    logLine("SQL_DBMS_VER: ", dbmsVersion);
    logLine("SQL_DBMS_SUB_VER: ", GetSourceSubTypeName());

    const QString optionVersion =
        OptionManager::getInstance(QString(), nullptr)->getOptionValue(QStringLiteral("SOURCE_DB_VERSION"), QString());
    if (!optionVersion.isEmpty() && versionInfo.dbmsType == VQDB_DB_SYBASE && versionInfo.dbmsSubType == 2) {
        QRegExp pattern(QStringLiteral("^(\\d+)\\.?(\\d+)?\\.?(\\d+)?\\.?(\\d+)?\\.?$"));
        if (pattern.exactMatch(optionVersion)) {
            dbmsVersion = optionVersion;
            versionInfo.majorVersion = toInt(pattern.cap(1));
            logLine("SQL_DBMS_VER: ", dbmsVersion);
            if (pattern.pos(2) >= 0)
                versionInfo.minorVersion = toInt(pattern.cap(2));
        }
    }

    const std::pair<SQLUSMALLINT, const char*> lengths[] = {
        {SQL_MAX_CATALOG_NAME_LEN, "SQL_MAX_CATALOG_NAME_LEN: "},
        {SQL_MAX_COLUMN_NAME_LEN, "SQL_MAX_COLUMN_NAME_LEN: "},
        {SQL_MAX_CURSOR_NAME_LEN, "SQL_MAX_CURSOR_NAME_LEN: "},
        {SQL_MAX_PROCEDURE_NAME_LEN, "SQL_MAX_PROCEDURE_NAME_LEN: "},
        {SQL_MAX_SCHEMA_NAME_LEN, "SQL_MAX_SCHEMA_NAME_LEN: "},
        {SQL_MAX_TABLE_NAME_LEN, "SQL_MAX_TABLE_NAME_LEN: "},
    };
    for (const auto& [info, label] : lengths) {
        SQLUSMALLINT value = 0;
        SQLGetInfo(connection, info, &value, sizeof value, nullptr);
        logLine(label, QString::number(value));
    }
    SQLUSMALLINT identifierCase = 0;
    SQLGetInfo(connection, SQL_IDENTIFIER_CASE, &identifierCase, sizeof identifierCase, nullptr);
    logLine("SQL_IDENTIFIER_CASE: ", identifierCaseName(identifierCase));
    QString text;
    ApiODBC::SQLGetInfoW(connection, SQL_IDENTIFIER_QUOTE_CHAR, text);
    logLine("SQL_IDENTIFIER_QUOTE_CHAR: ", text);
    SQLUSMALLINT quotedCase = 0;
    SQLGetInfo(connection, SQL_QUOTED_IDENTIFIER_CASE, &quotedCase, sizeof quotedCase, nullptr);
    logLine("SQL_QUOTED_IDENTIFIER_CASE: ", identifierCaseName(quotedCase));
    ApiODBC::SQLGetConnectAttrW(connection, SQL_ATTR_CURRENT_CATALOG, text);
    logLine("SQL_ATTR_CURRENT_CATALOG: ", text);
    ApiODBC::SQLGetInfoW(connection, SQL_COLLATION_SEQ, text);
    logLine("SQL_COLLATION_SEQ: ", text);

    queryFileName = ChooseQueryFile(versionInfo.dbmsType, versionInfo.dbmsSubType);
    log << "\nQuery file name: " << queryFileName << "\n";
}

DB_VERSION_INFO DBConnector::BuildDbVersionInfoStruct()
{
    versionInfo.dbmsType = IdentifySourceDbmsType(dbmsName);
    versionInfo.dbmsSubType = IdentifySourceDbmsSubType(versionInfo.dbmsType, dbmsName, driverDescription);
    versionInfo.majorVersion = toInt(GetMajorDbmsVersion());
    versionInfo.minorVersion = toInt(GetMinorDbmsVersion());
    const qsizetype dot = dbmsVersion.indexOf(QLatin1Char('.'));
    versionInfo.subMinorVersion = dot + 2 < dbmsVersion.size() ? toInt(dbmsVersion.mid(dot + 2, 1)) : 0;
    const qsizetype last = dbmsVersion.lastIndexOf(QLatin1Char('.'));
    versionInfo.extraVersion = toInt(last < 0 ? dbmsVersion : dbmsVersion.mid(last + 1));
    if (versionInfo.dbmsType == VQDB_DB_SYBASE && versionInfo.dbmsSubType == 2)
        dbmsWizardName = QStringLiteral("Sybase Adaptive Server Anywhere");
    else if (versionInfo.dbmsType == VQDB_DB_SYBASE && versionInfo.dbmsSubType == 1)
        dbmsWizardName = QStringLiteral("Sybase Adaptive Server Enterprise");
    else
        dbmsWizardName = fromU8(GetDbTypedName(static_cast<std::uint64_t>(versionInfo.dbmsType),
                                               static_cast<std::uint64_t>(versionInfo.dbmsSubType),
                                               static_cast<std::uint64_t>(versionInfo.majorVersion),
                                               static_cast<std::uint64_t>(versionInfo.minorVersion), DBNAME_WIZARD));
    return versionInfo;
}

QString DBConnector::GetMajorDbmsVersion() const
{
    const qsizetype dot = dbmsVersion.indexOf(QLatin1Char('.'));
    return dot < 0 ? dbmsVersion : dbmsVersion.left(dot);
}

QString DBConnector::GetMinorDbmsVersion() const
{
    QRegExp pattern(QStringLiteral("\\d+.(\\d+)"));
    return pattern.indexIn(dbmsVersion) < 0 ? QString() : pattern.cap(1);
}

enVQDB_DATABASE_TYPE DBConnector::IdentifySourceDbmsType(QString name)
{
    static const std::pair<const char*, enVQDB_DATABASE_TYPE> kTests[] = {
        {"DB2", VQDB_DB_DB2},
        {"SAP HANA", VQDB_DB_SAP_HANA},
        {"SAPHANA", VQDB_DB_SAP_HANA},
        {"HIRDB", VQDB_DB_HIRDB},
        {"ORACLE", VQDB_DB_ORA},
        {"MICROSOFT SQL SERVER", VQDB_DB_MSSQL},
        {"AZURE", VQDB_DB_MSSQL},
        {"SQL SERVER", VQDB_DB_SYBASE},
        {"SYBASE", VQDB_DB_SYBASE},
        {"ADAPTIVE SERVER", VQDB_DB_SYBASE},
        {"SQL ANYWHERE", VQDB_DB_SYBASE},
        {"SAP IQ", VQDB_DB_SYBASE},
        {"MYSQL", VQDB_DB_MySQL},
        {"MARIADB", VQDB_DB_MySQL},
        {"INFORMIX", VQDB_DB_INFORMIX},
        {"ACCESS", VQDB_DB_ACCESS},
        {"ADVANTAGE", VQDB_DB_ADVANTAGE},
        {"PERVASIVE", VQDB_DB_PERVASIVE},
        {"INGRES", VQDB_DB_INGRES},
        {"CACHE", VQDB_DB_CACHE},
        {"VPOSTGRES", VQDB_DB_VPOSTGRES},
        {"EXCEL", VQDB_DB_EXCEL},
        {"FOXPRO", VQDB_DB_FOXPRO},
        {"LOTUS", VQDB_DB_LOTUS_NOTES},
        {"INTERBASE", VQDB_DB_INTERBASE},
        {"FIREBIRD", VQDB_DB_FIREBIRD},
        {"POSTGRESQL", VQDB_DB_POSTGRESQL},
        {"GREENPLUM", VQDB_DB_GREENPLUM},
        {"ENTERPRISEDB", VQDB_DB_ENTERPRISEDB},
        {"PROGRESS", VQDB_DB_PROGRESS},
        {"SQR", VQDB_DB_SQR},
        {"OPENEDGE", VQDB_DB_PROGRESS},
        {"TERADATA", VQDB_DB_TERADATA},
        {"SEABASE", VQDB_DB_SEABASE},
        {"PYTHON", VQDB_DB_PYTHON},
        {"KSH", VQDB_DB_KSH},
        {"PERL", VQDB_DB_PERL},
        {"SAS", VQDB_DB_SAS},
        {"PASCAL", VQDB_DB_PASCAL},
        {"CRYSTAL", VQDB_DB_CRYSTAL},
        {"PBSCRIPTS", VQDB_DB_PBScripts},
        {"SQLBASE", VQDB_DB_SQLBase},
        {"HTML", VQDB_DB_HTML},
        {"NETEZZA", VQDB_DB_NETEZZA},
        {"COBOL", VQDB_DB_COBOL},
        {"HPNONSTOP", VQDB_DB_HPNonStop},
        {"VERTICAANALYTICDATABASE", VQDB_DB_VERTICA_ANALYTIC_DATABASE},
        {"WSDL", VQDB_DB_WSDL},
        {"PHP", VQDB_DB_PHP},
        {"XML", VQDB_DB_XML},
        {"ASP", VQDB_DB_ASP},
        {"NUODB", VQDB_DB_NUODB},
        {"AMAZON REDSHIFT", VQDB_DB_REDSHIFT},
        {"GBASE", VQDB_DB_GBASE},
    };
    const QString upper = name.toUpper();
    const QString description = driverDescription.toUpper();
    for (const auto& [text, type] : kTests)
        if (upper.contains(QLatin1String(text)))
            return type;
    const QString trimmed = upper.trimmed();
    if (trimmed == QLatin1String("AS"))
        return VQDB_DB_DB2;
    if (!trimmed.isEmpty())
        return kVQDBUnknownDatabaseType;
    if (description.contains(QLatin1String("ADAPTIVE SERVER ENTERPRISE")))
        return VQDB_DB_SYBASE;
    if (description.contains(QLatin1String("FIREBIRD")))
        return VQDB_DB_FIREBIRD;
    if (description.contains(QLatin1String("INTERBASE")))
        return VQDB_DB_INTERBASE;
    return kVQDBUnknownDatabaseType;
}

int DBConnector::IdentifySourceDbmsSubType(std::int64_t type, QString name, QString description)
{
    switch (type) {
    case VQDB_DB_DB2: return IdentifySourceDB2SubType(name, description);
    case VQDB_DB_SYBASE: return IdentifySourceSybaseSubType(name, description);
    case VQDB_DB_MySQL: return name.toUpper().contains(QLatin1String("MARIADB")) ? 1 : -1;
    default: return -1;
    }
}

int DBConnector::IdentifySourceDB2SubType(QString name, QString description)
{
    const QString upper = name.toUpper();
    if (upper.contains(QLatin1String("DB2/MVS")))
        return 1;
    for (const char* luw : {"DB2/NT", "DB2/6000", "DB2/LINUX", "DB2/AIX64"})
        if (upper.contains(QLatin1String(luw)))
            return 0;
    if (upper.contains(QLatin1String("DB2/400")) || upper.contains(QLatin1String("AS")))
        return 2;
    if (upper == QLatin1String("DB2"))
        return 1;
    return description.toUpper().contains(QLatin1String("ISERIES")) ? 2 : 0;
}

int DBConnector::IdentifySourceSybaseSubType(QString name, QString description)
{
    const QString upper = name.toUpper();
    const QString driver = description.toUpper();
    if (upper.contains(QLatin1String("SQL ANYWHERE")) || upper.contains(QLatin1String("ADAPTIVE SERVER ANYWHERE")))
        return 2;
    for (const char* iq : {"SYBASE IQ", "SAP IQ", "ADAPTIVE SERVER IQ"})
        if (upper.contains(QLatin1String(iq)))
            return 3;
    if (upper.contains(QLatin1String("ASE")) || driver.contains(QLatin1String("ASE")) ||
        driver.contains(QLatin1String("ADAPTIVE SERVER ENTERPRISE")))
        return 1;
    return -1;
}

enVQDB_DATABASE_TYPE DBConnector::IdentifyTargetDbmsType(QString name)
{
    static const std::pair<const char*, enVQDB_DATABASE_TYPE> kNames[] = {
        {"Microsoft SQL Server", VQDB_DB_MSSQL},
        {"Oracle", VQDB_DB_ORA},
        {nullptr, VQDB_DB_DB2},  // contains "IBM DB2"
        {"SAP HANA", VQDB_DB_SAP_HANA},
        {"HiRDB", VQDB_DB_HIRDB},
        {"Neoview", VQDB_DB_NEOVIEW},
        {"NonStopSQLMX", VQDB_DB_HPNonStop},
        {"VerticaAnalyticDatabase", VQDB_DB_VERTICA_ANALYTIC_DATABASE},
        {"Teradata", VQDB_DB_TERADATA},
        {"MySQL", VQDB_DB_MySQL},
        {"MariaDB", VQDB_DB_MySQL},
        {"Amazon Aurora (compatibility with MySQL)", VQDB_DB_MySQL},
        {"Ingres", VQDB_DB_INGRES},
        {"PostgreSQL", VQDB_DB_POSTGRESQL},
        {"Amazon Aurora (compatibility with PostgreSQL)", VQDB_DB_POSTGRESQL},
        {"Google Cloud SQL for PostgreSQL", VQDB_DB_POSTGRESQL},
        {"Postgres Pro", VQDB_DB_POSTGRESQL},
        {"SingleStoreDB", VQDB_DB_SingleStoreDB},
        {"vFabric Postgres (vPostgres)", VQDB_DB_VPOSTGRES},
        {"Netezza", VQDB_DB_NETEZZA},
        {"Greenplum", VQDB_DB_GREENPLUM},
        {"EnterpriseDB", VQDB_DB_ENTERPRISEDB},
        {nullptr, VQDB_DB_SYBASE},  // contains "Sybase"
        {"Informix", VQDB_DB_INFORMIX},
        {"Pervasive.SQL", VQDB_DB_PERVASIVE},
        {"ANTS", VQDB_DB_ANTS},
        {"Solid", VQDB_DB_SOLID},
        {"SeaBase", VQDB_DB_SEABASE},
        {"CACHE", VQDB_DB_CACHE},
        {"ADABAS", VQDB_DB_ADABAS},
        {"SQL4D", VQDB_DB_4DSQLSERVER},
        {"NuoDB", VQDB_DB_NUODB},
        {"Amazon Redshift", VQDB_DB_REDSHIFT},
        {"GBase", VQDB_DB_GBASE},
        {"Java", VQDB_DB_JAVA},
        {"Jupyter Notebooks", VQDB_DB_JUPYTER_NOTEBOOKS},
    };
    for (const auto& [text, type] : kNames) {
        if (!text) {
            if (name.contains(QLatin1String(type == VQDB_DB_DB2 ? "IBM DB2" : "Sybase")))
                return type;
        } else if (name == QLatin1String(text)) {
            return type;
        }
    }
    return kVQDBUnknownDatabaseType;
}

int DBConnector::IdentifyTargetDbmsSubType(enVQDB_DATABASE_TYPE type, QString product)
{
    // A product's text as the target page lists it, and its subtype; the
    // Adaptive Server Enterprise text stands within a longer name (with the
    // vendor and a version).
    static const struct {
        enVQDB_DATABASE_TYPE type;
        const char* product;
        bool within;
        int subType;
    } kProducts[] = {
        {VQDB_DB_DB2, "for Linux, Unix and Windows", false, 0},
        {VQDB_DB_DB2, "for z/OS and OS/390", false, 1},
        {VQDB_DB_DB2, "for iSeries and AS/400", false, 2},
        {VQDB_DB_SYBASE, "Adaptive Server Enterprise", true, 1},
        {VQDB_DB_SYBASE, "Adaptive Server Anywhere", false, 2},
        {VQDB_DB_SYBASE, "IQ", false, 3},
        {VQDB_DB_MySQL, "MariaDB", false, 1},
        {VQDB_DB_MySQL, "Amazon Aurora (compatibility with MySQL)", false, 0},
        {VQDB_DB_POSTGRESQL, "Amazon Aurora (compatibility with PostgreSQL)", false, 0},
        {VQDB_DB_ENTERPRISEDB, "PPSS", false, 0},
        {VQDB_DB_ENTERPRISEDB, "PPAS", false, 1},
    };
    for (const auto& row : kProducts)
        if (row.type == type &&
            (row.within ? product.contains(QLatin1String(row.product)) : product == QLatin1String(row.product)))
            return row.subType;
    return -1;
}

QString DBConnector::ChooseQueryFile(std::int64_t type, std::int64_t subType)
{
    switch (type) {
    case VQDB_DB_DB2: return QStringLiteral("DB2.xml");
    case VQDB_DB_ORA: return QStringLiteral("Oracle.xml");
    case VQDB_DB_MSSQL: return QStringLiteral("MSSQL.xml");
    case VQDB_DB_SYBASE: return QStringLiteral("Sybase.xml");
    case VQDB_DB_MySQL: return subType == 1 ? QStringLiteral("MariaDB.xml") : QStringLiteral("MySQL.xml");
    case VQDB_DB_INFORMIX: return QStringLiteral("Informix.xml");
    case VQDB_DB_POSTGRESQL: return QStringLiteral("PostgreSQL.xml");
    case VQDB_DB_ENTERPRISEDB: return QStringLiteral("EnterpriseDb.xml");
    case VQDB_DB_GREENPLUM: return QStringLiteral("Greenplum.xml");
    case VQDB_DB_HIRDB: return QStringLiteral("HIRDB.xml");
    case VQDB_DB_ACCESS: return QStringLiteral("Access.xml");
    case VQDB_DB_TERADATA: return QStringLiteral("Teradata.xml");
    case VQDB_DB_INTERBASE: return QStringLiteral("InterBase.xml");
    case VQDB_DB_FIREBIRD: return QStringLiteral("Firebird.xml");
    case VQDB_DB_SAP_HANA: return QStringLiteral("SAPHANA.xml");
    case VQDB_DB_VPOSTGRES: return QStringLiteral("vPostgres.xml");
    case VQDB_DB_INGRES: return QStringLiteral("Ingres.xml");
    case VQDB_DB_PROGRESS: return QStringLiteral("Progress.xml");
    case VQDB_DB_SQLBase: return QStringLiteral("SQLBase.xml");
    default: return QStringLiteral("All.xml");
    }
}

namespace {

// The source sub-types the wizard names: the name the catalogue query files
// know a sub-type by, and the name shown to the user.
struct SubTypeNames {
    std::int64_t type;
    std::int64_t subType;
    const char* forQuery;
    const char* shown;
};

const SubTypeNames kSubTypeNames[] = {
    {VQDB_DB_DB2, 0, "VQDB_DB2_UDB_FOR_LUW", "LUW"},
    {VQDB_DB_DB2, 1, "VQDB_DB2_UDB_FOR_zOS_AND_OS390", "zOS AND OS390"},
    {VQDB_DB_DB2, 2, "VQDB_DB2_UDB_FOR_AS400_AND_iSERIES", "AS400"},
    {VQDB_DB_DB2, -1, "VQDB_DB2_UDB_UNKNOWN", "UNKNOWN"},
    {VQDB_DB_SYBASE, 0, "VQDB_SYBASE_SQL_ANYWHERE", "SYBASE SQL ANYWHERE"},
    {VQDB_DB_SYBASE, 1, "VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE", "SYBASE ADAPTIVE SERVER ENTERPRISE"},
    {VQDB_DB_SYBASE, 2, "VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE", "SYBASE ADAPTIVE SERVER ANYWHERE"},
    {VQDB_DB_SYBASE, 3, "VQDB_SYBASE_IQ", "SYBASE IQ"},
    {VQDB_DB_SYBASE, -1, "VQDB_SYBASE_UNKNOWN", "UNKNOWN"},
    {VQDB_DB_MySQL, 0, "AMAZON AURORA", "AMAZON AURORA"},
    {VQDB_DB_MySQL, 1, "MARIADB", "MARIADB"},
};

const SubTypeNames* FindSubTypeNames(const DB_VERSION_INFO& version)
{
    for (const SubTypeNames& names : kSubTypeNames)
        if (names.type == version.dbmsType && names.subType == version.dbmsSubType)
            return &names;
    return nullptr;
}

} // namespace

QString DBConnector::GetSourceSubTypeForQuery() const
{
    const SubTypeNames* names = FindSubTypeNames(versionInfo);
    return names ? QString::fromLatin1(names->forQuery) : QString();
}

QString DBConnector::GetSourceSubTypeName() const
{
    const SubTypeNames* names = FindSubTypeNames(versionInfo);
    return names ? QString::fromLatin1(names->shown) : QString();
}

const DB_INFO& DBConnector::GetDbInfo(DB_VERSION_INFO version) { return ::GetDbInfo(version); }

QString DBConnector::GetSouceDbVisibleName() const { return fromU8(GetDbVisibleName(versionInfo)); }

bool DBConnector::GetDBTrimBlankSpaces() const
{
    switch (versionInfo.dbmsType) {
    case VQDB_DB_TERADATA:
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD:
        return true;
    case VQDB_DB_DB2: {
        // Compared as unsigned numbers: an unknown subtype (-1) counts as
        // larger than any.
        const auto sub = static_cast<std::uint64_t>(versionInfo.dbmsSubType);
        if (sub == 0)
            return false;
        if (sub == 1)
            return static_cast<std::uint64_t>(versionInfo.majorVersion) > 7;
        return true;
    }
    default:
        return false;
    }
}

} // namespace MorvaneDMWzd
