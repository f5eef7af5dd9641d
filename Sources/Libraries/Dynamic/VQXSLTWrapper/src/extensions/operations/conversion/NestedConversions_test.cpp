// Nested and batch nested conversions against a stand-in converter that
// keeps what each child run received: the command line as the child saw
// it, its working folder, its environment's password and its own
// /proc/self/cmdline.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/VQDBDatabaseInfo.h"
#include "extensions/Extensions.h"
#include "extensions/operations/conversion/NestedRun.h"
#include "extensions/testing/TextCalls.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using morvane::testing::readFile;
using testing::RunTextCall;
using testing::StylesheetRun;
using testing::TextCall;

struct ChildRecord {
    std::map<std::string, std::string> values; // first value of each key
    std::vector<std::string> args;
};

ChildRecord ReadRun(const fs::path& path)
{
    ChildRecord run;
    const std::string text = readFile(path);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const std::size_t eq = line.find('=');
        const std::string key = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (key == "arg")
            run.args.push_back(value);
        else if (!run.values.count(key))
            run.values[key] = value;
        at = end + 1;
    }
    return run;
}

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { ::unsetenv(name_); }

private:
    const char* name_;
};

class Nested : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "exec");
        fs::create_directories(record);
        fs::copy_file(fs::path(MORVANE_BIN_DIR) / "xsltwrap_standin_converter", root / "exec" / "Morvane");
        ::setenv("STANDIN_RECORD", record.c_str(), 1);
        context.m_strExecuteFolder = (root / "exec").c_str();
        context.m_strOutputFolder = (root / "out").c_str();
        context.m_strIniFilePath = "/etc/morvane/run.ini";
        DB_VERSION_INFO version{};
        version.dbmsType = VQDB_DB_POSTGRESQL;
        source = std::make_shared<CVQDBDatabaseInfo>(version);
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(std::make_shared<CVQDBDatabaseInfo>(version));
    }
    void TearDown() override
    {
        for (const char* name : {"STANDIN_RECORD", "STANDIN_MODE", "STANDIN_EXT", "STANDIN_PREFIX"})
            ::unsetenv(name);
    }

    StylesheetRun Call(const std::string& expression, const std::vector<std::string>& texts = {})
    {
        StylesheetRun run = RunTextCall(context, TextCall{expression, texts});
        EXPECT_TRUE(run.ok) << expression << run.logs;
        EXPECT_TRUE(run.xpathErrors.empty()) << expression;
        return run;
    }
    void Option(const char* name, const std::string& value)
    {
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(source, name, Vqe::U8CString(value));
    }
    std::vector<ChildRecord> Runs() const
    {
        std::vector<ChildRecord> runs;
        for (int n = 1; fs::exists(record / (std::to_string(n) + ".run")); ++n)
            runs.push_back(ReadRun(record / (std::to_string(n) + ".run")));
        return runs;
    }
    fs::path Work() const { return root / "out" / "tmp_convert_sql"; }

    morvane::testing::TempDir temp;
    fs::path root = temp.path();
    fs::path record = root / "record";
    TransformContext context;
    std::shared_ptr<CVQDBDatabaseInfo> source;
};

bool Has(const std::vector<std::string>& args, const std::string& arg)
{
    for (const std::string& a : args)
        if (a == arg)
            return true;
    return false;
}

TEST(NestedRun, CommandLinesSplitOutsideQuotes) {
    using Args = std::vector<std::string>;
    const std::pair<std::string, Args> cases[] = {
        {"/p  /A=\"x y\"   /B", {"/p", "/A=\"x y\"", "/B"}},
        {"\"/q r\" s", {"/q r", "s"}},
        {"a\\\"b\\\" c", {"a\"b\"", "c"}}, {"\"\" x", {"", "x"}},
        {"   ", {}},
    };
    for (const auto& [line, args] : cases)
        EXPECT_EQ(nested::SplitCommandLine(line), args) << line;
}

