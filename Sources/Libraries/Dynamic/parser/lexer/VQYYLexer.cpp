/*
 * Runs a table-driven scanner in the flex style over a stack of input buffers, fed from a stdio
 * stream or from text in memory. yylex sets the start state, yymatch runs the automaton until it
 * jams and stacks one state per byte, yyfindrule walks that stack back to an accepting state, and
 * yydo_before_action cuts out the token. At the end of a buffer yyget_next_buffer refills it and
 * yyget_previous_state replays the unfinished token. The byte after the current token is
 * overwritten with NUL and kept in yy_hold_char, so it must be put back before scanning moves on.
 */
#include "lexer/VQYYLexer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "support/ParserError.h"

namespace vqparser {

yyLexer::yyLexer() = default;

yyLexer::~yyLexer() { yyclose(); }

// The streams belong to the lexer, which closes them here. yycleanup has to run first because it
// may load the next buffer on the stack, and that sets yyin again.
void yyLexer::yyclose()
{
    yycleanup();
    yyremove_tables();
    yyrelease_buffers();
    if (yyin)
        std::fclose(yyin);
    if (yyout)
        std::fclose(yyout);
    yyin = yyout = nullptr;
}

// Frees every buffer left on the stack, then the text and state arrays. The character array of a
// buffer goes only if yy_is_our_buffer is set, since yyscan_buffer works in memory its caller
// owns.
void yyLexer::yyrelease_buffers()
{
    if (yy_buffer_stack) {
        for (size_t i = 0; i < yy_buffer_stack_max; ++i) {
            yybuffer_state* b = yy_buffer_stack[i];
            if (b) {
                if (b->yy_is_our_buffer)
                    delete[] b->yy_ch_buf;
                delete b;
            }
        }
        delete[] yy_buffer_stack;
        yy_buffer_stack = nullptr;
    }
    yy_buffer_stack_top = yy_buffer_stack_max = 0;
    // yytext either is yy_text_buf or a larger array from yytext_relocate. The test keeps the
    // shared case from being deleted twice; the state buffer follows the same scheme.
    if (yytext != yy_text_buf)
        delete[] yytext;
    if (yy_state_buf != yy_state_buf_own)
        delete[] yy_state_buf;
    delete[] yy_text_buf;
    delete[] yy_state_buf_own;
    yytext = yy_text_buf = nullptr;
    yy_state_buf = yy_state_buf_own = yy_state_ptr = nullptr;
}

// Allocates the initial text and state arrays from yy_text_initial_size, which must be set before
// the call. A size of 100 gives 102 characters and 202 states.
int yyLexer::yycreate()
{
    delete[] yy_text_buf;
    delete[] yy_state_buf_own;
    yytext = yy_text_buf = new char[static_cast<size_t>(yy_text_initial_size) + 2]();
    yy_state_buf = yy_state_buf_own = yy_text_initial_size > 0 ? new int[2 * static_cast<size_t>(yy_text_initial_size) + 2]() : nullptr;
    yy_state_ptr = yy_state_buf;
    yy_text_size = yy_text_initial_size;
    return 1;
}

void yyLexer::yybegin(int s)
{
    // Each start condition owns two automaton states, an odd one and the even one after it for the
    // beginning of a line. Condition 0 gives 1 and 2, condition 3 gives 7 and 8; yylex adds
    // yy_at_bol to choose between them.
    yy_start = 1 + 2 * s;
}

// Only overwrites the members and frees nothing, so whatever they own must be released before, as
// yydestroy does by calling yyclose first.
int yyLexer::yyinit_locals()
{
    yylineno = 1;
    yytext = nullptr;
    yyin = yyout = nullptr;
    yy_cp = yy_bp = yytext_ptr = nullptr;
    yy_text_buf = nullptr;
    yy_current_state = 0;
    yy_buffer_stack = nullptr;
    yy_buffer_stack_top = yy_buffer_stack_max = 0;
    yy_n_chars = yyleng = yy_prev_leng = yy_init = yy_start = yy_match_count = 0;
    yy_hold_char = 0;
    yy_c_buf_p = yy_full_match = nullptr;
    yy_did_buffer_switch_on_eof = 0;
    yy_state_buf = yy_state_ptr = yy_state_buf_own = yy_full_state = nullptr;
    yy_lp = yy_looking_for_trail_begin = yy_full_lp = 0;
    yy_action_return = yy_action_missing = yy_flex_debug = 0;
    yy_text_size = yy_text_initial_size = yy_text_max_size = 0;
    yy_end_of_buffer = 0;
    yy_lastdfa = 0;
    yy_jambase = 0;
    return 0;
}

// Drops the current buffer and puts the scanner back to its state before the first token, keeping
// the tables and the initial arrays. Arrays that grew for a long token are given up for the
// initial ones.
void yyLexer::yycleanup()
{
    if (yycurrent_buffer()) {
        yydelete_buffer(yycurrent_buffer());
        yycurrent_buffer_lvalue() = nullptr;
        if (yy_buffer_stack_top > 0)
            --yy_buffer_stack_top;
        if (yycurrent_buffer())
            yyload_buffer_state();
    }
    if (yytext != yy_text_buf) {
        delete[] yytext;
        yytext = yy_text_buf;
    }
    if (yy_state_buf != yy_state_buf_own) {
        delete[] yy_state_buf;
        yy_state_buf = yy_state_buf_own;
    }
    yy_state_ptr = yy_state_buf;
    if (yytext)
        yytext[0] = 0;
    // With yy_init at 0 the next yylex runs yyinitialize again, which reloads the positions set to
    // null below.
    yy_init = 0;
    yyleng = yy_prev_leng = 0;
    yylineno = 1;
    yy_text_size = yy_text_initial_size;
    yy_c_buf_p = yytext_ptr = yy_cp = yy_bp = nullptr;
    yy_hold_char = 0;
    yy_n_chars = 0;
    yy_looking_for_trail_begin = 0;
}

// Does its work once until yycleanup clears yy_init. A start condition already chosen with yybegin
// is kept, because yy_start is then not 0.
void yyLexer::yyinitialize()
{
    if (yy_init)
        return;
    yy_init = 1;
    if (!yy_start)
        yy_start = 1;
    yyinputbuffer();
    // A buffer that is already current at this point is used as it is; one reading from yyin is
    // made only when there is none.
    if (!yycurrent_buffer()) {
        yyensure_buffer_stack();
        yycurrent_buffer_lvalue() = yycreate_buffer(yyin, YY_BUF_SIZE);
    }
    yyload_buffer_state();
}

// Forgets the raw table pointers without deleting them, unlike yyremove_tables.
void yyLexer::yyinittables()
{
    yy_accept = yy_NUL_trans = yy_base = yy_def = yy_nxt = yy_chk = yy_rule_can_match_eol = yy_acclist = nullptr;
    yy_tables_holder.reset();
}

void yyLexer::yyremove_tables()
{
    for (int** t : {&yy_accept, &yy_NUL_trans, &yy_base, &yy_def, &yy_nxt, &yy_chk, &yy_rule_can_match_eol, &yy_acclist}) {
        // With yy_tables_holder set, the pointers are not this class's to delete one by one;
        // resetting the holder after the loop lets go of them.
        if (!yy_tables_holder)
            delete[] *t;
        *t = nullptr;
    }
    yy_tables_holder.reset();
    yy_NUL_trans_count = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    std::vector<int>().swap(yy_move);
}

int yyLexer::yydestroy()
{
    yyclose();
    yyinit_locals();
    return 0;
}

// Does not return: the exception leaves the scan, and callers rely on that by having no code for
// going on after it. yyerror only prints and lets the caller continue.
void yyLexer::yyfatal_error(const char* msg)
{
    std::fprintf(stderr, "%s\n", msg);
    throw ScannerError(msg);
}

void yyLexer::yyerror(const char* msg)
{
    std::fprintf(stderr, "%s\n", msg);
}

// The jam value is the yy_base entry just after the last DFA state, and yymatch stops at a state
// with that base. Here n is the number of entries in yy_base: with yy_lastdfa at 100, entry 101 is
// read, so n must be at least 102.
void yyLexer::yyset_jambase(size_t n)
{
    if (yy_base && yy_lastdfa + 1 < n)
        yy_jambase = yy_base[yy_lastdfa + 1];
    else
        yyerror("Can't calculate jamstate value");
}

// ------------------------------------------------------------- buffers

void yyLexer::yyensure_buffer_stack()
{
    if (!yy_buffer_stack) {
        yy_buffer_stack = new yybuffer_state*[1]();
        yy_buffer_stack_max = 1;
        yy_buffer_stack_top = 0;
        return;
    }
    // Keeps a free slot above the top, so that yypush_buffer_state can raise the top without
    // another check. The stack starts with one slot, and the next call makes it nine.
    if (yy_buffer_stack_top >= yy_buffer_stack_max - 1) {
        const size_t grown = yy_buffer_stack_max + 8;
        yy_buffer_stack = yystack_realloc(yy_buffer_stack, yy_buffer_stack_max, grown);
        yy_buffer_stack_max = grown;
    }
}

yybuffer_state* yyLexer::yycreate_buffer(FILE* file, int size)
{
    auto* b = new yybuffer_state;
    b->yy_buf_size = size;
    // The two extra bytes hold the end-of-buffer characters that stop the automaton; yy_buf_size
    // does not count them.
    b->yy_ch_buf = new char[static_cast<size_t>(size) + 2];
    b->yy_is_our_buffer = 1;
    yyinit_buffer(b, file);
    return b;
}

// Prepares a buffer to read from the given stream, or from none. errno is saved because isatty may
// change it on an ordinary file.
void yyLexer::yyinit_buffer(yybuffer_state* b, FILE* file)
{
    const int saved = errno;
    yyflush_buffer(b);
    b->yy_input_file = file;
    b->yy_fill_buffer = 1;
    // Restarting the current buffer keeps its line and column; only another buffer starts counting
    // afresh.
    if (b != yycurrent_buffer()) {
        b->yy_bs_lineno = 1;
        b->yy_bs_column = 0;
    }
    b->yy_is_interactive = file ? (isatty(fileno(file)) > 0) : 0;
    errno = saved;
}

// Empties a buffer by putting both end-of-buffer characters at its front. If it is the current
// one, the scanner's copies of its position and count are reloaded, as they would otherwise still
// describe the old contents.
void yyLexer::yyflush_buffer(yybuffer_state* b)
{
    if (!b)
        return;
    b->yy_n_chars = 0;
    b->yy_ch_buf[0] = YY_END_OF_BUFFER_CHAR;
    b->yy_ch_buf[1] = YY_END_OF_BUFFER_CHAR;
    b->yy_buf_pos = b->yy_ch_buf;
    b->yy_at_bol = 1;
    b->yy_buffer_status = YY_BUFFER_NEW;
    if (b == yycurrent_buffer())
        yyload_buffer_state();
}

// Copies the position, count and stream of the current buffer into the lexer, which works on these
// copies while scanning. There must be a current buffer.
void yyLexer::yyload_buffer_state()
{
    yybuffer_state* b = yycurrent_buffer();
    yy_n_chars = b->yy_n_chars;
    yytext_ptr = yy_c_buf_p = b->yy_buf_pos;
    yyin = b->yy_input_file;
    // Taken here because yylex begins each token by writing yy_hold_char back at this position.
    yy_hold_char = *yy_c_buf_p;
    // The place of an empty match is one of the buffer left: a new text's
    // buffer made at the same address starts counting afresh.
    yy_empty_at = nullptr;
    yy_empty_count = 0;
}

// Replaces the buffer in the top slot. The one replaced is not freed and leaves the stack, so
// whoever holds its pointer still has to delete it or switch back to it.
void yyLexer::yyswitch_to_buffer(yybuffer_state* b)
{
    yyensure_buffer_stack();
    if (yycurrent_buffer() == b)
        return;
    // The byte under the NUL is restored and the position saved in the old buffer, so that
    // scanning can resume there later.
    if (yycurrent_buffer()) {
        *yy_c_buf_p = yy_hold_char;
        yycurrent_buffer_lvalue()->yy_buf_pos = yy_c_buf_p;
        yycurrent_buffer_lvalue()->yy_n_chars = yy_n_chars;
    }
    yycurrent_buffer_lvalue() = b;
    yyload_buffer_state();
    yy_did_buffer_switch_on_eof = 1;
}

void yyLexer::yypush_buffer_state(yybuffer_state* b)
{
    if (!b)
        return;
    yyensure_buffer_stack();
    if (yycurrent_buffer()) {
        *yy_c_buf_p = yy_hold_char;
        yycurrent_buffer_lvalue()->yy_buf_pos = yy_c_buf_p;
        yycurrent_buffer_lvalue()->yy_n_chars = yy_n_chars;
        // The old buffer stays in its slot below the new one and is resumed by yypop_buffer_state.
        // With no current buffer the empty slot is used and the top stays.
        ++yy_buffer_stack_top;
    }
    yycurrent_buffer_lvalue() = b;
    yyload_buffer_state();
    yy_did_buffer_switch_on_eof = 1;
}

// Deletes the top buffer and continues in the one below at the position saved when it was covered.
void yyLexer::yypop_buffer_state()
{
    if (!yycurrent_buffer())
        return;
    yydelete_buffer(yycurrent_buffer());
    yycurrent_buffer_lvalue() = nullptr;
    if (yy_buffer_stack_top > 0)
        --yy_buffer_stack_top;
    if (yycurrent_buffer()) {
        yyload_buffer_state();
        yy_did_buffer_switch_on_eof = 1;
    }
}

void yyLexer::yydelete_buffer(yybuffer_state* b)
{
    if (!b)
        return;
    // Clearing the slot keeps the stack from pointing at freed memory.
    if (b == yycurrent_buffer())
        yycurrent_buffer_lvalue() = nullptr;
    if (b->yy_is_our_buffer)
        delete[] b->yy_ch_buf;
    delete b;
}

void yyLexer::yyrestart(FILE* file)
{
    if (!yycurrent_buffer()) {
        yyensure_buffer_stack();
        yycurrent_buffer_lvalue() = yycreate_buffer(yyin, YY_BUF_SIZE);
    }
    // yyinit_buffer flushes the buffer before it stores the new stream, so the reload during the
    // flush still sees the old one. The load that follows brings yyin to the new stream.
    yyinit_buffer(yycurrent_buffer(), file);
    yyload_buffer_state();
}

// Scans the caller's memory in place, without a copy. The memory must be writable, since NULs are
// put after tokens, and must outlive the buffer. The size counts the two end-of-buffer characters
// that have to close it: "ab" is passed as 4 bytes and gives a yy_buf_size of 2. Returns null if
// they are absent.
yybuffer_state* yyLexer::yyscan_buffer(char* base, size_t size)
{
    if (size < 2 || base[size - 2] != YY_END_OF_BUFFER_CHAR || base[size - 1] != YY_END_OF_BUFFER_CHAR)
        return nullptr;
    auto* b = new yybuffer_state;
    b->yy_buf_size = static_cast<int>(size - 2);
    b->yy_buf_pos = b->yy_ch_buf = base;
    b->yy_is_our_buffer = 0;
    b->yy_input_file = nullptr;
    b->yy_n_chars = b->yy_buf_size;
    b->yy_is_interactive = 0;
    b->yy_at_bol = 1;
    // Tells yyget_next_buffer that there is no stream to refill from.
    b->yy_fill_buffer = 0;
    b->yy_buffer_status = YY_BUFFER_NEW;
    yyswitch_to_buffer(b);
    return b;
}

// Scans a private copy, so the caller may free its bytes at once. NUL bytes inside the text are
// kept, as the length is given.
yybuffer_state* yyLexer::yyscan_bytes(const char* bytes, size_t len)
{
    char* buf = new char[len + 2];
    if (len)
        std::memcpy(buf, bytes, len);
    buf[len] = buf[len + 1] = YY_END_OF_BUFFER_CHAR;
    yybuffer_state* b = yyscan_buffer(buf, len + 2);
    if (!b) {
        delete[] buf;
        return nullptr;
    }
    // Set only after yyscan_buffer has accepted the memory; from here yydelete_buffer frees the
    // copy along with the buffer.
    b->yy_is_our_buffer = 1;
    return b;
}

yybuffer_state* yyLexer::yyscan_string(const char* str)
{
    return yyscan_bytes(str, std::strlen(str));
}

// ------------------------------------------------------------ input

int yyLexer::yyinput(char* buf, int, int max_size)
{
    yybuffer_state* b = yycurrent_buffer();
    if (!yyin)
        return 0; // no stream: string input only, the end of the input
    // A terminal is read one line at a time, so that a typed line is scanned without waiting for a
    // full block.
    if (b && b->yy_is_interactive) {
        // The starting value of c is neither EOF nor a newline, so the tests after the loop stay
        // false if nothing is read.
        int n = 0, c = '*';
        for (; n < max_size && (c = std::getc(yyin)) != EOF && c != '\n'; ++n)
            buf[n] = static_cast<char>(c);
        // The loop stopped at the newline with n still below max_size, so there is room to store
        // it.
        if (c == '\n')
            buf[n++] = static_cast<char>(c);
        if (c == EOF && std::ferror(yyin))
            yyfatal_error("input in flex scanner failed");
        return n;
    }
    errno = 0;
    size_t n;
    // A read interrupted by a signal is tried again; another error is fatal, and 0 bytes without
    // an error is the end of the input.
    while ((n = std::fread(buf, 1, static_cast<size_t>(max_size), yyin)) == 0 && std::ferror(yyin)) {
        if (errno != EINTR)
            yyfatal_error("input in flex scanner failed");
        errno = 0;
        std::clearerr(yyin);
    }
    return static_cast<int>(n);
}

// Moves the unfinished token to the front of the buffer and reads more behind it. Returns 0 when
// there is new input, 1 at the end of the input with no token begun, and 2 at the end with text
// still to be matched. yy_c_buf_p must stand one past the end-of-buffer character.
int yyLexer::yyget_next_buffer()
{
    yybuffer_state* b = yycurrent_buffer();
    char* dest = b->yy_ch_buf;
    char* source = yytext_ptr;
    if (yy_c_buf_p > &b->yy_ch_buf[yy_n_chars + 1]) {
        yyerror("flex scanner internal error--end of buffer missed");
        return 1;
    }
    if (b->yy_fill_buffer == 0)
        return (yy_c_buf_p - yytext_ptr == 1) ? 1 : 2;

    // The 1 leaves out the end-of-buffer character. With "ab" pending, yy_c_buf_p is 3 past
    // yytext_ptr and 2 bytes are moved.
    const int moved = static_cast<int>(yy_c_buf_p - yytext_ptr) - 1;
    std::memmove(dest, source, static_cast<size_t>(std::max(moved, 0)));
    int result;
    // The end of the stream was already seen on an earlier call, so it is not read again.
    if (b->yy_buffer_status == YY_BUFFER_EOF_PENDING) {
        b->yy_n_chars = yy_n_chars = 0;
    } else {
        // Leaves space for the end-of-buffer characters: with a size of 100 and 40 bytes moved, 59
        // are read at most. The buffer is not enlarged, so a token that fills it ends the scan
        // with an error.
        int room = b->yy_buf_size - moved - 1;
        while (room <= 0)
            yyfatal_error("input buffer overflow, can't enlarge buffer because scanner uses REJECT");
        room = std::min(room, YY_READ_BUF_SIZE);
        yy_n_chars = yyinput(&b->yy_ch_buf[moved], 0, room);
        b->yy_n_chars = yy_n_chars;
    }
    if (yy_n_chars == 0) {
        if (moved == 0) {
            result = 1;
            // Resets the buffer so that it can be used again if scanning goes on after the end of
            // the file.
            yyrestart(yyin);
            b = yycurrent_buffer();
        } else {
            result = 2;
            b->yy_buffer_status = YY_BUFFER_EOF_PENDING;
        }
    } else {
        result = 0;
    }
    yy_n_chars += moved;
    b->yy_n_chars = yy_n_chars;
    b->yy_ch_buf[yy_n_chars] = YY_END_OF_BUFFER_CHAR;
    b->yy_ch_buf[yy_n_chars + 1] = YY_END_OF_BUFFER_CHAR;
    yytext_ptr = &b->yy_ch_buf[0];
    return result;
}

// Replays the automaton from the start of the token up to yy_c_buf_p and rebuilds the state stack
// on the way: the start state, then one state per byte. yyfindrule needs this stack to back up.
int yyLexer::yyget_previous_state()
{
    int s = yy_start + yycurrent_buffer()->yy_at_bol;
    yy_state_ptr = yy_state_buf;
    *yy_state_ptr++ = s;
    for (char* cp = yytext_ptr; cp < yy_c_buf_p; ++cp) {
        if (*cp) {
            const unsigned c = static_cast<unsigned char>(*cp);
            // The tables are compressed: yy_chk names the state that owns an entry, and while it
            // is not s, the search falls back to the default state of s.
            while (yy_chk[yy_base[s] + c] != s)
                s = yy_def[s];
            s = yy_nxt[yy_base[s] + c];
        } else {
            s = yytry_NUL_trans(s);
        }
        *yy_state_ptr++ = s;
    }
    return s;
}

namespace {
// The first empty match at a place sets the count to 0, so 1000 repeats pass and the next one
// throws.
constexpr int kEmptyMatchLimit = 1000;
} // namespace

void yyLexer::yydo_before_action()
{
    // Damaged tables can back the match up past the token's first byte (a
    // trailing-context or accept list that does not fit the automaton): a
    // token of negative length would be copied with a negative size.
    if (yy_cp < yy_bp)
        yyfatal_error("flex scanner backed up before the start of its token");
    yytext_ptr = yy_bp;
    yy_prev_leng = yyleng;
    yyleng = static_cast<int>(yy_cp - yy_bp);
    // Damaged tables can also match nothing at the same place for ever, each
    // empty match handing the parser another token. Only a match that
    // begins elsewhere is progress: a longer match from the same place (the
    // end-of-buffer pass that refills and then backs up to the empty match,
    // or a match the action gives back) leaves the scanner where it was.
    if (yyleng == 0) {
        if (yy_cp == yy_empty_at) {
            if (++yy_empty_count > kEmptyMatchLimit)
                yyfatal_error("flex scanner matches nothing at the same place again and again");
        } else {
            yy_empty_at = yy_cp;
            yy_empty_count = 0;
        }
    } else if (yy_bp != yy_empty_at) {
        yy_empty_at = nullptr;
        yy_empty_count = 0;
    }
    // The byte is saved before the NUL replaces it. The copy into yytext takes yyleng + 1 bytes
    // and so includes that NUL.
    yy_hold_char = *yy_cp;
    *yy_cp = 0;
    yyflex_strncpy(yytext, yytext_ptr, yyleng + 1);
    yy_c_buf_p = yy_cp;
}

void yyLexer::yyrule_setup()
{
    // An empty match leaves the beginning-of-line flag as it was.
    if (yyleng > 0)
        yycurrent_buffer_lvalue()->yy_at_bol = (yytext[yyleng - 1] == '\n');
}

// Reads one byte past the token for an action and consumes it. Returns 0 at the end of the input,
// and also for a NUL byte in the input.
int yyLexer::yyinput()
{
    *yy_c_buf_p = yy_hold_char;
    // The position tells the real end from an equal byte inside the data, which lies before
    // yy_n_chars.
    if (*yy_c_buf_p == YY_END_OF_BUFFER_CHAR && yy_c_buf_p >= &yycurrent_buffer()->yy_ch_buf[yy_n_chars]) {
        // A refill moves the text, so the place is kept as a distance from yytext_ptr. The step
        // forward after it meets the position yyget_next_buffer expects.
        const long offset = yy_c_buf_p - yytext_ptr;
        ++yy_c_buf_p;
        switch (yyget_next_buffer()) {
        case 1:
            return 0;
        case 2:
            yyrestart(yyin);
            return 0;
        default:
            yy_c_buf_p = yytext_ptr + offset;
            break;
        }
    }
    const int c = static_cast<unsigned char>(*yy_c_buf_p);
    *yy_c_buf_p = 0;
    ++yy_c_buf_p;
    yy_hold_char = *yy_c_buf_p;
    yycurrent_buffer_lvalue()->yy_at_bol = (c == '\n');
    if (c == '\n')
        ++yylineno;
    return c;
}

// Pushes c back in front of the next byte to be read; bp becomes the start of the token.
void yyLexer::yyunput(int c, char* bp)
{
    *yy_c_buf_p = yy_hold_char;
    char* p = yy_c_buf_p;
    yybuffer_state* b = yycurrent_buffer();
    // Without room in front, the contents with both end-of-buffer characters are shifted to the
    // far end of the buffer. With a size of 100 and 10 characters, 12 bytes move up by 90, and p
    // and bp move with them. Copying runs from the back because the ranges may overlap. A full
    // buffer does not shift at all, and the push-back then fails.
    if (p < b->yy_ch_buf + 2) {
        int number_to_move = yy_n_chars + 2;
        char* dest = &b->yy_ch_buf[b->yy_buf_size + 2];
        char* source = &b->yy_ch_buf[number_to_move];
        while (source > b->yy_ch_buf)
            *--dest = *--source;
        p += dest - source;
        bp += dest - source;
        b->yy_n_chars = yy_n_chars = b->yy_buf_size;
        if (p < b->yy_ch_buf + 2)
            yyfatal_error("flex scanner push-back overflow");
    }
    *--p = static_cast<char>(c);
    if (c == '\n')
        --yylineno;
    yytext_ptr = bp;
    yy_hold_char = *p;
    yy_c_buf_p = p;
}

void yyLexer::yyless_lineno(int n)
{
    for (int i = n; i < yyleng; ++i)
        if (yytext[i] == '\n')
            --yylineno;
}

// Keeps the first n bytes of the token and gives the rest back to the input: for "abcd" and n = 1,
// yytext becomes "a" and scanning resumes at "b". An n outside the token is ignored.
void yyLexer::yyless(int n)
{
    if (n < 0 || n > yyleng)
        return;
    // Has to come before yyleng and yytext change, since it counts the newlines given back from
    // both.
    yyless_lineno(n);
    yydecrementchar(yyleng - n);
    *yy_cp = yy_hold_char;
    yytext_ptr = yy_bp;
    yy_cp = yy_bp + n;
    yy_prev_leng = yyleng;
    yyleng = n;
    yy_c_buf_p = yy_cp;
    yy_hold_char = *yy_cp;
    *yy_cp = 0;
    yyflex_strncpy(yytext, yytext_ptr, n + 1);
}

// ------------------------------------------------------ text buffer

int yyLexer::yytext_relocate(int size)
{
    if (size == yy_text_size)
        return 1;
    if (size < yy_match_count || (yy_text_max_size && size > yy_text_max_size) || size < 0)
        return 0;
    char* text;
    int* states;
    if (size <= yy_text_initial_size) {
        text = yy_text_buf;
        states = yy_state_buf_own;
    } else {
        text = new char[static_cast<size_t>(size) + 2]();
        states = new int[2 * static_cast<size_t>(size) + 2]();
    }
    // Kept as an index because the pointer is of no use once the state array has been replaced.
    const long stateIndex = yy_state_ptr - yy_state_buf;
    if (stateIndex < 0) {
        if (text != yy_text_buf)
            delete[] text;
        if (states != yy_state_buf_own)
            delete[] states;
        return 0;
    }
    if (text != yytext)
        std::memcpy(text, yytext, static_cast<size_t>(std::min(yy_text_size, size)) + 2);
    if (states != yy_state_buf && yy_state_buf)
        std::memcpy(states, yy_state_buf, sizeof(int) * (2 * static_cast<size_t>(std::min(yy_text_size, size)) + 2));
    // Old arrays are freed only after copying, and the initial ones are kept for later use.
    if (yytext != yy_text_buf && yytext != text)
        delete[] yytext;
    if (yy_state_buf != yy_state_buf_own && yy_state_buf != states)
        delete[] yy_state_buf;
    yytext = text;
    yy_state_buf = states;
    yy_state_ptr = yy_state_buf + stateIndex;
    yy_text_size = size;
    return 1;
}

// Returns 1 if the match still fits or the arrays have grown, 0 if they cannot. Capacity doubles
// up to the maximum: with a maximum of 150, 100 becomes 150, and a match reaching 150 is refused.
// An empty buffer starts at 200.
int yyLexer::yycheck_for_overflow(int count)
{
    if (count != yy_text_size)
        return 1;
    int capacity;
    if (yy_text_size > 0) {
        capacity = yy_text_size * 2;
        if (yy_text_max_size)
            capacity = std::min(capacity, yy_text_max_size);
        if (capacity <= yy_text_size || capacity < yy_match_count)
            return 0;
    } else {
        capacity = 200;
        if (yy_text_max_size)
            capacity = std::min(capacity, yy_text_max_size);
        else if (yy_match_count > 200)
            return 0;
    }
    return yytext_relocate(capacity);
}

// Copies exactly n bytes and does not stop at a NUL, so tokens containing NUL arrive whole. The
// terminator has to be counted in n.
void yyLexer::yyflex_strncpy(char* dst, const char* src, int n)
{
    std::memcpy(dst, src, static_cast<size_t>(n));
}

// Frees the old array, so pointers into it must not be used afterwards; the added bytes are zero.
char* yyLexer::yychar_realloc(char* old, size_t oldSize, size_t newSize)
{
    char* grown = new char[newSize]();
    if (old)
        std::memcpy(grown, old, std::min(oldSize, newSize));
    delete[] old;
    return grown;
}

yybuffer_state** yyLexer::yystack_realloc(yybuffer_state** old, size_t oldSize, size_t newSize)
{
    // New slots start as null, which the stack code reads as having no buffer.
    auto** grown = new yybuffer_state*[newSize]();
    if (old)
        std::copy(old, old + std::min(oldSize, newSize), grown);
    delete[] old;
    return grown;
}

// ---------------------------------------------------------- matching

void yyFlexLexer::yymatch()
{
    // Valid tables jam at the end-of-buffer characters; tables that never
    // jam would walk the scan past the buffer.
    const yybuffer_state* b = yycurrent_buffer();
    const char* const low = b ? b->yy_ch_buf : nullptr;
    // The limit takes in both end-of-buffer characters, because the automaton has to read one to
    // jam on it.
    const char* const limit = b && b->yy_ch_buf ? b->yy_ch_buf + b->yy_buf_size + 2 : nullptr;
    // The characters read are counted once the automaton jams: one call for
    // the match instead of a virtual call for every byte.
    // The tables, the position and the state are held in locals for the
    // loop over the bytes: written back before any call that reads or moves
    // them (the state buffer grows when the match outgrows it).
    const int* const base = yy_base;
    const int* const chk = yy_chk;
    const int* const def = yy_def;
    const int* const nxt = yy_nxt;
    const int jam = yy_jambase;
    const int* const move = yy_move.empty() ? nullptr : yy_move.data();
    char* cp = yy_cp;
    int state = yy_current_state;
    int* states = yy_state_ptr;
    int count = yy_match_count;
    const auto store = [&] {
        yy_cp = cp;
        yy_current_state = state;
        yy_state_ptr = states;
        yy_match_count = count;
    };
    const char* const first = cp;
    for (;;) {
        if (limit && (cp < low || cp >= limit)) {
            store();
            yyincrementchar(static_cast<int>(cp - first));
            yyfatal_error("fatal flex scanner internal error--end of buffer missed");
        }
        // The bytes that can be read before either check is due again: the
        // end of the buffer, and the match reaching the text buffer's size.
        size_t n = limit ? static_cast<size_t>(limit - cp) : SIZE_MAX;
        // With a text size of 100 and 95 bytes matched, the inner loop runs for at most 5 bytes
        // before the arrays are checked again.
        if (yy_text_size > count)
            n = std::min(n, static_cast<size_t>(yy_text_size - count));
        const char* const from = cp;
        bool jammed = false;
        if (move) {
            do {
                // The full table has 256 entries per state: state 3 and byte 65 read entry 3 * 256
                // + 65 = 833.
                state = move[static_cast<size_t>(state) << 8 | static_cast<unsigned char>(*cp)];
                *states++ = state;
                ++cp;
                // The jam state is pushed and its byte passed before the loop ends, so cp stands
                // one past the last byte read; yyfindrule backs up from there.
                if (base[state] == jam) {
                    jammed = true;
                    break;
                }
            } while (--n);
        } else {
            do {
                const unsigned c = static_cast<unsigned char>(*cp);
                int s = state;
                while (chk[base[s] + c] != s)
                    s = def[s];
                state = nxt[base[s] + c];
                *states++ = state;
                ++cp;
                if (base[state] == jam) {
                    jammed = true;
                    break;
                }
            } while (--n);
        }
        count += static_cast<int>(cp - from);
        // Only a match as long as the text buffer can outgrow it.
        if (count == yy_text_size) {
            store();
            if (!yycheck_for_overflow(count)) {
                yyincrementchar(static_cast<int>(cp - first));
                yyfatal_error("yylex text buffer overflow");
            }
            // The state array may have moved, so the local pointer is taken again; writing through
            // the old one would touch freed memory.
            states = yy_state_ptr;
        }
        if (jammed)
            break;
    }
    store();
    yyincrementchar(static_cast<int>(cp - first));
}

// Finds the longest match by backing up one byte and one state at a time until a state accepts.
// The rules accepted by state s are the yy_acclist entries from yy_accept[s] up to, but not
// including, yy_accept[s + 1].
void yyFlexLexer::yyfindrule(int& action)
{
    for (;;) {
        if (yy_lp && yy_lp < yy_accept[yy_current_state + 1]) {
            action = yy_acclist[yy_lp];
            // While the head of a trailing-context rule is sought, entries other than that head
            // are passed over.
            if ((action & YY_TRAILING_HEAD_MASK) || yy_looking_for_trail_begin) {
                if (action == yy_looking_for_trail_begin) {
                    yy_looking_for_trail_begin = 0;
                    action &= ~YY_TRAILING_HEAD_MASK;
                    return;
                }
            } else if (action & YY_TRAILING_MASK) {
                // The whole pattern with its trailing context ends here, but the token must end
                // where its head does. The head's code is remembered and the search goes on,
                // backing up until a state lists it.
                yy_looking_for_trail_begin = (action & ~YY_TRAILING_MASK) | YY_TRAILING_HEAD_MASK;
                yy_full_match = yy_cp;
                yy_full_state = yy_state_ptr;
                yy_full_lp = yy_lp;
            } else {
                yy_full_match = yy_cp;
                yy_full_state = yy_state_ptr;
                yy_full_lp = yy_lp;
                return;
            }
            ++yy_lp;
            continue;
        }
        // Backing up past the token's start state means no rule matches at
        // all (tables built without a default rule): the automaton jammed.
        if (yy_state_ptr <= yy_state_buf)
            yyfatal_error("flex scanner jammed");
        --yy_cp;
        yydecrementchar(1);
        yy_current_state = *--yy_state_ptr;
        yy_lp = yy_accept[yy_current_state];
    }
}

// Scans until an action asks to return or the input ends, which gives 0. Matching restarts at
// match after new input or a NUL, at find_action when only the states stacked so far remain, and
// at do_action for an end-of-file action.
int yyFlexLexer::yylex()
{
    yy_match_count = 0;
    yyinitialize();
    for (;;) {
        yy_cp = yy_c_buf_p;
        *yy_cp = yy_hold_char;
        yy_bp = yy_cp;
        yy_current_state = yy_start + yycurrent_buffer()->yy_at_bol;
        yy_state_ptr = yy_state_buf;
        *yy_state_ptr++ = yy_current_state;
    match:
        yymatch();
    find_action:
        yy_current_state = *--yy_state_ptr;
        yy_lp = yy_accept[yy_current_state];
        int action = 0;
        yyfindrule(action);
        yydo_before_action();
        // Line numbers are counted only for rules marked as able to match a newline, which spares
        // the others the loop.
        if (action != yy_end_of_buffer && yy_rule_can_match_eol[action] && yyleng > 0)
            for (int i = 0; i < yyleng; ++i)
                if (yytext[i] == '\n')
                    ++yylineno;
    do_action:
        if (yycheck_state_eof(action)) {
            yybuffer_state* b = yycurrent_buffer();
            // For text from yyscan_bytes, yy_buf_size is its length, so yytext gets the last
            // yy_prev_leng bytes again: with 10 bytes and a last token of 3, bytes 7 to 9 and the
            // end character.
            if (yy_prev_leng > 0 && b && yy_prev_leng <= b->yy_buf_size)
                std::memcpy(yytext, b->yy_ch_buf + b->yy_buf_size - yy_prev_leng, static_cast<size_t>(yy_prev_leng) + 1);
            return 0;
        }
        if (action != yy_end_of_buffer) {
            yyrule_setup();
            const int value = yyaction(action);
            if (yy_action_missing)
                yyfatal_error("fatal flex scanner internal error--no action found");
            // An action that does not ask to return, such as one skipping blanks, lets the loop go
            // on with the next token.
            if (yy_action_return)
                return value;
            continue;
        }
        {
            // The length of the text before the end-of-buffer character just matched, kept as a
            // distance because the refill may move the text.
            const int amount = static_cast<int>(yy_cp - yytext_ptr) - 1;
            *yy_cp = yy_hold_char;
            yybuffer_state* b = yycurrent_buffer();
            // On first use the buffer takes its stream from yyin, so a yyin set after the buffer
            // was made still counts.
            if (b->yy_buffer_status == YY_BUFFER_NEW) {
                yy_n_chars = b->yy_n_chars;
                b->yy_input_file = yyin;
                b->yy_buffer_status = YY_BUFFER_NORMAL;
            }
            // yy_c_buf_p is one past the matched character. With 5 characters in the buffer, a NUL
            // at index 2 gives 3, while the real end at index 5 gives 6.
            if (yy_c_buf_p <= &b->yy_ch_buf[yy_n_chars]) {
                // A NUL inside the input.
                yy_c_buf_p = yytext_ptr + amount;
                yy_current_state = yyget_previous_state();
                const int next = yytry_NUL_trans(yy_current_state);
                yy_bp = yytext_ptr;
                // If the automaton can go on over the NUL, it becomes part of the match; otherwise
                // the rule is chosen from the text before it.
                if (next) {
                    yy_current_state = next;
                    *yy_state_ptr++ = next;
                    yy_cp = ++yy_c_buf_p;
                    yyincrementchar(1);
                    goto match;
                }
                yy_cp = yy_c_buf_p;
                goto find_action;
            }
            switch (yyget_next_buffer()) {
            case 1:
                yy_did_buffer_switch_on_eof = 0;
                yy_c_buf_p = yytext_ptr;
                // End-of-file actions follow yy_end_of_buffer, one for each start condition:
                // condition 0 gives yy_end_of_buffer + 1, and condition 2, with yy_start at 5,
                // gives yy_end_of_buffer + 3.
                action = yy_end_of_buffer + (yy_start - 1) / 2 + 1;
                goto do_action;
            case 0:
                yy_c_buf_p = yytext_ptr + amount;
                yy_current_state = yyget_previous_state();
                yy_cp = yy_c_buf_p;
                yy_bp = yytext_ptr;
                goto match;
            case 2:
                // No more input will come, so the remaining text is replayed to its end and the
                // best rule for it is taken. The end is met again on a later pass.
                yy_c_buf_p = &yycurrent_buffer()->yy_ch_buf[yy_n_chars];
                yy_current_state = yyget_previous_state();
                yy_cp = yy_c_buf_p;
                yy_bp = yytext_ptr;
                goto find_action;
            default:
                break;
            }
        }
    }
}

} // namespace vqparser
