/*
 * Produces the Oracle side of an export: the SQL*Plus command that runs the DDL script, the
 * SQL*Loader commands that load the data files, and the control files those commands name.
 * WriteLoadScript drives the load. For each data file part it sets the part number in the host,
 * adds one command to the script and has CreateOraControlFile or CreateOraControlFileMultiExport
 * write the control file under the same name. Settings, names and the current object come from the
 * shared host m_Morvane, and the columns from m_spDataExporter, so both must describe the table
 * being written. Filler names and date masks come from small helpers used while the field list is
 * built.
 */
#include "ddl/writers/oracle/CORA_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "dbms/NameSplitting.h"
#include "encoding/SystemEncoding.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>

namespace DDL {
namespace {

WriterRegistration oracle{"CORA_DDL_Writer", PlainWriter<CORA_DDL_Writer>()};

// Section of the settings read here, except fix_space_for_sign, which CreateOraControlFile reads
// from "data".
constexpr const char* kSection = "oracle";
constexpr const char* kControlFileContext = "Creating control file for SQLLoader";

// An empty text passes, so Login tests for an empty password on its own. The unsigned char loop
// variable matters: std::isalnum is undefined for negative values, which bytes above 127 would
// give where char is signed.
bool WordCharsOnly(const std::string& text)
{
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_')
            return false;
    return true;
}

// Works byte by byte and never changes the length. The cast to unsigned char keeps std::toupper
// defined for bytes above 127.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "1" and "yes" in any case are true; everything else, "true" and an empty text included, is
// false.
bool IsFlag(const std::string& text) { return text == "1" || strcasecmp(text.c_str(), "yes") == 0; }

// An integer setting; -1 and an empty text count as not set.
bool IntegerSetting(IMorvaneInternal& host, const char* key, long& value)
{
    const std::string text = host.GetIniValueString(kSection, key).c_str();
    if (text.empty())
        return false;
    // The value is overwritten even when the answer is false, so a caller may use it only after
    // true. Text that is not a number gives 0 from atol and counts as set.
    value = std::atol(text.c_str());
    return value != -1;
}

// A missing model or a nonzero result code gives an empty name, which the caller takes as the sign
// to use the exporter's column name instead.
std::string ModelColumnName(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    if (!column)
        return {};
    unsigned long length = 0;
    std::string buffer(4096, '\0');
    if (column->get_ColumnName(buffer.data(), static_cast<unsigned long>(buffer.size()), &length) != 0)
        return {};
    // The reported length is capped at the buffer's size, so a larger one cannot stretch the text
    // past what was filled.
    buffer.resize(std::min<std::size_t>(length, buffer.size()));
    // Going through c_str() ends the name at the first zero byte, so a terminator counted in the
    // length is not kept.
    return buffer.c_str();
}

// Field specifications for a spatial object column, each starting with a space because it is
// appended straight to the column name. This one reads the point and both arrays, the next the
// point alone, the last the arrays alone. The data must hold the attributes in this order, with
// '/' ending each array.
constexpr const char* kPointAndArrays =
    " COLUMN OBJECT\n(\nSDO_GTYPE INTEGER EXTERNAL,\nSDO_SRID INTEGER EXTERNAL,\nSDO_POINT COLUMN OBJECT\n"
    "(X            FLOAT EXTERNAL,\n Y            FLOAT EXTERNAL,\n Z            FLOAT EXTERNAL),\n"
    "SDO_ELEM_INFO VARRAY TERMINATED BY '/'\n(elements FLOAT EXTERNAL),\nSDO_ORDINATES VARRAY TERMINATED BY '/'\n"
    "(ordinates FLOAT EXTERNAL)\n)";
constexpr const char* kPointOnly =
    " COLUMN OBJECT\n(\nSDO_GTYPE INTEGER EXTERNAL,\nSDO_SRID INTEGER EXTERNAL,\nSDO_POINT COLUMN OBJECT\n"
    "(X            FLOAT EXTERNAL,\n Y            FLOAT EXTERNAL,\n Z            FLOAT EXTERNAL)\n)";
constexpr const char* kArraysOnly =
    " COLUMN OBJECT\n(\nSDO_GTYPE INTEGER EXTERNAL,\nSDO_SRID INTEGER EXTERNAL,\nSDO_ELEM_INFO VARRAY TERMINATED BY "
    "'/'\n(elements FLOAT EXTERNAL),\nSDO_ORDINATES VARRAY TERMINATED BY '/'\n(ordinates FLOAT EXTERNAL)\n)";

} // namespace
} // namespace DDL

using namespace DDL;

// Answers -8 when the setting asks for UTF8 or UTF16, and otherwise the number in the session's
// CHARSET option. Without that option the answer is 1. CreateOraControlFile compares the result
// with -8, so a session CHARSET of "-8" also yields a UTF8 control file when the setting is empty.
int CORA_DDL_Writer::GetOracleCharCodepage()
{
    const std::string set = Upper(m_Morvane->GetIniValueString(kSection, "sqlldr_character_set").c_str());
    if (set == "UTF8" || set == "UTF16")
        return -8;
    const auto session = m_Morvane->GetDatabaseSession();
    Vqe::U8CString value;
    if (!CVQDBOptionWrapper::GetParam(session, "CHARSET", value) || value.IsEmpty())
        return 1;
    return std::atoi(value.c_str());
}

