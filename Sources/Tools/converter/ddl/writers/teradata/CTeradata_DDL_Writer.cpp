#include "ddl/writers/teradata/CTeradata_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/NameSplitting.h"
#include "dbms/VQDBObjectTypes.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <strings.h>

namespace DDL {
namespace {

std::shared_ptr<CTeradata_DDL_Writer> Make(const WriterContext& c)
{
    return std::make_shared<CTeradata_DDL_Writer>(c.morvane, c.exporter);
}

WriterRegistration teradata{
    "CTeradata_DDL_Writer",
    {[](const WriterContext& c) { return Make(c); },
     [](const WriterContext& c) -> SpecialFunction {
         auto writer = Make(c);
         return [writer](Vqe::U8CString& out, const char* name) { writer->WriteTeradataFLDScript(out, name); };
     },
     [](const WriterContext& c) -> DDLScriptFunction {
         auto writer = Make(c);
         return [writer](Vqe::U8CString& out, const char* name, const char* suffix, bool announce, int type) {
             writer->WriteTeradataBTEQScript(out, name, suffix, announce, type);
         };
     }}};

constexpr const char* kSection = "Teradata";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Path(IMorvaneInternal& host, const std::string& file)
{
    return (std::filesystem::path(host.GetDirExportFiles() ? host.GetDirExportFiles() : "") / file).string();
}

} // namespace
} // namespace DDL

std::string CTeradata_DDL_Writer::Option(const char* name) const
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetDatabaseSession(), name, value);
    return value.c_str();
}

std::string CTeradata_DDL_Writer::Ini(const char* key) const
{
    return m_Morvane->GetIniValueString(DDL::kSection, key).c_str();
}

std::string CTeradata_DDL_Writer::Logmech() const
{
    const std::string mechanism = DDL::Lower(Option("LOGGING_MECHANISM"));
    if (mechanism == "1")
        return ".logmech ldap;\n";
    if (mechanism == "2")
        return ".logmech ntlm;\n";
    return {};
}

std::string CTeradata_DDL_Writer::Field(unsigned long column, const char* typeWord, unsigned long long extra) const
{
    const auto description = m_spDataExporter->GetColumnDescription(column);
    const std::string type = description && description->GetTypeName() ? description->GetTypeName() : "";
    const bool fix = m_Morvane->GetOutFormat() == FIX;
    if (type != "CHAR" && type != "VARCHAR" && !fix)
        return "VARCHAR (255)";
    unsigned long long size = description ? static_cast<unsigned long long>(description->GetColSize()) : 0;
    if (size == 0)
        size = 255;
    else if (size != 255)
        size += extra;
    if (fix && type == "INTEGER")
        size = 11;
    return std::string(typeWord) + " (" + std::to_string(size) + ")";
}

std::string CTeradata_DDL_Writer::ToolLine(const std::string& bin, const char* tool, const std::string& script) const
{
    // A shell script runs the Unix tool from the folder with a slash; the
    // command file keeps the Windows form.
    if (m_Morvane->GetImportSystem() == DDL::kImportUnix) {
        std::string folder = bin;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        return DDL::CommandWord(DDL::kImportUnix, folder + tool) + " < " + DDL::CommandWord(DDL::kImportUnix, script);
    }
    const bool slash = !bin.empty() && bin.back() == '\\';
    // The script's name is one word for cmd.exe too: a blank in a table's
    // name would end the redirection at the blank.
    return "\"" + bin + (slash ? "" : "\\") + tool + ".exe\" < " + DDL::CommandWord(DDL::kImportWindows, script);
}

