// Keys, unique constraints, checks, indexes and comments of real tables,
// read by the table reader through the real drivers: PostgreSQL 15
// (psqlODBC) and MariaDB (Connector/ODBC). The expected values are those
// the servers' catalogues give for the fixture's DDL.
#include "table/TableInfo.h"

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "engine/XsltWrapper.h"
#include "lists/testing/TestLists.h"
#include "support/OdbcTestSources.h"
#include "testing/ServerTables.h"

#include "interfaces/IVQDBErrorInfo.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"
#include "support/SqlQuoting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using morvane::testing::BackQuoted;
using VQDBTesting::Connected;
using VQDBTesting::NativeError;
using VQDBTesting::OdbcTestSources;
using VQDBTesting::Table;

// Each item as "name=value" pairs of the wanted attributes, in result order.
std::vector<std::string> Rows(CODBCDatabaseSession& session, IVQDBTableInfo& table, long kind,
                              const std::vector<std::string>& wanted, int expectedRc = 0)
{
    // A failed or unexpected return code is only recorded, so the reading goes on; a null list
    // then gives an empty vector, which the caller's own comparison shows. The session serves here
    // only for the driver's error text in the message.
    std::shared_ptr<VQDBObjectList> list;
    const int rc = table.get_Objects(kind, list, nullptr);
    EXPECT_EQ(rc, expectedRc) << kind << ": " << NativeError(session);
    std::vector<std::string> out;
    if (!list)
        return out;
    // get_Next takes no index, so the position belongs to the list and is put back to the start
    // before the walk.
    list->Reset();
    std::shared_ptr<IVQDBObject> item;
    // Either a nonzero return or a null item ends the walk. An item that is not a result row is
    // skipped below, so it shows up only as a missing row in the comparison.
    while (list->get_Next(item) == 0 && item) {
        auto row = item->cast<IVQDBExecuteDatabaseInfo>();
        if (!row)
            continue;
        // Names and values arrive as two separate sequences and are paired by position. If there
        // are fewer values than names, the remaining names get an empty text instead of reading
        // past the end.
        std::list<Vqe::U8CString> names;
        std::deque<Vqe::U8CString> values;
        row->get_ColumnNames(names);
        row->get_ColumnList(values);
        std::map<std::string, std::string> byName;
        auto value = values.begin();
        for (const auto& name : names)
            byName[name.str()] = value == values.end() ? "" : (value++)->str();
        // A column missing from the result prints as <absent>, while one that is there but empty
        // prints as nothing after the equals sign. So "schema=<absent>" and "filter_condition=" in
        // the expectations below state different things.
        std::string text;
        for (const auto& name : wanted)
            text += (text.empty() ? "" : " ") + name + "=" + (byName.count(name) ? byName[name] : "<absent>");
        out.push_back(text);
    }
    return out;
}

// Puts each row on a line of its own for failure messages; no rows give an empty text.
std::string Print(const std::vector<std::string>& rows)
{
    std::string out;
    for (const auto& row : rows)
        out += "\n  " + row;
    return out;
}

// Gives each test its own session and a fresh pair of linked tables. The DDL holds what the reader
// has to tell apart: composite keys, different rules for update and delete, plain, unique, partial
// and expression indexes, and comments with characters that XML must escape.
class PostgresSubObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session comes first, because Drop, the DDL and both table objects work through it.
        session = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
        // Tables left behind by a run that broke off would make the create statements fail, so
        // they go before anything is created.
        Drop();
        // The order matters: so_parent must exist before the foreign key of so_child can refer to
        // it, and the indexes and comments need so_child. A failed statement is fatal here, so the
        // test body does not run on half a schema.
        for (const char* ddl : {
                 "create table so_parent(a int, b int, code varchar(10), primary key (a, b), "
                 "constraint so_parent_code_uq unique (code, b))",
                 "create table so_child(id int primary key, pa int, pb int, qty int, price numeric, "
                 "constraint so_child_fk foreign key (pa, pb) references so_parent(a, b) "
                 "on delete cascade on update set null, "
                 "constraint so_child_ck check ((qty > 0) and (price > 0)), "
                 "constraint so_child_ck2 check (((qty < 1000))))",
                 "create index so_child_plain on so_child(qty)",
                 "create unique index so_child_uniq on so_child(price, qty desc)",
                 "create index so_child_partial on so_child(qty) where price > 10",
                 "create index so_child_expr on so_child((lower(cast(id as text))))",
                 "comment on table so_child is 'child & <rows>'",
                 "comment on column so_child.qty is 'how \"many\"'"})
            ASSERT_EQ(session->ExecuteDirect(ddl), 0) << ddl << ": " << NativeError(*session);
        // The table objects are made after the DDL has run, so they stand for tables that exist on
        // the server.
        parent = Table(*session, "public", "so_parent");
        child = Table(*session, "public", "so_child");
    }
    void TearDown() override { Drop(); }
    // Both tables go in one statement, so the foreign key between them does not get in the way.
    // The third name is the SQL spelling of So "Tree", which one test creates; "if exists" lets
    // the statement pass in the tests that do not.
    void Drop() { session->ExecuteDirect("drop table if exists so_child, so_parent, \"So \"\"Tree\"\"\""); }

    // Shared, because tests also hand it to the transformation context as its source database.
    std::shared_ptr<CODBCDatabaseSession> session;
    std::shared_ptr<IVQDBTableInfo> parent, child;
};

