// The two files a run hands to the converter (options file and project
// file), their preview copies in "dmtmp", and the folder access check.
#include "shell/DMWizard.h"

#include "database/DatabaseInfoHelper.h"
#include "model/DMAbstractObject.h"
#include "pages/BasePage.h"
#include "settings/RegistrySettings.h"
#include "standins/DBConnector.h"
#include "standins/DMObjectsModel.h"
#include "OptionManager.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

namespace MorvaneDMWzd {

namespace {

const char* const kAccessDenied = "Access denied to %0.<br/>Please check the user privileges or select another folder.";

void writeDatabaseInfoAttributes(QXmlStreamWriter& xml, const DBConnector& c)
{
    xml.writeAttribute("DatabaseName", c.m_databaseName);
    xml.writeAttribute("DbmsType", QString::number(static_cast<quint64>(c.m_versionInfo.dbmsType)));
    xml.writeAttribute("DbmsName", c.m_dbmsName);
    xml.writeAttribute("DbmsVersion", c.m_dbmsVersion);
    xml.writeAttribute("MajorDbmsVersion", c.GetMajorDbmsVersion());
    xml.writeAttribute("MinorDbmsVersion", c.GetMinorDbmsVersion());
    xml.writeAttribute("DataDriverName", c.m_driverName);
    xml.writeAttribute("DataDriverVersion", c.m_driverVersion);
    xml.writeAttribute("ODBCVersion", c.m_odbcVersion);
    xml.writeAttribute("active", "true");
    xml.writeAttribute("DataSourceName", c.m_dataSourceName);
}

} // namespace

QString DMWizard::projectDir() const
{
    return field("PROJECT_DIR").toString();
}

QString DMWizard::projectPath(bool preview) const
{
    return projectDir() + (preview ? "/dmtmp" : "") + "/";
}

QString DMWizard::projectFilePath(bool preview) const
{
    return projectPath(preview) + "morvane.xml";
}

QString DMWizard::settingsFilePath() const
{
    return projectDir() + "/" + "morvane_db.ini";
}

bool DMWizard::saveSettings()
{
    bool result = true;
    for (BasePage* page : std::as_const(m_pages)) {
        if (!page->saveSettingsSafely()) {
            result = false;
            break;
        }
    }
    RegistrySettings::language = m_language;
    RegistrySettings::Save();
    return result;
}

bool DMWizard::saveProject()
{
    if (!saveSettings())
        return false;
    if (!writeIniFile())
        return false;
    return writeXmlFile();
}

bool DMWizard::writeIniFile()
{
    // Without pages (invalid options file) or a project folder there is no
    // run whose options could be written.
    if (m_pages.isEmpty() || projectDir().isEmpty())
        return false;
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    const QString path = QString("%0/morvane_db.ini").arg(projectDir());
    options->setIniFilePath(path);
    // The option store tells the user itself when the file cannot be
    // written; a run whose options file is missing must not look saved.
    return options->writeIniFile();
}

bool DMWizard::writeIniFileForConvert()
{
    if (m_pages.isEmpty() || projectDir().isEmpty())
        return false;
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    const QString path = QString("%0/dmtmp/morvane_db.ini").arg(projectDir());
    options->setIniFilePath(path);
    return options->writeIniFile();
}

bool DMWizard::writeProjectDocument(QString const& path, QString const& body)
{
    // Written whole: the converter never meets half a project file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes = "<?xml version=\"1.0\" ?>";
    bytes += body.toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool DMWizard::writeXmlFile()
{
    DMObjectsModel* model = targetObjectsModel();
    if (!model || !model->dmDatabase() || projectDir().isEmpty())
        return false;
    DMDatabase* database = model->dmDatabase();

    if (field("USEQUERYFOREXPORT").toInt() != 0) {
        model->removeObjects();
        for (DMAbstractObject* child : database->children())
            child->clear();
    }
    if (!m_dbConnector)
        throw QString("DBConnector is not created.");

    QString buffer;
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeStartElement("DatabaseInfo");
    writeDatabaseInfoAttributes(xml, *m_dbConnector);

    const auto [missing, kept] = readSystemSchemasFromProjectFile();
    QString schemas = kept;
    if (missing) {
        QStringList lines;
        for (const Vqe::U8CString& name :
             CDatabaseInfoHelper::GetDefaultSystemSchemas(m_dbConnector->m_versionInfo, false))
            lines.append(QString("        %1").arg(QString::fromUtf8(name.c_str())));
        schemas = QString("\n%1\n    ").arg(lines.join("; \n"));
    }
    xml.writeTextElement("SystemSchemas", schemas);
    database->writeGlobalSchemasMapping(xml);
    xml.writeStartElement("SelectedObjects");
    database->write(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();

    const QString path = projectPath(false) + "morvane.xml";
    if (!writeProjectDocument(path, buffer)) {
        showAccessDeniedMessage(QString(kAccessDenied).arg(QFileInfo(path).absoluteFilePath()));
        return false;
    }
    return true;
}

bool DMWizard::writeXmlFileForConverter(QString path)
{
    const QStringList parts = path.split("\n", Qt::KeepEmptyParts);
    if (parts.size() < 2)
        throw QString();
    DMObjectsModel* model = targetObjectsModel();
    if (!model || !model->dmDatabase())
        return false;
    DMDatabase* source = model->dmDatabase();

    auto find = [source](const QString& unique) -> DMAbstractObject* {
        std::function<DMAbstractObject*(DMAbstractObject*)> walk = [&](DMAbstractObject* node) -> DMAbstractObject* {
            for (DMAbstractObject* child : node->children()) {
                if (child->uniquePath() == unique)
                    return child;
                if (DMAbstractObject* found = walk(child))
                    return found;
            }
            return nullptr;
        };
        return walk(source);
    };
    DMAbstractObject* folderNode = find(parts[0]);
    DMAbstractObject* objectNode = find(path);
    if (!folderNode || !objectNode)
        return false;

    DMDatabase copy;
    copy.copyData(source);
    auto* folder = new DMRootObject;
    folder->copyData(folderNode);
    DMAbstractObject* object = DMObjectFactory::Create(objectNode->type(), nullptr);
    object->copyData(objectNode);
    if (parts.size() >= 3) {
        auto* schema = new DMSchema;
        if (DMAbstractObject* schemaNode = find(parts[0] + "\n" + parts[1]))
            schema->copyData(schemaNode);
        schema->addChild(object);
        folder->addChild(schema);
    } else {
        folder->addChild(object);
    }
    copy.addChild(folder);

    if (!m_dbConnector)
        throw QString("DBConnector is not created.");

    QString buffer;
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeStartElement("DatabaseInfo");
    writeDatabaseInfoAttributes(xml, *m_dbConnector);
    xml.writeStartElement("SelectedObjects");
    copy.write(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();

    const QString file = projectPath(true) + "morvane.xml";
    if (!writeProjectDocument(file, buffer)) {
        QMessageBox box(QMessageBox::Critical, windowTitle(),
                        tr("Could not open project file for writing. Path = %1<br/><br/><b>Please run the tool "
                           "\"as Administrator\"</b>")
                            .arg(QFileInfo(file).absoluteFilePath()),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::RichText);
        box.exec();
        return false;
    }
    return true;
}

std::pair<bool, QString> DMWizard::readSystemSchemasFromProjectFile() const
{
    QFile file(projectPath(false) + "morvane.xml");
    if (!file.open(QIODevice::ReadOnly))
        return {true, QString()};
    QDomDocument document;
    if (!document.setContent(QString::fromUtf8(file.readAll())))
        return {true, QString()};
    if (document.documentElement().tagName().toLower() != "databaseinfo")
        return {true, QString()};
    const QDomNodeList found = document.elementsByTagName("SystemSchemas");
    if (found.isEmpty() || found.at(0).isNull())
        return {true, QString()};
    return {false, found.at(0).toElement().text()};
}

bool DMWizard::checkAccessToDirectory(QString const& dir)
{
    const QString message = QString(kAccessDenied).arg(dir);
    if (!QDir(dir).exists() && !QDir().mkpath(dir)) {
        showAccessDeniedMessage(message);
        return false;
    }
    QString folder = QDir::toNativeSeparators(dir);
    if (!folder.endsWith('/'))
        folder += '/';
    QTemporaryFile probe(folder + ".XXXXXX");
    if (probe.open()) {
        probe.close();
        probe.remove();
        return true;
    }
    showAccessDeniedMessage(message);
    return false;
}

void DMWizard::showAccessDeniedMessage(QString const& text)
{
    QMessageBox box(QMessageBox::Critical, "Velmora Morvane Wizard", text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

} // namespace MorvaneDMWzd
