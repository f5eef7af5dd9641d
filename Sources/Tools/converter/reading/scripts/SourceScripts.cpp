// The source text of an object (from its cached copy, or made from its body
// XML by the session's object transformer), source files in the run's
// encoding, IBM i logical files, the project objects file of PowerBuilder
// conversions to JSF, and the target names of the project's selected objects.
#include "driver/Morvane.h"

#include "ddl/files/ScriptDialect.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "extraction/ScriptTextsAside.h"
#include "output/OutputFile.h"
#include "texthelpers/ControlBytes.h"

#include "access/CVQDBOptionWrapper.h"
#include "encoding/VQDBTextConversion.h"
#include "files/Path.h"
#include "files/WholeFile.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/XMLTransform.h"
#include "project/LTCreator.h"
#include "reading/scripts/ByteStrings.h"
#include "reading/scripts/DumpFiles.h"
#include "reading/scripts/MySqlText.h"
#include "reading/scripts/PsqlEncodings.h"
#include "reading/scripts/PsqlQueryBuffer.h"
#include "reading/scripts/SqliteText.h"
#include "reading/scripts/RealTexts.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/BetweenTokens.h"
#include "texthelpers/StringHelpers.h"
#include "texthelpers/TextFileHelpers.h"
#include "xml/HandedInXml.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

#include <libxml/xpath.h>

#include <glob.h>
#include <malloc.h>
#include <strings.h>
#include <sys/stat.h>
#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A name for a quoted XML attribute, as the object transformer's SCHEMA and
// OBJECT parameters take it. It goes in as a string, never as an XPath
// expression: a control character in a name would end the expression's
// literal and stop the transformation.
std::string QuotedAttributeText(const Vqe::U8CString& text)
{
    return VQDBEscapeQuotedXML(text.c_str()).str();
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// SQL Server names in brackets written against a word: a blank on either
// side, outside string literals, so that the parser sees two tokens.
std::string SeparateBrackets(const std::string& text)
{
    std::string out;
    bool inLiteral = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\'')
            inLiteral = !inLiteral;
        if (!inLiteral && i > 0 && i + 2 < n) {
            const char before = text[i - 1];
            if ((c == '[' && IsAsciiLetter(before)) || (IsAsciiLetter(c) && before == ']'))
                out += ' ';
        }
        out += c;
    }
    return out;
}

// The end of the backquoted name that starts at `at` (after its closing
// quote), or npos when no backquoted name starts there.
std::size_t BackquotedNameEnd(const std::string& text, std::size_t at)
{
    if (at >= text.size() || text[at] != '`')
        return std::string::npos;
    for (std::size_t j = at + 1; j < text.size(); ++j)
        if (text[j] == '`') {
            if (j + 1 < text.size() && text[j + 1] == '`') {
                ++j;
                continue;
            }
            return j + 1;
        }
    return std::string::npos;
}

// Whether the qualifier before `next` (the name after `schema`.) names the
// database. The server writes a column of an unaliased table with three
// parts (`db`.`t`.`c`), a table (after FROM or JOIN, the view's own name
// after VIEW) with two (`db`.`t`), a sequence (after SEQUENCE, and in the
// nextval() or lastval() of a default) with two, and
// a column of an aliased table with two (`alias`.`c`): an alias spelled as
// the database is no database, and stays. A stored function it calls by
// its database has two before its "(" (`db`.`f`(...)), which no alias
// takes.
bool NamesTheDatabase(const std::string& text, const std::string& before, std::size_t next)
{
    const std::size_t end = BackquotedNameEnd(text, next);
    if (end != std::string::npos && end < text.size() && (text[end] == '.' || text[end] == '('))
        return true;
    std::size_t at = before.size();
    while (at > 0 && (std::isspace(static_cast<unsigned char>(before[at - 1])) || before[at - 1] == '('))
        --at;
    std::size_t start = at;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(before[start - 1])))
        --start;
    std::string word = before.substr(start, at - start);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "from" || word.ends_with("join") || word == "view" || word == "table" || word == "into" ||
           word == "update" || word == "sequence" || word == "nextval" || word == "lastval";
}

