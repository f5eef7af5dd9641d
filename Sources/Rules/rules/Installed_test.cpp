// The shipped data as the programs find it: the three grammar modules and
// the rule set beside them in bin/, every stylesheet the stage map names
// present and a well-formed stylesheet, and directions the rule set does
// not cover left as they are.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <set>
#include <string>

#include "dbms/DBMSTypes.h"
#include "runtime/rules/RulesFolder.h"
#include "testing/RulesTesting.h"

namespace {

namespace fs = std::filesystem;
using morvane::rules::testing::Convert;
using morvane::rules::testing::Converted;

TEST(ShippedData, GrammarModulesAndRulesLieBesideThePrograms)
{
    const fs::path bin = GetPathOfExe();
    for (const char* module : {"PostgreSQL", "MySQL", "Common"})
        for (const char* part : {"Lexer", "Parser"}) {
            const fs::path folder = bin / "Grammar" / module / part;
            ASSERT_TRUE(fs::is_directory(folder)) << folder;
            EXPECT_FALSE(fs::is_empty(folder)) << folder;
        }
    EXPECT_FALSE(isCRSmode());

    // Every rule the stage map names is there and reads as a stylesheet;
    // the tests beside the rules' sources do not ship with them.
    const fs::path rules = bin / "rules";
    for (const auto& entry : fs::recursive_directory_iterator(rules))
        EXPECT_NE(entry.path().extension(), ".cpp") << entry.path();
    xmlDocPtr map = xmlReadFile((rules / ".dat" / "rules.dat").c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(map, nullptr);
    std::set<std::string> named;
    for (xmlNodePtr stage = xmlDocGetRootElement(map)->children; stage; stage = stage->next)
        for (xmlNodePtr rule = stage->children; rule; rule = rule->next) {
            if (rule->type != XML_ELEMENT_NODE)
                continue;
            xmlChar* type = xmlGetProp(rule, BAD_CAST "type");
            xmlChar* path = xmlGetProp(rule, BAD_CAST "path");
            ASSERT_TRUE(type && path);
            EXPECT_STREQ(reinterpret_cast<const char*>(type), "Precompiled");
            named.insert(reinterpret_cast<const char*>(path));
            xmlFree(type);
            xmlFree(path);
        }
    xmlFreeDoc(map);
    EXPECT_EQ(named.size(), 12u);
    for (const std::string& path : named) {
        const fs::path file = rules / ".Precompiled" / path;
        xmlDocPtr sheet = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
        EXPECT_NE(sheet, nullptr) << file;
        if (sheet) {
            EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(sheet)->name), "stylesheet") << file;
            xmlFreeDoc(sheet);
        }
    }
}

TEST(ShippedData, DirectionsWithoutRulesKeepTheirText)
{
    // PostgreSQL to PostgreSQL, and a source whose grammar is shipped but
    // whose direction is not: the tree passes the stages untouched.
    const std::string pg = "CREATE TABLE t (\"Id\" integer NOT NULL, note text DEFAULT 'a''b');\n";
    Converted same = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, pg);
    EXPECT_EQ(same.result, 0) << same.error;
    EXPECT_EQ(same.text, pg);
    const std::string my = "CREATE TABLE `t` (`id` int(11) NOT NULL AUTO_INCREMENT, PRIMARY KEY (`id`)) ENGINE=InnoDB;";
    Converted other = Convert(VQDB_DB_MARIADB, VQDB_DB_ORA, my);
    EXPECT_EQ(other.result, 0) << other.error;
    EXPECT_EQ(other.text, my);
}

TEST(ShippedData, TextOutsideTheGrammarsIsWrittenBackFlaggedWithItsLine)
{
    // A procedure is no part of the example grammars: the parser skips it
    // (its dollar-quoted body with the ";" inside included) and the rules
    // write it back as comments under a flag line that names its line; the
    // statement after it converts.
    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
                                "\nCREATE FUNCTION f() RETURNS integer AS $$ SELECT 1; $$ LANGUAGE sql;\nCREATE TABLE t (a integer);\n");
    EXPECT_EQ(c.result, 0) << c.error;
    EXPECT_EQ(c.text, "\n-- Unconverted statement (line 2), needs manual work:\n"
                      "-- CREATE FUNCTION f() RETURNS integer AS $$ SELECT 1; $$ LANGUAGE sql;\n"
                      "\nCREATE TABLE `t` (`a` INT);\n");
}

} // namespace
