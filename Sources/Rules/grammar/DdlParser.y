/*
 * Parser shared by the shipped grammar modules "PostgreSQL", "MySQL" and
 * "Common": the table, key, index, comment and view DDL that the DDL script
 * stylesheets and the catalogue lists write for PostgreSQL, the MySQL family
 * and SQLite. The dialects differ in their scanners (quoting, string escapes,
 * operators); the statements they write share one shape, so one parser
 * serves all three and the rule sets see the same element names whatever the
 * source.
 *
 * Element names follow the built-in stylesheets (SQL, sql_statement,
 * select_list, search_condition, create_table_statement, ...). Names of
 * their own mark what the rules rewrite: data_type, identifier,
 * column_ref, function_call, string_literal, identity_clause,
 * auto_increment, concat_expression, any_array, table_option.
 *
 * Only the grammar table writer reads the generated sources; the native
 * build of the same sources is the oracle of the differential test.
 */
%{
#include "DdlNativeActions.h"
int yylex(void);
void yyerror(const char* message);
%}

%token T__ADD T__ALTER T__AND T__ANY T__ARRAY T__AS T__ASC T__AT T__AUTO_INCREMENT T__BY T__CASE T__CAST_FN
%token T__CHARACTER T__CHECK T__COLLATE T__COLUMN T__COMMENT T__CONSTRAINT T__CREATE T__CROSS
%token T__CURRENT_DATE T__CURRENT_TIME T__CURRENT_TIMESTAMP T__DEFAULT T__DELETE T__DESC T__DISTINCT
%token T__ELSE T__END T__EXISTS T__FALSE T__FOREIGN T__FROM T__FULL T__GENERATED T__GROUP T__HAVING
%token T__IDENTITY T__IF T__IN T__INDEX T__INNER T__IS T__JOIN T__KEY T__LEFT T__LIKE T__LIMIT T__NOT
%token T__NULL T__OFFSET T__ON T__ONLY T__OR T__ORDER T__OUTER T__PRIMARY T__REFERENCES T__REPLACE
%token T__RIGHT T__SELECT T__SET T__TABLE T__THEN T__TRUE T__UNION T__UNIQUE T__UNSIGNED T__UPDATE
%token T__USING T__VIEW T__WHEN T__WHERE T__WITH T__ALL T__DROP T__USE T__META_COMMAND T__INSERT T__INTO T__VALUES T__LOCK T__UNLOCK
%token T__DATABASE T__SCHEMA T__OWNER T__TO T__GRANT T__REVOKE T__TYPE T__HEX T__SEQUENCE T__TRIGGER T__COPY_STDIN T__COPY_END
%token T__DOMAIN T__PRAGMA T__ANALYZE T__BEGIN T__COMMIT T__TRANSACTION T__SEPARATOR T__COPY_ROW T__INHERITS
%token T__RESET T__DISCARD T__ROLLBACK T__SAVEPOINT T__RELEASE T__ABORT T__START
%token T__DEFERRABLE T__INITIALLY T__BETWEEN T__REGEXP T__BANG
%token T__BACKSLASH_STRING T__DOLLAR_OPEN T__DOLLAR_TAG T__DOLLAR_BODY T__DOLLAR_CLOSE
%token T__IDENT T__QUOTED_IDENT T__NUMBER T__STRING T__CAST T__CONCAT_OP T__LIKE_OP T__NOT_LIKE_OP
%token T__OVERLAP_OP
%token T__NE T__LE T__GE T__LT T__GT T__EQ T__LEFT_BRACKET T__RIGHT_BRACKET T__LEFT_SQUARE T__RIGHT_SQUARE
%token T__COMMA T__SEMICOLON T__DOT T__PLUS T__MINUS T__STAR T__SLASH T__PERCENT T__ERRCHAR T__ASSIGN
%token T__META_IF T__META_ENDIF
/* A BEGIN the PostgreSQL scanner knows is no body's, in a statement psql
   sends at its ";" (a name, or a word of a statement the grammar does not
   know). */
%token T__PLAIN_BEGIN
/* The MySQL family's KEY or INDEX before an index's name and its column
   list (KEY idx (a), UNIQUE KEY idx (a), FOREIGN KEY fk (a)), told by the
   scanner from a column named key or index, whose type follows it. */
%token T__KEY_NAMED T__INDEX_NAMED
/* The BEGIN of a SQLite trigger's body, before the body's first statement
   (BEGIN UPDATE ...), told by the scanner from BEGIN TRANSACTION. */
%token T__TRIGGER_BEGIN
/* The MySQL family's PROCEDURE and its parameters' modes OUT and INOUT,
   words the family reserves (the SQLite scanner reads them as names). */
%token T__PROCEDURE T__OUT T__INOUT
/* The back-quoted database of a call `db`.`f`(...), told by the scanner
   from the database of a column. */
%token T__CALL_QUALIFIER

%left T__OR
%left T__AND
%right T__NOT
%precedence T__IS
%nonassoc T__EQ T__NE T__LT T__GT T__LE T__GE T__LIKE T__LIKE_OP T__NOT_LIKE_OP T__IN T__BETWEEN T__REGEXP
%left T__PLUS T__MINUS T__CONCAT_OP
%left T__STAR T__SLASH T__PERCENT
%precedence UMINUS
%precedence T__CAST
/* After a column's REFERENCES clause, ON starts one more of its referential
   actions, never the column's ON UPDATE CURRENT_TIMESTAMP. */
%precedence REFERENCES_END
%precedence T__ON
/* SQLite takes a column with no type at all; a CHARACTER after a column's
   name still starts its type (CHARACTER SET follows a type only). */
%precedence NO_TYPE
%precedence T__CHARACTER
/* In a body the grammar does not know, the END after a BEGIN or a CASE
   closes it, unless IF or CASE follows (MySQL's END IF and END CASE). */
%precedence BLOCK_END
%precedence T__IF T__CASE
/* A column's UNIQUE KEY is one constraint; the MySQL family's KEY alone
   (INT KEY) is its PRIMARY KEY; a table's UNIQUE KEY (a) and UNIQUE INDEX
   (a) are its unique key, not one named key or index. */
%precedence UNIQUE_ALONE
%precedence T__KEY T__INDEX
/* SELECT s.f(...) at a statement's start is the call of a catalogue
   function on its own (catalog_call_statement), which pg_dump writes for
   pg_catalog.set_config and pg_catalog.setval, not a query whose first
   column is that call: the bracket after the qualified name is the call's.
   Everywhere else a qualified name before a bracket is the function of a
   call.
   In a key's column list a back-quoted name before "(" starts the key on
   a prefix (`v`(16)) or a quoted call of the key's own forms, never a
   call of the expressions'.
   In both the bracket is shifted: the rule marked by either word is the
   one that yields to it. */
%precedence QUALIFIED_FUNCTION QUOTED_CALL
%precedence T__LEFT_BRACKET
/* ALTER MATERIALIZED VIEW is the view's kind, not a routine's kind and a
   name "view". */
%precedence OWNER_KIND_WORD
%precedence T__VIEW
/* In a key's column list COLLATE after a column, a call or a bracket is the
   key's own collation (SQLite's c COLLATE NOCASE); everywhere else it is
   the collation of that value (the MySQL family's `t`.`c` collate
   utf8mb3_bin in a view's text): the key's rule is the one that takes the
   word. */
%precedence T__COLLATE
%precedence KEY_COLLATION


/* A state that could still shift takes no default reduction: after a
   skipped statement the parser must see the end of the script before it
   closes the script, or it would reduce the statements read so far and
   then throw them away while it recovers from the next token. */
%define lr.default-reduction consistent
%start sql_script
%%
sql_script          : script_statements                                     { CREATE_NODE(SQL, 1); }
                    | script_statements sql_statement                       { CREATE_NODE(SQL, 2); }
                    | script_statements select_statement                    { CREATE_NODE(SQL, 2); }
                    | script_statements unconverted_end                     { CREATE_NODE(SQL, 2); }
                    | sql_statement                                         { CREATE_NODE(SQL, 1); }
                    | select_statement                                      { CREATE_NODE(SQL, 1); }
                    | unconverted_end                                       { CREATE_NODE(SQL, 1); }
                    /* A script of comments and blanks alone holds no statement. */
                    | %empty                                                { EMPTY(SQL); }
                    ;
script_statements   : script_statement                                      { CREATE_NODE(script_statements, 1); }
                    | script_statements script_statement                    { CREATE_NODE(script_statements, 2); }
                    ;
/* A query closed by its ";" is a statement of its own, whose text is the
   query as written: the tables export reads each one of a custom SELECT
   text from it (and its main table from the query's table references). */
script_statement    : sql_statement T__SEMICOLON                            { CREATE_NODE(script_statement, 2); }
                    | select_statement T__SEMICOLON                         { CREATE_NODE(delimited_global_sql_statement, 2); }
                    | error unknown_tail T__SEMICOLON                       { CREATE_NODE(unconverted_statement, 3); }
                    | routine_head unknown_tail T__SEMICOLON                { CREATE_NODE(unconverted_statement, 3); }
                    | error unknown_tail T__COPY_STDIN copy_rows T__COPY_END
                                                                            { CREATE_NODE(unconverted_statement, 5); }
                    | copy_statement                                        { CREATE_NODE(script_statement, 1); }
                    | T__META_COMMAND                                       { CREATE_NODE(meta_command, 1); }
                    | psql_conditional                                      { CREATE_NODE(script_statement, 1); }
                    | T__META_ENDIF                                         { CREATE_NODE(meta_command, 1); }
                    ;
/* psql's \if ... \endif, with its \elif and \else branches and the ones
   nested in it: psql alone chooses the branch that runs, so the whole
   conditional is one item, whose statements no later stage reads as the
   script's own (a DROP TABLE of a branch psql skips would run on the
   target). Its text is read token by token, so that an \endif inside a
   string or a comment ends nothing; one left open runs to the script's
   end, where the parser's recovery takes it for a statement it does not
   know. */
psql_conditional    : T__META_IF conditional_body T__META_ENDIF             { CREATE_NODE(psql_conditional, 3); }
                    ;
conditional_body    : %empty                                                { EMPTY(conditional_body); }
                    | conditional_body conditional_item                     { CREATE_NODE(conditional_body, 2); }
                    ;
conditional_item    : unknown_word                                          { CREATE_NODE(conditional_item, 1); }
                    | psql_conditional                                      { CREATE_NODE(conditional_item, 1); }
                    | T__BEGIN                                              { CREATE_NODE(conditional_item, 1); }
                    | T__CASE                                               { CREATE_NODE(conditional_item, 1); }
                    | T__COPY_END                                           { CREATE_NODE(conditional_item, 1); }
                    | T__COPY_ROW                                           { CREATE_NODE(conditional_item, 1); }
                    | T__COPY_STDIN                                         { CREATE_NODE(conditional_item, 1); }
                    | T__END                                                { CREATE_NODE(conditional_item, 1); }
                    | T__LEFT_BRACKET                                       { CREATE_NODE(conditional_item, 1); }
                    | T__RIGHT_BRACKET                                      { CREATE_NODE(conditional_item, 1); }
                    | T__SEMICOLON                                          { CREATE_NODE(conditional_item, 1); }
                    | T__START                                              { CREATE_NODE(conditional_item, 1); }
                    ;
/* A statement the grammar does not know is read as words up to its ";"
   (the scanners hide the ";" of quoted and dollar-quoted text), or with
   the rows of a COPY ... FROM stdin up to their closing line, so that one
   such statement never fails the script around it: the rules write its
   text back as a comment flagged with its line. The last statement of a
   script may have no ";". */
unconverted_end     : error unknown_tail                                    { CREATE_NODE(unconverted_statement, 2); }
                    | routine_head unknown_tail                             { CREATE_NODE(unconverted_statement, 2); }
                    ;
/* A MySQL-family procedure: its head read up to the end of its parameter
   list ([IN | OUT | INOUT] name type, with the type's size, character set
   and collation), its characteristics and body as the words of a
   statement the grammar does not know, up to its delimiter. No rule
   rewrites a routine, so it becomes what such a statement becomes (the
   same element, its text whole): one family into itself the program is
   carried as the script wrote it, into another it is flagged for manual
   work; a parameter list no longer stops the parser, so it reports no
   error of a script that holds one. */
routine_head        : T__CREATE T__PROCEDURE routine_name routine_parameters { CREATE_NODE(routine_head, 4); }
                    | T__CREATE T__PROCEDURE T__IF T__NOT T__EXISTS routine_name routine_parameters
                                                                            { CREATE_NODE(routine_head, 7); }
                    | T__CREATE view_options T__PROCEDURE routine_name routine_parameters
                                                                            { CREATE_NODE(routine_head, 5); }
                    | T__CREATE T__OR T__REPLACE T__PROCEDURE routine_name routine_parameters
                                                                            { CREATE_NODE(routine_head, 6); }
                    | T__CREATE T__OR T__REPLACE view_options T__PROCEDURE routine_name routine_parameters
                                                                            { CREATE_NODE(routine_head, 7); }
                    ;
routine_name        : routine_word                                          { CREATE_NODE(routine_name, 1); }
                    | routine_word T__DOT routine_word                      { CREATE_NODE(routine_name, 3); }
                    ;
routine_word        : T__IDENT                                              { CREATE_NODE(routine_word, 1); }
                    | T__QUOTED_IDENT                                       { CREATE_NODE(routine_word, 1); }
                    /* Words of the scripts' statements that the family keeps
                       unreserved: a parameter may be named so bare. */
                    | T__COMMENT                                            { CREATE_NODE(routine_word, 1); }
                    | T__TYPE                                               { CREATE_NODE(routine_word, 1); }
                    | T__OWNER                                              { CREATE_NODE(routine_word, 1); }
                    | T__SEQUENCE                                           { CREATE_NODE(routine_word, 1); }
                    | T__DOMAIN                                             { CREATE_NODE(routine_word, 1); }
                    | T__TRANSACTION                                        { CREATE_NODE(routine_word, 1); }
                    ;
routine_parameters  : T__LEFT_BRACKET T__RIGHT_BRACKET                      { CREATE_NODE(routine_parameters, 2); }
                    | T__LEFT_BRACKET routine_parameter_list T__RIGHT_BRACKET { CREATE_NODE(routine_parameters, 3); }
                    ;
routine_parameter_list : routine_parameter                                  { CREATE_NODE(routine_parameter_list, 1); }
                    | routine_parameter_list T__COMMA routine_parameter     { CREATE_NODE(routine_parameter_list, 3); }
                    ;
routine_parameter   : routine_word routine_type                             { CREATE_NODE(routine_parameter, 2); }
                    | T__IN routine_word routine_type                       { CREATE_NODE(routine_parameter, 3); }
                    | T__OUT routine_word routine_type                      { CREATE_NODE(routine_parameter, 3); }
                    | T__INOUT routine_word routine_type                    { CREATE_NODE(routine_parameter, 3); }
                    ;
