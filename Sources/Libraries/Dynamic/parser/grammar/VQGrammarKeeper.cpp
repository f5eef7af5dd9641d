/*
 * Builds grammar data files from generated parser and scanner sources, and loads such files back.
 * The write side scans a source for array heads, token numbers or start conditions, constants and
 * the action switch, and writes what it finds as .dat files under a destination prefix. The read
 * side turns tables into heap arrays and text into maps. The two sides meet in their formats: a
 * table is a 32-bit count followed by its 32-bit entries, and an action line is a rule number
 * followed by action names and arguments. Apart from constant name lists, the methods share no
 * state.
 */
#include "grammar/VQGrammarKeeper.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <strings.h>

#include "runtime/rules/Compressor.h"
#include "support/ParserError.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

namespace vqparser {

// Names are matched as prefixes and the first hit wins, so a longer name must stand before its own
// prefix: CREATE_NODE_WITH_ERROR before CREATE_NODE, TOKEN_ACTIONE before TOKEN_ACTION. A name
// added here also needs an entry in ActionArity, or CreateActionsMap refuses the file that
// contains it.
const char* const VQDBGrammarKeeper::seekingTokens[32] = {
    "BRACKETS_ACTION", "IF_BRACKETS_ACTION", "PATTERNS_ACTION", "PATTERN_ACTION", "IFSTRCMP_ACTION",
    "GET_FIRST_IF_CPP_DIRECTIVE_PARSE_ON", "STRING_ACTION", "CODE_ACTION", "SelecTokenByAPISourceDBVal",
    "yylexerptr->yybegin", "CREATE_NODE_WITH_ERROR", "CREATE_NODE", "TOKEN_ACTIONE", "ColoringFunc",
    "TOKEN_ACTION", "strtmp.Format", "yytext", "TEXT_ACTION", "BEGIN", "EMPTY", "SQL_REDUCED", "strcpy",
    "yylexerptr->yybegin", "CPY_TOKEN_ACTION", "ACTION_BY_OPTION", "TOKEN_INDENT_ACTION", "STACK_ACTION",
    "SET_CONDITION", "CONDITIONAL_BEGIN", "CONDITIONAL_TOKEN_ACTION", "yy_push_state", "yy_pop_state",
};

// Each name serves twice: as the array name searched for after "yy" or "yy_" in the source, and as
// the stem of the .dat file written. The search is case-sensitive.
const char* const VQDBGrammarKeeper::tableFilesLexer[8] = {
    "accept", "base", "chk", "def", "NUL_trans", "nxt", "rule_can_match_eol", "acclist",
};

const char* const VQDBGrammarKeeper::tableFilesParser[10] = {
    "translate", "defact", "defgoto", "table", "pgoto", "pact", "check", "r1", "r2", "stos",
};

namespace {

// Action names of the actions file with their numbers of arguments; -1 marks
// the quoted-format form of "strtmp.Format".
const std::map<std::string, int>& ActionArity()
{
    // Built once, on the first call. A number here must match what SaveActionsToFile writes for
    // the action: in "CREATE_NODE a b EMPTY c", a count of 3 for CREATE_NODE would swallow EMPTY
    // as an argument and then take c for an action name.
    static const std::map<std::string, int> arity = {
        {"CREATE_NODE", 2}, {"CREATE_NODE_WITH_ERROR", 3}, {"EMPTY", 1}, {"SQL_REDUCED", 1},
        {"BEGIN", 1}, {"ColoringFunc", 1}, {"strtmp.Format", -1}, {"TOKEN_ACTION", 1},
        {"TOKEN_ACTIONE", 2}, {"CPY_TOKEN_ACTION", 2}, {"yytext", 1}, {"TEXT_ACTION", 1},
        {"strcpy", 2}, {"CODE_ACTION", 3}, {"SelecTokenByAPISourceDBVal", 3}, {"IFSTRCMP_ACTION", 3},
        {"GET_FIRST_IF_CPP_DIRECTIVE_PARSE_ON", 2}, {"BRACKETS_ACTION", 1}, {"IF_BRACKETS_ACTION", 1},
        {"STRING_ACTION", 1}, {"PATTERNS_ACTION", 2}, {"PATTERN_ACTION", 2}, {"yylexerptr->yybegin", 1},
        {"ACTION_BY_OPTION", 5}, {"TOKEN_INDENT_ACTION", 0}, {"STACK_ACTION", 2}, {"SET_CONDITION", 1},
        {"CONDITIONAL_BEGIN", 3}, {"CONDITIONAL_TOKEN_ACTION", 4}, {"yy_push_state", 1}, {"yy_pop_state", 0},
    };
    return arity;
}

// Walks the "NAME value" entries of a defines or const file (separated by
// blanks and line ends) and hands each name with its value text to visit.
template <typename Visit>
void ForEachNameValue(const std::string& text, Visit visit)
{
    // "YYFINAL 12" followed by a line "YYTABLE_NINF -5" gives visit("YYFINAL", "12") and
    // visit("YYTABLE_NINF", "-5"). A name ends at a blank and not at a line end, so each name must
    // be followed by a blank and its value.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\n'))
            ++i;
        if (i >= n)
            break;
        const size_t ns = i;
        while (i < n && text[i] != ' ')
            ++i;
        const std::string name = text.substr(ns, i - ns);
        while (i < n && text[i] == ' ')
            ++i;
        const size_t vs = i;
        while (i < n && !std::strchr(" \t\r\n", text[i]))
            ++i;
        visit(name, text.substr(vs, i - vs));
    }
}

bool StartsNoCase(const char* p, const char* end, const char* word)
{
    const size_t n = std::strlen(word);
    // The length is compared first, so a word longer than the rest of the text is a plain
    // mismatch.
    return static_cast<size_t>(end - p) >= n && strncasecmp(p, word, n) == 0;
}

size_t FindNoCase(const std::string& text, const char* word, size_t from)
{
    const size_t n = std::strlen(word);
    if (n == 0)
        return from;
    // The bound i + n <= size keeps the comparison inside the text; a start too close to the end,
    // or past it, gives npos.
    for (size_t i = from; i + n <= text.size(); ++i)
        if (strncasecmp(text.data() + i, word, n) == 0)
            return i;
    return std::string::npos;
}

bool PathExists(const std::string& path)
{
    // The error_code overload does not throw for a path that cannot be examined; such a path
    // counts as absent. A directory counts as present.
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    return !ec && st.type() != std::filesystem::file_type::not_found && st.type() != std::filesystem::file_type::none;
}

// Reads up to length bytes; ZFile may deliver a long request in parts.
long ReadFully(ZFile& file, void* buffer, size_t length)
{
    auto* out = static_cast<char*>(buffer);
    size_t total = 0;
    while (total < length) {
        const int n = file.Read(out + total, length - total);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    // A result below length means that the data ended early; the caller decides whether that is an
    // error.
    return static_cast<long>(total);
}

template <typename T>
T* ReadTable(const std::string& path, size_t& count)
{
    // The file holds a 32-bit count and then that many 32-bit entries, in the byte order of the
    // machine that wrote it. The 16 bytes of 3, 5, -3, 7 load as the entries 5, -3, 7 with count
    // 3. The caller owns the array and frees it with delete[]; the count itself is not part of it.
    ZFile file;
    // A file that exists but cannot be opened is reported like a short one:
    // the engines index their tables without checks, so a missing table
    // must never reach them.
    if (!file.Open(path))
        ThrowParserError("\nVQParser ERROR: Could not construct a table from file: " + path);
    uint32_t raw = 0;
    const long head = ReadFully(file, &raw, sizeof raw);
    if (head < 0)
        ThrowParserError("\nVQParser ERROR: Could not construct a table from file: " + path);
    // A file without any bytes is an empty table and not an error. The pointer is still non-null
    // and must be freed like the others.
    if (head == 0) {
        count = 0;
        return new T[0];
    }
    if (head != static_cast<long>(sizeof raw))
        ThrowParserError("\nVQParser ERROR: Could not construct a table from file: " + path);
    // A negative count of a signed table is a damaged header like any
    // other, not an allocation that fails.
    if (std::numeric_limits<T>::is_signed && static_cast<int32_t>(raw) < 0)
        ThrowParserError("\nVQParser ERROR: Could not construct a table from file: " + path);
    // A count whose byte size does not fit a signed 32-bit number is outside
    // the format; refusing it keeps a corrupt header from asking for gigabytes.
    if (raw >= (1u << 29))
        ThrowParserError("\nVQParser ERROR: Could not construct a table from file: " + path);
    count = raw;
    T* table = new T[count];
    const long want = static_cast<long>(count * sizeof(T));
    const long got = count ? ReadFully(file, table, count * sizeof(T)) : 0;
    // A file shorter than its count promises is refused. The array has no owner yet, so it is
    // freed before the error is raised.
    if (got != want) {
        delete[] table;
        count = 0;
        ThrowParserError("\nVQParser ERROR: Could not construct a table from file: " + path);
    }
    return table;
}

const char* SkipChars(const char* p, const char* set)
{
    // strchr also finds the terminating zero of set, so *p must be tested first; otherwise the
    // loop would run past the end of the text.
    while (*p && std::strchr(set, *p))
        ++p;
    return p;
}

template <typename T>
std::vector<T> ParseItems(const char* p)
{
    // Slot 0 is reserved for the count, which is known only after the last item. A null text gives
    // just this slot, holding 0.
    std::vector<T> out(1, 0);
    if (!p)
        return out;
    for (;;) {
        p = SkipChars(p, "\n\r\t,'\"{ ");
        if (!*p)
            break;
        // Looks one character back, so p must not be the start of a buffer. SaveTablesToFile
        // passes the position after an opening brace, where the character before it exists.
        const bool quoted = p[-1] == '"';
        const char* stop = quoted ? "\"" : "\n\r\t/ ,}";
        const char* e = p;
        while (*e && !std::strchr(stop, *e))
            ++e;
        // Generated items are short; a longer one is cut to the 2047
        // characters that a number could ever need.
        std::string item(p, std::min<size_t>(static_cast<size_t>(e - p), 2047));
        // Signed items are read as decimal. Unsigned items use base 0, so "0x1F" gives 31, and a
        // leading 0 means octal.
        if (std::numeric_limits<T>::is_signed)
            out.push_back(static_cast<T>(static_cast<int32_t>(std::strtoll(item.c_str(), nullptr, 10))));
        else
            out.push_back(static_cast<T>(static_cast<uint32_t>(std::strtoull(item.c_str(), nullptr, 0))));
        p = e;
        // Closing braces are counted while the separators after an item are skipped. In "5, -3, 7
        // };" the comma after 5 leaves the count at 0 and parsing goes on; the brace after 7 makes
        // it 1 and ends the table before the semicolon.
        int braces = 0;
        while (*p && std::strchr("\n\r\t,'\"{} ", *p)) {
            if (*p == '}')
                ++braces;
            ++p;
        }
        if (braces == 1 || braces == 2 || !*p)
            break;
    }
    // Slot 0 itself is not counted: the items 5, -3, 7 give the vector 3, 5, -3, 7, which is the
    // layout ReadTable expects.
    out[0] = static_cast<T>(out.size() - 1);
    return out;
}

// Writes a parsed table (element 0 is the count) as one gzip file; false
// when the file could not be written completely.
template <typename T>
bool WriteTable(const std::string& path, std::vector<T>& table)
{
    // The count goes out together with the entries, so even an empty table has 4 bytes. That keeps
    // the 0 which CompressBinary returns on failure from being equal to bytes.
    const size_t bytes = table.size() * sizeof(T);
    return CompressBinary(path, table.data(), bytes) == bytes;
}

} // namespace

// Returns 0 on success and -1 on failure. The data is read into a local string and swapped in at
// the end, so content keeps its old value on failure. Binary mode keeps line ends as they are in
// the file.
int VQDBGrammarKeeper::ReadFromFile(std::string& content, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return -1;
    in.seekg(0, std::ios::beg);
    std::string data(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(data.data(), size))
        return -1;
    content.swap(data);
    return 0;
}

int VQDBGrammarKeeper::WriteToFile(const std::string& content, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return -1;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    // A full disk shows only at the write or the close: the file is then
    // incomplete and must not pass as written.
    return out ? 0 : -1;
}

// Looks at the file name alone, after the last slash or backslash, and is case-sensitive:
// "Lexer/SqlParser.cpp" is a parser source, "SqlLexer.cpp" a scanner source. The answer selects
// the table names, labels and define format used by the Save methods, so renaming a source can
// change how it is read.
bool VQDBGrammarKeeper::IsFileLexer(const std::string& path)
{
    const size_t sep = path.find_last_of("\\/");
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    return name.find("Lexer") != std::string::npos;
}

std::string VQDBGrammarKeeper::GetTableNames(const std::string& path)
{
    std::string names;
    if (IsFileLexer(path)) {
        // The names are joined with '|', and SaveTablesToFile splits them at the same character,
        // so a table name must not contain it.
        for (const char* n : tableFilesLexer)
            names += (names.empty() ? "" : "|") + std::string(n);
    } else {
        for (const char* n : tableFilesParser)
            names += (names.empty() ? "" : "|") + std::string(n);
    }
    return names;
}

int VQDBGrammarKeeper::TableNinfRemap(const int* table, unsigned count)
{
    // Starting from 0 means that the result is never positive: 3, -7, 2 gives -7, while a table
    // without negative entries, or an empty one, gives 0.
    int low = 0;
    for (unsigned i = 0; i < count; ++i)
        low = std::min(low, table[i]);
    return low;
}

long VQDBGrammarKeeper::GetConstant(const std::string& text, const std::string& name, long fallback)
{
    // The name must match exactly. When it occurs more than once the last entry wins, because the
    // walk goes through the whole text; without a match the fallback stays.
    long value = fallback;
    ForEachNameValue(text, [&](const std::string& key, const std::string& valueText) {
        if (key == name)
            value = std::strtol(valueText.c_str(), nullptr, 10);
    });
    return value;
}

int VQDBGrammarKeeper::GetFinalStateNum(const std::string& text)
{
    // A missing YYFINAL and a failure while reading both give 0, so the result alone does not tell
    // them apart from a real state 0.
    try {
        return static_cast<int>(GetConstant(text, "YYFINAL", 0));
    } catch (...) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: GetFinalStateNum(): %s", Vqe::CurrentExceptionText().c_str());
        return 0;
    }
}

