/*
 * Lists user-defined types and domains and writes their creating statements from catalogue rows.
 * The constructor maps the DBMS's result columns to a common set of buffers, so later code asks
 * for a buffer by its role and not by column. SetFirstBodyLine formats an object's first row and
 * starts m_Body; AddNextBodyLine formats each further row and passes it to the base class.
 * CreateItem wraps the text it finds in m_BodyLine in the statement's head and tail. TakeRow has
 * to run on each row before the formatting, because it prepares the attribute name and the
 * nullable flag.
 */
#include "lists/types/UserDefinedTypeList.h"

#include "strings/AsciiCase.h"

#include "lists/routines/HeaderNames.h"

#include "dbms/ReservedWords.h"

#include <string>

namespace {

using namespace VQDBListStream;

// Put at the end of a PostgreSQL domain's line so that CreateItem can tell it from a composite
// type; it is cut off again there and does not reach the statement.
const char* const kDomainMarker = "#Velmora";

} // namespace

CODBCUserDefinedTypeList::CODBCUserDefinedTypeList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_USERDEFINEDTYPE, "UserDefinedTypeList"})
{
    // Each pair is buffer, then result column: {5, 8} reads column 8 into buffer 5. Set() treats a
    // buffer whose column is 0 as absent, so buffers not listed for a DBMS drop out of the text.
    auto number = [&](std::initializer_list<std::pair<int, int> > columns) {
        for (const auto& [buffer, column] : columns)
            m_b[static_cast<std::size_t>(buffer)].m_column = static_cast<std::int16_t>(column);
    };
    // As used below, buffer 0 is the attribute name, 1 the type, 2 and 3 length and scale, 4 the
    // default, 5 the nullability, 7 to 10 the parts of an array type, and 11 to 13 Firebird's
    // extras. ASA must be tested before Sybase, because it is a Sybase variant with more columns.
    if (IsType(VQDB_DB_MSSQL))
        number({{0, 6}, {1, 3}, {2, 4}, {3, 5}, {5, 8}});
    else if (IsAsa())
        number({{1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}});
    else if (IsType(VQDB_DB_SYBASE))
        number({{1, 3}, {2, 4}, {3, 5}, {4, 6}});
    else if (IsPostgresFamily() || IsType(VQDB_DB_HIRDB) || IsType(VQDB_DB_SAP_HANA))
        number({{0, 3}, {1, 4}, {2, 5}, {3, 6}});
    else if (IsType(VQDB_DB_DB2) && m_DbVersion.dbmsSubType == 0)
        number({{0, 3}, {1, 4}, {2, 5}, {3, 6}, {7, 8}, {8, 9}, {9, 10}, {10, 11}});
    else if (IsDb2ForI())
        number({{1, 3}, {2, 4}, {3, 5}});
    else if (IsType(VQDB_DB_INTERBASE))
        number({{2, 4}, {3, 5}});
    else if (IsType(VQDB_DB_FIREBIRD))
        number({{2, 4}, {3, 5}, {11, 6}, {12, 7}, {13, 8}});
    // A recording carries the first nine.
    for (std::size_t i = 0; i < m_b.size(); ++i)
        m_further.Text(m_b[i], false, i < 9);
}

// For SQL Server the answer depends on the current row: a table type's rows carry an attribute
// name, an alias type's do not. The other systems are decided by the DBMS alone.
bool CODBCUserDefinedTypeList::AttributeRows() const
{
    return IsType(VQDB_DB_HIRDB) || IsType(VQDB_DB_SAP_HANA) || (IsType(VQDB_DB_DB2) && m_DbVersion.dbmsSubType == 0) ||
           (IsType(VQDB_DB_MSSQL) && Set(0));
}

int CODBCUserDefinedTypeList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        const int base = CODBCObjectWithBodyList::BindColumns();
        if (base < 0)
            return base;
        return BindFurtherColumns(m_b) < 0 ? -1 : base;
    });
}

int CODBCUserDefinedTypeList::PreFetch()
{
    const int base = CODBCObjectWithBodyList::PreFetch();
    // Emptied before every fetch so that a value of the previous row cannot pass for one of the
    // next.
    for (auto& b : m_b)
        b.clean();
    return base;
}

// The row's length and scale as "(length,scale)", either alone, or nothing;
// SQL Server's length -1 is written "max" where it stands for one.
std::string CODBCUserDefinedTypeList::Sizes(bool maxForMinusOne) const
{
    std::string s;
    // Length 10 and scale 2 give "(10,2)", length 10 alone "(10)", and length -1 with
    // maxForMinusOne "(max)".
    if (Set(2) || Set(3)) {
        s += "(";
        if (Set(2))
            s += maxForMinusOne && Text(2) == "-1" ? "max" : Text(2);
        if (Set(3))
            s += "," + Text(3);
        s += ")";
    }
    return s;
}

