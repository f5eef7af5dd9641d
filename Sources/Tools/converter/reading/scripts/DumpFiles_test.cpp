#include "reading/scripts/DumpFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using reading::DumpRole;

TEST(DumpFiles, ReadsWhatEachFileCreatesFillsAndNamesWithItsRows)
{
    struct Case {
        const char* label;
        bool mySql;
        std::string text;
        std::vector<std::string> creates;
        std::map<std::string, std::uint64_t> fills;
        std::set<std::string> mentions;
        DumpRole role;
    };
    const std::vector<Case> cases = {
        {"pg_dump schema", false,
         "SET x = 1;\nCREATE TABLE public.c (\n id integer, b boolean DEFAULT 'x;y'\n);\n"
         "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; CREATE TABLE fake (a int); $$ LANGUAGE sql;\n"
         "ALTER TABLE ONLY public.c ADD CONSTRAINT c_pkey PRIMARY KEY (id);\n",
         {"public.c"}, {}, {"public.c"}, DumpRole::Creates},
        // A row's text that reads as a statement is a row.
        {"pg_dump data", false,
         "COPY public.c (id, b) FROM stdin;\n1\tt\n2\tCREATE TABLE x (a int);\n\\.\n\nSELECT "
         "pg_catalog.setval('public.s', 3, true);\nINSERT INTO \"Odd\"\"T\" VALUES (1, 'a);(b'), (2, E'\\'(');\n",
         {}, {{"public.c", 2}, {"Odd\"T", 2}}, {}, DumpRole::Loads},
        {"pg_dump post-data", false,
         "ALTER TABLE ONLY public.c\n    ADD CONSTRAINT c_pkey PRIMARY KEY (id);\nCREATE UNIQUE INDEX ci ON public.c "
         "USING btree (b);\nCREATE INDEX ON ONLY public.d (x);\n",
         {}, {}, {"public.c", "public.d"}, DumpRole::After},
        {"mariadb-dump data", true,
         "/*!40101 SET NAMES utf8mb4 */;\nLOCK TABLES `C` WRITE;\n/*!40000 ALTER TABLE `C` DISABLE KEYS */;\n"
         "INSERT INTO `C` VALUES (1,'it\\'s (x)'),(2,NULL),(3,'#;');\nUNLOCK TABLES;\n",
         {}, {{"c", 3}}, {"c"}, DumpRole::Loads},
        {"mariadb-dump schema with a trigger", true,
         "DROP TABLE IF EXISTS `c`;\nCREATE TABLE `c` (\n  `id` int NOT NULL\n);\nDELIMITER ;;\n/*!50003 CREATE*/ "
         "/*!50003 TRIGGER tr BEFORE INSERT ON c FOR EACH ROW BEGIN INSERT INTO log VALUES (1); END */;;\n"
         "DELIMITER ;\n",
         {"c"}, {}, {}, DumpRole::Creates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const reading::DumpFileTables tables = reading::TablesOfDumpFile(c.text, c.mySql);
        EXPECT_EQ(tables.creates, c.creates);
        EXPECT_EQ(tables.fills, c.fills);
        EXPECT_EQ(tables.mentions, c.mentions);
        EXPECT_EQ(reading::RoleOf(tables), c.role);
        EXPECT_FALSE(tables.dumpTool);
    }
    // The dump tools' own headers.
    EXPECT_TRUE(reading::TablesOfDumpFile("--\n-- PostgreSQL database dump\n--\n", false).dumpTool);
    EXPECT_TRUE(reading::TablesOfDumpFile("-- MariaDB dump 10.19  Distrib 10.11.6-MariaDB\n", true).dumpTool);
}

TEST(DumpFiles, GroupsTheFilesOfOneDumpInTheOrderTheyLoad)
{
    const auto scan = [](const std::string& text) { return reading::TablesOfDumpFile(text, false); };
    // In name order: data, other, post, schema.
    const std::vector<reading::DumpFileTables> files = {
        scan("COPY public.c (id) FROM stdin;\n1\n\\.\n"),
        scan("CREATE TABLE lone (a int);\nINSERT INTO lone VALUES (1);\n"),
        scan("CREATE INDEX ci ON public.c USING btree (id);\n"),
        scan("CREATE TABLE public.c (id int);\n"),
    };
    const std::vector<std::vector<std::size_t>> dumps = reading::DumpsOfFiles(files);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0], (std::vector<std::size_t>{3, 0, 2}));
    EXPECT_TRUE(reading::CreatedByAny(files, "public.c"));
    // A data file that names the table without its schema is the same dump's.
    EXPECT_TRUE(reading::CreatedByAny(files, "c"));
    EXPECT_FALSE(reading::CreatedByAny(files, "public.nowhere"));
}

