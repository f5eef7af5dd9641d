// What the text functions read of the running conversion: the DBMS type and
// subtype of the source and the target, and options of the source database
// info as texts (a missing option or database info reads as empty).
#pragma once

#include <cstdint>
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

inline Side SourceSide(TransformContext& context)
{
    const DB_VERSION_INFO* v = context.GetSourceVersion();
    return v ? Side{v->dbmsType, v->dbmsSubType} : Side{};
}

inline Side TargetSide(TransformContext& context)
{
    const DB_VERSION_INFO* v = context.GetTargetVersion();
    return v ? Side{v->dbmsType, v->dbmsSubType} : Side{};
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
