// The grammar parser: the LALR(1) engine made concrete for one language.
//
// Loads the tables, actions and token numbers of the grammar's Parser folder,
// reads its tokens from the grammar lexer, and builds the XML parse tree in
// its interpreted reduction actions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/VQYYParser.h"
#include "grammar/VQGrammarKeeper.h"
#include "tree/ParserNode.h"
#include "tree/SerialForm.h"

namespace boost::program_options {
class variables_map;
}

namespace vqparser {

class CSQLGrammarLexer;

class CSQLGrammarParserImplementation {
public:
    void set_Query(const std::string& text);
    void set_DevelopmentMode(bool on) { m_bDevelopmentMode = on; }
    // The text being parsed. The scanner reads the same one instead of a
    // copy of its own when it is given the same text (SharedQuery).
    const std::string& Query() const { return *m_pQuery; }
    const std::shared_ptr<const std::string>& SharedQuery() const { return m_pQuery; }
    // The places of the text's line feeds, found once per text: a script
    // of many statements the grammar does not know reports each one's
    // lines, and a scan from the text's start for each would cost the
    // script's length per statement.
    const std::vector<size_t>& LineFeeds() const;

    std::string m_strLastError;
    std::string m_strResult;
    bool m_bDevelopmentMode = false;
    bool m_bShowErrors = true;
    std::multimap<uint64_t, std::string> m_mapErrors;

private:
    std::shared_ptr<const std::string> m_pQuery = std::make_shared<const std::string>();
    mutable std::vector<size_t> m_lineFeeds;
    mutable bool m_bLineFeedsFound = false;
};

class CSQLGrammarParser : public yyBisonParser {
public:
    // The deepest the parse stack may grow (bison's YYMAXDEPTH): a text
    // nested deeper fails as a syntax error instead of exhausting memory.
    static constexpr uint64_t kMaxStackDepth = 10000;

    CSQLGrammarParser();
    CSQLGrammarParser(const char* moduleName, bool patternTool);
    explicit CSQLGrammarParser(const boost::program_options::variables_map& options);
    ~CSQLGrammarParser() override;

    void Initialize() { m_pLexer = nullptr; }
    int yycreate(CSQLGrammarLexer* lexer);
    void yytables(const char* moduleName, bool patternTool);
    bool HasErrors() const { return !m_Implementation.m_mapErrors.empty(); }
    void CleanUp();
    void yyinitdebug(std::string& folder);

    void CreateNodeExt(const std::string& name, int count);
    void CreateErrorNodeExt(const std::string& name, int count, int errorIndex);
    // The same with the element's tag numbered (the decoded actions number
    // theirs once, at load).
    void CreateNodeTags(uint32_t tag, int count);
    void CreateErrorNodeTags(uint32_t tag, int count, int errorIndex);

    // Token numbers by name; a missing name is added with 0 (end of input).
    int TokenNumber(const std::string& name);
    // Changes whenever the token numbers are loaded afresh: a number kept
    // from an earlier look-up holds only while it stays the same.
    uint64_t DefinesGeneration() const { return m_nDefinesGeneration; }
    TreePool& Tree() { return m_tree; }
    // The serial form of the tree the last parse wrote into its result,
    // from its entries (tree/SerialForm.h); false where the stylesheets
    // must run over the result text instead.
    // expectedBytes, the size of the tree text, sizes the serial text's
    // room at once (a growing string would hold up to twice its bytes).
    // With a spill, the text goes to it in pieces (tree/SerialForm.h).
    bool WriteSerialForm(std::string& out, size_t expectedBytes = 0, const SerialSpill& spill = {});
    // Whether the entries of the last parse are those its tree text was
    // written from, so that they can write the serial form, or the text
    // again (WriteTreeText: the bytes the parse wrote into its result).
    bool EntriesAtHand() const;
    bool WriteTreeText(std::string& out, size_t expectedBytes) const;
    // Releases every entry of the last parse (its tree text is already
    // written into the result, or the parse failed).
    void ReleaseParseMemory();
    // Whether the root's reduction leaves the tree text unwritten (the
    // result empty), for a caller that writes the serial form from the
    // entries and would only drop the text: the text of a script's tree is
    // some fifty bytes a source byte, and it stood beside the entries.
    // WriteTreeText writes it where it is needed after all.
    bool m_bDeferTreeText = false;
    // The bytes of the tree text the last root reduction wrote or left
    // unwritten.
    size_t TreeTextBytes() const { return m_nTreeTextBytes; }
    // A script parsed in pieces reports its errors as the whole would: each
    // piece's lines are numbered as the whole's, and shown from it; the
    // whole's first error goes to the log, the others to the trace; the
    // count of them all is given once, after the last piece
    // (ReportErrorCount). A piece's reports wait until the piece is taken
    // (TakePieceReports), and the taken ones until every piece is
    // (EndPieceReports with true): one parsed again with the next piece,
    // or pieces given up for the whole, report nothing, so the whole's
    // parse reports each error once. Holds from BeginPieceReports to
    // EndPieceReports; the whole stays unchanged in between.
    void BeginPieceReports(std::string_view whole);
    void TakePieceReports();
    void DropPieceReports() { m_pieceReports.held.clear(); }
    void EndPieceReports(bool allTaken);
    // The count of a parse's errors and the text they are in, to the log
    // and the trace, as the root's reduction gives them.
    void ReportErrorCount(size_t errors, std::string_view text);

