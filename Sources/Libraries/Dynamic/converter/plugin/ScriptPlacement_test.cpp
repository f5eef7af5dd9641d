// The tables and views of one name in two of a script's places, found in
// the parse tree's text: by USE and qualifiers of the MySQL family, by
// psql's \connect and the schemas of PostgreSQL, as each direction places
// them.
#include "plugin/ScriptPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scriptplacement::Direction;

// The tree of a statement, as the grammar writes it.
std::string Use(const std::string& database)
{
    return "<script_statement><sql_statement><session_statement><T__USE type=\"TOKEN\" line=\"0\">USE</T__USE>"
           "<T__SPACE type=\"TOKEN\"> </T__SPACE><identifier><T__QUOTED_IDENT type=\"TOKEN\">" +
           database + "</T__QUOTED_IDENT></identifier></session_statement></sql_statement></script_statement>";
}

std::string Name(const std::string& dotted)
{
    std::string out = "<name>";
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = dotted.find('.', at);
        out += "<identifier><T__IDENT type=\"TOKEN\">" + dotted.substr(at, dot - at) + "</T__IDENT></identifier>";
        if (dot == std::string::npos)
            break;
        out += "<T__DOT type=\"TOKEN\">.</T__DOT>";
        at = dot + 1;
    }
    return out + "</name>";
}

std::string Create(const std::string& kind, const std::string& dotted)
{
    const std::string clause = kind == "VIEW" ? "create_view_clause" : "create_table_clause";
    return "<script_statement><sql_statement><create_table_statement><" + clause +
           "><T__CREATE type=\"TOKEN\">CREATE</T__CREATE><T__SPACE type=\"TOKEN\"> </T__SPACE><T__TABLE type=\"TOKEN\">" +
           kind + "</T__TABLE>" + Name(dotted) + "</" + clause +
           "></create_table_statement></sql_statement></script_statement>";
}

std::string Connect(const std::string& database)
{
    return "<meta_command><T__META_COMMAND type=\"TOKEN\">\\connect " + database + "</T__META_COMMAND></meta_command>";
}

std::string Tree(const std::string& statements) { return "<SQL><script_statements>" + statements + "</script_statements></SQL>"; }

// The parts of a tree the questions read, from its text in pieces of three
// bytes, as a packed tree is read: each question answers of them as of the
// whole text.
std::string Parts(const std::string& tree)
{
    std::string parts;
    EXPECT_TRUE(scriptplacement::PlacementElements(Vqe::PiecesOfText(tree, 3), parts));
    EXPECT_LT(parts.size(), tree.size() + 1);
    return parts;
}

struct PlacementCase {
    const char* label;
    Direction direction;
    std::string tree;
    std::string met;
};

TEST(ScriptPlacement, TablesOfOneNameInTwoPlacesAreNamedWhereTheRunMeetsThem)
{
    const PlacementCase cases[] = {
        {"two databases of a mariadb-dump", Direction::FromMySqlFamily,
         Tree(Use("`dba`") + Create("TABLE", "`t`") + Use("`dbb`") + Create("TABLE", "`t`")),
         "table t of the databases dba and dbb"},
        {"a qualifier names the database", Direction::FromMySqlFamily,
         Tree(Create("TABLE", "dba.t") + Create("TABLE", "dbb.T")), "table t of the databases dba and dbb"},
        {"one database that creates its table twice", Direction::FromMySqlFamily,
         Tree(Use("`dba`") + Create("TABLE", "t") + Use("`dba`") + Create("TABLE", "t")), ""},
        {"a view of the name of a table", Direction::FromMySqlFamily,
         Tree(Use("a") + Create("TABLE", "t") + Use("b") + Create("VIEW", "t")), "table t of the databases a and b"},
        {"two schemas into the MySQL family", Direction::PostgreSqlToMySqlFamily,
         Tree(Create("TABLE", "public.t") + Create("TABLE", "other.t")), "table t of the schemas public and other"},
        {"an unqualified name is public's", Direction::PostgreSqlToMySqlFamily,
         Tree(Create("TABLE", "t") + Create("TABLE", "public.t")), ""},
        {"two schemas into PostgreSQL keep apart", Direction::PostgreSqlToPostgreSql,
         Tree(Create("TABLE", "public.t") + Create("TABLE", "other.t")), ""},
        {"two databases of a dump of every database", Direction::PostgreSqlToPostgreSql,
         Tree(Connect("shop") + Create("TABLE", "public.t") + Connect("\"stock\"") + Create("TABLE", "public.t")),
         "table t of the databases shop and stock"},
        {"a quoted name is its own", Direction::FromMySqlFamily,
         Tree(Use("a") + Create("TABLE", "`t.x`") + Use("b") + Create("TABLE", "t")), ""},
        {"no tree at all", Direction::FromMySqlFamily, "CREATE TABLE <name>", ""},
        {"a USE and a CREATE among other statements", Direction::FromMySqlFamily,
         Tree("<script_statement><sql_statement><session_statement><T__SET type=\"TOKEN\">SET</T__SET>"
              "</session_statement></sql_statement></script_statement>" +
              Use("`dba`") + "<script_statement><insert_statement>&lt;create_table_clause&gt;</insert_statement>"
              "</script_statement>" + Create("TABLE", "t") + Use("`dbb`") + Create("VIEW", "t")),
         "table t of the databases dba and dbb"},
        {"a clause without a name reads no later clause's", Direction::FromMySqlFamily,
         Tree(Use("a") + "<script_statement><create_table_clause><T__CREATE type=\"TOKEN\">CREATE</T__CREATE>"
              "</create_table_clause></script_statement>" + Use("b") + Create("TABLE", "t") + Use("a") +
              Create("VIEW", "t")),
         "table t of the databases b and a"},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(c.tree, c.direction), c.met);
        EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(Parts(c.tree), c.direction), c.met);
    }
}

