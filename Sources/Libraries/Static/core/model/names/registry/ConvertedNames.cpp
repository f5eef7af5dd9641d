// Name scopes per DBMS and the registries that remember converted paths.
//
// A registry key spells every level of a path as "_/kind/_name" so that a
// kind can be found again inside a key (RemoveRecords) without a level of
// kind 1 matching one of kind 17.
#include "names/registry/ConvertedNames.h"

#include <algorithm>
#include <initializer_list>

// Joins name and kind, so "EMP" of kind 17 gives "EMP17". The context is left out: keys that
// differ only in context share a hash and are told apart by operator==.
void updateHashValue(CObjects& key)
{
    key.hashKey = key.name.str() + std::to_string(key.kind);
}

bool ContainsLower(const Vqe::U8CString& text)
{
    // The test works on bytes. Those of a multi-byte UTF-8 character are all 0x80 or above, so
    // they cannot fall between 'a' and 'z'.
    for (unsigned char c : text.bytes())
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

Vqe::U8CString MakeKey(const std::vector<int>& kinds, const std::vector<Vqe::U8CString>& names)
{
    if (kinds.size() != names.size() || kinds.empty())
        return {};
    std::string key;
    // Nothing separates the levels: kinds {0, 1} with names {"a", "b"} give "0+a1+b".
    for (std::size_t i = 0; i < kinds.size(); ++i)
        key += std::to_string(kinds[i]) + "+" + names[i].str();
    return Vqe::U8CString(key);
}

// Returns a copy. A kind that was never added and one whose parents were all removed both give an
// empty set.
std::set<int> CDatabaseStructure::FindRelations(int kind) const
{
    auto it = m_relations.find(kind);
    return it == m_relations.end() ? std::set<int>() : it->second;
}

void CDatabaseStructure::RemoveRelation(int parent, int child)
{
    auto it = m_relations.find(child);
    if (it != m_relations.end())
        it->second.erase(parent);
}

namespace {

using Kinds = std::initializer_list<int>;

// The parent comes last here, whereas AddRelation takes it first.
void relate(CDatabaseStructure& s, Kinds children, int parent)
{
    for (int c : children)
        s.AddRelation(parent, c);
}

void unrelate(CDatabaseStructure& s, Kinds children, int parent)
{
    for (int c : children)
        s.RemoveRelation(parent, c);
}

bool isOneOf(std::int64_t v, Kinds values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// Sets up the relations shared by all DBMSs, then lets at most one branch adjust them. The order
// matters, since unrelate can only take away what is already there. For Oracle, kind 21 starts
// under 0, gains 36 and loses 0, so 36 is its only parent, while kind 23 loses 0 and is left with
// none. A type that no branch names keeps the shared relations.
void buildRelations(CDatabaseStructure& s, std::int64_t type, bool openEdge)
{
    s.AddRelation(38, 36);
    relate(s, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}, 36);
    s.AddRelation(41, 40);
    relate(s, {17, 18, 19, 20, 21, 22, 23, 24, 25, 33}, 0);
    for (int p : {6, 8, 7, 9, 4, 5})
        relate(s, {42, 39}, p);
    s.AddRelation(6, 37);

    if (isOneOf(type, {VQDB_DB_DB2, VQDB_DB_HIRDB, VQDB_DB_SAP_HANA})) {
        relate(s, {3, 12, 33}, 36);
        // Kind 17 now has two parents: 0 from the shared part, and 12.
        s.AddRelation(12, 17);
        unrelate(s, {10}, 36);
        unrelate(s, {33}, 0);
    } else if (type == VQDB_DB_ORA) {
        relate(s, {3, 12, 15, 16, 21, 33}, 36);
        s.AddRelation(12, 17);
        unrelate(s, {10}, 36);
        unrelate(s, {21, 23, 33}, 0);
    } else if (type == VQDB_DB_MSSQL) {
        relate(s, {3, 11, 12, 21, 22}, 36);
        unrelate(s, {21, 22}, 0);
    } else if (isOneOf(type, {VQDB_DB_MySQL, VQDB_DB_INGRES, VQDB_DB_SingleStoreDB})) {
        relate(s, {22, 23}, 36);
        unrelate(s, {22, 23}, 0);
    } else if (type == VQDB_DB_PERVASIVE) {
        unrelate(s, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}, 36);
    } else if (isOneOf(type, {VQDB_DB_INFORMIX, VQDB_DB_SEABASE})) {
        s.AddRelation(36, 3);
    } else if (isOneOf(type, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_VPOSTGRES})) {
        relate(s, {12, 33}, 36);
        s.AddRelation(12, 17);
        unrelate(s, {8, 10}, 36);
        unrelate(s, {33}, 0);
    } else if (type == VQDB_DB_CS) {
        unrelate(s, {10}, 36);
    } else if (isOneOf(type, {VQDB_DB_INTERBASE, VQDB_DB_FIREBIRD})) {
        relate(s, {15, 16}, 36);
    } else if (type == VQDB_DB_PROGRESS && openEdge) {
        s.RemoveRelation(38, 36);
    }
}

