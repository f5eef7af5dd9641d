/* Meaning of the action verbs when flex and bison build the shipped grammars
 * natively, as the oracle of their differential test. The grammar table
 * writer reads the same actions as verbs and never compiles this file. */
#ifndef DDL_NATIVE_ACTIONS_H
#define DDL_NATIVE_ACTIONS_H

#define TOKEN_ACTION(name) return T##name

/* Every grammar rule has an action, so each reduction is reported: yyn
 * holds the number of the rule being reduced while its action runs. */
extern void ddl_reduced(int rule);
#define CREATE_NODE(name, count) ddl_reduced(yyn)
#define CREATE_NODE_WITH_ERROR(name, count, error) ddl_reduced(yyn)
#define EMPTY(name) ddl_reduced(yyn)

#endif
