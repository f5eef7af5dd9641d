// CODBCUserAccountList: the user accounts of the source (object kind 4,
// label "UserAccountList"), each with the statements that create it again
// in the source's dialect: create user and its grants (MySQL family),
// CREATE USER and GRANT (SQL Server), create user ... identified by values
// (Oracle, with the catalogue's hash) or sp_addlogin (SQL Anywhere).
//
// The initial password of the MySQL and SQL Anywhere statements is the
// session setting USER_ACCOUNT_INITIAL_PASSWORD, which has no built-in
// value: while it is empty those statements are not written (the item says
// why), and the value is never traced. A body holding it, or an Oracle
// hash, is a secret: whatever writes it to a file must keep the file to its
// owner.
#pragma once

#include "lists/ObjectWithBodyList.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBObjectInterfaces.h"

class CODBCUserAccountInfo : public CODBCObjectInfoWithBodyT<4, IVQDBUserAccountInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
};

class CODBCUserAccountList : public CODBCObjectWithBodyList {
public:
    static constexpr const char* kNoPassword =
        "USER_ACCOUNT_INITIAL_PASSWORD is not set: the statement that creates the account with a password was not "
        "written.";

    explicit CODBCUserAccountList(SessionLink session);

    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    void SetFirstBodyLine() override;

private:
    bool IsMySqlFamily() const { return IsType(VQDB_DB_MySQL) || IsType(VQDB_DB_MARIADB); }
    bool TakesPassword() const;
    Vqe::U8CString Account() const;
    std::vector<std::string> Privileges() const;

    CODBCCharAttribute<2048> m_password, m_host, m_defaultSpace, m_tempSpace;
    CODBCCharAttribute<1024> m_privileges, m_groups;
};
