#include "output/OutputOptions.h"

#include "dbms/DBMSTypes.h"

#include <cctype>
#include <cstring>

namespace output {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int FlaggedStatements(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    int statements = 0, sequences = 0;
    if (!object)
        return 0;
    CVQDBOptionWrapper::GetParam(object, "UnconvertedStatements", statements);
    CVQDBOptionWrapper::GetParam(object, "FlaggedSequences", sequences);
    return statements + sequences;
}

bool FlaggedScriptOnly(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    Vqe::U8CString file;
    if (!object || !CVQDBOptionWrapper::GetParam(object, "FilePath", file) || file.IsEmpty())
        return false;
    bool notWritten = false;
    CVQDBOptionWrapper::GetParam(object, "ScriptNotWritten", notWritten);
    int status = 0;
    CVQDBOptionWrapper::GetParam(object, "ConvertStatus", status);
    return !notWritten && status != 0 && FlaggedStatements(object) > 0;
}

void SetScriptNotWritten(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (object)
        CVQDBOptionWrapper::SetParam(object, "ScriptNotWritten", true);
}

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == Lower(tail);
}

std::string TrimRightSpace(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || (text.back() >= 9 && text.back() <= 13)))
        text.pop_back();
    return text;
}

bool HasExtension(const std::string& name, std::size_t k)
{
    return name.size() > k && (name[name.size() - k - 1] == '.' || name[name.size() - k - 1] == '_');
}

std::string Extension(const std::string& name, std::size_t k)
{
    return HasExtension(name, k) ? Lower(name.substr(name.size() - k)) : std::string();
}

std::string Last(const std::string& text, std::size_t k) { return text.size() >= k ? text.substr(text.size() - k) : text; }

bool OneOf(const std::string& value, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (value == v)
            return true;
    return false;
}

bool SequencesBeforeTables(std::int64_t targetType, std::int64_t targetSubType)
{
    return targetType == VQDB_DB_POSTGRESQL || (targetType == VQDB_DB_MySQL && targetSubType == VQDB_MySQL_FOR_MariaDB);
}

bool OneOf(std::int64_t value, std::initializer_list<std::int64_t> values)
{
    for (std::int64_t v : values)
        if (v == value)
            return true;
    return false;
}

} // namespace output

namespace output {

std::string XmlAttribute(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    if (!object)
        return {};
    unsigned long length = 0;
    if (object->Get_XMLAttributes_attrib(name, nullptr, 0, &length) != 0 || length == 0)
        return {};
    std::string buffer(length + 1, '\0');
    object->Get_XMLAttributes_attrib(name, buffer.data(), static_cast<unsigned long>(buffer.size()), &length);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

} // namespace output
