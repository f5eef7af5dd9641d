#include "ddl/writers/postgresql/CPostgreSQLFamily_DDL_Writers.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"

namespace DDL {
namespace {

struct FamilyValues {
    const char* section;
    const char* name;  // as the tool texts name the target
};

FamilyValues Values(PsqlTarget target)
{
    switch (target) {
    case PsqlTarget::EnterpriseDB:
        return {"enterprisedb", "EnterpriseDB"};
    case PsqlTarget::Greenplum:
        return {"greenplum", "Greenplum"};
    case PsqlTarget::VPostgres:
        break;
    }
    return {"vpostgres", "vPostgres"};
}

WriterRegistration enterprisedb{"CEnterpriseDB_DDL_Writer", PlainWriter<CEnterpriseDB_DDL_Writer>()};
WriterRegistration greenplum{"CGreenplum_DDL_Writer", PlainWriter<CGreenplum_DDL_Writer>()};
WriterRegistration vpostgres{"CVPostgres_DDL_Writer", PlainWriter<CVPostgres_DDL_Writer>()};

Vqe::U8CString Redirect(IMorvaneInternal& host, const char* section)
{
    if (host.GetIniValueLogic(section, "trusted_connection") == 0)
        return {};
    return PsqlPasswordRedirect(host, section);
}

} // namespace

Vqe::U8CString PsqlFamilyScriptCommand(IMorvaneInternal& host, PsqlTarget target, const char* name,
                                       const char* suffix, bool announce)
{
    const FamilyValues v = Values(target);
    const short system = host.GetImportSystem();
    const TargetLogin login = ReadTargetLogin(host, v.section);
    std::string text = Announcement(announce, std::string("the ") + v.name + " command line utility");
    text += ToolPath(host, v.section, "psql.exe", "psql").c_str();
    // The port too, as the load lines name it: a Greenplum script line
    // without it created the table on the default port's server while the
    // rows went to the one the run names.
    text += PsqlLoginOptions(system, login);
    if (target != PsqlTarget::VPostgres)
        text += host.WriteDatabaseSSLOption(login.database.c_str()).c_str();
    else if (!login.database.empty())
        text += " -d " + CommandWord(system, login.database);
    text += " --file " + FileWord(system, name, suffix, "sql") + " >> " + FileWord(system, name, "", "log");
    text += Redirect(host, v.section).c_str();
    return text.c_str();
}

void CreatePsqlFamilyLDIScript(IMorvaneInternal& host, PsqlTarget target, const std::string& dataFile,
                               const std::string& ldiFile, bool dataPart)
{
    const StrColDelimiter* delimiter = host.GetDelim();
    const std::string lineEnd = delimiter ? delimiter->m_lineDelimiter : "\n";
    const DB_VERSION_INFO version = host.GetOutTargetDB();
    std::string text = std::string("\\encoding ") +
                       (version.majorVersion > 7 && version.minorVersion != 0 ? "UTF8" : "UNICODE") + lineEnd;
    const std::string table = TargetTableName(host);
    std::string path;
    if (target == PsqlTarget::EnterpriseDB) {
        path = Vqe::CreatePath(host.GetImpDir() ? host.GetImpDir() : "", dataFile.c_str(), false).c_str();
        if (host.GetImportSystem() != kImportUnix) {
            std::string doubled;
            for (char c : path)
                doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
            path = doubled;
        }
    } else {
        path = host.GetDataFilePath(dataFile.c_str()).c_str();
    }
    text += "\\COPY " + table + " FROM '" + SqlLiteral(path) + "'     WITH      DELIMITER AS '" +
            SqlLiteral(delimiter ? delimiter->m_colDelimiterText : "") + "'";
    if (dataPart)
        text += "    NULL AS ''        CSV QUOTE AS '\"'             ESCAPE AS '\"'";
    text += lineEnd;
    WriteControlFile(host, Vqe::CreatePath(host.GetDir(), ldiFile.c_str(), false).c_str(),
                     host.TranslateScript(text.c_str()), "Creating LOAD DATA command file");
}

} // namespace DDL

void CPsqlFamily_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                            bool announce, int objectType)
{
    Vqe::U8CString text;
    switch (m_target) {
    case DDL::PsqlTarget::EnterpriseDB:
        text = m_Morvane->WriteEnterpriseDBDDLScript(name, suffix, announce, objectType);
        break;
    case DDL::PsqlTarget::Greenplum:
        text = m_Morvane->WriteGreenplumDDLScript(name, suffix, announce, objectType);
        break;
    case DDL::PsqlTarget::VPostgres:
        text = m_Morvane->WriteVPostgresDDLScript(name, suffix, announce, objectType);
        break;
    }
    script += text;
}

void CPsqlFamily_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WriteFamilyLoadScript();
}

Vqe::U8CString CPsqlFamily_DDL_Writer::WriteFamilyLoadScript()
{
    const DDL::FamilyValues v = DDL::Values(m_target);
    const short system = m_Morvane->GetImportSystem();
    const Vqe::U8CString tool = DDL::ToolPath(*m_Morvane, v.section, "psql.exe", "psql");
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, v.section);
    std::string text = std::string("the ") + v.name + " COPY command\n\n";
    if (DDL::TableNameHoldsLineBreak(*m_Morvane))
        return (text + DDL::NotLoadedLine(system)).c_str();
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string ldi = DDL::ControlFileName(dataFile);
        text += tool.c_str();
        text += DDL::PsqlLoginOptions(system, login);
        if (m_target == DDL::PsqlTarget::VPostgres) {
            if (!login.database.empty())
                text += " -d " + DDL::CommandWord(system, login.database);
        } else {
            text += m_Morvane->WriteDatabaseSSLOption(login.database.c_str()).c_str();
        }
        text += " --file " + DDL::CommandWord(system, ldi);
        text += DDL::Redirect(*m_Morvane, v.section).c_str();
        text += "\n\n";
        switch (m_target) {
        case DDL::PsqlTarget::EnterpriseDB:
            m_Morvane->CreateEnterpriseDBLDIScript(dataFile.c_str(), ldi.c_str(), !conflict);
            break;
        case DDL::PsqlTarget::Greenplum:
            m_Morvane->CreateGreenplumLDIScript(dataFile.c_str(), ldi.c_str(), !conflict);
            break;
        case DDL::PsqlTarget::VPostgres:
            m_Morvane->CreateVPostgresLDIScript(dataFile.c_str(), ldi.c_str(), !conflict);
            break;
        }
    });
    return m_Morvane->TranslateScript(text.c_str());
}
