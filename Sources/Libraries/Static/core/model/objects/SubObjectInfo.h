// The table sub-objects of the model: one catalogue row of a table's primary
// key, foreign keys, unique and check constraints, comments, rule and
// default bindings or indexes. An item keeps the row as it came, its column
// names and values side by side, and files it under the table it belongs
// to (the schema and object names are the table's, not the key's). It does
// not interpret the row: the readers that consume items group them by the
// key or index names among the values.
//
// D is the data-type class that get_DataType makes when the item holds no
// data-type info of its own.
#pragma once

#include "objects/ObjectInfo.h"
#include "texthelpers/TextFileHelpers.h"

#include <deque>
#include <list>
#include <memory>

template <long N, class D>
class CExecuteDatabaseInfoT : public CObjectInfoT<N, IVQDBExecuteDatabaseInfo> {
public:
    int get_ColumnList(std::deque<Vqe::U8CString>& columns) override
    {
        columns = m_ColumnList;
        return 0;
    }
    virtual int set_ColumnList(const std::deque<Vqe::U8CString>& columns)
    {
        if (&columns != &m_ColumnList)
            m_ColumnList = columns;
        return 0;
    }
    int get_ColumnNames(std::list<Vqe::U8CString>& names) override
    {
        names = m_ColumnNames;
        return 0;
    }
    virtual int set_ColumnNames(const std::list<Vqe::U8CString>& names)
    {
        if (&names != &m_ColumnNames)
            m_ColumnNames = names;
        return 0;
    }

    // "<Row name="value" ... />", names and values escaped, as stored.
    int get_XmlBody(Vqe::U8CString& body) override
    {
        body = RowBody(false);
        return 0;
    }

    // A default data type is made once, on no session, and kept.
    int get_DataType(std::shared_ptr<IVQDBDataTypeInfo>& type) override
    {
        if (!m_pDataTypeInfo)
            m_pDataTypeInfo = std::make_shared<D>();
        type = m_pDataTypeInfo;
        return 0;
    }
    int get_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>& type) override
    {
        if (!m_pDataTypeInfo)
            return MissingDataTypeResult();
        type = m_pDataTypeInfo;
        return 0;
    }
    int set_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type) override
    {
        if (!type)
            return 0;
        // Shares the ownership of the object's own owners; an object no
        // shared pointer owns is kept as given.
        std::shared_ptr<IVQDBDataTypeInfo> owned = type->template cast<IVQDBDataTypeInfo>();
        m_pDataTypeInfo = owned ? owned : type;
        return 0;
    }

protected:
    virtual int MissingDataTypeResult() const { return 0; }

    // A value without a name is never written; a name without a value
    // writes an empty one. A tab, line feed or carriage return of a value
    // is written as a character reference: an XML reader turns each of
    // them, written as itself, into a blank in an attribute, and a comment
    // "a<CR><LF>b" of the source would arrive in the target as "a b".
    static std::string RowValue(const Vqe::U8CString& value)
    {
        const Vqe::U8CString escaped = VQDBEscapeXML(value.c_str());
        std::string out;
        for (const char c : escaped.str())
            switch (c) {
            case '\t': out += "&#x9;"; break;
            case '\n': out += "&#xA;"; break;
            case '\r': out += "&#xD;"; break;
            default: out += c; break;
            }
        return out;
    }

    Vqe::U8CString RowBody(bool trim) const
    {
        std::string body = "<Row ";
        auto value = m_ColumnList.begin();
        for (const Vqe::U8CString& name : m_ColumnNames) {
            Vqe::U8CString n(name), v;
            if (value != m_ColumnList.end())
                v = *value++;
            if (trim) {
                n.TrimRight();
                v.TrimRight();
            }
            body += VQDBEscapeXML(n.c_str()).str();
            body += "=\"";
            body += RowValue(v);
            body += "\" ";
        }
        body += "/>";
        return Vqe::U8CString(body.c_str());
    }

    std::deque<Vqe::U8CString> m_ColumnList;
    std::list<Vqe::U8CString> m_ColumnNames;
    std::shared_ptr<IVQDBDataTypeInfo> m_pDataTypeInfo;
};

template <class D>
class CPrimaryKeyInfoT : public CExecuteDatabaseInfoT<21, D> {};
template <class D>
class CUniqueConstraintsInfoT : public CExecuteDatabaseInfoT<24, D> {};
template <class D>
class CCheckConstraintsInfoT : public CExecuteDatabaseInfoT<25, D> {};
template <class D>
class CCommentsInfoT : public CExecuteDatabaseInfoT<27, D> {};
template <class D>
class CRuleBindingInfoT : public CExecuteDatabaseInfoT<30, D> {};
template <class D>
class CDefaultBindingInfoT : public CExecuteDatabaseInfoT<31, D> {};
template <class D>
class CIndexesInfoT : public CExecuteDatabaseInfoT<33, D> {};

// A foreign key without data-type info says so (-1); the other kinds answer
// 0 and leave the argument as it was.
template <class D>
class CForeignKeyInfoT : public CExecuteDatabaseInfoT<22, D> {
protected:
    int MissingDataTypeResult() const override { return -1; }
};
