/*
 * Exercises the Oracle script that stands in for an identity column, meaning a sequence plus
 * trigger or the form used for newer targets, and the look-up of a sequence already tied to the
 * source column. A small world object holds the target, source, session settings and identity
 * column; tests adjust it first and then compose, since each composition makes its own generator.
 * Output is compared with golden files or searched for key statements. For the look-up, a real
 * driver manager is loaded at run time and wrapped behind the session interface, so the
 * generator's calls travel over ODBC to a PostgreSQL server. A last test swaps in a session whose
 * calls fail.
 */
#include "ddl/testing/FakeWriters.h"
#include "ddl/testing/GeneratorFixture.h"
#include "ddl/testing/Golden.h"

#include "session/DatabaseApi.h"
#include "support/DbServers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <dlfcn.h>
#include <fstream>
#include <sql.h>
#include <sqlext.h>

namespace ddltest {
namespace {

// Kept apart from the gtest fixture so that table-driven tests can build a new world for each
// case. The defaults are an Oracle 11 target, a SQL Server source and a column "id"; a case states
// only what differs.
struct IdentityWorld : GeneratorWorld {
    IdentityWorld()
    {
        host.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 11};
        host.targetText = "Oracle";
        host.SetSource(DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15});
        identity->m_ColumnName = "id";
        // The exporter gets the same Column object the world keeps, so later calls to Marks change
        // the column the exporter refers to.
        exporter->identity = identity;
    }
    // Settings must be in place before this call. The text is copied into a std::string before the
    // local generator goes away.
    std::string Compose()
    {
        auto generator = MakeGenerator();
        generator->CreateOraIdentityColumn();
        return generator->GetOraIdentityScript().c_str();
    }
    void Marks(const char* start, const char* inc, const char* max)
    {
        SetText(identity, "IdentityStart", start);
        SetText(identity, "IdentityInc", inc);
        SetText(identity, "IdentityMax", max);
    }
    std::shared_ptr<Column> identity = std::make_shared<Column>();
};

class OraIdentity : public ::testing::Test, public IdentityWorld {};

TEST_F(OraIdentity, SequenceAndTriggerForms)
{
    // Each golden file is paired with the changes to the defaults that produce it; the setup
    // receives the world by reference and edits it in place.
    struct Case {
        const char* golden;
        std::function<void(IdentityWorld&)> setup;
    } cases[] = {
        {"identity/sequence_trigger.sql", [](IdentityWorld& t) { t.Marks("1", "1", "41"); }},
        {"identity/minvalue_nocache.sql",
         [](IdentityWorld& t) {
             // Start and maximum are both 0 here and in the next case; only the sign of the step
             // differs, which separates the rising form from the falling one.
             t.Marks("0", "1", "0");
             t.session->SetText("IDENTITY_CACHE", "No");
         }},
        {"identity/negative_increment.sql", [](IdentityWorld& t) { t.Marks("0", "-1", "0"); }},
        {"identity/prefixes.sql",
         [](IdentityWorld& t) {
             // The blanks around this prefix are part of the input, so the golden file also fixes
             // how they come out.
             t.host.ini["ddl/MV_SEQ_PREFIX"] = " SEQ_ ";
             t.host.ini["ddl/MV_TRIG_PREFIX"] = "TRG_";
             t.host.ini["ddl/MV_TRIG_SUFFIX"] = "_BI";
         }},
        {"identity/empty_schema.sql", [](IdentityWorld& t) { t.session->SetText("EMPTY_SCHEMA", "1"); }},
        {"identity/informix.sql", [](IdentityWorld& t) { t.host.SetSource(DB_VERSION_INFO{VQDB_DB_INFORMIX, -1, 14}); }},
        {"identity/without_trigger_exit.sql",
         [](IdentityWorld& t) {
             t.session->SetText("SEQUENCE_WITHOUT_TRIGGER", "yes");
             t.host.SetSqlplusExit(true);
         }},
        {"identity/general_alter_12.sql", [](IdentityWorld& t) { t.host.target.majorVersion = 12; }},
        {"identity/db2_alter_12.sql",
         [](IdentityWorld& t) {
             t.host.target.majorVersion = 19;
             t.host.SetSource(DB_VERSION_INFO{VQDB_DB_DB2, 0, 11});
         }},
    };
    for (const Case& c : cases) {
        // All cases fail on the same source line, so the trace adds the golden name to the
        // message.
        SCOPED_TRACE(c.golden);
        // A new world for each case keeps ini entries, session texts and versions of one case from
        // reaching the next.
        IdentityWorld fresh;
        c.setup(fresh);
        ExpectGolden(c.golden, fresh.Compose());
    }
}

