// What a converted object's text must be before a load script may run it:
// the definition of the object's own kind. A routine read as its bare body,
// a trigger's one statement, an empty text or the text of another kind is
// refused by name instead, so that nothing runs on the target that the
// source only held inside a definition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace extraction {

// The word the kind's definition names after CREATE ("PROCEDURE",
// "FUNCTION", "TRIGGER", "VIEW", "SEQUENCE"); empty for the kinds the guard
// leaves alone (tables, whose texts the DDL generator composes, scripts).
std::string_view DefinedKindWord(int kind);

// Whether `text` begins, after comments, blank lines and the DROP and SET
// statements the run writes in front of a definition, with a CREATE of the
// kind's word (CREATE [OR REPLACE] [ALGORITHM=..., DEFINER=..., SQL SECURITY
// ..., TEMPORARY, CONSTRAINT, ...] <word>). A kind without a word is always
// accepted.
bool IsDefinitionOfKind(int kind, std::string_view text);

// The message that names an object whose text is refused:
// "procedure db.purge_orders: its text is not a CREATE PROCEDURE: needs
// manual work".
std::string RefusedDefinitionMessage(int kind, const std::string& objectName);

// Whether the target is an application language (Java, C, C++ and their
// kin), whose converted objects are code, not SQL definitions.
bool IsApplicationLanguage(std::int64_t target);

} // namespace extraction
