/*
 * Supplies catalogue queries for PostgreSQL and MySQL-family sources and turns result documents
 * into warnings and scan filters. The queries are fixed texts without parameters; where a parser
 * here reads their rows, it looks the columns up by alias, so an alias and its lookup have to
 * change together. ParseResultRows() splits a document into one map per row. ParseNotConverted()
 * makes objects of these maps, which NotConvertedText() reports, and InheritedRowFilters() works
 * out from PostgresInheritanceQuery()'s rows what a parent table's scan has to skip. No state is
 * kept between calls.
 */
#include "reading/structure/NotConverted.h"

#include "ddl/writers/conventions/WriterConventions.h"
#include "xml/XmlEntities.h"

namespace reading {

// One UNION ALL branch per kind of object; the first branch's aliases name the columns for all of
// them. An aggregate is named with its argument types, so overloads stay apart. The rule "_RETURN"
// is how PostgreSQL stores a view itself, and a composite type counts only with relkind 'c', since
// every table has a row type as well. indnullsnotdistinct is read through to_jsonb() because a
// server whose catalogue lacks that column then gives NULL, which drops the row, where a direct
// reference would fail the whole query. The LIKE patterns escape the underscore, which would
// otherwise match any character.
const char* PostgresNotConvertedQuery()
{
    // Each branch names the catalogue row (classid, objid) of its object, so
    // that the objects an extension brought along, which the extension
    // creates again on the target, are left out once for all.
    return "SELECT o.kind, o.schema_name, o.object_name, o.note FROM ("
           "SELECT 'pg_catalog.pg_proc'::pg_catalog.regclass AS classid, p.oid AS objid,"
           " CASE p.prokind WHEN 'a' THEN 'aggregate' ELSE 'window function' END AS kind, n.nspname AS schema_name,"
           " p.proname || '(' || pg_catalog.pg_get_function_identity_arguments(p.oid) || ')' AS object_name,"
           " '' AS note FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
           " WHERE p.prokind IN ('a', 'w')"
           " UNION ALL SELECT 'pg_catalog.pg_rewrite'::pg_catalog.regclass, r.oid, 'rule', n.nspname,"
           " c.relname || '.' || r.rulename, '' FROM pg_catalog.pg_rewrite r"
           " JOIN pg_catalog.pg_class c ON c.oid = r.ev_class JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
           " WHERE r.rulename <> '_RETURN'"
           " UNION ALL SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid,"
           " CASE WHEN c.relispartition THEN 'partition' ELSE 'table inheritance' END, n.nspname, c.relname,"
           " CASE WHEN c.relispartition THEN 'of ' ELSE 'inherits ' END || pn.nspname || '.' || pc.relname"
           " FROM pg_catalog.pg_inherits i JOIN pg_catalog.pg_class c ON c.oid = i.inhrelid"
           " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace JOIN pg_catalog.pg_class pc ON pc.oid = i.inhparent"
           " JOIN pg_catalog.pg_namespace pn ON pn.oid = pc.relnamespace WHERE c.relkind IN ('r', 'p')"
           " UNION ALL SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, 'materialized view', n.nspname,"
           " c.relname, 'arrives as a plain view: its rows are computed at each read, its indexes are left out'"
           " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'm'"
           " UNION ALL SELECT 'pg_catalog.pg_type'::pg_catalog.regclass, t.oid,"
           " CASE t.typtype WHEN 'e' THEN 'enum type' WHEN 'r' THEN 'range type' ELSE 'composite type' END, n.nspname,"
           " t.typname, CASE WHEN t.typtype = 'e' THEN (SELECT pg_catalog.string_agg(pg_catalog.quote_literal(e.enumlabel),"
           " ', ' ORDER BY e.enumsortorder) FROM pg_catalog.pg_enum e WHERE e.enumtypid = t.oid) ELSE '' END"
           " FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace"
           " LEFT JOIN pg_catalog.pg_class tc ON tc.oid = t.typrelid"
           " WHERE t.typtype IN ('e', 'r') OR (t.typtype = 'c' AND tc.relkind = 'c')"
           // A column of a collation the source's DBA created: another
           // family has no such collation (PostgreSQL into PostgreSQL
           // makes it, and the reader leaves these rows out).
           " UNION ALL SELECT 'pg_catalog.pg_collation'::pg_catalog.regclass, co.oid, 'column collation', n.nspname,"
           " c.relname || '.' || a.attname, 'of ' || cn.nspname || '.' || co.collname || ', which the target has not:"
           " the column takes its table''s' FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
           " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace JOIN pg_catalog.pg_collation co ON co.oid ="
           " a.attcollation JOIN pg_catalog.pg_namespace cn ON cn.oid = co.collnamespace WHERE a.attnum > 0 AND NOT"
           " a.attisdropped AND c.relkind IN ('r', 'p') AND cn.nspname <> 'pg_catalog'"
           // A comment of a table, a column or a sequence that holds a
           // character beyond U+FFFF: the MySQL family keeps comments in
           // three-byte UTF-8 and makes such a character a '?' (a
           // PostgreSQL target keeps it, and the reader leaves these rows
           // out). ascii() gives a character's code point in a UTF-8
           // database, a byte's value in any other, where none is beyond.
           " UNION ALL SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, 'comment character', n.nspname,"
           " c.relname || CASE WHEN d.objsubid > 0 THEN '.' || a.attname ELSE '' END, 'holds a character beyond"
           " U+FFFF, which the MySQL family cannot keep in a comment: it is written as ''?''' FROM"
           " pg_catalog.pg_description d JOIN pg_catalog.pg_class c ON c.oid = d.objoid JOIN pg_catalog.pg_namespace n"
           " ON n.oid = c.relnamespace LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum ="
           " d.objsubid WHERE d.classoid = 'pg_catalog.pg_class'::pg_catalog.regclass AND c.relkind IN ('r', 'p', 'S')"
           " AND (d.objsubid = 0 OR (a.attnum > 0 AND NOT a.attisdropped)) AND EXISTS (SELECT 1 FROM"
           " pg_catalog.regexp_split_to_table(d.description, '') ch WHERE pg_catalog.ascii(ch) > 65535)"
           // The properties of tables, views and their parts that the
           // table and view writers do not carry: an UNLOGGED table, a
           // relation's storage parameters (its TOAST table's too) and a
           // view's options (its check option, security_barrier,
           // security_invoker), a check that is
           // NO INHERIT, a unique constraint whose NULLs are not distinct
           // (made a unique index of the same rows), extended statistics, a
           // trigger that is not enabled as triggers are by default.
           " UNION ALL SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, 'unlogged table', n.nspname, c.relname,"
           " 'is UNLOGGED: the target''s table is logged' FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
           " ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') AND c.relpersistence = 'u'"
           " UNION ALL SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, CASE c.relkind WHEN 'v' THEN"
           " 'view option' ELSE 'storage parameter' END, n.nspname, c.relname, 'WITH (' ||"
           " pg_catalog.array_to_string(c.reloptions || ARRAY(SELECT 'toast.' || o FROM pg_catalog.unnest(tc.reloptions)"
           " o), ', ') || ') is not carried' FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid ="
           " c.relnamespace LEFT JOIN pg_catalog.pg_class tc ON tc.oid = c.reltoastrelid WHERE c.relkind IN ('r', 'p',"
           " 'v') AND (c.reloptions IS NOT NULL OR tc.reloptions IS NOT NULL)"
           " UNION ALL SELECT 'pg_catalog.pg_constraint'::pg_catalog.regclass, k.oid, 'check constraint', n.nspname,"
           " c.relname || '.' || k.conname, 'is NO INHERIT: the target''s check holds for the table''s children too'"
           " FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid = k.conrelid JOIN"
           " pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE k.contype = 'c' AND k.connoinherit"
           " UNION ALL SELECT 'pg_catalog.pg_constraint'::pg_catalog.regclass, k.oid, 'unique constraint', n.nspname,"
           " c.relname || '.' || k.conname, 'is NULLS NOT DISTINCT: it is made a unique index that refuses the same"
           " rows, not a constraint (ON CONFLICT ON CONSTRAINT does not find it)' FROM pg_catalog.pg_constraint k JOIN"
           " pg_catalog.pg_class c ON c.oid = k.conrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
           " JOIN pg_catalog.pg_index x ON x.indexrelid = k.conindid WHERE k.contype = 'u' AND"
           " (pg_catalog.to_jsonb(x)->>'indnullsnotdistinct')::boolean"
           " UNION ALL SELECT 'pg_catalog.pg_statistic_ext'::pg_catalog.regclass, st.oid, 'extended statistics',"
           " n.nspname, c.relname || '.' || st.stxname, 'is not carried' FROM pg_catalog.pg_statistic_ext st JOIN"
           " pg_catalog.pg_class c ON c.oid = st.stxrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
           " UNION ALL SELECT 'pg_catalog.pg_trigger'::pg_catalog.regclass, tg.oid, 'trigger state', n.nspname,"
           " c.relname || '.' || tg.tgname, CASE tg.tgenabled WHEN 'D' THEN 'is disabled' WHEN 'R' THEN 'fires on"
           " replicas only (ENABLE REPLICA)' ELSE 'fires always (ENABLE ALWAYS)' END || ': the target''s trigger is"
           " enabled as triggers are by default' FROM pg_catalog.pg_trigger tg JOIN pg_catalog.pg_class c ON c.oid ="
           " tg.tgrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE NOT tg.tgisinternal AND"
           " tg.tgenabled <> 'O'"
           " UNION ALL SELECT 'pg_catalog.pg_policy'::pg_catalog.regclass, pol.oid, 'row security policy', n.nspname,"
           " c.relname || '.' || pol.polname, '' FROM pg_catalog.pg_policy pol"
           " JOIN pg_catalog.pg_class c ON c.oid = pol.polrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
           ") o WHERE o.schema_name NOT IN ('pg_catalog', 'information_schema', 'pg_toast')"
           " AND o.schema_name NOT LIKE 'pg\\_temp%' AND o.schema_name NOT LIKE 'pg\\_toast\\_temp%'"
           " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = o.classid AND d.objid = o.objid"
           " AND d.deptype = 'e') ORDER BY 1, 2, 3";
}

// STATISTICS has one row per index column, which the grouping folds into one row per index. The
// WHERE runs before the grouping, so a prefix key's note names only its shortened columns: KEY k
// (a(10), b) on table t gives "prefix key", "t.k" and "the first 10 characters of a". The index
// type is tested before SUB_PART, so a FULLTEXT or SPATIAL index is reported under its type even
// where SUB_PART is set.
const char* MySqlNotConvertedQuery()
{
    return "SELECT CASE WHEN s.INDEX_TYPE IN ('FULLTEXT', 'SPATIAL') THEN CONCAT(LOWER(s.INDEX_TYPE), ' index')"
           " ELSE 'prefix key' END AS kind, s.TABLE_SCHEMA AS schema_name, CONCAT(s.TABLE_NAME, '.', s.INDEX_NAME)"
           " AS object_name, CASE WHEN s.INDEX_TYPE IN ('FULLTEXT', 'SPATIAL') THEN CONCAT('on ',"
           " GROUP_CONCAT(s.COLUMN_NAME ORDER BY s.SEQ_IN_INDEX SEPARATOR ', ')) ELSE GROUP_CONCAT(CASE WHEN"
           " s.SUB_PART IS NOT NULL THEN CONCAT('the first ', s.SUB_PART, ' characters of ', s.COLUMN_NAME) END"
           " ORDER BY s.SEQ_IN_INDEX SEPARATOR ', ') END AS note FROM information_schema.STATISTICS s"
           " WHERE (s.INDEX_TYPE IN ('FULLTEXT', 'SPATIAL') OR s.SUB_PART IS NOT NULL)"
           " AND s.TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')"
           " GROUP BY s.TABLE_SCHEMA, s.TABLE_NAME, s.INDEX_NAME, s.INDEX_TYPE ORDER BY 1, 2, 3";
}

// The first branch compares a column with its table, the second a table with its database, so a
// column that merely follows its table's collation appears through the table's row alone. Names
// are joined as BINARY, which keeps apart tables whose names differ only in case. A column whose
// check is exactly json_valid() of itself is left out: that is how MariaDB stores a JSON column,
// whose collation comes with the type. Columns a and b of latin1_bin in a utf8mb4 table t make one
// row named "t.a, b", and COUNT(*) picks the plural wording.
const char* MySqlColumnCollationQuery()
{
    // One row per table and collation: the columns of a collation other
    // than their table's, named together; and a table whose own collation
    // is not its database's, which its columns of no collation of their own
    // follow.
    return "SELECT 'column collation' AS kind, c.TABLE_SCHEMA AS schema_name, CONCAT(c.TABLE_NAME, '.',"
           " GROUP_CONCAT(c.COLUMN_NAME ORDER BY c.ORDINAL_POSITION SEPARATOR ', ')) AS object_name, CONCAT('of ',"
           " c.COLLATION_NAME, ', which PostgreSQL has not: ', IF(COUNT(*) > 1, 'the columns take', 'the column"
           " takes'), ' the database''s') AS note FROM information_schema.COLUMNS c JOIN information_schema.TABLES t"
           " ON BINARY t.TABLE_SCHEMA = BINARY c.TABLE_SCHEMA AND BINARY t.TABLE_NAME = BINARY c.TABLE_NAME"
           " WHERE t.TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED') AND c.COLLATION_NAME IS NOT NULL AND c.COLLATION_NAME <> t.TABLE_COLLATION"
           " AND c.TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')"
           " AND NOT EXISTS (SELECT 1 FROM information_schema.CHECK_CONSTRAINTS k WHERE BINARY k.CONSTRAINT_SCHEMA ="
           " BINARY c.TABLE_SCHEMA AND BINARY k.TABLE_NAME = BINARY c.TABLE_NAME AND k.CHECK_CLAUSE ="
           " CONCAT('json_valid(`', REPLACE(c.COLUMN_NAME, '`', '``'), '`)'))"
           " GROUP BY c.TABLE_SCHEMA, c.TABLE_NAME, c.COLLATION_NAME"
           " UNION ALL SELECT 'table collation', t.TABLE_SCHEMA, t.TABLE_NAME, CONCAT('of ', t.TABLE_COLLATION,"
           " ', which PostgreSQL has not: its columns take the database''s') FROM information_schema.TABLES t JOIN"
           " information_schema.SCHEMATA s ON BINARY s.SCHEMA_NAME = BINARY t.TABLE_SCHEMA WHERE t.TABLE_TYPE IN"
           " ('BASE TABLE', 'SYSTEM VERSIONED') AND t.TABLE_COLLATION IS NOT NULL AND t.TABLE_COLLATION <> s.DEFAULT_COLLATION_NAME"
           " AND t.TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')"
           " ORDER BY 1, 2, 3";
}


// Finds the functions that column defaults, constraints, rewrite rules (views among them) and
// types depend on, from pg_depend and not from any source text. before_types is 1 when at least
// one dependent is a type or a constraint of a domain (contypid is not 0), since max() runs over
// all dependents: a function used by a column default (0) and by a domain's check (1) gives 1.
// Grouping is by schema and name, so overloads share one row.
const char* PostgresFunctionsCalledByTablesQuery()
{
    return "SELECT n.nspname AS schema_name, p.proname AS function_name, pg_catalog.max(CASE WHEN d.classid ="
           " 'pg_catalog.pg_type'::pg_catalog.regclass OR EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE"
           " d.classid = 'pg_catalog.pg_constraint'::pg_catalog.regclass AND k.oid = d.objid AND k.contypid <> 0)"
           " THEN 1 ELSE 0 END) AS before_types FROM pg_catalog.pg_depend d"
           " JOIN pg_catalog.pg_proc p ON p.oid = d.refobjid JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
           " WHERE d.refclassid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND d.classid IN"
           " ('pg_catalog.pg_attrdef'::pg_catalog.regclass, 'pg_catalog.pg_constraint'::pg_catalog.regclass,"
           " 'pg_catalog.pg_rewrite'::pg_catalog.regclass, 'pg_catalog.pg_type'::pg_catalog.regclass)"
           " AND n.nspname NOT IN ('pg_catalog', 'information_schema') GROUP BY 1, 2 ORDER BY 1, 2";
}

// MySQL keeps no dependency of views on functions that could be joined here, so the stored view
// text is searched. That text quotes identifiers in backticks, and the pattern includes both
// backticks and the opening parenthesis: for a function f, neither a column `f` nor a call of
// `f2`( matches. A backtick within a name is doubled, as in the view's text. The match is by name
// alone, so functions of the same name in two schemas are both returned; DISTINCT folds a function
// that several views call.
const char* MySqlFunctionsCalledByViewsQuery()
{
    return "SELECT DISTINCT r.ROUTINE_SCHEMA AS schema_name, r.ROUTINE_NAME AS function_name FROM"
           " information_schema.ROUTINES r JOIN information_schema.VIEWS v ON LOCATE(CONCAT('`',"
           " REPLACE(r.ROUTINE_NAME, '`', '``'), '`('), v.VIEW_DEFINITION) > 0 WHERE r.ROUTINE_TYPE = 'FUNCTION'"
           " AND r.ROUTINE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys') ORDER BY 1, 2";
}

// Selects the columns whose ENUM or SET labels, or whose quoted default, contain a question mark.
// In LIKE the question mark is an ordinary character; only % and _ are wildcards. CHAR(39) is the
// single quote, so a default has to begin and end with one: '?' in quotes qualifies, an expression
// such as concat('?', 1) does not. Generated columns are skipped.
const char* MySqlMarkedTextsQuery()
{
    return "SELECT c.TABLE_SCHEMA AS schema_name, c.TABLE_NAME AS table_name, c.COLUMN_NAME AS column_name,"
           " c.COLUMN_TYPE AS column_type, c.COLUMN_DEFAULT AS column_default FROM information_schema.COLUMNS c"
           " WHERE c.TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')"
           " AND c.IS_GENERATED = 'NEVER' AND ((c.DATA_TYPE IN ('enum', 'set') AND c.COLUMN_TYPE LIKE '%?%')"
           " OR c.COLUMN_DEFAULT LIKE CONCAT(CHAR(39), '%?%', CHAR(39))) ORDER BY 1, 2, 3";
}

// Removes check_option and security_invoker from a note of the form that
// PostgresNotConvertedQuery() writes for relation options. "WITH (check_option=local,
// security_barrier=true) is not carried" becomes "WITH (security_barrier=true) is not carried";
// with check_option=local alone the result is empty, meaning that nothing remains to report. A
// note of any other form comes back unchanged.
std::string ViewOptionsLeftOut(const std::string& note)
{
    // Both have to match the text around the option list in PostgresNotConvertedQuery() to the
    // letter; if only one side changes, every note passes through unfiltered.
    static const std::string head = "WITH (";
    static const std::string tail = ") is not carried";
    // The length is tested first, because the subtraction below would wrap around for a note
    // shorter than the tail.
    if (note.size() < head.size() + tail.size() || note.compare(0, head.size(), head) != 0 ||
        note.compare(note.size() - tail.size(), tail.size(), tail) != 0)
        return note;
    // A view's options are words of PostgreSQL's with values of words
    // (check_option=local, security_barrier=true): ", " parts them.
    const std::string list = note.substr(head.size(), note.size() - head.size() - tail.size());
    std::string kept;
    // The last option has no separator behind it: end is then the list's size and from moves past
    // it, which ends the loop. An empty list makes one pass that adds nothing.
    for (std::size_t from = 0; from <= list.size();) {
        std::size_t end = list.find(", ", from);
        if (end == std::string::npos)
            end = list.size();
        const std::string option = list.substr(from, end - from);
        // 13 and 17 are the lengths of the two prefixes, equals sign included, so an option whose
        // name merely begins alike is kept. compare() clips to a shorter option, which then counts
        // as different.
        if (option.compare(0, 13, "check_option=") != 0 && option.compare(0, 17, "security_invoker=") != 0)
            kept += (kept.empty() ? "" : ", ") + option;
        from = end + 2;
    }
    return kept.empty() ? std::string() : head + kept + tail;
}

// Reads the document by plain text search, without an XML parser, and relies on the form of one
// self-closing Row element per result row with its columns as double-quoted attributes. Text
// without a row gives an empty list. A row such as <Row kind="rule" note="" /> becomes {kind:
// rule, note: empty}, so an empty value is present while an absent column has no entry at all.
std::vector<std::map<std::string, std::string>> ParseResultRows(const std::string& result)
{
    std::vector<std::map<std::string, std::string>> rows;
    // The space in the pattern keeps a longer element name that starts with Row from matching. The
    // search resumes behind the end of the row just read, because row is set to that position at
    // the bottom of the loop.
    for (std::size_t row = result.find("<Row "); row != std::string::npos; row = result.find("<Row ", row + 1)) {
        const std::size_t end = result.find("/>", row);
        // A row that is cut off ends the reading; the rows before it are still returned.
        if (end == std::string::npos)
            break;
        std::map<std::string, std::string> attributes;
        // Values hold no quote of their own (it comes as an entity).
        for (std::size_t at = row + 5; at < end;) {
            const std::size_t equals = result.find("=\"", at);
            // Either no attribute is left or the next one found belongs to a later row; without
            // the comparison with end, this row would take over its neighbour's values.
            if (equals == std::string::npos || equals >= end)
                break;
            const std::size_t close = result.find('"', equals + 2);
            if (close == std::string::npos || close > end)
                break;
            std::string name = result.substr(at, equals - at);
            // The cut starts right behind the previous closing quote, so the name still carries
            // the space that separates the attributes.
            name.erase(0, name.find_first_not_of(' '));
            // Whole: a line break, tab or carriage return of a catalogue text
            // comes as a character reference, not as itself.
            attributes[name] = Vqe::XmlTextDecoded(result.substr(equals + 2, close - equals - 2));
            at = close + 1;
        }
        rows.push_back(std::move(attributes));
        row = end;
    }
    return rows;
}

// Keeps the order of the rows, which the queries sort by kind, schema and name.
std::vector<NotConvertedObject> ParseNotConverted(const std::string& result)
{
    std::vector<NotConvertedObject> objects;
    for (auto& attributes : ParseResultRows(result)) {
        // operator[] gives an empty string for a column that the row does not have, so a result
        // without a note column still yields objects.
        NotConvertedObject object{attributes["kind"], attributes["schema_name"], attributes["object_name"],
                                  attributes["note"]};
        // A row without a kind describes no object and could not be counted by kind later.
        if (!object.kind.empty())
            objects.push_back(std::move(object));
    }
    return objects;
}

// Gives one row per direct parent and child; InheritedRowFilters() builds the deeper levels from
// these pairs. Partitions are left out, and the parent has to be an ordinary table (relkind 'r').
// The oid is cast to text and ends up in a tableoid condition.
const char* PostgresInheritanceQuery()
{
    return "SELECT pn.nspname AS parent_schema, pc.relname AS parent_name, n.nspname AS child_schema,"
           " c.relname AS child_name, c.oid::text AS child_oid FROM pg_catalog.pg_inherits i"
           " JOIN pg_catalog.pg_class c ON c.oid = i.inhrelid"
           " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace JOIN pg_catalog.pg_class pc ON pc.oid = i.inhparent"
           " JOIN pg_catalog.pg_namespace pn ON pn.oid = pc.relnamespace"
           " WHERE pc.relkind = 'r' AND NOT c.relispartition ORDER BY 1, 2, 3, 4";
}

// A plain SELECT on a PostgreSQL parent also returns its descendants' rows, so a descendant that
// is exported itself would deliver them twice. For each exported table the result holds "ONLY"
// when all its descendants are covered by other exports, a tableoid condition when some are, and
// no entry when none is. With children a (oid 101, exported) and b (not exported), parent p gets
// "tableoid NOT IN (101)": b's rows still arrive through p. `exported` holds (schema, name) pairs
// as the catalogue spells them.
std::map<std::pair<std::string, std::string>, std::string>
InheritedRowFilters(const std::string& result, const std::set<std::pair<std::string, std::string>>& exported)
{
    using Name = std::pair<std::string, std::string>;
    std::map<Name, std::vector<Name>> children;
    std::map<Name, std::string> oids;
    for (auto& row : ParseResultRows(result)) {
        const Name child{row["child_schema"], row["child_name"]};
        children[{row["parent_schema"], row["parent_name"]}].push_back(child);
        // An oid is digits only: anything else never reaches the SQL text.
        const std::string& oid = row["child_oid"];
        if (!oid.empty() && oid.find_first_not_of("0123456789") == std::string::npos)
            oids[child] = oid;
    }
    // Every table below a table (a multiple-inheritance child is met once).
    auto below = [&](const Name& top, bool stopAtExported, std::set<Name>& out, std::set<Name>* covered) {
        // count() comes first so that asking for a childless top adds no empty entry to the map.
        std::vector<Name> pending = children.count(top) ? children[top] : std::vector<Name>();
        while (!pending.empty()) {
            const Name next = pending.back();
            pending.pop_back();
            // A table reached by a second path is already in `out`; skipping it keeps its subtree
            // from being walked again and bounds the loop.
            if (!out.insert(next).second)
                continue;
            // The walk ends at an exported table, because that table's own export is responsible
            // for everything below it.
            if (stopAtExported && exported.count(next) && covered) {
                covered->insert(next);
                continue;
            }
            // operator[] may add an empty entry for a leaf here. That is harmless: an exported
            // leaf that then passes the count() test below has no descendants, `left` stays empty
            // and it gets no filter.
            for (const Name& grand : children[next])
                pending.push_back(grand);
        }
    };
    std::map<Name, std::string> filters;
    for (const Name& table : exported) {
        if (!children.count(table))
            continue;
        // `all` is everything that a plain scan of the table reads besides its own rows.
        std::set<Name> all;
        below(table, false, all, nullptr);
        // The nearest exported descendants and the tables their scans read.
        std::set<Name> walked, nearest, left;
        below(table, true, walked, &nearest);
        // An exported descendant is left out together with its whole subtree, exported or not,
        // since its own scan delivers those rows. If p has child a and a has child c, and only p
        // and a are exported, both a and c are left out of p's scan.
        for (const Name& descendant : nearest) {
            left.insert(descendant);
            below(descendant, false, left, nullptr);
        }
        if (left.empty())
            continue;
        // Decided before any oid is needed, so a fully covered tree gets its filter even where an
        // oid could not be read.
        if (left == all) {
            filters[table] = "ONLY";
            continue;
        }
        std::string list;
        bool complete = true;
        // The set is ordered by schema and name, so the same catalogue gives the same condition in
        // each run.
        for (const Name& name : left) {
            const auto oid = oids.find(name);
            if (oid == oids.end()) {
                complete = false;
                break;
            }
            list += (list.empty() ? "" : ", ") + oid->second;
        }
        // Without every oid no condition is sound: the plain scan keeps
        // every row.
        if (complete)
            filters[table] = "tableoid NOT IN (" + list + ")";
    }
    return filters;
}

// Builds one warning block: a line per object in the order given, then the totals by kind. An
// empty `schemas` means no restriction, not that nothing is wanted. The result is an empty string
// when no object remains, so a caller can write it out unconditionally.
std::string NotConvertedText(const std::vector<NotConvertedObject>& objects, const std::set<std::string>& schemas)
{
    std::string lines;
    std::map<std::string, std::size_t> counts;
    for (const NotConvertedObject& object : objects) {
        if (!schemas.empty() && !schemas.count(object.schema))
            continue;
        // Counted behind the schema test, so the totals agree with the lines listed.
        ++counts[object.kind];
        // Names from the catalogue are shown with their control characters
        // escaped: a line break in a name never starts a line of its own.
        lines += "\n  " + object.kind + " " + DDL::ShownName(object.schema + "." + object.name);
        // Aggregates, rules and policies come with an empty note; their line ends after the name,
        // without a colon.
        if (!object.note.empty())
            lines += ": " + DDL::ShownName(object.note);
    }
    if (lines.empty())
        return {};
    std::string count;
    // The map sorts the kinds by name: two enum types and one rule give "enum type 2, rule 1".
    for (const auto& [kind, n] : counts)
        count += (count.empty() ? "" : ", ") + kind + " " + std::to_string(n);
    // Each entry of `lines` begins with its own line break, so the heading ends at the colon
    // without one.
    return "\nWarning(conversion): objects of the source that this run does not convert (recreate them by hand on "
           "the target):" +
           lines + "\nNot converted, by kind: " + count + "\n";
}

} // namespace reading