using Groups = std::initializer_list<std::set<int>>;

// The column-level scope that almost every DBMS shares.
const std::set<int> kColumnScope{17, 18, 19, 20, 21, 22, 23, 24, 25, 39, 42};

// Picks the name scopes of a DBMS. The order of the sets counts where a kind is in more than one,
// because GetGroup takes the first. For PostgreSQL, kind 8 resolves to {8}, yet the later set that
// serves kind 0 also holds 8, so a path of kind 0 is checked against kind 8 but not the other way
// round.
Groups groupsOf(std::int64_t type, std::int64_t subType, bool openEdge)
{
    // Copying an initializer_list does not copy its elements. Static storage keeps the sets alive
    // after the return, while Init reads them.
    static const Groups db2{{40}, {0, 1, 2, 3, 4, 5, 6, 7, 9, 36}, {12}, {8}, {33}, kColumnScope, {37}};
    static const Groups ora{{36}, {21, 23, 33}, {40}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12},
                            {17, 18, 19, 20, 22, 24, 25, 39, 42}, {37}};
    static const Groups mssql{{40}, {36}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 22, 23}, {12}, {33},
                              {17, 18, 19, 20, 24, 25, 39, 42}, {37}};
    static const Groups sybaseAnywhere{{36}, {0, 2}, {40}, {1, 4, 5, 6, 7, 8, 9, 10}, {33}, {22, 23},
                                       {17, 18, 19, 20, 21, 24, 25, 39, 42}, {37}};
    static const Groups mysql{{36}, {40}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}, {33}, {22, 23},
                              {17, 18, 19, 20, 21, 24, 25, 39, 42}, {37}};
    static const Groups pervasive{{36}, {40}, {0, 1, 2, 4, 5, 6, 7, 8, 9},
                                  {17, 18, 19, 20, 21, 22, 23, 24, 25, 33, 39, 42}, {37}};
    static const Groups informix{{36}, {0, 2, 3}, {6, 7}, {8}, {40}, {1, 4, 5, 9, 10}, {33}, kColumnScope, {37}};
    static const Groups postgres{{36}, {8}, {7}, {40}, {6, 7}, {0, 1, 2, 4, 5, 8, 9, 12, 33}, kColumnScope, {37}};
    static const Groups cs{{40}, {36}, {0, 1, 2, 4, 5, 6, 7, 8, 9}, {33}, kColumnScope, {37}, {41}};
    static const Groups nonStop{{40}, {36}, {9}, {0, 1, 2, 4, 5, 6, 7, 8, 10}, {33}, kColumnScope, {37}};
    static const Groups firebird{{36}, {40}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16}, {33}, kColumnScope, {37}};
    static const Groups openEdgeGroups{{40}, {36}, {0, 1}, {2}, {6}, {8}, {8}, {7}, {9}, {4}, {5}, {10}, {33},
                                       kColumnScope, {37}};
    static const Groups other{{40}, {36}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}, {33}, kColumnScope, {37}};

    if (isOneOf(type, {VQDB_DB_DB2, VQDB_DB_HIRDB, VQDB_DB_SAP_HANA}))
        return db2;
    if (type == VQDB_DB_ORA)
        return ora;
    if (type == VQDB_DB_MSSQL)
        return mssql;
    // Type and subtype must both match; other Sybase subtypes fall through to the common scopes at
    // the end.
    if (type == VQDB_DB_SYBASE && (subType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE || subType == VQDB_SYBASE_IQ))
        return sybaseAnywhere;
    if (isOneOf(type, {VQDB_DB_MySQL, VQDB_DB_INGRES, VQDB_DB_SingleStoreDB}))
        return mysql;
    if (type == VQDB_DB_PERVASIVE)
        return pervasive;
    if (isOneOf(type, {VQDB_DB_INFORMIX, VQDB_DB_SEABASE}))
        return informix;
    if (isOneOf(type, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_VPOSTGRES}))
        return postgres;
    if (type == VQDB_DB_CS)
        return cs;
    if (type == VQDB_DB_HPNonStop)
        return nonStop;
    if (isOneOf(type, {VQDB_DB_INTERBASE, VQDB_DB_FIREBIRD}))
        return firebird;
    if (type == VQDB_DB_PROGRESS && openEdge)
        return openEdgeGroups;
    return other;
}

} // namespace

