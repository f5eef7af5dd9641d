// A column descriptor as the host's type questions see it: a copy of the
// descriptor, so the answer cannot change under the host.
#pragma once

#include "descriptor/RSColumnDesc.h"

#include "interfaces/IColumnDescription.h"

class CColumnDescriptionAdapter : public IColumnDescription {
public:
    explicit CColumnDescriptionAdapter(const RSColumnDesc& column) : m_column(column) {}

    const char* GetColName() const override { return m_column.GetColName(); }
    const char* GetTypeName() const override { return m_column.GetTypeName(); }
    short GetDataType() const override { return m_column.sqlType; }
    std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const override { return m_column.columnInfo; }
    bool IsExcluded() const override { return m_column.excluded; }
    bool IsLongData() const override { return m_column.longData; }
    int GetLOBType() const override { return m_column.lobKind; }
    long GetMaxDataLen() const override { return static_cast<long>(m_column.maxDataLength); }
    long GetDisplaySize() const override { return static_cast<long>(m_column.displaySize); }
    long GetColSize() const override { return static_cast<long>(m_column.columnSize); }
    short GetDataTypeNoODBC() const override { return m_column.sqlType; }
    short GetNullable() const override { return m_column.nullable; }
    bool IsDefinesPrimaryKey() const override { return m_column.primaryKey; }
    bool IsConvert(CONVERT_TYPE type) const override { return m_column.IsConvert(type); }

private:
    RSColumnDesc m_column;
};
