// The psql lines and \COPY command files of the PostgreSQL writer, as text
// and against a throwaway PostgreSQL.
#include "ddl/writers/postgresql/CPostgreSQL_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"
#include "reading/scripts/WrittenScriptCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace ddltest {
namespace {

class PostgreSQLWriter : public ::testing::Test, public WriterWorld {
protected:
    PostgreSQLWriter()
    {
        host.SetDelimiters("|", "\n", "\\n");
        host.login["postgre/database"] = "d";
        host.login["postgre/user"] = "u";
        host.ini["postgre/HOST"] = "db1";
    }
    std::string Ddl(const char* base, const char* suffix, bool announce, int type, const char* section = nullptr)
    {
        Vqe::U8CString out;
        MakeWriter("CPostgreSQL_DDL_Writer", host, exporter, section)->WriteDDLScript(out, base, suffix, announce, type);
        return out.c_str();
    }
    std::string Load(const char* section = nullptr)
    {
        Vqe::U8CString out;
        MakeWriter("CPostgreSQL_DDL_Writer", host, exporter, section)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(PostgreSQLWriter, DdlCommandLines)
{
    host.ini["postgre/trusted_connection"] = "YES";
    struct Case {
        short system;
        const char* base;
        const char* suffix;
        bool announce;
        int type;
        const char* port;
        const char* expected;
    } cases[] = {
        {2, "T1", "_ddl", true, -1, "",
         "the PostgreSQL command line utility\n\npsql -X -v ON_ERROR_STOP=1 -h db1 -U u -d d --file T1_ddl.sql >> T1.log\n\necho Exit code = $?\n"},
        {1, "T1", "", false, 7, "", "psql.exe -X -v ON_ERROR_STOP=1 -h db1 -U u -d d --file T1.sql >> T1.log\n"},
        {1, "T1", "_idx", false, -1, "5433",
         "psql.exe -X -v ON_ERROR_STOP=1 -h db1 -U u -p 5433 -d d --file T1_idx.sql >> T1.log\n\nset /A exit_code+=%errorlevel%"},
        {1, "my table", "_tab", false, 0, "", "psql.exe -X -v ON_ERROR_STOP=1 -h db1 -U u -d d --file \"my table_tab.sql\" >> \"my table.log\"\n\nset /A exit_code+=%errorlevel%"},
        {2, "my table", "_tab", false, 5, "",
         "psql -X -v ON_ERROR_STOP=1 -h db1 -U u -d d --file 'my table_tab.sql' >> 'my table.log'\n\necho Exit code = $?\n"},
        {2, "a'b$(x)", "", false, 6, "",
         "psql -X -v ON_ERROR_STOP=1 -h db1 -U u -d d --file 'a'\\''b$(x).sql' >> 'a'\\''b$(x).log'\n\necho Exit code = $?\n"},
        // A script part of a run from a database (the collation's) stops;
        // psql reads it in UTF-8 whatever the locale.
        {2, "create_collation", "", false, 13, "",
         "PGCLIENTENCODING=UTF8 psql -X -v ON_ERROR_STOP=1 -h db1 -U u -d d --file create_collation.sql >> create_collation.log\n\necho Exit code = $?\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        host.SetSystem(c.system);
        host.ini["postgre/PORT"] = c.port;
        EXPECT_EQ(Ddl(c.base, c.suffix, c.announce, c.type), c.expected);
    }
}

// A converted script of a files run goes on past a refused statement:
// psql names each one, and the statements after it still run; psql's own
// exit code (0) is not the part's, which is 3 when psql's error output
// holds an error (the e2e tests run it). Every other part of such a run
// stops at its first error.
TEST_F(PostgreSQLWriter, TheScriptPartOfAFilesRunGoesOnPastARefusedStatement)
{
    host.ini["postgre/trusted_connection"] = "YES";
    host.SetDatasource("FIXED");
    host.SetSystem(2);
    const std::string shop = Ddl("shop", "", false, 13);
    EXPECT_NE(shop.find("\nPGCLIENTENCODING=UTF8 psql -X -v ON_ERROR_STOP=0 -h db1 -U u -d d --file shop.sql >> shop.log 2> shop.err\n"),
              std::string::npos)
        << shop;
    EXPECT_TRUE(shop.ends_with("\necho Exit code = $morvane_part_exit\n")) << shop;
    EXPECT_EQ(Ddl("v1", "", false, 2), "psql -X -v ON_ERROR_STOP=1 -h db1 -U u -d d --file v1.sql >> v1.log\n\necho Exit code = $?\n");
}

// The command file's part of such a script ends as the shell script's
// does: psql's exit code when it failed, else 3 when its error output,
// kept in the part's .err file and shown, holds an error; the names quoted
// as cmd.exe reads them (a percent sign doubled, operators inside double
// quotes). Without a script whose blocks were all given their notes (none
// here), it names the rolled-back blocks itself. The e2e tests run it in a
// Windows command interpreter.
TEST_F(PostgreSQLWriter, TheCommandFilePartOfAFilesRunEndsWithThreeWhenPsqlReportedAnError)
{
    host.ini["postgre/trusted_connection"] = "YES";
    host.SetDatasource("FIXED");
    host.SetSystem(1);
    struct Case {
        const char* base;
        const char* sql;
        const char* log;
        const char* err;
        std::string shown;  // the name as an echo line shows it
    } cases[] = {
        {"shop", "shop.sql", "shop.log", "shop.err", "shop"},
        {"my table", "\"my table.sql\"", "\"my table.log\"", "\"my table.err\"", "my table"},
        {"50%x & (b)^!", "\"50%%x & (b)^!.sql\"", "\"50%%x & (b)^!.log\"", "\"50%%x & (b)^!.err\"",
         "50%%x ^& ^(b^)^^!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const std::string err = c.err;
        const std::string find = "find \"ERROR:\" < " + err + " > nul\n";
        EXPECT_EQ(Ddl(c.base, "", false, 13),
                  "set PGCLIENTENCODING=UTF8\npsql.exe -X -v ON_ERROR_STOP=0 -h db1 -U u -d d --file " + std::string(c.sql) + " >> " + c.log +
                      " 2> " + err + "\nset morvane_part_exit=%errorlevel%\ntype " + err + " 1>&2\n" + find +
                      "if not errorlevel 1 if \"%morvane_part_exit%\"==\"0\" set morvane_part_exit=3\n"
                      "setlocal disabledelayedexpansion\n" + find + "if not errorlevel 1 echo psql:" + c.shown +
                      ".sql: ERROR:  any transaction block of the script that held a refused statement was rolled "
                      "back at its COMMIT: no statement of such a block was imported, those before the refused one "
                      "included ^(its log, " + c.shown + ".log, shows ROLLBACK for each such block^) 1>&2\nendlocal\n");
    }
}

TEST_F(PostgreSQLWriter, EmptyConnectionValuesLeaveTheirOptionsOut)
{
    host.ini.clear();
    host.login.clear();
    EXPECT_EQ(Ddl("T1", "_cns", false, -1), "psql -X -v ON_ERROR_STOP=1 --file T1_cns.sql >> T1.log\n\necho Exit code = $?\n");
}

TEST_F(PostgreSQLWriter, KindTwoReadsItsOwnSection)
{
    host.login["postgrespro/user"] = "pro";
    host.ini["postgrespro/HOST"] = "h2";
    EXPECT_EQ(Ddl("T1", "_ddl", false, -1, "postgrespro"),
              "psql -X -v ON_ERROR_STOP=1 -h h2 -U pro --file T1_ddl.sql >> T1.log\n\necho Exit code = $?\n");
}

TEST_F(PostgreSQLWriter, TwoPartsAndAConflictFileGiveThreeCopies)
{
    host.SetParts(1, true);
    const std::string text = Load();
    ExpectWriterGolden("postgresql", "load_unix.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    EXPECT_EQ(host.GetDelDataFilePartCurrent(), 1);
    const std::string folder = dir.path().string() + "/";
    for (const char* base : {"orders", "orders2", "orders_del"})
        EXPECT_EQ(Read(std::string(base) + ".ldi"),
                  "\\COPY public.orders FROM '" + folder + base + ".txt'     WITH      DELIMITER AS '|'\n");
}

// Load lines the rules' translation changed (a word of the writer's taken
// out of its single quotes) are refused by the word, on both import
// systems; the writer's own lines pass.
TEST_F(PostgreSQLWriter, LoadLinesTheRulesChangedAreRefusedByTheirWord)
{
    host.login["postgre/user"] = "u`touch x`";
    host.translateScript = [](const Vqe::U8CString& text) {
        std::string out = text.c_str();
        for (std::size_t at = out.find("'u`touch x`'"); at != std::string::npos; at = out.find("'u`touch x`'", at))
            out.replace(at, 12, "u`touch x`");
        for (std::size_t at = out.find("\"u`touch x`\""); at != std::string::npos; at = out.find("\"u`touch x`\"", at))
            out.replace(at, 12, "u`touch x`");
        return Vqe::U8CString(out.c_str());
    };
    for (const short system : {2, 1}) {
        SCOPED_TRACE(system == 2 ? "Unix" : "Windows");
        host.SetSystem(system);
        try {
            const std::string lines = Load();
            ADD_FAILURE() << "the load lines were written: " << lines;
        } catch (const DDL::RefusedScript& refused) {
            EXPECT_EQ(refused.Fault().name, system == 2 ? "'u`touch x`'" : "\"u`touch x`\"");
        }
    }
    host.translateScript = nullptr;
    host.SetSystem(2);
    EXPECT_NE(Load().find(" -U 'u`touch x`' -d d --file orders.ldi"), std::string::npos) << Load();
}

// A \COPY file whose table the rules wrote in the MySQL family's back
// quotes (a shell command in a psql meta-command) is not written, and the
// table's import script fails naming the file and the name.
TEST_F(PostgreSQLWriter, ACopyFileNamingTheTableInBackQuotesIsNotWritten)
{
    host.translateScript = [](const Vqe::U8CString& text) {
        std::string out = text.c_str();
        const std::size_t at = out.find("public.orders");
        if (at != std::string::npos)
            out.replace(at, 13, "`public`.`orders`");
        return Vqe::U8CString(out.c_str());
    };
    try {
        Load();
        ADD_FAILURE() << "the load file was written";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("orders.ldi names public wrongly: the script names it in the MySQL "
                                                 "family's back quotes, which PostgreSQL does not read as a name; the "
                                                 "file is not written"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "orders.ldi"));
}

TEST_F(PostgreSQLWriter, WindowsLoadLinesKeepTheRunningExitCode)
{
    host.SetSystem(1);
    host.SetParts(0, true, 1);
    host.utf8 = true;
    ExpectWriterGolden("postgresql", "load_windows.bat.txt", Load());
    // One data part, then the conflict file's two parts.
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    EXPECT_EQ(host.GetDelDataFilePartCurrent(), 2);
    EXPECT_NE(Read("orders_del2.ldi").find("WITH ENCODING 'UTF8'       DELIMITER"), std::string::npos);
}

TEST_F(PostgreSQLWriter, EncodingClauseByTargetVersion)
{
    host.utf8 = true;
    for (auto [major, minor, clause] : {std::tuple{7, 4, " ENCODING 'UNICODE' "}, std::tuple{8, 0, " ENCODING 'UNICODE' "},
                                        std::tuple{8, 1, " ENCODING 'UTF8' "}, std::tuple{15, 0, " ENCODING 'UTF8' "}}) {
        host.SetTarget(VQDB_DB_POSTGRESQL, 0, major, minor);
        Load();
        EXPECT_NE(Read("orders.ldi").find(std::string("WITH") + clause + "      DELIMITER"), std::string::npos)
            << major << "." << minor;
    }
}

TEST_F(PostgreSQLWriter, CsvDataFileKeepsItsExtensionBeforeLdi)
{
    host.extension = ".csv";
    EXPECT_NE(Load().find("--file orders.csv.ldi"), std::string::npos);
    EXPECT_NE(Read("orders.csv.ldi").find("orders.csv'"), std::string::npos);
}

TEST_F(PostgreSQLWriter, QuotesInTheDataPathAreDoubledInTheLiteral)
{
    host.dataFolder = "/data/it's here";
    host.SetDelimiters("'", "\n", "\\n");
    Load();
    EXPECT_EQ(Read("orders.ldi"),
              "\\COPY public.orders FROM '/data/it''s here/orders.txt'     WITH      DELIMITER AS ''''\n");
}

TEST_F(PostgreSQLWriter, ACommandFileThatCannotBeWrittenStillGetsItsCall)
{
    host.SetFolder((dir.path() / "missing").string());
    EXPECT_NE(Load().find("--file orders.ldi"), std::string::npos);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 0);
}

TEST_F(PostgreSQLWriter, TheClientEncodingTable)
{
    EXPECT_STREQ(DDL::PostgreSQLClientEncoding(1252), "WIN1252");
    EXPECT_STREQ(DDL::PostgreSQLClientEncoding(65001), "UTF8");
    EXPECT_STREQ(DDL::PostgreSQLClientEncoding(28605), "LATIN9");
    EXPECT_EQ(DDL::PostgreSQLClientEncoding(0), nullptr);
}

} // namespace
} // namespace ddltest

namespace ddltest {
namespace {

// The redirection follows the numbers of "target_version", and only a
// trusted connection ("YES") goes without it; kind 2 still asks about the
// password of "postgre".
TEST_F(PostgreSQLWriter, PasswordRedirectionByVersionAndTrust)
{
    host.login["postgre/pwd"] = "secret";
    struct Case {
        const char* trusted;
        const char* version;
        bool redirected;
    } cases[] = {
        {nullptr, "8.0", true}, {"NO", "8.0", true}, {"AUTO", "8.0", true}, {"YES", "8.0", false},
        {nullptr, "9.6", false}, {nullptr, "10.0", false}, {nullptr, "8.1.3", true}, {nullptr, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trusted ? c.trusted : "-") + " " + c.version);
        if (c.trusted)
            host.ini["postgre/trusted_connection"] = c.trusted;
        else
            host.ini.erase("postgre/trusted_connection");
        host.ini["common/target_version"] = c.version;
        const std::string line = Ddl("T1", "_ddl", false, -1);
        EXPECT_EQ(line.find(">> T1.log < password.info\n") != std::string::npos, c.redirected) << line;
        EXPECT_EQ(Load().find("--file orders.ldi < password.info\n") != std::string::npos, c.redirected);
    }
    host.ini["common/target_version"] = "8.0";
    host.ini.erase("postgre/trusted_connection");
    host.login["postgrespro/user"] = "pro";
    EXPECT_NE(Ddl("T1", "", false, -1, "postgrespro").find(" < password.info"), std::string::npos);
    host.login.erase("postgre/pwd");
    host.login["postgrespro/pwd"] = "other";
    EXPECT_EQ(Ddl("T1", "", false, -1, "postgrespro").find(" < password.info"), std::string::npos);
}

} // namespace
} // namespace ddltest
