// The rule folder is found beside the running program, so these tests copy
// the probe program (fixtures/runtime/rules/RulesProbe.cpp) into a folder of
// their own, lay out rules beside it and run it.
#include "runtime/rules/RulesFolder.h"

#include "runtime/rules/Compressor.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

struct ProbeRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Gives each test its own folder with a copy of the probe, so that rules can be laid out beside a
// running program without touching the build folder.
class ProbeFolder {
public:
    explicit ProbeFolder(const std::string& programName = "VQRulesProbe")
    {
        program = dir / programName;
        // A real copy is needed: /proc/self/exe follows a symbolic link to its target, and the
        // rules would then be looked for in the build folder.
        fs::copy_file(fs::path(MORVANE_BIN_DIR) / "VQRulesProbe", program);
    }

    ProbeRun run(const std::string& args) const
    {
        const std::string out = (dir / "probe.out").string();
        const std::string err = (dir / "probe.err").string();
        // The probe runs through the shell in its own folder. The paths are quoted, but args is
        // not, so it can carry several words and quotes of its own. Output and errors go to files
        // that are read back afterwards.
        int status = std::system(("cd '" + dir.path().string() + "' && '" + program.string() + "' " + args + " >'" +
                                  out + "' 2>'" + err + "'")
                                     .c_str());
        // -1 stands for a run that did not exit normally, which keeps it apart from the probe's
        // own exit codes.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
    }

    TempDir dir;
    fs::path program;
};

// Runs the same probe before and after the folder "rules" is created, so only the file system can
// account for the change of mode.
TEST(RulesFolder, WithoutARulesFolderTheRulesComeFromArchives)
{
    ProbeFolder probe;
    EXPECT_EQ(probe.run("crsmode").out, "1");
    EXPECT_EQ(probe.run("folder").out, probe.dir.path().string() + "/crs/");

    fs::create_directory(probe.dir / "rules");
    EXPECT_EQ(probe.run("crsmode").out, "0");
    EXPECT_EQ(probe.run("folder").out, probe.dir.path().string() + "/rules/");
}

// The probe prints the folder name and then the archive mode, so "rules_MAW 1" means that the
// assessment folder was selected but does not exist.
TEST(RulesFolder, TheAssessmentFlagSelectsItsOwnFolder)
{
    ProbeFolder probe;
    fs::create_directory(probe.dir / "rules");
    EXPECT_EQ(probe.run("assessor 0").out, "rules 0");
    // Only the assessment folder counts once the flag is set.
    EXPECT_EQ(probe.run("assessor 1").out, "rules_MAW 1");
    // Once its folder exists the mode falls back to 0, while the selected name stays the same.
    fs::create_directory(probe.dir / "rules_MAW");
    EXPECT_EQ(probe.run("assessor 1").out, "rules_MAW 0");
}

// Covers the case where the flag is passed as 0 and the parent process decides.
TEST(RulesFolder, AParentNamedAfterTheAssessmentToolSetsTheFlag)
{
    ProbeFolder probe;
    std::string tool = MORVANE_ASSESSOR_PROCESS_NAME;
    // Swaps the case of each letter, so the test passes only if the names are compared without
    // regard to case. The "Run" put in front below shows that only the end of the name has to
    // match.
    for (char& c : tool)
        c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
    fs::copy_file(probe.program, probe.dir / ("Run" + tool));
    

    // Two spawns are nested: the probe starts the renamed copy, and that copy starts the probe
    // again. The innermost run therefore has the renamed copy as its parent. The 1 is the archive
    // mode, as no rules_MAW folder was made.
    ProbeRun run = probe.run("spawn '" + (probe.dir / ("Run" + tool)).string() + "' spawn '" + probe.program.string() +
                        "' assessor 0");
    EXPECT_EQ(run.out, "rules_MAW 1") << run.err;
    // The counter-check: here the parent is the probe under its usual name, so the flag stays off.
    run = probe.run("spawn '" + probe.program.string() + "' assessor 0");
    EXPECT_EQ(run.out, "rules 1");
}

// The spawned probe's parent is the probe itself, so the name to match is known to be
// VQRulesProbe.
TEST(RulesFolder, ParentProcessNameIsComparedAtItsEnd)
{
    ProbeFolder probe;
    const std::string child = "spawn '" + probe.program.string() + "' parent ";
    EXPECT_EQ(probe.run(child + "VQRulesProbe").out, "1");
    EXPECT_EQ(probe.run(child + "vqrulesPROBE").out, "1");
    // A part of the name is enough as long as it stands at the end.
    EXPECT_EQ(probe.run(child + "Probe").out, "1");
    EXPECT_EQ(probe.run(child + "Other").out, "0");
    // There is no /proc/0, so this takes the path where the file cannot be opened.
    EXPECT_EQ(GetProcessName(0), "");
    EXPECT_EQ(GetProcessName(getpid()).IsEmpty(), false);
}

// Runs inside the test program, not the probe. It relies on the flag still being false here, which
// holds because the other tests set it only in child processes.
TEST(RulesFolder, GetRulesFolderIsTheNameAlone)
{
    EXPECT_EQ(GetRulesFolder(), "rules");
    // The path from /proc/self/exe has its links resolved, so the expected folder must be made
    // canonical too.
    EXPECT_EQ(GetPathOfExe(), fs::canonical(MORVANE_BIN_DIR).string());
}

const char kNs[] = "xmlns:xslt=\"http://www.w3.org/1999/XSL/Transform\"";

