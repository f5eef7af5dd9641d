// The catalogue lists of every object kind (tables, views, synonyms,
// sequences, triggers, user accounts, user-defined types, packages, macros,
// exceptions, events, stored procedures and functions) join the session's
// catalogue requests: by pattern (the kind's list, loaded and read to its
// end) and by names (the kind's template list), and the session makes
// their items. Scripts come by names alone.
#include "lists/TemplateList.h"
#include "lists/routines/FunctionList.h"
#include "lists/routines/RoutineItems.h"
#include "lists/routines/StoredProcedureList.h"
#include "lists/tables/TableList.h"
#include "lists/views/ViewList.h"
#include "lists/sequences/SequenceList.h"
#include "lists/triggers/TriggerList.h"
#include "lists/accounts/UserAccountList.h"
#include "lists/others/ExceptionEventLists.h"
#include "lists/others/PackageMacroLists.h"
#include "lists/others/SynonymList.h"
#include "lists/types/UserDefinedTypeList.h"
#include "table/TableInfo.h"

#include "lists/VQDBList.h"

namespace {

// Reads a loaded list to its end into a list of the session's objects.
int ReadLoaded(VQDBObjectListPtr& out, CODBCObjectWithBodyList& list)
{
    auto objects = std::make_shared<CVQDBUnknownList>();
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int next = list.get_Next(item);
        if (next < 0)
            return next;
        if (next != 0)
            break;
        if (item)
            objects->Add(std::shared_ptr<IVQDBObject>(item));
    }
    out = objects;
    return 0;
}

// How a kind's Load is called after the pattern: with the body flag
// alone, or first with the name that narrows the request (a routine's
// specific name, a trigger's table).
enum class Narrowed { No, ByName };

// The one list loop of the kinds read by pattern: the kind's list made on
// the session, loaded with the request's names and read to its end. Flag 1
// asks for the bodies; flag 8 (the table list alone takes it: nameCheck)
// checks each fetched name against the template's names.
template <class List, Narrowed narrowed = Narrowed::No, bool nameCheck = false>
int LoadList(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
             unsigned long flags, const char* name, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<List>(session.WeakSelf());
    if constexpr (nameCheck)
        list->SetTemplateNameCheck((flags & 8) != 0);
    const bool bodies = (flags & 1) != 0;
    int rc = 0;
    if constexpr (narrowed == Narrowed::ByName)
        rc = list->Load(catalog, schema, pattern, name, bodies);
    else
        rc = list->Load(catalog, schema, pattern, bodies);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

template <long N, class Info>
int ByNames(CODBCDatabaseSession& session, const char* names, unsigned long flags, VQDBObjectInfoListPtr& out)
{
    auto list = std::make_shared<CODBCTemplateList<N, Info> >(session.WeakSelf());
    const int rc = list->Init(names, flags);
    if (rc < 0)
        return rc;
    out = list;
    return out ? 0 : -1;
}

template <class Info>
std::shared_ptr<IVQDBObjectInfo> MakeItem(CODBCDatabaseSession& session)
{
    return std::shared_ptr<IVQDBObjectInfo>(std::make_shared<Info>(session.WeakSelf()));
}

// A kind's row: its list by pattern (none for a kind read by names alone),
// its template list by names and its items, all of the kind's number.
template <int Kind, class Info, class ByPattern>
void Register(ByPattern byPattern)
{
    CODBCDatabaseSession::RegisterObjectKind(Kind, {byPattern, ByNames<Kind, Info>, MakeItem<Info>});
}

const bool registered = [] {
    // The table item is made here too: whichever registration runs first,
    // the kind ends up with its lists and its item.
    Register<VQDB_DBO_TABLE, CODBCTableInfo>(LoadList<CODBCTableList, Narrowed::No, true>);
    Register<VQDB_DBO_STOREDPROCEDURE, CODBCStoredProcedureInfo>(
        LoadList<CODBCStoredProcedureList, Narrowed::ByName>);
    Register<VQDB_DBO_VIEW, CODBCViewInfo>(LoadList<CODBCViewList>);
    Register<VQDB_DBO_SEQUENCE, CODBCSequenceInfo>(LoadList<CODBCSequenceList>);
    Register<VQDB_DBO_TRIGGER, CODBCTriggerInfo>(LoadList<CODBCTriggerList, Narrowed::ByName>);
    Register<VQDB_DBO_USERACCOUNT, CODBCUserAccountInfo>(LoadList<CODBCUserAccountList>);
    Register<VQDB_DBO_SYNONYM, CODBCSynonymInfo>(LoadList<CODBCSynonymList>);
    Register<VQDB_DBO_USERDEFINEDTYPE, CODBCUserDefinedTypeInfo>(LoadList<CODBCUserDefinedTypeList>);
    Register<VQDB_DBO_PACKAGE, CODBCPackageInfo>(LoadList<CODBCPackageList>);
    // Macros are the model's own generic items (create_new_object keeps
    // them); only their lists are registered here.
    Register<VQDB_DBO_MACRO, CODBCMacroInfo>(LoadList<CODBCMacroList>);
    Register<VQDB_DBO_EXCEPTION, CODBCExceptionInfo>(LoadList<CODBCExceptionList>);
    Register<VQDB_DBO_EVENT, CODBCEventInfo>(LoadList<CODBCEventList>);
    Register<VQDB_DBO_FUNCTION, CODBCFunctionInfo>(LoadList<CODBCFunctionList>);
    // Scripts are files, not catalogue objects: they come by names alone,
    // from the objects the project's file list put in the cache (also in an
    // offline session), and their items are the model's generic objects.
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_SCRIPT, {nullptr, ByNames<13, CODBCPackageInfo>, nullptr});
    return true;
}();

} // namespace
