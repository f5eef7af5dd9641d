#include "reading/scripts/DumpFiles.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace reading {

namespace {

bool IsWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A reader of statements' heads: it skips blanks and comments, reads words
// and names, and finds a statement's end outside strings, names, comments and
// dollar quotes, as either family writes them.
class Scanner {
public:
    Scanner(const std::string& text, bool mySql) : m_text(text), m_mySql(mySql) {}

    bool AtEnd() const { return m_at >= m_text.size(); }
    std::size_t At() const { return m_at; }
    void Seek(std::size_t at) { m_at = at; }

    void SkipBlanks()
    {
        const std::size_t n = m_text.size();
        while (m_at < n) {
            const char c = m_text[m_at];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_at;
            } else if ((c == '-' && m_at + 1 < n && m_text[m_at + 1] == '-') || (m_mySql && c == '#')) {
                const std::size_t end = m_text.find('\n', m_at);
                m_at = end == std::string::npos ? n : end + 1;
            } else if (c == '/' && m_at + 1 < n && m_text[m_at + 1] == '*' &&
                       !(m_mySql && m_at + 2 < n && m_text[m_at + 2] == '!')) {
                const std::size_t end = m_text.find("*/", m_at + 2);
                m_at = end == std::string::npos ? n : end + 2;
            } else if (c == '/' && m_at + 2 < n && m_text[m_at + 1] == '*' && m_text[m_at + 2] == '!') {
                // A versioned comment's statement is read as the server
                // reads it: its number and its end are blanks here.
                m_at += 3;
                while (m_at < n && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
                    ++m_at;
            } else {
                return;
            }
        }
    }

