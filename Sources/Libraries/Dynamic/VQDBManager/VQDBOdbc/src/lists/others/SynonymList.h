// CODBCSynonymList: the synonyms (DB2 and HiRDB aliases) of a schema
// (object kind 3, label "SynonymList"). No catalogue keeps a synonym's
// text: its CREATE SYNONYM or CREATE ALIAS statement is written from the
// synonym's and the referenced object's names, each as an identifier; the
// item then learns the kind of the object it refers to.
#pragma once

#include "lists/ObjectWithBodyList.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <array>

class CODBCSynonymInfo : public CODBCObjectInfoWithBodyT<3, IVQDBSynonymInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
    enVQDB_DATABASE_OBJECT get_RefObjectType() override { return m_refType; }
    void set_RefObjectType(enVQDB_DATABASE_OBJECT type) override { m_refType = type; }

private:
    enVQDB_DATABASE_OBJECT m_refType = VQDB_DBO_UNKNOWN;
};

class CODBCSynonymList : public CODBCObjectWithBodyList {
public:
    explicit CODBCSynonymList(SessionLink session);

    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    void SetFirstBodyLine() override;

private:
    // Referenced schema, object, synonym type, server, database.
    std::array<CODBCCharAttribute<2048>, 5> m_columns;
};
