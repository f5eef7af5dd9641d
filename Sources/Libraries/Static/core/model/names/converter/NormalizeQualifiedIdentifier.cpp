// The entry point of name normalisation: one qualified identifier of a kind,
// held in four parts (database, first, second, last), is given its target
// spelling. DBMS-specific early cases, database links, the per-kind hooks,
// the key path, its conversion, the schema decisions and one entry of the
// identifier record, in that order.
#include "names/converter/NormalizeName.h"

#include "dbms/IdentifierRules.h"
#include "runtime/errors/MorvaneError.h"
#include "unicode/CodePoint.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

bool isOneOf(std::int64_t v, std::initializer_list<std::int64_t> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// The type alone is not enough: Adaptive Server Anywhere shares it and differs only in the
// subtype. A version whose subtype was left unspecified does not count as Enterprise.
bool isSybaseAse(const DB_VERSION_INFO& v)
{
    return v.dbmsType == VQDB_DB_SYBASE && v.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE;
}

// Placed before every part of a key, so that the parts "a", "bc" and "ab", "c" do not run together
// into the same text.
const char kBindingDelimiter[] = "__MORVANE_IDENTIFIER_DELIM__";

// Covers the half-open range from first to last. Empty parts count too: dbo, OldOrders and an
// empty third part give a key that ends in one more delimiter than the key of dbo, OldOrders.
// GetIdentifiers relies on shortening the range to get from one to the other.
Vqe::U8CString bindingKey(const std::vector<Vqe::U8CString>& parts, std::size_t first, std::size_t last)
{
    std::string key;
    for (std::size_t i = first; i < last; ++i)
        key += kBindingDelimiter + parts[i].str();
    return Vqe::U8CString(key);
}

// Code point 0 gives an empty text instead of a NUL byte, so a name can be wrapped in the result
// even when there is no enclosing character.
std::string codePointText(unsigned int cp)
{
    std::string out;
    if (cp != 0)
        Vqe::utf8_append(out, cp);
    return out;
}

// True for an empty text as well. An alias with an empty first part therefore takes the same
// branch as one whose first part is "3".
bool digitsOnly(const Vqe::U8CString& text)
{
    for (unsigned char c : text.bytes())
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

int CNormalizeName::NormalizeName(std::uint64_t kind, Vqe::U8CString& database, Vqe::U8CString& first,
                                  Vqe::U8CString& second, Vqe::U8CString& last, Vqe::U8CString secondTarget,
                                  Vqe::U8CString lastTarget, Vqe::U8CString hint, bool record, double keepSpelling)
{
    // The inner call gets references to the caller's strings and overwrites them. These copies
    // keep the original texts; the schema merge needs the first one after the conversion has
    // dropped it.
    const Vqe::U8CString givenDatabase = database;
    const Vqe::U8CString givenFirst = first;
    const Vqe::U8CString givenSecond = second;
    const Vqe::U8CString givenLast = last;
    return NormalizeQualifiedIdentifier(kind, database, first, second, last, secondTarget, lastTarget, hint, record,
                                        keepSpelling, !database.IsEmpty(), !first.IsEmpty(), givenDatabase,
                                        givenFirst, givenSecond, givenLast);
}

// Returns 0 when the parts hold their target spelling and -1 when a required object name is
// missing. By then links, bindings and a supplied dbo may already have changed the parts, so a
// caller should not go on using them after -1. databaseGiven and firstGiven describe the caller's
// input and stay as they were when the parts are rewritten.
int CNormalizeName::NormalizeQualifiedIdentifier(
    std::uint64_t kind, Vqe::U8CString& database, Vqe::U8CString& first, Vqe::U8CString& second,
    Vqe::U8CString& last, const Vqe::U8CString& secondTarget, const Vqe::U8CString& lastTarget,
    const Vqe::U8CString& hint, bool record, double keepSpelling, bool databaseGiven, bool firstGiven,
    const Vqe::U8CString& /*givenDatabase*/, const Vqe::U8CString& givenFirst, const Vqe::U8CString& /*givenSecond*/,
    const Vqe::U8CString& /*givenLast*/)
{
    const DB_VERSION_INFO source = sourceVersion();
    const DB_VERSION_INFO target = targetVersion();
    const std::int64_t s = source.dbmsType;
    const std::int64_t t = target.dbmsType;

    // 1. Oracle's dual table.
    if (t == VQDB_DB_ORA && second.CollateNoCase("dual") == 0) {
        // From another DBMS the name is cut down to a bare lower-case dual, so SYSIBM.dual loses
        // its schema. From Oracle itself SYS.DUAL stays exactly as given. Either way nothing is
        // recorded.
        if (s != VQDB_DB_ORA) {
            database.Empty();
            first.Empty();
            last.Empty();
            second = "dual";
        }
        return 0;
    }
    // 2. System schemas.
    if (isOneOf(t, {VQDB_DB_DB2, VQDB_DB_SAP_HANA, VQDB_DB_HIRDB})) {
        // The schema is quoted in the spelling it came with, so sysibm becomes "sysibm". The early
        // return leaves the object name unconverted and writes no entry to the report.
        if (first.CollateNoCase("SYSIBM") == 0) {
            database.Empty();
            first = "\"" + first + "\"";
            return 0;
        }
        if (first.CollateNoCase("SESSION") == 0) {
            database.Empty();
            return 0;
        }
    }
    // 3.
    if (s == VQDB_DB_INFORMIX && t == VQDB_DB_MSSQL && hint == "1" && first.IsEmpty())
        first = "dbo";

    // 4. Options, afresh at every call.
    const bool databaseToSchema = names::BoolOption(m_source, "CONVERT_DATABASE_TO_SCHEMA");
    const bool packageToSchema = names::BoolOption(m_source, "CONVERT_PACKAGE_TO_SCHEMA");
    const Vqe::U8CString schemaSuffix = names::TextOption(m_source, "SCHEMA_SUFFIX");
    const long dblinkToSchema = names::IntOption(m_source, "CONVERT_DBLINK_TO_SCHEMA");
    const Vqe::U8CString databaseName = names::TextOption(m_source, "DATABASE_NAME");

    // 5. Database links become schemas.
    bool linkConverted = false;
    // A database part equal to the source's own DATABASE_NAME is not a link. With LNK mapped to
    // S1, LNK.scott.emp gets the schema S1; an unmapped LNK2 becomes the schema LNK2.
    if (dblinkToSchema == 1 && !database.IsEmpty() && database != databaseName) {
        TextMap links;
        names::ReadOption(m_source, "DBLINK_TARGET_NAME", links);
        auto it = links.find(database);
        first = it != links.end() ? it->second : database;
        // Protects the new schema later on: without this flag the Informix rule of step 19 would
        // clear it, or step 23 would replace it with the database name.
        linkConverted = true;
    }
    // 6.
    if (isOneOf(s, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB, VQDB_DB_INGRES}))
        first.Empty();
    // 7. Aliases.
    if (kind == 40) {
        // An alias text with a dot is wrapped in the target's quoting characters and put into
        // first. If both second and last contain a dot, last wins. Step 19 clears first again for
        // aliases, so this text takes part in the key path but is not returned as a schema.
        const std::string open = codePointText(GetDBMSEncloseCharOpen(target));
        const std::string close = codePointText(GetDBMSEncloseCharClose(target));
        if (!second.IsEmpty() && second.Find(".") >= 0)
            first = Vqe::U8CString(open + second.str() + close);
        if (!last.IsEmpty() && last.Find(".") >= 0)
            first = Vqe::U8CString(open + last.str() + close);
    }
    // 8. Report key over the bound parts.
    CObjects key;
    key.kind = kind;
    {
        // Without a binding the same three parts come back. With one, the parts are replaced
        // before the key is built, so the report lists the identifier under its bound name.
        const std::vector<Vqe::U8CString> bound = GetIdentifiers({first, second, last}, 0, 3);
        if (bound.size() >= 3) {
            first = bound[0];
            second = bound[1];
            last = bound[2];
        }
        key.name = GetIdentidierName({first, second, last});
        updateHashValue(key);
    }
    // 9, 10.
    m_keepSpelling = keepSpelling != 0.0;
    // Collects bits from the hook before the conversion, the conversion itself and the hook after
    // it.
    std::uint64_t reasons = 0;
    // 11. Effective kind.
    std::uint64_t k = kind;
    if (kind == kNameKindUnknown && !second.IsEmpty() && last.IsEmpty())
        k = 0;
    // 12. Part kinds.
    int firstKind = 36, secondKind = -1, lastKind = -1;
    // The first matching branch wins, so the special cases must stay ahead of the general ones.
    // Kind 17 falls to the last branch and gives second kind 0 and last kind 17, a column in a
    // table. Kind 42 gives 6 and 42, a variable in its routine. Kind 7 gives 7 for second itself.
    if (t == VQDB_DB_CS && k == 41 && !first.IsEmpty() && second.IsEmpty()) {
        firstKind = 41;
    } else if (t == VQDB_DB_CS && k == 7 && !first.IsEmpty() && !second.IsEmpty()) {
        firstKind = 41;
        secondKind = 7;
    } else if (k == 40 && !second.IsEmpty()) {
        firstKind = 41;
        secondKind = 40;
    } else if (k == 40 && digitsOnly(first)) {
        // A number in front of an alias, as in "3" with "a b", is not a schema and is dropped,
        // leaving the alias ab alone.
        first.Empty();
        firstKind = -1;
    } else if (k == 40) {
        firstKind = 36;
    } else if (k == 42 || k == 39) {
        secondKind = 6;
        lastKind = static_cast<int>(k);
    } else if (k < 17) {
        secondKind = static_cast<int>(k);
        lastKind = 17;
    } else {
        // The hint changes the container's kind from 0 to 12, which also takes it out of the
        // checks for kind 0 below: the missing name and the temporary table.
        secondKind = hint == "UdtAttribute" ? 12 : 0;
        lastKind = static_cast<int>(k);
    }
    // 13.
    key.kind = k;
    // The kind may have moved from unknown to table since the hash was taken, so it is taken again
    // before the key goes to the hooks and the report.
    updateHashValue(key);
    // 14. Missing object name.
    if (secondKind == 0 && second.IsEmpty()) {
        // Only these source and target pairs may go on without a table name. For the others an
        // empty second part ends the call, unless its kind is something other than 0, as for a
        // variable given without its routine.
        const bool allowed =
            (databaseToSchema && s == VQDB_DB_MSSQL && isOneOf(t, {VQDB_DB_DB2, VQDB_DB_SAP_HANA, VQDB_DB_HIRDB})) ||
            isSybaseAse(source) || (s == VQDB_DB_NEOVIEW && t == VQDB_DB_TERADATA);
        if (!allowed)
            return -1;
    }
    // 15.
    reasons |= BeforeHook(k, first, second, last, hint, key);
    // 16. Key path.
    std::vector<int> kinds;
    // Runs parallel to kinds, so whatever is pushed to one must be pushed to the other. The column
    // dbo.Orders.OrderID gives the kinds 38, 36, 0, 17 and the names marker, dbo, Orders, OrderID.
    std::vector<Vqe::U8CString> names;
    kinds.push_back(38);
    // The database and schema levels are present even when empty, with a marker in their place, so
    // the levels after them keep their positions.
    names.push_back(!database.IsEmpty() && databaseGiven && s == VQDB_DB_INFORMIX ? database
                                                                                    : Vqe::U8CString(kEmptySchemaMarker));
    kinds.push_back(firstKind);
    names.push_back(first.IsEmpty() ? Vqe::U8CString(kEmptySchemaMarker) : first);
    Vqe::U8CString userText;
    bool secondInPath = false;
    // A user text for the table alone is left out of userText here. The table still enters the
    // path, but the column is named by the ordinary rules.
    if (!secondTarget.IsEmpty() && lastTarget.IsEmpty() && k == kNameKindColumn) {
        kinds.push_back(secondKind);
        names.push_back(second);
        secondInPath = true;
    } else if (!second.IsEmpty()) {
        kinds.push_back(secondKind);
        names.push_back(second);
        userText = secondTarget;
        secondInPath = true;
    }
    if (!last.IsEmpty()) {
        kinds.push_back(lastKind);
        names.push_back(last);
        // User texts for both levels are joined with a dot, so Sales and Id become Sales.Id.
        userText = userText.IsEmpty() ? lastTarget : userText + "." + lastTarget;
    }
    // Gives a temporary table a path of its own: Orders goes in as tmptblOrders and is not
    // confused with a permanent Orders in the same schema. The size check ensures that index 2
    // exists.
    if (secondKind == 0 && hint == "temp" && names.size() > 2)
        names[2] = "tmptbl" + names[2];

    // 17.
    const CConvertedName converted = NormalizeObject(kinds.back(), kinds, names, userText, hint);

    // 18. Spread the converted text over the parts.
    const std::vector<Vqe::U8CString> pieces = SplitIdentifier(converted.name, target);
    // Cleared first, so that a part for which no piece comes back does not keep its source text.
    first.Empty();
    second.Empty();
    last.Empty();
    // The piece at index 0 is the database level and is not copied when there are two to four
    // pieces; the database variable still holds the incoming text, which steps 23 and 24 use.
    switch (pieces.size()) {
    case 0:
        break;
    case 2:
        second = pieces[1];
        break;
    case 3:
        first = pieces[1];
        // A path without its middle level (a variable or cursor given
        // without its routine) puts its last name back where it came from;
        // in the middle position the after hook would drop it.
        (secondInPath ? second : last) = pieces[2];
        break;
    case 4:
        first = pieces[1];
        second = pieces[2];
        last = pieces[3];
        break;
    default:
        last = pieces.back();
        break;
    }
    // The marker only held a place in the path and must not reach the caller as a name.
    for (Vqe::U8CString* part : {&first, &second, &last})
        part->Replace(kEmptySchemaMarker, "");

    // 19.
    const bool omitFirst = OmitSchemaOption(first);
    // firstGiven refers to the caller's input, so a dbo filled in by step 3 still counts as not
    // given. A schema that came from a database link is exempt from the Informix rule, and an
    // alias never keeps a schema.
    if ((!firstGiven && !databaseToSchema && omitFirst) || (s == VQDB_DB_INFORMIX && databaseToSchema && !linkConverted) ||
        (s == VQDB_DB_ORA && packageToSchema && omitFirst) || k == 40)
        first.Empty();
    // 20.
    if (s == VQDB_DB_ORA && t == VQDB_DB_HPNonStop && !last.IsEmpty()) {
        // Read as text here, and only "1" or "Yes" in any case has an effect. The result is then
        // the last part alone.
        Vqe::U8CString emptySchema = names::TextOption(m_source, "EMPTY_SCHEMA");
        if (emptySchema == "1" || emptySchema.CollateNoCase("Yes") == 0) {
            first.Empty();
            second.Empty();
        }
    }
    // 21. Schema into object name.
    bool schemaMerged = false;
    if (names::BoolOption(m_source, "SCHEMA_TO_OBJ_NAME") && k != 40 && !OmitSchemaOption(first)) {
        // For these targets the conversion may already have dropped the schema. The caller's
        // original is put back so that there is something to merge into the name.
        if ((s == VQDB_DB_MSSQL || isSybaseAse(source)) &&
            isOneOf(t, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB, VQDB_DB_INGRES}) &&
            (converted.reasons & kReasonOmitSchema))
            first = givenFirst;
        if (!first.IsEmpty()) {
            // Quotes are stripped before joining, so sales and "select" give sales_select and not
            // a name with quotes in its middle.
            Vqe::U8CString bare = second;
            bare.Trim("\"");
            second = first + "_" + bare;
            first.Empty();
            // first is empty after the merge, which would normally stop step 23. The flag lets the
            // database still become the schema of the merged name.
            schemaMerged = true;
        }
    }
    // 22. Temporary tables.
    bool skipDatabaseToSchema = false;
    const Vqe::U8CString tempSchema = names::TextOption(m_source, "TEMP_TAB_SCHEMA");
    if (isSybaseAse(source) && t == VQDB_DB_ORA && !tempSchema.IsEmpty() && secondKind == 0 &&
        !OmitSchemaOption(first) && hint.CollateNoCase("temp") == 0) {
        first = tempSchema;
        // Without this, step 23 could replace the schema for temporary tables with the database
        // name.
        skipDatabaseToSchema = true;
    }
    // 23. Database to schema.
    if (!skipDatabaseToSchema && k != 40 && databaseToSchema && !linkConverted &&
        (!OmitSchemaOption(first) || schemaMerged)) {
        const Vqe::U8CString outSchema = names::TextOption(m_source, "OUTSCHEMA");
        // OUTSCHEMA takes precedence over the database name. The copy must come before database is
        // emptied on the next line.
        first = outSchema.IsEmpty() ? database : outSchema;
        database.Empty();
        // If neither OUTSCHEMA nor a database is there, the schema stays empty; the check prevents
        // a suffix from standing as a schema by itself.
        if (!first.IsEmpty() && !schemaSuffix.IsEmpty())
            first += schemaSuffix;
    }
    // 24. Database part.
    const bool keepDatabase = k != 40 && !OmitSchemaOption(first) && databaseGiven &&
                              (t == VQDB_DB_MSSQL || isSybaseAse(target) ||
                               (t == VQDB_DB_DB2 && target.dbmsSubType == VQDB_DB2_UDB_FOR_zOS_AND_OS390));
    // A database part needs a schema after it, so it is also dropped where the schema is omitted,
    // even for targets that accept one.
    if (!keepDatabase)
        database.Empty();
    // 25.
    if (OmitSchemaOption(first))
        first.Empty();
    // 26.
    reasons |= AfterHook(k, first, second, last, hint, key);
    // 27. Hyphenated names of legacy languages for Oracle.
    if (t == VQDB_DB_ORA &&
        isOneOf(s, {VQDB_DB_COBOL, VQDB_DB_PACBASE, VQDB_DB_IBM_RPG, VQDB_DB_TELON_COBOL, VQDB_DB_NATURAL,
                    VQDB_DB_ABAP4, VQDB_DB_JCL, VQDB_DB_IBM_CL}) &&
        last.Find("-") >= 0 && last.Find("\"") < 0)
        last = "\"" + last + "\"";
    // 28.
    if (!(k >= 36 && k <= 42))
        QuoteSaphanaIdentifier(first, second, last);
    // 29, 30.
    reasons |= converted.reasons;
    // Stored under the source key built in step 8, with the final target name without its database
    // part. With record off the conversion is the same and just leaves no entry.
    if (record)
        NormalizeNameReport().Record(key, CConvertedName{GetIdentidierName({first, second, last}), reasons});
    return 0;
}

