// The identity-column and Oracle-geometry operations that only the
// result-set manager over the converter's session offers, reached by the
// table DDL generator as the manager's second interface. Slot order is a
// contract between the converter and the export library.
#pragma once

#include "strings/U8CString.h"

#include <memory>

class IVQDBColumnInfo;
struct DMColExtendedInfo;

class ISupportLegacyDBConnection {
public:
    // 0, 1
    virtual ~ISupportLegacyDBConnection() = default;
    // 2: runs the source's identity query for one table; 100 when the
    // source has none.
    virtual int ColumnIdentityBuild(const Vqe::U8CString& table, DMColExtendedInfo* info) = 0;
    // 3: the next identity row; 100 after the last.
    virtual int ColumnIdentityGet(DMColExtendedInfo* info) = 0;
    // 4: stores the column's current maximum as its option "IdentityMax".
    virtual int ColumnIdentityGetCurrMax(const Vqe::U8CString& table, std::shared_ptr<IVQDBColumnInfo> column) = 0;
    // 5, 6: the geometry metadata of a table and the statement that
    // registers one column of it, appended to `text`.
    virtual int GeometryMetadataStructureBuild(const Vqe::U8CString& table) = 0;
    virtual int GeometryMetadataStructureGet(const Vqe::U8CString& table, const Vqe::U8CString& column,
                                             Vqe::U8CString& text) = 0;
};