// Reads so_parent and so_child through one numbered kind after another: 21 primary keys, 22
// foreign keys, 24 unique constraints, 25 checks, 33 indexes and 27 comments. Row order is part of
// each expectation, since whole vectors are compared.
TEST_F(PostgresSubObjects, KeysConstraintsAndIndexesCarryTheCatalogueValues)
{
    // The DDL does not name the primary key, so PostgreSQL makes the name from the table's:
    // so_parent gives so_parent_pkey. The sequence counts from 1.
    const auto keys = Rows(*session, *parent, 21, {"table_schem", "table_name", "column_name", "key_seq", "pk_name"});
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "table_schem=public table_name=so_parent column_name=a key_seq=1 pk_name=so_parent_pkey",
                        "table_schem=public table_name=so_parent column_name=b key_seq=2 pk_name=so_parent_pkey"}))
        << Print(keys);

    // One item per key column, rules as the catalogue functions code them
    // (0 cascade, 2 set null).
    const auto foreign = Rows(*session, *child, 22,
                              {"pktable_name", "pkcolumn_name", "fktable_name", "fkcolumn_name", "key_seq",
                               "update_rule", "delete_rule", "fk_name", "pk_name"});
    // The columns of a composite key pair up by position, a with pa and b with pb. The two rules
    // differ on purpose in the DDL: if update and delete were swapped in reading, 2 and 0 would
    // change places here.
    EXPECT_EQ(foreign, (std::vector<std::string>{
                           "pktable_name=so_parent pkcolumn_name=a fktable_name=so_child fkcolumn_name=pa key_seq=1 "
                           "update_rule=2 delete_rule=0 fk_name=so_child_fk pk_name=so_parent_pkey",
                           "pktable_name=so_parent pkcolumn_name=b fktable_name=so_child fkcolumn_name=pb key_seq=2 "
                           "update_rule=2 delete_rule=0 fk_name=so_child_fk pk_name=so_parent_pkey"}))
        << Print(foreign);

    // The constraint is declared as (code, b) while the table has b before code. Position 1 for
    // code therefore shows that the order is the constraint's own, not that of the table's
    // columns.
    const auto unique = Rows(*session, *parent, 24, {"constraint_name", "column_name", "position", "schema", "table"});
    EXPECT_EQ(unique, (std::vector<std::string>{
                          "constraint_name=so_parent_code_uq column_name=code position=1 schema=<absent> table=<absent>",
                          "constraint_name=so_parent_code_uq column_name=b position=2 schema=<absent> table=<absent>"}))
        << Print(unique);

    // Nested parentheses: only a pair that belongs together goes.
    const auto checks = Rows(*session, *child, 25, {"constraint_name", "check_clause"});
    // Taking the first and the last parenthesis off "(qty > 0) AND (price > 0)" would leave "qty >
    // 0) AND (price > 0", which is no longer valid. The cast on the second literal is the
    // server's, as price is numeric; qty is an integer and needs none.
    EXPECT_EQ(checks, (std::vector<std::string>{"constraint_name=so_child_ck check_clause=qty > 0 AND price > 0::numeric",
                                                "constraint_name=so_child_ck2 check_clause=qty < 1000"}))
        << Print(checks);

    // An index gives one row for each of its columns, so four indexes give five rows here. The one
    // behind the primary key, so_child_pkey, is not among them.
    const auto indexes = Rows(*session, *child, 33,
                              {"index_name", "non_unique", "ordinal_position", "column_name", "asc_or_desc",
                               "filter_condition"});
    // Rows come by index name and then by position. The expression index has the expression's text
    // in place of a column name, and only the partial index has a filter. The descending qty of
    // so_child_uniq reads as D, its price as A.
    EXPECT_EQ(indexes,
              (std::vector<std::string>{
                  "index_name=so_child_expr non_unique=1 ordinal_position=1 column_name=lower(id::text) asc_or_desc=A "
                  "filter_condition=",
                  "index_name=so_child_partial non_unique=1 ordinal_position=1 column_name=qty asc_or_desc=A "
                  "filter_condition=price > 10::numeric",
                  "index_name=so_child_plain non_unique=1 ordinal_position=1 column_name=qty asc_or_desc=A "
                  "filter_condition=",
                  "index_name=so_child_uniq non_unique=0 ordinal_position=1 column_name=price asc_or_desc=A "
                  "filter_condition=",
                  "index_name=so_child_uniq non_unique=0 ordinal_position=2 column_name=qty asc_or_desc=D "
                  "filter_condition="}))
        << Print(indexes);
    // The text is repeated on each column's row, in the same order as above: expression 0, partial
    // 1, plain 2, and the unique index at 3 and 4. The size is asserted first because entry 3 is
    // then used directly.
    const auto text = Rows(*session, *child, 33, {"index_text"});
    ASSERT_EQ(text.size(), 5u);
    // The index's and its table's names are quoted, so that one named by a
    // keyword reads back.
    EXPECT_EQ(text[3], "index_text=CREATE UNIQUE INDEX \"so_child_uniq\" ON \"public\".\"so_child\" USING btree"
                       " (price, qty DESC)");

    // The table's comment first (no column), then the columns'.
    EXPECT_EQ(Rows(*session, *child, 27, {"column", "comments", "schema", "table"}),
              (std::vector<std::string>{"column= comments=child & <rows> schema=public table=so_child",
                                        "column=qty comments=how \"many\" schema=public table=so_child"}));
    // so_parent has no comments. The rows are not compared, but Rows still expects return code 0,
    // so having nothing to report must not count as an error.
    Rows(*session, *parent, 27, {"comments"});
}

