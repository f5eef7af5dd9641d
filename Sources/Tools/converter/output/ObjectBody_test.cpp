// The ending of an object's text by object type and target, one row per
// rule of the decision table.
#include "output/ObjectBody.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using output::AppendBody;
using output::BodyInputs;

DB_VERSION_INFO Db(std::int64_t type, std::int64_t subType = -1, std::int64_t major = -1)
{
    DB_VERSION_INFO info;
    info.dbmsType = type;
    info.dbmsSubType = subType;
    info.majorVersion = major;
    return info;
}

struct Row {
    const char* rule;
    int type;
    DB_VERSION_INFO target;
    DB_VERSION_INFO source;
    const char* delimiter;
    const char* text;
    const char* expected;
    bool created = false;
    const char* commented = "";
    const char* withoutDelimiter = "";
    const char* exclude = "";
    const char* doNotAddDelimiter = "";
};

const DB_VERSION_INFO kOra = Db(1);
const DB_VERSION_INFO kMssql = Db(2);
const DB_VERSION_INFO kPg = Db(8, -1, 15);
const DB_VERSION_INFO kMysql8 = Db(5, -1, 8);
const DB_VERSION_INFO kMysql4 = Db(5, 0, 4);
const DB_VERSION_INFO kMaria = Db(5, 1, 10);
const DB_VERSION_INFO kSingle = Db(130, -1, 8);
const DB_VERSION_INFO kDb2 = Db(0);
const DB_VERSION_INFO kHana = Db(37);
const DB_VERSION_INFO kAnts = Db(15);
const DB_VERSION_INFO kTeradata = Db(34);
const DB_VERSION_INFO kInformix = Db(7);
const DB_VERSION_INFO kNetezza = Db(30);
const DB_VERSION_INFO kSybaseAsa = Db(4, 2);
const DB_VERSION_INFO kIngres = Db(42);

