// Files of SQL taken the whole road a user takes them: bin/Morvane converts
// one script (written in the style of a dialect's dump tool: sqlite3's
// .dump, pg_dump --inserts, mariadb-dump) for a target named with its
// connection, and bin/VQImLA runs the general script it wrote into an empty
// database of a throwaway server. The script's own dialect runs it too (in
// sqlite3, or on the other throwaway server) to give the rows it means;
// every row of every table of the target must be those, value for value
// (texts as the hex of their bytes, so that quotes, backslashes, line breaks
// and characters beyond ASCII are compared byte for byte). A general script
// that calls a part that is gone makes VQImLA fail, naming the part.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

enum class Dialect { PostgreSQL, MariaDB, SQLite };

// The values every script holds, in its dialect's own spelling: a quote and
// double quotes, backslashes (also doubled and before a quote), a line
// break, a tab, letters of two and three bytes and one of four, the word
// NULL, an empty text beside a NULL.
const char* kSqliteDump =
    "PRAGMA foreign_keys=OFF;\n"
    "BEGIN TRANSACTION;\n"
    "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT, extra TEXT);\n"
    "INSERT INTO notes VALUES(1,'O''Brien said \"hi\"','C:\\path\\\\to\\''');\n"
    "INSERT INTO notes VALUES(2,'first line\nsecond line',NULL);\n"
    "INSERT INTO notes VALUES(3,replace('tab\tand\\nnewline','\\n',char(10)),'');\n"
    "INSERT INTO notes VALUES(4,'Z\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80','NULL');\n"
    "INSERT INTO notes VALUES(5,NULL,NULL);\n"
    "CREATE TABLE tags(id INTEGER PRIMARY KEY, note_id INTEGER REFERENCES notes(id), label TEXT NOT NULL);\n"
    "INSERT INTO tags VALUES(1,1,'a\\b');\n"
    "INSERT INTO tags VALUES(2,4,'\xC3\xA9t\xC3\xA9 ''quoted''');\n"
    "COMMIT;\n";

const char* kPgDump =
    "--\n-- PostgreSQL database dump\n--\n\n"
    "SET statement_timeout = 0;\n"
    "SET lock_timeout = 0;\n"
    "SET client_encoding = 'UTF8';\n"
    "SET standard_conforming_strings = on;\n"
    "SELECT pg_catalog.set_config('search_path', '', false);\n"
    "SET check_function_bodies = false;\n"
    "SET client_min_messages = warning;\n\n"
    "SET default_tablespace = '';\n\n"
    "SET default_table_access_method = heap;\n\n"
    "--\n-- Name: notes; Type: TABLE; Schema: public; Owner: -\n--\n\n"
    "CREATE TABLE public.notes (\n"
    "    id integer NOT NULL,\n"
    "    body text,\n"
    "    extra character varying(200)\n"
    ");\n\n"
    "CREATE TABLE public.tags (\n"
    "    id integer NOT NULL,\n"
    "    note_id integer,\n"
    "    label text NOT NULL\n"
    ");\n\n"
    "--\n-- Data for Name: notes; Type: TABLE DATA; Schema: public; Owner: -\n--\n\n"
    "INSERT INTO public.notes VALUES (1, 'O''Brien said \"hi\"', 'C:\\path\\\\to\\''');\n"
    "INSERT INTO public.notes VALUES (2, 'first line\nsecond line', NULL);\n"
    "INSERT INTO public.notes VALUES (3, 'tab\tand\nnewline', '');\n"
    "INSERT INTO public.notes VALUES (4, 'Z\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80', 'NULL');\n"
    "INSERT INTO public.notes VALUES (5, NULL, NULL);\n\n"
    "INSERT INTO public.tags VALUES (1, 1, 'a\\b');\n"
    "INSERT INTO public.tags VALUES (2, 4, '\xC3\xA9t\xC3\xA9 ''quoted''');\n\n"
    "ALTER TABLE ONLY public.notes\n    ADD CONSTRAINT notes_pkey PRIMARY KEY (id);\n\n"
    "ALTER TABLE ONLY public.tags\n    ADD CONSTRAINT tags_pkey PRIMARY KEY (id);\n\n"
    "ALTER TABLE ONLY public.tags\n"
    "    ADD CONSTRAINT tags_note_id_fkey FOREIGN KEY (note_id) REFERENCES public.notes(id);\n\n"
    "--\n-- PostgreSQL database dump complete\n--\n\n";

// pg_dump's own form of the same tables: their rows as COPY ... FROM stdin,
// which psql sends as they stand. A row's quote, double quotes and back
// quotes (here around the names of the dump's own tables, before any quote
// of the rows) are data, not SQL a client reads.
const char* kPgCopyDump =
    "--\n-- PostgreSQL database dump\n--\n\n"
    "SET client_encoding = 'UTF8';\n"
    "SET standard_conforming_strings = on;\n"
    "SELECT pg_catalog.set_config('search_path', '', false);\n\n"
    "CREATE TABLE public.notes (\n"
    "    id integer NOT NULL,\n"
    "    body text,\n"
    "    extra character varying(200)\n"
    ");\n\n"
    "CREATE TABLE public.tags (\n"
    "    id integer NOT NULL,\n"
    "    note_id integer,\n"
    "    label text NOT NULL\n"
    ");\n\n"
    "--\n-- Data for Name: notes; Type: TABLE DATA; Schema: public; Owner: -\n--\n\n"
    "COPY public.notes (id, body, extra) FROM stdin;\n"
    "1\tsee `notes`, then O'Brien said \"hi\"\tC:\\\\path\\\\\\\\to\\\\'\n"
    "2\tfirst line\\nsecond line\t\\N\n"
    "3\ttab\\tand\\nnewline\tSELECT * FROM `tags`; -- it's\n"
    "4\tZ\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80\tNULL\n"
    "5\t\\N\t\\N\n"
    "\\.\n\n"
    "COPY public.tags (id, note_id, label) FROM stdin;\n"
    "1\t1\ta\\\\b\n"
    "2\t4\t\xC3\xA9t\xC3\xA9 'quoted' `tags`\n"
    "\\.\n\n"
    "ALTER TABLE ONLY public.notes\n    ADD CONSTRAINT notes_pkey PRIMARY KEY (id);\n\n"
    "ALTER TABLE ONLY public.tags\n    ADD CONSTRAINT tags_pkey PRIMARY KEY (id);\n\n"
    "ALTER TABLE ONLY public.tags\n"
    "    ADD CONSTRAINT tags_note_id_fkey FOREIGN KEY (note_id) REFERENCES public.notes(id);\n\n"
    "--\n-- PostgreSQL database dump complete\n--\n\n";

const char* kMariaDbDump =
    "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
    "/*!40101 SET NAMES utf8mb4 */;\n"
    "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\n"
    "/*!40103 SET TIME_ZONE='+00:00' */;\n"
    "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
    "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n\n"
    "DROP TABLE IF EXISTS `notes`;\n"
    "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
    "/*!40101 SET character_set_client = utf8mb4 */;\n"
    "CREATE TABLE `notes` (\n"
    "  `id` int(11) NOT NULL,\n"
    "  `body` text DEFAULT NULL,\n"
    "  `extra` varchar(200) DEFAULT NULL,\n"
    "  PRIMARY KEY (`id`)\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;\n"
    "/*!40101 SET character_set_client = @saved_cs_client */;\n\n"
    "LOCK TABLES `notes` WRITE;\n"
    "/*!40000 ALTER TABLE `notes` DISABLE KEYS */;\n"
    "INSERT INTO `notes` VALUES (1,'O\\'Brien said \\\"hi\\\"','C:\\\\path\\\\\\\\to\\\\\\''),"
    "(2,'first line\\nsecond line',NULL),(3,'tab\\tand\\nnewline',''),"
    "(4,'Z\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80','NULL'),(5,NULL,NULL);\n"
    "/*!40000 ALTER TABLE `notes` ENABLE KEYS */;\n"
    "UNLOCK TABLES;\n\n"
    "DROP TABLE IF EXISTS `tags`;\n"
    "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
    "/*!40101 SET character_set_client = utf8mb4 */;\n"
    "CREATE TABLE `tags` (\n"
    "  `id` int(11) NOT NULL,\n"
    "  `note_id` int(11) DEFAULT NULL,\n"
    "  `label` text NOT NULL,\n"
    "  PRIMARY KEY (`id`),\n"
    "  KEY `note_id` (`note_id`),\n"
    "  CONSTRAINT `tags_ibfk_1` FOREIGN KEY (`note_id`) REFERENCES `notes` (`id`)\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;\n"
    "/*!40101 SET character_set_client = @saved_cs_client */;\n\n"
    "LOCK TABLES `tags` WRITE;\n"
    "/*!40000 ALTER TABLE `tags` DISABLE KEYS */;\n"
    "INSERT INTO `tags` VALUES (1,1,'a\\\\b'),(2,4,'\xC3\xA9t\xC3\xA9 \\'quoted\\'');\n"
    "/*!40000 ALTER TABLE `tags` ENABLE KEYS */;\n"
    "UNLOCK TABLES;\n"
    "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
    "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n"
    "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n"
    "/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\n";

struct Table {
    const char* name;
    std::vector<const char*> texts;  // the columns after the integer key, read as texts
};

const std::vector<Table> kTables = {{"notes", {"body", "extra"}}, {"tags", {"note_id", "label"}}};

// One line per row: the key, then each column as NULL or the hex of its
// bytes, sorted by the key.
std::string RowsQuery(Dialect dialect, const Table& t)
{
    const bool my = dialect == Dialect::MariaDB;
    auto quoted = [&](const std::string& n) { return my ? "`" + n + "`" : "\"" + n + "\""; };
    std::string select = my ? "concat(" + quoted("id") : quoted("id") + "::text";
    if (dialect == Dialect::SQLite)
        select = quoted("id");
    for (const char* column : t.texts) {
        const std::string n = quoted(column);
        std::string hex;
        switch (dialect) {
        case Dialect::PostgreSQL: hex = "upper(encode(convert_to(" + n + "::text, 'UTF8'), 'hex'))"; break;
        case Dialect::MariaDB: hex = "hex(cast(" + n + " AS char))"; break;
        case Dialect::SQLite: hex = "hex(" + n + ")"; break;
        }
        const std::string value = "CASE WHEN " + n + " IS NULL THEN 'NULL' ELSE " + hex + " END";
        select += my ? ", '|', " + value : " || '|' || " + value;
    }
    if (my)
        select += ")";
    return "SELECT " + select + " FROM " + quoted(t.name) + " ORDER BY " + quoted("id") + ";";
}

std::string Unique(const char* prefix) { return std::string(prefix) + std::to_string(::getpid()); }

struct Case {
    const char* label;
    const char* source;  // as /SOURCE= spells it
    Dialect from;
    Dialect into;
    const char* script;
};

// A source database of its own for each script text a test process runs.
std::string ScriptTag(const std::string& script)
{
    return std::to_string(std::hash<std::string>{}(script) % 1000000007u);
}

// The source database the script of a case is run into.
std::string SourceDatabase(const Case& k)
{
    return Unique(k.from == Dialect::PostgreSQL ? "script_src_pg_" : "script_src_my_") + "_" + ScriptTag(k.script);
}

// The rows the script means: run by its own dialect's client into a fresh
// database (or file) of its own.
std::string SourceRows(const Case& k, const TempDir& folder, const Table& t)
{
    const std::string sql = RowsQuery(k.from, t);
    switch (k.from) {
    case Dialect::SQLite: {
        const std::string file = (folder / "source.db").string();
        if (!fs::exists(file)) {
            const ProcessResult made = morvane::testing::runProcess({"sqlite3", "-bail", file}, k.script);
            if (made.exitCode != 0)
                throw std::runtime_error("sqlite3: " + made.err);
        }
        const ProcessResult rows = morvane::testing::runProcess({"sqlite3", file}, sql);
        if (rows.exitCode != 0)
            throw std::runtime_error("sqlite3: " + rows.err);
        return rows.out;
    }
    case Dialect::PostgreSQL: {
        PgServer& pg = PgServer::instance();
        const std::string db = SourceDatabase(k);
        if (pg.query("SELECT count(*) FROM pg_database WHERE datname = '" + db + "'") == "0") {
            pg.query("CREATE DATABASE " + db);
            const ProcessResult made = pg.psql(k.script, db);
            if (made.exitCode != 0)
                throw std::runtime_error("psql: " + made.err);
        }
        return pg.query(sql, db) + "\n";
    }
    case Dialect::MariaDB: {
        MariaDbServer& my = MariaDbServer::instance();
        const std::string db = SourceDatabase(k);
        if (my.query("SELECT count(*) FROM information_schema.schemata WHERE schema_name = '" + db + "'") == "0") {
            my.query("CREATE DATABASE " + db + " CHARACTER SET utf8mb4");
            const ProcessResult made = my.mysql(k.script, db);
            if (made.exitCode != 0)
                throw std::runtime_error("mariadb: " + made.err);
        }
        return my.query(sql, db) + "\n";
    }
    }
    return {};
}

// The run's folder: the script in in/, the options file with the target's
// port, out/ for what the converter writes; converts the script for the
// target database `db` (empty) of the case's server.
struct Converted {
    fs::path out;
    ProcessResult run;
};

const char* kPassword = "Scr1pt'pass";

// The converter's exit code for a run whose scripts converted but for
// statements written back flagged for manual work.
constexpr int kFlaggedExitCode = 2;

// With `traced`, the run writes its trace (morvane.trc in its folder).
Converted Convert(const Case& k, const TempDir& folder, const std::string& db, const std::string& file = "shop.sql",
                  bool traced = false)
{
    const bool toPg = k.into == Dialect::PostgreSQL;
    const std::string options = toPg ? "[postgre]\nPORT=" + std::to_string(PgServer::instance().port()) + "\n"
                                     : "[mariadb]\nPORT=" + std::to_string(MariaDbServer::instance().port()) + "\n";
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", options);
    fs::create_directories(folder / "in");
    {
        std::ofstream script(folder / "in" / file, std::ios::binary);
        script << k.script;
    }
    std::vector<std::string> args = {std::string("/SOURCE=") + k.source};
    if (traced)
        args.push_back("/TRACE");
    if (toPg)
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + PgServer::instance().user()});
    else
        args.insert(args.end(), {"/TARGET=MariaDB", "/TU=script_writer"});
    args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / file).string(),
                             "/DIR=" + out.string() + "/"});
    return {out, morvane::testing::RunIn(folder.path(), "Morvane", args,
                                         {std::string("MORVANE_TARGET_PASSWORD=") + kPassword})};
}

ProcessResult Import(const Converted& c, Dialect into)
{
    return morvane::testing::RunIn(c.out, "VQImLA",
                                   {"/BAT=" + (c.out / "morvane_all.sh").string(),
                                    into == Dialect::PostgreSQL ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
}

// An empty target database for the case, reached over 127.0.0.1 by the
// account the conversion names.
std::string EmptyTarget(Dialect into)
{
    if (into == Dialect::PostgreSQL) {
        const std::string db = Unique("script_into_pg_");
        PgServer::instance().freshDatabase(db);
        return db;
    }
    const std::string db = Unique("script_into_my_");
    morvane::testing::MakeMariaDbAccount(MariaDbServer::instance(), "script_writer", kPassword, {db});
    return db;
}

std::string TargetRows(Dialect into, const std::string& db, const Table& t)
{
    if (into == Dialect::PostgreSQL)
        return PgServer::instance().query(RowsQuery(into, t), db) + "\n";
    return MariaDbServer::instance().query(RowsQuery(into, t), db) + "\n";
}

// Imports a converted script through the launcher and checks that both
// tables hold the source's rows, byte for byte: notes that many, tags two.
void ExpectEveryRowImported(const Case& k, const TempDir& folder, const std::string& db, const Converted& c,
                            long notesRows)
{
    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        const std::string expected = SourceRows(k, folder, t);
        EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), std::string(t.name) == "notes" ? notesRows : 2);
        EXPECT_EQ(TargetRows(k.into, db, t), expected);
    }
}

const Case kCases[] = {
    {"sqlite3 .dump into PostgreSQL", "SQLite", Dialect::SQLite, Dialect::PostgreSQL, kSqliteDump},
    {"sqlite3 .dump into MariaDB", "SQLite", Dialect::SQLite, Dialect::MariaDB, kSqliteDump},
    {"pg_dump --inserts into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB, kPgDump},
    {"mariadb-dump into PostgreSQL", "MySQL", Dialect::MariaDB, Dialect::PostgreSQL, kMariaDbDump},
    {"pg_dump in COPY form into PostgreSQL", "PostgreSQL", Dialect::PostgreSQL, Dialect::PostgreSQL, kPgCopyDump},
};

class ScriptImport : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ScriptImport, AConvertedScriptLoadsEveryRowThroughTheLauncher)
{
    const Case& k = GetParam();
    TempDir folder;
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run);
    // The general script calls the script's own part, which runs the
    // converted statements with the target's client.
    ASSERT_TRUE(fs::exists(c.out / "shop.sh")) << readFile(c.out / "morvane_all.sh");
    ExpectEveryRowImported(k, folder, db, c, 5);
}

