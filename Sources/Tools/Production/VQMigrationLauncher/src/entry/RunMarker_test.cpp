// The real launcher before a general script: a script that carries a run
// line is run only when the folder's run marker names that run and every
// data file it lists is there (one of another size is named in a warning:
// the import's row counts fail its table); a script without a run line was
// not written by a run that marks its folder and is run as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/RunMarker.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

using morvane::testing::TempDir;
using testing::RunLauncher;
namespace fs = std::filesystem;

// Each case gets a fresh folder and one launcher run per target. The proof that the script ran is
// ran.txt, which only the script creates, so a refusal has to come before its first command.
TEST(RunMarker, TheLauncherRunsOnlyAGeneralScriptThatItsRunMarkerBacks)
{
    const std::string id = Vqe::RunMarker::NewRunId();
    // The foreign id in the table below is also 32 characters long, so that case differs from this
    // id in value and not in length.
    ASSERT_EQ(id.size(), 32u);
    ASSERT_NE(id, Vqe::RunMarker::NewRunId());
    struct Case {
        const char* what;
        bool runLine;
        const char* marker;  // "" for none; {id} stands for the script's id
        bool runs;
        bool endLine = true;  // the script ends with its run's end line
    };
    // The data file written below holds "1,2,3" and a line break, 6 bytes: "data 6" matches it and
    // "data 7" does not. The marker spells the blank of its name as %20.
    const Case cases[] = {
        {"marker of the run, data as written", true, "morvane-run {id}\ndata 6 data%20file.txt\n", true},
        {"no marker: the run did not finish", true, "", false},
        {"marker of another run", true, "morvane-run 0123456789abcdef0123456789abcdef\ndata 6 data%20file.txt\n",
         false},
        {"data file changed after the run", true, "morvane-run {id}\ndata 7 data%20file.txt\n", true},
        {"data file gone", true, "morvane-run {id}\ndata 6 gone.txt\n", false},
        {"script without a run line", false, "", true},
        {"script cut short: no end line", true, "morvane-run {id}\ndata 6 data%20file.txt\n", false, false},
    };
    for (const char* target : {"PostgreSQL", "DB2"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(target) + ": " + c.what);
            TempDir dir;
            std::string script = "#!/bin/bash\n";
            if (c.runLine)
                script += Vqe::RunMarker::ScriptLine(id, false);
            // The output path is relative, so finding ran.txt in the temporary folder also needs
            // the script to run with that folder as its working directory.
            script += "echo Importing >ran.txt\necho 'Importing Table T to PostgreSQL'\n";
            if (c.runLine && c.endLine)
                script += Vqe::RunMarker::EndLine(id, false);
            const fs::path path = dir.write("morvane_all.sh", script);
            // The script file is executed directly, so without the execute bit even the cases that
            // expect a run would fail.
            fs::permissions(path, fs::perms::owner_all);
            dir.write("data file.txt", "1,2,3\n");
            // An empty text means that no marker file exists at all, not that an empty one is
            // written.
            if (*c.marker) {
                std::string marker = c.marker;
                if (const std::size_t at = marker.find("{id}"); at != std::string::npos)
                    marker.replace(at, 4, id);
                dir.write(Vqe::RunMarker::kFileName, marker);
            }
            const auto r = RunLauncher(dir.path(), {"/BAT=" + path.string(), "/D=" + std::string(target)});
            EXPECT_EQ(fs::exists(dir / "ran.txt"), c.runs) << r.out << r.err;
            // The case is picked by the start of its description: rewording that row without this
            // line would silently drop the check of the warning.
            if (std::string(c.what).rfind("data file changed", 0) == 0)
                EXPECT_NE((r.out + r.err).find("was changed after the conversion run (6 bytes instead of 7)"),
                          std::string::npos)
                    << r.out << r.err;
            if (!c.endLine)
                EXPECT_NE((r.out + r.err).find("the general script " + path.string() + " is cut short"),
                          std::string::npos)
                    << r.out << r.err;
            if (c.runs)
                EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            else
                EXPECT_NE(r.exitCode, 0) << r.out << r.err;
        }
    }
}

TEST(RunMarker, AWrittenMarkerIsReadBackAndNamesTheFilesInsideTheFolder)
{
    TempDir dir;
    dir.write("a.txt", "abc");
    dir.write("odd\nname %.txt", "abcd");
    // Run line, end line and marker all carry the same id, so the checks below depend only on the
    // marker and the data files.
    const fs::path script = dir.write("morvane_all.sh", "#!/bin/bash\n" + Vqe::RunMarker::ScriptLine("f00d", false) +
                                                            Vqe::RunMarker::EndLine("f00d", false));
    std::string error;
    ASSERT_TRUE(Vqe::RunMarker::Write(dir.path().string(), "f00d",
                                      {{(dir / "a.txt").string(), 3}, {(dir / "odd\nname %.txt").string(), 4}},
                                      error))
        << error;
    // Names are stored relative to the folder and escaped, which keeps one entry on one line: the
    // line break becomes %0A, the blank %20 and the percent sign %25.
    EXPECT_EQ(morvane::testing::readFile(dir / Vqe::RunMarker::kFileName),
              "morvane-run f00d\ndata 3 a.txt\ndata 4 odd%0Aname%20%25.txt\n");
    EXPECT_EQ(Vqe::RunMarker::Check(script.string()), "");
    // One byte more, 5 against the recorded 4: Check still returns an empty text, its sign of
    // acceptance, and reports the change only through the list.
    dir.write("odd\nname %.txt", "abcde");
    std::vector<std::string> changed;
    EXPECT_EQ(Vqe::RunMarker::Check(script.string(), &changed), "");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0].find("odd\nname %.txt was changed after the conversion run (5 bytes instead of 4)"),
              std::string::npos)
        << changed[0];
    // Unlike a changed size, a missing file is a refusal, returned as text.
    fs::remove(dir / "a.txt");
    EXPECT_NE(Vqe::RunMarker::Check(script.string()).find("a.txt of the conversion run is missing"), std::string::npos);
    // a.txt is still gone here, yet the answer expected below is the unfinished run: the absent
    // marker decides before any data file does.
    ASSERT_TRUE(Vqe::RunMarker::Remove(dir.path().string(), error));
    EXPECT_FALSE(fs::exists(dir / Vqe::RunMarker::kFileName));
    EXPECT_NE(Vqe::RunMarker::Check(script.string()).find("did not finish"), std::string::npos);
}

} // namespace
} // namespace Vqa
