// The query route of the table reader: one executed query per sub-object
// kind of a table (keys, indexes, constraints, bindings, comments). Each
// takes its text from the DBMS's query set; where the set has none, the
// key and index queries run the ODBC catalogue function instead, the
// others report the kind as not supported. The rows come back as one
// "<Result>" document for the kind's CreateObject stylesheet.
#pragma once

#include "lists/ExecuteQuery.h"

#include "dbms/VQDBObjectTypes.h"

#include <cstddef>
#include <map>
#include <string>

class CODBCSubObjectQuery : public CODBCExecuteDatabaseQuery {
public:
    enum class Fallback { None, PrimaryKeys, ForeignKeys, Statistics };

    // What one kind's query is: the sub-object kind it reads, its entry in
    // the query set, its record label, the catalogue function that stands
    // in where the set has none, and whether it switches DB2 for i to
    // system column names on every DB2 (the foreign keys do).
    struct Kind {
        long objectKind;
        enVQDB_QUERY query;
        const char* label;
        Fallback fallback;
        bool systemColumnName;
    };
    // The query of a sub-object kind; null for a kind the route does not
    // read.
    static const Kind* Of(long objectKind);

    CODBCSubObjectQuery(SessionLink session, const Kind& kind)
        : CODBCExecuteDatabaseQuery(std::move(session), true), m_kind(kind.query), m_label(kind.label),
          m_fallback(kind.fallback), m_systemColumnName(kind.systemColumnName)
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

// The primary key that Sybase ASE keeps as a logical key of its own (its
// stored-procedure query, ASE 12 and later): every row is marked
// logical="1", which the PrimaryKey stylesheet reads.
class CODBCSPPrimaryKeyQuery : public CODBCSubObjectQuery {
public:
    explicit CODBCSPPrimaryKeyQuery(SessionLink session)
        : CODBCSubObjectQuery(std::move(session), {VQDB_DBO_PRIMARYKEY, VQDB_QUERY_SPPRIMARYKEYLIST,
                                                   "SPPrimaryKeyQuery", Fallback::PrimaryKeys, false})
    {
    }
    Vqe::U8CString GetQuery() override;
    int PostFetch() override;
};

// SQLite's CHECK constraints: the query gives each table's CREATE TABLE in
// the place of a clause, and every row becomes one row per CHECK that text
// holds, each with a name of its own (see table/checks/SqliteChecks.h) and,
// for a column constraint, its column.
class CODBCSqliteCheckQuery : public CODBCSubObjectQuery {
public:
    explicit CODBCSqliteCheckQuery(SessionLink session)
        : CODBCSubObjectQuery(std::move(session), *Of(VQDB_DBO_CHECKCONSTRAINT))
    {
    }
    int PostFetch() override;
};

// A SQLite table's CREATE TABLE text, by the check query, which reads it
// from sqlite_master: its columns' collations are written nowhere else.
class CODBCSqliteTableTextQuery : public CODBCSubObjectQuery {
public:
    explicit CODBCSqliteTableTextQuery(SessionLink session)
        : CODBCSubObjectQuery(std::move(session), *Of(VQDB_DBO_CHECKCONSTRAINT))
    {
    }
    int PostFetch() override;
    // The text of the table of exactly this name (the query's name is a
    // pattern); empty when none was read.
    std::string TextOf(const std::string& table) const;

private:
    std::map<std::string, std::string> m_texts;
};

// SQLite's foreign keys, by the driver's catalogue function, each row's
// deferrability taken from the table's CREATE TABLE text, which alone says
// that a key is checked at COMMIT (DEFERRABLE INITIALLY DEFERRED): the
// driver calls every key not deferrable.
class CODBCSqliteForeignKeyQuery : public CODBCSubObjectQuery {
public:
    explicit CODBCSqliteForeignKeyQuery(SessionLink session)
        : CODBCSubObjectQuery(std::move(session), *Of(VQDB_DBO_FOREIGNKEY))
    {
    }
    int PostFetch() override;

private:
    std::map<std::string, std::string> m_texts;  // CREATE TABLE by table
};

// SQLite's index and primary key queries: each key row also gives the
// collation its column declares (column_collation, empty for BINARY), read
// from the columns the table's list holds, beside the collation the key
// compares by (the column's, unless the key names another), which SQLite
// itself gives: a target whose keys compare by their column's carries the
// one and must name the other, and one that has neither must name both.
class CODBCSqliteKeyQuery : public CODBCSubObjectQuery {
public:
    using CODBCSubObjectQuery::CODBCSubObjectQuery;

protected:
    // The row as the base query writes it, with its column's collation, for
    // a result of `count` columns whose table and column names stand at
    // these places.
    int PostFetchKey(std::size_t count, std::size_t tableAt, std::size_t columnAt);

private:
    std::string DeclaredCollation(const std::string& table, const std::string& column);
};

// SQLite's indexes. A partial index's CREATE INDEX, which the query gives
// as its filter condition, becomes the condition its WHERE holds.
class CODBCSqliteIndexQuery : public CODBCSqliteKeyQuery {
public:
    explicit CODBCSqliteIndexQuery(SessionLink session) : CODBCSqliteKeyQuery(std::move(session), *Of(VQDB_DBO_INDEX)) {}
    int PostFetch() override;
};

// SQLite's primary keys, by the query set rather than the driver's
// catalogue function, which gives no key's collation.
class CODBCSqlitePrimaryKeyQuery : public CODBCSqliteKeyQuery {
public:
    explicit CODBCSqlitePrimaryKeyQuery(SessionLink session)
        : CODBCSqliteKeyQuery(std::move(session), *Of(VQDB_DBO_PRIMARYKEY))
    {
    }
    int PostFetch() override;
};