// A MariaDB or MySQL text (a view's body as the server keeps it, which
// qualifies every table with its database) with each `schema`. qualifier
// outside strings and comments written as `target`. (or left out when
// target is empty), so that the statement names the run's database.
std::string PlaceMySqlQualifier(const std::string& text, const std::string& schema, const std::string& target)
{
    std::string out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto copyUntil = [&](std::size_t end) {
        out.append(text, i, end - i);
        i = end;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < n && text[j] != c)
                j += text[j] == '\\' ? 2 : 1;
            // A doubled quote goes on with the same string.
            while (j + 1 < n && text[j + 1] == c) {
                j += 2;
                while (j < n && text[j] != c)
                    j += text[j] == '\\' ? 2 : 1;
            }
            copyUntil(std::min(n, j + 1));
        } else if (c == '#' || (c == '-' && i + 2 < n && text[i + 1] == '-' && std::isspace(static_cast<unsigned char>(text[i + 2])))) {
            const std::size_t end = text.find('\n', i);
            copyUntil(end == std::string::npos ? n : end);
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            copyUntil(end == std::string::npos ? n : end + 2);
        } else if (c == '`') {
            std::string name;
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                if (text[j] == '`') {
                    if (j + 1 < n && text[j + 1] == '`') {
                        name += '`';
                        ++j;
                        continue;
                    }
                    break;
                }
                name += text[j];
            }
            const std::size_t end = std::min(n, j + 1);
            if (name == schema && end < n && text[end] == '.' && NamesTheDatabase(text, out, end + 1)) {
                if (!target.empty()) {
                    out += '`';
                    for (char t : target)
                        out += t == '`' ? std::string("``") : std::string(1, t);
                    out += "`.";
                }
                i = end + 1;
            } else {
                copyUntil(end);
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string Attribute(const Vqe::XmlElement& element, const char* name)
{
    const Vqe::XmlAttribute attribute = element.firstAttribute(name);
    return attribute.isNull() ? std::string() : std::string(attribute.getValue().c_str());
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return Vqe::U8CString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

// The run's files of SQL as the dumps they make, read once for the run: a
// data file converted alone would take no types from the schema file beside
// it, and run before it where its name sorts first.
struct RunFiles {
    bool made = false;
    std::string patterns;            // the /F they were read for
    std::vector<std::string> paths;  // as globbed, in the run's order
    std::vector<std::string> keys;   // their canonical paths
    std::vector<reading::DumpFileTables> tables;
    // Each file's part in its dump, read before its tables are cut down to
    // what the run asks of them later.
    std::vector<reading::DumpRole> roles;
    // Each dump's files in load order; a file's dump.
    std::vector<std::vector<std::size_t>> dumps;
    std::map<std::size_t, std::size_t> dumpOf;
    // A mariadb-dump --tab folder: each data file and the .sql beside it.
    std::map<std::size_t, std::size_t> tabSqlOf;
    std::set<std::size_t> tabData;

    std::size_t Find(const std::string& path) const
    {
        std::error_code failed;
        const std::string key = std::filesystem::weakly_canonical(path, failed).string();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return i;
        return std::string::npos;
    }
};

RunFiles& TheRunFiles()
{
    static RunFiles files;
    return files;
}

bool EndsWithNoCase(const std::string& text, const char* end)
{
    const std::size_t n = std::char_traits<char>::length(end);
    return text.size() >= n && Vqe::U8CString(text.substr(text.size() - n).c_str()).CompareNoCase(end) == 0;
}

// The .sql file beside a data file of a --tab folder (`t.sql` beside
// `t.txt`), empty where there is none.
std::string TabSqlOf(const std::string& path)
{
    if (!EndsWithNoCase(path, ".txt"))
        return std::string();
    std::string sql = path.substr(0, path.size() - 4) + ".sql";
    std::error_code failed;
    return std::filesystem::is_regular_file(sql, failed) ? sql : std::string();
}

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

bool OfMySqlFamily(std::int64_t type)
{
    return type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB;
}

// What a run's reading of its files needs of the run.
struct RunOfFiles {
    const char* patterns;
    unsigned encoding;
    std::int64_t source, target;
};

// The run's files' tables cut down to what their texts' reads ask of them
// (RunFileText): each file's role, the tables it fills with the names it
// shows them by, and which tables each creates only where some dump's file
// loads rows that another file's tables may take. They stand for the whole
// run: a script of 40,000 CREATE TABLEs held every name twice more (some
// 6 MB) through its conversion for none of these.
void KeepWhatTheRunAsks(RunFiles& run)
{
    run.roles.clear();
    bool creatorsAsked = false;
    for (std::size_t i = 0; i < run.tables.size(); ++i) {
        run.roles.push_back(reading::RoleOf(run.tables[i]));
        creatorsAsked = creatorsAsked || (!run.tabData.count(i) && run.tables[i].dumpTool &&
                                          run.roles.back() == reading::DumpRole::Loads);
    }
    for (reading::DumpFileTables& tables : run.tables) {
        std::set<std::string>().swap(tables.mentions);
        std::map<std::string, std::string> shown;
        for (const auto& [table, rows] : tables.fills)
            if (const auto at = tables.shown.find(table); at != tables.shown.end())
                shown.emplace(at->first, at->second);
        tables.shown.swap(shown);
        if (!creatorsAsked)
            std::vector<std::string>().swap(tables.creates);
    }
}

void ReadRunFiles(const RunOfFiles& of)
{
    RunFiles& run = TheRunFiles();
    const std::string patterns = of.patterns ? of.patterns : "";
    if (run.made && run.patterns == patterns)
        return;
    run = RunFiles();
    run.made = true;
    run.patterns = patterns;
    if (patterns.empty())
        return;
    const std::string list = of.patterns;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find('|', start), list.size());
        const std::string pattern = list.substr(start, end - start);
        start = end + 1;
        if (pattern.empty())
            continue;
        glob_t found{};
        if (::glob(pattern.c_str(), GLOB_NOESCAPE, nullptr, &found) == 0)
            for (std::size_t i = 0; i < found.gl_pathc; ++i) {
                const std::string path = found.gl_pathv[i];
                std::error_code failed;
                if (!std::filesystem::is_regular_file(path, failed))
                    continue;
                const std::string key = std::filesystem::weakly_canonical(path, failed).string();
                if (std::find(run.keys.begin(), run.keys.end(), key) != run.keys.end())
                    continue;
                run.paths.push_back(path);
                run.keys.push_back(key);
            }
        ::globfree(&found);
    }
    const bool mySql = OfMySqlFamily(of.source);
    run.tables.resize(run.paths.size());
    // A --tab folder's .sql files that the run reads with their rows, by
    // folder.
    std::map<std::string, std::vector<std::size_t>> tabFolders;
    for (std::size_t i = 0; i < run.paths.size(); ++i) {
        const std::string sql = TabSqlOf(run.paths[i]);
        if (!sql.empty()) {
            // Rows, not statements: never read as SQL.
            run.tabData.insert(i);
            const std::size_t beside = run.Find(sql);
            if (beside != std::string::npos && mySql) {
                run.tabSqlOf[i] = beside;
                tabFolders[std::filesystem::path(run.keys[beside]).parent_path().string()];
            }
            continue;
        }
        if (of.source != VQDB_DB_POSTGRESQL && !mySql)
            continue;
        run.tables[i] = reading::TablesOfDumpFile(ReadFileToString(Vqe::U8CString(run.paths[i]), of.encoding).str(), mySql);
    }
    // A --tab folder is one dump: its .sql files that create tables, each
    // with its rows after it, then its others (views), in name order; its
    // files join no other dump.
    std::vector<reading::DumpFileTables> grouped = run.tables;
    for (std::size_t i = 0; i < run.paths.size(); ++i) {
        auto folder = tabFolders.find(std::filesystem::path(run.keys[i]).parent_path().string());
        if (folder != tabFolders.end() && !run.tabData.count(i) && EndsWithNoCase(run.paths[i], ".sql")) {
            folder->second.push_back(i);
            grouped[i] = reading::DumpFileTables();
        }
    }
    run.dumps = reading::DumpsOfFiles(grouped);
    for (auto& [folder, sqls] : tabFolders) {
        std::stable_sort(sqls.begin(), sqls.end(), [&](std::size_t a, std::size_t b) {
            return static_cast<int>(reading::RoleOf(run.tables[a])) < static_cast<int>(reading::RoleOf(run.tables[b]));
        });
        std::vector<std::size_t> members;
        for (const std::size_t sql : sqls) {
            members.push_back(sql);
            for (const auto& [data, beside] : run.tabSqlOf)
                if (beside == sql)
                    members.push_back(data);
        }
        run.dumps.push_back(members);
    }
    for (std::size_t d = 0; d < run.dumps.size(); ++d) {
        std::string names, order;
        for (std::size_t k = 0; k < run.dumps[d].size(); ++k) {
            const std::size_t i = run.dumps[d][k];
            run.dumpOf[i] = d;
            const std::string shown = DDL::CommentText(FileName(run.paths[i]));
            names += (k == 0 ? "" : k + 1 == run.dumps[d].size() ? " and " : ", ") + shown;
            std::string role;
            if (run.tabData.count(i))
                role = "the rows of the table " + DDL::CommentText(FileName(run.paths[run.tabSqlOf.at(i)])) +
                       " creates, a data file of a mariadb-dump --tab folder";
            else if (reading::RoleOf(run.tables[i]) == reading::DumpRole::Creates &&
                     run.tables[i].postData != std::string::npos)
                role = "creates its tables; its keys, indexes and the rest after the rows of every file";
            else if (reading::RoleOf(run.tables[i]) == reading::DumpRole::Creates)
                role = "creates its tables";
            else if (reading::RoleOf(run.tables[i]) == reading::DumpRole::Loads)
                role = "loads their rows";
            else
                role = "adds keys, indexes and the rest after the rows";
            order += (k == 0 ? "" : ", then ") + shown + " (" + role + ")";
        }
        CLogWrapper::WriteLog(("\nThe files " + names + " are one dump: they are read as one script in the order a "
                               "dump loads them, " + order + "; it is converted and imported as the script of " +
                               DDL::CommentText(FileName(run.paths[run.dumps[d].front()])) + ".\n")
                                  .c_str());
    }
    KeepWhatTheRunAsks(run);
}

