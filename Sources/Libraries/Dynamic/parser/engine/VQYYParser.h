// The LALR(1) parser engine.
//
// A grammar-independent shift-reduce driver over tables of the form bison
// writes (pact/defact/table/check for actions, pgoto/defgoto for gotos,
// r1/r2 for rules, stos, translate). The tables, the semantic values and the
// semantic actions come from a subclass; in this plug-in that is the grammar
// parser, which loads the tables of one language at run time.
//
// States are held in 32 bits: a grammar with more than 32,767 states would
// otherwise wrap silently and parse with the wrong rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "tree/ParserNode.h"

namespace vqparser {

class yyParser {
public:
    using yystate_t = int32_t;

    yyParser() = default;
    virtual ~yyParser();
    yyParser(const yyParser&) = delete;
    yyParser& operator=(const yyParser&) = delete;

    virtual int yyparse();
    virtual int yycreate();
    virtual void yyset_last_error(const char* text) = 0;
    virtual void yylvaltostack() = 0;
    // The error token has taken the lookahead's value, and the lookahead is
    // read again after it: its value is left at its place without its text,
    // which a grammar that shifts the token (reading the rest of a statement
    // it does not know as words) would otherwise hold twice.
    virtual void yylvalafterror() {}
    virtual void yyvaltostack() = 0;
    virtual void yystacktoval(int offset) = 0;
    virtual void yyshift_attributes(size_t n) = 0;
    virtual void yypop_attributes(int n) = 0;
    virtual void yycopy_attributes(ParserNode* target, const ParserNode* source, size_t n) = 0;
    virtual ParserNode* yynewattribute(size_t n) = 0;
    virtual void yydeleteattribute(ParserNode* array) = 0;
    virtual void yydestruct(const char* label, int symbol, ParserNode* value);
    virtual void yyerror(const char* text);
    virtual void yyaction(int rule) = 0;
    virtual int yywork() = 0;
    virtual int yygettoken() = 0;
    virtual int yysetup();
    virtual int yystack_relocate();
    virtual void yysyntaxerror();

    void yyset_yylast(int n) { yy_last = n - 1; }
    void yyset_yymaxutok(int n) { yy_maxutok = n; }
    void yyset_yybase_ninf(int n) { yy_pact_ninf = n; }
    void yyset_yytable_ninf(int n) { yy_table_ninf = n; yy_has_table_ninf = 1; }
    void yyset_yyntokens(int n, int anyZero) { yy_ntokens = anyZero ? n + 2 : n + 3; }
    void yyset_yyfinal(int n) { yy_final = n; }
    int yyttranslate(int token) const;
    void yythrowerror(int) { yy_error_request = 1; }
    void yyabort() { yy_abort_request = 1; }
    void yyinitdebug(FILE* f);
    void yycleanup();
    void yyinittables();
    void yyremove_tables();
    void yydestroy();

    // The slot the lexer fills for each token.
    ParserNode* yylookahead_slot() const { return yy_lval; }

protected:
    // True when a table entry holds bison's error marker (from %nonassoc):
    // a syntax error, never a reduction.
    bool yytable_value_is_error(int v) const;

    ParserNode* yy_val = nullptr;
    ParserNode* yy_lval = nullptr;
    FILE* yy_trace = nullptr;
    int yy_trace_flag = 0;
    int yy_char = -2;
    int yy_nerrs = 0;
    int yy_last = 0;
    int yy_maxutok = 0;
    int yy_pact_ninf = 0;
    int yy_table_ninf = 0;
    int yy_has_table_ninf = 0;
    int yy_ntokens = 0;
    int yy_final = 0;
    const int yy_empty = -2;
    int yy_needs_setup = 0;
    int yy_error_request = 0;
    int yy_abort_request = 0;
    yystate_t* yy_states_initial = nullptr;
    yystate_t* yy_ss_base = nullptr;
    yystate_t* yy_ss_top = nullptr;
    ParserNode* yy_attributes_initial = nullptr;
    ParserNode* yy_vs_top = nullptr;
    ParserNode* yy_vs_base = nullptr;
    uint64_t yy_used_depth = 0;
    uint64_t yy_capacity = 0;
    uint64_t yy_initial_depth = 0;
    uint64_t yy_max_depth = 0;
    // Entry counts of the tables, checked at load so that no index of the
    // loop can leave them.
    size_t yy_n_translate = 0, yy_n_pact = 0, yy_n_defact = 0, yy_n_pgoto = 0, yy_n_defgoto = 0,
           yy_n_table = 0, yy_n_check = 0, yy_n_stos = 0, yy_n_r1 = 0, yy_n_r2 = 0;
    unsigned int* yy_translate = nullptr;
    int* yy_pact = nullptr;
    unsigned int* yy_defact = nullptr;
    int* yy_pgoto = nullptr;
    int* yy_defgoto = nullptr;
    int* yy_table = nullptr;
    int* yy_check = nullptr;
    unsigned int* yy_stos = nullptr;
    unsigned int* yy_r1 = nullptr;
    unsigned int* yy_r2 = nullptr;
    int yy_token = 0;
    int yy_len = 0;
};

class yyBisonParser : public yyParser {
public:
    int yywork() override;
    virtual int yyexhausted();
    virtual int yyrelease(int result);
};

} // namespace vqparser
