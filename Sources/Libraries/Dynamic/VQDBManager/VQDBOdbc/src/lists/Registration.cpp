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

int LoadTables(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
               unsigned long flags, const char*, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<CODBCTableList>(session.WeakSelf());
    list->SetTemplateNameCheck((flags & 8) != 0);
    const int rc = list->Load(catalog, schema, pattern, (flags & 1) != 0);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

int LoadProcedures(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
                   unsigned long flags, const char* specific, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<CODBCStoredProcedureList>(session.WeakSelf());
    const int rc = list->Load(catalog, schema, pattern, specific, (flags & 1) != 0);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

int LoadViews(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
              unsigned long flags, const char*, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<CODBCViewList>(session.WeakSelf());
    const int rc = list->Load(catalog, schema, pattern, (flags & 1) != 0);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

int LoadSequences(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
                  unsigned long flags, const char*, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<CODBCSequenceList>(session.WeakSelf());
    const int rc = list->Load(catalog, schema, pattern, (flags & 1) != 0);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

int LoadTriggers(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
                 unsigned long flags, const char* table, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<CODBCTriggerList>(session.WeakSelf());
    const int rc = list->Load(catalog, schema, pattern, table, (flags & 1) != 0);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

int LoadAccounts(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
                 unsigned long flags, const char*, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<CODBCUserAccountList>(session.WeakSelf());
    const int rc = list->Load(catalog, schema, pattern, (flags & 1) != 0);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

int LoadFunctions(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
                  unsigned long flags, const char*, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<CODBCFunctionList>(session.WeakSelf());
    const int rc = list->Load(catalog, schema, pattern, (flags & 1) != 0);
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    return ReadLoaded(out, *list);
}

// The lists that read the object-with-body list's way alone.
template <class List>
int LoadBodies(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
               unsigned long flags, const char*, VQDBObjectListPtr& out)
{
    auto list = std::make_shared<List>(session.WeakSelf());
    const int rc = list->Load(catalog, schema, pattern, (flags & 1) != 0);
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

const bool registered = [] {
    // The table item is made here too: whichever registration runs first,
    // the kind ends up with its lists and its item.
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_TABLE, {LoadTables, ByNames<0, CODBCTableInfo>, MakeItem<CODBCTableInfo>});
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_STOREDPROCEDURE,
                                             {LoadProcedures, ByNames<6, CODBCStoredProcedureInfo>,
                                              MakeItem<CODBCStoredProcedureInfo>});
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_VIEW, {LoadViews, ByNames<2, CODBCViewInfo>, MakeItem<CODBCViewInfo>});
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_SEQUENCE, {LoadSequences, ByNames<5, CODBCSequenceInfo>, MakeItem<CODBCSequenceInfo>});
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_TRIGGER, {LoadTriggers, ByNames<8, CODBCTriggerInfo>, MakeItem<CODBCTriggerInfo>});
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_USERACCOUNT, {LoadAccounts, ByNames<4, CODBCUserAccountInfo>, MakeItem<CODBCUserAccountInfo>});
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_SYNONYM, {LoadBodies<CODBCSynonymList>, ByNames<3, CODBCSynonymInfo>, MakeItem<CODBCSynonymInfo>});
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_USERDEFINEDTYPE, {LoadBodies<CODBCUserDefinedTypeList>,
                                                                        ByNames<12, CODBCUserDefinedTypeInfo>,
                                                                        MakeItem<CODBCUserDefinedTypeInfo>});
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_PACKAGE, {LoadBodies<CODBCPackageList>,
                                                                ByNames<9, CODBCPackageInfo>, MakeItem<CODBCPackageInfo>});
    // Macros are the model's own generic items (create_new_object keeps
    // them); only their lists are registered here.
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_MACRO, {LoadBodies<CODBCMacroList>, ByNames<14, CODBCMacroInfo>,
                                                              MakeItem<CODBCMacroInfo>});
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_EXCEPTION, {LoadBodies<CODBCExceptionList>,
                                                                  ByNames<15, CODBCExceptionInfo>,
                                                                  MakeItem<CODBCExceptionInfo>});
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_EVENT, {LoadBodies<CODBCEventList>, ByNames<16, CODBCEventInfo>, MakeItem<CODBCEventInfo>});
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_FUNCTION, {LoadFunctions, ByNames<7, CODBCFunctionInfo>, MakeItem<CODBCFunctionInfo>});
    // Scripts are files, not catalogue objects: they come by names alone,
    // from the objects the project's file list put in the cache (also in an
    // offline session), and their items are the model's generic objects.
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_SCRIPT, {nullptr, ByNames<13, CODBCPackageInfo>, nullptr});
    return true;
}();

} // namespace
