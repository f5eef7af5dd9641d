// The per-object writer: which objects get a file, its name and header,
// drop statements, registration with the per-object import scripts, and
// output paths that must stay inside the output folder.
#include "output/testing/OutputHost.h"

#include "output/OutputFile.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using outputtest::FreshFolder;
using outputtest::GetText;
using outputtest::Host;
using outputtest::MakeObject;
using outputtest::ReadFile;
using outputtest::SetFlag;
using outputtest::SetText;

// Gives the nine permission bits of a file. The zeroed struct means a missing file reads as mode 0
// and not as leftover memory, so a check for 0600 or for a read bit then fails. stat follows
// links, so for a link the bits are those of its target.
unsigned Mode(const fs::path& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(ObjectWriter, PostgreSqlFileItemsStayUniqueAcrossTypes)
{
    // The three writes must run in this order. The procedure takes f_sum, the view takes f_sum2
    // under its own name, and only then does the function ask for f_sum. Both f_sum and f_sum2 are
    // gone by that time, so the number goes up until f_sum3 is free. A search within one object
    // type alone would give the function f_sum and overwrite the procedure's script.
    const auto folder = FreshFolder("pg-suffix");
    Host d(folder);
    auto procedure = MakeObject("StoredProcedure", "s", "f_sum", "CREATE PROCEDURE f_sum() AS $$ $$ LANGUAGE sql;");
    auto other = MakeObject("View", "s", "f_sum2", "CREATE VIEW f_sum2 AS SELECT 1;");
    auto function = MakeObject("Function", "s", "f_sum", "CREATE FUNCTION f_sum() RETURNS int AS 'SELECT 1' LANGUAGE sql;");
    ASSERT_EQ(d.WriteObject(procedure, "f_sum", "s", "f_sum", nullptr), 0);
    ASSERT_EQ(d.WriteObject(other, "f_sum2", "s", "f_sum2", nullptr), 0);
    ASSERT_EQ(d.WriteObject(function, "f_sum", "s", "f_sum", nullptr), 0);
    // WriteObject leaves the path it settled on in the object's DDLFile text, so later readers see
    // the numbered name and not the one that was asked for.
    EXPECT_EQ(GetText(function, "DDLFile"), (folder / "f_sum3.sql").string());
    // The written items are kept under the object's type number, 7 for a function, the same number
    // the import call carries below. Only the numbered name may be listed.
    EXPECT_EQ(d.m_writtenFileItems[7], std::vector<std::string>{"f_sum3"});
    EXPECT_TRUE(fs::exists(folder / "f_sum.sql"));
    EXPECT_TRUE(fs::exists(folder / "f_sum2.sql"));
    ASSERT_EQ(d.generator->calls.size(), 3u);
    // Nothing in this test sets m_importSystem, so "cmd" is the form the Host starts with; the
    // header test switches to Unix and expects "sh". The import step must name the numbered file,
    // f_sum3, while logName keeps the object's real name, s.f_sum.
    EXPECT_EQ(d.generator->calls[2].form, "cmd");
    EXPECT_EQ(d.generator->calls[2].name, "f_sum3");
    EXPECT_EQ(d.generator->calls[2].type, 7);
    EXPECT_EQ(d.generator->calls[2].label, "Function");
    EXPECT_EQ(d.generator->calls[2].logName, "s.f_sum");
}

// Overloads of a PostgreSQL routine (one name, other arguments) each get a
// file and an import step of their own.
TEST(ObjectWriter, PostgreSqlOverloadsEachHaveTheirFile)
{
    const auto folder = FreshFolder("pg-overloads");
    Host d(folder);
    auto first = MakeObject("Function", "s", "f", "CREATE OR REPLACE FUNCTION s.f(a int) RETURNS int LANGUAGE sql AS $f$SELECT a$f$;");
    auto second = MakeObject("Function", "s", "f", "CREATE OR REPLACE FUNCTION s.f(a text) RETURNS text LANGUAGE sql AS $f$SELECT a$f$;");
    // Both calls pass the same type, schema, name and file item, so nothing but the order of the
    // calls tells the two apart: the first keeps f, the second becomes f2.
    ASSERT_EQ(d.WriteObject(first, "f", "s", "f", nullptr), 0);
    ASSERT_EQ(d.WriteObject(second, "f", "s", "f", nullptr), 0);
    EXPECT_EQ(GetText(first, "DDLFile"), (folder / "f.sql").string());
    EXPECT_EQ(GetText(second, "DDLFile"), (folder / "f2.sql").string());
    // The argument lists are looked up in the files themselves. Had the second overload replaced
    // the first, the paths recorded in the objects could still look right.
    EXPECT_NE(ReadFile(folder / "f.sql").find("s.f(a int)"), std::string::npos);
    EXPECT_NE(ReadFile(folder / "f2.sql").find("s.f(a text)"), std::string::npos);
    ASSERT_EQ(d.generator->calls.size(), 2u);
    EXPECT_EQ(d.generator->calls[1].name, "f2");
}

// Whatever the rules made of it, a view's script that names the view in the
// other family's quoting (PostgreSQL's double quotes, which the MySQL
// family's client reads as a string; back quotes in a PostgreSQL script) is
// not written and the view fails by name; in the target's own quoting, or
// holding the other family's quote inside its own, it is written.
TEST(ObjectWriter, AViewNamedInTheOtherFamilysQuotingIsNotWritten)
{
    // Each row gives a target, the script text and whether a file is expected. For a refused
    // script, said holds a piece of the log text that must appear; rows that are written leave it
    // empty and it is not looked at.
    const struct {
        const char* label;
        DB_VERSION_INFO target;
        std::string body;
        bool written;
        std::string said;
    } cases[] = {
        {"MariaDB, back quotes", DB_VERSION_INFO{VQDB_DB_MARIADB, -1, 10, 0},
         "CREATE OR REPLACE VIEW `s`.`v` AS SELECT 'v' AS `\"v\"`;", true, ""},
        {"MariaDB, double quotes", DB_VERSION_INFO{VQDB_DB_MARIADB, -1, 10, 0},
         "CREATE OR REPLACE VIEW \"s\".\"v\" AS SELECT 1;", false,
         "Error(conversion): View s.v: s: the script names it in PostgreSQL's double quotes, which the MySQL family "
         "reads as a string; its script is not written"},
        {"MySQL, a view name cut after its schema", DB_VERSION_INFO{VQDB_DB_MySQL, -1, 8, 0},
         "CREATE VIEW `s`.(v) AS SELECT 1;", false,
         "Error(conversion): View s.v: (: a CREATE VIEW names its view other than in the MySQL family's back quotes"},
        {"PostgreSQL, double quotes", DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0},
         "CREATE VIEW \"s\".\"v\" AS SELECT '`v`' AS \"`v`\";", true, ""},
        {"PostgreSQL, back quotes", DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0},
         "CREATE VIEW s.`v` AS SELECT 1;", false,
         "Error(conversion): View s.v: v: the script names it in the MySQL family's back quotes, which PostgreSQL "
         "does not read as a name; its script is not written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All rows share one folder name. The first row writes v.sql and the second expects none,
        // so the test depends on FreshFolder handing back an emptied folder each time round.
        const auto folder = FreshFolder("view-quoting");
        Host d(folder);
        d.target = c.target;
        d.targetText = c.label;
        auto view = MakeObject("View", "s", "v", c.body);
        // The recorder is made inside the loop and before the write, so it holds the messages of
        // this row alone and a message from an earlier row can't satisfy the check.
        morvane::testing::RecordingLog log;
        EXPECT_EQ(d.WriteObject(view, "v", "s", "v", nullptr), c.written ? 0 : -1) << log.sink().log;
        EXPECT_EQ(fs::exists(folder / "v.sql"), c.written) << log.sink().log;
        if (!c.written) {
            EXPECT_NE(log.sink().log.find(c.said), std::string::npos) << log.sink().log;
            // A refused view must not be registered either, or the import script would call for a
            // file that is not there.
            EXPECT_TRUE(d.generator->calls.empty());
        }
    }
}

