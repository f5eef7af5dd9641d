/*
 * Checks the dispatch of writers without a database, by binding recording writers in place of real
 * ones. A function obtained from CDDLWriters is run on an empty script, and the text it appends,
 * together with the shared Seen record, shows which class and section were chosen. A count of live
 * writers shows who owns them. The test host supplies the target, session options and login data,
 * which the tests change between calls.
 */
#include "ddl/dispatch/CDDLWriters.h"

#include "ddl/testing/DdlTestHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace DDL;

// A writer that records which class and section it was made for.
struct Seen {
    // Filled when a DDL script is written, not when a writer is made, so it describes the latest
    // call.
    std::string cls;
    std::string section;
};

// Counts itself in and out through `alive`, which makes the lifetime of a writer visible from
// outside. `seen` and `alive` are borrowed and must outlive the writer.
class RecordingWriter : public IDataBaseDDLWriter {
public:
    RecordingWriter(std::string cls, Seen* seen, int* alive)
        : IDataBaseDDLWriter(nullptr, nullptr), cls_(std::move(cls)), seen_(seen), alive_(alive)
    {
        ++*alive_;
    }
    ~RecordingWriter() override { --*alive_; }
    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool, int) override
    {
        seen_->cls = cls_;
        // A section that was never set is recorded as the text "(null)", so the table of cases can
        // tell it from an empty one.
        seen_->section = m_szTargetSection ? m_szTargetSection : "(null)";
        script += (cls_ + ":" + name + suffix).c_str();
    }
    void WriteLoadScript(Vqe::U8CString& script) override { script += ("load:" + cls_).c_str(); }

private:
    std::string cls_;
    Seen* seen_;
    int* alive_;
};

// Binds a recording writer to every class named in the table.
class AllRecording {
public:
    // The names go through a set because several rows can share a class, as MySQL and SingleStore
    // do, and one binding per class is enough.
    AllRecording()
    {
        std::set<std::string> classes;
        for (const WriterRow& row : WriterTable())
            if (row.writerClass)
                classes.insert(row.writerClass);
        for (const std::string& cls : classes) {
            WriterBinding binding;
            // The factory captures `this` and passes out the addresses of `seen` and `alive`, so
            // this object must stay in place while its bindings or writers are in use.
            binding.make = [this, cls](const WriterContext&) {
                return std::make_shared<RecordingWriter>(cls, &seen, &alive);
            };
            bindings.push_back(std::make_unique<ScopedWriterBinding>(cls.c_str(), std::move(binding)));
        }
    }
    Seen seen;
    int alive = 0;
    // Declared last and so destroyed first: the factories go before the members they point to.
    std::vector<std::unique_ptr<ScopedWriterBinding>> bindings;
};

struct DispatchCase {
    unsigned long type;
    // Signed so that a row can say -1; the cast at the call turns it into the largest unsigned
    // long, just as CDDLWriters casts the subtype of the run's target.
    long subtype;
    const char* cls;      // null: no writer
    const char* section;  // "(null)" for none
    bool load;
};