// A long script whose elements come in every order, each kind missing
// from long stretches of it (no \connect at all, a USE only now and then):
// each place is the one of the last USE before it, however far back.
TEST(ScriptPlacement, ALongScriptIsReadInItsOrder)
{
    for (const Direction direction : {Direction::FromMySqlFamily, Direction::PostgreSqlToMySqlFamily}) {
        const bool mysql = direction == Direction::FromMySqlFamily;
        std::string statements = mysql ? Use("first") : "";
        for (int i = 0; i < 5000; ++i) {
            if (mysql && i % 1000 == 999)
                statements += Use("first");
            statements += Create(i % 3 == 0 ? "VIEW" : "TABLE", (mysql ? "t" : "public.t") + std::to_string(i));
        }
        const std::string same = statements + (mysql ? Use("second") + Create("TABLE", "t7")
                                                     : Create("TABLE", "other.t7"));
        const std::string other = statements + (mysql ? Use("second") + Create("TABLE", "t5000")
                                                      : Create("TABLE", "other.t5000"));
        const std::string met = mysql ? "table t7 of the databases first and second"
                                      : "table t7 of the schemas public and other";
        SCOPED_TRACE(mysql ? "from the MySQL family" : "PostgreSQL into the MySQL family");
        EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(Tree(same), direction), met);
        EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(Parts(Tree(same)), direction), met);
        EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(Tree(other), direction), "");
    }
}

} // namespace

namespace {

std::string CreateDatabase(const std::string& database, bool ifNotExists)
{
    return "<script_statement><sql_statement><create_database_statement><T__CREATE type=\"TOKEN\">CREATE</T__CREATE>"
           "<database_word><T__DATABASE type=\"TOKEN\">DATABASE</T__DATABASE></database_word>" +
           std::string(ifNotExists ? "<T__IF type=\"TOKEN\">IF</T__IF><T__NOT type=\"TOKEN\">NOT</T__NOT>"
                                     "<T__EXISTS type=\"TOKEN\">EXISTS</T__EXISTS>"
                                   : "") +
           "<identifier><T__QUOTED_IDENT type=\"TOKEN\">" + database +
           "</T__QUOTED_IDENT></identifier><database_options><session_words><identifier><T__IDENT type=\"TOKEN\">"
           "utf8mb4</T__IDENT></identifier></session_words></database_options></create_database_statement>"
           "</sql_statement></script_statement>";
}

} // namespace

