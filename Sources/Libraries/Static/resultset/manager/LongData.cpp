// Long values read after the fetch: chunk by chunk for the LOB writer, or
// whole into a new bind buffer, and LOB files that a select list wrote.
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"
#include "text/SystemError.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr long kChunk = 65500;

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

short CODBCManager::FileChunkRead(RSColumnDesc* c, const char* fileName)
{
    if (fileName) {
        const std::size_t n = std::min<std::size_t>(std::strlen(fileName), static_cast<std::size_t>(c->capacity()) - 1);
        std::memcpy(c->buffer(), fileName, n);
        c->buffer()[n] = '\0';
    }
    if (c->lengthIndicator == -1)
        return 0;
    if (!m_lobFile) {
        m_lobFileName = Vqe::U8CString(c->buffer());
        m_lobFile = std::fopen(m_lobFileName.c_str(), "rb");
        if (!m_lobFile) {
            CLogWrapper::WriteTraceF("\nFile %s not found. Trying to update file name.", m_lobFileName.c_str());
            std::string shorter = m_lobFileName.str();
            if (!shorter.empty())
                shorter.pop_back();
            m_lobFile = std::fopen(shorter.c_str(), "rb");
            if (!m_lobFile) {
                CSystemError error;
                SetErrorMessage(error.GetErrorMessage(m_lobFileName.c_str()));
                return -1;
            }
            m_lobFileName = Vqe::U8CString(shorter);
        }
    }
    const std::size_t got = std::fread(c->buffer(), 1, kChunk, m_lobFile);
    if (got == 0) {
        // A file whose size is a multiple of a chunk ends with an empty read:
        // the value was complete with the previous chunk.
        const bool continuing = std::ftell(m_lobFile) > 0;
        std::fclose(m_lobFile);
        m_lobFile = nullptr;
        if (continuing) {
            ::unlink(m_lobFileName.c_str());
            c->lengthIndicator = 0;
            return 0;
        }
        return -1;
    }
    c->lengthIndicator = static_cast<SQLLEN>(got);
    if (got == static_cast<std::size_t>(kChunk))
        return 1;
    std::fclose(m_lobFile);
    m_lobFile = nullptr;
    ::unlink(m_lobFileName.c_str());
    return 0;
}

const CODBCManager::LongTextOptions& CODBCManager::LongTextOptionsOfStatement()
{
    if (!m_longTextOptions.read) {
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "CHAR_DATA_CASE", m_longTextOptions.dataCase);
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "DB_LOCALE", m_longTextOptions.locale);
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "CHARACTER_SET", m_longTextOptions.charset);
        m_longTextOptions.read = true;
    }
    return m_longTextOptions;
}

