/*
 * Reads triggers from a catalogue query and gives each one a body that reads as a CREATE TRIGGER
 * statement, whatever form the DBMS keeps it in. The constructor and BindColumns settle which
 * extra columns a DBMS has, and PreFetch and PostFetch clear and convert them around a fetch.
 * SetFirstBodyLine then picks the way the head is built, and AddNextBodyLine joins later pieces to
 * it. The rebuild steps query parameters by the schema and name of the row just fetched, and they
 * leave the finished text in both m_Body and m_BodyLine, the latter being what GetBodyXml writes
 * out.
 */
#include "lists/triggers/TriggerList.h"

#include "strings/AsciiCase.h"

#include "lists/routines/HeaderNames.h"
#include "queries/Regex.h"

#include "records/CatalogueRecords.h"
#include "texthelpers/StringHelpers.h"
#include "texthelpers/TextFileHelpers.h"
#include "runtime/errors/MorvaneError.h"

#include <string>
#include <vector>

namespace {

using namespace VQDBListStream;

constexpr std::int16_t kCWChar = -8;
constexpr std::int16_t kCLong = 4;

// Removes leading white space only, which is enough for the prefix tests made on the result. Text
// that is all white space gives an empty string.
std::string Trimmed(std::string text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Bytes from 0x80 up count as part of an identifier, so a name next to a non-ASCII UTF-8 letter is
// not taken for a whole word. The cast is needed because plain char may be signed, and such a byte
// would then compare as negative.
bool IdentifierCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#' || static_cast<unsigned char>(c) >= 0x80;
}

// Every occurrence of name that stands as an identifier of its own (no
// identifier character on either side) replaced by replacement.
std::string ReplaceIdentifier(const std::string& text, const std::string& name, const std::string& replacement)
{
    // An empty name would be found at every position without moving the search forward, so the
    // loop below would not end.
    if (name.empty())
        return text;
    std::string out;
    std::size_t at = 0;
    // The neighbours are looked up in the original text, and the search resumes behind each match,
    // so a replacement that contains the name is not replaced again. With name TR and replacement
    // TR_T, "TR TRnew" becomes "TR_T TRnew": the n after the second TR makes it part of a longer
    // word.
    for (std::size_t found = text.find(name); found != std::string::npos; found = text.find(name, at)) {
        const bool before = found > 0 && IdentifierCharacter(text[found - 1]);
        const std::size_t end = found + name.size();
        const bool after = end < text.size() && IdentifierCharacter(text[end]);
        out += text.substr(at, found - at);
        out += before || after ? name : replacement;
        at = end;
    }
    return out + text.substr(at);
}

} // namespace

CODBCTriggerList::CODBCTriggerList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_TRIGGER, "TriggerList"})
{
    // The cast makes a negative major version a huge number, so it would not pass for an old
    // server. Column 5 then holds the stored length of each text piece, which PostFetch compares
    // with what was fetched.
    if (IsType(VQDB_DB_MSSQL) && static_cast<std::uint64_t>(m_DbVersion.majorVersion) <= 6)
        m_chunkColumn = 5;
    // Turns on the table column for the PostgreSQL family; CacheName, BindColumns and
    // PostCreateItem all depend on this flag.
    m_extraNamesObject = IsPostgresFamily();
    m_further.Text(m_description, false).Text(m_whenClause, false).Number(m_chunkLength, m_chunkInd);
}

Vqe::U8CString CODBCTriggerList::CacheName() const
{
    // The cache knows a trigger by its name and its table.
    if (!m_extraNamesObject || m_attribute1.m_text.IsEmpty())
        return m_fetchedName;
    // The separator keeps the two parts apart: name "a" with table "bc" and name "ab" with table
    // "c" would otherwise give the same key.
    return Vqe::U8CString(m_fetchedName.str() + "\x1F" + m_attribute1.m_text.str());
}