// Two databases of names apart, created afresh, are several; one created
// twice, or in another case, is one; one created IF NOT EXISTS is none the
// script creates; the name is the statement's, never one of its options.
TEST(ScriptPlacement, SeveralDatabasesAreThoseOfNamesApartTheScriptCreates)
{
    struct Case {
        const char* label;
        std::string tree;
        bool several;
    };
    const Case cases[] = {
        {"none", Create("TABLE", "t"), false},
        {"one", CreateDatabase("`a`", true) + Use("`a`") + Create("TABLE", "t"), false},
        {"one twice, in two cases", CreateDatabase("`a`", false) + CreateDatabase("A", true), false},
        {"two", CreateDatabase("`a`", false) + Use("`a`") + CreateDatabase("`b`", false) + Use("`b`"), true},
        // IF NOT EXISTS takes a database the target holds for the
        // script's: none the script creates (mariadb-dump --databases).
        {"two, one of them IF NOT EXISTS", CreateDatabase("`a`", true) + Use("`a`") + CreateDatabase("`b`", false) +
                                               Use("`b`"),
         false},
        {"two IF NOT EXISTS", CreateDatabase("`a`", true) + CreateDatabase("`b`", true), false},
        {"two USEs, one created", CreateDatabase("`a`", true) + Use("`a`") + Use("`b`"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scriptplacement::CreatesSeveralDatabases("<SQL>" + c.tree + "</SQL>"), c.several) << c.label;
        EXPECT_EQ(scriptplacement::CreatesSeveralDatabases(Parts("<SQL>" + c.tree + "</SQL>")), c.several) << c.label;
    }
}

// The CREATE TABLEs and REFERENCES without a database get the one of the
// USE in force, if the script creates it: none before the first USE, none
// after a USE of another database, a qualified name kept as it is.
TEST(ScriptPlacement, TablesWithoutADatabaseGetTheOneOfTheirUse)
{
    const std::string references = "<references_clause><T__REFERENCES type=\"TOKEN\">REFERENCES</T__REFERENCES>" +
                                   Name("t") + "</references_clause>";
    const std::string tree = "<SQL>" + Create("TABLE", "first") + CreateDatabase("`a`", false) + CreateDatabase("`b`", false) +
                             Use("`a`") + Create("TABLE", "t") + Use("`victim`") + Create("TABLE", "u") + Use("`b`") +
                             Create("TABLE", "x.v") + references + "</SQL>";
    const std::string qualified = scriptplacement::QualifiedByUse(tree);
    const std::string byA = "<name><identifier><T__QUOTED_IDENT type=\"TOKEN\">`a`</T__QUOTED_IDENT></identifier>"
                            "<T__DOT type=\"TOKEN\">.</T__DOT><identifier><T__IDENT type=\"TOKEN\">";
    const std::string byB = "<name><identifier><T__QUOTED_IDENT type=\"TOKEN\">`b`</T__QUOTED_IDENT></identifier>"
                            "<T__DOT type=\"TOKEN\">.</T__DOT><identifier><T__IDENT type=\"TOKEN\">";
    EXPECT_NE(qualified.find(Name("first")), std::string::npos) << qualified;
    EXPECT_NE(qualified.find(byA + "t</T__IDENT>"), std::string::npos) << qualified;
    // A USE of a database the script does not create changes nothing.
    EXPECT_NE(qualified.find(byA + "u</T__IDENT>"), std::string::npos) << qualified;
    EXPECT_NE(qualified.find(Name("x.v")), std::string::npos) << qualified;
    EXPECT_NE(qualified.find(byB + "t</T__IDENT>"), std::string::npos) << qualified;
    // The rules read which CREATE DATABASE and USE statements place the
    // schemas by a mark of each: two of each here, the USE of victim none.
    const auto marks = [](const std::string& text, const std::string& close) {
        int n = 0;
        for (std::size_t at = text.find("<schema_apart/>" + close); at != std::string::npos;
             at = text.find("<schema_apart/>" + close, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(marks(qualified, "</create_database_statement>"), 2) << qualified;
    EXPECT_EQ(marks(qualified, "</session_statement>"), 2) << qualified;
    // Read again, the tree stays as it is.
    EXPECT_EQ(scriptplacement::QualifiedByUse(qualified), qualified);
    // The client's \u changes the database as a USE does, its argument
    // back-quoted or bare, and is marked where the script creates that
    // database; a \u of another one, or another command, changes nothing.
    const auto command = [](const std::string& text) {
        return "<meta_command><T__META_COMMAND type=\"TOKEN\">" + text + "</T__META_COMMAND></meta_command>";
    };
    const std::string changes = scriptplacement::QualifiedByUse(
        "<SQL>" + CreateDatabase("`a`", false) + CreateDatabase("`b``c`", false) + Use("`a`") + command("\\u `b``c`") +
        Create("TABLE", "t") + command("\\u victim") + Create("TABLE", "u") + command("\\T a") + command("\\u a") +
        Create("TABLE", "v") + "</SQL>");
    const std::string byBc = "<name><identifier><T__QUOTED_IDENT type=\"TOKEN\">`b``c`</T__QUOTED_IDENT></identifier>"
                             "<T__DOT type=\"TOKEN\">.</T__DOT><identifier><T__IDENT type=\"TOKEN\">";
    EXPECT_NE(changes.find(byBc + "t</T__IDENT>"), std::string::npos) << changes;
    EXPECT_NE(changes.find(byBc + "u</T__IDENT>"), std::string::npos) << changes;
    EXPECT_NE(changes.find(byA + "v</T__IDENT>"), std::string::npos) << changes;
    EXPECT_EQ(marks(changes, "</meta_command>"), 2) << changes;
    EXPECT_EQ(scriptplacement::QualifiedByUse(changes), changes);
    // The USE's line stays with the USE: the statements it qualifies keep
    // their own.
    std::string lined = Use("`a`");
    lined.replace(lined.find("<T__QUOTED_IDENT type=\"TOKEN\">"), 30, "<T__QUOTED_IDENT type=\"TOKEN\" line=\"7\">");
    const std::string once = scriptplacement::QualifiedByUse("<SQL>" + CreateDatabase("`a`", false) +
                                                             CreateDatabase("`b`", false) + lined + Create("TABLE", "t") +
                                                             "</SQL>");
    EXPECT_NE(once.find(byA + "t</T__IDENT>"), std::string::npos) << once;
    EXPECT_EQ(once.find("line=\"7\""), once.rfind("line=\"7\"")) << once;
    // A name with a database the script creates (in any case) is marked
    // too, so that the rules keep its qualifier; one with another database
    // is not, and the rules place or flag it.
    const std::string named = scriptplacement::QualifiedByUse("<SQL>" + CreateDatabase("`a`", false) +
                                                              CreateDatabase("`b`", false) + Create("TABLE", "B.w") +
                                                              Create("TABLE", "victim.w") + "</SQL>");
    const std::string ofB = Name("B.w");
    EXPECT_NE(named.find(ofB.substr(0, ofB.size() - 7) + "<schema_apart/></name>"), std::string::npos) << named;
    EXPECT_NE(named.find(Name("victim.w")), std::string::npos) << named;
    EXPECT_EQ(scriptplacement::QualifiedByUse(named), named);
}

namespace {

std::string CreateSchema(const std::string& schema)
{
    return "<script_statement><sql_statement><create_database_statement><T__CREATE type=\"TOKEN\">CREATE</T__CREATE>"
           "<database_word><T__SCHEMA type=\"TOKEN\">SCHEMA</T__SCHEMA></database_word><identifier><T__IDENT "
           "type=\"TOKEN\">" +
           schema + "</T__IDENT></identifier><database_options/></create_database_statement></sql_statement></script_statement>";
}

} // namespace

// pg_dump's schemas into the MySQL family: apart where the tables stand in
// two or more schemas and the script creates one of them; then each name
// whose first part is such a schema is marked, public's and another
// schema's are not.
TEST(ScriptPlacement, SchemasAScriptCreatesArePlacedApartByMarkedNames)
{
    struct Case {
        const char* label;
        std::string tree;
        bool apart;
    };
    const Case cases[] = {
        {"public alone", Create("TABLE", "public.t") + Create("TABLE", "u"), false},
        {"one schema it creates", CreateSchema("s") + Create("TABLE", "s.t"), false},
        {"a schema it creates beside public", CreateSchema("s") + Create("TABLE", "public.t") + Create("TABLE", "s.t"), true},
        {"beside an unqualified view", CreateSchema("s") + Create("VIEW", "v") + Create("TABLE", "s.t"), true},
        {"two schemas it does not create", Create("TABLE", "a.t") + Create("TABLE", "b.t"), false},
        {"public created", CreateSchema("public") + Create("TABLE", "public.t") + Create("TABLE", "b.t"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scriptplacement::PlacesSchemasApart("<SQL>" + c.tree + "</SQL>"), c.apart) << c.label;
        EXPECT_EQ(scriptplacement::PlacesSchemasApart(Parts("<SQL>" + c.tree + "</SQL>")), c.apart) << c.label;
    }

    const std::string tree = "<SQL>" + CreateSchema("s") + Create("TABLE", "public.t") + Create("TABLE", "s.t") +
                             Create("TABLE", "vs.t") + "</SQL>";
    const std::string marked = scriptplacement::SchemasMarkedApart(tree);
    const std::string mark = "<schema_apart/></name>";
    EXPECT_NE(marked.find(Name("public.t")), std::string::npos) << marked;
    EXPECT_NE(marked.find(Name("vs.t")), std::string::npos) << marked;
    const std::string own = Name("s.t");
    EXPECT_NE(marked.find(own.substr(0, own.size() - 7) + mark), std::string::npos) << marked;
    EXPECT_EQ(marked.find(mark), marked.rfind(mark)) << marked;
    EXPECT_EQ(scriptplacement::SchemasMarkedApart(marked), marked);

    // Placed so, the t of the schema it creates meets no other t; the t of
    // a schema it does not create still meets public's in the run's
    // database.
    const std::string own_t = "<SQL>" + CreateSchema("s") + Create("TABLE", "public.t") + Create("TABLE", "s.t") + "</SQL>";
    EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(own_t, Direction::PostgreSqlToMySqlFamily, true), "");
    EXPECT_NE(scriptplacement::SameNameInTwoPlaces(own_t, Direction::PostgreSqlToMySqlFamily, false), "");
    EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(tree, Direction::PostgreSqlToMySqlFamily, true),
              "table t of the schemas public and vs");
    EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(Parts(tree), Direction::PostgreSqlToMySqlFamily, true),
              "table t of the schemas public and vs");
    EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(Parts(own_t), Direction::PostgreSqlToMySqlFamily, true), "");
}

// What the parts keep of a script of many CREATE TABLEs is each table's
// name, not each token with its attributes: a long script's parts stay a
// few tens of bytes a table, and the questions answer of them as of the
// whole text, names with escapes, quotes, blanks and a dot in quotes
// included.
TEST(ScriptPlacement, ThePartsOfManyCreateTablesKeepTheirNamesAlone)
{
    const auto lined = [](std::string tree, int line) {
        const std::string attribute = " line=\"" + std::to_string(line) + "\"";
        for (std::size_t at = tree.find("type=\"TOKEN\""); at != std::string::npos; at = tree.find("type=\"TOKEN\"", at + 1))
            tree.insert(at + 12, attribute);
        return tree;
    };
    struct Case {
        const char* label;
        Direction direction;
        std::string last;  // the script's last statements
        std::string met;
    };
    const Case cases[] = {
        {"a name of an escaped text", Direction::FromMySqlFamily,
         Use("`b`") + Create("TABLE", "`a&amp;b`") + Use("`c`") + Create("VIEW", "`A&amp;B`"),
         "table a&b of the databases b and c"},
        {"blanks in a name", Direction::PostgreSqlToMySqlFamily,
         Create("TABLE", "public.t1") + Create("TABLE", "other . t1"), "table t1 of the schemas public and other"},
        {"a dot in quotes is the name's own", Direction::PostgreSqlToMySqlFamily,
         Create("TABLE", "\"other.t1\"") + Create("TABLE", "public.t1"), ""},
        {"a USE after its blanks is no USE", Direction::FromMySqlFamily,
         "<session_statement><T__SPACE type=\"TOKEN\"> </T__SPACE><T__USE type=\"TOKEN\">USE</T__USE>"
         "<identifier><T__IDENT type=\"TOKEN\">z</T__IDENT></identifier></session_statement>" +
             Create("TABLE", "t2"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool mysql = c.direction == Direction::FromMySqlFamily;
        std::string statements = mysql ? Use("first") : "";
        for (int i = 0; i < 2000; ++i)
            statements += lined(Create("TABLE", (mysql ? "t" : "public.t") + std::to_string(i + 2)), i + 1);
        const std::string tree = Tree(statements + lined(c.last, 3000));
        const std::string parts = Parts(tree);
        EXPECT_LT(parts.size(), 2000u * 80) << parts.substr(0, 400);
        EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(tree, c.direction), c.met);
        EXPECT_EQ(scriptplacement::SameNameInTwoPlaces(parts, c.direction), c.met);
    }
    const std::string schemas = Tree(CreateSchema("s") + lined(Create("TABLE", "public.t") + Create("TABLE", "s.t"), 9));
    EXPECT_TRUE(scriptplacement::PlacesSchemasApart(Parts(schemas)));
    const std::string databases = "<SQL>" + lined(CreateDatabase("`a`", false) + CreateDatabase("`b`", false), 4) + "</SQL>";
    EXPECT_TRUE(scriptplacement::CreatesSeveralDatabases(Parts(databases)));
}