void CTeradata_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char*, bool, int)
{
    const std::string base = name ? name : "";
    const bool unix = m_Morvane->GetImportSystem() == DDL::kImportUnix;
    script += ("\n\n" + ToolLine(Ini("bin"), "bteq", base + "_ddl.bteq") + (unix ? "" : ";")).c_str();

    const std::string path = DDL::Path(*m_Morvane, std::string(m_Morvane->GetOutFilesName()) + "_ddl.bteq");
    const bool fastLoad = DDL::Lower(Option("USE_FASTLOAD_UTILITY")) == "1";
    const bool exportData = DDL::Lower(Option("EXPORT_DATA")) == "1";
    const std::string queryBand = Option("QUERYBAND");
    std::string text = Logmech();
    text += ".logon " + Ini("server_name") + "/" + Ini("user") + ", " + Ini("pwd") + ";\n";
    if (!fastLoad && !queryBand.empty())
        text += "SET QUERY_BAND = '" + DDL::SqlLiteral(queryBand) + "' FOR SESSION;\n";
    text += "DATABASE " + Ini("database") + ";\n";
    text += ".run FILE=" + base + "_ddl.sql;\n";
    if (fastLoad) {
        WriteTeradataFLDScript(script, name);
    } else if (exportData) {
        const StrColDelimiter* delimiter = m_Morvane->GetDelim();
        const bool fix = m_Morvane->GetOutFormat() == FIX;
        const char* typeWord = fix ? "CHAR" : "VARCHAR";
        const unsigned long long extra = fix ? 0 : 1;
        const unsigned long count = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
        const bool emptySchema = strcasecmp(m_Morvane->GetIniValueString("ddl", "empty_schema").c_str(), "yes") == 0;
        const std::string table =
            DDL::Lower(m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), emptySchema, true).c_str());
        std::string insert = "USING\n\n\t(";
        for (unsigned long n = 1; n <= count; ++n)
            insert += "col" + std::to_string(n) + " " + Field(n - 1, typeWord, extra) + (n == count ? ")\n\n\n" : ",\n\t");
        if (count == 0)
            insert += ")\n\n\n";
        insert += "INSERT INTO " + table + " (\n";
        for (unsigned long n = 1; n <= count; ++n) {
            const auto column = m_spDataExporter->GetColumnDescription(n - 1);
            insert += std::string("\t") + (column && column->GetColName() ? column->GetColName() : "") +
                      (n == count ? "" : ",\n");
        }
        insert += "\n)\n\nvalues(";
        for (unsigned long n = 1; n <= count; ++n)
            insert += (n == 1 ? ":col" : ", :col") + std::to_string(n);
        insert += ");\n\n";
        // Every data part and the conflict file gets an import of its own,
        // each with the separator its file was written with.
        DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
            std::string separator = delimiter ? delimiter->m_colDelimiterText : "";
            if (conflict && delimiter)
                separator = delimiter->m_colPlaceholder.c_str();
            if (separator.empty())
                separator = "\t";
            if (conflict && separator.size() != 1) {
                CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                                       "\nBTEQ takes a one-character separator only: load %s by hand",
                                       dataFile.c_str());
                return;
            }
            text += "\n\n.import VARTEXT '" + DDL::SqlLiteral(separator) + "' FILE = " + dataFile + ";\n\n";
            text += ".quiet on\n\n.repeat*\n\n" + insert + ".quiet off\n\n";
        });
        if (m_Morvane->GetTableWithConstraints())
            text += ".run FILE=" + base + "_cns.sql;\n\n";
        if (m_Morvane->GetTableWithIndexes())
            text += ".run FILE=" + base + "_idx.sql;\n\n";
    }
    text += ".logoff;\n";
    DDL::WriteControlFile(*m_Morvane, path, text.c_str(), "Creating command file", true);
}

void CTeradata_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}

void CTeradata_DDL_Writer::WriteTeradataBTEQScript(Vqe::U8CString& script, const char* name, const char*, bool,
                                                   int objectType)
{
    const std::string base = name ? name : "";
    const std::string type = VQDBIdentifierTypeToString(static_cast<std::uint64_t>(objectType)).c_str();
    const std::string lower = DDL::Lower(type);
    const std::string bin = Ini("bin");
    std::string text = "rem How to use this command file:\n\n";
    text += "rem To import " + type + ", run:\n";
    text += "rem " + base + ".bat\n\n";
    text += "rem --------------------------------------------------------------\n";
    text += "rem Define a task to perform\n\n";
    text += "if \"%1\"==\"\" goto import_" + lower + "\n";
    text += "goto end\n\n";
    text += "rem --------------------------------------------------------------\n";
    text += ":import_" + lower + "\n";
    text += "echo Importing " + type + " using\n\n";
    text += "\"" + bin + "\\bteq.exe\" < " + base + ".bteq;";
    script += text.c_str();

    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, DDL::kSection);
    std::string body = Logmech();
    body += ".logon " + Ini("server_name") + "/" + login.user + ", " + login.password + ";\n\n";
    body += "DATABASE " + std::string(login.database) + ";\n\n";
    const bool compile = objectType == 6 || objectType == 7 || objectType == 9;
    body += (compile ? ".compile FILE=" : ".run FILE=") + base + ".sql;\n\n";
    body += ".logoff;\n";
    DDL::WriteControlFile(*m_Morvane, DDL::Path(*m_Morvane, base + ".bteq"), body.c_str(), "Creating command file",
                          true);
}

