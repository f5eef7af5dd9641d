#include "ddl/testing/SqlLoaderControl.h"

#include <cctype>
#include <strings.h>

namespace ddltest {

bool CtlField::Has(const std::string& word) const
{
    for (const CtlToken& t : tokens)
        if (t.kind == CtlToken::Word && strcasecmp(t.text.c_str(), word.c_str()) == 0)
            return true;
    return false;
}

std::string CtlField::Mask() const
{
    for (const CtlToken& t : tokens)
        if (t.kind == CtlToken::DoubleQuoted)
            return t.text;
    return {};
}

std::vector<CtlToken> TokenizeCtl(const std::string& text, std::string& error)
{
    std::vector<CtlToken> tokens;
    std::size_t i = 0;
    auto quoted = [&](char quote, CtlToken::Kind kind) {
        std::string body;
        for (++i; i < text.size(); ++i) {
            if (text[i] == quote) {
                if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
                    body += '\'';
                    ++i;
                    continue;
                }
                ++i;
                tokens.push_back({kind, body});
                return true;
            }
            body += text[i];
        }
        error = "unterminated string";
        return false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '\'') {
            if (!quoted('\'', CtlToken::SingleQuoted))
                return {};
        } else if (c == '"') {
            if (!quoted('"', CtlToken::DoubleQuoted))
                return {};
        } else if ((c == 'x' || c == 'X') && i + 1 < text.size() && text[i + 1] == '\'') {
            ++i;
            if (!quoted('\'', CtlToken::HexString))
                return {};
        } else if (c == '(' || c == ')' || c == ',' || c == '=' || c == ':') {
            tokens.push_back({CtlToken::Punct, std::string(1, c)});
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == '.' ||
                   c == '[') {
            std::string word;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                                       std::string("_$#.[]").find(text[i]) != std::string::npos))
                word += text[i++];
            tokens.push_back({CtlToken::Word, word});
        } else {
            error = std::string("unexpected character '") + c + "'";
            return {};
        }
    }
    return tokens;
}

CtlFile ReadCtl(const std::string& text)
{
    CtlFile file;
    std::vector<CtlToken> t = TokenizeCtl(text, file.error);
    if (!file.error.empty())
        return file;
    std::size_t i = 0;
    auto word = [&](const char* w) {
        if (i < t.size() && t[i].kind == CtlToken::Word && strcasecmp(t[i].text.c_str(), w) == 0) {
            ++i;
            return true;
        }
        return false;
    };
    auto punct = [&](const char* p) {
        if (i < t.size() && t[i].kind == CtlToken::Punct && t[i].text == p) {
            ++i;
            return true;
        }
        return false;
    };
    auto fail = [&](const std::string& what) {
        file.error = what + " at token " + std::to_string(i);
        return file;
    };
    if (word("OPTIONS")) {
        if (!punct("("))
            return fail("OPTIONS without (");
        while (i < t.size() && !punct(")"))
            file.options += t[i++].text;
    }
    file.unrecoverable = word("UNRECOVERABLE");
    if (!word("LOAD") || !word("DATA"))
        return fail("no LOAD DATA");
    if (word("CHARACTERSET")) {
        if (i >= t.size() || t[i].kind != CtlToken::Word)
            return fail("CHARACTERSET without a name");
        file.characterSet = t[i++].text;
    }
    if (word("LENGTH")) {
        if (!word("SEMANTICS") || !(word("CHAR") || word("BYTE")))
            return fail("bad LENGTH SEMANTICS");
    }
    if (!word("INFILE") || i >= t.size() || t[i].kind != CtlToken::SingleQuoted)
        return fail("no INFILE 'file'");
    file.infile = t[i++].text;
    if (i < t.size() && t[i].kind == CtlToken::DoubleQuoted) {
        const std::string record = t[i++].text;
        // The stream form with its terminator, or the variable and fixed
        // forms with a length.
        if (record.compare(0, 5, "str '") == 0 && record.size() > 5 && record.back() == '\'') {
            file.record = record.substr(5, record.size() - 6);
        } else if ((record.compare(0, 4, "var ") == 0 || record.compare(0, 4, "fix ") == 0) && record.size() > 4 &&
                   record.find_first_not_of("0123456789", 4) == std::string::npos) {
            file.record = record;
        } else {
            return fail("record clause is not \"str '...'\", \"var n\" or \"fix n\"");
        }
    }
    if (!word("INTO") || !word("TABLE") || i >= t.size() || t[i].kind != CtlToken::Word)
        return fail("no INTO TABLE name");
    file.table = t[i++].text;
    for (const char* m : {"APPEND", "REPLACE", "TRUNCATE", "INSERT"})
        if (word(m))
            file.method = m;
    if (word("FIELDS")) {
        if (word("TERMINATED")) {
            if (!word("BY") || i >= t.size() ||
                (t[i].kind != CtlToken::SingleQuoted && t[i].kind != CtlToken::HexString))
                return fail("bad TERMINATED BY");
            file.hexTerminator = t[i].kind == CtlToken::HexString;
            file.terminator = t[i++].text;
        }
        if (word("OPTIONALLY")) {
            if (!word("ENCLOSED") || !word("BY") || i >= t.size() || t[i++].kind != CtlToken::SingleQuoted)
                return fail("bad OPTIONALLY ENCLOSED BY");
            file.enclosed = true;
        }
    }
    if (word("TRAILING")) {
        if (!word("NULLCOLS"))
            return fail("TRAILING without NULLCOLS");
        file.trailingNullcols = true;
    }
    if (!punct("("))
        return fail("no field list");
    int depth = 0;
    CtlField field;
    bool named = false;
    for (; i < t.size(); ++i) {
        const CtlToken& token = t[i];
        if (token.kind == CtlToken::Punct && token.text == "(") {
            ++depth;
        } else if (token.kind == CtlToken::Punct && token.text == ")") {
            if (depth == 0) {
                if (!named)
                    return fail("empty field");
                file.fields.push_back(field);
                ++i;
                break;
            }
            --depth;
        } else if (token.kind == CtlToken::Punct && token.text == "," && depth == 0) {
            if (!named)
                return fail("empty field");
            file.fields.push_back(field);
            field = {};
            named = false;
            continue;
        }
        if (!named) {
            if (token.kind != CtlToken::Word)
                return fail("a field does not start with its name");
            field.name = token.text;
            named = true;
        } else {
            field.tokens.push_back(token);
        }
    }
    if (i < t.size())
        return fail("text after the field list");
    if (file.fields.empty())
        return fail("the field list does not close");
    return file;
}

} // namespace ddltest
