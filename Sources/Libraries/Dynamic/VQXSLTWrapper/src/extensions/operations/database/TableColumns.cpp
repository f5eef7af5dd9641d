// Table columns for the rules: the DatabaseInfo Table element of a table the
// rules name, found in the source model (synonyms followed where the source
// has them), kept in the result cache or, when results go through files, in
// an object file of the run folder.
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "access/CVQDBOptionWrapper.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/NameSplitting.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "extensions/operations/names/NameSupport.h"

namespace xsltwrap {

namespace {

// Doubles as the starting text of a search and as its sign for not found: Run compares the final
// text with it.
constexpr const char kErrorText[] = "<Error/>";
// Stands in for the schema in cache keys once m_tablesScriptProcessed is set; see CacheSchema.
constexpr const char kScriptSchema[] = "MORVANE_SCHEMA";
// Global variable through which GetTableColumnsEx2 hands over the path of the object file.
constexpr const char kSavedXmlPathKey[] = "SavedXmlPath_MORVA_VAR_DEL_SavedXmlPath";

// Plain searches by schema and name, and follows one synonym step. Extended adds the catalog, the
// Sybase user groups and whole synonym chains. Extended2 searches with the catalog as well, but
// skips the groups and follows a single synonym step like Plain.
enum class LookUp { Plain, Extended, Extended2 };

using database::SynonymAnswer;
using database::SynonymReference;
using names::Upper;

// One search for one table. Run tries the name as given, then user groups, then synonyms, and
// Describe turns the table found into XML. The result stays in m_text, and Run also copies it to
// the context's m_strCacheXml. The object holds a reference to the context and must not outlive
// it.
class TableLookUp {
public:
    TableLookUp(Extensions& extensions, LookUp kind)
        : m_context(extensions.Context()), m_kind(kind), m_helper(database::Helper(m_context)),
          m_from(names::SourceVersion(m_context)), m_to(names::TargetVersion(m_context))
    {
    }

    // Whether a Table element was made; its text is left in text().
    bool Run(const Vqe::U8CString& catalog, const Vqe::U8CString& schema, const Vqe::U8CString& table,
                     bool onlyCache)
    {
        if (m_kind == LookUp::Plain)
            CLogWrapper::WriteTraceF("\nTranslator> Get Table Columns [%s].[%s] (UseOnlyCache: %d) -", schema.c_str(),
                                     table.c_str(), onlyCache ? 1 : 0);
        else
            CLogWrapper::WriteTraceF("\nTranslator> Get Table Columns Extended [%s].[%s].[%s] (UseOnlyCache: %d) -",
                                     catalog.c_str(), schema.c_str(), table.c_str(), onlyCache ? 1 : 0);
        // Both texts are reset first, so the early returns below leave the error element and not
        // the table of an earlier search.
        m_context.m_strCacheXml = Vqe::U8CString(kErrorText);
        m_text = Vqe::U8CString(kErrorText);
        m_onlyCache = onlyCache;
        const bool sqlServerLike =
            (m_from.dbmsType == VQDB_DB_SYBASE && m_from.dbmsSubType == 1) || m_from.dbmsType == VQDB_DB_MSSQL;
        // Names starting with # are temporary tables on these servers. When just the cached model
        // may be used, the search ends here; GetCatTableColumns passes false and goes on.
        if (sqlServerLike && table.bytes().substr(0, 1) == "#" && onlyCache)
            return false;
        if (schema.IsEmpty() && table.IsEmpty())
            return false;
        // True just for the pair Oracle to HiRDB. It reaches GetTable in the extended kinds and is
        // not used by Plain.
        const bool asGiven = m_from.dbmsType == VQDB_DB_ORA && m_to.dbmsType == VQDB_DB_HIRDB;
        std::shared_ptr<IVQDBTableInfo> found =
            m_kind == LookUp::Plain ? m_helper.GetTable(schema.c_str(), table.c_str(), onlyCache)
                                    : m_helper.GetTable(catalog.c_str(), schema.c_str(), table.c_str(), onlyCache, asGiven);
        if (!found && m_kind == LookUp::Extended && m_from.dbmsType == VQDB_DB_SYBASE && m_from.dbmsSubType == 2)
            found = ThroughUserGroups(catalog, schema, table, asGiven);
        // Describe and the synonym steps need the session. Without one, even a table found above
        // is dropped and the search ends as not found.
        m_session = database::SessionOf(m_context);
        if (!m_session)
            found.reset();
        else if (!found)
            found = m_kind == LookUp::Extended ? ExtendedSynonyms(schema, table) : PlainSynonyms(schema, table);
        if (found)
            Describe(found);
        m_context.m_strCacheXml = m_text;
        // The text decides, not the pointer. A table that could not be described still counts as
        // not found, while the Informix element made in ExtendedSynonyms counts as found without a
        // table object.
        if (m_text == kErrorText) {
            CLogWrapper::WriteTraceF(" NOT FOUND Translator> Get Table Columns");
            return false;
        }
        if (m_kind == LookUp::Extended)
            CLogWrapper::WriteTraceF(" OK Translator> _GetTableColumnsEx, %d symbols nodeset", m_text.GetLength());
        return true;
    }

