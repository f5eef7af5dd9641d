#include "lists/views/ViewList.h"

#include "table/subobjects/SubObjectLists.h"

#include "lists/CatalogueAnswers.h"
#include "lists/ExecuteQuery.h"
#include "lists/routines/HeaderNames.h"
#include "queries/Regex.h"

#include "bodies/ObjectBody.h"
#include "database/SqlLiteral.h"
#include "dbms/IdentifierRules.h"
#include "records/CatalogueRecords.h"
#include "runtime/errors/MorvaneError.h"
#include "strings/AsciiCase.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace VQDBListStream;
using VQDBLists::CatalogueSets;
using VQDBLists::FirstRowValues;

constexpr std::int16_t kCWChar = -8;
constexpr std::int16_t kCLong = 4;

bool IsMySqlFamily(long dbms) { return dbms == VQDB_DB_MySQL || dbms == VQDB_DB_MARIADB; }

// The body of a MySQL-family view as SHOW CREATE VIEW writes it (what
// follows "VIEW `name` AS "), or "" when it cannot be read. The catalogue's
// VIEW_DEFINITION is the server's three-byte utf8, where a character beyond
// it ('😀' in a literal) reads as '?' for each of its bytes; SHOW CREATE
// VIEW keeps every character.
std::string ShownViewBody(const std::shared_ptr<CODBCDatabaseSession>& session, const std::string& schema,
                          const std::string& name)
{
    const std::string view = (schema.empty() ? std::string() : MySqlQuotedName(schema) + ".") + MySqlQuotedName(name);
    const std::vector<QueryResultSet> sets = CatalogueSets(session, "SHOW CREATE VIEW " + view, __func__);
    if (sets.empty() || sets.front().rows.empty() || sets.front().rows.front().values.size() < 2)
        return {};
    const std::string text = VQDBUnescapeXML(sets.front().rows.front().values[1].second).str();
    std::size_t at = std::string::npos;
    std::size_t length = 0;
    for (const std::string& marker : {" VIEW " + view + " AS ", " VIEW " + MySqlQuotedName(name) + " AS "}) {
        const std::size_t found = text.find(marker);
        if (found != std::string::npos && found < at) {
            at = found;
            length = marker.size();
        }
    }
    if (at == std::string::npos)
        return {};
    // The check option ends SHOW CREATE VIEW's text, not the catalogue's
    // body: the catalogue gives it apart, and the converter writes it.
    std::string body = text.substr(at + length);
    for (const char* option : {" WITH CASCADED CHECK OPTION", " WITH LOCAL CHECK OPTION"})
        if (body.ends_with(option))
            body.erase(body.size() - std::string(option).size());
    return body;
}

// Where a string literal of `text` that begins at `at` ends (one past its
// closing quote, a doubled quote and a backslash's character inside it),
// or npos.
std::size_t LiteralEnd(const std::string& text, std::size_t at)
{
    if (at >= text.size() || text[at] != '\'')
        return std::string::npos;
    for (std::size_t j = at + 1; j < text.size(); ++j) {
        if (text[j] == '\\') {
            ++j;
        } else if (text[j] == '\'') {
            if (j + 1 < text.size() && text[j + 1] == '\'') {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return std::string::npos;
}

// The length of a character set introducer at `at` (_latin1, _binary,
// _utf8mb3 ...) whose string follows it at once, or 0.
std::size_t IntroducerLength(const std::string& text, std::size_t at)
{
    if (at >= text.size() || text[at] != '_')
        return 0;
    std::size_t j = at + 1;
    while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j])))
        ++j;
    return j > at + 1 && j < text.size() && text[j] == '\'' ? j - at : 0;
}

