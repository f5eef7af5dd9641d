#include "cmdline/CommandLineParser.h"

#include "access/SecretOptions.h"
#include "strings/AsciiCase.h"

#include <cctype>
#include <cstring>
#include <string>

char CVQCommandLineParser::kEmptyString[1] = {'\0'};

namespace {

constexpr const char* kParsingError = "\n\nCommand line parsing error.";

// "/DIR" and "/Dir" are one switch, "/DI" is none of them.
bool SameName(const char* a, const char* b)
{
    return Vqe::AsciiSameNoCase(a, b);
}

} // namespace

CVQCommandLineParser::CVQCommandLineParser(int argc, char** argv, const char* const* permit)
{
    for (const char* const* p = permit; p && *p; ++p)
        m_permit.push_back(*p);
    m_values.assign(m_permit.size(), nullptr);
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        m_arguments.emplace_back(argv[i]);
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

namespace {

// One switch of the line while its value may still go on in the next
// arguments.
struct PendingSwitch {
    std::string name;
    bool hasValue = false;  // an "=" was seen
    std::string value;
};

// The start of a switch: "/NAME", "/NAME=value" or "/NAME =value" in one
// argument. False for anything else; the name is set whenever one was read.
bool ReadSwitchStart(const std::string& argument, PendingSwitch& out)
{
    if (argument == "/?") {
        out.name = "/HELP";
        return true;
    }
    std::size_t end = argument.find_first_of("= ");
    out.name = argument.substr(0, end);
    if (end == std::string::npos)
        return true;
    std::size_t at = argument.find_first_not_of(' ', end);
    if (at == std::string::npos)
        return true;
    if (argument[at] != '=')
        return false;
    out.hasValue = true;
    std::size_t value = argument.find_first_not_of(' ', at + 1);
    if (value != std::string::npos)
        out.value = argument.substr(value);
    return true;
}

// A quoted value's text: "" inside is one quote; only blanks may follow the
// closing quote. An unclosed quote runs to the end. False when something
// follows the closing quote.
bool Unquote(std::string& value)
{
    if (value.empty() || value[0] != '"')
        return true;
    std::string text;
    std::size_t i = 1;
    for (; i < value.size(); ++i) {
        if (value[i] != '"') {
            text += value[i];
            continue;
        }
        if (i + 1 < value.size() && value[i + 1] == '"') {
            text += '"';
            ++i;
            continue;
        }
        break;
    }
    if (i < value.size() && value.find_first_not_of(' ', i + 1) != std::string::npos)
        return false;
    value = text;
    return true;
}

} // namespace

int CVQCommandLineParser::Parse()
{
    m_error = kParsingError;
    PendingSwitch pending;
    bool open = false;
    auto finish = [&]() -> int {
        if (!open)
            return 0;
        open = false;
        const int index = GetParamIndex(pending.name.c_str());
        if (index < 0) {
            m_error = "\n\nCommand line error: Parameter " + pending.name + " is unknown.";
            return -1;
        }
        // The value ends where its argument ends: a trailing blank is part
        // of it (a folder, file or table name may end in one) and the shell
        // has already split the line between switches. Only the blanks after
        // a closing quote are syntax, and Unquote drops those.
        std::string value = pending.value;
        if (!Unquote(value)) {
            m_error = "\n\nCommand line parsing error: the quoted value of " + pending.name +
                      " goes on after its closing quote.";
            return -1;
        }
        return Store(index, pending.name, value);
    };
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        if (argument.size() > 1 && argument[0] == '/') {
            if (finish() != 0)
                return -1;
            pending = PendingSwitch();
            if (!ReadSwitchStart(argument, pending)) {
                // Said without the rest of the argument, which may be a value.
                m_error = "\n\nCommand line parsing error: " + pending.name +
                          " is followed by a word without \"=\" in the same argument.";
                return -1;
            }
            open = true;
            continue;
        }
        if (!open) {
            m_error = "\n\nCommand line parsing error: argument " + std::to_string(i + 1) +
                      " is not a switch (a switch begins with \"/\").";
            return -1;
        }
        if (!pending.hasValue) {
            // "/DIR" "=out" or "/DIR" "=" "out": blanks around the "=".
            if (argument.empty() || argument[0] != '=') {
                if (finish() != 0)
                    return -1;
                m_error = "\n\nCommand line parsing error: argument " + std::to_string(i + 1) +
                          " follows " + pending.name + ", which has no \"=\", and is not a switch.";
                return -1;
            }
            pending.hasValue = true;
            const std::size_t value = argument.find_first_not_of(' ', 1);
            if (value != std::string::npos)
                pending.value = argument.substr(value);
            continue;
        }
        // A value given in several arguments, as a caller that split a line
        // at its blanks passes it.
        if (!pending.value.empty())
            pending.value += ' ';
        pending.value += argument;
    }
    return finish();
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

bool CVQCommandLineParser::HideSecretArguments(int argc, char** argv)
{
    bool found = false;
    bool inSecret = false;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        char* argument = argv[i];
        char* value = nullptr;
        if (argument[0] == '/' && argument[1] != '\0') {
            PendingSwitch start;
            ReadSwitchStart(argument, start);
            inSecret = IsSecretSwitch(start.name.c_str());
            if (!inSecret)
                continue;
            value = std::strchr(argument, '=');
            if (!value) {
                value = std::strchr(argument, ' ');
                if (!value)
                    continue;
            }
            ++value;
        } else if (inSecret) {
            value = argument;
        } else {
            continue;
        }
        for (; *value; ++value) {
            *value = 'x';
            found = true;
        }
    }
    return found;
}
