#include "ddl/writers/ingres/CINGRES_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"

namespace {

DDL::WriterRegistration ingres{"CINGRES_DDL_Writer", DDL::PlainWriter<CINGRES_DDL_Writer>()};

} // namespace

Vqe::U8CString CINGRES_DDL_Writer::GetINGRESDelimiterForScript(int objectType)
{
    return DDL::ClientDelimiterOption(*m_Morvane, objectType);
}

void CINGRES_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                        int objectType)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = DDL::Announcement(announce, "the INGRES command line utility");
    text += DDL::ToolPath(*m_Morvane, m_szTargetSection, "INGRES.exe", "INGRES").c_str();
    text += DDL::SetOptions(system, {{" --host=", login.server}, {" --user=", login.user}});
    if (m_Morvane->GetIniValueLogic(m_szTargetSection, "preserve_comments") == 0)
        text += " --comments";
    text += DDL::SetOptions(system, {{" --port=", login.port}});
    text += " " + std::string(GetINGRESDelimiterForScript(objectType).c_str()) + " --force -vvv " +
            (login.database.empty() ? std::string() : DDL::CommandWord(system, login.database)) + " < " +
            DDL::FileWord(system, name, suffix, "sql") + " >> " + DDL::FileWord(system, name, "", "log");
    script += text.c_str();
}

void CINGRES_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    bool localLoad = false;
    CVQDBOptionWrapper::GetParam<bool>(m_Morvane->GetDatabaseSession(), "ENABLE_LOCAL_LOAD", localLoad);
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    std::string text = "the INGRES LOAD DATA INFILE command\n\n";
    // A line break would end the LOAD DATA file's INTO TABLE line.
    if (DDL::TableNameHoldsLineBreak(*m_Morvane)) {
        script += (text + DDL::NotLoadedLine(system)).c_str();
        return;
    }
    // As for the mysql client: the conflict file is loaded too, its columns
    // and rows separated by the placeholders.
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string base = DDL::ControlFileName(dataFile, "");
        text += DDL::ToolPath(*m_Morvane, m_szTargetSection, "INGRES.exe", "INGRES").c_str();
        text += DDL::SetOptions(system,
                                {{" --host=", login.server}, {" --user=", login.user}, {" --port=", login.port}});
        text += localLoad ? " --local-infile" : "";
        text += " --force -vvv " + (login.database.empty() ? std::string() : DDL::CommandWord(system, login.database)) +
                " < " + DDL::CommandWord(system, base + ".ldi") + " >> " + DDL::CommandWord(system, base + ".log") +
                "\n\n";
        const std::string column = conflict ? delimiter->m_colPlaceholder.c_str() : delimiter->m_colDelimiter;
        const std::string line = conflict ? delimiter->m_linePlaceholder.c_str() : delimiter->m_lineDelimiter;
        CreateLDIScript(dataFile.c_str(), (base + ".ldi").c_str(), column.c_str(), line.c_str());
    });
    Vqe::U8CString translated = m_Morvane->TranslateScript(text.c_str());
    if (!translated.IsEmpty())
        script += translated;
}

void CINGRES_DDL_Writer::AddContentToLDI(Vqe::U8CString& scratch, Vqe::U8CString& content,
                                         const Vqe::U8CString& table, const Vqe::U8CString& dataFile,
                                         const char* columnDelimiter, const char* lineDelimiter)
{
    const std::string local = m_Morvane->GetIniValueLogic(m_szTargetSection, "import_from_client") == 1 ? "" : " LOCAL";
    scratch = ("LOAD DATA" + local + " INFILE '" + DDL::MySqlLiteral(m_Morvane->GetDataFilePath(dataFile).c_str()) +
               "'\n INTO TABLE " + table.c_str() + "\n")
                  .c_str();
    content += scratch;
    Vqe::U8CString set;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetDatabaseSession(), "CHARACTER_SET", set);
    if (!set.IsEmpty())
        content += (" CHARACTER SET " + DDL::CharacterSetName("CHARACTER_SET", set.c_str()) + "\n").c_str();
    const KRV_OUT format = m_Morvane->GetOutFormat();
    if (format == CSV)
        content += (" FIELDS TERMINATED BY '" + DDL::MySqlLiteral(columnDelimiter ? columnDelimiter : "") + "'\n").c_str();
    else if (format == TAB)
        content += " FIELDS TERMINATED BY '\\t'\n";
    if (format == CSV || format == TAB)
        content += " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n";
    content += (" LINES TERMINATED BY '" + DDL::MySqlLiteral(lineDelimiter ? lineDelimiter : "") + "'\n").c_str();
}
