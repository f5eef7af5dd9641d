#include "dbms/NameSplitting.h"

#include "dbms/IdentifierRules.h"

#include <string>

// The enclose characters of every DBMS are ASCII, and neither they nor the
// full stop occur inside a multi-byte UTF-8 sequence, so scanning bytes cuts
// exactly where scanning code points would.

void SplitTableName(const Vqe::U8CString& name, Vqe::U8CString& owner, Vqe::U8CString& table,
                    DB_VERSION_INFO version)
{
    const unsigned int open = GetDBMSEncloseCharOpen(version);
    const unsigned int close = GetDBMSEncloseCharClose(version);
    const std::string& in = name.str();
    std::string ownerText, cur;
    bool quoted = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        // Only a part's first character opens a quote: a quote character
        // inside a bare name (the database d`b) is a character of the name.
        if (open != 0 && c == open && !quoted && cur.empty()) {
            cur += in[i];
            quoted = true;
        } else if (close != 0 && c == close && quoted) {
            cur += in[i];
            // A closing character inside the part, as in a doubled quote,
            // does not end it.
            if (i + 1 == in.size() || in[i + 1] == '.')
                quoted = false;
        } else if (c == '.' && !quoted) {
            if (ownerText.empty()) {
                ownerText = cur;
                cur.clear();
            } else {
                cur += '.';
            }
        } else {
            cur += in[i];
        }
    }
    owner = Vqe::U8CString(ownerText);
    table = Vqe::U8CString(cur);
}

void GetOnlyColumnName(const Vqe::U8CString& name, Vqe::U8CString& column, DB_VERSION_INFO version)
{
    column = Vqe::U8CString();
    Vqe::U8CString remaining = name;
    for (;;) {
        Vqe::U8CString owner, table;
        SplitTableName(remaining, owner, table, version);
        if (owner.IsEmpty()) {
            column = table;
            return;
        }
        remaining = table;
    }
}

void SplitTableNameWithOwner(const Vqe::U8CString& defaultOwner, const Vqe::U8CString& name,
                             Vqe::U8CString& owner, Vqe::U8CString& table, DB_VERSION_INFO version)
{
    const std::int64_t t = version.dbmsType;
    const bool sqlServerFamily = t == VQDB_DB_MSSQL || t == VQDB_DB_SYBASE;
    Vqe::U8CString effective = defaultOwner;
    if (sqlServerFamily && !defaultOwner.IsEmpty() && defaultOwner.CollateNoCase("sa") == 0)
        effective = "dbo";

    SplitTableName(name, owner, table, version);
    const bool usesOwner = t == VQDB_DB_DB2 || t == VQDB_DB_ORA || sqlServerFamily || t == VQDB_DB_HIRDB ||
                           t == VQDB_DB_SAP_HANA;
    if (owner.IsEmpty() && !defaultOwner.IsEmpty() && usesOwner) {
        owner = effective;
        if (!sqlServerFamily)
            owner.MakeUpper();
    }
}

std::deque<Vqe::U8CString> SplitObjectName(const Vqe::U8CString& name, DB_VERSION_INFO version)
{
    const unsigned int open = GetDBMSEncloseCharOpen(version);
    const unsigned int close = GetDBMSEncloseCharClose(version);
    std::deque<Vqe::U8CString> parts;
    const std::string& in = name.str();
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char ch = in[i];
        const unsigned char c = static_cast<unsigned char>(ch);
        // Only a part's first character opens a quote: a quote character
        // inside a bare name (the database d`b) is a character of the name.
        if (open != 0 && c == open && !quoted && cur.empty()) {
            quoted = true;
            cur += ch;
        } else if (close != 0 && c == close && quoted) {
            cur += ch;
            // A doubled closing quote stands for one and keeps the part open.
            if (i + 1 < in.size() && static_cast<unsigned char>(in[i + 1]) == close)
                cur += in[++i];
            else
                quoted = false;
        } else if (c == '.' && !quoted) {
            parts.emplace_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    parts.emplace_back(cur);
    return parts;
}

Vqe::U8CString TrimDelimited(const Vqe::U8CString& text)
{
    const int n = text.GetLength();
    if (n < 2)
        return text;
    const std::string& s = text.str();
    if (n >= 4 && s.compare(0, 2, "\"[") == 0 && s.compare(s.size() - 2, 2, "]\"") == 0)
        return text.Mid(2, n - 4);
    const char first = s.front(), last = s.back();
    if ((first == '[' && last == ']') || (first == '"' && last == '"') || (first == '`' && last == '`')) {
        // Inside the quotes a doubled closing quote stands for one: "a""b"
        // is the name a"b, and quoting it again must not double it twice.
        std::string inner;
        for (std::size_t i = 1; i + 1 < s.size(); ++i) {
            inner += s[i];
            if (s[i] == last && i + 2 < s.size() && s[i + 1] == last)
                ++i;
        }
        return Vqe::U8CString(inner);
    }
    return text;
}