// The table's body XML is its part of the database-info document. The
// builder hands the rows of the lists back to the table's CreateObject
// stylesheets (which attach them as script objects) and marks the table
// as one with keys; a stored body wins.
TEST_F(PostgresSubObjects, BodyXmlIsBuiltFromWhatTheListsRead)
{
    // The run's transformation context reads this session, as the
    // converter sets it up: the stylesheets' script objects are made on it.
    auto context = xsltwrap::localTransformContext();
    ASSERT_TRUE(context);
    // This has to come before the body is asked for, since the script objects are made on the
    // session found in the context.
    context->set_SourceDatabaseInfo(session);
    Vqe::U8CString body;
    EXPECT_EQ(child->get_BodyXML_Option(body), 0);
    const std::string xml = body.str();
    // With a start position of 0, rfind can match only at the very beginning, so this tests that
    // the document starts with the table element.
    EXPECT_EQ(xml.rfind("<Table ", 0), 0u) << xml;
    EXPECT_NE(xml.find("name=\"so_child\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Column NeedDepend=\"1\" id="), std::string::npos) << xml;

    Vqe::U8CString flag;
    // The flags are read after the body has been built, because building it is what sets them.
    // so_child has both a foreign and a primary key, so both must be "1".
    EXPECT_TRUE(VQDBModelOptions::GetText(child.get(), "TAB_WITH_FK", flag));
    EXPECT_EQ(flag.str(), "1");
    EXPECT_TRUE(VQDBModelOptions::GetText(child.get(), "TAB_WITH_PK", flag));
    EXPECT_EQ(flag.str(), "1");
    // The CreateObject stylesheets attached every key, index, check and
    // comment to the table as script objects.
    const std::size_t scripts = xml.find("<SqlScripts>");
    // Fatal, because the position is used below as the start of each search and of the text in the
    // message; substr with npos would throw.
    ASSERT_NE(scripts, std::string::npos) << xml;
    // Each part is searched for separately from the start of the scripts, so their order among
    // themselves does not matter. The parts are spelled as serialized XML: the filter price > 10
    // appears with &gt;, and the quotes around many as &quot;.
    for (const char* part :
         {"<ForeignKey NeedDepend=\"1\" deferrability=\"7\" delete=\"CASCADE\"", "fk_name=\"so_child_fk\"",
          "update=\"SET NULL\"", "column=\"pb\" id=", "ref_column=\"b\"", "name=\"so_child_uniq\"",
          "name=\"qty\" order=\"DESC\"", "index_type=\"price &gt; 10::numeric\"",
          "<PrimaryKey NeedDepend=\"1\" id=", "name=\"so_child_pkey\"",
          "clause=\"qty &gt; 0 AND price &gt; 0::numeric\"", "clause=\"child &amp; &lt;rows&gt;\"",
          "clause=\"how &quot;many&quot;\" column=\"qty\""})
        EXPECT_NE(xml.find(part, scripts), std::string::npos) << part << " in " << xml.substr(scripts);
    // Each script names the table as its parent.
    std::shared_ptr<VQDBObjectList> attached;
    // Kind 29 lists the script objects attached to the table. The body must have been built first,
    // as that is what attaches them.
    ASSERT_EQ(child->get_Objects(29, attached, nullptr), 0);
    attached->Reset();
    std::shared_ptr<IVQDBObject> item;
    ASSERT_EQ(attached->get_Next(item), 0);
    std::shared_ptr<IVQDBObjectInfo> parent;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(item->cast<IVQDBObjectInfo>(), "Parent", parent));
    // The same object is meant, not merely an equal one. The cast brings both sides to the same
    // base type, so that the addresses can be compared.
    EXPECT_EQ(parent.get(), static_cast<IVQDBObjectInfo*>(child.get()));
    // The context is not this test's own, so the session is taken out of it again. The last
    // request below does not need it, because it returns stored text.
    context->set_SourceDatabaseInfo(nullptr);
    // A body has already been built above, yet the stored text must come back exactly as set, with
    // nothing generated around it.
    VQDBModelOptions::SetText(child.get(), "BodyXML", "<Table stored=\"1\"/>");
    EXPECT_EQ(child->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), "<Table stored=\"1\"/>");
}

