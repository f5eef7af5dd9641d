// Object-name translation: the schema, name and sub-name of an object put
// into the target's spelling by the source's identifier converter, then the
// fixed corrections of some directions. TranslateObjectName answers a
// parse-tree fragment, the others one text whose parts the part marker
// separates (every marker written, empty parts included).
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"
#include "extensions/Extensions.h"
#include "extensions/operations/names/NameSupport.h"
#include "names/converter/NormalizeName.h"
#include "runtime/rules/PcreRegex.h"
#include "texthelpers/TextFileHelpers.h"
#include "runtime/errors/MorvaneError.h"

namespace xsltwrap {

namespace {

using names::SourceFlag;

// EffectiveQualify asks this: a source listed here has its names qualified even when the rules
// pass 0.
bool IsQualifyingSource(int64_t type)
{
    switch (type) {
    case 60: case VQDB_DB_ACCESS: case VQDB_DB_MySQL: case VQDB_DB_PERVASIVE: case VQDB_DB_EXCEL:
    case VQDB_DB_FOXPRO: case VQDB_DB_LOTUS_NOTES: case VQDB_DB_INTERBASE: case VQDB_DB_FIREBIRD:
        return true;
    default:
        return false;
    }
}

// Matters only to LowerClassName, and there only for kind 41.
bool IsLowerCaseClassTarget(int64_t type)
{
    switch (type) {
    case VQDB_DB_JAVA: case VQDB_DB_ANDROID: case VQDB_DB_JPL: case VQDB_DB_NEOVIEW: case VQDB_DB_HPNonStop:
    case VQDB_DB_VERTICA_ANALYTIC_DATABASE:
        return true;
    default:
        return false;
    }
}

// The traces show a qualify value by its integer part.
bool ShowsQualified(double qualify) { return std::trunc(qualify) != 0; }

// Every part is followed by a comma and a blank, empty ones included, so a value keeps its
// position in the trace. The line ends in "1" when qualified and in nothing otherwise. The parts
// are passed by pointer and must outlive the call.
void TraceLine(const char* title, std::initializer_list<const Vqe::U8CString*> parts, bool qualified)
{
    std::string line = title;
    for (const Vqe::U8CString* part : parts)
        line += part->str() + ", ";
    if (qualified)
        line += "1";
    line += "\n";
    // The line goes through "%s" because names may hold a percent sign, which would be read as a
    // format if the line were the format itself.
    CLogWrapper::WriteTraceF("%s", line.c_str());
}

// Forced on where the option asks for it or the source always qualifies.
double EffectiveQualify(TransformContext& context, double qualify)
{
    // Only an exact 0 is replaced. A value such as 0.5 stays and counts as qualified in the later
    // comparisons with 0, though the traces, which cut it to 0, don't show it.
    if (qualify == 0 && (SourceFlag(context, "FULLY_QUALIFY_IDENTIFIERS", false) ||
                         IsQualifyingSource(names::SourceVersion(context).dbmsType)))
        return 1;
    return qualify;
}

// The working copy of one name. The calls that take no database leave that member empty, and an
// empty member elsewhere means the part is absent.
struct Parts {
    Vqe::U8CString database, schema, name, sub;
};

// Within one DBMS a part the converter handed back as it was given keeps
// the source's own spelling (and a name that came back as the given schema
// takes the source's schema); the database too where the call names one.
void KeepSourceSpelling(Parts& parts, const Parts& given, const Parts& source, bool database)
{
    if (database && parts.database == given.database)
        parts.database = source.database;
    if (parts.schema == given.schema)
        parts.schema = source.schema;
    if (parts.name == given.name)
        parts.name = source.name;
    if (parts.sub == given.sub)
        parts.sub = source.sub;
    // Runs after the name has had its own spelling restored, so it compares the final name. With a
    // given schema DBO and a source schema dbo, a converter that returns DBO as the name ends up
    // with "dbo".
    if (parts.name == given.schema)
        parts.name = source.schema;
}

// The converter rewrites the parts in place; what it leaves there stands
// even when it fails.
void Convert(TransformContext& context, int64_t kind, Parts& parts, const Vqe::U8CString& objectTarget,
             const Vqe::U8CString& columnTarget, const Vqe::U8CString& hint, bool report, double flag)
{
    // Kind -1 skips the conversion, and the callers go on with the parts as they were given.
    if (kind == -1)
        return;
    auto source = database::Source(context);
    CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr;
    // The same holds without a source session or a converter: the names pass through unchanged and
    // no error is raised.
    if (!converter)
        return;
    try {
        // A non-zero answer is only logged; the caller isn't told.
        if (converter->NormalizeName(static_cast<uint64_t>(kind), parts.database, parts.schema, parts.name, parts.sub,
                                     objectTarget, columnTarget, hint, report, flag) != 0)
            CLogWrapper::WriteTraceF("Invalid input data\n");
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("Error during NormalizeName() catched\n");
    }
}

// Must run after the conversion, which could otherwise set the letter case again.
void LowerClassName(TransformContext& context, int64_t kind, Vqe::U8CString& name)
{
    if (kind == 41 && IsLowerCaseClassTarget(names::TargetVersion(context).dbmsType))
        name.MakeLower();
}

const char kIdentifierOpen[] =
    "<sql_identifier translated=\"yes\"><regular_sql_identifier><T__REGULAR_SQL_IDENTIFIER>";
const char kIdentifierClose[] = "</T__REGULAR_SQL_IDENTIFIER></regular_sql_identifier></sql_identifier>";

// Joins the parts that are not empty, with a dot only between two written ones: schema "s" and
// name "t" without a sub-name give one dot. The parts are inserted as they are, so they must be
// XML-escaped beforehand. With no part at all, an empty outer element remains.
std::string Fragment(const Parts& parts, bool qualified)
{
    std::string text = "<qualified_sql_identifier>";
    bool written = false;
    auto add = [&](const Vqe::U8CString& part) {
        if (written)
            text += "<T__DOT>.</T__DOT>";
        text += kIdentifierOpen + part.str() + kIdentifierClose;
        written = true;
    };
    // The qualify setting affects only the schema; name and sub-name are written whenever they
    // have text.
    if (!parts.schema.IsEmpty() && qualified)
        add(parts.schema);
    if (!parts.name.IsEmpty())
        add(parts.name);
    if (!parts.sub.IsEmpty())
        add(parts.sub);
    return text + "</qualified_sql_identifier>";
}

} // namespace

// Converts the raw names, escapes them, then builds and parses the fragment. That order matters:
// the converter has to see the real characters, and the parser must not.
Vqe::XmlNode Extensions::TranslateObjectName(const Vqe::U8CString& kindName, const Vqe::U8CString& schema,
                                             const Vqe::U8CString& name, const Vqe::U8CString& subName,
                                             const Vqe::U8CString& objectTarget, const Vqe::U8CString& columnTarget,
                                             const Vqe::U8CString& hint, double flag, double qualify)
{
    const int64_t kind = names::KindOf(m_context, kindName);
    TraceLine("TranslateName source: ", {&kindName, &schema, &name, &subName, &objectTarget, &columnTarget, &hint},
              ShowsQualified(qualify));
    // The source trace above shows the value the rules passed; the target trace below shows the
    // one in force.
    qualify = EffectiveQualify(m_context, qualify);
    Parts parts{Vqe::U8CString(), schema, name, subName};
    Convert(m_context, kind, parts, objectTarget, columnTarget, hint, true, flag);
    // Without the escaping, a name such as R&D would break the parse of the fragment. The target
    // trace therefore shows the escaped spelling.
    parts.schema = VQDBEscapeXML(parts.schema.c_str());
    parts.name = VQDBEscapeXML(parts.name.c_str());
    parts.sub = VQDBEscapeXML(parts.sub.c_str());
    LowerClassName(m_context, kind, parts.name);
    const std::string fragment = Fragment(parts, qualify != 0);
    TraceLine("TranslateName target: ", {&parts.schema, &parts.name, &parts.sub, &objectTarget, &columnTarget, &hint},
              ShowsQualified(qualify));
    const Vqe::U8CString text(fragment.c_str());
    CLogWrapper::WriteTraceF("\nTranslator> TranslateObjectName, %d symbols nodeset", text.GetLength());
    return m_context.ParseXML(text);
}

// Does the same conversion as TranslateObjectName, but answers plain text and so doesn't escape.
Vqe::U8CString Extensions::TranslateObjectNameStr(const Vqe::U8CString& kindName, const Vqe::U8CString& schema,
                                                  const Vqe::U8CString& name, const Vqe::U8CString& subName,
                                                  const Vqe::U8CString& objectTarget,
                                                  const Vqe::U8CString& columnTarget, const Vqe::U8CString& hint,
                                                  double flag, double qualify)
{
    const int64_t kind = names::KindOf(m_context, kindName);
    TraceLine("\nTranslateNameStr source: ",
              {&kindName, &schema, &name, &subName, &objectTarget, &columnTarget, &hint}, ShowsQualified(qualify));
    qualify = EffectiveQualify(m_context, qualify);
    Parts parts{Vqe::U8CString(), schema, name, subName};
    Convert(m_context, kind, parts, objectTarget, columnTarget, hint, true, flag);
    LowerClassName(m_context, kind, parts.name);
    // The schema is emptied, not left out, so the joined text still has three parts and callers
    // can read them by position.
    if (qualify == 0)
        parts.schema = Vqe::U8CString();
    TraceLine("TranslateNameStr target: ", {&parts.schema, &parts.name, &parts.sub, &objectTarget, &columnTarget, &hint},
              ShowsQualified(qualify));
    return names::Joined({&parts.schema, &parts.name, &parts.sub});
}

// Takes each name twice: the "In" values are what gets converted, the source values hold the
// source's own spelling for the corrections. Synonym and system-name lookups come first because
// they change what the converter is given; the fixed corrections follow it, and the schema is
// settled last.
Vqe::U8CString Extensions::TranslateObjectNameExt(const Vqe::U8CString& kindName, const Vqe::U8CString& schemaIn,
                                                  const Vqe::U8CString& nameIn, const Vqe::U8CString& subIn,
                                                  const Vqe::U8CString& sourceSchema, const Vqe::U8CString& sourceName,
                                                  const Vqe::U8CString& sourceSub, const Vqe::U8CString& objectTarget,
                                                  const Vqe::U8CString& columnTarget, const Vqe::U8CString& hint,
                                                  double flag, double qualify)
{
    const int64_t kind = names::KindOf(m_context, kindName);
    TraceLine("\nTranslateNameExt source: ",
              {&kindName, &schemaIn, &nameIn, &subIn, &sourceSchema, &sourceName, &sourceSub, &objectTarget,
               &columnTarget, &hint},
              ShowsQualified(qualify));
    qualify = EffectiveQualify(m_context, qualify);
    auto source = database::Source(m_context);
    const DB_VERSION_INFO sourceVersion = names::SourceVersion(m_context);
    const int64_t from = sourceVersion.dbmsType, to = names::TargetVersion(m_context).dbmsType;
    Parts parts{Vqe::U8CString(), schemaIn, nameIn, subIn};
    // These two carry the schema found through a synonym past the conversion and past the step
    // that empties the schema for unqualified names.
    Vqe::U8CString keptSchema = schemaIn;
    bool keepResolvedSchema = false;

    if (from == VQDB_DB_ORA && (to == VQDB_DB_POSTGRESQL || to == VQDB_DB_GREENPLUM || to == VQDB_DB_ENTERPRISEDB) &&
        kind == 3) {
        const bool synonymToView = SourceFlag(m_context, "SYNONYM_TO_VIEW", false);
        const int refType = GetSynonymRefType(3, parts.schema, parts.name);
        // The name is left alone only when SYNONYM_TO_VIEW is on and the reference type is 0 or 2.
        // In every other case it is replaced by what the synonym refers to.
        if ((refType != 0 && refType != 2) || !synonymToView) {
            Vqe::U8CString target;
            // The registry is asked before the reference is looked up, so a synonym resolved once
            // can be answered from there.
            if (source && source->GetIdentifierTarget(3, "", parts.schema.c_str(), parts.name.c_str(),
                                                      parts.sub.c_str(), target) == 0) {
                SplitTableName(target, parts.schema, parts.name, sourceVersion);
            } else {
                const Vqe::U8CString reference = GetSynonymRefName(3, parts.schema, parts.name);
                // An empty reference leaves the parts as given, but it is still recorded below.
                if (!reference.IsEmpty())
                    SplitTableName(reference, parts.schema, parts.name, sourceVersion);
                // Recorded under the incoming schema and name, because the parts may already hold
                // the referenced object by now.
                if (source)
                    source->AddIdentifierTarget(3, "", schemaIn.c_str(), nameIn.c_str(), parts.sub.c_str(),
                                                reference.c_str());
            }
        }
        // Applies when the synonym led to another schema, for example from HR to PAY. Letter case
        // alone doesn't count as a difference.
        if (!names::SameNoCase(parts.schema, schemaIn)) {
            int emptySchema = 0;
            Vqo::OptionOwner<std::shared_ptr<IVQDBDatabaseInfo2>> view(source);
            bool read = false;
            if (view.set())
                read = CVQDBOptionWrapper::GetOptSetStrParam(view.set(), "EMPTY_SCHEMA", emptySchema);
            else
                CLogWrapper::WriteTraceF("\nFAILED to get str param. Unsupported object type (type: %s)",
                                         Vqo::OptionTypeKey<std::shared_ptr<IVQDBDatabaseInfo2>>());
            // The resolved schema is kept unless EMPTY_SCHEMA could be read and is 1; an option
            // that isn't set therefore keeps it.
            keepResolvedSchema = !read || emptySchema != 1;
            // Taken before the conversion, so the schema put back at the end is the resolved one
            // and not the converter's version of it.
            keptSchema = parts.schema;
        }
    }

    // For this DB2 subtype and kind 0 the incoming schema and name are dropped in favour of the
    // source's spelling, which is what the catalogue query needs. If the query brings nothing,
    // that spelling goes on to the converter.
    if (from == VQDB_DB_DB2 && sourceVersion.dbmsSubType == 2 && kind == 0) {
        parts.schema = sourceSchema;
        parts.name = sourceName;
        CLogWrapper::WriteTraceF("\nTranslator> TranslateObjectNameExt system table names for %s.%s",
                                 parts.schema.c_str(), parts.name.c_str());
        if (auto session = database::SessionOf(m_context)) {
            // The names reach the query only as values of the query builder,
            // which writes them as escaped literals.
            std::map<Vqe::U8CString, Vqe::U8CString> params{{Vqe::U8CString("ObjectPattern"), parts.name},
                                                            {Vqe::U8CString("SchemaPattern"), parts.schema}};
            const Vqe::U8CString query = session->GetQuery(VQDB_QUERY_DB2_AS400_SYSTEM_TABLE_NAMES, params);
            Vqe::U8CString result;
            // An empty query isn't run and counts as failed. Names are replaced only when the run
            // didn't answer -1 and there is a result to search.
            const int run = query.IsEmpty() ? -1 : session->ExecuteQuery(query.c_str(), result, true);
            CLogWrapper::WriteTraceF("\nTranslator> TranslateObjectNameExt system table names for %s.%s query result: %s.\n",
                                     parts.schema.c_str(), parts.name.c_str(), result.c_str());
            if (!result.IsEmpty() && run != -1) {
                // Compiled once and shared by later calls. The captured values can't contain white
                // space, so a result whose names have blanks doesn't match and leaves the source's
                // names in place.
                static const Vqe::Rules::PcreRegex pattern(
                    "(?i)table_schema=\"([^\\s]*)\"\\s*table_name=\"([^\\s]*)\"\\s*");
                Vqe::Rules::PcreMatch match;
                const std::string text = result.str();
                // Only the first match counts when the result lists several tables.
                if (pattern.Search(text, 0, match)) {
                    parts.schema = Vqe::U8CString(std::string(match.group(text, 1)).c_str());
                    parts.name = Vqe::U8CString(std::string(match.group(text, 2)).c_str());
                }
            }
        }
    }

    bool objectTargetIgnored = false;
    if (kind != -1) {
        CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr;
        try {
            const bool report = SourceFlag(m_context, "GENRPT", true);
            // The source schema is handed over before NormalizeName runs, so that it is set on the
            // converter during that call.
            if (converter)
                converter->SetSourceSchema(sourceSchema);
            if (!objectTarget.IsEmpty() && columnTarget.IsEmpty()) {
                objectTargetIgnored = true;
                CLogWrapper::WriteTraceF("\nTranslator> TranslateNameExt unexpected arguments: if %s for 'object_target' "
                                         "is not empty, 'column_target' should not be empty too.",
                                         objectTarget.c_str());
                CLogWrapper::WriteTraceF("\nTranslator> TranslateNameExt target column name is not changed. "
                                         "'object_target' param is ignored.\n\n");
            }
            // Without a converter this step is passed over, but the corrections below still run on
            // the unconverted parts.
            if (converter && converter->NormalizeName(static_cast<uint64_t>(kind), parts.database, parts.schema,
                                                      parts.name, parts.sub, objectTarget, columnTarget, hint, report,
                                                      flag) != 0)
                CLogWrapper::WriteTraceF("Invalid input data\n");
            // The last argument is false because this call has no database part to restore.
            if (from == to || (from == VQDB_DB_ORA && to == VQDB_DB_HIRDB))
                KeepSourceSpelling(parts, {Vqe::U8CString(), schemaIn, nameIn, subIn},
                                   {Vqe::U8CString(), sourceSchema, sourceName, sourceSub}, false);
            auto quoted = [&](const Vqe::U8CString& text) {
                return IsIdentifierQuoted(text.c_str(), sourceVersion, "\"");
            };
            // One quoted part is enough to put all three back to the source's spelling, overriding
            // both the converter and the step above. Kinds 40 and 33 then lose their schema or
            // their name.
            if (from == VQDB_DB_ORA && to == VQDB_DB_HIRDB &&
                (quoted(sourceSchema) || quoted(sourceName) || quoted(sourceSub))) {
                parts.schema = sourceSchema;
                parts.name = sourceName;
                parts.sub = sourceSub;
                if (kind == 40)
                    parts.schema = Vqe::U8CString();
                else if (kind == 33)
                    parts.name = Vqe::U8CString();
            } else if (from == VQDB_DB_MSSQL && to == VQDB_DB_POSTGRESQL && names::HoldsDynamicMarker(parts.schema)) {
                Vqe::U8CString lower = parts.schema;
                lower.MakeLower();
                // PostgreSQL folds unquoted names to lower case, so a schema with capitals needs
                // quotes to keep them. One already in lower case is left as it is.
                if (lower != parts.schema) {
                    // Existing outer quotes are removed first, so a schema that is already quoted
                    // doesn't get a second pair.
                    parts.schema.Trim("\"");
                    parts.schema = Vqe::U8CString(("\"" + parts.schema.str() + "\"").c_str());
                }
            }
        } catch (...) {
            // Parts already changed when the exception came keep their new values, and the steps
            // below still run on them.
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            CLogWrapper::WriteTraceF("Error during NormalizeName() catched\n");
        }
    }
    LowerClassName(m_context, kind, parts.name);
    // For a DB2 target, kind 12 never carries a schema, even when qualifying is asked for or
    // forced.
    if (qualify == 0 || (to == VQDB_DB_DB2 && kind == 12))
        parts.schema = Vqe::U8CString();
    // Must come after the step above: a schema found through a synonym is written even when
    // qualify is 0.
    if (keepResolvedSchema)
        parts.schema = keptSchema;
    // The flag affects only what the closing trace shows.
    const Vqe::U8CString shownTarget = objectTargetIgnored ? Vqe::U8CString() : objectTarget;
    TraceLine("TranslateNameExt target: ", {&parts.schema, &parts.name, &parts.sub, &shownTarget, &columnTarget, &hint},
              ShowsQualified(qualify));
    return names::Joined({&parts.schema, &parts.name, &parts.sub});
}

// The form with a database part. Here the converter is told whether to qualify, and the schema
// isn't emptied afterwards as the other calls do.
Vqe::U8CString Extensions::TranslateQualifiedIdentifier(
    const Vqe::U8CString& kindName, const Vqe::U8CString& databaseIn, const Vqe::U8CString& schemaIn,
    const Vqe::U8CString& nameIn, const Vqe::U8CString& subIn, const Vqe::U8CString& sourceDatabase,
    const Vqe::U8CString& sourceSchema, const Vqe::U8CString& sourceName, const Vqe::U8CString& sourceSub,
    const Vqe::U8CString& objectTarget, const Vqe::U8CString& columnTarget, const Vqe::U8CString& hint, double flag,
    double qualifyIn)
{
    const int64_t kind = names::KindOf(m_context, kindName);
    TraceLine("TranslateQualifiedIdentifier source: ",
              {&kindName, &databaseIn, &schemaIn, &nameIn, &subIn, &sourceDatabase, &sourceSchema, &sourceName,
               &sourceSub, &objectTarget, &columnTarget, &hint},
              ShowsQualified(qualifyIn));
    // Only the traces see the forced value here.
    const double shownQualify = EffectiveQualify(m_context, qualifyIn);
    const int64_t from = names::SourceVersion(m_context).dbmsType, to = names::TargetVersion(m_context).dbmsType;
    Parts parts{databaseIn, schemaIn, nameIn, subIn};
    // Points into parts, so the two loops below change the parts themselves, in the order in which
    // they are joined.
    Vqe::U8CString* ordered[] = {&parts.database, &parts.schema, &parts.name, &parts.sub};
    // Only from SQL Server to Oracle are dynamic parts hidden from the converter: each is swapped
    // for a plain identifier and put back afterwards.
    const bool dynamic = from == VQDB_DB_MSSQL && to == VQDB_DB_ORA;
    std::map<Vqe::U8CString, Vqe::U8CString> placeholders;
    if (dynamic) {
        static const char* const labels[] = {"strDb", "strFirst", "strSecond", "strLast"};
        std::string log;
        for (int i = 0; i < 4; ++i) {
            if (!CheckDynamicRegex(*ordered[i]))
                continue;
            const unsigned number = static_cast<unsigned>(std::rand() * 1000000.0 / 2147483647.0 + 1.0);
            // The label differs for each position, so two parts of one call can't get the same
            // placeholder even if their random numbers are equal.
            const Vqe::U8CString placeholder((std::string(labels[i]) + "_" + std::to_string(number)).c_str());
            placeholders[placeholder] = *ordered[i];
            log += "[" + ordered[i]->str() + "] -> [" + placeholder.str() + "]\n";
            *ordered[i] = placeholder;
        }
        if (!log.empty())
            CLogWrapper::WriteTraceF("Dynamic identifiers source:\n%s", log.c_str());
    }
    if (kind != -1) {
        auto source = database::Source(m_context);
        CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr;
        try {
            // Noted before the default is filled in, so the converter can be told whether the
            // caller named the database or it came from DATABASE_NAME.
            const bool databaseGiven = !parts.database.IsEmpty();
            if (!databaseGiven)
                names::SourceText(m_context, "DATABASE_NAME", parts.database);
            const bool report = SourceFlag(m_context, "GENRPT", true);
            // The converter gets the caller's own qualify value, not the forced one.
            if (converter &&
                converter->NormalizeQualifiedIdentifier(static_cast<uint64_t>(kind), parts.database, parts.schema,
                                                        parts.name, parts.sub, objectTarget, columnTarget, hint, report,
                                                        flag, databaseGiven, qualifyIn != 0, sourceDatabase,
                                                        sourceSchema, sourceName, sourceSub) != 0)
                CLogWrapper::WriteTraceF("Invalid input data\n");
            // The database is restored as well here, by comparison with the caller's value. One
            // filled in from DATABASE_NAME differs from the empty input and so stays.
            if (from == to)
                KeepSourceSpelling(parts, {databaseIn, schemaIn, nameIn, subIn},
                                   {sourceDatabase, sourceSchema, sourceName, sourceSub}, true);
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            CLogWrapper::WriteTraceF("Error during NormalizeName() catched\n");
        }
    }
    // Stands outside the try block, so the dynamic texts are also put back after the converter has
    // thrown.
    if (dynamic) {
        std::string log;
        for (Vqe::U8CString* part : ordered) {
            // Looks up the whole part, so a placeholder that the converter moved to another
            // position still gets its text back. The match is exact: it has to come back
            // unaltered.
            auto found = placeholders.find(*part);
            if (found == placeholders.end())
                continue;
            log += "[" + part->str() + "] -> [" + found->second.str() + "]\n";
            *part = found->second;
        }
        if (!log.empty())
            CLogWrapper::WriteTraceF("Dynamic identifiers target:\n%s", log.c_str());
    }
    TraceLine("TranslateQualifiedIdentifier target: ",
              {&parts.database, &parts.schema, &parts.name, &parts.sub, &objectTarget, &columnTarget, &hint},
              ShowsQualified(shownQualify));
    // Gives four parts, one more than the other calls, so here the name is at index 2 and not 1.
    return names::Joined({&parts.database, &parts.schema, &parts.name, &parts.sub});
}

} // namespace xsltwrap
