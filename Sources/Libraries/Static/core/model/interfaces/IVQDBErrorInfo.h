// An error record: code, description, native information, failed query and
// a list of errors. It has no base; its destructor comes after its
// operations in the virtual table.
#pragma once

class IVQDBErrorInfo {
public:
    // The address of the record's own list of errors.
    virtual int get_ErrorList(void** list) = 0;
    // -4 for a null pointer.
    virtual int get_Code(long* code) = 0;
    virtual int get_Description(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_NativeInfo(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_FailedQuery(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual ~IVQDBErrorInfo() = default;
};
