// The design-time CDS document (.hdbdd) and schema file (.hdbschema) of
// every schema of a SAP HANA run: one entity per table, with the unique
// constraints or else the indexes of the table as its index annotation.
#include "ddl/writers/saphana/CSAPHANA_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/IMorvaneInternal.h"
#include "runtime/logging/LogWrapper.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>

CommonSAPHANA_DDL& CommonSAPHANA_DDL::getInstance()
{
    static CommonSAPHANA_DDL registry;
    return registry;
}

namespace {

std::string Text(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(object, name, value);
    return value.c_str();
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool Equal(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

std::string Wrap(std::string entries)
{
    if (entries.empty())
        return {};
    entries.erase(entries.find_last_not_of(",\n ") + 1);
    return "\n   @Catalog.index:[ " + entries + " ]";
}

std::string Path(IMorvaneInternal& host, const std::string& file)
{
    return (std::filesystem::path(host.GetDir() ? host.GetDir() : "") / file).string();
}

} // namespace

Vqe::U8CString CSAPHANA_DDL_Writer::generateCatalogForUniqueIndex()
{
    const std::string script = Text(m_Morvane->GetCurrentObject(), "TARGET_TAB_SCRIPT");
    static const boost::regex pattern("[^-]ALTER TABLE [\\w.]+ ADD CONSTRAINT ([\\w.]+) UNIQUE[ ]?\\(([\\w., ]+)\\)");
    std::string entries;
    for (boost::sregex_iterator it(script.begin(), script.end(), pattern), end; it != end; ++it) {
        const std::string name = Trim((*it)[1]), columns = Trim((*it)[2]);
        if (name.empty() || columns.empty())
            continue;
        std::string list;
        std::stringstream parts(columns);
        for (std::string part; std::getline(parts, part, ',');)
            list += "'" + Trim(part) + "', ";
        list.erase(list.find_last_not_of(", ") + 1);
        entries += "{ name:'" + name + "', unique:true, elementNames:[" + list + "] },\n   ";
    }
    return Wrap(entries).c_str();
}

Vqe::U8CString CSAPHANA_DDL_Writer::generateCatalogForIndexes()
{
    const std::string script = Text(m_Morvane->GetCurrentObject(), "TARGET_IDX_SCRIPT");
    static const boost::regex pattern(
        "[^-();]*CREATE[\\s]+INDEX[\\s]+([\"\\w.]+)[\\s]*ON[\\s]*[\"\\w.]+[\\s]*\\(([\\w\\s,]+)\\)");
    std::string entries;
    for (boost::sregex_iterator it(script.begin(), script.end(), pattern), end; it != end; ++it) {
        const std::string captured = (*it)[1], columns = (*it)[2];
        const std::size_t dot = captured.find('.');
        const std::string name = dot == std::string::npos || dot == 0 ? std::string() : captured.substr(dot + 1);
        std::string list, order;
        bool usable = !name.empty();
        std::stringstream parts(columns);
        for (std::string part; usable && std::getline(parts, part, ',');) {
            part = Trim(part);
            const std::size_t blank = part.find_first_of(" \t\r\n");
            if (blank == std::string::npos) {
                usable = false;
                break;
            }
            if (order.empty())
                order = Trim(part.substr(blank));
            list += "'" + Trim(part.substr(0, blank)) + "', ";
        }
        // An entry needs a schema-qualified name and a direction word after
        // each column; without them it would name nothing or a column "ASC".
        if (!usable) {
            CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                                   "\nThe index %s has no schema-qualified name or no direction word: it gets no "
                                   "CDS index annotation",
                                   captured.c_str());
            continue;
        }
        list.erase(list.find_last_not_of(", ") + 1);
        entries += "{ name:'" + name + "', order:#" + order + ", elementNames:[" + list + "] },\n   ";
    }
    return Wrap(entries).c_str();
}

void CSAPHANA_DDL_Writer::generateHDBSchemaFile()
{
    const std::string schema = m_Morvane->GetCurrentObject()->get_SchemaName().c_str();
    std::string bare = schema;
    bare.erase(0, bare.find_first_not_of('"'));
    const std::size_t last = bare.find_last_not_of('"');
    bare.erase(last == std::string::npos ? 0 : last + 1);
    DDL::WriteControlFile(*m_Morvane, Path(*m_Morvane, schema + ".hdbschema"),
                          ("schema_name = \"" + bare + "\";").c_str(), "Creating HDB file for SAP HANA");
}

void CSAPHANA_DDL_Writer::GenerateHanaCDSFile()
{
    const std::shared_ptr<IVQDBObjectInfo> object = m_Morvane->GetCurrentObject();
    if (!object)
        return;
    const std::string schema = object->get_SchemaName().c_str();
    const std::string path = Path(*m_Morvane, "DDL_" + schema + ".hdbdd");
    auto& files = CommonSAPHANA_DDL::getInstance().files;
    const bool created = files.find(schema.c_str()) == files.end();

    std::string text;
    if (created) {
        std::string space = Option("CDS_NAMESPACE");
        if (space.empty()) {
            char buffer[1024] = {0};
            unsigned long length = 0;
            if (object->get_DatabaseName(buffer, sizeof buffer, &length) == 0)
                space = buffer;
        }
        text += "namespace " + space + ";\n@Schema : '" + DDL::SqlLiteral(schema) + "'\ncontext DDL_" + schema + "\n{";
    }
    Vqe::U8CString annotation = generateCatalogForUniqueIndex();
    if (annotation.IsEmpty())
        annotation = generateCatalogForIndexes();
    text += annotation.c_str();
    std::string withKey = Text(object, "TAB_WITH_PK");
    if (withKey.empty() || Equal(withKey, "0"))
        text += "\n   @nokey";
    text += std::string("\n   entity ") + m_Morvane->GetOutTableName(object, false, false).c_str() + "\n   {\n";
    const std::string qualified = m_Morvane->GetOutTableName(object, false, true).c_str();
    const unsigned long count = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
    for (const std::shared_ptr<IColumnDescription>& column : DDL::LoadedColumns(m_spDataExporter.get())) {
        std::string line = std::string(m_Morvane->GetTranslatedColName(column->GetColName(), qualified.c_str()).c_str()) +
                           " : ";
        std::string type = m_Morvane->GetTableColumnType(qualified.c_str(), column).c_str();
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
        const std::size_t open = type.find('(');
        std::string base = type.substr(0, open), parameters = open == std::string::npos ? "" : type.substr(open);
        if (base == "DECIMAL")
            base = "Decimal";
        else if (base == "CHAR" || base == "VARCHAR")
            base = "hana.VARCHAR";
        else if (base == "TIMESTAMP")
            base = "UTCTimestamp";
        line += base + parameters;
        const auto info = column->GetColumnInfo();
        auto option = [&](const char* name) {
            Vqe::U8CString value;
            if (info)
                CVQDBOptionWrapper::GetParam(info, name, value);
            return std::string(value.c_str());
        };
        const bool key = Equal(option("COL_WITH_PK"), "Yes");
        if (key)
            line = "key " + line;
        if ((Equal(option("Nullable"), "0") && (key || Equal(option("REMOVE_NOTNULL_EXCEPT_PK"), "0"))) ||
            Equal(option("NOT_NULL_COL"), "Yes"))
            line += " not null";
        text += "      " + line + ";\n";
    }
    text += "   };";
    text = m_Morvane->TranslateScript(text.c_str()).c_str();
    text += "\n};";

    std::string whole;
    if (!created) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        whole = buffer.str();
        if (whole.size() > 3)
            whole.resize(whole.size() - 3);
    }
    // A schema joins the registry only once its file exists, so a file that
    // could not be made is tried again for the schema's next table.
    if (!DDL::WriteControlFile(*m_Morvane, path, (whole + text).c_str(), "Creating CSD file for SAP HANA"))
        return;
    if (created) {
        files[schema.c_str()] = path.c_str();
        generateHDBSchemaFile();
    }
}