// The login word of sqlplus (user/password@database) or of sqlldr
// (userid=...). The password is the variable the password script exports.
std::string CORA_DDL_Writer::Login(bool loader)
{
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, kSection);
    // Without a user there is no login word at all, and the commands are written without one.
    if (login.user.empty())
        return {};
    const bool unix = m_Morvane->GetImportSystem() == kImportUnix;
    const bool sys = strcasecmp(login.user.c_str(), "SYS") == 0;
    // The password's text is used just for this test and the test for empty; the script gets the
    // variable. A password with other characters has quotes put round the variable, since signs
    // such as @ or / would otherwise be read as the end of the password.
    const bool plainPassword = WordCharsOnly(login.password);
    if (unix) {
        // One double-quoted word: the shell hands sqlplus what cmd hands it
        // from the Windows form, and expands only the password variable.
        std::string word = std::string(loader ? "userid=" : "") + (sys && loader ? "'" : "") +
                           InDoubleQuotes(kImportUnix, login.user);
        if (!login.password.empty())
            word += plainPassword ? "/$MORVANE_TARGET_PWD" : "/\\\"$MORVANE_TARGET_PWD\\\"";
        if (!login.database.empty())
            word += "@" + InDoubleQuotes(kImportUnix, login.database);
        // For sqlldr the single quote opened before the user closes here, after AS SYSDBA, so the
        // whole login stays one userid value. The two conditions on sys and loader must therefore
        // change together.
        if (sys)
            word += std::string(" AS SYSDBA") + (loader ? "'" : "");
        return " \"" + word + "\"";
    }
    // A SYS login contains spaces, so it needs quotes round the whole: single for sqlldr, double
    // for sqlplus. Other users get an empty quote, and the same string closes the text in the
    // return below.
    const std::string quote = sys ? (loader ? "'" : "\"") : "";
    std::string text = std::string(loader ? " userid=" : " ") + quote + InDoubleQuotes(kImportWindows, login.user);
    if (!login.password.empty())
        text += plainPassword ? "/%MORVANE_TARGET_PWD%" : "/\"\"\"%MORVANE_TARGET_PWD%\"\"\"";
    if (!login.database.empty())
        text += "@" + InDoubleQuotes(kImportWindows, login.database);
    if (sys)
        text += " AS SYSDBA";
    return text + quote;
}

// Appends one SQL*Plus command that runs the DDL script, after any announcement and NLS_LANG line.
// The last parameter is unnamed because it is not used.
void CORA_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                     int)
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == kImportUnix;
    std::string text = DDL::Announcement(announce, "the Oracle SQL*Plus utility");
    bool commented = false;
    const auto session = m_Morvane->GetDatabaseSession();
    const std::string table = m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), false, true).c_str();
    // When several source tables load into one target, only the table whose translated name equals
    // the target's keeps an active command. With A and B both mapped to A, the command for A runs,
    // while the one for B is written as a comment, so the shared table is not created a second
    // time. The comparison is exact, including case.
    if (session && session->MapFromManyTables(table.c_str())) {
        const std::string target = session->GetTableTarget(table.c_str()).c_str();
        const std::string translated =
            m_Morvane->TranslateScript(m_Morvane->GetTranslatedObjectName(table.c_str(), 0)).c_str();
        if (translated == target) {
            text += "echo Map many tables into " + CommandWord(system, target) + ". Create ddl:\n";
        } else {
            text += "echo Map many tables into " + CommandWord(system, target) + "\n";
            commented = true;
        }
    }
    // Comes before the comment mark below and ends its own line, so the variable is set even when
    // the command itself is commented out.
    if (strcasecmp(m_Morvane->GetIniValueString(kSection, "sqlldr_character_set").c_str(), "UTF8") == 0)
        text += unix ? "export NLS_LANG=.AL32UTF8\n\n" : "SET NLS_LANG=.AL32UTF8\n\n";
    if (commented)
        text += unix ? "# " : "rem ";
    std::string tool = m_Morvane->GetIniValueString(kSection, "sqlplus").c_str();
    if (tool.empty())
        tool = "sqlplus";
    // -L makes SQL*Plus try the login once instead of prompting again, which would stall an
    // unattended script; -S suppresses its banner and prompts.
    text += ToolPath(*m_Morvane, kSection, tool.c_str(), tool.c_str()).c_str();
    text += " -L -S " + Login(false) + " @" + FileWord(system, name, suffix, "sql");
    script += text.c_str();
}

