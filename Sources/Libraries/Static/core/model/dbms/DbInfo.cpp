#include "dbms/DbInfo.h"

#include "strings/U8CString.h"

#include <iterator>

namespace VQDB {

namespace {

struct CatalogueRow {
    int index;
    int type;
    int subType;
    int matchSubType;  // -2: every edition
    const char* shortName;
    const char* fullName;
    const char* wizardName;
    const char* visibleName;
    const char* extension;
};

const CatalogueRow kCatalogue[] = {
// Generated from the product list; edit the list, not this table.
// {index, type, subtype, match subtype (-2: any), short, full, wizard, visible, extension}
    {58, 0, 1, 1, "DB2 OS390", "DB2 OS390", "DB2", "DB2 OS390", "sql"},
    {59, 0, 2, 2, "DB2 AS400", "DB2 AS400", "DB2", "DB2 AS400", "sql"},
    {0, 0, -1, -2, "DB2", "DB2", "DB2", "DB2", "sql"},
    {1, 1, -1, -2, "ORA", "Oracle", "Oracle", "Oracle", "sql"},
    {2, 2, -1, -2, "MSSQL", "MSSQLServer", "MSSQL", "Microsoft SQL Server", "sql"},
    {57, 4, 3, 3, "SybaseIQ", "SybaseIQ", "Sybase", "SybaseIQ", "sql"},
    {5, 4, 1, 1, "SYBASE_ASE", "Adaptive Server Enterprise", "Sybase", "Sybase Adaptive Server Enterprise", "sql"},
    {4, 4, 0, -2, "SYBASE_ASA", "Adaptive Server Anywhere", "Sybase", "Sybase Adaptive Server Anywhere", "sql"},
    {3, 4, -1, -2, "SYBASE", "Sybase", "Sybase", "Sybase", "sql"},
    {6, 5, -1, -2, "MySQL", "MySQL", "MySQL", "MySQL", "sql"},
    {7, 6, -1, -2, "PERVASIVE", "Pervasive", "Pervasive", "Pervasive.SQL", "sql"},
    {8, 60, -1, -2, "UNKNOWN", "Unknown", "Unknown", "Unknown", "sql"},
    {9, 7, -1, -2, "INFORMIX", "Informix", "Informix", "Informix", "sql"},
    {10, 14, -1, -2, "ACCESS", "Access", "Access", "Access", "sql"},
    {11, 61, -1, -2, "ADVANTAGE", "Advantage", "Advantage", "Advantage", "sql"},
    {12, 42, -1, -2, "INGRES", "Ingres", "Ingres", "Ingres", "sql"},
    {13, 62, -1, -2, "EXCEL", "Excel", "Excel", "Excel", "sql"},
    {14, 63, -1, -2, "FOXPRO", "Foxpro", "Foxpro", "Foxpro", "sql"},
    {15, 64, -1, -2, "COMMON", "Common SQL", "Common", "Common", "sql"},
    {16, 65, -1, -2, "LOTUS", "Lotus", "Lotus", "Lotus", "sql"},
    {17, 35, -1, -2, "INTERBASE", "Interbase", "Interbase", "Interbase", "sql"},
    {18, 8, -1, -2, "POSTGRESQL", "PostgreSQL", "Postgre", "PostgreSQL", "sql"},
    {19, 66, -1, -2, "JAVA", "Java", "Java", "Java", "java"},
    {20, 68, -1, -2, "CPP", "CPP", "CPP", "C++", "cpp"},
    {21, 17, -1, -2, "VB", "VB", "VB", "Visual Basic", "vb"},
    {22, 18, -1, -2, "VBNET", "VBNET", "VBNET", "Visual Basic.NET", "vb"},
    {23, 19, -1, -2, "CS", "CS", "C#", "C#", "cs"},
    {24, 70, 0, 0, "4GL_INFORMIX", "Informix 4GL", "Informix 4GL", "Informix 4GL", "4gl"},
    {25, 70, 1, 1, "4GL_INFORMIX_FORM", "Informix 4GL Form", "Informix 4GL Form", "Informix 4GL Form", "per"},
    {26, 20, -1, -2, "RDL", "Report Definition Language", "RDL", "Report Definition Language", "rdl"},
    {27, 12, -1, -2, "ANSI", "ANSI", "ANSI", "Ansi SQL", "sql"},
    {28, 71, -1, -2, "PROGRESS", "Progress", "Progress", "Progress", "sql"},
    {29, 72, -1, -2, "4GL_PROGRESS", "PROGRESS 4GL", "Progress 4GL", "Progress 4GL", "p"},
    {30, 15, -1, -2, "ANTS", "ANTS", "ANTS", "ANTS", "sql"},
    {31, 16, -1, -2, "SOLID", "Solid", "Solid", "Solid", "sql"},
    {32, 75, -1, -2, "PARADOX", "Paradox", "Paradox", "Paradox", "sql"},
    {33, 76, -1, -2, "OBJECT_PAL", "Object Pal", "Object Pal", "Object Pal", "fsl"},
    {34, 77, -1, -2, "PARADOX_RSL", "Paradox RSL", "Paradox RSL", "Paradox RSL", "rsl"},
    {35, 78, -1, -2, "PARADOX_FSL", "Paradox FSL", "Paradox FSL", "Paradox FSL", "fsl"},
    {36, 79, -1, -2, "ASPNET", "ASPNET", "ASPNET", "ASPNET", "aspx"},
    {37, 21, -1, -2, "NEOVIEW", "Neoview", "Neoview", "Neoview", "sql"},
    {38, 34, -1, -2, "TERADATA", "Teradata", "Teradata", "Teradata", "sql"},
    {39, 22, -1, -2, "PERL", "Perl", "Perl", "Perl", "pl"},
    {40, 23, -1, -2, "PYTHON", "Python", "Python", "Python", "py"},
    {41, 29, -1, -2, "KSH", "KSH", "KSH", "KSH", "sh"},
    {42, 81, -1, -2, "SAS", "SAS", "SAS", "SAS", "sql"},
    {43, 82, -1, -2, "PASCAL", "Pascal", "Pascal", "Pascal", "pas"},
    {44, 83, -1, -2, "PASCAL_FRM", "Pascal FRM", "Pascal FRM", "Pascal FRM", "dfm"},
    {45, 131, -1, -2, "SYBASE_API", "Sybase API", "Sybase API", "Sybase API", "cpp"},
    {46, 132, -1, -2, "ORACLE_OCI", "Oracle OCI", "Oracle OCI", "Oracle OCI", "cpp"},
    {47, 133, -1, -2, "COMMON_API", "Common API", "Common API", "Common API", "cpp"},
    {48, 134, -1, -2, "MYSQL_API", "MySQL API", "MySQL API", "MySQL API", "cpp"},
    {49, 84, -1, -2, "PBScripts", "PBScripts", "PBScripts", "PBScripts", "sra"},
    {50, 85, -1, -2, "OracleCTL", "OracleCTL", "OracleCTL", "OracleCTL", "ctl"},
    {51, 86, -1, -2, "OracleUtilCL", "OracleUtilCL", "OracleUtilCL", "OracleUtilCL", "sh"},
    {52, 87, -1, -2, "ProgressDF", "ProgressDF", "ProgressDF", "ProgressDF", "df"},
    {53, 88, -1, -2, "SQLBase", "SQLBase", "SQLBase", "SQLBase", "sql"},
    {54, 89, -1, -2, "HTML", "HTML", "HTML", "HTML", "asp"},
    {55, 30, -1, -2, "NETEZZA", "Netezza", "Netezza", "Netezza", "sql"},
    {56, 90, -1, -2, "COBOL", "COBOL", "COBOL", "COBOL", "cob"},
    {60, 31, -1, -2, "HPNonStop", "HPNonStop", "HPNonStop", "HPNonStop", "sql"},
    {61, 98, -1, -2, "WSDL", "WSDL", "WSDL", "WSDL", "wsdl"},
    {62, 100, -1, -2, "ProgressWSM", "ProgressWSM", "ProgressWSM", "ProgressWSM", "wsm"},
    {63, 33, -1, -2, "PHP", "PHP", "PHP", "PHP", "php"},
    {64, 32, -1, -2, "VerticaAnalyticDatabase", "VerticaAnalyticDatabase", "VerticaAnalyticDatabase", "VerticaAnalyticDatabase", "sql"},
    {65, 99, -1, -2, "XML", "XML", "XML", "XML", "XML"},
    {66, 10, -1, -2, "GREENPLUM", "Greenplum", "Greenplum", "Greenplum", "sql"},
    {67, 9, 0, 0, "ENTERPRISEDB_PPSS", "EnterpriseDB PPSS", "EnterpriseDB", "EnterpriseDB PPSS", "sql"},
    {68, 9, 1, 1, "ENTERPRISEDB_PPAS", "EnterpriseDB PPAS", "EnterpriseDB", "EnterpriseDB PPAS", "sql"},
    {69, 9, -1, -2, "ENTERPRISEDB", "EnterpriseDB", "EnterpriseDB", "EnterpriseDB", "sql"},
    {70, 11, -1, -2, "HiRDB", "HiRDB", "HiRDB", "HiRDB", "sql"},
    {71, 101, -1, -2, "JPL", "JPL", "JPL", "JPL", "jpl"},
    {72, 102, -1, -2, "SQR", "SQR", "SQR", "SQR", "sqr"},
    {73, 104, -1, -2, "CRYSTAL", "Crystal", "Crystal", "Crystal", "rpt"},
    {74, 103, -1, -2, "VBFORCRYSTAL", "VBForCrystal", "VBForCrystal", "VBForCrystal", "vb"},
    {75, 96, -1, -2, "JCL", "JCL", "JCL", "Job Control Language", "jcl"},
    {76, 37, -1, -2, "SAPHANA", "SAPHANA", "SAPHANA", "SAP HANA", "sql"},
    {77, 38, -1, -2, "CACHE", "CACHE", "CACHE", "CACHE", "sql"},
    {78, 39, -1, -2, "VPOSTGRES", "vPostgres", "vPostgres", "vFabric Postgres (vPostgres)", "sql"},
    {79, 69, -1, -2, "C", "C", "C", "C", "c"},
    {80, 95, -1, -2, "ABAP4", "ABAP4", "ABAP4", "ABAP4", "abap"},
    {81, 93, -1, -2, "NATURAL", "NATURAL", "NATURAL", "Natural", "nat"},
    {82, 94, -1, -2, "PLI", "PLI", "PLI", "PL/I", "pli"},
    {83, 40, -1, -2, "ADABAS", "ADABAS", "ADABAS", "ADABAS", "sql"},
    {84, 41, -1, -2, "SQL4D", "SQL4D", "SQL4D", "SQL4D", "4d"},
    {85, 106, -1, -2, "WEB4D", "WEB4D", "WEB4D", "WEB4D", "4d"},
    {86, 105, -1, -2, "BL4D", "BL4D", "BL4D", "BL4D", "4d"},
    {87, 80, -1, -2, "ASP", "ASP", "ASP", "ASP", "asp"},
    {88, 36, -1, -2, "FIREBIRD", "FIREBIRD", "FIREBIRD", "FIREBIRD", "sql"},
    {89, 108, -1, -2, "ORACLE_SQL_FORMS", "ORACLE SQL FORMS", "ORACLESQLFORMS", "ORACLE SQL FORMS", "sql"},
    {90, 107, -1, -2, "ORACLE_FORMS", "ORACLE FORMS", "ORACLEFORMS", "ORACLE FORMS", "fmb"},
    {91, 109, -1, -2, "ObjectiveC", "ObjectiveC", "ObjectiveC", "ObjectiveC", "m"},
    {92, 110, -1, -2, "iPhone", "iPhone", "iPhone", "iPhone", "m"},
    {93, 111, -1, -2, "Android", "Android", "Android", "Android", "java"},
    {94, 112, -1, -2, "Windows_Phone_XNA", "Windows Phone XNA", "WindowsPhoneXNA", "Windows Phone XNA", "cs"},
    {95, 113, -1, -2, "Windows_Phone_Silverlight", "Windows Phone Silverlight", "WindowsPhoneSilverlight", "Windows Phone Silverlight", "cs"},
    {96, 114, -1, -2, "Telon_COBOL", "Telon COBOL", "TelonCOBOL", "Telon COBOL", "cob"},
    {97, 97, -1, -2, "IBMCL", "IBMCL", "IBMCL", "IBM Control Language", "cl"},
    {98, 74, -1, -2, "GuptaSAL", "GuptaSAL", "GuptaSAL", "Gupta SQLWindows Application Language", "apt"},
    {99, 92, -1, -2, "IBMRPG", "IBMRPG", "IBMRPG", "IBM Report Program Generator Language", "txt"},
    {100, 116, -1, -2, "DELPHI", "Delphi", "Delphi", "Delphi", "pas"},
    {101, 117, -1, -2, "DELPHI_DFM", "Delphi DFM", "Delphi DFM", "Delphi DFM", "dfm"},
    {102, 43, -1, -2, "SeaBase", "SeaBase", "SeaBase", "SeaBase", "f"},
    {103, 118, 0, 0, "4GL_SEA", "Sea 4GL", "Sea 4GL", "Sea 4GL", "v"},
    {104, 118, 1, 1, "4GL_SEA_FORM", "Sea 4GL form", "Sea 4GL form", "Sea 4GL form", "s"},
    {105, 44, -1, -2, "NuoDB", "NuoDB", "NuoDB", "NuoDB", "sql"},
    {106, 119, -1, -2, "XQuery", "XQuery", "XQuery", "XQuery", "xqy"},
    {107, 45, -1, -2, "MariaDB", "MariaDB", "MariaDB", "MariaDB", "sql"},
    {108, 58, -1, -2, "Redshift", "Redshift", "Redshift", "Redshift", "sql"},
    {109, 13, -1, -2, "Splice Machine", "Splice Machine", "Splice Machine", "Splice Machine", "sql"},
    {110, 24, -1, -2, "AutoLISP", "AutoLISP", "AutoLISP", "AutoLISP", "lsp"},
    {111, 27, -1, -2, "CppRc", "CppRc", "CppRc", "CppRc", "rc"},
    {112, 73, -1, -2, "OpenEdgeABL", "OpenEdgeABL", "OpenEdgeABL", "OpenEdgeABL", "p"},
    {113, 50, -1, -2, "GBase", "GBase", "GBase", "GBase", "sql"},
    {114, 51, -1, -2, "ProCOBOL", "ProCOBOL", "ProCOBOL", "Pro*COBOL", "cob"},
    {115, 52, -1, -2, "ProC", "ProC", "ProC", "Pro*C", "cpp"},
    {116, 91, -1, -2, "PACBASE", "PACBASE", "PACBASE", "VisualAge Pacbase", "cob"},
    {117, 53, -1, -2, "JavaSwing", "JavaSwing", "JavaSwing", "Java Swing", "java"},
    {118, 54, -1, -2, "JavaSpringBoot", "JavaSpringBoot", "JavaSpringBoot", "Java Spring Boot", "java"},
    {119, 46, -1, -2, "AmazonAuroraMySQL", "Amazon Aurora (compatibility with MySQL)", "Amazon Aurora (compatibility with MySQL)", "Amazon Aurora (compatibility with MySQL)", "sql"},
    {120, 26, -1, -2, "VisualFoxpro", "VisualFoxpro", "VisualFoxpro", "Visual Foxpro", "mpr"},
    {121, 25, -1, -2, "FoxproReports", "FoxproReports", "FoxproReports", "Visual Foxpro Reports", "fr2"},
    {122, 55, -1, -2, "JavaJSF", "JavaJSF", "JavaJSF", "Java JSF", "java"},
    {123, 56, -1, -2, "JavaGWT", "JavaGWT", "JavaGWT", "Java GWT", "java"},
    {124, 28, -1, -2, "PowerShell", "PowerShell", "PowerShell", "PowerShell", "ps1"},
    {125, 120, -1, -2, "ProgressReports", "ProgressReports", "ProgressReports", "Progress Reports", "txt"},
    {126, 57, -1, -2, "JavaFX", "JavaFX", "JavaFX", "Java FX", "java"},
    {127, 121, -1, -2, "ORACLE REPORTS", "ORACLE REPORTS", "ORACLE REPORTS", "Oracle Reports", "rdf"},
    {128, 122, -1, -2, "MSAZURESQL", "Microsoft Azure SQL Database", "Microsoft Azure SQL Database", "Microsoft Azure SQL Database", "sql"},
    {129, 48, -1, -2, "AmazonAuroraPostgreSQL", "Amazon Aurora (compatibility with PostgreSQL)", "Amazon Aurora (compatibility with PostgreSQL)", "Amazon Aurora (compatibility with PostgreSQL)", "sql"},
    {130, 123, -1, -2, "MSAZURESQLWAREHOUSE", "Azure Synapse Analytics", "Azure Synapse Analytics", "Azure Synapse Analytics", "sql"},
    {131, 67, -1, -2, "JAVASCRIPT", "JavaScript", "JavaScript", "JavaScript", "js"},
    {132, 124, -1, -2, "FOXPROPROGRAMS", "FoxproPrograms", "FoxproPrograms", "FoxproPrograms", "prg"},
    {133, 125, -1, -2, "ACCELL_4GL", "ACCELL 4GL", "Accell 4GL", "Accell 4GL", "fs"},
    {134, 126, -1, -2, "ACCELL_4GL_FORM", "ACCELL 4GL FORM", "Accell 4GL Form", "Accell 4GL Form", "afq"},
    {135, 127, -1, -2, "SNOWFLAKE", "Snowflake", "Snowflake", "Snowflake", "sql"},
    {137, 49, -1, -2, "GoogleCloudSQLforPostgreSQL", "Google Cloud SQL for PostgreSQL", "Google Cloud SQL for PostgreSQL", "Google Cloud SQL for PostgreSQL", "sql"},
    {138, 47, -1, -2, "GoogleCloudSQLforMySQL", "Google Cloud SQL for MySQL", "Google Cloud SQL for MySQL", "Google Cloud SQL for MySQL", "sql"},
    {139, 3, -1, -2, "GoogleCloudSQLforMSSQL", "Google Cloud SQL for SQL Server", "Google Cloud SQL for SQL Server", "Google Cloud SQL for SQL Server", "sql"},
    {140, 59, -1, -2, "JupyterNotebooks", "Jupyter Notebooks", "Jupyter Notebooks", "Jupyter Notebooks", "ipynb"},
    {141, 129, -1, -2, "PostgresPro", "Postgres Pro", "Postgres Pro", "Postgres Pro", "sql"},
    {142, 130, -1, -2, "SingleStoreDB", "SingleStoreDB", "SingleStoreDB", "SingleStoreDB", "sql"},
};
static_assert(std::size(kCatalogue) == 142);

const char* const nonexistentDirections[] = {"unknown", "sybase", "enterprisedb"};

const Vqe::U8CString& column(const DB_INFO& row, CDbInfo::DbInfoNameCategory category)
{
    switch (category) {
    case CDbInfo::DBINFO_SHORT_NAME:
        return row.shortName;
    case CDbInfo::DBINFO_FULL_NAME:
        return row.fullName;
    case CDbInfo::DBINFO_WIZARD_NAME:
        return row.wizardName;
    case CDbInfo::DBINFO_VISIBLE_NAME:
        break;
    }
    return row.visibleName;
}

bool validCategory(int category)
{
    return category >= CDbInfo::DBINFO_SHORT_NAME && category <= CDbInfo::DBINFO_VISIBLE_NAME;
}

// Collate treats an empty argument as equal to an empty text; no column is
// empty where a name is looked up, but an empty visible name or extension
// must still never match an empty name.
bool equalsCase(const Vqe::U8CString& column, const char* name)
{
    return name && *name && !column.IsEmpty() && column.Collate(name) == 0;
}

bool equalsNoCase(const Vqe::U8CString& column, const char* name)
{
    return name && *name && !column.IsEmpty() && column.CollateNoCase(name) == 0;
}

// Every look-up of the catalogue: the first row that matches, else the
// "not found" row.
template <class Matches>
const DB_INFO_ROW& FirstRow(const std::vector<DB_INFO_ROW>& rows, const DB_INFO_ROW& none, Matches matches)
{
    for (const auto& row : rows) {
        if (matches(row))
            return row;
    }
    return none;
}

} // namespace

CDbInfo::CDbInfo()
{
    rows.reserve(std::size(kCatalogue));
    for (const auto& r : kCatalogue) {
        DB_INFO_ROW row;
        row.index = r.index;
        row.version = DB_VERSION_INFO{r.type, r.subType};
        row.condition = Ver(r.type, r.matchSubType, "*-*", false);
        row.shortName = r.shortName;
        row.fullName = r.fullName;
        row.wizardName = r.wizardName;
        row.visibleName = r.visibleName;
        row.defaultExtension = r.extension;
        rows.push_back(std::move(row));
    }
    notFoundRow.index = 8;
    notFoundRow.shortName = "UNKDB";
    notFoundRow.fullName = "UNKNOWN_DB";
    notFoundRow.wizardName = "UNKNOWN_DB";
}

const DB_INFO_ROW& CDbInfo::findDbInfo(DB_VERSION_INFO version) const
{
    return FirstRow(rows, notFoundRow, [&](const DB_INFO_ROW& row) {
        return row.condition.IsValid(version.dbmsType, version.dbmsSubType, version.majorVersion, version.minorVersion);
    });
}

const DB_INFO_ROW& CDbInfo::findDbInfo(DbInfoNameCategory category, const char* name) const
{
    // The row test takes the category by value: taken by reference, a value
    // outside the enumeration would be read as a category before the check
    // below turns it away.
    if (!validCategory(category))
        return notFoundRow;
    return FirstRow(rows, notFoundRow,
                    [=](const DB_INFO_ROW& row) { return equalsCase(column(row, category), name); });
}

const DB_INFO_ROW& CDbInfo::findDbInfoIgnoreCase(DbInfoNameCategory category, const char* name) const
{
    if (!validCategory(category))
        return notFoundRow;
    return FirstRow(rows, notFoundRow,
                    [=](const DB_INFO_ROW& row) { return equalsNoCase(column(row, category), name); });
}

const DB_INFO_ROW& CDbInfo::findDbInfo(int index) const
{
    return FirstRow(rows, notFoundRow,
                    [&](const DB_INFO_ROW& row) { return row.index == static_cast<std::int64_t>(index); });
}

const DB_INFO_ROW& CDbInfo::findDbInfoAnyNameIgnoreCase(const char* name, bool skipWizardName) const
{
    return FirstRow(rows, notFoundRow, [&](const DB_INFO_ROW& row) {
        return equalsNoCase(row.fullName, name) || equalsNoCase(row.shortName, name) ||
               equalsNoCase(row.visibleName, name) || (!skipWizardName && equalsNoCase(row.wizardName, name));
    });
}

int CDbInfo::findResourceIndex(std::int64_t type, std::int64_t subType) const
{
    for (const auto& row : rows) {
        if (row.version.dbmsType == type && row.version.dbmsSubType == subType)
            return static_cast<int>(row.index);
    }
    return -1;
}

int CDbInfo::findResourceIndexAnyNameIgnoreCase(const char* name, bool skipWizardName) const
{
    const DB_INFO_ROW& row = findDbInfoAnyNameIgnoreCase(name, skipWizardName);
    return isUnknownDbInfo(row) ? -1 : static_cast<int>(row.index);
}

bool CDbInfo::containsName(DbInfoNameCategory category, const char* name) const
{
    return !isUnknownDbInfo(findDbInfo(category, name));
}

bool CDbInfo::containsNameIgnoreCase(DbInfoNameCategory category, const char* name) const
{
    return !isUnknownDbInfo(findDbInfoIgnoreCase(category, name));
}

bool CDbInfo::containsAnyNameIgnoreCase(const char* name) const
{
    return !isUnknownDbInfo(findDbInfoAnyNameIgnoreCase(name, false));
}

bool CDbInfo::IsNonExistentDirection(const char* name)
{
    if (!name || !*name)
        return false;
    const Vqe::U8CString text(name);
    for (const char* direction : nonexistentDirections) {
        if (text.CollateNoCase(direction) == 0)
            return true;
    }
    return false;
}

std::map<int, std::string> CDbInfo::getIndexesFullnames() const
{
    std::map<int, std::string> names;
    for (const auto& row : rows) {
        if (!IsNonExistentDirection(row.fullName.c_str()))
            names[static_cast<int>(row.index)] = row.fullName.str();
    }
    return names;
}

const CDbInfo& DbinfoHelper::getInstance()
{
    static const CDbInfo catalogue;
    return catalogue;
}

bool DbinfoHelper::isSupportedDbms(std::string_view name)
{
    const std::string text(name);
    return getInstance().containsAnyNameIgnoreCase(text.c_str());
}

} // namespace VQDB
