// Generated from the option catalogue; regenerate instead of editing by hand.
// The named value lists of the options and the symbolic constants that
// option defaults use.
#include "values/OptionValueListsTable.h"

namespace {

// The numbers agree with false and true, so this list serves BOOL options as well.
const _OPTION_VALID_VALUE g_CheckValidValues[] = {
    {0, "No", "No"},
    {1, "Yes", "Yes"},
};
const _OPTION_VALID_VALUE g_IbmRpgVersions[] = {
    {0, "ILE", "ILE"},
    {1, "400", "400"},
};
// Windows has the same number, 0, as the constant OFR_WINDOWS below.
const _OPTION_VALID_VALUE g_OutputFilesRules[] = {
    {0, "Windows", "Windows"},
    {1, "Unix", "Unix"},
};
// Clean has the same number as the constant IMPORD_CLEAN. Fast and Ready have no constant of their
// own below.
const _OPTION_VALID_VALUE g_ImportOrder[] = {
    {0, "Clean", "Clean"},
    {1, "Fast", "Fast"},
    {2, "Ready", "Ready"},
};
const _OPTION_VALID_VALUE g_OutputCmdFiles[] = {
    {0, "morvane_all.bat", "morvane_all.bat"},
    {1, "morvane_all.sh", "morvane_all.sh"},
};
// An empty text is a real entry here: it stands for number 0 and is captioned "Default".
// IDENTIFIER_QUOTE_DEFAULT below is 0 as well.
const _OPTION_VALID_VALUE g_IDENTIFIER_QUOTEValues[] = {
    {0, "", "Default"},
    {1, "Always", "Always"},
};
// The short text is what INI files and the command line use; the label is only the caption.
// TFF_CSV below is 0, the number of the CSV entry.
const _OPTION_VALID_VALUE g_TextFilesFormat[] = {
    {0, "CSV", "Column delimited (CSV)"},
    {1, "FIX", "Fixed length"},
    {2, "TAB", "TAB delimited"},
    {3, "INS", "INSERT statements"},
    {4, "XML", "XML"},
    {5, "BTR", "Btrieve data file"},
    {6, "IXF", "PC/IXF"},
};
// No and Yes keep the numbers they have in g_CheckValidValues, and the empty text for the default
// follows as 2, the value of CHDVV_DEFAULT.
const _OPTION_VALID_VALUE g_CheckDefValidValues[] = {
    {0, "No", "No"},
    {1, "Yes", "Yes"},
    {2, "", "Default"},
};
// The default is spelled out as "Default" here, where other lists use an empty text. Its number
// matches BR_DEFAULT.
const _OPTION_VALID_VALUE g_BooleanRepresentation[] = {
    {0, "Default", "Default"},
    {1, "Y/N", "Y/N"},
    {2, "1/0", "1/0"},
    {3, "T/F", "T/F"},
};
const _OPTION_VALID_VALUE g_ConvertMMTabs[] = {
    {0, "SINGLE", "Single"},
    {1, "MULTIPLE", "Multiple"},
};
// Yes is 0 in this list but 1 in g_CheckValidValues, so a stored number cannot be read as a truth
// value or carried over between the two. The default is 1, as in CHDYVV_DEFAULT.
const _OPTION_VALID_VALUE g_CheckDefYesValidValues[] = {
    {0, "Yes", "Yes"},
    {1, "", "Default"},
};
// Upper is 2, the value of CLMNNC_UPPER.
const _OPTION_VALID_VALUE g_ColumnNameCase[] = {
    {0, "Ignore", "Ignore"},
    {1, "Lower", "Lower"},
    {2, "Upper", "Upper"},
};
// The text ALWAYS has number 1 here, while the symbolic constant named ALWAYS is 0. The two
// look-ups use separate tables and do not affect each other.
const _OPTION_VALID_VALUE g_PK_Unique_Indexes[] = {
    {0, "No", "No"},
    {1, "ALWAYS", "ALWAYS"},
};
// All is 1, the value of CNUI_ALL, although it is not the first entry.
const _OPTION_VALID_VALUE g_ConvertIndexes[] = {
    {0, "Unique", "Unique"},
    {1, "All", "All"},
    {2, "None", "None"},
};
// Constants below repeat positions of this list: TDBT_DB2LUW is 3, TDBT_SAPHANA 6 and TDBT_HIRDB
// 9. Inserting an entry before one of these would leave its constant pointing at another database.
// Entries 20 to 22 share the text "Sybase", so the text alone does not tell them apart;
// g_TargetDBSubType has a distinct text for each of the three.
const _OPTION_VALID_VALUE g_TargetDBType[] = {
    {0, "MSSQL", "Microsoft SQL Server"},
    {1, "GoogleCloudSQLforMSSQL", "Google Cloud SQL for SQL Server"},
    {2, "Oracle", "Oracle"},
    {3, "DB2", "IBM DB2 for Linux, Unix and Windows"},
    {4, "DB2 OS390", "IBM DB2 for z/OS and OS/390"},
    {5, "DB2 AS400", "IBM DB2 for iSeries and AS/400"},
    {6, "SAPHANA", "SAP HANA"},
    {7, "CACHE", "CACHE"},
    {8, "VPOSTGRES", "vFabric Postgres (vPostgres)"},
    {9, "HiRDB", "HiRDB"},
    {10, "Neoview", "Neoview"},
    {11, "NonStopSQLMX", "NonStopSQLMX"},
    {12, "VerticaAnalyticDatabase", "VerticaAnalyticDatabase"},
    {13, "Teradata", "Teradata"},
    {14, "MySQL", "MySQL"},
    {15, "Postgre", "PostgreSQL"},
    {16, "Netezza", "Netezza"},
    {17, "Greenplum", "Greenplum"},
    {18, "EnterpriseDB PPSS", "EnterpriseDB PPSS"},
    {19, "EnterpriseDB PPAS", "EnterpriseDB PPAS"},
    {20, "Sybase", "Sybase Adaptive Server Enterprise"},
    {21, "Sybase", "Sybase Adaptive Server Anywhere"},
    {22, "Sybase", "Sybase IQ"},
    {23, "Informix", "Informix"},
    {24, "Pervasive", "Pervasive.SQL"},
    {25, "ANTS", "ANTS"},
    {26, "Solid", "Solid"},
    {27, "Ingres", "Ingres"},
    {28, "ADABAS", "ADABAS"},
    {29, "SQL4D", "SQL4D"},
    {30, "Odbc", "Odbc"},
    {31, "SeaBase", "SeaBase"},
    {32, "NuoDB", "NuoDB"},
    {33, "MariaDB", "MariaDB"},
    {34, "AmazonAuroraMySQL", "Amazon Aurora (compatibility with MySQL)"},
    {35, "GoogleCloudSQLforMySQL", "Google Cloud SQL for MySQL"},
    {36, "AmazonAuroraPostgreSQL", "Amazon Aurora (compatibility with PostgreSQL)"},
    {37, "GoogleCloudSQLforPostgreSQL", "Google Cloud SQL for PostgreSQL"},
    {38, "GBase", "GBase"},
    {39, "Redshift", "Amazon Redshift"},
    {40, "Splice Machine", "Splice Machine"},
    {41, "JupyterNotebooks", "Jupyter Notebooks"},
    {42, "Postgres Pro", "Postgres Pro"},
    {43, "Access", "Access"},
};
// Numbered independently of g_TargetDBType: MariaDB is 13 here and 33 there. Number 0, with its
// empty text, equals TDBST_UNKNOWN.
const _OPTION_VALID_VALUE g_TargetDBSubType[] = {
    {0, "", "Default"},
    {1, "DB2LUW", "for Linux, Unix and Windows"},
    {2, "DB2zOS", "for z/OS and OS/390"},
    {3, "DB2iSeries", "for iSeries and AS/400"},
    {4, "SybaseASE", "Sybase Adaptive Server Enterprise"},
    {5, "SybaseASA", "Sybase Adaptive Server Anywhere"},
    {6, "SybaseIQ", "Sybase IQ"},
    {7, "EnterpriseDBPPSS", "EnterpriseDB PPSS"},
    {8, "EnterpriseDBPPAS", "EnterpriseDB PPAS"},
    {9, "AmazonAuroraMySQL", "Amazon Aurora (compatibility with MySQL)"},
    {10, "GoogleCloudSQLforMySQL", "Google Cloud SQL for MySQL"},
    {11, "AmazonAuroraPostgreSQL", "Amazon Aurora (compatibility with PostgreSQL)"},
    {12, "GoogleCloudSQLforPostgreSQL", "Google Cloud SQL for PostgreSQL"},
    {13, "MariaDB", "MariaDB"},
    {14, "MSAZURESQL", "Microsoft Azure SQL Database"},
    {15, "MSAZURESQLWAREHOUSE", "Azure Synapse Analytics"},
    {16, "GoogleCloudSQLforMSSQL", "Google Cloud SQL for SQL Server"},
};
// The text is the server's internal version and the label its product year, so "9.x" is shown as
// 2005 and has number 6, the value of MSSQL_2005. The newest version comes first, so putting
// another one at the front would shift every number, including that one.
const _OPTION_VALID_VALUE g_TargetMSSQLVersions[] = {
    {0, "15.x", "2019"},
    {1, "14.x", "2017"},
    {2, "13.x", "2016"},
    {3, "12.x", "2014"},
    {4, "11.x", "2012"},
    {5, "10.x", "2008"},
    {6, "9.x", "2005"},
    {7, "8.x", "2000"},
    {8, "7.0", "7.0"},
    {9, "6.5", "6.5"},
};
// Insert is 0, like ORACLE_LO_INSERT.
const _OPTION_VALID_VALUE g_OracleLoadOption[] = {
    {0, "Insert", "Insert"},
    {1, "Append", "Append"},
    {2, "Replace", "Replace"},
    {3, "Truncate", "Truncate"},
};
// Entry 0 has neither text nor caption, so it appears blank in a choice field. ORA_NONE is 0 as
// well.
const _OPTION_VALID_VALUE g_OraUnicodeSetOption[] = {
    {0, "", ""},
    {1, "UTF8", "UTF8"},
    {2, "UTF16", "UTF16"},
};
// REPLACE is 2 here but 1 in g_DB2LoadMode, which has no INSERT_UPDATE. A number from one list
// must not be used with the other.
const _OPTION_VALID_VALUE g_DB2ImportMode[] = {
    {0, "INSERT", "Insert"},
    {1, "INSERT_UPDATE", "Insert_Update"},
    {2, "REPLACE", "Replace"},
};
const _OPTION_VALID_VALUE g_DB2LoadMode[] = {
    {0, "INSERT", "Insert"},
    {1, "REPLACE", "Replace"},
};
const _OPTION_VALID_VALUE g_DB2TimestampFormat[] = {
    {0, "DB2", "DB2"},
    {1, "ISO", "ISO"},
};
// Same texts and numbers as the DB2 list, but with a name of its own, so either can change without
// touching the other.
const _OPTION_VALID_VALUE g_SAPHANAImportMode[] = {
    {0, "INSERT", "Insert"},
    {1, "INSERT_UPDATE", "Insert_Update"},
    {2, "REPLACE", "Replace"},
};
const _OPTION_VALID_VALUE g_SAPHANALoadMode[] = {
    {0, "INSERT", "Insert"},
    {1, "REPLACE", "Replace"},
};
// The first entry is named after the database itself, as in the DB2 and HIRDB format lists, and
// ISO is 1 in all three.
const _OPTION_VALID_VALUE g_SAPHANATimestampFormat[] = {
    {0, "SAPHANA", "SAPHANA"},
    {1, "ISO", "ISO"},
};
const _OPTION_VALID_VALUE g_HIRDBImportMode[] = {
    {0, "INSERT", "Insert"},
    {1, "INSERT_UPDATE", "Insert_Update"},
    {2, "REPLACE", "Replace"},
};
const _OPTION_VALID_VALUE g_HIRDBLoadMode[] = {
    {0, "INSERT", "Insert"},
    {1, "REPLACE", "Replace"},
};
const _OPTION_VALID_VALUE g_HIRDBTimestampFormat[] = {
    {0, "HIRDB", "HIRDB"},
    {1, "ISO", "ISO"},
};
const _OPTION_VALID_VALUE g_TargetBLDBType[] = {
    {0, "Default", "Default"},
    {1, "Java", "Java"},
};
// Text and number agree for each entry, so reading the text as an integer gives the same result as
// looking it up.
const _OPTION_VALID_VALUE g_DataMigratorTraceOption[] = {
    {0, "0", "0"},
    {1, "1", "1"},
    {2, "2", "2"},
    {3, "3", "3"},
    {4, "4", "4"},
};
// The array's name is also the name rows must use to find the list, so its spelling has to match
// the option table letter for letter.
const _OPTION_VALID_VALUE g_teradataLogingMechanism[] = {
    {0, "", "Default"},
    {1, "LDAP", "LDAP"},
    {2, "NTLM", "NTLM"},
};
const _OPTION_VALID_VALUE g_MySQLTablesTypes[] = {
    {0, "", "Default"},
    {1, "BDB", "BDB"},
    {2, "HEAP", "HEAP"},
    {3, "ISAM", "ISAM"},
    {4, "InnoDB", "InnoDB"},
    {5, "MERGE", "MERGE"},
    {6, "MRG_MYISAM", "MRG_MYISAM"},
    {7, "MYISAM", "MYISAM"},
};
// The texts are short forms of the captions, and "ON NULL" contains a space that must be written
// as it stands. ALWAYS is 0, as in the constant of that name.
const _OPTION_VALID_VALUE g_OracleAutoIncrementValues[] = {
    {0, "ALWAYS", "ALWAYS AS IDENTITY"},
    {1, "DEFAULT", "BY DEFAULT AS IDENTITY"},
    {2, "ON NULL", "BY DEFAULT ON NULL AS IDENTITY"},
};
// Entries 0 and 1 carry the same caption but differ in text: an empty value gives 0 and "CHAR"
// gives 1.
const _OPTION_VALID_VALUE g_OracleCharColumnSizeValues[] = {
    {0, "", "GET VALUE FROM CHAR LENGTH"},
    {1, "CHAR", "GET VALUE FROM CHAR LENGTH"},
    {2, "BYTE", "GET VALUE FROM DATA LENGTH"},
};
// Enable is 0 and Disable is 1, the reverse of the usual flag order. PREP_ENABLED is 0
// accordingly.
const _OPTION_VALID_VALUE g_PrepValidValues[] = {
    {0, "Enable", "Enable"},
    {1, "Disable", "Disable"},
};
const _OPTION_VALID_VALUE g_PrepFuncValidValues[] = {
    {0, "Append", "Append"},
    {1, "Append_Replace", "Append_Replace"},
    {2, "Replace", "Replace"},
};
// These are the sslmode words of PostgreSQL's client library, in lower case and with hyphens,
// ordered from no encryption to full certificate and host checking.
const _OPTION_VALID_VALUE g_SslModeValidValues[] = {
    {0, "disable", "disable"},
    {1, "allow", "allow"},
    {2, "prefer", "prefer"},
    {3, "require", "require"},
    {4, "verify-ca", "verify-ca"},
    {5, "verify-full", "verify-full"},
};
// The name has no underscore after the "g", unlike the other lists, and is looked up exactly that
// way.
const _OPTION_VALID_VALUE gSourceViewValidValues[] = {
    {0, "ALL", "ALL"},
    {1, "DBA", "DBA"},
};
// The GET methods entry is written as an empty text, so an empty setting selects it.
const _OPTION_VALID_VALUE g_JAVAOutputFormatValues[] = {
    {0, "", "GET methods"},
    {1, "map_when_more_then_one_out", "Map when more then one output parameter"},
    {2, "mutable", "Mutable Objects"},
    {3, "map", "Map"},
};
// UTF8 is 0 here but 1 in g_EncodingValidValues, so numbers from the two encoding lists are not
// interchangeable.
const _OPTION_VALID_VALUE g_PosgresqlEncodingValues[] = {
    {0, "UTF8", "UTF8"},
    {1, "SJIS", "SJIS"},
};
// The labels are names of constants, not captions. ANSI_ENC, UTF8_ENC and UTF16BE_ENC appear below
// with the numbers 0, 1 and 2 that they have here, and must be kept in step.
const _OPTION_VALID_VALUE g_EncodingValidValues[] = {
    {0, "ANSI", "ANSI_ENC"},
    {1, "UTF8", "UTF8_ENC"},
    {2, "UTF16BE", "UTF16BE_ENC"},
    {3, "UTF16LE", "UTF16LE_ENC"},
};
// The texts are the names under which MySQL knows its authentication plugins.
const _OPTION_VALID_VALUE g_MysqlAuthPluginValues[] = {
    {0, "mysql_native_password", "mysql_native_password"},
    {1, "caching_sha2_password", "caching_sha2_password"},
    {2, "mysql_old_password", "mysql_old_password"},
    {3, "sha256_password", "sha256_password"},
};

}  // namespace

