#include "ddl/writers/mysql/CheckedForeignKeys.h"

#include "reading/scripts/WrittenScriptCheck.h"

#include <cctype>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace DDL {

namespace {

constexpr const char* kDelimiter = kMySqlForeignKeyDelimiter;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the quoted name, literal or comment that starts at `i` ends (the
// index of its last character), or `i` where none starts there.
std::size_t PastQuotedOrComment(const std::string& script, std::size_t i)
{
    const char c = script[i];
    if (c == '`' || c == '\'' || c == '"') {
        for (++i; i < script.size(); ++i) {
            if (script[i] == '\\' && c != '`' && i + 1 < script.size())
                ++i;
            else if (script[i] == c) {
                if (i + 1 < script.size() && script[i + 1] == c)
                    ++i;
                else
                    break;
            }
        }
    } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
        const std::size_t end = script.find('\n', i);
        i = end == std::string::npos ? script.size() : end;
    } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
        const std::size_t end = script.find("*/", i + 2);
        i = end == std::string::npos ? script.size() : end + 1;
    }
    return i;
}

// Splits the script into its statements (each with its semicolon), at the
// semicolons outside quoted names, literals and comments.
std::vector<std::string> Statements(const std::string& script)
{
    std::vector<std::string> statements;
    std::size_t start = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const std::size_t past = PastQuotedOrComment(script, i);
        if (past != i) {
            i = past;
        } else if (script[i] == ';') {
            statements.push_back(script.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < script.size())
        statements.push_back(script.substr(start));
    return statements;
}

// Reads the converted statement's words and backquoted names.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    void Blanks()
    {
        while (m_at < m_text.size()) {
            if (IsSpace(m_text[m_at])) {
                ++m_at;
            } else if (m_text.compare(m_at, 2, "--") == 0) {
                const std::size_t end = m_text.find('\n', m_at);
                m_at = end == std::string_view::npos ? m_text.size() : end + 1;
            } else {
                return;
            }
        }
    }
    bool Word(std::string_view word)
    {
        Blanks();
        if (m_at + word.size() > m_text.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(m_text[m_at + i])) != word[i])
                return false;
        const std::size_t after = m_at + word.size();
        if (after < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[after])) || m_text[after] == '_'))
            return false;
        m_at = after;
        return true;
    }
    bool Char(char c)
    {
        Blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A backquoted name, as written (quotes and doubled quotes kept).
    std::optional<std::string> Name()
    {
        Blanks();
        if (m_at >= m_text.size() || m_text[m_at] != '`')
            return std::nullopt;
        const std::size_t start = m_at;
        for (++m_at; m_at < m_text.size(); ++m_at)
            if (m_text[m_at] == '`') {
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '`')
                    ++m_at;
                else {
                    ++m_at;
                    return std::string(m_text.substr(start, m_at - start));
                }
            }
        return std::nullopt;
    }
    // `a` or `a`.`b`
    std::optional<std::string> QualifiedName()
    {
        std::optional<std::string> name = Name();
        if (!name)
            return std::nullopt;
        if (Char('.')) {
            const std::optional<std::string> second = Name();
            if (!second)
                return std::nullopt;
            *name += "." + *second;
        }
        return name;
    }
    std::optional<std::vector<std::string>> NameList()
    {
        if (!Char('('))
            return std::nullopt;
        std::vector<std::string> names;
        do {
            std::optional<std::string> name = Name();
            if (!name)
                return std::nullopt;
            names.push_back(*name);
        } while (Char(','));
        if (!Char(')'))
            return std::nullopt;
        return names;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

struct ForeignKey {
    std::string table, name, parent;
    std::vector<std::string> columns, referenced;
};

std::optional<ForeignKey> ReadForeignKey(std::string_view statement)
{
    Reader r(statement);
    ForeignKey key;
    if (!r.Word("ALTER") || !r.Word("TABLE"))
        return std::nullopt;
    std::optional<std::string> table = r.QualifiedName();
    if (!table || !r.Word("ADD"))
        return std::nullopt;
    key.table = *table;
    if (r.Word("CONSTRAINT")) {
        std::optional<std::string> name = r.Name();
        if (!name)
            return std::nullopt;
        key.name = *name;
    }
    if (!r.Word("FOREIGN") || !r.Word("KEY"))
        return std::nullopt;
    std::optional<std::vector<std::string>> columns = r.NameList();
    if (!columns || !r.Word("REFERENCES"))
        return std::nullopt;
    std::optional<std::string> parent = r.QualifiedName();
    if (!parent)
        return std::nullopt;
    std::optional<std::vector<std::string>> referenced = r.NameList();
    if (!referenced || referenced->size() != columns->size())
        return std::nullopt;
    key.parent = *parent;
    key.columns = *columns;
    key.referenced = *referenced;
    return key;
}

// A name's text as a literal of the MySQL family's default mode.
std::string Literal(const std::string& quotedName)
{
    std::string text;
    for (std::size_t i = 1; i + 1 < quotedName.size(); ++i) {
        const char c = quotedName[i];
        if (c == '`' && quotedName[i + 1] == '`')
            ++i;
        if (c == '\'' || c == '\\')
            text += c;
        text += c;
    }
    return "'" + text + "'";
}

// The schema's and the table's names of `a`.`b` or `b`, as written.
std::pair<std::string, std::string> SchemaAndTable(const std::string& qualified)
{
    Reader r(qualified);
    std::string first = r.Name().value_or(std::string());
    if (!r.Char('.'))
        return {std::string(), first};
    return {first, r.Name().value_or(std::string())};
}

// A key's anti-join: how many of the child's rows with every column of
// the key set refer to no row of the parent (MATCH SIMPLE, as both sides
// check it: a row with a NULL in any of the key's columns refers to
// nothing), with more conditions on the child's rows.
std::string OrphanCount(const ForeignKey& key, const std::string& more)
{
    std::string join, present;
    for (std::size_t i = 0; i < key.columns.size(); ++i) {
        join += (i ? " AND p." : "p.") + key.referenced[i] + " = c." + key.columns[i];
        present += (i ? " AND c." : "c.") + key.columns[i] + " IS NOT NULL";
    }
    return "SELECT COUNT(*) INTO orphans FROM " + key.table + " c LEFT JOIN " + key.parent + " p ON " + join +
           " WHERE " + present + " AND p." + key.referenced[0] + " IS NULL" + more + ";\n";
}

// One part of a key's anti-join, the part @morvane_part (from 0) of
// @morvane_parts that the client's start sets. Where a column of the rows
// is of an integer type, the parts are equal ranges of its values from the
// least to the greatest, which together hold every row the check reads:
// the first column of the table's primary key (`rowColumn`, NOT NULL, its
// ranges read apart and its least and greatest found in the key), else the
// key's own first column; any other key is checked whole by part 0. A part
// that finds such a row, or runs without its number, fails.
std::string CheckPart(const ForeignKey& key, const std::string& rowColumn)
{
    const auto [schema, table] = SchemaAndTable(key.table);
    std::vector<std::string> splits;
    if (!rowColumn.empty() && rowColumn != key.columns[0])
        splits.push_back(rowColumn);
    splits.push_back(key.columns[0]);
    std::string text = std::string("\nDELIMITER ") + kDelimiter +
                       "\nBEGIN NOT ATOMIC\n  DECLARE lo, hi, width DECIMAL(21,0);\n"
                       "  DECLARE orphans BIGINT DEFAULT 0;\n"
                       "  IF @morvane_parts IS NULL OR @morvane_part IS NULL OR @morvane_part < 0"
                       " OR @morvane_part >= @morvane_parts THEN\n"
                       "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'the part of the check is not set';\n"
                       "  END IF;\n";
    for (std::size_t i = 0; i < splits.size(); ++i) {
        const std::string column = "c." + splits[i];
        text += std::string(i ? "  ELSEIF" : "  IF") +
                " (SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                (schema.empty() ? std::string("DATABASE()") : Literal(schema)) +
                " AND CAST(TABLE_NAME AS BINARY) = CAST(" + Literal(table) +
                " AS BINARY) AND CAST(COLUMN_NAME AS BINARY) = CAST(" + Literal(splits[i]) +
                " AS BINARY)) IN ('tinyint', 'smallint', 'mediumint', 'int', 'bigint') THEN\n"
                "    SELECT MIN(" + column + "), MAX(" + column + ") INTO lo, hi FROM " + key.table + " c;\n"
                "    SET width = FLOOR((hi - lo) / @morvane_parts) + 1;\n"
                "    SET lo = lo + @morvane_part * width;\n    " +
                OrphanCount(key, " AND " + column + " BETWEEN lo AND lo + width - 1");
    }
    return text + "  ELSEIF @morvane_part = 0 THEN\n    " + OrphanCount(key, "") +
           "  END IF;\n"
           "  IF orphans > 0 THEN\n"
           "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rows refer to no row';\n"
           "  END IF;\n"
           "END" + kDelimiter + "\nDELIMITER ;\n";
}

// The key's ALTER, without its blanks and semicolon around it.
std::string AlterText(const std::string& statement)
{
    std::string body = statement;
    while (!body.empty() && (IsSpace(body.back()) || body.back() == ';'))
        body.pop_back();
    std::size_t lead = 0;
    while (lead < body.size() && IsSpace(body[lead]))
        ++lead;
    return body.substr(lead);
}

} // namespace

