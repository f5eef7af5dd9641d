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
#include "extensions/operations/database/DatabaseAccess.h"

namespace xsltwrap::text {

struct Side {
    int64_t type = -1;
    int64_t subType = -1;
};

// A database info that holds no version record of its own is asked for a copy.
inline Side SideOf(const std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    DB_VERSION_INFO version{};
    if (!database::ReadVersion(info, version))
        return Side{};
    return Side{version.dbmsType, version.dbmsSubType};
}

inline Side SourceSide(TransformContext& context) { return SideOf(context.GetDatabaseInfos().source); }
inline Side TargetSide(TransformContext& context) { return SideOf(context.GetDatabaseInfos().target); }

// The target's version record, or false when the target has none.
inline bool TargetVersion(TransformContext& context, DB_VERSION_INFO& version)
{
    return database::ReadVersion(context.GetDatabaseInfos().target, version);
}

inline bool SourceVersion(TransformContext& context, DB_VERSION_INFO& version)
{
    return database::ReadVersion(context.GetDatabaseInfos().source, version);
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
