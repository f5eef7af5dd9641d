#include "cmdline/CommandLineParser.h"

#include "access/SecretOptions.h"
#include "text/CSVString.h"

#include <cctype>
#include <cstring>

char CVQCommandLineParser::kEmptyString[1] = {'\0'};

namespace {

constexpr const char* kParsingError = "\n\nCommand line parsing error.";

bool SameName(const char* a, const char* b)
{
    // Case-insensitive, byte by byte, equal lengths: "/DIR" and "/Dir" are one
    // switch, "/DI" is none of them.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

} // namespace

CVQCommandLineParser::CVQCommandLineParser(int argc, char** argv, const char* const* permit)
{
    for (const char* const* p = permit; p && *p; ++p)
        m_permit.push_back(*p);
    m_values.assign(m_permit.size(), nullptr);
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        m_commandLine += ' ';
        m_commandLine += argv[i];
    }
}

CVQCommandLineParser::~CVQCommandLineParser()
{
    for (char* value : m_values)
        if (value != kEmptyString)
            delete[] value;
}

int CVQCommandLineParser::GetParamIndex(const char* name) const
{
    if (!name)
        return -1;
    for (std::size_t i = 0; i < m_permit.size(); ++i)
        if (SameName(m_permit[i], name))
            return static_cast<int>(i);
    return -1;
}

char* CVQCommandLineParser::GetValue(const char* name) const
{
    int index = GetParamIndex(name);
    return index < 0 ? nullptr : m_values[index];
}

int CVQCommandLineParser::Store(int index, const std::string& name, const std::string& value)
{
    if (m_values[index]) {
        m_error = "\n\nCommand line error: Parameter is defined more than once - " + name + ".";
        return -1;
    }
    if (value.empty()) {
        m_values[index] = kEmptyString;
    } else {
        char* copy = new char[value.size() + 1];
        std::memcpy(copy, value.c_str(), value.size() + 1);
        m_values[index] = copy;
    }
    return 0;
}

int CVQCommandLineParser::SetValue(const char* name, const char* value)
{
    int index = GetParamIndex(name);
    if (index < 0)
        return -1;
    return Store(index, name, value ? value : "");
}

int CVQCommandLineParser::Parse()
{
    m_error = kParsingError;
    const std::string& line = m_commandLine;
    const std::size_t end = line.size();
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < end && line[pos] == ' ')
            ++pos;
    };
    for (;;) {
        skipBlanks();
        if (pos >= end)
            return 0;
        if (line[pos] != '/' || pos + 1 >= end)
            return -1;
        std::size_t nameStart = pos;
        ++pos;
        while (pos < end && line[pos] != ' ' && line[pos] != '=')
            ++pos;
        std::string name = line.substr(nameStart, pos - nameStart);
        int index = GetParamIndex(name.c_str());
        if (index < 0) {
            m_error = "\n\nCommand line error: Parameter " + name + " is unknown.";
            return -1;
        }
        skipBlanks();
        std::string value;
        if (pos < end && line[pos] == '=') {
            ++pos;
            skipBlanks();
            if (pos >= end)
                return -1;
            if (line[pos] == '"') {
                std::size_t close = line.find('"', pos + 1);
                std::size_t stop = close == std::string::npos ? end : close + 1;
                value = line.substr(pos, stop - pos);
                pos = stop;
                // Only blanks or the next switch may follow a closing quote.
                if (pos < end && line[pos] != ' ' && line[pos] != '/')
                    return -1;
            } else {
                std::size_t start = pos;
                bool blankSeen = false;
                while (pos < end && !(line[pos] == '/' && blankSeen)) {
                    if (line[pos] == ' ')
                        blankSeen = true;
                    ++pos;
                }
                value = line.substr(start, pos - start);
            }
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            CCSVString unquote;
            value = unquote.ConvertFromCSV(value.c_str());
        }
        if (Store(index, name, value) != 0)
            return -1;
    }
}

bool CVQCommandLineParser::IsSecretSwitch(const char* name)
{
    if (!name)
        return false;
    if (SameName(name, "/P") || SameName(name, "/TP"))
        return true;
    return Vqo::IsSecretOptionName(name[0] == '/' ? name + 1 : name);
}

std::string CVQCommandLineParser::GetComposedCommandLine(bool masked) const
{
    std::string text;
    for (std::size_t i = 0; i < m_permit.size(); ++i) {
        const char* value = m_values[i];
        if (!value)
            continue;
        text += ' ';
        text += m_permit[i];
        if (*value) {
            text += '=';
            text += masked && IsSecretSwitch(m_permit[i]) ? "*****" : value;
        }
    }
    return text;
}