// The catalogue's text of a view with the characters SHOW CREATE VIEW's
// text holds where the catalogue's has a '?' for each of their bytes. The
// two differ in one more way: SHOW CREATE VIEW leaves out the database of
// the names of the connection's own, which the catalogue's text writes
// (`db`.`t`), and which a target of another family needs. Where they differ
// otherwise, SHOW CREATE VIEW's text is taken whole.
std::string WithShownCharacters(const std::string& catalogue, const std::string& shown, const std::string& schema)
{
    const std::string qualifier = MySqlQuotedName(schema) + ".";
    std::string merged;
    std::size_t i = 0, j = 0;
    while (i < catalogue.size() || j < shown.size()) {
        if (!schema.empty() && catalogue.compare(i, qualifier.size(), qualifier) == 0 &&
            shown.compare(j, qualifier.size(), qualifier) != 0) {
            merged += qualifier;
            i += qualifier.size();
            continue;
        }
        if (i < catalogue.size() && j < shown.size() && catalogue[i] == shown[j]) {
            merged += catalogue[i++];
            ++j;
            continue;
        }
        // A string behind its character set: the catalogue leaves the
        // introducer out and writes the value in its own character set
        // (_latin1'caf\xC3\xA9' as 'caf\xC3\x83\xC2\xA9', _binary'x' as a
        // text), SHOW CREATE VIEW keeps both as the view was made: its
        // literal is taken.
        if (const std::size_t introducer = IntroducerLength(shown, j); introducer != 0 && i < catalogue.size()) {
            const std::size_t shownEnd = LiteralEnd(shown, j + introducer);
            const std::size_t catalogueEnd = LiteralEnd(catalogue, i);
            if (shownEnd != std::string::npos && catalogueEnd != std::string::npos) {
                merged += shown.substr(j, shownEnd - j);
                i = catalogueEnd;
                j = shownEnd;
                continue;
            }
        }
        const unsigned char lead = j < shown.size() ? static_cast<unsigned char>(shown[j]) : 0;
        if (lead >= 0xF0 && lead <= 0xF4 && j + 4 <= shown.size() && catalogue.compare(i, 4, "????") == 0) {
            merged += shown.substr(j, 4);
            i += 4;
            j += 4;
            continue;
        }
        return shown;
    }
    return merged;
}

// The properties of a MySQL-family view that its query text leaves out, as
// information_schema.VIEWS gives them by name: CHECK_OPTION, SECURITY_TYPE,
// ALGORITHM, DEFINER and the COLLATION_CONNECTION its strings were read in;
// empty where the server gives none. The converter
// carries each where the target has it and names the others.
std::vector<std::pair<std::string, std::string>> MySqlViewProperties(
    const std::shared_ptr<CODBCDatabaseSession>& session, const DB_VERSION_INFO& version, const std::string& schema,
    const std::string& name)
{
    const std::string schemaLiteral = VQDBEscapeSqlLiteral(Vqe::U8CString(schema), version).str();
    const std::string nameLiteral = VQDBEscapeSqlLiteral(Vqe::U8CString(name), version).str();
    const std::string sql =
        "SELECT v.CHECK_OPTION AS check_option, v.SECURITY_TYPE AS security_type, v.ALGORITHM AS algorithm, "
        "v.DEFINER AS definer, v.COLLATION_CONNECTION AS collation_connection FROM information_schema.VIEWS v "
        "WHERE v.TABLE_SCHEMA = '" + schemaLiteral +
        "' AND BINARY v.TABLE_SCHEMA = '" + schemaLiteral + "' AND v.TABLE_NAME = '" + nameLiteral +
        "' AND BINARY v.TABLE_NAME = '" + nameLiteral + "'";
    return FirstRowValues(CatalogueSets(session, sql, __func__));
}

