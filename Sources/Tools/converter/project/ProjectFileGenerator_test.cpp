// The project text generated from folders and masks on a real disk tree.
#include "project/ProjectFileGenerator.h"

#include "driver/Morvane.h"

#include "cmdline/testing/ArgumentWords.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder of the test, ending in "/", as the listed folders do.
struct Tree {
    Tree()
    {
        root = fs::path(::testing::TempDir()) / ("projgen-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root);
        dir = root.string() + "/";
    }
    ~Tree() { fs::remove_all(root); }
    void File(const std::string& relative)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << "x";
    }
    static inline int counter = 0;
    fs::path root;
    std::string dir;
};

// A script's name: its file's own name, or, where another file of the run
// has that name, its folder and name with the separators as "_".
std::string Own(const std::string& path) { return fs::path(path).filename().string(); }
std::string Name(std::string path)
{
    for (char& c : path)
        if (c == '.' || c == '/' || c == ' ' || c == '&')
            c = '_';
    return path;
}

const std::string kHead = "<?xml version=\"1.0\" ?><DatabaseInfo><SelectedObjects><Scripts>";
const std::string kTail = "</Scripts></SelectedObjects></DatabaseInfo>";

std::string Element(const std::string& name, const std::string& file, const std::string& ddl)
{
    return "<Script name=\"" + name + "\" file=\"" + file + "\" DDLFile=\"" + ddl + "\" />";
}

TEST(ProjectFileGenerator, ExampleTreeGivesItsDocument)
{
    Tree t;
    t.File("src/a.sql");
    t.File("src/a.pl1");
    t.File("src/logo.gif");
    t.File("src/sub/b.sql");
    const std::string src = t.dir + "src/";
    ProjectFileGenerator g;
    g.SetRootFolder(src);
    std::string project;
    ProjectFileGenerator::CopyList copies;
    g.Generate((src + "*").c_str(), project, copies);

    // Same-named files keep the order the disk lists them in.
    std::string a = Element(Own(src + "a.sql"), src + "a.sql", "a_sql") +
                    Element(Own(src + "a.pl1"), src + "a.pl1", "a_pl1");
    std::string aReversed = Element(Own(src + "a.pl1"), src + "a.pl1", "a_pl1") +
                            Element(Own(src + "a.sql"), src + "a.sql", "a_sql");
    std::string sub = Element(Own(src + "sub/b.sql"), src + "sub/b.sql", "sub/b");
    EXPECT_TRUE(project == kHead + sub + a + kTail || project == kHead + sub + aReversed + kTail) << project;
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[src + "logo.gif"], "logo");
}

TEST(ProjectFileGenerator, NamingRules)
{
    Tree t;
    t.File("p/x.sql");
    t.File("p/README");
    t.File("q/p.p");
    t.File("q/inc.i");
    std::string project;
    ProjectFileGenerator::CopyList copies;
    {
        ProjectFileGenerator g;
        g.Generate((t.dir + "p/*").c_str(), project, copies);
        EXPECT_EQ(project, kHead + Element(Own(t.dir + "p/README"), t.dir + "p/README", "README") +
                               Element(Own(t.dir + "p/x.sql"), t.dir + "p/x.sql", "x") + kTail);
    }
    {
        // Multiprocess: the bare file name.
        ProjectFileGenerator g;
        g.SetMultiprocess(true);
        g.Generate((t.dir + "p/x.sql").c_str(), project, copies);
        EXPECT_EQ(project, kHead + Element("x.sql", t.dir + "p/x.sql", "x") + kTail);
    }
    {
        // Progress: every DDL name carries its extension, but for Java the
        // include files keep the bare name and go last.
        ProjectFileGenerator g;
        g.SetSourceVer(DB_VERSION_INFO{VQDB_DB_4GL_PROGRESS});
        g.SetTargetVer(DB_VERSION_INFO{VQDB_DB_JAVA});
        g.Generate((t.dir + "q/*").c_str(), project, copies);
        EXPECT_EQ(project, kHead + Element(Own(t.dir + "q/p.p"), t.dir + "q/p.p", "p_p") +
                               Element(Own(t.dir + "q/inc.i"), t.dir + "q/inc.i", "inc") + kTail);
    }
    {
        // A folder without a file part lists nothing.
        ProjectFileGenerator g;
        g.Generate((t.dir + "p/").c_str(), project, copies);
        EXPECT_EQ(project, kHead + kTail);
        g.Generate("no-separator-at-all", project, copies);
        EXPECT_EQ(project, kHead + kTail);
    }
    {
        // A name or a mask without a folder is one of the current folder.
        const fs::path before = fs::current_path();
        fs::current_path(t.dir + "p");
        for (const char* entry : {"x.sql", "x.*", "*.sql"}) {
            ProjectFileGenerator g;
            g.Generate(entry, project, copies);
            EXPECT_EQ(project, kHead + Element(Own(t.dir + "p/x.sql"), t.dir + "p/x.sql", "x") + kTail) << entry;
        }
        fs::current_path(before);
    }
}

