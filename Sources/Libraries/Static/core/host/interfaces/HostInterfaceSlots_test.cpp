// The host interfaces are called across deliverables through their virtual
// tables, so the slot of every operation is part of the contract. Each table
// below names the operations and reads the slot the compiler gave them
// (under the Itanium C++ ABI a pointer to a virtual member function holds
// 1 + the byte offset of its slot); sorted by slot, the names must be the
// agreed lists in fixtures/slots, with no gap.
#include "interfaces/IMorvane.h"
#include "interfaces/IMorvaneCallback.h"
#include "interfaces/IMorvaneInternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

template <class M>
long SlotOf(M member)
{
    static_assert(sizeof(M) == 2 * sizeof(void*));
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    EXPECT_EQ(raw[1], 0u) << "operation on a secondary base";
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

std::vector<std::string> ReadList(const char* name)
{
    std::ifstream in(std::string(MORVANE_FIXTURES_DIR) + "/slots/" + name);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// Names in slot order; fails on a gap or a slot given twice.
std::vector<std::string> InSlotOrder(std::vector<std::pair<std::string, long> > table, long first)
{
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].second, first + static_cast<long>(i)) << table[i].first;
        names.push_back(table[i].first);
    }
    return names;
}

TEST(HostInterfaceSlots, HostInterfaceOfTheExportLibrary)
{
    const std::vector<std::pair<std::string, long> > table = {
        {"IsTraceMode", SlotOf(&IMorvane::IsTraceMode)},
        {"GetDelim", SlotOf(&IMorvane::GetDelim)},
        {"GetDecPoint", SlotOf(&IMorvane::GetDecPoint)},
        {"GetLobDir", SlotOf(&IMorvane::GetLobDir)},
        {"GetSelectClause", SlotOf(&IMorvane::GetSelectClause)},
        {"GetIniFilePath", SlotOf(&IMorvane::GetIniFilePath)},
        {"GetOutFilesName", SlotOf(&IMorvane::GetOutFilesName)},
        {"GetOutTextFileName", SlotOf(&IMorvane::GetOutTextFileName)},
        {"GetOutTextFileNameDefined", SlotOf(&IMorvane::GetOutTextFileNameDefined)},
        {"GetImpLOBDir", SlotOf(&IMorvane::GetImpLOBDir)},
        {"GetDir", SlotOf(&IMorvane::GetDir)},
        {"GetDateFormat", SlotOf(&IMorvane::GetDateFormat)},
        {"GetTimeFormat", SlotOf(&IMorvane::GetTimeFormat)},
        {"GetDatetimeFormat", SlotOf(&IMorvane::GetDatetimeFormat)},
        {"GetReplaceNewline", SlotOf(&IMorvane::GetReplaceNewline)},
        {"GetStmtDel", SlotOf(&IMorvane::GetStmtDel)},
        {"GetBooleanRepresentation", SlotOf(&IMorvane::GetBooleanRepresentation)},
        {"GetExcludeColList", SlotOf(&IMorvane::GetExcludeColList)},
        {"GetUseODBCFloatConvert", SlotOf(&IMorvane::GetUseODBCFloatConvert)},
        {"GetPrefetchRows", SlotOf(&IMorvane::GetPrefetchRows)},
        {"GetInsCommitCount", SlotOf(&IMorvane::GetInsCommitCount)},
        {"GetDDLOnly", SlotOf(&IMorvane::GetDDLOnly)},
        {"GetNonStop", SlotOf(&IMorvane::GetNonStop)},
        {"GetResolveDelimiterConflicts", SlotOf(&IMorvane::GetResolveDelimiterConflicts)},
        {"GetConvertEmptyString2NULL", SlotOf(&IMorvane::GetConvertEmptyString2NULL)},
        {"ColumnNamesFirstRow", SlotOf(&IMorvane::ColumnNamesFirstRow)},
        {"GetPlaceLOBsInsideText", SlotOf(&IMorvane::GetPlaceLOBsInsideText)},
        {"GetRemoveTrailSpacesVarchar", SlotOf(&IMorvane::GetRemoveTrailSpacesVarchar)},
        {"GetSqlplusToDate", SlotOf(&IMorvane::GetSqlplusToDate)},
        {"GetRemoveNewline", SlotOf(&IMorvane::GetRemoveNewline)},
        {"GetSqlplusExitCmd", SlotOf(&IMorvane::GetSqlplusExitCmd)},
        {"GetSaveTableInUTF16", SlotOf(&IMorvane::GetSaveTableInUTF16)},
        {"GetDB2NativeTimestamp", SlotOf(&IMorvane::GetDB2NativeTimestamp)},
        {"GetOutFormat", SlotOf(&IMorvane::GetOutFormat)},
        {"SetOutFormat", SlotOf(&IMorvane::SetOutFormat)},
        {"GetImportSystem", SlotOf(&IMorvane::GetImportSystem)},
        {"GetDataFilePartSize", SlotOf(&IMorvane::GetDataFilePartSize)},
        {"GetDelDataFilePartSize", SlotOf(&IMorvane::GetDelDataFilePartSize)},
        {"GetStartRow", SlotOf(&IMorvane::GetStartRow)},
        {"GetMaxRows", SlotOf(&IMorvane::GetMaxRows)},
        {"GetFixColumnGaps", SlotOf(&IMorvane::GetFixColumnGaps)},
        {"SetNeedDelFile", SlotOf(&IMorvane::SetNeedDelFile)},
        {"GetNeedDelFile", SlotOf(&IMorvane::GetNeedDelFile)},
        {"GetDataFilePartCurrent", SlotOf(&IMorvane::GetDataFilePartCurrent)},
        {"SetDataFilePartCurrent", SlotOf(&IMorvane::SetDataFilePartCurrent)},
        {"GetDelDataFilePartCurrent", SlotOf(&IMorvane::GetDelDataFilePartCurrent)},
        {"SetDelDataFilePartCurrent", SlotOf(&IMorvane::SetDelDataFilePartCurrent)},
        {"GetDatabaseSession", SlotOf(&IMorvane::GetDatabaseSession)},
        {"GetInSourceDB", SlotOf(&IMorvane::GetInSourceDB)},
        {"GetOutTargetDB", SlotOf(&IMorvane::GetOutTargetDB)},
        {"GetOutputDataFileFullName", SlotOf(&IMorvane::GetOutputDataFileFullName)},
        {"GetIniValueLogic", SlotOf(&IMorvane::GetIniValueLogic)},
        {"GetObjectFullName", SlotOf(&IMorvane::GetObjectFullName)},
        {"GetOutTableName", SlotOf(&IMorvane::GetOutTableName)},
        {"GetObjectLogName", SlotOf(&IMorvane::GetObjectLogName)},
        {"GetTranslatedName", SlotOf(&IMorvane::GetTranslatedName)},
        {"GetTableColumnType", SlotOf(&IMorvane::GetTableColumnType)},
        {"SetUDTColumnType", SlotOf(&IMorvane::SetUDTColumnType)},
        {"IsDefaultTargetDataTypeMapping", SlotOf(&IMorvane::IsDefaultTargetDataTypeMapping)},
        {"GetTargetTypesFromXML", SlotOf(&IMorvane::GetTargetTypesFromXML)},
        {"GetColumnNamesFromXML", SlotOf(&IMorvane::GetColumnNamesFromXML)},
        {"GetConflictDataFile", SlotOf(&IMorvane::GetConflictDataFile)},
        {"SetConflictDataFile", SlotOf(&IMorvane::SetConflictDataFile)},
        {"GetOutTargetDBStr", SlotOf(&IMorvane::GetOutTargetDBStr)},
        {"CheckEnableMultiExport", SlotOf(&IMorvane::CheckEnableMultiExport)},
        {"GetConvertIdentityColumns", SlotOf(&IMorvane::GetConvertIdentityColumns)},
    };
    const auto names = InSlotOrder(table, 2);
    const auto agreed = ReadList("IMorvane.txt");
    ASSERT_EQ(agreed.size(), 66u);
    EXPECT_EQ(names, agreed);
    // The per-thread proxy forwards the same operations in the same slots.
    EXPECT_EQ(names, ReadList("MorvaneProxyHub.txt"));
}

