#include "OptionManager.h"

#include "testing/OptionsTestSupport.h"

#include "ini/OptionIniReader.h"
#include "scramble/PasswordScramble.h"
#include "scramble/PasswordScrambleKey.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

QByteArray scrambled(const std::string& password)
{
    std::string out;
    EncryptPassword(out, password, morvane::scramble::kKey);
    return QByteArray::fromStdString(out);
}

// Runs the check in this process, or for the superuser in a child that has
// become the user "nobody"; the check's result, 0 when all held.
int runAsOrdinaryUser(const std::function<int()>& check)
{
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

class OptionsIniFileTest : public OptionStoreTest {
protected:
    void SetUp() override
    {
        OptionStoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("morvane_db.ini");
        store.setIniFilePath(path);
    }

    // The fixture project file with a scrambled Oracle password.
    void writeFixture()
    {
        QByteArray text = readAll(fixture("morvane_db.ini.in"));
        text.replace("@PWD@", scrambled("tiger"));
        ASSERT_TRUE(writeAll(path, text));
    }

    QTemporaryDir dir;
    QString path;
    OptionManager store{fixture("catalogue.xml"), nullptr};
};

} // namespace

TEST_F(OptionsIniFileTest, ReadingMatchesSectionsAndKeysInAnyCaseAndUnscramblesPasswords)
{
    writeFixture();
    store.readIniFile();
    EXPECT_TRUE(store.isValidIni());
    EXPECT_EQ(store.getOptionValue("IMPORT_ORDER", false), "Ready");
    EXPECT_EQ(store.getOptionValue("ORACLE_UID", false), "scott");
    EXPECT_EQ(store.getOptionValue("ORACLE_PWD", false), "tiger");
    EXPECT_TRUE(store.getOptionExistsInFile("ORACLE_PWD"));
    EXPECT_EQ(store.getOptionValue("TEXT_FILES_FORMAT", false), "TAB delimited");
    EXPECT_FALSE(store.getOptionExistsInFile("IMPORTSYSTEM"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OptionsIniFileTest, ChangingTwoOptionsRewritesOnlyTheirKeysOwnerOnly)
{
    writeFixture();
    ::chmod(QFile::encodeName(path).constData(), 0644);
    store.readIniFile();
    ASSERT_TRUE(store.setOptionValue("IMPORT_ORDER", "Clean"));
    ASSERT_TRUE(store.setOptionValue("TEXT_FILES_FORMAT", "Column delimited (CSV)"));
    ASSERT_TRUE(store.writeIniFile());

    QByteArray expected = "[common]\nimport_order=Clean\nTEXT_FILES_FORMAT=CSV\nUNKNOWN_KEY=kept as is\n"
                          "SELECTED_PROJECT=elsewhere\n\n[Data]\nTEXT_FILES_FORMAT=CSV\n\n[oracle]\nuid=scott\npwd=" +
                          scrambled("tiger") + "\n\n[THIRD_PARTY]\nHOST=db.example\n";
    EXPECT_EQ(readAll(path), expected);
    EXPECT_EQ(fileMode(path), 0600u);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"morvane_db.ini"}));
    for (const WzdOption* o : store.allOptions())
        EXPECT_FALSE(o->changed) << o->nameWzd.toStdString();

    // The converter's own reader takes the file as written.
    OptionIniReader reader;
    ASSERT_TRUE(reader.ParseIniFile(path.toStdString()));
    EXPECT_EQ(reader.GetIniValue("COMMON", "IMPORT_ORDER"), "Clean");
    EXPECT_EQ(reader.GetIniValue("DATA", "TEXT_FILES_FORMAT"), "CSV");
    EXPECT_EQ(reader.GetIniValue("THIRD_PARTY", "HOST"), "db.example");
    std::string password;
    ASSERT_TRUE(DecryptPassword(password, reader.GetIniValue("ORACLE", "PWD").c_str(),
                                morvane::scramble::kReversedKey));
    EXPECT_EQ(password, "tiger");
}