TEST(NestedRun, NamesBecomeOneFileToken) {
    const std::pair<std::string, std::string> cases[] = {
        {"../x\"y", "___x_y"}, {"a/b\\c'd", "a_b_c_d"}, {"...", "__."}, {"ta\x01" "b\x7f", "ta_b_"},
        {"Zürich", "Zürich"},  {"", ""},
    };
    for (const auto& [name, token] : cases) {
        EXPECT_EQ(nested::FileToken(name), token) << name;
        EXPECT_EQ(nested::FileToken(name).find(".."), std::string::npos);
    }
}

TEST_F(Nested, OneFragmentGoesThroughTheChildAndComesBackWhole) {
    ScopedVariable ext("STANDIN_EXT", ".cs");
    context.m_strQueryName = "q1";
    const std::string fragment = std::string("SELECT 'Zürich' \x10 x\r\nFROM t\r\n");
    StylesheetRun run = Call("db:ConvertStrQuery($a, 'MSSQL', 'cs')", {fragment});
    // CR LF made LF; the 0x10 byte and the non-ASCII text intact; the
    // child's exit status 3 decided nothing.
    EXPECT_EQ(run.output, "converted:SELECT 'Zürich' \x10 x\nFROM t\n");
    EXPECT_EQ(readFile(Work() / "q1_sqlsource.sql"), fragment);
    std::vector<ChildRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const ChildRecord& child = runs[0];
    EXPECT_EQ(child.values.at("cwd"), fs::canonical(Work()).string());
    EXPECT_EQ(child.values.at("scripts"), "1");
    for (const char* arg : {"/MORVCHLD", "/D=FIXED", "/SOURCE=MSSQL", "/TARGET=CS", "/PARENT_SOURCE=\"POSTGRESQL\"",
                            "/DIR=.", "/PRJF=\"q1_sqlsource.xml\"", "/INI=\"/etc/morvane/run.ini\"", "/NODDL", "/NOCMD",
                            "/TRACE"})
        EXPECT_TRUE(Has(child.args, arg)) << arg << readFile(record / "1.run");
    EXPECT_TRUE(Has(child.args, "/OUTPUT_FOLDER=\"" + (root / "out").string() + "\""));
    EXPECT_NE(run.traces.find("\nTranslator> ConvertQuery from [MSSQL] to [cs]..."), std::string::npos);
    EXPECT_NE(run.traces.find(" Ok"), std::string::npos) << run.traces;
}

