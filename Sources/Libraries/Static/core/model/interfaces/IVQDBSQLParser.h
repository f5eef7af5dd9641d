// The parser plug-in's interface: one object parses source text of one
// grammar into the XML parse tree. Created through the creation object
// "CreateInstanceIVQDBSQLParser" of libVQParser (PluginHelpers::CreateParser).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "strings/U8CString.h"

class IVQDBDatabaseInfo2;
class IVQDBObjectInfo;
class IVQDBErrorInfo;
class ILog;

class IVQDBSQLParser {
public:
    using UndefinedTokens = std::map<std::string, std::string>;

    virtual ~IVQDBSQLParser() = default;
    virtual int Load(const char* grammarName) = 0;
    virtual int Init(const char* mode) = 0;
    virtual int set_DatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) = 0;
    virtual int get_DatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) = 0;
    virtual int set_Log(std::shared_ptr<ILog> log) = 0;
    // The text of the next Parse; a null text keeps the one given before.
    // Either way the last result (tree text, colour map) is released.
    virtual int set_Query(const char* text) = 0;
    virtual int Parse(bool showErrors) = 0;
    virtual std::string FastParse() = 0;
    virtual int get_SQLTree(Vqe::U8CString& tree) = 0;
    virtual int get_ColoringMap(Vqe::U8CString& map) = 0;
    virtual int set_ConvertingObject(std::shared_ptr<IVQDBObjectInfo> object) = 0;
    virtual int get_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>& object) = 0;
    virtual std::shared_ptr<UndefinedTokens> GetUndefinesTokens() = 0;
    virtual int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) = 0;
    virtual int set_ParserDevelopmentMode(bool on) = 0;
    virtual std::string GetParsedXml() = 0;
    virtual int ExecuteTree2Serial() = 0;
    virtual int Tree2Serial(std::shared_ptr<IVQDBDatabaseInfo2> info, Vqe::U8CString& text) = 0;
    virtual void TryParseWithOtherOpts(bool showErrors) = 0;
    virtual bool IsParseHasErrors() = 0;
    virtual void SetLastError() = 0;
    virtual int CreateVQParserCmdParameterList(std::string& text, bool showErrors, unsigned long querySize) = 0;
    virtual int CreateVQTranslatorCmdParameterList(std::string& text, int querySize) = 0;
    // The tree text of the last Parse, as get_SQLTree gives it, handed over:
    // the parser holds none of it after, as after set_Query(nullptr). A
    // script's tree text is some twenty bytes a source byte; a copy would
    // stand beside the parser's own until the parser let it go.
    virtual int take_SQLTree(Vqe::U8CString& tree) = 0;
    // Whether the next Parse packs the tree text it writes (one zstd
    // stream, Vqe::TextPacker) as it writes it, so that the text never
    // stands whole beside the parser's tree; a parse whose tree the parser
    // cannot write so holds its text as before.
    virtual int set_PackTree(bool on) = 0;
    // The packed tree text of the last Parse and the bytes it holds, handed
    // over as take_SQLTree hands the text; 1, nothing handed, where the
    // last Parse holds its tree as text (take_SQLTree gives it).
    virtual int take_PackedSQLTree(std::string& packed, std::uint64_t& bytes) = 0;
};
