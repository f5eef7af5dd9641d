/*
 * Captures error messages out of log text, per thread. Each open object links to the one opened
 * before it, so a thread's captures form a stack whose top is t_current. Note splits the text it
 * gets into lines, has MessageOf cut the message out of each error line and adds it to the top
 * capture. First then gives back the earliest one.
 */
#include "sinks/LoggedErrors.h"

#include <cstring>

namespace {

// One pointer per thread, so a capture needs no lock and does not see another thread's lines.
thread_local LoggedErrors* t_current = nullptr;

// An error line as the facades form them: "Error: ...", "Error(conversion):
// ...", "ERROR: ...", or "<file>(<line>) : error E0042: ...". What follows
// the word is the message.
std::string MessageOf(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return {};
    const std::string text = line.substr(start);
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    // Only A to Z are folded, byte for byte, so an offset found in folded is also valid in text,
    // which keeps its case.
    const std::string folded = lower(text);
    std::size_t word = std::string::npos;
    if (folded.rfind("error", 0) == 0)
        word = 0;
    else if (const std::size_t at = folded.find(" : error "); at != std::string::npos)
        word = at + 3;
    if (word == std::string::npos)
        return {};
    // The search starts at the word, past any earlier colon: in "a.cpp(3) : error E0042: bad
    // type." the word is at 11 and the message becomes "bad type".
    const std::size_t colon = text.find(": ", word);
    if (colon == std::string::npos)
        return {};
    // "Error(conversion)", "error E0042": one word and its tag at most
    // before the colon.
    const std::string head = text.substr(word, colon - word);
    if (head.find(' ') != std::string::npos && head.rfind("error E", 0) != 0 && head.rfind("Error E", 0) != 0 &&
        head.rfind("ERROR E", 0) != 0)
        return {};
    std::string message = text.substr(colon + 2);
    while (!message.empty() && (message.back() == ' ' || message.back() == '.' || message.back() == '\r'))
        message.pop_back();
    return message;
}

} // namespace

LoggedErrors::LoggedErrors() : m_outer(t_current)
{
    t_current = this;
}

LoggedErrors::~LoggedErrors()
{
    // Captures must end in the reverse order of their opening and on the same thread, or t_current
    // would name the wrong object.
    t_current = m_outer;
}

std::string LoggedErrors::First() const
{
    return m_lines.empty() ? std::string() : m_lines.front();
}

void LoggedErrors::Note(const char* text)
{
    LoggedErrors* capture = t_current;
    if (!capture || !text)
        return;
    const char* at = text;
    while (*at) {
        const char* end = std::strchr(at, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
        const std::string message = MessageOf(std::string(at, length));
        if (!message.empty())
            capture->m_lines.push_back(message);
        if (!end)
            break;
        at = end + 1;
    }
}
