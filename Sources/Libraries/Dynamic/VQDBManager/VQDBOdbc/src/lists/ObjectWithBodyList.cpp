#include "lists/ObjectWithBodyList.h"

#include "lists/routines/HeaderNames.h"
#include "lists/routines/ShownRoutine.h"
#include "lists/routines/StoredProcedureList.h"

#include "bodies/ObjectBody.h"

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "optionhost/ModelOptions.h"
#include "texthelpers/StringHelpers.h"
#include "texthelpers/TextFileHelpers.h"
#include "runtime/errors/MorvaneError.h"

#include <string>

namespace {

using namespace VQDBListStream;

constexpr std::int16_t kCWChar = -8;
constexpr std::int16_t kCLong = 4;
// SQLGetData is asked for half the wide buffer: the terminator is counted.
constexpr long kPieceBytes = 262144;

bool BodyKind(long type)
{
    return type == 2 || type == 6 || type == 7 || type == 8 || type == 9 || type == 16;
}

Vqe::U8CString TextOption(CODBCDatabaseSession& session, const char* name)
{
    Vqe::U8CString value;
    VQDBModelOptions::GetText(&session, name, value);
    return value;
}

// A dialect text as a number; an empty or unreadable text counts as 0.
long Dialect(CODBCDatabaseSession& session)
{
    return static_cast<long>(VQDBLists::NumberOr0(TextOption(session, "FB_DIALECT").str()));
}

} // namespace

CODBCObjectWithBodyList::CODBCObjectWithBodyList(SessionLink session, Kind kind)
    : CODBCObjectList(std::move(session)), m_kind(kind)
{
    m_DbVersion.dbmsType = 60;
    m_DbVersion.secondDbmsType = 60;
    if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock())
        m_DbVersion = *s->get_DbmsVersion();
    m_BodyLine.m_column = 3;
    m_BodyLineAlt.m_column = 5;
    m_WrapMarker.m_column = 0;
}

bool CODBCObjectWithBodyList::IsPostgresFamily() const
{
    return IsType(VQDB_DB_POSTGRESQL) || IsType(VQDB_DB_ENTERPRISEDB) || IsType(VQDB_DB_GREENPLUM) ||
           IsType(VQDB_DB_VPOSTGRES);
}

int CODBCObjectWithBodyList::Load(const char* catalog, const char* schema, const char* object, bool loadBody)
{
    m_bLoadBody = loadBody;
    return CODBCObjectList::Load(catalog, schema, object);
}

Vqe::U8CString CODBCObjectWithBodyList::GetQuery(const char* catalog, const char* schema, const char* object)
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const long type = GetObjectType();
    if ((IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD)) && type == 0 && Dialect(*session) < 3)
        return session->GetQuery(VQDB_QUERY_TABLELIST_LOW_DIALECT, 0, catalog, schema, object, m_bLoadBody, false);
    if (IsType(VQDB_DB_ORA) && m_bSysTableQuery)
        return session->GetQuery(VQDB_QUERY_SYSTABLELIST, 0, catalog, schema, object, m_bLoadBody, false);
    const bool preprocessor =
        IsType(VQDB_DB_ORA) && VQDBLists::SessionFlag(*session, "ORACLE_USE_PREPROCESSOR", false);
    return session->GetQuery(VQDB_QUERY_OBJECTLIST, type, catalog, schema, object, m_bLoadBody, preprocessor);
}

int CODBCObjectWithBodyList::ObjectBodyType()
{
    switch (m_DbVersion.dbmsType) {
    case VQDB_DB_DB2:
        return m_DbVersion.dbmsSubType == 0 ? -2 : 1;
    case VQDB_DB_HIRDB:
    case VQDB_DB_SAP_HANA:
        return -2;
    case VQDB_DB_ORA: {
        const long type = GetObjectType();
        return type == 2 || type == 6 || type == 7 || type == 8 || type == 9 ? -2 : 1;
    }
    case VQDB_DB_SYBASE:
        return m_DbVersion.dbmsSubType == 1 ? 1 : -2;
    default:
        return 1;
    }
}

bool CODBCObjectWithBodyList::PiecesMode()
{
    return m_bLoadBody && ObjectBodyType() == -2 && BodyKind(GetObjectType());
}

int CODBCObjectWithBodyList::BindWide(std::uint16_t column, Vqe::SqlWchar* buffer, long bytes, long* indicator)
{
    if (Api().SQLBindCol(m_hStmt, column, kCWChar, buffer, bytes, indicator) < 0) {
        Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
        return -1;
    }
    return 0;
}

