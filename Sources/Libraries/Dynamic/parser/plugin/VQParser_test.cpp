// The parser plug-in: loaded by name, parsing with the test grammar, the
// serialised tree, the error record and the warning counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "encoding/PackedText.h"
#include "interfaces/IVQDBSQLParser.h"
#include "plugin/VQParser.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/TempDir.h"
#include "testing/GrammarTesting.h"

namespace {

namespace fs = std::filesystem;
using vqparser::testing::Corpus;

std::string RunXsltproc(const std::string& xml)
{
    morvane::testing::TempDir dir;
    const fs::path res = fs::path(MORVANE_FIXTURES_DIR).parent_path() / "res";
    fs::copy_file(res / "Tree2Serial.xslt", dir / "Tree2Serial.xslt");
    fs::copy_file(res / "CommonMatch.xslt", dir / "CommonMatch.xslt");
    const fs::path in = dir.write("tree.xml", xml);
    const std::string command = "xsltproc '" + (dir / "Tree2Serial.xslt").string() + "' '" + in.string() + "'";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    return out;
}

TEST(ParserPlugin, LoadedByNameItParsesAndSerialisesLikeXsltproc)
{
    morvane::testing::RecordingLog quiet{255};
    std::shared_ptr<IVQDBSQLParser> parser = PluginHelpers::CreateParser();
    ASSERT_TRUE(parser);
    ASSERT_EQ(parser->Load("TestSQL"), 0);
    ASSERT_EQ(parser->Init(""), 0);
    int trees = 0;
    for (const auto& [name, text] : Corpus()) {
        parser->set_Query(text.c_str());
        const std::string raw = parser->FastParse();
        if (raw.empty())
            continue;
        Vqe::U8CString serial(raw.c_str());
        ASSERT_EQ(parser->Tree2Serial(nullptr, serial), 0) << name;
        // The declarations differ in their encoding attribute only; the
        // plug-in replaces its own with the fixed header in any case.
        const auto body = [](const std::string& xml) { return xml.substr(xml.find("?>") + 2); };
        EXPECT_EQ(body(serial.c_str()), body(RunXsltproc(raw))) << name;
        ++trees;
    }
    EXPECT_GT(trees, 8);
}

// The database description a host hands the parser.
class TestSettings : public ParserSettings {
public:
    DB_VERSION_INFO version;
    std::map<std::string, std::string> options;
    std::map<int32_t, uint64_t> warningsCount;
    std::map<std::string, int32_t> warningsTypes;

