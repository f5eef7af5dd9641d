// What the driver tells about itself right after connecting: the DBMS, its
// subtype and version, identifier rules, the current catalogue and the
// character set, gathered into one "Database General Info" trace block.
#include "session/ODBCDatabaseSession.h"

#include "identify/IdentifyDbmsType.h"
#include "lists/StepResult.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/SqlLiteral.h"
#include "dbms/IdentifierRules.h"
#include "encoding/SqlWchar.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "runtime/rules/PcreRegex.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns an ODBC identifier-case code into its constant's name for the trace. A code outside 1 to 4
// gives an empty text, so the trace line then shows its label alone.
const char* CaseName(long code)
{
    switch (code) {
    case 1:
        return "SQL_IC_UPPER";
    case 2:
        return "SQL_IC_LOWER";
    case 3:
        return "SQL_IC_SENSITIVE";
    case 4:
        return "SQL_IC_MIXED";
    default:
        return "";
    }
}

// Appends to the block in memory and writes no trace. The label brings its own tab and spacing,
// and the value follows it directly.
void Line(Vqe::U8CString& block, const char* label, const Vqe::U8CString& value)
{
    block += label;
    block += value;
    block += "\n";
}

// Gives the zero-based position of the first decimal digit, or -1 when there is none: "PostgreSQL
// 14.5" gives 11.
int FirstDigit(const Vqe::U8CString& text)
{
    const std::string& s = text.str();
    // The cast matters because isdigit is undefined for negative values, and bytes of non-ASCII
    // UTF-8 text can be negative as plain char.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            return static_cast<int>(i);
    return -1;
}

// The unsigned decimal number at the start of the text, or -1.
std::int64_t LeadingNumber(const std::string& text)
{
    // strtoll alone would skip leading blanks, accept a sign and answer 0 for text without a
    // number. This test keeps a real 0 apart from "no number", which is -1.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return -1;
    // Conversion stops at the first character that is not a digit, so "08.00" gives 8 and "31-log"
    // gives 31.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The value Informix's SET PDQPRIORITY accepts: DEFAULT, OFF, LOW, HIGH, a
// number from 0 to 100, or LOW n HIGH m. Anything else is not sent, so an
// option value cannot append SQL of its own.
bool IsPdqPriority(const Vqe::U8CString& value)
{
    // Compiled once, on the first call. The number part takes 0, 7, 42 and 100 but neither 101 nor
    // 07. Keywords match in any letter case, so "low 10 high 80" passes, while "LOW HIGH" without
    // numbers does not.
    static const Vqe::Rules::PcreRegex pattern(
        "^\\s*(?i:DEFAULT|OFF|LOW|HIGH|(100|[1-9]?[0-9])|LOW\\s+(100|[1-9]?[0-9])\\s+HIGH\\s+(100|[1-9]?[0-9]))\\s*$",
        Vqe::Rules::PcreRegex::Mode::Whole);
    return pattern.Matches(value.str());
}

} // namespace

void CODBCDatabaseSession::SetSessionText(const char* option, const Vqe::U8CString& value)
{
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(this, option, value);
}

// Needs an open connection in m_connectionHandle. Failure is reported by the return value alone:
// no driver diagnostic is fetched or traced here, so callers decide what a missing answer means.
bool CODBCDatabaseSession::Probe(const char* sql, const std::function<bool(SQLHANDLE)>& read)
{
    SQLHANDLE statement = nullptr;
    const SQLRETURN alloc = m_api->SQLAllocHandle(SQL_HANDLE_STMT, m_connectionHandle, &statement);
    if (alloc != SQL_SUCCESS && alloc != SQL_SUCCESS_WITH_INFO)
        return false;
    // Execution must return plain SQL_SUCCESS. With any other code, SQL_SUCCESS_WITH_INFO
    // included, read is not called and the probe counts as failed.
    const bool fetched = m_api->SQLExecDirectW(statement, Vqe::U8CString(sql)) == SQL_SUCCESS && read(statement);
    // SQL_DROP closes the cursor and frees the handle itself. The buffers that read bound are gone
    // by now, so nothing may be fetched from this statement after read returns.
    m_api->SQLFreeStmt(statement, SQL_DROP);
    return fetched;
}

