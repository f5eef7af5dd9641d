/*
 * Translates the fixed-column source of a logical file into CREATE VIEW statements, with a unique
 * index where the file is keyed UNIQUE. Init finds the source file and must succeed before Exec,
 * which reads it and passes it on line by line. Line works as a state machine: the last kind of
 * line seen, kept in m_state, decides how a line without a type of its own is read. The handlers
 * collect tables, columns, conditions and keys in members, and createViewBody turns them into SQL,
 * appends it to the output and clears them for the next record format.
 */
#include "project/LTCreator.h"

#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Stands in m_joinSpecs for the start of a JOIN entry, so that createJoin knows which field pairs
// belong to which table.
const char* const kNewTableMarker = "$new_tab_macro$";

// A text made up only of characters of the set gives an empty string. SelectOmit passes "-" to
// strip the continuation sign.
std::string Trim(const std::string& text, const char* set = " \t\r")
{
    std::size_t b = text.find_first_not_of(set);
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(set) - b + 1);
}

std::string TrimLeft(const std::string& text)
{
    std::size_t b = text.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(b);
}

// The text after `open` up to the next ")" (not included); empty when absent.
std::string Between(const std::string& text, const std::string& open)
{
    std::size_t at = text.find(open);
    if (at == std::string::npos)
        return {};
    at += open.size();
    std::size_t close = text.find(')', at);
    return text.substr(at, close == std::string::npos ? std::string::npos : close - at);
}

// From `open` up to and including the next ")".
std::string Through(const std::string& text, const std::string& open)
{
    std::size_t at = text.find(open);
    if (at == std::string::npos)
        return {};
    std::size_t close = text.find(')', at);
    return text.substr(at, close == std::string::npos ? std::string::npos : close - at + 1);
}

// Without a blank or CR the whole text is the word. A text that starts with a blank gives an empty
// word, which is how a line without a name is recognised.
std::string FirstWord(const std::string& text)
{
    return text.substr(0, text.find_first_of(" \r"));
}

// Reads past the end give 0, so callers can test a column without checking the length. Bytes
// outside ASCII become a character that no branch tests for, and so match neither a blank nor a
// type or keyword letter.
char At(const std::string& line, std::size_t at)
{
    if (at >= line.size())
        return 0;
    unsigned char c = static_cast<unsigned char>(line[at]);
    return c >= 0x80 ? '`' : static_cast<char>(c);
}

} // namespace

// m_reverse is read in both directions, so three pairs cover six operators. NL and NG have no
// entry there and are handled in reverseCondition.
LTCreator::LTCreator()
    : m_reverse{{"EQ", "NE"}, {"GE", "LT"}, {"GT", "LE"}},
      // NL (not less) and NG (not greater) read as >= and <=.
      m_operators{{"EQ", " = "}, {"GE", " >= "}, {"GT", " > "}, {"NE", " != "},
                  {"LT", " < "}, {"LE", " <= "}, {"NL", " >= "}, {"NG", " <= "}}
{
}

// Rewrites `folder` into its prepared form for the caller and keeps the path of the chosen file
// for Exec. False means that the name is not acceptable, or that the folder could not be read or
// holds no match; m_sourcePath then stays as it was.
bool LTCreator::Init(Vqe::U8CString& folder, Vqe::U8CString& name)
{
    m_viewName = name;
    folder = Vqe::PrepareDir(folder, true);
    const std::string base = name.str();
    // The name comes from the source's catalogue: it may only name a file
    // of the folder, never reach outside it or match by pattern.
    if (base.empty() || base.find_first_of("/\\") != std::string::npos || base == "." || base == "..")
        return false;
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(folder.str(), error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        std::string file = it->path().filename().string();
        // Accepts the bare name, or the name with a single non-empty extension. For "CUST" that
        // takes "CUST" and "CUST.LF", but not "CUSTOMER.LF", "CUST." or "CUST.LF.old".
        if (file == base ||
            (file.size() > base.size() + 1 && file.compare(0, base.size(), base) == 0 && file[base.size()] == '.' &&
             file.find('.', base.size() + 1) == std::string::npos))
            found.push_back(file);
    }
    if (found.empty())
        return false;
    // The bare name first, then by extension, so the choice never depends
    // on the order the disk lists the folder in.
    std::sort(found.begin(), found.end());
    m_sourcePath = Vqe::U8CString(folder.str() + found.front());
    return true;
}