// The options of a PostgreSQL view that another family writes as clauses
// of its CREATE VIEW, by the names the MySQL family's are read by: its
// check_option (LOCAL or CASCADED) as CHECK_OPTION and its
// security_invoker as SECURITY_TYPE (INVOKER, or DEFINER: the view runs
// with its owner's rights, as the MySQL family's default does); empty
// where the view has none. Its other options are named with the
// catalogue's other properties.
std::vector<std::pair<std::string, std::string>> PostgresViewProperties(
    const std::shared_ptr<CODBCDatabaseSession>& session, const DB_VERSION_INFO& version, const std::string& schema,
    const std::string& name)
{
    const std::string schemaLiteral = VQDBEscapeSqlLiteral(Vqe::U8CString(schema), version).str();
    const std::string nameLiteral = VQDBEscapeSqlLiteral(Vqe::U8CString(name), version).str();
    const std::string sql =
        "SELECT COALESCE(pg_catalog.upper((SELECT o.option_value FROM pg_catalog.pg_options_to_table(c.reloptions) o"
        " WHERE o.option_name = 'check_option' LIMIT 1)), '') AS check_option, CASE WHEN COALESCE((SELECT"
        " o.option_value::boolean FROM pg_catalog.pg_options_to_table(c.reloptions) o WHERE o.option_name ="
        " 'security_invoker' LIMIT 1), false) THEN 'INVOKER' ELSE 'DEFINER' END AS security_type FROM"
        " pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'v' AND"
        " n.nspname = '" + schemaLiteral + "' AND c.relname = '" + nameLiteral + "'";
    return FirstRowValues(CatalogueSets(session, sql, __func__));
}

} // namespace

// ---- view columns -------------------------------------------------------------

int CODBCViewColumnsList::Load(const char* schema, const char* name)
{
    return LoadNamed(schema, name);
}

Vqe::U8CString CODBCViewColumnsList::GetQuery()
{
    return Session()->GetQuery(VQDB_QUERY_VIEWCOLUMNSLIST, m_schema.c_str(), m_objectName.c_str(), true, false);
}

int CODBCViewColumnsList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        CDatabaseApi& api = Api();
        if (api.SQLBindCol(m_hStmt, 1, kCLong, &m_ordinal, 4, &m_ordinalInd) < 0 ||
            api.SQLBindCol(m_hStmt, 2, kCWChar, m_name.m_wide, 2048, &m_name.m_indicator) < 0) {
            Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
            return -1;
        }
        return 0;
    });
}

int CODBCViewColumnsList::PreFetch()
{
    m_ordinal = 0;
    m_ordinalInd = -1;
    m_name.clean();
    return 0;
}

int CODBCViewColumnsList::Fetch()
{
    const int rc = CODBCParamsListBase::Fetch();
    ConvertCODBCCharAttributeToUTF8(m_name);
    return rc;
}

int CODBCViewColumnsList::Serialize(Vqe::VQInputStream* in)
{
    if (!ReplayHere(in))
        return 0;
    std::int64_t indicator = -1;
    if (!ReadNumber(in, m_ordinal) || !ReadNumber(in, indicator) || !ReadAttribute(in, m_name))
        ReplayFailed();
    m_ordinalInd = static_cast<long>(indicator);
    return 0;
}

int CODBCViewColumnsList::Serialize(Vqe::VQOutputStream* out)
{
    if (out) {
        WriteNumber<std::int64_t>(out, m_ordinal & 0xFFFFFFFF);
        WriteNumber<std::int64_t>(out, m_ordinalInd);
        WriteAttribute(out, m_name);
    }
    return 0;
}

int CODBCViewColumnsList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        Serialize(Input());
        Serialize(Output());
        m_name.m_text = Vqe::U8CString(m_name.m_narrow);
        m_name.m_text.TrimRight();
        return m_name.m_text.IsEmpty() ? VQDBLists::kNoData : 0;
    });
}

