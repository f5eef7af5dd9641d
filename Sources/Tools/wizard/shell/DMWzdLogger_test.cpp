#include "shell/DMWzdLogger.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using MorvaneDMWzd::DMWzdLogger;

namespace {

QByteArray contents(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DMWzdLogger, WritesOnlyWhileItsFileIsOpen)
{
    morvane::testing::TempDir dir;
    DMWzdLogger& log = DMWzdLogger::getInstance();
    const auto first = dir / "first.trc";
    ASSERT_TRUE(log.open(QString::fromStdString(first.string()), QIODevice::WriteOnly | QIODevice::Append));
    EXPECT_GE(DMWzdLogger::descriptor(), 0);
    log << "one " << QString::fromUtf8("\xc3\xa9") << "\n";
    EXPECT_EQ(contents(first), "one \xc3\xa9\n");  // flushed at once

    // A folder that does not exist: the open fails and writes are dropped.
    EXPECT_FALSE(log.open(QString::fromStdString((dir / "missing/x.trc").string()), QIODevice::WriteOnly));
    EXPECT_EQ(DMWzdLogger::descriptor(), -1);
    log << "lost\n";
    EXPECT_EQ(contents(first), "one \xc3\xa9\n");

    const auto second = dir / "second.trc";
    ASSERT_TRUE(log.open(QString::fromStdString(second.string()), QIODevice::WriteOnly));
    log << "two\n";
    EXPECT_EQ(contents(second), "two\n");
}
