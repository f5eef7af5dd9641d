// The table-driven scanner engine.
//
// Runs the matching algorithm of flex-generated scanners (compressed DFA
// without character classes, REJECT, variable trailing context, line
// counting) over tables loaded at run time instead of compiled in. yyLexer
// holds the tables, the input buffers and the token text; yyFlexLexer adds
// the matching loop. The grammar lexer derives from yyFlexLexer and supplies
// the input, the actions and the end-of-input decision.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace vqparser {

struct yybuffer_state {
    FILE* yy_input_file = nullptr;
    char* yy_ch_buf = nullptr;
    char* yy_buf_pos = nullptr;
    int yy_buf_size = 0;
    int yy_n_chars = 0;
    int yy_is_our_buffer = 0;
    int yy_is_interactive = 0;
    int yy_at_bol = 0;
    int yy_bs_lineno = 0;
    int yy_bs_column = 0;
    int yy_fill_buffer = 0;
    int yy_buffer_status = 0;
};

class yyLexer {
public:
    static constexpr int YY_END_OF_BUFFER_CHAR = 0;
    static constexpr int YY_BUF_SIZE = 16384;
    static constexpr int YY_READ_BUF_SIZE = 8192;
    static constexpr int YY_TRAILING_MASK = 0x2000;
    static constexpr int YY_TRAILING_HEAD_MASK = 0x4000;
    enum { YY_BUFFER_NEW = 0, YY_BUFFER_NORMAL = 1, YY_BUFFER_EOF_PENDING = 2 };

    yyLexer();
    virtual ~yyLexer();
    yyLexer(const yyLexer&) = delete;
    yyLexer& operator=(const yyLexer&) = delete;

    virtual int yycreate();
    virtual void yybegin(int s);
    virtual int yylex() = 0;
    virtual int yyinit_locals();
    virtual void yycleanup();
    virtual void yyinitialize();
    virtual void yyinittables();
    virtual void yymatch() = 0;
    virtual void yyfindrule(int& action) = 0;
    virtual yybuffer_state* yyinputbuffer() = 0;
    virtual void yyremove_tables();
    virtual void yyincrementchar(int n) = 0;
    virtual void yydecrementchar(int n) = 0;
    virtual bool yycheck_state_eof(int action) = 0;
    virtual int yyaction(int action) = 0;
    virtual int yydestroy();
    // Never returns: reports the text and throws ScannerError. A fatal scanner
    // condition ends the parse that met it, never the process.
    [[noreturn]] virtual void yyfatal_error(const char* msg);
    virtual void yyerror(const char* msg);
    virtual int yyinput();

    // Table set-up.
    void yyset_rules_num(int n) { yy_end_of_buffer = n; }
    void yyset_lastdfa(size_t n) { yy_lastdfa = n - 3; }
    void yyset_jambase(size_t n);

    // Buffers.
    yybuffer_state* yycreate_buffer(FILE* file, int size);
    yybuffer_state* yyscan_buffer(char* base, size_t size);
    yybuffer_state* yyscan_bytes(const char* bytes, size_t len);
    yybuffer_state* yyscan_string(const char* str);
    void yyswitch_to_buffer(yybuffer_state* b);
    void yypush_buffer_state(yybuffer_state* b);
    void yypop_buffer_state();
    void yydelete_buffer(yybuffer_state* b);
    void yyflush_buffer(yybuffer_state* b);
    void yyinit_buffer(yybuffer_state* b, FILE* file);
    void yyload_buffer_state();
    void yyensure_buffer_stack();
    void yyrestart(FILE* file);
    yybuffer_state*& yycurrent_buffer_lvalue() { return yy_buffer_stack[yy_buffer_stack_top]; }
    yybuffer_state* yycurrent_buffer() const { return yy_buffer_stack ? yy_buffer_stack[yy_buffer_stack_top] : nullptr; }
    int* yyat_bol() { return &yycurrent_buffer_lvalue()->yy_at_bol; }

