// The one table that says which writer class serves which target DBMS, and
// the bindings through which each writer class joins its row.
//
// The rows (WriterRegistry.cpp) are fixed data: DBMS type, subtype, the
// writer's class name, its options-file section and which functions it
// serves. A row binds nothing until the writer class's own file, under
// writers/<target>/, registers a binding under that class name with a
// WriterRegistration object; adding a writer therefore touches no other
// writer and no row.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IMorvaneInternal;
class IDataExporter;
class IVQDBTableInfo;

namespace DDL {

using DDLScriptFunction = std::function<void(Vqe::U8CString&, const char*, const char*, bool, int)>;
using LoadScriptFunction = std::function<void(Vqe::U8CString&)>;
using SpecialFunction = std::function<void(Vqe::U8CString&, const char*)>;

// What a writer is built from.
struct WriterContext {
    IMorvaneInternal* morvane = nullptr;
    std::shared_ptr<const IDataExporter> exporter;
    std::shared_ptr<IVQDBTableInfo> table;  // only the NonStop SQL writer keeps it
};

// How one writer class is made, plus the extra operations that only some
// classes offer (the Teradata writer's FastLoad and BTEQ calls).
struct WriterBinding {
    std::function<std::shared_ptr<IDataBaseDDLWriter>(const WriterContext&)> make;
    std::function<SpecialFunction(const WriterContext&)> fastLoad;
    std::function<DDLScriptFunction(const WriterContext&)> objectScript;
};

enum class WriterFunctions { Both, DDLOnly };

// One row of the dispatch table. `anySubtype` rows match every subtype; the
// rows are searched in order, so a row for one subtype stands before the
// row for the others.
struct WriterRow {
    std::int64_t dbmsType;
    bool anySubtype;
    std::int64_t subtype;
    const char* writerClass;  // null: the target has no writer
    // The options-file section of the writer's client tool, which the writer
    // reads its login and tool settings from; null for the writers that
    // name their sections themselves (those also made outside this table,
    // and the families whose classes keep a section each).
    const char* section;
    WriterFunctions functions;
};

// The rows, in search order.
const std::vector<WriterRow>& WriterTable();
// The row for a target; null when no row matches. The subtype is compared
// as an unsigned number, so -1 (no subtype) only meets "any" rows.
const WriterRow* FindWriterRow(unsigned long type, unsigned long subtype);

// The binding registered for a class name; null while its writer has not
// landed.
const WriterBinding* FindWriterBinding(const std::string& writerClass);

// A writer class's file declares one of these at namespace scope.
class WriterRegistration {
public:
    WriterRegistration(const char* writerClass, WriterBinding binding);
};

// The binding of a writer class that is made from the host and the exporter
// alone and offers no extra operation: every writer but the Teradata and
// NonStop SQL ones.
template <class Writer>
WriterBinding PlainWriter()
{
    return {[](const WriterContext& c) { return std::make_shared<Writer>(c.morvane, c.exporter); }, {}, {}};
}

// For tests: puts a binding in place of a class's registered one (or of
// none) for the object's lifetime.
class ScopedWriterBinding {
public:
    ScopedWriterBinding(const char* writerClass, WriterBinding binding);
    ~ScopedWriterBinding();
    ScopedWriterBinding(const ScopedWriterBinding&) = delete;
    ScopedWriterBinding& operator=(const ScopedWriterBinding&) = delete;

private:
    std::string m_class;
    bool m_hadPrevious = false;
    WriterBinding m_previous;
};

} // namespace DDL
