#include "ddl/writers/mysql/CMySQL_base_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/DatabaseInfoHelper.h"
#include "dbms/IdentifierRules.h"
#include "reading/scripts/WrittenScriptCheck.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/postgresql/KeyIndexes.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"

#include <cstdio>
#include <strings.h>
#include <vector>

std::string CMySQL_base_DDL_Writer::SessionText(const char* name)
{
    Vqe::U8CString value;
    if (!CVQDBOptionWrapper::GetParam(m_Morvane->GetDatabaseSession(), name, value))
        return {};
    return value.c_str();
}

bool CMySQL_base_DDL_Writer::SessionFlag(const char* name)
{
    bool value = false;
    if (!CVQDBOptionWrapper::GetParam<bool>(m_Morvane->GetDatabaseSession(), name, value))
        return false;
    return value;
}

bool CMySQL_base_DDL_Writer::ForeignKeyChecksOff()
{
    Vqe::U8CString withKeys;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetCurrentObject(), "TAB_WITH_FK", withKeys);
    return strcasecmp(SessionText("FOREIGN_KEY_CHECKS").c_str(), "Yes") == 0 &&
           std::string(withKeys.c_str()) == "1";
}

void CMySQL_base_DDL_Writer::AddContentToLDI(Vqe::U8CString& scratch, Vqe::U8CString& content,
                                             const Vqe::U8CString& table, const Vqe::U8CString& dataFile,
                                             const char* columnDelimiter, const char* lineDelimiter)
{
    // The server takes an explicit 0 in an AUTO_INCREMENT column for "the
    // next number" unless the session says otherwise: a key 0 would arrive
    // renumbered, and the row that holds that number refused as a
    // duplicate. The server's other modes stay.
    content += "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO');\n";
    LDI_setForeignKeyChecks(content);
    LDI_loadDataInFile(scratch, content, table, dataFile);
    LDI_characterSet(scratch, content);
    LDI_fieldsTerminated(scratch, content, columnDelimiter);
    LDI_optionallyEnclosed(scratch, content);
    LDI_linesTerminated(scratch, content, lineDelimiter);
    const bool noSetClause = LDI_setCommand(scratch, content);
    LDI_columnNamesList(scratch, content, noSetClause);
    // LOAD DATA LOCAL turns a value that does not fit its column into a
    // warning and loads what it made of it: the warnings, listed right
    // after the load (any later statement clears them), name the column
    // and row of each, and the import fails the table on them.
    content += ";\nSHOW WARNINGS;";
    LDI_setForeignKeyChecks2(content, noSetClause);
    if (!m_pieceInput)
        return;
    // A piece's load, in a transaction of its own: once its rows are in,
    // it says so and waits for every piece in the private folder. Only
    // when they are all loaded does the statement on descriptor 4 commit
    // and say so; otherwise the client ends with an error and its rows go
    // with the connection.
    std::string piece = std::string("SET autocommit = 0;\n") + content.c_str();
    while (!piece.empty() && (piece.back() == '\n' || piece.back() == ' '))
        piece.pop_back();
    if (piece.empty() || piece.back() != ';')
        piece += ';';
    // The client ends a shell line at its delimiter: under another one
    // (of at most 15 bytes, as the client keeps) the line is whole.
    const std::string delimiter = DDL::kMySqlPieceDelimiter;
    piece += "\nDELIMITER " + delimiter + "\n" + DDL::kMySqlPieceShellLine + "\n" +
             "DELIMITER ;\nsource /dev/fd/4\n" +
             "DELIMITER " + delimiter + "\n" +
             "BEGIN NOT ATOMIC\n  IF @morvane_kept IS NULL THEN\n"
             "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The rows of this piece of the data file are not kept: "
             "another piece did not load';\n  END IF;\nEND" + delimiter + "\nDELIMITER ;\n";
    content = piece.c_str();
}

void CMySQL_base_DDL_Writer::LDI_setForeignKeyChecks(Vqe::U8CString& content)
{
    if (ForeignKeyChecksOff())
        content += "SET FOREIGN_KEY_CHECKS=0;\n";
}

void CMySQL_base_DDL_Writer::LDI_characterSet(Vqe::U8CString& scratch, Vqe::U8CString& content)
{
    const std::string set = SessionText("CHARACTER_SET");
    scratch = "";
    if (m_Morvane->CheckEnableMultiExport() || strcasecmp(set.c_str(), "utf8") == 0) {
        // The server's "utf8" holds three bytes at most (MariaDB, MySQL from
        // 5.5 on): a four-byte character would arrive as "????" with no more
        // than a warning, so the load asks for the full character set.
        const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
        const bool mb4 = target.dbmsType == VQDB_DB_MySQL &&
                         (target.dbmsSubType == VQDB_MySQL_FOR_MariaDB || target.majorVersion < 0 ||
                          target.majorVersion > 5 || (target.majorVersion == 5 && target.minorVersion >= 5));
        scratch = mb4 ? " CHARACTER SET utf8mb4\n" : " CHARACTER SET UTF8\n";
    } else if (!set.empty()) {
        scratch = (" CHARACTER SET " + DDL::CharacterSetName("CHARACTER_SET", set) + "\n").c_str();
    }
    if (!scratch.IsEmpty())
        content += scratch;
}

