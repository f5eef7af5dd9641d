/*
 * Holds one macro definition and expands its uses. parseDefine splits a definition into name,
 * parameters and body, where the body is a range of pointers into the token list that was parsed.
 * expand serves a use in source text: it calls expandInner for the first pass and then rescans,
 * because the result may join up with the source that follows. expandInner walks the body and
 * hands its tokens to expandToken, expandHash and expandHashHash, which can lead back to
 * expandInner for other macros. The set of active names passed down keeps a name in a body from
 * expanding inside itself, and expansionSites, filled as macros expand, supplies the numbers for
 * __COUNTER__.
 */
#include "macro/Macro.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace MacroPreprocessorChecker {
namespace internal {

namespace {

bool isBuiltinName(const std::string& name) { return name == "__FILE__" || name == "__LINE__" || name == "__COUNTER__"; }

// Operators that "##" may join with "=", as in "+" and "=" giving "+=". The test for '\0' comes
// first because strchr also finds the terminating zero, which would make every token without an
// operator pass.
bool assignable(const Token* tok)
{
    return (tok->op != '\0' && std::strchr("+-*/%&|^", tok->op) != nullptr) || tok->text == "<<" || tok->text == ">>";
}

std::size_t countTokens(const TokenList& list)
{
    std::size_t n = 0;
    for (const Token* t = list.front; t; t = t->next)
        ++n;
    return n;
}

// A copy of every token, layout tokens included: a preset's value must keep
// the blanks between its tokens, or "unsigned int" would be written back as
// one word.
void copyAllTokens(TokenList& to, const TokenList& from)
{
    to.clear();
    for (const Token* t = from.front; t; t = t->next)
        to.push_back(t->getCopy());
}

}  // namespace

Macro::Macro(const std::string& name, const std::string& value, std::vector<std::string>* files)
    : files(files), definitionTokens(files)
{
    // The name may carry its parameter list, as in "BAR(x)". The blank keeps name and value apart:
    // name "A" with value "(1)" reads as "A (1)", an object-like macro, where "A(1)" would start a
    // parameter list.
    std::istringstream in(name + " " + value);
    definitionTokens.readfile(in, std::string(), nullptr, true);
    if (!parseDefine(definitionTokens.front))
        throw std::runtime_error("bad macro syntax. macroname=" + name + " value=" + value);
}

// Leaves definitionTokens empty. parseDefine then points into the list of the token it is given,
// so that list must outlive this object.
Macro::Macro(std::vector<std::string>* files) : files(files), definitionTokens(files), fromDirective(true) {}

// A macro that owns its tokens gets a fresh copy of them and is parsed again, since the old
// pointers lead into the other object's list. One without tokens of its own goes on sharing the
// list its name token lives in. The recorded uses in expansionSites are not copied.
Macro::Macro(const Macro& other) : files(other.files), definitionTokens(other.files), fromDirective(other.fromDirective)
{
    if (!other.definitionTokens.empty()) {
        copyAllTokens(definitionTokens, other.definitionTokens);
        parseDefine(definitionTokens.front);
    } else {
        parseDefine(other.definitionName);
    }
}

// The parenthesis must touch the name, which is judged by columns: with F at column 1, "F(x)" has
// it at column 2 and is function-like, while "F (x)" has it at column 3 and is not.
bool Macro::functionLike() const
{
    if (!definitionName)
        return false;
    const Token* t = definitionName->nextSkip();
    return t && t->op == '(' && t->location.sameline(definitionName->location) &&
           t->location.col == definitionName->location.col + definitionName->text.size();
}

// Returns false for a null name or a parameter list that does not close on the name's line. An
// empty body is valid and leaves both body pointers null. Otherwise bodyEnd is the first token
// past the line, or null at the end of the list.
bool Macro::parseDefine(const Token* nameToken)
{
    // Must be set before functionLike() is called below, which reads it.
    definitionName = nameToken;
    isVariadic = false;
    parameterNames.clear();
    if (!nameToken) {
        bodyFirst = bodyEnd = nullptr;
        return false;
    }
    const Token* beforeBody = nameToken;
    if (functionLike()) {
        const Token* t = nameToken->nextSkip()->nextSkip();
        if (!t) {
            bodyFirst = bodyEnd = nullptr;
            return false;
        }
        while (true) {
            if (!t->location.sameline(nameToken->location)) {
                bodyEnd = t->previousSkip();
                bodyFirst = nullptr;
                return false;
            }
            if (t->op == ')')
                break;
            const Token* after = t->nextSkip();
            // In "F(a, ...)" a comma precedes the dots, so the parameter __VA_ARGS__ is added. In
            // "F(args...)" the name before them is already in the list and takes the variable
            // arguments itself.
            if (t->text == "..." && after && after->op == ')') {
                isVariadic = true;
                const Token* before = t->previousSkip();
                if (!before || !before->isName)
                    parameterNames.push_back("__VA_ARGS__");
            } else if (t->op != ',') {
                parameterNames.push_back(t->text);
            }
            t = after;
            if (!t) {
                bodyFirst = bodyEnd = nullptr;
                return false;
            }
        }
        beforeBody = t;
    }
    bodyFirst = beforeBody->nextSkip();
    if (!bodyFirst || !bodyFirst->location.sameline(nameToken->location)) {
        bodyFirst = bodyEnd = nullptr;
        return true;
    }
    bodyEnd = bodyFirst;
    while (bodyEnd && bodyEnd->location.sameline(nameToken->location))
        bodyEnd = bodyEnd->next;
    return true;
}

bool Macro::inValue(const Token* tok) const
{
    return tok && tok != bodyEnd && definitionName && tok->location.sameline(definitionName->location);
}

const Token* Macro::nextInValue(const Token* tok) const
{
    const Token* n = tok ? tok->nextSkip() : nullptr;
    return inValue(n) ? n : nullptr;
}

int Macro::parameterIndex(const Token* tok) const
{
    if (!tok || !tok->isName || tok->SkipWhenNextOrPrev())
        return -1;
    for (std::size_t i = 0; i < parameterNames.size(); ++i) {
        if (parameterNames[i] == tok->text)
            return static_cast<int>(i);
    }
    return -1;
}

// Bounds holds the opening parenthesis, each separating comma and the closing parenthesis, so
// argument i lies between bounds[i] and bounds[i + 1]. For "F(1,2)" it has three entries: index 1
// is present and index 2 is missing.
bool Macro::argumentMissing(std::size_t index, const Bounds& bounds) const { return bounds.size() <= index + 1; }

// The caller receives a new token and must hand it to a list, as the callers here do with
// push_back.
Token* Macro::newMacroToken(const Token* tok, const Location& loc, bool markMacro) const
{
    Token* copy = tok->getCopy();
    if (&copy->location != &loc)
        copy->location = loc;
    if (markMacro)
        copy->macroName = name();
    return copy;
}

// Returns the source token at which reading goes on, or null at the end of the list. The result is
// built in a local list and moved to output at the end, so an error thrown on the way leaves
// output as it was.
const Token* Macro::expand(TokenList* output, const Token* nameToken, const MacroMap& macros,
                           std::vector<std::string>* files) const
{
    TokenList expansion(files);
    std::set<std::string> names;
    const Token* resume = nullptr;

    const Token* lpar = nameToken->nextSkip();
    // The call is copied up to its closing parenthesis, so expandInner cannot read beyond it. The
    // place to resume is taken from the original tokens, because the copy is gone when this method
    // returns.
    TokenList call(files);
    if (functionLike() && lpar && lpar->op == '(') {
        call.push_back(new Token(nameToken->text, nameToken->location, nameToken->hiddenInOutput));
        call.push_back(new Token(lpar->text, nameToken->location, lpar->hiddenInOutput));
        int depth = 1;
        const Token* close = nullptr;
        for (const Token* t = lpar->nextSkip(); t; t = t->next) {
            // A '#' that is the first significant token on its line would be a directive in the
            // middle of the arguments.
            if (t->op == '#') {
                const Token* before = t->previousSkip();
                if (!before || !before->location.sameline(t->location))
                    throw Error(t->location, "it is invalid to use a preprocessor directive as macro parameter");
            }
            call.push_back(t->getCopy());
            if (t->op == '(') {
                ++depth;
            } else if (t->op == ')') {
                if (--depth == 0) {
                    close = t;
                    break;
                }
            }
        }
        resume = close ? close->next : nullptr;
        expandInner(&expansion, nameToken->location, call.front, macros, names);
    } else {
        resume = expandInner(&expansion, nameToken->location, nameToken, macros, names);
    }

    // Rescanning: an expansion that ends in (or is) the name of a function-like
    // macro takes its arguments from the source that follows the use.
    while (!expansion.empty() && resume) {
        int count = 0;
        Token* open = nullptr;
        // Looks backwards for a parenthesis the expansion opens but does not close. With "G(1" at
        // the end, the call to G is completed by source text. Without one, the last significant
        // token is the candidate, provided the source goes on with '('.
        for (Token* t = expansion.back; t; t = t->previous) {
            if (t->SkipWhenNextOrPrev())
                continue;
            if (t->op == ')') {
                ++count;
            } else if (t->op == '(') {
                if (count == 0) {
                    open = t;
                    break;
                }
                --count;
            }
        }
        const Token* sourceNext = resume->SkipWhenNextOrPrev() ? resume->nextSkip() : resume;
        Token* callName = nullptr;
        if (open) {
            names.insert(name());
            callName = open->previousSkip();
        } else if (sourceNext && sourceNext->op == '(') {
            callName = expansion.back;
            while (callName && callName->SkipWhenNextOrPrev())
                callName = callName->previous;
        }
        if (!callName || !callName->isName)
            break;
        const auto found = macros.find(callName->text);
        if (found == macros.end() || !found->second.functionLike())
            break;
        // Keeps a macro from feeding on its own tail: with "f(x)" defined as "x f", the use
        // "f(1)(2)" gives "1 f" and "(2)" stays plain source.
        if (countTokens(expansion) > 1 && callName->text == name())
            break;

        const Location callLoc = callName->location;
        TokenList rescan(files);
        // Moves the start of the call out of the expansion, since its result will be appended
        // there instead. The next pointer is read first because deleteToken may remove t.
        for (Token* t = callName; t;) {
            Token* nextTok = t->next;
            if (!t->SkipWhenNextOrPrev()) {
                rescan.push_back(new Token(t->text, callLoc, t->hiddenInOutput));
                expansion.deleteToken(t);
            }
            t = nextTok;
        }
        // More than one token means the opening parenthesis came along with the name, so the
        // source starts one level deep. A lone name starts at zero and takes its parenthesis from
        // the source.
        int depth = (rescan.front != rescan.back) ? 1 : 0;
        const Token* close = nullptr;
        bool unbalanced = false;
        for (const Token* t = resume; t; t = t->next) {
            if (t->SkipWhenNextOrPrev())
                continue;
            rescan.push_back(new Token(t->text, callLoc, t->hiddenInOutput));
            if (t->op == '(') {
                ++depth;
            } else if (t->op == ')') {
                if (depth <= 1) {
                    unbalanced = depth == 0;
                    close = t;
                    break;
                }
                --depth;
            }
        }
        if (!close || unbalanced)
            break;
        const Token* rest = found->second.expandInner(&expansion, resume->location, rescan.front, macros, names);
        resume = close->next;
        if (rest)
            break;
    }

    // A continued line inside a value would otherwise add a line to the
    // written text and move every later line of the source down; in the
    // expansion it is only a blank.
    for (Token* t = expansion.front; t && t != expansion.back;) {
        // The loop stops before the last token, so a replaced token is never the back of the list
        // and expansion.back needs no update, while front may need one.
        Token* nextTok = t->next;
        if (t->IsHidenForHuman()) {
            if (auto* slash = dynamic_cast<TokenSpaces*>(t)) {
                auto* blank = new TokenSpaces(slash->start, slash->start, slash->hiddenInOutput);
                blank->fileText = " ";
                blank->location = slash->location;
                blank->previous = slash->previous;
                blank->next = slash->next;
                if (blank->previous)
                    blank->previous->next = blank;
                else
                    expansion.front = blank;
                if (blank->next)
                    blank->next->previous = blank;
                slash->previous = slash->next = nullptr;
                delete slash;
            } else {
                expansion.deleteToken(t);
            }
        }
        t = nextTok;
    }

    output->takeTokens(expansion);
    return resume;
}

// Expands one use and appends the result to output. active is taken by value, so a name added here
// blocks the levels below but not the caller's later tokens. Returns the token that follows the
// use, in the list nameToken belongs to.
const Token* Macro::expandInner(TokenList* output, const Location& loc, const Token* nameToken,
                                const MacroMap& macros, std::set<std::string> active) const
{
    active.insert(nameToken->text);
    // Recorded before the number is worked out, hence the "size() - 1" below: the first
    // __COUNTER__ gives 0 and the second gives 1.
    expansionSites.push_back(loc);

    if (isBuiltinName(nameToken->text)) {
        // __COUNTER__ gives the number of its earlier uses, as compilers do;
        // __FILE__ and __LINE__ stay for the conversion rules to map.
        const std::string text = nameToken->text == "__COUNTER__"
                                     ? toString(static_cast<long long>(expansionSites.size() - 1))
                                     : nameToken->text;
        output->push_back(new Token(text, loc, nameToken->hiddenInOutput));
        return nameToken->nextSkip();
    }

    // When this is set, the search for arguments stops at the end of the name's line, so it cannot
    // run on into the text after a definition.
    const bool insideDefinition = loc.fileIndex != nameToken->location.fileIndex || loc.line < nameToken->location.line;

    Bounds bounds;
    const Token* afterName = nameToken->nextSkip();
    const bool isCall = functionLike() && afterName && afterName->op == '(';
    if (isCall) {
        bounds.push_back(afterName);
        int depth = 0;
        for (const Token* t = afterName->nextSkip(); t; t = t->nextSkip()) {
            if (insideDefinition && !t->location.sameline(nameToken->location))
                break;
            if (t->op == '(') {
                ++depth;
            } else if (t->op == ')') {
                if (depth == 0) {
                    bounds.push_back(t);
                    break;
                }
                // Commas inside inner parentheses belong to an argument. With "F(a, ...)" there
                // are two parameters, so "F(1,2,3)" is split at the first comma alone, and "2,3"
                // becomes the variable argument.
                --depth;
            } else if (t->op == ',' && depth == 0 && (!isVariadic || bounds.size() < parameterNames.size())) {
                bounds.push_back(t);
            }
        }
    }

    // A function-like name without a parenthesis after it is not a use, so the name is written as
    // it stands.
    if (functionLike() && afterName && afterName->op != '(') {
        output->push_back(new Token(nameToken->text, loc, nameToken->hiddenInOutput));
        return nameToken->next;
    }

    if (functionLike()) {
        const bool closed = !bounds.empty() && bounds.back()->op == ')' && bounds.size() >= 2;
        bool wrong;
        // A call has one bound more than it has arguments, and "F()" has two bounds. It therefore
        // suits a macro without parameters and also one with a single parameter, whose argument is
        // then empty. A variadic macro may leave out its last argument.
        if (isVariadic)
            wrong = bounds.size() < parameterNames.size();
        else if (parameterNames.empty())
            wrong = bounds.size() != 2;
        else
            wrong = bounds.size() != parameterNames.size() + 1;
        if (wrong || !closed)
            throw wrongNumberOfParameters(nameToken->location, name());
    }
    // Must be read before bounds is replaced below: the new bounds point into rebuilt, which ends
    // with this call, while the return value has to lie in the caller's list.
    const Token* callClose = bounds.empty() ? nullptr : bounds.back();

    // __COUNTER__ inside the arguments is numbered in order of appearance.
    TokenList rebuilt(files);
    const auto counter = macros.find("__COUNTER__");
    if (bounds.size() >= 2 && counter != macros.end()) {
        bool any = false;
        for (const Token* t = bounds.front()->nextSkip(); t && t != bounds.back(); t = t->nextSkip())
            any = any || t->text == "__COUNTER__";
        if (any) {
            Bounds newBounds;
            // The copy starts at the opening parenthesis and runs through the closing one, so each
            // old bound has a counterpart in newBounds. An argument holding __COUNTER__ keeps its
            // one number however often the body uses the parameter.
            for (const Token* t = bounds.front(); t; t = t->nextSkip()) {
                if (t->text == "__COUNTER__") {
                    rebuilt.push_back(new Token(toString(static_cast<long long>(counter->second.expansionSites.size())),
                                                t->location, nameToken->hiddenInOutput));
                    counter->second.expansionSites.push_back(t->location);
                } else {
                    rebuilt.push_back(t->getCopy());
                }
                if (std::find(bounds.begin(), bounds.end(), t) != bounds.end())
                    newBounds.push_back(rebuilt.back);
                if (t == bounds.back())
                    break;
            }
            bounds = newBounds;
        }
    }

    const bool nested = active.size() > 1;
    // Remembers where this macro's own output starts; the list may already hold tokens of its
    // caller, which must keep their macroName.
    Token* lastBefore = output->back;
    for (const Token* tok = bodyFirst; tok && tok != bodyEnd;) {
        if (tok->op == '#') {
            // Each '#' is a token of its own, so operators are told apart by counting. Four in a
            // row stand for a literal "##" in the output.
            int run = 0;
            const Token* afterRun = tok;
            while (afterRun && afterRun != bodyEnd && afterRun->op == '#' && afterRun->location.sameline(tok->location)) {
                ++run;
                afterRun = afterRun->nextSkip();
            }
            if (run == 4) {
                Token hashHash("##", loc, nameToken->hiddenInOutput);
                output->push_back(newMacroToken(&hashHash, loc, nested));
                tok = inValue(afterRun) ? afterRun : nullptr;
                continue;
            }
            if (!nextInValue(tok)) {
                Token* copy = tok->getCopy();
                output->push_back(copy);
                break;
            }
            // Two adjacent '#' paste, a single one makes a string. expandHash receives the token
            // after the '#' and skips blanks itself.
            if (tok->next && tok->next->op == '#')
                tok = expandHashHash(output, loc, tok, macros, active, bounds);
            else
                tok = expandHash(output, loc, tok->next, macros, active, bounds);
            continue;
        }
        const Token* x = nextInValue(tok);
        // Looks ahead for "##", because the left operand has to be written unexpanded. It becomes
        // output->back, where expandHashHash picks it up in the next round. An empty argument
        // still yields a token with empty text, so there is always something to paste onto.
        if (x && x->op == '#' && x->location.sameline(tok->location)) {
            const Token* second = nextInValue(x);
            if (second && second->op == '#') {
                const Token* b = nextInValue(second);
                if (!b || !b->location.sameline(tok->location))
                    throw invalidHashHash(tok->location, name());
                Token left(expandArgStr(tok, bounds), loc, nameToken->hiddenInOutput);
                output->push_back(newMacroToken(&left, loc, nested));
                tok = x;
                continue;
            }
        }
        if (tok->isComment) {
            tok = tok->next;
            continue;
        }
        tok = expandToken(output, loc, tok, macros, active, bounds);
    }

    // Tokens from inner macros are included here, so after an object-like expansion its
    // significant tokens carry the outer name.
    if (!functionLike()) {
        for (Token* t = lastBefore ? lastBefore->next : output->front; t; t = t->next) {
            if (!t->SkipWhenNextOrPrev())
                t->macroName = nameToken->text;
        }
        return nameToken->next;
    }
    return callClose ? callClose->next : nullptr;
}

// Tries the cases in a fixed order: parameter, macro, "defined", plain copy. A parameter must come
// first, since it hides a macro of the same name. Returns the token at which the caller goes on.
const Token* Macro::expandToken(TokenList* output, const Location& loc, const Token* tok, const MacroMap& macros,
                                const std::set<std::string>& active, const Bounds& bounds) const
{
    auto plainCopy = [&]() {
        Token* copy = tok->getCopy();
        copy->location = loc;
        copy->macroName = name();
        output->push_back(copy);
        return tok->next;
    };
    if (!tok->isName || tok->SkipWhenNextOrPrev())
        return plainCopy();

    {
        TokenList arg(files);
        if (expandArg(&arg, tok, loc, macros, active, bounds)) {
            // The argument may end in the name of a function-like macro whose parenthesis stands
            // in this body. With "CALL(f)" defined as "f(1)", "CALL(G)" gives G here, and "(1)"
            // after the parameter completes the call. The name already written is then removed and
            // the expansion takes its place.
            if (arg.back && arg.back->isName) {
                const auto found = macros.find(arg.back->text);
                const Token* lpar = tok->nextSkip();
                if (found != macros.end() && found->second.functionLike() && !active.count(arg.back->text) && lpar &&
                    lpar->op == '(' && lpar->location.sameline(tok->location)) {
                    TokenList call(files);
                    call.push_back(new Token(arg.back->text, tok->location, tok->hiddenInOutput));
                    const Token* close = appendTokens(&call, lpar, macros, active, bounds);
                    if (close) {
                        output->takeTokens(arg);
                        output->deleteToken(output->back);
                        found->second.expandInner(output, loc, call.front, macros, active);
                        return close->next;
                    }
                }
            }
            output->takeTokens(arg);
            return tok->next;
        }
    }

    const auto found = macros.find(tok->text);
    if (found != macros.end() && !active.count(tok->text)) {
        const Macro& macro = found->second;
        if (!macro.functionLike())
            return macro.expandInner(output, loc, tok, macros, active);
        const Token* lpar = tok->nextSkip();
        if (lpar && lpar->op == '(' && lpar->location.sameline(tok->location)) {
            // The inner macro knows nothing of this macro's parameters, so appendTokens puts their
            // arguments in before the call is expanded. The token to go on from is again taken
            // from the body, not from the copy.
            TokenList call(files);
            call.push_back(tok->getCopy());
            const Token* close = appendTokens(&call, lpar, macros, active, bounds);
            if (close) {
                macro.expandInner(output, loc, call.front, macros, active);
                return close->next;
            }
        }
        output->push_back(newMacroToken(tok, loc, true));
        return tok->next;
    }

    // Handles both "defined(X)" and "defined X". The operand is read straight from the body, so X
    // is looked up by name and not expanded first.
    if (tok->text == DEFINED) {
        const Token* x = tok->nextSkip();
        if (x && x->op == '(' && x->location.sameline(tok->location)) {
            const Token* operand = x->nextSkip();
            const Token* close = operand ? operand->nextSkip() : nullptr;
            if (operand && operand->isName && close && close->op == ')' && close->location.sameline(tok->location)) {
                Token value(macros.count(operand->text) ? "1" : "0", loc, tok->hiddenInOutput);
                output->push_back(newMacroToken(&value, loc, true));
                return close->next;
            }
        } else if (x && x->isName && x->location.sameline(tok->location)) {
            Token value(macros.count(x->text) ? "1" : "0", loc, tok->hiddenInOutput);
            output->push_back(newMacroToken(&value, loc, true));
            return x->next;
        }
    }
    return plainCopy();
}

// Returns false, with nothing written, when tok is not a parameter. A missing or empty argument
// returns true with nothing written, so callers must not copy the parameter name in its place.
bool Macro::expandArg(TokenList* output, const Token* tok, const Location& loc, const MacroMap& macros,
                      const std::set<std::string>& active, const Bounds& bounds) const
{
    if (!tok->isName || parameterNames.empty())
        return false;
    const int index = parameterIndex(tok);
    if (index < 0)
        return false;
    const std::size_t i = static_cast<std::size_t>(index);
    if (argumentMissing(i, bounds))
        return true;
    const bool nested = active.size() > 1;
    for (const Token* p = bounds[i]->nextSkip(); p && p != bounds[i + 1];) {
        const auto found = macros.find(p->text);
        // This macro's own name is allowed although it is active: in "F(F(1))" the inner use comes
        // from the argument and not from the body.
        if (found != macros.end() && !p->SkipWhenNextOrPrev() && (p->text == name() || !active.count(p->text))) {
            p = found->second.expandInner(output, loc, p, macros, active);
        } else {
            Token* copy = p->getCopy();
            copy->location = loc;
            if (nested)
                copy->macroName = name();
            output->push_back(copy);
            p = p->next;
        }
    }
    return true;
}

// Gives the operand of a paste as text, unexpanded and without blanks: the argument "a b" becomes
// "ab". A token that is not a parameter gives its own text.
std::string Macro::expandArgStr(const Token* tok, const Bounds& bounds) const
{
    const int index = parameterIndex(tok);
    if (index < 0)
        return tok->text;
    const std::size_t i = static_cast<std::size_t>(index);
    if (argumentMissing(i, bounds))
        return std::string();
    std::string text;
    for (const Token* p = bounds[i]->nextSkip(); p && p != bounds[i + 1]; p = p->nextSkip())
        text += p->text;
    return text;
}

// Copies a parenthesised group from the body with parameters, '#' and "##" already resolved.
// Returns the closing parenthesis in the body, or null when the group does not close on its line.
const Token* Macro::appendTokens(TokenList* tokens, const Token* lpar, const MacroMap& macros,
                                 const std::set<std::string>& active, const Bounds& bounds) const
{
    if (!lpar || lpar->op != '(')
        return nullptr;
    int depth = 0;
    const Token* t = lpar;
    while (true) {
        if (!t->location.sameline(lpar->location))
            return nullptr;
        if (t->op == '#') {
            const Token* y = t->nextSkip();
            if (y && y->location.sameline(t->location)) {
                const Token* z = (y->op == '#') ? y->nextSkip() : nullptr;
                if (y->op == '#' && z && z->location.sameline(t->location)) {
                    t = expandHashHash(tokens, t->location, t, macros, active, bounds);
                    if (!t)
                        return nullptr;
                    continue;
                }
                if (y->op != '#') {
                    t = expandHash(tokens, t->location, t->next, macros, active, bounds);
                    if (!t)
                        return nullptr;
                    continue;
                }
            }
        }
        if (!expandArg(tokens, t, t->location, macros, active, bounds)) {
            // Object-like macros are expanded at once. Function-like names are copied as they are
            // and left to the expansion of the call being built.
            const auto found = macros.find(t->text);
            if (found != macros.end() && !t->SkipWhenNextOrPrev() && !found->second.functionLike() &&
                !active.count(t->text))
                found->second.expandInner(tokens, t->location, t, macros, active);
            else
                tokens->push_back(t->getCopy());
        }
        // Depth follows the tokens of the body, so parentheses that come in with an argument do
        // not end the group early.
        if (t->op == '(') {
            ++depth;
        } else if (t->op == ')') {
            if (--depth == 0)
                return t;
        }
        t = t->nextSkip();
        if (!t)
            return nullptr;
    }
}

const Token* Macro::expandHash(TokenList* output, const Location& loc, const Token* tok, const MacroMap& macros,
                               const std::set<std::string>& active, const Bounds& bounds) const
{
    const Token* operand = tok;
    while (operand && operand->SkipWhenNextOrPrev())
        operand = operand->next;
    if (!operand)
        throw invalidHashHash(loc, name());
    TokenList expanded(files);
    const Token* result = expandToken(&expanded, loc, operand, macros, active, bounds);
    // Blanks between the operand's tokens become one space, as the language
    // has it ("a + b" stays "a + b"); blanks at either end are dropped.
    std::string text;
    bool blank = false;
    for (const Token* t = expanded.front; t; t = t->next) {
        if (t->SkipWhenNextOrPrev() || t->isComment) {
            // The blank is held back until another token follows, so one at the end is never
            // written. A comment counts as a blank.
            blank = true;
            continue;
        }
        if (blank && !text.empty())
            text += ' ';
        blank = false;
        text += t->text;
    }
    Token str(escapeString("\"" + text + "\""), loc, operand->hiddenInOutput);
    output->push_back(newMacroToken(&str, loc, active.size() > 1));
    return result;
}

// Pastes the last token of output onto the first token after the operator. tok is the first '#'
// and x the second. Returns the body token after the right operand, which in "a##b##c" is the next
// '#', so the pasted "ab" serves as the left operand of the following round.
const Token* Macro::expandHashHash(TokenList* output, const Location& loc, const Token* tok, const MacroMap& macros,
                                   const std::set<std::string>& active, const Bounds& bounds) const
{
    Token* left = output->back;
    if (!left)
        throw invalidHashHash(tok->location, name());
    const Token* x = tok->nextSkip();
    if (!x || !x->location.sameline(tok->location))
        throw invalidHashHash(tok->location, name());
    const Token* right = x->nextSkip();
    if (!right || !right->location.sameline(tok->location))
        throw invalidHashHash(tok->location, name());

    // A parameter is checked by what its argument begins with.
    const int rightIndex = parameterIndex(right);
    const Token* rightFirst = right;
    if (rightIndex >= 0 && !argumentMissing(static_cast<std::size_t>(rightIndex), bounds)) {
        const Token* first = bounds[static_cast<std::size_t>(rightIndex)]->nextSkip();
        if (first && first != bounds[static_cast<std::size_t>(rightIndex) + 1])
            rightFirst = first;
    }
    // An empty text is let through because an empty argument on the left is valid.
    if (!left->isName && !left->isNumber && left->op != ',' && !left->text.empty() && !assignable(left))
        throw invalidHashHash(tok->location, name());
    if (rightFirst->isName || rightFirst->isNumber || rightFirst->op == '#' || rightFirst->op == '=') {
        // "=" and the operators of assignable() need each other: "+" with "=" passes, while "+"
        // with a name, or a name with "=", is an error.
        const bool isEq = rightFirst->op == '=' && !rightFirst->isName;
        if (assignable(left) ? !isEq : isEq)
            throw invalidHashHash(tok->location, name());
    } else if (rightFirst->op != '\0') {
        throw invalidHashHash(tok->location, name());
    } else if (assignable(left)) {
        throw invalidHashHash(tok->location, name());
    }

    // True whenever the right operand is the variadic parameter, whatever stands on the left; the
    // comma itself is checked separately.
    const bool variadicComma = isVariadic && !parameterNames.empty() && right->text == parameterNames.back();
    std::string pasted;
    TokenList rest(files);
    if (rightIndex < 0) {
        pasted = left->text + right->text;
    } else if (argumentMissing(static_cast<std::size_t>(rightIndex), bounds)) {
        pasted = left->text;
    } else {
        const std::size_t i = static_cast<std::size_t>(rightIndex);
        // Only the first token of the argument is glued on: "a" pasted with the argument "b + c"
        // gives "ab", and "+ c" waits in rest. After a comma before variable arguments nothing is
        // glued, and the whole argument stays in rest.
        for (const Token* p = bounds[i]->nextSkip(); p && p != bounds[i + 1]; p = p->nextSkip())
            rest.push_back(p->getCopy());
        if (rest.empty()) {
            pasted = left->text;
        } else if (variadicComma && left->op == ',') {
            pasted = ",";
        } else {
            pasted = left->text + rest.front->text;
            rest.deleteToken(rest.front);
        }
    }

    const Token* result = right->next;
    auto appendRest = [&]() {
        for (Token* t = rest.front; t; t = t->next)
            t->location = loc;
        output->takeTokens(rest);
    };

    // With no variable arguments the comma before them goes too, so "f(a, ## __VA_ARGS__)" becomes
    // "f(a)".
    if (variadicComma && rest.empty()) {
        const Token* before = tok->previousSkip();
        if (before && before->op == ',') {
            output->deleteToken(left);
            return result;
        }
    }
    // A result that names no macro is written into the left token in place. Otherwise that token
    // is removed, and expandToken writes the expansion, or a plain copy, where it stood.
    if (pasted != "," && !macros.count(pasted)) {
        left->setText(pasted);
        appendRest();
        return result;
    }
    output->deleteToken(left);
    TokenList call(files);
    call.push_back(new Token(pasted, tok->location, tok->hiddenInOutput));
    // A pasted name may be a function-like macro whose arguments follow in the body, as in
    // "a##b(x)"; the group is then added to the call and skipped in the body. If tokens of the
    // argument remain in rest, the parenthesis does not directly follow the name.
    if (rest.empty()) {
        const Token* lpar = right->nextSkip();
        const auto found = macros.find(pasted);
        if (lpar && lpar->location.sameline(right->location) && lpar->op == '(' && found != macros.end() &&
            found->second.functionLike() && !active.count(pasted)) {
            const Token* close = appendTokens(&call, lpar, macros, active, bounds);
            if (close)
                result = close->next;
        }
    }
    expandToken(output, loc, call.front, macros, active, bounds);
    // Comes after the expansion, so the remaining tokens of the argument keep their place behind
    // the pasted one.
    appendRest();
    return result;
}

}  // namespace internal
}  // namespace MacroPreprocessorChecker