    const Vqe::U8CString& text() const { return m_text; }

private:
    // Tries the groups of the user named by the schema, each as a schema in turn. With the list
    // dba,sales and table T it looks for dba.T and then sales.T, and the first hit wins. An
    // unknown user or a missing list gives null.
    std::shared_ptr<IVQDBTableInfo> ThroughUserGroups(const Vqe::U8CString& catalog, const Vqe::U8CString& schema,
                                                      const Vqe::U8CString& table, bool asGiven)
    {
        auto user = m_helper.GetCachedObject(4, "", schema.c_str());
        Vqe::U8CString groups;
        if (!user || !CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(user.get(), "USER_GROUP_LIST", groups))
            return nullptr;
        std::stringstream list(groups.str());
        std::string group;
        while (std::getline(list, group, ','))
            if (auto found = m_helper.GetTable(catalog.c_str(), group.c_str(), table.c_str(), m_onlyCache, asGiven))
                return found;
        return nullptr;
    }

    // DB2, SAP HANA and HiRDB: one step through the synonym query.
    std::shared_ptr<IVQDBTableInfo> PlainSynonyms(const Vqe::U8CString& schemaIn, const Vqe::U8CString& table)
    {
        if (m_from.dbmsType != VQDB_DB_DB2 && m_from.dbmsType != VQDB_DB_SAP_HANA && m_from.dbmsType != VQDB_DB_HIRDB)
            return nullptr;
        // An empty schema becomes the pattern %, so the query can match the synonym in any schema.
        const Vqe::U8CString schema =
            m_helper.GetNormalizeIdentifier(schemaIn.IsEmpty() ? "%" : schemaIn.c_str());
        const Vqe::U8CString name = m_helper.GetNormalizeIdentifier(table.c_str());
        Vqe::U8CString refSchema, refObject;
        if (!SynonymReference(SynonymAnswer(m_context, m_session, schema, name), refSchema, refObject))
            return nullptr;
        return m_helper.GetTable(refSchema.c_str(), refObject.c_str(), m_onlyCache);
    }

