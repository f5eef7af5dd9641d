#include "datatypes/DataTypeText.h"

#include "strings/U8CString.h"


namespace VQDB {

std::string DataTypeUpper(std::string_view text)
{
    Vqe::U8CString upper(text);
    upper.MakeUpper();
    return upper.str();
}

bool DataTypeEqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && DataTypeUpper(a) == DataTypeUpper(b);
}

void DataTypeReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    if (what.empty())
        return;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
}

std::string DataTypeDecimal(long long value)
{
    return std::to_string(value);
}


} // namespace VQDB
