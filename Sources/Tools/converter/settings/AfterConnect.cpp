// What the driver derives once it knows the source it is connected to: the
// session options the rules, the converter plug-in and the script writers
// read, the output-schema defaults, the encoding of exported data, and the
// source credentials handed on before connecting.
#include "driver/Morvane.h"
#include "settings/RunSettings.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/VQDBDatabaseInfo.h"
#include "dbms/DbInfo.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/IdentifierRules.h"
#include "inimap/IniOptionIndex.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "scramble/PasswordScramble.h"
#include "scramble/PasswordScrambleKey.h"

#include <strings.h>

#include <cstdlib>
#include <string>

namespace {

bool NonEmpty(const char* text) { return text && *text; }

bool EqualsNoCase(const Vqe::U8CString& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

Vqe::U8CString SessionText(const std::shared_ptr<IVQDBDatabaseSession>& session, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(session, name, value);
    return value;
}

void SetSessionText(const std::shared_ptr<IVQDBDatabaseSession>& session, const char* name,
                    const Vqe::U8CString& value)
{
    CVQDBOptionWrapper::SetParam(session, name, value);
}

bool IsProC(const Vqe::U8CString& kind) { return EqualsNoCase(kind, "ProC"); }
bool IsProCobol(const Vqe::U8CString& kind) { return EqualsNoCase(kind, "ProCOBOL"); }

} // namespace

const char* NormalizeParamDbName(const char* name)
{
    if (!name)
        return nullptr;
    if (strcasecmp(name, "Microsoft SQL Server") == 0)
        return "MSSQL";
    if (strcasecmp(name, "Sybase Adaptive Server Enterprise") == 0)
        return "ADAPTIVE SERVER ENTERPRISE";
    return name;
}

Vqe::U8CString Morvane::GetDefaultDB(const Vqe::U8CString& name)
{
    return IsProC(name) || IsProCobol(name) ? Vqe::U8CString("Oracle") : Vqe::U8CString();
}

Vqe::U8CString Morvane::GetDefaultApi(const Vqe::U8CString& name)
{
    return IsProC(name) ? Vqe::U8CString("ProC") : Vqe::U8CString();
}

bool Morvane::WithoutDatabaseP() const
{
    if (GetSwitchValue("/SOURCE"))
        return true;
    const char* dsn = GetSwitchValue("/D");
    return dsn && std::string(dsn) == "FIXED";
}

int Morvane::SetParamsAfterConnect()
{
    // 1. The source as the session identified it.
    if (m_spDatabaseSession)
        if (const DB_VERSION_INFO* version = m_spDatabaseSession->get_DbmsVersion())
            m_inSourceDB = *version;
    const DB_VERSION_INFO target = GetOutTargetDB();

    // 2-3. Output schema and the omitted schema name.
    const char* osn = GetSwitchValue("/OSN");
    Vqe::U8CString outSchema = osn ? Vqe::U8CString(osn) : GetIniValueString("ddl", "outschema");
    bool emptySchema = GetSwitchValue("/EMPS") != nullptr;
    if (!emptySchema) {
        const long value = GetIniValueLogic("ddl", "empty_schema");
        if (value == 0)
            emptySchema = true;
        else if (value == -1)
            switch (target.dbmsType) {
            case VQDB_DB_PERVASIVE:
            case VQDB_DB_ANSI:
            case VQDB_DB_ACCESS:
            case VQDB_DB_MySQL:
            case VQDB_DB_SingleStoreDB:
            case VQDB_DB_INGRES:
                emptySchema = true;
                break;
            default:
                break;
            }
    }

    // A MySQL-family target without a schema in its names loads into the
    // database its client is given; when neither /TD nor the options file
    // names one, every statement of the import fails with "No database
    // selected", so the user hears of it now rather than object by object.
    if (target.dbmsType == VQDB_DB_MySQL && emptySchema && outSchema.IsEmpty()) {
        Vqe::U8CString database, user, password;
        GetTargetDBLoginInfo(target.dbmsSubType == VQDB_MySQL_FOR_MariaDB ? "MariaDB" : "mysql", database, user,
                             password);
        if (database.IsEmpty())
            CLogWrapper::WriteLog("\nWarning! No target database is named: give /TD=name (or /OSN=name) for a MariaDB "
                                  "or MySQL target, or the import's client must choose one itself; otherwise every "
                                  "object fails with \"No database selected\".\n");
    }

    // Whether the readers and stylesheets of the source's session write
    // PostgreSQL's sequences, serial defaults and domain-typed columns as
    // the source holds them. A run that places the schemas in another one
    // (/OSN) does: the names of the source's schema in those texts are
    // given the run's when they are converted. A run that omits schemas
    // (/EMPS) does not, since a qualified name given as a string
    // ('src.seq'::regclass) cannot lose its qualifier there. A run that
    // selects no sequences (no /SQ, nor /O) makes none of them, so its
    // serials are made as serials too: a column's default on a sequence
    // no script makes would fail its table with every row.
    const bool sequencesMade = !m_objectSelections[VQDB_DBO_SEQUENCE].IsEmpty();
    SetSessionText(m_spDatabaseSession, "SOURCE_SCHEMAS_PLACED", emptySchema || !sequencesMade ? "1" : "0");

    // 4. Both live in the run-wide defaults from here on.
    if (IsSourceDBSupportedByConverter(m_inSourceDB, target, 0)) {
        g_INIOptionsDefaultMap.SetValue(KRVFOWZD_DDL_OUTSCHEMA, outSchema);
        g_INIOptionsDefaultMap.SetValue(KRVFOWZD_DDL_EMPTY_SCHEMA, emptySchema ? "-1" : "0");
        outSchema = Vqe::U8CString();
        emptySchema = false;
    }

    // 5. Replication scripts.
    if (m_replicationConvert)
        SetSessionText(m_spDatabaseSession, "REPLICATION_CONVERT", "1");

    // 6. The DBMS and API names given on the command line.
    if (const char* name = GetSwitchValue("/SOURCE_DB"))
        SetSessionText(m_spDatabaseSession, "SOURCE_DB", NormalizeParamDbName(name));
    if (const char* name = GetSwitchValue("/TARGET_DB"))
        SetSessionText(m_spDatabaseSession, "TARGET_DB", NormalizeParamDbName(name));
    if (const char* name = GetSwitchValue("/SOURCE_API"))
        SetSessionText(m_spDatabaseSession, "API_SOURCE_DB", name);
    if (const char* name = GetSwitchValue("/TARGET_API"))
        SetSessionText(m_spDatabaseSession, "API_TARGET_DB", name);

    // 7.
    SetDefaultParams();

    // 8. Test runs and object statistics.
    if (GetSwitchValue("/TEST"))
        SetSessionText(m_spDatabaseSession, "TEST", "1");
    if (GetSwitchValue("/STAT_INFO")) {
        SetSessionText(m_spDatabaseSession, "OBJECT_INFO", "Yes");
        if (m_inSourceDB.dbmsType == VQDB_DB_PBScripts)
            SetSessionText(m_spDatabaseSession, "PB_STATISTIC_CS", "Yes");
    }

    // 9. The plug-ins' options document follows in BuildOptions.
    return 0;
}

void Morvane::SetDefaultParams()
{
    Vqe::U8CString apiSource = SessionText(m_spDatabaseSession, "API_SOURCE_DB");
    Vqe::U8CString apiTarget = SessionText(m_spDatabaseSession, "API_TARGET_DB");
    Vqe::U8CString sourceDb = SessionText(m_spDatabaseSession, "SOURCE_DB");
    Vqe::U8CString targetDb = SessionText(m_spDatabaseSession, "TARGET_DB");
    const char* sourceSwitch = GetSwitchValue("/SOURCE");
    const char* targetSwitch = GetSwitchValue("/TARGET");
    const Vqe::U8CString source(sourceSwitch ? sourceSwitch : "");
    const Vqe::U8CString targetKind(targetSwitch ? targetSwitch : "");

    if (IsProC(source) || IsProCobol(source)) {
        if (apiSource.IsEmpty()) {
            apiSource = GetDefaultApi(source);
            SetSessionText(m_spDatabaseSession, "API_SOURCE_DB", apiSource);
        }
        if (sourceDb.IsEmpty()) {
            sourceDb = GetDefaultDB(source);
            SetSessionText(m_spDatabaseSession, "SOURCE_DB", sourceDb);
        }
    }
    if (IsProC(targetKind) || IsProCobol(targetKind)) {
        if (apiTarget.IsEmpty()) {
            apiTarget = GetDefaultApi(targetKind);
            SetSessionText(m_spDatabaseSession, "API_TARGET_DB", apiTarget);
        }
        if (targetDb.IsEmpty()) {
            targetDb = "Oracle";
            SetSessionText(m_spDatabaseSession, "TARGET_DB", targetDb);
        }
    }

    if (m_inSourceDB.dbmsType == VQDB_DB_4GL_INFORMIX && sourceDb.IsEmpty())
        SetSessionText(m_spDatabaseSession, "SOURCE_DB", "Informix");

    const DB_VERSION_INFO target = GetOutTargetDB();
    if (target.dbmsType == VQDB_DB_DB2) {
        if (target.dbmsSubType == 1)
            SetSessionText(m_spDatabaseSession, "TARGET_PRODUCT", "2");
        else if (target.dbmsSubType == 2)
            SetSessionText(m_spDatabaseSession, "TARGET_PRODUCT", "3");
        else if (target.dbmsSubType == 0)
            SetSessionText(m_spDatabaseSession, "TARGET_PRODUCT", "1");
    }

    SetSessionText(m_spDatabaseSession, "RESULT_DIR", m_dirExportFiles);

    if (target.dbmsType == VQDB_DB_ORA)
        SetSessionText(m_spDatabaseSession, "TARGET_DB", "ORACLE");
    else if (target.dbmsType == VQDB_DB_MSSQL)
        SetSessionText(m_spDatabaseSession, "TARGET_DB", "MSSQL");

    Vqe::U8CString package = SessionText(m_spDatabaseSession, "VELMORA_PACKAGE");
    if (!package.IsEmpty()) {
        std::string macro = VQDB::DbinfoHelper::getInstance().findDbInfo(m_inSourceDB).wizardName.str();
        for (char& c : macro)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        std::string text = package.str();
        const std::string placeholder = "{source_macro}";
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + macro.size()))
            text.replace(at, placeholder.size(), macro);
        SetSessionText(m_spDatabaseSession, "VELMORA_PACKAGE", Vqe::U8CString(text));
    }

    CheckForTargetAlias();
}