int CODBCObjectWithBodyList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        if (m_bLoadBody)
            m_attribute1.m_column = IsDb2ForI() ? 6 : 5;
        const int base = CODBCObjectList::BindColumns();
        if (base < 0)
            return base;
        if (m_bLoadBody) {
            const int bodyType = ObjectBodyType();
            if (bodyType == 1) {
                if (BindWide(static_cast<std::uint16_t>(m_BodyLine.m_column), m_BodyLine.m_wide,
                             static_cast<long>(sizeof m_BodyLine.m_wide), &m_BodyLine.m_indicator) < 0)
                    return -1;
            } else if (IsType(VQDB_DB_ORA))
                return base;
            if (m_LineNumberColumn == kNoLineNumber)
                m_LineNumber = 1;
            else if (Api().SQLBindCol(m_hStmt, m_LineNumberColumn, kCLong, &m_LineNumber, 4, &m_LineNumberInd) < 0) {
                Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
                return -1;
            }
        }
        // A query of the set that has no such column (a list without
        // bodies, a procedure list) leaves it unbound rather than failing.
        const bool hasExtra = m_resultColumns < 0 || m_attribute1.m_column <= m_resultColumns;
        if ((IsType(VQDB_DB_INFORMIX) || IsPostgresFamily() || IsDb2ForI()) && hasExtra)
            if (BindWide(static_cast<std::uint16_t>(m_attribute1.m_column), m_attribute1.m_wide, 4096,
                         &m_attribute1.m_indicator) < 0)
                return -1;
        return base;
    });
}

void CODBCObjectWithBodyList::CleanBody(BodyColumn& column) { column.clean(); }

int CODBCObjectWithBodyList::PreFetch()
{
    // The flag describes the pass: a piece read after an object was emitted
    // must not inherit the emitted object's flag.
    if (m_bPendingData) {
        m_bEncrypted = false;
        return 0;
    }
    const int base = CODBCObjectList::PreFetch();
    if (base < 0)
        return base;
    CleanBody(m_BodyLine);
    CleanBody(m_BodyLineAlt);
    m_bEncrypted = false;
    m_LineNumber = 0;
    m_LineNumberInd = -1;
    return base;
}

void CODBCObjectWithBodyList::TakeBodyText(BodyColumn& column, char16_t* carry)
{
    std::size_t units = 0;
    while (units < BodyColumn::kWide && column.m_wide[units] != 0)
        ++units;
    std::u16string text;
    if (carry && *carry) {
        text.push_back(*carry);
        *carry = 0;
    }
    text.append(reinterpret_cast<const char16_t*>(column.m_wide), units);
    if (carry && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        *carry = text.back();
        text.pop_back();
    }
    column.m_text = VQDBLists::WideToUtf8(reinterpret_cast<const Vqe::SqlWchar*>(text.data()), text.size());
    column.SetNarrow(column.m_text.bytes());
}

bool CODBCObjectWithBodyList::AlternateSourceWanted()
{
    if (!m_bSecondBodyColumn || !IsAsa())
        return false;
    return VQDBLists::SessionFlag(*Session(), "USE_FUNCTION_SOURCE_CODE", false);
}

int CODBCObjectWithBodyList::ReadPiece(BodyColumn& column, char16_t* carry)
{
    Vqe::VQInputStream* in = Input();
    std::int16_t rc = 0;
    long indicator = -1;
    if (ReplayHere(in)) {
        // The recorded answer only: the text itself is replayed with the
        // row fields.
        if (!ReadNumber(in, rc))
            ReplayFailed();
    } else {
        std::fill_n(column.m_wide, BodyColumn::kWide, Vqe::SqlWchar(0));
        rc = static_cast<std::int16_t>(Api().SQLGetData(m_hStmt, static_cast<std::uint16_t>(column.m_column), kCWChar,
                                                        column.m_wide, kPieceBytes, &indicator));
        column.m_indicator = indicator;
        if (rc < 0 || rc == VQDBLists::kNoData)
            std::fill_n(column.m_wide, BodyColumn::kWide, Vqe::SqlWchar(0));
        TakeBodyText(column, rc == 1 ? carry : nullptr);
    }
    WriteNumber<std::int16_t>(Output(), rc);
    return rc;
}

