// Joins the one-character tokens of the tokenizer into multi-character
// operators and floating-point literals. Layout tokens between joined tokens
// stay where they are, so the written text does not change.
#include <cstring>

#include "macro/Token.h"

namespace MacroPreprocessorChecker {
namespace internal {

namespace {

// strchr also finds the terminating null, so without the first test a token that is no operator
// (op '\0') would match every set.
bool inSet(char op, const char* set) { return op != '\0' && std::strchr(set, op) != nullptr; }

bool isFloatSuffix(const Token* tok)
{
    if (tok->text.size() != 1)
        return false;
    const char c = tok->text[0];
    return c == 'f' || c == 'F' || c == 'l' || c == 'L';
}

// Is this '&' (followed by '=') the nameless reference parameter of a
// function declaration with a default value, such as `void f(int&=x)`?
bool isReferenceParameterWithDefault(const Token* amp)
{
    // Walking back from the '&', a ')' raises the depth and a '(' lowers it; the first '(' that
    // takes it below zero encloses the '&'. Reaching ';' or a brace first means there is no
    // parameter list.
    int depth = 0;
    const Token* beforeParen = nullptr;
    bool unmatched = false;
    for (const Token* tok = amp; tok; tok = tok->previousSkip()) {
        if (inSet(tok->op, ";{}"))
            return false;
        if (tok->op == ')') {
            ++depth;
        } else if (tok->op == '(') {
            if (--depth < 0) {
                beforeParen = tok->previousSkip();
                unmatched = true;
                break;
            }
        }
    }
    if (!unmatched || !beforeParen || !beforeParen->isName)
        return false;
    int steps = 0;
    bool typeLike = true;
    const Token* last = nullptr;
    // Everything between the function name and the start of the statement must read as a type. For
    // `void f(int&=x)` that is "void", one step, so the answer is true. A plain call `f(a&=x)` has
    // nothing before f and gives false. Stopping at ':' lets a declaration follow an access label.
    for (const Token* tok = beforeParen; tok->previousSkip() && !inSet(tok->previousSkip()->op, ";{}:");) {
        tok = tok->previousSkip();
        ++steps;
        if (!(tok->isName || tok->text == "::" || tok->op == '*' || tok->op == '&'))
            typeLike = false;
        last = tok;
    }
    // The leftmost token must be a name, so `*f(a&=b)` counts as an expression and its "&=" is
    // joined.
    return steps > 0 && typeLike && last && last->isName;
}

}  // namespace

void TokenList::combineOperators()
{
    // The current token absorbs its neighbours, and only those are deleted, so the loop can always
    // step on from it. Tokens further back are already joined, which is why the backward walk
    // above can meet "::" as one token.
    for (Token* tok = front; tok; tok = tok->nextSkip()) {
        if (tok->op == '{' || tok->op == '}')
            continue;

        if (tok->op == '.') {
            Token* q = tok->nextSkip();
            if (q && q->op == '.' && q->location.col == tok->location.col + 1) {
                Token* r = q->nextSkip();
                if (r && r->op == '.' && r->location.col == tok->location.col + 2) {
                    tok->setText("...");
                    deleteToken(q);
                    deleteToken(r);
                    continue;
                }
            }
            Token* prev = tok->previousSkip();
            // For 1.5 the dot first takes over the "1" before it and becomes "1.", then the number
            // check below appends the "5". The letter set covers what can follow the dot directly:
            // a suffix, an exponent as in 1.e5, or hexadecimal digits.
            if (prev && prev->isNumber) {
                tok->setText(prev->text + ".");
                deleteToken(prev);
                Token* n = tok->nextSkip();
                if (n && (isFloatSuffix(n) || (!n->text.empty() && std::strchr("AaBbCcDdEeFfPp", n->text[0])))) {
                    tok->setText(tok->text + n->text);
                    deleteToken(n);
                }
            }
            Token* n = tok->nextSkip();
            if (n && n->isNumber) {
                tok->setText(tok->text + n->text);
                deleteToken(n);
            }
        }

        if (tok->isNumber) {
            const std::string s = tok->text;
            const char last = s.back();
            const bool octal = s.size() >= 2 && s[0] == '0' && s[1] >= '0' && s[1] <= '7';
            const bool hex = s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
            // A signed exponent arrives in three pieces: "1e", "+", "5" become 1e+5. In
            // hexadecimal, E is a digit and only P starts an exponent, so 0xE+1 stays a sum while
            // 0x1p-3 is joined.
            if (!octal && ((!hex && (last == 'E' || last == 'e')) || (hex && (last == 'P' || last == 'p')))) {
                Token* q = tok->nextSkip();
                Token* r = q ? q->nextSkip() : nullptr;
                if (q && (q->op == '+' || q->op == '-') && r && r->isNumber) {
                    tok->setText(s + q->op + r->text);
                    deleteToken(q);
                    deleteToken(r);
                }
            }
        }

        if (!tok->op)
            continue;
        Token* q = tok->nextSkip();
        // Operators join only when they touch, on the same line and in the next column; `+ =`
        // stays two tokens.
        if (!q || !q->op || !q->location.sameline(tok->location) || q->location.col != tok->location.col + 1)
            continue;

        if (q->op == '=' && inSet(tok->op, "=!<>+-*/%&|^")) {
            if (tok->op == '&' && isReferenceParameterWithDefault(tok))
                continue;
            tok->setText(tok->text + "=");
            deleteToken(q);
        } else if ((tok->op == '|' || tok->op == '&') && q->op == tok->op) {
            tok->setText(tok->text + q->text);
            deleteToken(q);
        } else if (tok->op == ':' && q->op == ':') {
            tok->setText("::");
            deleteToken(q);
        } else if (tok->op == '-' && q->op == '>') {
            tok->setText("->");
            deleteToken(q);
        } else if ((tok->op == '<' || tok->op == '>') && q->op == tok->op) {
            tok->setText(tok->text + q->text);
            deleteToken(q);
            Token* eq = tok->nextSkip();
            if (eq && eq->op == '=') {
                Token* after = eq->nextSkip();
                // The '=' is taken only if another token follows and is not '=' as well. `a <<= 2`
                // gives "<<=", but in `<<==` the shift stays "<<" and a later step forms "==".
                if (after && after->op != '=') {
                    tok->setText(tok->text + "=");
                    deleteToken(eq);
                }
            }
        } else if ((tok->op == '+' || tok->op == '-') && q->op == tok->op) {
            const Token* prev = tok->previousSkip();
            const Token* after = q->nextSkip();
            // Next to a number the signs stay separate: 1--2 keeps two minus tokens, a subtraction
            // and a negation, whereas i++ becomes one operator.
            if ((prev && prev->isNumber) || (after && after->isNumber))
                continue;
            tok->setText(tok->text + q->text);
            deleteToken(q);
        }
    }
}

}  // namespace internal
}  // namespace MacroPreprocessorChecker
