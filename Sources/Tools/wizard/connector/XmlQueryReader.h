// Reader of one embedded catalogue query set: finds the group of variants
// named by the request's "QueryName", takes the first variant whose
// conditions hold and returns its SQL with the placeholders filled. A
// streaming reader: every search reads the file again from its start.
#pragma once

#include "dbms/DBMSTypes.h"

#include <QMap>
#include <QString>
#include <QXmlStreamReader>

class QIODevice;

namespace MorvaneDMWzd {

class XmlQueryReader {
public:
    // version decides how a value inside a quoted literal is escaped; by
    // default as a standard SQL literal.
    XmlQueryReader(QString fileName, int majorVersion, DB_VERSION_INFO version = DB_VERSION_INFO());
    ~XmlQueryReader();
    XmlQueryReader(const XmlQueryReader&) = delete;
    XmlQueryReader& operator=(const XmlQueryReader&) = delete;

    // The built query, empty when no variant qualifies.
    QString findQuery(QMap<QString, QString>& params);

private:
    void init();
    bool checkParams(QMap<QString, QString>& params);
    bool checkVersion();
    void buildQuery(QMap<QString, QString>& params);
    // Replaces every placeholder by the value, escaped where it stands in a
    // quoted literal, scanning left to right without rescanning what it
    // inserted.
    void fillPlaceholder(const QString& placeholder, const QString& name, const QString& value);

    QXmlStreamReader stream;
    QIODevice* device = nullptr;
    QString fileName;
    QString query;
    int majorVersion;
    DB_VERSION_INFO literalVersion;
};

} // namespace MorvaneDMWzd
