// The session statements a batch carries (see the header).
#include "plugin/ScriptSessions.h"

#include <algorithm>
#include <cstring>

namespace scriptbatches {

namespace {

bool SameLetters(const std::string& text, const char* word)
{
    const std::size_t n = std::strlen(word);
    if (text.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i])
            return false;
    }
    return true;
}

// The text of an XML fragment without its tags, its blanks at both ends
// gone (normalize-space of a word the grammar gives as one token).
std::string TextOf(const std::string& xml, std::size_t from, std::size_t to)
{
    std::string text;
    bool inTag = false;
    for (std::size_t i = from; i < to; ++i) {
        if (xml[i] == '<')
            inTag = true;
        else if (xml[i] == '>')
            inTag = false;
        else if (!inTag)
            text += xml[i];
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// The name of the element whose open tag starts at `at`.
std::string TagAt(const std::string& xml, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < xml.size() && xml[end] != ' ' && xml[end] != '>' && xml[end] != '/')
        ++end;
    return xml.substr(at + 1, end - at - 1);
}

// The first element inside the element whose open tag starts at `at`.
std::string FirstChild(const std::string& xml, std::size_t at)
{
    const std::size_t open = xml.find('>', at);
    if (open == std::string::npos || xml[open - 1] == '/')
        return std::string();
    const std::size_t child = xml.find('<', open);
    if (child == std::string::npos || xml[child + 1] == '/')
        return std::string();
    return TagAt(xml, child);
}

struct Word {
    std::string token, text;
};

// The session words of a statement, in order.
std::vector<Word> WordsOf(const std::string& xml)
{
    static const char open[] = "<session_word";
    static const char close[] = "</session_word>";
    std::vector<Word> words;
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const char after = at + std::strlen(open) < xml.size() ? xml[at + std::strlen(open)] : '\0';
        if (after != '>' && after != ' ')
            continue;
        const std::size_t end = xml.find(close, at);
        if (end == std::string::npos)
            break;
        const std::size_t inner = xml.find('>', at);
        words.push_back({FirstChild(xml, at), TextOf(xml, inner + 1, end)});
        at = end;
    }
    return words;
}

// The lines the statement's elements give, first and last.
void LinesOf(const std::string& xml, long& first, long& last)
{
    std::vector<long> lines;
    LinesIn(xml, lines);
    first = last = -1;
    for (const long line : lines) {
        if (first < 0 || line < first)
            first = line;
        last = std::max(last, line);
    }
}

} // namespace

void LinesIn(const std::string& xml, std::vector<long>& lines)
{
    static const char attribute[] = " line=\"";
    for (std::size_t at = xml.find(attribute); at != std::string::npos; at = xml.find(attribute, at + 1)) {
        long line = 0;
        std::size_t i = at + std::strlen(attribute);
        if (i >= xml.size() || xml[i] < '0' || xml[i] > '9')
            continue;
        for (; i < xml.size() && xml[i] >= '0' && xml[i] <= '9'; ++i)
            line = line * 10 + (xml[i] - '0');
        lines.push_back(line);
    }
}

