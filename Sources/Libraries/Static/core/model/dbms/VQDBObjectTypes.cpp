/*
 * Translates between numeric codes and names for database object kinds and for catalogue queries.
 * Object kinds have two separate name schemes: a short array indexed by the code itself, matched
 * without regard to case, and a wider table of pairs, matched exactly. The two differ in what they
 * do with an unknown name, so their functions are not interchangeable. Queries have one table,
 * read directly for code to name and through a map built on first use for name to code.
 */
#include "dbms/VQDBObjectTypes.h"

#include <iterator>
#include <map>

namespace {

// The position of a name is its code, in both directions: View stands at index 2, so 2 gives View
// and view gives 2. A new name must therefore sit at the position of its enumerator, and the null
// must stay last because the search by name stops at it.
const char* const DBOTypes[] = {
    "Table", "DataType", "View", "Synonym", "UserAccount", "Sequence", "StoredProcedure", "Function", "Trigger",
    "Package", "Rule", "Default", "UserDefinedType", "Script", "Macro", "Exception", "Event",
    nullptr,
};

// One row of the wider table. The code is stored beside the name, so rows need not follow the
// order of the enumerators and codes may have gaps.
struct KindName {
    std::int32_t kind;
    const char* name;
};

// Used for output and input alike, so changing a spelling here also changes what
// VQDBIdentifierStringToType accepts. Case counts there: schema is written in lower case and only
// that form is recognised.
const KindName kKindNames[] = {
    {VQDB_DBO_TABLE, "Table"},
    {VQDB_DBO_DATATYPE, "DataType"},
    {VQDB_DBO_VIEW, "View"},
    {VQDB_DBO_SYNONYM, "Synonym"},
    {VQDB_DBO_USERACCOUNT, "UserAccount"},
    {VQDB_DBO_SEQUENCE, "Sequence"},
    {VQDB_DBO_STOREDPROCEDURE, "StoredProcedure"},
    {VQDB_DBO_FUNCTION, "Function"},
    {VQDB_DBO_TRIGGER, "Trigger"},
    {VQDB_DBO_PACKAGE, "Package"},
    {VQDB_DBO_RULE, "Rule"},
    {VQDB_DBO_DEFAULT, "Default"},
    {VQDB_DBO_USERDEFINEDTYPE, "UserDefinedType"},
    {VQDB_DBO_SCRIPT, "Script"},
    {VQDB_DBO_MACRO, "Macro"},
    {VQDB_DBO_EXCEPTION, "Exception"},
    {VQDB_DBO_EVENT, "Event"},
    {VQDB_DBO_COLUMN, "Column"},
    {VQDB_DBO_PRIMARYKEY, "PrimaryKey"},
    {VQDB_DBO_FOREIGNKEY, "ForeignKey"},
    {VQDB_DBO_REFERENCESCONSTRAINT, "ReferencesConstraint"},
    {VQDB_DBO_UNIQUECONSTRAINT, "UniqueConstraint"},
    {VQDB_DBO_CHECKCONSTRAINT, "CheckConstraint"},
    {VQDB_DBO_COMMENT, "Comment"},
    {VQDB_DBO_TABLEDATA, "TableData"},
    {VQDB_DBO_RULEBINDING, "RuleBinding"},
    {VQDB_DBO_DEFAULTBINDING, "DefaultBinding"},
    {VQDB_DBO_INDEX, "Index"},
    {VQDB_DBO_PHYSICALFILEKEY, "Physical File Key"},
    {VQDB_DBO_ADDITIONALOBJECT, "AdditionalObject"},
    {VQDB_DBO_SCHEMA, "schema"},
    {VQDB_DBO_LABEL, "Label"},
    {VQDB_DBO_CURSOR, "Cursor"},
    {VQDB_DBO_ALIAS, "Alias"},
    {VQDB_DBO_CLASS, "Class"},
    {VQDB_DBO_VARIABLE, "Variable"},
};

// Pairs the text of an enumerator with its value, since C++ offers no way to get the one from the
// other at run time.
struct QueryName {
    const char* name;
    enVQDB_QUERY query;
};

// The text is the lookup key exactly as spelt, so it has to stay in step with what callers pass to
// getVqdbQueryEnum.
const QueryName kQueryNames[] = {
    {"VQDB_QUERY_SYNONYM", VQDB_QUERY_SYNONYM},
    {"VQDB_QUERY_CHECKCONSTRAINTLIST", VQDB_QUERY_CHECKCONSTRAINTLIST},
    {"VQDB_QUERY_COLUMNDEFAULTVALUELIST", VQDB_QUERY_COLUMNDEFAULTVALUELIST},
    {"VQDB_QUERY_TABLEBYSYNONYM", VQDB_QUERY_TABLEBYSYNONYM},
    {"VQDB_QUERY_TABLESPACE", VQDB_QUERY_TABLESPACE},
    {"VQDB_QUERY_FOREIGNEY_DIFFDATA", VQDB_QUERY_FOREIGNEY_DIFFDATA},
    {"VQDB_QUERY_UDT", VQDB_QUERY_UDT},
    {"VQDB_QUERY_IDENTITYCOLUMNMAX", VQDB_QUERY_IDENTITYCOLUMNMAX},
    {"VQDB_QUERY_VIEWLIST", VQDB_QUERY_VIEWLIST},
    {"VQDB_QUERY_VIEWDEPENDENCIESLIST", VQDB_QUERY_VIEWDEPENDENCIESLIST},
    {"VQDB_QUERY_VIEWCOLUMNSLIST", VQDB_QUERY_VIEWCOLUMNSLIST},
    {"VQDB_QUERY_VIEWBODY", VQDB_QUERY_VIEWBODY},
    {"VQDB_QUERY_STOREDPROCEDURELIST", VQDB_QUERY_STOREDPROCEDURELIST},
    {"VQDB_QUERY_STOREDPROCEDUREDEPENDENCIESLIST", VQDB_QUERY_STOREDPROCEDUREDEPENDENCIESLIST},
    {"VQDB_QUERY_STOREDPROCEDUREPARAMSLIST", VQDB_QUERY_STOREDPROCEDUREPARAMSLIST},
    {"VQDB_QUERY_FUNCTIONLIST", VQDB_QUERY_FUNCTIONLIST},
    {"VQDB_QUERY_FUNCTIONPARAMSLIST", VQDB_QUERY_FUNCTIONPARAMSLIST},
    {"VQDB_QUERY_FUNCTIONDEPENDENCIESLIST", VQDB_QUERY_FUNCTIONDEPENDENCIESLIST},
    {"VQDB_QUERY_FUNCTIONHEADER", VQDB_QUERY_FUNCTIONHEADER},
    {"VQDB_QUERY_STOREDPROCEDUREHEADER", VQDB_QUERY_STOREDPROCEDUREHEADER},
    {"VQDB_QUERY_RULEBINDINGLIST", VQDB_QUERY_RULEBINDINGLIST},
    {"VQDB_QUERY_TRIGGERLIST", VQDB_QUERY_TRIGGERLIST},
    {"VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST", VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST},
    {"VQDB_QUERY_TRIGGERPARAMSLIST", VQDB_QUERY_TRIGGERPARAMSLIST},
    {"VQDB_QUERY_PACKAGELIST", VQDB_QUERY_PACKAGELIST},
    {"VQDB_QUERY_USERACCOUNTLIST", VQDB_QUERY_USERACCOUNTLIST},
    {"VQDB_QUERY_USERDEFINEDTYPESLIST", VQDB_QUERY_USERDEFINEDTYPESLIST},
    {"VQDB_QUERY_SYNONYMLIST", VQDB_QUERY_SYNONYMLIST},
    {"VQDB_QUERY_EXCEPTIONLIST", VQDB_QUERY_EXCEPTIONLIST},
    {"VQDB_QUERY_EVENTLIST", VQDB_QUERY_EVENTLIST},
    {"VQDB_QUERY_MACROLIST", VQDB_QUERY_MACROLIST},
    {"VQDB_QUERY_SEQUENCELIST", VQDB_QUERY_SEQUENCELIST},
    {"VQDB_QUERY_TABLELIST", VQDB_QUERY_TABLELIST},
    {"VQDB_QUERY_OBJECTLIST", VQDB_QUERY_OBJECTLIST},
    {"VQDB_QUERY_OBJECTDEPENDENCIESLIST", VQDB_QUERY_OBJECTDEPENDENCIESLIST},
    {"VQDB_QUERY_COLUMNLIST", VQDB_QUERY_COLUMNLIST},
    {"VQDB_QUERY_COLUMNIDENTITYMAXLIST", VQDB_QUERY_COLUMNIDENTITYMAXLIST},
    {"VQDB_QUERY_COLUMNIDENTITYLIST", VQDB_QUERY_COLUMNIDENTITYLIST},
    {"VQDB_QUERY_INDEXLIST", VQDB_QUERY_INDEXLIST},
    {"VQDB_QUERY_FOREIGNKEYLIST", VQDB_QUERY_FOREIGNKEYLIST},
    {"VQDB_QUERY_PRIMARYKEYLIST", VQDB_QUERY_PRIMARYKEYLIST},
    {"VQDB_QUERY_SPPRIMARYKEYLIST", VQDB_QUERY_SPPRIMARYKEYLIST},
    {"VQDB_QUERY_UNIQUECONSTRAINTLIST", VQDB_QUERY_UNIQUECONSTRAINTLIST},
    {"VQDB_QUERY_COMMENTLIST", VQDB_QUERY_COMMENTLIST},
    {"VQDB_QUERY_SELECT_SYSTEMTABLE", VQDB_QUERY_SELECT_SYSTEMTABLE},
    {"VQDB_QUERY_TABLEROWCOUNT", VQDB_QUERY_TABLEROWCOUNT},
    {"VQDB_QUERY_COMMENTVIEW", VQDB_QUERY_COMMENTVIEW},
    {"VQDB_QUERY_DEFAULTBINDINGLIST", VQDB_QUERY_DEFAULTBINDINGLIST},
    {"VQDB_QUERY_TABLEVIEWLIST", VQDB_QUERY_TABLEVIEWLIST},
    {"VQDB_QUERY_TABLELIST_LOW_DIALECT", VQDB_QUERY_TABLELIST_LOW_DIALECT},
    {"VQDB_QUERY_DIRECTORY", VQDB_QUERY_DIRECTORY},
    {"VQDB_QUERY_SYSTABLELIST", VQDB_QUERY_SYSTABLELIST},
    {"VQDB_QUERY_TABLE_PRIVILEGES", VQDB_QUERY_TABLE_PRIVILEGES},
    {"VQDB_QUERY_PROCEDURE_PRIVILEGES", VQDB_QUERY_PROCEDURE_PRIVILEGES},
    {"VQDB_QUERY_OBJECT_PRIVILEGES", VQDB_QUERY_OBJECT_PRIVILEGES},
    {"VQDB_QUERY_GETOBJECTTYPE", VQDB_QUERY_GETOBJECTTYPE},
    {"VQDB_QUERY_PARTITION_SCHEMA", VQDB_QUERY_PARTITION_SCHEMA},
    {"VQDB_QUERY_PARTITION_FUNCTION", VQDB_QUERY_PARTITION_FUNCTION},
    {"VQDB_QUERY_PROCEDURE_OUT_PARAMS", VQDB_QUERY_PROCEDURE_OUT_PARAMS},
    {"VQDB_QUERY_PARTITIONLIST", VQDB_QUERY_PARTITIONLIST},
    {"VQDB_QUERY_SERIALCOLUMNMAX", VQDB_QUERY_SERIALCOLUMNMAX},
    {"VQDB_QUERY_PART_KEY_COLUMNS", VQDB_QUERY_PART_KEY_COLUMNS},
    {"VQDB_QUERY_SUBPARTITIONS_START", VQDB_QUERY_SUBPARTITIONS_START},
    {"VQDB_QUERY_SUBPARTITIONS_END", VQDB_QUERY_SUBPARTITIONS_END},
    {"VQDB_QUERY_DB2_AS400_LOGICAL_TABLE", VQDB_QUERY_DB2_AS400_LOGICAL_TABLE},
    {"VQDB_QUERY_DB2_AS400_LOGICAL_FILES_KEYS", VQDB_QUERY_DB2_AS400_LOGICAL_FILES_KEYS},
    {"VQDB_QUERY_DB2_AS400_PHYSICAL_FILES_KEYS", VQDB_QUERY_DB2_AS400_PHYSICAL_FILES_KEYS},
    {"VQDB_QUERY_DB2_AS400_SYSTEM_TABLE_NAMES", VQDB_QUERY_DB2_AS400_SYSTEM_TABLE_NAMES},
};
// Stops the build when the number of rows and the query count drift apart. It compares only the
// totals; a repeated row would pass, so check the row itself when adding a query.
static_assert(std::size(kQueryNames) == kVQDBQueryCount);

// Gives null for a code without a row, which the caller has to turn into an empty string before
// building text from it.
const char* kindName(std::int64_t kind)
{
    for (const auto& k : kKindNames) {
        if (k.kind == kind)
            return k.name;
    }
    return nullptr;
}

} // namespace