// A file's text as the run reads it: a dump's files as one script (under
// its first file, the others a note), a --tab data file's rows as INSERTs of
// the table its .sql file creates; `problem` says why a file is refused.
std::string RunFileText(const RunOfFiles& of, const Vqe::U8CString& path, std::string& problem)
{
    const auto read = [&](const std::string& file) {
        output::AddRunInput(file);
        return ReadFileToString(Vqe::U8CString(file), of.encoding).GiveBytes();
    };
    ReadRunFiles(of);
    const RunFiles& run = TheRunFiles();
    const std::size_t self = run.Find(path.str());
    const std::string name = FileName(path.str());
    const std::string besideSql = TabSqlOf(path.str());
    if (!besideSql.empty() && (self == std::string::npos || !run.tabSqlOf.count(self))) {
        problem = "the file " + path.str() + " is not SQL: it is a data file of a mariadb-dump --tab folder (rows of "
                  "the table that " + FileName(besideSql) + " creates), and none of it is read as statements; give "
                  "the run the folder's .sql file beside it (/F='folder/*'), from a MySQL or MariaDB source, and "
                  "its rows load with its table";
        return std::string();
    }
    if (self == std::string::npos)
        return read(path.str());
    const bool crossFamily = !(of.source == VQDB_DB_POSTGRESQL && of.target == VQDB_DB_POSTGRESQL) &&
                             !(OfMySqlFamily(of.source) && OfMySqlFamily(of.target));
    // A dump's data file's rows into the other family take their types from
    // the tables that create them: rows of a table no file of the run
    // creates would be changed unseen (pg_dump's boolean 't' into a
    // number), so each such table is named for manual work with its rows,
    // and none of them is written. A script of rows of another making is
    // converted as it stands, as ever.
    const auto unknownTables = [&](std::size_t file) {
        std::string named;
        if (!crossFamily || run.tabData.count(file) || !run.tables[file].dumpTool ||
            run.roles[file] != reading::DumpRole::Loads)
            return named;
        for (const auto& [table, rows] : run.tables[file].fills)
            if (!reading::CreatedByAny(run.tables, table)) {
                const auto shown = run.tables[file].shown.find(table);
                named += (named.empty() ? "" : ", ") +
                         DDL::ShownName(shown == run.tables[file].shown.end() ? table : shown->second) + " (" +
                         std::to_string(rows) + (rows == 1 ? " row)" : " rows)");
            }
        return named;
    };
    const auto dump = run.dumpOf.find(self);
    if (dump == run.dumpOf.end()) {
        if (const std::string named = unknownTables(self); !named.empty()) {
            problem = "the script " + path.str() + " loads rows into tables that no file of the run creates, so their "
                      "columns' types are not known and its values would change unseen: " + named +
                      "; give the run the dump's schema file beside it, or load those tables by hand (manual work)";
            return std::string();
        }
        return read(path.str());
    }
    const std::vector<std::size_t>& members = run.dumps[dump->second];
    if (members.front() != self)
        return "-- The " + std::string(run.tabData.count(self) ? "rows" : "statements") + " of " +
               DDL::CommentText(name) + " are converted and imported with the script of " +
               DDL::CommentText(FileName(run.paths[members.front()])) + ", as one dump.\n";
    // pg_dump cuts its file by sections, not by table: its keys, foreign
    // keys, indexes and triggers come after every table's rows, and a
    // foreign key before them would refuse rows (a cycle of two tables
    // that refer to each other refuses every row of one). The post-data
    // part of a file that creates tables is held until the rows of every
    // file are read, and goes before the dump's files of the rest.
    std::string text, held;
    const auto append = [](std::string& to, const std::string& part) {
        if (!to.empty() && to.back() != '\n')
            to += '\n';
        to += part;
    };
    for (const std::size_t member : members) {
        if (!held.empty() && !run.tabData.count(member) && run.roles[member] == reading::DumpRole::After) {
            append(text, held);
            held.clear();
        }
        if (const std::string named = unknownTables(member); !named.empty()) {
            problem = "the script " + run.paths[member] + " of the dump of " + path.str() + " loads rows into tables "
                      "that no file of the run creates, so their columns' types are not known and its values would "
                      "change unseen: " + named + "; give the run their schema too, or load those tables by hand "
                      "(manual work)";
            return std::string();
        }
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        if (!run.tabData.count(member)) {
            const std::string whole = read(run.paths[member]);
            const std::size_t postData = run.tables[member].postData;
            if (run.roles[member] != reading::DumpRole::Creates || postData >= whole.size()) {
                text += whole;
                continue;
            }
            text.append(whole, 0, postData);
            append(held, "-- The keys, indexes and the rest of " + DDL::CommentText(FileName(run.paths[member])) +
                             ", after the rows of every file of the dump, as pg_dump loads them\n");
            held.append(whole, postData, std::string::npos);
            continue;
        }
        // The rows of a --tab data file, as values of the table its .sql
        // file creates (read above, just before them).
        const std::string& sqlPath = run.paths[run.tabSqlOf.at(member)];
        const std::string sql = read(sqlPath);
        const std::string table = reading::FirstCreatedTable(sql);
        if (table.empty()) {
            problem = "the file " + run.paths[member] + " is a data file of a mariadb-dump --tab folder, but " +
                      sqlPath + " beside it creates no table: none of its rows is read";
            return std::string();
        }
        // Only the one form the reader reads: another form's values would
        // arrive with their quotes, or split elsewhere than the server
        // split them.
        const std::string data = read(run.paths[member]);
        if (const std::string form = reading::TabFileFormProblem(data, reading::ColumnsOfFirstCreatedTable(sql));
            !form.empty()) {
            problem = "the file " + run.paths[member] + " is a data file of a mariadb-dump --tab folder in a form "
                      "the run does not read: " + form + "; none of its rows is read. Dump the table again with "
                      "mariadb-dump --tab and its default field and line options, or load the file by hand with "
                      "LOAD DATA and the options it was written with (manual work)";
            return std::string();
        }
        std::uint64_t rows = 0;
        const std::string inserts = reading::TabRowsAsInserts(data, table, rows);
        // In the session a dump's rows load in, as mariadb-dump's own data
        // sets it (the .sql file's last lines set the server's back): a
        // generated column's value is the server's warning, and a table's
        // rows may come before those of the table its key refers to.
        text += "-- The " + std::to_string(rows) + (rows == 1 ? " row of " : " rows of ") +
                DDL::CommentText(FileName(run.paths[member])) + "\n" +
                "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
                "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n" +
                inserts +
                "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n"
                "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n";
    }
    append(text, held);
    return text;
}

} // namespace