int CODBCTriggerList::Load(const char* catalog, const char* schema, const char* object, const char* table,
                           bool loadBody)
{
    // GetQuery and GetObjectPattern read the filter, so it is set before the base load starts. A
    // null table leaves the present filter as it is.
    if (table)
        m_tableFilter = table;
    return CODBCObjectWithBodyList::Load(catalog, schema, object, loadBody);
}

Vqe::U8CString CODBCTriggerList::GetObjectPattern() const
{
    // Object TR with table filter T gives TR_T; without a filter the object name is the pattern on
    // its own.
    if (m_tableFilter.IsEmpty())
        return m_objectName;
    return m_objectName + Vqe::U8CString("_") + m_tableFilter;
}

Vqe::U8CString CODBCTriggerList::GetQuery()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    // ASA matches schema, trigger and table as three separate values with "=", so the name goes in
    // without its table, unlike the joined form from GetObjectPattern.
    if (IsAsa()) {
        std::map<Vqe::U8CString, Vqe::U8CString> params;
        params["ObjectPatternOperator"] = "=";
        params["SchemaPatternOperator"] = "=";
        params["TablePatternOperator"] = "=";
        params["ObjectPattern"] = m_objectName;
        params["SchemaPattern"] = m_schema;
        params["TablePattern"] = m_tableFilter;
        return session->GetQuery(VQDB_QUERY_TRIGGERLIST, params);
    }
    // The table filter has no part in this query; only the schema and the object name narrow it.
    return session->GetQuery(VQDB_QUERY_TRIGGERLIST, m_schema.c_str(), m_objectName.c_str(), true, false);
}

int CODBCTriggerList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        // The list always runs the query with bodies: the trigger's table
        // stands in its fifth column whether the body is read or not.
        if (m_extraNamesObject && !m_bLoadBody)
            m_attribute1.m_column = 5;
        // On Oracle the two head columns stand where the body would otherwise be. With the body at
        // column 3 and the line number at 4, the description takes 3 and the WHEN clause 4, and
        // the body and line number move to 5 and 6.
        if (m_bLoadBody && IsType(VQDB_DB_ORA)) {
            m_description.m_column = m_BodyLine.m_column;
            m_whenClause.m_column = static_cast<std::int16_t>(m_BodyLine.m_column + 1);
            if (BindWide(static_cast<std::uint16_t>(m_description.m_column), m_description.m_wide, 8192,
                         &m_description.m_indicator) < 0 ||
                BindWide(static_cast<std::uint16_t>(m_whenClause.m_column), m_whenClause.m_wide, 8192,
                         &m_whenClause.m_indicator) < 0)
                return -1;
            m_BodyLine.m_column += 2;
            m_LineNumberColumn += 2;
        }
        // The driver writes to the bound addresses on each fetch, so the length and its indicator
        // are members of the list and not locals.
        if (m_chunkColumn != 0 && Api().SQLBindCol(m_hStmt, m_chunkColumn, kCLong, &m_chunkLength, 4, &m_chunkInd) < 0) {
            Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
            return -1;
        }
        // The base binding comes last because it has to see the column numbers as changed above.
        return CODBCObjectWithBodyList::BindColumns();
    });
}

int CODBCTriggerList::PreFetch()
{
    // With data still pending, the description, WHEN clause and chunk length keep their values;
    // clearing them would lose what was fetched but not yet used.
    if (m_bPendingData)
        return CODBCObjectWithBodyList::PreFetch();
    const int base = CODBCObjectWithBodyList::PreFetch();
    if (base < 0)
        return base;
    m_description.clean();
    m_whenClause.clean();
    m_chunkLength = 0;
    // -1 is ODBC's indicator for null data, so the length counts as null until the driver writes
    // something else.
    m_chunkInd = -1;
    return base;
}