// False means that the file could not be opened or read, or is empty. True only says that it was
// processed: a source without a usable table still leaves the output empty.
bool LTCreator::Exec()
{
    FILE* file = std::fopen(m_sourcePath.c_str(), "rb");
    if (!file) {
        CLogWrapper::WriteTraceF("\nCan not open logical file %s: %s", m_sourcePath.c_str(), std::strerror(errno));
        return false;
    }
    std::string text;
    char block[65535];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    // The error flag belongs to the stream, so it has to be read before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || text.empty())
        return false;
    Vqe::U8CString source(text);
    processFile(source);
    return true;
}

void LTCreator::processFile(Vqe::U8CString& text)
{
    const std::string& all = text.str();
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? all.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // The end marker is counted too, as this comes before its test, while empty lines are not.
        ++lines;
        if (line.find("E N D  O F  S O U R C E") != std::string::npos)
            break;
        Line(line);
    }
    // A source of three lines or fewer gives no view. m_suffix is set when an earlier record
    // format has already been written, so the last view then gets its record name as well.
    if (lines > 3)
        createViewBody(m_output, m_suffix);
}

// Sorts a line by its type letter, by the first letter of its keyword area and by the state left
// by earlier lines. The order of the branches matters: a continued JFILE list comes first, as its
// file names could otherwise be taken for fields or keywords. A line that fits no branch is
// dropped.
void LTCreator::Line(const std::string& line)
{
    std::size_t a = line.find("A ");
    // Without "A " the form letter is taken to be at index 5, its usual place. The type letter is
    // then at 16, the name at 18 and the keywords at 44, all counted from 0.
    if (a == std::string::npos)
        a = 5;
    const std::size_t nameColumn = a + 13, keywordColumn = a + 39;
    if (line.find("A*") != std::string::npos || line.size() <= nameColumn)
        return;
    // Matters for the fallback column only: where "A " was found, this character is the blank.
    if (At(line, a + 1) == '*')
        return;
    const char nameType = At(line, a + 11);
    const std::string rest = line.substr(nameColumn);
    const std::string name = FirstWord(rest);
    const bool blank = nameType == ' ';
    const bool named = !name.empty();

    if (line.size() > keywordColumn) {
        const char keyword = At(line, keywordColumn);
        const std::string keywordArea = line.substr(keywordColumn);
        // Join lines count only after a JFILE has been seen, since m_join is set there.
        const bool joinLine = (m_jfileContinues || keyword == 'J') && m_join;
        if (blank && m_jfileContinues && m_join && (m_state == 'J' || m_state == 'R')) {
            // A continued JFILE list goes on whatever its next file is
            // called, a name starting with J included.
            JoinLine(rest);
            m_state = 'J';
        } else if (blank && keyword == 'U' && m_state == 0) {
            // UNIQUE is accepted only before the first record line. Moving the state off 0 ends
            // that phase.
            if (rest.find("UNIQUE") != std::string::npos) {
                m_unique = true;
                m_state = ' ';
            }
        } else if (blank && m_state == 'R' && m_basedOn.empty() && keyword == 'P') {
            PFile(rest, line, nameColumn, nameType);
        } else if (blank && (m_state == 0 || m_state == 'R') && keyword == 'J') {
            JFile(rest);
            m_state = 'R';
        } else if (blank && m_state == 'S') {
            // The state stays 'S', so further lines without a type letter add to the same
            // selection.
            SelectOmit(name, rest, keywordArea, keyword, nameType);
            m_state = 'S';
        } else if (blank && (m_state == 'J' || m_state == 'R') && joinLine) {
            JoinLine(rest);
            m_state = 'J';
        } else if (blank && (m_state == 'J' || m_state == 'R') && named) {
            Field(name, rest, keywordArea, keyword);
            m_state = 'R';
        } else if (nameType == 'R' && keyword == 'P') {
            PFile(rest, line, nameColumn, nameType);
        } else if (nameType == 'R' && keyword == 'J') {
            JFile(rest);
            m_state = 'R';
        } else if (nameType == 'J' && (m_state == 'J' || m_state == 'R') && joinLine) {
            JoinLine(rest);
            m_state = 'J';
        } else if (nameType == 'S' || nameType == 'O') {
            SelectOmit(name, rest, keywordArea, keyword, nameType);
            // Select and omit share one state; the difference between them is settled inside
            // SelectOmit by the type letter.
            m_state = 'S';
        } else if (nameType == 'K' && m_unique) {
            // Keys are collected only for a unique file, because they are used for nothing but the
            // index.
            Key(name, keywordArea, keyword);
            m_state = 'K';
        }
        return;
    }
    // Lines that end before the keyword area can give just a name: a column, a key, or a record
    // whose PFILE follows on a later line.
    if (blank && named && (m_state == 'J' || m_state == 'R')) {
        m_columns.push_back(Trim(name));
        m_state = 'R';
    } else if (nameType == 'K' && m_unique) {
        m_keyFields.push_back(name);
        m_state = 'K';
    } else if (nameType == 'R' && m_basedOn.empty()) {
        m_state = 'R';
    }
}

