#include "table/ReadingFlags.h"

#include <cctype>
#include <map>
#include <set>
#include <string>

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

using SessionKey = std::weak_ptr<CODBCDatabaseSession>;
using LeftOutTables = std::map<std::pair<long, SessionKey>, std::set<std::string>,
                               bool (*)(const std::pair<long, SessionKey>&, const std::pair<long, SessionKey>&)>;

bool KeyLess(const std::pair<long, SessionKey>& a, const std::pair<long, SessionKey>& b)
{
    if (a.first != b.first)
        return a.first < b.first;
    return std::owner_less<SessionKey>()(a.second, b.second);
}

LeftOutTables& LeftOutOf()
{
    static LeftOutTables tables(&KeyLess);
    return tables;
}

std::string Folded(const char* name)
{
    std::string text = name ? name : "";
    // Trailing blanks of fixed-width catalogues do not make another name.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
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
    if (!session)
        return;
    Flags()[kind].insert(session);
    // A new read notes its own left-out tables.
    LeftOutOf().erase({kind, SessionKey(session)});
}

void NoteLeftOut(long kind, const std::shared_ptr<CODBCDatabaseSession>& session, const char* table)
{
    if (session && ReadingWas(kind, session))
        LeftOutOf()[{kind, SessionKey(session)}].insert(Folded(table));
}

bool LeftOut(long kind, const std::shared_ptr<CODBCDatabaseSession>& session, const char* table)
{
    if (!session)
        return false;
    const auto found = LeftOutOf().find({kind, SessionKey(session)});
    return found != LeftOutOf().end() && found->second.count(Folded(table)) > 0;
}

bool ReadingWas(long kind, const std::shared_ptr<CODBCDatabaseSession>& session)
{
    if (!session)
        return false;
    const auto found = Flags().find(kind);
    return found != Flags().end() && found->second.count(session) > 0;
}

} // namespace VQDBTable
