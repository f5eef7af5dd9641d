/*
 * Runs a C preprocessor over one source text and its headers and writes the result back as text.
 * PreprocessFile drives the stages in a fixed order: the source is split into tokens, the headers
 * it can reach are loaded, and RunCommand walks the tokens, following directives and building the
 * output list that SaveResult prints. The command decides how much is rewritten: PREP_FUNC_REPLACE
 * expands macros and drops their definitions, PREP_FUNC_APPEND also keeps conditional lines and
 * inactive text. Problems collect in outputList, which fails a stage once it holds an entry, or go
 * straight into errorText, which does not.
 */
#include "macro/Checker.h"

#include <sstream>
#include <stack>
#include <stdexcept>

#include "macro/IncludeResolution.h"
#include "macro/Macro.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

namespace MacroPreprocessorChecker {

using namespace internal;

namespace {

// State of one conditional level. Active means that its text is being used, Seeking that no branch
// has been taken yet and a later #elif or #else still may be, and Done that the rest is skipped up
// to #endif, because a branch was already taken or the enclosing text is itself inactive.
enum ConditionState : int32_t { Active = 0, Seeking = 1, Done = 2 };

// Compared with the number of waiting positions on the include stack. It stops a header that
// includes itself without a guard from being entered forever.
constexpr std::size_t kMaxIncludeDepth = 400;

// Ends a run early: the entry is recorded and the caller stops.
struct RunEnded {};

// Finds the end of a line by comparing token locations with that of the starting token, so it
// works from the middle of a line too. The result is null when that line is the last of its list.
const Token* gotoNextLine(const Token* tok)
{
    const Token* t = tok;
    while (t && t->location.sameline(tok->location))
        t = t->next;
    return t;
}

// Locations hold an index into the shared table of file names. An index beyond the table gives the
// empty file name instead of reading past the end.
const std::string& fileOf(const std::vector<std::string>& files, unsigned index)
{
    return index < files.size() ? files[index] : Location::emptyFileName;
}

// A '#' opens a directive only when nothing significant stands before it on its line. Any other
// '#' is left for the stringify and paste handling at the end of the main loop.
bool isDirectiveStart(const Token* tok)
{
    if (tok->op != '#')
        return false;
    const Token* prev = tok->previousSkip();
    return !prev || !prev->location.sameline(tok->location);
}

// Handles one token, appends its replacement to out and moves *tok past what was consumed. When
// the expansion fails it returns false with the error recorded and *tok unmoved, and the callers
// end the run.
bool preprocessToken(const Command& command, TokenList& out, const Token** tok, Macro::MacroMap& macros,
                     std::vector<std::string>& files, OutputList* errors)
{
    const Token* t = *tok;
    // Layout tokens are never looked up as macro names; they take the plain copying path.
    const auto found = t->SkipWhenNextOrPrev() ? macros.end() : macros.find(t->text);
    if (found == macros.end()) {
        out.push_back(t->getCopy());
        *tok = t->next;
        return true;
    }
    if (command.function == PREP_FUNC_REPLACE) {
        try {
            TokenList expansion(&files);
            *tok = found->second.expand(&expansion, t, macros, &files);
            // Tokens that come from the macro body may carry the hidden mark. Where the use of the
            // macro is visible, its whole expansion has to be visible as well.
            if (!t->hiddenInOutput) {
                for (Token* e = expansion.front; e; e = e->next)
                    e->hiddenInOutput = false;
            }
            out.takeTokens(expansion);
            return true;
        } catch (const Macro::Error& err) {
            // The error is reported where the expansion failed, which need not be the position of
            // the macro's name.
            Location at(&files);
            at = err.location;
            errors->emplace_back(ErorrOutput::SyntaxError, at, "failed to expand '" + t->text + "', " + err.what);
            return false;
        }
    }
    // For the other commands the macro's name stays in the text. If the body ends in a semicolon
    // that the use lacks, one is added so that the statement is still closed: with the body "{
    // f(); }" the name M followed by x gives "M;" before x, while "M;" is left as it is.
    out.push_back(t->getCopy());
    const Macro& macro = found->second;
    if (macro.bodyFirst) {
        const Token* last = nullptr;
        if (macro.bodyEnd) {
            // bodyEnd stands one past the last body token, hence the step back. Without it the
            // body runs to the end of its list, so the other branch walks there.
            last = macro.bodyEnd->previous;
        } else {
            last = macro.bodyFirst;
            while (last->next)
                last = last->next;
        }
        // Braces are stepped over to the statement before them, blanks
        // between included; a body that ends in a blank adds nothing.
        while (last && (last->text == "}" || last->text == "{"))
            last = last->previousSkip();
        // The following token may stand on a later line; a semicolon there also counts as present.
        const Token* after = t->nextSkip();
        if (last && last->text == ";" && (!after || after->text != ";"))
            out.push_back(new Token(";", t->location, t->hiddenInOutput));
    }
    *tok = t->next;
    return true;
}

}  // namespace

Checker::Checker(const std::string& fileName, const std::string& text, const DefaultPresetValues& presets)
    : sourceFileName(fileName), presets(presets), sourceText(text)
{
}

Checker::~Checker() = default;

// The stages are joined with &&, so a failing one keeps the later ones from running on incomplete
// data. result is written only on success, errors is appended to and never cleared, and exceptions
// thrown by the stages are turned into error text and false.
bool Checker::PreprocessFile(const std::string& fileName, const std::string& text, std::string& result,
                             const Command& command, const DefaultPresetValues& presets, std::string& errors,
                             UndefinedReport undefinedReport)
{
    try {
        auto checker = std::make_shared<Checker>(fileName, text, presets);
        bool ok = checker->LoadSourceFile() && checker->LoadOtherFiles() && checker->RunCommand(command, undefinedReport);
        // Messages are collected before the outcome is tested because a successful run can have
        // some too: a header that is not found is reported without failing the run.
        errors += checker->GetErrors();
        if (!ok)
            return false;
        checker->SaveResult(result);
        return true;
    } catch (const std::exception& e) {
        errors += std::string("ERROR!!! std::exception : ") + e.what() + ".\n";
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        errors += "ERROR!!! some exception.\n";
    }
    return false;
}

// Copies from tok to the end of its line, blanks included, without expanding anything. Copies are
// needed because the source list keeps its own tokens and is still being walked.
void Checker::AddAllTokensCurrLine(const Token* tok, bool add)
{
    if (!add)
        return;
    for (const Token* t = tok; t && t->location.sameline(tok->location); t = t->next)
        output->push_back(t->getCopy());
}

// The token list shares the files table with the lists of the headers, so that a file index in a
// location means the same name in all of them.
bool Checker::LoadSourceFile()
{
    std::istringstream stream(sourceText);
    sourceTokens = std::make_shared<TokenList>(&files);
    sourceTokens->readfile(stream, sourceFileName, &outputList, false);
    return CheckErrorResult();
}

// Loads headers ahead of the run, following #include lines from file to file with a work list.
// Conditions are not evaluated here, so headers named in inactive branches are loaded as well. A
// header that cannot be opened is passed over silently; RunCommand reports it if it really reaches
// the line.
bool Checker::LoadOtherFiles()
{
    loadedFiles.clear();
    std::vector<const Token*> work;

    for (const std::string& entry : presets.includes) {
        const std::string name = realFilename(entry);
        if (loadedFiles.count(name))
            continue;
        std::ifstream stream(name, std::ios::in | std::ios::binary);
        if (!stream.is_open()) {
            // Written to errorText and not to outputList, so the missing file is reported but the
            // run goes on.
            errorText += "Preprocessor> Can not open include file '" + name + "' that is explicitly included.\n";
            continue;
        }
        auto list = std::make_shared<TokenList>(&files);
        list->readfile(stream, name, &outputList, true);
        // An empty file is not stored, so RunCommand finds no entry for it and pushes nothing.
        if (list->empty())
            continue;
        loadedFiles[name] = list;
        work.push_back(list->front);
    }

    // Comments can still be among the tokens at this stage, so they are stepped over together with
    // blanks.
    auto skipLayoutAndComments = [](const Token* t) {
        while (t && (t->SkipWhenNextOrPrev() || t->isComment))
            t = t->next;
        return t;
    };
    auto scan = [&](const Token* first) {
        for (const Token* h = first; h; h = h->next) {
            if (h->op != '#')
                continue;
            const Token* prev = h->previous;
            while (prev && (prev->SkipWhenNextOrPrev() || prev->isComment))
                prev = prev->previous;
            // Blanks and comments may stand before the '#', but another token on the same line
            // means that it does not start a directive.
            if (prev && prev->location.sameline(h->location))
                continue;
            const Token* name = skipLayoutAndComments(h->next);
            if (!name || name->text != internal::INCLUDE)
                continue;
            const Token* headerTok = skipLayoutAndComments(name->next);
            if (!headerTok || !headerTok->location.sameline(name->location) || headerTok->text.size() < 2)
                continue;
            // Takes off the delimiters at both ends, so "a.h" in quotes and <a.h> both become a.h.
            // The first character, looked at next, still tells the two forms apart.
            const std::string header = headerTok->text.substr(1, headerTok->text.size() - 2);
            const bool systemHeader = headerTok->text[0] == '<';
            const std::string& sourceFile = fileOf(files, name->location.fileIndex);
            // A header that is already loaded is not scanned again. This is what ends the work
            // list when two headers include each other.
            if (!getFileName(loadedFiles, sourceFile, header, presets, systemHeader).empty())
                continue;
            std::ifstream stream;
            const std::string resolved = openHeader(stream, presets, sourceFile, header, systemHeader);
            if (stream.is_open()) {
                auto list = std::make_shared<TokenList>(stream, &files, resolved, &outputList, true);
                // Stored even when it has no tokens, so that a later #include of an empty header
                // still resolves.
                loadedFiles[resolved] = list;
                if (list->front)
                    work.push_back(list->front);
            }
            h = name;
        }
    };

    scan(sourceTokens->front);
    while (!work.empty()) {
        const Token* first = work.back();
        work.pop_back();
        scan(first);
    }
    return CheckErrorResult();
}

// Walks the tokens of the source and its headers in the order a compiler would read them and fills
// output. Included files are not handled by recursion: the position after the #include waits on
// includeStack while tok moves through the header. RunEnded leaves the nested loops and lambdas at
// once, and the output built so far is then dropped.
bool Checker::RunCommand(const Command& command, UndefinedReport undefinedReport)
{
    // Sizes for sizeof in #if conditions, with long and pointers at eight bytes. The keys are
    // spelled with single blanks, the form in which the condition code below builds the type name.
    std::map<std::string, uint64_t> typeSizes = {
        {"char", 1},     {"short", 2},   {"int", 4},        {"long", 8},          {"long long", 8},
        {"float", 4},    {"double", 8},  {"long double", 16}, {"char *", 8},      {"short *", 8},
        {"int *", 8},    {"long *", 8},  {"long long *", 8}, {"float *", 8},       {"double *", 8},
        {"long double *", 8}};
    typeSizes["short int"] = typeSizes["short"];
    typeSizes["long int"] = typeSizes["long"];
    typeSizes["short int *"] = typeSizes["short *"];
    typeSizes["long int *"] = typeSizes["long *"];

    Macro::MacroMap macros;
    for (const std::string& d : presets.defines) {
        const std::size_t eq = d.find('=');
        const std::size_t par = d.find('(');
        // The name ends at the first '=' or '(', whichever comes first. "MAX(a,b)=a" gives the
        // name MAX, the left side MAX(a,b) and the value a; a plain "DEBUG" has neither sign, so
        // the whole text is the name and the value becomes 1.
        const std::string name = d.substr(0, std::min(eq, par));
        if (presets.undefined.count(name))
            continue;
        const std::string left = eq == std::string::npos ? d : d.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string("1") : d.substr(eq + 1);
        Macro macro(left, value, &files);
        // The first definition of a name wins; later presets with the same name are ignored.
        if (!macros.count(name))
            macros.emplace(name, macro);
    }
    // Entered as macros so that defined() and #ifdef see them and preprocessToken hands them to
    // expand. A preset of the same name keeps precedence.
    for (const char* builtin : {"__FILE__", "__LINE__", "__COUNTER__"}) {
        if (!macros.count(builtin))
            macros.emplace(builtin, Macro(builtin, builtin, &files));
    }

    std::stack<int32_t> conditionStack;
    // The bottom entry stands for text outside all conditionals and is never popped, so top() is
    // valid throughout.
    conditionStack.push(Active);
    std::stack<const Token*> includeStack;
    includeStack.push(sourceTokens->front);
    // These go on top of the source file, so they are read before it and their macros are known
    // when it starts.
    for (const std::string& inc : presets.includes) {
        const auto it = loadedFiles.find(inc);
        if (it != loadedFiles.end())
            includeStack.push(it->second->front);
    }
    std::set<std::string> onceFiles;
    output = std::make_shared<TokenList>(&files);
    output->lineEnds = sourceTokens->lineEnds;
    // Where each open #if, #ifdef and #ifndef stands, and how many were open
    // when each included file that is being read was entered: every file
    // must close the conditionals it opens.
    std::vector<Location> openConditions;
    std::vector<std::size_t> fileDepths;

    // Records the error and throws, so it does not return; code after a call can rely on the
    // tested condition being false.
    auto endRun = [&](const Location& at, const std::string& message) {
        Location loc(&files);
        loc = at;
        outputList.emplace_back(ErorrOutput::SyntaxError, loc, message);
        throw RunEnded{};
    };

    // A file whose tokens ran out with a conditional still open would drop
    // the rest of its text as if it were inactive, and pass as success.
    auto fileEnded = [&]() {
        // The source and the explicitly included files have no entry and must end with nothing
        // open. A header entered with two conditionals open may end with two; a third one is its
        // own and is reported where it was opened.
        const std::size_t depth = fileDepths.empty() ? 0 : fileDepths.back();
        if (openConditions.size() > depth)
            endRun(openConditions.back(), "unterminated conditional directive");
        if (!fileDepths.empty())
            fileDepths.pop_back();
    };

    const Token* tok = nullptr;
    bool inFile = false;
    try {
        while (true) {
            // A null tok means that the current list has run out, and the next waiting position is
            // taken. That position is itself null when an #include was the last line of its file.
            // inFile is then set again, so the next round also runs the end check for the
            // including file.
            while (!tok) {
                if (inFile)
                    fileEnded();
                inFile = false;
                if (includeStack.empty())
                    break;
                tok = includeStack.top();
                includeStack.pop();
                inFile = true;
            }
            if (!tok)
                break;

            // Blanks in front of a directive are written with the directive's
            // line when that line is copied.
            const Token* leading = nullptr;
            if (tok->SkipWhenNextOrPrev()) {
                const Token* first = tok->nextSkip();
                if (first && first->location.sameline(tok->location) && isDirectiveStart(first)) {
                    leading = tok;
                    tok = first;
                }
            }
            auto copyLine = [&](const Token* h, bool add) { AddAllTokensCurrLine(leading ? leading : h, add); };

            if (isDirectiveStart(tok)) {
                const Token* h = tok;
                const Token* n = h->nextSkip();
                // A '#' alone on its line has no effect and is dropped; n is already on a later
                // line, or null at the end.
                if (!n || !n->location.sameline(h->location)) {
                    tok = n;
                    continue;
                }
                // Lines whose '#' is followed by something other than a name, such as a line
                // marker starting with a number, are dropped whole.
                if (!n->isName) {
                    tok = gotoNextLine(n);
                    continue;
                }
                const std::string& directive = n->text;
                // Taken before the directive changes the stack: the handlers below decide by the
                // state in which the directive was met.
                const int32_t state = conditionStack.top();
                const Token* nextOnLine = n->nextSkip();
                if (nextOnLine && !nextOnLine->location.sameline(n->location))
                    nextOnLine = nullptr;

                // With just the bottom entry left, no conditional is open. Going on would let
                // #endif pop that entry.
                if ((directive == ELIF || directive == ELSE || directive == ENDIF) && conditionStack.size() == 1)
                    endRun(n->location, "#" + directive + " without #if");

                if ((directive == ERROR || directive == WARNING) && state == Active) {
                    std::string message;
                    for (const Token* t = nextOnLine; t && t->location.sameline(n->location); t = t->nextSkip()) {
                        const char c = t->text.empty() ? '\0' : t->text[0];
                        const bool wordLike = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                              (c >= '0' && c <= '9') || c == '_' || c == '$';
                        // A blank is put back before words and numbers but not before punctuation:
                        // the tokens need, C99, or, later and ! give "need C99 or later!".
                        if (wordLike && !message.empty())
                            message += ' ';
                        message += t->text;
                    }
                    Location loc(&files);
                    loc = n->location;
                    outputList.emplace_back(directive == ERROR ? ErorrOutput::ErrorDirective
                                                               : ErorrOutput::WarningDirective,
                                            loc, "#" + directive + " " + message);
                    if (directive == ERROR)
                        throw RunEnded{};
                }

                if (directive == DEFINE) {
                    if (state == Active) {
                        const Token* m = n->nextSkip();
                        Macro macro(&files);
                        if (!m || !m->isName || !m->location.sameline(h->location) || !macro.parseDefine(m))
                            endRun(n->location, "Failed to parse #define");
                        // Names the presets hold undefined are kept out of the macro table. If a
                        // report is wanted, it gets the text of the first definition met, joined
                        // without blanks.
                        if (presets.undefined.count(m->text)) {
                            if (undefinedReport && !undefinedReport->count(m->text)) {
                                std::string body;
                                for (const Token* t = macro.bodyFirst; t && t != macro.bodyEnd; t = t->next) {
                                    if (!t->SkipWhenNextOrPrev())
                                        body += t->text;
                                }
                                (*undefinedReport)[m->text] = body;
                            }
                        } else {
                            const auto existing = macros.find(m->text);
                            if (existing == macros.end()) {
                                macros.emplace(m->text, macro);
                            } else {
                                // A redefinition reuses the existing entry, so the tokens of the
                                // old definition are cleared before the new one is parsed into it.
                                existing->second.fromDirective = true;
                                existing->second.definitionTokens.clear();
                                existing->second.parseDefine(m);
                            }
                        }
                    }
                    // When macros are replaced, their definitions have done their work and are
                    // left out. The other commands leave macro names in the text, so the
                    // definitions must stay with them.
                    copyLine(h, command.function != PREP_FUNC_REPLACE);
                    tok = gotoNextLine(n);
                    continue;
                }

                if (directive == internal::INCLUDE && state == Active) {
                    std::vector<const Token*> headerTokens;
                    for (const Token* t = nextOnLine; t && t->location.sameline(n->location); t = t->nextSkip())
                        headerTokens.push_back(t);
                    if (headerTokens.empty())
                        endRun(n->location, "No header in #include");
                    TokenList expanded(&files);
                    if (headerTokens.front()->isName) {
                        const Token* cursor = headerTokens.front();
                        if (!preprocessToken(command, expanded, &cursor, macros, files, &outputList))
                            throw RunEnded{};
                        if (expanded.empty())
                            endRun(n->location, "No header in #include");
                    } else {
                        for (const Token* t : headerTokens)
                            expanded.push_back(t->getCopy());
                    }
                    const Token* firstSig = expanded.front;
                    while (firstSig && firstSig->SkipWhenNextOrPrev())
                        firstSig = firstSig->next;
                    const Token* lastSig = expanded.back;
                    while (lastSig && lastSig->SkipWhenNextOrPrev())
                        lastSig = lastSig->previous;
                    // A name in angle brackets can arrive as separate tokens, for instance from a
                    // macro. The five tokens <, a, ., h and > are joined into the single token
                    // <a.h>, whose op is set by hand because the system header test below reads
                    // it.
                    if (firstSig && lastSig && firstSig->op == '<' && lastSig->op == '>') {
                        std::string joined;
                        for (const Token* t = expanded.front; t; t = t->next) {
                            if (!t->SkipWhenNextOrPrev())
                                joined += t->text;
                        }
                        expanded.clear();
                        auto* header = new Token(joined, headerTokens.front()->location, n->hiddenInOutput);
                        header->op = '<';
                        expanded.push_back(header);
                        firstSig = header;
                    }
                    const Token* headerTok = firstSig;
                    // Three characters are the least that can hold two delimiters and a name.
                    if (!headerTok || headerTok->text.size() < 3)
                        endRun(n->location, "No header in #include");
                    const bool systemHeader = headerTok->op == '<';
                    const std::string header = realFilename(headerTok->text.substr(1, headerTok->text.size() - 2));
                    const std::string& sourceFile = fileOf(files, n->location.fileIndex);
                    std::string resolved = getFileName(loadedFiles, sourceFile, header, presets, systemHeader);
                    // Headers found by LoadOtherFiles are taken from memory. Opening one here is
                    // still needed for names that appear only once a macro has been expanded.
                    if (resolved.empty()) {
                        std::ifstream stream;
                        resolved = openHeader(stream, presets, sourceFile, header, systemHeader);
                        if (stream.is_open())
                            loadedFiles[resolved] = std::make_shared<TokenList>(stream, &files, resolved, &outputList, true);
                    }
                    if (resolved.empty()) {
                        // This and the depth limit write to errorText only, so they do not fail
                        // the run; the #include line is copied and reading goes on after it.
                        errorText += "Preprocessor> Header not found : " + headerTok->text + "\n";
                    } else if (includeStack.size() >= kMaxIncludeDepth) {
                        errorText += "#include nested too deeply\n";
                    } else if (!onceFiles.count(resolved)) {
                        // The place to return to must be stored before tok is moved into the
                        // header. For an empty header tok becomes null, and the start of the loop
                        // comes straight back here.
                        includeStack.push(gotoNextLine(n));
                        copyLine(h, true);
                        tok = loadedFiles[resolved]->front;
                        // Matches the pop in fileEnded, which compares the count at the end of the
                        // header with this one.
                        fileDepths.push_back(openConditions.size());
                        continue;
                    }
                    copyLine(h, true);
                    tok = gotoNextLine(n);
                    continue;
                }

                if (directive == IF || directive == IFDEF || directive == IFNDEF || directive == ELIF) {
                    if (!nextOnLine)
                        endRun(n->location, "Syntax error in #" + directive);
                    bool condition = false;
                    // The condition is worked out only where it can matter: for a new conditional
                    // in active text, or for an #elif while no branch has been taken. Elsewhere it
                    // stays false and its text is not evaluated, as it may not make sense there.
                    if (state == Active || (state == Seeking && directive == ELIF)) {
                        if (directive == IFDEF)
                            condition = macros.count(nextOnLine->text) != 0;
                        else if (directive == IFNDEF)
                            condition = macros.count(nextOnLine->text) == 0;
                        else
                            condition = [&]() {
                                const std::string failure = "failed to evaluate " +
                                                            std::string(directive == IF ? "#if" : "#elif") +
                                                            " condition";
                                TokenList expr(&files);
                                for (const Token* t = nextOnLine; t && t->location.sameline(n->location);) {
                                    // defined is handled before macro expansion, since its operand
                                    // has to be looked up by name and not replaced. When macros
                                    // are expanded, "defined(A) && B > 2" with A defined and B as
                                    // 3 becomes "1 && 3 > 2".
                                    if (t->text == DEFINED) {
                                        const Token* operand = t->nextSkip();
                                        const bool paren = operand && operand->op == '(';
                                        if (paren)
                                            operand = operand->nextSkip();
                                        if (!operand || !operand->location.sameline(n->location))
                                            endRun(n->location, failure);
                                        const Token* after = operand->nextSkip();
                                        if (paren && (!after || after->op != ')' || !after->location.sameline(n->location)))
                                            endRun(n->location, failure);
                                        expr.push_back(new Token(macros.count(operand->text) ? "1" : "0",
                                                                 operand->location, operand->hiddenInOutput));
                                        t = paren ? after->nextSkip() : after;
                                    } else if (t->isName) {
                                        const Token* cursor = t;
                                        if (!preprocessToken(command, expr, &cursor, macros, files, &outputList))
                                            throw RunEnded{};
                                        while (cursor && cursor->SkipWhenNextOrPrev())
                                            cursor = cursor->next;
                                        t = cursor;
                                    } else {
                                        expr.push_back(t->getCopy());
                                        t = t->nextSkip();
                                    }
                                }
                                try {
                                    // Replaces sizeof of a known type by its size: in
                                    // "sizeof(unsigned long) == 8" the type is read as long, and
                                    // the parentheses with their content are deleted, which leaves
                                    // "8 == 8". A type that is not in the table is left as it
                                    // stands.
                                    for (Token* x = expr.front; x; x = x->next) {
                                        if (x->SkipWhenNextOrPrev() || x->text != "sizeof")
                                            continue;
                                        Token* a = x->nextSkip();
                                        Token* b = a ? a->nextSkip() : nullptr;
                                        if (!a || !b)
                                            throw std::runtime_error("missing sizeof argument");
                                        if (a->op == '(') {
                                            a = a->nextSkip();
                                            while (b && b->op != ')')
                                                b = b->nextSkip();
                                            if (!b)
                                                throw std::runtime_error("invalid sizeof expression");
                                        }
                                        std::string type;
                                        for (const Token* t = a; t && t != b; t = t->nextSkip()) {
                                            const Token* after = t->nextSkip();
                                            // Signedness does not change the size, so the word is
                                            // skipped when another name follows it.
                                            if ((t->text == "unsigned" || t->text == "signed") && after && after->isName)
                                                continue;
                                            // Pointers to pointers are as large as simple ones, so
                                            // "char **" is looked up as "char *".
                                            if (t->text == "*" && type.find('*') != std::string::npos)
                                                continue;
                                            if (!type.empty())
                                                type += ' ';
                                            type += t->text;
                                        }
                                        const auto size = typeSizes.find(type);
                                        if (size != typeSizes.end()) {
                                            x->setText(std::to_string(size->second));
                                            for (Token* t = x->nextSkip(); t;) {
                                                // The successor is fetched before t is deleted,
                                                // because t cannot be read afterwards.
                                                Token* following = t->nextSkip();
                                                const bool last = t == b;
                                                expr.deleteToken(t);
                                                if (last)
                                                    break;
                                                t = following;
                                            }
                                        }
                                    }
                                    for (Token* t = expr.front; t; t = t->next) {
                                        if (t->SkipWhenNextOrPrev())
                                            continue;
                                        if (t->isName) {
                                            // Names that are still left count as 0, as the C rules
                                            // for #if demand. Spelled operators such as and or not
                                            // are kept when they stand where an operator can; not
                                            // and compl are tested as unary, the others as binary.
                                            const bool keep = altop.count(t->text) &&
                                                              ((t->text == NOT || t->text == COMPL)
                                                                   ? isAlternativeUnaryOp(t, t->text)
                                                                   : isAlternativeBinaryOp(t, t->text));
                                            if (!keep)
                                                t->setText("0");
                                        } else if (t->text.size() > 1 && t->text.compare(0, 2, "0x") == 0) {
                                            // Reading stops at the first character that is not a
                                            // hexadecimal digit, so 0x1F becomes 31 and the suffix
                                            // in 0x10UL is dropped, giving 16.
                                            std::istringstream in(t->text.substr(2));
                                            long long value = 0;
                                            in >> std::hex >> value;
                                            t->setText(toString(value));
                                        } else if (t->text.size() > 1 && t->text[0] == '\'') {
                                            // A character constant becomes its code, so 'A' gives
                                            // 65. The cast keeps characters above 127 from turning
                                            // negative.
                                            t->setText(std::to_string(static_cast<unsigned char>(t->text[1])));
                                        }
                                    }
                                    expr.constFold();
                                    const Token* only = expr.front;
                                    while (only && only->SkipWhenNextOrPrev())
                                        only = only->next;
                                    // Folding has to leave exactly one number. Anything else,
                                    // including an empty expression, makes the condition false
                                    // without an error.
                                    if (!only || only->nextSkip() || !only->isNumber)
                                        return false;
                                    return stringToLL(only->text) != 0;
                                } catch (const std::exception& e) {
                                    const std::string what = e.what();
                                    // Errors from folding or from sizeof end the run at the
                                    // directive. RunEnded is not derived from std::exception, so
                                    // this handler does not catch one thrown further in.
                                    endRun(n->location, what.empty() ? failure : failure + ", " + what);
                                }
                                return false;
                            }();
                    }
                    // An #elif after the branch in use ends that branch for good. With #if 0,
                    // #elif 1, #elif 1 the level goes from Seeking to Active and then to Done, so
                    // the second #elif is never evaluated.
                    if (directive == ELIF) {
                        if (state == Active)
                            conditionStack.top() = Done;
                        else if (state == Seeking && condition)
                            conditionStack.top() = Active;
                    } else {
                        // In text that is not active the new level starts as Done, not Seeking;
                        // otherwise its own #else would switch on text inside a skipped branch.
                        conditionStack.push(state != Active ? Done : (condition ? Active : Seeking));
                        Location opened(&files);
                        opened = n->location;
                        openConditions.push_back(opened);
                    }
                    // Conditional lines are kept only when inactive text is kept too; without that
                    // text they would no longer match what lies between them.
                    copyLine(h, command.function == PREP_FUNC_APPEND);
                    tok = gotoNextLine(n);
                    continue;
                }

                if (directive == ELSE) {
                    // Used only when no branch was taken before. The state becomes Done in the
                    // other cases, whether the branch just ended was in use or an earlier one was.
                    conditionStack.top() = (state == Seeking) ? Active : Done;
                    copyLine(h, command.function == PREP_FUNC_APPEND);
                    tok = gotoNextLine(n);
                    continue;
                }
                if (directive == ENDIF) {
                    conditionStack.pop();
                    // Both stacks grow and shrink together, apart from the bottom entry of
                    // conditionStack, which has no counterpart here.
                    if (!openConditions.empty())
                        openConditions.pop_back();
                    copyLine(h, command.function == PREP_FUNC_APPEND);
                    tok = gotoNextLine(n);
                    continue;
                }
                if (directive == UNDEF) {
                    if (state == Active) {
                        const Token* target = nextOnLine;
                        while (target && target->isComment)
                            target = target->nextSkip();
                        if (target && target->location.sameline(n->location))
                            macros.erase(target->text);
                    }
                    copyLine(h, command.function != PREP_FUNC_REPLACE);
                    tok = gotoNextLine(n);
                    continue;
                }

                // Only the file is noted. A later #include that resolves to it is still copied as
                // a line, but its content is not entered again.
                if (state == Active && directive == PRAGMA && nextOnLine && nextOnLine->text == ONCE)
                    onceFiles.insert(fileOf(files, n->location.fileIndex));
                copyLine(h, true);
                tok = gotoNextLine(n);
                continue;
            }

            // Skipped text is passed line by line. Directives were dealt with above, so
            // conditionals nested in skipped text are still counted and their #endif finds the
            // right level.
            if (conditionStack.top() != Active) {
                AddAllTokensCurrLine(tok, command.function == PREP_FUNC_APPEND);
                tok = gotoNextLine(tok);
                continue;
            }

            // A '#' that does not open a line: followed by a token on the same line it turns that
            // token's value into a string, and doubled it joins the value to the token before.
            // With nothing to work on it remains Plain and is copied.
            enum { Plain, Stringify, Paste } mode = Plain;
            if (tok->op == '#') {
                const Token* n = tok->nextSkip();
                if (n && n->location.sameline(tok->location)) {
                    if (n->op != '#') {
                        mode = Stringify;
                        tok = n;
                    } else {
                        const Token* m = n->nextSkip();
                        if (m && m->location.sameline(tok->location)) {
                            mode = Paste;
                            tok = m;
                        }
                    }
                }
            }
            Location noted(&files);
            // Has to be read before preprocessToken moves tok on, as the new token is placed at
            // the operand's position.
            noted = tok->location;
            TokenList value(&files);
            if (!preprocessToken(command, value, &tok, macros, files, &outputList))
                throw RunEnded{};
            if (mode == Plain) {
                output->takeTokens(value);
                continue;
            }
            std::string joined;
            for (const Token* t = value.front; t; t = t->next) {
                if (!t->SkipWhenNextOrPrev())
                    joined += t->text;
            }
            if (mode == Stringify) {
                output->push_back(new Token("\"" + joined + "\"", noted, false));
            } else {
                // The value is appended to the last significant token already written, so a ## b
                // changes the token a into ab. Blanks written after it are stepped over.
                Token* last = output->back;
                while (last && last->SkipWhenNextOrPrev())
                    last = last->previous;
                if (last)
                    last->setText(last->text + joined);
                else
                    output->push_back(new Token(joined, noted, false));
            }
        }
    } catch (const RunEnded&) {
        output.reset();
    }

    // CheckErrorResult stands first so that it also runs when output has been dropped; otherwise
    // the reason for ending the run would never reach errorText.
    const bool ok = CheckErrorResult() && output != nullptr;
    if (!ok)
        output.reset();
    return ok;
}

// Turns the recorded entries into lines of file, line number, kind and message, and is true when
// there are none. It does not clear the list, so calling it again after a failure would repeat the
// lines; PreprocessFile stops at the first failing stage.
bool Checker::CheckErrorResult()
{
    static const char* const prefixes[] = {"#error: ",         "#warning: ",           "missing header: ",
                                           "include nested too deeply: ", "syntax error: ", "portability: ",
                                           "unhandled char error: ", "explicit include not found: "};
    for (const ErorrOutput& entry : outputList) {
        errorText += fileOf(files, entry.location.fileIndex);
        errorText += " : ";
        errorText += std::to_string(entry.location.line);
        errorText += " : ";
        // The kind is used as an index, so the order of the prefixes must follow the order of the
        // kinds. A kind outside the table gets no prefix.
        if (entry.kind >= 0 && entry.kind < 8)
            errorText += prefixes[entry.kind];
        errorText += entry.message.c_str();
        errorText += '\n';
    }
    return outputList.empty();
}

void Checker::SaveResult(std::string& result) const
{
    std::ostringstream stream;
    // Without an output list the result becomes an empty string, not what it held before.
    if (output)
        output->ToFile(stream);
    result = stream.str();

    // The tokenizer reads every line end as a line feed; a source written
    // with carriage return and line feed throughout gets them back.
    bool crlf = false;
    // One bare line feed settles the question: "a\r\nb\n" counts as line feed only, and so does a
    // text without line ends, where the loop body never runs.
    for (std::size_t pos = 0; (pos = sourceText.find('\n', pos)) != std::string::npos; ++pos) {
        if (pos == 0 || sourceText[pos - 1] != '\r') {
            crlf = false;
            break;
        }
        crlf = true;
    }
    if (crlf) {
        std::string withCr;
        // The extra sixteenth is an estimate of the carriage returns to come; with shorter lines
        // the string simply grows further.
        withCr.reserve(result.size() + result.size() / 16);
        for (char c : result) {
            if (c == '\n')
                withCr += '\r';
            withCr += c;
        }
        result.swap(withCr);
    }
}

}  // namespace MacroPreprocessorChecker
