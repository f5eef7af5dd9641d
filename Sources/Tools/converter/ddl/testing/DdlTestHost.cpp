#include "ddl/testing/DdlTestHost.h"

#include "access/CVQDBOptionWrapper.h"

#include <cstdio>

namespace ddltest {

std::shared_ptr<Table> MakeTable(const std::string& schema, const std::string& name)
{
    auto table = std::make_shared<Table>();
    table->set_SchemaName(schema.c_str());
    table->set_ObjectName(name.c_str());
    return table;
}

std::shared_ptr<Item> MakeItem(const std::string& kind, const std::string& script, const std::string& parent)
{
    auto item = std::make_shared<Item>();
    SetText(item, "XMLName", kind);
    SetText(item, "TargetScript", script);
    SetText(item, "Parent", parent);
    return item;
}

void SetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, const std::string& value)
{
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(object, name, Vqe::U8CString(value.c_str()));
}

std::string GetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(object, name, value);
    return value.c_str();
}

void Session::SetText(const char* name, const std::string& value)
{
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(this, name, Vqe::U8CString(value.c_str()));
}

void Session::SetInt(const char* name, int value) { CVQDBOptionWrapper::SetOptSetParam<int>(this, name, value); }

Host::Host(const std::filesystem::path& folder)
{
    target.dbmsType = VQDB_DB_POSTGRESQL;
    target.majorVersion = 15;
    m_dirExportFiles = folder.string();
    m_outFilesName = "orders";
    m_generateVersionTimestamp = false;
    m_importSystem = IMPORT_SYSTEM_UNIX;
    std::snprintf(m_stmtDelimiter.data(), m_stmtDelimiter.size(), ";");
    pathManager_.SetMorvaneData(this, false);
}

Vqe::U8CString Host::GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool, bool) const
{
    if (!object)
        return {};
    const std::string parent = GetText(object, "Parent");
    if (!parent.empty())
        return parent.c_str();
    const std::string schema = object->get_SchemaName().c_str();
    const std::string name = object->get_ObjectName().c_str();
    return (schema.empty() ? name : schema + "." + name).c_str();
}

Vqe::U8CString Host::GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object) { return GetOutTableName(object, false, true); }

Vqe::U8CString Host::ValidateOutput(Vqe::U8CString text)
{
    std::string s = text.c_str(), out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out.c_str();
}

int Host::ExportObject(Vqe::U8CString& text, VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last)
{
    for (auto it = first; it != last; ++it) {
        std::string script = GetText(*it, "TargetScript");
        if (script.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        const std::string kind = GetText(*it, "XMLName");
        if (target.dbmsType == VQDB_DB_TERADATA && (kind == "CheckConstraint" || kind == "UniqueConstraint"))
            text += "----CREATE CHECK CONSTRAINT SCRIPT DELIMITER-----\n";
        text += "\n";
        text += script.c_str();
        text += "\n\n";
    }
    return 0;
}

FILE* Host::CreateOutFile(const char* path, const char* action)
{
    FILE* file = std::fopen(path, pathManager_.IsUnionDDL() ? "a+" : "w+t");
    if (file == nullptr)
        log.push_back(std::string("Failed ") + action + " " + path);
    return file;
}

long Host::WriteObject(FILE* file, Vqe::U8CString& text)
{
    return static_cast<long>(std::fwrite(text.c_str(), 1, text.GetLengthBytes(), file));
}

void Host::WriteConstraintsFileHeader(Vqe::U8CString& text, const Vqe::U8CString& targetName, time_t)
{
    std::string current = GetOutTableName(GetCurrentObject(), false, true).c_str();
    text += ("-- DDL script for constraints for table " + current + " for " + targetName.c_str() + "\n").c_str();
    if (target.dbmsType == VQDB_DB_POSTGRESQL)
        text += "\\encoding UTF8\n";
}

Vqe::U8CString Host::GetGeometryMetadataInsert(const Vqe::U8CString& column)
{
    if (std::string(column.c_str()) == "BROKEN")
        throw std::logic_error("no metadata");
    return ("INSERT INTO USER_SDO_GEOM_METADATA VALUES ('" + std::string(column.c_str()) + "');\n").c_str();
}

Vqe::U8CString Host::GetTableColumnType(const char*, std::shared_ptr<IColumnDescription> column)
{
    return column ? column->GetTypeName() : "";
}

Vqe::U8CString Host::GetIniValueString(const char* section, const char* key) const
{
    auto found = ini.find(std::string(section) + "/" + key);
    return found == ini.end() ? "" : found->second.c_str();
}

void Host::GetTargetDBLoginInfo(const char* section, Vqe::U8CString& database, Vqe::U8CString& user,
                                Vqe::U8CString& password) const
{
    auto value = [&](const char* key) {
        auto found = login.find(std::string(section) + "/" + key);
        return found == login.end() ? Vqe::U8CString() : Vqe::U8CString(found->second.c_str());
    };
    database = value("database");
    user = value("user");
    password = value("pwd");
}

int Host::GetObjectConversionStatus(std::shared_ptr<IVQDBObjectInfo> object)
{
    int status = 0;
    CVQDBOptionWrapper::GetParam<int>(object, "ConvertStatus", status);
    return status;
}

} // namespace ddltest