// Binds the first columns of the result as wide text and takes a single row; further rows are
// ignored. The bound buffers live inside the callback, so binding, fetching and converting all
// happen there.
bool CODBCDatabaseSession::ProbeTexts(const char* sql, std::vector<Vqe::U8CString>& values, std::size_t columns,
                                      std::size_t characters)
{
    // Sized before the query runs, so values holds one entry per column even after a failure, and
    // callers may index row[0] or use back() when columns is at least 1.
    values.assign(columns, Vqe::U8CString());
    return Probe(sql, [&](SQLHANDLE statement) {
        // The length passed to SQLBindCol leaves out the extra element, which therefore stays zero
        // and ends the text. ODBC counts the driver's own terminator in that length, so the
        // default of 256 holds 255 characters of text.
        std::vector<std::vector<SQLWCHAR> > buffers(columns, std::vector<SQLWCHAR>(characters + 1, 0));
        std::vector<SQLLEN> lengths(columns, 0);
        bool bound = true;
        // ODBC numbers result columns from 1, hence i + 1. A negative return is a failure and ends
        // the loop.
        for (std::size_t i = 0; i < columns && bound; ++i)
            bound = m_api->SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_WCHAR, buffers[i].data(),
                                      static_cast<SQLLEN>(characters * sizeof(SQLWCHAR)), &lengths[i]) >= 0;
        // A truncated column makes SQLFetch return SQL_SUCCESS_WITH_INFO, so a text too long for
        // its buffer fails the probe instead of being used cut short. An empty result fails too.
        if (!bound || m_api->SQLFetch(statement) != SQL_SUCCESS)
            return false;
        // ODBC reports lengths in bytes and a NULL as a negative value, so NULL and empty columns
        // keep the empty text set above. The length is capped at twice the character count, 512
        // for the default 256.
        for (std::size_t i = 0; i < columns; ++i)
            if (lengths[i] > 0)
                values[i] = Vqe::SqlWcharToUTF8String(buffers[i].data(),
                                                      std::min<long>(lengths[i], static_cast<long>(characters * 2)));
        return true;
    });
}

// Reads the first column of the first row. The caller's variable is written only on success, so
// the value it was initialised with survives a failed probe and can serve as the default.
bool CODBCDatabaseSession::ProbeInteger(const char* sql, std::int32_t& value)
{
    return Probe(sql, [&](SQLHANDLE statement) {
        SQLINTEGER number = 0;
        SQLLEN indicator = 0;
        if (m_api->SQLBindCol(statement, 1, SQL_C_SLONG, &number, sizeof number, &indicator) < 0 ||
            m_api->SQLFetch(statement) != SQL_SUCCESS)
            return false;
        value = number;
        return true;
    });
}

