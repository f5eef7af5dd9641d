// The converter's last-error record: a code, a description, a native-info
// text and the error list of unexpected tokens. Callers read the list as a
// map from token text to count (VQDBGetUnexpectedTokens), the form the parser
// plug-in hands out too, so the record keeps a map rather than the core's
// list of nested records.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "interfaces/IVQDBErrorInfo.h"

class ConverterErrorInfo : public CVQDBErrorInfoT<IVQDBErrorInfo, std::map<std::string, int> > {
public:
    ConverterErrorInfo(std::int64_t code, const char* description, const char* nativeInfo, const ErrorList* errors)
        : CVQDBErrorInfoT(code, description ? description : "", nativeInfo ? nativeInfo : "")
    {
        if (errors)
            m_ErrorList = *errors;
    }
};