/* A parameter's type: its words (INT UNSIGNED, DOUBLE PRECISION, SET),
   sizes and value lists (DECIMAL(10,2), ENUM('a', 'b')), CHARACTER SET and
   COLLATE with their names. */
routine_type        : routine_type_item                                     { CREATE_NODE(routine_type, 1); }
                    | routine_type routine_type_item                        { CREATE_NODE(routine_type, 2); }
                    ;
routine_type_item   : T__IDENT                                              { CREATE_NODE(routine_type_item, 1); }
                    | T__STRING                                             { CREATE_NODE(routine_type_item, 1); }
                    | T__UNSIGNED                                           { CREATE_NODE(routine_type_item, 1); }
                    | T__CHARACTER                                          { CREATE_NODE(routine_type_item, 1); }
                    | T__SET                                                { CREATE_NODE(routine_type_item, 1); }
                    | T__COLLATE                                            { CREATE_NODE(routine_type_item, 1); }
                    | T__LEFT_BRACKET routine_type_values T__RIGHT_BRACKET  { CREATE_NODE(routine_type_item, 3); }
                    ;
routine_type_values : routine_type_value                                    { CREATE_NODE(routine_type_values, 1); }
                    | routine_type_values T__COMMA routine_type_value       { CREATE_NODE(routine_type_values, 3); }
                    ;
routine_type_value  : T__NUMBER                                             { CREATE_NODE(routine_type_value, 1); }
                    | T__STRING                                             { CREATE_NODE(routine_type_value, 1); }
                    ;
/* The words of such a statement after the one the grammar stopped at. A
   body in parentheses (a rule's DO (a; b)), in BEGIN ... END (a trigger's
   or a routine's, BEGIN ATOMIC) or in CASE ... END nests and holds ";"
   of its own: a trigger of several statements stays one statement, and
   none of its body's statements is read as a statement of the script (a
   DELETE of a trigger's body would run on the target). Inside a body
   MySQL's END IF and END CASE end statements of the body, not the body.
   A closing word at the outer level (its BEGIN or "(" read before the
   error) is a word like any other, so that the statement still ends at
   its ";"; a MySQL END LOOP, END WHILE or END REPEAT closes the body
   early, which leaves the rest of it as such words up to the delimiter
   that ends the routine. */
unknown_tail        : %empty                                                { EMPTY(unknown_tail); }
                    | unknown_tail unknown_item                             { CREATE_NODE(unknown_tail, 2); }
                    ;
unknown_item        : unknown_word                                          { CREATE_NODE(unknown_item, 1); }
                    | unknown_block                                         { CREATE_NODE(unknown_item, 1); }
                    | T__END                                                { CREATE_NODE(unknown_item, 1); }
                    | T__RIGHT_BRACKET                                      { CREATE_NODE(unknown_item, 1); }
                    | T__META_IF                                            { CREATE_NODE(unknown_item, 1); }
                    | T__META_ENDIF                                         { CREATE_NODE(unknown_item, 1); }
                    ;
unknown_block       : T__LEFT_BRACKET unknown_body T__RIGHT_BRACKET         { CREATE_NODE(unknown_block, 3); }
                    | T__BEGIN unknown_body T__END %prec BLOCK_END          { CREATE_NODE(unknown_block, 3); }
                    | T__CASE unknown_body T__END %prec BLOCK_END           { CREATE_NODE(unknown_block, 3); }
                    | T__CASE unknown_body T__END T__CASE                   { CREATE_NODE(unknown_block, 4); }
                    | T__TRIGGER_BEGIN trigger_body T__END                  { CREATE_NODE(unknown_block, 3); }
                    ;
/* A SQLite trigger's body, as sqlite3 reads it: an END closes it only where
   a statement of the body would begin (after BEGIN or a ";"); after a word
   it is a name (UPDATE ev SET id = end; ...), so that the body's later
   statements stay in it and none of them is read as the script's own. */
trigger_body        : %empty                                                { EMPTY(trigger_body); }
                    | trigger_body T__SEMICOLON                             { CREATE_NODE(trigger_body, 2); }
                    | trigger_statement T__SEMICOLON                        { CREATE_NODE(trigger_body, 2); }
                    ;
trigger_statement   : trigger_body unknown_word                             { CREATE_NODE(trigger_statement, 2); }
                    | trigger_body unknown_block                            { CREATE_NODE(trigger_statement, 2); }
                    | trigger_statement unknown_word                        { CREATE_NODE(trigger_statement, 2); }
                    | trigger_statement unknown_block                       { CREATE_NODE(trigger_statement, 2); }
                    | trigger_statement T__END                              { CREATE_NODE(trigger_statement, 2); }
                    ;
unknown_body        : %empty                                                { EMPTY(unknown_body); }
                    | unknown_body unknown_word                             { CREATE_NODE(unknown_body, 2); }
                    | unknown_body unknown_block                            { CREATE_NODE(unknown_body, 2); }
                    | unknown_body T__SEMICOLON                             { CREATE_NODE(unknown_body, 2); }
                    | unknown_body T__END T__IF                             { CREATE_NODE(unknown_body, 3); }
                    ;
unknown_word        : T__ADD                                                { CREATE_NODE(unknown_word, 1); }
                    | T__ALTER                                              { CREATE_NODE(unknown_word, 1); }
                    | T__AND                                                { CREATE_NODE(unknown_word, 1); }
                    | T__ANY                                                { CREATE_NODE(unknown_word, 1); }
                    | T__ARRAY                                              { CREATE_NODE(unknown_word, 1); }
                    | T__AS                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__ASC                                                { CREATE_NODE(unknown_word, 1); }
                    | T__AT                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__AUTO_INCREMENT                                     { CREATE_NODE(unknown_word, 1); }
                    | T__BY                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__CAST_FN                                            { CREATE_NODE(unknown_word, 1); }
                    | T__CHARACTER                                          { CREATE_NODE(unknown_word, 1); }
                    | T__CHECK                                              { CREATE_NODE(unknown_word, 1); }
                    | T__COLLATE                                            { CREATE_NODE(unknown_word, 1); }
                    | T__COLUMN                                             { CREATE_NODE(unknown_word, 1); }
                    | T__COMMENT                                            { CREATE_NODE(unknown_word, 1); }
                    | T__CONSTRAINT                                         { CREATE_NODE(unknown_word, 1); }
                    | T__CREATE                                             { CREATE_NODE(unknown_word, 1); }
                    | T__CROSS                                              { CREATE_NODE(unknown_word, 1); }
                    | T__CURRENT_DATE                                       { CREATE_NODE(unknown_word, 1); }
                    | T__CURRENT_TIME                                       { CREATE_NODE(unknown_word, 1); }
                    | T__CURRENT_TIMESTAMP                                  { CREATE_NODE(unknown_word, 1); }
                    | T__DEFAULT                                            { CREATE_NODE(unknown_word, 1); }
                    | T__DELETE                                             { CREATE_NODE(unknown_word, 1); }
                    | T__DESC                                               { CREATE_NODE(unknown_word, 1); }
                    | T__DISTINCT                                           { CREATE_NODE(unknown_word, 1); }
                    | T__ELSE                                               { CREATE_NODE(unknown_word, 1); }
                    | T__EXISTS                                             { CREATE_NODE(unknown_word, 1); }
                    | T__FALSE                                              { CREATE_NODE(unknown_word, 1); }
                    | T__FOREIGN                                            { CREATE_NODE(unknown_word, 1); }
                    | T__FROM                                               { CREATE_NODE(unknown_word, 1); }
                    | T__FULL                                               { CREATE_NODE(unknown_word, 1); }
                    | T__GENERATED                                          { CREATE_NODE(unknown_word, 1); }
                    | T__GROUP                                              { CREATE_NODE(unknown_word, 1); }
                    | T__HAVING                                             { CREATE_NODE(unknown_word, 1); }
                    | T__IDENTITY                                           { CREATE_NODE(unknown_word, 1); }
                    | T__IF                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__IN                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__INDEX                                              { CREATE_NODE(unknown_word, 1); }
                    | T__INNER                                              { CREATE_NODE(unknown_word, 1); }
                    | T__IS                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__JOIN                                               { CREATE_NODE(unknown_word, 1); }
                    | T__KEY                                                { CREATE_NODE(unknown_word, 1); }
                    | T__KEY_NAMED                                          { CREATE_NODE(unknown_word, 1); }
                    | T__INDEX_NAMED                                        { CREATE_NODE(unknown_word, 1); }
                    | T__LEFT                                               { CREATE_NODE(unknown_word, 1); }
                    | T__LIKE                                               { CREATE_NODE(unknown_word, 1); }
                    | T__LIMIT                                              { CREATE_NODE(unknown_word, 1); }
                    | T__NOT                                                { CREATE_NODE(unknown_word, 1); }
                    | T__NULL                                               { CREATE_NODE(unknown_word, 1); }
                    | T__OFFSET                                             { CREATE_NODE(unknown_word, 1); }
                    | T__ON                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__ONLY                                               { CREATE_NODE(unknown_word, 1); }
                    | T__OR                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__ORDER                                              { CREATE_NODE(unknown_word, 1); }
                    | T__OUTER                                              { CREATE_NODE(unknown_word, 1); }
                    | T__PRIMARY                                            { CREATE_NODE(unknown_word, 1); }
                    | T__REFERENCES                                         { CREATE_NODE(unknown_word, 1); }
                    | T__REPLACE                                            { CREATE_NODE(unknown_word, 1); }
                    | T__RIGHT                                              { CREATE_NODE(unknown_word, 1); }
                    | T__SELECT                                             { CREATE_NODE(unknown_word, 1); }
                    | T__SET                                                { CREATE_NODE(unknown_word, 1); }
                    | T__TABLE                                              { CREATE_NODE(unknown_word, 1); }
                    | T__THEN                                               { CREATE_NODE(unknown_word, 1); }
                    | T__TRUE                                               { CREATE_NODE(unknown_word, 1); }
                    | T__UNION                                              { CREATE_NODE(unknown_word, 1); }
                    | T__UNIQUE                                             { CREATE_NODE(unknown_word, 1); }
                    | T__UNSIGNED                                           { CREATE_NODE(unknown_word, 1); }
                    | T__UPDATE                                             { CREATE_NODE(unknown_word, 1); }
                    | T__USING                                              { CREATE_NODE(unknown_word, 1); }
                    | T__VIEW                                               { CREATE_NODE(unknown_word, 1); }
                    | T__WHEN                                               { CREATE_NODE(unknown_word, 1); }
                    | T__WHERE                                              { CREATE_NODE(unknown_word, 1); }
                    | T__WITH                                               { CREATE_NODE(unknown_word, 1); }
                    | T__ALL                                                { CREATE_NODE(unknown_word, 1); }
                    | T__DROP                                               { CREATE_NODE(unknown_word, 1); }
                    | T__USE                                                { CREATE_NODE(unknown_word, 1); }
                    | T__INSERT                                             { CREATE_NODE(unknown_word, 1); }
                    | T__INTO                                               { CREATE_NODE(unknown_word, 1); }
                    | T__VALUES                                             { CREATE_NODE(unknown_word, 1); }
                    | T__LOCK                                               { CREATE_NODE(unknown_word, 1); }
                    | T__UNLOCK                                             { CREATE_NODE(unknown_word, 1); }
                    | T__DATABASE                                           { CREATE_NODE(unknown_word, 1); }
                    | T__SCHEMA                                             { CREATE_NODE(unknown_word, 1); }
                    | T__OWNER                                              { CREATE_NODE(unknown_word, 1); }
                    | T__TO                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__GRANT                                              { CREATE_NODE(unknown_word, 1); }
                    | T__REVOKE                                             { CREATE_NODE(unknown_word, 1); }
                    | T__TYPE                                               { CREATE_NODE(unknown_word, 1); }
                    | T__HEX                                                { CREATE_NODE(unknown_word, 1); }
                    | T__SEQUENCE                                           { CREATE_NODE(unknown_word, 1); }
                    | T__TRIGGER                                            { CREATE_NODE(unknown_word, 1); }
                    | T__DOMAIN                                             { CREATE_NODE(unknown_word, 1); }
                    | T__PRAGMA                                             { CREATE_NODE(unknown_word, 1); }
                    | T__ANALYZE                                            { CREATE_NODE(unknown_word, 1); }
                    | T__COMMIT                                             { CREATE_NODE(unknown_word, 1); }
                    | T__TRANSACTION                                        { CREATE_NODE(unknown_word, 1); }
                    | T__SEPARATOR                                          { CREATE_NODE(unknown_word, 1); }
                    | T__INHERITS                                           { CREATE_NODE(unknown_word, 1); }
                    | T__RESET                                              { CREATE_NODE(unknown_word, 1); }
                    | T__DISCARD                                            { CREATE_NODE(unknown_word, 1); }
                    | T__ROLLBACK                                           { CREATE_NODE(unknown_word, 1); }
                    | T__SAVEPOINT                                          { CREATE_NODE(unknown_word, 1); }
                    | T__RELEASE                                            { CREATE_NODE(unknown_word, 1); }
                    | T__ABORT                                              { CREATE_NODE(unknown_word, 1); }
                    | T__DEFERRABLE                                         { CREATE_NODE(unknown_word, 1); }
                    | T__INITIALLY                                          { CREATE_NODE(unknown_word, 1); }
                    | T__BETWEEN                                            { CREATE_NODE(unknown_word, 1); }
                    | T__REGEXP                                             { CREATE_NODE(unknown_word, 1); }
                    | T__BANG                                               { CREATE_NODE(unknown_word, 1); }
                    | T__BACKSLASH_STRING                                   { CREATE_NODE(unknown_word, 1); }
                    | T__DOLLAR_OPEN                                        { CREATE_NODE(unknown_word, 1); }
                    | T__DOLLAR_TAG                                         { CREATE_NODE(unknown_word, 1); }
                    | T__DOLLAR_BODY                                        { CREATE_NODE(unknown_word, 1); }
                    | T__DOLLAR_CLOSE                                       { CREATE_NODE(unknown_word, 1); }
                    | T__IDENT                                              { CREATE_NODE(unknown_word, 1); }
                    | T__QUOTED_IDENT                                       { CREATE_NODE(unknown_word, 1); }
                    | T__NUMBER                                             { CREATE_NODE(unknown_word, 1); }
                    | T__STRING                                             { CREATE_NODE(unknown_word, 1); }
                    | T__CAST                                               { CREATE_NODE(unknown_word, 1); }
                    | T__CONCAT_OP                                          { CREATE_NODE(unknown_word, 1); }
                    | T__LIKE_OP                                            { CREATE_NODE(unknown_word, 1); }
                    | T__NOT_LIKE_OP                                        { CREATE_NODE(unknown_word, 1); }
                    | T__NE                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__LE                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__GE                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__LT                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__GT                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__EQ                                                 { CREATE_NODE(unknown_word, 1); }
                    | T__LEFT_SQUARE                                        { CREATE_NODE(unknown_word, 1); }
                    | T__RIGHT_SQUARE                                       { CREATE_NODE(unknown_word, 1); }
                    | T__COMMA                                              { CREATE_NODE(unknown_word, 1); }
                    | T__DOT                                                { CREATE_NODE(unknown_word, 1); }
                    | T__PLUS                                               { CREATE_NODE(unknown_word, 1); }
                    | T__MINUS                                              { CREATE_NODE(unknown_word, 1); }
                    | T__STAR                                               { CREATE_NODE(unknown_word, 1); }
                    | T__SLASH                                              { CREATE_NODE(unknown_word, 1); }
                    | T__PERCENT                                            { CREATE_NODE(unknown_word, 1); }
                    | T__ERRCHAR                                            { CREATE_NODE(unknown_word, 1); }
                    | T__META_COMMAND                                       { CREATE_NODE(unknown_word, 1); }
                    | T__PLAIN_BEGIN                                        { CREATE_NODE(unknown_word, 1); }
                    | T__PROCEDURE                                          { CREATE_NODE(unknown_word, 1); }
                    | T__OUT                                                { CREATE_NODE(unknown_word, 1); }
                    | T__INOUT                                              { CREATE_NODE(unknown_word, 1); }
                    | T__CALL_QUALIFIER                                     { CREATE_NODE(unknown_word, 1); }
                    ;
