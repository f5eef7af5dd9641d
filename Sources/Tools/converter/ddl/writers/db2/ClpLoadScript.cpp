#include "ddl/writers/db2/ClpLoadScript.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/logging/LogWrapper.h"

#include <strings.h>

namespace DDL {

std::string ClpCommand(short importSystem, const std::string& tool, const std::string& command)
{
    if (importSystem == kImportUnix)
        return tool + " " + ShellQuote(command);
    return tool + " " + command;
}

namespace {

// yes/no settings: 0 is YES, 1 is NO, anything else the default.
bool Logic(IMorvaneInternal& host, const char* section, const char* key, bool fallback)
{
    const long value = host.GetIniValueLogic(section, key);
    return value == 0 ? true : value == 1 ? false : fallback;
}

std::string Setting(IMorvaneInternal& host, const char* section, const char* key)
{
    return host.GetIniValueString(section, key).c_str();
}

// Replaces the first word that starts with `word` (up to the next blank) by
// `word` + `value`, or appends that word when there is none. The text keeps
// its closing blank, which parts the modifiers from the next clause.
void ReplaceWord(std::string& text, const std::string& prefix, const std::string& word, const std::string& value)
{
    const std::size_t at = text.find(prefix + word);
    if (at == std::string::npos) {
        if (!text.empty() && text.back() != ' ')
            text += ' ';
        text += word + value + " ";
        return;
    }
    const std::size_t start = at + prefix.size();
    const std::size_t end = text.find(' ', start);
    text.replace(start, (end == std::string::npos ? text.size() : end) - start, word + value);
    if (text.back() != ' ')
        text += ' ';
}

std::string Quoted(const std::string& path)
{
    return path.find(' ') == std::string::npos ? path : "'" + path + "'";
}

} // namespace

Vqe::U8CString WriteClpLoadScript(IMorvaneInternal& host, const std::shared_ptr<const IDataExporter>& exporter,
                                  const ClpDialect& d)
{
    const short system = host.GetImportSystem();
    const KRV_OUT format = host.GetOutFormat();
    const char* type = format == FIX ? "asc" : format == 7 ? "ixf" : "del";
    const std::string tool = ToolPath(host, d.section, d.tool, d.tool).c_str();

    std::string table = host.TranslateScript(host.GetTranslatedObjectName(
                                                 host.GetOutTableName(host.GetCurrentObject(), false, true).c_str(), 0))
                            .c_str();
    if (table.find('"') != std::string::npos) {
        std::string doubled;
        for (char c : table) {
            if (c == '"')
                doubled += '"';
            doubled += c;
        }
        table = "\"" + doubled + "\"";
    }

    const StrColDelimiter* delimiter = host.GetDelim();
    std::string columnPiece;
    if (format == CSV && delimiter && std::string(delimiter->m_colDelimiter) != ",")
        columnPiece = std::string(" coldel") + delimiter->m_colDelimiterText;
    else if (format == TAB)
        columnPiece = " coldel0x09";

    std::string modifiers, method, lobs;
    if (format == CSV || format == TAB)
        modifiers = "modified by" + columnPiece + " chardel0x22 delprioritychar ";
    if (format == FIX) {
        method = "method L (";
        long start = 1;
        bool first = true;
        for (const std::shared_ptr<IColumnDescription>& column : DDL::LoadedColumns(exporter.get())) {
            const long width = column->GetDisplaySize();
            // Pairs are joined by commas: an excluded last column leaves no
            // comma before the closing parenthesis.
            method += (first ? "" : ",") + std::to_string(start) + " " + std::to_string(start + width - 1);
            first = false;
            start += width + host.GetFixColumnGaps();
        }
        method += ") ";
    }
    auto addModifier = [&](const std::string& text) {
        modifiers += modifiers.empty() ? "modified by " + text + " " : text + " ";
    };
    if (!host.GetPlaceLOBsInsideText() && exporter && exporter->GetLOBFilesCount() != 0) {
        const std::string folder = host.GetImpLOBDir() ? host.GetImpLOBDir() : "";
        if (!folder.empty())
            lobs = "lobs from " + Quoted(folder) + " ";
        addModifier("lobsinfile");
    }
    const char point = host.GetDecPoint();
    if (point != '\0' && point != '.')
        addModifier(std::string("decpt") + point);
    const std::string extra = Setting(host, d.section, "modifiedby_options");
    if (!extra.empty())
        addModifier(extra);

    const std::string remark = RemarkMark(system);
    const bool loadMode = Logic(host, d.section, "use_load_command", false);
    std::string text = std::string("the ") + d.product + (loadMode ? " LOAD command\n\n" : " IMPORT command\n\n");
    const std::string importPrefix = loadMode ? remark : "";
    const std::string loadPrefix = loadMode ? "" : remark;
    std::string importAction = loadMode ? "" : Setting(host, d.section, "import_option");
    std::string loadAction = loadMode ? Setting(host, d.section, "load_option") : "";
    if (importAction.empty())
        importAction = "insert";
    if (loadAction.empty())
        loadAction = "insert";
    const std::string client = loadMode && !Logic(host, d.section, "load_from_client", true) ? "" : " client";

    const DDL::TargetLogin login = DDL::ReadTargetLogin(host, d.section);
    long commitCount = 0;
    CVQDBOptionWrapper::GetParam<long>(host.GetDatabaseSession(), "PREFETCH_SIZE", commitCount);
    const std::string count = std::to_string(commitCount);
    const std::int64_t edition = host.GetOutTargetDB().dbmsSubType;
    const bool hostEdition = d.editionForms && (edition == 1 || edition == 2);

    // The SET INTEGRITY command stands on a line of its own, so it follows
    // only a LOAD command that runs; a commented LOAD keeps just its word.
    std::string tail, integrity;
    if (Logic(host, d.section, "load_nonrecoverable", false)) {
        tail = " nonrecoverable";
        if (d.editionForms && host.GetTableWithIndexes() &&
            strcasecmp(Setting(host, "common", "target_product").c_str(), "DB2LUW") == 0)
            integrity = "\n" + ClpCommand(system, tool, "SET INTEGRITY FOR " + table + " IMMEDIATE CHECKED");
    }

    const int last = host.GetDataFilePartCurrent();
    WalkDataParts(host, true, [&](const std::string& dataFile, bool conflict) {
        const int part = host.GetDataFilePartCurrent();
        std::string partImportPrefix = importPrefix, partLoadPrefix = loadPrefix;
        if (conflict && delimiter) {
            const std::string column = delimiter->m_colPlaceholder.c_str();
            const std::string line = delimiter->m_linePlaceholder.c_str();
            if (modifiers.empty())
                modifiers = "modified by";
            ReplaceWord(modifiers, "modified by ", "coldel", column);
            ReplaceWord(modifiers, "", "chardel", line);
            std::string cleaned;
            for (char c : modifiers) {
                if (c == '\r')
                    continue;
                cleaned += c == '\n' ? std::string("\\n") : std::string(1, c);
            }
            modifiers = cleaned;
            // coldel and chardel take one character; the commands of a
            // conflict file with longer markers are left for loading by hand.
            if (column.size() != 1 || line.size() != 1) {
                CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                                       "\nThe conflict file %s has markers longer than one character, which the %s"
                                       " CLP cannot take: load it by hand",
                                       dataFile.c_str(), d.product);
                partImportPrefix = partLoadPrefix = remark;
            }
        }
        std::string base = dataFile;
        if (base.size() >= 4 && (base.compare(base.size() - 4, 4, ".txt") == 0 ||
                                 base.compare(base.size() - 4, 4, ".ixf") == 0))
            base.resize(base.size() - 4);
        const std::string log = base + ".log";
        const std::string path = "'" + SqlLiteral(host.GetDataFilePath(dataFile.c_str()).c_str()) + "'";
        const std::string body = std::string(" from ") + path + " of " + type + " " + lobs + modifiers + method;
        const std::string importLine = "import" + body;
        if (hostEdition && last == 0) {
            text += partImportPrefix + ClpCommand(system, tool, importLine + "messages " + log + " " + importAction +
                                                                   " into " + table);
        } else if (hostEdition) {
            if (part > 0) {
                std::string connect = "connect to " + std::string(login.database) + " user " + login.user;
                // The password comes from the password script's variable,
                // outside the quoted CLP word.
                text += partImportPrefix + tool + " " +
                        (system == kImportUnix ? ShellQuote(connect) : connect) + " using " +
                        TargetPasswordWord(system);
            }
            text += "\n" + partImportPrefix +
                    ClpCommand(system, tool, importLine + "messages " + log + " " + importAction + " into " + table);
            if (part < last)
                text += "\n" + partImportPrefix + ClpCommand(system, tool, "disconnect current");
        } else {
            text += partImportPrefix + ClpCommand(system, tool, importLine + "commitcount " + count + " messages " +
                                                                   log + " " + importAction + " into " + table);
        }
        text += "\n\n";
        text += partLoadPrefix +
                ClpCommand(system, tool, "load" + client + body + "savecount " + count + " messages " + log + " " +
                                             loadAction + " into " + table + tail) +
                (partLoadPrefix.empty() ? integrity : std::string()) + "\n\n";
    });
    return host.TranslateScript(text.c_str());
}

} // namespace DDL
