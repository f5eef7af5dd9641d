#include "model/testing/ModelTestSupport.h"

#include "connector/DBConnector.h"
#include "model/DMAbstractObject.h"
#include "shell/DMWizard.h"
#include "query/DBCollector.h"

#include <QXmlStreamWriter>

namespace MorvaneDMWzd::testing {

void ModelTest::SetUp()
{
    home = std::make_unique<WizardHome>();
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = new DBConnector(nullptr);
    DBCollector::GetInstance().columnSource = [this](const QString& table, const QString& schema) {
        const QString key = schema + "." + table;
        columnRequests.append(key);
        return columns.value(key);
    };
}

void ModelTest::TearDown()
{
    DBCollector::GetInstance().columnSource = nullptr;
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;
    home.reset();
}

void ModelTest::setSource(std::int64_t dbmsType)
{
    DMWizard::m_dbConnector->versionInfo.dbmsType = dbmsType;
}

DbObject row(const QString& name, std::uint8_t subtype, const QString& unique, const QString& display,
             const QString& table)
{
    return DbObject{name, subtype, unique.isEmpty() ? name : unique, display, table};
}

DbStruct::DbTypedObjectData typed(const QMap<QString, QList<DbObject>>& schemas, const QString& error)
{
    DbStruct::DbTypedObjectData data;
    data.error = error;
    for (auto it = schemas.cbegin(); it != schemas.cend(); ++it)
        data.schemas[it.key()].objects = it.value();
    return data;
}

std::string written(DMAbstractObject* node)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    node->write(xml);
    return text.trimmed().toStdString();
}

} // namespace MorvaneDMWzd::testing
