// The built-in stylesheets: every one compiles once the registry has
// inlined its imports, and the DDL sheets write what each source dialect
// expects.
#include "queries/testing/StylesheetHarness.h"

#include <gtest/gtest.h>

using morvane::testing::StylesheetHarness;

// Each sheet is compiled by its resource id, and CompileError has to give an empty string. The
// check is an EXPECT, so one broken sheet does not hide the others, and the id in the message
// tells which one failed.
TEST(Stylesheets, AllNineteenCompileWithTheirImportsResolved)
{
    StylesheetHarness h;
    for (unsigned int id = 1; id <= 19; ++id)
        EXPECT_EQ(h.CompileError(id), "") << "stylesheet " << id;
    // The DDL script carries each of its parts once.
    const std::string script = h.registry.getResource(9);
    // Each text to look for runs up to the closing quote of the name, so a template whose name
    // merely starts with the same letters does not count as a second copy. The two kinds of
    // template, by name and by match, and the variable are sampled because a part imported along
    // two paths would be inlined twice.
    for (const char* name : {"<xslt:template name=\"SqlLiteralText\"", "<xslt:template match=\"PrimaryKey\"", "<xslt:template match=\"Index\"",
                             "<xslt:template name=\"ColumnLine\"", "<xslt:variable name=\"sourceDB\""}) {
        // The position has to be asserted before it is used: npos + 1 wraps round to 0, and the
        // second search would then start from the beginning instead of behind the first hit.
        const auto first = script.find(name);
        ASSERT_NE(first, std::string::npos) << name;
        // The search starts one character past the first hit, so it finds a second copy wherever
        // that lies in the rest of the script.
        EXPECT_EQ(script.find(name, first + 1), std::string::npos) << name;
    }
    EXPECT_EQ(h.registry.getResourceName(10), "MakeDepend\\templates.xslt");
}

namespace {

// The raw string needs its xml delimiter, since the data itself holds a closing parenthesis
// followed by a quote, as in completeName="varchar(200)", which would end a plain raw string. The
// ids are the keys under which a test sets options: 11 to 14 are the columns and 2 is the primary
// key. Mixed-case and upper-case names (Shop, USER_ID) stand beside lower-case ones to show which
// get quoted, and the Comment's clause arrives with its quote already doubled.
const char* kOrders = R"xml(<DatabaseInfo><Tables>
<Table schema="Shop" name="orders" id="1">
  <Columns>
    <Column name="no" id="11" default="nextval('shop.order_no'::regclass)"><DataType name="int4" completeName="integer"/></Column>
    <Column name="note" id="12"><DataType name="varchar" completeName="varchar(200)"/></Column>
    <Column name="secret" id="13"><DataType name="text" completeName="text"/></Column>
    <Column name="USER_ID" id="14"><DataType name="int4" completeName="integer"/></Column>
  </Columns>
  <SqlScripts>
    <PrimaryKey name="orders_pkey" schema="Shop" object="orders" id="2"><REFERENCE column="no"/></PrimaryKey>
    <ForeignKey fk_name="fk_customer" fk_schema="Shop" fk_table="orders" ref_schema="Shop" ref_table="customer" delete="CASCADE" update="NO ACTION">
      <REFERENCE column="USER_ID" ref_column="id"/></ForeignKey>
    <UniqueConstraint name="orders_note_key" schema="Shop" object="orders"><REFERENCE column="note"/></UniqueConstraint>
    <CheckConstraint name="note_short" schema="Shop" object="orders" clause="length(note) &lt; 100"/>
    <CheckConstraint name="note_set" schema="Shop" object="orders" clause="note IS NOT NULL"/>
    <Index name="orders_note_idx" schema="Shop" object="orders" idx_schema="Shop" unique="no"><ON name="note" order="DESC"/></Index>
    <Comment schema="Shop" object="orders" column="" clause="It''s here"/>
    <DropTable schema="Shop" table="orders"/>
  </SqlScripts>
</Table></Tables></DatabaseInfo>)xml";

} // namespace