    // The next word in lower case, or empty where a name or a sign stands.
    std::string Word()
    {
        SkipBlanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsWordChar(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        return Lower(m_text.substr(start, m_at - start));
    }

    // Whether the next word is `word`; it is taken where it is.
    bool Take(const char* word)
    {
        const std::size_t start = m_at;
        if (Word() == word)
            return true;
        m_at = start;
        return false;
    }

    // A name of dotted parts, quoted or bare: its loose form (quotes gone,
    // bare parts in lower case) and as written.
    bool Name(std::string& loose, std::string& shown)
    {
        SkipBlanks();
        loose.clear();
        const std::size_t start = m_at;
        const std::size_t n = m_text.size();
        for (;;) {
            if (m_at >= n)
                return false;
            const char c = m_text[m_at];
            if (c == '"' || c == '`') {
                std::string part;
                std::size_t j = m_at + 1;
                for (; j < n; ++j) {
                    if (m_text[j] == c) {
                        if (j + 1 < n && m_text[j + 1] == c) {
                            part += c;
                            ++j;
                            continue;
                        }
                        break;
                    }
                    part += m_text[j];
                }
                if (j >= n)
                    return false;
                // The MySQL family compares table names without case.
                loose += m_mySql ? Lower(part) : part;
                m_at = j + 1;
            } else if (IsWordChar(static_cast<unsigned char>(c))) {
                const std::size_t from = m_at;
                while (m_at < n && IsWordChar(static_cast<unsigned char>(m_text[m_at])))
                    ++m_at;
                loose += Lower(m_text.substr(from, m_at - from));
            } else {
                return false;
            }
            if (m_at < n && m_text[m_at] == '.') {
                loose += '.';
                ++m_at;
                continue;
            }
            shown = m_text.substr(start, m_at - start);
            return !loose.empty();
        }
    }

    // On to the statement's end (after its delimiter), counting the groups
    // of values at its top level after a VALUES word, where asked.
    void ToEnd(const std::string& delimiter, std::uint64_t* groups)
    {
        const std::size_t n = m_text.size();
        int depth = 0;
        bool afterValues = false;
        while (m_at < n) {
            const char c = m_text[m_at];
            if (c == '\'' || c == '"' || c == '`') {
                SkipQuoted(c);
                continue;
            }
            if (c == '-' && m_at + 1 < n && m_text[m_at + 1] == '-') {
                const std::size_t end = m_text.find('\n', m_at);
                m_at = end == std::string::npos ? n : end;
                continue;
            }
            if (c == '/' && m_at + 1 < n && m_text[m_at + 1] == '*' && !(m_mySql && m_at + 2 < n && m_text[m_at + 2] == '!')) {
                const std::size_t end = m_text.find("*/", m_at + 2);
                m_at = end == std::string::npos ? n : end + 2;
                continue;
            }
            if (c == '$' && !m_mySql && SkipDollarQuoted())
                continue;
            if (m_text.compare(m_at, delimiter.size(), delimiter) == 0 && depth <= 0) {
                m_at += delimiter.size();
                return;
            }
            if (c == '(') {
                if (depth == 0 && afterValues && groups)
                    ++*groups;
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (groups && depth == 0 && !afterValues && (c == 'v' || c == 'V') &&
                       (m_at == 0 || !IsWordChar(static_cast<unsigned char>(m_text[m_at - 1])))) {
                std::size_t end = m_at;
                while (end < n && IsWordChar(static_cast<unsigned char>(m_text[end])))
                    ++end;
                const std::string word = Lower(m_text.substr(m_at, end - m_at));
                afterValues = word == "values" || word == "value";
                m_at = end;
                continue;
            }
            ++m_at;
        }
    }

    // The rows of a COPY ... FROM stdin: its lines up to a line `\.`.
    std::uint64_t CopyRows()
    {
        const std::size_t n = m_text.size();
        std::size_t line = m_text.find('\n', m_at);
        if (line == std::string::npos) {
            m_at = n;
            return 0;
        }
        std::uint64_t rows = 0;
        m_at = line + 1;
        while (m_at < n) {
            std::size_t end = m_text.find('\n', m_at);
            if (end == std::string::npos)
                end = n;
            std::string_view row(m_text.data() + m_at, end - m_at);
            if (!row.empty() && row.back() == '\r')
                row.remove_suffix(1);
            m_at = std::min(n, end + 1);
            if (row == "\\.")
                break;
            ++rows;
        }
        return rows;
    }

    // A MySQL-family DELIMITER line: the rest of its line is the delimiter.
    std::string RestOfLine()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
        std::size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos)
            end = m_text.size();
        std::string rest = m_text.substr(m_at, end - m_at);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
            rest.pop_back();
        m_at = end;
        return rest;
    }

private:
    void SkipQuoted(char quote)
    {
        const std::size_t n = m_text.size();
        // A backslash escapes in the MySQL family's strings and in
        // PostgreSQL's E'' strings.
        const bool escapes =
            quote != '`' && (m_mySql || (quote == '\'' && m_at > 0 && (m_text[m_at - 1] == 'E' || m_text[m_at - 1] == 'e') &&
                                         (m_at < 2 || !IsWordChar(static_cast<unsigned char>(m_text[m_at - 2])))));
        std::size_t j = m_at + 1;
        for (; j < n; ++j) {
            const char c = m_text[j];
            if (c == '\\' && escapes) {
                ++j;
                continue;
            }
            if (c == quote) {
                if (j + 1 < n && m_text[j + 1] == quote) {
                    ++j;
                    continue;
                }
                break;
            }
        }
        m_at = std::min(n, j + 1);
    }

    bool SkipDollarQuoted()
    {
        const std::size_t n = m_text.size();
        std::size_t j = m_at + 1;
        while (j < n && (std::isalnum(static_cast<unsigned char>(m_text[j])) || m_text[j] == '_'))
            ++j;
        if (j >= n || m_text[j] != '$' || (m_at > 0 && IsWordChar(static_cast<unsigned char>(m_text[m_at - 1]))))
            return false;
        const std::string tag = m_text.substr(m_at, j + 1 - m_at);
        const std::size_t end = m_text.find(tag, j + 1);
        m_at = end == std::string::npos ? n : end + tag.size();
        return true;
    }