// Appends the SQL*Loader commands of the current table and writes a control file for each. The
// text is gathered locally and added to the script at the end, or at the early return for a table
// name that cannot be loaded.
void CORA_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == kImportUnix;
    const std::uint64_t largest = GetMaxLongData();
    // The default read and bind size is 1048576 bytes, raised when the longest long value is
    // larger: 2000000 gives 2001024. The extra 1024 leaves room for the rest of the row.
    const long buffer = largest > 1048576 ? static_cast<long>(largest + 1024) : 1048576;
    std::string tool = m_Morvane->GetIniValueString(kSection, "sqlloader").c_str();
    if (tool.empty())
        tool = "sqlldr";
    const std::string toolPath = ToolPath(*m_Morvane, kSection, tool.c_str(), tool.c_str()).c_str();
    std::string text = "the Oracle SQL*Loader utility\n\n";
    // A line break would end the control file's INTO TABLE line.
    if (TableNameHoldsLineBreak(*m_Morvane)) {
        script += (text + NotLoadedLine(system)).c_str();
        return;
    }
    const std::string targetObject = OptionText(m_Morvane->GetCurrentObject(), "TargetObjectName");
    const DB_VERSION_INFO source = m_Morvane->GetInSourceDB();
    const bool progressNames = !targetObject.empty() && source.dbmsType == VQDB_DB_PROGRESS;
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const bool utf8 = strcasecmp(m_Morvane->GetIniValueString(kSection, "sqlldr_character_set").c_str(), "UTF8") == 0;
    const std::string login = Login(true);
    // The session's fetch size is reused as the loader's rows= value, 1000 if it is not set.
    std::string prefetch = OptionText(m_Morvane->GetDatabaseSession(), "PREFETCH_SIZE");
    if (prefetch.empty())
        prefetch = "1000";

    // The host's current part is the last one written. The loop covers 0 to last, plus one pass
    // for the conflict file if the run needs it: with last at 2 and a conflict file, end is 4 and
    // part 3 is the conflict file.
    const int last = m_Morvane->GetDataFilePartCurrent();
    const int end = last + 1 + (m_Morvane->GetNeedDelFile() ? 1 : 0);
    bool multiPart = false;
    for (int part = 0; part < end; ++part) {
        // Has to come before the file names are asked for: GetOutputDataFileName gets the same
        // argument for every ordinary part, so the part number kept in the host is what tells the
        // passes apart.
        m_Morvane->SetDataFilePartCurrent(part);
        const bool conflict = part == last + 1;
        std::string column = delimiter->m_colDelimiterText;
        std::string row = delimiter->m_lineDelimiterText;
        std::string dataFile;
        if (conflict) {
            dataFile = m_Morvane->GetOutputDataFileName(-1).c_str();
            // The conflict file is described with the placeholder as its row end. As this text
            // differs from the usual line delimiter, CreateOraControlFile spells it out in a "str"
            // clause. The column delimiter is replaced for an Oracle source alone.
            if (!delimiter->m_linePlaceholder.IsEmpty())
                row = LineBreaksEscaped(delimiter->m_linePlaceholder.c_str());
            if (source.dbmsType == VQDB_DB_ORA)
                column = LineBreaksEscaped(delimiter->m_colPlaceholder.c_str());
        } else if (m_Morvane->GetOutTextFileNameDefined()) {
            dataFile = m_Morvane->GetOutputDataFileName(0).c_str();
        } else if (progressNames) {
            const char* named = m_Morvane->GetOutTextFileName();
            if (named && *named)
                dataFile = std::string(named) + (part > 0 ? std::to_string(part + 1) : std::string());
        } else {
            dataFile = m_Morvane->GetOutputDataFileName(0).c_str();
        }
        // Stays true from the second pass on and turns the load method into APPEND. A first part
        // loaded with REPLACE or TRUNCATE would otherwise have its rows removed by the next part.
        if (part != 0)
            multiPart = true;
        std::string base;
        if (progressNames) {
            base = m_Morvane->GetOutFilesName() ? m_Morvane->GetOutFilesName() : "";
            if (multiPart) {
                base += "_del";
                dataFile = m_Morvane->GetConflictDataFile().c_str();
            }
        } else {
            base = ControlFileName(dataFile, "");
        }
        // The command's control= word and the file written below use this same name; the log
        // shares its base.
        const std::string control = base + ".ctl";
        // Sets the client's character set for sqlldr, not that of the data: the CHARACTERSET line
        // in the control file decides how the data file is read.
        if (utf8)
            text += unix ? "export NLS_LANG=.WE8MSWIN1252\n\n" : "SET NLS_LANG=.WE8MSWIN1252\n\n";
        text += toolPath + login;
        // A multi-export load uses fixed sizes, and none of the settings read in the other branch
        // affect it. It gets no delimiters passed either, because its control file relies on
        // records that carry their length.
        if (m_Morvane->CheckEnableMultiExport()) {
            text += " " + CommandWord(system, "control=" + control) + " " + CommandWord(system, "log=" + base + ".log") +
                    " rows=100000 readsize=2131771392 bindsize=2131771392";
            CreateOraControlFileMultiExport(dataFile.c_str(), control.c_str(), multiPart);
        } else {
            text += " " + CommandWord(system, "control=" + control) + " " + CommandWord(system, "log=" + base + ".log");
            // Shared by the settings below. Each use stands behind its own IntegerSetting test, as
            // a failed call can leave -1 in it.
            long value = 0;
            if (IntegerSetting(*m_Morvane, "max_errors", value))
                text += " errors=" + std::to_string(value);
            if (IntegerSetting(*m_Morvane, "streamsize", value))
                text += " streamsize=" + std::to_string(value);
            // Both sizes start from the computed buffer and are replaced separately. The setting
            // named rowsize changes readsize, not rows=, and accepts 0; bindsize is taken only if
            // it is above 0.
            long readsize = buffer, bindsize = buffer;
            if (IntegerSetting(*m_Morvane, "rowsize", value))
                readsize = value;
            const long bind = std::atol(m_Morvane->GetIniValueString(kSection, "bindsize").c_str());
            if (bind > 0)
                bindsize = bind;
            text += " rows=" + CommandWord(system, prefetch) + " readsize=" + std::to_string(readsize) +
                    " bindsize=" + std::to_string(bindsize);
            CreateOraControlFile(dataFile.c_str(), control.c_str(), column.c_str(), row.c_str(), multiPart);
        }
        text += "\n\n";
    }
    // Puts back the part number the loop has overwritten, so later users of the host see the last
    // part again.
    m_Morvane->SetDataFilePartCurrent(last);
    script += text.c_str();
}

// Longest filler name in bytes. Oracle raised its identifier limit from 30 to 128 with 12.2, so
// 12.1 gives 30 while 12.2 and 19 give 128. A major version of -1 is treated like a new one, and a
// target that is not Oracle gets 30.
std::size_t CORA_DDL_Writer::FillerLimit()
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    if (target.dbmsType == VQDB_DB_ORA &&
        (target.majorVersion == -1 || target.majorVersion > 12 || (target.majorVersion == 12 && target.minorVersion > 1)))
        return 128;
    return 30;
}