// Wraps body in a full stylesheet with the plain declaration and both stylesheet tags, the parts
// the loader has to take out when it inlines a file.
std::string sheet(const std::string& body)
{
    return std::string("<?xml version=\"1.0\"?>\n<xslt:stylesheet version=\"1.0\" ") + kNs + ">\n" + body +
           "\n</xslt:stylesheet>\n";
}

// A stage stylesheet importing a shared one, which imports the global
// variables, whose conditional sections depend on the direction.
void layOutRules(const TempDir& dir, const std::string& folder)
{
    dir.write(folder + "/Ora2PG/stage.xslt",
              sheet("<xslt:import href=\"Shared.xslt\"/>\n"
                    "<xslt:template match=\"/\"><out><xslt:call-template name=\"shared\"/>"
                    "<xslt:value-of select=\"$dialect\"/>|<xslt:value-of select=\"$common\"/></out></xslt:template>"));
    dir.write(folder + "/.Precompiled/Shared.xslt",
              sheet("<xslt:include href=\"GlobalVariables.xslt\"/>\n"
                    "<xslt:template name=\"shared\">shared:</xslt:template>"));
    // The byte-order mark at the front checks that it is removed on inlining. Three sections
    // define the same variable, so the stylesheet is valid only if the conditions leave one of
    // them.
    dir.write(folder + "/.Precompiled/GlobalVariables.xslt",
              "\xEF\xBB\xBF" + sheet("<xslt:variable name=\"common\" select=\"'all'\"/>\n"
                                     "<!-- Condition: Ora2PG/PG [ORA; DB2] -->\n"
                                     "<xslt:variable name=\"dialect\" select=\"'postgres'\"/>\n"
                                     "<!-- End Condition -->\n"
                                     "<!-- Condition: Ora2PG/MSSQL -->\n"
                                     "<xslt:variable name=\"dialect\" select=\"'mssql'\"/>\n"
                                     "<!-- End Condition -->\n"
                                     "<!-- Condition: Other -->\n"
                                     "<xslt:variable name=\"dialect\" select=\"'other'\"/>\n"
                                     "<!-- End Condition -->"));
}

// Follows the whole chain: the stage imports Shared.xslt, which includes GlobalVariables.xslt.
// Besides looking at the text, it hands the result to xsltproc, which must be installed.
TEST(RulesFolder, NestedImportsWithConditionsResolveToOneStylesheetThatXsltprocRuns)
{
    ProbeFolder probe;
    layOutRules(probe.dir, "rules");
    ProbeRun run = probe.run("resolve Ora2PG/stage.xslt Ora2PG ORA PG");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Neither word may be left anywhere in the output, since a leftover element would make
    // xsltproc look for a file.
    EXPECT_EQ(run.out.find("import"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("include"), std::string::npos) << run.out;

    probe.dir.write("resolved.xslt", run.out);
    probe.dir.write("input.xml", "<in/>");
    const std::string result = (probe.dir / "result.txt").string();
    ASSERT_EQ(std::system(("xsltproc '" + (probe.dir / "resolved.xslt").string() + "' '" +
                           (probe.dir / "input.xml").string() + "' > '" + result + "'")
                              .c_str()),
              0);
    // "shared:" comes from the imported template, "postgres" from the section for Ora2PG/PG with
    // ORA, and "all" from the variable outside the conditions.
    EXPECT_NE(readFile(result).find("<out>shared:postgres|all</out>"), std::string::npos) << readFile(result);
}

// No "rules" folder is created beside the probe, so it runs in archive mode. The plain files are
// laid out in a separate folder for the same reason.
TEST(RulesFolder, TheSameRulesResolveFromArchives)
{
    ProbeFolder probe;
    TempDir staging;
    layOutRules(staging, "plain");
    // In archive mode every stylesheet lies in "crs" under its archive name,
    // the imports keep their names as written.
    for (const char* name : {"Ora2PG/stage", "Shared", "GlobalVariables"}) {
        // The sub-folder .Precompiled is dropped on the way: plain/.Precompiled/Shared.xslt goes
        // to crs/Shared.crs, while the stage goes to crs/Ora2PG/stage.crs. The request for
        // Shared.xslt still finds its archive because the loader also tries the .crs ending.
        fs::path from = staging / (std::string("plain/") + (std::string(name) == "Ora2PG/stage" ? "" : ".Precompiled/") +
                                   name + ".xslt");
        fs::path to = probe.dir / (std::string("crs/") + name + ".crs");
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to);
        Compressor().Archive(to.string());
    }
    ProbeRun run = probe.run("resolve Ora2PG/stage.xslt Ora2PG ORA PG");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("'postgres'"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("'mssql'"), std::string::npos) << run.out;
}

TEST(RulesFolder, ADamagedArchiveFailsTheLoadWithAMessage)
{
    ProbeFolder probe;
    // The text does not start with "<", so the loader takes it for an archive and tries to unpack
    // it. The request for stage.xslt reaches this file through the .crs ending.
    probe.dir.write("crs/stage.crs", "120.0.not a zlib stream");
    ProbeRun run = probe.run("load stage.xslt");
    EXPECT_EQ(run.exitCode, 1);
    // Standard output must stay empty, so that a caller does not take part of a damaged file for a
    // stylesheet.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Unable to read the rule archive '" + (probe.dir / "crs/stage.crs").string()),
              std::string::npos)
        << run.err;
}

} // namespace