void LTCreator::PFile(const std::string& rest, const std::string& line, std::size_t nameColumn, char nameType)
{
    if (rest.find("PFILE(") != std::string::npos) {
        if (!m_basedOn.empty()) {
            // A second PFILE starts another record format. The finished one has to be written
            // before the fields below change, as createViewBody reads the old table and record
            // name and then clears them.
            createViewBody(m_output, true);
            // Set after the first flush and not cleared again, so the final view in processFile
            // also carries its record name.
            m_suffix = true;
        }
        m_basedOn = Trim(Between(rest, "PFILE("));
        m_recordName = FirstWord(line.substr(nameColumn));
    }
    m_state = nameType;
}

void LTCreator::JFile(const std::string& rest)
{
    std::size_t at = rest.find("JFILE(");
    if (at == std::string::npos)
        return;
    m_join = true;
    // 6 is the length of "JFILE(", so the list starts right after the bracket.
    at += 6;
    std::size_t close = rest.find(')', at);
    if (close != std::string::npos) {
        m_joinFiles = Trim(rest.substr(at, close - at));
        return;
    }
    // No closing bracket means that the list goes on. "JFILE(A B +" keeps "A B ", and the blank
    // left at the end does no harm, as createJoin skips empty names.
    std::size_t plus = rest.find('+', at);
    m_joinFiles = rest.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
    m_jfileContinues = true;
}

// Has two uses: while a JFILE list is open it appends more file names, and afterwards it records
// the join lines as a flat list of markers and field pairs.
void LTCreator::JoinLine(const std::string& rest)
{
    if (m_jfileContinues) {
        // Every continuation line is taken: a line ending in "+" continues
        // the list on the next one, as the first did.
        std::string area = rest.size() > 26 ? rest.substr(26) : std::string();
        std::size_t close = area.find(')');
        std::string part;
        if (close != std::string::npos) {
            part = Trim(area.substr(0, close));
            m_jfileContinues = false;
        } else {
            part = Trim(area.substr(0, area.find('+')));
        }
        if (!part.empty())
            m_joinFiles += " " + part;
        return;
    }
    // A JFLD keeps its two field names as one text, such as "CUSNO CUSTNO", while a JOIN leaves
    // just the marker.
    if (rest.find("JFLD(") != std::string::npos)
        m_joinSpecs.push_back(Between(rest, "JFLD("));
    else if (rest.find("JOIN(") != std::string::npos)
        m_joinSpecs.push_back(kNewTableMarker);
}

void LTCreator::Field(const std::string& name, const std::string& rest, const std::string& keywordArea, char keyword)
{
    if (rest.find("SST(") != std::string::npos) {
        // The "==" separates the source part from the new name until createColumnsPart reads it:
        // SST(PHONE 1 3) on a line named AREA is stored as "PHONE 1 3==AREA".
        m_columns.push_back(Between(rest, "SST(") + "==" + name);
    } else if (rest.find("RENAME(") != std::string::npos) {
        // RENAME names the physical file's field; the logical file shows it
        // under the name of the line.
        m_columns.push_back(Trim(Between(rest, "RENAME(")) + " as " + name);
    } else if (keyword != ' ') {
        std::size_t close = keywordArea.find(')');
        std::string text = close == std::string::npos ? std::string() : keywordArea.substr(0, close + 1);
        // A TEXT keyword only describes the field, so the name alone is kept. Other keywords go in
        // front of the name, up to their closing bracket.
        m_columns.push_back(text.find("TEXT(") == std::string::npos ? text + " " + name : name);
    } else {
        m_columns.push_back(name);
    }
}

