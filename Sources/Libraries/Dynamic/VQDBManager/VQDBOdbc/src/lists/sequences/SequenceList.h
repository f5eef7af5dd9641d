// CODBCSequenceList: the sequences of a schema (object kind 5, label
// "SequenceList"). No DBMS hands out a sequence's text, so the list writes
// the CREATE SEQUENCE (or CREATE GENERATOR) statement of each in the source
// DBMS's dialect from the catalogue's attributes, names written as
// identifiers. Each item carries its restart value (Informix) as
// "RESTART_OPTION", kept with its own sequence while the list holds it
// back. A PostgreSQL sequence that only numbers one serial or identity
// column carries that column's name ("schema.table.column") as "CarriedBy"
// and whether the column is an identity or a serial as "CarriedByKind"
// ("identity", "serial"): the target's identity takes its numbering over,
// except a serial's into PostgreSQL, whose sequence is made as the source
// holds it (its type and own START WITH, then set where the source's
// stands). A sequence's comment
// (PostgreSQL, MariaDB) is carried in its dialect's form: a COMMENT ON
// SEQUENCE after the statement, or MariaDB's COMMENT option.
#pragma once

#include "lists/ExecuteQuery.h"
#include "lists/ObjectWithBodyList.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <array>
#include <vector>

class CODBCSequenceInfo : public CODBCObjectInfoWithBodyT<5, IVQDBSequenceInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
};

class CODBCSequenceList : public CODBCObjectWithBodyList {
public:
    explicit CODBCSequenceList(SessionLink session);

    using CODBCObjectWithBodyList::GetQuery;
    using CODBCObjectWithBodyList::Load;

    Vqe::U8CString GetQuery() override;
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int Fetch() override;
    int CreateItem(Item& item) override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    void SetFirstBodyLine() override;

    // The statement of the current row.
    Vqe::U8CString Statement();

private:
    // A MariaDB sequence's values, read from the sequence into the columns.
    void ReadMariaDbValues();
    // The comment of the current row's sequence (PostgreSQL, MariaDB).
    void ReadComment();
    // The run's target is PostgreSQL.
    bool IntoPostgreSql();
    // The comment as a string literal of the source's dialect.
    std::string CommentLiteral() const;
    // The result sets of one query of the list's own on its session; none
    // when the query fails, which the trace gives under the caller's name.
    std::vector<QueryResultSet> QuerySets(const Vqe::U8CString& sql, const char* caller);
    // Columns 3, 4, 5, 6, 7, 9 and 10.
    CODBCCharAttribute<2048>& Column(int n);
    std::array<CODBCCharAttribute<2048>, 7> m_columns;
    std::int64_t m_cache = 0;
    long m_cacheInd = -1;
    Vqe::U8CString m_openRestart;
    Vqe::U8CString m_emitRestart;
    // Column 11 of the PostgreSQL query: the column the sequence numbers.
    CODBCCharAttribute<2048> m_carrier;
    Vqe::U8CString m_openCarrier;
    Vqe::U8CString m_emitCarrier;
    // Column 12: "identity" or "serial", what kind of column that is.
    CODBCCharAttribute<2048> m_carrierKind;
    Vqe::U8CString m_openCarrierKind;
    Vqe::U8CString m_emitCarrierKind;
    // Columns 13 and 14: the sequence's own START WITH and its type, which
    // a PostgreSQL target is given as the source holds them.
    CODBCCharAttribute<2048> m_start;
    CODBCCharAttribute<2048> m_dataType;
    // Columns 15 and 16: the value the sequence stands at as the server
    // holds it (last_value, is_called), none where the reading account
    // may not read it.
    CODBCCharAttribute<2048> m_lastValue;
    CODBCCharAttribute<2048> m_isCalled;
    // The current row's comment, which the statement carries.
    Vqe::U8CString m_comment;
};
