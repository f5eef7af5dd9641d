// The identifier rules for PostgreSQL and MariaDB targets agree with what the
// real servers do: names created unquoted and quoted come back from the
// catalogue as the normaliser predicts, the maximum lengths are the servers'
// own, and every word a server refuses as a bare table name is a reserved
// word of its list.
#include "dbms/IdentifierRules.h"
#include "dbms/VQDBObjectTypes.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

const DB_VERSION_INFO kPg{VQDB_DB_POSTGRESQL, -1, 15, 0};
const DB_VERSION_INFO kMariaDb{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 11};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The name written the way a DDL writer quotes it for the target: its
// closing quote doubled.
std::string quoted(const DB_VERSION_INFO& target, const std::string& name)
{
    const char open = GetDBMSEncloseOpenAsChar(target);
    const char close = GetDBMSEncloseCloseAsChar(target);
    std::string out(1, open);
    for (char c : name) {
        if (c == close)
            out += close;
        out += c;
    }
    return out + close;
}

// Names as a converter writes them into DDL, quoted or not, and what the
// server should then hold.
const char* const kUnquotedNames[] = {"MixedCase", "UPPER_CASE", "lower_case", "with$dollar", "x1",
                                      "T\xCE\xA3\xCE\x99"};  // a Greek capital after the first letter
const char* const kQuotedNames[] = {"MixedCase", "Name With Blanks", "UPPER", "caf\xC3\xA9", "a.b", "\xCE\xA3\xCE\xB9",
                                    "dq\"in", "bq`in", "\"\"edge\"\""};

std::string normalized(const DB_VERSION_INFO& v, const std::string& written)
{
    const char quote[] = {GetDBMSEncloseOpenAsChar(v), 0};
    return NormalizeIdentifier(written.c_str(), v, v, VQDBGetIdentifierCaseGuess(v), quote,
                               VQDBGetQuotedIdentifierCaseGuess(v))
        .str();
}

TEST(IdentifierRulesOnPostgreSql, CaseFoldingOfUnquotedAndQuotedNames)
{
    const PgServer& pg = PgServer::instance();
    pg.query("CREATE SCHEMA names");
    std::set<std::string> expected;
    std::string ddl;
    for (const char* name : kUnquotedNames) {
        ddl += std::string("CREATE TABLE names.") + name + " (" + name + " int);\n";
        expected.insert(normalized(kPg, name));
    }
    for (const char* name : kQuotedNames) {
        const std::string q = quoted(kPg, name);
        ddl += "CREATE TABLE names." + q + " (" + q + " int);\n";
        expected.insert(normalized(kPg, q));
    }
    pg.query(ddl);

    const auto tables = lines(pg.query("SELECT relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE nspname = 'names' AND relkind = 'r' ORDER BY 1"));
    EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()), expected);
    const auto columns = lines(pg.query("SELECT column_name FROM information_schema.columns "
                                        "WHERE table_schema = 'names' ORDER BY 1"));
    EXPECT_EQ(std::set<std::string>(columns.begin(), columns.end()), expected);
}

TEST(IdentifierRulesOnPostgreSql, MaximumLengthIsTheServersOwn)
{
    const PgServer& pg = PgServer::instance();
    for (const std::int64_t kind : {static_cast<std::int64_t>(VQDB_DBO_TABLE), static_cast<std::int64_t>(VQDB_DBO_COLUMN)}) {
        SCOPED_TRACE(kind);
        const int max = GetDBMSMaxIdentifierSize(kind, kPg, nullptr);
        ASSERT_EQ(max, std::stoi(pg.query("SHOW max_identifier_length")));
        const std::string exact(static_cast<std::size_t>(max), 'a');
        const std::string longer(static_cast<std::size_t>(max) + 1, 'b');
        // The server cuts a longer name to the maximum and keeps one of the
        // maximum whole.
        EXPECT_EQ(pg.query("SELECT length('" + exact + "'::name), length('" + longer + "'::name)"),
                  std::to_string(max) + "|" + std::to_string(max));
    }
    const std::string table(63, 't');
    pg.query("CREATE TABLE " + table + std::string(5, 't') + " (" + std::string(70, 'c') + " int)");
    EXPECT_EQ(pg.query("SELECT relname FROM pg_class WHERE relname LIKE 'ttt%'"), table);
    EXPECT_EQ(pg.query("SELECT attname FROM pg_attribute WHERE attname LIKE 'ccc%'"), std::string(63, 'c'));
}

