// The data-type map registry: the canonical neutral list, the per-DBMS
// DBMS-to-neutral tables and the sheaves (one neutral-to-DBMS table per
// declared DBMS version), and the rule that picks a sheaf for any version.
//
// Each deliverable that holds the core builds its own registry once, at its
// first look-up or registration (one that never looks a type up builds
// none), from the type-map manifest: the canonical list, then the DBMS-to-neutral tables, then the
// sheaves in their declaration order, which decides GetIndex. After the build
// the registry is read-only, so the look-ups may run on any number of threads
// without a lock. Nothing of it crosses a library boundary.
//
// Two kinds of operation live here:
//  - registration (Register..., Declare..., SetDBMSDataTypeParamsList): used by
//    the type-map manifest while the registry is built; not for other callers;
//  - read access (the const Get... operations, GetIndex): complete registry,
//    never inserting, safe from several threads.
#pragma once

#include "datatypes/DataTypeParams.h"
#include "dbms/DBMSTypes.h"

#include <cstdint>
#include <span>

namespace VQDB {

// ---- Registration (while the registry is built) ---------------------------

// Appends the canonical neutral entries; the id index takes each entry's
// position, a later entry of the same id replacing an earlier one.
void RegisterVQDBDataTypeParams(std::span<const SDataTypeParams> entries);

// Makes sure a record exists for the version's type and subtype (only those
// two fields are read); an existing record and its rows stay unchanged.
void SetDBMSDataTypeParamsList(const DB_VERSION_INFO& version);

// Fills the record of the version's type and subtype: appends every row in
// order; the first index keeps the first position of a name, the last index
// takes the last. Keys are the names exactly as written.
void RegisterDBMSDataTypeParams(const DB_VERSION_INFO& version, std::span<const SDataTypeParams> rows);

// Appends a new, empty sheaf for the version. Declaring one version twice
// makes two sheaves; GetIndex then prefers the later one.
void DeclareVQDBToDBMSDataTypeSheaf(const DB_VERSION_INFO& version);

// Declares a sheaf for the version (major and minor as given) and fills it
// with the rows in order, indexing the first and last row of each id.
void RegisterVQDBToDBMSDataTypeSheaf(const DB_VERSION_INFO& version, std::span<const SVQDBToDBMSDataType> rows);

// Defined by the type-map manifest: registers every map in the global
// order. Called once, by the registry itself.
void FillDataTypeMaps();

// ---- Read access (complete registry) --------------------------------------

// The canonical neutral list in registration order, and its id index.
const CArray<SDataTypeParams>& GetVQDBDataTypeParamsList();
const DataTypeIdIndex& GetVQDBDataTypeParamsMap();

// The DBMS-to-neutral record for a version: the record of its subtype, else
// the any-subtype record of its type, else an empty record. Never inserts.
const DBMSDataTypeInfo& GetDBMSDataTypeInfo(const DB_VERSION_INFO& version);
const CArray<SDataTypeParams>& GetDBMSDataTypeParamsList(const DB_VERSION_INFO& version);
const DataTypeNameIndex& GetDBMSDataTypeParamsMapFirst(const DB_VERSION_INFO& version);
const DataTypeNameIndex& GetDBMSDataTypeParamsMapLast(const DB_VERSION_INFO& version);

// True when the type and subtype have a record of their own (no fallback).
bool HasOwnDBMSDataTypeParamsList(const DB_VERSION_INFO& version);

// The sheaf chosen for a version (declared ones only, newest first, by
// subtype, then major, then minor; a type without sheaves reads the common
// sheaf of VQDB_DB_COMMON). -1 only while no common sheaf exists; the sheaf
// accessors then answer with an empty table.
std::int64_t GetIndex(const DB_VERSION_INFO& version);
const CArray<SVQDBToDBMSDataType>& GetVQDBToDBMSDataTypeList(const DB_VERSION_INFO& version);
const DataTypeIdIndex& GetVQDBToDBMSDataTypeMapFirst(const DB_VERSION_INFO& version);
const DataTypeIdIndex& GetVQDBToDBMSDataTypeMapLast(const DB_VERSION_INFO& version);

// Declared sheaves by number (declaration order), for listings and tests.
std::size_t GetVQDBToDBMSDataTypeSheafCount();
const DB_VERSION_INFO& GetVQDBToDBMSDataTypeSheafVersion(std::size_t sheaf);
const CArray<SVQDBToDBMSDataType>& GetVQDBToDBMSDataTypeSheafRows(std::size_t sheaf);

} // namespace VQDB
