// Facts of the live source for the rules: the privileges a user holds on an
// object as GRANT lines for the target, the rows of a partition function or
// scheme, and the object at the end of a synonym chain.
#include <libxml/tree.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "xml/AttributeValue.h"
#include "xml/XmlDocument.h"
#include "strings/AsciiCase.h"

namespace xsltwrap {

namespace {

// Lets unique_ptr release a libxml2 document with xmlFreeDoc, so that each early return below
// frees it. unique_ptr does not call its deleter for a null pointer.
struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using OwnedDoc = std::unique_ptr<xmlDoc, DocFree>;

// Cuts the characters of set from both ends and keeps those inside: " a b " has first 1 and last
// 3, so 3 characters, "a b", remain. Text made only of such characters returns early as empty;
// past that test the backward search must find something.
std::string TrimText(const std::string& text, const char* set = " \t\n\v\f\r")
{
    size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// A privilege is words of letters: anything else would end the GRANT line
// early or add a statement of its own.
bool IsPrivilegeWords(const std::string& item)
{
    if (item.empty())
        return false;
    for (char c : item)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ')
            return false;
    return true;
}

// Letters, digits and underscores, with no digit in front: order_1 passes, while 1st and my-db
// have to be quoted.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// A quote character inside the name is doubled, since a single one would end the identifier early:
// a`b becomes `a``b`. Plain names are returned without quotes.
std::string Quoted(const std::string& name, char quote)
{
    if (IsPlainName(name))
        return name;
    std::string out(1, quote);
    for (char c : name) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

std::string Attribute(xmlNodePtr row, const char* name)
{
    return Vqe::XmlAttributeText(row, name);
}

// The privilege list of the first row's first column; or, where the query
// set lists one privilege per row (grantee, schema, object, privilege),
// the privileges of the rows for that user and object, joined by commas.
std::string PrivilegeList(const Vqe::U8CString& result, const std::string& user, const std::string& database,
                          const std::string& object)
{
    OwnedDoc owned(Vqe::XmlDocument::createDocumentXml(Vqe::u8string(result.str())).getDoc());
    xmlDocPtr d = owned.get();
    xmlNodePtr root = d ? xmlDocGetRootElement(d) : nullptr;
    xmlNodePtr first = nullptr;
    // Only direct children of the root are looked at, and the search stops at the first Row
    // element. Text nodes between elements are skipped by the type test.
    for (xmlNodePtr n = root ? root->children : nullptr; n && !first; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>("Row")))
            first = n;
    if (!first || !first->properties)
        return std::string();
    // The presence of a privilege attribute on the first row tells the two result shapes apart.
    // Without it, the first attribute is taken as the whole list, whatever its name, and no user
    // or object is compared.
    if (!xmlHasProp(first, reinterpret_cast<const xmlChar*>("privilege"))) {
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(first->properties));
        std::string text = value ? reinterpret_cast<const char*>(value) : "";
        // xmlNodeGetContent returns a copy that the caller owns, so it is released once the text
        // is in a std::string.
        xmlFree(value);
        return text;
    }
    std::string list;
    for (xmlNodePtr row = first; row; row = row->next) {
        if (row->type != XML_ELEMENT_NODE)
            continue;
        std::string grantee = Attribute(row, "grantee");
        // A quoted account such as 'joe'@'%' has its second quote at 4, so 3 characters from
        // position 1 give joe. An unquoted joe@host is cut at the at sign, and without one the
        // whole text is the user.
        std::string granteeUser = grantee.size() > 1 && grantee.front() == '\''
                                      ? grantee.substr(1, grantee.find('\'', 1) - 1)
                                      : grantee.substr(0, grantee.find('@'));
        // Rows of tables and rows of routines name their columns differently; joining both
        // attributes lets one comparison serve either kind of row.
        std::string schema = Attribute(row, "table_schem") + Attribute(row, "routine_schem");
        std::string name = Attribute(row, "table_name") + Attribute(row, "routine_name");
        std::string granteeHost;
        if (size_t at = grantee.find("@"); at != std::string::npos) {
            granteeHost = grantee.substr(at + 1);
            // The host loses its surrounding quotes, so '%' becomes %, the form in which it is
            // compared with the rule's user@host.
            if (granteeHost.size() > 1 && granteeHost.front() == '\'')
                granteeHost = granteeHost.substr(1, granteeHost.size() - 2);
        }
        // A user given without a host matches that name on every host, so joe takes in rows of
        // both 'joe'@'%' and 'joe'@'localhost'. Given with a host, both parts have to agree.
        // Repeats that this brings in are dropped later, when the lines are built.
        const bool sameUser = user.find('@') == std::string::npos ? granteeUser == user
                                                                  : granteeUser + "@" + granteeHost == user;
        if (!sameUser || schema != database || name != object)
            continue;
        if (!list.empty())
            list += ',';
        list += Attribute(row, "privilege");
        // The right to pass privileges on is added as one extra item, however many rows carry it:
        // grantable SELECT and INSERT rows give "SELECT,Grant,INSERT". The caller later completes
        // that word to the grant option.
        if (Vqe::AsciiUpper(Attribute(row, "is_grantable")) == "YES" && list.find("Grant") == std::string::npos)
            list += ",Grant";
    }
    return list;
}

} // namespace

// Runs the privilege query for the source, reduces its result to a comma list with PrivilegeList,
// and writes one GRANT line per distinct privilege. No session or no privileges gives an empty
// answer.
Vqe::U8CString Extensions::GetObjectLevelPrivileges(const Vqe::U8CString& objectType, const Vqe::U8CString& databaseName,
                                                    const Vqe::U8CString& objectName, const Vqe::U8CString& userName)
{
    // The type is trimmed and put in upper case here, as the comparisons below are exact; " view "
    // is handled as VIEW.
    const std::string type = Vqe::AsciiUpper(TrimText(objectType.str()));
    const std::string database = databaseName.str(), object = objectName.str(), user = userName.str();
    CLogWrapper::WriteTraceF(
        "\nTranslator> GetObjectLevelPrivileges started...\nUser name: \"%s\", Object name: \"%s\", DB name: \"%s\"",
        user.c_str(), object.c_str(), database.c_str());
    auto session = database::SessionOf(m_context);
    if (!session) {
        CLogWrapper::WriteTraceF("\nTranslator> GetObjectLevelPrivileges: database session is null");
        return Vqe::U8CString();
    }
    const int64_t dbms = database::VersionOf(database::Source(m_context)).dbmsType;
    const bool mysql = dbms == 5 || dbms == 45;
    Vqe::U8CString query;
    if (mysql) {
        // The query lists the grants of every account; the rows of the user
        // and the object are picked from its result, so no name of the
        // rules reaches the query text.
        if (type == "TABLE" || type == "VIEW")
            query = session->GetQuery(VQDB_QUERY_TABLE_PRIVILEGES, database.c_str(), "", true, false);
        else if (type == "PROCEDURE" || type == "FUNCTION")
            query = session->GetQuery(VQDB_QUERY_PROCEDURE_PRIVILEGES, database.c_str(), "", true, false);
    } else {
        query = session->GetQuery(VQDB_QUERY_OBJECT_PRIVILEGES, user.c_str(), object.c_str(), true, false);
    }
    const Vqe::U8CString result = database::RunCataloguedQuery(m_context, query);
    CLogWrapper::WriteTraceF("\nTranslator> GetObjectLevelPrivileges executed query result: '%s'", result.c_str());
    // Commas at the ends go first and then the blanks they enclosed, so ", SELECT ," becomes
    // "SELECT" and a list of nothing but commas counts as empty.
    std::string privileges = TrimText(TrimText(PrivilegeList(result, user, database, object), ","));
    if (privileges.empty())
        return Vqe::U8CString();
    // MySQL needs the word PROCEDURE or FUNCTION before a routine's name in a GRANT; without it
    // the name would be taken for a table. Tables and views need no word.
    const std::string prefix = mysql && (type == "PROCEDURE" || type == "FUNCTION") ? type + " " : "";
    const char quote = mysql ? '`' : '"';
    const std::string target = mysql ? Quoted(database, quote) + "." + Quoted(object, quote) : Quoted(object, quote);
    // An account of the MySQL form user@host is written with both parts.
    std::string grantee = Quoted(user, quote);
    // Each part is quoted separately, so joe@% becomes joe@`%`. Quoted as a whole it would be one
    // user name containing an at sign.
    if (size_t at = user.find('@'); mysql && at != std::string::npos)
        grantee = Quoted(user.substr(0, at), quote) + "@" + Quoted(user.substr(at + 1), quote);
    std::string lines;
    std::set<std::string> seen;
    size_t pos = 0;
    // The last item sets pos to one past the size, which ends the loop. For "SELECT,INSERT", of
    // size 13, pos goes 0, 7, 14. After a trailing comma pos would equal the size, where substr is
    // still valid and yields an empty item that is skipped.
    while (pos <= privileges.size()) {
        size_t comma = privileges.find(',', pos);
        std::string item = TrimText(privileges.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        pos = comma == std::string::npos ? privileges.size() + 1 : comma + 1;
        if (item.empty())
            continue;
        // One unfit item is logged and passed over, and the other privileges still get their
        // lines.
        if (!IsPrivilegeWords(item)) {
            CLogWrapper::WriteTraceF("\nTranslator> GetObjectLevelPrivileges: privilege '%s' is not a privilege word; left out",
                                     item.c_str());
            continue;
        }
        // The bare word is not a privilege by itself. It is completed before the case change and
        // the duplicate test, so that "Grant" and "grant option" end up as the same entry.
        if (Vqe::AsciiLower(item) == "grant")
            item += mysql ? " option" : " OPTION";
        // Folding to one case also makes "Select" and "SELECT" duplicates of each other. MySQL
        // lines are written in lower case, the rest in upper case.
        const std::string word = mysql ? Vqe::AsciiLower(item) : Vqe::AsciiUpper(item);
        if (!seen.insert(word).second)
            continue;
        // With database shop, object orders and user joe@%, a MySQL select privilege gives: grant
        // select on shop.orders to joe@`%`;
        lines += (mysql ? "grant " : "GRANT ") + word + (mysql ? " on " : " ON ") + prefix + target +
                 (mysql ? " to " : " TO ") + grantee + ";\n";
    }
    // Line breaks separate the statements but do not follow the last one.
    while (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    return Vqe::U8CString(lines.c_str());
}

namespace {

// Runs the partition query and gathers the Row elements of its result, at any depth, under one new
// root element. An empty string is the answer for no session, a result that does not parse and a
// result without rows; GetPartitionInfo turns it into the error node.
Vqe::U8CString PartitionAnswer(TransformContext& context, enVQDB_QUERY kind, const Vqe::U8CString& scheme,
                               const Vqe::U8CString& function)
{
    auto session = database::SessionOf(context);
    if (!session) {
        CLogWrapper::WriteTraceF("\nTranslator> GetPartitionInfo: database session is null.");
        return Vqe::U8CString();
    }
    const Vqe::U8CString query = session->GetQuery(kind, scheme.c_str(), function.c_str(), true, false);
    const Vqe::U8CString result = database::RunCataloguedQuery(context, query);
    OwnedDoc owned(Vqe::XmlDocument::createDocumentXml(Vqe::u8string(result.str())).getDoc());
    xmlDocPtr d = owned.get();
    if (!d) {
        CLogWrapper::WriteTraceF("\nTranslator> GetPartitionInfo - Cannot create DOMDocument.");
        CLogWrapper::WriteTraceF("\nTranslator> GetPartitionInfo - NOT FOUND.");
        return Vqe::U8CString();
    }
    const char* tag = kind == VQDB_QUERY_PARTITION_SCHEMA ? "partition_schema" : "partition_function";
    std::string text = std::string("<") + tag + ">";
    bool any = false;
    std::vector<xmlNodePtr> stack{xmlDocGetRootElement(d)};
    while (!stack.empty()) {
        xmlNodePtr n = stack.back();
        stack.pop_back();
        if (!n)
            continue;
        // Children are pushed from last to first, so that the stack hands them back in document
        // order and the rows keep the order of the result.
        for (xmlNodePtr c = n->last; c; c = c->prev)
            if (c->type == XML_ELEMENT_NODE)
                stack.push_back(c);
        // The root is left out even if it is itself called Row; only elements below it are copied.
        if (n != xmlDocGetRootElement(d) && xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>("Row"))) {
            xmlBufferPtr buffer = xmlBufferCreate();
            xmlNodeDump(buffer, d, n, 0, 0);
            // The dumped text belongs to the buffer, so it is appended before the buffer is freed.
            text += reinterpret_cast<const char*>(xmlBufferContent(buffer));
            xmlBufferFree(buffer);
            any = true;
        }
    }
    if (!any) {
        CLogWrapper::WriteTraceF("\nTranslator> GetPartitionInfo - NOT FOUND.");
        return Vqe::U8CString();
    }
    text += std::string("</") + tag + ">";
    CLogWrapper::WriteTraceF("\nTranslator> GetPartitionInfo - OK, %d symbols nodeset",
                             static_cast<int>(Vqe::U8CString(text.c_str()).GetLength()));
    return Vqe::U8CString(text.c_str());
}

} // namespace

Vqe::XmlNode Extensions::GetPartitionInfo(const Vqe::U8CString& databaseName, const Vqe::U8CString& scheme,
                                          const Vqe::U8CString& function)
{
    CLogWrapper::WriteTraceF("\nTranslator> GetPartitionInfo - dbName = %s, schemaName = %s, functionName = %s",
                             databaseName.c_str(), scheme.c_str(), function.c_str());
    // A function name takes precedence when both names are given; the scheme is used only when the
    // function is empty. With neither, the answer is a null node and nothing is queried or cached.
    const bool byFunction = !function.IsEmpty();
    if (!byFunction && scheme.IsEmpty())
        return Vqe::XmlNode();
    const long kind = byFunction ? 18 : 17;
    // The part of the key that is not in use is left empty, so a lookup by function finds the same
    // cache entry whatever scheme came with it. The read and the write of the cache have to use
    // the same four parts.
    const Vqe::U8CString part2 = byFunction ? Vqe::U8CString() : scheme;
    const Vqe::U8CString part3 = byFunction ? function : Vqe::U8CString();
    Vqe::XmlNode cached = GetObjectsFromCache(kind, databaseName, part2, part3, 0);
    if (!cached.isNull()) {
        CLogWrapper::WriteTraceF(byFunction ? "Translator> GetPartitionInfo FUNCTION - FOUND IN CACHE."
                                            : "Translator> GetPartitionInfo SCHEMA - FOUND IN CACHE.");
        return cached;
    }
    const Vqe::U8CString text = PartitionAnswer(
        m_context, byFunction ? VQDB_QUERY_PARTITION_FUNCTION : VQDB_QUERY_PARTITION_SCHEMA, scheme, function);
    Vqe::XmlNode node = text.IsEmpty() ? m_context.GetErrorNode() : nodeset(text);
    // The error node is stored as well, so a later call with the same names can be answered from
    // the cache without running the query again.
    AddXmlToCache(kind, databaseName, part2, part3, node);
    return node;
}

// Looks only at the synonym's own cached entry and does not follow a chain, as GetSynonymRefName
// does. The answer is -1 when nothing is cached under the name or the entry is not a synonym.
int Extensions::GetSynonymRefType(int, const Vqe::U8CString& schema, const Vqe::U8CString& name)
{
    auto object = database::Helper(m_context).GetCachedObject(3, schema.c_str(), name.c_str());
    auto synonym = object ? object->cast<IVQDBSynonymInfo>() : nullptr;
    return synonym ? static_cast<int>(synonym->get_RefObjectType()) : -1;
}

// Follows a synonym to its end with one query per link and returns "schema.object" of the last
// link. If dbo.s1 refers to dbo.s2 and that to dbo.orders, the answer is "dbo.orders". A name that
// refers to nothing gives an empty string.
Vqe::U8CString Extensions::GetSynonymRefName(int, const Vqe::U8CString& schemaIn, const Vqe::U8CString& nameIn)
{
    auto session = database::SessionOf(m_context);
    if (!session) {
        CLogWrapper::WriteTraceF("\nGetSynonymRefName: database session is null.");
        return Vqe::U8CString();
    }
    std::string schema = schemaIn.str(), name = nameIn.str(), reference;
    // The starting name is entered too, so a chain that leads back to it is recognised at once.
    std::set<std::pair<std::string, std::string>> visited{{schema, name}};
    for (;;) {
        const Vqe::U8CString query = session->GetQuery(VQDB_QUERY_TABLEBYSYNONYM, schema.c_str(), name.c_str(), true, false);
        const std::string result = database::RunCataloguedQuery(m_context, query).str();
        // Takes the first value of an attribute straight from the result text. The blank in the
        // marker keeps "schema" from matching the end of a longer name such as ref_schema. False
        // means that the attribute or its closing quote was not found, and out is then unchanged.
        auto group = [&](const std::string& attribute, std::string& out) {
            const std::string marker = " " + attribute + "=\"";
            size_t at = result.find(marker);
            if (at == std::string::npos)
                return false;
            at += marker.size();
            size_t end = result.find('"', at);
            if (end == std::string::npos)
                return false;
            out = result.substr(at, end - at);
            return true;
        };
        std::string nextSchema, nextName;
        // A missing schema or object ends the chain, and reference still holds the link found in
        // the round before.
        if (!group("schema", nextSchema) || !group("object", nextName))
            break;
        // Set before the test for a repeat, so a closed chain answers with the name that closed
        // it: from dbo.a to dbo.b and back, the result is "dbo.a".
        reference = nextSchema + "." + nextName;
        // A chain that comes back to a name already met stops there.
        if (!visited.insert({nextSchema, nextName}).second)
            break;
        schema = nextSchema;
        name = nextName;
    }
    return Vqe::U8CString(reference.c_str());
}

} // namespace xsltwrap
