// What a routine or view depends on, and where a synonym points.
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include "dbinfoxml/BuilderText.h"
#include "runtime/rules/PcreRegex.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

using namespace VQDB::XmlBuilderDetail;

namespace {

// One row per kind of asking object: the element written for each dependency, and the message used
// when reading the list fails.
struct DependencyKind {
    const char* element;
    const char* message;
};

// WriteDependencies indexes this table by its kind argument, so the row order must match both its
// branches and the 0, 1 and 2 passed by the three public methods.
constexpr DependencyKind kKinds[] = {
    {"StoredProcedure", "Cannot retrieve stored procedure dependencies."},
    {"Function", "Cannot retrieve function dependencies."},
    {"View", "Cannot retrieve view dependencies."},
};

// A catalogue query takes schema and name as string literals: quotes are
// doubled so that a name taken from a synonym's body cannot change the
// query.
Vqe::U8CString QuoteLiteral(const Vqe::U8CString& text)
{
    Vqe::U8CString quoted = text;
    quoted.Replace("'", "''");
    return quoted;
}

} // namespace

int CXMLDatabaseInfoBuilder::WriteDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out, int kind)
{
    out.Empty();
    return BuilderStep(__func__, ErrorEntryOnFailure(kKinds[kind].message), [&] {
        std::shared_ptr<VQDBObjectInfoListIface> list;
        // Starts as a failure: a null object, or one whose cast gives nothing, leaves -1 here and
        // ends in the throw below, not in an empty list.
        int status = -1;
        // The kind is checked before the list is asked for: an object of
        // another kind has no dependency list.
        if (object) {
            if (kind == 0) {
                if (auto routine = object->cast<IVQDBStoredProcedureInfo>())
                    status = routine->get_StoredProcedureDependencies(list);
            } else if (kind == 1) {
                // Each kind casts to its own interface; any kind other than 0 and 1 is read as a
                // view.
                if (auto function = object->cast<IVQDBFunctionInfo>())
                    status = function->get_FunctionDependencies(list);
            } else if (auto view = object->cast<IVQDBViewInfo>()) {
                status = view->get_ViewDependencies(list);
            }
        }
        if (status < 0 || status == 300)
            throw StatusFailure{status};
        // Success without a list means no dependencies: the result is 0 and the text stays empty.
        if (!list)
            return 0;
        // The element name comes from the kind of the asking object, not from the dependency. For
        // kind 2, a dependency Orders in schema sales gives <View schema="sales" name="Orders"/>.
        WalkList(*list, [&](const std::shared_ptr<IVQDBObjectInfo>& dependency) {
            if (dependency)
                out.AppendFormat("<%s schema=\"%s\" name=\"%s\"/>", kKinds[kind].element,
                                 Esc(dependency->get_SchemaName()), Esc(dependency->get_ObjectName()));
        });
        return 0;
    });
}

int CXMLDatabaseInfoBuilder::GetStoredProcedureDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out)
{
    return WriteDependencies(std::move(object), out, 0);
}

int CXMLDatabaseInfoBuilder::GetFunctionDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out)
{
    return WriteDependencies(std::move(object), out, 1);
}

int CXMLDatabaseInfoBuilder::GetViewDependencies(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& out)
{
    return WriteDependencies(std::move(object), out, 2);
}

// Takes the target out of the synonym's CREATE text. A body that does not match still returns 0
// and leaves schema and name as the caller passed them, so they should come in empty. The last two
// parameters are not written.
int CXMLDatabaseInfoBuilder::GetSynonymRefObject(std::shared_ptr<IVQDBObjectInfo> synonym, Vqe::U8CString& schema,
                                                 Vqe::U8CString& name, Vqe::U8CString&, Vqe::U8CString&)
{
    m_Errors = "<Errors>";
    Vqe::U8CString body;
    try {
        if (synonym)
            synonym->get_BodyXML_Option(body);
        m_Errors += "</Errors>";
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
    // Compiled once, on first use. "CREATE SYNONYM s1 FOR dbo.Orders" gives dbo as group 1, up to
    // the first dot, and Orders as group 2, up to a quote or space.
    static const Vqe::Rules::PcreRegex pattern("CREATE SYNONYM [^' ']* FOR ([^.]*).([^' ']*)");
    Vqe::Rules::PcreMatch match;
    if (pattern.Search(body.bytes(), 0, match)) {
        schema = match.matched(1) ? Vqe::U8CString(match.group(body.bytes(), 1)) : Vqe::U8CString();
        name = match.matched(2) ? Vqe::U8CString(match.group(body.bytes(), 2)) : Vqe::U8CString();
    }
    return 0;
}

// Resolves the synonym to a schema and name, then asks the server what kind of object that is. The
// type is -1 whenever the result is not 0.
int CXMLDatabaseInfoBuilder::GetSynonymRefObjectType(std::shared_ptr<IVQDBObjectInfo> synonym,
                                                     enVQDB_DATABASE_OBJECT& type)
{
    type = static_cast<enVQDB_DATABASE_OBJECT>(-1);
    try {
        Vqe::U8CString schema, name, unused1, unused2;
        int result = GetSynonymRefObject(synonym, schema, name, unused1, unused2);
        if (result != 0)
            return result;
        if (!m_pSession)
            return -1;
        // The temporaries from QuoteLiteral live until the end of this statement, so their c_str()
        // pointers hold for the whole call.
        Vqe::U8CString query = m_pSession->GetQuery(VQDB_QUERY_GETOBJECTTYPE, QuoteLiteral(schema).c_str(),
                                                    QuoteLiteral(name).c_str(), true, false);
        Vqe::U8CString answer;
        result = m_pSession->ExecuteQuery(query.c_str(), answer, false);
        if (result != 0)
            return result;
        // The lazy group stops at the first closing quote, and the leading space keeps longer
        // attribute names that end in object_type from matching.
        static const Vqe::Rules::PcreRegex pattern(" object_type=\"(.*?)\"");
        Vqe::Rules::PcreMatch match;
        if (!pattern.Search(answer.bytes(), 0, match))
            return -1;
        Vqe::U8CString kind(match.group(answer.bytes(), 1));
        struct KindRow {
            const char* text;
            int type;
        };
        static constexpr KindRow kKindRows[] = {{"TABLE", 0}, {"VIEW", 2}, {"PROCEDURE", 6}, {"SYNONYM", 3}};
        // The comparison ignores case, so "view" gives 2 just as "VIEW" does. A kind without a row
        // falls through to -1.
        for (const KindRow& row : kKindRows)
            if (kind.CollateNoCase(row.text) == 0) {
                type = static_cast<enVQDB_DATABASE_OBJECT>(row.type);
                return 0;
            }
        return -1;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        type = static_cast<enVQDB_DATABASE_OBJECT>(-1);
        return -1;
    }
}
