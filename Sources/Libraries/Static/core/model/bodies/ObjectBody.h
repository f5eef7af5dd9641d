// The source text of one object of the source database, for rules that
// need the body of an object other than the one they convert, the clause
// of a rule or default, or the table that carries a named constraint.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <memory>

class CXMLDatabaseInfoBuilder;

// The body (trimmed, XML escaping undone), the clause, the constraint
// document, or one of the texts "Error GetDbInfoSource", "Error
// QueryInterface" and "Error GetBody schema='%s' object='%s'". Never throws.
Vqe::U8CString VQDBGetObjectBody(Vqe::U8CString kindName, Vqe::U8CString schema, Vqe::U8CString name,
                                 std::shared_ptr<IVQDBDatabaseInfo2> database);

// XML escaping undone, the data-link marker back to the control byte 0x10.
Vqe::U8CString VQDBUnescapeXML(const Vqe::U8CString& text);

// One kind's objects of a schema and name as the builder describes them on
// the database's session (only their names with namesOnly), the names
// normalised for the database first. failedStep names what was missing
// ("GetDbInfoSource": no database, "QueryInterface": no session) and is null
// otherwise.
struct ObjectsDescription {
    const char* failedStep = nullptr;
    std::shared_ptr<IVQDBDatabaseSession> session;
    Vqe::U8CString schema;
    Vqe::U8CString name;
    int rc = -1;
    Vqe::U8CString text;
};
ObjectsDescription DescribeObjects(CXMLDatabaseInfoBuilder& builder, std::int64_t kind, const Vqe::U8CString& schema,
                                   const Vqe::U8CString& name, const std::shared_ptr<IVQDBDatabaseInfo2>& database,
                                   bool namesOnly);
