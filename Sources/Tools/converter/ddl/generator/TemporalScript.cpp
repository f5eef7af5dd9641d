// The SQL Server script that turns a Teradata table with a transaction-time
// period into a system-versioned table with its history table.
#include "ddl/generator/CTableDDLGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/StrValue.h"

#include <string>

namespace {

std::string TimeDimension(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    return VQDB::ReadTextOut([&](char* buffer, unsigned long size, unsigned long* length) {
               return column->get_TimeDimension(buffer, size, length);
           })
        .c_str();
}

std::string TypeNameOf(const std::shared_ptr<IVQDBDataTypeInfo>& type)
{
    return VQDB::ReadTextOut([&](char* buffer, unsigned long size, unsigned long* length) {
               return type->get_TypeName(buffer, size, length);
           })
        .c_str();
}

// "PERIOD(x)..." becomes x: the element type of a period column.
std::string PeriodElementType(const std::string& type)
{
    const std::size_t open = type.find("PERIOD(");
    if (open == std::string::npos)
        return type;
    const std::size_t inner = open + 7;
    const std::size_t close = type.rfind(')');
    if (close == std::string::npos || close <= inner)
        return type;
    return type.substr(0, open) + type.substr(inner, close - inner);
}

} // namespace

int CTableDDLGenerator::CreateTemporalScript(Vqe::U8CString& text, VQDBObjectInfoList::iterator,
                                             VQDBObjectInfoList::iterator)
{
    GetColumnExtendedInfo();
    const std::shared_ptr<IVQDBObjectInfo> current = m_Morvane->GetCurrentObject();
    const std::string outName = DDL::OutTableName(m_Morvane, current);
    const std::string T = m_Morvane->GetTranslatedObjectName(outName.c_str(), 0).c_str();
    std::string tt, ttType, vt, vtType;
    bool ttFound = false, vtFound = false;
    for (const std::shared_ptr<IColumnDescription>& column : DDL::LoadedColumns(m_spDataExporter.get())) {
        std::shared_ptr<IVQDBColumnInfo> info = column->GetColumnInfo();
        if (!info)
            continue;
        const std::string dimension = TimeDimension(info);
        if (dimension.empty())
            continue;
        if (dimension == "TRANSACTIONTIME" && !ttFound) {
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(current, "OPT_TRANSACTION_SCRIPT", Vqe::U8CString("1"));
            tt = column->GetColName();
            ttType = "DATETIME2(6)";
            ttFound = true;
        } else if (dimension == "VALIDTIME") {
            const std::string element = PeriodElementType(column->GetTypeName());
            std::shared_ptr<IVQDBDataTypeInfo> type;
            if (info->get_DataType(type) == 0 && type) {
                const std::string saved = TypeNameOf(type);
                type->set_TypeName(element.c_str());
                vt = column->GetColName();
                auto fake = std::make_shared<FakeColumnDescription>(column);
                fake->SetTypeName(reinterpret_cast<const unsigned char*>(element.data()),
                                  static_cast<long>(element.size()));
                vtType = m_Morvane->GetTableColumnType(T.c_str(), fake).c_str();
                type->set_TypeName(saved.c_str());
            }
            vtFound = true;
        }
    }
    if (!ttFound)
        return 0;
    const std::string ttEnd = "CAST('9999-12-31 23:59:59.999999' AS " + ttType + ")";
    const std::string vtCondition =
        vtFound ? " AND " + vt + "End = CAST('9999-12-31 23:59:59.999999+00:00' AS " + vtType + ")" : "";
    std::string s;
    s += "ALTER TABLE " + T + " ADD MVC_Id INT IDENTITY(1, 1)\n\nGO\n\n";
    s += "SELECT * INTO " + T + "History FROM\n" + T + "\nWHERE NOT(" + tt + "End = " + ttEnd;
    s += vtCondition;
    s += ")\nUNION\nSELECT * FROM " + T + "\nWHERE 1 = 0\n\nGO\n\n";
    s += "DELETE FROM " + T + " WHERE NOT(" + tt + "End = " + ttEnd;
    s += vtCondition;
    s += ")\n\nGO\n\n";
    s += "ALTER TABLE " + T + " ADD PRIMARY KEY (MVC_Id)\n\nGO\n";
    s += "ALTER TABLE " + T + " ADD PERIOD FOR SYSTEM_TIME(" + tt + "Begin, " + tt + "End)\n\nGO\n\n";
    s += "ALTER TABLE " + T + "\nSET(SYSTEM_VERSIONING = ON(HISTORY_TABLE = dbo." + T +
         "History, DATA_CONSISTENCY_CHECK = OFF))\n\nGO\n\n";
    text += s.c_str();
    return 0;
}