TEST_F(OptionsIniFileTest, FirstWriteHoldsEveryStoredOptionInConverterForm)
{
    store.readIniFile();  // no file: catalogue defaults in display form
    EXPECT_EQ(store.getOptionValue("IMPORTSYSTEM", false), "Unix");
    store.setOptionValue("RUN_IMPORT", "true");
    store.setOptionValue("PLAIN_BOOL", "FALSE");
    store.setOptionValue("ORACLE_PWD", "tiger");
    store.setOptionValue("AZURE_PWD", "azure secret");
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_EQ(fileMode(path), 0600u);

    OptionIniReader reader;
    ASSERT_TRUE(reader.ParseIniFile(path.toStdString()));
    EXPECT_EQ(reader.GetIniValue("_WZD_COMMON", "RUN_IMPORT"), "Yes");
    EXPECT_EQ(reader.GetIniValue("COMMON", "PLAIN_BOOL"), "No");
    EXPECT_EQ(reader.GetIniValue("COMMON", "IMPORT_SYSTEM"), "Unix");
    EXPECT_EQ(reader.GetIniValue("COMMON", "IMPORT_ORDER"), "Fast");
    EXPECT_EQ(reader.GetIniValue("DATA", "TEXT_FILES_FORMAT"), "CSV");
    // Only the sections the converter unscrambles hold scrambled passwords.
    EXPECT_EQ(reader.GetIniValue("MSAZURESQL", "PWD"), "azure secret");
    EXPECT_NE(reader.GetIniValue("ORACLE", "PWD"), "tiger");
    const QByteArray text = readAll(path);
    EXPECT_FALSE(text.contains("NEVER_STORED"));
    // Without an Oracle source the Oracle-only option is left out.
    EXPECT_FALSE(text.contains("ORACLE_GET_CHAR_COLUMN_SIZE"));
    // The two late sections come after every other.
    EXPECT_TRUE(text.endsWith("[POSTGRESPRO]\nHOST=pg\n\n[SINGLESTOREDB]\nHOST=ss\n")) << text.toStdString();
    EXPECT_FALSE(text.endsWith("\n\n"));

    // Read back into a fresh store: the same values as before.
    OptionManager again(fixture("catalogue.xml"), nullptr);
    again.setIniFilePath(path);
    again.readIniFile();
    for (const WzdOption* o : store.allOptions()) {
        if (o->sectionName == "NULL" || o->nameWzd == "ORACLE_GET_CHAR_COLUMN_SIZE")
            continue;
        // A switch comes back in the file's words ("Yes", "No") with the
        // same truth.
        if (o->type == "BOOL")
            EXPECT_EQ(optionTextToBool(again.getOptionValue(o->nameWzd, false)), optionTextToBool(o->value))
                << o->nameWzd.toStdString();
        else
            EXPECT_EQ(again.getOptionValue(o->nameWzd, false), o->value) << o->nameWzd.toStdString();
    }
}

TEST_F(OptionsIniFileTest, ExistingLateSectionsStayInPlace)
{
    ASSERT_TRUE(writeAll(path, "[POSTGRESPRO]\nHOST=old\n\n[COMMON]\nIMPORT_ORDER=Fast\n"));
    store.readIniFile();
    store.setOptionValue("PGPRO_HOST", "new");
    store.setOptionValue("SINGLESTORE_HOST", "s2");
    store.setOptionValue("OUTPUT_DIR", "/o");
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_EQ(readAll(path), "[POSTGRESPRO]\nHOST=new\n\n[COMMON]\nIMPORT_ORDER=Fast\nDIR=/o\n\n[SINGLESTOREDB]\nHOST=s2\n");
}