unsigned SetsForCertain(const std::string& xml, unsigned kinds, std::string& database)
{
    database.clear();
    const std::size_t statement = xml.find("<session_statement");
    if (statement == std::string::npos)
        return 0;
    const std::string head = FirstChild(xml, statement);
    unsigned sets = 0;
    // SET [SESSION] SQL_MODE = ..., as the rules read the session's mode:
    // the word SQL_MODE followed by = or :=, not a user variable (@), and
    // no GLOBAL in the statement. Where a call makes the value (its words
    // stand in brackets, apart from the others) the rules read it too;
    // it is not taken as certain here.
    if ((kinds & kSessionMode) && head == "T__SET" && xml.find("<T__LEFT_BRACKET") == std::string::npos &&
        xml.find("<T__REPLACE") == std::string::npos) {
        const std::vector<Word> words = WordsOf(xml);
        bool global = false;
        for (const Word& w : words)
            global = global || SameLetters(w.text, "global");
        for (std::size_t i = 0; !global && i + 1 < words.size(); ++i)
            if (words[i].token == "T__IDENT" && SameLetters(words[i].text, "sql_mode") &&
                (words[i + 1].token == "T__EQ" || words[i + 1].token == "T__ASSIGN") &&
                (i == 0 || words[i - 1].token != "T__AT")) {
                sets |= kSessionMode;
                break;
            }
    }
    // A SET or RESET of search_path: the rules take the last statement
    // among whose words search_path stands.
    if (kinds & kSessionPath)
        for (const Word& w : WordsOf(xml))
            if (SameLetters(w.text, "search_path")) {
                sets |= kSessionPath;
                break;
            }
    // USE db: the database the script is in from there, and one the script
    // uses (whatever it used before); the database is told by its text.
    if ((kinds & kSessionDatabase) && head == "T__USE") {
        const std::size_t id = xml.find("<identifier", statement);
        const std::size_t end = id == std::string::npos ? std::string::npos : xml.find("</identifier>", id);
        if (end != std::string::npos) {
            database = TextOf(xml, id, end);
            if (!database.empty())
                sets |= kSessionDatabase;
        }
    }
    return sets;
}

void SessionsInForce::Add(std::size_t batch, const std::string& xml, unsigned kinds, bool keep)
{
    Entry e;
    e.from = batch;
    e.kinds = kinds;
    LinesOf(xml, e.first, e.last);
    const unsigned sets = SetsForCertain(xml, kinds, e.database);
    if (sets != 0 && e.first >= 0)
        for (Entry& earlier : m_entries)
            for (unsigned k = 0; k < 3; ++k) {
                const unsigned kind = 1u << k;
                if (!(sets & kind) || !(earlier.kinds & kind) || earlier.until[k] != kNone)
                    continue;
                // Only one on an earlier line: the rules order the changes
                // of database by their lines. A USE of any database
                // stands in for the earlier ones: whether the script uses
                // a database is the plan's places' answer.
                if (earlier.last < 0 || earlier.last >= e.first)
                    continue;
                earlier.until[k] = batch;
                earlier.untilLine[k] = e.first;
            }
    e.bytes = xml.size();
    if (keep)
        e.xml = xml;
    m_entries.push_back(std::move(e));
}

bool SessionsInForce::CarriedBy(const Entry& e, std::size_t batch) const
{
    if (e.from >= batch)
        return false;
    for (unsigned k = 0; k < 3; ++k)
        if ((e.kinds & (1u << k)) && (e.until[k] == kNone || batch <= e.until[k]))
            return true;
    return false;
}

bool SessionsInForce::InForceAtOneOf(const Entry& e, const std::vector<long>& lines)
{
    if (e.first < 0)
        return false;
    // A line at or after its first, before the first line of what
    // supersedes it (any line where nothing does).
    const auto at = std::lower_bound(lines.begin(), lines.end(), e.first);
    if (at == lines.end())
        return false;
    for (unsigned k = 0; k < 3; ++k)
        if ((e.kinds & (1u << k)) && (e.until[k] == kNone || *at < e.untilLine[k]))
            return true;
    return false;
}

void SessionsInForce::ForEachCarried(std::size_t batch, std::vector<long> lines,
                                     const std::function<void(const std::string&)>& each) const
{
    std::sort(lines.begin(), lines.end());
    for (const Entry& e : m_entries)
        if (e.from < batch && (CarriedBy(e, batch) || InForceAtOneOf(e, lines)))
            each(e.xml);
}

std::size_t SessionsInForce::Carried(std::size_t batch) const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return CarriedBy(e, batch); }));
}

std::size_t SessionsInForce::CarriedBytes(std::size_t batch) const
{
    std::size_t bytes = 0;
    for (const Entry& e : m_entries)
        if (CarriedBy(e, batch))
            bytes += e.bytes;
    return bytes;
}

} // namespace scriptbatches
