// One row of the data-type mapping: a source type with its size range, the
// default target type the core's type maps give, and the target type the
// user chose. Global rows belong to the database node; a column's own type
// follows the global row it belongs to until the user overrides it.
#pragma once

#include "dbms/DBMSTypes.h"
#include "model/DMAbstractObject.h"

#include <QDomElement>
#include <QObject>
#include <QPointer>

namespace MorvaneDMWzd {

class DMDataType : public QObject, public DMAbstractObject {
    Q_OBJECT
public:
    explicit DMDataType(DMAbstractObject* parent);
    DMDataType(const QDomElement& element, DB_VERSION_INFO source, DB_VERSION_INFO target);

    int type() const override { return TypeDataType; }
    bool setAttribute(DMAttributes attr, QVariant value) override;
    void write(QXmlStreamWriter& writer) override;

    // The global row this (column) type follows; null once that row is gone.
    void setParentType(DMDataType* type) { m_parentType = type; }
    DMDataType* parentType() const { return m_parentType.data(); }
    QString buildTargetType(const char* name, long neutralId);
    QString buildTargetType();
    bool belongs(const DMDataType* type) const;
    void buildDisplayName(const QDomElement& element);
    bool needWrite() const;
    void setForceWrite() { m_forceWrite = true; }
    bool forceWrite() const { return m_forceWrite; }
    DB_VERSION_INFO sourceVersion() const { return m_sourceVersion; }
    DB_VERSION_INFO targetVersion() const { return m_targetVersion; }

signals:
    void targetTypeChanged();

public slots:
    void updateDependence();

private:
    const QString* heldText(DMAttributes attr) const override;
    QString computeTargetType(const QString& name, std::int64_t neutralId, bool identity);

    bool m_forceWrite = false;
    QPointer<DMDataType> m_parentType;
    QString m_name;
    QString m_neutralType;
    QString m_length;
    QString m_precision;
    QString m_minScale;
    QString m_maxScale;
    QString m_fixedPrecScale;
    QString m_createParams;
    QString m_completeName;
    QString m_userType;
    QString m_defaultTargetType;
    QString m_targetType;
    QString m_display;
    DB_VERSION_INFO m_sourceVersion;
    DB_VERSION_INFO m_targetVersion;
};

} // namespace MorvaneDMWzd
