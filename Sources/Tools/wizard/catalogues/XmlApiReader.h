// The database API catalogue offered for application-language targets.
#pragma once

#include <QFile>
#include <QList>
#include <QStringList>
#include <QXmlStreamReader>

namespace MorvaneDMWzd {

struct DbApi {
    QString iniName;
    QString displayName;
    // Target dbmsNames the API serves; exactly "All" stands for every one.
    QStringList databases;
};

class XmlApiReader {
public:
    explicit XmlApiReader(QString fileName);
    ~XmlApiReader();
    XmlApiReader(const XmlApiReader&) = delete;
    XmlApiReader& operator=(const XmlApiReader&) = delete;

    // Reads forward from where the stream stands: call it once.
    QList<DbApi> getApiList();

private:
    QXmlStreamReader m_reader;
    QFile* m_file;
};

} // namespace MorvaneDMWzd
