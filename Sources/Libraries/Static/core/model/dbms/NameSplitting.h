// Cuts qualified names (owner.table, database.schema.table,
// schema.table.column) into their parts without cutting inside a part quoted
// the way the DBMS quotes names. Quote characters stay in the parts.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <deque>

// Splits at the first full stop outside quotes: owner is what stands before
// it, table everything after it. A name without such a full stop gives an
// empty owner.
void SplitTableName(const Vqe::U8CString& name, Vqe::U8CString& owner, Vqe::U8CString& table,
                    DB_VERSION_INFO version);
// The last part of a qualified name.
void GetOnlyColumnName(const Vqe::U8CString& name, Vqe::U8CString& column, DB_VERSION_INFO version);
// SplitTableName, then the default owner where the name has none, for the
// DBMSs whose names always have an owner (DB2, Oracle, SQL Server, Sybase,
// HiRDB, SAP HANA). "sa" stands for "dbo" on SQL Server and Sybase.
void SplitTableNameWithOwner(const Vqe::U8CString& defaultOwner, const Vqe::U8CString& name,
                             Vqe::U8CString& owner, Vqe::U8CString& table, DB_VERSION_INFO version);
// Every part, split at every full stop outside quotes; at least one part.
std::deque<Vqe::U8CString> SplitObjectName(const Vqe::U8CString& name, DB_VERSION_INFO version);
// The text without one pair of enclosing [], "", `` or "[...]".
Vqe::U8CString TrimDelimited(const Vqe::U8CString& text);