int CODBCObjectWithBodyList::Fetch()
{
    const int rc = VQDBLists::AsResult([&] {
        const bool pieces = PiecesMode();
        if (!pieces && m_bPendingData) {
            m_bPendingData = false;
            return 0;
        }
        if (!m_bPendingData) {
            const int r = CODBCObjectList::Fetch();
            TakeBodyText(m_BodyLine, nullptr);
            TakeBodyText(m_BodyLineAlt, nullptr);
            ConvertCODBCCharAttributeToUTF8(m_WrapMarker);
            if (AlternateSourceWanted() && !m_BodyLineAlt.m_text.IsEmpty()) {
                m_BodyLine.m_text = m_BodyLineAlt.m_text;
                m_BodyLine.SetNarrow(m_BodyLine.m_text.bytes());
                m_BodyLine.m_indicator = m_BodyLineAlt.m_indicator;
            }
            if (r == VQDBLists::kNoData || r < 0 || !pieces)
                return r;
            m_bPendingData = true;
            m_carryLine = m_carryAlt = 0;
            return r;
        }
        // A row without a name has no body to read: it ends here rather
        // than waiting for a piece that is never read.
        if (m_nameColumn->m_text.IsEmpty()) {
            m_bPendingData = false;
            return 0;
        }
        int result = ReadPiece(m_BodyLine, &m_carryLine);
        if (AlternateSourceWanted()) {
            result = ReadPiece(m_BodyLineAlt, &m_carryAlt);
            if (!m_BodyLineAlt.m_text.IsEmpty()) {
                m_BodyLine.m_text = m_BodyLineAlt.m_text;
                m_BodyLine.m_indicator = m_BodyLineAlt.m_indicator;
            }
        }
        if (result == 0) {
            m_bPendingData = false;
            return 0;
        }
        if (result == 1)
            return 0;
        // No more data for the column: the row is complete.
        if (result == VQDBLists::kNoData) {
            m_bPendingData = false;
            return 0;
        }
        return result;
    });
    m_further.Convert();
    return rc;
}

int CODBCObjectWithBodyList::Serialize(Vqe::VQInputStream* in)
{
    if (ReplayHere(in) && !m_further.Read(in))
        ReplayFailed();
    if (ReplayHere(in)) {
        std::int64_t number = 0, indicator = -1;
        std::uint8_t encrypted = 0;
        if (!ReadAttribute(in, m_BodyLine) || !ReadAttribute(in, m_BodyLineAlt) || !ReadNumber(in, number) ||
            !ReadNumber(in, indicator) || !ReadNumber(in, encrypted))
            ReplayFailed();
        m_LineNumber = number;
        m_LineNumberInd = static_cast<long>(indicator);
        m_bEncrypted = encrypted != 0;
    }
    return CODBCObjectList::Serialize(in);
}

int CODBCObjectWithBodyList::Serialize(Vqe::VQOutputStream* out)
{
    if (out) {
        m_further.Write(out);
        WriteAttribute(out, m_BodyLine);
        WriteAttribute(out, m_BodyLineAlt);
        WriteNumber<std::int64_t>(out, m_LineNumber);
        WriteNumber<std::int64_t>(out, m_LineNumberInd);
        WriteNumber<std::uint8_t>(out, m_bEncrypted ? 1 : 0);
    }
    return CODBCObjectList::Serialize(out);
}

