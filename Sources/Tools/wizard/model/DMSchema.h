// Schema node: gathers one source schema's objects inside a folder, holds the
// schema's target name (its objects' target schema) and the remove-schema
// flag, and hands both on to its objects. It writes no element of its own.
#pragma once

#include "model/DMAbstractObject.h"

#include <QDomElement>

namespace MorvaneDMWzd {

class DMRootObject;

class DMSchema : public DMAbstractObject {
public:
    DMSchema(const QString& folderTag, const QString& name, const DbStruct::DbSchemaObjectData& data,
             DMRootObject* folder);
    DMSchema(const QString& folderTag, const QString& name, QList<QDomElement> elements, DMRootObject* folder);
    explicit DMSchema(DMAbstractObject* parent);

    bool setAttribute(DMAttributes attr, QVariant value) override;
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeSchema; }
    // The schema mapping of a project file: the objects keep their own.
    void setTargetSchemaAttribute(QVariant value);

private:
    const QString* heldText(DMAttributes attr) const override;
    void init(const QString& folderTag, const QString& name);

    QString m_schemaName;
    QString m_childTag;
    QString m_removeSchemaFlag = "no";
    QString m_schemaInfo;
};

// The node class of an object by the singular (schema) or plural (folder)
// tag of its group, built from a catalogue row or an element.
DMAbstractObject* createObjectFromRow(const QString& lowerTag, const DbObject& row, DMAbstractObject* parent);
DMAbstractObject* createObjectFromElement(const QString& lowerTag, QDomElement& element, DMAbstractObject* parent);

} // namespace MorvaneDMWzd