int CODBCViewColumnsList::CreateItem(Item& item)
{
    try {
        auto record = std::make_shared<CViewColumnInfo>(Session());
        record->m_ColumnName = m_name.m_text;
        item = record;
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

// ---- comments -------------------------------------------------------------------

Vqe::U8CString CODBCViewCommentsList::GetQuery()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    switch (session->get_DbmsVersion()->dbmsType) {
    case 0: case 1: case 2: case 4: case 5: case 7: case 8: case 9: case 10: case 11: case 34: case 35: case 36:
    case 37: case 39: case 42: {
        std::map<Vqe::U8CString, Vqe::U8CString> params;
        params["ObjectPatternOperator"] = "=";
        params["SchemaPatternOperator"] = "=";
        params["ObjectPattern"] = m_objectName;
        params["SchemaPattern"] = m_schema;
        return session->GetQuery(VQDB_QUERY_COMMENTLIST, params);
    }
    default:
        return CODBCOneObjectQuery::GetQuery();
    }
}

std::shared_ptr<CODBCAdditionalDatabaseQuery> CreateCommentList(long dbms, std::weak_ptr<CODBCDatabaseSession> session)
{
    if (dbms == VQDB_DB_DB2 || dbms == VQDB_DB_HIRDB || dbms == VQDB_DB_SAP_HANA)
        return std::make_shared<CODBCViewCommentsList>(std::move(session));
    if (dbms == VQDB_DB_MSSQL)
        return std::make_shared<CODBCOneObjectQuery>(std::move(session), CODBCOneObjectQuery::kComments);
    return nullptr;
}

// ---- the view list ------------------------------------------------------------------

CODBCViewList::CODBCViewList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_VIEW, "ViewList"})
{
    m_refreshMethod.m_column = 0;
    m_refreshMode.m_column = 0;
    m_further.Text(m_refreshMethod, false, false).Text(m_refreshMode, false, false);
}

CODBCViewList::AccessCase CODBCViewList::GetAccessCase() const
{
    const bool all = m_objectName == Vqe::U8CString("%");
    if (all && !m_bLoadBody)
        return AccessCase::Query;
    if (!all && m_bLoadBody)
        return AccessCase::Nothing;
    return AccessCase::Catalogue;
}

int CODBCViewList::OpenCursor()
{
    if (!IsType(VQDB_DB_ACCESS) || GetAccessCase() == AccessCase::Query)
        return CODBCObjectWithBodyList::OpenCursor();
    if (GetAccessCase() == AccessCase::Nothing)
        return 0;
    return VQDBLists::AsResult([&] {
        m_tempCache->Clear();
        m_tempCache->Reset();
        // The pattern is a value of the catalogue function, not SQL text.
        if (Api().SQLTables(m_hStmt, Vqe::U8CString(), Vqe::U8CString(), m_objectName, Vqe::U8CString("VIEW")) < 0) {
            Session()->OnSQLError("Open cursor failed.", m_hStmt, nullptr);
            return -1;
        }
        return 0;
    });
}

int CODBCViewList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        if (IsType(VQDB_DB_ACCESS)) {
            const AccessCase c = GetAccessCase();
            if (c == AccessCase::Nothing)
                return 0;
            m_schemaColumn->m_column = 2;
            m_nameColumn->m_column = c == AccessCase::Query ? 1 : 3;
            return CODBCObjectList::BindColumns();
        }
        if (IsType(VQDB_DB_ORA) && m_bLoadBody) {
            m_refreshMethod.m_column = static_cast<std::int16_t>(m_LineNumberColumn + 1);
            m_refreshMode.m_column = static_cast<std::int16_t>(m_LineNumberColumn + 2);
        }
        if (IsDb2ForI() && m_bLoadBody)
            m_logicalFileColumn = static_cast<std::uint16_t>(m_LineNumberColumn + 1);
        const int base = CODBCObjectWithBodyList::BindColumns();
        if (base < 0)
            return base;
        if (BindFurtherColumns({&m_refreshMethod, &m_refreshMode}) < 0)
            return -1;
        if (m_logicalFileColumn != 0 &&
            Api().SQLBindCol(m_hStmt, m_logicalFileColumn, kCLong, &m_logicalFile, 4, &m_logicalFileInd) < 0) {
            Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
            return -1;
        }
        return base;
    });
}