TEST(ProjectFileGenerator, ListOrderAndBaseFolders)
{
    Tree t;
    t.File("a/x.sql");
    t.File("b/y.sql");
    t.File("data/src/p.sql");
    std::string project;
    ProjectFileGenerator::CopyList copies;
    {
        // Taken from the end: /b/ becomes the root, /a/ stays x's base.
        ProjectFileGenerator g;
        g.Generate((t.dir + "a/x.sql|" + t.dir + "b/y.sql").c_str(), project, copies);
        EXPECT_EQ(project, kHead + Element(Own(t.dir + "a/x.sql"), t.dir + "a/x.sql", "x") +
                               Element(Own(t.dir + "b/y.sql"), t.dir + "b/y.sql", "y") + kTail);
    }
    {
        ProjectFileGenerator g;
        g.SetRootFolder(t.dir + "data/");
        g.Generate((t.dir + "data/src/*.sql").c_str(), project, copies);
        EXPECT_EQ(project, kHead + Element(Own(t.dir + "data/src/p.sql"), t.dir + "data/src/p.sql", "src/p") + kTail);
    }
    {
        // Leading blanks of a later element go; the mask reads "." literally.
        std::string list = "first| " + t.dir + "b/*.sql";
        std::string item;
        ProjectFileGenerator::ExtractPathVBarSeparated(list, item);
        EXPECT_EQ(item, t.dir + "b/*.sql");
        EXPECT_EQ(list, "first");
        ProjectFileGenerator g;
        g.Generate((t.dir + "b/*xsql").c_str(), project, copies);
        EXPECT_EQ(project, kHead + kTail);
    }
}

// Two files of one name in two folders (or in two cases of one name) are
// two scripts of two names that write two files; a file whose name no
// other file has keeps it.
TEST(ProjectFileGenerator, FilesOfOneNameKeepTheirFoldersInTheirNames)
{
    Tree t;
    t.File("a/x.sql");
    t.File("b/x.sql");
    t.File("c/X.SQL");
    t.File("c/y.sql");
    ProjectFileGenerator g;
    std::string project;
    ProjectFileGenerator::CopyList copies;
    g.Generate((t.dir + "a/*|" + t.dir + "b/*|" + t.dir + "c/*").c_str(), project, copies);
    for (const char* file : {"a/x.sql", "b/x.sql", "c/X.SQL"})
        EXPECT_NE(project.find("<Script name=\"" + Name(t.dir + file) + "\" file=\"" + t.dir + file + "\""), std::string::npos)
            << file << "\n" << project;
    EXPECT_NE(project.find("<Script name=\"y.sql\" file=\"" + t.dir + "c/y.sql\" DDLFile=\"y\""), std::string::npos) << project;
    // Nor do they write one DDL file: the later ones are numbered.
    for (const char* ddl : {"\"x\"", "\"x_2\"", "\"X_3\""})
        EXPECT_NE(project.find(std::string("DDLFile=") + ddl), std::string::npos) << ddl << "\n" << project;
}

TEST(ProjectFileGenerator, DeferredFilesBySource)
{
    Tree t;
    t.File("f/a.4gl");
    t.File("f/b.per");
    t.File("f/c.pl1");
    std::string project;
    ProjectFileGenerator::CopyList copies;
    const std::string f = t.dir + "f/";
    auto el = [&](const char* file, const char* ddl) { return Element(Own(f + file), f + file, ddl); };
    {
        ProjectFileGenerator g;
        g.SetSourceVer(DB_VERSION_INFO{VQDB_DB_4GL_INFORMIX, 0});
        g.Generate((f + "*").c_str(), project, copies);
        EXPECT_EQ(project, kHead + el("b.per", "b") + el("a.4gl", "a") + el("c.pl1", "c") + kTail);
    }
    {
        ProjectFileGenerator g;
        g.SetSourceVer(DB_VERSION_INFO{VQDB_DB_PLI});
        g.Generate((f + "*").c_str(), project, copies);
        EXPECT_EQ(project, kHead + el("c.pl1", "c") + el("a.4gl", "a") + el("b.per", "b") + kTail);
    }
}

