/*
 * Replaces passwords in a line with a fixed mask by running up to five patterns over it, each on
 * the result of the one before. In every pattern group 1 is the text that introduces the password
 * and group 2 the password itself, which MaskGroup relies on. Two patterns run only when the line
 * mentions a matching tool, since their shapes are ordinary text elsewhere.
 */
#include "generic/SecretMask.h"

#include <string_view>

#include "runtime/rules/PcreRegex.h"

namespace Vqa {

namespace {

using Vqe::Rules::PcreMatch;
using Vqe::Rules::PcreRegex;

// Replaces group 2 of every match by the mask; group 1 is kept.
std::string MaskGroup(const std::string& text, const PcreRegex& regex)
{
    std::string out;
    std::size_t from = 0;
    PcreMatch match;
    while (from <= text.size() && regex.Search(text, from, match)) {
        const std::size_t secretBegin = match.begin(2);
        const std::size_t secretEnd = match.end(2);
        // Copies group 1 along with the text before it. In "a --password=x b" the secret spans 13
        // to 14, so 13 characters are copied, the mask is added and the search resumes at 14.
        out.append(text, from, secretBegin - from);
        // An empty password gets no mask, so "--password= --port=1" stays as it is.
        if (secretEnd > secretBegin)
            out += kSecretMask;
        from = secretEnd;
        // An empty match would be found again at the same place forever, so one character is
        // copied and stepped over.
        if (match.end(0) == match.begin(0)) {
            if (from < text.size())
                out += text[from];
            ++from;
        }
    }
    if (from < text.size())
        out.append(text, from, std::string::npos);
    return out;
}

// Only the line is lowered, so the tool names must be given in lower case. A match inside a longer
// word counts, as in "bcp.exe".
bool MentionsTool(const std::string& line, std::initializer_list<std::string_view> tools)
{
    for (std::string_view tool : tools) {
        for (std::size_t at = 0; at + tool.size() <= line.size(); ++at) {
            bool equal = true;
            for (std::size_t i = 0; i < tool.size() && equal; ++i)
                equal = std::tolower(static_cast<unsigned char>(line[at + i])) == tool[i];
            if (equal)
                return true;
        }
    }
    return false;
}

} // namespace

std::string MaskSecrets(const std::string& line)
{
    static const PcreRegex password("(--password=)([^\\s]*)");
    // The lookahead keeps a following one-letter option from being taken as the password: "-P -d
    // db" has none.
    static const PcreRegex sqlcmdPassword("((?:^|\\s)-P\\s*)((?!-[A-Za-z](?:\\s|$))[^\\s]+)");
    // Requiring "@" after the password keeps plain paths such as "/opt/oracle/bin/sqlplus" out.
    static const PcreRegex oracleLogin("((?:^|[\\s=\"'])[^\\s/=\"'@]+/)([^\\s@]*)(?=@)");
    static const PcreRegex pgPassword("(PGPASSWORD=)([^\\s;]*)");
    // The word boundary leaves "OLDPWD=" alone, and the value may contain spaces, so it runs to
    // ";".
    static const PcreRegex odbcPassword("((?i)\\bPWD=)([^;]*)");

    std::string text = MaskGroup(line, password);
    if (MentionsTool(text, {"sqlcmd", "bcp"}))
        text = MaskGroup(text, sqlcmdPassword);
    if (MentionsTool(text, {"sqlplus", "sqlldr"}))
        text = MaskGroup(text, oracleLogin);
    text = MaskGroup(text, pgPassword);
    text = MaskGroup(text, odbcPassword);
    return text;
}

} // namespace Vqa
