// Redshift: psql lines with their SSL forms, and the COPY command files
// with the storage key pair, as golden texts (there is no Redshift here).
#include "ddl/writers/postgresql/CRedshift_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "cache/CachedLists.h"
#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ddltest {
namespace {

// A table whose column list the test sets, so that the identity search can be run without a
// database.
class ColumnTable : public Table {
public:
    int get_Objects(long kind, std::shared_ptr<VQDBObjectList>& list, const char*) override
    {
        // The writer reads a nonzero result as a list that cannot be read.
        if (kind != 17)
            return -1;
        // A new reader for each call starts at the first column again. The load asks once per
        // command file, so a shared reader would already be at its end for the conflict file.
        list = std::make_shared<CVQDBRunReaderT<IVQDBObject>>(std::make_shared<VQDBObjectRun>(columns));
        return 0;
    }
    VQDBObjectRun columns;
};

class RedshiftWriter : public ::testing::Test {
protected:
    RedshiftWriter()
    {
        host.SetSession(session);
        host.SetCurrentObject(table);
        table->set_SchemaName("public");
        table->set_ObjectName("orders");
        host.SetTarget(VQDB_DB_REDSHIFT, 0, 8, 0);
        host.SetDelimiters("|", "\n", "\\n");
        host.login["Redshift/database"] = "dev";
        host.login["Redshift/user"] = "awsuser";
        host.ini["Redshift/HOST"] = "cluster.example";
        host.ini["Redshift/PORT"] = "5439";
        session->SetText("CLOUD_PATH", "s3://bucket/exports");
        session->SetText("ACCESS_KEY_ID", "AKIAEXAMPLE");
        // The quote shows whether the literal is escaped, and "shown" is the word
        // ScriptAndLoadTexts searches for to find a leaked secret.
        session->SetText("SECRET_ACCESS_KEY", "not'shown");
    }
    std::string Ddl(const char* base = "T1")
    {
        Vqe::U8CString out;
        MakeWriter("CRedshift_DDL_Writer", host)->WriteDDLScript(out, base, "_tab", true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CRedshift_DDL_Writer", host)->WriteLoadScript(out);
        return out.c_str();
    }
    std::string Read(const std::string& file) { return morvane::testing::readFile(dir / file); }
    // Must stay declared before host: members are initialised in this order, host takes its path
    // from dir, and the folder is then removed after host is gone.
    morvane::testing::TempDir dir;
    WriterHost host{dir.path()};
    std::shared_ptr<Session> session = std::make_shared<Session>();
    std::shared_ptr<ColumnTable> table = std::make_shared<ColumnTable>();
};

TEST_F(RedshiftWriter, DatabaseArgumentWithAndWithoutSsl)
{
    // The cast reaches WriteRedshiftDatabaseOption, which the writers' base interface does not
    // declare.
    auto writer = std::static_pointer_cast<CRedshift_DDL_Writer>(MakeWriter("CRedshift_DDL_Writer", host));
    EXPECT_STREQ(writer->WriteRedshiftDatabaseOption("d").c_str(), " -d d");
    EXPECT_STREQ(writer->WriteRedshiftDatabaseOption("").c_str(), "");
    session->SetText("USE_SSL", "1");
    // Set for all three modes below, so that mode 0 proves the certificate is left out when SSL is
    // disabled.
    session->SetText("ROOT_CERTIFICATE", "/certs/root.pem");
    for (auto [mode, expected] : {std::pair{0, " -d\"dbname=d sslmode=disable\""},
                                  std::pair{3, " -d\"dbname=d sslmode=require sslrootcert=/certs/root.pem\""},
                                  std::pair{5, " -d\"dbname=d sslmode=verify-full sslrootcert=/certs/root.pem\""}}) {
        CVQDBOptionWrapper::SetOptSetParam<int>(session.get(), "SSL_MODE", mode);
        EXPECT_STREQ(writer->WriteRedshiftDatabaseOption("d").c_str(), expected) << mode;
    }
}

TEST_F(RedshiftWriter, ScriptAndLoadTexts)
{
    std::string text = Ddl() + "\n";
    session->SetText("USE_SSL", "1");
    CVQDBOptionWrapper::SetOptSetParam<int>(session.get(), "SSL_MODE", 3);
    // The space in the name makes the golden text cover the quoting of file words, here together
    // with the SSL form of the database option.
    text += Ddl("my table") + "\n";
    // One further part: the load then writes orders.ldi and orders2.ldi.
    host.SetParts(1, false);
    text += Load();
    // The walk over the parts has to leave the host's part counter as it found it.
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    ExpectWriterGolden("postgresql", "redshift.sh.txt", text);
    ExpectWriterGolden("postgresql", "redshift_orders2.ldi", Read("orders2.ldi"));
    struct stat info {};
    ASSERT_EQ(stat((dir / "orders.ldi").c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(text.find("shown"), std::string::npos);
}

TEST_F(RedshiftWriter, IdentityColumnsAndTheConflictFileOfOneDataFile)
{
    // The plain column comes first, so the search has to go past a column without IsIdentity
    // before it finds the set one.
    auto plain = std::make_shared<Column>();
    auto identity = std::make_shared<Column>();
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(std::static_pointer_cast<IVQDBColumnInfo>(identity), "IsIdentity",
                                                 Vqe::U8CString("1"));
    table->columns = {plain, identity};
    // Ends in a slash, unlike the fixture's path; the COPY line expected below shows that no
    // second one is added.
    session->SetText("CLOUD_PATH", "s3://bucket/exports/");
    // No further parts but a conflict file, the one case in which the conflict file is written
    // without the CSV clause.
    host.SetParts(0, true);
    Load();
    const std::string data = Read("orders.ldi");
    const std::string conflict = Read("orders_del.ldi");
    EXPECT_NE(data.find("COPY public.orders FROM 's3://bucket/exports/orders.txt' \n"), std::string::npos) << data;
    EXPECT_NE(data.find(" EXPLICIT_IDS        CSV QUOTE AS '\"' \n"), std::string::npos) << data;
    // The line end right after EXPLICIT_IDS proves that no CSV clause follows.
    EXPECT_NE(conflict.find(" EXPLICIT_IDS\n"), std::string::npos) << conflict;
    EXPECT_NE(conflict.find("aws_secret_access_key=not''shown'"), std::string::npos);
}

} // namespace
} // namespace ddltest
