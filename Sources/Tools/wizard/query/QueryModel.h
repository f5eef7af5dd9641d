// The custom queries of query mode: one SELECT statement and its target
// table per row, the target name derived from the statement's FROM clause
// and kept apart from the others', and the two texts (or lists) from which
// the query-mode files are written.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace MorvaneDMWzd {

struct Query {
    QString body;
    QString targetName;
};

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    ~QueryModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Statements joined by backslash-n pairs, each ending in ";".
    QString getData() const;
    QString getTargetNames() const;
    // The same as lists, one entry per statement that is not blank: a
    // backslash-n typed inside a statement stays as typed there.
    QStringList getStatements() const;
    QStringList getTargetNameList() const;
    QString getNameForUnknown() const;
    // Takes the row out, announced to the views; no queryChanged.
    void removeQuery(int row);
    static QString NormalizeTargetTableName(const QString& name);
    // Distinct from the names of every row but skipRow (-1: every row).
    QString MakeUniqueTargetTableName(const QString& name, int skipRow = -1) const;

    QList<Query*> queries;
    const QString terminator = QStringLiteral(";");

signals:
    void queryChanged();

public slots:
    void updateTargetName(const QModelIndex& index);
    void addItem();
};

} // namespace MorvaneDMWzd
