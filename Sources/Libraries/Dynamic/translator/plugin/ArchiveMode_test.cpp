// Archive mode: with no rules folder beside the program, the stage map and
// the rules come from archives in crs/. The mode follows the program's
// folder, so the test runs a copy of this program in a folder of its own,
// beside links to the plug-ins and an archived copy of the fixtures' rules,
// and compares its trees with those of the rules folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "runtime/plugins/PluginHelpers.h"
#include "runtime/rules/Compressor.h"
#include "runtime/rules/RulesFolder.h"
#include "testing/TranslatorTesting.h"

using translator::testing::Database;

namespace fs = std::filesystem;

namespace {

const char kChildVariable[] = "MORVANE_TRANSLATOR_ARCHIVE_OUTPUT";
const char kTree[] = "<SQL><T_NVL>NVL</T_NVL><T_GETDATE>GETDATE</T_GETDATE></SQL>";

// The trees of the two test directions, one per line.
std::string TranslateBothDirections()
{
    std::string out;
    const std::pair<std::int64_t, std::int64_t> directions[] = {{VQDB_DB_ORA, VQDB_DB_POSTGRESQL},
                                                                {VQDB_DB_MSSQL, VQDB_DB_MySQL}};
    for (const auto& [source, target] : directions) {
        auto translator = PluginHelpers::CreateTranslator();
        translator->set_SourceDatabaseInfo(Database(source, 12, 0));
        translator->set_TargetDatabaseInfo(Database(target));
        translator->Init("<Settings><Options/></Settings>");
        translator->AddParameter("tr_param", "p", "");
        translator->set_SourceSQLTree(kTree);
        int result = translator->Translate(nullptr, nullptr);
        Vqe::U8CString tree;
        translator->get_TargetSQLTree(tree);
        out += std::to_string(result) + " " + tree.str() + "\n";
    }
    return out;
}

void CopyArchived(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    Compressor().Archive(to.string());
}

} // namespace

TEST(ArchiveMode, GivesTheTreesOfTheRulesFolder)
{
    if (const char* output = std::getenv(kChildVariable)) {
        // The copy: no rules folder here.
        ASSERT_TRUE(isCRSmode());
        std::ofstream(output) << TranslateBothDirections();
        return;
    }
    ASSERT_FALSE(isCRSmode());
    const std::string expected = TranslateBothDirections();

    const fs::path program = fs::read_symlink("/proc/self/exe");
    const fs::path here = program.parent_path();
    const fs::path rules = here / "rules";
    const fs::path folder = fs::temp_directory_path() / ("translator-crs-" + std::to_string(getpid()));
    fs::create_directories(folder / "crs");
    fs::copy_file(program, folder / program.filename());
    for (const char* library : {"libVQDBSQLTranslator.so", "libVQParser.so"})
        fs::create_symlink(fs::canonical(here / library), folder / library);
    // Archive mode knows no rule folder kinds: each rule lies under its path.
    CopyArchived(rules / ".dat/rules.dat", folder / "crs/crs.dat");
    CopyArchived(rules / "Manual/Common/ToCommon.crs", folder / "crs/Common/ToCommon.crs");
    CopyArchived(rules / ".Precompiled/Oracle/ToPg.xslt", folder / "crs/Oracle/ToPg.xslt");
    CopyArchived(rules / ".Precompiled/MSSQL/ToMy.xslt", folder / "crs/MSSQL/ToMy.xslt");
    for (const char* target : {"PostgreSQL", "MySQL"})
        CopyArchived(rules / "Auto/Finish" / target / (std::string(target) + ".crs"),
                     folder / "crs/Finish" / target / (std::string(target) + ".crs"));
    // The archives are not plain text any more.
    std::ifstream archived(folder / "crs/crs.dat");
    ASSERT_NE(archived.peek(), '<');
    archived.close();

    const fs::path output = folder / "trees.txt";
    const std::string command = std::string(kChildVariable) + "='" + output.string() + "' '" +
                                (folder / program.filename()).string() +
                                "' --gtest_filter=ArchiveMode.GivesTheTreesOfTheRulesFolder > '" +
                                (folder / "child.log").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::stringstream trees, log;
    trees << std::ifstream(output).rdbuf();
    log << std::ifstream(folder / "child.log").rdbuf();
    fs::remove_all(folder);
    ASSERT_EQ(status, 0) << log.str();
    EXPECT_EQ(trees.str(), expected) << log.str();
    EXPECT_NE(expected.find("target=\"PostgreSQL\""), std::string::npos) << expected;
    EXPECT_NE(expected.find("target=\"MySQL\""), std::string::npos) << expected;
}