int CODBCTriggerList::PostFetch()
{
    // Both head texts are converted before the base step, because SetFirstBodyLine reads them when
    // it puts the Oracle head together.
    m_description.m_text = Vqe::U8CString(m_description.m_narrow);
    m_whenClause.m_text = Vqe::U8CString(m_whenClause.m_narrow);
    const int r = CODBCObjectWithBodyList::PostFetch();
    if (r < 0)
        return r;
    if (m_chunkColumn != 0) {
        // The stored chunk length counts characters; the wide indicator
        // counts bytes.
        m_Padding = Vqe::U8CString();
        // A null or empty piece counts as 0 characters. With an indicator of 400 bytes there are
        // 200 characters, so a stored length of 255 gives a padding of 55 blanks. The padding is
        // emptied first so that one row's blanks do not carry over to the next.
        const long characters = m_BodyLine.m_indicator > 0 ? m_BodyLine.m_indicator / 2 : 0;
        if (m_chunkLength > characters)
            m_Padding = Vqe::U8CString(std::string(static_cast<std::size_t>(m_chunkLength - characters), ' '));
    }
    // The name is trimmed only after the base step. The rebuild functions therefore trim a copy of
    // their own for the head, while their parameter query still uses the name with its trailing
    // blanks, as stored.
    if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD) || IsType(VQDB_DB_INGRES))
        m_fetchedName.TrimRight();
    return r;
}

int CODBCTriggerList::get_TriggerParams(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list)
{
    // Keyed by the row just fetched, so the list has to be opened before another row replaces the
    // schema and name.
    return VQDBLists::OpenSubList<CODBCTriggerParamsList>(m_pDatabaseSession, list, m_fetchedSchema, m_fetchedName);
}

int CODBCTriggerList::GetUpdateColumns(Vqe::U8CString& columns)
{
    // On any other DBMS the text passed in stays untouched and the result is 0.
    if (!IsDb2ForI())
        return 0;
    auto list = std::make_shared<CODBCTriggerUpdateColumnsList>(m_pDatabaseSession);
    int rc = list->Load(m_fetchedSchema.c_str(), m_fetchedName.c_str());
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return rc;
    // Names are added behind whatever text the caller passed in.
    std::string text = columns.str();
    for (;;) {
        std::shared_ptr<IVQDBObject> row;
        rc = list->get_Next(row);
        if (rc != 0)
            break;
        if (!list->Columns().IsEmpty())
            text += VQDBLists::HeaderName(m_DbVersion, list->Columns()).str();
        text += ", ";
    }
    // Each row adds a separator after its name, so "A, B, " is cut back to "A, B" here.
    while (!text.empty() && (text.back() == ',' || text.back() == ' '))
        text.pop_back();
    columns = Vqe::U8CString(text);
    // After a read this is the code that ended the loop, which is not 0. RebuildDb2 ignores it and
    // looks at whether the text is empty.
    return rc;
}

