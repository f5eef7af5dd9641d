// Token model of the C-style macro preprocessor.
//
// The preprocessor has to give back the source with its layout intact, so a
// token list holds, next to the language's tokens, layout tokens for runs of
// spaces, runs of tabs and line continuations. Writing a list back
// (TokenList::ToFile) places every token on its source line and takes the
// blanks between tokens from the layout tokens.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace MacroPreprocessorChecker {
namespace internal {

// A position in one of the files of a preprocessing run. Lines count from 1;
// every character (a tab too) counts one column.
class Location {
public:
    explicit Location(std::vector<std::string>* files) : files(files) {}
    Location(const Location& other) = default;
    // Keeps its own file table: locations of one run share one table anyway,
    // and a list's positions must not start pointing into another run's.
    Location& operator=(const Location& other)
    {
        fileIndex = other.fileIndex;
        line = other.line;
        col = other.col;
        return *this;
    }

    bool operator==(const Location& other) const
    {
        return fileIndex == other.fileIndex && line == other.line && col == other.col;
    }
    bool operator!=(const Location& other) const { return !(*this == other); }
    bool sameline(const Location& other) const { return fileIndex == other.fileIndex && line == other.line; }
    const std::string& file() const;
    // Moves the position over `text`. Only a carriage return starts a new
    // line: token texts never hold one (the tokenizer folds every line end
    // into a line feed), so line feeds inside comments and continued literals
    // keep the logical line, which both the tokenizer and ToFile rely on.
    void adjust(const std::string& text);

    std::vector<std::string>* files;
    unsigned fileIndex = 0;
    unsigned line = 1;
    unsigned col = 0;

    static const std::string emptyFileName;
};

class Token {
public:
    Token(const std::string& text, const Location& location, bool hiddenInOutput);
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    virtual Token* getCopy() const;
    virtual ~Token() = default;
    virtual const std::string& strToFile() const { return text; }
    virtual bool IsNextLineToken() const { return false; }
    virtual bool IsHidenForHuman() const { return false; }
    virtual bool SkipWhenNextOrPrev() const { return false; }

    // Recomputes op, isComment, isName and isNumber from text.
    void flags();
    void setText(const std::string& newText)
    {
        text = newText;
        flags();
    }

    // Significant neighbours: layout tokens are invisible to the language.
    Token* nextSkip() const;
    Token* previousSkip() const;

    std::string macroName;
    char op = 0;
    bool isComment = false;
    bool isName = false;
    bool isNumber = false;
    Location location;
    bool hiddenInOutput;
    Token* previous = nullptr;
    Token* next = nullptr;
    std::string text;
};

// A run of spaces on one line. The other layout kinds derive from it.
class TokenSpaces : public Token {
public:
    TokenSpaces(const Location& start, const Location& end, bool hiddenInOutput, const std::string& text = "_SPACE_");
    Token* getCopy() const override;
    const std::string& strToFile() const override { return fileText; }
    bool SkipWhenNextOrPrev() const override { return true; }

