// The lowest layer of script output: a finished text into an open file with
// the run's line ends and target encoding, and the two text fix-ups of
// converted and source texts.
#include "driver/Morvane.h"
#include "driver/PathManager.h"

#include "output/OutputOptions.h"
#include "reading/scripts/ConverterNotes.h"
#include "reading/scripts/KeptComments.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/VQDBObjectTypes.h"
#include "encoding/LenientUtf.h"
#include "encoding/SystemEncoding.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "texthelpers/BetweenTokens.h"

#include <algorithm>
#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// TARGET_ENCODING values.
constexpr unsigned kAnsi = 0;
constexpr unsigned kUtf16BE = 2;
constexpr unsigned kUtf16LE = 3;

std::string Utf16(const std::string& utf8, bool bigEndian)
{
    const std::u16string units = Vqe::lenient::utf8_to_utf16(utf8);
    std::string bytes;
    bytes.reserve(2 * units.size() + 2);
    auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    put(0xFEFF);
    for (char16_t unit : units)
        put(unit);
    return bytes;
}

} // namespace

int Morvane::WriteObject(FILE* file, const char* format, ...)
{
    if (GetAssessorIsParentOpt())
        return 0;
    va_list args;
    va_start(args, format);
    const int written = std::vfprintf(file, format, args);
    va_end(args);
    return written;
}

long Morvane::WriteObject(FILE* file, Vqe::U8CString& text)
{
    if (GetAssessorIsParentOpt())
        return 0;
    const Vqe::U8CString loaderCharset = output::Text(m_spDatabaseSession, "SQLLDR_CHARACTER_SET");
    const std::int64_t kind = VQDBIdentifierStringToType(output::Text(m_spCurrentObject, "XMLName"));
    const std::int64_t target = GetOutTargetDB().dbmsType;
    const std::string delimiter = m_stmtDelimiter.data();
    if (target == VQDB_DB_HPNonStop && (kind < VQDB_DBO_STOREDPROCEDURE || kind > VQDB_DBO_PACKAGE))
        text += ("EXIT" + delimiter + "\n").c_str();
    const bool raw = target == VQDB_DB_POSTGRESQL || target == VQDB_DB_VPOSTGRES || target == VQDB_DB_GREENPLUM ||
                     target == VQDB_DB_ENTERPRISEDB || (target == VQDB_DB_ORA && output::EqualsNoCase(loaderCharset, "1"));
    if (raw) {
        if (GetImportSystem() != IMPORT_SYSTEM_UNIX)
            text.Replace("\n", "\r\n");
        return static_cast<long>(std::fwrite(text.c_str(), 1, text.GetLengthBytes(), file));
    }
    const long written = EncodeAdnWriteTargetScript(file, text);
    if (m_pathManager && m_pathManager->IsUnionDDL())
        std::fputs(("SHOW ERRORS" + delimiter + "\n\n").c_str(), file);
    return written;
}

Morvane::ScriptEncoding Morvane::TargetScriptEncoding()
{
    unsigned encoding = ~0u;
    if (!CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "TARGET_ENCODING", encoding)) {
        int held = -1;
        if (CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "TARGET_ENCODING", held) && held >= 0)
            encoding = static_cast<unsigned>(held);
    }
    const char* childEncoding = m_pComLineParser ? m_pComLineParser->GetValue("/TARGET_ENCODING") : nullptr;
    const bool child = m_pComLineParser && m_pComLineParser->GetValue("/MORVCHLD") != nullptr && childEncoding &&
                       *childEncoding;
    if (child) {
        // A nested conversion's child writes what its parent asked for.
        return Vqe::U8CString(childEncoding).CollateNoCase("ANSI") == 0 ? ScriptEncoding::System : ScriptEncoding::AsIs;
    }
    if (encoding == kAnsi)
        return ScriptEncoding::System;
    // The UTF-16 settings would otherwise still write UTF-8 under the
    // name of UTF-16: write what they name, with a byte-order mark.
    if (encoding == kUtf16BE)
        return ScriptEncoding::Utf16BE;
    if (encoding == kUtf16LE)
        return ScriptEncoding::Utf16LE;
    return ScriptEncoding::AsIs;
}

long Morvane::EncodeAdnWriteTargetScript(FILE* file, Vqe::U8CString& text)
{
    const ScriptEncoding encoding = TargetScriptEncoding();
    // The system encoding is UTF-8 itself and gives the bytes up to a NUL
    // (SystemEncoding.h): a text without one is written as it stands, not
    // copied first (a converted file of SQL, the longest text written, stood
    // twice at the run's end).
    if (encoding == ScriptEncoding::System && text.str().find('\0') != std::string::npos) {
        text = Vqe::UTF8ToSystem(text);
    } else if (encoding == ScriptEncoding::Utf16BE || encoding == ScriptEncoding::Utf16LE) {
        const std::string bytes = Utf16(text.str(), encoding == ScriptEncoding::Utf16BE);
        return static_cast<long>(std::fwrite(bytes.data(), 1, bytes.size(), file));
    }
    return static_cast<long>(std::fwrite(text.c_str(), 1, text.GetLengthBytes(), file));
}