Vqe::U8CString VQDB_DBO_TypeToString(std::uint64_t type)
{
    // The bound keeps the index within the named entries, short of the closing null. The parameter
    // is unsigned, so a negative code converted by the caller becomes a huge number and is caught
    // by the same test.
    if (type > VQDB_DBO_EVENT)
        return {};
    return DBOTypes[type];
}

// Both an empty name and one that is not found give VQDB_DBO_UNKNOWN, in contrast to
// VQDBIdentifierStringToType, which falls back to a script.
std::int64_t StringToVQDB_DBO_Type(const Vqe::U8CString& name)
{
    if (name.IsEmpty())
        return VQDB_DBO_UNKNOWN;
    // The index of the matching entry is returned as the type code, which is the inverse of the
    // array access in VQDB_DBO_TypeToString.
    for (std::int64_t i = 0; DBOTypes[i]; ++i) {
        if (name.CollateNoCase(DBOTypes[i]) == 0)
            return i;
    }
    return VQDB_DBO_UNKNOWN;
}

Vqe::U8CString VQDBIdentifierTypeToString(std::uint64_t type)
{
    // Testing the unsigned value first means that the cast to a signed type below only sees small
    // numbers. A code within the range but without a row still gives an empty string.
    if (type > VQDB_DBO_VARIABLE)
        return {};
    const char* name = kindName(static_cast<std::int64_t>(type));
    return name ? Vqe::U8CString(name) : Vqe::U8CString();
}