// Collects conditions and their fields in two lists that are matched by index. For a VALUES list
// spread over lines, the field is stored when the list opens and the condition when it closes, so
// the two still meet at the same index.
void LTCreator::SelectOmit(const std::string& name, const std::string& rest, const std::string& keywordArea,
                           char keyword, char nameType)
{
    const bool comp = rest.find("COMP(") != std::string::npos || rest.find("CMP(") != std::string::npos;
    const bool range = rest.find("RANGE(") != std::string::npos;
    const bool values = rest.find("VALUES(") != std::string::npos;
    // While a list is open, a line without a comparison keyword of its own belongs to it.
    if (m_valuesPending && !comp && !range && !values) {
        if (keyword == ' ')
            return;
        std::size_t close = keywordArea.find(')');
        if (close == std::string::npos) {
            // The continuation sign is removed after the outer blanks, and a second trim then
            // takes the blanks that stood before it: "'C' -" becomes "'C'".
            std::string part = Trim(Trim(keywordArea), "-");
            part = Trim(part);
            if (!part.empty())
                m_pendingValues = Trim(m_pendingValues) + " " + part;
            return;
        }
        std::string part = Trim(keywordArea.substr(0, close + 1));
        // The parts make one VALUES text again: "VALUES('A' 'B'" and "'C')" become "VALUES('A' 'B'
        // 'C')".
        m_conditions.push_back(Trim(m_pendingValues) + " " + part);
        m_valuesPending = false;
        m_pendingValues.clear();
        return;
    }

    std::string field = name;
    // A line with ALL and no field has no condition to add.
    if (field.empty() && rest.find("ALL") != std::string::npos)
        return;
    // The connective is stored in front of the field, so createConditionsPart only has to string
    // the parts together. The first condition gets none; a later line without a type letter gives
    // " AND QTY", one with a letter " OR QTY".
    if (!m_conditions.empty() || m_valuesPending)
        field = (nameType == ' ' ? " AND " : " OR ") + field;

    std::string condition;
    if (comp) {
        condition = Trim(Through(rest, rest.find("COMP(") != std::string::npos ? "COMP(" : "CMP("));
        // An omitted comparison is turned into its opposite, as the view's WHERE names the rows to
        // keep.
        if (nameType == 'O')
            reverseCondition(condition);
    } else if (range) {
        condition = Trim(Through(rest, "RANGE("));
    } else if (values) {
        std::size_t at = rest.find("VALUES(");
        const std::size_t keywordInRest = 26;
        // The closing bracket is looked for from the keyword column on. If it is missing, the list
        // is left open for the lines that follow.
        if (rest.find(')', std::min(keywordInRest, rest.size())) != std::string::npos) {
            condition = Trim(Through(rest, "VALUES("));
        } else {
            std::size_t dash = rest.find('-', at);
            m_pendingValues = rest.substr(at, dash == std::string::npos ? std::string::npos : dash - at);
            m_valuesPending = true;
            m_conditionFields.push_back(field);
            return;
        }
    } else if (keyword != ' ') {
        std::size_t close = keywordArea.find(')');
        condition = keywordArea.substr(0, close == std::string::npos ? std::string::npos : close + 1);
    } else {
        return;
    }
    m_conditions.push_back(condition);
    m_conditionFields.push_back(field);
}

void LTCreator::Key(const std::string& name, const std::string& keywordArea, char keyword)
{
    std::string key = name;
    if (keyword != ' ') {
        std::string word = FirstWord(keywordArea);
        // SIGNED says how a key is compared and is left out of the index. DESCEND is kept here and
        // shortened by createUniqueIdx.
        if (word.find("SIGNED") == std::string::npos)
            key += " " + word;
    }
    m_keyFields.push_back(key);
}