TEST(ProjectFileGenerator, MarkupInNamesGivesAWellFormedDocument)
{
    Tree t;
    t.File("r&d <x>/it's \"q\".sql");
    t.File("r&d <x>/plain.sql");
    ProjectFileGenerator g;
    std::string project;
    ProjectFileGenerator::CopyList copies;
    g.Generate((t.dir + "r&d <x>/*").c_str(), project, copies);
    EXPECT_NE(project.find("r&amp;d &lt;x&gt;/it&apos;s &quot;q&quot;.sql"), std::string::npos) << project;
    fs::path file = t.root / "project.xml";
    std::ofstream(file) << project;
    int rc = std::system(("xmllint --noout '" + file.string() + "' 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << project;
}

TEST(ProjectFileGenerator, LinkedFoldersAreWalkedOnce)
{
    Tree t;
    t.File("w/top.sql");
    t.File("w/sub/low.sql");
    fs::create_directory_symlink(t.root / "w", t.root / "w/sub/back");   // a loop
    fs::create_directory_symlink(t.root / "w/sub", t.root / "w/again");  // a second way in
    ProjectFileGenerator g;
    std::string project;
    ProjectFileGenerator::CopyList copies;
    g.Generate((t.dir + "w/*.sql").c_str(), project, copies);
    auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = project.find(needle); at != std::string::npos; at = project.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("top.sql\" DDLFile"), 1u) << project;
    EXPECT_EQ(count("low.sql\" DDLFile"), 1u) << project;
}

// The driver's step reads its settings from the options file and keeps the
// copy list.
class ProjectDriver : public Morvane {
public:
    ProjectDriver(int argc, char** argv) : Morvane(argc, argv) {}
    using Morvane::m_sourceFileNames;
};

TEST(ProjectFileGenerator, BuildProjFileOfTheDriver)
{
    Tree t;
    t.File("src/a.sql");
    t.File("src/style.css");
    fs::path ini = t.root / "morvane.ini";
    std::ofstream(ini) << "[common]\ndsn=" << t.dir << "src/\nMULTIPROCESS_CONVERSION=yes\n";
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
    std::string line = "/SOURCE=Oracle /INI=" + ini.string();
    morvane::testing::ArgumentWords words(line);
    ProjectDriver driver(words.argc(), words.argv());
    ASSERT_EQ(driver.SetParams(), 0);
    Vqe::U8CString project;
    driver.BuildProjFile((t.dir + "src/*").c_str(), project);
    EXPECT_EQ(project.str(), kHead + Element("a.sql", t.dir + "src/a.sql", "a") + kTail);
    ASSERT_EQ(driver.m_sourceFileNames.size(), 1u);
    EXPECT_EQ(driver.m_sourceFileNames.begin()->first.str(), t.dir + "src/style.css");
    EXPECT_EQ(driver.m_sourceFileNames.begin()->second.str(), "style");
}

} // namespace

// A mask is read as the shell reads it: every name it covers is listed, a
// name with a line break, brackets, a plus or a dollar too; "?" is one
// character, and a character of a regular expression is itself.
TEST(ProjectFileGenerator, EveryNameAMaskCoversIsListed)
{
    Tree t;
    const std::vector<std::string> names = {"two\nlines.sql", "a+b.sql", "(x)[y]{z}.sql", "cost$1.sql", "plain.sql",
                                            "ab.sql"};
    for (const std::string& name : names)
        t.File("in/" + name);
    t.File("in/other.txt");
    const auto listed = [&](const std::string& mask) {
        ProjectFileGenerator g;
        std::string project;
        ProjectFileGenerator::CopyList copies;
        g.Generate((t.dir + "in/" + mask).c_str(), project, copies);
        return project;
    };
    const std::string all = listed("*.sql");
    EXPECT_TRUE(all.find("two&#10;lines") != std::string::npos || all.find("two\nlines") != std::string::npos) << all;
    for (const char* name : {"a+b.sql", "(x)[y]{z}.sql", "cost$1.sql", "plain.sql", "ab.sql"})
        EXPECT_NE(all.find(name), std::string::npos) << name << "\n" << all;
    EXPECT_EQ(all.find("other.txt"), std::string::npos) << all;
    // A name given whole, and "?" for one character.
    EXPECT_NE(listed("a+b.sql").find("a+b.sql"), std::string::npos);
    const std::string one = listed("a?.sql");
    EXPECT_NE(one.find("ab.sql"), std::string::npos) << one;
    EXPECT_EQ(one.find("a+b.sql"), std::string::npos) << one;
}