// Which file a table's rows or keys join: the first other file that creates
// it by its whole name, else the first that creates one of its last part;
// a file that creates the table itself joins none for it.
TEST(DumpFiles, AFileJoinsTheFirstOtherFileThatCreatesWhatItNames)
{
    const auto scan = [](const std::string& text) { return reading::TablesOfDumpFile(text, false); };
    const struct {
        const char* label;
        std::vector<std::string> texts;
        std::vector<std::vector<std::size_t>> dumps;
    } cases[] = {
        {"the first of two creators", {"CREATE TABLE t (a int);\n", "CREATE TABLE t (a int);\n", "INSERT INTO t VALUES (1);\n"},
         {{0, 2}}},
        {"a whole name before a last part",
         {"CREATE TABLE s.t (a int);\n", "CREATE TABLE public.t (a int);\n", "ALTER TABLE ONLY public.t ADD c int;\n"},
         {{1, 2}}},
        {"a last part where no file has the whole name",
         {"ALTER TABLE ONLY t ADD c int;\n", "CREATE TABLE public.t (a int);\n"}, {{1, 0}}},
        {"a file that creates what it names",
         {"CREATE TABLE t (a int);\nALTER TABLE t ADD b int;\n", "CREATE TABLE t (a int);\n"}, {}},
        {"files that name nothing another creates",
         {"CREATE TABLE a (x int);\n", "INSERT INTO b VALUES (1);\n", "CREATE INDEX i ON c (x);\n"}, {}},
        {"a chain of files in load order",
         {"CREATE INDEX i ON public.u (x);\n", "COPY public.u (x) FROM stdin;\n1\n\\.\n",
          "CREATE TABLE public.u (x int);\nCREATE TABLE public.v (x int);\n", "INSERT INTO public.v VALUES (2);\n"},
         {{2, 1, 3, 0}}},
    };
    for (const auto& c : cases) {
        std::vector<reading::DumpFileTables> files;
        for (const std::string& text : c.texts)
            files.push_back(scan(text));
        EXPECT_EQ(reading::DumpsOfFiles(files), c.dumps) << c.label;
    }
}