std::string PrimaryKeyFirstColumn(const std::string& tableScript)
{
    for (const std::string& statement : Statements(tableScript)) {
        // The words PRIMARY KEY outside names, literals and comments.
        for (std::size_t i = 0; i < statement.size(); ++i) {
            const char c = statement[i];
            const std::size_t past = PastQuotedOrComment(statement, i);
            if (past != i) {
                i = past;
            } else if ((c == 'P' || c == 'p') &&
                       (i == 0 || !(std::isalnum(static_cast<unsigned char>(statement[i - 1])) ||
                                    statement[i - 1] == '_'))) {
                Reader r(std::string_view(statement).substr(i));
                if (!r.Word("PRIMARY") || !r.Word("KEY"))
                    continue;
                if (const std::optional<std::vector<std::string>> columns = r.NameList())
                    return columns->front();
            }
        }
    }
    return std::string();
}

MariaDbForeignKeySteps ForeignKeyStepsForMariaDb(const std::string& script, const std::string& rowColumn)
{
    MariaDbForeignKeySteps steps;
    // The keys of other tables are added side by side with these: an
    // ALTER waits for the checks reading its table, however long they
    // take, where a server's shorter lock wait would refuse the key.
    const char* lockWait = "\nSET SESSION lock_wait_timeout = 31536000;\n";
    bool guarded = false;
    for (const std::string& statement : Statements(script)) {
        const std::optional<ForeignKey> key = ReadForeignKey(statement);
        if (!key || statement.find(kDelimiter) != std::string::npos) {
            steps.checked += statement;
            steps.added += statement;
            continue;
        }
        const std::string body = AlterText(statement);
        const std::string name = key->name.empty() ? key->table : key->name;
        if (!guarded) {
            steps.checked += lockWait;
            steps.added += lockWait;
        }
        steps.checked += std::string("\nDELIMITER ") + kDelimiter + "\nBEGIN NOT ATOMIC\n  DECLARE orphans BIGINT;\n  " +
                         OrphanCount(*key, "") +
                         "  IF orphans > 0 THEN\n"
                         "    SET @morvane_fk_refused = CONCAT('foreign key ', LEFT(" + Literal(name) +
                         ", 48), ': ', orphans, ' row(s) refer to no row; the key is not added');\n"
                         "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @morvane_fk_refused;\n"
                         "  END IF;\n"
                         "  SET foreign_key_checks = 0;\n  " + body + ";\n"
                         "END" + kDelimiter + "\nDELIMITER ;\nSET foreign_key_checks = 1;\n";
        steps.parts += CheckPart(*key, rowColumn);
        steps.added += "\nSET foreign_key_checks = 0;\n" + body + ";\nSET foreign_key_checks = 1;\n";
        guarded = true;
    }
    if (!guarded)
        return {script, std::string(), script};
    return steps;
}

std::string CheckedForeignKeysForMariaDb(const std::string& script) { return ForeignKeyStepsForMariaDb(script).checked; }

} // namespace DDL