namespace {

// The session reads a SQLite database, by the name its driver gives.
bool SessionNamesSqlite(IVQDBDatabaseSession& session)
{
    char name[32] = {};
    std::size_t length = 0;
    if (session.get_DbmsName(name, sizeof name, &length) < 0)
        return false;
    name[sizeof name - 1] = '\0';
    return strcasecmp(name, "SQLite") == 0;
}

} // namespace

int Morvane::GetSourceScript(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& text)
{
    text.Empty();
    bool excluded = false;
    CVQDBOptionWrapper::GetStrParam(object, "Exclude", excluded);
    if (excluded) {
        CVQDBOptionWrapper::SetParam(object, "SourceScript", Vqe::U8CString());
        return 0;
    }
    bool dirty = false;
    CVQDBOptionWrapper::GetParam(object, "Dirty", dirty);
    if (!dirty) {
        extraction::LentText(object, "SourceScript", text);
        return 0;
    }
    const std::string schema = QuotedAttributeText(object ? object->get_SchemaName() : Vqe::U8CString());
    const std::string name = QuotedAttributeText(object ? object->get_ObjectName() : Vqe::U8CString());
    CLogWrapper::WriteTrace(("\nSchema name: " + schema + ", Object name: " + name + "\n").c_str());

    // The object's own body stands on the side (packed) while the
    // transformer's tree and the text made of it are made, and the body
    // read from there moves into that tree: lent first, a script's body
    // stood whole twice before it was set aside.
    const extraction::ScriptTextsAside aside(object, extraction::kScriptBody);
    Vqe::U8CString body;
    extraction::LentText(object, "BodyXML", body);
    if (body.IsEmpty()) {
        CVQDBOptionWrapper::SetParam(object, "SourceScript", Vqe::U8CString());
        return 0;
    }
    // The object's link to its session (which it does not own), else a
    // session kept as the option itself.
    std::shared_ptr<IVQDBDatabaseSession> session;
    if (IVQDBDatabaseSession* linked = object ? object->GetDatabaseInfo() : nullptr)
        session = linked->cast<IVQDBDatabaseSession>();
    if (!session)
        CVQDBOptionWrapper::GetParam(object, "DatabaseInfo", session);
    if (!session) {
        CLogWrapper::WriteTrace("\nThe object has no session to make its source text.");
        return -1;
    }
    bool comparison = false;
    CVQDBOptionWrapper::GetParam(session, "Comparison", comparison);

    std::string cleaned = body.GiveBytes();
    const bool longBody = cleaned.size() >= Vqe::KeptText::kPackFrom;
    const bool utf8 = VQDB::IsValidUTF8(cleaned);

    CLogWrapper::WriteTrace("\nCreate object transformer...");
    std::shared_ptr<xsltwrap::XMLTransform> transformer = session->CreateObjectTransformer();
    if (!transformer)
        return -1;
    if (!transformer->SetSource(cleaned)) {
        CLogWrapper::WriteTrace("\nThe object's body is no XML.");
        return -1;
    }
    std::string().swap(cleaned);
    // MariaDB or MySQL into the MySQL family has no rules: the source's own
    // DDL is the target's script, so it names what the run places (/OSN,
    // or no database for the import's connection) and drops with IF EXISTS.
    // Left with the source's database, a target on the source's server
    // dropped and refilled the source's tables.
    const DB_VERSION_INFO target = GetOutTargetDB();
    const auto mySqlFamily = [](std::int64_t type) { return type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB; };
    const bool ownDdl = mySqlFamily(m_inSourceDB.dbmsType) && mySqlFamily(target.dbmsType) && object;
    std::string placedSchema;
    if (ownDdl) {
        // The run-wide choice, as the rules make it for every name of a
        // script: /OSN for all of them, else none when the run omits them.
        const std::string outSchema = g_INIOptionsDefaultMap.GetValue("DDL", "OUTSCHEMA").str();
        const bool omit = outSchema.empty() && PlacedSchema(object->get_SchemaName(), Vqe::U8CString()).IsEmpty();
        if (!transformer->SetParam("DropIfExists", "true()") ||
            !transformer->SetParam("OmitSchema", omit ? "true()" : "false()") ||
            !transformer->SetParamString("TargetSchema", outSchema)) {
            CLogWrapper::WriteTrace("\nThe object transformer failed.");
            return -1;
        }
        placedSchema = omit ? std::string() : outSchema.empty() ? object->get_SchemaName().str() : outSchema;
        // The scripts' headers and lines say where the object goes, which
        // here is not the source's database.
        const std::string placedName = object->get_ObjectName().str();
        CVQDBOptionWrapper::SetParam(
            object, "ImportedName",
            Vqe::U8CString((placedSchema.empty() ? placedName : placedSchema + "." + placedName).c_str()));
    }
    if (!transformer->SetParamString("SCHEMA", schema) || !transformer->SetParamString("OBJECT", name) ||
        !transformer->SetParam("ComparisonSource", comparison ? "true()" : "false()") ||
        !transformer->SetParamString("ListedApart", m_scriptObjectsListedApart) ||
        !transformer->Transform(nullptr)) {
        CLogWrapper::WriteTrace("\nThe object transformer failed.");
        return -1;
    }
    // The result's tree is the text now: a long body's tree goes (replaced
    // by an empty one) before the text is taken from it, or a script's body
    // stood three times at once, as both trees and the text.
    if (longBody && !transformer->SetSource("<Script/>")) {
        CLogWrapper::WriteTrace("\nThe object transformer failed.");
        return -1;
    }
    CLogWrapper::WriteTrace("\nGet object body from transformer...");
    std::string result = transformer->GetResult(true, utf8);
    // The session keeps its transformer; its trees of this object, the
    // body and the text made of it, would stand beside the object's text
    // until the next object is read.
    transformer->ResetDocuments();
    // A script file's control bytes crossed the body as markers (ReadList).
    result = morvane_scripts::UnmarkControlBytes(result);
    {
        Vqe::U8CString separated;
        separated.TakeBytes(result);
        ReplaceHexEscapeSequences(separated);
        result = separated.GiveBytes();
    }
    CLogWrapper::WriteTrace("\nBody successful received...");

    if (m_inSourceDB.dbmsType == VQDB_DB_MSSQL && !result.empty())
        result = SeparateBrackets(result);
    // A SQLite database's own texts (a view's or a trigger's, as its
    // catalogue keeps them) are read as sqlite3 reads them, as a SQLite
    // script is (reading/scripts/SqliteText.h).
    if (!result.empty() && SessionNamesSqlite(*session)) {
        // sqlite3 keeps the text of "... FROM t /* note" as it was given,
        // its comment open: written so, the comment would take the
        // statement's end with it.
        result = reading::ClosedSqliteBlockComment(result);
        result = reading::BlankCarriageReturnsInSqliteLineComments(result);
        if (target.dbmsType == VQDB_DB_POSTGRESQL)
            result = reading::UnnestedSqliteBlockComments(result);
    }
    // The names the stylesheet wrote are placed already; a view's body is
    // the server's text, whose tables name the source's database.
    if (ownDdl && !object->get_SchemaName().IsEmpty() && placedSchema != object->get_SchemaName().str())
        result = PlaceMySqlQualifier(result, object->get_SchemaName().str(), placedSchema);
    // A rerun into the target that holds the view replaces it, as a table
    // is dropped before it is made again.
    if (ownDdl && result.rfind("CREATE VIEW ", 0) == 0)
        result.insert(std::string("CREATE ").size(), "OR REPLACE ");
    // The trees and the texts a long body was made into are freed, but the
    // allocator keeps their room (the threshold of its own maps has grown
    // past a script's size): it goes back to the system before the text is
    // copied into its option, or the copy stood beside it.
    if (longBody)
        malloc_trim(0);
    text.TakeBytes(result);
    CVQDBOptionWrapper::SetParam(object, "SourceScript", text);
    text.Trim();
    return 0;
}