    // Oracle first follows the synonyms held in the session's cache. If that gives no table, it
    // joins the other sources in the second loop, which starts again from the original name and
    // asks the synonym query at each step.
    std::shared_ptr<IVQDBTableInfo> ExtendedSynonyms(const Vqe::U8CString& schemaIn, const Vqe::U8CString& table)
    {
        const int64_t from = m_from.dbmsType;
        if (from != VQDB_DB_DB2 && from != VQDB_DB_SAP_HANA && from != VQDB_DB_HIRDB && from != VQDB_DB_INFORMIX &&
            from != VQDB_DB_ORA && from != VQDB_DB_MSSQL)
            return nullptr;
        if (from == VQDB_DB_ORA && m_helper.GetCachedObject(3, schemaIn.c_str(), table.c_str())) {
            Vqe::U8CString schema = m_helper.GetNormalizeIdentifier(schemaIn.c_str());
            Vqe::U8CString name = m_helper.GetNormalizeIdentifier(table.c_str());
            CXMLDatabaseInfoBuilder builder;
            builder.SetDatabaseSession(m_session);
            // Holds the names passed so far, in upper case, so that a chain returning in other
            // case is still recognised. With A.S1 to B.S2 and back to A.S1, the second insert in
            // the loop fails and ends it.
            std::set<std::pair<std::string, std::string>> visited{{Upper(schema), Upper(name)}};
            bool cycle = false;
            // Ends at the first name that is not a cached synonym itself. That name is the one to
            // look up as a table.
            while (auto synonym = m_helper.GetCachedObject(3, schema.c_str(), name.c_str())) {
                Vqe::U8CString refSchema, refName, unused1, unused2;
                builder.GetSynonymRefObject(synonym, refSchema, refName, unused1, unused2);
                if (!visited.insert({Upper(refSchema), Upper(refName)}).second) {
                    CLogWrapper::WriteTraceF("\nTranslator> Get Table Columns: the synonym chain of %s.%s returns to %s.%s",
                                             schemaIn.c_str(), table.c_str(), refSchema.c_str(), refName.c_str());
                    cycle = true;
                    break;
                }
                schema = refSchema;
                name = refName;
            }
            // A circle gives up at once. A chain that ended but led to no table goes on to the
            // query loop below.
            if (cycle)
                return nullptr;
            if (auto found = m_helper.GetTable(schema.c_str(), name.c_str(), m_onlyCache))
                return found;
        }
        Vqe::U8CString schema = m_helper.GetNormalizeIdentifier(schemaIn.IsEmpty() ? "%" : schemaIn.c_str());
        Vqe::U8CString name = m_helper.GetNormalizeIdentifier(table.c_str());
        // Seeded with the starting name, so a chain that leads back to its origin is caught as
        // well.
        std::set<std::pair<std::string, std::string>> visited{{schema.str(), name.str()}};
        for (;;) {
            Vqe::U8CString refSchema, refObject;
            // The chain ends without a table. For Informix, m_text may still hold the element made
            // in the step before, and Run then reports success.
            if (!SynonymReference(SynonymAnswer(m_context, m_session, schema, name), refSchema, refObject))
                return nullptr;
            Vqe::U8CString catalog, lookSchema = refSchema, lookName = refObject;
            // On SQL Server the reference may carry several parts in one text. They are read from
            // the end: [db].[dbo].[T] gives table T, schema dbo and catalog db. Two parts leave
            // the catalog empty, and a single part keeps the schema from the answer.
            if (from == VQDB_DB_MSSQL) {
                auto parts = SplitObjectName(refObject, m_from);
                if (parts.size() >= 2) {
                    lookName = TrimDelimited(parts[parts.size() - 1]);
                    lookSchema = TrimDelimited(parts[parts.size() - 2]);
                    if (parts.size() >= 3)
                        catalog = TrimDelimited(parts[parts.size() - 3]);
                }
            }
            if (auto found = m_helper.GetTable(catalog.c_str(), lookSchema.c_str(), lookName.c_str(), m_onlyCache, false))
                return found;
            // For Informix the referenced name is kept as a Table element with one empty column,
            // so the caller learns the real name even if the model has no such table. Describe
            // replaces it if a later step finds the table.
            if (from == VQDB_DB_INFORMIX)
                m_text = Vqe::U8CString(("<Table schema=\"" + lookSchema.str() + "\" name=\"" + lookName.str() +
                                         "\"><Columns><Column></Column></Columns></Table>")
                                            .c_str());
            // A name that refers to itself ends the chain here, ahead of the visited check. That
            // order matters for Informix, where the element just made is kept; the check below
            // would put the error text back.
            if (lookSchema == schema && lookName == name)
                return nullptr;
            // A chain of synonyms that comes back to a name it passed finds
            // nothing, instead of asking the catalogue forever.
            if (!visited.insert({lookSchema.str(), lookName.str()}).second) {
                CLogWrapper::WriteTraceF("\nTranslator> Get Table Columns: the synonym chain of %s.%s returns to %s.%s",
                                         schemaIn.c_str(), table.c_str(), lookSchema.c_str(), lookName.c_str());
                m_text = Vqe::U8CString(kErrorText);
                return nullptr;
            }
            schema = lookSchema;
            name = lookName;
        }
    }

