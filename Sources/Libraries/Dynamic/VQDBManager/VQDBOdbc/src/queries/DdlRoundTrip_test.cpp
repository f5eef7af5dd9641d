// The whole road of a table's DDL on real servers: the query sets read a
// fixture table's catalogue, the core's document builder writes the
// DatabaseInfo document of those rows (handing the key, constraint and index
// rows to the object-creation stylesheets on the way), SQLScript.xslt writes
// its DDL, and the server runs it in a scratch schema; the information_schema
// of the copy equals the original's.
#include "queries/VQDBQueries.h"
#include "queries/testing/OdbcClient.h"
#include "queries/testing/StylesheetHarness.h"
#include "support/DbServers.h"

#include "datatypes/DataTypeLookups.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbinfoxml/testing/FakeCatalogue.h"
#include "objects/ColumnInfo.h"
#include "objects/DataTypeInfo.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>

using morvane::testing::MariaDbServer;
using morvane::testing::OdbcClient;
using morvane::testing::OdbcResult;
using morvane::testing::PgServer;
using morvane::testing::ScriptObject;
using morvane::testing::StylesheetHarness;

namespace {

std::string Value(const OdbcResult& r, std::size_t row, const char* column)
{
    for (std::size_t i = 0; i < r.columns.size(); ++i)
        if (r.columns[i] == column)
            return r.rows[row][i].value_or("");
    return "";
}

// A catalogue table as the plug-in's table reader leaves it: its key,
// constraint and index rows come back from the document builder as a
// <Result> document, which the object-creation stylesheet of that kind turns
// into script objects; the builder then lists them as the table's SQL
// scripts (kind 29).
class RoundTripTable : public XmlBuilderTesting::FakeTable {
public:
    std::function<void(long, const std::string&)> create;

    int CreateObjects(long kind, Vqe::U8CString text) override
    {
        FakeTable::CreateObjects(kind, text);
        if (create)
            create(kind, text.str());
        return 0;
    }
};

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The neutral type of a catalogue type name, as the data-type list gives it.
std::int64_t NeutralType(const std::string& name)
{
    static const std::map<std::string, const char*> names = {
        {"int4", "INTEGER"},    {"integer", "INTEGER"}, {"int", "INTEGER"},         {"int8", "BIGINT"},         {"varchar", "VARCHAR"},
        {"text", "LONGVARCHAR"}, {"bpchar", "CHAR"},    {"char", "CHAR"},           {"numeric", "NUMERIC"},
        {"decimal", "DECIMAL"}};
    std::string base = Lower(name);
    base = base.substr(0, base.find('('));
    const auto found = names.find(base);
    return VQDB::GetVQDBDataType(Vqe::U8CString(found == names.end() ? "VARCHAR" : found->second));
}

// Builds one table of the catalogue from the servers' rows: the columns from
// the column, default and identity lists, and the key, constraint and index
// rows as the builder reads them; CXMLDatabaseInfoBuilder writes the
// DatabaseInfo document.
class TableDocument {
public:
    TableDocument(StylesheetHarness& h, OdbcClient& client, CQueryBuilder& builder) : h_(h), client_(client), b_(builder) {}

    // The column types the server reports whole (the MySQL family) are kept
    // as the type's own name, without a length to add.
    bool wholeTypes = false;

