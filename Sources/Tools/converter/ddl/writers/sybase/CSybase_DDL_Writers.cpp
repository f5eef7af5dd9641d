#include "ddl/writers/sybase/CSybase_DDL_Writers.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"

#include <cstdio>

namespace DDL {
namespace {

WriterRegistration ase{"CSybaseASEnterprise_DDL_Writer", PlainWriter<CSybaseASEnterprise_DDL_Writer>()};
WriterRegistration anywhere{"CSybaseSqlAnywhere_DDL_Writer", PlainWriter<CSybaseSqlAnywhere_DDL_Writer>()};
WriterRegistration asa{"CSybaseASAnywhere_DDL_Writer", PlainWriter<CSybaseASAnywhere_DDL_Writer>()};
WriterRegistration iq{"CSybaseIQ_DDL_Writer", PlainWriter<CSybaseIQ_DDL_Writer>()};

// A delimiter inside an IQ string literal: printable characters as they
// are, others (and ' and \) as \xNN, which the statement reads back.
std::string IqDelimiter(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

} // namespace
} // namespace DDL

using namespace DDL;

std::string CSybase_base_DDL_Writer::PasswordWord() const
{
    return m_Morvane->GetImportSystem() == kImportUnix ? "\"$MORVANE_TARGET_PWD\"" : "%MORVANE_TARGET_PWD%";
}

bool CSybase_base_DDL_Writer::PasswordEncryption()
{
    return OptionText(m_Morvane->GetDatabaseSession(), "CLIENT_SIDE_PWD_ENCRYPTION") == "1";
}

void CSybase_base_DDL_Writer::WriteIsqlScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                              bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = announce ? "the Sybase ISQL utility\n\n" : "";
    text += std::string(ToolPath(*m_Morvane, m_szTargetSection, "isql.exe", "isql").c_str()) + " -i " +
            FileWord(system, name, suffix, "sql");
    if (!login.user.empty())
        text += " -U " + CommandWord(system, login.user);
    text += login.password.empty() ? " -P" : " -P " + PasswordWord();
    const std::string db = login.database;
    if (!db.empty())
        text += " -D " + (db.find(' ') != std::string::npos ? QuotedWord(system, "[" + db + "]") : CommandWord(system, db));
    if (!login.server.empty())
        text += " -S " + CommandWord(system, login.server);
    if (PasswordEncryption())
        text += " -X";
    script += text.c_str();
}

void CSybase_base_DDL_Writer::WriteBcpScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const auto session = m_Morvane->GetDatabaseSession();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const KRV_OUT format = m_Morvane->GetOutFormat();
    auto delimiters = [&](const std::string& column, const std::string& line, bool always) {
        const std::string t = always || format == CSV ? CommandWord(system, "-t" + column)
                              : format == TAB         ? CommandWord(system, "-t\\t")
                                                      : std::string();
        return t + " " + CommandWord(system, "-r" + line);
    };
    const std::string dataDelimiters = delimiters(delimiter->m_colDelimiterText, delimiter->m_lineDelimiterText, false);
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    const auto current = m_Morvane->GetCurrentObject();
    std::string tableName = OptionText(current, "TargetObjectName");
    std::string schema;
    if (tableName.empty()) {
        tableName = current ? current->get_ObjectName().c_str() : "";
        schema = current ? current->get_SchemaName().c_str() : "";
    } else {
        schema = OptionText(current, "TargetObjectSchema");
    }
    // Without a schema the table is named database..table.
    std::string db = login.database;
    if (schema.empty())
        db += ".";
    const std::string qualified = db + "." + (schema.empty() ? tableName : schema + "." + tableName);
    std::string prefetch = OptionText(session, "PREFETCH_SIZE");
    if (prefetch.empty())
        prefetch = "1000";
    const bool encrypt = PasswordEncryption();
    const bool convert = OptionText(session, "CLIENT_SIDE_CHARACTER_SET_CONVERSION") == "1";
    const std::string custom = OptionText(session, "BCP_COMMAND_LINE_CUSTOM_PARAMETERS");
    const std::string tool = ToolPath(*m_Morvane, m_szTargetSection, "bcp.exe", "bcp").c_str();
    const bool identity = m_spDataExporter && m_spDataExporter->GetIdentityColumn();
    auto command = [&](const std::string& dataFile, const std::string& errorFile, const std::string& options) {
        std::string text = tool + " " + CommandWord(system, qualified) + " in " + CommandWord(system, dataFile) +
                           " -c " + options + " -e " + CommandWord(system, errorFile) + " " +
                           (db.find(' ') != std::string::npos ? "-q" : "");
        if (identity)
            text += " -E";
        if (!login.user.empty())
            text += " -U " + CommandWord(system, login.user);
        if (!login.password.empty())
            text += " -P " + PasswordWord();
        if (!login.server.empty())
            text += " -S " + CommandWord(system, login.server);
        text += " -b" + CommandWord(system, prefetch);
        if (encrypt)
            text += " -X";
        if (convert)
            text += " -Y";
        // The user's own bcp options, as the user wrote them.
        return text + " " + custom + "\n\n";
    };
    const int last = m_Morvane->GetDataFilePartCurrent();
    std::string text, lastError;
    for (int part = 0; part <= last; ++part) {
        m_Morvane->SetDataFilePartCurrent(part);
        const std::string dataFile = m_Morvane->GetOutputDataFileName(0).c_str();
        lastError = ControlFileName(dataFile, ".err");
        text += command(dataFile, lastError, dataDelimiters);
    }
    std::string conflict;
    if (m_Morvane->GetNeedDelFile())
        conflict = command(m_Morvane->GetOutputDataFileName(-1).c_str(), lastError,
                           delimiters(delimiter->m_colPlaceholder.c_str(),
                                      LineBreaksEscaped(delimiter->m_linePlaceholder.c_str()), true));
    m_Morvane->SetDataFilePartCurrent(last);
    script += "the Sybase BCP utility\n\n";
    script += m_Morvane->TranslateScript((text + conflict).c_str());
}

