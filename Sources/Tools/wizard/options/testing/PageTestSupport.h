// Support of the options page's tests: the single option store over the
// shipped option table with every value back at its default, the widget
// application, expert mode off, and no wizard connector left behind.
#pragma once

#include "OptionManager.h"
#include "connector/DBConnector.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "testing/WidgetTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QWidget>

namespace MorvaneDMWzd::testing {

class PageTest : public ::testing::Test {
protected:
    // Before the widgets the derived fixtures hold as members.
    PageTest()
    {
        widgetApplication();
        store = OptionManager::getInstance(":/options/options.xml", nullptr);
        store->loadCatalogue(":/options/options.xml");
    }
    void SetUp() override
    {
        RegistrySettings::expertMode = false;
        RegistrySettings::previewConversion = false;
    }
    void TearDown() override
    {
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        RegistrySettings::expertMode = false;
    }
    // A real connector without a connection: the groups reach the source
    // model's database node through it.
    DBConnector* connector()
    {
        if (!DMWizard::m_dbConnector)
            DMWizard::m_dbConnector = new DBConnector(nullptr);
        return DMWizard::m_dbConnector;
    }
    QString value(const char* name) { return store->getOptionValue(QString::fromLatin1(name), QString()); }
    void set(const char* name, const QString& text) { store->setOptionValue(QString::fromLatin1(name), text); }

    OptionManager* store = nullptr;
};

} // namespace MorvaneDMWzd::testing

#include "connector/DbStruct.h"
#include "model/DMDatabase.h"

#include <memory>

namespace MorvaneDMWzd::testing {

// Keeps a picture of the widget under the build's "wizard-screens" folder.
inline void keepScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = QStringLiteral(MORVANE_BIN_DIR) + "/../wizard-screens";
    QDir().mkpath(folder);
    widget->grab().save(folder + "/" + name + ".png");
}

// A source model as the connector builds it from a catalogue read: per
// object type, per schema, the objects' names.
inline std::unique_ptr<DMDatabase> sourceModel(const QMap<QString, QMap<QString, QStringList>>& types)
{
    DbStruct read;
    for (auto type = types.cbegin(); type != types.cend(); ++type)
        for (auto schema = type.value().cbegin(); schema != type.value().cend(); ++schema)
            for (const QString& name : schema.value())
                read[type.key()].schemas[schema.key()].objects.append(DbObject{name, 0, name, QString(), QString()});
    return std::make_unique<DMDatabase>(read, nullptr);
}

} // namespace MorvaneDMWzd::testing
