/*
 * Checks the text of a query set without running it against a database, and returns the faults as
 * a list. CheckQuerySet hands its vector to a Checker, whose Set parses the XML and passes each
 * query to Variant, which in turn checks conditions, version, placeholders, dynamic SQL and column
 * count. Checking goes on after a fault unless the text cannot be parsed or has the wrong root.
 * The checks on SQL text rest on Classify, which marks each character by its context, and on
 * PlainSql, which uses those marks to blank out what is not SQL. ContractWidth says how many
 * columns a kind needs and NarrowestSelectList how many a body gives.
 */
#include "queries/testing/QuerySetChecker.h"

#include "dbms/VQDBObjectTypes.h"
#include "xml/AttributeValue.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

namespace morvane::testing {

namespace {

std::string Lower(std::string s)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 0x7F would be with a signed char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsIdentChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as part of a name, so that a UTF-8 letter does not look like a word
    // boundary.
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || c == '@' || u >= 0x80;
}

// Per character: ' ' plain SQL, 'S' inside a '...' literal (quotes included),
// 'D' inside a "..." identifier, 'B' inside `...`, 'C' a comment. The literal
// states follow the builder's own scan, so that what counts as "inside a
// literal" here is what the builder escapes as one.
std::string Classify(const std::string& sql)
{
    // The result is as long as the input, so callers may use one index for both. For a='x''y' it
    // is two blanks followed by six S.
    std::string st(sql.size(), ' ');
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'') {
            st[i++] = 'S';
            while (i < sql.size()) {
                st[i] = 'S';
                if (sql[i] == '\'') {
                    // A doubled quote is a quote character within the literal, so both are marked
                    // and the scan stays inside. A literal that is never closed runs to the end of
                    // the text.
                    if (i + 1 < sql.size() && sql[i + 1] == '\'') {
                        st[++i] = 'S';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == '"' || c == '`') {
            const char mark = c == '"' ? 'D' : 'B';
            st[i++] = mark;
            // Doubled marks need no case of their own here: "a""b" is read as two identifiers side
            // by side, and each character is marked D all the same.
            while (i < sql.size()) {
                st[i] = mark;
                if (sql[i++] == c)
                    break;
            }
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // Stops before the line break, which stays plain SQL and keeps the words on both sides
            // apart.
            while (i < sql.size() && sql[i] != '\n')
                st[i++] = 'C';
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? sql.size() : end + 2;
            while (i < stop)
                st[i++] = 'C';
        } else {
            ++i;
        }
    }
    return st;
}

// The plain SQL with literals, quoted identifiers and comments blanked out.
std::string PlainSql(const std::string& sql)
{
    // Length and positions stay the same. Literals and quoted names become x, so that they still
    // count as part of a word or an item, while comments become blanks, since they separate words.
    // For example, select 'a,b' from t turns into select xxxxx from t, and the comma no longer
    // counts.
    const std::string st = Classify(sql);
    std::string out = sql;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (st[i] != ' ')
            out[i] = st[i] == 'C' ? ' ' : 'x';
    return out;
}

// Both texts must be lower-cased already, and i must not lie beyond the end of the text, or
// compare throws. The word has to stand alone: from is not found in from_date, as the underscore
// carries the name on.
bool WordAt(const std::string& lower, std::size_t i, const std::string& word)
{
    if (lower.compare(i, word.size(), word) != 0)
        return false;
    // A qualified name's part (s.order) is a column, never a clause word.
    if (i > 0 && (IsIdentChar(lower[i - 1]) || lower[i - 1] == '.'))
        return false;
    const std::size_t end = i + word.size();
    return end >= lower.size() || !IsIdentChar(lower[end]);
}

const std::set<std::string>& NumericOps()
{
    static const std::set<std::string> s = {"equal", "unequal", "less", "less_or_equal", "greater", "greater_or_equal"};
    return s;
}

// Accepts an operator word in any case, one space and digits: "less_or_equal 9" holds, "equal 9.5"
// does not, because of the point. op is written only on success, which Version relies on.
bool NumericForm(const std::string& value, std::string* op = nullptr)
{
    const std::size_t space = value.find(' ');
    // Makes sure that neither side of the space is empty. Without it "equal " would pass, because
    // all_of is true for an empty range.
    if (space == std::string::npos || space == 0 || space + 1 >= value.size())
        return false;
    const std::string word = Lower(value.substr(0, space));
    const std::string number = value.substr(space + 1);
    if (!NumericOps().count(word) ||
        !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    if (op)
        *op = word;
    return true;
}

bool FlagForm(const std::string& value)
{
    const std::string v = Lower(value);
    return v == "true" || v == "false";
}

// "op 'x'", "empty", "nonempty" or a plain text compared ignoring case. A
// quoted operand with an operator word the builder does not know never holds.
bool ValueForm(const std::string& value)
{
    const std::size_t space = value.find(' ');
    // The length test makes sure that the opening and closing quotes are two different characters.
    // So equal '' is an operator with an empty operand, while a text with one quote after the
    // space falls through to the plain form.
    if (space != std::string::npos && space + 2 < value.size() && value[space + 1] == '\'' && value.back() == '\'') {
        const std::string op = value.substr(0, space);
        // Unlike in NumericForm, the operator word must be in lower case here.
        return op == "equal" || op == "unequal" || op == "contain" || op == "not_contain";
    }
    return !value.empty();
}

std::string Text(xmlNode* node)
{
    // libxml2 returns a copy that the caller has to free. It holds the text of nested elements
    // too, so markup in a body cannot be seen from it and Variant looks for that separately.
    xmlChar* t = xmlNodeGetContent(node);
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return s;
}

std::string Prop(xmlNode* node, const char* name)
{
    return Vqe::XmlAttributeText(node, name);
}

bool IsElement(xmlNode* n, const char* name)
{
    // The type is tested first, as the children of a node also include the white space between the
    // elements and comments.
    return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0;
}

// Carries the name of the set and collects faults in a vector owned by the caller, which must
// therefore outlive the checker.
class Checker {
public:
    Checker(std::string set, std::vector<SetFault>& out) : m_set(std::move(set)), m_out(out) {}

    void Fault(const std::string& kind, int variant, const std::string& what)
    {
        m_out.push_back(SetFault{m_set, kind, variant, what});
    }

    // Picks the form a value must have by the name of its attribute, ignoring case: a number
    // comparison for fb_dialect, true or false for the flags, and the text form for the others.
    void Condition(const std::string& kind, int variant, const std::string& name, const std::string& value)
    {
        static const std::set<std::string> flags = {"precachemode", "usesystemcolumnname", "withbody", "usepreprocessor",
                                                    "usenextvalforsequence"};
        const std::string lname = Lower(name);
        bool ok = true;
        // These two attributes are not held to a form, so any value passes.
        if (lname == "name" || lname == "cache")
            return;
        if (lname == "fb_dialect")
            ok = NumericForm(value);
        else if (flags.count(lname))
            ok = FlagForm(value);
        else
            ok = ValueForm(value);
        if (!ok)
            Fault(kind, variant, "condition " + name + "=\"" + value + "\" has no form the builder can hold");
    }

    void Version(const std::string& kind, int variant, xmlNode* q)
    {
        // Presence is asked for separately, because Prop alone could not tell a missing attribute
        // from an empty one. An empty one that is present is a fault.
        const bool hasMajor = xmlHasProp(q, BAD_CAST "major") != nullptr;
        const bool hasMinor = xmlHasProp(q, BAD_CAST "minor") != nullptr;
        const std::string major = Prop(q, "major");
        const std::string minor = Prop(q, "minor");
        // Stays empty when major is missing or not numeric, which switches off the pair test below
        // and avoids a second fault for the same value.
        std::string op;
        if (hasMajor && !NumericForm(major, &op))
            Fault(kind, variant, "condition major=\"" + major + "\" is not numeric");
        if (hasMinor && !NumericForm(minor))
            Fault(kind, variant, "condition minor=\"" + minor + "\" is not numeric");
        // A version pair is read as one version: only these operators can hold.
        if (hasMajor && hasMinor && !op.empty() && op != "equal" && op != "unequal" && op != "less_or_equal" &&
            op != "greater_or_equal")
            Fault(kind, variant, "version pair with major operator " + op + " never holds");
    }

    // Looks at each percent sign followed by a digit, finds the param it names and checks that it
    // stands where its value can be put. The keys of params are the numbers as text, the values
    // are the param names.
    void Placeholders(const std::string& kind, int variant, const std::string& body,
                      const std::map<std::string, std::string>& params)
    {
        const std::string st = Classify(body);
        for (std::size_t i = 0; i + 1 < body.size(); ++i) {
            if (body[i] != '%' || !std::isdigit(static_cast<unsigned char>(body[i + 1])))
                continue;
            std::size_t end = i + 1;
            while (end < body.size() && std::isdigit(static_cast<unsigned char>(body[end])))
                ++end;
            // The longest run of digits naming a param, as the builder reads it.
            std::size_t len = end - i - 1;
            std::string name;
            bool found = false;
            // Shortens the number from the right until a param matches. With only param 1 defined,
            // %12 is first tried as 12, then as 1, and the 2 counts as the text that follows. For
            // a name in plain SQL that 2 is then reported, as it would become part of the
            // identifier.
            for (; len > 0; --len) {
                const auto it = params.find(body.substr(i + 1, len));
                if (it != params.end()) {
                    name = it->second;
                    found = true;
                    break;
                }
            }
            if (!found) {
                if (st[i] != 'S')  // a LIKE wildcard before a digit inside a literal is text
                    Fault(kind, variant, "placeholder " + body.substr(i, end - i) + " has no param");
                else
                    Fault(kind, variant, "placeholder " + body.substr(i, end - i) + " inside a literal has no param");
                continue;
            }
            const std::size_t after = i + 1 + len;
            // Judged by the param's name alone. Such a placeholder has to stand in plain SQL, but
            // the characters next to it are not looked at.
            const bool raw = name.find("Operator") != std::string::npos || name == "SystemSchemas" || name == "Access";
            if (raw) {
                if (st[i] != ' ')
                    Fault(kind, variant, "operator placeholder %" + body.substr(i + 1, len) + " inside quotes");
                // The loop's own ++i then lands on the first character after the placeholder.
                i = after - 1;
                continue;
            }
            const char prev = i > 0 ? body[i - 1] : ' ';
            const char next = after < body.size() ? body[after] : ' ';
            // Within quotes the placeholder must fill the whole identifier: "%1" passes, "pre_%1"
            // does not.
            if (st[i] == 'D' || st[i] == 'B') {
                const char q = st[i] == 'D' ? '"' : '`';
                if (prev != q || next != q)
                    Fault(kind, variant, "name placeholder %" + body.substr(i + 1, len) + " inside part of an identifier");
            } else if (st[i] == ' ') {
                // Outside quotes it must not touch a name or a square bracket. s.%1 passes,
                // because a point is no identifier character, while t%1 and [%1] are faults.
                if (IsIdentChar(prev) || IsIdentChar(next) || prev == '[' || next == ']')
                    Fault(kind, variant, "name placeholder %" + body.substr(i + 1, len) + " inside part of an identifier");
            }
            i = after - 1;
        }
    }

    // Reports statements that run a text put together on the server. It searches the blanked SQL,
    // so the word prepare in a literal or a comment is not reported.
    void DynamicSql(const std::string& kind, int variant, const std::string& body)
    {
        const std::string lower = Lower(PlainSql(body));
        static const char* words[] = {"execute immediate", "sp_executesql", "execute statement", "prepare"};
        for (std::size_t i = 0; i < lower.size(); ++i) {
            for (const char* w : words)
                if (WordAt(lower, i, w))
                    Fault(kind, variant, std::string("dynamic SQL (") + w + ")");
            // These words alone are no fault, as they also call a procedure by name. Only a
            // bracket or a variable after them tells of a built text: exec (@s) is reported, exec
            // sp_help is not. WordAt keeps exec from matching the start of execute.
            for (const char* w : {"exec", "execute"}) {
                if (!WordAt(lower, i, w))
                    continue;
                std::size_t j = i + std::string(w).size();
                while (j < lower.size() && std::isspace(static_cast<unsigned char>(lower[j])))
                    ++j;
                if (j < lower.size() && (lower[j] == '(' || lower[j] == '@'))
                    Fault(kind, variant, std::string("dynamic SQL (") + w + " of a built text)");
            }
        }
    }

    // Checks one query element: first its conditions, then its params, then each body against
    // those params.
    void Variant(const std::string& kind, int variant, xmlNode* q)
    {
        for (xmlAttr* a = q->properties; a; a = a->next) {
            const std::string name = reinterpret_cast<const char*>(a->name);
            // Left to Version, which has to see the two together.
            if (name == "major" || name == "minor")
                continue;
            Condition(kind, variant, name, Prop(q, name.c_str()));
        }
        Version(kind, variant, q);
        // Params and bodies are gathered in full before a body is checked, so their order in the
        // XML does not matter.
        std::map<std::string, std::string> params;
        std::vector<xmlNode*> bodies;
        for (xmlNode* c = q->children; c; c = c->next) {
            if (IsElement(c, "body"))
                bodies.push_back(c);
            if (IsElement(c, "Parameters"))
                for (xmlNode* p = c->children; p; p = p->next)
                    if (IsElement(p, "param")) {
                        // Digits only, because Placeholders looks the number up by its text. If a
                        // number is given twice, emplace keeps the first name.
                        const std::string num = Prop(p, "num");
                        if (num.empty() || !std::all_of(num.begin(), num.end(), [](unsigned char ch) { return std::isdigit(ch); }))
                            Fault(kind, variant, "param without a number");
                        else
                            params.emplace(num, Prop(p, "name"));
                    }
        }
        if (bodies.empty()) {
            Fault(kind, variant, "no body");
            return;
        }
        // Only the presence of the attribute counts, not its value. It exempts the variant from
        // the column count below.
        const bool cache = xmlHasProp(q, BAD_CAST "cache") != nullptr;
        const std::string wb = Lower(Prop(q, "withbody"));
        // A variant without the withbody condition may be taken when no bodies
        // are asked for: it must at least hold the narrower form.
        int width = ContractWidth(m_set, kind, wb == "true");
        // DB2 for i rebuilds a trigger's head from twelve columns: the trigger,
        // event, table, orientation, timing, mode, the four transition names
        // and the WHEN text.
        if (m_set == "DB2" && kind == "VQDB_QUERY_TRIGGERPARAMSLIST" &&
            Prop(q, "subtype") == "VQDB_DB2_UDB_FOR_AS400_AND_iSERIES")
            width = 12;
        for (xmlNode* b : bodies) {
            // Text between the tags is the only content expected. An unescaped less-than sign that
            // happens to form an element would otherwise vanish from the SQL unseen.
            for (xmlNode* c = b->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE)
                    Fault(kind, variant, "body holds markup, not plain text");
            // A body may carry conditions of its own, which are held to the same forms as those of
            // the query.
            for (xmlAttr* a = b->properties; a; a = a->next) {
                const std::string name = reinterpret_cast<const char*>(a->name);
                Condition(kind, variant, name, Prop(b, name.c_str()));
            }
            const std::string text = Text(b);
            Placeholders(kind, variant, text, params);
            DynamicSql(kind, variant, text);
            // A width of 0 means that the kind has no column contract, and a blank body has no
            // list to count.
            if (cache || width == 0 || text.find_first_not_of(" \t\r\n") == std::string::npos)
                continue;
            const int got = NarrowestSelectList(text);
            // More columns than needed are accepted, fewer are not. A body without any select
            // gives -1 and so is reported as well.
            if (got < width)
                Fault(kind, variant,
                      "select list of " + std::to_string(got) + " columns, the list binds " + std::to_string(width));
        }
    }

    void Set(const std::string& text)
    {
        // The parser may not use the network and prints nothing itself, since a failure is
        // reported through the fault list.
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "set.xml", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!doc) {
            // An empty kind and variant -1 mark a fault of the set as a whole; Describe leaves
            // both out.
            Fault("", -1, "not well-formed XML");
            return;
        }
        xmlNode* root = xmlDocGetRootElement(doc);
        if (!root || !IsElement(root, "QuerySet")) {
            Fault("", -1, "root is not QuerySet");
            xmlFreeDoc(doc);
            return;
        }
        // Holds the kinds in lower case, so that two names differing only in case count as the
        // same kind.
        std::set<std::string> seen;
        for (xmlNode* qs = root->children; qs; qs = qs->next) {
            if (qs->type != XML_ELEMENT_NODE)
                continue;
            if (!IsElement(qs, "Queries")) {
                Fault(reinterpret_cast<const char*>(qs->name), -1, "element other than Queries under QuerySet");
                continue;
            }
            const std::string kind = Prop(qs, "name");
            const bool java = kind == "VQDB_QUERY_JAVALIST";
            // The Java list is not looked up among the query kinds but accepted by set name, for
            // DB2 and Oracle only. For the others, kVQDBQueryCount is the answer for a name that
            // is not known.
            if (java ? (m_set != "DB2" && m_set != "Oracle") : getVqdbQueryEnum(kind) == kVQDBQueryCount)
                Fault(kind, -1, "unknown query kind");
            if (!seen.insert(Lower(kind)).second)
                Fault(kind, -1, "kind given more than once (only the first is read)");
            // Counts from 0 and counts Query elements only, so the number in a fault is the
            // position among the variants of this kind. A repeated or unknown kind still has its
            // variants checked.
            int index = 0;
            for (xmlNode* q = qs->children; q; q = q->next)
                if (IsElement(q, "Query"))
                    Variant(kind, index++, q);
        }
        // The faults hold their own copies of names and texts, so none of them points into the
        // document freed here.
        xmlFreeDoc(doc);
    }

private:
    std::string m_set;
    std::vector<SetFault>& m_out;
};

} // namespace

std::string Describe(const SetFault& f)
{
    // Gives, for example, "DB2 VQDB_QUERY_VIEWLIST variant 0: no body", or just "DB2: root is not
    // QuerySet" for a fault of the whole set.
    std::string s = f.set;
    if (!f.kind.empty())
        s += " " + f.kind;
    if (f.variant >= 0)
        s += " variant " + std::to_string(f.variant);
    return s + ": " + f.what;
}

std::vector<SetFault> CheckQuerySet(const std::string& setName, const std::string& text)
{
    std::vector<SetFault> out;
    // The checker lives for this one statement and writes straight into out, which is complete
    // when it is returned.
    Checker(setName, out).Set(text);
    return out;
}

// Returns the number of columns a body must select at least, or 0 for a kind that is not listed,
// which turns the check off. The answers for single DBMSs return early and so take precedence over
// the table.
int ContractWidth(const std::string& setName, const std::string& kind, bool withBody)
{
    // kind -> (with bodies, without); the highest column the reading list binds.
    static const std::map<std::string, std::pair<int, int> > widths = {
        {"VQDB_QUERY_TABLELIST", {5, 5}},
        {"VQDB_QUERY_TABLELIST_LOW_DIALECT", {5, 5}},
        {"VQDB_QUERY_VIEWLIST", {4, 2}},
        {"VQDB_QUERY_VIEWCOLUMNSLIST", {2, 2}},
        {"VQDB_QUERY_VIEWBODY", {2, 2}},
        {"VQDB_QUERY_STOREDPROCEDURELIST", {4, 2}},
        {"VQDB_QUERY_FUNCTIONLIST", {4, 2}},
        {"VQDB_QUERY_FUNCTIONPARAMSLIST", {3, 3}},
        {"VQDB_QUERY_TRIGGERLIST", {4, 2}},
        {"VQDB_QUERY_TRIGGERPARAMSLIST", {4, 4}},
        {"VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST", {3, 3}},
        {"VQDB_QUERY_SEQUENCELIST", {9, 9}},
        {"VQDB_QUERY_EXCEPTIONLIST", {3, 3}},
        {"VQDB_QUERY_USERDEFINEDTYPESLIST", {5, 5}},
        {"VQDB_QUERY_UDT", {3, 3}},
        {"VQDB_QUERY_COLUMNLIST", {18, 18}},
        {"VQDB_QUERY_COLUMNDEFAULTVALUELIST", {4, 4}},
        {"VQDB_QUERY_COLUMNIDENTITYLIST", {6, 6}},
        {"VQDB_QUERY_RULEBINDINGLIST", {6, 6}},
        {"VQDB_QUERY_PRIMARYKEYLIST", {6, 6}},
        {"VQDB_QUERY_UNIQUECONSTRAINTLIST", {5, 5}},
        {"VQDB_QUERY_FOREIGNKEYLIST", {14, 14}},
        {"VQDB_QUERY_CHECKCONSTRAINTLIST", {4, 4}},
        {"VQDB_QUERY_INDEXLIST", {13, 13}},
        {"VQDB_QUERY_COMMENTLIST", {4, 4}},
        {"VQDB_QUERY_TABLE_PRIVILEGES", {5, 5}},
        {"VQDB_QUERY_PROCEDURE_PRIVILEGES", {5, 5}},
        {"VQDB_QUERY_USERACCOUNTLIST", {3, 3}},
        {"VQDB_QUERY_OBJECT_PRIVILEGES", {1, 1}},
        {"VQDB_QUERY_PARTITION_SCHEMA", {3, 3}},
        {"VQDB_QUERY_PARTITION_FUNCTION", {6, 6}},
        {"VQDB_QUERY_PARTITIONLIST", {4, 4}},
        {"VQDB_QUERY_PART_KEY_COLUMNS", {1, 1}},
        {"VQDB_QUERY_SUBPARTITIONS_START", {1, 1}},
        {"VQDB_QUERY_SUBPARTITIONS_END", {10, 10}},
        {"VQDB_QUERY_JAVALIST", {2, 2}},
    };
    // Settled per DBMS: the Ingres sequence list reads five columns, the SQL
    // Server comment list the property name fifth.
    if (setName == "Ingres" && kind == "VQDB_QUERY_SEQUENCELIST")
        return 5;
    if (setName == "MSSQL" && kind == "VQDB_QUERY_COMMENTLIST")
        return 5;
    // The column reader binds its own columns after the eighteen of SQLColumns:
    // collation and computed flag (SQL Server 2008 on), generation kind and
    // expression (DB2 for LUW), nested name and character length (Oracle).
    if ((setName == "MSSQL" || setName == "DB2" || setName == "Oracle") && kind == "VQDB_QUERY_COLUMNLIST")
        return 20;
    // PostgreSQL: the column's own collation.
    if (setName == "PostgreSQL" && kind == "VQDB_QUERY_COLUMNLIST")
        return 19;
    // OpenEdge: array extent and element type always, on the query route.
    if (setName == "Progress" && kind == "VQDB_QUERY_COLUMNLIST")
        return 21;
    // Oracle's default list reads the virtual-column flag fifth (11.1 on);
    // the older variant gives the flag as a constant, so every variant has it.
    if (setName == "Oracle" && kind == "VQDB_QUERY_COLUMNDEFAULTVALUELIST")
        return 5;
    // The account list binds the name and, by family, host and privileges
    // (MySQL), privileges (SQL Server) or password hash and the default and
    // temporary tablespaces (every other DBMS).
    if (kind == "VQDB_QUERY_USERACCOUNTLIST" && setName != "MySQL" && setName != "MariaDB")
        return setName == "MSSQL" ? 2 : 4;
    // For the view list this gives 4 columns with bodies and 2 without. A kind added to the table
    // needs both numbers, even when they are the same.
    const auto it = widths.find(kind);
    if (it == widths.end())
        return 0;
    return withBody ? it->second.first : it->second.second;
}

// Counts the columns of each select outside brackets and returns the smallest count, or -1 if
// there is none. For select a, f(b, c) from t union select x from u the counts are 2 and 1, so the
// result is 1. A star counts as one column, whatever it stands for.
int NarrowestSelectList(const std::string& sql)
{
    const std::string lower = Lower(PlainSql(sql));
    int narrowest = -1;
    int depth = 0;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')') {
            --depth;
            continue;
        }
        // A select within brackets, such as a subquery or the query of a WITH clause, does not
        // produce the rows of the result and is passed over.
        if (depth != 0 || !WordAt(lower, i, "select"))
            continue;
        // Count the top-level commas up to the branch's FROM (or its end).
        int columns = 1;
        // Brackets are counted afresh within the list, so that the commas between the arguments of
        // a function are not taken for columns.
        int d = 0;
        std::size_t j = i + 6;
        for (; j < lower.size(); ++j) {
            const char ch = lower[j];
            if (ch == '(')
                ++d;
            else if (ch == ')') {
                // A closing bracket that was not opened within the list ends it.
                if (--d < 0)
                    break;
            } else if (d == 0 && ch == ',')
                ++columns;
            else if (d == 0 && (WordAt(lower, j, "from") || WordAt(lower, j, "union") || WordAt(lower, j, "into") ||
                                WordAt(lower, j, "where") || WordAt(lower, j, "order") || WordAt(lower, j, "group") ||
                                WordAt(lower, j, "except") || WordAt(lower, j, "intersect") || WordAt(lower, j, "minus")))
                break;
        }
        narrowest = narrowest < 0 ? columns : std::min(narrowest, columns);
        // Goes back by one because of the loop's ++i, so that the outer scan resumes at the
        // character that ended the list. A union found there is followed by the next select, which
        // is then counted in its turn.
        i = j - 1;
    }
    return narrowest;
}

} // namespace morvane::testing