// A table whose name is in mixed case (and holds a blank and double
// quotes) keeps its foreign key, here one to itself: the catalogue's rows
// name the table as stored, not folded to lower case.
TEST_F(PostgresSubObjects, MixedCaseTableKeepsItsSelfReference)
{
    // Inside a quoted identifier a double quote is written twice, so this creates a table named So
    // "Tree" whose column up refers to its own id.
    ASSERT_EQ(session->ExecuteDirect("create table \"So \"\"Tree\"\"\" (id int primary key, up int constraint"
                                     " \"So_Up\" references \"So \"\"Tree\"\"\" (id))"),
              0)
        << NativeError(*session);
    // Here the name is given as the catalogue stores it, without SQL quoting; only the C++ escapes
    // remain.
    auto tree = Table(*session, "public", "So \"Tree\"");
    auto context = xsltwrap::localTransformContext();
    ASSERT_TRUE(context);
    context->set_SourceDatabaseInfo(session);
    Vqe::U8CString body;
    EXPECT_EQ(tree->get_BodyXML_Option(body), 0);
    // The context is cleared before the checks, so a fatal failure in them cannot leave the
    // session behind in it.
    context->set_SourceDatabaseInfo(nullptr);
    const std::string xml = body.str();
    const std::size_t scripts = xml.find("<SqlScripts>");
    ASSERT_NE(scripts, std::string::npos) << xml;
    // The quotes in the table name must appear as &quot; in the attribute, while the capitals of
    // So_Up and So "Tree" stay as they were created.
    for (const char* part : {"<ForeignKey NeedDepend=\"1\"", "fk_name=\"So_Up\"", "ref_table=\"So &quot;Tree&quot;\"",
                             "column=\"up\" id=", "ref_column=\"id\""})
        EXPECT_NE(xml.find(part, scripts), std::string::npos) << part << " in " << xml.substr(scripts);
}

