// Reading the catalogue list of one object type: which names to ask for (a
// template, the /TF table list file or the project's selected objects), the
// session's cache settings for the size of the request, the fetch of every
// object with its source body (catalogue, source file, logical table), the
// project objects file, and the count on the screen.
#include "driver/Morvane.h"

#include "extraction/ScriptTextsAside.h"
#include "reading/scripts/CommandArguments.h"
#include "reading/scripts/CopyHeadQuotes.h"
#include "reading/scripts/CopyLines.h"
#include "reading/scripts/Delimiters.h"
#include "reading/scripts/LocalSettings.h"
#include "reading/scripts/PsqlBranches.h"
#include "reading/scripts/PsqlQueryBuffer.h"
#include "reading/scripts/PsqlQuits.h"
#include "reading/scripts/SqlMode.h"
#include "reading/scripts/SqliteText.h"
#include "reading/scripts/UnknownCommands.h"
#include "reading/scripts/VersionComments.h"
#include "reading/structure/MemoryStatus.h"
#include "texthelpers/ControlBytes.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Path.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/XMLTransform.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "texthelpers/TextFileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace {

std::string Trimmed(const std::string& text, const char* set = " \t\r\n")
{
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

bool StartsWith(const std::string& text, std::size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The table list's text as a name list: the writer's three header lines
// dropped, one name per line, no empty names.
std::string TableListNames(std::string text, bool oracle)
{
    std::size_t second = text.find('\n');
    std::size_t third = second == std::string::npos ? second : text.find('\n', second + 1);
    if (StartsWith(text, 0, ";List of tables") && second != std::string::npos &&
        StartsWith(text, second + 1, ";Generated") && third != std::string::npos &&
        StartsWith(text, third + 1, ";Timestamp")) {
        const std::size_t end = text.find('\n', third + 1);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    const std::string separator = oracle ? "| " : "|";
    text = Trimmed(text);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::string joined;
    for (char c : text) {
        if (c == '\n')
            joined += separator;
        else
            joined += c;
    }
    const std::string doubled = separator + separator;
    for (std::size_t at; (at = joined.find(doubled)) != std::string::npos;)
        joined.replace(at, doubled.size(), separator);
    const std::size_t last = joined.find_last_not_of(separator);
    joined.erase(last == std::string::npos ? 0 : last + 1);
    return joined;
}

// The whole file, read in blocks as the table export writes it.
bool ReadWhole(FILE* file, std::string& text)
{
    char block[65535];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    return !std::ferror(file);
}

bool IsPrecachingDbms(std::int64_t type)
{
    switch (type) {
    case 0: case 1: case 2: case 4: case 5: case 7: case 8: case 9: case 10: case 11:
    case 34: case 35: case 36: case 37: case 39: case 42: case 71: case 102:
        return true;
    default:
        return false;
    }
}

bool YesText(const Vqe::U8CString& text)
{
    return text.CompareNoCase("Yes") == 0;
}

// A source file's text as the target's grammar expects its end.
void NormaliseSourceText(Vqe::U8CString& text, const DB_VERSION_INFO& source, const DB_VERSION_INFO& target)
{
    const std::int64_t t = target.dbmsType;
    const std::int64_t s = source.dbmsType;
    const bool keep = t == VQDB_DB_4GL_PROGRESS || t == 105 || t == 17 || t == 103 || t == VQDB_DB_MSSQL ||
                      (t == VQDB_DB_SYBASE && (target.dbmsSubType == 0 || target.dbmsSubType == 2)) ||
                      s == VQDB_DB_MSSQL ||
                      (s == VQDB_DB_SYBASE && (source.dbmsSubType == 0 || source.dbmsSubType == 1 ||
                                               source.dbmsSubType == 2));
    // The whole text, taken over (a script's text would stand twice): a NUL
    // byte in it is marked later, not an end.
    std::string body = text.GiveBytes();
    if (keep) {
        body += "\n";
    } else if (s == 23) {
        body.erase(0, body.find_first_not_of("\r\n"));
        body.erase(body.find_last_not_of(" \t\r\n\f\v") + 1);
        body += "\n";
    } else if (s == 90 || s == VQDB_DB_4GL_PROGRESS || s == 17 || s == 124) {
        body.erase(body.find_last_not_of(" \t\r\n\f\v") + 1);
        body += "\n";
    }
    text = Vqe::U8CString(std::move(body));
}

// A MySQL-family data source names one database (Database= of the data
// source): a template whose database part is only a wildcard ("*.*",
// "%.t%") means that database, as the data source was chosen for it, not
// every database of the server. Other databases are read when the template
// names them. A database name that a template cannot carry as it is (a
// dot, a bar, a wildcard or a quote in it) leaves the template unchanged.
std::string BoundToDatabase(const std::string& names, const std::string& database)
{
    if (database.empty() || database.find_first_of(".|*%`'\"") != std::string::npos)
        return names;
    std::string out;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t end = names.find('|', start);
        if (end == std::string::npos)
            end = names.size();
        std::string part = names.substr(start, end - start);
        const std::size_t first = part.find_first_not_of(' ');
        if (first != std::string::npos && part.size() > first + 1 && (part[first] == '*' || part[first] == '%') &&
            part[first + 1] == '.')
            part = part.substr(0, first) + database + part.substr(first + 1);
        out += part;
        if (end < names.size())
            out += '|';
        start = end + 1;
    }
    return out;
}

} // namespace

int Morvane::ReadDataSourceStructure(std::shared_ptr<IVQDBDatabaseSession> session, Vqe::U8CString nameTemplate,
                                     const Vqe::U8CString& tableListFile, const Vqe::U8CString& readableName,
                                     unsigned long flags, VQDBObjectInfoListPtr& list, int objectType,
                                     Vqe::U8CString& screenText, std::size_t& count)
{
    // 1. Settings.
    unsigned long cacheObjectsCount = 1000000;
    {
        Vqe::U8CString value;
        if (CVQDBOptionWrapper::GetParam(session, "CACHE_OBJECTS_COUNT", value) && !value.IsEmpty())
            cacheObjectsCount = std::strtoul(value.c_str(), nullptr, 10);
    }
    const bool assessment = GetAssessorIsParentOpt();
    const std::shared_ptr<IVQDBDatabaseInfo> sessionInfo = session;
    const DB_VERSION_INFO sessionVersion = GetDbInfo(sessionInfo);

    // 2. The names to ask for.
    Vqe::U8CString names;
    if (!nameTemplate.IsEmpty()) {
        names = nameTemplate;
        if (sessionVersion.dbmsType == VQDB_DB_MySQL && m_datasource != "FIXED") {
            Vqe::U8CString database;
            CVQDBOptionWrapper::GetParam(session, "DATABASE_NAME", database);
            names = BoundToDatabase(names.c_str(), database.c_str()).c_str();
        }
        CVQDBOptionWrapper::SetParam(session, "OBJECT_NAME_IS_TEMPLATE", true);
    } else {
        CVQDBOptionWrapper::SetParam(session, "OBJECT_NAME_IS_TEMPLATE", false);
        if (!tableListFile.IsEmpty()) {
            // The list that cannot be opened or read ends the step, with the
            // OS error.
            const auto failed = [&] {
                CSystemError error;
                const Vqe::U8CString context =
                    CLogWrapper::GetLogFormatError("Reading the table list file: %s", tableListFile.c_str());
                CLogWrapper::WriteLog(error.GetErrorMessage(context.c_str()));
                return -1;
            };
            FILE* file = std::fopen(tableListFile.c_str(), "rb");
            if (!file)
                file = std::fopen(Vqe::Path::Combine(GetDirExportFiles(), tableListFile).c_str(), "rb");
            if (!file)
                file = std::fopen(Vqe::Path::Combine(Vqe::Path::GetCurrentPath(), tableListFile).c_str(), "rb");
            if (!file)
                return failed();
            std::string text;
            const bool read = ReadWhole(file, text);
            std::fclose(file);
            if (!read)
                return failed();
            names = TableListNames(text, sessionVersion.dbmsType == VQDB_DB_ORA).c_str();
        } else if (!m_projectDocument.IsEmpty() && m_transformObjectList) {
            // The type goes in as a string parameter, never as XPath text.
            m_transformObjectList->ResetParam(false);
            m_transformObjectList->SetParamString("obj_type", readableName.c_str());
            m_transformObjectList->SetSource(m_projectDocument.c_str());
            m_transformObjectList->Transform(&sessionVersion);
            std::string result = Trimmed(m_transformObjectList->GetResult(true, true));
            if (!result.empty())
                result.pop_back();
            names = result.c_str();
        }
        if (names.IsEmpty())
            return 0;
    }

    // 3.
    const bool isScript = readableName == "script";
    const Vqe::U8CString shownName = isScript ? Vqe::U8CString("file") : readableName;
    CLogWrapper::WriteLogFile(
        CLogWrapper::GetLogFormatError("\nReading %ss (template %s)...", shownName.c_str(), names.c_str()).c_str());
    count = 0;
    const auto started = std::chrono::steady_clock::now();
    reading::ShowGlobalMemStat(m_traceMode, "reading database structure");

    // 4.
    const int result = session ? session->get_Objects(objectType, names.c_str(), list, flags) : -3;

    // 5.
    std::size_t estimate = 0;
    if (list) {
        unsigned long listed = 0, cached = 0;
        list->get_Count(listed, cached);
        estimate = listed;
    }
    if (estimate == 0)
        estimate = static_cast<std::size_t>(std::count(names.c_str(), names.c_str() + std::strlen(names.c_str()), '|')) + 1;

    // 6.
    if (m_datasource != "FIXED") {
        CLogWrapper::WriteTraceF("\n\tObjects count %zd", estimate);
        CLogWrapper::WriteTraceF("\n\tCache objects count %zd", static_cast<std::size_t>(cacheObjectsCount));
        if (estimate >= cacheObjectsCount && m_spDatabaseSession)
            m_spDatabaseSession->CacheSystemTables();
    }

    // 7.
    unsigned long precacheTablesCount = 0;
    {
        Vqe::U8CString value;
        if (CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "PRECACHE_TABLES_COUNT", value) && !value.IsEmpty())
            precacheTablesCount = std::strtoul(value.c_str(), nullptr, 10);
        else
            CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "PRECACHE_TABLES_COUNT", precacheTablesCount);
    }
    if ((objectType == 0 && estimate < precacheTablesCount) || !IsPrecachingDbms(sessionVersion.dbmsType))
        CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "PRECACHE_OBJECTS", false);
    bool precache = false;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "PRECACHE_OBJECTS", precache);
    CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "MAIN_PRECACHE_OBJECTS", precache);
    if (m_spDatabaseSession)
        m_spDatabaseSession->SetPrecacheObjects(precache);
    CLogWrapper::WriteTraceF("\n\tPrecaching objects: %d", precache ? 1 : 0);
    CLogWrapper::WriteTraceF("\n\tPrecaching tables count: %d\n", static_cast<int>(precacheTablesCount));

    // 8. Rows-search settings of the selected tables.
    if (!m_projectDocument.IsEmpty() && m_transformObjectList) {
        m_transformObjectList->ResetParam(false);
        m_transformObjectList->SetParamString("obj_type", "rows_search");
        m_transformObjectList->SetSource(m_projectDocument.c_str());
        m_transformObjectList->Transform(nullptr);
    }

    // 9.
    auto finish = [&]() {
        CLogWrapper::WriteTrace("\nSource objects reading finished\n");
    };
    if (result == 300 || result < 0) {
        if (result == 300) {
            CLogWrapper::WriteLog("Not supported");
            m_notSupported.insert(objectType);
        } else {
            CLogWrapper::WriteLog("Failed");
            OnDatabaseSessionError({});
        }
        finish();
        list.reset();
        return result == 300 ? -1 : result;
    }

    // 10, 11.
    if (assessment && objectType == 0) {
        if (list) {
            unsigned long listed = 0, cached = 0;
            list->get_Count(listed, cached);
            count = listed;
        }
    } else if (list) {
        const DB_VERSION_INFO source = m_inSourceDB;
        const DB_VERSION_INFO target = GetOutTargetDB();
        Vqe::U8CString simulate;
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "SIMULATE_LOGICAL_TABLE", simulate);
        Vqe::U8CString replaceProgress;
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "REPLACE_PROGRESS_4GL_SYMBOLS", replaceProgress);
        for (;;) {
            CLogWrapper::WriteTrace("\nGet next object...");
            std::shared_ptr<IVQDBObjectInfo> object;
            const int next = list->get_Next(object);
            if (next < 0) {
                CLogWrapper::WriteLog("Failed");
                OnDatabaseSessionError({});
                m_listFetchFailed = true;
                break;
            }
            if (next == 100)
                break;
            ++count;
            CLogWrapper::WriteTrace("\nExtract object body...");
            Vqe::U8CString text;
            const int scripted = GetSourceScript(object, text);
            CLogWrapper::WriteTrace("\nExtraction object body finished");

            if (objectType == 9 && source.dbmsType == VQDB_DB_ORA) {
                if (auto reports = ReportManager::Factory(this))
                    reports->AddObject_ToMFAO(9, object);
                SetAdditionalInfoOfObject(object, text);
                const int separator = text.Find("__SPECIFICATION_SEPARATOR__");
                if (separator >= 0) {
                    std::string body = text.Mid(separator + 27).c_str();
                    body.erase(0, body.find_first_not_of('\n'));
                    text = ("CREATE " + body).c_str();
                }
                CVQDBOptionWrapper::SetParam(object, "BodyXML",
                                             Vqe::U8CString((std::string("<Package><Body>") +
                                                             VQDBEscapeXML(text.c_str()).c_str() + "</Body></Package>")
                                                                .c_str()));
            }
            if (YesText(simulate) && text.IsEmpty()) {
                CLogWrapper::WriteLog("\nSimulating logical table...");
                CVQDBOptionWrapper::SetParam(object, "LOGICAL_TABLE", Vqe::U8CString("Yes"));
                if (VQDBAttributeMap* attributes = object->get_XMLAttributes()) {
                    auto name = attributes->find("name");
                    if (name != attributes->end() && !name->second.IsEmpty())
                        object->set_ObjectName(name->second.c_str());
                }
            }
            Vqe::U8CString logical;
            CVQDBOptionWrapper::GetParam(object, "LOGICAL_TABLE", logical);
            if (text.IsEmpty() && YesText(logical) && source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == 2) {
                Vqe::U8CString fileName = Vqe::Path::GetFileName(object->get_ObjectName(), false);
                CLogWrapper::WriteLog(CLogWrapper::GetLogFormatError(
                                          "\nTrying to construct a view body %s from a logical file...",
                                          fileName.c_str())
                                          .c_str());
                Vqe::U8CString body;
                CreateLogicalTableBody(fileName, body);
                if (body.IsEmpty()) {
                    CLogWrapper::WriteLog("Failed.");
                } else {
                    CLogWrapper::WriteLog("Ok.");
                    CVQDBOptionWrapper::SetParam(
                        object, "BodyXML",
                        Vqe::U8CString(
                            (std::string("<Script><Body>") + VQDBEscapeXML(body.c_str()).c_str() + "</Body></Script>")
                                .c_str()));
                }
            }
            CLogWrapper::WriteTrace((std::string("\nSource script:\n") + text.c_str() + "\n").c_str());
            if (scripted < 0) {
                CLogWrapper::WriteLog("Failed");
                OnDatabaseSessionError({});
                m_listFetchFailed = true;
                break;
            }
            if (text.IsEmpty()) {
                Vqe::U8CString file;
                if (VQDBAttributeMap* attributes = object->get_XMLAttributes()) {
                    auto name = attributes->find("name");
                    if (name != attributes->end() && !name->second.IsEmpty())
                        object->set_ObjectName(name->second.c_str());
                    auto found = attributes->find("file");
                    if (found != attributes->end())
                        file = found->second;
                }
                if (!file.IsEmpty()) {
                    CVQDBOptionWrapper::SetParam(object, "FilePath", file);
                    std::string unreadable;
                    ReadSourceFile(file, text, &unreadable);
                    // The object fails when it is converted, with the reason.
                    if (!unreadable.empty())
                        CVQDBOptionWrapper::SetParam(object, "SourceFileError", Vqe::U8CString(unreadable));
                    if (objectType == 13) {
                        if (auto reports = ReportManager::Factory(this))
                            reports->AddObject_ToMFAO(13, object);
                        SetAdditionalInfoOfObject(object, text);
                    }
                    // A MySQL-family script read as its client reads it: every
                    // DELIMITER string ends its statements.
                    const auto mySqlFamily = [](std::int64_t type) {
                        return type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB;
                    };
                    // Its versioned comments as its server reads them: one
                    // for a later server is a comment. A MariaDB source is
                    // named as a kind of MySQL (/SOURCE=MariaDB), and read as
                    // MariaDB reads them.
                    const bool mariaDbSource =
                        source.dbmsType == VQDB_DB_MARIADB ||
                        (source.dbmsType == VQDB_DB_MySQL && source.dbmsSubType == VQDB_MySQL_FOR_MariaDB);
                    if (mySqlFamily(source.dbmsType))
                        text = Vqe::U8CString(reading::VersionCommentsOfTheSource(text.str(), mariaDbSource,
                                                                                  mySqlFamily(target.dbmsType)));
                    // A command of no argument inside a statement, which the
                    // client runs and sends the statement without.
                    if (mySqlFamily(source.dbmsType))
                        text = Vqe::U8CString(reading::NoArgumentCommandsOutOfTheirStatements(text.str()));
                    // And one of an argument, which the client runs, skipping
                    // its argument to its delimiter, and reads on in the
                    // statement.
                    if (mySqlFamily(source.dbmsType))
                        text = Vqe::U8CString(reading::ArgumentCommandsOutOfTheirStatements(text.str()));
                    // One where no statement has begun with more of its line
                    // after it, which the client reads as statements: written
                    // after the last statement before it that ends its line.
                    // Where it stays, the statements its flag holds are
                    // flagged each by its line.
                    if (mySqlFamily(source.dbmsType)) {
                        std::vector<long> held;
                        text = Vqe::U8CString(reading::ArgumentCommandsAheadOfTheirLines(text.str(), &held));
                        std::string lines;
                        for (const long line : held)
                            lines += (lines.empty() ? "" : ",") + std::to_string(line);
                        if (!lines.empty())
                            CVQDBOptionWrapper::SetParam(object, "CommandLineFlaggedLines", Vqe::U8CString(lines));
                    }
                    // Its backslashes before a blank or a lone carriage return,
                    // a command the client does not know and keeps as text of
                    // the statement, kept apart from the mark of a command it
                    // takes by its name; one at a line's end, which the client
                    // drops, a blank.
                    if (mySqlFamily(source.dbmsType))
                        text = Vqe::U8CString(reading::BlanksOfUnknownCommandsSetAside(text.str()));
                    // The texts its client sends whole, holding several
                    // statements, are marked, so that the converted text
                    // writes each again as one (reading/scripts/ServerTexts.h).
                    if (mySqlFamily(source.dbmsType))
                        text = Vqe::U8CString(reading::ReadableDelimiters(text.str(), true));
                    // Its strings as the sql_mode it sets reads them; a target
                    // of the family runs its SET sql_mode itself, so only the
                    // quotes of its strings are the scanner's, and a backslash
                    // that is itself crosses as the word the scanner reads as
                    // a letter of its string.
                    std::vector<std::size_t> literalBackslashes;
                    if (mySqlFamily(source.dbmsType))
                        text = Vqe::U8CString(reading::StringsOfTheirSqlMode(
                            text.str(), mySqlFamily(target.dbmsType), &literalBackslashes));
                    // A PostgreSQL script's statements after a COPY's head on
                    // its line run after the rows, where psql reads them;
                    // they keep the head's line in the notes.
                    // A \g that sends a COPY ... FROM stdin again, with the
                    // rows psql reads for it after its line, flagged.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::CopiesSentAgainWithTheirRows(text.str()));
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsAfterTheirCopyRows(text.str(), true));
                    // One psql begins there and does not end goes on after the
                    // rows, joined to the lines after them.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsHeldAcrossTheirCopyRows(text.str()));
                    // A head psql sends and reads rows after that the
                    // scanner does not take (COPY t FROM stdin nosuch;) is
                    // flagged with its rows.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::CopyHeadsTheScannerDoesNotTake(text.str()));
                    // A statement psql holds across a \copy from stdin on its
                    // line goes on after the command's rows, where psql reads
                    // it on (it keeps its line in the notes too).
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsHeldAcrossACopyCommand(text.str()));
                    // A PostgreSQL script's SET LOCAL of standard_conforming_strings
                    // holds inside its transaction only.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StringsOfTheirLocalSettings(text.str()));
                    // The \' of the escaping strings of its COPY heads, as
                    // the scanner reads them, which finds the rows after.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::EscapedQuotesOfCopyHeads(text.str()));
                    // What follows a command psql refuses while its
                    // ON_ERROR_STOP is on, where psql stops (before the
                    // conditionals are read as psql takes them: one whose
                    // condition psql refuses stops it there too).
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsAfterAnErrorStop(text.str()));
                    // The statement psql holds at its \q, which it sends.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsSentAtQuit(text.str()));
                    // One psql holds across a conditional the script decides,
                    // as the one text psql sends, where that text is sure.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::DecidedBranchesOfHeldStatements(text.str()));
                    // One psql holds across a \if, \elif, \else or \endif is
                    // sent joined to what psql adds after it, as one.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsSentAcrossABranch(text.str()));
                    // A conditional whose conditions the script spells as
                    // booleans, as the branches psql takes and skips.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::DecidedBranchesAsPsqlTakesThem(text.str()));
                    // What follows a \q after a command that may fail on its
                    // line, which psql may never read, or read.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsAfterAQuitThatMayFail(text.str()));
                    // What follows a \set of SINGLELINE on or AUTOCOMMIT off,
                    // which psql sends otherwise than the scanner reads it.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsAfterASettingOfTheReading(text.str()));
                    // Its own \set ON_ERROR_STOP as the converter's own
                    // setting of it (read back as the text is converted),
                    // so that the import stops where psql stops.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(
                            reading::ErrorStopsOfTheScript(text.str(), target.dbmsType == VQDB_DB_POSTGRESQL));
                    // Binary COPY rows, which psql reads to the script's end.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsAfterBinaryCopyRows(text.str()));
                    // One whose ";" psql reads inside an open bracket goes on
                    // to the next one outside brackets, sent as one refused.
                    // Its end keeps the ")" the held text hides, for the
                    // scanner (taken out below, once the text is read).
                    std::string bracketCloseMark;
                    if (source.dbmsType == VQDB_DB_POSTGRESQL) {
                        reading::BracketOpenReading held = reading::StatementsSentWithABracketOpenClosed(text.str());
                        text = Vqe::U8CString(std::move(held.script));
                        bracketCloseMark = std::move(held.closeMark);
                    }
                    // One psql holds a ";" of whole (a routine's body) that
                    // the grammar would read otherwise, and one psql clears
                    // at its \r holding a ";", is read as that one text.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsHeldWholeAsPsqlHoldsThem(text.str()));
                    // One whose quote nothing closes is the rest of the
                    // script, which psql sends as one refused statement.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::StatementsSentWithAQuoteOpen(text.str()));
                    // A command that only writes a line, inside a statement,
                    // which psql sends without it.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        text = Vqe::U8CString(reading::LineWritersOutOfTheirStatements(text.str()));
                    // A SQLite script's statements that the sqlite3 shell
                    // refuses by their syntax, and those it reads with one
                    // and never runs: a note stands in their place, each
                    // refused one flagged by its line and the rest dropped.
                    if (source.dbmsType == kVQDBUnknownDatabaseType &&
                        strcasecmp(m_sourceKind.c_str(), "SQLite") == 0) {
                        reading::SqliteShellReading shell = reading::StatementsTheSqliteShellReads(
                            text.str(), target.dbmsType == VQDB_DB_POSTGRESQL);
                        if (!shell.script.empty())
                            text = Vqe::U8CString(std::move(shell.script));
                        CVQDBOptionWrapper::SetParam(object, "SqliteShellDrops",
                                                     Vqe::U8CString(reading::PackedSqliteShellDrops(shell.drops)));
                        CVQDBOptionWrapper::SetParam(object, "SqliteRefusals",
                                                     Vqe::U8CString(reading::PackedSqliteRefusals(shell.refused)));
                        CVQDBOptionWrapper::SetParam(object, "SqliteShellCommands",
                                                     Vqe::U8CString(reading::PackedSqliteRefusals(shell.commands)));
                    }
                    // Of a MySQL-family script it adds at most a line break at
                    // the end: the backslashes' offsets still hold.
                    NormaliseSourceText(text, source, target);
                    // The first of those back as they were, a word break after
                    // each backslash, so that the scanner reads it as the
                    // client does.
                    std::vector<std::size_t> unknownCommandBlanks;
                    if (mySqlFamily(source.dbmsType))
                        text = Vqe::U8CString(reading::BlanksOfUnknownCommandsBack(text.str(), unknownCommandBlanks,
                                                                                   literalBackslashes));
                    // A PostgreSQL script's branches that psql skips, and the
                    // meta-commands it does not know, read as psql reads them.
                    std::vector<std::size_t> wordBreaks;
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        wordBreaks = reading::PsqlWordBreaks(text.str());
                    // And a CASE (or a routine's BEGIN) its ";" ends open,
                    // which the grammar would read on past that ";".
                    if (source.dbmsType == VQDB_DB_POSTGRESQL) {
                        const std::vector<std::size_t> blocks = reading::PsqlUnclosedBlockBreaks(text.str());
                        if (!blocks.empty()) {
                            wordBreaks.insert(wordBreaks.end(), blocks.begin(), blocks.end());
                            std::sort(wordBreaks.begin(), wordBreaks.end());
                            wordBreaks.erase(std::unique(wordBreaks.begin(), wordBreaks.end()), wordBreaks.end());
                        }
                    }
                    // And a BEGIN of a statement that creates no routine,
                    // which psql never holds a ";" after: a name or a plain
                    // word to the grammar, never a body.
                    if (source.dbmsType == VQDB_DB_POSTGRESQL) {
                        const std::vector<std::size_t> plain = reading::PsqlPlainBeginWords(text.str());
                        if (!plain.empty()) {
                            wordBreaks.insert(wordBreaks.end(), plain.begin(), plain.end());
                            std::sort(wordBreaks.begin(), wordBreaks.end());
                            wordBreaks.erase(std::unique(wordBreaks.begin(), wordBreaks.end()), wordBreaks.end());
                        }
                    }
                    // A MySQL-family statement its delimiter ends with a
                    // BEGIN or CASE (or a stored program's "(") left open,
                    // which the grammar would read on past that delimiter,
                    // and a DELIMITER line the client reads as a
                    // statement's text.
                    std::vector<std::size_t> bracketCloses;
                    if (mySqlFamily(source.dbmsType)) {
                        wordBreaks = reading::UnclosedBlockBreaks(text.str(), &bracketCloses);
                        const std::vector<std::size_t> delimiterWords = reading::DelimiterWordsInStatements(text.str());
                        if (!delimiterWords.empty()) {
                            wordBreaks.insert(wordBreaks.end(), delimiterWords.begin(), delimiterWords.end());
                            std::sort(wordBreaks.begin(), wordBreaks.end());
                            wordBreaks.erase(std::unique(wordBreaks.begin(), wordBreaks.end()), wordBreaks.end());
                        }
                        if (!unknownCommandBlanks.empty()) {
                            wordBreaks.insert(wordBreaks.end(), unknownCommandBlanks.begin(), unknownCommandBlanks.end());
                            std::sort(wordBreaks.begin(), wordBreaks.end());
                            wordBreaks.erase(std::unique(wordBreaks.begin(), wordBreaks.end()), wordBreaks.end());
                        }
                        // A "\q" the client reads as a command's argument,
                        // never as a quit.
                        const std::vector<std::size_t> argumentQuits = reading::QuitsInCommandArguments(text.str());
                        if (!argumentQuits.empty()) {
                            wordBreaks.insert(wordBreaks.end(), argumentQuits.begin(), argumentQuits.end());
                            std::sort(wordBreaks.begin(), wordBreaks.end());
                            wordBreaks.erase(std::unique(wordBreaks.begin(), wordBreaks.end()), wordBreaks.end());
                        }
                    }
                    // So does sqlite3 end a statement that is no trigger at
                    // its ";" with a BEGIN or CASE left open.
                    const bool sqliteSource = source.dbmsType == kVQDBUnknownDatabaseType &&
                                              strcasecmp(m_sourceKind.c_str(), "SQLite") == 0;
                    if (sqliteSource)
                        wordBreaks = reading::SqliteUnclosedBlockBreaks(text.str(), &bracketCloses);
                    // A statement its client ends at its delimiter with a
                    // "(" left open, which the grammar would read on past
                    // that delimiter (the client sends it alone, refused).
                    std::vector<std::size_t> openCloses;
                    if (mySqlFamily(source.dbmsType))
                        openCloses = reading::OpenBracketCloses(text.str());
                    else if (source.dbmsType == kVQDBUnknownDatabaseType &&
                             strcasecmp(m_sourceKind.c_str(), "SQLite") == 0)
                        openCloses = reading::SqliteOpenBracketCloses(text.str());
                    if (!openCloses.empty()) {
                        bracketCloses.insert(bracketCloses.end(), openCloses.begin(), openCloses.end());
                        std::sort(bracketCloses.begin(), bracketCloses.end());
                    }
                    // The brackets and blocks a statement psql clears at its \r
                    // leaves open, which the grammar would read on past it.
                    std::vector<std::size_t> blockEnds;
                    if (source.dbmsType == VQDB_DB_POSTGRESQL)
                        reading::ClearedStatementMarks(text.str(), wordBreaks, bracketCloses, blockEnds);
                    if (source.dbmsType == VQDB_DB_4GL_PROGRESS && target.dbmsType == VQDB_DB_JAVA &&
                        YesText(replaceProgress))
                        ReplaceQuessarProgress4GlSymbols(text);
                    // The ")" kept for a statement psql sends with a bracket
                    // open, each now the scanner's, at its place.
                    if (!bracketCloseMark.empty()) {
                        std::vector<std::size_t> heldOpenCloses;
                        text = Vqe::U8CString(reading::WithoutBracketCloseMarks(
                            text.str(), bracketCloseMark, heldOpenCloses,
                            {&literalBackslashes, &wordBreaks, &bracketCloses, &blockEnds}));
                        bracketCloses.insert(bracketCloses.end(), heldOpenCloses.begin(), heldOpenCloses.end());
                        std::sort(bracketCloses.begin(), bracketCloses.end());
                    }
                    CVQDBOptionWrapper::SetParam(object, "IsUtf8", true);
                    // Each form of a long script's text takes the place of
                    // the one it is made from.
                    Vqe::U8CString escaped;
                    {
                        const std::string marked = morvane_scripts::MarkControlBytes(
                            text.str(), literalBackslashes, wordBreaks, bracketCloses, blockEnds);
                        text = Vqe::U8CString();
                        escaped = VQDBEscapeXML(marked.c_str());
                    }
                    constexpr std::string_view open = "<Script><Body>", close = "</Body></Script>";
                    std::string body;
                    body.reserve(open.size() + escaped.GetLengthBytes() + close.size());
                    body.append(open).append(escaped.str()).append(close);
                    escaped = Vqe::U8CString();
                    extraction::GiveText(object, "BodyXML", std::move(body));
                }
            }
        }
    }

    // 12, 13.
    GenerateProjectObjectFile(list);
    finish();
    CLogWrapper::WriteLogFile("Ok");
    if (list) {
        list->Reset();
        const long elapsed = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        const char* ending = count == 1 ? "" : "s";
        CLogWrapper::WriteLogScreen(
            CLogWrapper::GetLogFormatError("%s%zd %s%s", screenText.c_str(), count, shownName.c_str(), ending).c_str());
        screenText = ",";
        CLogWrapper::WriteLogFile(
            CLogWrapper::GetLogFormatError(" (%zd %s%s, %ld msec)", count, shownName.c_str(), ending, elapsed).c_str());
    }
    return 0;
}