TEST(WriterDispatch, RowsPickTheWriterClassAndSectionOfEachTarget)
{
    morvane::testing::TempDir dir;
    ddltest::Host host(dir.path());
    AllRecording writers;
    CDDLWriters dispatch(&host, nullptr, nullptr);
    // Type 4 has a writer for subtypes 0 to 3 but none for -1, while type 5 gives MariaDB for
    // subtype 1 and MySQL for -1. Type 12 has a DDL function without a load function.
    const DispatchCase cases[] = {
        {0, -1, "CDB2_DDL_Writer", "(null)", true},
        {1, 7, "CORA_DDL_Writer", "(null)", true},
        {4, 0, "CSybaseSqlAnywhere_DDL_Writer", "sybase", true},
        {4, 1, "CSybaseASEnterprise_DDL_Writer", "sybase", true},
        {4, 2, "CSybaseASAnywhere_DDL_Writer", "sybase", true},
        {4, 3, "CSybaseIQ_DDL_Writer", "sybase", true},
        {4, -1, nullptr, nullptr, false},
        {5, 1, "CMariaDB_DDL_Writer", "(null)", true},
        {5, -1, "CMySQL_DDL_Writer", "mysql", true},
        {130, -1, "CMySQL_DDL_Writer", "singlestoredb", true},
        {8, 2, "CPostgreSQL_DDL_Writer", "postgrespro", true},
        {8, -1, "CPostgreSQL_DDL_Writer", "postgre", true},
        {11, -1, "CHiRDB_DDL_Writer", "hirdb", true},
        {12, -1, "CAnsi_DDL_Writer", "(null)", false},
        {13, -1, "CSpliceMachine_DDL_Writer", "SPLICE_MACHINE", true},
        {15, -1, "CANTS_DDL_Writer", "ants", true},
        {16, -1, "CSolid_DDL_Writer", "solid", true},
        {30, -1, "CNetezza_DDL_Writer", "netezza", true},
        {37, -1, "CSAPHANA_DDL_Writer", "saphana", true},
        {42, -1, "CINGRES_DDL_Writer", "ingres", true},
        {44, -1, "CNuoDB_DDL_Writer", "NuoDB", true},
        {58, -1, "CRedshift_DDL_Writer", "Redshift", true},
        {31, -1, "CHPNonStop_DDL_Writer", "(null)", true},
        {127, -1, nullptr, nullptr, false},
        {200, -1, nullptr, nullptr, false},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype));
        // Functions held before the call are dropped whatever the target.
        DDLScriptFunction ddl = [](Vqe::U8CString&, const char*, const char*, bool, int) {};
        LoadScriptFunction load = [](Vqe::U8CString&) {};
        dispatch.GetWriteFunctions(c.type, static_cast<unsigned long>(c.subtype), ddl, load);
        if (c.cls == nullptr) {
            EXPECT_FALSE(ddl);
            EXPECT_FALSE(load);
            continue;
        }
        ASSERT_TRUE(ddl);
        EXPECT_EQ(static_cast<bool>(load), c.load);
        Vqe::U8CString script;
        // The writer records itself when it runs, so this call has to come before `seen` is read.
        // For type 1 it appends "CORA_DDL_Writer:t_tab".
        ddl(script, "t", "_tab", true, -1);
        EXPECT_EQ(writers.seen.cls, c.cls);
        EXPECT_EQ(writers.seen.section, c.section);
        EXPECT_EQ(std::string(script.c_str()), std::string(c.cls) + ":t_tab");
    }
}

TEST(WriterDispatch, ARowBindsNothingUntilItsWriterLandsAndFunctionsKeepTheirWriterAlive)
{
    morvane::testing::TempDir dir;
    ddltest::Host host(dir.path());
    // Declared outside the blocks below so that the functions outlive the dispatcher that bound
    // them.
    DDLScriptFunction ddl;
    LoadScriptFunction load;
    {
        auto dispatch = std::make_shared<CDDLWriters>(&host, nullptr, nullptr);
        dispatch->GetWriteFunctions(VQDB_DB_ORA, 0, ddl, load);
        // If this program already holds a binding for the class, a function is expected to be
        // possible here, so nothing is checked.
        if (!FindWriterBinding("CORA_DDL_Writer"))
            EXPECT_FALSE(ddl);
    }
    AllRecording writers;
    {
        auto dispatch = std::make_shared<CDDLWriters>(&host, nullptr, nullptr);
        // Replaces whatever the first block left in both functions, so the count below concerns
        // the recording writer alone.
        dispatch->GetWriteFunctions(VQDB_DB_ORA, 0, ddl, load);
    }
    ASSERT_TRUE(ddl);
    // One writer serves both functions, hence 1 and not 2.
    EXPECT_EQ(writers.alive, 1);
    load = nullptr;
    EXPECT_EQ(writers.alive, 1);
    Vqe::U8CString script;
    ddl(script, "x", "_id", false, -1);
    EXPECT_EQ(std::string(script.c_str()), "CORA_DDL_Writer:x_id");
    // Drops the last share of the writer. This must happen before the test ends: `writers` was
    // declared after `ddl` and is destroyed first, and the writer's destructor still counts down
    // in it.
    ddl = nullptr;
    EXPECT_EQ(writers.alive, 0);
}

TEST(WriterDispatch, ObjectScriptsUseBteqForTeradataAndTheTargetsWriterElsewhere)
{
    morvane::testing::TempDir dir;
    ddltest::Host host(dir.path());
    AllRecording writers;
    WriterBinding teradata;
    // With `make` left empty, a "bteq:" answer can come from the object-script factory alone, not
    // from the ordinary lookup.
    teradata.objectScript = [](const WriterContext&) -> DDLScriptFunction {
        return [](Vqe::U8CString& s, const char* name, const char* suffix, bool, int) {
            s += (std::string("bteq:") + name + suffix).c_str();
        };
    };
    ScopedWriterBinding bound("CTeradata_DDL_Writer", std::move(teradata));
    CDDLWriters dispatch(&host, nullptr, nullptr);
    DDLScriptFunction ddl;
    host.target = DB_VERSION_INFO{VQDB_DB_TERADATA, -1, 16};
    dispatch.GetWriteDDLScriptFuncForCreateCmdFileForDBObj(ddl);
    ASSERT_TRUE(ddl);
    Vqe::U8CString a;
    ddl(a, "view1", "", false, -1);
    EXPECT_EQ(std::string(a.c_str()), "bteq:view1");
    host.target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15};
    // The same `ddl` is passed again, so the Teradata function from the first call must be
    // replaced by one of the PostgreSQL writer.
    dispatch.GetWriteDDLScriptFuncForCreateCmdFileForDBObj(ddl);
    ASSERT_TRUE(ddl);
    Vqe::U8CString b;
    ddl(b, "view1", "", false, -1);
    EXPECT_EQ(std::string(b.c_str()), "CPostgreSQL_DDL_Writer:view1");
}