/* pg_dump's rows in COPY form: COPY table (columns) FROM stdin; then one
   token per row (its fields apart by tabs, in COPY's text escapes) up to
   the closing line. The ";" is part of the token "stdin;", so the
   statement stands without one. */
copy_statement      : T__IDENT name insert_columns T__FROM T__COPY_STDIN copy_rows T__COPY_END
                                                                            { CREATE_NODE(copy_statement, 7); }
                    ;
copy_rows           : %empty                                                { EMPTY(copy_rows); }
                    | copy_rows T__COPY_ROW                                 { CREATE_NODE(copy_rows, 2); }
                    ;
sql_statement       : create_table_statement                                { CREATE_NODE(sql_statement, 1); }
                    | alter_table_statement                                 { CREATE_NODE(sql_statement, 1); }
                    | create_index_statement                                { CREATE_NODE(sql_statement, 1); }
                    | create_view_statement                                 { CREATE_NODE(sql_statement, 1); }
                    | comment_statement                                     { CREATE_NODE(sql_statement, 1); }
                    | drop_statement                                        { CREATE_NODE(sql_statement, 1); }
                    | session_statement                                     { CREATE_NODE(sql_statement, 1); }
                    | insert_statement                                      { CREATE_NODE(sql_statement, 1); }
                    | database_statement                                    { CREATE_NODE(sql_statement, 1); }
                    | owner_statement                                       { CREATE_NODE(sql_statement, 1); }
                    | privilege_statement                                   { CREATE_NODE(sql_statement, 1); }
                    | enum_type_statement                                   { CREATE_NODE(sql_statement, 1); }
                    | sequence_statement                                    { CREATE_NODE(sql_statement, 1); }
                    | alter_column_statement                                { CREATE_NODE(sql_statement, 1); }
                    | catalog_call_statement                                { CREATE_NODE(sql_statement, 1); }
                    | domain_statement                                      { CREATE_NODE(sql_statement, 1); }
                    | delete_statement                                      { CREATE_NODE(sql_statement, 1); }
                    | rename_table_statement                                { CREATE_NODE(sql_statement, 1); }
                    | collation_statement                                   { CREATE_NODE(sql_statement, 1); }
                    ;

/* PostgreSQL's CREATE COLLATION (the word is the rules' to check) with its
   options as expressions (provider = icu, locale = '...', deterministic =
   false), as pg_dump and a same-family run write it. */
collation_statement : T__CREATE T__IDENT name T__LEFT_BRACKET expression_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(collation_statement, 6); }
                    | T__CREATE T__IDENT T__IF T__NOT T__EXISTS name T__LEFT_BRACKET expression_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(collation_statement, 9); }
                    ;

/* The MySQL family's RENAME TABLE a TO b, c TO d (the word is the rules'
   to check): the first stage of the rules makes an ALTER TABLE ... RENAME
   TO of each pair. */
rename_table_statement : T__IDENT T__TABLE rename_pairs                     { CREATE_NODE(rename_table_statement, 3); }
                    ;
rename_pairs        : rename_pair                                           { CREATE_NODE(rename_pairs, 1); }
                    | rename_pairs T__COMMA rename_pair                     { CREATE_NODE(rename_pairs, 3); }
                    ;
rename_pair         : name T__TO name                                       { CREATE_NODE(rename_pair, 3); }
                    ;

/* PostgreSQL's domain: a type with its checks, NOT NULL and default,
   written as a column's constraints are. */
domain_statement    : T__CREATE T__DOMAIN name T__AS data_type column_constraints { CREATE_NODE(domain_statement, 6); }
                    ;
/* A dump's DELETE of the rows of a table (SQLite's .dump empties its
   counter table sqlite_sequence before it fills it). */
delete_statement    : T__DELETE T__FROM name where_clause                   { CREATE_NODE(delete_statement, 4); }
                    ;

/* The sequences of a pg_dump script: CREATE SEQUENCE with its options as
   words, ALTER SEQUENCE ... OWNED BY the column it numbers and OWNER TO,
   and the ALTER TABLE ... ALTER COLUMN that gives the column its
   sequence's next value as default, or an identity, after the table. */
sequence_statement  : T__CREATE T__SEQUENCE name sequence_words             { CREATE_NODE(create_sequence_statement, 4); }
                    | T__CREATE T__SEQUENCE T__IF T__NOT T__EXISTS name sequence_words
                                                                            { CREATE_NODE(create_sequence_statement, 7); }
                    | T__ALTER T__SEQUENCE name T__IDENT T__BY name         { CREATE_NODE(sequence_owned_statement, 6); }
                    | T__ALTER T__SEQUENCE name T__OWNER T__TO identifier   { CREATE_NODE(owner_statement, 6); }
                    ;
sequence_words      : %empty                                                { EMPTY(sequence_words); }
                    | sequence_word_list                                    { CREATE_NODE(sequence_words, 1); }
                    ;
sequence_word_list  : sequence_word                                         { CREATE_NODE(sequence_word_list, 1); }
                    | sequence_word_list sequence_word                      { CREATE_NODE(sequence_word_list, 2); }
                    ;
sequence_word       : T__IDENT                                              { CREATE_NODE(sequence_word, 1); }
                    | T__NUMBER                                             { CREATE_NODE(sequence_word, 1); }
                    | T__MINUS                                              { CREATE_NODE(sequence_word, 1); }
                    | T__WITH                                               { CREATE_NODE(sequence_word, 1); }
                    | T__BY                                                 { CREATE_NODE(sequence_word, 1); }
                    | T__AS                                                 { CREATE_NODE(sequence_word, 1); }
                    | T__EQ                                                 { CREATE_NODE(sequence_word, 1); }
                    | sequence_comment                                      { CREATE_NODE(sequence_word, 1); }
                    ;
/* MariaDB's COMMENT of a sequence, one of the options of the table that
   holds it. */
sequence_comment    : T__COMMENT string_literal                             { CREATE_NODE(sequence_comment, 2); }
                    | T__COMMENT T__EQ string_literal                       { CREATE_NODE(sequence_comment, 3); }
                    ;
alter_column_statement : T__ALTER T__TABLE table_name_only T__ALTER T__COLUMN identifier T__SET T__DEFAULT default_expression
                                                                            { CREATE_NODE(alter_column_statement, 9); }
                    | T__ALTER T__TABLE table_name_only T__ALTER T__COLUMN identifier T__ADD T__GENERATED T__IDENT T__AS T__IDENTITY sequence_options
                                                                            { CREATE_NODE(alter_column_statement, 12); }
                    | T__ALTER T__TABLE table_name_only T__ALTER T__COLUMN identifier T__ADD T__GENERATED T__BY T__DEFAULT T__AS T__IDENTITY sequence_options
                                                                            { CREATE_NODE(alter_column_statement, 13); }
                    ;
/* A call of a function of the source's catalogue on its own, as pg_dump
   writes pg_catalog.set_config and pg_catalog.setval. */
catalog_call_statement : T__SELECT identifier T__DOT identifier T__LEFT_BRACKET expression_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(catalog_call_statement, 7); }
                    ;

/* PostgreSQL's enumerated type: CREATE TYPE ... AS ENUM with its labels
   (the word after AS is the rules' to check; only ENUM takes a list of
   strings). */
enum_type_statement : T__CREATE T__TYPE name T__AS T__IDENT T__LEFT_BRACKET enum_labels T__RIGHT_BRACKET
                                                                            { CREATE_NODE(enum_type_statement, 8); }
                    ;
enum_labels         : string_literal                                        { CREATE_NODE(enum_labels, 1); }
                    | enum_labels T__COMMA string_literal                   { CREATE_NODE(enum_labels, 3); }
                    ;

/* Databases and schemas of a dump (the MySQL family's CREATE DATABASE
   before its USE, PostgreSQL's CREATE SCHEMA and pg_dump's CREATE
   DATABASE), with their options as words, and their drops. A database or
   schema is never qualified, so its name is one identifier. */
database_statement  : T__CREATE database_word identifier database_options   { CREATE_NODE(create_database_statement, 4); }
                    | T__CREATE database_word T__IF T__NOT T__EXISTS identifier database_options
                                                                            { CREATE_NODE(create_database_statement, 7); }
                    | T__DROP database_word identifier database_options     { CREATE_NODE(drop_database_statement, 4); }
                    | T__DROP database_word T__IF T__EXISTS identifier database_options
                                                                            { CREATE_NODE(drop_database_statement, 6); }
                    ;
database_word       : T__DATABASE                                           { CREATE_NODE(database_word, 1); }
                    | T__SCHEMA                                             { CREATE_NODE(database_word, 1); }
                    ;
database_options    : %empty                                                { EMPTY(database_options); }
                    | session_words                                         { CREATE_NODE(database_options, 1); }
                    ;

/* Ownership and privileges: PostgreSQL's ALTER ... OWNER TO after each
   object of a dump, and GRANT and REVOKE of both families, whose
   privileges, objects and grantees are kept as words. */
owner_statement     : T__ALTER T__TABLE table_name_only T__OWNER T__TO identifier { CREATE_NODE(owner_statement, 6); }
                    | T__ALTER owner_kind name owner_arguments T__OWNER T__TO identifier
                                                                            { CREATE_NODE(owner_statement, 7); }
                    ;
owner_kind          : T__VIEW                                               { CREATE_NODE(owner_kind, 1); }
                    | T__TYPE                                               { CREATE_NODE(owner_kind, 1); }
                    | T__SCHEMA                                             { CREATE_NODE(owner_kind, 1); }
                    | T__DATABASE                                           { CREATE_NODE(owner_kind, 1); }
                    | T__IDENT %prec OWNER_KIND_WORD                        { CREATE_NODE(owner_kind, 1); }
                    | T__IDENT T__VIEW                                      { CREATE_NODE(owner_kind, 2); }
                    | T__DOMAIN                                             { CREATE_NODE(owner_kind, 1); }
                    ;
owner_arguments     : %empty                                                { EMPTY(owner_arguments); }
                    | T__LEFT_BRACKET T__RIGHT_BRACKET                      { CREATE_NODE(owner_arguments, 2); }
                    | T__LEFT_BRACKET session_words T__RIGHT_BRACKET        { CREATE_NODE(owner_arguments, 3); }
                    ;
privilege_statement : T__GRANT privilege_words                              { CREATE_NODE(privilege_statement, 2); }
                    | T__REVOKE privilege_words                             { CREATE_NODE(privilege_statement, 2); }
                    ;
privilege_words     : privilege_word                                        { CREATE_NODE(privilege_words, 1); }
                    | privilege_words privilege_word                        { CREATE_NODE(privilege_words, 2); }
                    ;
privilege_word      : session_word                                          { CREATE_NODE(privilege_word, 1); }
                    | T__SELECT                                             { CREATE_NODE(privilege_word, 1); }
                    | T__INSERT                                             { CREATE_NODE(privilege_word, 1); }
                    | T__UPDATE                                             { CREATE_NODE(privilege_word, 1); }
                    | T__DELETE                                             { CREATE_NODE(privilege_word, 1); }
                    | T__REFERENCES                                         { CREATE_NODE(privilege_word, 1); }
                    | T__CREATE                                             { CREATE_NODE(privilege_word, 1); }
                    | T__DROP                                               { CREATE_NODE(privilege_word, 1); }
                    | T__ALTER                                              { CREATE_NODE(privilege_word, 1); }
                    | T__INDEX                                              { CREATE_NODE(privilege_word, 1); }
                    | T__SCHEMA                                             { CREATE_NODE(privilege_word, 1); }
                    | T__DATABASE                                           { CREATE_NODE(privilege_word, 1); }
                    | T__TYPE                                               { CREATE_NODE(privilege_word, 1); }
                    | T__SEQUENCE                                           { CREATE_NODE(privilege_word, 1); }
                    | T__TRIGGER                                            { CREATE_NODE(privilege_word, 1); }
                    | T__FROM                                               { CREATE_NODE(privilege_word, 1); }
                    | T__STAR                                               { CREATE_NODE(privilege_word, 1); }
                    | T__GRANT                                              { CREATE_NODE(privilege_word, 1); }
                    | T__LEFT_BRACKET                                       { CREATE_NODE(privilege_word, 1); }
                    | T__RIGHT_BRACKET                                      { CREATE_NODE(privilege_word, 1); }
                    ;

/* The rows of a dump: INSERT ... VALUES with one row or many; pg_dump
   writes OVERRIDING SYSTEM VALUE before the rows of a table whose key is
   GENERATED ALWAYS. */
insert_statement    : T__INSERT T__INTO name insert_columns T__VALUES insert_rows { CREATE_NODE(insert_statement, 6); }
                    | T__INSERT T__INTO name insert_columns insert_override T__VALUES insert_rows { CREATE_NODE(insert_statement, 7); }
                    | T__INSERT T__INTO name insert_columns T__VALUES insert_rows upsert_clause { CREATE_NODE(insert_statement, 7); }
                    | T__INSERT insert_modifier T__INTO name insert_columns T__VALUES insert_rows { CREATE_NODE(insert_statement, 7); }
                    | T__REPLACE T__INTO name insert_columns T__VALUES insert_rows { CREATE_NODE(insert_statement, 6); }
                    | T__INSERT T__INTO name T__SET assignment_list         { CREATE_NODE(insert_set_statement, 5); }
                    ;