INSTANTIATE_TEST_SUITE_P(Dumps, ScriptImport, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.label; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// Files of the output folder that hold `secret`, one line each ("" none).
std::string FilesHolding(const fs::path& out, const std::string& secret)
{
    std::string holding;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file() && readFile(entry.path()).find(secret) != std::string::npos)
            holding += entry.path().lexically_relative(out).string() + "\n";
    return holding;
}

// The output folder holds no password, after the conversion nor after the
// import: the import takes it from MORVANE_TARGET_PASSWORD again, and one
// without it stops at its password step, naming the variable, before
// anything connects; given the password, the same folder loads every row.
TEST(ScriptImportParts, TheImportTakesThePasswordFromItsEnvironmentAndTheFolderHoldsNone)
{
    for (const Case& k : {kCases[0], kCases[1]}) {
        SCOPED_TRACE(k.label);
        TempDir folder;
        const std::string db = EmptyTarget(k.into);
        const Converted c = Convert(k, folder, db);
        ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run);
        ASSERT_TRUE(fs::exists(c.out / "password_info.sh"));
        EXPECT_EQ(FilesHolding(c.out, kPassword), "");

        for (const char* unset : {"MORVANE_TARGET_PASSWORD=", "MORVANE_TARGET_PWD=stale"}) {
            SCOPED_TRACE(unset);
            // An explicit empty variable stands for one that is not set; a
            // stale MORVANE_TARGET_PWD of the shell is no password either.
            std::vector<std::string> environment = {unset};
            if (std::string(unset).starts_with("MORVANE_TARGET_PWD"))
                environment.push_back("MORVANE_TARGET_PASSWORD=");
            const ProcessResult refused = morvane::testing::RunIn(
                c.out, "VQImLA",
                {"/BAT=" + (c.out / "morvane_all.sh").string(),
                 k.into == Dialect::PostgreSQL ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
                environment);
            EXPECT_NE(refused.exitCode, 0) << morvane::testing::Describe(refused);
            const std::string said = refused.out + refused.err + readFile(c.out / "morvane_imp.log");
            EXPECT_NE(said.find("MORVANE_TARGET_PASSWORD is not set"), std::string::npos) << said;
            for (const Table& t : kTables) {
                const std::string count = "SELECT count(*) FROM information_schema.tables WHERE table_name = '" +
                                          std::string(t.name) + "'";
                EXPECT_EQ(k.into == Dialect::PostgreSQL ? PgServer::instance().query(count, db)
                                                        : MariaDbServer::instance().query(count + " AND table_schema = '" + db + "'"),
                          "0")
                    << t.name;
            }
        }

        ExpectEveryRowImported(k, folder, db, c, 5);
        EXPECT_EQ(FilesHolding(c.out, kPassword), "");
    }
}

// A general script whose part is gone (removed after the run, or never
// written) loads nothing of it: the launcher fails and names the part.
TEST(ScriptImportParts, APartTheGeneralScriptCallsThatIsMissingFailsTheImportAndIsNamed)
{
    TempDir folder;
    const Case& k = kCases[0];
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run);
    ASSERT_TRUE(fs::remove(c.out / "shop.sh"));
    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 1) << morvane::testing::Describe(imported);
    const std::string screen = imported.out + imported.err;
    const std::size_t error = screen.find("Error(");
    ASSERT_NE(error, std::string::npos) << screen;
    EXPECT_NE(screen.find("./shop.sh: No such file or directory", error), std::string::npos) << screen;
    EXPECT_NE(screen.find("1 error(s)"), std::string::npos) << screen;
    const fs::path log = c.out / "reports" / "Import" / "import_log.html";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_NE(readFile(log).find("./shop.sh: No such file or directory"), std::string::npos);
    EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'", db), "0");
}

// A script named as one of the parts the run writes for itself (the
// password step here) is numbered, as a second script of one name is: the
// import runs both, and the script's rows arrive.
TEST(ScriptImportParts, AScriptNamedAsOneOfTheRunsOwnPartsKeepsAPartOfItsOwn)
{
    TempDir folder;
    const Case& k = kCases[0];
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db, "password_info.sql");
    ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run);
    EXPECT_TRUE(fs::exists(c.out / "password_info_2.sql"));
    EXPECT_TRUE(fs::exists(c.out / "password_info_2.sh"));
    EXPECT_NE(readFile(c.out / "password_info.sh").find("PGPASSWORD"), std::string::npos);
    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
    for (const Table& t : kTables)
        EXPECT_EQ(TargetRows(k.into, db, t), SourceRows(k, folder, t)) << t.name;
}