// Shortens a name in two steps, and leaves one that fits untouched. Underscores go first, as that
// loses less than cutting: with a limit of 30, CUSTOMER_CONTRACT_ATTACHMENT_FILE (33) becomes
// CUSTOMERCONTRACTATTACHMENTFILE (30) and needs no cut. Only a name still too long loses its end.
void CORA_DDL_Writer::NormalizeFillerName(Vqe::U8CString& name)
{
    const std::size_t limit = FillerLimit();
    std::string text = name.c_str();
    if (text.size() > limit)
        text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
    if (text.size() > limit)
        text.resize(limit);
    name = text.c_str();
}

// Turns an Informix type such as "DATETIME HOUR TO MINUTE" into the matching piece of an Oracle
// mask. The two lists run in parallel and must keep the same order. The words are found in upper
// case with single spaces; if either end of the range is not recognised, the full mask comes back.
Vqe::U8CString CORA_DDL_Writer::GetCtlDatetimeFormat(Vqe::U8CString type)
{
    static const char* const words[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "FRACTION"};
    static const char* const masks[] = {"SYYYY", "MM", "DD", "HH24", "MI", "SS", "FF"};
    const std::string text = type.c_str();
    int first = -1, lastField = -1;
    for (int i = 0; i < 7; ++i) {
        if (text.find(std::string(words[i]) + " TO") != std::string::npos)
            first = i;
        if (text.find(std::string("TO ") + words[i]) != std::string::npos)
            lastField = i;
    }
    std::string mask = "SYYYY-MM-DD HH24:MI:SS.FF";
    if (first >= 0 && lastField >= 0) {
        // Cuts the tail, then the head. For HOUR TO MINUTE the mask shrinks to "SYYYY-MM-DD
        // HH24:MI" and then to "HH24:MI". A range of one field works too: YEAR TO YEAR gives
        // "SYYYY".
        const std::size_t cut = mask.find(masks[lastField]);
        if (cut != std::string::npos)
            mask.resize(cut + std::strlen(masks[lastField]));
        const std::size_t from = mask.find(masks[first]);
        if (from != std::string::npos)
            mask.erase(0, from);
    }
    return mask.c_str();
}

// Joins a time column with its date column, so that the target gets a full date and time instead
// of a time alone. The pairs come from a text file whose lines hold a table pattern, a date column
// and a time column. With no file set, or one that cannot be opened, the control text is returned
// unchanged.
Vqe::U8CString CORA_DDL_Writer::OraTimeStampMapping(Vqe::U8CString control)
{
    const std::string file = OptionText(m_Morvane->GetDatabaseSession(), "DATE_TIME_DATA_CONCAT_MAPPING");
    if (file.empty())
        return control;
    std::ifstream in(file);
    if (!in)
        return control;
    const std::string table = m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), false, true).c_str();
    struct Entry {
        std::string date, pattern;
    };
    // Keyed by the time column, since that is the name found in the control text.
    std::map<std::string, Entry> map;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string pattern, date, time;
        if (!(words >> pattern >> date >> time))
            continue;  // a line of fewer than three words names no pair
        // "*" applies to every table but yields to an entry already there, while a pattern
        // contained in the table name overwrites. A specific line thus beats a "*" line in either
        // order; among specific matches the last wins, among "*" lines the first.
        if (pattern == "*") {
            if (!map.count(time))
                map[time] = {date, pattern};
        } else if (table.find(pattern) != std::string::npos) {
            map[time] = {date, pattern};
        }
    }
    // The names are matched as they stand: a name is text, not a pattern.
    static const Vqe::Rules::PcreRegex field("TM_[a-zA-Z0-9_]*[ \\t]+DATE[ \\t]+\"HH24:MI:SS\"");
    // Cuts the format off a found field to leave the bare column name. Both expressions expect the
    // default time mask HH24:MI:SS, so a session with another TIME_FORMAT gets no joining.
    static const Vqe::Rules::PcreRegex mask("[ \\t]+DATE[ \\t]+\"HH24:MI:SS\"");
    // Resumes the search behind the inserted text, so a replacement is not searched again. The
    // text to find must not be empty, which holds here because the regex match has a minimum
    // length.
    auto replaceAll = [](std::string& text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    std::string work = control.c_str();
    std::string out = control.c_str();
    Vqe::Rules::PcreMatch match;
    // The loop consumes work and edits out. Removing each found field from work is what moves the
    // search on and ends it, even for a field with no pair; out keeps those fields as they were.
    while (field.Search(work, 0, match)) {
        const std::string found(match.group(work, 0));
        replaceAll(work, found, "");
        Vqe::Rules::PcreMatch maskMatch;
        std::string time = found;
        if (mask.Search(time, 0, maskMatch))
            time.erase(maskMatch.begin(0), maskMatch.end(0) - maskMatch.begin(0));
        const auto entry = map.find(time);
        if (entry == map.end())
            continue;
        const std::string& date = entry->second.date;
        // The date column must occur in the control text, as the expression refers to it as a
        // bind. With DT_ORDER and TM_ORDER paired, the field becomes TM_ORDER DATE "YYYY-MM-DD
        // HH24:MI:SS" ":DT_ORDER||' '||:TM_ORDER".
        if (!date.empty() && work.find(date) != std::string::npos)
            replaceAll(out, found, time + " DATE \"YYYY-MM-DD HH24:MI:SS\" \":" + date + "||' '||:" + time + "\"");
    }
    return out.c_str();
}

// The opening comment of both forms of a control file, with the program and
// the run's time when the run asks for them.
std::string CORA_DDL_Writer::ControlFileHead()
{
    std::string text = "-- Control file for Oracle SQL Loader\n";
    if (m_Morvane->GetGenerateVersionTimestamp()) {
        // ctime_r writes 26 bytes including its own line end and the terminator, so 32 suffice.
        // The line end added after the stamp leaves a blank line.
        char stamp[32] = {};
        const time_t end = m_Morvane->GetEndTime();
        ctime_r(&end, stamp);
        text += std::string("-- Generated by (c) ") + m_Morvane->GetSignVerInfo().c_str() + "\n-- Timestamp: " + stamp +
                "\n";
    }
    return text;
}

