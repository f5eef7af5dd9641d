// CODBCObjectWithBodyList: the object list of the kinds whose source text,
// their body, is read with their names (views, routines, triggers, types,
// sequences, accounts, packages, ...); the base of every object-kind list.
//
// A catalogue query hands a body over in one of two ways:
//   bound lines  the body column is bound; one row per stored line or
//                chunk, consecutive rows of one object share schema and name;
//   pieces       one long column per object, left unbound and read with
//                SQLGetData; every piece passes up the fetch loop as a row.
// Out of that row stream the list builds one item per object: it joins the
// lines, repairs them per DBMS, emits the object when the next one begins
// (or the rows end), and makes the item with its options and its body as a
// small XML document (option "BodyXML").
//
// The body buffers live inside the list (three columns of 262,144 wide
// characters), so lists are made on the heap and never copied. A body
// line's text is taken from the wide buffer whole, never through the cut
// UTF-8 buffer, so that no non-ASCII body loses its tail.
#pragma once

#include "lists/ObjectList.h"
#include "lists/RowColumns.h"

#include "dbms/DBMSTypes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

class CODBCObjectWithBodyList : public CODBCObjectList {
public:
    static constexpr std::size_t kBodyCharacters = 262144;
    using BodyColumn = CODBCCharAttribute<kBodyCharacters>;
    static constexpr std::uint16_t kNoLineNumber = 0xFFFF;
    // The body text of an object whose catalogue row holds none.
    static constexpr const char* kNoBody = "Body is not available.";

    // What tells one object kind's list from another's in the base: the
    // kind's number and the list's record label.
    struct Kind {
        long objectType;
        const char* label;
    };

    CODBCObjectWithBodyList(SessionLink session, Kind kind);

    using CODBCObjectList::GetQuery;
    using CODBCObjectList::Load;

    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int Fetch() override;
    int CreateItem(Item& item) override;
    int PostCreateItem(Item&) override { return 0; }
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    Vqe::U8CString GetQuery(const char* catalog, const char* schema, const char* object) override;

    Vqe::U8CString GetTypeStr() override { return m_kind.label; }
    virtual long GetObjectType() { return m_kind.objectType; }
    virtual void SetFirstBodyLine();
    virtual void AddNextBodyLine();
    virtual Vqe::U8CString GetBodyXml(std::shared_ptr<IVQDBObjectInfo> item);
    // 1: the body column is bound (one row per line); -2: read in pieces.
    virtual int ObjectBodyType();
    virtual Vqe::U8CString GetObjectPattern() const { return m_objectName; }
    // The name the session's object cache keeps the fetched object under.
    // The cache knows an object by its name, and one of a list whose rows
    // name their objects further (a PostgreSQL trigger by its table, a
    // routine by its specific name, as overloads share the name) by both.
    virtual Vqe::U8CString CacheName() const
    {
        if (!m_extraNamesObject || m_attribute1.m_text.IsEmpty())
            return m_fetchedName;
        return Vqe::U8CString(m_fetchedName.str() + "\x1F" + m_attribute1.m_text.str());
    }
    virtual int Load(const char* catalog, const char* schema, const char* object, bool loadBody);

    // What the tests and the item readers look at.
    bool LoadsBody() const { return m_bLoadBody; }
    const Vqe::U8CString& CurrentLine() const { return m_BodyLine.m_text; }

protected:
    template <std::size_t N>
    static CODBCCharAttribute<N>& Column(CODBCCharAttribute<N>& c) { return c; }

    // The first line of an Oracle source of kind (FUNCTION, PROCEDURE,
    // PACKAGE): "CREATE " before it, and a wrapped source marks the object
    // encrypted.
    void StartOracleSource(const char* kind);

    // The body of a Firebird routine rebuilt from its parameters: "CREATE
    // kind name", the inputs in parentheses, the returns clause (may be
    // empty) and AS, before the text the body line held (kept).
    void SetRoutineHead(const char* kind, const std::string& inputs, const std::string& returns,
                        const Vqe::U8CString& kept);