// count receives the number of entries, and the caller owns the returned array.
int* VQDBGrammarKeeper::GetBinaryTableFromFile(const std::string& path, size_t& count)
{
    return ReadTable<int>(path, count);
}

unsigned int* VQDBGrammarKeeper::GetBinaryTableFromFileUnsigned(const std::string& path, size_t& count)
{
    return ReadTable<unsigned int>(path, count);
}

// Packs two results into one number: the low 32 bits hold the largest value, and bit 32 tells that
// some name has the value 0. With A 0 and B 3 the result is 0x100000003. Without the flag, a
// define of 0 could not be told from no defines, as largest starts at 0.
uint64_t VQDBGrammarKeeper::CreateDefinesMap(const std::string& text, DefinesMap& defines)
{
    int32_t largest = 0;
    bool zero = false;
    try {
        ForEachNameValue(text, [&](const std::string& name, const std::string& valueText) {
            const int value = static_cast<int>(std::strtol(valueText.c_str(), nullptr, 10));
            if (value == 0)
                zero = true;
            largest = std::max(largest, value);
            // A repeated name keeps its last value, while largest may still come from an earlier
            // one. Entries are added to whatever the map already holds.
            defines[name] = value;
        });
    } catch (...) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: CreateDefinesMap(): %s", Vqe::CurrentExceptionText().c_str());
    }
    return static_cast<uint32_t>(largest) | (zero ? (uint64_t{1} << 32) : 0);
}

