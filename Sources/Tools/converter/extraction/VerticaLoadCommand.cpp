// The load-command file of a Vertica target: one COPY from the local data
// file into the current table.
#include "driver/Morvane.h"

#include "ddl/writers/conventions/WriterConventions.h"
#include "files/WholeFile.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

#include <string>

void Morvane::CreateVerticaAnalyticDatabaseLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool)
{
    const Vqe::U8CString path = Vqe::CreatePath(Vqe::U8CString(GetDir() ? GetDir() : ""), commandFile);
    const std::string lineEnd = GetImportSystem() == IMPORT_SYSTEM_UNIX ? "\n" : "\r\n";
    const Vqe::U8CString table =
        GetTranslatedObjectName(GetOutTableName(m_spCurrentObject, false, true).c_str(), 0);
    const std::string delimiter = m_delimiter ? m_delimiter->m_colDelimiterText : "";
    // A quote in a path or in a delimiter of the settings ends no literal.
    std::string text = lineEnd + "COPY " + table.str() + " FROM LOCAL '" +
                       DDL::SqlLiteral(GetDataFilePath(dataFile).str()) + "'     WITH      DELIMITER AS '" +
                       DDL::SqlLiteral(delimiter) + "'    NULL AS ''    ENCLOSED BY '\"' ;" + lineEnd;
    text = TranslateScript(Vqe::U8CString(text)).str();
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    if (!Vqe::WriteWholeFile(path.str(), text, Vqe::CreationMode(0666)))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s",
                               m_sysError.GetErrorMessage("Creating LOAD DATA command file"));
}
