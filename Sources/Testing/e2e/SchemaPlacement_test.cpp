// Where a run puts its objects, run as a user runs it: bin/Morvane reads a
// real PostgreSQL 15 or MariaDB source, bin/VQImLA loads the scripts with
// the real clients. /OSN names the target schema (PostgreSQL) or database
// (MariaDB) of every object, view bodies and load commands included; /EMPS
// writes names without a schema, so that they land where the import's
// connection points (/TD), as MariaDB's names do when the run names a
// database and neither switch. Beside each target lives a table of the same
// name in the schema or database named after the source, holding rows that
// no run may touch: a DROP reaches only what the user named. Each leg runs
// twice into the same target (a user's rerun) and must leave the same rows.
#include "support/DbServers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

const char* kPsqlOdbc = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";
const char* kMariaDbOdbc = "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so";
const char* kRole = "sp_writer";

// The source's hostile names: quotes of both dialects, a statement end and
// a comment start, and a view whose body names both tables with their
// schema.
const std::string kOdd = "Odd \"Lines\" `q;--";
const std::string kView = "Big \"Orders\"";
// A target schema whose name would end a statement and open another when
// written unquoted (no single quote: the command line passes it).
const std::string kOddSchema = "Re \"st\"; x";

std::string PgIdent(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string PgLiteral(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string MyIdent(const std::string& name)
{
    std::string out = "`";
    for (char c : name)
        out += c == '`' ? std::string("``") : std::string(1, c);
    return out + "`";
}

std::string MyLiteral(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "'";
}

const std::string kSource =
    "CREATE TABLE public.customers (id int PRIMARY KEY, name text NOT NULL, amount numeric(8,2), note text);"
    "CREATE TABLE public." + PgIdent(kOdd) + " (id int PRIMARY KEY, name text, amount numeric(8,2), note text,"
    " customer_id int REFERENCES public.customers (id));"
    "CREATE VIEW public." + PgIdent(kView) + " AS SELECT o.id, c.name FROM public." + PgIdent(kOdd) +
    " o JOIN public.customers c ON c.id = o.customer_id;"
    "INSERT INTO public.customers VALUES (1, 'Ann', 12.50, NULL), (2, 'Bé''s \"shop\"', 0.01, E'tab\\there'),"
    " (3, 'back\\slash €', -3.00, 'x;--');"
    "INSERT INTO public." + PgIdent(kOdd) + " VALUES (10, 'first', 1.00, NULL, 1), (11, 'second', 2.00, 'n', 2),"
    " (12, 'third', NULL, E'two\\nlines', 2);";

// The tables and the view of every copy, with the columns a digest reads.
struct Relation {
    std::string name;
    std::string columns;
};
const std::vector<Relation> kRelations = {
    {"customers", "id, name, amount, note"},
    {kOdd, "id, name, amount, note, customer_id"},
    {kView, "id, name"},
};

// A digest of every row in key order, which both servers compute alike
// (NULL left out of the row by concat_ws on both).
std::string PgDigest(PgServer& pg, const std::string& database, const std::string& schema, const Relation& r)
{
    return pg.query("SELECT coalesce(md5(string_agg(concat_ws('|', " + r.columns + "), E'\\n' ORDER BY id)), '-')"
                    " FROM " + PgIdent(schema) + "." + PgIdent(r.name),
                    database);
}

std::string MyDigest(MariaDbServer& my, const std::string& database, const Relation& r)
{
    return my.query("SELECT COALESCE(MD5(GROUP_CONCAT(CONCAT_WS('|', " + r.columns +
                    ") ORDER BY id SEPARATOR '\\n')), '-') FROM " + MyIdent(database) + "." + MyIdent(r.name));
}

std::string PgRelations(PgServer& pg, const std::string& database, const std::string& schema)
{
    return pg.query("SELECT coalesce(string_agg(c.relname || ':' || c.relkind::text, ',' ORDER BY c.relname COLLATE \"C\"), '')"
                    " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                    " WHERE n.nspname = " + PgLiteral(schema) + " AND c.relkind IN ('r', 'v')",
                    database);
}

std::string MyRelations(MariaDbServer& my, const std::string& database)
{
    return my.query("SELECT COALESCE(GROUP_CONCAT(CONCAT(TABLE_NAME, ':', IF(TABLE_TYPE = 'VIEW', 'v', 'r'))"
                    " ORDER BY CAST(TABLE_NAME AS BINARY) SEPARATOR ','), '') FROM information_schema.TABLES"
                    " WHERE TABLE_SCHEMA = " + MyLiteral(database));
}

// What every copy holds: the three relations, in the catalogues' order.
std::string ExpectedRelations()
{
    std::vector<std::string> names;
    for (const Relation& r : kRelations)
        names.push_back(r.name + (r.name == kView ? ":v" : ":r"));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

struct Step {
    int exitCode = -1;
    std::string output;
};

Step RunIn(const fs::path& folder, const fs::path& config, const std::string& environment, const std::string& command)
{
    const std::string f = folder.string();
    const std::string line = "cd '" + f + "' && ODBCINI='" + config.string() + "/odbc.ini' ODBCSYSINI='" +
                             config.string() + "' " + environment + " ASAN_OPTIONS=detect_leaks=0 " + command +
                             " </dev/null >'" + f + "/step.txt' 2>&1";
    const int status = std::system(line.c_str());
    Step step;
    step.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    step.output = readFile(folder / "step.txt");
    return step;
}

enum class Server { PostgreSql, MariaDb };

// One leg of the table below: where it reads, what it names, where its
// objects must land, and the canary it must leave alone.
struct Leg {
    const char* name;
    Server source;
    std::string dsn;
    std::string selection;
    Server target;
    std::string targetDatabase;  // /TD
    std::string placement;       // the switches under test
    std::string iniText;         // the options file, as the wizard writes it
    std::string landsIn;         // PostgreSQL schema or MariaDB database
};

} // namespace

TEST(SchemaPlacement, OsnAndEmpsPlaceEveryObjectAndTouchNothingElse)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    std::random_device device;
    const std::string password = "Sp" + std::to_string(device() % 1000000) + "'x";
    setenv("SP_PASSWORD", password.c_str(), 1);

    pg.query("CREATE DATABASE sp_source");
    pg.query(kSource, "sp_source");
    pg.query("CREATE DATABASE sp_back; CREATE DATABASE sp_emps");
    // PostgreSQL's schema for an /OSN run is the user's to make, as the
    // README says; the canaries sit in the schema named after the source
    // database, where a run without /OSN would have gone.
    pg.query("CREATE SCHEMA restored; CREATE SCHEMA " + PgIdent(kOddSchema), "sp_back");
    for (const char* database : {"sp_back", "sp_emps"})
        pg.query("CREATE SCHEMA shop_copy; CREATE TABLE shop_copy.customers (id int, canary text);"
                 " INSERT INTO shop_copy.customers VALUES (99, 'keep me')",
                 database);
    const std::string wizardDatabase = "wiz`copy;--";
    my.query("CREATE DATABASE shop_copy CHARACTER SET utf8mb4; CREATE DATABASE emps_copy CHARACTER SET utf8mb4;"
             " CREATE DATABASE td_copy CHARACTER SET utf8mb4;"
             " CREATE DATABASE " + MyIdent(wizardDatabase) + " CHARACTER SET utf8mb4;"
             " CREATE DATABASE public CHARACTER SET utf8mb4;"
             " CREATE TABLE public.customers (id int, canary text); INSERT INTO public.customers VALUES (99, 'keep me');"
             " CREATE USER '" + std::string(kRole) + "'@'127.0.0.1' IDENTIFIED BY " + MyLiteral(password) +
             "; GRANT ALL ON *.* TO '" + kRole + "'@'127.0.0.1'; SET GLOBAL local_infile = 1;");
    const std::string pgCanary = pg.query("SELECT md5(string_agg(id || canary, ',')) FROM shop_copy.customers", "sp_back");
    const std::string myCanary = my.query("SELECT MD5(GROUP_CONCAT(id, canary)) FROM public.customers");

    std::map<std::string, std::string> sourceDigests;
    for (const Relation& r : kRelations)
        sourceDigests[r.name] = PgDigest(pg, "sp_source", "public", r);
    ASSERT_EQ(pg.query("SELECT count(*) FROM public." + PgIdent(kOdd), "sp_source"), "3");

    TempDir work;
    std::ofstream(work / "odbcinst.ini");
    std::ofstream(work / "odbc.ini") << "[sp_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                     << pg.port() << "\nDatabase=sp_source\nUsername=" << pg.user() << "\n"
                                     << "[sp_copy]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                     << my.port() << "\nDatabase=shop_copy\n";
    const std::string pgTarget = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1:" + std::to_string(pg.port()) + " /TU=postgres";
    const std::string myTarget = "/TARGET=MariaDB /TH=127.0.0.1:" + std::to_string(my.port()) + " /TU=" + kRole;
    const Leg legs[] = {
        {"public into a named MariaDB database", Server::PostgreSql, "sp_source", "'/T=public.*' '/V=public.*'",
         Server::MariaDb, "shop_copy", "/OSN=shop_copy", "", "shop_copy"},
        {"that database back into a named PostgreSQL schema", Server::MariaDb, "sp_copy",
         "'/T=shop_copy.*' '/V=shop_copy.*'", Server::PostgreSql, "sp_back", "/OSN=restored", "", "restored"},
        {"public without schema names into the connected database", Server::PostgreSql, "sp_source",
         "'/T=public.*' '/V=public.*'", Server::MariaDb, "emps_copy", "/EMPS", "", "emps_copy"},
        // Neither switch: the database the run names for MariaDB is where
        // its objects go, not one named after the source's schema.
        {"public into the database the run connects to", Server::PostgreSql, "sp_source",
         "'/T=public.*' '/V=public.*'", Server::MariaDb, "td_copy", "", "", "td_copy"},
        {"MariaDB without schema names into the search path", Server::MariaDb, "sp_copy",
         "'/T=shop_copy.*' '/V=shop_copy.*'", Server::PostgreSql, "sp_emps", "/EMPS", "", "public"},
        // The wizard's "Change schema names to" is the options file's
        // outschema; a database other than the connection's, with a name
        // that needs quoting.
        {"a target schema from the options file", Server::PostgreSql, "sp_source", "'/T=public.*' '/V=public.*'",
         Server::MariaDb, "shop_copy", "", "[DDL]\nEMPTY_SCHEMA=No\nOUTSCHEMA=" + wizardDatabase + "\n",
         wizardDatabase},
        // The wizard's "Remove schema names in SQL objects: Yes".
        {"schema names removed by the options file", Server::MariaDb, "sp_copy", "'/T=shop_copy.*' '/V=shop_copy.*'",
         Server::PostgreSql, "sp_emps", "", "[DDL]\nEMPTY_SCHEMA=Yes\n", "public"},
        {"a PostgreSQL schema that needs quoting", Server::MariaDb, "sp_copy", "'/T=shop_copy.*' '/V=shop_copy.*'",
         Server::PostgreSql, "sp_back", "'/OSN=" + kOddSchema + "'", "", kOddSchema},
    };

    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        const fs::path out = work / leg.name;
        fs::create_directories(out);
        const fs::path ini = out / "morvane.ini";
        std::ofstream(ini) << leg.iniText;
        const std::string sourceLogin = leg.source == Server::PostgreSql ? "/U=postgres" : "/U=" + std::string(kRole);
        const std::string targetArgs =
            (leg.target == Server::PostgreSql ? pgTarget : myTarget) + " /TD='" + leg.targetDatabase + "'";
        const Step convert = RunIn(
            out, work.path(),
            std::string("MORVANE_SOURCE_PASSWORD=") + (leg.source == Server::MariaDb ? "\"$SP_PASSWORD\"" : "") +
                " MORVANE_TARGET_PASSWORD=" + (leg.target == Server::MariaDb ? "\"$SP_PASSWORD\"" : ""),
            "'" MORVANE_BIN_DIR "/Morvane' /D=" + leg.dsn + " " + sourceLogin + " " + leg.selection + " " + targetArgs +
                " " + leg.placement + " '/INI=" + ini.string() + "' /IMPS=Unix '/DIR=" + out.string() + "/'");
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        ASSERT_EQ(convert.exitCode, 0) << convert.output << log;
        ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << convert.output << log;

        // The first import into an empty target, then the rerun into the
        // target it filled.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run == 1 ? "first import" : "rerun");
            const Step import = RunIn(out, work.path(), "",
                                      "'" MORVANE_BIN_DIR "/VQImLA' '/BAT=" + out.string() + "/morvane_all.sh' /D=" +
                                          (leg.target == Server::PostgreSql ? "PostgreSQL" : "MariaDB") + " /RPT");
            std::string scripts;
            for (const auto& entry : fs::directory_iterator(out))
                if (entry.path().extension() == ".sql" || entry.path().extension() == ".ldi" ||
                    entry.path().extension() == ".log")
                    scripts += entry.path().filename().string() + ":\n" + readFile(entry.path()) + "\n";
            EXPECT_EQ(import.exitCode, 0) << import.output << scripts;

            if (leg.target == Server::PostgreSql) {
                EXPECT_EQ(PgRelations(pg, leg.targetDatabase, leg.landsIn), ExpectedRelations()) << scripts;
                for (const Relation& r : kRelations)
                    EXPECT_EQ(PgDigest(pg, leg.targetDatabase, leg.landsIn, r), sourceDigests[r.name]) << r.name;
                EXPECT_EQ(pg.query("SELECT md5(string_agg(id || canary, ',')) FROM shop_copy.customers",
                                   leg.targetDatabase),
                          pgCanary);
                EXPECT_EQ(PgRelations(pg, leg.targetDatabase, "shop_copy"), "customers:r");
            } else {
                EXPECT_EQ(MyRelations(my, leg.landsIn), ExpectedRelations()) << scripts;
                for (const Relation& r : kRelations)
                    EXPECT_EQ(MyDigest(my, leg.landsIn, r), sourceDigests[r.name]) << r.name;
            }
            // Nothing of any run reaches the database named after the
            // PostgreSQL source's schema.
            EXPECT_EQ(my.query("SELECT MD5(GROUP_CONCAT(id, canary)) FROM public.customers"), myCanary);
            EXPECT_EQ(MyRelations(my, "public"), "customers:r");
        }
    }
    // The /OSN legs leave the schema of PostgreSQL's default search path
    // as they found it.
    EXPECT_EQ(PgRelations(pg, "sp_back", "public"), "");
    unsetenv("SP_PASSWORD");
}