// Replaces the operator of a comparison with its negation, in place: "COMP(GT 5)" becomes "COMP(LE
// 5)". CMP is spelled COMP afterwards, and a text too short to hold an operator gets no other
// change.
void LTCreator::reverseCondition(std::string& condition) const
{
    condition = ReplaceAll(std::move(condition), "CMP(", "COMP(");
    std::size_t at = condition.find("COMP(");
    if (at == std::string::npos)
        return;
    std::string after = TrimLeft(condition.substr(at + 5));
    if (after.size() < 2)
        return;
    std::string keyword = after.substr(0, 2);
    bool replaced = false;
    for (const auto& [one, other] : m_reverse) {
        if (keyword == one) {
            keyword = other;
            replaced = true;
            // Leaving the loop is required: the keyword now equals `other`, and the next test
            // would turn it straight back.
            break;
        }
        if (keyword == other) {
            keyword = one;
            replaced = true;
            break;
        }
    }
    // The negations of "not less" and "not greater".
    if (!replaced && keyword == "NL")
        keyword = "LT";
    else if (!replaced && keyword == "NG")
        keyword = "GT";
    condition = "COMP(" + keyword + after.substr(2);
}

// Joins the columns with commas and expands those that Field marked with "==". "PHONE 1 3==AREA"
// has its blanks turned into commas and becomes "SUBSTRING(PHONE,1,3) AREA".
Vqe::U8CString LTCreator::createColumnsPart(const std::vector<std::string>& columns) const
{
    std::string text;
    for (const std::string& column : columns) {
        if (!text.empty())
            text += ", ";
        std::size_t mark = column.find("==");
        if (mark == std::string::npos) {
            text += column;
            continue;
        }
        std::string part = column.substr(0, mark);
        std::replace(part.begin(), part.end(), ' ', ',');
        text += "SUBSTRING(" + part + ") " + column.substr(mark + 2);
    }
    return Vqe::U8CString(text);
}

// Combines the file list with the flat list from JoinLine. For files "A B C" and the list marker,
// "X Y", marker, "X Z", the result is A, then JOIN B on X = Y, then JOIN C on X = Z.
Vqe::U8CString LTCreator::createJoin(const std::string& joinFiles, std::vector<std::string> specs) const
{
    std::vector<std::string> files;
    for (std::size_t at = 0; at < joinFiles.size();) {
        std::size_t blank = joinFiles.find(' ', at);
        std::string file = joinFiles.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        // Repeated blanks in the list give empty names, which are skipped so that no JOIN without
        // a table is written.
        if (!file.empty())
            files.push_back(file);
        if (blank == std::string::npos)
            break;
        at = blank + 1;
    }
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Steps over the marker that opens this table's group. The first file usually uses up the
        // first marker, which leaves the field pairs in place for the second file.
        if (next < specs.size() && specs[next] == kNewTableMarker)
            ++next;
        if (i == 0) {
            text = files[i];
            continue;
        }
        text += "\nJOIN " + files[i];
        bool first = true;
        for (; next < specs.size() && specs[next] != kNewTableMarker; ++next) {
            std::string spec = specs[next];
            // Doubled blanks are narrowed first, because the next step turns every blank left into
            // an equals sign.
            spec = ReplaceAll(std::move(spec), "  ", " ");
            spec = ReplaceAll(std::move(spec), " ", " = ");
            text += (first ? " on " : " and ") + spec;
            first = false;
        }
    }
    return Vqe::U8CString(text);
}