void CODBCTriggerList::RebuildDb2()
{
    Vqe::U8CString update;
    GetUpdateColumns(update);
    std::string clause;
    try {
        auto params = std::make_shared<CODBCTriggerParamsList>(m_pDatabaseSession);
        const int rc = params->Load(m_fetchedSchema.c_str(), m_fetchedName.c_str());
        std::shared_ptr<IVQDBObject> row;
        // One parameter row describes the whole trigger, so just the first is read. If there is
        // none, the clause stays empty and the head holds only the name.
        if (rc >= 0 && rc != VQDBLists::kNotSupported && params->get_Next(row) == 0) {
            using P = CODBCTriggerParamsList;
            auto text = [&](P::Db2Field f) { return params->Db2Text(f).str(); };
            // The catalogue value may be the word NULL as text, which counts as absent just like
            // an empty string.
            auto given = [&](P::Db2Field f) { return !text(f).empty() && text(f) != "NULL"; };
            clause += text(P::kTiming) + " " + text(P::kEvent) + " ";
            // The column list has to stand between the event and ON, as in "AFTER UPDATE OF A, B
            // ON".
            if (!update.IsEmpty())
                clause += "OF " + update.str() + " ";
            clause += "ON " + VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, params->Db2Text(P::kTable)).str() +
                      " ";
            clause += "\nREFERENCING ";
            const std::pair<P::Db2Field, const char*> references[] = {{P::kNewTable, "NEW_TABLE AS "},
                                                                      {P::kOldTable, "OLD_TABLE AS "},
                                                                      {P::kNewRow, "NEW AS "},
                                                                      {P::kOldRow, "OLD AS "}};
            for (const auto& [field, word] : references)
                if (given(field))
                    clause += word + VQDBLists::HeaderName(m_DbVersion, params->Db2Text(field)).str() + " ";
            clause += "\nFOR EACH " + text(P::kOrientation) + " ";
            if (given(P::kMode))
                clause += "\nMODE " + text(P::kMode) + " ";
            if (given(P::kCondition))
                clause += "\nWHEN (" + text(P::kCondition) + ")";
        }
    } catch (...) {
        // The exception ends here: the part of the clause built so far still goes into the head,
        // and the trigger is kept.
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    Vqe::U8CString name = m_fetchedName;
    name.TrimRight();
    // The action is joined to the head directly, so this path needs no AddNextBodyLine call for
    // the first piece.
    m_BodyLine.m_text = Vqe::U8CString("CREATE TRIGGER " +
                                       VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, name).str() + "\n" +
                                       clause + "\n" + m_BodyLine.m_text.str());
    m_Body = m_BodyLine.m_text;
}

void CODBCTriggerList::RebuildPostgres()
{
    const Vqe::U8CString kept = m_BodyLine.m_text;
    std::string timing, table, orientation;
    std::vector<std::string> events;
    std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > > params;
    if (get_TriggerParams(params) == 0 && params) {
        try {
            // There is one record per event. Timing, table and orientation are overwritten each
            // time, so the last record decides them, while the events are collected.
            VQDBLists::ForEachItem<CTriggerParamInfo>(*params, [&](const std::shared_ptr<CTriggerParamInfo>& record) {
                timing = record->m_ConditionTiming.str();
                table = record->m_EventObjectTable.str();
                orientation = record->m_ActionOrientation.str();
                events.push_back(record->m_EventManipulation.str());
            });
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        }
    }
    // INSERT and UPDATE become "INSERT OR UPDATE"; a single event gets no OR.
    std::string joined;
    for (const std::string& e : events)
        joined += (joined.empty() ? "" : " OR ") + e;
    Vqe::U8CString name = m_fetchedName;
    name.TrimRight();
    m_Body = Vqe::U8CString("CREATE TRIGGER " + VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, name).str() +
                            " " + timing + " " + joined + " ON " +
                            (table.empty() ? std::string() : VQDBLists::HeaderName(m_DbVersion, Vqe::U8CString(table)).str()) +
                            " FOR EACH " + orientation + " ");
    // m_Body holds only the head at this point, and the base call adds the catalogue text behind
    // it. Naming the base class passes over the Sybase and Oracle steps of this class's own
    // version. The joined text then goes back to m_BodyLine, since GetBodyXml reads it from there.
    m_BodyLine.m_text = kept;
    CODBCObjectWithBodyList::AddNextBodyLine();
    m_BodyLine.m_text = m_Body;
}

