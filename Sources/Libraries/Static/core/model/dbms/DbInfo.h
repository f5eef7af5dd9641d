// The catalogue of every DBMS, language, tool and client API the system can
// name: for each its key (type and edition), a fixed resource index, four
// names for different audiences and a default file extension.
//
// A look-up never fails: when nothing matches it returns a fixed not-found
// row, which callers recognise by its index 8 (shared, on purpose, with the
// row of the unknown DBMS, type 60).
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"
#include "versions/DBVersion.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One product of the catalogue. Only dbmsType and dbmsSubType of version are
// set in catalogue rows.
struct DB_INFO {
    DB_VERSION_INFO version;
    std::int64_t index = 0;
    Vqe::U8CString shortName;
    Vqe::U8CString fullName;
    Vqe::U8CString wizardName;
    Vqe::U8CString visibleName;
    Vqe::U8CString defaultExtension;  // without the dot
};

// Catalogue rows accept every version of their type ("*-*"), and either
// every edition or one; versions play no part in finding a row.
struct DB_INFO_ROW : DB_INFO {
    Ver condition{Ver::kAnyType, Ver::kAnySubType, "*-*", false};
};

namespace VQDB {

class CDbInfo {
public:
    enum DbInfoNameCategory {
        DBINFO_SHORT_NAME = 0,
        DBINFO_FULL_NAME = 1,
        DBINFO_WIZARD_NAME = 2,
        DBINFO_VISIBLE_NAME = 3,
    };

    CDbInfo();

    // Every function returning a row returns one of the catalogue's own rows
    // (or the not-found row), valid for the life of the process. Each is a
    // linear scan that stops at the first match, so the row order matters:
    // edition-specific rows come before the row of the same type that accepts
    // every edition.

    // The first row whose condition accepts the record's type, subtype,
    // major and minor.
    const DB_INFO_ROW& findDbInfo(DB_VERSION_INFO version) const;
    // The first row whose column of the category equals name (case matters).
    const DB_INFO_ROW& findDbInfo(DbInfoNameCategory category, const char* name) const;
    const DB_INFO_ROW& findDbInfoIgnoreCase(DbInfoNameCategory category, const char* name) const;
    const DB_INFO_ROW& findDbInfo(int index) const;
    // Tries full, short and visible name, then (unless skipWizardName) the
    // wizard name, row by row, ignoring case.
    const DB_INFO_ROW& findDbInfoAnyNameIgnoreCase(const char* name, bool skipWizardName) const;

    // The index of the first row whose own type and subtype are exactly
    // these (no row stands for every edition here); -1 when there is none.
    int findResourceIndex(std::int64_t type, std::int64_t subType) const;
    // -1 when the row found is the unknown one (index 8).
    int findResourceIndexAnyNameIgnoreCase(const char* name, bool skipWizardName) const;

    bool containsName(DbInfoNameCategory category, const char* name) const;
    bool containsNameIgnoreCase(DbInfoNameCategory category, const char* name) const;
    bool containsAnyNameIgnoreCase(const char* name) const;
    static bool isUnknownDbInfo(const DB_INFO& row) { return row.index == 8; }

    // Full names that stand for no conversion direction of their own.
    static bool IsNonExistentDirection(const char* name);
    // Index to full name, one entry per row except those whose full name is a
    // nonexistent direction.
    std::map<int, std::string> getIndexesFullnames() const;

    const std::vector<DB_INFO_ROW>& getRows() const { return rows; }
    const DB_INFO_ROW& getNotFoundRow() const { return notFoundRow; }

private:
    std::vector<DB_INFO_ROW> rows;
    DB_INFO_ROW notFoundRow;
};

// Holds the one process-wide catalogue, built on first use (thread-safe) and
// read-only afterwards.
class DbinfoHelper {
public:
    static const CDbInfo& getInstance();
    static bool isSupportedDbms(std::string_view name);
};

} // namespace VQDB
