#include "parserglue/VQDBConverterHelpers.h"

#include "database/VQDBDatabaseInfo.h"
#include "dbms/DbInfoAccessors.h"
#include "interfaces/IVQDBSQLParser.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/plugins/PluginHelpers.h"

#include <pcre.h>

#include <cstring>
#include <exception>
#include <string>
#include <unordered_map>

namespace {

Vqe::U8CString ReadDescription(IVQDBErrorInfo& error)
{
    char buffer[1024] = {};
    unsigned long length = 0;
    error.get_Description(buffer, sizeof buffer, &length);
    return Vqe::U8CString(buffer);
}

} // namespace

int RawParseQuery(const Vqe::U8CString& text, std::shared_ptr<IVQDBSQLParser>& parser, Vqe::U8CString& tree,
                  Vqe::U8CString& message)
{
    message = Vqe::U8CString("OK!");
    if (!parser) {
        message = Vqe::U8CString("RawParseQuery: Invalid argument!");
        return -4;
    }
    parser->Init("");
    parser->set_Query(text.c_str());
    const int rc = parser->Parse(false);
    if (rc < 0) {
        std::shared_ptr<IVQDBErrorInfo> error;
        parser->get_LastError(error);
        // Without an error record the message still says that parsing failed.
        const Vqe::U8CString description = error ? ReadDescription(*error) : Vqe::U8CString("unknown error");
        message = Vqe::U8CString((std::string("Parser ERROR: line ") + description.c_str()).c_str());
        return rc;
    }
    parser->get_SQLTree(tree);
    return rc;
}

int VQDBParseObject(Vqe::U8CString text, Vqe::U8CString dbmsName, Vqe::U8CString& output)
{
    const DB_VERSION_INFO version = GetFullNameDbInfo(dbmsName, false).version;
    if (version.dbmsType == kVQDBUnknownDatabaseType) {
        output = Vqe::U8CString("<Error>Unknown Database</Error>");
        return 0;
    }
    std::shared_ptr<IVQDBDatabaseInfo2> database = std::make_shared<CVQDBDatabaseInfo>(version);
    std::shared_ptr<IVQDBSQLParser> parser;
    if (CreateParser(database, parser, "") < 0) {
        output = Vqe::U8CString("<Error>Can not create parser</Error>");
        return 0;
    }
    Vqe::U8CString message;
    if (RawParseQuery(text, parser, output, message) < 0)
        output = Vqe::U8CString("<Error>Can not parse sql</Error>");
    return 0;
}

int VQDBGetLexerMap(Vqe::U8CString text, Vqe::U8CString dbmsName, Vqe::U8CString mode, Vqe::U8CString& output)
{
    output = Vqe::U8CString();
    const DB_VERSION_INFO version = GetFullNameDbInfo(dbmsName, false).version;
    std::shared_ptr<IVQDBDatabaseInfo2> database = std::make_shared<CVQDBDatabaseInfo>(version);
    std::shared_ptr<IVQDBSQLParser> parser;
    if (CreateParser(database, parser, "") < 0)
        return 0;
    parser->Init(mode.c_str());
    parser->set_Query(text.c_str());
    if (parser->Parse(true) >= 0)
        parser->get_ColoringMap(output);
    return 0;
}

void VQDBGetUnexpectedTokens(const std::shared_ptr<IVQDBErrorInfo>& error, std::map<std::string, int>& tokens)
{
    if (!error)
        return;
    void* list = nullptr;
    error->get_ErrorList(&list);
    const auto* held = static_cast<const std::map<std::string, int>*>(list);
    if (held && held != &tokens)
        tokens = *held;
}

Vqe::U8CString VQDBGetConverterLastError(const std::shared_ptr<IVQDBErrorInfo>& error, bool detailed)
{
    if (!error)
        return Vqe::U8CString("OK!");
    long code = 0;
    error->get_Code(&code);
    const Vqe::U8CString description = ReadDescription(*error);
    const std::string text = description.c_str();
    if (code != 1) {
        const std::string out = detailed ? "\nError(conversion): " + text + "\n" : "Error: " + text;
        return Vqe::U8CString(out.c_str());
    }

    const char* failure = nullptr;
    int offset = 0;
    pcre* pattern = pcre_compile("^(\\d+)\\s+'([^']*)'([\\s\\S]*)\\z", 0, &failure, &offset, nullptr);
    int groups[12];
    const int matched =
        pattern ? pcre_exec(pattern, nullptr, text.data(), static_cast<int>(text.size()), 0, 0, groups, 12) : -1;
    if (pattern)
        pcre_free(pattern);
    if (matched < 4)
        return Vqe::U8CString("Converter: last error in the parser");
    const int line = std::stoi(text.substr(groups[2], groups[3] - groups[2]));
    const std::string token = text.substr(groups[4], groups[5] - groups[4]);
    const std::string rest = text.substr(groups[6], groups[7] - groups[6]);
    const std::string hint = "Solution: Try to comment/modify this line and restart the conversion; the log names the file and the "
                             "statement, and docs/limits.md what the converter does not read.";
    const std::string sentence = "line " + std::to_string(line) + " - unexpected token '" + token + "'\n" + rest + hint;
    const std::string out = detailed ? "\nError(parser): " + sentence + "\n" : "Parser error: " + sentence;
    return Vqe::U8CString(out.c_str());
}

Vqe::U8CString ConversionObjectLogName(const Vqe::U8CString& schema, const Vqe::U8CString& name)
{
    Vqe::U8CString s = schema;
    Vqe::U8CString n = name;
    s.Trim();
    n.Trim();
    if (s.IsEmpty())
        return Vqe::U8CString(Vqe::ControlCharactersEscaped(n.str()).c_str());
    return Vqe::U8CString(Vqe::ControlCharactersEscaped(s.str() + "." + n.str()).c_str());
}

bool VQDBDBSupportObjectP(int objectType, std::shared_ptr<IVQDBDatabaseInfo2> database)
{
    const DB_VERSION_INFO version = GetDbInfo(database);
    const auto type = version.dbmsType;
    auto oneOf = [type](std::initializer_list<std::int64_t> types) {
        for (const auto t : types)
            if (t == type)
                return true;
        return false;
    };
    switch (objectType) {
    case VQDB_DBO_SEQUENCE:
        return oneOf({0, 1, 2, 5, 7, 8, 9, 10, 11, 15, 32, 37, 39, 42, 130}) ||
               (type == VQDB_DB_SYBASE && (version.dbmsSubType == 1 || version.dbmsSubType == 2));
    case VQDB_DBO_SYNONYM:
        return oneOf({1, 5, 7, 8, 37, 42, 130}) ||
               (type == VQDB_DB_MSSQL && static_cast<std::uint64_t>(version.majorVersion) > 8);
    case VQDB_DBO_RULE:
    case VQDB_DBO_DEFAULT:
        return type == VQDB_DB_MSSQL;
    default:
        return true;
    }
}
