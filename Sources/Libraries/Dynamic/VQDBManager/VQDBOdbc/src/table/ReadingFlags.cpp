#include "table/ReadingFlags.h"

#include <map>
#include <set>

namespace VQDBTable {

namespace {

// Keyed by the session's identity (its control block): a session made
// later never inherits an ended one's flags.
using Sessions = std::set<std::weak_ptr<CODBCDatabaseSession>, std::owner_less<std::weak_ptr<CODBCDatabaseSession> > >;

std::map<long, Sessions>& Flags()
{
    static std::map<long, Sessions> flags;
    return flags;
}

std::map<long, Sessions>& NotSupportedKinds()
{
    static std::map<long, Sessions> kinds;
    return kinds;
}

} // namespace

void SetNotSupported(long kind, const std::shared_ptr<CODBCDatabaseSession>& session)
{
    if (session)
        NotSupportedKinds()[kind].insert(session);
}

bool NotSupported(long kind, const std::shared_ptr<CODBCDatabaseSession>& session)
{
    if (!session)
        return false;
    const auto found = NotSupportedKinds().find(kind);
    return found != NotSupportedKinds().end() && found->second.count(session) > 0;
}

void SetReadingWas(long kind, const std::shared_ptr<CODBCDatabaseSession>& session)
{
    if (session)
        Flags()[kind].insert(session);
}

bool ReadingWas(long kind, const std::shared_ptr<CODBCDatabaseSession>& session)
{
    if (!session)
        return false;
    const auto found = Flags().find(kind);
    return found != Flags().end() && found->second.count(session) > 0;
}

} // namespace VQDBTable
