#include "database/SqliteTypes.h"

std::string SqliteNumberTargetType(const std::string& declared)
{
    std::string words, params;
    bool inParams = false;
    for (const char ch : declared) {
        if (ch == '(')
            inParams = true;
        if (inParams) {
            if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
                params += ch;
        } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (!words.empty() && words.back() != ' ')
                words += ' ';
        } else {
            words += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        }
        if (ch == ')')
            inParams = false;
    }
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    const auto has = [&](const char* part) { return words.find(part) != std::string::npos; };
    if (words == "DATE" || words == "DATETIME" || words == "TIMESTAMP" || words == "TIME" || words == "BOOLEAN" ||
        words == "BOOL" || has("INT") || ((has("VARCHAR") || has("VARYING")) && !params.empty()) || has("CHAR") ||
        has("CLOB") || has("TEXT") || has("BLOB") || words.empty())
        return {};
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return "DOUBLE";
    return params.empty() ? "DECIMAL(65,30)" : "DECIMAL" + params;
}
