// Kind words to version records and display names: the driver's
// SetDBVersionInfo and SetOut over the tables of DbKindTables.cpp, with the
// DBMS catalogue for every word the tables do not name.
#include "driver/Morvane.h"
#include "settings/DbKindTables.h"

#include "dbms/DbInfoAccessors.h"
#include "kinds/TargetWords.h"

#include <strings.h>

namespace morvane::kinds {

// The word must not be null. The result points into the static table, so callers neither free nor
// change it; of two rows with the same word the first wins.
const CanonicalKind* FindCanonicalKind(const char* word)
{
    for (std::size_t i = 0; i < kCanonicalKindCount; ++i)
        if (strcasecmp(kCanonicalKinds[i].word, word) == 0)
            return &kCanonicalKinds[i];
    return nullptr;
}

} // namespace morvane::kinds

using namespace morvane::kinds;

// The result is either a table's text or the very pointer passed in, so the caller's buffer must
// outlive it. A target word whose row has no kind is returned unchanged, without a look at the
// alias table.
const char* ModifyInName(const char* word)
{
    // The target databases' words are the import launcher's too.
    if (const Vqe::TargetWord* row = Vqe::FindTargetWord(word))
        return row->kind ? row->kind : word;
    for (std::size_t i = 0; i < kKindAliasCount; ++i)
        if (strcasecmp(kKindAliases[i].alias, word) == 0)
            return kKindAliases[i].canonical;
    return word;
}

const char* GetDbString(const char* canonical, const char* passed)
{
    for (std::size_t i = 0; i < kKindDisplayNameCount; ++i) {
        const KindDisplayName& row = kKindDisplayNames[i];
        if (strcasecmp(row.word, canonical) != 0)
            continue;
        switch (row.mode) {
        case kDisplayFixed:
            return row.display;
        case kDisplayAsPassed:
            // An alias is shown by its canonical word, not as typed.
            return canonical;
        case kDisplayMssql:
            // The editions share one canonical word, so only the user's own word can separate
            // them; it must not be null here.
            if (strcasecmp(passed, "MSAZURESQL") == 0)
                return "Microsoft Azure SQL Database";
            if (strcasecmp(passed, "MSAZURESQLWAREHOUSE") == 0)
                return "Azure Synapse Analytics";
            return "Microsoft SQL Server";
        }
    }
    // A word without a row serves as its own display name.
    return canonical;
}

Vqe::U8CString Morvane::SetOut(const Vqe::U8CString& word, DB_VERSION_INFO& record, Vqe::U8CString* displayName)
{
    // May point into the buffer of `word`, so `displayName` must not be the same object: it is
    // assigned before the last use of this pointer.
    const char* canonical = ModifyInName(word.c_str());
    DB_VERSION_INFO made;
    if (const CanonicalKind* row = FindCanonicalKind(canonical)) {
        made.dbmsType = row->type;
        made.dbmsSubType = row->subType;
        // Tests the word as typed: MSAZURESQL gives subtype 0, MSAZURESQLWAREHOUSE 15, and other
        // spellings of this row -1.
        if (row->subType == kSubTypeFromPassedWord) {
            made.dbmsSubType = -1;
            if (strcasecmp(word.c_str(), "MSAZURESQL") == 0)
                made.dbmsSubType = 0;
            else if (strcasecmp(word.c_str(), "MSAZURESQLWAREHOUSE") == 0)
                made.dbmsSubType = 15;
        }
    } else {
        // The catalogue's not-found row is the unknown DBMS (type 60).
        const DB_VERSION_INFO& found = GetFullNameDbInfo(Vqe::U8CString(canonical), false).version;
        made.dbmsType = found.dbmsType;
        made.dbmsSubType = found.dbmsSubType;
        made.majorVersion = found.majorVersion;
        made.minorVersion = found.minorVersion;
        made.subMinorVersion = found.subMinorVersion;
        made.extraVersion = found.extraVersion;
    }
    // The second group always starts unknown: only SetDBVersionInfo fills it.
    record = made;
    if (displayName)
        *displayName = GetDbString(canonical, word.c_str());
    return Vqe::U8CString(canonical);
}

Vqe::U8CString Morvane::SetDBVersionInfo(const Vqe::U8CString& text, DB_VERSION_INFO& record,
                                         Vqe::U8CString* firstName, Vqe::U8CString* secondName)
{
    const std::string& all = text.str();
    // Splits at the first backslash: "ProC\Oracle" gives "ProC" and "Oracle". Without one, substr
    // takes the whole text as the first word and the second is empty.
    std::size_t slash = all.find('\\');
    Vqe::U8CString first(all.substr(0, slash));
    Vqe::U8CString second(slash == std::string::npos ? std::string() : all.substr(slash + 1));
    Vqe::U8CString scratch;
    // Must come before the second word, because SetOut replaces the whole record, second group
    // included. With an empty first word the record's first group stays as the caller passed it.
    if (!first.IsEmpty())
        first = SetOut(first, record, firstName ? firstName : &scratch);
    if (!second.IsEmpty()) {
        DB_VERSION_INFO secondRecord;
        second = SetOut(second, secondRecord, secondName ? secondName : &scratch);
        record.secondDbmsType = secondRecord.dbmsType;
        record.secondDbmsSubType = secondRecord.dbmsSubType;
        record.secondMajorVersion = secondRecord.majorVersion;
        record.secondMinorVersion = secondRecord.minorVersion;
    }
    // The backslash is kept in the result even when one side is empty.
    if (slash == std::string::npos)
        return first;
    return Vqe::U8CString(first.str() + "\\" + second.str());
}