// Works through the numbered steps in order, since later ones depend on earlier ones: the probes
// need the DBMS type, the DB2 platform needs the major version and name lengths, and the case
// guesses need the finished record. An item the driver does not return is traced and the load goes
// on.
int CODBCDatabaseSession::LoadGeneralInfo()
{
    int result = VQDBLists::AsResult([&] {
        // Collected in memory and written in one piece at the end. Messages about missing items
        // are traced at once, so they come before the block instead of splitting it.
        Vqe::U8CString block("\nDatabase General Info:\n");
        // Adds a blank line to the trace before the block when set. It has no effect on the
        // result.
        bool incomplete = false;
        auto info = [&](SQLUSMALLINT type, Vqe::U8CString& out, const char* label, const char* missing,
                        bool withStack = false) {
            const SQLRETURN rc = m_api->SQLGetInfoW(m_connectionHandle, type, out);
            if (rc < 0) {
                // The target is often a session member, so clearing it keeps a value from an
                // earlier connection from passing for this one's.
                out.Empty();
                Vqe::U8CString trace(missing);
                if (withStack)
                    trace += CProfilerWrapper::GetCallStack(10).c_str();
                CLogWrapper::WriteTrace(trace.c_str());
                incomplete = true;
            }
            // Runs after a failure as well, so the label still appears in the block with nothing
            // after it.
            Line(block, label, out);
        };

        // 1. Text items.
        info(SQL_DATA_SOURCE_NAME, m_dataSourceName, "\tSQL_DATA_SOURCE_NAME   ",
             "\n\tGet SQL_DATA_SOURCE_NAME Not returned by driver.");
        info(SQL_DRIVER_NAME, m_dataDriverName, "\tSQL_DRIVER_NAME   ", "\n\tGet SQL_DRIVER_NAME Not returned by driver.",
             true);
        info(SQL_DRIVER_VER, m_driverVersion, "\tSQL_DRIVER_VER   ", "\n\tGet SQLGetInfoW Not returned by driver.");
        info(SQL_ODBC_VER, m_odbcVersion, "\tSQL_ODBC_VER   ", "\n\tGet SQL_ODBC_VER Not returned by driver.\n");
        Vqe::U8CString databaseName;
        info(SQL_DATABASE_NAME, databaseName, "\tSQL_DATABASE_NAME   ",
             "\n\tGet SQL_DATABASE_NAME Not returned by driver.");
        // The name is kept twice, as a member and as the DATABASE_NAME option. Step 19 can change
        // the option alone for PostgreSQL, or clear both for MySQL.
        m_databaseName = databaseName;
        SetSessionText("DATABASE_NAME", databaseName);
        Vqe::U8CString serverName;
        info(SQL_SERVER_NAME, serverName, "\tSQL_SERVER_NAME   ", "\n\tGet SQL_SERVER_NAME Not returned by driver.");
        SetSessionText("HOST_NAME", serverName);
        info(SQL_DBMS_NAME, m_dbmsName, "\tSQL_DBMS_NAME   ", "\n\tGet SQL_DBMS_NAME Not returned by driver.");
        info(SQL_TABLE_TERM, m_dbmsTableTerm, "\tSQL_TABLE_TERM   ", "\n\tGet SQL_TABLE_TERM Not returned by driver.");

        // 2, 3. The description and the DBMS.
        m_driverDescription = GetDSNDescription();
        Line(block, "\tODBC driver description   ", m_driverDescription);
        // Filled step by step, apart from m_dbmsVersion. Step 15 may leave the session's own
        // record as it was, yet the steps after it go on using this one.
        DB_VERSION_INFO local;
        // Identification uses both the DBMS name and the driver description, so both must have
        // been read before this point.
        local.dbmsType = IdentifyDbmsType(m_dbmsName, m_driverDescription);
        // An upper-case copy makes the searches below independent of letter case, while m_dbmsName
        // keeps the driver's spelling.
        Vqe::U8CString upperName(m_dbmsName);
        upperName.MakeUpper();

        // 4. Progress OpenEdge.
        if (local.dbmsType == VQDB_DB_PROGRESS && upperName.Find("OPENEDGE") >= 0)
            SetSessionText("PROGRESS_OPEN_EDGE", Vqe::U8CString("Yes"));

        // 5. Sybase editions.
        if (local.dbmsType == VQDB_DB_SYBASE) {
            // Consulted last, when the DBMS name itself settles nothing. An empty description is
            // replaced by the driver name.
            Vqe::U8CString d = m_driverDescription.IsEmpty() ? m_dataDriverName : m_driverDescription;
            d.MakeUpper();
            // The order of the tests matters: "SYBASE" itself contains "ASE", so "SYBASE IQ" would
            // get subtype 1 if the ASE test came first. Here it gets 3, and a plain "SYBASE" gets
            // 1.
            if (upperName.Find("SQL ANYWHERE") >= 0 || upperName.Find("ADAPTIVE SERVER ANYWHERE") >= 0)
                local.dbmsSubType = 2;
            else if (upperName.Find("SYBASE IQ") >= 0 || upperName.Find("SAP IQ") >= 0)
                local.dbmsSubType = 3;
            else if (upperName.Find("ASE") >= 0)
                local.dbmsSubType = 1;
            else if (d.Find("ASE") >= 0 || d.Find("ADAPTIVE SERVER ENTERPRISE") >= 0)
                local.dbmsSubType = 1;
            else
                local.dbmsSubType = -1;
        }
        // 6. EnterpriseDB editions.
        if (local.dbmsType == VQDB_DB_ENTERPRISEDB)
            local.dbmsSubType = upperName.Find("EDB") >= 0 ? 1 : -1;

        // 7. Informix: ANSI mode, locale and the PDQ priority.
        if (local.dbmsType == VQDB_DB_INFORMIX) {
            // Both sysmaster queries place the name between single quotes, so it goes through the
            // literal escaping for the identified DBMS first.
            const Vqe::U8CString literal = VQDBEscapeSqlLiteral(m_databaseName, local);
            Vqe::U8CString sql;
            sql.Format("select is_ansi from sysmaster:sysdatabases where name = '%s'", literal.c_str());
            std::int32_t ansi = 0;
            // When the probe fails, neither the IsAnsi option nor the block is touched, so "not
            // known" is not recorded as "NO".
            if (ProbeInteger(sql.c_str(), ansi)) {
                CVQDBOptionWrapper::SetOptSetParam<bool>(this, "IsAnsi", ansi != 0);
                Line(block, "\tIS_ANSI_COMPLIANT   ", Vqe::U8CString(ansi != 0 ? "YES" : "NO"));
            }
            sql.Format("select dbs_collate from sysmaster:sysdbslocale where dbs_dbsname = '%s'", literal.c_str());
            std::vector<Vqe::U8CString> locale;
            // Asks for 4096 characters instead of the default 256. On failure DB_LOCALE keeps
            // whatever it held.
            if (ProbeTexts(sql.c_str(), locale, 1, 4096)) {
                locale[0].Trim();
                SetSessionText("DB_LOCALE", locale[0]);
                Line(block, "\tDB_LOCALE   ", locale[0]);
            }
            Vqe::U8CString priority;
            CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(this, "PDQPRIORITY", priority);
            if (!priority.IsEmpty()) {
                // The value is appended to the statement as plain text, so this check must stay
                // ahead of the concatenation. A refused value is traced as refused without being
                // shown.
                if (IsPdqPriority(priority)) {
                    Vqe::U8CString statement("SET PDQPRIORITY ");
                    statement += priority;
                    CLogWrapper::WriteTraceF("\nExecuting %s...", statement.c_str());
                    // A failed SET is only traced; the connection is used without the requested
                    // priority and the load goes on.
                    CLogWrapper::WriteTrace(ExecuteDirect(statement.c_str()) == 0 ? "Ok\n" : "Failed\n");
                } else {
                    CLogWrapper::WriteTrace("\nPDQPRIORITY not set: the value is not a PDQ priority\n");
                }
            }
        }

        // 8. The version text.
        Vqe::U8CString version;
        // The type is settled from here on, so a copy is enough. The subtype and version numbers
        // in the record still change below.
        const auto t = local.dbmsType;
        if (t == VQDB_DB_POSTGRESQL || t == VQDB_DB_ENTERPRISEDB || t == VQDB_DB_GREENPLUM || t == VQDB_DB_VPOSTGRES ||
            t == VQDB_DB_TERADATA) {
            std::vector<Vqe::U8CString> row;
            // These DBMSs are asked by query instead of through SQL_DBMS_VER. If the query fails
            // there is no second attempt with the driver: the version stays empty and step 9 sets
            // no numbers.
            const char* sql = t == VQDB_DB_TERADATA
                                  ? "SELECT trim(both from InfoData) FROM DBC.DBCInfo where InfoKey='RELEASE';"
                                  : "select version();";
            if (ProbeTexts(sql, row, 1)) {
                version = row[0];
                if (t != VQDB_DB_TERADATA) {
                    // Drops the product name before the number: "PostgreSQL 14.5 on x86_64"
                    // becomes "14.5 on x86_64". A text without digits becomes empty.
                    const int digit = FirstDigit(version);
                    version = digit >= 0 ? version.Mid(digit) : Vqe::U8CString();
                }
            }
        } else if (m_api->SQLGetInfoW(m_connectionHandle, SQL_DBMS_VER, version) < 0) {
            version.Empty();
            CLogWrapper::WriteTrace("\n\tGet SQL_DBMS_VER Not returned by driver.");
            incomplete = true;
        }
        // For this subtype the user's SOURCE_DB_VERSION takes precedence over the driver's text.
        // It must be applied before step 9, which derives the numbers from version.
        if (t == VQDB_DB_SYBASE && local.dbmsSubType == 2) {
            Vqe::U8CString given;
            CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(this, "SOURCE_DB_VERSION", given);
            // Accepts one to four groups of digits separated by dots, so "12.0.1" passes but "v12"
            // and "1.2.3.4.5" do not. A value that does not match is ignored and the driver's text
            // stays.
            static const Vqe::Rules::PcreRegex versionPattern("^(\\d+)\\.?(\\d+)?\\.?(\\d+)?\\.?(\\d+)?\\.?$",
                                                               Vqe::Rules::PcreRegex::Mode::Whole);
            if (!given.IsEmpty() && versionPattern.Matches(given.str()))
                version = given;
        }
        Line(block, "\tSQL_DBMS_VER   ", version);

        // 9. Version numbers.
        bool numbered = false;
        if (t == VQDB_DB_INTERBASE || t == VQDB_DB_FIREBIRD) {
            // Takes the number pair at the very end of the text. From "6.3.2 Firebird 2.5" it gets
            // 2 and 5, where the general rule below would get 6 and 3.
            static const Vqe::Rules::PcreRegex firebird("^.+ +(\\d+)\\.(\\d+)$", Vqe::Rules::PcreRegex::Mode::Whole);
            Vqe::Rules::PcreMatch match;
            if (firebird.Matches(version.str(), &match)) {
                local.majorVersion = std::strtoll(std::string(match.group(version.str(), 1)).c_str(), nullptr, 10);
                local.minorVersion = std::strtoll(std::string(match.group(version.str(), 2)).c_str(), nullptr, 10);
                numbered = true;
            }
        }
        // The general rule, also used for an InterBase or Firebird text that did not match above.
        // An empty version leaves the record's numbers as they were constructed.
        if (!numbered && !version.IsEmpty()) {
            std::string text = version.str();
            const int digit = FirstDigit(version);
            // Position 0 needs no cut. With no digit at all the text stays whole and LeadingNumber
            // turns it into a major version of -1.
            if (digit > 0)
                text = version.Mid(digit).str();
            local.majorVersion = LeadingNumber(text);
            // Without a dot the minor version is not assigned. With one, "08.00.0032" gives 8 and
            // 0, and a dot followed by something other than a digit gives -1.
            const auto dot = text.find('.');
            if (dot != std::string::npos) {
                local.minorVersion = LeadingNumber(text.substr(dot + 1));
                // The third number is read for these two types alone: "5.7.31-log" gives 5, 7 and
                // 31.
                if (t == VQDB_DB_MySQL || t == VQDB_DB_INGRES) {
                    const auto second = text.find('.', dot + 1);
                    if (second != std::string::npos)
                        local.subMinorVersion = LeadingNumber(text.substr(second + 1));
                }
            }
        }

        // 10. MariaDB.
        if (t == VQDB_DB_MySQL) {
            // MariaDB keeps the MySQL type and is told apart by subtype 1. Either text is enough,
            // so a version such as "10.5.8-MariaDB" marks it even when the DBMS name says MySQL.
            Vqe::U8CString upperVersion(version);
            upperVersion.MakeUpper();
            local.dbmsSubType = upperName.Find("MARIADB") >= 0 || upperVersion.Find("MARIADB") >= 0 ? 1 : -1;
        }
        // 11.
        m_dbmsVersionString = version;

        // 12. Maximum identifier lengths.
        auto length = [&](SQLUSMALLINT type, std::int64_t kind, const char* label, const char* missing) {
            // Starts from the built-in limit for the DBMS identified so far, which stands if the
            // driver call fails. The type, subtype and version should therefore be set before this
            // helper is used.
            SQLUSMALLINT value = static_cast<SQLUSMALLINT>(GetDBMSMaxIdentifierSize(kind, local, nullptr));
            if (m_api->SQLGetInfo(m_connectionHandle, type, &value, sizeof value, nullptr) < 0) {
                CLogWrapper::WriteTrace(missing);
                incomplete = true;
            }
            Line(block, label, Vqe::U8CString(std::to_string(value)));
            return static_cast<long>(value);
        };
        // The results of these first four calls are not kept; they are made for their lines in the
        // block.
        length(SQL_MAX_CATALOG_NAME_LEN, 38, "\tSQL_MAX_CATALOG_NAME_LEN   ",
               "\n\tGet SQL_MAX_CATALOG_NAME_LEN Not returned by driver.");
        length(SQL_MAX_COLUMN_NAME_LEN, 17, "\tSQL_MAX_COLUMN_NAME_LEN   ",
               "\n\tGet SQL_MAX_COLUMN_NAME_LEN Not returned by driver.");
        length(SQL_MAX_CURSOR_NAME_LEN, 39, "\tSQL_MAX_CURSOR_NAME_LEN   ",
               "\n\tGet SQL_MAX_CURSOR_NAME_LEN Not returned by driver.");
        length(SQL_MAX_PROCEDURE_NAME_LEN, 6, "\tSQL_MAX_PROCEDURE_NAME_LEN   ",
               "\n\tGet SQL_MAX_PROCEDURE_NAME_LEN Not returned by driver.");
        // This length and the table length below are kept because step 13 tells DB2 platforms
        // apart by them.
        const long schemaLength = length(SQL_MAX_SCHEMA_NAME_LEN, 36, "\tSQL_MAX_SCHEMA_NAME_LEN   ",
                                         "\n\tGet SQL_MAX_SCHEMA_NAME_LEN Not returned by driver.");
        const long tableLength = length(SQL_MAX_TABLE_NAME_LEN, 0, "\tSQL_MAX_TABLE_NAME_LEN   ",
                                        "\n\tGet SQL_MAX_TABLE_NAME_LEN Not returned by driver.");

        // 13. DB2 platforms.
        if (t == VQDB_DB_DB2) {
            // A simulated type, when set, replaces the name the driver gave, so the tests below
            // see the emulated platform.
            Vqe::U8CString kind = m_simulateType.IsEmpty() ? m_dbmsName : m_simulateType;
            kind.MakeUpper();
            if (kind.Find("DB2/400") >= 0 || kind.Find("AS") >= 0)
                local.dbmsSubType = 2;
            else if (tableLength == 18)
                local.dbmsSubType = 1;
            else if (tableLength == 128) {
                // With table names of 128, the schema length decides: 8, 30 or 128 gives subtype
                // 0, 10 gives 2, and anything else gives -1.
                local.dbmsSubType = (schemaLength == 8 || schemaLength == 30 || schemaLength == 128) ? 0
                                    : schemaLength == 10                                             ? 2
                                                                                                     : -1;
                // Overrides the 0 just chosen for a name with no platform suffix. With both
                // lengths at 128, "DB2" at major version 8 becomes subtype 1, while "DB2/LINUX" at
                // the same version stays 0.
                if (kind.Find("DB2") >= 0 && kind.Find("/") < 0 && local.majorVersion > 6 && schemaLength == 128)
                    local.dbmsSubType = 1;
            } else
                local.dbmsSubType = -1;
            if (!m_simulateType.IsEmpty())
                CLogWrapper::WriteTrace("\nDB2 AS400 db has been emulated\n");
        }

        // 14. Sybase ASE writes its minor version 5 for 50 (12.5 is 12.50).
        if (t == VQDB_DB_SYBASE && local.dbmsSubType == 1 && local.minorVersion == 5)
            local.minorVersion = 50;

        // 15. A record the caller set beforehand stays.
        if (t != kVQDBUnknownDatabaseType &&
            (m_dbmsVersion.dbmsType == kVQDBUnknownDatabaseType || m_dbmsVersion.majorVersion == -1))
            SetDbmsVersion(local);

        // 16. Identifier case.
        long identifierCase = VQDBGetIdentifierCaseGuess(local);
        bool caseKnown = false;
        if (t == VQDB_DB_SYBASE && local.dbmsSubType == 1) {
            std::int32_t value = -1;
            // The query answers 4, SQL_IC_MIXED, when the sort order's description marks it
            // case-insensitive, and -1 when it does not settle the matter. On -1 or a failed
            // probe, the driver is asked below.
            if (ProbeInteger(
                    "select CASE WHEN PATINDEX('%case%insensitive%',description) <> 0 THEN CASE WHEN "
                    "PATINDEX('%accent%insensitive%',description) <> 0 THEN CASE WHEN "
                    "PATINDEX('%case%insensitive%accent%insensitive%',description) <> 0 THEN 4 WHEN "
                    "PATINDEX('%case%and%accent%insensitive%',description) <> 0 THEN 4 ELSE -1 END ELSE 4 END ELSE "
                    "-1 END IS_CASE_INSENSITIVE from master.dbo.syscharsets, master.dbo.syscurconfigs si, "
                    "master.dbo.syscurconfigs ci where si.config = 123 and ci.config = 131 and id = si.value and "
                    "csid = ci.value",
                    value) &&
                value != -1) {
                identifierCase = value;
                caseKnown = true;
            }
        }
        if (!caseKnown) {
            // The guess is only a starting value for the buffer. When the driver call fails,
            // identifierCase is not assigned and so keeps the guess.
            SQLUSMALLINT value = static_cast<SQLUSMALLINT>(identifierCase);
            if (m_api->SQLGetInfo(m_connectionHandle, SQL_IDENTIFIER_CASE, &value, sizeof value, nullptr) < 0) {
                CLogWrapper::WriteTrace("\n\tGet SQL_IDENTIFIER_CASE Not returned by driver.");
                incomplete = true;
            } else
                identifierCase = value;
        }
        // A driver may succeed and still return a code outside the four ODBC defines, such as 0.
        // The guess then replaces it before it is stored.
        if (identifierCase < 1 || identifierCase > 4)
            identifierCase = VQDBGetIdentifierCaseGuess(local);
        Line(block, "\tSQL_IDENTIFIER_CASE   ", Vqe::U8CString(CaseName(identifierCase)));
        SetIdentifierCase(identifierCase);

        // 17. Quote character.
        Vqe::U8CString quote;
        // A successful answer is kept as it is, even a single blank, by which ODBC drivers say
        // that they do not support quoted identifiers. The defaults below apply to a failed call.
        if (m_api->SQLGetInfoW(m_connectionHandle, SQL_IDENTIFIER_QUOTE_CHAR, quote) < 0) {
            CLogWrapper::WriteTrace("\n\tGet SQL_IDENTIFIER_QUOTE_CHAR Not returned by driver.");
            incomplete = true;
            quote = (t == VQDB_DB_MySQL || t == VQDB_DB_INGRES) ? "`" : "\"";
        }
        m_identifierQuoteChar = quote;
        Line(block, "\tSQL_IDENTIFIER_QUOTE_CHAR   ", quote);

        // 18. Quoted identifier case.
        SQLUSMALLINT quoted = 0;
        // Starting the buffer at 0 keeps it outside the valid range 1 to 4, so a call that
        // succeeds without writing a value is handled like a failure.
        long quotedCase = 0;
        if (m_api->SQLGetInfo(m_connectionHandle, SQL_QUOTED_IDENTIFIER_CASE, &quoted, sizeof quoted, nullptr) < 0 ||
            quoted < 1 || quoted > 4) {
            CLogWrapper::WriteTrace("\n\tGet SQL_QUOTED_IDENTIFIER_CASE Not returned by driver.");
            incomplete = true;
            // Case-sensitive plain identifiers, code 3, imply case-sensitive quoted ones. For
            // other codes the guess from the version record is used, so step 16 must come first.
            quotedCase = identifierCase == 3 ? 3 : VQDBGetIdentifierCaseGuess(local);
        } else
            quotedCase = quoted;
        Line(block, "\tSQL_QUOTED_IDENTIFIER_CASE   ", Vqe::U8CString(CaseName(quotedCase)));
        SetQuotedIdentifierCase(quotedCase);

        // 19. Current catalogue.
        Vqe::U8CString catalog;
        // Plain SQL_SUCCESS is required: a name returned with a warning, for instance because it
        // was truncated, is not taken as the catalogue.
        if (m_api->SQLGetConnectAttrW(m_connectionHandle, SQL_ATTR_CURRENT_CATALOG, catalog) == SQL_SUCCESS) {
            m_catalogName = catalog;
            m_initialCatalog = catalog;
        } else {
            catalog.Empty();
            if (t == VQDB_DB_POSTGRESQL) {
                std::vector<Vqe::U8CString> row;
                // The server's answer goes to the DATABASE_NAME option and the block.
                // m_databaseName, m_catalogName and the catalogue line below do not take it.
                if (ProbeTexts("select current_database();", row, 1) && !row[0].IsEmpty()) {
                    SetSessionText("DATABASE_NAME", row[0]);
                    Line(block, "\tPOSTGRESQL CURRENT CATALOG   ", row[0]);
                }
            }
        }
        // Connector/ODBC reports the text "null" as the database and the
        // current catalogue of a connection made with no default database;
        // kept, it became the catalogue of every further connection of the
        // run and the server refused it. A database really named null is
        // told apart by the server.
        if (t == VQDB_DB_MySQL && (catalog == Vqe::U8CString("null") || m_databaseName == Vqe::U8CString("null"))) {
            std::int32_t none = 0;
            // The copies are cleared only on a definite 1 from the server. If the probe fails,
            // none stays 0 and the text "null" is kept as a name.
            if (ProbeInteger("SELECT DATABASE() IS NULL", none) && none == 1) {
                // All the copies and the option are cleared together; one left behind would bring
                // the false name back into a later connection.
                catalog.Empty();
                m_catalogName.Empty();
                m_initialCatalog.Empty();
                m_databaseName.Empty();
                SetSessionText("DATABASE_NAME", m_databaseName);
            }
        }
        Line(block, "\tSQL_ATTR_CURRENT_CATALOG   ", catalog);

        // 20, 21.
        set_DefaultSchema();
        // Adds its line to the block, so it must run before the block is traced. It takes the
        // record built here, not the one the session may have kept.
        SetDatabaseEncoding(local, block);

        // 22.
        if (incomplete)
            CLogWrapper::WriteTrace("\n");
        CLogWrapper::WriteTrace(block.c_str());
        // Items the driver did not return do not change this result.
        return 0;
    });

    // 23. Old OpenLink drivers for Progress.
    Vqe::U8CString description(m_driverDescription);
    // Runs after the guarded steps whatever their result, with the description as it stands in the
    // member. Lower-casing makes both searches independent of letter case.
    description.MakeLower();
    const int at = description.Find("for progress");
    if (description.Find("openlink") >= 0 && at >= 0) {
        // For "OpenLink driver for Progress 8.2b" this leaves "8.2b" after trimming, and the cut
        // at the dot leaves "8".
        Vqe::U8CString rest = description.Mid(at + static_cast<int>(std::string("for progress").size()));
        rest.Trim();
        const int dot = rest.Find('.');
        if (dot >= 0)
            rest = rest.Left(dot);
        // Major versions 0 to 8 count as old, so 9 and 10 do not. The lower bound is needed
        // because a text that does not start with a digit gives -1, which would also pass the
        // upper one.
        if (!rest.IsEmpty() && LeadingNumber(rest.str()) >= 0 && LeadingNumber(rest.str()) <= 8)
            SetSessionText("OLD_OPENLINK", Vqe::U8CString("1"));
    }
    return result;
}

