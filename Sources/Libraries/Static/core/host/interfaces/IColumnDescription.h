// The read-only description of one exported column, as the export library
// gives it to the converter (the host's column-type callbacks, the DDL and
// load-file writers) and as both exporters read their own columns.
//
// The virtual slot order and the CONVERT_TYPE numbers are a contract between
// libVQDataProcessor and the converter: never reorder, only append.
#pragma once

#include <memory>

class IVQDBColumnInfo;

// Conversions that apply to a column, set by the exporter from the column's
// source and target types. The numbering follows the declared order of the
// result-set descriptor's conversion flags, leaving out its date-time-fraction,
// JSON and UTF-16 flags; the load-control-file writers test these numbers.
enum CONVERT_TYPE : int {
    CONVERT_TIMESTAMP_TO_BIGINT = 1,
    CONVERT_TO_TIMESTAMP = 2,
    CONVERT_TO_DATE = 3,
    CONVERT_TO_DATE_2 = 4,
    CONVERT_TO_DATE_3 = 5,
    CONVERT_TO_DATETIME = 6,
    CONVERT_TIMESTAMP_TO_DATE_ONLY = 7,
    CONVERT_LONG_RAW_TO_BLOB = 8,
    CONVERT_NOT_TO_CLOB = 9,
    CONVERT_TO_LONG_RAW = 10,
    CONVERT_TO_LONG = 11,
    CONVERT_TO_CLOB = 12,
    CONVERT_TO_BLOB = 13,
    CONVERT_TO_XMLTYPE = 14,
    CONVERT_TIME_TO_NUMBER = 15,
    CONVERT_TO_VARBINARY_MAX = 16,
    CONVERT_TO_BYTEA = 17,
    CONVERT_TO_TEXT = 18,
    CONVERT_INTERVAL = 19,
    CONVERT_TO_CHAR = 20,
    CONVERT_NEVER_SET = 21,
    CONVERT_BOOLEAN_TO_CHAR = 22,
    CONVERT_EBCDIC = 23,
    CONVERT_TO_TEXT_ARRAY = 24,
    CONVERT_TO_NUMBER_15_2 = 25,
    CONVERT_TO_BIT = 26,
    CONVERT_TO_NCHAR = 27,
    CONVERT_TO_NVARCHAR = 28,
    CONVERT_TO_GRAPHIC = 29,
    CONVERT_TO_UNIVARCHAR = 30,
    CONVERT_GUID_TO_BYTES = 31,
    CONVERT_BIND_AS_BYTES = 32,
    CONVERT_TO_UNIQUEIDENTIFIER = 33,
};

class IColumnDescription {
public:
    // 0, 1
    virtual ~IColumnDescription() = default;
    // 2: never null (an empty text when the column has no name).
    virtual const char* GetColName() const = 0;
    // 3: the source type name; never null.
    virtual const char* GetTypeName() const = 0;
    // 4: the ODBC SQL type code the result set describes.
    virtual short GetDataType() const = 0;
    // 5: the model's column; empty when there is none.
    virtual std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const = 0;
    // 6 to 8
    virtual bool IsExcluded() const = 0;
    virtual bool IsLongData() const = 0;
    virtual int GetLOBType() const = 0;  // 1 by default, 2 for binary data
    // 9 to 11
    virtual long GetMaxDataLen() const = 0;
    virtual long GetDisplaySize() const = 0;
    virtual long GetColSize() const = 0;  // 0 when unknown or unbounded
    // 12: a code of the access layer for types without an ODBC code.
    virtual short GetDataTypeNoODBC() const = 0;
    // 13: 0 no nulls, 1 nullable, 2 unknown.
    virtual short GetNullable() const = 0;
    // 14, 15
    virtual bool IsDefinesPrimaryKey() const = 0;
    virtual bool IsConvert(CONVERT_TYPE type) const = 0;
};
