// Two services that the table DDL generator asks of the driver while it
// writes a table's scripts: the statement registering a spatial column's
// metadata in the target, and marking the sequence that an identity
// column's default names, so that the general script imports it before the
// tables.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/NameSplitting.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/ISupportLegacyDBConnection.h"
#include "runtime/logging/LogWrapper.h"

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const char* text)
{
    CLogWrapper::WriteTraceF("\n%s", text);
    throw std::logic_error(text);
}

Vqe::U8CString Lower(Vqe::U8CString text)
{
    text.MakeLower();
    return text;
}

} // namespace

Vqe::U8CString Morvane::GetGeometryMetadataInsert(const Vqe::U8CString& column)
{
    std::shared_ptr<IDBConnectionManager> manager = GetDBConnectionManager();
    std::shared_ptr<IDBConnection> connection =
        manager ? manager->CreateConnectToDataBase(CONNECTION_RESULT_SET) : nullptr;
    auto legacy = std::dynamic_pointer_cast<ISupportLegacyDBConnection>(connection);
    if (!legacy)
        Fail("(!ISupportLegacyDBConnection)");
    const Vqe::U8CString table = GetOutTableName(GetCurrentObject(), false, true);
    if (legacy->GeometryMetadataStructureBuild(table) != 0)
        Fail("Left CreateTabScript - Error");
    Vqe::U8CString owner, name;
    SplitTableNameWithOwner(Vqe::U8CString(GetUserName() ? GetUserName() : ""), table, owner, name, GetInSourceDB());
    Vqe::U8CString text;
    if (legacy->GeometryMetadataStructureGet(GetTranslatedObjectName(name.c_str(), 0), column, text) != 0)
        Fail("Left CreateTabScript - Error");
    text += GetStmtDel();
    text += "\n\n";
    return text;
}

void Morvane::SetSequenceNameInObjectList(const Vqe::U8CString& text)
{
    VQDBObjectInfoListPtr sequences = m_spObjectList[5];
    if (!sequences)
        return;
    // The text names one sequence, possibly with its schema: a sequence
    // matches when its name is the text or the text's last part, so "id"
    // never matches orders_id_seq.
    const Vqe::U8CString given = Lower(text);
    const Vqe::U8CString whole = TrimDelimited(given);
    const int dot = given.ReverseFind('.');
    const Vqe::U8CString last = dot >= 0 ? TrimDelimited(given.Mid(dot + 1)) : whole;
    sequences->Reset();
    for (;;) {
        CLogWrapper::WriteTrace("\nm_spObjectList");
        std::shared_ptr<IVQDBObjectInfo> object;
        const int rc = sequences->get_Next(object);
        if (rc == 400)  // no object this time, but not the end
            continue;
        if (rc != 0)
            return;
        if (!object)
            continue;
        const Vqe::U8CString name = Lower(object->get_ObjectName());
        if (!name.IsEmpty() && (name == whole || name == last)) {
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(object, "IsInitImportObject", Vqe::U8CString("1"));
            return;
        }
    }
}
