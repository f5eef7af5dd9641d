// A column of a table or view, over a data-type class.
//
// The column's own schema and object name (the owning table) are separate
// from the names of the object-info base, and are what the column's name
// readers show.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/DataTypeInfo.h"
#include "objects/ObjectInfo.h"

#include <cstdint>
#include <memory>

// Holds what is known of one table column in public fields and answers it through the
// IVQDBColumnInfo getters. Code that creates columns writes the fields directly, and readers go
// through the interface: text is copied into the caller's buffer, numbers go through an output
// pointer. The data type is a shared object, either handed in or made from DT on first request.
// The names of the owning table live in fields of this class, apart from those the base's setters
// write. CColumnInfoBase fixes DT to CDataTypeInfo and adds a weak link to the database.
template <class DT>
class CColumnInfoT : public CObjectInfoT<17, IVQDBColumnInfo> {
public:
    using CObjectInfoBaseT::get_ObjectName;
    using CObjectInfoBaseT::get_SchemaName;

    // The base's get_SchemaName() without arguments calls this overload virtually, so it answers
    // the table's schema too. set_SchemaName still writes the base's own field, which neither
    // reader shows.
    int get_SchemaName(char* buffer, unsigned long size, unsigned long* length) override
    {
        return VQDBGetStrValue(m_SchemaName.c_str(), buffer, size, length);
    }
    int get_ObjectName(char* buffer, unsigned long size, unsigned long* length) override
    {
        return VQDBGetStrValue(m_ObjectName.c_str(), buffer, size, length);
    }