std::size_t Morvane::ReadSourceFile(const Vqe::U8CString& path, Vqe::U8CString& text, std::string* error)
{
    // The run never writes over what it reads (output/OutputFile.h).
    output::AddRunInput(path.str());
    std::string problem;
    int encoding = 1;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "SOURCE_ENCODING", encoding);
    const RunOfFiles of{GetSwitchValue("/F"), static_cast<unsigned>(encoding), m_inSourceDB.dbmsType,
                        GetOutTargetDB().dbmsType};
    text = Vqe::U8CString(RunFileText(of, path, problem));
    const bool mySqlFamily = m_inSourceDB.dbmsType == VQDB_DB_MySQL || m_inSourceDB.dbmsType == VQDB_DB_MARIADB;
    const bool sqlite = m_inSourceDB.dbmsType == kVQDBUnknownDatabaseType && strcasecmp(m_sourceKind.c_str(), "SQLite") == 0;
    // The script is read as its client reads a file's lines, each client in
    // its own way: psql loses what a NUL byte takes of a line's read and
    // keeps every carriage return (PsqlQueryBuffer.h); the mysql client
    // drops the carriage return before each line feed (as the target's own
    // client does into the MySQL family, where the text is read as it
    // stands) and stops at a NUL byte's line (MySqlText.h); the sqlite3
    // shell drops the same carriage returns and loses what a NUL takes
    // (SqliteText.h). The mysql client stops at a NUL whatever bytes its
    // strings hold before it (a string of raw bytes, read below, does not
    // keep the text after the NUL); psql's and the shell's NULs are read so
    // only in UTF-8 text, where what is not is refused.
    if (text.str().find_first_of(std::string_view("\r\0", 2)) != std::string::npos) {
        const bool utf8Text = utf8::find_invalid(text.str().begin(), text.str().end()) == text.str().end();
        const int target = GetOutTargetDB().dbmsType;
        if (m_inSourceDB.dbmsType == VQDB_DB_POSTGRESQL && utf8Text && text.str().find('\0') != std::string::npos)
            text = Vqe::U8CString(reading::PsqlFileLines(text.str()));
        else if (mySqlFamily)
            text = Vqe::U8CString(reading::MySqlClientFileLines(text.str(), target == VQDB_DB_MySQL || target == VQDB_DB_MARIADB));
        else if (sqlite)
            text = Vqe::U8CString(reading::SqliteShellFileLines(text.str(), utf8Text));
    }
    struct stat info {};
    auto bad = utf8::find_invalid(text.str().begin(), text.str().end());
    // A plain mariadb-dump writes the values of binary columns as strings
    // of their raw bytes: each such string becomes the hexadecimal literal
    // of its bytes, which the target loads the same, and only a foreign
    // byte outside the strings is left to refuse the script. The same
    // reading writes the script under a session's character set of one
    // byte a character as the characters the server reads from its bytes,
    // and finds a byte it cannot read as the server does.
    std::string foreignCharset;
    bool undefinedInCharset = false;
    std::string untoldColumn;
    if (mySqlFamily && (bad != text.str().end() || reading::MaySetSessionCharset(text.str()))) {
        reading::HexByteStrings read = reading::ByteStringsAsHex(text.str());
        if (read.foreignAt == std::string::npos) {
            text = Vqe::U8CString(std::move(read.text));
            bad = text.str().end();
        } else {
            bad = text.str().begin() + static_cast<std::ptrdiff_t>(read.foreignAt);
            foreignCharset = read.foreignCharset;
            undefinedInCharset = read.undefinedInCharset;
            untoldColumn = read.untoldColumn;
        }
    }
    // The same for psql's client encoding: under a setting of one of one
    // byte a character the server reads the bytes as that set's characters
    // (reading/scripts/PsqlEncodings.h). A file read through another
    // encoding than its own bytes' (/SOURCE_ENCODING of UTF-16) is read as
    // it stands.
    bool psqlEncoding = false;
    if (m_inSourceDB.dbmsType == VQDB_DB_POSTGRESQL && (encoding == 0 || encoding == 1) && reading::MaySetPsqlClientEncoding(text.str())) {
        reading::PsqlEncodedText read = reading::PsqlTextInItsClientEncodings(text.str());
        if (read.foreignAt == std::string::npos) {
            if (!read.unchanged) {
                text = Vqe::U8CString(std::move(read.text));
                bad = utf8::find_invalid(text.str().begin(), text.str().end());
            }
        } else {
            bad = text.str().begin() + static_cast<std::ptrdiff_t>(read.foreignAt);
            foreignCharset = read.encoding;
            undefinedInCharset = read.undefined;
            psqlEncoding = true;
        }
    }
    // A lone carriage return in a line comment is the comment's own text to
    // the clients of the MySQL family: it stays so in the target
    // (reading/scripts/MySqlText.h).
    if (bad == text.str().end() && mySqlFamily && text.str().find('\r') != std::string::npos) {
        text = Vqe::U8CString(reading::BlankCarriageReturnsInLineComments(text.str()));
        bad = text.str().end();
    }
    // So is it to sqlite3 (reading/scripts/SqliteText.h).
    if (bad == text.str().end() && sqlite && text.str().find('\r') != std::string::npos) {
        text = Vqe::U8CString(reading::BlankCarriageReturnsInSqliteLineComments(text.str()));
        bad = text.str().end();
    }
    // sqlite3 ends a block comment nothing closes at the text's end.
    if (bad == text.str().end() && sqlite && text.str().find("/*") != std::string::npos) {
        text = Vqe::U8CString(reading::ClosedSqliteBlockComment(text.str()));
        bad = text.str().end();
    }
    // PostgreSQL nests block comments, sqlite3 does not.
    if (bad == text.str().end() && sqlite && GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL &&
        text.str().find("/*") != std::string::npos) {
        text = Vqe::U8CString(reading::UnnestedSqliteBlockComments(text.str()));
        bad = text.str().end();
    }
    // So does psql send a block comment nothing closes with the statement
    // before it, which the server refuses: closed at the end, it takes no
    // target's client to the script's end.
    if (bad == text.str().end() && m_inSourceDB.dbmsType == VQDB_DB_POSTGRESQL &&
        text.str().find("/*") != std::string::npos) {
        text = Vqe::U8CString(reading::PsqlClosedBlockComment(text.str()));
        bad = text.str().end();
    }
    // sqlite3's .dump writes each REAL with twenty digits; the target reads
    // the shortest text of the same double (reading/scripts/RealTexts.h).
    if (bad == text.str().end() && sqlite) {
        text = Vqe::U8CString(reading::ShortestRealTexts(text.str()));
        bad = text.str().end();
    }
    const std::string& bytes = text.str();
    if (!problem.empty()) {
        // Refused by what the file is (above), before its bytes are read.
    } else if (bytes.empty() && (::stat(path.c_str(), &info) != 0 || info.st_size != 0)) {
        problem = "the source file " + path.str() + " cannot be read";
    } else if (bad != bytes.end()) {
        // The script crosses to the grammar as UTF-8 text: a script in
        // another encoding (a Latin-1 dump, say) would reach it as nothing,
        // so the user is told where its first foreign byte stands.
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(*bad)));
        const std::string where = std::string(byte) + " at byte offset " + std::to_string(bad - bytes.begin()) + " (line " +
                                  std::to_string(1 + std::count(bytes.begin(), bad, '\n')) + ")";
        if (!untoldColumn.empty())
            problem = "the script " + path.str() + " holds a string at byte offset " + std::to_string(bad - bytes.begin()) +
                      " (line " + std::to_string(1 + std::count(bytes.begin(), bad, '\n')) + ") under the character set " +
                      foreignCharset + " its statements give the session, whose bytes the server stores as they stand "
                      "into a binary column and as that set's characters into a text one, and the conversion cannot "
                      "tell which column its value goes to: " + untoldColumn +
                      " (a CREATE TABLE of the table before the INSERT, or the value as X'...' or with an introducer, "
                      "tells it)";
        else if (psqlEncoding && undefinedInCharset)
            problem = "the script " + path.str() + " holds the byte " + where + " under the client encoding " +
                      foreignCharset + " its settings give psql's session, which has no character for it (the server "
                      "refuses it)";
        else if (psqlEncoding)
            problem = "the script " + path.str() + " holds the byte " + where + " under " +
                      (foreignCharset.empty() ? std::string("a client encoding its settings may give psql's session")
                                              : "the client encoding " + foreignCharset +
                                                    " its settings give psql's session") +
                      ", which the conversion does not read as the server does; convert the script to UTF-8 under "
                      "SET client_encoding = 'UTF8' first (iconv -f <its encoding> -t UTF-8)";
        else if (foreignCharset.empty())
            problem = "the script " + path.str() + " is not UTF-8: its byte " + where +
                      " is no part of a UTF-8 character; convert the script to UTF-8 first (iconv -f <its encoding> -t UTF-8)";
        else if (undefinedInCharset)
            problem = "the script " + path.str() + " holds the byte " + where + " under the character set " +
                      foreignCharset + " its statements give the session, which has no character for it (the server "
                      "refuses it)";
        else
            problem = "the script " + path.str() + " holds the byte " + where + " under the character set " +
                      foreignCharset + " its statements give the session, which the conversion does not read as the "
                      "server does; convert the script to UTF-8 under SET NAMES utf8mb4 first (iconv -f <its encoding> "
                      "-t UTF-8)";
    } else if (const std::string name =
                   [&] {
                       VQDB::TokenRules rules = VQDB::TokenRulesFor(m_inSourceDB.dbmsType);
                       // A quote or "[" nothing closes opens no name to
                       // sqlite3, which reads the rest of the script as that
                       // one token and refuses its statement
                       // (reading/scripts/SqliteText.h). A [...] name is one
                       // to sqlite3, whatever quotes it holds ([a"b]).
                       if (sqlite) {
                           rules.brackets = true;
                           return VQDB::FirstQuotedNameHolding(
                               std::string_view(bytes).substr(0, reading::SqliteUnclosedOpening(bytes)), "\r\n", rules);
                       }
                       std::string found = VQDB::FirstQuotedNameHolding(bytes, "\r\n", rules);
                       // Nor does a double quote psql never closes: psql runs
                       // the statements before it and sends the rest as one
                       // text the server refuses, which the conversion flags
                       // by its line.
                       if (!found.empty() && m_inSourceDB.dbmsType == VQDB_DB_POSTGRESQL)
                           if (const std::size_t open = reading::PsqlUnclosedName(bytes); open != std::string::npos)
                               found =
                                   VQDB::FirstQuotedNameHolding(std::string_view(bytes).substr(0, open), "\r\n", rules);
                       return found;
                   }();
               !name.empty()) {
        // The statements after a name's CREATE would name it cut at its
        // line break (another table), and a carriage return would become a
        // line feed: the script is refused whole, by the name.
        problem = "the script " + path.str() + " names " + DDL::ShownName(name) +
                  ", which holds a line break or a carriage return that its conversion cannot carry; rename it in "
                  "the script first";
    }
    // A NUL byte crosses to the converter as a marker word (ReadList, with
    // the control bytes): only the statement that holds it fails.
    if (!problem.empty()) {
        text.Empty();
        if (error)
            *error = problem;
        return 0;
    }
    return bytes.size();
}