// The whole script is compared, not pieces of it, so the order of the statements and the blanks
// and line breaks between them are fixed here too. A change of layout in the sheet has to be
// carried over into this text.
TEST(Stylesheets, PostgresTableScript)
{
    StylesheetHarness h;
    // Column 12 is note. It is marked nullable, yet NOT NULL is expected on it: the document holds
    // the check note_set with the clause "note IS NOT NULL". That check has no ALTER TABLE of its
    // own in the expected script, while note_short, an ordinary condition, keeps one.
    h.columnOptions["12"]["Nullable"] = "1";
    // The setting is a list parted by commas, with a blank after the comma. Its entry ID must not
    // catch USER_ID, which stays in the expected table: an entry stands for a whole column name,
    // not for a part of one.
    h.settings["EXCLUDED_COLUMNS"] = "secret, ID";
    // Column 13 is secret, which the list above names as well. Excluded in both ways, it still
    // appears just once, as an SQL comment line in its old place.
    h.objectOptions["13"]["Exclude"] = "1";
    const std::string ddl = h.Run(9, kOrders);
    // The comma after the excluded column is inside its comment line, so the comma behind note is
    // the one that parts it from USER_ID. The clause It''s here comes out with the same two quotes
    // it had in the document; doubling it again would change the comment's text.
    EXPECT_EQ(ddl,
              "\nCREATE TABLE \"Shop\".orders\n(\n"
              "  no integer DEFAULT nextval('shop.order_no'::regclass) NOT NULL,\n"
              "  note varchar(200) NOT NULL,\n"
              "-- This column is excluded: secret text,\n"
              "  \"USER_ID\" integer\n"
              ")\n;\n"
              "ALTER TABLE \"Shop\".orders ADD  CONSTRAINT orders_pkey\n PRIMARY KEY (no);\n"
              "ALTER TABLE \"Shop\".orders ADD  CONSTRAINT fk_customer \n FOREIGN KEY (\"USER_ID\")\n"
              "REFERENCES \"Shop\".customer (id)   ON DELETE CASCADE  ON UPDATE NO ACTION;\n\n"
              "ALTER TABLE \"Shop\".orders ADD CONSTRAINT orders_note_key UNIQUE (note);\n\n"
              "ALTER TABLE \"Shop\".orders ADD CONSTRAINT note_short\n    CHECK (length(note) < 100) ;\n\n"
              "CREATE  INDEX \"Shop\".orders_note_idx ON \"Shop\".orders\n(note);\n\n"
              "COMMENT ON TABLE \"Shop\".orders IS 'It''s here';\n\n"
              "DROP TABLE \"Shop\".orders;\n");
}

namespace {

// The pieces are joined as they are, without escaping: table is a run of attributes, while columns
// and scripts are finished elements, so a caller writes &lt; or &quot; itself where XML needs it.
// Without scripts the document still has an empty SqlScripts element.
std::string OneTable(const std::string& table, const std::string& columns, const std::string& scripts = "")
{
    return "<DatabaseInfo><Tables><Table " + table + "><Columns>" + columns + "</Columns><SqlScripts>" + scripts +
           "</SqlScripts></Table></Tables></DatabaseInfo>";
}

} // namespace

