// A table's CREATE TABLE converted before its rows are exported, quietly:
// the export reads the column types it wrote from the table's
// "WrittenColumnTypes", and the DDL step converts the table again
// (ConvertObjects), saying what it finds there, once.
#include "extraction/WrittenColumnTypes.h"

#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "output/OutputOptions.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "runtime/logging/LogWrapper.h"
#include "sinks/Log.h"

#include <cctype>
#include <string_view>

namespace extraction {

namespace {

struct Token {
    enum Kind { Word, Quoted, Punct } kind;
    std::string text; // a quoted name unquoted
    std::string upper; // a word's upper case
};

bool WordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// The tokens of the text, comments left out; a literal is one token.
std::vector<Token> Tokens(const std::string& text, bool backquotes)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (backquotes && c == '#') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '\'' || c == '"' || (backquotes && c == '`')) {
            std::string value;
            ++i;
            while (i < n) {
                if (text[i] == static_cast<char>(c)) {
                    if (i + 1 < n && text[i + 1] == static_cast<char>(c)) {
                        value += static_cast<char>(c);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A MySQL-family literal's backslash escapes the next byte.
                if (c == '\'' && backquotes && text[i] == '\\' && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                    continue;
                }
                value += text[i++];
            }
            tokens.push_back({c == '\'' ? Token::Punct : Token::Quoted, c == '\'' ? std::string("'") : value, {}});
        } else if (WordChar(c)) {
            std::string word, upper;
            while (i < n && WordChar(static_cast<unsigned char>(text[i]))) {
                word += text[i];
                upper += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
            }
            tokens.push_back({Token::Word, word, upper});
        } else {
            tokens.push_back({Token::Punct, std::string(1, static_cast<char>(c)), {}});
            ++i;
        }
    }
    return tokens;
}

bool IsWord(const Token& token, const char* word)
{
    return token.kind == Token::Word && token.upper == word;
}

// The words after a column's type: none of them is part of it.
bool AttributeWord(const std::string& word)
{
    static const char* const kWords[] = {"NOT",       "NULL",    "DEFAULT",    "PRIMARY",  "UNIQUE",   "CHECK",
                                         "REFERENCES", "COLLATE", "CHARSET",    "AUTO_INCREMENT", "COMMENT",
                                         "GENERATED", "AS",      "ON",         "INVISIBLE", "CONSTRAINT", "KEY",
                                         "IDENTITY",  "STORAGE", "COMPRESSION", "WITH",     "COLUMN_FORMAT",
                                         "SERIAL",    "PERSISTENT", "VIRTUAL", "STORED",   "ENGINE_ATTRIBUTE"};
    for (const char* known : kWords)
        if (word == known)
            return true;
    return false;
}

} // namespace

std::vector<WrittenColumns::Column> WrittenCreateTableColumns(const std::string& text, bool backquotes)
{
    std::vector<WrittenColumns::Column> columns;
    const std::vector<Token> tokens = Tokens(text, backquotes);
    std::size_t i = 0;
    // CREATE ... TABLE name (
    for (; i + 1 < tokens.size(); ++i) {
        if (!IsWord(tokens[i], "CREATE"))
            continue;
        std::size_t j = i + 1;
        while (j < tokens.size() && tokens[j].kind == Token::Word && !IsWord(tokens[j], "TABLE"))
            ++j;
        if (j < tokens.size() && IsWord(tokens[j], "TABLE")) {
            i = j;
            break;
        }
    }
    if (i + 1 >= tokens.size() || !IsWord(tokens[i], "TABLE"))
        return columns;
    while (i < tokens.size() && !(tokens[i].kind == Token::Punct && tokens[i].text == "("))
        ++i;
    if (i >= tokens.size())
        return columns;
    ++i;
    // Each element of the list, up to its comma at the list's own depth.
    while (i < tokens.size()) {
        std::vector<const Token*> element;
        int depth = 0;
        for (; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            if (token.kind == Token::Punct && token.text == "(")
                ++depth;
            else if (token.kind == Token::Punct && token.text == ")" && depth-- == 0)
                break;
            else if (token.kind == Token::Punct && token.text == "," && depth == 0)
                break;
            element.push_back(&token);
        }
        const bool last = i >= tokens.size() || (tokens[i].kind == Token::Punct && tokens[i].text == ")");
        ++i;
        if (element.size() >= 2 && element[0]->kind != Token::Punct) {
            static const char* const kNotColumns[] = {"CONSTRAINT", "PRIMARY", "UNIQUE",   "KEY",     "INDEX",
                                                      "FOREIGN",    "CHECK",   "FULLTEXT", "SPATIAL", "EXCLUDE",
                                                      "LIKE",       "PERIOD"};
            bool column = true;
            if (element[0]->kind == Token::Word)
                for (const char* word : kNotColumns)
                    if (element[0]->upper == word)
                        column = false;
            if (column) {
                WrittenColumns::Column written;
                written.name = element[0]->text;
                std::size_t k = 1;
                std::string type;
                for (; k < element.size(); ++k) {
                    const Token& token = *element[k];
                    if (token.kind == Token::Word) {
                        if (!type.empty() && (AttributeWord(token.upper) ||
                                              (token.upper == "CHARACTER" && k + 1 < element.size() &&
                                               IsWord(*element[k + 1], "SET"))))
                            break;
                        if (!type.empty() && type.back() != '(')
                            type += ' ';
                        type += token.upper;
                    } else if (token.kind == Token::Punct && token.text == "(" && !type.empty()) {
                        // The type's parameters, whole.
                        int inner = 0;
                        for (; k < element.size(); ++k) {
                            const Token& part = *element[k];
                            if (part.kind == Token::Punct && part.text == "(")
                                ++inner;
                            if (part.kind == Token::Punct && part.text == ")")
                                --inner;
                            if (part.kind == Token::Word && !type.empty() && type.back() != '(' &&
                                type.back() != ',')
                                type += ' ';
                            type += part.kind == Token::Word ? part.upper : part.text;
                            if (inner == 0)
                                break;
                        }
                    } else if (token.kind == Token::Punct && token.text == "[") {
                        type += "[";
                    } else if (token.kind == Token::Punct && token.text == "]") {
                        type += "]";
                    } else {
                        break;
                    }
                }
                for (; k + 1 < element.size(); ++k)
                    if ((IsWord(*element[k], "SET") && k > 0 && IsWord(*element[k - 1], "CHARACTER")) ||
                        IsWord(*element[k], "CHARSET")) {
                        written.charset = element[k + 1]->kind == Token::Word ? element[k + 1]->upper
                                                                              : element[k + 1]->text;
                        break;
                    }
                written.type = type;
                columns.push_back(std::move(written));
            }
        }
        if (last)
            break;
    }
    return columns;
}

} // namespace extraction

