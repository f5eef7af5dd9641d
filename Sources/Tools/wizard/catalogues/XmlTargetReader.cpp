#include "catalogues/XmlTargetReader.h"

#include "accessories/Accessories.h"

namespace MorvaneDMWzd {

XmlTargetReader::XmlTargetReader(QString fileName)
    : m_file(new QFile(fileName)), m_targets(new QList<TargetDirectionInfo>)
{
    // An open failure leaves the stream at its end at once: an empty list.
    m_file->open(QIODevice::ReadOnly | QIODevice::Text);
    m_reader.setDevice(m_file);
    readTargetList();
    doSynonymTargetProcessing();
}

XmlTargetReader::~XmlTargetReader()
{
    delete m_targets;
    delete m_file;
}

QList<TargetDirectionInfo>& XmlTargetReader::getTargetList()
{
    return *m_targets;
}

std::map<QString, std::pair<QString, QString>> XmlTargetReader::getBinOptions() const
{
    std::map<QString, std::pair<QString, QString>> options;
    for (const TargetDirectionInfo& info : *m_targets) {
        if (info.dbmsName.isEmpty() || info.controls.optionName.isEmpty())
            continue;
        options.emplace(info.dbmsName, std::make_pair(info.controls.optionName, info.controls.toolName));
    }
    return options;
}

void XmlTargetReader::readTargetList()
{
    // Every loop below also ends on a read error, keeping what was read.
    while (!m_reader.atEnd()) {
        if (m_reader.readNextStartElement() && m_reader.name() == u"Directions")
            break;
    }
    while (!m_reader.atEnd()) {
        if (m_reader.readNextStartElement()) {
            if (m_reader.name() == u"Direction")
                addTarget();
        }
    }
}

void XmlTargetReader::addTarget()
{
    TargetDirectionInfo info;
    const QXmlStreamAttributes attributes = m_reader.attributes();
    info.dbmsName = attributes.value("dbmsName").toString();
    info.iniDbmsName = attributes.value("iniDbmsName").toString();
    info.synonym = attributes.value("synonym").toString();
    readProducts(info);
    readVersions(info);
    readControls(info.controls);
    m_targets->append(info);
}

void XmlTargetReader::readProducts(TargetDirectionInfo& info)
{
    if (!m_reader.readNextStartElement() || m_reader.name() != u"Products")
        return;
    while (!m_reader.atEnd() && !(m_reader.isEndElement() && m_reader.name() == u"Products")) {
        if (!m_reader.readNextStartElement())
            continue;
        if (m_reader.name() == u"Product") {
            info.productName = m_reader.attributes().value("wzdName").toString();
            info.productParamValue = m_reader.attributes().value("paramValue").toString();
            m_reader.skipCurrentElement();
        }
    }
}

void XmlTargetReader::readVersions(TargetDirectionInfo& info)
{
    if (!m_reader.readNextStartElement() || m_reader.name() != u"Versions")
        return;
    info.defaultVersion = m_reader.attributes().value("default").toString();
    while (!m_reader.atEnd() && !(m_reader.isEndElement() && m_reader.name() == u"Versions")) {
        if (!m_reader.readNextStartElement())
            continue;
        if (m_reader.name() == u"Version") {
            info.versions.append({m_reader.attributes().value("wzdName").toString(),
                                  m_reader.attributes().value("paramValue").toString()});
            m_reader.skipCurrentElement();
        }
    }
}

void XmlTargetReader::readControls(TargetControlSet& controls)
{
    if (!m_reader.readNextStartElement() || m_reader.name() != u"Controls")
        return;
    const QXmlStreamAttributes a = m_reader.attributes();
    auto flag = [&a](const char* name) { return accessories::textToBool(a.value(name).toString()); };
    controls.server = flag("server");
    controls.host = flag("host");
    controls.port = flag("port");
    controls.database = flag("database");
    controls.service = flag("service");
    controls.odbcAlias = flag("odbcAlias");
    controls.trustedConnect = flag("trustedConnect");
    controls.dbApi = flag("dbApi");
    controls.db = flag("db");
    controls.instance = flag("instance");
    controls.hasAttributes = !a.isEmpty();
    controls.testConnection = flag("testConnection");
    controls.optionName = a.value("optionName").toString();
    controls.toolName = a.value("toolName").toString();
    const QString linux = a.value("toolNameLinux").toString();
    if (!linux.isEmpty())
        controls.toolName = linux;
    m_reader.readNextStartElement();
}

void XmlTargetReader::doSynonymTargetProcessing()
{
    for (TargetDirectionInfo& info : *m_targets) {
        if (info.synonym.isEmpty() || info.controls.hasAttributes)
            continue;
        for (const TargetDirectionInfo& other : *m_targets) {
            if (other.dbmsName == info.synonym) {
                info.controls = other.controls;
                break;
            }
        }
    }
}

} // namespace MorvaneDMWzd
