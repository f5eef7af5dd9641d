#include "model/DMObjectsNamesModel.h"

#include "model/DMAbstractObject.h"
#include "model/WizardContext.h"

#include <QFont>
#include <QRegularExpression>

namespace MorvaneDMWzd {

namespace {

using A = DMAbstractObject;

QString text(const DMAbstractObject* node, A::DMAttributes attr)
{
    return node ? node->attribute(attr).toString() : QString();
}

bool locked(const DMAbstractObject* node)
{
    return text(node, A::AttrOmitSchema).toLower() == "yes";
}

QString withoutLast(QString name)
{
    name.chop(1);
    return name;
}

} // namespace

DMObjectsNamesModel::DMObjectsNamesModel(QObject* parent) : DMAbstractTableModel(parent) {}

DMObjectsNamesModel::~DMObjectsNamesModel() = default;

void DMObjectsNamesModel::setModelData(DMAbstractObject* node)
{
    if (!node)
        return;
    int objects = 0, others = 0;
    for (const DMAbstractObject* child : node->childs())
        (child->isObject() ? objects : others)++;
    m_schemaNode = node->type() == A::TypeSchema;
    m_objectRows = m_schemaNode || objects > others;
    m_node = node;
    m_textsValid = false;
    fillHeader();
}

void DMObjectsNamesModel::fillHeader()
{
    m_headerModel.clear();
    QString label = "Object";
    if (m_node && m_node->type() == A::TypeRoot)
        label = withoutLast(text(m_node, A::AttrName));
    else if (m_node && m_node->parent() && m_node->parent()->type() == A::TypeRoot)
        label = withoutLast(text(m_node->parent(), A::AttrName));
    if (m_schemaNode) {
        const QString leaf = label.left(1) + label.mid(1).toLower() + " name";
        for (const char* top : {"Source", "Target"}) {
            auto* item = new QStandardItem(QString::fromLatin1(top));
            item->appendColumn({new QStandardItem("Schema name")});
            item->appendColumn({new QStandardItem(leaf)});
            m_headerModel.appendColumn({item});
        }
        return;
    }
    const QString what = m_objectRows ? label.toLower() + " name" : QString("schema name");
    m_headerModel.appendColumn({new QStandardItem("Source " + what)});
    m_headerModel.appendColumn({new QStandardItem("Target " + what)});
}

QList<DMAbstractObject*> DMObjectsNamesModel::rowNodes() const
{
    QList<DMAbstractObject*> rows;
    if (!m_node)
        return rows;
    for (DMAbstractObject* child : m_node->childs()) {
        if (m_schemaNode || child->isObject() == m_objectRows)
            rows.append(child);
    }
    return rows;
}

int DMObjectsNamesModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children: Qt's table contract.
    if (parent.isValid())
        return 0;
    return m_node ? static_cast<int>(rowNodes().size()) : 0;
}

int DMObjectsNamesModel::columnCount(const QModelIndex&) const
{
    if (!m_node)
        return 0;
    return m_schemaNode ? 4 : 2;
}

DMAbstractObject* DMObjectsNamesModel::findObject(const QModelIndex& index) const
{
    return m_node ? rowNodes().value(index.row()) : nullptr;
}

QString DMObjectsNamesModel::plainTargetText(int row) const
{
    return text(rowNodes().value(row), A::AttrTargetName);
}

const QStringList& DMObjectsNamesModel::targetTexts() const
{
    if (m_textsValid)
        return m_texts;
    m_texts.clear();
    const QList<DMAbstractObject*> rows = rowNodes();
    bool accounts = false;
    try {
        accounts = wizardContext::sourceVersion().dbmsType == VQDB_DB_MySQL;
    } catch (const Vqe::MorvaneError&) {
        // Without a connector the names are shown as they are.
    }
    for (int r = 0; r < rows.size(); ++r) {
        const DMAbstractObject* node = rows.at(r);
        const QString target = text(node, A::AttrTargetName);
        QString parentName = node->parent() ? text(node->parent(), A::AttrName) : QString();
        parentName.remove(' ');
        const qsizetype at = target.indexOf('@');
        if (!accounts || parentName.compare("UserAccounts", Qt::CaseInsensitive) != 0 || at < 0) {
            m_texts.append(target);
            continue;
        }
        // The quotes around the user name go.
        const QString quotedUser = target.left(at);
        const QString user = quotedUser.size() >= 2 ? quotedUser.mid(1, quotedUser.size() - 2) : QString();
        // The user name is matched as text: a dot or a bracket in it must not
        // widen what counts as the same user.
        const QString quoted = QRegularExpression::escape(user);
        const QRegularExpression numbered("^" + quoted + "([0-9]*)$");
        const QRegularExpression account("^'" + quoted + "'@'.*'$");
        QString shown = user;
        for (int above = r - 1; above >= 0; --above) {
            const QRegularExpressionMatch match = numbered.match(m_texts.at(above));
            if (match.hasMatch() && account.match(text(rows.at(above), A::AttrName)).hasMatch()) {
                const QString number = match.captured(1);
                shown = user + (number.isEmpty() ? QString("2") : QString::number(number.toInt() + 1));
                break;
            }
        }
        m_texts.append(shown);
    }
    m_textsValid = true;
    return m_texts;
}

