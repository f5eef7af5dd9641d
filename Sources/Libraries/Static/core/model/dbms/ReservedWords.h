// The reserved words of each DBMS that has them, so that the name normaliser
// can quote or rename a name that the target would refuse.
#pragma once

#include "dbms/DBMSTypes.h"

// The DBMS's null-terminated list of upper-case words, or null when it has
// none.
const char* const* GetReservedWords(DB_VERSION_INFO version);
// Whether word is one of the DBMS's reserved words, without regard to case.
bool IsReservedWord(DB_VERSION_INFO version, const char* word);
// Whether word is one that the shipped grammar of PostgreSQL's DDL texts
// reads as a keyword and takes for no bare name (KEY, IF, INDEX, ...),
// without regard to case. PostgreSQL itself reserves few of them, so a name
// that the server writes bare may still need quotes in a text the
// converter parses.
bool IsSourceGrammarKeyword(const char* word);