const Row kRows[] = {
    {"table plain", 0, kMssql, kOra, ";", "CREATE TABLE t (a int)", "CREATE TABLE t (a int)\n\n"},
    {"index plain", 33, kMysql8, kOra, ";", "CREATE INDEX i", "CREATE INDEX i\n\n"},
    // Views.
    {"view plain on PostgreSQL", 2, kPg, kOra, ";", "CREATE VIEW v AS SELECT 1;", "CREATE VIEW v AS SELECT 1;\n\n"},
    {"view plain when SQL Server text ends with ;", 2, kMysql8, kMssql, "//", "CREATE VIEW v AS SELECT 1; \n",
     "CREATE VIEW v AS SELECT 1; \n\n\n"},
    {"view plain on MySQL when text ends with //", 2, kMysql8, kOra, ";", "CREATE VIEW v AS SELECT 1//  ",
     "CREATE VIEW v AS SELECT 1//  \n\n"},
    {"view delimiter pair on MySQL 8 with //", 2, kMysql8, kOra, "//", "CREATE VIEW v AS SELECT 1",
     "DELIMITER //\nCREATE VIEW v AS SELECT 1\n//\n\n"},
    {"view delimiter pair on SingleStore", 2, kSingle, kOra, "//", "CREATE VIEW v AS SELECT 1",
     "DELIMITER //\nCREATE VIEW v AS SELECT 1\n//\n\n"},
    {"view on DB2 ending with delimiter", 2, kDb2, kOra, ";", "CREATE VIEW v AS SELECT 1;\r\n ",
     "CREATE VIEW v AS SELECT 1;\n\n"},
    {"view on DB2 without delimiter", 2, kDb2, kOra, ";", "CREATE VIEW v AS SELECT 1",
     "CREATE VIEW v AS SELECT 1\n;\n\n"},
    {"view delimiter line elsewhere", 2, kMssql, kOra, "GO", "CREATE VIEW v AS SELECT 1",
     "CREATE VIEW v AS SELECT 1\nGO\n\n"},
    // Synonyms.
    {"synonym of a routine on MySQL 8", 3, kMysql8, kOra, ";", "CREATE PROCEDURE p() SELECT 1",
     "CREATE PROCEDURE p() SELECT 1\n\n"},
    {"synonym plain on Oracle", 3, kOra, kMssql, ";", "CREATE SYNONYM s FOR t;", "CREATE SYNONYM s FOR t;\n\n"},
    {"synonym with its delimiter gets one", 3, kPg, kOra, ";", "CREATE VIEW s AS SELECT * FROM t;",
     "CREATE VIEW s AS SELECT * FROM t;\n\n"},
    {"synonym with delimiter and blank gets one", 3, kPg, kOra, ";", "CREATE VIEW s AS SELECT * FROM t; ",
     "CREATE VIEW s AS SELECT * FROM t;\n\n"},
    {"synonym without delimiter gets it", 3, kPg, kOra, ";", "CREATE VIEW s AS SELECT * FROM t",
     "CREATE VIEW s AS SELECT * FROM t;\n\n"},
    // User accounts and sequences.
    {"user plain on MySQL", 4, kMysql8, kOra, ";", "CREATE USER u", "CREATE USER u\n\n"},
    {"user plain on Ingres", 4, kIngres, kOra, ";", "CREATE USER u", "CREATE USER u\n\n"},
    {"user delimited on PostgreSQL", 4, kPg, kOra, ";", "CREATE ROLE u", "CREATE ROLE u;\n\n"},
    {"sequence plain on PostgreSQL", 5, kPg, kOra, ";", "CREATE SEQUENCE s;", "CREATE SEQUENCE s;\n\n"},
    {"sequence delimited on SQL Server", 5, kMssql, kOra, "\nGO", "CREATE SEQUENCE s", "CREATE SEQUENCE s\nGO\n\n"},
    // Stored procedures.
    {"procedure Oracle from SQL Server ending with /", 6, kOra, kMssql, ";", "BEGIN NULL; END;\n/\r\n",
     "BEGIN NULL; END;\n/\n\n"},
    {"procedure Oracle from SQL Server ending with */", 6, kOra, kMssql, ";", "BEGIN NULL; END; /* x */",
     "BEGIN NULL; END; /* x */\n/\n\n"},
    {"procedure Oracle without delimiter", 6, kOra, kDb2, ";", "BEGIN NULL; END;", "BEGIN NULL; END;\n\n\n", false,
     "", "1"},
    {"procedure Oracle slash", 6, kOra, kDb2, ";", "BEGIN NULL; END;", "BEGIN NULL; END;\n/\n\n"},
    {"procedure DB2 hash", 6, kDb2, kOra, ";", "CREATE PROCEDURE p", "CREATE PROCEDURE p\n#\n\n"},
    {"procedure Netezza ending with ;", 6, kNetezza, kOra, "@", "CREATE PROCEDURE p;\n", "CREATE PROCEDURE p;\n\n\n"},
    {"procedure ANTS go", 6, kAnts, kOra, ";", "CREATE PROCEDURE p", "CREATE PROCEDURE p\nGO\n\n"},
    {"procedure MySQL 8 created by rules", 6, kMysql8, kOra, ";", "CREATE PROCEDURE p() BEGIN END\n",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN END\n//\nDELIMITER ;\n", true},
    {"procedure MariaDB not created by rules", 6, kMaria, kOra, ";", "CREATE PROCEDURE p() BEGIN END;  \n",
     "CREATE PROCEDURE p() BEGIN END;\nDELIMITER ;\n"},
    {"procedure MySQL 4 not wrapped", 6, kMysql4, kOra, ";", "CREATE PROCEDURE p()", "CREATE PROCEDURE p();\n\n"},
    {"procedure plain on PostgreSQL", 6, kPg, kOra, ";", "CREATE PROCEDURE p() AS $$ $$;",
     "CREATE PROCEDURE p() AS $$ $$;\n\n"},
    {"procedure plain Informix to Teradata", 6, kTeradata, kInformix, ";", "REPLACE PROCEDURE p",
     "REPLACE PROCEDURE p\n\n"},
    {"procedure delimited on SQL Server", 6, kMssql, kOra, "\nGO", "CREATE PROCEDURE p", "CREATE PROCEDURE p\nGO\n\n"},
    // Functions.
    {"function Oracle slash", 7, kOra, kMssql, ";", "RETURN 1;", "RETURN 1;\n/\n\n"},
    {"function DB2 hash", 7, kDb2, kOra, ";", "CREATE FUNCTION f", "CREATE FUNCTION f\n#\n\n"},
    {"function ANTS go", 7, kAnts, kOra, ";", "CREATE FUNCTION f", "CREATE FUNCTION f\nGO\n\n"},
    {"function SingleStore block", 7, kSingle, kOra, ";", "CREATE FUNCTION f() RETURNS INT RETURN 1",
     "CREATE FUNCTION f() RETURNS INT RETURN 1\nDELIMITER ;\n"},
    {"function plain on HANA", 7, kHana, kOra, ";", "CREATE FUNCTION f", "CREATE FUNCTION f\n\n"},
    {"function ending with its delimiter", 7, kPg, kOra, ";", "CREATE FUNCTION f() ... ;\n",
     "CREATE FUNCTION f() ... ;\n\n"},
    {"function delimited", 7, kPg, kOra, ";", "CREATE FUNCTION f() ...", "CREATE FUNCTION f() ...;\n\n"},
    // Triggers.
    {"trigger excluded", 8, kMssql, kOra, "GO", "-- excluded", "-- excluded\n\n", false, "", "", "1"},
    {"trigger DB2 hash", 8, kDb2, kOra, ";", "CREATE TRIGGER t", "CREATE TRIGGER t\n#\n\n"},
    {"trigger DB2 other delimiter", 8, kDb2, kOra, "@", "CREATE TRIGGER t", "CREATE TRIGGER t\n\n"},
    {"trigger plain on PostgreSQL", 8, kPg, kOra, ";", "CREATE TRIGGER t", "CREATE TRIGGER t\n\n"},
    {"trigger Oracle slash", 8, kOra, kMssql, ";", "CREATE TRIGGER t", "CREATE TRIGGER t\n/\n\n"},
    {"trigger ANTS go", 8, kAnts, kOra, ";", "CREATE TRIGGER t", "CREATE TRIGGER t\nGO\n\n"},
    {"trigger MySQL 8 created by rules", 8, kMysql8, kOra, ";", "CREATE TRIGGER t BEGIN END",
     "DELIMITER //\nCREATE TRIGGER t BEGIN END//\nDELIMITER ;\n", true},
    {"trigger MySQL 8 not created by rules", 8, kMysql8, kOra, ";", "CREATE TRIGGER t BEGIN END",
     "CREATE TRIGGER t BEGIN END\nDELIMITER ;\n"},
    {"trigger Informix to Teradata", 8, kTeradata, kInformix, ";", "CREATE TRIGGER t", "CREATE TRIGGER t\n\n"},
    {"trigger ending with delimiter", 8, kMssql, kOra, ";", "CREATE TRIGGER t;\n", "CREATE TRIGGER t;\n\n"},
    {"trigger Sybase ASA to SQL Server without delimiter", 8, kMssql, kSybaseAsa, "GO", "CREATE TRIGGER t",
     "CREATE TRIGGER t\n\n", false, "", "", "", "1"},
    {"trigger Sybase ASA to SQL Server with delimiter", 8, kMssql, kSybaseAsa, "GO", "CREATE TRIGGER t",
     "CREATE TRIGGER tGO\n\n"},
    {"trigger SQL Server subtype 1", 8, Db(2, 1), kOra, "GO", "CREATE TRIGGER t", "CREATE TRIGGER t\n\n"},
    {"trigger delimited", 8, kMssql, kOra, "GO", "CREATE TRIGGER t", "CREATE TRIGGER tGO\n\n"},
    // Packages.
    {"package Oracle slash", 9, kOra, kDb2, ";", "CREATE PACKAGE p", "CREATE PACKAGE p\n/\n\n"},
    {"package ANTS go", 9, kAnts, kOra, ";", "CREATE PACKAGE p", "CREATE PACKAGE p\nGO\n\n"},
    {"package MariaDB", 9, kMaria, kOra, ";", "CREATE PACKAGE p \n", "CREATE PACKAGE p\nDELIMITER ;\n"},
    {"package HANA hash", 9, kHana, kOra, ";", "CREATE PACKAGE p", "CREATE PACKAGE p\n#\n\n"},
    {"package plain on Neoview", 9, Db(21), kOra, ";", "CREATE PACKAGE p", "CREATE PACKAGE p\n\n"},
    {"package plain on PostgreSQL", 9, kPg, kOra, ";", "CREATE SCHEMA p;", "CREATE SCHEMA p;\n\n"},
    {"package HANA ending with delimiter", 9, kHana, kOra, "@", "CREATE PACKAGE p@\t\n", "CREATE PACKAGE p@\t\n\n\n"},
    {"package delimited", 9, kMssql, kOra, "GO", "CREATE PACKAGE p", "CREATE PACKAGE pGO\n\n"},
    {"package commented", 9, kMssql, kOra, "GO", "-- CREATE PACKAGE p", "-- CREATE PACKAGE p\n", false, "1"},
    // User-defined types, macros, events, exceptions, others.
    {"type Oracle slash", 12, kOra, kDb2, ";", "CREATE TYPE t", "CREATE TYPE t\n/\n\n"},
    {"type plain on PostgreSQL", 12, kPg, kOra, ";", "CREATE TYPE t;", "CREATE TYPE t;\n\n"},
    {"type delimited", 12, kMssql, kOra, "GO", "CREATE TYPE t", "CREATE TYPE tGO\n\n"},
    {"macro delimited", 14, kTeradata, kOra, ";", "CREATE MACRO m", "CREATE MACRO m;\n\n"},
    {"event delimited", 16, kMysql8, kOra, ";", "CREATE EVENT e", "CREATE EVENT e;\n\n"},
    {"exception bare on PostgreSQL", 15, kPg, kOra, ";", "-- exception e", "-- exception e"},
    {"exception delimited", 15, kMssql, kOra, ";", "-- exception e", "-- exception e;\n\n"},
    {"data type gets nothing", 32, kPg, kOra, ";", "int4", ""},
};

TEST(ObjectBody, EndingsByTypeAndTarget)
{
    for (const Row& row : kRows) {
        BodyInputs in;
        in.type = row.type;
        in.target = row.target;
        in.source = row.source;
        in.delimiter = row.delimiter;
        in.createdInTranslator = row.created;
        in.targetCommented = row.commented;
        in.withoutDelimiter = row.withoutDelimiter;
        in.exclude = row.exclude;
        in.doNotAddDelimiter = row.doNotAddDelimiter;
        std::string out = "-- header\n";
        AppendBody(in, row.text, out);
        EXPECT_EQ(out, std::string("-- header\n") + row.expected) << row.rule;
    }
}

TEST(ObjectBody, SynonymDelimiterFlag)
{
    BodyInputs in;
    in.type = 3;
    in.target = kMysql8;
    in.source = kOra;
    in.delimiter = ";";
    std::string out;
    EXPECT_TRUE(AppendBody(in, "CREATE FUNCTION f() RETURNS INT RETURN 1", out));
    EXPECT_FALSE(AppendBody(in, "CREATE VIEW v AS SELECT 1", out));
    in.target = kPg;
    EXPECT_FALSE(AppendBody(in, "CREATE PROCEDURE p", out));
}

TEST(ObjectBody, ViewOfLogicalTableForSqlServer)
{
    BodyInputs in;
    in.type = 2;
    in.target = kMssql;
    in.source = Db(0, 2);
    in.delimiter = "GO";
    in.logicalTable = "Yes";
    in.viewUniqueIndex = "1";
    std::string out;
    AppendBody(in, "CREATE VIEW v AS SELECT 1", out);
    EXPECT_EQ(out, "\nSET QUOTED_IDENTIFIER ON\nGO\n\nCREATE VIEW v AS SELECT 1\nGO\n\n");
}

} // namespace