// Not a full inverse of VQDBIdentifierTypeToString. The special names come first because they must
// win over the table or are not in it, and whatever remains unmatched is taken to be a script.
std::int64_t VQDBIdentifierStringToType(const Vqe::U8CString& name)
{
    const std::string& text = name.str();
    // The table also has a DataType row, for VQDB_DBO_DATATYPE. This test comes before the loop,
    // so the name reads back as VQDB_DBO_DATATYPENAME and that row serves output only.
    if (text == "DataType")
        return VQDB_DBO_DATATYPENAME;
    // An accepted extra name for an index; it is never produced on output, where the code gives
    // Index.
    if (text == "DropIndex")
        return VQDB_DBO_INDEX;
    // Without this line the word Unknown would reach the fallback at the end and be reported as a
    // script.
    if (text == "Unknown")
        return VQDB_DBO_UNKNOWN;
    if (text.empty())
        return VQDB_DBO_SCRIPT;
    for (const auto& k : kKindNames) {
        // Not recognised on input, although they have a name for output.
        if (k.kind == VQDB_DBO_PHYSICALFILEKEY || k.kind == VQDB_DBO_ADDITIONALOBJECT || k.kind == VQDB_DBO_LABEL)
            continue;
        if (text == k.name)
            return k.kind;
    }
    // A misspelt name or one in the wrong case also ends here, so a caller cannot tell it from a
    // real Script.
    return VQDB_DBO_SCRIPT;
}