void Morvane::NoteWrittenColumnTypes(const std::shared_ptr<IVQDBTableInfo>& table)
{
    if (!table)
        return;
    CVQDBOptionWrapper::SetParam(table, "WrittenColumnTypes", Vqe::U8CString());
    const DB_VERSION_INFO target = GetOutTargetDB();
    const auto source = m_inSourceDB.dbmsType;
    // The directions whose tables the rules convert from their catalogue's
    // CREATE TABLE; a run that writes no DDL of the table, or makes its
    // columns from a query, has no written type to read.
    const bool rules = (source == VQDB_DB_MySQL || source == VQDB_DB_MARIADB || source == VQDB_DB_POSTGRESQL ||
                        source == kVQDBUnknownDatabaseType) &&
                       (target.dbmsType == VQDB_DB_POSTGRESQL || target.dbmsType == VQDB_DB_MySQL ||
                        target.dbmsType == VQDB_DB_MARIADB);
    const char* clause = GetSelectClause();
    const char* clauseFile = GetSelectClauseFile();
    if (!rules || GetNoDDL() || GetDDLOnly() || (clause && *clause) || (clauseFile && *clauseFile))
        return;
    Vqe::U8CString ddlFlag;
    CVQDBOptionWrapper::GetParam(table, "NeedCreateDDL", ddlFlag);
    if (ddlFlag == "0" || ddlFlag.CollateNoCase("false") == 0 || ddlFlag.CollateNoCase("no") == 0)
        return;
    const std::shared_ptr<IVQDBObjectInfo> object = table;
    if (output::Text(object, "XMLName") != "Table")
        return;
    // The range the table's DDL step converts: its members and itself.
    VQDBObjectInfoList range = CreateTableObjectList(table);
    range.push_back(object);
    const std::string listedApart = ListedApartOf(range.begin(), range.end());
    int objectId = -1;
    CVQDBOptionWrapper::GetParam(object, "ObjectID", objectId);
    MakeDepend(m_spDatabaseSession, objectId, m_objectLists.empty() ? nullptr : m_objectLists.back());
    Vqe::U8CString script;
    ConversionSourceScript(object, 0, listedApart, script);
    if (script.IsEmpty())
        return;
    PrepareTranslatorForObject();
    // Nothing of this conversion is said or counted: the rules' notes of
    // the table (a generated column left out, a type with no counterpart),
    // its parse errors and unexpected tokens are the DDL step's, which
    // converts it again (its script may have changed since: a key renamed),
    // and says each once.
    Vqe::U8CString written;
    int status = -1;
    {
        const UnexpectedToken tokens = m_unexpectedTokens;
        struct Ahead {
            bool& flag;
            explicit Ahead(bool& f) : flag(f) { flag = true; }
            ~Ahead() { flag = false; }
        } ahead(m_convertingAhead);
        CLog::Quiet quiet;
        status = TryConvertDBObject(object, std::move(script), written);
        m_unexpectedTokens = tokens;
    }
    if (status != 0)
        return;
    const bool backquotes = target.dbmsType != VQDB_DB_POSTGRESQL;
    const std::vector<WrittenColumns::Column> columns =
        extraction::WrittenCreateTableColumns(written.str(), backquotes);
    CVQDBOptionWrapper::SetParam(table, "WrittenColumnTypes", Vqe::U8CString(WrittenColumns::Encode(columns)));
    std::string shown;
    for (const WrittenColumns::Column& column : columns)
        shown += " [" + column.name + " " + column.type + (column.charset.empty() ? "" : " " + column.charset) + "]";
    CLogWrapper::WriteTrace("\nThe column types its DDL writes:" + shown);
}