/* What a row does that meets a key of another row: SQLite's INSERT OR
   IGNORE and OR REPLACE, the MySQL family's INSERT IGNORE (the word is the
   rules' to check), its ON DUPLICATE KEY UPDATE and PostgreSQL's ON
   CONFLICT [(columns)] DO NOTHING or DO UPDATE SET. */
insert_modifier     : T__OR T__IDENT                                        { CREATE_NODE(insert_modifier, 2); }
                    | T__OR T__REPLACE                                      { CREATE_NODE(insert_modifier, 2); }
                    | T__OR T__ROLLBACK                                     { CREATE_NODE(insert_modifier, 2); }
                    | T__IDENT                                              { CREATE_NODE(insert_modifier, 1); }
                    ;
upsert_clause       : T__ON T__IDENT T__KEY T__UPDATE assignment_list       { CREATE_NODE(on_duplicate_key, 5); }
                    | T__ON T__IDENT T__IDENT T__IDENT                      { CREATE_NODE(on_conflict, 4); }
                    | T__ON T__IDENT conflict_target T__IDENT T__IDENT      { CREATE_NODE(on_conflict, 5); }
                    | T__ON T__IDENT conflict_target T__IDENT T__UPDATE T__SET assignment_list where_clause
                                                                            { CREATE_NODE(on_conflict, 8); }
                    ;
conflict_target     : T__LEFT_BRACKET ident_list T__RIGHT_BRACKET           { CREATE_NODE(conflict_target, 3); }
                    ;
assignment_list     : assignment                                            { CREATE_NODE(assignment_list, 1); }
                    | assignment_list T__COMMA assignment                   { CREATE_NODE(assignment_list, 3); }
                    ;
assignment          : identifier T__EQ expression                           { CREATE_NODE(assignment, 3); }
                    ;
insert_override     : T__IDENT T__IDENT T__IDENT                            { CREATE_NODE(insert_override, 3); }
                    ;
insert_columns      : %empty                                                { EMPTY(insert_columns); }
                    | T__LEFT_BRACKET ident_list T__RIGHT_BRACKET           { CREATE_NODE(insert_columns, 3); }
                    ;
insert_rows         : insert_row                                            { CREATE_NODE(insert_rows, 1); }
                    | insert_rows T__COMMA insert_row                       { CREATE_NODE(insert_rows, 3); }
                    ;
insert_row          : T__LEFT_BRACKET expression_list T__RIGHT_BRACKET      { CREATE_NODE(insert_row, 3); }
                    ;

/* The settings of a dump's session (SET, USE, the MySQL family's LOCK and
   UNLOCK TABLES around its rows and its ALTER TABLE ... DISABLE KEYS and
   ENABLE KEYS, pg_dump's ALTER TABLE ... DISABLE TRIGGER ALL and ENABLE
   TRIGGER ALL around the rows of --disable-triggers and its ANALYZE of the
   statistics, PostgreSQL's RESET of standard_conforming_strings or of
   every setting and DISCARD ALL, SQLite's PRAGMA and the transaction its
   .dump opens, a script's own transactions and savepoints): the
   rules keep them for the source's own dialect and drop them with a note
   for another one. */
session_statement   : T__SET session_words                                  { CREATE_NODE(session_statement, 2); }
                    /* A value made by a call: SET sql_mode = CONCAT(@@sql_mode, ',...')
                       or REPLACE(@@sql_mode, '...', ''). */
                    | T__SET session_words T__LEFT_BRACKET session_words T__RIGHT_BRACKET
                                                                            { CREATE_NODE(session_statement, 5); }
                    | T__SET session_words T__REPLACE T__LEFT_BRACKET session_words T__RIGHT_BRACKET
                                                                            { CREATE_NODE(session_statement, 6); }
                    | T__ALTER T__TABLE table_name_only T__IDENT T__IDENT   { CREATE_NODE(session_statement, 5); }
                    | T__ALTER T__TABLE table_name_only T__IDENT T__TRIGGER T__ALL
                                                                            { CREATE_NODE(session_statement, 6); }
                    | T__PRAGMA session_words                               { CREATE_NODE(session_statement, 2); }
                    | T__RESET session_words                                { CREATE_NODE(session_statement, 2); }
                    | T__DISCARD T__ALL                                     { CREATE_NODE(session_statement, 2); }
                    | T__ANALYZE                                            { CREATE_NODE(session_statement, 1); }
                    | T__ANALYZE session_words                              { CREATE_NODE(session_statement, 2); }
                    | T__BEGIN                                              { CREATE_NODE(session_statement, 1); }
                    | T__BEGIN T__TRANSACTION                               { CREATE_NODE(session_statement, 2); }
                    | T__COMMIT                                             { CREATE_NODE(session_statement, 1); }
                    | T__COMMIT T__TRANSACTION                              { CREATE_NODE(session_statement, 2); }
                    /* START TRANSACTION [its modes], PostgreSQL's END [WORK |
                       TRANSACTION] and ABORT [WORK | TRANSACTION], ROLLBACK
                       [WORK | TRANSACTION] [TO [SAVEPOINT] s], SAVEPOINT s and
                       RELEASE [SAVEPOINT] s: kept with the BEGIN and COMMIT
                       they belong to, since a block opened by a kept BEGIN
                       and never rolled back would leave the import's session
                       inside it. */
                    | T__START T__TRANSACTION                               { CREATE_NODE(session_statement, 2); }
                    | T__START T__TRANSACTION session_words                 { CREATE_NODE(session_statement, 3); }
                    | T__END                                                { CREATE_NODE(session_statement, 1); }
                    | T__END T__TRANSACTION                                 { CREATE_NODE(session_statement, 2); }
                    | T__END session_words                                  { CREATE_NODE(session_statement, 2); }
                    | T__ABORT                                              { CREATE_NODE(session_statement, 1); }
                    | T__ABORT T__TRANSACTION                               { CREATE_NODE(session_statement, 2); }
                    | T__ABORT session_words                                { CREATE_NODE(session_statement, 2); }
                    | T__ROLLBACK                                           { CREATE_NODE(session_statement, 1); }
                    | T__ROLLBACK session_words                             { CREATE_NODE(session_statement, 2); }
                    | T__ROLLBACK T__TRANSACTION                            { CREATE_NODE(session_statement, 2); }
                    | T__ROLLBACK T__TRANSACTION session_words              { CREATE_NODE(session_statement, 3); }
                    | T__SAVEPOINT identifier                               { CREATE_NODE(session_statement, 2); }
                    | T__RELEASE identifier                                 { CREATE_NODE(session_statement, 2); }
                    | T__RELEASE T__SAVEPOINT identifier                    { CREATE_NODE(session_statement, 3); }
                    | T__USE identifier                                     { CREATE_NODE(session_statement, 2); }
                    | T__LOCK session_words                                 { CREATE_NODE(session_statement, 2); }
                    | T__UNLOCK session_words                               { CREATE_NODE(session_statement, 2); }
                    ;
session_words       : session_word                                          { CREATE_NODE(session_words, 1); }
                    | session_words session_word                            { CREATE_NODE(session_words, 2); }
                    ;
session_word        : T__IDENT                                              { CREATE_NODE(session_word, 1); }
                    | T__PLAIN_BEGIN                                        { CREATE_NODE(session_word, 1); }
                    | T__QUOTED_IDENT                                       { CREATE_NODE(session_word, 1); }
                    | T__STRING                                             { CREATE_NODE(session_word, 1); }
                    | T__BACKSLASH_STRING                                   { CREATE_NODE(session_word, 1); }
                    | T__NUMBER                                             { CREATE_NODE(session_word, 1); }
                    | T__EQ                                                 { CREATE_NODE(session_word, 1); }
                    | T__ASSIGN                                             { CREATE_NODE(session_word, 1); }
                    | T__COMMA                                              { CREATE_NODE(session_word, 1); }
                    | T__DOT                                                { CREATE_NODE(session_word, 1); }
                    | T__AT                                                 { CREATE_NODE(session_word, 1); }
                    | T__MINUS                                              { CREATE_NODE(session_word, 1); }
                    | T__ON                                                 { CREATE_NODE(session_word, 1); }
                    | T__DEFAULT                                            { CREATE_NODE(session_word, 1); }
                    | T__TRUE                                               { CREATE_NODE(session_word, 1); }
                    | T__FALSE                                              { CREATE_NODE(session_word, 1); }
                    | T__NULL                                               { CREATE_NODE(session_word, 1); }
                    | T__CHARACTER                                          { CREATE_NODE(session_word, 1); }
                    | T__SET                                                { CREATE_NODE(session_word, 1); }
                    | T__COLLATE                                            { CREATE_NODE(session_word, 1); }
                    | T__ALL                                                { CREATE_NODE(session_word, 1); }
                    | T__TABLE                                              { CREATE_NODE(session_word, 1); }
                    | T__TO                                                 { CREATE_NODE(session_word, 1); }
                    | T__WITH                                               { CREATE_NODE(session_word, 1); }
                    | T__OWNER                                              { CREATE_NODE(session_word, 1); }
                    | T__SAVEPOINT                                          { CREATE_NODE(session_word, 1); }
                    | T__ONLY                                               { CREATE_NODE(session_word, 1); }
                    | T__PROCEDURE                                          { CREATE_NODE(session_word, 1); }
                    | T__OUT                                                { CREATE_NODE(session_word, 1); }
                    | T__INOUT                                              { CREATE_NODE(session_word, 1); }
                    ;

/* The drop statements that a table's or a sequence's script carries for a
   clean import order, a dump's drop of a view, and MariaDB's drop of an
   index that may not stand (the rules make a drop of an object the target
   may not hold yet harmless); pg_dump's drops of a clean load of an index
   (with IF EXISTS), a domain and a type. */
drop_statement      : T__DROP T__TABLE name                                 { CREATE_NODE(drop_table_statement, 3); }
                    | T__DROP T__TABLE T__IF T__EXISTS name                 { CREATE_NODE(drop_table_statement, 5); }
                    | T__DROP T__INDEX name                                 { CREATE_NODE(drop_index_statement, 3); }
                    | T__DROP T__INDEX name T__ON name                      { CREATE_NODE(drop_index_statement, 5); }
                    | T__DROP T__INDEX T__IF T__EXISTS name T__ON name      { CREATE_NODE(drop_index_statement, 7); }
                    | T__DROP T__VIEW name                                  { CREATE_NODE(drop_view_statement, 3); }
                    | T__DROP T__VIEW T__IF T__EXISTS name                  { CREATE_NODE(drop_view_statement, 5); }
                    | T__DROP T__SEQUENCE name                              { CREATE_NODE(drop_sequence_statement, 3); }
                    | T__DROP T__SEQUENCE T__IF T__EXISTS name              { CREATE_NODE(drop_sequence_statement, 5); }
                    | T__DROP T__INDEX T__IF T__EXISTS name                 { CREATE_NODE(drop_index_statement, 5); }
                    | T__DROP T__DOMAIN T__IF T__EXISTS name                { CREATE_NODE(drop_type_statement, 5); }
                    | T__DROP T__TYPE T__IF T__EXISTS name                  { CREATE_NODE(drop_type_statement, 5); }
                    | T__DROP T__DOMAIN name                                { CREATE_NODE(drop_type_statement, 3); }
                    | T__DROP T__TYPE name                                  { CREATE_NODE(drop_type_statement, 3); }
                    ;

/* Names. */
/* COMMENT, USE, LOCK, DATABASE, SCHEMA, OWNER, REVOKE, TYPE, SEQUENCE and
   TRIGGER are keywords of the dialects' scripts but no reserved words of
   every dialect: a column or table of that name is written bare. (TRIGGER
   is a token so that a trigger the grammar does not know fails on its
   TRIGGER, not later on words a view's options would take.) BY, SET, ADD,
   DROP, GENERATED, IDENTITY, IF, INSERT, REPLACE, UPDATE and DELETE are
   unreserved in PostgreSQL, whose pg_dump writes a column of such a name
   bare (`set`, `drop`, `update`), and BY, GENERATED, IDENTITY, IF and
   REPLACE are names to SQLite as well; each takes its place here without a
   conflict. VIEW is a name to every dialect. KEY and INDEX are names to
   PostgreSQL, whose pg_dump writes them bare, and KEY and END to SQLite:
   the MySQL family's `KEY name (columns)` in a table's body, which starts
   as a column named key would, comes from the scanner as a token of its
   own (T__KEY_NAMED), and END closes no block that reads names. ALTER is
   unreserved in PostgreSQL, and UNSIGNED, AUTO_INCREMENT and UNLOCK are no
   words of PostgreSQL or SQLite at all: pg_dump writes columns of these
   names bare (`alter integer`, `unlock text`), sqlite3 the last three. */
identifier          : T__IDENT                                              { CREATE_NODE(identifier, 1); }
                    | T__QUOTED_IDENT                                       { CREATE_NODE(identifier, 1); }
                    | T__COMMENT                                            { CREATE_NODE(identifier, 1); }
                    | T__USE                                                { CREATE_NODE(identifier, 1); }
                    | T__LOCK                                               { CREATE_NODE(identifier, 1); }
                    | T__DATABASE                                           { CREATE_NODE(identifier, 1); }
                    | T__SCHEMA                                             { CREATE_NODE(identifier, 1); }
                    | T__OWNER                                              { CREATE_NODE(identifier, 1); }
                    | T__REVOKE                                             { CREATE_NODE(identifier, 1); }
                    | T__TYPE                                               { CREATE_NODE(identifier, 1); }
                    | T__SEQUENCE                                           { CREATE_NODE(identifier, 1); }
                    | T__TRIGGER                                            { CREATE_NODE(identifier, 1); }
                    | T__DOMAIN                                             { CREATE_NODE(identifier, 1); }
                    | T__PRAGMA                                             { CREATE_NODE(identifier, 1); }
                    | T__ANALYZE                                            { CREATE_NODE(identifier, 1); }
                    | T__BEGIN                                              { CREATE_NODE(identifier, 1); }
                    | T__PLAIN_BEGIN                                        { CREATE_NODE(identifier, 1); }
                    | T__COMMIT                                             { CREATE_NODE(identifier, 1); }
                    | T__TRANSACTION                                        { CREATE_NODE(identifier, 1); }
                    | T__SEPARATOR                                          { CREATE_NODE(identifier, 1); }
                    | T__INHERITS                                           { CREATE_NODE(identifier, 1); }
                    | T__ROLLBACK                                           { CREATE_NODE(identifier, 1); }
                    | T__SAVEPOINT                                          { CREATE_NODE(identifier, 1); }
                    | T__RELEASE                                            { CREATE_NODE(identifier, 1); }
                    | T__ABORT                                              { CREATE_NODE(identifier, 1); }
                    | T__DEFERRABLE                                         { CREATE_NODE(identifier, 1); }
                    | T__INITIALLY                                          { CREATE_NODE(identifier, 1); }
                    | T__BY                                                 { CREATE_NODE(identifier, 1); }
                    | T__SET                                                { CREATE_NODE(identifier, 1); }
                    | T__ADD                                                { CREATE_NODE(identifier, 1); }
                    | T__DROP                                               { CREATE_NODE(identifier, 1); }
                    | T__GENERATED                                          { CREATE_NODE(identifier, 1); }
                    | T__IDENTITY                                           { CREATE_NODE(identifier, 1); }
                    | T__IF                                                 { CREATE_NODE(identifier, 1); }
                    | T__INSERT                                             { CREATE_NODE(identifier, 1); }
                    | T__REPLACE                                            { CREATE_NODE(identifier, 1); }
                    | T__UPDATE                                             { CREATE_NODE(identifier, 1); }
                    | T__DELETE                                             { CREATE_NODE(identifier, 1); }
                    | T__VIEW                                               { CREATE_NODE(identifier, 1); }
                    | T__KEY                                                { CREATE_NODE(identifier, 1); }
                    | T__INDEX                                              { CREATE_NODE(identifier, 1); }
                    | T__END                                                { CREATE_NODE(identifier, 1); }
                    | T__ALTER                                              { CREATE_NODE(identifier, 1); }
                    | T__UNSIGNED                                           { CREATE_NODE(identifier, 1); }
                    | T__AUTO_INCREMENT                                     { CREATE_NODE(identifier, 1); }
                    | T__UNLOCK                                             { CREATE_NODE(identifier, 1); }
                    ;
