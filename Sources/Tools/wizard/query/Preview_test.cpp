// The preview run with stand-in converters: which script is read, what is
// left in the scratch folder, Terminate, a converter that cannot start, and
// a line whose password travels in the environment.
#include "query/DBCollector.h"
#include "runs/CommandLine.h"
#include "testing/WizardTestSupport.h"
#include "widgets/QDialogEx.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::WizardHome;

namespace {

// A converter stand-in: a shell script that records its arguments and its
// password variable's presence, then runs the given commands in the
// scratch folder.
CommandLine fake(const WizardHome& home, const QString& scratch, const QString& body)
{
    const QString path = home.qpath() + "/fake-converter.sh";
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + home.qpath() + "/argv.txt'\ncd '" + scratch + "' || exit 1\n" +
                  body + "\n")
                     .toUtf8());
    script.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CommandLine line;
    line.program = path;
    line.arguments = QStringList{"/DIR=" + scratch};
    return line;
}

QString scratchOf(const WizardHome& home)
{
    const QString scratch = home.qpath() + "/project/dmtmp";
    QDir().mkpath(scratch);
    return scratch;
}

} // namespace

TEST(Preview, TheObjectsScriptIsReadAndOnlyLogsRemain)
{
    WizardHome home;
    const QString scratch = scratchOf(home);
    struct Case {
        QString writes;
        QString path;
        QString expected;
    } cases[] = {
        {"echo emp > emp.sql; echo dept > dept.sql", "Tables\nEMP", "emp\n"},
        {"echo e > e.sql; echo dept > dept.sql", "Tables\nE", "e\n"},
        {"echo out > public.anything.sql", "Views\npublic\nanything", "out\n"},
        {"echo none > notes.txt", "Views\nv", DBCollector::kFailed},
        {"echo a > a.sql; echo b > b.sql", "Views\nv", DBCollector::kFailed},
        // A run that failed on the object still writes its header script:
        // that is not the object's text, the conversion's error is.
        {"echo 'CREATE OR REPLACE LANGUAGE plpgsql;' > plpgsql.sql; "
         "printf 'Converting view v\\nError: view v: syntax error at \"x\"\\n' > conversion.log",
         "Views\nv", QString(DBCollector::kFailed) + "\n\nError: view v: syntax error at \"x\""},
    };
    for (const Case& c : cases) {
        QDir(scratch).removeRecursively();
        QDir().mkpath(scratch);
        const QString result = DBCollector::runPreview(
            scratch, fake(home, scratch, c.writes + "; echo trace > run.log; echo x > morvane.xml"), c.path, nullptr);
        EXPECT_EQ(result, c.expected) << c.writes.toStdString();
        if (!result.startsWith(DBCollector::kFailed))
            EXPECT_EQ(QDir(scratch).entryList(QDir::Files), QStringList{"run.log"}) << c.writes.toStdString();
    }
}

TEST(Preview, TerminateKillsAHangingConverterAndAStartFailureEndsTheWait)
{
    WizardHome home;
    const QString scratch = scratchOf(home);
    QDialogEx dialog(nullptr);
    dialog.setTerminateEnabled(true);
    dialog.show();
    QTimer::singleShot(300, &dialog, [&] {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Terminate")
                button->click();
    });
    QElapsedTimer timer;
    timer.start();
    const QString stopped = DBCollector::runPreview(scratch, fake(home, scratch, "exec sleep 60"), "Views\nv", &dialog);
    EXPECT_EQ(stopped, DBCollector::kStopped);
    EXPECT_LT(timer.elapsed(), 30000);

    CommandLine missing;
    missing.program = home.qpath() + "/no-such-converter";
    EXPECT_EQ(DBCollector::runPreview(scratch, missing, "Views\nv", nullptr), DBCollector::kFailed);
}

TEST(Preview, PasswordsGoInTheEnvironmentNotTheArguments)
{
    WizardHome home;
    const QString scratch = scratchOf(home);
    CmdLineInputs in;
    in.field = [](const QString& name) -> QVariant {
        if (name == "SOURCEDATABASE_USERPASSWORD")
            return "s3cret;pw";
        if (name == "PROJECT_DIR")
            return "/tmp/p";
        return {};
    };
    CommandLine line = composeCmdLine(in, true, true, false);
    EXPECT_FALSE(line.arguments.join(" ").contains("s3cret"));
    CommandLine run = fake(home, scratch, "echo \"$MORVANE_PASSWORD_SEEN\" > /dev/null; echo v > v.sql");
    run.arguments = line.arguments;
    run.environment = line.environment;
    EXPECT_EQ(DBCollector::runPreview(scratch, run, "Views\nv", nullptr), "v\n");
    QFile argv(home.qpath() + "/argv.txt");
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    const QByteArray recorded = argv.readAll();
    EXPECT_FALSE(recorded.contains("s3cret")) << recorded.constData();
    EXPECT_TRUE(recorded.contains("dmtmp")) << recorded.constData();
}
