// EnterpriseDB, Greenplum and vPostgres: their psql lines as golden texts,
// and their \COPY command files loaded into a throwaway PostgreSQL.
#include "ddl/writers/postgresql/CPostgreSQLFamily_DDL_Writers.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace ddltest {
namespace {

// Inherits WriterHost's constructors and adds one setter, so a test can point m_impDir at a folder
// of its own.
class FamilyHost : public WriterHost {
public:
    using WriterHost::WriterHost;
    void SetImpDir(const std::string& dir) { m_impDir = dir.c_str(); }
};

// Member order matters: host is built from dir's path, so dir must be declared first, and the
// constructor body needs both host and table ready.
class PsqlFamily : public ::testing::Test {
protected:
    PsqlFamily()
    {
        host.SetCurrentObject(table);
        host.SetDelimiters("|", "\n", "\\n");
        for (const char* s : {"enterprisedb", "greenplum", "vpostgres"}) {
            host.login[std::string(s) + "/database"] = "d";
            host.login[std::string(s) + "/user"] = "u";
            host.ini[std::string(s) + "/HOST"] = "db1";
            host.ini[std::string(s) + "/PORT"] = "5444";
            // The port has one value under both spellings, so the expected lines do not depend on
            // which one is read.
            host.ini[std::string(s) + "/port"] = "5444";
        }
        host.sslDatabaseOption = " -d\"dbname=d sslmode=require\"";
    }
    morvane::testing::TempDir dir;
    FamilyHost host{dir.path()};
    std::shared_ptr<Table> table = MakeTable("public", "wr_family");
    static constexpr const char* kClasses[] = {"CEnterpriseDB_DDL_Writer", "CGreenplum_DDL_Writer",
                                               "CVPostgres_DDL_Writer"};
};

TEST_F(PsqlFamily, ScriptAndLoadLines)
{
    // The first number is the last part's index: 0 gives one data file, and true adds the conflict
    // file.
    host.SetParts(0, true);
    host.SetImpDir(dir.path().string());
    std::string text;
    for (const char* name : kClasses) {
        auto writer = MakeWriter(name, host);
        Vqe::U8CString out;
        writer->WriteDDLScript(out, "T1", "_ddl", true, -1);
        // The writer appends to out and leaves its command without a line break; without this one
        // the next command would join the same line.
        out += "\n";
        writer->WriteDDLScript(out, "my table", "", false, 6);
        out += "\n";
        writer->WriteLoadScript(out);
        text += std::string(name) + ":\n" + out.c_str() + "\n";
        // The three writers share this host, so a part counter left moved by one would carry over
        // to the next.
        EXPECT_EQ(host.GetDataFilePartCurrent(), 0);
    }
    ExpectWriterGolden("postgresql", "family.sh.txt", text);
}

TEST_F(PsqlFamily, EncodingLineByTargetVersion)
{
    // UTF8 is expected for 8.4 alone of these three; 9.0 gets UNICODE as 7.4 does, which
    // PostgreSQL reads as another name for UTF8.
    for (auto [major, minor, name] : {std::tuple{9, 0, "UNICODE"}, std::tuple{8, 4, "UTF8"}, std::tuple{7, 4, "UNICODE"}}) {
        host.SetTarget(VQDB_DB_GREENPLUM, 0, major, minor);
        Vqe::U8CString out;
        MakeWriter("CGreenplum_DDL_Writer", host)->WriteLoadScript(out);
        // The 11 is the ten characters of "\encoding " plus the line feed, so UTF8 compares 15
        // characters and the line must open the file.
        EXPECT_EQ(morvane::testing::readFile(dir / "orders.ldi").substr(0, 11 + std::strlen(name)),
                  std::string("\\encoding ") + name + "\n");
    }
}

// Each target's command files, a CSV data part and a conflict file in the
// text form, load into PostgreSQL 15 from a folder with a blank and a quote.
TEST_F(PsqlFamily, CommandFilesLoadIntoPostgreSql)
{
    auto& server = morvane::testing::PgServer::instance();
    const std::filesystem::path folder = dir / "it's data";
    std::filesystem::create_directories(folder);
    host.SetFolder(folder.string());
    host.SetImpDir(folder.string());
    host.SetParts(0, true);
    // In CSV an unquoted empty field is null and a quoted one is an empty string: row 1 ends in a
    // null b, row 2 has an empty a. The bar inside quotes is data.
    std::ofstream(folder / "orders.txt") << "1|\"say \"\"hi\"\"\"|\n2|\"\"|\"a|b\"\n3|\"\xf0\x9f\x98\x80\"|x\n";
    // The text form escapes the bar with a backslash and writes null as \N.
    std::ofstream(folder / "orders_del.txt") << "4|pipe \\| here|\\N\n";
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        // The server and data files serve all three targets, so a fresh table keeps one target's
        // rows out of the next one's result.
        server.query("DROP TABLE IF EXISTS public.wr_family; CREATE TABLE public.wr_family (id INT, a TEXT, b TEXT)");
        Vqe::U8CString out;
        MakeWriter(name, host)->WriteLoadScript(out);
        for (const char* ldi : {"orders.ldi", "orders_del.ldi"}) {
            auto run = server.psql("\\cd '" + DDL::SqlLiteral(folder.string()) + "'\n\\i " + ldi);
            ASSERT_EQ(run.exitCode, 0) << run.err << morvane::testing::readFile(folder / ldi);
        }
        // The <null> marker keeps null apart from an empty string, and sorting by id makes the
        // result independent of load order.
        EXPECT_EQ(server.query("SELECT string_agg(id || '=' || coalesce(a, '<null>') || ',' || coalesce(b, '<null>'), "
                               "';' ORDER BY id) FROM public.wr_family"),
                  "1=say \"hi\",<null>;2=,a|b;3=\xf0\x9f\x98\x80,x;4=pipe | here,<null>");
    }
}

} // namespace
} // namespace ddltest
