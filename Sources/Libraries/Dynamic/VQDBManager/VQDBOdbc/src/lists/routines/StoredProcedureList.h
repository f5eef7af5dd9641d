// CODBCStoredProcedureList: the stored procedures of a schema (object kind
// 6, label "StoredProcedureList"), with or without their bodies, or the one
// procedure named by its specific name (DB2 for i). Over the object-with-
// body list it adds what is particular to procedures per DBMS:
//   - where the catalogue holds only the text after the header (InterBase,
//     Firebird, DB2 for i) the CREATE PROCEDURE header is rebuilt from the
//     parameter catalogue (and, on DB2 for i, the header catalogue);
//   - on Oracle the text gets its missing "CREATE " and is tested for a
//     wrapped body;
//   - on SQL Server and Sybase ASE the members of a numbered procedure
//     group, delivered under the group's one name, are separated by GO;
//   - on Access the driver's SQLProceduresW takes the place of a query.
#pragma once

#include "lists/ObjectWithBodyList.h"

#include <memory>

namespace VQDBLists {

// Oracle: line starts (after blanks) with word, then the routine's name
// (optionally quoted), then WRAPPED, all in any case.
bool IsWrappedSource(const Vqe::U8CString& line, const char* word, const Vqe::U8CString& name);

// A default text as a routine header writes it: leading "=" and blanks
// removed, "DEFAULT " put before it unless it begins with DEFAULT.
Vqe::U8CString HeaderDefault(const Vqe::U8CString& text);

} // namespace VQDBLists

class CODBCStoredProcedureList : public CODBCObjectWithBodyList {
public:
    explicit CODBCStoredProcedureList(SessionLink session);

    using CODBCObjectWithBodyList::GetQuery;
    using CODBCObjectWithBodyList::Load;

    int OpenCursor() override;
    Vqe::U8CString GetQuery() override;
    int BindColumns() override;
    int PostFetch() override;
    void SetFirstBodyLine() override;
    void AddNextBodyLine() override;
    Vqe::U8CString GetObjectPattern() const override;
    virtual int get_StoredProcedureParams(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list);

    int Load(const char* catalog, const char* schema, const char* object, const char* specific, bool loadBody);
    Vqe::U8CString GetQuery(const char* catalog, const char* schema, const char* object, const char* specific);
    int BuildHeader(Vqe::U8CString& header);

private:
    void RebuildFirebirdHeader();
    void RebuildDb2Header();

    Vqe::U8CString m_specificName;
    bool m_usedCatalogueFunction = false;
};
