// CODBCViewList: the views of a schema (object kind 2, label "ViewList"),
// with or without their definitions. Where the catalogue keeps only the
// query text the CREATE VIEW head is rebuilt (with the view's columns from
// CODBCViewColumnsList where the DBMS needs them); an Oracle materialized
// view gets its refresh clause, a DB2-for-i logical file its source and
// key indexes, and the comments of each view follow its definition as
// comment statements (COMMENT ON, or SQL Server's extended properties).
//
// What belongs to one view (its logical-file mark) is carried with the view
// while the list holds it back until the next one begins, so that every
// view is completed with its own.
#pragma once

#include "lists/AdditionalQuery.h"
#include "lists/DependenciesList.h"
#include "lists/ObjectWithBodyList.h"
#include "lists/routines/ProcedureParams.h"
#include "objectinfo/ODBCObjectWithDependencies.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <memory>

class CODBCViewInfo
    : public CODBCObjectWithDependenciesInfoT<2, IVQDBViewInfo, CODBCObjectDependenciesListT<2, CODBCViewInfo> > {
public:
    using CODBCObjectWithDependenciesInfoT::CODBCObjectWithDependenciesInfoT;
    int get_ViewDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) override { return get_Dependencies(list); }
};

class CODBCViewColumnsList : public CODBCParamsListBase {
public:
    explicit CODBCViewColumnsList(SessionLink session) : CODBCParamsListBase(std::move(session), true)
    {
        m_name.m_column = 2;
    }
    Vqe::U8CString GetQuery() override;
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int Fetch() override;
    int CreateItem(Item& item) override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    Vqe::U8CString GetTypeStr() override { return "ViewColumnsList"; }
    virtual int Load(const char* schema, const char* name);

private:
    using CODBCParamsListBase::Load;
    std::int64_t m_ordinal = 0;
    long m_ordinalInd = -1;
    CODBCCharAttribute<1024> m_name;
};

// The comments of a view's columns on DB2, HiRDB and SAP HANA: an exact
// name and schema through the query's pattern parameters where the set
// takes them.
class CODBCViewCommentsList : public CODBCOneObjectQuery {
public:
    explicit CODBCViewCommentsList(SessionLink session)
        : CODBCOneObjectQuery(std::move(session), {VQDB_QUERY_COMMENTLIST, "ViewCommentsList"})
    {
    }
    Vqe::U8CString GetQuery() override;
};

// The comment query of the DBMS; empty for a DBMS without one.
std::shared_ptr<CODBCAdditionalDatabaseQuery> CreateCommentList(long dbms, std::weak_ptr<CODBCDatabaseSession> session);

class CODBCViewList : public CODBCObjectWithBodyList {
public:
    explicit CODBCViewList(SessionLink session);

    int OpenCursor() override;
    int BindColumns() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    void SetFirstBodyLine() override;

    int get_ViewColumns(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list);

private:
    enum class AccessCase { Query, Nothing, Catalogue };
    AccessCase GetAccessCase() const;
    Vqe::U8CString CommentStatements(const Vqe::U8CString& schema, const Vqe::U8CString& name, long logicalFile);
    Vqe::U8CString LogicalFileSource(CODBCDatabaseSession& session);

    CODBCCharAttribute<2048> m_refreshMethod;
    CODBCCharAttribute<2048> m_refreshMode;
    std::int32_t m_logicalFile = 0;
    std::uint16_t m_logicalFileColumn = 0;
    long m_logicalFileInd = -1;
    // The logical-file mark of the view being accumulated and of the view
    // being handed out.
    std::int32_t m_openLogicalFile = 0;
    std::int32_t m_emitLogicalFile = 0;
};
