// Writers for the tests, bound in place of the target writers (which come
// with their own classes): each names a client tool and writes one visible
// command per script, its file name quoted for the script kind it writes.
#pragma once

#include "ddl/dispatch/WriterRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace ddltest {

struct FakeWriterLog {
    int made = 0;
    int destroyed = 0;
};

// Binds, for the lifetime of the object, a fake writer to each of the
// PostgreSQL, Oracle, DB2 and Teradata rows (and the Teradata FastLoad and
// BTEQ calls). `shell` picks the quoting of the shell script over the
// command file's.
class FakeWriters {
public:
    explicit FakeWriters(bool shell);
    FakeWriterLog log;

private:
    std::vector<std::unique_ptr<DDL::ScopedWriterBinding>> bindings_;
};

} // namespace ddltest