    CSQLGrammarParserImplementation m_Implementation;
    CSQLGrammarLexer* m_pLexer = nullptr;
    VQDBGrammarKeeper::DefinesMap m_mapDefines;
    ActionsTable m_mapActions;
    std::string m_strModuleName;
    bool m_bPatternTool = false;

    void yyset_last_error(const char* text) override;

protected:
    void yylvaltostack() override;
    void yylvalafterror() override;
    void yyvaltostack() override;
    void yystacktoval(int offset) override;
    void yyshift_attributes(size_t n) override;
    void yypop_attributes(int n) override;
    void yycopy_attributes(ParserNode* target, const ParserNode* source, size_t n) override;
    ParserNode* yynewattribute(size_t n) override;
    void yydeleteattribute(ParserNode* array) override;
    void yyerror(const char* text) override;
    void yyaction(int rule) override;
    int yygettoken() override;
    void yysyntaxerror() override;
    int yyexhausted() override;

private:
    void CheckTables(const std::string& folder);
    void CreateNode(ParserNode& target, const ParserNode& child, int32_t& lastChildEnd, int32_t errorPosition,
                    bool reportToLog);
    void addRootSpaces(ParserNode& root);
    void InlineErrorReport(const ParserNode& child, const std::string& gap, bool reportToLog);
    std::string CodeLines(uint64_t line) const;
    // Where a report goes; kFirstError to the log if it is the first of
    // the script's errors (and errors are shown), to the trace otherwise.
    enum class ReportTo { kLog, kTrace, kErrorStream, kFirstError };
    void Report(ReportTo to, std::string text);
    struct PieceReports {
        bool active = false;
        std::string_view whole;
        std::vector<size_t> feeds;
        bool firstLogged = false;
        std::vector<std::pair<ReportTo, std::string>> held;
        std::vector<std::pair<ReportTo, std::string>> taken;
    };
    PieceReports m_pieceReports;
    void CloseNode(ParserNode& node, uint32_t tag);

    TreePool m_tree;
    // The tag of the root element "SQL", whose reduction writes the tree.
    uint32_t m_nRootTag = m_tree.Name("SQL");
    // The document element the last root reduction wrote, and the entry
    // count then: entries made after it (more reductions) may have
    // spliced its lists, and the written text no longer shows them.
    uint32_t m_nDocumentEntry = kNoEntry;
    size_t m_nEntriesAtDocument = 0;
    size_t m_nTreeTextBytes = 0;
    uint64_t m_nDefinesGeneration = 0;

    // A rule's actions decoded once at load.
    struct NodeAction {
        enum Kind { kNode, kErrorNode, kBegin } kind = kNode;
        std::string name;
        uint32_t tag = 0;
        int count = 0;
        int errorIndex = 0;
    };
    struct RuleAction {
        bool present = false;
        std::vector<NodeAction> actions;
    };
    void DecodeActions(const std::string& folder);
    std::vector<RuleAction> m_decodedActions;
};

// Writes to standard error only inside the stand-alone parse tool.
void WriteMessageToErrorStream(const std::string& message);

} // namespace vqparser
