// The parser plug-in object: loads one grammar, configures its scanner from
// the source database, and turns query texts into serialised XML parse
// trees or colour maps.
#pragma once

#include <memory>
#include <string>

#include "encoding/PackedText.h"
#include "engine/VQGrammarParser.h"
#include "interfaces/IVQDBSQLParser.h"
#include "lexer/VQGrammarLexer.h"
#include "plugin/ParserSettings.h"
#include "runtime/rules/XsltResourceManager.h"

class Preprocessor;

class CVQDBSQLParser : public IVQDBSQLParser {
public:
    CVQDBSQLParser();
    ~CVQDBSQLParser() override;

    int Load(const char* grammarName) override;
    int Init(const char* mode) override;
    int set_DatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) override;
    int get_DatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) override;
    int set_Log(std::shared_ptr<ILog> log) override;
    int set_Query(const char* text) override;
    int Parse(bool showErrors) override;
    std::string FastParse() override;
    int get_SQLTree(Vqe::U8CString& tree) override;
    int get_ColoringMap(Vqe::U8CString& map) override;
    int set_ConvertingObject(std::shared_ptr<IVQDBObjectInfo> object) override;
    int get_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>& object) override;
    std::shared_ptr<UndefinedTokens> GetUndefinesTokens() override;
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) override;
    int set_ParserDevelopmentMode(bool on) override;
    std::string GetParsedXml() override;
    int ExecuteTree2Serial() override;
    int Tree2Serial(std::shared_ptr<IVQDBDatabaseInfo2> info, Vqe::U8CString& text) override;
    void TryParseWithOtherOpts(bool showErrors) override;
    bool IsParseHasErrors() override;
    void SetLastError() override;
    int CreateVQParserCmdParameterList(std::string& text, bool showErrors, unsigned long querySize) override;
    int CreateVQTranslatorCmdParameterList(std::string& text, int querySize) override;
    int take_SQLTree(Vqe::U8CString& tree) override;
    int set_PackTree(bool on) override;
    int take_PackedSQLTree(std::string& packed, std::uint64_t& bytes) override;

    // The database description as the parse run reads it (see
    // ParserSettings.h; set_DatabaseInfo hands the info's own view); an
    // empty pointer clears it. Answers as set_DatabaseInfo.
    int SetSettings(std::shared_ptr<ParserSettings> settings);
    // The converting object's source file path ("FilePath").
    void SetConvertingFilePath(const std::string& path) { m_strFilePath = path; }
    const ParserErrorRecord& LastError() const { return m_lastError; }
    // The folder of this object's private files ("VQParserCmd.cfg"), made
    // on first need; empty before.
    const std::string& RunFolder() const { return m_strRunFolder; }

    // A long script is parsed in pieces of about this size (ParseInPieces):
    // a piece's entries and serial form are some 80 bytes a byte. A test
    // sets it small, to cut a short text at many statements.
    static constexpr size_t kPieceBytes = size_t(64) << 10;
    void SetPieceBytes(size_t bytes) { m_nPieceBytes = bytes; }

    static int ExtractLineNumber(const std::string& message);
    static void GetErrorPlace(uint64_t line, const std::string& query, std::string& place);

private:
    int ExecuteParsing(bool showErrors);
    int ExecuteParsingInternal(bool showErrors);
    int ExecuteParsingColoring(bool showErrors);
    int PrepareToParse();
    // True when the retry parsed without errors (its tree is serialised).
    bool RetryWithOtherOpts(bool showErrors);
    void replaceXmlHeader();
    // Writes the serial form from the entries into m_strPacked as it goes;
    // false, nothing packed, where the writer cannot take the tree.
    bool PackSerialForm(size_t bytes);
    // Parses a long script of a dialect whose statements a client parts,
    // in pieces of whole statements, one after another, each piece's
    // serial form packed and its entries released before the next: the
    // memory of a parse does not grow with the script. The errors are the
    // pieces' together, at the script's lines. False, nothing packed, where
    // the script is to be parsed whole: it is short, a piece fails, or a
    // piece's tree is not a list of statements.
    bool ParseInPieces();
    // A piece's parse alone: its entries stay at hand for its serial form,
    // written once the piece is taken (ParseInPieces), and released then.
    bool ParsePieceTree(const std::string& piece, int& state, int& line);
    void SetLastError(int64_t code, const char* description, const char* native,
                      const std::multimap<uint64_t, std::string>* errors);
    void InstallLastError(ParserErrorRecord record);
    void UpdateWarningsInfo();
    void FillLexerOptions();
    int DbmsType() const;
    vqparser::CSQLGrammarLexer& ColoringLexer();
    bool WriteCommandConfig(const std::string& content);

    std::shared_ptr<vqparser::CSQLGrammarLexer> m_pLexer;
    std::shared_ptr<vqparser::CSQLGrammarParser> m_pParser;
    std::unique_ptr<vqparser::CSQLGrammarLexer> m_pColoringLexer;
    // Init set up the lexers: the colouring one is set up when it is made.
    bool m_bColoringLexerCreated = false;
    std::shared_ptr<IVQDBDatabaseInfo2> m_pDatabaseInfo;
    std::shared_ptr<ParserSettings> m_pSettings;
    std::shared_ptr<IVQDBObjectInfo> m_pConvertingObject;
    ParserErrorRecord m_lastError;
    std::shared_ptr<IVQDBErrorInfo> m_pLastErrorObject;
    std::string m_strQuery;
    // The text as the caller gave it, which only a later Parse reads again
    // (a long one packed); m_strQuery is its formatted form.
    Vqe::KeptText m_originalQuery;
    // m_strQuery still holds the caller's text as it was given.
    bool m_bQueryAsGiven = false;
    std::string m_strResult;
    // Where the caller asked for it, the serial form of the last parse is
    // packed here instead of standing in m_strResult (then empty).
    bool m_bPackTree = false;
    // The last parse left its tree text unwritten (the parser's
    // m_bDeferTreeText): m_strResult is empty, the entries are at hand.
    bool m_bTextDeferred = false;
    // The last parse was made in pieces (ParseInPieces): its serial form
    // is packed in m_strPacked.
    bool m_bPiecesPacked = false;
    size_t m_nPieceBytes = kPieceBytes;
    std::string m_strPacked;
    std::uint64_t m_nPackedBytes = 0;
    // Why the last tree-to-serial pass failed, when it says more than that.
    std::string m_strSerialError;
    std::string m_strFilePath;
    std::string m_strGrammarName;
    std::string m_strRunFolder;
    bool m_bColoring = false;
    bool m_bComment = false;
    std::shared_ptr<ILog> m_pLog;
    bool m_bVaryingParsing = false;
    bool m_bResourcesDefined = false;
    bool m_bPatternTool = false;
    bool m_bInRetry = false;
    // The parser still holds the tree that m_strResult is the text of: the
    // tree-to-serial pass writes the serial form from it.
    bool m_bTreeAtHand = false;
    void ReleaseTree();
    std::shared_ptr<Preprocessor> m_pPreprocessor;
    XsltResourceManager* m_pResources;
};
