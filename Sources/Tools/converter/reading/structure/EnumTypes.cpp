/*
 * Reads the enum, composite and domain types of a PostgreSQL source from its catalogue and writes
 * the statements that make them again. Each query answers with a schema, a type name and a label,
 * and ParseEnumTypes gathers the labels under their type: an enum's values, a composite's
 * attributes, or a domain's one definition. The script writers turn that map into statements a
 * rerun can repeat, in the schema the run's placement gives. QualifyEnumColumns then makes a table
 * script name the types there, so it must be given the same placement as the type scripts, and the
 * types must exist before the tables run.
 */
#include "reading/structure/EnumTypes.h"

#include "extraction/DomainGuard.h"

#include "reading/structure/NotConverted.h"
#include "sqlcheck/ScriptGate.h"

namespace reading {

namespace {

// A literal of PostgreSQL's standard strings: the quote doubled, a
// backslash is itself.
std::string Literal(const std::string& text)
{
    // So it's becomes 'it''s'. This holds while standard_conforming_strings is on, PostgreSQL's
    // default; with it off a backslash in a label would start an escape.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Quotes every name, needed or not, so that capitals and reserved words survive: a"b becomes
// "a""b".
std::string Identifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Says whether a byte can continue a bare name. Bytes from 0x80 up count, so a letter of several
// UTF-8 bytes is not cut in two; the cast is needed because char may be signed and such bytes then
// negative. Digits and the dollar sign count as well, though neither can start a name.
bool IdentifierCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The name stands in the text as a word of its own, bare or quoted.
bool NamesWord(const std::string& text, const std::string& name)
{
    // The quoted spelling is tried as well because a name with a quote inside stands in the text
    // only with that quote doubled.
    for (const std::string& word : {name, Identifier(name)})
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            // A hit counts only when neither neighbour could belong to a longer name: mood is
            // found in "state mood," but not in "moody" or "my_mood". After a refused hit the
            // search goes on one character further.
            const std::size_t end = at + word.size();
            if ((at == 0 || !IdentifierCharacter(text[at - 1])) && (end >= text.size() || !IdentifierCharacter(text[end])))
                return true;
        }
    return false;
}

// Keeps the order given, which for an enum is also the order its values compare in. The labels ok
// and it's give 'ok', 'it''s'.
std::string Labels(const std::vector<std::string>& labels)
{
    std::string out;
    for (const std::string& label : labels)
        out += (out.empty() ? "" : ", ") + Literal(label);
    return out;
}

} // namespace

// One row a label, sorted by enumsortorder and not by oid, since a value added later with BEFORE
// or AFTER sorts between older ones. An enum without labels gives no row because of the join.
// Types that belong to an extension (deptype e) are left out, as creating the extension makes
// them. The column aliases are the names ParseEnumTypes looks up.
const char* PostgresEnumQuery()
{
    return "SELECT n.nspname AS schema_name, t.typname AS type_name, e.enumlabel AS label"
           " FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace"
           " JOIN pg_catalog.pg_enum e ON e.enumtypid = t.oid WHERE t.typtype = 'e'"
           " AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')"
           " AND n.nspname NOT LIKE 'pg\\_temp%' AND n.nspname NOT LIKE 'pg\\_toast\\_temp%'"
           " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.pg_type'::pg_catalog.regclass"
           " AND d.objid = t.oid AND d.deptype = 'e') ORDER BY n.nspname, t.typname, e.enumsortorder";
}

// Labels are appended in the order of the rows, so the query's ORDER BY decides the order of an
// enum's values or a composite's attributes. Rows without a type name are passed over; an empty
// label is kept, as PostgreSQL allows one.
EnumTypes ParseEnumTypes(const std::string& result)
{
    EnumTypes types;
    for (auto& row : ParseResultRows(result))
        if (!row["type_name"].empty())
            types[{row["schema_name"], row["type_name"]}].push_back(row["label"]);
    return types;
}

// Writes only the types whose name stands in the table script. The schema plays no part in that
// test, so of two schemas with a type mood both are written once the script names mood. The
// source's schema is kept, with no placement.
std::string EnumStatementsForMySql(const EnumTypes& types, const std::string& tableScript)
{
    std::string out;
    for (const auto& [name, labels] : types)
        if (NamesWord(tableScript, name.second))
            out += "CREATE TYPE " + Identifier(name.first) + "." + Identifier(name.second) + " AS ENUM (" +
                   Labels(labels) + ");\n";
    return out;
}

// Writes one DO block a type, because CREATE TYPE has no IF NOT EXISTS. A type already there with
// the same labels is accepted, which lets the script run twice; one with other labels stops it
// with an error.
std::string PostgresEnumScript(const EnumTypes& types, const std::set<std::string>& schemas,
                               const SchemaPlacement& placed)
{
    std::string out;
    for (const auto& [source, labels] : types) {
        // The filter compares the source's schema, before any placement; an empty set lets all
        // through.
        if (!schemas.empty() && !schemas.count(source.first))
            continue;
        const std::pair<std::string, std::string> name{placed ? placed(source.first, source.second) : source.first,
                                                       source.second};
        // One text serves both the CREATE TYPE and the comparison, so the two cannot drift apart.
        const std::string list = Labels(labels);
        // No schema: the type goes where the search path puts it, and the
        // check reads the one the search path finds.
        const std::string created =
            name.first.empty() ? Identifier(name.second) : Identifier(name.first) + "." + Identifier(name.second);
        const std::string schemaTest =
            name.first.empty() ? "pg_catalog.pg_type_is_visible(t.oid)" : "n.nspname = " + Literal(name.first);
        // The existing labels are read in sort order and compared as an array, so order counts: a
        // target with ok, sad against a source with sad, ok raises the exception.
        const std::string body =
            " BEGIN\n  CREATE TYPE " + created + " AS ENUM (" + list +
            ");\nEXCEPTION WHEN duplicate_object THEN\n  IF ARRAY(SELECT e.enumlabel::text FROM pg_catalog.pg_enum e"
            " JOIN pg_catalog.pg_type t ON t.oid = e.enumtypid JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace"
            " WHERE " + schemaTest + " AND t.typname = " + Literal(name.second) +
            " ORDER BY e.enumsortorder) IS DISTINCT FROM ARRAY[" + list +
            "]::text[] THEN\n    RAISE EXCEPTION 'the type % exists in the target with other labels', " +
            Literal(name.first.empty() ? name.second : name.first + "." + name.second) + ";\n  END IF;\nEND ";
        // Labels and names come from the source and could contain the dollar tag, which would end
        // the block early. The tag grows by an underscore before its last dollar, $morvane$ to
        // $morvane_$, until the body does not hold it; the body is finite, so this ends.
        std::string tag = "$morvane$";
        while (body.find(tag) != std::string::npos)
            tag.insert(tag.size() - 1, "_");
        out += "DO " + tag + body + tag + ";\n";
    }
    return out;
}

// Each label is one attribute as CREATE TYPE takes it, such as "Full Name" character varying(20).
// A collation is written only where it differs from the type's default. The row types of tables
// are also of typtype c, and the relkind test keeps them out. PostgresCompositeScript repeats this
// format expression for the target, so a change here must be made there too.
const char* PostgresCompositeQuery()
{
    return "SELECT n.nspname AS schema_name, t.typname AS type_name, pg_catalog.format('%I %s%s', a.attname,"
           " pg_catalog.format_type(a.atttypid, a.atttypmod), CASE WHEN a.attcollation <> 0 AND a.attcollation <>"
           " at.typcollation THEN (SELECT pg_catalog.format(' COLLATE %I.%I', cn.nspname, co.collname) FROM"
           " pg_catalog.pg_collation co JOIN pg_catalog.pg_namespace cn ON cn.oid = co.collnamespace WHERE co.oid ="
           " a.attcollation) ELSE '' END) AS label FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid ="
           " t.typnamespace JOIN pg_catalog.pg_class c ON c.oid = t.typrelid AND c.relkind = 'c'"
           " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
           " JOIN pg_catalog.pg_type at ON at.oid = a.atttypid WHERE t.typtype = 'c'"
           " AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')"
           " AND n.nspname NOT LIKE 'pg\\_temp%' AND n.nspname NOT LIKE 'pg\\_toast\\_temp%'"
           " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.pg_type'::pg_catalog.regclass"
           " AND d.objid = t.oid AND d.deptype = 'e') ORDER BY n.nspname, t.typname, a.attnum";
}

const char* PostgresDomainQuery()
{
    // The text is joined at run time, so it is kept in a static: the returned pointer must outlive
    // the call.
    static const std::string query =
        std::string("SELECT n.nspname AS schema_name, t.typname AS type_name, ") +
        extraction::PostgresDomainDefinitionExpression() +
        " AS label FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace"
        " JOIN pg_catalog.pg_type b ON b.oid = t.typbasetype WHERE t.typtype = 'd'"
        " AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')"
        " AND n.nspname NOT LIKE 'pg\\_temp%' AND n.nspname NOT LIKE 'pg\\_toast\\_temp%'"
        " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.pg_type'::pg_catalog.regclass"
        " AND d.objid = t.oid AND d.deptype = 'e') ORDER BY n.nspname, t.typname";
    return query.c_str();
}

// Unlike the other two writers it uses just the first label, since the query gives a domain a
// single row with its whole definition.
std::string PostgresDomainScript(const EnumTypes& types, const std::set<std::string>& schemas,
                                 const SchemaPlacement& placed)
{
    std::string out;
    for (const auto& [source, labels] : types) {
        // Without a label there is no definition, and front() below must not be called on an empty
        // list.
        if (labels.empty() || (!schemas.empty() && !schemas.count(source.first)))
            continue;
        const std::string schema = placed ? placed(source.first, source.second) : source.first;
        const std::string created =
            schema.empty() ? Identifier(source.second) : Identifier(schema) + "." + Identifier(source.second);
        // A domain made in the schema the run places it in: the server's
        // text of its check qualifies a call of its own schema's function,
        // which is the run's there, and the definition a rerun compares
        // names the run's schema as the target's server writes it.
        std::string definition = labels.front();
        // Left as it is when the domain stays in its schema, and also when the placement gives
        // none, as there is then no name to put in.
        if (!schema.empty() && schema != source.first)
            definition = scriptgate::WithPlace(definition, source.first, schema);
        out += extraction::GuardedDomain("CREATE DOMAIN " + created + " AS " + definition, definition, schema,
                                         source.second);
    }
    return out;
}

// Works as the enum writer does, with attributes in place of labels: an existing type passes if
// its attributes are equal in name, type, collation and order.
std::string PostgresCompositeScript(const EnumTypes& types, const std::set<std::string>& schemas,
                                    const SchemaPlacement& placed)
{
    std::string out;
    for (const auto& [source, attributes] : types) {
        if (!schemas.empty() && !schemas.count(source.first))
            continue;
        const std::pair<std::string, std::string> name{placed ? placed(source.first, source.second) : source.first,
                                                       source.second};
        std::string list, literals;
        // Each attribute is needed in two forms: as it stands for CREATE TYPE, and as a literal
        // for the comparison. From a integer come a integer and 'a integer'.
        for (const std::string& attribute : attributes) {
            list += (list.empty() ? "" : ", ") + attribute;
            literals += (literals.empty() ? "" : ", ") + Literal(attribute);
        }
        const std::string created =
            name.first.empty() ? Identifier(name.second) : Identifier(name.first) + "." + Identifier(name.second);
        // With no schema named, the check must look at the type an unqualified name would find,
        // not at one of the same name elsewhere.
        const std::string schemaTest =
            name.first.empty() ? "pg_catalog.pg_type_is_visible(t.oid)" : "n.nspname = " + Literal(name.first);
        // The existing type's attributes in the form the source's were
        // read in, so that a rerun finds its own type equal.
        const std::string body =
            " BEGIN\n  CREATE TYPE " + created + " AS (" + list +
            ");\nEXCEPTION WHEN duplicate_object THEN\n  IF ARRAY(SELECT pg_catalog.format('%I %s%s', a.attname,"
            " pg_catalog.format_type(a.atttypid, a.atttypmod), CASE WHEN a.attcollation <> 0 AND a.attcollation <>"
            " at.typcollation THEN (SELECT pg_catalog.format(' COLLATE %I.%I', cn.nspname, co.collname) FROM"
            " pg_catalog.pg_collation co JOIN pg_catalog.pg_namespace cn ON cn.oid = co.collnamespace WHERE co.oid ="
            " a.attcollation) ELSE '' END) FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid ="
            " t.typnamespace JOIN pg_catalog.pg_attribute a ON a.attrelid = t.typrelid AND a.attnum > 0 AND NOT"
            " a.attisdropped JOIN pg_catalog.pg_type at ON at.oid = a.atttypid WHERE t.typtype = 'c' AND " +
            schemaTest + " AND t.typname = " + Literal(name.second) + " ORDER BY a.attnum) IS DISTINCT FROM ARRAY[" +
            literals + "]::text[] THEN\n    RAISE EXCEPTION 'the type % exists in the target with other attributes', " +
            Literal(name.first.empty() ? name.second : name.first + "." + name.second) + ";\n  END IF;\nEND ";
        // Quoted attribute names can hold any text, so the tag is lengthened here as well.
        std::string tag = "$morvane$";
        while (body.find(tag) != std::string::npos)
            tag.insert(tag.size() - 1, "_");
        out += "DO " + tag + body + tag + ";\n";
    }
    return out;
}

namespace {

// True for names whose spelling survives without quotes. Capitals fail, since PostgreSQL folds a
// bare Mood to mood; so do an empty name and a leading digit.
bool PlainName(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// The end of the identifier that starts at `at` (bare, or quoted with its
// quotes doubled inside); `at` when none starts there.
std::size_t IdentifierEnd(const std::string& text, std::size_t at)
{
    // For "a""b" x, starting at 0, the doubled quote is stepped over and the result is 6, just
    // past the closing quote. Without a closing quote the result is the start, which callers read
    // as no identifier.
    if (at < text.size() && text[at] == '"') {
        for (std::size_t i = at + 1; i < text.size(); ++i)
            if (text[i] == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    return i + 1;
            }
        return at;
    }
    std::size_t i = at;
    while (i < text.size() && IdentifierCharacter(text[i]))
        ++i;
    return i;
}

} // namespace

// Goes through the script line by line and replaces bare type names in column lines and casts;
// everything else is copied unchanged. The table's schema is the source's name for it, as it is
// compared with the types' keys.
std::string QualifyEnumColumns(const EnumTypes& types, const std::string& tableSchema, const std::string& script,
                               const SchemaPlacement& placed)
{
    // Each bare type name with the schema it is made in.
    std::map<std::string, std::string> qualified;
    // The type of the table's own schema wins whichever comes first: with a.mood and s.mood and a
    // table of s, mood ends as s.mood. An empty text marks a name to leave alone, as when there is
    // no schema or a part would need quotes.
    for (const auto& [name, labels] : types) {
        (void)labels;
        const auto known = qualified.find(name.second);
        if (known != qualified.end() && name.first != tableSchema)
            continue;
        const std::string schema = placed ? placed(name.first, name.second) : name.first;
        qualified[name.second] = PlainName(schema) && PlainName(name.second) ? schema + "." + name.second : "";
    }
    // Two schemas with the type and neither the table's: which one is meant
    // is unknown, and the name stays as written.
    for (auto& [bare, text] : qualified) {
        // A type found in just one schema is used even if that is not the table's. With a.mood and
        // b.mood and a table of s the entry is emptied.
        int schemas = 0;
        bool own = false;
        for (const auto& [name, labels] : types) {
            (void)labels;
            if (name.second == bare) {
                ++schemas;
                own = own || name.first == tableSchema;
            }
        }
        if (schemas > 1 && !own)
            text.clear();
    }
    // Null both for a word that is no type and for a type to be left as written.
    auto replacement = [&](const std::string& word) -> const std::string* {
        const auto found = qualified.find(word);
        return found == qualified.end() || found->second.empty() ? nullptr : &found->second;
    };
    std::string out;
    std::size_t lineStart = 0;
    while (lineStart < script.size()) {
        std::size_t lineEnd = script.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = script.size();
        std::string line = script.substr(lineStart, lineEnd - lineStart);
        // A column line: blanks, the column's name, blanks, its type.
        std::size_t at = line.find_first_not_of(" \t");
        // Column lines are told by their indentation, so a line that starts at its edge, such as
        // CREATE TABLE, is passed over.
        if (at != std::string::npos && at > 0) {
            std::string first = line.substr(at, IdentifierEnd(line, at) - at);
            for (char& c : first)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            // A quoted column name keeps its quotes in this comparison, so a column "check" is
            // still a column.
            const bool constraint = first == "CONSTRAINT" || first == "PRIMARY" || first == "UNIQUE" ||
                                    first == "CHECK" || first == "FOREIGN" || first == "EXCLUDE";
            const std::size_t nameEnd = constraint ? at : IdentifierEnd(line, at);
            const std::size_t typeStart = nameEnd > at ? line.find_first_not_of(" \t", nameEnd) : std::string::npos;
            if (typeStart != std::string::npos && typeStart > nameEnd) {
                const std::size_t typeEnd = IdentifierEnd(line, typeStart);
                // In "  state mood NOT NULL," the type runs from 8 to 12 and the line becomes "
                // state s.mood NOT NULL,". A dot after the word means a name already qualified,
                // which is left.
                if (typeEnd > typeStart && line[typeStart] != '"' &&
                    (typeEnd == line.size() || line[typeEnd] == ' ' || line[typeEnd] == ',' || line[typeEnd] == ')'))
                    if (const std::string* name = replacement(line.substr(typeStart, typeEnd - typeStart)))
                        line.replace(typeStart, typeEnd - typeStart, *name);
            }
        }
        // Casts to the type, in defaults and checks.
        for (std::size_t cast = line.find("::"); cast != std::string::npos; cast = line.find("::", cast + 2)) {
            const std::size_t typeEnd = IdentifierEnd(line, cast + 2);
            // Nothing to do where no bare name follows, or where the word is itself a schema, as
            // in ::s.mood.
            if (typeEnd == cast + 2 || line[cast + 2] == '"' || (typeEnd < line.size() && line[typeEnd] == '.'))
                continue;
            // Turns 'ok'::mood into 'ok'::s.mood. The inserted text is plain names and a dot, so
            // the search from just after the colons cannot stop on it.
            if (const std::string* name = replacement(line.substr(cast + 2, typeEnd - cast - 2)))
                line.replace(cast + 2, typeEnd - cast - 2, *name);
        }
        out += line;
        // The last line gets a line break only if it had one.
        if (lineEnd < script.size())
            out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

} // namespace reading