    TestSettings() { version.dbmsType = 60; }
    DB_VERSION_INFO GetDbmsVersion() const override { return version; }
    bool GetText(const std::string& name, std::string& value) const override
    {
        const auto it = options.find(name);
        if (it == options.end())
            return false;
        value = it->second;
        return true;
    }
    bool GetBool(const std::string& name, bool& value) const override
    {
        std::string t;
        if (!GetText(name, t))
            return false;
        value = t == "1" || t == "true" || t == "Yes";
        return true;
    }
    bool GetInt(const std::string& name, int32_t& value) const override
    {
        std::string t;
        if (!GetText(name, t))
            return false;
        value = std::stoi(t);
        return true;
    }
    std::map<int32_t, uint64_t> GetWarningsCount() const override { return warningsCount; }
    void SetWarningsCount(const std::map<int32_t, uint64_t>& c) override { warningsCount = c; }
    std::map<std::string, int32_t> GetWarningsTypes() const override { return warningsTypes; }
    void SetWarningsTypes(const std::map<std::string, int32_t>& c) override { warningsTypes = c; }
};

struct Plugin {
    explicit Plugin(const char* module = "TestSQL")
    {
        EXPECT_EQ(parser.Load(module), 0);
        settings = std::make_shared<TestSettings>();
        EXPECT_EQ(parser.Init(""), 0);
    }
    int Configure() { return parser.SetSettings(settings); }
    CVQDBSQLParser parser;
    std::shared_ptr<TestSettings> settings;
};

TEST(ParserPlugin, ANullQueryDropsTheTreeAndKeepsTheText)
{
    // The converter takes its copy of a script's tree text and then lets
    // the parser's go, which would otherwise stay beside it through the
    // whole translation; the text stays for a later run.
    morvane::testing::RecordingLog capture{255};
    Plugin p;
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("SELECT a FROM t");
    ASSERT_EQ(p.parser.Parse(true), 0);
    Vqe::U8CString first;
    p.parser.get_SQLTree(first);
    ASSERT_NE(std::string(first.c_str()).find("<TSELECT"), std::string::npos);
    p.parser.set_Query(nullptr);
    Vqe::U8CString tree;
    p.parser.get_SQLTree(tree);
    EXPECT_STREQ(tree.c_str(), "");
    EXPECT_EQ(p.parser.GetParsedXml(), "");
    ASSERT_EQ(p.parser.Parse(true), 0);
    p.parser.get_SQLTree(tree);
    EXPECT_EQ(tree.str(), first.str());
}

// The converter takes the tree text over instead of copying it: it gets
// the bytes get_SQLTree gives, the parser holds none after, and the query
// stays for a later run, in parse and in colouring mode; a string that
// held text before holds the tree alone.
TEST(ParserPlugin, ATakenTreeIsTheTreeTextAndLeavesTheParserNone)
{
    morvane::testing::RecordingLog capture{255};
    for (const bool colouring : {false, true}) {
        SCOPED_TRACE(colouring ? "colouring" : "parsing");
        Plugin p;
        if (colouring)
            ASSERT_EQ(p.parser.Init("-CL"), 0);
        ASSERT_EQ(p.Configure(), 0);
        p.parser.set_Query("SELECT a, 'it''s \xC3\xA9' FROM t -- $(x) <&>");
        ASSERT_EQ(p.parser.Parse(true), 0);
        Vqe::U8CString copy;
        p.parser.get_SQLTree(copy);
        ASSERT_FALSE(copy.IsEmpty());
        Vqe::U8CString taken("held before \xC3\xA9");
        ASSERT_EQ(taken.GetLength(), 13);
        EXPECT_EQ(p.parser.take_SQLTree(taken), 0);
        EXPECT_EQ(taken.str(), copy.str());
        EXPECT_EQ(taken, copy);
        EXPECT_EQ(taken.GetLength(), copy.GetLength());
        Vqe::U8CString after("x");
        p.parser.get_SQLTree(after);
        EXPECT_EQ(after.str(), colouring ? "<Coloring></Coloring>" : "");
        EXPECT_EQ(p.parser.GetParsedXml(), "");
        ASSERT_EQ(p.parser.Parse(true), 0);
        p.parser.get_SQLTree(after);
        EXPECT_EQ(after.str(), copy.str());
    }
}

// A packed tree unpacks to the bytes the parser would have held as text,
// the XML header included, for every text of the corpus, a script whose
// serial form is written in many pieces, and a text with an error (its
// retry keeps the first run's text, which is then not packed); the
// parser holds none of it once it is taken.
TEST(ParserPlugin, APackedTreeIsTheTreeTextItStandsFor)
{
    morvane::testing::RecordingLog quiet{255};
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& corpus : Corpus())
        texts.emplace_back(corpus.name, corpus.text);
    std::string many;
    for (int i = 0; many.size() < (size_t(1) << 17); ++i)
        many += "SELECT a, 'x" + std::to_string(i) + " \xC3\xA9' FROM t WHERE b = " + std::to_string(i) + ";\n";
    texts.emplace_back("many statements", many);
    texts.emplace_back("an error", "SELECT FROM x");
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        Plugin plain, packing;
        for (Plugin* p : {&plain, &packing}) {
            p->settings->options["OPTION_VARYING_PARSING"] = "yes";
            ASSERT_EQ(p->Configure(), 0);
            p->parser.set_Query(text.c_str());
        }
        packing.parser.set_PackTree(true);
        const int parsed = plain.parser.Parse(true);
        ASSERT_EQ(packing.parser.Parse(true), parsed);
        Vqe::U8CString expected;
        plain.parser.get_SQLTree(expected);
        std::string packed;
        std::uint64_t bytes = 0;
        if (packing.parser.take_PackedSQLTree(packed, bytes) != 0) {
            EXPECT_TRUE(packed.empty());
            Vqe::U8CString tree;
            packing.parser.get_SQLTree(tree);
            EXPECT_EQ(tree.str(), expected.str());
            EXPECT_NE(name, "many statements");
            continue;
        }
        std::string text2;
        ASSERT_TRUE(Vqe::UnpackText(packed, text2));
        EXPECT_EQ(bytes, text2.size());
        EXPECT_EQ(text2, expected.str());
        if (name == "many statements") {
            EXPECT_GT(text2.size(), size_t(3) << 20);
        }
        Vqe::U8CString after("x");
        packing.parser.get_SQLTree(after);
        EXPECT_EQ(after.str(), "");
        EXPECT_EQ(packing.parser.take_PackedSQLTree(packed, bytes), 1);
    }
}

