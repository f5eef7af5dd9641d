// A table's shell script, made by the table DDL generator with the
// PostgreSQL writer, creates the table and loads its data files into a
// throwaway PostgreSQL through \COPY, logging in with a password that only
// the password script holds.
#include "ddl/testing/Golden.h"
#include "ddl/testing/WriterHost.h"

#include "support/ClientShim.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace ddltest {
namespace {

namespace fs = std::filesystem;

const char* const kPassword = "pw's \"$(secret)\" 1";

// Gives the server a password-only role; other roles keep trust.
void AddPasswordRole(morvane::testing::PgServer& server)
{
    static bool done = false;
    if (done)
        return;
    const fs::path hba = server.folder() / "data" / "pg_hba.conf";
    const std::string old = morvane::testing::readFile(hba);
    std::ofstream(hba, std::ios::trunc) << "local all morvane_pw scram-sha-256\n"
                                           "host all morvane_pw 127.0.0.1/32 scram-sha-256\n"
                                        << old;
    server.query("DROP ROLE IF EXISTS morvane_pw");
    server.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE morvane_pw LOGIN SUPERUSER PASSWORD '" +
                 std::string("pw''s \"$(secret)\" 1") + "'");
    server.query("SELECT pg_reload_conf()");
    done = true;
}

// The writers' world of one table whose data file is large enough to load
// in two pieces (the fast order, no limit on a part), in `folder`, loading
// into this process's server as its superuser: `ddl` makes the table
// public.`name`, whose files are big.*.
void LargeFileWorld(WriterWorld& world, const fs::path& folder, const std::string& name, const std::string& ddl)
{
    auto& server = morvane::testing::PgServer::instance();
    fs::create_directories(folder);
    WriterHost& host = world.host;
    host.SetFolder(folder.string());
    host.SetOrder(IMPORT_ORDER_FAST);
    host.SetDelimiters("|", "\n", "\\n");
    host.SetParts(0, true);
    world.table = MakeTable("public", name);
    host.SetCurrentObject(world.table);
    host.SetOutFilesName("big");
    host.ini["postgre/HOST"] = server.socketDir();
    host.ini["postgre/PORT"] = std::to_string(server.port());
    host.login["postgre/database"] = "postgres";
    host.login["postgre/user"] = server.user();
    world.Add("Table", ddl);
    world.Add("TableData", "");
    ASSERT_EQ(world.Generate(), 0);
    world.MakeGenerator()->CreateBourneShellScript();
}

// `rows` lines of COPY text for (id, name), the name with a quote, a
// backslash, a tab and a two-byte letter, and `filler` in it.
std::string AwkwardLines(int rows, const std::string& filler = "")
{
    std::string lines;
    for (int i = 0; i < rows; ++i)
        lines += std::to_string(i) + "|it's \"q\" \\\\ \t tab \xc3\xa9 " + filler + std::to_string(i % 977) + "\n";
    return lines;
}

// `lines` with the line that starts after `share` of them made `line`.
std::string WithLineAfter(const std::string& lines, double share, const std::string& line)
{
    const std::size_t at = lines.find('\n', static_cast<std::size_t>(lines.size() * share)) + 1;
    return lines.substr(0, at) + line + lines.substr(lines.find('\n', at));
}

