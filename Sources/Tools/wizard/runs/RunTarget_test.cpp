// The record of a run's target in the results folder: read back as written,
// bound to its run id, never taken from a file of another kind; and the
// comparison that decides whether an import goes where the page says.
#include "runs/RunTarget.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

RunTarget pg(QString const& database, QString const& host = "127.0.0.1")
{
    return {"PostgreSQL", {{"HOST", host}, {"PORT", "5433"}, {"DATABASE", database}}};
}

} // namespace

TEST(RunTarget, TheRecordIsReadBackWithItsRunId)
{
    morvane::testing::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    EXPECT_FALSE(readRunTarget(folder).found);
    // A value with a line break or an "=" stays one value.
    const RunTarget written{"PostgreSQL", {{"HOST", "db=host"}, {"PORT", "5433"}, {"DATABASE", "two\nlines"}}};
    QString error;
    ASSERT_TRUE(writeRunTarget(folder, "abc123", written, &error)) << error.toStdString();
    const RunTargetRecord read = readRunTarget(folder);
    ASSERT_TRUE(read.found);
    EXPECT_EQ(read.runId, "abc123");
    EXPECT_TRUE(read.target.sameAs(written));
    EXPECT_EQ(read.target.values.size(), 3);
    removeRunTarget(folder);
    EXPECT_FALSE(readRunTarget(folder).found);

    // A file of another kind under the record's name is none.
    QFile other(folder + "/" + kRunTargetFile);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("run=abc123\ndbms=PostgreSQL\n");
    other.close();
    EXPECT_FALSE(readRunTarget(folder).found);
}

TEST(RunTarget, TheSameTargetIsTheSameDbmsAndValues)
{
    const struct {
        RunTarget other;
        bool same;
    } cases[] = {
        {pg("shop"), true},
        // Another name of the same machine is another target: the
        // record keeps what the page said.
        {pg("shop", "localhost"), false},
        {pg("other"), false},
        {pg("Shop"), false},
        {{"MariaDB", pg("shop").values}, false},
        {{"PostgreSQL", {{"HOST", "127.0.0.1"}, {"DATABASE", "shop"}}}, false},
        {{"PostgreSQL", {{"HOST", "127.0.0.1"}, {"PORT", "5434"}, {"DATABASE", "shop"}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.describe().toStdString());
        EXPECT_EQ(pg("shop").sameAs(c.other), c.same);
    }
    // A host name in any letter case is the same host.
    EXPECT_TRUE(pg("shop", "Db.Example").sameAs(pg("shop", "db.example")));
    EXPECT_EQ(pg("shop").describe(), "PostgreSQL, host 127.0.0.1, port 5433, database shop");
}