name                : identifier                                            { CREATE_NODE(name, 1); }
                    | identifier T__DOT identifier                          { CREATE_NODE(name, 3); }
                    /* `db`.`t`(...) of a table's name before its columns. */
                    | call_qualifier T__DOT identifier                      { CREATE_NODE(name, 3); }
                    | identifier T__DOT identifier T__DOT identifier        { CREATE_NODE(name, 5); }
                    ;
ident_list          : identifier                                            { CREATE_NODE(ident_list, 1); }
                    | ident_list T__COMMA identifier                        { CREATE_NODE(ident_list, 3); }
                    ;

/* Tables. */
create_table_statement : create_table_clause table_definitions table_options { CREATE_NODE(create_table_statement, 3); }
                    | create_table_clause table_definitions last_table_options { CREATE_NODE(create_table_statement, 3); }
                    | create_table_clause T__LIKE name                      { CREATE_NODE(create_table_like, 3); }
                    | create_table_clause T__LEFT_BRACKET T__LIKE name T__RIGHT_BRACKET { CREATE_NODE(create_table_like, 5); }
                    | create_table_clause table_definitions inherits_clause table_options { CREATE_NODE(create_table_statement, 4); }
                    ;
/* PostgreSQL's table inheritance: the parents whose columns come before
   the table's own (a child of pg_dump may have none of its own). */
inherits_clause     : T__INHERITS T__LEFT_BRACKET inherits_list T__RIGHT_BRACKET { CREATE_NODE(inherits_clause, 4); }
                    ;
inherits_list       : name                                                  { CREATE_NODE(inherits_list, 1); }
                    | inherits_list T__COMMA name                           { CREATE_NODE(inherits_list, 3); }
                    ;
create_table_clause : T__CREATE T__TABLE name                               { CREATE_NODE(create_table_clause, 3); }
                    | T__CREATE T__TABLE T__IF T__NOT T__EXISTS name        { CREATE_NODE(create_table_clause, 6); }
                    ;
table_definitions   : T__LEFT_BRACKET table_definition_list T__RIGHT_BRACKET { CREATE_NODE(table_definitions, 3); }
                    | T__LEFT_BRACKET T__RIGHT_BRACKET                      { CREATE_NODE(table_definitions, 2); }
                    ;
table_definition_list : table_definition                                    { CREATE_NODE(table_definition_list, 1); }
                    | table_definition_list T__COMMA table_definition       { CREATE_NODE(table_definition_list, 3); }
                    ;
/* An index in the MySQL family's CREATE TABLE: KEY or INDEX, and with a
   kind before it (FULLTEXT KEY, SPATIAL INDEX); its USING BTREE or HASH
   after its columns or, as the server takes it too, before them, or both
   (the server keeps the last). */
table_definition    : identifier data_type column_constraints               { CREATE_NODE(column_definition, 3); }
                    | identifier typeless_constraints                       { CREATE_NODE(column_definition, 2); }
                    | table_constraint                                      { CREATE_NODE(table_definition, 1); }
                    | T__KEY_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(inline_index, 5); }
                    | T__INDEX_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(inline_index, 5); }
                    | T__KEY_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET T__USING T__IDENT
                                                                            { CREATE_NODE(inline_index, 7); }
                    | T__INDEX_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET T__USING T__IDENT
                                                                            { CREATE_NODE(inline_index, 7); }
                    | T__KEY_NAMED identifier T__USING T__IDENT T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(inline_index, 7); }
                    | T__INDEX_NAMED identifier T__USING T__IDENT T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(inline_index, 7); }
                    | T__KEY_NAMED identifier T__USING T__IDENT T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET T__USING T__IDENT
                                                                            { CREATE_NODE(inline_index, 9); }
                    | T__INDEX_NAMED identifier T__USING T__IDENT T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET T__USING T__IDENT
                                                                            { CREATE_NODE(inline_index, 9); }
                    | T__IDENT T__KEY_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(inline_index, 6); }
                    | T__IDENT T__INDEX_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(inline_index, 6); }
                    ;
/* A type may be named with its schema, as pg_dump names a type of its
   own (public.mood) and a built-in one at times (pg_catalog.date): the
   schema stands before the type's words. */
data_type           : type_words                                            { CREATE_NODE(data_type, 1); }
                    | T__IDENT T__DOT type_words                            { CREATE_NODE(data_type, 3); }
                    | T__QUOTED_IDENT T__DOT type_words                     { CREATE_NODE(data_type, 3); }
                    | type_words type_parameters                            { CREATE_NODE(data_type, 2); }
                    | type_words type_parameters type_tail                  { CREATE_NODE(data_type, 3); }
                    | type_words array_brackets                             { CREATE_NODE(data_type, 2); }
                    | T__IDENT T__DOT type_words array_brackets             { CREATE_NODE(data_type, 4); }
                    | type_words type_parameters array_brackets             { CREATE_NODE(data_type, 3); }
                    ;
/* PostgreSQL's array of a type: text[], integer[][]. */
array_brackets      : T__LEFT_SQUARE T__RIGHT_SQUARE                        { CREATE_NODE(array_brackets, 2); }
                    | T__LEFT_SQUARE T__NUMBER T__RIGHT_SQUARE              { CREATE_NODE(array_brackets, 3); }
                    | array_brackets T__LEFT_SQUARE T__RIGHT_SQUARE         { CREATE_NODE(array_brackets, 3); }
                    | array_brackets T__LEFT_SQUARE T__NUMBER T__RIGHT_SQUARE { CREATE_NODE(array_brackets, 4); }
                    ;
/* SQLite takes any words as a type and keeps them; its documented names
   include UNSIGNED BIG INT. A type may be written quoted, as a name
   ("mo""od", the name of a type the script creates). */
type_words          : T__IDENT                                              { CREATE_NODE(type_words, 1); }
                    | T__QUOTED_IDENT                                       { CREATE_NODE(type_words, 1); }
                    | T__CHARACTER                                          { CREATE_NODE(type_words, 1); }
                    | T__SET                                                { CREATE_NODE(type_words, 1); }
                    | T__UNSIGNED                                           { CREATE_NODE(type_words, 1); }
                    | type_words T__IDENT                                   { CREATE_NODE(type_words, 2); }
                    | type_words T__WITH                                    { CREATE_NODE(type_words, 2); }
                    | type_words T__UNSIGNED                                { CREATE_NODE(type_words, 2); }
                    ;
type_parameters     : T__LEFT_BRACKET type_parameter_list T__RIGHT_BRACKET  { CREATE_NODE(type_parameters, 3); }
                    ;
type_parameter_list : T__NUMBER                                             { CREATE_NODE(type_parameter_list, 1); }
                    | T__STRING                                             { CREATE_NODE(type_parameter_list, 1); }
                    | T__BACKSLASH_STRING                                   { CREATE_NODE(type_parameter_list, 1); }
                    | type_parameter_list T__COMMA T__NUMBER                { CREATE_NODE(type_parameter_list, 3); }
                    | type_parameter_list T__COMMA T__STRING                { CREATE_NODE(type_parameter_list, 3); }
                    | type_parameter_list T__COMMA T__BACKSLASH_STRING      { CREATE_NODE(type_parameter_list, 3); }
                    ;
type_tail           : T__IDENT                                              { CREATE_NODE(type_tail, 1); }
                    | T__WITH                                               { CREATE_NODE(type_tail, 1); }
                    | T__UNSIGNED                                           { CREATE_NODE(type_tail, 1); }
                    | type_tail T__IDENT                                    { CREATE_NODE(type_tail, 2); }
                    | type_tail T__UNSIGNED                                 { CREATE_NODE(type_tail, 2); }
                    ;
/* The constraints of a column that names no type, as SQLite's (k, v) or
   (a PRIMARY KEY): the same list under the same name. */
typeless_constraints : %empty %prec NO_TYPE                                 { EMPTY(column_constraints); }
                    | typeless_constraints column_constraint                { CREATE_NODE(column_constraints, 2); }
                    ;
column_constraints  : %empty                                                { EMPTY(column_constraints); }
                    | column_constraints column_constraint                  { CREATE_NODE(column_constraints, 2); }
                    | column_constraints key_alone                          { CREATE_NODE(column_constraints, 2); }
                    ;
column_flag         : T__IDENT                                              { CREATE_NODE(column_flag, 1); }
                    ;
/* The MySQL family's KEY after a column's type is its PRIMARY KEY (a column
   without a type, SQLite's, takes no such KEY). */
key_alone           : T__KEY                                                { CREATE_NODE(column_primary_key, 1); }
                    ;
column_constraint   : T__NOT T__NULL                                        { CREATE_NODE(not_null, 2); }
                    | T__NULL                                               { CREATE_NODE(null_allowed, 1); }
                    | T__DEFAULT default_expression                         { CREATE_NODE(default_clause, 2); }
                    | T__CONSTRAINT identifier                              { CREATE_NODE(constraint_name, 2); }
                    | T__PRIMARY T__KEY                                     { CREATE_NODE(column_primary_key, 2); }
                    | T__PRIMARY T__KEY T__ASC                              { CREATE_NODE(column_primary_key, 3); }
                    | T__PRIMARY T__KEY T__DESC                             { CREATE_NODE(column_primary_key, 3); }
                    | conflict_clause                                       { CREATE_NODE(column_conflict, 1); }
                    | T__UNIQUE %prec UNIQUE_ALONE                          { CREATE_NODE(column_unique, 1); }
                    | T__UNIQUE T__KEY                                      { CREATE_NODE(column_unique, 2); }
                    | references_clause                                     { CREATE_NODE(column_constraint, 1); }
                    | T__CHECK T__LEFT_BRACKET search_condition T__RIGHT_BRACKET { CREATE_NODE(check_clause, 4); }
                    | T__GENERATED T__IDENT T__AS T__IDENTITY sequence_options { CREATE_NODE(identity_clause, 5); }
                    | T__GENERATED T__BY T__DEFAULT T__AS T__IDENTITY sequence_options { CREATE_NODE(identity_clause, 6); }
                    | T__AUTO_INCREMENT                                     { CREATE_NODE(auto_increment, 1); }
                    | generated_column                                      { CREATE_NODE(generated_constraint, 1); }
                    | T__COMMENT string_literal                             { CREATE_NODE(column_comment, 2); }
                    | T__COLLATE identifier                                 { CREATE_NODE(collate_clause, 2); }
                    | T__COLLATE identifier T__DOT identifier               { CREATE_NODE(collate_clause, 4); }
                    | T__COLLATE string_literal                             { CREATE_NODE(collate_clause, 2); }
                    | T__CHARACTER T__SET identifier                        { CREATE_NODE(charset_clause, 3); }
                    /* A word of the column after its character set or its
                       collation, where the MySQL family takes INVISIBLE for a
                       column of its own character set (the server refuses it
                       before CHARACTER SET, and a type's words end there):
                       the word is the rules' to check. */
                    | T__CHARACTER T__SET identifier column_flag            { CREATE_NODE(charset_clause, 4); }
                    | T__COLLATE identifier column_flag                     { CREATE_NODE(collate_clause, 3); }
                    | T__ON T__UPDATE T__CURRENT_TIMESTAMP                  { CREATE_NODE(on_update_clause, 3); }
                    | T__ON T__UPDATE function_call                         { CREATE_NODE(on_update_clause, 3); }
                    ;
/* A column computed from the others of its row: the standard's (and
   PostgreSQL's) GENERATED ALWAYS AS (expression) STORED, and the MySQL
   family's shorter AS (expression) with STORED, VIRTUAL or PERSISTENT (the
   word after the bracket is the rules' to check); SQLite may leave the
   word out of either form, for its default, VIRTUAL. */
generated_column    : T__GENERATED T__IDENT T__AS T__LEFT_BRACKET expression T__RIGHT_BRACKET T__IDENT
                                                                            { CREATE_NODE(generated_column, 7); }
                    | T__GENERATED T__IDENT T__AS T__LEFT_BRACKET expression T__RIGHT_BRACKET
                                                                            { CREATE_NODE(generated_column, 6); }
                    | T__AS T__LEFT_BRACKET expression T__RIGHT_BRACKET T__IDENT { CREATE_NODE(generated_column, 5); }
                    | T__AS T__LEFT_BRACKET expression T__RIGHT_BRACKET     { CREATE_NODE(generated_column, 4); }
                    ;
sequence_options    : %empty                                                { EMPTY(sequence_options); }
                    | T__LEFT_BRACKET sequence_option_list T__RIGHT_BRACKET { CREATE_NODE(sequence_options, 3); }
                    ;
sequence_option_list : sequence_option_word                                 { CREATE_NODE(sequence_option_list, 1); }
                    | sequence_option_list sequence_option_word             { CREATE_NODE(sequence_option_list, 2); }
                    ;
sequence_option_word : T__IDENT                                             { CREATE_NODE(sequence_option_word, 1); }
                    | T__NUMBER                                             { CREATE_NODE(sequence_option_word, 1); }
                    | T__MINUS                                              { CREATE_NODE(sequence_option_word, 1); }
                    | T__WITH                                               { CREATE_NODE(sequence_option_word, 1); }
                    | T__BY                                                 { CREATE_NODE(sequence_option_word, 1); }
                    | T__DOT                                                { CREATE_NODE(sequence_option_word, 1); }
                    | T__SEQUENCE                                           { CREATE_NODE(sequence_option_word, 1); }
                    | T__QUOTED_IDENT                                       { CREATE_NODE(sequence_option_word, 1); }
                    ;
/* A default is a value, a call or a bracketed expression, so that the NOT
 * of a following NOT NULL never reads as part of it. */
