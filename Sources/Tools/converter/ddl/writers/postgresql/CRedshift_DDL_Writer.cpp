/*
 * Builds the psql command lines that run a DDL script or load data into a Redshift target, and
 * writes the command file that each load line names. Both kinds of line are put together in the
 * same order: tool path, login options, database option, then --file. The load walks the data and
 * conflict parts, and for each one appends a line and writes its COPY file in the same step, so
 * producing the text also creates files. SSL and storage settings come from the session options.
 */
#include "ddl/writers/postgresql/CRedshift_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"

#include <strings.h>

namespace DDL {
namespace {

WriterRegistration redshift{"CRedshift_DDL_Writer", PlainWriter<CRedshift_DDL_Writer>()};
constexpr long kColumnKind = 17;

// Case is ignored for the two words, so "TRUE" and "Yes" count as set; empty text, "0" or "on"
// counts as not set.
bool Flag(const std::string& text)
{
    return text == "1" || strcasecmp(text.c_str(), "true") == 0 || strcasecmp(text.c_str(), "yes") == 0;
}

} // namespace
} // namespace DDL

void CRedshift_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                          int)
{
    script += WriteRedshiftDDLScript(name, suffix, announce);
}

void CRedshift_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WriteRedshiftSQLLoadScript();
}

Vqe::U8CString CRedshift_DDL_Writer::WriteRedshiftDatabaseOption(const char* database)
{
    if (!database || !*database)
        return {};
    const short system = m_Morvane->GetImportSystem();
    // Without SSL the bare name is enough. psql has no switch of its own for the SSL mode, so the
    // form below passes a connection string to -d instead.
    if (!DDL::Flag(DDL::SessionText(m_Morvane, "USE_SSL")))
        return (" -d " + DDL::CommandWord(system, database)).c_str();
    static const char* const modes[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
    int mode = 0;
    CVQDBOptionWrapper::GetParam<int>(m_Morvane->GetDatabaseSession(), "SSL_MODE", mode);
    // The value indexes modes, so 6 or -1 becomes 0 and is written as sslmode=disable; 3 gives
    // require.
    if (mode < 0 || mode > 5)
        mode = 0;
    // One word for the shell: the connection string stays in its quotes.
    std::string text = std::string(" -d\"dbname=") + database + " sslmode=" + modes[mode];
    const std::string certificate = DDL::SessionText(m_Morvane, "ROOT_CERTIFICATE");
    if (mode != 0 && !certificate.empty())
        text += " sslrootcert=" + certificate;
    return (text + "\"").c_str();
}

Vqe::U8CString CRedshift_DDL_Writer::WriteRedshiftDDLScript(const char* name, const char* suffix, bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = DDL::Announcement(announce, "the Redshift command line utility");
    text += DDL::ToolPath(*m_Morvane, m_szTargetSection, "psql.exe", "psql").c_str();
    text += DDL::PsqlLoginOptions(system, login);
    text += WriteRedshiftDatabaseOption(login.database.c_str()).c_str();
    // The log name leaves the suffix out and is appended to, so scripts of one name with different
    // suffixes gather their output in one log.
    text += " --file " + DDL::FileWord(system, name, suffix, "sql") + " >> " + DDL::FileWord(system, name, "", "log");
    if (m_Morvane->GetIniValueLogic(m_szTargetSection, "trusted_connection") != 0)
        text += DDL::PsqlPasswordRedirect(*m_Morvane).c_str();
    return text.c_str();
}

Vqe::U8CString CRedshift_DDL_Writer::WriteRedshiftSQLLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const Vqe::U8CString tool = DDL::ToolPath(*m_Morvane, m_szTargetSection, "psql.exe", "psql");
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = "the COPY command\n\n";
    // Without parts, the conflict file alone is no CSV.
    const bool single = m_Morvane->GetDataFilePartCurrent() + m_Morvane->GetDelDataFilePartCurrent() == 0;
    DDL::WalkDataAndConflictParts(*m_Morvane, [&](const std::string& dataFile, bool conflict) {
        const std::string ldi = DDL::ControlFileName(dataFile);
        text += tool.c_str();
        text += DDL::PsqlLoginOptions(system, login);
        text += WriteRedshiftDatabaseOption(login.database.c_str()).c_str();
        text += " --file " + DDL::CommandWord(system, ldi) + "\n\n";
        // The csv argument is false for one case alone: the conflict file of a load without parts.
        // The data file of such a load, and both kinds of file in a load with parts, get true.
        CreateRedshiftLDIScript(dataFile, ldi, !(single && conflict));
    });
    return m_Morvane->TranslateScript(text.c_str());
}

