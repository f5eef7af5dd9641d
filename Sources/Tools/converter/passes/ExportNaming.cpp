// The driver's answers to the data export about where data files lie and
// whether a table's data must be exported again.
#include "passes/ExportNaming.h"

#include "driver/Morvane.h"
#include "dbms/DbInfoAccessors.h"
#include "files/File.h"
#include "output/OutputPaths.h"
#include "reading/session/SessionText.h"

#include <cstring>

namespace Passes {

std::string ChangeFileName(const std::string& path, const std::string& name)
{
    if (name.empty())
        return {};
    std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        return name;
    return path.substr(0, slash + 1) + name;
}

} // namespace Passes

Vqe::U8CString Morvane::GetOutputDataFileFullName(int part) const
{
    return Vqe::CreatePath(m_dirExportFiles, GetOutputDataFileName(part));
}

void Morvane::GetRealSourceAndTargetNames(Vqe::U8CString& source, Vqe::U8CString& target)
{
    CVQCommandLineParser* parser = GetComLineParser();
    if (!parser)
        return;
    if (const char* value = parser->GetValue("/SOURCE"))
        source = value;
    if (const char* value = parser->GetValue("/TARGET"))
        target = value;
    // A database source is named by /D, not /SOURCE: the connected DBMS
    // names it then.
    const DB_VERSION_INFO in = GetInSourceDB();
    if (source.IsEmpty() && in.dbmsType != kVQDBUnknownDatabaseType) {
        source = GetDbFullName(in);
        // A MariaDB server is read as the MySQL it descends from (one query
        // set and one rule set serve both), but the report names the server
        // the user migrated.
        if (in.dbmsType == VQDB_DB_MySQL &&
            reading::SessionText(m_spDatabaseSession, &IVQDBDatabaseInfo2::get_DbmsName).CompareNoCase("MariaDB") == 0) {
            DB_VERSION_INFO mariaDb;
            mariaDb.dbmsType = VQDB_DB_MARIADB;
            source = GetDbFullName(mariaDb);
        }
    }
    // A DBMS of no rule set of its own (SQLite, read through the generic
    // query set) is named as its driver names it, so the report never
    // says "-> PostgreSQL" from nothing.
    if (source.IsEmpty() && m_spDatabaseSession)
        source = reading::SessionText(m_spDatabaseSession, &IVQDBDatabaseInfo2::get_DbmsName);
    if (target.IsEmpty())
        target = GetOutTargetDBStr();
}

Vqe::U8CString Morvane::GetDataFilePath(const Vqe::U8CString& file)
{
    Vqe::U8CString path = Vqe::CreatePath(Vqe::U8CString(GetImpDir()), file);
    std::string text = path.str();
    std::string out;
    if (m_importSystem == IMPORT_SYSTEM_WINDOWS) {
        for (char c : text) {
            if (c == '/' || c == '\\')
                out += "\\\\";
            else
                out += c;
        }
    } else {
        out = text;
        for (char& c : out)
            if (c == '\\')
                c = '/';
    }
    return Vqe::U8CString(out);
}

bool Morvane::CheckNeedConvertRowAndCmd()
{
    if (!m_skipExportIfDataFilesExist)
        return true;
    bool result = true;
    int part = 0;
    for (;;) {
        Vqe::U8CString path = GetOutputDataFileFullName(0);
        part = GetDataFilePartCurrent();
        if (!Vqe::File::Exists(path.c_str()))
            break;
        SetDataFilePartCurrent(part + 1);
        result = false;
    }
    if (part > 0)
        SetDataFilePartCurrent(part - 1);
    return result;
}
