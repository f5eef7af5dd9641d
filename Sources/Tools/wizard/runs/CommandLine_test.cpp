// The converter's and the launcher's command lines from sets of wizard
// fields: golden argument vectors and environments, read back by the
// converter's own parser into the settings they mean; masking; the saved
// launcher line.
#include "runs/CommandLine.h"

#include "cmdline/CommandLineParser.h"
#include "cmdline/PermitParams.h"
#include "support/TempDir.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace MorvaneDMWzd;

namespace {

using Fields = QMap<QString, QVariant>;

CmdLineInputs inputs(Fields fields)
{
    CmdLineInputs in;
    in.field = [fields](QString const& name) { return fields.value(name); };
    in.targetCLName = "PostgreSQL";
    in.wizardProgram = "/opt/morvane/bin/MorvaneWzd";
    in.applicationDir = "/opt/morvane/bin";
    return in;
}

Fields base()
{
    return {{"IMPORT_ORDER", "Fast"},
            {"SOURCEDATABASE_DSN_TYPE", true},
            {"SOURCEDATABASE_DSN", "shop"},
            {"SOURCEDATABASE_USERNAME", "sa"},
            {"SOURCEDATABASE_USERPASSWORD", "s3c"},
            {"EXPORTDATA", true},
            {"EXPORTDDL", true},
            {"OUTFILESDIR", "/r"},
            {"PROJECT_DIR", "/p"},
            {"LOGFILENAME", "morvane.log"},
            {"RPTFILENAME", "reports"},
            {"GENERATEIMPORTSCRIPTS", true}};
}

// The converter's parser over the vector as the converter gets it.
struct Parsed {
    explicit Parsed(CommandLine const& line)
    {
        args.push_back("Morvane");
        for (QString const& a : line.arguments)
            args.push_back(a.toStdString());
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        parser = std::make_unique<CVQCommandLineParser>(int(args.size()), argv.data(), PermitParams);
        result = parser->Parse();
    }
    std::string value(const char* name) const
    {
        const char* v = parser->GetValue(name);
        return v ? std::string(v) : std::string("<none>");
    }
    std::vector<std::string> args;
    std::vector<char*> argv;
    std::unique_ptr<CVQCommandLineParser> parser;
    int result = -1;
};

} // namespace