std::string CSybase_base_DDL_Writer::ConnectionString(bool withEngine)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string pieces;
    if (!login.user.empty())
        pieces += "uid=" + InDoubleQuotes(system, login.user) + ";";
    if (!login.password.empty())
        pieces += system == kImportUnix ? "pwd=$MORVANE_TARGET_PWD;" : "pwd=%MORVANE_TARGET_PWD%;";
    const std::string db = login.database;
    if (!db.empty()) {
        pieces += db.find(".db") != std::string::npos ? "dbf" : "dbn";
        const std::string quote = system == kImportUnix ? "\\\"" : "\"";
        pieces += db.find(' ', 1) != std::string::npos ? "=" + quote + "[" + InDoubleQuotes(system, db) + "]" + quote + ";"
                                                       : "=" + InDoubleQuotes(system, db) + ";";
    }
    if (withEngine && !login.server.empty())
        pieces += "eng=" + InDoubleQuotes(system, login.server);
    if (m_Morvane->GetOutTargetDB().majorVersion == 9)
        pieces += ";CommLinks=tcpip";
    return " -c \"" + pieces + "\"";
}

void CSybaseASEnterprise_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                                    bool announce, int)
{
    WriteIsqlScript(script, name, suffix, announce);
}

void CSybaseASEnterprise_DDL_Writer::WriteLoadScript(Vqe::U8CString& script) { WriteBcpScript(script); }

void CSybaseSqlAnywhere_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                                   bool announce, int)
{
    WriteIsqlScript(script, name, suffix, announce);
}

void CSybaseSqlAnywhere_DDL_Writer::WriteLoadScript(Vqe::U8CString& script) { WriteBcpScript(script); }

std::string CSybaseASAnywhere_DDL_Writer::Head()
{
    const short system = m_Morvane->GetImportSystem();
    const bool version9 = m_Morvane->GetOutTargetDB().majorVersion == 9;
    const std::string tool = version9 ? ToolPath(*m_Morvane, m_szTargetSection, "dbisql.exe", "dbisql").c_str()
                                      : ToolPath(*m_Morvane, m_szTargetSection, "isql.exe", "isql").c_str();
    const std::string server = m_Morvane->GetTargetServerName(m_szTargetSection).c_str();
    // Without a server the command still starts with its tool.
    if (server.empty())
        return tool;
    if (version9)
        return tool + " -q -nogui ";
    const std::string client = ToolPath(*m_Morvane, m_szTargetSection, "dbclient.exe", "dbclient").c_str();
    return tool + " -q -s \"" + InDoubleQuotes(system, client + " " + server) + "\" ";
}

void CSybaseASAnywhere_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                                  bool announce, int)
{
    std::string text = announce ? "the Sybase ISQL utility\n\n" : "";
    text += Head() + ConnectionString(true) + " -d \"GO\"  " +
            FileWord(m_Morvane->GetImportSystem(), name, suffix, "sql");
    if (PasswordEncryption())
        text += " -X";
    script += text.c_str();
}

