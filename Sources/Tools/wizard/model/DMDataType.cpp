#include "model/DMDataType.h"

#include "model/RuleSetTypes.h"

#include "datatypes/DataTypeConversion.h"
#include "datatypes/DataTypeLookups.h"
#include "strings/U8CString.h"

#include <QRegularExpression>

#include <algorithm>

namespace MorvaneDMWzd {

DMDataType::DMDataType(DMAbstractObject* parent) : DMAbstractObject(parent, false, DbObject{}) {}

DMDataType::DMDataType(const QDomElement& element, DB_VERSION_INFO source, DB_VERSION_INFO target)
    : DMAbstractObject(nullptr, false, DbObject{})
{
    if (element.attributes().isEmpty() || element.nodeName() != "DataType")
        return;
    m_sourceVersion = source;
    m_targetVersion = target;
    m_name = element.attribute("name");
    m_neutralType = element.attribute("type");
    m_length = element.attribute("length");
    m_precision = element.attribute("precision");
    m_minScale = element.attribute("minScale");
    m_maxScale = element.attribute("maxScale");
    m_fixedPrecScale = element.attribute("fixedPrecScale");
    m_createParams = element.attribute("createParams");
    m_completeName = element.attribute("completeName");
    m_userType = element.attribute("UserType");
    m_targetType = element.attribute("target");
    buildDisplayName(element);
    m_row.uniqueName = m_name + m_neutralType + m_length + m_precision + m_minScale + m_maxScale + m_fixedPrecScale +
                       m_createParams + m_completeName + m_userType;
}

const QString* DMDataType::heldText(DMAttributes attr) const
{
    static const TextSlot<DMDataType> table[] = {
        {AttrTypeName, &DMDataType::m_name},
        {AttrNeutralType, &DMDataType::m_neutralType},
        {AttrLength, &DMDataType::m_length},
        {AttrPrecision, &DMDataType::m_precision},
        {AttrMinScale, &DMDataType::m_minScale},
        {AttrMaxScale, &DMDataType::m_maxScale},
        {AttrFixedPrecScale, &DMDataType::m_fixedPrecScale},
        {AttrCreateParams, &DMDataType::m_createParams},
        {AttrCompleteName, &DMDataType::m_completeName},
        {AttrUserType, &DMDataType::m_userType},
        {AttrTargetType, &DMDataType::m_targetType},
        {AttrDefaultTargetType, &DMDataType::m_defaultTargetType},
        {AttrDisplay, &DMDataType::m_display},
    };
    return textSlot(*this, table, attr);
}

bool DMDataType::setAttribute(DMAttributes attr, QVariant value)
{
    const bool set = DMAbstractObject::setAttribute(attr, value);
    if (attr == AttrTargetType)
        emit targetTypeChanged();
    return set;
}

void DMDataType::buildDisplayName(const QDomElement& element)
{
    m_display = element.attribute("name");
    if (!element.hasAttribute("createParams"))
        return;
    const bool hasLength = element.hasAttribute("length");
    const bool hasPrecision = element.hasAttribute("precision");
    const bool hasScale = element.hasAttribute("maxScale");
    const QString l = element.attribute("length"), p = element.attribute("precision"), s = element.attribute("maxScale");
    QString inner;
    if (hasLength)
        inner = "<=" + l;
    else if (hasPrecision && !hasScale)
        inner = p;
    else if (hasPrecision && hasScale)
        inner = p + "," + s;
    const qsizetype open = m_display.indexOf('(');
    if (open < 0) {
        if (hasLength || hasPrecision)
            m_display += "(" + inner + ")";
    } else {
        m_display.insert(open + 1, inner);
    }
}

QString DMDataType::computeTargetType(const QString& name, std::int64_t neutralId, bool identity)
{
    bool complete = m_createParams.isEmpty();
    if (m_sourceVersion.dbmsType == VQDB_DB_ORA && m_targetVersion.dbmsType == VQDB_DB_MSSQL &&
        m_neutralType == "DATE_ORA")
        complete = false;
    std::int64_t id = neutralId;
    const Vqe::U8CString result = VQDB::GetDefDBMSToDBMSConverting(
        m_sourceVersion, m_targetVersion, Vqe::U8CString(name.toUtf8().constData()), id,
        static_cast<std::uint64_t>(m_length.toInt()), static_cast<std::uint64_t>(m_precision.toInt()),
        m_minScale.toInt(), m_maxScale.toInt(), identity, complete);
    m_defaultTargetType = QString::fromUtf8(result.c_str());
    if (m_targetType.isEmpty())
        m_targetType = m_defaultTargetType;
    return m_defaultTargetType;
}

QString DMDataType::buildTargetType(const char* name, long neutralId)
{
    const bool chosen = !m_targetType.isEmpty();
    computeTargetType(QString::fromUtf8(name ? name : ""), neutralId, false);
    // A type of the source's type table maps as a column declared with it
    // does: where the rule set's direction stage rewrites this pair's
    // types, through that stylesheet, on the declaration the row names.
    if (const std::optional<QString> rewritten =
            directionTargetType(installedRulesFolder(), m_sourceVersion, m_targetVersion,
                                sourceDeclaration(m_sourceVersion, m_completeName, m_neutralType, m_length,
                                                  m_precision, m_maxScale))) {
        m_defaultTargetType = *rewritten;
        if (!chosen)
            m_targetType = m_defaultTargetType;
    }
    return m_defaultTargetType;
}

QString DMDataType::buildTargetType()
{
    // A column's type is mapped as the conversion's rules map it: by its
    // neutral type from the catalogue, with its sizes checked against the
    // source's type table, as a full declaration. A mapping of its own
    // (computeTargetType) would show types the converter never writes, as
    // for a source whose DBMS has no type table of its own.
    std::int64_t size = std::max(m_length.toLongLong(), m_precision.toLongLong());
    std::int64_t minScale = m_minScale.toLongLong();
    std::int64_t scale = m_maxScale.toLongLong();
    // A driver's own catalogue (a source without a query set) names a type
    // with its parameters' place ("VARCHAR()"); the source declaration the
    // rules read puts the sizes there only for character and exact numeric
    // types, and the bare name is the type's.
    QString name = m_name;
    if (name.contains(QStringLiteral("()"))) {
        name.remove(QStringLiteral("()"));
        const bool character = m_neutralType.contains(QStringLiteral("CHAR"));
        const bool exact = m_neutralType.contains(QStringLiteral("NUMERIC")) ||
                           m_neutralType.contains(QStringLiteral("DECIMAL"));
        if (!character && !exact)
            size = 0;
        if (!exact)
            minScale = scale = 0;
    }
    // A type node carries no identity information: the plain conversion.
    m_defaultTargetType = QString::fromUtf8(
        VQDB::DefaultColumnTargetType(m_sourceVersion, m_targetVersion, Vqe::U8CString(name.toUtf8().constData()),
                                      Vqe::U8CString(m_neutralType.toUtf8().constData()), size, minScale, scale,
                                      false, true)
            .c_str());
    // Where the rule set's direction stage rewrites this pair's types, the
    // conversion writes its type, not the core's: the same stylesheet on
    // the declaration the source DDL holds.
    if (const std::optional<QString> rewritten =
            directionTargetType(installedRulesFolder(), m_sourceVersion, m_targetVersion,
                                sourceDeclaration(m_sourceVersion, m_completeName, m_neutralType, m_length,
                                                  m_precision, m_maxScale)))
        m_defaultTargetType = *rewritten;
    if (m_targetType.isEmpty())
        m_targetType = m_defaultTargetType;
    return m_defaultTargetType;
}

bool DMDataType::belongs(const DMDataType* t) const
{
    if (!t)
        return false;
    static const QRegularExpression interval("^INTERVAL .+ TO .+$");
    static const QRegularExpression datetimeRange("^DATETIME .+ TO .+$");
    if (t->m_name != m_name && !interval.match(m_name).hasMatch())
        return false;
    if (t->m_neutralType != m_neutralType)
        return false;
    const bool gLength = !m_length.isEmpty(), tLength = !t->m_length.isEmpty();
    if (gLength != tLength) {
        const DMDataType* with = gLength ? this : t;
        const DMDataType* without = gLength ? t : this;
        if (with->m_length.toInt() == 0)
            return true;
        return !without->m_precision.isEmpty() && !without->m_minScale.isEmpty() && !without->m_maxScale.isEmpty() &&
               without->m_minScale.toInt() == 0 && without->m_maxScale.toInt() == 0;
    }
    static const QStringList kNoScaleTypes = {"TIME", "TIMESTAMP", "DATETIME", "MONEY", "SMALLMONEY"};
    const bool o = !kNoScaleTypes.contains(m_name);
    if (o && m_maxScale.isEmpty() != t->m_maxScale.isEmpty() && (m_maxScale.toInt() != 0 || t->m_maxScale.toInt() != 0))
        return false;
    if (o && m_minScale.isEmpty() != t->m_minScale.isEmpty() && (m_minScale.toInt() != 0 || t->m_minScale.toInt() != 0))
        return false;
    if (m_precision.isEmpty() != t->m_precision.isEmpty())
        return false;
    if (m_name != "LONG VARCHAR" && gLength && m_length.toInt() < t->m_length.toInt())
        return false;
    if (o && !m_maxScale.isEmpty() && m_maxScale.toInt() < t->m_maxScale.toInt())
        return false;
    if (o && !m_minScale.isEmpty() && t->m_minScale.toInt() < m_minScale.toInt())
        return false;
    if (!m_precision.isEmpty() && !datetimeRange.match(t->m_neutralType).hasMatch() &&
        !interval.match(t->m_neutralType).hasMatch())
        return t->m_precision.toInt() <= m_precision.toInt();
    return true;
}

void DMDataType::updateDependence()
{
    DMDataType* parent = m_parentType.data();
    if (!parent)
        return;
    m_targetType = parent->m_targetType == parent->m_defaultTargetType ? m_defaultTargetType : parent->m_targetType;
}

bool DMDataType::needWrite() const
{
    if (m_targetType == m_defaultTargetType)
        return false;
    const DMDataType* parent = m_parentType.data();
    if (!parent)
        return true;
    return m_targetType != parent->m_targetType;
}

void DMDataType::write(QXmlStreamWriter& writer)
{
    if (!m_forceWrite && !needWrite())
        return;
    writer.writeStartElement("DataType");
    writeAttribute(writer, "name", m_name);
    writeAttribute(writer, "type", m_neutralType);
    writeAttribute(writer, "length", m_length);
    writeAttribute(writer, "precision", m_precision);
    writeAttribute(writer, "minScale", m_minScale);
    writeAttribute(writer, "maxScale", m_maxScale);
    writeAttribute(writer, "fixedPrecScale", m_fixedPrecScale);
    writeAttribute(writer, "createParams", m_createParams);
    writeAttribute(writer, "completeName", m_completeName);
    writeAttribute(writer, "UserType", m_userType);
    writeAttribute(writer, "target", m_targetType.isEmpty() ? m_defaultTargetType : m_targetType);
    writeAttribute(writer, "Display", m_display);
    writer.writeEndElement();
}

} // namespace MorvaneDMWzd
