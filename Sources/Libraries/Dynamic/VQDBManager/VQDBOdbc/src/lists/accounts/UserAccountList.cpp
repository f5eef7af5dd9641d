#include "lists/accounts/UserAccountList.h"

#include "strings/AsciiCase.h"

#include "lists/routines/HeaderNames.h"

#include "database/SqlLiteral.h"
#include "optionhost/ModelOptions.h"

#include <string>
#include <vector>

namespace {

using namespace VQDBListStream;

std::string Trim(const std::string& text, const char* set)
{
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

} // namespace

CODBCUserAccountList::CODBCUserAccountList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_USERACCOUNT, "UserAccountList"})
{
    m_nameColumn->m_column = 1;
    m_password.m_column = 2;
    m_host.m_column = 2;
    m_defaultSpace.m_column = 3;
    m_tempSpace.m_column = 4;
    m_privileges.m_column = IsType(VQDB_DB_MSSQL) ? 2 : 3;
    m_groups.m_column = 5;
    m_further.Text(m_password, false).Text(m_defaultSpace, false).Text(m_tempSpace, false);
    m_further.Text(m_groups, false).Text(m_host, false).Text(m_privileges, false);
}

bool CODBCUserAccountList::TakesPassword() const
{
    return IsMySqlFamily() ||
           (IsType(VQDB_DB_SYBASE) && (m_DbVersion.dbmsSubType == 2 || m_DbVersion.dbmsSubType == 3) &&
            static_cast<std::uint64_t>(m_DbVersion.majorVersion) > 7);
}

int CODBCUserAccountList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        CODBWCharBindColumn& name = *m_nameColumn;
        if (Bind(name.m_column, name.m_buffer.get(), static_cast<long>(name.m_bindLength), &name.m_indicator) < 0)
            return -1;
        auto bind = [&](auto& a, long bytes) {
            return BindWide(static_cast<std::uint16_t>(a.m_column), a.m_wide, bytes, &a.m_indicator) >= 0;
        };
        bool ok = true;
        if (IsMySqlFamily())
            ok = bind(m_host, 4096) && bind(m_privileges, 2048);
        else if (IsType(VQDB_DB_MSSQL))
            ok = bind(m_privileges, 2048);
        else
            ok = bind(m_password, 4096) && bind(m_defaultSpace, 4096) && bind(m_tempSpace, 4096);
        if (ok && IsAsa())
            ok = bind(m_groups, 2048);
        return ok ? 0 : -1;
    });
}

int CODBCUserAccountList::PreFetch()
{
    const int base = CODBCObjectWithBodyList::PreFetch();
    for (auto* a : {&m_password, &m_host, &m_defaultSpace, &m_tempSpace})
        a->clean();
    m_privileges.clean();
    m_groups.clean();
    return base;
}

int CODBCUserAccountList::PostFetch()
{
    // Record and replay of the buffers run inside the base (Serialize), so
    // the texts are taken once they hold the row's values.
    const int r = CODBCObjectWithBodyList::PostFetch();
    for (auto* a : {&m_password, &m_host, &m_defaultSpace, &m_tempSpace})
        a->m_text = Vqe::U8CString(a->m_narrow);
    m_privileges.m_text = Vqe::U8CString(m_privileges.m_narrow);
    m_groups.m_text = Vqe::U8CString(m_groups.m_narrow);
    if (!m_groups.m_text.IsEmpty())
        m_GroupList = m_groups.m_text;
    return r;
}

// MySQL accounts are user and host: an account name that the catalogue
// gives bare is written 'user'@'host', each part a literal.
Vqe::U8CString CODBCUserAccountList::Account() const
{
    const std::string name = m_fetchedName.str();
    if (!IsMySqlFamily() || (!name.empty() && name[0] == '\''))
        return m_fetchedName;
    const std::string host = Vqe::U8CString(m_host.m_narrow).str();
    return Vqe::U8CString("'" + VQDBEscapeSqlLiteral(m_fetchedName, m_DbVersion).str() + "'@'" +
                          VQDBEscapeSqlLiteral(Vqe::U8CString(host.empty() ? "%" : host), m_DbVersion).str() + "'");
}

std::vector<std::string> CODBCUserAccountList::Privileges() const
{
    std::string text = Trim(Trim(Vqe::U8CString(m_privileges.m_narrow).str(), ","), " \t\r\n");
    std::vector<std::string> out;
    if (text.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                                       " \t\r\n");
        if (!piece.empty())
            out.push_back(piece);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

void CODBCUserAccountList::SetFirstBodyLine()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    Vqe::U8CString password;
    VQDBModelOptions::GetText(session.get(), "USER_ACCOUNT_INITIAL_PASSWORD", password);
    std::string body;
    if (IsType(VQDB_DB_ORA)) {
        body = "create user " + VQDBLists::HeaderName(m_DbVersion, m_fetchedName).str() + " identified by values '" +
               VQDBEscapeSqlLiteral(Vqe::U8CString(m_password.m_narrow), m_DbVersion).str() +
               "' default tablespace " + VQDBLists::HeaderName(m_DbVersion, Vqe::U8CString(m_defaultSpace.m_narrow)).str() +
               " temporary tablespace " + VQDBLists::HeaderName(m_DbVersion, Vqe::U8CString(m_tempSpace.m_narrow)).str() +
               ";";
    } else if (IsMySqlFamily()) {
        const std::string account = Account().str();
        if (!password.IsEmpty())
            body = "create user " + account + " identified by '" + VQDBEscapeSqlLiteral(password, m_DbVersion).str() +
                   "'";
        for (std::string privilege : Privileges()) {
            if (Vqe::AsciiLower(privilege) == "grant")
                privilege += " option";
            body += (body.empty() ? "" : "\n") + std::string("grant ") + privilege + " on *.* to " + account;
        }
    } else if (IsType(VQDB_DB_MSSQL)) {
        const std::string user = VQDBLists::QuoteIdentifier(m_DbVersion, m_fetchedName).str();
        body = "CREATE USER " + user + ";";
        for (std::string privilege : Privileges()) {
            if (Vqe::AsciiLower(privilege) == "grant")
                privilege += " OPTION";
            body += "\nGRANT " + Vqe::AsciiUpper(privilege) + " TO " + user + ";";
        }
    } else if (TakesPassword() && !password.IsEmpty()) {
        body = "exec sp_addlogin " + VQDBLists::QuoteIdentifier(m_DbVersion, m_fetchedName).str() + ", '" +
               VQDBEscapeSqlLiteral(password, m_DbVersion).str() + "' ";
    }
    m_BodyLine.m_text = Vqe::U8CString(body);
    m_Body = m_BodyLine.m_text;
}

int CODBCUserAccountList::CreateItem(Item& item)
{
    const int rc = CODBCObjectWithBodyList::CreateItem(item);
    if (rc == 0 && item && TakesPassword()) {
        Vqe::U8CString password;
        VQDBModelOptions::GetText(Session().get(), "USER_ACCOUNT_INITIAL_PASSWORD", password);
        if (password.IsEmpty())
            item->add_ConvWarning(kNoPassword);
    }
    return rc;
}
