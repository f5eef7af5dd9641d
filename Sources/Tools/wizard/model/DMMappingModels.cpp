/*
 * Lets Qt views show and edit the target types, target names and export flags held in the mapping
 * tree. Filling a model swaps its rows inside a model reset; afterwards data reads the nodes anew
 * on each call, so only references to them are kept here. A typed edit goes through setData, where
 * a target type is first checked by typeRefusal; a refused one is reported through editRefused and
 * the node keeps its old text. toDefault takes the same path with the default text. The header
 * view holds its own checked state and announces changes with a signal.
 */
#include "model/DMMappingModels.h"

#include "model/DMColumn.h"
#include "model/DMDataType.h"
#include "model/RuleSetTypes.h"
#include "model/TargetTypeCheck.h"
#include "model/WizardContext.h"

#include <QFont>
#include <QPainter>
#include <QStyleOptionButton>

#include <utility>

namespace MorvaneDMWzd {

namespace {

using A = DMAbstractObject;

// A reference to a node that is gone arrives here as null and reads as an empty string, so callers
// can show and compare texts without checking first.
QString text(const DMAbstractObject* node, A::DMAttributes attr)
{
    return node ? node->attribute(attr).toString() : QString();
}

QFont boldFont(bool italic = false)
{
    QFont font;
    font.setWeight(QFont::Bold);
    font.setItalic(italic);
    return font;
}

// Why a type row cannot take value as its target type: the target the
// row was mapped for (the wizard's choice when the row has none) cannot
// take it. Its default and the type it holds are always taken back.
QString typeRefusal(const DMDataType* type, const QString& value)
{
    // This test comes before the rules so that toDefault cannot be blocked by them, even if they
    // would refuse the default text. A missing type gives no reason either.
    if (!type || value == text(type, A::AttrDefaultTargetType) || value == text(type, A::AttrTargetType))
        return {};
    DB_VERSION_INFO target = type->targetVersion();
    // The version the row was mapped for wins, and the wizard is asked only when that is unknown.
    // If the call throws, the assignment never happens, so target still holds the unknown version
    // when it reaches targetTypeRefusal.
    if (target.dbmsType == kVQDBUnknownDatabaseType) {
        try {
            target = wizardContext::targetVersion();
        } catch (const Vqe::MorvaneError&) {
            // No wizard to ask: the shape of the type is checked alone.
        }
    }
    return targetTypeRefusal(value, target);
}

// A column's source type as its table declares it: a driver's own
// catalogue (SQLite's) names it with an empty place for its sizes
// ("VARCHAR()"), which the declaration fills as the source DDL does.
QString sourceType(const DMDataType* type)
{
    return sourceDeclaration(type->sourceVersion(), text(type, A::AttrCompleteName), text(type, A::AttrNeutralType),
                             text(type, A::AttrLength), text(type, A::AttrPrecision), text(type, A::AttrMaxScale));
}

// Vertical headings count from 1, so section 0 shows 1. A horizontal section outside columns gives
// an invalid QVariant, as does a role other than the display text, which leaves fonts and
// alignment to the view.
QVariant rowHeader(int section, Qt::Orientation orientation, int role, const QStringList& columns)
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < columns.size() ? QVariant(columns.at(section)) : QVariant();
}

} // namespace

// ---- a source text and its target ----------------------------------------

int DMTwoColumnMappingModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children: Qt's table contract.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DMTwoColumnMappingModel::columnCount(const QModelIndex&) const
{
    return 2;
}

void DMTwoColumnMappingModel::setRows(QList<DMAbstractObject*> rows)
{
    // Attached views drop their indexes and read the row count again around a reset. Replacing
    // m_rows outside this pair would leave them asking for rows of the old list.
    beginResetModel();
    m_rows = QList<DMNodeRef<DMAbstractObject>>(rows.cbegin(), rows.cend());
    endResetModel();
}

QVariant DMTwoColumnMappingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DMAbstractObject* row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0)
            return text(row, m_attributes.source);
        if (index.column() == 1)
            return text(row, m_attributes.target);
        return {};
    }
    // Bold marks a target that differs from its fallback as exact text. In the names model a
    // column ID with target CUST_ID is bold, and so is one with target id, because case counts.
    if (role == Qt::FontRole && index.column() == 1 &&
        text(row, m_attributes.target) != text(row, m_attributes.fallback))
        return boldFont();
    if (role == Qt::ToolTipRole && index.column() == 1)
        return tr("click to edit or double-click to restore the default value");
    return {};
}