default_expression  : default_value                                         { CREATE_NODE(default_expression, 1); }
                    | T__MINUS T__NUMBER                                    { CREATE_NODE(default_expression, 2); }
                    | default_expression T__CAST data_type                  { CREATE_NODE(cast_expression, 3); }
                    ;
default_value       : literal                                               { CREATE_NODE(default_value, 1); }
                    | function_call                                         { CREATE_NODE(default_value, 1); }
                    | T__IDENT                                              { CREATE_NODE(default_word, 1); }
                    | T__LEFT_BRACKET expression T__RIGHT_BRACKET           { CREATE_NODE(default_value, 3); }
                    | array_value                                           { CREATE_NODE(default_value, 1); }
                    | quoted_function_name T__LEFT_BRACKET expression_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(function_call, 4); }
                    ;
/* A call whose function is named quoted, as pg_dump's
   --quote-all-identifiers writes a default ("nextval"(...)). Only a
   default and an expression take it: in a key's column list a quoted name
   before a bracket is the MySQL family's key on a column's prefix. */
quoted_function_name : T__QUOTED_IDENT %prec QUOTED_CALL                   { CREATE_NODE(function_name, 1); }
                    ;
table_options       : %empty                                                { EMPTY(table_options); }
                    | table_options table_option                            { CREATE_NODE(table_options, 2); }
                    | table_options T__COMMA table_option                   { CREATE_NODE(table_options, 3); }
                    | table_options T__IDENT T__COMMA                       { CREATE_NODE(table_options, 3); }
                    ;
/* SQLite's options are words apart by commas (WITHOUT ROWID, STRICT): a
   word alone before a comma or at the options' end is one. */
last_table_options  : table_options T__IDENT                                { CREATE_NODE(table_options, 2); }
                    | table_options T__COMMA T__IDENT                       { CREATE_NODE(table_options, 3); }
                    ;
/* MariaDB's WITH SYSTEM VERSIONING is an option of its own form. */
table_option        : table_option_key table_option_value                   { CREATE_NODE(table_option, 2); }
                    | T__WITH T__IDENT T__IDENT                             { CREATE_NODE(table_versioning, 3); }
                    | table_option_key T__EQ table_option_value             { CREATE_NODE(table_option, 3); }
                    ;
table_option_key    : T__IDENT                                              { CREATE_NODE(table_option_key, 1); }
                    | T__DEFAULT T__IDENT                                   { CREATE_NODE(table_option_key, 2); }
                    | T__DEFAULT T__CHARACTER T__SET                        { CREATE_NODE(table_option_key, 3); }
                    | T__CHARACTER T__SET                                   { CREATE_NODE(table_option_key, 2); }
                    | T__DEFAULT T__COLLATE                                 { CREATE_NODE(table_option_key, 2); }
                    | T__COLLATE                                            { CREATE_NODE(table_option_key, 1); }
                    | T__AUTO_INCREMENT                                     { CREATE_NODE(table_option_key, 1); }
                    | T__COMMENT                                            { CREATE_NODE(table_option_key, 1); }
                    ;
table_option_value  : T__IDENT                                              { CREATE_NODE(table_option_value, 1); }
                    | T__NUMBER                                             { CREATE_NODE(table_option_value, 1); }
                    | string_literal                                        { CREATE_NODE(table_option_value, 1); }
                    ;

/* Keys and constraints, inside CREATE TABLE or added by ALTER TABLE. */
table_constraint    : constraint_body                                       { CREATE_NODE(table_constraint, 1); }
                    | T__CONSTRAINT identifier constraint_body              { CREATE_NODE(table_constraint, 3); }
                    ;
constraint_body     : T__PRIMARY T__KEY T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(primary_key, 5); }
                    | T__PRIMARY T__KEY T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET key_tail
                                                                            { CREATE_NODE(primary_key, 6); }
                    | T__UNIQUE unique_word T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(unique_key, 5); }
                    | T__UNIQUE unique_word T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET key_tail
                                                                            { CREATE_NODE(unique_key, 6); }
                    | T__UNIQUE unique_word identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(unique_key, 6); }
                    | T__UNIQUE unique_word identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET key_tail
                                                                            { CREATE_NODE(unique_key, 7); }
                    | T__PRIMARY T__KEY index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(primary_key, 6); }
                    | T__PRIMARY T__KEY index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET key_tail
                                                                            { CREATE_NODE(primary_key, 7); }
                    | T__UNIQUE unique_word index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(unique_key, 6); }
                    | T__UNIQUE unique_word index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET key_tail
                                                                            { CREATE_NODE(unique_key, 7); }
                    | T__UNIQUE unique_word identifier index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(unique_key, 7); }
                    | T__UNIQUE unique_word identifier index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET key_tail
                                                                            { CREATE_NODE(unique_key, 8); }
                    | T__FOREIGN T__KEY T__LEFT_BRACKET ident_list T__RIGHT_BRACKET references_clause
                                                                            { CREATE_NODE(foreign_key, 6); }
                    | T__FOREIGN T__KEY_NAMED identifier T__LEFT_BRACKET ident_list T__RIGHT_BRACKET references_clause
                                                                            { CREATE_NODE(foreign_key, 7); }
                    | T__FOREIGN T__KEY T__LEFT_BRACKET ident_list T__RIGHT_BRACKET references_clause check_not_valid
                                                                            { CREATE_NODE(foreign_key, 7); }
                    | T__CHECK T__LEFT_BRACKET search_condition T__RIGHT_BRACKET { CREATE_NODE(check_clause, 4); }
                    | T__CHECK T__LEFT_BRACKET search_condition T__RIGHT_BRACKET check_not_valid
                                                                            { CREATE_NODE(check_clause, 5); }
                    | T__IDENT T__USING T__IDENT T__LEFT_BRACKET exclusion_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(exclusion_constraint, 6); }
                    | T__IDENT T__USING T__IDENT T__LEFT_BRACKET exclusion_list T__RIGHT_BRACKET index_where
                                                                            { CREATE_NODE(exclusion_constraint, 7); }
                    ;
/* PostgreSQL's NOT VALID of a check or foreign key it adds to a table: the
   rows the table holds are not checked, new ones are (the word is the
   rules' to check). */
check_not_valid     : T__NOT T__IDENT                                       { CREATE_NODE(check_not_valid, 2); }
                    ;
/* PostgreSQL's exclusion constraint, EXCLUDE USING gist (room WITH =,
   int4range(lo, hi) WITH &&) as the server writes it: no two rows whose
   keys all match by their operators (the words are the rules' to check). */
exclusion_list      : exclusion_element                                     { CREATE_NODE(exclusion_list, 1); }
                    | exclusion_list T__COMMA exclusion_element             { CREATE_NODE(exclusion_list, 3); }
                    ;
exclusion_element   : index_key T__WITH exclusion_operator                  { CREATE_NODE(exclusion_element, 3); }
                    | index_key T__IDENT T__WITH exclusion_operator         { CREATE_NODE(exclusion_element, 4); }
                    ;
exclusion_operator  : T__EQ                                                 { CREATE_NODE(exclusion_operator, 1); }
                    | T__NE                                                 { CREATE_NODE(exclusion_operator, 1); }
                    | T__OVERLAP_OP                                         { CREATE_NODE(exclusion_operator, 1); }
                    ;
/* After a key's columns: the MySQL family's USING BTREE or HASH, SQLite's
   ON CONFLICT with its resolution, PostgreSQL's DEFERRABLE of a primary or
   unique key. */
/* The MySQL family's USING BTREE or HASH of a primary or unique key before
   its columns, which the server takes there too (and where it stands on
   both sides, keeps the last): the same node as after them. */
index_kind          : T__USING T__IDENT                                     { CREATE_NODE(index_using, 2); }
                    ;
key_tail            : T__USING T__IDENT                                     { CREATE_NODE(index_using, 2); }
                    | conflict_clause                                       { CREATE_NODE(key_conflict, 1); }
                    | key_deferrability                                     { CREATE_NODE(key_deferred, 1); }
                    ;
conflict_clause     : T__ON T__IDENT T__IDENT                               { CREATE_NODE(conflict_clause, 3); }
                    | T__ON T__IDENT T__REPLACE                             { CREATE_NODE(conflict_clause, 3); }
                    | T__ON T__IDENT T__ROLLBACK                            { CREATE_NODE(conflict_clause, 3); }
                    ;
unique_word         : %empty %prec UNIQUE_ALONE                             { EMPTY(unique_word); }
                    | T__KEY                                                { CREATE_NODE(unique_word, 1); }
                    | T__INDEX                                              { CREATE_NODE(unique_word, 1); }
                    | T__KEY_NAMED                                          { CREATE_NODE(unique_word, 1); }
                    | T__INDEX_NAMED                                        { CREATE_NODE(unique_word, 1); }
                    ;
references_clause   : T__REFERENCES name referenced_columns referential_actions %prec REFERENCES_END { CREATE_NODE(references_clause, 4); }
                    | T__REFERENCES name referenced_columns referential_actions key_deferrability { CREATE_NODE(references_clause, 5); }
                    | T__REFERENCES name referenced_columns key_match referential_actions %prec REFERENCES_END { CREATE_NODE(references_clause, 5); }
                    | T__REFERENCES name referenced_columns key_match referential_actions key_deferrability { CREATE_NODE(references_clause, 6); }
                    ;
/* MATCH FULL before a key's actions: a key NULL in part refers to no row
   and is refused (the word is the rules' to check). */
key_match           : T__IDENT T__FULL                                      { CREATE_NODE(key_match, 2); }
                    ;
/* A key that the server may check at the end of a transaction:
   DEFERRABLE, then INITIALLY DEFERRED or IMMEDIATE (the word is the
   rules' to check). */
key_deferrability   : T__DEFERRABLE                                         { CREATE_NODE(key_deferrability, 1); }
                    | T__DEFERRABLE T__INITIALLY T__IDENT                   { CREATE_NODE(key_deferrability, 3); }
                    ;
referenced_columns  : %empty                                                { EMPTY(referenced_columns); }
                    | T__LEFT_BRACKET ident_list T__RIGHT_BRACKET           { CREATE_NODE(referenced_columns, 3); }
                    ;
referential_actions : %empty                                                { EMPTY(referential_actions); }
                    | referential_actions referential_action                { CREATE_NODE(referential_actions, 2); }
                    ;
/* PostgreSQL's ON DELETE SET NULL (or SET DEFAULT) may list the key's
   columns it sets; the others keep their values. */
referential_action  : T__ON T__DELETE referential_rule                      { CREATE_NODE(referential_action, 3); }
                    | T__ON T__UPDATE referential_rule                      { CREATE_NODE(referential_action, 3); }
                    ;
referential_rule    : T__IDENT                                              { CREATE_NODE(referential_rule, 1); }
                    | T__IDENT T__IDENT                                     { CREATE_NODE(referential_rule, 2); }
                    | T__SET T__NULL                                        { CREATE_NODE(referential_rule, 2); }
                    | T__SET T__DEFAULT                                     { CREATE_NODE(referential_rule, 2); }
                    | T__SET T__NULL T__LEFT_BRACKET ident_list T__RIGHT_BRACKET { CREATE_NODE(referential_rule, 5); }
                    | T__SET T__DEFAULT T__LEFT_BRACKET ident_list T__RIGHT_BRACKET { CREATE_NODE(referential_rule, 5); }
                    ;
/* pg_dump's drops of a clean load, ALTER TABLE [IF EXISTS] ... DROP
   CONSTRAINT [IF EXISTS] and ... ALTER COLUMN ... DROP DEFAULT, are
   statements of their own, which the rules of a table's changes never
   meet. */
alter_table_statement : T__ALTER T__TABLE table_name_only T__ADD table_constraint { CREATE_NODE(alter_table_statement, 5); }
                    | T__ALTER T__TABLE table_name_only alter_table_action  { CREATE_NODE(alter_table_statement, 4); }
                    | T__ALTER T__TABLE table_name_only alter_table_steps   { CREATE_NODE(alter_table_statement, 4); }
                    | T__ALTER T__TABLE T__IF T__EXISTS table_name_only T__DROP T__CONSTRAINT T__IF T__EXISTS identifier
                                                                            { CREATE_NODE(alter_table_drop_statement, 10); }
                    | T__ALTER T__TABLE T__IF T__EXISTS table_name_only T__ALTER T__COLUMN identifier T__DROP T__DEFAULT
                                                                            { CREATE_NODE(alter_table_drop_statement, 10); }
                    | T__ALTER T__TABLE table_name_only T__DROP T__CONSTRAINT identifier
                                                                            { CREATE_NODE(alter_table_drop_statement, 6); }
                    | T__ALTER T__TABLE table_name_only T__ALTER T__COLUMN identifier T__DROP T__DEFAULT
                                                                            { CREATE_NODE(alter_table_drop_statement, 8); }
                    ;
/* Several changes of one table apart by commas, as export tools write a
   table's keys after its rows and schema files change a table (ADD and
   DROP of a column, which the rules flag): each step holds what
   the statement of one change holds after the table's name, so that the
   first stage of the rules makes one statement of each and every later
   stage sees only statements of one change. */
alter_table_steps   : alter_table_step T__COMMA alter_table_step            { CREATE_NODE(alter_table_steps, 3); }
                    | alter_table_steps T__COMMA alter_table_step           { CREATE_NODE(alter_table_steps, 3); }
                    ;
alter_table_step    : T__ADD table_constraint                               { CREATE_NODE(alter_table_step, 2); }
                    | alter_table_action                                    { CREATE_NODE(alter_table_step, 1); }
                    | T__ALTER T__COLUMN identifier T__SET T__DEFAULT default_expression
                                                                            { CREATE_NODE(alter_table_step, 6); }
                    ;
/* The other changes of a table: ADD INDEX or KEY (its USING BTREE or HASH
   before or after its columns), DROP PRIMARY KEY,
   RENAME TO, MODIFY or CHANGE of a column, whose word the rules check
   (CHANGE old new type reads the new name as the first word of the type,
   a type being words, which the rules take apart), and ADD or DROP of a
   column. */
alter_table_action  : T__ADD T__INDEX_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(alter_add_index, 6); }
                    | T__ADD T__KEY_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(alter_add_index, 6); }
                    | T__ADD T__INDEX_NAMED identifier index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(alter_add_index, 7); }
                    | T__ADD T__KEY_NAMED identifier index_kind T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(alter_add_index, 7); }
                    | T__ADD T__INDEX_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_kind
                                                                            { CREATE_NODE(alter_add_index, 7); }
                    | T__ADD T__KEY_NAMED identifier T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_kind
                                                                            { CREATE_NODE(alter_add_index, 7); }
                    | T__DROP T__PRIMARY T__KEY                             { CREATE_NODE(alter_drop_primary_key, 3); }
                    | T__IDENT T__TO name                                   { CREATE_NODE(alter_rename, 3); }
                    | T__IDENT identifier data_type column_constraints      { CREATE_NODE(alter_column_definition, 4); }
                    | T__IDENT T__COLUMN identifier data_type column_constraints { CREATE_NODE(alter_column_definition, 5); }
                    | T__ADD alter_new_column                               { CREATE_NODE(alter_add_column, 2); }
                    | T__ADD T__COLUMN alter_new_column                     { CREATE_NODE(alter_add_column, 3); }
                    | T__DROP identifier                                    { CREATE_NODE(alter_drop_column, 2); }
                    | T__DROP T__COLUMN identifier                          { CREATE_NODE(alter_drop_column, 3); }
                    | T__DROP T__COLUMN T__IF T__EXISTS identifier          { CREATE_NODE(alter_drop_column, 5); }
                    ;