void Morvane::CheckForTargetAlias()
{
    const Vqe::U8CString ui = SessionText(m_spDatabaseSession, "UI_TYPE");
    const DB_VERSION_INFO target = GetOutTargetDB();
    if (target.dbmsType != VQDB_DB_JAVA && target.dbmsType != VQDB_DB_CS)
        return;
    if (!EqualsNoCase(ui, "ANGULARJS") && !EqualsNoCase(ui, "REACT") && !EqualsNoCase(ui, "Reactandmobx"))
        return;
    DB_VERSION_INFO script;  // no DBMS yet
    SetDBVersionInfo("JavaScript", script, &m_outTargetDBStr);
    m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(script);
    SetSessionText(m_spDatabaseSession, "SERVER", target.dbmsType == VQDB_DB_JAVA ? "JAVA_WEB_SERVICES" : "ASPNET");
}

void Morvane::GetSourceDBName()
{
    if (!m_userName.IsEmpty() && !m_password.IsEmpty() && !m_datasource.IsEmpty()) {
        SetSessionText(m_spDatabaseSession, "CMD_USERNAME", m_userName);
        SetSessionText(m_spDatabaseSession, "CMD_PASSWORD", m_password);
        SetSessionText(m_spDatabaseSession, "CMD_DATASOURCE", m_datasource);
        return;
    }
    const Vqe::U8CString dsn = SessionText(m_spDatabaseSession, "ODBC_DSN");
    const Vqe::U8CString user = SessionText(m_spDatabaseSession, "ODBC_USER");
    const Vqe::U8CString stored = SessionText(m_spDatabaseSession, "ODBC_PWD");
    if (dsn.IsEmpty() || user.IsEmpty() || stored.IsEmpty())
        return;
    std::string password;
    if (!DecryptPassword(password, stored.str(), morvane::scramble::kReversedKey))
        return;
    if (Connect(m_spDatabaseSession, dsn.c_str(), user.c_str(), password.c_str(), true) != 0)
        return;
    if (const DB_VERSION_INFO* version = m_spDatabaseSession->get_DbmsVersion())
        SetSessionText(m_spDatabaseSession, "SOURCE_DB", GetDbFullName(*version));
    SetSessionText(m_spDatabaseSession, "CMD_DATASOURCE", dsn);
    SetSessionText(m_spDatabaseSession, "CMD_USERNAME", user);
    SetSessionText(m_spDatabaseSession, "CMD_PASSWORD", Vqe::U8CString(password));
    m_spDatabaseSession->ResetConnectionInfo();
    m_spDatabaseSession->Disconnect();
}