// The first request of a kind reads every table the session knows; the
// other tables then answer from the cache without a query.
TEST_F(PostgresSubObjects, PrecacheReadLeavesEveryKnownTableItsGroup)
{
    // Only so_parent is asked for its keys; so_child is known to the session because SetUp made a
    // table object for it.
    std::shared_ptr<VQDBObjectList> list;
    ASSERT_EQ(parent->get_Objects(21, list, nullptr), 0);
    VQDBObjectListPtr cached;
    // Asks the cache directly for so_child, whose keys no one has requested. Finding them shows
    // that the request for so_parent filled this entry too.
    ASSERT_EQ(session->GetObjectsFromCache(21, "", "public", "so_child", cached, 0), 0);
    long length = 0;
    cached->get_Length(&length);
    // The primary key of so_child is the single column id, hence one item.
    EXPECT_EQ(length, 1);
    // A known table without a key of its own answers with an empty list.
    ASSERT_EQ(session->ExecuteDirect("create table so_keyless(x int)"), 0);
    // This table is made after the keys were read, so the earlier read cannot have covered it.
    auto keyless = Table(*session, "public", "so_keyless");
    EXPECT_EQ(keyless->get_Objects(21, list, nullptr), 0);
    // The variable still held the two key rows of so_parent before the call, so a length of 0 also
    // shows that the list was replaced.
    ASSERT_TRUE(list);
    list->get_Length(&length);
    EXPECT_EQ(length, 0);
    // The fixture's Drop does not name this table, so it is removed here.
    session->ExecuteDirect("drop table so_keyless");
}

// Records what a live session reads for the checks, then lets a session without a connection read
// the same from the recording. Both must end with the same cleaned clauses.
TEST_F(PostgresSubObjects, RecordedChecksReplayCleanedOffline)
{
    const std::vector<std::string> wanted = {"constraint_name", "check_clause"};
    // The option is set to the same value on the live and the offline session, so that the
    // replayed request takes the same form as the recorded one.
    VQDBModelOptions::SetText(session.get(), "PRECACHE_OBJECTS", "0");
    VQDBTesting::Recording recording;
    DB_VERSION_INFO version;
    // The offline session has no server to ask for its version, so it is built with the one the
    // live session reports.
    session->get_DbmsVersion(&version);
    std::vector<std::string> live;
    {
        // The session is given a plain pointer to the writer. It is therefore detached before the
        // block ends and the writer is destroyed, and the recording is complete before a reader is
        // taken from it.
        auto writer = recording.Writer();
        session->SetOutputStream(writer.get());
        live = Rows(*session, *child, 25, wanted);
        session->SetOutputStream(nullptr);
    }
    // Without this, two empty results would count as equal further down and the replay would prove
    // nothing.
    ASSERT_EQ(live.size(), 2u);

    auto offline = std::make_shared<CODBCDatabaseSession>(version, false);
    VQDBModelOptions::SetText(offline.get(), "PRECACHE_OBJECTS", "0");
    auto reader = recording.Reader();
    offline->SetInputStream(reader.get());
    auto replayed = Table(*offline, "public", "so_child");
    EXPECT_EQ(Rows(*offline, *replayed, 25, wanted), live);
    // No connection handle was ever made, so the rows can have come only from the recording.
    EXPECT_EQ(offline->GetHDBC(), nullptr);
}