TEST(PgLoadRun, AllCreatesTheTableAndLoadsEveryPartThroughCopy)
{
    auto& server = morvane::testing::PgServer::instance();
    AddPasswordRole(server);
    server.query("DROP TABLE IF EXISTS public.wr_orders, public.wr_expected");
    server.query("CREATE TABLE public.wr_expected (id INTEGER, name TEXT, note TEXT)");
    server.query("INSERT INTO public.wr_expected VALUES (1, 'plain', 'first row'), (2, 'it''s \"quoted\"', NULL),"
                 " (3, '', 'empty note'), (4, E'tab\\there', E'line\\nbreak'),"
                 " (5, E'emoji \\U0001F600 and \\u00e9', E'back\\\\slash'), (6, 'pipe | inside', 'x|y')");

    WriterWorld world;
    // The whole run works in a folder whose path holds a blank and a quote.
    const fs::path folder = world.dir / "it's data";
    fs::create_directories(folder);
    WriterHost& host = world.host;
    host.SetFolder(folder.string());
    host.SetOrder(IMPORT_ORDER_CLEAN);
    host.SetDelimiters("|", "\n", "\\n");
    host.SetParts(1, true);
    world.table = MakeTable("public", "wr_orders");
    host.SetCurrentObject(world.table);
    host.SetOutFilesName("orders");
    host.ini["postgre/HOST"] = server.socketDir();
    host.ini["postgre/PORT"] = std::to_string(server.port());
    host.login["postgre/database"] = "postgres";
    host.login["postgre/user"] = "morvane_pw";
    world.Add("Table", "CREATE TABLE public.wr_orders (id INTEGER, name TEXT, note TEXT);");
    world.Add("TableData", "");
    ASSERT_EQ(world.Generate(), 0);
    world.MakeGenerator()->CreateBourneShellScript();
    for (const char* data : {"orders.txt", "orders2.txt", "orders_del.txt"})
        fs::copy_file(fs::path(MORVANE_FIXTURES_DIR) / "../ddl/writers/postgresql/fixtures/data" / data, folder / data);

    const fs::path script = folder / "orders.sh";
    ASSERT_TRUE(fs::exists(script));
    auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", script.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;

    // The password script as the import-script step writes it; a psql shim
    // records every argument list before running the real client.
    std::ofstream(folder / "password_info.sh") << "export PGPASSWORD='pw'\\''s \"$(secret)\" 1'\n";
    chmod((folder / "password_info.sh").c_str(), 0700);
    morvane::testing::TempDir bin;
    const fs::path calls = morvane::testing::ClientShim(bin.path(), "psql", "/usr/bin/psql");
    auto run = RunTool({"env", "-C", folder.string(), "-u", "PGPASSWORD", "PATH=" + bin.path().string() + ":/usr/bin:/bin",
                        "bash", "-c", ". ./password_info.sh && exec bash ./orders.sh all"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Exit code = 2"), std::string::npos) << run.out;

    EXPECT_EQ(server.query("SELECT count(*) FROM public.wr_orders"), "6") << morvane::testing::readFile(folder / "orders.log");
    EXPECT_EQ(server.query("SELECT count(*) FROM public.wr_expected e FULL JOIN public.wr_orders o USING (id) "
                           "WHERE md5(row(e.*)::text) IS DISTINCT FROM md5(row(o.*)::text)"),
              "0");

    // The role really needs its password.
    auto refused = RunTool({"env", "-u", "PGPASSWORD", "/usr/bin/psql", "-w", "-h", server.socketDir(), "-p",
                            std::to_string(server.port()), "-U", "morvane_pw", "-d", "postgres", "-c", "SELECT 1"});
    EXPECT_NE(refused.exitCode, 0);

    const std::string argv = morvane::testing::readFile(calls);
    EXPECT_NE(argv.find("--file orders_del.ldi"), std::string::npos) << argv;
    EXPECT_NE(argv.find("--file orders2.ldi"), std::string::npos) << argv;
    for (const fs::path& file : {calls, folder / "orders.sh", folder / "orders.log", folder / "orders.ldi"})
        EXPECT_EQ(morvane::testing::readFile(file).find("secret"), std::string::npos) << file;
    EXPECT_EQ(run.out.find("secret"), std::string::npos);
    EXPECT_EQ(run.err.find("secret"), std::string::npos);
}

// A data file of 16 MiB and more loads in two pieces side by side, each
// through a client of its own reading its standard input, and the table
// holds every row of the file, awkward values and all, as one \COPY of the
// whole file gives them; the conflict file still loads in its own lane.
TEST(PgLoadRun, ALargeDataFileLoadsInTwoPiecesWithEveryRowOnce)
{
    auto& server = morvane::testing::PgServer::instance();
    server.query("DROP TABLE IF EXISTS public.wr_big, public.wr_big_expected");
    server.query("CREATE TABLE public.wr_big_expected (id INTEGER, name TEXT, note TEXT)");

    WriterWorld world;
    const fs::path folder = world.dir / "it's big";
    ASSERT_NO_FATAL_FAILURE(
        LargeFileWorld(world, folder, "wr_big", "CREATE TABLE public.wr_big (id INTEGER, name TEXT, note TEXT);"));
    {
        std::ofstream data(folder / "big.txt", std::ios::binary);
        for (int i = 0; i < 420000; ++i)
            data << i << "|it's \"q\" \\ \t tab \xc3\xa9 " << i % 977 << "|" << (i % 5 ? "line\\nbreak" : "\\N")
                 << "\n";
    }
    std::ofstream(folder / "big_del.txt") << "-1|pipe \\| inside|x\n";
    ASSERT_GE(fs::file_size(folder / "big.txt"), 16u << 20);
    const auto expected = server.copyFrom("public.wr_big_expected", folder / "big.txt", "DELIMITER AS '|'");
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    server.query("INSERT INTO public.wr_big_expected VALUES (-1, 'pipe | inside', 'x')");

    morvane::testing::TempDir bin;
    const fs::path calls = morvane::testing::ClientShim(bin.path(), "psql", "/usr/bin/psql");
    auto run = RunTool({"env", "-C", folder.string(), "PATH=" + bin.path().string() + ":/usr/bin:/bin", "bash",
                        "./big.sh", "all"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Exit code = 1"), std::string::npos) << run.out;
    const std::string argv = morvane::testing::readFile(calls);
    std::size_t pieces = 0;
    for (std::size_t at = argv.find("--file big_pieces.ldi"); at != std::string::npos;
         at = argv.find("--file big_pieces.ldi", at + 1))
        ++pieces;
    EXPECT_EQ(pieces, 2u) << argv;
    EXPECT_NE(argv.find("--file big_del.ldi"), std::string::npos) << argv;
    EXPECT_EQ(argv.find("--file big.ldi"), std::string::npos) << argv;
    EXPECT_EQ(server.query("SELECT count(*) FROM public.wr_big"), "420001");
    EXPECT_EQ(server.query("SELECT count(*) FROM (SELECT id, name, note, count(*) FROM public.wr_big GROUP BY 1, 2, 3 "
                           "EXCEPT ALL SELECT id, name, note, count(*) FROM public.wr_big_expected GROUP BY 1, 2, 3) d"),
              "0");
    EXPECT_EQ(server.query("SELECT count(*) FROM (SELECT id, name, note, count(*) FROM public.wr_big_expected GROUP BY "
                           "1, 2, 3 EXCEPT ALL SELECT id, name, note, count(*) FROM public.wr_big GROUP BY 1, 2, 3) d"),
              "0");
    server.query("DROP TABLE public.wr_big, public.wr_big_expected");
}

// The two pieces of a large data file are kept together or not at all, as
// one COPY of the file is: a row the server refuses, in either piece,
// leaves no row of the file in the table (the conflict file loads apart,
// as it always did), whether the table has no key while it loads (the
// pieces load side by side) or has one (one session loads the file; two
// side by side would wait on each other's rows). A row that breaks the key
// across the pieces fails the load too, and nothing waits for ever.
TEST(PgLoadRun, TheTwoPiecesOfALargeDataFileArriveTogetherOrNotAtAll)
{
    auto& server = morvane::testing::PgServer::instance();
    WriterWorld world;
    const fs::path folder = world.dir / "it's big";
    ASSERT_NO_FATAL_FAILURE(
        LargeFileWorld(world, folder, "wr_pieces", "CREATE TABLE public.wr_pieces (id INTEGER, name TEXT);"));
    constexpr int kRows = 600000;
    const std::string lines = AwkwardLines(kRows);
    ASSERT_GE(lines.size(), 16u << 20);
    auto changed = [&](double share, const std::string& line) { return WithLineAfter(lines, share, line); };
    const struct {
        const char* what;
        bool key;  // the table has its primary key while it loads
        std::string data;
        bool loads;
    } cases[] = {
        {"no key, every row good", false, lines, true},
        {"no key, a refused row in the first piece", false, changed(0.2, "x|refused"), false},
        {"no key, a refused row in the second piece", false, changed(0.8, "x|refused"), false},
        {"a key, every row good", true, lines, true},
        {"a key, a refused row in the second piece", true, changed(0.8, "x|refused"), false},
        {"a key, a second-piece row with the key of a first-piece row", true, changed(0.8, "7|twice"), false},
    };
    std::ofstream(folder / "big_del.txt") << "-1|pipe \\| inside\n";
    const fs::path tmp = world.dir / "tmp";
    fs::create_directories(tmp);
    for (const auto& c : cases) {
        server.query("DROP TABLE IF EXISTS public.wr_pieces");
        auto step = [&](const char* word) {
            return RunTool({"env", "-C", folder.string(), "TMPDIR=" + tmp.string(), "timeout", "300", "bash",
                            "./big.sh", word});
        };
        ASSERT_EQ(step("table").exitCode, 0) << c.what;
        if (c.key)
            server.query("ALTER TABLE public.wr_pieces ADD PRIMARY KEY (id)");
        std::ofstream(folder / "big.txt", std::ios::binary | std::ios::trunc) << c.data;
        const auto run = step("import");
        ASSERT_NE(run.exitCode, 124) << c.what << ": the load did not end";
        EXPECT_NE(run.out.find("Exit code = 0"), std::string::npos) << c.what << run.out;
        EXPECT_EQ(run.out.find("Exit code = 3") == std::string::npos, c.loads) << c.what << run.out << run.err;
        EXPECT_EQ(server.query("SELECT count(*) FROM public.wr_pieces WHERE id >= 0"),
                  c.loads ? std::to_string(kRows) : "0")
            << c.what << run.out << run.err;
        EXPECT_EQ(server.query("SELECT count(*) FROM public.wr_pieces WHERE id < 0"), "1") << c.what;
        EXPECT_TRUE(fs::is_empty(tmp)) << c.what;
    }
    server.query("DROP TABLE public.wr_pieces");
}

// Where the general script has a table hold more clients (MORVANE_PIECES),
// a data file of 16 MiB a client loads in as many pieces, kept together or
// not at all as two are: a row refused in the last piece leaves no row of
// the file, and a table with a key while it loads has the first client load
// the whole file, so that a row breaking the key across pieces fails the
// load and nothing waits for ever.
TEST(PgLoadRun, ALargeDataFileLoadsInAsManyPiecesAsTheTableHoldsClients)
{
    auto& server = morvane::testing::PgServer::instance();
    WriterWorld world;
    const fs::path folder = world.dir / "it's big";
    ASSERT_NO_FATAL_FAILURE(
        LargeFileWorld(world, folder, "wr_many", "CREATE TABLE public.wr_many (id INTEGER, name TEXT);"));
    constexpr int kRows = 1200000;
    const std::string lines = AwkwardLines(kRows, "and more words to the line's end ");
    ASSERT_GE(lines.size(), std::size_t{64} << 20);
    auto changed = [&](double share, const std::string& line) { return WithLineAfter(lines, share, line); };
    const struct {
        const char* what;
        int clients;  // the clients the table holds
        bool key;
        std::string data;
        std::size_t pieces;
        bool loads;
    } cases[] = {
        {"four clients, every row good", 4, false, lines, 4, true},
        {"four clients, a refused row in the last piece", 4, false, changed(0.9, "x|refused"), 4, false},
        {"three clients, a key, every row good", 3, true, lines, 3, true},
        {"three clients, a key, a last-piece row with a first-piece key", 3, true, changed(0.9, "7|twice"), 3, false},
        {"nine clients, at most four pieces", 9, false, lines, 4, true},
    };
    std::ofstream(folder / "big_del.txt") << "-1|pipe \\| inside\n";
    const fs::path tmp = world.dir / "tmp";
    const fs::path slots = world.dir / "slots";
    fs::create_directories(tmp);
    fs::create_directories(slots / "1");
    fs::create_directories(slots / "2");
    morvane::testing::TempDir bin;
    const fs::path calls = morvane::testing::ClientShim(bin.path(), "psql", "/usr/bin/psql");
    for (const auto& c : cases) {
        server.query("DROP TABLE IF EXISTS public.wr_many");
        auto step = [&](const char* word) {
            return RunTool({"env", "-C", folder.string(), "TMPDIR=" + tmp.string(),
                            "PATH=" + bin.path().string() + ":/usr/bin:/bin", "MORVANE_SLOTS=" + slots.string(),
                            "MORVANE_SLOT_COUNT=1", "MORVANE_SPARE_SLOT=" + (slots / "2").string(),
                            "MORVANE_PIECES=" + std::to_string(c.clients), "timeout", "300", "bash", "./big.sh", word});
        };
        ASSERT_EQ(step("table").exitCode, 0) << c.what;
        if (c.key)
            server.query("ALTER TABLE public.wr_many ADD PRIMARY KEY (id)");
        std::ofstream(folder / "big.txt", std::ios::binary | std::ios::trunc) << c.data;
        std::ofstream(calls, std::ios::trunc).flush();
        const auto run = step("import");
        ASSERT_NE(run.exitCode, 124) << c.what << ": the load did not end";
        const std::string argv = morvane::testing::readFile(calls);
        // The pieces' control file is named after the data file (with a
        // number where an earlier world in this process took the name).
        std::size_t pieces = 0;
        for (std::size_t at = argv.find("--file big_pieces"); at != std::string::npos;
             at = argv.find("--file big_pieces", at + 1))
            ++pieces;
        EXPECT_EQ(pieces, c.pieces) << c.what << argv;
        EXPECT_EQ(run.out.find("Exit code = 3") == std::string::npos, c.loads) << c.what << run.out << run.err;
        EXPECT_EQ(server.query("SELECT count(*) FROM public.wr_many WHERE id >= 0"),
                  c.loads ? std::to_string(kRows) : "0")
            << c.what << run.out << run.err;
        if (c.loads)
            EXPECT_EQ(server.query("SELECT count(DISTINCT id) FROM public.wr_many WHERE id >= 0"), std::to_string(kRows))
                << c.what;
        EXPECT_EQ(server.query("SELECT count(*) FROM public.wr_many WHERE id < 0"), "1") << c.what;
        EXPECT_TRUE(fs::is_empty(tmp)) << c.what;
    }
    server.query("DROP TABLE public.wr_many");
}

} // namespace
} // namespace ddltest