    // Writes the Table element to m_text. If the builder fails or returns nothing, the text is
    // left alone, and for a table found directly that means not found. Afterwards it records the
    // dependency between views.
    void Describe(const std::shared_ptr<IVQDBTableInfo>& table)
    {
        CXMLDatabaseInfoBuilder builder;
        builder.SetDatabaseSession(m_session);
        Vqe::U8CString text;
        if (builder.GetTable(table, text, false) < 0 || text.IsEmpty())
            return;
        m_text = text;
        // The view being converted depends on a view the rules read.
        auto converted = m_helper.GetCachedObject(2, m_context.m_strTrSchema.c_str(), m_context.m_strTrObject.c_str());
        if (!converted)
            return;
        const Vqe::U8CString schema = table->get_SchemaName(), name = table->get_ObjectName();
        // Only a name cached as kind 2 is added to the references. For a table that is not a view
        // nothing is recorded.
        if (auto view = m_helper.GetCachedObject(2, schema.c_str(), name.c_str())) {
            converted->RefObjects_insert(view, 0);
            CLogWrapper::WriteTraceF("\nDepends from %s", name.c_str());
        }
    }

    TransformContext& m_context;
    LookUp m_kind;
    CDatabaseInfoHelper m_helper;
    DB_VERSION_INFO m_from, m_to;
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    Vqe::U8CString m_text;
    // Set by Run before any search step, because the group and synonym steps pass it on to
    // GetTable.
    bool m_onlyCache = true;
};

// Gives an empty node both when the search fails and when its text does not parse. The callers
// turn that into the error node.
Vqe::XmlNode Parsed(TransformContext& context, TableLookUp& lookUp, const Vqe::U8CString& catalog,
                    const Vqe::U8CString& schema, const Vqe::U8CString& table, bool onlyCache)
{
    if (!lookUp.Run(catalog, schema, table, onlyCache))
        return Vqe::XmlNode();
    return context.ParseXML(lookUp.text());
}

Vqe::U8CString CacheSchema(TransformContext& context, const Vqe::U8CString& schema)
{
    return context.m_tablesScriptProcessed ? Vqe::U8CString(kScriptSchema) : schema;
}

// Extra lookup flag for a Progress source whose tables script has been processed; zero in all
// other cases.
unsigned long CacheFlags(TransformContext& context)
{
    return context.m_tablesScriptProcessed && names::SourceVersion(context).dbmsType == VQDB_DB_4GL_PROGRESS ? 0x20 : 0;
}

} // namespace

// Returns the cached node if there is one, otherwise searches the cached model and stores the
// result. A failure is not stored, so the next call for the same table searches again.
Vqe::XmlNode Extensions::GetTableColumns(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    const Vqe::U8CString cacheSchema = CacheSchema(m_context, schema);
    Vqe::XmlNode cached = GetObjectsFromCache(0, Vqe::U8CString(), cacheSchema, table, 0);
    if (!cached.isNull())
        return cached;
    TableLookUp lookUp(*this, LookUp::Plain);
    Vqe::XmlNode node = Parsed(m_context, lookUp, Vqe::U8CString(), schema, table, true);
    if (node.isNull())
        return m_context.GetErrorNode();
    AddXmlToCache(0, Vqe::U8CString(), cacheSchema, table, node);
    return node;
}

// Differs from GetTableColumns in that the catalog is part of the cache key and the extended
// search is used.
Vqe::XmlNode Extensions::GetTableColumnsEx(const Vqe::U8CString& catalog, const Vqe::U8CString& schema,
                                           const Vqe::U8CString& table)
{
    const Vqe::U8CString cacheSchema = CacheSchema(m_context, schema);
    Vqe::XmlNode cached = GetObjectsFromCache(0, catalog, cacheSchema, table, CacheFlags(m_context));
    if (!cached.isNull())
        return cached;
    TableLookUp lookUp(*this, LookUp::Extended);
    Vqe::XmlNode node = Parsed(m_context, lookUp, catalog, schema, table, true);
    if (node.isNull())
        return m_context.GetErrorNode();
    AddXmlToCache(0, catalog, cacheSchema, table, node);
    return node;
}

// Has two ways of answering. With m_bOptimizationByPerformance set it returns nodes through the
// result cache. Otherwise the Table text goes to an object file, the path to a global variable,
// and the caller gets the information node.
Vqe::XmlNode Extensions::GetTableColumnsEx2(const Vqe::U8CString& catalog, const Vqe::U8CString& schema,
                                            const Vqe::U8CString& table)
{
    const Vqe::U8CString cacheSchema = CacheSchema(m_context, schema);
    if (m_context.m_bOptimizationByPerformance) {
        Vqe::XmlNode cached = GetObjectsFromCache(0, catalog, cacheSchema, table, CacheFlags(m_context));
        if (!cached.isNull())
            return cached;
        TableLookUp lookUp(*this, LookUp::Extended);
        Vqe::XmlNode node = Parsed(m_context, lookUp, catalog, schema, table, true);
        // On Oracle a table that is not found in the schema named is tried once more in the
        // source's default schema.
        if (node.isNull() && !cacheSchema.IsEmpty() && names::SourceVersion(m_context).dbmsType == VQDB_DB_ORA) {
            auto source = database::Source(m_context);
            const Vqe::U8CString fallback = database::ReadText<std::size_t>(
                [&](char* buffer, std::size_t length, std::size_t* needed) {
                    return source->get_DefaultSchema(buffer, length, needed);
                });
            // Skipped if the default schema is the one already searched, as the same question
            // would just fail again.
            if (!fallback.IsEmpty() && !names::SameNoCase(fallback, cacheSchema)) {
                TableLookUp again(*this, LookUp::Extended);
                node = Parsed(m_context, again, catalog, fallback, table, true);
            }
        }
        if (node.isNull())
            return m_context.GetErrorNode();
        // A table found through the default schema is stored under the schema that was asked for,
        // so the next call finds it without the detour.
        AddXmlToCache(0, catalog, cacheSchema, table, node);
        return node;
    }
    Vqe::XmlNode fromFile = GetObjectsFromFile(catalog, cacheSchema, table, 0);
    if (!fromFile.isNull())
        return fromFile;
    TableLookUp lookUp(*this, LookUp::Extended2);
    // Run is called directly, not through Parsed, because the file needs the text and not the
    // nodes.
    if (!lookUp.Run(catalog, schema, table, true))
        return m_context.GetErrorNode();
    Vqe::U8CString text = lookUp.text();
    // The file holds the bytes of the UTF-8 text, and says so: a reader
    // told another encoding would turn every non-ASCII name into others.
    if (text.bytes().substr(0, 1) == "<")
        text = Vqe::U8CString(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text.str()).c_str());
    // If the file cannot be written, the text is parsed and returned as nodes. lookUp.text() is
    // used here, which does not have the XML declaration added above.
    if (!AddObjectsToFile(Vqe::U8CString(), schema, table, text)) {
        Vqe::XmlNode node = m_context.ParseXML(lookUp.text());
        return node.isNull() ? m_context.GetErrorNode() : node;
    }
    const Vqe::U8CString path = FindObjectFile(Vqe::U8CString(), schema, table);
    // The path is handed over before the information node is returned, since that node itself does
    // not say where the file is.
    m_context.HandOverGlobal(Vqe::U8CString(kSavedXmlPathKey), path);
    return m_context.GetInfoUseExternalXmlNode();
}

// Looks in another catalog by switching the session to it for one plain search. The result is not
// put in the result cache. Without a session the answer is an empty node, not the error node.
Vqe::XmlNode Extensions::GetCatTableColumns(const Vqe::U8CString& catalog, const Vqe::U8CString& schema,
                                            const Vqe::U8CString& table)
{
    if (catalog.IsEmpty())
        return GetTableColumns(schema, table);
    auto session = database::SessionOf(m_context);
    if (!session)
        return Vqe::XmlNode();
    session->SetCurCatalog(catalog.c_str());
    // The last argument lets this search go beyond the cached model, unlike the other functions
    // here.
    TableLookUp lookUp(*this, LookUp::Plain);
    Vqe::XmlNode node = Parsed(m_context, lookUp, Vqe::U8CString(), schema, table, false);
    // Reset as soon as the search is over, whether it found the table or not. An early return
    // between the two calls would leave the session in the other catalog.
    session->SetCurCatalog("");
    return node.isNull() ? m_context.GetErrorNode() : node;
}

} // namespace xsltwrap