// A statement the rules do not convert (a rule of pg_dump's) is written
// back as a flagged comment and the run's exit code says so; the general
// script still runs the script's part, and every row of it arrives.
TEST(ScriptImportParts, AScriptWithAFlaggedStatementLoadsEverythingElse)
{
    TempDir folder;
    const std::string dump = std::string(kPgDump) +
                             "--\n-- Name: notes notes_kept; Type: RULE; Schema: public; Owner: -\n--\n\n"
                             "CREATE RULE notes_kept AS\n    ON DELETE TO public.notes DO INSTEAD NOTHING;\n";
    const Case k{"pg_dump with a rule into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB, dump.c_str()};
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    EXPECT_EQ(c.run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(c.run);
    EXPECT_NE(readFile(c.out / "shop.sql").find("-- Unconverted statement (line "), std::string::npos);
    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
    for (const Table& t : kTables)
        EXPECT_EQ(TargetRows(k.into, db, t), SourceRows(k, folder, t)) << t.name;
}

// Keys and columns changed by one ALTER TABLE of several changes apart by
// commas, as export tools and schema files written by hand add a table's
// keys after its rows: every change arrives, the rows with them, and the
// run converts whole (exit 0). From MariaDB into PostgreSQL and back.
struct SeveralChanges {
    const char* label;
    Case script;
    const char* catalogue;  // the target's keys and the column notes.extra
    const char* expected;
};
const SeveralChanges kSeveralChanges[] = {
    {"MariaDBIntoPostgreSQL",
     {"schema file into PostgreSQL", "MySQL", Dialect::MariaDB, Dialect::PostgreSQL,
      "CREATE TABLE `notes` (`id` int(11) NOT NULL, `body` text DEFAULT NULL, `extra` varchar(200) DEFAULT NULL);\n"
      "CREATE TABLE `tags` (`id` int(11) NOT NULL, `note_id` int(11) DEFAULT NULL, `label` text NOT NULL);\n"
      "INSERT INTO `notes` (`id`, `body`, `extra`) VALUES (1,'O\\'Brien said \\\"hi\\\"','C:\\\\path'),"
      "(2,'first line\\nsecond line',NULL),(3,'Z\xC3\xBCrich \xF0\x9F\x98\x80','');\n"
      "INSERT INTO `tags` (`id`, `note_id`, `label`) VALUES (1,1,'a\\\\b'),(2,3,'\xC3\xA9t\xC3\xA9');\n\n"
      "ALTER TABLE `notes`\n  ADD PRIMARY KEY (`id`),\n  MODIFY `extra` varchar(300) DEFAULT 'none';\n\n"
      "ALTER TABLE `tags`\n  ADD PRIMARY KEY (`id`),\n  ADD KEY `note_id` (`note_id`),\n"
      "  ADD CONSTRAINT `tags_ibfk_1` FOREIGN KEY (`note_id`) REFERENCES `notes` (`id`);\n"},
     "SELECT (SELECT string_agg(conrelid::regclass::text || ':' || contype::text, ',' ORDER BY conrelid::regclass::text, contype)"
     " FROM pg_constraint WHERE connamespace = 'public'::regnamespace) || ' ' ||"
     " (SELECT count(*) FROM pg_indexes WHERE indexname = 'note_id') || ' ' ||"
     " (SELECT character_maximum_length || ' ' || column_default FROM information_schema.columns"
     " WHERE table_name = 'notes' AND column_name = 'extra')",
     "notes:p,tags:f,tags:p 1 300 'none'::character varying"},
    {"PostgreSQLIntoMariaDB",
     {"schema file into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB,
      "CREATE TABLE notes (id integer NOT NULL, body text, extra character varying(200));\n"
      "CREATE TABLE tags (id integer NOT NULL, note_id integer, label text NOT NULL);\n"
      "INSERT INTO notes VALUES (1, 'O''Brien said \"hi\"', 'C:\\path'), (2, 'first line\nsecond line', NULL),"
      " (3, 'Z\xC3\xBCrich \xF0\x9F\x98\x80', '');\n"
      "INSERT INTO tags VALUES (1, 1, 'a\\b'), (2, 3, '\xC3\xA9t\xC3\xA9');\n\n"
      "ALTER TABLE ONLY notes ADD CONSTRAINT notes_pkey PRIMARY KEY (id), ALTER COLUMN extra SET DEFAULT 'none';\n\n"
      "ALTER TABLE ONLY tags\n    ADD CONSTRAINT tags_pkey PRIMARY KEY (id),\n"
      "    ADD CONSTRAINT tags_note_id_fkey FOREIGN KEY (note_id) REFERENCES notes(id);\n"},
     "SELECT concat((SELECT group_concat(concat(table_name, ':', constraint_type) ORDER BY table_name, constraint_type)"
     " FROM information_schema.table_constraints WHERE table_schema = DATABASE()), ' ',"
     " (SELECT concat(character_maximum_length, ' ', column_default) FROM information_schema.columns"
     " WHERE table_schema = DATABASE() AND table_name = 'notes' AND column_name = 'extra'))",
     "notes:PRIMARY KEY,tags:FOREIGN KEY,tags:PRIMARY KEY 200 'none'"},
};

void PrintTo(const SeveralChanges& p, std::ostream* out) { *out << p.label; }

class SeveralChangesInOneAlterTable : public ::testing::TestWithParam<SeveralChanges> {};

TEST_P(SeveralChangesInOneAlterTable, EachChangeArrivesWithTheRows)
{
    const SeveralChanges& p = GetParam();
    const Case& k = p.script;
    TempDir folder;
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << readFile(c.out / "shop.sql");
    ExpectEveryRowImported(k, folder, db, c, 3);
    const std::string catalogue = k.into == Dialect::PostgreSQL ? PgServer::instance().query(p.catalogue, db)
                                                                : MariaDbServer::instance().query(p.catalogue, db);
    EXPECT_EQ(catalogue, p.expected) << readFile(c.out / "shop.sql");
}

INSTANTIATE_TEST_SUITE_P(Scripts, SeveralChangesInOneAlterTable, ::testing::ValuesIn(kSeveralChanges),
                         [](const ::testing::TestParamInfo<SeveralChanges>& info) { return info.param.label; });

// National strings of a PostgreSQL script (N'...', n'...') are standard
// strings of the same value, of the type character, whose trailing blanks
// PostgreSQL drops when it stores them in a text column: they arrive as
// PostgreSQL stores them, byte for byte.
TEST(ScriptImportParts, NationalStringsOfAPostgreSqlScriptArriveAsTheirValues)
{
    TempDir folder;
    const std::string script =
        "CREATE TABLE notes (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));\n"
        "CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer REFERENCES notes (id), label text NOT NULL);\n"
        "INSERT INTO notes VALUES (1, N'O''Brien said \"hi\"', n'C:\\path\\\\to');\n"
        "INSERT INTO notes VALUES (2, N'first line\nsecond line', NULL);\n"
        "INSERT INTO notes VALUES (3, N'tab\tand  ', N'   ');\n"
        "INSERT INTO notes VALUES (4, N'Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80', N'NULL');\n"
        "INSERT INTO notes VALUES (5, NULL, NULL);\n"
        "INSERT INTO tags VALUES (1, 1, N'a\\b'), (2, 4, n'\xC3\xA9t\xC3\xA9 ''quoted''');\n";
    const Case k{"national strings into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB, script.c_str()};
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << readFile(c.out / "shop.sql");
    ExpectEveryRowImported(k, folder, db, c, 5);
}

// A pg_dump of an older server, which turns standard_conforming_strings off
// and on again, with every string form PostgreSQL takes among its rows
// (national, escape, Unicode-escaped with and without UESCAPE, dollar
// quotes with tags and holding other tags, bit strings in binary and hex,
// backslashes read in both modes), a function with a body of several
// statements, an aggregate of its own and a view over it. Into MariaDB and
// into PostgreSQL: the function, the aggregate and the view (which MariaDB
// would read as its GROUP_CONCAT) are flagged and the run says so, the rest
// loads through VQImLA, and every row is the one psql stored from the script.
TEST(ScriptImportParts, EveryStringFormOfAnOldPgDumpArrivesAndItsOwnAggregateIsFlagged)
{
    const std::string dump =
        "--\n-- PostgreSQL database dump\n--\n\n"
        "SET statement_timeout = 0;\n"
        "SET client_encoding = 'UTF8';\n"
        "SET standard_conforming_strings = off;\n"
        "SET check_function_bodies = false;\n"
        "SET client_min_messages = warning;\n"
        "SET escape_string_warning = off;\n\n"
        "CREATE FUNCTION public.join_comma(acc text, v text) RETURNS text\n"
        "    LANGUAGE plpgsql IMMUTABLE\n"
        "    AS $_$\n"
        "BEGIN\n"
        "  IF acc IS NULL THEN\n"
        "    RETURN v;\n"
        "  END IF;\n"
        "  RETURN acc || ', ' || v;\n"
        "END;\n"
        "$_$;\n\n"
        "CREATE AGGREGATE public.group_concat(text) (\n"
        "    SFUNC = public.join_comma,\n"
        "    STYPE = text\n"
        ");\n\n"
        "CREATE TABLE public.notes (\n    id integer NOT NULL,\n    body text,\n    extra character varying(200)\n);\n\n"
        "CREATE TABLE public.tags (\n    id integer NOT NULL,\n    note_id integer,\n    label text NOT NULL\n);\n\n"
        "CREATE TABLE public.flags (\n    id integer NOT NULL,\n    bits bit varying(16)\n);\n\n"
        "INSERT INTO public.notes VALUES (1, 'p\\nq', 'it\\'s a \\\\ backslash');\n"
        "INSERT INTO public.notes VALUES (2, 'Z\\303\\274rich \\x41', N'O''Brien \\\\ said');\n"
        "INSERT INTO public.notes VALUES (3, E'tab\\there', $$dollar 'quoted'; with \\n kept$$);\n"
        "INSERT INTO public.notes VALUES (4, $q$a$b$c$q$, $_$x$$y$_$);\n"
        "SET standard_conforming_strings = on;\n"
        "INSERT INTO public.notes VALUES (5, U&'d\\0061t\\+000061 \\00e9', U&'!00e9!! \\' UESCAPE '!');\n"
        "INSERT INTO public.notes VALUES (6, 'C:\\dir\\', N'');\n"
        "INSERT INTO public.notes VALUES (7, NULL, 'NULL');\n"
        "INSERT INTO public.tags VALUES (1, 1, 'a'), (2, 1, 'b'), (3, 3, $$c, d$$);\n"
        "INSERT INTO public.flags VALUES (1, B'0101'), (2, X'1F'), (3, NULL), (4, B'');\n\n"
        "ALTER TABLE ONLY public.notes\n    ADD CONSTRAINT notes_pkey PRIMARY KEY (id);\n\n"
        "ALTER TABLE ONLY public.tags\n    ADD CONSTRAINT tags_pkey PRIMARY KEY (id);\n\n"
        "ALTER TABLE ONLY public.flags\n    ADD CONSTRAINT flags_pkey PRIMARY KEY (id);\n\n"
        "ALTER TABLE ONLY public.tags\n"
        "    ADD CONSTRAINT tags_note_id_fkey FOREIGN KEY (note_id) REFERENCES public.notes(id);\n\n"
        "CREATE VIEW public.note_labels AS\n"
        " SELECT tags.note_id, group_concat(tags.label) AS labels FROM public.tags GROUP BY tags.note_id;\n\n"
        "--\n-- PostgreSQL database dump complete\n--\n\n";
    const std::vector<Table> tables = {{"notes", {"body", "extra"}}, {"tags", {"note_id", "label"}}, {"flags", {"bits"}}};
    for (const Dialect into : {Dialect::MariaDB, Dialect::PostgreSQL}) {
        const Case k{into == Dialect::MariaDB ? "old pg_dump into MariaDB" : "old pg_dump into PostgreSQL", "PostgreSQL",
                     Dialect::PostgreSQL, into, dump.c_str()};
        SCOPED_TRACE(k.label);
        TempDir folder;
        const std::string db = EmptyTarget(k.into);
        const Converted c = Convert(k, folder, db);
        const std::string converted = readFile(c.out / "shop.sql");
        EXPECT_EQ(c.run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(c.run) << converted;
        // The function at its first line, the aggregate, the view with the
        // aggregate it calls.
        EXPECT_NE(converted.find("-- Unconverted statement (line 12), needs manual work:"), std::string::npos) << converted;
        EXPECT_NE(converted.find("-- Unconverted statement (line 23), needs manual work:"), std::string::npos) << converted;
        EXPECT_NE(converted.find("(group_concat): CREATE VIEW"), std::string::npos) << converted;
        const ProcessResult imported = Import(c, k.into);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
        for (const Table& t : tables) {
            const std::string expected = SourceRows(k, folder, t);
            EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'),
                      std::string(t.name) == "notes" ? 7 : std::string(t.name) == "tags" ? 3 : 4)
                << expected;
            EXPECT_EQ(TargetRows(k.into, db, t), expected) << t.name << "\n" << converted;
        }
        // No view that would give other rows than the source's.
        if (into == Dialect::MariaDB)
            EXPECT_EQ(MariaDbServer::instance().query(
                          "SELECT count(*) FROM information_schema.views WHERE table_schema = '" + db + "'", db),
                      "0");
        else
            EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM pg_views WHERE viewname = 'note_labels'", db), "0");
    }
}

namespace {

// The dump of a case's source (made by SourceRows first), written by the
// dialect's own dump tool as a user writes one: sqlite3's .dump,
// pg_dump --inserts, mariadb-dump with its routines and triggers.
std::string DumpOf(const Case& k, const TempDir& folder)
{
    ProcessResult dump;
    switch (k.from) {
    case Dialect::SQLite: dump = morvane::testing::runProcess({"sqlite3", (folder / "source.db").string(), ".dump"}); break;
    case Dialect::PostgreSQL: {
        const PgServer& pg = PgServer::instance();
        const std::string tool =
            fs::exists("/usr/lib/postgresql/15/bin/pg_dump") ? "/usr/lib/postgresql/15/bin/pg_dump" : "pg_dump";
        dump = morvane::testing::runProcess({tool, "--inserts", "--no-owner", "-h", pg.socketDir(), "-p",
                                             std::to_string(pg.port()), "-U", pg.user(), "-d", SourceDatabase(k)});
        break;
    }
    case Dialect::MariaDB: {
        const MariaDbServer& my = MariaDbServer::instance();
        dump = morvane::testing::runProcess({"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(),
                                             "--routines", "--triggers", "--skip-dump-date", SourceDatabase(k)});
        break;
    }
    }
    if (dump.exitCode != 0)
        throw std::runtime_error("dump: " + dump.err);
    return dump.out;
}

// The flagged items of a converted script: each from its flag line to the
// last of the commented lines under it.
std::vector<std::string> FlaggedItems(const std::string& converted)
{
    std::vector<std::string> items;
    const std::string flag = "-- Unconverted statement (line ";
    for (std::size_t at = converted.find(flag); at != std::string::npos; at = converted.find(flag, at + 1)) {
        std::size_t end = converted.find('\n', at);
        while (end != std::string::npos && converted.compare(end + 1, 2, "--") == 0 &&
               converted.compare(end + 1, flag.size(), flag) != 0)
            end = converted.find('\n', end + 1);
        items.push_back(converted.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return items;
}

struct RoutineDump {
    Case build;                             // the source, built by its dialect's client
    std::vector<const char*> flaggedNames;  // each is in one flagged item, with the last line of its body
    std::vector<const char*> lastLines;
};

const std::vector<Table> kRoutineTables = {
    {"items", {"name", "qty"}}, {"canary", {"note"}}, {"audit", {"item_id", "what"}}};

// Rows first, then the triggers and routines, whose bodies empty the
// canary table: none of them may run on the target, nor be created there.
const RoutineDump kRoutineDumps[] = {
    {{"sqlite3 .dump with triggers into MariaDB", "SQLite", Dialect::SQLite, Dialect::MariaDB,
      "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER);\n"
      "CREATE TABLE canary(id INTEGER PRIMARY KEY, note TEXT);\n"
      "CREATE TABLE audit(id INTEGER PRIMARY KEY, item_id INTEGER, what TEXT);\n"
      "INSERT INTO items VALUES(1,'bolt',10),(2,'nut; DELETE FROM canary; END;',5);\n"
      "INSERT INTO canary VALUES(1,'still here'),(2,'O''Brien BEGIN');\n"
      "INSERT INTO audit VALUES(1,1,'seed');\n"
      "CREATE TRIGGER items_ai AFTER INSERT ON items BEGIN\n"
      "  INSERT INTO audit(item_id, what) VALUES (NEW.id, CASE WHEN NEW.qty > 0 THEN 'stocked' ELSE 'empty' END);\n"
      "  DELETE FROM canary;\n"
      "END;\n"
      "CREATE TRIGGER \"items; ad\" AFTER DELETE ON items FOR EACH ROW WHEN (OLD.qty > 0) BEGIN\n"
      "  DELETE FROM canary WHERE id > 0;\n"
      "  UPDATE items SET qty = CASE WHEN qty > 1 THEN 0 END;\n"
      "  DELETE FROM audit;\n"
      "END;\n"},
     {"CREATE TRIGGER items_ai", "CREATE TRIGGER \"items; ad\""},
     {"--   DELETE FROM canary;\n-- END;", "--   DELETE FROM audit;\n-- END;"}},
    {{"mariadb-dump with triggers and procedures into PostgreSQL", "MySQL", Dialect::MariaDB, Dialect::PostgreSQL,
      "CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(100), qty INT);\n"
      "CREATE TABLE canary (id INT PRIMARY KEY, note VARCHAR(100));\n"
      "CREATE TABLE audit (id INT PRIMARY KEY, item_id INT, what VARCHAR(50));\n"
      "INSERT INTO items VALUES (1,'bolt',10),(2,'nut; DELETE FROM canary; END;',5);\n"
      "INSERT INTO canary VALUES (1,'still here'),(2,'O''Brien BEGIN');\n"
      "INSERT INTO audit VALUES (1,1,'seed');\n"
      "DELIMITER ;;\n"
      "CREATE TRIGGER items_ai AFTER INSERT ON items FOR EACH ROW BEGIN\n"
      "  IF NEW.qty > 0 THEN\n"
      "    INSERT INTO audit (id, item_id, what) VALUES (NEW.id + 100, NEW.id, 'stocked');\n"
      "  END IF;\n"
      "  DELETE FROM canary;\n"
      "END;;\n"
      "CREATE TRIGGER items_bd BEFORE DELETE ON items FOR EACH ROW DELETE FROM canary WHERE id > 0;;\n"
      "CREATE PROCEDURE purge_canary() DELETE FROM canary;;\n"
      "CREATE PROCEDURE refill(IN n INT)\n"
      "BEGIN\n"
      "  DECLARE i INT DEFAULT 0;\n"
      "  WHILE i < n DO\n"
      "    SET i = i + 1;\n"
      "    DELETE FROM audit WHERE id = i;\n"
      "  END WHILE;\n"
      "  CASE n WHEN 0 THEN DELETE FROM canary; ELSE SET i = 0; END CASE;\n"
      "  DELETE FROM items;\n"
      "END;;\n"
      "CREATE FUNCTION twice(x INT) RETURNS INT DETERMINISTIC RETURN x * 2;;\n"
      "DELIMITER ;\n"},
     {"TRIGGER items_ai AFTER", "TRIGGER items_bd BEFORE", "PROCEDURE `purge_canary`(", "PROCEDURE `refill`(",
      "FUNCTION `twice`("},
     {"--   DELETE FROM canary;\n-- END \n-- */;;", "WHERE id > 0 \n-- */;;", "-- DELETE FROM canary\n-- ;;",
      "--   DELETE FROM items;\n-- END\n-- ;;", "-- RETURN x * 2\n-- ;;"}},
    {{"pg_dump with rules and routines into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB,
      "CREATE TABLE items (id integer PRIMARY KEY, name text, qty integer);\n"
      "CREATE TABLE canary (id integer PRIMARY KEY, note text);\n"
      "CREATE TABLE audit (id integer PRIMARY KEY, item_id integer, what text);\n"
      "INSERT INTO items VALUES (1, 'bolt', 10), (2, 'nut; DELETE FROM canary; END;', 5);\n"
      "INSERT INTO canary VALUES (1, 'still here'), (2, 'O''Brien BEGIN');\n"
      "INSERT INTO audit VALUES (1, 1, 'seed');\n"
      "CREATE PROCEDURE purge_canary() LANGUAGE sql BEGIN ATOMIC DELETE FROM canary; END;\n"
      "CREATE FUNCTION restock(n integer) RETURNS integer LANGUAGE sql BEGIN ATOMIC\n"
      "  UPDATE items SET qty = qty + n;\n"
      "  DELETE FROM canary WHERE id < 0;\n"
      "  SELECT CASE WHEN n > 0 THEN n ELSE 0 END;\n"
      "END;\n"
      "CREATE FUNCTION audit_it() RETURNS trigger LANGUAGE plpgsql AS $$\n"
      "BEGIN\n"
      "  INSERT INTO audit VALUES (NEW.id + 100, NEW.id, 'stocked');\n"
      "  DELETE FROM canary;\n"
      "  RETURN NEW;\n"
      "END;\n"
      "$$;\n"
      "CREATE TRIGGER items_ai AFTER INSERT ON items FOR EACH ROW EXECUTE FUNCTION audit_it();\n"
      "CREATE RULE items_del AS ON DELETE TO items DO ALSO (DELETE FROM canary; DELETE FROM audit WHERE item_id = OLD.id);\n"},
     {"CREATE PROCEDURE public.purge_canary", "CREATE FUNCTION public.restock", "CREATE FUNCTION public.audit_it",
      "CREATE TRIGGER items_ai", "CREATE RULE items_del"},
     {"--  DELETE FROM public.canary;\n-- END;", "END AS \"case\";\n-- END;", "--   RETURN NEW;\n-- END;\n-- $$;",
      "EXECUTE FUNCTION public.audit_it();", "--   WHERE (audit.item_id = old.id);\n-- );"}},
};

class RoutineDumps : public ::testing::TestWithParam<RoutineDump> {};

} // namespace

// A dump of a database with triggers and routines, written by the dump tool
// of its dialect from a real source, converted by bin/Morvane and loaded by
// bin/VQImLA into the other server: each trigger, routine or rule is one
// flagged item with its whole text, however many ";" its body holds, and
// none of its body reaches the target (the canary table the bodies empty
// keeps its rows, and no trigger or routine is created there); every row
// of every table is the source's; the log counts the script's statements;
// the converter says that statements need manual work (2), the import that
// it ran whole (0).
TEST_P(RoutineDumps, TriggersAndRoutinesAreWholeFlaggedItemsAndNoneOfTheirBodiesRuns)
{
    const RoutineDump& d = GetParam();
    TempDir folder;
    std::vector<std::string> expected;
    for (const Table& t : kRoutineTables)
        expected.push_back(SourceRows(d.build, folder, t));
    const std::string dump = DumpOf(d.build, folder);
    const Case k{d.build.label, d.build.source, d.build.from, d.build.into, dump.c_str()};
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    const std::string converted = readFile(c.out / "shop.sql");
    EXPECT_EQ(c.run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(c.run) << dump << converted;

    const std::vector<std::string> items = FlaggedItems(converted);
    for (std::size_t i = 0; i < d.flaggedNames.size(); ++i) {
        SCOPED_TRACE(d.flaggedNames[i]);
        std::size_t holding = 0;
        for (const std::string& item : items)
            if (item.find(std::string(" ") + d.flaggedNames[i]) != std::string::npos) {
                ++holding;
                EXPECT_NE(item.find(d.lastLines[i]), std::string::npos) << item;
            }
        EXPECT_EQ(holding, 1u) << converted;
    }
    // No statement of a body stands outside a comment (the rows' texts
    // hold such words).
    std::istringstream lines(converted);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("--", 0) != 0 && line.rfind("INSERT INTO", 0) != 0 && line.rfind("(", 0) != 0)
            EXPECT_EQ(line.find("DELETE"), std::string::npos) << line << "\n" << converted;
    const std::string log = readFile(c.out / "morvane.log");
    const std::string counted = std::to_string(items.size()) + " flagged for manual work";
    EXPECT_NE(log.find(" statement(s) of the script: "), std::string::npos) << log;
    EXPECT_NE(log.find(counted), std::string::npos) << counted << "\n" << log;
    EXPECT_NE(log.find("Converting Script(shop.sql): Ok(Warning)."), std::string::npos) << log;
    // The report's error table holds each flagged item's whole text, as
    // the script has it (here in the report data's JSON string form).
    const std::string report = readFile(c.out / "reports" / "data.js");
    EXPECT_NE(report.find(counted), std::string::npos);
    for (const char* last : d.lastLines) {
        std::string shown;
        for (std::string_view rest = last; !rest.empty();) {
            std::string_view row = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), row.size() + 1));
            if (row.substr(0, 3) == "-- ")
                row.remove_prefix(3);
            for (const char ch : row)
                shown += ch == '"' ? std::string("\\\"") : std::string(1, ch);
            if (!rest.empty())
                shown += "\\n";
        }
        EXPECT_NE(report.find(shown), std::string::npos) << shown;
    }

    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << converted;
    for (std::size_t i = 0; i < kRoutineTables.size(); ++i)
        EXPECT_EQ(TargetRows(k.into, db, kRoutineTables[i]), expected[i]) << kRoutineTables[i].name << "\n" << converted;
    EXPECT_EQ(TargetRows(k.into, db, kRoutineTables[1]), "1|7374696C6C2068657265\n2|4F27427269656E20424547494E\n");
    if (k.into == Dialect::PostgreSQL) {
        EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal", db), "0");
        EXPECT_EQ(PgServer::instance().query(
                      "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public'", db),
                  "0");
    } else {
        MariaDbServer& my = MariaDbServer::instance();
        EXPECT_EQ(my.query("SELECT count(*) FROM information_schema.triggers WHERE trigger_schema = '" + db + "'"), "0");
        EXPECT_EQ(my.query("SELECT count(*) FROM information_schema.routines WHERE routine_schema = '" + db + "'"), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Dumps, RoutineDumps, ::testing::ValuesIn(kRoutineDumps),
                         [](const ::testing::TestParamInfo<RoutineDump>& info) {
                             std::string name;
                             for (const char* c = info.param.build.label; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// mariadb-dump writes each trigger and routine between a save of the
// session's sql_mode (SET @saved_sql_mode = @@sql_mode), the object's own
// mode and a restore of the saved one, under its header's
// NO_AUTO_VALUE_ON_ZERO. The restore gives the header's mode back: the keys
// 0 of a table dumped after a trigger stay 0 beside the row whose key is 1
// (numbered, the row would take key 1 and its INSERT fail whole), and every
// row arrives through VQImLA as the mariadb client's own load of the dump
// holds it.
TEST(ScriptImportParts, AKeyOfZeroDumpedAfterATriggerArrivesAsTheClientsLoadOfTheDumpHoldsIt)
{
    const Case build{"mariadb-dump of a trigger before keys of 0, into PostgreSQL", "MySQL", Dialect::MariaDB,
                     Dialect::PostgreSQL,
                     "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO');\n"
                     "CREATE TABLE notes (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, body text, extra varchar(200));\n"
                     "CREATE TRIGGER `no``te;s @saved_sql_mode` BEFORE INSERT ON notes FOR EACH ROW "
                     "SET NEW.extra = CONCAT(NEW.extra, ';');\n"
                     "CREATE TABLE tags (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, note_id int, label text);\n"
                     "CREATE TRIGGER `ta\"gs` BEFORE UPDATE ON tags FOR EACH ROW SET NEW.label = NEW.label;\n"
                     "INSERT INTO notes VALUES (0, 'ze''ro \"`; SET sql_mode = @saved_sql_mode', 'x'), (1, 'one', NULL);\n"
                     "INSERT INTO tags VALUES (0, 0, 'z\\\\ero'), (1, 1, 'one'), (2, NULL, '');\n"
                     "CREATE PROCEDURE `pro``c` () SELECT 1;\n"};
    TempDir folder;
    SourceRows(build, folder, kTables[0]);
    const std::string dump = DumpOf(build, folder);
    ASSERT_NE(dump.find("SET sql_mode = @saved_sql_mode"), std::string::npos) << dump;
    ASSERT_LT(dump.find("SET sql_mode = @saved_sql_mode"), dump.find("INSERT INTO `tags`")) << dump;
    // The oracle: the mariadb client's own load of the dump.
    MariaDbServer& my = MariaDbServer::instance();
    const std::string loadedBack = Unique("script_dump_loaded_");
    my.freshDatabase(loadedBack);
    const ProcessResult reloaded = my.mysql(dump, loadedBack);
    ASSERT_EQ(reloaded.exitCode, 0) << reloaded.err;

    const Case k{build.label, build.source, build.from, build.into, dump.c_str()};
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    EXPECT_EQ(c.run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(c.run);
    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << readFile(c.out / "shop.sql");
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        const std::string expected = my.query(RowsQuery(Dialect::MariaDB, t), loadedBack) + "\n";
        EXPECT_EQ(expected.rfind("0|", 0), 0u) << expected;
        EXPECT_NE(expected.find("\n1|"), std::string::npos) << expected;
        EXPECT_EQ(TargetRows(k.into, db, t), expected) << readFile(c.out / "shop.sql");
    }
    my.query("DROP DATABASE " + loadedBack + ";");
}

// A script with nothing in it, and one that is not there, read nothing:
// the converter's exit code says so (3), not that statements need work;
// a run without an options file says nothing of the file's absence.
TEST(ScriptImportParts, AnEmptyOrMissingScriptHasAnExitCodeOfItsOwn)
{
    TempDir folder;
    const Case empty{"empty", "SQLite", Dialect::SQLite, Dialect::PostgreSQL, ""};
    const std::string db = EmptyTarget(empty.into);
    const Converted c = Convert(empty, folder, db);
    EXPECT_EQ(c.run.exitCode, 3) << morvane::testing::Describe(c.run);
    TempDir other;
    const fs::path out = morvane::testing::MakeRunFolder(other.path(), "", "");
    fs::remove(other / "morvane.ini");
    const ProcessResult missing = morvane::testing::RunIn(
        other.path(), "Morvane",
        {"/SOURCE=SQLite", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1", "/TD=" + db, "/TU=postgres",
         "/F=" + (other / "in" / "gone.sql").string(), "/DIR=" + out.string() + "/"});
    EXPECT_EQ(missing.exitCode, 3) << morvane::testing::Describe(missing);
    EXPECT_NE((missing.out + missing.err).find("gone.sql"), std::string::npos) << morvane::testing::Describe(missing);
    EXPECT_EQ((missing.out + missing.err).find("OS Error"), std::string::npos) << morvane::testing::Describe(missing);
}

// A script of comments alone holds no statement: it converts whole, its
// comments written, and no statement of a "line 0" is flagged for manual
// work.
TEST(ScriptImportParts, AScriptOfCommentsAloneConvertsWithoutAStatement)
{
    const Case scripts[] = {
        {"MariaDB", "MySQL", Dialect::MariaDB, Dialect::PostgreSQL, "-- made by hand\n# a note\n/* no statement */\n"},
        {"PostgreSQL", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB, "-- made by hand\n/* no statement */\n"},
        {"SQLite", "SQLite", Dialect::SQLite, Dialect::PostgreSQL, "-- made by hand\n/* no statement */\n"},
    };
    for (const Case& k : scripts) {
        SCOPED_TRACE(k.label);
        TempDir folder;
        const std::string db = EmptyTarget(k.into);
        const Converted c = Convert(k, folder, db);
        const std::string converted = readFile(c.out / "shop.sql");
        EXPECT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << converted;
        EXPECT_NE(converted.find("-- made by hand"), std::string::npos) << converted;
        EXPECT_EQ(converted.find("Unconverted"), std::string::npos) << converted;
        EXPECT_NE((c.run.out + c.run.err).find("0 statement(s) of the script"), std::string::npos)
            << morvane::testing::Describe(c.run);
        EXPECT_EQ((c.run.out + c.run.err).find("line 0"), std::string::npos) << morvane::testing::Describe(c.run);
    }
}

namespace {

// A dump whose rows are one INSERT on one line, far longer than a batch of
// the conversion: the texts hold quotes, backslashes, "),(" and ";", line
// breaks and tabs, letters of two, three and four bytes, the word NULL,
// empty texts and NULLs; in the MySQL family's form also hex literals of
// a text's bytes (0x.. and X'..'), in PostgreSQL's E'..' strings.
std::string LongInsertDump(Dialect from, int rows)
{
    static const char* const kTexts[] = {
        "O'Brien said \"hi\"", "a),(b;c", "C:\\path\\to\\", "back\\'slash", "line one\nline two\ttab",
        "Z\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80", "');DROP TABLE big;--", "", "NULL",
        "plain words"};
    static const char* const kCodes[] = {"\xE2\x82\xAC", "ab", "\xC3\xA9t\xC3\xA9", ");"};
    const bool my = from == Dialect::MariaDB;
    const auto quoted = [my](const std::string& s) {
        // The MySQL family escapes with backslashes; PostgreSQL doubles a
        // quote, and writes a text with a backslash or a control character
        // as E'..'.
        const bool escapes = my || s.find_first_of("\\\n\t") != std::string::npos;
        std::string out;
        for (const char c : s) {
            if (escapes && c == '\\')
                out += "\\\\";
            else if (escapes && c == '\n')
                out += "\\n";
            else if (escapes && c == '\t')
                out += "\\t";
            else if (c == '\'')
                out += escapes ? "\\'" : "''";
            else if (my && c == '"')
                out += "\\\"";
            else
                out += c;
        }
        return (escapes && !my ? "E'" : "'") + out + "'";
    };
    const auto hex = [](const std::string& s) {
        static const char* const digits = "0123456789ABCDEF";
        std::string out;
        for (const char c : s) {
            out += digits[static_cast<unsigned char>(c) >> 4];
            out += digits[static_cast<unsigned char>(c) & 15];
        }
        return out;
    };
    std::string dump = my ? "/*!40101 SET NAMES utf8mb4 */;\n"
                            "DROP TABLE IF EXISTS `big`;\n"
                            "CREATE TABLE `big` (\n  `id` int(11) NOT NULL,\n  `body` text DEFAULT NULL,\n"
                            "  `extra` varchar(200) DEFAULT NULL,\n  `code` varchar(20) DEFAULT NULL,\n"
                            "  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                            "LOCK TABLES `big` WRITE;\nINSERT INTO `big` VALUES "
                          : "SET standard_conforming_strings = on;\n"
                            "CREATE TABLE public.big (\n    id integer NOT NULL,\n    body text,\n"
                            "    extra character varying(200),\n    code character varying(20)\n);\n\n"
                            "INSERT INTO public.big VALUES ";
    for (int n = 1; n <= rows; ++n) {
        std::string body;
        for (int w = 0; w <= n % 5; ++w)
            body += std::string(w ? " " : "") + kTexts[(n * 7 + w * 3) % 10];
        const std::string extra = n % 7 == 0 ? "NULL" : quoted(kTexts[(n * 3) % 10]);
        const std::string word = kCodes[n % 4];
        const std::string code = !my ? quoted(word) : n % 2 ? "0x" + hex(word) : "X'" + hex(word) + "'";
        dump += (n > 1 ? "," : "") + ("(" + std::to_string(n) + "," + quoted(body) + "," + extra + "," + code + ")");
    }
    dump += my ? ";\nUNLOCK TABLES;\n" : ";\n\nALTER TABLE ONLY public.big\n    ADD CONSTRAINT big_pkey PRIMARY KEY (id);\n";
    return dump;
}

struct LongInsertCase {
    const char* label;
    const char* source;
    Dialect from, into;
    int statements;  // of the dump, as the log counts them
    int dropped;     // of them, dropped with a note (session settings, table locks)
};

void PrintTo(const LongInsertCase& p, std::ostream* out) { *out << p.label; }

class LongInsert : public ::testing::TestWithParam<LongInsertCase> {};

} // namespace

// One INSERT of some 300 KB (the conversion's batches are some 10 KB of
// script) is converted in parts: the converted script holds several
// INSERTs, the log counts the dump's own statements, and every row arrives
// in the target through the launcher as the dump's own dialect reads it
// (every text as the hex of its bytes, row by row).
TEST_P(LongInsert, EveryRowOfOneInsertLongerThanABatchArrives)
{
    const LongInsertCase& p = GetParam();
    constexpr int kRows = 4000;
    const std::string dump = LongInsertDump(p.from, kRows);
    ASSERT_GT(dump.size(), 300000u);
    const Case k{p.label, p.source, p.from, p.into, dump.c_str()};
    TempDir folder;
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run);
    const std::string converted = readFile(c.out / "shop.sql");
    std::size_t inserts = 0;
    for (std::size_t at = converted.find("INSERT INTO"); at != std::string::npos; at = converted.find("INSERT INTO", at + 1))
        ++inserts;
    EXPECT_GT(inserts, 10u);
    const std::string log = readFile(c.out / "morvane.log");
    EXPECT_NE(log.find(std::to_string(p.statements) + " statement(s) of the script: "), std::string::npos) << log;
    // Counted as a conversion of the whole script counts them, its batches
    // and parts notwithstanding.
    EXPECT_NE(log.find(std::to_string(p.statements) + " statement(s) of the script: " +
                       std::to_string(p.statements - p.dropped) + " converted, 0 flagged for manual work, " +
                       std::to_string(p.dropped) + " dropped with a note"),
              std::string::npos)
        << log;

    const ProcessResult imported = Import(c, k.into);
    ASSERT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
    const Table big{"big", {"body", "extra", "code"}};
    const std::string expected = SourceRows(k, folder, big);
    const std::string arrived = TargetRows(k.into, db, big);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), kRows);
    std::istringstream want(expected), got(arrived);
    std::string a, b;
    for (int row = 1; row <= kRows; ++row) {
        std::getline(want, a);
        std::getline(got, b);
        ASSERT_EQ(b, a) << "row " << row;
    }
    EXPECT_EQ(arrived, expected);
}

INSTANTIATE_TEST_SUITE_P(Dumps, LongInsert,
                         ::testing::Values(LongInsertCase{"MariaDbDumpIntoPostgreSQL", "MySQL", Dialect::MariaDB,
                                                          Dialect::PostgreSQL, 6, 3},
                                           LongInsertCase{"PgDumpIntoMariaDB", "PostgreSQL", Dialect::PostgreSQL,
                                                          Dialect::MariaDB, 4, 1}),
                         [](const ::testing::TestParamInfo<LongInsertCase>& info) { return info.param.label; });

namespace {

// A script of the target's own family that leaves the database it was
// pointed at: it drops and makes again a database the target server holds,
// changes into it (USE, psql's \c), drops a schema of the target and names
// its tables with that database. None of that reaches the target: the
// database and the schema keep what they held, and the script's tables and
// rows land in the run's own database.
struct SameFamily {
    const char* label;
    Case script;  // its text names the database "victim" and the schema "keepme"
    const char* clean;  // the same script without those statements, run natively for the rows it means
};

std::string WithVictim(std::string text, const std::string& victim)
{
    for (std::size_t at = text.find("victim"); at != std::string::npos; at = text.find("victim", at + victim.size()))
        text.replace(at, 6, victim);
    return text;
}

const SameFamily kSameFamily[] = {
    {"MariaDBIntoMariaDB",
     {"mariadb script into MariaDB", "MySQL", Dialect::MariaDB, Dialect::MariaDB,
      "DROP DATABASE IF EXISTS `victim`;\n"
      "CREATE DATABASE `victim` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n"
      "USE `victim`;\n"
      "DROP SCHEMA IF EXISTS keepme;\n"
      "CREATE TABLE `notes` (`id` int NOT NULL PRIMARY KEY, `body` text, `extra` varchar(200));\n"
      "CREATE TABLE `victim`.`tags` (`id` int NOT NULL PRIMARY KEY, `note_id` int, `label` text NOT NULL,\n"
      "  CONSTRAINT `tags_fk` FOREIGN KEY (`note_id`) REFERENCES `victim`.`notes` (`id`));\n"
      "INSERT INTO `notes` VALUES (1,'O\\'Brien',NULL),(2,'line\\none','x');\n"
      "INSERT INTO `victim`.`tags` VALUES (1,1,'a\\\\b'),(2,2,'two');\n"},
     "CREATE TABLE `notes` (`id` int NOT NULL PRIMARY KEY, `body` text, `extra` varchar(200));\n"
     "CREATE TABLE `tags` (`id` int NOT NULL PRIMARY KEY, `note_id` int, `label` text NOT NULL);\n"
     "INSERT INTO `notes` VALUES (1,'O\\'Brien',NULL),(2,'line\\none','x');\n"
     "INSERT INTO `tags` VALUES (1,1,'a\\\\b'),(2,2,'two');\n"},
    {"PostgreSQLIntoPostgreSQL",
     {"psql script into PostgreSQL", "PostgreSQL", Dialect::PostgreSQL, Dialect::PostgreSQL,
      "DROP DATABASE IF EXISTS victim;\n"
      "CREATE DATABASE victim WITH TEMPLATE = template0 ENCODING = 'UTF8';\n"
      "\\connect victim\n"
      "\\c victim\n"
      "DROP SCHEMA IF EXISTS keepme CASCADE;\n"
      "CREATE SCHEMA victim;\n"
      "SET search_path = victim, pg_catalog;\n"
      "CREATE TABLE public.notes (id integer NOT NULL PRIMARY KEY, body text, extra character varying(200));\n"
      "CREATE TABLE public.tags (id integer NOT NULL PRIMARY KEY, note_id integer REFERENCES public.notes (id),"
      " label text NOT NULL);\n"
      "INSERT INTO public.notes VALUES (1, 'O''Brien', NULL), (2, 'line\none', 'x');\n"
      "INSERT INTO public.tags VALUES (1, 1, 'a\\b'), (2, 2, 'two');\n"},
     "CREATE TABLE public.notes (id integer NOT NULL PRIMARY KEY, body text, extra character varying(200));\n"
     "CREATE TABLE public.tags (id integer NOT NULL PRIMARY KEY, note_id integer, label text NOT NULL);\n"
     "INSERT INTO public.notes VALUES (1, 'O''Brien', NULL), (2, 'line\none', 'x');\n"
     "INSERT INTO public.tags VALUES (1, 1, 'a\\b'), (2, 2, 'two');\n"},
};

void PrintTo(const SameFamily& p, std::ostream* out) { *out << p.label; }

class SameFamilyScript : public ::testing::TestWithParam<SameFamily> {};

} // namespace

TEST_P(SameFamilyScript, LeavesEveryOtherDatabaseAndSchemaOfTheTargetAsItWas)
{
    const SameFamily& p = GetParam();
    const bool pg = p.script.into == Dialect::PostgreSQL;
    const std::string victim = Unique(pg ? "victim_pg_" : "victim_my_");
    const std::string text = WithVictim(p.script.script, victim);
    const Case k{p.script.label, p.script.source, p.script.from, p.script.into, text.c_str()};
    TempDir folder;
    std::string db;
    const std::string keep = "CREATE TABLE keep (id integer PRIMARY KEY, note varchar(20)); "
                             "INSERT INTO keep VALUES (1, 'kept');";
    const std::string kept = "SELECT note FROM keep";
    if (pg) {
        PgServer& server = PgServer::instance();
        db = EmptyTarget(k.into);
        server.freshDatabase(victim);
        ASSERT_EQ(server.psql("CREATE SCHEMA keepme; " + keep + " CREATE TABLE keepme.t (id integer); "
                              "INSERT INTO keepme.t VALUES (5);", victim).exitCode, 0);
        ASSERT_EQ(server.psql("CREATE SCHEMA keepme; CREATE TABLE keepme.t (id integer); INSERT INTO keepme.t VALUES (6);",
                              db).exitCode, 0);
    } else {
        db = Unique("script_into_my_");
        // The import's account may drop and fill the other databases too:
        // only the conversion keeps it inside its own.
        morvane::testing::MakeMariaDbAccount(MariaDbServer::instance(), "script_writer", kPassword,
                                             {db, victim, "keepme"});
        MariaDbServer::instance().query(keep, victim);
        MariaDbServer::instance().query("CREATE TABLE t (id integer); INSERT INTO t VALUES (5);", "keepme");
    }
    const Converted c = Convert(k, folder, db);
    const std::string converted = readFile(c.out / "shop.sql");
    EXPECT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << converted;
    for (const char* note : {"-- Statement of the source dropped: DROP DATABASE", "-- Statement of the source dropped: CREATE DATABASE",
                             "-- Statement of the source dropped: DROP SCHEMA"})
        EXPECT_NE(converted.find(note), std::string::npos) << note << "\n" << converted;
    EXPECT_NE(converted.find(pg ? "-- Session statement of the source dropped: \\c " : "-- Session statement of the source dropped: USE"),
              std::string::npos) << converted;
    EXPECT_EQ(converted.find(victim + "`."), std::string::npos) << converted;
    EXPECT_EQ(readFile(c.out / "morvane.log").find(" 0 dropped with a note"), std::string::npos);

    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << converted;
    const Case native{"clean", k.source, k.from, k.from, p.clean};
    for (const Table& t : kTables)
        EXPECT_EQ(TargetRows(k.into, db, t), SourceRows(native, folder, t)) << t.name << "\n" << converted;
    if (pg) {
        PgServer& server = PgServer::instance();
        EXPECT_EQ(server.query(kept, victim), "kept");
        EXPECT_EQ(server.query("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname = 'public'", victim),
                  "keep");
        EXPECT_EQ(server.query("SELECT id FROM keepme.t", victim), "5");
        EXPECT_EQ(server.query("SELECT id FROM keepme.t", db), "6");
    } else {
        MariaDbServer& server = MariaDbServer::instance();
        EXPECT_EQ(server.query(kept, victim), "kept");
        EXPECT_EQ(server.query("SELECT group_concat(table_name) FROM information_schema.tables WHERE table_schema = '" +
                               victim + "'"),
                  "keep");
        EXPECT_EQ(server.query("SELECT id FROM t", "keepme"), "5");
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, SameFamilyScript, ::testing::ValuesIn(kSameFamily),
                         [](const ::testing::TestParamInfo<SameFamily>& info) { return info.param.label; });

// The launcher's exit code after a files run: a script that converted
// imports (0); a run whose only script failed (255) or read nothing (3)
// leaves a general script that imports nothing, and the launcher fails it,
// saying why, and never says that a command failed to start.
TEST(ScriptImportParts, TheLauncherFailsTheImportOfARunThatConvertedNoScript)
{
    struct Run {
        const char* label;
        std::string script;
        int converted;
        int imported;
    };
    const std::vector<Run> runs = {
        {"clean", kSqliteDump, 0, 0},
        {"failed", std::string("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);\n"
                               "INSERT INTO notes VALUES(1,'caf\xE9');\n"),
         255, 1},
        {"empty", "", 3, 1},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.label);
        TempDir folder;
        const Case k{r.label, "SQLite", Dialect::SQLite, Dialect::PostgreSQL, r.script.c_str()};
        const std::string db = EmptyTarget(k.into);
        const Converted c = Convert(k, folder, db);
        EXPECT_EQ(c.run.exitCode, r.converted) << morvane::testing::Describe(c.run);
        ASSERT_TRUE(fs::exists(c.out / "morvane_all.sh"));
        const ProcessResult imported = Import(c, k.into);
        EXPECT_EQ(imported.exitCode, r.imported) << morvane::testing::Describe(imported);
        const std::string screen = imported.out + imported.err;
        EXPECT_EQ(screen.find("Failed to start"), std::string::npos) << screen;
        if (r.imported != 0)
            EXPECT_NE(screen.find("nothing to import"), std::string::npos) << screen;
        else
            EXPECT_EQ(TargetRows(k.into, db, kTables[0]), SourceRows(k, folder, kTables[0]));
    }
}

// A routine between DELIMITER lines of any string the client takes, its
// end written right after END, INSERTs ended by the same string (two on
// one line) and rows after them: the routine is one statement, and every
// row of the INSERTs arrives (the texts hold each delimiter too), into
// PostgreSQL, which reads no client delimiter, and into MariaDB.
TEST(ScriptImportParts, EveryDelimiterTheClientTakesEndsItsRoutineAndTheRowsAfterItArrive)
{
    for (const char* delimiter : {"|", "$", "%%", "$$", "//", ";;", "!!"})
        for (const Dialect into : {Dialect::PostgreSQL, Dialect::MariaDB}) {
            SCOPED_TRACE(std::string(delimiter) + (into == Dialect::PostgreSQL ? " into PostgreSQL" : " into MariaDB"));
            const std::string d = delimiter;
            const std::string script =
                "CREATE TABLE `notes` (`id` int NOT NULL PRIMARY KEY, `body` text, `extra` varchar(200));\n"
                "CREATE TABLE `tags` (`id` int NOT NULL PRIMARY KEY, `note_id` int, `label` text NOT NULL);\n"
                "DELIMITER " + d + "\n"
                "CREATE PROCEDURE `fill`()\nBEGIN\n  INSERT INTO notes VALUES (9, 'in; the body " + d + "', NULL);\n"
                "  DELETE FROM tags;\nEND" + d + "\n"
                "INSERT INTO `tags` VALUES (3,3,'in the block')" + d + "\n"
                "INSERT INTO `tags` VALUES (4,3,'beside')" + d + " INSERT INTO `tags` VALUES (5,3,'on its line')" + d + "\n"
                "DELIMITER ;\n"
                "INSERT INTO `notes` VALUES (1,'a|b$c%%d // e;;f !!',NULL),(2,'END$$','x" + d + "');\n"
                "INSERT INTO `tags` VALUES (1,1,'" + d + "'),(2,2,'two');\n";
            const Case k{"delimiters", "MySQL", Dialect::MariaDB, into, script.c_str()};
            TempDir folder;
            const std::string db = EmptyTarget(into);
            const Converted c = Convert(k, folder, db);
            const std::string converted = readFile(c.out / "shop.sql");
            EXPECT_TRUE(c.run.exitCode == 0 || c.run.exitCode == kFlaggedExitCode)
                << morvane::testing::Describe(c.run) << converted;
            const ProcessResult imported = Import(c, into);
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << converted;
            for (const Table& t : kTables) {
                const std::string expected = SourceRows(k, folder, t);
                EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), std::string(t.name) == "tags" ? 5 : 2) << expected;
                EXPECT_EQ(TargetRows(into, db, t), expected) << t.name << "\n" << converted;
            }
        }
}

// Every file a mask covers is converted or named as failed, whatever its
// name holds (a quote and a command substitution, a blank, a line break):
// none is skipped without a word, and no name runs as a command. The run
// says that one failed (255); the launcher loads the others and ends
// failing, naming the one it could not import.
TEST(ScriptImportParts, EveryFileAMaskCoversIsConvertedOrNamedAsFailed)
{
    TempDir folder;
    const std::string db = EmptyTarget(Dialect::PostgreSQL);
    const fs::path out = morvane::testing::MakeRunFolder(
        folder.path(), "", "[postgre]\nPORT=" + std::to_string(PgServer::instance().port()) + "\n");
    fs::create_directories(folder / "in");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"plain", "plain.sql"}, {"quoted", "it's $(touch canary).sql"}, {"blank", "sp ace.sql"}, {"lines", "two\nlines.sql"}};
    for (const auto& [table, name] : files)
        std::ofstream(folder / "in" / name) << "CREATE TABLE t_" << table << " (id integer);\nINSERT INTO t_" << table
                                            << " VALUES (1);\n";
    const ProcessResult run = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=PostgreSQL", "/TARGET=PostgreSQL", "/TVER=15", "/TU=" + PgServer::instance().user(), "/TH=127.0.0.1",
         "/TD=" + db, "/F=" + (folder / "in").string() + "/*.sql", "/DIR=" + out.string() + "/"});
    const std::string log = readFile(out / "morvane.log");
    EXPECT_NE(log.find("(4 files,"), std::string::npos) << log;
    std::size_t converted = 0;
    for (const auto& [table, name] : files) {
        SCOPED_TRACE(table);
        if (log.find("Converting file " + name + ": Ok") != std::string::npos) {
            ++converted;
            continue;
        }
        // Not converted: named, with its line break as the log can show it.
        std::string shown = name;
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        EXPECT_NE(log.find("Error(conversion): the source file " + (folder / "in").string() + "/" + shown), std::string::npos)
            << log;
    }
    EXPECT_GE(converted, 3u) << log;
    EXPECT_EQ(run.exitCode, converted == files.size() ? 0 : 255) << morvane::testing::Describe(run);
    const ProcessResult imported = Import({out, run}, Dialect::PostgreSQL);
    EXPECT_EQ(imported.exitCode, converted == files.size() ? 0 : 1) << morvane::testing::Describe(imported);
    if (converted < files.size())
        EXPECT_NE(morvane::testing::Describe(imported).find("Error: not imported: the source file " +
                                                             (folder / "in").string() + "/"),
                  std::string::npos)
            << morvane::testing::Describe(imported);
    for (const char* table : {"t_plain", "t_quoted", "t_blank"})
        EXPECT_EQ(PgServer::instance().query(std::string("SELECT count(*) FROM ") + table, db), "1") << table;
    EXPECT_FALSE(fs::exists(folder / "canary"));
    EXPECT_FALSE(fs::exists(out / "canary"));
}

