// A tokenizer and clause reader for SQL*Loader control files, written from
// the control-file syntax that Oracle publishes, so that the tests check
// that a control file reads as SQL*Loader reads it: the clauses before the
// field list, then one entry per field with its name and the words,
// strings and masks that follow it.
#pragma once

#include <string>
#include <vector>

namespace ddltest {

struct CtlToken {
    enum Kind { Word, SingleQuoted, DoubleQuoted, HexString, Punct } kind;
    std::string text;  // a quoted string without its quotes, '' read as '
};

struct CtlField {
    std::string name;
    std::vector<CtlToken> tokens;  // everything after the name, up to the top-level comma
    bool Has(const std::string& word) const;
    std::string Mask() const;      // the first double-quoted string, "" when none
};

struct CtlFile {
    std::string error;  // empty when the file reads
    std::string options, characterSet, infile,
        record,  // the str terminator, or "var n" / "fix n" as written
        table, method, terminator;
    bool hexTerminator = false, enclosed = false, trailingNullcols = false, unrecoverable = false;
    std::vector<CtlField> fields;
};

std::vector<CtlToken> TokenizeCtl(const std::string& text, std::string& error);
CtlFile ReadCtl(const std::string& text);

} // namespace ddltest