/* A column that ALTER TABLE adds: the column of a CREATE TABLE, so that
   the rules convert its type, default and constraints as they convert
   that one's. */
alter_new_column    : identifier data_type column_constraints               { CREATE_NODE(column_definition, 3); }
                    ;
table_name_only     : name                                                  { CREATE_NODE(table_name_only, 1); }
                    | T__ONLY name                                          { CREATE_NODE(table_name_only, 2); }
                    ;

/* Indexes. */
create_index_statement : create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(create_index_statement, 7); }
                    | create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_include
                                                                            { CREATE_NODE(create_index_statement, 8); }
                    | create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_where
                                                                            { CREATE_NODE(create_index_statement, 8); }
                    | create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_include index_where
                                                                            { CREATE_NODE(create_index_statement, 9); }
                    | create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_nulls
                                                                            { CREATE_NODE(create_index_statement, 8); }
                    | create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_include index_nulls
                                                                            { CREATE_NODE(create_index_statement, 9); }
                    | create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_nulls index_where
                                                                            { CREATE_NODE(create_index_statement, 9); }
                    | create_index_clause T__ON name index_method T__LEFT_BRACKET index_column_list T__RIGHT_BRACKET index_include index_nulls index_where
                                                                            { CREATE_NODE(create_index_statement, 10); }
                    ;
/* PostgreSQL's NULLS NOT DISTINCT of a unique index: one NULL key at most
   (the word is the rules' to check). */
index_nulls         : T__IDENT T__NOT T__DISTINCT                           { CREATE_NODE(index_nulls, 3); }
                    ;
/* A partial index (PostgreSQL's and SQLite's): the rows it covers. */
index_where         : T__WHERE search_condition                             { CREATE_NODE(index_where, 2); }
                    ;
/* PostgreSQL's INCLUDE (columns) of an index: columns kept in the index
   that are no part of its key (the word is the rules' to check). */
index_include       : T__IDENT T__LEFT_BRACKET ident_list T__RIGHT_BRACKET  { CREATE_NODE(index_include, 4); }
                    ;
/* The MySQL family names an index's kind after CREATE (FULLTEXT, SPATIAL):
   the word is the rules' to check. */
create_index_clause : T__CREATE T__INDEX name                               { CREATE_NODE(create_index_clause, 3); }
                    | T__CREATE T__UNIQUE T__INDEX name                     { CREATE_NODE(create_index_clause, 4); }
                    | T__CREATE T__IDENT T__INDEX name                      { CREATE_NODE(create_index_clause, 4); }
                    | T__CREATE T__INDEX T__IF T__NOT T__EXISTS name        { CREATE_NODE(create_index_clause, 6); }
                    | T__CREATE T__UNIQUE T__INDEX T__IF T__NOT T__EXISTS name { CREATE_NODE(create_index_clause, 7); }
                    ;
index_method        : %empty                                                { EMPTY(index_method); }
                    | T__USING T__IDENT                                     { CREATE_NODE(index_method, 2); }
                    | T__USING T__QUOTED_IDENT                              { CREATE_NODE(index_method, 2); }
                    ;
index_column_list   : index_column                                          { CREATE_NODE(index_column_list, 1); }
                    | index_column_list T__COMMA index_column               { CREATE_NODE(index_column_list, 3); }
                    ;
/* The MySQL family's key on a prefix of a column, `v`(16), reads as a call
   of a function of that name (a bare name already does). */
index_column        : expression                                            { CREATE_NODE(index_column, 1); }
                    | prefix_column                                         { CREATE_NODE(index_column, 1); }
                    | prefix_column T__ASC                                  { CREATE_NODE(index_column, 2); }
                    | prefix_column T__DESC                                 { CREATE_NODE(index_column, 2); }
                    | quoted_call                                           { CREATE_NODE(index_column, 1); }
                    | quoted_call T__ASC                                    { CREATE_NODE(index_column, 2); }
                    | quoted_call T__DESC                                   { CREATE_NODE(index_column, 2); }
                    | quoted_call T__ASC T__IDENT T__IDENT                  { CREATE_NODE(index_column, 4); }
                    | quoted_call T__DESC T__IDENT T__IDENT                 { CREATE_NODE(index_column, 4); }
                    | expression T__ASC T__IDENT T__IDENT                   { CREATE_NODE(index_column, 4); }
                    | expression T__DESC T__IDENT T__IDENT                  { CREATE_NODE(index_column, 4); }
                    | index_key T__IDENT                                    { CREATE_NODE(index_column, 2); }
                    | index_key T__IDENT T__ASC                             { CREATE_NODE(index_column, 3); }
                    | index_key T__IDENT T__DESC                            { CREATE_NODE(index_column, 3); }
                    | index_key T__IDENT T__IDENT                           { CREATE_NODE(index_column, 3); }
                    | index_key T__IDENT T__IDENT T__IDENT                  { CREATE_NODE(index_column, 4); }
                    | index_key T__IDENT T__ASC T__IDENT T__IDENT           { CREATE_NODE(index_column, 5); }
                    | index_key T__IDENT T__DESC T__IDENT T__IDENT          { CREATE_NODE(index_column, 5); }
                    | index_key index_collate                               { CREATE_NODE(index_column, 2); }
                    | index_key index_collate T__ASC                        { CREATE_NODE(index_column, 3); }
                    | index_key index_collate T__DESC                       { CREATE_NODE(index_column, 3); }
                    ;
/* SQLite's collation of an index key (c COLLATE NOCASE), its column's own
   unless the index names another: the index compares by it. */
index_collate       : T__COLLATE identifier                                 { CREATE_NODE(index_collate, 2); }
                    ;
/* PostgreSQL's operator class of an index key (text_pattern_ops) and its
   NULLS FIRST or NULLS LAST after the order: the words are the rules' to
   check. Written out flat, the words are all read before the parser must
   tell an operator class from NULLS. The server writes such a key as a
   column, a call or an expression in brackets, never a bare cast whose
   type would take the next word. */
index_key           : name %prec KEY_COLLATION                              { CREATE_NODE(column_ref, 1); }
                    | function_call %prec KEY_COLLATION                     { CREATE_NODE(expression, 1); }
                    | T__LEFT_BRACKET expression T__RIGHT_BRACKET %prec KEY_COLLATION { CREATE_NODE(expression, 3); }
                    | quoted_call                                           { CREATE_NODE(expression, 1); }
                    ;
/* A call of a function whose name is a keyword, which PostgreSQL writes
   quoted ("left"(name, 3)): on a column first, so that the MySQL family's
   "v"(16) stays the key on a prefix. */
quoted_call         : T__QUOTED_IDENT T__LEFT_BRACKET name T__RIGHT_BRACKET { CREATE_NODE(quoted_call, 4); }
                    | T__QUOTED_IDENT T__LEFT_BRACKET name T__COMMA expression_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(quoted_call, 6); }
                    ;
prefix_column       : T__QUOTED_IDENT T__LEFT_BRACKET T__NUMBER T__RIGHT_BRACKET { CREATE_NODE(prefix_column, 4); }
                    | expression T__ASC                                     { CREATE_NODE(index_column, 2); }
                    | expression T__DESC                                    { CREATE_NODE(index_column, 2); }
                    ;

/* Comments. A comment on a type, a domain, an index, a constraint or a
   schema (as pg_dump writes them) is a statement of its own kind: the
   rules that move a table's comments never meet it. */
comment_statement   : T__COMMENT T__ON T__TABLE name T__IS string_literal   { CREATE_NODE(comment_statement, 6); }
                    | T__COMMENT T__ON T__COLUMN name T__IS string_literal  { CREATE_NODE(comment_statement, 6); }
                    | T__COMMENT T__ON T__SEQUENCE name T__IS string_literal { CREATE_NODE(comment_statement, 6); }
                    | T__COMMENT T__ON T__VIEW name T__IS string_literal    { CREATE_NODE(comment_statement, 6); }
                    | T__COMMENT T__ON T__TYPE name T__IS string_literal    { CREATE_NODE(object_comment_statement, 6); }
                    | T__COMMENT T__ON T__DOMAIN name T__IS string_literal  { CREATE_NODE(object_comment_statement, 6); }
                    | T__COMMENT T__ON T__INDEX name T__IS string_literal   { CREATE_NODE(object_comment_statement, 6); }
                    | T__COMMENT T__ON T__SCHEMA identifier T__IS string_literal { CREATE_NODE(object_comment_statement, 6); }
                    | T__COMMENT T__ON T__CONSTRAINT identifier T__ON name T__IS string_literal
                                                                            { CREATE_NODE(object_comment_statement, 8); }
                    | T__COMMENT T__ON T__CONSTRAINT identifier T__ON T__DOMAIN name T__IS string_literal
                                                                            { CREATE_NODE(object_comment_statement, 9); }
                    ;

/* Views. */
create_view_statement : create_view_clause view_columns T__AS select_statement { CREATE_NODE(create_view_statement, 4); }
                    ;
create_view_clause  : T__CREATE T__VIEW name                                { CREATE_NODE(create_view_clause, 3); }
                    | T__CREATE T__OR T__REPLACE T__VIEW name               { CREATE_NODE(create_view_clause, 5); }
                    | T__CREATE view_options T__VIEW name                   { CREATE_NODE(create_view_clause, 4); }
                    ;
view_options        : view_option                                           { CREATE_NODE(view_options, 1); }
                    | view_options view_option                              { CREATE_NODE(view_options, 2); }
                    ;
view_option         : T__IDENT T__EQ T__IDENT                               { CREATE_NODE(view_option, 3); }
                    | T__IDENT T__EQ identifier T__AT identifier            { CREATE_NODE(view_option, 5); }
                    | T__IDENT T__IDENT T__IDENT                            { CREATE_NODE(view_option, 3); }
                    ;
view_columns        : %empty                                                { EMPTY(view_columns); }
                    | T__LEFT_BRACKET ident_list T__RIGHT_BRACKET           { CREATE_NODE(view_columns, 3); }
                    ;

/* Queries. */
select_statement    : full_select order_clause limit_clause                 { CREATE_NODE(select_statement, 3); }
                    ;
full_select         : sub_select                                            { CREATE_NODE(full_select, 1); }
                    | full_select set_operator sub_select                   { CREATE_NODE(full_select, 3); }
                    ;
set_operator        : T__UNION                                              { CREATE_NODE(set_operator, 1); }
                    | T__UNION T__ALL                                       { CREATE_NODE(set_operator, 2); }
                    ;
sub_select          : select_clause from_clause where_clause group_clause having_clause
                                                                            { CREATE_NODE(sub_select, 5); }
                    ;
select_clause       : T__SELECT select_list                                 { CREATE_NODE(select_clause, 2); }
                    | T__SELECT T__DISTINCT select_list                     { CREATE_NODE(select_clause, 3); }
                    ;
select_list         : select_expression                                     { CREATE_NODE(select_list, 1); }
                    | select_list T__COMMA select_expression                { CREATE_NODE(select_list, 3); }
                    ;
select_expression   : expression                                            { CREATE_NODE(select_expression, 1); }
                    | expression T__AS identifier                           { CREATE_NODE(select_expression, 3); }
                    | T__STAR                                               { CREATE_NODE(select_expression, 1); }
                    | identifier T__DOT T__STAR                             { CREATE_NODE(select_expression, 3); }
                    ;
from_clause         : %empty                                                { EMPTY(from_clause); }
                    | T__FROM table_ref_list                                { CREATE_NODE(from_clause, 2); }
                    ;
table_ref_list      : table_ref                                             { CREATE_NODE(table_ref_list, 1); }
                    | table_ref_list T__COMMA table_ref                     { CREATE_NODE(table_ref_list, 3); }
                    ;
table_ref           : table_primary                                         { CREATE_NODE(table_ref, 1); }
                    | table_ref join_type T__JOIN table_primary T__ON search_condition
                                                                            { CREATE_NODE(joined_table, 6); }
                    | table_ref T__CROSS T__JOIN table_primary              { CREATE_NODE(joined_table, 4); }
                    ;
table_primary       : name                                                  { CREATE_NODE(table_primary, 1); }
                    | name identifier                                       { CREATE_NODE(table_primary, 2); }
                    | name T__AS identifier                                 { CREATE_NODE(table_primary, 3); }
                    | T__LEFT_BRACKET select_statement T__RIGHT_BRACKET identifier { CREATE_NODE(derived_table, 4); }
                    | T__LEFT_BRACKET select_statement T__RIGHT_BRACKET T__AS identifier { CREATE_NODE(derived_table, 5); }
                    | T__LEFT_BRACKET table_ref T__RIGHT_BRACKET            { CREATE_NODE(table_primary, 3); }
                    ;
join_type           : %empty                                                { EMPTY(join_type); }
                    | T__INNER                                              { CREATE_NODE(join_type, 1); }
                    | T__LEFT                                               { CREATE_NODE(join_type, 1); }
                    | T__LEFT T__OUTER                                      { CREATE_NODE(join_type, 2); }
                    | T__RIGHT                                              { CREATE_NODE(join_type, 1); }
                    | T__RIGHT T__OUTER                                     { CREATE_NODE(join_type, 2); }
                    | T__FULL                                               { CREATE_NODE(join_type, 1); }
                    | T__FULL T__OUTER                                      { CREATE_NODE(join_type, 2); }
                    ;
where_clause        : %empty                                                { EMPTY(where_clause); }
                    | T__WHERE search_condition                             { CREATE_NODE(where_clause, 2); }
                    ;
group_clause        : %empty                                                { EMPTY(group_clause); }
                    | T__GROUP T__BY expression_list                        { CREATE_NODE(group_clause, 3); }
                    ;
having_clause       : %empty                                                { EMPTY(having_clause); }
                    | T__HAVING search_condition                            { CREATE_NODE(having_clause, 2); }
                    ;
order_clause        : %empty                                                { EMPTY(order_clause); }
                    | T__ORDER T__BY order_list                             { CREATE_NODE(order_clause, 3); }
                    ;
order_list          : order_item                                            { CREATE_NODE(order_list, 1); }
                    | order_list T__COMMA order_item                        { CREATE_NODE(order_list, 3); }
                    ;