// Runs the same kinds against MariaDB, whose catalogue differs in key names, check text and the
// indexes it creates by itself. There is no fixture, so the test creates and drops its own tables.
TEST(MariaDbSubObjects, KeysConstraintsIndexesAndComments)
{
    auto session = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                             OdbcTestSources::kMariaDbPassword);
    // som_child is listed first because it holds the foreign key to som_parent.
    session->ExecuteDirect("drop table if exists som_child, som_parent");
    for (const char* ddl : {
             "create table som_parent(a int, b int, code varchar(10), primary key (a, b), "
             "constraint som_parent_uq unique (code, b)) comment 'parent & <rows>'",
             "create table som_child(id int primary key, pa int, pb int, qty int comment 'how \"many\"', price "
             "decimal(8,2), note varchar(20), "
             "constraint som_child_fk foreign key (pa, pb) references som_parent(a, b) "
             "on delete cascade on update set null, "
             "constraint som_child_ck check ((qty > 0) and (price > 0)))",
             "create index som_child_plain on som_child(qty)",
             "create unique index som_child_uniq on som_child(price, qty desc)"})
        ASSERT_EQ(session->ExecuteDirect(ddl), 0) << ddl << ": " << NativeError(*session);
    // MariaDB has no schemas apart from databases, so the database name takes the schema's place
    // here and comes back as table_schem.
    auto parent = Table(*session, "morvane", "som_parent");
    auto child = Table(*session, "morvane", "som_child");

    // MariaDB calls every primary key PRIMARY, whatever the table's name.
    const auto keys = Rows(*session, *parent, 21, {"table_schem", "table_name", "column_name", "key_seq", "pk_name"});
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "table_schem=morvane table_name=som_parent column_name=a key_seq=1 pk_name=PRIMARY",
                        "table_schem=morvane table_name=som_parent column_name=b key_seq=2 pk_name=PRIMARY"}))
        << Print(keys);
    // The rule codes are the same as for PostgreSQL: on update set null gives 2 and on delete
    // cascade gives 0.
    const auto foreign = Rows(*session, *child, 22,
                              {"pktable_name", "pkcolumn_name", "fkcolumn_name", "key_seq", "update_rule",
                               "delete_rule", "fk_name"});
    EXPECT_EQ(foreign, (std::vector<std::string>{
                           "pktable_name=som_parent pkcolumn_name=a fkcolumn_name=pa key_seq=1 update_rule=2 "
                           "delete_rule=0 fk_name=som_child_fk",
                           "pktable_name=som_parent pkcolumn_name=b fkcolumn_name=pb key_seq=2 update_rule=2 "
                           "delete_rule=0 fk_name=som_child_fk"}))
        << Print(foreign);
    const auto unique = Rows(*session, *parent, 24, {"constraint_name", "column_name", "position"});
    EXPECT_EQ(unique, (std::vector<std::string>{"constraint_name=som_parent_uq column_name=code position=1",
                                                "constraint_name=som_parent_uq column_name=b position=2"}))
        << Print(unique);
    const auto checks = Rows(*session, *child, 25, {"constraint_name", "check_clause"});
    // The inner parentheses go as they do for PostgreSQL, but the rest stays in MariaDB's own
    // spelling, with backquoted columns, a lower-case "and" and no cast.
    EXPECT_EQ(checks,
              (std::vector<std::string>{"constraint_name=som_child_ck check_clause=`qty` > 0 and `price` > 0"}))
        << Print(checks);
    // som_child_fk is not in the DDL as an index: MariaDB creates one for a foreign key whose
    // columns no other index covers. It has one row each for pa and pb, and the primary key's
    // index is again left out.
    const auto indexes =
        Rows(*session, *child, 33, {"index_name", "non_unique", "ordinal_position", "column_name", "asc_or_desc"});
    // MariaDB lists a unique index among the table's unique constraints
    // too; one with a descending column is read as an index, so that its
    // DESC reaches the target, and only as one.
    EXPECT_EQ(indexes, (std::vector<std::string>{
                           "index_name=som_child_fk non_unique=1 ordinal_position=1 column_name=pa asc_or_desc=A",
                           "index_name=som_child_fk non_unique=1 ordinal_position=2 column_name=pb asc_or_desc=A",
                           "index_name=som_child_plain non_unique=1 ordinal_position=1 column_name=qty asc_or_desc=A",
                           "index_name=som_child_uniq non_unique=0 ordinal_position=1 column_name=price asc_or_desc=A",
                           "index_name=som_child_uniq non_unique=0 ordinal_position=2 column_name=qty asc_or_desc=D"}))
        << Print(indexes);
    // The other half of that rule: som_child_uniq has a descending qty and was listed as an index
    // above, so no unique constraint may remain for som_child.
    EXPECT_EQ(Rows(*session, *child, 24, {"constraint_name", "column_name", "position"}), std::vector<std::string>{});
    // A unique constraint without a descending column stays a constraint.
    EXPECT_EQ(Rows(*session, *parent, 33, {"index_name"}), std::vector<std::string>{});
    // A table comment has no column; values keep their & < and quotes.
    EXPECT_EQ(Rows(*session, *parent, 27, {"column", "comments"}),
              std::vector<std::string>{"column= comments=parent & <rows>"});
    // Only qty has a comment. Neither the table itself nor the other columns may add a row with an
    // empty text.
    EXPECT_EQ(Rows(*session, *child, 27, {"column", "comments"}),
              std::vector<std::string>{"column=qty comments=how \"many\""});
    session->ExecuteDirect("drop table if exists som_child, som_parent");
}