// The map owns its rule maps, and these own their argument lists. A null rule map is skipped, and
// the null list of a NULL_ACTION entry is harmless because deleting null does nothing. Clearing at
// the end leaves no pointer to freed memory, so a second call is harmless too.
void VQDBGrammarKeeper::FreeActionsMap(ActionsMap& actions)
{
    for (auto& [rule, map] : actions) {
        if (!map)
            continue;
        for (auto& [key, args] : *map)
            delete args;
        delete map;
    }
    actions.clear();
}

// Reads one rule per line: its number, a blank, then actions with their arguments. "12 CREATE_NODE
// a b EMPTY c" gives rule 12 the entries "CREATE_NODE#0" with a, b and "EMPTY#0" with c. The
// number of words taken for an action comes from ActionArity. Errors are raised as exceptions;
// rules stored before that stay in actions and are released with FreeActionsMap.
void VQDBGrammarKeeper::CreateActionsMap(const std::string& text, ActionsMap& actions)
{
    const auto isWhite = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        while (i < n && isWhite(text[i]))
            ++i;
        if (i >= n)
            break;
        const size_t ns = i;
        while (i < n && !isWhite(text[i]))
            ++i;
        const int rule = static_cast<int>(std::strtol(text.substr(ns, i - ns).c_str(), nullptr, 10));
        // i is at the separator.
        auto* ruleMap = new RuleActions;
        // Hands ruleMap over to actions, which owns it from then on. If a rule number occurs
        // twice, the later line replaces the earlier one, whose lists are freed first through a
        // temporary map.
        auto store = [&]() {
            auto it = actions.find(rule);
            if (it != actions.end()) {
                ActionsMap old{{rule, it->second}};
                FreeActionsMap(old);
                it->second = ruleMap;
            } else {
                actions[rule] = ruleMap;
            }
        };
        // A number with nothing behind it, as "7" or "7 " at a line end, is a rule without
        // actions. It still gets an entry, so a lookup finds the rule; the null list marks that
        // there are no arguments.
        if (i >= n || text[i] == '\n' || i + 1 >= n || text[i + 1] == '\n') {
            (*ruleMap)["NULL_ACTION"] = nullptr;
            store();
            // Steps over the line end, or over the one blank and the line end behind it.
            i += (i < n && text[i] == '\n') ? 1 : 2;
            continue;
        }
        ++i;
        for (;;) {
            while (i < n && (text[i] == ' ' || text[i] == '\n'))
                ++i;
            if (i >= n)
                break;
            const size_t ws = i;
            while (i < n && !isWhite(text[i]))
                ++i;
            if (i == ws || i >= n)
                break;
            const std::string name = text.substr(ws, i - ws);
            const auto found = ActionArity().find(name);
            if (found == ActionArity().end()) {
                CLogWrapper::WriteTraceF("\nUnknown function: %s", name.c_str());
                ActionsMap partial{{rule, ruleMap}};
                FreeActionsMap(partial);
                // Dropping the rest of the file silently would load a grammar
                // that quietly mis-scans: refuse it instead.
                ThrowParserError("\nVQParser ERROR: Unknown function: " + name);
            }
            auto* args = new ArgumentList;
            // The quoted form needs its own reading, since its format text may contain blanks. For
            // strtmp.Format "a %s" - x y the two arguments are the format text with its opening
            // quote but without the closing one, and x y. The rest of the line is consumed, so no
            // other action can follow on it.
            if (found->second < 0) {
                const size_t q1 = text.find('"', i);
                const size_t eol = text.find('\n', i);
                if (q1 != std::string::npos && (eol == std::string::npos || q1 < eol)) {
                    const size_t q2 = text.find('"', q1 + 1);
                    const size_t qe = q2 == std::string::npos ? n : q2;
                    args->push_back(text.substr(q1, qe - q1));
                    size_t d = text.find('-', qe);
                    const size_t le = text.find('\n', qe);
                    if (d != std::string::npos && (le == std::string::npos || d < le)) {
                        while (d < n && (text[d] == '-' || text[d] == ' '))
                            ++d;
                        const size_t end = text.find('\n', d);
                        args->push_back(text.substr(d, (end == std::string::npos ? n : end) - d));
                        i = end == std::string::npos ? n : end;
                    } else {
                        // Without a dash on the same line the second argument is empty, which
                        // keeps the list at two entries.
                        args->push_back(std::string());
                        i = le == std::string::npos ? n : le;
                    }
                } else {
                    i = eol == std::string::npos ? n : eol;
                }
            } else {
                // An argument ends at a blank or a line end. If the line ends early, the remaining
                // arguments become empty strings, so the list has exactly as many entries as the
                // arity says.
                for (int a = 0; a < found->second; ++a) {
                    while (i < n && text[i] == ' ')
                        ++i;
                    const size_t as = i;
                    while (i < n && text[i] != ' ' && text[i] != '\n')
                        ++i;
                    args->push_back(text.substr(as, i - as));
                }
            }
            // The number keeps repeated actions of one rule apart: two EMPTY actions become
            // "EMPTY#0" and "EMPTY#1". The index is printed as one byte, so 256 keys exist per
            // name; past "#255" the numbers would start over, and the loop stops there.
            unsigned index = 0;
            char key[300];
            do {
                std::snprintf(key, sizeof key, "%s#%hhu", name.c_str(), static_cast<unsigned char>(index));
                ++index;
            } while (ruleMap->count(key) && index < 256);
            if (ruleMap->count(key)) {
                // args is not in the rule map yet and must be freed by itself; the rule map has
                // not been stored either and is freed through a temporary map.
                delete args;
                ActionsMap partial{{rule, ruleMap}};
                FreeActionsMap(partial);
                ThrowParserError("\nVQParser ERROR: Too many actions " + name + " in rule " + std::to_string(rule));
            }
            (*ruleMap)[key] = args;
            while (i < n && text[i] == ' ')
                ++i;
            // The line end closes the rule. Going round again would skip it and take the number of
            // the next rule for an action name.
            if (i >= n || text[i] == '\n')
                break;
        }
        store();
    }
}