// One attribute of a structured or table type.
std::string CODBCUserDefinedTypeList::Attribute(bool first)
{
    const bool mssql = IsType(VQDB_DB_MSSQL);
    std::string text;
    if (Set(0))
        text += m_attributeName;
    if (Set(1))
        text += " " + Text(1);
    // An array type has its element type here, and the sizes that follow belong to that element.
    // INTEGER with buffer 8 holding 10 becomes "INTEGER array[10]"; with an index type VARCHAR of
    // length 20 in buffers 9 and 10 it becomes "INTEGER array[VARCHAR(20)]". CreateItem recognises
    // arrays by the closing bracket.
    if (first && Set(7))
        text += Text(7);
    // SQL Server's datetime accepts no length or precision, so sizes reported for it must not be
    // written.
    if (!(mssql && Vqe::AsciiLower(Text(1)) == "datetime"))
        text += Sizes(mssql);
    if (first && Set(7)) {
        text += " array[";
        if (Set(9)) {
            text += Text(9) + "(";
            if (Set(10))
                text += Text(10);
            text += ")";
        } else if (Set(8))
            text += Text(8);
        text += "]";
    }
    // A flag other than 0 or 1 adds nothing, which leaves nullability to the server's default.
    if (mssql && Set(5)) {
        const std::string flag = Vqe::AsciiLower(Text(5));
        if (flag == "0")
            text += " NOT NULL";
        else if (flag == "1")
            text += " NULL";
    }
    return text;
}

int CODBCUserDefinedTypeList::PostFetch()
{
    const int r = CODBCObjectWithBodyList::PostFetch();
    if (r >= 0 && (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD) || IsType(VQDB_DB_INGRES)))
        m_fetchedName.TrimRight();
    return r;
}

// The row's attribute name as an identifier of the DBMS (a reserved word
// delimited too), and SQL Server's nullable flag without its blanks.
void CODBCUserDefinedTypeList::TakeRow()
{
    // Without this a row that has no name would carry the previous row's name into its text.
    m_attributeName.clear();
    if (Set(0)) {
        const Vqe::U8CString name(Text(0));
        m_attributeName = IsReservedWord(m_DbVersion, name.c_str()) ? VQDBLists::QuoteIdentifier(m_DbVersion, name).str()
                                                                    : VQDBLists::HeaderName(m_DbVersion, name).str();
    }
    // The trimmed flag is written back to the buffer because Attribute compares it exactly with
    // "0" and "1".
    if (IsType(VQDB_DB_MSSQL) && Set(5)) {
        Vqe::U8CString flag(Text(5));
        flag.Trim();
        m_b[5].SetNarrow(flag.bytes());
    }
}

void CODBCUserDefinedTypeList::SetFirstBodyLine()
{
    TakeRow();
    const std::string line = m_BodyLine.m_text.str();
    std::string text;
    const std::string name = VQDBLists::HeaderName(m_DbVersion, m_fetchedName).str();
    if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD) || IsType(VQDB_DB_INGRES)) {
        Vqe::U8CString base(line);
        base.TrimRight();
        text = base.str() + Sizes(false);
        // When neither length nor scale is given, a decimal takes its precision and scale from
        // buffers 11 and 12: 18 and 4 give "decimal(18,4)".
        if (IsType(VQDB_DB_FIREBIRD) && !Set(2) && !Set(3) && (Set(11) || Set(12)) && Vqe::AsciiLower(base.str()) == "decimal") {
            text += "(" + Text(11);
            if (Set(12))
                text += "," + Text(12);
            text += ")";
        }
        if (IsType(VQDB_DB_FIREBIRD) && Set(13))
            text += " " + Text(13);
        m_BodyLine.m_text = Vqe::U8CString(text);
    } else if (IsType(VQDB_DB_SYBASE) || (IsType(VQDB_DB_MSSQL) && !Set(0))) {
        std::string type = Text(1);
        // These types are written without sizes even if the catalogue reports some.
        const bool bare = (IsType(VQDB_DB_MSSQL) && Vqe::AsciiLower(type) == "datetime") || (IsAsa() && type == "integer");
        if (!bare)
            type += Sizes(true);
        if (IsAsa()) {
            text = "CREATE DOMAIN " + name + " " + type;
            if (Text(5) == "N")
                text += " NOT NULL";
            if (Set(4))
                text += " DEFAULT " + Text(4);
            if (Set(6))
                text += " " + Text(6);
        } else {
            // Names here are procedure arguments: literals, quoted once.
            auto literal = [&](const std::string& t) {
                // Doubling a double quote keeps it from ending the literal: my"type becomes
                // my""type.
                std::string out;
                for (char c : t)
                    out += c == '"' ? std::string("\"\"") : std::string(1, c);
                return out;
            };
            // CreateItem looks for "execute " to see that this is already a whole statement, so
            // the wording here and the test there must change together.
            text = "execute sp_addtype " + name + ", \"" + literal(type) + "\"";
            if (Set(4))
                text += " GO\nexecute sp_bindefault \"" + literal(Text(4)) + "\", \"" + literal(m_fetchedName.str()) + "\"";
        }
        m_BodyLine.m_text = Vqe::U8CString(text);
    } else if (AttributeRows()) {
        m_BodyLine.m_text = Vqe::U8CString(Attribute(true));
    } else if (IsPostgresFamily()) {
        // A row without an attribute name describes a domain. Its leading blank and the marker are
        // both expected by CreateItem, which strips them.
        if (!Text(0).empty())
            m_BodyLine.m_text = Vqe::U8CString(m_attributeName + " " + Text(1));
        else
            m_BodyLine.m_text = Vqe::U8CString(" " + Text(1) + kDomainMarker);
    } else if (IsDb2ForI()) {
        text = "CREATE TYPE " + VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, m_fetchedName).str();
        if (Set(1))
            text += " AS " + Text(1);
        text += Sizes(false);
        m_BodyLine.m_text = Vqe::U8CString(text);
    } else if (IsType(VQDB_DB_ORA)) {
        // Oracle's own text lacks the CREATE, so the body starts with it and the base class adds
        // the line. The qualified call avoids this class's override, and the early return keeps
        // the assignment at the end from overwriting the body.
        m_Body = "CREATE ";
        CODBCObjectWithBodyList::AddNextBodyLine();
        return;
    }
    m_Body = m_BodyLine.m_text;
}