TEST_F(OptionsIniFileTest, OracleOnlyOptionIsWrittenForAnOracleSource)
{
    store.setSourceDbmsNameProvider([] { return QString("Oracle"); });
    store.setOptionValue("ORACLE_GET_CHAR_COLUMN_SIZE", "GET VALUE FROM DATA LENGTH");
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_TRUE(readAll(path).contains("[DDL]\nSTATEMENT_DELIMITER=;\nORACLE_GET_CHAR_COLUMN_SIZE=BYTE\n"));
}

TEST_F(OptionsIniFileTest, BackslashesAreKeptAsWrittenUnderEveryKey)
{
    ASSERT_TRUE(writeAll(path, "[COMMON]\nDIR=\\\\srv\\\\share\nBIN=a\\\\b\nSCRIPTS_DIR=c\\\\d\n"));
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "\\\\srv\\\\share");
    EXPECT_EQ(store.getOptionValue("BIN_DIR", false), "a\\\\b");
    EXPECT_EQ(store.getOptionValue("SCRIPTS_DIR", false), "c\\\\d");
    // A write and a read keep them: no halving per cycle.
    store.setOptionValue("SCRIPTS_DIR", store.getOptionValue("SCRIPTS_DIR", false));
    ASSERT_TRUE(store.writeIniFile());
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("SCRIPTS_DIR", false), "c\\\\d");
}

TEST_F(OptionsIniFileTest, CommentsOnlyFileChangesNoValue)
{
    store.setOptionValue("OUTPUT_DIR", "/kept");
    ASSERT_TRUE(writeAll(path, "; nothing here\n# nor here\n\n"));
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "/kept");
    EXPECT_TRUE(store.isValidIni());
}

TEST_F(OptionsIniFileTest, ValidityFollowsTheFileLastRead)
{
    // A broken file of one project must not block the next project, whose
    // file is missing or holds only comments.
    for (const char* next : {static_cast<const char*>(nullptr), "; only a comment\n"}) {
        ASSERT_TRUE(writeAll(path, "garbage\n"));
        store.readIniFile();
        ASSERT_FALSE(store.isValidIni());
        const QString other = dir.filePath(next ? "commented.ini" : "missing.ini");
        if (next) {
            ASSERT_TRUE(writeAll(other, next));
        }
        store.setIniFilePath(other);
        store.readIniFile();
        EXPECT_TRUE(store.isValidIni()) << (next ? next : "missing");
        store.setIniFilePath(path);
    }
}

TEST_F(OptionsIniFileTest, UserChangesSurviveARead)
{
    ASSERT_TRUE(writeAll(path, "[COMMON]\nDIR=/from/file\nIMPORT_ORDER=Clean\n"));
    store.setOptionValue("OUTPUT_DIR", "/typed");
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "/typed");
    EXPECT_EQ(store.getOptionValue("IMPORT_ORDER", false), "Clean");
}

TEST_F(OptionsIniFileTest, TargetOfTheFileSetsThePerTargetDefaults)
{
    ASSERT_TRUE(writeAll(path, "[COMMON]\nTARGET=Microsoft SQL Server\n[DDL]\nSTATEMENT_DELIMITER=;;\n"));
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("STATEMENT_DELIMITER", false), "GO");
    // A target direction set by the target page wins over the file's.
    store.setTargetDirection("Pervasive.SQL");
    store.getOption("STATEMENT_DELIMITER")->changed = false;
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("STATEMENT_DELIMITER", false), "#");
}

