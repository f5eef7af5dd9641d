// Support of the table-data, table and naming groups' tests: the program's
// one option store over the shipped catalogue, reset for every test, with
// an options file in a folder of the test's own, and the converter's own
// reader over what the store wrote.
#pragma once

#include "OptionManager.h"
#include "testing/WidgetTestApp.h"

#include "ini/OptionIniReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MorvaneDMWzd::testing {

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        widgetApplication();
        OptionManager::setMessageSink([this](OptionManager::MessageKind, const QString& text) { messages.append(text); });
        // The program's one store, over the shipped table whatever an earlier
        // test of this program created it over.
        delete OptionManager::getInstance(QString(), nullptr);
        store = OptionManager::getInstance(QStringLiteral(":/options/options.xml"), nullptr);
        ASSERT_TRUE(dir.isValid());
        store->loadFromXML();
        store->setIniFilePath(dir.filePath(QStringLiteral("morvane_db.ini")));
        // No file yet: every value its catalogue default, in the form the
        // editors show.
        store->readIniFile();
    }
    void TearDown() override { OptionManager::setMessageSink({}); }

    QString value(const char* name) { return store->getOptionValue(QString::fromLatin1(name), QString()); }
    void set(const char* name, const QString& text) { store->setOptionValue(QString::fromLatin1(name), text); }

    // Writes the options file and reads it with the converter's reader.
    std::unique_ptr<OptionIniReader> written()
    {
        EXPECT_TRUE(store->writeIniFile()) << messages.join('\n').toStdString();
        auto reader = std::make_unique<OptionIniReader>();
        EXPECT_TRUE(reader->ParseIniFile(store->iniFilePath().toStdString()));
        return reader;
    }
    // The store as a new session of the project finds it: defaults, then the
    // file written before.
    void reopen()
    {
        store->loadFromXML();
        store->readIniFile();
    }

    OptionManager* store = nullptr;
    QTemporaryDir dir;
    QStringList messages;
};

template <typename T>
T* editor(OptionGroup& group, const char* option)
{
    auto* widget = qobject_cast<T*>(group.optionWidget(QString::fromLatin1(option)));
    EXPECT_NE(widget, nullptr) << option;
    return widget;
}

// A key of the written file as the converter reads it; "<none>" when the
// file does not hold the key.
inline std::string fileValue(const OptionIniReader& reader, const char* section, const char* key)
{
    Vqe::U8CString text;
    if (!reader.GetIniValueIfExists(section, key, text))
        return "<none>";
    return text.c_str();
}

inline DB_VERSION_INFO target(std::int64_t type, std::int64_t subType = VQDB_DB_SUB_TYPE_UNKNOWN)
{
    DB_VERSION_INFO version;
    version.dbmsType = type;
    version.dbmsSubType = subType;
    return version;
}

} // namespace MorvaneDMWzd::testing
