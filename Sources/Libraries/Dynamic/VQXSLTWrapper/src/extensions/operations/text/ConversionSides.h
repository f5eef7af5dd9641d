// What the text functions read of the running conversion: the DBMS type and
// subtype of the source and the target, and options of the source database
// info as texts (a missing option or database info reads as empty).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"

namespace xsltwrap::text {

struct Side {
    int64_t type = -1;
    int64_t subType = -1;
};

// A database info that holds no version record of its own is asked for a copy.
inline Side SideOf(const std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    if (!info)
        return Side{};
    if (const DB_VERSION_INFO* held = info->get_DbmsVersion())
        return Side{held->dbmsType, held->dbmsSubType};
    DB_VERSION_INFO version{};
    if (info->get_DbmsVersion(&version) < 0)
        return Side{};
    return Side{version.dbmsType, version.dbmsSubType};
}

inline Side SourceSide(TransformContext& context) { return SideOf(context.GetDatabaseInfos().source); }
inline Side TargetSide(TransformContext& context) { return SideOf(context.GetDatabaseInfos().target); }

// The target's version record, or false when the target has none.
inline bool TargetVersion(TransformContext& context, DB_VERSION_INFO& version)
{
    const auto& info = context.GetDatabaseInfos().target;
    if (!info)
        return false;
    if (const DB_VERSION_INFO* held = info->get_DbmsVersion()) {
        version = *held;
        return true;
    }
    return info->get_DbmsVersion(&version) >= 0;
}

inline bool SourceVersion(TransformContext& context, DB_VERSION_INFO& version)
{
    const auto& info = context.GetDatabaseInfos().source;
    if (!info)
        return false;
    if (const DB_VERSION_INFO* held = info->get_DbmsVersion()) {
        version = *held;
        return true;
    }
    return info->get_DbmsVersion(&version) >= 0;
}

inline Vqe::U8CString SourceOption(TransformContext& context, const std::string& name)
{
    Vqe::U8CString value;
    const auto& source = context.GetDatabaseInfos().source;
    if (!source || !CVQDBOptionWrapper::GetParam(source, name, value))
        return Vqe::U8CString();
    return value;
}

} // namespace xsltwrap::text
