// CODBCUserDefinedTypeList: user-defined types and domains (object kind
// 12, label "UserDefinedTypeList"). Only Oracle hands out a type's text;
// for every other DBMS the catalogue gives the parts of a type (its
// attributes, or its base type with sizes, default, nullability and check)
// and the list writes the CREATE TYPE, CREATE DOMAIN or sp_addtype
// statement of the source DBMS from them, names written as identifiers.
#pragma once

#include "lists/ObjectWithBodyList.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <array>

class CODBCUserDefinedTypeInfo : public CODBCObjectInfoWithBodyT<12, IVQDBUserDefinedTypeInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
};

class CODBCUserDefinedTypeList : public CODBCObjectWithBodyList {
public:
    explicit CODBCUserDefinedTypeList(SessionLink session);

    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    void SetFirstBodyLine() override;
    void AddNextBodyLine() override;

private:
    using Buffer = CODBCCharAttribute<2048>;
    bool Set(int n) const { return m_b[static_cast<std::size_t>(n)].m_indicator != -1 && m_b[static_cast<std::size_t>(n)].m_column != 0; }
    std::string Text(int n) const { return Vqe::U8CString(m_b[static_cast<std::size_t>(n)].m_narrow).str(); }
    std::string Sizes(bool maxForMinusOne) const;
    std::string Attribute(bool first);
    void TakeRow();
    bool AttributeRows() const;

    std::array<Buffer, 14> m_b;
    // The attribute name of the current row as it goes into the text.
    std::string m_attributeName;
    // A PostgreSQL domain's definition as the catalogue gave it (CreateItem).
    std::string m_domainDefinition;
};