void CODBCTriggerList::MarkIdentity(const Vqe::U8CString& source, const Vqe::U8CString& table)
{
    try {
        // Looks for a column filled from a generator: "new.ID = gen_id(G_ID, 1)" yields ID. A step
        // that starts with 0 is refused, because gen_id with step 0 reads the generator without
        // advancing it.
        Regex identity("\\bnew\\.(\\w+)\\s*=\\s*gen_id\\(\\w+\\s*,\\s*(?!0)\\d+\\)");
        if (!identity.Match(source))
            return;
        const Vqe::U8CString column = identity.GetGroupString(1);
        VQDBObjectListPtr columns;
        // Without a column list from the cache nothing is marked, and the rebuild goes on as
        // usual.
        if (Session()->GetObjectsFromCache(VQDB_DBO_COLUMN, m_catalog.c_str(), m_fetchedSchema.c_str(), table.c_str(),
                                           columns, 0) != 0 ||
            !columns)
            return;
        for (;;) {
            std::shared_ptr<IVQDBObject> object;
            if (columns->get_Next(object) != 0 || !object)
                break;
            std::shared_ptr<IVQDBObjectInfo> info = object->cast<IVQDBObjectInfo>();
            // Case is ignored because the trigger source may spell the column differently from the
            // catalogue. The search stops at the first match.
            if (info && info->get_ObjectName().CollateNoCase(column.c_str()) == 0) {
                CVQDBOptionWrapper::SetParam<bool>(info, "IsIdentity", true);
                break;
            }
        }
    } catch (const std::exception& e) {
        // The mark is an extra, so a failure is only traced; the caller still has to build the
        // trigger's head after this returns.
        CLogWrapper::WriteTraceF("\nFunction %s: %s\n", "SetFirstBodyLine", e.what());
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
}

void CODBCTriggerList::RebuildFirebird()
{
    const Vqe::U8CString kept = m_BodyLine.m_text;
    Vqe::U8CString table, type, position;
    std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > > params;
    if (get_TriggerParams(params) == 0 && params) {
        try {
            VQDBLists::ForEachItem<CTriggerParamInfo>(*params, [&](const std::shared_ptr<CTriggerParamInfo>& record) {
                table = record->m_RelationTable;
                type = record->m_TriggerType;
                position = record->m_TriggerPosition;
            });
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        }
    }
    CLogWrapper::WriteTraceF("\n//---- The trigger name. SetFirstBodyLine() Begin ----//\n %s"
                             "\n//---- The trigger name. SetFirstBodyLine() End ----//\n ",
                             m_fetchedName.c_str());
    // Needs the table read from the parameters and the untouched catalogue text, so it runs
    // between the two steps.
    MarkIdentity(kept, table);
    Vqe::U8CString name = m_fetchedName;
    name.TrimRight();
    // The type arrives as words and not as a code: with "BEFORE INSERT OR UPDATE" and position 0
    // the second line reads "BEFORE INSERT OR UPDATE POSITION 0".
    m_Body = Vqe::U8CString("CREATE TRIGGER " + VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, name).str() +
                            " FOR " + VQDBLists::HeaderName(m_DbVersion, table).str() + "\n" + type.str() +
                            " POSITION " + position.str() + "\n");
    m_BodyLine.m_text = kept;
    CODBCObjectWithBodyList::AddNextBodyLine();
    m_BodyLine.m_text = m_Body;
}

void CODBCTriggerList::SetFirstBodyLine()
{
    // Cleared for each trigger, so a flag left over from the one before cannot put a CALL into
    // this one.
    m_firstPiece = false;
    // A catalogue text that is a whole statement already (PostgreSQL's
    // pg_get_triggerdef) is not given a second head.
    const bool whole = Vqe::AsciiUpper(Trimmed(m_BodyLine.m_text.str())).rfind("CREATE ", 0) == 0 &&
                       Vqe::AsciiUpper(Trimmed(m_BodyLine.m_text.str())).find("TRIGGER") != std::string::npos;
    if (IsDb2ForI() && !whole) {
        RebuildDb2();
        return;
    }
    // Oracle comes without the test for a whole statement, as its head is always put together from
    // the description and WHEN columns.
    if (IsType(VQDB_DB_ORA)) {
        const Vqe::U8CString kept = m_BodyLine.m_text;
        std::string line = "CREATE TRIGGER ";
        if (!m_description.m_text.IsEmpty())
            line += m_description.m_text.str();
        if (!m_whenClause.m_text.IsEmpty())
            line += "\nWHEN (" + m_whenClause.m_text.str() + ")\n";
        line += kept.str();
        m_BodyLine.m_text = Vqe::U8CString(line);
        m_Body = m_BodyLine.m_text;
        // The action itself arrives in the pieces that follow.
        m_firstPiece = kept.IsEmpty();
        return;
    }
    if (IsPostgresFamily() && !whole) {
        RebuildPostgres();
        return;
    }
    if ((IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD)) && !whole) {
        RebuildFirebird();
        return;
    }
    CODBCObjectWithBodyList::SetFirstBodyLine();
}

