#include "extraction/DefinitionGuard.h"

#include "dbms/VQDBObjectTypes.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int kind;
    const char* text;
    bool accepted;
};

// Texts as the converter writes them for each target, and what a routine
// read as its bare body, or a text of another kind, becomes.
const Case kCases[] = {
    {VQDB_DBO_STOREDPROCEDURE, "CREATE PROCEDURE `p`() DELETE FROM orders", true},
    {VQDB_DBO_STOREDPROCEDURE, "create or replace procedure public.p(a int) language sql as $$ delete from t $$;", true},
    {VQDB_DBO_STOREDPROCEDURE, "DROP PROCEDURE IF EXISTS \"p;q\";\nCREATE PROCEDURE \"p;q\"() BEGIN END", true},
    {VQDB_DBO_STOREDPROCEDURE, "-- Morvane note\n/* a; b */\nCREATE DEFINER=`root`@`localhost` PROCEDURE p() SELECT 1", true},
    {VQDB_DBO_STOREDPROCEDURE, "CREATE DEFINER = CURRENT_USER() PROCEDURE p() SELECT 1", true},
    {VQDB_DBO_STOREDPROCEDURE, "CREATE DEFINER=root@localhost PROCEDURE p() SELECT 1", true},
    {VQDB_DBO_STOREDPROCEDURE, "DELIMITER //\nCREATE PROCEDURE `p`() DELETE FROM orders\n//", true},
    {VQDB_DBO_TRIGGER, "DELIMITER $$\nCREATE TRIGGER t BEFORE UPDATE ON o FOR EACH ROW SET NEW.a = 1\n$$", true},
    {VQDB_DBO_STOREDPROCEDURE, "DELIMITER //\nDELETE FROM orders\n//", false},
    {VQDB_DBO_STOREDPROCEDURE, "delete from \"orders\"", false},
    {VQDB_DBO_STOREDPROCEDURE, "INSERT INTO orders VALUES (99, 1);", false},
    {VQDB_DBO_STOREDPROCEDURE, "SET search_path TO s;\nUPDATE t SET a = 1;", false},
    {VQDB_DBO_STOREDPROCEDURE, "", false},
    {VQDB_DBO_STOREDPROCEDURE, "  \n-- only a comment\n", false},
    {VQDB_DBO_STOREDPROCEDURE, "CREATE FUNCTION p() RETURNS int RETURN 1", false},
    {VQDB_DBO_STOREDPROCEDURE, "CREATE TABLE procedure (a int)", false},
    {VQDB_DBO_STOREDPROCEDURE, "CALL p()", false},
    {VQDB_DBO_FUNCTION, "CREATE OR REPLACE FUNCTION public.f(integer)\n RETURNS integer\n LANGUAGE sql\nAS $function$select 1$function$\n", true},
    {VQDB_DBO_FUNCTION, "CREATE AGGREGATE FUNCTION f(x int) RETURNS int BEGIN END", true},
    {VQDB_DBO_FUNCTION, "SELECT f(1)", false},
    {VQDB_DBO_FUNCTION, "RETURN CONCAT('a', 1)", false},
    {VQDB_DBO_TRIGGER, "CREATE TRIGGER touch BEFORE INSERT ON t FOR EACH ROW EXECUTE FUNCTION f();", true},
    {VQDB_DBO_TRIGGER, "CREATE CONSTRAINT TRIGGER c AFTER INSERT ON t FOR EACH ROW EXECUTE FUNCTION f();", true},
    {VQDB_DBO_TRIGGER, "SET NEW.x = 1", false},
    {VQDB_DBO_TRIGGER, "UPDATE t SET x = 1 WHERE id = NEW.id", false},
    {VQDB_DBO_VIEW, "CREATE OR REPLACE ALGORITHM=UNDEFINED DEFINER=`u`@`%` SQL SECURITY DEFINER VIEW v AS SELECT 1", true},
    {VQDB_DBO_VIEW, "DROP VIEW IF EXISTS v CASCADE;\nCREATE VIEW v AS SELECT 1;\nCOMMENT ON VIEW v IS 'x';", true},
    {VQDB_DBO_VIEW, "CREATE MATERIALIZED VIEW m AS SELECT 1", true},
    {VQDB_DBO_VIEW, "CREATE RECURSIVE VIEW r (n) AS VALUES (1)", true},
    {VQDB_DBO_VIEW, "SELECT a FROM t", false},
    {VQDB_DBO_VIEW, "DROP TABLE t;", false},
    {VQDB_DBO_SEQUENCE, "DROP SEQUENCE s;\nCREATE SEQUENCE s START WITH 1", true},
    {VQDB_DBO_SEQUENCE, "CREATE TEMPORARY SEQUENCE IF NOT EXISTS s", true},
    {VQDB_DBO_SEQUENCE, "SELECT setval('s', 5)", false},
    // Tables and scripts are composed elsewhere and left alone.
    {VQDB_DBO_TABLE, "INSERT INTO t VALUES (1)", true},
    {VQDB_DBO_SCRIPT, "DELETE FROM t", true},
};

TEST(DefinitionGuard, AcceptsOnlyTheDefinitionOfTheObjectsOwnKind)
{
    for (const Case& c : kCases)
        EXPECT_EQ(extraction::IsDefinitionOfKind(c.kind, c.text), c.accepted) << c.kind << ": " << c.text;
}

TEST(DefinitionGuard, TheMessageNamesTheKindAndTheObject)
{
    EXPECT_EQ(extraction::RefusedDefinitionMessage(VQDB_DBO_STOREDPROCEDURE, "db.purge_orders"),
              "procedure db.purge_orders: its text is not a CREATE PROCEDURE: needs manual work");
    EXPECT_EQ(extraction::RefusedDefinitionMessage(VQDB_DBO_TRIGGER, "db.t"),
              "trigger db.t: its text is not a CREATE TRIGGER: needs manual work");
}

} // namespace