// Builds the control file of one ordinary data file: options, character set, input file, target
// table, load method, delimiters, then one specification per loaded column. The fields must follow
// the order of the data file, because SQL*Loader assigns delimited values by position.
void CORA_DDL_Writer::CreateOraControlFile(Vqe::U8CString dataFile, Vqe::U8CString controlFile,
                                           Vqe::U8CString columnDelimiter, Vqe::U8CString rowDelimiter, bool multiPart)
{
    const auto current = m_Morvane->GetCurrentObject();
    const auto session = m_Morvane->GetDatabaseSession();
    const DB_VERSION_INFO source = m_Morvane->GetInSourceDB();
    const KRV_OUT format = m_Morvane->GetOutFormat();
    std::string text = ControlFileHead();
    const std::string needText = OptionText(current, "NeedCreateDDL");
    // A missing NeedCreateDDL counts as yes. When it is no, the first table among the object's
    // references takes its place as the load target.
    const bool needDDL = needText.empty() || IsFlag(needText);
    std::shared_ptr<IVQDBObjectInfo> tableObject = current;
    if (!needDDL && current) {
        if (VQDBObjectInfoSet* references = current->get_RefObjects()) {
            for (const auto& reference : *references) {
                if (reference && std::dynamic_pointer_cast<IVQDBTableInfo>(reference)) {
                    tableObject = reference;
                    break;
                }
            }
        }
    }
    const std::string outTable = m_Morvane->GetOutTableName(tableObject, false, true).c_str();
    std::string loadTable = m_Morvane->GetTranslatedObjectName(outTable.c_str(), 0).c_str();
    if (session && session->MapFromManyTables(outTable.c_str()))
        loadTable = session->GetTableTarget(outTable.c_str()).c_str();

    std::string options;
    // GetIniValueLogic gives a code, not a truth value: here 0 and 2 write direct=true, 1 writes
    // direct=false, and any other result leaves the option out. For load_unrecoverable, 0 is the
    // code that adds the line.
    const long direct = m_Morvane->GetIniValueLogic(kSection, "direct");
    if (direct == 0 || direct == 2)
        options = "direct=true";
    else if (direct == 1)
        options = "direct=false";
    const std::string clause = m_Morvane->GetIniValueString(kSection, "options_clause").c_str();
    if (!options.empty() && !clause.empty())
        options += ",";
    options += clause;
    if (!options.empty())
        text += "OPTIONS(" + options + ")\n";
    if (m_Morvane->GetIniValueLogic(kSection, "load_unrecoverable") == 0)
        text += "UNRECOVERABLE\n";
    text += "LOAD DATA\n";
    const std::string set = Upper(m_Morvane->GetIniValueString(kSection, "sqlldr_character_set").c_str());
    // UTF16 has to be tested first, because GetOracleCharCodepage answers -8 for it as well and
    // the next branch would write UTF8.
    if (set == "UTF16")
        text += "CHARACTERSET UTF16\n";
    else if (set == "UTF8" || GetOracleCharCodepage() == -8)
        text += "CHARACTERSET UTF8\n";
    // SQL*Loader knows the keyword as CHAR, so CHARACTER is rewritten; other values pass in upper
    // case.
    std::string semantics = Upper(OptionText(session, "NLS_LENGTH_SEMANTICS"));
    if (!semantics.empty())
        text += "LENGTH SEMANTICS " + std::string(semantics == "CHARACTER" ? "CHAR" : semantics) + "\n";
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string row = rowDelimiter.c_str();
    // Only a run's default line end needs no record clause.
    const bool defaultLine = delimiter->m_lineDelimiterDefault && row == delimiter->m_lineDelimiterText;
    text += "INFILE '" + SqlLiteral(dataFile.c_str()) + "'" +
            (defaultLine ? std::string() : " \"str '" + SqlLiteral(row) + "'\"") + "\n";
    text += "INTO TABLE " + loadTable + "\n";
    // Later parts append, as does a load into a table for which no DDL is created, so rows already
    // there remain. Otherwise load_option decides; if it is empty no method is written and
    // SQL*Loader falls back to INSERT, which expects an empty table.
    std::string method = multiPart ? "APPEND"
                         : needDDL ? std::string(m_Morvane->GetIniValueString(kSection, "load_option").c_str())
                                   : "APPEND";
    if (!method.empty())
        text += Upper(method) + "\n";
    text += "FIELDS ";
    std::string column = columnDelimiter.c_str();
    if (format != FIX) {
        // A tab is turned into hex form, so it ends up as x'09' and stays visible in the control
        // file. The hex form needs at least two digits after 0x: "0x09" is taken as hex, while
        // "0x9" is written as literal text.
        if (format == TAB && column == "\t")
            column = "0x09";
        if (column.size() > 3 && (column.compare(0, 2, "0x") == 0 || column.compare(0, 2, "0X") == 0))
            text += "TERMINATED BY x'" + column.substr(2) + "'";
        else
            text += "TERMINATED BY '" + SqlLiteral(column) + "'";
    }
    const unsigned long positions = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
    // A clause after FIELDS would hold for every column. If the CSV has long columns, or a
    // PostgreSQL source has a column that maps to CLOB, the enclosure is left out there and added
    // to the fields that qualify.
    bool perColumn = false;
    if (format == CSV) {
        perColumn = m_spDataExporter && m_spDataExporter->GetCountColumnLong() != 0;
        for (unsigned long i = 0; !perColumn && source.dbmsType == VQDB_DB_POSTGRESQL && i < positions; ++i) {
            const auto c = m_spDataExporter->GetColumnDescription(i);
            perColumn = c && std::string(m_Morvane->GetTableColumnType(outTable.c_str(), c).c_str()) == "CLOB";
        }
        if (!perColumn)
            text += " OPTIONALLY ENCLOSED BY '\"'";
    }
    if (format != FIX)
        text += " TRAILING NULLCOLS\n";
    text += "(";

    const std::string enclosure = " OPTIONALLY ENCLOSED BY '\"'";
    const bool placeLobs = m_Morvane->GetPlaceLOBsInsideText();
    const bool narrowSign = format == FIX && m_Morvane->GetIniValueLogic("data", "fix_space_for_sign") == 1;
    const std::size_t limit = FillerLimit();
    long start = 1;
    bool firstField = true;
    for (const std::shared_ptr<IColumnDescription>& c : DDL::LoadedColumns(m_spDataExporter.get())) {
        if (!firstField)
            text += ",\n ";
        firstField = false;
        const short type = c->GetDataType();
        // Asks the column for a conversion marker by number, so these numbers depend on the values
        // of CONVERT_TYPE.
        const auto has = [&](int marker) { return c->IsConvert(static_cast<CONVERT_TYPE>(marker)); };
        long width = c->GetDisplaySize();
        if (narrowSign && (type == -6 || type == 5 || type == 4 || type == -5))
            --width;
        // Positions count from 1 and include both ends. A column of width 10 starting at 1 covers
        // 1 to 10, and with a gap of 1 the next starts at 12. They are tracked for every format,
        // though FIX alone writes them.
        const long first = start, last = start + width - 1;
        start = last + m_Morvane->GetFixColumnGaps() + 1;

        const auto model = c->GetColumnInfo();
        long extent = 0;
        if (model)
            model->get_ArrayExtent(&extent);
        // The model's name is used for a single column; an extent above 1 or a missing model keeps
        // the exporter's name, which also replaces an empty model name.
        std::string sourceName = extent > 1 || !model ? c->GetColName() : ModelColumnName(model);
        if (sourceName.empty())
            sourceName = c->GetColName();
        const std::string name = m_Morvane->GetTranslatedColName(sourceName.c_str(), outTable.c_str()).c_str();
        const std::string columnType = m_Morvane->GetTableColumnType(outTable.c_str(), c).c_str();
        const bool longData = c->IsLongData();
        std::string field;
        bool plain = false;
        if (longData && !placeLobs && !(has(9) && c->GetLOBType() == 1) && !has(10) && !c->IsDefinesPrimaryKey()) {
            // The data file holds the LOB file's name; SQL*Loader reads the
            // column from that file.
            const std::string trimmed =
                TrimDelimited(m_Morvane->TranslateScript(name.c_str())).c_str();
            // The filler is written without quotes, so delimiters are stripped, letters raised and
            // spaces replaced.
            std::string filler = Upper(trimmed);
            std::replace(filler.begin(), filler.end(), ' ', '_');
            Vqe::U8CString normalized = (filler + "_FILE").c_str();
            NormalizeFillerName(normalized);
            filler = normalized.c_str();
            // Shortening can bring the filler back to the column's own name: 30 letters plus
            // "_FILE" lose the underscore and are cut to the same 30 letters. The end is then
            // overwritten with FILE, or with FILE2 if the name already ends in FILE, so that the
            // two names differ.
            if (limit == 30 && strcasecmp(filler.c_str(), trimmed.c_str()) == 0) {
                for (int n = 1;; ++n) {
                    const std::string suffix = n == 1 ? std::string("FILE") : "FILE" + std::to_string(n);
                    if (filler.size() < suffix.size() || filler.compare(filler.size() - suffix.size(), suffix.size(), suffix) != 0) {
                        filler.replace(filler.size() - std::min(suffix.size(), filler.size()), suffix.size(), suffix);
                        break;
                    }
                }
            }
            // The filler must stand before the column, since LOBFILE takes the file name from it.
            // A column Photo gives "PHOTO_FILE FILLER", then "Photo LOBFILE (PHOTO_FILE)
            // TERMINATED BY EOF".
            field = filler + " FILLER" + (perColumn ? enclosure : std::string()) + ",\n " + name + " LOBFILE (" +
                    filler + ") TERMINATED BY EOF";
            // An empty file name stands for null in a nullable column.
            if (format == CSV && c->GetNullable() == 1)
                field += " NULLIF " + filler + "=''";
        } else if (source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == 0 && model &&
                   IsFlag(OptionText(model, "GEN_EXPRESSION_COLUMN"))) {
            // The data file still holds a value for this generated column. Naming it as FILLER
            // reads past it without loading it and keeps the following fields in step.
            field = name + " FILLER";
        } else {
            field = name;
            plain = true;
        }
        if (plain) {
            const long size = c->GetColSize();
            // SQL*Loader reads a character field without a stated length as at most 255 bytes,
            // which is why sizes above 250 get an explicit CHAR length further down. The chain is
            // ordered: a long primary key and the marked long columns are settled before the
            // general size test.
            const bool charBound = (type == 1 || type == -8 || type == 12) || (type == -9 && size <= 2000) ||
                                   (type == -1 && size <= 4000);
            if (longData && has(12) && c->IsDefinesPrimaryKey()) {
                field += " CHAR(4000)";
                if (perColumn)
                    field += enclosure;
            } else if (longData && (has(12) || has(13) || has(14)) && !has(10) && !has(8)) {
                // LOBS_INFILE_LENGTH replaces the default length unless LOBS_INFILE is "yes".
                std::string length = "65535";
                const std::string infileLength = OptionText(session, "LOBS_INFILE_LENGTH");
                if (!infileLength.empty() && strcasecmp(OptionText(session, "LOBS_INFILE").c_str(), "yes") != 0)
                    length = infileLength;
                field += " CHAR(" + length + ")";
            } else if ((source.dbmsType == VQDB_DB_DB2 || source.dbmsType == VQDB_DB_SAP_HANA ||
                        source.dbmsType == VQDB_DB_HIRDB) &&
                       (type == 3 || type == 2) && size == 15 && has(25)) {
                // The data carries the number without its decimal point, so 12345 is loaded as
                // 123.45.
                field += " \"TO_NUMBER(:" + name + "/100,'9999999999999D99')\"";
            } else if ((source.dbmsType == VQDB_DB_DB2 || source.dbmsType == VQDB_DB_SAP_HANA) &&
                       (type == -6 || type == 5 || type == 4 || type == -5 || type == 3 || type == 2) &&
                       (has(3) || has(4))) {
                // Calls MVF_Num2Date for each row during the load, so the target database must
                // have that function by then.
                field += " \"MVF_Num2Date(:" + name + ")\"";
            } else if (size > 250 && (charBound || (!(type == 1 || type == -8 || type == 12 || type == -9 || type == -1) && has(20)))) {
                const bool pgFamily = source.dbmsType == VQDB_DB_POSTGRESQL || source.dbmsType == 39 ||
                                      source.dbmsType == 10 || source.dbmsType == 9;
                if (has(24) && pgFamily) {
                    field += std::string(" NESTED TABLE TERMINATED BY '/'\n\t(\n\t\t") + c->GetColName() + " CHAR\n\t)";
                } else {
                    // Prefers the length of the target type: VARCHAR2(300) gives CHAR(300). A type
                    // without a length in parentheses falls back to the source column's size.
                    const std::size_t open = columnType.find('('), close = columnType.find(')', open == std::string::npos ? 0 : open);
                    if (open != std::string::npos && close != std::string::npos && close > open + 1)
                        field += " CHAR(" + columnType.substr(open + 1, close - open - 1) + ")";
                    else
                        field += " CHAR(" + std::to_string(size) + ")";
                }
            }
        }
        if (format == FIX)
            field += " POSITION (" + std::to_string(first) + ":" + std::to_string(last) + ")";
        if (longData && (has(10) || (has(8) && placeLobs)) && std::string(c->GetTypeName()) != "VARCHAR() FOR BIT DATA") {
            // A column with no data reports 0, which is raised to 1 so that the field has a usable
            // length.
            const long length = c->GetMaxDataLen() == 0 ? 1 : c->GetMaxDataLen();
            field += " LONG VARRAW(" + std::to_string(length) + ")";
            if (c->GetNullable() == 1)
                field += " NULLIF " + name + "=BLANKS";
        }
        std::string dateMask = OptionText(session, "DATE_FORMAT");
        std::string timeMask = OptionText(session, "TIME_FORMAT");
        std::string stampMask = OptionText(session, "DATETIME_FORMAT");
        if (dateMask.empty())
            dateMask = "YYYY-MM-DD";
        if (timeMask.empty())
            timeMask = "HH24:MI:SS";
        if (stampMask.empty())
            stampMask = "YYYY-MM-DD HH24:MI:SS.FFF";
        // An Informix DATETIME covers a varying range of fields, so all three masks are replaced
        // by the one derived from its type name, whichever branch below applies.
        if (source.dbmsType == VQDB_DB_INFORMIX && std::string(c->GetTypeName()).find("DATETIME") != std::string::npos)
            dateMask = timeMask = stampMask = GetCtlDatetimeFormat(c->GetTypeName()).c_str();
        const short noOdbc = c->GetDataTypeNoODBC();
        const bool stamp = type == 11 || type == 93;
        if (type == 9 || type == 91) {
            field += " DATE \"" + dateMask + "\"";
        } else if (type == 10 || type == 92) {
            field += " DATE \"" + timeMask + "\"";
        } else if (stamp && !has(2) && noOdbc != 1) {
            // Oracle's DATE masks accept no fractional seconds. The F letters go first and then
            // the dot they leave: "YYYY-MM-DD HH24:MI:SS.FFF" becomes "YYYY-MM-DD HH24:MI:SS". The
            // TIMESTAMP branches keep the fraction.
            std::string cut = stampMask;
            while (!cut.empty() && cut.back() == 'F')
                cut.pop_back();
            while (!cut.empty() && cut.back() == '.')
                cut.pop_back();
            field += " " + columnType + " \"" + cut + "\"";
        } else if ((stamp && has(2)) || noOdbc == 1) {
            field += " TIMESTAMP \"" + stampMask + "\"";
        } else if (noOdbc == 7) {
            field += " TIMESTAMP WITH TIME ZONE \"" + stampMask + " TZR\"";
        } else if (noOdbc == 5) {
            const std::string geometry = model ? OptionText(model, "geometry_type") : std::string();
            // Any geometry type other than "0" or "1", and a column without a model, takes the
            // form with arrays alone.
            field += geometry == "0" ? kPointAndArrays : geometry == "1" ? kPointOnly : kArraysOnly;
        }
        if (perColumn) {
            // Makes up for the clause left out after FIELDS. Ordinary columns pass this test, long
            // ones need a marker, and the type list then limits the clause to the character and
            // timestamp codes named.
            const bool qualifies = has(11) || (placeLobs && (has(12) || has(14))) || !longData || has(20);
            if (qualifies && (type == 1 || type == -8 || type == 12 || type == -9 || type == -1 || type == -10 ||
                              stamp || type == -99))
                field += enclosure;
        }
        text += field;
    }
    text += ")\n";
    // The mapping works on the translated text, so its file has to give column names as they
    // finally appear.
    const Vqe::U8CString finished = OraTimeStampMapping(m_Morvane->TranslateScript(text.c_str()));
    const std::string path = Vqe::CreatePath(m_Morvane->GetDirExportFiles(), controlFile, false).c_str();
    WriteControlFile(*m_Morvane, path, finished, kControlFileContext);
}