    // A body's XML as the item is given it: an item whose
    // REPLACE_NON_EN_SYMBOLS is "yes" gets it with those symbols replaced.
    static Vqe::U8CString FinishedBodyXml(const std::shared_ptr<IVQDBObjectInfo>& item, std::string xml);
    template <std::size_t N>
    static CODBCCharAttribute<N>& Column(CODBCCharAttribute<N>* c) { return *c; }

    // Pieces mode: bodies loaded, read in pieces, and a kind whose body is
    // one long column.
    bool PiecesMode();
    bool IsType(long dbms) const { return m_DbVersion.dbmsType == dbms; }
    bool IsPostgresFamily() const;
    bool IsDb2ForI() const { return IsType(VQDB_DB_DB2) && m_DbVersion.dbmsSubType == 2; }
    bool IsAse() const { return IsType(VQDB_DB_SYBASE) && m_DbVersion.dbmsSubType == 1; }
    bool IsAsa() const { return IsType(VQDB_DB_SYBASE) && m_DbVersion.dbmsSubType == 2; }
    int BindWide(std::uint16_t column, Vqe::SqlWchar* buffer, long bytes, long* indicator);
    // The text columns a kind reads beside the base's, each of 2,048 wide
    // characters; one the query does not have (numbered 0) stays unbound.
    template <class Columns>
    int BindFurtherColumns(Columns&& columns)
    {
        for (auto& c : columns) {
            auto& column = Column(c);
            if (column.m_column != 0 &&
                BindWide(static_cast<std::uint16_t>(column.m_column), column.m_wide, 4096, &column.m_indicator) < 0)
                return -1;
        }
        return 0;
    }
    int BindFurtherColumns(std::initializer_list<CODBCCharAttribute<2048>*> columns)
    {
        return BindFurtherColumns(std::span<CODBCCharAttribute<2048>* const>(columns.begin(), columns.size()));
    }
    // The whole wide value of a body column as its text. A piece that ends
    // on the first half of a surrogate pair keeps that half for the next
    // piece (carry), so that the character is not lost between pieces.
    static void TakeBodyText(BodyColumn& column, char16_t* carry);
    static void CleanBody(BodyColumn& column);
    bool AlternateSourceWanted();
    // One piece of the pending row: SQLGetData, or its recorded answer.
    int ReadPiece(BodyColumn& column, char16_t* carry);

    // The text columns a kind reads beside the base's (the kind binds
    // them): converted after each fetch, and recorded and replayed before
    // the base's own columns.
    Kind m_kind;
    VQDBLists::RowColumns m_further;
    DB_VERSION_INFO m_DbVersion;
    std::uint16_t m_LineNumberColumn = 4;
    BodyColumn m_BodyLine;
    BodyColumn m_BodyLineAlt;
    BodyColumn m_WrapMarker;
    std::int64_t m_LineNumber = 0;
    long m_LineNumberInd = -1;
    bool m_bEncrypted = false;
    bool m_bLoadBody = true;
    bool m_bSecondBodyColumn = false;
    bool m_bSysTableQuery = false;
    Vqe::U8CString m_Padding;
    bool m_bPendingData = false;
    Vqe::U8CString m_PrevSchema;
    Vqe::U8CString m_PrevName;
    Vqe::U8CString m_Body;
    Vqe::U8CString m_PrevExtra;
    Vqe::U8CString m_PrevStatus;
    Vqe::U8CString m_GroupList;
    bool m_bPrevEncrypted = false;
    Vqe::U8CString m_fetchedTypeName;
    // The extra column is part of the object's identity: rows that share
    // schema and name but not the extra text are two objects (a PostgreSQL
    // trigger name is unique per table only).
    bool m_extraNamesObject = false;
    // The object being emitted had no body: its item carries the message.
    bool m_bodyMissing = false;
    char16_t m_carryLine = 0;
    char16_t m_carryAlt = 0;
};
