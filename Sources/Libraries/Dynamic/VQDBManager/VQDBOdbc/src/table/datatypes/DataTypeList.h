// CODBCDataTypeInfoList: the data types the data source reports through
// SQLGetTypeInfoW, as data type objects (kind 1). At the end of the rows
// they go to the session's object cache under kind 1 with empty names, so
// the session's next get_DataTypes answers from there.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <array>
#include <cstdint>
#include <memory>

class CODBCDataTypeInfoList
    : public CODBCListT<IVQDBList<std::shared_ptr<IVQDBDataTypeInfo> >, IVQDBDataTypeInfo> {
public:
    using Base = CODBCListT<IVQDBList<std::shared_ptr<IVQDBDataTypeInfo> >, IVQDBDataTypeInfo>;
    static constexpr int kColumns = 19;

    explicit CODBCDataTypeInfoList(SessionLink session);

    int OpenCursor() override;
    Vqe::U8CString GetQuery() override { return Vqe::U8CString(); }
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int Fetch() override;
    int CreateItem(Item& item) override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    Vqe::U8CString GetTypeStr() override { return "DataTypeInfoList"; }

    using Base::Load;

private:
    static bool IsText(int column) { return column == 1 || column == 4 || column == 5 || column == 6 || column == 13; }

    std::array<std::unique_ptr<CODBWCharBindColumn>, kColumns + 1> m_texts;
    std::int32_t m_size = 0;
    std::array<std::int16_t, kColumns + 1> m_numbers{};
    std::array<long, kColumns + 1> m_indicators{};
};
