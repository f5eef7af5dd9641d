#include "catalogues/XmlApiReader.h"

namespace MorvaneDMWzd {

XmlApiReader::XmlApiReader(QString fileName) : m_file(new QFile(fileName))
{
    m_file->open(QIODevice::ReadOnly | QIODevice::Text);
    m_reader.setDevice(m_file);
}

XmlApiReader::~XmlApiReader()
{
    if (m_file->isOpen())
        m_file->close();
    delete m_file;
}

QList<DbApi> XmlApiReader::getApiList()
{
    QList<DbApi> apis;
    while (!m_reader.atEnd()) {
        if (m_reader.readNextStartElement() && m_reader.name() == u"DatabaseApis")
            break;
    }
    while (!m_reader.atEnd()) {
        if (!m_reader.readNextStartElement() || m_reader.name() != u"DatabaseApi")
            continue;
        DbApi api;
        api.iniName = m_reader.attributes().value("IniName").toString();
        api.displayName = m_reader.attributes().value("DisplayName").toString();
        m_reader.readNextStartElement();
        while (m_reader.isStartElement() && m_reader.name() == u"Database") {
            api.databases.append(m_reader.readElementText());
            m_reader.readNextStartElement();
        }
        apis.append(api);
    }
    return apis;
}

} // namespace MorvaneDMWzd