// Counterpart of CreateOraControlFile for multi-export files, whose format is fixed: the character
// set, date masks and record form are written as constants instead of being taken from the
// session.
void CORA_DDL_Writer::CreateOraControlFileMultiExport(Vqe::U8CString dataFile, Vqe::U8CString controlFile,
                                                     bool multiPart)
{
    const auto current = m_Morvane->GetCurrentObject();
    const auto session = m_Morvane->GetDatabaseSession();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    std::string text = ControlFileHead();
    text += std::string("OPTIONS(direct = ") +
            (m_Morvane->GetIniValueLogic(kSection, "direct") == 1 ? "false" : "true") + ")\n";
    text += "LOAD DATA\nCHARACTERSET AL32UTF8\n";
    // With "var 6" every record starts with its length in six digits, so line breaks inside values
    // do not end a record and no row delimiter is needed.
    text += "INFILE '" + SqlLiteral(dataFile.c_str()) + "' \"var 6\"\n";
    const std::string outTable = m_Morvane->GetOutTableName(current, false, true).c_str();
    std::string loadTable = m_Morvane->GetTranslatedObjectName(outTable.c_str(), 0).c_str();
    if (session && session->MapFromManyTables(outTable.c_str()))
        loadTable = session->GetTableTarget(outTable.c_str()).c_str();
    text += "INTO TABLE " + loadTable + "\n";
    const std::string option = Upper(m_Morvane->GetIniValueString(kSection, "load_option").c_str());
    // Unlike the ordinary form, an empty load_option is written out as INSERT.
    text += (multiPart ? std::string("APPEND") : option.empty() ? std::string("INSERT") : option) + "\n";
    text += "FIELDS TERMINATED BY '" + SqlLiteral(delimiter->m_colDelimiter) + "'\nTRAILING NULLCOLS\n(";
    // A single quote used as the enclosure must be doubled to stand inside the quoted literal.
    const std::string enclosure = std::string(" OPTIONALLY ENCLOSED BY '") +
                                  (delimiter->m_quote == '\'' ? std::string("''") : std::string(1, delimiter->m_quote)) +
                                  "'";
    bool first = true;
    for (const std::shared_ptr<IColumnDescription>& c : DDL::LoadedColumns(m_spDataExporter.get())) {
        if (!first)
            text += ",\n";
        first = false;
        const std::string name = m_Morvane->GetTranslatedColName(c->GetColName(), outTable.c_str()).c_str();
        const long size = c->GetColSize();
        const short type = c->GetDataType();
        if (c->IsLongData() && c->GetLOBType() == 2 && size >= 1 && size <= 2000) {
            text += name + " LONG VARRAW(" + std::to_string(size) + ") NULLIF " + name + "=BLANKS";
        } else if (!c->IsLongData() && c->GetDisplaySize() != 0 && size <= 4000) {
            // Stays 0 without a model or type information. It is looked at last, so it matters
            // only for columns whose exporter type matches none of the earlier cases.
            long modelType = 0;
            if (const auto model = c->GetColumnInfo()) {
                std::shared_ptr<IVQDBDataTypeInfo> info;
                if (model->get_DataTypeInfo(info) == 0 && info)
                    info->get_DataType(&modelType);
            }
            // Left empty when no case applies; SQL*Loader then reads the field as CHAR.
            std::string part;
            if (type == 91)
                part = " DATE \"YYYY-MM-DD\"";
            else if (type == 92)
                part = " TIMESTAMP \"HH24:MI:SS\"";
            else if (type == 93)
                part = " TIMESTAMP \"YYYY-MM-DD HH24:MI:SS.XFF\"";
            else if (type == -7 || type == -6 || type == -5 || type == 2 || type == 3 || type == 4 || type == 5)
                part = " INTEGER EXTERNAL";
            else if (type == -9 || type == -8 || type == 1 || type == 12)
                part = " CHAR(4000)";
            else if (modelType == 49)
                part = " TIMESTAMP \"HH24:MI:SS.XFF\"";
            else if (modelType == 102)
                part = " TIMESTAMP WITH TIME ZONE \"YYYY-MM-DD HH24:MI:SS.XFF TZH:TZM\"";
            text += name + part + enclosure;
        } else {
            // Ordinary columns come here too, if their display size is 0 or their size exceeds
            // 4000; like the remaining long columns they are read from a file named in the data.
            std::string filler = Upper(TrimDelimited(m_Morvane->TranslateScript(name.c_str())).c_str());
            std::replace(filler.begin(), filler.end(), ' ', '_');
            Vqe::U8CString normalized = (filler + "_FILE").c_str();
            NormalizeFillerName(normalized);
            filler = normalized.c_str();
            text += filler + " FILLER ENCLOSED BY '\"'\n, " + name + " LOBFILE(" + filler +
                    ") TERMINATED BY EOF NULLIF " + filler + " = ''";
        }
    }
    text += "\n)\n";
    // The control text is converted from UTF-8 to the system encoding; the CHARACTERSET line above
    // describes the data file.
    const Vqe::U8CString bytes = Vqe::UTF8ToSystem(m_Morvane->TranslateScript(text.c_str()));
    const std::string path = Vqe::CreatePath(m_Morvane->GetDirExportFiles(), controlFile, false).c_str();
    // Reported like the ordinary control file: a load command naming a file
    // that was never written would fail later with no hint why.
    WriteControlFile(*m_Morvane, path, bytes, kControlFileContext);
}
