// The text forms in which some targets' bulk loaders read a value: the
// PostgreSQL COPY text and bytea notations, Sybase's quoted text with hex
// escapes and Access's quoted text. Each encoder builds the whole encoded
// value in one work buffer sized for the worst case and hands it to the
// outputer in one write; the buffer is the engine's, kept from value to
// value, so that a table of many values costs no allocation per value.
#include "engine/ExportData.h"

#include "outputers/DataOutputer.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/StrColDelimiter.h"

#include <cstdio>
#include <memory>

namespace {

const char kHexLower[] = "0123456789abcdef";

char* Octal(char* out, unsigned char c, int backslashes)
{
    for (int i = 0; i < backslashes; ++i)
        *out++ = '\\';
    *out++ = static_cast<char>('0' + ((c >> 6) & 7));
    *out++ = static_cast<char>('0' + ((c >> 3) & 7));
    *out++ = static_cast<char>('0' + (c & 7));
    return out;
}

int Put(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    std::uint64_t written = 0;
    return outputer && outputer->Write(bytes, length, &written, nullptr) ? 0 : 1;
}

} // namespace

char* CExportData::EncodeWork(std::size_t size)
{
    if (m_encodeWork.size() < size)
        m_encodeWork.resize(size);
    return m_encodeWork.data();
}

int CExportData::WritePostgreTextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (length == kNullLength)
        return Put(outputer, "\\N", 2);
    return Put(outputer, m_encodeWork.data(), EncodePostgreText(bytes, length));
}

int CExportData::AppendPostgreTextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (length == kNullLength)
        return AppendBytes(outputer, "\\N", 2) == 0 ? 0 : 1;
    const std::uint64_t n = EncodePostgreText(bytes, length);
    return AppendBytes(outputer, m_encodeWork.data(), n) == 0 ? 0 : 1;
}

std::uint64_t CExportData::EncodePostgreText(const char* bytes, std::uint64_t length)
{
    if (m_nulReplacement < 0) {
        // Read once per engine: the option does not change during a table.
        char replacement = ' ';
        Vqe::U8CString option;
        std::shared_ptr<IVQDBDatabaseSession> session = m_morvane->GetDatabaseSession();
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "REPLACE_NULL_BYTE_WITH", option);
        if (!option.IsEmpty())
            replacement = static_cast<unsigned char>(option.c_str()[0]) < 0x80 ? option.c_str()[0] : '`';
        m_nulReplacement = static_cast<unsigned char>(replacement);
    }
    const char replacement = static_cast<char>(m_nulReplacement);
    // COPY text reads the run's own column delimiter as the end of a field,
    // whatever it is: that byte is written in octal as well as the comma.
    const StrColDelimiter* d = m_morvane->GetDelim();
    const int delimiter = d && d->m_colDelimiter[0] != '\0' && d->m_colDelimiter[1] == '\0'
                              ? static_cast<unsigned char>(d->m_colDelimiter[0])
                              : -1;
    char* const work = EncodeWork(static_cast<std::size_t>(length) * 4 + 1);
    char* out = work;
    for (std::uint64_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case 0: *out++ = replacement; continue;
        case 8: *out++ = '\\'; *out++ = 'b'; continue;
        case 10: *out++ = '\\'; *out++ = 'n'; continue;
        case 11: *out++ = '\\'; *out++ = 'v'; continue;
        case 12: *out++ = '\\'; *out++ = 'f'; continue;
        case 13: *out++ = '\\'; *out++ = 'r'; continue;
        case '\\': *out++ = '\\'; *out++ = '\\'; continue;
        default: break;
        }
        if (c == ',' || static_cast<int>(c) == delimiter)
            out = Octal(out, c, 1);
        else
            *out++ = static_cast<char>(c);
    }
    return static_cast<std::uint64_t>(out - work);
}

int CExportData::WritePostgreHexFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (length == kNullLength)
        return 1;
    char* const work = EncodeWork(static_cast<std::size_t>(length) * 2 + 1);
    char* out = work;
    for (std::uint64_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        *out++ = kHexLower[c >> 4];
        *out++ = kHexLower[c & 15];
    }
    return Put(outputer, work, static_cast<std::uint64_t>(out - work));
}

int CExportData::WritePostgreEscapeFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (length == kNullLength)
        return 1;
    char* const work = EncodeWork(static_cast<std::size_t>(length) * 5 + 1);
    char* out = work;
    for (std::uint64_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0 || c == '\'' || c == '\\' || c == ',' || c < 32 || c > 126)
            out = Octal(out, c, 2);
        else
            *out++ = static_cast<char>(c);
    }
    return Put(outputer, work, static_cast<std::uint64_t>(out - work));
}

int CExportData::WritePostgreByteaOctFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length,
                                            bool doubleBackslash)
{
    if (length == kNullLength)
        return Put(outputer, "\\N", 2);
    char* const work = EncodeWork(static_cast<std::size_t>(length) * 5 + 1);
    char* out = work;
    for (std::uint64_t i = 0; i < length; ++i)
        out = Octal(out, static_cast<unsigned char>(bytes[i]), doubleBackslash ? 2 : 1);
    return Put(outputer, work, static_cast<std::uint64_t>(out - work));
}

int CExportData::WritePostgreTextForByteaFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (length == kNullLength)
        return Put(outputer, "\\N", 2);
    const bool conflict = outputer == m_conflictOutputer;
    char* const work = EncodeWork(static_cast<std::size_t>(length) * 5 + 1);
    char* out = work;
    for (std::uint64_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\') {
            *out++ = '\\';
            *out++ = '\\';
        } else if ((c == '|' || c == ',') && conflict) {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
        } else if (c == '|' || c == ',' || c == '"' || c == 0 || c == 8 || (c >= 10 && c <= 13)) {
            out = Octal(out, c, 1);
        } else if (c >= 32 && c <= 126) {
            *out++ = static_cast<char>(c);
        } else {
            out = Octal(out, c, 1);
        }
    }
    return Put(outputer, work, static_cast<std::uint64_t>(out - work));
}

int CExportData::WriteSybaseASATextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (length == kNullLength)
        return Put(outputer, "\\N", 2);
    char* const work = EncodeWork(static_cast<std::size_t>(length) * 4 + 3);
    char* out = work;
    *out++ = '"';
    for (std::uint64_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const char* escape = c == '\n' ? "\\X0A" : c == '\r' ? "\\X0D" : c == '\t' ? "\\X09" : nullptr;
        if (escape)
            for (int k = 0; k < 4; ++k)
                *out++ = escape[k];
        else
            *out++ = static_cast<char>(c);
    }
    *out++ = '"';
    return Put(outputer, work, static_cast<std::uint64_t>(out - work));
}

int CExportData::WriteAccessTextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (length == kNullLength)
        return Put(outputer, "NULL", 4);
    char* const work = EncodeWork(static_cast<std::size_t>(length) * 2 + 3);
    char* out = work;
    *out++ = '\'';
    for (std::uint64_t i = 0; i < length; ++i) {
        if (bytes[i] == '\'')
            *out++ = '\'';
        *out++ = bytes[i];
    }
    *out++ = '\'';
    return Put(outputer, work, static_cast<std::uint64_t>(out - work));
}