    const std::string& m_text;
    bool m_mySql;
    std::size_t m_at = 0;
};

// The last dotted part of a loose name.
std::string LastPart(const std::string& loose)
{
    const std::size_t dot = loose.rfind('.');
    return dot == std::string::npos ? loose : loose.substr(dot + 1);
}

// Whether the statement at `at` of a pg_dump file is one of its post-data
// section, by its head: ALTER TABLE (or DOMAIN) ... ADD CONSTRAINT (a key,
// a foreign key, a check kept apart), CREATE [UNIQUE] INDEX, ALTER INDEX
// ... ATTACH PARTITION, CREATE [CONSTRAINT] TRIGGER, CREATE EVENT TRIGGER,
// CREATE RULE, CREATE POLICY, CREATE STATISTICS, ALTER TABLE ... ENABLE
// ROW LEVEL SECURITY, REFRESH MATERIALIZED VIEW, ALTER PUBLICATION. Names
// are read as names, so that no name makes another statement one of them
// (pg_dump's pre-data ALTER TABLE ... ALTER COLUMN, ATTACH PARTITION, OWNER
// TO are not).
bool PgDumpPostDataStatement(const std::string& text, std::size_t at)
{
    Scanner scan(text, false);
    scan.Seek(at);
    std::string loose, shown;
    const std::string first = scan.Word();
    if (first == "create") {
        scan.Take("unique");
        if (scan.Take("index") || scan.Take("trigger") || scan.Take("rule") || scan.Take("policy") ||
            scan.Take("statistics"))
            return true;
        return (scan.Take("constraint") || scan.Take("event")) && scan.Take("trigger");
    }
    if (first == "refresh")
        return scan.Take("materialized");
    if (first != "alter")
        return false;
    if (scan.Take("publication"))
        return true;
    const bool index = scan.Take("index");
    if (!index && !scan.Take("table") && !scan.Take("domain"))
        return false;
    scan.Take("only") || (scan.Take("if") && scan.Take("exists"));
    scan.Take("only");
    if (!scan.Name(loose, shown))
        return false;
    if (index)
        return scan.Take("attach");
    if (scan.Take("add"))
        return scan.Take("constraint");
    return scan.Take("enable") && scan.Take("row");
}

// The start of the comment lines (pg_dump's header of an entry) and blank
// lines just before the statement at `at`, not before `from`.
std::size_t WithItsHeader(const std::string& text, std::size_t from, std::size_t at)
{
    std::size_t line = text.rfind('\n', at == 0 ? 0 : at - 1);
    line = line == std::string::npos || line < from ? from : line + 1;
    while (line > from) {
        const std::size_t previousEnd = line - 1;  // its line feed
        std::size_t previous = previousEnd == 0 ? std::string::npos : text.rfind('\n', previousEnd - 1);
        previous = previous == std::string::npos ? 0 : previous + 1;
        if (previous < from)
            break;
        std::size_t k = previous;
        while (k < previousEnd && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r'))
            ++k;
        if (k != previousEnd && text.compare(k, 2, "--") != 0)
            break;
        line = previous;
    }
    return line;
}

} // namespace

DumpFileTables TablesOfDumpFile(const std::string& text, bool mySqlFamily)
{
    DumpFileTables tables;
    // The dump tools name themselves in their first lines.
    const std::string head = text.substr(0, 2048);
    tables.dumpTool = head.find("-- PostgreSQL database dump") != std::string::npos ||
                      head.find("-- MariaDB dump") != std::string::npos || head.find("-- MySQL dump") != std::string::npos;
    const bool pgDump = !mySqlFamily && head.find("-- PostgreSQL database dump") != std::string::npos;
    Scanner scan(text, mySqlFamily);
    std::string delimiter = ";";
    const auto noted = [&](const std::string& loose, const std::string& shown) {
        tables.shown.emplace(loose, shown);
    };
    while (true) {
        // Where the statement before ends.
        const std::size_t previousEnd = scan.At();
        scan.SkipBlanks();
        if (scan.AtEnd())
            break;
        const std::size_t start = scan.At();
        if (pgDump && tables.postData == std::string::npos && PgDumpPostDataStatement(text, start))
            tables.postData = WithItsHeader(text, previousEnd, start);
        // A client's command (psql's \connect) is its line.
        if (text[start] == '\\') {
            scan.RestOfLine();
            continue;
        }
        const std::string first = scan.Word();
        std::string loose, shown;
        std::uint64_t rows = 0;
        bool copy = false;
        if (mySqlFamily && first == "delimiter") {
            delimiter = scan.RestOfLine();
            if (delimiter.empty())
                delimiter = ";";
            continue;
        }
        if (first == "create") {
            scan.Take("or") && scan.Take("replace");
            scan.Take("temporary") || scan.Take("temp") || scan.Take("unlogged");
            if (scan.Take("table")) {
                scan.Take("if") && scan.Take("not") && scan.Take("exists");
                if (scan.Name(loose, shown)) {
                    tables.creates.push_back(loose);
                    noted(loose, shown);
                }
            } else {
                scan.Take("unique");
                if (scan.Take("index")) {
                    scan.Take("concurrently");
                    if (!scan.Take("on")) {
                        scan.Take("if") && scan.Take("not") && scan.Take("exists");
                        scan.Name(loose, shown);
                        scan.Take("on");
                    }
                    scan.Take("only");
                    if (scan.Name(loose, shown)) {
                        tables.mentions.insert(loose);
                        noted(loose, shown);
                    }
                }
            }
        } else if (first == "alter") {
            if (scan.Take("table")) {
                scan.Take("only") || (scan.Take("if") && scan.Take("exists"));
                scan.Take("only");
                if (scan.Name(loose, shown)) {
                    tables.mentions.insert(loose);
                    noted(loose, shown);
                }
            }
        } else if (first == "insert" || first == "replace") {
            scan.Take("low_priority") || scan.Take("delayed") || scan.Take("high_priority");
            scan.Take("ignore");
            scan.Take("into");
            if (scan.Name(loose, shown)) {
                noted(loose, shown);
                scan.ToEnd(delimiter, &rows);
                tables.fills[loose] += rows;
                continue;
            }
        } else if (first == "copy") {
            if (scan.Name(loose, shown)) {
                noted(loose, shown);
                copy = true;
            }
        }
        scan.ToEnd(delimiter, nullptr);
        if (copy) {
            // Only a COPY from the script's own lines has rows in it.
            const std::size_t head = start;
            const std::string statement = Lower(text.substr(head, scan.At() - head));
            if (statement.find("stdin") != std::string::npos)
                tables.fills[loose] += scan.CopyRows();
            else
                tables.fills.emplace(loose, 0);
        }
    }
    return tables;
}

DumpRole RoleOf(const DumpFileTables& tables)
{
    if (!tables.creates.empty())
        return DumpRole::Creates;
    if (!tables.fills.empty())
        return DumpRole::Loads;
    return DumpRole::After;
}

namespace {

// The file other than `self` that creates the table, or npos.
std::size_t CreatorOf(const std::vector<DumpFileTables>& files, const std::string& table, std::size_t self)
{
    for (std::size_t i = 0; i < files.size(); ++i)
        if (i != self && std::find(files[i].creates.begin(), files[i].creates.end(), table) != files[i].creates.end())
            return i;
    const std::string last = LastPart(table);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (i != self)
            for (const std::string& created : files[i].creates)
                if (LastPart(created) == last)
                    return i;
    return std::string::npos;
}

// The files that create each table, by its whole loose name and by its
// last part, each list in the run's order: asked of every table each file
// names, the files' lists walked whole cost the script's tables for each of
// them (a script of 40,000 tables and their ALTER TABLEs spent most of a
// second there). They answer as CreatorOf does.
class Creators {
public:
    explicit Creators(const std::vector<DumpFileTables>& files)
    {
        for (std::size_t i = 0; i < files.size(); ++i)
            for (const std::string& created : files[i].creates) {
                Add(m_whole[created], i);
                Add(m_last[LastPart(created)], i);
            }
    }
    // The file other than `self` that creates the table, or npos.
    std::size_t Of(const std::string& table, std::size_t self) const
    {
        for (const std::size_t i : Files(m_whole, table))
            if (i != self)
                return i;
        for (const std::size_t i : Files(m_last, LastPart(table)))
            if (i != self)
                return i;
        return std::string::npos;
    }
    bool Creates(std::size_t file, const std::string& table) const
    {
        const std::vector<std::size_t>& files = Files(m_whole, table);
        return std::find(files.begin(), files.end(), file) != files.end();
    }

private:
    using Index = std::unordered_map<std::string, std::vector<std::size_t>>;
    static void Add(std::vector<std::size_t>& files, std::size_t file)
    {
        if (files.empty() || files.back() != file)
            files.push_back(file);
    }
    static const std::vector<std::size_t>& Files(const Index& index, const std::string& name)
    {
        static const std::vector<std::size_t> none;
        const auto found = index.find(name);
        return found == index.end() ? none : found->second;
    }
    Index m_whole, m_last;
};

} // namespace

bool CreatedByAny(const std::vector<DumpFileTables>& files, const std::string& table)
{
    return CreatorOf(files, table, std::string::npos) != std::string::npos;
}

std::vector<std::vector<std::size_t>> DumpsOfFiles(const std::vector<DumpFileTables>& files)
{
    std::vector<std::size_t> parent(files.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto root = [&](std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    const Creators creators(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::set<std::string> named = files[i].mentions;
        for (const auto& [table, rows] : files[i].fills)
            named.insert(table);
        for (const std::string& table : named) {
            if (creators.Creates(i, table))
                continue;
            const std::size_t creator = creators.Of(table, i);
            if (creator != std::string::npos)
                parent[root(i)] = root(creator);
        }
    }
    std::map<std::size_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < files.size(); ++i)
        groups[root(i)].push_back(i);
    std::vector<std::vector<std::size_t>> dumps;
    for (auto& [first, members] : groups) {
        if (members.size() < 2)
            continue;
        std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            return static_cast<int>(RoleOf(files[a])) < static_cast<int>(RoleOf(files[b]));
        });
        dumps.push_back(members);
    }
    std::sort(dumps.begin(), dumps.end());
    return dumps;
}