int CODBCObjectWithBodyList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        // The base records and replays this class's fields first (Serialize).
        int r = CODBCObjectList::PostFetch();
        if (r < 0)
            return r;
        const long type = GetObjectType();
        // The one object asked for by a name of its own (a DB2-for-i
        // specific name, an ASA trigger joined with its table) is named so;
        // a list read by pattern keeps each row's own name.
        if (((IsAsa() && type == 8) || (IsDb2ForI() && type == 6)) && GetObjectPattern() != m_objectName)
            m_fetchedName = GetObjectPattern();

        auto cacheAtEnd = [&] {
            if (r == VQDBLists::kNoData)
                session->AddObjectsToCache(type, m_fetchedCatalog.c_str(), m_schema.c_str(),
                                           GetObjectPattern().c_str(), m_tempCache);
        };
        if (IsType(VQDB_DB_TERADATA)) {
            if (!m_bLoadBody) {
                cacheAtEnd();
                return r;
            }
            if (type == 6 || type == 7) {
                m_fetchedCatalog = m_catalog;
                m_fetchedSchema = m_schema;
                m_fetchedName = m_objectName;
                if (!m_BodyLine.m_text.IsEmpty())
                    r = 1;
                else {
                    m_fetchedSchema = Vqe::U8CString();
                    m_fetchedName = Vqe::U8CString();
                }
            }
        }
        cacheAtEnd();
        if (!m_bLoadBody)
            return r;

        Vqe::U8CString& line = m_BodyLine.m_text;
        if (IsType(VQDB_DB_INFORMIX) && m_BodyLine.m_indicator > 0 && line.str().size() > 0 &&
            line.str().back() == ' ') {
            line.TrimRight(" ");
            line += " ";
        }
        if (line.str().find('\x1A') != std::string::npos)
            line.Replace("\x1A", " ");

        enum { kSame, kFirst, kNext } boundary;
        if (m_fetchedSchema == m_PrevSchema && m_fetchedName == m_PrevName &&
            (!m_extraNamesObject || m_attribute1.m_text == m_PrevExtra))
            boundary = kSame;
        else if (m_PrevSchema.IsEmpty() && m_PrevName.IsEmpty())
            boundary = kFirst;
        else
            boundary = kNext;

        if (boundary == kSame) {
            if (r != VQDBLists::kNoData) {
                AddNextBodyLine();
                if (m_bEncrypted)
                    m_bPrevEncrypted = true;
                r = 1;
            }
        } else if (boundary == kFirst) {
            SetFirstBodyLine();
            m_PrevSchema = m_fetchedSchema;
            m_PrevName = m_fetchedName;
            m_PrevExtra = m_attribute1.m_text;
            m_PrevStatus = Vqe::U8CString(m_attribute2.m_narrow);
            m_bPrevEncrypted = m_bEncrypted;
            r = 1;
        } else {
            const Vqe::U8CString keptSchema = m_PrevSchema, keptName = m_PrevName, keptBody = m_Body,
                                 keptExtra = m_PrevExtra;
            const bool keptEncrypted = m_bPrevEncrypted;
            const Vqe::U8CString keptStatus = m_PrevStatus;
            SetFirstBodyLine();
            m_PrevSchema = m_fetchedSchema;
            m_PrevName = m_fetchedName;
            m_PrevExtra = m_attribute1.m_text;
            // The second text column (the Oracle status) travels with its
            // object like the extra text.
            m_PrevStatus = Vqe::U8CString(m_attribute2.m_narrow);
            m_attribute2.SetNarrow(keptStatus.bytes());
            m_attribute2.m_text = keptStatus;
            m_bPrevEncrypted = m_bEncrypted;
            m_fetchedSchema = keptSchema;
            m_fetchedName = keptName;
            m_attribute1.m_text = keptExtra;
            line = keptBody;
            m_bEncrypted = keptEncrypted;
            // DB2 for i hands the body out escaped: decoded whole, by the
            // decoder of every other catalogue text (character references
            // too, which the replacements here once left as written).
            if (IsDb2ForI())
                line = VQDBUnescapeXML(line);
            r = 0;
        }

        // A line shorter than the 255 characters of the catalogue's text
        // column lost its trailing blanks on the way: they come back before
        // the next line of the same object. Wide indicators count bytes.
        m_Padding = Vqe::U8CString();
        const bool padded = IsAse() || (IsType(VQDB_DB_MSSQL) && static_cast<std::uint64_t>(m_DbVersion.majorVersion) <= 6);
        if (padded && m_BodyLine.m_indicator > 0) {
            const long characters = m_BodyLine.m_indicator / 2;
            if (characters >= 1 && characters <= 254)
                m_Padding = Vqe::U8CString(std::string(static_cast<std::size_t>(255 - characters), ' '));
        }

        m_bodyMissing = false;
        if (boundary != kNext)
            return r;
        if (line.IsEmpty()) {
            // The object is still handed out, marked, so that the objects
            // after it are not lost.
            m_bodyMissing = true;
            session->set_LastError(std::make_shared<CVQDBErrorInfoT<IVQDBErrorInfo> >(0, kNoBody, kNoBody, ""));
            CLogWrapper::WriteTraceF("\n%s (%s.%s)", kNoBody, m_fetchedSchema.c_str(), m_fetchedName.c_str());
        }
        return 0;
    });
}

void CODBCObjectWithBodyList::SetFirstBodyLine() { m_Body = m_BodyLine.m_text; }

void CODBCObjectWithBodyList::AddNextBodyLine()
{
    if (!m_Padding.IsEmpty())
        m_Body += m_Padding;
    if (!m_BodyLine.m_text.IsEmpty())
        m_Body += m_BodyLine.m_text;
}

