// The lists of a table's sub-objects on the DBMSs whose query sets read
// them: primary key, foreign keys, unique and check constraints, indexes
// (and the physical file keys of DB2 for iSeries), rule and default
// bindings, comments. Each fetched row becomes one item holding the whole
// row under the list's result names (the attribute names the rules read);
// a key over three columns is three items, grouped by whoever reads them.
//
// Every list works the same way, over one layout per kind and DBMS:
//   - the query takes the one table ("=") or, in precache mode, every table
//     ("LIKE" "%"); a successful precache open marks the kind as read for
//     the whole database on the session;
//   - rows of tables the session has not cached are dropped before any
//     item is made (the decision is recorded with the row, so a replay
//     drops the same rows);
//   - the items of one table go to the session's object cache when the
//     next table's rows begin, and at the end of the rows. Rows of one
//     table that come back in a later run are added to what that table
//     already has in the cache, instead of replacing it.
#pragma once

#include "lists/ExecuteList.h"
#include "table/subobjects/SubObjectItems.h"

#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace VQDBTable {

// Which column ends the rows (its NULL) and where the row's table is, as
// column numbers from 1; negative numbers count from the last column (-1).
struct SubObjectLayout {
    long kind = 0;
    enVQDB_QUERY query = VQDB_QUERY_PRIMARYKEYLIST;
    const char* typeText = "";
    const char* cacheName = "";      // the hand-over trace's list name
    std::list<Vqe::U8CString> names;  // result names, by position
    int schemaColumn = 2;
    int tableColumn = 3;
    int filterEndColumn = 3;  // a NULL here passes the row filter uncounted
    int endColumn = 3;        // a NULL here ends the rows
    bool endOnFetchOnly = false;  // only the driver's end of data ends the rows
    bool trimSchema = false;      // always, whatever the session says
    bool trimTable = false;
    bool sessionTrim = true;      // and when the session trims blanks
    bool trimTableEver = true;    // the table name is trimmed at all
    int droppedLastColumns = 0;   // trailing columns the item leaves out
    enum class SystemColumns { Never, ISeries, Always } systemColumns = SystemColumns::Never;
    enum class Fallback { None, PrimaryKeys, ForeignKeys, Statistics } fallback = Fallback::None;
    bool precache = true;           // the list may read every table at once
    bool patternOperators = true;   // the query takes the pattern operators
    bool cleanPostgresCheck = false;
    bool asaCheckColumn = false;    // "@name" in the check text is its column
};

// The DBMSs whose table sub-objects are read by these lists.
bool SubObjectListDbms(long type);

// The PostgreSQL check text as the rules want it: "(name)::type" casts of
// a bare name reduced to the name, outer parentheses that belong together
// removed.
Vqe::U8CString CleanPostgresCheck(const Vqe::U8CString& text);
// A PostgreSQL text of the server's own (an index's, a check's, a view's)
// names a column bare when PostgreSQL does not reserve its word, while the
// grammar the converter reads the text with may have that word for a
// keyword (`USING btree (index)`, `CHECK (index >= 0)`, `t.key`): each such
// name is written quoted, which the server reads as the same name. A name
// here is a bare lower-case word (the server writes its own keywords in
// capitals) that is one of `names`, stands before or after a dot, follows
// AS or is listed in a join's USING (...); literals, quoted names,
// comments, a cast's type and a function's name are left as they are.
Vqe::U8CString QuotePostgresKeywordNames(const Vqe::U8CString& text, const std::set<std::string>& names);
// Every "@word" of an Adaptive Server Anywhere column check replaced by the
// column's name.
Vqe::U8CString ReplaceCheckVariable(const Vqe::U8CString& text, const Vqe::U8CString& column);

} // namespace VQDBTable

class CODBCSubObjectListBase : public CODBCExecuteDatabaseList {
public:
    // A new item filed under its table, holding the row.
    using MakeItem = std::function<std::shared_ptr<IVQDBExecuteDatabaseInfo>(
        SessionLink, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&,
        const std::deque<Vqe::U8CString>&, const std::list<Vqe::U8CString>&)>;

    CODBCSubObjectListBase(SessionLink session, VQDBTable::SubObjectLayout layout, MakeItem make);
    // The list of kind as its row gives it; std::invalid_argument for a
    // kind without a row.
    CODBCSubObjectListBase(SessionLink session, long kind);

    int OpenCursor() override;
    Vqe::U8CString GetQuery() override { return GetQuery(m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str()); }
    Vqe::U8CString GetQuery(const char* schema, const char* name) override
    {
        return GetQuery(m_catalog.c_str(), schema, name);
    }
    virtual Vqe::U8CString GetQuery(const char* catalog, const char* schema, const char* name);
    int Fetch() override;
    bool NeedToCreate() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    Vqe::U8CString GetTypeStr() override { return m_layout.typeText; }