TEST(HostInterfaceSlots, InternalInterfaceFollowsTheHostInterface)
{
    using I = IMorvaneInternal;
    const std::vector<std::pair<std::string, long> > table = {
        {"GetPathManager", SlotOf(&I::GetPathManager)},
        {"GetDirExportFiles", SlotOf(&I::GetDirExportFiles)},
        {"SetOutFilesName", SlotOf(&I::SetOutFilesName)},
        {"GetSignVerInfo", SlotOf(&I::GetSignVerInfo)},
        {"GetGeneralCmdFile", SlotOf(&I::GetGeneralCmdFile)},
        {"GetImpDir", SlotOf(&I::GetImpDir)},
        {"GetUnixShellLocation", SlotOf(&I::GetUnixShellLocation)},
        {"GetUserName", SlotOf(&I::GetUserName)},
        {"GetCodePage", SlotOf(&I::GetCodePage)},
        {"GetTargetDBVersion", SlotOf(&I::GetTargetDBVersion)},
        {"GetDatasource", SlotOf(&I::GetDatasource)},
        {"GetSelectClauseFile", SlotOf(&I::GetSelectClauseFile)},
        {"GetPathTableNamesFile", SlotOf(&I::GetPathTableNamesFile)},
        {"GetIsTestEnvNear", SlotOf(&I::GetIsTestEnvNear)},
        {"GetNoDDL", SlotOf(&I::GetNoDDL)},
        {"GetNoCmd", SlotOf(&I::GetNoCmd)},
        {"GetMySQLSynonymDelim", SlotOf(&I::GetMySQLSynonymDelim)},
        {"GetExportConstraintsForQueries", SlotOf(&I::GetExportConstraintsForQueries)},
        {"GetBatchSize", SlotOf(&I::GetBatchSize)},
        {"GetCmdPrefix", SlotOf(&I::GetCmdPrefix)},
        {"CreateOutFile", SlotOf(&I::CreateOutFile)},
        {"SetSqlplusExitCmd", SlotOf(&I::SetSqlplusExitCmd)},
        {"GetTableWithConstraints", SlotOf(&I::GetTableWithConstraints)},
        {"SetTableWithConstraints", SlotOf(&I::SetTableWithConstraints)},
        {"GetGenerateVersionTimestamp", SlotOf(&I::GetGenerateVersionTimestamp)},
        {"SetGenerateVersionTimestamp", SlotOf(&I::SetGenerateVersionTimestamp)},
        {"GetTableWithIndexes", SlotOf(&I::GetTableWithIndexes)},
        {"SetTableWithIndexes", SlotOf(&I::SetTableWithIndexes)},
        {"GetLogMes", SlotOf(&I::GetLogMes)},
        {"SetLogMes", SlotOf(&I::SetLogMes)},
        {"SetInternalStageNumber", SlotOf(&I::SetInternalStageNumber)},
        {"GetEndTime", SlotOf(&I::GetEndTime)},
        {"WriteObject", SlotOf(static_cast<int (I::*)(std::shared_ptr<IVQDBObjectInfo>, Vqe::U8CString, Vqe::U8CString, Vqe::U8CString, const char*)>(&I::WriteObject))},
        {"WriteObject", SlotOf(static_cast<int (I::*)(FILE*, const char*, ...)>(&I::WriteObject))},
        {"WriteObject", SlotOf(static_cast<long (I::*)(FILE*, Vqe::U8CString&)>(&I::WriteObject))},
        {"ConversionStatusToString", SlotOf(&I::ConversionStatusToString)},
        {"GetObjectConversionStatus", SlotOf(&I::GetObjectConversionStatus)},
        {"GetSQLConverter", SlotOf(&I::GetSQLConverter)},
        {"SetTranslatorInfo", SlotOf(&I::SetTranslatorInfo)},
        {"GetTranslatorInfo", SlotOf(&I::GetTranslatorInfo)},
        {"GetComLineParser", SlotOf(&I::GetComLineParser)},
        {"GetSysError", SlotOf(&I::GetSysError)},
        {"CheckNotSupportedMap", SlotOf(&I::CheckNotSupportedMap)},
        {"GetImportOrder", SlotOf(&I::GetImportOrder)},
        {"GetTargetTableName", SlotOf(&I::GetTargetTableName)},
        {"GetTranslatedObjectName", SlotOf(&I::GetTranslatedObjectName)},
        {"GetTranslatedColName", SlotOf(&I::GetTranslatedColName)},
        {"ConvertObjectsI", SlotOf(&I::ConvertObjectsI)},
        {"GetRealSourceAndTargetNames", SlotOf(&I::GetRealSourceAndTargetNames)},
        {"CleanOutTextFileName", SlotOf(&I::CleanOutTextFileName)},
        {"NewOutTextFileName", SlotOf(&I::NewOutTextFileName)},
        {"SetFileNames", SlotOf(&I::SetFileNames)},
        {"GetTargetServerName", SlotOf(&I::GetTargetServerName)},
        {"GetSourceDBConnectionInfo", SlotOf(&I::GetSourceDBConnectionInfo)},
        {"WriteConstraintsFileHeader", SlotOf(&I::WriteConstraintsFileHeader)},
        {"GetTargetDBLoginInfo", SlotOf(&I::GetTargetDBLoginInfo)},
        {"TranslateScript", SlotOf(&I::TranslateScript)},
        {"WriteSAPHANADisconnectScript", SlotOf(&I::WriteSAPHANADisconnectScript)},
        {"WriteNetezzaDDLScript", SlotOf(&I::WriteNetezzaDDLScript)},
        {"WriteDB2DisconnectScript", SlotOf(&I::WriteDB2DisconnectScript)},
        {"SetSequenceNameInObjectList", SlotOf(&I::SetSequenceNameInObjectList)},
        {"CreateVPostgresLDIScript", SlotOf(&I::CreateVPostgresLDIScript)},
        {"CreateVerticaAnalyticDatabaseLDIScript", SlotOf(&I::CreateVerticaAnalyticDatabaseLDIScript)},
        {"CreateGreenplumLDIScript", SlotOf(&I::CreateGreenplumLDIScript)},
        {"CreateEnterpriseDBLDIScript", SlotOf(&I::CreateEnterpriseDBLDIScript)},
        {"WriteDatabaseSSLOption", SlotOf(&I::WriteDatabaseSSLOption)},
        {"WriteVPostgresDDLScript", SlotOf(&I::WriteVPostgresDDLScript)},
        {"WriteGreenplumDDLScript", SlotOf(&I::WriteGreenplumDDLScript)},
        {"WriteEnterpriseDBDDLScript", SlotOf(&I::WriteEnterpriseDBDDLScript)},
        {"ValidateOutput", SlotOf(&I::ValidateOutput)},
        {"GetHeaderCommandsForSQLfiles", SlotOf(&I::GetHeaderCommandsForSQLfiles)},
        {"GetOutputDataFileName", SlotOf(&I::GetOutputDataFileName)},
        {"GetTargetPort", SlotOf(&I::GetTargetPort)},
        {"ExportObject", SlotOf(&I::ExportObject)},
        {"GetBinDirectory", SlotOf(&I::GetBinDirectory)},
        {"WriteAnalyzeStats", SlotOf(&I::WriteAnalyzeStats)},
        {"GetNormalizedPath", SlotOf(&I::GetNormalizedPath)},
        {"GetReportPath", SlotOf(&I::GetReportPath)},
        {"GetDataFilePath", SlotOf(&I::GetDataFilePath)},
        {"GetIniValueString", SlotOf(&I::GetIniValueString)},
        {"GetPasswordManger", SlotOf(&I::GetPasswordManger)},
        {"GetCurrentObject", SlotOf(&I::GetCurrentObject)},
        {"GetDBConnectionManager", SlotOf(&I::GetDBConnectionManager)},
        {"CreateFlatObjectList", SlotOf(&I::CreateFlatObjectList)},
        {"CreateTableListFromSelects", SlotOf(&I::CreateTableListFromSelects)},
        {"MakeDepend", SlotOf(&I::MakeDepend)},
        {"SortTableListByDepend", SlotOf(&I::SortTableListByDepend)},
        {"SetTotalTabCount", SlotOf(&I::SetTotalTabCount)},
        {"SetCurrentObject", SlotOf(&I::SetCurrentObject)},
        {"GetSQLTableName", SlotOf(&I::GetSQLTableName)},
        {"NormalizeFileName", SlotOf(&I::NormalizeFileName)},
        {"GetTabLst", SlotOf(&I::GetTabLst)},
        {"InitBeforeExport", SlotOf(&I::InitBeforeExport)},
        {"CheckNeedConvertRowAndCmd", SlotOf(&I::CheckNeedConvertRowAndCmd)},
        {"SetStartTime", SlotOf(&I::SetStartTime)},
        {"SetEndTime", SlotOf(&I::SetEndTime)},
        {"GetStatInfo", SlotOf(&I::GetStatInfo)},
        {"CreateTableObjectList", SlotOf(&I::CreateTableObjectList)},
        {"GetTableSizeQuery", SlotOf(&I::GetTableSizeQuery)},
        {"GetGeometryMetadataInsert", SlotOf(&I::GetGeometryMetadataInsert)},
        {"GetTranslatorReportXML", SlotOf(&I::GetTranslatorReportXML)},
        {"GetObjectReport", SlotOf(&I::GetObjectReport)},
        {"GetHtmlReport", SlotOf(&I::GetHtmlReport)},
        {"get_ProgressController", SlotOf(&I::get_ProgressController)},
        {"IsExportInUtf8", SlotOf(&I::IsExportInUtf8)},
    };
    const auto agreed = ReadList("IMorvaneInternal.txt");
    ASSERT_EQ(agreed.size(), 105u);
    EXPECT_EQ(InSlotOrder(table, 2 + 66), agreed);
}

TEST(HostInterfaceSlots, CallbackPutsItsDestructorLast)
{
    EXPECT_EQ(SlotOf(&IMorvaneCallback::GetOutTableName), 0);
    EXPECT_EQ(SlotOf(&IMorvaneCallback::GetSchemaName), 1);
}

} // namespace