TEST_F(OptionsIniFileTest, ParseErrorsNameTheLineAndWriteNothing)
{
    const struct {
        const char* text;
        const char* error;
        int line;
    } cases[] = {
        {"[COMMON]\nDIR=/a\n[DDL\n", "unmatched '['", 3},
        {"[COMMON]\nno equals sign\n", "'=' character not found in line", 2},
        {"[COMMON]\n=value\n", "key expected", 2},
        // A key before the first section named as a later section (a key or
        // a section header written twice is read: below).
        {"COMMON=1\n[common]\nBIN=/b\n", "duplicate section name", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(writeAll(path, c.text));
        messages.clear();
        store.setOptionValue("OUTPUT_DIR", "/unsaved");
        store.readIniFile();
        EXPECT_FALSE(store.isValidIni());
        EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "/unsaved");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].first, OptionManager::MessageKind::Critical);
        EXPECT_TRUE(messages[0].second.startsWith(
            QString("Options file %1 couldn't be read because error %2 on line %3. Please remove the error from "
                    "the options file and proceed with the conversion. <br>If you have additional questions, "
                    "see docs/wizard-options.md on the options file.")
                .arg(path, c.error, QString::number(c.line))))
            << messages[0].second.toStdString();

        EXPECT_FALSE(store.writeIniFile());
        EXPECT_EQ(readAll(path), QByteArray(c.text));
        EXPECT_FALSE(store.isValidIni());
        // The next good read makes the file valid again.
        ASSERT_TRUE(writeAll(path, "[COMMON]\nBIN=/b\n"));
        store.readIniFile();
        EXPECT_TRUE(store.isValidIni());
    }
}

// A file the converter reads with a key or a section header written twice
// is read as the converter reads it (the value written last), each repeat
// is named with the line that wins, and the file is written back with each
// key once.
TEST_F(OptionsIniFileTest, AKeyWrittenTwiceTakesItsLastValueAndIsWrittenBackOnce)
{
    ASSERT_TRUE(writeAll(path, "[common]\nimport_order=Clean\nDIR=/first\n[oracle]\nuid=scott\nUID=tiger\n"
                               "[COMMON]\nDir=/last\n"));
    store.readIniFile();
    EXPECT_TRUE(store.isValidIni());
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "/last");
    EXPECT_EQ(store.getOptionValue("ORACLE_UID", false), "tiger");
    EXPECT_EQ(store.getOptionValue("IMPORT_ORDER", false), "Clean");
    ASSERT_EQ(messages.size(), 3);
    // In the order the repeats are met.
    const QString lines[] = {
        QString("Options file %1: key UID is written 2 times in section [oracle] (lines 5 and 6); the value on line 6 "
                "is used.").arg(path),
        QString("Options file %1: section [common] stands on lines 1 and 7; its keys are read as one section.").arg(path),
        QString("Options file %1: key Dir is written 2 times in section [common] (lines 3 and 8); the value on line 8 "
                "is used.").arg(path),
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i].first, OptionManager::MessageKind::Warning);
        EXPECT_EQ(messages[i].second.toStdString(), lines[i].toStdString());
    }

    // Written back unchanged and after a change: each key once, with the
    // value that was read.
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_EQ(readAll(path), "[common]\nimport_order=Clean\nDIR=/last\n\n[oracle]\nuid=tiger\n");
    ASSERT_TRUE(store.setOptionValue("OUTPUT_DIR", "/changed"));
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_EQ(readAll(path), "[common]\nimport_order=Clean\nDIR=/changed\n\n[oracle]\nuid=tiger\n");
    OptionIniReader reader;
    ASSERT_TRUE(reader.ParseIniFile(path.toStdString()));
    EXPECT_EQ(reader.GetIniValue("COMMON", "DIR"), "/changed");
    EXPECT_EQ(reader.GetIniValue("ORACLE", "UID"), "tiger");
}

TEST_F(OptionsIniFileTest, AFailedWriteKeepsTheOldFileAndTheChanges)
{
    ASSERT_TRUE(writeAll(path, "[COMMON]\nDIR=/old\n"));
    store.readIniFile();
    store.setOptionValue("OUTPUT_DIR", "/new");
    // A folder the writer may read but not write; the superuser writes
    // anywhere, so then the write runs as an ordinary user.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    const int failures = runAsOrdinaryUser([&] {
        int failed = 0;
        failed |= store.writeIniFile() ? 1 : 0;
        failed |= readAll(path) == "[COMMON]\nDIR=/old\n" ? 0 : 2;
        failed |= messages.size() == 1 && messages[0].first == OptionManager::MessageKind::Critical &&
                          messages[0].second ==
                              QString("Options file %1 couldn't be written: Permission denied.").arg(path)
                      ? 0
                      : 4;
        // The change is still to be written.
        failed |= store.getOption("OUTPUT_DIR")->changed ? 0 : 8;
        return failed;
    });
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_EQ(readAll(path), "[COMMON]\nDIR=/new\n");
}

