#include "reading/structure/EnumTypes.h"

#include "reading/structure/NotConverted.h"

namespace reading {

namespace {

// A literal of PostgreSQL's standard strings: the quote doubled, a
// backslash is itself.
std::string Literal(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string Identifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

bool IdentifierCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The name stands in the text as a word of its own, bare or quoted.
bool NamesWord(const std::string& text, const std::string& name)
{
    for (const std::string& word : {name, Identifier(name)})
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const std::size_t end = at + word.size();
            if ((at == 0 || !IdentifierCharacter(text[at - 1])) && (end >= text.size() || !IdentifierCharacter(text[end])))
                return true;
        }
    return false;
}

std::string Labels(const std::vector<std::string>& labels)
{
    std::string out;
    for (const std::string& label : labels)
        out += (out.empty() ? "" : ", ") + Literal(label);
    return out;
}

} // namespace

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

EnumTypes ParseEnumTypes(const std::string& result)
{
    EnumTypes types;
    for (auto& row : ParseResultRows(result))
        if (!row["type_name"].empty())
            types[{row["schema_name"], row["type_name"]}].push_back(row["label"]);
    return types;
}

std::string EnumStatementsForMySql(const EnumTypes& types, const std::string& tableScript)
{
    std::string out;
    for (const auto& [name, labels] : types)
        if (NamesWord(tableScript, name.second))
            out += "CREATE TYPE " + Identifier(name.first) + "." + Identifier(name.second) + " AS ENUM (" +
                   Labels(labels) + ");\n";
    return out;
}

std::string PostgresEnumScript(const EnumTypes& types, const std::set<std::string>& schemas)
{
    std::string out;
    for (const auto& [name, labels] : types) {
        if (!schemas.empty() && !schemas.count(name.first))
            continue;
        const std::string list = Labels(labels);
        const std::string body =
            " BEGIN\n  CREATE TYPE " + Identifier(name.first) + "." + Identifier(name.second) + " AS ENUM (" + list +
            ");\nEXCEPTION WHEN duplicate_object THEN\n  IF ARRAY(SELECT e.enumlabel::text FROM pg_catalog.pg_enum e"
            " JOIN pg_catalog.pg_type t ON t.oid = e.enumtypid JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace"
            " WHERE n.nspname = " + Literal(name.first) + " AND t.typname = " + Literal(name.second) +
            " ORDER BY e.enumsortorder) IS DISTINCT FROM ARRAY[" + list +
            "]::text[] THEN\n    RAISE EXCEPTION 'the type %.% exists in the target with other labels', " +
            Literal(name.first) + ", " + Literal(name.second) + ";\n  END IF;\nEND ";
        std::string tag = "$morvane$";
        while (body.find(tag) != std::string::npos)
            tag.insert(tag.size() - 1, "_");
        out += "DO " + tag + body + tag + ";\n";
    }
    return out;
}

} // namespace reading
