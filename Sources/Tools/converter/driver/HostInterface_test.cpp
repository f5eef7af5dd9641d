// The driver seen from a library built like libVQDataProcessor: the library
// knows IMorvane from its header only, is loaded with local symbols by its
// absolute path from the program folder, and calls every operation through
// the virtual table. Each answer must be that operation's own: a slot out of
// place would answer another setting's value.
#include "database/VQDBDatabaseInfo.h"
#include "testing/FakeSession.h"
#include "testing/TestMorvane.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using morvane::testing::TestMorvane;
using CallHostSlots = void (*)(IMorvane*, std::vector<std::string>*);

class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string& path) : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    void* handle() const { return m_handle; }

private:
    void* m_handle;
};

TEST(HostInterface, EverySlotAnswersItsOwnSettingAcrossALibraryBoundary)
{
    LoadedLibrary library(std::string(MORVANE_BIN_DIR) + "/libHostSlotCaller.so");
    ASSERT_NE(library.handle(), nullptr) << dlerror();
    auto call = reinterpret_cast<CallHostSlots>(dlsym(library.handle(), "morvane_call_host_slots"));
    ASSERT_NE(call, nullptr) << dlerror();

    TestMorvane driver;
    driver.GiveKnownSettings();
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    session->version.dbmsType = VQDB_DB_ORA;  // Oracle to PostgreSQL exports in parallel
    driver.m_spDatabaseSession = session;
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    target.majorVersion = 15;
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(target);

    std::vector<std::string> answers;
    call(&driver, &answers);

    const std::vector<std::string> expected = {
        "IsTraceMode = true",
        "GetDelim = delimiter '|'",
        "GetDecPoint = ,",
        "GetLobDir = \"/out/lobs/\"",
        "GetSelectClause = \"SELECT 1\"",
        "GetIniFilePath = \"/etc/morvane/morvane.ini\"",
        "GetOutFilesName = \"emp\"",
        "GetOutTextFileName = \"emp.dat\"",
        "GetOutTextFileNameDefined = true",
        "GetImpLOBDir = \"/imp/lobs/\"",
        "GetDir = \"/out/\"",
        "GetDateFormat = \"YYYY-MM-DD\"",
        "GetTimeFormat = \"HH24:MI:SS\"",
        "GetDatetimeFormat = \"YYYY-MM-DD HH24:MI:SS\"",
        "GetReplaceNewline = \"\\n\"",
        "GetStmtDel = \";\"",
        "GetBooleanRepresentation = \"T F\"",
        "GetExcludeColList = \"A,B\"",
        "GetUseODBCFloatConvert = false",
        "GetPrefetchRows = 500",
        "GetInsCommitCount = 250",
        "GetDDLOnly = true",
        "GetNonStop = true",
        "GetResolveDelimiterConflicts = false",
        "GetConvertEmptyString2NULL = true",
        "ColumnNamesFirstRow = true",
        "GetPlaceLOBsInsideText = true",
        "GetRemoveTrailSpacesVarchar = true",
        "GetSqlplusToDate = false",
        "GetRemoveNewline = true",
        "GetSqlplusExitCmd = false",
        "GetSaveTableInUTF16 = true",
        "GetDB2NativeTimestamp = false",
        "GetOutFormat = 2",
        "SetOutFormat = set",
        "GetImportSystem = 2",
        "GetDataFilePartSize = 10240",
        "GetDelDataFilePartSize = 10240",
        "GetStartRow = 7",
        "GetMaxRows = 1000000",
        "GetFixColumnGaps = 2",
        "SetNeedDelFile = set",
        "GetNeedDelFile = true",
        "GetDataFilePartCurrent = 1",
        "SetDataFilePartCurrent = set",
        "GetDelDataFilePartCurrent = 2",
        "SetDelDataFilePartCurrent = set",
        "GetDatabaseSession = \"session\"",
        "GetInSourceDB = 1/-1/19",
        "GetOutTargetDB = 8/-1/15",
        "GetOutputDataFileFullName = \"/out/emp.dat4\"",
        "GetIniValueLogic = -1",
        "GetObjectFullName = \"\"",
        "GetOutTableName = \"\"",
        "GetObjectLogName = \"\"",
        "GetTranslatedName = \"\"",
        "GetTableColumnType = \"\"",
        "SetUDTColumnType = set",
        "IsDefaultTargetDataTypeMapping = true",
        "GetTargetTypesFromXML = [NUMBER(10),TEXT]",
        "GetColumnNamesFromXML = [C1,C2]",
        "GetConflictDataFile = \"emp_del.txt\"",
        "SetConflictDataFile = set",
        "GetOutTargetDBStr = \"PostgreSQL 15\"",
        "CheckEnableMultiExport = true",
        "GetConvertIdentityColumns = false",
    };
    ASSERT_EQ(expected.size(), 66u);
    EXPECT_EQ(answers, expected);

    // The setters reached the driver itself.
    EXPECT_EQ(driver.GetOutFormat(), INS);
    EXPECT_TRUE(driver.GetNeedDelFile());
    EXPECT_EQ(driver.GetDataFilePartCurrent(), 3);
    EXPECT_EQ(driver.GetDelDataFilePartCurrent(), 4);
    EXPECT_STREQ(driver.GetConflictDataFile().c_str(), "conflict_del.txt");
}

TEST(HostInterface, CallsThroughEitherBaseReachTheSameDriver)
{
    TestMorvane driver;
    driver.GiveKnownSettings();
    IMorvaneInternal* internal = &driver;
    IMorvane* host = internal;
    IMorvaneCallback* callback = &driver;
    EXPECT_EQ(static_cast<Morvane*>(host), &driver);
    EXPECT_EQ(static_cast<Morvane*>(callback), &driver);
    host->SetDataFilePartCurrent(9);
    EXPECT_EQ(internal->GetDataFilePartCurrent(), 9);
    EXPECT_TRUE(callback->GetOutTableName(nullptr, false, true).IsEmpty());
}

} // namespace
