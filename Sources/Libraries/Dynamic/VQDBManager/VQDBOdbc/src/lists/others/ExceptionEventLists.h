// CODBCExceptionList (kind 15) and CODBCEventList (kind 16): owner, name
// and one text (the exception's message, the event's text) per row. On
// InterBase, Firebird and Ingres the body is the one-line CREATE EXCEPTION
// or CREATE EVENT statement, the text a literal escaped once.
#pragma once

#include "lists/ObjectWithBodyList.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBObjectInterfaces.h"

class CODBCExceptionInfo : public CODBCObjectInfoWithBodyT<15, IVQDBExceptionInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
};

class CODBCEventInfo : public CODBCObjectInfoWithBodyT<16, IVQDBEventInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
};

class CODBCTextObjectList : public CODBCObjectWithBodyList {
public:
    CODBCTextObjectList(SessionLink session, Kind list, enVQDB_QUERY kind, const char* keyword);

    using CODBCObjectWithBodyList::GetQuery;
    using CODBCObjectWithBodyList::Load;

    Vqe::U8CString GetQuery() override;
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    void SetFirstBodyLine() override;

private:
    bool BuildsStatement() const;
    enVQDB_QUERY m_kind;
    const char* m_keyword;
    CODBCCharAttribute<2048> m_text;
};

class CODBCExceptionList : public CODBCTextObjectList {
public:
    explicit CODBCExceptionList(SessionLink session)
        : CODBCTextObjectList(std::move(session), {VQDB_DBO_EXCEPTION, "ExceptionList"}, VQDB_QUERY_EXCEPTIONLIST,
                              "EXCEPTION")
    {
    }
};

class CODBCEventList : public CODBCTextObjectList {
public:
    explicit CODBCEventList(SessionLink session)
        : CODBCTextObjectList(std::move(session), {VQDB_DBO_EVENT, "EventList"}, VQDB_QUERY_EVENTLIST, "EVENT")
    {
    }
};
