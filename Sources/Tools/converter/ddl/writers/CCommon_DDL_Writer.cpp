#include "ddl/writers/CCommon_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "encoding/SystemEncoding.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "text/SystemError.h"

#include <string>
#include <vector>

void CCommon_DDL_Writer::AddContentToLDI(Vqe::U8CString&, Vqe::U8CString&, const Vqe::U8CString&,
                                         const Vqe::U8CString&, const char*, const char*)
{
}

std::uint64_t CCommon_DDL_Writer::GetMaxLongData()
{
    std::uint64_t largest = 0;
    for (const std::shared_ptr<IColumnDescription>& column : DDL::LoadedColumns(m_spDataExporter.get())) {
        const long length = column->GetMaxDataLen();
        if (length > 0 && static_cast<std::uint64_t>(length) > largest)
            largest = static_cast<std::uint64_t>(length);
    }
    return largest;
}

void CCommon_DDL_Writer::CreateLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile,
                                         const char* columnDelimiter, const char* lineDelimiter)
{
    const std::string path = Vqe::CreatePath(m_Morvane->GetDir(), commandFile, false).c_str();
    std::shared_ptr<IVQDBObjectInfo> current = m_Morvane->GetCurrentObject();
    // The MySQL family's load file names the table as the target spells it:
    // the source's quotes ("...") are no identifier quotes there, and the
    // load would fail or find another table.
    const std::int64_t targetType = m_Morvane->GetOutTargetDB().dbmsType;
    Vqe::U8CString name;
    if (targetType == VQDB_DB_MySQL || targetType == VQDB_DB_MARIADB || targetType == VQDB_DB_SingleStoreDB)
        name = m_Morvane->GetTargetTableName(current, false);
    if (name.IsEmpty())
        name = m_Morvane->GetOutTableName(current, false, true);
    std::string table = m_Morvane->GetTranslatedObjectName(name.c_str(), 0).c_str();
    Vqe::U8CString renamed;
    CVQDBOptionWrapper::GetParam(current, "RENAMED", renamed);
    if (current && !renamed.IsEmpty()) {
        // Only the table part of a qualified name is the table's own name:
        // a schema of the same name stays.
        const std::string old = current->get_ObjectName().c_str();
        const std::size_t dot = table.rfind('.');
        const std::size_t from = dot == std::string::npos ? 0 : dot + 1;
        std::string tablePart = table.substr(from);
        for (std::size_t at = tablePart.find(old); !old.empty() && at != std::string::npos;
             at = tablePart.find(old, at + renamed.GetLengthBytes())) {
            tablePart.replace(at, old.size(), renamed.c_str());
        }
        table = table.substr(0, from) + tablePart;
    }
    Vqe::U8CString scratch, content;
    AddContentToLDI(scratch, content, Vqe::U8CString(table.c_str()), dataFile, columnDelimiter, lineDelimiter);
    const Vqe::U8CString bytes = Vqe::UTF8ToSystem(m_Morvane->TranslateScript(content));
    if (!DDL::WriteWholeFile(path, std::string(bytes.c_str(), bytes.GetLengthBytes()), 0644))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s",
                               m_Morvane->GetSysError().GetErrorMessage("Creating LOAD DATA command file"));
}