// A long script of a dialect whose statements a client parts is parsed in
// pieces of whole statements: the packed tree is the tree of the whole,
// byte for byte (statements that look as if they ended inside strings,
// comments, dollar quotes, a DELIMITER block and COPY rows; lines counted
// on; backslash escapes set off in a piece before; statements the grammar
// does not know, a routine's body without a DELIMITER among them); and the
// texts of every dialect's corpus run together and cut at many statements
// (pieces of a few hundred bytes), which the trees of their errors join
// too.
TEST(ParserPlugin, AScriptParsedInPiecesIsTheTreeOfTheWhole)
{
    struct Case {
        const char* what;
        const char* grammar;
        int dbms;
        std::string head;                          // once, before the repeated statements
        std::function<std::string(int)> statements;  // the statements of round i
        bool pieces;
        size_t pieceBytes = CVQDBSQLParser::kPieceBytes;
        size_t bytes = size_t(150) << 10;
    };
    // A dialect's corpus of rule fixtures, every file once.
    const auto corpus = [](std::initializer_list<const char*> prefixes) {
        const fs::path folder = fs::path(MORVANE_FIXTURES_DIR) / "../../../../Rules/fixtures/corpus";
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            for (const char* prefix : prefixes)
                if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.path().extension() == ".sql")
                    files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::string text;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            text += std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
        }
        EXPECT_GT(files.size(), 2u);
        return text;
    };
    const std::string pgCorpus = corpus({"pg_"}), mysqlCorpus = corpus({"mysql_", "mariadb_"}),
                      sqliteCorpus = corpus({"sqlite_", "common_"});
    // Each round shifts the cuts by a line of another length.
    const auto rounds = [](const std::string& text) {
        return [&text](int i) { return "-- round " + std::string(size_t(i % 37), 'x') + "\n" + text; };
    };
    const auto n = [](int i) { return std::to_string(i); };
    const std::vector<Case> cases = {
        {"a mariadb-dump", "MySQL", VQDB_DB_MySQL,
         "-- MariaDB dump\n/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n",
         [&](int i) {
             return "DROP TABLE IF EXISTS `t" + n(i) + "`;\nCREATE TABLE `t" + n(i) +
                    "` (\n  `id` int NOT NULL AUTO_INCREMENT,\n  `b` bit(8) DEFAULT NULL,\n  `j` longtext CHECK "
                    "(json_valid(`j`)),\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB;\n/*!40000 ALTER TABLE `t" + n(i) +
                    "` DISABLE KEYS */;\nINSERT INTO `t" + n(i) + "` VALUES (1,b'1','{\"a\":\"it\\'s;\\nnot\"}'),(" + n(i) +
                    ",NULL,'x;\nINSERT INTO y');\n# a comment; with a semicolon\nDELIMITER ;;\nCREATE TRIGGER `tr" +
                    n(i) + "` BEFORE INSERT ON `t" + n(i) +
                    "` FOR EACH ROW BEGIN\nSET NEW.id = NEW.id + 1;\nEND ;;\nDELIMITER ;\nSELECT a, b FROM t WHERE a = " +
                    n(i) + " AND (b < 2 OR c > 'x');\n";
         },
         true},
        {"a pg_dump", "PostgreSQL", VQDB_DB_POSTGRESQL, "SET standard_conforming_strings = off;\n\\connect - postgres\n",
         [&](int i) {
             return "CREATE TABLE public.t" + n(i) + " (\n    id integer NOT NULL,\n    s text DEFAULT 'a\\';b'::text\n);\n\n"
                    "COPY public.t" + n(i) + " (id, s) FROM stdin;\n1\ta;b\n" + n(i) + "\t\\N\n\\.\n\n"
                    "CREATE FUNCTION public.f" + n(i) + "() RETURNS integer\n    LANGUAGE sql\n    AS $$SELECT 1;\nSELECT 2$$;\n"
                    "/* a comment; /* nested; */ still */\nINSERT INTO public.t" + n(i) + " VALUES (" + n(i) +
                    ", 'x\\'; y');\nALTER TABLE ONLY public.t" + n(i) + "\n    ADD CONSTRAINT t" + n(i) +
                    "_pkey PRIMARY KEY (id);\n";
         },
         true},
        {"a sqlite3 .dump", "Common", 60, "PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\n",
         [&](int i) {
             return "CREATE TABLE [t" + n(i) + "] (a INTEGER PRIMARY KEY, b TEXT COLLATE NOCASE, c TEXT);\n"
                    "INSERT INTO \"t" + n(i) + "\" VALUES(" + n(i) + ",'it''s; fine\nINSERT',NULL);\n"
                    "INSERT INTO \"t" + n(i) + "\" VALUES(2,'C:\\dir\\',X'00ff');\n";
         },
         true},
        {"a routine body without DELIMITER", "MySQL", VQDB_DB_MySQL, "",
         [&](int i) {
             return "CREATE PROCEDURE p" + n(i) + "()\nBEGIN\nSELECT 1;\nSELECT 2;\nSELECT 3;\nEND;\nSELECT " + n(i) + ";\n";
         },
         true},
        {"routines under one DELIMITER ;;, each with a word the grammar does not know", "MySQL", VQDB_DB_MySQL,
         "CREATE TABLE `t` (`a` int NOT NULL, `b` int, PRIMARY KEY (`a`));\nDELIMITER ;;\n",
         [&](int i) {
             if (i % 10 == 0)
                 return "CREATE TRIGGER `tr" + n(i) + "` BEFORE INSERT ON `t` FOR EACH ROW SET NEW.`b` = NEW.`a` + " + n(i) +
                        ";;\n";
             return "CREATE PROCEDURE `p" + n(i) + "`(IN x INT)\nBEGIN\n  SELECT `a`, `b` FROM `t` WHERE `a` = x + " + n(i) +
                    ";\nEND;;\n";
         },
         true},
        {"routines under DELIMITER // and $$ in turn", "MySQL", VQDB_DB_MySQL, "",
         [&](int i) {
             return "DELIMITER //\nCREATE PROCEDURE p" + n(i) + "()\nBEGIN\nSELECT 1;\n/* a ; and a ;; */\nSELECT 'a;; b';\nEND //\n"
                    "CREATE TRIGGER tr" + n(i) + " BEFORE INSERT ON t FOR EACH ROW SET NEW.b = 1 //\nDELIMITER $$\n"
                    "CREATE PROCEDURE q" + n(i) + "()\nBEGIN\nSELECT 2;\nEND $$\nDELIMITER ;\nSELECT " + n(i) + ";\n";
         },
         true},
        // The client ends a statement at a ";" inside a versioned comment,
        // which the scanner reads whole: no piece begins inside one.
        {"versioned comments holding a delimiter", "MySQL", VQDB_DB_MySQL, "",
         [&](int i) {
             return "SELECT " + n(i) + ";\n/*!40000 SELECT 1;\nSELECT 2 */;\n/*!40101 SET @a = 'x;\ny' */;\n"
                    "INSERT INTO t VALUES (" + n(i) + ");\n";
         },
         true},
        // mariadb-dump writes each view's definition at the end, in
        // versioned comments no piece begins at: the last piece holds them
        // all, and its serial form, many times the writer's spilled chunk,
        // is framed as it is written.
        {"a mariadb-dump's views after its tables", "MySQL", VQDB_DB_MySQL, "/*!40101 SET NAMES utf8mb4 */;\n",
         [&](int i) {
             if (i < 1200)
                 return "CREATE TABLE `t" + n(i) + "` (\n  `id` int(11) NOT NULL,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB;\n";
             return "/*!50001 DROP VIEW IF EXISTS `v" + n(i) + "`*/;\n/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
                    "/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n/*!50001 VIEW `v" + n(i) +
                    "` AS select `t1`.`id` AS `id` from `t1` */;\n";
         },
         true, CVQDBSQLParser::kPieceBytes, size_t(400) << 10},
        // The scanner takes the client's quit and all after it as one
        // command: nothing after it is cut.
        {"a quit of the client before the statements", "MySQL", VQDB_DB_MySQL, "SELECT 0;\n\\q\n",
         [&](int i) { return "SELECT " + n(i) + ";\nINSERT INTO t VALUES (" + n(i) + ");\n"; }, false},
        {"a delimiter the scanner does not know is never cut under", "MySQL", VQDB_DB_MySQL, "DELIMITER |\n",
         [&](int i) { return "CREATE PROCEDURE p" + n(i) + "()\nBEGIN\nSELECT 1;\nSELECT 2;\nEND |\n"; }, false},
        // A gap with a lone carriage return is written with its breaks:
        // the gap at each cut joins the two pieces' breaks.
        {"lone carriage returns between statements and in statements the grammar does not know", "PostgreSQL",
         VQDB_DB_POSTGRESQL, "",
         [&](int i) {
             return "SELECT " + n(i) + ";\r\r\n\rFOO\r\nX\rY;\n\r-- c " + n(i) + "\r\nINSERT INTO t VALUES (" + n(i) + ");\r";
         },
         true},
        {"lone carriage returns between MySQL statements and in statements the grammar does not know", "MySQL",
         VQDB_DB_MySQL, "",
         [&](int i) { return "SELECT " + n(i) + ";\r\r\n\rFOO\nX\rY;\n\r# c\nINSERT INTO t VALUES (" + n(i) + ");\r"; },
         true},
        {"the PostgreSQL corpus", "PostgreSQL", VQDB_DB_POSTGRESQL, "", rounds(pgCorpus), true, 300, size_t(60) << 10},
        {"the MySQL corpus", "MySQL", VQDB_DB_MySQL, "", rounds(mysqlCorpus), true, 300, size_t(60) << 10},
        {"the SQLite corpus", "Common", 60, "", rounds(sqliteCorpus), true, 300, size_t(60) << 10},
        // A statement whose piece cannot be joined to the next (a
        // setting's value holding a plain BEGIN word): the pieces taken
        // before it are given up for the whole, which logs its first
        // error once.
        {"pieces given up for the whole after some were taken", "PostgreSQL", VQDB_DB_POSTGRESQL, "FROBNICATE first;\n",
         [&](int i) {
             return "-- round " + std::string(size_t(i % 37), 'x') + "\nSELECT " + n(i) + ";\n" +
                    (i < 100 ? "" : "SHOW standard_conforming_strings MORVANE_WORD_BREAK_REPLACERbegin;\n");
         },
         false, 300, size_t(60) << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.head;
        for (int i = 0; text.size() < c.bytes; ++i)
            text += c.statements(i);
        morvane::testing::RecordingLog capture{255};
        Plugin plain(c.grammar), packing(c.grammar);
        for (Plugin* p : {&plain, &packing}) {
            p->settings->version.dbmsType = c.dbms;
            ASSERT_EQ(p->Configure(), 0);
            p->parser.set_Query(text.c_str());
        }
        ASSERT_EQ(plain.parser.Parse(true), 0);
        Vqe::U8CString expected;
        plain.parser.get_SQLTree(expected);
        const std::string wholeLog = capture.sink().file;
        capture.sink().file.clear();
        packing.parser.set_PackTree(true);
        packing.parser.SetPieceBytes(c.pieceBytes);
        ASSERT_EQ(packing.parser.Parse(true), 0);
        // The pieces log the errors the whole logs: its first one with the
        // whole's lines around it, and the count of them all once.
        EXPECT_EQ(capture.sink().file, wholeLog);
        const std::string trace = capture.sink().TraceText();
        EXPECT_EQ(trace.find("pieces in") != std::string::npos, c.pieces) << trace.substr(trace.size() > 3000 ? trace.size() - 3000 : 0);
        // The tree of the last Parse, packed or not.
        const auto treeText = [&packing] {
            std::string packed, text;
            std::uint64_t bytes = 0;
            if (packing.parser.take_PackedSQLTree(packed, bytes) == 0) {
                EXPECT_TRUE(Vqe::UnpackText(packed, text));
            } else {
                Vqe::U8CString tree;
                packing.parser.get_SQLTree(tree);
                text = tree.str();
            }
            return text;
        };
        const std::string unpacked = treeText();
        EXPECT_EQ(unpacked.size(), expected.str().size());
        EXPECT_TRUE(unpacked == expected.str());
        if (unpacked != expected.str()) {
            size_t at = 0;
            while (at < unpacked.size() && at < expected.str().size() && unpacked[at] == expected.str()[at])
                ++at;
            ADD_FAILURE() << "first difference at " << at << ":\n  whole: " << expected.str().substr(at > 200 ? at - 200 : 0, 400)
                          << "\n  pieces: " << unpacked.substr(at > 200 ? at - 200 : 0, 400);
        }
        // A later Parse reads the text the parser kept for it (a long one
        // packed): the same tree.
        ASSERT_EQ(packing.parser.Parse(true), 0);
        EXPECT_TRUE(treeText() == expected.str());
    }
}

