#include "ddl/writers/CCommon_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "encoding/SystemEncoding.h"
#include "ddl/files/ScriptText.h"
#include "reading/scripts/WrittenScriptCheck.h"
#include "ddl/generator/TableColumns.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "text/SystemError.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A qualified name of the MySQL family with every part in backticks: a part
// the naming left bare (a plain name, but perhaps a reserved word such as
// `order`) is enclosed, one already enclosed stays as it is, and one in the
// source's double quotes is given the family's own. A bare part holds no
// dot, since a name holding one is always enclosed.
std::string BacktickedParts(const std::string& name)
{
    std::string out;
    std::size_t at = 0;
    while (at < name.size()) {
        std::string part;
        if (name[at] == '`' || name[at] == '"') {
            const char quote = name[at];
            std::size_t end = at + 1;
            std::string inner;
            while (end < name.size()) {
                if (name[end] == quote) {
                    if (end + 1 < name.size() && name[end + 1] == quote) {
                        inner += quote;
                        end += 2;
                        continue;
                    }
                    break;
                }
                inner += name[end++];
            }
            part = inner;
            at = end < name.size() ? end + 1 : end;
        } else {
            const std::size_t dot = name.find('.', at);
            part = name.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
            at = dot == std::string::npos ? name.size() : dot;
        }
        std::string quoted = "`";
        for (const char c : part)
            quoted += c == '`' ? std::string("``") : std::string(1, c);
        out += quoted + "`";
        if (at < name.size() && name[at] == '.') {
            out += '.';
            ++at;
        }
    }
    return out;
}

} // namespace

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

namespace DDL {

std::string LoadTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& current)
{
    // The MySQL family's load file names the table as the target spells it:
    // the source's quotes ("...") are no identifier quotes there, and the
    // load would fail or find another table.
    const std::int64_t targetType = host.GetOutTargetDB().dbmsType;
    const bool mySqlFamily =
        targetType == VQDB_DB_MySQL || targetType == VQDB_DB_MARIADB || targetType == VQDB_DB_SingleStoreDB;
    Vqe::U8CString name;
    if (mySqlFamily)
        name = host.GetTargetTableName(current, false);
    if (name.IsEmpty())
        name = host.GetOutTableName(current, false, true);
    std::string table = host.GetTranslatedObjectName(name.c_str(), 0).c_str();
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
    // The rules enclose a name only where the target would misread it bare
    // by their lists, and a MySQL-family source's own names reach the load
    // bare (`order` among them): the load names every part in backticks.
    if (mySqlFamily)
        table = BacktickedParts(host.TranslateScript(Vqe::U8CString(table.c_str())).c_str());
    return table;
}

std::string InsertTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& table)
{
    const std::int64_t target = host.GetOutTargetDB().dbmsType;
    if (target == VQDB_DB_MySQL || target == VQDB_DB_MARIADB || target == VQDB_DB_SingleStoreDB)
        return LoadTableName(host, table);
    if (target != VQDB_DB_POSTGRESQL)
        return {};
    return host.TranslateScript(Vqe::U8CString(CopyTableName(host, table).c_str())).c_str();
}

std::string CopyTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& table)
{
    // The table as PostgreSQL spells it: the source's quoting (a MySQL
    // back quote) is no identifier quote here.
    Vqe::U8CString name = host.GetTargetTableName(table, false);
    if (name.IsEmpty())
        name = host.GetOutTableName(table, false, true);
    return host.GetTranslatedObjectName(name.c_str(), 0).c_str();
}

void NoteInsertTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& table)
{
    if (!table || host.GetOutFormat() != INS)
        return;
    const std::string name = InsertTableName(host, table);
    // The rules give the name back, and every data file of the table runs
    // it: it is written only if it reads as one name of the table, nothing
    // around it. Otherwise the fault is recorded in its place, and the
    // export library fails the table with it before it writes a row (a
    // throw here would not fail one table on every export road).
    std::string fault;
    if (!name.empty()) {
        const std::int64_t target = host.GetOutTargetDB().dbmsType;
        const QuotingFamily family = target == VQDB_DB_POSTGRESQL ? QuotingFamily::PostgreSql : QuotingFamily::MySql;
        // The writer's spellings of the table before the rules: the
        // project's target name, the run's own, and a rename the run made.
        Vqe::U8CString renamed;
        CVQDBOptionWrapper::GetParam(table, "RENAMED", renamed);
        // Each also as the naming step gives it (its case may change), and
        // into the MySQL family part by part in back quotes, as the load
        // names it.
        std::vector<std::string> subjects;
        for (const Vqe::U8CString& written :
             {host.GetTargetTableName(table, false), host.GetOutTableName(table, false, true), renamed}) {
            if (written.IsEmpty())
                continue;
            const std::string named = host.GetTranslatedObjectName(written.c_str(), 0).c_str();
            for (const std::string& spelling : {written.str(), named}) {
                subjects.push_back(spelling);
                if (family != QuotingFamily::MySql)
                    continue;
                subjects.push_back(BacktickedParts(spelling));
                // A name without its database is read in the one the
                // import connects to, where the run places its tables.
                if (const std::vector<std::string> parts = NameParts(BacktickedParts(spelling), family);
                    !parts.empty()) {
                    std::string own = "`";
                    for (const char c : parts.back())
                        own += c == '`' ? std::string("``") : std::string(1, c);
                    subjects.push_back(own + "`");
                }
            }
        }
        if (const std::optional<QuotingFault> refused = CheckOneTableName(name, family, subjects))
            fault = "the rules name the table " + ShownName(refused->name) + " in its INSERT statements, which " +
                    refused->cause + "; no row of it is exported";
        // Into PostgreSQL the statements list the table's columns by the
        // names the rules give back too (a back-quoted one the export quotes
        // again itself): each must read as one name, nothing around it. A
        // project may rename a column, so the name itself is not compared.
        if (fault.empty() && family == QuotingFamily::PostgreSql) {
            const Vqe::U8CString outName = host.GetOutTableName(table, false, true);
            ForEachNamedColumn(std::dynamic_pointer_cast<IVQDBTableInfo>(table),
                               [&](const std::shared_ptr<IVQDBColumnInfo>&, const char* column) {
                if (!fault.empty())
                    return;
                const std::string given = host.GetTranslatedName(column, outName.c_str(), kTableColumnKind).str();
                if (given.size() >= 2 && given.front() == '`' && given.back() == '`')
                    return;
                const std::vector<std::string> parts = NameParts(given, family);
                std::optional<QuotingFault> refused;
                if (parts.size() != 1)
                    refused = QuotingFault{given, "is not one name"};
                else
                    refused = CheckOneTableName(given, family, {given});
                if (refused)
                    fault = "the rules name its column " + ShownName(column) + " " + ShownName(refused->name) +
                            " in its INSERT statements, which " + refused->cause + "; no row of it is exported";
            });
        }
    }
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(table, "InsertTableNameFault", Vqe::U8CString(fault.c_str()));
    if (!name.empty() && fault.empty())
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(table, "InsertTableName", Vqe::U8CString(name.c_str()));
    const std::string opening = OpeningOnFirstLine(host);
    if (!opening.empty())
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(table, "InsertOpening", Vqe::U8CString(opening.c_str()));
}

} // namespace DDL

void CCommon_DDL_Writer::CreateLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile,
                                         const char* columnDelimiter, const char* lineDelimiter)
{
    const std::string path = Vqe::CreatePath(m_Morvane->GetDir(), commandFile, false).c_str();
    const std::int64_t targetType = m_Morvane->GetOutTargetDB().dbmsType;
    const std::string table = DDL::LoadTableName(*m_Morvane, m_Morvane->GetCurrentObject());
    Vqe::U8CString scratch, content;
    AddContentToLDI(scratch, content, Vqe::U8CString(table.c_str()), dataFile, columnDelimiter, lineDelimiter);
    const Vqe::U8CString translated = m_Morvane->TranslateScript(content);
    // The last look at the load file, as at the table's script: the table's
    // names stand in the MySQL family's back quotes, never in PostgreSQL's
    // double quotes (which LOAD DATA reads as a string), whatever the rules
    // did. A refused load file fails its table's import script by name.
    if (targetType == VQDB_DB_MySQL || targetType == VQDB_DB_MARIADB || targetType == VQDB_DB_SingleStoreDB)
        DDL::CheckLoadFileQuoting(*m_Morvane, path, translated.str(), true);
    const Vqe::U8CString bytes = Vqe::UTF8ToSystem(translated);
    if (!DDL::WriteWholeFile(path, std::string(bytes.c_str(), bytes.GetLengthBytes()), 0644))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s",
                               m_Morvane->GetSysError().GetErrorMessage("Creating LOAD DATA command file"));
}
