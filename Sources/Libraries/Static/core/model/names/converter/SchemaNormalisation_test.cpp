// A SQL Server schema of 50 objects normalised for PostgreSQL, MySQL and
// Oracle targets: names stay unique within each name scope (a number from 2
// upward where they would collide), a second pass gives the same names, and
// the PostgreSQL and MariaDB servers accept the tables in CREATE TABLE.
#include "names/testing/ConverterSetup.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using names::testing::Conversion;
using names::testing::TestDatabase;

// One line of the fixture, in the order kind|schema|object|part. The part is empty where the line
// names something that has none, such as a table.
struct SourceObject {
    std::uint64_t kind;
    std::string schema;
    std::string object;
    std::string part;
};

// A converted object beside the source it came from, so that tests can look up results by their
// original names.
struct TargetObject {
    SourceObject source;
    std::string schema;
    std::string object;
    std::string part;
};

// Reads the fixture in file order. That order matters, because colliding names are numbered as
// they arrive.
std::vector<SourceObject> readSchema()
{
    std::ifstream in(MORVANE_FIXTURES_DIR "/names/sqlserver_schema.txt");
    std::vector<SourceObject> objects;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, '|');)
            fields.push_back(f);
        // std::getline yields no field after a trailing separator, so "0|dbo|Customers|" gives
        // three fields. Resizing supplies the empty part and keeps the indexing below within
        // bounds.
        fields.resize(4);
        // std::stoull throws when the first field does not begin with a number, so such a line
        // fails the test and is not skipped.
        objects.push_back({std::stoull(fields[0]), fields[1], fields[2], fields[3]});
    }
    return objects;
}

