#include "query/QueryModel.h"

#include <QRegExp>

namespace MorvaneDMWzd {
namespace {

const char* const kSeparator = "\\n";

// The parts joined by the separator the project file keeps in its
// single-line form.
QString joined(const QStringList& parts)
{
    return parts.join(QLatin1String(kSeparator)).trimmed();
}

Query* newQuery()
{
    return new Query{QStringLiteral("SELECT * FROM T1"), QStringLiteral("T1")};
}

} // namespace

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) { queries.append(newQuery()); }

QueryModel::~QueryModel() { qDeleteAll(queries); }

// Cells have no children, as Qt's views expect of a table.
int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(queries.size());
}

int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= queries.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(int(Qt::AlignTop | Qt::AlignHCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == 0)
        return queries[index.row()]->body;
    if (index.column() == 1)
        return queries[index.row()]->targetName;
    return {};
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= queries.size())
        return false;
    if (index.column() == 1) {
        queries[index.row()]->targetName = MakeUniqueTargetTableName(value.toString(), index.row());
        return true;
    }
    if (index.column() == 0) {
        queries[index.row()]->body = value.toString();
        updateTargetName(index);
        emit queryChanged();
        return true;
    }
    return false;
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return tr("Select statement");
    if (section == 1)
        return tr("Target table name");
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    // The root is no cell: Qt's views expect it without flags.
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void QueryModel::addItem()
{
    const int row = static_cast<int>(queries.size());
    beginInsertRows(QModelIndex(), row, row);
    queries.append(newQuery());
    endInsertRows();
}

void QueryModel::removeQuery(int row)
{
    if (row < 0 || row >= queries.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    delete queries.takeAt(row);
    endRemoveRows();
}

void QueryModel::updateTargetName(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= queries.size())
        return;
    const QString text = data(index, Qt::DisplayRole).toString();
    QRegExp from(QStringLiteral("\\bFROM\\s*([\"']?\\w+\\b[\"']?(?:\\.[\"']?\\w+\\b[\"']?){0,2})(?!\\s*(?:\\)|,|\\.))"),
                 Qt::CaseInsensitive);
    QString candidate;
    if (from.lastIndexIn(text) < 0) {
        candidate = getNameForUnknown();
    } else {
        candidate = from.cap(1);
        const qsizetype dot = candidate.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            candidate = candidate.mid(dot + 1);
    }
    // The row's own name does not count against its new one: an edit that
    // keeps the table keeps the name.
    queries[index.row()]->targetName = MakeUniqueTargetTableName(candidate, index.row());
}

QString QueryModel::NormalizeTargetTableName(const QString& name)
{
    QString text = name;
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text;
}

QString QueryModel::MakeUniqueTargetTableName(const QString& name, int skipRow) const
{
    const bool opens = name.startsWith(QLatin1Char('"'));
    const bool closes = name.endsWith(QLatin1Char('"'));
    const QString base = NormalizeTargetTableName(name);
    auto taken = [&](const QString& candidate) {
        for (int row = 0; row < queries.size(); ++row)
            if (row != skipRow && NormalizeTargetTableName(queries[row]->targetName) == candidate)
                return true;
        return false;
    };
    QString candidate = base;
    for (int k = 2; taken(candidate); ++k)
        candidate = base + QString::number(k);
    if (opens)
        candidate.prepend(QLatin1Char('"'));
    if (closes)
        candidate.append(QLatin1Char('"'));
    return candidate;
}

QString QueryModel::getNameForUnknown() const
{
    QRegExp unknown(QStringLiteral("UNKNOWN_(\\d+)"));
    int n = 0;
    for (const Query* query : queries) {
        if (!unknown.exactMatch(query->targetName))
            continue;
        bool ok = false;
        const int value = unknown.cap(1).toInt(&ok, 10);
        n = std::max(n, ok ? value : 0);
    }
    return QStringLiteral("UNKNOWN_%0").arg(n + 1);
}

QStringList QueryModel::getStatements() const
{
    QStringList out;
    for (const Query* query : queries) {
        if (query->body.trimmed().isEmpty())
            continue;
        out << (query->body.endsWith(terminator) ? query->body : query->body + terminator);
    }
    return out;
}

QStringList QueryModel::getTargetNameList() const
{
    QStringList out;
    for (const Query* query : queries)
        if (!query->body.trimmed().isEmpty())
            out << query->targetName;
    return out;
}

QString QueryModel::getData() const
{
    return joined(getStatements());
}

QString QueryModel::getTargetNames() const
{
    return joined(getTargetNameList());
}

} // namespace MorvaneDMWzd
