#include "testing/SqlCorpus.h"

#include <cctype>

namespace vqparser::testing {
namespace {

const char* const kColumns[] = {"id", "name", "amount", "created_at", "customer_id", "status", "price", "qty",
                                "region", "note", "x", "y2", "total_sum", "_flag"};
const char* const kTables[] = {"orders", "customers", "items", "stock", "ledger", "audit_log", "t1", "shop"};
const char* const kFunctions[] = {"upper", "coalesce", "round", "now", "length", "substr"};
const char* const kWords[] = {"abc", "it''s", "x y z", "", "O''Neil", "2024-01-31", "a,b;c", "--not a comment"};
const char* const kCompare[] = {" = ", " <> ", " < ", " > ", " <= ", " >= ", "=", "<>"};
const char* const kArithmetic[] = {" + ", " - ", " * ", " / ", "+", "*"};

// An opening parenthesis that is no call: a word in front of it, over blanks
// only, would scan as a function name (keywords too, "VALUES (" or
// "WHERE ("), so a line feed parts them.
void OpenParenthesis(std::string& out)
{
    size_t i = out.size();
    while (i > 0 && (out[i - 1] == ' ' || out[i - 1] == '\t'))
        --i;
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_' || out[i - 1] == '"'))
        out += '\n';
    out += '(';
}

} // namespace

uint32_t SqlCorpusGenerator::Next()
{
    // xorshift64*: fixed arithmetic, the same sequence everywhere.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return static_cast<uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
}

void SqlCorpusGenerator::Keyword(std::string& out, const char* word)
{
    // The scanner is caseless: keywords come in every case.
    const uint32_t form = Below(10);
    for (const char* p = word; *p; ++p)
        out += form < 7 ? *p : form < 9 ? static_cast<char>(std::tolower(static_cast<unsigned char>(*p)))
                                        : (Chance(50) ? *p : static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
}

void SqlCorpusGenerator::Identifier(std::string& out)
{
    if (Chance(4)) {
        out += "\"Mixed Name ";
        out += std::to_string(Below(50));
        out += '"';
        return;
    }
    out += kColumns[Below(sizeof kColumns / sizeof *kColumns)];
    if (Chance(30))
        out += std::to_string(Below(1000));
}

void SqlCorpusGenerator::Name(std::string& out)
{
    if (Chance(25)) {
        out += kTables[Below(sizeof kTables / sizeof *kTables)];
        out += '.';
    }
    Identifier(out);
}

void SqlCorpusGenerator::Gap(std::string& out)
{
    const uint32_t k = Below(100);
    if (k < 80)
        out += ' ';
    else if (k < 90)
        out += "\n    ";
    else if (k < 95)
        out += "\t";
    else if (k < 98)
        out += " /* inline */ ";
    else
        out += "  ";
}

void SqlCorpusGenerator::Value(std::string& out, int depth)
{
    const uint32_t k = Below(depth > 3 ? 50 : 100);
    if (k < 22) {
        Name(out);
    } else if (k < 32) {
        out += std::to_string(Below(100000));
    } else if (k < 38) {
        out += std::to_string(Below(1000));
        out += '.';
        out += std::to_string(Below(100));
    } else if (k < 46) {
        out += '\'';
        out += kWords[Below(sizeof kWords / sizeof *kWords)];
        out += '\'';
    } else if (k < 48) {
        Keyword(out, "NULL");
    } else if (k < 50) {
        out += std::to_string(Below(10));
        out += "..";
        out += std::to_string(Below(100));
    } else if (k < 70) {
        Value(out, depth + 1);
        out += kArithmetic[Below(sizeof kArithmetic / sizeof *kArithmetic)];
        Value(out, depth + 1);
    } else if (k < 80) {
        out += kFunctions[Below(sizeof kFunctions / sizeof *kFunctions)];
        out += Chance(20) ? " (" : "(";
        const uint32_t n = Below(4);
        for (uint32_t i = 0; i < n; ++i) {
            if (i)
                out += ", ";
            Value(out, depth + 1);
        }
        out += ')';
    } else if (k < 90) {
        OpenParenthesis(out);
        Value(out, depth + 1);
        out += ')';
    } else {
        // A space after the sign: two signs in a row would open a comment.
        out += "- ";
        Value(out, depth + 1);
    }
}

void SqlCorpusGenerator::Condition(std::string& out, int depth)
{
    const uint32_t k = Below(depth > 2 ? 60 : 100);
    if (k < 50) {
        // Comparisons do not associate: one to an operand.
        Value(out, depth + 1);
        out += kCompare[Below(sizeof kCompare / sizeof *kCompare)];
        Value(out, depth + 1);
    } else if (k < 60) {
        Value(out, depth + 1);
        out += ' ';
        Keyword(out, "IS");
        out += ' ';
        Keyword(out, "NULL");
    } else if (k < 75) {
        Condition(out, depth + 1);
        Gap(out);
        Keyword(out, "AND");
        Gap(out);
        Condition(out, depth + 1);
    } else if (k < 85) {
        Condition(out, depth + 1);
        Gap(out);
        Keyword(out, "OR");
        Gap(out);
        Condition(out, depth + 1);
    } else if (k < 92) {
        Keyword(out, "NOT");
        out += ' ';
        Condition(out, depth + 1);
    } else {
        OpenParenthesis(out);
        Condition(out, depth + 1);
        out += ')';
    }
}

void SqlCorpusGenerator::Select(std::string& out)
{
    Keyword(out, "SELECT");
    Gap(out);
    if (Chance(15)) {
        out += '*';
    } else {
        const uint32_t n = 1 + Below(6);
        for (uint32_t i = 0; i < n; ++i) {
            if (i)
                out += Chance(80) ? ", " : ",\n       ";
            Value(out, 0);
        }
    }
    Gap(out);
    Keyword(out, "FROM");
    Gap(out);
    const uint32_t tables = 1 + Below(3);
    for (uint32_t i = 0; i < tables; ++i) {
        if (i)
            out += ", ";
        out += kTables[Below(sizeof kTables / sizeof *kTables)];
        if (Chance(30)) {
            out += ' ';
            Keyword(out, "AS");
            out += " a";
            out += std::to_string(i);
        }
    }
    if (Chance(70)) {
        Gap(out);
        Keyword(out, "WHERE");
        Gap(out);
        Condition(out, 0);
    }
}

void SqlCorpusGenerator::Statement(std::string& out)
{
    const uint32_t k = Below(100);
    if (k < 55) {
        Select(out);
    } else if (k < 80) {
        Keyword(out, "INSERT");
        out += ' ';
        Keyword(out, "INTO");
        out += ' ';
        Name(out);
        out += ' ';
        Keyword(out, "VALUES");
        out += ' ';
        OpenParenthesis(out);
        const uint32_t n = 1 + Below(8);
        for (uint32_t i = 0; i < n; ++i) {
            if (i)
                out += ", ";
            Value(out, 1);
        }
        out += ')';
    } else if (k < 92) {
        Keyword(out, "CREATE");
        out += ' ';
        Keyword(out, "TABLE");
        out += ' ';
        Name(out);
        out += ' ';
        Keyword(out, "AS");
        out += '\n';
        Select(out);
    } else {
        Keyword(out, "CREATE");
        out += ' ';
        Keyword(out, "FUNCTION");
        out += " f_";
        out += std::to_string(Below(10000));
        out += "() ";
        Keyword(out, "AS");
        out += " $$\n";
        const uint32_t lines = 1 + Below(5);
        for (uint32_t i = 0; i < lines; ++i) {
            out += "  BEGIN RETURN $1 + ";
            out += std::to_string(Below(100));
            out += "; END;\n";
        }
        out += "$$";
    }
}

std::string SqlCorpusGenerator::Text(size_t bytes)
{
    std::string out;
    out.reserve(bytes + 512);
    while (out.size() < bytes) {
        const uint32_t k = Below(100);
        if (k < 4)
            out += "-- a line comment\n";
        else if (k < 6)
            out += "/* a block comment\n   over two lines */\n";
        else if (k < 8)
            out += "# a directive line\n";
        Statement(out);
        out += Chance(90) ? ";\n" : ";\n\n";
    }
    return out;
}

} // namespace vqparser::testing
