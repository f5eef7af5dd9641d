// The statistics text of one scope: the counters the rules keep in local
// variables, whose names say what was counted, as tab-separated lines in
// four sections (classes, variables and properties, enumerations, functions
// and events).
#include "extensions/Extensions.h"

#include <string>

#include "context/TransformContext.h"

namespace xsltwrap {

namespace {

struct Parts {
    const std::string& name;
    size_t Find(const char* marker) const { return name.find(marker); }
    bool Has(const char* marker) const { return Find(marker) != std::string::npos; }
    std::string Before(const char* marker) const
    {
        const size_t at = Find(marker);
        return at == std::string::npos ? std::string() : name.substr(0, at);
    }
    std::string After(const char* marker) const
    {
        const size_t at = Find(marker);
        return at == std::string::npos ? std::string() : name.substr(at + std::char_traits<char>::length(marker));
    }
    // Between the first occurrence of each marker; empty when the second
    // does not follow the first.
    std::string Between(const char* first, const char* second) const
    {
        const size_t a = Find(first);
        if (a == std::string::npos)
            return std::string();
        const size_t from = a + std::char_traits<char>::length(first);
        const size_t b = Find(second);
        if (b == std::string::npos || b < from)
            return std::string();
        return name.substr(from, b - from);
    }
};

// The line and section (1 to 4) of a counter; section 0 when the name is of
// no known form.
int Line(const std::string& name, const std::string& count, std::string& line)
{
    const Parts p{name};
    auto put = [&](const std::string& text, int section) {
        line = text + count + "\toccurence(s);\n";
        return section;
    };
    if (p.Has("ObjectExtent_"))
        return put("Class \t" + p.After("ObjectExtent_") + "\t\t", 1);
    if (p.Has("ObjectEvent_"))
        return put("Class event \t" + p.After("_Extent_") + "." + p.Between("ObjectEvent_", "_Extent_") + "\t\t", 4);
    if (p.Has("ObjectProperty_"))
        return put("Class property \t" + p.After("_Extent_") + "." + p.Between("ObjectProperty_", "_Extent_") + "\t\t",
                   2);
    if (p.Has("_VarName_"))
        return put("Class Variable\t" + p.Between("_ClassName_", "_UnitName_") + "." +
                       p.Between("_VarName_", "_ClassName_") + "." + p.Before("_VarName_") + "\t" +
                       p.After("_UnitName_") + "\t",
                   2);
    if (p.Has("_FnName_"))
        return put("Class Function\t" + p.Between("_ClassName_", "_UnitName_") + "." +
                       p.Between("_FnName_", "_ClassName_") + "." + p.Before("_FnName_") + "\t" +
                       p.After("_UnitName_") + "\t",
                   4);
    if (p.Has("_VarNameType_"))
        return put("Class Variable\t" + p.After("_UnitName_") + "." + p.Between("_VarNameType_", "_UnitName_") + "." +
                       p.Before("_VarNameType_") + "\t\t",
                   2);
    if (p.Has("_LocalFnName_"))
        return put("Local Function\t" + p.Between("_LocalFnName_", "_UnitName_") + "." + p.Before("_LocalFnName_") +
                       "\t" + p.After("_UnitName_") + "\t",
                   4);
    if (p.Has("_FnNameUnit_"))
        return put("Unit Function\t" + p.Between("_FnNameUnit_", "_UnitName_") + "." + p.Before("_FnNameUnit_") +
                       "\t" + p.After("_UnitName_") + "\t",
                   4);
    if (p.Has("_FnNameSystem"))
        return put("System Function\tSystem." + p.Before("_FnNameSystem") + "\t\t", 4);
    if (p.Has("_VarNameUnit_")) {
        if (p.Has("_ClassName_"))
            return put("Class Variable\t" + p.Between("_VarNameUnit_", "_ClassName_") + "." + p.After("_ClassName_") +
                           "." + p.Before("_VarNameUnit_") + "\t\t",
                       2);
        return put("Unit Variable\t" + p.After("_VarNameUnit_") + "." + p.Before("_VarNameUnit_") + "\t\t", 2);
    }
    if (p.Has("_EnumNameProc_"))
        return put("Enum UnitProc Variable\t" + p.After("_UnitName_") + "." + p.Between("_EnumNameProc_", "_UnitName_") +
                       "." + p.Before("_EnumNameProc_") + "\t\t",
                   3);
    if (p.Has("_EnumNameUnit_")) {
        if (p.Has("_ClassName_"))
            return put("Enum Unit Variable\t" + p.Between("_EnumNameUnit_", "_ClassName_") + "." +
                           p.After("_ClassName_") + "." + p.Before("_EnumNameUnit_") + "\t\t",
                       3);
        return put("Enum Unit Variable\t" + p.After("_EnumNameUnit_") + "." + p.Before("_EnumNameUnit_") + "\t\t", 3);
    }
    if (p.Has("_ClassName_"))
        return put("Class\t" + p.After("_ClassName_") + "." + p.Before("_ClassName_") + "\t\t", 1);
    return 0;
}

} // namespace

Vqe::U8CString Extensions::ExtractStatistics(const Vqe::U8CString& scope)
{
    std::string sections[5];
    const std::string marker = scope.str() + "_MORVA_VAR_DEL_";
    for (const auto& [key, value] : m_context.g_variableMap) {
        const std::string k = key.str();
        if (k.find(marker) == std::string::npos)
            continue;
        // Cut by the length of the scope asked for, wherever the marker
        // stands: a scope that ends another one reads that one too.
        const std::string name = k.size() > marker.size() ? k.substr(marker.size()) : std::string();
        std::string line;
        if (int section = Line(name, value.str(), line))
            sections[section] += line;
    }
    return Vqe::U8CString((sections[1] + sections[2] + sections[3] + sections[4]).c_str());
}

} // namespace xsltwrap
