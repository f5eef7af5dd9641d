// The system schemas a DB2 or Oracle listing leaves out: the user's list,
// cleaned and checked, or the core's defaults.
#include "connector/DBConnector.h"
#include "testing/WizardTestSupport.h"

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::WizardHome;

namespace {

QString chosen(std::int64_t type, std::int64_t subtype, bool fullDefaults, const QString& text)
{
    DBConnector connector(nullptr);
    connector.versionInfo.dbmsType = type;
    connector.versionInfo.dbmsSubType = subtype;
    connector.systemSchemas = "untouched";
    connector.SetSystemSchemas(fullDefaults, text);
    if (connector.systemSchemas != "untouched")
        EXPECT_EQ(connector.queryParameters.value("SystemSchemas"), connector.systemSchemas);
    return connector.systemSchemas;
}

} // namespace

TEST(SystemSchemas, UserListsAndDefaults)
{
    WizardHome home;
    struct Case {
        std::int64_t type, subtype;
        bool full;
        QString text, expected;
    } cases[] = {
        {VQDB_DB_ORA, -1, false, "", "'SYS'"},
        {VQDB_DB_ORA, -1, false, "SYS;SYSTEM", "'SYS', 'SYSTEM'"},
        {VQDB_DB_ORA, -1, false, "'SYS';\n\"SYSTEM\"\r\n", "'SYS', 'SYSTEM'"},
        {VQDB_DB_ORA, -1, false, "SYS, SYSTEM", "'SYS, SYSTEM'"},
        {VQDB_DB_ORA, -1, false, " ; . , ;", "'SYS'"},
        {VQDB_DB_ORA, -1, false, "DROP TABLE t;SYS", "'SYS'"},
        {VQDB_DB_ORA, -1, false, "x') OR 1=1 --;SYS", "'SYS'"},
        {VQDB_DB_ORA, -1, false, "select", "'SYS'"},
        {VQDB_DB_ORA, -1, false, "O'Brien", "'OBrien'"},
        {VQDB_DB_DB2, 2, true, "",
         "'QSYS', 'QSYS2', 'SYSCAT', 'SYSFUN', 'SYSIBM', 'SYSIBMADM', 'SYSPROC', 'SYSPUBLIC', 'SYSSTAT', "
         "'SYSTEM', 'SYSTOOLS'"},
        {VQDB_DB_DB2, 0, false, "", "'SYSIBM', 'SYSCAT', 'SYSSTAT'"},
        {VQDB_DB_MySQL, 1, true, "SYS", "untouched"},
        {VQDB_DB_POSTGRESQL, -1, true, "", "untouched"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosen(c.type, c.subtype, c.full, c.text), c.expected) << c.text.toStdString();

    const QString full = chosen(VQDB_DB_ORA, -1, true, "");
    EXPECT_TRUE(full.startsWith("'ANONYMOUS', 'APEX_PUBLIC_USER'"));
    EXPECT_EQ(full.count(", ") + 1, 57);
}