    // The column's own name wins. While it is empty the option "ColumnName" is answered, so a name
    // kept only as an option is still found.
    int get_ColumnName(char* buffer, unsigned long size, unsigned long* length) override
    {
        if (!m_ColumnName.IsEmpty())
            return VQDBGetStrValue(m_ColumnName.c_str(), buffer, size, length);
        Vqe::U8CString option;
        VQDBModelOptions::GetText(AsOptions(), "ColumnName", option);
        return VQDBGetStrValue(option.c_str(), buffer, size, length);
    }
    // Null leaves the name as it is. An empty string clears it, which brings the option
    // "ColumnName" back into view.
    void set_ColumnName(char* name) override
    {
        if (name)
            m_ColumnName = name;
    }
    // Never fails: a column without a data type gets a default one on first
    // use and keeps it.
    int get_DataType(std::shared_ptr<IVQDBDataTypeInfo>& type) override
    {
        // This getter changes the column: the default made here is stored, so later calls answer
        // the same object and get_DataTypeInfo then succeeds as well.
        if (!m_DataType)
            m_DataType = std::make_shared<DT>();
        type = m_DataType;
        return 0;
    }
    int get_DefaultValue(char* b, unsigned long s, unsigned long* l) override { return Text(m_DefaultValue, b, s, l); }
    int get_DefaultValueType(char* b, unsigned long s, unsigned long* l) override
    {
        return Text(m_DefaultValueType, b, s, l);
    }
    int get_DefaultColumnType(char* b, unsigned long s, unsigned long* l) override
    {
        return Text(m_DefaultColumnType, b, s, l);
    }
    int get_IdentityGenerated(char* b, unsigned long s, unsigned long* l) override
    {
        return Text(m_IdentityGenerated, b, s, l);
    }
    int get_IdentityCycl(char* b, unsigned long s, unsigned long* l) override { return Text(m_IdentityCycl, b, s, l); }
    // -1 and type untouched when no data type was given.
    int get_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>& type) override
    {
        // Unlike get_DataType this creates nothing, so it can tell a column that has no type yet
        // from one that has.
        if (!m_DataType)
            return -1;
        type = m_DataType;
        return 0;
    }
    // Null is ignored with result 0, so a type once held can't be cleared this way. A new type
    // replaces the earlier one, also a default made by get_DataType.
    int set_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type) override
    {
        if (!type)
            return 0;
        m_DataTypeInfo = type;
        m_DataType = type->template cast<IVQDBDataTypeInfo>();
        return 0;
    }
    int get_NestedName(char* b, unsigned long s, unsigned long* l) override { return Text(m_NestedName, b, s, l); }
    int get_TimeDimension(char* b, unsigned long s, unsigned long* l) override { return Text(m_TimeDimension, b, s, l); }
    int get_Virtual(char* b, unsigned long s, unsigned long* l) override { return Text(m_Virtual, b, s, l); }
    int get_Collation(char* b, unsigned long s, unsigned long* l) override { return Text(m_Collation, b, s, l); }
    int get_GenType(char* b, unsigned long s, unsigned long* l) override { return Text(m_GenType, b, s, l); }
    int get_GenExpression(char* b, unsigned long s, unsigned long* l) override { return Text(m_GenExpression, b, s, l); }
    // There is no "unknown" result here: a column whose extent was not written answers 0 with code
    // 0.
    int get_ArrayExtent(long* extent) override
    {
        if (!extent)
            return -4;
        *extent = static_cast<long>(m_ArrayExtent);
        return 0;
    }
    int get_Computed(long* computed) override
    {
        if (!computed)
            return -4;
        *computed = static_cast<long>(m_Computed);
        return 0;
    }
    int get_ComputedColumn(char* b, unsigned long s, unsigned long* l) override { return Text(m_ComputedColumn, b, s, l); }
    int get_CharacterSet(char* b, unsigned long s, unsigned long* l) override { return Text(m_CharacterSet, b, s, l); }
    int get_GeneratedAlways(char* b, unsigned long s, unsigned long* l) override
    {
        return Text(m_GeneratedAlways, b, s, l);
    }
    int get_IdentityGeneration(char* b, unsigned long s, unsigned long* l) override
    {
        return Text(m_IdentityGeneration, b, s, l);
    }
    int get_Description(char* b, unsigned long s, unsigned long* l) override { return Text(m_Description, b, s, l); }
    int get_Format(char* b, unsigned long s, unsigned long* l) override { return Text(m_Format, b, s, l); }
    int get_DisplayOrder(char* b, unsigned long s, unsigned long* l) override { return Text(m_DisplayOrder, b, s, l); }
    int get_Decimals(char* b, unsigned long s, unsigned long* l) override { return Text(m_Decimals, b, s, l); }
    int get_MaxWidth(char* b, unsigned long s, unsigned long* l) override { return Text(m_MaxWidth, b, s, l); }

    // Written by the code that creates columns.
    Vqe::U8CString m_SchemaName;
    // Differs only in case from the base's m_objectName, which set_ObjectName writes. Assign this
    // field directly to change what get_ObjectName answers.
    Vqe::U8CString m_ObjectName;
    Vqe::U8CString m_ColumnName;
    Vqe::U8CString m_DefaultValue;
    Vqe::U8CString m_DefaultValueType;
    Vqe::U8CString m_DefaultColumnType;
    Vqe::U8CString m_IdentityGenerated;
    Vqe::U8CString m_IdentityCycl;
    std::shared_ptr<IVQDBDataTypeInfo> m_DataTypeInfo;
    // The type both getters answer; null until set_DataTypeInfo or the first get_DataType.
    std::shared_ptr<IVQDBDataTypeInfo> m_DataType;
    Vqe::U8CString m_NestedName;
    Vqe::U8CString m_TimeDimension;
    Vqe::U8CString m_Virtual;
    Vqe::U8CString m_Collation;
    Vqe::U8CString m_GenType;
    Vqe::U8CString m_GenExpression;
    std::int64_t m_ArrayExtent = 0;
    std::int64_t m_Computed = 0;
    Vqe::U8CString m_ComputedColumn;
    Vqe::U8CString m_CharacterSet;
    Vqe::U8CString m_GeneratedAlways;
    // Separate from m_IdentityGenerated, despite the similar name, and read by its own getter.
    Vqe::U8CString m_IdentityGeneration;
    Vqe::U8CString m_Description;
    Vqe::U8CString m_Format;
    Vqe::U8CString m_DisplayOrder;
    Vqe::U8CString m_Decimals;
    Vqe::U8CString m_MaxWidth;

private:
    // One rule for the text getters. With "ABCDEFGHIJ" and a buffer of 5, the caller gets "ABCD",
    // a terminator and length 4; a null buffer of size 0 yields the full length 10, and a null
    // length pointer gives -1.
    static int Text(const Vqe::U8CString& text, char* buffer, unsigned long size, unsigned long* length)
    {
        return VQDBGetStrValue(text.c_str(), buffer, size, length);
    }
};

// The column that a database description creates for itself. It names its
// database without owning it: the database's registry holds the column, and
// an owning link back would keep both alive for ever.
class CColumnInfoBase : public CColumnInfoT<CDataTypeInfo> {
public:
    // Without an argument the link is empty and GetDatabase answers null from the start.
    explicit CColumnInfoBase(const std::shared_ptr<IVQDBDatabaseInfo2>& database = {}) : m_database(database) {}

    // Null once the database is gone. Keep the returned pointer for as long as the database is
    // used, since the column itself does not hold it alive.
    std::shared_ptr<IVQDBDatabaseInfo2> GetDatabase() const { return m_database.lock(); }

private:
    std::weak_ptr<IVQDBDatabaseInfo2> m_database;
};
