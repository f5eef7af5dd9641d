#include "ddl/writers/informix/CINFORMIX_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

namespace {

DDL::WriterRegistration informix{"CINFORMIX_DDL_Writer", DDL::PlainWriter<CINFORMIX_DDL_Writer>()};

} // namespace

void CINFORMIX_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    script += "the Informix DBACCESS utility\n\n";
    // A line break would end the LOAD FROM file's INSERT INTO line.
    if (DDL::TableNameHoldsLineBreak(*m_Morvane)) {
        script += DDL::NotLoadedLine(system).c_str();
        return;
    }
    // Every data part gets its own load file and line. The conflict file's
    // columns are separated by a placeholder of several characters, which
    // LOAD FROM cannot take as its delimiter: the log names it instead.
    bool first = true;
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        if (conflict) {
            CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                                   "\nThe conflict data file %s is not loaded: LOAD FROM takes a delimiter of one "
                                   "character only. Load its rows by hand.",
                                   dataFile.c_str());
            return;
        }
        const std::string loadFile = DDL::ControlFileName(dataFile, "_load.sql");
        if (!first)
            script += "\n";
        first = false;
        script += DDL::DbAccessCommand(*m_Morvane, m_section, DDL::CommandWord(system, loadFile)).c_str();
        CreateINFORMIXLDIScript(dataFile.c_str(), loadFile.c_str());
    });
}

void CINFORMIX_DDL_Writer::CreateINFORMIXLDIScript(Vqe::U8CString dataFile, Vqe::U8CString loadFile)
{
    std::string text = m_Morvane->GetHeaderCommandsForSQLfiles().c_str();
    const std::string table = DDL::TargetTableName(*m_Morvane);
    const std::string path =
        Vqe::CreatePath(m_Morvane->GetImpDir() ? m_Morvane->GetImpDir() : "", dataFile,
                        m_Morvane->GetImportSystem() == DDL::kImportUnix)
            .c_str();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    text += "LOAD FROM '" + DDL::SqlLiteral(path) + "' DELIMITER '" +
            DDL::SqlLiteral(delimiter ? delimiter->m_colDelimiterText : "") + "' INSERT INTO " + table +
            (m_Morvane->GetStmtDel() ? m_Morvane->GetStmtDel() : "") + "\n";
    DDL::WriteControlFile(*m_Morvane, Vqe::CreatePath(m_Morvane->GetDir(), loadFile, false).c_str(),
                          m_Morvane->TranslateScript(text.c_str()), "Creating LOAD DATA command file", true);
}
