// The converted-name registries of the identifier converter: which target
// name a source path received, which target names are taken, and in which
// name scopes of a DBMS target names must be unique. Also the report key and
// value of the module-wide identifier record.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The placeholder of an absent database or schema level in a name path; it
// never reaches a caller of the converter.
inline constexpr const char* kEmptySchemaMarker = "morvaneempty";

// A converted name with the reasons why it differs from its source.
struct CConvertedName {
    Vqe::U8CString name;
    std::uint64_t reasons = 0;
};

// Key of the identifier record: the qualified source name, its kind and a
// context. Whoever changes name or kind calls updateHashValue afterwards.
struct CObjects {
    Vqe::U8CString name;
    std::uint64_t kind = 0;
    Vqe::U8CString context;
    std::string hashKey;

    bool operator==(const CObjects& other) const
    {
        return name == other.name && kind == other.kind && context == other.context;
    }
};

void updateHashValue(CObjects& key);

struct CObjectsHash {
    std::size_t operator()(const CObjects& key) const noexcept { return std::hash<std::string>()(key.hashKey); }
};

// True when the text holds an ASCII lower-case letter.
bool ContainsLower(const Vqe::U8CString& text);

// A key without case folding or suffix: kind "+" name per level; empty for
// lists of different lengths or empty lists.
Vqe::U8CString MakeKey(const std::vector<int>& kinds, const std::vector<Vqe::U8CString>& names);

// Which kinds lie inside which: kind -> the kinds that contain it.
class CDatabaseStructure {
public:
    void AddRelation(int parent, int child) { m_relations[child].insert(parent); }
    void AddNode(int kind) { m_relations[kind].clear(); }
    std::set<int> FindRelations(int kind) const;
    void Reset() { m_relations.clear(); }
    void RemoveRelation(int parent, int child);

private:
    std::map<int, std::set<int>> m_relations;
};

class Repositary2 {
public:
    // Forgets every record and builds the scopes of the version's DBMS.
    void Init(DB_VERSION_INFO version, int quotedCase, bool openEdge);

    bool GetValidKey(std::vector<int> kinds, std::vector<Vqe::U8CString> names, Vqe::U8CString& key,
                     std::string_view suffix) const;
    // The first scope that holds the kind; empty when none does.
    std::set<int> GetGroup(int kind) const;
    // Whether the path is taken under any kind of its last level's scope.
    bool GetObjectStr(std::vector<int> kinds, std::vector<Vqe::U8CString> names, CConvertedName& found,
                      std::string_view suffix) const;
    // The kind under which the path is taken, or -1.
    int GetObjectType(std::vector<int> kinds, std::vector<Vqe::U8CString> names, CConvertedName& found,
                      std::string_view suffix) const;
    bool SetObject(std::vector<int> kinds, std::vector<Vqe::U8CString> names, const CConvertedName& value,
                   std::string_view suffix);
    void RemoveRecords(int kind);

    int quotedIdentifierCase() const { return m_quotedIdentifierCase; }
    int identifierCase() const { return m_identifierCase; }
    void setIdentifierCase(int code) { m_identifierCase = code; }
    const CDatabaseStructure& relations() const { return m_relations; }
    std::size_t size() const { return m_records.size(); }

private:
    int lookup(std::vector<int> kinds, const std::vector<Vqe::U8CString>& names, CConvertedName& found,
               std::string_view suffix) const;

    CDatabaseStructure m_relations;
    std::list<std::set<int>> m_groups;
    std::map<Vqe::U8CString, CConvertedName> m_records;
    int m_quotedIdentifierCase = 3;
    int m_identifierCase = 3;
};
