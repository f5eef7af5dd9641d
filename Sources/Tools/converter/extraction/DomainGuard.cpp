#include "extraction/DomainGuard.h"

namespace extraction {

namespace {

std::string Literal(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

const char* PostgresDomainDefinitionExpression()
{
    return "pg_catalog.format_type(t.typbasetype, t.typtypmod) || CASE WHEN t.typcollation <> 0 AND t.typcollation <>"
           " b.typcollation THEN (SELECT pg_catalog.format(' COLLATE %I.%I', cn.nspname, co.collname) FROM"
           " pg_catalog.pg_collation co JOIN pg_catalog.pg_namespace cn ON cn.oid = co.collnamespace WHERE co.oid ="
           " t.typcollation) ELSE '' END || COALESCE(' DEFAULT ' || t.typdefault, '') || CASE WHEN t.typnotnull THEN"
           " ' NOT NULL' ELSE '' END || COALESCE((SELECT pg_catalog.string_agg(pg_catalog.format(' CONSTRAINT %I %s',"
           " k.conname, pg_catalog.pg_get_constraintdef(k.oid, true)), '' ORDER BY k.conname) FROM"
           " pg_catalog.pg_constraint k WHERE k.contypid = t.oid AND k.contype = 'c'), '')";
}

std::string GuardedDomain(const std::string& statement, const std::string& definition, const std::string& schema,
                          const std::string& name)
{
    std::string created = statement;
    while (!created.empty() && (created.back() == ';' || created.back() == ' ' || created.back() == '\n' ||
                                created.back() == '\r' || created.back() == '\t'))
        created.pop_back();
    const std::string schemaTest =
        schema.empty() ? "pg_catalog.pg_type_is_visible(t.oid)" : "n.nspname = " + Literal(schema);
    const std::string body =
        " BEGIN\n  " + created + ";\nEXCEPTION WHEN duplicate_object THEN\n  IF (SELECT " +
        PostgresDomainDefinitionExpression() +
        " FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace JOIN pg_catalog.pg_type b"
        " ON b.oid = t.typbasetype WHERE t.typtype = 'd' AND " + schemaTest + " AND t.typname = " + Literal(name) +
        ") IS DISTINCT FROM " + Literal(definition) +
        " THEN\n    RAISE EXCEPTION 'the domain % exists in the target with another definition', " +
        Literal(schema.empty() ? name : schema + "." + name) + ";\n  END IF;\nEND ";
    std::string tag = "$morvane$";
    while (body.find(tag) != std::string::npos)
        tag.insert(tag.size() - 1, "_");
    return "DO " + tag + body + tag + ";\n";
}

} // namespace extraction