bool DMTwoColumnMappingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size() || value.toString().isEmpty())
        return false;
    DMAbstractObject* row = m_rows.at(index.row());
    if (!row)
        return false;
    // The refusal is asked before anything is written, so a refused edit leaves the node
    // untouched. An empty text was already turned down above without a signal, while a refusal
    // also tells the user why.
    if (const QString reason = refusal(row, value.toString()); !reason.isEmpty()) {
        emit editRefused(reason);
        return false;
    }
    row->setAttribute(m_attributes.target, value.toString());
    // Every role: the font follows the text.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags DMTwoColumnMappingModel::flags(const QModelIndex& index) const
{
    // Qt's views give the invisible root no flags.
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    // The source column loses ItemIsEnabled, so it cannot be edited or selected. Editing has to be
    // added for the target column because a Qt table model does not offer it by itself.
    return index.column() == 1 ? base | Qt::ItemIsEditable : base & ~Qt::ItemIsEnabled;
}

void DMTwoColumnMappingModel::toDefault(QModelIndex const& index)
{
    if (!index.isValid() || index.column() != 1 || index.row() >= m_rows.size())
        return;
    // Restoring uses setData to share its checks and its change signal. An empty fallback is
    // therefore turned down as well, and the target stays as it is.
    setData(index, text(m_rows.at(index.row()), m_attributes.fallback), Qt::EditRole);
}

DMGlobalDataTypeMappingModel::DMGlobalDataTypeMappingModel()
    : DMTwoColumnMappingModel({A::AttrDisplay, A::AttrTargetType, A::AttrDefaultTargetType})
{
}

QVariant DMGlobalDataTypeMappingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return rowHeader(section, orientation, role, {tr("Source data type"), tr("Target data type")});
}

void DMGlobalDataTypeMappingModel::setModelData(const QList<DMDataType*>& rows)
{
    setRows(QList<DMAbstractObject*>(rows.cbegin(), rows.cend()));
}

QString DMGlobalDataTypeMappingModel::refusal(const DMAbstractObject* row, const QString& value) const
{
    // The base class keeps its rows as DMAbstractObject, so the type has to be recovered here. A
    // row of another class becomes null, for which typeRefusal gives no reason.
    return typeRefusal(dynamic_cast<const DMDataType*>(row), value);
}

DMColumnsNamesMappingModel::DMColumnsNamesMappingModel()
    : DMTwoColumnMappingModel({A::AttrName, A::AttrTargetName, A::AttrName})
{
}

QVariant DMColumnsNamesMappingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return rowHeader(section, orientation, role, {tr("Source column"), tr("Target column")});
}

void DMColumnsNamesMappingModel::setModelData(const QList<DMColumn*>& rows)
{
    setRows(QList<DMAbstractObject*>(rows.cbegin(), rows.cend()));
}

// ---- column types and export flags --------------------------------------

int DMColumnsDataTypeMapping::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DMColumnsDataTypeMapping::columnCount(const QModelIndex&) const
{
    return 4;
}

void DMColumnsDataTypeMapping::setModelData(QList<DMColumn*> rows)
{
    beginResetModel();
    m_rows = QList<DMNodeRef<DMColumn>>(rows.cbegin(), rows.cend());
    endResetModel();
}

QVariant DMColumnsDataTypeMapping::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DMColumn* row = m_rows.at(index.row());
    // A row whose node is gone answers no role, so its export cell shows no check box either. A
    // column that merely lacks a type still shows its name and flag, with both type cells blank.
    if (!row)
        return {};
    const DMDataType* type = row->dataType();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case 0:
            return text(row, A::AttrName);
        case 1:
            return text(row, A::AttrExport);
        case 2:
            return type ? QVariant(sourceType(type)) : QVariant();
        case 3:
            return type ? QVariant(text(type, A::AttrTargetType)) : QVariant();
        default:
            return {};
        }
    }
    // The flag is stored as text and read without regard to case: Yes and YES are checked, while
    // No, an empty text or anything else is unchecked.
    if (role == Qt::CheckStateRole && index.column() == 1)
        return text(row, A::AttrExport).toLower() == "yes" ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::FontRole && index.column() == 3 && type &&
        text(type, A::AttrTargetType) != text(type, A::AttrDefaultTargetType)) {
        // Italic: the column follows a changed global mapping.
        const DMDataType* global = type->parentType();
        // With default VARCHAR and the global type changed to TEXT, a column set to TEXT is bold
        // italic and one set to CLOB is bold upright. Without a global type the font stays
        // upright.
        return boldFont(global && text(global, A::AttrTargetType) == text(type, A::AttrTargetType));
    }
    if (role == Qt::ToolTipRole && index.column() == 3)
        return tr("click to edit or double-click to restore the default value");
    return {};
}

