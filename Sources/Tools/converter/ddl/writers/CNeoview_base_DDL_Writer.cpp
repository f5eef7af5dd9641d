#include "ddl/writers/CNeoview_base_DDL_Writer.h"

#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "text/SystemError.h"

#include <string>
#include <vector>

void CNeoview_base_DDL_Writer::CreateNeoviewControlFile(Vqe::U8CString dataFile, Vqe::U8CString controlFile,
                                                        Vqe::U8CString system, Vqe::U8CString user,
                                                        Vqe::U8CString password, Vqe::U8CString fieldDelimiter,
                                                        Vqe::U8CString recordDelimiter)
{
    const std::string path = Vqe::CreatePath(m_Morvane->GetDirExportFiles(), controlFile, false).c_str();
    std::shared_ptr<IVQDBObjectInfo> current = m_Morvane->GetCurrentObject();
    const std::string outName = m_Morvane->GetOutTableName(current, false, true).c_str();

    std::string separator = recordDelimiter.c_str();
    if (StrColDelimiter* delimiters = m_Morvane->GetDelim()) {
        if (delimiters->m_lineDelimiterDefault && recordDelimiter == Vqe::U8CString(delimiters->m_lineDelimiterText))
            separator = "nl";
    }
    const std::string fd = fieldDelimiter.IsEmpty() ? std::string(",") : std::string(fieldDelimiter.c_str());

    std::vector<std::string> names, types;
    for (const std::shared_ptr<IColumnDescription>& column : DDL::LoadedColumns(m_spDataExporter.get())) {
        names.push_back(m_Morvane->GetTranslatedColName(column->GetColName(), outName.c_str()).c_str());
        Vqe::U8CString type(column->GetTypeName());
        type.MakeLower();
        std::string lowered = type.c_str();
        const std::size_t paren = lowered.find('(');
        types.push_back(paren == std::string::npos ? lowered : lowered.substr(0, paren));
    }
    auto list = [&](bool maps) {
        std::string out = "\t(\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            out += "\t\t" + names[i] + (maps ? " = " + names[i] : " " + types[i]);
            out += i + 1 < names.size() ? ",\n" : "\n";
        }
        return out + "\t)\n";
    };
    const std::string fields = list(false);

    std::string s = "version 1.0;\n\noptions\n{\n\terrors\t=\t1000,\n\tdiscards\t=\t100,\n\trowsetsize\t=\t5000,\n"
                    "\tparallelstreams\t=\t1\n}\n\n";
    s += "dataformats\n{\n\tdataformat1 delimited\n";
    s += "\trecords separated by <" + separator + ">\n";
    s += "\tfields delimited by <" + fd + ">\n";
    s += "\toptionally qualified by <\">\n";
    s += fields + "\n\tdataformat2 sql fields\n" + fields + "}\n\n";
    s += "sources\n{\n";
    s += std::string("\tsrc1 file \"./") + dataFile.c_str() + "\"\n\n";
    s += "\ttgt1 jdbc table NEO." + std::string(m_Morvane->GetTranslatedObjectName(outName.c_str(), 0).c_str()) +
         "\n\t\t(\n";
    if (!system.IsEmpty())
        s += std::string("\t\t\tsystem = \"") + system.c_str() + "\",\n";
    if (!user.IsEmpty())
        s += std::string("\t\t\tuser = \"") + user.c_str() + "\",\n";
    if (!password.IsEmpty())
        s += std::string("\t\t\tpassword = \"") + password.c_str() + "\",\n";
    s += "\t\t\tdatasource = \"Admin_Load_DataSource\",\n";
    std::string host = m_Morvane->GetIniValueString("neoview", "host").c_str();
    if (host.empty())
        host = "localhost";
    s += "\t\t\turl = \"jdbc:hpt4jdbc://" + host + ":" + std::to_string(kTransporterPort) + "/\"\n";
    s += "\t\t)\n}\n";
    s += "maps\n{\n\tmap1 from dataformat1 to dataformat2\n" + list(true) + "}\n";
    s += "jobs\n{\n\tload1 load options ( parallel = \"false\" )\n\t(\n\t\tsource src1 target tgt1 map map1\n\t)\n}\n";

    const Vqe::U8CString translated = m_Morvane->TranslateScript(Vqe::U8CString(s.c_str()));
    if (!DDL::WriteWholeFile(path, std::string(translated.c_str(), translated.GetLengthBytes()), 0600))
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s",
                               m_Morvane->GetSysError().GetErrorMessage("Creating control file for Neoview Transporter"));
}
