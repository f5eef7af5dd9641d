// SetParams over command lines and options files: each row gives a command
// line and the options file beside it, and names the settings the run must
// end with; the rest of the dump is not looked at.
#include "settings/RunSettings.h"
#include "settings/testing/RunSettingsProbe.h"
#include "support/RecordingLog.h"

#include "dbms/DbInfoAccessors.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/rules/RulesFolder.h"

#include "cmdline/testing/ArgumentWords.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using morvane::testing::RecordingLog;
using Expect = std::pair<std::string, std::string>;

// Stands in the result field for a run whose SetParams threw. It must stay apart from the results
// SetParams returns in these tests, -1, 0, 1 and 2, or a throw would pass for a normal end.
constexpr int kThrows = 99;

// A folder of the test's own for options files and query files, removed
// when the program ends.
fs::path Folder()
{
    // Made at the first call and destroyed at program exit, so the tests share one folder. A test
    // that writes here needs a file name no other test relies on.
    static const morvane::testing::TempDir folder;
    return folder.path();
}

// The default permissions let the owner alone read the file. An options file with a password in it
// would otherwise bring the warning about readable password files into tests that are not about
// it.
void WriteFile(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
{
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before its permissions change. Binary mode keeps line ends such as \r\n exactly
    // as the test wrote them.
    std::ofstream(path, std::ios::binary) << text;
    // Replaces the whole permission set, so the result does not depend on the umask the test
    // program was started with.
    fs::permissions(path, perms);
}

// One run of SetParams: the driver, its result and what it logged. The
// options file the line names with /INI is there (empty without `ini`)
// unless `iniThere` is false.
struct SetParamsRun {
    // Builds the command line, runs SetParams at once and keeps everything a test may look at. A
    // RecordingLog that should catch the messages must therefore exist before this object is
    // constructed.
    SetParamsRun(const std::string& line, const std::string& ini, bool iniThere = true)
    {
        // Counts over the whole program, so each run gets an options file of its own
        // (morvane1.ini, morvane2.ini and so on) and never reads one left by an earlier run.
        static int counter = 0;
        fs::path iniPath = Folder() / ("morvane" + std::to_string(++counter) + ".ini");
        if (iniThere)
            WriteFile(iniPath, ini);
        // An empty line stays empty, without /INI, because the run with no arguments at all is a
        // case of its own. The options file is then written but not named.
        text = line.empty() ? std::string() : line + " /INI=" + iniPath.string();
        words = std::make_unique<morvane::testing::ArgumentWords>(text);
        driver = std::make_unique<Morvane>(words->argc(), words->argv());
        // Only a thrown text is caught, since that is what SetParams throws for invalid arguments.
        // An exception of another type leaves the constructor and fails the test.
        try {
            result = driver->SetParams();
        } catch (const char* thrown) {
            result = kThrows;
            what = thrown;
        }
        // Taken after a throw as well, so a test can see which settings were already made when
        // SetParams gave up.
        dump = RunSettingsProbe::Dump(*driver);
    }
    std::string text;
    // Declared before the driver, and so destroyed after it: the argument array handed to the
    // driver's constructor stays valid for the driver's whole life.
    std::unique_ptr<morvane::testing::ArgumentWords> words;
    std::unique_ptr<Morvane> driver;
    int result = 0;
    std::string what;
    std::map<std::string, std::string> dump;
};

// One table entry for Check. The expects name only the settings the row is about; with an empty
// list the result alone is tested, as for the lines that must fail with -1.
struct Row {
    std::string line;
    std::string ini;
    int result;
    std::vector<Expect> expects;
};

// Runs each row with a fresh driver, options file and log, so no row sees the settings or messages
// of the row before. A wrong result or value is reported and the loop goes on to the next check.
void Check(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line + " | " + row.ini);
        // In place before the run starts, so the messages of SetParams reach this sink and can be
        // printed when the result is wrong.
        RecordingLog log;
        SetParamsRun run(row.line, row.ini);
        EXPECT_EQ(run.result, row.result) << log.sink().log;
        for (const auto& [key, value] : row.expects) {
            // Must come before the lookup below, because operator[] on a map inserts an empty text
            // for an unknown key. A mistyped key expected to be "" would then pass. A failure here
            // leaves Check, so the rows after it are not run.
            ASSERT_EQ(run.dump.count(key), 1u) << key;
            EXPECT_EQ(run.dump[key], value) << key;
        }
    }
}

// Ends with a space so that further switches can be appended directly. Most rows need a source,
// since a run without one fails before its settings can be compared.
const std::string kSrc = "/SOURCE=Oracle ";

// /STATS gives a number by its value: detail is 2, loc is 4, an unknown word such as xyz is 1, and
// the bare switch beside /ASSESS is 3. It also turns on noDDL and noCmd. /MORVMA_WZD cancels
// /NODDL. GENERATE_VERSION_TIMESTAMP=nope leaves the timestamp on, so a text that merely begins
// with "no" does not count as a no here.
TEST(RunSettings, ResultsAndRunModes)
{
    Check({
        {"/STATS=detail /SOURCE=Oracle", "", 0, {{"statInfo", "2"}, {"noDDL", "true"}, {"noCmd", "true"}}},
        {kSrc + "/STATS=xyz", "", 0, {{"statInfo", "1"}}},
        {kSrc + "/STATS=loc", "", 0, {{"statInfo", "4"}}},
        {kSrc + "/STATS /ASSESS", "", 0, {{"statInfo", "3"}, {"noDDL", "true"}, {"noCmd", "true"}}},
        {kSrc + "/NODDL /MORVMA_WZD", "", 0, {{"noDDL", "false"}}},
        {kSrc + "/NODDL /NOCMD", "", 0, {{"noDDL", "true"}, {"noCmd", "true"}, {"statInfo", "0"}}},
        {kSrc + "/DEVELOPERMODE /PARSEONLY /TWOSTEPS", "", 0,
         {{"developer", "true"}, {"parseOnly", "true"}}},
        {kSrc, "", 0, {{"developer", "false"}, {"parseOnly", "false"}, {"nonStop", "false"}, {"ddlOnly", "false"}}},
        {kSrc + "/NSTOP /DDL", "", 0, {{"nonStop", "true"}, {"ddlOnly", "true"}}},
        {kSrc, "[common]\nnonstop=yes\n", 0, {{"nonStop", "true"}}},
        {kSrc + "/RC", "", 0, {{"replication", "true"}}},
        {kSrc, "[common]\nREPLICATION_CONVERT=Yes\nGENERATE_VERSION_TIMESTAMP=no\n", 0,
         {{"replication", "true"}, {"versionTimestamp", "false"}}},
        {kSrc, "[common]\nGENERATE_VERSION_TIMESTAMP=nope\n", 0, {{"versionTimestamp", "true"}}},
        {kSrc + "/FILENAMESDUMP /STAT_INFO /OUTPUT=xml /DEFS=/defs /CONFLV=high", "", 0,
         {{"fileNamesDump", "true"}, {"statInfoRun", "true"}, {"output", "xml"}, {"defs", "/defs"}, {"conflv", "high"}}},
        {kSrc + "/OUTPUT", "", 0, {{"output", ""}}},
        {"/Q=1", "", -1, {}},
        {"/SOURCE=Nonsense", "", -1, {}},
    });
}