TEST_F(OptionsIniFileTest, ThePreviewCopyIsWrittenWholeAndLeavesTheChangesForTheProject)
{
    writeFixture();
    store.readIniFile();
    store.setOptionValue("OUTPUT_DIR", "/changed");
    ASSERT_TRUE(QDir(dir.path()).mkdir("dmtmp"));
    const QString copy = dir.filePath("dmtmp/morvane_db.ini");
    store.setIniFilePath(copy);
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_EQ(fileMode(copy), 0600u);
    OptionIniReader reader;
    ASSERT_TRUE(reader.ParseIniFile(copy.toStdString()));
    EXPECT_EQ(reader.GetIniValue("COMMON", "DIR"), "/changed");
    EXPECT_EQ(reader.GetIniValue("COMMON", "IMPORT_SYSTEM"), "Unix");
    EXPECT_EQ(reader.GetIniValue("COMMON", "UNKNOWN_KEY"), "kept as is");

    // The project's own write still carries the change.
    store.setIniFilePath(path);
    ASSERT_TRUE(store.writeIniFile());
    OptionIniReader project;
    ASSERT_TRUE(project.ParseIniFile(path.toStdString()));
    EXPECT_EQ(project.GetIniValue("COMMON", "DIR"), "/changed");
    EXPECT_EQ(project.GetIniValue("COMMON", "IMPORT_SYSTEM"), "");
}

TEST_F(OptionsIniFileTest, UnrestorablePasswordsAreReportedWithoutTheirText)
{
    store.setOptionValue("ORACLE_PWD", QString::fromUtf8("pässwort"));
    store.setOptionValue("AZURE_PWD", QString::fromUtf8("frei wählbar"));  // stored as typed: restorable
    ASSERT_TRUE(store.writeIniFile());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].first, OptionManager::MessageKind::Warning);
    EXPECT_TRUE(messages[0].second.contains("ORACLE"));
    EXPECT_FALSE(messages[0].second.contains(QString::fromUtf8("pässwort")));

    messages.clear();
    store.setOptionValue("ORACLE_PWD", "plain ascii ~");
    ASSERT_TRUE(store.writeIniFile());
    EXPECT_TRUE(messages.isEmpty());
    OptionManager again(fixture("catalogue.xml"), nullptr);
    again.setIniFilePath(path);
    again.readIniFile();
    EXPECT_EQ(again.getOptionValue("ORACLE_PWD", false), "plain ascii ~");
    EXPECT_EQ(again.getOptionValue("AZURE_PWD", false), QString::fromUtf8("frei wählbar"));
}

TEST_F(OptionsIniFileTest, BrokenScrambledPasswordsReadEmpty)
{
    ASSERT_TRUE(writeAll(path, "[ORACLE]\nPWD=abc\n[_WZD_SOURCE_DB]\nPWD=zz\n"));
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("ORACLE_PWD", QString("x")), "");
    EXPECT_TRUE(store.isValidIni());
}

TEST_F(OptionsIniFileTest, NoFileResetsTheStoreToItsDefaults)
{
    store.setOptionValue("OUTPUT_DIR", "/x");
    store.setTargetDirection("Microsoft SQL Server");
    store.readIniFile();
    EXPECT_EQ(store.getOptionValue("OUTPUT_DIR", false), "");
    EXPECT_EQ(store.getOptionValue("IMPORTSYSTEM", false), "Unix");
    EXPECT_EQ(store.getOptionValue("STATEMENT_DELIMITER", false), "GO");
}