// Each row names a source DBMS, a small document, the options set on its ids, and the texts that
// the script must and must not hold. Only the part a row is about gets checked, so the rest of the
// layout may change without touching these rows.
TEST(Stylesheets, DialectCasesOfCreateTable)
{
    struct Case {
        const char* name;
        // This goes into sourceDB and also picks the quote characters, case folding, subtype and
        // target in the loop below. A new dialect that needs other than the harness's defaults
        // needs a branch there as well.
        const char* source;
        std::string document;
        // The outer key is the id attribute of a column in the document, the inner one the
        // option's name. {"2", {{"IsIdentity", "1"}}} makes the column with id="2" an identity
        // column; an id that differs from the document's would leave the option without effect.
        std::map<std::string, std::map<std::string, std::string> > columnOptions;
        std::map<std::string, std::map<std::string, std::string> > objectOptions;
        std::vector<std::string> contains;
        // These texts are searched for in the whole script, so they must not occur there for
        // another reason. The blank in " SERIAL" matters: it finds a plain SERIAL type but passes
        // over BIGSERIAL and SMALLSERIAL, which the same row expects.
        std::vector<std::string> lacks;
    } cases[] = {
        {"an excluded last column takes the comma with it", "POSTGRESQL",
         OneTable("schema=\"\" name=\"t\" id=\"1\"",
                  "<Column name=\"a\" id=\"2\"><DataType name=\"int4\" completeName=\"integer\"/></Column>"
                  "<Column name=\"b\" id=\"3\"><DataType name=\"int4\" completeName=\"integer\"/></Column>"),
         {}, {{"3", {{"Exclude", "1"}}}},
         {"  a integer\n-- This column is excluded: b integer\n)"}, {"a integer,"}},
        {"a Sybase ASE identity column gets IDENTITY and no default", "SYBASE_ASE",
         OneTable("schema=\"dbo\" name=\"t\" id=\"1\"",
                  "<Column name=\"id\" id=\"2\" default=\"0\"><DataType name=\"numeric\" completeName=\"numeric(10,0)\"/></Column>"),
         {{"2", {{"IsIdentity", "1"}}}}, {},
         {"id numeric(10,0) IDENTITY"}, {"DEFAULT"}},
        {"MySQL identity, comments and the InnoDB note", "MySQL",
         OneTable("schema=\"db\" name=\"t\" id=\"1\"",
                  "<Column name=\"id\" id=\"2\"><DataType name=\"int\" completeName=\"int(11)\"/></Column>",
                  "<Comment column=\"\" clause=\"InnoDB free: 4096 kB\"/><Comment column=\"id\" clause=\"it''s \\\\ here\"/>"),
         {{"2", {{"IsIdentity", "1"}, {"IdentityStart", "5"}, {"Nullable", "0"}}}}, {},
         {"id int(11) NOT NULL AUTO_INCREMENT COMMENT 'it''s \\\\ here'", ") AUTO_INCREMENT = 5"}, {"InnoDB", "COMMENT ="}},
        {"Oracle comments turn quotes into double quotes", "ORA",
         OneTable("schema=\"HR\" name=\"T\" id=\"1\"",
                  "<Column name=\"A\" id=\"2\"><DataType name=\"NUMBER\" completeName=\"NUMBER(10)\"/></Column>",
                  "<Comment schema=\"HR\" object=\"T\" column=\"A\" clause=\"it&quot;s\"/>"),
         {}, {},
         {"COMMENT ON COLUMN HR.T.A IS 'it\"s';"}, {}},
        {"PostgreSQL identity columns are SERIAL", "POSTGRESQL",
         OneTable("schema=\"\" name=\"t\" id=\"1\"",
                  "<Column name=\"id\" id=\"2\"><DataType name=\"int4\" completeName=\"integer\"/></Column>"),
         {{"2", {{"IsIdentity", "1"}}}}, {},
         {"  id SERIAL\n"}, {"integer"}},
        {"PostgreSQL serials keep their width", "POSTGRESQL",
         OneTable("schema=\"\" name=\"t\" id=\"1\"",
                  "<Column name=\"big\" id=\"2\"><DataType name=\"int8\" completeName=\"BIGINT\"/></Column>"
                  "<Column name=\"small\" id=\"3\"><DataType name=\"INT2\" completeName=\"SMALLINT\"/></Column>"
                  "<Column name=\"ident\" id=\"4\" identity_generated=\"BY DEFAULT\"><DataType name=\"int8\" completeName=\"BIGINT\"/></Column>"),
         {{"2", {{"IsIdentity", "1"}}}, {"3", {{"IsIdentity", "1"}}}, {"4", {{"IsIdentity", "1"}}}}, {},
         {"  big BIGSERIAL,\n", "  small SMALLSERIAL,\n", "  ident BIGINT GENERATED BY DEFAULT AS IDENTITY"}, {" SERIAL"}},
        // Identity options are separated by blanks: PostgreSQL refuses
        // commas between them, and these DBMSs take blanks as well.
        {"a DB2 identity column with its start, step and maximum", "DB2",
         OneTable("schema=\"S\" name=\"T\" id=\"1\"",
                  "<Column name=\"ID\" id=\"2\" identity_max_value=\"999\"><DataType name=\"INTEGER\" completeName=\"INTEGER\"/></Column>"),
         {{"2", {{"IsIdentity", "1"}, {"IdentityStart", "5"}, {"IdentityInc", "2"}}}}, {},
         {"GENERATED BY DEFAULT AS IDENTITY\n    (START WITH 5 INCREMENT BY 2 MAXVALUE 999) "}, {", INCREMENT", ", MAXVALUE"}},
        {"a SAP HANA identity column", "SAPHANA",
         OneTable("schema=\"S\" name=\"T\" id=\"1\"",
                  "<Column name=\"ID\" id=\"2\" identity_generated=\"A\"><DataType name=\"INTEGER\" completeName=\"INTEGER\"/></Column>"),
         {{"2", {{"IsIdentity", "1"}, {"IdentityStart", "1"}, {"IdentityInc", "1"}}}}, {},
         {"GENERATED ALWAYS AS IDENTITY\n    (START WITH 1 INCREMENT BY 1) "}, {", INCREMENT"}},
        {"a HiRDB identity column", "HiRDB",
         OneTable("schema=\"S\" name=\"T\" id=\"1\"",
                  "<Column name=\"ID\" id=\"2\"><DataType name=\"INTEGER\" completeName=\"INTEGER\"/></Column>"),
         {{"2", {{"IsIdentity", "1"}, {"IdentityStart", "10"}, {"IdentityInc", "10"}}}}, {},
         {"(START WITH 10 INCREMENT BY 10) "}, {", INCREMENT"}},
        {"an InterBase identity column", "INTERBASE",
         OneTable("schema=\"\" name=\"T\" id=\"1\"",
                  "<Column name=\"ID\" id=\"2\"><DataType name=\"INTEGER\" completeName=\"INTEGER\"/></Column>"),
         {{"2", {{"IsIdentity", "1"}, {"IdentityStart", "3"}, {"IdentityInc", "1"}}}}, {},
         {"GENERATED ALWAYS AS IDENTITY\n    (START WITH 3 INCREMENT BY 1) "}, {", INCREMENT"}},
        {"a source the catalogue does not know writes char", "",
         OneTable("schema=\"\" name=\"t\" id=\"1\"",
                  "<Column name=\"x\" id=\"2\"><DataType name=\"TEXT\" completeName=\"TEXT\"/></Column>"),
         {}, {},
         {"  x char\n"}, {}},
    };
    for (const auto& c : cases) {
        // A new harness for each row keeps the options, quotes and target of one dialect out of
        // the next.
        StylesheetHarness h;
        h.sourceDB = c.source;
        h.columnOptions = c.columnOptions;
        h.objectOptions = c.objectOptions;
        // The branches from here on run after the options are copied and before Run, which reads
        // them all. MySQL quotes names with the backtick on both sides.
        if (std::string(c.source) == "MySQL")
            h.quoteOpen = h.quoteClose = '`';
        // Oracle gets true and Sybase ASE false; the other rows keep the default. Upper-case names
        // such as HR.T.A can stand unquoted only where unquoted names fold to upper case. The DB2,
        // SAP HANA, HiRDB and InterBase rows leave the column's name out of their expected texts,
        // so quoting does not matter to them.
        if (std::string(c.source) == "ORA" || std::string(c.source) == "SYBASE_ASE")
            h.foldsToUpper = std::string(c.source) == "ORA";
        // The subtype tells the kinds of DB2 apart: the partition test below sets 1 and reaches
        // the os390 branch.
        if (std::string(c.source) == "DB2")
            h.subtype = 0;
        // A serial is written as one into another target of PostgreSQL's
        // family; into PostgreSQL itself its column keeps its type and its
        // default on the source's sequence (below).
        if (std::string(c.source) == "POSTGRESQL")
            h.destDB = "GREENPLUM";
        const std::string ddl = h.Run(9, c.document);
        // The row's name and the whole script are printed on failure, since the line number is the
        // same for all rows.
        for (const auto& text : c.contains)
            EXPECT_NE(ddl.find(text), std::string::npos) << c.name << "\n" << ddl;
        for (const auto& text : c.lacks)
            EXPECT_EQ(ddl.find(text), std::string::npos) << c.name << "\n" << ddl;
    }
}