TEST_F(Nested, ResultNamesSwitchesAndIniFollowTheDirection) {
    struct Case {
        const char* source;
        const char* target;
        const char* uiType;
        const char* resultName;
        const char* childSource;
    };
    const Case cases[] = {
        {"Pascal FRM", "VBNET", "winforms", "_sqlresult.designer.vb", "Pascal FRM"},
        {"Pascal FRM", "vbnet", "", "_sqlresult.xaml", "Pascal FRM"},
        {"Pascal FRM", "CS", "", "_sqlresult.xaml", "Pascal FRM"},
        {"Pascal FRM", "java", "", "_sqlresult.java", "Pascal FRM"},
        {"Progress 4GL", "CS", "", "_sqlresult.cs", "Progress 4GL"},
        {"MSSQL", "PGSQL", "", "_sqlresult.sql", "MSSQL"},
    };
    context.m_strQueryName = "";
    for (const Case& c : cases) {
        Option("UI_TYPE", c.uiType);
        fs::remove_all(record);
        fs::create_directories(record);
        // The stand-in writes the extension it is told; the parent must read
        // exactly the result name of its table.
        const std::string name = c.resultName;
        ScopedVariable ext("STANDIN_EXT", name.substr(std::string("_sqlresult").size()));
        EXPECT_EQ(Call("db:ConvertStrQuery('x', $a, $b)", {c.source, c.target}).output, "converted:x") << c.resultName;
        ASSERT_EQ(Runs().size(), 1u);
        const ChildRecord child = Runs()[0];
        // An empty query name: the files are "_sqlsource.sql" and so on.
        EXPECT_TRUE(fs::exists(Work() / "_sqlsource.sql"));
        EXPECT_TRUE(fs::exists(Work() / c.resultName)) << c.resultName;
        if (std::string(c.source) == "Progress 4GL") {
            EXPECT_TRUE(Has(child.args, "/INI=\" \""));
        }
    }
    // The Delphi parent hands "Pascal FRM" over as Delphi DFM; the result
    // name is still that of Pascal FRM.
    Option("PARENT_SRC_DELPHI", "Yes");
    Option("UI_TYPE", "");
    Option("TablesDDL", "/in/tables.sql");
    fs::remove_all(record);
    fs::create_directories(record);
    {
        ScopedVariable ext("STANDIN_EXT", ".xaml");
        EXPECT_EQ(Call("db:ConvertStrQuery('x', 'Pascal FRM', 'VBNET')").output, "converted:x");
    }
    const std::string line = Runs()[0].values.at("cmdline");
    EXPECT_NE(line.find(std::string("/SOURCE=Delphi") + '\0' + "DFM"), std::string::npos);
    // MSSQL with tables DDL and the XML output: the order of the tail.
    fs::remove_all(record);
    fs::create_directories(record);
    Call("db:ConvertStrQueryToNodesetEx('x', 'ORA', 'mssql')");
    const std::vector<std::string> args = Runs()[0].args;
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(args.end() - 4, args.end()),
              (std::vector<std::string>{"/TRACE", "/OUTPUT=xml", "/TBLDDL=/in/tables.sql", "/TVER=9.x"}));
}

TEST_F(Nested, TreesComeFromTheTextOrTheXmlResult) {
    context.m_strQueryName = "tree";
    {
        ScopedVariable prefix("STANDIN_PREFIX", "");
        EXPECT_EQ(Call("name(db:ConvertStrQueryToNodeset('<a><b/></a>', 'ORA', 'PGSQL')/*)").output, "a");
        // Text that is no XML gives the error node.
        EXPECT_EQ(Call("name(db:ConvertStrQueryToNodeset('not xml', 'ORA', 'PGSQL')/*)").output, "Error");
    }
    EXPECT_EQ(Call("string(db:ConvertStrQueryToNodesetEx('x', 'ORA', 'PGSQL')/converted/@n)").output, "1");
    // A child that writes nothing: the tree of the earlier run is not
    // taken for this one's.
    ASSERT_TRUE(fs::exists(Work() / "tree_sqlresult.xml"));
    ScopedVariable none("STANDIN_MODE", "none");
    EXPECT_EQ(Call("name(db:ConvertStrQueryToNodesetEx('x', 'ORA', 'PGSQL')/*)").output, "Error");
    EXPECT_FALSE(fs::exists(Work() / "tree_sqlresult.xml"));
}

TEST_F(Nested, AMissingResultFailsAndAnOldOneIsNeverRead) {
    context.m_strQueryName = "q";
    EXPECT_EQ(Call("db:ConvertStrQuery('first', 'ORA', 'PGSQL')").output, "converted:first");
    ScopedVariable none("STANDIN_MODE", "none");
    StylesheetRun run = Call("db:ConvertStrQuery('second', 'ORA', 'PGSQL')");
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.traces.find(" FAILED (Unknown error)"), std::string::npos) << run.traces;
    EXPECT_FALSE(fs::exists(Work() / "q_sqlresult.sql"));
    // No program at all: /usr/bin has none here either.
    context.m_strExecuteFolder = (root / "nowhere").c_str();
    run = Call("db:ConvertStrQuery('third', 'ORA', 'PGSQL')");
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.traces.find("run separate process: /usr/bin/Morvane /MORVCHLD"), std::string::npos);
}

