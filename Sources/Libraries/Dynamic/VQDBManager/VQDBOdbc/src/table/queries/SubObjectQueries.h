// The query route of the table reader: one executed query per sub-object
// kind of a table (keys, indexes, constraints, bindings, comments). Each
// takes its text from the DBMS's query set; where the set has none, the
// key and index queries run the ODBC catalogue function instead, the
// others report the kind as not supported. The rows come back as one
// "<Result>" document for the kind's CreateObject stylesheet.
#pragma once

#include "lists/ExecuteQuery.h"

#include "dbms/VQDBObjectTypes.h"

class CODBCSubObjectQuery : public CODBCExecuteDatabaseQuery {
public:
    enum class Fallback { None, PrimaryKeys, ForeignKeys, Statistics };

    CODBCSubObjectQuery(SessionLink session, enVQDB_QUERY kind, const char* label, Fallback fallback,
                        bool systemColumnName)
        : CODBCExecuteDatabaseQuery(std::move(session), true), m_kind(kind), m_label(label), m_fallback(fallback),
          m_systemColumnName(systemColumnName)
    {
    }

    Vqe::U8CString GetQuery() override;
    int OpenCursor() override;
    Vqe::U8CString GetTypeStr() override { return m_label; }
    using CODBCExecuteDatabaseQuery::Load;

private:
    enVQDB_QUERY m_kind;
    const char* m_label;
    Fallback m_fallback;
    bool m_systemColumnName;
    bool m_asked = false;
};

#define MORVANE_SUB_OBJECT_QUERY(Name, Kind, Label, Fallback, SystemColumnName)                                       \
    class Name : public CODBCSubObjectQuery {                                                                         \
    public:                                                                                                           \
        explicit Name(SessionLink session)                                                                            \
            : CODBCSubObjectQuery(std::move(session), Kind, Label, Fallback, SystemColumnName)                        \
        {                                                                                                             \
        }                                                                                                             \
    };

MORVANE_SUB_OBJECT_QUERY(CODBCPrimaryKeyQuery, VQDB_QUERY_PRIMARYKEYLIST, "PrimaryKeyQuery",
                         CODBCSubObjectQuery::Fallback::PrimaryKeys, false)
MORVANE_SUB_OBJECT_QUERY(CODBCForeignKeyQuery, VQDB_QUERY_FOREIGNKEYLIST, "ForeignKeyQuery",
                         CODBCSubObjectQuery::Fallback::ForeignKeys, true)
MORVANE_SUB_OBJECT_QUERY(CODBCIndexQuery, VQDB_QUERY_INDEXLIST, "IndexQuery",
                         CODBCSubObjectQuery::Fallback::Statistics, false)
MORVANE_SUB_OBJECT_QUERY(CODBCUniqueConstraintQuery, VQDB_QUERY_UNIQUECONSTRAINTLIST, "UniqueConstraintQuery",
                         CODBCSubObjectQuery::Fallback::None, false)
MORVANE_SUB_OBJECT_QUERY(CODBCCheckConstraintQuery, VQDB_QUERY_CHECKCONSTRAINTLIST, "CheckConstraintQuery",
                         CODBCSubObjectQuery::Fallback::None, false)
MORVANE_SUB_OBJECT_QUERY(CODBCRuleBindingQuery, VQDB_QUERY_RULEBINDINGLIST, "RuleBindingQuery",
                         CODBCSubObjectQuery::Fallback::None, false)
MORVANE_SUB_OBJECT_QUERY(CODBCDefaultBindingQuery, VQDB_QUERY_DEFAULTBINDINGLIST, "DefaultBindingQuery",
                         CODBCSubObjectQuery::Fallback::None, false)
MORVANE_SUB_OBJECT_QUERY(CODBCCommentQuery, VQDB_QUERY_COMMENTLIST, "CommentQuery",
                         CODBCSubObjectQuery::Fallback::None, false)

#undef MORVANE_SUB_OBJECT_QUERY

// The primary key that Sybase ASE keeps as a logical key of its own (its
// stored-procedure query, ASE 12 and later): every row is marked
// logical="1", which the PrimaryKey stylesheet reads.
class CODBCSPPrimaryKeyQuery : public CODBCSubObjectQuery {
public:
    explicit CODBCSPPrimaryKeyQuery(SessionLink session)
        : CODBCSubObjectQuery(std::move(session), VQDB_QUERY_SPPRIMARYKEYLIST, "SPPrimaryKeyQuery",
                              CODBCSubObjectQuery::Fallback::PrimaryKeys, false)
    {
    }
    Vqe::U8CString GetQuery() override;
    int PostFetch() override;
};