TEST_F(OraIdentity, NamesInLiteralsHaveTheirQuotesDoubled)
{
    // The quotes sit in both owner and table name. For example, t'ab becomes MVS_t'ab_ID as a
    // sequence name and 'MVS_t''ab_ID' once written inside a literal.
    table = MakeTable("o'wn", "t'ab");
    host.SetCurrentObject(table);
    const std::string text = Compose();
    EXPECT_NE(text.find("drop_stmt := 'DROP SEQUENCE o''wn.MVS_t''ab_ID';"), std::string::npos) << text;
    EXPECT_NE(text.find("UPPER('MVS_t''ab_ID') AND SEQUENCE_OWNER = UPPER('o''wn')"), std::string::npos) << text;
}

// An empty script is the expected answer here. DB2 is turned away only by its AS/400 subtype: the
// golden case above with subtype 0 does get a script. The last two rows keep the default SQL
// Server source, so the mode alone decides.
TEST_F(OraIdentity, NotEmulatedForThoseSourcesAndSettings)
{
    struct Case {
        DB_VERSION_INFO source;
        const char* mode;
    } cases[] = {{DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15}, ""},
                 {DB_VERSION_INFO{VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, 7}, ""},
                 {DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15}, "DEFAULT"},
                 {DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15}, "ON NULL"}};
    for (const Case& c : cases) {
        IdentityWorld fresh;
        fresh.host.SetSource(c.source);
        // An empty mode leaves the session setting untouched instead of storing an empty text.
        if (*c.mode)
            fresh.session->SetText("GENERATE_AUTO_INCREMENT_COLUMN", c.mode);
        EXPECT_EQ(fresh.Compose(), "") << c.source.dbmsType << " " << c.mode;
    }
}

TEST_F(OraIdentity, TheScriptsRunTheIdentityFileThroughTheOracleWriter)
{
    FakeWriters writers(true);
    auto generator = MakeGenerator();
    // Composed first because the file written by the next call is compared with this script below.
    generator->CreateOraIdentityColumn();
    Vqe::U8CString script;
    generator->CreateORASequenceAndTriggerToImplementIdentityColumn(script);
    EXPECT_EQ(std::string(script.c_str()),
              "\n\necho Creating a sequence and trigger to implement the identity column\n\n"
              "sqlplus -S -L /nolog @ 'orders_id.sql'\n");
    EXPECT_EQ(Read("orders_id.sql"), generator->GetOraIdentityScript().c_str());

    // An Oracle source adds nothing.
    host.SetSource(DB_VERSION_INFO{VQDB_DB_ORA, -1, 19});
    // The generator made before the source changed is used again, so this expects the source to be
    // consulted at call time and not remembered from construction.
    Vqe::U8CString none;
    generator->CreateORASequenceAndTriggerToImplementIdentityColumn(none);
    EXPECT_TRUE(none.IsEmpty());
}

