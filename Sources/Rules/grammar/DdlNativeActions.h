/* Meaning of the action verbs when flex and bison build the shipped grammars
 * natively, as the oracle of their differential test. The grammar table
 * writer reads the same actions as verbs and never compiles this file. */
#ifndef DDL_NATIVE_ACTIONS_H
#define DDL_NATIVE_ACTIONS_H

#define TOKEN_ACTION(name) return T##name

/* A text kept by one rule (its match) for a later one to compare with its
 * own, as a dollar quote's tag: met again, the kept text is gone and the
 * scanner begins "state" with the token "met"; else the rule gives "other". */
extern void ddl_set_condition(const char* name, const char* text);
extern int ddl_condition_met(const char* name, const char* text);
#define SET_CONDITION(name) ddl_set_condition(#name, yytext)
#define CONDITIONAL_TOKEN_ACTION(name, state, met, other) \
    do { \
        if (ddl_condition_met(#name, yytext)) { \
            BEGIN state; \
            return T##met; \
        } \
        return T##other; \
    } while (0)

/* Every grammar rule has an action, so each reduction is reported: yyn
 * holds the number of the rule being reduced while its action runs. */
extern void ddl_reduced(int rule);
#define CREATE_NODE(name, count) ddl_reduced(yyn)
#define CREATE_NODE_WITH_ERROR(name, count, error) ddl_reduced(yyn)
#define EMPTY(name) ddl_reduced(yyn)

#endif
