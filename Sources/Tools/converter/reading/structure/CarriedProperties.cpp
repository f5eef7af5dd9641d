/*
 * Reads PostgreSQL table, view, constraint, statistics and trigger properties from a source
 * catalogue and writes the statements that set them again on a target. The query and the function
 * that consumes its result are tied by column names and by the words in the kind column, so a
 * change to one needs the same change in the other. Most rows become a statement at once, while
 * options are gathered per relation and written after the loop. Each property that yields a
 * statement is also recorded by key, which separates it from those left out.
 */
#include "reading/structure/CarriedProperties.h"

#include "reading/structure/NotConverted.h"
#include "sqlcheck/ScriptGate.h"

#include <map>
#include <vector>

namespace reading {

// Returns one SELECT over a UNION of branches, one per kind of property. The statistics branch is
// optional because it calls pg_get_statisticsobjdef_columns, which older servers lack, and a
// missing function would fail the whole query.
std::string PostgresCarriedPropertiesQuery(bool withStatistics)
{
    // The same rows, by the same names, as the properties' branches of
    // PostgresNotConvertedQuery, with the values that set them again.
    const std::string statistics =
           " UNION ALL SELECT 'pg_catalog.pg_statistic_ext'::pg_catalog.regclass, st.oid, 'extended statistics',"
           " n.nspname, c.relname || '.' || st.stxname, c.relname, st.stxname, '', pg_catalog.array_to_string("
           "st.stxkind::text[], ''), sn.nspname, pg_catalog.pg_get_statisticsobjdef_columns(st.oid),"
           " COALESCE(st.stxstattarget::text, ''), 0 FROM pg_catalog.pg_statistic_ext st JOIN pg_catalog.pg_class c"
           " ON c.oid = st.stxrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace JOIN"
           " pg_catalog.pg_namespace sn ON sn.oid = st.stxnamespace";
    // UNION matches columns by position and takes names from the first branch, so a new column
    // must be added at the same place in every branch, the statistics text included. Reading
    // indnullsnotdistinct through to_jsonb lets the query run on servers without that column: the
    // value is then null and no row matches. The 1000000 added to a TOAST option's number sorts it
    // after the table's own options. The last filter drops objects that belong to an extension.
    return "SELECT o.kind, o.schema_name, o.object_name, o.table_name, o.part_name, o.option_name, o.option_value,"
           " o.part_schema, o.definition, o.stat_target FROM ("
           "SELECT 'pg_catalog.pg_class'::pg_catalog.regclass AS classid, c.oid AS objid, 'unlogged table' AS kind,"
           " n.nspname AS schema_name, c.relname AS object_name, c.relname AS table_name, '' AS part_name,"
           " '' AS option_name, '' AS option_value, '' AS part_schema, '' AS definition, '' AS stat_target, 0 AS ord"
           " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
           " WHERE c.relkind IN ('r', 'p') AND c.relpersistence = 'u'"
           " UNION ALL SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, CASE c.relkind WHEN 'v' THEN"
           " 'view option' ELSE 'storage parameter' END, n.nspname, c.relname, c.relname, '', r.option_name,"
           " r.option_value, '', '', '', r.ord FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid ="
           " c.relnamespace CROSS JOIN LATERAL (SELECT x.option_name, x.option_value, pg_catalog.row_number() OVER ()"
           " AS ord FROM pg_catalog.pg_options_to_table(c.reloptions) x) r WHERE c.relkind IN ('r', 'p', 'v') AND"
           " c.reloptions IS NOT NULL"
           // A table's TOAST table keeps the table's toast.* options.
           " UNION ALL SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, 'storage parameter', n.nspname,"
           " c.relname, c.relname, '', 'toast.' || r.option_name, r.option_value, '', '', '', 1000000 + r.ord FROM"
           " pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace JOIN pg_catalog.pg_class tc"
           " ON tc.oid = c.reltoastrelid CROSS JOIN LATERAL (SELECT x.option_name, x.option_value,"
           " pg_catalog.row_number() OVER () AS ord FROM pg_catalog.pg_options_to_table(tc.reloptions) x) r WHERE"
           " c.relkind IN ('r', 'p') AND tc.reloptions IS NOT NULL"
           " UNION ALL SELECT 'pg_catalog.pg_constraint'::pg_catalog.regclass, k.oid, 'check constraint', n.nspname,"
           " c.relname || '.' || k.conname, c.relname, k.conname, '', '', '', pg_catalog.pg_get_constraintdef(k.oid),"
           " '', 0 FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid = k.conrelid JOIN"
           " pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE k.contype = 'c' AND k.connoinherit"
           " UNION ALL SELECT 'pg_catalog.pg_constraint'::pg_catalog.regclass, k.oid, 'unique constraint', n.nspname,"
           " c.relname || '.' || k.conname, c.relname, k.conname, '', CASE WHEN k.condeferrable THEN"
           " pg_catalog.pg_get_constraintdef(k.oid) ELSE '' END, '', x.relname, '', 0 FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid ="
           " k.conrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace JOIN pg_catalog.pg_index xi ON"
           " xi.indexrelid = k.conindid JOIN pg_catalog.pg_class x ON x.oid = xi.indexrelid WHERE k.contype = 'u' AND"
           " (pg_catalog.to_jsonb(xi)->>'indnullsnotdistinct')::boolean" +
           (withStatistics ? statistics : std::string()) +
           " UNION ALL SELECT 'pg_catalog.pg_trigger'::pg_catalog.regclass, tg.oid, 'trigger state', n.nspname,"
           " c.relname || '.' || tg.tgname, c.relname, tg.tgname, '', tg.tgenabled::text, '', '', '', 0 FROM"
           " pg_catalog.pg_trigger tg JOIN pg_catalog.pg_class c ON c.oid = tg.tgrelid JOIN pg_catalog.pg_namespace n"
           " ON n.oid = c.relnamespace WHERE NOT tg.tgisinternal AND tg.tgenabled <> 'O'"
           ") o WHERE o.schema_name NOT IN ('pg_catalog', 'information_schema', 'pg_toast')"
           " AND o.schema_name NOT LIKE 'pg\\_temp%' AND o.schema_name NOT LIKE 'pg\\_toast\\_temp%'"
           " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = o.classid AND d.objid = o.objid"
           " AND d.deptype = 'e') ORDER BY 1, 2, 3, o.ord";
}

namespace {

// Quotes a name for PostgreSQL, doubling inner quotes: a"b becomes "a""b". Quoting every name also
// keeps its letter case and lets reserved words through.
std::string Identifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A literal of PostgreSQL's standard strings: the quote doubled, a
// backslash is itself.
std::string Literal(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Accepts a lower-case letter or underscore followed by lower-case letters, digits or underscores.
// Empty text is refused, so text[0] is read only when it exists.
bool Word(const std::string& text)
{
    if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') || text[0] == '_'))
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// A reloption's name as PostgreSQL's reloptions spell them: a word, or a
// namespace's word and a word (toast.autovacuum_enabled). Anything else
// would be pasted into the statement, and is not carried.
bool OptionName(const std::string& name)
{
    // The split is at the first dot and Word refuses dots, so "toast.fillfactor" passes while
    // "a.b.c", ".x" and "x." do not.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return Word(name);
    return Word(name.substr(0, dot)) && Word(name.substr(dot + 1));
}

// The size is compared first, since the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// Turns the query's result into statements. A row whose table is not in relations, or whose values
// do not have the expected form, is skipped without an error; its key is then missing from
// carried. The same text is written twice, once to statements as a whole and once to parts, split
// by the kind of object it follows.
CarriedProperties CarryPostgresProperties(const std::string& result,
                                          const std::set<std::pair<std::string, std::string>>& relations,
                                          const SchemaPlacement& placed)
{
    CarriedProperties out;
    // Gives the quoted target name of a source object. Without a placement the source schema is
    // kept; a placement that answers with an empty schema leaves the name unqualified, to be found
    // through the search path.
    const auto name = [&](const std::string& schema, const std::string& object) {
        const std::string target = placed ? placed(schema, object) : schema;
        return target.empty() ? Identifier(object) : Identifier(target) + "." + Identifier(object);
    };
    // A relation's options are set by one statement, or not at all.
    struct Options {
        std::string list;
        bool sound = true;
        bool view = false;
    };
    // The map finds a relation's entry again, and the vector remembers the order in which the
    // relations first appeared, which the map's sorting would lose.
    std::map<std::tuple<std::string, std::string, std::string>, Options> options;
    std::vector<std::tuple<std::string, std::string, std::string>> optionOrder;
    for (std::map<std::string, std::string>& row : ParseResultRows(result)) {
        // Indexing adds an empty string for a column the row lacks, so missing values behave like
        // empty ones. Insertion into a std::map leaves references valid, so these can be held
        // while further columns are read.
        const std::string& kind = row["kind"];
        const std::string& schema = row["schema_name"];
        const std::string& table = row["table_name"];
        const std::string& part = row["part_name"];
        if (kind.empty() || !relations.count({schema, table}))
            continue;
        // The key uses object_name, which for a constraint or trigger is "table.part", while the
        // filter above goes by the table alone.
        const std::tuple<std::string, std::string, std::string> key{kind, schema, row["object_name"]};
        const std::string relation = name(schema, table);
        std::string statement;
        if (kind == "unlogged table") {
            statement = "ALTER TABLE " + relation + " SET UNLOGGED;";
        } else if (kind == "storage parameter" || kind == "view option") {
            // Repeated rows of one relation find the same entry, and only the first adds its key
            // to the order. The continue below skips the common ending, because the statement is
            // not complete until all rows are read.
            auto [at, added] = options.try_emplace(key);
            if (added)
                optionOrder.push_back(key);
            Options& set = at->second;
            set.view = kind == "view option";
            // One bad name makes the whole set unsound for good, so a relation never gets just
            // some of its options. The list keeps growing but is not used.
            set.sound = set.sound && OptionName(row["option_name"]);
            set.list += (set.list.empty() ? "" : ", ") + row["option_name"] + " = " + Literal(row["option_value"]);
            continue;
        } else if (kind == "check constraint") {
            // The server's own form of the check, which must end as a check
            // of its own table does: NO INHERIT, and NOT VALID after it where
            // the source never checked its rows (the table's writer adds such
            // a check NOT VALID too, so the rows the source keeps arrive).
            const std::string& definition = row["definition"];
            if (definition.compare(0, 7, "CHECK (") != 0 ||
                !(EndsWith(definition, ") NO INHERIT") || EndsWith(definition, ") NO INHERIT NOT VALID")))
                continue;
            // The server's text qualifies a call of its own schema's
            // function by the source's schema, which the run may place
            // elsewhere.
            const std::string target = placed ? placed(schema, table) : schema;
            // Dropping and adding in a single ALTER TABLE means that if the new check is refused,
            // the old one stays.
            statement = "ALTER TABLE " + relation + " DROP CONSTRAINT " + Identifier(part) + ", ADD CONSTRAINT " +
                        Identifier(part) + " " +
                        (target.empty() || target == schema ? definition
                                                            : scriptgate::WithPlace(definition, schema, target)) +
                        ";";
        } else if (kind == "unique constraint") {
            // The table's unique index of the same rows becomes the
            // constraint again (its name the constraint's, as the server
            // keeps them). A deferrable one is no index a constraint can
            // take: the index gives way to the constraint of the server's
            // own form, in one transaction, so that a constraint the target
            // refuses leaves the index that refuses the same rows.
            if (row["definition"] != part)
                continue;
            // The query fills option_value for a deferrable constraint only, so empty text selects
            // the form that takes over the existing index. That form names the index after the
            // constraint, hence the comparison above.
            const std::string& deferrable = row["option_value"];
            if (deferrable.empty()) {
                statement = "ALTER TABLE " + relation + " ADD CONSTRAINT " + Identifier(part) + " UNIQUE USING INDEX " +
                            Identifier(part) + ";";
            } else {
                // The definition is pasted in unquoted, so its start and end are both checked. The
                // 27 is the length of the prefix up to and including the parenthesis.
                if (deferrable.compare(0, 27, "UNIQUE NULLS NOT DISTINCT (") != 0 ||
                    !(EndsWith(deferrable, " DEFERRABLE") || EndsWith(deferrable, " DEFERRABLE INITIALLY DEFERRED")))
                    continue;
                statement = "BEGIN;\nDROP INDEX " + name(schema, part) + ";\nALTER TABLE " + relation +
                            " ADD CONSTRAINT " + Identifier(part) + " " + deferrable + ";\nCOMMIT;";
            }
        } else if (kind == "extended statistics") {
            // The columns come as the server's own list, ready to follow ON; without them no
            // statement can be formed.
            const std::string& columns = row["definition"];
            if (columns.empty())
                continue;
            std::string kinds;
            for (char c : row["option_value"]) {
                const char* word = c == 'd' ? "dependencies" : c == 'f' ? "ndistinct" : c == 'm' ? "mcv" : nullptr;
                if (word)
                    kinds += (kinds.empty() ? "" : ", ") + std::string(word);
            }
            // Statistics live in a schema of their own, which can differ from the table's, so
            // their name is placed separately.
            const std::string statistics = name(row["part_schema"], part);
            statement = "CREATE STATISTICS " + statistics + (kinds.empty() ? "" : " (" + kinds + ")") + " ON " +
                        columns + " FROM " + relation + ";";
            // Empty and -1 both stand for the server's default and need no second statement. Any
            // other text must be digits alone; if it is not, the continue drops the CREATE
            // STATISTICS as well.
            const std::string& target = row["stat_target"];
            if (!target.empty() && target != "-1") {
                if (target.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                statement += "\nALTER STATISTICS " + statistics + " SET STATISTICS " + target + ";";
            }
        } else if (kind == "trigger state") {
            const std::string& state = row["option_value"];
            const char* verb = state == "D" ? " DISABLE TRIGGER " : state == "R" ? " ENABLE REPLICA TRIGGER "
                               : state == "A" ? " ENABLE ALWAYS TRIGGER " : nullptr;
            // Two entries are needed in relations: the table's, checked at the top of the loop,
            // and one with the trigger's own name under the same schema. A state other than D, R
            // or A has no verb and is skipped.
            if (!verb || !relations.count({schema, part}))
                continue;
            statement = "ALTER TABLE " + relation + verb + Identifier(part) + ";";
        } else {
            continue;
        }
        out.statements += statement + "\n";
        // Statements of every kind but trigger states are filed under "table" here; views get
        // theirs in the loop below.
        out.parts[kind == "trigger state" ? "trigger" : "table"] += statement + "\n";
        out.carried.insert(key);
    }
    // All options of a relation go into one statement, for example ALTER TABLE "s"."t" SET
    // (fillfactor = '70', toast.autovacuum_enabled = 'false'). These follow the other statements
    // whatever the order of the rows.
    for (const auto& key : optionOrder) {
        const Options& set = options[key];
        if (!set.sound)
            continue;
        const std::string statement = std::string(set.view ? "ALTER VIEW " : "ALTER TABLE ") +
                                      name(std::get<1>(key), std::get<2>(key)) + " SET (" + set.list + ");\n";
        out.statements += statement;
        out.parts[set.view ? "view" : "table"] += statement;
        out.carried.insert(key);
    }
    return out;
}

} // namespace reading