TEST(ObjectWriter, HeaderBodyAndTerminator)
{
    const auto folder = FreshFolder("header");
    Host d(folder);
    // One Host serves three writes, and the settings are changed between them. The order matters:
    // the EXIT switch is on for the procedure and off from the table onward, and the version stamp
    // starts with the table.
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    d.targetText = "Oracle 19";
    d.m_sqlplusExitCmd = true;
    auto procedure = MakeObject("StoredProcedure", "dbo", "p1", "CREATE PROCEDURE p1 AS\r\nBEGIN NULL; END;");
    ASSERT_EQ(d.WriteObject(procedure, "p1", "dbo", "p1", nullptr), 0);
    // The whole file is compared, so blank lines count too. The CRLF inside the body comes out as
    // a plain line feed. After the body stands a line with a lone slash, which makes SQL*Plus run
    // the PL/SQL block; SHOW ERRORS and EXIT have to come after it.
    EXPECT_EQ(ReadFile(folder / "p1.sql"),
              "-- Stored procedure definition script dbo.p1 for Oracle 19\n"
              "CREATE PROCEDURE p1 AS\nBEGIN NULL; END;\n/\n\nSHOW ERRORS;\n\nEXIT;\n\n");
    ASSERT_EQ(d.generator->calls.size(), 1u);
    EXPECT_EQ(d.generator->calls[0].form, "sh");

    // With the version stamp, and with an empty schema.
    d.m_generateVersionTimestamp = true;
    d.m_sqlplusExitCmd = false;
    auto table = MakeObject("Table", "", "t1", "CREATE TABLE t1 (a INT);");
    ASSERT_EQ(d.WriteObject(table, "t1", "", "t1", nullptr), 0);
    const std::string text = ReadFile(folder / "t1.sql");
    // rfind with position 0 can match at the very start only, so a result of 0 means "begins
    // with". With an empty schema the header must say t1, without a leading dot. The stamp changes
    // from run to run, so just its label is looked for.
    EXPECT_EQ(text.rfind("-- Table definition script t1 for Oracle 19\n-- Generated by (c) ", 0), 0u) << text;
    EXPECT_NE(text.find("\n-- Timestamp: "), std::string::npos);
    EXPECT_NE(text.find("\nCREATE TABLE t1 (a INT);\n\n"), std::string::npos);

    // Jupyter notebooks have no header.
    d.target = DB_VERSION_INFO{VQDB_DB_JUPYTER_NOTEBOOKS, -1, -1, -1};
    // A notebook is JSON, which has no comments, so a header line would make it unreadable. The
    // target also decides the extension: .ipynb in place of .sql.
    auto view = MakeObject("View", "", "v1", "{\"cells\": []}");
    ASSERT_EQ(d.WriteObject(view, "v1", "", "v1", nullptr), 0);
    EXPECT_EQ(ReadFile(folder / "v1.ipynb").rfind("{\"cells\": []}\n", 0), 0u);
}