TEST(ParserPlugin, ParseGivesTheSerialisedTreeWithItsHeader)
{
    morvane::testing::RecordingLog capture{255};
    Plugin p;
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("SELECT a FROM t");
    ASSERT_EQ(p.parser.Parse(true), 0);
    Vqe::U8CString tree;
    p.parser.get_SQLTree(tree);
    const std::string t = tree.c_str();
    EXPECT_EQ(t.rfind("<?xml version=\"1.0\" ?>\n<SQL>", 0), 0u) << t;
    EXPECT_NE(t.find("<TSELECT type=\"TOKEN\" line=\"0\">SELECT</TSELECT>"), std::string::npos) << t;
    EXPECT_NE(t.find("<TFROM type=\"TOKEN\" line=\"0\">FROM</TFROM>"), std::string::npos) << t;
    EXPECT_NE(capture.sink().trace.find("OK\n\nExecuteTree2Serial: execution...\nExecuteTree2Serial: used internal execution\nExecuteTree2Serial: elapsed "),
              std::string::npos)
        << capture.sink().trace;
    EXPECT_TRUE(p.parser.LastError().description.empty());
    // The preprocessor's shared collection of undefined macro tokens.
    const auto tokens = p.parser.GetUndefinesTokens();
    ASSERT_TRUE(tokens);
    EXPECT_EQ(tokens, p.parser.GetUndefinesTokens());
}

