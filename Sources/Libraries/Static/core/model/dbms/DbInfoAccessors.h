// How the rest of the system reads the DBMS catalogue without holding it:
// names and default extension of a version record, indexes, the section of
// the options file that holds a DBMS's settings, and the small source/target
// description the conversion rules read.
#pragma once

#include "dbms/DbInfo.h"

#include <cstdint>

enum DbNameType {
    DBNAME_SHORT = 1,
    DBNAME_FULL = 2,
    DBNAME_WIZARD = 3,
    DBNAME_VISIBLE = 4,
};

const DB_INFO& GetDbInfo(DB_VERSION_INFO version);

// Any DbNameType outside 1..4 gives the empty text.
Vqe::U8CString GetDbTypedName(std::uint64_t type, std::uint64_t subType, std::uint64_t major, std::uint64_t minor,
                              DbNameType nameType);
Vqe::U8CString GetDbShortName(DB_VERSION_INFO version);
Vqe::U8CString GetDbFullName(DB_VERSION_INFO version);
Vqe::U8CString GetDbWzdName(DB_VERSION_INFO version);
Vqe::U8CString GetDbVisibleName(DB_VERSION_INFO version);
Vqe::U8CString GetDbDefaultExtension(std::uint64_t type, std::uint64_t subType, std::uint64_t major,
                                     std::uint64_t minor);
Vqe::U8CString GetDbDefaultExtension(DB_VERSION_INFO version);

// The index of the row whose own type and subtype are exactly these, or -1.
int GetDbResourceIdx(std::uint64_t type, std::uint64_t subType);
std::uint64_t GetDbIndexCount();
const DB_INFO& GetDbIndexInfo(std::uint64_t index);
// Full, short or visible name, ignoring case (never the wizard name); -1 for
// an unknown name.
int GetDbIndexByName(const Vqe::U8CString& name);
// By full name, ignoring case. The flag is kept for callers and has no effect.
const DB_INFO& GetFullNameDbInfo(const Vqe::U8CString& name, bool flag);

Vqe::U8CString GetIniSectionName(const DB_VERSION_INFO& version);
// <name value='short'/><nameFull value='full'/> and the same with "2" for
// the record's second DBMS.
Vqe::U8CString GetDbInfoXmlBase(const DB_VERSION_INFO& version, const Vqe::U8CString& name);
// <DB> with the groups "SourceDataBase" and "TargetDataBase" </DB>.
Vqe::U8CString GetDbInfoXml(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target);
