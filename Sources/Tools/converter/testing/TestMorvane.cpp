#include "testing/TestMorvane.h"

#include <cstring>

namespace morvane::testing {

void TestMorvane::GiveKnownSettings()
{
    m_traceMode = true;
    m_delimiter->m_colDelimiter[0] = '|';
    m_decimalPoint = ',';
    m_lobDir = "/out/lobs/";
    m_selectClause = "SELECT 1";
    m_iniFilePath = "/etc/morvane/morvane.ini";
    m_outFilesName = "emp";
    m_outTextFileNameSwitch = "emp.dat";
    m_impLobDir = "/imp/lobs/";
    m_dirExportFiles = "/out/";
    m_dateFormat = "YYYY-MM-DD";
    m_timeFormat = "HH24:MI:SS";
    m_datetimeFormat = "YYYY-MM-DD HH24:MI:SS";
    std::strcpy(m_replaceNewline.data(), "\\n");
    std::strcpy(m_stmtDelimiter.data(), ";");
    m_booleanRepresentation = "T F";
    m_excludeColList = "A,B";
    m_useOdbcFloatConvert = false;
    m_prefetchRows = 500;
    m_insCommitCount = 250;
    m_ddlOnly = true;
    m_nonStop = true;
    m_resolveDelimiterConflicts = false;
    m_convertEmptyStringToNull = true;
    m_columnNamesFirstRow = true;
    m_placeLobsInsideText = true;
    m_removeTrailSpacesVarchar = true;
    m_sqlplusToDate = false;
    m_removeNewline = true;
    m_sqlplusExitCmd = false;
    m_saveTableInUtf16 = true;
    m_db2NativeTimestamp = false;
    m_outFormat = TAB;
    m_importSystem = IMPORT_SYSTEM_UNIX;
    m_dataFilePartSize = 10240;
    m_startRow = 7;
    m_maxRows = 1000000;
    m_fixColumnGaps = 2;
    m_dataFilePartCurrent = 1;
    m_delDataFilePartCurrent = 2;
    m_inSourceDB.dbmsType = VQDB_DB_ORA;
    m_inSourceDB.majorVersion = 19;
    m_outTargetDBStr = "PostgreSQL 15";
    m_columnNames = {"C1", "C2"};
    m_targetTypes = {"NUMBER(10)", "TEXT"};
    m_conflictDataFile = "emp_del.txt";
    m_convertIdentityColumns = false;
}

} // namespace morvane::testing