TEST(ParserPlugin, RefusesWithoutDatabaseInfoAndAnswers100ForAnEmptyText)
{
    morvane::testing::RecordingLog capture{255};
    Plugin p;
    p.parser.set_Query("SELECT a FROM t");
    EXPECT_EQ(p.parser.Parse(true), -1);
    EXPECT_NE(capture.sink().trace.find("\nFAILED: DatabaseInfo or query is empty\n"), std::string::npos);
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("");
    EXPECT_EQ(p.parser.Parse(true), 100);
    EXPECT_NE(capture.sink().trace.find("\nFormatted query is empty.\n"), std::string::npos);
}

TEST(ParserPlugin, BadInputGivesTheErrorDescriptionAndWarningCounters)
{
    morvane::testing::RecordingLog quiet{255};
    Plugin p;
    p.settings->options["CONVERTED_OBJECT_TYPE"] = "3";
    p.settings->options["MORV_CHILD"] = "1";
    ASSERT_EQ(p.Configure(), 0);
    // Three lines; the errors are passed over, then refused by MORV_CHILD.
    p.parser.set_Query("SELECT a FROM t;\nSELECT FROM x;\nSELECT b FROM u WHERE a = b = c");
    EXPECT_EQ(p.parser.Parse(true), -1);
    EXPECT_EQ(p.parser.LastError().description, "3 '=' Code lines:\n<<<<\nSELECT FROM x;\nSELECT b FROM u WHERE a = b = c\n>>>>\n");
    EXPECT_EQ(p.parser.LastError().errors, (std::map<std::string, int32_t>{{"FROM", 1}, {"=", 1}}));
    EXPECT_EQ(p.settings->warningsCount, (std::map<int32_t, uint64_t>{{3, 2}}));
    EXPECT_EQ(p.settings->warningsTypes, (std::map<std::string, int32_t>{{"FROM", 1}, {"=", 1}}));
    // A clean parse still writes the counters, unchanged.
    p.parser.set_Query("SELECT a FROM t");
    EXPECT_EQ(p.parser.Parse(true), 0);
    EXPECT_EQ(p.settings->warningsCount, (std::map<int32_t, uint64_t>{{3, 2}}));
    // Without MORV_CHILD the same errors only warn.
    p.settings->options.erase("MORV_CHILD");
    p.parser.set_Query("SELECT FROM x");
    EXPECT_EQ(p.parser.Parse(true), 0);
    EXPECT_EQ(p.settings->warningsCount, (std::map<int32_t, uint64_t>{{3, 3}}));
}

