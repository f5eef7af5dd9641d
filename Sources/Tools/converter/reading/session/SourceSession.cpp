// The driver's way to its source: loading the access plug-in, creating and
// preparing the source session, connecting it (to a data source or to the
// offline source "FIXED"), the short description of the connected DBMS, and
// recording a session error after a failed read.
//
// The password handed to Connect goes to the session and nowhere else: no
// log line or trace here names it, and a refused connection logs only the
// driver's own message.
#include "driver/Morvane.h"

#include "reading/session/SessionText.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBManager.h"
#include "report/manager/ReportManager.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/plugins/PluginHelpers.h"

#include <chrono>
#include <map>
#include <string>

using reading::ErrorText;
using reading::SessionText;

namespace {

bool IsOffline(const char* dsn)
{
    // The match is exact and case-sensitive, and a null name counts as an ordinary data source, so
    // "fixed" or null would be logged as a connection attempt.
    return dsn && std::string(dsn) == "FIXED";
}

} // namespace

// Fills session and returns 0, or returns -1. The two try blocks differ in what the user sees: a
// failure to load the manager is written to the log, while an exception from the later steps goes
// to the trace alone. The manager stays in m_spDatabaseManager. When an option call throws,
// session may already hold the new object, so a caller has to go by the return value and not by
// the pointer.
int Morvane::CreateDatabaseSession(std::shared_ptr<IVQDBDatabaseSession>& session)
{
    CLogWrapper::WriteTrace("\nEntered CreateDatabaseSession");
    try {
        m_spDatabaseManager = PluginHelpers::CreateDatabaseManager(0);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        // The loader's reason stays out of the log, as the run has always
        // shown it: the manager is simply missing.
        CLogWrapper::WriteLog("\n\n");
        CLogWrapper::WriteLog("Error");
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", "Database manager couldn't be created.");
        CLogWrapper::WriteTrace("\nLeave CreateDatabaseSession");
        return -1;
    }
    try {
        if (!m_spDatabaseManager)
            return -1;
        m_spDatabaseManager->Initialize(CheckEnableMultiExport());
        session = m_spDatabaseManager->CreateDatabaseSession();
        if (!session)
            return -1;
        session->set_Log(m_spLog);
        session->set_Profiler(m_spProfiler);
        // The session learns the target under two keys, the whole version record and the short
        // DBMS name. Both are derived from this one copy, so they cannot disagree.
        const DB_VERSION_INFO target = GetOutTargetDB();
        CVQDBOptionWrapper::SetOptSetParam<DB_VERSION_INFO>(session.get(), "TargetDB", target);
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "targetDbmsName",
                                                           GetDbInfo(target).shortName);
    } catch (...) {
        CLogWrapper::WriteTraceF(" - Error: %s\n", Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(CLogWrapper::GetLogFormatError("[Morvane] %04dLN Unknown exception.", 332).c_str());
        CLogWrapper::WriteTrace("\nLeave CreateDatabaseSession");
        return -1;
    }
    CLogWrapper::WriteTrace("\nLeave CreateDatabaseSession");
    return 0;
}

