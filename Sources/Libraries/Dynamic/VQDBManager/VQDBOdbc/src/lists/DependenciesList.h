// CODBCObjectDependenciesListT<N, Info>: the objects that one view (2),
// stored procedure (6) or function (7) refers to. Each row of the
// dependency query names the owner (columns 1 and 2) and one referenced
// object (columns 3 and 4); the list turns it into an item of the owner's
// own class that carries only the referenced schema and name. Made anew for
// every request, never cached.
#pragma once

#include "lists/ObjectList.h"

#include "queries/VQDBQueries.h"

template <long N, class Info>
class CODBCObjectDependenciesListT : public CODBCObjectList {
public:
    explicit CODBCObjectDependenciesListT(SessionLink session) : CODBCObjectList(std::move(session))
    {
        m_refSchema.m_column = 3;
        m_refName.m_column = 4;
    }

    using CODBCObjectList::GetQuery;
    using CODBCObjectList::Load;

    int BindColumns() override
    {
        const int base = CODBCObjectList::BindColumns();
        if (base < 0)
            return base;
        for (CODBCCharAttribute<2048>* a : {&m_refSchema, &m_refName})
            if (Bind(static_cast<std::uint16_t>(a->m_column), a->m_wide, 4096, &a->m_indicator) < 0)
                return -1;
        return base;
    }

    int PreFetch() override
    {
        const int base = CODBCObjectList::PreFetch();
        if (base >= 0) {
            m_refSchema.clean();
            m_refName.clean();
        }
        return base;
    }

    int Fetch() override
    {
        const int rc = CODBCObjectList::Fetch();
        ConvertCODBCCharAttributeToUTF8(m_refSchema);
        ConvertCODBCCharAttributeToUTF8(m_refName);
        return rc;
    }

    int PostFetch() override
    {
        // The referenced object, ahead of the base row.
        Vqe::VQInputStream* in = Input();
        if (ReplayHere(in))
            if (!VQDBListStream::ReadAttribute(in, m_refSchema) || !VQDBListStream::ReadAttribute(in, m_refName))
                ReplayFailed();
        if (Vqe::VQOutputStream* out = Output()) {
            VQDBListStream::WriteAttribute(out, m_refSchema);
            VQDBListStream::WriteAttribute(out, m_refName);
        }
        const int base = CODBCObjectList::PostFetch();
        if (base < 0 || base == VQDBLists::kNoData)
            return base;
        m_refSchemaText = Vqe::U8CString(m_refSchema.m_narrow);
        m_refSchemaText.TrimRight();
        m_refNameText = Vqe::U8CString(m_refName.m_narrow);
        if (m_refSchemaText.IsEmpty() && m_refNameText.IsEmpty())
            return VQDBLists::kNoData;
        return base;
    }

    int CreateItem(Item& item) override
    {
        std::shared_ptr<Info> created = std::make_shared<Info>(m_pDatabaseSession);
        created->set_SchemaName(m_refSchemaText.c_str());
        created->set_ObjectName(m_refNameText.c_str());
        item = created->template cast<IVQDBObjectInfo>();
        return item ? 0 : -1;
    }

    Vqe::U8CString GetTypeStr() override { return "ObjectDependenciesListT"; }

    Vqe::U8CString GetQuery(const char*, const char* schema, const char* object) override
    {
        return Session()->GetQuery(VQDB_QUERY_OBJECTDEPENDENCIESLIST, N, "", schema, object, true, false);
    }

private:
    CODBCCharAttribute<2048> m_refSchema;
    CODBCCharAttribute<2048> m_refName;
    Vqe::U8CString m_refSchemaText;
    Vqe::U8CString m_refNameText;
};
