// Table node: an object with a data-cut condition and its columns as
// children. Columns are not part of the catalogue read: they are loaded from
// the source when the options page shows the table, and merged with the
// settings already held (from the project file or an earlier load).
#pragma once

#include "model/DMObject.h"

namespace MorvaneDMWzd {

class DMColumn;

class DMTable : public DMObject {
public:
    DMTable(const DbObject& row, DMAbstractObject* parent);
    DMTable(QDomElement& element, DMAbstractObject* parent);
    explicit DMTable(DMAbstractObject* parent);

    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeTable; }

    QList<DMColumn*> columns() const;
    void loadColumns();
    void reloadColumns();
    bool columnsLoaded() const { return m_columnsLoaded; }

private:
    const QString* heldText(DMAttributes attr) const override;

    bool m_columnsLoaded = false;
    QString m_rowsSearchUsing = "0";
    QString m_rowsSearch;
};

} // namespace MorvaneDMWzd
