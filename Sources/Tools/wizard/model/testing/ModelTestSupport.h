// Support of the object model's tests: a private HOME with a source
// connector of a chosen DBMS (the nodes ask it for the source version),
// catalogue rows and reads made in one line, the XML a node writes, and
// canned column lists for the table loader.
#pragma once

#include "connector/DbStruct.h"
#include "dbms/DBMSTypes.h"
#include "testing/WizardTestSupport.h"

#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

#include <string>

namespace MorvaneDMWzd {
class DMAbstractObject;
class DMDatabase;
}

namespace MorvaneDMWzd::testing {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The connector's source DBMS.
    void setSource(std::int64_t dbmsType);
    // Columns the collector hands out by "schema.table".
    QMap<QString, QString> columns;
    QStringList columnRequests;

    std::unique_ptr<WizardHome> home;
};

DbObject row(const QString& name, std::uint8_t subtype = 0, const QString& unique = {}, const QString& display = {},
             const QString& table = {});
// "Tables" -> {"HR": [EMP, DEPT]} in one call: schema "" holds objects
// without schema.
DbStruct::DbTypedObjectData typed(const QMap<QString, QList<DbObject>>& schemas, const QString& error = {});
// The element a node writes, auto-formatted as the project file is.
std::string written(DMAbstractObject* node);

} // namespace MorvaneDMWzd::testing