int CODBCObjectWithBodyList::CreateItem(Item& item)
{
    return VQDBLists::AsResult([&] {
        const int check = CODBCObjectList::CreateItem(item);
        if (check != 0)
            return check;
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        const long type = GetObjectType();
        // A MySQL-family stored program is read again as the server shows
        // it: the catalogue's columns it was put together from hold a '?'
        // for each character beyond three-byte utf8, and its text there is
        // the body alone under a head rebuilt from the parameters.
        const char* programKind = type == VQDB_DBO_STOREDPROCEDURE ? "PROCEDURE"
                                  : type == VQDB_DBO_FUNCTION      ? "FUNCTION"
                                  : type == VQDB_DBO_TRIGGER       ? "TRIGGER"
                                                                   : nullptr;
        std::string sqlMode;
        bool shownMode = false;
        if (m_bLoadBody && programKind && (IsType(VQDB_DB_MySQL) || IsType(VQDB_DB_MARIADB)) &&
            static_cast<std::uint64_t>(m_DbVersion.majorVersion) > 4 && !m_fetchedName.IsEmpty()) {
            const std::string shown =
                VQDBLists::ShownMySqlProgram(session, programKind, m_fetchedSchema.str(), m_fetchedName.str(), sqlMode);
            if (!shown.empty()) {
                m_BodyLine.m_text = Vqe::U8CString(shown);
                shownMode = true;
            }
        }
        CLogWrapper::WriteTraceF("\n\tFetched ObjectWithBody (%s,%s,%s,%s,%d)", m_fetchedSchema.c_str(),
                                 m_fetchedName.c_str(), m_attribute1.m_text.c_str(), m_bLoadBody ? "LoadBody" : "",
                                 static_cast<int>(m_BodyLine.m_text.GetLength()));

        VQDBObjectListPtr cached;
        const Vqe::U8CString cacheName = CacheName();
        if (session->GetObjectsFromCache(type, m_fetchedCatalog.c_str(), m_fetchedSchema.c_str(),
                                         cacheName.c_str(), cached, 0) == 0 &&
            cached) {
            std::shared_ptr<IVQDBObject> object;
            if (cached->get_Next(object) == 0 && object) {
                item = object->cast<IVQDBObjectInfo>();
                if (!item)
                    return -1;
                if (type != 0)
                    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "BodyXML", GetBodyXml(item));
                if (m_bodyMissing)
                    item->add_ConvError(kNoBody);
                return 0;
            }
        }

        std::shared_ptr<IVQDBObjectInfo> created;
        if (session->create_new_object(created, static_cast<int>(type)) != 0 || !created)
            return -1;
        CVQDBOptionWrapper::SetParam<bool>(created, "BodyEncrypted", m_bEncrypted);
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(created, "REPLACE_NON_EN_SYMBOLS",
                                                     TextOption(*session, "REPLACE_NON_EN_SYMBOLS"));
        created->set_DatabaseName(m_fetchedCatalog.c_str());
        created->set_SchemaName(m_fetchedSchema.c_str());
        created->set_ObjectName(m_fetchedName.c_str());
        created->set_TypeName(m_fetchedTypeName.c_str());
        if (IsType(VQDB_DB_ORA)) {
            if (m_bLoadBody) {
                const Vqe::U8CString status(m_attribute2.m_narrow);
                CVQDBOptionWrapper::SetParam<Vqe::U8CString>(created, "DBObjectStatus", status);
                CLogWrapper::WriteTraceF("\t%s", status.c_str());
                if (status == Vqe::U8CString("INVALID"))
                    CLogWrapper::WriteLog(
                        (std::string("\nMV_NOTE: The procedure ") + m_fetchedSchema.str() + "." + m_fetchedName.str() +
                         " is defined as Not Valid in the source database. The conversion of " +
                         m_fetchedSchema.str() + "." + m_fetchedName.str() +
                         " might fail. Please revalidate the procedure in the source database in order to "
                         "achieve proper conversion.\n")
                            .c_str());
            } else {
                m_WrapMarker.m_text = Vqe::U8CString(m_WrapMarker.m_narrow);
                if (m_WrapMarker.m_text.CollateNoCase("WRAPPED") == 0) {
                    m_bEncrypted = true;
                    CVQDBOptionWrapper::SetParam<bool>(created, "BodyEncrypted", true);
                }
            }
        }
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(
            created, "XMLName", VQDBIdentifierTypeToString(static_cast<std::uint64_t>(type)));
        if (type != 0)
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(created, "BodyXML", GetBodyXml(created));
        if (type == VQDB_DBO_SYNONYM) {
            CXMLDatabaseInfoBuilder builder(session);
            enVQDB_DATABASE_OBJECT referenced = VQDB_DBO_TABLE;
            builder.GetSynonymRefObjectType(created, referenced);
            if (auto synonym = created->cast<IVQDBSynonymInfo>())
                synonym->set_RefObjectType(referenced);
        }
        if (m_bodyMissing)
            created->add_ConvError(kNoBody);
        if (shownMode)
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(created, "SourceSqlMode", Vqe::U8CString(sqlMode));
        const int post = PostCreateItem(created);
        if (post != 0)
            return post;
        auto single = std::make_shared<CVQDBUnknownList>();
        single->Add(std::shared_ptr<IVQDBObject>(created));
        long length = 0;
        single->get_Length(&length);
        CLogWrapper::WriteTraceF("\n\tAdding ObjectWithBody (%s,%s) length = %d to cache", m_fetchedSchema.c_str(),
                                 m_fetchedName.c_str(), static_cast<int>(length));
        session->AddObjectsToCache(type, m_fetchedCatalog.c_str(), m_fetchedSchema.c_str(), cacheName.c_str(),
                                   single);
        item = created;
        return item ? 0 : -1;
    });
}

