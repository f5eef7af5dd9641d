#include "ddl/writers/nuodb/CNuoDB_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

DDL::WriterRegistration nuodb{"CNuoDB_DDL_Writer", DDL::PlainWriter<CNuoDB_DDL_Writer>()};

} // namespace

std::string CNuoDB_DDL_Writer::CommonHead(const char* windowsTool, const char* unixTool) const
{
    const short system = m_Morvane->GetImportSystem();
    auto setting = [&](const char* key) { return std::string(m_Morvane->GetIniValueString(m_szTargetSection, key).c_str()); };
    const std::string host = setting("host"), database = setting("database"), schema = setting("schema"),
                      user = setting("user"), password = setting("pwd"), port = setting("port");
    std::string text = DDL::ToolPath(*m_Morvane, m_szTargetSection, windowsTool, unixTool).c_str();
    // database@host:port is one argument of the client.
    std::string address;
    if (!database.empty())
        address = host.empty() ? database : database + "@" + host;
    if (!port.empty())
        address += ":" + port;
    if (!address.empty())
        text += (database.empty() ? "" : " ") + DDL::CommandWord(system, address);
    // An option without its value would take the next option as its value
    // (--user --password): an unset login is left to the client's own.
    if (!user.empty())
        text += " --user " + DDL::CommandWord(system, user);
    if (!password.empty())
        text += " --password " + DDL::TargetPasswordWord(system);
    if (!schema.empty())
        text += " --schema " + DDL::CommandWord(system, schema);
    return text;
}

std::string CNuoDB_DDL_Writer::TranslatedTableName() const
{
    return DDL::ScriptTableName(*m_Morvane);
}

std::string CNuoDB_DDL_Writer::TableFileName(std::string& separator) const
{
    const bool emptySchemaNo = strcasecmp(m_Morvane->GetIniValueString("ddl", "empty_schema").c_str(), "no") == 0;
    separator = emptySchemaNo ? "_" : ".";
    std::string name = emptySchemaNo
                           ? std::string(m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), false, true).c_str())
                           : TranslatedTableName();
    std::replace(name.begin(), name.end(), '.', separator[0]);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

void CNuoDB_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                       int)
{
    const short system = m_Morvane->GetImportSystem();
    std::string text = DDL::Announcement(announce, "Nuosql utility");
    text += CommonHead("nuosql.exe", "nuosql");
    // The script the caller wrote and names: the table's DDL, its indexes
    // and its keys are each a file of their own, and a name made from the
    // object would name none of them.
    if (name && *name) {
        script += (text + " --file " + DDL::FileWord(system, name, suffix, "sql")).c_str();
        return;
    }
    std::string separator;
    const std::string table = TableFileName(separator);
    Vqe::U8CString kind;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetCurrentObject(), "XMLName", kind);
    std::string word;
    if (VQDBIdentifierStringToType(kind) == 0)
        word = "ddl";
    else
        separator.clear();
    if (!table.empty())
        text += " --file " + DDL::CommandWord(system, table + separator + word + ".sql");
    script += text.c_str();
}

void CNuoDB_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const std::string name = TranslatedTableName();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    std::string insert = "insert into " + name + " values(";
    const unsigned long columns = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
    for (unsigned long i = 0; i < columns; ++i)
        insert += "?,";
    if (columns > 0)
        insert.pop_back();
    insert += ")";
    std::string text = "Nuoloader utility\n\n";
    // One nuoloader call per data part and one for the conflict file, each
    // with the separator its file was written with.
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        std::string separator = delimiter ? delimiter->m_colDelimiter : ",";
        if (conflict && delimiter)
            separator = delimiter->m_colPlaceholder.c_str();
        text += CommonHead("nuoloader.exe", "nuoloader");
        if (!name.empty())
            text += " --import " + DDL::CommandWord(system, dataFile + ",separator=" + separator);
        text += " --to " + DDL::QuotedWord(system, insert) + "\n\n";
    });
    script += text.c_str();
}
