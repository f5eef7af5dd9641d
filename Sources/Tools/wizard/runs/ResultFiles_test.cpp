// The end page's advice when the objects failed on import only: the first
// cause of the import log, as the PostgreSQL and MariaDB clients word it.
#include "runs/ResultFiles.h"
#include "testing/WizardTestSupport.h"

#include <QMessageBox>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

TEST(ResultFiles, ImportFailureAdviceNamesTheFirstCause)
{
    const struct {
        const char* log;
        const char* advice;
        const char* line;
    } cases[] = {
        {"customers> Creating table\n"
         "customers> psql: error: connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
         "authentication failed for user \"wz\"\n",
         "The target refused the login", "FATAL:  password authentication failed for user &quot;wz&quot;"},
        {"ERROR 1045 (28000): Access denied for user 'wz'@'localhost' (using password: YES)\n",
         "The target refused the login", "Access denied for user 'wz'@'localhost'"},
        {"customers> psql:customers_tab.sql:3: ERROR:  relation \"customers\" already exists\n",
         "Objects of the run exist in the target already", "relation &quot;customers&quot; already exists"},
        {"orders> psql:orders_tab.sql:2: ERROR:  schema \"shop\" does not exist\n"
         "orders> psql:orders_tab.sql:9: ERROR:  relation \"shop.orders\" does not exist\n",
         "A schema the objects go into does not exist", "schema &quot;shop&quot; does not exist"},
        // The login comes first, whatever follows it in the log.
        {"ERROR:  relation \"t\" already exists\nFATAL:  password authentication failed for user \"a\"\n",
         "The target refused the login", "password authentication failed"},
        // A name with markup in the client's words stays text.
        {"ERROR:  relation \"<b>x</b>\" already exists\n", "Objects of the run exist",
         "relation &quot;&lt;b&gt;x&lt;/b&gt;&quot; already exists"},
        // Every import into PostgreSQL says a notice of "already exists":
        // the error that failed it is the missing schema.
        {"psql:morvane_init.sql:1: NOTICE:  extension \"plpgsql\" already exists, skipping\n"
         "orders> psql:orders_tab.sql:2: ERROR:  schema \"shop\" does not exist\n",
         "A schema the objects go into does not exist", "schema &quot;shop&quot; does not exist"},
        // A line that only says more of an error, and the MariaDB client's
        // notes, are no cause either.
        {"NOTICE:  table \"t\" does not exist, skipping\n"
         "ERROR:  duplicate key value violates unique constraint \"t_pkey\"\n"
         "DETAIL:  Key (id)=(1) already exists.\nNote (Code 1050): Table 't' already exists\n"
         "t> Warning (Code 1050): Table 't' already exists\npsql: warning: extra command-line argument\n",
         "The objects failed on import. The import log names the cause of each", ""},
        // A target that does not answer, in the clients' own words (psql 15,
        // the MariaDB 10.11 client), on every object's line.
        {"customers> psql: error: connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n"
         "customers> \tIs the server running on that host and accepting TCP/IP connections?\n"
         "orders> psql: error: connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n",
         "The target could not be reached", "port 1 failed: Connection refused"},
        {"t> ERROR 2002 (HY000): Can't connect to server on '127.0.0.1' (115)\n", "The target could not be reached",
         "Can't connect to server on '127.0.0.1' (115)"},
        {"psql: error: could not translate host name \"no-such-host.invalid\" to address: Name or service not known\n",
         "The target could not be reached", "could not translate host name"},
        {"MORVANE_TARGET_PASSWORD is not set: the import needs the target's password in it\n",
         "The import had no password for the target", "MORVANE_TARGET_PASSWORD is not set"},
        {"ERROR:  syntax error at or near \"(\"\n", "The objects failed on import. The import log names the cause "
                                                   "of each: /r/morvane_imp.log", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        const QString advice = importFailureAdvice(c.log, "/r/morvane_imp.log");
        EXPECT_TRUE(advice.startsWith(c.advice)) << advice.toStdString();
        EXPECT_TRUE(advice.contains(c.line)) << advice.toStdString();
        EXPECT_FALSE(advice.contains("<b>x")) << advice.toStdString();
    }
    EXPECT_EQ(importEchoLogPath("/r/out/"), "/r/out/morvane_imp.log");
}

// A file the user asked for that is not there: the box is a warning in its
// sign as in its title, and names what was looked for.
TEST(ResultFiles, AResultFileThatIsNotThereIsAWarning)
{
    MorvaneDMWzd::testing::ModalAnswer box("OK");
    EXPECT_FALSE(openResultFile(nullptr, "/nonexistent/import_log.html", "No import log was found."));
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.title(), "Warning");
    EXPECT_EQ(box.icon(), int(QMessageBox::Warning));
    EXPECT_TRUE(box.text().startsWith("No import log was found.")) << box.text().toStdString();
    EXPECT_TRUE(box.text().contains("/nonexistent/import_log.html")) << box.text().toStdString();
}