    // Input and text.
    int yyinput(char* buf, int unused, int max_size);
    void yyunput(int c, char* bp);
    void yyless(int n);
    void yyless_lineno(int n);
    int yyget_next_buffer();
    int yyget_previous_state();
    int yytry_NUL_trans(int state)
    {
        return state >= 0 && static_cast<size_t>(state) < yy_NUL_trans_count ? yy_NUL_trans[state] : 0;
    }
    void yydo_before_action();
    void yyrule_setup();
    int yycheck_for_overflow(int count);
    int yytext_relocate(int size);
    static void yyflex_strncpy(char* dst, const char* src, int n);
    static char* yychar_realloc(char* old, size_t oldSize, size_t newSize);
    static yybuffer_state** yystack_realloc(yybuffer_state** old, size_t oldSize, size_t newSize);
    int yywrap() { return 1; }

    int yyget_lineno() const { return yylineno; }
    // The start condition in force (flex's YY_START), for a scan that goes
    // on in another text where this one stopped.
    int yyget_start_state() const { return yy_start > 0 ? (yy_start - 1) / 2 : 0; }
    void yyset_lineno(int n) { yylineno = n; }
    FILE* yyget_in() const { return yyin; }
    void yyset_in(FILE* f) { yyin = f; }
    FILE* yyget_out() const { return yyout; }
    void yyset_out(FILE* f) { yyout = f; }
    int yyget_leng() const { return yyleng; }
    char* yyget_text() const { return yytext; }
    int yyget_debug() const { return yy_flex_debug; }
    void yyset_debug(int d) { yy_flex_debug = d; }

protected:
    void yyrelease_buffers();
    // Lets go of the tables, the buffers and the files; the destructor and
    // yydestroy both end a lexer so.
    void yyclose();

    int yylineno = 1;
    char* yytext = nullptr;
    FILE* yyin = nullptr;
    FILE* yyout = nullptr;
    char* yy_cp = nullptr;
    char* yy_bp = nullptr;
    char* yytext_ptr = nullptr;
    char* yy_text_buf = nullptr;
    int yy_current_state = 0;
    yybuffer_state** yy_buffer_stack = nullptr;
    size_t yy_buffer_stack_top = 0;
    size_t yy_buffer_stack_max = 0;
    int yy_n_chars = 0;
    int yyleng = 0;
    int yy_prev_leng = 0;
    int yy_init = 0;
    int yy_start = 0;
    int yy_match_count = 0;
    // Empty matches in a row at one place: a rule may match nothing once or
    // twice (to change its start condition), never without end.
    const char* yy_empty_at = nullptr;
    int yy_empty_count = 0;
    char yy_hold_char = 0;
    char* yy_c_buf_p = nullptr;
    char* yy_full_match = nullptr;
    int yy_did_buffer_switch_on_eof = 0;
    int* yy_state_buf = nullptr;
    int* yy_state_ptr = nullptr;
    int* yy_state_buf_own = nullptr;
    int yy_lp = 0;
    int yy_looking_for_trail_begin = 0;
    int yy_full_lp = 0;
    int* yy_full_state = nullptr;
    int yy_action_return = 0;
    int yy_action_missing = 0;
    int yy_flex_debug = 0;
    int yy_text_size = 0;
    int yy_text_initial_size = 0;
    int yy_text_max_size = 0;
    int yy_end_of_buffer = 0;
    size_t yy_lastdfa = 0;
    int yy_jambase = 0;
    int* yy_accept = nullptr;
    int* yy_NUL_trans = nullptr;
    int* yy_base = nullptr;
    int* yy_def = nullptr;
    int* yy_nxt = nullptr;
    int* yy_chk = nullptr;
    int* yy_rule_can_match_eol = nullptr;
    int* yy_acclist = nullptr;
    // What holds the eight tables above where they are shared with other
    // scanners of the same grammar (not freed here); empty where they are
    // this scanner's own arrays.
    std::shared_ptr<const void> yy_tables_holder;
    size_t yy_NUL_trans_count = 0;
    // The move of every state on every byte (state * 256 + byte), what the
    // search along def finds, made once when the tables are checked; empty
    // where the tables have too many states for it, and the search runs.
    std::vector<int> yy_move;
    static constexpr size_t kMaxDirectMoveStates = 4096;
};

class yyFlexLexer : public yyLexer {
public:
    int yylex() override;
    void yymatch() override;
    void yyfindrule(int& action) override;
};

} // namespace vqparser
