/*
 * Checks the path of a program's text from its source server into a target of the same family,
 * using plain strings and no server. KeepsProgramText decides whether the text is kept at all,
 * CarriedProgramText wraps it for the load script or refuses it, and ForeignPlaceRefusal refuses
 * names outside the program's own place and rewrites the qualifiers of that place. Both text
 * functions report a refusal through a reason that is empty on success, so the tests check that
 * reason along with the text. Most tests are tables in which a null expected text means a refusal.
 */
#include "extraction/CarriedPrograms.h"

#include "dbms/VQDBObjectTypes.h"

#include <gtest/gtest.h>

namespace {

// Builds a server description for a case. The default major version of 15 is above the 14 from
// which CREATE TRIGGER becomes CREATE OR REPLACE TRIGGER, so a case for the older form has to pass
// its version, as the one with 13 does. Neither KeepsProgramText nor CarriedProgramText reads the
// sub type.
DB_VERSION_INFO Version(std::int64_t type, std::int64_t major = 15, std::int64_t subType = 0)
{
    // Value initialisation zeroes the fields that are not set below, so no case depends on
    // leftover memory.
    DB_VERSION_INFO version{};
    version.dbmsType = type;
    version.dbmsSubType = subType;
    version.majorVersion = major;
    return version;
}

// One text and its expected outcome. Where `carried` is null, `reason` must not be, because the
// test passes it to std::string::find; where `carried` is given, `reason` is not read and may be
// null.
struct Case {
    const char* what;
    int kind;
    DB_VERSION_INFO target;
    const char* text;
    const char* carried;  // nullptr: refused
    const char* reason;   // a part of the refusal's reason
};

// The server's own texts (pg_get_functiondef, pg_get_triggerdef, SHOW
// CREATE without the definer) and what a load script runs of them; the
// texts the target's client would read as more than their one statement.
const Case kCases[] = {
    {"a PostgreSQL function, its body in dollar quotes holding client commands", VQDB_DBO_FUNCTION,
     Version(VQDB_DB_POSTGRESQL),
     "CREATE OR REPLACE FUNCTION cf.f()\n RETURNS int\n LANGUAGE plpgsql\nAS $function$\nBEGIN\n-- \\! ls $$ \\u\nRETURN "
     "1;\nEND\n$function$\n",
     "SET check_function_bodies = false;\nCREATE OR REPLACE FUNCTION cf.f()\n RETURNS int\n LANGUAGE plpgsql\nAS "
     "$function$\nBEGIN\n-- \\! ls $$ \\u\nRETURN 1;\nEND\n$function$;\n",
     nullptr},
    {"a PostgreSQL procedure", VQDB_DBO_STOREDPROCEDURE, Version(VQDB_DB_POSTGRESQL),
     "CREATE OR REPLACE PROCEDURE cf.p(INOUT a integer)\n LANGUAGE sql\nAS $procedure$SELECT a$procedure$\n",
     "SET check_function_bodies = false;\nCREATE OR REPLACE PROCEDURE cf.p(INOUT a integer)\n LANGUAGE sql\nAS "
     "$procedure$SELECT a$procedure$;\n",
     nullptr},
    {"a PostgreSQL trigger, replaced in place from 14 on", VQDB_DBO_TRIGGER, Version(VQDB_DB_POSTGRESQL, 15),
     "CREATE TRIGGER t BEFORE INSERT ON cf.items FOR EACH ROW EXECUTE FUNCTION cf.touch()",
     "CREATE OR REPLACE TRIGGER t BEFORE INSERT ON cf.items FOR EACH ROW EXECUTE FUNCTION cf.touch();\n", nullptr},
    {"a PostgreSQL trigger into 13", VQDB_DBO_TRIGGER, Version(VQDB_DB_POSTGRESQL, 13),
     "CREATE TRIGGER t BEFORE INSERT ON cf.items FOR EACH ROW EXECUTE FUNCTION cf.touch()",
     "CREATE TRIGGER t BEFORE INSERT ON cf.items FOR EACH ROW EXECUTE FUNCTION cf.touch();\n", nullptr},
    {"a constraint trigger, which has no OR REPLACE", VQDB_DBO_TRIGGER, Version(VQDB_DB_POSTGRESQL, 15),
     "CREATE CONSTRAINT TRIGGER c AFTER INSERT ON cf.items NOT DEFERRABLE INITIALLY IMMEDIATE FOR EACH ROW EXECUTE "
     "FUNCTION cf.touch()",
     "CREATE CONSTRAINT TRIGGER c AFTER INSERT ON cf.items NOT DEFERRABLE INITIALLY IMMEDIATE FOR EACH ROW EXECUTE "
     "FUNCTION cf.touch();\n",
     nullptr},
    {"a MariaDB procedure of one statement", VQDB_DBO_STOREDPROCEDURE, Version(VQDB_DB_MySQL, 10, 1),
     "CREATE PROCEDURE `p`()\nDELETE FROM orders", "DELIMITER //\nCREATE PROCEDURE `p`()\nDELETE FROM orders\n//",
     nullptr},
    {"a body whose quotes and comments hold what the client reads elsewhere", VQDB_DBO_STOREDPROCEDURE,
     Version(VQDB_DB_MySQL, 10, 1),
     "CREATE PROCEDURE `a``b`()\nBEGIN\n  -- \\! ls // DELIMITER ;\n  # \\u other\n  /* // \\! */\n  SELECT 'x;; // "
     "\\'\\\\! DELIMITER', \"$$ //\", `c//d`;\nEND",
     "DELIMITER //\nCREATE PROCEDURE `a``b`()\nBEGIN\n  -- \\! ls // DELIMITER ;\n  # \\u other\n  /* // \\! */\n  "
     "SELECT 'x;; // \\'\\\\! DELIMITER', \"$$ //\", `c//d`;\nEND\n//",
     nullptr},
    {"a function whose last line is a comment", VQDB_DBO_FUNCTION, Version(VQDB_DB_MySQL, 10, 1),
     "CREATE FUNCTION `f`() RETURNS int(11)\n    NO SQL\nRETURN 1\n-- x",
     "DELIMITER //\nCREATE FUNCTION `f`() RETURNS int(11)\n    NO SQL\nRETURN 1\n-- x\n//", nullptr},
    {"a // outside quotes and comments", VQDB_DBO_STOREDPROCEDURE, Version(VQDB_DB_MySQL, 10, 1),
     "CREATE PROCEDURE `p`() SELECT 1 // 2", nullptr, "\"//\" outside its quotes and comments"},
    {"a // inside a versioned comment, which the client reads as text", VQDB_DBO_STOREDPROCEDURE,
     Version(VQDB_DB_MySQL, 10, 1), "CREATE PROCEDURE `p`() SELECT 1 /*!99999 // */", nullptr,
     "\"//\" outside its quotes and comments"},
    {"a line that opens with DELIMITER", VQDB_DBO_STOREDPROCEDURE, Version(VQDB_DB_MySQL, 10, 1),
     "CREATE PROCEDURE `p`()\nDELIMITER ;\nSELECT 1", nullptr, "opens with DELIMITER"},
    {"a quote left open", VQDB_DBO_STOREDPROCEDURE, Version(VQDB_DB_MySQL, 10, 1),
     "CREATE PROCEDURE `p`() SELECT 'open", nullptr, "not closed"},
    {"a command of the client outside quotes", VQDB_DBO_STOREDPROCEDURE, Version(VQDB_DB_MySQL, 10, 1),
     "CREATE PROCEDURE `p`() SELECT 1 \\! touch canary", nullptr, ""},
    {"a psql command after a body", VQDB_DBO_FUNCTION, Version(VQDB_DB_POSTGRESQL),
     "CREATE OR REPLACE FUNCTION f() RETURNS int LANGUAGE sql AS $f$SELECT 1$f$;\n\\! touch canary", nullptr, ""},
    {"no text", VQDB_DBO_TRIGGER, Version(VQDB_DB_POSTGRESQL), " \n", nullptr, "gave no text"},
};

} // namespace

