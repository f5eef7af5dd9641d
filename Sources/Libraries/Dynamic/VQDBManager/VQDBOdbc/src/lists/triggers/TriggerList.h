// CODBCTriggerList: the triggers of a schema (object kind 8, label
// "TriggerList"). Where the catalogue keeps only a trigger's action (DB2
// for i, the PostgreSQL family, InterBase and Firebird) or the head in
// columns of its own (Oracle), the CREATE TRIGGER statement is rebuilt in
// front of the body from those columns or from the trigger's parameter
// list; a catalogue text that is already a whole CREATE TRIGGER statement
// is kept as it is. A PostgreSQL trigger is named per table: its table
// (the query's extra column) is part of its identity, so that triggers of
// one name on two tables are two objects, each with its own table in the
// item's "TRIGGER_TABLE" option. Firebird triggers that emulate an identity mark the
// column; Sybase ASE items carry their parameter records.
#pragma once

#include "lists/ObjectWithBodyList.h"
#include "lists/triggers/TriggerParams.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <memory>
#include <vector>

class CODBCTriggerInfo : public CODBCObjectInfoWithBodyT<8, IVQDBTriggerInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
    int get_TriggerParams(std::vector<std::shared_ptr<IVQDBTriggerParamInfo> >& params) override
    {
        params = m_params;
        return 0;
    }
    int add_TriggerParams(std::shared_ptr<IVQDBTriggerParamInfo> param)
    {
        m_params.push_back(std::move(param));
        return 0;
    }

private:
    std::vector<std::shared_ptr<IVQDBTriggerParamInfo> > m_params;
};

class CODBCTriggerList : public CODBCObjectWithBodyList {
public:
    explicit CODBCTriggerList(SessionLink session);

    using CODBCObjectWithBodyList::GetQuery;
    using CODBCObjectWithBodyList::Load;

    Vqe::U8CString GetQuery() override;
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int PostCreateItem(Item& item) override;
    void SetFirstBodyLine() override;
    void AddNextBodyLine() override;
    Vqe::U8CString GetBodyXml(std::shared_ptr<IVQDBObjectInfo> item) override;
    Vqe::U8CString GetObjectPattern() const override;
    Vqe::U8CString CacheName() const override;
    virtual int get_TriggerParams(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list);

    int Load(const char* catalog, const char* schema, const char* object, const char* table, bool loadBody);
    int GetUpdateColumns(Vqe::U8CString& columns);

private:
    void RebuildDb2();
    void RebuildPostgres();
    void RebuildFirebird();
    void MarkIdentity(const Vqe::U8CString& source, const Vqe::U8CString& table);

    CODBCCharAttribute<4096> m_description;
    CODBCCharAttribute<4096> m_whenClause;
    std::int32_t m_chunkLength = 0;
    std::uint16_t m_chunkColumn = 0;
    long m_chunkInd = -1;
    Vqe::U8CString m_tableFilter;
    // Oracle: the next piece is the first of the trigger's action.
    bool m_firstPiece = false;
};