TEST(ParserPlugin, RejectedTextFailsWithTheEngineMessage)
{
    morvane::testing::RecordingLog quiet{255};
    Plugin p;
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("SELECT a FROM t WHERE a = (b c FROM");
    EXPECT_EQ(p.parser.Parse(false), -1);
    EXPECT_EQ(p.parser.LastError().description, "1 'c' Code lines:\n<<<<\nSELECT a FROM t WHERE a = (b c FROM\n>>>>\n");
}

TEST(ParserPlugin, FatalScannerErrorFailsTheParseOnly)
{
    morvane::testing::RecordingLog capture{255};
    vqparser::testing::ScratchModule m;
    std::string actions = vqparser::testing::ReadBytes(m.lexer() / "actions.dat");
    actions.replace(actions.find("13 TOKEN_ACTION FROM"), 20, "13 TEXT_ACTION FROM");
    vqparser::testing::WriteBytes(m.lexer() / "actions.dat", actions);
    Plugin p(m.name().c_str());
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("SELECT a FROM t");
    EXPECT_EQ(p.parser.Parse(true), -1);
    EXPECT_NE(capture.sink().trace.find("\nFAILED: Exception in yyparse\n"), std::string::npos);
    EXPECT_EQ(p.parser.LastError().description.rfind("fatal flex scanner internal error--no action found", 0), 0u)
        << p.parser.LastError().description;
    // The object parses the next text.
    p.parser.set_Query("SELECT a");
    EXPECT_EQ(p.parser.Parse(true), 0);
}

TEST(ParserPlugin, VaryingParsingRetriesOnceAndKeepsTheFirstTree)
{
    morvane::testing::RecordingLog capture{255};
    Plugin p;
    p.settings->options["OPTION_VARYING_PARSING"] = "yes";
    ASSERT_EQ(p.Configure(), 0);
    const bool quoted = p.parser.LastError().description.empty();
    (void)quoted;
    p.parser.set_Query("SELECT FROM x");
    EXPECT_EQ(p.parser.Parse(true), 0);
    EXPECT_EQ(p.parser.LastError().description, "1 'FROM' Code lines:\n<<<<\nSELECT FROM x\n>>>>\n");
    Vqe::U8CString tree;
    p.parser.get_SQLTree(tree);
    EXPECT_EQ(std::string(tree.c_str()).rfind("<?xml version=\"1.0\" ?>\n<SQL>", 0), 0u);
    size_t parses = 0;
    for (size_t at = capture.sink().trace.find("FAILED: 1 'FROM'"); at != std::string::npos; at = capture.sink().trace.find("FAILED: 1 'FROM'", at + 1))
        ++parses;
    EXPECT_EQ(parses, 1u); // the failed retry reports once
}

TEST(ParserPlugin, ColouringModeGivesTheColourMap)
{
    morvane::testing::RecordingLog quiet{255};
    Plugin p;
    ASSERT_EQ(p.parser.Init("-CL"), 0);
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("SELECT a");
    EXPECT_EQ(p.parser.Parse(true), 0);
    Vqe::U8CString map, tree;
    p.parser.get_ColoringMap(map);
    p.parser.get_SQLTree(tree);
    EXPECT_STREQ(map.c_str(), "0 0 5\n0 7 7\n");
    EXPECT_STREQ(tree.c_str(), "<Coloring>0 0 5\n0 7 7\n</Coloring>");
}