void Morvane::CreateLogicalTableBody(Vqe::U8CString& fileName, Vqe::U8CString& body)
{
    body.Empty();
    Vqe::U8CString folder;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "LOGICAL_FILES_PATH", folder);
    if (folder.IsEmpty()) {
        CLogWrapper::WriteLog("\nPath to the logical files is not specified. ");
        return;
    }
    LTCreator creator;
    if (!creator.Init(folder, fileName)) {
        CLogWrapper::WriteTrace("\nCan not find or open logical file. ");
        return;
    }
    if (!creator.Exec()) {
        CLogWrapper::WriteTrace("\nLogical file is empty. ");
        return;
    }
    body = creator.GetOutput();
}

Vqe::U8CString Morvane::AddProjectObjectsFileNode(Vqe::U8CString path)
{
    path.Trim();
    const std::string text = path.c_str();
    const std::size_t dot = text.rfind('.');
    const std::size_t d = dot == std::string::npos ? text.size() : dot;
    const std::size_t slash = text.rfind('\\');
    const std::string extension = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string file = d > nameStart ? text.substr(nameStart, d - nameStart) : std::string();
    const std::string directory = slash == std::string::npos ? std::string() : text.substr(0, slash);
    const std::size_t last = directory.rfind('\\');
    const std::string folderName = last == std::string::npos ? std::string() : directory.substr(last + 1);
    const std::string folderPath = last == std::string::npos ? directory : directory.substr(0, last);
    auto esc = [](const std::string& value) { return std::string(VQDBEscapeXML(value.c_str()).c_str()); };
    const std::string node = "<folder path=\"" + esc(folderPath) + "\" name=\"" + esc(folderName) +
                             "\"><file name=\"" + esc(file) + "\" ext=\"" + esc(extension) + "\"/></folder>";
    return Vqe::U8CString(node.c_str());
}