int CODBCViewList::get_ViewColumns(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list)
{
    return VQDBLists::OpenSubList<CODBCViewColumnsList>(m_pDatabaseSession, list, m_fetchedSchema, m_fetchedName);
}

void CODBCViewList::SetFirstBodyLine()
{
    const long dbms = m_DbVersion.dbmsType;
    const Vqe::U8CString text = m_BodyLine.m_text;
    auto headThenText = [&](const std::string& head) {
        m_Body = Vqe::U8CString(head);
        CODBCObjectWithBodyList::AddNextBodyLine();
    };
    if (IsType(VQDB_DB_DB2) && !IsDb2ForI()) {
        m_Body = text;
        return;
    }
    if (IsDb2ForI() && m_logicalFile == 1) {
        m_BodyLine.m_text = Vqe::U8CString();
        m_Body = m_BodyLine.m_text;
        return;
    }
    if (IsDb2ForI() || dbms == VQDB_DB_ORA || dbms == VQDB_DB_INTERBASE || dbms == VQDB_DB_FIREBIRD ||
        dbms == VQDB_DB_ADABAS || dbms == VQDB_DB_PROGRESS) {
        std::string columns;
        std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > > list;
        if (get_ViewColumns(list) == 0 && list) {
            bool first = true;
            for (;;) {
                std::shared_ptr<IVQDBObject> object;
                if (list->get_Next(object) != 0)
                    break;
                auto column = std::dynamic_pointer_cast<CViewColumnInfo>(object);
                if (!first)
                    columns += ",";
                first = false;
                if (column && !column->m_ColumnName.IsEmpty())
                    columns += VQDBLists::HeaderName(m_DbVersion, column->m_ColumnName).str();
            }
        }
        if (!columns.empty())
            columns = "(" + columns + ")";
        if (IsDb2ForI() || dbms == VQDB_DB_INTERBASE)
            m_fetchedName.TrimRight();
        std::string prefix, tail;
        if (m_refreshMethod.m_indicator != -1 && m_refreshMethod.m_column != 0) {
            prefix = "MATERIALIZED ";
            tail = "\nREFRESH " + std::string(m_refreshMethod.m_narrow) + " ON " + std::string(m_refreshMode.m_narrow);
        }
        headThenText("CREATE " + prefix + "VIEW " +
                     VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, m_fetchedName).str() + columns + tail +
                     " AS\n");
        if (dbms == VQDB_DB_INTERBASE || dbms == VQDB_DB_FIREBIRD)
            m_BodyLine.m_text = m_Body;
        return;
    }
    if (IsPostgresFamily()) {
        // The query set follows a view's definition with its COMMENT ON
        // VIEW, which goes when the run converts no comments.
        std::string body = text.str();
        bool comments = true;
        CVQDBOptionWrapper::GetStrParam(Session(), "CONVERT_COMMENTS", comments);
        if (!comments) {
            auto quoted = [](std::string name) {
                for (std::size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at + 2))
                    name.insert(at, 1, '"');
                return "\"" + name + "\"";
            };
            const std::string tail =
                "\nCOMMENT ON VIEW " + quoted(m_fetchedSchema.str()) + "." + quoted(m_fetchedName.str()) + " IS ";
            const std::size_t at = body.rfind(tail);
            if (at != std::string::npos)
                body.erase(at);
        }
        // The server's text names its columns bare (t.index, AS key), and
        // the head its schema and name, where the grammar may read a
        // keyword.
        m_BodyLine.m_text = VQDBTable::QuotePostgresKeywordNames(Vqe::U8CString(body), {});
        headThenText(VQDBTable::QuotePostgresKeywordNames(
                         Vqe::U8CString("CREATE OR REPLACE VIEW " +
                                        VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, m_fetchedName).str() +
                                        " AS\n"),
                         {})
                         .str());
        return;
    }
    if (IsMySqlFamily(dbms) && static_cast<std::uint64_t>(m_DbVersion.majorVersion) > 4 && !m_fetchedName.IsEmpty()) {
        std::string body = text.str();
        // A catalogue text that is a whole CREATE VIEW statement loses its
        // head, which is written anew; a bare query text is kept whole.
        std::string lowered = Vqe::AsciiLower(body);
        lowered.erase(0, lowered.find_first_not_of(" \t\r\n"));
        if (lowered.rfind("create", 0) == 0) {
            const std::size_t as = body.find("AS");
            if (as != std::string::npos)
                body = body.substr(as + 2);
        }
        // A '?' of the catalogue's text may stand for a character it could
        // not hold, and a string may have stood behind its character set,
        // which the catalogue's text leaves out: the body is read again as
        // SHOW CREATE VIEW gives it.
        if (body.find('?') != std::string::npos || body.find('\'') != std::string::npos) {
            const std::string shown = ShownViewBody(Session(), m_fetchedSchema.str(), m_fetchedName.str());
            if (!shown.empty())
                body = WithShownCharacters(body, shown, m_fetchedSchema.str());
        }
        // The view's own database (its row's schema) qualifies it: a list
        // may cover several databases.
        m_Body = Vqe::U8CString("CREATE VIEW " +
                                VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, m_fetchedName).str() + " AS ");
        m_BodyLine.m_text = Vqe::U8CString(body);
        CODBCObjectWithBodyList::AddNextBodyLine();
        m_BodyLine.m_text = text;
        return;
    }
    m_Body = text;
}