TEST(CommandLine, ConverterLinesFromFieldSets)
{
    struct Case {
        const char* name;
        Fields changes;
        std::map<QString, QString> target;
        bool preview;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"rows given, no count",
         {{"STARTROW", "1"}, {"ROWSCOUNT", ""}, {"PREFETCHCOUNT", "1000"}},
         {},
         false,
         {"/IMPORD=Fast", "/D=shop", "/U=sa", "/SROW=1", "/R=1000", "/DIR=\"/r\"", "/LOG=morvane.log",
          "/TARGET=PostgreSQL", "/RPT=reports", "/PRJF=\"/p/morvane.xml\"", "/INI=\"/p/morvane_db.ini\"",
          "/IMPS=Unix", "/GCMD=morvane_all.sh"}},
        {"no data: /DDL, no row switches; flags",
         {{"EXPORTDATA", false}, {"STARTROW", "5"}, {"EXPORTDDL", false}, {"NSTOP", true}, {"TRACEMODE", true},
          {"GENERATEIMPORTSCRIPTS", false}, {"SOURCEDATABASE_USERNAME", ""}, {"DECIMALPOINT", ","},
          {"USE_STATEMENTDELIMITER", true}, {"STATEMENTDELIMITER", "GO"}},
         {},
         false,
         {"/IMPORD=Fast", "/D=shop", "/DDL", "/STDEL=GO", "/DECPT=,", "/NODDL", "/DIR=\"/r\"", "/LOG=morvane.log",
          "/TARGET=PostgreSQL", "/NSTOP", "/TRACE", "/RPT=reports", "/NOCMD", "/PRJF=\"/p/morvane.xml\"",
          "/INI=\"/p/morvane_db.ini\"", "/IMPS=Unix", "/GCMD=morvane_all.sh"}},
        {"query mode, replication, preview: /RC once (the converter refuses two), /SF in the project folder",
         {{"USEQUERYFOREXPORT", 1}, {"REPLICATION_CONVERT", true}, {"SOURCEDATABASE_DSN_TYPE", false},
          {"SOURCEDATABASE_DSN_FILE", "/dsn/shop.dsn"}},
         {},
         true,
         {"/IMPORD=Fast", "/D=/dsn/shop.dsn", "/U=sa", "/RC", "/DIR=\"/p/dmtmp\"", "/LOG=morvane.log",
          "/TARGET=PostgreSQL", "/RPT=reports", "/SF=\"/p/morvane_db_select.sql\"",
          "/PRJF=\"/p/dmtmp/morvane.xml\"", "/INI=\"/p/dmtmp/morvane_db.ini\"", "/IMPS=Unix",
          "/GCMD=morvane_all.sh"}},
        {"target options in key order, empty host left out, password not an argument",
         {},
         {{"TD", "shop"}, {"TH", ""}, {"TP", "pw"}, {"TU", "me"}},
         false,
         {"/IMPORD=Fast", "/D=shop", "/U=sa", "/DIR=\"/r\"", "/LOG=morvane.log", "/TARGET=PostgreSQL",
          "/RPT=reports", "/PRJF=\"/p/morvane.xml\"", "/INI=\"/p/morvane_db.ini\"", "/IMPS=Unix",
          "/GCMD=morvane_all.sh", "/TD=shop", "/TU=me"}},
        {"query mode from a file without replication: /RC after /SF",
         {{"USEQUERYFOREXPORT", 1}, {"EXPORTQUERYFROMFILE", true}, {"EXPORTQUERYFILE", "/q/my queries.sql"}},
         {},
         false,
         {"/IMPORD=Fast", "/D=shop", "/U=sa", "/DIR=\"/r\"", "/LOG=morvane.log", "/TARGET=PostgreSQL",
          "/RPT=reports", "/SF=\"/q/my queries.sql\"", "/RC", "/PRJF=\"/p/morvane.xml\"",
          "/INI=\"/p/morvane_db.ini\"", "/IMPS=Unix", "/GCMD=morvane_all.sh"}},
        {"empty fields still write the fixed switches, as \"\" so that no value swallows the next switch",
         {{"IMPORT_ORDER", ""}, {"SOURCEDATABASE_DSN", ""}, {"LOGFILENAME", ""}, {"RPTFILENAME", ""},
          {"SOURCEDATABASE_USERNAME", ""}, {"EXPORTDATA", false}},
         {},
         false,
         {"/IMPORD=\"\"", "/D=\"\"", "/DDL", "/DIR=\"/r\"", "/LOG=\"\"", "/TARGET=PostgreSQL", "/PRJF=\"/p/morvane.xml\"",
          "/INI=\"/p/morvane_db.ini\"", "/IMPS=Unix", "/GCMD=morvane_all.sh"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields = base();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            fields[it.key()] = it.value();
        CmdLineInputs in = inputs(fields);
        in.targetOptions = c.target;
        const CommandLine line = composeCmdLine(in, true, c.preview, false);
        EXPECT_EQ(line.program, "/opt/morvane/bin/Morvane");
        EXPECT_EQ(line.arguments, c.expected) << line.arguments.join(" | ").toStdString();
        for (QString const& a : line.arguments) {
            EXPECT_FALSE(a.startsWith("/P=")) << a.toStdString();
            EXPECT_FALSE(a.startsWith("/TP=")) << a.toStdString();
        }
        // The converter reads what the wizard meant.
        Parsed parsed(line);
        ASSERT_EQ(parsed.result, 0) << parsed.parser->GetErrorText();
        EXPECT_EQ(parsed.value("/P"), "<none>");
        EXPECT_EQ(parsed.value("/TP"), "<none>");
        EXPECT_EQ(parsed.value("/DIR"), c.preview ? "/p/dmtmp" : "/r");
        EXPECT_EQ(parsed.value("/PRJF"), c.preview ? "/p/dmtmp/morvane.xml" : "/p/morvane.xml");
        EXPECT_EQ(parsed.value("/TARGET"), "PostgreSQL");
        EXPECT_EQ(parsed.value("/IMPS"), "Unix");
        EXPECT_EQ(parsed.value("/LOG"), fields["LOGFILENAME"].toString().toStdString());
    }
}

TEST(CommandLine, PasswordsTravelInTheEnvironmentOnly)
{
    CmdLineInputs in = inputs(base());
    in.targetOptions = {{"TD", "shop"}, {"TP", "t pw/x"}, {"TU", "me"}};
    for (bool hide : {false, true}) {
        const CommandLine line = composeCmdLine(in, true, false, hide);
        EXPECT_EQ(line.environment.value("MORVANE_SOURCE_PASSWORD"), "s3c");
        EXPECT_EQ(line.environment.value("MORVANE_TARGET_PASSWORD"), "t pw/x");
        EXPECT_FALSE(line.oneLine().contains("s3c"));
        EXPECT_FALSE(line.oneLine().contains("t pw"));
    }
    // No password, no variable: the converter then takes its options file.
    Fields fields = base();
    fields.remove("SOURCEDATABASE_USERPASSWORD");
    EXPECT_TRUE(composeCmdLine(inputs(fields), true, false, false).environment.isEmpty());
    // The launcher carries the target's alone, for the password script, and
    // none when the target page holds none.
    for (bool hide : {false, true}) {
        const CommandLine launcher = composeCmdLine(in, false, false, hide);
        EXPECT_EQ(launcher.environment.value("MORVANE_TARGET_PASSWORD"), "t pw/x");
        EXPECT_FALSE(launcher.environment.contains("MORVANE_SOURCE_PASSWORD"));
        EXPECT_FALSE(launcher.oneLine().contains("t pw"));
    }
    in.targetOptions.erase("TP");
    EXPECT_TRUE(composeCmdLine(in, false, false, false).environment.isEmpty());
}

TEST(CommandLine, PathsWithBlanksAndQuotes)
{
    Fields fields = base();
    fields["OUTFILESDIR"] = "/home/me/my results";
    fields["PROJECT_DIR"] = "/home/me/proj dir";
    CommandLine line = composeCmdLine(inputs(fields), true, false, false);
    EXPECT_TRUE(line.arguments.contains("/DIR=\"/home/me/my results\""));
    Parsed blanks(line);
    ASSERT_EQ(blanks.result, 0) << blanks.parser->GetErrorText();
    EXPECT_EQ(blanks.value("/DIR"), "/home/me/my results");
    EXPECT_EQ(blanks.value("/INI"), "/home/me/proj dir/morvane_db.ini");

    // A quote inside a path is doubled, so that the path cannot close its
    // quotes early and add a switch of its own: the converter reads the
    // folder as it is named, and no /TRACE or other folder.
    fields["OUTFILESDIR"] = "/tmp/x\" /TRACE /LOG=\"y";
    line = composeCmdLine(inputs(fields), true, false, false);
    EXPECT_TRUE(line.arguments.contains("/DIR=\"/tmp/x\"\" /TRACE /LOG=\"\"y\""));
    Parsed quote(line);
    ASSERT_EQ(quote.result, 0) << quote.parser->GetErrorText();
    EXPECT_EQ(quote.value("/DIR"), "/tmp/x\" /TRACE /LOG=\"y");
    EXPECT_EQ(quote.value("/TRACE"), "<none>");
    EXPECT_EQ(quotedPath("a\"b"), "\"a\"\"b\"");
}

TEST(CommandLine, LauncherLines)
{
    Fields fields = base();
    fields["SERVER_NAME"] = "db1";
    CmdLineInputs in = inputs(fields);
    in.importArguments = {"table", "import"};
    CommandLine line = composeCmdLine(in, false, false, false);
    EXPECT_EQ(line.program, "/opt/morvane/bin/VQImLA");
    EXPECT_EQ(line.arguments, QStringList({"/BAT=/r/morvane_all.sh", "/ARG=table;import;", "/RPT", "/H=db1",
                                           "/D=PostgreSQL", "/RPT_DIR=reports"}));
    fields["HOST"] = "127.0.0.1";
    fields["RPTFILENAME"] = "";
    in = inputs(fields);
    line = composeCmdLine(in, false, true, true);
    EXPECT_EQ(line.arguments, QStringList({"/BAT=/r/morvane_all.sh", "/ARG=", "/RPT", "/H=127.0.0.1", "/D=PostgreSQL"}));
    fields.remove("HOST");
    fields.remove("SERVER_NAME");
    EXPECT_FALSE(composeCmdLine(inputs(fields), false, false, false).oneLine().contains("/H="));
}

TEST(CommandLine, MaskingAndProgramPaths)
{
    // Only a whole argument that is a password switch is masked: user
    // names stay readable, and a path holding "/P=" or "/U=" is no switch.
    const struct {
        const char* argument;
        const char* shown;
    } cases[] = {
        {"/P=abc", "/P=***"},
        {"/TP=12", "/TP=**"},
        {"/tp=x", "/tp=*"},
        {"/PWD=k", "/PWD=*"},
        {"/TU=me", "/TU=me"},
        {"/U=alice", "/U=alice"},
        {"/U=", "/U="},
        {"/P=", "/P="},
        {"/TARGET=PostgreSQL", "/TARGET=PostgreSQL"},
        {"/DIR=\"/home/x/P=1/U=me\"", "/DIR=\"/home/x/P=1/U=me\""},
        {"/PRJF=\"/srv/TP=2/morvane.xml\"", "/PRJF=\"/srv/TP=2/morvane.xml\""},
        {"x/TP=12", "x/TP=12"},
        {"/RPT", "/RPT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskArguments({c.argument}), QStringList({c.shown})) << c.argument;
    CmdLineInputs in = inputs(base());
    in.targetOptions = {{"TU", "me"}};
    const CommandLine shown = composeCmdLine(in, true, false, true);
    EXPECT_EQ(shown.arguments, composeCmdLine(in, true, false, false).arguments);
    EXPECT_TRUE(shown.arguments.contains("/TU=me"));
    const QStringList plain = {"/IMPS=Unix", "/RPT"};
    EXPECT_EQ(maskArguments(plain), plain);
    in.wizardProgram = "MorvaneWzd";
    EXPECT_EQ(composeCmdLine(in, true, false, false).program, "Morvane");
}

TEST(CommandLine, SavedLauncherLine)
{
    morvane::testing::TempDir dir;
    Fields fields = base();
    fields["OUTFILESDIR"] = QString::fromStdString(dir.path().string());
    fields["HOST"] = "h";
    CmdLineInputs in = inputs(fields);
    in.importArguments = {"all"};
    QString asked;
    ASSERT_TRUE(saveImportCommandLine(in, [&](QString const& folder) {
        asked = folder;
        return true;
    }));
    EXPECT_EQ(asked, fields["OUTFILESDIR"].toString());
    QFile file(fields["OUTFILESDIR"].toString() + "/morvane_imp_cmd.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), composeCmdLine(in, false, false, false).oneLine());
    file.close();
    removeImportCommandLine(in);
    EXPECT_FALSE(file.exists());
    removeImportCommandLine(in);  // a missing file is no error

    // Refused by the access check: nothing written.
    EXPECT_FALSE(saveImportCommandLine(in, [](QString const&) { return false; }));
    EXPECT_FALSE(file.exists());
    // A folder that cannot hold the file.
    fields["OUTFILESDIR"] = QString::fromStdString((dir.path() / "missing" / "deeper").string());
    EXPECT_FALSE(saveImportCommandLine(inputs(fields), {}));
}
