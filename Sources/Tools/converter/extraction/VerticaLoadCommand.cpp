// The load-command file of a Vertica target: one COPY from the local data
// file into the current table.
#include "driver/Morvane.h"

#include "files/WholeFile.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

#include <string>

namespace {

// Inside a string literal of the command: a quote in a path or a delimiter
// taken from the settings ends nothing.
std::string Literal(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

} // namespace

void Morvane::CreateVerticaAnalyticDatabaseLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool)
{
    const Vqe::U8CString path = Vqe::CreatePath(Vqe::U8CString(GetDir() ? GetDir() : ""), commandFile);
    const std::string lineEnd = GetImportSystem() == IMPORT_SYSTEM_UNIX ? "\n" : "\r\n";
    const Vqe::U8CString table =
        GetTranslatedObjectName(GetOutTableName(m_spCurrentObject, false, true).c_str(), 0);
    const std::string delimiter = m_delimiter ? m_delimiter->m_colDelimiterText : "";
    std::string text = lineEnd + "COPY " + table.str() + " FROM LOCAL '" + Literal(GetDataFilePath(dataFile).str()) +
                       "'     WITH      DELIMITER AS '" + Literal(delimiter) +
                       "'    NULL AS ''    ENCLOSED BY '\"' ;" + lineEnd;
    text = TranslateScript(Vqe::U8CString(text)).str();
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    if (!Vqe::WriteWholeFile(path.str(), text, Vqe::CreationMode(0666)))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s",
                               m_sysError.GetErrorMessage("Creating LOAD DATA command file"));
}
