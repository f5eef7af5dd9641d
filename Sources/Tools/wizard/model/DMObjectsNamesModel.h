// Table of target names on the conversion-options page: for the node chosen
// in the page's tree it lists the children with their source and target
// names (and, for the objects of a schema, their target schema), edited in
// place on the nodes themselves.
#pragma once

#include "model/DMMappingModels.h"

#include <QStandardItemModel>

namespace MorvaneDMWzd {

class DMAbstractObject;

class DMObjectsNamesModel : public DMAbstractTableModel {
    Q_OBJECT
public:
    explicit DMObjectsNamesModel(QObject* parent = nullptr);
    ~DMObjectsNamesModel() override;

    void setModelData(DMAbstractObject* node);
    void fillHeader();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    DMAbstractObject* findObject(const QModelIndex& index) const;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStandardItemModel* headerModel() { return &m_headerModel; }

public slots:
    void toDefault(QModelIndex const& index) override;
    void inverseColSelections() override {}

private:
    QList<DMAbstractObject*> rowNodes() const;
    // Column 1 of the two-column layouts, derived once from the top down:
    // the account rule makes a row's text depend on the rows above it.
    const QStringList& targetTexts() const;
    QString plainTargetText(int row) const;

    DMNodeRef<DMAbstractObject> m_node;
    bool m_objectRows = false;
    bool m_schemaNode = false;
    QStandardItemModel m_headerModel;
    mutable QStringList m_texts;
    mutable bool m_textsValid = false;
};

} // namespace MorvaneDMWzd