Vqe::U8CString CODBCViewList::CommentStatements(const Vqe::U8CString& schema, const Vqe::U8CString& name,
                                                long logicalFile)
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    bool convert = true;
    CVQDBOptionWrapper::GetStrParam(session, "CONVERT_COMMENTS", convert);
    const long dbms = m_DbVersion.dbmsType;
    const bool wanted = dbms == VQDB_DB_MSSQL || dbms == VQDB_DB_HIRDB || dbms == VQDB_DB_SAP_HANA ||
                        (dbms == VQDB_DB_DB2 && !IsDb2ForI()) || (IsDb2ForI() && logicalFile != 1);
    if (!convert || !wanted || (schema.IsEmpty() && name.IsEmpty()))
        return Vqe::U8CString();
    std::shared_ptr<CODBCAdditionalDatabaseQuery> query = CreateCommentList(dbms, m_pDatabaseSession);
    if (!query)
        return Vqe::U8CString();
    const int rc = query->Load(schema.c_str(), name.c_str());
    if (rc < 0 || rc == VQDBLists::kNotSupported)
        return Vqe::U8CString();
    DB_VERSION_INFO target;
    target.dbmsType = 60;
    CVQDBOptionWrapper::GetParam(session, "TargetDB", target);
    auto literal = [&](const Vqe::U8CString& text) { return VQDBEscapeSqlLiteral(text, m_DbVersion).str(); };
    std::string statements;
    for (;;) {
        std::shared_ptr<IVQDBObject> row;
        if (query->get_Next(row) != 0)
            break;
        const Vqe::U8CString column = query->GetParameter(0);
        std::string text = query->GetParameter(1).str();
        // DB2's comment query hands its texts over with the quotes doubled:
        // they are escaped here once, like every other DBMS's.
        if (dbms == VQDB_DB_DB2)
            for (std::size_t at = text.find("''"); at != std::string::npos; at = text.find("''", at + 1))
                text.erase(at, 1);
        const Vqe::U8CString comment(text);
        if (dbms == VQDB_DB_MSSQL) {
            if (target.dbmsType == VQDB_DB_ORA) {
                statements += "\nEXEC sys.sp_addextendedproperty @name=N'" + literal(query->GetParameter(4)) +
                              "' , @value=N'" + literal(comment) + "' , @level0type=N'SCHEMA' , @level0name=N'" +
                              literal(query->GetParameter(2)) + "' , @level1type=N'VIEW' , @level1name=N'" +
                              literal(query->GetParameter(3)) + "'";
                if (!column.IsEmpty())
                    statements += " , @level2type=N'COLUMN' , @level2name=N'" + literal(column) + "'";
            } else {
                // One statement per comment row, each at its own level.
                statements += "\nEXECUTE sp_addextendedproperty 'MS_Description', N'" + literal(comment) +
                              "', 'user', N'" + literal(schema) + "', 'view', N'" + literal(name) + "'";
                if (!column.IsEmpty())
                    statements += ", 'column', N'" + literal(column) + "'";
            }
            continue;
        }
        const std::string object = VQDBLists::HeaderFullName(m_DbVersion, schema, name).str();
        if (column.IsEmpty())
            statements += "COMMENT ON TABLE " + object + " IS '" + literal(comment) + "';\n";
        else
            statements += "COMMENT ON COLUMN " + object + "." + VQDBLists::HeaderName(m_DbVersion, column).str() +
                          " IS '" + literal(comment) + "';\n";
    }
    if (statements.empty())
        return Vqe::U8CString();
    return Vqe::U8CString((dbms == VQDB_DB_MSSQL ? std::string() : std::string(";\n")) + statements);
}

