// INSERT and prepared-statement texts of a table and the small value tests
// that feed the conversion flags.
#include "exporter/VQDataExporter.h"

#include "exporter/InsertColumnName.h"

#include "strings/AsciiCase.h"

#include "access/CVQDBOptionWrapper.h"

#include "manager/ODBCManager.h"

#include "dbms/IdentifierRules.h"

#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "ini/OptionIniReader.h"
#include "runtime/logging/LogWrapper.h"

#include <cstring>
#include <string>

namespace {

// The text as an array the exporter owns (freed with delete[]).
char* OwnedText(const std::string& text, unsigned long* length)
{
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    if (length)
        *length = static_cast<unsigned long>(text.size());
    return out;
}

} // namespace

// The texts are built in growable strings: a long name is never cut or
// written past a buffer sized from the column count.
char* VQDataExporter::GetInsertHeader(unsigned long* length)
{
    const Vqe::U8CString outName = TableName();
    const DB_VERSION_INFO targetInfo = m_Morvane->GetOutTargetDB();
    const auto target = targetInfo.dbmsType;
    // The MySQL family's statements name the table and its columns as the
    // table's DDL and its load command do, in backticks, in the database the
    // client is started in: the source's names and quotes ("id",
    // public.nums) are no names there.
    const bool mySql = (target == VQDB_DB_MySQL || target == VQDB_DB_SingleStoreDB) && m_CurrentTable;
    // The converter gives the table the name its load command would name
    // it by (the naming step's name, in the database or schema it placed
    // the table in): the statements reach the table the DDL made.
    Vqe::U8CString named;
    if (m_CurrentTable)
        CVQDBOptionWrapper::GetParam(m_CurrentTable, "InsertTableName", named);
    const std::string table = !named.IsEmpty() ? named.str()
                              : mySql          ? QuoteIdentifier(targetInfo, m_CurrentTable->get_ObjectName()).str()
                                               : m_Morvane->GetTranslatedName(outName.c_str(), "", 0).str();
    const StrColDelimiter* delim = m_Morvane->GetDelim();
    const std::string lb = delim ? delim->m_statementLineBreak : "\r\n";
    const std::string prefix = (target == VQDB_DB_NEOVIEW || target == 32) ? "timestamp " : "";
    // The rows keep the source's keys, as COPY does: an identity column
    // GENERATED ALWAYS refuses a value of an INSERT that does not say so
    // (PostgreSQL 10 on, which has identity columns; the clause changes
    // nothing in a table without one).
    const bool overriding = target == VQDB_DB_POSTGRESQL && (targetInfo.majorVersion < 0 || targetInfo.majorVersion >= 10);
    std::string text = "INSERT INTO " + table + " (";
    for (unsigned long long i = 0; i < m_LastNotSkippedCol; ++i) {
        RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(i));
        if (column->excluded)
            continue;
        if (mySql)
            text += QuoteIdentifier(targetInfo, Vqe::U8CString(column->GetColName())).str();
        else if (target == VQDB_DB_POSTGRESQL)
            text += Export::PgInsertColumnName(*m_Morvane, column->GetColName(), outName.c_str());
        else
            text += m_Morvane->GetTranslatedName(column->GetColName(), outName.c_str(), 17).str();
        if (i + 1 != m_LastNotSkippedCol)
            text += ", ";
        else
            text += ")" + std::string(overriding ? " OVERRIDING SYSTEM VALUE" : "") + lb + "   VALUES " + lb + "(" + prefix;
    }
    return OwnedText(text, length);
}

char* VQDataExporter::GetPrepareHeader(unsigned long* length)
{
    const Vqe::U8CString outName = TableName();
    const std::string table = m_Morvane->GetTranslatedName(outName.c_str(), "", 0).str();
    const StrColDelimiter* delim = m_Morvane->GetDelim();
    const std::string lb = delim ? delim->m_statementLineBreak : "\r\n";
    std::string text = "prepare MVP_" + table + " from" + lb + " INSERT INTO " + table + "(";
    unsigned long n = 0;
    for (unsigned long long i = 0; i < m_LastNotSkippedCol; ++i) {
        RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(i));
        if (column->excluded)
            continue;
        ++n;
        text += m_Morvane->GetTranslatedName(column->GetColName(), outName.c_str(), 17).str();
        if (i + 1 != m_LastNotSkippedCol)
            text += ", ";
        else
            text += ")" + lb + "   VALUES (";
    }
    for (unsigned long k = 0; k < n; ++k)
        text += k + 1 < n ? "?," : "?)";
    text += ";\n\n";
    return OwnedText(text, length);
}

