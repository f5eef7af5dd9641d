// The core's way to the SQL parser plug-in and to the converter plug-in's
// results: which grammar module serves a DBMS, making and setting up a
// parser for a database description, parsing one text into the parse tree
// or the colouring map, the messages of a converter's last error, the log
// name of a converted object, and which object types a DBMS supports.
#pragma once

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "strings/U8CString.h"

#include <map>
#include <memory>
#include <string>

class IVQDBSQLParser;

Vqe::U8CString GetParserModuleName(DB_VERSION_INFO version);

// 0 with the pointer holding a parser set up for the database; -4 for an
// empty database, -1 when the plug-in cannot be loaded, else the failing
// step's code. A parser already held is kept when it accepts the database.
// `failure`, when given, receives why the grammar's files did not load (the
// file and the fault), when they say.
int CreateParser(std::shared_ptr<IVQDBDatabaseInfo2> database, std::shared_ptr<IVQDBSQLParser>& parser,
                 const char* options, std::string* failure = nullptr);
// The Parse result, or -4 without a parser; message "OK!" or the failure.
int RawParseQuery(const Vqe::U8CString& text, std::shared_ptr<IVQDBSQLParser>& parser, Vqe::U8CString& tree,
                  Vqe::U8CString& message);

// The parse tree of the text for the DBMS of that full name, or an
// "<Error>...</Error>" element; always 0.
int VQDBParseObject(Vqe::U8CString text, Vqe::U8CString dbmsName, Vqe::U8CString& output);
// The colouring ("-cl") or block ("-cb") map of the text; empty on failure.
int VQDBGetLexerMap(Vqe::U8CString text, Vqe::U8CString dbmsName, Vqe::U8CString mode, Vqe::U8CString& output);

// Over an error record (what a converter's get_LastError hands out).
void VQDBGetUnexpectedTokens(const std::shared_ptr<IVQDBErrorInfo>& error, std::map<std::string, int>& tokens);
Vqe::U8CString VQDBGetConverterLastError(const std::shared_ptr<IVQDBErrorInfo>& error, bool detailed);

template <class Converter>
concept VQDBHasLastError = requires(Converter& converter, std::shared_ptr<IVQDBErrorInfo>& error) {
    converter.get_LastError(error);
};

// Over a converter: its last error record.
template <VQDBHasLastError Converter>
void VQDBGetUnexpectedTokens(const std::shared_ptr<Converter>& converter, std::map<std::string, int>& tokens)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    if (converter)
        converter->get_LastError(error);
    VQDBGetUnexpectedTokens(error, tokens);
}

template <VQDBHasLastError Converter>
Vqe::U8CString VQDBGetConverterLastError(const std::shared_ptr<Converter>& converter, bool detailed)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    if (converter)
        converter->get_LastError(error);
    return VQDBGetConverterLastError(error, detailed);
}

// An object as the log, the progress lines and the report name it: "schema.name",
// or the name alone where there is no schema (SQLite's tables, a file's), its
// control characters shown escaped so that a name cannot write a line of its own.
Vqe::U8CString ConversionObjectLogName(const Vqe::U8CString& schema, const Vqe::U8CString& name);
bool VQDBDBSupportObjectP(int objectType, std::shared_ptr<IVQDBDatabaseInfo2> database);