// The one-table form of MariaDB's catalogue queries (see MariaDB.xml) and the
// whole-database form read the same keys, foreign keys, unique constraints
// and indexes of tables whose names are hostile; a name with "%" takes the
// whole-database text even when asked alone.
TEST(MariaDbSubObjects, OneTableReadEqualsWholeDatabaseRead)
{
    // Each name tests something different: the three kinds of quote, a line break, and the LIKE
    // wildcards % and _.
    const std::string parent = "som P'a\"b`c", child = "som new\nline", other = "som pct%_x";
    auto session = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                             OdbcTestSources::kMariaDbPassword);
    // The tables go one statement at a time, so the two that refer to the parent must go before
    // it; MariaDB refuses to drop a table that a foreign key still refers to.
    const auto drop = [&] {
        for (const std::string* name : {&child, &other, &parent})
            session->ExecuteDirect(("drop table if exists " + BackQuoted(*name)).c_str());
    };
    drop();
    // The parent is created first, as both other tables refer to it. Constraint and index names
    // hold quotes and blanks too; `o``u` is the name o`u, with its backquote doubled.
    for (const std::string ddl : {
             "create table " + BackQuoted(parent) + " (id int primary key, u int, d int, constraint `u'1` unique (u), "
             "unique key `d\"esc` (d desc))",
             "create table " + BackQuoted(child) + " (id bigint primary key, pid int, "
             "constraint `fk'x` foreign key (pid) references " + BackQuoted(parent) +
             " (id) on delete cascade, key `ix b` (pid, id))",
             "create table " + BackQuoted(other) + " (a int, b int, primary key (a, b), constraint `o``u` unique (b), "
             "constraint `o fk` foreign key (a) references " + BackQuoted(parent) + " (id))"})
        ASSERT_EQ(session->ExecuteDirect(ddl.c_str()), 0) << ddl << ": " << NativeError(*session);

    // Both reads return their tables in the order of the names given here, so one[i] and all[i]
    // stand for the same table and i also selects the expected row count.
    const VQDBTesting::TwoReads reads = VQDBTesting::MariaDbTwoReads({parent, child, other});
    CODBCDatabaseSession& perTable = *reads.perTable;
    CODBCDatabaseSession& whole = *reads.whole;
    const auto& one = reads.one;
    const auto& all = reads.all;
    struct Kind {
        long kind;
        std::vector<std::string> wanted;
        std::vector<std::size_t> rows;  // of the parent, the child, the other table
    };
    // The parent's unique key on a descending column counts under 33, not 24, which gives 1 and 1.
    // The child has two rows under 33, both from `ix b` (pid, id); it starts with pid, so the
    // foreign key needs no index of its own. The last table has none, as its primary key (a, b)
    // already serves the foreign key on a.
    const std::vector<Kind> kinds = {
        {21, {"table_schem", "table_name", "column_name", "key_seq", "pk_name"}, {1, 1, 2}},
        {22, {"pktable_name", "pkcolumn_name", "fktable_name", "fkcolumn_name", "key_seq", "update_rule", "delete_rule",
              "fk_name"}, {0, 1, 1}},
        {24, {"constraint_name", "column_name", "position", "table_name"}, {1, 0, 1}},
        {33, {"table_name", "index_name", "non_unique", "ordinal_position", "column_name", "asc_or_desc"}, {1, 2, 0}},
    };
    for (const Kind& kind : kinds)
        for (std::size_t i = 0; i < one.size(); ++i) {
            // Names the kind and the table in a failure message, which the shared lines below
            // could not tell by themselves.
            SCOPED_TRACE("kind " + std::to_string(kind.kind) + ", table " + std::to_string(i));
            const auto byTable = Rows(perTable, *one[i], kind.kind, kind.wanted);
            EXPECT_EQ(byTable, Rows(whole, *all[i], kind.kind, kind.wanted)) << Print(byTable);
            // Two reads that both lost a row would still be equal, so the number of rows is
            // checked against the DDL as well.
            EXPECT_EQ(byTable.size(), kind.rows[i]) << Print(byTable);
        }
    // Table 1 is the child. The values themselves are checked once here: the parent's name must
    // come back with all its quotes unescaped, and cascade as 0.
    const auto foreign = Rows(perTable, *one[1], 22, {"pktable_name", "fkcolumn_name", "delete_rule", "fk_name"});
    EXPECT_EQ(foreign, std::vector<std::string>{"pktable_name=" + parent + " fkcolumn_name=pid delete_rule=0 fk_name=fk'x"})
        << Print(foreign);
    drop();
}

} // namespace