// Turns the joined-up name of a kind into lower-case words for messages: StoredProcedure becomes
// stored procedure, and UserDefinedType becomes user defined type.
Vqe::U8CString VQDBGetLogObjectName(int type)
{
    // Widening with the sign first makes a negative type a very large unsigned value, which the
    // range check rejects. The name is then empty, the loop does nothing and the result is empty
    // too.
    const Vqe::U8CString kind = VQDBIdentifierTypeToString(static_cast<std::uint64_t>(static_cast<std::int64_t>(type)));
    std::string out;
    bool first = true;
    for (const char c : kind.str()) {
        // Comparing with the ASCII range keeps the result independent of the locale, unlike
        // isupper and tolower.
        if (c >= 'A' && c <= 'Z') {
            // A capital starts a new word, except at the very beginning, where the space would
            // lead the text.
            if (!first)
                out += ' ';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
        first = false;
    }
    return Vqe::U8CString(out);
}

// True for the kinds listed here; every other value, unknown codes included, gives false. A new
// kind is thus left out until it is added to the switch.
bool IsBusinessLogicObject(int type)
{
    switch (type) {
    case VQDB_DBO_VIEW:
    case VQDB_DBO_STOREDPROCEDURE:
    case VQDB_DBO_FUNCTION:
    case VQDB_DBO_TRIGGER:
    case VQDB_DBO_PACKAGE:
    case VQDB_DBO_SCRIPT:
        return true;
    default:
        return false;
    }
}

// The match is exact and regards case. An unknown name gives kVQDBQueryCount cast to the enum, so
// callers must compare with that value before they use the result as a query.
enVQDB_QUERY getVqdbQueryEnum(const std::string& name)
{
    // Built once, on the first call, and the language guarantees that this is done by a single
    // thread even when several arrive together. Later calls only read the map.
    static const std::map<std::string, enVQDB_QUERY> byName = [] {
        std::map<std::string, enVQDB_QUERY> m;
        // emplace keeps the entry already there, so if a name occurred twice the first row would
        // decide.
        for (const auto& q : kQueryNames)
            m.emplace(q.name, q.query);
        return m;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? static_cast<enVQDB_QUERY>(kVQDBQueryCount) : it->second;
}

// Scans the table row by row instead of indexing with the code, so the order of the rows is free
// and any value without a row, a negative one included, gives an empty string.
Vqe::U8CString VQDBQueryTypeToString(std::int64_t query)
{
    for (const auto& q : kQueryNames)
        if (q.query == query)
            return Vqe::U8CString(q.name);
    return {};
}