QVariant DMObjectsNamesModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::UserRole)
        return QVariant::fromValue(static_cast<QObject*>(const_cast<QStandardItemModel*>(&m_headerModel)));
    if (!index.isValid() || !m_node)
        return {};
    const DMAbstractObject* node = findObject(index);
    if (!node)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (m_schemaNode) {
            switch (column) {
            case 0:
                return node->parent() ? text(node->parent(), A::AttrName) : QString("error");
            case 1:
                return text(node, A::AttrName);
            case 2:
                return text(node, A::AttrTargetSchema);
            case 3:
                return text(node, A::AttrTargetName);
            default:
                return {};
            }
        }
        if (column == 0)
            return text(node, A::AttrName);
        if (column == 1)
            return targetTexts().value(index.row());
        return {};
    case Qt::ToolTipRole:
        if (flags(index) & Qt::ItemIsEditable)
            return tr("click to edit or double-click to restore the default value");
        return {};
    case Qt::FontRole: {
        QFont font;
        font.setWeight(QFont::Normal);
        font.setItalic(false);
        if (m_schemaNode && column == 2) {
            const DMAbstractObject* up = node->parent();
            if (up && text(node, A::AttrTargetSchema) != text(up, A::AttrName)) {
                font.setWeight(QFont::Bold);
                font.setItalic(node->isObject() && up->type() == A::TypeSchema &&
                               text(up, A::AttrTargetName) == text(node, A::AttrTargetSchema));
            }
        } else if ((m_schemaNode && column == 3) || (!m_schemaNode && column == 1)) {
            if (text(node, A::AttrTargetName) != text(node, A::AttrName))
                font.setWeight(QFont::Bold);
        }
        return font;
    }
    default:
        return {};
    }
}

Qt::ItemFlags DMObjectsNamesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags base = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return base;
    const DMAbstractObject* node = findObject(index);
    const int column = index.column();
    const bool editableName = (m_schemaNode && column == 2) || (!m_schemaNode && column == 1);
    if (column == 0 || (m_schemaNode && column == 1) || (!m_schemaNode && column > 1))
        return base & ~Qt::ItemIsEnabled;
    if (editableName)
        return locked(node) ? base & ~Qt::ItemIsEnabled : base | Qt::ItemIsEditable;
    if (m_schemaNode && column == 3)
        return base | Qt::ItemIsEditable;
    return base;
}

bool DMObjectsNamesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_node || value.toString().isEmpty())
        return false;
    DMAbstractObject* node = findObject(index);
    if (!node)
        return false;
    A::DMAttributes slot;
    if (m_schemaNode && index.column() == 2)
        slot = A::AttrTargetSchema;
    else if ((m_schemaNode && index.column() == 3) || index.column() == 1)
        slot = A::AttrTargetName;
    else
        return false;
    node->setAttribute(slot, value);
    m_textsValid = false;
    // The nodes keep target names in the base slots, whose setter answers
    // false even when it stored the text: success is the text read back.
    return node->attribute(slot).toString() == value.toString();
}

QVariant DMObjectsNamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return DMAbstractTableModel::headerData(section, orientation, role);
}

void DMObjectsNamesModel::toDefault(QModelIndex const& index)
{
    if (!index.isValid() || !m_node)
        return;
    DMAbstractObject* node = findObject(index);
    if (!node)
        return;
    if (m_schemaNode && index.column() == 2) {
        if (node->parent() && node->parent()->type() == A::TypeSchema)
            setData(index, text(node->parent(), A::AttrName), Qt::EditRole);
    } else if ((m_schemaNode && index.column() == 3) || index.column() == 1) {
        setData(index, text(node, A::AttrName), Qt::EditRole);
    }
    emit dataChanged(index, index);
}

} // namespace MorvaneDMWzd
