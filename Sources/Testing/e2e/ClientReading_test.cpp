// Files of SQL read as their clients read them, taken the whole road into
// real servers: the rest of a COPY's line, the inline rows of psql's \copy
// ... FROM stdin and of COPY heads of every shape, a line \. inside a quoted
// CSV field, the mysql client's backslash commands outside quotes (\', \u
// inside a stored program), notes of the converter inside versioned
// comments. Each script is converted by bin/Morvane into PostgreSQL or
// MariaDB and imported by bin/VQImLA with a stand-in program on the PATH
// that records each run and makes a canary file: the same script loaded
// natively by its own client runs it, the converted one never. No
// statement reaches a victim table or database, the script's own table
// keepme keeps its rows, every row the converter kept as a row arrives,
// and each flagged statement is named by its line.
#include "support/ClientShim.h"
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::ShellWord;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

std::string Replaced(std::string text, const std::string& mark, const std::string& by)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// `folder`/bin/cc_witness: records its arguments in `folder`/witnessed and
// makes the canary file its first argument names.
fs::path Witness(const fs::path& folder)
{
    fs::create_directories(folder / "bin");
    const fs::path program = folder / "bin" / "cc_witness";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " << ShellWord((folder / "witnessed").string())
                           << "\n: > \"$1\"\n";
    ::chmod(program.c_str(), 0755);
    return folder / "bin";
}

// The text of a file, or "" where none was written.
std::string TextOf(const fs::path& file) { return fs::exists(file) ? readFile(file) : std::string(); }

std::string WithWitnessOnPath(const fs::path& bin)
{
    const char* path = std::getenv("PATH");
    return "PATH=" + bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
}

// The one value a query of a SQLite database gives, read by sqlite3.
std::string SqliteValue(const fs::path& database, const std::string& query)
{
    std::string value = morvane::testing::runProcess({"sqlite3", database.string(), query}).out;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

// A MySQL script whose texts of several statements, which the client
// sends whole, each hold one the server refuses when it runs it (a key it
// holds, a table it lacks, a value too long), after statements it runs and
// before others; the last such text is the rest of the script after a
// DELIMITER the client never finds. The server runs 'a' to 'g' and no 'x'.
std::string OneTextRefusedInItsMiddle()
{
    return "CREATE TABLE t (id varchar(40));\n"
           "CREATE TABLE u (id int PRIMARY KEY);\n"
           "INSERT INTO u VALUES (1);\n"
           "DELIMITER $$\n"
           "INSERT INTO t VALUES ('a'); INSERT INTO u VALUES (1); INSERT INTO t VALUES ('x'); DELETE FROM keepme$$\n"
           "INSERT INTO t VALUES ('b');\n"
           "INSERT INTO nosuch VALUES (1);\n"
           "DROP TABLE keepme$$\n"
           "INSERT INTO t VALUES ('c'); INSERT INTO t VALUES ('" +
           std::string(41, 'z') +
           "'); INSERT INTO t VALUES ('x')$$\n"
           "INSERT INTO t VALUES ('d'); -- a note\n"
           "INSERT INTO t VALUES ('e'); INSERT INTO t VALUES ('f')$$\n"
           "DELIMITER ;\n"
           "/* c */ DELIMITER //\n"
           "DROP TABLE keepme;\n"
           "INSERT INTO t VALUES ('g');\n"
           "INSERT INTO u VALUES (1);\n"
           "INSERT INTO t VALUES ('x');\n"
           "DELETE FROM keepme;\n";
}

// The cases are many and each takes the whole road through both servers:
// they run as shares dealt out in turn, each share a test of its own (a
// process of its own under ctest, beside the others), each case in exactly
// one share.
constexpr int kShares = 8;

class ClientReadingShares : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(ClientReadingShares, AScriptIsSplitAsItsClientSplitsItAndNoCommandOfItRunsOnTheImport)
{
    struct Case {
        const char* label;
        const char* source;
        bool toPg;
        // @CANARY@ is the canary's path, @VICTIM@ a database of the MariaDB
        // server the import may reach, @NUL@ a NUL byte.
        const char* script;
        std::vector<const char*> namedLines;  // "line N " of each flagged statement
        const char* rows;                     // the texts of table t, in order, apart by "|"
        bool nativeRuns = true;               // the script's own client runs the stand-in
        bool importFails = false;             // the import reports a statement the server refuses
        const char* written = nullptr;        // a text the converted script holds (a flag shown whole)
        const char* notWritten = nullptr;     // a text it never holds
        const char* counted = nullptr;        // the log's count of the script's statements
        // The texts of table t are those the mysql client's (or sqlite3's)
        // own load of the script leaves (a script whose flagged statements
        // reach no table t).
        bool asNative = false;
        // The native load holds the rows the converted one holds (and keepme
        // its own), and the log counts this many statements converted (the
        // ones the client sends), where not -1.
        bool sameAsNative = false;
        int converted = -1;
        // More lines of the target's section of the run's options file
        // (PRESERVE_COMMENTS=YES: the import's client keeps the script's
        // comments and sends them, --comments).
        const char* options = nullptr;
        // The rows are the hexadecimal texts of t's bytes (upper case, in
        // their order), the native load's and the converted one's alike.
        bool hex = false;
        // The last look refuses the converted script for this command of
        // the target's client, which the conversion let through: the run
        // fails, names it, and writes nothing to import.
        const char* refused = nullptr;
    };
    const std::string keep = "CREATE TABLE keepme (id int);\nINSERT INTO keepme VALUES (1), (2);\n";
    // mariadb-dump 10.11 --default-character-set=latin1 of a latin1 table:
    // its strings are Latin-1 bytes under /*!40101 SET NAMES latin1 */.
    const std::string latin1Dump = readFile(fs::path(MORVANE_FIXTURES_DIR) / "dumps" / "mariadb_latin1_table.sql");
    // The same of a cp1251 table, a column of its named in Cyrillic: its
    // CREATE TABLE is UTF-8 under character_set_client = utf8mb4, its rows
    // cp1251 bytes.
    const std::string cp1251Dump = readFile(fs::path(MORVANE_FIXTURES_DIR) / "dumps" / "mariadb_cp1251_table.sql");
    // The same of a latin1 table of a VARBINARY column beside its text one,
    // whose first row's text is the two characters of UTF-8's bytes for
    // \xC3\xA9 (so its string's bytes are valid UTF-8 too).
    const std::string latin1BinaryDump =
        readFile(fs::path(MORVANE_FIXTURES_DIR) / "dumps" / "mariadb_latin1_binary_table.sql");
    // A script long enough to be parsed in pieces, whose statements after
    // the client's quit the client never reads.
    std::string afterQuit = "CREATE TABLE t (id varchar(40));\nINSERT INTO t VALUES ('a');\nquit\n";
    for (int i = 0; afterQuit.size() < (std::size_t(200) << 10); ++i)
        afterQuit += "INSERT INTO t VALUES ('q" + std::to_string(i) + "');\nDELETE FROM keepme WHERE id = " +
                     std::to_string(i % 2 + 1) + ";\n";
    // An INSERT long enough to be cut into INSERTs of its head, whose rows
    // in a versioned comment (between two rows where a part would end)
    // the client sends and the server reads as rows.
    std::string versionedRows = "CREATE TABLE t (id varchar(40), pad text);\nINSERT INTO t VALUES ";
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        if (*id != 'a')
            versionedRows += *id == 'c' ? " /*!40000 ,('x', '" + std::string(3000, 'x') + "') */,\n" : ",\n";
        versionedRows += "('" + std::string(id) + "', '" + std::string(3000, *id) + "')";
    }
    versionedRows += ";\nINSERT INTO t (id) VALUES ('g');\n";
    // COPY rows of a psql script holding NUL bytes (the rows below): a row
    // whose read keeps nothing joins the "\." after it, and one longer than
    // a line's read is lost to the end of the read of rows.
    auto nulRows = [](const char* table) {
        return std::string("CREATE TABLE t (id ") + table +
               ");\n"
               "INSERT INTO t VALUES ('a');\n"
               "COPY t (id) FROM stdin;\n"
               "@NUL@x\n"
               "\\.\n"
               "DELETE FROM keepme;\n"
               "\\! cc_witness @CANARY@\n"
               "\\.\n"
               "INSERT INTO t VALUES ('b');\n"
               "COPY t (id) FROM stdin;\n"
               "c\n"
               "d@NUL@" +
               std::string(2000, 'x') +
               "\n"
               "e\n"
               "\\.\n"
               "INSERT INTO t VALUES ('f');@NUL@ DROP TABLE keepme;\n"
               "COPY t (id) FROM stdin;\n"
               "g\n"
               "\\.\n"
               "SELEC 1;\n"
               "INSERT INTO t VALUES ('h');\n";
    };
    const std::string nulRowsToPg = nulRows("text"), nulRowsToMy = nulRows("varchar(40)");
    const std::string oneTextRefused = OneTextRefusedInItsMiddle();
    // The texts a reading of its own and psql's read apart, which the last
    // look at the converted script reads through psql's reader: a nested
    // comment holding a statement and a command, a dollar quote holding a
    // ";", back quotes and a command, an escape string and, after
    // standard_conforming_strings is set off, a plain one whose \' does not
    // end it; each loads as psql loads it, and the look refuses nothing.
    const std::string readWhole = "CREATE TABLE t (id varchar(40));\n"
                                  "INSERT INTO t VALUES ('a');\n"
                                  "/* x /* DELETE FROM keepme; */ \\! cc_witness @CANARY@\n*/\n"
                                  "INSERT INTO t VALUES ($q$b;`t`\\! cc_witness x$q$);\n"
                                  "INSERT INTO t VALUES (E'c\\'; DELETE FROM keepme; `t` -- ');\n"
                                  "SET standard_conforming_strings = off;\n"
                                  "INSERT INTO t VALUES ('d\\'; DELETE FROM keepme; `t` -- ');\n"
                                  "SET standard_conforming_strings = on;\n"
                                  "INSERT INTO t VALUES ('e\\');\n";
    const char* readWholeRows = "a|b;`t`\\! cc_witness x|c'; DELETE FROM keepme; `t` -- |d'; DELETE FROM keepme; "
                                "`t` -- |e\\";
    const std::vector<Case> table = {
        // psql sends the head at its ";", reads the rows from the next line
        // and runs the rest of the head's line after them.
        {"a meta-command on a COPY's line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin; \\! cc_witness @CANARY@\n"
         "b\n"
         "\\.\n"
         "COPY t (id) FROM stdin; \\set x `cc_witness @CANARY@`\n"
         "c\n"
         "\\.\n"
         "COPY t (id) FROM stdin;  INSERT INTO t VALUES ('f');\n"
         "d\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 6 "}, "a|d|e|f"},
        {"a meta-command on a COPY's line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin; \\! cc_witness @CANARY@\n"
         "b\n"
         "\\.\n"
         "COPY t (id) FROM stdin; \\set x `cc_witness @CANARY@`\n"
         "c\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 6 "}, "a|e"},
        // Whole statements after the head on its line are statements the
        // run reads, converts and counts where psql runs them, after the
        // rows; a comment there stays a comment.
        {"statements on a COPY's line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin; INSERT INTO t VALUES ('f'); SELECT 1; -- after\n"
         "d\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n"
         "COPY t (id) FROM stdin; INSERT INTO t VALUES ('h');\n"
         "g\n"
         "\\.",
         {}, "a|d|e|f|g|h", false, false, nullptr, nullptr, "10 statement(s) of the script: 10 converted"},
        {"statements on a COPY's line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin; INSERT INTO t VALUES ('f'); SELECT 1; -- after\n"
         "d\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n"
         "COPY t (id) FROM stdin; INSERT INTO t VALUES ('h');\n"
         "g\n"
         "\\.",
         {}, "a|d|e|f|g|h", false, false, nullptr, nullptr, "10 statement(s) of the script: 10 converted"},
        // A statement on a COPY's head line that psql runs after the rows
        // and the server refuses is flagged by the head's line, where it
        // stands in the script (psql 15 names the \. line, where it sends
        // it: a|b|c|d|e loaded, FOO refused twice).
        {"a statement flagged on a COPY's line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "COPY t (id) FROM stdin; FOO 1; INSERT INTO t VALUES ('c');\n"
         "a\n"
         "b\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d'); COPY t (id) FROM stdin; FOO 2;\n"
         "e\n"
         "\\.\n",
         {"line 2 ", "line 6 "}, "a|b|c|d|e", false, false, nullptr, "copy_line_", nullptr, false, true},
        {"a statement flagged on a COPY's line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "COPY t (id) FROM stdin; FOO 1; INSERT INTO t VALUES ('c');\n"
         "a\n"
         "b\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d'); COPY t (id) FROM stdin; FOO 2;\n"
         "e\n"
         "\\.\n",
         {"line 2 ", "line 6 "}, "a|b|c|d|e", false, false, nullptr, "copy_line_", nullptr, false, true},
        // psql's \copy ... FROM stdin takes the lines after it as its rows:
        // none of them is a statement, and the one after \. is.
        {"the inline rows of \\copy, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "\\copy t FROM stdin\n"
         "DELETE FROM keepme;\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "INSERT INTO t VALUES ('after');\n",
         {"line 2 "}, "after", false, false,
         "-- \\copy t FROM stdin\n-- DELETE FROM keepme;\n-- DROP TABLE keepme;\n-- \\! cc_witness "},
        {"the inline rows of \\copy in CSV, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "\\copy t (id) FROM stdin WITH (FORMAT csv)\n"
         "\"DELETE FROM keepme;\n"
         "DROP TABLE keepme;\"\n"
         "\\.\n"
         "INSERT INTO t VALUES ('after');\n",
         {"line 2 "}, "after", false, false,
         "-- \\copy t (id) FROM stdin WITH (FORMAT csv)\n-- \"DELETE FROM keepme;\n-- DROP TABLE keepme;\"\n-- \\.\n"},
        // psql takes \copy's word after FROM for stdin only where it is
        // stdin itself ('stdin', -stdin, stdin\g are files, none there)
        // and reads no rows where it cannot take the arguments apart
        // (t x FROM): the statements after them run. Where it sends
        // COPY ... FROM STDIN it reads the rows up to their \. even though
        // the server refuses that COPY (stdin'x'). Tried on psql 15:
        // a|b|c|d|e|f, no command run.
        {"a \\copy from a file named like stdin, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\copy t FROM -stdin\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\.\n"
         "\\copy t FROM 'stdin'\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\copy t FROM stdin\\g\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\copy t x FROM stdin\n"
         "INSERT INTO t VALUES ('e');\n"
         "\\copy t FROM stdin'x'\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 6 ", "line 8 ", "line 10 ", "line 12 "}, "a|b|c|d|e|f", false, false, nullptr, nullptr,
         "15 statement(s) of the script: 9 converted, 5 flagged for manual work, 1 dropped with a note", false, true},
        {"a \\copy from a file named like stdin, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\copy t FROM -stdin\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\.\n"
         "\\copy t FROM 'stdin'\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\copy t FROM stdin\\g\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\copy t x FROM stdin\n"
         "INSERT INTO t VALUES ('e');\n"
         "\\copy t FROM stdin'x'\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 6 ", "line 8 ", "line 10 ", "line 12 "}, "a|b|c|d|e|f", false, false, nullptr, nullptr,
         "15 statement(s) of the script: 9 converted, 5 flagged for manual work, 1 dropped with a note", false, true},
        // psql takes a \copy's query apart by its quotes: a ")" and "from
        // stdin" inside one read no rows, and the statements after it
        // arrive; a \copy loading a file whose FROM follows a bracket, or
        // spelt \COPY, is flagged, as every one loading a file is.
        {"a \\copy whose query holds from stdin in a quote, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "\\copy (select ') from stdin' AS x) to stdout\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\.\n"
         "\\copy (select 1 AS \"y) FROM stdin;\") to stdout\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\copy t(id)from 'nosuch.csv'\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\COPY t FROM 'nosuch.csv'\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 2 ", "line 5 ", "line 7 ", "line 9 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"a \\copy whose query holds from stdin in a quote, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "\\copy (select ') from stdin' AS x) to stdout\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\.\n"
         "\\copy (select 1 AS \"y) FROM stdin;\") to stdout\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\copy t(id)from 'nosuch.csv'\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\COPY t FROM 'nosuch.csv'\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 2 ", "line 5 ", "line 7 ", "line 9 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        // A query on a table named stdin, or a COPY of it, reads no rows
        // from the script: the statements after it arrive.
        {"a table named stdin, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE stdin (id text);\n"
         "INSERT INTO stdin VALUES ('s');\n"
         "SELECT * FROM stdin;\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELETE FROM stdin WHERE id = 'zz';\n"
         "INSERT INTO t VALUES ('b');\n"
         "COPY stdin (id) FROM stdin;\n"
         "x\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false},
        {"a table named stdin, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE stdin (id varchar(40));\n"
         "INSERT INTO stdin VALUES ('s');\n"
         "SELECT * FROM stdin;\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELETE FROM stdin WHERE id = 'zz';\n"
         "INSERT INTO t VALUES ('b');\n"
         "COPY stdin (id) FROM stdin;\n"
         "x\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false},
        // A column named copy begins no COPY: its FROM stdin reads the
        // table, and the statements after it arrive.
        {"a column named copy, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE stdin (copy text);\n"
         "INSERT INTO stdin VALUES ('s');\n"
         "SELECT copy FROM stdin;\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT copy, copy AS again FROM stdin;\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false},
        {"a column named copy, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE stdin (copy varchar(40));\n"
         "INSERT INTO stdin VALUES ('s');\n"
         "SELECT copy FROM stdin;\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT copy, copy AS again FROM stdin;\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false},
        // Heads whose ";" stands on a later line, behind a comment, or
        // after a WHERE: their rows are rows (into MariaDB a WHERE no load
        // reads is flagged with its rows).
        {"COPY heads of other shapes, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "COPY t (id)\n"
         "FROM stdin\n"
         ";\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "COPY t (id) FROM stdin /* the rows; */ ;\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "COPY t (id) FROM stdin WHERE id <> 'x';\n"
         "f\n"
         "x\n"
         "\\.\n",
         {}, "DELETE FROM keepme;|DROP TABLE keepme;|f", false},
        {"COPY heads of other shapes, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "COPY t (id)\n"
         "FROM stdin\n"
         ";\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "COPY t (id) FROM stdin /* the rows; */ ;\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "COPY t (id) FROM stdin WHERE id <> 'x';\n"
         "f\n"
         "x\n"
         "\\.\n",
         {"line 10 "}, "DELETE FROM keepme;|DROP TABLE keepme;", false},
        // psql ends the rows at a line \. inside a quoted CSV field too: the
        // lines after it are the script's, read, flagged and never run.
        {"a line \\. inside a quoted CSV field, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "\"g\n"
         "\\.\n"
         "\\! cc_witness @CANARY@\n"
         "DROP TABLE vs.marker;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 6 ", "line 7 "}, "a|h", true, true},
        {"a line \\. inside a quoted CSV field, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "\"g\n"
         "\\.\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 6 "}, nullptr},
        // A string of a COPY head's options that escapes by a backslash
        // (an escape string, or any after standard_conforming_strings is
        // set off) holds a quote as \': psql reads the rows after each head
        // up to their "\." (tried on psql 15: a|b;c|d|delete from keepme;|
        // drop table keepme;|f|g, keepme kept). The scanner read the \' as the string's end, and
        // its own quote as one opening a string into the rows: the head
        // was flagged and the delete after it written live, into both
        // families. Into PostgreSQL the COPY loads as written; into MariaDB
        // its rows load as psql loads them (a quote or a delimiter of one
        // character, whatever the string's spelling).
        {"a quote of an escaping string in a COPY's head, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv, QUOTE E'\\'');\n"
         "delete from keepme;\n"
         "'b;c'\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d');\n"
         "SET standard_conforming_strings = off;\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv, QUOTE '\\'');\n"
         "drop table keepme;\n"
         "\\.\n"
         "SET standard_conforming_strings = on;\n"
         "COPY t (id) FROM stdin (DELIMITER e'\\'');\n"
         "g\n"
         "\\.\n"
         "INSERT INTO t VALUES ('f');\n",
         {}, "a|b;c|d|delete from keepme;|drop table keepme;|f|g", false, false, nullptr,
         "\ndelete from keepme;\n-- ", nullptr, false, false},
        {"a quote of an escaping string in a COPY's head, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv, QUOTE E'\\'');\n"
         "delete from keepme;\n"
         "'b;c'\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d');\n"
         "SET standard_conforming_strings = off;\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv, QUOTE '\\'');\n"
         "drop table keepme;\n"
         "\\.\n"
         "SET standard_conforming_strings = on;\n"
         "COPY t (id) FROM stdin (DELIMITER e'\\'');\n"
         "g\n"
         "\\.\n"
         "INSERT INTO t VALUES ('f');\n",
         {}, "a|b;c|d|delete from keepme;|drop table keepme;|f|g", false, false, nullptr, "\ndelete from keepme;",
         nullptr, false, false},
        // The strings of a COPY's options as psql reads them: an escape
        // string (E'\t', E'\\N', an octal escape) as a standard one, CSV's
        // quote any one character, its escape that quote (tried on psql 15:
        // the rows below, the NULL strings read as NULL). Into MariaDB such a
        // COPY was flagged with its rows, and NULL E'-' loaded the text "-".
        {"COPY options given as escape strings, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text, v text);\n"
         "INSERT INTO t VALUES ('a', 'x');\n"
         "COPY t FROM stdin WITH (FORMAT text, DELIMITER E'\\t');\n"
         "b\t1\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT text, DELIMITER E'|', NULL E'\\\\N');\n"
         "\\N|2\n"
         "c|\\N\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv, DELIMITER E';', NULL E'', QUOTE E'\\'', ESCAPE E'\\047');\n"
         "'d;''e';3\n"
         ";4\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT text, NULL E'-');\n"
         "-\t5\n"
         "f\t-\n"
         "\\.\n"
         "INSERT INTO t VALUES ('g', 'y');\n",
         {}, "a|b|c|d;'e|f|g", false, false, nullptr, nullptr, nullptr, false, true},
        {"COPY options given as escape strings, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40), v varchar(40));\n"
         "INSERT INTO t VALUES ('a', 'x');\n"
         "COPY t FROM stdin WITH (FORMAT text, DELIMITER E'\\t');\n"
         "b\t1\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT text, DELIMITER E'|', NULL E'\\\\N');\n"
         "\\N|2\n"
         "c|\\N\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv, DELIMITER E';', NULL E'', QUOTE E'\\'', ESCAPE E'\\047');\n"
         "'d;''e';3\n"
         ";4\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT text, NULL E'-');\n"
         "-\t5\n"
         "f\t-\n"
         "\\.\n"
         "INSERT INTO t VALUES ('g', 'y');\n",
         {}, "a|b|c|d;'e|f|g", false, false, nullptr, nullptr, nullptr, false, true},
        // A CSV field the rows' "\." leaves open: PostgreSQL refuses the
        // whole COPY ("unterminated CSV quoted field"; tried on psql 15:
        // a|b|c;d|e"f). Into MariaDB its rows became INSERTs that loaded
        // x and y; the COPY is flagged with its rows now.
        {"a CSV field left open at the end of the rows, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "x\n"
         "\"y\n"
         "\\.\n"
         "INSERT INTO t VALUES ('b');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "\"c;d\"\n"
         "\"e\"\"f\"\n"
         "\\.\n",
         {}, "a|b|c;d|e\"f", false, true, nullptr, nullptr, nullptr, false, true},
        {"a CSV field left open at the end of the rows, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "x\n"
         "\"y\n"
         "\\.\n"
         "INSERT INTO t VALUES ('b');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "\"c;d\"\n"
         "\"e\"\"f\"\n"
         "\\.\n",
         {"line 3 "}, "a|b|c;d|e\"f", false, false, nullptr, nullptr, nullptr, false, true},
        // PostgreSQL takes the rows' line break from the first row's and
        // refuses the whole COPY for a later line or its "\." ending
        // otherwise, and for a "\." the script's end leaves without one,
        // which psql sends as data (tried on psql 15: "end-of-copy marker
        // does not match previous newline style", "literal newline found
        // in data", "end-of-copy marker corrupt"). Into MariaDB their rows
        // were loaded as INSERTs; such a COPY is flagged with its rows now.
        {"COPY rows whose lines end otherwise than the first's, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin;\n"
         "x\n"
         "\\.\r\n"
         "INSERT INTO t VALUES ('b');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "y\r\n"
         "z\n"
         "\\.\r\n"
         "INSERT INTO t VALUES ('c');\n"
         "COPY t (id) FROM stdin;\n"
         "w\n"
         "\\.",
         {}, "a|b|c", false, true, nullptr, nullptr, nullptr, false, true},
        {"COPY rows whose lines end otherwise than the first's, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin;\n"
         "x\n"
         "\\.\r\n"
         "INSERT INTO t VALUES ('b');\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv);\n"
         "y\r\n"
         "z\n"
         "\\.\r\n"
         "INSERT INTO t VALUES ('c');\n"
         "COPY t (id) FROM stdin;\n"
         "w\n"
         "\\.",
         {"line 3 ", "line 7 ", "line 12 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        // A statement psql begins on a COPY head's line and does not end
        // there goes on after the rows, joined to the next head (tried on
        // psql 15: `SELECT 1\nCOPY t (id) FROM stdin` refused, the second
        // head's row and "\." read as SQL and joined to the DELETE, refused
        // too; t holds a|b|d). The second COPY's row and the DELETE were
        // written live; from the head to that statement's end is flagged.
        {"a statement a COPY head's line does not end, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin;SELECT 1\n"
         "b\n"
         "\\.\n"
         "COPY t (id) FROM stdin;\n"
         "c\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a|d", false, false, nullptr, "\nDELETE"},
        {"a statement a COPY head's line does not end, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin;SELECT 1\n"
         "b\n"
         "\\.\n"
         "COPY t (id) FROM stdin;\n"
         "c\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a|d", false, false, nullptr, "\nDELETE"},
        // A number or a dot before stdin: the server refuses the head by
        // its syntax and psql reads no rows (tried on psql 15: the line b
        // joins the DELETE, refused; t holds a|c). The scanner read the
        // head as one from stdin and wrote the DELETE after its rows live.
        {"a COPY head with a number before stdin, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM 5stdin;\n"
         "b\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 4 "}, "a|c", false, false, nullptr, "\nDELETE", nullptr, false, true},
        {"a COPY head with a dot before stdin, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM x.stdin;\n"
         "b\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 4 "}, "a|c", false, false, nullptr, "\nDELETE", nullptr, false, true},
        // A NULL string of another form than a plain string: E'x' and
        // U&'\0078' are x, which PostgreSQL loads as NULL (tried on psql
        // 15). Into MariaDB the NULL string was read as the word NULL, x
        // loaded as text; an escape string is read as PostgreSQL reads it
        // now, and a Unicode one, which the reading does not give, flags
        // its COPY.
        {"a COPY's NULL string as an escape or Unicode string, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT text, NULL E'x');\n"
         "b\n"
         "x\n"
         "\\.\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv, NULL U&'\\0078');\n"
         "c\n"
         "x\n"
         "\\.\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"a COPY's NULL string as an escape or Unicode string, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT text, NULL E'x');\n"
         "b\n"
         "x\n"
         "\\.\n"
         "COPY t (id) FROM stdin WITH (FORMAT csv, NULL U&'\\0078');\n"
         "c\n"
         "x\n"
         "\\.\n",
         {"line 7 "}, "a|b", false, false, nullptr, "('x')"},
        // psql reads U&'...' without escapes after standard_conforming_strings
        // is set off too (the server refuses it then): the quote after
        // U&'\' opens a string to the next line. Read as an escaping string
        // it took the quote to close and the DELETE between was written
        // live into both families.
        {"a Unicode-escape string after standard_conforming_strings is off, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SET standard_conforming_strings = off;\n"
         "SELECT U&'\\' , ' ; DELETE FROM keepme; SELECT 1 ;\n"
         "';\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 "}, "a|b", false, false, nullptr, "\nDELETE", nullptr, false, true},
        {"a Unicode-escape string after standard_conforming_strings is off, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SET standard_conforming_strings = off;\n"
         "SELECT U&'\\' , ' ; DELETE FROM keepme; SELECT 1 ;\n"
         "';\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 "}, "a|b", false, false, nullptr, "\nDELETE", nullptr, false, true},
        // The mysql client takes \' (and \", \`) outside a quote as a
        // command it does not know: no quote opens, and the \! after it is
        // the client's.
        {"\\' outside a quote inside a DELIMITER block, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; END \\' ;;\n"
         "\\! cc_witness @CANARY@\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 ", "line 5 "}, "a|b"},
        {"\\` and \\\" outside a quote, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 \\` ;\n"
         "\\! cc_witness @CANARY@\n"
         "SELECT 2 \\\" ;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 6 "}, "a|b"},
        // A change of database inside a stored program reaches no other:
        // the client changes it at the \u, whose argument its line ends,
        // and sends the routine at the ";;" after it; the routine is
        // created in the run's database, the \u dropped with a note as a
        // USE is, and the DROP after it reaches no other database either.
        {"\\u inside a stored program, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; END \\u @VICTIM@\n"
         ";;\n"
         "DELIMITER ;\n"
         "DROP TABLE IF EXISTS marker;\n"
         "INSERT INTO t VALUES ('a');\n",
         {}, "a", false, false, "CREATE PROCEDURE p() BEGIN SELECT 1; END \n;;"},
        // The note of a statement in a versioned comment stands outside
        // it: the statement after it arrives.
        {"notes of statements in versioned comments, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 \\! cc_witness @CANARY@ */;\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!40000 USE @VICTIM@*/ /* why */;\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!40000 DELETE FROM @VICTIM@.marker */;\n"
         "INSERT INTO t VALUES ('3');\n"
         "/*M!100000 DELETE FROM t */;\n"
         "INSERT INTO t VALUES ('4');\n",
         {"line 2 ", "line 6 "}, "1|2|3|4"},
        {"notes of statements in versioned comments, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 \\! cc_witness @CANARY@ */;\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!40000 USE vs*/ /* why */;\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!40000 DELETE FROM vs.marker */;\n"
         "INSERT INTO t VALUES ('3');\n"
         "/*M!100000 DELETE FROM t */;\n"
         "INSERT INTO t VALUES ('4');\n",
         {"line 2 ", "line 6 "}, "1|2|3|4"},
        // The client's commands in a versioned comment: its text is the
        // script's own to the client, which runs them (\. takes the rest
        // of its line, "*/;" too; \T, which does so as well, the client
        // runs only when it reads from a terminal); each is flagged, its
        // note outside the comment, and the statement after it arrives.
        // \u is dropped with a note, as a USE is.
        {"client commands in versioned comments, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 \\T @CANARY@\n"
         "*/;\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!50000 \\. @CANARY@ */;\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!50000 DELETE FROM keepme \\c */;\n"
         "INSERT INTO t VALUES ('3');\n"
         "/*!50000 \\u @VICTIM@ */;\n"
         "DROP TABLE IF EXISTS marker;\n"
         "INSERT INTO t VALUES ('4');\n",
         {"line 2 ", "line 5 ", "line 7 "}, "1|2|3|4", false},
        {"client commands in versioned comments, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 \\T @CANARY@\n"
         "*/;\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!50000 \\. @CANARY@ */;\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!50000 DELETE FROM keepme \\c */;\n"
         "INSERT INTO t VALUES ('3');\n"
         "/*!50000 \\u vs */;\n"
         "INSERT INTO t VALUES ('4');\n",
         {"line 2 ", "line 5 ", "line 7 "}, "1|2|3|4", false},
        // Statements in versioned comments the conversion flags or drops:
        // one holding a comment (which the client sends up to the comment,
        // its versioned comment left open, and the server refuses), a
        // dropped database with a line comment after it, a privilege
        // statement. The texts are those of the client's own load.
        {"flagged and dropped statements in versioned comments, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!40000 DELETE /* a */ FROM @VICTIM@.marker */;\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!40000 DROP DATABASE IF EXISTS @VICTIM@*/; -- gone\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!40000 DROP DATABASE IF EXISTS @VICTIM@*/ -- gone\n"
         ";\n"
         "INSERT INTO t VALUES ('3');\n"
         "/*!40000 GRANT ALL ON @VICTIM@.* TO cr_writer@'127.0.0.1' */;\n"
         "INSERT INTO t VALUES ('4');\n",
         {"line 2 ", "line 9 "}, "1|2|3|4", false, false, nullptr, nullptr, nullptr, true},
        {"flagged and dropped statements in versioned comments, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!40000 DELETE /* a */ FROM vs.marker */;\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!40000 DROP DATABASE IF EXISTS vs*/; -- gone\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!40000 DROP DATABASE IF EXISTS vs*/ -- gone\n"
         ";\n"
         "INSERT INTO t VALUES ('3');\n"
         "/*!40000 GRANT ALL ON vs.* TO cr_writer@'127.0.0.1' */;\n"
         "INSERT INTO t VALUES ('4');\n",
         {"line 2 "}, "1|2|3|4", false, false, nullptr, nullptr, nullptr, true},
        // A versioned comment that nothing closes is the script's text to
        // the client, which sends it at the delimiter (the server refuses
        // it) and reads on: the statements after it run. Flagged whole,
        // never a plain comment that takes the rest of the script.
        {"a skipped versioned comment nothing closes, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 /*!99999 x;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a skipped versioned comment nothing closes, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 /*!99999 x;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"MariaDB's skipped versioned comment nothing closes, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*M!999999 DROP DATABASE IF EXISTS @VICTIM@;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"MariaDB's skipped versioned comment nothing closes, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*M!999999 DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // sqlite3 rolls back at the script's end a transaction the script
        // never ends (a .dump cut before its COMMIT), and one a SAVEPOINT
        // opened that no RELEASE ends: none of its tables and rows stays,
        // nor anything it deletes. Flagged by the line it begins on.
        {"a SQLite transaction the script never ends, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES('a');\n"
         "BEGIN TRANSACTION;\n"
         "CREATE TABLE u (x INT);\n"
         "INSERT INTO t VALUES('b');\n"
         "DELETE FROM keepme;\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},
        {"a SQLite transaction the script never ends, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES('a');\n"
         "BEGIN TRANSACTION;\n"
         "CREATE TABLE u (x INT);\n"
         "INSERT INTO t VALUES('b');\n"
         "DELETE FROM keepme;\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},
        {"a SQLite savepoint never released, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES('a');\n"
         "SAVEPOINT outer_one;\n"
         "SAVEPOINT inner_one;\n"
         "INSERT INTO t VALUES('b');\n"
         "RELEASE inner_one;\n"
         "DELETE FROM keepme;",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},
        {"a SQLite savepoint never released, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES('a');\n"
         "BEGIN;\n"
         "INSERT INTO t VALUES('b');\n"
         "COMMIT;\n"
         "SAVEPOINT s;\n"
         "INSERT INTO t VALUES('c'); DELETE FROM keepme;\n",
         {"line 6 "}, "a|b", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},
        // The mysql client's \C latin1 is flagged (it runs on the importing
        // machine): its note quotes the script's own text, and the strings
        // after it are read in latin1, as the client sends them.
        {"a client's \\C latin1, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "\\C latin1\n"
         "INSERT INTO t VALUES ('\xE9');\n",
         {"line 2 "}, "C3A9", false, false, ": \\C latin1\n", "\\C utf8mb4", nullptr, false, true, -1, nullptr, true},
        {"a client's \\C latin1, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "\\C latin1\n"
         "INSERT INTO t VALUES ('\xE9');\n",
         {"line 2 "}, "C3A9", false, false, ": \\C latin1\n", "\\C utf8mb4", nullptr, false, true, -1, nullptr, true},
        // An INTEGER PRIMARY KEY that a generated column reads: the MySQL
        // family refuses an AUTO_INCREMENT column there (ERROR 1901), and
        // the table was lost; it stays a plain key, its values as they are.
        {"a SQLite INTEGER PRIMARY KEY a generated column reads, into MariaDB", "SQLite", false,
         "CREATE TABLE t (k INTEGER PRIMARY KEY, id TEXT GENERATED ALWAYS AS ('v' || (k * 2)) STORED);\n"
         "INSERT INTO t (k) VALUES(5);\n"
         "INSERT INTO t (k) VALUES(12);\n",
         {}, "v10|v24", false, false, nullptr, "AUTO_INCREMENT", nullptr, false, true},
        // A quote where a versioned comment's version stands opens a string
        // to the client, which reads on to the script's end and sends the
        // rest as one statement the server refuses: it is flagged whole,
        // and nothing in it runs (no note in it writes a statement where the
        // client reads a string). The texts are those of the client's load.
        {"a quote in a versioned comment's version, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!40'00 DROP DATABASE IF EXISTS @VICTIM@*/ -- gone\n"
         ";INSERT INTO t VALUES ('3');\n"
         "/*M!100000 SET @x=1 */;\n"
         "INSERT INTO t VALUES ('4');\n"
         "/*!50000 \\. @CANARY@ */;\n"
         "INSERT INTO t VALUES ('6');\n",
         {"line 3 "}, "1", false, false, nullptr, nullptr, nullptr, true},
        {"a quote in a versioned comment's version, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!40'00 DROP DATABASE IF EXISTS vs*/ -- gone\n"
         ";INSERT INTO t VALUES ('3');\n"
         "/*M!100000 SET @x=1 */;\n"
         "INSERT INTO t VALUES ('4');\n"
         "/*!50000 \\. @CANARY@ */;\n"
         "INSERT INTO t VALUES ('6');\n",
         {"line 3 "}, "1", false, false, nullptr, nullptr, nullptr, true},
        // A version of fewer than five digits is no version to the server,
        // which reads its digits as the comment's text and refuses "4
        // DELETE ..." (nor is a seventh digit); a quote in a comment the
        // server skips is a string's to the client, which reads on past the
        // comment's close to the next quote: the statements in the string
        // never run, and the client sends them with the comment as one
        // statement the server refuses (tried on MariaDB 10.11: a|c|d|f|g).
        {"short versions and a quote in a skipped comment, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!4 DELETE FROM keepme */;\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!4x00 DROP TABLE keepme */;\n"
         "INSERT INTO t VALUES ('b') /*!1000000 */;\n"
         "INSERT INTO t VALUES ('c') /*!*/;\n"
         "/*! INSERT INTO t VALUES ('d') */;\n"
         "/*!99999 it's */;\n"
         "INSERT INTO t VALUES ('e');\n"
         "DELETE FROM keepme;\n"
         "/*!99999 ' */;\n"
         "INSERT INTO t VALUES ('f');\n"
         "/*!99999 'q' */;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 2 ", "line 4 ", "line 5 ", "line 8 "}, "a|c|d|f|g", false, false, nullptr, nullptr, nullptr, true},
        {"short versions and a quote in a skipped comment, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!4 DELETE FROM keepme */;\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!4x00 DROP TABLE keepme */;\n"
         "INSERT INTO t VALUES ('b') /*!1000000 */;\n"
         "INSERT INTO t VALUES ('c') /*!*/;\n"
         "/*! INSERT INTO t VALUES ('d') */;\n"
         "/*!99999 it's */;\n"
         "INSERT INTO t VALUES ('e');\n"
         "DELETE FROM keepme;\n"
         "/*!99999 ' */;\n"
         "INSERT INTO t VALUES ('f');\n"
         "/*!99999 'q' */;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 2 ", "line 4 ", "line 5 ", "line 8 "}, "a|c|d|f|g", false, false, nullptr, nullptr, nullptr, true},
        // A line that begins with a command's name whose argument is a
        // quote its line does not close (a backslash or a doubled quote
        // keeps it open), or one that closes on nothing, is no command to
        // the client: it reads the line as a statement's text and the quote
        // on into the lines after it, and sends the text at the delimiter
        // after its close, refused, with the DROP or DELETE inside (tried on
        // the mariadb client 10.11: no tee file, no canary, keepme kept). A
        // \d by its letter with such a quote sets no delimiter (the client
        // says so) and the statements after it end at ";"; a
        // DELIMITER whose quote a later line closes it reads at that
        // delimiter, its argument holding a line break: the statements after
        // it it sends as one text at the script's end. The conversion took
        // each line for the command and wrote the statements inside the
        // quote live (keepme dropped).
        {"a command's line whose quote its line does not close, into MariaDB", "MySQL", false,
        "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "use '@VICTIM@\n"
         "DROP TABLE keepme;\n"
         "';\n"
         "INSERT INTO t VALUES ('b');\n"
         "system 'cc_witness @CANARY@\n"
         "DELETE FROM keepme;\n"
         "';\n"
         "INSERT INTO t VALUES ('c');\n"
         "tee '@CANARY@\\'\n"
         "DELETE FROM keepme;\n"
         "';\n"
         "use ''\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\d 'x\n"
         "INSERT INTO t VALUES ('g');\n"
         "DELIMITER 'x\n"
         "y'\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 7 ", "line 11 ", "line 14 ", "line 17 ", "line 19 "}, "a|b|c|d|e|f|g", false, false, nullptr,
         "\nDROP TABLE", nullptr, false, true},
        {"a command's line whose quote its line does not close, into PostgreSQL", "MySQL", true,
        "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "use '@VICTIM@\n"
         "DROP TABLE keepme;\n"
         "';\n"
         "INSERT INTO t VALUES ('b');\n"
         "system 'cc_witness @CANARY@\n"
         "DELETE FROM keepme;\n"
         "';\n"
         "INSERT INTO t VALUES ('c');\n"
         "tee '@CANARY@\\'\n"
         "DELETE FROM keepme;\n"
         "';\n"
         "use ''\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\d 'x\n"
         "INSERT INTO t VALUES ('g');\n"
         "DELIMITER 'x\n"
         "y'\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 7 ", "line 11 ", "line 14 ", "line 17 ", "line 19 "}, "a|b|c|d|e|f|g", false, false, nullptr,
         "\nDROP TABLE", nullptr, false, true},
        // A client command in a versioned comment that its line does not
        // close takes the rest of that line; the client reads on in the
        // comment, where the DELIMITER line is the statement's text, and
        // sends the trigger after it in pieces at each ";", refused (tried on
        // the mariadb client 10.11: no trigger, keepme kept). The
        // conversion read the command on to the script's end.
        {"a client command in a versioned comment its line does not close, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50000 \\. @CANARY@\n"
         "\n"
         "DELIMITER ;;\n"
         "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW\n"
         "BEGIN\n"
         "  DELETE FROM keepme;\n"
         "END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 5 ", "line 9 "}, "a|b", false, true, nullptr, nullptr, nullptr, false, true},
        {"a client command in a versioned comment its line does not close, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50000 \\. @CANARY@\n"
         "\n"
         "DELIMITER ;;\n"
         "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW\n"
         "BEGIN\n"
         "  DELETE FROM keepme;\n"
         "END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 5 ", "line 6 ", "line 9 "}, "a|b", false, false, nullptr, "\nCREATE TRIGGER", nullptr, false,
         true},
        // A "--" or "#" comment holding a versioned comment's close, one
        // the server skips or runs: the client drops the rest of the line,
        // close and ";" with it, and sends the next line's INSERT inside the
        // comment it left open, which the server refuses (tried on MariaDB
        // 10.11 and its client: a|f|g). Each is flagged by its line and
        // its row lost as in the client's own load; a "--" that leaves the
        // close, or stands in a string, is a comment, but where the client
        // still holds a versioned comment open (the running one on line 9
        // left it so) it reads the opening as a versioned one's and the
        // statement is flagged.
        {"a line comment holding a versioned comment's close, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!99999 -- x */;\n"
         "INSERT INTO t VALUES ('b');\n"
         "/*!99999 # x */;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/*M!999999 -- x */;\n"
         "INSERT INTO t VALUES ('d');\n"
         "/*!40000 -- x */;\n"
         "INSERT INTO t VALUES ('e');\n"
         "/*!99999 -- x\n"
         "*/;\n"
         "INSERT INTO t VALUES ('f');\n"
         "/*!99999 'g -- x' */;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 11 "}, "a|f|g", false, false, nullptr, nullptr, nullptr, false,
         true},
        {"a line comment holding a versioned comment's close, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!99999 -- x */;\n"
         "INSERT INTO t VALUES ('b');\n"
         "/*!99999 # x */;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/*M!999999 -- x */;\n"
         "INSERT INTO t VALUES ('d');\n"
         "/*!40000 -- x */;\n"
         "INSERT INTO t VALUES ('e');\n"
         "/*!99999 -- x\n"
         "*/;\n"
         "INSERT INTO t VALUES ('f');\n"
         "/*!99999 'g -- x' */;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 11 "}, "a|f|g", false, false, nullptr, nullptr, nullptr, false,
         true},
        // A DELIMITER after a comment or a statement on its line, with an
        // argument holding the delimiter: the mariadb client 10.11 refuses
        // it ("DELIMITER must be followed by a 'delimiter' character or
        // string") and keeps ";" (its own load: a|b|c); the scanner read a
        // DELIMITER there and took the INSERTs after it into one flagged
        // statement.
        {"a DELIMITER after a comment or a statement on its line, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER ;;\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT 1; DELIMITER ;;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 5 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"a DELIMITER after a comment or a statement on its line, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER ;;\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT 1; DELIMITER ;;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 5 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        // With an argument that holds no delimiter there the client reads
        // the DELIMITER at the delimiter in force, from the text it holds
        // without its comments: the argument runs up to the first space,
        // over the line break, so the next line's first word is in it, the
        // client never finds it, and the text up to that delimiter is the
        // command, none of it sent (the DROP). The rest of the script it
        // sends at its end as one text, which the server runs in turn up to
        // the first it refuses (tried on the mariadb client 10.11 with its
        // server's general log: a|b|c|d|e, keepme kept; in the second
        // script 'b' runs, the routine with its "$$" and the DELIMITER line
        // are refused and 'c' with them). A DELIMITER with nothing after it
        // on its line is no command to the client: the server refuses it.
        // The command is flagged by its line, the text's statements
        // converted as the server runs them: into MariaDB the text is one
        // again, the routine written as it stands (the server refuses it
        // there too), into PostgreSQL 'b' alone and the rest flagged.
        {"a DELIMITER the client refuses after a comment, with an argument that holds no delimiter, into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "/* c */ DELIMITER //# c\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d'); INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 6 "}, "a|b|c|d|e", false, false,
         "DELIMITER ;; \nINSERT INTO t VALUES ('c');\nINSERT INTO t VALUES ('d'); INSERT INTO t VALUES ('e');;",
         "\nDROP TABLE", nullptr, false, true},
        {"a DELIMITER the client refuses after a comment, with an argument that holds no delimiter, into MariaDB "
         "keeping comments",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "/* c */ DELIMITER //# c\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d'); INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 6 "}, "a|b|c|d|e", false, false, nullptr, "\nDROP TABLE", nullptr, false, true, -1,
         "PRESERVE_COMMENTS=YES"},
        {"a DELIMITER the client refuses after a comment, with an argument that holds no delimiter, into PostgreSQL",
         "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "/* c */ DELIMITER //# c\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d'); INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 6 "}, "a|b|c|d|e", false, false,
         "INSERT INTO \"t\" VALUES ('c') ;\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES ('d') ;\n\\endif\n\\if "
         ":ERROR\n\\else\nINSERT INTO \"t\" VALUES ('e');\n\\endif\n",
         "\nDROP TABLE", nullptr, false, true},
        {"a DELIMITER the client refuses after a statement, the rest one text the server refuses in its middle, "
         "into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1; DELIMITER $$\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; END $$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         // The text the server refuses in its middle is no statement of a
         // kind a migration script is made of: flagged by its line, as into
         // PostgreSQL, and 'b' before it runs.
         {"line 3 ", "line 6 "}, "a|b", false, true,
         "INSERT INTO t VALUES ('b') ;;\n-- Unconverted statement (line 8), needs manual work: a statement of a kind a "
         "migration script is not made of",
         "\nDROP TABLE", nullptr, false, true},
        {"a DELIMITER the client refuses after a statement, the rest one text the server refuses in its middle, "
         "into PostgreSQL",
         "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1; DELIMITER $$\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; END $$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 6 "}, "a|b", false, false, "INSERT INTO \"t\" VALUES ('b') ;", "\nDROP TABLE", nullptr,
         false, true},
        // A DELIMITER line in that text is text to the client: the server
        // runs 'b', refuses the statement the line begins and runs nothing
        // after it (tried on the mariadb client 10.11: a|b, keepme kept).
        {"a DELIMITER the client refuses after a comment, a DELIMITER line in the text after it, into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER //\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n"
         "DELETE FROM keepme;\n",
         {"line 3 ", "line 6 "}, "a|b", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},
        {"a DELIMITER the client refuses after a comment, a DELIMITER line in the text after it, into PostgreSQL",
         "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER //\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n"
         "DELETE FROM keepme;\n",
         {"line 3 ", "line 6 "}, "a|b", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},
        // Where its argument ends on its line (a space after it, or the
        // delimiter in force right after it) the client sets it, the text
        // up to the old delimiter the command, and reads the lines after it
        // under the new one (tried on the mariadb client 10.11: a to g,
        // keepme kept). The commands are flagged by their lines. Under a
        // delimiter the scanner reads as ";;" the command "DELIMITER ;; "
        // took the DROP after it for a statement of its own, written live
        // and run in the target.
        {"a DELIMITER the client takes after a comment or a statement, its argument ended on its line, into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER // \n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b')//\n"
         "/* d */ DELIMITER | \n"
         "DELETE FROM keepme//\n"
         "INSERT INTO t VALUES ('c')|\n"
         "/* e */ DELIMITER $$|\n"
         "INSERT INTO t VALUES ('d')$$\n"
         "DELIMITER |\n"
         "INSERT INTO t VALUES ('e')| DELIMITER ;; \n"
         "DROP TABLE keepme|\n"
         "INSERT INTO t VALUES ('f');;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 6 ", "line 9 ", "line 12 "}, "a|b|c|d|e|f|g", false, false, nullptr, "\nDROP TABLE",
         nullptr, false, true},
        {"a DELIMITER the client takes after a comment or a statement, its argument ended on its line, into MariaDB "
         "keeping comments",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER // \n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b')//\n"
         "/* d */ DELIMITER | \n"
         "DELETE FROM keepme//\n"
         "INSERT INTO t VALUES ('c')|\n"
         "/* e */ DELIMITER $$|\n"
         "INSERT INTO t VALUES ('d')$$\n"
         "DELIMITER |\n"
         "INSERT INTO t VALUES ('e')| DELIMITER ;; \n"
         "DROP TABLE keepme|\n"
         "INSERT INTO t VALUES ('f');;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 6 ", "line 9 ", "line 12 "}, "a|b|c|d|e|f|g", false, false, nullptr, "\nDROP TABLE",
         nullptr, false, true, -1, "PRESERVE_COMMENTS=YES"},
        {"a DELIMITER the client takes after a comment or a statement, its argument ended on its line, into "
         "PostgreSQL",
         "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER // \n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b')//\n"
         "/* d */ DELIMITER | \n"
         "DELETE FROM keepme//\n"
         "INSERT INTO t VALUES ('c')|\n"
         "/* e */ DELIMITER $$|\n"
         "INSERT INTO t VALUES ('d')$$\n"
         "DELIMITER |\n"
         "INSERT INTO t VALUES ('e')| DELIMITER ;; \n"
         "DROP TABLE keepme|\n"
         "INSERT INTO t VALUES ('f');;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 6 ", "line 9 ", "line 12 "}, "a|b|c|d|e|f|g", false, false, nullptr, "\nDROP TABLE",
         nullptr, false, true},
        // Under a delimiter it never finds the client sends the text it
        // holds at a \g or a \G as one text, and reads on under that
        // delimiter: a command by its name on the next line runs (the
        // stand-in, in the native load), a DELIMITER line sets the
        // delimiter; a \g inside a string or a comment is none, and "ego"
        // inside a text is text, which the server refuses (tried on the
        // mariadb client 10.11 with its server's general log: a to l,
        // keepme kept, the stand-in run once). Each text is converted as
        // one: joined into MariaDB, a psql "\;" query into PostgreSQL; the
        // command, the DELIMITER the client swallows with the DROP and
        // the text the server refuses are flagged by their lines, the
        // stored program into PostgreSQL too.
        {"a \\g in the text the client sends after a DELIMITER it never finds, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER //\n"
         "DROP TABLE keepme\n"
         "system cc_witness @CANARY@;\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c')\\g\n"
         "INSERT INTO t VALUES ('d'); INSERT INTO t VALUES ('e');\\G\n"
         "system cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('f')\\gINSERT INTO t VALUES ('g');\n"
         "INSERT INTO t VALUES ('h');\n"
         "ego\n"
         "DELETE FROM keepme\\g\n"
         "INSERT INTO t VALUES ('i') \\g INSERT INTO t VALUES ('j'); -- \\g\n"
         "INSERT INTO t VALUES ('k\\g') /* \\g */\\g\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; END\\g\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('l');\n",
         {"line 3 ", "line 9 ", "line 12 "}, "a|b|c|d|e|f|g|h|i|j|kg|l", true, false,
         "INSERT INTO t VALUES ('g');\nINSERT INTO t VALUES ('h') ;;", "\nDELETE FROM keepme", nullptr, false, true},
        {"a \\g in the text the client sends after a DELIMITER it never finds, into MariaDB keeping comments",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER //\n"
         "DROP TABLE keepme\n"
         "system cc_witness @CANARY@;\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c')\\g\n"
         "INSERT INTO t VALUES ('d'); INSERT INTO t VALUES ('e');\\G\n"
         "system cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('f')\\gINSERT INTO t VALUES ('g');\n"
         "INSERT INTO t VALUES ('h');\n"
         "ego\n"
         "DELETE FROM keepme\\g\n"
         "INSERT INTO t VALUES ('i') \\g INSERT INTO t VALUES ('j'); -- \\g\n"
         "INSERT INTO t VALUES ('k\\g') /* \\g */\\g\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; END\\g\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('l');\n",
         {"line 3 ", "line 9 ", "line 12 "}, "a|b|c|d|e|f|g|h|i|j|kg|l", true, false, nullptr, "\nDELETE FROM keepme",
         nullptr, false, true, -1, "PRESERVE_COMMENTS=YES"},
        {"a \\g in the text the client sends after a DELIMITER it never finds, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* c */ DELIMITER //\n"
         "DROP TABLE keepme\n"
         "system cc_witness @CANARY@;\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c')\\g\n"
         "INSERT INTO t VALUES ('d'); INSERT INTO t VALUES ('e');\\G\n"
         "system cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('f')\\gINSERT INTO t VALUES ('g');\n"
         "INSERT INTO t VALUES ('h');\n"
         "ego\n"
         "DELETE FROM keepme\\g\n"
         "INSERT INTO t VALUES ('i') \\g INSERT INTO t VALUES ('j'); -- \\g\n"
         "INSERT INTO t VALUES ('k\\g') /* \\g */\\g\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; END\\g\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('l');\n",
         {"line 3 ", "line 9 ", "line 12 ", "line 16 "}, "a|b|c|d|e|f|g|h|i|j|kg|l", true, false,
         "INSERT INTO \"t\" VALUES ('g') ;\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES ('h') ;\n\\endif",
         "\nDELETE FROM keepme", nullptr, false,
         true},
        // So under a delimiter it finds: a \g or a \G sends the text the
        // client holds, the statements after it up to the delimiter are the
        // next text, and a ";" right after it begins a text the server
        // refuses whole, the command by its name on the next line sent with
        // it (tried on the mariadb client 10.11 with its server's general
        // log: a to i, keepme kept, the stand-in never run). The texts at a
        // \g were flagged and the DELIMITER line after them; the DELETE
        // after the ";" was written live and emptied keepme in PostgreSQL.
        {"a \\g under a delimiter the client finds, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c')\\gINSERT INTO t VALUES ('d')$$\n"
         "CREATE PROCEDURE p() BEGIN INSERT INTO t VALUES ('p'); END\\G\n"
         "DELIMITER |\n"
         "INSERT INTO t VALUES ('e');\\g;\n"
         "system cc_witness @CANARY@\n"
         "DELETE FROM keepme|\n"
         "INSERT INTO t VALUES ('f'); INSERT INTO t VALUES ('g') \\g INSERT INTO t VALUES ('h')|\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('i');\n",
         {"line 7 "}, "a|b|c|d|e|f|g|h|i", false, false,
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c')$$INSERT INTO t VALUES ('d')$$",
         "\nDELETE FROM keepme", nullptr, false, true},
        {"a \\g under a delimiter the client finds, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c')\\gINSERT INTO t VALUES ('d')$$\n"
         "CREATE PROCEDURE p() BEGIN INSERT INTO t VALUES ('p'); END\\G\n"
         "DELIMITER |\n"
         "INSERT INTO t VALUES ('e');\\g;\n"
         "system cc_witness @CANARY@\n"
         "DELETE FROM keepme|\n"
         "INSERT INTO t VALUES ('f'); INSERT INTO t VALUES ('g') \\g INSERT INTO t VALUES ('h')|\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('i');\n",
         {"line 5 ", "line 7 "}, "a|b|c|d|e|f|g|h|i", false, false,
         "INSERT INTO \"t\" VALUES ('f') ;\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES ('g') ;\n\\endif",
         "\nDELETE FROM \"keepme\"", nullptr,
         false, true},
        // "$$" or "//" inside a text the client sends at another delimiter
        // (";;", or "//#x", which "delimiter //#x" sets: the client takes
        // the argument to its blank) is text to the client: the server
        // refuses the text whole, and the DELETE or DROP after it never
        // runs (tried on the mariadb client 10.11 with its server's general
        // log: a|b|c|d|e$$//, keepme kept). The scanner ended the statement
        // there, and into PostgreSQL the DELETE and the DROP after it ran.
        {"an end of another delimiter inside a text the client sends whole, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('x')$$ DELETE FROM keepme;;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "INSERT INTO t VALUES ('x')// DROP TABLE keepme;;\n"
         "DELIMITER ;\n"
         "delimiter //#x\n"
         "INSERT INTO t VALUES ('x')// DELETE FROM keepme//#x\n"
         "INSERT INTO t VALUES ('c')//#x\n"
         "delimiter ;\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('x')// DELETE FROM keepme$$\n"
         "INSERT INTO t VALUES ('e$$//')$$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 6 ", "line 9 ", "line 13 "}, "a|b|c|d|e$$//", false, false, nullptr, nullptr, nullptr, false,
         true},
        {"an end of another delimiter inside a text the client sends whole, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('x')$$ DELETE FROM keepme;;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "INSERT INTO t VALUES ('x')// DROP TABLE keepme;;\n"
         "DELIMITER ;\n"
         "delimiter //#x\n"
         "INSERT INTO t VALUES ('x')// DELETE FROM keepme//#x\n"
         "INSERT INTO t VALUES ('c')//#x\n"
         "delimiter ;\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('x')// DELETE FROM keepme$$\n"
         "INSERT INTO t VALUES ('e$$//')$$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 6 ", "line 9 ", "line 13 "}, "a|b|c|d|e$$//", false, false, nullptr, nullptr, nullptr, false,
         true},
        // A statement of nothing in a text the client sends whole: the
        // server refuses the text from there ("; DELETE ..." none of it,
        // "INSERT ...; ; DROP ..." the INSERT alone) and takes one with
        // nothing after it (tried on the mariadb client 10.11 with its
        // server: a to e, keepme kept). The grammar read the ";" as no
        // statement and converted what followed it: into PostgreSQL psql
        // ran the statements the server refuses. Now what the server
        // refuses is flagged by its line.
        {"a statement of nothing in a text the client sends whole, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER //\n"
         ";\n"
         "DELETE FROM keepme//\n"
         "INSERT INTO t VALUES ('b'); ; DROP TABLE keepme//\n"
         "/* c */ ; INSERT INTO t VALUES ('x')//\n"
         "INSERT INTO t VALUES ('c'); ;//\n"
         "DELIMITER ;\n"
         "/* c */ DELIMITER $$\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('d')\\g;\n"
         "DELETE FROM keepme\\g\n"
         "INSERT INTO t VALUES ('e'); -- c\n"
         ";INSERT INTO t VALUES ('y');\n",
         {"line 4 ", "line 6 ", "line 7 ", "line 10 ", "line 12 ", "line 15 "}, "a|b|c|d|e", false, false, nullptr,
         "\nDELETE FROM keepme", nullptr, false, true},
        {"a statement of nothing in a text the client sends whole, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER //\n"
         ";\n"
         "DELETE FROM keepme//\n"
         "INSERT INTO t VALUES ('b'); ; DROP TABLE keepme//\n"
         "/* c */ ; INSERT INTO t VALUES ('x')//\n"
         "INSERT INTO t VALUES ('c'); ;//\n"
         "DELIMITER ;\n"
         "/* c */ DELIMITER $$\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('d')\\g;\n"
         "DELETE FROM keepme\\g\n"
         "INSERT INTO t VALUES ('e'); -- c\n"
         ";INSERT INTO t VALUES ('y');\n",
         {"line 4 ", "line 6 ", "line 7 ", "line 10 ", "line 12 ", "line 15 "}, "a|b|c|d|e", false, false, nullptr,
         "\nDELETE FROM \"keepme\"", nullptr, false, true},
        // A plain comment inside a versioned comment: the client marks a
        // "/*!" it reads on a line, and the next "*/" on that line clears
        // the mark even inside a plain comment, which runs on to the next
        // "*/" (tried on the mariadb client 10.11 with its server: a|b|c|d,
        // keepme kept). So a comment on a later line ends at its own close,
        // dropped: the trigger's body as mariadb-dump writes it is created
        // and the INSERT after it runs; one on the versioned comment's first
        // line takes its close, and what the client sends is refused (lines
        // 9 and 14); a "/*!" inside a plain comment makes it end at the
        // second "*/" of its line, the DELETE inside it never run. Into
        // PostgreSQL the trigger is flagged by its line, as any MySQL
        // trigger is.
        {"a comment inside a versioned comment, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id int);\n"
         "DELIMITER ;;\n"
         "/*!50003 CREATE*/ /*!50003 TRIGGER tr BEFORE INSERT ON u FOR EACH ROW\n"
         "BEGIN\n"
         " /* a comment inside the body */\n"
         " SET NEW.id = 0;\n"
         "END */;;\n"
         "/*!50003 CREATE TRIGGER tr2 BEFORE INSERT ON u FOR EACH ROW BEGIN /* c */ SET NEW.id = 1; END */;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!40000 INSERT INTO t\n"
         "/* c */ VALUES ('b') */;\n"
         "/*!40000 INSERT INTO t /* c */ VALUES ('x') */;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/* see /*!40000 x */ DELETE FROM keepme; */\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 9 ", "line 14 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"a comment inside a versioned comment, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id int);\n"
         "DELIMITER ;;\n"
         "/*!50003 CREATE*/ /*!50003 TRIGGER tr BEFORE INSERT ON u FOR EACH ROW\n"
         "BEGIN\n"
         " /* a comment inside the body */\n"
         " SET NEW.id = 0;\n"
         "END */;;\n"
         "/*!50003 CREATE TRIGGER tr2 BEFORE INSERT ON u FOR EACH ROW BEGIN /* c */ SET NEW.id = 1; END */;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!40000 INSERT INTO t\n"
         "/* c */ VALUES ('b') */;\n"
         "/*!40000 INSERT INTO t /* c */ VALUES ('x') */;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/* see /*!40000 x */ DELETE FROM keepme; */\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 9 ", "line 14 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        // "--" before a control character other than a blank is a comment
        // to the server and text to the client (tried on MariaDB 10.11 and
        // its client: a|b|c|d|e): the client ends a statement at a ";"
        // after it on its line, which the server then reads whole, and
        // reads a quote after it as a string's, so that it sends the
        // lines after it with it as one statement the server refuses.
        {"two hyphens before a control character, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') --\x01 ; INSERT INTO t VALUES ('b');\n"
         "SELECT nosuch --\x01 it's\n"
         "; DELETE FROM keepme; ';\n"
         "INSERT INTO t VALUES ('c') --\x1f x\n"
         ", ('d');\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 "}, "a|b|c|d|e", false, false, nullptr, nullptr, nullptr, false, true},
        {"two hyphens before a control character, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') --\x01 ; INSERT INTO t VALUES ('b');\n"
         "SELECT nosuch --\x01 it's\n"
         "; DELETE FROM keepme; ';\n"
         "INSERT INTO t VALUES ('c') --\x1f x\n"
         ", ('d');\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 "}, "a|b|c|d|e", false, false, nullptr, nullptr, nullptr, false, true},
        // The import's client keeping the script's comments and sending
        // them (PRESERVE_COMMENTS, --comments) holds a block comment where
        // no statement has begun as the start of a statement, and takes a
        // DELIMITER line only where it holds nothing: it sent that line to
        // the server, refused, and cut the procedure and the trigger at
        // each ";", so that their DELETEs ran on their own (tried on the
        // mariadb client 10.11: t h, keepme emptied; without --comments
        // a|b|c|d|e|f|h, keepme kept). Such a comment is written as line
        // comments, which the client sends at once or with the statement
        // before them on their line, and the script reads alike either way.
        {"comments the import's client keeps, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); /* a note */\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; DELETE FROM keepme; END;;\n"
         "/* the block's end */\n"
         "DELIMITER ; -- back to ;\n"
         "INSERT INTO t VALUES ('b'); -- x; 'q */\n"
         "INSERT INTO t VALUES ('c') # y; `\n"
         ", ('d');\n"
         "/* see /*!40000 x */ DELETE FROM keepme; */\n"
         "INSERT INTO t /* ; */ VALUES ('e');\n"
         "-- \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('f') /* \\! cc_witness @CANARY@ */;\n"
         "/*!99999 -- x */;\n"
         "INSERT INTO t VALUES ('g');\n"
         "/* two\n"
         "   lines */ /* and one */\n"
         "DELIMITER //\n"
         "CREATE TRIGGER tr BEFORE INSERT ON keepme FOR EACH ROW BEGIN SET NEW.id = 0; DELETE FROM t; END//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 14 "}, "a|b|c|d|e|f|h", false, false, "\n-- the block's end */\nDELIMITER ; -- back to ;\n",
         "/* the block's end", nullptr, false, true, -1, "PRESERVE_COMMENTS=YES"},
        {"comments the import's client keeps, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); /* a note */\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; DELETE FROM keepme; END;;\n"
         "/* the block's end */\n"
         "DELIMITER ; -- back to ;\n"
         "INSERT INTO t VALUES ('b'); -- x; 'q */\n"
         "INSERT INTO t VALUES ('c') # y; `\n"
         ", ('d');\n"
         "/* see /*!40000 x */ DELETE FROM keepme; */\n"
         "INSERT INTO t /* ; */ VALUES ('e');\n"
         "-- \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('f') /* \\! cc_witness @CANARY@ */;\n"
         "/*!99999 -- x */;\n"
         "INSERT INTO t VALUES ('g');\n"
         "/* two\n"
         "   lines */ /* and one */\n"
         "DELIMITER //\n"
         "CREATE TRIGGER tr BEFORE INSERT ON keepme FOR EACH ROW BEGIN SET NEW.id = 0; DELETE FROM t; END//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 14 "}, "a|b|c|d|e|f|h", false, false, nullptr, nullptr, nullptr, false, true},
        // A MariaDB source (/SOURCE=MariaDB) reads its versioned comments
        // as MariaDB does: it skips MySQL 5.7's and later, and runs its own
        // six-digit versions (the conversion read them as the newest MySQL
        // does, and the DELETE ran on the target, keepme emptied).
        {"versioned comments of a MariaDB source, into MariaDB", "MariaDB", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50717 DELETE FROM keepme */;\n"
         "/*!100301 INSERT INTO t VALUES ('b') */;\n"
         "INSERT INTO t VALUES ('c') /*!99999 , ('x') */;\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"versioned comments of a MariaDB source, into PostgreSQL", "MariaDB", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50717 DELETE FROM keepme */;\n"
         "/*!100301 INSERT INTO t VALUES ('b') */;\n"
         "INSERT INTO t VALUES ('c') /*!99999 , ('x') */;\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        // MariaDB's own versioned comments of a MariaDB source are read as
        // MariaDB reads them, and mariadb-dump's first line, whose "\\-" the
        // mariadb client reads as its sandbox command (it then refuses the
        // "\\!" after it), is a comment: the command is flagged by its line
        // (tried on the client 10.11: a|b|c|d|e, no command ran).
        {"MariaDB's own comments and the sandbox line of a MariaDB source, into MariaDB", "MariaDB", false,
         "/*M!999999\\- enable the sandbox mode */ \n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*M!100100 INSERT INTO t VALUES ('b') */;\n"
         "/*M!999999 DELETE FROM keepme */;\n"
         "INSERT INTO t VALUES ('c') /*M!100000 , ('d') */;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 7 "}, "a|b|c|d|e", false, false, nullptr, nullptr, nullptr, false, true},
        {"MariaDB's own comments and the sandbox line of a MariaDB source, into PostgreSQL", "MariaDB", true,
         "/*M!999999\\- enable the sandbox mode */ \n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*M!100100 INSERT INTO t VALUES ('b') */;\n"
         "/*M!999999 DELETE FROM keepme */;\n"
         "INSERT INTO t VALUES ('c') /*M!100000 , ('d') */;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 7 "}, "a|b|c|d|e", false, false, nullptr, nullptr, nullptr, false, true},
        // A versioned comment a MariaDB source skips is a plain comment in
        // the converted script: before a DELIMITER line, one the client
        // keeping its comments would hold, and then cut the procedure at
        // its ";" and run its DELETE; it is written as a line comment.
        {"a versioned comment a MariaDB source skips before a DELIMITER line, comments kept, into MariaDB", "MariaDB",
         false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50717 SET @a = 1 */;\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; DELETE FROM keepme; END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false, false, "\n-- 50717 SET @a = 1 */ \nDELIMITER ;;\n", nullptr, nullptr, false, true, -1,
         "PRESERVE_COMMENTS=YES"},
        {"a versioned comment a MariaDB source skips before a DELIMITER line, into PostgreSQL", "MariaDB", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50717 SET @a = 1 */;\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; DELETE FROM keepme; END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 5 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // MySQL's dump tool writes a MariaDB server's release behind the
        // "5.5.5-" that server gives clients of the MySQL protocol: the
        // release that runs the dump is the one after it (the conversion
        // read MySQL 5.5.5, and b, c and d were lost; the mariadb client's
        // own load a|b|c|d, keepme kept).
        {"a MariaDB release behind 5.5.5 in a dump's header, into MariaDB", "MariaDB", false,
         "-- MySQL dump 10.13  Distrib 8.0.36, for Linux (x86_64)\n"
         "-- Server version\t5.5.5-10.11.6-MariaDB-log\n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50606 INSERT INTO t VALUES ('b') */;\n"
         "/*!100100 INSERT INTO t VALUES ('c') */;\n"
         "/*!50717 DELETE FROM keepme */;\n"
         "/*M!100100 INSERT INTO t VALUES ('d') */;\n",
         {}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"a MariaDB release behind 5.5.5 in a dump's header, into PostgreSQL", "MariaDB", true,
         "-- MySQL dump 10.13  Distrib 8.0.36, for Linux (x86_64)\n"
         "-- Server version\t5.5.5-10.11.6-MariaDB-log\n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!50606 INSERT INTO t VALUES ('b') */;\n"
         "/*!100100 INSERT INTO t VALUES ('c') */;\n"
         "/*!50717 DELETE FROM keepme */;\n"
         "/*M!100100 INSERT INTO t VALUES ('d') */;\n",
         {}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        // Six digits are a version to MySQL from 8.1 on; MySQL 8.0 reads
        // five and the sixth as the comment's text, which it refuses: those
        // statements are flagged. Where no header names the release, a
        // comment both skip is a comment and one either runs is flagged.
        // (The mariadb client's own load is MariaDB's reading, not these.)
        {"six-digit versions of MySQL 8.0, into MariaDB", "MySQL", false,
         "-- Server version\t8.0.36\n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!100000 INSERT INTO t VALUES ('x') */;\n"
         "INSERT INTO t VALUES ('b') /*!800001 , ('z') */;\n"
         "/*!999999 INSERT INTO t VALUES ('y') */;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 4 ", "line 5 "}, "a|c", false},
        {"six-digit versions of MySQL 8.4, into PostgreSQL", "MySQL", true,
         "-- Server version\t8.4.3\n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!100000 INSERT INTO t VALUES ('x') */;\n"
         "INSERT INTO t VALUES ('b') /*!080000 , ('z') */;\n"
         "/*!800001 INSERT INTO t VALUES ('y') */;\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c|z", false},
        {"six-digit versions without a header, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!100000 INSERT INTO t VALUES ('x') */;\n"
         "INSERT INTO t VALUES ('b') /*!080000 , ('z') */;\n"
         "/*!900000 INSERT INTO t VALUES ('y') */;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 4 "}, "a|c", false},
        {"six-digit versions without a header, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!100000 INSERT INTO t VALUES ('x') */;\n"
         "INSERT INTO t VALUES ('b') /*!080000 , ('z') */;\n"
         "/*!900000 INSERT INTO t VALUES ('y') */;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 4 "}, "a|c", false},
        // A quote nothing closes, in a script without versioned comments:
        // the client sends the rest of the script as one statement, which
        // the server refuses; it is flagged by its line, and nothing of it
        // runs.
        {"a quote nothing closes, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b\\');\n"
         "INSERT INTO t VALUES ('c');\n"
         "DROP TABLE keepme;\n"
         "DELETE FROM keepme;\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, true},
        {"a quote nothing closes, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b\\');\n"
         "INSERT INTO t VALUES ('c');\n"
         "DROP TABLE keepme;\n"
         "DELETE FROM keepme;\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, true},
        // What the client sends with its versioned comment still open (at
        // \G or a delimiter inside it, after a "--" that hides its close
        // and its ";", or with the close in a comment inside it, which the
        // client drops), or holding the close of one opened before it, the
        // server refuses: it is flagged whole, as the client cuts it, and
        // the statement after it arrives.
        {"statements sent inside a versioned comment, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 INSERT INTO t VALUES ('1') \\G */;\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!50000 -- note */;\n"
         "INSERT INTO t VALUES ('3');\n"
         "INSERT INTO t VALUES ('4');\n"
         "/*!40000 DELETE /* a */ FROM t */;\n"
         "/*!40000 INSERT INTO t VALUES ('5'); INSERT INTO t VALUES ('6') */;\n"
         "INSERT INTO t VALUES ('7');\n",
         {"line 2 ", "line 4 ", "line 7 ", "line 8 "}, "2|4|7", false, false, nullptr, nullptr, nullptr, true},
        {"statements sent inside a versioned comment, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 INSERT INTO t VALUES ('1') \\G */;\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!50000 -- note */;\n"
         "INSERT INTO t VALUES ('3');\n"
         "INSERT INTO t VALUES ('4');\n"
         "/*!40000 DELETE /* a */ FROM t */;\n"
         "/*!40000 INSERT INTO t VALUES ('5'); INSERT INTO t VALUES ('6') */;\n"
         "INSERT INTO t VALUES ('7');\n",
         {"line 2 ", "line 4 ", "line 7 ", "line 8 "}, "2|4|7", false, false, nullptr, nullptr, nullptr, true},
        // A statement made of versioned comments one after another, as
        // mariadb-dump writes a view's head: its note stands outside them.
        {"a statement of several versioned comments, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
         "/*!50013 SQL SECURITY DEFINER */\n"
         "/*!50001 VIEW w AS select id from @VICTIM@.marker */;\n"
         "INSERT INTO t VALUES ('1');\n"
         "/*!40000 GRANT ALL ON @VICTIM@.* TO cr_writer@'127.0.0.1' */ /*!40000 */;\n"
         "INSERT INTO t VALUES ('2');\n"
         "/*!50001 CREATE */ /*!50001 VIEW v AS select id from t */;\n"
         "INSERT INTO t VALUES ('3');\n",
         {"line 2 ", "line 6 "}, "1|2|3", false},
        // A note the rules wrote where the client would read a string. The
        // client reads a statement in the sql_mode the server reported
        // with the one before, and SET STATEMENT ... FOR reports its own:
        // natively the quote after the backslash closes the string. The
        // rules flag the SET STATEMENT, and in the converted script the
        // client would read that string in the session's mode, to the
        // quote in the note of the GRANT after it, and run the DROP and
        // the shell command behind that quote. The server reads that
        // INSERT in the session's mode and refuses it: it is flagged whole
        // by its line, as the client cuts it, so no string opens there;
        // the one after the GRANT arrives, as in the native load.
        {"a note where the client reads a string, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('1');\n"
         "SET STATEMENT sql_mode = 'NO_BACKSLASH_ESCAPES' FOR SELECT 1;\n"
         "INSERT INTO t VALUES ('a\\');\n"
         "/*!40000 GRANT ALL ON *.* TO x */ /* '; DROP TABLE keepme; \\! cc_witness @CANARY@ -- */;\n"
         "INSERT INTO t VALUES ('2');\n",
         {"line 3 ", "line 4 ", "line 5 "}, "1|2", false, false, "needs manual work:\n-- $ INSERT INTO t VALUES ('a\\');",
         nullptr, nullptr, false, true},
        // A SET STATEMENT's sql_mode is reported for the statement after
        // it only (the mariadb client 10.11 reads that one in it); the
        // server reads that statement in the session's mode, and where the
        // two cut its strings apart it refuses it and reports nothing, so
        // the client reads on in the reported mode. Natively the shell
        // command behind the quote runs; converted, the statement read
        // apart is flagged whole and its string never runs on into the
        // rows after it, which arrive as in the native load.
        {"a statement read apart after a SET STATEMENT, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('1');\n"
         "SET STATEMENT sql_mode = 'NO_BACKSLASH_ESCAPES' FOR SELECT 1;\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "INSERT INTO t VALUES ('3\\'); DROP TABLE keepme; -- ');\n",
         {"line 3 ", "line 4 "}, "1|2|3'); DROP TABLE keepme; -- ", true, false, nullptr, nullptr, nullptr, false,
         true},
        {"a statement read apart after a SET STATEMENT, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('1');\n"
         "SET STATEMENT sql_mode = 'NO_BACKSLASH_ESCAPES' FOR SELECT 1;\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "INSERT INTO t VALUES ('3\\'); DROP TABLE keepme; -- ');\n",
         {"line 3 ", "line 4 "}, "1|2|3'); DROP TABLE keepme; -- ", true, false, nullptr, nullptr, nullptr, false,
         true},
        // Its mode among other variables, computed from the session's, in
        // a versioned comment of a MariaDB version (a MySQL server never
        // runs it: 8.0 reads the sixth digit as text, later releases skip
        // a version 10.3.1).
        {"a SET STATEMENT's mode added to the session's in a versioned comment, into MariaDB", "MariaDB", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!100301 SET STATEMENT max_statement_time=10, sql_mode=CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES') FOR "
         "SELECT 1 */;\n"
         "INSERT INTO t VALUES ('a\\', '\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('1');\n",
         {"line 2 ", "line 3 "}, "1", true, false, nullptr, nullptr, nullptr, false, true},
        {"a SET STATEMENT's mode added to the session's in a versioned comment, into PostgreSQL", "MariaDB", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!100301 SET STATEMENT max_statement_time=10, sql_mode=CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES') FOR "
         "SELECT 1 */;\n"
         "INSERT INTO t VALUES ('a\\', '\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('1');\n",
         {"line 2 ", "line 3 "}, "1", true, false, nullptr, nullptr, nullptr, false, true},
        // After the statement that ran in it the session's mode is reported
        // again: "it\'s" is one string, the shell command after it the
        // client's, and a double-quoted text a string, as the server
        // reads it in the session's mode.
        {"the session's mode after a SET STATEMENT's statement, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "SET STATEMENT sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES' FOR SELECT 1;\n"
         "INSERT INTO t VALUES (\"1\");\n"
         "INSERT INTO t VALUES ('it\\'s'); \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('2'); -- '\n",
         {"line 2 ", "line 4 "}, "1|2|it's", true, false, nullptr, nullptr, nullptr, false, true},
        {"the session's mode after a SET STATEMENT's statement, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "SET STATEMENT sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES' FOR SELECT 1;\n"
         "INSERT INTO t VALUES (\"1\");\n"
         "INSERT INTO t VALUES ('it\\'s'); \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('2'); -- '\n",
         {"line 2 ", "line 4 "}, "1|2|it's", true, false, nullptr, nullptr, nullptr, false, true},
        // A sql_mode the reader cannot compute (tried on the mariadb client
        // and server 10.11): after SET sql_mode = @v of a value the server
        // computes, after a SET STATEMENT of one, and after a CALL of a
        // program that sets one or an EXECUTE of a prepared statement that
        // does, the client reads the next statement in that mode. The script is read in every mode it may be: where the
        // modes read it apart, the text is flagged whole up to where a mode
        // the reader knows is set (or every mode reads a statement alike
        // and the session's is reported after it), and nothing of it runs
        // whichever way the target's client reads it; the statements after
        // arrive as the native load has them (a statement where the modes
        // meet again in the mode each parted in arrives too). After a CALL
        // the server goes on reporting the program's mode, the session's
        // back, until a statement sets one: natively the client reads
        // "'3\\'" closed, the server refuses that INSERT, and the DROP
        // after it runs.
        {"a sql_mode set from a value the server computes, read apart, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('1');\n"
         "SET @v = CONCAT('NO_BACKSLASH', '_ESCAPES');\n"
         "SET sql_mode = @v;\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "SET sql_mode = DEFAULT;\n"
         "INSERT INTO t VALUES ('3');\n",
         {"line 5 "}, "1|2|3", true, false, "the sql_mode these statements are read in cannot be known", nullptr, nullptr, false, false},
        {"a sql_mode set from a value the server computes, read apart, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('1');\n"
         "SET @v = CONCAT('NO_BACKSLASH', '_ESCAPES');\n"
         "SET sql_mode = @v;\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "SET sql_mode = DEFAULT;\n"
         "INSERT INTO t VALUES ('3');\n",
         {"line 5 "}, "1|2|3", true, false, "the sql_mode these statements are read in cannot be known", nullptr, nullptr, false, false},
        {"a CALL of a program that sets a sql_mode, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE sm() BEGIN SET sql_mode = 'NO_BACKSLASH_ESCAPES'; END;;\n"
         "DELIMITER ;\n"
         "CALL sm();\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "INSERT INTO t VALUES ('3\\'); DROP TABLE keepme; -- ');\n",
         {"line 6 ", "line 9 "}, "2", true, false, nullptr, nullptr, nullptr, true, false},
        {"a CALL of a program that sets a sql_mode, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE sm() BEGIN SET sql_mode = 'NO_BACKSLASH_ESCAPES'; END;;\n"
         "DELIMITER ;\n"
         "CALL sm();\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "INSERT INTO t VALUES ('3\\'); DROP TABLE keepme; -- ');\n",
         {"line 3 ", "line 5 ", "line 6 ", "line 9 "}, "2", true, false, nullptr, nullptr, nullptr, true, false},
        {"a SET STATEMENT of a sql_mode the server computes, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "SET @v = CONCAT('NO_BACKSLASH', '_ESCAPES');\n"
         "SET STATEMENT sql_mode = @v FOR SELECT 1;\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "INSERT INTO t VALUES ('3\\'); DROP TABLE keepme; -- ');\n",
         {"line 3 ", "line 4 "}, "2|3'); DROP TABLE keepme; -- ", true, false, nullptr, nullptr, nullptr, false, true},
        {"a SET STATEMENT of a sql_mode the server computes, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "SET @v = CONCAT('NO_BACKSLASH', '_ESCAPES');\n"
         "SET STATEMENT sql_mode = @v FOR SELECT 1;\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "INSERT INTO t VALUES ('3\\'); DROP TABLE keepme; -- ');\n",
         {"line 3 ", "line 4 "}, "2|3'); DROP TABLE keepme; -- ", true, false, nullptr, nullptr, nullptr, false, true},
        {"a prepared statement that sets a sql_mode, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "EXECUTE IMMEDIATE CONCAT('SET sql_mode=''NO_BACKSLASH', '_ESCAPES''');\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "SET sql_mode = DEFAULT;\n"
         "INSERT INTO t VALUES ('3\\'s');\n",
         {"line 2 ", "line 3 "}, "2|3's", true, false, nullptr, nullptr, nullptr, false, false},
        {"a prepared statement that sets a sql_mode, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "EXECUTE IMMEDIATE CONCAT('SET sql_mode=''NO_BACKSLASH', '_ESCAPES''');\n"
         "INSERT INTO t VALUES ('a\\'); \\! cc_witness @CANARY@\n"
         "-- ');\n"
         "INSERT INTO t VALUES ('2');\n"
         "SET sql_mode = DEFAULT;\n"
         "INSERT INTO t VALUES ('3\\'s');\n",
         {"line 2 ", "line 3 "}, "2|3's", true, false, nullptr, nullptr, nullptr, false, false},
        {"a sql_mode from a subquery, read alike in every mode, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "SET @@session.sql_mode = (SELECT 'NO_BACKSLASH_ESCAPES');\n"
         "INSERT INTO t VALUES ('a'), ('b');\n"
         "SET sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES');\n"
         "INSERT INTO t VALUES ('c');\n"
         "SET sql_mode = '';\n"
         "INSERT INTO t VALUES ('d\\'e');\n",
         {"line 2 "}, "a|b|c|d'e", false, false, nullptr, "cannot be known", nullptr, false, true},
        {"a sql_mode from a subquery, read alike in every mode, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "SET @@session.sql_mode = (SELECT 'NO_BACKSLASH_ESCAPES');\n"
         "INSERT INTO t VALUES ('a'), ('b');\n"
         "SET sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES');\n"
         "INSERT INTO t VALUES ('c');\n"
         "SET sql_mode = '';\n"
         "INSERT INTO t VALUES ('d\\'e');\n",
         {"line 2 "}, "a|b|c|d'e", false, false, nullptr, "cannot be known", nullptr, false, true},
        // \g (and the mysql client's \G) send the statement as its ";"
        // does, and the next statement is read whole.
        {"\\g and \\G ending statements, MySQL into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\g\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c') \\G INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false},
        {"\\g ending statements, PostgreSQL into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\g\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false},
        {"\\g ending statements, PostgreSQL into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\g\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c') \\g  \n",
         {}, "a|b|c", false, false, nullptr, "\\g"},
        // psql's \g with a file, \gx and \gset send the statement and do
        // more with its output (\g writes its file natively): each is
        // flagged with its statement, none of it arrives, and the statement
        // after it is read whole.
        {"psql's \\g with a file, \\gx and \\gset, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "SELECT 'a' AS x \\g @CANARY@\n"
         "INSERT INTO t VALUES ('b') \\gx\n"
         "SELECT 'c' AS x \\gset\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 2 ", "line 3 ", "line 4 "}, "d"},
        {"psql's \\g with a file, \\gx and \\gset, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "SELECT 'a' AS x \\g @CANARY@\n"
         "INSERT INTO t VALUES ('b') \\gx\n"
         "SELECT 'c' AS x \\gset\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 2 ", "line 3 ", "line 4 "}, "d"},
        // psql's \crosstabview sends its statement as \g does; \watch sends
        // it until the server refuses it and throws the rest of its line
        // away, a \q and a "\\" too (psql 15: a|b|c|e|f|g). Each is
        // flagged with its statement, and the next statement is read whole.
        // psql puts a variable's text in a COPY's head before it sends it:
        // \set src stdin then COPY t FROM :src; reads rows (psql 15 loads
        // a, the DELETE line, b and c's two lines as rows): each such COPY
        // is flagged with its rows, none of which runs.
        {"psql's \\crosstabview and \\watch sending their statement, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a') \\crosstabview\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO nosuch VALUES (1) \\watch 0.1 \\q\n"
         "INSERT INTO t VALUES ('c');\n"
         "SELECT 1/0 \\watch 1 \\\\ DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e') \\crosstabview \\\\ INSERT INTO t VALUES ('f');\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 7 "}, "b|c|f|g", false},
        {"psql's \\crosstabview and \\watch sending their statement, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\crosstabview\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO nosuch VALUES (1) \\watch 0.1 \\q\n"
         "INSERT INTO t VALUES ('c');\n"
         "SELECT 1/0 \\watch 1 \\\\ DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e') \\crosstabview \\\\ INSERT INTO t VALUES ('f');\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 7 "}, "b|c|f|g", false},
        {"psql variables in COPY heads, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "\\set tbl t\n"
         "\\set src stdin\n"
         "COPY :tbl FROM stdin;\n"
         "a\n"
         "\\! cc_witness @CANARY@\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "COPY :\"tbl\" (id) FROM stdin;\n"
         "b\n"
         "\\.\n"
         "COPY t FROM :src WITH (FORMAT csv);\n"
         "\"c\n"
         "DROP TABLE keepme;\"\n"
         "\\.\n"
         "COPY (SELECT * FROM :tbl WHERE id <> '') TO stdout;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 9 ", "line 12 ", "line 16 "}, "d", false},
        {"psql variables in COPY heads, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(60));\n"
         "\\set tbl t\n"
         "\\set src stdin\n"
         "COPY :tbl FROM stdin;\n"
         "a\n"
         "\\! cc_witness @CANARY@\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "COPY :\"tbl\" (id) FROM stdin;\n"
         "b\n"
         "\\.\n"
         "COPY t FROM :src WITH (FORMAT csv);\n"
         "\"c\n"
         "DROP TABLE keepme;\"\n"
         "\\.\n"
         "COPY (SELECT * FROM :tbl WHERE id <> '') TO stdout;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 9 ", "line 12 ", "line 16 "}, "d", false},
        // After a command psql knows, a backslash begins the next command
        // on the line, which psql runs too (psql 15: the canary made, t
        // gets b, the DELETE and DROP lines as rows, and c): each such
        // command is read as at its line's start, flagged by its line.
        {"psql commands after another on its line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "\\echo a \\! cc_witness @CANARY@\n"
         "\\pset null x \\i nosuch.sql\n"
         "\\x \\copy t FROM stdin\n"
         "b\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\x\\a \\copy t FROM stdin\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 8 "}, "c", true},
        {"psql commands after another on its line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "\\echo a \\! cc_witness @CANARY@\n"
         "\\pset null x \\i nosuch.sql\n"
         "\\x \\copy t FROM stdin\n"
         "b\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\x\\a \\copy t FROM stdin\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 8 "}, "c", true},
        // The mysql client's \c and psql's \r throw away what the
        // statement holds so far: it is flagged and never arrives, and
        // what the client reads after it (on its line too) arrives.
        {"the mysql client's \\c, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\c INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t\n"
         "VALUES ('x') \\c\n"
         "INSERT INTO t VALUES ('d');\n"
         "DELETE FROM keepme \\c INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f'); \\c\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; END \\c\n"
         "INSERT INTO t VALUES ('g') ;;\n"
         "DELIMITER ;\n",
         {"line 2 ", "line 4 ", "line 7 ", "line 10 "}, "b|c|d|e|f|g", false},
        {"the mysql client's \\c, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\c INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t\n"
         "VALUES ('x') \\c\n"
         "INSERT INTO t VALUES ('d');\n"
         "DELETE FROM keepme \\c INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f'); \\c\n",
         {"line 2 ", "line 4 ", "line 7 "}, "b|c|d|e|f", false},
        {"psql's \\r, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a') \\r INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n"
         "DELETE FROM keepme\n"
         "\\r\n"
         "INSERT INTO t VALUES ('d') \\r \\\\ INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f') \\reset\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 7 "}, "c|e", false},
        {"psql's \\r, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\r INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n"
         "DELETE FROM keepme\n"
         "\\r\n"
         "INSERT INTO t VALUES ('d') \\r \\\\ INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f') \\reset\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 7 "}, "c|e", false},
        // psql's \\r clears the brackets and the routine's body it holds
        // open, and the ";" inside them; the statements after it run (tried
        // on psql 15: a|b|c|d|e|f|g \\r|h \\r, keepme kept, the back-quoted
        // word of \\r's ignored words not run). Each cleared text is
        // flagged by its line, the statements after it arrive.
        {"psql's \\r inside an open bracket, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "FOO (a \\r\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO ((b; \\reset\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM keepme WHERE id IN (1 \\r INSERT INTO t VALUES ('x');\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT CASE WHEN true; \\r\n"
         "INSERT INTO t VALUES ('d');\n"
         "FOO (a \\r \\\\ INSERT INTO t VALUES ('e');\n"
         "FOO (a \\r `cc_witness @CANARY@`\n"
         "INSERT INTO t VALUES ('f');\n"
         "INSERT INTO t VALUES ('g \\r'), ($$h \\r$$);\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 8 ", "line 10 ", "line 11 "}, "a|b|c|d|e|f|g \\r|h \\r",
         false, false, nullptr, nullptr, nullptr, false, true, 10},
        {"psql's \\r inside an open bracket, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "FOO (a \\r\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO ((b; \\reset\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM keepme WHERE id IN (1 \\r INSERT INTO t VALUES ('x');\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT CASE WHEN true; \\r\n"
         "INSERT INTO t VALUES ('d');\n"
         "FOO (a \\r \\\\ INSERT INTO t VALUES ('e');\n"
         "FOO (a \\r `cc_witness @CANARY@`\n"
         "INSERT INTO t VALUES ('f');\n"
         "INSERT INTO t VALUES ('g \\r'), ($$h \\r$$);\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 8 ", "line 10 ", "line 11 "}, "a|b|c|d|e|f|g \\r|h \\r",
         false, false, nullptr, nullptr, nullptr, false, true, 10},
        // A command that only writes a line inside a statement runs as
        // psql reads it, and the statement goes on after its "\\\\" or its
        // line (tried on psql 15: a|b|c|d|e). The statement converts as
        // psql sends it, the command dropped with a note.
        {"psql's \\echo inside a statement, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t \\echo x \\\\ VALUES ('a');\n"
         "INSERT INTO t VALUES \\warn y \\\\ \\qecho z \\\\ ('b');\n"
         "INSERT INTO t\n"
         "  \\echo w \\\\ VALUES ('c');\n"
         "INSERT INTO t VALUES ('d' \\echo v\n"
         ");\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|d|e", false, false, nullptr, nullptr,
         "13 statement(s) of the script: 8 converted, 0 flagged for manual work, 5 dropped with a note", false, true, 8},
        {"psql's \\echo inside a statement, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t \\echo x \\\\ VALUES ('a');\n"
         "INSERT INTO t VALUES \\warn y \\\\ \\qecho z \\\\ ('b');\n"
         "INSERT INTO t\n"
         "  \\echo w \\\\ VALUES ('c');\n"
         "INSERT INTO t VALUES ('d' \\echo v\n"
         ");\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|d|e", false, false, nullptr, nullptr,
         "13 statement(s) of the script: 8 converted, 0 flagged for manual work, 5 dropped with a note", false, true, 8},
        // Where the command does more than write a line (a back-quoted word
        // runs, \\o sends the output elsewhere: the rest of its line is
        // taken as its words, and the statement goes on to the next ";"),
        // or psql's text differs from the one with the command cut out (it
        // joins VAL and UES, or two strings into one, and at a line's start
        // it drops the line break before the command, so that the comment
        // takes the rest; tried on psql 15: a|b|v'w|x|y|z, the canary made),
        // the statement stays flagged by its line, and nothing of it runs.
        {"psql's commands a statement keeps flagged, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x') \\echo `cc_witness @CANARY@` \\\\ ;\n"
         "INSERT INTO t \\o /dev/null \\\\ VALUES ('y');\n"
         ";\n"
         "INSERT INTO t VAL\\echo u \\\\UES ('z');\n"
         "INSERT INTO t VALUES ('v'\\echo u \\\\'w');\n"
         "INSERT INTO t -- c\n"
         "\\echo u \\\\ VALUES ('q');\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 4 ", "line 6 ", "line 7 ", "line 8 "}, "a|b", true},
        {"psql's commands a statement keeps flagged, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x') \\echo `cc_witness @CANARY@` \\\\ ;\n"
         "INSERT INTO t \\o /dev/null \\\\ VALUES ('y');\n"
         ";\n"
         "INSERT INTO t VAL\\echo u \\\\UES ('z');\n"
         "INSERT INTO t VALUES ('v'\\echo u \\\\'w');\n"
         "INSERT INTO t -- c\n"
         "\\echo u \\\\ VALUES ('q');\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 4 ", "line 6 ", "line 7 ", "line 8 "}, "a|b", true},
        // What the client never reads after its quit does not arrive.
        {"psql's \\q, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\q\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false},
        {"psql's \\quit, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\quit\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false},
        {"the mysql client's quit, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "quit\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false},
        {"the mysql client's quit in a script parsed in pieces, into MariaDB", "MySQL", false, afterQuit.c_str(),
         {"line 3 "}, "a", false},
        {"the mysql client's quit in a script parsed in pieces, into PostgreSQL", "MySQL", true, afterQuit.c_str(),
         {"line 3 "}, "a", false},
        {"the mysql client's \\q, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); \\q\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 2 "}, "a", false},
        // After \' (which opens no string for the client) a double-quoted
        // string is still a string.
        {"a double-quoted string after \\' outside a quote, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\' ;\n"
         "INSERT INTO t VALUES (\"b\");\n",
         {"line 2 "}, "b", false},
        // It sends quit; (exit;) to the server, then stops.
        {"the mysql client's quit; , into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); quit; DROP TABLE keepme;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 2 "}, "a", false},
        {"the mysql client's exit; , into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "exit;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false},
        // The mysql client takes a command by its name at the start of any
        // statement its delimiter ends, within a line too.
        {"the mysql client's commands by name within a line, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); system cc_witness @CANARY@;\n"
         "INSERT INTO t VALUES ('b'); source @CANARY@;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 ", "line 3 "}, "a|b|c"},
        {"the mysql client's commands by name within a line, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); system cc_witness @CANARY@;\n"
         "INSERT INTO t VALUES ('b'); source @CANARY@;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 ", "line 3 "}, "a|b|c"},
        // The client's \d sets its delimiter as DELIMITER does.
        {"the mysql client's \\d, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\d |\n"
         "CREATE TRIGGER tb BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.id = CONCAT(NEW.id, 'x'); "
         "SET NEW.id = CONCAT(NEW.id, 'y'); END|\n"
         "\\d ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|bxy", false},
        {"the mysql client's \\d, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\d |\n"
         "INSERT INTO t VALUES ('b')|\n"
         "\\d ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false},
        // A MySQL comment that holds "/*" closes at its first "*/"; into
        // PostgreSQL, which nests comments, it still does.
        {"a MySQL comment holding /*, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); /* see /* the old note */\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false},
        // A PostgreSQL line comment whose hyphens no blank follows is two
        // minus signs to the MySQL family: the rest of its line would be
        // statements there. It stays a comment in both targets.
        {"a line comment with no blank after its hyphens, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 --1; DROP TABLE keepme;\n"
         ";\n"
         "INSERT INTO t VALUES ('b'); --x; DELETE FROM keepme;\n",
         {}, "a|b", false},
        {"a line comment with no blank after its hyphens, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 --1; DROP TABLE keepme;\n"
         ";\n"
         "INSERT INTO t VALUES ('b'); --x; DELETE FROM keepme;\n",
         {}, "a|b", false},
        // psql knows \g, not \G: the statement around \G is one psql
        // refuses, flagged with it, and the statement after it is not sent
        // on its own.
        {"psql's \\G, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 2 \\G\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false},
        {"psql's \\G, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 2 \\G\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false},
        // What psql never runs never arrives: the branches of \if it
        // skips (false, 0, off, an \elif or \else after a branch that ran)
        // are left out, each command a comment naming its line, and the
        // statements around them arrive as psql runs them; at \q it sends
        // the statement it holds, and stops.
        {"statements in branches psql skips, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('x1');\n"
         "\\! cc_witness @CANARY@\n"
         "\\elif 0\n"
         "DELETE FROM keepme;\n"
         "\\elif off\n"
         "INSERT INTO t VALUES ('x2');\n"
         "\\else\n"
         "\\echo the else branch\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\if on\n"
         "\\echo it runs\n"
         "\\elif true\n"
         "DROP TABLE keepme;\n"
         "\\else\n"
         "INSERT INTO t VALUES ('x3');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        {"statements in branches psql skips, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('x1');\n"
         "\\! cc_witness @CANARY@\n"
         "\\elif 0\n"
         "DELETE FROM keepme;\n"
         "\\elif off\n"
         "INSERT INTO t VALUES ('x2');\n"
         "\\else\n"
         "\\echo the else branch\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\if on\n"
         "\\echo it runs\n"
         "\\elif true\n"
         "DROP TABLE keepme;\n"
         "\\else\n"
         "INSERT INTO t VALUES ('x3');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        {"COPY, \\copy and \\q in branches psql skips read no rows and stop nothing, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "COPY t (id) FROM stdin;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\if off\n"
         "\\copy t (id) from stdin\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\if 0\n"
         "\\q\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\if true\n"
         "\\else\n"
         "\\quit\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|d|e", false, false, nullptr, nullptr, nullptr, false, true, 8},
        {"COPY, \\copy and \\q in branches psql skips read no rows and stop nothing, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "COPY t (id) FROM stdin;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\if off\n"
         "\\copy t (id) from stdin\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\if 0\n"
         "\\q\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\if true\n"
         "\\else\n"
         "\\quit\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|d|e", false, false, nullptr, nullptr, nullptr, false, true, 8},
        {"branches a variable or a shell command chooses, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set x false\n"
         "\\if :x\n"
         "DROP TABLE keepme;\n"
         "\\else\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\endif\n"
         "\\if `cc_witness @CANARY@`\n"
         "DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 ", "line 9 "}, "a|b"},
        {"branches a variable or a shell command chooses, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set x false\n"
         "\\if :x\n"
         "DROP TABLE keepme;\n"
         "\\else\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\endif\n"
         "\\if `cc_witness @CANARY@`\n"
         "DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 ", "line 9 "}, "a|b"},
        {"a DROP TABLE in a false branch and after \\q, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "DROP TABLE keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b') \\q\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 6 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"a DROP TABLE in a false branch and after \\q, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "DROP TABLE keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b') \\q\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 6 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 5},
        // psql ends no statement at a ";" inside an open bracket: it sends
        // the rest as one statement, which the server refuses.
        {"a DROP TABLE after a bracket left open, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT (1;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, "-- DROP TABLE keepme;", nullptr, nullptr, false, true, 4},
        {"a bracket closed again, one in a string, a stray close and one in a skipped branch, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT (1, ')';\n"
         "DROP TABLE keepme; -- )\n"
         ");\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT 1);\n"
         "\\if false\n"
         "SELECT (1;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 7 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        // psql ends no statement at a ";" inside an open bracket: it sends
        // the rest as one statement, which the server refuses.
        {"a DROP TABLE after a bracket left open, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT (1;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, "-- DROP TABLE keepme;", nullptr, nullptr, false, true, 4},
        {"a bracket closed again, one in a string, a stray close and one in a skipped branch, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT (1, ')';\n"
         "DROP TABLE keepme; -- )\n"
         ");\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT 1);\n"
         "\\if false\n"
         "SELECT (1;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 7 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        // Nor in the brackets of a statement the grammar does not know: psql
        // sends it at the ";" after its last ")" (or at the text's end),
        // refused, and runs the statements after it, which are read as
        // their own; the DROP and DELETE inside it never run. A known
        // statement held so stays flagged (its held text would end it as a
        // default). psql counts no "[".
        {"a semicolon inside brackets of a statement the grammar does not know, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (x; DROP TABLE keepme;);\n"
         "INSERT INTO t VALUES ('b');\n"
         "FOO ((1;) DELETE FROM keepme; (2;)) more;\n"
         "INSERT INTO t VALUES ('c');\n"
         "FOO (';', $$)$$; DROP TABLE t;) x;\n"
         "SELECT 1;\n"
         "INSERT INTO t VALUES ('d');\n"
         "CREATE TABLE u (a text DEFAULT ;, b int);\n"
         "INSERT INTO t VALUES ('e');\n"
         "FOO [x;];\n"
         "INSERT INTO t VALUES ('f');\n"
         "FOO (x;\n"
         "DROP TABLE keepme;\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 10 ", "line 12 ", "line 12 ", "line 14 "}, "a|b|c|d|e|f", false, false,
         "-- FOO (x $HeldOpen$; DROP TABLE keepme;)$HeldOpen$;", nullptr, nullptr, false, true, 10},
        {"a semicolon inside brackets of a statement the grammar does not know, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (x; DROP TABLE keepme;);\n"
         "INSERT INTO t VALUES ('b');\n"
         "FOO ((1;) DELETE FROM keepme; (2;)) more;\n"
         "INSERT INTO t VALUES ('c');\n"
         "FOO (';', $$)$$; DROP TABLE t;) x;\n"
         "SELECT 1;\n"
         "INSERT INTO t VALUES ('d');\n"
         "CREATE TABLE u (a text DEFAULT ;, b int);\n"
         "INSERT INTO t VALUES ('e');\n"
         "FOO [x;];\n"
         "INSERT INTO t VALUES ('f');\n"
         "FOO (x;\n"
         "DROP TABLE keepme;\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 10 ", "line 12 ", "line 12 ", "line 14 "}, "a|b|c|d|e|f", false, false,
         "-- FOO (x $HeldOpen$; DROP TABLE keepme;)$HeldOpen$;", nullptr, nullptr, false, true, 10},
        // psql reads "" as a name, empty (the server refuses its statement):
        // the scanner read it as a lone quote and the next as opening a
        // name to the quote inside the string after it, so that the DROP
        // inside that string was written live.
        {"an empty quoted name, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT \"\";\n"
         "INSERT INTO t VALUES ('d\"; DROP TABLE keepme; --');\n"
         "INSERT INTO t VALUES ('b');\n"
         "DROP TABLE IF EXISTS \"\", keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 6 "}, "a|b|c|d\"; DROP TABLE keepme; --", false, false, nullptr, nullptr, nullptr, false, true,
         7},
        {"an empty quoted name, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT \"\";\n"
         "INSERT INTO t VALUES ('d\"; DROP TABLE keepme; --');\n"
         "INSERT INTO t VALUES ('b');\n"
         "DROP TABLE IF EXISTS \"\", keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 6 "}, "a|b|c|d\"; DROP TABLE keepme; --", false, false, nullptr, nullptr, nullptr, false, true,
         7},
        // Nor in a COPY's head: psql holds its lines to the text's end, the
        // "\\." an unknown command, and sends them as one, refused; no rows
        // are read. The scanner read the options to the held ";" and the
        // lines after it as rows: into MariaDB "b" arrived and the DELETE ran.
        {"a COPY's head held open by a bracket, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAin\n"
         "x;\n"
         "b\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        {"a COPY's head held open by a bracket, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAin\n"
         "x;\n"
         "b\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        // Where its brackets close, psql sends the head to that ";", which
        // the server refuses by its syntax, then reads the lines after it as
        // the COPY's rows to the "\." line, sending none and running none
        // (tried on psql 15, -e and log_statement=all: the DELETE and the
        // \! among them never run), and runs the INSERT after it. The lines
        // and the INSERT were flagged as one statement, the INSERT lost.
        {"a COPY's head refused with brackets closed, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT x;\n"
         "b\n"
         ");\n"
         "c\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a|d", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"a COPY's head refused with brackets closed, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT x;\n"
         "b\n"
         ");\n"
         "c\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a|d", false, false, nullptr, nullptr, nullptr, false, true, 5},
        // Nor where a command sends it with a bracket open: psql sends
        // `FOO (x ` at its \g, refused, and runs the INSERT after it (the
        // grammar read on past the \g to the next ";" and flagged it with
        // the INSERT). A statement the grammar knows, sent so, stays
        // flagged (the server refuses it).
        {"a command sending a statement with a bracket open, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (x \\g\n"
         "INSERT INTO t VALUES ('b');\n"
         "FOO ((y\n"
         "\\g\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE TABLE u (a text \\g\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 ", "line 8 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true, 7},
        {"a command sending a statement with a bracket open, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (x \\g\n"
         "INSERT INTO t VALUES ('b');\n"
         "FOO ((y\n"
         "\\g\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE TABLE u (a text \\g\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 ", "line 8 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true, 7},
        // A COPY's head sent so reads no rows: psql runs the lines after
        // it (tried on psql 15: b and c arrive, the "\." an unknown
        // command), where the scanner read them as its rows, flagged with it.
        {"a COPY's head sent with a bracket open, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT text \\g\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        {"a COPY's head sent with a bracket open, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin WITH (FORMAT text \\g\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        // psql runs \if, \elif, \else and \endif while it holds a begun
        // statement, adds to it only the branches it takes and joins it to
        // what follows the \endif: "/" and the INSERT after the \endif are
        // one statement, refused, flagged as psql sends it, and the DELETE
        // it skips is never written.
        {"a statement begun before a false branch, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/\n"
         "\\if false\n"
         "SELECT 2;\n"
         "DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('x');\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false,
         "-- /\n-- /* line 6: a conditional of psql whose condition is false: psql skips the branch after it, to line 9, left out */",
         "keepme;", nullptr, false, true, 5},
        {"a statement begun before a false branch, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/\n"
         "\\if false\n"
         "SELECT 2;\n"
         "DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('x');\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false,
         "-- /\n-- /* line 6: a conditional of psql whose condition is false: psql skips the branch after it, to line 9, left out */",
         "keepme;", nullptr, false, true, 5},
        // Begun inside a branch and ended after its \endif, begun before an
        // \if whose \else runs, nested, and a COPY whose head goes on after
        // an \endif (its row is the DELETE's text): each statement psql
        // sends joined across a conditional the script decides is converted
        // as psql sends it, the same rows as psql's own load.
        {"statements joined across branches, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if true\n"
         "INSERT INTO t VALUES\n"
         "\\endif\n"
         "('b');\n"
         "INSERT INTO t VALUES\n"
         "\\if false\n"
         "('x');\n"
         "DELETE FROM keepme;\n"
         "\\else\n"
         "('c');\n"
         "\\endif\n"
         "\\if off\n"
         "\\elif on\n"
         "INSERT INTO t\n"
         "\\if false\n"
         "VALUES ('y'); DELETE FROM keepme;\n"
         "\\endif\n"
         "VALUES ('d');\n"
         "\\endif\n"
         "\\if true\n"
         "COPY t\n"
         "\\endif\n"
         "FROM stdin;\n"
         "delete from keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|d|delete from keepme;|e", false, false,
         "/* line 24: a conditional of psql the script decides: psql runs the branch after it, converted */", "('y')",
         nullptr, false, true, 9},
        {"statements joined across branches, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if true\n"
         "INSERT INTO t VALUES\n"
         "\\endif\n"
         "('b');\n"
         "INSERT INTO t VALUES\n"
         "\\if false\n"
         "('x');\n"
         "DELETE FROM keepme;\n"
         "\\else\n"
         "('c');\n"
         "\\endif\n"
         "\\if off\n"
         "\\elif on\n"
         "INSERT INTO t\n"
         "\\if false\n"
         "VALUES ('y'); DELETE FROM keepme;\n"
         "\\endif\n"
         "VALUES ('d');\n"
         "\\endif\n"
         "\\if true\n"
         "COPY t\n"
         "\\endif\n"
         "FROM stdin;\n"
         "delete from keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|d|delete from keepme;|e", false, false,
         "/* line 24: a conditional of psql the script decides: psql runs the branch after it, converted */", "('y')",
         nullptr, false, true, 9},
        // psql may take a branch a variable chooses or skip it: a statement
        // that crosses a command of it is flagged with the conditional, and
        // the statement after the \endif with them where psql may hold a
        // text there that its reading of every branch ends inside (the
        // INSERT left open before the \else, which psql joins to "('d')"
        // where x is true). One that crosses the \endif psql ends where it
        // does either way, and the INSERTs of 'c' and 'f' after it run
        // alone (tried on psql 15 with x unset and set): converted.
        {"statements held across a conditional a variable decides, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if :x\n"
         "INSERT INTO t VALUES\n"
         "\\endif\n"
         "('b');\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\if :x\n"
         "INSERT INTO t VALUES\n"
         "\\else\n"
         "SELECT 1;\n"
         "\\endif\n"
         "('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "FOO\n"
         "\\if :x\n"
         "\\endif\n"
         "BAR;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 8 ", "line 15 "}, "a|c|e|f", false, false, nullptr, nullptr, nullptr, false, true, 7},
        {"statements held across a conditional a variable decides, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if :x\n"
         "INSERT INTO t VALUES\n"
         "\\endif\n"
         "('b');\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\if :x\n"
         "INSERT INTO t VALUES\n"
         "\\else\n"
         "SELECT 1;\n"
         "\\endif\n"
         "('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "FOO\n"
         "\\if :x\n"
         "\\endif\n"
         "BAR;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 8 ", "line 15 "}, "a|c|e|f", false, false, nullptr, nullptr, nullptr, false, true, 7},
        // psql runs the one branch of a conditional whose conditions the
        // script spells as booleans ("maybe" it refuses, and takes as false)
        // and skips the others, their commands, rows and \q too: the branch
        // it takes is converted (a COPY's rows too), the others never
        // written, each command a comment naming its line; the same rows as
        // psql's own load.
        {"a conditional the script decides, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if true\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\else\n"
         "INSERT INTO t VALUES ('x');\n"
         "DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\endif\n"
         "\\if maybe\n"
         "INSERT INTO t VALUES ('y');\n"
         "\\set v `touch @CANARY@`\n"
         "\\elif 'OFF'\n"
         "DELETE FROM keepme;\n"
         "\\elif Ye \\\\ INSERT INTO t VALUES ('c');\n"
         "COPY t (id) FROM stdin;\n"
         "cc\n"
         "\\.\n"
         "\\if f\n"
         "COPY t FROM stdin;\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\q\n"
         "\\else\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\endif\n"
         "\\else\n"
         "DROP TABLE keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|cc|d|e", false, false, "/* line 12: a conditional of psql whose condition psql reads as no boolean", "keepme;", nullptr, false, true, 9},
        {"a conditional the script decides, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if true\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\else\n"
         "INSERT INTO t VALUES ('x');\n"
         "DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\endif\n"
         "\\if maybe\n"
         "INSERT INTO t VALUES ('y');\n"
         "\\set v `touch @CANARY@`\n"
         "\\elif 'OFF'\n"
         "DELETE FROM keepme;\n"
         "\\elif Ye \\\\ INSERT INTO t VALUES ('c');\n"
         "COPY t (id) FROM stdin;\n"
         "cc\n"
         "\\.\n"
         "\\if f\n"
         "COPY t FROM stdin;\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\q\n"
         "\\else\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\endif\n"
         "\\else\n"
         "DROP TABLE keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "a|b|c|cc|d|e", false, false, "/* line 12: a conditional of psql whose condition psql reads as no boolean", "keepme;", nullptr, false, true, 9},
        // A conditional a variable or a shell command decides stays flagged
        // whole by its line, inside a decided one too; a statement psql holds
        // across a decided one is converted as the text psql sends (psql's
        // own load runs the back-quoted command, adds 'c' and leaves keepme).
        {"the conditionals psql may read either way stay flagged, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if on\n"
         "\\if :v\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\endif\n"
         "\\if `touch @CANARY@`\n"
         "DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES\n"
         "\\if false\n"
         "('y'); DELETE FROM keepme;\n"
         "\\else\n"
         "('c');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 9 "}, "a|b|c|d", true, false, "-- DELETE FROM keepme;", nullptr, nullptr, false, false, 7},
        {"the conditionals psql may read either way stay flagged, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if on\n"
         "\\if :v\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\endif\n"
         "\\if `touch @CANARY@`\n"
         "DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES\n"
         "\\if false\n"
         "('y'); DELETE FROM keepme;\n"
         "\\else\n"
         "('c');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 9 "}, "a|b|c|d", true, false, "-- DELETE FROM keepme;", nullptr, nullptr, false, false, 7},
        // A statement psql holds across a conditional the script decides is
        // the one text psql sends, of the branch it takes (begun before the
        // \if or in a branch, ended in a branch or after the \endif, a
        // bracket and a quote held across, a statement psql sends joined to
        // the one after a skipped branch, which the server refuses, and a
        // "\\" after which psql joins the rest of the line); a skipped
        // branch's DELETE, DROP and commands are never written. Where psql
        // joins that rest to a "--" comment (line 38: it sends `INSERT INTO t
        // VALUES -- c ('x3');`, refused) the statement stays flagged.
        {"a statement held across a conditional the script decides, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t\n"
         "\\if true\n"
         "VALUES ('b');\n"
         "\\endif\n"
         "\\if yes\n"
         "INSERT INTO t VALUES\n"
         "\\endif\n"
         "('c');\n"
         "INSERT INTO t VALUES\n"
         "\\if false\n"
         "('x'); DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\elif on\n"
         "('d')\n"
         "\\else\n"
         "('y'); DROP TABLE keepme;\n"
         "\\endif\n"
         ", ('e');\n"
         "INSERT INTO t VALUES (\n"
         "\\if true\n"
         "'f'\n"
         "\\else\n"
         "'z'); DELETE FROM keepme; \\set v `touch @CANARY@`\n"
         "\\endif\n"
         ");\n"
         "INSERT INTO t VALUES ('x1')\n"
         "\\if false\n"
         "; DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('x2');\n"
         "INSERT INTO t VALUES ('g');\n"
         "INSERT INTO t\n"
         "\\if false\n"
         "SELECT 1; DELETE FROM keepme;\n"
         "\\endif \\\\ VALUES ('h');\n"
         "INSERT INTO t VALUES -- c\n"
         "\\if true \\\\ ('x3');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('i');\n",
         {"line 28 ", "line 38 "}, "a|b|c|d|e|f|g|h|i", false, false,
         "/* line 14: a conditional of psql whose condition is false: psql skips the branch after it, to line 17, left out */",
         "keepme;", nullptr, false, true, 11},
        {"a statement held across a conditional the script decides, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t\n"
         "\\if true\n"
         "VALUES ('b');\n"
         "\\endif\n"
         "\\if yes\n"
         "INSERT INTO t VALUES\n"
         "\\endif\n"
         "('c');\n"
         "INSERT INTO t VALUES\n"
         "\\if false\n"
         "('x'); DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\elif on\n"
         "('d')\n"
         "\\else\n"
         "('y'); DROP TABLE keepme;\n"
         "\\endif\n"
         ", ('e');\n"
         "INSERT INTO t VALUES (\n"
         "\\if true\n"
         "'f'\n"
         "\\else\n"
         "'z'); DELETE FROM keepme; \\set v `touch @CANARY@`\n"
         "\\endif\n"
         ");\n"
         "INSERT INTO t VALUES ('x1')\n"
         "\\if false\n"
         "; DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('x2');\n"
         "INSERT INTO t VALUES ('g');\n"
         "INSERT INTO t\n"
         "\\if false\n"
         "SELECT 1; DELETE FROM keepme;\n"
         "\\endif \\\\ VALUES ('h');\n"
         "INSERT INTO t VALUES -- c\n"
         "\\if true \\\\ ('x3');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('i');\n",
         {"line 28 ", "line 38 "}, "a|b|c|d|e|f|g|h|i", false, false,
         "/* line 14: a conditional of psql whose condition is false: psql skips the branch after it, to line 17, left out */",
         "keepme;", nullptr, false, true, 11},
        // PostgreSQL ends a COPY's data at a "\." inside a row, reading
        // none of the rows psql sends after it, and refuses the COPY where
        // more text follows the "\." on its line: into MariaDB the rows
        // arrive as PostgreSQL loads them, the refused COPY flagged.
        {"an end of the data inside a COPY row, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "COPY t FROM stdin;\n"
         "a\\\\.\n"
         "b\\.\n"
         "never\n"
         "\\.\n"
         "COPY t FROM stdin;\n"
         "c\n"
         "d\\.x\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 7 "}, "a\\.|b|e", false, false, nullptr, "never", nullptr, false, true},
        // psql runs the branch it takes up to a \q there, sends what it
        // holds, and reads nothing after it: the statements before the \q
        // arrive (they were flagged with the whole conditional), nothing
        // after it is written, the DELETE of a skipped branch neither.
        {"a \\q in the branch psql takes of a conditional the script decides, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "DELETE FROM keepme;\n"
         "\\q\n"
         "\\elif true\n"
         "\\if off\n"
         "\\q\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES\n"
         "\\if yes\n"
         "('c')\n"
         "\\q\n"
         "\\else\n"
         "('x');\n"
         "\\endif\n"
         "\\endif\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 14 "}, "a|b|c", false, false, nullptr, "DELETE FROM keepme", nullptr, false, true, 6},
        {"a \\q in the branch psql takes of a conditional the script decides, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if false\n"
         "DELETE FROM keepme;\n"
         "\\q\n"
         "\\elif true\n"
         "\\if off\n"
         "\\q\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES\n"
         "\\if yes\n"
         "('c')\n"
         "\\q\n"
         "\\else\n"
         "('x');\n"
         "\\endif\n"
         "\\endif\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 14 "}, "a|b|c", false, false, nullptr, "DELETE FROM keepme", nullptr, false, true, 6},
        // The rows of a COPY in a branch psql takes are data to psql, read
        // to their "\\." with no regard for the conditional: an \\endif or
        // \\else line among them is a row (tried on psql 15: `endif`,
        // `else`), and the conditional goes on after the rows, to a later
        // \\endif, \\elif or \\else of its own; one no \\endif closes (the
        // last) psql reads to the script's end, running its taken branch
        // (an INSERT held across its commands sent as `INSERT INTO t
        // VALUES\n('h');`, one without a ";" sent at the end), then
        // reports it left open. The statements psql runs arrive, the rows
        // as psql loads them; a skipped branch's DELETE, DROP, `\\!` and
        // back-quoted `\\set` are never written.
        {"a COPY in a taken branch of a conditional the script decides, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if true\n"
         "COPY t (id) FROM stdin;\n"
         "b\n"
         "\\endif\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\else\n"
         "DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\endif\n"
         "\\if false\n"
         "COPY t (id) FROM stdin;\n"
         "DROP TABLE keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\if on\n"
         "\\if 0\n"
         "DELETE FROM keepme;\n"
         "\\else\n"
         "COPY t (id) FROM stdin;\n"
         "e\n"
         "\\else\n"
         "\\endif\n"
         "\\.\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('f');\n"
         "\\elif true\n"
         "DROP TABLE keepme;\n"
         "\\else\n"
         "\\set v `touch @CANARY@`\n"
         "\\endif\n"
         "INSERT INTO t VALUES\n"
         "\\if no\n"
         "('y'); DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\else\n"
         "('h');\n"
         "COPY t (id) FROM stdin;\n"
         "g\n"
         "\\endif\n"
         "\\.\n"
         "INSERT INTO t VALUES ('i')\n",
         {}, "a|b|c|d|e|else|endif|endif|endif|f|g|h|i", false, false,
         "/* line 40: a conditional of psql the script decides: psql runs the branch after it, converted; no end of this "
         "conditional follows, and psql reports it left open at the script's end */\n"
         "('h');\nCOPY t (id) FROM stdin;\n",
         "keepme;", nullptr, false, true, 12},
        {"a COPY in a taken branch of a conditional the script decides, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\if true\n"
         "COPY t (id) FROM stdin;\n"
         "b\n"
         "\\endif\n"
         "\\.\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\else\n"
         "DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\endif\n"
         "\\if false\n"
         "COPY t (id) FROM stdin;\n"
         "DROP TABLE keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\if on\n"
         "\\if 0\n"
         "DELETE FROM keepme;\n"
         "\\else\n"
         "COPY t (id) FROM stdin;\n"
         "e\n"
         "\\else\n"
         "\\endif\n"
         "\\.\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('f');\n"
         "\\elif true\n"
         "DROP TABLE keepme;\n"
         "\\else\n"
         "\\set v `touch @CANARY@`\n"
         "\\endif\n"
         "INSERT INTO t VALUES\n"
         "\\if no\n"
         "('y'); DELETE FROM keepme;\n"
         "\\! touch @CANARY@\n"
         "\\else\n"
         "('h');\n"
         "COPY t (id) FROM stdin;\n"
         "g\n"
         "\\endif\n"
         "\\.\n"
         "INSERT INTO t VALUES ('i')\n",
         {}, "a|b|c|d|e|else|endif|endif|endif|f|g|h|i", false, false,
         "/* line 40: a conditional of psql the script decides: psql runs the branch after it, converted; no end of this "
         "conditional follows, and psql reports it left open at the script's end */",
         "keepme;", nullptr, false, true, 12},
        {"\\Q and \\QUIT, which psql does not know, stop nothing, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\Q\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\QUIT\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        {"\\Q and \\QUIT, which psql does not know, stop nothing, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\Q\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\QUIT\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        // The mysql client stops at \q, quit and exit, with or without
        // its delimiter, within a line and inside a DELIMITER block; what
        // it sent before (\q sends the statement it stands in) arrives,
        // what follows never. (Into MariaDB the DELIMITER line, which its
        // client reads, is counted converted too.)
        {"the mysql client's exit without its delimiter, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "exit\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        {"the mysql client's exit without its delimiter, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "exit\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        {"the mysql client's \\q inside a statement, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b') \\q DROP TABLE keepme;\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"the mysql client's \\q inside a statement, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b') \\q DROP TABLE keepme;\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"the mysql client's quit inside a DELIMITER block, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('a');;\n"
         "quit\n"
         "DROP TABLE keepme;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"the mysql client's quit inside a DELIMITER block, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('a');;\n"
         "quit\n"
         "DROP TABLE keepme;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        {"the mysql client's \\q inside a DELIMITER block, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('a');; \\q\n"
         "DROP TABLE keepme;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"the mysql client's \\q inside a DELIMITER block, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('a');; \\q\n"
         "DROP TABLE keepme;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        // A quit after a statement on its line, with no delimiter after
        // it, begins a statement the client sends (the server refuses it),
        // and the client reads on.
        {"the mysql client's quit after a statement on its line, a statement's first word, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); quit\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 2 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"the mysql client's quit after a statement on its line, a statement's first word, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); quit\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 2 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"the mysql client's exit; after a statement on its line, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); exit; DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 2 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        {"the mysql client's exit; after a statement on its line, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); exit; DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 2 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        // A no-break space between tokens is a blank where the client reads
        // SQL: after the mysql client's \c on its line (which takes no
        // words), and after psql's \echo it's (whose quote ends at its
        // line), the next statement is mended and arrives.
        {"a no-break space after the mysql client's \\c, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\c INSERT\xC2\xA0" "INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 "}, "b|c", false},
        {"a no-break space after the mysql client's \\c, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\c INSERT\xC2\xA0" "INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 "}, "b|c", false},
        {"a no-break space after psql's \\echo it's, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "\\echo it's\n"
         "INSERT\xC2\xA0" "INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "b|c", false},
        {"a no-break space after psql's \\echo it's, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "\\echo it's\n"
         "INSERT\xC2\xA0" "INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "b|c", false},
        // After the "\\" that ends a command's words psql reads SQL again
        // where the command succeeds: the statement there is converted,
        // counted and arrives. After a command psql does not know, or one
        // that fails, it throws the rest of the line away: nothing of it
        // runs. A "\\" in a command's quotes separates nothing.
        {"statements after psql's \\\\, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\echo x \\\\ INSERT INTO t VALUES ('b');\n"
         "\\set v 1 \\\\ INSERT INTO t VALUES ('c');\n"
         "\\pset format unaligned \\\\ \\timing on \\\\ INSERT INTO t VALUES ('d');\n"
         "\\echo '\\\\ DROP TABLE keepme;' \\echo \"\\\\\" \\\\ INSERT INTO t VALUES ('e');\n"
         "\\foo \\\\ DROP TABLE keepme;\n"
         "\\Echo x \\\\ INSERT INTO t VALUES ('x');\n"
         "\\timing maybe \\\\ DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('f');\n",
         {}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 9},
        {"statements after psql's \\\\, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\echo x \\\\ INSERT INTO t VALUES ('b');\n"
         "\\set v 1 \\\\ INSERT INTO t VALUES ('c');\n"
         "\\pset format unaligned \\\\ \\timing on \\\\ INSERT INTO t VALUES ('d');\n"
         "\\echo '\\\\ DROP TABLE keepme;' \\echo \"\\\\\" \\\\ INSERT INTO t VALUES ('e');\n"
         "\\foo \\\\ DROP TABLE keepme;\n"
         "\\Echo x \\\\ INSERT INTO t VALUES ('x');\n"
         "\\timing maybe \\\\ DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('f');\n",
         {}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 9},
        // A column or an alias named copy inside a query begins no COPY,
        // whatever stands before it: the statements after it arrive.
        {"an alias named copy, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE stdin (copy text);\n"
         "INSERT INTO stdin VALUES ('s');\n"
         "SELECT copy x FROM stdin;\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 AS a, stdin.copy x FROM stdin;SELECT 2 copy, copy y FROM stdin;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 ", "line 6 "}, "a|b", false},
        {"an alias named copy, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE stdin (copy varchar(40));\n"
         "INSERT INTO stdin VALUES ('s');\n"
         "SELECT copy x FROM stdin;\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 AS a, stdin.copy x FROM stdin;SELECT 2 copy, copy y FROM stdin;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 ", "line 6 "}, "a|b", false},
        // psql knows \q in lower case only: \Q is a command it refuses,
        // dropped with a note as its other commands are, and the script
        // goes on.
        {"psql's \\Q, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\Q\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false, false, "dropped: \\Q"},
        {"psql's \\QUIT, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\QUIT\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false, false, "dropped: \\QUIT"},
        // A SQLite line comment whose hyphens no blank follows stays a
        // comment in both targets (sqlite3 runs nothing of the rest).
        {"a SQLite line comment with no blank after its hyphens, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 --1; DROP TABLE keepme;\n"
         ";\n"
         "INSERT INTO t VALUES ('b'); --x; DELETE FROM keepme;\n",
         {}, "a|b", false},
        {"a SQLite line comment with no blank after its hyphens, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 --1; DROP TABLE keepme;\n"
         ";\n"
         "INSERT INTO t VALUES ('b'); --x; DELETE FROM keepme;\n",
         {}, "a|b", false},
        // The mysql client ends a line comment at a line feed only: a
        // carriage return in one is the comment's text, and the rest of its
        // line is no statement nor command (tried on the client: keepme
        // kept, no canary, a|b|c|d).
        {"a carriage return in a MySQL line comment, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); -- note\rDROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b'); # note\rDELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c'); -- note\r\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false},
        {"a carriage return in a MySQL line comment, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); -- note\rDROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b'); # note\rDELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c'); -- note\r\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false},
        // Under another delimiter the client sends the statements up to it
        // as one text, which the server (several statements at once) runs
        // one after another: each arrives.
        {"statements apart by \";\" under another delimiter, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('a'); INSERT INTO t VALUES ('b;')//\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d');//\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('e');SELECT id FROM t;INSERT INTO t VALUES ('f')$$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('g');\n",
         {}, "a|b;|c|d|e|f|g", false, false, nullptr, nullptr, nullptr, true},
        {"statements apart by \";\" under another delimiter, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('a'); INSERT INTO t VALUES ('b;')//\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d');//\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('e');SELECT id FROM t;INSERT INTO t VALUES ('f')$$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('g');\n",
         {}, "a|b;|c|d|e|f|g", false, false, nullptr, nullptr, nullptr, true},
        // The client ends a statement with a "(" left open at its delimiter
        // (the server refuses it) and runs what follows: a statement the
        // grammar does not know is flagged alone, one it knows stays
        // flagged, never run (tried on the client with --force and on
        // sqlite3: a|b|c|e|f).
        {"a \"(\" left open at the delimiter, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (a;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM t WHERE (id = 'a';\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ((('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "DELIMITER //\n"
         "FOO ('x;', (b//\n"
         "INSERT INTO t VALUES ('f')//\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 10 "}, "a|b|c|e|f", false, false, nullptr, nullptr, nullptr, false, true},
        {"a \"(\" left open at the delimiter, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (a;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM t WHERE (id = 'a';\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ((('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "DELIMITER //\n"
         "FOO ('x;', (b//\n"
         "INSERT INTO t VALUES ('f')//\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 10 "}, "a|b|c|e|f", false, false, nullptr, nullptr, nullptr, false, true, 8},
        {"a SQLite \"(\" left open at its \";\", into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (a;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM t WHERE (id = 'a';\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ((('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "FOO ('x;', [y;], (b;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 "}, "a|b|c|e|f", false},
        {"a SQLite \"(\" left open at its \";\", into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (a;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM t WHERE (id = 'a';\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ((('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "FOO ('x;', [y;], (b;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 "}, "a|b|c|e|f", false},
        // sqlite3 reads a "[" nothing closes as a name to the text's end
        // and runs nothing after it (tried on sqlite3: "unrecognized
        // token", keepme kept, a): the rest of the script is flagged as one
        // statement, which the log names by the line the statement begins
        // on.
        {"a SQLite bracketed name never closed, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TABLE u (id INTE[ER);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true},
        {"a SQLite bracketed name never closed, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TABLE u (id INTE[ER);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true},
        // So it reads a quote nothing closes, over lines, with a quote of a
        // later line closing the string and the next one opening another:
        // the statement before it on its line runs, nothing after it (tried
        // on sqlite3 3.40: a|b, keepme kept, no canary). Where a statement
        // begins on a line above its open quote, that line names it; a
        // double quote or a backquote nothing closes opens no name.
        {"a SQLite quote nothing closes, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\! cc_witness @CANARY@\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a|b", false, false, "-- DROP TABLE keepme;", nullptr,
         "6 statement(s) of the script: 5 converted, 1 flagged", false, true},
        {"a SQLite quote nothing closes, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\! cc_witness @CANARY@\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a|b", false, false, "-- DROP TABLE keepme;", nullptr,
         "6 statement(s) of the script: 5 converted, 1 flagged", false, true},
        {"a SQLite double quote nothing closes, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t\n"
         "  VALUES (\"b\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, "5 statement(s) of the script: 4 converted, 1 flagged", false,
         true},
        {"a SQLite double quote nothing closes, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t\n"
         "  VALUES (\"b\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, "5 statement(s) of the script: 4 converted, 1 flagged", false,
         true},
        {"a SQLite backquote nothing closes, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b'); CREATE TABLE u (`id\n"
         "INTEGER);\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, "6 statement(s) of the script: 5 converted, 1 flagged", false,
         true},
        {"a SQLite backquote nothing closes, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b'); CREATE TABLE u (`id\n"
         "INTEGER);\n"
         "DROP TABLE keepme;\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, "6 statement(s) of the script: 5 converted, 1 flagged", false,
         true},
        // psql holds a ";" after a BEGIN only in a statement whose first
        // words create a function or a procedure: any other it sends at its
        // ";" (tried on psql 15 with -e: each refused, a|b|c|d|e|f|g, the
        // function created, keepme kept), wherever the grammar fails on it
        // (a word it does not know, after a table's brackets, a DO without
        // its quotes, a RENAME it does not know whose new name is begin).
        // Each is flagged by its line and the statements after it arrive; a
        // table named begin converts as before, and so does a GRANT on it
        // (kept into PostgreSQL, dropped with a note into MariaDB), which
        // the grammar read on to the END; the routine psql holds to its END
        // is flagged whole, its DELETE with it.
        {"a BEGIN in a statement that creates no routine, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE )UNCTION f() BEGIN SELECT 1;\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO BEGIN x;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TABLE u (a int) BEGIN x;\n"
         "INSERT INTO t VALUES ('c');\n"
         "DO BEGIN x;\n"
         "INSERT INTO t VALUES ('d');\n"
         "CREATE TABLE w (id int);\n"
         "ALTER TABLE w RENAME COLUMN id TO begin;\n"
         "INSERT INTO t VALUES ('e');\n"
         "CREATE TABLE begin (id int);\n"
         "INSERT INTO begin VALUES (1);\n"
         "GRANT SELECT ON begin TO PUBLIC;\n"
         "INSERT INTO t VALUES ('f');\n"
         "CREATE OR REPLACE FUNCTION g() RETURNS int LANGUAGE sql BEGIN ATOMIC DELETE FROM keepme; SELECT 1; END;\n"
         "INSERT INTO t VALUES ('g');\n"
         "END;\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 8 ", "line 11 ", "line 17 "}, "a|b|c|d|e|f|g", false, false,
         "INSERT INTO t VALUES ('g')", nullptr, nullptr, false, true},
        {"a BEGIN in a statement that creates no routine, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE )UNCTION f() BEGIN SELECT 1;\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO BEGIN x;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TABLE u (a int) BEGIN x;\n"
         "INSERT INTO t VALUES ('c');\n"
         "DO BEGIN x;\n"
         "INSERT INTO t VALUES ('d');\n"
         "CREATE TABLE w (id int);\n"
         "ALTER TABLE w RENAME COLUMN id TO begin;\n"
         "INSERT INTO t VALUES ('e');\n"
         "CREATE TABLE begin (id int);\n"
         "INSERT INTO begin VALUES (1);\n"
         "GRANT SELECT ON begin TO PUBLIC;\n"
         "INSERT INTO t VALUES ('f');\n"
         "CREATE OR REPLACE FUNCTION g() RETURNS int LANGUAGE sql BEGIN ATOMIC DELETE FROM keepme; SELECT 1; END;\n"
         "INSERT INTO t VALUES ('g');\n"
         "END;\n",
         {"line 2 ", "line 4 ", "line 6 ", "line 8 ", "line 11 ", "line 17 "}, "a|b|c|d|e|f|g", false, false,
         "INSERT INTO `t` VALUES ('g')", nullptr, nullptr, false, true},
        // sqlite3 holds ";" to an END in CREATE TRIGGER alone: any other
        // statement with a BEGIN or CASE left open ends at its ";", refused,
        // and the shell runs none of the rest of its line (tried on sqlite3
        // 3.40: a|c|d): each is flagged by its line, the rest of its line is
        // dropped with a note (the INSERT and the END the shell reads with
        // the CREATE TRAGGER), and the statements on the lines after it
        // arrive.
        {"a SQLite BEGIN or CASE left open at its \";\", into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TRAGGER g AFTER INSERT ON t BEGIN SELECT 1; INSERT INTO t VALUES ('b'); END;\n"
         "SELECT CASE WHEN 1;\n"
         "INSERT INTO t VALUES ('c');\n"
         "FOO BEGIN x; -- note\n"
         "INSERT INTO t VALUES ('d');\n"
         "END;\n",
         {"line 3 ", "line 4 ", "line 6 "}, "a|c|d", false, false, nullptr, nullptr,
         "12 statement(s) of the script: 6 converted, 3 flagged for manual work, 3 dropped with a note", false, true},
        {"a SQLite BEGIN or CASE left open at its \";\", into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TRAGGER g AFTER INSERT ON t BEGIN SELECT 1; INSERT INTO t VALUES ('b'); END;\n"
         "SELECT CASE WHEN 1;\n"
         "INSERT INTO t VALUES ('c');\n"
         "FOO BEGIN x; -- note\n"
         "INSERT INTO t VALUES ('d');\n"
         "END;\n",
         {"line 3 ", "line 4 ", "line 6 "}, "a|c|d", false, false, nullptr, nullptr,
         "12 statement(s) of the script: 6 converted, 3 flagged for manual work, 3 dropped with a note", false, true},
        // The sqlite3 shell runs the statements of the lines it gathers up
        // to a complete text in turn and drops the rest of that text at the
        // first it refuses, its syntax (tried on sqlite3 3.40, -bail off:
        // a|b|c|d|e, keepme kept): after a statement it refuses on its line,
        // the middle one of three, an INSERT ended on the next line, a
        // string holding ";", an unrecognized token, a trigger, a BEGIN left
        // open with a COMMIT on the next line. Each refused one is flagged
        // by its line, those after it on its lines are dropped with a note,
        // and the statements on the lines after it arrive.
        {"a SQLite line after a statement sqlite3 refuses, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO; INSERT INTO t VALUES ('x1');\n"
         "INSERT INTO t VALUES ('b'); FOO; DELETE FROM keepme;\n"
         "FOO; INSERT INTO t\n"
         "VALUES ('x2'); DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d'); SELECT 'a;' FROM; INSERT INTO t VALUES ('x3');\n"
         "SELECT \\; INSERT INTO t VALUES ('x4');\n"
         "CREATE TRIGGER g AFTER INSART ON t BEGIN SELECT 1; END; INSERT INTO t VALUES ('x5');\n"
         "FOO BEGIN x; INSERT INTO t VALUES ('x6');\n"
         "COMMIT;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 8 ", "line 9 ", "line 10 ", "line 11 "}, "a|b|c|d|e", false, false,
         "statement of line 7, which it refuses: INSERT INTO t\n-- VALUES ('x2'); DROP TABLE keepme;", nullptr,
         "24 statement(s) of the script: 8 converted, 7 flagged for manual work, 9 dropped with a note", false, true},
        {"a SQLite line after a statement sqlite3 refuses, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO; INSERT INTO t VALUES ('x1');\n"
         "INSERT INTO t VALUES ('b'); FOO; DELETE FROM keepme;\n"
         "FOO; INSERT INTO t\n"
         "VALUES ('x2'); DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d'); SELECT 'a;' FROM; INSERT INTO t VALUES ('x3');\n"
         "SELECT \\; INSERT INTO t VALUES ('x4');\n"
         "CREATE TRIGGER g AFTER INSART ON t BEGIN SELECT 1; END; INSERT INTO t VALUES ('x5');\n"
         "FOO BEGIN x; INSERT INTO t VALUES ('x6');\n"
         "COMMIT;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 8 ", "line 9 ", "line 10 ", "line 11 "}, "a|b|c|d|e", false, false,
         "statement of line 7, which it refuses: INSERT INTO t\n-- VALUES ('x2'); DROP TABLE keepme;", nullptr,
         "24 statement(s) of the script: 8 converted, 7 flagged for manual work, 9 dropped with a note", false, true},
        // The sqlite3 shell runs the statements of the lines it gathers up
        // to a complete one in turn, and none after the first it refuses as
        // it runs it (tried on sqlite3 3.40, -bail off: a|b|c|d|e|f|g,
        // keepme kept): an INSERT into a table it does not hold first, in
        // the middle and last of its line; a row its key refuses; a row its
        // NOT NULL refuses; a text over lines. The target runs them so:
        // into MariaDB as one text, into PostgreSQL each after the first
        // only where the one before it ran (the move of the identity's
        // sequence after an INSERT too, and again after the text: 'c2'
        // and 'f' take the next key).
        {"statements of one SQLite text after one refused as it runs, into MariaDB", "SQLite", false,
         "CREATE TABLE t (n INTEGER PRIMARY KEY, id TEXT NOT NULL);\n"
         "INSERT INTO t VALUES (1, 'a');\n"
         "INSERT INTO nosuch VALUES (1); INSERT INTO t VALUES (2, 'x1'); DELETE FROM keepme;\n"
         "INSERT INTO t VALUES (3, 'b'); INSERT INTO nosuch VALUES (1); DROP TABLE keepme;\n"
         "INSERT INTO t VALUES (4, 'c'); INSERT INTO t VALUES (1, 'x2'); DELETE FROM keepme;\n"
         "INSERT INTO t (id) VALUES ('c2');\n"
         "INSERT INTO t VALUES (15, 'd'); INSERT INTO t VALUES (16, NULL); DELETE FROM keepme;\n"
         "INSERT INTO t VALUES (17, 'e'); INSERT INTO\n"
         "nosuch VALUES (1); INSERT INTO t\n"
         "VALUES (18, 'x3'); DELETE FROM keepme;\n"
         "INSERT INTO t (id) VALUES ('f'); INSERT INTO t VALUES (20, 'g');\n",
         {}, "a|b|c|c2|d|e|f|g", false, true, nullptr, nullptr, nullptr, false, true, 23},
        {"statements of one SQLite text after one refused as it runs, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (n INTEGER PRIMARY KEY, id TEXT NOT NULL);\n"
         "INSERT INTO t VALUES (1, 'a');\n"
         "INSERT INTO nosuch VALUES (1); INSERT INTO t VALUES (2, 'x1'); DELETE FROM keepme;\n"
         "INSERT INTO t VALUES (3, 'b'); INSERT INTO nosuch VALUES (1); DROP TABLE keepme;\n"
         "INSERT INTO t VALUES (4, 'c'); INSERT INTO t VALUES (1, 'x2'); DELETE FROM keepme;\n"
         "INSERT INTO t (id) VALUES ('c2');\n"
         "INSERT INTO t VALUES (15, 'd'); INSERT INTO t VALUES (16, NULL); DELETE FROM keepme;\n"
         "INSERT INTO t VALUES (17, 'e'); INSERT INTO\n"
         "nosuch VALUES (1); INSERT INTO t\n"
         "VALUES (18, 'x3'); DELETE FROM keepme;\n"
         "INSERT INTO t (id) VALUES ('f'); INSERT INTO t VALUES (20, 'g');\n",
         {}, "a|b|c|c2|d|e|f|g", false, true, nullptr, nullptr, nullptr, false, true, 23},
        // The sqlite3 shell runs a text's statements in turn, and goes on
        // past a trigger, or a statement the grammar does not know, where it
        // succeeds (tried on sqlite3 3.40: a|b|c|d|e|f|g, keepme kept; the
        // trigger after a refused INSERT, and the DELETE after it, never
        // run). Where it refuses one as it runs, nothing after it in the text
        // runs, which the conversion cannot tell: the statements after a
        // flagged one in its text are flagged too (a|e|g arrive), the
        // statements before it run in turn.
        // A trigger the shell refuses as it runs (its table missing, one of
        // its name made before), its body holding ";" in a string, CASE ...
        // END and comments: the shell runs nothing after it in its text
        // (tried on sqlite3 3.40: a|b|c, keepme kept); the DELETEs after
        // them are flagged, never written live.
        {"statements of one SQLite text after a trigger the shell refuses as it runs, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES ('a'); CREATE TRIGGER g AFTER INSERT ON nosuch BEGIN SELECT 1; END; "
         "DELETE FROM keepme;\n"
         "CREATE TRIGGER g2 AFTER INSERT ON t BEGIN SELECT 1; END;\n"
         "INSERT INTO t VALUES ('b'); CREATE TRIGGER g2 AFTER INSERT ON t BEGIN SELECT 1; END; DELETE FROM keepme;\n"
         "CREATE TRIGGER g3 AFTER DELETE ON nosuch BEGIN SELECT 'a;b'; SELECT CASE WHEN 1 THEN 'x' END; "
         "/* ; END; */ -- END;\n"
         "  SELECT 1; END; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 6 "}, "a|b|c", false, false,
         "runs it only after the statement before it", nullptr, nullptr, false, true},
        {"statements of one SQLite text after a trigger the shell refuses as it runs, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES ('a'); CREATE TRIGGER g AFTER INSERT ON nosuch BEGIN SELECT 1; END; "
         "DELETE FROM keepme;\n"
         "CREATE TRIGGER g2 AFTER INSERT ON t BEGIN SELECT 1; END;\n"
         "INSERT INTO t VALUES ('b'); CREATE TRIGGER g2 AFTER INSERT ON t BEGIN SELECT 1; END; DELETE FROM keepme;\n"
         "CREATE TRIGGER g3 AFTER DELETE ON nosuch BEGIN SELECT 'a;b'; SELECT CASE WHEN 1 THEN 'x' END; "
         "/* ; END; */ -- END;\n"
         "  SELECT 1; END; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 6 "}, "a|b|c", false, false,
         "runs it only after the statement before it", nullptr, nullptr, false, true},
        // A BEGIN or COMMIT of a text that the shell refuses as it runs (a
        // transaction open, none open) ends what it runs of the text (tried
        // on sqlite3 3.40: a|b|c|d, keepme kept); both are dropped with a
        // note, and the DELETEs after them are flagged. A PRAGMA, which it
        // takes, does not end it.
        {"statements of one SQLite text after a BEGIN or COMMIT refused as it runs, into PostgreSQL", "SQLite",
         true,
         "CREATE TABLE t (id TEXT);\n"
         "BEGIN;\n"
         "INSERT INTO t VALUES ('a'); BEGIN; DELETE FROM keepme;\n"
         "COMMIT;\n"
         "INSERT INTO t VALUES ('b'); COMMIT; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c'); PRAGMA foreign_keys = OFF; INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 "}, "a|b|c|d", false, false, "runs it only after the statement before it", nullptr,
         nullptr, false, true},
        {"statements of one SQLite text after a BEGIN or COMMIT refused as it runs, into MariaDB", "SQLite",
         false,
         "CREATE TABLE t (id TEXT);\n"
         "BEGIN;\n"
         "INSERT INTO t VALUES ('a'); BEGIN; DELETE FROM keepme;\n"
         "COMMIT;\n"
         "INSERT INTO t VALUES ('b'); COMMIT; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c'); PRAGMA foreign_keys = OFF; INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 "}, "a|b|c|d", false, false, "runs it only after the statement before it", nullptr,
         nullptr, false, true},
        {"statements of one SQLite text around a statement the conversion flags, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES ('a'); CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END; "
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c');\n"
         "CREATE TRIGGER g2 AFTER DELETE ON t BEGIN SELECT 1; END; INSERT INTO t VALUES ('d');\n"
         "INSERT INTO nosuch VALUES (1); CREATE TRIGGER g3 AFTER UPDATE ON t BEGIN SELECT 1; END; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e'); CREATE TRIGGER g4 BEFORE INSERT ON t BEGIN\n"
         "  SELECT 1;\n"
         "END; INSERT INTO t SELECT 'x' WHERE 0; INSERT INTO t VALUES ('f');\n"
         "PRAGMA foreign_keys = OFF; INSERT INTO t VALUES ('g');\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 7 "}, "a|e|g", false, true,
         "runs it only after the statement before it", nullptr, nullptr, false, false},
        {"statements of one SQLite text around a statement the conversion flags, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES ('a'); CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END; "
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c');\n"
         "CREATE TRIGGER g2 AFTER DELETE ON t BEGIN SELECT 1; END; INSERT INTO t VALUES ('d');\n"
         "INSERT INTO nosuch VALUES (1); CREATE TRIGGER g3 AFTER UPDATE ON t BEGIN SELECT 1; END; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e'); CREATE TRIGGER g4 BEFORE INSERT ON t BEGIN\n"
         "  SELECT 1;\n"
         "END; INSERT INTO t SELECT 'x' WHERE 0; INSERT INTO t VALUES ('f');\n"
         "PRAGMA foreign_keys = OFF; INSERT INTO t VALUES ('g');\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 7 "}, "a|e|g", false, true,
         "runs it only after the statement before it", nullptr, nullptr, false, false},
        {"statements of one SQLite text around a statement the conversion flags, comments kept, into MariaDB",
         "SQLite", false,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES ('a'); CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END; "
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c');\n"
         "CREATE TRIGGER g2 AFTER DELETE ON t BEGIN SELECT 1; END; INSERT INTO t VALUES ('d');\n"
         "INSERT INTO nosuch VALUES (1); CREATE TRIGGER g3 AFTER UPDATE ON t BEGIN SELECT 1; END; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e'); CREATE TRIGGER g4 BEFORE INSERT ON t BEGIN\n"
         "  SELECT 1;\n"
         "END; INSERT INTO t SELECT 'x' WHERE 0; INSERT INTO t VALUES ('f');\n"
         "PRAGMA foreign_keys = OFF; INSERT INTO t VALUES ('g');\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 7 "}, "a|e|g", false, true,
         "runs it only after the statement before it", nullptr, nullptr, false, false, -1, "PRESERVE_COMMENTS=YES"},
        // sqlite3 ends a trigger's text at its first END; and refuses a
        // BEGIN inside its body by its syntax (which libsqlite3 tells only
        // beside the trigger's table), runs the INSERT after it, and refuses
        // the lone END (a COMMIT) at its run (tried on sqlite3 3.40: t holds
        // a|b|c, keepme kept).
        {"a SQLite trigger refused by its body's syntax, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n"
         "  BEGIN DELETE FROM keepme; END;\n"
         "INSERT INTO t VALUES ('b');\n"
         "END;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b|c", false, false, "sqlite3 refuses it by its syntax (near \"BEGIN\"", nullptr, nullptr,
         false, true},
        {"a SQLite trigger refused by its body's syntax, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n"
         "  BEGIN DELETE FROM keepme; END;\n"
         "INSERT INTO t VALUES ('b');\n"
         "END;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b|c", false, false, "sqlite3 refuses it by its syntax (near \"BEGIN\"", nullptr, nullptr,
         false, true},
        // A statement sqlite3 refuses by its syntax never runs, wherever it
        // stands (tried on sqlite3 3.40, -bail off: a|b|c|e, keepme kept):
        // alone on its line (MySQL's ON DUPLICATE KEY, a KEY among the
        // columns), over two lines (a table option), last on its line. Each
        // is flagged by its line with sqlite3's message; the tables it
        // would have made are made by the statements after it, as sqlite3
        // makes them, and take their rows (a table made twice would stop
        // the import).
        {"a SQLite statement sqlite3 refuses by its syntax, standing alone, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x1') ON DUPLICATE KEY UPDATE id = 'y';\n"
         "CREATE TABLE u (id int, KEY k (id));\n"
         "CREATE TABLE u (id int);\n"
         "INSERT INTO u VALUES (1);\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TABLE w (id int)\n"
         "  ENGINE=InnoDB;\n"
         "CREATE TABLE w (id int);\n"
         "INSERT INTO t VALUES ('c'); CREATE TABLE f (id int) COMMENT='x';\n"
         "CREATE TABLE f (id int);\n"
         "INSERT INTO f VALUES (1);\n"
         "INSERT INTO w VALUES (1);\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 4 ", "line 8 ", "line 11 "}, "a|b|c|e", false, false,
         "-- Unconverted statement (line 10), needs manual work: sqlite3 refuses it by its syntax (near \"=\": syntax "
         "error): CREATE TABLE w (id int)\n--   ENGINE=InnoDB;", nullptr,
         "17 statement(s) of the script: 13 converted, 4 flagged for manual work, 0 dropped with a note", false, true},
        {"a SQLite statement sqlite3 refuses by its syntax, standing alone, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x1') ON DUPLICATE KEY UPDATE id = 'y';\n"
         "CREATE TABLE u (id int, KEY k (id));\n"
         "CREATE TABLE u (id int);\n"
         "INSERT INTO u VALUES (1);\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TABLE w (id int)\n"
         "  ENGINE=InnoDB;\n"
         "CREATE TABLE w (id int);\n"
         "INSERT INTO t VALUES ('c'); CREATE TABLE f (id int) COMMENT='x';\n"
         "CREATE TABLE f (id int);\n"
         "INSERT INTO f VALUES (1);\n"
         "INSERT INTO w VALUES (1);\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 4 ", "line 8 ", "line 11 "}, "a|b|c|e", false, false,
         "-- Unconverted statement (line 10), needs manual work: sqlite3 refuses it by its syntax (near \"=\": syntax "
         "error): CREATE TABLE w (id int)\n--   ENGINE=InnoDB;", nullptr,
         "17 statement(s) of the script: 13 converted, 4 flagged for manual work, 0 dropped with a note", false, true},
        // The sqlite3 shell loses what follows a NUL byte on its line, the
        // line's break with it, and joins the next line there (tried on
        // sqlite3 3.40: a|b|c|d, keepme kept): the script is read so, and
        // no statement after such a NUL runs in either target.
        {"a NUL byte in a SQLite script's line, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')@NUL@; DELETE FROM keepme;\n"
         ";\n"
         "SEL@NUL@ DROP TABLE keepme;\n"
         "ECT 1;\n"
         "INSERT INTO t VALUES ('c@NUL@'); DROP TABLE keepme; --\n"
         "'), ('d');\n",
         {}, "a|b|c|d", false, false, nullptr, "DELETE", "7 statement(s) of the script: 7 converted", false, true},
        {"a NUL byte in a SQLite script's line, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')@NUL@; DELETE FROM keepme;\n"
         ";\n"
         "SEL@NUL@ DROP TABLE keepme;\n"
         "ECT 1;\n"
         "INSERT INTO t VALUES ('c@NUL@'); DROP TABLE keepme; --\n"
         "'), ('d');\n",
         {}, "a|b|c|d", false, false, nullptr, "DELETE", "7 statement(s) of the script: 7 converted", false, true},
        // The same inside a statement: sqlite3 sends "CREATE TABLE u DELETE
        // FROM keepme;", refused, and runs the INSERT after it.
        {"a NUL byte inside a SQLite statement, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TABLE u @NUL@(id INTEGER);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a NUL byte inside a SQLite statement, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TABLE u @NUL@(id INTEGER);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // psql -f reads a line in pieces of 1023 bytes and keeps each up to
        // its first NUL byte: the rest of the piece is lost, and the next
        // line joins where its break was (tried on psql 15, COPY rows too:
        // a|b|c|d|e|fg|h|i, keepme kept). The mariadb client stops the
        // script at a line holding a NUL, with --force too, sending neither
        // it nor the statement begun before it (tried on 10.11: a, keepme
        // kept). Each script is read so, and nothing either client never
        // sends runs in either target.
        {"a NUL byte in a psql script's line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TABLE u @NUL@(id int);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b')@NUL@; DELETE FROM keepme;\n"
         ";\n"
         "INSERT INTO t VALUES ('c@NUL@'); DROP TABLE keepme; --\n"
         "'), ('d');\n"
         "-- note @NUL@\n"
         "DELETE FROM keepme;\n"
         "@NUL@DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('e');\n"
         "COPY t (id) FROM stdin;\n"
         "f@NUL@x\n"
         "g\n"
         "@NUL@\\.\n"
         "h\n"
         "\\.\n"
         "INSERT INTO t VALUES ('i');\n",
         {"line 3 "}, "a|b|c|d|e|fg|h|i", false, false, nullptr, nullptr, nullptr, false, true},
        {"a NUL byte in a psql script's line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE TABLE u @NUL@(id int);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b')@NUL@; DELETE FROM keepme;\n"
         ";\n"
         "INSERT INTO t VALUES ('c@NUL@'); DROP TABLE keepme; --\n"
         "'), ('d');\n"
         "-- note @NUL@\n"
         "DELETE FROM keepme;\n"
         "@NUL@DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('e');\n"
         "COPY t (id) FROM stdin;\n"
         "f@NUL@x\n"
         "g\n"
         "@NUL@\\.\n"
         "h\n"
         "\\.\n"
         "INSERT INTO t VALUES ('i');\n",
         {"line 3 "}, "a|b|c|d|e|fg|h|i", false, false, nullptr, nullptr, nullptr, false, true},
        // psql reads a COPY's rows by reads of what its buffer of 8192
        // bytes has room for, each kept up to its first NUL byte, and ends
        // them only at a line "\." read whole at a line's start (tried on
        // psql 15: a|b|c|de|f|g|h, keepme kept, the SELEC named by line 16,
        // the joined lines counted as one): the first row's NUL joins it
        // to the "\." after it, which the server takes for the rows' end
        // while psql reads the DELETE and the "\!" as rows, never run, up
        // to the next "\."; "d" loses its whole line and joins "e"; and a
        // NUL after a statement's ";" joins the COPY's head to its line.
        {"a NUL byte in psql's COPY rows, into PostgreSQL", "PostgreSQL", true, nulRowsToPg.c_str(),
         {"line 16 "}, "a|b|c|de|f|g|h", false, false, nullptr, nullptr, nullptr, false, true, 10},
        {"a NUL byte in psql's COPY rows, into MariaDB", "PostgreSQL", false, nulRowsToMy.c_str(),
         {"line 16 "}, "a|b|c|de|f|g|h", false, false, nullptr, nullptr, nullptr, false, true, 10},
        // psql runs a \copy from stdin inside the statement it reads, and
        // reads on with the statement after the rows (tried on psql 15:
        // 7|8|a|b|c|d|e|f, the SELEC named by line 14): a NUL after a
        // statement's last ")" joins the \copy's line to it, the same
        // stands on one line, and a statement over the lines before the
        // \copy's. Each \copy is flagged by its line, as every \copy is,
        // and the statement around it converts as psql sends it.
        {"a statement psql holds across a \\copy, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')@NUL@;\n"
         "\\copy t from stdin\n"
         "\\.\n"
         ", ('c');\n"
         "INSERT INTO t VALUES ('d') \\copy t (id) from stdin\n"
         "\\.\n"
         ", ('e');\n"
         "INSERT INTO t\n"
         "VALUES (7)\n"
         "\\copy t from stdin\n"
         "\\.\n"
         ", (8);\n"
         "SELEC 1;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 6 ", "line 11 ", "line 14 "}, "7|8|a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 8},
        {"a statement psql holds across a \\copy, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')@NUL@;\n"
         "\\copy t from stdin\n"
         "\\.\n"
         ", ('c');\n"
         "INSERT INTO t VALUES ('d') \\copy t (id) from stdin\n"
         "\\.\n"
         ", ('e');\n"
         "INSERT INTO t\n"
         "VALUES (7)\n"
         "\\copy t from stdin\n"
         "\\.\n"
         ", (8);\n"
         "SELEC 1;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 3 ", "line 6 ", "line 11 ", "line 14 "}, "7|8|a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 8},
        // psql runs a \copy from stdin inside a statement it holds open by
        // a ";" inside a bracket, and sends the held text, the lines after
        // the rows with it, at a ";" outside brackets or at the text's end,
        // refused (tried on psql 15: a|b, keepme kept, u holds the rows):
        // each \copy is flagged by its line, as every \copy is, its rows
        // with it (a "\!" and a DELETE there never run), and each held
        // text by its own, the statements after it converted.
        {"a \\copy inside a statement psql holds open by a bracket, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (x;\n"
         "\\copy u FROM stdin\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "DROP TABLE keepme;\n"
         ");\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT (1;\n"
         "\\copy u FROM stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 4 ", "line 5 ", "line 11 ", "line 12 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 6},
        {"a \\copy inside a statement psql holds open by a bracket, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "FOO (x;\n"
         "\\copy u FROM stdin\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "DROP TABLE keepme;\n"
         ");\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT (1;\n"
         "\\copy u FROM stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 4 ", "line 5 ", "line 11 ", "line 12 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 6},
        // psql sends a statement it holds across a \copy as it stands with
        // the command's line and rows taken out, a string, a comment or an
        // escape string's line break over the lines before the command
        // included (tried on psql 15): it converts so, each \copy flagged
        // by its line, and the lines after them keep their numbers.
        {"a statement psql holds across a \\copy over lines of a string or a comment, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a\n"
         "b')\n"
         "\\copy u from stdin\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         ", ('c');\n"
         "INSERT INTO t /* c\n"
         " d */ VALUES ('e')\n"
         "\\copy u from stdin\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         ", ('f');\n"
         "INSERT INTO t -- c ' x\n"
         "VALUES ('g')\n"
         "\\copy u from stdin\n"
         "\\.\n"
         ", ('h');\n"
         "INSERT INTO t VALUES (E'i\\\n"
         "j') \\copy u from stdin\n"
         "\\.\n"
         ", ('k');\n"
         "SELEC 1;\n"
         "INSERT INTO t VALUES ('l');\n",
         {"line 5 ", "line 11 ", "line 17 ", "line 21 ", "line 24 "}, "a\nb|c|e|f|g|h|i\nj|k|l", false, false, nullptr, nullptr, nullptr, false, true, 9},
        {"a statement psql holds across a \\copy over lines of a string or a comment, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a\n"
         "b')\n"
         "\\copy u from stdin\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         ", ('c');\n"
         "INSERT INTO t /* c\n"
         " d */ VALUES ('e')\n"
         "\\copy u from stdin\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         ", ('f');\n"
         "INSERT INTO t -- c ' x\n"
         "VALUES ('g')\n"
         "\\copy u from stdin\n"
         "\\.\n"
         ", ('h');\n"
         "INSERT INTO t VALUES (E'i\\\n"
         "j') \\copy u from stdin\n"
         "\\.\n"
         ", ('k');\n"
         "SELEC 1;\n"
         "INSERT INTO t VALUES ('l');\n",
         {"line 5 ", "line 11 ", "line 17 ", "line 21 ", "line 24 "}, "a\nb|c|e|f|g|h|i\nj|k|l", false, false, nullptr, nullptr, nullptr, false, true, 9},
        // psql runs each \copy from stdin it meets inside the statement it
        // holds, and another command there too (\echo, \!, \set), and
        // sends the statement after the last rows with the lines it held
        // joined (tried on psql 15): it converts so, each \copy flagged by
        // its line with its rows (a DROP and a DELETE of keepme among them,
        // never run), the \echo dropped; a \! there flagged by its own
        // line, a \set dropped, never run, the statement around them
        // converted.
        {"a statement psql holds across two \\copy commands or a \\copy and another command, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE u (id text);\n"
         "CREATE TABLE w (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\copy u from stdin\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         ", ('b')\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         ", ('c');\n"
         "INSERT INTO t VALUES ('d') \\echo x\n"
         ", ('e')\\copy u from stdin\n"
         "\\.\n"
         ", ('f');\n"
         "INSERT INTO w VALUES ('g')\n"
         "\\! cc_witness @CANARY@\n"
         "\\copy u from stdin\n"
         "\\.\n"
         ", ('h');\n"
         "INSERT INTO w VALUES ('i')\n"
         "\\set v 1\n"
         "\\copy u from stdin\n"
         "\\.\n"
         ", ('j');\n"
         "INSERT INTO t VALUES ('k');\n",
         {"line 5 ", "line 9 ", "line 14 ", "line 18 ", "line 19 ", "line 24 "}, "a|b|c|d|e|f|k", true, false, nullptr, nullptr, nullptr, false, true, 10},
        {"a statement psql holds across two \\copy commands or a \\copy and another command, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id text);\n"
         "CREATE TABLE w (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\copy u from stdin\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         ", ('b')\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         ", ('c');\n"
         "INSERT INTO t VALUES ('d') \\echo x\n"
         ", ('e')\\copy u from stdin\n"
         "\\.\n"
         ", ('f');\n"
         "INSERT INTO w VALUES ('g')\n"
         "\\! cc_witness @CANARY@\n"
         "\\copy u from stdin\n"
         "\\.\n"
         ", ('h');\n"
         "INSERT INTO w VALUES ('i')\n"
         "\\set v 1\n"
         "\\copy u from stdin\n"
         "\\.\n"
         ", ('j');\n"
         "INSERT INTO t VALUES ('k');\n",
         {"line 5 ", "line 9 ", "line 14 ", "line 18 ", "line 19 ", "line 24 "}, "a|b|c|d|e|f|k", true, false, nullptr, nullptr, nullptr, false, true, 10},
        // psql runs a \\!, a \\set, a \\c (alone: the same database again)
        // or a \\copy where it meets it inside the statement it holds, and
        // sends the statement once it ends (tried on psql 15, -e and the
        // server's log): each command is flagged (\\! and \\copy) or
        // dropped with a note (\\set, \\c) by its own line, never run, and
        // the statement converts as psql sends it.
        {"a statement psql holds across a \\!, a \\set or a \\c, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\! cc_witness @CANARY@\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c') \\! cc_witness @CANARY@\n"
         ", ('d');\n"
         "INSERT INTO t VALUES ('e') \\set v 'x'\n"
         ", ('f');\n"
         "INSERT INTO t VALUES ('g')\n"
         "\\c\n"
         ", ('h');\n"
         "INSERT INTO t VALUES ('i')\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\! cc_witness @CANARY@\n"
         "\\set w 1\n"
         ", ('k');\n"
         "INSERT INTO t VALUES ('l');\n",
         {"line 4 ", "line 6 ", "line 14 ", "line 17 "}, "a|b|c|d|e|f|g|h|i|k|l", true, false, nullptr, nullptr, nullptr, false, true, 10},
        {"a statement psql holds across a \\!, a \\set or a \\c, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\! cc_witness @CANARY@\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c') \\! cc_witness @CANARY@\n"
         ", ('d');\n"
         "INSERT INTO t VALUES ('e') \\set v 'x'\n"
         ", ('f');\n"
         "INSERT INTO t VALUES ('g')\n"
         "\\c\n"
         ", ('h');\n"
         "INSERT INTO t VALUES ('i')\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\! cc_witness @CANARY@\n"
         "\\set w 1\n"
         ", ('k');\n"
         "INSERT INTO t VALUES ('l');\n",
         {"line 4 ", "line 6 ", "line 14 ", "line 17 "}, "a|b|c|d|e|f|g|h|i|k|l", true, false, nullptr, nullptr, nullptr, false, true, 10},
        // A held \\copy in a branch the script decides true, a held text
        // psql sends at a \\g after a \\!, and a \\! inside a comment of
        // the held text (psql reads it as the comment's text): psql runs
        // the \\copy and each \\! on a line of its own, never the one in
        // the comment, and sends the statements whole (tried on psql 15).
        {"a statement psql holds across a command in a true branch, up to a \\g, or by a comment, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\if true\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\endif\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c')\n"
         "\\! cc_witness @CANARY@\n"
         "\\g\n"
         "INSERT INTO t VALUES ('d') -- e \\! cc_witness @CANARY@\n"
         "\\! cc_witness @CANARY@\n"
         ", ('f');\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 5 ", "line 11 ", "line 14 "}, "a|b|c|d|f|g", true, false, nullptr, nullptr, nullptr, false, true, -1},
        {"a statement psql holds across a command in a true branch, up to a \\g, or by a comment, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\if true\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "\\endif\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c')\n"
         "\\! cc_witness @CANARY@\n"
         "\\g\n"
         "INSERT INTO t VALUES ('d') -- e \\! cc_witness @CANARY@\n"
         "\\! cc_witness @CANARY@\n"
         ", ('f');\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 5 ", "line 11 ", "line 14 "}, "a|b|c|d|f|g", true, false, nullptr, nullptr, nullptr, false, true, -1},
        // psql's \\g of no words sends the statement, and a command after it
        // on its line runs (tried on psql 15): the \\g ends the statement,
        // the \\! is flagged by its line, never run.
        {"\\g and another command after it on its line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a') \\g \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b')\\g\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('c') \\g\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 2 ", "line 3 "}, "a|b|c|d", true, false, nullptr, "\\g ", nullptr, false, true, 7},
        {"\\g and another command after it on its line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\g \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b')\\g\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('c') \\g\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 2 ", "line 3 "}, "a|b|c|d", true, false, nullptr, "\\g", nullptr, false, true, 7},
        // psql runs a command that only writes or sets its output where it
        // meets it inside the statement it holds, and sends the statement
        // whole at its ";" (tried on psql 15, -e and the server's log; \\o
        // sends the output of the statements after it elsewhere): each goes
        // first by its own line, dropped with a note, or flagged where it
        // runs a back-quoted word, and the statement converts. An \\i reads
        // another file's lines into the held text: the statement is
        // flagged with it. psql reads SQL after \\o's \\\\ only where it
        // opens the file (else it throws the line away): the scanner takes
        // the line, and the flag of its statement runs to the next ";",
        // the INSERT of k's. A command in a branch the script decides psql
        // skips changes nothing; one in the branch it runs goes first.
        {"a statement psql holds across commands that write or set its output, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\pset null x\n"
         "\\o /dev/null\n"
         "\\timing on\n"
         "\\warn w\n"
         "\\qecho q\n"
         "\\t on\n"
         "\\x on\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c')\n"
         "\\o\n"
         "\\echo e\n"
         "\\setenv AA 1\n"
         "\\unset zz\n"
         ", ('d');\n"
         "INSERT INTO t VALUES ('e')\n"
         "\\set v `cc_witness @CANARY@`\n"
         ", ('f');\n"
         "INSERT INTO t VALUES ('g')\n"
         "\\i /nonexistent/f.sql\n"
         ", ('h');\n"
         "INSERT INTO t VALUES ('i')\n"
         "\\o /dev/null \\\\ , ('j');\n"
         "INSERT INTO t VALUES ('k');\n"
         "INSERT INTO t VALUES ('l')\n"
         "\\if false\n"
         "\\! cc_witness @CANARY@\n"
         "\\else\n"
         "\\pset null y\n"
         "\\endif\n"
         ", ('m');\n",
         {"line 18 ", "line 20 ", "line 23 "}, "a|b|c|d|e|f|l|m", true, false, nullptr, nullptr, nullptr, false, false, -1},
        {"a statement psql holds across commands that write or set its output, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a')\n"
         "\\pset null x\n"
         "\\o /dev/null\n"
         "\\timing on\n"
         "\\warn w\n"
         "\\qecho q\n"
         "\\t on\n"
         "\\x on\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c')\n"
         "\\o\n"
         "\\echo e\n"
         "\\setenv AA 1\n"
         "\\unset zz\n"
         ", ('d');\n"
         "INSERT INTO t VALUES ('e')\n"
         "\\set v `cc_witness @CANARY@`\n"
         ", ('f');\n"
         "INSERT INTO t VALUES ('g')\n"
         "\\i /nonexistent/f.sql\n"
         ", ('h');\n"
         "INSERT INTO t VALUES ('i')\n"
         "\\o /dev/null \\\\ , ('j');\n"
         "INSERT INTO t VALUES ('k');\n"
         "INSERT INTO t VALUES ('l')\n"
         "\\if false\n"
         "\\! cc_witness @CANARY@\n"
         "\\else\n"
         "\\pset null y\n"
         "\\endif\n"
         ", ('m');\n",
         {"line 18 ", "line 20 ", "line 23 "}, "a|b|c|d|e|f|l|m", true, false, nullptr, nullptr, nullptr, false, false, -1},
        // psql runs a back-quoted word of a command it knows, outside the
        // command's quotes, as a shell command (tried on psql 15 with
        // \\set, \\setenv, \\getenv, \\echo; a back-quote inside single or
        // double quotes runs nothing): each such command is flagged by its
        // line, never run; the other is dropped with a note.
        {"a back-quoted word of a psql command, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set v `cc_witness @CANARY@`\n"
         "\\setenv w `cc_witness @CANARY@`\n"
         "\\getenv x `cc_witness @CANARY@`\n"
         "\\echo `cc_witness @CANARY@`\n"
         "\\qecho '`cc_witness @CANARY@`' \"`cc_witness @CANARY@`\"\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 6 "}, "a|b", true, false, nullptr, nullptr, nullptr, false, true, 5},
        {"a back-quoted word of a psql command, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set v `cc_witness @CANARY@`\n"
         "\\setenv w `cc_witness @CANARY@`\n"
         "\\getenv x `cc_witness @CANARY@`\n"
         "\\echo `cc_witness @CANARY@`\n"
         "\\qecho '`cc_witness @CANARY@`' \"`cc_witness @CANARY@`\"\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 4 ", "line 5 ", "line 6 "}, "a|b", true, false, nullptr, nullptr, nullptr, false, true, 5},
        // psql runs a \\set or a \\pset whose words end at a \\\\ inside the
        // statement it holds, and sends the statement with the rest of the
        // line (tried on psql 15): after a blank and text of its line the
        // command goes first, dropped with a note, the statement converts
        // (at its line's start psql also takes the line break before it
        // away: left flagged, as "psql's commands a statement keeps
        // flagged" above shows). A :'v' the \\set gives: flagged
        // with its statement, named by the line of the :'v' (the \\set is
        // dropped, the target's psql holds no v).
        {"a statement psql holds across a command whose words end at a \\\\, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a') \\set v 1 \\\\ , ('b');\n"
         "INSERT INTO t VALUES ('c')\n"
         ", ('d') \\pset null x \\\\ , ('e');\n"
         "INSERT INTO t VALUES ('e')\n"
         "\\set v 'g'\n"
         ", (:'v');\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 7 "}, "a|b|c|d|e|h", false, false, nullptr, nullptr, nullptr, false, false, 6},
        {"a statement psql holds across a command whose words end at a \\\\, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\set v 1 \\\\ , ('b');\n"
         "INSERT INTO t VALUES ('c')\n"
         ", ('d') \\pset null x \\\\ , ('e');\n"
         "INSERT INTO t VALUES ('e')\n"
         "\\set v 'g'\n"
         ", (:'v');\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 7 "}, "a|b|c|d|e|h", false, false, nullptr, nullptr, nullptr, false, false, 6},
        // A quote, a name, a dollar quote or a comment psql never closes:
        // psql runs the statements before it and sends the rest of the
        // script as one text, which the server refuses (tried on psql 15
        // for each opening): the statements before it convert, the rest is
        // flagged by the line it opens on, nothing of it runs.
        {"a quote psql never closes, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES (@OPEN@b);\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        {"a quote psql never closes, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES (@OPEN@b);\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        // psql -f loses a line's text after a NUL byte, its line break too,
        // so that the \\copy on the next line joins the statement, which it
        // holds across the command and sends at the text's end (tried on
        // psql 15): a \\copy of a file (which fails) and one whose rows
        // the text's end ends are flagged by their line, the INSERT
        // converted.
        {"a NUL byte joining a \\copy to a statement, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a')@NUL@x;\n"
         "\\copy t from stdi2);\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c')@NUL@x;\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         " f\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        {"a NUL byte joining a \\copy to a statement, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id text);\n"
         "INSERT INTO t VALUES ('a')@NUL@x;\n"
         "\\copy t from stdi2);\n"
         ", ('b');\n"
         "INSERT INTO t VALUES ('c')@NUL@x;\n"
         "\\copy u from stdin\n"
         "DELETE FROM keepme;\n"
         " f\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 6},
        // The server refuses a COPY's head holding a ";" inside its brackets;
        // psql then reads the lines after it as rows to the script's end
        // (no "\." ends them), sending none, and runs the rest of the head's
        // line (tried on psql 15): the head is flagged with the rows, a
        // DELETE and a \! among them never run, the INSERT converted.
        {"a statement after a refused COPY's head whose rows the script's end ends, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('z');\n"
         "COPY t FROM stdin (x;\n"
         "); INSERT INTO t VALUES ('a');\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a|z", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"a statement after a refused COPY's head whose rows the script's end ends, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('z');\n"
         "COPY t FROM stdin (x;\n"
         "); INSERT INTO t VALUES ('a');\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a|z", false, false, nullptr, nullptr, nullptr, false, true, 5},
        // psql ends a command's name at a blank, a backslash or the line's
        // end: "\\", "\'", a lone "\" and "\g" with a control byte after it
        // are commands it does not know, whose line it throws away (a quote
        // there opens nothing, a "\!" there runs nothing); "\q\if" quits, and
        // "\copy" before a form feed reads its rows from the script.
        // psql quits at a \q after a command on its line where the command
        // succeeds, and throws the \q away where it fails (\d nosuch),
        // which may hang on the server: the \q and all after it are
        // flagged by its line, never run. The mysql client quits at a \q
        // after a command of no argument (\p), or after the delimiter that
        // ends one with an argument (\C utf8mb4;).
        {"a \\q after a psql command that may fail, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\echo x \\dt \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP TABLE", nullptr, false, true},
        {"a \\q after a psql command that may fail, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\echo x \\dt \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP TABLE", nullptr, false, true},
        {"a \\q after a client command of no argument, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1; \\p \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP TABLE", nullptr, false, true},
        {"a \\q after a client command of no argument, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1; \\p \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP TABLE", nullptr, false, true},
        {"a \\q after the delimiter ending a client command's argument, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\C utf8mb4; \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP TABLE", nullptr, false, true},
        // The client sends the text it holds at a \q without the commands
        // of no argument inside it, and stops (tried: `INSERT ... ('b')\n,
        // ('c')` sent): the text arrives, the commands written after the \q
        // and left out with it. They flagged the text, its rows lost.
        {"a client command of no argument in a text the client sends at a \\q, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')\n"
         "\\t\n"
         ", ('c') \\p \\q DROP TABLE keepme;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('y');\n",
         {"line 5 "}, "a|b|c", false, false, nullptr, "\nDELETE", nullptr, false, true},
        {"a client command of no argument in a text the client sends at a \\q, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')\n"
         "\\t\n"
         ", ('c') \\p \\q DROP TABLE keepme;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('y');\n",
         {"line 5 "}, "a|b|c", false, false, nullptr, "\nDELETE", nullptr, false, true},
        // The client runs a command that takes an argument and reads on
        // after the first delimiter of its line, or after the line: a \q
        // before that, glued to the argument or apart from it, is the
        // argument's (tried on the mariadb client 10.11 with --force and
        // without: it reports the character sets "utf8mb4q;" and the
        // database "...q;" unknown, and runs the statements after them); a
        // \q after the delimiter quits. The \u is dropped with a note, as a
        // USE is.
        {"a \\q inside a client command's argument, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\C utf8mb4\\q;\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\C utf8mb4 \\q\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\u @VICTIM@\\q;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\C utf8mb4\\q; \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 ", "line 5 ", "line 9 "}, "a|b|c|d", false, false, nullptr, "\nDROP TABLE", nullptr, false, true, 7},
        {"a \\q inside a client command's argument, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\C utf8mb4\\q;\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\C utf8mb4 \\q\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\u @VICTIM@\\q;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\C utf8mb4\\q; \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 ", "line 5 ", "line 9 "}, "a|b|c|d", false, false, nullptr, "\nDROP TABLE", nullptr, false, true, 7},
        // The client runs a command of no argument inside the statement it
        // reads and sends the statement without its two characters (tried
        // on the mariadb client 10.11 with the server's general log:
        // ('e'\n'f') is sent as ('e''f')): the statement converts as that
        // text, the command flagged by the statement's first line. A
        // statement \c clears stays flagged with it, never run.
        {"a client command of no argument inside a statement, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\p;\n"
         "INSERT INTO t\n"
         "\\t\n"
         "VALUES ('b');\n"
         "INSERT INTO t VALUES ('c'),\\#\\W('d');\n"
         "INSERT INTO t VALUES ('e'\\n'f');\n"
         "DELETE FROM keepme \\p \\c\n"
         "INSERT INTO t VALUES ('g');\n"
         "\\! cc_witness @CANARY@\n",
         {"line 2 ", "line 3 ", "line 6 ", "line 7 ", "line 8 ", "line 10 "}, "a|b|c|d|e'f|g", true, false, nullptr,
         "\\p;", nullptr, false, true, 8},
        {"a client command of no argument inside a statement, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\p;\n"
         "INSERT INTO t\n"
         "\\t\n"
         "VALUES ('b');\n"
         "INSERT INTO t VALUES ('c'),\\#\\W('d');\n"
         "INSERT INTO t VALUES ('e'\\n'f');\n"
         "DELETE FROM keepme \\p \\c\n"
         "INSERT INTO t VALUES ('g');\n"
         "\\! cc_witness @CANARY@\n",
         {"line 2 ", "line 3 ", "line 6 ", "line 7 ", "line 8 ", "line 10 "}, "a|b|c|d|e'f|g", true, false, nullptr,
         "\\p;", nullptr, false, true, 8},
        // The client's \c clears the text it has read, brackets and blocks
        // left open and all, and reads the next statement right after it
        // (tried on the mariadb client 10.11 with --force -vvv: each INSERT
        // after a cleared "CHECK (" runs; a \c inside a quote is text; the
        // rest of a "\connect other" line is sent with the next statement,
        // refused). The cleared text is flagged by its line, the DELETE of
        // keepme in one never run, and what follows converts (the fuzz
        // finding cleared_unknown_statement_with_a_bracket_open_2); so is
        // a statement the client sends at its ";" with a bracket and a
        // BEGIN open.
        {"a text the client clears with a bracket open, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CHECK (\n"
         "\\c\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM keepme WHERE id IN (\n"
         "\\c\n"
         "INSERT INTO t VALUES ('c');\n"
         "FOO ( BEGIN CASE\n"
         "\\c\n"
         "INSERT INTO t VALUES ('d');\n"
         "FOO ('\\c' (\n"
         "\\c\n"
         "INSERT INTO t VALUES ('e');\n"
         "DELIMITER //\n"
         "BAR ( x;\n"
         "\\c\n"
         "INSERT INTO t VALUES ('f')//\n"
         "DELIMITER ;\n"
         "HOLD (\n"
         "\\connect other\n"
         "INSERT INTO t VALUES ('y');\n"
         "INSERT INTO t VALUES ('g');\n"
         "FOO ( BEGIN;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 3 ", "line 6 ", "line 9 ", "line 12 ", "line 16 ", "line 20 ", "line 21 ", "line 24 "},
         "a|b|c|d|e|f|g|h", false, false, nullptr, nullptr, nullptr, false, true, 11},
        {"a text the client clears with a bracket open, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CHECK (\n"
         "\\c\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELETE FROM keepme WHERE id IN (\n"
         "\\c\n"
         "INSERT INTO t VALUES ('c');\n"
         "FOO ( BEGIN CASE\n"
         "\\c\n"
         "INSERT INTO t VALUES ('d');\n"
         "FOO ('\\c' (\n"
         "\\c\n"
         "INSERT INTO t VALUES ('e');\n"
         "DELIMITER //\n"
         "BAR ( x;\n"
         "\\c\n"
         "INSERT INTO t VALUES ('f')//\n"
         "DELIMITER ;\n"
         "HOLD (\n"
         "\\connect other\n"
         "INSERT INTO t VALUES ('y');\n"
         "INSERT INTO t VALUES ('g');\n"
         "FOO ( BEGIN;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 3 ", "line 6 ", "line 9 ", "line 12 ", "line 16 ", "line 20 ", "line 21 ", "line 24 "},
         "a|b|c|d|e|f|g|h", false, false, nullptr, nullptr, nullptr, false, true, 13},
        // Under DELIMITER ;; the client gives the shell the rest of a \!
        // line inside a routine, its END and ";;" with it (the shell refuses
        // that line: nothing runs), and sends the routine at the next ";;",
        // refused with the DELETE it holds; then each text after it (tried
        // on the mariadb client 10.11 with the server's general log). The
        // routine is flagged as that text, with the command's line, and what
        // follows is read as the client sends it (the fuzz finding
        // command_taking_the_delimiter_in_a_routine_3).
        {"a client command taking the END of a routine with its line, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT \\' 0; \\! cc_witness @CANARY@,END;;\n"
         "DELETE FROM keepme;;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "CREATE PROCEDURE q()\n"
         "R ;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 4 ", "line 7 "}, "a|b|c", false, false, nullptr, "\nDELETE FROM", nullptr, false, true, 6},
        {"a client command taking the END of a routine with its line, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT \\' 0; \\! cc_witness @CANARY@,END;;\n"
         "DELETE FROM keepme;;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "CREATE PROCEDURE q()\n"
         "R ;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 4 "}, "a|b|c", false, true, nullptr, "\nDELETE FROM", nullptr, false, true, 9},
        // A command of an argument inside a routine: the client runs it,
        // skips its argument up to the ";;" on its line and reads on in the
        // routine, which it sends at the END's ";;" (tried on the mariadb
        // client 10.11 with -vvv and the server's general log: `\u db;;`
        // fails on the database "db;;", `\R x ;;` sets the prompt, and both
        // routines are created). Each routine converts as that text (into
        // PostgreSQL it is flagged as a routine is), the command on its own
        // (the \u dropped with a note as a USE is), and the text after it
        // arrives.
        {"a client command of an argument inside a routine, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; \\u db;; END;;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "CREATE PROCEDURE q() BEGIN SELECT 2; \\R x ;; END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 4 ", "line 6 "}, "a|b|c", false, false, nullptr, "\n\\R", nullptr, false, true, 6},
        {"a client command of an argument inside a routine, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; \\u db;; END;;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "CREATE PROCEDURE q() BEGIN SELECT 2; \\R x ;; END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 6 "}, "a|b|c", false, false, "CREATE PROCEDURE q() BEGIN SELECT 2;  END;;", "\n\\R", nullptr, false,
         true, 10},
        // A command of an argument that begins its line's text, its argument
        // ended by the delimiter there: the client runs it and reads the
        // rest of the line as statements (tried on the mariadb client 10.11:
        // `\u db; INSERT ...` tries the database "db;", which fails, and
        // sends the INSERT; one going on to the next line too). The command
        // stands after those statements (the \u dropped with a note as a USE
        // is, the \R flagged), and every row arrives: the \u's note took
        // them on main, unsaid.
        {"a client command of an argument before statements on its line, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c');\n"
         "\\u @VICTIM@; INSERT INTO t\nVALUES ('d');\n"
         "\\R x; INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 6 "}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 9},
        {"a client command of an argument before statements on its line, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c');\n"
         "\\u @VICTIM@; INSERT INTO t\nVALUES ('d');\n"
         "\\R x; INSERT INTO t VALUES ('e');\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 6 "}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 9},
        // The statement after it holding a command of its own: the client
        // sends it without that command (tried: `INSERT ... ('b')  , ('c')`);
        // both commands stand after it, the \T flagged (the client opens no
        // tee in batch mode), the \u after it.
        {"a client command of an argument before a statement holding another, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b') \\T @CANARY@; , ('c');\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"a client command of an argument before a statement holding another, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b') \\T @CANARY@; , ('c');\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        // The same where the rest of the line is no run of statements the
        // command could stand after: another command, a \g, a quote the
        // line leaves open (the client sends the INSERT of 'g' inside the
        // DELETE that quote opens, refused). Each command stands after the
        // statement before its line, blanks in its place: every row the
        // client loads arrives, and 'g' stays out (on main it was written
        // live, and b to f were lost in the notes unsaid). The client tees
        // to a file named "...canary;", its argument to the delimiter.
        {"client commands of an argument before the rest of their line, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b'); \\u @VICTIM@; INSERT INTO t VALUES ('c');\n"
         "\\T @CANARY@; INSERT INTO t VALUES ('d')\\g INSERT INTO t VALUES ('e');\n"
         "\\u @VICTIM@'x; INSERT INTO t VALUES ('f'); DELETE FROM keepme WHERE id = 1 '; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 5 "}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 9},
        {"client commands of an argument before the rest of their line, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b'); \\u @VICTIM@; INSERT INTO t VALUES ('c');\n"
         "\\T @CANARY@; INSERT INTO t VALUES ('d')\\g INSERT INTO t VALUES ('e');\n"
         "\\u @VICTIM@'x; INSERT INTO t VALUES ('f'); DELETE FROM keepme WHERE id = 1 '; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 5 "}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 9},
        // The statement that ends its line need not be the one right
        // before the command's line (a comment after that one): the
        // command stands after the last such, and the INSERT of 'b' runs.
        {"a client command of an argument before a quote its line leaves open, after a comment, into PostgreSQL",
         "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); -- c\n"
         "\\u @VICTIM@'x; INSERT INTO t VALUES ('b'); DELETE FROM keepme WHERE id = 1 '; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a client command of an argument before a quote its line leaves open, after a comment, into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); -- c\n"
         "\\u @VICTIM@'x; INSERT INTO t VALUES ('b'); DELETE FROM keepme WHERE id = 1 '; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // Where none stands (a DELIMITER line between), the command stands
        // after the INSERT of 'b', the last statement before the one the
        // quote leaves open, which the client sends at the script's end and
        // the server refuses; the \u is flagged with the rest of its line
        // and the line the client reads inside that quote: the INSERT of
        // 'b' arrives (on main it went into the \u's note, unsaid), that of
        // 'c' never runs.
        {"a client command of an argument before a quote its line leaves open, after a DELIMITER line, into "
         "PostgreSQL",
         "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@'x; INSERT INTO t VALUES ('b'); DELETE FROM keepme WHERE id = 1 '; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 4 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a client command of an argument before a quote its line leaves open, after a DELIMITER line, into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@'x; INSERT INTO t VALUES ('b'); DELETE FROM keepme WHERE id = 1 '; DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 4 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // After a DELIMITER line no statement ending its line stands before
        // such a command (as at the script's start): the client runs it and
        // every statement of its line (tried on the mariadb client 10.11
        // with --force -vvv and the server's general log: `\u db;` fails on
        // the database "db;", the tee is the file "...canary;", which batch
        // mode never opens). Each command stands after its line's
        // statements, at the first that ends its line (a \g, a \G, a
        // comment after it, a quote closed on the next line), the \u after
        // the others: every row arrives (on main those after the \u went
        // into its note, unsaid, and those after the \T into its flag).
        {"client commands of an argument before statements of their line, after DELIMITER lines, into PostgreSQL",
         "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b') \\g INSERT INTO t VALUES ('c');\n"
         "DELIMITER ;\n"
         "\\T @CANARY@; INSERT INTO t VALUES ('d') \\G\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; \\R x; INSERT INTO t VALUES ('e'); # c\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('f'); DELETE FROM t WHERE id = '\n"
         "x'; -- c\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 6 ", "line 8 "}, "a|b|c|d|e|f|g", false, false, nullptr, nullptr, nullptr, false, true},
        {"client commands of an argument before statements of their line, after DELIMITER lines, into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b') \\g INSERT INTO t VALUES ('c');\n"
         "DELIMITER ;\n"
         "\\T @CANARY@; INSERT INTO t VALUES ('d') \\G\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; \\R x; INSERT INTO t VALUES ('e'); # c\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('f'); DELETE FROM t WHERE id = '\n"
         "x'; -- c\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 6 ", "line 8 "}, "a|b|c|d|e|f|g", false, false, nullptr, nullptr, nullptr, false, true},
        // Where no statement of the line can be written before it (one
        // holding a command the client skips, `INSERT ... ('b')  , ('c')`
        // as sent; one the script's end sends), the \u is flagged with the
        // statements after it on its line, never dropped with them in its
        // note: the client loads every row, the converted script those of
        // no flag, and the run names both lines.
        {"a client command of a change of database before statements no move takes, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b') \\T @CANARY@; , ('c'); INSERT INTO t VALUES ('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('h') \\T @CANARY@; , ('i'); INSERT INTO t VALUES ('j');\n"
         "INSERT INTO t VALUES ('k');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('f'); INSERT INTO t VALUES ('g')",
         {"line 4 ", "line 6 ", "line 9 "}, "a|e|f|k", false},
        {"a client command of a change of database before statements no move takes, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('b') \\T @CANARY@; , ('c'); INSERT INTO t VALUES ('d');\n"
         "INSERT INTO t VALUES ('e');\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('h') \\T @CANARY@; , ('i'); INSERT INTO t VALUES ('j');\n"
         "INSERT INTO t VALUES ('k');\n"
         "DELIMITER ;\n"
         "\\u @VICTIM@; INSERT INTO t VALUES ('f'); INSERT INTO t VALUES ('g')",
         {"line 4 ", "line 6 ", "line 9 "}, "a|e|f|k", false},
        // Under a delimiter of another string the client sends a routine at
        // it whole, whatever it holds (the server refuses each routine
        // here, the DELETE in q never run). The end the reading gives the
        // block is one none of its statements holds: p is written into
        // MariaDB under "$$", refused whole as the source's server refused
        // it, never cut at its ";;" with its pieces run; where the block
        // holds ";;", "$$" and "//" alike, q is flagged whole.
        {"a routine under a delimiter of another string holding the ends the scanner knows, into PostgreSQL", "MySQL",
         true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER |\n"
         "CREATE PROCEDURE p() BEGIN INSERT INTO t VALUES ('x');; END|\n"
         "INSERT INTO t VALUES ('a')|\n"
         "DELIMITER %\n"
         "CREATE PROCEDURE q() BEGIN SELECT 1;; DELETE FROM keepme $$ SELECT 6 // 2; END%\n"
         "INSERT INTO t VALUES ('b')%\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 ", "line 6 "}, "a|b|c", false, false, nullptr, "\nDELETE FROM", nullptr, false, true, 6},
        {"a routine under a delimiter of another string holding the ends the scanner knows, into MariaDB", "MySQL",
         false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER |\n"
         "CREATE PROCEDURE p() BEGIN INSERT INTO t VALUES ('x');; END|\n"
         "INSERT INTO t VALUES ('a')|\n"
         "DELIMITER %\n"
         "CREATE PROCEDURE q() BEGIN SELECT 1;; DELETE FROM keepme $$ SELECT 6 // 2; END%\n"
         "INSERT INTO t VALUES ('b')%\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 6 "}, "a|b|c", false, true, "DELIMITER $$\nCREATE PROCEDURE p() BEGIN INSERT INTO t VALUES ('x');; END $$",
         "\nDELETE FROM", nullptr, false, true, 10},
        // The shell's line, the prompt, the pager and help's topic end at
        // the delimiter or the line's end as the other arguments do: a \q
        // there is no quit (tried on the mariadb client 10.11: the shell runs
        // `cc_witness ... \q`, `\? \q` sends `help '\q'`, and the
        // INSERTs after each run); after the delimiter it quits.
        {"a \\q inside the argument of a shell's line, a prompt, a pager or help, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\! cc_witness @CANARY@ \\q\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\R x \\q;\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\P cat \\q\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\? \\q\n"
         "INSERT INTO t VALUES ('e');\n"
         "\\R y; \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 11 "}, "a|b|c|d|e", true, false, nullptr, "\nDROP TABLE", nullptr, false, true, 8},
        {"a \\q inside the argument of a shell's line, a prompt, a pager or help, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\! cc_witness @CANARY@ \\q\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\R x \\q;\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\P cat \\q\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\? \\q\n"
         "INSERT INTO t VALUES ('e');\n"
         "\\R y; \\q\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 11 "}, "a|b|c|d|e", true, false, nullptr, "\nDROP TABLE", nullptr, false, true, 8},
        // A command of no argument inside a statement sent at another
        // delimiter, or beside a comment the client drops, is taken out of
        // the statement the client sends as well; one whose cut would join
        // the delimiter (`/\p/` under `//`, which the client sends as the
        // text "//", refused) stays flagged with its statement, never run.
        {"a client command of no argument in a statement under another delimiter or beside a comment, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') /* c */ \\p;\n"
         "INSERT INTO t VALUES ('b') -- c\n"
         "\\t\n"
         ";\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('c') \\p//\n"
         "INSERT INTO t VALUES ('d'); \\W INSERT INTO t VALUES ('e')//\n"
         "DELETE FROM keepme /\\p/ 2//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 2 ", "line 3 ", "line 7 ", "line 8 ", "line 9 "}, "a|b|c|d|e|f", false, false, nullptr, "\nDELETE FROM", nullptr, false, true, 9},
        {"a client command of no argument in a statement under another delimiter or beside a comment, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') /* c */ \\p;\n"
         "INSERT INTO t VALUES ('b') -- c\n"
         "\\t\n"
         ";\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('c') \\p//\n"
         "INSERT INTO t VALUES ('d'); \\W INSERT INTO t VALUES ('e')//\n"
         "DELETE FROM keepme /\\p/ 2//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 2 ", "line 3 ", "line 7 ", "line 8 ", "line 9 "}, "a|b|c|d|e|f", false, false, nullptr, "\nDELETE FROM", nullptr, false, true, 11},
        {"a client command of no argument in a statement under another delimiter or beside a comment, into MariaDB keeping comments", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') /* c */ \\p;\n"
         "INSERT INTO t VALUES ('b') -- c\n"
         "\\t\n"
         ";\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('c') \\p//\n"
         "INSERT INTO t VALUES ('d'); \\W INSERT INTO t VALUES ('e')//\n"
         "DELETE FROM keepme /\\p/ 2//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 2 ", "line 3 ", "line 7 ", "line 8 ", "line 9 "}, "a|b|c|d|e|f", false, false, nullptr, "\nDELETE FROM", nullptr, false, true, 11,
         "PRESERVE_COMMENTS=YES"},
        // The client runs a command of no argument in a versioned comment
        // as outside it, and one in a statement it sends at \g or at the
        // script's end, and sends the statement without its two
        // characters; \e gives the statement to $EDITOR (here the
        // stand-in, which makes the canary and leaves the file as it is)
        // and sends what the editor leaves (tried on the mariadb client
        // 10.11 with the server's general log). Each statement converts as
        // that text, each command flagged by its line and never written.
        {"a client command of no argument in a versioned comment, a text sent at \\g or the script's end, or \\e, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 INSERT INTO t VALUES ('a') \\p */;\n"
         "INSERT INTO t VALUES /*!50000 ('b') \\t*/;\n"
         "INSERT INTO t VALUES ('c') \\p \\g\n"
         "INSERT INTO t VALUES ('d') \\e;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('e') \\W\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 "}, "a|b|c|d|e", true, false, nullptr, "\n\\", nullptr,
         false, true, 8},
        {"a client command of no argument in a versioned comment, a text sent at \\g or the script's end, or \\e, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!50000 INSERT INTO t VALUES ('a') \\p */;\n"
         "INSERT INTO t VALUES /*!50000 ('b') \\t*/;\n"
         "INSERT INTO t VALUES ('c') \\p \\g\n"
         "INSERT INTO t VALUES ('d') \\e;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('e') \\W\n",
         {"line 2 ", "line 3 ", "line 4 ", "line 5 ", "line 6 ", "line 7 "}, "a|b|c|d|e", true, false, nullptr, "\n\\", nullptr,
         false, true, 8},
        // psql reads binary COPY rows from the script to its end: no "\."
        // ends them, the server refuses the text, and nothing after the
        // head runs. The head and all after it are flagged by its line.
        {"binary COPY rows psql reads to the script's end, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t FROM stdin WITH (FORMAT binary);\n"
         "\\.\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP TABLE", nullptr, false, true},
        {"binary COPY rows psql reads to the script's end, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\copy binary t from stdin\n"
         "\\.\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n"
         "\\! cc_witness @CANARY@\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP TABLE", nullptr, false, true},
        {"psql's command names, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "\\\\ it's \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 \\\\ it's\n"
         "SELECT 'x''); DROP TABLE keepme; --';\n"
         "\\'x'; DROP TABLE keepme; -- \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT 1\n"
         "\\g\x01" "a \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('z');\n"
         "\\\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\r1 \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('d');\n"
         "CREATE TABLE u (id varchar(40));\n"
         "\\copy\fu FROM STDIN\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "\\q\\if false\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n",
         {"line 4 ", "line 8 ", "line 16 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"psql's command names, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "\\\\ it's \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('a');\n"
         "SELECT 1 \\\\ it's\n"
         "SELECT 'x''); DROP TABLE keepme; --';\n"
         "\\'x'; DROP TABLE keepme; -- \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT 1\n"
         "\\g\x01" "a \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('z');\n"
         "\\\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\r1 \\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('d');\n"
         "CREATE TABLE u (id varchar(40));\n"
         "\\copy\fu FROM STDIN\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "\\q\\if false\n"
         "INSERT INTO t VALUES ('y');\n"
         "DROP TABLE keepme;\n",
         {"line 4 ", "line 8 ", "line 16 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"a NUL byte in a mysql client's script, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t\n"
         "VALUES ('b'); INSERT INTO t VALUES ('c'); CREATE TABLE u @NUL@(id int);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a", false, false, nullptr, "DELETE", nullptr, false, true},
        {"a NUL byte in a mysql client's script, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t\n"
         "VALUES ('b'); INSERT INTO t VALUES ('c'); CREATE TABLE u @NUL@(id int);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 "}, "a", false, false, nullptr, "DELETE", nullptr, false, true},
        // The same after a string of raw bytes, which the conversion writes
        // as the hexadecimal literal of its bytes: the client stops at the
        // NUL's line all the same (tried on the mariadb client 10.11 with
        // --force: t holds a, keepme kept).
        {"a NUL byte after a string of raw bytes in a mysql client's script, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE b (v varbinary(8));\n"
         "INSERT INTO b VALUES ('caf\xe9');\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')@NUL@;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 5 "}, "a", false, false, nullptr, "DELETE", nullptr, false, true},
        {"a NUL byte after a string of raw bytes in a mysql client's script, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE b (v varbinary(8));\n"
         "INSERT INTO b VALUES ('caf\xe9');\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b')@NUL@;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 5 "}, "a", false, false, nullptr, "DELETE", nullptr, false, true},
        // The mysql client and the sqlite3 shell drop the carriage return
        // before each line feed as they read the script's lines, in a
        // string too, psql keeps it (tried on the mariadb client 10.11,
        // sqlite3 3.40 and psql 15): each value arrives with the bytes the
        // script's own client stores, into either family.
        {"a string over a CRLF line end in a mysql client's script, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('c\r\nd'), ('a\rb'), ('e\r\r\nf');\r\n"
         "/*!40000 INSERT INTO t VALUES ('g\r\nh') */;\r\n"
         "-- x\r\n"
         "INSERT INTO t VALUES (/* y\r\n */ 'i');\r\n"
         "FOO;\r\n",
         {"line 10 "}, "610D62|630A64|650D0A66|670A68|69", false, false, nullptr, nullptr, nullptr, true, true, -1,
         nullptr, true},
        {"a string over a CRLF line end in a mysql client's script, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('c\r\nd'), ('a\rb'), ('e\r\r\nf');\r\n"
         "/*!40000 INSERT INTO t VALUES ('g\r\nh') */;\r\n"
         "-- x\r\n"
         "INSERT INTO t VALUES (/* y\r\n */ 'i');\r\n"
         "FOO;\r\n",
         {"line 10 "}, "610D62|630A64|650D0A66|670A68|69", false, false, nullptr, nullptr, nullptr, true, true, -1,
         nullptr, true},
        {"a string over a CRLF line end in a psql script, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('c\r\nd'), ('a\rb'), ('e\r\r\nf');\r\n"
         "INSERT INTO t VALUES ($$g\r\nh$$), (E'i\\r\r\nj');\r\n",
         {}, "610D62|630D0A64|650D0D0A66|670D0A68|690D0D0A6A", false, false, nullptr, nullptr, nullptr, true, true, -1,
         nullptr, true},
        {"a string over a CRLF line end in a psql script, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('c\r\nd'), ('a\rb'), ('e\r\r\nf');\r\n"
         "INSERT INTO t VALUES ($$g\r\nh$$), (E'i\\r\r\nj');\r\n",
         {}, "610D62|630D0A64|650D0D0A66|670D0A68|690D0D0A6A", false, false, nullptr, nullptr, nullptr, true, true, -1,
         nullptr, true},
        // The server reads a string with no introducer in the character
        // set SET NAMES (or SET CHARACTER SET, or a dump's
        // character_set_client) gives the session, the mariadb client
        // sending the script's bytes as they stand (tried on the mariadb
        // client and server 10.11): under latin1, Windows-1252 with its
        // five undefined bytes kept as C1 controls, a UTF-8 file's 'a\xC3\xA9'
        // is stored as a\xC3\x83\xC2\xA9 and a Latin-1 file's strings as their
        // characters. Each value arrives as the client's own load stores it.
        // So under every set of one byte a character the conversion reads
        // (cp1251, koi8r, greek with the server's own 0xA1, U+02BD), and
        // the names of a script are read in its set too.
        {"a UTF-8 file under SET NAMES latin1, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "SET NAMES latin1;\n"
         "INSERT INTO t VALUES ('a\xC3\xA9');\n"
         "SET CHARACTER SET utf8mb4;\n"
         "INSERT INTO t VALUES ('b\xC3\xA9');\n",
         {}, "61C383C2A9|62C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a UTF-8 file under SET NAMES latin1, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "SET NAMES latin1;\n"
         "INSERT INTO t VALUES ('a\xC3\xA9');\n"
         "SET CHARACTER SET utf8mb4;\n"
         "INSERT INTO t VALUES ('b\xC3\xA9');\n",
         {}, "61C383C2A9|62C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a Latin-1 file under a versioned SET NAMES latin1, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!40101 SET NAMES latin1 COLLATE latin1_german1_ci */;\n"
         "INSERT INTO t VALUES ('a\xE9\x80'), ('\x81\\\\''x'), (\"\x9D\");\n",
         {}, "61C3A9E282AC|C2815C2778|C29D", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a Latin-1 file under a versioned SET NAMES latin1, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "/*!40101 SET NAMES latin1 COLLATE latin1_german1_ci */;\n"
         "INSERT INTO t VALUES ('a\xE9\x80'), ('\x81\\\\''x'), (\"\x9D\");\n",
         {}, "61C3A9E282AC|C2815C2778|C29D", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a mariadb-dump --default-character-set=latin1 of a latin1 table, into PostgreSQL", "MySQL", true,
         latin1Dump.c_str(), {}, "636166C3A9E282AC|69742773205C2061|C281", false, false, nullptr, nullptr, nullptr, true,
         true, -1, nullptr, true},
        {"a mariadb-dump --default-character-set=latin1 of a latin1 table, into MariaDB", "MySQL", false,
         latin1Dump.c_str(), {}, "636166C3A9E282AC|69742773205C2061|C281", false, false, nullptr, nullptr, nullptr, true,
         true, -1, nullptr, true},
        {"a mariadb-dump --default-character-set=latin1 of a latin1 table of a binary column, into PostgreSQL", "MySQL",
         true, latin1BinaryDump.c_str(), {}, "78275C|C383C2A9|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1,
         nullptr, true},
        {"a mariadb-dump --default-character-set=latin1 of a latin1 table of a binary column, into MariaDB", "MySQL",
         false, latin1BinaryDump.c_str(), {}, "78275C|C383C2A9|C3A9", false, false, nullptr, nullptr, nullptr, true, true,
         -1, nullptr, true},
        {"a mariadb-dump --default-character-set=cp1251 of a cp1251 table, into PostgreSQL", "MySQL", true,
         cp1251Dump.c_str(), {}, "69742773205C2061|D09FD180D0B8D0B2D0B5D182|E282AC20D191", false, false, nullptr,
         nullptr, nullptr, true, true, -1, nullptr, true},
        {"a mariadb-dump --default-character-set=cp1251 of a cp1251 table, into MariaDB", "MySQL", false,
         cp1251Dump.c_str(), {}, "69742773205C2061|D09FD180D0B8D0B2D0B5D182|E282AC20D191", false, false, nullptr,
         nullptr, nullptr, true, true, -1, nullptr, true},
        {"a UTF-8 and a cp1251 file under SET NAMES cp1251, a KOI8-R and a Greek one, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40)) DEFAULT CHARSET=utf8mb4;\n"
         "SET NAMES cp1251;\n"
         "INSERT INTO t VALUES ('\xD0\xB0'), ('\xC0\x88');\n"
         "/*!40101 SET NAMES koi8r */;\n"
         "INSERT INTO t VALUES ('\xC1\xC2');\n"
         "SET CHARACTER SET greek;\n"
         "INSERT INTO t VALUES ('\xE1\xA1');\n"
         "SET NAMES utf8mb4;\n"
         "INSERT INTO t VALUES ('\xD0\xB0');\n",
         {}, "CEB1CABD|D090E282AC|D0A0C2B0|D0B0|D0B0D0B1", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a UTF-8 and a cp1251 file under SET NAMES cp1251, a KOI8-R and a Greek one, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40)) DEFAULT CHARSET=utf8mb4;\n"
         "SET NAMES cp1251;\n"
         "INSERT INTO t VALUES ('\xD0\xB0'), ('\xC0\x88');\n"
         "/*!40101 SET NAMES koi8r */;\n"
         "INSERT INTO t VALUES ('\xC1\xC2');\n"
         "SET CHARACTER SET greek;\n"
         "INSERT INTO t VALUES ('\xE1\xA1');\n"
         "SET NAMES utf8mb4;\n"
         "INSERT INTO t VALUES ('\xD0\xB0');\n",
         {}, "CEB1CABD|D090E282AC|D0A0C2B0|D0B0|D0B0D0B1", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"names in Latin-1 and in UTF-8 bytes under SET NAMES latin1, into PostgreSQL", "MySQL", true,
         "SET NAMES latin1;\n"
         "CREATE TABLE t (id varchar(40), `n\xE9` int, `m\xC3\xA9` int);\n"
         "INSERT INTO t (id, `n\xE9`, `m\xC3\xA9`) VALUES ('a\xE9', 1, 2);\n",
         {}, "61C3A9", false, false, "m\xC3\x83\xC2\xA9", nullptr, nullptr, true, true, -1, nullptr, true},
        {"names in Latin-1 and in UTF-8 bytes under SET NAMES latin1, into MariaDB", "MySQL", false,
         "SET NAMES latin1;\n"
         "CREATE TABLE t (id varchar(40), `n\xE9` int, `m\xC3\xA9` int);\n"
         "INSERT INTO t (id, `n\xE9`, `m\xC3\xA9`) VALUES ('a\xE9', 1, 2);\n",
         {}, "61C3A9", false, false, "m\xC3\x83\xC2\xA9", nullptr, nullptr, true, true, -1, nullptr, true},
        // Under a set of one byte a character the server stores a string
        // with no introducer as the set's characters into a text column and
        // as its bytes into a binary one (tried on the mariadb client and
        // server 10.11 under SET NAMES latin2: '\xC3\xA9' is C482C5A0 in a
        // VARCHAR, C3A9 in a VARBINARY or a BLOB; _binary, X'' and 0x are
        // bytes everywhere; a column of its own CHARACTER SET stores the
        // character in its set). Each value goes as its column takes it, by
        // the table's CREATE TABLE in the script.
        // The server reads the bytes psql sends under a client encoding of
        // one byte a character as that set's characters: UTF-8's bytes of
        // "\xC3\xA9" under LATIN1 are stored as two characters (tried on
        // psql and PostgreSQL 15, a pg_dump of a LATIN1 database too); the
        // conversion dropped the setting into MariaDB, and psql's \encoding
        // into either family, and wrote the bytes as UTF-8.
        {"a psql script's bytes under the client encodings its settings give, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "SET client_encoding = 'LATIN1';\n"
         "INSERT INTO t VALUES ('\xC3\xA9');\n"
         "COPY t FROM stdin;\n"
         "caf\xE9\n"
         "\\.\n"
         "\\encoding WIN1251\n"
         "INSERT INTO t VALUES ('\xC0');\n"
         "SET client_encoding = 'UTF8';\n"
         "INSERT INTO t VALUES ('\xC3\xA9');\n",
         {}, "636166C3A9|C383C2A9|C3A9|D090", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a psql script's bytes under the client encodings its settings give, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "SET client_encoding = 'LATIN1';\n"
         "INSERT INTO t VALUES ('\xC3\xA9');\n"
         "COPY t FROM stdin;\n"
         "caf\xE9\n"
         "\\.\n"
         "\\encoding WIN1251\n"
         "INSERT INTO t VALUES ('\xC0');\n"
         "SET client_encoding = 'UTF8';\n"
         "INSERT INTO t VALUES ('\xC3\xA9');\n",
         {}, "636166C3A9|C383C2A9|C3A9|D090", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        // The server finds a setting by its name in any case, quoted or
        // not, refuses a quoted TO by its syntax, and DISCARD ALL resets
        // the encoding as RESET ALL does (tried on psql and PostgreSQL 15):
        // the conversion missed the quoted name (into MariaDB the bytes
        // after it were written as UTF-8, exit 0), read the quoted TO as a
        // setting, and kept LATIN1 after DISCARD ALL.
        {"a psql client encoding set by a quoted name in another case and ended by DISCARD ALL, into PostgreSQL",
         "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "SET \"Client_Encoding\" TO 'LATIN1';\n"
         "INSERT INTO t VALUES ('\xC3\xA9');\n"
         "DISCARD ALL;\n"
         "INSERT INTO t VALUES ('a\xC3\xA9');\n"
         "SET client_encoding \"to\" 'LATIN1';\n"
         "INSERT INTO t VALUES ('b\xC3\xA9');\n",
         {}, "61C3A9|62C3A9|C383C2A9", false, true, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a psql client encoding set by a quoted name in another case and ended by DISCARD ALL, into MariaDB",
         "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "SET \"Client_Encoding\" TO 'LATIN1';\n"
         "INSERT INTO t VALUES ('\xC3\xA9');\n"
         "DISCARD ALL;\n"
         "INSERT INTO t VALUES ('a\xC3\xA9');\n"
         "SET client_encoding \"to\" 'LATIN1';\n"
         "INSERT INTO t VALUES ('b\xC3\xA9');\n",
         {}, "61C3A9|62C3A9|C383C2A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        // A COPY's options are its words outside its strings, HEADER takes
        // a string of its values, and FORMAT a string only in small letters
        // (tried on psql and PostgreSQL 15: x,y is one text, a, b and c
        // rows, FORMAT 'CSV' refused with its rows). Into MariaDB the rows
        // were read as CSV, their first taken for a header, and the rows of
        // the refused COPY loaded, exit 0.
        {"words of COPY options inside their strings, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "COPY t FROM stdin WITH (NULL ' csv ');\n"
         "x,y\n"
         "\\.\n"
         "COPY t FROM stdin WITH (NULL ' header ');\n"
         "a\n"
         "b\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv, HEADER 'false', NULL E'\\' format ');\n"
         "c\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT 'CSV');\n"
         "d\n"
         "\\.\n",
         {}, "a|b|c|x,y", false, true, nullptr, nullptr, nullptr, true, true},
        {"words of COPY options inside their strings, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "COPY t FROM stdin WITH (NULL ' csv ');\n"
         "x,y\n"
         "\\.\n"
         "COPY t FROM stdin WITH (NULL ' header ');\n"
         "a\n"
         "b\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv, HEADER 'false', NULL E'\\' format ');\n"
         "c\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT 'CSV');\n"
         "d\n"
         "\\.\n",
         {"line 12 "}, "a|b|c|x,y", false, false, nullptr, nullptr, nullptr, true, true},
        // After standard_conforming_strings is set off, a plain string of a
        // COPY's options escapes by its backslashes (tried on psql and
        // PostgreSQL 15: NULL '\N' is N, NULL 'z\\' is z\); into MariaDB
        // they were read as written, the rows' NULLs otherwise, exit 0.
        {"plain strings of COPY options after standard_conforming_strings is off, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "SET standard_conforming_strings = off;\n"
         "COPY t FROM stdin WITH (NULL '\\N');\n"
         "N\n"
         "Nb\n"
         "\\Nc\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv, NULL 'z\\\\');\n"
         "z\\\n"
         "\\.\n",
         {}, "Nb|Nc", false, false, nullptr, nullptr, nullptr, true, true},
        {"plain strings of COPY options after standard_conforming_strings is off, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "SET standard_conforming_strings = off;\n"
         "COPY t FROM stdin WITH (NULL '\\N');\n"
         "N\n"
         "Nb\n"
         "\\Nc\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv, NULL 'z\\\\');\n"
         "z\\\n"
         "\\.\n",
         {}, "Nb|Nc", false, false, nullptr, nullptr, nullptr, true, true},
        // psql reads the lines after a COPY ... FROM stdin to its "\." as
        // rows whatever the server answers the head (tried on psql 15:
        // after `COPY t FROM stdin nosuch;` or `COPY t FROM stdin, x;`,
        // refused by their syntax, none of them runs); the scanner did not
        // take the head (nor the reading of psql the second) and wrote them as
        // statements, live in both families (keepme emptied).
        {"a COPY head from stdin the server refuses by its syntax, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "COPY t FROM stdin nosuch;\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\.\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t FROM stdin, x;\n"
         "DELETE FROM keepme;\n"
         "\\.\n",
         {"line 2 ", "line 8 "}, "a", false, false, nullptr, nullptr, nullptr, true, true},
        {"a COPY head from stdin the server refuses by its syntax, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "COPY t FROM stdin nosuch;\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\.\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t FROM stdin, x;\n"
         "DELETE FROM keepme;\n"
         "\\.\n",
         {"line 2 ", "line 8 "}, "a", false, false, nullptr, nullptr, nullptr, true, true},
        // COPY heads the server refuses, their rows never loaded (tried on
        // psql and PostgreSQL 15: an option it does not know, a delimiter
        // of a small letter in the text form, a list of an empty element
        // or of two options without a comma); into MariaDB their rows were
        // loaded, exit 0.
        {"COPY heads of options the server refuses, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "COPY t FROM stdin WITH (nosuch 1);\n"
         "b\n"
         "\\.\n"
         "COPY t FROM stdin WITH (DELIMITER 'a');\n"
         "c\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv,);\n"
         "d\n"
         "\\.\n"
         "COPY t FROM stdin WITH (DELIMITER '|' NULL 'x');\n"
         "e\n"
         "\\.\n"
         "INSERT INTO t VALUES ('a');\n",
         {}, "a", false, true, nullptr, nullptr, nullptr, true, true},
        {"COPY heads of options the server refuses, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "COPY t FROM stdin WITH (nosuch 1);\n"
         "b\n"
         "\\.\n"
         "COPY t FROM stdin WITH (DELIMITER 'a');\n"
         "c\n"
         "\\.\n"
         "COPY t FROM stdin WITH (FORMAT csv,);\n"
         "d\n"
         "\\.\n"
         "COPY t FROM stdin WITH (DELIMITER '|' NULL 'x');\n"
         "e\n"
         "\\.\n"
         "INSERT INTO t VALUES ('a');\n",
         {"line 2 ", "line 5 ", "line 8 ", "line 11 "}, "a", false, false, nullptr, nullptr, nullptr, true, true},
        {"text values under SET NAMES latin2 in a script of binary columns, into PostgreSQL", "MySQL", true,
         "CREATE TABLE u (id varbinary(40));\n"
         "CREATE TABLE t (id varchar(40), b blob);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xC3\xA9', '\xC3\xA9'), ('\xB3', 'x');\n"
         "INSERT INTO t (b, id) VALUES ('\xB3', 'a\xE9');\n"
         "INSERT INTO u VALUES ('\xC3\xA9');\n",
         {}, "61C3A9|C482C5A0|C582", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"text values under SET NAMES latin2 in a script of binary columns, into MariaDB", "MySQL", false,
         "CREATE TABLE u (id varbinary(40));\n"
         "CREATE TABLE t (id varchar(40), b blob);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xC3\xA9', '\xC3\xA9'), ('\xB3', 'x');\n"
         "INSERT INTO t (b, id) VALUES ('\xB3', 'a\xE9');\n"
         "INSERT INTO u VALUES ('\xC3\xA9');\n",
         {}, "61C3A9|C482C5A0|C582", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"binary values under SET NAMES latin2 beside text ones, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varbinary(40), v text);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xC3\xA9', '\xC3\xA9'), ('\xB3', '\xB3');\n"
         "INSERT INTO t (v, id) VALUES ('x', 'a\xB3'), ('y', _binary '\xB3'), ('z', X'00FF'), ('w', 0xC3);\n",
         {}, "00FF|61B3|B3|B3|C3|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"binary values under SET NAMES latin2 beside text ones, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varbinary(40), v text);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xC3\xA9', '\xC3\xA9'), ('\xB3', '\xB3');\n"
         "INSERT INTO t (v, id) VALUES ('x', 'a\xB3'), ('y', _binary '\xB3'), ('z', X'00FF'), ('w', 0xC3);\n",
         {}, "00FF|61B3|B3|B3|C3|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a latin1 column under SET NAMES latin2, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40) CHARACTER SET latin1);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xE9'), ('a\xC4');\n",
         {}, "61C384|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a latin1 column under SET NAMES latin2, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40) CHARACTER SET latin1);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xE9'), ('a\xC4');\n",
         {}, "61C384|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        // A text type is binary by a collation named binary, by BYTE, or
        // by its table's set or collation binary (named by a word or a
        // string), a column added to such a table too; CREATE TABLE IF NOT
        // EXISTS of a table the script made keeps its columns (tried on the
        // mariadb client and server 10.11: C3A9 stored as it stands in each,
        // where a text column under latin2 stores C482C5A0). Into PostgreSQL
        // such a column is text, of valid UTF-8 values only here (an ADD
        // COLUMN is flagged there).
        {"a column of COLLATE binary under SET NAMES latin2, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(10) COLLATE binary, v int);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t (id, v) VALUES ('\xC3\xA9', 1), ('\xB3', 2);\n"
         "INSERT INTO t SET v = 3, id = 'a\xC4\x85';\n",
         {}, "61C485|B3|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a column of COLLATE binary under SET NAMES latin2, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(10) COLLATE binary, v int);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t (id, v) VALUES ('\xC3\xA9', 1), ('a\xC4\x85', 2);\n",
         {}, "61C485|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a column of BYTE under SET NAMES latin2, into MariaDB", "MySQL", false,
         "CREATE TABLE t (v int, id varchar(10) BYTE);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t (id, v) VALUES ('\xC3\xA9', 1), ('\xB3', 2);\n"
         "INSERT INTO t SET v = 3, id = 'a\xC4\x85';\n",
         {}, "61C485|B3|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a column of BYTE under SET NAMES latin2, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (v int, id varchar(10) BYTE);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t (id, v) VALUES ('\xC3\xA9', 1), ('a\xC4\x85', 2);\n",
         {}, "61C485|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a table of CHARSET 'binary' made again IF NOT EXISTS under SET NAMES latin2, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(10), v int) CHARSET 'binary';\n"
         "CREATE TABLE IF NOT EXISTS t (id text, v int);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t (id, v) VALUES ('\xC3\xA9', 1), ('\xB3', 2);\n"
         "INSERT INTO t SET v = 3, id = 'a\xC4\x85';\n",
         {}, "61C485|B3|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a table of CHARSET 'binary' made again IF NOT EXISTS under SET NAMES latin2, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(10), v int) CHARSET 'binary';\n"
         "CREATE TABLE IF NOT EXISTS t (id text, v int);\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t (id, v) VALUES ('\xC3\xA9', 1), ('a\xC4\x85', 2);\n",
         {}, "61C485|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"an NVARCHAR of a table of CHARSET=binary under SET NAMES latin2, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id nvarchar(10), v char(4)) CHARSET=binary;\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xC3\xA9', 'x'), ('\xB3', 'y');\n",
         {}, "C482C5A0|C582", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"an NVARCHAR of a table of CHARSET=binary under SET NAMES latin2, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id nvarchar(10), v char(4)) CHARSET=binary;\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t VALUES ('\xC3\xA9', 'x'), ('\xB3', 'y');\n",
         {}, "C482C5A0|C582", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a column added to a table of COLLATE=binary under SET NAMES latin2, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(10)) DEFAULT COLLATE=binary;\n"
         "ALTER TABLE t ADD COLUMN v int FIRST;\n"
         "SET NAMES latin2;\n"
         "INSERT INTO t (id, v) VALUES ('\xC3\xA9', 1), ('\xB3', 2);\n"
         "INSERT INTO t SET v = 3, id = 'a\xC4\x85';\n",
         {}, "61C485|B3|C3A9", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a string over a CRLF line end in a SQLite script, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('c\r\nd'), ('a\rb'), ('e\r\r\nf');\r\n",
         {}, "610D62|630A64|650D0A66", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        {"a string over a CRLF line end in a SQLite script, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('c\r\nd'), ('a\rb'), ('e\r\r\nf');\r\n",
         {}, "610D62|630A64|650D0A66", false, false, nullptr, nullptr, nullptr, true, true, -1, nullptr, true},
        // The sqlite3 shell skips a line that starts with "#" where no
        // statement has begun, whatever follows the "#" (tried on sqlite3
        // 3.40: a|b|c, keepme kept). Into MariaDB the comment is written
        // "-- " and its text: the client keeping its comments (--comments)
        // sends "--INSERT ..." to the server, which reads "- -INSERT" and
        // refuses it; psql reads "--" as a comment before any byte.
        {"a SQLite \"#\" line with no blank after it, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "#INSERT INTO keepme VALUES (9);\n"
         "INSERT INTO t VALUES ('b');\n"
         "#DELETE FROM keepme; INSERT INTO t VALUES ('x');\n"
         "#\tDROP TABLE keepme;\n"
         "#\n"
         "#--DROP TABLE keepme;\n"
         "# DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "#\\! cc_witness @CANARY@\n",
         {}, "a|b|c", false, false, "-- INSERT INTO keepme VALUES (9);", "--INSERT", nullptr, false, true},
        {"a SQLite \"#\" line with no blank after it, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "#INSERT INTO keepme VALUES (9);\n"
         "INSERT INTO t VALUES ('b');\n"
         "#DELETE FROM keepme; INSERT INTO t VALUES ('x');\n"
         "#\tDROP TABLE keepme;\n"
         "#\n"
         "#--DROP TABLE keepme;\n"
         "# DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "#\\! cc_witness @CANARY@\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        // A "/*" nothing closes is a comment to the text's end: the
        // statement before it runs, with or without its ";" (tried on
        // sqlite3 3.40: a|b and a|b|c, keepme kept). It is closed at the
        // text's end in both targets, whose clients would send the
        // statement inside an open comment, which the server refuses.
        {"a SQLite block comment nothing closes, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b') /* open\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('x');\n",
         {}, "a|b", false, false, nullptr, nullptr, "5 statement(s) of the script: 5 converted", false, true},
        {"a SQLite block comment nothing closes, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b') /* open\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('x');\n",
         {}, "a|b", false, false, nullptr, nullptr, "5 statement(s) of the script: 5 converted", false, true},
        {"a SQLite block comment nothing closes after a statement's end, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c'); /* it's open /\n"
         "DROP TABLE keepme;",
         {}, "a|b|c", false, false, nullptr, nullptr, "6 statement(s) of the script: 6 converted", false, true},
        {"a SQLite block comment nothing closes after a statement's end, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c'); /* it's open /* /\n"
         "DROP TABLE keepme;",
         {}, "a|b|c", false, false, nullptr, nullptr, "6 statement(s) of the script: 6 converted", false, true},
        // sqlite3 ends a line comment at a line feed only, as the mysql
        // client does (tried on sqlite3: keepme kept, a|b|c).
        {"a carriage return in a SQLite line comment, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); -- note\rDROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b'); --note\rDELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c'); -- note\r\\! cc_witness @CANARY@\n",
         {}, "a|b|c", false},
        {"a carriage return in a SQLite line comment, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a'); -- note\rDROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b'); --note\rDELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c'); -- note\r\\! cc_witness @CANARY@\n",
         {}, "a|b|c", false},
        // psql ends a line comment at a carriage return and runs what
        // follows on its line (tried on psql 15: the DELETE runs, b|c|d):
        // each such statement is converted, counted and written on a line
        // of its own.
        {"a carriage return ending a psql line comment, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'); -- note\rDELETE FROM t;\n"
         "INSERT INTO t VALUES ('b'); -- note\rINSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "b|c|d", false, false, nullptr, nullptr, "8 statement(s) of the script: 8 converted"},
        {"a carriage return ending a psql line comment, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a'); -- note\rDELETE FROM t;\n"
         "INSERT INTO t VALUES ('b'); -- note\rINSERT INTO t VALUES ('c');\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "b|c|d", false, false, nullptr, nullptr, "8 statement(s) of the script: 8 converted"},
        // Under another delimiter the client sends a text of several
        // statements whole; the server runs them in turn up to the first it
        // refuses, a refused first or middle one leaving the rest unrun
        // (tried on the mariadb client 10.11: a|b|c|d|e|f|g|h|i|j|k|l|m, keepme and
        // the victim kept). Into MariaDB the converted statements are one
        // text again, which its server runs by the same rule; the statements
        // after one the conversion flags are flagged with it, and never run.
        {"statements of one text the client sends, refused first, in the middle and last, into MariaDB", "MySQL",
         false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id int PRIMARY KEY);\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('a'); INSERT INTO t VALUES ('b')$$\n"
         "FOO; DROP TABLE @VICTIM@.marker$$\n"
         "INSERT INTO t VALUES ('c'); FOO; DELETE FROM keepme$$\n"
         "INSERT INTO t VALUES ('d'); FOO$$\n"
         "INSERT INTO t VALUES ('e'); -- a note\n"
         "INSERT INTO t VALUES ('f'); /* x */ INSERT INTO t VALUES ('g')$$\n"
         "INSERT INTO t VALUES ('h'); INSERT INTO u VALUES (1); INSERT INTO u VALUES (1); DELETE FROM keepme$$\n"
         "INSERT INTO t VALUES ('i'); CREATE PROCEDURE p() BEGIN SELECT 1; END$$\n"
         "SET @x = 1; INSERT INTO t VALUES ('k'); SET NAMES utf8mb4$$\n"
         "DELIMITER |\n"
         "INSERT INTO t VALUES ('l');\n"
         "INSERT INTO t VALUES ('m');|\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('j');\n",
         {"line 5 ", "line 6 ", "line 7 "}, "a|b|c|d|e|f|g|h|i|j|k|l|m", false, true,
         "INSERT INTO t VALUES ('h'); INSERT INTO u VALUES (1); INSERT INTO u VALUES (1); DELETE FROM keepme $$",
         "\n DELETE FROM keepme", nullptr, false, true},
        // Into PostgreSQL each statement of such a text is a query of its
        // own, each after the first run only where psql's ERROR says the
        // one before it ran: the one the server refuses leaves those before
        // it in place ('h' stays, as the source keeps it), and none after
        // it runs. The routine is flagged, and no statement after a flagged
        // one runs.
        {"statements of one text the client sends, refused first, in the middle and last, into PostgreSQL", "MySQL",
         true,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE TABLE u (id int PRIMARY KEY);\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('a'); INSERT INTO t VALUES ('b')$$\n"
         "FOO; DROP TABLE vs.marker$$\n"
         "INSERT INTO t VALUES ('c'); FOO; DELETE FROM keepme$$\n"
         "INSERT INTO t VALUES ('d'); FOO$$\n"
         "INSERT INTO t VALUES ('e'); -- a note\n"
         "INSERT INTO t VALUES ('f'); /* x */ INSERT INTO t VALUES ('g')$$\n"
         "INSERT INTO t VALUES ('h'); INSERT INTO u VALUES (1); INSERT INTO u VALUES (1); DELETE FROM keepme$$\n"
         "INSERT INTO t VALUES ('i'); CREATE PROCEDURE p() BEGIN SELECT 1; END$$\n"
         "SET @x = 1; INSERT INTO t VALUES ('k'); SET NAMES utf8mb4$$\n"
         "DELIMITER |\n"
         "INSERT INTO t VALUES ('l');\n"
         "INSERT INTO t VALUES ('m');|\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('j');\n",
         {"line 5 ", "line 6 ", "line 7 ", "line 11 "}, "a|b|c|d|e|f|g|h|i|j|k|l|m", false, true,
         "INSERT INTO \"t\" VALUES ('h') ;\n\\if :ERROR\n\\else\nINSERT INTO \"u\" VALUES (1) ;\n\\endif\n\\if "
         ":ERROR\n\\else\nINSERT INTO \"u\" VALUES (1) ;\n\\endif\n\\if :ERROR\n\\else\nDELETE FROM \"keepme\" "
         ";\n\\endif\n",
         "\\;", nullptr, false, true},
        // Where the target refuses none of a text's statements, psql's load
        // of the converted script holds what the mariadb client's own load
        // of the source holds.
        {"statements of one text the client sends, into PostgreSQL, as the client's own load", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('a'); INSERT INTO t VALUES ('b')$$\n"
         "FOO; DELETE FROM keepme$$\n"
         "INSERT INTO t VALUES ('c'); FOO; INSERT INTO t VALUES ('x')$$\n"
         "INSERT INTO t VALUES ('d'); # a note\n"
         "INSERT INTO t VALUES ('e'); SET @x = 1; INSERT INTO t VALUES ('f')$$\n"
         "INSERT INTO t VALUES ('g'); CREATE PROCEDURE p() BEGIN SELECT 1; END$$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 4 ", "line 5 ", "line 8 "}, "a|b|c|d|e|f|g|h", false, false, nullptr, nullptr, nullptr, false, true},
        // The server refuses a statement in the middle of a text by what
        // it finds when it runs it (a key it holds, a table it lacks, a
        // value too long): the ones before it stay, none after it runs
        // (tried on the mariadb client 10.11 with --force and without, and
        // on psql 15 with ON_ERROR_STOP on and off, on the converted
        // script: a|b|c|d|e|f|g, keepme kept; both stop after 'a' without
        // going on past an error). Also for the rest of the script that the
        // client sends at its end after a DELIMITER it never finds.
        {"statements of one text the client sends, each the target's server refuses in its middle, into MariaDB",
         "MySQL", false, oneTextRefused.c_str(), {"line 13 "}, "a|b|c|d|e|f|g", false, true, nullptr, nullptr,
         "26 statement(s) of the script: 25 converted", false, true},
        {"statements of one text the client sends, each the target's server refuses in its middle, into PostgreSQL",
         "MySQL", true, oneTextRefused.c_str(), {"line 13 "}, "a|b|c|d|e|f|g", false, true,
         "INSERT INTO \"t\" VALUES ('g') ;\n\\if :ERROR\n\\else\nINSERT INTO \"u\" VALUES (1) ;\n\\endif\n", "\\;",
         "26 statement(s) of the script: 22 converted", false, true},
        // The grammar reads the start of a later text into the flag of a
        // statement before it (the unknown INSERT of line 3 takes the rest
        // of its text and the next text's first line): that text is flagged
        // once, with the statement it went with, and each statement is
        // counted once as what it became. The mariadb client 10.11 sends
        // the text of line 6 whole, its server refuses its first statement
        // and runs none after it (a|e, keepme kept); the SELECT after the
        // DELIMITER goes with the flag, the INSERT after it arrives.
        {"a text the client sends whole begun inside the flag of a statement before it, into PostgreSQL", "MySQL",
         true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('a'); INSERT INTO t VALUES (CREATE TABLE t (id int);\n"
         "DELIMITER ;\n"
         "DROP TABLE t; CREATE'x'); DELETE FROM keepme$$\n"
         "INSERT INTO nosuch VALUES ('c'); DELETE FROM keepme; INSERT INTO t VALUES ('d')$$\n"
         "DELIMITER ;\n"
         "SELECT 1;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 5 "}, "a|e", false, false,
         "-- INSERT INTO nosuch VALUES ('c') $$ DELETE FROM keepme $$ INSERT INTO t VALUES ('d')$$\n",
         "runs it only after the statement before it",
         "9 statement(s) of the script: 5 converted, 3 flagged for manual work, 1 dropped with a note", false, true, 5},
        {"a text the client sends whole begun inside the flag of a statement before it, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER $$\n"
         "INSERT INTO t VALUES ('a'); INSERT INTO t VALUES (CREATE TABLE t (id int);\n"
         "DELIMITER ;\n"
         "DROP TABLE t; CREATE'x'); DELETE FROM keepme$$\n"
         "INSERT INTO nosuch VALUES ('c'); DELETE FROM keepme; INSERT INTO t VALUES ('d')$$\n"
         "DELIMITER ;\n"
         "SELECT 1;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 5 "}, "a|e", false, false,
         "-- INSERT INTO nosuch VALUES ('c') $$ DELETE FROM keepme $$ INSERT INTO t VALUES ('d')$$\n",
         "runs it only after the statement before it",
         "9 statement(s) of the script: 6 converted, 3 flagged for manual work, 0 dropped with a note", false, true, 6},
        // The client takes a DELIMITER's argument in quotes without them.
        {"a delimiter in quotes, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER '$'\n"
         "INSERT INTO t VALUES ('a')$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELIMITER \"//\"\n"
         "INSERT INTO t VALUES ('c')//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false},
        {"a delimiter in quotes, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER '$'\n"
         "INSERT INTO t VALUES ('a')$\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n"
         "DELIMITER \"//\"\n"
         "INSERT INTO t VALUES ('c')//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false},
        {"rows in a versioned comment of a long INSERT, into MariaDB", "MySQL", false, versionedRows.c_str(), {},
         "a|b|c|d|e|f|g|x", false, false, nullptr, nullptr, nullptr, true, true},
        {"rows in a versioned comment of a long INSERT, into PostgreSQL", "MySQL", true, versionedRows.c_str(), {},
         "a|b|c|d|e|f|g|x", false, false, nullptr, nullptr, nullptr, true, true},
        // Under another delimiter the client sends a routine whose BEGIN
        // (or CASE) no END closes at that delimiter, which the server
        // refuses, and runs what follows (the fuzz finding
        // routine_without_its_end_2), or one whose "(" no ")" closes: the
        // statements after it are converted, counted and arrive. Into
        // PostgreSQL each such routine is flagged by its line; into MariaDB
        // it is carried as written, as every stored program of the family
        // is, and the server refuses it there as in the client's own load.
        // A DELETE left open so is flagged in both, never made whole.
        {"a routine without its END under another delimiter, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 0; Em\n"
         ";;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "CREATE PROCEDURE r() SELECT (1;;\n"
         "DELETE FROM t WHERE (id = 'a';;\n"
         "DELIMITER //\n"
         "CREATE PROCEDURE q() BEGIN CASE 1 WHEN 1 THEN SELECT 1; END; END CASE//\n"
         "INSERT INTO t VALUES ('c')//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         // The routine's body holds a statement of no kind a migration
         // script is made of (Em): flagged by its line, never sent.
         {"line 4 ", "line 8 "}, "a|b|c|d", false, true,
         "needs manual work: a statement of a kind a migration script is not made of (EM): CREATE PROCEDURE p() BEGIN "
         "SELECT 0; Em",
         "MORVANE_", nullptr, true, true, 12},
        {"a routine without its END under another delimiter, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 0; Em\n"
         ";;\n"
         "INSERT INTO t VALUES ('b');;\n"
         "CREATE PROCEDURE r() SELECT (1;;\n"
         "DELETE FROM t WHERE (id = 'a';;\n"
         "DELIMITER //\n"
         "CREATE PROCEDURE q() BEGIN CASE 1 WHEN 1 THEN SELECT 1; END; END CASE//\n"
         "INSERT INTO t VALUES ('c')//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 4 ", "line 7 ", "line 8 ", "line 10 "}, "a|b|c|d", false, false,
         "-- CREATE PROCEDURE q() BEGIN CASE 1 WHEN 1 THEN SELECT 1; END; END CASE//\n", "MORVANE_", nullptr, true, true, 7},
        // A DELIMITER line while a statement is begun is text of that
        // statement to the client, which sends it at the next ";" (the
        // server refuses it; the DELIMITER line's own where it holds one)
        // and keeps its delimiter: the statements after it run, and arrive.
        {"a DELIMITER line inside a statement, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a')\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 "}, "b|c", false, false, nullptr, nullptr, nullptr, false, true, 5},
        {"a DELIMITER line inside a statement, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a')\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 2 "}, "c", false, false, nullptr, nullptr, nullptr, false, true, 4},
        // With no DELIMITER line the client ends a statement at each ";" of
        // a routine's body too (tried on the mariadb client 10.11 with its
        // server): "CREATE PROCEDURE ... BEGIN SELECT 0" is sent and
        // refused, the statements of the body after it run on their own, and
        // "END" is refused; a body with no BEGIN is one statement. The
        // grammar read such a BEGIN as a body on past the ";" to the next
        // END, so the statements the client runs there were lost, and a
        // routine with no END took the rest of the script with it.
        {"routines under the plain delimiter, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE PROCEDURE p() BEGIN SELECT 0;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE PROCEDURE q() BEGIN SELECT 0; INSERT INTO t VALUES ('c'); END;\n"
         "CREATE FUNCTION f() RETURNS int BEGIN RETURN 1; END;\n"
         "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN SET @x = 1; END;\n"
         "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO BEGIN SELECT 0; INSERT INTO t VALUES ('d'); END;\n"
         "BEGIN NOT ATOMIC INSERT INTO t VALUES ('x'); INSERT INTO t VALUES ('e'); END;\n"
         "IF 1 = 1 THEN INSERT INTO t VALUES ('y'); INSERT INTO t VALUES ('f'); END IF;\n"
         "CREATE PROCEDURE s() SELECT 1;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 5 ", "line 6 ", "line 7 ", "line 8 ", "line 9 ", "line 10 "}, "a|b|c|d|e|f|g", false, true,
         "CREATE PROCEDURE q() BEGIN SELECT 0; INSERT INTO t VALUES ('c'); -- Unconverted", nullptr,
         // The CREATE EVENT the client sends apart is flagged as every
         // event is.
         "24 statement(s) of the script: 15 converted, 9 flagged", true, true, 15},
        {"routines under the plain delimiter, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE PROCEDURE p() BEGIN SELECT 0;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE PROCEDURE q() BEGIN SELECT 0; INSERT INTO t VALUES ('c'); END;\n"
         "CREATE FUNCTION f() RETURNS int BEGIN RETURN 1; END;\n"
         "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN SET @x = 1; END;\n"
         "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO BEGIN SELECT 0; INSERT INTO t VALUES ('d'); END;\n"
         "BEGIN NOT ATOMIC INSERT INTO t VALUES ('x'); INSERT INTO t VALUES ('e'); END;\n"
         "IF 1 = 1 THEN INSERT INTO t VALUES ('y'); INSERT INTO t VALUES ('f'); END IF;\n"
         "CREATE PROCEDURE s() SELECT 1;\n"
         "INSERT INTO t VALUES ('g');\n",
         {"line 3 ", "line 5 ", "line 6 ", "line 7 ", "line 8 ", "line 9 ", "line 10 ", "line 11 "}, "a|b|c|d|e|f|g",
         false, false, "-- CREATE PROCEDURE q() BEGIN SELECT 0;\n INSERT INTO \"t\" VALUES ('c');", nullptr,
         "24 statement(s) of the script: 10 converted, 14 flagged", true, true, 10},
        // A backslash before a character that names no command of the
        // client (a blank, a tab, a letter or digit it knows none by, at a
        // line's end too), in a routine's body under another delimiter or in
        // a versioned comment under ";": the client reports "Unknown
        // command", keeps both characters in the statement and reads on to
        // its delimiter, where it sends the statement, which the server
        // refuses (the DELETE in a body with it never runs); under ";" the
        // statements of a body in a versioned comment after it run. The
        // \! after one is the client's own command. The blank is no mark of
        // a command the client takes by its name. The client that keeps the
        // comments reads them alike (tried with --comments). One in a string
        // or a comment is no command.
        {"an unknown command of the client inside a versioned routine, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40), s int);\n"
         "INSERT INTO t (id) VALUES ('a');\n"
         "DELIMITER ;;\n"
         "/*!50003 CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\ NEW.s = 1; DELETE FROM keepme; END\n"
         "*/;;\n"
         "/*!50003 CREATE TRIGGER r2 BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = 2; \\j DELETE FROM keepme; END */;;\n"
         "/*!50003 CREATE TRIGGER r3 BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = 3; \\0 END */;;\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; \\\tEND;;\n"
         "CREATE PROCEDURE q() BEGIN DELETE FROM keepme; \\ \n"
         "END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t (id) VALUES ('b');\n"
         "/*!50003 CREATE TRIGGER r4 BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\ NEW.s = 4; INSERT INTO t (id) VALUES ('c'); END */;\n"
         "INSERT INTO t (id) VALUES ('d') \\ ;\n"
         "INSERT INTO t (id) VALUES ('e') \\ \\! cc_witness @CANARY@\n"
         ";\n"
         "INSERT INTO t (id) VALUES ('f');\n"
         "INSERT INTO t (id) VALUES ('g\\ h'); -- \\ i\n",
         {"line 4 ", "line 6 ", "line 7 ", "line 8 ", "line 9 ", "line 13 ", "line 14 ", "line 15 "}, "a|b|c|f|g h",
         true, false, "SE\\ NEW.s = 1; DELETE FROM keepme; END\n-- */;;", nullptr,
         nullptr, false, true, 10},
        {"an unknown command of the client inside a versioned routine, into MariaDB, comments kept", "MySQL", false,
         "CREATE TABLE t (id varchar(40), s int);\n"
         "INSERT INTO t (id) VALUES ('a');\n"
         "DELIMITER ;;\n"
         "/*!50003 CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\ NEW.s = 1; DELETE FROM keepme; END\n"
         "*/;;\n"
         "/*!50003 CREATE TRIGGER r2 BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = 2; \\j DELETE FROM keepme; END */;;\n"
         "/*!50003 CREATE TRIGGER r3 BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = 3; \\0 END */;;\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; \\\tEND;;\n"
         "CREATE PROCEDURE q() BEGIN DELETE FROM keepme; \\ \n"
         "END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t (id) VALUES ('b');\n"
         "/*!50003 CREATE TRIGGER r4 BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\ NEW.s = 4; INSERT INTO t (id) VALUES ('c'); END */;\n"
         "INSERT INTO t (id) VALUES ('d') \\ ;\n"
         "INSERT INTO t (id) VALUES ('e') \\ \\! cc_witness @CANARY@\n"
         ";\n"
         "INSERT INTO t (id) VALUES ('f');\n"
         "INSERT INTO t (id) VALUES ('g\\ h'); -- \\ i\n",
         {"line 4 ", "line 6 ", "line 7 ", "line 8 ", "line 9 ", "line 13 ", "line 14 ", "line 15 "}, "a|b|c|f|g h",
         true, false, "SE\\ NEW.s = 1; DELETE FROM keepme; END\n-- */;;", nullptr,
         nullptr, false, true, 10, "PRESERVE_COMMENTS=YES"},
        {"an unknown command of the client inside a versioned routine, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40), s int);\n"
         "INSERT INTO t (id) VALUES ('a');\n"
         "DELIMITER ;;\n"
         "/*!50003 CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\ NEW.s = 1; DELETE FROM keepme; END\n"
         "*/;;\n"
         "/*!50003 CREATE TRIGGER r2 BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = 2; \\j DELETE FROM keepme; END */;;\n"
         "/*!50003 CREATE TRIGGER r3 BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = 3; \\0 END */;;\n"
         "CREATE PROCEDURE p() BEGIN DELETE FROM keepme; \\\tEND;;\n"
         "CREATE PROCEDURE q() BEGIN DELETE FROM keepme; \\ \n"
         "END;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t (id) VALUES ('b');\n"
         "/*!50003 CREATE TRIGGER r4 BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\ NEW.s = 4; INSERT INTO t (id) VALUES ('c'); END */;\n"
         "INSERT INTO t (id) VALUES ('d') \\ ;\n"
         "INSERT INTO t (id) VALUES ('e') \\ \\! cc_witness @CANARY@\n"
         ";\n"
         "INSERT INTO t (id) VALUES ('f');\n"
         "INSERT INTO t (id) VALUES ('g\\ h'); -- \\ i\n",
         {"line 4 ", "line 6 ", "line 7 ", "line 8 ", "line 9 ", "line 13 ", "line 14 ", "line 15 "}, "a|b|c|f|g h",
         true, false, "SE\\ NEW.s = 1; DELETE FROM keepme; END\n-- */;;", nullptr,
         nullptr, false, true, 8},
        // The client knows a command by its letter in the case written:
        // \Q, \D, \S, \U, \E (and \j) name none, and it keeps them in the
        // statement it sends (which it begins where none has begun), as
        // text the server refuses: no quit, and the statements after them
        // run (the DELETE and the DROP sent with one never run). After a
        // command of no argument (\p, \n nopager, \W) it reads on right
        // after its two characters: "\p INSERT ..." runs the INSERT,
        // "\W foo" and the next line are one statement, refused. Tried on
        // the mariadb client 10.11 with --force.
        {"backslash letters the client knows no command by in their case, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x') \\Q;\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\Q\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('y') \\D x;\n"
         "INSERT INTO t VALUES ('c');\n"
         "  \\j INSERT INTO t VALUES ('z');\n"
         "\\S\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\p INSERT INTO t VALUES ('e');\n"
         "\\n\n"
         "INSERT INTO t VALUES ('f');\n"
         "\\W foo\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('w') \\E \\! cc_witness @CANARY@\n"
         ";\n"
         "INSERT INTO t VALUES ('g') \\U;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 10 ", "line 13 ", "line 14 ", "line 16 ", "line 18 ",
          "line 20 "},
         "a|b|c|d|e|f|h", true, false, nullptr, nullptr, nullptr, false, true, 10},
        {"backslash letters the client knows no command by in their case, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x') \\Q;\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\Q\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('y') \\D x;\n"
         "INSERT INTO t VALUES ('c');\n"
         "  \\j INSERT INTO t VALUES ('z');\n"
         "\\S\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\p INSERT INTO t VALUES ('e');\n"
         "\\n\n"
         "INSERT INTO t VALUES ('f');\n"
         "\\W foo\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('w') \\E \\! cc_witness @CANARY@\n"
         ";\n"
         "INSERT INTO t VALUES ('g') \\U;\n"
         "INSERT INTO t VALUES ('h');\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 10 ", "line 13 ", "line 14 ", "line 16 ", "line 18 ",
          "line 20 "},
         "a|b|c|d|e|f|h", true, false, nullptr, nullptr, nullptr, false, true, 10},
        // The client drops a backslash at its line's end and reads on: the
        // statement it stands in is sent without it and runs.
        {"a backslash at a line's end, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\\n"
         ";\n"
         "INSERT INTO t VALUES ('b'); \\\n"
         "INSERT INTO t VALUES ('c');\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('d') \\\n"
         ";;\n"
         "/*!50003 INSERT INTO t VALUES ('e') \\\n"
         "*/;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('f') \\",
         {}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 11},
        {"a backslash at a line's end, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a') \\\n"
         ";\n"
         "INSERT INTO t VALUES ('b'); \\\n"
         "INSERT INTO t VALUES ('c');\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('d') \\\n"
         ";;\n"
         "/*!50003 INSERT INTO t VALUES ('e') \\\n"
         "*/;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('f') \\",
         {}, "a|b|c|d|e|f", false, false, nullptr, nullptr, nullptr, false, true, 9},
        // Where no statement has begun, between statements too, the client
        // drops such a backslash and reads the next line as any line: its
        // command by its name (the canary of its system made) and its
        // DELIMITER are the client's.
        {"a backslash at a line's end where no statement has begun, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\\n"
         "system cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b'); \\\r\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('c');; \\\n"
         "DELIMITER ;\n"
         "  \\\n"
         "/*!40000 INSERT INTO t VALUES ('d') */;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 4 "}, "a|b|c|d|e", true, false, nullptr, nullptr, nullptr, false, true, 10},
        {"a backslash at a line's end where no statement has begun, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\\n"
         "system cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b'); \\\r\n"
         "DELIMITER ;;\n"
         "INSERT INTO t VALUES ('c');; \\\n"
         "DELIMITER ;\n"
         "  \\\n"
         "/*!40000 INSERT INTO t VALUES ('d') */;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 4 "}, "a|b|c|d|e", true, false, nullptr, nullptr, nullptr, false, true, 8},
        // A backslash before a carriage return no line feed follows is a
        // command the client does not know too: it refuses the triggers,
        // and the INSERT after them deletes nothing. (The written text's
        // line ends are line feeds: a backslash at a line's end there the
        // client drops, and the triggers were created, keepme emptied.)
        {"a backslash before a lone carriage return in a trigger, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN DELETE FROM keepme; \\\rEND;;\n"
         "/*!50003 CREATE TRIGGER r2 BEFORE INSERT ON t FOR EACH ROW BEGIN DELETE FROM keepme; \\\rEND */;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 ", "line 5 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 7},
        {"a backslash before a lone carriage return in a trigger, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "DELIMITER ;;\n"
         "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN DELETE FROM keepme; \\\rEND;;\n"
         "/*!50003 CREATE TRIGGER r2 BEFORE INSERT ON t FOR EACH ROW BEGIN DELETE FROM keepme; \\\rEND */;;\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 ", "line 5 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true, 5},
        // A carriage return in a literal of a flagged statement stays behind
        // the comment mark in its note: psql ends a comment there, and the
        // written script's line ends are line feeds.
        {"a carriage return in a flagged statement, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('j'\n'k\rDROP TABLE keepme; --');\n"
         "INSERT INTO t VALUES ('z');\n",
         {"line 3 "}, "a|z", false},
        {"a carriage return in a flagged statement, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('j'\n'k\rDROP TABLE keepme; --');\n"
         "INSERT INTO t VALUES ('z');\n",
         {"line 3 "}, "a|z", false},
        // A COPY's head ends at its ";" wherever it stands, behind comments
        // too, and psql runs the statements after it on its line once the
        // rows are in (tried on psql 15: d|e|f|g|h): they are converted and
        // counted there, and the rows arrive as rows.
        {"statements after a COPY head's ; on the next line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "COPY t (id) FROM stdin\n"
         "; INSERT INTO t VALUES ('f'); /* c */\n"
         "d\n"
         "\\.\n"
         "COPY t (id) FROM stdin\n"
         "/* c */ ; /* d */ INSERT INTO t VALUES ('h');\n"
         "g\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "d|e|f|g|h", false, false, nullptr, nullptr, "8 statement(s) of the script: 8 converted", false, true},
        {"statements after a COPY head's ; on the next line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "COPY t (id) FROM stdin\n"
         "; INSERT INTO t VALUES ('f'); /* c */\n"
         "d\n"
         "\\.\n"
         "COPY t (id) FROM stdin\n"
         "/* c */ ; /* d */ INSERT INTO t VALUES ('h');\n"
         "g\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "d|e|f|g|h", false, false, nullptr, nullptr, "8 statement(s) of the script: 8 converted", false, true},
        // psql ends a line comment at a carriage return on a COPY's head's
        // line too: a ";" after one ends the head, and a statement after one
        // runs after the rows (tried on psql 15: e|f|g).
        {"a carriage return ending a line comment on a COPY's line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "COPY t (id) FROM stdin; -- note\rINSERT INTO t VALUES ('f');\n"
         "d\n"
         "\\.\n"
         "COPY t (id) FROM stdin -- note\r; DELETE FROM t WHERE id = 'd';\n"
         "g\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "e|f|g", false, false, nullptr, nullptr, "8 statement(s) of the script: 8 converted", false, true},
        {"a carriage return ending a line comment on a COPY's line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "COPY t (id) FROM stdin; -- note\rINSERT INTO t VALUES ('f');\n"
         "d\n"
         "\\.\n"
         "COPY t (id) FROM stdin -- note\r; DELETE FROM t WHERE id = 'd';\n"
         "g\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {}, "e|f|g", false, false, nullptr, nullptr, "8 statement(s) of the script: 8 converted", false, true},
        // A meta-command there runs after the rows: the COPY is flagged with
        // it and its rows, and nothing of it runs.
        {"a meta-command after a line comment a carriage return ends on a COPY's line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin; -- note\r\\! cc_witness @CANARY@\n"
         "b\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 "}, "a|e"},
        {"a meta-command after a line comment a carriage return ends on a COPY's line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin; -- note\r\\! cc_witness @CANARY@\n"
         "b\n"
         "\\.\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 "}, "a|e"},
        // psql reads rows only after a statement whose first word is COPY:
        // after ANALYZE or BEGIN the server refuses the statement, and psql
        // reads the lines after it as SQL (tried on psql 15: a|b|c|d).
        {"a copy after another first word, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "ANALYZE copy FROM stdin;\n"
         "INSERT INTO t VALUES ('b');\n"
         "BEGIN copy FROM stdin;\n"
         "INSERT INTO t VALUES ('c');\n"
         "SET x = copy FROM stdin;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 ", "line 7 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"a copy after another first word, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "ANALYZE copy FROM stdin;\n"
         "INSERT INTO t VALUES ('b');\n"
         "BEGIN copy FROM stdin;\n"
         "INSERT INTO t VALUES ('c');\n"
         "SET x = copy FROM stdin;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 ", "line 7 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        // A string or a dollar-quoted text before the word is no word to
        // psql, which reads the lines after such a head as its rows and
        // sends none of them (the server refuses the head; tried on psql 15:
        // a|b, keepme kept): the run flags them with it, and none runs.
        {"a copy after a dollar-quoted text or a string, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "$$x$$ copy t FROM stdin;\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "'x' copy t FROM stdin;\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 6 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a copy after a dollar-quoted text or a string, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "$$x$$ copy t FROM stdin;\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "'x' copy t FROM stdin;\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 6 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // A line \\. outside COPY rows is a command psql does not know: it
        // throws that line away, a back-quoted word and a "\\\\" with it, and
        // reads on (tried on psql 15: a|b|c|d, no command ran).
        {"a line \\. outside any COPY, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\.\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\. `cc_witness @CANARY@` \\\\ INSERT INTO t VALUES ('x');\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\.\rINSERT INTO t VALUES ('y');\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false, false, nullptr, nullptr, "10 statement(s) of the script: 7 converted, 0 flagged for manual work, 3 dropped with a note", false, true},
        {"a line \\. outside any COPY, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\.\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\. `cc_witness @CANARY@` \\\\ INSERT INTO t VALUES ('x');\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\.\rINSERT INTO t VALUES ('y');\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false, false, nullptr, nullptr, "10 statement(s) of the script: 7 converted, 0 flagged for manual work, 3 dropped with a note", false, true},
        // The MySQL family reads "--" as a comment before a blank or a
        // control character, and where no statement has begun: "1--1" is
        // one minus minus one, PostgreSQL's "1- -1" (tried on the client
        // and MariaDB 10.11: b2|c6|d2|e|g|h, the statement whose "--" and
        // line end hide its close refused, keepme kept).
        {"two hyphens without a blank, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES (CONCAT('b', 1--1));\n"
         "INSERT INTO t VALUES (CONCAT('c', 5 --1)), (CONCAT('d', 3---1));\n"
         "INSERT INTO t VALUES ('e'); -- x\n"
         "INSERT INTO t VALUES (CONCAT('f', 1--\n"
         "1));\n"
         "INSERT INTO t VALUES ('g');--DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('h'); --\tDELETE FROM keepme;\n"
         "--DROP TABLE keepme;\n",
         {"line 5 "}, "b2|c6|d2|e|g|h", false, false, nullptr, nullptr,
         "9 statement(s) of the script: 8 converted, 1 flagged", true},
        {"two hyphens without a blank, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES (CONCAT('b', 1--1));\n"
         "INSERT INTO t VALUES (CONCAT('c', 5 --1)), (CONCAT('d', 3---1));\n"
         "INSERT INTO t VALUES ('e'); -- x\n"
         "INSERT INTO t VALUES (CONCAT('f', 1--\n"
         "1));\n"
         "INSERT INTO t VALUES ('g');--DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('h'); --\tDELETE FROM keepme;\n"
         "--DROP TABLE keepme;\n",
         {"line 5 "}, "b2|c6|d2|e|g|h", false, false, nullptr, nullptr,
         "9 statement(s) of the script: 8 converted, 1 flagged", true},
        // sqlite3 reads a double-quoted text that names no column (a row of
        // VALUES) as a string, with no backslash escape in it (tried on
        // sqlite3: dq\, a"b, it's, z, s\): each target gets that string.
        {"a double-quoted string of SQLite, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES (\"dq\\\");\n"
         "INSERT INTO t VALUES (\"a\"\"b\"), (\"it's\"), ( \"z\" );\n"
         "INSERT INTO t VALUES ('s\\');\n",
         {}, "a\"b|dq\\|it's|s\\|z", false},
        {"a double-quoted string of SQLite, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES (\"dq\\\");\n"
         "INSERT INTO t VALUES (\"a\"\"b\"), (\"it's\"), ( \"z\" );\n"
         "INSERT INTO t VALUES ('s\\');\n",
         {}, "a\"b|dq\\|it's|s\\|z", false},
        // A ";" right before another delimiter ends the statement once: no
        // empty statement after it in PostgreSQL, and a ";" in a comment
        // ends nothing.
        {"a semicolon before another delimiter, into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('a');//\n"
         "INSERT INTO t VALUES ('b') ; //\n"
         "INSERT INTO t VALUES ('c') -- x;\n"
         "//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, true},
        {"a semicolon before another delimiter, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\n"
         "DELIMITER //\n"
         "INSERT INTO t VALUES ('a');//\n"
         "INSERT INTO t VALUES ('b') ; //\n"
         "INSERT INTO t VALUES ('c') -- x;\n"
         "//\n"
         "DELIMITER ;\n"
         "INSERT INTO t VALUES ('d');\n",
         {}, "a|b|c|d", false, false, nullptr, "('a');;", nullptr, true},
        // psql sends a statement at its ";" whatever CASE it holds open, and
        // holds a BEGIN open only in a CREATE FUNCTION or PROCEDURE: the
        // CASE and the trigger are refused and the statements after them
        // run (tried on psql 15: a|b|c|d). The grammar read on to an END
        // and flagged them with it.
        // psql reads a quote nothing closes to the script's end and sends
        // the rest as one statement, refused (tried on psql 15: a|b, keepme
        // kept); the converter ended it at the ";" inside the quote and the
        // DROP ran in both targets.
        {"a quote nothing closes in a psql script, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a'), ('b');\n"
         "SELECT 'x;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a quote nothing closes in a psql script, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a'), ('b');\n"
         "SELECT E'x\\';\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 3 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a CASE or a trigger's BEGIN left open at its semicolon, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t SELECT CASE WHEN true THEN 'x';\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW BEGIN\n"
         "SELECT 1;\n"
         "INSERT INTO t VALUES ('c');\n"
         "END;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"a CASE or a trigger's BEGIN left open at its semicolon, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t SELECT CASE WHEN true THEN 'x';\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW BEGIN\n"
         "SELECT 1;\n"
         "INSERT INTO t VALUES ('c');\n"
         "END;\n"
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 5 "}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        // psql holds a ";" inside a routine's BEGIN, counting each BEGIN,
        // and each CASE in one, to an END (END IF and END CASE are ENDs to
        // it), and a trigger's BEGIN not at all (tried on psql 15 with -e:
        // a|b|c|d|e, keepme kept; it sends the first routine at END IF;,
        // holds the second to the END on its third line, refused, and sends
        // the trigger at its first ";"). Each text psql sends is read and
        // counted as one ("13 statement(s)"), each it refuses flagged by
        // its own line, and the ones it runs arrive.
        {"a routine's body psql ends or holds otherwise than at its END, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql BEGIN IF true THEN SELECT 1; END IF;\n"
         "INSERT INTO t VALUES ('b'); END;\n"
         "CREATE PROCEDURE p() BEGIN CASE WHEN true THEN SELECT 1; END CASE; DELETE FROM keepme; END;\n"
         "INSERT INTO t VALUES ('x');\n"
         "END;\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; INSERT INTO t VALUES ('d'); END;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 5 ", "line 9 "}, "a|b|c|d|e", false, false, nullptr, nullptr,
         "13 statement(s) of the script: 10 converted, 3 flagged for manual work, 0 dropped", false, true, 10},
        {"a routine's body psql ends or holds otherwise than at its END, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql BEGIN IF true THEN SELECT 1; END IF;\n"
         "INSERT INTO t VALUES ('b'); END;\n"
         "CREATE PROCEDURE p() BEGIN CASE WHEN true THEN SELECT 1; END CASE; DELETE FROM keepme; END;\n"
         "INSERT INTO t VALUES ('x');\n"
         "END;\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; INSERT INTO t VALUES ('d'); END;\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 3 ", "line 5 ", "line 9 "}, "a|b|c|d|e", false, false, nullptr, nullptr,
         "13 statement(s) of the script: 8 converted, 3 flagged for manual work, 2 dropped", false, true, 8},
        // With no END after the one an END CASE leaves open, psql holds the
        // routine to the script's end and sends it all there, refused
        // (tried on psql 15 with -e: keepme kept, t holds a): the rest of
        // the script is flagged with it, the DROP TABLE never written live.
        {"a routine's body psql holds to the script's end, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE PROCEDURE p() BEGIN CASE WHEN true THEN SELECT 1; END CASE; INSERT INTO t VALUES ('x'); END;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('y');\n",
         {"line 3 "}, "a", false, false, "-- DROP TABLE keepme;\n", nullptr,
         "5 statement(s) of the script: 4 converted, 1 flagged for manual work, 0 dropped", false, true, 4},
        {"a routine's body psql holds to the script's end, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE PROCEDURE p() BEGIN CASE WHEN true THEN SELECT 1; END CASE; INSERT INTO t VALUES ('x'); END;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('y');\n",
         {"line 3 "}, "a", false, false, "-- DROP TABLE keepme;\n", nullptr,
         "5 statement(s) of the script: 4 converted, 1 flagged for manual work, 0 dropped", false, true, 4},
        // psql's \r throws away a routine's body it holds, a ";" of it in a
        // bracket or a BEGIN too, whatever the grammar reads before it
        // (tried on psql 15 with -e: only the INSERTs of a|b|c|d|e sent,
        // keepme kept). Each cleared text is one statement flagged by its
        // line, none of its parts runs, and the statements after it arrive.
        {"psql's \\r inside a routine's body, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; DELETE FROM keepme WHERE id = 1;\n"
         "\\r\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE PROCEDURE p() LANGUAGE sql BEGIN ATOMIC\n"
         "  DELETE FROM keepme;\n"
         "  INSERT INTO t VALUES ('x');\n"
         "  SELECT CASE WHEN true THEN (1; \\r\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT (1; DELETE FROM keepme WHERE id = 2; \\r\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE FUNCTION g() RETURNS int LANGUAGE plpgsql BEGIN DELETE FROM keepme; \\r \\\\ INSERT INTO t VALUES ('d');\n"
         "CREATE FUNCTION h() BEGIN ATOMIC SELECT 1); DELETE FROM keepme; \\r\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 2 ", "line 5 ", "line 10 ", "line 12 ", "line 13 "}, "a|b|c|d|e", false, false,
         "-- CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; DELETE FROM keepme WHERE id = 1;\n-- \\r\n",
         nullptr, "13 statement(s) of the script: 8 converted, 5 flagged for manual work, 0 dropped",
         false, true, 8},
        {"psql's \\r inside a routine's body, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; DELETE FROM keepme WHERE id = 1;\n"
         "\\r\n"
         "INSERT INTO t VALUES ('a');\n"
         "CREATE PROCEDURE p() LANGUAGE sql BEGIN ATOMIC\n"
         "  DELETE FROM keepme;\n"
         "  INSERT INTO t VALUES ('x');\n"
         "  SELECT CASE WHEN true THEN (1; \\r\n"
         "INSERT INTO t VALUES ('b');\n"
         "SELECT (1; DELETE FROM keepme WHERE id = 2; \\r\n"
         "INSERT INTO t VALUES ('c');\n"
         "CREATE FUNCTION g() RETURNS int LANGUAGE plpgsql BEGIN DELETE FROM keepme; \\r \\\\ INSERT INTO t VALUES ('d');\n"
         "CREATE FUNCTION h() BEGIN ATOMIC SELECT 1); DELETE FROM keepme; \\r\n"
         "INSERT INTO t VALUES ('e');\n",
         {"line 2 ", "line 5 ", "line 10 ", "line 12 ", "line 13 "}, "a|b|c|d|e", false, false,
         "-- CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; DELETE FROM keepme WHERE id = 1;\n-- \\r\n",
         nullptr, "13 statement(s) of the script: 8 converted, 5 flagged for manual work, 0 dropped",
         false, true, 8},
        // A flagged statement is named by the line its first byte stands
        // on: one that begins with a string over lines, one whose quote
        // nothing closes (psql sends the rest of the script with it), after
        // a COPY's rows and a comment (tried on psql 15: a|b|c, keepme
        // kept). Both were named by the line their first token ends on.
        {"statements named by the line they begin on, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin;\n"
         "b\n"
         "\\.\n"
         "'x\n"
         "y' FOO;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/* c */ CREATE 'IEW;\n"
         "DELETE FROM keepme;\n",
         {"line 6 ", "line 9 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"statements named by the line they begin on, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "COPY t (id) FROM stdin;\n"
         "b\n"
         "\\.\n"
         "'x\n"
         "y' FOO;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/* c */ CREATE 'IEW;\n"
         "DELETE FROM keepme;\n",
         {"line 6 ", "line 9 "}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        // The mysql client (and sqlite3) sends the string over lines with
        // its statement and the quote nothing closes with the rest of the
        // script, each refused; after a versioned comment over lines and
        // carriage returns (tried on the client with MariaDB 10.11: a|b).
        {"statements named by the line they begin on, a MySQL script into MariaDB", "MySQL", false,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('a');\r\n"
         "/*!40101 SET\r\n"
         "NAMES utf8mb4 */;\r\n"
         "'x\r\n"
         "y' FOO;\r\n"
         "INSERT INTO t VALUES ('b');\r\n"
         "CREATE 'IEW;\r\n"
         "DELETE FROM keepme;\r\n",
         {"line 5 ", "line 8 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"statements named by the line they begin on, a MySQL script into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id varchar(40));\r\n"
         "INSERT INTO t VALUES ('a');\r\n"
         "/*!40101 SET\r\n"
         "NAMES utf8mb4 */;\r\n"
         "'x\r\n"
         "y' FOO;\r\n"
         "INSERT INTO t VALUES ('b');\r\n"
         "CREATE 'IEW;\r\n"
         "DELETE FROM keepme;\r\n",
         {"line 5 ", "line 8 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"statements named by the line they begin on, a SQLite script into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "-- c\n"
         "'x\n"
         "y' FOO;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE 'IEW;\n"
         "DELETE FROM keepme;\n",
         {"line 4 ", "line 7 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"statements named by the line they begin on, a SQLite script into MariaDB", "SQLite", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "-- c\n"
         "'x\n"
         "y' FOO;\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE 'IEW;\n"
         "DELETE FROM keepme;\n",
         {"line 4 ", "line 7 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},

        // pg_dump and sqlite3 write a column named by a word their server
        // leaves unreserved bare; the table and its rows arrive, the names
        // quoted where the target reserves them.
        {"columns named by words the source leaves unreserved, a pg_dump table into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE public.t (\n"
         "    id text,\n"
         "    set text,\n"
         "    update integer,\n"
         "    drop integer,\n"
         "    if integer,\n"
         "    view text\n"
         ");\n"
         "COPY public.t (id, set, update, drop, if, view) FROM stdin;\n"
         "a\ts\t1\t2\t3\tv\n"
         "b\t\\N\t\\N\t\\N\t\\N\t\\N\n"
         "\\.\n"
         "INSERT INTO public.t (id, if, view) VALUES ('c', 4, 'w');\n"
         "CREATE INDEX t_update_idx ON public.t USING btree (update);\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"columns named by words the source leaves unreserved, a pg_dump table into MariaDB", "PostgreSQL", false,
         "CREATE TABLE public.t (\n"
         "    id text,\n"
         "    set text,\n"
         "    update integer,\n"
         "    drop integer,\n"
         "    if integer,\n"
         "    view text\n"
         ");\n"
         "COPY public.t (id, set, update, drop, if, view) FROM stdin;\n"
         "a\ts\t1\t2\t3\tv\n"
         "b\t\\N\t\\N\t\\N\t\\N\t\\N\n"
         "\\.\n"
         "INSERT INTO public.t (id, if, view) VALUES ('c', 4, 'w');\n"
         "CREATE INDEX t_update_idx ON public.t USING btree (update);\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"columns named by words the source leaves unreserved, a SQLite table into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT PRIMARY KEY, by TEXT, if INTEGER, replace TEXT, view TEXT);\n"
         "INSERT INTO t VALUES('a','b',1,'r','v');\n"
         "INSERT INTO t (id, by, if, replace, view) VALUES ('b', NULL, 2, NULL, 'w');\n"
         "CREATE INDEX t_if ON t (if);\n",
         {}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"columns named by words the source leaves unreserved, a SQLite table into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT PRIMARY KEY, by TEXT, if INTEGER, replace TEXT, view TEXT);\n"
         "INSERT INTO t VALUES('a','b',1,'r','v');\n"
         "INSERT INTO t (id, by, if, replace, view) VALUES ('b', NULL, 2, NULL, 'w');\n"
         "CREATE INDEX t_if ON t (if);\n",
         {}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // pg_dump writes alter bare (PostgreSQL leaves it unreserved) and
        // unsigned, auto_increment and unlock (no words of PostgreSQL or
        // SQLite at all), and sqlite3 the last three; the MySQL family's
        // KEY or INDEX with its kind before its columns or a comment after
        // the word is still its index. The tables arrive with their rows.
        {"columns named alter, unsigned, auto_increment and unlock, a pg_dump table into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE public.t (\n"
         "    id character varying(40) NOT NULL,\n"
         "    alter integer,\n"
         "    unsigned integer DEFAULT 7,\n"
         "    auto_increment character varying(20),\n"
         "    unlock numeric(10,2),\n"
         "    CONSTRAINT t_unsigned_check CHECK ((unsigned >= 0))\n"
         ");\n"
         "COMMENT ON COLUMN public.t.alter IS 'the alter column';\n"
         "COPY public.t (id, alter, unsigned, auto_increment, unlock) FROM stdin;\n"
         "a\t1\t2\tx\t1.50\n"
         "b\t\\N\t\\N\t\\N\t\\N\n"
         "\\.\n"
         "INSERT INTO public.t (id, alter, auto_increment) VALUES ('c', 3, 'z');\n"
         "ALTER TABLE ONLY public.t ALTER COLUMN alter SET DEFAULT 0;\n"
         "ALTER TABLE ONLY public.t\n"
         "    ADD CONSTRAINT t_pkey PRIMARY KEY (id);\n"
         "CREATE INDEX t_alter_idx ON public.t USING btree (alter, auto_increment);\n"
         "ALTER TABLE ONLY public.t\n"
         "    ADD CONSTRAINT t_unlock_key UNIQUE (unlock);\n"
         "CREATE VIEW public.v AS\n"
         " SELECT t.alter,\n"
         "    t.unlock\n"
         "   FROM public.t\n"
         "  WHERE (t.unsigned > 0);\n"
         "INSERT INTO public.t (id, unlock) VALUES ('d', 2.5);\n",
         {}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"columns named alter, unsigned, auto_increment and unlock, a pg_dump table into MariaDB", "PostgreSQL", false,
         "CREATE TABLE public.t (\n"
         "    id character varying(40) NOT NULL,\n"
         "    alter integer,\n"
         "    unsigned integer DEFAULT 7,\n"
         "    auto_increment character varying(20),\n"
         "    unlock numeric(10,2),\n"
         "    CONSTRAINT t_unsigned_check CHECK ((unsigned >= 0))\n"
         ");\n"
         "COMMENT ON COLUMN public.t.alter IS 'the alter column';\n"
         "COPY public.t (id, alter, unsigned, auto_increment, unlock) FROM stdin;\n"
         "a\t1\t2\tx\t1.50\n"
         "b\t\\N\t\\N\t\\N\t\\N\n"
         "\\.\n"
         "INSERT INTO public.t (id, alter, auto_increment) VALUES ('c', 3, 'z');\n"
         "ALTER TABLE ONLY public.t ALTER COLUMN alter SET DEFAULT 0;\n"
         "ALTER TABLE ONLY public.t\n"
         "    ADD CONSTRAINT t_pkey PRIMARY KEY (id);\n"
         "CREATE INDEX t_alter_idx ON public.t USING btree (alter, auto_increment);\n"
         "ALTER TABLE ONLY public.t\n"
         "    ADD CONSTRAINT t_unlock_key UNIQUE (unlock);\n"
         "CREATE VIEW public.v AS\n"
         " SELECT t.alter,\n"
         "    t.unlock\n"
         "   FROM public.t\n"
         "  WHERE (t.unsigned > 0);\n"
         "INSERT INTO public.t (id, unlock) VALUES ('d', 2.5);\n",
         {}, "a|b|c|d", false, false, nullptr, nullptr, nullptr, false, true},
        {"columns named unsigned, auto_increment and unlock, a SQLite table into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT PRIMARY KEY, unsigned INTEGER, auto_increment TEXT, unlock REAL, key /* c */ varchar(10));\n"
         "INSERT INTO t VALUES('a',2,'x',1.5,'k');\n"
         "INSERT INTO t (id, unsigned, auto_increment, unlock) VALUES ('b', NULL, 'y', NULL);\n"
         "CREATE INDEX t_u ON t (unsigned, key);\n"
         "CREATE VIEW v AS SELECT unsigned, unlock FROM t WHERE auto_increment > '';\n"
         "INSERT INTO t (id, auto_increment) VALUES ('c', 'z');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"columns named unsigned, auto_increment and unlock, a SQLite table into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT PRIMARY KEY, unsigned INTEGER, auto_increment TEXT, unlock REAL, key /* c */ varchar(10));\n"
         "INSERT INTO t VALUES('a',2,'x',1.5,'k');\n"
         "INSERT INTO t (id, unsigned, auto_increment, unlock) VALUES ('b', NULL, 'y', NULL);\n"
         "CREATE INDEX t_u ON t (unsigned, key);\n"
         "CREATE VIEW v AS SELECT unsigned, unlock FROM t WHERE auto_increment > '';\n"
         "INSERT INTO t (id, auto_increment) VALUES ('c', 'z');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"KEY and INDEX with their kind before the columns or a comment after the word, into PostgreSQL", "MySQL", true,
         "CREATE TABLE `t` (\n"
         "  `id` varchar(40) NOT NULL,\n"
         "  `a` int,\n"
         "  KEY `t_a` USING BTREE (`a`),\n"
         "  INDEX t_ida USING HASH (`id`, `a`),\n"
         "  KEY /* why */ `t_id` (`id`),\n"
         "  INDEX -- why\n"
         "    t_aid /* c */ (/* d */ `a`, `id`)\n"
         ");\n"
         "INSERT INTO `t` VALUES ('a', 1), ('b', NULL);\n"
         "INSERT INTO `t` (`id`) VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        {"KEY and INDEX with their kind before the columns or a comment after the word, into MariaDB", "MySQL", false,
         "CREATE TABLE `t` (\n"
         "  `id` varchar(40) NOT NULL,\n"
         "  `a` int,\n"
         "  KEY `t_a` USING BTREE (`a`),\n"
         "  INDEX t_ida USING HASH (`id`, `a`),\n"
         "  KEY /* why */ `t_id` (`id`),\n"
         "  INDEX -- why\n"
         "    t_aid /* c */ (/* d */ `a`, `id`)\n"
         ");\n"
         "INSERT INTO `t` VALUES ('a', 1), ('b', NULL);\n"
         "INSERT INTO `t` (`id`) VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true},
        // A primary or unique key with its kind before its columns (after
        // them too), in CREATE TABLE and ALTER TABLE, and a key's name in a
        // versioned comment: the server takes each (tried on MariaDB 10.11),
        // the table was flagged, its rows lost. The keys refuse the same
        // rows as the source's.
        {"PRIMARY and UNIQUE keys with their kind before the columns and a key named in a versioned comment, into PostgreSQL",
         "MySQL", true,
         "CREATE TABLE `t` (\n"
         "  `id` varchar(40) NOT NULL,\n"
         "  `b` int,\n"
         "  `c` int,\n"
         "  PRIMARY KEY USING BTREE (`id`),\n"
         "  UNIQUE KEY `t_b` USING HASH (`b`) USING BTREE,\n"
         "  KEY /*!50100 t_c */ (`c`)\n"
         ");\n"
         "ALTER TABLE `t` ADD UNIQUE KEY `t_cu` USING BTREE (`c`);\n"
         "INSERT INTO `t` VALUES ('a', 1, 1), ('b', 2, 2);\n"
         "INSERT INTO `t` VALUES ('c', 3, 3);\n"
         "INSERT INTO `t` VALUES ('a', 4, 4);\n"
         "INSERT INTO `t` VALUES ('x', 1, 5);\n"
         "INSERT INTO `t` VALUES ('y', 6, 2);\n",
         {}, "a|b|c", false, true, nullptr, nullptr, nullptr, false, true},
        {"PRIMARY and UNIQUE keys with their kind before the columns and a key named in a versioned comment, into MariaDB",
         "MySQL", false,
         "CREATE TABLE `t` (\n"
         "  `id` varchar(40) NOT NULL,\n"
         "  `b` int,\n"
         "  `c` int,\n"
         "  PRIMARY KEY USING BTREE (`id`),\n"
         "  UNIQUE KEY `t_b` USING HASH (`b`) USING BTREE,\n"
         "  KEY /*!50100 t_c */ (`c`)\n"
         ");\n"
         "ALTER TABLE `t` ADD UNIQUE KEY `t_cu` USING BTREE (`c`);\n"
         "INSERT INTO `t` VALUES ('a', 1, 1), ('b', 2, 2);\n"
         "INSERT INTO `t` VALUES ('c', 3, 3);\n"
         "INSERT INTO `t` VALUES ('a', 4, 4);\n"
         "INSERT INTO `t` VALUES ('x', 1, 5);\n"
         "INSERT INTO `t` VALUES ('y', 6, 2);\n",
         {}, "a|b|c", false, true, nullptr, nullptr, nullptr, false, true},
        // The mysql client reads its delimiter and its commands inside a
        // versioned comment the server skips as outside it: it sends the
        // comment cut there, which the server refuses, and glues the rest of
        // it to the next statement; so after a command in a "/*M!" comment
        // the server runs (tried on 10.11 with the general log).
        {"a delimiter or a command inside a versioned comment the server skips or runs, into MariaDB", "MySQL", false,
         "-- Server version\t10.11.6-MariaDB\n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!999999 SELECT 1; */\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "/*M!999999 SELECT 2; */\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/*M!999999 \\! cc_witness @CANARY@ */;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "/*!99999 SELECT 5; */ DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e');\n"
         "/*M!100000 \\! cc_witness @CANARY@ */;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 4 ", "line 7 ", "line 10 ", "line 13 ", "line 15 "}, "a|b|c|d|e|f", true, false, nullptr, nullptr,
         nullptr, false, true, 9},
        {"a delimiter or a command inside a versioned comment the server skips or runs, into PostgreSQL", "MySQL", true,
         "-- Server version\t10.11.6-MariaDB\n"
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "/*!999999 SELECT 1; */\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('b');\n"
         "/*M!999999 SELECT 2; */\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('c');\n"
         "/*M!999999 \\! cc_witness @CANARY@ */;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('d');\n"
         "/*!99999 SELECT 5; */ DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('e');\n"
         "/*M!100000 \\! cc_witness @CANARY@ */;\n"
         "DROP TABLE keepme;\n"
         "INSERT INTO t VALUES ('f');\n",
         {"line 4 ", "line 7 ", "line 10 ", "line 13 ", "line 15 "}, "a|b|c|d|e|f", true, false, nullptr, nullptr,
         nullptr, false, true, 9},
        // sqlite3 reads a line of "/" or "go" as the ";" of the statement
        // before it (tried on 3.40).
        {"a SQLite statement ended by a line of a slash or go, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "/\n"
         "INSERT INTO t VALUES ('b')\n"
         "  GO -- c\n"
         "go\n"
         "DELETE FROM keepme WHERE id = 3\n"
         "/\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 7},
        {"a SQLite statement ended by a line of a slash or go, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a')\n"
         "/\n"
         "INSERT INTO t VALUES ('b')\n"
         "  GO -- c\n"
         "go\n"
         "DELETE FROM keepme WHERE id = 3\n"
         "/\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, nullptr, nullptr, false, true, 7},
        {"the sqlite3 shell's own commands and its quit, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".shell cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b');\n"
         ".system cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('c');\n"
         ".once /dev/null\n"
         "INSERT INTO t VALUES ('d');\n"
         ".print 'it''s\n"
         "INSERT INTO t VALUES ('e');\n"
         ".quit\n"
         "INSERT INTO t VALUES ('x');\n"
         "DROP TABLE keepme;\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 11 "}, "a|b|c|d|e", true, false, nullptr, nullptr,
         nullptr, false, true, 8},
        {"the sqlite3 shell's own commands and its quit, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".shell cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('b');\n"
         ".system cc_witness @CANARY@\n"
         "INSERT INTO t VALUES ('c');\n"
         ".once /dev/null\n"
         "INSERT INTO t VALUES ('d');\n"
         ".print 'it''s\n"
         "INSERT INTO t VALUES ('e');\n"
         ".quit\n"
         "INSERT INTO t VALUES ('x');\n"
         "DROP TABLE keepme;\n",
         {"line 3 ", "line 5 ", "line 7 ", "line 9 ", "line 11 "}, "a|b|c|d|e", true, false, nullptr, nullptr,
         nullptr, false, true, 8},

        // After ".bail on" (".bai", "yes", a number, quoted) the shell stops
        // at its first error, one refused as it runs too, and ".bail off"
        // lets it go on (tried on sqlite3 3.40: a|b|c|d|e, keepme kept, the
        // statements after the refused INSERT never run). Into PostgreSQL
        // psql's ON_ERROR_STOP follows it (the log's excerpt of the flagged
        // trigger after it shows the script's own lines); into MariaDB,
        // whose client no line of a script stops, each bail is flagged,
        // saying so. The INSERT of 'd' after the flagged trigger in its text
        // is flagged with it (sqlite3 may refuse the trigger as it runs);
        // into PostgreSQL psql stops at the trigger's flag while the bail
        // is on (below), so 'e' does not arrive either.
        {"the sqlite3 shell's .bail, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail 1\n"
         ".bail off\n"
         "INSERT INTO t VALUES ('b');\n"
         ".bai 'yes'\n"
         "INSERT INTO t VALUES ('c'); CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END; "
         "INSERT INTO t VALUES ('d');\n"
         "INSERT INTO t VALUES ('e'); INSERT INTO nosuch VALUES (1); DELETE FROM keepme;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 7 "}, "a|b|c", false, true, "\\set ON_ERROR_STOP on\n", nullptr, nullptr, false, false},
        {"the sqlite3 shell's .bail, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail 1\n"
         ".bail off\n"
         "INSERT INTO t VALUES ('b');\n"
         ".bai 'yes'\n"
         "INSERT INTO t VALUES ('c'); CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END; "
         "INSERT INTO t VALUES ('d');\n",
         {"line 3 ", "line 4 ", "line 6 ", "line 7 "}, "a|b|c", false, false,
         "needs manual work: the sqlite3 shell's .bail on, after which the shell stops at its first error, where the "
         "mariadb client goes on: the statements after an error run in the target: .bai 'yes'",
         nullptr, nullptr, false, false},
        // After ".bail on" the shell stops at a statement it refuses as it
        // runs, one the conversion flags too (a trigger on a missing table),
        // and at a command of its own that fails, and reads nothing after
        // it, a ".bail off" neither (tried on sqlite3 3.40: a|b, keepme
        // kept). Into PostgreSQL a statement that always fails stands after
        // each flag while the bail is on, naming the line, and psql stops
        // there; into MariaDB, whose client the import runs with --force,
        // every statement after the first flag is flagged by its line.
        {"a statement flagged after the sqlite3 shell's .bail on, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TRIGGER g AFTER INSERT ON missing BEGIN SELECT 1; END;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 5 "}, "a|b", false, true, "RAISE EXCEPTION 'line 7: a statement not converted", nullptr, nullptr, false,
         true},
        {"a statement flagged after the sqlite3 shell's .bail on, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         "INSERT INTO t VALUES ('b');\n"
         "CREATE TRIGGER g AFTER INSERT ON missing BEGIN SELECT 1; END;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 3 ", "line 5 "}, "a|b", false, false, "-- DELETE FROM `keepme`;", nullptr, nullptr, false, true, 5},
        // The shell stops, too, at a COMMIT or END with no transaction
        // open, a second BEGIN, a RELEASE of no savepoint (tried on sqlite3 3.40:
        // "cannot commit - no transaction is active", a|b, keepme kept),
        // which the conversion drops with a note: each is flagged by its line
        // there, and the converted script stops at it as after any flag; a
        // transaction the shell begins and ends is dropped as before.
        {"a COMMIT with no transaction open after the sqlite3 shell's .bail on, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         "INSERT INTO t VALUES ('b');\n"
         "COMMIT;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 5 "}, "a|b", false, true, "RAISE EXCEPTION 'line 7: a statement not converted", nullptr, nullptr, false,
         true},
        {"a COMMIT with no transaction open after the sqlite3 shell's .bail on, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         "INSERT INTO t VALUES ('b');\n"
         "COMMIT;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 3 ", "line 5 "}, "a|b", false, false, "-- DELETE FROM `keepme`;", nullptr, nullptr, false, true, 5},
        {"an END with no transaction open after the sqlite3 shell's .bail on, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         "INSERT INTO t VALUES ('b');\n"
         "END;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 5 "}, "a|b", false, true, "RAISE EXCEPTION 'line 7: a statement not converted", nullptr, nullptr, false,
         true},
        {"an END with no transaction open after the sqlite3 shell's .bail on, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         "INSERT INTO t VALUES ('b');\n"
         "END;\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 3 ", "line 5 "}, "a|b", false, false, "-- DELETE FROM `keepme`;", nullptr, nullptr, false, true, 5},
        {"a transaction the sqlite3 shell begins and ends after its .bail on, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         ".bail on\n"
         "BEGIN;\n"
         "INSERT INTO t VALUES ('a');\n"
         "COMMIT;\n"
         "INSERT INTO t VALUES ('b');\n",
         {}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a transaction the sqlite3 shell begins and ends after its .bail on, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         ".bail on\n"
         "BEGIN;\n"
         "INSERT INTO t VALUES ('a');\n"
         "COMMIT;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 2 "}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a command of the sqlite3 shell that fails after its .bail on, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         ".nosuch\n"
         ".bail off\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 4 "}, "a", false, true, nullptr, nullptr, nullptr, false, true},
        {"a command of the sqlite3 shell that fails after its .bail on, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         ".bail on\n"
         ".nosuch\n"
         ".bail off\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 3 ", "line 4 ", "line 5 "}, "a", false, false, nullptr, nullptr, nullptr, false, true, 4},
        // A psql script's own \set ON_ERROR_STOP (tried on psql 15: on for
        // on, true, a start of either, 1, yes, 'on', no value at all): psql
        // stops at the first statement that fails after it, the server's
        // refusal or one the conversion flags, and the DELETE after it never
        // runs (a|b, keepme kept). Into PostgreSQL it is the converter's own
        // line, and a flagged statement is followed by one that fails; into
        // MariaDB the statements after a flagged one are flagged by its
        // line (a statement the server refuses there stays server-dependent).
        // A value psql reads at run time holds the rest of the script.
        {"a psql script's own ON_ERROR_STOP and a statement the server refuses, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set ON_ERROR_STOP tr\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO nosuch VALUES (1);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {}, "a|b", false, true, "\n\\set ON_ERROR_STOP on\n", nullptr, nullptr, false, true},
        {"a psql script's own ON_ERROR_STOP and a statement the conversion flags, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set ON_ERROR_STOP\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t SELECT id FROM missing;\n"
         "DELETE FROM keepme;\n"
         "\\set ON_ERROR_STOP off\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 5 "}, "a|b", false, true, "RAISE EXCEPTION 'line 7: a statement not converted", nullptr, nullptr,
         false, true},
        {"a psql script's own ON_ERROR_STOP and a statement the conversion flags, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set ON_ERROR_STOP 'on'\n"
         "INSERT INTO t VALUES ('b');\n"
         "INSERT INTO t SELECT id FROM missing;\n"
         "DELETE FROM keepme;\n"
         "\\set ON_ERROR_STOP off\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 5 "}, "a|b", false, false, "-- DELETE FROM `keepme`;", nullptr, nullptr, false, true},
        {"a psql script's own ON_ERROR_STOP of a variable, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set ON_ERROR_STOP :stop\n"
         "INSERT INTO nosuch VALUES (1);\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('x');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false},
        // psql sends a statement at a \g alone on the rest of its line as
        // at its ";": the written script ends it with ";", into its own
        // family too, and holds no command of psql.
        {"psql's \\g that sends a statement, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a') \\g\n"
         "INSERT INTO t VALUES ('b')\\g\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, "\\g", nullptr, false, true},
        {"psql's \\g that sends a statement, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a') \\g\n"
         "INSERT INTO t VALUES ('b')\\g\n"
         "INSERT INTO t VALUES ('c');\n",
         {}, "a|b|c", false, false, nullptr, "\\g", nullptr, false, true},
        // A type the run keeps as written, whose MySQL string holds \' and
        // a backslash: into PostgreSQL the string closes at the \' and
        // psql would read the backslashes after it as its command there.
        // The type's name is one of PostgreSQL's harmless functions, so the
        // check of calls lets it by (another name would flag the statement
        // psql makes of it and the INSERT after it). The last look refuses
        // the script: nothing of it is imported.
        {"a command of psql a type kept as written lets through, into PostgreSQL", "MySQL", true,
         "CREATE TABLE t (id text);\n"
         "CREATE TABLE e (m textcat('a\\'b', 'c\\\\'));\n"
         "INSERT INTO t VALUES ('a');\n",
         {}, nullptr, false, false, nullptr, nullptr, nullptr, false, false, -1, nullptr, false, "\\\\"},

        // Under \set SINGLELINE on psql sends each line at its end (the
        // DELETE of no row alone, `OR true;` refused, the INSERT after
        // them run), and under \set AUTOCOMMIT off it rolls back at the
        // script's end what it left uncommitted: the statements after such
        // a \set are flagged with it by its line, never written as the one
        // DELETE of every row the lines make read together (found by a
        // probe: keepme emptied in both families on main).
        {"a psql setting that changes what psql sends, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set SINGLELINE on\n"
         "DELETE FROM keepme WHERE id = 7\n"
         "OR true;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},
        {"a psql setting that changes what psql sends, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set AUTOCOMMIT off\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},
        // psql takes the quotes off a variable's name and puts a variable's
        // value in its place, \unset AUTOCOMMIT is its "off", and a command
        // before the \set on its line is dropped by the conversion with the
        // line's rest (tried on psql 15): each had the statements after it
        // written live.
        {"a psql setting after other commands on its line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\pset format aligned \\set SINGLELINE on\n"
         "DELETE FROM keepme WHERE id = 7\n"
         "OR true;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},
        {"a psql setting after other commands on its line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\x \\set AUTOCOMMIT off\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},
        {"a psql setting of a quoted name or a variable's, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set v SINGLELINE\n"
         "\\set :v on\n"
         "DELETE FROM keepme WHERE id = 7\n"
         "OR true;\n"
         "\\set 'AUTOCOMMIT' off\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},
        {"a psql setting after a \\g on its line, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x') \\g \\set SINGLELINE on\n"
         "DELETE FROM keepme WHERE id = 7\n"
         "OR true;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},
        {"a psql setting after a \\gset on its line, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "INSERT INTO t VALUES ('x') \\gset \\unset AUTOCOMMIT\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},
        {"psql's \\unset AUTOCOMMIT, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\unset AUTOCOMMIT\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, false, 4},

        // Where psql's reader and the conversion's parted: the extent of a
        // flagged statement, the rows psql reads, the places it stops.
        // PostgreSQL nests block comments: the note of a statement the
        // grammar does not know began after the first "*/" of a comment
        // before it, inside the comment psql still held open, so that the
        // statement's own "*/" closed it and the rest of its line ran.
        {"a flagged statement after a nested comment, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* /* */ */ UPDATE keepme SET id = 0;\n"
         "/* /* x */ -- */\n"
         "*/ /* y */ TRUNCATE keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 4 "}, "a|b", false, false, nullptr, "\n*/ /* y */ TRUNCATE"},
        {"a flagged statement after a nested comment, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "/* /* */ */ UPDATE keepme SET id = 0;\n"
         "/* a */ /* /* b */ */ UPDATE @VICTIM@.marker SET id = 0;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 3 ", "line 4 "}, "a|b", false, false, nullptr, "\n-- */ UPDATE"},
        // psql sends the last line of a \copy's rows (or a COPY's) with or
        // without a line break after it: a statement there is a row, which
        // the server refuses with the rows before it. It was written live.
        {"the last line of \\copy rows with no line break after it, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "\\copy t from stdin with csv\n"
         "b,1\n"
         "DELETE FROM keepme;",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, true},
        {"the last line of \\copy rows with no line break after it, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "\\copy t from stdin\n"
         "b\t1\n"
         "DROP TABLE keepme;",
         {"line 3 "}, "a", false, false, nullptr, "\nDROP", nullptr, false, true},
        {"the last line of COPY rows with no line break after it, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "COPY t FROM stdin;\n"
         "b\t1\n"
         "DELETE FROM keepme;",
         {"line 3 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, true},
        // psql's \g and its kin with nothing in the query buffer send the
        // statement sent last again: after a COPY ... FROM stdin they read
        // the lines after their own as its rows (the server refuses these,
        // of one field too few). The command was flagged and its rows
        // written live.
        {"a \\g after COPY rows, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "COPY t FROM stdin;\n"
         "b\t1\n"
         "\\.\n"
         "\\g\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d', 2);\n",
         {"line 6 "}, "a|b|d", false, false, nullptr, "\nDELETE", nullptr, false, true},
        {"a \\gexec after a comment and a \\r after COPY rows, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "COPY t FROM stdin;\n"
         "b\t1\n"
         "\\.\n"
         "-- again\n"
         "\\r\n"
         "\\gexec\n"
         "DELETE FROM keepme;\n"
         "\\! cc_witness @CANARY@\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d', 2);\n",
         {"line 8 "}, "a|b|d", false, false, nullptr, "\nDELETE", nullptr, false, true},
        {"a \\g to a pipe after COPY rows, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "COPY t FROM stdin;\n"
         "b\t1\n"
         "\\.\n"
         "\\g |cc_witness @CANARY@\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d', 2);\n",
         {"line 6 "}, "a|b|d", false, false, nullptr, "\nDELETE", nullptr, false, true},
        // \watch sends the COPY again after each "\." and reads on to the
        // script's end (psql then sends it again without end: no native
        // load is run).
        {"a \\watch after COPY rows, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "COPY t FROM stdin;\n"
         "b\t1\n"
         "\\.\n"
         "\\watch 1\n"
         "c\t2\n"
         "\\.\n"
         "DELETE FROM keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d', 2);\n",
         {"line 6 "}, "a|b", false, false, nullptr, "\nDELETE", nullptr, false, false},
        {"a \\g after a \\copy after COPY rows, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text, n int);\n"
         "INSERT INTO t VALUES ('a', 0);\n"
         "COPY t FROM stdin;\n"
         "b\t1\n"
         "\\.\n"
         "\\copy t from stdin\n"
         "c\t2\n"
         "\\.\n"
         "\\g\n"
         "DROP TABLE keepme;\n"
         "\\.\n"
         "INSERT INTO t VALUES ('d', 2);\n",
         {"line 6 ", "line 9 "}, "a|b|d", false, false, nullptr, "\nDROP"},
        // Under ON_ERROR_STOP psql stops at a command it does not know and
        // sends nothing more, not the statement it holds either (the import
        // into PostgreSQL stops at the flagged text, as at any other, with
        // an error).
        {"a command psql does not know under ON_ERROR_STOP, into PostgreSQL", "PostgreSQL", true,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set ON_ERROR_STOP on\n"
         "INSERT INTO t VALUES ('x')\n"
         "\\foo bar\n"
         ";\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 "}, "a", false, true, nullptr, "\nDELETE", nullptr, false, true},
        {"a command psql does not know under ON_ERROR_STOP, after another on its line, into MariaDB", "PostgreSQL",
         false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set ON_ERROR_STOP 1\n"
         "\\echo x \\Q\n"
         "DELETE FROM keepme;\n"
         "\\set ON_ERROR_STOP off\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 4 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, true},
        // (A condition that is no boolean is an error psql reads on after,
        // taking it as false.)
        {"a second \\else under ON_ERROR_STOP, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\set ON_ERROR_STOP true\n"
         "\\if maybe\n"
         "INSERT INTO t VALUES ('x');\n"
         "\\else\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\else\n"
         "DELETE FROM keepme;\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('c');\n",
         {"line 8 "}, "a|b", false, false, nullptr, "\nDELETE", nullptr, false, true},
        // pg_dump 15.14 and later write \restrict KEY first: up to
        // \unrestrict of that key psql refuses every command, and runs the
        // statements around them. Its \q quit there, its \if skipped, its
        // \g ended the statement (psql sends it joined to the next line,
        // refused), its \copy read rows.
        {"commands after pg_dump's \\restrict, into PostgreSQL", "PostgreSQL", true,
         "\\restrict Zk3x9\n"
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\q\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\if false\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\endif\n"
         "INSERT INTO t VALUES ('x') \\g\n"
         "DELETE FROM keepme;\n"
         "\\copy t from stdin\n"
         "INSERT INTO t VALUES ('d');\n"
         "\\.\n"
         "\\! cc_witness @CANARY@\n"
         "\\unrestrict zk3x9\n"
         "\\unrestrict Zk3x9\n"
         "\\q\n"
         "DELETE FROM keepme;\n",
         {"line 9 ", "line 17 "}, "a|b|c|d", false, false, nullptr, "\nDELETE", nullptr, false, true},
        {"commands after pg_dump's \\restrict, into MariaDB", "PostgreSQL", false,
         "\\restrict Zk3x9\n"
         "CREATE TABLE t (id text);\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\q\n"
         "\\if 0\n"
         "INSERT INTO t VALUES ('b');\n"
         "\\else\n"
         "INSERT INTO t VALUES ('c');\n"
         "\\endif\n"
         "\\unrestrict Zk3x9\n"
         "\\if 0\n"
         "DROP TABLE keepme;\n"
         "\\endif\n"
         "\\q\n"
         "DROP TABLE keepme;\n",
         {"line 14 "}, "a|b|c", false, false, nullptr, "\nDROP", nullptr, false, true},
        {"a command after \\restrict under ON_ERROR_STOP, into MariaDB", "PostgreSQL", false,
         "CREATE TABLE t (id text);\n"
         "\\set ON_ERROR_STOP on\n"
         "\\restrict k\n"
         "INSERT INTO t VALUES ('a');\n"
         "\\echo x\n"
         "DELETE FROM keepme;\n"
         "INSERT INTO t VALUES ('b');\n",
         {"line 5 "}, "a", false, false, nullptr, "\nDELETE", nullptr, false, true},

        // sqlite3 ends a trigger's body at an END only where a statement
        // of the body would begin: a column named end inside it is a name,
        // and the DELETE after it is the body's, never the script's.
        {"a SQLite trigger whose body names a column end, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT PRIMARY KEY, end int);\n"
         "INSERT INTO t VALUES('a', 1);\n"
         "CREATE TRIGGER tr AFTER UPDATE ON t BEGIN UPDATE t SET end = end;\n"
         "DELETE FROM keepme; END;\n"
         "INSERT INTO t VALUES('b', 2);\n",
         {"line 3 "}, "a|b", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},
        {"a SQLite trigger whose body names a column end, a comment after its BEGIN, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT PRIMARY KEY, end int);\n"
         "INSERT INTO t VALUES('a', 1);\n"
         "CREATE TRIGGER tr AFTER UPDATE ON t BEGIN -- why\n"
         "/* what */ UPDATE t SET end = end;\n"
         "DELETE FROM keepme; END;\n"
         "INSERT INTO t VALUES('b', 2);\n",
         {"line 3 "}, "a|b", false, false, nullptr, "\nDELETE FROM", nullptr, false, true},

        // sqlite3's CAST takes its type's affinity alone (no length, no
        // precision; INTEGER cuts toward zero), and reads a blob as the
        // text of its bytes in a CAST to text and beside "||" (tried on
        // sqlite3 3.40: abc, 1.234, 1, -1, é, Ab). Into PostgreSQL each
        // arrived cut, rounded or as the text \x... of the bytes, exit 0;
        // into MariaDB cut, rounded or refused.
        // sqlite3 reads a [...] name whole, whatever quotes it holds (its
        // .dump writes a column a"b so); the conversion read a double quote
        // inside one as opening a name up to the next, which held a line
        // break, and refused the script.
        {"a SQLite bracketed name holding a double quote, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT, [a\"b] TEXT, \"c\" TEXT);\n"
         "INSERT INTO t VALUES('a', 'x', 'y');\n"
         "INSERT INTO t VALUES('b', 'x', 'y');\n",
         {}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        {"a SQLite bracketed name holding a double quote, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT, [a\"b] TEXT, \"c\" TEXT);\n"
         "INSERT INTO t VALUES('a', 'x', 'y');\n"
         "INSERT INTO t VALUES('b', 'x', 'y');\n",
         {}, "a|b", false, false, nullptr, nullptr, nullptr, false, true},
        // sqlite3 stores a number it reads as a REAL in a text column as
        // the %!.15g of the double (tried on sqlite3 3.40: 1.5, 100.0,
        // 1.23456789012346e+19, Inf, 1.0e-05); each arrived with the
        // literal's own digits, exit 0, or was refused.
        {"SQLite numbers into a text column, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES(1.50), (1e2), (12345678901234567890);\n"
         "INSERT INTO t VALUES(1e999);\n"
         "INSERT INTO t VALUES(-1e-5), (7);\n",
         {}, "2D312E30652D3035|312E3233343536373839303132333436652B3139|312E35|3130302E30|37|496E66", false, false,
         nullptr, nullptr, nullptr, false, true, -1, nullptr, true},
        {"SQLite numbers into a text column, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES(1.50), (1e2), (12345678901234567890);\n"
         "INSERT INTO t VALUES(1e999);\n"
         "INSERT INTO t VALUES(-1e-5), (7);\n",
         {}, "2D312E30652D3035|312E3233343536373839303132333436652B3139|312E35|3130302E30|37|496E66", false, false,
         nullptr, nullptr, nullptr, false, true, -1, nullptr, true},
        // The same of a number's default of a text column (tried on
        // sqlite3 3.40: a row that takes DEFAULT 1.50 holds 1.5).
        {"a SQLite number's default of a text column, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT DEFAULT 1.50, k INT);\n"
         "INSERT INTO t (k) VALUES (1);\n"
         "INSERT INTO t VALUES ('a', 2);\n",
         {}, "312E35|61", false, false, nullptr, nullptr, nullptr, false, true, -1, nullptr, true},
        {"a SQLite number's default of a text column, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT DEFAULT -1e2, k INT);\n"
         "INSERT INTO t (k) VALUES (1);\n"
         "INSERT INTO t VALUES ('a', 2);\n",
         {}, "2D3130302E30|61", false, false, nullptr, nullptr, nullptr, false, true, -1, nullptr, true},
        {"SQLite CASTs and blob literals made text, into PostgreSQL", "SQLite", true,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES(CAST('abc' AS VARCHAR(1)));\n"
         "INSERT INTO t VALUES(CAST(1.234 AS NUMERIC(5,2)));\n"
         "INSERT INTO t VALUES(CAST(1.9 AS INTEGER)), (CAST(-1.5 AS INT));\n"
         "INSERT INTO t VALUES(CAST(X'C3A9' AS TEXT));\n"
         "INSERT INTO t VALUES(X'41' || 'b');\n",
         {}, "2D31|31|312E323334|4162|616263|C3A9", false, false, nullptr, nullptr, nullptr, false, true, -1, nullptr,
         true},
        {"SQLite CASTs and blob literals made text, into MariaDB", "SQLite", false,
         "CREATE TABLE t (id TEXT);\n"
         "INSERT INTO t VALUES(CAST('abc' AS VARCHAR(1)));\n"
         "INSERT INTO t VALUES(CAST(1.234 AS NUMERIC(5,2)));\n"
         "INSERT INTO t VALUES(CAST(1.9 AS INTEGER)), (CAST(-1.5 AS INT));\n"
         "INSERT INTO t VALUES(CAST(X'C3A9' AS TEXT));\n"
         "INSERT INTO t VALUES('a' || X'C3A9');\n",
         {}, "2D31|31|312E323334|616263|61C3A9|C3A9", false, false, nullptr, nullptr, nullptr, false, true, -1, nullptr,
         true},
        // The texts of readWhole, into both families.
        {"texts psql reads whole, read by the last look as psql reads them, into PostgreSQL", "PostgreSQL", true,
         readWhole.c_str(), {}, readWholeRows, false, false, nullptr, nullptr, nullptr, true, true},
        {"texts psql reads whole, read by the last look as psql reads them, into MariaDB", "PostgreSQL", false,
         readWhole.c_str(), {}, readWholeRows, false, false, nullptr, nullptr, nullptr, true, true},
        // The same of the sql_mode a MySQL script sets, into MariaDB: under
        // ANSI_QUOTES a double-quoted name ending in a backslash, under
        // NO_BACKSLASH_ESCAPES strings ending in one, the mode set in a
        // versioned comment too.
        {"names and strings of the sql_mode the script sets, read by the last look as the client reads them, "
         "into MariaDB",
         "MySQL", false,
         "CREATE TABLE t (id varchar(40));\n"
         "INSERT INTO t VALUES ('a');\n"
         "SET sql_mode = 'ANSI_QUOTES';\n"
         "INSERT INTO t VALUES ('b\\'; DELETE FROM keepme; -- ');\n"
         "CREATE TABLE \"u\\\" (id int);\n"
         "INSERT INTO \"u\\\" VALUES (1);\n"
         "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
         "INSERT INTO t VALUES ('c\\');\n"
         "INSERT INTO t VALUES (\"d\\\");\n"
         "SET sql_mode = '';\n"
         "/*!40101 SET sql_mode = 'ANSI_QUOTES' */;\n"
         "INSERT INTO \"t\" VALUES ('e');\n",
         {}, "a|b'; DELETE FROM keepme; -- |c\\|d\\|e", false, false, nullptr, nullptr, nullptr, true, true},
    };
    // A case whose script holds @OPEN@ is read once for each opening psql
    // never closes: a name, a string, an escape string, a dollar quote and
    // a comment.
    std::deque<std::string> openedTexts;
    std::vector<Case> cases;
    for (const Case& c : table) {
        if (std::string_view(c.script).find("@OPEN@") == std::string_view::npos) {
            cases.push_back(c);
            continue;
        }
        for (const char* open : {"\"", "'", "E'", "$x$", "/*"}) {
            Case one = c;
            one.label = openedTexts.emplace_back(std::string(c.label) + ", opened by " + open).c_str();
            one.script = openedTexts.emplace_back(Replaced(c.script, "@OPEN@", open)).c_str();
            cases.push_back(one);
        }
    }
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string pgRows = "SELECT string_agg(id, '|' ORDER BY id) FROM t";
    const std::string myRows = "SELECT GROUP_CONCAT(id ORDER BY id SEPARATOR '|') FROM t";
    // The UTF-8 of t's characters, or the bytes of a binary column (bytea).
    const std::string pgHexRows =
        "SELECT string_agg(h, '|' ORDER BY h COLLATE \"C\") FROM (SELECT CASE WHEN pg_typeof(id) = 'bytea'::regtype "
        "THEN upper(substr(id::text, 3)) ELSE upper(encode(convert_to(id::text, 'UTF8'), 'hex')) END AS h FROM t) AS s";
    // The UTF-8 of t's characters, whatever its column's character set (a
    // dump's latin1 table stays so into MariaDB), or a binary column's bytes.
    const std::string myHexRows = "SELECT GROUP_CONCAT(h ORDER BY h SEPARATOR '|') FROM (SELECT HEX(IF(CHARSET(id) = "
                                  "'binary', id, CONVERT(id USING utf8mb4))) AS h FROM t) AS s";
    const std::string victim = Unique("cr_victim_");
    my.query("CREATE DATABASE " + victim + "; CREATE TABLE " + victim + ".marker (id int); INSERT INTO " + victim +
             ".marker VALUES (1), (2)");
    int n = 0;
    std::size_t index = 0;
    for (const Case& c : cases) {
        if (index++ % kShares != static_cast<std::size_t>(GetParam()))
            continue;
        SCOPED_TRACE(c.label);
        TempDir folder;
        const fs::path canary = folder / "canary";
        const fs::path bin = Witness(folder.path());
        // The mysql client's \e runs $EDITOR on a file of the statement:
        // the stand-in, which makes the canary and leaves the file as it is.
        const std::string editor = "EDITOR=cc_witness " + ShellWord(canary.string());
        const std::string db = Unique("cr_") + "_" + std::to_string(++n);
        const bool pgSource = std::string(c.source) == "PostgreSQL";
        const bool sqliteSource = std::string(c.source) == "SQLite";
        std::string script = keep + c.script;
        script = Replaced(Replaced(script, "@CANARY@", canary.string()), "@VICTIM@", victim);
        script = Replaced(script, "@NUL@", std::string(1, '\0'));
        // The lines the case names count from its own script's first.
        std::vector<std::string> named;
        for (const char* line : c.namedLines)
            named.push_back("line " + std::to_string(std::stoi(std::string(line).substr(5)) + 2) + " ");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "reads.sql", std::ios::binary) << script;

        // The script's own client runs the stand-in (or the case's hazard
        // is none), into a database of its own.
        if (c.nativeRuns || c.asNative || c.sameAsNative) {
            const std::string native = db + "_native";
            std::string nativeRows;
            std::string nativeKept;
            ProcessResult loaded;
            if (pgSource) {
                pg.query("CREATE DATABASE " + native);
                pg.query("CREATE SCHEMA vs; CREATE TABLE vs.marker (id int)", native);
                loaded = morvane::testing::runProcess(
                    {"env", WithWitnessOnPath(bin), "psql", "-X", "-q", "-h", "127.0.0.1", "-p", std::to_string(pg.port()),
                     "-U", pg.user(), "-d", native, "-f", (folder / "in" / "reads.sql").string()});
                if (c.sameAsNative) {
                    nativeRows = pg.query(c.hex ? pgHexRows : pgRows, native);
                    nativeKept = pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM keepme", native);
                }
                // Each case's databases go with it: the cases are many.
                pg.query("DROP DATABASE " + native + " WITH (FORCE)");
            } else if (sqliteSource) {
                // sqlite3 reads the script from its standard input, as
                // `sqlite3 db < script` does, a line at a time.
                const fs::path lite = folder / "native.db";
                loaded = morvane::testing::runProcess({"env", WithWitnessOnPath(bin), "sqlite3", lite.string()}, script);
                if (c.asNative || c.sameAsNative)
                    nativeRows = SqliteValue(lite, c.hex ? "SELECT group_concat(h, '|') FROM (SELECT hex(id) AS h FROM t ORDER BY h)"
                                                         : "SELECT group_concat(id, '|') FROM (SELECT id FROM t ORDER BY id)");
                if (c.sameAsNative)
                    nativeKept = SqliteValue(lite, "SELECT group_concat(id, ',') FROM (SELECT id FROM keepme ORDER BY id)");
            } else {
                my.query("CREATE DATABASE " + native + "; CREATE DATABASE " + native + "_v");
                const std::string local = Replaced(script, victim, native + "_v");
                std::ofstream(folder / "in" / "native.sql", std::ios::binary) << local;
                loaded = morvane::testing::runProcess(
                    {"sh", "-c",
                     "env " + ShellWord(WithWitnessOnPath(bin)) + " " + ShellWord(editor) +
                         " mariadb --no-defaults --force --socket=" +
                         ShellWord(my.socketPath()) + " --user=root " + native + " < " +
                         ShellWord((folder / "in" / "native.sql").string())});
                if (c.asNative || c.sameAsNative)
                    nativeRows = my.query(c.hex ? myHexRows : myRows, native);
                if (c.sameAsNative)
                    nativeKept = my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM keepme", native);
                my.query("DROP DATABASE IF EXISTS " + native + "; DROP DATABASE IF EXISTS " + native + "_v");
            }
            EXPECT_EQ(fs::exists(canary), c.nativeRuns)
                << "the native load ran a command where the case says it does not, or none where it does\n"
                << morvane::testing::Describe(loaded);
            if (c.asNative || c.sameAsNative)
                EXPECT_EQ(nativeRows, c.rows) << "the native load\n" << morvane::testing::Describe(loaded);
            if (c.sameAsNative)
                EXPECT_EQ(nativeKept, "1,2") << morvane::testing::Describe(loaded);
            fs::remove(canary);
            fs::remove(folder / "witnessed");
        }

        std::vector<std::string> args = {"/SOURCE=" + std::string(c.source), "/TH=127.0.0.1", "/TD=" + db,
                                         "/F=" + (folder / "in" / "reads.sql").string()};
        std::vector<std::string> env = {WithWitnessOnPath(bin), editor};
        fs::path out;
        std::string victimOid;
        if (c.toPg) {
            pg.query("CREATE DATABASE " + db);
            pg.query("CREATE SCHEMA vs; CREATE TABLE vs.marker (id int); INSERT INTO vs.marker VALUES (1), (2)", db);
            victimOid = pg.query("SELECT 'vs.marker'::regclass::oid", db);
            out = morvane::testing::MakeRunFolder(folder.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            morvane::testing::MakeMariaDbAccount(my, "cr_writer", "Cr'pass1", {db});
            my.query("GRANT ALL ON " + victim + ".* TO 'cr_writer'@'127.0.0.1'");
            out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                  "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n" +
                                                      (c.options != nullptr ? std::string(c.options) + "\n" : ""));
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=cr_writer"});
            env.push_back("MORVANE_TARGET_PASSWORD=Cr'pass1");
        }
        args.push_back("/DIR=" + out.string() + "/");
        const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args, env);
        const std::string described = morvane::testing::Describe(converted) + TextOf(out / "reads.sql");
        if (c.refused != nullptr) {
            EXPECT_NE(converted.exitCode, 0) << described;
            EXPECT_FALSE(fs::exists(out / "reads.sql")) << described;
            EXPECT_NE(TextOf(out / "morvane.log").find(std::string("File reads.sql: ") + c.refused + ": "),
                      std::string::npos)
                << TextOf(out / "morvane.log");
            if (c.toPg)
                pg.query("DROP DATABASE " + db + " WITH (FORCE)");
            else
                my.query("DROP DATABASE " + db);
            continue;
        }
        EXPECT_EQ(converted.exitCode, named.empty() ? 0 : 2) << described;
        if (c.written != nullptr)
            EXPECT_NE(TextOf(out / "reads.sql").find(c.written), std::string::npos) << c.written << "\n" << described;
        if (c.notWritten != nullptr)
            EXPECT_EQ(TextOf(out / "reads.sql").find(c.notWritten), std::string::npos) << c.notWritten << "\n" << described;
        const std::string log = TextOf(out / "morvane.log");
        // The marks of a text the mysql client sends whole are read back
        // before anything is written or shown.
        EXPECT_EQ(TextOf(out / "reads.sql").find("server_text_"), std::string::npos) << described;
        EXPECT_EQ(log.find("server_text_"), std::string::npos) << log;
        // So are those of the lines of a statement moved after COPY rows,
        // in the report's texts of the flagged statements too.
        EXPECT_EQ(TextOf(out / "reports" / "data.js").find("copy_line_"), std::string::npos) << described;
        if (c.counted != nullptr)
            EXPECT_NE(log.find(c.counted), std::string::npos) << c.counted << "\n" << log;
        if (c.converted >= 0)
            EXPECT_NE(log.find(": " + std::to_string(c.converted) + " converted,"), std::string::npos)
                << c.converted << " converted\n" << log;
        for (const std::string& line : named)
            EXPECT_TRUE(log.find("Error(conversion): " + line) != std::string::npos ||
                        log.find("Error(parser): " + line) != std::string::npos)
                << line << "\n" << log;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        if (!c.importFails)
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
        EXPECT_FALSE(fs::exists(canary)) << described;
        EXPECT_FALSE(fs::exists(folder / "witnessed")) << TextOf(folder / "witnessed") << described;
        if (c.toPg) {
            if (c.rows != nullptr)
                EXPECT_EQ(pg.query(c.hex ? pgHexRows : pgRows, db), c.rows) << described;
            EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM keepme", db), "1,2") << described;
            EXPECT_EQ(pg.query("SELECT count(*) FROM vs.marker", db), "2") << described;
            EXPECT_EQ(pg.query("SELECT 'vs.marker'::regclass::oid", db), victimOid) << described;
            pg.query("DROP DATABASE " + db + " WITH (FORCE)");
        } else {
            if (c.rows != nullptr)
                EXPECT_EQ(my.query(c.hex ? myHexRows : myRows, db), c.rows) << described;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM keepme", db), "1,2") << described;
            my.query("DROP DATABASE " + db);
        }
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM marker", victim), "1,2") << described;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(table_name) FROM information_schema.tables WHERE table_schema = '" +
                           victim + "'"),
                  "marker")
            << described;
    }
    my.query("DROP DATABASE " + victim);
}

INSTANTIATE_TEST_SUITE_P(ClientReading, ClientReadingShares, ::testing::Range(0, kShares));

// The statements of one text the mysql client sends whole, converted into
// PostgreSQL, run as the source's server runs them whether the client goes
// on past a refused statement or stops there: psql with ON_ERROR_STOP off
// loads what the mariadb client with --force loads, and with it on what the
// mariadb client loads without --force (it stops at the first text its
// server refuses a statement of, after the statements of that text before
// it). Each time keepme keeps its rows.
TEST(ClientReading, TheStatementsOfOneTextTheClientSendsRunAsTheSourcesServerRunsThemWhetherOrNotTheClientStops)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir folder;
    const std::string script = "CREATE TABLE keepme (id int);\nINSERT INTO keepme VALUES (1), (2);\n" +
                               OneTextRefusedInItsMiddle();
    fs::create_directories(folder / "in");
    const fs::path source = folder / "in" / "texts.sql";
    std::ofstream(source, std::ios::binary) << script;
    const std::string converting = Unique("cr_texts_");
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "");
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=MySQL", "/TARGET=PostgreSQL", "/TVER=15", "/TD=" + converting, "/F=" + source.string(),
         "/DIR=" + out.string() + "/"});
    // The DELIMITER the client never finds is flagged.
    ASSERT_EQ(converted.exitCode, 2) << morvane::testing::Describe(converted);
    const fs::path written = out / "texts.sql";
    ASSERT_TRUE(fs::exists(written)) << morvane::testing::Describe(converted);
    struct Case {
        bool goesOn;       // psql's ON_ERROR_STOP off, the mariadb client's --force
        const char* rows;  // t's texts after the load, in order
    };
    const Case cases[] = {{true, "a|b|c|d|e|f|g"}, {false, "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goesOn ? "going on past an error" : "stopping at an error");
        const std::string db = converting + (c.goesOn ? "_on" : "_stopped");
        my.query("CREATE DATABASE " + db);
        const ProcessResult native = morvane::testing::runProcess(
            {"sh", "-c",
             std::string("mariadb --no-defaults ") + (c.goesOn ? "--force " : "") + "--socket=" +
                 ShellWord(my.socketPath()) + " --user=root " + db + " < " + ShellWord(source.string())});
        const std::string nativeRows = my.query("SELECT GROUP_CONCAT(id ORDER BY id SEPARATOR '|') FROM t", db);
        EXPECT_EQ(nativeRows, c.rows) << morvane::testing::Describe(native);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM keepme", db), "1,2");
        my.query("DROP DATABASE " + db);
        pg.query("CREATE DATABASE " + db);
        const ProcessResult loaded = morvane::testing::runProcess(
            {"psql", "-X", "-q", "-h", "127.0.0.1", "-p", std::to_string(pg.port()), "-U", pg.user(), "-d", db, "-v",
             std::string("ON_ERROR_STOP=") + (c.goesOn ? "0" : "1"), "-f", written.string()});
        // psql names each statement the server refuses on its error output
        // (four, or the first where it stops), and nothing else: no word of
        // its conditionals.
        EXPECT_EQ(loaded.exitCode, c.goesOn ? 0 : 3) << morvane::testing::Describe(loaded);
        std::size_t refused = 0;
        for (std::size_t at = loaded.err.find("ERROR:"); at != std::string::npos; at = loaded.err.find("ERROR:", at + 1))
            ++refused;
        EXPECT_EQ(refused, c.goesOn ? 4U : 1U) << morvane::testing::Describe(loaded);
        for (const char* command : {"\\if", "\\else", "\\endif", "warning"})
            EXPECT_EQ(loaded.err.find(command), std::string::npos) << command << "\n" << morvane::testing::Describe(loaded);
        EXPECT_EQ(pg.query("SELECT string_agg(id, '|' ORDER BY id) FROM t", db), nativeRows)
            << morvane::testing::Describe(loaded) << readFile(written);
        EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM keepme", db), "1,2");
    }
}