int CODBCViewList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        const bool opened = !m_PrevSchema.IsEmpty() || !m_PrevName.IsEmpty();
        const std::int32_t openBefore = m_openLogicalFile;
        int r = CODBCObjectWithBodyList::PostFetch();
        if (!m_bLoadBody)
            m_emitLogicalFile = m_logicalFile;
        else if (r == 0) {
            m_emitLogicalFile = openBefore;
            m_openLogicalFile = m_logicalFile;
        } else if (r == 1 && !opened)
            m_openLogicalFile = m_logicalFile;
        if (IsDb2ForI() && r == -1)
            return m_emitLogicalFile == 1 ? 0 : -1;
        if (r < 0)
            return r;
        // Each view is completed with its own comments as it is handed out.
        if (r == 0 && m_bLoadBody) {
            const Vqe::U8CString statements = CommentStatements(m_fetchedSchema, m_fetchedName, m_emitLogicalFile);
            if (!statements.IsEmpty())
                m_BodyLine.m_text += statements;
        }
        if (IsDb2ForI())
            CLogWrapper::WriteTraceF(
                "\nFetched row: TABLE_SCHEMA=%s, TABLE_NAME=%s, VIEW_DEFINITION=%s, SEQNO=%ld, LOGICALFILE=%ld\n",
                m_schemaColumn->m_text.c_str(), m_nameColumn->m_text.c_str(), m_BodyLine.m_text.c_str(),
                static_cast<long>(m_LineNumber), static_cast<long>(m_emitLogicalFile));
        if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD) || IsType(VQDB_DB_INGRES))
            m_fetchedName.TrimRight();
        return r;
    });
}