// The driver-manager calls the look-up makes, over unixODBC itself.
class OdbcApi : public CDatabaseApi {
public:
    // Looks the functions up at run time, so the test needs no link to the driver manager. A
    // missing library throws, which gtest reports as a failed test. Casting through decltype keeps
    // each signature in one place, at its field.
    OdbcApi() : lib_(dlopen("libodbc.so.2", RTLD_NOW))
    {
        if (lib_ == nullptr)
            throw std::runtime_error("libodbc.so.2 not found");
        alloc_ = reinterpret_cast<decltype(alloc_)>(dlsym(lib_, "SQLAllocHandle"));
        exec_ = reinterpret_cast<decltype(exec_)>(dlsym(lib_, "SQLExecDirect"));
        bind_ = reinterpret_cast<decltype(bind_)>(dlsym(lib_, "SQLBindCol"));
        fetch_ = reinterpret_cast<decltype(fetch_)>(dlsym(lib_, "SQLFetch"));
        free_ = reinterpret_cast<decltype(free_)>(dlsym(lib_, "SQLFreeStmt"));
        freeHandle_ = reinterpret_cast<decltype(freeHandle_)>(dlsym(lib_, "SQLFreeHandle"));
        setEnv_ = reinterpret_cast<decltype(setEnv_)>(dlsym(lib_, "SQLSetEnvAttr"));
        connect_ = reinterpret_cast<decltype(connect_)>(dlsym(lib_, "SQLDriverConnect"));
        disconnect_ = reinterpret_cast<decltype(disconnect_)>(dlsym(lib_, "SQLDisconnect"));
    }
    // ODBC wants the connection closed before its handle is freed, and the connection handle freed
    // before its environment. Both are null if Connect never ran, and are then skipped.
    ~OdbcApi() override
    {
        if (dbc_) {
            disconnect_(dbc_);
            freeHandle_(SQL_HANDLE_DBC, dbc_);
        }
        if (env_)
            freeHandle_(SQL_HANDLE_ENV, env_);
    }
    bool Connect(const std::string& text)
    {
        alloc_(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        // The version must be set before a connection handle can be allocated. ODBC passes this
        // integer attribute in the pointer argument itself.
        setEnv_(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        alloc_(SQL_HANDLE_DBC, env_, &dbc_);
        // The driver call takes a non-const buffer, hence a writable copy.
        std::string copy = text;
        // With no window and no prompting, incomplete connection details give an error instead of
        // a dialog. Success with warnings still counts as connected.
        SQLRETURN rc = connect_(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS, nullptr, 0,
                                nullptr, SQL_DRIVER_NOPROMPT);
        return SQL_SUCCEEDED(rc);
    }
    void* Hdbc() const { return dbc_; }

    int type() override { return 0; }
    Return SQLAllocStmt(Handle dbc, Handle* statement) override { return alloc_(SQL_HANDLE_STMT, dbc, statement); }
    Return SQLExecuteDirect(Handle statement, Char* text, Integer length) override
    {
        return exec_(statement, text, length);
    }
    Return SQLBindCol(Handle statement, USmall column, Small type, Pointer buffer, Len length, Len* indicator) override
    {
        return bind_(statement, column, type, buffer, length, indicator);
    }
    Return SQLFetch(Handle statement) override { return fetch_(statement); }
    Return SQLFreeStmt(Handle statement, USmall option) override
    {
        // SQL_DROP releases the statement itself, which ODBC 3 does through SQLFreeHandle; other
        // options only reset a statement that stays allocated.
        return option == SQL_DROP ? freeHandle_(SQL_HANDLE_STMT, statement) : free_(statement, option);
    }

private:
    void* lib_;
    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    SQLRETURN (*alloc_)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
    SQLRETURN (*exec_)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
    SQLRETURN (*bind_)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
    SQLRETURN (*fetch_)(SQLHSTMT);
    SQLRETURN (*free_)(SQLHSTMT, SQLUSMALLINT);
    SQLRETURN (*freeHandle_)(SQLSMALLINT, SQLHANDLE);
    SQLRETURN (*setEnv_)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
    SQLRETURN (*connect_)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                          SQLUSMALLINT);
    SQLRETURN (*disconnect_)(SQLHDBC);
};

class OdbcSession : public Session {
public:
    // The identity-column query of a query set: its third column names the
    // identity column.
    Vqe::U8CString GetQuery(enVQDB_QUERY query, const char* schema, const char* table, bool, bool) override
    {
        // Any other query kind yields an empty text.
        if (query != VQDB_QUERY_COLUMNIDENTITYLIST)
            return {};
        // The column name is selected twice merely to fill the third position. A serial column has
        // a default starting with nextval(, so shop.orders gives the row orders, id, id, while
        // note has no default and drops out.
        return ("SELECT table_name, column_name, column_name FROM information_schema.columns WHERE table_schema = '" +
                std::string(schema) + "' AND table_name = '" + table + "' AND column_default LIKE 'nextval(%'")
            .c_str();
    }
    CDatabaseApi* GetDatabaseApi() override { return api.get(); }
    // The session owns the api, and the handle is null until one has been assigned.
    void* GetHDBC() override { return api ? api->Hdbc() : nullptr; }
    std::unique_ptr<OdbcApi> api;
};

TEST_F(OraIdentity, SequenceLookUpOverPsqlOdbcFindsTheTablesOwnSchema)
{
    auto& server = morvane::testing::PgServer::instance();
    // Both schemas hold a table called orders with a sequence default, so a look-up by table name
    // alone would find two. The serial column makes the server create shop.orders_id_seq.
    server.query("CREATE SCHEMA shop; CREATE SCHEMA other;"
                 "CREATE TABLE shop.orders (id serial, note text);"
                 "CREATE SEQUENCE other.decoy_seq; "
                 "CREATE TABLE other.orders (n integer DEFAULT nextval('other.decoy_seq'::regclass));");
    morvane::testing::TempDir odbc;
    // Left empty because the data source below names its driver by path and needs no registered
    // one.
    odbc.write("odbcinst.ini", "");
    odbc.write("odbc.ini", "[MorvanePg]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\nServername=127.0.0.1\n"
                           "Port=" + std::to_string(server.port()) + "\nDatabase=postgres\n");
    // These must be set before Connect, when the driver manager reads its configuration from them.
    setenv("ODBCSYSINI", odbc.path().c_str(), 1);
    setenv("ODBCINI", (odbc / "odbc.ini").c_str(), 1);
    auto odbcSession = std::make_shared<OdbcSession>();
    odbcSession->api = std::make_unique<OdbcApi>();
    ASSERT_TRUE(odbcSession->api->Connect("DSN=MorvanePg;UID=" + server.user() + ";"));
    host.SetSession(odbcSession);
    // A PostgreSQL source gets no emulation, as tested above, so the source is declared as
    // Greenplum although the server is PostgreSQL. The final CREATE SEQUENCE check depends on
    // this.
    host.SetSource(DB_VERSION_INFO{VQDB_DB_GREENPLUM, -1, 6});

    auto generator = MakeGenerator();
    // Filled beforehand so that the empty check proves the call clears it. The sequence found is
    // reported through the host's marked list, not through this argument.
    Vqe::U8CString sequence("left over");
    EXPECT_EQ(generator->CreateOraSequenceName("shop", "orders", sequence), 0);
    EXPECT_TRUE(sequence.IsEmpty());
    // An ASSERT, since the element is indexed next.
    ASSERT_EQ(host.markedSequences.size(), 1u);
    // The default names the sequence as the server shows it, qualified
    // outside the search path; the decoy of the other schema is not taken.
    EXPECT_EQ(host.markedSequences[0], "shop.orders_id_seq");

    // A quote in the name stays inside its literal; the look-up finds nothing.
    host.markedSequences.clear();
    // The list was cleared first, or the earlier find would hide the result. Finding nothing still
    // returns 0.
    EXPECT_EQ(generator->CreateOraSequenceName("shop", "x' OR '1'='1", sequence), 0);
    EXPECT_TRUE(host.markedSequences.empty());

    // The identity column read from the catalogue.
    Vqe::U8CString column;
    EXPECT_EQ(generator->CreateOraIdentityName("shop", "orders", column), 0);
    EXPECT_EQ(std::string(column.c_str()), "id");

    // The new sequence is still made with the configured names.
    table = MakeTable("shop", "orders");
    // The table has to be current before the composing generator is made.
    host.SetCurrentObject(table);
    auto composing = MakeGenerator();
    composing->CreateOraIdentityColumn();
    const std::string text = composing->GetOraIdentityScript().c_str();
    EXPECT_NE(text.find("CREATE SEQUENCE shop.MVS_orders_ID"), std::string::npos) << text;
}

TEST_F(OraIdentity, AFailingLookUpMeansNoSequence)
{
    // The session's driver calls all fail.
    class FailingApi : public CDatabaseApi {
    public:
        // Only the type is overridden, so the other calls fall to the base class defaults.
        int type() override { return 0; }
    };
    class Failing : public Session {
    public:
        CDatabaseApi* GetDatabaseApi() override { return &api; }
        FailingApi api;
    };
    auto failing = std::make_shared<Failing>();
    host.SetSession(failing);
    Vqe::U8CString sequence("x");
    // A negative result tells a failed look-up from one that found nothing, which returns 0.
    EXPECT_LT(MakeGenerator()->CreateOraSequenceName("shop", "orders", sequence), 0);
    EXPECT_TRUE(sequence.IsEmpty());
    // The failure does not stop the script: a new sequence is still created.
    EXPECT_NE(Compose().find("CREATE SEQUENCE"), std::string::npos);
}

} // namespace
} // namespace ddltest
