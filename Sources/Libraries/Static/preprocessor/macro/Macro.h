// One macro of the C-style macro preprocessor: its definition and the
// expansion of a use into tokens that keep the layout of the source.
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "macro/Token.h"

namespace MacroPreprocessorChecker {
namespace internal {

class Macro {
public:
    struct Error {
        Error(const Location& location, const std::string& what) : location(location), what(what) {}
        Location location;
        std::string what;
    };
    struct wrongNumberOfParameters : Error {
        wrongNumberOfParameters(const Location& location, const std::string& macroName)
            : Error(location, "Wrong number of parameters for macro '" + macroName + "'.")
        {
        }
    };
    struct invalidHashHash : Error {
        invalidHashHash(const Location& location, const std::string& macroName)
            : Error(location, "Invalid ## usage when expanding '" + macroName + "'.")
        {
        }
    };

    using MacroMap = std::map<std::string, Macro>;

    // A macro given to the run as a name and a value text.
    Macro(const std::string& name, const std::string& value, std::vector<std::string>* files);
    // A macro of a #define line; the directive processor parses it with
    // parseDefine from the line's name token.
    explicit Macro(std::vector<std::string>* files);
    Macro(const Macro& other);
    Macro& operator=(const Macro& other) = delete;

    bool parseDefine(const Token* nameToken);
    bool functionLike() const;
    const std::string& name() const { return definitionName->text; }

    // Expands the use at nameToken into output; returns the source token
    // where scanning goes on (null at the end of the list).
    const Token* expand(TokenList* output, const Token* nameToken, const MacroMap& macros,
                        std::vector<std::string>* files) const;

    const Token* definitionName = nullptr;
    std::vector<std::string> parameterNames;
    bool isVariadic = false;
    const Token* bodyFirst = nullptr;
    const Token* bodyEnd = nullptr;
    std::vector<std::string>* files;
    TokenList definitionTokens;
    mutable std::list<Location> expansionSites;
    bool fromDirective = false;

private:
    using Bounds = std::vector<const Token*>;

    const Token* expandInner(TokenList* output, const Location& loc, const Token* nameToken, const MacroMap& macros,
                             std::set<std::string> active) const;
    const Token* expandToken(TokenList* output, const Location& loc, const Token* tok, const MacroMap& macros,
                             const std::set<std::string>& active, const Bounds& bounds) const;
    bool expandArg(TokenList* output, const Token* tok, const Location& loc, const MacroMap& macros,
                   const std::set<std::string>& active, const Bounds& bounds) const;
    std::string expandArgStr(const Token* tok, const Bounds& bounds) const;
    const Token* appendTokens(TokenList* tokens, const Token* lpar, const MacroMap& macros,
                              const std::set<std::string>& active, const Bounds& bounds) const;
    const Token* expandHash(TokenList* output, const Location& loc, const Token* tok, const MacroMap& macros,
                            const std::set<std::string>& active, const Bounds& bounds) const;
    const Token* expandHashHash(TokenList* output, const Location& loc, const Token* tok, const MacroMap& macros,
                                const std::set<std::string>& active, const Bounds& bounds) const;
    Token* newMacroToken(const Token* tok, const Location& loc, bool markMacro) const;

    int parameterIndex(const Token* tok) const;
    bool argumentMissing(std::size_t index, const Bounds& bounds) const;
    // Within the value: the next significant token, or null at its end.
    const Token* nextInValue(const Token* tok) const;
    bool inValue(const Token* tok) const;
};

}  // namespace internal
}  // namespace MacroPreprocessorChecker
