// Which INI sections apply to a target DBMS.
//
// Options live in sections: some belong to one target DBMS (ORACLE, MSSQL,
// POSTGRE ...), the rest to every run (COMMON, DDL, DATA, the wizard's own
// sections, and DBMS sections that no rule names). The option reader marks
// each option as applying to the run's target with IsSectionValid, and the
// INI reader copies only those into a database info.
//
// T and S are the DBMS type and subtype of the target, the first two fields
// of DB_VERSION_INFO. Section names are compared without regard to case.
#pragma once

#include <cstdint>

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

// True when the options of `section` apply to a target of type T, subtype S.
// A section that no rule names applies to every target.
bool IsSectionValid(const Vqe::U8CString& section, std::uint64_t T, std::uint64_t S);

// True when `section` is a named DBMS section whose rule accepts the target;
// false for every unnamed section.
bool IsSectionTarget(const Vqe::U8CString& section, std::uint64_t T, std::uint64_t S);

// True for the sections that apply to every target whatever it is (COMMON,
// DDL, DATA, the wizard's sections, ODBC, CACHE ...).
bool IsSectionCommon(const Vqe::U8CString& section);

// The version record of the database-type position `position` (the number the
// options SOURCE and TARGET hold) with the version "major[.minor]" of
// `versionText`; an empty text leaves the version unset. Positions above 43
// give the unrecognised DBMS.
void GetTargetDbmsInfo(std::uint32_t position, Vqe::U8CString versionText, DB_VERSION_INFO* out);
