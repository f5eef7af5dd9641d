/*
 * The natively compiled scanners and parser of the shipped grammars, as the
 * oracle of the differential test:
 *   DdlOracle <scanner> tokens <file>   one line per token: number, line,
 *                                       text
 *   DdlOracle <scanner> parse <file>    one line per reduced rule, then the
 *                                       parse result and the syntax errors
 * where <scanner> is PostgreSQL or Common. Both scanners are linked into the
 * one program (flex's prefixes keep their names apart), so that the parser
 * is compiled once for both. Token texts are written in hexadecimal so that
 * any byte survives.
 *
 * The scanner starts in INITIAL, the table-driven one in SS_GENERAL: both
 * are inclusive conditions with the same rules, so they scan alike.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "DdlParser.h"

typedef struct yy_buffer_state* YY_BUFFER_STATE;

/* What the oracle takes of one flex scanner, declared by its prefix. */
#define DDL_SCANNER_DECLARE(prefix)                                                                                    \
    YY_BUFFER_STATE prefix##_scan_string(const char* text);                                                            \
    int prefix##lex(void);                                                                                             \
    int prefix##lex_destroy(void);                                                                                     \
    extern int prefix##lineno;                                                                                         \
    extern char* prefix##text;                                                                                         \
    extern int prefix##leng;

DDL_SCANNER_DECLARE(pgddl)
DDL_SCANNER_DECLARE(commonddl)

struct ddl_scanner {
    const char* name;
    YY_BUFFER_STATE (*scan_string)(const char* text);
    int (*lex)(void);
    int (*lex_destroy)(void);
    int* lineno;
    char** text;
    int* leng;
};

#define DDL_SCANNER(name, prefix)                                                                                      \
    {                                                                                                                  \
        name, prefix##_scan_string, prefix##lex, prefix##lex_destroy, &prefix##lineno, &prefix##text, &prefix##leng    \
    }

static const struct ddl_scanner scanners[] = {
    DDL_SCANNER("PostgreSQL", pgddl),
    DDL_SCANNER("Common", commonddl),
};

/* The scanner the parser reads from, chosen by the command line. */
static const struct ddl_scanner* scanner = NULL;

static int syntax_errors = 0;

int yylex(void)
{
    return scanner->lex();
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
    if (argc == 4) {
        for (size_t i = 0; i < sizeof scanners / sizeof scanners[0]; ++i)
            if (strcmp(argv[1], scanners[i].name) == 0)
                scanner = &scanners[i];
    }
    if (!scanner || (strcmp(argv[2], "tokens") != 0 && strcmp(argv[2], "parse") != 0)) {
        fprintf(stderr, "usage: %s PostgreSQL|Common tokens|parse file\n", argv[0]);
        return 2;
    }
    char* text = read_file(argv[3]);
    if (!text) {
        fprintf(stderr, "%s: can't read %s\n", argv[0], argv[3]);
        return 2;
    }
    scanner->scan_string(text);
    *scanner->lineno = 1;
    if (strcmp(argv[2], "tokens") == 0) {
        for (;;) {
            const int token = scanner->lex();
            printf("T %d %d ", token, *scanner->lineno);
            for (int i = 0; token && i < *scanner->leng; ++i)
                printf("%02x", (unsigned char)(*scanner->text)[i]);
            printf("\n");
            if (token == 0)
                break;
        }
    } else {
        const int result = yyparse();
        printf("RESULT %d %d\n", result, syntax_errors);
    }
    scanner->lex_destroy();
    free(text);
    return 0;
}