TEST(IdentifierRulesOnPostgreSql, EveryWordTheServerRefusesAsATableNameIsReserved)
{
    const PgServer& pg = PgServer::instance();
    // Ask the server itself which of its keywords cannot name a table.
    const auto refused = lines(pg.query(R"SQL(
        CREATE TEMP TABLE refused (word text);
        DO $$
        DECLARE w text;
        BEGIN
            FOR w IN SELECT word FROM pg_get_keywords() LOOP
                BEGIN
                    EXECUTE format('CREATE TABLE %s (x int)', w);
                    EXECUTE format('DROP TABLE %s', w);
                EXCEPTION WHEN syntax_error THEN
                    INSERT INTO refused VALUES (w);
                END;
            END LOOP;
        END $$;
        SELECT upper(word) FROM refused ORDER BY 1;
    )SQL"));
    ASSERT_GT(refused.size(), 50u);
    for (const auto& word : refused)
        EXPECT_TRUE(IsReservedWord(kPg, word.c_str())) << word << " is refused by the server as a table name";

    // Each reserved word, quoted as the target quotes it, names a table.
    std::string ddl = "CREATE SCHEMA reserved;\n";
    for (const char* const* w = GetReservedWords(kPg); *w; ++w)
        ddl += "CREATE TABLE reserved." + quoted(kPg, normalized(kPg, *w)) + " (x int);\n";
    pg.query(ddl);
}

TEST(IdentifierRulesOnMariaDb, CaseOfUnquotedAndQuotedNamesIsKept)
{
    const MariaDbServer& db = MariaDbServer::instance();
    // Unquoted and quoted spellings of one name are the same name here, so
    // each set goes into a database of its own.
    for (const bool quote : {false, true}) {
        SCOPED_TRACE(quote ? "quoted" : "unquoted");
        const std::string database = quote ? "quoted_names" : "plain_names";
        db.query("CREATE DATABASE " + database);
        std::set<std::string> expected;
        std::string ddl;
        for (const char* name : quote ? std::vector<const char*>(std::begin(kQuotedNames), std::end(kQuotedNames))
                                      : std::vector<const char*>(std::begin(kUnquotedNames), std::end(kUnquotedNames))) {
            const std::string written = quote ? quoted(kMariaDb, name) : std::string(name);
            ddl += "CREATE TABLE " + written + " (" + written + " int);\n";
            expected.insert(normalized(kMariaDb, written));
        }
        db.query(ddl, database);
        const auto tables = lines(db.query("SELECT table_name FROM information_schema.tables "
                                           "WHERE table_schema = '" + database + "'"));
        EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()), expected);
        const auto columns = lines(db.query("SELECT column_name FROM information_schema.columns "
                                            "WHERE table_schema = '" + database + "'"));
        EXPECT_EQ(std::set<std::string>(columns.begin(), columns.end()), expected);
    }
}

TEST(IdentifierRulesOnMariaDb, MaximumLengthIsTheServersOwn)
{
    const MariaDbServer& db = MariaDbServer::instance();
    db.query("CREATE DATABASE lengths");
    for (const std::int64_t kind : {static_cast<std::int64_t>(VQDB_DBO_TABLE), static_cast<std::int64_t>(VQDB_DBO_COLUMN),
                                    static_cast<std::int64_t>(VQDB_DBO_INDEX)}) {
        SCOPED_TRACE(kind);
        const auto max = static_cast<std::size_t>(GetDBMSMaxIdentifierSize(kind, kMariaDb, nullptr));
        auto create = [&](std::size_t length) {
            const std::string name(length, 'n');
            std::string sql;
            if (kind == VQDB_DBO_TABLE)
                sql = "CREATE TABLE " + name + " (x int); DROP TABLE " + name;
            else if (kind == VQDB_DBO_COLUMN)
                sql = "CREATE TABLE t (" + name + " int); DROP TABLE t";
            else
                sql = "CREATE TABLE t (x int, INDEX " + name + " (x)); DROP TABLE t";
            return db.mysql(sql, "lengths");
        };
        EXPECT_EQ(create(max).exitCode, 0) << create(max).err;
        const auto tooLong = create(max + 1);
        EXPECT_NE(tooLong.exitCode, 0);
        // 1059: identifier too long; 1103: incorrect table name (the same
        // check, for table names).
        EXPECT_TRUE(tooLong.err.find("ERROR 1059") != std::string::npos ||
                    tooLong.err.find("ERROR 1103") != std::string::npos)
            << tooLong.err;
    }
}

TEST(IdentifierRulesOnMariaDb, EveryWordTheServerRefusesAsATableNameIsReserved)
{
    const MariaDbServer& db = MariaDbServer::instance();
    db.query("CREATE DATABASE words");
    const auto keywords = lines(db.query("SELECT UPPER(word) FROM information_schema.keywords ORDER BY 1"));
    ASSERT_GT(keywords.size(), 200u);
    std::set<std::string> candidates(keywords.begin(), keywords.end());
    for (const char* const* w = GetReservedWords(kMariaDb); *w; ++w)
        candidates.insert(*w);

    // One statement per line; the client goes on after each failure and
    // reports its line.
    std::vector<std::string> words;
    for (const auto& w : candidates) {
        if (!w.empty() && w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos)
            words.push_back(w);
    }
    std::string script;
    for (const auto& w : words)
        script += "CREATE TABLE " + w + " (x int);\n";
    const auto r = morvane::testing::runProcess({"mariadb", "--no-defaults", "--batch", "--force", "--user=root",
                                                 "--socket=" + db.socketPath(), "--database=words"},
                                                script);
    std::set<std::string> refused;
    for (const auto& line : lines(r.err)) {
        // ERROR 1064 (42000) at line 12: You have an error in your SQL syntax...
        const auto at = line.find(" at line ");
        if (line.rfind("ERROR 1064", 0) != 0 || at == std::string::npos)
            continue;
        const std::size_t n = std::stoul(line.substr(at + 9));
        ASSERT_GE(n, 1u);
        ASSERT_LE(n, words.size());
        refused.insert(words[n - 1]);
    }
    ASSERT_GT(refused.size(), 100u);
    for (const auto& word : refused)
        EXPECT_TRUE(IsReservedWord(kMariaDb, word.c_str())) << word << " is refused by the server as a table name";

    // Each reserved word, quoted as the target quotes it, names a table.
    db.query("CREATE DATABASE quoted_words");
    std::string ddl;
    for (const char* const* w = GetReservedWords(kMariaDb); *w; ++w)
        ddl += "CREATE TABLE " + quoted(kMariaDb, *w) + " (x int);\n";
    db.query(ddl, "quoted_words");
}

} // namespace
