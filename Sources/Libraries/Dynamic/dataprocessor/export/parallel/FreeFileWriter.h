// Whole files written beside the data file (LOB files): the output manager
// takes them from the convert threads' value rules.
#pragma once

class IFreeFileWriter {
public:
    virtual ~IFreeFileWriter() = default;
    // `directory` (may be null) is created first; true when written.
    virtual bool WriteDataToFile(const char* path, const char* data, long length, const char* directory) = 0;
};