Vqe::U8CString CODBCObjectWithBodyList::GetBodyXml(std::shared_ptr<IVQDBObjectInfo> item)
{
    std::string id;
    if (item) {
        int number = 0;
        if (CVQDBOptionWrapper::GetParam<int>(item, "ObjectID", number))
            id = std::to_string(number);
    } else
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", "IVQDBObjectInfo");
    const std::string tag = VQDBIdentifierTypeToString(static_cast<std::uint64_t>(GetObjectType())).str();
    std::string xml = "<" + tag + " id=\"" + id + "\" schema=\"" + VQDBEscapeXML(m_fetchedSchema.c_str()).str() +
                      "\" name=\"" + VQDBEscapeXML(m_fetchedName.c_str()).str() + "\">";
    if (m_bLoadBody) {
        xml += "<Body ";
        if (m_bEncrypted)
            xml += "encrypted=\"Yes\" ";
        xml += ">";
        xml += VQDBEscapeXML(m_BodyLine.m_text.c_str()).str();
        xml += "</Body>";
        if (IsAsa() && GetObjectType() == VQDB_DBO_USERACCOUNT) {
            std::string groups = m_GroupList.str();
            std::size_t at = 0;
            while (at <= groups.size()) {
                const std::size_t comma = groups.find(',', at);
                const std::string token = groups.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                if (token.empty())
                    break;
                xml += "<Group name=\"" + VQDBEscapeXML(token.c_str()).str() + "\" />";
                if (comma == std::string::npos)
                    break;
                at = comma + 1;
            }
            if (item)
                CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "USER_GROUP_LIST", m_GroupList);
        }
    }
    xml += "</" + tag + ">";
    return FinishedBodyXml(item, std::move(xml));
}

void CODBCObjectWithBodyList::StartOracleSource(const char* kind)
{
    const Vqe::U8CString kept = m_BodyLine.m_text;
    m_Body = "CREATE ";
    CODBCObjectWithBodyList::AddNextBodyLine();
    if (VQDBLists::IsWrappedSource(kept, kind, m_fetchedName))
        m_bEncrypted = true;
}

void CODBCObjectWithBodyList::SetRoutineHead(const char* kind, const std::string& inputs, const std::string& returns,
                                             const Vqe::U8CString& kept)
{
    Vqe::U8CString name = m_fetchedName;
    name.TrimRight();
    std::string line = std::string("CREATE ") + kind + " " +
                       VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, name).str() + "\n" +
                       (inputs.empty() ? std::string() : "(" + inputs + ")") + " ";
    line += returns;
    line += "\nAS\n";
    m_Body = Vqe::U8CString(line);
    m_BodyLine.m_text = kept;
    CODBCObjectWithBodyList::AddNextBodyLine();
    m_BodyLine.m_text = m_Body;
}

Vqe::U8CString CODBCObjectWithBodyList::FinishedBodyXml(const std::shared_ptr<IVQDBObjectInfo>& item, std::string xml)
{
    if (item) {
        Vqe::U8CString replace;
        CVQDBOptionWrapper::GetParam(item, "REPLACE_NON_EN_SYMBOLS", replace);
        replace.MakeLower();
        if (replace == Vqe::U8CString("yes"))
            ReplaceRussSym(xml);
    }
    return Vqe::U8CString(xml);
}
