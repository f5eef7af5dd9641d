/*
 * Flattens the driver's per-type object lists into the execution list of one pass and decides
 * whether a further pass is due. The index of a list in its deque is the object type, and both
 * order arrays hold such indexes. Walking a list moves a cursor inside the list itself, so each
 * walk here begins with Reset. The schema lookup follows parent links instead of these lists.
 */
#include "passes/ConversionPasses.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "passwords/PasswordManger.h"

#include <strings.h>

namespace Passes {

// Tables, rules, defaults and data types first; then user-defined types
// after sequences and before the code that may use them.
const int kExecutionOrder[17] = {0, 10, 11, 1, 2, 3, 4, 5, 12, 6, 7, 8, 9, 13, 14, 15, 16};
// Data types, rules and defaults never ask for another pass.
const int kDirtyTestOrder[14] = {0, 2, 6, 7, 8, 9, 4, 5, 3, 13, 14, 12, 15, 16};

void ExtractExecuteObjects(int type, VQDBObjectInfoListPtr list, Morvane::ExecutionList& execution)
{
    if (!list)
        return;
    list->Reset();
    std::shared_ptr<IVQDBObjectInfo> object;
    while (list->get_Next(object) == 0) {
        execution.emplace_back(type, object);
        object.reset();
    }
}

} // namespace Passes

void Morvane::PrepareExecuteObjects(const std::deque<VQDBObjectInfoListPtr>& lists, ExecutionList& execution)
{
    execution.clear();
    // The size check lets a shorter deque through: with three lists, the types taken are 0, 1 and
    // 2.
    for (int type : Passes::kExecutionOrder)
        if (static_cast<std::size_t>(type) < lists.size())
            Passes::ExtractExecuteObjects(type, lists[type], execution);
    // Objects outlive a build, so one that an earlier build marked as last would keep its mark
    // though others now follow it.
    for (auto& [type, object] : execution)
        if (object)
            CVQDBOptionWrapper::SetParam(object, "IS_LAST_SELECTED_OBJECT", false);
    // A null last entry leaves the whole execution list without a mark.
    if (!execution.empty() && execution.back().second)
        CVQDBOptionWrapper::SetParam(execution.back().second, "IS_LAST_SELECTED_OBJECT", true);
}

bool Morvane::NeedConvertInList(VQDBObjectInfoListPtr list)
{
    if (!list)
        return false;
    list->Reset();
    bool answer = false;
    std::shared_ptr<IVQDBObjectInfo> object;
    for (int rc = list->get_Next(object); rc != 100 && rc >= 0; rc = list->get_Next(object)) {
        bool dirty = true;
        CVQDBOptionWrapper::GetParam(object, "Dirty", dirty);
        Vqe::U8CString xmlName;
        CVQDBOptionWrapper::GetParam(object, "XMLName", xmlName);
        // An unsupported kind ends the scan, so no object behind it can ask for a pass.
        if (!VQDBDBSupportObjectP(static_cast<int>(VQDBIdentifierStringToType(xmlName)), m_spTargetDB))
            break;
        // A table that a run without /NSTOP left after a failed one needs no
        // further pass: the next pass would stop at that failure again.
        bool notProcessed = false;
        CVQDBOptionWrapper::GetParam(object, "NotProcessed", notProcessed);
        if (dirty && !notProcessed) {
            answer = true;
            break;
        }
        object.reset();
    }
    // The breaks above leave the cursor in mid-list; this rewind gives the next reader the whole
    // list.
    list->Reset();
    return answer;
}

bool Morvane::NeedConvertIteration()
{
    for (int type : Passes::kDirtyTestOrder)
        if (static_cast<std::size_t>(type) < m_objectLists.size() && NeedConvertInList(m_objectLists[type]))
            return true;
    return false;
}

bool Morvane::DoWeConvertSQLCode()
{
    return strcasecmp(GetDbDefaultExtension(m_inSourceDB).c_str(), "sql") == 0 &&
           strcasecmp(GetDbDefaultExtension(GetOutTargetDB()).c_str(), "sql") == 0;
}

Vqe::U8CString Morvane::GetSchemaName(std::shared_ptr<IVQDBObjectInfo> object)
{
    if (!object)
        return {};
    std::shared_ptr<IVQDBObjectInfo> parent;
    // The topmost parent decides, and a member's own schema is ignored. The recursion relies on
    // the chain ending at an object without a parent.
    if (CVQDBOptionWrapper::GetParam(object, "Parent", parent) && parent)
        return GetSchemaName(parent);
    return object->get_SchemaName();
}

void Morvane::CreateRedshiftPassordScript()
{
    Passwords::CreateRedshiftPasswordScript(*this);
}