// Returns 0 once the session is connected and -1 for a null session or a refused connection. On
// entry m_inSourceDB is the version the caller expects and serves as a hint; after a full
// connection it holds what the session reports. With probeOnly the function still connects and
// logs, but leaves m_inSourceDB and the select options as they were.
int Morvane::Connect(std::shared_ptr<IVQDBDatabaseSession> session, const char* dsn, const char* user,
                     const char* password, bool probeOnly)
{
    if (!session)
        return -1;
    // Being offline suppresses the progress line, the OK line and the driver description. A
    // failure is logged in both cases.
    const bool offline = IsOffline(dsn);
    if (!offline) {
        std::string text = "\n\nConnecting to ";
        text += dsn ? dsn : "";
        text += "...";
        CLogWrapper::WriteLog(text.c_str());
    }
    // A steady clock cannot jump when the system time is adjusted, so the logged duration is never
    // negative.
    const auto started = std::chrono::steady_clock::now();

    session->set_DatabaseName(dsn);
    session->set_UserName(user);
    session->set_Password(password);
    if (m_inSourceDB.dbmsType != kVQDBUnknownDatabaseType && m_spDatabaseSession)
        m_spDatabaseSession->set_DbmsVersion(&m_inSourceDB);
    // The switch value is upper-cased first, so "db2/400" works as well. Any other value has no
    // effect at this point.
    if (const char* source = GetSwitchValue("/SOURCE")) {
        Vqe::U8CString kind(source);
        kind.MakeUpper();
        if (kind == "DB2/400" && m_spDatabaseSession)
            m_spDatabaseSession->SetSimulateType(kind);
    }

    // The error object comes back through an out parameter and can stay null, hence the second
    // message. Nothing has been assigned to m_inSourceDB yet, so a refused connection leaves the
    // expected version in place.
    if (session->Connect() != 0) {
        std::shared_ptr<IVQDBErrorInfo> error;
        session->get_LastError(error);
        if (error) {
            CLogWrapper::WriteLog("Failed: ");
            CLogWrapper::WriteLog(ErrorText(*error, &IVQDBErrorInfo::get_NativeInfo).c_str());
        } else {
            CLogWrapper::WriteLog("Unknown error");
            CLogWrapper::WriteTrace("\nUnknown error - Connect");
        }
        return -1;
    }

    // If the connected session cannot name its DBMS, it is given the version the caller expected.
    // The record is read again further down and copied to m_inSourceDB, so without this step an
    // unknown type could replace a known one.
    std::shared_ptr<IVQDBDatabaseInfo> asInfo = session;
    if (GetDbInfo(asInfo).dbmsType == kVQDBUnknownDatabaseType && m_inSourceDB.dbmsType != kVQDBUnknownDatabaseType)
        session->set_DbmsVersion(&m_inSourceDB);

    if (!offline) {
        CLogWrapper::WriteLog("OK");
        // The time is taken before GetConnectInfo asks for the name and version, so those reads
        // are not counted.
        const long elapsed = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        Vqe::U8CString info = GetConnectInfo(session);
        Vqe::U8CString closing;
        closing.Format(", %ld msec )", elapsed);
        // Only the description's own closing parenthesis takes the time: a
        // server's version text has parentheses of its own (PostgreSQL's
        // "(Debian 15.5-1.pgdg120+1)", "(GCC) 12.2.0").
        std::string line = info.c_str();
        // With 12 ms, " (PostgreSQL  15.5 (Debian))\n" becomes " (PostgreSQL  15.5 (Debian), 12
        // msec )\n". One character is replaced, so the newline after it survives.
        const std::size_t last = line.rfind(')');
        if (last != std::string::npos)
            line.replace(last, 1, closing.c_str());
        CLogWrapper::WriteLog(line.c_str());
    }

    const Vqe::U8CString driverName = SessionText(session, &IVQDBDatabaseInfo2::get_DataDriverName);
    const Vqe::U8CString driverVersion = SessionText(session, &IVQDBDatabaseInfo2::get_DriverVersion);
    const Vqe::U8CString odbcVersion = SessionText(session, &IVQDBDatabaseInfo2::get_OdbcVersion);
    if (!offline) {
        const std::string text = std::string("Database driver info: \n\tDriver name: \"") + driverName.c_str() +
                                 "\"\n\tDriver version: " + driverVersion.c_str() +
                                 "\n\tODBC version: " + odbcVersion.c_str() + "\n";
        CLogWrapper::WriteLogFile(text.c_str());
    }
    // The platform has no per-data-source connection description to add.
    CLogWrapper::WriteTrace("\nODBC Connection Info:\n");

    const DB_VERSION_INFO connected = GetDbInfo(asInfo);
    // Both Oracle reads are optional: a nonzero result leaves its part out of the text and the
    // connection still succeeds.
    if (connected.dbmsType == VQDB_DB_ORA) {
        std::string setup = "\nDatabase setup:\n";
        Vqe::U8CString banner;
        if (session->getDatabaseVersionInfo(banner) == 0)
            setup += std::string("\tORACLE SERVER VERSION   ") + banner.c_str() + "\n";
        std::map<Vqe::U8CString, Vqe::U8CString> params;
        if (session->getDatabaseSetupParams(params) == 0) {
            // Copying into a map keyed by std::string lists the parameters in byte order of their
            // names, whatever order U8CString's own comparison gives.
            std::map<std::string, std::string> sorted;
            for (const auto& [name, value] : params)
                sorted[name.c_str()] = value.c_str();
            for (const auto& [name, value] : sorted)
                setup += "\t" + name + "   " + value + "\n";
        }
        CLogWrapper::WriteLogFile(setup.c_str());
    }

    if (!probeOnly) {
        m_inSourceDB = connected;
        const Vqe::U8CString database = SessionText(session, &IVQDBDatabaseInfo2::get_DatabaseName);
        if (!database.IsEmpty()) {
            const DB_INFO& row = GetDbInfo(connected);
            const Vqe::U8CString dbmsName = SessionText(session, &IVQDBDatabaseInfo2::get_DbmsName);
            Vqe::U8CString line;
            Vqe::U8CString teradataMajor;
            // For Teradata the major version is the version text up to its first dot: "17.20.03"
            // gives "17", and the minor number still comes from the record. Text without a dot is
            // used whole, and empty text falls back to the record's major number.
            if (connected.dbmsType == VQDB_DB_TERADATA) {
                teradataMajor = SessionText(session, &IVQDBDatabaseInfo2::get_DbmsVersionString);
                const int dot = teradataMajor.Find(".");
                if (dot >= 0)
                    teradataMajor = teradataMajor.Left(dot);
            }
            if (!teradataMajor.IsEmpty())
                line.Format("Database %s (%s %s.%lu for %s)\n", database.c_str(), row.visibleName.c_str(),
                            teradataMajor.c_str(), static_cast<unsigned long>(connected.minorVersion),
                            dbmsName.c_str());
            else
                line.Format("Database %s (%s %lu.%lu for %s)\n", database.c_str(), row.visibleName.c_str(),
                            static_cast<unsigned long>(connected.majorVersion),
                            static_cast<unsigned long>(connected.minorVersion), dbmsName.c_str());
            CLogWrapper::WriteLogFile(line.c_str());
        }
        // A select clause sets both its text and the index flag; a select file sets the flag
        // alone.
        if (m_selectClause)
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "EXPORTQUERYTEXT",
                                                               Vqe::U8CString(m_selectClause));
        if (m_selectClause || m_selectClauseFile)
            // A true flag stored as text, as the access plug-in reads it.
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "NOT_GENERATE_INDEX",
                                                               Vqe::U8CString("1"));
    }
    return 0;
}