// PostgreSQL into PostgreSQL a serial column keeps its type and its
// default on the source's sequence, which its own script makes: a SERIAL
// would make a second sequence beside it.
TEST(Stylesheets, APostgreSqlSerialIntoPostgreSqlKeepsItsTypeAndDefault)
{
    // The target is left at the harness's default. With the same identity option, the rows above
    // get SERIAL types only because the loop sets GREENPLUM as the target.
    StylesheetHarness h;
    h.sourceDB = "POSTGRESQL";
    // Both columns are marked as identity columns, so it is the target and not a missing option
    // that keeps their types. Two widths are used because each has a serial type of its own.
    h.columnOptions = {{"2", {{"IsIdentity", "1"}}}, {"3", {{"IsIdentity", "1"}}}};
    const std::string ddl = h.Run(
        9, OneTable("schema=\"\" name=\"t\" id=\"1\"",
                    "<Column name=\"id\" id=\"2\" default=\"nextval('item_seq'::regclass)\"><DataType name=\"int4\" "
                    "completeName=\"integer\"/></Column><Column name=\"big\" id=\"3\" default=\"nextval('t_big_seq'::"
                    "regclass)\"><DataType name=\"int8\" completeName=\"BIGINT\"/></Column>"));
    for (const char* text : {"  id integer DEFAULT nextval('item_seq'::regclass)", "  big BIGINT DEFAULT nextval('t_big_seq'::regclass)"})
        EXPECT_NE(ddl.find(text), std::string::npos) << text << "\n" << ddl;
    // There is no blank before the word here, so BIGSERIAL and SMALLSERIAL are caught as well as
    // SERIAL.
    EXPECT_EQ(ddl.find("SERIAL"), std::string::npos) << ddl;
}

TEST(Stylesheets, TeradataDdlComesFromTheServerWithTheFullName)
{
    StylesheetHarness h;
    h.sourceDB = "TERADATA";
    h.foldsToUpper = true;
    // The key is a piece of the query's text and the value is the result the harness gives for it.
    // The DDL stands in the row's second column, and it names the table X.T on purpose: the
    // expected script has S."T'Q", so the name must come from the document and not from the
    // server's text.
    h.queryAnswers = {{"show table", "<Result><Row a=\"\" b=\"CREATE MULTISET TABLE X.T ,NO FALLBACK (A INTEGER) ;\"/></Result>"}};
    const std::string ddl = h.Run(9, OneTable("schema=\"S\" name=\"T'Q\" id=\"1\"",
                                              "<Column name=\"A\" id=\"2\"><DataType name=\"INTEGER\" completeName=\"INTEGER\"/></Column>"));
    EXPECT_NE(ddl.find("CREATE MULTISET TABLE S.\"T'Q\" , NO FALLBACK\n(\nA INTEGER\n)\n"), std::string::npos) << ddl;
    // One query is enough for the table, and the size is asserted before the first element is
    // read.
    ASSERT_EQ(h.queries.size(), 1u);
    // The name T'Q is written in two ways: as a literal in the query its quote is doubled, 'T''Q',
    // while in the DDL above it is an identifier in double quotes, where a single quote stays as
    // it is.
    EXPECT_EQ(h.queries[0], "show table 'S'.'T''Q'");  // the name stays one literal
}

