// The psql database option of the PostgreSQL family, with and without its
// SSL connection string.
#include "ddl/testing/DdlTestHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(PsqlDatabaseOption, PlainAndSslForms)
{
    morvane::testing::TempDir dir;
    ddltest::Host host(dir.path());
    auto session = std::make_shared<ddltest::Session>();
    host.SetSession(session);
    host.target.dbmsType = VQDB_DB_POSTGRESQL;
    // No database name means no option at all, not a -d without a value.
    EXPECT_STREQ(host.WriteDatabaseSSLOption("").c_str(), "");
    EXPECT_STREQ(host.WriteDatabaseSSLOption("d").c_str(), " -d d");
    EXPECT_STREQ(host.WriteDatabaseSSLOption("my db").c_str(), " -d 'my db'");
    // The session settings come after the plain forms, which need USE_SSL to be unset. The
    // certificates stay set for the whole table, so a row without them shows that the mode or
    // sub-type left them out.
    session->SetText("USE_SSL", "1");
    session->SetText("ROOT_CERTIFICATE", "/c/root.pem");
    session->SetText("CLIENT_CERTIFICATE", "/c/me.crt");
    session->SetText("CLIENT_KEY", "/c/me.key");
    // Sub-type 0 and sub-type 2 stand for the two branches of the option. Mode 7 lies outside the
    // known names in both: the first still writes the root certificate, the second just the
    // database name.
    struct Case {
        std::int64_t subtype;
        int mode;
        const char* expected;
    } cases[] = {
        {0, 0, " -d\"dbname=d sslmode=disable\""},
        {0, 3, " -d\"dbname=d sslmode=require sslrootcert=/c/root.pem\""},
        {2, 0, " -d\"dbname=d sslmode=disable\""},
        {2, 2, " -d\"dbname=d sslmode=prefer sslcert=/c/me.crt sslkey=/c/me.key\""},
        {2, 5, " -d\"dbname=d sslmode=verify-full sslrootcert=/c/root.pem sslcert=/c/me.crt sslkey=/c/me.key\""},
        {0, 7, " -d\"dbname=d sslrootcert=/c/root.pem\""},
        {2, 7, " -d\"dbname=d\""},
    };
    for (const Case& c : cases) {
        host.target.dbmsSubType = c.subtype;
        CVQDBOptionWrapper::SetOptSetParam<int>(session.get(), "SSL_MODE", c.mode);
        EXPECT_STREQ(host.WriteDatabaseSSLOption("d").c_str(), c.expected) << c.subtype << " " << c.mode;
    }
    // A value the shell would read inside double quotes, and the doubled
    // backslashes of a PostgreSQL target.
    CVQDBOptionWrapper::SetOptSetParam<int>(session.get(), "SSL_MODE", 0);
    host.target.dbmsSubType = 0;
    // The dollar sign moves the whole connection string into single quotes, so the shell does not
    // run $(x) as a command.
    EXPECT_STREQ(host.WriteDatabaseSSLOption("$(x)").c_str(), " -d'dbname=$(x) sslmode=disable'");
    // Under this system the string stays in double quotes although the path holds backslashes.
    // Each of them is expected twice in the result, because the target is PostgreSQL.
    host.SetSystem(1);
    session->SetText("ROOT_CERTIFICATE", "C:\\c\\root.pem");
    CVQDBOptionWrapper::SetOptSetParam<int>(session.get(), "SSL_MODE", 4);
    EXPECT_STREQ(host.WriteDatabaseSSLOption("d").c_str(),
                 " -d\"dbname=d sslmode=verify-ca sslrootcert=C:\\\\c\\\\root.pem\"");
}

} // namespace