// A bare /TRACE takes its level from [_wzd_common] TRACE and falls back to 3. Digits at the start
// are enough, so 12abc gives 12, while 99999999999 does not fit 32 bits and gives 3. The level is
// held as an unsigned byte: -2 shows up as 256 - 2 = 254. /PROFILE has an effect only when tracing
// is on.
TEST(RunSettings, TraceAndProfiling)
{
    Check({
        {kSrc + "/TRACE=5", "", 0, {{"trace", "true"}, {"traceLevel", "5"}}},
        {kSrc + "/TRACE=abc", "", 0, {{"trace", "true"}, {"traceLevel", "3"}}},
        {kSrc + "/TRACE=-2", "", 0, {{"trace", "true"}, {"traceLevel", "254"}}},
        {kSrc + "/TRACE=99999999999", "", 0, {{"trace", "true"}, {"traceLevel", "3"}}},
        {kSrc + "/TRACE=12abc", "", 0, {{"trace", "true"}, {"traceLevel", "12"}}},
        {kSrc + "/TRACE", "[_wzd_common]\nTRACE=7\n", 0, {{"trace", "true"}, {"traceLevel", "7"}}},
        {kSrc + "/TRACE", "", 0, {{"trace", "true"}, {"traceLevel", "3"}}},
        {kSrc, "[_wzd_common]\nTRACE=false\n", 0, {{"trace", "false"}, {"traceLevel", "0"}}},
        {kSrc, "[_wzd_common]\nTRACE=Yes\n", 0, {{"trace", "true"}, {"traceLevel", "3"}}},
        {kSrc, "[_wzd_common]\nTRACE= 4 \n", 0, {{"trace", "true"}, {"traceLevel", "4"}}},
        {kSrc + "/PROFILE", "", 0, {{"trace", "false"}, {"profiling", "false"}}},
        {kSrc + "/PROFILE /TRACE=1", "", 0, {{"profiling", "true"}}},
    });
    // The reader is called directly here because the setting shows only the byte that is left of a
    // level. A sign without digits and an empty text both give the default 3.
    EXPECT_EQ(RunSettings::ReadTraceLevel(Vqe::U8CString("-")), 3);
    EXPECT_EQ(RunSettings::ReadTraceLevel(Vqe::U8CString("")), 3);
    EXPECT_EQ(RunSettings::ReadTraceLevel(Vqe::U8CString("2147483647")), 2147483647);
    // The smallest 32-bit value is written as a subtraction because 2147483648 by itself does not
    // fit an int. It is still accepted as a level, whereas one above the largest value, in the
    // next check, falls back to 3.
    EXPECT_EQ(RunSettings::ReadTraceLevel(Vqe::U8CString("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(RunSettings::ReadTraceLevel(Vqe::U8CString("2147483648")), 3);
}

TEST(RunSettings, SourceTargetAndSelections)
{
    // /O fills the owner pattern of many object kinds at once but leaves 0, 4, 15 and 16 to their
    // own switches. In /TH a port follows a single colon or a closing bracket, and must be a whole
    // number from 1 to 65535. So host:65535 passes, while 0, 65536, 54x and a missing port or host
    // fail with -1. An address with several colons and no brackets, such as ::1, is taken as a
    // host without a port.
    Check({
        {"/SOURCE=Oracle", "", 0,
         {{"datasource", "FIXED"}, {"source", "1/-1/-1/-1/-1 second 60/-1"}, {"sourceKind", "Oracle"},
          {"targetKind", ""}, {"target", "1/-1/-1/-1/-1 second 60/-1"}, {"targetName", "Oracle"}}},
        {"/D=mydsn /U=scott", "", 0, {{"datasource", "mydsn"}, {"user", "scott"}, {"source", "60/-1/-1/-1/-1 second 60/-1"}}},
        {"/NSTOP", "[common]\ndsn=inidsn\nuser=iniuser\n", 0, {{"datasource", "inidsn"}, {"user", "iniuser"}}},
        {kSrc + "/O=SALES.* /T=EMP /UA=x", "", 0,
         {{"pattern0", "EMP"}, {"pattern4", "x"}, {"pattern2", "SALES.*"}, {"pattern6", "SALES.*"},
          {"pattern7", "SALES.*"}, {"pattern8", "SALES.*"}, {"pattern9", "SALES.*"}, {"pattern5", "SALES.*"},
          {"pattern3", "SALES.*"}, {"pattern12", "SALES.*"}, {"pattern15", ""}, {"pattern16", ""}}},
        {kSrc + "/T /O=A.*", "", 0, {{"pattern0", ""}, {"pattern2", "A.*"}, {"pattern4", ""}}},
        {kSrc + "/EX=E1", "", 0, {{"pattern15", "E1"}, {"pattern0", ""}}},
        {kSrc + "/SF=q.sql /T=X", "", 0, {{"select", "(null)"}, {"selectFile", "q.sql"}}},
        {kSrc + "/S=\"select * from t\"", "", 0, {{"select", "select * from t"}}},
        {kSrc + "/SROW=-5", "", 0, {{"startRow", "1"}}},
        {kSrc + "/SROW=0", "", 0, {{"startRow", "0"}}},
        {kSrc + "/SROW=12 /CNROWS=100", "", 0, {{"startRow", "12"}, {"maxRows", "100"}}},
        {kSrc + "/CNROWS=abc", "", 0, {{"maxRows", "-1"}}},
        {kSrc + "/TARGET=Postgre /TPROD=AmazonAuroraPostgreSQL", "", 0,
         {{"target", "8/0/-1/-1/-1 second 60/-1"}, {"targetName", "Amazon Aurora (compatibility with PostgreSQL)"},
          {"targetKind", "Postgre"}}},
        {kSrc + "/TARGET=DB2 /TPROD=DB2zOS", "", 0,
         {{"target", "0/1/-1/-1/-1 second 60/-1"}, {"targetName", "IBM DB2 for z/OS and OS/390"}}},
        {kSrc + "/TARGET=DB2iSeries /TPROD=db2luw", "", 0,
         {{"target", "0/0/-1/-1/-1 second 60/-1"}, {"targetName", "IBM DB2"}}},
        {kSrc + "/TARGET=Sybase", "[common]\ntarget_product=SybaseIQ\n", 0,
         {{"target", "4/3/-1/-1/-1 second 60/-1"}, {"targetName", "Sybase IQ"}}},
        {kSrc + "/TARGET=MSSQL /TPROD=Unknown", "", 0, {{"target", "2/-1/-1/-1/-1 second 60/-1"}}},
        // Mended: a product of another DBMS leaves the record alone.
        {kSrc + "/TARGET=MSSQL /TPROD=SybaseIQ", "", 0,
         {{"target", "2/-1/-1/-1/-1 second 60/-1"}, {"targetName", "Microsoft SQL Server"}}},
        {kSrc + "/TARGET=Postgre /TVER=12.1.0.2", "", 0,
         {{"target", "8/-1/12/1/0 second 60/-1"}, {"targetVersion", "12.1.0.2"}}},
        {kSrc + "/TARGET=Postgre /TVER=v12", "", 0, {{"target", "8/-1/-1/-1/-1 second 60/-1"}}},
        {kSrc + "/TARGET=Postgre /TVER=15.x", "", 0, {{"target", "8/-1/15/-1/-1 second 60/-1"}}},
        {kSrc + "/TARGET=Postgre", "[common]\ntarget_version=13.2\n", 0, {{"target", "8/-1/13/2/-1 second 60/-1"}}},
        {"/SOURCE=Java\\Oracle", "[common]\ntarget=MySQL\n", 0,
         {{"source", "66/-1/-1/-1/-1 second 1/-1"}, {"sourceKind", "Java\\Oracle"}, {"targetKind", "MySQL"},
          {"target", "5/-1/-1/-1/-1 second 60/-1"}}},
        {kSrc + "/TH=host /TU=me", "", 0, {{"targetHost", "host"}, {"targetPort", ""}, {"targetUser", "me"}}},
        // The port of the target with its host.
        {kSrc + "/TH=db.example:5433", "", 0, {{"targetHost", "db.example"}, {"targetPort", "5433"}}},
        {kSrc + "/TH=[::1]:5433", "", 0, {{"targetHost", "::1"}, {"targetPort", "5433"}}},
        {kSrc + "/TH=[fe80::1]", "", 0, {{"targetHost", "fe80::1"}, {"targetPort", ""}}},
        {kSrc + "/TH=::1", "", 0, {{"targetHost", "::1"}, {"targetPort", ""}}},
        {kSrc + "/TH=host:65535", "", 0, {{"targetHost", "host"}, {"targetPort", "65535"}}},
        {kSrc + "/TH=host:0", "", -1, {}},
        {kSrc + "/TH=host:65536", "", -1, {}},
        {kSrc + "/TH=host:", "", -1, {}},
        {kSrc + "/TH=:5433", "", -1, {}},
        {kSrc + "/TH=host:54x", "", -1, {}},
        {kSrc + "/TH=[::1", "", -1, {}},
        {kSrc + "/TH=[::1]5433", "", -1, {}},
    });
}

TEST(RunSettings, FoldersAndFiles)
{
    Check({
        // Unix scripts on this platform unless Windows is asked for.
        {kSrc, "", 0,
         {{"dir", ""}, {"lobDir", "lobs/"}, {"impDir", ""}, {"impLobDir", "lobs/"}, {"importSystem", "2"},
          {"importOrder", "2 Fast"}, {"gcmd", "morvane_all.sh"}, {"log", "morvane.log"}, {"report", "true"},
          {"reportFolder", "reports"}, {"shell", "/bin/bash"}, {"otf", "(null)"}, {"tablst", "(null)"}}},
        {kSrc + "/IMPS=Windows", "", 0,
         {{"impDir", ".\\"}, {"impLobDir", ".\\/lobs/"}, {"importSystem", "1"}, {"gcmd", "morvane_all.bat"}}},
        {kSrc + "/IMPS=unix", "", 0, {{"importSystem", "2"}, {"impDir", ""}, {"impLobDir", "lobs/"}, {"gcmd", "morvane_all.sh"}}},
        {kSrc + "/IMPS=Other", "", 0, {{"importSystem", "2"}}},
        {kSrc, "[common]\nimport_system=Unix\n", 0, {{"importSystem", "2"}}},
        {kSrc, "[common]\nimport_system=windows\n", 0, {{"importSystem", "1"}, {"gcmd", "morvane_all.bat"}}},
        {kSrc + "/DIR=/data/out /IMPS=Windows", "", 0,
         {{"dir", "/data/out/"}, {"lobDir", "/data/out/lobs/"}, {"impDir", "/data/out/"}, {"impLobDir", "/data/out/lobs/"}}},
        {kSrc + "/DIR=out /LOBDIR=/big/lobs /IMPS=Windows", "", 0,
         {{"lobDir", "/big/lobs/"}, {"impLobDir", "/big/lobs/"}, {"impDir", ".\\"}}},
        {kSrc + "/DIR=out /IMPDIR=/imp /IMPLOB=/implobs", "", 0, {{"impDir", "/imp/"}, {"impLobDir", "/implobs/"}}},
        {kSrc + "/IMPORD=fast", "", 0, {{"importOrder", "2 Fast"}}},
        {kSrc + "/IMPORD=clean", "", 0, {{"importOrder", "1 Clean"}}},
        {kSrc, "[common]\nimport_order=Clean\n", 0, {{"importOrder", "1 Clean"}}},
        {kSrc + "/IMPORD=Quick", "", 0, {{"importOrder", "2 Fast"}}},
        {kSrc + "/IMPORD", "[common]\nimport_order=ready\n", 0, {{"importOrder", "2 Fast"}}},
        {kSrc, "[common]\nimport_order=REPLICATION\n", 0, {{"importOrder", "4 Replication"}}},
        {kSrc + "/GENRPT=no", "", 0, {{"report", "false"}}},
        {kSrc + "/GENRPT=Nope", "", 0, {{"report", "false"}}},
        {kSrc + "/GENRPT=never", "", 0, {{"report", "true"}}},  // "ne", not "no"
        {kSrc + "/GENRPT=yes", "", 0, {{"report", "true"}}},
        {kSrc + "/LOG", "", 0, {{"log", "morvane.log"}}},
        {kSrc + "/LOG=run.log /RPT=rep /OFN=emp /OTF=t.txt /TABLST=list.txt /GCMD=all.sh", "", 0,
         {{"log", "run.log"}, {"reportFolder", "rep"}, {"outFiles", "emp"}, {"otf", "t.txt"}, {"tablst", "list.txt"},
          {"gcmd", "all.sh"}}},
        {kSrc, "[common]\ndir=C:\\\\data\n[_wzd_common]\ngcmd=go.bat\n[unix]\nshell_location=/bin/sh\n", 0,
         {{"dir", "C:\\data/"}, {"gcmd", "go.bat"}, {"shell", "/bin/sh"}}},
    });
}

// The target and its product choose the format when /OF does not: MSSQL gives 2, Access 4,
// Pervasive 6 and DB2zOS 7. A delimiter may be written as an escape or as hex, so 0x7C becomes |
// with length 1, while colText keeps the text as it was given. The default line end follows the
// import system, \r\n for Windows and \n for Unix, but some targets, such as SAPHANA, are expected
// with \n.
TEST(RunSettings, DataFileFormat)
{
    // A decimal point is rejected with -1 when it could break the data: quotes, a backslash, a
    // semicolon or a line feed, and a comma for targets or formats that would read it as a
    // separator. For a part size only the first letter after the number counts, so 10Mk is 10 <<
    // 20. The expected sizes are computed as long because 2 << 30 is 2147483648, one more than an
    // int holds. Batch size 0 means the default 1000, and 4294967297, which is 2^32 + 1, keeps its
    // low 32 bits and gives 1.
    Check({
        {kSrc + "/TARGET=MSSQL /IMPS=Windows", "", 0,
         {{"format", "2"}, {"colDelim", "\\t"}, {"colLen", "1"}, {"lobsInside", "true"}, {"batch", "1000"},
          {"resolveConflicts", "true"}, {"lineDelim", "\\r\\n"}, {"lineDefault", "true"}}},
        {kSrc + "/TARGET=MSSQL", "", 0, {{"lineDelim", "\\n"}, {"lineDefault", "true"}}},
        {kSrc + "/TARGET=MSSQL /TPROD=GoogleCloudSQLforMSSQL", "", 0, {{"format", "2"}, {"colDelim", ","}}},
        {kSrc + "/TARGET=GoogleCloudSQLforMSSQL", "", 0, {{"format", "2"}, {"colDelim", ","}}},
        {kSrc + "/OF=csv /CDEL=\\t", "", 0, {{"format", "0"}, {"colDelim", "\\t"}, {"colText", "\\\\t"}, {"colLen", "1"}}},
        {kSrc + "/OF=CSV /CDEL=0x7C", "", 0, {{"colDelim", "|"}, {"colText", "0x7C"}, {"colLen", "1"}}},
        {kSrc + "/OF=CSV /CDEL", "[data]\ncolumn_delimiter=;\n", 0, {{"colDelim", ","}}},
        {kSrc, "[data]\ncolumn_delimiter=||\n", 0, {{"colDelim", "||"}, {"colLen", "2"}}},
        {kSrc + "/OF=xyz", "", 0, {{"format", "0"}, {"lobsInside", "false"}}},
        {kSrc + "/OF=fix", "", 0, {{"format", "1"}, {"colDelim", " "}}},
        {kSrc + "/OF=ins", "", 0, {{"format", "4"}, {"colDelim", ","}}},
        {kSrc, "[common]\noutformat=TAB\n", 0, {{"format", "2"}, {"colDelim", "\\t"}}},
        {kSrc + "/LDEL=\\r\\n /IMPS=unix", "", 0,
         {{"lineDelim", "\\r\\n"}, {"lineText", "\\\\r\\\\n"}, {"lineLen", "2"}, {"lineDefault", "false"}}},
        {kSrc + "/IMPS=unix", "", 0, {{"lineDelim", "\\n"}, {"lineText", "\\\\n"}, {"lineLen", "1"}, {"lineDefault", "true"}}},
        {kSrc + "/DECPT=0x2C", "", 0, {{"decPoint", ","}}},
        {kSrc + "/DECPT=,,", "", 0, {{"decPoint", ","}}},
        {kSrc, "[data]\ndecimal_point=.\n", 0, {{"decPoint", "."}}},
        // Only a character that keeps a number a number for the target.
        {kSrc + "/TARGET=PostgreSQL /DECPT=.", "", 0, {{"decPoint", "."}}},
        {kSrc + "/TARGET=PostgreSQL /DECPT=,", "", -1, {}},
        {kSrc + "/TARGET=MariaDB /DECPT=0x2C", "", -1, {}},
        {kSrc + "/OF=ins /DECPT=,", "", -1, {}},
        {kSrc + "/DECPT='", "", -1, {}},
        {kSrc + "/DECPT=\\", "", -1, {}},
        {kSrc + "/DECPT=;", "", -1, {}},
        {kSrc + "/DECPT=0x0A", "", -1, {}},
        {kSrc + "/DECPT=0x22", "", -1, {}},
        {kSrc, "[data]\ndecimal_point=';\n", -1, {}},
        {kSrc, "[data]\ndatafile_part_size=2G\n", 0, {{"partSize", std::to_string(2L << 30)}}},
        {kSrc, "[data]\ndatafile_part_size=10Mk\n", 0, {{"partSize", std::to_string(10L << 20)}}},
        {kSrc, "[data]\ndatafile_part_size=7k\n", 0, {{"partSize", std::to_string(7L << 10)}}},
        {kSrc + "/TARGET=SAPHANA /OF=XML", "", 0,
         {{"lineDelim", "\\n"}, {"resolveConflicts", "false"}, {"lobsInside", "true"}, {"format", "5"}}},
        {kSrc + "/TARGET=Access /OF=CSV", "", 0, {{"lobsInside", "true"}}},
        {kSrc + "/TARGET=Access", "", 0, {{"format", "4"}, {"lobsInside", "false"}}},
        {kSrc + "/TARGET=Pervasive", "", 0, {{"format", "6"}}},
        {kSrc + "/TARGET=DB2 /TPROD=DB2zOS", "", 0, {{"format", "7"}, {"lineDelim", "\\n"}}},
        {kSrc + "/TARGET=Sybase /TPROD=SybaseASA", "", 0, {{"resolveConflicts", "false"}}},
        {kSrc + "/TARGET=Sybase /TPROD=SybaseASE", "", 0, {{"resolveConflicts", "true"}}},
        {kSrc + "/TARGET=MySQL", "[data]\nresolve_delimiter_conflicts=no\n", 0, {{"resolveConflicts", "false"}}},
        {kSrc + "/LOBIN", "", 0, {{"lobsInside", "true"}}},
        {kSrc, "[data]\nlobs_infile=YES\n", 0, {{"lobsInside", "true"}}},
        {kSrc + "/R=250", "[common]\nprefetchrows=99\n", 0, {{"prefetch", "250"}}},
        {kSrc, "[common]\nprefetchrows=99\n", 0, {{"prefetch", "99"}}},
        {kSrc + "/R=many", "", 0, {{"prefetch", "1000"}}},
        {kSrc,
         "[data]\nremove_trail_spaces_varchar=yes\ndate_format=YYYY\nodbc_float_conversion=no\nreplace_newline=\\n\n"
         "boolean_representation=1/0\nremove_newline=Yes\nfixfmt_column_gaps=3\nskip_export_if_datafiles_exist=yes\n"
         "column_names_first_row=yes\nconvert_empty_strings_to_null=YES\n"
         "[ddl]\nuse_constraint_names=yes\nconvert_identity_columns=no\ninsert_commit_count=500\n"
         "export_constraints_for_queries=No\nexcluded_columns=A.B\n"
         "[db2]\ntimestamp_format=iso\n[oracle]\nsqlplus_exit_cmd=no\nsqlplus_to_date=NO\n[informix]\npdqpriority=HIGH\n",
         0,
         {{"removeTrailSpaces", "true"}, {"dateFormat", "YYYY"}, {"odbcFloat", "false"}, {"replaceNewline", "\\n"},
          {"booleans", "1/0"}, {"removeNewline", "true"}, {"fixGaps", "3"}, {"skipExport", "true"},
          {"namesFirstRow", "true"}, {"emptyAsNull", "true"}, {"useConstraintNames", "true"},
          {"convertIdentity", "false"}, {"commitCount", "500"}, {"constraintsForQueries", "false"},
          {"excluded", "A.B"}, {"db2NativeTimestamp", "false"}, {"sqlplusExit", "false"}, {"sqlplusToDate", "false"},
          {"pdq", "HIGH"}}},
        {kSrc, "", 0,
         {{"booleans", "Default"}, {"removeTrailSpaces", "false"}, {"convertIdentity", "true"}, {"odbcFloat", "true"},
          {"db2NativeTimestamp", "true"}, {"sqlplusExit", "true"}, {"sqlplusToDate", "true"}, {"partSize", "0"},
          {"constraintsForQueries", "true"}, {"emptyAsNull", "false"}}},
        {kSrc + "/TARGET=JupyterNotebooks", "", 0, {{"noCmd", "true"}, {"ddlOnly", "true"}}},
        {kSrc + "/TARGET=MSSQL", "[MSSQL]\nbatch_size=0\n", 0, {{"batch", "1000"}}},
        {kSrc + "/TARGET=MSSQL", "[MSSQL]\nbatch_size=500\ncode_page=1252\n", 0, {{"batch", "500"}, {"codePage", "1252"}}},
        // The target's section is the short name of its DBMS type.
        {kSrc + "/TARGET=Postgre",
         "[" + GetDbTypedName(VQDB_DB_POSTGRESQL, -1, -1, -1, DBNAME_SHORT).str() + "]\nbatch_size=4294967297\n", 0,
         {{"batch", "1"}}},
    });
}

// Result 2 stands for the usage text without a request and 1 for /HELP. Neither run gets as far as
// the options file, which is why iniPath stays empty.
TEST(RunSettings, NoArgumentsAndHelp)
{
    RecordingLog log;
    {
        SetParamsRun run("", "");
        EXPECT_EQ(run.result, 2);
        EXPECT_EQ(run.dump["iniPath"], "");
    }
    {
        SetParamsRun run("/SOURCE=Oracle /HELP /MORVMA_WZD", "[common]\ndir=/x\n");
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.dump["iniPath"], "");
        // The options file sets dir=/x, so an empty folder proves that /HELP ended the run before
        // any ini value was used.
        EXPECT_EQ(run.dump["dir"], "");
        // /MORVMA_WZD is noted even when the run ends early with the help text. The option lives
        // outside the driver and is still set after the run is over.
        EXPECT_TRUE(GetAssessorIsParentOpt());
    }
    {
        // The assessment tool without a source: the usage text, no message.
        SetParamsRun run("/MORVMA_WZD", "");
        EXPECT_EQ(run.result, 2);
        // The option belongs to the whole process, not to a driver. Left on, it would carry over
        // into the tests that run after this one.
        SetAssessorIsParentOpt(false);
    }
}

// The data source FIXED needs /SOURCE. Its absence is reported by a throw near the end of
// SetParams, not at the step that reads the connection. Format 2 and batch 1000, which come from
// the MSSQL target, and trace level 4 are therefore already set.
TEST(RunSettings, FixedDataSourceWithoutSourceThrowsAfterTheOtherSettings)
{
    RecordingLog log;
    SetParamsRun run("/D=FIXED /TARGET=MSSQL /TRACE=4", "");
    EXPECT_EQ(run.result, kThrows);
    EXPECT_EQ(run.what, "Invalid args");
    EXPECT_EQ(run.dump["format"], "2");
    EXPECT_EQ(run.dump["traceLevel"], "4");
    EXPECT_EQ(run.dump["batch"], "1000");
}

TEST(RunSettings, MessagesAreKeptUntilTheLogOpens)
{
    // No sink while SetParams runs, as in a real run.
    CLogWrapper::Init(nullptr);
    // Standard error is captured around the first run only. With no log open, the message about
    // the missing source must show there as well as in the log that is opened later.
    testing::internal::CaptureStderr();
    SetParamsRun noSource("/NSTOP", "");
    std::string err = testing::internal::GetCapturedStderr();
    SetParamsRun badSource("/SOURCE=Nonsense", "");
    SetParamsRun badFile("/SOURCE=Oracle /SF=/nonexistent/q.sql", "");
    SetParamsRun parse("/Q=1", "");
    // The last argument keeps the options file from being written, so /INI names a file that does
    // not exist.
    SetParamsRun missingIni("/SOURCE=Oracle", "", false);
    // Opened only after all five runs and told to take over what was logged earlier. With a sink
    // from the start, this test would not show that early messages are kept.
    RecordingLog log(3, RecordingLog::Earlier::Take);
    CLogWrapper::WriteLog("");
    EXPECT_EQ(noSource.result, -1);
    EXPECT_EQ(badSource.result, -1);
    EXPECT_EQ(badFile.result, -1);
    const std::string& text = log.sink().log;
    EXPECT_NE(text.find("Source type not defined (/SOURCE option)."), std::string::npos) << text;
    EXPECT_NE(err.find("Source type not defined (/SOURCE option)."), std::string::npos) << err;
    EXPECT_EQ(missingIni.result, -1);
    // The message is looked for in two pieces because the file name holds the run counter, whose
    // value depends on how many runs came before. This piece ends at "morvane" and the next one
    // begins at ".ini".
    EXPECT_NE(text.find("The options file " + (Folder() / "morvane").string()), std::string::npos) << text;
    EXPECT_NE(text.find(".ini given with /INI does not exist; the run stops."), std::string::npos) << text;
    EXPECT_NE(text.find("\nOS Error: "), std::string::npos) << text;
    EXPECT_NE(text.find("Wrong source database/application type is specified"), std::string::npos);
    EXPECT_NE(text.find("Open file containing query\nOS Error: "), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nCommand line error: Parameter /Q is unknown."), std::string::npos);
}

// Each line feed is replaced by one space, also after the last line, which has none of its own. A
// carriage return stays in the text. The first line end, \r\n followed by two blanks, therefore
// becomes \r and three blanks.
TEST(RunSettings, QueryFileIsReadLineByLine)
{
    fs::path query = Folder() / "query.sql";
    WriteFile(query, "select a,\r\n  b from t\nwhere 1=1");
    RecordingLog log;
    SetParamsRun run(kSrc + "/SF=" + query.string(), "");
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.dump["select"], "select a,\r   b from t where 1=1 ");
    // The folder of the query file is kept without a closing slash, unlike the folders set by
    // /DIR.
    EXPECT_EQ(run.dump["selectFolder"], Folder().string());
}

// Builds the driver by hand because SetParamsRun would append an absolute /INI of its own. The
// relative name must end up as a full path, so that it still points to the same file after the
// working folder changes.
TEST(RunSettings, IniFileIsFoundAgainstTheCurrentFolder)
{
    fs::path home = Folder() / "home-u";
    fs::create_directories(home / "cfg");
    WriteFile(home / "cfg" / "my.ini", "[common]\ndir=/from/ini\n");
    fs::path previous = fs::current_path();
    fs::current_path(home);
    std::string line = "/SOURCE=Oracle /INI=cfg/my.ini";
    morvane::testing::ArgumentWords words(line);
    RecordingLog log;
    Morvane driver(words.argc(), words.argv());
    int result = driver.SetParams();
    // The working folder belongs to the whole process. It is put back before the first ASSERT,
    // which would leave the test and keep later tests in the wrong folder.
    fs::current_path(previous);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(driver.GetIniFilePath().str(), (home / "cfg" / "my.ini").string());
    EXPECT_STREQ(driver.GetDir(), "/from/ini/");
}

// With no /TVER and no target_version, the version of an Oracle target comes from the option
// defaults. 12.2 gives 12 and 2, and 19 gives 19 with the rest unknown, while 11g leaves the whole
// version at -1.
TEST(RunSettings, OracleTargetVersionFromTheOptionDefaults)
{
    struct Case {
        const char* version;
        const char* record;
    };
    // The defaults map is global, so the old value is saved here and written back at the end. The
    // loop uses only EXPECT checks, which do not leave the test, so the restore is reached even
    // after a failure.
    Vqe::U8CString saved = g_INIOptionsDefaultMap.GetValue("ORACLE", "TARGET_VERSION");
    for (const Case& c : {Case{"11g", "1/-1/-1/-1/-1 second 60/-1"}, Case{"12.2", "1/-1/12/2/-1 second 60/-1"},
                          Case{"19", "1/-1/19/-1/-1 second 60/-1"}}) {
        SCOPED_TRACE(c.version);
        g_INIOptionsDefaultMap.SetValue("ORACLE", "TARGET_VERSION", c.version);
        RecordingLog log;
        SetParamsRun run("/SOURCE=MSSQL /TARGET=Oracle", "");
        EXPECT_EQ(run.dump["target"], c.record);
    }
    g_INIOptionsDefaultMap.SetValue("ORACLE", "TARGET_VERSION", saved);
}

// Shows the order of the password sources: switch first, then environment variable, then options
// file. The first two runs happen while both variables are set, so the second also proves that /P
// and /TP win over them.
TEST(RunSettings, PasswordsFromTheEnvironment)
{
    RecordingLog log;
    ::setenv(kSourcePasswordVariable, "from-env", 1);
    ::setenv(kTargetPasswordVariable, "target-env", 1);
    SetParamsRun env(kSrc + "/TARGET=Postgre", "[common]\npwd=from-ini\n[postgre]\npwd=ini-target\n");
    SetParamsRun given(kSrc + "/P=given /TP=tgiven", "[common]\npwd=from-ini\n");
    ::unsetenv(kSourcePasswordVariable);
    ::unsetenv(kTargetPasswordVariable);
    // Must stay after the variables are removed; with them still set, this run would yield
    // from-env and the fallback to the options file would go untested.
    SetParamsRun ini(kSrc, "[common]\npwd=from-ini\n[postgre]\npwd=ini-target\n");

    EXPECT_EQ(RunSettingsProbe::Password(*env.driver).str(), "from-env");
    EXPECT_EQ(RunSettingsProbe::Password(*given.driver).str(), "given");
    EXPECT_EQ(RunSettingsProbe::Password(*ini.driver).str(), "from-ini");
    Vqe::U8CString db, user, password;
    // The variables are already gone at this point, so target-env can only come from what the
    // driver kept during SetParams.
    env.driver->GetTargetDBLoginInfo("postgre", db, user, password);
    EXPECT_EQ(password.str(), "target-env");
    given.driver->GetTargetDBLoginInfo("postgre", db, user, password);
    EXPECT_EQ(password.str(), "tgiven");
    ini.driver->GetTargetDBLoginInfo("postgre", db, user, password);
    EXPECT_EQ(password.str(), "ini-target");
    // The composed copy names only what the command line gave, masked.
    EXPECT_EQ(env.driver->GetComposedCommandLine(true).find("from-env"), std::string::npos);
    // "given" is also part of "tgiven", so this one search covers both the source and the target
    // password.
    EXPECT_EQ(given.driver->GetComposedCommandLine(true).find("given"), std::string::npos);
    EXPECT_NE(given.driver->GetComposedCommandLine(true).find(" /P=***** "), std::string::npos);
    // The common start "from-" finds the environment password and the ini password alike, in the
    // log and in the trace.
    EXPECT_EQ(log.sink().log.find("from-"), std::string::npos);
    EXPECT_EQ(log.sink().trace.find("from-"), std::string::npos);
}

// A warning needs both a password with a value in the file and read permission for the group or
// for others. SetParamsRun is not used because it writes its options file for the owner alone.
TEST(RunSettings, ReadablePasswordFileIsNamedOnce)
{
    struct Case {
        std::string ini;
        fs::perms perms;
        bool warned;
    };
    const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        {"[common]\npwd=secret1\n[postgre]\npwd=secret2\n", owner | fs::perms::group_read | fs::perms::others_read, true},
        {"[common]\nODBC_PWD=secret1\n", owner | fs::perms::group_read, true},
        {"[common]\npwd=secret1\n", owner, false},
        {"[common]\npwd=\nuser=me\n", owner | fs::perms::others_read, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        fs::path ini = Folder() / "readable.ini";
        WriteFile(ini, c.ini, c.perms);
        std::string line = "/SOURCE=Oracle /INI=" + ini.string();
        morvane::testing::ArgumentWords words(line);
        RecordingLog log;
        Morvane driver(words.argc(), words.argv());
        ASSERT_EQ(driver.SetParams(), 0);
        const std::string& text = log.sink().log;
        std::size_t at = text.find("Warning! The options file " + ini.string());
        EXPECT_EQ(at != std::string::npos, c.warned) << text;
        if (at != std::string::npos) {
            // The first case holds two passwords, yet the file is to be named once, not once per
            // password.
            EXPECT_EQ(text.find("Warning! The options file", at + 1), std::string::npos);
        }
        // The sample passwords share the start "secret", so this finds either of them if the
        // warning or another message quotes a value.
        EXPECT_EQ(text.find("secret"), std::string::npos);
        fs::remove(ini);
    }
}

// The last part of the path is compared as a whole and without regard to letter case. MorvaneWzd
// therefore does not match by its beginning, and a path ending in a slash has an empty last part
// and matches neither name.
TEST(RunSettings, ParentProcessNames)
{
    RecordingLog log;
    SetParamsRun run(kSrc, "");
    // The test program's parent is neither.
    EXPECT_FALSE(run.driver->IsParentProcessMorvane());
    EXPECT_FALSE(run.driver->IsParentProcessVQConversionLauncher());
    struct Case {
        const char* name;
        bool morvane, launcher;
    };
    for (const Case& c : {Case{"/opt/morvane/bin/Morvane", true, false}, Case{"morvane", true, false},
                          Case{"/opt/bin/vqconversionlauncher", false, true}, Case{"/opt/Morvane/", false, false},
                          Case{"/opt/bin/MorvaneWzd", false, false}, Case{"", false, false}}) {
        SCOPED_TRACE(c.name);
        // Puts the name straight into the driver, since the real parent of the test program cannot
        // be chosen.
        RunSettingsProbe::SetParentProcessName(*run.driver, c.name);
        EXPECT_EQ(run.driver->IsParentProcessMorvane(), c.morvane);
        EXPECT_EQ(run.driver->IsParentProcessVQConversionLauncher(), c.launcher);
    }
}

// SybaseIQ is a product of Sybase, not of MSSQL. The run goes on with result 0, and the user
// learns of the ignored word from a single warning that quotes it as typed.
TEST(RunSettings, ProductOfAnotherDbmsIsNamedOnce)
{
    RecordingLog log;
    SetParamsRun run(kSrc + "/TARGET=MSSQL /TPROD=SybaseIQ", "");
    ASSERT_EQ(run.result, 0);
    const std::string& text = log.sink().log;
    const std::string warning = "\nWarning! The target product SybaseIQ does not belong to the target DBMS; it is ignored.\n";
    std::size_t at = text.find(warning);
    EXPECT_NE(at, std::string::npos) << text;
    // The search starts behind the first warning and looks for its opening words only, so a second
    // warning with a different ending would be found too.
    EXPECT_EQ(text.find("Warning! The target product", at + warning.size()), std::string::npos) << text;
}

// The handler changes the map in place and is run twice: once with both long names, once with a
// target it does not know, which must come back unchanged. Both entries are global, so they are
// saved first and restored at the end for the tests that follow.
TEST(RunSettings, WizardProductNamesOfTheDefaultsBecomeRuleWords)
{
    Vqe::U8CString source = g_INIOptionsDefaultMap.GetValue("COMMON", "SOURCE_DB");
    Vqe::U8CString target = g_INIOptionsDefaultMap.GetValue("COMMON", "TARGET_DB");
    g_INIOptionsDefaultMap.SetValue("COMMON", "SOURCE_DB", "Microsoft SQL Server");
    g_INIOptionsDefaultMap.SetValue("COMMON", "TARGET_DB", "Sybase Adaptive Server Enterprise");
    IniOptionsHandler::handle(g_INIOptionsDefaultMap);
    EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("COMMON", "SOURCE_DB").str(), "MSSQL");
    EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("COMMON", "TARGET_DB").str(), "ADAPTIVE SERVER ENTERPRISE");
    g_INIOptionsDefaultMap.SetValue("COMMON", "TARGET_DB", "Oracle");
    IniOptionsHandler::handle(g_INIOptionsDefaultMap);
    EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("COMMON", "TARGET_DB").str(), "Oracle");
    g_INIOptionsDefaultMap.SetValue("COMMON", "SOURCE_DB", source);
    g_INIOptionsDefaultMap.SetValue("COMMON", "TARGET_DB", target);
}

} // namespace