Vqe::U8CString CODBCViewList::LogicalFileSource(CODBCDatabaseSession& session)
{
    std::map<Vqe::U8CString, Vqe::U8CString> params;
    params["ObjectPattern"] = m_fetchedName;
    params["SchemaPattern"] = m_fetchedSchema;
    Vqe::U8CString result;
    session.ExecuteDatabaseQuery(session.GetQuery(VQDB_QUERY_DB2_AS400_LOGICAL_TABLE, params).c_str(), result, true);
    const std::string text = result.str();
    std::string source;
    const std::string marker = "srcdta=\"";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        const std::size_t start = at + marker.size();
        const std::size_t end = text.find('"', start);
        if (end == std::string::npos)
            break;
        Vqe::U8CString value(text.substr(start, end - start));
        value.Trim();
        source += value.str().rfind("--", 0) == 0 ? "\n" + value.str() + "\n" : " " + value.str();
        at = end + 1;
    }
    source = VQDBUnescapeXML(Vqe::U8CString(source)).str();

    if (VQDBLists::SessionFlag(session, "CONVERT_LF_KEYS", false)) {
        Vqe::U8CString keys;
        const int rc = session.ExecuteDatabaseQuery(
            session.GetQuery(VQDB_QUERY_DB2_AS400_LOGICAL_FILES_KEYS, params).c_str(), keys, true);
        CLogWrapper::WriteTraceF("\nLogical files keys result: %s.\n", keys.c_str());
        Regex key("file_name=\"([^\\s]*)\"\\s*lib_name=\"([^\\s]*)\"\\s*lib_name_of_dependent_file=\"([^\\s]*)\"\\s*"
                  "dependent_file=\"([^\\s]*)\"\\s*filed_name=\"([^\\s]*)\"\\s*filed_pos_in_key=\"([^\\s]*)\"\\s*");
        if (rc != -1 && !keys.IsEmpty() && key.Match(keys)) {
            auto name = [&](int group) {
                return VQDBLists::HeaderName(m_DbVersion,
                                             VQDBUnescapeXML(key.GetGroupString(group)))
                    .str();
            };
            // The index is named after the file; a file name that needs
            // quoting makes the whole index name a quoted one.
            const Vqe::U8CString file(VQDBUnescapeXML(key.GetGroupString(1)));
            const std::string indexName = VQDBLists::IsPlainIdentifier(m_DbVersion, file)
                                              ? file.str() + "_idx"
                                              : VQDBLists::QuoteIdentifier(m_DbVersion, file + "_idx").str();
            std::string index = "\n\n--Key on logical file\nCREATE INDEX " + indexName + " ON " + name(3) + "." +
                                name(4) + " (";
            do
                index += name(5) + ", ";
            while (key.GetNext());
            index.erase(index.size() - 2);
            index += ")";
            source += index;
        }
    }
    return Vqe::U8CString(source);
}

int CODBCViewList::CreateItem(Item& item)
{
    return VQDBLists::AsResult([&] {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        const bool logical = IsDb2ForI() && m_emitLogicalFile == 1;
        const std::uint64_t major = static_cast<std::uint64_t>(m_DbVersion.majorVersion);
        if (logical && (major > 7 || (major == 7 && static_cast<std::uint64_t>(m_DbVersion.minorVersion) >= 2)))
            m_BodyLine.m_text = LogicalFileSource(*session);
        if ((IsType(VQDB_DB_ORA) || IsType(VQDB_DB_PROGRESS) || IsType(VQDB_DB_ADABAS)) && !m_bEncrypted &&
            !m_BodyLine.m_text.IsEmpty())
            m_BodyLine.m_text += "\n;";
        // A logical file's text comes from its source: an empty catalogue
        // text is no missing body there.
        if (logical)
            m_bodyMissing = false;
        const int rc = CODBCObjectWithBodyList::CreateItem(item);
        if (logical && item)
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "LOGICAL_TABLE", Vqe::U8CString("Yes"));
        const bool mySqlProperties = IsMySqlFamily(m_DbVersion.dbmsType) &&
                                     static_cast<std::uint64_t>(m_DbVersion.majorVersion) > 4;
        const bool postgresProperties = m_DbVersion.dbmsType == VQDB_DB_POSTGRESQL;
        if (rc == 0 && item && m_bLoadBody && (mySqlProperties || postgresProperties) && !m_fetchedName.IsEmpty())
            for (const auto& [column, value] :
                 mySqlProperties ? MySqlViewProperties(session, m_DbVersion, m_fetchedSchema.str(), m_fetchedName.str())
                                 : PostgresViewProperties(session, m_DbVersion, m_fetchedSchema.str(),
                                                          m_fetchedName.str())) {
                const char* option = column == "check_option"    ? "ViewCheckOption"
                                     : column == "security_type" ? "ViewSecurity"
                                     : column == "algorithm"     ? "ViewAlgorithm"
                                     : column == "definer"       ? "ViewDefiner"
                                     : column == "collation_connection" ? "ViewCollation"
                                                                 : nullptr;
                if (option)
                    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, option, Vqe::U8CString(value));
            }
        return rc;
    });
}
