#include "ddl/testing/WriterHost.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace ddltest {

Vqe::U8CString WriterHost::GetOutputDataFileName(int part) const
{
    std::string name = m_outFilesName.c_str();
    const int number = part == -1 ? m_delDataFilePartCurrent : m_dataFilePartCurrent;
    if (part == -1)
        name += "_del";
    if (number > 0)
        name += std::to_string(number + 1);
    return (name + extension).c_str();
}

Vqe::U8CString WriterHost::GetDataFilePath(const Vqe::U8CString& file)
{
    std::string folder = dataFolder.empty() ? std::string(GetDir()) : dataFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return (folder + file.c_str()).c_str();
}

Vqe::U8CString WriterHost::WriteDatabaseSSLOption(const Vqe::U8CString& database)
{
    if (database.IsEmpty())
        return {};
    if (!sslDatabaseOption.empty())
        return sslDatabaseOption.c_str();
    return (std::string(" -d ") + database.c_str()).c_str();
}

void WriterHost::SetDelimiters(const char* column, const char* line, const char* lineText)
{
    StrColDelimiter* d = GetDelim();
    std::snprintf(d->m_colDelimiter, sizeof d->m_colDelimiter, "%s", column);
    std::snprintf(d->m_colDelimiterText, sizeof d->m_colDelimiterText, "%s", column);
    std::snprintf(d->m_lineDelimiter, sizeof d->m_lineDelimiter, "%s", line);
    std::snprintf(d->m_lineDelimiterText, sizeof d->m_lineDelimiterText, "%s", lineText);
    d->m_colDelimiterLength = static_cast<int>(std::strlen(column));
    d->m_lineDelimiterLength = static_cast<int>(std::strlen(line));
}

std::shared_ptr<IDataBaseDDLWriter> MakeWriter(const char* writerClass, WriterHost& host,
                                               std::shared_ptr<const IDataExporter> exporter, const char* section)
{
    const DDL::WriterBinding* binding = DDL::FindWriterBinding(writerClass);
    if (!binding || !binding->make)
        throw std::runtime_error(std::string("no writer registered as ") + writerClass);
    DDL::WriterContext context;
    context.morvane = &host;
    context.exporter = std::move(exporter);
    auto writer = binding->make(context);
    // A class that serves several rows (PostgreSQL, Postgres Pro) takes the
    // section of its row for any subtype.
    if (section == nullptr) {
        const DDL::WriterRow* found = nullptr;
        for (const DDL::WriterRow& row : DDL::WriterTable())
            if (row.writerClass != nullptr && std::strcmp(row.writerClass, writerClass) == 0 &&
                (found == nullptr || (row.anySubtype && !found->anySubtype)))
                found = &row;
        section = found ? found->section : nullptr;
    }
    writer->SetTargetSection(section);
    return writer;
}

} // namespace ddltest

#include "ddl/testing/Golden.h"

namespace ddltest {

WriterWorld::WriterWorld()
{
    host.SetSession(session);
    host.SetCurrentObject(table);
    exporter->columns.push_back(std::make_shared<ColumnDescription>("id", "INTEGER"));
}

std::shared_ptr<CTableDDLGenerator> WriterWorld::MakeGenerator()
{
    return std::make_shared<CTableDDLGenerator>(&host, exporter, table);
}

int WriterWorld::Generate() { return MakeGenerator()->Generate(table, objects.begin(), objects.end()); }

std::string WriterWorld::Read(const std::string& file) const { return morvane::testing::readFile(dir / file); }

std::shared_ptr<Item> WriterWorld::Add(const std::string& kind, const std::string& script)
{
    auto item = MakeItem(kind, script, GetText(table, "Parent").empty()
                                           ? std::string(table->get_SchemaName().c_str()) + "." +
                                                 table->get_ObjectName().c_str()
                                           : GetText(table, "Parent"));
    objects.push_back(item);
    return item;
}

void ExpectWriterGolden(const std::string& family, const std::string& name, const std::string& text)
{
    ExpectGolden("../../writers/" + family + "/fixtures/" + name, text);
}

} // namespace ddltest
