/*
 * Fetches an object's description as XML text from the database info builder and cuts the wanted
 * part out of it. DescribeObjects normalises the names, binds the builder to the session and runs
 * the query; VQDBGetObjectBody then takes the Body element, turns a rule or default clause into
 * one first, or searches the cached tables for a constraint. That search reuses the same builder,
 * so it has to come after DescribeObjects has set the session. Failures come back as text in place
 * of a body.
 */
#include "bodies/ObjectBody.h"

#include "database/NormalizeIdentifier.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/VQDBObjectTypes.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "xml/AttributeValue.h"
#include "xml/XmlEntities.h"
#include "xml/XmlDocument.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <array>
#include <string>
#include <utility>

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one matches everywhere and
// the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// For a rule or default, its clause becomes the content of the first Body.
void ClauseAsBody(std::string& text, const char* attribute)
{
    // With rule_clause="@v" /> the cut leaves @v" />, and the quote replacement makes
    // <Body>@v</Body> /> of it. Quotes of later attributes become closing tags too, which does no
    // harm because the caller stops at the first. Quotes inside the clause have to be escaped in
    // the description, or they would end it early.
    const std::string opening = std::string(attribute) + "\"";
    const auto at = text.find(opening);
    if (at == std::string::npos)
        return;
    text = "<Body>" + text.substr(at + opening.size());
    ReplaceAll(text, "\"", "</Body>");
}

// Parsed documents belong to whoever parsed them.
struct OwnedDocument {
    explicit OwnedDocument(const std::string& text) : document(Vqe::XmlDocument::createDocumentXml(Vqe::u8string(text.c_str()))) {}
    ~OwnedDocument()
    {
        if (document.getDoc())
            xmlFreeDoc(document.getDoc());
    }
    // A copy would free the same libxml2 document a second time.
    OwnedDocument(const OwnedDocument&) = delete;
    OwnedDocument& operator=(const OwnedDocument&) = delete;
    Vqe::XmlDocument document;
};

struct FoundTable {
    bool found = false;
    std::string schema;
    std::string name;
};

// Returns the first table in cache order that declares the constraint; tables not in the session's
// cache are not considered.
FoundTable FindConstraint(const std::shared_ptr<IVQDBDatabaseSession>& session, CXMLDatabaseInfoBuilder& builder,
                          const Vqe::U8CString& constraint)
{
    // Attribute names vary between descriptions, so each element is tried with several. Only the
    // table is reported, so it does not matter which pair matches.
    static const std::array<std::pair<const char*, const char*>, 8> kPairs = {{
        {"PrimaryKey", "pk_name"}, {"ForeignKey", "fk_name"}, {"UniqueConstraint", "name"},
        {"CheckConstraint", "name"}, {"PrimaryKey", "name"}, {"ForeignKey", "name"},
        {"UniqueConstraint", "constraint_name"}, {"CheckConstraint", "constraint_name"},
    }};
    FoundTable result;
    VQDBObjectInfoListPtr tables;
    session->GetObjectsFromCache(tables, VQDB_DBO_TABLE);
    if (!tables)
        return result;
    const Vqe::u8string wanted(constraint.c_str());
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> table;
        const int rc = tables->get_Next(table);
        // Either code ends the walk; a failure midway thus looks like a constraint that was not
        // found.
        if (rc == 100 || rc < 0)
            break;
        if (!table)
            continue;
        const Vqe::U8CString schema = table->get_SchemaName();
        const Vqe::U8CString name = table->get_ObjectName();
        if (schema.IsEmpty() || name.IsEmpty())
            continue;
        Vqe::U8CString text;
        // The full description is built for each table until one matches, so the cost grows with
        // the size of the cache.
        if (builder.GetObjects(VQDB_DBO_TABLE, text, false, schema.c_str(), name.c_str()) == -1)
            continue;
        const OwnedDocument parsed(text.c_str());
        const Vqe::XmlDocument& document = parsed.document;
        for (const auto& [element, attribute] : kPairs) {
            xmlNodeSetPtr nodes = document.selectNodes(Vqe::u8string((std::string("//") + element).c_str()));
            bool match = false;
            for (int i = 0; nodes && i < nodes->nodeNr && !match; ++i) {
                xmlNodePtr node = nodes->nodeTab[i];
                if (!node || node->type != XML_ELEMENT_NODE || !node->properties)
                    continue;
                if (const auto value = Vqe::XmlAttributeValue(node, attribute))
                    match = Vqe::u8string(value->c_str()).compare_nocase(wanted) == 0;
            }
            // The node set belongs to the caller and is freed before the return below. Its nodes
            // belong to the document, which lives until the end of this round.
            if (nodes)
                xmlXPathFreeNodeSet(nodes);
            if (match) {
                result = {true, schema.c_str(), name.c_str()};
                return result;
            }
        }
    }
    return result;
}