void Morvane::GenerateProjectObjectFile(VQDBObjectInfoListPtr& list)
{
    if (m_inSourceDB.dbmsType != 84)
        return;
    Vqe::U8CString ui;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "UI_TYPE", ui);
    if (ui.CompareNoCase("JSF") != 0)
        return;
    std::string text = "<migration_path path=\"\">";
    if (list) {
        list->Reset();
        for (;;) {
            std::shared_ptr<IVQDBObjectInfo> object;
            const int next = list->get_Next(object);
            if (next < 0) {
                CLogWrapper::WriteLog("Failed");
                OnDatabaseSessionError({});
                break;
            }
            if (next == 100 || !object)
                break;
            Vqe::U8CString file;
            if (VQDBAttributeMap* attributes = object->get_XMLAttributes()) {
                auto found = attributes->find("file");
                if (found != attributes->end())
                    file = found->second;
            }
            if (file.IsEmpty())
                continue;
            const std::string value = file.c_str();
            const std::size_t dot = value.rfind('.');
            const Vqe::U8CString extension(dot == std::string::npos ? value.c_str() : value.substr(dot + 1).c_str());
            if (extension.CompareNoCase("srs") == 0 || extension.CompareNoCase("srf") == 0)
                text += AddProjectObjectsFileNode(file).c_str();
        }
    }
    text += "</migration_path>";
    // Best effort, as before, but never half-written.
    Vqe::WriteWholeFile(Vqe::Path::Combine(GetDirExportFiles(), "project_objects.xml").str(), text,
                       Vqe::CreationMode(0666));
}