// The plain file wins over the archived one, whose name has an underscore added: "actions.dat"
// becomes "actions.dat_". A plain file that exists but cannot be read is an error and does not
// fall back to the archive.
std::string GetDatFile(const std::string& archiveFolder, const std::string& plainFolder, const std::string& name)
{
    const std::string plain = plainFolder + "/" + name;
    std::string content;
    if (PathExists(plain)) {
        if (VQDBGrammarKeeper::ReadFromFile(content, plain) != 0)
            ThrowParserError("\nVQParser ERROR: File not found: " + plain);
        return content;
    }
    const std::string archived = archiveFolder + "/" + name + "_";
    std::string packed;
    if (VQDBGrammarKeeper::ReadFromFile(packed, archived) != 0)
        ThrowParserError("\nVQParser ERROR: File not found: " + archived);
    // A damaged archive unpacks to nothing; loading it as an empty file
    // would leave the grammar without actions or symbols.
    if (Compressor().ResourceUnarchive(packed, content) == 0)
        ThrowParserError("\nVQParser ERROR: Could not unpack file: " + archived);
    return content;
}

// Uses the same search order as GetDatFile but returns the path without opening the file. The
// content may therefore still be packed, which is the case when the path ends in the added
// underscore.
std::string GetDatFilePath(const std::string& archiveFolder, const std::string& plainFolder, const std::string& name)
{
    const std::string plain = plainFolder + "/" + name;
    if (PathExists(plain))
        return plain;
    const std::string archived = archiveFolder + "/" + name + "_";
    if (PathExists(archived))
        return archived;
    ThrowParserError("\nVQParser ERROR: File not found: " + archived);
}

