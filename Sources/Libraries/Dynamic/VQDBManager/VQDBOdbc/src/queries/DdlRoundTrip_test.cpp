// The whole road of a table's DDL on real servers: the query sets read a
// fixture table's catalogue, the object-creation stylesheets turn the rows
// into the table's script objects, SQLScript.xslt writes the DDL of the
// resulting DatabaseInfo document, and the server runs it in a scratch
// schema; the information_schema of the copy equals the original's.
#include "queries/VQDBQueries.h"
#include "queries/testing/OdbcClient.h"
#include "queries/testing/StylesheetHarness.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <map>

using morvane::testing::MariaDbServer;
using morvane::testing::OdbcClient;
using morvane::testing::OdbcResult;
using morvane::testing::PgServer;
using morvane::testing::ScriptObject;
using morvane::testing::StylesheetHarness;

namespace {

std::string Escape(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Value(const OdbcResult& r, std::size_t row, const char* column)
{
    for (std::size_t i = 0; i < r.columns.size(); ++i)
        if (r.columns[i] == column)
            return r.rows[row][i].value_or("");
    return "";
}

// Builds one table's DatabaseInfo document from the catalogue, as the
// table reader does: columns from the column and default lists, script
// objects from the key, constraint and index rows through the
// object-creation stylesheets.
class TableDocument {
public:
    TableDocument(StylesheetHarness& h, OdbcClient& client, CQueryBuilder& builder) : h_(h), client_(client), b_(builder) {}

    std::string Build(const std::string& schema, const std::string& table, const std::string& targetSchema, int tableId,
                      const std::map<std::string, std::string>& completeNames)
    {
        std::string columns;
        const OdbcResult cols = Query(VQDB_QUERY_COLUMNLIST, schema, table);
        const OdbcResult defaults = Query(VQDB_QUERY_COLUMNDEFAULTVALUELIST, schema, table);
        const OdbcResult identity = Query(VQDB_QUERY_COLUMNIDENTITYLIST, schema, table);
        for (std::size_t i = 0; i < cols.rows.size(); ++i) {
            const std::string name = Value(cols, i, "column_name");
            const std::string id = std::to_string(tableId * 100 + static_cast<int>(i) + 1);
            std::string def;
            bool isIdentity = false;
            for (std::size_t d = 0; d < defaults.rows.size(); ++d)
                if (Value(defaults, d, "column_name") == name) {
                    def = Value(defaults, d, "column_def");
                    isIdentity = Value(defaults, d, "extra").find("auto_increment") != std::string::npos;
                }
            for (std::size_t d = 0; d < identity.rows.size(); ++d)
                isIdentity = isIdentity || Value(identity, d, "column_name") == name;
            if (isIdentity) {
                def.clear();
                h_.columnOptions[id]["IsIdentity"] = "1";
            }
            h_.columnOptions[id]["Nullable"] = Value(cols, i, "nullable");
            const std::string type = Value(cols, i, "type_name");
            const auto complete = completeNames.find(name);
            columns += "<Column name=\"" + Escape(name) + "\" id=\"" + id + "\"" +
                       (def.empty() ? "" : " default=\"" + Escape(def) + "\"") + "><DataType name=\"" + Escape(type) +
                       "\" completeName=\"" + Escape(complete == completeNames.end() ? type : complete->second) +
                       "\"/></Column>";
        }
        const std::map<std::string, std::string> params = {
            {"object", std::to_string(tableId)}, {"tr_schema", targetSchema}, {"tr_object", table}};
        const std::pair<enVQDB_QUERY, unsigned int> kinds[] = {
            {VQDB_QUERY_PRIMARYKEYLIST, 14}, {VQDB_QUERY_FOREIGNKEYLIST, 13}, {VQDB_QUERY_UNIQUECONSTRAINTLIST, 15},
            {VQDB_QUERY_CHECKCONSTRAINTLIST, 16}, {VQDB_QUERY_INDEXLIST, 12}};
        for (const auto& [kind, sheet] : kinds)
            h_.Run(sheet, OdbcClient::ResultXml(Query(kind, schema, table)), params);
        std::string scripts;
        for (auto& [id, o] : h_.created)
            if (o.table == tableId) {
                if (Excluded(o))
                    o.options["Exclude"] = "1";
                scripts += Element(id, o, targetSchema, schema);
            }
        return "<Table schema=\"" + Escape(targetSchema) + "\" name=\"" + Escape(table) + "\" id=\"" +
               std::to_string(tableId) + "\"><Columns>" + columns + "</Columns><SqlScripts>" + scripts +
               "</SqlScripts></Table>";
    }

    // What the dependency rules exclude: a primary key over the identity
    // column of the MySQL family is written inside CREATE TABLE instead.
    std::function<bool(const ScriptObject&)> Excluded = [](const ScriptObject&) { return false; };

private:
    OdbcResult Query(enVQDB_QUERY kind, const std::string& schema, const std::string& table)
    {
        const Vqe::U8CString sql = b_.GetQuery(kind, schema.c_str(), table.c_str(), false, false);
        if (sql.IsEmpty())
            return {};
        return client_.Run(sql.str());
    }

    std::string Element(int id, const ScriptObject& o, const std::string& targetSchema, const std::string& sourceSchema)
    {
        std::string out = "<" + o.kind + " id=\"" + std::to_string(id) + "\"";
        for (auto [name, value] : o.attributes) {
            if ((name == "ref_schema" || name == "fk_schema") && value == sourceSchema)
                value = targetSchema;
            out += " " + name + "=\"" + Escape(value) + "\"";
        }
        out += ">";
        for (int child : o.children)
            out += Element(child, h_.created[child], targetSchema, sourceSchema);
        return out + "</" + o.kind + ">";
    }

    StylesheetHarness& h_;
    OdbcClient& client_;
    CQueryBuilder& b_;
};

} // namespace

TEST(DdlRoundTrip, PostgresTablesRecreated)
{
    auto& pg = PgServer::instance();
    pg.query(R"sql(
CREATE SCHEMA rt;
CREATE TABLE rt.customer (
  id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  name varchar(40) NOT NULL,
  email text UNIQUE,
  status char(1) DEFAULT 'A' CONSTRAINT status_known CHECK (status IN ('A', 'B')),
  score numeric(8,2) DEFAULT 0);
CREATE TABLE rt.orders (
  no integer PRIMARY KEY,
  customer_id integer NOT NULL REFERENCES rt.customer (id) ON DELETE CASCADE,
  note varchar(200),
  CONSTRAINT orders_customer_no UNIQUE (customer_id, no));
CREATE INDEX orders_note_idx ON rt.orders (lower(note) DESC, no);
CREATE DATABASE rtcopy;
)sql");
    pg.query("CREATE SCHEMA rt;", "rtcopy");
    OdbcClient client(OdbcClient::PostgresDriver(), "Servername = " + std::string(PgServer::host()) + "\nPort = " +
                                                        std::to_string(pg.port()) + "\nDatabase = postgres\nUsername = postgres\nPassword =\n");
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_POSTGRESQL;
    v.majorVersion = 15;
    CQueryBuilder b(v);
    StylesheetHarness h;
    TableDocument doc(h, client, b);
    const std::string info = "<DatabaseInfo><Tables>" +
                             doc.Build("rt", "customer", "rt", 1,
                                       {{"name", "varchar(40)"}, {"status", "char(1)"}, {"score", "numeric(8,2)"}}) +
                             doc.Build("rt", "orders", "rt", 2, {{"note", "varchar(200)"}}) + "</Tables></DatabaseInfo>";
    std::string ddl;
    ASSERT_NO_THROW(ddl = h.Run(9, info)) << info;
    ASSERT_NO_THROW(pg.query(ddl, "rtcopy")) << ddl;

    const char* catalogue[] = {
        "SELECT table_name, column_name, data_type, character_maximum_length, numeric_precision, numeric_scale, is_nullable "
        "FROM information_schema.columns WHERE table_schema = 'rt' ORDER BY 1, ordinal_position",
        "SELECT tc.table_name, tc.constraint_type, tc.constraint_name, k.column_name, k.ordinal_position FROM "
        "information_schema.table_constraints tc JOIN information_schema.key_column_usage k ON k.constraint_name = tc.constraint_name "
        "AND k.table_schema = tc.table_schema WHERE tc.table_schema = 'rt' ORDER BY 1, 2, 3, 5",
        "SELECT r.constraint_name, r.update_rule, r.delete_rule FROM information_schema.referential_constraints r "
        "WHERE r.constraint_schema = 'rt' ORDER BY 1",
        "SELECT c.conname, pg_get_constraintdef(c.oid) FROM pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace "
        "WHERE n.nspname = 'rt' AND c.contype = 'c' ORDER BY 1",
        "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = 'rt' ORDER BY 1",
    };
    for (const char* sql : catalogue)
        EXPECT_EQ(pg.query(sql, "rtcopy"), pg.query(sql)) << sql << "\nDDL:\n" << ddl;
}

TEST(DdlRoundTrip, MariaDbTablesRecreated)
{
    auto& db = MariaDbServer::instance();
    db.query(R"sql(
CREATE DATABASE rt;
CREATE TABLE rt.customer (
  id INT AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(40) NOT NULL,
  email VARCHAR(100) UNIQUE,
  status CHAR(1) DEFAULT 'A',
  score DECIMAL(8,2) DEFAULT 0,
  CONSTRAINT status_known CHECK (status IN ('A', 'B'))) ENGINE = InnoDB;
CREATE TABLE rt.orders (
  no INT PRIMARY KEY,
  customer_id INT NOT NULL,
  note VARCHAR(200),
  CONSTRAINT fk_customer FOREIGN KEY (customer_id) REFERENCES rt.customer (id) ON DELETE CASCADE,
  CONSTRAINT orders_customer_no UNIQUE (customer_id, no),
  INDEX orders_note_idx (note DESC, no)) ENGINE = InnoDB;
CREATE DATABASE rt_copy;
)sql");
    OdbcClient client(OdbcClient::MariaDbDriver(), "Server = " + std::string(MariaDbServer::host()) + "\nPort = " +
                                                       std::to_string(db.port()) + "\nUser = root\nPassword =\n");
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_MySQL;
    v.dbmsSubType = VQDB_MySQL_FOR_MariaDB;
    v.majorVersion = 10;
    CQueryBuilder b(v);
    StylesheetHarness h;
    h.sourceDB = "MySQL";
    h.destDB = "MySQL";
    h.quoteOpen = h.quoteClose = '`';
    h.settings["ConstraintsForIdentityInCreateTable"] = "1";
    TableDocument doc(h, client, b);
    doc.Excluded = [&h](const ScriptObject& o) {
        if (o.kind != "PrimaryKey")
            return false;
        for (int child : o.children)
            if (h.created[child].attributes["column"] == "id")
                return true;
        return false;
    };
    // The column types of the MySQL family come whole from the default list.
    std::map<std::string, std::string> types;
    const OdbcResult defaults = client.Run(b.GetQuery(VQDB_QUERY_COLUMNDEFAULTVALUELIST, "rt", "", false, false).str());
    for (std::size_t i = 0; i < defaults.rows.size(); ++i)
        types[Value(defaults, i, "column_name")] = Value(defaults, i, "column_type");
    const std::string info = "<DatabaseInfo><Tables>" + doc.Build("rt", "customer", "rt_copy", 1, types) +
                             doc.Build("rt", "orders", "rt_copy", 2, types) + "</Tables></DatabaseInfo>";
    std::string ddl;
    ASSERT_NO_THROW(ddl = h.Run(9, info)) << info;
    ASSERT_NO_THROW(db.query(ddl)) << ddl;

    const char* catalogue[] = {
        "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = '%s' ORDER BY 1, ORDINAL_POSITION",
        "SELECT TABLE_NAME, CONSTRAINT_NAME, COLUMN_NAME, ORDINAL_POSITION, REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME "
        "FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = '%s' ORDER BY 1, 2, 4",
        "SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE, COLLATION FROM information_schema.STATISTICS "
        "WHERE TABLE_SCHEMA = '%s' ORDER BY 1, 2, 3",
        "SELECT CONSTRAINT_NAME, UPDATE_RULE, DELETE_RULE FROM information_schema.REFERENTIAL_CONSTRAINTS "
        "WHERE CONSTRAINT_SCHEMA = '%s' ORDER BY 1",
        "SELECT CONSTRAINT_NAME, CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '%s' ORDER BY 1",
    };
    for (const char* pattern : catalogue) {
        auto with = [&](const char* schema) {
            std::string sql = pattern;
            sql.replace(sql.find("%s"), 2, schema);
            return db.query(sql);
        };
        EXPECT_EQ(with("rt_copy"), with("rt")) << pattern << "\nDDL:\n" << ddl;
    }
}