TEST(WriterDispatch, FastLoadOnlyForTeradataWithTheOptionOn)
{
    morvane::testing::TempDir dir;
    ddltest::Host host(dir.path());
    auto session = std::make_shared<ddltest::Session>();
    // The host and the test share this session, so the option text set in the loop is what the
    // next call reads.
    host.SetSession(session);
    WriterBinding binding;
    binding.fastLoad = [](const WriterContext&) -> SpecialFunction {
        return [](Vqe::U8CString& s, const char* name) { s += (std::string("fld:") + name).c_str(); };
    };
    ScopedWriterBinding bound("CTeradata_DDL_Writer", std::move(binding));
    CDDLWriters dispatch(&host, nullptr, nullptr);
    // The option counts just when it is "1" and the target is Teradata: "0" and an empty text both
    // refuse, and so does Oracle with "1".
    struct Case {
        long type;
        const char* option;
        bool bound;
    } cases[] = {{VQDB_DB_TERADATA, "1", true}, {VQDB_DB_TERADATA, "0", false}, {VQDB_DB_TERADATA, "", false},
                 {VQDB_DB_ORA, "1", false}};
    for (const Case& c : cases) {
        host.target.dbmsType = c.type;
        session->SetText("USE_FASTLOAD_UTILITY", c.option);
        // Filled beforehand with a marker, so a refused call can be seen to leave it alone:
        // running it then appends "kept" instead of "fld:orders".
        SpecialFunction special = [](Vqe::U8CString& s, const char*) { s += "kept"; };
        EXPECT_EQ(dispatch.GetSpecialFunctions(special), c.bound) << c.type << " " << c.option;
        Vqe::U8CString s;
        special(s, "orders");
        EXPECT_EQ(std::string(s.c_str()), c.bound ? "fld:orders" : "kept");
    }
}

TEST(WriterDispatch, Db2ConnectLineKeepsThePasswordOutOfTheScript)
{
    morvane::testing::TempDir dir;
    ddltest::Host host(dir.path());
    host.target.dbmsType = VQDB_DB_DB2;
    CDDLWriters dispatch(&host, nullptr, nullptr);
    Vqe::U8CString none;
    // Without a database name nothing is appended, not even the line that reads the password file.
    EXPECT_FALSE(dispatch.WriteDB2ConnectScript(none));
    EXPECT_TRUE(none.IsEmpty());

    // With no user and no password, the connect line has neither clause and no password-file line
    // precedes it.
    host.login["db2/database"] = "SAMPLE";
    Vqe::U8CString bare;
    EXPECT_TRUE(dispatch.WriteDB2ConnectScript(bare));
    EXPECT_EQ(std::string(bare.c_str()), "db2 connect to 'SAMPLE'\n\n");

    host.login["db2/user"] = "db2inst1";
    // The quote inside the password would show up in the expected text if the password itself were
    // written or quoted there.
    host.login["db2/pwd"] = "s3cr'et";
    Vqe::U8CString shell;
    EXPECT_TRUE(dispatch.WriteDB2ConnectScript(shell));
    EXPECT_EQ(std::string(shell.c_str()),
              "if [ -f \"$(dirname \"$0\")/password_info.sh\" ]; then . \"$(dirname \"$0\")/password_info.sh\"; fi\n"
              "db2 connect to 'SAMPLE' user 'db2inst1' using \"$MORVANE_TARGET_PWD\"\n\n");
    // The same login in batch form: the script's directory is %~dp0 and the variable is read
    // between percent signs.
    host.SetSystem(IMPORT_SYSTEM_WINDOWS);
    Vqe::U8CString batch;
    EXPECT_TRUE(dispatch.WriteDB2ConnectScript(batch));
    EXPECT_EQ(std::string(batch.c_str()),
              "if exist \"%~dp0password_info.bat\" call \"%~dp0password_info.bat\"\n"
              "db2 connect to SAMPLE user db2inst1 using \"%MORVANE_TARGET_PWD%\"\n\n");
    // Searches for the part before the quote character, which would be found even if quoting had
    // changed the rest.
    EXPECT_EQ(std::string(batch.c_str()).find("s3cr"), std::string::npos);
}

} // namespace
