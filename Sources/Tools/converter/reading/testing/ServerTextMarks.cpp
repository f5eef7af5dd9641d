#include "reading/testing/ServerTextMarks.h"

#include "reading/scripts/Delimiters.h"

#include <cctype>

namespace readingtest {

std::string MarkedServerTexts(const std::string& text)
{
    const std::string prefix = "/*" + reading::ServerTextMark();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "@<") == 0 || text.compare(i, 2, "@>") == 0) {
            out += prefix + text[i + 1] + "*/";
            ++i;
        } else if (text[i] == '@' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            const std::size_t close = text.find('@', i + 1);
            out += prefix + ":" + text.substr(i + 1, close - i - 1) + "*/";
            i = close;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ShownServerTexts(std::string text)
{
    const std::string prefix = "/*" + reading::ServerTextMark();
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
        const std::size_t end = text.find("*/", at + prefix.size());
        std::string mark = text.substr(at + prefix.size(), end - at - prefix.size());
        mark = mark == "<" ? "@<" : mark == ">" ? "@>" : "@" + mark.substr(1) + "@";
        text.replace(at, end + 2 - at, mark);
    }
    return text;
}

} // namespace readingtest
