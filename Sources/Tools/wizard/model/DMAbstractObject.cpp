#include "model/DMAbstractObject.h"

#include "accessories/Accessories.h"
#include "model/DMColumn.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"

#include <algorithm>

namespace MorvaneDMWzd {

DMAbstractObject::DMAbstractObject(DMAbstractObject* parent, bool counted, const DbObject& row) : m_row(row)
{
    if (parent)
        parent->addChild(this, counted);
}

DMAbstractObject::~DMAbstractObject()
{
    *m_alive = false;
    clear();
    // A node deleted while still linked (a constructor that threw, a tree
    // released by its holder while a model root still lists it) must not
    // leave its parent pointing at freed memory.
    // No virtual call is possible here any more: the flag kept by addChild
    // says whether the parent's counts include this node.
    if (m_parent) {
        m_parent->m_childs.removeOne(this);
        if (m_counted)
            m_parent->addToCounts(-1);
    }
}

QString DMAbstractObject::uniqueName() const
{
    return m_row.uniqueName;
}

QString DMAbstractObject::uniquePath() const
{
    if (m_parent && !m_parent->uniqueName().isEmpty())
        return QString("%0\n%1").arg(m_parent->uniquePath(), uniqueName());
    return uniqueName();
}

bool DMAbstractObject::isOverloadedObject() const
{
    return false;
}

QVariant DMAbstractObject::attribute(DMAttributes attr) const
{
    if (const QString* text = heldText(attr))
        return *text;
    switch (attr) {
    case AttrName:
        return m_row.name;
    case AttrTargetName:
        return m_targetName;
    case AttrReadError:
        return m_readError;
    default:
        return {};
    }
}

bool DMAbstractObject::setAttribute(DMAttributes attr, QVariant value)
{
    // The node is not const here: the member may be written.
    if (auto* text = const_cast<QString*>(heldText(attr))) {
        *text = value.toString();
        return true;
    }
    switch (attr) {
    case AttrName:
        m_row.name = value.toString();
        break;
    case AttrTargetName:
        m_targetName = value.toString();
        break;
    case AttrReadError:
        m_readError = value.toString();
        break;
    default:
        break;
    }
    return false;
}

void DMAbstractObject::copyData(DMAbstractObject* other)
{
    if (!other || other == this || other->type() != type())
        return;
    for (int slot = 0; slot < kAttributeCount; ++slot) {
        const auto attr = static_cast<DMAttributes>(slot);
        setAttribute(attr, other->attribute(attr));
    }
    // The whole catalogue row travels with the copy: the slots do not carry
    // every field (a procedure's display name, the overloaded subtype), and
    // the drag payload and the project file are made from the row.
    m_row = other->m_row;
    m_objectsCount = other->m_objectsCount;
}

void DMAbstractObject::sort()
{
    std::sort(m_childs.begin(), m_childs.end(), accessories::dmAbstractObjectLessThan);
    for (DMAbstractObject* child : std::as_const(m_childs))
        child->sort();
}

void DMAbstractObject::writeAttribute(QXmlStreamWriter& writer, QString name, const QString& value)
{
    if (!value.isEmpty())
        writer.writeAttribute(name, value);
}

DMAbstractObject* DMAbstractObject::childAt(int index) const
{
    return index >= 0 && index < m_childs.size() ? m_childs.at(index) : nullptr;
}

int DMAbstractObject::row() const
{
    if (!m_parent)
        return 0;
    return static_cast<int>(m_parent->m_childs.indexOf(const_cast<DMAbstractObject*>(this)));
}

int DMAbstractObject::columnCount() const
{
    const int t = type();
    return (t >= TypeObject && t <= TypeView) || t == TypeQuery ? 1 : 2;
}

bool DMAbstractObject::isObject() const
{
    const int t = type();
    return t >= TypeObject && t <= TypeView;
}

int DMAbstractObject::childsCount(bool recursive) const
{
    if (!recursive)
        return static_cast<int>(m_childs.size());
    int count = 0;
    for (const DMAbstractObject* child : m_childs)
        count += 1 + child->childsCount(true);
    return count;
}

void DMAbstractObject::objects(QSet<DMAbstractObject*>& out)
{
    if (isObject())
        out.insert(this);
    for (DMAbstractObject* child : std::as_const(m_childs))
        child->objects(out);
}

void DMAbstractObject::addToCounts(int delta)
{
    for (DMAbstractObject* node = this; node; node = node->m_parent)
        node->m_objectsCount += delta;
}

bool DMAbstractObject::addChild(DMAbstractObject* child)
{
    return addChild(child, child && child->isObject());
}

bool DMAbstractObject::addChild(DMAbstractObject* child, bool counted)
{
    if (!child || m_childs.contains(child))
        return false;
    m_childs.append(child);
    child->m_parent = this;
    child->m_counted = counted;
    if (counted)
        addToCounts(1);
    return true;
}

bool DMAbstractObject::removeChild(DMAbstractObject* child)
{
    if (!child || !m_childs.contains(child))
        return false;
    if (child->isObject())
        addToCounts(-1);
    m_childs.removeOne(child);
    child->m_parent = nullptr;
    child->m_counted = false;
    return true;
}

void DMAbstractObject::clear()
{
    while (!m_childs.isEmpty()) {
        DMAbstractObject* child = m_childs.first();
        removeChild(child);
        delete child;
    }
    // Objects below schemas are not uncounted by removing the schema; the
    // ancestors must lose them too, or their counts stay high for good.
    if (m_objectsCount != 0)
        addToCounts(-m_objectsCount);
}

DMAbstractObject* DMAbstractObject::find(QString path, int type)
{
    if (path.isEmpty())
        return nullptr;
    const qsizetype cut = path.indexOf('\n');
    const QString first = cut < 0 ? path : path.left(cut);
    const QString rest = cut < 0 ? QString() : path.mid(cut + 1);
    for (DMAbstractObject* child : std::as_const(m_childs)) {
        if (child->uniqueName() == first)
            return rest.isEmpty() ? child : child->find(rest, type);
    }
    return nullptr;
}

DMAbstractObject* DMAbstractObject::deepCopy(DMAbstractObject* newParent, DMDatabase* filter)
{
    if (filter && type() != TypeDatabase && !filter->find(uniquePath(), 0)) {
        // The counts copied from above include this subtree: take it out.
        if (newParent)
            newParent->addToCounts(-(m_objectsCount + (isObject() ? 1 : 0)));
        return nullptr;
    }
    DMAbstractObject* copy = DMObjectFactory::Create(type(), newParent);
    if (!copy)
        return nullptr;
    copy->copyData(this);
    for (DMAbstractObject* child : std::as_const(m_childs))
        child->deepCopy(copy, filter);
    return copy;
}

DMAbstractObject* DMObjectFactory::Create(int type, DMAbstractObject* parent)
{
    switch (type) {
    case DMAbstractObject::TypeDatabase:
        return new DMDatabase(parent);
    case DMAbstractObject::TypeRoot:
    case DMAbstractObject::TypeDataType: // a data-type value gives a folder, as callers expect
        return new DMRootObject(parent);
    case DMAbstractObject::TypeSchema:
        return new DMSchema(parent);
    case DMAbstractObject::TypeObject:
        return new DMObject(parent);
    case DMAbstractObject::TypeOverloadedObject:
        return new DMOverloadedObject<DMAbstractObject::TypeOverloadedObject>(parent);
    case DMAbstractObject::TypeStoredProcedure:
        return new DMStoredProcedure(parent);
    case DMAbstractObject::TypeTrigger:
        return new DMTrigger(parent);
    case DMAbstractObject::TypeTable:
        return new DMTable(parent);
    case DMAbstractObject::TypeView:
        return new DMView(parent);
    case DMAbstractObject::TypeColumn:
        return new DMColumn(parent);
    default:
        return nullptr;
    }
}

QString subtypeText(std::uint8_t subtype)
{
    switch (subtype) {
    case LogicalFile:
        return "Logical File";
    case SqlView:
        return "View";
    case PhysicalFile:
        return "Physical File";
    case SqlTable:
        return "Table";
    case ValidTimeTable:
        return "v-temporal";
    case TransactionTimeTable:
        return "t-temporal";
    case BitemporalTable:
        return "bitemporal";
    default:
        return {};
    }
}

std::uint8_t subtypeFromText(const QString& text)
{
    for (std::uint8_t code = 1; code <= BitemporalTable; ++code) {
        if (!subtypeText(code).isEmpty() && subtypeText(code) == text)
            return code;
    }
    return Plain;
}

} // namespace MorvaneDMWzd
