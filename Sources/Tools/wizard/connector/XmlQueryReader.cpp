#include "connector/XmlQueryReader.h"

#include "database/SqlLiteral.h"

#include <QFile>
#include <QRegExp>

// The embedded query sets sit in a static library: registered on first use,
// or the linker would drop them.
static void registerQuerySets() { Q_INIT_RESOURCE(queries); }

namespace MorvaneDMWzd {
namespace {

// The values the reader's caller builds itself and that must reach the SQL
// as they are: the search operators, the Oracle view prefix (checked to be
// ALL or DBA by the caller) and the quoted list of system schemas.
bool isRawParameter(const QString& name)
{
    return name.endsWith(QLatin1String("Operator")) || name == QLatin1String("Access") ||
           name == QLatin1String("SystemSchemas");
}

bool isMySqlFamily(const DB_VERSION_INFO& version)
{
    return version.dbmsType == VQDB_DB_MySQL || version.dbmsType == VQDB_DB_SingleStoreDB;
}

} // namespace

XmlQueryReader::XmlQueryReader(QString name, int major, DB_VERSION_INFO version)
    : fileName(std::move(name)), majorVersion(major), literalVersion(version)
{
    static const bool registered = (registerQuerySets(), true);
    (void)registered;
    auto* file = new QFile(fileName);
    file->open(QIODevice::ReadOnly | QIODevice::Text);
    device = file;
}

XmlQueryReader::~XmlQueryReader()
{
    if (device->isOpen())
        device->close();
    // No event loop may run again (a test, a closing wizard): delete it now
    // then, or it would never go.
    delete device;
}

void XmlQueryReader::init()
{
    stream.clear();
    if (device->isOpen())
        device->seek(0);
    stream.setDevice(device);
    query.clear();
}

QString XmlQueryReader::findQuery(QMap<QString, QString>& params)
{
    init();
    if (!device->isOpen())
        return query;
    const QString wanted = params.value(QStringLiteral("QueryName"));
    while (!stream.atEnd()) {
        if (stream.readNext() == QXmlStreamReader::StartElement && stream.name() == QLatin1String("QuerySet"))
            break;
    }
    while (!stream.atEnd() && !stream.hasError()) {
        if (stream.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (stream.name() != QLatin1String("Queries") ||
            stream.attributes().value(QLatin1String("name")) != wanted)
            continue;
        // Inside a candidate group: every element of every depth.
        while (!stream.atEnd() && !stream.hasError()) {
            const QXmlStreamReader::TokenType token = stream.readNext();
            if (token == QXmlStreamReader::EndElement && stream.name() == QLatin1String("Queries"))
                break;
            if (token == QXmlStreamReader::StartElement && stream.name() == QLatin1String("Query") &&
                checkParams(params)) {
                buildQuery(params);
                return query;
            }
        }
    }
    return query;
}

bool XmlQueryReader::checkParams(QMap<QString, QString>& params)
{
    const QXmlStreamAttributes attributes = stream.attributes();
    auto attr = [&](const char* name) { return attributes.value(QLatin1String(name)).toString(); };
    auto param = [&](const char* name) { return params.value(QLatin1String(name)); };
    auto has = [&](const char* name) { return params.contains(QLatin1String(name)); };

    if (!attr("major").isEmpty() && !checkVersion())
        return false;
    if (attr("ObjectPattern") == QLatin1String("nonempty") && param("ObjectPattern").isEmpty())
        return false;
    if (attr("SchemaPattern") == QLatin1String("nonempty") && param("SchemaPattern").isEmpty())
        return false;
    const QString objectOperator = attr("ObjectPatternOperator");
    if (objectOperator == QLatin1String("equal '='") &&
        (!has("ObjectPatternOperator") || param("ObjectPatternOperator") != QLatin1String("=")))
        return false;
    if (objectOperator == QLatin1String("unequal '='") && has("ObjectPatternOperator") &&
        param("ObjectPatternOperator") == QLatin1String("="))
        return false;
    if (attr("SchemaPatternOperator") == QLatin1String("equal '='") &&
        (!has("SchemaPatternOperator") || param("SchemaPatternOperator") != QLatin1String("=")))
        return false;
    // "true"/"false" conditions reject only the explicit opposite.
    for (const char* flag : {"cache", "withbody"}) {
        const QString condition = attr(flag);
        if (condition == QLatin1String("true") && param(flag) == QLatin1String("false"))
            return false;
        if (condition == QLatin1String("false") && param(flag) == QLatin1String("true"))
            return false;
    }
    const QString subtype = attr("subtype");
    if (!subtype.isEmpty() && (!has("subtype") || param("subtype") != subtype))
        return false;
    if (attr("DatabaseName") == QLatin1String("nonempty") && param("DatabaseName").isEmpty())
        return false;
    const QString nextval = attr("useNextvalForSequence");
    if (!nextval.isEmpty() && (!has("useNextvalForSequence") || param("useNextvalForSequence") != nextval))
        return false;
    // The generic set keeps variants for one driver (SQLite's catalogue):
    // on any other source they would fail, so the driver must be the one.
    const QString driver = attr("driverDescription");
    if (!driver.isEmpty() && !param("driverDescription").toLower().contains(driver.toLower()))
        return false;
    const QString precache = attr("PrecacheMode");
    if (precache == QLatin1String("true") && param("PrecacheMode") == QLatin1String("false"))
        return false;
    if (precache == QLatin1String("false") && param("PrecacheMode") == QLatin1String("true"))
        return false;
    return true;
}

bool XmlQueryReader::checkVersion()
{
    const QString value = stream.attributes().value(QLatin1String("major")).toString();
    QRegExp pattern(QStringLiteral("(\\w+)\\s(\\d+)"));
    if (pattern.indexIn(value) < 0)
        return false;
    const QString op = pattern.cap(1);
    bool ok = false;
    int n = pattern.cap(2).toInt(&ok, 10);
    if (!ok)
        n = 0;
    const int m = majorVersion;
    if (op == QLatin1String("equal"))
        return m == n;
    if (op == QLatin1String("unequal"))
        return m != n;
    if (op == QLatin1String("less"))
        return m < n;
    if (op == QLatin1String("less_or_equal"))
        return m <= n;
    if (op == QLatin1String("greater"))
        return m > n;
    if (op == QLatin1String("greater_or_equal"))
        return m >= n;
    return false;
}

void XmlQueryReader::buildQuery(QMap<QString, QString>& params)
{
    // The body: the variant's first child element.
    while (!stream.atEnd() && !stream.hasError()) {
        const QXmlStreamReader::TokenType token = stream.readNext();
        if (token == QXmlStreamReader::StartElement) {
            query = stream.readElementText(QXmlStreamReader::IncludeChildElements);
            break;
        }
        if (token == QXmlStreamReader::EndElement && stream.name() == QLatin1String("Query"))
            return;
    }
    while (!stream.atEnd() && !stream.hasError()) {
        const QXmlStreamReader::TokenType token = stream.readNext();
        if (token == QXmlStreamReader::EndElement &&
            (stream.name() == QLatin1String("Parameters") || stream.name() == QLatin1String("Query")))
            return;
        if (token == QXmlStreamReader::StartElement && stream.name() == QLatin1String("param")) {
            const QXmlStreamAttributes attributes = stream.attributes();
            const QString name = attributes.value(QLatin1String("name")).toString();
            fillPlaceholder(QLatin1Char('%') + attributes.value(QLatin1String("num")).toString(), name,
                            params.value(name));
        }
    }
}

void XmlQueryReader::fillPlaceholder(const QString& placeholder, const QString& name, const QString& value)
{
    if (placeholder.size() < 2)
        return;
    // A value that stands inside a quoted literal is written as a literal
    // of the DBMS: a quote in a database name must not end the literal.
    QString literal = value;
    if (!isRawParameter(name)) {
        const QByteArray utf8 = value.toUtf8();
        const Vqe::U8CString escaped =
            VQDBEscapeSqlLiteral(Vqe::U8CString(std::string(utf8.constData(), utf8.size())), literalVersion);
        literal = QString::fromUtf8(escaped.str().data(), static_cast<qsizetype>(escaped.str().size()));
    }
    const bool backslashEscapes = isMySqlFamily(literalVersion);
    QString out;
    bool inLiteral = false;
    for (qsizetype i = 0; i < query.size();) {
        if (query.mid(i, placeholder.size()) == placeholder) {
            out += inLiteral ? literal : value;
            i += placeholder.size();
            continue;
        }
        const QChar c = query.at(i);
        out += c;
        if (inLiteral && backslashEscapes && c == QLatin1Char('\\') && i + 1 < query.size()) {
            out += query.at(i + 1);
            i += 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            if (inLiteral && i + 1 < query.size() && query.at(i + 1) == QLatin1Char('\'')) {
                out += query.at(i + 1);
                i += 2;
                continue;
            }
            inLiteral = !inLiteral;
        }
        ++i;
    }
    query = out;
}

} // namespace MorvaneDMWzd
