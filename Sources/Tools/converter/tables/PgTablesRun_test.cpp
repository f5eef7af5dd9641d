// A real run's table export: three tables of a throwaway PostgreSQL 15,
// linked by foreign keys, read through psqlODBC and the access plug-in,
// exported by the tables exporter through the export library loaded as the
// converter loads it; the data files it writes are loaded back with psql
// \copy into copies and compared row by row by a server-side md5.
#include "tables/DBConnectionManager.h"
#include "tables/TablesExporter.h"
#include "tables/testing/ExportWorld.h"

#include "database/VQDBDatabaseInfo.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/DLL.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"
#include "support/OdbcTestSources.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;


// Opens a new session on the test PostgreSQL for each call, all from one shared manager. An empty
// pointer means that the manager could not be made or the connection failed, so callers test it
// before use.
std::shared_ptr<IVQDBDatabaseSession> PostgresSession()
{
    // Made on the first call and kept for the whole process. A failed creation is kept too: the
    // later calls then return an empty session without trying again.
    static std::shared_ptr<IVQDBManager2> manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        if (m)
            m->Initialize(false);
        return m;
    }();
    if (!manager)
        return {};
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(VQDBTesting::OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    if (session->Connect() != 0)
        return {};
    return session;
}

// Reduces a table to one line of text, the row count, a slash and one md5 per row, so that two
// tables can be compared with a single EXPECT_EQ. The hashes are ordered by id, which makes the
// order of loading irrelevant but requires an id column in the table. An empty table gives "0/"
// instead of NULL.
std::string Digest(const std::string& table, const std::string& columns)
{
    return morvane::testing::PgServer::instance().query("select count(*) || '/' || coalesce(string_agg(md5(concat_ws('|', " +
                                                        columns + ")), ',' order by id), '') from " + table);
}