// Where pg_dump's post-data section begins in its file: at the header of
// its first key, index, foreign key, trigger, rule, policy, ..., read by
// the statement's head with names read as names; nowhere in a file without
// pg_dump's header, and nowhere for a pre-data ALTER TABLE.
TEST(DumpFiles, APgDumpFilesPostDataSectionBeginsAtItsFirstKeyIndexOrTrigger)
{
    const std::string head = "--\n-- PostgreSQL database dump\n--\n\nSET x = 1;\n";
    const std::string table = "--\n-- Name: \"a; Type: INDEX\"; Type: TABLE; Schema: public; Owner: -\n--\n\n"
                              "CREATE TABLE public.\"a; Type: INDEX\" (id integer, \"ADD CONSTRAINT\" int);\n\n";
    const std::string pre = "ALTER TABLE ONLY public.\"a; Type: INDEX\" ALTER COLUMN \"ADD CONSTRAINT\" SET DEFAULT 1;\n"
                            "ALTER TABLE public.\"a; Type: INDEX\" OWNER TO \"ADD CONSTRAINT\";\n"
                            "CREATE FUNCTION public.f() RETURNS trigger AS $$\nBEGIN\nCREATE INDEX x ON t (a);\nEND $$ "
                            "LANGUAGE plpgsql;\n\n";
    const struct {
        const char* label;
        std::string post;  // the post-data part after `table` and `pre`; empty where there is none
    } cases[] = {
        {"none", ""},
        {"a primary key", "--\n-- Name: a a_pkey; Type: CONSTRAINT; Schema: public; Owner: -\n--\n\nALTER TABLE ONLY "
                          "public.\"a; Type: INDEX\"\n    ADD CONSTRAINT a_pkey PRIMARY KEY (id);\n"},
        {"an index", "-- Name: i; Type: INDEX\n\nCREATE UNIQUE INDEX i ON public.a USING btree (id);\n"},
        {"a trigger", "CREATE TRIGGER tr BEFORE INSERT ON public.a FOR EACH ROW EXECUTE FUNCTION public.f();\n"},
        {"a foreign key", "ALTER TABLE IF EXISTS ONLY public.a ADD CONSTRAINT fk FOREIGN KEY (id) REFERENCES public.b(id);\n"},
        {"a rule", "CREATE RULE r AS ON INSERT TO public.a DO INSTEAD NOTHING;\n"},
        {"a materialized view's rows", "REFRESH MATERIALIZED VIEW public.m;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = head + table + pre + c.post;
        // With the blank line before it (`pre` ends in one).
        const std::size_t expected = c.post.empty() ? std::string::npos : head.size() + table.size() + pre.size() - 1;
        EXPECT_EQ(reading::TablesOfDumpFile(text, false).postData, expected);
        // A file of another making, or of the MySQL family, has none.
        EXPECT_EQ(reading::TablesOfDumpFile(table + pre + c.post, false).postData, std::string::npos);
        EXPECT_EQ(reading::TablesOfDumpFile(text, true).postData, std::string::npos);
    }
}

TEST(DumpFiles, TabRowsBecomeInsertsOfStringValues)
{
    EXPECT_EQ(reading::FirstCreatedTable("DROP TABLE IF EXISTS `we``ird`;\nCREATE TABLE `we``ird` (\n  `a` int\n);\n"),
              "we`ird");
    EXPECT_EQ(reading::FirstCreatedTable("SELECT 1;\n"), "");
    std::uint64_t rows = 0;
    // A statement's text, NULL, an escaped tab, line feed and backslash, a
    // NUL, a quote and an empty field.
    const std::string data = "1\tDELETE FROM keepme;\n2\t\\N\n3\ta\\\tb\\\nc\\\\d\\0'\n4\t\n5\t\\Nx\n";
    EXPECT_EQ(reading::TabRowsAsInserts(data, "we`ird", rows),
              "INSERT INTO `we``ird` VALUES ('1','DELETE FROM keepme;'),('2',NULL),('3','a\tb\\nc\\\\d\\0\\''),('4',''),"
              "('5','Nx');\n");
    EXPECT_EQ(rows, 5u);
    EXPECT_EQ(reading::TabRowsAsInserts("", "t", rows), "");
    EXPECT_EQ(rows, 0u);
    // A last row without its line feed is a row.
    EXPECT_EQ(reading::TabRowsAsInserts("7", "t", rows), "INSERT INTO `t` VALUES ('7');\n");
}

// A --tab data file is read only in the form the reader reads: each row of
// the table's number of fields apart by tabs, rows apart by line feeds, no
// column whose every value stands in quotes. Each other form (another
// field or line terminator, fields enclosed in quotes, optionally too) is
// named with why.
TEST(DumpFiles, ATabDataFileOfAnotherFormIsNamedWithWhy)
{
    // Columns: each back-quoted definition of the first CREATE TABLE,
    // generated ones too, not its keys; a comment or a default that holds
    // a comma or a bracket counts for nothing.
    EXPECT_EQ(reading::ColumnsOfFirstCreatedTable(
                  "/*!40101 SET NAMES utf8mb4 */;\nDROP TABLE IF EXISTS `c`;\nCREATE TABLE `c` (\n  `id` int(11) NOT NULL,\n"
                  "  `a,b` varchar(20) DEFAULT 'x, (y',\n  `g` int(11) GENERATED ALWAYS AS (`id` * 2) VIRTUAL,\n"
                  "  `d` decimal(10,2) COMMENT 'it''s, `q`',\n  PRIMARY KEY (`id`),\n  KEY `k` (`a,b`),\n"
                  "  CONSTRAINT `f` FOREIGN KEY (`id`) REFERENCES `p` (`id`)\n) ENGINE=InnoDB;\n"),
              4u);
    EXPECT_EQ(reading::ColumnsOfFirstCreatedTable("SELECT 1;\n"), 0u);
    const struct {
        const char* label;
        const char* data;
        const char* why;  // a part of the reason, or "" where the form is read
    } cases[] = {
        {"the default form", "1\tit's\t\\N\n2\ta\\\tb\\\nc\t\"q\"\n3\t\"x\"\tz", ""},
        {"no rows", "", ""},
        {"a column whose values are all NULL", "1\t\\N\t\\N\n2\t\\N\tx\n", ""},
        {"fields terminated by commas", "1,a,b\n2,c,d\n", "row 1 holds 1 field(s) apart by tabs where the table has 3"},
        {"a row short of a field", "1\ta\tb\n2\tc\n", "row 2 holds 2 field(s)"},
        {"lines of a carriage return and a line feed", "1\ta\tb\r\n2\tc\td\r\n", "carriage return and a line feed"},
        {"fields enclosed in double quotes, NULL bare", "\"1\"\t\"a\"\tNULL\n\"2\"\t\"b\"\t\"c\"\n",
         "column 1 stand in quotes on every row (fields enclosed by \")"},
        {"fields optionally enclosed in single quotes", "1\t'a'\t\\N\n2\t'b'\t\\N\n", "column 2 stand in quotes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string why = reading::TabFileFormProblem(c.data, 3);
        if (*c.why == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}
