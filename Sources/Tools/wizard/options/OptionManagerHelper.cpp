#include "OptionManagerHelper.h"

#include "reader/XMLOptionReader.h"

namespace MorvaneDMWzd {

namespace {

// Each number is the position of the constant's entry in its valid-value
// list, so that it selects that entry by index. Kept as data: this is the
// wizard's own view of the constants and not the core's constant table,
// whose numbers are the values the converter holds.
struct ConstantNumber {
    const char* name;
    int number;
};
const ConstantNumber kConstants[] = {
    {"TDBT_MSSQL", 0}, {"TDBT_ORACLE", 2}, {"TDBT_DB2LUW", 3}, {"TDBT_DB2zOS", 4},
    {"TDBT_DB2iSeries", 5}, {"TDBT_SAP_HANA", 6}, {"TDBT_CACHE", 7}, {"TDBT_VPOSTGRES", 8},
    {"TDBT_HIRDB", 9}, {"TDBT_NEOVIEW", 10}, {"TDBT_HPNonStop", 11},
    {"TDBT_VERTICA_ANALYTIC_DATABASE", 12}, {"TDBT_Teradata", 13}, {"TDBT_MYSQL", 14},
    {"TDBT_POSTGRESQL", 15}, {"TDBT_NETEZZA", 16}, {"TDBT_GREENPLUM", 17},
    {"TDBT_ENTERPRISEDB_PPSS", 18}, {"TDBT_ENTERPRISEDB_PPAS", 19}, {"TDBT_SybaseASE", 20},
    {"TDBT_SybaseASA", 21}, {"TDBT_SybaseIQ", 22}, {"TDBT_INFORMIX", 23}, {"TDBT_PERVASIVE", 24},
    {"TDBT_ANTS", 25}, {"TDBT_SOLID", 26}, {"TDBT_INGRES", 27}, {"TDBT_ADABAS", 28},
    {"TDBT_4DSQLSERVER", 29}, {"TDBT_ODBC", 30}, {"TDBT_SEABASE", 31}, {"TDBT_NUODB", 32},
    {"TDBT_MARIADB", 33}, {"TDBT_MySQL_AMAZON_AURORA", 34}, {"TDBT_PostgreSQL_AMAZON_AURORA", 36},
    {"TDBT_GBASE", 38}, {"TDBT_ACCESS", 43},
    {"TDBST_UNKNOWN", 0}, {"TDBST_DB2LUW", 1}, {"TDBST_DB2zOS", 2}, {"TDBST_DB2iSeries", 3},
    {"TDBST_SybaseASE", 4}, {"TDBST_SybaseASA", 5}, {"TDBST_SybaseIQ", 6},
    {"TDBST_EnterpriseDBPPSS", 7}, {"TDBST_EnterpriseDBPPAS", 8},
    {"MSSQL_2016", 2}, {"MSSQL_2014", 3}, {"MSSQL_2012", 4}, {"MSSQL_2008", 5}, {"MSSQL_2005", 6},
    {"MSSQL_2000", 7}, {"MSSQL_7_0", 8}, {"MSSQL_6_5", 9},
    {"CLMNNC_LOWER", 1}, {"CLMNNC_UPPER", 2},
    {"IMPORD_CLEAN", 0}, {"IMPORD_FAST", 1}, {"IMPORD_READY", 2},
    {"TFF_CSV", 0}, {"TFF_FIX", 1}, {"TFF_TAB", 2}, {"TFF_INS", 3}, {"TFF_XML", 4}, {"TFF_BTR", 5},
    {"TFF_IXF", 6},
    {"OFR_WINDOWS", 0}, {"OFR_UNIX", 1},
    {"ORACLE_LO_INSERT", 0}, {"ORACLE_LO_APPEND", 1}, {"ORACLE_LO_REPLACE", 2}, {"ORACLE_LO_TRUNCATE", 3},
    {"AUTO_INCREMENT_COLUMN_ALWAYS", 0}, {"AUTO_INCREMENT_COLUMN_DEFAULT", 1},
    {"AUTO_INCREMENT_COLUMN_ON_NULL", 2},
    {"CODEPAGE_DEFAULT", 0}, {"CODEPAGE_ACP", 1}, {"CODEPAGE_OEM", 2}, {"CODEPAGE_RAW", 3},
    {"CODEPAGE_UNICODE", 4},
    {"DB2_IM_INSERT", 0}, {"DB2_IM_INSERTUPDATE", 1}, {"DB2_IM_REPLACE", 2}, {"DB2_LM_INSERT", 0},
    {"DB2_LM_REPLACE", 1}, {"DB2_TSF_DB2", 0}, {"DB2_TSF_ISO", 1},
    {"SAPHANA_IM_INSERT", 0}, {"SAPHANA_IM_INSERTUPDATE", 1}, {"SAPHANA_IM_REPLACE", 2},
    {"SAPHANA_LM_INSERT", 0}, {"SAPHANA_LM_REPLACE", 1}, {"SAPHANA_TSF_SAPHANA", 0},
    {"SAPHANA_TSF_ISO", 1},
    {"HIRDB_IM_INSERT", 0}, {"HIRDB_IM_INSERTUPDATE", 1}, {"HIRDB_IM_REPLACE", 2},
    {"HIRDB_LM_INSERT", 0}, {"HIRDB_LM_REPLACE", 1}, {"HIRDB_TSF_HIRDB", 0}, {"HIRDB_TSF_ISO", 1},
    {"MySQL_TT_EMPTY", 0}, {"MySQL_TT_BDB", 1}, {"MySQL_TT_HEAP", 2}, {"MySQL_TT_ISAM", 3},
    {"MySQL_TT_InnoDB", 4}, {"MySQL_TT_MERGE", 5}, {"MySQL_TT_MRG_MYISAM", 6}, {"MySQL_TT_MYISAM", 7},
    {"MySQL_DLO_DEFAULT", 0}, {"MySQL_DLO_REPLACE", 1}, {"MySQL_DLO_IGNORE", 2},
    {"INGRES_TT_EMPTY", 0}, {"INGRES_TT_BDB", 1}, {"INGRES_TT_HEAP", 2}, {"INGRES_TT_ISAM", 3},
    {"INGRES_TT_InnoDB", 4}, {"INGRES_TT_MERGE", 5}, {"INGRES_TT_MRG_MYISAM", 6},
    {"INGRES_TT_MYISAM", 7},
    {"INGRES_DLO_DEFAULT", 0}, {"INGRES_DLO_REPLACE", 1}, {"INGRES_DLO_IGNORE", 2},
    {"ORA_NONE", 0}, {"ORA_UTF8", 1}, {"ORA_UTF16", 2},
    {"IDENTIFIER_QUOTE_DEFAULT", 0}, {"IDENTIFIER_QUOTE_ALWAYS", 1},
    {"CHVV_NO", 0}, {"CHVV_YES", 1}, {"CHDVV_NO", 0}, {"CHDVV_YES", 1}, {"CHDVV_DEFAULT", 2},
    {"CHDYVV_YES", 0}, {"CHDYVV_DEFAULT", 1},
    {"PKUI_NO", 0}, {"PKUI_ALWAYS", 1},
    {"CNUI_UNIQUE", 0}, {"CNUI_ALL", 1}, {"CNUI_NONE", 2},
    {"BR_DEFAULT", 0}, {"BR_CHARS", 1}, {"BR_DIGIT", 2},
    {"DM_EDM", 0}, {"DM_DBML", 1},
    {"DATAMIG_ZERO", 0}, {"DATAMIG_ONE", 1}, {"DATAMIG_TWO", 2}, {"DATAMIG_THREE", 3},
    {"DATAMIG_FOUR", 4},
    {"TLM_Default", 0}, {"TLM_LDAP", 1}, {"TLM_NTLM", 2},
};

} // namespace

_VALID_VALUES OptionManagerHelper::getOptionValidValues(const QString& listName)
{
    const auto it = m_cache.constFind(listName);
    if (it != m_cache.cend())
        return *it;
    ++m_lookUps;
    _VALID_VALUES values;
    const QByteArray name = listName.toUtf8();
    values.count = XMLOptionReader::GetDefaultValues(name.constData(), values.entries);
    if (values.count <= 0) {
        values.count = 0;
        values.entries = nullptr;
    }
    m_cache.insert(listName, values);
    return values;
}

QStringList OptionManagerHelper::getOptionValidValuesAsStringList(const QString& listName)
{
    const _VALID_VALUES values = getOptionValidValues(listName);
    QStringList texts;
    for (int i = 0; i < values.count; ++i)
        texts.append(QString::fromUtf8(values.entries[i].label));
    return texts;
}

int OptionManagerHelper::defaultValueINT(const QString& constant)
{
    for (const ConstantNumber& c : kConstants)
        if (constant == QLatin1String(c.name))
            return c.number;
    return -1;
}

} // namespace MorvaneDMWzd