Vqe::U8CString ConstraintDocument(const FoundTable& table)
{
    const OwnedDocument parsed("<Constraint>&#xA;<Table schema=\"value\" name=\"value\"/>&#xA;</Constraint>");
    const Vqe::XmlDocument& document = parsed.document;
    const Vqe::XmlElement element = document.selectNode(Vqe::u8string("//Table")).toElement();
    element.firstAttribute(Vqe::u8string("schema")).setValue(Vqe::u8string(table.schema.c_str()));
    element.firstAttribute(Vqe::u8string("name")).setValue(Vqe::u8string(table.name.c_str()));
    return Vqe::U8CString(Vqe::XmlDocument::save(document, true, true).c_str());
}

} // namespace

Vqe::U8CString VQDBUnescapeXML(const Vqe::U8CString& text)
{
    // The character references too: a name of the builders' lists writes a
    // tab or a line break as one ("&#xA;").
    std::string out = Vqe::XmlTextDecoded(text.c_str());
    // The marker is replaced after decoding because the control byte 0x10 is not allowed in XML
    // 1.0, even as a character reference.
    ReplaceAll(out, "MORVANE_DATA_LINK_ESCAPE_REPLACER", "\x10");
    return Vqe::U8CString(out.c_str());
}

ObjectsDescription DescribeObjects(CXMLDatabaseInfoBuilder& builder, std::int64_t kind, const Vqe::U8CString& schema,
                                   const Vqe::U8CString& name, const std::shared_ptr<IVQDBDatabaseInfo2>& database,
                                   bool namesOnly)
{
    ObjectsDescription out;
    if (!database) {
        out.failedStep = "GetDbInfoSource";
        return out;
    }
    // The names are filled before the session is checked, so they are normalised even when
    // failedStep is "QueryInterface". On both early returns rc stays -1 and the text empty.
    out.schema = NormalizeIdentifier(schema.c_str(), database, nullptr);
    out.name = NormalizeIdentifier(name.c_str(), database, nullptr);
    out.session = database->get_DatabaseSession();
    if (!out.session) {
        out.failedStep = "QueryInterface";
        return out;
    }
    builder.SetDatabaseSession(out.session);
    out.rc = builder.GetObjects(static_cast<int>(kind), out.text, namesOnly, out.schema.c_str(), out.name.c_str());
    return out;
}

Vqe::U8CString VQDBGetObjectBody(Vqe::U8CString kindName, Vqe::U8CString schema, Vqe::U8CString name,
                                 std::shared_ptr<IVQDBDatabaseInfo2> database)
{
    try {
        CXMLDatabaseInfoBuilder builder;
        const auto kind = VQDBIdentifierStringToType(kindName);
        const ObjectsDescription described = DescribeObjects(builder, kind, schema, name, database, false);
        if (described.failedStep)
            return Vqe::U8CString((std::string("Error ") + described.failedStep).c_str());
        const Vqe::U8CString& nschema = described.schema;
        const Vqe::U8CString& nname = described.name;
        const auto& session = described.session;
        const int rc = described.rc;
        std::string text = described.text.c_str();
        if (kind == VQDB_DBO_RULE)
            ClauseAsBody(text, "rule_clause=");
        else if (kind == VQDB_DBO_DEFAULT)
            ClauseAsBody(text, "default_clause=");

        // Prepared up front for all the ways to fall through below: no table with the constraint,
        // a negative rc, or a description without a closing Body tag. It shows the normalised
        // names, so hr.v on Oracle reads 'HR' and 'V'.
        const std::string error = "Error GetBody schema='" + std::string(nschema.c_str()) + "' object='" +
                                  std::string(nname.c_str()) + "'";
        // A constraint is looked up through its table, so the rc of the description above plays no
        // part here.
        if (kindName.CollateNoCase("Constraint") == 0) {
            const FoundTable table = FindConstraint(session, builder, nname);
            if (table.found)
                return ConstraintDocument(table);
        } else if (rc >= 0 && text.find("</Body>") != std::string::npos) {
            // Cutting at the first closing tag and then behind the next '>' after "<Body" allows
            // for attributes on the opening tag. From <Body a="1">x</Body> the first cut leaves
            // <Body a="1">x and the second x. Without an opening tag the result is an empty body,
            // not the error text.
            std::string body = text.substr(0, text.find("</Body>"));
            const auto open = body.find("<Body");
            const auto close = open == std::string::npos ? std::string::npos : body.find('>', open);
            body = close == std::string::npos ? std::string() : body.substr(close + 1);
            Vqe::U8CString trimmed(body.c_str());
            // Trimming comes before unescaping, so only literal white space around the body goes;
            // a line break written as a character reference survives.
            trimmed.Trim();
            return VQDBUnescapeXML(trimmed);
        }
        CLogWrapper::WriteTrace(error.c_str());
        return Vqe::U8CString(error.c_str());
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        // The names here are the caller's, not normalised, since the exception may have come
        // before or during normalisation.
        return Vqe::U8CString((std::string("Error GetBody schema='") + schema.c_str() + "' object='" + name.c_str() +
                               "'").c_str());
    }
}
