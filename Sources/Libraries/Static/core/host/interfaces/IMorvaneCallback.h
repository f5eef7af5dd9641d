// The two naming callbacks that object reading asks of the converter
// driver. The driver's first base; only the converter itself sees it.
#pragma once

#include "strings/U8CString.h"

#include <memory>

class IVQDBObjectInfo;

class IMorvaneCallback {
public:
    // 0: the name of an object's table as the source knows it.
    virtual Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema,
                                           bool withSchema) const = 0;
    // 1
    virtual Vqe::U8CString GetSchemaName(std::shared_ptr<IVQDBObjectInfo> object) = 0;
    // 2, 3
    virtual ~IMorvaneCallback() = default;
};
