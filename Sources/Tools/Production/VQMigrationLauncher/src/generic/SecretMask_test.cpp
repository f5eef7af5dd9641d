/*
 * Compares the whole result of MaskSecrets with the expected line, so text around a password must
 * survive unchanged as well. Lines expected back unaltered check that the patterns do not reach
 * too far.
 */
#include "generic/SecretMask.h"

#include <gtest/gtest.h>

namespace Vqa {
namespace {

TEST(MaskSecretsTest, PasswordsOfEveryClientAreHidden)
{
    struct Case {
        const char* line;
        const char* masked;
    };
    // "other -P stays" and "cp a/b@c d" have the shape of a secret but name no matching tool, so
    // they stay. "pa55" and "tiger" give the same eight asterisks, so the mask does not show the
    // length. "PWD=p w;" checks that a password with a space is hidden up to the semicolon.
    const Case cases[] = {
        {"mysql --host=h --user=u --password=s3cr%t --port=3306", "mysql --host=h --user=u --password=******** --port=3306"},
        {"mysql --password= --port=1", "mysql --password= --port=1"},
        {"C:\\mig>sqlcmd.exe -i t.sql -U sa -P pa55 -d db -S srv", "C:\\mig>sqlcmd.exe -i t.sql -U sa -P ******** -d db -S srv"},
        {"bcp.exe db.t in t.dat -U sa -Ppa55 -S srv", "bcp.exe db.t in t.dat -U sa -P******** -S srv"},
        {"sqlcmd -U sa -P -d db", "sqlcmd -U sa -P -d db"},
        {"other -P stays", "other -P stays"},
        {"C:\\mig>\"sqlplus\" scott/tiger@orcl @C:\\mig\\t.sql", "C:\\mig>\"sqlplus\" scott/********@orcl @C:\\mig\\t.sql"},
        {"sqlldr userid=scott/tiger@orcl control=t.ctl", "sqlldr userid=scott/********@orcl control=t.ctl"},
        {"/opt/oracle/bin/sqlplus -s a/b@c", "/opt/oracle/bin/sqlplus -s a/********@c"},
        {"cp a/b@c d", "cp a/b@c d"},
        {"PGPASSWORD=pw psql -h x", "PGPASSWORD=******** psql -h x"},
        {"export PGPASSWORD=pw;psql", "export PGPASSWORD=********;psql"},
        {"DSN=x;UID=u;PWD=p w;Server=s", "DSN=x;UID=u;PWD=********;Server=s"},
        {"Driver=x;pwd=abc", "Driver=x;pwd=********"},
        {"OLDPWD=/home/x", "OLDPWD=/home/x"},
        {"nothing to hide 100%", "nothing to hide 100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskSecrets(c.line), c.masked) << c.line;
}

} // namespace
} // namespace Vqa
