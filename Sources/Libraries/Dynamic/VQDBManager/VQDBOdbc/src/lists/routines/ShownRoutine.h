// The text of a MySQL-family stored program as the server shows it:
// SHOW CREATE PROCEDURE, FUNCTION or TRIGGER, which keeps every character
// of its body, its parameters and its characteristics (a COMMENT among
// them) where the catalogue's ROUTINE_DEFINITION and ROUTINE_COMMENT are
// three-byte utf8, a '?' for each character beyond it.
#pragma once

#include <memory>
#include <string>

class CODBCDatabaseSession;

namespace VQDBLists {

// The statement `text` without the DEFINER clause SHOW CREATE writes after
// its CREATE (DEFINER=`user`@`host`, a role's DEFINER=`role`): the account
// is the source server's, which a target need not have; the program is
// made by the account that runs the import. "" when the clause does not
// read as one (the caller keeps its other text).
std::string WithoutDefiner(const std::string& text);

// SHOW CREATE `kind` `schema`.`name`'s statement without its definer, or ""
// when the server gives none (a program the account may not see whole, a
// failed query); `sqlMode` gets the sql_mode the program was made under,
// which decides how its body reads ('a' || 'b' under PIPES_AS_CONCAT).
// `kind` is PROCEDURE, FUNCTION or TRIGGER.
std::string ShownMySqlProgram(const std::shared_ptr<CODBCDatabaseSession>& session, const char* kind,
                              const std::string& schema, const std::string& name, std::string& sqlMode);

} // namespace VQDBLists