int Morvane::GetCharCodepage()
{
    int result = 1;
    auto charset = [&] {
        Vqe::U8CString text;
        if (CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "CHARSET", text) && !text.IsEmpty())
            result = std::atoi(text.c_str());
        return result;
    };
    const DB_VERSION_INFO target = GetOutTargetDB();
    switch (target.dbmsType) {
    case VQDB_DB_ORA: {
        const Vqe::U8CString set = GetIniValueString("oracle", "sqlldr_character_set");
        result = EqualsNoCase(set, "UTF16") || EqualsNoCase(set, "UTF8") ? -8 : charset();
        break;
    }
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_ENTERPRISEDB:
        if (!GetAssessorIsParentOpt())
            result = -8;
        break;
    case VQDB_DB_INGRES:
        result = EqualsNoCase(SessionText(m_spDatabaseSession, "CHARACTER_SET"), "utf8") ? -8 : charset();
        break;
    case VQDB_DB_MySQL:
    case VQDB_DB_SingleStoreDB:
        result = EqualsNoCase(SessionText(m_spDatabaseSession, "CHARACTER_SET"), "ascii") ? charset() : -8;
        break;
    case VQDB_DB_DB2:
    case VQDB_DB_HIRDB:
    case VQDB_DB_SAP_HANA:
        if (m_outFormat == IXF) {
            const Vqe::U8CString page = SessionText(m_spDatabaseSession, "IXF_SB_CODE_PAGE");
            const unsigned long number = page.IsEmpty() ? 1252 : std::strtoul(page.c_str(), nullptr, 10);
            result = number == 1208 ? -8 : 1;
        } else
            result = 1;
        break;
    case VQDB_DB_MSSQL:
        result = EqualsNoCase(SessionText(m_spDatabaseSession, "CODE_PAGE"), "65001 (UTF-8)") ? -8 : charset();
        break;
    default:
        result = 1;
        break;
    }
    if (target.dbmsType == VQDB_DB_SAP_HANA && result != -8 &&
        EqualsNoCase(GetIniValueString("saphana", "CHARACTER_SET"), "UTF8"))
        result = -8;
    if (CheckEnableMultiExport())
        result = -8;
    return result;
}

bool Morvane::IsExportInUtf8() { return GetCharCodepage() == -8; }