// ---------------------------------------------------------------- writer

int VQDBGrammarKeeper::GetTType(const std::string& name)
{
    // SaveTablesToFile tests for 2 alone: those tables are parsed as unsigned, and the results 0
    // and 1 both lead to signed parsing. The names with result 2 match the tables that yyParser
    // holds as unsigned int, so a change of type has to be made in both places.
    if (name == "tname" || name == "rline" || name == "toknum")
        return 0;
    if (name == "r1" || name == "r2" || name == "stos" || name == "defact" || name == "translate")
        return 2;
    return 1;
}

std::vector<int> VQDBGrammarKeeper::GetFileTable(const char* items)
{
    return ParseItems<int>(items);
}

std::vector<unsigned int> VQDBGrammarKeeper::GetFileTableUnsigned(const char* items)
{
    return ParseItems<unsigned int>(items);
}

// Writes one file per table found and returns 0, also when the source has none. destination is
// used as a prefix with no separator added, so a folder must end with one: "out/" and "pact" give
// "out/pact.dat". Files written before a failure stay in place.
int VQDBGrammarKeeper::SaveTablesToFile(std::string source, std::string destination)
{
    std::string text;
    if (ReadFromFile(text, source) != 0) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: Can't read file: %s, error: %d", source.c_str(), errno);
        return -1;
    }
    try {
        // The array heads are "yy", an optional "_", a table name, "[" with
        // an optional size, "] =". Generated sources are large and the heads
        // simple, so they are found by a plain scan instead of a pattern.
        std::vector<std::string> names;
        {
            // Splits the joined list again. The last name has no '|' behind it, and substr with
            // npos then takes the rest.
            const std::string list = GetTableNames(source);
            size_t s = 0;
            while (s <= list.size()) {
                const size_t e = list.find('|', s);
                names.push_back(list.substr(s, e == std::string::npos ? std::string::npos : e - s));
                if (e == std::string::npos)
                    break;
                s = e + 1;
            }
        }
        size_t pos = 0;
        for (;;) {
            // Earliest "yy" [ "_" ] name "[" digits "] =" at or after pos.
            size_t best = std::string::npos, bestEnd = 0;
            std::string bestName;
            // Both "yypact[] =" and "yy_accept[120] =" are accepted. The bracket must follow the
            // name directly, so "def" does not match "yy_default[", and a use such as
            // "yypact[state]" fails because only digits may stand in the brackets.
            for (size_t at = text.find("yy", pos); at != std::string::npos; at = text.find("yy", at + 1)) {
                size_t p = at + 2;
                if (p < text.size() && text[p] == '_')
                    ++p;
                for (const auto& name : names) {
                    if (text.compare(p, name.size(), name) != 0)
                        continue;
                    size_t q = p + name.size();
                    if (q >= text.size() || text[q] != '[')
                        continue;
                    ++q;
                    while (q < text.size() && std::isdigit(static_cast<unsigned char>(text[q])))
                        ++q;
                    if (text.compare(q, 3, "] =") != 0)
                        continue;
                    best = at;
                    bestEnd = q + 3;
                    bestName = name;
                    break;
                }
                if (best != std::string::npos)
                    break;
            }
            if (best == std::string::npos)
                return 0;
            // The values start at the first brace after the head. Without one there is nothing
            // more to extract, and the tables already written count as the result.
            const size_t brace = text.find('{', bestEnd);
            if (brace == std::string::npos)
                return 0;
            const std::string path = destination + bestName + ".dat";
            bool complete;
            if (GetTType(bestName) == 2) {
                // c_str gives the terminating zero that ParseItems needs to stop at if the closing
                // brace is absent. The position after the brace also satisfies its look at the
                // previous character.
                auto table = GetFileTableUnsigned(text.c_str() + brace + 1);
                complete = WriteTable(path, table);
            } else {
                auto table = GetFileTable(text.c_str() + brace + 1);
                complete = WriteTable(path, table);
            }
            if (!complete) {
                // An incomplete table file would load as a corrupt grammar:
                // the build step must fail, not report success.
                CLogWrapper::WriteTrace("\nVQGrammarKeeper: SaveTablesToFile(): Unknown error");
                CLogWrapper::WriteTraceF("\nVQParser ERROR: Failed to write a file: %s", path.c_str());
                return -1;
            }
            // Going on behind the brace keeps the same head from being found again.
            pos = brace + 1;
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: SaveTablesToFile(): %s", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

namespace {

// The token numbers of a parser's header: "NAME = 12" of its token
// enumeration, one "NAME 12" line each; false without the enumeration.
bool ParserDefines(const std::string& src, std::string& out)
{
    // The body ends at the first closing brace after the keyword. If either is absent, the
    // function reports failure and SaveDefinesToFile writes nothing.
    const size_t head = src.find("enum yytokentype");
    if (head == std::string::npos)
        return false;
    const size_t close = src.find('}', head);
    if (close == std::string::npos)
        return false;
    // "([\w\d]+ )= (\d+)" over the enumeration body.
    const size_t begin = head + std::strlen("enum yytokentype");
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // Looks for " = " and then works in both directions. In "SELECT = 258," it walks back to the S
    // and forward over the digits, giving the line "SELECT 258". The bound i + 3 < close keeps the
    // first character of the value inside the enumeration.
    for (size_t i = begin; i + 3 < close; ++i) {
        if (src[i] != ' ' || src[i + 1] != '=' || src[i + 2] != ' ')
            continue;
        size_t ws = i;
        while (ws > begin && isWord(src[ws - 1]))
            --ws;
        if (ws == i)
            continue;
        size_t ve = i + 3;
        while (ve < close && std::isdigit(static_cast<unsigned char>(src[ve])))
            ++ve;
        // A value that does not start with a digit is left out, so an entry such as "NONE = -2"
        // gives no line.
        if (ve == i + 3)
            continue;
        out += src.substr(ws, i + 1 - ws);
        out += src.substr(i + 3, ve - (i + 3));
        out += '\n';
        // Resumes at the character after the value, as the loop adds 1.
        i = ve - 1;
    }
    return true;
}

// The start conditions a scanner's header exports: "#define NAME 3", one
// "NAME 3" line each; false without the export block.
bool LexerDefines(const std::string& src, std::string& out)
{
    const size_t marker = FindNoCase(src, "YY_HEADER_EXPORT_START_CONDITIONS", 0);
    if (marker == std::string::npos)
        return false;
    // The block ends at the next "#endif", or at the end of the source if there is none. Defines
    // behind it are not start conditions and are not looked at.
    size_t endif = FindNoCase(src, "#endif", marker + 1);
    if (endif == std::string::npos)
        endif = src.size();
    size_t p = marker + 1;
    for (;;) {
        const size_t def = FindNoCase(src, "#define", p);
        if (def == std::string::npos || def >= endif)
            break;
        size_t q = def + 7;
        while (q < endif && src[q] != ' ')
            ++q;
        while (q < endif && src[q] == ' ')
            ++q;
        const size_t ns = q;
        while (q < endif && (std::isalnum(static_cast<unsigned char>(src[q])) || src[q] == '_'))
            ++q;
        const std::string name = src.substr(ns, q - ns);
        while (q < endif && src[q] == ' ')
            ++q;
        const size_t vs = q;
        while (q < endif && std::isdigit(static_cast<unsigned char>(src[q])))
            ++q;
        // Only a define with a name and a numeric value gives a line: "#define INITIAL 0" becomes
        // "INITIAL 0", while one with a text value or none is dropped. This keeps to the name and
        // value pairs that CreateDefinesMap reads.
        if (q > vs && !name.empty())
            out += name + " " + src.substr(vs, q - vs) + "\n";
        p = q > def ? q : def + 1;
    }
    return true;
}

} // namespace

// The source's name decides which extractor runs. text receives the same lines as the file, but
// only after the file has been written; on failure it keeps its old value.
int VQDBGrammarKeeper::SaveDefinesToFile(std::string source, std::string destination, std::string& text)
{
    std::string src;
    if (ReadFromFile(src, source) != 0) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: Can't read file: %s, error: %d", source.c_str(), errno);
        return -1;
    }
    try {
        std::string out;
        if (!(IsFileLexer(source) ? LexerDefines(src, out) : ParserDefines(src, out)))
            return -1;
        if (WriteToFile(out, destination + "defines" + ".dat") != 0)
            return -1;
        text = out;
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: SaveDefinesToFile: %s", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

int VQDBGrammarKeeper::SaveConstantsToFile(std::string source, std::string destination)
{
    // A scanner source has no such constants, so this counts as success without reading the source
    // or writing a file.
    if (IsFileLexer(source))
        return 0;
    std::string src;
    if (ReadFromFile(src, source) != 0) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: Can't read file: %s, error: %d", source.c_str(), errno);
        return -1;
    }
    try {
        // Finds the number of a #define. The character after the name must be a blank or a tab, so
        // a longer name starting the same way is passed over. An opening parenthesis is skipped,
        // so "#define YYTABLE_NINF (-5)" gives "-5". The first define with exactly this name
        // decides: if it has no number, or just a minus sign, the result is false.
        const auto defineValue = [&](const char* name, std::string& value) {
            const std::string head = std::string("#define ") + name;
            for (size_t at = src.find(head); at != std::string::npos; at = src.find(head, at + 1)) {
                size_t q = at + head.size();
                if (q >= src.size() || (src[q] != ' ' && src[q] != '\t'))
                    continue;
                while (q < src.size() && (src[q] == ' ' || src[q] == '\t' || src[q] == '('))
                    ++q;
                const size_t vs = q;
                if (q < src.size() && src[q] == '-')
                    ++q;
                while (q < src.size() && std::isdigit(static_cast<unsigned char>(src[q])))
                    ++q;
                if (q > vs && src[q - 1] != '-') {
                    value = src.substr(vs, q - vs);
                    return true;
                }
                return false;
            }
            return false;
        };
        std::string final;
        // The final state is required, and without it no file is written. YYTABLE_NINF below is
        // optional and is simply left out if the source does not define it.
        if (src.find("#define YYFINAL ") == std::string::npos || !defineValue("YYFINAL", final))
            return -1;
        std::string out = "YYFINAL " + final + "\n";
        // The parser engine needs bison's marker of error entries in its
        // action table (from %nonassoc) to tell them from reductions; it is
        // kept as a further pair that the final-state reader passes over.
        std::string tableNinf;
        if (defineValue("YYTABLE_NINF", tableNinf))
            out += "YYTABLE_NINF " + tableNinf + "\n";
        if (WriteToFile(out, destination + "const" + ".dat") != 0)
            return -1;
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: SaveConstantsToFile: %s", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

bool VQDBGrammarKeeper::IsToken(const char* text)
{
    // Compares the start of text, ignoring case, and so agrees with ProcessToken on which words
    // count.
    for (const char* t : seekingTokens)
        if (strncasecmp(text, t, std::strlen(t)) == 0)
            return true;
    return false;
}

// Appends the action found at the cursor to line and moves the cursor behind it. The result tells
// SaveActionsToFile how to go on: 1 to read arguments in parentheses, 2 to end the rule's body, 3
// to continue with the next word because the argument is already taken.
int VQDBGrammarKeeper::ProcessToken(const char*& cursor, std::string& line)
{
    const char* word = nullptr;
    for (const char* t : seekingTokens)
        if (strncasecmp(cursor, t, std::strlen(t)) == 0) {
            word = t;
            break;
        }
    if (!word)
        return 1;
    if (line.empty() || line.back() != ' ')
        line += ' ';
    // The spelling comes from the list and not from the source: the match ignores case, but
    // ActionArity is searched with exact case when the file is loaded.
    line += word;
    line += ' ';
    cursor += std::strlen(word);
    // BEGIN may stand without parentheses, so its argument is the text up to the semicolon or
    // brace. "BEGIN(X);" adds "BEGIN (X) " to the line.
    if (std::strcmp(word, "BEGIN") == 0) {
        while (*cursor == ' ')
            ++cursor;
        const char* e = cursor;
        while (*e && *e != ';' && *e != '}')
            ++e;
        line.append(cursor, e);
        line += ' ';
        cursor = e;
        return 3;
    }
    // The index becomes the argument: "yytext[3]" gives "yytext 3". What follows the index in the
    // body is not read, since the caller stops at the result 2.
    if (std::strcmp(word, "yytext") == 0) {
        while (*cursor == ' ' || *cursor == '[')
            ++cursor;
        const char* e = cursor;
        while (*e && *e != ' ' && *e != ']')
            ++e;
        line.append(cursor, e);
        line += ' ';
        cursor = e;
        while (*cursor == ' ' || *cursor == ']')
            ++cursor;
        return 2;
    }
    return 1;
}

int VQDBGrammarKeeper::CountRows(const std::string& text)
{
    // Counts line ends, so a last line without one is not included.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Turns the action switch of a generated source into text, one line per numbered case. "case 12: {
// CREATE_NODE(a, b); }" becomes "12 CREATE_NODE a b", the form CreateActionsMap reads. The switch
// is found by labels that differ for parsers and scanners. Without the start label the result is
// -1 and no file is written.
int VQDBGrammarKeeper::SaveActionsToFile(const std::string& source, const std::string& destination)
{
    std::string src;
    if (ReadFromFile(src, source) != 0) {
        CLogWrapper::WriteTraceF("\nVQGrammarKeeper: Can't read file: %s, error: %d", source.c_str(), errno);
        return -1;
    }
    const bool lexer = IsFileLexer(source);
    const char* startLabel = lexer ? "do_action:" : "yyreduce:";
    const char* endLabel = lexer ? "end of action switch" : "yyerrlab:";
    const size_t start = FindNoCase(src, startLabel, 0);
    if (start == std::string::npos)
        return -1;
    const char* p = src.c_str() + start + 1;
    const char* end = src.c_str() + src.size();
    std::string out;
    // Also skips the blanks at the start of the next line, so the cursor lands on its first word.
    const auto skipLine = [&](const char*& c) {
        while (c < end && *c != '\n')
            ++c;
        while (c < end && std::isspace(static_cast<unsigned char>(*c)))
            ++c;
    };
    while (p < end) {
        if (StartsNoCase(p, end, endLabel))
            break;
        if (!StartsNoCase(p, end, "case")) {
            ++p;
            continue;
        }
        while (p < end && *p != ' ' && *p != '\t')
            ++p;
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        // Only numbered cases are rules; a case with a named label is passed over.
        if (p >= end || !std::isdigit(static_cast<unsigned char>(*p)))
            continue;
        const char* ns = p;
        while (p < end && std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        const std::string number(ns, p);
        const char* brace = p;
        bool body = false;
        // Looks for the body's brace, but stops at the end of the case. Otherwise a case without a
        // body would take the brace, and so the actions, of a later one. A case without a body
        // gets no line.
        while (brace < end) {
            if (*brace == '{') {
                body = true;
                break;
            }
            if (StartsNoCase(brace, end, "break;") || StartsNoCase(brace, end, "YY_BREAK") || StartsNoCase(brace, end, "goto "))
                break;
            ++brace;
        }
        if (!body) {
            p = brace;
            continue;
        }
        std::string line = number + " ";
        p = brace + 1;
        for (;;) {
            bool closed = false;
            // Punctuation between words carries nothing into the output, except that a closing
            // brace ends the body. '#' and '/' stop the skipping because directives and comments
            // are handled below.
            while (p < end && !std::isalnum(static_cast<unsigned char>(*p)) && *p != '#' && *p != '/') {
                if (*p == '}') {
                    closed = true;
                    ++p;
                    break;
                }
                ++p;
            }
            if (closed || p >= end)
                break;
            if (StartsNoCase(p, end, "#line") || StartsNoCase(p, end, "//")) {
                skipLine(p);
                continue;
            }
            // Jumps to the next opening brace, so the words of the condition are not reported as
            // unknown tokens.
            if (StartsNoCase(p, end, "#ifdef")) {
                while (p < end && *p != '{')
                    ++p;
                while (p < end && std::isspace(static_cast<unsigned char>(*p)))
                    ++p;
                continue;
            }
            if (StartsNoCase(p, end, "/*")) {
                // An unclosed comment runs to the end of the source, which ends the body as well.
                const char* c = std::strstr(p + 2, "*/");
                p = c ? c + 2 : end;
                continue;
            }
            if (*p == '/') {
                ++p;
                continue;
            }
            if (IsToken(p)) {
                const int r = ProcessToken(p, line);
                if (r == 2)
                    break;
                if (r == 3)
                    continue;
                while (p < end && (*p == '(' || *p == ' '))
                    ++p;
                // An action without parentheses, such as "TOKEN_INDENT_ACTION;", has no arguments.
                // Without this test the loop below would collect text up to the next closing
                // parenthesis, from a later statement.
                if (p < end && *p == ';')
                    continue;
                bool first = true;
                while (p < end && *p != ')') {
                    const char* as = p;
                    while (p < end && *p != ',' && *p != ')')
                        ++p;
                    std::string arg(as, p);
                    // The generated call may carry blanks after a comma.
                    const size_t b = arg.find_first_not_of(' ');
                    arg = b == std::string::npos ? std::string() : arg.substr(b);
                    while (!arg.empty() && arg.back() == ' ')
                        arg.pop_back();
                    // Commas become blanks, because CreateActionsMap separates arguments by
                    // blanks. ProcessToken has already left one before the first argument.
                    if (!first && line.back() != ' ')
                        line += ' ';
                    line += arg;
                    first = false;
                    if (p < end && *p == ',')
                        ++p;
                }
                if (p < end)
                    ++p;
                continue;
            }
            if (StartsNoCase(p, end, "break;") || StartsNoCase(p, end, "YY_BREAK"))
                break;
            // These words belong to the surrounding code and give no action, so they are skipped
            // up to the next white space. The test must come after IsToken: "strtmp" is also the
            // start of "strtmp.Format", which is an action.
            if (StartsNoCase(p, end, "VQDB::CString strtmp;") || StartsNoCase(p, end, "strtmp") ||
                StartsNoCase(p, end, "m_Extension.m_strParsedXml") || StartsNoCase(p, end, "+=") ||
                StartsNoCase(p, end, "return")) {
                while (p < end && !std::isspace(static_cast<unsigned char>(*p)))
                    ++p;
                continue;
            }
            const char* ws = p;
            while (p < end && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '#'))
                ++p;
            if (p == ws)
                ++p;
            const std::string token(ws, p);
            // An unknown word does not stop the conversion; it is marked in the line and traced.
            // When the file is loaded, "ERROR:" in the place of an action name makes
            // CreateActionsMap refuse it.
            line += "ERROR: unknown token '" + token + "'";
            CLogWrapper::WriteTraceF("\nVQGrammarKeeper: SaveActionsToFile(): Unknown token: %s", token.c_str());
        }
        // Trailing blanks go, but the one after the number stays. A body without actions in rule 7
        // is thus written as "7 ", which CreateActionsMap stores as NULL_ACTION.
        while (line.size() > number.size() + 1 && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    if (WriteToFile(out, destination + "actions" + ".dat") != 0)
        return -1;
    return 0;
}

} // namespace vqparser
