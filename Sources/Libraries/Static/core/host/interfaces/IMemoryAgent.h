// The fetch buffer of one column of the parallel export: the connection
// lends it two ODBC reading functions on the fetch thread (ExecFillMemory);
// a convert thread then turns what was fetched into the bytes the value
// rules read (TransformPureData, GetDataBuffer, GetDataLength).
//
// Slot order is a contract between the export library and the converter's
// export connection (which calls ExecFillMemory).
#pragma once

#include <functional>

class IMemoryAgent {
public:
    // Zero the buffer, then one SQLGetData of the column into it:
    // (column number, ODBC C type, buffer, buffer length, indicator out).
    using DataReader = std::function<short(int, short, void*, long, long&)>;
    // One SQLGetData with a zero-length buffer, which only reports the
    // remaining length: (column number, ODBC C type, indicator out).
    using LengthProbe = std::function<short(int, short, long&)>;

    // 0, 1
    virtual ~IMemoryAgent() = default;
    // 2: short class name for trace lines.
    virtual const char* GetTraceName() const = 0;
    // 3: fetches the current row's value; an ODBC return code.
    virtual short ExecFillMemory(DataReader reader, LengthProbe probe) = 0;
    // 4, 5: the value after TransformPureData; length -1 for NULL.
    virtual const char* GetDataBuffer() const = 0;
    virtual long GetDataLength() const = 0;
    // 6
    virtual void TransformPureData() = 0;
};