void CMySQL_base_DDL_Writer::LDI_fieldsTerminated(Vqe::U8CString& scratch, Vqe::U8CString& content,
                                                  const char* columnDelimiter)
{
    const KRV_OUT format = m_Morvane->GetOutFormat();
    scratch = "";
    if (format == CSV)
        scratch = (" FIELDS TERMINATED BY '" + DDL::MySqlLiteral(columnDelimiter ? columnDelimiter : "") + "'\n").c_str();
    else if (format == TAB)
        scratch = " FIELDS TERMINATED BY '\\t'\n";
    if (!scratch.IsEmpty())
        content += scratch;
}

void CMySQL_base_DDL_Writer::LDI_optionallyEnclosed(Vqe::U8CString& scratch, Vqe::U8CString& content)
{
    const KRV_OUT format = m_Morvane->GetOutFormat();
    scratch = format == CSV || format == TAB ? " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n" : "";
    if (!scratch.IsEmpty())
        content += scratch;
}

void CMySQL_base_DDL_Writer::LDI_linesTerminated(Vqe::U8CString& scratch, Vqe::U8CString& content,
                                                 const char* lineDelimiter)
{
    scratch = (" LINES TERMINATED BY '" + DDL::MySqlLiteral(lineDelimiter ? lineDelimiter : "") + "'").c_str();
    content += scratch;
}

bool CMySQL_base_DDL_Writer::LDI_setCommand(Vqe::U8CString& scratch, Vqe::U8CString& content)
{
    const std::int64_t source = m_Morvane->GetInSourceDB().dbmsType;
    if ((source != VQDB_DB_DB2 && source != VQDB_DB_ORA && source != VQDB_DB_MSSQL) || !m_spDataExporter)
        return true;
    const std::string table = m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), false, true).c_str();
    const unsigned long count = m_spDataExporter->GetLastNotSkippedCol();
    std::string columns, sets;
    for (unsigned long i = 1; i <= count; ++i) {
        std::shared_ptr<IColumnDescription> column = m_spDataExporter->GetColumnDescription(i - 1);
        if (!column || column->IsExcluded())
            continue;
        std::string name = m_Morvane->GetTranslatedColName(column->GetColName(), table.c_str()).c_str();
        if (column->IsLongData() && column->GetLOBType() == 2) {
            const std::string variable = "@hexColumn" + std::to_string(i);
            if (!sets.empty())
                sets += ", ";
            sets += name + " = UNHEX(" + variable + ")";
            name = variable;
        }
        columns += name;
        if (i < count)
            columns += ", ";
    }
    if (sets.empty())
        return true;
    scratch = ("\n(" + columns + ")\nSET " + sets).c_str();
    content += scratch;
    return false;
}

void CMySQL_base_DDL_Writer::LDI_columnNamesList(Vqe::U8CString& scratch, Vqe::U8CString& content, bool noSetClause)
{
    if (!m_spDataExporter)
        return;
    // A table with generated columns names the columns the file fills: the
    // file holds no field for a generated one, and the server would take
    // the next field for it. A SET clause has named them already.
    // So does one with an INVISIBLE column, which a load without a list
    // leaves out, as SELECT * does (the table's stylesheet marks it).
    Vqe::U8CString invisible;
    const bool hidden = m_Morvane->GetCurrentObject() &&
                        CVQDBOptionWrapper::GetParam(m_Morvane->GetCurrentObject(), "HasInvisibleColumn", invisible) &&
                        invisible == "1";
    const bool generated =
        noSetClause && (hidden || CDatabaseInfoHelper::HasGeneratedColumn(
                                      std::dynamic_pointer_cast<IVQDBTableInfo>(m_Morvane->GetCurrentObject())));
    if (m_Morvane->GetInSourceDB().dbmsType != VQDB_DB_PROGRESS && !generated)
        return;
    const std::string table = m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), false, true).c_str();
    const unsigned long count = m_spDataExporter->GetLastNotSkippedCol();
    std::string columns;
    for (unsigned long i = 1; i <= count; ++i) {
        std::shared_ptr<IColumnDescription> column = m_spDataExporter->GetColumnDescription(i - 1);
        if (!column || column->IsExcluded())
            continue;
        // The names the table's DDL gives them, quoted for the family:
        // any name reaches the statement as one identifier.
        columns += generated ? QuoteIdentifier(m_Morvane->GetOutTargetDB(), Vqe::U8CString(column->GetColName())).str()
                             : std::string(m_Morvane->GetTranslatedColName(column->GetColName(), table.c_str()).c_str());
        if (i < count)
            columns += ", ";
    }
    if (columns.empty())
        return;
    scratch = ("\n (" + columns + ")").c_str();
    content += scratch;
}

