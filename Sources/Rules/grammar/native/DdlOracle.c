/*
 * The natively compiled scanner and parser of a shipped grammar, as the
 * oracle of the differential test:
 *   DdlOracle<module> tokens <file>   one line per token: number, line, text
 *   DdlOracle<module> parse <file>    one line per reduced rule, then the
 *                                     parse result and the syntax errors
 * Token texts are written in hexadecimal so that any byte survives.
 *
 * The scanner starts in INITIAL, the table-driven one in SS_GENERAL: both
 * are inclusive conditions with the same rules, so they scan alike.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "DdlParser.h"

#define DDL_JOIN2(a, b) a##b
#define DDL_JOIN(a, b) DDL_JOIN2(a, b)
#define DDL_NAME(suffix) DDL_JOIN(DDL_PREFIX, suffix)

typedef struct yy_buffer_state* YY_BUFFER_STATE;
YY_BUFFER_STATE DDL_NAME(_scan_string)(const char* text);
int DDL_NAME(lex)(void);
int DDL_NAME(lex_destroy)(void);
extern int DDL_NAME(lineno);
extern char* DDL_NAME(text);
extern int DDL_NAME(leng);

static int syntax_errors = 0;

int yylex(void)
{
    return DDL_NAME(lex)();
}

void yyerror(const char* message)
{
    (void)message;
    ++syntax_errors;
}

void ddl_reduced(int rule)
{
    printf("R %d\n", rule);
}

/* The scanners keep one text at a time (a dollar quote's tag). */
static char* kept_name = NULL;
static char* kept_text = NULL;

void ddl_set_condition(const char* name, const char* text)
{
    /* As the table-driven scanner: a text kept under the name stays. */
    if (kept_name && strcmp(kept_name, name) == 0)
        return;
    free(kept_name);
    free(kept_text);
    kept_name = strdup(name);
    kept_text = strdup(text);
}

int ddl_condition_met(const char* name, const char* text)
{
    if (!kept_name || strcmp(kept_name, name) != 0 || strcmp(kept_text, text) != 0)
        return 0;
    free(kept_name);
    free(kept_text);
    kept_name = kept_text = NULL;
    return 1;
}

static char* read_file(const char* path)
{
    FILE* in = fopen(path, "rb");
    if (!in)
        return NULL;
    size_t size = 0, capacity = 4096;
    char* text = malloc(capacity);
    for (size_t n; text && (n = fread(text + size, 1, capacity - size - 1, in)) > 0;) {
        size += n;
        if (capacity - size < 2) {
            capacity *= 2;
            char* grown = realloc(text, capacity);
            if (!grown) {
                free(text);
                text = NULL;
            }
            text = grown;
        }
    }
    fclose(in);
    if (text)
        text[size] = '\0';
    return text;
}

int main(int argc, char** argv)
{
    if (argc != 3 || (strcmp(argv[1], "tokens") != 0 && strcmp(argv[1], "parse") != 0)) {
        fprintf(stderr, "usage: %s tokens|parse file\n", argv[0]);
        return 2;
    }
    char* text = read_file(argv[2]);
    if (!text) {
        fprintf(stderr, "%s: can't read %s\n", argv[0], argv[2]);
        return 2;
    }
    DDL_NAME(_scan_string)(text);
    DDL_NAME(lineno) = 1;
    if (strcmp(argv[1], "tokens") == 0) {
        for (;;) {
            const int token = DDL_NAME(lex)();
            printf("T %d %d ", token, DDL_NAME(lineno));
            for (int i = 0; token && i < DDL_NAME(leng); ++i)
                printf("%02x", (unsigned char)DDL_NAME(text)[i]);
            printf("\n");
            if (token == 0)
                break;
        }
    } else {
        const int result = yyparse();
        printf("RESULT %d %d\n", result, syntax_errors);
    }
    DDL_NAME(lex_destroy)();
    free(text);
    return 0;
}
