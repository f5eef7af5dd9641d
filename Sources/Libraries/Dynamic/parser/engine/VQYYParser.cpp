#include "engine/VQYYParser.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>

namespace vqparser {

yyParser::~yyParser()
{
    // The subclass's destructor has released the attribute memory through
    // yydestroy; only plain arrays can be left here.
    if (yy_ss_base != yy_states_initial)
        delete[] yy_ss_base;
    delete[] yy_states_initial;
    yyremove_tables();
    if (yy_trace)
        std::fclose(yy_trace);
}

int yyParser::yyparse()
{
    if (yy_needs_setup) {
        const int r = yysetup();
        if (r != 0)
            return r;
    }
    return yywork();
}

int yyParser::yycreate()
{
    if (yy_initial_depth < 1)
        return 0;
    // Linking again (a second Init) replaces the stacks made before.
    yycleanup();
    yydeleteattribute(yy_attributes_initial);
    delete[] yy_states_initial;
    yydeleteattribute(yy_lval);
    yydeleteattribute(yy_val);
    yy_attributes_initial = yy_vs_base = yy_vs_top = yy_lval = yy_val = nullptr;
    yy_states_initial = yy_ss_base = yy_ss_top = nullptr;
    yy_attributes_initial = yynewattribute(yy_initial_depth);
    yy_states_initial = yy_attributes_initial ? new yystate_t[yy_initial_depth]() : nullptr;
    yy_lval = yy_states_initial ? yynewattribute(1) : nullptr;
    yy_val = yy_lval ? yynewattribute(1) : nullptr;
    if (!yy_val) {
        yydeleteattribute(yy_lval);
        delete[] yy_states_initial;
        yydeleteattribute(yy_attributes_initial);
        yy_lval = nullptr;
        yy_states_initial = nullptr;
        yy_attributes_initial = nullptr;
        return 0;
    }
    yy_ss_base = yy_ss_top = yy_states_initial;
    yy_vs_base = yy_vs_top = yy_attributes_initial;
    yy_capacity = yy_initial_depth;
    return 1;
}

void yyParser::yydestruct(const char*, int, ParserNode*)
{
    if (yy_trace) {
        std::fclose(yy_trace);
        yy_trace = nullptr;
        yy_trace_flag = 0;
    }
}

void yyParser::yyerror(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

int yyParser::yysetup()
{
    // The stacks go back to their first buffers, empty.
    yycleanup();
    yy_vs_top = yy_vs_base;
    yy_ss_top = yy_ss_base;
    yydeleteattribute(yy_lval);
    yy_lval = yynewattribute(1);
    yydeleteattribute(yy_val);
    yy_val = yynewattribute(1);
    yy_used_depth = 0;
    yy_needs_setup = 0;
    return 0;
}

int yyParser::yystack_relocate()
{
    uint64_t capacity;
    if (yy_max_depth) {
        if (yy_capacity >= yy_max_depth)
            return 0;
        capacity = std::min(yy_capacity * 2, yy_max_depth);
    } else {
        capacity = yy_capacity * 2;
    }
    yystate_t* states;
    ParserNode* attributes;
    if (capacity > yy_initial_depth) {
        states = new yystate_t[capacity]();
        attributes = yynewattribute(capacity);
        if (!attributes) {
            delete[] states;
            return 0;
        }
    } else {
        states = yy_states_initial;
        attributes = yy_attributes_initial;
        capacity = yy_initial_depth;
    }
    const uint64_t keep = std::min(capacity, yy_used_depth);
    if (states != yy_ss_base)
        std::copy(yy_ss_base, yy_ss_base + keep, states);
    if (attributes != yy_vs_base)
        yycopy_attributes(attributes, yy_vs_base, keep);
    if (yy_ss_base != yy_states_initial)
        delete[] yy_ss_base;
    if (yy_vs_base != yy_attributes_initial)
        yydeleteattribute(yy_vs_base);
    yy_ss_base = states;
    yy_vs_base = attributes;
    yy_capacity = capacity;
    return 1;
}

void yyParser::yysyntaxerror()
{
    yyerror("syntax error");
}

int yyParser::yyttranslate(int token) const
{
    if (token > yy_maxutok || token < 0 || static_cast<size_t>(token) >= yy_n_translate)
        return 2;
    return static_cast<int>(yy_translate[token]);
}

bool yyParser::yytable_value_is_error(int v) const
{
    if (yy_has_table_ninf)
        return v == yy_table_ninf;
    // Without the marker only a value that names no rule can be told apart.
    return static_cast<size_t>(-static_cast<long>(v)) >= yy_n_r1;
}

void yyParser::yyinitdebug(FILE* f)
{
    if (f) {
        yy_trace = f;
        yy_trace_flag = 1;
    }
}

void yyParser::yycleanup()
{
    if (yy_vs_base != yy_attributes_initial) {
        yydeleteattribute(yy_vs_base);
        yy_vs_base = yy_vs_top = yy_attributes_initial;
    }
    if (yy_ss_base != yy_states_initial) {
        delete[] yy_ss_base;
        yy_ss_base = yy_ss_top = yy_states_initial;
    }
    yy_capacity = yy_initial_depth;
}

void yyParser::yyinittables()
{
    yy_translate = nullptr;
    yy_pact = nullptr;
    yy_defact = nullptr;
    yy_pgoto = nullptr;
    yy_defgoto = nullptr;
    yy_table = nullptr;
    yy_check = nullptr;
    yy_stos = nullptr;
    yy_r1 = nullptr;
    yy_r2 = nullptr;
}

void yyParser::yyremove_tables()
{
    delete[] yy_translate;
    delete[] yy_pact;
    delete[] yy_defact;
    delete[] yy_pgoto;
    delete[] yy_defgoto;
    delete[] yy_table;
    delete[] yy_check;
    delete[] yy_stos;
    delete[] yy_r1;
    delete[] yy_r2;
    yyinittables();
}

void yyParser::yydestroy()
{
    yycleanup();
    yyremove_tables();
    yydeleteattribute(yy_attributes_initial);
    yy_attributes_initial = yy_vs_base = yy_vs_top = nullptr;
    delete[] yy_states_initial;
    yy_states_initial = yy_ss_base = yy_ss_top = nullptr;
    yydeleteattribute(yy_lval);
    yydeleteattribute(yy_val);
    yy_lval = yy_val = nullptr;
    if (yy_trace) {
        std::fclose(yy_trace);
        yy_trace = nullptr;
    }
}

// --------------------------------------------------------------- loop

int yyBisonParser::yywork()
{
    int state = 0;
    int errstatus = 0;
    int rule = 0;
    // Tokens read, shifted or discarded: the error recovery must take at
    // least one step on the input between two shifts of the error token,
    // or it would shift and pop the same states for ever (tables whose
    // error state reduces nothing).
    uint64_t consumed = 0;
    uint64_t consumedAtErrorShift = UINT64_MAX;
    // Reductions since the last shift. Between two shifts the lookahead
    // stays, and tables of a grammar without cycles reduce at most a chain
    // of rules per level of the stack; damaged tables can reduce and go to
    // the same states for ever, building tree text all the while.
    uint64_t reductions = 0;
    yy_token = 0;
    yy_len = 0;
    yy_nerrs = 0;
    yy_needs_setup = 1;
    yy_error_request = 0;
    yy_abort_request = 0;
    yy_char = yy_empty;

push:
    *yy_ss_top = state;
    if (yy_ss_top >= yy_ss_base + yy_capacity - 1) {
        yy_used_depth = static_cast<uint64_t>(yy_ss_top - yy_ss_base) + 1;
        if (!yystack_relocate())
            return yyrelease(yyexhausted());
        yy_ss_top = yy_ss_base + yy_used_depth - 1;
        yyshift_attributes(yy_used_depth - 1);
        if (yy_ss_top >= yy_ss_base + yy_capacity - 1)
            return yyrelease(1);
    }
    if (state == yy_final)
        return yyrelease(0);
    {
        // Table entries are added in 64 bits: damaged ones near the ends of
        // the int range must give an index outside the table, not overflow.
        long long n = yy_pact[state];
        if (n == yy_pact_ninf)
            goto defaulted;
        if (yy_char == yy_empty) {
            yy_char = yygettoken();
            ++consumed;
        }
        if (yy_char > 0) {
            yy_token = yyttranslate(yy_char);
            n += yy_token;
        } else {
            yy_char = yy_token = 0;
        }
        if (n < 0 || n > yy_last || yy_check[n] != yy_token)
            goto defaulted;
        const int v = yy_table[n];
        if (v > 0) {
            if (errstatus > 0)
                --errstatus;
            yy_char = yy_empty;
            ++consumed;
            reductions = 0;
            yylvaltostack();
            ++yy_ss_top;
            state = v;
            goto push;
        }
        if (yytable_value_is_error(v))
            goto syntax_error;
        rule = -v;
        goto reduce;
    }
defaulted:
    rule = static_cast<int>(yy_defact[state]);
    if (rule == 0)
        goto syntax_error;
reduce:
    // Rule 0 stands for the start and is never reduced; only damaged
    // tables ask for it, and its symbol has no goto row.
    if (rule <= 0 || static_cast<size_t>(rule) >= yy_n_r1) {
        yyerror("Parser tables do not fit each other (a reduction of no rule)");
        return yyrelease(1);
    }
    if (++reductions > 2 * (static_cast<uint64_t>(yy_ss_top - yy_ss_base) + 2) * (yy_n_r1 + 1)) {
        yyerror("Parser tables do not fit each other (reductions without end)");
        return yyrelease(1);
    }
    yy_len = static_cast<int>(yy_r2[rule]);
    // Tables that passed their load checks may still ask a rule to pop
    // more states than the stack holds here; the values below the bottom
    // are not the parser's to read.
    if (yy_len < 0 || yy_len > yy_ss_top - yy_ss_base) {
        yy_len = 0;
        yyerror("Parser tables do not fit each other (a rule pops more than the stack holds)");
        return yyrelease(1);
    }
    yystacktoval(1 - yy_len);
    try {
        yyaction(rule);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        yyerror("Syntax error");
        goto action_error;
    }
    if (yy_error_request)
        goto action_error;
    if (yy_abort_request)
        return yyrelease(1);
    yypop_attributes(yy_len);
    yy_len = 0;
    {
        const int s = *yy_ss_top;
        const int g = static_cast<int>(yy_r1[rule]) - yy_ntokens;
        const long long i = static_cast<long long>(yy_pgoto[g]) + s;
        state = (i >= 0 && i <= yy_last && yy_check[i] == s) ? yy_table[i] : yy_defgoto[g];
        // Load checks hold the states of shifts and of defgoto; a goto
        // through the table shared with the actions may still meet an
        // entry that is a reduction, not a state.
        if (state < 0 || static_cast<size_t>(state) >= yy_n_pact) {
            yyerror("Parser tables do not fit each other (a goto names no state)");
            return yyrelease(1);
        }
        yyvaltostack();
        ++yy_ss_top;
        goto push;
    }
syntax_error:
    yy_token = yy_char == yy_empty ? yy_empty : yyttranslate(yy_char);
    if (errstatus == 0) {
        ++yy_nerrs;
        yysyntaxerror();
    } else if (errstatus == 3) {
        if (yy_char > 0) {
            yydestruct("Error: discarding", yy_token, yy_lval);
            yy_char = yy_empty;
            ++consumed;
        } else if (yy_char == 0) {
            return yyrelease(1);
        }
    }
    goto recover;
action_error:
    yy_error_request = 0;
    yypop_attributes(yy_len);
    yy_len = 0;
    state = *yy_ss_top;
recover:
    for (;;) {
        long long i = yy_pact[state];
        if (i != yy_pact_ninf) {
            i += 1;
            if (i >= 0 && i <= yy_last && yy_check[i] == 1 && yy_table[i] > 0) {
                if (consumed == consumedAtErrorShift) {
                    yyerror("Parser tables do not fit each other (the error recovery makes no progress)");
                    return yyrelease(1);
                }
                consumedAtErrorShift = consumed;
                reductions = 0;
                errstatus = 3;
                yylvaltostack();
                if (yy_char != yy_empty && yy_char > 0)
                    yylvalafterror();
                state = yy_table[i];
                ++yy_ss_top;
                goto push;
            }
        }
        if (yy_ss_top == yy_ss_base)
            return yyrelease(1);
        yydestruct("Error: popping", static_cast<int>(yy_stos[state]), yy_vs_top);
        yypop_attributes(1);
        state = *yy_ss_top;
    }
}

int yyBisonParser::yyexhausted()
{
    yyerror("memory exhausted");
    return 2;
}

int yyBisonParser::yyrelease(int result)
{
    if (yy_char != yy_empty && yy_char > 0)
        yydestruct("Cleanup: discarding lookahead", yyttranslate(yy_char), yy_lval);
    yypop_attributes(yy_len);
    yy_len = 0;
    while (yy_ss_top > yy_ss_base) {
        yydestruct("Cleanup: popping", static_cast<int>(yy_stos[*yy_ss_top]), yy_vs_top);
        yypop_attributes(1);
    }
    return result;
}

} // namespace vqparser