char* VQDataExporter::GetPrepareBody(unsigned long* length)
{
    const std::string table = m_Morvane->GetTranslatedName(TableName().c_str(), "", 0).str();
    return OwnedText("execute MVP_" + table + " using ", length);
}

Vqe::U8CString VQDataExporter::EncloseColumnData(const char* text)
{
    if (!text)
        return {};
    const StrColDelimiter* delim = m_Morvane->GetDelim();
    if (!delim)
        return text;
    const std::string value = text;
    const bool column = delim->m_colDelimiterLength > 0 && delim->m_colDelimiter[0] &&
                        value.find(delim->m_colDelimiter) != std::string::npos;
    // An empty line delimiter is found in every text; it encloses nothing.
    const bool line = delim->m_lineDelimiter[0] && value.find(delim->m_lineDelimiter) != std::string::npos;
    if (!column && !line)
        return text;
    // Quotes inside an enclosed value are doubled, so a loader reading the
    // quotes does not end the value early.
    std::string out = "\"";
    for (char c : value) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

Vqe::U8CString VQDataExporter::GetCharEncoding()
{
    if (m_Morvane->GetOutTargetDB().dbmsType != VQDB_DB_ORA)
        return {};
    return OptionIniReader::GetIniValue(m_Morvane->GetIniFilePath(), "ora", "sqlldr_character_set").MakeUpper();
}

bool VQDataExporter::DatetimeWithFraction(RSColumnDesc* column)
{
    using F = RSColumnDesc::Flag;
    const std::string U = Vqe::AsciiUpper(column->GetTypeName());
    const long v = m_Morvane->GetIniValueLogic("data", "datetime_fraction");
    const auto source = m_SourceVersion.dbmsType;
    const auto target = m_Morvane->GetOutTargetDB().dbmsType;
    if (v == 1)
        return false;
    if (v == -1) {
        if (target == VQDB_DB_ORA && !column->flag(F::kTimestampTarget))
            return false;
        if (target == VQDB_DB_DB2 && column->flag(F::kDateTarget))
            return false;
        if (target == VQDB_DB_HIRDB && column->flag(F::kDateTarget3))
            return false;
        if (target == 37 && column->flag(F::kDateTarget2))
            return false;
        if (target == VQDB_DB_ACCESS)
            return false;
    }
    if (source == VQDB_DB_DB2 && target == VQDB_DB_MSSQL && U == "TIME" && column->decimalDigits == 0)
        return false;
    if (source != VQDB_DB_INFORMIX)
        return true;
    if (target == VQDB_DB_MSSQL && U == "DATETIME YEAR TO SECOND" && column->decimalDigits == 0)
        return false;
    return true;
}

bool VQDataExporter::TimeToInteger(RSColumnDesc* column, Vqe::U8CString targetType)
{
    if (column->sqlType != 10 && column->sqlType != 92)
        return false;
    const std::string T = Vqe::AsciiUpper(targetType.str());
    for (const char* word : {"INTEGER", "BIGINT", "SMALLINT", "TINYINT", "NUMBER", "NUMERIC", "DECIMAL"})
        if (T.find(word) != std::string::npos)
            return true;
    return false;
}

bool VQDataExporter::BooleanToChar(RSColumnDesc* column, Vqe::U8CString targetType)
{
    const char* representation = m_Morvane->GetBooleanRepresentation();
    if (representation && std::strcmp(representation, "Default") == 0)
        return false;
    const std::string U = Vqe::AsciiUpper(column->GetTypeName());
    return (U.find("BOOLEAN") != std::string::npos || U.find("BIT") != std::string::npos) &&
           Vqe::AsciiUpper(targetType.str()).find("CHAR") != std::string::npos;
}

bool VQDataExporter::ConvertE2A(RSColumnDesc* column, Vqe::U8CString targetType)
{
    if (m_SourceVersion.dbmsType != VQDB_DB_DB2 || m_SourceVersion.dbmsSubType != 2)
        return false;
    if (Vqe::AsciiUpper(column->GetTypeName()).find("FOR BIT DATA") == std::string::npos ||
        Vqe::AsciiUpper(targetType.str()).find("CHAR") == std::string::npos)
        return false;
    CLogWrapper::WriteTrace((std::string("\nColumn ") + column->GetColName() + ", " + column->GetTypeName() + ", " +
                             targetType.str() + " converting E2A.\n")
                                .c_str());
    return true;
}