void CODBCTriggerList::AddNextBodyLine()
{
    // The match is exact on lower case and on the start of the piece. A piece that begins with a
    // blank or in upper case is joined without a "go" line.
    if (IsType(VQDB_DB_SYBASE) && m_Body.Find("create trigger") >= 0 &&
        m_BodyLine.m_text.str().rfind("create trigger", 0) == 0)
        m_Padding = "\ngo\n";
    // Empty pieces leave the flag set, so the test waits for the first piece that has text. CALL
    // goes into m_Body before the base step adds the piece, which turns "audit_proc(:new.id)" into
    // "CALL audit_proc(:new.id)".
    if (IsType(VQDB_DB_ORA) && m_firstPiece && !m_BodyLine.m_text.IsEmpty()) {
        // An action that is a procedure call is stored without its CALL;
        // a block (DECLARE or BEGIN) is stored whole.
        const std::string start = Vqe::AsciiUpper(Trimmed(m_BodyLine.m_text.str()));
        if (start.rfind("DECLARE", 0) != 0 && start.rfind("BEGIN", 0) != 0 && start.rfind("CALL", 0) != 0)
            m_Body += "CALL ";
        m_firstPiece = false;
    }
    CODBCObjectWithBodyList::AddNextBodyLine();
}

int CODBCTriggerList::PostCreateItem(Item& item)
{
    if (m_extraNamesObject && item && !m_attribute1.m_text.IsEmpty())
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "TRIGGER_TABLE", m_attribute1.m_text);
    if (!IsAse())
        return 0;
    try {
        auto trigger = std::dynamic_pointer_cast<CODBCTriggerInfo>(item);
        std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > > params;
        const int rc = get_TriggerParams(params);
        // Missing parameters, or an item of another class, are no error: the item stays as it is,
        // without records. Only an exception gives -1.
        if (rc < 0 || rc == VQDBLists::kNotSupported || !params || !trigger)
            return 0;
        VQDBLists::ForEachItem<IVQDBTriggerParamInfo>(
            *params, [&](const std::shared_ptr<IVQDBTriggerParamInfo>& record) { trigger->add_TriggerParams(record); });
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

Vqe::U8CString CODBCTriggerList::GetBodyXml(std::shared_ptr<IVQDBObjectInfo> item)
{
    std::string id;
    int number = 0;
    // An item without an ObjectID option gets an empty id attribute, not 0.
    if (item && CVQDBOptionWrapper::GetParam<int>(item, "ObjectID", number))
        id = std::to_string(number);
    std::string xml = "<Trigger id=\"" + id + "\" schema=\"" + VQDBEscapeXML(m_fetchedSchema.c_str()).str() +
                      "\" name=\"" + VQDBEscapeXML(m_fetchedName.c_str()).str() + "\">";
    if (m_bLoadBody) {
        std::string body = VQDBEscapeXML(m_BodyLine.m_text.c_str()).str();
        // The trigger is known as name_table: its name is replaced where it
        // stands as an identifier, never inside a longer word.
        if (IsAsa())
            body = ReplaceIdentifier(body, m_objectName.str(), m_fetchedName.str());
        xml += "<Body ";
        if (m_bEncrypted)
            xml += "encrypted=\"Yes\" ";
        xml += ">" + body + "</Body>";
    }
    xml += "</Trigger>";
    return FinishedBodyXml(item, std::move(xml));
}