TEST(ParserPlugin, PascalDefinesGoIntoAPrivateFolderNotTheWorkingDirectory)
{
    morvane::testing::RecordingLog quiet{255};
    // A module of the name of the Pascal grammar, so that the Pascal
    // settings apply; removed again at the end.
    const fs::path module = fs::path(MORVANE_BIN_DIR) / "Grammar" / "Pascal";
    fs::remove_all(module);
    fs::copy(vqparser::testing::TestGrammarModule(), module, fs::copy_options::recursive);
    {
        morvane::testing::TempDir cwd;
        const fs::path before = fs::current_path();
        fs::current_path(cwd.path());
        Plugin p("Pascal");
        p.settings->version.dbmsType = VQDB_DB_PASCAL;
        p.settings->options["DEFINES"] = "a;b;;x";
        EXPECT_EQ(p.Configure(), 0);
        fs::current_path(before);
        EXPECT_FALSE(fs::exists(cwd / "VQParserCmd.cfg"));
        ASSERT_FALSE(p.parser.RunFolder().empty());
        EXPECT_EQ(vqparser::testing::ReadBytes(fs::path(p.parser.RunFolder()) / "VQParserCmd.cfg"), "DEFINES=A;B;;X\n");
        EXPECT_EQ((fs::status(p.parser.RunFolder()).permissions() & fs::perms::others_all), fs::perms::none);
    }
    fs::remove_all(module);
}

TEST(ParserPlugin, LineNumbersAndErrorPlaces)
{
    morvane::testing::RecordingLog capture{255};
    EXPECT_EQ(CVQDBSQLParser::ExtractLineNumber("12 'FROM'"), 12);
    EXPECT_EQ(CVQDBSQLParser::ExtractLineNumber("x 'FROM'"), 0);
    EXPECT_EQ(CVQDBSQLParser::ExtractLineNumber("12"), -1);
    EXPECT_EQ(CVQDBSQLParser::ExtractLineNumber(""), -1);
    EXPECT_NE(capture.sink().trace.find("\nVQParser: ExtractLineNumber(): errorMessage == Empty\n"), std::string::npos);
    std::string place = "kept";
    CVQDBSQLParser::GetErrorPlace(~uint64_t{0}, "a", place);
    EXPECT_EQ(place, "kept");
    EXPECT_NE(capture.sink().trace.find("\nVQParser: GetErrorPlace(): numLine == -1\n"), std::string::npos);
    CVQDBSQLParser::GetErrorPlace(4, "a\nb\nc", place);
    EXPECT_EQ(place, "kept");
    CVQDBSQLParser::GetErrorPlace(1, "only", place);
    EXPECT_EQ(place, "Code lines:\n<<<<\nonly\n>>>>\n");
    CVQDBSQLParser::GetErrorPlace(1, "a\nb\nc", place);
    EXPECT_EQ(place, "Code lines:\n<<<<\na\nb\n>>>>\n");
    CVQDBSQLParser::GetErrorPlace(3, "a\nb\nc", place);
    EXPECT_EQ(place, "Code lines:\n<<<<\nb\nc\n>>>>\n");
    CVQDBSQLParser::GetErrorPlace(2, "a\nb\nc", place);
    EXPECT_EQ(place, "Code lines:\n<<<<\na\nb\nc\n>>>>\n");
}

} // namespace

#include "interfaces/IVQDBErrorInfo.h"
#include "testing/FakeDatabaseInfo.h"

namespace {

TEST(ParserPlugin, LoadedByNameItReportsBadInputThroughTheModelInterfaces)
{
    morvane::testing::RecordingLog quiet{255};
    std::shared_ptr<IVQDBSQLParser> parser = PluginHelpers::CreateParser();
    ASSERT_EQ(parser->Load("TestSQL"), 0);
    ASSERT_EQ(parser->Init(""), 0);
    auto info = std::make_shared<vqparser::testing::FakeDatabaseInfo>();
    info->SetOption<int>("CONVERTED_OBJECT_TYPE", 5);
    info->SetText("MORV_CHILD", "Yes");
    ASSERT_EQ(parser->set_DatabaseInfo(info), 0);
    std::shared_ptr<IVQDBDatabaseInfo2> back;
    EXPECT_EQ(parser->get_DatabaseInfo(back), 0);
    EXPECT_EQ(back, info);

    parser->set_Query("SELECT a FROM t;\nSELECT FROM x");
    EXPECT_EQ(parser->Parse(true), -1);
    std::shared_ptr<IVQDBErrorInfo> error;
    ASSERT_EQ(parser->get_LastError(error), 0);
    ASSERT_TRUE(error);
    char text[512];
    unsigned long length = 0;
    ASSERT_EQ(error->get_Description(text, sizeof text, &length), 0);
    EXPECT_STREQ(text, "2 'FROM' Code lines:\n<<<<\nSELECT a FROM t;\nSELECT FROM x\n>>>>\n");
    void* list = nullptr;
    ASSERT_EQ(error->get_ErrorList(&list), 0);
    using ErrorList = std::map<std::string, int32_t>;
    EXPECT_EQ(*static_cast<ErrorList*>(list), (ErrorList{{"FROM", 1}}));
    const auto* counts = info->Option<std::map<int32_t, uint64_t>>("WARNINGS_COUNT");
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, (std::map<int32_t, uint64_t>{{5, 1}}));
    const auto* types = info->Option<std::map<std::string, int32_t>>("WARNINGS_TYPES");
    ASSERT_TRUE(types);
    EXPECT_EQ(*types, (std::map<std::string, int32_t>{{"FROM", 1}}));

