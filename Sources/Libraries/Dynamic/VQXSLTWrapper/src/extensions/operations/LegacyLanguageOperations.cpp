// The table model of the tables scripts: a script object of the source
// model hung under its table. The text functions of the application
// languages live in legacy/, one family per file.
#include "extensions/Extensions.h"

#include "access/CVQDBOptionWrapper.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "lists/VQDBList.h"

namespace xsltwrap {

// Hangs a script object of the source model under a table: it joins the
// table's list of plain objects (kind 29) and names the table its "Parent".
// The session's cache keeps a reading of each list it is given, so the list
// with the script is stored again under the table.
Vqe::U8CString Extensions::AddScriptToTable(int tableId, int scriptId)
{
    const std::shared_ptr<IVQDBObjectInfo> table = database::ObjectById(m_context, tableId);
    const std::shared_ptr<IVQDBObjectInfo> script = database::ObjectById(m_context, scriptId);
    if (!table || !script)
        return Vqe::U8CString();
    const std::shared_ptr<IVQDBTableInfo> tableInfo = table->cast<IVQDBTableInfo>();
    if (!tableInfo)
        return Vqe::U8CString();
    std::shared_ptr<VQDBObjectList> children;
    if (tableInfo->get_Objects(29, children, nullptr) < 0 || !children)
        return Vqe::U8CString();
    auto scripts = std::make_shared<CVQDBUnknownList>();
    children->Reset();
    std::shared_ptr<IVQDBObject> item;
    while (children->get_Next(item) == 0 && item)
        scripts->Add(item);
    scripts->Add(script);
    if (const auto source = database::Source(m_context))
        source->AddObjectsToCache(29, table->get_DatabaseName().c_str(), table->get_SchemaName().c_str(),
                                  table->get_ObjectName().c_str(), scripts);
    CVQDBOptionWrapper::SetParam<std::shared_ptr<IVQDBObjectInfo> >(script, "Parent", table);
    return Vqe::U8CString();
}

} // namespace xsltwrap