    const VQDBTable::SubObjectLayout& Layout() const { return m_layout; }
    bool PrecacheMode() const { return m_isPrecacheMode; }

protected:
    const VQDBLists::ResultColumn* ColumnAt(int number) const;
    bool IsNull(int number) const;
    Vqe::U8CString ValueAt(int number) const;
    void RowTable(CODBCDatabaseSession& session, Vqe::U8CString& schema, Vqe::U8CString& table) const;
    bool AtEnd() const;
    void HandOver(CODBCDatabaseSession& session, const Vqe::U8CString& schema, const Vqe::U8CString& table);
    void TakeUpCachedGroup(CODBCDatabaseSession& session, const Vqe::U8CString& schema, const Vqe::U8CString& table);
    // SHOW CREATE TABLE's text of a MySQL-family table, "" where it cannot
    // be read.
    std::string ShownCreateTable(const Vqe::U8CString& schema, const Vqe::U8CString& table);

    VQDBTable::SubObjectLayout m_layout;
    MakeItem m_make;
    bool m_isPrecacheMode = false;
    int m_lastFetch = 0;
    // The tables this read has handed to the cache: only their groups are
    // taken up again, never one an earlier read left there.
    std::set<std::pair<std::string, std::string> > m_handed;
    // SHOW CREATE TABLE's text of each MySQL-family table whose checks this
    // read took from it, read once.
    std::map<std::pair<std::string, std::string>, std::string> m_shownTables;
};

namespace VQDBTable {

template <class ItemClass>
CODBCSubObjectListBase::MakeItem ItemMaker()
{
    return [](CODBCSubObjectListBase::SessionLink session, const Vqe::U8CString& database,
              const Vqe::U8CString& schema, const Vqe::U8CString& table, const std::deque<Vqe::U8CString>& values,
              const std::list<Vqe::U8CString>& names) -> std::shared_ptr<IVQDBExecuteDatabaseInfo> {
        auto item = std::make_shared<ItemClass>(std::move(session));
        item->SetTableNames(database, schema, table);
        item->set_ColumnList(values);
        item->set_ColumnNames(names);
        return item->template cast<IVQDBExecuteDatabaseInfo>();
    };
}

// The column names of a query's result, as the layouts and the query route
// name them.
std::list<Vqe::U8CString> Names(std::initializer_list<const char*> names);

SubObjectLayout PrimaryKeyLayout(const DB_VERSION_INFO& version);
SubObjectLayout ForeignKeyLayout(const DB_VERSION_INFO& version);
SubObjectLayout UniqueConstraintLayout(const DB_VERSION_INFO& version);
SubObjectLayout IndexLayout(const DB_VERSION_INFO& version, bool physicalFileKeys);
SubObjectLayout CheckConstraintLayout(const DB_VERSION_INFO& version);
SubObjectLayout RuleBindingLayout(const DB_VERSION_INFO& version);
SubObjectLayout DefaultBindingLayout(const DB_VERSION_INFO& version);
SubObjectLayout CommentLayout(const DB_VERSION_INFO& version);

DB_VERSION_INFO VersionOf(const std::weak_ptr<CODBCDatabaseSession>& session);

} // namespace VQDBTable

// The list of one sub-object kind: its layout on the session's DBMS and
// its items are the kind's row in SubObjectLists.cpp; the table argument
// only keeps the tables' way of making their lists.
template <long Kind>
class CODBCSubObjectList : public CODBCSubObjectListBase {
public:
    CODBCSubObjectList(SessionLink session, std::shared_ptr<IVQDBTableInfo>)
        : CODBCSubObjectListBase(std::move(session), Kind)
    {
    }
};

using CODBCPrimaryKeyList = CODBCSubObjectList<VQDB_DBO_PRIMARYKEY>;
using CODBCForeignKeyList = CODBCSubObjectList<VQDB_DBO_FOREIGNKEY>;
using CODBCUniqueConstraintsList = CODBCSubObjectList<VQDB_DBO_UNIQUECONSTRAINT>;
using CODBCCheckConstraintsList = CODBCSubObjectList<VQDB_DBO_CHECKCONSTRAINT>;
using CODBCRuleBindingList = CODBCSubObjectList<VQDB_DBO_RULEBINDING>;
using CODBCDefaultBindingList = CODBCSubObjectList<VQDB_DBO_DEFAULTBINDING>;
using CODBCCommentsList = CODBCSubObjectList<VQDB_DBO_COMMENT>;

namespace VQDBTable {

// The list of a table's sub-object kind (the indexes without the physical
// file keys); null for a kind these lists do not read.
std::shared_ptr<CODBCSubObjectListBase> MakeSubObjectList(long kind, const CODBCSubObjectListBase::SessionLink& session);

} // namespace VQDBTable

// The indexes of a table, or with physicalFileKeys the key fields of a
// physical file of DB2 for iSeries (kind 34).
class CODBCIndexesList : public CODBCSubObjectListBase {
public:
    CODBCIndexesList(SessionLink session, std::shared_ptr<IVQDBTableInfo> table, bool physicalFileKeys = false)
        : CODBCSubObjectListBase(session, VQDBTable::IndexLayout(VQDBTable::VersionOf(session), physicalFileKeys),
                                 VQDBTable::ItemMaker<CODBCIndexesInfo>())
    {
        (void)table;
    }
};