// Builds " (name edition version)\n". Connect puts the elapsed time in place of the last
// parenthesis, so the closing one must stay the final parenthesis of the text. An empty edition
// leaves two blanks, as in " (Oracle  11.05)\n".
Vqe::U8CString Morvane::GetConnectInfo(std::shared_ptr<IVQDBDatabaseSession> session)
{
    const Vqe::U8CString name = SessionText(session, &IVQDBDatabaseInfo2::get_DbmsName);
    const Vqe::U8CString version = SessionText(session, &IVQDBDatabaseInfo2::get_DbmsVersionString);
    const DB_VERSION_INFO record = GetDbInfo(std::shared_ptr<IVQDBDatabaseInfo>(session));
    const char* edition = "";
    // Subtype 0 gets its word whatever the name says. Subtypes 1 and 2 get theirs only when the
    // name lacks the number: "DB2 iSeries" is given AS400, "DB2/400" is not.
    if (record.dbmsType == VQDB_DB_DB2) {
        if (record.dbmsSubType == 0)
            edition = "LUW";
        else if (record.dbmsSubType == 1 && name.Find("390") < 0)
            edition = "OS390";
        else if (record.dbmsSubType == 2 && name.Find("400") < 0)
            edition = "AS400";
    }
    return Vqe::U8CString((std::string(" (") + name.c_str() + " " + edition + " " + version.c_str() + ")\n").c_str());
}

// Marks the object as failed, then logs and reports the last error of m_spDatabaseSession. The
// object may be null, in which case the error is still logged and reported without one.
void Morvane::OnDatabaseSessionError(std::shared_ptr<IVQDBObjectInfo> object)
{
    // The status is set before the error is looked up, so the object counts as failed even when
    // the session has no error to give.
    if (object) {
        CLogWrapper::WriteTrace("OnDatabaseSessionError (Convertion status set to failed)\n");
        CVQDBOptionWrapper::SetParam(object, "ConvertStatus", -1);
    }
    std::shared_ptr<IVQDBErrorInfo> error;
    if (m_spDatabaseSession)
        m_spDatabaseSession->get_LastError(error);
    // With no error object there is no description and no report entry, just the log and trace
    // lines.
    if (!error) {
        CLogWrapper::WriteLog("Unknown error");
        CLogWrapper::WriteTrace("\nUnknown error - OnDatabaseSessionError");
        return;
    }
    const Vqe::U8CString text = ErrorText(*error, &IVQDBErrorInfo::get_NativeInfo);
    if (object)
        CVQDBOptionWrapper::SetParam(object, "ErrorDescription", text);
    // The driver's text is passed as an argument and not as the format, so a percent sign in it is
    // printed as it is.
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", text.c_str());
    if (auto reports = ReportManager::Factory(this))
        reports->AddError_ToMFAO(static_cast<ConversionReport::CM_ErrorType>(3), object, text);
}