TEST(PgTablesRun, ThreeLinkedTablesRoundTripThroughTheirDataFiles)
{
    auto& server = morvane::testing::PgServer::instance();
    // The values are those a delimited text file easily damages: quotes, a backslash, a line break
    // inside a value, an empty string beside a null, characters outside ASCII, a tab and a comma.
    // The raw literal leaves the escapes to the server, which decodes them in the E'' strings
    // only. The copy tables take columns and types through "like" but no foreign keys, so their
    // files may be loaded in any order.
    server.query(R"SQL(
drop schema if exists shop cascade; create schema shop;
create table shop.customers(id int primary key, name text, note varchar(200));
create table shop.orders(id int primary key, customer int references shop.customers(id), memo text);
create table shop.lines(id int primary key, order_id int references shop.orders(id), qty numeric(10,2), label text);
insert into shop.customers values
 (1, 'O''Brien "the" \ back', E'line one\r\nline two'),
 (2, '', null),
 (3, E'emoji \U0001F600 and \u00e9', 'tab	inside, comma');
insert into shop.orders values (10, 1, 'first'), (11, 3, null), (12, 3, 'a\\b');
insert into shop.lines values (100, 10, 1.50, 'x'), (101, 12, -2.25, null), (102, 12, 0, '');
create schema copy;
create table copy.customers (like shop.customers);
create table copy.orders (like shop.orders);
create table copy.lines (like shop.lines);
)SQL");
    auto session = PostgresSession();
    ASSERT_TRUE(session);

    morvane::testing::TempDir folder;
    morvane::testing::RecordingLog log;
    tablestest::ExportDriver driver;
    driver.m_spDatabaseSession = session;
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15};
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15});
    driver.m_dirExportFiles = folder.path().string();
    driver.m_spConnectionManager =
        std::make_shared<CDBConnectionManager>(session, DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15}, SQL_C_CHAR);
    auto manager = tablestest::LoadDataProcessor<IDataExporterManager>("CreateInstanceIDataExporterManager");
    ASSERT_TRUE(manager);

    std::shared_ptr<IVQDBObjectInfo> customers, orders, lines;
    // Holds the addresses of the three pointers, so the loop fills the local variables themselves,
    // which are linked and exported below.
    const std::pair<std::shared_ptr<IVQDBObjectInfo>*, const char*> made[] = {
        {&customers, "customers"}, {&orders, "orders"}, {&lines, "lines"}};
    for (const auto& [object, name] : made) {
        ASSERT_EQ(session->create_new_object(*object, 0), 0);
        ASSERT_TRUE(*object);
        (*object)->set_SchemaName("shop");
        (*object)->set_ObjectName(name);
    }
    // The objects are made from names alone, so the links between them are entered here, child to
    // parent: orders to customers, lines to orders. The order expected of the log further down
    // follows them.
    orders->RefObjects_insert(customers, 1);
    lines->RefObjects_insert(orders, 1);

    {
        // The block lets go of the exporter before the log and the data files are read, so
        // whatever it still finishes on destruction is done by then.
        auto tables = std::make_shared<CTablesExporter>(&driver, manager, nullptr);
        // The children are listed first on purpose: the parents-first order checked below then
        // cannot come from the order of the list.
        ASSERT_EQ(tables->ExportTables(tablestest::MakeList({lines, orders, customers})), 0) << log.sink().log;
        EXPECT_EQ(tables->GetTotalTabExported(), 3u);
    }
    const std::string& text = log.sink().logFile + log.sink().log;
    // Each table's block of the log, with the run's times and folder masked.
    std::string blocks = log.sink().logFile;
    // The search goes on from the place just replaced. It comes to an end because "<dir>" does not
    // contain the folder's path.
    for (std::size_t at = blocks.find(folder.path().string()); at != std::string::npos;
         at = blocks.find(folder.path().string(), at))
        blocks.replace(at, folder.path().string().size(), "<dir>");
    // The label itself stays in the text, so the next search has to start one character further on
    // or it would find the same label forever.
    for (std::size_t at = blocks.find("Timestamp: "); at != std::string::npos; at = blocks.find("Timestamp: ", at + 1)) {
        const std::size_t end = blocks.find('\n', at);
        // The label "Timestamp: " is 11 characters long. With the label at 0 and the line feed at
        // 19, the 8 characters from 11 on are masked. Without a line feed the length becomes huge
        // and replace() cuts it at the end of the text.
        blocks.replace(at + 11, end - at - 11, "<time>");
    }
    // The log file text is compared whole, so a change to the wording or layout of a table's block
    // needs the fixture changed with it.
    EXPECT_EQ(blocks, morvane::testing::readFile(fs::path(MORVANE_FIXTURES_DIR) / ".." / "tables" / "fixtures" / "pg_run_log_blocks.txt"));
    const auto c = text.find("Source table:     shop.customers");
    const auto o = text.find("Source table:     shop.orders");
    const auto l = text.find("Source table:     shop.lines");
    ASSERT_NE(c, std::string::npos) << text;
    // Positions in the text stand for the order of export: customers before orders, orders before
    // lines, the reverse of the list passed in.
    EXPECT_LT(c, o);
    EXPECT_LT(o, l);

    // The data files and the conflict files beside them, loaded with the
    // run's column delimiter.
    const std::string delimiter = driver.GetDelim()->m_colDelimiter;
    // Counts the loaded files, because the loops below would also pass quietly if the folder held
    // no matching file.
    int files = 0;
    for (const std::string table : {"customers", "orders", "lines"}) {
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string file = entry.path().filename().string();
            // rfind with position 0 tests only the beginning of the name, so "shop_orders" picks
            // the files of that table. The extension test leaves out whatever else the run wrote
            // there.
            if (file.rfind("shop_" + table, 0) != 0 || entry.path().extension() != ".txt")
                continue;
            // PostgreSQL's COPY accepts a single one-byte character as its delimiter, so this load
            // works only as long as the run's column delimiter is one.
            const auto load =
                server.copyFrom("copy." + table, entry.path(),
                                "(delimiter " + morvane::testing::Literal(delimiter) + ")");
            ++files;
            ASSERT_EQ(load.exitCode, 0) << load.err;
        }
    }
    // At least one file per table; conflict files may raise the number, hence no exact count.
    EXPECT_GE(files, 3);
    // concat_ws skips nulls, so (2, '', null) and (2, null, '') would both read "2|". With a V
    // before each value and N for a null the first becomes "2|V|N" and the second "2|N|V".
    const std::string customerColumns = "id, coalesce('V' || name, 'N'), coalesce('V' || note, 'N')";
    const std::string orderColumns = "id, coalesce('V' || customer, 'N'), coalesce('V' || memo, 'N')";
    // qty needs no mark because every row inserted above has one, and the copy's column has the
    // same numeric(10,2) type, so 1.50 reads alike on both sides.
    const std::string lineColumns = "id, coalesce('V' || order_id, 'N'), qty, coalesce('V' || label, 'N')";
    EXPECT_EQ(Digest("copy.customers", customerColumns), Digest("shop.customers", customerColumns));
    EXPECT_EQ(Digest("copy.orders", orderColumns), Digest("shop.orders", orderColumns));
    EXPECT_EQ(Digest("copy.lines", lineColumns), Digest("shop.lines", lineColumns));
    // Two empty tables would compare equal as "0/", so the count is pinned to the three customers
    // inserted.
    EXPECT_EQ(Digest("copy.customers", customerColumns).substr(0, 2), "3/");
}

