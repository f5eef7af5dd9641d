#include "extraction/ViewProperties.h"

#include "dbms/VQDBObjectTypes.h"

#include <cctype>

namespace extraction {
namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Where the word `word` (upper case) stands at `at` of `text`, followed by
// a blank: the position after the blanks behind it, npos where it does not.
std::size_t AfterWord(const std::string& text, std::size_t at, const std::string& word)
{
    if (at > text.size() || text.size() - at <= word.size() || Upper(text.substr(at, word.size())) != word ||
        !std::isspace(static_cast<unsigned char>(text[at + word.size()])))
        return std::string::npos;
    at += word.size();
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The qualified name that starts at `at` as the statement writes it: quoted
// parts (a doubled quote inside) or bare words, apart by dots; "" where
// none stands there.
std::string NameAt(const std::string& text, std::size_t at)
{
    const std::size_t start = at;
    for (;;) {
        if (at >= text.size())
            return {};
        const char c = text[at];
        if (c == '"' || c == '`') {
            std::size_t i = at + 1;
            for (; i < text.size(); ++i)
                if (text[i] == c) {
                    if (i + 1 < text.size() && text[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            if (i >= text.size())
                return {};
            at = i + 1;
        } else {
            const std::size_t from = at;
            while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_' ||
                                        text[at] == '$' || static_cast<unsigned char>(text[at]) >= 0x80))
                ++at;
            if (at == from)
                return {};
        }
        if (at < text.size() && text[at] == '.')
            ++at;
        else
            return text.substr(start, at - start);
    }
}

} // namespace

CarriedView WithViewProperties(const std::string& converted, const ViewProperties& properties,
                               const DB_VERSION_INFO& target)
{
    CarriedView view{converted, {}, {}};
    const bool mySqlFamily = target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_MARIADB;
    const bool postgres = target.dbmsType == VQDB_DB_POSTGRESQL;
    const std::string check = Upper(properties.checkOption);
    const std::string security = Upper(properties.security);
    const std::string algorithm = Upper(properties.algorithm);
    const bool checks = check == "CASCADED" || check == "LOCAL";
    const bool invoker = security == "INVOKER";
    const bool ownAlgorithm = algorithm == "MERGE" || algorithm == "TEMPTABLE";

    // The head: CREATE [OR REPLACE] VIEW at the start of a line (a DROP
    // VIEW of the run may stand before it).
    std::size_t afterCreate = std::string::npos;
    for (std::size_t line = 0; line < converted.size() && afterCreate == std::string::npos;) {
        const std::size_t start = converted.find_first_not_of(" \t", line);
        if (start != std::string::npos)
            afterCreate = AfterWord(converted, start, "CREATE");
        const std::size_t next = converted.find('\n', line);
        if (next == std::string::npos)
            break;
        line = next + 1;
    }
    std::size_t viewWord = afterCreate;
    if (viewWord != std::string::npos) {
        const std::size_t afterOr = AfterWord(converted, viewWord, "OR");
        const std::size_t afterReplace = afterOr == std::string::npos ? afterOr : AfterWord(converted, afterOr, "REPLACE");
        if (afterReplace != std::string::npos)
            viewWord = afterReplace;
        if (AfterWord(converted, viewWord, "VIEW") == std::string::npos)
            viewWord = std::string::npos;
    }
    // The statement's end: its closing ";", the text's last character but
    // blanks (the script holds the one statement).
    std::size_t end = converted.find_last_not_of(" \t\r\n");
    const bool closed = end != std::string::npos && converted[end] == ';';
    std::size_t bodyEnd = closed ? end : (end == std::string::npos ? 0 : end + 1);
    while (closed && bodyEnd > 0 && std::isspace(static_cast<unsigned char>(converted[bodyEnd - 1])))
        --bodyEnd;
    const bool readable = viewWord != std::string::npos && (mySqlFamily || postgres);
    // The view's name as the converted statement writes it, quoted by the
    // target's rules.
    const std::string name = readable ? NameAt(converted, AfterWord(converted, viewWord, "VIEW")) : std::string();

    std::string prefix, suffix, after;
    if (checks) {
        if (readable)
            suffix = "\nWITH " + check + " CHECK OPTION";
        else
            view.leftOut.push_back("WITH " + check + " CHECK OPTION is not carried: the target takes rows through "
                                   "the view that the source refuses");
    }
    if (invoker) {
        if (readable && mySqlFamily)
            prefix += "SQL SECURITY INVOKER ";
        else if (readable && postgres && target.majorVersion >= 15 && !name.empty())
            after = "\nALTER VIEW " + name + " SET (security_invoker = true);";
        else
            view.leftOut.push_back("SQL SECURITY INVOKER is not carried: the view runs with the rights of the "
                                   "account that makes it, not of its caller");
    }
    if (ownAlgorithm) {
        if (readable && mySqlFamily)
            prefix = "ALGORITHM=" + algorithm + " " + prefix;
        else
            view.leftOut.push_back("ALGORITHM=" + algorithm + " is not carried: the target plans the view its own "
                                   "way" + std::string(algorithm == "TEMPTABLE" ? ", and may take writes through it" : ""));
    }
    if (!properties.definer.empty() && security != "INVOKER")
        view.definerNote = "it runs with the rights of its DEFINER " + properties.definer +
                           " on the source; on the target the importing account makes it and it runs with that "
                           "account's rights";

    // A collation's name is the catalogue's: only letters, digits and "_"
    // are written into the statement.
    const std::string collation = properties.collation;
    const bool plainCollation = !collation.empty() && collation.find_first_not_of(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
    const bool ownCollation = readable && mySqlFamily && plainCollation && !Upper(collation).starts_with("UTF8MB4_");

    if (readable && (!prefix.empty() || !suffix.empty() || !after.empty() || ownCollation)) {
        std::string text = converted.substr(0, bodyEnd) + suffix +
                           (closed ? converted.substr(bodyEnd) : after.empty() ? std::string() : std::string(";"));
        // The statement closed, the statement after it on its own line.
        if (!after.empty()) {
            const std::size_t last = text.find_last_not_of(" \t\r\n");
            text = text.substr(0, last + 1) + after + text.substr(last + 1);
        }
        if (!prefix.empty())
            text.insert(viewWord, prefix);
        if (ownCollation) {
            // The CREATE's own line, after a DROP VIEW of the run.
            const std::size_t lineBreak = text.rfind('\n', afterCreate);
            const std::size_t statement = lineBreak == std::string::npos ? 0 : lineBreak + 1;
            text.insert(statement, "SET collation_connection = '" + collation + "';\n");
            const std::size_t last = text.find_last_not_of(" \t\r\n");
            text = text.substr(0, last + 1) + (closed ? "" : ";") + "\nSET NAMES utf8mb4;" + text.substr(last + 1);
        }
        view.text = text;
    }
    return view;
}

} // namespace extraction
