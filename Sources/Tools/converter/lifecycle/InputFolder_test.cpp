// The folder the file-list pass may read scripts from, for the file lists
// and project paths a run is given.
#include "lifecycle/InputFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(RunInputFolder, FromTheFileListElseTheProjectFile)
{
    struct Case {
        const char* files;
        const char* project;
        const char* folder;
    } cases[] = {
        {"/data/in/*", "", "/data/in"},
        {"/data/in/a.sql", "", "/data/in"},
        {"/data/in/", "", "/data/in"},
        {" \"/data/in/a.sql\" ", "", "/data/in"},
        // A mask in a folder's name: the folder above it.
        {"/data/in/*/x.sql", "", "/data/in"},
        {"/data/in/sub?/x.sql", "", "/data/in"},
        // Relative names are the current folder's.
        {"in/*.sql", "", "/work/run/in"},
        {"a.sql", "", "/work/run"},
        {"../other/./b.sql", "", "/work/other"},
        // Several entries: the folder that holds them all.
        {"/data/in/a/x.sql|/data/in/b/y.sql", "", "/data/in"},
        {"/data/in/a/x.sql| /data/in/a/y.sql|", "", "/data/in/a"},
        // Never the whole file system unless an entry names it.
        {"/data/in/x.sql|/home/u/y.sql", "", "/data/in"},
        {"/*.sql|/data/y.sql", "", "/"},
        // The project file when there is no list (a nested run's work folder).
        {"", "sqlsource.xml", "/work/run"},
        {"", "/tmp/w/tmp_convert_sql/sqlsource.xml", "/tmp/w/tmp_convert_sql"},
        {"/data/in/*", "/elsewhere/p.xml", "/data/in"},
        {"", "", ""},
        {" | ", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(morvane::RunInputFolder(c.files, c.project, "/work/run"), c.folder) << c.files << " / " << c.project;
}

} // namespace
