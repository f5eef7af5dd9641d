#include "ddl/writers/conventions/TargetPassword.h"

#include "ddl/files/ScriptDialect.h"

namespace DDL {

std::string TargetPasswordWord(short importSystem) { return ScriptDialect::For(importSystem).PasswordWord(); }

std::string QuotedWord(short importSystem, const std::string& text)
{
    return ScriptDialect::For(importSystem).Quoted(text);
}

const char* RemarkMark(short importSystem) { return ScriptDialect::For(importSystem).Remark(); }

} // namespace DDL
