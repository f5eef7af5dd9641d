#include "ddl/writers/conventions/TargetPassword.h"

#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"

namespace DDL {

std::string TargetPasswordWord(short importSystem)
{
    return importSystem == kImportUnix ? "\"$MORVANE_TARGET_PWD\"" : "\"%MORVANE_TARGET_PWD%\"";
}

std::string QuotedWord(short importSystem, const std::string& text)
{
    if (importSystem == kImportUnix)
        return ShellQuote(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '%')
            out += "%%";
        else if (c == '"')
            out += "\"\"";
        else
            out += c;
    }
    return out + "\"";
}

const char* RemarkMark(short importSystem) { return importSystem == kImportUnix ? "# " : "rem "; }

} // namespace DDL