TEST(Stylesheets, SqlServerComputedColumnsAndBindings)
{
    StylesheetHarness h;
    h.sourceDB = "MSSQL";
    h.destDB = "POSTGRESQL";
    h.major = 15;
    h.quoteOpen = '[';
    h.quoteClose = ']';
    // The document only marks column b as computed; its expression has to be asked from the
    // server. The answer replaces the column's type, so b is written as AS ([a]*(2)) and not as
    // int.
    h.queryAnswers = {{"sys.computed_columns", "<Result><Row definition=\"([a]*(2))\"/></Result>"}};
    const std::string ddl = h.Run(9, OneTable("schema=\"dbo\" name=\"o'k\" id=\"1\"",
                                              "<Column name=\"a\" id=\"2\"><DataType name=\"int\" completeName=\"int\"/></Column>"
                                              "<Column name=\"b\" id=\"3\" computed=\"1\"><DataType name=\"int\" completeName=\"int\"/></Column>",
                                              "<RuleBinding constraint_schema=\"dbo\" constraint_name=\"r'1\" schema=\"dbo\" object=\"o'k\" column=\"a\"/>"
                                              "<Comment schema=\"dbo\" object=\"o'k\" column=\"a\" clause=\"x''y\"/>"));
    EXPECT_NE(ddl.find("  b AS ([a]*(2))"), std::string::npos) << ddl;
    // Asserted, because reading the first element of an empty vector is undefined and would bring
    // down the test program instead of failing this test.
    ASSERT_FALSE(h.queries.empty());
    EXPECT_NE(h.queries[0].find("o.name = 'o''k'"), std::string::npos) << h.queries[0];
    // Here names stand inside string literals, so two rules apply in turn: r'1 is first bracketed
    // to [r'1], then its quote is doubled for the literal, giving 'dbo.[r''1]'. The plain names
    // dbo and a get no brackets.
    EXPECT_NE(ddl.find("exec sp_bindrule 'dbo.[r''1]', 'dbo.[o''k].a'"), std::string::npos) << ddl;
    // sp_addextendedproperty takes bare names, so o'k gets its quote doubled but no brackets. The
    // clause x''y was already doubled in the document and must pass through unchanged.
    EXPECT_NE(ddl.find("EXECUTE sp_addextendedproperty 'MS_Description',  'x''y', 'user', 'dbo', 'table', 'o''k', 'column', 'a';"),
              std::string::npos) << ddl;
}

TEST(Stylesheets, PartitionClausesFromTheCatalogue)
{
    // One document serves all three sources. It says nothing of partitions, so whatever partition
    // clause appears must come from the answers to the queries.
    const std::string table = OneTable("schema=\"HR\" name=\"SALES\" id=\"1\"",
                                       "<Column name=\"ID\" id=\"2\"><DataType name=\"NUMBER\" completeName=\"NUMBER\"/></Column>");
    {
        StylesheetHarness h;
        h.sourceDB = "ORA";
        h.foldsToUpper = true;
        // The sheet asks twice: for the key columns, then for the partitions. In a partition's row
        // c is the method, d the name, e the tablespace and f the upper bound, so the first row
        // becomes PARTITION "P1" VALUES LESS THAN (100) TABLESPACE TS1.
        h.queryAnswers = {
            {"VQDB_QUERY_PART_KEY_COLUMNS", "<Result><Row column_name=\"ID\"/></Result>"},
            {"VQDB_QUERY_SUBPARTITIONS_END",
             "<Result><Row a=\"USERS\" b=\"10\" c=\"RANGE\" d=\"P1\" e=\"TS1\" f=\"100\" g=\"\" h=\"\" i=\"\" j=\"\"/>"
             "<Row a=\"USERS\" b=\"10\" c=\"RANGE\" d=\"P2\" e=\"TS2\" f=\"MAXVALUE\" g=\"\" h=\"\" i=\"\" j=\"\"/></Result>"}};
        const std::string ddl = h.Run(9, table);
        // The two rows show the separator: a comma after P1 and none after P2, the last. MAXVALUE
        // is a keyword and stays without quotes.
        EXPECT_NE(ddl.find(") PARTITION BY RANGE(ID)\n(\n  PARTITION \"P1\" VALUES LESS THAN (100) TABLESPACE TS1,\n"
                           "  PARTITION \"P2\" VALUES LESS THAN (MAXVALUE) TABLESPACE TS2\n)"),
                  std::string::npos) << ddl;
        // The first query must be the one for the key columns and must carry the table's schema
        // and name.
        EXPECT_NE(h.queries[0].find("QUERY VQDB_QUERY_PART_KEY_COLUMNS HR SALES"), std::string::npos);
    }
    {
        StylesheetHarness h;
        h.sourceDB = "MSSQL";
        h.major = 12;
        // A partitioned SQL Server table names its scheme and the partitioning column behind the
        // column list: ps_year and ID give ON ps_year("ID").
        h.queryAnswers = {{"sys.partition_schemes", "<Result><Row scheme_name=\"ps_year\" column_name=\"ID\"/></Result>"}};
        EXPECT_NE(h.Run(9, table).find(") ON ps_year(\"ID\")"), std::string::npos);
        // The same harness runs again as version 7, which has no partition schemes: the catalogue
        // view does not exist there, so the query itself would fail. The answer is still set, so
        // the missing clause shows that the version was looked at.
        h.major = 7;
        // The run for version 12 has left its queries here; without clearing them, the check that
        // nothing was asked would fail.
        h.queries.clear();
        EXPECT_EQ(h.Run(9, table).find(" ON "), std::string::npos);
        EXPECT_TRUE(h.queries.empty());
    }
    {
        StylesheetHarness h;
        h.sourceDB = "DB2";
        h.subtype = 1;
        h.major = 12;
        h.foldsToUpper = true;
        // The ordering D becomes DESC behind the key column, and each row of the second answer
        // gives a partition's number and limit: p=1 and l=1000 become PARTITION 1 ENDING AT
        // (1000).
        h.queryAnswers = {{"SYSIBM.SYSCOLUMNS", "<Result><Row name=\"ID\" partkey_ordering=\"D\"/></Result>"},
                          {"SYSIBM.SYSTABLEPART", "<Result><Row p=\"1\" l=\"1000\"/><Row p=\"2\" l=\"MAXVALUE\"/></Result>"}};
        const std::string ddl = h.Run(9, table);
        EXPECT_NE(ddl.find(" PARTITION BY (ID DESC)\n(\nPARTITION 1 ENDING AT (1000),\nPARTITION 2 ENDING AT (MAXVALUE)\n)"),
                  std::string::npos) << ddl;
        // The last trace message tells which of the DB2 branches wrote the clause; it is compared
        // word for word with the sheet's own text.
        EXPECT_EQ(h.trace.back(), "Building partitoins ddl for db2 os390");
    }
}

