/*
 * Runs the table DDL generator over small sets of objects and checks what it leaves behind: the
 * script files, the return value, the status and warnings on the table, and the log. A typical
 * test sets the import order, system or target on the host, queues objects with Add, calls
 * Generate and reads the scripts back from the fixture's folder. Queued objects and written files
 * outlive a run, so the tests that loop over cases clear whatever would colour the next one. Two
 * tests call the relation name functions directly instead; there the order of the calls and the
 * lifetime of the owning objects decide the result.
 */
#include "ddl/testing/GeneratorFixture.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/writers/postgresql/KeyIndexes.h"

#include <gtest/gtest.h>

#include "support/RecordingLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace ddltest {
namespace {

int Status(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    // Starting at 0 would let a lookup that leaves the variable alone pass as success; 99 matches
    // none of the 0, -1 and -2 that the tests expect.
    int status = 99;
    CVQDBOptionWrapper::GetParam<int>(object, "ConvertStatus", status);
    return status;
}

// Sets a umask for the scope of a test and puts the old one back.
struct Umask {
    // umask installs the new mask and returns the previous one in a single call, so the
    // initializer both saves and sets. The mask belongs to the whole process, not to this object.
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    // Being a destructor, this also runs when a failed ASSERT returns from the test early, so a
    // strict mask does not reach later tests.
    ~Umask() { ::umask(old); }
    mode_t old;
};

// Adds to the common fixture a list that keeps referenced items alive, and one standard table that
// has a part for each of the table, constraint, foreign key and index scripts.
class GenerateDDL : public GeneratorTest {
protected:
    // References do not own their objects.
    std::vector<std::shared_ptr<Item>> keep;
    void AddTableWithEverything()
    {
        // The marker after INTEGER must not reach the script: the clean-order test expects that
        // line to end right after INTEGER.
        Add("Table", "CREATE TABLE public.orders (id INTEGER, customer INTEGER--MorvaneComment\n);");
        Add("TableData", "");
        Add("CheckConstraint", "ALTER TABLE public.orders ADD CONSTRAINT ck_id CHECK (id > 0);");
        auto key = Add("ForeignKey", "ALTER TABLE public.orders ADD CONSTRAINT fk_customer FOREIGN KEY (customer) "
                                     "REFERENCES public.customers (id);");
        // The item goes into keep before the key refers to it, because the reference alone would
        // not keep it alive until Generate runs. It names public.customers, the table the key
        // points to, not public.orders.
        keep.push_back(MakeItem("Index", "", "public.customers"));
        key->RefObjects_insert(keep.back(), 1);
        Add("Index", "CREATE INDEX ix_customer ON public.orders (customer);");
    }
};

TEST_F(GenerateDDL, CleanOrderWritesTheTableConstraintAndIndexFiles)
{
    host.SetOrder(IMPORT_ORDER_CLEAN);
    AddTableWithEverything();
    ASSERT_EQ(Generate(), 0);
    EXPECT_EQ(Status(table), 0);
    // The whole text is compared, not a fragment, so blank lines and the order of title, encoding
    // and statement are fixed too. A change to any header line has to be made here as well.
    EXPECT_EQ(Read("orders_ddl.sql"), "-- DDL script for table public.orders for PostgreSQL\n"
                                      "\\encoding UTF8\n"
                                      "-- Create table statement\n\n"
                                      "\nCREATE TABLE public.orders (id INTEGER, customer INTEGER\n);\n\n");
    EXPECT_EQ(Read("orders_cns.sql"),
              "-- DDL script for constraints for table public.orders for PostgreSQL\n"
              "\\encoding UTF8\n"
              "ALTER TABLE public.orders ADD CONSTRAINT ck_id CHECK (id > 0);\n\n");
    // The foreign key waits for every table of the run, in a file of its own.
    EXPECT_EQ(Read("orders_fk.sql"),
              "-- DDL script for foreign keys for table public.orders for PostgreSQL\n"
              "\\encoding UTF8\n"
              "ALTER TABLE public.orders ADD CONSTRAINT fk_customer FOREIGN KEY (customer) REFERENCES public.customers "
              "(id);\n\n");
    EXPECT_EQ(Read("orders_idx.sql"), "-- DDL script for indexes for table public.orders for PostgreSQL\n"
                                      "\\encoding UTF8\n"
                                      "CREATE INDEX ix_customer ON public.orders (customer);\n\n");
    // The table script is called orders_ddl.sql in the clean order and orders_tab.sql in the fast
    // order; only the first may appear here.
    EXPECT_FALSE(Exists("orders_tab.sql"));
    EXPECT_TRUE(host.GetTableWithConstraints());
    EXPECT_TRUE(host.GetTableWithIndexes());
}

// Keys after the data (the default order): every script that builds over the
// loaded rows (the key indexes, the constraints, the indexes, the foreign
// keys) raises its session's memory for them before its first statement;
// the table script, and every script of the keys-first order, does not.
TEST_F(GenerateDDL, ScriptsBuildingOverLoadedRowsRaiseTheirSessionsMemory)
{
    // The expected text is taken from LoadSessionSettings and not spelled out, so the checks below
    // fix where and how often it appears, not its wording.
    const std::string settings = DDL::LoadSessionSettings();
    // Each case lists the scripts that must carry the settings and those that must not. The key
    // index script is expected for Unix only; the Windows case makes no claim about it.
    const struct {
        short order;
        short system;
        std::vector<const char*> with;
        std::vector<const char*> without;
    } cases[] = {
        {IMPORT_ORDER_FAST, IMPORT_SYSTEM_UNIX,
         {"orders_keyidx.sql", "orders_cns.sql", "orders_idx.sql", "orders_fk.sql"}, {"orders_tab.sql"}},
        {IMPORT_ORDER_FAST, IMPORT_SYSTEM_WINDOWS, {"orders_cns.sql", "orders_idx.sql", "orders_fk.sql"},
         {"orders_tab.sql"}},
        {IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_UNIX, {},
         {"orders_ddl.sql", "orders_cns.sql", "orders_idx.sql", "orders_fk.sql"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + (c.system == IMPORT_SYSTEM_UNIX ? " unix" : " windows"));
        // Objects and files both start afresh for each case. An orders_cns.sql left by the first
        // case would otherwise satisfy the existence check of the second even if that run wrote
        // none.
        objects.clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(entry.path());
        host.SetOrder(c.order);
        host.SetSystem(c.system);
        Add("Table", "CREATE TABLE public.orders (id INTEGER NOT NULL, customer INTEGER);");
        Add("TableData", "");
        Add("PrimaryKey", "ALTER TABLE public.orders ADD CONSTRAINT orders_pk PRIMARY KEY (id);");
        Add("ForeignKey", "ALTER TABLE public.orders ADD CONSTRAINT fk_customer FOREIGN KEY (customer) "
                          "REFERENCES public.customers (id);");
        Add("Index", "CREATE INDEX ix_customer ON public.orders (customer);")->RefObjects_clear();
        ASSERT_EQ(Generate(), 0);
        for (const char* file : c.with) {
            // ASSERT leaves the whole test at once, so a missing file is reported by name and is
            // not read.
            ASSERT_TRUE(Exists(file)) << file;
            const std::string text = Read(file);
            // Right after the client's encoding, before any statement.
            EXPECT_NE(text.find("\\encoding UTF8\n" + settings), std::string::npos) << file << "\n" << text;
            // First and last position being equal means one occurrence, but only together with the
            // check above: for a text without the settings both searches return npos and would be
            // equal too.
            EXPECT_EQ(text.find(settings), text.rfind(settings)) << file;
        }
        for (const char* file : c.without) {
            // The file has to exist first, or the absence of the setting would prove nothing.
            ASSERT_TRUE(Exists(file)) << file;
            // Searching for the bare setting name also catches it in a wording that differs from
            // LoadSessionSettings.
            EXPECT_EQ(Read(file).find("maintenance_work_mem"), std::string::npos) << file;
        }
    }
}

// Follows three marker words, FK_OWN, CK and FK_OTHER, into the table, constraint and foreign key
// scripts. The expected strings hold the words separated by one blank, and an empty string means
// that none may be there.
TEST_F(GenerateDDL, ObjectsAreSortedByKindOrderAndData)
{
    struct Case {
        short order;
        short system;
        bool selectClause;
        bool indexReference;
        const char* inTable;
        const char* inConstraints;
        const char* inForeignKeys;
    } cases[] = {
        // Shell scripts and command files alike: every foreign key in its
        // own file, that the general script runs after every table with its
        // keys exists.
        {IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_UNIX, false, false, "", "CK", "FK_OWN"},
        {IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_UNIX, false, true, "", "CK", "FK_OWN"},
        {IMPORT_ORDER_FAST, IMPORT_SYSTEM_UNIX, false, false, "", "CK", "FK_OWN FK_OTHER"},
        {IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_WINDOWS, false, false, "", "CK", "FK_OWN"},
        {IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_WINDOWS, false, true, "", "CK", "FK_OWN"},
        {IMPORT_ORDER_FAST, IMPORT_SYSTEM_WINDOWS, false, false, "", "CK", "FK_OWN FK_OTHER"},
        // A query export keeps the check and its own key in the table script.
        {IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_UNIX, true, false, "FK_OWN CK", "", ""},
        {IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_WINDOWS, true, false, "FK_OWN CK", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + (c.system == IMPORT_SYSTEM_UNIX ? " unix" : " windows") +
                     (c.selectClause ? " select" : "") + (c.indexReference ? " ref" : ""));
        objects.clear();
        host.SetOrder(c.order);
        host.SetSystem(c.system);
        // Set in every case, with nullptr for the plain ones, so the query of one case does not
        // carry over to the next.
        host.SetSelect(c.selectClause ? "SELECT * FROM orders" : nullptr);
        Add("Table", "CREATE TABLE public.orders (id INT)");
        // The marker stands on a line of its own so that it can be found by its line ends and is
        // not confused with the rest of the statement.
        auto own = Add("ForeignKey", "ALTER TABLE public.orders\nFK_OWN");
        if (c.indexReference)
        {
            // The key now refers to an index of public.orders, the table itself. The expected
            // placement is the same with and without this reference.
            keep.push_back(MakeItem("Index", "", "public.orders"));
            own->RefObjects_insert(keep.back(), 1);
        }
        Add("TableData", "");
        Add("CheckConstraint", "ALTER TABLE public.orders\nCK");
        // A key that belongs to another table, public.lines, is queued only in the fast order,
        // where it must land in this table's foreign key script after the table's own key.
        if (c.order == IMPORT_ORDER_FAST)
            Add("ForeignKey", "ALTER TABLE public.lines\nFK_OTHER", "public.lines");
        Add("Index", "CREATE INDEX x ON public.orders (id)")->RefObjects_clear();
        // An object marked as excluded is queued like the others but must leave no text in the
        // table script.
        auto excluded = Add("CheckConstraint", "EXCLUDED");
        SetText(excluded, "Exclude", "yes");
        auto generator = MakeGenerator();
        ASSERT_EQ(generator->Generate(table, objects.begin(), objects.end()), 0);
        const std::string file = c.order == IMPORT_ORDER_FAST ? "orders_tab.sql" : "orders_ddl.sql";
        const std::string tab = Read(file);
        // Each file's words in file order.
        auto wordsOf = [](const std::string& text) {
            // Pairs compare by their first member, so sorting puts the words in the order they
            // have in the file. With FK_OWN at offset 90 and FK_OTHER at 140 the result is "FK_OWN
            // FK_OTHER", whatever order the search used.
            std::vector<std::pair<std::size_t, std::string>> found;
            for (const char* w : {"FK_OWN", "CK", "FK_OTHER"}) {
                std::size_t at = text.find(std::string(w) + "\n");
                if (at != std::string::npos)
                    found.emplace_back(at, w);
            }
            std::sort(found.begin(), found.end());
            std::string words;
            for (auto& [at, w] : found)
                words += (words.empty() ? "" : " ") + w;
            return words;
        };
        std::string inTable;
        // Unlike wordsOf, this joins the words in the order of the list, not of the file. An
        // expected "FK_OWN CK" therefore says that both are in the table script, not which comes
        // first.
        for (const char* w : {"FK_OWN", "CK", "FK_OTHER"}) {
            if (tab.find(std::string("\n") + w + "\n") != std::string::npos)
                inTable += (inTable.empty() ? "" : " ") + std::string(w);
        }
        EXPECT_EQ(inTable, c.inTable);
        // A script that was not written counts as empty text, so a case expecting no constraints
        // accepts either a missing file or one without the markers.
        EXPECT_EQ(wordsOf(Exists("orders_cns.sql") ? Read("orders_cns.sql") : ""), c.inConstraints);
        EXPECT_EQ(wordsOf(Exists("orders_fk.sql") ? Read("orders_fk.sql") : ""), c.inForeignKeys);
        // Starts at -1 so that an option that was never stored differs from the 0 expected when
        // there is no foreign key script.
        int keys = -1;
        CVQDBOptionWrapper::GetParam<int>(table, "ForeignKeyScript", keys);
        // The first character of the expected string is the null terminator when no key is
        // expected, which gives 0; otherwise the option must be 1.
        EXPECT_EQ(keys, *c.inForeignKeys ? 1 : 0);
        EXPECT_EQ(tab.find("EXCLUDED"), std::string::npos);
        // A missing file reads as empty, so leftovers would be taken for output of the next case:
        // the keys of the last fast case would fail the query cases, which expect none. Removing a
        // file that does not exist is not an error.
        std::filesystem::remove(dir / "orders_cns.sql");
        std::filesystem::remove(dir / "orders_fk.sql");
    }
}

TEST_F(GenerateDDL, SetNullOnANotNullColumnIsAWarningOnTheTable)
{
    host.SetOrder(IMPORT_ORDER_CLEAN);
    // Describes a column to the exporter. Here 0 stands for NOT NULL and 1 for nullable, in step
    // with the CREATE TABLE text below.
    auto column = [&](const char* name, short nullable) {
        auto described = std::make_shared<ColumnDescription>(name, "integer");
        described->nullable = nullable;
        exporter->columns.push_back(described);
    };
    column("id", 0);
    column("customer", 0);
    column("agent", 1);
    Add("Table", "CREATE TABLE public.orders (id INTEGER NOT NULL, customer INTEGER NOT NULL, agent INTEGER);");
    struct Case {
        const char* name;
        const char* column;
        const char* onDelete;
        const char* onUpdate;
        bool warned;
    } cases[] = {
        {"fk_customer", "Customer", "SET NULL", "NO ACTION", true},  // names as the catalogue spells them
        {"fk_customer_u", "customer", "CASCADE", "set null", true},
        {"fk_customer_c", "customer", "CASCADE", "CASCADE", false},
        {"fk_agent", "agent", "SET NULL", "SET NULL", false},        // a nullable column
    };
    for (const Case& c : cases) {
        auto key = Add("ForeignKey", std::string("ALTER TABLE public.orders ADD CONSTRAINT ") + c.name + ";");
        // The statement text names no action and no column. The name and the actions come from
        // these attributes and the column from the REFERENCE child, so the warning can only be
        // built from them.
        key->Set_XMLAttributes_attrib("fk_name", c.name);
        key->Set_XMLAttributes_attrib("delete", c.onDelete);
        key->Set_XMLAttributes_attrib("update", c.onUpdate);
        auto reference = MakeItem("REFERENCE", "", "");
        reference->Set_XMLAttributes_attrib("column", c.column);
        key->ChildObjects_insert(reference);
    }
    ASSERT_EQ(Generate(), 0);
    std::string warnings;
    for (const auto& text : *table->get_ConvWarnings())
        warnings += std::string(text.c_str()) + "\n";
    // The search includes " of table" after the key's name; without it fk_customer would also
    // match the warning for fk_customer_u.
    for (const Case& c : cases)
        EXPECT_EQ(warnings.find(std::string("foreign key ") + c.name + " of table") != std::string::npos, c.warned)
            << c.name << "\n" << warnings;
    // The warning repeats the key's own spelling, Customer, although the column was described as
    // customer, so the match ignores letter case but the message does not change it.
    EXPECT_NE(warnings.find("foreign key fk_customer of table public.orders sets column Customer to NULL on delete, "
                            "but the column is NOT NULL"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("foreign key fk_customer_u of table public.orders sets column customer to NULL on update"),
              std::string::npos)
        << warnings;
}

TEST_F(GenerateDDL, KeyAndIndexNamesAreUniquePerTargetSchema)
{
    auto a = MakeItem("UniqueConstraint", "", "s.a");
    auto b = MakeItem("UniqueConstraint", "", "s.b");
    auto c = MakeItem("Index", "", "s.c");
    // 62 bytes fit PostgreSQL's limit of 63 and come back whole. With "_2" they would make 64, so
    // the second owner gets the name cut to 61 bytes plus the suffix, exactly 63.
    const std::string longName(62, 'x');
    // 63 bytes: the cut for the suffix falls inside the two-byte character.
    const std::string wide = std::string(60, 'y') + "\xc3\xa9" + "z";
    // The rows depend on their order, since each call may take a name that later rows run into.
    // When c asks for u, a holds u and b holds U_2, which folds to u_2, so the first free suffix
    // is 3. Asking for u_3 afterwards returns it unchanged, because c already holds it.
    struct Case {
        std::shared_ptr<Item> owner;
        const char* schema;
        std::string name;
        std::string expected;
    } cases[] = {
        {a, "s", "u", "u"},
        {a, "s", "u", "u"},          // its own name again
        {b, "s", "U", "U_2"},        // PostgreSQL folds the unquoted name
        {c, "s", "u", "u_3"},
        {c, "s", "u_3", "u_3"},
        {b, "other", "u", "u"},      // another schema
        {a, "s", longName, longName},
        {b, "s", longName, std::string(61, 'x') + "_2"},
        {a, "s", wide, wide},
        {b, "s", wide, std::string(60, 'y') + "_2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DDL::UniqueRelationName(c.schema, c.name, c.owner), c.expected) << c.schema << "." << c.name;
    // A name whose object is gone is free again.
    auto d = MakeItem("Index", "", "s.d");
    {
        // The only owning pointer in this test ends with the block. If the registry kept the
        // object alive itself, the name would still be held and d would not get plain ix.
        auto gone = MakeItem("Index", "", "s.e");
        EXPECT_EQ(DDL::UniqueRelationName("s", "ix", gone), "ix");
    }
    EXPECT_EQ(DDL::UniqueRelationName("s", "ix", d), "ix");
}

// The run's tables, views and sequences hold their names first: MySQL
// names a foreign key's own index after its column, which may be another
// table's name, and a table may hold an index of its own name.
TEST_F(GenerateDDL, IndexesGiveWayToTheRelationsOfTheRun)
{
    // The claims come first and the indexes after them, as in a run. A claim only answers whether
    // the name is held for its object; UniqueRelationName is the one that looks for another name.
    auto ca = MakeItem("Table", "", "m.ca");
    auto t = MakeItem("Table", "", "m.t");
    auto sequence = MakeItem("Sequence", "", "m.s");
    auto foreignKeyIndex = MakeItem("Index", "", "m.cb");
    auto ownIndex = MakeItem("Index", "", "m.t");
    auto key = MakeItem("UniqueConstraint", "", "m.t");
    EXPECT_TRUE(DDL::ClaimRelationName("m", "ca", ca));
    EXPECT_TRUE(DDL::ClaimRelationName("m", "ca", ca));  // its own again
    // Claimed in upper case on purpose: the index that asks for t below must still give way to it.
    EXPECT_TRUE(DDL::ClaimRelationName("m", "T", t));
    EXPECT_TRUE(DDL::ClaimRelationName("m", "s", sequence));
    // Another relation of the run that folds to a held name does not take it.
    EXPECT_FALSE(DDL::ClaimRelationName("M", "CA", t));
    EXPECT_EQ(DDL::UniqueRelationName("m", "ca", foreignKeyIndex), "ca_2");
    EXPECT_EQ(DDL::UniqueRelationName("m", "ca", foreignKeyIndex), "ca_2");  // when generated again
    // The index belongs to the very table whose name it asks for. That makes no difference, since
    // the table and the index are two objects and only one can hold the name.
    EXPECT_EQ(DDL::UniqueRelationName("m", "t", ownIndex), "t_2");
    // The comparison folds letter case, but the returned name keeps the capital S it was asked
    // for.
    EXPECT_EQ(DDL::UniqueRelationName("m", "S", key), "S_2");
    // The same index already holds ca_2 in schema m; names are kept apart per schema, so here it
    // gets the plain name.
    EXPECT_EQ(DDL::UniqueRelationName("other", "ca", foreignKeyIndex), "ca");
}

TEST_F(GenerateDDL, AFileThatCannotBeCreatedFailsTheTable)
{
    // A regular file where the folder should be: no user, root included,
    // can create files below it.
    const auto blocker = dir.write("not-a-folder", "");
    host.SetFolder(blocker.string());
    host.SetOrder(IMPORT_ORDER_CLEAN);
    AddTableWithEverything();
    // Created before Generate so that the messages of the run land in its sink.
    morvane::testing::RecordingLog log;
    EXPECT_EQ(Generate(), -1);
    // The failure has to be on the table as well as in the return value. The cause expected in the
    // log is ENOTDIR, because the path runs through a regular file.
    EXPECT_EQ(Status(table), -1);
    // The log names the step, the file and the cause.
    EXPECT_NE(log.sink().log.find("Creating DDL script file: " + (blocker / "orders_ddl.sql").string() +
                                  ": creating a temporary file beside it failed: " + std::strerror(ENOTDIR)),
              std::string::npos)
        << log.sink().log;
}

// The names in the output folder that are not a finished file of the run:
// a temporary file left beside a script.
std::vector<std::string> Leftovers(const std::filesystem::path& folder)
{
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Matches names that go on after the extension: orders_cns.sql.morvane-part is reported,
        // orders_cns.sql is not.
        if (name.find(".sql.") != std::string::npos)
            left.push_back(name);
    }
    return left;
}

TEST_F(GenerateDDL, ScriptsAreReplacedWholeOrNotAtAll)
{
    host.SetOrder(IMPORT_ORDER_CLEAN);
    AddTableWithEverything();
    dir.write("orders_ddl.sql", "-- the earlier run's script\n");
    // The constraint file cannot be put in place (a folder holds its name):
    // the table fails, the earlier table script stays exactly as it was, no
    // other part of the table is put in place and no temporary file is left.
    std::filesystem::create_directories(dir.path() / "orders_cns.sql" / "inside");
    EXPECT_EQ(Generate(), -1);
    // The text of the table script could be produced without trouble, yet the old file has to
    // survive, because a later part of the same table failed.
    EXPECT_EQ(Read("orders_ddl.sql"), "-- the earlier run's script\n");
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    EXPECT_FALSE(Exists("orders_idx.sql"));
    EXPECT_FALSE(Exists("orders_fk.sql"));

    // The folder is not empty, so it takes remove_all to free the name.
    std::filesystem::remove_all(dir.path() / "orders_cns.sql");
    // The same queued objects are used a second time: a failed run must leave them fit for another
    // one.
    EXPECT_EQ(Generate(), 0);
    EXPECT_NE(Read("orders_ddl.sql").find("CREATE TABLE public.orders"), std::string::npos);
    EXPECT_NE(Read("orders_fk.sql").find("fk_customer"), std::string::npos);
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

TEST_F(GenerateDDL, ALinkPlantedAtAScriptsNameIsReplacedNotWrittenThrough)
{
    // A link where a script goes, or where the old writer put its part file
    // under a fixed name, points at a file of someone else's: the scripts
    // take the names, the other files keep their bytes.
    host.SetOrder(IMPORT_ORDER_CLEAN);
    AddTableWithEverything();
    const std::filesystem::path elsewhere = dir.write("elsewhere.txt", "keep");
    // Two links sit on the final names of scripts and one on the fixed name of a part file. All
    // three lead to the same file, so writing through any of them would change its text.
    for (const char* name : {"orders_ddl.sql", "orders_cns.sql.morvane-part", "orders_idx.sql"})
        std::filesystem::create_symlink(elsewhere, dir.path() / name);
    // New files are usually asked for with mode 0666; under mask 027 that leaves 0640, the value
    // checked below. A temporary file made private to its owner and then renamed would show 0600
    // instead.
    const Umask strict(027);
    ASSERT_EQ(Generate(), 0);
    EXPECT_EQ(Read("elsewhere.txt"), "keep");
    for (const char* name : {"orders_ddl.sql", "orders_cns.sql", "orders_idx.sql", "orders_fk.sql"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = dir.path() / name;
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_NE(Read(name).find("public.orders"), std::string::npos);
        // As readable as any other file the run makes.
        struct stat st {};
        // lstat describes the entry itself. stat would follow a link and report the mode of the
        // file behind it.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions together with the set-id and
        // sticky bits, so none of those may be set either.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

TEST_F(GenerateDDL, NothingToDoAndFailedConversions)
{
    SetText(table, "InvalidTable", "1");
    // A table marked invalid and without columns is nothing to do: the result is 0 and no file is
    // made, although a full set of objects is queued.
    exporter->columns.clear();
    AddTableWithEverything();
    EXPECT_EQ(Generate(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    SetText(table, "InvalidTable", "");
    exporter->columns.push_back(std::make_shared<ColumnDescription>("id", "INTEGER"));
    // A conversion result of -5 comes out as the general error -1, and nothing is written.
    host.conversionResult = -5;
    EXPECT_EQ(Generate(), -1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // -2 is the result that is passed on as it is: it becomes both the return value and the
    // table's status, and the table script is still written.
    host.conversionResult = -2;
    EXPECT_EQ(Generate(), -2);
    EXPECT_EQ(Status(table), -2);
    EXPECT_TRUE(Exists("orders_tab.sql"));
}

// Whatever the rules made of it, a table script for the MySQL family that
// names the table in PostgreSQL's double quotes (which its client reads as
// a string), or one for PostgreSQL in back quotes, is not written and its
// table fails by name; in the target's own quoting it is written.
TEST_F(GenerateDDL, AScriptNamingTheTableInTheOtherFamilysQuotingIsNotWritten)
{
    const struct {
        const char* label;
        DB_VERSION_INFO target;
        const char* own;
        const char* other;
    } cases[] = {
        {"MariaDB", DB_VERSION_INFO{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10}, "CREATE TABLE `public`.`orders` (`id` INT);",
         "CREATE TABLE \"public\".\"orders\" (id INT);"},
        {"PostgreSQL", DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15}, "CREATE TABLE \"public\".\"orders\" (\"id\" INT);",
         "CREATE TABLE `public`.`orders` (id INT);"},
    };
    host.SetOrder(IMPORT_ORDER_FAST);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        host.target = c.target;
        host.targetText = c.label;
        // The same target runs twice, first with its own quoting and then with the other family's.
        // The accepted run shows that the rejection is due to the quoting and not to the target.
        for (const bool own : {true, false}) {
            objects.clear();
            // The accepted run leaves orders_tab.sql behind, which would break the check that the
            // rejected run writes none.
            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                std::filesystem::remove(entry.path());
            Add("Table", own ? c.own : c.other);
            // A new log for each run keeps the messages of one from satisfying the checks of the
            // next.
            morvane::testing::RecordingLog log;
            if (own) {
                EXPECT_EQ(Generate(), 0) << log.sink().log;
                EXPECT_TRUE(Exists("orders_tab.sql"));
                continue;
            }
            EXPECT_EQ(Generate(), -1);
            EXPECT_EQ(Status(table), -1);
            EXPECT_FALSE(Exists("orders_tab.sql"));
            EXPECT_NE(log.sink().log.find("Error(conversion): Table public.orders: public: the script names it in "),
                      std::string::npos)
                << log.sink().log;
            EXPECT_NE(log.sink().log.find("; its script is not written"), std::string::npos) << log.sink().log;
        }
    }
}

TEST_F(GenerateDDL, OracleFilesEndWithOneExitEachAndTheTemporalFileNone)
{
    host.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19};
    host.targetText = "Oracle";
    host.SetSqlplusExit(true);
    host.SetOrder(IMPORT_ORDER_CLEAN);
    AddTableWithEverything();
    ASSERT_EQ(Generate(), 0);
    for (const char* file : {"orders_ddl.sql", "orders_cns.sql", "orders_idx.sql"}) {
        const std::string text = Read(file);
        // Without this guard a text shorter than 8 characters would make size() - 8 wrap around
        // and substr throw. The expected ending is exactly 8 characters long.
        ASSERT_GE(text.size(), 8u) << file;
        EXPECT_EQ(text.substr(text.size() - 8), "\nEXIT;\n\n") << file;
        EXPECT_EQ(text.find("EXIT"), text.rfind("EXIT")) << file;
    }
}

TEST_F(GenerateDDL, OracleWithoutATableObjectWritesOnlyTheTitle)
{
    host.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19};
    host.targetText = "Oracle";
    host.SetOrder(IMPORT_ORDER_FAST);
    host.SetSqlplusExit(false);
    // The only object is a comment, with no Table object beside it. Its statement must not be
    // written: the script ends after the title lines, and the result is still 0.
    Add("Comment", "COMMENT ON TABLE orders IS 'x';");
    ASSERT_EQ(Generate(), 0);
    EXPECT_EQ(Read("orders_tab.sql"), "-- DDL script for table public.orders for Oracle\n-- Create table statement\n\n");
}

TEST_F(GenerateDDL, EveryGeometryColumnGetsItsMetadataAndAFailingOneIsSkipped)
{
    host.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19};
    host.SetOrder(IMPORT_ORDER_FAST);
    // The failing column stands between two good ones, so finding area in the script shows that
    // the work goes on after a failure and does not stop at it. The run still returns 0.
    for (const char* name : {"shape", "BROKEN", "area"}) {
        auto column = std::make_shared<ColumnDescription>(name, "SDO_GEOMETRY");
        column->noOdbcType = 5;
        exporter->columns.push_back(column);
    }
    Add("Table", "CREATE TABLE orders (id NUMBER);");
    ASSERT_EQ(Generate(), 0);
    const std::string text = Read("orders_tab.sql");
    EXPECT_NE(text.find("VALUES ('shape')"), std::string::npos);
    EXPECT_NE(text.find("VALUES ('area')"), std::string::npos);
    EXPECT_EQ(text.find("BROKEN"), std::string::npos);
}

TEST_F(GenerateDDL, HiRdbAndSapHanaUseSlashStarComments)
{
    for (long type : {VQDB_DB_HIRDB, VQDB_DB_SAP_HANA}) {
        objects.clear();
        host.target = DB_VERSION_INFO{type, -1, 10};
        host.targetText = "X";
        host.SetOrder(IMPORT_ORDER_READY);
        Add("Table", "CREATE TABLE orders (id INT);/*MorvaneSD*/");
        Add("Index", "CREATE INDEX i ON orders (id);");
        ASSERT_EQ(Generate(), 0);
        const std::string text = Read("orders_ddl.sql");
        // rfind with position 0 can match only at the very start, so this tests for a prefix
        // without searching the rest of the text.
        EXPECT_EQ(text.rfind("/* DDL script for table public.orders for X*/\n/* Create table statement*/\n\n", 0), 0u)
            << text;
        EXPECT_EQ(text.find("MorvaneSD"), std::string::npos);
        EXPECT_EQ(Read("orders_idx.sql").rfind("/* DDL script for indexes for table public.orders for X*/\n", 0), 0u);
    }
}

TEST_F(GenerateDDL, OneFileRunHoldsEveryPartOfEveryTableAndOneDefineOff)
{
    host.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19};
    host.targetText = "Oracle";
    host.SetDDLOnly(true);
    host.SetVersionStamp(true);
    // With this grouping the parts of both tables go into db_sql_all.sql, and the scripts per
    // table that other tests look for must not appear.
    session->SetText("TARGET_FILES_GROUPING", "ALL");
    host.SetOrder(IMPORT_ORDER_FAST);  // the DDL-name flag is clear
    AddTableWithEverything();
    ASSERT_EQ(Generate(), 0);
    // The second table gets a generator of its own, while the host and the session stay the same.
    // The host's current object and output name have to be switched first, as they still describe
    // orders.
    auto second = MakeTable("public", "lines");
    host.SetCurrentObject(second);
    host.SetOutFilesName("lines");
    VQDBObjectInfoList more = {MakeItem("Table", "CREATE TABLE public.lines (id INTEGER);", "public.lines"),
                               MakeItem("TableData", "", "public.lines"),
                               MakeItem("CheckConstraint", "ALTER TABLE public.lines ADD CHECK (id > 0);",
                                        "public.lines")};
    // Called with its own table and list, since the fixture's queue still holds the objects of
    // orders.
    ASSERT_EQ(MakeGenerator(second)->Generate(second, more.begin(), more.end()), 0);
    const std::string text = Read("db_sql_all.sql");
    // Both searches meeting at one place, together with the next check, means exactly one
    // occurrence: the second table must add its parts without repeating the line.
    EXPECT_EQ(text.find("SET DEFINE OFF"), text.rfind("SET DEFINE OFF"));
    EXPECT_NE(text.find("SET DEFINE OFF"), std::string::npos);
    // The version stamp is switched on above, yet the shared file must not carry its line.
    EXPECT_EQ(text.find("Generated by"), std::string::npos);
    for (const char* part : {"CREATE TABLE public.orders", "ck_id", "ix_customer", "CREATE TABLE public.lines",
                             "public.lines ADD CHECK"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(text.find("DELIMITER"), std::string::npos);
    EXPECT_FALSE(Exists("orders_cns.sql"));
    EXPECT_FALSE(Exists("orders_tab.sql"));
}

} // namespace
} // namespace ddltest