    std::shared_ptr<IVQDBObjectInfo> Build(const std::string& schema, const std::string& table,
                                           const std::string& targetSchema, int tableId)
    {
        auto t = std::make_shared<RoundTripTable>();
        t->set_SchemaName(targetSchema.c_str());
        t->set_ObjectName(table.c_str());
        t->get_XMLAttributes()->clear();
        t->Set_XMLAttributes_attrib("id", std::to_string(tableId).c_str());
        tables_.push_back(t);

        const OdbcResult cols = Query(VQDB_QUERY_COLUMNLIST, schema, table);
        const OdbcResult defaults = Query(VQDB_QUERY_COLUMNDEFAULTVALUELIST, schema, table);
        const OdbcResult identity = Query(VQDB_QUERY_COLUMNIDENTITYLIST, schema, table);
        for (std::size_t i = 0; i < cols.rows.size(); ++i) {
            const std::string name = Value(cols, i, "column_name");
            const std::string id = std::to_string(tableId * 100 + static_cast<int>(i) + 1);
            auto column = std::make_shared<CColumnInfoBase>();
            column->get_XMLAttributes()->clear();
            column->Set_XMLAttributes_attrib("id", id.c_str());
            column->m_ColumnName = name;
            bool isIdentity = false;
            std::string type;
            for (std::size_t d = 0; d < defaults.rows.size(); ++d)
                if (Value(defaults, d, "column_name") == name) {
                    column->m_DefaultValue = Value(defaults, d, "column_def");
                    isIdentity = Value(defaults, d, "extra").find("auto_increment") != std::string::npos;
                    type = Value(defaults, d, "column_type");
                }
            for (std::size_t d = 0; d < identity.rows.size(); ++d)
                if (Value(identity, d, "column_name") == name) {
                    isIdentity = true;
                    column->m_IdentityGenerated = Value(identity, d, "generation");
                    h_.columnOptions[id]["IdentityStart"] = Value(identity, d, "start_value");
                    h_.columnOptions[id]["IdentityInc"] = Value(identity, d, "increment");
                }
            if (isIdentity) {
                column->m_DefaultValue.Empty();
                h_.columnOptions[id]["IsIdentity"] = "1";
                VQDBModelOptions::SetText(column.get(), "IsIdentity", "1");
                VQDBModelOptions::SetText(column.get(), "IdentityStart", h_.columnOptions[id]["IdentityStart"].c_str());
                VQDBModelOptions::SetText(column.get(), "IdentityInc", h_.columnOptions[id]["IdentityInc"].c_str());
            }
            const std::string nullable = Value(cols, i, "nullable");
            h_.columnOptions[id]["Nullable"] = nullable;
            VQDBModelOptions::SetText(column.get(), "Nullable", nullable.c_str());

            auto dataType = std::make_shared<CDataTypeInfo>();
            dataType->get_XMLAttributes()->clear();
            std::string typeName = wholeTypes && !type.empty() ? type : Value(cols, i, "type_name");
            // PostgreSQL's column rows name char(n) by its internal name,
            // which the type formatting writes without its length; the
            // driver's type list calls it char.
            if (typeName == "bpchar")
                typeName = "char";
            dataType->m_TypeName = typeName;
            dataType->m_DataType = NeutralType(typeName);
            const std::string base = Lower(typeName);
            if (!wholeTypes && (base == "varchar" || base == "bpchar" || base == "char")) {
                dataType->m_Size = std::stoll(Value(cols, i, "column_size"));
                dataType->m_SizeKnown = true;
            } else if (!wholeTypes && base == "numeric" && !Value(cols, i, "column_size").empty()) {
                // A numeric without a precision has none to give.
                dataType->m_Size = std::stoll(Value(cols, i, "column_size"));
                dataType->m_SizeKnown = true;
                dataType->m_MaxScale = dataType->m_MinScale = std::stoll(Value(cols, i, "decimal_digits"));
                dataType->m_MinScaleKnown = dataType->m_MaxScaleKnown = true;
            }
            column->m_DataType = dataType;
            t->items[17].push_back(column);
        }

        // The catalogue's rows go to the builder as they come; the sheets
        // run when the builder hands them back.
        const std::pair<enVQDB_QUERY, long> kinds[] = {
            {VQDB_QUERY_PRIMARYKEYLIST, 21}, {VQDB_QUERY_FOREIGNKEYLIST, 22}, {VQDB_QUERY_UNIQUECONSTRAINTLIST, 24},
            {VQDB_QUERY_CHECKCONSTRAINTLIST, 25}, {VQDB_QUERY_INDEXLIST, 33}};
        for (const auto& [query, kind] : kinds) {
            const OdbcResult rows = Query(query, schema, table);
            for (std::size_t r = 0; r < rows.rows.size(); ++r) {
                OdbcResult one = rows;
                one.rows = {rows.rows[r]};
                const std::string xml = OdbcClient::ResultXml(one);
                auto row = std::make_shared<XmlBuilderTesting::FakeCatalogueRow>();
                row->set_SchemaName(targetSchema.c_str());
                row->set_ObjectName(table.c_str());
                row->body = xml.substr(8, xml.size() - 8 - 9);  // the <Row/> inside <Result>
                t->items[kind].push_back(row);
            }
        }
        const std::map<long, unsigned int> sheets = {{21, 14}, {22, 13}, {24, 15}, {25, 16}, {33, 12}};
        RoundTripTable* raw = t.get();
        t->create = [this, raw, tableId, targetSchema, schema, table, sheets](long kind, const std::string& result) {
            const std::map<std::string, std::string> params = {
                {"object", std::to_string(tableId)}, {"tr_schema", targetSchema}, {"tr_object", table}};
            const auto sheet = sheets.find(kind);
            if (sheet == sheets.end())
                return;
            h_.Run(sheet->second, result, params);
            for (auto& [id, o] : h_.created)
                if (o.table == tableId && !attached_.count(id)) {
                    attached_.insert(id);
                    if (Excluded(o))
                        o.options["Exclude"] = "1";
                    raw->items[29].push_back(Script(id, o, targetSchema, schema));
                }
        };
        return t;
    }