TEST(Stylesheets, OracleIndexPartitionsForHiRdb)
{
    StylesheetHarness h;
    h.sourceDB = "ORA";
    h.destDB = "HiRDB";
    h.foldsToUpper = true;
    // The two settings let the source's storage values into the script. The all_indexes row p=10,
    // s=IXS then gives PCTFREE 10 and TABLESPACE IXS after the partition list, while partition P1
    // keeps its own tablespace IX1.
    h.settings["USE_PCT_FREE"] = "1";
    h.settings["USE_SOURCE_TABLESPACE_NAMES"] = "1";
    // Four catalogue views are asked for one index: its partitioning method and locality, its key
    // columns, its partitions, and its own storage. Together they give GLOBAL PARTITION BY
    // RANGE(ID) with P1 below 100.
    h.queryAnswers = {{"all_part_indexes", "<Result><Row t=\"RANGE\" l=\"GLOBAL\"/></Result>"},
                      {"all_part_key_columns", "<Result><Row c=\"ID\"/></Result>"},
                      {"all_ind_partitions", "<Result><Row n=\"P1\" h=\"100\" s=\"IX1\"/></Result>"},
                      {"all_indexes", "<Result><Row p=\"10\" s=\"IXS\"/></Result>"}};
    const std::string ddl = h.Run(9, OneTable("schema=\"HR\" name=\"T\" id=\"1\"",
                                              "<Column name=\"ID\" id=\"2\"><DataType name=\"NUMBER\" completeName=\"NUMBER\"/></Column>",
                                              "<Index name=\"IX'A\" schema=\"HR\" object=\"T\" idx_schema=\"HR\" unique=\"no\"><ON name=\"ID\" order=\"ASC\"/></Index>"));
    EXPECT_NE(ddl.find("(ID ASC)\nGLOBAL PARTITION BY RANGE(ID)\n(\n  PARTITION P1 VALUES LESS THAN (100) TABLESPACE IX1\n)\nPCTFREE 10\nTABLESPACE IXS;"),
              std::string::npos) << ddl;
    // The index's name holds a quote so that each catalogue query has to double it. Queries that
    // do not touch an all_ view are passed over, since they need not name the index.
    for (const auto& q : h.queries)
        if (q.find("all_") != std::string::npos)
            EXPECT_NE(q.find("'IX''A'"), std::string::npos) << q;
}

// A view's or a routine's object document (its BodyXML) gives its source
// text byte for byte: the converter takes that as the object's script.
TEST(Stylesheets, ObjectBodyIsTheScriptOfAViewOrRoutine)
{
    StylesheetHarness h;
    h.sourceDB = "SQLite";
    // Only the XML escape is resolved, &lt; to <. The doubled quotes, the line breaks and the SQL
    // comment at the end come out as they stand, and no CREATE TABLE or terminator is added around
    // them.
    EXPECT_EQ(h.Run(9, "<View id=\"7\" schema=\"\" name=\"order_totals\"><Body >CREATE VIEW v AS\n"
                       "SELECT a &lt; 2 AS x, 'it''s' AS \"q\" FROM t -- done\n</Body></View>"),
              "CREATE VIEW v AS\nSELECT a < 2 AS x, 'it''s' AS \"q\" FROM t -- done\n");
    // The blanks at both ends belong to the source text, so trimming the body would break this.
    EXPECT_EQ(h.Run(9, "<Procedure id=\"8\" schema=\"s\" name=\"p\"><Body >  BEGIN NULL; END  </Body></Procedure>"),
              "  BEGIN NULL; END  ");
    // Without a body the script is empty, as before.
    EXPECT_EQ(h.Run(9, "<View id=\"9\" schema=\"\" name=\"v\"></View>"), "");
}