// Each call sets the identifier case back to 3, so setIdentifierCase has to come after Init to
// have an effect.
void Repositary2::Init(DB_VERSION_INFO version, int quotedCase, bool openEdge)
{
    m_relations.Reset();
    m_groups.clear();
    m_records.clear();
    m_quotedIdentifierCase = quotedCase;
    m_identifierCase = 3;
    buildRelations(m_relations, version.dbmsType, openEdge);
    for (const std::set<int>& g : groupsOf(version.dbmsType, version.dbmsSubType, openEdge))
        m_groups.push_back(g);
}

// Pairs kinds with names up to the end of the shorter list and returns true in every case, so
// lookup and SetObject compare the lengths themselves.
bool Repositary2::GetValidKey(std::vector<int> kinds, std::vector<Vqe::U8CString> names, Vqe::U8CString& key,
                              std::string_view suffix) const
{
    std::string text;
    for (std::size_t i = 0; i < kinds.size() && i < names.size(); ++i)
        text += "_/" + std::to_string(kinds[i]) + "/_" + names[i].str();
    key = Vqe::U8CString(text);
    // Code 4 in either setting folds the names. Folding comes before the suffix is added, so
    // suffixes "T1" and "t1" still give different keys. Records stored before a switch to 4 keep
    // their unfolded keys.
    if (m_quotedIdentifierCase == 4 || m_identifierCase == 4)
        key.MakeUpper();
    if (!suffix.empty())
        key = key + "|" + Vqe::U8CString(suffix);
    return true;
}

std::set<int> Repositary2::GetGroup(int kind) const
{
    for (const std::set<int>& g : m_groups)
        if (g.count(kind))
            return g;
    return {};
}

// Finds out whether a name is taken in the scope of the path's last kind, by putting each kind of
// that scope in the last place and searching for the resulting key. For Oracle, {38, 36, 2} tries
// kind 0 first, then 1, in the set's ascending order. The first hit fills found and returns its
// kind; a miss leaves found as it was. A kind that belongs to no scope gives -1 even when its path
// was stored.
int Repositary2::lookup(std::vector<int> kinds, const std::vector<Vqe::U8CString>& names, CConvertedName& found,
                        std::string_view suffix) const
{
    if (kinds.size() != names.size() || kinds.empty())
        return -1;
    const std::set<int> scope = GetGroup(kinds.back());
    for (int g : scope) {
        // A kind that is one of the path's own parents never counts: a
        // table's path must not find itself taken as a schema.
        if (std::find(kinds.begin(), kinds.end() - 1, g) != kinds.end() - 1)
            continue;
        kinds.back() = g;
        Vqe::U8CString key;
        GetValidKey(kinds, names, key, suffix);
        auto it = m_records.find(key);
        if (it != m_records.end()) {
            found = it->second;
            return g;
        }
    }
    return -1;
}

bool Repositary2::GetObjectStr(std::vector<int> kinds, std::vector<Vqe::U8CString> names, CConvertedName& found,
                               std::string_view suffix) const
{
    // Kind 0 is a valid hit, so only a negative result means that nothing was found.
    return lookup(std::move(kinds), names, found, suffix) >= 0;
}

int Repositary2::GetObjectType(std::vector<int> kinds, std::vector<Vqe::U8CString> names, CConvertedName& found,
                               std::string_view suffix) const
{
    return lookup(std::move(kinds), names, found, suffix);
}

bool Repositary2::SetObject(std::vector<int> kinds, std::vector<Vqe::U8CString> names, const CConvertedName& value,
                            std::string_view suffix)
{
    if (kinds.size() != names.size())
        return false;
    Vqe::U8CString key;
    GetValidKey(std::move(kinds), std::move(names), key, suffix);
    // Storing the same path and suffix again replaces the value. The record is filed under its own
    // kind alone; scopes are applied only when looking up.
    m_records[key] = value;
    return true;
}

// Levels below the kind go too: removing kind 0 also erases the path {38, 36, 0, 17}, since its
// key contains "_/0/_".
void Repositary2::RemoveRecords(int kind)
{
    const std::string pattern = "_/" + std::to_string(kind) + "/_";
    // The keys are gathered first because erasing a record inside the range loop would invalidate
    // the iterator the loop stands on.
    std::vector<Vqe::U8CString> doomed;
    for (const auto& record : m_records)
        if (record.first.str().find(pattern) != std::string::npos)
            doomed.push_back(record.first);
    for (const Vqe::U8CString& key : doomed)
        m_records.erase(key);
}
