// Folding of #if and #elif conditions to one number.
//
// The passes follow the precedence levels of C, each level its own pass:
// unary, multiplicative, additive, shift, relational, equality, &, ^, |, &&,
// || and the conditional operator (right to left). A preprocessor that folded
// several levels in one pass would take branches a compiler does not take.
#include <climits>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "macro/Token.h"

namespace MacroPreprocessorChecker {
namespace internal {

namespace {

// Null is accepted, so callers can pass the neighbour of the first or last token without checking
// it.
bool isNumberToken(const Token* tok) { return tok && tok->isNumber; }

// Two's-complement arithmetic without signed overflow.
long long wrapAdd(long long a, long long b)
{
    // Unsigned addition wraps modulo 2^64, so 9223372036854775807 + 1 becomes -9223372036854775808
    // instead of undefined behaviour.
    return static_cast<long long>(static_cast<unsigned long long>(a) + static_cast<unsigned long long>(b));
}
long long wrapSub(long long a, long long b)
{
    return static_cast<long long>(static_cast<unsigned long long>(a) - static_cast<unsigned long long>(b));
}
long long wrapMul(long long a, long long b)
{
    return static_cast<long long>(static_cast<unsigned long long>(a) * static_cast<unsigned long long>(b));
}

// Folds every infix operator of the group that `matches` accepts, left to
// right; `apply` computes the result from the two operand values.
template <typename Match, typename Apply>
void foldInfix(TokenList& list, Token* start, Match matches, Apply apply)
{
    // Stopping at ")" keeps the pass inside the group that begins at start.
    for (Token* tok = start; tok && tok->op != ')'; tok = tok->nextSkip()) {
        if (!matches(tok))
            continue;
        Token* left = tok->previousSkip();
        Token* right = tok->nextSkip();
        // An operator beside a name or another operator is left alone; the tokens that remain show
        // the caller that the condition did not fold.
        if (!isNumberToken(left) || !isNumberToken(right))
            continue;
        // The result goes into the left operand, which may be the start token itself, so start
        // stays valid for the passes that follow.
        left->setText(apply(tok, stringToLL(left->text), stringToLL(right->text)));
        list.deleteToken(tok);
        list.deleteToken(right);
        // The walk resumes from the result, which makes it left-associative: "1 - 2 - 3" becomes
        // "-1 - 3" and then -4.
        tok = left;
    }
}

}  // namespace

std::string toString(long long value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string toString(int value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

long long stringToLL(const std::string& text)
{
    std::istringstream in;
    // A lone "0x" is too short for this branch and is read as decimal, giving 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        in.str(text.substr(2));
        in >> std::hex;
    } else if (text.size() >= 2 && text[0] == '0' && text[1] >= '0' && text[1] <= '7') {
        // Only the second character decides on octal. "017" gives 15, "08" falls through to
        // decimal 8, and "018" is read as octal up to the 8, giving 1.
        in.str(text.substr(1));
        in >> std::oct;
    } else {
        // Results written by toString come back through this branch, since they are "0" or start
        // with "-" or a nonzero digit. Reading stops at the first character that does not fit, so
        // the suffix in "10UL" is ignored.
        in.str(text);
    }
    long long value = 0;
    in >> value;
    // Stream extraction stores the nearest limit on overflow and 0 when
    // nothing could be read, which is what the folding wants.
    return value;
}

// Each round folds one group in place. The last "(" in the list has no other "(" after it, so its
// group is innermost; with no "(" left, the whole list is the group. "(1 + 2) * 3" becomes "(3) *
// 3", loses its parentheses and folds to 9 in the second round. The order of the passes is what
// carries the precedence. Whatever cannot be folded stays in the list, and exceptions from the
// passes go through to the caller.
void TokenList::constFold()
{
    while (front) {
        Token* start = nullptr;
        for (Token* tok = back; tok; tok = tok->previous) {
            if (!tok->SkipWhenNextOrPrev() && tok->op == '(') {
                start = tok;
                break;
            }
        }
        if (!start)
            start = front;

        constFoldUnaryNotPosNeg(start);
        constFoldMulDivRem(start);
        constFoldAddSub(start);
        constFoldShift(start);
        constFoldComparison(start);
        constFoldEquality(start);
        constFoldBitwise(start);
        constFoldLogicalAnd(start);
        constFoldLogicalOr(start);
        // This pass gets the address of start because it may delete the token that start points
        // to.
        constFoldQuestionOp(&start);

        // A start other than "(" means that the whole list was the group, so no further round is
        // needed.
        if (!start || start->op != '(')
            return;
        Token* inner = start->nextSkip();
        Token* close = inner ? inner->nextSkip() : nullptr;
        // The parentheses go only when exactly one token is left between them. Returning here also
        // ends the loop, which would otherwise pick the same group again for ever.
        if (!inner || !close || close->op != ')')
            return;
        // The bare value now belongs to the enclosing group, which a later round picks up.
        deleteToken(start);
        deleteToken(close);
    }
}

void TokenList::constFoldUnaryNotPosNeg(Token* start)
{
    // The fold below looks at op alone, so changing op is enough for the word forms.
    for (Token* tok = start; tok && tok->op != ')'; tok = tok->nextSkip()) {
        if (isAlternativeUnaryOp(tok, NOT))
            tok->op = '!';
        else if (isAlternativeUnaryOp(tok, COMPL))
            tok->op = '~';
    }
    // Right to left, so that stacked prefixes ("- - 1", "! ~ 0") fold inside out.
    Token* end = start;
    // The last token of the group, or its ")", is where the backward walk begins. start must not
    // be null here, which constFold ensures by looping only while the list has a front.
    while (end->nextSkip() && end->op != ')')
        end = end->nextSkip();
    // The walk ends at start, so tokens before the group are not touched. In "- - 3" the inner
    // sign gives -3 first, and the outer one then finds a number on its right and gives 3.
    for (Token* tok = end; tok; tok = (tok == start) ? nullptr : tok->previousSkip()) {
        if (tok->op != '!' && tok->op != '~' && tok->op != '+' && tok->op != '-')
            continue;
        Token* right = tok->nextSkip();
        if (!isNumberToken(right))
            continue;
        if (tok->op == '+' || tok->op == '-') {
            // A sign after a number or name is binary and is left for constFoldAddSub. In "2 - -3"
            // the second sign follows an operator, so it folds to -3, while the first stays.
            const Token* prev = tok->previousSkip();
            if (prev && (prev->isNumber || prev->isName))
                continue;  // infix
        }
        const long long value = stringToLL(right->text);
        switch (tok->op) {
        case '!':
            // The value is compared, not the text, so "! 00" gives 1.
            tok->setText(toString(value == 0 ? 1 : 0));
            break;
        case '~':
            tok->setText(toString(~value));
            break;
        case '+':
            tok->setText(toString(value));
            break;
        default:
            // Subtracting with wrap-around keeps the negation of the lowest value defined; it
            // yields the same value again.
            tok->setText(toString(wrapSub(0, value)));
            break;
        }
        deleteToken(right);
    }
}

void TokenList::constFoldMulDivRem(Token* start)
{
    foldInfix(
        *this, start, [](const Token* t) { return t->op == '*' || t->op == '/' || t->op == '%'; },
        [](const Token* t, long long l, long long r) {
            if (t->op == '*')
                return toString(wrapMul(l, r));
            // Both checks must come before the division, since C++ leaves a zero divisor and the
            // lowest value divided by -1 undefined. The second applies to "%" as well.
            if (r == 0)
                throw std::overflow_error("division/modulo by zero");
            if (l == std::numeric_limits<long long>::min() && r == -1)
                throw std::overflow_error("division overflow");
            // Division truncates towards zero and the remainder takes the sign of the left
            // operand: -7 / 2 is -3 and -7 % 2 is -1.
            return toString(t->op == '/' ? l / r : l % r);
        });
}

// Prefix signs on numbers are gone by now, so a sign between two numbers is an infix operator.
void TokenList::constFoldAddSub(Token* start)
{
    foldInfix(
        *this, start, [](const Token* t) { return t->op == '+' || t->op == '-'; },
        [](const Token* t, long long l, long long r) { return toString(t->op == '+' ? wrapAdd(l, r) : wrapSub(l, r)); });
}

void TokenList::constFoldShift(Token* start)
{
    foldInfix(
        *this, start, [](const Token* t) { return t->text == "<<" || t->text == ">>"; },
        [](const Token* t, long long l, long long r) {
            // Shifting by 64 or more, or by a negative count, is undefined in C++, so the count is
            // reduced to 0 to 63: "1 << 64" shifts by 0 and gives 1.
            const unsigned count = static_cast<unsigned>(static_cast<unsigned long long>(r) % 64U);
            // The left shift is done unsigned so that bits may move into or past the sign bit; the
            // right shift works on the signed value, so -8 >> 1 stays negative and gives -4.
            if (t->text == "<<")
                return toString(static_cast<long long>(static_cast<unsigned long long>(l) << count));
            return toString(l >> count);
        });
}

// The result is a plain 1 or 0 that the next operator takes as a number, so "3 > 2 > 1" becomes "1
// > 1" and gives 0.
void TokenList::constFoldComparison(Token* start)
{
    foldInfix(
        *this, start,
        [](const Token* t) { return t->text == "<" || t->text == "<=" || t->text == ">" || t->text == ">="; },
        [](const Token* t, long long l, long long r) {
            bool result;
            if (t->text == "<")
                result = l < r;
            else if (t->text == "<=")
                result = l <= r;
            else if (t->text == ">")
                result = l > r;
            else
                result = l >= r;
            return toString(result ? 1 : 0);
        });
}

void TokenList::constFoldEquality(Token* start)
{
    for (Token* tok = start; tok && tok->op != ')'; tok = tok->nextSkip()) {
        // Rewriting the word form first means that the matcher and the calculation need to know
        // only "!=".
        if (isAlternativeBinaryOp(tok, NOTEQ))
            tok->setText("!=");
    }
    // The outer comparison serves both operators: for "1 != 2" it compares false with false and
    // gives 1.
    foldInfix(
        *this, start, [](const Token* t) { return t->text == "==" || t->text == "!="; },
        [](const Token* t, long long l, long long r) { return toString((t->text == "==") == (l == r) ? 1 : 0); });
}

void TokenList::constFoldBitwise(Token* start)
{
    struct Level {
        char op;
        const std::string* word;
    };
    // The three operators share this function but not a pass, because & binds tighter than ^, and
    // ^ tighter than |. "6 ^ 3 | 8" becomes "5 | 8" and then 13.
    for (const Level level : {Level{'&', &BITAND}, Level{'^', &XOR}, Level{'|', &BITOR}}) {
        foldInfix(
            *this, start,
            [&](const Token* t) { return t->op == level.op || isAlternativeBinaryOp(t, *level.word); },
            [&](const Token*, long long l, long long r) {
                if (level.op == '&')
                    return toString(l & r);
                if (level.op == '^')
                    return toString(l ^ r);
                return toString(l | r);
            });
    }
}

// Both operands are already numbers here, so there is no short-circuit. This must run before
// constFoldLogicalOr: "1 || 0 && 0" becomes "1 || 0" and so 1.
void TokenList::constFoldLogicalAnd(Token* start)
{
    for (Token* tok = start; tok && tok->op != ')'; tok = tok->nextSkip()) {
        if (isAlternativeBinaryOp(tok, AND))
            tok->setText("&&");
    }
    foldInfix(
        *this, start, [](const Token* t) { return t->text == "&&"; },
        [](const Token*, long long l, long long r) { return toString((l != 0 && r != 0) ? 1 : 0); });
}

void TokenList::constFoldLogicalOr(Token* start)
{
    for (Token* tok = start; tok && tok->op != ')'; tok = tok->nextSkip()) {
        if (isAlternativeBinaryOp(tok, OR))
            tok->setText("||");
    }
    foldInfix(
        *this, start, [](const Token* t) { return t->text == "||"; },
        [](const Token*, long long l, long long r) { return toString((l != 0 || r != 0) ? 1 : 0); });
}

void TokenList::constFoldQuestionOp(Token** start)
{
    // The conditional operator groups from the right: the last "?" of the
    // group is folded first, and the walk starts again after every fold.
    bool folded = true;
    while (folded) {
        folded = false;
        Token* question = nullptr;
        // Besides finding the last "?", this walk checks each one in the group, so a "?" without a
        // token before it or without two after it throws even if another could be folded.
        for (Token* tok = *start; tok && tok->op != ')'; tok = tok->nextSkip()) {
            if (tok->text != "?")
                continue;
            Token* cond = tok->previousSkip();
            Token* whenTrue = tok->nextSkip();
            if (!cond || !whenTrue || !whenTrue->nextSkip())
                throw std::runtime_error("invalid expression");
            question = tok;
        }
        if (!question)
            return;
        // If the last "?" lacks plain numbers around it, earlier ones are tried. When none can be
        // folded, folded stays false and the tokens remain as they are.
        for (Token* tok = question; tok; tok = (tok == *start) ? nullptr : tok->previousSkip()) {
            if (tok->text != "?")
                continue;
            Token* cond = tok->previousSkip();
            Token* whenTrue = tok->nextSkip();
            // whenTrue cannot be null, since the walk above has just checked every "?" of the
            // group.
            Token* colon = whenTrue->nextSkip();
            if (!isNumberToken(cond) || !colon || colon->op != ':')
                continue;
            Token* whenFalse = colon->nextSkip();
            if (!whenFalse)
                throw std::runtime_error("invalid expression");
            if (!isNumberToken(whenTrue) || !isNumberToken(whenFalse))
                continue;
            const bool condition = stringToLL(cond->text) != 0;
            Token* chosen = condition ? whenTrue : whenFalse;
            Token* dropped = condition ? whenFalse : whenTrue;
            // The condition is deleted below, so if it opens the group, start moves to the
            // surviving value; the next walk and constFold go on from there.
            if (cond == *start)
                *start = chosen;
            deleteToken(tok);
            deleteToken(colon);
            deleteToken(dropped);
            deleteToken(cond);
            folded = true;
            // The deleted tokens make the current walk unusable, so a new one starts: "1 ? 2 : 0 ?
            // 3 : 4" is now "1 ? 2 : 4" and gives 2 next time.
            break;
        }
    }
}

}  // namespace internal
}  // namespace MacroPreprocessorChecker