// Writes each condition behind its field, which already holds the connective. "COMP(GT 5)" for QTY
// becomes "QTY > 5". The branches test for keywords in the text, and whatever matches none is
// written as it is after the field.
Vqe::U8CString LTCreator::createConditionsPart(const std::vector<std::string>& conditions,
                                               const std::vector<std::string>& fields) const
{
    std::string text;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        std::string condition = conditions[i];
        // A condition without a matching field gets an empty one instead of reading past the list.
        const std::string field = i < fields.size() ? fields[i] : std::string();
        if (condition.find("CMP(") != std::string::npos || condition.find("COMP(") != std::string::npos) {
            std::string inner = TrimLeft(Between(condition, "("));
            std::string keyword = inner.substr(0, 2), op = keyword;
            // A word that is not in the table is left in place as its own operator, since `op`
            // starts out as the keyword.
            for (const auto& [word, sql] : m_operators)
                if (word == keyword) {
                    op = sql;
                    break;
                }
            text += field + op + TrimLeft(inner.size() > 2 ? inner.substr(2) : std::string());
        } else if (condition.find("RANGE('") != std::string::npos) {
            std::string inner = Between(condition, "RANGE(");
            // For quoted bounds only the blank between two quotes is replaced, so blanks inside a
            // bound survive: 'A B' 'F' becomes 'A B' AND 'F'. That is why this case is tested
            // before the unquoted one.
            inner = ReplaceAll(std::move(inner), "' '", "' AND '");
            text += field + " between " + inner;
        } else if (condition.find("RANGE(") != std::string::npos) {
            std::string inner = Between(condition, "RANGE(");
            // Unquoted bounds hold no blanks of their own, so the blank between them can become
            // AND: "1 9" gives "1 AND 9".
            inner = ReplaceAll(std::move(inner), " ", " AND ");
            text += field + " between " + inner;
        } else if (condition.find("VALUES(") != std::string::npos) {
            std::string inner = Between(condition, "VALUES(");
            // The same distinction as for ranges: 'A' 'B' becomes 'A', 'B' by the quotes, and 1 2
            // becomes 1, 2 by the blank.
            if (inner.find('\'') != std::string::npos)
                inner = ReplaceAll(std::move(inner), "' '", "', '");
            else
                inner = ReplaceAll(std::move(inner), " ", ", ");
            text += field + " IN (" + inner + ")";
        } else {
            text += field + " " + condition;
        }
    }
    return Vqe::U8CString(text);
}

Vqe::U8CString LTCreator::createUniqueIdx(const std::vector<std::string>& keys) const
{
    std::string text = " (";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string key = keys[i];
        // Turns the source's keyword into the SQL one, so the keys "CUSNO" and "ORDDAT DESCEND"
        // give " (CUSNO, ORDDAT DESC)".
        key = ReplaceAll(std::move(key), "DESCEND", "DESC");
        text += (i ? ", " : "") + key;
    }
    return Vqe::U8CString(text + ")");
}

// Appends one view, and its index if keys were collected, to `out`, then clears the collected
// parts. With neither a join nor a physical file it returns before writing or clearing anything.
void LTCreator::createViewBody(Vqe::U8CString& out, bool withSuffix)
{
    if (!m_join && m_basedOn.empty())
        return;
    std::string name = m_viewName.str();
    std::string text;
    if (withSuffix) {
        // With a suffix, view CUST and record R1 give CUST_R1, which keeps the views of one source
        // apart. The blank line is added only between statements, not at the start of the output.
        name += "_" + m_recordName;
        if (!out.IsEmpty())
            text = "\n\n";
    }
    // No listed fields means that the logical file shows all fields of its physical file.
    text += "CREATE VIEW " + name + " as SELECT " + (m_columns.empty() ? std::string("*") : createColumnsPart(m_columns).str());
    text += "\nFROM " + (m_join ? createJoin(m_joinFiles, m_joinSpecs).str() : m_basedOn);
    if (!m_conditions.empty())
        text += "\nWHERE " + createConditionsPart(m_conditions, m_conditionFields).str();
    text += "\n;";
    if (!m_keyFields.empty()) {
        // A unique keyed logical file keeps its physical file's records
        // unique by the keys: the index belongs on that file, as a view
        // cannot carry one.
        const std::string table = m_join ? name : m_basedOn;
        text += "\n\n\nCREATE UNIQUE INDEX " + name + "_idx on " + table + createUniqueIdx(m_keyFields).str() + "\n;";
    }
    // The text is complete at this point, so the members can be emptied. Doing it earlier would
    // lose the names and keys used above.
    clearParams();
    out = Vqe::U8CString(out.str() + text);
}

// Resets what belongs to one record format. The view name, the source path, the output so far and
// m_suffix stay, because they apply to the whole source.
void LTCreator::clearParams()
{
    m_basedOn.clear();
    m_recordName.clear();
    m_joinFiles.clear();
    m_joinSpecs.clear();
    m_columns.clear();
    m_conditions.clear();
    m_conditionFields.clear();
    m_keyFields.clear();
    m_state = 0;
    m_unique = false;
    m_join = false;
    m_jfileContinues = false;
    m_valuesPending = false;
    m_pendingValues.clear();
}