// Looks the DBMS up in a table of queries; a type with no entry changes nothing. CHARSET is set
// for Unicode databases only, so otherwise the option keeps what it held.
void CODBCDatabaseSession::SetDatabaseEncoding(const DB_VERSION_INFO& version, Vqe::U8CString& block)
{
    // Each query's last column is 1 for a Unicode character set; its first
    // is what the block shows.
    struct Encoding {
        std::int64_t dbms;
        const char* sql;
        // Must match the query's select list, since ProbeTexts binds this many columns. With 1,
        // the flag is both first and last column, so the MySQL line in the block shows 1 or 0
        // rather than a character set name.
        std::size_t columns;
        const char* label;
    };
    static const Encoding kEncodings[] = {
        {VQDB_DB_ORA,
         "select VALUE, DECODE(VALUE,'AL16UTF16',1,'AL32UTF8',1,'UTF8',1,'UTFE',1,0) as "
         "CHARACTER_SET_CODE from NLS_DATABASE_PARAMETERS where PARAMETER = 'NLS_CHARACTERSET';",
         2, "\tNLS_CHARACTERSET   "},
        {VQDB_DB_MySQL,
         "select CASE default_character_set_name WHEN 'UTF16' THEN 1 WHEN 'UTF32' THEN 1 WHEN 'UTF8' "
         "THEN 1 WHEN 'UTFE' THEN 1 ELSE 0 END as CHARACTER_SET_CODE FROM information_schema.SCHEMATA "
         "WHERE schema_name = DATABASE();",
         1, "\tCHARACTERSET   "},
    };
    for (const Encoding& e : kEncodings) {
        std::vector<Vqe::U8CString> row;
        // The type is compared first, so a query is sent only to the DBMS it was written for. A
        // failed probe adds no line to the block.
        if (version.dbmsType != e.dbms || !ProbeTexts(e.sql, row, e.columns))
            continue;
        row.back().Trim();
        // The option holds the ODBC C type number as decimal text, "-8" for SQL_C_WCHAR.
        if (row.back() == "1")
            SetSessionText("CHARSET", Vqe::U8CString(std::to_string(SQL_C_WCHAR)));
        Line(block, e.label, row[0]);
    }
}

