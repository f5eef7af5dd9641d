// Column node of a table: its target name, whether its data is exported, its
// nullability and its own data-type node, through which the user overrides
// the target type of this one column. Only columns that differ from their
// defaults are written to the project file.
#pragma once

#include "model/DMAbstractObject.h"

#include <QDomElement>

namespace MorvaneDMWzd {

class DMDataType;
class DMTable;

class DMColumn : public DMAbstractObject {
public:
    explicit DMColumn(DMAbstractObject* parent);
    DMColumn(const QDomElement& element, DMTable* table);
    ~DMColumn() override;

    void copyData(DMAbstractObject* other) override;
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeColumn; }

    // Owned by the column.
    DMDataType* dataType() const { return m_dataType; }
    bool needWrite() const;

private:
    const QString* heldText(DMAttributes attr) const override;

    QString m_export = "Yes";
    QString m_nullable;
    DMDataType* m_dataType = nullptr;
};

} // namespace MorvaneDMWzd