void CSybaseASAnywhere_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    std::string text = "the Sybase INPUT INTO command\n\n";
    WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool) {
        const std::string ldi = ControlFileName(dataFile, ".ldi");
        text += Head() + ConnectionString(true) + " -d \"GO\"  " + CommandWord(system, ldi) + "\n";
        CreateLDIScript(dataFile.c_str(), ldi.c_str(), delimiter->m_colDelimiterText, delimiter->m_lineDelimiterText);
    });
    script += m_Morvane->TranslateScript(text.c_str());
}

void CSybaseASAnywhere_DDL_Writer::AddContentToLDI(Vqe::U8CString&, Vqe::U8CString& content,
                                                   const Vqe::U8CString& table, const Vqe::U8CString& dataFile,
                                                   const char*, const char*)
{
    content = ("INPUT INTO " + std::string(table.c_str()) + " \n FROM  '" + SqlLiteral(dataFile.c_str()) +
               "' \n FORMAT ASCII")
                  .c_str();
}

void CSybaseIQ_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                          bool announce, int)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    const std::string host = login.server.empty() ? std::string("localhost") : login.server;
    std::string text = announce ? "the Sybase ISQL utility\n\n" : "";
    text += QuotedWord(system, ToolPath(*m_Morvane, m_szTargetSection, "dbisql.exe", "dbisql").c_str()) + " -q -host " +
            CommandWord(system, host);
    if (!login.port.empty())
        text += " -port " + CommandWord(system, login.port);
    const std::string pwd = login.password.empty() ? ""
                            : system == kImportUnix ? "$MORVANE_TARGET_PWD"
                                                    : "%MORVANE_TARGET_PWD%";
    text += " -c \"uid=" + InDoubleQuotes(system, login.user) + ";pwd=" + pwd + ";dbn=" +
            InDoubleQuotes(system, login.database) + "\" -d \"GO\"  -onerror continue -nogui " +
            FileWord(system, name, suffix, "sql");
    if (PasswordEncryption())
        text += " -X";
    script += text.c_str();
}

void CSybaseIQ_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string head = QuotedWord(system, ToolPath(*m_Morvane, m_szTargetSection, "dbisql.exe", "dbisql").c_str());
    head += SetOptions(system, {{" -host ", login.server}, {" -port ", login.port}});
    std::string text = "the Sybase LOAD INTO command\n\n";
    WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string ldi = ControlFileName(dataFile, ".ldi");
        text += head + ConnectionString(false) + " -d \"GO\"  -onerror continue -nogui " + CommandWord(system, ldi) +
                "\n";
        // The statement splits the file at the delimiters it was written
        // with; the conflict file's are the placeholders.
        const std::string column = conflict ? delimiter->m_colPlaceholder.c_str() : delimiter->m_colDelimiter;
        const std::string line = conflict ? delimiter->m_linePlaceholder.c_str() : delimiter->m_lineDelimiter;
        CreateLDIScript(dataFile.c_str(), ldi.c_str(), column.c_str(), line.c_str());
    });
    script += m_Morvane->TranslateScript(text.c_str());
}

void CSybaseIQ_DDL_Writer::AddContentToLDI(Vqe::U8CString&, Vqe::U8CString& content, const Vqe::U8CString& table,
                                           const Vqe::U8CString& dataFile, const char* columnDelimiter,
                                           const char* lineDelimiter)
{
    const std::string column = IqDelimiter(columnDelimiter ? columnDelimiter : ",");
    const unsigned long count = m_spDataExporter ? m_spDataExporter->GetLastNotSkippedCol() : 0;
    std::string list;
    if (count > 0) {
        list = "(";
        for (unsigned long i = 0; i < count; ++i) {
            const auto c = m_spDataExporter->GetColumnDescription(i);
            const std::string name = c ? c->GetColName() : "";
            list += i + 1 < count ? name + " '" + column + "' NULL ('null')," : name + " NULL ('null'))";
        }
    }
    std::string path = Vqe::CreatePath(m_Morvane->GetDir(), dataFile, false).c_str();
    std::string doubled;
    for (char c : path) {
        if (c == '\\')
            doubled += '\\';
        doubled += c;
    }
    content = ("LOAD INTO TABLE " + std::string(table.c_str()) + " " + list + " \n USING CLIENT FILE '" +
               SqlLiteral(doubled) + "' \n FORMAT ASCII\n ESCAPES OFF\nDELIMITED BY '" +
               IqDelimiter(lineDelimiter ? lineDelimiter : "\n") + "'\n;")
                  .c_str();
}
