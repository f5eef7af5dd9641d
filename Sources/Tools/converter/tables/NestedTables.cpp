// Oracle nested tables: each nested-table column of a table is exported as
// a table of its own, named after its storage table, with the parent's
// index columns in front of the nested rows.
#include "tables/TablesExporter.h"

#include "ddl/writers/CCommon_DDL_Writer.h"

#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/oracle/CORA_DDL_Writer.h"
#include "driver/Morvane.h"
#include "report/manager/ReportManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/SqlLiteral.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

#include <strings.h>

#include <string>
#include <vector>

int CTablesExporter::ExportDataFromNestedTab(std::shared_ptr<IVQDBTableInfo> table, const NestedTable& nested)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    if (!table || !m_spSession || m_spSession->create_new_object(object, 0) != 0 || !object)
        return -1;
    CVQDBOptionWrapper::SetParam(object, "BodyEncrypted", false);
    Vqe::U8CString replace;
    CVQDBOptionWrapper::GetParam(m_spSession, "REPLACE_NON_EN_SYMBOLS", replace);
    CVQDBOptionWrapper::SetParam(object, "REPLACE_NON_EN_SYMBOLS", replace);
    CVQDBOptionWrapper::SetParam(object, "XMLName", VQDBIdentifierTypeToString(0));
    CVQDBOptionWrapper::SetParam(object, "DBObjectStatus", Vqe::U8CString(""));
    // The object takes the column's name, not the storage table's, so ORDERS.ITEMS is reported as
    // ITEMS in the parent's schema. The storage name goes into the file name only.
    object->set_ObjectName(nested.columnName.c_str());
    object->set_DatabaseName(table->get_DatabaseName().c_str());
    object->set_SchemaName(table->get_SchemaName().c_str());
    if (auto reports = ReportManager::GetObj()) {
        if (auto nestedTable = std::dynamic_pointer_cast<IVQDBTableInfo>(object))
            reports->AddTable(nestedTable);
        reports->AddObject(object);
    }

    // The parent's index columns, in index order.
    const std::string indexQuery =
        "select ic.column_name as column_name from (all_indexes i LEFT JOIN all_ind_columns ic ON "
        "i.owner=ic.index_owner  and i.index_name=ic.index_name and i.table_owner = ic.table_owner and i.table_name "
        "= ic.table_name ) LEFT JOIN  all_ind_expressions ie ON ic.index_owner = ie.index_owner and ic.index_name = "
        "ie.index_name and ic.column_position = ie.column_position where i.table_owner = '" +
        DDL::SqlLiteral(table->get_SchemaName().str()) + "' and i.table_name = '" +
        DDL::SqlLiteral(nested.tableName.str()) +
        "' and ic.column_name not like '%SYS_NC_%$%' order by ic.column_position";
    // The answer arrives as XML text, so the column names have to be picked out of its quoted
    // values.
    Vqe::U8CString indexXml;
    m_spSession->ExecuteQuery(indexQuery.c_str(), indexXml, true);
    std::vector<std::string> indexColumns;
    {
        const Vqe::Rules::PcreRegex quoted(R"re("(\w+)")re");
        Vqe::Rules::PcreMatch match;
        const std::string text = indexXml.str();
        std::size_t at = 0;
        // The search resumes behind the closing quote of the last match; otherwise that quote
        // could be taken for the opening one of the next value. The step by one keeps the loop
        // moving should a match ever be empty.
        while (at <= text.size() && quoted.Search(text, at, match)) {
            indexColumns.emplace_back(match.group(text, 1));
            at = match.end(0) > at ? match.end(0) : at + 1;
        }
    }
    std::string query;
    if (indexColumns.empty()) {
        query = "SELECT t2.* FROM " + nested.tableName.str() + " t1, TABLE(" + nested.columnName.str() + ") t2";
    } else {
        std::string keys;
        // Only the first key goes without a comma: ID and REGION give "t1.ID, t1.REGION".
        for (const auto& column : indexColumns)
            keys += (keys.empty() ? "t1." : ", t1.") + column;
        // TABLE() unnests the column for its own parent row, so the key values repeat on each
        // nested row: "SELECT t1.ID, t1.REGION, t2.* FROM ORDERS t1, TABLE(ITEMS) t2". A parent
        // row whose collection is empty gives no row.
        query = "SELECT " + keys + ", t2.* FROM " + nested.tableName.str() + " t1, TABLE(" + nested.columnName.str() +
                ") t2";
    }

    // The storage table names the data files; without one the parent and
    // the column do.
    const std::string storageQuery = "select table_name from user_nested_tables where parent_table_name = '" +
                                     DDL::SqlLiteral(nested.tableName.str()) + "' and parent_table_column = '" +
                                     DDL::SqlLiteral(nested.columnName.str()) + "'";
    Vqe::U8CString storageXml;
    m_spSession->ExecuteQuery(storageQuery.c_str(), storageXml, true);
    // The fallback is set first and replaced only by a name really found, so an answer without a
    // table_name attribute also leaves ORDERS_TAGS standing.
    std::string storage = nested.tableName.str() + "_" + nested.columnName.str();
    if (strcasecmp(storageXml.c_str(), "<Result></Result>") != 0) {
        // The group is greedy and runs to the last quote it can reach. This relies on the query
        // selecting table_name alone; a second column behind it would end up in the name.
        const Vqe::Rules::PcreRegex name(R"re(.*table_name="(.*)".*)re");
        Vqe::Rules::PcreMatch match;
        const std::string text = storageXml.str();
        if (name.Search(text, 0, match) && match.matched(1))
            storage = std::string(match.group(text, 1));
    }

    // Taken before the nested export puts its own name into the host, and put back at the end, so
    // the caller finds the parent's names again.
    const Vqe::U8CString saved = m_pHost->GetOutFilesName();
    m_pHost->InitBeforeExport();
    m_pHost->SetOutFilesName(Vqe::U8CString());
    SetOutputFilename(object, storage);
    DDL::NoteInsertTableName(*m_pHost, object);
    // A failure does not return here: the command file is still written and the saved names are
    // restored before the result goes back.
    const int result = m_spDataExporter->ExportData(std::dynamic_pointer_cast<IVQDBTableInfo>(object), query);

    // The LOAD DATA command file beside the nested table's data file.
    const std::string dataFile = m_pHost->GetOutputDataFileName(0).str();
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    // "items_store.txt" gives "items_store.ldi", while "items_store.sql" keeps its ending and
    // gives "items_store.sql.ldi".
    const bool txt = dataFile.size() >= 4 && dataFile.compare(dataFile.size() - 4, 4, ".txt") == 0;
    const std::string commandFile = (txt ? dataFile.substr(0, dataFile.size() - 4) : dataFile) + ".ldi";
    const StrColDelimiter* delimiter = m_pHost->GetDelim();
    CORA_DDL_Writer writer(m_pHost, m_spDataExporter);
    writer.CreateLDIScript(dataFile.c_str(), commandFile.c_str(), delimiter ? delimiter->m_colDelimiterText : "",
                           delimiter ? delimiter->m_lineDelimiterText : "");

    m_pHost->SetOutFilesName(saved);
    return result;
}
