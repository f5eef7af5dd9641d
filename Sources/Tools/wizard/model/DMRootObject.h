// Object-type folder ("Tables", "Stored Procedures", ...): built with its
// schemas and objects from the catalogue read of one type or from the type's
// element of the project file, and writes that element back.
#pragma once

#include "model/DMAbstractObject.h"

#include <QDomElement>

namespace MorvaneDMWzd {

class DMDatabase;

class DMRootObject : public DMAbstractObject {
public:
    DMRootObject(const QString& typeName, const DbStruct::DbTypedObjectData& data, DMDatabase* database);
    DMRootObject(QDomElement element, DMDatabase* database);
    explicit DMRootObject(DMAbstractObject* parent);

    QVariant attribute(DMAttributes attr) const override;
    bool setAttribute(DMAttributes attr, QVariant value) override;
    void copyData(DMAbstractObject* other) override;
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeRoot; }
    const QString& getRootTypeStr() const { return m_typeTag; }

private:
    void setTypeName(const QString& name);

    QString m_typeTag;
};

} // namespace MorvaneDMWzd