std::string FirstCreatedTable(const std::string& sql)
{
    const DumpFileTables tables = TablesOfDumpFile(sql, true);
    if (tables.creates.empty())
        return std::string();
    // The name as the server knows it: a --tab file names its table alone.
    const std::string shown = tables.shown.at(tables.creates.front());
    std::string name;
    bool quoted = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c == '`') {
            if (quoted && i + 1 < shown.size() && shown[i + 1] == '`') {
                name += '`';
                ++i;
                continue;
            }
            quoted = !quoted;
            continue;
        }
        if (c == '.' && !quoted)
            name.clear();
        else
            name += c;
    }
    return name;
}

std::size_t ColumnsOfFirstCreatedTable(const std::string& sql)
{
    Scanner scan(sql, true);
    std::size_t open = std::string::npos;
    while (open == std::string::npos) {
        scan.SkipBlanks();
        if (scan.AtEnd())
            return 0;
        if (sql[scan.At()] == '\\') {
            scan.RestOfLine();
            continue;
        }
        std::string loose, shown;
        if (scan.Word() == "create") {
            scan.Take("temporary");
            if (scan.Take("table")) {
                scan.Take("if") && scan.Take("not") && scan.Take("exists");
                if (scan.Name(loose, shown)) {
                    scan.SkipBlanks();
                    if (!scan.AtEnd() && sql[scan.At()] == '(')
                        open = scan.At();
                }
            }
        }
        if (open == std::string::npos)
            scan.ToEnd(";", nullptr);
    }
    // Each definition in the brackets that begins with a back-quoted name
    // is a column's (keys and constraints begin with a word).
    std::size_t columns = 0;
    int depth = 0;
    bool itemStart = true;
    const std::size_t n = sql.size();
    for (std::size_t i = open; i < n; ++i) {
        const char c = sql[i];
        if (c == '`' || c == '\'' || c == '"') {
            if (c == '`' && depth == 1 && itemStart)
                ++columns;
            itemStart = false;
            for (++i; i < n; ++i) {
                if (sql[i] == '\\' && c != '`') {
                    ++i;
                } else if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (c == '(') {
            ++depth;
            itemStart = depth == 1;
            continue;
        }
        if (c == ')' && --depth == 0)
            break;
        itemStart = c == ',' && depth == 1;
    }
    return columns;
}

std::string TabFileFormProblem(const std::string& data, std::size_t columns)
{
    // The rows as the reader splits them: at each line feed and tab that
    // no backslash escapes.
    std::size_t rows = 0, rowsEndingInCr = 0;
    // Of each column, the rows whose field stands in quotes, and those
    // whose field is no NULL (\\N, or the word NULL that an enclosing
    // form writes bare).
    std::vector<std::size_t> enclosed(columns, 0), valued(columns, 0);
    std::vector<char> quoteOf(columns, 0);
    std::size_t at = 0;
    const std::size_t n = data.size();
    while (at < n) {
        ++rows;
        std::size_t fields = 0;
        bool endOfRow = false;
        while (!endOfRow) {
            const std::size_t start = at;
            while (at < n && data[at] != '\t' && data[at] != '\n')
                at += data[at] == '\\' && at + 1 < n ? 2 : 1;
            const std::size_t end = std::min(at, n);
            endOfRow = at >= n || data[at] == '\n';
            if (endOfRow && end > start && data[end - 1] == '\r')
                ++rowsEndingInCr;
            const std::size_t width = end - start - (endOfRow && end > start && data[end - 1] == '\r' ? 1 : 0);
            const std::string_view field(data.data() + start, width);
            if (fields < columns && field != "\\N" && field != "NULL")
                ++valued[fields];
            const char first = width >= 2 ? data[start] : 0;
            if (fields < columns && (first == '"' || first == '\'') && data[start + width - 1] == first &&
                (quoteOf[fields] == 0 || quoteOf[fields] == first)) {
                quoteOf[fields] = first;
                ++enclosed[fields];
            }
            ++fields;
            if (at < n)
                ++at;
        }
        if (fields != columns)
            return "its row " + std::to_string(rows) + " holds " + std::to_string(fields) +
                   " field(s) apart by tabs where the table has " + std::to_string(columns) +
                   " column(s) (fields terminated otherwise than by a tab, or lines otherwise than by a line feed)";
    }
    if (rows > 0 && rowsEndingInCr == rows)
        return "its lines end in a carriage return and a line feed (lines terminated otherwise than by a line feed)";
    for (std::size_t k = 0; k < columns; ++k)
        if (valued[k] > 0 && enclosed[k] == valued[k])
            return "the fields of its column " + std::to_string(k + 1) + " stand in quotes on every row (fields "
                   "enclosed by " + std::string(1, quoteOf[k]) + ")";
    return std::string();
}

std::string TabRowsAsInserts(const std::string& data, const std::string& table, std::uint64_t& rows)
{
    // About this many bytes of values an INSERT: a long run of rows is cut
    // into statements of its own, as mariadb-dump's extended INSERTs are.
    constexpr std::size_t kStatementBytes = 256 * 1024;
    std::string head = "INSERT INTO `";
    for (char c : table)
        head += c == '`' ? std::string("``") : std::string(1, c);
    head += "` VALUES ";
    std::string out;
    out.reserve(data.size() + data.size() / 4 + head.size());
    rows = 0;
    std::size_t statementStart = std::string::npos;
    std::size_t at = 0;
    const std::size_t n = data.size();
    while (at < n) {
        // One row: its fields up to a line feed that no backslash escapes.
        if (statementStart == std::string::npos) {
            statementStart = out.size();
            out += head;
        } else {
            out += ',';
        }
        out += '(';
        bool firstField = true;
        bool endOfRow = false;
        while (!endOfRow) {
            std::string value;
            bool null = false;
            const std::size_t fieldStart = at;
            for (;;) {
                if (at >= n) {
                    endOfRow = true;
                    break;
                }
                const char c = data[at];
                if (c == '\t') {
                    ++at;
                    break;
                }
                if (c == '\n') {
                    ++at;
                    endOfRow = true;
                    break;
                }
                if (c == '\\' && at + 1 < n) {
                    const char e = data[at + 1];
                    at += 2;
                    switch (e) {
                    case '0': value += '\0'; break;
                    case 'b': value += '\b'; break;
                    case 'n': value += '\n'; break;
                    case 'r': value += '\r'; break;
                    case 't': value += '\t'; break;
                    case 'Z': value += '\x1A'; break;
                    case 'N':
                        if (at - fieldStart == 2)
                            null = true;
                        else
                            value += 'N';
                        break;
                    default: value += e; break;
                    }
                    continue;
                }
                value += c;
                ++at;
            }
            // `\N` alone is NULL; with more after it, it is text.
            if (null && !value.empty()) {
                null = false;
                value.insert(0, 1, 'N');
            }
            if (!firstField)
                out += ',';
            firstField = false;
            if (null) {
                out += "NULL";
                continue;
            }
            out += '\'';
            for (const char c : value) {
                switch (c) {
                case '\0': out += "\\0"; break;
                case '\'': out += "\\'"; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\x1A': out += "\\Z"; break;
                default: out += c; break;
                }
            }
            out += '\'';
        }
        out += ')';
        ++rows;
        if (out.size() - statementStart >= kStatementBytes || at >= n) {
            out += ";\n";
            statementStart = std::string::npos;
        }
    }
    if (statementStart != std::string::npos)
        out += ";\n";
    return out;
}

} // namespace reading