void CTeradata_DDL_Writer::WriteTeradataFLDScript(Vqe::U8CString& script, const char*)
{
    const std::string server = Ini("server_name"), user = Ini("user"), password = Ini("pwd"),
                      database = Ini("database");
    const std::string logmech = Logmech();
    const bool emptySchema = strcasecmp(m_Morvane->GetIniValueString("ddl", "empty_schema").c_str(), "yes") == 0;
    std::string table = m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), emptySchema, true).c_str();
    Vqe::U8CString target;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetCurrentObject(), "TargetTableName", target);
    if (!target.IsEmpty()) {
        Vqe::U8CString owner, part;
        SplitTableName(table.c_str(), owner, part, m_Morvane->GetInSourceDB());
        std::string name = part.c_str();
        if (!name.empty() && name.front() == '"') {
            name.erase(0, name.find_first_not_of('"'));
            name.erase(name.find_last_not_of('"') + 1);
        }
        table = owner.IsEmpty() ? name : std::string(owner.c_str()) + "." + name;
    }
    const unsigned long count = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
    const KRV_OUT format = m_Morvane->GetOutFormat();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const bool unix = m_Morvane->GetImportSystem() == DDL::kImportUnix;

    const int last = m_Morvane->GetDataFilePartCurrent();
    for (int part = 0; part <= last; ++part) {
        m_Morvane->SetDataFilePartCurrent(part);
        const std::string dataFile = m_Morvane->GetOutputDataFileName(0).c_str();
        const std::string base = DDL::ControlFileName(dataFile, "");
        std::string sessions = Option("FLOAD_SESSIONS"), tenacity = Option("FLOAD_TENACITY"),
                    sleep = Option("FLOAD_SLEEP"), err1 = Option("FLOAD_ERRFILE1"), err2 = Option("FLOAD_ERRFILE2"),
                    limit = Option("FLOAD_ERRLIMIT"), checkpoint = Option("CHECKPOINT"),
                    queryBand = Option("QUERYBAND"), bin = Option("FLOAD_BIN");
        if (limit.empty())
            limit = "50";
        if (err1.empty())
            err1 = "_Err1";
        if (err2.empty())
            err2 = "_Err2";
        std::string text;
        if (!sessions.empty())
            text += "SESSIONS " + sessions + ";\n";
        if (!tenacity.empty())
            text += "TENACITY " + tenacity + ";\n";
        if (!sleep.empty())
            text += "SLEEP " + sleep + ";\n";
        text += "\nERRLIMIT " + limit + ";\n\n";
        text += logmech;
        text += ".logon " + server + "/" + user + ", " + password + ";\n";
        if (!queryBand.empty())
            text += "SET QUERY_BAND = '" + DDL::SqlLiteral(queryBand) + "' FOR SESSION;\n";
        text += "DATABASE " + database + ";\n\n";
        if (part == 0)
            text += "DROP TABLE " + table + err1 + ";\nDROP TABLE " + table + err2 + ";\n\n";
        const bool fix = format == FIX;
        const std::string separator = format == CSV && delimiter ? delimiter->m_colDelimiterText : "\t";
        text += fix ? "SET RECORD TEXT;\n\n" : "SET RECORD VARTEXT \"" + separator + "\" DISPLAY_ERRORS;\n\n";
        text += "DEFINE\n\n\t";
        for (unsigned long n = 1; n <= count; ++n)
            text += "col" + std::to_string(n) + " (" + Field(n - 1, fix ? "CHAR" : "VARCHAR", fix ? 0 : 1) + ")" +
                    (n == count ? "\n\n\n" : ",\n\t");
        text += "\tFILE=" + dataFile + ";\n\nSHOW;\n\n";
        text += "BEGIN LOADING " + table + " ERRORFILES " + table + err1 + "," + table + err2;
        text += checkpoint.empty() ? ";\n" : "\n\tCHECKPOINT " + checkpoint + ";\n\n\n";
        text += "INSERT INTO " + table + " (";
        for (unsigned long n = 1; n <= count; ++n) {
            const auto column = m_spDataExporter->GetColumnDescription(n - 1);
            text += std::string(n == 1 ? "" : ", ") + (column && column->GetColName() ? column->GetColName() : "");
        }
        text += ")\nVALUES\n\t(";
        for (unsigned long n = 1; n <= count; ++n)
            text += (n == 1 ? ":col" : ", :col") + std::to_string(n);
        text += ");\n\n";
        if (part == last)
            text += "END LOADING;\n\n";
        text += "LOGOFF;";
        if (!DDL::WriteControlFile(*m_Morvane, DDL::Path(*m_Morvane, base + ".fld"), text.c_str(),
                                   "Creating fast load file", true)) {
            m_Morvane->SetDataFilePartCurrent(last);
            return;
        }
        if (part == 0)
            script += unix ? "\n\n# --------------------------------------------------------------\necho Load data using fastload"
                           : "\n\nrem --------------------------------------------------------------\necho Load data using fastload";
        script += ("\n\n" + ToolLine(bin, "fastload", base + ".fld")).c_str();
    }
    // The part counter is left as it was found, like every other load walk,
    // so the caller's later steps see the table's last part.
    m_Morvane->SetDataFilePartCurrent(last);
}
