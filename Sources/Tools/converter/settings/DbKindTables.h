// The tables behind the kind words of /SOURCE and /TARGET (data in
// DbKindTables.cpp) and the two look-ups over them.
#pragma once

#include "dbms/DBMSTypes.h"

#include <cstddef>
#include <cstdint>

namespace morvane::kinds {

// The subtype of the SQL Server row depends on the word as the user wrote it
// (MSAZURESQL, MSAZURESQLWAREHOUSE), which the alias step has already folded.
inline constexpr std::int64_t kSubTypeFromPassedWord = -100;

struct CanonicalKind {
    const char* word;
    enVQDB_DATABASE_TYPE type;
    std::int64_t subType;
};

struct KindAlias {
    const char* alias;
    const char* canonical;
};

enum KindDisplayMode { kDisplayFixed, kDisplayAsPassed, kDisplayMssql };

struct KindDisplayName {
    const char* word;
    const char* display;  // null unless kDisplayFixed
    KindDisplayMode mode;
};

extern const CanonicalKind kCanonicalKinds[];
extern const std::size_t kCanonicalKindCount;
extern const KindAlias kKindAliases[];
extern const std::size_t kKindAliasCount;
extern const KindDisplayName kKindDisplayNames[];
extern const std::size_t kKindDisplayNameCount;

// The canonical row of a word (any case), or null.
const CanonicalKind* FindCanonicalKind(const char* word);

} // namespace morvane::kinds

// The canonical word of an alias (any case), else the word itself.
const char* ModifyInName(const char* word);
// The display name of a canonical word; `passed` is the word as the user
// first wrote it (it tells the SQL Server editions apart).
const char* GetDbString(const char* canonical, const char* passed);