TEST_F(Nested, HostileQueryNameStaysInsideTheWorkFolder) {
    context.m_strQueryName = "../x\"y";
    EXPECT_EQ(Call("db:ConvertStrQuery('t', 'ORA', 'PGSQL')").output, "converted:t");
    std::set<std::string> made;
    for (const auto& entry : fs::recursive_directory_iterator(root / "out"))
        made.insert(fs::relative(entry.path(), root / "out").string());
    EXPECT_EQ(made, (std::set<std::string>{"tmp_convert_sql", "tmp_convert_sql/___x_y_sqlsource.sql",
                                           "tmp_convert_sql/___x_y_sqlsource.xml",
                                           "tmp_convert_sql/___x_y_sqlresult.sql"}));
    auto lint = morvane::testing::runProcess({"xmllint", "--noout", (Work() / "___x_y_sqlsource.xml").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_TRUE(Has(Runs()[0].args, "/PRJF=\"___x_y_sqlsource.xml\""));
    // A link planted where a work file goes is replaced, never written through.
    fs::remove(Work() / "___x_y_sqlsource.sql");
    fs::create_symlink(root / "victim", Work() / "___x_y_sqlsource.sql");
    Call("db:ConvertStrQuery('again', 'ORA', 'PGSQL')");
    EXPECT_FALSE(fs::exists(root / "victim"));
    EXPECT_EQ(readFile(Work() / "___x_y_sqlsource.sql"), "again");
}

TEST_F(Nested, WithoutAResultFolderTheWorkFolderIsPrivateToTheRun) {
    context.m_strOutputFolder = "";
    EXPECT_EQ(Call("db:ConvertStrQuery('t', 'ORA', 'PGSQL')").output, "converted:t");
    const fs::path work = fs::path(context.m_strRunFolder.str()) / "tmp_convert_sql";
    ASSERT_TRUE(fs::is_directory(work));
    struct stat st {};
    ASSERT_EQ(::stat(context.m_strRunFolder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(work.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Nested, AHangingChildIsKilledAtTheLimit) {
    ScopedVariable hang("STANDIN_MODE", "hang");
    Option(nested::kTimeLimitOption, "1");
    context.m_strQueryName = "slow";
    const auto started = std::chrono::steady_clock::now();
    StylesheetRun run = Call("db:ConvertStrQuery('t', 'ORA', 'PGSQL')");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.output, "");
    EXPECT_LT(took, std::chrono::seconds(30));
    EXPECT_NE(run.traces.find("nested conversion of 'slow' did not end within 1 seconds"), std::string::npos)
        << run.traces;
    EXPECT_NE(run.traces.find(" FAILED (Unknown error)"), std::string::npos);
    ASSERT_EQ(Runs().size(), 1u);
    const pid_t pid = std::stoi(Runs()[0].values.at("pid"));
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);

    // The batch run is stopped the same way and its fragments get no text.
    Call("db:CollectConvertXml('a', 'one')");
    run = Call("db:ConvertStrQueryFromXml('ORA', 'PGSQL', 'rep')");
    EXPECT_NE(run.traces.find("nested conversion of 'one' to 'one' (1 scripts) did not end within 1 seconds"),
              std::string::npos)
        << run.traces;
    EXPECT_EQ(context.g_FilesStr.count("one"), 0u);
}

TEST_F(Nested, BatchRunsTakeAHundredScriptsEachAndKeepThePasswordOffTheCommandLine) {
    Option("CMD_DATASOURCE", "DS 1 /X");
    Option("CMD_USERNAME", "U1");
    Option("CMD_PASSWORD", "s3cr%et");
    for (int i = 0; i < 250; ++i)
        Call("db:CollectConvertXml($a, $b)", {"text " + std::to_string(i), "n:" + std::to_string(i)});
    EXPECT_EQ(context.g_Files.size(), 250u);
    StylesheetRun run = Call("db:ConvertStrQueryFromXml('ORA', 'sybaseasa', 'report')");
    EXPECT_EQ(run.output, (Work() / "report.html").string());
    std::vector<ChildRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].values.at("scripts"), "100");
    EXPECT_EQ(runs[1].values.at("scripts"), "100");
    EXPECT_EQ(runs[2].values.at("scripts"), "50");
    for (const ChildRecord& child : runs) {
        EXPECT_EQ(child.values.at("password"), "s3cr%et");
        EXPECT_EQ(child.values.at("cmdline").find("s3cr"), std::string::npos);
        EXPECT_TRUE(Has(child.args, "/D=\"DS 1 /X\"")) << child.values.at("cmdline");
        EXPECT_TRUE(Has(child.args, "/U=\"U1\""));
        EXPECT_TRUE(Has(child.args, "/TARGET=SYBASE_ASA"));
        EXPECT_TRUE(Has(child.args, "/RPT=\"report.html\""));
        EXPECT_TRUE(Has(child.args, "/NSTOP"));
        for (const std::string& arg : child.args)
            EXPECT_NE(arg.rfind("/P", 0) == 0 && arg.rfind("/PR", 0) != 0 && arg.rfind("/PA", 0) != 0, true) << arg;
    }
    EXPECT_EQ(run.traces.find("s3cr"), std::string::npos) << run.traces;
    EXPECT_TRUE(context.g_Files.empty());
    EXPECT_EQ(context.g_FilesStr.size(), 250u);
    EXPECT_EQ(Call("db:GetConvertStrNum('n7')").output, "converted:text 7");
    EXPECT_EQ(Call("db:GetConvertStrNum('n249')").output, "converted:text 249");
    // Without the trace flag the fragments' files are gone.
    EXPECT_FALSE(fs::exists(Work() / "Src_n7.sql"));
    EXPECT_FALSE(fs::exists(Work() / "Trg_n7.sql"));
    auto lint = morvane::testing::runProcess({"xmllint", "--noout", (Work() / "sqlsource.xml").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;

    // An empty password is no secret: it goes as /P= and nothing is put in
    // the environment.
    Option("CMD_PASSWORD", "");
    fs::remove_all(record);
    fs::create_directories(record);
    Call("db:CollectConvertXml('x', 'p')");
    Call("db:ConvertStrQueryFromXml('ORA', 'PGSQL', 'report')");
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_TRUE(Has(Runs()[0].args, "/P="));
    EXPECT_EQ(Runs()[0].values.at("password"), "<unset>");
}

TEST_F(Nested, BatchNamesEscapesTraceModeAndMissingResults) {
    // No data source: the offline source; no names: no child at all.
    StylesheetRun run = Call("db:ConvertStrQueryFromXml('', 'PGSQL', 'r')");
    EXPECT_EQ(run.output, (Work() / "r.html").string());
    EXPECT_TRUE(Runs().empty());

    context.m_bTraceMode = true;
    Call("db:CollectConvertXml($a, 'A:B')", {"a & b"});
    Call("db:CollectConvertXml('c', 'x&y')");
    Call("db:CollectConvertXml('d', '../up')");
    EXPECT_EQ(readFile(Work() / "Src_AB.sql"), "a & b");
    EXPECT_EQ(context.g_Files, (std::vector<Vqe::U8CString>{"AB", "x&y", "../up"}));
    run = Call("db:ConvertStrQueryFromXml('', 'PGSQL', '../r')");
    EXPECT_EQ(run.output, (Work() / "___r.html").string());
    const ChildRecord child = Runs().at(0);
    EXPECT_TRUE(Has(child.args, "/D=FIXED"));
    EXPECT_FALSE(Has(child.args, "/SOURCE="));
    const std::string project = readFile(Work() / "sqlsource.xml");
    EXPECT_NE(project.find("file=\"Src_x&amp;y.sql\" DDLFile=\"Trg_x&amp;y\""), std::string::npos) << project;
    EXPECT_EQ(Call("db:GetConvertStrNum('x&y')").output, "converted:c");
    EXPECT_EQ(Call("db:GetConvertStrNum('../up')").output, "converted:d");
    // In trace mode the files stay.
    for (const char* name : {"Src_AB.sql", "Trg_AB.sql", "Src_x&y.sql", "Trg_x&y.sql", "Src____up.sql"})
        EXPECT_TRUE(fs::exists(Work() / name)) << name;
    EXPECT_FALSE(fs::exists(root / "out" / "up.sql"));
    // The XML form is asked for by the colon-free name.
    EXPECT_EQ(Call("db:GetTmpConvertXML('AB')").output, "");
    std::ofstream(Work() / "Trg_AB.xml") << "<x/>";
    EXPECT_EQ(Call("db:GetTmpConvertXML('AB')").output, (Work() / "Trg_AB.xml").string());
    EXPECT_EQ(Call("db:GetTmpConvertXML('A:B')").output, "");

    // A child that writes nothing: each fragment traced, no text, and a
    // result left by the earlier run is not taken for this one's.
    ScopedVariable none("STANDIN_MODE", "none");
    context.g_FilesStr.clear();
    Call("db:CollectConvertXml('again', 'AB')");
    run = Call("db:ConvertStrQueryFromXml('', 'PGSQL', 'r')");
    EXPECT_NE(run.traces.find("\nERROR: file " + (Work() / "Trg_AB.sql").string() + " does not exist\n"),
              std::string::npos)
        << run.traces;
    EXPECT_EQ(Call("db:GetConvertStrNum('AB')").output, "ProcessError");
    EXPECT_TRUE(context.g_Files.empty());
}

// The real converter as the child: every switch that the parent composes
// is one its command-line parser knows, quoting included, in the single and
// the batch run.
TEST_F(Nested, TheRealConverterAcceptsEverySwitchOfBothRuns) {
    context.m_strExecuteFolder = MORVANE_BIN_DIR;
    context.m_strIniFilePath = "";
    context.m_strQueryName = "real";
    auto childLog = [&] {
        std::string logs;
        for (const auto& entry : fs::directory_iterator(Work()))
            if (entry.path().extension() == ".log")
                logs += readFile(entry.path());
        return logs;
    };
    StylesheetRun run = Call("db:ConvertStrQueryToNodesetEx('SELECT 1', 'PostgreSQL', 'POSTGRESQL')");
    EXPECT_NE(run.traces.find("run separate process: " + std::string(MORVANE_BIN_DIR) + "/Morvane /MORVCHLD"),
              std::string::npos);
    std::string logs = childLog();
    EXPECT_NE(logs.find("Command Prompt:"), std::string::npos) << logs;
    EXPECT_NE(logs.find("/MORVCHLD"), std::string::npos) << logs;
    EXPECT_NE(logs.find("/OUTPUT=xml"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("Command line error"), std::string::npos) << logs;

    for (const auto& entry : fs::directory_iterator(Work()))
        if (entry.path().extension() == ".log")
            fs::remove(entry.path());
    Call("db:CollectConvertXml('SELECT 2', 'b:1')");
    Call("db:ConvertStrQueryFromXml('PostgreSQL', 'POSTGRESQL', 'rep')");
    logs = childLog();
    EXPECT_NE(logs.find("/NSTOP"), std::string::npos) << logs;
    EXPECT_NE(logs.find("/SOURCE_ENCODING=UTF8"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("Command line error"), std::string::npos) << logs;
}

// The real converter as the child converts the fragment with the example
// PostgreSQL grammar and rules of the program folder: the text and the
// tree come back with a non-ASCII name and a 0x10 byte in a literal intact.
TEST_F(Nested, TheRealConverterConvertsTheFragmentWithItsBytesIntact) {
    context.m_strExecuteFolder = MORVANE_BIN_DIR;
    context.m_strIniFilePath = "";
    context.m_strQueryName = "zq";
    const std::string fragment = "CREATE TABLE \"Zürich\" (id integer NOT NULL, tag varchar(10) DEFAULT 'a\x10" "b');\n";
    const std::string converted = "CREATE TABLE `Zürich` (`id` INT NOT NULL, `tag` VARCHAR(10) DEFAULT 'a\x10" "b');\n";
    StylesheetRun run = Call("db:ConvertStrQuery($a, 'PostgreSQL', 'MySQL')", {fragment});
    EXPECT_EQ(run.output, converted) << run.traces;
    EXPECT_NE(run.traces.find(" Ok"), std::string::npos) << run.traces;

    // The tree holds the converted tokens: its text is the converted text,
    // with the 0x10 byte, which XML cannot hold, as the system's marker that
    // the rules turn back; the quoted name keeps its bytes in its attribute.
    run = Call("string(db:ConvertStrQueryToNodesetEx($a, 'PostgreSQL', 'MySQL'))", {fragment});
    EXPECT_EQ(run.output, "CREATE TABLE `Zürich` (`id` INT NOT NULL, `tag` VARCHAR(10) DEFAULT "
                          "'aMORVANE_DATA_LINK_ESCAPE_REPLACERb');\n")
        << run.traces;
    run = Call("db:StrDeescapeXML(string(db:ConvertStrQueryToNodesetEx($a, 'PostgreSQL', 'MySQL')))", {fragment});
    EXPECT_EQ(run.output, converted);
    run = Call("string(db:ConvertStrQueryToNodesetEx($a, 'PostgreSQL', 'MySQL')//T__QUOTED_IDENT/@name)", {fragment});
    EXPECT_EQ(run.output, "Zürich");

    // The batch run: two fragments through one child, their texts kept
    // under the names without their colons.
    Call("db:CollectConvertXml($a, 'b:1')", {fragment});
    Call("db:CollectConvertXml('CREATE TABLE t2 (x integer);', 'b:2')");
    run = Call("db:ConvertStrQueryFromXml('PostgreSQL', 'MySQL', 'rep')");
    EXPECT_EQ(Call("db:GetConvertStrNum('b1')").output, converted) << run.traces;
    EXPECT_EQ(Call("db:GetConvertStrNum('b2')").output, "CREATE TABLE `t2` (`x` INT);");
}

TEST_F(Nested, ResultExtensionsFollowTheParentAndTheTypes) {
    struct Case {
        int64_t parentSource, parentTarget;
        const char* source;
        const char* target;
        const char* uiType;
        const char* extension;
    };
    const Case cases[] = {
        {VQDB_DB_ASP, VQDB_DB_ASPNET, "x", "cs", "", ".cs"},
        {VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, "Pascal FRM", "VBNET", "WinForms", ".vb"},
        {VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, "pascal frm", "vbnet", "", ".xaml"},
        {VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, "INFORMIX", "Informix 4GL", "", ".4gl"},
        {VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, "x", "CS", "", ".sql"},
    };
    for (const Case& c : cases) {
        DB_VERSION_INFO from{}, to{};
        from.dbmsType = c.parentSource;
        to.dbmsType = c.parentTarget;
        auto info = std::make_shared<CVQDBDatabaseInfo>(from);
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(info, "UI_TYPE", Vqe::U8CString(c.uiType));
        context.set_SourceDatabaseInfo(info);
        context.set_TargetDatabaseInfo(std::make_shared<CVQDBDatabaseInfo>(to));
        ScopedVariable ext("STANDIN_EXT", c.extension);
        Call("db:CollectConvertXml('t', 'e')");
        Call("db:ConvertStrQueryFromXml($a, $b, 'r')", {c.source, c.target});
        EXPECT_EQ(Call("db:GetConvertStrNum('e')").output, "converted:t") << c.extension << c.source;
        context.g_FilesStr.clear();
    }
}

} // namespace
} // namespace xsltwrap
