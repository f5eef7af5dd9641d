// Construction, binding to a source and a target database, the naming rules
// and the schema-omission decision of the identifier converter.
#include "names/converter/NormalizeName.h"

#include "dbms/IdentifierRules.h"
#include "dbms/VQDBObjectTypes.h"

ConvertedNameRecord::ConvertedNameRecord() : m_names(1)
{
    // The single starting bucket and the load factor decide when the map rehashes, and with that
    // the iteration order that Entries() hands out.
    m_names.max_load_factor(1.0f);
}

void ConvertedNameRecord::Record(const CObjects& key, const CConvertedName& name)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // A key recorded twice keeps the later name.
    m_names[key] = name;
}

std::vector<std::pair<CObjects, CConvertedName>> ConvertedNameRecord::Entries() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // The copy is complete before the lock is released, so callers can walk it while other threads
    // go on recording.
    return {m_names.begin(), m_names.end()};
}

void ConvertedNameRecord::Clear()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_names.clear();
}

ConvertedNameRecord& NormalizeNameReport()
{
    // Built on the first call, which the language makes thread-safe, and the same object for every
    // later caller.
    static ConvertedNameRecord record;
    return record;
}

CNormalizeName::CNormalizeName() = default;

DB_VERSION_INFO CNormalizeName::sourceVersion() const
{
    return GetDbInfo(m_source);
}

DB_VERSION_INFO CNormalizeName::targetVersion() const
{
    return GetDbInfo(m_target);
}

void CNormalizeName::Init(const DatabasePtr& source, const DatabasePtr& target)
{
    SetSource(source);
    SetTarget(target);
    // The locale comes from the source alone; the target's is not read here.
    ReadLocaleOption(source);
}

namespace {

std::int64_t identifierCaseOf(const CNormalizeName::DatabasePtr& database, bool quoted)
{
    long code = 0;
    // An unbound side counts as case 1, so a converter can be set to a null database.
    if (!database)
        return 1;
    if (quoted)
        database->get_QuotedIdentifierCase(&code);
    else
        database->get_IdentifierCase(&code);
    return code;
}

// The database's case of plain and of quoted identifiers; a case-sensitive
// collation makes both sensitive (3).
void readCases(const CNormalizeName::DatabasePtr& database, std::int64_t& identifierCase, std::int64_t& quotedCase)
{
    identifierCase = identifierCaseOf(database, false);
    quotedCase = identifierCaseOf(database, true);
    if (names::BoolOption(database, "CASE_SENSITIVE_COLLATION")) {
        quotedCase = 3;
        identifierCase = 3;
    }
}

} // namespace

void CNormalizeName::SetSource(const DatabasePtr& source)
{
    // Must be assigned first: sourceVersion() below reads m_source, and the registry would
    // otherwise be set up for the previous database.
    m_source = source;
    readCases(source, m_sourceIdentifierCase, m_sourceQuotedCase);
    // With this option plain names follow the rule for quoted ones: cases 1 and 3 become 3 and 3.
    // It has to come after readCases, which sets both, and before the registry takes them.
    if (names::BoolOption(source, "QUOTE_IDENTIFIERS"))
        m_sourceIdentifierCase = m_sourceQuotedCase;
    // Compared as exact text, unlike the flags read by BoolOption: "1" or "yes" does not switch it
    // on.
    const bool openEdge = names::TextOption(source, "PROGRESS_OPEN_EDGE") == "Yes";
    m_sourceRegistry.Init(sourceVersion(), static_cast<int>(m_sourceQuotedCase), openEdge);
    m_sourceRegistry.setIdentifierCase(static_cast<int>(m_sourceIdentifierCase));
}

void CNormalizeName::SetTarget(const DatabasePtr& target)
{
    m_target = target;
    readCases(target, m_targetIdentifierCase, m_targetQuotedCase);
    m_targetRegistry.Init(targetVersion(), static_cast<int>(m_targetQuotedCase), false);
    // Only case 4 is passed on; for any other value the target registry keeps the identifier case
    // it has after Init.
    if (m_targetIdentifierCase == 4)
        m_targetRegistry.setIdentifierCase(4);
}

// The preset is returned only when there is no database or no session. Once a session exists,
// whatever the read leaves in the text is the answer.
std::string CNormalizeName::ReadLocaleOf(const DatabasePtr& database, const std::string& preset)
{
    if (!database)
        return preset;
    std::shared_ptr<IVQDBDatabaseSession> session = database->get_DatabaseSession();
    if (!session)
        return preset;
    Vqe::U8CString locale;
    names::ReadOption(static_cast<IVQDBOptionSet*>(session.get()), "DATABASE_LOCALE", locale);
    return locale.str();
}

void CNormalizeName::ReadLocaleOption(const DatabasePtr& database)
{
    m_databaseLocale = ReadLocaleOf(database, m_databaseLocale);
}