Vqe::U8CString CMySQL_base_DDL_Writer::GetMySQLDelimiterForScript(int objectType)
{
    return DDL::ClientDelimiterOption(*m_Morvane, objectType);
}

std::string CMySQL_base_DDL_Writer::DataFileLiteral(const Vqe::U8CString& dataFile)
{
    if (m_pieceInput)
        return "/dev/fd/3";
    return DDL::MySqlLiteral(m_Morvane->GetDataFilePath(dataFile).c_str());
}

std::string CMySQL_base_DDL_Writer::SslOptions()
{
    const short system = m_Morvane->GetImportSystem();
    const std::string mode = SessionText("SSL_MODE");
    if (mode.empty())
        return {};
    const std::string ca = SessionText("SSL_CA");
    std::string out;
    if (!ca.empty())
        out += " --ssl-ca=" + DDL::CommandWord(system, ca);
    return out + " --ssl-mode=" + DDL::CommandWord(system, mode);
}

std::string CMySQL_base_DDL_Writer::LoadScript(const std::string& connection, bool localInfileInTail, bool pieces)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, Section());
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    std::string text = "the MySQL LOAD DATA INFILE command\n\n";
    if (DDL::TableNameHoldsLineBreak(*m_Morvane))
        return text + DDL::NotLoadedLine(system);
    const std::string client = connection + (localInfileInTail ? " --local-infile" : "");
    const std::string database = login.database.empty() ? std::string() : DDL::CommandWord(system, login.database);
    // The conflict file holds the rows whose values contain a delimiter; its
    // columns and rows are separated by the placeholders instead, which
    // LOAD DATA takes as terminators of several characters.
    struct Line {
        std::string text, dataFile, base;
        bool conflict;
    };
    std::vector<Line> lines;
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string base = DDL::ControlFileName(dataFile, "");
        lines.push_back({client + " --force -vvv " + database + " < " + DDL::CommandWord(system, base + ".ldi") +
                             " >> " + DDL::CommandWord(system, base + ".log") + "\n\n",
                         dataFile, base, conflict});
        const std::string column = conflict ? delimiter->m_colPlaceholder.c_str() : delimiter->m_colDelimiter;
        const std::string line = conflict ? delimiter->m_linePlaceholder.c_str() : delimiter->m_lineDelimiter;
        CreateLDIScript(dataFile.c_str(), (base + ".ldi").c_str(), column.c_str(), line.c_str());
    });
    std::size_t dataFiles = 0;
    for (const Line& line : lines)
        dataFiles += line.conflict ? 0 : 1;
    for (Line& line : lines) {
        if (!pieces || line.conflict || dataFiles != 1)
            continue;
        // One data file (the data in one part) may load in two pieces side
        // by side, each on a client of its own, kept together or not at all.
        const std::string ldi = DDL::PiecesControlFile(*m_Morvane, line.dataFile);
        m_pieceInput = true;
        CreateLDIScript(line.dataFile.c_str(), ldi.c_str(), delimiter->m_colDelimiter, delimiter->m_lineDelimiter);
        m_pieceInput = false;
        const std::string log = DDL::CommandWord(system, line.base + ".log");
        line.text = DDL::DataInTwoPieces(
            DDL::CommandWord(system, m_Morvane->GetDataFilePath(line.dataFile.c_str()).c_str()),
            [&](const std::string& bytes, const char* own) {
                // The piece's rows on descriptor 3, the statement that keeps
                // them on descriptor 4 once every piece is loaded; the
                // client stops at the first error.
                const std::string marker = "\"$morvane_side/" + std::string(own);
                return ": >" + marker + ".sql\"\nMORVANE_PIECE=" + marker + "\" " + client + " -vvv " + database +
                       " < " + DDL::CommandWord(system, ldi) + " 3< <(" + bytes + ") 4< " + marker + ".sql\" > " +
                       marker + ".log\"\n"
                       "test $? -eq 0 || : >" + marker + ".failed\"\n"
                       "cat -- " + marker + ".log\" >> " + log;
            },
            line.text) + "\n";
    }
    for (const Line& line : lines)
        text += line.text;
    return text;
}