bool DMColumnsDataTypeMapping::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    // A click on the check box arrives as a number and is turned into the stored text, then
    // handled as an ordinary edit: Qt::Checked gives Yes, any other state gives No.
    if (role == Qt::CheckStateRole && index.column() == 1)
        return setData(index, value.toInt() == Qt::Checked ? "Yes" : "No", Qt::EditRole);
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    DMColumn* row = m_rows.at(index.row());
    if (!row)
        return false;
    if (index.column() == 1) {
        row->setAttribute(A::AttrExport, value.toString());
    } else if (index.column() == 3) {
        // The target type belongs to the data type node, so a column without one has nowhere to
        // store it.
        if (!row->dataType() || value.toString().isEmpty())
            return false;
        if (const QString reason = typeRefusal(row->dataType(), value.toString()); !reason.isEmpty()) {
            emit editRefused(tr("Column %1: %2").arg(text(row, A::AttrName), reason));
            return false;
        }
        row->dataType()->setAttribute(A::AttrTargetType, value.toString());
    } else {
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

QVariant DMColumnsDataTypeMapping::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The line break after each title makes room below it for the check box that DMCheckBoxHeader
    // draws lower than the middle of the section.
    return rowHeader(section, orientation, role,
                     {tr("Column") + "\n", tr("Export") + "\n", tr("Source type") + "\n", tr("Target type") + "\n"});
}

Qt::ItemFlags DMColumnsDataTypeMapping::flags(const QModelIndex& index) const
{
    // Qt's views give the invisible root no flags.
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    switch (index.column()) {
    case 1:
        return base | Qt::ItemIsUserCheckable;
    case 3:
        return base | Qt::ItemIsEditable;
    default:
        return base & ~Qt::ItemIsEnabled;
    }
}

void DMColumnsDataTypeMapping::toDefault(QModelIndex const& index)
{
    if (!index.isValid() || index.column() != 3 || index.row() >= m_rows.size())
        return;
    const DMColumn* row = m_rows.at(index.row());
    const DMDataType* type = row ? row->dataType() : nullptr;
    if (!type)
        return;
    setData(index, text(type, A::AttrDefaultTargetType), Qt::EditRole);
    // Sent without a role list, which in Qt means that any role may have changed, so the font is
    // read again together with the text.
    emit dataChanged(index, index);
}

// Brings the rows to one common state whatever they held before, unlike inverseColSelections,
// which flips each row on its own.
void DMColumnsDataTypeMapping::on_header_checkBoxClicked(bool checked)
{
    for (int r = 0; r < m_rows.size(); ++r) {
        const QModelIndex cell = index(r, 1);
        setData(cell, checked ? "Yes" : "No", Qt::EditRole);
        emit dataChanged(cell, cell);
    }
}

void DMColumnsDataTypeMapping::inverseColSelections()
{
    for (int r = 0; r < m_rows.size(); ++r) {
        DMColumn* row = m_rows.at(r);
        if (!row)
            continue;
        // Flags Yes, NO and empty become No, Yes and Yes: whatever does not read as yes counts as
        // not exported.
        row->setAttribute(A::AttrExport, text(row, A::AttrExport).toLower() == "yes" ? "No" : "Yes");
        const QModelIndex cell = index(r, 1);
        emit dataChanged(cell, cell);
    }
}

// ---- header with a check box ----------------------------------------------

DMCheckBoxHeader::DMCheckBoxHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // A header view created on its own is not clickable in Qt, and without this sectionClicked
    // would not be sent on a click.
    setSectionsClickable(true);
    connect(this, &QHeaderView::sectionClicked, this, &DMCheckBoxHeader::on_sectionClicked);
}

void DMCheckBoxHeader::on_sectionClicked(int section)
{
    if (section != 1)
        return;
    // The state changes before the signal, so receivers get the new value. It starts as checked,
    // so the first click on the export section sends false.
    m_checked = !m_checked;
    viewport()->update();
    emit checkBoxClicked(m_checked);
}

void DMCheckBoxHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base class may change the painter while drawing the section; save and restore keep that
    // from affecting the check box, which is drawn afterwards so that it lies on top.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 1)
        return;
    QStyleOptionButton option;
    // Only the size of this rectangle is used; the place is worked out from the section. For a
    // section from 100 to 199 and a width of 12, the left edge is 149 - 6 = 143.
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option);
    const int width = indicator.right() - indicator.left();
    const int height = indicator.bottom() - indicator.top();
    option.rect = QRect((rect.left() + rect.right()) / 2 - width / 2,
                        (rect.top() + rect.bottom()) / 2 - height / 2 + 7, width, height);
    option.state = QStyle::State_Enabled | QStyle::State_Active | (m_checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter);
}

} // namespace MorvaneDMWzd
