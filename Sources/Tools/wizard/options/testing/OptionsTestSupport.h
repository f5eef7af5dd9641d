// Shared helpers of the option store's tests: the fixture catalogue, a
// store over it, the messages the store shows, and small file helpers.
#pragma once

#include "OptionManager.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <sys/stat.h>

namespace MorvaneDMWzd::testing {

inline QString fixture(const char* name)
{
    return QString(MORVANE_FIXTURES_DIR) + "/" + name;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline unsigned fileMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Captures the store's messages instead of showing message boxes.
class OptionStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OptionManager::setMessageSink([this](OptionManager::MessageKind kind, const QString& text) {
            messages.append({kind, text});
        });
    }
    void TearDown() override { OptionManager::setMessageSink({}); }

    QList<QPair<OptionManager::MessageKind, QString>> messages;
};

} // namespace MorvaneDMWzd::testing