// Call this after SetSource and SetTarget: they overwrite both quoted cases, and the fallback for
// the target's case reads the bound target. A null text keeps the earlier setting, while an empty
// one replaces it. The registries are not touched and keep the cases they got at binding.
void CNormalizeName::SetTranslateRules(bool removeNotAllowed, const char* notAllowedReplacement,
                                       bool removeFirstPosition, const char* firstPositionReplacement,
                                       bool trimLongNames, bool alphanumericOnly, const char* targetSchema,
                                       bool /*emptySchema*/, const char* sourceSchema,
                                       const char* reservedWordPattern, std::int64_t sourceCase,
                                       std::int64_t targetQuotedCase, std::uint64_t columnCase,
                                       const char* variablePrefix)
{
    m_removeNotAllowed = removeNotAllowed;
    if (notAllowedReplacement)
        m_notAllowedReplacement = notAllowedReplacement;
    m_removeFirstPosition = removeFirstPosition;
    if (firstPositionReplacement)
        m_firstPositionReplacement = firstPositionReplacement;
    m_trim.trimLongNames = trimLongNames;
    m_trim.alphanumericOnly = alphanumericOnly;
    if (targetSchema)
        m_targetSchema = targetSchema;
    if (sourceSchema)
        m_sourceSchema = sourceSchema;
    if (reservedWordPattern)
        m_reservedWordPattern = reservedWordPattern;
    m_sourceQuotedCase = sourceCase;
    // Only 1 to 4 are taken as a case; 0, for example, makes the converter ask for the usual case
    // of the target's version.
    if (targetQuotedCase >= 1 && targetQuotedCase <= 4)
        m_targetQuotedCase = targetQuotedCase;
    else
        m_targetQuotedCase = VQDBGetQuotedIdentifierCaseGuess(targetVersion());
    m_columnCase = columnCase;
    if (variablePrefix)
        m_variablePrefix = variablePrefix;
    // Overrides the alphanumericOnly argument stored above. SetAdditionalTranslateRules sets
    // consonantsOnly without looking at trimLongNames, so a later call can switch it on again.
    if (!trimLongNames) {
        m_trim.alphanumericOnly = false;
        m_trim.consonantsOnly = false;
    }
}

void CNormalizeName::SetAdditionalTranslateRules(bool consonantsOnly, bool leftTrim, bool alphanumericStop,
                                                 bool consonantsStop)
{
    m_trim.consonantsOnly = consonantsOnly;
    m_trim.leftTrim = leftTrim;
    m_trim.alphanumericStop = alphanumericStop;
    m_trim.consonantsStop = consonantsStop;
}

void CNormalizeName::SetParamTargetName(const TextMap& map)
{
    // An empty map leaves the earlier names in place. The address test covers a caller that hands
    // back the reference from paramTargetNames().
    if (!map.empty() && &map != &m_paramTargetNames)
        m_paramTargetNames = map;
}

void CNormalizeName::addVirtualObject(int kind, const Vqe::U8CString& source, const Vqe::U8CString& target)
{
    // The first target given for a source name stays; emplace ignores a repeated one.
    m_virtualObjects[kind].emplace(source, target);
}

// Decides whether a name is written without its schema. The checks run from strongest to weakest:
// an invalid schema name is always omitted, a configured target schema is then always kept, and
// EMPTY_SCHEMA decides next. Only its value 2 leaves the choice to the pair of databases.
bool CNormalizeName::OmitSchemaOption(const Vqe::U8CString& schema)
{
    const Vqe::U8CString candidate = m_targetSchema.IsEmpty() ? schema : m_targetSchema;
    const DB_VERSION_INFO source = sourceVersion();
    if (!VQDBIsValidSchemaName(source, candidate))
        return true;
    const long option = names::IntOption(m_source, "EMPTY_SCHEMA");
    if (!m_targetSchema.IsEmpty())
        return false;
    // Value 1 omits the schema; 0, which also stands for an absent option, and values other than 2
    // keep it.
    if (option != 2)
        return option == 1;
    const DB_VERSION_INFO target = targetVersion();
    const std::int64_t t = target.dbmsType;
    const std::int64_t s = source.dbmsType;
    if (t == VQDB_DB_PERVASIVE)
        return true;
    if (t == VQDB_DB_MySQL || t == VQDB_DB_SingleStoreDB || t == VQDB_DB_INGRES)
        return true;
    // Must precede the general SQL Server test below, which would keep the schema for these
    // sources too.
    if ((s == VQDB_DB_MySQL || s == VQDB_DB_INGRES) && t == VQDB_DB_MSSQL)
        return true;
    if (t == VQDB_DB_MSSQL)
        return false;
    if (t == VQDB_DB_SYBASE && target.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE)
        return false;
    // For the remaining pairs only the source's default schema is dropped, compared without regard
    // to case; any other schema carries meaning and stays.
    return schema.CollateNoCase(GetDefaultSchema(source).c_str()) == 0;
}

Vqe::U8CString CNormalizeName::TypeToString(std::uint64_t kind)
{
    switch (kind) {
    case 0: return "Table";
    case 2: return "View";
    case 3: return "Synonym";
    case 4: return "UserAcount";
    case 5: return "Sequence";
    case 6: return "StoredProcedure";
    case 7: return "Function";
    case 8: return "Trigger";
    case 9: return "Package";
    case 15: return "Exception";
    case 16: return "Event";
    case 17: return "Column";
    case 21: return "PrimaryKey";
    case 23: return "ReferencesConstraint";
    case 33: return "Index";
    case 36: return "schema";
    case 37: return "Label";
    case 42: return "Variable";
    // These kinds take their text from the shared type table. A kind in neither group, such as 32
    // or 38, yields an empty string.
    case 1: case 10: case 11: case 12: case 13: case 14: case 22: case 24: case 25: case 27: case 28: case 30:
    case 31: case 34: case 35: case 39: case 40: case 41:
        return VQDBIdentifierTypeToString(kind);
    default:
        return {};
    }
}