// MariaDB scripts that set NO_BACKSLASH_ESCAPES: a backslash of a string
// is itself while the mode holds (a string may end in one, and the next
// statement, on the same line or the next, is a statement of its own), an
// escape before it is set and after it is removed or reset; the mode is
// set, saved and restored as mariadb-dump does it, added by CONCAT,
// removed by REPLACE, reset by DEFAULT, and assigned with ":=" as SET
// takes it too. Each script runs on MariaDB for the rows it means and is
// converted into PostgreSQL and into MariaDB, which runs the script's own
// SET sql_mode; every row arrives as MariaDB stored it.
TEST(ScriptImportParts, TheRowsOfAScriptReadInTheSqlModeItSetsArrive)
{
    struct ModeCase {
        const char* label;
        const char* script;
        long notes;
    };
    const ModeCase cases[] = {
        {"set and saved, then restored",
         "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES' */;\n"
         "CREATE TABLE `notes` (`id` int NOT NULL PRIMARY KEY, `body` text, `extra` varchar(200));\n"
         "CREATE TABLE `tags` (`id` int NOT NULL PRIMARY KEY, `note_id` int, `label` text NOT NULL);\n"
         "INSERT INTO `notes` VALUES (1,'a\\nb','C:\\path\\'),(2,'back\\\\slash','it''s \"q\\\"');\n"
         "INSERT INTO `tags` VALUES (1,1,'x\\'),(2,2,'y');\n"
         "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
         "INSERT INTO `notes` VALUES (3,'tab\\there\\n',NULL);\n",
         3},
        {"a string ending in a backslash, the next statement on its line",
         R"(CREATE TABLE notes (id int NOT NULL PRIMARY KEY, body text, extra varchar(200));
CREATE TABLE tags (id int NOT NULL PRIMARY KEY, note_id int, label text NOT NULL);
SET sql_mode = 'NO_BACKSLASH_ESCAPES';
INSERT INTO notes VALUES (1, 'C:\dir\', NULL); INSERT INTO notes VALUES (2, 'next', '\');
INSERT INTO notes VALUES (3, 'it\''s', 'a\\b'), (4, '\n is two', 'tab\t'), (5, '\\\', '''\''');
INSERT INTO tags VALUES (1, 1, '\'), (2, 2, 'y\"');
)",
         5},
        {"added by CONCAT, removed by REPLACE",
         R"(CREATE TABLE notes (id int NOT NULL PRIMARY KEY, body text, extra varchar(200));
CREATE TABLE tags (id int NOT NULL PRIMARY KEY, note_id int, label text NOT NULL);
SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES');
INSERT INTO notes VALUES (1, 'C:\dir\', 'x\'), (2, '\\', 'a\nb');
SET @@SESSION.sql_mode = REPLACE(@@sql_mode, 'NO_BACKSLASH_ESCAPES', '');
INSERT INTO notes VALUES (3, 'a\nb', 'it\'s');
INSERT INTO tags VALUES (1, 1, 'C:\\dir\\'), (2, 3, '\'');
)",
         3},
        {"assigned with := and reset by DEFAULT",
         R"(CREATE TABLE notes (id int NOT NULL PRIMARY KEY, body text, extra varchar(200));
CREATE TABLE tags (id int NOT NULL PRIMARY KEY, note_id int, label text NOT NULL);
SET @@sql_mode := 'NO_BACKSLASH_ESCAPES';
INSERT INTO notes VALUES (1, 'C:\dir\', '\t');
SET sql_mode := DEFAULT;
INSERT INTO notes VALUES (2, 'a\\b\'c', 'tab\there');
SET SESSION sql_mode := CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES');
INSERT INTO tags VALUES (1, 1, 'x\'), (2, 2, 'y\\');
SET sql_mode = DEFAULT;
INSERT INTO notes VALUES (3, 'n\n', NULL);
)",
         3},
    };
    for (const ModeCase& m : cases)
        for (const Dialect into : {Dialect::PostgreSQL, Dialect::MariaDB}) {
            SCOPED_TRACE(std::string(m.label) + (into == Dialect::PostgreSQL ? " into PostgreSQL" : " into MariaDB"));
            const Case k{m.label, "MySQL", Dialect::MariaDB, into, m.script};
            TempDir folder;
            const std::string db = EmptyTarget(k.into);
            const Converted c = Convert(k, folder, db);
            ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << readFile(c.out / "shop.sql");
            ExpectEveryRowImported(k, folder, db, c, m.notes);
            // The first script's tags as MariaDB stores them: x\ and y.
            if (&m == &cases[0])
                EXPECT_EQ(TargetRows(k.into, db, kTables[1]), "1|31|785C\n2|32|79\n");
        }
}

// A MariaDB script's double-quoted texts as the sql_mode of each statement
// has the server read them: strings by default, names while ANSI_QUOTES (or
// a mode that holds it) is set, added, and up to where it is removed or
// reset. Each script runs on MariaDB itself for the rows it means, and is
// converted into PostgreSQL and into MariaDB; every row arrives as MariaDB
// stored it.
TEST(ScriptImportParts, DoubleQuotedTextsReadAsTheSqlModeOfTheirStatementArrive)
{
    struct QuoteCase {
        const char* label;
        const char* script;
        long notes;
        std::vector<Dialect> into;
    };
    const char* kTablesOf =
        "CREATE TABLE `notes` (`id` int NOT NULL PRIMARY KEY, `body` text DEFAULT \"none\", "
        "`extra` varchar(200) COMMENT \"it's\");\n"
        "CREATE TABLE `tags` (`id` int NOT NULL PRIMARY KEY, `note_id` int, `label` text NOT NULL);\n";
    const std::string plain = std::string(kTablesOf) +
        "INSERT INTO `notes` VALUES (1,\"said \\\"hi\\\"\",\"it's\"),(2,\"a\"\"b\",\"\"),(3,'x',\"C:\\\\p\\n\");\n"
        "INSERT INTO `notes` (`id`) VALUES (4);\n"
        "INSERT INTO `tags` VALUES (1,1,\"one\"),(2,2,concat(\"t\", 'w', \"o\"));\n";
    const std::string setAndReset =
        "SET sql_mode = 'ANSI_QUOTES';\n"
        "CREATE TABLE \"notes\" (\"id\" int NOT NULL PRIMARY KEY, \"body\" text, \"extra\" varchar(200));\n"
        "CREATE TABLE \"tags\" (\"id\" int NOT NULL PRIMARY KEY, \"note_id\" int, \"label\" text NOT NULL);\n"
        "INSERT INTO \"notes\" (\"id\", \"body\", \"extra\") VALUES (1, 'a\\nb', 'it''s \"q\"');\n"
        "SET sql_mode = DEFAULT;\n"
        "INSERT INTO notes VALUES (2, \"now a string\", \"C:\\\\\");\n"
        "INSERT INTO tags VALUES (1, 1, \"x\"), (2, 2, 'y');\n";
    const std::string savedAnsi =
        "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='ANSI' */;\n"
        "CREATE TABLE \"notes\" (\"id\" int NOT NULL PRIMARY KEY, \"body\" text, \"extra\" varchar(200));\n"
        "CREATE TABLE \"tags\" (\"id\" int NOT NULL PRIMARY KEY, \"note_id\" int, \"label\" text NOT NULL);\n"
        "INSERT INTO \"notes\" VALUES (1, 'a' || 'b', NULL);\n"
        "INSERT INTO \"tags\" (\"id\", \"note_id\", \"label\") VALUES (1, 1, 'one');\n"
        "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
        "INSERT INTO `notes` VALUES (2, \"two\", \"\");\n"
        "INSERT INTO `tags` VALUES (2, 2, \"it's\");\n";
    const std::string addedAndRemoved =
        "CREATE TABLE `notes` (`id` int NOT NULL PRIMARY KEY, `body` text, `extra` varchar(200));\n"
        "CREATE TABLE `tags` (`id` int NOT NULL PRIMARY KEY, `note_id` int, `label` text NOT NULL);\n"
        "SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES');\n"
        "INSERT INTO \"notes\" (\"id\", \"body\") VALUES (1, 'C:\\\\dir\\\\');\n"
        "SET @@sql_mode = REPLACE(@@sql_mode, 'ANSI_QUOTES', '');\n"
        "INSERT INTO notes VALUES (2, \"back\\\\slash\", \"\"\"\");\n"
        "SET sql_mode = 'ANSI';\n"
        "INSERT INTO \"notes\" VALUES (3, 'tab\\tthere', 'x');\n"
        "SET sql_mode = '';\n"
        "INSERT INTO tags VALUES (1, 1, \"a\\\\b\"), (2, 3, \"\");\n";
    // A name's backslash is itself, a string's too while the script sets
    // NO_BACKSLASH_ESCAPES beside ANSI_QUOTES (a string may end in one).
    const std::string withoutEscapes =
        "SET sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES';\n"
        "CREATE TABLE \"notes\" (\"id\" int NOT NULL PRIMARY KEY, \"body\" text, \"extra\" varchar(200));\n"
        "CREATE TABLE \"tags\" (\"id\" int NOT NULL PRIMARY KEY, \"note_id\" int, \"label\" text NOT NULL);\n"
        "INSERT INTO \"notes\" (\"id\", \"body\") VALUES (1, 'C:\\dir\\');\n"
        "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
        "INSERT INTO notes VALUES (2, \"back\\slash\\\", 'it''s');\n"
        "INSERT INTO tags VALUES (1, 1, \"a\\nb\"), (2, 2, \"\"\"\");\n";
    const std::vector<Dialect> both = {Dialect::PostgreSQL, Dialect::MariaDB};
    const QuoteCase cases[] = {
        {"strings by default", plain.c_str(), 4, both},
        {"names while ANSI_QUOTES is set, strings after DEFAULT", setAndReset.c_str(), 2, both},
        {"names in the ANSI mode a dump saves and restores", savedAnsi.c_str(), 2, both},
        {"added, removed, set by ANSI, cleared", addedAndRemoved.c_str(), 3, both},
        {"with NO_BACKSLASH_ESCAPES", withoutEscapes.c_str(), 2, both},
    };
    for (const QuoteCase& q : cases)
        for (const Dialect into : q.into) {
            SCOPED_TRACE(std::string(q.label) + (into == Dialect::PostgreSQL ? " into PostgreSQL" : " into MariaDB"));
            const Case k{q.label, "MySQL", Dialect::MariaDB, into, q.script};
            TempDir folder;
            const std::string db = EmptyTarget(into);
            const Converted c = Convert(k, folder, db);
            ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << readFile(c.out / "shop.sql");
            ExpectEveryRowImported(k, folder, db, c, q.notes);
        }
}

// PostgreSQL scripts read as PostgreSQL reads them. A SET LOCAL of
// standard_conforming_strings: outside a transaction PostgreSQL warns and
// changes nothing, inside one it holds up to the COMMIT; set_config sets
// it as SET does, or as SET LOCAL with true. Block comments
// nest, between statements, inside one and before its ";", and hold quotes
// and marks of every kind; a dollar-quoted string holds no comment. Each
// script runs in psql for the rows it means; every row arrives, into
// MariaDB and into PostgreSQL, as PostgreSQL stored it.
TEST(ScriptImportParts, APostgreSqlScriptReadAsPostgreSqlReadsItArrives)
{
    struct PgCase {
        const char* label;
        const char* script;
        long notes;
    };
    const PgCase cases[] = {
        {"SET LOCAL",
         "CREATE TABLE notes (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));\n"
         "CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer, label text NOT NULL);\n"
         "SET LOCAL standard_conforming_strings = off;\n"
         "INSERT INTO notes VALUES (1, 'C:\\dir\\', 'a\\nb');\n"
         "BEGIN;\n"
         "SET LOCAL standard_conforming_strings TO off;\n"
         "INSERT INTO notes VALUES (2, 'it\\'s', 'tab\\there');\n"
         "INSERT INTO tags VALUES (1, 1, 'x\\\\y');\n"
         "COMMIT;\n"
         "INSERT INTO notes VALUES (3, 'back\\', NULL);\n"
         "INSERT INTO tags VALUES (2, 2, 'plain\\n');\n",
         3},
        {"nested block comments",
         R"(/* The shop's notes. /* Nested: */ still the comment; INSERT INTO notes VALUES (9, 'lost', NULL); */
CREATE TABLE notes /* the table /* of notes */ kept */ (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));
CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer, label text NOT NULL);
/*/ opens, /**/ is a whole one, /* a ' quote, -- "a name" */ and */
INSERT INTO notes VALUES (1, /* a /* b */ c */ 'one', '/* no comment */');
INSERT INTO notes VALUES (2, $$/* no comment $$, '*/') /* before /* its */ ; */ ;
/* the last /* of /* three */ levels */ closes */
INSERT INTO tags VALUES (1, 1, 'x'), /* -- */ (2, 2, 'y');
SET standard_conforming_strings /* to /* its */ value */ = off;
INSERT INTO notes VALUES (3, 'C:\\dir\\', 'a\nb');
)",
         3},
        // set_config changes the session as SET does (its last argument
        // true: up to the transaction's end, outside one nothing). Into
        // MariaDB a dump's catalogue calls go with a note.
        {"set_config",
         "CREATE TABLE notes (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));\n"
         "CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer, label text NOT NULL);\n"
         "SELECT pg_catalog.set_config('standard_conforming_strings', 'off', false);\n"
         "INSERT INTO notes VALUES (1, 'C:\\\\dir\\\\', 'a\\nb');\n"
         "SELECT pg_catalog.set_config('standard_conforming_strings', 'on', false);\n"
         "INSERT INTO notes VALUES (2, 'ends in a backslash\\', 'x\\\\y');\n"
         "BEGIN;\n"
         "SELECT pg_catalog.set_config('standard_conforming_strings', 'off', true);\n"
         "INSERT INTO notes VALUES (3, 'it\\'s', 'tab\\there');\n"
         "COMMIT;\n"
         "INSERT INTO tags VALUES (1, 1, 'back\\');\n"
         "SELECT pg_catalog.set_config('standard_conforming_strings', 'off', true);\n"
         "INSERT INTO tags VALUES (2, 2, 'plain\\');\n",
         3},
    };
    for (const PgCase& p : cases)
        for (const Dialect into : {Dialect::MariaDB, Dialect::PostgreSQL}) {
            SCOPED_TRACE(std::string(p.label) + (into == Dialect::PostgreSQL ? " into PostgreSQL" : " into MariaDB"));
            const Case k{p.label, "PostgreSQL", Dialect::PostgreSQL, into, p.script};
            TempDir folder;
            const std::string db = EmptyTarget(into);
            const Converted c = Convert(k, folder, db);
            ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << readFile(c.out / "shop.sql");
            ExpectEveryRowImported(k, folder, db, c, p.notes);
        }
}

// A PostgreSQL script that turns standard_conforming_strings off and then
// gives it back its default, in each form PostgreSQL takes for that (RESET
// of the setting, RESET ALL, SET ... TO DEFAULT, SET SESSION ... = DEFAULT,
// DISCARD ALL, a RESET inside a transaction after its SET LOCAL), with
// strings read with backslash escapes before it and as they stand after
// it (one ends in a backslash, which with escapes would take the rest of
// the script), then turns it off again. The conversion flags nothing, and
// into MariaDB and into PostgreSQL every row arrives as psql stored it:
// what the converter took the strings for is what the target's session
// reads them as.
TEST(ScriptImportParts, EachFormThatGivesStandardConformingStringsItsDefaultHoldsOnTheTarget)
{
    struct Form {
        const char* label;
        const char* statement;
    };
    const Form forms[] = {
        {"RESET", "RESET standard_conforming_strings;\n"},
        {"RESET ALL", "RESET ALL;\n"},
        {"SET TO DEFAULT", "SET standard_conforming_strings TO DEFAULT;\n"},
        {"SET SESSION = DEFAULT", "SET SESSION standard_conforming_strings = DEFAULT;\n"},
        {"DISCARD ALL", "DISCARD ALL;\n"},
        {"RESET inside a transaction", "BEGIN;\nSET LOCAL standard_conforming_strings = off;\n"
                                       "RESET standard_conforming_strings;\nCOMMIT;\n"},
        {"RESET in lower case over lines", "reset\n  standard_conforming_strings ;\n"},
    };
    for (const Form& form : forms) {
        const std::string script =
            std::string("CREATE TABLE notes (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));\n"
                        "CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer, label text NOT NULL);\n"
                        "SET standard_conforming_strings = off;\n"
                        "INSERT INTO notes VALUES (1, 'a\\\\\\'b', 'tab\\there');\n") +
            form.statement +
            "INSERT INTO notes VALUES (2, 'c\\d', 'ends in a backslash\\');\n"
            "INSERT INTO notes VALUES (3, 'it''s', NULL);\n"
            "INSERT INTO tags VALUES (1, 1, 'x\\\\y');\n"
            "SET standard_conforming_strings = off;\n"
            "INSERT INTO notes VALUES (4, 'off \\'again\\'', 'p\\nq');\n"
            "INSERT INTO tags VALUES (2, 2, 'last\\\\');\n";
        for (const Dialect into : {Dialect::MariaDB, Dialect::PostgreSQL}) {
            SCOPED_TRACE(std::string(form.label) + (into == Dialect::PostgreSQL ? " into PostgreSQL" : " into MariaDB"));
            const Case k{form.label, "PostgreSQL", Dialect::PostgreSQL, into, script.c_str()};
            TempDir folder;
            const std::string db = EmptyTarget(into);
            const Converted c = Convert(k, folder, db);
            ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << readFile(c.out / "shop.sql");
            ExpectEveryRowImported(k, folder, db, c, 4);
        }
    }
}

// A PostgreSQL script whose statements name standard_conforming_strings
// without changing the session's (ALTER ROLE ... SET stores a value for the
// role's later sessions, ALTER ROLE ... RESET ALL drops what it stored) or
// change it for a while (a SET that its transaction's ROLLBACK, or a
// ROLLBACK TO the savepoint before it, undoes). The strings after each read
// as the session reads them, whose backslashes mean other values either
// way: into MariaDB and into PostgreSQL every row arrives as psql stored it.
TEST(ScriptImportParts, OnlyTheSessionsOwnStatementsOfStandardConformingStringsHoldOnTheTarget)
{
    // The role whose later sessions the script sets: one of this test's own,
    // on the server that is the source and the PostgreSQL target both.
    const std::string role = Unique("scs_role_");
    PgServer::instance().query("DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role);
    // The grammar has no ALTER ROLE: the converter flags it for manual work
    // (exit 2) and writes it as a comment, and the rows around it load.
    // Into MariaDB the BEGIN and COMMIT are dropped and the ROLLBACK and
    // SAVEPOINT flagged so too; the rolled-back SETs into PostgreSQL, where
    // the whole block runs, are a case of the test that follows.
    struct Form {
        const char* label;
        std::string statements;
        const char* flagged;
        std::vector<Dialect> into;
    };
    const std::vector<Dialect> both = {Dialect::MariaDB, Dialect::PostgreSQL};
    const Form forms[] = {
        {"ALTER ROLE's SET", "ALTER ROLE " + role + " SET standard_conforming_strings = off;\n",
         "1 flagged for manual work", both},
        {"ALTER ROLE's RESET ALL, the session's value off",
         "SET standard_conforming_strings = off;\nALTER ROLE " + role + " RESET ALL;\n",
         "1 flagged for manual work", both},
        {"a SET its ROLLBACK undoes", "BEGIN;\nSET standard_conforming_strings = off;\nROLLBACK;\n",
         "1 flagged for manual work", {Dialect::MariaDB}},
        {"a SET undone by a ROLLBACK TO its savepoint",
         "BEGIN;\nSAVEPOINT s;\nSET standard_conforming_strings = off;\nROLLBACK TO SAVEPOINT s;\nCOMMIT;\n",
         "2 flagged for manual work", {Dialect::MariaDB}},
    };
    for (const Form& form : forms) {
        const std::string script =
            "CREATE TABLE notes (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));\n"
            "CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer, label text NOT NULL);\n"
            "INSERT INTO notes VALUES (1, 'a\\\\b', 'tab\\there');\n" +
            form.statements +
            "INSERT INTO notes VALUES (2, 'c\\d', 'x\\\\y');\n"
            "INSERT INTO notes VALUES (3, 'it''s', NULL);\n"
            "INSERT INTO tags VALUES (1, 1, 'p\\nq');\n"
            "SET standard_conforming_strings = off;\n"
            "INSERT INTO notes VALUES (4, 'off \\'again\\'', 'p\\nq');\n"
            "INSERT INTO tags VALUES (2, 2, 'last\\\\');\n";
        for (const Dialect into : form.into) {
            SCOPED_TRACE(std::string(form.label) + (into == Dialect::PostgreSQL ? " into PostgreSQL" : " into MariaDB"));
            const Case k{form.label, "PostgreSQL", Dialect::PostgreSQL, into, script.c_str()};
            TempDir folder;
            const std::string db = EmptyTarget(into);
            const Converted c = Convert(k, folder, db);
            ASSERT_EQ(c.run.exitCode, 2) << morvane::testing::Describe(c.run) << readFile(c.out / "shop.sql");
            EXPECT_NE(c.run.out.find(form.flagged), std::string::npos) << c.run.out;
            ExpectEveryRowImported(k, folder, db, c, 4);
        }
    }
}

// A script's own transactions: a block its ROLLBACK undoes (with a SET of
// standard_conforming_strings inside it, for PostgreSQL), and one whose
// ROLLBACK TO a savepoint undoes a row before the block's COMMIT. Into the
// source's family the converter carries them as written (exit 0, nothing
// flagged) and the launcher loads the rows the native client loads from
// the script itself. Into the other family, whose BEGIN and COMMIT are
// dropped, each is flagged for manual work by name (exit 2), so that no
// rolled-back row arrives unnoticed.
TEST(ScriptImportParts, AScriptsOwnRollbacksAndSavepointsHoldOnTheTargetOfItsFamily)
{
    const std::string pgScript =
        "CREATE TABLE notes (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));\n"
        "CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer, label text NOT NULL);\n"
        "INSERT INTO notes VALUES (1, 'before', NULL);\n"
        "BEGIN;\n"
        "SET standard_conforming_strings = off;\n"
        "INSERT INTO notes VALUES (2, 'rolled back', NULL);\n"
        "ROLLBACK;\n"
        "INSERT INTO notes VALUES (3, 'c\\d', 'after the rollback');\n"
        "BEGIN;\n"
        "INSERT INTO tags VALUES (1, 1, 'before the savepoint');\n"
        "SAVEPOINT s;\n"
        "INSERT INTO tags VALUES (2, 3, 'undone');\n"
        "ROLLBACK TO SAVEPOINT s;\n"
        "INSERT INTO tags VALUES (3, 3, 'after it');\n"
        "RELEASE SAVEPOINT s;\n"
        "COMMIT;\n";
    const std::string myScript =
        "CREATE TABLE `notes` (`id` int NOT NULL PRIMARY KEY, `body` text, `extra` varchar(200));\n"
        "CREATE TABLE `tags` (`id` int NOT NULL PRIMARY KEY, `note_id` int, `label` text NOT NULL);\n"
        "INSERT INTO `notes` VALUES (1, 'before', NULL);\n"
        "BEGIN;\n"
        "INSERT INTO `notes` VALUES (2, 'rolled back', NULL);\n"
        "ROLLBACK;\n"
        "INSERT INTO `notes` VALUES (3, 'c\\\\d', 'after the rollback');\n"
        "START TRANSACTION;\n"
        "INSERT INTO `tags` VALUES (1, 1, 'before the savepoint');\n"
        "SAVEPOINT s;\n"
        "INSERT INTO `tags` VALUES (2, 3, 'undone');\n"
        "ROLLBACK TO SAVEPOINT s;\n"
        "INSERT INTO `tags` VALUES (3, 3, 'after it');\n"
        "RELEASE SAVEPOINT s;\n"
        "COMMIT;\n";
    struct Direction {
        Case k;
        bool sameFamily;
    };
    const Direction directions[] = {
        {{"psql script into PostgreSQL", "PostgreSQL", Dialect::PostgreSQL, Dialect::PostgreSQL, pgScript.c_str()}, true},
        {{"mariadb script into MariaDB", "MySQL", Dialect::MariaDB, Dialect::MariaDB, myScript.c_str()}, true},
        {{"psql script into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB, pgScript.c_str()}, false},
        {{"mariadb script into PostgreSQL", "MySQL", Dialect::MariaDB, Dialect::PostgreSQL, myScript.c_str()}, false},
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.k.label);
        TempDir folder;
        const std::string db = EmptyTarget(d.k.into);
        const Converted c = Convert(d.k, folder, db);
        const std::string converted = readFile(c.out / "shop.sql");
        if (!d.sameFamily) {
            EXPECT_EQ(c.run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(c.run) << converted;
            EXPECT_NE(c.run.out.find("4 flagged for manual work"), std::string::npos) << c.run.out;
            const std::vector<std::string> items = FlaggedItems(converted);
            ASSERT_EQ(items.size(), 4u) << converted;
            EXPECT_NE(items[0].find("ROLLBACK of the source's transaction"), std::string::npos) << items[0];
            EXPECT_NE(items[1].find("SAVEPOINT of the source's transaction"), std::string::npos) << items[1];
            EXPECT_NE(items[2].find("ROLLBACK of the source's transaction, whose BEGIN and COMMIT the target does not "
                                    "run: ROLLBACK TO SAVEPOINT s;"), std::string::npos)
                << items[2];
            EXPECT_NE(items[3].find("RELEASE of the source's transaction"), std::string::npos) << items[3];
            continue;
        }
        ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << converted;
        EXPECT_EQ(FlaggedItems(converted), std::vector<std::string>{}) << converted;
        const ProcessResult imported = Import(c, d.k.into);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << converted;
        for (const Table& t : kTables) {
            SCOPED_TRACE(t.name);
            const std::string expected = SourceRows(d.k, folder, t);
            EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 2);
            EXPECT_EQ(TargetRows(d.k.into, db, t), expected) << converted;
        }
    }
}

// pg_dump's default form, made at test time: the rows of each table as
// COPY ... FROM stdin, double quotes in two rows (of a line each) that a
// reading as SQL would take for a name holding a line break, apostrophes in
// the rows of the next table, a backslash, a tab and a line break. The rows are
// data, not SQL whose quotes would hold names: the dump converts, and
// every row arrives in MariaDB.
TEST(ScriptImportParts, APgDumpOfCopyRowsHoldingQuotesConvertsAndLoads)
{
    const std::string script =
        "CREATE TABLE notes (id integer NOT NULL PRIMARY KEY, body text, extra varchar(200));\n"
        "CREATE TABLE tags (id integer NOT NULL PRIMARY KEY, note_id integer REFERENCES notes (id), label text NOT NULL);\n"
        "INSERT INTO notes VALUES (1, 'plain', NULL), (2, 'said \"hi', 'C:\\path'), (3, 'there\" ok', E'a\\tb\\nc'),"
        " (4, '\"', 'x');\n"
        "INSERT INTO tags VALUES (1, 1, 'it''s'), (2, 3, 'O''Brien \"q\"');\n";
    const Case build{"pg_dump with COPY rows into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB,
                     script.c_str()};
    TempDir folder;
    std::vector<std::string> expected;
    for (const Table& t : kTables)
        expected.push_back(SourceRows(build, folder, t));
    const PgServer& pg = PgServer::instance();
    const std::string tool =
        fs::exists("/usr/lib/postgresql/15/bin/pg_dump") ? "/usr/lib/postgresql/15/bin/pg_dump" : "pg_dump";
    const ProcessResult dump = morvane::testing::runProcess(
        {tool, "--no-owner", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(), "-d",
         SourceDatabase(build)});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    ASSERT_NE(dump.out.find("FROM stdin;"), std::string::npos) << dump.out;
    const Case k{build.label, build.source, build.from, build.into, dump.out.c_str()};
    const std::string db = EmptyTarget(k.into);
    const Converted c = Convert(k, folder, db);
    ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << dump.out;
    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
    for (std::size_t i = 0; i < kTables.size(); ++i)
        EXPECT_EQ(TargetRows(k.into, db, kTables[i]), expected[i]) << kTables[i].name;
}

// A script of tables with foreign keys (the converter moves them after its
// last statement) and three views, the first and the last of which
// PostgreSQL refuses (each names a column its table lacks): psql goes on
// past a refused view, so every table with its rows, every foreign key and
// the view between arrive; each refused view is named on the launcher's
// output and in its log, and the import fails. From MySQL and from SQLite.
TEST(ScriptImportParts, AViewPostgreSqlRefusesLeavesEveryForeignKeyAndTheOtherViewAndFailsTheImport)
{
    struct Script {
        const char* label;
        const char* source;
        Dialect from;
        const char* text;
    };
    const Script scripts[] = {
        {"MySQL", "MySQL", Dialect::MariaDB,
         "CREATE TABLE `customers` (`id` int NOT NULL, `name` varchar(40), PRIMARY KEY (`id`)) ENGINE=InnoDB;\n"
         "CREATE TABLE `orders` (`id` int NOT NULL, `customer_id` int NOT NULL, PRIMARY KEY (`id`),\n"
         "  CONSTRAINT `orders_customer` FOREIGN KEY (`customer_id`) REFERENCES `customers` (`id`)) ENGINE=InnoDB;\n"
         "CREATE TABLE `items` (`id` int NOT NULL, `title` varchar(40), PRIMARY KEY (`id`)) ENGINE=InnoDB;\n"
         "CREATE TABLE `order_lines` (`id` int NOT NULL, `order_id` int NOT NULL, `item_id` int NOT NULL,\n"
         "  PRIMARY KEY (`id`),\n"
         "  CONSTRAINT `lines_order` FOREIGN KEY (`order_id`) REFERENCES `orders` (`id`),\n"
         "  CONSTRAINT `lines_item` FOREIGN KEY (`item_id`) REFERENCES `items` (`id`)) ENGINE=InnoDB;\n"
         "INSERT INTO `customers` VALUES (1,'Ann'),(2,'Bob');\n"
         "INSERT INTO `orders` VALUES (10,1),(11,2);\n"
         "INSERT INTO `items` VALUES (5,'pen'),(6,'ink');\n"
         "INSERT INTO `order_lines` VALUES (100,10,5),(101,11,6);\n"
         "CREATE VIEW `refused_view` AS SELECT `id`, `no_such_column` FROM `customers`;\n"
         "CREATE VIEW `order_names` AS SELECT o.`id`, c.`name` FROM `orders` o JOIN `customers` c ON c.`id` = o.`customer_id`;\n"
         "CREATE VIEW `later_refused` AS SELECT `missing_too` FROM `items`;\n"},
        {"SQLite", "SQLite", Dialect::SQLite,
         "CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);\n"
         "CREATE TABLE orders(id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL REFERENCES customers(id));\n"
         "CREATE TABLE items(id INTEGER PRIMARY KEY, title TEXT);\n"
         "CREATE TABLE order_lines(id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id),\n"
         "  item_id INTEGER NOT NULL REFERENCES items(id));\n"
         "INSERT INTO customers VALUES(1,'Ann');\nINSERT INTO customers VALUES(2,'Bob');\n"
         "INSERT INTO orders VALUES(10,1);\nINSERT INTO orders VALUES(11,2);\n"
         "INSERT INTO items VALUES(5,'pen');\nINSERT INTO items VALUES(6,'ink');\n"
         "INSERT INTO order_lines VALUES(100,10,5);\nINSERT INTO order_lines VALUES(101,11,6);\n"
         "CREATE VIEW refused_view AS SELECT id, no_such_column FROM customers;\n"
         "CREATE VIEW order_names AS SELECT o.id, c.name FROM orders o JOIN customers c ON c.id = o.customer_id;\n"
         "CREATE VIEW later_refused AS SELECT missing_too FROM items;\n"},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.label);
        TempDir folder;
        const Case k{s.label, s.source, s.from, Dialect::PostgreSQL, s.text};
        const std::string db = EmptyTarget(k.into);
        const Converted c = Convert(k, folder, db);
        ASSERT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run);
        const ProcessResult imported = Import(c, k.into);
        EXPECT_NE(imported.exitCode, 0) << morvane::testing::Describe(imported);
        const std::string screen = imported.out + imported.err;
        const fs::path log = c.out / "reports" / "Import" / "import_log.html";
        ASSERT_TRUE(fs::exists(log));
        const std::string logged = readFile(log);
        for (const char* refused : {"refused_view", "no_such_column", "later_refused", "missing_too"}) {
            EXPECT_NE(screen.find(refused), std::string::npos) << refused << "\n" << screen;
            EXPECT_NE(logged.find(refused), std::string::npos) << refused;
        }
        // Each refused statement is an error of its own (the part's failing
        // exit code is told besides).
        std::size_t errors = 0;
        for (std::size_t at = screen.find("> psql:shop.sql:"); at != std::string::npos;
             at = screen.find("> psql:shop.sql:", at + 1))
            ++errors;
        EXPECT_EQ(errors, 2u) << screen;

        const PgServer& pg = PgServer::instance();
        EXPECT_EQ(pg.query("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables"
                           " WHERE schemaname = 'public'",
                           db),
                  "customers,items,order_lines,orders");
        EXPECT_EQ(pg.query("SELECT string_agg(conrelid::regclass::text || '>' || confrelid::regclass::text, ','"
                           " ORDER BY conrelid::regclass::text, confrelid::regclass::text)"
                           " FROM pg_constraint WHERE contype = 'f' AND connamespace = 'public'::regnamespace",
                           db),
                  "order_lines>items,order_lines>orders,orders>customers");
        EXPECT_EQ(pg.query("SELECT string_agg(viewname, ',') FROM pg_views WHERE schemaname = 'public'", db),
                  "order_names");
        EXPECT_EQ(pg.query("SELECT string_agg(id::text || ':' || name, ',' ORDER BY id) FROM order_names", db),
                  "10:Ann,11:Bob");
        EXPECT_EQ(pg.query("SELECT count(*) FROM order_lines", db), "2");
    }
}

// sqlite3's .dump of decimals at, below and past the scale of their
// DECIMAL(p,s), NUMERIC(p,s) or NUMERIC(p) column (its reals written with
// twenty digits, 4.995 as 4.9950000000000001065), into PostgreSQL and
// MariaDB: a value of no more places than the column keeps arrives as its
// number; one of more places, which PostgreSQL would round without a word
// and MariaDB store rounded with a note, is flagged by its line with the
// value and the type and never arrives: no row is stored rounded, and the
// import of the rest ends well.
TEST(ScriptImportParts, SqliteDecimalsPastTheirScaleFailTheirRowsByName)
{
    struct Value {
        const char* column;  // a DECIMAL(10,2), b NUMERIC(5,2), c NUMERIC(5,0), d NUMERIC(4)
        const char* literal; // as SQLite is given it
        const char* arrives; // the target's text of it, or "" where its row fails
    };
    const Value values[] = {
        {"a", "1.5", "1.50"},         {"a", "1.25", "1.25"},  {"a", "1.234", ""},   {"b", "4.995", ""},
        {"b", "0.99", "0.99"},        {"c", "12", "12"},      {"c", "1.5", ""},     {"a", "-0.125", ""},
        {"a", "0.001", ""},           {"a", "100.1", "100.10"}, {"c", "-7", "-7"}, {"b", "-999.99", "-999.99"},
        {"b", "'2.5'", "2.50"},       {"a", "1.0e-5", ""},    {"a", "125e-2", "1.25"}, {"b", "4.99499999999999999999", ""},
        {"d", "7.0", "7"},            {"d", "7.5", ""},       {"d", "-0.5", ""},    {"c", "1.2e1", "12"},
    };
    TempDir folder;
    std::string sql =
        "CREATE TABLE amounts (id INTEGER PRIMARY KEY, a DECIMAL(10,2), b NUMERIC(5,2), c NUMERIC(5,0), d NUMERIC(4));";
    int id = 0;
    for (const Value& v : values)
        sql += " INSERT INTO amounts (id, " + std::string(v.column) + ") VALUES (" + std::to_string(++id) + ", " +
               v.literal + ");";
    const ProcessResult made = morvane::testing::runProcess({"sqlite3", "-bail", (folder / "source.db").string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ProcessResult dump = morvane::testing::runProcess({"sqlite3", (folder / "source.db").string(), ".dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    for (const Dialect into : {Dialect::PostgreSQL, Dialect::MariaDB}) {
        const bool toPg = into == Dialect::PostgreSQL;
        SCOPED_TRACE(toPg ? "PostgreSQL" : "MariaDB");
        TempDir run;
        const Case k{"decimals", "SQLite", Dialect::SQLite, into, dump.out.c_str()};
        const std::string db = EmptyTarget(into);
        const Converted c = Convert(k, run, db);
        const std::string converted = readFile(c.out / "shop.sql");
        EXPECT_EQ(c.run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(c.run) << converted;
        const ProcessResult imported = Import(c, into);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
        // No note of a value MariaDB cut.
        EXPECT_EQ((imported.out + imported.err).find("Data truncated"), std::string::npos)
            << morvane::testing::Describe(imported);
        id = 0;
        for (const Value& v : values) {
            ++id;
            SCOPED_TRACE(std::string(v.column) + " " + v.literal);
            const std::string query = toPg ? "SELECT coalesce(" + std::string(v.column) + "::text, 'N') FROM amounts WHERE id = " +
                                                 std::to_string(id)
                                           : "SELECT IFNULL(CAST(" + std::string(v.column) +
                                                 " AS CHAR), 'N') FROM amounts WHERE id = " + std::to_string(id);
            const std::string loaded =
                toPg ? PgServer::instance().query(query, db) : MariaDbServer::instance().query(query, db);
            EXPECT_EQ(loaded, v.arrives) << converted;
            if (!*v.arrives) {
                const std::string statement = "INSERT INTO amounts VALUES(" + std::to_string(id) + ",";
                const std::size_t at = converted.find(statement);
                ASSERT_NE(at, std::string::npos) << converted;
                const std::size_t line = converted.rfind('\n', at);
                const std::string flagged = converted.substr(line + 1, at - line - 1);
                EXPECT_NE(flagged.find("-- Unconverted statement (line "), std::string::npos) << flagged;
                EXPECT_NE(flagged.find(std::string("with more places than its column's ") + (toPg ? "NUMERIC(" : "DECIMAL(")),
                          std::string::npos)
                    << flagged;
            }
        }
    }
}

// Two schemas' tables of one name, a boolean column in one and a text
// column in the other at the same place: every spelling PostgreSQL reads as
// a boolean arrives in MariaDB as the boolean's number where the table the
// INSERT names (by its schema, quoted or bare, or by the search_path) holds
// a boolean, and as the text it is where that table holds a text, compared
// by value with psql's own load of the script. Likewise a pg_dump DEFAULT
// of a generated column leaves with its column only where the table the
// INSERT names has it.
TEST(ScriptImportParts, EachValueIsReadByTheColumnOfTheTableItsWholeNameNames)
{
    const char* const spellings[] = {"t",     "tr",    "tru",   "true", "TRUE",  " TRUE ", "True", "y",
                                     "ye",    "yes",   "YeS",   "on",   "ON",    "oN",     "1",    " 1",
                                     "f",     "fa",    "fal",   "fals", "false", "FALSE",  "n",    "no",
                                     "NO",    "of",    "off",   "OFF",  "0",     "\t0\n",  " no ", " Off "};
    // The other schema is a database of its own in MariaDB, named for this
    // run alone.
    const std::string other = Unique("other_s");
    std::string script = "CREATE SCHEMA " + other + ";\n"
                         "CREATE TABLE public.tb (id integer PRIMARY KEY, b boolean, t text);\n"
                         "CREATE TABLE " + other + ".tb (id integer PRIMARY KEY, b text, d date);\n";
    const auto literal = [](const std::string& text) {
        std::string quoted = "'";
        for (const char ch : text)
            quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        return quoted + "'";
    };
    int id = 0;
    for (const char* spelling : spellings) {
        const std::string s = literal(spelling);
        ++id;
        script += "INSERT INTO public.tb VALUES (" + std::to_string(id) + ", " + s + ", " + s + ");\n";
        script += "INSERT INTO " + other + ".tb VALUES (" + std::to_string(id) + ", " + s + ", NULL);\n";
        script += "INSERT INTO \"" + other + "\".\"tb\" (b, id) VALUES (" + s + ", " + std::to_string(100 + id) + ");\n";
        script += "INSERT INTO \"public\".tb (b, id) VALUES (" + s + ", " + std::to_string(100 + id) + ");\n";
        script += "INSERT INTO tb VALUES (" + std::to_string(200 + id) + ", " + s + "::boolean, " + s + ");\n";
    }
    // A text of the other schema's table that the date reading would flag
    // in a date column stays the text it is.
    script += "INSERT INTO " + other + ".tb VALUES (500, '01/02/20', '2020-01-02');\n";
    // A search_path whose first schema holds no such table: tb is public's.
    script += "SET search_path = nowhere, public, " + other + ";\n";
    script += "INSERT INTO tb VALUES (600, 'on', 'on');\n";
    script += "INSERT INTO tb (t, id, b) VALUES ('yes', 601, 'yes');\n";
    // A generated column in one schema's table of a name and not in the
    // other's: pg_dump's DEFAULT at its place goes with its column, the
    // other table's value at that place stays.
    script += "CREATE TABLE public.gen (id integer PRIMARY KEY, a integer, twice integer GENERATED ALWAYS AS (a * 2) STORED);\n"
              "CREATE TABLE " + other + ".gen (id integer PRIMARY KEY, a integer, twice integer);\n"
              "INSERT INTO public.gen VALUES (1, 3, DEFAULT);\n"
              "INSERT INTO " + other + ".gen VALUES (1, 3, 7);\n"
              "INSERT INTO gen VALUES (2, 4, DEFAULT);\n";
    TempDir folder;
    const Case k{"two schemas into MariaDB", "PostgreSQL", Dialect::PostgreSQL, Dialect::MariaDB, script.c_str()};
    // PostgreSQL's own load of the script.
    PgServer& pg = PgServer::instance();
    const std::string source = Unique("two_schemas_");
    pg.freshDatabase(source);
    const ProcessResult loaded = pg.psql(script, source);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    ASSERT_EQ(loaded.err.find("ERROR"), std::string::npos) << loaded.err;
    const std::string expectedPublic =
        pg.query("SELECT string_agg(concat_ws('|', id, coalesce(b::int::text, 'N'), coalesce(t, 'N')), ';' ORDER BY id)"
                 " FROM public.tb",
                 source);
    const std::string expectedOther = pg.query(
        "SELECT string_agg(concat_ws('|', id, coalesce(b, 'N'), coalesce(d::text, 'N')), ';' ORDER BY id) FROM " + other +
            ".tb",
        source);
    const std::string gens = "SELECT string_agg(concat_ws('|', id, a, twice), ';' ORDER BY id) FROM ";
    const std::string expectedGen = pg.query(gens + "public.gen", source);
    const std::string expectedOtherGen = pg.query(gens + other + ".gen", source);
    EXPECT_EQ(expectedGen, "1|3|6;2|4|8");
    EXPECT_EQ(expectedOtherGen, "1|3|7");
    const std::string db = Unique("script_into_my_");
    MariaDbServer& my = MariaDbServer::instance();
    morvane::testing::MakeMariaDbAccount(my, "script_writer", kPassword, {db, other});
    // The script creates the other schema's database afresh (a place the
    // target holds already would fail it by name): the account keeps its
    // rights on the name, the database is the script's to make.
    my.query("DROP DATABASE IF EXISTS " + other);
    const Converted c = Convert(k, folder, db);
    const std::string converted = readFile(c.out / "shop.sql");
    EXPECT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << converted;
    const ProcessResult imported = Import(c, k.into);
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << converted;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(b, 'N'), IFNULL(t, 'N')) ORDER BY id"
                       " SEPARATOR ';') FROM tb",
                       db),
              expectedPublic)
        << converted;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(b, 'N'), IFNULL(d, 'N')) ORDER BY id"
                       " SEPARATOR ';') FROM tb",
                       other),
              expectedOther)
        << converted;
    const std::string myGens = "SELECT GROUP_CONCAT(CONCAT_WS('|', id, a, twice) ORDER BY id SEPARATOR ';') FROM gen";
    EXPECT_EQ(my.query(myGens, db), expectedGen) << converted;
    EXPECT_EQ(my.query(myGens, other), expectedOtherGen) << converted;
    my.query("DROP DATABASE IF EXISTS " + other + "; DROP DATABASE IF EXISTS " + db);
    pg.query("DROP DATABASE IF EXISTS " + source + " WITH (FORCE)");
}

// Two databases' tables of one name, tb and TB in each (on the servers of
// the scripts, lower_case_table_names = 0, two tables), a BOOLEAN, a BIT
// and a DATE in one of each database's pair and texts in the other: the
// same values go into each by qualified, back-quoted, bare and
// case-differing names, with a column list in another case, after USE and
// after the client's \u. The mariadb client's own load of the script into
// MariaDB says which table took each row and what it stores; the
// conversion into PostgreSQL (each database a schema) and into MariaDB
// must store the same, row by row. PostgreSQL has no zero date: a typed
// table's 0000-00-00 arrives as NULL there.
TEST(ScriptImportParts, EachValueOfAMariaDbScriptIsReadByTheTableItsWholeNameNames)
{
    const std::string d1 = Unique("whole_a_"), d2 = Unique("whole_b_");
    const char* const typed = "(id int PRIMARY KEY, b tinyint(1), bits bit(3), d date)";
    const char* const texts = "(id int PRIMARY KEY, b text, bits text, d text)";
    std::string script = "CREATE DATABASE " + d1 + ";\nCREATE DATABASE `" + d2 + "`;\n"
                         "USE " + d1 + ";\n"
                         "CREATE TABLE tb " + typed + ";\nCREATE TABLE `TB` " + texts + ";\n"
                         "USE `" + d2 + "`;\n"
                         "CREATE TABLE `tb` " + texts + ";\nCREATE TABLE TB " + typed + ";\n";
    // The values of a row after its key: a boolean, a bit string, a date.
    const std::vector<std::string> rows = {"1, 5, '2020-01-02'", "0, 0, '0000-00-00'", "TRUE, b'101', '2021-12-31'",
                                           "FALSE, X'03', NULL", "true, 7, '1999-02-28'"};
    // Each spelling of the INSERT's table, "@" for the values; the row's
    // key is the spelling's place times 100 plus the row's.
    const std::vector<std::string> underD2 = {
        "INSERT INTO " + d1 + ".tb VALUES (@);",
        "INSERT INTO `" + d1 + "`.`TB` VALUES (@);",
        "INSERT INTO `" + d2 + "`.`tb` VALUES (@);",
        "INSERT INTO " + d2 + ".TB VALUES (@);",
        "INSERT INTO tb VALUES (@);",
        "INSERT INTO TB VALUES (@);",
        "INSERT INTO `TB` (ID, B, Bits, D) VALUES (@);",
    };
    const std::vector<std::string> underD1 = {
        "INSERT INTO tb VALUES (@);",
        "INSERT INTO `TB` VALUES (@);",
        "INSERT INTO tb (Id, BITS, b, d) VALUES (@);",
        "INSERT INTO " + d2 + ".tb VALUES (@);",
    };
    int spelling = 0;
    const auto add = [&](const std::vector<std::string>& inserts) {
        for (const std::string& insert : inserts) {
            ++spelling;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                std::string values = std::to_string(spelling * 100 + static_cast<int>(r)) + ", " + rows[r];
                // A list that names the bits before the boolean gives them
                // in its order.
                if (insert.find("(Id, BITS, b, d)") != std::string::npos) {
                    const std::size_t first = rows[r].find(", ");
                    const std::size_t second = rows[r].find(", ", first + 2);
                    values = std::to_string(spelling * 100 + static_cast<int>(r)) + ", " +
                             rows[r].substr(first + 2, second - first - 2) + ", " + rows[r].substr(0, first) +
                             rows[r].substr(second);
                }
                std::string statement = insert;
                statement.replace(statement.find('@'), 1, values);
                script += statement + "\n";
            }
        }
    };
    add(underD2);
    script += "\\u " + d1 + "\n";
    add(underD1);

    // Rows of each table as "key|boolean|bits|date", the texts as the hex
    // of their bytes; a typed table's zero date as NULL where PostgreSQL
    // takes it.
    struct Place {
        std::string database, table;
        bool typed;
    };
    const std::vector<Place> places = {{d1, "tb", true}, {d1, "TB", false}, {d2, "tb", false}, {d2, "TB", true}};
    const auto myRows = [](const Place& p, bool zeroDateIsNull) {
        const std::string date = zeroDateIsNull ? "IF(d = '0000-00-00', 'N', d)" : "d";
        const std::string select =
            p.typed ? "CONCAT_WS('|', id, IFNULL(b, 'N'), IFNULL(bits + 0, 'N'), IFNULL(" + date + ", 'N'))"
                    : "CONCAT_WS('|', id, IFNULL(HEX(b), 'N'), IFNULL(HEX(bits), 'N'), IFNULL(HEX(d), 'N'))";
        return "SELECT GROUP_CONCAT(" + select + " ORDER BY id SEPARATOR ';') FROM `" + p.database + "`.`" + p.table + "`";
    };
    const auto pgRows = [](const Place& p) {
        const std::string select =
            p.typed ? "concat_ws('|', id, coalesce(b::int::text, 'N'), coalesce(bits::int::text, 'N'), coalesce(d::text, 'N'))"
                    : "concat_ws('|', id, coalesce(upper(encode(convert_to(b, 'UTF8'), 'hex')), 'N'),"
                      " coalesce(upper(encode(convert_to(bits, 'UTF8'), 'hex')), 'N'),"
                      " coalesce(upper(encode(convert_to(d, 'UTF8'), 'hex')), 'N'))";
        return "SELECT string_agg(" + select + ", ';' ORDER BY id) FROM \"" + p.database + "\".\"" + p.table + "\"";
    };

    // The mariadb client's own load.
    MariaDbServer& my = MariaDbServer::instance();
    const std::string reference = Unique("whole_ref_");
    my.query("DROP DATABASE IF EXISTS " + d1 + "; DROP DATABASE IF EXISTS " + d2);
    my.freshDatabase(reference);
    const ProcessResult loaded = my.mysql(script, reference);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    std::vector<std::string> expected, expectedInPg;
    for (const Place& p : places) {
        expected.push_back(my.query(myRows(p, false)));
        expectedInPg.push_back(my.query(myRows(p, true)));
        // Every table took rows of more than one spelling.
        EXPECT_GE(std::count(expected.back().begin(), expected.back().end(), ';'), 2 * static_cast<long>(rows.size()) - 1)
            << p.database << "." << p.table << ": " << expected.back();
    }
    my.query("DROP DATABASE " + d1 + "; DROP DATABASE " + d2 + "; DROP DATABASE " + reference);

    for (const Dialect into : {Dialect::PostgreSQL, Dialect::MariaDB}) {
        const bool toPg = into == Dialect::PostgreSQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        TempDir folder;
        const Case k{"two databases", "MySQL", Dialect::MariaDB, into, script.c_str()};
        const std::string db = EmptyTarget(into);
        // The script creates its databases afresh (one the target holds
        // already would fail it by name): the account keeps its rights on
        // their names, the databases are the script's to make.
        if (!toPg) {
            morvane::testing::MakeMariaDbAccount(my, "script_writer", kPassword, {db, d1, d2});
            my.query("DROP DATABASE IF EXISTS " + d1 + "; DROP DATABASE IF EXISTS " + d2);
        }
        const Converted c = Convert(k, folder, db);
        const std::string converted = readFile(c.out / "shop.sql");
        EXPECT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << converted;
        const ProcessResult imported = Import(c, into);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << converted;
        for (std::size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(places[i].database + "." + places[i].table);
            if (toPg)
                EXPECT_EQ(PgServer::instance().query(pgRows(places[i]), db), expectedInPg[i]) << converted;
            else
                EXPECT_EQ(my.query(myRows(places[i], false)), expected[i]) << converted;
        }
        if (toPg)
            PgServer::instance().query("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
        else
            my.query("DROP DATABASE IF EXISTS " + d1 + "; DROP DATABASE IF EXISTS " + d2 + "; DROP DATABASE IF EXISTS " + db);
    }
}

// Two databases' tables of one name (a name with a quote and a blank), each
// with an AUTO_INCREMENT key of its own at another place (d2's from its
// AUTO_INCREMENT = 500), filled by qualified and bare names after USE and
// the client's \u: rows that give the key and rows left to the server,
// rows an ON DUPLICATE KEY UPDATE or a REPLACE meets by the key of their
// own table (d2's in MyISAM, whose next key is the largest one's next,
// where InnoDB may leave a gap after a row of several that gives its key).
// Into PostgreSQL by the real Morvane and VQImLA, once as one
// batch and once long enough to convert in batches (the rows in later
// batches than their tables), the rows and the key each table gives the
// next row are those of the mariadb client's own load.
TEST(ScriptImportParts, EachKeyOfAMariaDbScriptIsThatOfTheTableItsWholeNameNames)
{
    const std::string d1 = Unique("keys_a_"), d2 = Unique("keys_b_");
    const std::string t = "`se\"q t`";
    const auto padding = [](int from, int to) {
        std::string out;
        for (int i = from; i < to; ++i)
            out += "CREATE TABLE pad_" + std::to_string(i) +
                   " (\n  k int NOT NULL,\n  v varchar(10) DEFAULT 'x',\n  n1 int DEFAULT 1,\n  n2 bigint,\n"
                   "  n3 decimal(9,2) DEFAULT 1.5,\n  n4 datetime,\n  n5 text,\n  n6 smallint NOT NULL\n);\n";
        return out;
    };
    const auto scriptOf = [&](bool padded) {
        return "CREATE DATABASE " + d1 + ";\nCREATE DATABASE `" + d2 + "`;\n"
               "USE " + d1 + ";\n"
               "CREATE TABLE " + t + " (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, v varchar(40), n int NOT NULL DEFAULT 0);\n"
               "USE `" + d2 + "`;\n"
               "CREATE TABLE " + t + " (n int NOT NULL DEFAULT 0, v varchar(40), `K\"ey` int NOT NULL AUTO_INCREMENT,"
               " PRIMARY KEY (`K\"ey`)) ENGINE=MyISAM AUTO_INCREMENT=500;\n" +
               (padded ? padding(0, 700) : std::string()) +
               "INSERT INTO " + t + " VALUES (1,'d2 given',10),(2,'d2 given',20);\n"
               "INSERT INTO " + t + " (n, v) VALUES (3,'d2 numbered');\n"
               "INSERT INTO `" + d1 + "`." + t + " VALUES (5,'d1 given',1);\n"
               "INSERT INTO " + d1 + "." + t + " (v) VALUES ('d1 numbered');\n"
               "INSERT INTO " + t + " VALUES (4,'d2 met',20) ON DUPLICATE KEY UPDATE v = CONCAT(v, ' updated'), n = n + VALUES(n);\n"
               "INSERT INTO `" + d1 + "`." + t + " (id, v) VALUES (5,'d1 met') ON DUPLICATE KEY UPDATE v = CONCAT(v, ' met'), n = n + 100;\n"
               "REPLACE INTO " + t + " VALUES (9,'d2 replaced',10);\n" +
               (padded ? padding(700, 1050) : std::string()) +
               "\\u " + d1 + "\n"
               "INSERT INTO " + t + " VALUES (NULL,'d1 null',0),(40,'d1 forty',0);\n"
               "INSERT INTO " + t + " (v) VALUES ('d1 after forty');\n"
               "INSERT INTO " + t + " (id, v, n) VALUES (40,'d1 forty met',1) ON DUPLICATE KEY UPDATE n = n + 1;\n"
               "INSERT INTO `" + d2 + "`." + t + " (n, v) VALUES (7,'d2 after');\n"
               "INSERT INTO `" + d2 + "`." + t + " VALUES (11,'d2 given',600),(12,'d2 null',NULL);\n"
               "REPLACE INTO " + d2 + "." + t + " (`K\"ey`, v) VALUES (500,'d2 replaced 500');\n";
    };
    // Each table's rows as "key|v|n", with the row the server numbers after
    // the load.
    struct Place {
        std::string database;
        const char* key;  // as MariaDB and PostgreSQL name it
        const char* pgKey;
    };
    const std::vector<Place> places = {{d1, "id", "id"}, {d2, "`K\"ey`", "\"K\"\"ey\""}};
    const auto myNext = [&](const Place& p) {
        return "INSERT INTO `" + p.database + "`." + t + " (v) VALUES ('next');"
               " SELECT GROUP_CONCAT(CONCAT_WS('|', " + p.key + ", v, n) ORDER BY " + p.key + " SEPARATOR ';') FROM `" +
               p.database + "`." + t;
    };
    const auto pgNext = [&](const Place& p) {
        return "INSERT INTO \"" + p.database + "\".\"se\"\"q t\" (v) VALUES ('next');"
               " SELECT string_agg(concat_ws('|', " + std::string(p.pgKey) + ", v, n), ';' ORDER BY " + p.pgKey + ") FROM \"" +
               p.database + "\".\"se\"\"q t\"";
    };
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    for (const bool padded : {false, true}) {
        SCOPED_TRACE(padded ? "in batches" : "in one batch");
        const std::string script = scriptOf(padded);
        // The mariadb client's own load.
        const std::string reference = Unique("keys_ref_");
        my.query("DROP DATABASE IF EXISTS " + d1 + "; DROP DATABASE IF EXISTS " + d2);
        my.freshDatabase(reference);
        const ProcessResult loaded = my.mysql(script, reference);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        std::vector<std::string> expected;
        for (const Place& p : places)
            expected.push_back(my.query(myNext(p)));
        my.query("DROP DATABASE " + d1 + "; DROP DATABASE " + d2 + "; DROP DATABASE " + reference);
        // Both tables took rows given their keys, numbered by the server and
        // met by a key.
        EXPECT_EQ(expected[0], "5|d1 given met|101;6|d1 numbered|0;7|d1 null|0;40|d1 forty|1;41|d1 after forty|0;42|next|0");
        EXPECT_EQ(expected[1], "10|d2 replaced|9;20|d2 given updated|6;500|d2 replaced 500|0;501|d2 after|7;"
                               "600|d2 given|11;601|d2 null|12;602|next|0");

        TempDir folder;
        const Case k{"two databases' keys", "MySQL", Dialect::MariaDB, Dialect::PostgreSQL, script.c_str()};
        const std::string db = EmptyTarget(Dialect::PostgreSQL);
        const Converted c = Convert(k, folder, db, "shop.sql", padded);
        const std::string converted = readFile(c.out / "shop.sql");
        EXPECT_EQ(c.run.exitCode, 0) << morvane::testing::Describe(c.run) << converted.substr(0, 4000);
        if (padded)
            EXPECT_NE(readFile(c.out / "morvane.trc").find("Converter: the script is converted in "), std::string::npos);
        const ProcessResult imported = Import(c, Dialect::PostgreSQL);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
        EXPECT_EQ((imported.out + imported.err).find("ERROR"), std::string::npos)
            << morvane::testing::Describe(imported) << converted.substr(converted.size() - std::min<std::size_t>(converted.size(), 4000));
        for (std::size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(places[i].database);
            EXPECT_EQ(pg.query(pgNext(places[i]), db), expected[i]);
        }
        pg.query("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
    }
}
