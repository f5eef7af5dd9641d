// The interpreter of the grammar lexer's rule actions.
//
// A rule's actions are verbs with operands read from the grammar's
// actions.dat; they run in ascending byte order of their keys ("VERB#n"),
// and the first verb that yields a token ends the rule.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/AsciiCase.h"

namespace vqparser {
namespace {

// A rule's verbs are matched as text once, by DecodeActions, and as these numbers at each match.
// yyaction handles the plain token verbs itself and leaves the others to RunActions, which logs a
// verb that none of its branches takes.
enum LexerVerb : int {
    kUnknownVerb = 0,
    kNULL_ACTION,
    kBEGIN,
    kColoringFunc,
    kTOKEN_ACTION,
    kTOKEN_ACTIONE,
    kTOKEN_INDENT_ACTION,
    kCPY_TOKEN_ACTION,
    kyytext,
    kstrtmp_Format,
    kstrcpy,
    kCODE_ACTION,
    kSelecTokenByAPISourceDBVal,
    kIFSTRCMP_ACTION,
    kGET_FIRST_IF_CPP_DIRECTIVE_PARSE_ON,
    kBRACKETS_ACTION,
    kIF_BRACKETS_ACTION,
    kSTRING_ACTION,
    kPATTERNS_ACTION,
    kPATTERN_ACTION,
    kACTION_BY_OPTION,
    kSTACK_ACTION,
    kSET_CONDITION,
    kCONDITIONAL_BEGIN,
    kCONDITIONAL_TOKEN_ACTION,
    kyy_push_state,
    kyy_pop_state,
};

// The spelling of each verb in the grammar's data, compared exactly and with case. A new verb
// needs an entry here, an enumerator and a branch in RunActions.
const std::pair<const char*, LexerVerb> kLexerVerbs[] = {
    {"NULL_ACTION", kNULL_ACTION},
    {"BEGIN", kBEGIN},
    {"ColoringFunc", kColoringFunc},
    {"TOKEN_ACTION", kTOKEN_ACTION},
    {"TOKEN_ACTIONE", kTOKEN_ACTIONE},
    {"TOKEN_INDENT_ACTION", kTOKEN_INDENT_ACTION},
    {"CPY_TOKEN_ACTION", kCPY_TOKEN_ACTION},
    {"yytext", kyytext},
    {"strtmp.Format", kstrtmp_Format},
    {"strcpy", kstrcpy},
    {"CODE_ACTION", kCODE_ACTION},
    {"SelecTokenByAPISourceDBVal", kSelecTokenByAPISourceDBVal},
    {"IFSTRCMP_ACTION", kIFSTRCMP_ACTION},
    {"GET_FIRST_IF_CPP_DIRECTIVE_PARSE_ON", kGET_FIRST_IF_CPP_DIRECTIVE_PARSE_ON},
    {"BRACKETS_ACTION", kBRACKETS_ACTION},
    {"IF_BRACKETS_ACTION", kIF_BRACKETS_ACTION},
    {"STRING_ACTION", kSTRING_ACTION},
    {"PATTERNS_ACTION", kPATTERNS_ACTION},
    {"PATTERN_ACTION", kPATTERN_ACTION},
    {"ACTION_BY_OPTION", kACTION_BY_OPTION},
    {"STACK_ACTION", kSTACK_ACTION},
    {"SET_CONDITION", kSET_CONDITION},
    {"CONDITIONAL_BEGIN", kCONDITIONAL_BEGIN},
    {"CONDITIONAL_TOKEN_ACTION", kCONDITIONAL_TOKEN_ACTION},
    {"yy_push_state", kyy_push_state},
    {"yy_pop_state", kyy_pop_state},
};


// Reads a leading decimal number: "08" gives 8, since the base is fixed at 10, text behind the
// digits is ignored, and an empty or non-numeric operand gives 0.
int IntegerOf(const std::string& s)
{
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

// A null list or a missing operand reads as an empty string, so the verbs need not count their
// operands. The reference points into the list itself or to the shared empty string, and holds as
// long as the list is unchanged.
const std::string& Arg(const VQDBGrammarKeeper::ArgumentList* args, size_t i)
{
    static const std::string none;
    return args && i < args->size() ? (*args)[i] : none;
}

// Removes the characters of set from both ends, then white space.
std::string TrimmedOf(std::string s, const char* set)
{
    // A text made up only of the given characters becomes empty. The set is trimmed before the
    // white space, once each: " foo}" with "}" gives " foo", then "foo".
    const auto trim = [&s](const char* chars) {
        const size_t b = s.find_first_not_of(chars);
        if (b == std::string::npos) {
            s.clear();
            return;
        }
        const size_t e = s.find_last_not_of(chars);
        s = s.substr(b, e - b + 1);
    };
    trim(set);
    trim(" \t\r\n\v\f");
    return s;
}

// Clamps where substr would throw: a negative start counts as 0 and a start at or past the end
// gives an empty string. A negative n takes the rest, so Mid("#ifdef FOO", 7) is "FOO".
std::string Mid(const std::string& s, long from, long n = -1)
{
    if (from < 0)
        from = 0;
    if (static_cast<size_t>(from) >= s.size())
        return std::string();
    if (n < 0)
        return s.substr(static_cast<size_t>(from));
    return s.substr(static_cast<size_t>(from), static_cast<size_t>(n));
}

long Find(const std::string& s, const char* what)
{
    const size_t p = s.find(what);
    return p == std::string::npos ? -1 : static_cast<long>(p);
}

// A count of 0 or less gives an empty string, so the -1 that Find returns for an absent text can
// be passed straight in.
std::string Left(const std::string& s, long n)
{
    if (n <= 0)
        return std::string();
    return s.substr(0, static_cast<size_t>(n));
}

bool InList(const std::list<std::string>& list, const std::string& s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The last character goes without being looked at, so an operand that opens with a quote must also
// close with one. A text that does not start with a quote is left alone, which lets INSERTS, once
// stripped in place, pass through here again unchanged.
void StripQuotes(std::string& s)
{
    if (!s.empty() && s[0] == '"')
        s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
}

// The word after "<<-", up to a "|" that follows it (a here-document
// piped on: "cat <<-EOT | tee"). A "|" before the "<<-" is not its end.
std::string DelimiterAfterDash(const std::string& m)
{
    // In "--cat <<-EOT|tee" the "<<-" stands at 6, so the word starts at 9; the bar, searched from
    // there, is at 12 and leaves three characters, "EOT".
    const long from = Find(m, "<<-") + 3;
    const size_t bar = m.find('|', static_cast<size_t>(from));
    if (bar != std::string::npos)
        return Mid(m, from, static_cast<long>(bar) - from);
    return Mid(m, from);
}

} // namespace

int CSQLGrammarLexer::yyaction(int rule)
{
    // Set before any verb runs, so that a return out of a verb counts as a token; the ends that
    // yield none set it back to 0. The result alone cannot tell the two apart, since a token may
    // itself have the number 0.
    yy_action_return = 1;
    yy_action_missing = 0;
    // The strcpy verb sets this flag; clearing it here limits a replaced text to the rule that
    // replaced it.
    m_bMatchReplaced = false;
    // The table reaches only to the last rule that has actions, so a higher rule number is an
    // ordinary rule without any, not an error.
    if (rule < 0 || static_cast<size_t>(rule) >= m_decodedActions.size() || m_decodedActions[static_cast<size_t>(rule)].empty()) {
        yy_action_return = 0;
        return 0;
    }
    // Most rules make one token for the parser: that path runs here, the
    // other verbs in RunActions.
    std::vector<DecodedAction>& actions = m_decodedActions[static_cast<size_t>(rule)];
    // Without a parser there is no slot to fill, and the two token verbs below then fall through
    // to RunActions.
    ParserNode* const slot = m_pParser ? m_pParser->yylookahead_slot() : nullptr;
    // The token number kept from the look-up before, while it holds.
    const auto number = [this](DecodedAction& action) {
        // The kept number holds only for the same parser and the same generation of its defines.
        // The size is compared too, so that a name added to the defines also forces a new look-up.
        if (action.tokenParser == m_pParser && action.tokenGeneration == m_pParser->DefinesGeneration() &&
            action.tokenDefines == m_pParser->m_mapDefines.size())
            return action.tokenNumber;
        return ActionTokenNumber(action);
    };
    for (size_t i = 0; i < actions.size(); ++i) {
        DecodedAction& action = actions[i];
        // Nothing but NULL_ACTION is passed over, so the first other verb decides between the
        // short path and RunActions.
        if (action.verb == kNULL_ACTION)
            continue;
        if (slot && action.verb == kTOKEN_ACTION) {
            TokenElement(action, 0, slot);
            return number(action);
        }
        if (slot && action.verb == kTOKEN_ACTIONE) {
            TokenElement(action, action.colour, slot);
            return number(action);
        }
        // The index goes along so that RunActions starts at this verb; it can also make the token
        // if a token verb follows later in the list.
        return RunActions(rule, i);
    }
    yy_action_return = 0;
    return 0;
}

int CSQLGrammarLexer::RunActions(int rule, size_t first)
{
    ParserNode local;
    auto& ext = m_Extension;
    // The index operator adds an unknown name to the defines with the value 0, so such a name
    // begins condition 0 and stays in the map.
    const auto begin = [this](const std::string& name) { yybegin(m_mapDefines[name]); };
    // The count of 1 stands for the section being skipped. BRACKETS_ACTION raises it for each
    // nested opening and lowers it for each closing, and IF_BRACKETS_ACTION returns to the start
    // state once it is 0.
    const auto skipTo = [&](const std::string& name) {
        begin(name);
        ext.m_nBrackets = 1;
    };
    std::vector<DecodedAction>& actions = m_decodedActions[static_cast<size_t>(rule)];
    for (size_t i = first; i < actions.size(); ++i) {
        DecodedAction& action = actions[i];
        const int verb = action.verb;
        VQDBGrammarKeeper::ArgumentList* const args = action.args;
        if (verb == kNULL_ACTION)
            continue;
        if (verb == kBEGIN) {
            // Beginning a condition does not end the rule. As "BEGIN" sorts before "TOKEN_ACTION",
            // the condition has already changed when the same rule makes its token.
            if (args)
                BeginAction(Arg(args, 0));
        } else if (verb == kColoringFunc) {
            ColoringFunc(IntegerOf(Arg(args, 0)));
        } else if (verb == kTOKEN_ACTION) {
            TokenElement(action, 0, TokenNode(local));
            return ActionTokenNumber(action);
        } else if (verb == kTOKEN_ACTIONE) {
            TokenElement(action, action.colour, TokenNode(local));
            return ActionTokenNumber(action);
        } else if (verb == kTOKEN_INDENT_ACTION) {
            int token = 0;
            // When the layout gives no token, the rule goes on to its next verb.
            if (TokenActionIndentation(TokenNode(local), token))
                return token;
        } else if (verb == kCPY_TOKEN_ACTION) {
            // The quotes are removed in the stored operand itself, so later matches of the rule
            // find it already stripped.
            if (args && !args->empty())
                StripQuotes((*args)[0]);
            return CpyTokenAction(Arg(args, 0).c_str(), Arg(args, 1).c_str(), TokenNode(local));
        } else if (verb == kyytext) {
            const int index = IntegerOf(Arg(args, 0));
            const std::string m = Match();
            // An index outside the match reads as 0 instead of running past the text.
            const char c = index >= 0 && static_cast<size_t>(index) < m.size() ? m[static_cast<size_t>(index)] : 0;
            // The cast fixes the sign whatever the platform's char is: "(" returns 40, and a byte
            // of 0xE9 returns -23.
            return static_cast<signed char>(c);
        } else if (verb == kstrtmp_Format) {
            const std::string& sub = Arg(args, 1);
            // With "yyleng" as operand the result is the offset where the match starts: after "
            // VALUES" the position is 8 and the length 6, which gives 2. Any other operand is
            // subtracted as a number.
            const int v = ext.m_nChar - (sub == "yyleng" ? yyleng : IntegerOf(sub));
            // Stored with its opening quote only.
            std::string format = Arg(args, 0);
            if (!format.empty() && format[0] == '"')
                format.erase(0, 1);
            if (!format.empty() && !ext.m_strColoring.empty()) {
                // The format is grammar data: only a single integer
                // conversion may reach the formatter.
                size_t conversions = 0;
                for (size_t i = 0; i < format.size(); ++i)
                    if (format[i] == '%') {
                        // A "%" that ends the format is no conversion
                        // snprintf defines.
                        if (i + 1 == format.size()) {
                            conversions = 99;
                            break;
                        }
                        // Both characters of "%%" are consumed together, or the second would be
                        // taken for the start of a conversion. "100%% of %d" therefore counts one
                        // conversion and passes.
                        if (format[i + 1] == '%') {
                            ++i;
                            continue;
                        }
                        ++conversions;
                        // The "d" must follow the "%" directly, so "%s" and also "%5d" are
                        // refused; 99 is merely a count above the one that is allowed.
                        if (format[i + 1] != 'd')
                            conversions = 99;
                    }
                if (conversions <= 1) {
                    char buf[512];
                    std::snprintf(buf, sizeof buf, format.c_str(), v);
                    AppendColouringText(buf);
                }
            }
        } else if (verb == kstrcpy) {
            std::string text = Arg(args, 1);
            // The first and last characters are dropped as the operand's quotes. Lower-case verbs
            // sort after the upper-case ones, so only verbs such as yytext still see the
            // replacement: with "ZQ", yytext 1 returns 'Q'.
            m_strMatch = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
            m_bMatchReplaced = true;
        } else if (verb == kCODE_ACTION) {
            const std::string& a = Arg(args, 1);
            const std::string& b = Arg(args, 2);
            // Operands 1 and 2 name the two tokens to choose from. An unknown selector, or
            // selector 0 without its text, makes no token and lets the rule go on.
            switch (IntegerOf(Arg(args, 0))) {
            case 0:
                if (Match().compare(0, 8, "[SELECT ") == 0) {
                    // Keeps only the "[" as the match and hands the rest back, so that SELECT is
                    // scanned again as a word of its own.
                    yyless(1);
                    return TokenAction(a.c_str(), TokenNode(local));
                }
                break;
            case 1:
                return TokenAction((ext.m_bQuotedIdentifiers ? a : b).c_str(), TokenNode(local));
            case 2: {
                // Versions 0 to 6 and 7.0 to 7.49 take the first token; 7.50, 8.0 and a negative
                // major version take the second.
                const bool below = (m_nSourceMajorVersion >= 0 && m_nSourceMajorVersion <= 6) ||
                                   (m_nSourceMajorVersion == 7 && m_nSourceMinorVersion <= 49);
                return TokenAction((below ? a : b).c_str(), TokenNode(local));
            }
            case 3:
                if (strcasecmp(ext.m_strSrcUiType.c_str(), "FORMS") == 0) {
                    begin("SS_COBOL_FORM");
                    return TokenAction(a.c_str(), TokenNode(local));
                }
                return TokenAction(b.c_str(), TokenNode(local));
            default:
                break;
            }
        } else if (verb == kSelecTokenByAPISourceDBVal) {
            // The operand passes through an integer and loses its leading zeros: "08" is compared
            // as "8". The setting is compared as it stands, so a setting of "08" differs from it.
            // Operand 1 is the token for a difference, operand 2 the one for equality.
            const std::string number = std::to_string(IntegerOf(Arg(args, 0)));
            const bool differs = strcasecmp(ext.m_strApiSourceDb.c_str(), number.c_str()) != 0;
            return TokenActionE((differs ? Arg(args, 1) : Arg(args, 2)).c_str(), 4, TokenNode(local));
        } else if (verb == kIFSTRCMP_ACTION) {
            if (args && !args->empty())
                StripQuotes((*args)[0]);
            const bool equal = Match() == Arg(args, 0);
            // A non-zero mode wants equal texts, mode 0 different ones. With "NOT" and mode 0, the
            // match "not" differs in case and takes the token; otherwise the next verb runs.
            const bool wanted = IntegerOf(Arg(args, 1)) != 0 ? equal : !equal;
            if (wanted)
                return TokenAction(Arg(args, 2).c_str(), TokenNode(local));
        } else if (verb == kGET_FIRST_IF_CPP_DIRECTIVE_PARSE_ON) {
            begin(ext.m_bFirstIfBranch ? Arg(args, 0) : Arg(args, 1));
        } else if (verb == kBRACKETS_ACTION) {
            switch (IntegerOf(Arg(args, 0))) {
            case 1:
                ext.m_nBrackets = 1;
                break;
            case 2:
                ++ext.m_nBrackets;
                break;
            case 3:
                --ext.m_nBrackets;
                // The match is searched without regard to case, so "x_end" also closes the
                // innermost directive: flags {true, false} become {true}.
                if (!ext.m_stkDirectiveSkip.empty() && Vqe::AsciiUpper(Match()).find("END") != std::string::npos)
                    ext.m_stkDirectiveSkip.pop_back();
                break;
            default:
                break;
            }
        } else if (verb == kIF_BRACKETS_ACTION) {
            char buf[64];
            // "BRACKETS_ACTION" sorts before "IF_BRACKETS_ACTION", so in a rule that has both the
            // count tested here is already the changed one.
            switch (IntegerOf(Arg(args, 0))) {
            case 1:
                if (ext.m_nBrackets == 0 || ext.m_nBrackets == 1)
                    yybegin(ext.m_nStartState);
                break;
            case 2:
                if (ext.m_nBrackets == 0) {
                    // Selector 2 writes the offset of the match's first character and selector 3
                    // that of its last, with a line end. For " VALUES CREATE" at level 0 the two
                    // give "1 13".
                    std::snprintf(buf, sizeof buf, "%d ", ext.m_nChar - yyleng);
                    AppendColouringText(buf);
                }
                break;
            case 3:
                if (ext.m_nBrackets == 0) {
                    std::snprintf(buf, sizeof buf, "%d\n", ext.m_nChar - 1);
                    AppendColouringText(buf);
                }
                break;
            default:
                break;
            }
            // Applies after every selector, so selector 1 differs only in that it also returns at
            // a count of 1.
            if (ext.m_nBrackets == 0)
                yybegin(ext.m_nStartState);
        } else if (verb == kSTRING_ACTION) {
            const std::string m = Match();
            char buf[64];
            // Tests the symbol that starts at offset from and skips to the given state if the
            // outcome asks for it. For "#ifdef BAR}" offset 7 leaves "BAR}", trimmed to "BAR"; if
            // that is not in the list, the branch is skipped and true is pushed.
            const auto dirTest = [&](long from, bool skipWhenFound, const char* state, bool caseKept, bool honourIgnore) {
                std::string symbol = TrimmedOf(Mid(m, from), caseKept ? "*)" : "}");
                if (!caseKept)
                    symbol = Vqe::AsciiUpper(symbol);
                bool f = false;
                const bool found = InList(ext.m_lstDefined, symbol);
                if ((!honourIgnore || !ext.m_bIgnoreDirectives) && (skipWhenFound ? found : !found)) {
                    f = true;
                    skipTo(state);
                }
                // Pushed even when nothing is skipped or directives are ignored, because the else
                // and the end of the branch each expect a flag for the directive they belong to.
                ext.m_stkDirectiveSkip.push_back(f);
            };
            // A flag of true means the first branch was skipped, so the else branch is read; false
            // means it was read, so the else branch is skipped. Either way the flag is removed.
            // With no flag open the branch is skipped and nothing is popped.
            const auto elseBranch = [&](const char* state) {
                if (ext.m_stkDirectiveSkip.empty()) {
                    skipTo(state);
                } else if (!ext.m_stkDirectiveSkip.back()) {
                    skipTo(state);
                    ext.m_stkDirectiveSkip.pop_back();
                } else {
                    ext.m_stkDirectiveSkip.pop_back();
                }
            };
            switch (IntegerOf(Arg(args, 0))) {
            case 1:
                // Stored in upper case because selectors 2 and 3 look symbols up that way;
                // selectors 12 and 13 look them up with their case kept. "--define foo}" is stored
                // as "FOO".
                ext.m_lstDefined.push_back(Vqe::AsciiUpper(TrimmedOf(Mid(m, 8), "}")));
                break;
            case 2:
                dirTest(7, false, "SS_DIR_COMMENT", false, true);
                break;
            case 3:
                dirTest(8, true, "SS_DIR_COMMENT", false, true);
                break;
            case 4: {
                std::string t = TrimmedOf(m, "\n");
                t = TrimmedOf(t, "\t");
                t = TrimmedOf(t, "`");
                t = TrimmedOf(t, " ");
                // The same list holds defined symbols and here-document delimiters. A line equal
                // to any entry empties the whole list and returns to the start state.
                if (InList(ext.m_lstDefined, t)) {
                    ext.m_lstDefined.clear();
                    yybegin(ext.m_nStartState);
                }
                break;
            }
            case 7:
                // Selectors 7, 6 and 5 build on each other by falling through: 7 adds the end
                // offset, 6 the start offset, and 5 keeps the delimiter. For a nine-character
                // match that starts at 2, selector 7 writes "10", a line end and "2 ".
                std::snprintf(buf, sizeof buf, "%d\n", ext.m_nChar - 1);
                AppendColouringText(buf);
                [[fallthrough]];
            case 6:
                std::snprintf(buf, sizeof buf, "%d ", ext.m_nChar - yyleng);
                AppendColouringText(buf);
                [[fallthrough]];
            case 5:
                ext.m_lstDefined.push_back(TrimmedOf(Mid(m, Find(m, "<<") + 2), "\n"));
                break;
            case 8:
                ext.m_lstDefined.push_back(TrimmedOf(DelimiterAfterDash(m), "\n"));
                break;
            case 9:
                // Ignored directives skip nothing, but the flag that their opening pushed must
                // still go.
                if (ext.m_bIgnoreDirectives) {
                    if (!ext.m_stkDirectiveSkip.empty())
                        ext.m_stkDirectiveSkip.pop_back();
                } else {
                    elseBranch("SS_DIR_COMMENT");
                }
                break;
            case 10: {
                std::string t = Mid(m, Find(m, "<<") + 2);
                // The ">>" is searched only behind the "<<": "#x <<EOT>> y" leaves "EOT>> y", cut
                // to "EOT". Without a ">>" the kept delimiter is empty.
                t = Left(t, Find(t, ">>"));
                ext.m_lstDefined.push_back(TrimmedOf(t, "\n"));
                break;
            }
            case 11: {
                std::string t = DelimiterAfterDash(m);
                t = Left(t, Find(t, ">>"));
                ext.m_lstDefined.push_back(TrimmedOf(t, "\n"));
                break;
            }
            case 12:
                dirTest(7, false, "SS_COMMENT_DIR", true, false);
                break;
            case 13:
                dirTest(8, true, "SS_COMMENT_DIR", true, false);
                break;
            case 19:
                elseBranch("SS_COMMENT_DIR");
                break;
            default:
                break;
            }
        } else if (verb == kPATTERNS_ACTION) {
            if (m_bPatternTool) {
                begin(Arg(args, 0));
            } else {
                begin(Arg(args, 1));
                ext.m_nBrackets = 1;
            }
        } else if (verb == kPATTERN_ACTION) {
            // Within the pattern tool this verb does nothing. Unlike PATTERNS_ACTION it leaves the
            // bracket count as it is.
            if (!m_bPatternTool)
                begin(Arg(args, 1));
        } else if (verb == kACTION_BY_OPTION) {
            const auto it = ext.m_mapOptions.find(Arg(args, 0));
            // Only the exact value "1" selects the first verb and argument; a missing option or a
            // value such as "yes" selects the second pair. A verb other than BEGIN is treated as a
            // token action.
            const bool first = it != ext.m_mapOptions.end() && it->second == "1";
            const std::string& v = first ? Arg(args, 1) : Arg(args, 3);
            const std::string& a = first ? Arg(args, 2) : Arg(args, 4);
            if (v == "BEGIN")
                BeginAction(a);
            else
                return TokenAction(a.c_str(), TokenNode(local));
        } else if (verb == kSTACK_ACTION) {
            StackAction(Arg(args, 0), Arg(args, 1));
        } else if (verb == kSET_CONDITION) {
            SetCondition(Arg(args, 0));
        } else if (verb == kCONDITIONAL_BEGIN) {
            ConditionalBegin(Arg(args, 0), Arg(args, 1), Arg(args, 2));
        } else if (verb == kCONDITIONAL_TOKEN_ACTION) {
            // The test is not a mere question: when a kept text is met again it drops the
            // condition and changes the start condition, before the token is made. "NO_ACTION"
            // lets the rule go on.
            const std::string& s = ConditionalTokenAction(Arg(args, 0), Arg(args, 1)) ? Arg(args, 2) : Arg(args, 3);
            if (s != "NO_ACTION")
                return TokenAction(s.c_str(), TokenNode(local));
        } else if (verb == kyy_push_state) {
            PushStartCondition(Arg(args, 0));
        } else if (verb == kyy_pop_state) {
            PopStartCondition();
        } else {
            CLogWrapper::WriteTraceF("\nUnknown action: %s", action.verbText.c_str());
            // An unknown verb does not stop the rule, and a later verb may still yield a token.
            yy_action_missing = 1;
        }
    }
    yy_action_return = 0;
    return 0;
}

// Turns the action map into one list per rule number. The lists keep pointers to the map's
// argument lists, so this must run again whenever the map's lists are replaced.
void CSQLGrammarLexer::DecodeActions(const std::string& folder)
{
    // Actions run in the order of their keys ("VERB#n"), as the map holds
    // them; the argument lists stay the map's own.
    m_decodedActions.clear();
    const auto& map = m_mapActions.map;
    if (map.empty())
        return;
    // The map is ordered by rule, so its last key is the highest; if that is negative, no rule has
    // a place in the table.
    const int last = map.rbegin()->first;
    if (last < 0)
        return;
    // A slot for every rule up to the last one named: a number far past the
    // rules the file holds is damage, and a list sized by it would take
    // memory without bound.
    if (static_cast<size_t>(last) >= 16 * map.size() + 4096)
        ThrowParserError("\nVQParser ERROR: Scanner tables do not fit each other (actions name rule " + std::to_string(last) +
                         ", past every table): " + folder);
    // With 10 rules in the map, 4255 is the highest number that gets here, as 16 * 10 + 4096 =
    // 4256 already throws. Rules between those named get empty lists, which yyaction takes as no
    // action.
    m_decodedActions.resize(static_cast<size_t>(last) + 1);
    for (const auto& [rule, actions] : map) {
        if (rule < 0 || !actions)
            continue;
        auto& decoded = m_decodedActions[static_cast<size_t>(rule)];
        for (const auto& [key, args] : *actions) {
            DecodedAction a;
            // Drops the counter that keeps repeated verbs apart as keys. It takes part in the
            // order as text, so "BEGIN#10" runs before "BEGIN#2".
            a.verbText = key.substr(0, key.find('#'));
            for (const auto& [text, verb] : kLexerVerbs)
                if (a.verbText == text)
                    a.verb = verb;
            a.args = args;
            // Built once here so that a match need not join strings: the operand SELECT gives
            // "TSELECT".
            if (a.verb == kTOKEN_ACTION || a.verb == kTOKEN_ACTIONE)
                a.element = "T" + Arg(args, 0);
            if (a.verb == kTOKEN_ACTIONE)
                a.colour = IntegerOf(Arg(args, 1));
            decoded.push_back(std::move(a));
        }
    }
}

void CSQLGrammarLexer::SetCondition(const std::string& name)
{
    std::string t = Match();
    for (;;) {
        // Each round erases one character, so the loop ends. An escaped quote takes two rounds,
        // first its backslash and then the quote: 'a\"b' ends as ab.
        const size_t q = t.find_first_of("\"'");
        if (q == std::string::npos)
            break;
        if (q > 0 && t[q - 1] == '\\')
            t.erase(q - 1, 1);
        else
            t.erase(q, 1);
    }
    for (size_t p = t.find("\\$"); p != std::string::npos; p = t.find("\\$", p))
        t.erase(p, 1), ++p;
    // Halves doubled backslashes. Stepping past the one that is kept stops it from pairing with
    // the next, so four become two, not one.
    for (size_t p = t.find("\\\\"); p != std::string::npos; p = t.find("\\\\", p))
        t.erase(p, 1), ++p;
    // emplace does not overwrite: while a condition of this name is held, its first text stays.
    m_Extension.m_mapConditions.emplace(name, t);
}

void CSQLGrammarLexer::ConditionalBegin(const std::string& condition, const std::string& a, const std::string& b)
{
    // Only asks whether the condition is held and leaves it in place; ConditionalTokenAction is
    // what removes it.
    BeginAction(m_Extension.m_mapConditions.count(condition) ? a : b);
}

bool CSQLGrammarLexer::ConditionalTokenAction(const std::string& condition, const std::string& value)
{
    // "STATE" is a reserved condition name that compares the current start condition and changes
    // nothing. The value is either the literal text naming the start state or the name of a
    // define.
    if (condition == "STATE") {
        const int current = CurrentStartCondition();
        if (value == "m_Extension.m_nStartState")
            return current == m_Extension.m_nStartState;
        return current == m_mapDefines[value];
    }
    // A kept text met again ends what the rule that kept it began: the
    // scanner goes to the start condition the rule names (a scanner that
    // reads in several modes returns to the one it left), else to the
    // start state.
    const auto it = m_Extension.m_mapConditions.find(condition);
    // A different text leaves the condition held, so a later match can still end it.
    if (it == m_Extension.m_mapConditions.end() || it->second != Match())
        return false;
    m_Extension.m_mapConditions.erase(it);
    const auto named = m_mapDefines.find(value);
    // A name that is not defined, or is defined as -1, counts as no start condition and leads to
    // the start state.
    yybegin(named != m_mapDefines.end() && named->second != -1 ? named->second : m_Extension.m_nStartState);
    return true;
}

// flex's own start-condition stack (%option stack), as a scanner nests
// what its dialect nests (PostgreSQL's block comments): the condition the
// scanner is in is kept, and the one pushed begins; a pop returns to the
// kept one. A pop with none kept, which flex refuses as an underflow,
// returns to the start state.
void CSQLGrammarLexer::PushStartCondition(const std::string& name)
{
    // Kept before BeginAction changes the current condition; in the reverse order a pop would
    // return to the condition just pushed.
    m_Extension.m_stkStartConditions.push_back(CurrentStartCondition());
    BeginAction(name);
}

void CSQLGrammarLexer::PopStartCondition()
{
    auto& kept = m_Extension.m_stkStartConditions;
    if (kept.empty()) {
        yybegin(m_Extension.m_nStartState);
        return;
    }
    const int condition = kept.back();
    kept.pop_back();
    yybegin(condition);
}

void CSQLGrammarLexer::StackAction(const std::string& operation, const std::string& name)
{
    if (operation == "PUSH") {
        // Only the depth of a named stack matters, so the value pushed has no meaning.
        m_Extension.m_mapStacks[name].push(1);
    } else if (operation == "POP") {
        // Looked up with find so that a POP of a name never pushed creates no stack; popping an
        // empty one does nothing.
        const auto it = m_Extension.m_mapStacks.find(name);
        if (it != m_Extension.m_mapStacks.end() && !it->second.empty())
            it->second.pop();
    }
}

} // namespace vqparser