DB_VERSION_INFO version(std::int64_t type, std::int64_t major, std::int64_t minor, std::int64_t subType = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

// Passes each object through the one converter, which has to remember earlier names to number
// later ones. The result has one entry for each input at the same index, even after a failed
// expectation, and RepeatedCallsGiveTheSameNames compares by that index.
std::vector<TargetObject> normalise(CNormalizeName& converter, const std::vector<SourceObject>& objects)
{
    std::vector<TargetObject> out;
    for (const SourceObject& o : objects) {
        Vqe::U8CString database, first(o.schema.c_str()), second(o.object.c_str()), last(o.part.c_str());
        // The call writes the converted names back into first, second and last, so they are fresh
        // variables for each object.
        EXPECT_EQ(0, converter.NormalizeName(o.kind, database, first, second, last, "", "", "", true, 0.0));
        out.push_back({o, first.str(), second.str(), last.str()});
    }
    return out;
}

// The name as the target stores it: quotes removed, unquoted names folded.
std::string stored(const std::string& name, char quote, bool foldLower)
{
    if (name.size() >= 2 && name.front() == quote)
        return name.substr(1, name.size() - 2);
    std::string folded = name;
    // The cast to unsigned char is needed because std::tolower and std::toupper are undefined for
    // negative values, which a plain char may hold.
    for (char& c : folded)
        c = static_cast<char>(foldLower ? std::tolower(static_cast<unsigned char>(c))
                                        : std::toupper(static_cast<unsigned char>(c)));
    return folded;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One target to run the suite against. The quote is the character that encloses its names, and
// maxLength does not count the quotes.
struct TargetCase {
    const char* name;
    DB_VERSION_INFO target;
    char quote;
    std::size_t maxLength;
};

// GoogleTest finds this overload by the argument's type and prints the case by its name; without
// it a failure would show the bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemaNormalisation : public ::testing::TestWithParam<TargetCase> {
protected:
    void SetUp() override
    {
        conversion = std::make_unique<Conversion>(TestDatabase::make(version(VQDB_DB_MSSQL, 15, 0)),
                                                  TestDatabase::make(GetParam().target));
        conversion->bind();
        objects = readSchema();
        // Guards the loops in the tests, which would pass without checking anything if the fixture
        // were empty. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_EQ(50u, objects.size());
        converted = normalise(*conversion->converter, objects);
    }

    // Looks up by source names and returns a reference into converted, valid while that vector is
    // unchanged. A miss throws, so a misspelt name in a test is reported as such.
    const TargetObject& find(std::uint64_t kind, const std::string& schema, const std::string& object,
                             const std::string& part = "") const
    {
        for (const TargetObject& t : converted)
            if (t.source.kind == kind && t.source.schema == schema && t.source.object == object && t.source.part == part)
                return t;
        throw std::runtime_error("no such object in the fixture: " + object + "." + part);
    }

    // The name without the target's quotes, as written.
    std::string bare(const std::string& name) const
    {
        const char q = GetParam().quote;
        if (name.size() >= 2 && name.front() == q && name.back() == q)
            return name.substr(1, name.size() - 2);
        return name;
    }
    // The outer lower also folds quoted names, which stored leaves as they are: "Key" in quotes
    // and a bare KEY both become key and count as a collision.
    std::string storedName(const std::string& name) const { return lower(stored(name, GetParam().quote, true)); }

    std::unique_ptr<Conversion> conversion;
    std::vector<SourceObject> objects;
    std::vector<TargetObject> converted;
};

TEST_P(SchemaNormalisation, NamesAreUniqueWithinEachScope)
{
    // Tables and views share one scope in all three targets; columns are
    // unique within their table. Names compare as the target stores them,
    // ignoring case, which is stricter than any of the three.
    std::map<std::string, std::set<std::string>> scopes;
    for (const TargetObject& t : converted) {
        std::string scope, name;
        if (t.source.kind == 0 || t.source.kind == 2) {
            scope = "tables of " + t.schema;
            name = storedName(t.object);
        } else if (t.source.kind == kNameKindColumn) {
            // The scope uses the converted table name, so the columns of Customers and of
            // Customers2 are kept apart.
            scope = "columns of " + t.schema + "." + storedName(t.object);
            name = storedName(t.part);
        } else {
            continue;
        }
        // insert reports false in second when the scope already holds the name.
        EXPECT_TRUE(scopes[scope].insert(name).second) << name << " twice in " << scope;
    }

    // Collisions get 2, 3, ... in the order the objects come.
    EXPECT_EQ("Customers", bare(find(0, "dbo", "Customers").object));
    // Without its refused character "Customers!" equals the table before it and takes 2. The view
    // "Customers?" then takes 3, since it shares the tables' scope.
    EXPECT_EQ("Customers2", bare(find(0, "dbo", "Customers!").object));
    EXPECT_EQ("Customers3", bare(find(2, "dbo", "Customers?").object));
    EXPECT_EQ("OrderDetails", bare(find(0, "dbo", "Order Details").object));
    EXPECT_EQ("OrderDetails2", bare(find(0, "dbo", "Order-Details").object));
    EXPECT_EQ("OrderDetails3", bare(find(0, "dbo", "Order@Details").object));
    EXPECT_EQ("CompanyName", bare(find(17, "dbo", "Customers", "Company Name").part));
    // A name that is legal as it stands can still be numbered: "Company Name" came first and
    // became CompanyName, so the column really called that gets 2.
    EXPECT_EQ("CompanyName2", bare(find(17, "dbo", "Customers", "CompanyName").part));
    EXPECT_EQ("CompanyName3", bare(find(17, "dbo", "Customers", "Company-Name").part));
    EXPECT_EQ("LastName2", bare(find(17, "dbo", "Employees", "Last Name").part));
    // Another schema is another scope.
    EXPECT_EQ("Customers", bare(find(0, "sales", "Customers").object));

    // Every part within the target's length.
    for (const TargetObject& t : converted) {
        for (const std::string& part : {t.schema, t.object, t.part}) {
            // size() counts bytes, which is never less than the number of characters, so the check
            // is also strict enough for MySQL's limit in characters.
            EXPECT_LE(bare(part).size(), GetParam().maxLength) << part;
        }
    }

    // A column names its table as the table itself was converted.
    for (const TargetObject& t : converted) {
        if (t.source.kind == kNameKindColumn) {
            // The lookup asks for kind 0 only, so each column in the fixture needs a table line of
            // its own schema and object; otherwise find throws.
            EXPECT_EQ(find(0, t.source.schema, t.source.object).object, t.object) << t.source.part;
        }
    }
}

// Uses the converter that SetUp has already run once. If it did not recognise its earlier objects,
// Customers would meet its own first result and come back with a number.
TEST_P(SchemaNormalisation, RepeatedCallsGiveTheSameNames)
{
    const std::vector<TargetObject> again = normalise(*conversion->converter, objects);
    ASSERT_EQ(converted.size(), again.size());
    for (std::size_t i = 0; i < converted.size(); ++i) {
        EXPECT_EQ(converted[i].schema, again[i].schema) << i;
        EXPECT_EQ(converted[i].object, again[i].object) << i;
        EXPECT_EQ(converted[i].part, again[i].part) << i;
    }
}

const TargetCase kTargets[] = {
    {"PostgreSQL", version(VQDB_DB_POSTGRESQL, 15, 0), '"', 63},
    {"MySQL", version(VQDB_DB_MySQL, 10, 11, VQDB_MySQL_FOR_MariaDB), '`', 64},
    {"Oracle", version(VQDB_DB_ORA, 11, 2), '"', 30},
};

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Targets, SchemaNormalisation, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

// The two names first differ at character 37, beyond Oracle's 30. The first is cut to 30
// characters; the second is cut to 29 to leave room for its 2, so the result is again 30 long.
TEST(SchemaNormalisationForOracle, LongNamesAreCutToMakeRoomForTheNumber)
{
    Conversion conversion(TestDatabase::make(version(VQDB_DB_MSSQL, 15, 0)),
                          TestDatabase::make(version(VQDB_DB_ORA, 11, 2)));
    conversion.bind();
    const std::vector<TargetObject> converted = normalise(*conversion.converter, readSchema());
    auto table = [&](const char* name) {
        for (const TargetObject& t : converted)
            if (t.source.kind == 0 && t.source.object == name)
                return t.object;
        // A missing table gives an empty string, which matches neither expected name.
        return std::string();
    };
    EXPECT_EQ("CustomerDemographicsHistoryArc", table("CustomerDemographicsHistoryArchive2019"));
    EXPECT_EQ("CustomerDemographicsHistoryAr2", table("CustomerDemographicsHistoryArchive2020"));
}

// The CREATE TABLE statements of the converted tables, columns in fixture
// order; a table without columns gets one of its own.
std::vector<std::string> createTables(const std::vector<TargetObject>& converted)
{
    std::vector<std::string> statements;
    for (const TargetObject& t : converted) {
        if (t.source.kind != 0)
            continue;
        // Columns are matched to their table by source names, so they stay with it when the table
        // is renamed. All are integers, as only the names are being tried.
        std::string columns;
        for (const TargetObject& c : converted)
            if (c.source.kind == kNameKindColumn && c.source.schema == t.source.schema &&
                c.source.object == t.source.object)
                columns += (columns.empty() ? "" : ", ") + c.part + " integer";
        // MariaDB refuses a table without columns.
        if (columns.empty())
            columns = "k integer";
        // The converted names go in exactly as returned, with any quotes they carry, so the server
        // judges the quoting too.
        statements.push_back("CREATE TABLE " + t.schema + "." + t.object + " (" + columns + ")");
    }
    return statements;
}

TEST(SchemaNormalisationOnServers, PostgreSqlAcceptsTheTables)
{
    Conversion conversion(TestDatabase::make(version(VQDB_DB_MSSQL, 15, 0)),
                          TestDatabase::make(version(VQDB_DB_POSTGRESQL, 15, 0)));
    conversion.bind();
    const std::vector<TargetObject> converted = normalise(*conversion.converter, readSchema());
    const PgServer& pg = PgServer::instance();
    // The database must exist before the script can run in it, and creating it fails if the server
    // already has one of this name.
    pg.query("CREATE DATABASE names");
    // The schemas are fixed here and in the count below; a fixture with a third schema needs both
    // extended.
    std::string script = "CREATE SCHEMA dbo; CREATE SCHEMA sales;\n";
    const std::vector<std::string> statements = createTables(converted);
    for (const std::string& s : statements)
        script += s + ";\n";
    pg.query(script, "names");
    // The count shows that each statement left a table of its own. It comes back as text, hence
    // std::to_string.
    EXPECT_EQ(std::to_string(statements.size()),
              pg.query("SELECT count(*) FROM pg_tables WHERE schemaname IN ('dbo', 'sales')", "names"));
}

TEST(SchemaNormalisationOnServers, MariaDbAcceptsTheTables)
{
    Conversion conversion(TestDatabase::make(version(VQDB_DB_MSSQL, 15, 0)),
                          TestDatabase::make(version(VQDB_DB_MySQL, 10, 11, VQDB_MySQL_FOR_MariaDB)));
    conversion.bind();
    const std::vector<TargetObject> converted = normalise(*conversion.converter, readSchema());
    const MariaDbServer& db = MariaDbServer::instance();
    // In MariaDB a schema is a database, so the two source schemas are created as databases and
    // table_schema below holds their names.
    std::string script = "CREATE DATABASE dbo; CREATE DATABASE sales;\n";
    const std::vector<std::string> statements = createTables(converted);
    for (const std::string& s : statements)
        script += s + ";\n";
    db.query(script);
    EXPECT_EQ(std::to_string(statements.size()),
              db.query("SELECT count(*) FROM information_schema.tables WHERE table_schema IN ('dbo', 'sales')"));
}

} // namespace
