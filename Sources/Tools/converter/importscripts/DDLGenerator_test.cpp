// Per-object import scripts: golden texts for DB2, PostgreSQL and
// Teradata in both forms, their modes, and the cases that write nothing.
#include "importscripts/DDLGenerator.h"
#include "importscripts/testing/ImportWorld.h"

#include "dbms/DBMSTypes.h"

#include "ddl/testing/Golden.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace importtest {
namespace {


// The name goes into the target text and the golden file names, while the section prefixes the
// login keys. The two differ for PostgreSQL, whose logins sit under "postgre".
struct Target {
    const char* name;
    std::int64_t type;
    const char* section;
};

TEST(DDLGenerator, PerObjectScriptsOfEachTarget)
{
    // The three targets take different paths: DB2 may get connect and disconnect lines around the
    // client lines, PostgreSQL gets a finishing line with the exit code in its command file, and
    // Teradata gets neither.
    for (const Target t : {Target{"db2", VQDB_DB_DB2, "db2"}, Target{"postgresql", VQDB_DB_POSTGRESQL, "postgre"},
                           Target{"teradata", VQDB_DB_TERADATA, "teradata"}}) {
        for (const short system : {IMPORT_SYSTEM_UNIX, IMPORT_SYSTEM_WINDOWS}) {
            ImportWorld world;
            world.host.SetTarget(t.type);
            world.host.targetText = t.name;
            world.host.SetSystem(system);
            world.host.SetVersionStamp(true);
            world.host.login[std::string(t.section) + "/database"] = "SAMPLE";
            world.host.login[std::string(t.section) + "/user"] = "db user";
            world.host.SetTargetLogin(t.section, "secret");
            auto view = world.host.AddObject("View", "v'1", "v'1");
            view->set_SchemaName("S");
            world.host.SetCurrentObject(view);
            DDLGenerator generator(&world.host);
            const bool unix = system == IMPORT_SYSTEM_UNIX;
            // The null object name makes the generator fall back to GetTableName, so the current
            // object must be set before this call. The last argument adds the "Additional object"
            // line.
            const int rc = unix ? generator.CreateBourneShellScriptForDatabaseObject("v'1", 2, "View", nullptr, true)
                                : generator.CreateCmdFileForDatabaseObject("v'1", 2, "View", nullptr, true);
            ASSERT_EQ(rc, 0) << t.name;
            const std::string file = unix ? "v'1.sh" : "v'1.bat";
            ExpectGolden(std::string("object_") + t.name + (unix ? ".sh" : ".bat"), world.Read(file));
            // The shell form needs the owner's execute bit to be run directly; the command file
            // needs only read and write.
            EXPECT_EQ(world.Mode(file), unix ? 0700u : 0600u) << file;
            EXPECT_EQ(world.Read(file).find("secret"), std::string::npos) << file;
            if (unix)
                EXPECT_EQ(ShellFindings(world.dir / file), "") << t.name;
        }
    }
}

TEST(DDLGenerator, NamesOfTheCurrentObject)
{
    ImportWorld world;
    DDLGenerator generator(&world.host);
    // The empty name matters: the constraint attributes are consulted only when the target name
    // comes out empty.
    auto rule = ddltest::MakeItem("Rule", "", "");
    rule->Set_XMLAttributes_attrib("constraint_schema_name", "dbo");
    rule->Set_XMLAttributes_attrib("constraint_table_name", "orders");
    world.host.SetCurrentObject(rule);
    EXPECT_EQ(generator.GetTableName(10), "dbo.orders");
    // Type 2 has no fallback to the constraint's table, which is kept for types 10 and 11, so the
    // name stays empty.
    EXPECT_EQ(generator.GetTableName(2), "");
    ddltest::SetText(rule, "TargetObjectName", "r1");
    // Once the object has a target name, the constraint's schema is not mixed in: the result is
    // "r1", not "dbo.r1".
    EXPECT_EQ(generator.GetTableName(10), "r1");
    ddltest::SetText(rule, "TargetObjectSchema", "s");
    EXPECT_EQ(generator.GetTableName(10), "s.r1");
}

TEST(DDLGenerator, NothingForApplicationTargetsAndAFailureIsLogged)
{
    OwnLog log;
    ImportWorld world;
    world.host.SetTarget(60 + 10);  // an application language of the catalogue
    DDLGenerator generator(&world.host);
    EXPECT_EQ(generator.CreateCmdFileForDatabaseObject("a", 2, "View", "a", false), -1);
    EXPECT_EQ(generator.CreateBourneShellScriptForDatabaseObject("a", 2, "View", "a", false), -1);
    EXPECT_FALSE(world.Exists("a.sh"));
    EXPECT_FALSE(world.Exists("a.bat"));
    ImportWorld missing;
    // The parent folder does not exist, so this -1 comes from the failed write, which logs, and
    // not from the silent early return above.
    missing.host.SetFolder((missing.dir / "no" / "such").string());
    DDLGenerator other(&missing.host);
    EXPECT_EQ(other.CreateBourneShellScriptForDatabaseObject("a", 2, "View", "a", false), -1);
    EXPECT_NE(log.sink().log.find("Creating shell script for View object"), std::string::npos) << log.sink().log;
}

} // namespace
} // namespace importtest

namespace importtest {
namespace {

TEST(DDLGenerator, HostileObjectNameRunsNothingAndStaysOneWord)
{
    ImportWorld world;
    world.host.SetTarget(VQDB_DB_POSTGRESQL);
    world.host.login["postgre/database"] = "db";
    // Either substitution, if a shell expanded it, would leave a file x or y in the working
    // directory; the quote and the blanks test the quoting itself.
    const std::string name = "v$(touch x)'q `touch y`";
    DDLGenerator generator(&world.host);
    ASSERT_EQ(generator.CreateBourneShellScriptForDatabaseObject(name.c_str(), 2, "View", name.c_str(), false), 0);
    const std::string file = name + ".sh";
    EXPECT_EQ(ShellFindings(world.dir / file), "");
    morvane::testing::TempDir bin;
    const auto record = bin / "calls";
    std::ofstream(bin / "psql") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string()
                                << "'; done\n";
    chmod((bin / "psql").c_str(), 0755);
    auto run = ddltest::RunTool({"env", "-C", world.dir.path().string(), "PATH=" + bin.path().string() + ":/usr/bin:/bin",
                                 "bash", "./" + file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(world.dir / "x"));
    EXPECT_FALSE(std::filesystem::exists(world.dir / "y"));
    const std::string calls = morvane::testing::readFile(record);
    // The newlines on both sides require the DDL file name to be one entire argument, not part of
    // a longer one.
    EXPECT_NE(calls.find("\n" + name + ".sql\n"), std::string::npos) << calls;
    EXPECT_NE(run.out.find("Starting import script " + file + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Import script " + file + " finished\n"), std::string::npos) << run.out;
}

} // namespace
} // namespace importtest
