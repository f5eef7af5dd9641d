#include "queries/VQDBQueries.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/SqlLiteral.h"
#include "dbms/IdentifierRules.h"
#include "queries/Regex.h"
#include "resources/VQDBOdbcRc/ResourceManager.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseSession.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kAllSetResource = 22;

bool NameIs(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && node->name &&
           strcasecmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Elements of the subtree below `top` named so (ASCII case ignored), in
// document order; `top` itself is not visited.
template <class F>
void ForEachDescendant(xmlNode* top, const char* name, F&& f)
{
    xmlNode* n = top->children;
    while (n) {
        if (NameIs(n, name)) {
            if (!f(VQXMLNode::From(n)))
                return;
        }
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n && !n->next) {
            n = n->parent;
            if (n == top)
                return;
        }
        if (n)
            n = n->next;
    }
}

// The attributes of an element as (name, value) pairs, in document order.
std::vector<std::pair<Vqe::U8CString, Vqe::U8CString> > Attributes(const xmlNode* node)
{
    std::vector<std::pair<Vqe::U8CString, Vqe::U8CString> > out;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (!a->name)
            continue;
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        out.emplace_back(Vqe::U8CString(reinterpret_cast<const char*>(a->name)),
                         Vqe::U8CString(value ? reinterpret_cast<const char*>(value) : ""));
        xmlFree(value);
    }
    return out;
}

// The value of the first attribute named so, ignoring case; null when absent.
const char* AttributeNoCase(const xmlNode* node, const char* name, std::string& holder)
{
    for (const auto& [n, v] : Attributes(node))
        if (strcasecmp(n.c_str(), name) == 0) {
            holder = v.str();
            return holder.c_str();
        }
    return nullptr;
}

bool IsLower(const Vqe::U8CString& s, const char* word)
{
    return strcasecmp(s.c_str(), word) == 0;
}

bool IsMySqlFamily(const DB_VERSION_INFO& v)
{
    return v.dbmsType == VQDB_DB_MySQL || v.dbmsType == VQDB_DB_MARIADB || v.dbmsType == VQDB_DB_SingleStoreDB;
}

bool IsRegularAsciiName(const std::string& s)
{
    if (s.empty())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

} // namespace

// ---- construction and settings ---------------------------------------------

CQueryBuilder::CQueryBuilder()
{
    m_version.dbmsSubType = 0;
    m_version.majorVersion = 0;
}

CQueryBuilder::CQueryBuilder(DB_VERSION_INFO version) : CQueryBuilder(version, nullptr, 0, 0) {}

CQueryBuilder::CQueryBuilder(DB_VERSION_INFO version, const char* databaseName)
    : CQueryBuilder(version, databaseName, 0, 0)
{
}

CQueryBuilder::CQueryBuilder(DB_VERSION_INFO version, const char* databaseName, int nextval)
    : CQueryBuilder(version, databaseName, nextval, 0)
{
}

CQueryBuilder::CQueryBuilder(DB_VERSION_INFO version, const char* databaseName, int nextval, int systemColumnName)
{
    Init(version, databaseName, nextval, systemColumnName);
}

void CQueryBuilder::Init(DB_VERSION_INFO version, const char* databaseName, int nextval, int systemColumnName)
{
    m_version = version;
    m_databaseName = databaseName ? Vqe::U8CString(databaseName) : Vqe::U8CString();
    m_nextval = nextval;
    m_systemColumnName = systemColumnName;
    m_cacheMode = false;
    m_precacheMode = true;
}

void CQueryBuilder::SetDatabaseName(const char* name)
{
    if (name)
        m_databaseName = name;
}

void CQueryBuilder::SetDatabaseQueryName(const char* name)
{
    if (name)
        m_databaseQueryName = name;
}

void CQueryBuilder::SetDriverDescription(const char* description)
{
    if (description)
        m_driverDescription = description;
}

void CQueryBuilder::SetTargetDbms(const char* name)
{
    if (name)
        m_targetDbms = name;
}