// Compares the whole script text, so that every addition around the statement is pinned down. For
// PostgreSQL, a function ending in "$function$" and a line break must come out ending in
// "$function$;" and a line break: the blank end is trimmed before the ";" is added. For the MySQL
// family the closing "//" must follow on a line of its own.
TEST(CarriedPrograms, TheServersTextIsCarriedWholeOrRefusedWithItsReason)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Has to be new for each case: the PostgreSQL branch of CarriedProgramText does not touch
        // `reason` on success, so a text left from an earlier refusal would fail the check for an
        // empty one.
        std::string reason;
        // No sql_mode is passed, so the MySQL family's expected texts start at DELIMITER, without
        // a SET SESSION line, and their quotes are read with backslash escapes on.
        const std::string carried = extraction::CarriedProgramText(c.kind, c.text, c.target, reason);
        if (c.carried) {
            EXPECT_EQ(carried, c.carried);
            EXPECT_EQ(reason, "");
        } else {
            // A refusal has to show in both results: no text that could be run by mistake, and a
            // reason that can be reported.
            EXPECT_EQ(carried, "");
            EXPECT_NE(reason, "");
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

// Both conditions of KeepsProgramText are tried apart: first the right kinds with matching and
// mixed families, then other kinds with a matching family.
TEST(CarriedPrograms, OnlyRoutinesAndTriggersOfOneFamilyKeepTheirText)
{
    const DB_VERSION_INFO pg = Version(VQDB_DB_POSTGRESQL);
    const DB_VERSION_INFO mariaDbSource = Version(VQDB_DB_MARIADB, 10);
    const DB_VERSION_INFO mySqlSource = Version(VQDB_DB_MySQL, 8);
    // A MariaDB target is described by the type VQDB_DB_MySQL, while a MariaDB source has the type
    // VQDB_DB_MARIADB. KeepsProgramText accepts both types as a source but only VQDB_DB_MySQL as a
    // target, so the two descriptions cannot be swapped.
    const DB_VERSION_INFO mariaDbTarget = Version(VQDB_DB_MySQL, 10, 1);
    for (int kind : {VQDB_DBO_STOREDPROCEDURE, VQDB_DBO_FUNCTION, VQDB_DBO_TRIGGER}) {
        EXPECT_TRUE(extraction::KeepsProgramText(kind, pg, pg)) << kind;
        EXPECT_TRUE(extraction::KeepsProgramText(kind, mariaDbSource, mariaDbTarget)) << kind;
        EXPECT_TRUE(extraction::KeepsProgramText(kind, mySqlSource, mariaDbTarget)) << kind;
        // Each side is a supported server here, yet crossing from one family to the other must be
        // refused in both directions.
        EXPECT_FALSE(extraction::KeepsProgramText(kind, pg, mariaDbTarget)) << kind;
        EXPECT_FALSE(extraction::KeepsProgramText(kind, mariaDbSource, pg)) << kind;
        // A PostgreSQL target alone is not enough; the source must be PostgreSQL too.
        EXPECT_FALSE(extraction::KeepsProgramText(kind, Version(VQDB_DB_MSSQL, 15), pg)) << kind;
    }
    // Source and target are the same server here, so the kind is the only thing that can turn
    // these down.
    for (int kind : {VQDB_DBO_VIEW, VQDB_DBO_SEQUENCE, VQDB_DBO_PACKAGE})
        EXPECT_FALSE(extraction::KeepsProgramText(kind, pg, pg)) << kind;
}

// The SET SESSION line must come before the DELIMITER line, since it ends in ";" and the client
// stops ending statements there once the delimiter is "//".
TEST(CarriedPrograms, AMySqlFamilyProgramIsMadeUnderTheModeItWasMadeUnder)
{
    std::string reason;
    // The mode holds one quote and, at its end, one backslash, the two characters that need
    // escaping inside the literal. The quote is doubled to it''s and the backslash to two; left
    // single, that backslash would escape the closing quote of the SET SESSION literal.
    const std::string mode = "PIPES_AS_CONCAT,ANSI_QUOTES,it's\\";
    EXPECT_EQ(extraction::CarriedProgramText(VQDB_DBO_FUNCTION, "CREATE FUNCTION `f`() RETURNS int RETURN 1",
                                             Version(VQDB_DB_MySQL, 10, 1), reason, &mode),
              "SET SESSION sql_mode = 'PIPES_AS_CONCAT,ANSI_QUOTES,it''s\\\\';\nDELIMITER //\nCREATE FUNCTION `f`() "
              "RETURNS int RETURN 1\n//");
    EXPECT_EQ(reason, "");
}

// The client reads a program's quotes as the server does under the mode the
// script sets before it: without backslash escapes a string may end in a
// backslash, and under ANSI_QUOTES a double-quoted name is a name, where a
// backslash is itself; under any other mode the same texts leave a quote
// open, and a // they would hide still ends the statement early.
TEST(CarriedPrograms, AProgramsQuotesAreReadInTheModeItWasMadeUnder)
{
    // Pairs of cases put the same text under different modes. In 'a\' the backslash is an ordinary
    // character under NO_BACKSLASH_ESCAPES, so the second quote closes the string; otherwise it
    // escapes that quote and the string stays open. Mode words are matched whole and in any letter
    // case: no_backslash_escapes counts, ANSI_QUOTES_X does not. ANSI_QUOTES changes only
    // double-quoted text, so in 'a\' //' the backslash still escapes and the "//" stays inside the
    // string.
    const struct {
        const char* mode;  // nullptr: the source gave none
        const char* text;
        bool carried;
    } cases[] = {
        {"NO_BACKSLASH_ESCAPES", "CREATE PROCEDURE `p`() SELECT 'a\\'", true},
        {"STRICT_TRANS_TABLES,no_backslash_escapes", "CREATE PROCEDURE `p`() SELECT 'a\\', '//'", true},
        {"STRICT_TRANS_TABLES", "CREATE PROCEDURE `p`() SELECT 'a\\'", false},
        {nullptr, "CREATE PROCEDURE `p`() SELECT 'a\\'", false},
        {"NO_BACKSLASH_ESCAPES", "CREATE PROCEDURE `p`() SELECT 'a\\' // '", false},
        {"ANSI_QUOTES", "CREATE PROCEDURE \"p\\\"() SELECT 1", true},
        {"ANSI", "CREATE PROCEDURE \"p\\\"() SELECT \"c\\\" FROM t", true},
        {"ANSI_QUOTES", "CREATE PROCEDURE \"p\"() SELECT 'a\\' //'", true},
        {"PIPES_AS_CONCAT", "CREATE PROCEDURE \"p\\\"() SELECT 1", false},
        {"ANSI_QUOTES_X", "CREATE PROCEDURE \"p\\\"() SELECT 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode ? c.mode : "(no mode)") + ": " + c.text);
        std::string reason;
        // This string must outlive the call below, which gets a pointer to it. A null pointer, not
        // an empty string, says that the source gave no mode; with null no SET SESSION line is
        // written.
        const std::string mode = c.mode ? c.mode : "";
        const std::string carried = extraction::CarriedProgramText(VQDB_DBO_STOREDPROCEDURE, c.text,
                                                                   Version(VQDB_DB_MySQL, 10, 1), reason,
                                                                   c.mode ? &mode : nullptr);
        // Text and reason must agree: exactly one of them is empty for each case.
        EXPECT_EQ(!carried.empty(), c.carried) << reason;
        EXPECT_EQ(reason.empty(), c.carried) << reason;
    }
}

// What a program or view names is read as a file of SQL is, with its own
// database or schema the only place: another is refused, in every spelling
// and in the mode the program was made under; its own database's
// qualifier goes into the MySQL family.
TEST(CarriedPrograms, AProgramNamingAnotherPlaceIsRefusedAndItsOwnIsTheRuns)
{
    // The place is "src" in each case. With NO_BACKSLASH_ESCAPES, the literal 'x\' read in the
    // default mode would run on past victim.marker and hide it; doubling the backslash first ends
    // the literal where the server ends it, so the name is seen. That doubling also makes the read
    // text differ from the written one, and then a qualifier such as src.t is refused instead of
    // being taken off, while the same kind of literal with no qualifier passes unchanged.
    const struct {
        const char* label;
        bool postgres;
        const char* text;
        const char* mode;
        // Also serves as the expected verdict: a null here means that a reason must come back.
        const char* mapped;  // nullptr where refused
    } cases[] = {
        {"its own database, qualified in each spelling", false,
         "CREATE PROCEDURE p() BEGIN INSERT INTO src.t VALUES (1); DELETE FROM `src` . `t`; END", nullptr,
         "CREATE PROCEDURE p() BEGIN INSERT INTO t VALUES (1); DELETE FROM `t`; END"},
        {"its own database in another case, as a loose server reads it", false,
         "CREATE FUNCTION f() RETURNS INT RETURN (SELECT COUNT(*) FROM SRC.t)", nullptr,
         "CREATE FUNCTION f() RETURNS INT RETURN (SELECT COUNT(*) FROM t)"},
        {"another database", false, "CREATE PROCEDURE p() DELETE FROM victim.marker", nullptr, nullptr},
        {"another database, back-quoted and spaced", false, "CREATE PROCEDURE p() DELETE FROM `victim` . marker",
         nullptr, nullptr},
        {"a sequence of another database", false, "CREATE FUNCTION f() RETURNS INT RETURN NEXTVAL(victim.s)", nullptr,
         nullptr},
        {"SQL built at run time", false,
         "CREATE PROCEDURE p() BEGIN SET @s = 'DELETE FROM t'; PREPARE st FROM @s; EXECUTE st; END", nullptr, nullptr},
        {"a place made when it runs", false, "CREATE PROCEDURE p() CREATE DATABASE planted", nullptr, nullptr},
        {"a literal that ends in a backslash under NO_BACKSLASH_ESCAPES", false,
         "CREATE PROCEDURE p() SELECT 'x\\' AS a, (SELECT COUNT(*) FROM victim.marker) AS b, 'y\\' AS c",
         "NO_BACKSLASH_ESCAPES", nullptr},
        {"a double-quoted name under ANSI_QUOTES", false, "CREATE PROCEDURE p() DELETE FROM \"victim\".marker", "ANSI",
         nullptr},
        {"its own database under a mode of its own is not mapped", false,
         "CREATE PROCEDURE p() INSERT INTO src.t SELECT 'x\\'", "NO_BACKSLASH_ESCAPES", nullptr},
        {"a mode of its own with no qualifier", false, "CREATE PROCEDURE p() SELECT 'x\\' AS a",
         "NO_BACKSLASH_ESCAPES", "CREATE PROCEDURE p() SELECT 'x\\' AS a"},
        {"a call of its own database's routine", false,
         "CREATE PROCEDURE p() BEGIN CALL src.q(); SELECT g(1), CONCAT('a', 'b'); END", nullptr,
         "CREATE PROCEDURE p() BEGIN CALL q(); SELECT g(1), CONCAT('a', 'b'); END"},
        {"a server function the target withholds", false, "CREATE PROCEDURE p() SELECT SLEEP(5)", nullptr, nullptr},
        {"a command of the server's shell by a library's function", false,
         "CREATE PROCEDURE p() SELECT sys_exec('id')", nullptr, nullptr},
        {"PostgreSQL: a link to another server", true,
         "CREATE VIEW src.v AS SELECT * FROM dblink('host=h', 'SELECT 1') AS d(a int)", nullptr, nullptr},
        {"a server lock in a trigger", false,
         "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.v = GET_LOCK('x', 1)", nullptr, nullptr},
        {"PostgreSQL: a server function the target withholds", true,
         "CREATE OR REPLACE FUNCTION src.f() RETURNS text LANGUAGE sql AS $$ SELECT \"pg_read_file\"('/etc/hostname') $$",
         nullptr, nullptr},
        {"PostgreSQL: its own schema stays", true,
         "CREATE OR REPLACE FUNCTION src.f() RETURNS void LANGUAGE plpgsql AS $$ BEGIN DELETE FROM src.t; END $$",
         nullptr, "CREATE OR REPLACE FUNCTION src.f() RETURNS void LANGUAGE plpgsql AS $$ BEGIN DELETE FROM src.t; END $$"},
        {"PostgreSQL: another schema in a body", true,
         "CREATE OR REPLACE FUNCTION src.f() RETURNS void LANGUAGE plpgsql AS $$ BEGIN DELETE FROM public.t; END $$",
         nullptr, nullptr},
        {"PostgreSQL: a sequence of another schema by its string", true,
         "CREATE OR REPLACE FUNCTION src.f() RETURNS bigint LANGUAGE sql AS $$ SELECT nextval('vs.s') $$", nullptr,
         nullptr},
        {"PostgreSQL: a view over another schema", true, "CREATE VIEW src.v AS SELECT m.id FROM vs.marker m", nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string mode = c.mode ? c.mode : "";
        std::string mapped;
        // No run place is given, so an accepted PostgreSQL text must come back unchanged, src
        // qualifiers included, while a MySQL family text loses them.
        const std::string why =
            extraction::ForeignPlaceRefusal(c.text, c.postgres, "src", mapped, c.mode ? &mode : nullptr);
        EXPECT_EQ(why.empty(), c.mapped != nullptr) << why;
        // `mapped` is compared only for accepted texts, because some refusals come after
        // ForeignPlaceRefusal has already filled it.
        if (c.mapped)
            EXPECT_EQ(mapped, c.mapped);
    }
}

// Where the run places a PostgreSQL program's schema elsewhere (/OSN), its
// own schema's names are the run's, quoted; another schema is still
// refused, in its body or its own search_path.
TEST(CarriedPrograms, APlacedPostgreSqlProgramNamesTheRunsSchema)
{
    // The run's schema is pl "x", whose blank and quotes force quoting, and each position needs
    // its own form. As a qualifier it is an identifier, "pl ""x""", with the inner quotes doubled.
    // In the search_path string it stands as it is, since that literal is the name itself. Inside
    // the nextval string it is quoted again, because PostgreSQL parses that string as an
    // identifier.
    const struct {
        const char* text;
        const char* mapped;  // nullptr where refused
    } cases[] = {
        {"CREATE OR REPLACE FUNCTION src.f()\n RETURNS bigint\n LANGUAGE plpgsql\n SET search_path TO 'src'\nAS "
         "$function$BEGIN DELETE FROM \"src\" . t; RETURN nextval('src.s'); END$function$",
         "CREATE OR REPLACE FUNCTION \"pl \"\"x\"\"\".f()\n RETURNS bigint\n LANGUAGE plpgsql\n SET search_path TO 'pl "
         "\"x\"'\nAS $function$BEGIN DELETE FROM \"pl \"\"x\"\"\" . t; RETURN nextval('\"pl \"\"x\"\"\".s'); "
         "END$function$"},
        {"CREATE TRIGGER tr BEFORE INSERT ON src.t FOR EACH ROW EXECUTE FUNCTION src.f()",
         "CREATE TRIGGER tr BEFORE INSERT ON \"pl \"\"x\"\"\".t FOR EACH ROW EXECUTE FUNCTION \"pl \"\"x\"\"\".f()"},
        {"CREATE OR REPLACE FUNCTION src.f() RETURNS void LANGUAGE plpgsql AS $$BEGIN DELETE FROM vs.marker; END$$",
         nullptr},
        {"CREATE OR REPLACE FUNCTION src.f() RETURNS void LANGUAGE plpgsql SET search_path TO 'src', 'vs' AS $$BEGIN "
         "DELETE FROM marker; END$$",
         nullptr},
        // An alias spelled as its schema: src.id is the row's, not the
        // schema's.
        {"CREATE OR REPLACE FUNCTION src.f() RETURNS int LANGUAGE sql AS $$SELECT src.id FROM src.t src$$", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string mapped;
        // The mode is null because the PostgreSQL branch does not use it. `carried` keeps its
        // default of true, which is what makes the case with the alias src a refusal.
        const std::string why = extraction::ForeignPlaceRefusal(c.text, true, "src", mapped, nullptr, "pl \"x\"");
        EXPECT_EQ(why.empty(), c.mapped != nullptr) << why;
        if (c.mapped)
            EXPECT_EQ(mapped, c.mapped);
    }
    // A view, which the grammar converts, may give a column its schema's
    // name.
    std::string mapped;
    // With `carried` false, a name that could be the schema or a column is no ground for refusal.
    // Only the empty reason is checked here, not the mapped text.
    EXPECT_EQ(extraction::ForeignPlaceRefusal("CREATE VIEW src.v AS SELECT t.src FROM src.t", true, "src", mapped,
                                              nullptr, "pl \"x\"", false),
              "");
}
