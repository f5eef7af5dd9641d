/*
 * Holds a source text as a doubly linked list of tokens and writes it back with its lines in
 * place. Tokens derive their flags from their text, while layout tokens keep the characters to
 * write in fileText, apart from that text. A list owns its tokens through front and back and
 * deletes them in clear(), so the moving methods empty their source. ToFile gets line breaks from
 * the token line numbers and counts the line feeds inside written text so that they are not
 * written twice.
 */
#include "macro/Token.h"

#include <algorithm>
#include <ostream>

namespace MacroPreprocessorChecker {

const std::string INCLUDE = "include";
const char* const altopData[8] = {"and", "or", "bitand", "bitor", "compl", "not", "not_eq", "xor"};
// The end pointer is one past the last word, so a new word changes the 8 here, in the array's
// definition and in the header.
const std::set<std::string> altop(&altopData[0], &altopData[8]);

namespace internal {

const std::string COMPL = "compl";
const std::string NOT = "not";
const std::string NOTEQ = "not_eq";
const std::string BITAND = "bitand";
const std::string BITOR = "bitor";
const std::string XOR = "xor";
const std::string AND = "and";
const std::string OR = "or";
const std::string DEFINE = "define";
const std::string UNDEF = "undef";
const std::string INCLUDE = "include";
const std::string ERROR = "error";
const std::string WARNING = "warning";
const std::string IF = "if";
const std::string IFDEF = "ifdef";
const std::string IFNDEF = "ifndef";
const std::string DEFINED = "defined";
const std::string ELSE = "else";
const std::string ELIF = "elif";
const std::string ENDIF = "endif";
const std::string PRAGMA = "pragma";
const std::string ONCE = "once";

// file() returns a reference, so its fallback has to be an object that outlives the call.
const std::string Location::emptyFileName;

const std::string& Location::file() const
{
    // A null table or an index past its end gives the empty name instead of an out-of-range
    // access.
    return (files && fileIndex < files->size()) ? (*files)[fileIndex] : emptyFileName;
}

void Location::adjust(const std::string& text)
{
    if (text.find_first_of("\r\n") == std::string::npos) {
        col += static_cast<unsigned>(text.size());
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        ++col;
        if (text[i] == '\r') {
            ++line;
            col = 1;
            // Steps over the line feed of a CR LF pair, which would otherwise add a column to the
            // new line.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
}

namespace {
// C-locale classification, independent of the process's global locale.
bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

Token::Token(const std::string& text, const Location& location, bool hiddenInOutput)
    : location(location), hiddenInOutput(hiddenInOutput), text(text)
{
    flags();
}

// Has to run after each change of text, because the parser tests these fields and not the
// characters. The texts of layout tokens start with an underscore and so set isName; look at
// neighbours through nextSkip or previousSkip before testing it.
void Token::flags()
{
    const char first = text.empty() ? '\0' : text[0];
    isName = isAsciiAlpha(first) || first == '_' || first == '$';
    isComment = text.size() > 1 && first == '/' && (text[1] == '/' || text[1] == '*');
    // A minus with a digit behind it is one number: `-5` has isNumber set and op 0, while a lone
    // `-` has op '-' and is no number.
    isNumber = isAsciiDigit(first) || (text.size() > 1 && first == '-' && isAsciiDigit(text[1]));
    // Set for a one-character text of whatever kind, so the name `x` has op 'x' as well.
    op = (text.size() == 1) ? first : '\0';
}

// The caller owns the copy, which is in no list yet. The flags are derived again from text;
// macroName is not carried over.
Token* Token::getCopy() const { return new Token(text, location, hiddenInOutput); }

// Null when only layout, or nothing, follows.
Token* Token::nextSkip() const
{
    Token* tok = next;
    while (tok && tok->SkipWhenNextOrPrev())
        tok = tok->next;
    return tok;
}

Token* Token::previousSkip() const
{
    Token* tok = previous;
    while (tok && tok->SkipWhenNextOrPrev())
        tok = tok->previous;
    return tok;
}

TokenSpaces::TokenSpaces(const Location& start, const Location& end, bool hiddenInOutput, const std::string& text)
    : Token(text, start, hiddenInOutput),
      lineDelta(static_cast<int>(end.line) - static_cast<int>(start.line)),
      colDelta(static_cast<int>(end.col) - static_cast<int>(start.col)),
      start(start),
      end(end)
{
    // A run from column 3 to column 7 gets four spaces. An end column at or before the start gives
    // an empty text rather than a huge unsigned count.
    fileText.assign(colDelta > 0 ? static_cast<std::size_t>(colDelta) : 0U, ' ');
}

namespace {

// Copies keep the written characters: a copied line must look like the
// source line it came from. T is made from made, then given the text.
template <class T, class... Made>
Token* CopyKeepingText(const T& token, const Made&... made)
{
    auto* copy = new T(made...);
    copy->fileText = token.fileText;
    return copy;
}

} // namespace

Token* TokenSpaces::getCopy() const { return CopyKeepingText(*this, start, end, hiddenInOutput, text); }

TokenTabs::TokenTabs(const Location& start, const Location& end, bool hiddenInOutput)
    : TokenSpaces(start, end, hiddenInOutput, "_TABS_")
{
    // The base constructor has already sized the text to the columns, so only the characters
    // change.
    for (char& c : fileText)
        c = '\t';
}

Token* TokenTabs::getCopy() const { return CopyKeepingText(*this, start, end, hiddenInOutput); }

TokenSlash::TokenSlash(const Location& start, const Location& end, bool hiddenInOutput)
    : TokenSpaces(start, end, hiddenInOutput, "_SLASH_")
{
    // The default for a continuation built without source text; the tokenizer puts the blanks it
    // read between the two characters.
    fileText = "\\\n";
}

Token* TokenSlash::getCopy() const { return CopyKeepingText(*this, start, end, hiddenInOutput); }

TokenNewString::TokenNewString(const Location& start, const Location& end, bool hiddenInOutput)
    : TokenSpaces(start, end, hiddenInOutput, "_NewString_")
{
    fileText = "\n";
}

Token* TokenNewString::getCopy() const { return new TokenNewString(start, end, hiddenInOutput); }

Token* TokenEndOfText::getCopy() const { return new TokenEndOfText(location, hiddenInOutput); }

TokenList::TokenList(std::vector<std::string>* files) : files(files) {}

TokenList::TokenList(std::istream& stream, std::vector<std::string>* files, const std::string& filename,
                     OutputList* errorList, bool hiddenInOutput)
    : files(files)
{
    // files must be set before this call, since reading enters the file name into that table.
    readfile(stream, filename, errorList, hiddenInOutput);
}

TokenList::TokenList(const TokenList& other) : files(other.files) { *this = other; }

TokenList::TokenList(TokenList&& other) noexcept : front(other.front), back(other.back), files(other.files)
{
    // Two lists holding the same tokens would both delete them.
    other.front = other.back = nullptr;
}

TokenList::~TokenList() { clear(); }

// A copy keeps the first token whatever it is and then only significant
// tokens: definitions copied this way are compared and expanded, not written.
TokenList& TokenList::operator=(const TokenList& other)
{
    // clear() below would delete the very tokens that are about to be copied.
    if (this == &other)
        return *this;
    clear();
    for (const Token* tok = other.front; tok; tok = tok->next) {
        if (tok == other.front || !tok->SkipWhenNextOrPrev())
            push_back(tok->getCopy());
    }
    return *this;
}

TokenList& TokenList::operator=(TokenList&& other) noexcept
{
    if (this == &other)
        return *this;
    clear();
    front = other.front;
    back = other.back;
    other.front = other.back = nullptr;
    return *this;
}

// Takes ownership. The token must not be null or belong to another list, and its next must be
// null, as it is not reset here.
void TokenList::push_back(Token* token)
{
    token->previous = back;
    if (!front)
        front = token;
    else
        back->next = token;
    back = token;
}

// Accepts null, which lets a caller pass back on an empty list. The token has to be in this list,
// because the ends are compared with this list's own front and back.
void TokenList::deleteToken(Token* token)
{
    if (!token)
        return;
    Token* prev = token->previous;
    Token* nxt = token->next;
    if (prev)
        prev->next = nxt;
    if (nxt)
        nxt->previous = prev;
    if (front == token)
        front = nxt;
    if (back == token)
        back = prev;
    delete token;
}

void TokenList::clear()
{
    back = nullptr;
    while (front) {
        Token* nxt = front->next;
        delete front;
        front = nxt;
    }
}

void TokenList::takeTokens(TokenList& other)
{
    // Going on with an empty list would set back to null while front still holds tokens.
    if (!other.front)
        return;
    if (!front) {
        front = other.front;
    } else {
        back->next = other.front;
        other.front->previous = back;
    }
    back = other.back;
    other.front = other.back = nullptr;
}

// The same name gives the same index; a new one is appended, so indices handed out earlier stay
// valid.
unsigned TokenList::fileIndex(const std::string& name)
{
    for (std::size_t i = 0; i < files->size(); ++i) {
        if ((*files)[i] == name)
            return static_cast<unsigned>(i);
    }
    files->push_back(name);
    return static_cast<unsigned>(files->size() - 1);
}

bool TokenList::ToFile(std::ostream& stream) const
{
    Location out(files);
    out.line = 1;
    out.col = 0;
    unsigned hiddenLines = 0;
    // Lines of the numbering the output passed over without writing them:
    // the part of a line marker's jump beyond the padding budget.
    std::int64_t skipped = 0;
    std::uint64_t budget = lineEnds + kMaxLinePadding;
    for (const Token* tok = front; tok; tok = tok->next) {
        // Lines of hidden tokens are made up for by the next visible token, whose gap is measured
        // from the last line written.
        if (tok->hiddenInOutput)
            continue;
        const std::int64_t at = static_cast<std::int64_t>(out.line) + hiddenLines + skipped;
        // Signed, because a token may lie behind the position already reached; it is then written
        // without a line end.
        const std::int64_t line = tok->location.line;
        if (line > at) {
            // At least one line end whatever the budget, so that no two
            // lines of the source are ever joined.
            const std::uint64_t gap = static_cast<std::uint64_t>(line - at);
            // With 5 source line ends the budget is 10005. A jump of 20000 lines writes 10005 and
            // skips 9995; a later gap of 3 writes 1 and skips 2.
            const std::uint64_t padding = std::max<std::uint64_t>(std::min(gap, budget), 1);
            budget -= std::min(budget, padding);
            for (std::uint64_t i = 0; i < padding; ++i)
                stream << '\n';
            out.line += static_cast<unsigned>(padding);
            skipped += static_cast<std::int64_t>(gap - padding);
        }
        const std::string& str = tok->strToFile();
        stream << str;
        out.adjust(str);
        // A written line feed that is not a line end of the numbering: a
        // continuation, or one inside a comment or literal.
        hiddenLines += static_cast<unsigned>(std::count(str.begin(), str.end(), '\n'));
    }
    return true;
}

// True at the start of the list or right after `(`, with a name or number following; layout in
// between does not matter.
bool isAlternativeUnaryOp(const Token* token, const std::string& alt)
{
    if (!token || !token->isName || token->text != alt)
        return false;
    const Token* prev = token->previousSkip();
    const Token* nxt = token->nextSkip();
    return (!prev || prev->op == '(') && nxt && (nxt->isName || nxt->isNumber);
}

// Needs an operand on both sides: a number, a name or `)` on the left, and a number, a name or `(`
// on the right.
bool isAlternativeBinaryOp(const Token* token, const std::string& alt)
{
    if (!token || !token->isName || token->text != alt)
        return false;
    const Token* prev = token->previousSkip();
    const Token* nxt = token->nextSkip();
    return prev && nxt && (prev->isNumber || prev->isName || prev->op == ')') &&
           (nxt->isNumber || nxt->isName || nxt->op == '(');
}

}  // namespace internal
}  // namespace MacroPreprocessorChecker
