// An options file with a key or a section header written twice, as a user
// who edits morvane.ini by hand leaves it: bin/Morvane converts a small
// MySQL script into a throwaway MariaDB or PostgreSQL named by that file's
// target section, and bin/VQImLA runs what it wrote. Every other value of
// the section reaches the written import line (the port the import must
// reach the server by, the client's --comments switch), the repeated key
// takes the value written last, the run names the file, the section, the
// key and the winning line on the screen and in the log, and the rows
// arrive.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Every generated shell script of the run, one after the other.
std::string Scripts(const fs::path& out)
{
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file() && entry.path().extension() == ".sh")
            text += readFile(entry.path());
    return text;
}

} // namespace

TEST(RepeatedOptionKeys, EveryOtherValueOfTheSectionReachesTheImportAndTheLastValueWins)
{
    struct Case {
        const char* label;
        bool toPg;
        // The options file, @PORT@ standing for the server's port.
        const char* options;
        std::vector<const char*> warnings;  // each on the screen and in the log, "@" for the file's path
        std::vector<const char*> lineHas;   // texts the import's scripts hold (@PORT@ as above)
        std::vector<const char*> lineHasNot;
    };
    const std::vector<Case> cases = {
        {"PRESERVE_COMMENTS written twice in the target's section", false,
         "[MARIADB]\nPORT=@PORT@\nPRESERVE_COMMENTS=YES\nPRESERVE_COMMENTS=YES\n",
         {"Warning! Options file @: key PRESERVE_COMMENTS is written 2 times in section [MARIADB] (lines 3 and 4); "
          "the value on line 4 is used."},
         {"--port=@PORT@", "--comments"},
         {}},
        {"the value written last wins, in another case and with blanks around the equals sign", false,
         "[mariadb]\nPRESERVE_COMMENTS=YES\nPORT=@PORT@\n preserve_comments = NO \n",
         {"Warning! Options file @: key preserve_comments is written 2 times in section [mariadb] (lines 2 and 4); "
          "the value on line 4 is used."},
         {"--port=@PORT@"},
         {"--comments"}},
        {"a section header written again carries its section on", false,
         "[MARIADB]\nPRESERVE_COMMENTS=NO\n[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n[mariadb]\nPORT=@PORT@\n",
         {"Warning! Options file @: section [MARIADB] stands on lines 1 and 5; its keys are read as one section."},
         {"--port=@PORT@"},
         {"--comments"}},
        {"a port written twice, the first one wrong", true,
         "[postgre]\nPORT=1\n[common]\nIMPORT_ORDER=IMPORD_FAST\n[POSTGRE]\nport = @PORT@\n",
         {"Warning! Options file @: section [postgre] stands on lines 1 and 5; its keys are read as one section.",
          "Warning! Options file @: key port is written 2 times in section [postgre] (lines 2 and 6); the value on "
          "line 6 is used."},
         {"@PORT@"},
         {}},
    };
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string db = Unique("rk_") + "_" + std::to_string(++n);
        const std::string port = std::to_string(c.toPg ? pg.port() : my.port());
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "keys.sql", std::ios::binary)
            << "CREATE TABLE t (id varchar(10));\n-- a note\nINSERT INTO t VALUES ('a'), ('b');\n";
        const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", Replaced(c.options, "@PORT@", port));
        const std::string ini = (folder / "morvane.ini").string();
        std::vector<std::string> args = {"/SOURCE=MySQL", "/TH=127.0.0.1", "/TD=" + db,
                                         "/F=" + (folder / "in" / "keys.sql").string(), "/DIR=" + out.string() + "/"};
        std::vector<std::string> env;
        if (c.toPg) {
            pg.query("CREATE DATABASE " + db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            morvane::testing::MakeMariaDbAccount(my, "rk_writer", "Rk'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=rk_writer"});
            env.push_back("MORVANE_TARGET_PASSWORD=Rk'pass1");
        }
        const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args, env);
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        const std::string described = morvane::testing::Describe(converted) + log;
        ASSERT_EQ(converted.exitCode, 0) << described;
        for (const char* warning : c.warnings) {
            const std::string text = Replaced(warning, "@", ini);
            EXPECT_NE((converted.out + converted.err).find(text), std::string::npos) << text << "\n" << described;
            EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        }
        const std::string scripts = Scripts(out);
        for (const char* text : c.lineHas)
            EXPECT_NE(scripts.find(Replaced(text, "@PORT@", port)), std::string::npos) << text << "\n" << scripts;
        for (const char* text : c.lineHasNot)
            EXPECT_EQ(scripts.find(text), std::string::npos) << text << "\n" << scripts;

        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
        if (c.toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(id, '|' ORDER BY id) FROM t", db), "a|b") << described;
            pg.query("DROP DATABASE " + db);
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id SEPARATOR '|') FROM t", db), "a|b") << described;
            my.query("DROP DATABASE " + db);
        }
    }
}