// Stops at the first column whose IsIdentity is set. A current object that is no table, or a
// column list that cannot be read, counts as no identity, and COPY is then written without
// EXPLICIT_IDS.
bool CRedshift_DDL_Writer::TableHasIdentity()
{
    auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(m_Morvane->GetCurrentObject());
    if (!table)
        return false;
    std::shared_ptr<VQDBObjectList> columns;
    if (table->get_Objects(DDL::kColumnKind, columns, "%") != 0 || !columns)
        return false;
    for (;;) {
        std::shared_ptr<IVQDBObject> object;
        const int next = columns->get_Next(object);
        // 100 marks the end of the list and a negative value a failed read; both end the search.
        if (next == 100 || next < 0)
            return false;
        // Declared inside the loop so that a column without the property starts from empty text
        // and cannot take over the value of the column before.
        Vqe::U8CString identity;
        if (auto info = object ? object->cast<IVQDBObjectInfo>() : nullptr)
            CVQDBOptionWrapper::GetParam(info, "IsIdentity", identity);
        if (DDL::Flag(identity.c_str()))
            return true;
    }
}

void CRedshift_DDL_Writer::CreateRedshiftLDIScript(const std::string& dataFile, const std::string& ldiFile, bool csv)
{
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string lineEnd = delimiter ? delimiter->m_lineDelimiter : "\n";
    const DB_VERSION_INFO version = m_Morvane->GetOutTargetDB();
    std::string text = std::string("\\encoding ") +
                       (version.majorVersion > 7 && version.minorVersion != 0 ? "UTF8" : "UNICODE") + lineEnd;
    const std::string table = DDL::TargetTableName(*m_Morvane);
    std::string source = DDL::SessionText(m_Morvane, "CLOUD_PATH");
    if (source.empty() || source.back() != '/')
        source += "/";
    source += dataFile;
    text += "COPY " + table + " FROM '" + DDL::SqlLiteral(source) + "' " + lineEnd;
    text += "credentials 'aws_access_key_id=" + DDL::SqlLiteral(DDL::SessionText(m_Morvane, "ACCESS_KEY_ID")) +
            ";aws_secret_access_key=" + DDL::SqlLiteral(DDL::SessionText(m_Morvane, "SECRET_ACCESS_KEY")) + "'" + lineEnd;
    text += "DELIMITER AS '" + DDL::SqlLiteral(delimiter ? delimiter->m_colDelimiterText : "") +
            "' dateformat 'auto' TIMEFORMAT 'auto'";
    // EXPLICIT_IDS makes COPY take the identity values from the file in place of generating new
    // ones.
    if (TableHasIdentity())
        text += " EXPLICIT_IDS";
    if (csv)
        text += "        CSV QUOTE AS '\"' ";
    text += lineEnd;
    // The key pair goes into this file alone; the psql line just names it with --file, which keeps
    // the secret out of the load script.
    DDL::WriteControlFile(*m_Morvane, Vqe::CreatePath(m_Morvane->GetDir(), ldiFile.c_str(), false).c_str(),
                          m_Morvane->TranslateScript(text.c_str()), "Creating LOAD DATA command file", true);
}