TEST(ObjectWriter, DropStatementInFrontOfTheFirstCreate)
{
    const auto folder = FreshFolder("drop");
    Host d(folder);
    d.target = DB_VERSION_INFO{VQDB_DB_MySQL, -1, 8, 0};
    d.targetText = "MySQL 8";
    // Two things are set for the drop: the session option for this kind of object and the flag on
    // the object. KeptTextsDropWhatTheirCreateMakes covers objects without the flag.
    d.session->SetText("GENERATE_DROP_PROCEDURES", "1");
    auto procedure = MakeObject("StoredProcedure", "db", "p", "create procedure p() begin end;\ncreate x");
    SetFlag(procedure, "TargetObjectCreatedInTranslator", true);
    ASSERT_EQ(d.WriteObject(procedure, "p", "db", "p", nullptr), 0);
    // The body has two lines that start with create, and the drop stands in front of the first one
    // only. After the drop comes a line with //, because the client has been told to use that
    // delimiter; without it the drop and the CREATE PROCEDURE would be sent as one statement.
    EXPECT_EQ(ReadFile(folder / "p.sql"),
              "-- Stored procedure definition script db.p for MySQL 8\n"
              "DELIMITER //\nDROP PROCEDURE IF EXISTS `db`.`p`;\n//\ncreate procedure p() begin end;\ncreate x//\n"
              "DELIMITER ;\n");
    ASSERT_EQ(d.generator->calls.size(), 1u);
    EXPECT_TRUE(d.generator->calls[0].additional);

    // A word that only contains CREATE is not the keyword.
    d.session->SetText("GENERATE_DROP_VIEWS", "1");
    // The letters "create" first occur inside recreated_view, within the comment. A plain search
    // for them would put the drop there, in the middle of the comment; the right place is the
    // keyword after it.
    auto view = MakeObject("View", "db", "v", "/* recreated_view */ CREATE VIEW v AS SELECT 1//");
    SetFlag(view, "TargetObjectCreatedInTranslator", true);
    ASSERT_EQ(d.WriteObject(view, "v", "db", "v", nullptr), 0);
    EXPECT_NE(ReadFile(folder / "v.sql").find("recreated_view */ DROP VIEW IF EXISTS `db`.`v`;\nCREATE VIEW"),
              std::string::npos);

    // The names stand quoted for MySQL too, and the header shows a line
    // break as an escape: neither can end its line and start a statement.
    auto hostile = MakeObject("View", "d`b", "v\n;DROP DATABASE d;--", "CREATE VIEW `v\n;DROP DATABASE d;--` AS SELECT 1//");
    SetFlag(hostile, "TargetObjectCreatedInTranslator", true);
    // The file item hv is given apart from the object's name, so the odd name shows up inside the
    // script and plays no part in the path.
    ASSERT_EQ(d.WriteObject(hostile, "hv", "d`b", "v\n;DROP DATABASE d;--", nullptr), 0);
    const std::string hostileText = ReadFile(folder / "hv.sql");
    EXPECT_EQ(hostileText.rfind("-- View definition script d`b.v\\n;DROP DATABASE d;-- for MySQL 8\n", 0), 0u) << hostileText;
    // A back quote inside a quoted name is written twice, so the schema d`b becomes `d``b`. The
    // line break stays as it is here because it is part of the name between the quotes; only the
    // header line shows it as \n.
    EXPECT_NE(hostileText.find("DROP VIEW IF EXISTS `d``b`.`v\n;DROP DATABASE d;--`;\nCREATE VIEW"), std::string::npos)
        << hostileText;

    // PostgreSQL targets drop their views too, by quoted names that reach
    // this view only; their routines keep no drop.
    const auto pgFolder = FreshFolder("drop-pg");
    // A second Host with its own folder and session keeps the MySQL settings made above from
    // reaching the PostgreSQL part.
    Host pg(pgFolder);
    pg.target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    pg.targetText = "PostgreSQL 15";
    pg.session->SetText("GENERATE_DROP_VIEWS", "1");
    pg.session->SetText("GENERATE_DROP_FUNCTIONS", "1");
    auto pgView = MakeObject("View", "s\"x", "v; DROP TABLE t", "CREATE VIEW \"s\"\"x\".\"v; DROP TABLE t\" AS SELECT 1;");
    SetFlag(pgView, "TargetObjectCreatedInTranslator", true);
    ASSERT_EQ(pg.WriteObject(pgView, "pgv", "s\"x", "v; DROP TABLE t", nullptr), 0);
    const std::string pgText = ReadFile(pgFolder / "pgv.sql");
    // PostgreSQL doubles the double quote inside a name, so s"x becomes "s""x", and the semicolon
    // in the view's name stays within its quotes. CASCADE also drops what depends on the view;
    // without it the server refuses to drop a view that others use.
    const std::size_t drop = pgText.find("DROP VIEW IF EXISTS \"s\"\"x\".\"v; DROP TABLE t\" CASCADE;");
    ASSERT_NE(drop, std::string::npos) << pgText;
    EXPECT_LT(drop, pgText.find("CREATE VIEW")) << pgText;
    auto pgFunction = MakeObject("Function", "s", "f", "CREATE FUNCTION f() RETURNS int AS 'select 1' LANGUAGE sql;");
    // The option for functions and the flag are both set, so a missing DROP in pgf.sql comes from
    // the target and not from a switch left off.
    SetFlag(pgFunction, "TargetObjectCreatedInTranslator", true);
    ASSERT_EQ(pg.WriteObject(pgFunction, "pgf", "s", "f", nullptr), 0);
    EXPECT_EQ(ReadFile(pgFolder / "pgf.sql").find("DROP"), std::string::npos);
}

