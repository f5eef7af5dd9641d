// Database-object nodes: the plain object, the overloaded routine (several
// objects sharing one name, told apart by their specific names), the
// trigger, the stored procedure with its parameter names and the view with
// its column names, and the query node of query mode. Each writes its own
// element of the project file and is read back from it.
#pragma once

#include "model/DMAbstractObject.h"

#include <QDomElement>
#include <QHash>

namespace MorvaneDMWzd {

class DMObject : public DMAbstractObject {
public:
    DMObject(const DbObject& row, DMAbstractObject* parent);
    DMObject(QDomElement& element, DMAbstractObject* parent);
    explicit DMObject(DMAbstractObject* parent);

    QVariant attribute(DMAttributes attr) const override;
    bool setAttribute(DMAttributes attr, QVariant value) override;
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeObject; }
    virtual void writeBase(QXmlStreamWriter& writer);

    bool isLoaded() const { return !m_sourceText.isEmpty(); }
    bool isConverted() const { return m_converted; }
    void setIsConverted(bool converted) { m_converted = converted; }

protected:
    // The element tag of this object: its parent's tag, less the plural
    // character under a folder.
    QString elementTag() const;
    // "schema" and "name".
    void writeSchemaAndName(QXmlStreamWriter& writer);
    // SQL Server names with a dot are wrapped in the target's quotes.
    void quoteDottedTargetName();
    // "target_schema"/"target_name" by the target rule.
    void writeTargetNames(QXmlStreamWriter& writer);
    const QString* heldText(DMAttributes attr) const override;

    QString m_removeSchemaFlag = "no";
    QString m_targetSchema;
    QString m_sourceText;
    QString m_convertedText;
    bool m_converted = false;
};

// Routines of one name told apart by their specific names (N = 6) and the
// triggers listed without schemas (N = 8).
template <int N>
class DMOverloadedObject : public DMObject {
public:
    DMOverloadedObject(const DbObject& row, DMAbstractObject* parent) : DMObject(row, parent) {}
    DMOverloadedObject(QDomElement& element, DMAbstractObject* parent) : DMObject(element, parent)
    {
        readOverload(element);
    }
    explicit DMOverloadedObject(DMAbstractObject* parent) : DMObject(parent) {}

    bool isOverloadedObject() const override { return true; }
    QVariant attribute(DMAttributes attr) const override;
    bool setAttribute(DMAttributes attr, QVariant value) override;
    int type() const override { return N; }
    void writeBase(QXmlStreamWriter& writer) override;

protected:
    void readOverload(const QDomElement& element);
};

class DMTrigger : public DMOverloadedObject<DMAbstractObject::TypeTrigger> {
public:
    DMTrigger(const DbObject& row, DMAbstractObject* parent) : DMOverloadedObject(row, parent) {}
    DMTrigger(QDomElement& element, DMAbstractObject* parent);
    explicit DMTrigger(DMAbstractObject* parent) : DMOverloadedObject(parent) {}

    QVariant attribute(DMAttributes attr) const override;
    bool setAttribute(DMAttributes attr, QVariant value) override;
    void writeBase(QXmlStreamWriter& writer) override;
};

class DMStoredProcedure : public DMObject {
public:
    DMStoredProcedure(const DbObject& row, DMAbstractObject* parent) : DMObject(row, parent) {}
    DMStoredProcedure(QDomElement& element, DMAbstractObject* parent);
    explicit DMStoredProcedure(DMAbstractObject* parent) : DMObject(parent) {}

    void copyData(DMAbstractObject* other) override;
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeStoredProcedure; }
    void writeParameters(QXmlStreamWriter& writer);
    QHash<QString, QString>& parameters() { return m_parameters; }

private:
    QHash<QString, QString> m_parameters;
};

class DMView : public DMObject {
public:
    DMView(const DbObject& row, DMAbstractObject* parent) : DMObject(row, parent) {}
    DMView(QDomElement& element, DMAbstractObject* parent);
    explicit DMView(DMAbstractObject* parent) : DMObject(parent) {}

    void copyData(DMAbstractObject* other) override;
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeView; }
    void writeColumns(QXmlStreamWriter& writer);
    QHash<QString, QString>& columnTargets() { return m_columnTargets; }

private:
    QHash<QString, QString> m_columnTargets;
};

// The one item of the options page's tree in query mode.
class DMQuery : public DMAbstractObject {
public:
    explicit DMQuery(DMAbstractObject* parent);
    void write(QXmlStreamWriter&) override {}
    int type() const override { return TypeQuery; }
};

// "name" to "target" of the grandchildren of an element, up to the first
// sibling that is not an element.
void readNameTargetPairs(const QDomElement& element, QHash<QString, QString>& out);

} // namespace MorvaneDMWzd