void CQueryBuilder::InjectParam(const char* name, const char* value)
{
    if (name)
        m_injected[Vqe::U8CString(name)] = Vqe::U8CString(value ? value : "");
}

Vqe::U8CString CQueryBuilder::GetSearchOperator(const char* pattern) const
{
    const std::string p = pattern ? pattern : "";
    if (p.find('%') == std::string::npos)
        return "=";
    if (m_version.dbmsType == VQDB_DB_MySQL && m_currentKind == VQDB_QUERY_USERACCOUNTLIST &&
        p.find('@') != std::string::npos)
        return "=";
    return "LIKE";
}

// The operator a pattern goes in with: the one its caller chose ("=" for the
// name of one object, which may hold a % of its own), else the one the
// pattern's text asks for. Only the two operators go into the text.
Vqe::U8CString CQueryBuilder::PatternOperator(const Vqe::U8CString& stem) const
{
    const Vqe::U8CString chosen = ParamValue(stem + Vqe::U8CString("Operator"));
    if (chosen == "=")
        return chosen;
    if (chosen.CollateNoCase("LIKE") == 0)
        return "LIKE";
    return GetSearchOperator(ParamValue(stem).c_str());
}

// ---- building ----------------------------------------------------------------

void CQueryBuilder::ResetCurrent()
{
    m_currentName.Empty();
    m_currentText.Empty();
    m_currentKeys.clear();
    m_taken = false;
}

