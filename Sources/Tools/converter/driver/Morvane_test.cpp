// The driver's run settings right after construction, and the small
// state-keeping operations that the exporters and writers rely on.
#include "objects/ObjectInfo.h"
#include "testing/TestMorvane.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

namespace {

using morvane::testing::TestMorvane;

TEST(MorvaneDefaults, FlagsCountersAndFormatsAfterConstruction)
{
    TestMorvane d;
    EXPECT_EQ(d.GetPrefetchRows(), 1000);
    EXPECT_EQ(d.GetStartRow(), 1);
    EXPECT_EQ(d.GetMaxRows(), -1L);
    EXPECT_EQ(d.GetOutFormat(), CSV);
    EXPECT_EQ(d.GetImportSystem(), 1);
    EXPECT_EQ(d.GetImportOrder(), IMPORT_ORDER_FAST);
    EXPECT_EQ(d.GetDataFilePartSize(), 0);
    EXPECT_EQ(d.GetDelDataFilePartSize(), 0);
    EXPECT_EQ(d.GetBatchSize(), 1000);
    EXPECT_EQ(d.GetStatInfo(), 0);
    EXPECT_EQ(d.GetDecPoint(), '\0');

    // On by default.
    EXPECT_TRUE(d.GetConvertIdentityColumns());
    EXPECT_TRUE(d.GetExportConstraintsForQueries());
    EXPECT_TRUE(d.GetUseODBCFloatConvert());
    EXPECT_TRUE(d.GetResolveDelimiterConflicts());
    EXPECT_TRUE(d.GetSqlplusExitCmd());
    EXPECT_TRUE(d.GetSqlplusToDate());
    EXPECT_TRUE(d.GetDB2NativeTimestamp());
    EXPECT_TRUE(d.GetGenerateVersionTimestamp());

    // Every other flag off.
    for (bool flag : {d.IsTraceMode(), d.GetDDLOnly(), d.GetNonStop(), d.GetConvertEmptyString2NULL(),
                      d.ColumnNamesFirstRow(), d.GetPlaceLOBsInsideText(), d.GetRemoveTrailSpacesVarchar(),
                      d.GetRemoveNewline(), d.GetSaveTableInUTF16(), d.GetNeedDelFile(), d.GetIsTestEnvNear(),
                      d.GetNoDDL(), d.GetNoCmd(), d.GetMySQLSynonymDelim(), d.GetTableWithConstraints(),
                      d.GetTableWithIndexes(), d.GetOutTextFileNameDefined()})
        EXPECT_FALSE(flag);
}

TEST(MorvaneDefaults, TextsAreEmptyAndSwitchValuesNull)
{
    TestMorvane d;
    for (const char* text : {d.GetLobDir(), d.GetOutFilesName(), d.GetImpLOBDir(), d.GetDir(), d.GetDateFormat(),
                             d.GetTimeFormat(), d.GetDatetimeFormat(), d.GetReplaceNewline(), d.GetStmtDel(),
                             d.GetExcludeColList(), d.GetDirExportFiles(), d.GetImpDir(), d.GetUserName(),
                             d.GetCodePage(), d.GetTargetDBVersion(), d.GetDatasource(), d.GetPathTableNamesFile(),
                             d.GetLogMes(), d.GetBooleanRepresentation(), d.GetIniFilePath().c_str()}) {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    }
    EXPECT_EQ(d.GetSelectClause(), nullptr);
    EXPECT_EQ(d.GetSelectClauseFile(), nullptr);
    EXPECT_EQ(d.GetOutTextFileName(), nullptr);
    EXPECT_EQ(d.GetTabLst(), nullptr);
    EXPECT_TRUE(d.GetCmdPrefix().IsEmpty());
    EXPECT_TRUE(d.GetOutTargetDBStr().IsEmpty());
    EXPECT_TRUE(d.GetConflictDataFile().IsEmpty());
    EXPECT_FALSE(d.GetDatabaseSession());
    EXPECT_FALSE(d.GetCurrentObject());
    EXPECT_FALSE(d.GetSQLConverter());
    EXPECT_FALSE(d.GetTranslatorInfo());
    EXPECT_EQ(d.GetInSourceDB(), DB_VERSION_INFO());
    EXPECT_EQ(d.GetOutTargetDB(), DB_VERSION_INFO());
    EXPECT_NE(d.get_ProgressController(), nullptr);
    EXPECT_TRUE(d.GetTargetTypesFromXML().empty());
    EXPECT_TRUE(d.GetColumnNamesFromXML().empty());
}

TEST(MorvaneDefaults, DerivedTextsWhenTheirSettingIsEmpty)
{
    TestMorvane d;
    EXPECT_STREQ(d.GetGeneralCmdFile(), "morvane_all.bat");
    EXPECT_STREQ(d.GetUnixShellLocation(), "/bin/bash");
    EXPECT_STREQ(d.GetSignVerInfo().c_str(), "Velmora Morvane 10.48 Build 7876 Revision 0 64bit");
    const StrColDelimiter* delimiter = d.GetDelim();
    ASSERT_NE(delimiter, nullptr);
    EXPECT_STREQ(delimiter->m_lineDelimiterText, "\\r\\n");
}

TEST(MorvaneDefaults, TimesAreTheConstructionTime)
{
    const time_t before = std::time(nullptr);
    TestMorvane d;
    const time_t after = std::time(nullptr);
    EXPECT_GE(d.GetEndTime(), before);
    EXPECT_LE(d.GetEndTime(), after);
    char expected[64];
    time_t end = d.GetEndTime();
    ctime_r(&end, expected);
    EXPECT_STREQ(d.SetEndTime().c_str(), expected);
    EXPECT_STREQ(d.SetStartTime().c_str(), expected);  // taken at the same moment
    EXPECT_EQ(d.SetEndTime().Right(1), "\n");
}

TEST(MorvaneState, PerTableFlagsAreClearedBeforeEachTable)
{
    TestMorvane d;
    d.SetNeedDelFile(true);
    d.SetTableWithConstraints(true);
    d.SetTableWithIndexes(true);
    EXPECT_EQ(d.InitBeforeExport(), 0);
    EXPECT_FALSE(d.GetNeedDelFile());
    EXPECT_FALSE(d.GetTableWithConstraints());
    EXPECT_FALSE(d.GetTableWithIndexes());
}

TEST(MorvaneState, OutputFileNames)
{
    TestMorvane d;
    d.SetOutFilesName("orders");
    EXPECT_STREQ(d.GetOutFilesName(), "orders");
    d.SetOutFilesName(Vqe::U8CString(d.GetOutFilesName()));
    EXPECT_STREQ(d.GetOutFilesName(), "orders");
    d.SetOutFilesName("");
    EXPECT_STREQ(d.GetOutFilesName(), "");

    // The whole text, whatever length the caller states.
    EXPECT_STREQ(d.NewOutTextFileName("orders_2024", 6), "orders_2024.txt");
    EXPECT_STREQ(d.GetOutTextFileName(), "orders_2024.txt");
    d.CleanOutTextFileName();
    EXPECT_EQ(d.GetOutTextFileName(), nullptr);
    d.CleanOutTextFileName();  // nothing left to discard
    EXPECT_EQ(d.GetOutTextFileName(), nullptr);

    // A name given with /OTF wins and belongs to the command line.
    d.m_outTextFileNameSwitch = "given.dat";
    d.NewOutTextFileName("t", 1);
    EXPECT_STREQ(d.GetOutTextFileName(), "given.dat");
    EXPECT_TRUE(d.GetOutTextFileNameDefined());
}

TEST(MorvaneState, PerObjectScriptNames)
{
    TestMorvane d;
    std::shared_ptr<IVQDBObjectInfo> first = std::make_shared<CPlainObjectInfo>();
    std::shared_ptr<IVQDBObjectInfo> second = std::make_shared<CPlainObjectInfo>();
    d.SetFileNames(first, "emp_1");
    d.SetFileNames(first, "emp_2");
    d.SetFileNames(second, "emp_2");
    ASSERT_EQ(d.m_fileNames.size(), 2u);
    EXPECT_STREQ(d.m_fileNames[first].c_str(), "emp_2");
    EXPECT_STREQ(d.m_fileNames[second].c_str(), "emp_2");
    d.SetFileNames(second, "");
    EXPECT_TRUE(d.m_fileNames[second].IsEmpty());
}

TEST(MorvaneState, CurrentObjectAndTranslatorInfoKeepOneReference)
{
    TestMorvane d;
    auto holder = std::make_shared<CPlainObjectInfo>();
    std::shared_ptr<IVQDBObjectInfo> object = holder;
    d.SetCurrentObject(object);
    const long uses = holder.use_count();
    d.SetCurrentObject(object);
    EXPECT_EQ(holder.use_count(), uses);
    EXPECT_EQ(d.GetCurrentObject(), object);
    d.SetCurrentObject(nullptr);
    EXPECT_EQ(holder.use_count(), uses - 1);
}

TEST(MorvaneState, NotSupportedKindsAndTheLastOperationText)
{
    TestMorvane d;
    for (long kind : {0L, 17L, 33L, 36L, -1L})
        EXPECT_FALSE(d.CheckNotSupportedMap(kind));
    d.m_notSupported.insert(33);  // what the structure reader records on a 300 answer
    EXPECT_TRUE(d.CheckNotSupportedMap(33));

    d.SetLogMes("Creating ctl file for object");
    EXPECT_STREQ(d.GetLogMes(), "Creating ctl file for object");
    const std::string huge(kMorvaneLogMesSize + 10, 'x');
    d.SetLogMes(huge.c_str());
    EXPECT_EQ(std::strlen(d.GetLogMes()), kMorvaneLogMesSize - 1);

    // Writers format the system error behind the operation text on a copy.
    d.SetLogMes("Creating ctl file for object");
    CSystemError copy = d.GetSysError();
    errno = ENOENT;
    EXPECT_EQ(std::string(copy.GetErrorMessage(d.GetLogMes())).rfind("Creating ctl file for object\nOS Error: 2 - ", 0),
              0u);
}

TEST(MorvaneState, GeneralScriptNameFollowsTheImportSystem)
{
    struct Unix : TestMorvane {
        Unix() { m_importSystem = IMPORT_SYSTEM_UNIX; }
    } d;
    EXPECT_STREQ(d.GetGeneralCmdFile(), "morvane_all.sh");
}

} // namespace

namespace {

TEST(MorvaneFileNames, OneNameAlwaysGetsTheSameFile)
{
    TestMorvane d;
    // Names of their own: the file-name registry is process-wide.
    EXPECT_EQ(d.NormalizeFileName("Cache_Tab.sql", false).str(), "cache_tab.sql");
    EXPECT_EQ(d.NormalizeFileName("Cache_Tab.sql", false).str(), "cache_tab.sql");
    EXPECT_EQ(d.NormalizeFileName("CACHE_TAB.sql", false).str(), "cache_tab2.sql");
}

TEST(MorvaneFileNames, ProgressNamesAreUpperCasedFirst)
{
    TestMorvane d;
    d.m_inSourceDB.dbmsType = VQDB_DB_PROGRESS;
    EXPECT_EQ(d.NormalizeFileName("prog_cust", true).str(), "PROG_CUST");
    // The same name in other letters is the same input for Progress.
    EXPECT_EQ(d.NormalizeFileName("Prog_Cust", true).str(), "PROG_CUST");
}

} // namespace