    std::shared_ptr<XmlBuilderTesting::InfoList> Tables()
    {
        auto list = std::make_shared<XmlBuilderTesting::InfoList>();
        list->items.assign(tables_.begin(), tables_.end());
        return list;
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

    // The script object the table keeps for a created element, its
    // references moved to the copy's schema.
    std::shared_ptr<CPlainObjectInfo> Script(int id, const ScriptObject& o, const std::string& targetSchema,
                                        const std::string& sourceSchema)
    {
        auto object = std::make_shared<CPlainObjectInfo>();
        VQDBModelOptions::SetText(object.get(), "XMLName", o.kind.c_str());
        object->get_XMLAttributes()->clear();
        object->Set_XMLAttributes_attrib("id", std::to_string(id).c_str());
        for (auto [name, value] : o.attributes) {
            if ((name == "ref_schema" || name == "fk_schema") && value == sourceSchema)
                value = targetSchema;
            object->Set_XMLAttributes_attrib(name.c_str(), value.c_str());
        }
        for (int child : o.children) {
            attached_.insert(child);
            object->ChildObjects_insert(Script(child, h_.created[child], targetSchema, sourceSchema));
        }
        return object;
    }

    StylesheetHarness& h_;
    OdbcClient& client_;
    CQueryBuilder& b_;
    std::vector<std::shared_ptr<RoundTripTable> > tables_;
    std::set<int> attached_;
};

// The DatabaseInfo document of the tables, written by the core's builder
// over a catalogue session of the source's DBMS.
std::string DatabaseInfo(TableDocument& doc, const DB_VERSION_INFO& version, const char* dbmsName)
{
    auto session = std::make_shared<XmlBuilderTesting::FakeCatalogueSession>();
    session->version = version;
    session->dbmsName = dbmsName;
    session->quotedCase = 3;
    CXMLDatabaseInfoBuilder builder(session);
    using Empty = XmlBuilderTesting::InfoList;
    auto none = [] { return std::make_shared<Empty>(); };
    const int status = builder.Build(doc.Tables(), none(), none(), none(), none(), none(), none(), none(), none(),
                                     none(), none(), none(), false);
    EXPECT_EQ(status, 0) << builder.get_Errors();
    return builder.get_Xml();
}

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
  score numeric(8,2) DEFAULT 0,
  ratio numeric);
CREATE TABLE rt.orders (
  no integer PRIMARY KEY,
  customer_id integer NOT NULL REFERENCES rt.customer (id) ON DELETE CASCADE,
  note varchar(200),
  line bigint GENERATED ALWAYS AS IDENTITY (START WITH 100 INCREMENT BY 5),
  ticket serial,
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
    // The table's stylesheet alone, into a target of PostgreSQL's family
    // that makes a serial of its own: into PostgreSQL itself the serial's
    // sequence is an object of its own script, which this run does not make
    // (the whole road's tests hold that).
    h.destDB = "GREENPLUM";
    TableDocument doc(h, client, b);
    doc.Build("rt", "customer", "rt", 1);
    doc.Build("rt", "orders", "rt", 2);
    const std::string info = DatabaseInfo(doc, v, "PostgreSQL");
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
        // Identities keep their generation and numbering; a serial stays a
        // sequence default.
        "SELECT table_name, column_name, is_identity, identity_generation, identity_start, identity_increment, "
        "column_default FROM information_schema.columns WHERE table_schema = 'rt' ORDER BY 1, ordinal_position",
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
    doc.wholeTypes = true;
    doc.Build("rt", "customer", "rt_copy", 1);
    doc.Build("rt", "orders", "rt_copy", 2);
    const std::string info = DatabaseInfo(doc, v, "MariaDB");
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