long Morvane::EncodeAndWriteTargetScriptAround(FILE* file, Vqe::U8CString& text, std::size_t at,
                                               const std::string& inserted)
{
    if (inserted.empty())
        return EncodeAdnWriteTargetScript(file, text);
    // A converted file of SQL is the longest text a run writes: where its
    // bytes are written as they are (the system encoding is UTF-8 itself,
    // SystemEncoding.h, and gives the bytes up to a NUL), the inserted text
    // is written between its two parts, not into a copy of it.
    const std::string& bytes = text.str();
    const ScriptEncoding encoding = TargetScriptEncoding();
    if ((encoding == ScriptEncoding::AsIs || encoding == ScriptEncoding::System) && at <= bytes.size() &&
        bytes.find('\0') == std::string::npos) {
        std::size_t written = std::fwrite(bytes.data(), 1, at, file);
        written += std::fwrite(inserted.data(), 1, inserted.size(), file);
        written += std::fwrite(bytes.data() + at, 1, bytes.size() - at, file);
        return static_cast<long>(written);
    }
    std::string whole = bytes.substr(0, at) + inserted + bytes.substr(std::min(at, bytes.size()));
    text.TakeBytes(whole);
    return EncodeAdnWriteTargetScript(file, text);
}

// Line ends as "\n". Into the PostgreSQL and the MySQL family, whose texts
// the token rules read, a literal, a quoted name, a dollar-quoted text and
// the rows of a COPY keep their carriage returns, which are data (a CSV
// field's "\r\n"); any other target's text (code of other languages
// among them) is normalised whole, as it always was.
Vqe::U8CString Morvane::ValidateOutput(Vqe::U8CString text)
{
    const VQDB::TokenRules rules = VQDB::TokenRulesFor(GetOutTargetDB().dbmsType);
    // A note of a flagged or dropped statement stands where the mysql
    // client reads it as a comment (reading/scripts/ConverterNotes.h).
    const int target = GetOutTargetDB().dbmsType;
    if (target == VQDB_DB_MySQL || target == VQDB_DB_MARIADB) {
        std::vector<std::string> flagged;
        if (std::optional<std::string> moved = reading::NotesWhereTheClientReadsThem(text.str(), &flagged)) {
            text = Vqe::U8CString();
            text.TakeBytes(*moved);
        }
        for (const std::string& statement : flagged)
            CLogWrapper::WriteLogConversionError(
                "\nError(conversion): statement not converted, where the mysql client reads a note of the conversion "
                "inside a versioned comment or a string and the text around it otherwise: %s; it is written back as a "
                "comment and needs manual work\n",
                statement.c_str());
        // The client that keeps its comments (PRESERVE_COMMENTS) reads the
        // text as the one that drops them (reading/scripts/KeptComments.h).
        if (std::optional<std::string> lines = reading::BlockCommentsBeforeClientCommandsAsLineComments(text.str())) {
            text = Vqe::U8CString();
            text.TakeBytes(*lines);
        }
    }
    if (rules.copyRows || rules.backslashEscapes) {
        // A text without a carriage return has its line ends already: a
        // converted file of SQL, the longest text written, is not copied
        // for it. (One that holds a NUL is copied still: the copy ends there.)
        if (text.str().find_first_of(std::string_view("\r\0", 2)) == std::string::npos)
            return text;
        // The text given goes before the one returned is made, so that two
        // copies of it stand at once, not three.
        std::string normal = VQDB::NormalizedLineEnds(text.str(), rules);
        text = Vqe::U8CString();
        Vqe::U8CString normalised;
        normalised.TakeBytes(normal);
        return normalised;
    }
    text.Replace("\r\n", "\n");
    text.Replace("\n\r", "\n");
    text.Replace("\r", "\n");
    return text;
}

// No-break spaces become blanks (unless the session keeps them) and the
// full-width comma a comma, so that the source parses: between its tokens
// only, as a default, a comment, a view's literal or a quoted name holds
// them as its own characters.
void Morvane::ReplaceHexEscapeSequences(Vqe::U8CString& text)
{
    std::vector<std::pair<std::string_view, std::string_view> > replacements;
    Vqe::U8CString keep;
    if (m_spDatabaseSession)
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "DO_NOT_REPLACE_NO_BREAK_SPACE", keep);
    if (keep.CompareNoCase("Yes") != 0)
        replacements.emplace_back("\xC2\xA0", " ");
    replacements.emplace_back("\xEF\xBC\x8C", ",");
    text = VQDB::ReplaceBetweenTokens(text.str(), replacements, VQDB::TokenRulesFor(m_inSourceDB.dbmsType)).c_str();
}