// A view or routine whose text the rules kept as the source wrote it (one
// family into itself) gets its drop too, in front of the CREATE that opens
// one of its lines; a text whose CREATE stands only in comment lines (left
// for manual work) gets none, where a drop would end the comment.
TEST(ObjectWriter, KeptTextsDropWhatTheirCreateMakes)
{
    const auto folder = FreshFolder("kept");
    Host d(folder);
    d.target = DB_VERSION_INFO{VQDB_DB_MySQL, -1, 10, 11};
    d.targetText = "MariaDB";
    d.session->SetText("GENERATE_DROP_VIEWS", "1");
    d.session->SetText("GENERATE_DROP_PROCEDURES", "1");
    // The drop text of a row takes in a little of the script on both sides, so a match proves
    // where the statement stands and not merely that it is there.
    struct Case {
        const char* type;
        const char* file;
        const char* text;
        const char* drop;  // where it stands in the file, or "" for none
    };
    // In v2 a line inside the block comment begins with CREATE and must be passed over; the real
    // one is lower case and indented, and the drop takes over its indentation. In p1 the script
    // sets its own delimiter, so the drop is followed by a // line. In v3 and p2 the only CREATE
    // is behind two dashes.
    const Case cases[] = {
        {"View", "v1", "SET NAMES utf8mb4;\nCREATE OR REPLACE VIEW `v` AS select 1//",
         "SET NAMES utf8mb4;\nDROP VIEW IF EXISTS `db`.`v`;\nCREATE OR REPLACE VIEW"},
        {"View", "v2", "/* a note\nCREATE */\n  create view `v` AS select 1//", "*/\n  DROP VIEW IF EXISTS `db`.`v`;\ncreate view"},
        {"View", "v3", "-- CREATE VIEW `v` AS select 1\n-- needs manual work\n", ""},
        {"StoredProcedure", "p1", "DELIMITER //\nCREATE PROCEDURE `v`() SELECT 1//", "DROP PROCEDURE IF EXISTS `db`.`v`;\n//\nCREATE PROCEDURE"},
        {"StoredProcedure", "p2", "-- CREATE PROCEDURE `v`() SELECT 1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The object is called v in each row, while the file item differs, so the rows can share
        // one folder without one script standing in for another. TargetObjectCreatedInTranslator
        // is left unset on purpose: these are the texts that were kept.
        auto object = MakeObject(c.type, "db", "v", c.text);
        ASSERT_EQ(d.WriteObject(object, c.file, "db", "v", nullptr), 0);
        const std::string text = ReadFile(folder / (std::string(c.file) + ".sql"));
        if (*c.drop)
            EXPECT_NE(text.find(c.drop), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("DROP"), std::string::npos) << text;
    }
}

TEST(ObjectWriter, ObjectsThatGetNoFile)
{
    const auto folder = FreshFolder("nofile");
    Host d(folder);
    auto removed = MakeObject("View", "", "gone", "CREATE VIEW gone AS SELECT 1;");
    // An object marked NeedRemove counts as done: the result is 0, yet there is no file and no
    // import step. The same must hold with m_statInfoMode on, which is why it is written twice.
    SetText(removed, "NeedRemove", "1");
    EXPECT_EQ(d.WriteObject(removed, "gone", "", "gone", nullptr), 0);
    d.m_statInfoMode = true;
    EXPECT_EQ(d.WriteObject(removed, "gone", "", "gone", nullptr), 0);
    // This text is made of blanks and line breaks only. It is treated as nothing to write, not as
    // an error and not as a file holding just a header.
    auto rule = MakeObject("Rule", "", "r", " \n\t \n");
    EXPECT_EQ(d.WriteObject(rule, "", "", "r", nullptr), 0);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(d.generator->calls.empty());
}

TEST(ObjectWriter, RuleFilesEndByTarget)
{
    const auto folder = FreshFolder("rules");
    Host d(folder);
    d.target = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    d.targetText = "SQL Server";
    // The delimiter brings its own line break because GO has to stand alone on a line for the SQL
    // Server tools. The blanks around the rule's text are trimmed first, so GO follows directly
    // below the body.
    d.SetDelimiter("\nGO");
    auto rule = MakeObject("Rule", "dbo", "R1", "  CREATE RULE r1 AS @v > 0  \n");
    // The file item is empty, so the name is built from schema and object in lower case: dbo and
    // R1 give dbo_r1. The header keeps the spelling dbo.R1. Further down an empty schema gives d1,
    // with no underscore in front.
    ASSERT_EQ(d.WriteObject(rule, "", "dbo", "R1", nullptr), 0);
    EXPECT_EQ(ReadFile(folder / "dbo_r1.sql"),
              "-- Rule definition script dbo.R1 for SQL Server\nCREATE RULE r1 AS @v > 0\nGO\n\n");
    ASSERT_EQ(d.generator->calls.size(), 1u);
    EXPECT_EQ(d.generator->calls[0].name, "dbo_r1");
    EXPECT_EQ(d.generator->calls[0].label, "Rule");

    // For Oracle the file ends with a slash line and EXIT, and the delimiter set here, a
    // semicolon, does not appear in the expected text.
    d.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    d.targetText = "Oracle";
    d.SetDelimiter(";");
    auto fallback = MakeObject("Default", "", "D1", "CREATE DEFAULT d1 AS 0");
    ASSERT_EQ(d.WriteObject(fallback, "", "", "D1", nullptr), 0);
    EXPECT_EQ(ReadFile(folder / "d1.sql"), "-- Default definition script D1 for Oracle\nCREATE DEFAULT d1 AS 0\n/\n\nEXIT;\n\n");
}

TEST(ObjectWriter, NamesLeadingOutOfTheOutputFolderAreRefused)
{
    const auto root = FreshFolder("escape");
    const auto folder = root / "out";
    fs::create_directories(folder);
    fs::create_directories(root / "elsewhere");
    // The link lies inside the output folder but leads to its neighbour. The path link/evil has no
    // dots and no leading slash, so only resolving the link shows where it goes.
    fs::create_directory_symlink(root / "elsewhere", folder / "link");
    Host d(folder);
    // PreparePathInside has a different reason for each kind: a leading slash for /tmp/evil, a
    // part equal to two dots for ../evil and a/../../evil, and the resolved folder for link/evil.
    // The last item is caught because a backslash separates parts as well, on this platform too.
    for (const char* item : {"../evil", "/tmp/evil", "a/../../evil", "link/evil", "..\\evil"}) {
        auto view = MakeObject("View", "", "v", "CREATE VIEW v AS SELECT 1;");
        EXPECT_EQ(d.WriteObject(view, item, "", "v", nullptr), -1) << item;
    }
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    EXPECT_FALSE(fs::exists(root / "evil.sql"));
    EXPECT_TRUE(d.generator->calls.empty());

    std::string full;
    std::string reason;
    // The length 14 is given because a string built from the bare literal would end at the NUL and
    // hold just v. The text also has two dots in it, but the NUL is checked first, so that is the
    // reason reported.
    EXPECT_FALSE(output::PreparePathInside(folder.string(), std::string("v\0/../../x.sql", 14), full, reason));
    EXPECT_NE(reason.find("NUL"), std::string::npos);

    // A file item with a folder inside the output folder is fine.
    auto view = MakeObject("View", "", "v", "CREATE VIEW v AS SELECT 1;");
    EXPECT_EQ(d.WriteObject(view, "views/v", "", "v", nullptr), 0);
    EXPECT_TRUE(fs::exists(folder / "views" / "v.sql"));
}

// The refusal names the object and its file as the catalogue gave them, its
// control characters escaped: a raw line break would start a log line of
// its own that could pass for one of the run's.
TEST(ObjectWriter, ARefusedPathIsLoggedWithItsControlCharactersEscaped)
{
    // The output folder lies one level below the test's own folder, so the path ../a... would
    // still land inside the test's area if it were not refused.
    const auto folder = FreshFolder("escape-log") / "out";
    fs::create_directories(folder);
    Host d(folder);
    morvane::testing::RecordingLog log;
    auto view = MakeObject("View", "", "v\nDone: 0 error(s)", "CREATE VIEW v AS SELECT 1;");
    EXPECT_EQ(d.WriteObject(view, "../a\rb\tc", "", "v\nDone: 0 error(s)", nullptr), -1);
    std::string written;
    for (auto const& [call, text] : log.sink().calls())
        if (text.find("Error(conversion)") != std::string::npos)
            written += text;
    ASSERT_NE(written.find("leads out of the output folder"), std::string::npos) << written;
    EXPECT_NE(written.find("v\\nDone: 0 error(s)"), std::string::npos) << written;
    EXPECT_NE(written.find("a\\rb\\tc"), std::string::npos) << written;
    // Only the line breaks of the message's own frame are left.
    EXPECT_EQ(written.find("\nDone"), std::string::npos) << written;
    EXPECT_EQ(written.find('\r'), std::string::npos) << written;
    EXPECT_EQ(written.find('\t'), std::string::npos) << written;
}

TEST(ObjectWriter, SecretsAreOwnerOnlyAndFailuresAreErrors)
{
    const auto folder = FreshFolder("secret");
    Host d(folder);
    auto account = MakeObject("UserAccount", "", "app", "CREATE ROLE app LOGIN PASSWORD 'x'");
    ASSERT_EQ(d.WriteObject(account, "app", "", "app", nullptr), 0);
    EXPECT_EQ(Mode(folder / "app.sql"), 0600u);
    auto view = MakeObject("View", "", "v", "CREATE VIEW v AS SELECT 1;");
    ASSERT_EQ(d.WriteObject(view, "v", "", "v", nullptr), 0);
    // It is enough that group or others may read the file, since the exact mode depends on the
    // umask of the run. With 022 the file is 0644, and 0644 & 0044 is 0044.
    EXPECT_NE(Mode(folder / "v.sql") & 0044, 0u);
    // Neither "password" nor "identified by" occurs in this text. Of the rules in TextHoldsSecret
    // it can match only the one for a line that starts with connect, with blanks in front and in
    // capitals.
    auto connecting = MakeObject("Script", "", "conn.sql", "  CONNECT TO db USER u USING 'secret';");
    SetText(connecting, "SourceScript", "x");
    ASSERT_EQ(d.WriteObject(connecting, "conn", "", "conn.sql", nullptr), 0);
    EXPECT_EQ(Mode(folder / "conn.sql"), 0600u);

    // A file that cannot be made: -1, the DDL file recorded all the same,
    // no registration, and an old file left as it was.
    fs::create_directories(folder / "ro");
    // Mode 0500 lets the folder be read and entered but not written, so no new file can be made in
    // it.
    chmod((folder / "ro").c_str(), 0500);
    auto blocked = MakeObject("View", "", "w", "CREATE VIEW w AS SELECT 1;");
    const auto calls = d.generator->calls.size();
    // Root passes over permission bits, so the write would succeed and the checks would not hold.
    if (::geteuid() != 0) {
        EXPECT_EQ(d.WriteObject(blocked, "ro/w", "", "w", nullptr), -1);
        EXPECT_EQ(GetText(blocked, "DDLFile"), (folder / "ro" / "w.sql").string());
        EXPECT_EQ(d.generator->calls.size(), calls);
    }
    // The write permission is given back so that the folder can be emptied again afterwards.
    chmod((folder / "ro").c_str(), 0700);

    // A full device: the write fails, and so does the object.
    if (fs::exists("/dev/full")) {
        d.SetDDLOnly(true);
        d.session->SetText("TARGET_FILES_GROUPING", "all");
        const auto full = FreshFolder("full");
        fs::create_symlink("/dev/full", full / "db_sql_all.sql");
        // The single DDL file is never followed through a link.
        d.SetFolder(full.string());
        auto table = MakeObject("Table", "", "t", "CREATE TABLE t (a INT);");
        EXPECT_EQ(d.WriteObject(table, "t", "", "t", nullptr), -1);
    }
}

TEST(ObjectWriter, SingleDdlFileCollectsEveryObject)
{
    const auto folder = FreshFolder("single");
    Host d(folder);
    d.SetDDLOnly(true);
    d.session->SetText("TARGET_FILES_GROUPING", "all");
    for (const char* name : {"v1", "v2"}) {
        auto view = MakeObject("View", "", name, std::string("CREATE VIEW ") + name + " AS SELECT 1;");
        ASSERT_EQ(d.WriteObject(view, name, "", name, nullptr), 0);
        // Each object still records the path its own file would have had, although the text goes
        // to db_sql_all.sql and no v1.sql is made.
        EXPECT_EQ(GetText(view, "DDLFile"), (folder / (std::string(name) + ".sql")).string());
    }
    // Finding both views proves that the second write added to the file; one that replaced it
    // would leave v2 alone.
    const std::string text = ReadFile(folder / "db_sql_all.sql");
    EXPECT_NE(text.find("CREATE VIEW v1 AS SELECT 1;"), std::string::npos);
    EXPECT_NE(text.find("CREATE VIEW v2 AS SELECT 1;"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "v1.sql"));
    // There is still one import call for each object, and the second names the shared file.
    ASSERT_EQ(d.generator->calls.size(), 2u);
    EXPECT_EQ(d.generator->calls[1].name, "db_sql_all");
}

TEST(ObjectWriter, CommentedSourceInTraceMode)
{
    const auto folder = FreshFolder("commented");
    Host d(folder);
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.m_traceMode = true;
    auto function = MakeObject("Function", "", "f", "CREATE FUNCTION f() RETURNS int AS 'SELECT 1' LANGUAGE sql;");
    // Three things are set here: trace mode on the Host, and the package mark and the old source
    // on the object.
    SetText(function, "CREATED_FROM_PACKAGE", "Yes");
    SetText(function, "COMMENTED_SOURCE", "FUNCTION f RETURN NUMBER\nIS BEGIN RETURN 1; END;");
    ASSERT_EQ(d.WriteObject(function, "f", "", "f", nullptr), 0);
    // The source text has two lines, and each must get its own dashes. With dashes on the first
    // line alone, "IS BEGIN RETURN 1; END;" would be run as a statement. The blank line keeps the
    // comment apart from the CREATE.
    EXPECT_NE(ReadFile(folder / "f.sql")
                  .find("--Commented source\n--FUNCTION f RETURN NUMBER\n--IS BEGIN RETURN 1; END;\n\nCREATE FUNCTION"),
              std::string::npos);
}

} // namespace
