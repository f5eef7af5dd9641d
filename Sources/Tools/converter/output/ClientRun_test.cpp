// Files the object writer makes for the Unix import system, run by the
// real clients: psql with ON_ERROR_STOP against PostgreSQL 15, and the
// mariadb client, whose DELIMITER blocks must hold; objects created by the
// rules carry drop statements, so a second MariaDB run is clean. The
// converted bodies come from the test converter plug-in (built beside the
// object-reading tests), which hands back a text marked "AS IS" unchanged
// behind its "-- converted" line.
#include "output/testing/OutputHost.h"

#include "interfaces/IVQDBSQLConverter2.h"
#include "runtime/plugins/DLL.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

namespace {

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using outputtest::FreshFolder;
using outputtest::Host;
using outputtest::MakeObject;
using outputtest::ReadFile;
using outputtest::SetFlag;

struct Written {
    std::string kind;
    std::string name;
    std::string text;
};

std::string Converted(const std::string& source)
{
    static const std::shared_ptr<IVQDBSQLConverter2> converter = Vqe::DLL::createInstance<IVQDBSQLConverter2>(
        std::string(MORVANE_BIN_DIR) + "/../reading-tests/libVQDBSQLConverter.so", "CreateInstanceIVQDBSQLConverter2");
    EXPECT_EQ(converter->set_SourceQuery(Vqe::U8CString(("-- AS IS\n" + source).c_str())), 0);
    EXPECT_EQ(converter->Convert(true), 0);
    Vqe::U8CString target;
    converter->get_TargetQuery(target);
    EXPECT_EQ(target.str().rfind("-- converted\n-- AS IS\n", 0), 0u) << target.str();
    return target.str();
}

std::vector<std::string> WriteAll(Host& d, const std::vector<Written>& objects, const std::string& schema,
                                  bool createdByRules)
{
    std::vector<std::string> files;
    for (const Written& w : objects) {
        auto object = MakeObject(w.kind, schema, w.name, Converted(w.text));
        SetFlag(object, "TargetObjectCreatedInTranslator", createdByRules);
        d.SetCurrentObject(object);
        EXPECT_EQ(d.WriteObject(object, w.name, schema, w.name, nullptr), 0) << w.name;
        files.push_back(outputtest::GetText(object, "DDLFile"));
    }
    return files;
}

TEST(ClientRun, PostgreSqlRunsTheWrittenFiles)
{
    const auto folder = FreshFolder("psql");
    Host d(folder);
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    d.targetText = "PostgreSQL 15";
    const std::vector<Written> objects = {
        {"Table", "t_emp", "CREATE TABLE t_emp (id int PRIMARY KEY, salary numeric(10,2), changed int DEFAULT 0);"},
        {"Function", "f_tax", "CREATE OR REPLACE FUNCTION f_tax(x numeric) RETURNS numeric\nAS $$ SELECT x * 0.2 $$\nLANGUAGE sql;"},
        {"View", "v_emp", "CREATE OR REPLACE VIEW v_emp AS\nSELECT id, f_tax(salary) AS tax\nFROM t_emp;"},
        {"StoredProcedure", "p_raise",
         "CREATE OR REPLACE PROCEDURE p_raise(pct numeric)\nLANGUAGE plpgsql\nAS $$\nBEGIN\n"
         "  UPDATE t_emp SET salary = salary * (1 + pct / 100);\nEND;\n$$;"},
        {"Function", "trg_emp_fn",
         "CREATE OR REPLACE FUNCTION trg_emp_fn() RETURNS trigger\nLANGUAGE plpgsql\nAS $$\nBEGIN\n"
         "  NEW.changed := 1;\n  RETURN NEW;\nEND;\n$$;"},
        {"Trigger", "trg_emp", "CREATE TRIGGER trg_emp BEFORE UPDATE ON t_emp\nFOR EACH ROW EXECUTE FUNCTION trg_emp_fn();"},
    };
    const auto files = WriteAll(d, objects, "", false);
    PgServer& server = PgServer::instance();
    for (const std::string& file : files) {
        const auto result = server.psql(ReadFile(file));
        EXPECT_EQ(result.exitCode, 0) << file << "\n" << ReadFile(file) << result.err;
    }
    server.query("INSERT INTO t_emp VALUES (1, 100);\nCALL p_raise(10);");
    EXPECT_EQ(server.query("SELECT tax || ' ' || changed FROM v_emp JOIN t_emp USING (id);"), "22.000 1");
}

TEST(ClientRun, MariaDbRunsTheWrittenFilesTwice)
{
    const auto folder = FreshFolder("mariadb");
    Host d(folder);
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.target = DB_VERSION_INFO{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 11};
    d.targetText = "MariaDB 10.11";
    for (const char* option : {"GENERATE_DROP_VIEWS", "GENERATE_DROP_PROCEDURES", "GENERATE_DROP_FUNCTIONS",
                               "GENERATE_DROP_TRIGGERS"})
        d.session->SetText(option, "1");
    const std::vector<Written> objects = {
        {"Function", "f_tax",
         "CREATE FUNCTION f_tax(x DECIMAL(10,2)) RETURNS DECIMAL(10,2) DETERMINISTIC\nBEGIN\n"
         "  DECLARE r DECIMAL(10,2);\n  SET r = x * 0.2;\n  RETURN r;\nEND"},
        {"View", "v_emp", "CREATE VIEW v_emp AS\nSELECT id, f_tax(salary) AS tax\nFROM t_emp"},
        {"StoredProcedure", "p_raise",
         "CREATE PROCEDURE p_raise(pct DECIMAL(5,2))\nBEGIN\n"
         "  UPDATE t_emp SET salary = salary * (1 + pct / 100);\n  SELECT COUNT(*) INTO @n FROM t_emp;\nEND"},
        {"Trigger", "trg_emp",
         "CREATE TRIGGER trg_emp BEFORE UPDATE ON t_emp FOR EACH ROW\nBEGIN\n  SET NEW.changed = 1;\nEND"},
    };
    const auto files = WriteAll(d, objects, "shop", true);
    for (const std::string& file : files)
        EXPECT_NE(ReadFile(file).find("DROP "), std::string::npos) << file;
    MariaDbServer& server = MariaDbServer::instance();
    server.query("CREATE DATABASE shop;");
    server.query("CREATE TABLE t_emp (id INT PRIMARY KEY, salary DECIMAL(10,2), changed INT DEFAULT 0);", "shop");
    for (int run = 1; run <= 2; ++run)
        for (const std::string& file : files) {
            const auto result = server.mysql(ReadFile(file), "shop");
            EXPECT_EQ(result.exitCode, 0) << "run " << run << ": " << file << "\n" << ReadFile(file) << result.err;
        }
    server.query("INSERT INTO t_emp VALUES (1, 100, 0);\nCALL p_raise(10);", "shop");
    EXPECT_EQ(server.query("SELECT CONCAT(tax, ' ', changed) FROM v_emp JOIN t_emp USING (id);", "shop"), "22.00 1");
}

} // namespace