short CODBCManager::SQLGetData(RSColumnDesc* c, short requested, const char* fileName, bool utf8Header)
{
    if (!c || !c->buffer())
        return -1;
    if (fileName || c->typeExtension == 50)
        return FileChunkRead(c, fileName);
    // A chunk needs the long-data buffer: a bound column's buffer is the
    // driver's and may be smaller than a chunk.
    if (!c->longData || c->capacity() < kChunk + 1) {
        SetErrorMessageF("Column %s is bound and cannot be read in pieces", c->GetColName());
        return -1;
    }
    const DB_VERSION_INFO source = Source();
    short readType = requested;
    if (requested == -1) {
        if (c->lobKind == 2)
            readType = SQL_C_BINARY;
        else if (ExtractAsUnicode(*c))
            readType = SQL_C_WCHAR;
        else
            readType = TextAsUtf8() ? SQL_C_CHAR : static_cast<short>(m_charBindType);
    } else if (requested == 1) {
        readType = TextAsUtf8() ? SQL_C_CHAR : static_cast<short>(m_charBindType);
        if (c->lobKind == 2 && m_charBindType == SQL_C_WCHAR && m_target.dbmsType == VQDB_DB_MSSQL)
            readType = SQL_C_CHAR;
    }
    CDatabaseApi* api = Api();
    // A high surrogate that ended the previous chunk starts this one.
    const int carried = readType == SQL_C_WCHAR ? c->carryLength : 0;
    if (carried)
        std::memcpy(c->buffer(), c->carry, static_cast<std::size_t>(carried));
    c->carryLength = 0;
    SQLLEN indicator = -1;
    const short rc = api->SQLGetData(m_statement, c->columnNumber, readType, c->buffer() + carried, kChunk - carried,
                                     &indicator);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        if (rc == SQL_NO_DATA && carried) {
            // Only the carried half is left: a lone surrogate, dropped.
            c->lengthIndicator = 0;
            return 0;
        }
        extract_error(api, m_statement, SQL_HANDLE_STMT);
        SetErrorMessage(SQL_HANDLE_STMT, m_statement);
        return rc;
    }
    c->longDataReadType = readType;
    if (indicator == SQL_NULL_DATA) {
        c->lengthIndicator = -1;
        return rc;
    }
    // The bytes this chunk really holds: the driver's length when it fits,
    // otherwise the buffer less the terminator of the read type.
    const long room = kChunk - carried;
    const long terminator = readType == SQL_C_WCHAR ? 2 : readType == SQL_C_BINARY ? 0 : 1;
    long valid = room - terminator;
    if (rc == SQL_SUCCESS && indicator >= 0 && indicator <= room - terminator)
        valid = static_cast<long>(indicator);
    if (readType == SQL_C_WCHAR)
        valid &= ~1L;
    c->lengthIndicator = valid + carried;
    const LongTextOptions& options = LongTextOptionsOfStatement();
    const Vqe::U8CString& dataCase = options.dataCase;
    const bool longText = c->sqlType == SQL_LONGVARCHAR || c->sqlType == SQL_WLONGVARCHAR;
    if (c->lengthIndicator > 0 && readType == SQL_C_WCHAR && longText) {
        if (dataCase.CollateNoCase("LOWER") == 0)
            c->MakeLower();
        else if (dataCase.CollateNoCase("UPPER") == 0)
            c->MakeUpper();
    } else if (c->lengthIndicator > 0 && readType == SQL_C_CHAR && longText && TextAsUtf8()) {
        // The text the MySQL family's driver is no longer asked for wide.
        if (dataCase.CollateNoCase("LOWER") == 0 || dataCase.CollateNoCase("UPPER") == 0)
            c->ChangeUtf8Case(dataCase.CollateNoCase("UPPER") == 0);
        if (utf8Header && m_charBindType == SQL_C_WCHAR)
            c->InsertUtf8Header();
    }
    if (m_charBindType == SQL_C_WCHAR && readType == SQL_C_WCHAR) {
        const std::string l = Lower(options.locale.str());
        const Vqe::U8CString& charset = options.charset;
        if (source.dbmsType == VQDB_DB_INFORMIX && m_target.dbmsType == VQDB_DB_POSTGRESQL &&
            (l.find("utf8") != std::string::npos || l.find("57372") != std::string::npos) &&
            (charset.CollateNoCase("UTF-8") == 0 || charset.CollateNoCase("UTF8") == 0))
            c->UpdateWideDataToUTF8();
        else if (!c->flag(RSColumnDesc::kUtf16Output)) {
            c->UpdateDataUTF16toUTF8();
            if (utf8Header)
                c->InsertUtf8Header();
        }
    } else if (c->flag(RSColumnDesc::kEbcdic))
        c->ConvertE2A();
    else if (c->flag(RSColumnDesc::kGraphicTarget) && readType == SQL_C_WCHAR && c->lengthIndicator > 0)
        c->UpdateDataUTF16LEtoUTF16BE();
    return rc;
}

short CODBCManager::SQLGetData(RSColumnDesc* c, CDLOB_TYPE type)
{
    if (!c)
        return -1;
    // The buffer of a bound column belongs to the driver until the
    // statement ends: it is never replaced.
    if (!c->longData) {
        SetErrorMessageF("Column %s is bound and cannot be read as a long value", c->GetColName());
        return -1;
    }
    CDatabaseApi* api = Api();
    short readType;
    if (type == 2)
        readType = SQL_C_BINARY;
    else if (ExtractAsUnicode(*c))
        readType = SQL_C_WCHAR;
    else if (Source().dbmsType == VQDB_DB_INFORMIX || TextAsUtf8())
        readType = SQL_C_CHAR;
    else
        readType = static_cast<short>(m_charBindType);
    c->longDataReadType = readType;
    c->lengthIndicator = -1;
    const long terminator = readType == SQL_C_WCHAR ? 2 : readType == SQL_C_BINARY ? 0 : 1;

    // Read in pieces until the driver says the value is complete; each
    // piece keeps what the driver really wrote.
    std::vector<char> value;
    bool isNull = false;
    short rc = 0;
    std::vector<char> chunk(static_cast<std::size_t>(kChunk));
    for (;;) {
        SQLLEN indicator = 0;
        rc = api->SQLGetData(m_statement, c->columnNumber, readType, chunk.data(), kChunk, &indicator);
        if (rc == SQL_NO_DATA) {
            rc = SQL_SUCCESS;
            break;
        }
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            break;
        }
        long valid = kChunk - terminator;
        if (rc == SQL_SUCCESS && indicator >= 0 && indicator <= kChunk - terminator)
            valid = static_cast<long>(indicator);
        if (readType == SQL_C_WCHAR)
            valid &= ~1L;
        value.insert(value.end(), chunk.begin(), chunk.begin() + valid);
        if (rc == SQL_SUCCESS)
            break;
    }
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        extract_error(api, m_statement, SQL_HANDLE_STMT);
        SetErrorMessage(SQL_HANDLE_STMT, m_statement);
        return rc;
    }
    if (isNull)
        return rc;
    // An empty value is empty, not NULL.
    c->AllocateBuffer(static_cast<std::int64_t>(value.size()), static_cast<std::int64_t>(value.size() * 3 / 2 + 8));
    if (!value.empty())
        std::memcpy(c->buffer(), value.data(), value.size());
    c->lengthIndicator = static_cast<SQLLEN>(value.size());
    return rc;
}
