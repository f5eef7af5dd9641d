#include "identify/IdentifyDbmsType.h"

#include "dbms/DBMSTypes.h"

#include <initializer_list>

namespace {

struct Row {
    std::initializer_list<const char*> patterns;
    long type;
};

// Rows before the "AS" row, in order.
const Row kLeadingRows[] = {
    {{"DB2"}, 0},
    {{"SAP HANA", "SAPHANA"}, 37},
    {{"HIRDB"}, 11},
    {{"ORACLE"}, 1},
    {{"MICROSOFT SQL SERVER", "NATIVE CLIENT"}, 2},
    {{"SQL SERVER"}, 4},
    {{"SYBASE", "ADAPTIVE SERVER", "SQL ANYWHERE", "SAP IQ"}, 4},
    {{"MYSQL", "MARIADB"}, 5},
    {{"INFORMIX"}, 7},
    {{"ACCESS"}, 14},
    {{"ADVANTAGE"}, 61},
    {{"PERVASIVE"}, 6},
    {{"INGRES"}, 42},
    {{"CACHE"}, 38},
    {{"VPOSTGRES"}, 39},
    {{"EXCEL"}, 62},
    {{"FOXPRO"}, 63},
    {{"LOTUS NOTES"}, 65},
};

// Rows after the InterBase/Firebird row, up to the "AS" row.
const Row kMiddleRows[] = {
    {{"POSTGRESQL"}, 8},
    {{"GREENPLUM"}, 10},
    {{"ENTERPRISEDB", "EDB"}, 9},
    {{"PROGRESS"}, 71},
    {{"ADABAS"}, 40},
    {{"4DSQLSERVER"}, 41},
    {{"4DWEB"}, 106},
    {{"4D"}, 105},
    {{"SQR"}, 102},
    {{"OPENEDGE"}, 71},
    {{"TERADATA"}, 34},
    {{"SEABASE"}, 43},
    {{"NUODB"}, 44},
    {{"GBASE"}, 50},
    {{"PYTHON"}, 23},
    {{"AUTOLISP"}, 24},
    {{"CPPRC"}, 27},
    {{"POWERSHELL"}, 28},
    {{"REDSHIFT"}, 58},
    {{"SPLICE MACHINE"}, 13},
    {{"KSH"}, 29},
    {{"PERL"}, 22},
    {{"SAS"}, 81},
    {{"PASCAL"}, 82},
    {{"CRYSTAL"}, 104},
    {{"PBSCRIPTS"}, 84},
    {{"SQLBASE"}, 88},
    {{"HTML"}, 89},
    {{"NETEZZA"}, 30},
    {{"COBOL"}, 90},
    {{"PACBASE"}, 91},
    {{"IBM RPG"}, 92},
    {{"NATURAL"}, 93},
    {{"PLI", "PL/I"}, 94},
    {{"ABAP4"}, 95},
    {{"JCL"}, 96},
    {{"IBMCL"}, 97},
    {{"HPNONSTOP"}, 31},
    {{"VERTICAANALYTICDATABASE"}, 32},
    {{"WSDL"}, 98},
    {{"PHP"}, 33},
    {{"XML"}, 99},
    {{"JAVASCRIPT"}, 67},
    {{"ASP"}, 80},
    {{"SQLWINDOWS"}, 74},
    {{"DELPHI"}, 116},
};

// Rows after the two that end the search.
const Row kTrailingRows[] = {
    {{"ACCELL4GL"}, 125},
    {{"SNOWFLAKE"}, 127},
};

bool Holds(const Vqe::U8CString& text, const char* pattern) { return text.Find(pattern) >= 0; }

template <std::size_t N>
bool Match(const Row (&rows)[N], const Vqe::U8CString& name, long& type)
{
    for (const Row& row : rows)
        for (const char* pattern : row.patterns)
            if (Holds(name, pattern)) {
                type = row.type;
                return true;
            }
    return false;
}

} // namespace

long IdentifyDbmsType(const Vqe::U8CString& dbmsName, const Vqe::U8CString& description)
{
    Vqe::U8CString name(dbmsName);
    Vqe::U8CString desc(description);
    name.MakeUpper();
    desc.MakeUpper();

    long type = kVQDBUnknownDatabaseType;
    if (Match(kLeadingRows, name, type))
        return type;
    if (Holds(desc, "INTERBASE") || Holds(desc, "FIREBIRD"))
        return Holds(name, "FIREBIRD") ? 36 : 35;
    if (Match(kMiddleRows, name, type))
        return type;
    if (Holds(name, "AS")) {
        Vqe::U8CString trimmed(name);
        trimmed.Trim();
        return trimmed == "AS" ? 0 : kVQDBUnknownDatabaseType;
    }
    if (name.IsEmpty())
        return Holds(desc, "ADAPTIVE SERVER ENTERPRISE") ? 4 : kVQDBUnknownDatabaseType;
    if (Match(kTrailingRows, name, type))
        return type;
    return kVQDBUnknownDatabaseType;
}
