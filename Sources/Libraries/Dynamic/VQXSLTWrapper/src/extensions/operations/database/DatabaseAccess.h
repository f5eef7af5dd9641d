// What the database-side extension functions share: the source and target
// database infos of the running transform's context, the session behind the
// source, objects by id, version records and the text-accessor convention.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "context/TransformContext.h"
#include "database/DatabaseInfoHelper.h"
#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/U8CString.h"

namespace xsltwrap::database {

inline std::shared_ptr<IVQDBDatabaseInfo2> Source(TransformContext& context) { return context.GetDatabaseInfos().source; }
inline std::shared_ptr<IVQDBDatabaseInfo2> Target(TransformContext& context) { return context.GetDatabaseInfos().target; }

inline std::shared_ptr<IVQDBDatabaseSession> SessionOf(TransformContext& context)
{
    auto source = Source(context);
    return source ? source->get_DatabaseSession() : nullptr;
}

inline CDatabaseInfoHelper Helper(TransformContext& context) { return CDatabaseInfoHelper(Source(context), Target(context)); }

// The record of a database info; the unknown record when there is none.
// A database info's version record into version: its own, or else a copy
// it is asked for; false when there is no info or it gives none.
inline bool ReadVersion(const std::shared_ptr<IVQDBDatabaseInfo2>& info, DB_VERSION_INFO& version)
{
    if (!info)
        return false;
    if (const DB_VERSION_INFO* held = info->get_DbmsVersion()) {
        version = *held;
        return true;
    }
    return info->get_DbmsVersion(&version) >= 0;
}

inline DB_VERSION_INFO VersionOf(const std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    DB_VERSION_INFO read;
    return ReadVersion(info, read) ? read : DB_VERSION_INFO();
}

inline std::shared_ptr<IVQDBObjectInfo> ObjectById(TransformContext& context, int id)
{
    auto source = Source(context);
    std::shared_ptr<IVQDBObjectInfo> object;
    if (source && source->get_ObjectId(id, object) < 0)
        object.reset();
    return object;
}

// The accessors that answer a length when given no buffer, then the text.
template <class Length, class Getter>
Vqe::U8CString ReadText(Getter getter)
{
    Length length = 0;
    getter(nullptr, 0, &length);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    Length written = length;
    getter(text.data(), static_cast<Length>(text.size()), &written);
    text.resize(std::min<std::size_t>(std::char_traits<char>::length(text.c_str()), static_cast<std::size_t>(length)));
    return Vqe::U8CString(text.c_str());
}

// A statement's result text through the source (its session caches it).
inline Vqe::U8CString RunCataloguedQuery(TransformContext& context, const Vqe::U8CString& query)
{
    Vqe::U8CString result;
    auto source = Source(context);
    if (source && !query.IsEmpty())
        source->ExecuteQuery(query.c_str(), result, true);
    return result;
}

// The referenced schema and object of a synonym query's answer; false when
// the answer lacks either attribute.
bool SynonymReference(const Vqe::U8CString& answer, Vqe::U8CString& schema, Vqe::U8CString& object);

// The synonym query's answer for the names; the names reach the query only
// as values of the query builder, which writes them as escaped literals.
Vqe::U8CString SynonymAnswer(TransformContext& context, const std::shared_ptr<IVQDBDatabaseSession>& session,
                             const Vqe::U8CString& schema, const Vqe::U8CString& name);

} // namespace xsltwrap::database
