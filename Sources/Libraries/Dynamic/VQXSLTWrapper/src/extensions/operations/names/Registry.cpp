// The identifier, type and table target registry of the source session, as
// the rules record and read it back, and the ids and target names of model
// objects, Oracle synonyms followed through the live catalogue.
#include <set>
#include <string>
#include <utility>

#include "extensions/Extensions.h"
#include "extensions/operations/names/NameSupport.h"
#include "runtime/errors/MorvaneError.h"

namespace xsltwrap {

namespace {

// The literal kind codes compared further down (0, 2, 3 and 8) are values of this conversion, so
// callers pass the kind by name and the tests on it use the number.
long KindCode(const Vqe::U8CString& kindName) { return static_cast<long>(VQDBIdentifierStringToType(kindName)); }

using database::SynonymAnswer;
using database::SynonymReference;
using names::Upper;

} // namespace

// Passes the source session's own answer code back, widened to double for the rules. Without a
// source session nothing is recorded and the answer is -3.
double Extensions::AddIdentifierTarget(const Vqe::U8CString& kind, const Vqe::U8CString& databaseName,
                                       const Vqe::U8CString& schema, const Vqe::U8CString& name,
                                       const Vqe::U8CString& subName, const Vqe::U8CString& target)
{
    auto source = database::Source(m_context);
    return source ? source->AddIdentifierTarget(KindCode(kind), databaseName.c_str(), schema.c_str(), name.c_str(),
                                                subName.c_str(), target.c_str())
                  : -3;
}

// Answers the recorded target, or an empty string when there is no source session or the lookup
// returns anything but 0. A caller can't tell those cases from a target recorded as empty.
Vqe::U8CString Extensions::GetIdentifierTargetName(const Vqe::U8CString& kind, const Vqe::U8CString& databaseName,
                                                   const Vqe::U8CString& schema, const Vqe::U8CString& name,
                                                   const Vqe::U8CString& subName)
{
    Vqe::U8CString target;
    auto source = database::Source(m_context);
    // The target is reset after a non-zero answer, so that whatever the lookup may have left in
    // the output argument doesn't reach the caller.
    if (!source || source->GetIdentifierTarget(KindCode(kind), databaseName.c_str(), schema.c_str(), name.c_str(),
                                               subName.c_str(), target) != 0)
        target = Vqe::U8CString();
    CLogWrapper::WriteTraceF("\nTranslator> GetIdentifierTarget: %s, %s, %s, %s, %s. Result: %s", kind.c_str(),
                             databaseName.c_str(), schema.c_str(), name.c_str(), subName.c_str(), target.c_str());
    return target;
}

// Asks whether an entry exists, whatever its target text is. Only the answer -1 counts as absent,
// which is a wider test than the 0 that GetIdentifierTargetName requires.
bool Extensions::FindIdentifierTarget(const Vqe::U8CString& kind, const Vqe::U8CString& databaseName,
                                      const Vqe::U8CString& schema, const Vqe::U8CString& name,
                                      const Vqe::U8CString& subName)
{
    Vqe::U8CString target;
    auto source = database::Source(m_context);
    const int answer = source ? source->GetIdentifierTarget(KindCode(kind), databaseName.c_str(), schema.c_str(),
                                                            name.c_str(), subName.c_str(), target)
                              : -3;
    const bool found = answer != -1;
    CLogWrapper::WriteTraceF("\nTranslator> FindIdentifierTarget: %s, %s, %s, %s, %s. Result: %d\n", kind.c_str(),
                             databaseName.c_str(), schema.c_str(), name.c_str(), subName.c_str(), found ? 1 : 0);
    return found;
}

double Extensions::AddIdentifierType(const Vqe::U8CString& name, const Vqe::U8CString& type)
{
    auto source = database::Source(m_context);
    return source ? source->AddIdentifierType(name.c_str(), type.c_str()) : -3;
}

// Follows the pattern of GetIdentifierTargetName: the type counts only when the lookup answers 0,
// and a missing session or another code gives an empty string.
Vqe::U8CString Extensions::GetIdentifierType(const Vqe::U8CString& name)
{
    Vqe::U8CString type;
    auto source = database::Source(m_context);
    if (!source || source->GetIdentifierType(name.c_str(), type) != 0)
        type = Vqe::U8CString();
    CLogWrapper::WriteTraceF("\nTranslator> GetIdentifierType: %s. Result: %s", name.c_str(), type.c_str());
    return type;
}

double Extensions::AddTableTarget(const Vqe::U8CString& schema, const Vqe::U8CString& table, const Vqe::U8CString& target)
{
    auto source = database::Source(m_context);
    return source ? source->AddTableTarget(schema.c_str(), table.c_str(), target.c_str()) : -3;
}

// The name goes to the session in one piece, unsplit. Without a source session the answer is
// empty, just as MapFromManyTables then answers false.
Vqe::U8CString Extensions::GetTableTarget(const Vqe::U8CString& sourceName)
{
    auto source = database::Source(m_context);
    return source ? source->GetTableTarget(sourceName.c_str()) : Vqe::U8CString();
}

bool Extensions::MapFromManyTables(const Vqe::U8CString& sourceName)
{
    auto source = database::Source(m_context);
    return source && source->MapFromManyTables(sourceName.c_str());
}

// Looks the object up in the cached model and, when it is absent, asks the live catalogue what the
// name refers to and tries again with that name. The result is the ObjectID as text, or "-1" when
// the walk ends without one.
Vqe::U8CString Extensions::GetObjectID(const Vqe::U8CString& kindName, const Vqe::U8CString& schemaIn,
                                       const Vqe::U8CString& nameIn)
{
    Vqe::U8CString result("-1");
    try {
        const long kind = KindCode(kindName);
        const DB_VERSION_INFO source = names::SourceVersion(m_context), target = names::TargetVersion(m_context);
        CDatabaseInfoHelper helper = database::Helper(m_context);
        Vqe::U8CString schema = schemaIn, name = nameIn;
        // Holds every schema and name pair tried so far, starting with the caller's. The pairs are
        // kept in upper case, so a chain that returns in another letter case is still recognised.
        std::set<std::pair<std::string, std::string>> visited{{Upper(schemaIn), Upper(nameIn)}};
        for (;;) {
            // The schema is left out of the cache lookup for a MySQL source, and for SQL Server
            // with kind 8. Only the lookup uses this value; the synonym query below still works
            // with the real schema.
            const Vqe::U8CString used = source.dbmsType == VQDB_DB_MySQL ||
                                                (source.dbmsType == VQDB_DB_MSSQL && kind == 8)
                                            ? Vqe::U8CString()
                                            : schema;
            auto object = helper.GetCachedObject(kind, used.c_str(), name.c_str());
            // Kinds 0 and 2 stand in for each other: a name missing under one is tried under the
            // other before the walk goes on to synonyms.
            if (!object && kind == 2)
                object = helper.GetCachedObject(0, used.c_str(), name.c_str());
            else if (!object && kind == 0)
                object = helper.GetCachedObject(2, used.c_str(), name.c_str());
            // A cached object ends the walk even if it carries no ObjectID option; the result then
            // stays "-1".
            if (object) {
                int id = 0;
                if (CVQDBOptionWrapper::GetOptSetParam<int>(object.get(), "ObjectID", id))
                    result = Vqe::U8CString(std::to_string(id).c_str());
                break;
            }
            // For these pairs of source and target the cache has the last word, and the catalogue
            // isn't asked. The tests depend on nothing that changes in the loop, so for such a
            // pair the walk ends in its first round.
            if ((source.dbmsType == VQDB_DB_HIRDB || source.dbmsType == VQDB_DB_SAP_HANA ||
                 (source.dbmsType == VQDB_DB_DB2 && target.majorVersion == 9)) &&
                target.dbmsType == VQDB_DB_MSSQL)
                break;
            if (target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_SingleStoreDB)
                break;
            // A name asked for as kind 0 but cached as kind 3 isn't followed for Oracle and
            // Informix sources, and the answer is "-1".
            if (kind == 0 && (source.dbmsType == VQDB_DB_ORA || source.dbmsType == VQDB_DB_INFORMIX) &&
                helper.GetCachedObject(3, schema.c_str(), name.c_str()))
                break;
            auto session = database::SessionOf(m_context);
            if (!session)
                break;
            // An empty schema becomes the pattern "%", so the query isn't tied to one schema.
            const Vqe::U8CString pattern = schema.IsEmpty() ? Vqe::U8CString("%") : schema;
            Vqe::U8CString refSchema, refObject;
            if (!SynonymReference(SynonymAnswer(m_context, session, pattern, name), refSchema, refObject))
                break;
            // A reference to itself ends the walk. An empty referenced schema counts as the same
            // one: for HR.EMP answered by an empty schema and "emp", the visited set would see a
            // new pair and allow a needless extra round.
            if (names::SameNoCase(refObject, name) && (names::SameNoCase(refSchema, schema) || refSchema.IsEmpty()))
                break;
            // A chain of synonyms that comes back to a name it passed finds
            // nothing, instead of asking the catalogue forever.
            if (!visited.insert({Upper(refSchema), Upper(refObject)}).second) {
                CLogWrapper::WriteTraceF("\nTranslator> GetObjectID: the synonym chain of %s.%s returns to %s.%s",
                                         schemaIn.c_str(), nameIn.c_str(), refSchema.c_str(), refObject.c_str());
                break;
            }
            // The next round looks for the referenced name under the kind first asked for.
            schema = refSchema;
            name = refObject;
        }
    } catch (...) {
        // Errors are logged and not passed on, so the rules get "-1" for a lookup that broke off
        // before an id was stored.
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("GetObjectID");
        CLogWrapper::WriteTraceF(": Unknown error\n");
    }
    return result;
}

// Takes a recorded target if there is one. Otherwise an Oracle name the cache doesn't hold is
// followed through its synonyms and the outcome recorded, and in other cases the answer is the
// given schema and name joined by a dot.
Vqe::U8CString Extensions::GetObjectTargetName(const Vqe::U8CString& kindName, const Vqe::U8CString& schemaIn,
                                               const Vqe::U8CString& nameIn)
{
    const long kind = KindCode(kindName);
    // Registry and cache are asked in upper case, while the plain answer at the end uses the
    // caller's spelling: "hr" and "Emp" are looked up as HR and EMP but answered as "hr.Emp".
    Vqe::U8CString schema(Upper(schemaIn).c_str()), name(Upper(nameIn).c_str()), target;
    auto source = database::Source(m_context);
    // The empty database and sub-name belong to the key. The entry written after the synonym walk
    // uses the same key, which lets a later call find it here.
    const bool recorded =
        source && source->GetIdentifierTarget(kind, "", schema.c_str(), name.c_str(), "", target) == 0;
    if (!recorded)
        target = Vqe::U8CString();
    CDatabaseInfoHelper helper = database::Helper(m_context);
    // Being cached as kind 3 is enough to skip the walk, even when another kind was asked for.
    const bool cached = helper.GetCachedObject(3, schema.c_str(), name.c_str()) ||
                        helper.GetCachedObject(kind, schema.c_str(), name.c_str());
    if (names::SourceVersion(m_context).dbmsType == VQDB_DB_ORA && !recorded && !cached) {
        auto session = database::SessionOf(m_context);
        if (!session) {
            CLogWrapper::WriteTraceF("\nTranslator> GetObjectTargetName: database session is null.");
            return Vqe::U8CString();
        }
        Vqe::U8CString current = schema, object = name;
        std::set<std::pair<std::string, std::string>> visited{{current.str(), object.str()}};
        for (;;) {
            const Vqe::U8CString answer = SynonymAnswer(m_context, session, current, object);
            // Either of these two answers ends the walk quietly. In the first round the target is
            // still empty then; in later rounds it holds the name reached by the previous step.
            if (answer.CompareNoCase("<Result></Result>") == 0 || answer.CompareNoCase("<Error/>") == 0)
                break;
            Vqe::U8CString refSchema, refObject;
            // An answer that names nothing ends the walk with the last target
            // found; a chain that comes back to a name it passed finds none.
            if (!SynonymReference(answer, refSchema, refObject)) {
                CLogWrapper::WriteTraceF("\nTranslator> GetObjectTargetName: the synonym answer for %s.%s names no object",
                                         current.c_str(), object.c_str());
                break;
            }
            if (!visited.insert({refSchema.str(), refObject.str()}).second) {
                CLogWrapper::WriteTraceF("\nTranslator> GetObjectTargetName: the synonym chain of %s.%s returns to %s.%s",
                                         schema.c_str(), name.c_str(), refSchema.c_str(), refObject.c_str());
                target = Vqe::U8CString();
                break;
            }
            current = refSchema;
            object = refObject;
            // Each step overwrites the target, so the end of the chain wins: if A.S1 leads to B.S2
            // and that to C.T, the target is "B.S2" after one round and "C.T" after the next.
            target = Vqe::U8CString((current.str() + "." + object.str()).c_str());
        }
        // The outcome is recorded under the name first asked for, not under the last step of the
        // chain, and also when it is empty.
        source->AddIdentifierTarget(kind, "", schema.c_str(), name.c_str(), "", target.c_str());
    } else if (!recorded) {
        target = Vqe::U8CString((schemaIn.str() + "." + nameIn.str()).c_str());
    }
    CLogWrapper::WriteTraceF("\nTranslator> GetObjectTargetName: %s, %s, %s, %s, %s. Result: %s", kindName.c_str(), "",
                             schema.c_str(), name.c_str(), "", target.c_str());
    return target;
}

} // namespace xsltwrap