    // A clean text: the tree, and an empty record.
    parser->set_Query("SELECT a FROM t");
    EXPECT_EQ(parser->Parse(true), 0);
    Vqe::U8CString tree;
    parser->get_SQLTree(tree);
    EXPECT_EQ(std::string(tree.c_str()).rfind("<?xml version=\"1.0\" ?>\n<SQL>", 0), 0u);
    parser->get_LastError(error);
    ASSERT_EQ(error->get_Description(text, sizeof text, &length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(parser->set_DatabaseInfo(nullptr), 1);
    EXPECT_EQ(parser->get_DatabaseInfo(back), 1);
}

} // namespace

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(ParserPlugin, FailedRetrySerialisesOnceAndChildRunsStillRefuseErrors)
{
    morvane::testing::RecordingLog capture{255};
    Plugin p;
    p.settings->options["OPTION_VARYING_PARSING"] = "YES";
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("SELECT FROM x");
    EXPECT_EQ(p.parser.Parse(true), 0);
    // The retry run serialises its own tree before it is found wanting; the
    // first run's tree is then serialised once.
    EXPECT_EQ(Count(capture.sink().trace, "\nExecuteTree2Serial: execution..."), 2u);
    Vqe::U8CString tree;
    p.parser.get_SQLTree(tree);
    EXPECT_EQ(Count(tree.c_str(), "<?xml"), 1u);

    capture.sink().trace.clear();
    p.settings->options["MORV_CHILD"] = "1";
    p.parser.set_Query("SELECT FROM x");
    EXPECT_EQ(p.parser.Parse(true), -1);
    EXPECT_EQ(p.parser.LastError().description, "1 'FROM' Code lines:\n<<<<\nSELECT FROM x\n>>>>\n");
}

TEST(ParserPlugin, SuccessfulRetryIsNotSerialisedTwice)
{
    morvane::testing::RecordingLog capture{255};
    vqparser::testing::ScratchModule m;
    // Quoted names are identifiers only while quoted identifiers are on:
    // the first run fails on them, the retry (with the setting flipped) not.
    std::string actions = vqparser::testing::ReadBytes(m.lexer() / "actions.dat");
    actions.replace(actions.find("29 TOKEN_ACTION IDENT"), 21, "29 CODE_ACTION 1 ERRCHAR IDENT");
    vqparser::testing::WriteBytes(m.lexer() / "actions.dat", actions);
    Plugin p(m.name().c_str());
    p.settings->options["OPTION_VARYING_PARSING"] = "YES";
    ASSERT_EQ(p.Configure(), 0);
    p.parser.set_Query("SELECT \"a b\" FROM t");
    EXPECT_EQ(p.parser.Parse(true), 0);
    EXPECT_TRUE(p.parser.LastError().description.empty());
    EXPECT_EQ(Count(capture.sink().trace, "\nExecuteTree2Serial: execution..."), 1u);
    Vqe::U8CString tree;
    p.parser.get_SQLTree(tree);
    EXPECT_NE(std::string(tree.c_str()).find("<TIDENT type=\"TOKEN\" line=\"0\">\"a b\"</TIDENT>"), std::string::npos)
        << tree.c_str();
    EXPECT_FALSE(p.parser.IsParseHasErrors());
}

} // namespace

namespace {

TEST(ParserPlugin, PropertiesSourcesAreWrappedNotParsed)
{
    morvane::testing::RecordingLog capture{255};
    Plugin p;
    ASSERT_EQ(p.Configure(), 0);
    p.parser.SetConvertingFilePath("conf/app.PROPERTIES");
    p.parser.set_Query("key = value & <more>");
    EXPECT_EQ(p.parser.Parse(true), 0);
    Vqe::U8CString tree;
    p.parser.get_SQLTree(tree);
    EXPECT_STREQ(tree.c_str(), "<?xml version=\"1.0\" ?><SQL>key = value & <more></SQL>");
    EXPECT_EQ(capture.sink().trace.find("ExecuteTree2Serial"), std::string::npos);
    p.parser.SetConvertingFilePath("conf/noextension");
    p.parser.set_Query("SELECT a FROM t");
    EXPECT_EQ(p.parser.Parse(true), 0);
    p.parser.get_SQLTree(tree);
    EXPECT_NE(std::string(tree.c_str()).find("<TSELECT"), std::string::npos);
}

} // namespace