namespace Vqo {

// Builds a table entry from an array: its name as text, a pointer to its first element and its
// length. g_CheckValidValues becomes the name "g_CheckValidValues", its address and 2. The
// argument must be the array itself, since sizeof on a pointer would give a wrong length.
#define MORVANE_LIST(list) {#list, list, static_cast<int>(sizeof(list) / sizeof(list[0]))}
// The arrays above are private to this source, so a list can be found only once it has a line
// here. Renaming an array changes its look-up name too, and rows that still use the old name then
// get 0 entries. The order affects only the positions seen by OptionValueListName.
const NamedValueList kOptionValueLists[] = {
    MORVANE_LIST(g_CheckValidValues),
    MORVANE_LIST(g_IbmRpgVersions),
    MORVANE_LIST(g_OutputFilesRules),
    MORVANE_LIST(g_ImportOrder),
    MORVANE_LIST(g_OutputCmdFiles),
    MORVANE_LIST(g_IDENTIFIER_QUOTEValues),
    MORVANE_LIST(g_TextFilesFormat),
    MORVANE_LIST(g_CheckDefValidValues),
    MORVANE_LIST(g_BooleanRepresentation),
    MORVANE_LIST(g_ConvertMMTabs),
    MORVANE_LIST(g_CheckDefYesValidValues),
    MORVANE_LIST(g_ColumnNameCase),
    MORVANE_LIST(g_PK_Unique_Indexes),
    MORVANE_LIST(g_ConvertIndexes),
    MORVANE_LIST(g_TargetDBType),
    MORVANE_LIST(g_TargetDBSubType),
    MORVANE_LIST(g_TargetMSSQLVersions),
    MORVANE_LIST(g_OracleLoadOption),
    MORVANE_LIST(g_OraUnicodeSetOption),
    MORVANE_LIST(g_DB2ImportMode),
    MORVANE_LIST(g_DB2LoadMode),
    MORVANE_LIST(g_DB2TimestampFormat),
    MORVANE_LIST(g_SAPHANAImportMode),
    MORVANE_LIST(g_SAPHANALoadMode),
    MORVANE_LIST(g_SAPHANATimestampFormat),
    MORVANE_LIST(g_HIRDBImportMode),
    MORVANE_LIST(g_HIRDBLoadMode),
    MORVANE_LIST(g_HIRDBTimestampFormat),
    MORVANE_LIST(g_TargetBLDBType),
    MORVANE_LIST(g_DataMigratorTraceOption),
    MORVANE_LIST(g_teradataLogingMechanism),
    MORVANE_LIST(g_MySQLTablesTypes),
    MORVANE_LIST(g_OracleAutoIncrementValues),
    MORVANE_LIST(g_OracleCharColumnSizeValues),
    MORVANE_LIST(g_PrepValidValues),
    MORVANE_LIST(g_PrepFuncValidValues),
    MORVANE_LIST(g_SslModeValidValues),
    MORVANE_LIST(gSourceViewValidValues),
    MORVANE_LIST(g_JAVAOutputFormatValues),
    MORVANE_LIST(g_PosgresqlEncodingValues),
    MORVANE_LIST(g_EncodingValidValues),
    MORVANE_LIST(g_MysqlAuthPluginValues),
};
#undef MORVANE_LIST
const std::size_t kOptionValueListCount = sizeof(kOptionValueLists) / sizeof(kOptionValueLists[0]);

// Maps a symbolic default straight to a number, with no link to the list it belongs to. The
// numbers are written out by hand-free literals rather than taken from the arrays, so the compiler
// does not notice when a list is reordered and a constant here is not. Many names share 0, so a
// number cannot be turned back into a name.
const NamedConstant kOptionConstants[] = {
    {"OFR_WINDOWS", 0},
    {"IMPORD_CLEAN", 0},
    {"DSN_TYPE_USERSYSTEM", 0},
    {"IDENTIFIER_QUOTE_DEFAULT", 0},
    {"CHDVV_DEFAULT", 2},
    {"TFF_CSV", 0},
    {"BR_DEFAULT", 0},
    {"CLMNNC_UPPER", 2},
    {"PKUI_NO", 0},
    {"CHDYVV_DEFAULT", 1},
    {"CNUI_ALL", 1},
    {"TDBT_DB2LUW", 3},
    {"TDBT_SAPHANA", 6},
    {"TDBT_HIRDB", 9},
    {"TDBST_UNKNOWN", 0},
    {"MSSQL_2005", 6},
    {"ORACLE_LO_INSERT", 0},
    {"ORA_NONE", 0},
    {"DB2_IM_INSERT", 0},
    {"DB2_LM_INSERT", 0},
    {"DB2_TSF_DB2", 0},
    {"SAPHANA_IM_INSERT", 0},
    {"SAPHANA_LM_INSERT", 0},
    {"SAPHANA_TSF_SAPHANA", 0},
    {"HIRDB_IM_INSERT", 0},
    {"HIRDB_LM_INSERT", 0},
    {"HIRDB_TSF_HIRDB", 0},
    {"ALWAYS", 0},
    {"PREP_ENABLED", 0},
    {"ANSI_ENC", 0},
    {"UTF8_ENC", 1},
    {"UTF16BE_ENC", 2},
};
// Bounds the scan in FindOptionConstant, so a new constant is picked up without further change
// there.
const std::size_t kOptionConstantCount = sizeof(kOptionConstants) / sizeof(kOptionConstants[0]);

// Stops the build when a list or constant is added or dropped without these totals being changed
// too. Only the counts are checked, not the names or numbers.
static_assert(sizeof(kOptionValueLists) / sizeof(kOptionValueLists[0]) == 42);
static_assert(sizeof(kOptionConstants) / sizeof(kOptionConstants[0]) == 32);

}  // namespace Vqo