    // What ToFile writes. The tokenizer stores the characters it read, so that
    // form feeds and other control characters counted as blanks survive.
    std::string fileText;
    int lineDelta;
    int colDelta;
    Location start;
    Location end;
};

class TokenTabs : public TokenSpaces {
public:
    TokenTabs(const Location& start, const Location& end, bool hiddenInOutput);
    Token* getCopy() const override;
};

// A backslash at the end of a line: the next physical line continues the
// logical one, so ToFile must not count the line feed it writes.
class TokenSlash : public TokenSpaces {
public:
    TokenSlash(const Location& start, const Location& end, bool hiddenInOutput);
    Token* getCopy() const override;
    bool IsNextLineToken() const override { return true; }
    bool IsHidenForHuman() const override { return true; }
};

// A line break standing for a continuation. Expansions write continuations
// of a value as blanks instead, so that no line is added to the text.
class TokenNewString : public TokenSpaces {
public:
    TokenNewString(const Location& start, const Location& end, bool hiddenInOutput);
    Token* getCopy() const override;
    bool IsNextLineToken() const override { return true; }
};

// The end of a text that ends in line breaks. Without it the line breaks
// after the last token (and lines dropped at the end, such as a closing
// #endif) would vanish from the written text. It is significant (not a layout
// token) so that the checker's line skipping cannot step over it; its text is
// empty, so it writes nothing but the line feeds in front of it.
class TokenEndOfText : public Token {
public:
    TokenEndOfText(const Location& location, bool hiddenInOutput) : Token(std::string(), location, hiddenInOutput) {}
    Token* getCopy() const override;
};

struct ErorrOutput {
    enum Kind : int32_t {
        ErrorDirective = 0,
        WarningDirective = 1,
        MissingHeader = 2,
        IncludeNestedTooDeeply = 3,
        SyntaxError = 4,
        Portability = 5,
        UnhandledCharError = 6,
        ExplicitIncludeNotFound = 7,
    };
    ErorrOutput(int32_t kind, const Location& location, const std::string& message)
        : kind(kind), location(location), message(message)
    {
    }
    int32_t kind;
    Location location;
    std::string message;
};

using OutputList = std::list<ErorrOutput>;

// The largest line number a line marker may set (C's limit for #line).
constexpr unsigned long long kMaxLineNumber = 2147483647ULL;
// Blank lines ToFile may write beyond the line ends of the source text when
// line markers move the numbering ahead. A marker's jump is padded with
// blank lines so that the text after it lands on its numbered line; once
// the budget (the source's line ends plus this) is spent, each further jump
// gets a single line end. So the output holds at most this many line ends
// more than twice the source's, whatever the markers say.
constexpr std::uint64_t kMaxLinePadding = 10000;

class TokenList {
public:
    explicit TokenList(std::vector<std::string>* files);
    TokenList(std::istream& stream, std::vector<std::string>* files, const std::string& filename, OutputList* errorList,
              bool hiddenInOutput);
    TokenList(const TokenList& other);
    TokenList(TokenList&& other) noexcept;
    TokenList& operator=(const TokenList& other);
    TokenList& operator=(TokenList&& other) noexcept;
    virtual ~TokenList();

    bool empty() const { return front == nullptr; }
    void push_back(Token* token);
    void deleteToken(Token* token);
    void clear();
    // Moves every token of `other` to the end of this list.
    void takeTokens(TokenList& other);
    unsigned fileIndex(const std::string& name);
    bool ToFile(std::ostream& stream) const;

    // Tokenizer.
    void readfile(std::istream& stream, const std::string& filename, OutputList* errorList, bool hiddenInOutput);
    std::string readUntil(std::istream& stream, const Location& location, char startChar, char endChar,
                          OutputList* errorList, unsigned bom);
    std::string lastLine(int maxTokens = 100000) const;
    void lineDirective(unsigned fileIndex, unsigned line, Location* location);

    // Operator combination.
    void combineOperators();

    // Constant folding of #if conditions.
    void constFold();
    void constFoldUnaryNotPosNeg(Token* start);
    void constFoldMulDivRem(Token* start);
    void constFoldAddSub(Token* start);
    void constFoldShift(Token* start);
    void constFoldComparison(Token* start);
    void constFoldEquality(Token* start);
    void constFoldBitwise(Token* start);
    void constFoldLogicalAnd(Token* start);
    void constFoldLogicalOr(Token* start);
    void constFoldQuestionOp(Token** start);

    Token* front = nullptr;
    Token* back = nullptr;
    std::vector<std::string>* files;
    // Line ends of the source text read into the list (ToFile's measure of
    // how many blank lines its text can need).
    std::uint64_t lineEnds = 0;
};

// Alternative operator words ("not", "bitand", ...) in operator position.
bool isAlternativeUnaryOp(const Token* token, const std::string& alt);
bool isAlternativeBinaryOp(const Token* token, const std::string& alt);

std::string escapeString(const std::string& text);
void portabilityBackslash(OutputList* errorList, std::vector<std::string>* files, const Location& location);
long long stringToLL(const std::string& text);
std::string toString(long long value);
std::string toString(int value);

extern const std::string COMPL, NOT, NOTEQ, BITAND, BITOR, XOR, AND, OR, DEFINE, UNDEF, INCLUDE, ERROR, WARNING, IF,
    IFDEF, IFNDEF, DEFINED, ELSE, ELIF, ENDIF, PRAGMA, ONCE;

}  // namespace internal

extern const std::string INCLUDE;
extern const char* const altopData[8];
extern const std::set<std::string> altop;

}  // namespace MacroPreprocessorChecker