namespace {

// One SetParams in `folder` as the working folder, with what it logged.
std::string LoggedBy(const fs::path& folder, const std::string& line)
{
    // The default morvane.ini and relative /INI names are looked up in the working folder, so it
    // is switched for this one run. It is restored before the result is checked.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    RecordingLog log;
    morvane::testing::ArgumentWords words(line);
    Morvane driver(words.argc(), words.argv());
    const int result = driver.SetParams();
    fs::current_path(previous);
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    // The log is returned even after a failed run, so the caller can still print it.
    EXPECT_EQ(result, 0) << line;
    return log.sink().log;
}

} // namespace

// The same empty morvane.ini is silent when found by default and warned about when named with
// /INI. A file that holds nothing but a comment counts as empty as well. For passwords a switch
// must carry a value: /P and /TP together give one warning, and the bare switches give none.
TEST(RunSettings, WarningsOfTheStart)
{
    const fs::path home = Folder() / "start-warnings";
    fs::create_directories(home);
    WriteFile(home / "morvane.ini", "");
    WriteFile(home / "named.ini", "");
    WriteFile(home / "comments.ini", "; nothing but a comment\n");
    const std::string empty = "Warning! Ini file is empty.";
    const std::string password = "Warning! A password on the command line (/P, /TP) can be seen by other users";
    const struct {
        const char* line;
        int emptyWarnings;
        int passwordWarnings;
    } cases[] = {
        // The default file beside the run may be empty: the usual start.
        {"/SOURCE=Oracle", 0, 0},
        // A file the user named and that holds nothing is worth a word.
        {"/SOURCE=Oracle /INI=named.ini", 1, 0},
        {"/SOURCE=Oracle /INI=morvane.ini", 1, 0},
        {"/SOURCE=Oracle /INI=comments.ini", 1, 0},
        // One warning for any passwords given as switches.
        {"/SOURCE=Oracle /P=Pw1st", 0, 1},
        {"/SOURCE=Oracle /P=Pw1st /TP=Pw2nd", 0, 1},
        {"/SOURCE=Oracle /TP=Pw2nd", 0, 1},
        {"/SOURCE=Oracle /P /TP", 0, 0},
    };
    for (const auto& c : cases) {
        const std::string log = LoggedBy(home, c.line);
        // Counts how often a text occurs, because a second copy of a warning is as wrong as a
        // missing one and a plain find would not notice it.
        auto count = [&log](const std::string& text) {
            int n = 0;
            for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count(empty), c.emptyWarnings) << c.line << "\n" << log;
        EXPECT_EQ(count(password), c.passwordWarnings) << c.line << "\n" << log;
        // The warning may speak of /P and /TP but must not repeat their values. Both samples are
        // checked in every case, also where the line gives neither.
        EXPECT_EQ(log.find("Pw1st"), std::string::npos) << log;
        EXPECT_EQ(log.find("Pw2nd"), std::string::npos) << log;
        // Where the warning appears, it has to name the two environment variables, so that the
        // user knows how to pass a password without the command line.
        if (c.passwordWarnings)
            EXPECT_NE(log.find("MORVANE_SOURCE_PASSWORD or MORVANE_TARGET_PASSWORD"), std::string::npos) << log;
    }
}