void CODBCUserDefinedTypeList::AddNextBodyLine()
{
    TakeRow();
    // The separator leads each further attribute, so the last one has no comma after it. Lines of
    // systems outside both branches go on unchanged.
    if (AttributeRows() || IsType(VQDB_DB_SAP_HANA))
        m_BodyLine.m_text = Vqe::U8CString(",\n" + Attribute(false));
    else if (IsPostgresFamily())
        m_BodyLine.m_text = Vqe::U8CString(",\n" + m_attributeName + " " + Text(1));
    CODBCObjectWithBodyList::AddNextBodyLine();
}

int CODBCUserDefinedTypeList::CreateItem(Item& item)
{
    const std::string t = m_BodyLine.m_text.str();
    const std::string full = VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, m_fetchedName).str();
    std::string statement = t;
    // Only texts that are still bare parts get a head and tail. DB2 for i is excluded from the DB2
    // case because SetFirstBodyLine wrote its complete CREATE TYPE, and a DB2 text ending in "]"
    // is an array, which takes no attribute parentheses.
    if (IsType(VQDB_DB_MSSQL) && !t.empty() && t.find("execute ") == std::string::npos)
        statement = "CREATE TYPE " + full + " AS TABLE\n(\n" + t + "\n)";
    else if ((IsType(VQDB_DB_DB2) || IsType(VQDB_DB_HIRDB) || IsType(VQDB_DB_SAP_HANA)) && !IsDb2ForI() && !t.empty())
        statement = t.back() == ']' ? "CREATE TYPE " + full + " AS " + t
                                    : "CREATE TYPE " + full + " AS \n(\n" + t + "\n) MODE DB2SQL";
    else if (IsPostgresFamily() && !t.empty()) {
        // The length test guards the subtraction: a text shorter than the marker would make the
        // unsigned position wrap around.
        const std::string marker = kDomainMarker;
        // The domain is created in its own schema.
        if (t.size() >= marker.size() && t.compare(t.size() - marker.size(), marker.size(), marker) == 0) {
            // For " numeric(10,2)" followed by the marker, the statement ends in numeric(10,2),
            // and the stored definition is the same text without its leading blank.
            statement = "CREATE DOMAIN " + full + " AS " + t.substr(0, t.size() - marker.size());
            // The definition as the catalogue gave it, which a rerun into
            // PostgreSQL compares with the domain it meets there.
            m_domainDefinition = t.substr(1, t.size() - marker.size() - 1);
        } else
            statement = "CREATE TYPE " + full + " AS \n(\n" + t + "\n)";
    } else if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD))
        statement = "CREATE DOMAIN " + VQDBLists::HeaderName(m_DbVersion, m_fetchedName).str() + " AS " + t;
    // The finished statement goes back into m_BodyLine before the base class builds the item.
    m_BodyLine.m_text = Vqe::U8CString(statement);
    const int rc = CODBCObjectWithBodyList::CreateItem(item);
    if (rc == 0 && item && !m_domainDefinition.empty())
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "DomainDefinition", Vqe::U8CString(m_domainDefinition));
    // Cleared whether or not the item was made, so that the next type does not inherit this
    // domain's definition.
    m_domainDefinition.clear();
    return rc;
}