// Target parts come first, source parts second. Both are taken by value because the loop shortens
// them.
void CNormalizeName::BindIdentifier(std::vector<Vqe::U8CString> targetParts, std::vector<Vqe::U8CString> sourceParts)
{
    // The loop removes the last part from both lists in step, which pairs the right names only if
    // they have the same length.
    if (targetParts.size() != sourceParts.size())
        throw Vqe::MorvaneError(GetIdentidierName(sourceParts).str(), "binding it to a target name",
                                "the source name has " + std::to_string(sourceParts.size()) +
                                    " parts and the target name " + std::to_string(targetParts.size()));
    while (true) {
        // A three-part binding also binds its two-part prefix: dbo.OldOrders.OldId to
        // sales.Orders.Id moves the table dbo.OldOrders to sales.Orders too. It stops there, so
        // the schema dbo alone is not bound and its other tables stay put. A later binding
        // replaces an earlier one with the same key, derived prefixes included.
        m_boundIdentifiers[bindingKey(sourceParts, 0, sourceParts.size())] =
            std::list<Vqe::U8CString>(targetParts.begin(), targetParts.end());
        if (targetParts.size() < 3)
            break;
        targetParts.pop_back();
        sourceParts.pop_back();
    }
}

void CNormalizeName::RemoveIdentifiers(int kind)
{
    // Both registries are cleared for the kind, so that neither side keeps a record whose
    // counterpart is gone. Bindings and the report are not touched.
    m_sourceRegistry.RemoveRecords(kind);
    m_targetRegistry.RemoveRecords(kind);
}

// Looks for the longest bound prefix and carries the remaining parts over unchanged. With
// dbo.OldOrders bound to sales.Orders, the parts dbo, OldOrders, Id miss as three, match as two
// and give sales, Orders, Id.
std::vector<Vqe::U8CString> CNormalizeName::GetIdentifiers(const std::vector<Vqe::U8CString>& parts,
                                                           std::size_t first, std::size_t last) const
{
    // An empty range ends the recursion when no prefix is bound; the parts are then appended again
    // one by one, giving back the input.
    if (first >= last || last > parts.size())
        return {};
    auto it = m_boundIdentifiers.find(bindingKey(parts, first, last));
    if (it != m_boundIdentifiers.end())
        return std::vector<Vqe::U8CString>(it->second.begin(), it->second.end());
    std::vector<Vqe::U8CString> out = GetIdentifiers(parts, first, last - 1);
    out.push_back(parts[last - 1]);
    return out;
}