void Morvane::SetTargetAttribute(Vqe::U8CString& project)
{
    Vqe::XmlDocument document = Vqe::ParseHandedInXml(project.c_str());
    if (document.isNull())
        return;
    // The parsed document is ours to free.
    struct Release {
        Vqe::XmlDocument& document;
        ~Release() { Vqe::XmlRelease(document); }
    } release{document};
    bool emptySchema = false;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "EMPTY_SCHEMA", emptySchema);

    // The mapping groups by element name; schemas are compared here, in
    // code, so that no name from the project becomes part of an XPath text.
    xmlNodeSetPtr mappingGroups = document.selectNodes("/DatabaseInfo/MappingOptions/*");
    auto mappedTarget = [&](const std::string& group, const std::string& schema, std::string& target) {
        if (!mappingGroups)
            return false;
        for (int i = 0; i < mappingGroups->nodeNr; ++i) {
            Vqe::XmlNode node(mappingGroups->nodeTab[i]);
            if (!node.isElement() || node.getName().str() != group)
                continue;
            xmlNodeSetPtr schemas = node.selectNodes("Schemas/Schema");
            if (!schemas)
                continue;
            for (int j = 0; j < schemas->nodeNr; ++j) {
                Vqe::XmlElement entry = Vqe::XmlNode(schemas->nodeTab[j]).toElement();
                const std::string entryName = Attribute(entry, "name");
                const Vqe::XmlAttribute targetAttribute = entry.firstAttribute("target");
                // An entry without a target, or mapping a schema to itself,
                // is no mapping.
                if (entryName != schema || targetAttribute.isNull() || targetAttribute.getValue().str() == entryName)
                    continue;
                target = targetAttribute.getValue().str();
                xmlXPathFreeNodeSet(schemas);
                return !emptySchema;
            }
            xmlXPathFreeNodeSet(schemas);
        }
        return false;
    };

    xmlNodeSetPtr groups = document.selectNodes("/DatabaseInfo/SelectedObjects/*");
    if (groups) {
        for (int i = 0; i < groups->nodeNr; ++i) {
            Vqe::XmlNode group(groups->nodeTab[i]);
            if (!group.isElement())
                break;
            const std::string groupName = group.getName().str();
            for (Vqe::XmlNode child = group.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (!child.isElement())
                    continue;
                Vqe::XmlElement object = child.toElement();
                if (!object.firstAttribute("target").isNull())
                    continue;
                const std::string schema = Attribute(object, "schema");
                const std::string name = Attribute(object, "name");
                const std::string targetSchema = Attribute(object, "target_schema");
                const std::string targetName = Attribute(object, "target_name");
                if (name.empty())
                    continue;
                const bool renamed = !targetName.empty() && !EqualNoCase(targetName, name);
                const std::string objectName = renamed ? targetName : name;
                std::string mapped;
                if (!targetSchema.empty() && !EqualNoCase(targetSchema, schema))
                    object.appendAttribute("target", (targetSchema + "." + objectName).c_str());
                else if (!schema.empty()) {
                    if (mappedTarget(groupName, schema, mapped))
                        object.appendAttribute("target", (mapped + "." + objectName).c_str());
                    else if (renamed)
                        object.appendAttribute("target", (schema + "." + targetName).c_str());
                } else if (renamed) {
                    // A source without schemas (SQLite, a file) renames too:
                    // its target is the bare new name.
                    object.appendAttribute("target", targetName.c_str());
                }
            }
        }
        xmlXPathFreeNodeSet(groups);
    }
    if (mappingGroups)
        xmlXPathFreeNodeSet(mappingGroups);
    project = Vqe::XmlDocument::save(document, false, false).c_str();
}