order_item          : expression                                            { CREATE_NODE(order_item, 1); }
                    | expression T__ASC                                     { CREATE_NODE(order_item, 2); }
                    | expression T__DESC                                    { CREATE_NODE(order_item, 2); }
                    ;
limit_clause        : %empty                                                { EMPTY(limit_clause); }
                    | T__LIMIT expression                                   { CREATE_NODE(limit_clause, 2); }
                    | T__LIMIT expression T__OFFSET expression              { CREATE_NODE(limit_clause, 4); }
                    | T__LIMIT expression T__COMMA expression               { CREATE_NODE(limit_offset_comma, 4); }
                    ;
search_condition    : expression                                            { CREATE_NODE(search_condition, 1); }
                    ;

/* Expressions. */
expression          : expression T__PLUS expression                         { CREATE_NODE(expression, 3); }
                    | expression T__MINUS expression                        { CREATE_NODE(expression, 3); }
                    | expression T__STAR expression                         { CREATE_NODE(expression, 3); }
                    | expression T__SLASH expression                        { CREATE_NODE(expression, 3); }
                    | expression T__PERCENT expression                      { CREATE_NODE(expression, 3); }
                    | expression T__CONCAT_OP expression                    { CREATE_NODE(concat_expression, 3); }
                    | expression T__EQ expression                           { CREATE_NODE(expression, 3); }
                    | expression T__NE expression                           { CREATE_NODE(expression, 3); }
                    | expression T__LT expression                           { CREATE_NODE(expression, 3); }
                    | expression T__GT expression                           { CREATE_NODE(expression, 3); }
                    | expression T__LE expression                           { CREATE_NODE(expression, 3); }
                    | expression T__GE expression                           { CREATE_NODE(expression, 3); }
                    | expression T__LIKE expression                         { CREATE_NODE(expression, 3); }
                    | expression T__NOT T__LIKE expression %prec T__LIKE    { CREATE_NODE(expression, 4); }
                    | expression T__LIKE_OP expression                      { CREATE_NODE(like_operator, 3); }
                    | expression T__NOT_LIKE_OP expression                  { CREATE_NODE(like_operator, 3); }
                    | expression T__BETWEEN between_bound T__AND expression %prec T__BETWEEN
                                                                            { CREATE_NODE(between_expression, 5); }
                    | expression T__NOT T__BETWEEN between_bound T__AND expression %prec T__BETWEEN
                                                                            { CREATE_NODE(between_expression, 6); }
                    | expression T__REGEXP expression                       { CREATE_NODE(regexp_expression, 3); }
                    | expression T__NOT T__REGEXP expression %prec T__REGEXP { CREATE_NODE(regexp_expression, 4); }
                    | expression T__AND expression                          { CREATE_NODE(expression, 3); }
                    | expression T__OR expression                           { CREATE_NODE(expression, 3); }
                    | T__NOT expression                                     { CREATE_NODE(expression, 2); }
                    | T__MINUS expression %prec UMINUS                      { CREATE_NODE(expression, 2); }
                    /* The MySQL family's "!", which binds as tightly as a sign
                       (MariaDB writes NOT (a) of a check so: !(a)). */
                    | T__BANG expression %prec UMINUS                       { CREATE_NODE(bang_expression, 2); }
                    | expression T__IS T__NULL                              { CREATE_NODE(expression, 3); }
                    | expression T__IS T__NOT T__NULL                       { CREATE_NODE(expression, 4); }
                    | expression T__IN T__LEFT_BRACKET expression_list T__RIGHT_BRACKET { CREATE_NODE(expression, 5); }
                    | expression T__NOT T__IN T__LEFT_BRACKET expression_list T__RIGHT_BRACKET %prec T__IN
                                                                            { CREATE_NODE(expression, 6); }
                    | expression T__IN T__LEFT_BRACKET select_statement T__RIGHT_BRACKET { CREATE_NODE(expression, 5); }
                    | expression T__NOT T__IN T__LEFT_BRACKET select_statement T__RIGHT_BRACKET %prec T__IN
                                                                            { CREATE_NODE(expression, 6); }
                    | expression T__EQ T__ANY T__LEFT_BRACKET array_expression T__RIGHT_BRACKET
                                                                            { CREATE_NODE(any_array, 6); }
                    | expression T__CAST data_type                          { CREATE_NODE(cast_expression, 3); }
                    /* A value of the MySQL family with its own collation, as the
                       server writes a view's ('y' collate utf8mb3_bin,
                       `t`.`c` collate utf8mb4_bin, concat(...) collate
                       latin1_bin): a string, a column, a call or a bracket,
                       which in a key's column list is the key's own collation
                       (KEY_COLLATION above). */
                    | string_literal T__COLLATE identifier                  { CREATE_NODE(collate_expression, 3); }
                    | name T__COLLATE identifier                            { CREATE_NODE(collate_expression, 3); }
                    | function_call T__COLLATE identifier                   { CREATE_NODE(collate_expression, 3); }
                    | T__LEFT_BRACKET expression T__RIGHT_BRACKET T__COLLATE identifier
                                                                            { CREATE_NODE(collate_expression, 5); }
                    | T__EXISTS T__LEFT_BRACKET select_statement T__RIGHT_BRACKET { CREATE_NODE(expression, 4); }
                    | T__LEFT_BRACKET expression T__RIGHT_BRACKET           { CREATE_NODE(expression, 3); }
                    | T__LEFT_BRACKET select_statement T__RIGHT_BRACKET     { CREATE_NODE(expression, 3); }
                    | T__CAST_FN T__LEFT_BRACKET expression T__AS data_type T__RIGHT_BRACKET { CREATE_NODE(cast_function, 6); }
                    | CASE_expression                                       { CREATE_NODE(expression, 1); }
                    | function_call                                         { CREATE_NODE(expression, 1); }
                    /* A stored function called by its back-quoted name alone,
                       as the MySQL family writes a view's call of one of its
                       own database ("f"(...) under ANSI_QUOTES): in a key's
                       column list the same text is a key on a prefix or a
                       quoted call of its own (below), which the reading
                       there keeps. */
                    | quoted_function_name T__LEFT_BRACKET T__RIGHT_BRACKET { CREATE_NODE(function_call, 3); }
                    | quoted_function_name T__LEFT_BRACKET expression_list T__RIGHT_BRACKET
                                                                            { CREATE_NODE(function_call, 4); }
                    | literal                                               { CREATE_NODE(expression, 1); }
                    | array_value                                           { CREATE_NODE(expression, 1); }
                    | name                                                  { CREATE_NODE(column_ref, 1); }
                    | T__VALUES T__LEFT_BRACKET name T__RIGHT_BRACKET       { CREATE_NODE(values_reference, 4); }
                    | T__DEFAULT                                            { CREATE_NODE(expression, 1); }  /* a column's default as a value of VALUES */
                    ;
/* The lower bound of the MySQL family's BETWEEN: a value, a name, a call
   or a parenthesised expression. Its AND is the BETWEEN's own, so the bound
   takes no operator of its own; a bound of arithmetic is read where it
   stands in parentheses, and a check that writes one bare stays flagged. */
between_bound       : literal                                               { CREATE_NODE(between_bound, 1); }
                    | T__MINUS T__NUMBER                                    { CREATE_NODE(between_bound, 2); }
                    | T__PLUS T__NUMBER                                     { CREATE_NODE(between_bound, 2); }
                    | name                                                  { CREATE_NODE(between_bound, 1); }
                    | function_call                                         { CREATE_NODE(between_bound, 1); }
                    | T__LEFT_BRACKET expression T__RIGHT_BRACKET           { CREATE_NODE(between_bound, 3); }
                    ;
/* PostgreSQL's array of constants (a script's INSERT of an array column):
   literals (cast or not), negative numbers and arrays of them. */
array_value         : T__ARRAY T__LEFT_SQUARE array_items T__RIGHT_SQUARE   { CREATE_NODE(array_value, 4); }
                    ;
array_items         : array_item                                            { CREATE_NODE(array_items, 1); }
                    | array_items T__COMMA array_item                       { CREATE_NODE(array_items, 3); }
                    ;
array_item          : literal                                               { CREATE_NODE(array_item, 1); }
                    | literal T__CAST data_type                             { CREATE_NODE(array_item, 3); }
                    | T__MINUS T__NUMBER                                    { CREATE_NODE(array_item, 2); }
                    | array_value                                           { CREATE_NODE(array_item, 1); }
                    ;
/* pg_dump writes a check "c IN ('a', 'b')" of a text column as
   (c)::text = ANY ((ARRAY['a'::character varying, ...])::text[]): the array
   in parentheses before its cast. */
array_expression    : T__ARRAY T__LEFT_SQUARE expression_list T__RIGHT_SQUARE { CREATE_NODE(array_expression, 4); }
                    | array_expression T__CAST data_type                    { CREATE_NODE(array_expression, 3); }
                    | T__LEFT_BRACKET array_expression T__RIGHT_BRACKET     { CREATE_NODE(array_expression, 3); }
                    ;
function_call       : function_name T__LEFT_BRACKET T__RIGHT_BRACKET        { CREATE_NODE(function_call, 3); }
                    | function_name T__LEFT_BRACKET T__STAR T__RIGHT_BRACKET { CREATE_NODE(function_call, 4); }
                    | function_name T__LEFT_BRACKET expression_list T__RIGHT_BRACKET { CREATE_NODE(function_call, 4); }
                    | function_name T__LEFT_BRACKET T__DISTINCT expression_list T__RIGHT_BRACKET { CREATE_NODE(function_call, 5); }
                    | function_name T__LEFT_BRACKET expression_list aggregate_tail T__RIGHT_BRACKET { CREATE_NODE(function_call, 5); }
                    | function_name T__LEFT_BRACKET T__DISTINCT expression_list aggregate_tail T__RIGHT_BRACKET { CREATE_NODE(function_call, 6); }
                    /* The standard's EXTRACT(field FROM value), as pg_dump
                       writes it (EXTRACT(epoch FROM (b - a))): the rules
                       check the function's name and map the field. */
                    | function_name T__LEFT_BRACKET T__IDENT T__FROM expression T__RIGHT_BRACKET { CREATE_NODE(extract_call, 6); }
                    ;
/* An aggregate's own order (string_agg(x, ', ' ORDER BY y)) and the MySQL
   family's separator (GROUP_CONCAT(x ORDER BY y SEPARATOR ', ')). */
aggregate_tail      : aggregate_order                                       { CREATE_NODE(aggregate_tail, 1); }
                    | aggregate_separator                                   { CREATE_NODE(aggregate_tail, 1); }
                    | aggregate_order aggregate_separator                   { CREATE_NODE(aggregate_tail, 2); }
                    ;
aggregate_order     : T__ORDER T__BY order_list                             { CREATE_NODE(aggregate_order, 3); }
                    ;
aggregate_separator : T__SEPARATOR string_literal                           { CREATE_NODE(aggregate_separator, 2); }
                    ;
/* A stored function called by its database and its name, both back-quoted,
   as the MySQL family writes the call in a view's text: the rules map or
   flag the database. */
call_qualifier      : T__CALL_QUALIFIER                                     { CREATE_NODE(identifier, 1); }
                    ;
qualified_routine   : call_qualifier T__DOT T__QUOTED_IDENT                 { CREATE_NODE(qualified_routine, 3); }
                    ;
function_name       : T__IDENT                                              { CREATE_NODE(function_name, 1); }
                    | qualified_routine                                     { CREATE_NODE(function_name, 1); }
                    | T__REPLACE                                            { CREATE_NODE(function_name, 1); }
                    | T__LEFT                                               { CREATE_NODE(function_name, 1); }
                    | T__RIGHT                                              { CREATE_NODE(function_name, 1); }
                    | T__IF                                                 { CREATE_NODE(function_name, 1); }
                    | T__CURRENT_DATE                                       { CREATE_NODE(function_name, 1); }
                    | T__CURRENT_TIME                                       { CREATE_NODE(function_name, 1); }
                    | T__CURRENT_TIMESTAMP                                  { CREATE_NODE(function_name, 1); }
                    /* A function qualified by its schema, quoted or not
                       (s.f(...), "odd ""s""; DROP".f(...), pg_catalog.lower(...)):
                       PostgreSQL's catalogue writes a DEFAULT's, a CHECK's or a
                       view's call so where the function is off the reading
                       session's search path. The rules place the schema as
                       every other name of the run. */
                    | identifier T__DOT identifier %prec QUALIFIED_FUNCTION { CREATE_NODE(function_name, 3); }
                    ;
literal             : T__NUMBER                                             { CREATE_NODE(number_literal, 1); }
                    | string_literal                                        { CREATE_NODE(literal, 1); }
                    | T__TRUE                                               { CREATE_NODE(boolean_literal, 1); }
                    | T__FALSE                                              { CREATE_NODE(boolean_literal, 1); }
                    | T__NULL                                               { CREATE_NODE(literal, 1); }
                    | T__HEX                                                { CREATE_NODE(hex_literal, 1); }
                    | T__CURRENT_DATE                                       { CREATE_NODE(datetime_value, 1); }
                    | T__CURRENT_TIME                                       { CREATE_NODE(datetime_value, 1); }
                    | T__CURRENT_TIMESTAMP                                  { CREATE_NODE(datetime_value, 1); }
                    ;
string_literal      : T__STRING                                             { CREATE_NODE(string_literal, 1); }
                    | T__BACKSLASH_STRING                                   { CREATE_NODE(string_literal, 1); }
                    | T__DOLLAR_OPEN T__DOLLAR_TAG dollar_body T__DOLLAR_CLOSE
                                                                            { CREATE_NODE(string_literal, 4); }
                    ;
/* The body of a dollar-quoted string, in the parts the PostgreSQL scanner
   reads it in (see there); the rules join them into the value. */
dollar_body         : T__DOLLAR_BODY                                        { CREATE_NODE(dollar_body, 1); }
                    | dollar_body T__DOLLAR_BODY                            { CREATE_NODE(dollar_body, 2); }
                    ;
CASE_expression     : T__CASE case_when_list case_else T__END               { CREATE_NODE(CASE_expression, 4); }
                    | T__CASE expression case_when_list case_else T__END    { CREATE_NODE(CASE_expression, 5); }
                    ;
case_when_list      : case_when                                             { CREATE_NODE(case_when_list, 1); }
                    | case_when_list case_when                              { CREATE_NODE(case_when_list, 2); }
                    ;
case_when           : T__WHEN expression T__THEN expression                 { CREATE_NODE(case_when, 4); }
                    ;
case_else           : %empty                                                { EMPTY(case_else); }
                    | T__ELSE expression                                    { CREATE_NODE(case_else, 2); }
                    ;
expression_list     : expression                                            { CREATE_NODE(expression_list, 1); }
                    | expression_list T__COMMA expression                   { CREATE_NODE(expression_list, 3); }
                    ;
%%