// Answers for Oracle alone and relies on the session's version record, so that must be filled
// first. On -1 the text is left empty rather than holding an earlier value.
int CODBCDatabaseSession::getDatabaseVersionInfo(Vqe::U8CString& info)
{
    info.Empty();
    if (m_dbmsVersion.dbmsType != VQDB_DB_ORA)
        return -1;
    std::vector<Vqe::U8CString> row;
    // The size of 80 includes the terminator, and a longer banner fails the probe. If several
    // banners match, the first row is taken.
    if (!ProbeTexts("SELECT BANNER FROM V$VERSION WHERE BANNER LIKE 'Oracle%'", row, 1, 80))
        return -1;
    info = row[0];
    return 0;
}

// Fills a flat list of pairs, name then description: two data sources give four entries, with the
// second name at index 2.
int CODBCDatabaseSession::GetODBCInfo(std::vector<Vqe::U8CString>& info)
{
    info.clear();
    // No connection is needed, as the environment is created on demand. If that fails, the caller
    // gets the code as a thrown int, not as the return value.
    if (!m_hEnv) {
        const long rc = InitializeEnv();
        if (rc < 0)
            throw static_cast<int>(rc);
    }
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        Vqe::U8CString name;
        Vqe::U8CString description;
        const SQLRETURN rc = m_api->SQLDataSourcesW(m_hEnv, direction, name, description);
        // Running out of data sources and a driver manager error both end the loop here, so after
        // an error the entries read so far are returned with 0.
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        info.push_back(name);
        info.push_back(description);
        // SQL_FETCH_FIRST restarts the enumeration; without this switch the loop would read the
        // first source forever.
        direction = SQL_FETCH_NEXT;
    }
    return 0;
}