Vqe::U8CString CQueryBuilder::GetQuery(enVQDB_QUERY kind, Params& params, bool withBody, bool preprocessor)
{
    if (m_version.dbmsType == VQDB_DB_PROGRESS && !m_openLink && kind != VQDB_QUERY_VIEWLIST &&
        kind != VQDB_QUERY_SEQUENCELIST && kind != VQDB_QUERY_COLUMNLIST && kind != VQDB_QUERY_INDEXLIST)
        return {};
    try {
        if (m_version.dbmsType == VQDB_DB_ORA && m_session)
            params["Access"] = SessionOption("ORACLE_SYSTEM_VIEW", -1, false) == 1 ? "DBA" : "ALL";
        // The operator of a pattern depends on the kind (MySQL accounts), so
        // the kind is made current before the operator is worked out.
        m_currentKind = kind;
        const auto schema = params.find("SchemaPattern");
        if (schema != params.end() && params.find("SchemaPatternOperator") == params.end())
            params["SchemaPatternOperator"] = GetSearchOperator(schema->second.c_str());
        ResetCurrent();
        m_params = params;
        const auto injected = m_injected.find("SystemSchemas");
        if (injected != m_injected.end())
            m_params["SystemSchemas"] = injected->second;
        m_singleMode = 1;
        m_withBody = withBody;
        m_preprocessor = preprocessor;
        BuildQueries(false);
        if (m_currentText.IsEmpty()) {
            ResetCurrent();
            BuildQueries(true);
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nGetQuery exception catch: %s", GetQueryType().c_str());
    }
    return m_currentText;
}

Vqe::U8CString CQueryBuilder::GetQuery(enVQDB_QUERY kind, const char* typeName)
{
    Params p{{"Type", typeName ? typeName : ""}};
    return GetQuery(kind, p, true, false);
}

Vqe::U8CString CQueryBuilder::GetQuery(enVQDB_QUERY kind, const char* schema, const char* object, bool withBody,
                                       bool preprocessor)
{
    Params p{{"SchemaPattern", schema ? schema : ""}, {"ObjectPattern", object ? object : ""}};
    return GetQuery(kind, p, withBody, preprocessor);
}

Vqe::U8CString CQueryBuilder::GetQuery(enVQDB_QUERY kind, const char* schema, const char* object,
                                       const char* column, bool withBody)
{
    Params p{{"SchemaPattern", schema ? schema : ""},
             {"ObjectPattern", object ? object : ""},
             {"ColumnPattern", column ? column : ""}};
    return GetQuery(kind, p, withBody, false);
}

Vqe::U8CString CQueryBuilder::GetQuery(enVQDB_QUERY kind, const char* table, const char* refTable,
                                       const char* column, const char* refColumn)
{
    Params p{{"Table", table ? table : ""},
             {"RefTable", refTable ? refTable : ""},
             {"ColName", column ? column : ""},
             {"RefColName", refColumn ? refColumn : ""}};
    return GetQuery(kind, p, true, false);
}

Vqe::U8CString CQueryBuilder::GetQuery(enVQDB_QUERY kind, long objectType, const char* schema, const char* object,
                                       bool withBody, bool preprocessor)
{
    enVQDB_QUERY built = kind;
    bool body = withBody;
    bool prep = false;
    if (kind == VQDB_QUERY_OBJECTLIST) {
        switch (objectType) {
        case 0: built = VQDB_QUERY_TABLELIST; break;
        case 2: built = VQDB_QUERY_VIEWLIST; break;
        case 3: built = VQDB_QUERY_SYNONYMLIST; break;
        case 4: built = VQDB_QUERY_USERACCOUNTLIST; break;
        case 5: built = VQDB_QUERY_SEQUENCELIST; break;
        case 6: built = VQDB_QUERY_STOREDPROCEDURELIST; prep = preprocessor; break;
        case 7: built = VQDB_QUERY_FUNCTIONLIST; prep = preprocessor; break;
        case 8: built = VQDB_QUERY_TRIGGERLIST; break;
        case 9: built = VQDB_QUERY_PACKAGELIST; prep = preprocessor; break;
        case 12: built = VQDB_QUERY_USERDEFINEDTYPESLIST; break;
        case 14: built = VQDB_QUERY_MACROLIST; break;
        case 15: built = VQDB_QUERY_EXCEPTIONLIST; break;
        case 16: built = VQDB_QUERY_EVENTLIST; break;
        default: return {};
        }
    } else if (kind == VQDB_QUERY_TABLELIST_LOW_DIALECT || kind == VQDB_QUERY_SYSTABLELIST) {
        built = kind;
    } else if (kind == VQDB_QUERY_OBJECTDEPENDENCIESLIST) {
        body = true;
        switch (objectType) {
        case 2: built = VQDB_QUERY_VIEWDEPENDENCIESLIST; break;
        case 6: built = VQDB_QUERY_STOREDPROCEDUREDEPENDENCIESLIST; break;
        case 7: built = VQDB_QUERY_FUNCTIONDEPENDENCIESLIST; break;
        default: return {};
        }
    } else {
        return {};
    }
    return GetQuery(built, schema, object, body, prep);
}

std::vector<QBQuery> CQueryBuilder::GetQueries(enVQDB_QUERY kind)
{
    try {
        m_collected.clear();
        ResetCurrent();
        m_currentKind = kind;
        m_params.clear();
        m_singleMode = 0;
        BuildQueries(false);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nGetQueries exception catch");
    }
    return m_collected;
}

// ---- searching a set ---------------------------------------------------------

int CQueryBuilder::GetXMLId(bool allSet) const
{
    if (allSet)
        return kAllSetResource;
    switch (m_version.dbmsType) {
    case VQDB_DB_TERADATA: return 20;
    case VQDB_DB_ACCESS: return 21;
    case VQDB_DB_DB2: return 23;
    case VQDB_DB_HIRDB: return 24;
    case VQDB_DB_INFORMIX: return 25;
    case VQDB_DB_INGRES: return 26;
    case VQDB_DB_INTERBASE: return 27;
    case VQDB_DB_MySQL: return m_version.dbmsSubType == VQDB_MySQL_FOR_MariaDB ? 28 : 30;
    case VQDB_DB_MSSQL: return 29;
    case VQDB_DB_ORA: return 31;
    case VQDB_DB_POSTGRESQL: return 32;
    case VQDB_DB_VPOSTGRES: return 33;
    case VQDB_DB_PROGRESS: return 34;
    case VQDB_DB_SQLBase: return 35;
    case VQDB_DB_SYBASE: return 36;
    case VQDB_DB_ENTERPRISEDB: return 37;
    case VQDB_DB_GREENPLUM: return 38;
    case VQDB_DB_SAP_HANA: return 39;
    case VQDB_DB_FIREBIRD: return 40;
    default: return kAllSetResource;
    }
}

Vqe::U8CString CQueryBuilder::GetQueryType() const
{
    return VQDBQueryTypeToString(m_currentKind);
}

Vqe::U8CString CQueryBuilder::GetSubType() const
{
    const auto sub = m_version.dbmsSubType;
    if (m_version.dbmsType == VQDB_DB_DB2) {
        switch (sub) {
        case 0: return "VQDB_DB2_UDB_FOR_LUW";
        case 1: return "VQDB_DB2_UDB_FOR_zOS_AND_OS390";
        case 2: return "VQDB_DB2_UDB_FOR_AS400_AND_iSERIES";
        case -1: return "VQDB_DB2_UDB_UNKNOWN";
        default: return {};
        }
    }
    if (m_version.dbmsType == VQDB_DB_SYBASE) {
        switch (sub) {
        case 0: return "VQDB_SYBASE_SQL_ANYWHERE";
        case 1: return "VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE";
        case 2: return "VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE";
        case 3: return "VQDB_SYBASE_IQ";
        case -1: return "VQDB_SYBASE_UNKNOWN";
        default: return {};
        }
    }
    return {};
}

void CQueryBuilder::BuildQueries(bool allSet)
{
    m_foundNode = nullptr;
    std::string& text = allSet ? m_allSetText : m_dbmsSetText;
    if (text.empty())
        text = VQDBOdbcRc::ResourceManager::getInstance().getResource(static_cast<unsigned int>(GetXMLId(allSet)));
    VQXMLNode* queries = GetQueriesNode(text);
    if (queries)
        GetQueryNodes(queries);
    m_foundNode = nullptr;
    m_reader.ClearConditions();
    m_reader.Close();
}

VQXMLNode* CQueryBuilder::GetQueriesNode(std::string_view setText)
{
    m_foundNode = nullptr;
    m_reader.ClearConditions();
    m_reader.Open(setText.data(), static_cast<int>(setText.size()));
    if (!m_reader.HasDocument())
        return nullptr;
    m_reader.SetCondition("Queries", &CQueryBuilder::CheckQueries, this);
    m_reader.Parse();
    return m_foundNode;
}

void CQueryBuilder::CheckQueries(VQXMLNode* node, void* context)
{
    auto* self = static_cast<CQueryBuilder*>(context);
    if (self->CheckQueriesType(node)) {
        self->m_foundNode = node;
        self->m_reader.m_bStop = true;
    }
}

bool CQueryBuilder::CheckQueriesType(VQXMLNode* queries) const
{
    std::string holder;
    const char* name = AttributeNoCase(queries, "name", holder);
    const Vqe::U8CString kind = GetQueryType();
    return name && !kind.IsEmpty() && strcasecmp(name, kind.c_str()) == 0;
}

void CQueryBuilder::GetQueryNodes(VQXMLNode* queries)
{
    ForEachDescendant(queries, "Query", [this](VQXMLNode* query) {
        CheckQuery(query, this);
        return !(m_singleMode && m_taken);
    });
}

void CQueryBuilder::CheckQuery(VQXMLNode* node, void* context)
{
    auto* self = static_cast<CQueryBuilder*>(context);
    if (self->CheckQueryAttributes(node))
        self->TakeVariant(node);
}

// ---- checking a variant --------------------------------------------------------

bool CQueryBuilder::CheckQueryAttributes(VQXMLNode* query)
{
    const bool cache = query->GetAttributeValue("cache") != nullptr;
    if (cache != m_cacheMode)
        return false;
    const char* major = query->GetAttributeValue("major");
    const char* minor = query->GetAttributeValue("minor");
    if (major && minor) {
        if (!CheckVersion(major, minor))
            return false;
    } else if (major) {
        if (!CheckParam(static_cast<unsigned long long>(m_version.majorVersion), Vqe::U8CString(major)))
            return false;
    } else if (minor) {
        if (!CheckParam(static_cast<unsigned long long>(m_version.minorVersion), Vqe::U8CString(minor)))
            return false;
    }
    for (const auto& [name, value] : Attributes(query)) {
        bool holds = true;
        if (IsLower(name, "name")) {
            continue;
        } else if (IsLower(name, "PrecacheMode")) {
            holds = CheckParam(m_precacheMode, value);
        } else if (IsLower(name, "subtype")) {
            holds = value.CollateNoCase(GetSubType().c_str()) == 0;
        } else if (IsLower(name, "ObjectPatternOperator")) {
            holds = CheckParam(PatternOperator("ObjectPattern"), value);
        } else if (IsLower(name, "SchemaPatternOperator")) {
            holds = CheckParam(PatternOperator("SchemaPattern"), value);
        } else if (IsLower(name, "DatabaseName")) {
            holds = CheckParam(m_databaseName, value);
        } else if (IsLower(name, "useSystemColumnName")) {
            holds = CheckParam(m_systemColumnName != 0, value);
        } else if (IsLower(name, "withbody")) {
            holds = CheckParam(m_withBody, value);
        } else if (IsLower(name, "usePreprocessor")) {
            holds = CheckParam(m_preprocessor, value);
        } else if (IsLower(name, "targetDbms")) {
            holds = CheckParam(m_targetDbms, value);
        } else if (IsLower(name, "schemaPlacement")) {
            holds = CheckParam(m_schemaPlacement, value);
        } else if (IsLower(name, "useNextvalForSequence")) {
            holds = CheckParam(m_nextval != 0, value);
        } else if (IsLower(name, "driverDescription")) {
            Vqe::U8CString description = m_driverDescription;
            Vqe::U8CString wanted = value;
            holds = description.MakeLower().Find(wanted.MakeLower().c_str()) >= 0;
        } else if (IsLower(name, "FB_DIALECT")) {
            const long dialect = SessionOption("FB_DIALECT", 3, true);
            holds = CheckParam(static_cast<unsigned long long>(static_cast<long long>(dialect)), value);
        } else {
            const auto it = m_params.find(name);
            if (it != m_params.end())
                holds = CheckParam(it->second, value);
        }
        if (!holds)
            return false;
    }
    return true;
}

bool CQueryBuilder::CheckBody(VQXMLNode* body) const
{
    for (const auto& [name, value] : Attributes(body)) {
        const auto it = m_params.find(name);
        if (it != m_params.end() && !CheckParam(it->second, value))
            return false;
    }
    return true;
}

bool CQueryBuilder::CheckParam(const Vqe::U8CString& value, const Vqe::U8CString& condition)
{
    Regex re("(\\w+)\\s'(.+)'$");
    if (re.Match(condition)) {
        const Vqe::U8CString op = re.GetGroupString(1);
        const Vqe::U8CString operand = re.GetGroupString(2);
        if (op == "equal")
            return value.CollateNoCase(operand.c_str()) == 0;
        if (op == "unequal")
            return value.CollateNoCase(operand.c_str()) != 0;
        if (op == "contain")
            return value.str().find(operand.str()) != std::string::npos;
        if (op == "not_contain")
            return value.str().find(operand.str()) == std::string::npos;
        return false;
    }
    if (condition == "empty")
        return value.IsEmpty();
    if (condition == "nonempty")
        return !value.IsEmpty();
    return value.CollateNoCase(condition.c_str()) == 0;
}

namespace {

// The operator word and number of a numeric condition; false without both.
bool NumericCondition(const Vqe::U8CString& condition, Vqe::U8CString& op, unsigned long long& number)
{
    Regex re("(\\w+)\\s(\\d+)");
    if (!re.Match(condition))
        return false;
    op = re.GetGroupString(1);
    // Read as a 32-bit signed number and widened, as the files were always
    // read.
    const long long n = static_cast<int>(std::strtol(re.GetGroupString(2).c_str(), nullptr, 10));
    number = static_cast<unsigned long long>(n);
    return true;
}

} // namespace

bool CQueryBuilder::CheckParam(unsigned long long value, const Vqe::U8CString& condition)
{
    Vqe::U8CString op;
    unsigned long long number = 0;
    if (!NumericCondition(condition, op, number))
        return false;
    if (IsLower(op, "equal"))
        return value == number;
    if (IsLower(op, "unequal"))
        return value != number;
    if (IsLower(op, "less"))
        return value < number;
    if (IsLower(op, "less_or_equal"))
        return value <= number;
    if (IsLower(op, "greater"))
        return value > number;
    if (IsLower(op, "greater_or_equal"))
        return value >= number;
    return false;
}

bool CQueryBuilder::CheckParam(bool value, const Vqe::U8CString& condition)
{
    if (IsLower(condition, "true"))
        return value;
    if (IsLower(condition, "false"))
        return !value;
    return false;
}

bool CQueryBuilder::CheckVersion(const Vqe::U8CString& majorCondition, const Vqe::U8CString& minorCondition) const
{
    Vqe::U8CString op;
    unsigned long long number = 0;
    if (!NumericCondition(majorCondition, op, number))
        return false;
    const auto major = static_cast<unsigned long long>(m_version.majorVersion);
    const auto minor = static_cast<unsigned long long>(m_version.minorVersion);
    if (IsLower(op, "equal") || IsLower(op, "unequal"))
        return CheckParam(major, majorCondition) && CheckParam(minor, minorCondition);
    if (IsLower(op, "less_or_equal") || IsLower(op, "greater_or_equal"))
        return major == number ? CheckParam(minor, minorCondition) : CheckParam(major, majorCondition);
    return false;
}

long CQueryBuilder::SessionOption(const char* name, long fallback, bool traceMissingSession) const
{
    if (!m_session) {
        if (traceMissingSession)
            CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", "CDatabaseSession");
        return fallback;
    }
    long value = fallback;
    if (!CVQDBOptionWrapper::GetOptSetStrParamT<long, CVQDBOptionWrapper::CGetOptSetStrParam>(m_session, name, value))
        return fallback;
    return value;
}

// ---- taking a variant -----------------------------------------------------------

void CQueryBuilder::TakeVariant(VQXMLNode* query)
{
    std::string holder;
    const char* name = AttributeNoCase(query, "name", holder);
    m_currentName = name ? name : "";
    m_currentText.Empty();
    ForEachDescendant(query, "body", [this](VQXMLNode* body) {
        BuildBody(body, this);
        return true;
    });
    std::vector<std::pair<Vqe::U8CString, Vqe::U8CString> > placeholders;
    ForEachDescendant(query, "param", [&placeholders](VQXMLNode* param) {
        const char* num = param->GetAttributeValue("num");
        const char* pname = param->GetAttributeValue("name");
        if (num && *num)
            placeholders.emplace_back(Vqe::U8CString(num), Vqe::U8CString(pname ? pname : ""));
        return true;
    });
    // The body's own layout is made one line before the values go in: a
    // name's line break or tab is part of the name, and a literal that
    // lost it would name another table (or none).
    std::string flat;
    for (const char c : m_currentText.str()) {
        if (c == '\n')
            flat += ' ';
        else if (c == '\t')
            flat += "  ";
        else
            flat += c;
    }
    m_currentText = flat;
    FillPlaceholders(placeholders);
    ForEachDescendant(query, "key", [this](VQXMLNode* key) {
        InsertKey(key, this);
        return true;
    });
    if (m_singleMode) {
        m_taken = true;
        return;
    }
    m_collected.push_back(QBQuery{m_currentName, m_currentText, m_currentKeys});
    m_currentName.Empty();
    m_currentText.Empty();
    m_currentKeys.clear();
}

void CQueryBuilder::GetBody(VQXMLNode* query)
{
    ForEachDescendant(query, "body", [this](VQXMLNode* body) {
        BuildBody(body, this);
        return true;
    });
}

void CQueryBuilder::GetParams(VQXMLNode* query)
{
    ForEachDescendant(query, "param", [this](VQXMLNode* param) {
        InsertParam(param, this);
        return true;
    });
}

void CQueryBuilder::GetKeys(VQXMLNode* query)
{
    ForEachDescendant(query, "key", [this](VQXMLNode* key) {
        InsertKey(key, this);
        return true;
    });
}

void CQueryBuilder::BuildBody(VQXMLNode* node, void* context)
{
    auto* self = static_cast<CQueryBuilder*>(context);
    if (!self->CheckBody(node))
        return;
    const char* text = node->GetText();
    self->m_currentText = text ? text : "";
}

void CQueryBuilder::InsertParam(VQXMLNode* node, void* context)
{
    auto* self = static_cast<CQueryBuilder*>(context);
    const char* num = node->GetAttributeValue("num");
    const char* name = node->GetAttributeValue("name");
    if (num && *num)
        self->FillPlaceholders({{Vqe::U8CString(num), Vqe::U8CString(name ? name : "")}});
}

void CQueryBuilder::InsertKey(VQXMLNode* node, void* context)
{
    auto* self = static_cast<CQueryBuilder*>(context);
    const char* text = node->GetText();
    Vqe::U8CString key(text ? text : "");
    key.Trim();
    key.MakeUpper();
    for (const auto& k : self->m_currentKeys)
        if (k == key.str())
            return;
    self->m_currentKeys.push_back(key.str());
}

// ---- placeholders ------------------------------------------------------------------

Vqe::U8CString CQueryBuilder::ParamValue(const Vqe::U8CString& name) const
{
    const auto it = m_params.find(name);
    return it == m_params.end() ? Vqe::U8CString() : it->second;
}

Vqe::U8CString CQueryBuilder::LiteralValue(const Vqe::U8CString& value) const
{
    return VQDBEscapeSqlLiteral(value, m_version);
}

// A name outside quotes: bare when the DBMS reads it back unchanged, kept
// when it already is a qualified or enclosed name (what the stylesheets pass
// after preparing it), otherwise enclosed with the closing character
// doubled inside.
Vqe::U8CString CQueryBuilder::NameValue(const Vqe::U8CString& value) const
{
    const std::string& s = value.str();
    if (s.empty())
        return value;
    char open = GetDBMSEncloseOpenAsChar(m_version);
    char close = GetDBMSEncloseCloseAsChar(m_version);
    if (!open || !close) {
        open = '"';
        close = '"';
    }
    auto bareSafe = [this](const std::string& part) {
        if (!IsRegularAsciiName(part) || IsReservedWord(m_version, part.c_str()))
            return false;
        const auto identifierCase = VQDBGetIdentifierCaseGuess(m_version);
        for (const char c : part) {
            if (identifierCase == VQDB_IDENTIFIER_CASE_UPPER && c >= 'a' && c <= 'z')
                return false;
            if (identifierCase == VQDB_IDENTIFIER_CASE_LOWER && c >= 'A' && c <= 'Z')
                return false;
        }
        return true;
    };
    if (bareSafe(s))
        return value;
    // A chain of parts joined by dots, each a plain name or a complete
    // enclosed name.
    bool chain = true;
    bool dottedOrEnclosed = false;
    std::size_t i = 0;
    while (chain && i <= s.size()) {
        if (i < s.size() && s[i] == open) {
            std::size_t j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s[j] == close) {
                    if (j + 1 < s.size() && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++j;
            }
            if (!closed || j == i + 1) {
                chain = false;
                break;
            }
            dottedOrEnclosed = true;
            i = j + 1;
        } else {
            std::size_t j = i;
            while (j < s.size() && s[j] != '.')
                ++j;
            if (!IsRegularAsciiName(s.substr(i, j - i))) {
                chain = false;
                break;
            }
            i = j;
        }
        if (i == s.size())
            break;
        if (s[i] != '.') {
            chain = false;
            break;
        }
        dottedOrEnclosed = true;
        ++i;
        if (i == s.size())
            chain = false;
    }
    if (chain && dottedOrEnclosed)
        return value;
    std::string out(1, open);
    for (const char c : s) {
        if (c == close)
            out += close;
        out += c;
    }
    out += close;
    return Vqe::U8CString(out);
}

// The injected list of system schemas goes in as SQL, so it must be nothing
// but quoted literals separated by commas.
Vqe::U8CString CQueryBuilder::CheckedSystemSchemas(const Vqe::U8CString& value) const
{
    Regex re("^\\s*'(?:[^'\\\\]|'')*'(?:\\s*,\\s*'(?:[^'\\\\]|'')*')*\\s*$");
    if (value.IsEmpty() || re.Match(value))
        return value;
    CLogWrapper::WriteTraceF("\nSystemSchemas refused: not a list of quoted literals (%s)", value.c_str());
    return {};
}

bool CQueryBuilder::IsRawParam(const Vqe::U8CString& name, const Vqe::U8CString& value) const
{
    return name == "Access" && (value == "DBA" || value == "ALL");
}

void CQueryBuilder::FillPlaceholders(const std::vector<std::pair<Vqe::U8CString, Vqe::U8CString> >& placeholders)
{
    if (placeholders.empty())
        return;
    enum class Quote { None, Single, Double, Back };
    const bool backslashEscapes = IsMySqlFamily(m_version);
    const std::string& body = m_currentText.str();
    std::string out;
    Quote state = Quote::None;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '%' && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '9') {
            std::size_t end = i + 1;
            while (end < body.size() && body[end] >= '0' && body[end] <= '9')
                ++end;
            // The longest run of digits that names a placeholder; the first
            // param of a number wins.
            const std::pair<Vqe::U8CString, Vqe::U8CString>* found = nullptr;
            std::size_t len = end - i - 1;
            for (; len > 0 && !found; --len) {
                const std::string digits = body.substr(i + 1, len);
                for (const auto& p : placeholders)
                    if (p.first == digits) {
                        found = &p;
                        break;
                    }
                if (found)
                    break;
            }
            if (found) {
                const Vqe::U8CString& pname = found->second;
                Vqe::U8CString value;
                bool raw = false;
                if (pname.Find("Operator") >= 0) {
                    const Vqe::U8CString stem = pname.Left(pname.Find("Operator"));
                    value = PatternOperator(stem);
                    raw = true;
                } else if (IsLower(pname, "DatabaseName")) {
                    value = m_databaseName;
                } else if (pname == "SystemSchemas") {
                    value = CheckedSystemSchemas(ParamValue(pname));
                    raw = true;
                } else {
                    value = ParamValue(pname);
                    raw = IsRawParam(pname, value);
                }
                if (!raw) {
                    switch (state) {
                    case Quote::Single: value = LiteralValue(value); break;
                    case Quote::Double: {
                        Vqe::U8CString v = value;
                        v.Replace("\"", "\"\"");
                        value = v;
                        break;
                    }
                    case Quote::Back: {
                        Vqe::U8CString v = value;
                        v.Replace("`", "``");
                        value = v;
                        break;
                    }
                    case Quote::None: value = NameValue(value); break;
                    }
                }
                out += value.str();
                i += len;
                continue;
            }
        }
        out += c;
        switch (state) {
        case Quote::None:
            if (c == '\'')
                state = Quote::Single;
            else if (c == '"')
                state = Quote::Double;
            else if (c == '`')
                state = Quote::Back;
            break;
        case Quote::Single:
            if (backslashEscapes && c == '\\' && i + 1 < body.size()) {
                out += body[++i];
            } else if (c == '\'') {
                if (i + 1 < body.size() && body[i + 1] == '\'')
                    out += body[++i];
                else
                    state = Quote::None;
            }
            break;
        case Quote::Double:
            if (c == '"')
                state = Quote::None;
            break;
        case Quote::Back:
            if (c == '`')
                state = Quote::None;
            break;
        }
    }
    m_currentText = out;
}