TEST(PgTablesRun, MariaDbTargetFilesLoadWithLoadData)
{
    auto& server = morvane::testing::PgServer::instance();
    // Customer 4 adds the word NULL as ordinary text, which has to stay apart from the real null
    // of customer 2, and a value with both quotes and a comma in it.
    server.query(R"SQL(
drop schema if exists shop2 cascade; create schema shop2;
create table shop2.customers(id int primary key, name text, note varchar(200));
create table shop2.orders(id int primary key, customer int references shop2.customers(id), memo text);
insert into shop2.customers values
 (1, 'O''Brien "the" \ back', E'line one\r\nline two'),
 (2, '', null),
 (3, E'emoji \U0001F600 and \u00e9', 'tab	inside, comma'),
 (4, 'NULL', 'a "quoted, value"');
insert into shop2.orders values (10, 1, 'first'), (11, 3, null), (12, 4, 'a\\b');
)SQL");
    auto session = PostgresSession();
    ASSERT_TRUE(session);
    auto& maria = morvane::testing::MariaDbServer::instance();
    // The foreign key is real here, unlike in the PostgreSQL copies, so customers must be filled
    // before orders. utf8mb4 is needed because the emoji takes four bytes.
    maria.query("DROP DATABASE IF EXISTS shop2; CREATE DATABASE shop2 CHARACTER SET utf8mb4;"
                "CREATE TABLE shop2.customers(id INT PRIMARY KEY, name TEXT, note VARCHAR(200));"
                "CREATE TABLE shop2.orders(id INT PRIMARY KEY, customer INT, memo TEXT,"
                " FOREIGN KEY (customer) REFERENCES shop2.customers(id));");

    morvane::testing::TempDir folder;
    morvane::testing::RecordingLog log;
    tablestest::ExportDriver driver;
    // One value serves both the target information and the connection manager, so the two cannot
    // disagree about the server written for.
    const DB_VERSION_INFO target{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 11};
    driver.m_spDatabaseSession = session;
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15};
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(target);
    driver.m_dirExportFiles = folder.path().string();
    driver.m_spConnectionManager = std::make_shared<CDBConnectionManager>(session, target, SQL_C_CHAR);
    auto manager = tablestest::LoadDataProcessor<IDataExporterManager>("CreateInstanceIDataExporterManager");
    ASSERT_TRUE(manager);
    std::shared_ptr<IVQDBObjectInfo> customers, orders;
    ASSERT_EQ(session->create_new_object(customers, 0), 0);
    ASSERT_EQ(session->create_new_object(orders, 0), 0);
    customers->set_SchemaName("shop2");
    customers->set_ObjectName("customers");
    orders->set_SchemaName("shop2");
    orders->set_ObjectName("orders");
    orders->RefObjects_insert(customers, 1);
    {
        auto tables = std::make_shared<CTablesExporter>(&driver, manager, nullptr);
        ASSERT_EQ(tables->ExportTables(tablestest::MakeList({orders, customers})), 0) << log.sink().log;
    }

    // Loaded parents first, as the import scripts load them; each file as
    // the MySQL load commands read it.
    const StrColDelimiter& d = *driver.GetDelim();
    using morvane::testing::MyLiteral;
    // The outer loop finishes all files of customers, conflict file included, before the first
    // file of orders. The load statement turns escaping off, so the backslashes in the values are
    // read as plain characters.
    for (const std::string table : {"customers", "orders"}) {
        // The directory gives its files in no fixed order; that does no harm within one table,
        // since the digests sort by id.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("shop2_" + table, 0) != 0 || entry.path().extension() != ".txt")
                continue;
            // Rows whose values hold a delimiter went to the conflict file,
            // whose delimiters are the placeholders.
            const bool conflict = file.size() > 8 && file.compare(file.size() - 8, 8, "_del.txt") == 0;
            // The statement is an argument, not input: the client reads its
            // input as lines and would make a carriage return before a line
            // feed inside a delimiter a line feed.
            const auto load = morvane::testing::runProcess(
                {"mariadb", "--no-defaults", "--local-infile=1", "--default-character-set=utf8mb4", "--user=root",
                 "--socket=" + maria.socketPath(), "--database=shop2", "-e",
                 "LOAD DATA LOCAL INFILE " + MyLiteral(entry.path().string()) + " INTO TABLE " + table +
                     " CHARACTER SET utf8mb4 FIELDS TERMINATED BY " +
                     MyLiteral(conflict ? d.m_colPlaceholder.str() : d.m_colDelimiter) + " OPTIONALLY ENCLOSED BY " +
                     MyLiteral(std::string(1, d.m_quote)) + " ESCAPED BY '' LINES TERMINATED BY " +
                     MyLiteral(conflict ? d.m_linePlaceholder.str() : d.m_lineDelimiter)});
            // LOAD DATA LOCAL turns some errors, such as duplicate keys, into warnings, so a zero
            // exit code does not prove that every row arrived. The digests below do that.
            ASSERT_EQ(load.exitCode, 0) << file << ": " << load.err << morvane::testing::readFile(entry.path());
        }
    }
    // The same row text on both servers: PostgreSQL's concat skips a NULL,
    // so its side marks values with ||.
    const std::string mariaColumns[] = {"id, coalesce(concat('V', name), 'N'), coalesce(concat('V', note), 'N')",
                                        "id, coalesce(concat('V', customer), 'N'), coalesce(concat('V', memo), 'N')"};
    // The marks also tell the text NULL from a null: customer 4's name becomes "VNULL", customer
    // 2's note "N".
    const std::string pgColumns[] = {"id, coalesce('V' || name, 'N'), coalesce('V' || note, 'N')",
                                     "id, coalesce('V' || customer, 'N'), coalesce('V' || memo, 'N')"};
    // The index ties this array to both column lists, so the three must keep the same order.
    const std::string names[] = {"customers", "orders"};
    for (int i = 0; i < 2; ++i) {
        const std::string source = Digest("shop2." + names[i], pgColumns[i]);
        // Builds the same text as Digest in MariaDB's own functions; separator, order and the
        // empty case must match it exactly. group_concat cuts its result at a server limit, but
        // four hashes of 32 characters and three commas need only 131.
        const std::string copy = maria.query("select concat(count(*), '/', coalesce(group_concat(md5(concat_ws('|', " +
                                             mariaColumns[i] + ")) order by id separator ','), '')) from shop2." +
                                             names[i]);
        EXPECT_EQ(copy, source) << names[i];
    }
}

} // namespace