// A body of text alone (a file of SQL's) is copied as its text nodes, any
// other as its value: the script is the body's value either way, whatever
// the body holds beside its text.
TEST(Stylesheets, ABodyOfAnyContentGivesItsValueAsTheScript)
{
    StylesheetHarness h;
    // The rows cover what can split or empty a body. A carriage return is written as &#xD; because
    // an XML parser turns a bare CR LF into LF. A body of blanks alone must survive. Comments and
    // processing instructions are not part of an element's value, CDATA and nested elements are:
    // "a, " and "b" join to "a, b". Two bodies follow each other without a separator, giving
    // BEGINEND.
    const struct {
        const char* body;
        const char* script;
    } cases[] = {
        {"<Script><Body>SELECT 1 &lt; 2 AND 'a&amp;b' &gt; \"c\";&#xD;\n-- end\n</Body></Script>",
         "SELECT 1 < 2 AND 'a&b' > \"c\";\r\n-- end\n"},
        {"<Script><Body>  \n</Body></Script>", "  \n"},
        {"<Script><Body></Body></Script>", ""},
        {"<Script><Body/></Script>", ""},
        {"<Script><Note>not this</Note><Body>CREATE TABLE t (a int);</Body></Script>", "CREATE TABLE t (a int);"},
        {"<View><Body>SELECT <![CDATA[a < b]]> FROM t</Body></View>", "SELECT a < b FROM t"},
        {"<View><Body>SELECT a<!-- not text --> FROM t<?mark it?></Body></View>", "SELECT a FROM t"},
        {"<View><Body>SELECT <Part>a, <Part>b</Part></Part> FROM t</Body></View>", "SELECT a, b FROM t"},
        {"<Procedure><Body>BEGIN</Body><Body>END</Body></Procedure>", "BEGINEND"},
        {"<Script><Body>na\xC3\xAFve \xE2\x90\x80 &#xD;</Body></Script>", "na\xC3\xAFve \xE2\x90\x80 \r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.Run(9, c.body), c.script) << c.body;
}

// A table whose script objects the converter writes on their own: the
// table's script is its CREATE TABLE and the objects not listed apart.
TEST(Stylesheets, ScriptObjectsListedApartAreLeftOutOfTheTableScript)
{
    StylesheetHarness h;
    // The ids matter here: 3 is the index, 5 the primary key and 7 the drop. The parts inside them
    // have ids of their own, 4 and 6.
    const std::string table =
        "<DatabaseInfo><Tables><Table schema=\"\" name=\"t\" id=\"1\"><Columns>"
        "<Column name=\"a\" id=\"2\"><DataType name=\"int4\" completeName=\"integer\"/></Column></Columns><SqlScripts>"
        "<Index name=\"t_a_idx\" schema=\"\" object=\"t\" idx_schema=\"\" unique=\"no\" id=\"3\"><ON name=\"a\" order=\"ASC\" id=\"4\"/></Index>"
        "<PrimaryKey name=\"\" schema=\"\" object=\"t\" id=\"5\"><REFERENCE column=\"a\" id=\"6\"/></PrimaryKey>"
        "<DropTable schema=\"\" table=\"t\" id=\"7\"/></SqlScripts></Table></Tables></DatabaseInfo>";
    // Without the parameter nothing counts as listed, so the one script holds all four statements.
    // This also proves that the pieces found missing below were there to be left out.
    const std::string whole = h.Run(9, table);
    for (const char* piece : {"CREATE TABLE t", "CREATE  INDEX t_a_idx", "PRIMARY KEY (a)", "DROP TABLE t"})
        EXPECT_NE(whole.find(piece), std::string::npos) << piece << "\n" << whole;
    // The list opens and closes with a comma, so each id in it stands between two commas. Id 3 is
    // found in ",3,7," as ",3,", but not in ",33,77,". A caller that drops the outer commas would
    // lose the first and last id.
    const std::string apart = h.Run(9, table, {{"ListedApart", ",3,7,"}});
    EXPECT_NE(apart.find("CREATE TABLE t"), std::string::npos) << apart;
    EXPECT_NE(apart.find("PRIMARY KEY (a)"), std::string::npos) << apart;
    EXPECT_EQ(apart.find("INDEX"), std::string::npos) << apart;
    EXPECT_EQ(apart.find("DROP TABLE"), std::string::npos) << apart;
    // An id that is only the start of a listed one does not match it.
    EXPECT_NE(h.Run(9, table, {{"ListedApart", ",33,77,"}}).find("DROP TABLE t"), std::string::npos);
}

// A PostgreSQL serial or identity key for a MySQL-family target: the
// dependency pass leaves the key's own ALTER TABLE out, so the table's
// CREATE TABLE must carry it (MySQL wants the AUTO_INCREMENT column keyed).
TEST(Stylesheets, PostgresIdentityKeyMovesIntoCreateTableForMySql)
{
    const std::string table =
        "<DatabaseInfo><Tables><Table schema=\"public\" name=\"t\" id=\"1\"><Columns>"
        "<Column name=\"id\" id=\"2\" identity_generated=\"SERIAL\"><DataType name=\"int8\" completeName=\"INT8\"/></Column>"
        "<Column name=\"v\" id=\"3\"><DataType name=\"text\" completeName=\"TEXT\"/></Column></Columns><SqlScripts>"
        "<PrimaryKey name=\"t_pkey\" schema=\"public\" object=\"t\" id=\"4\"><REFERENCE column=\"id\" id=\"5\"/></PrimaryKey>"
        "</SqlScripts></Table></Tables></DatabaseInfo>";
    StylesheetHarness h;
    h.destDB = "MySQL";
    // The option marks the column as identity for both passes below, beside the identity_generated
    // attribute in the document.
    h.columnOptions["2"]["IsIdentity"] = "1";
    // The dependency pass has to run first and on the same harness: it leaves its decisions in
    // objectOptions and settings, which the DDL run below reads. Its own output is not needed
    // here.
    h.Run(10, table);
    EXPECT_EQ(h.objectOptions["4"]["Exclude"], "1");
    EXPECT_EQ(h.settings["ConstraintsForIdentityInCreateTable"], "1");
    const std::string ddl = h.Run(9, table);
    // The key goes in as the last line of the column list, so v, the last column, now needs a
    // comma behind it.
    EXPECT_NE(ddl.find("  v TEXT,\n  PRIMARY KEY (id)\n)"), std::string::npos) << ddl;
    // The key must not be written a second time: a table can have just one primary key, and the
    // later ALTER TABLE would fail.
    EXPECT_EQ(ddl.find("ALTER TABLE"), std::string::npos) << ddl;
}

// The MySQL family sets a column's comment in the column's definition: from
// PostgreSQL each column's COMMENT ON follows the CREATE TABLE in the
// table's own script (where the rules move it into its column), and the
// dependency pass keeps the comment from being converted on its own, where
// it would find no column. A table's comment stays an object of its own (an
// ALTER TABLE there), and into PostgreSQL nothing changes.
TEST(Stylesheets, PostgresColumnCommentsGoWithTheTableIntoTheMySqlFamily)
{
    // Order and "No te" need quotes in PostgreSQL, the one for its capital and reserved word, the
    // other for its blank. The line break is written as &#xD;&#xA; because a parser turns a bare
    // one inside an attribute into a blank.
    const std::string table =
        "<DatabaseInfo><Tables><Table schema=\"public\" name=\"Order\" id=\"1\"><Columns>"
        "<Column name=\"id\" id=\"2\"><DataType name=\"int4\" completeName=\"integer\"/></Column>"
        "<Column name=\"No te\" id=\"3\"><DataType name=\"text\" completeName=\"text\"/></Column></Columns><SqlScripts>"
        "<Comment schema=\"public\" object=\"Order\" column=\"\" clause=\"all orders\" id=\"4\"/>"
        "<Comment schema=\"public\" object=\"Order\" column=\"No te\" clause=\"it''s&#xD;&#xA;here\" id=\"5\"/>"
        "</SqlScripts></Table></Tables></DatabaseInfo>";
    const struct {
        const char* dest;
        bool inTable;
    } cases[] = {{"MySQL", true}, {"MariaDB", true}, {"POSTGRESQL", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dest);
        // The dependency pass writes into the harness, so a shared one would carry the Exclude of
        // one target over to the next.
        StylesheetHarness h;
        h.destDB = c.dest;
        h.Run(10, table);
        // Both outcomes are explicit values. An option left unset would read as an empty string
        // here, which is neither "1" nor "0".
        EXPECT_EQ(h.objectOptions["5"]["Exclude"], c.inTable ? "1" : "0");
        EXPECT_EQ(h.objectOptions["4"]["Exclude"], "0");
        // The script of the table alone, its objects listed apart as the
        // converter lists them.
        const std::string ddl = h.Run(9, table, {{"ListedApart", ",4,5,"}});
        // Both ids are listed apart, yet for MySQL and MariaDB comment 5 must be in the table's
        // script all the same, since it is excluded from conversion on its own and would otherwise
        // be lost. For PostgreSQL it must be missing, or it would be written twice.
        const std::string comment = "COMMENT ON COLUMN public.\"Order\".\"No te\" IS 'it''s\r\nhere';";
        EXPECT_EQ(ddl.find(comment) != std::string::npos, c.inTable) << ddl;
        // Comment 4 belongs to the table and is listed apart, so it stays out of this script for
        // all three targets.
        EXPECT_EQ(ddl.find("COMMENT ON TABLE"), std::string::npos) << ddl;
    }
}
