// The accounts the end-to-end tests give the converter and the launcher on
// the throwaway servers: a login with a password over the loopback address,
// as a user's run reaches a server, owning the databases it loads into.
// Names and passwords go into the SQL only as quoted identifiers and
// literals.
#pragma once

#include "support/DbServers.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace morvane::testing {

// A password new for every call: `prefix`, sixteen random letters and
// digits, then the characters a command line or a connection string breaks
// on (a quote, a dollar sign, a blank, a double quote).
inline std::string MakePassword(const std::string& prefix)
{
    std::random_device device;
    std::mt19937 random(device());
    const std::string letters = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password = prefix;
    for (int i = 0; i < 16; ++i)
        password += letters[random() % letters.size()];
    return password + "'$x \"q";
}

// A MariaDB account user@127.0.0.1 with every right on each of `databases`,
// made afresh (utf8mb4; an earlier test of the program may have left one of
// the name), and LOCAL INFILE on, which loading the generated scripts needs.
inline void MakeMariaDbAccount(MariaDbServer& server, const std::string& user, const std::string& password,
                               const std::vector<std::string>& databases)
{
    const std::string account = MyLiteral(user) + "@'127.0.0.1'";
    std::string sql = "DROP USER IF EXISTS " + account + ";";
    for (const std::string& database : databases)
        sql += " DROP DATABASE IF EXISTS " + BackQuoted(database) + "; CREATE DATABASE " + BackQuoted(database) +
               " CHARACTER SET utf8mb4;";
    sql += " CREATE USER " + account + " IDENTIFIED BY " + MyLiteral(password) + ";";
    for (const std::string& database : databases)
        sql += " GRANT ALL ON " + BackQuoted(database) + ".* TO " + account + ";";
    server.query(sql + " SET GLOBAL local_infile = 1;");
}

// A PostgreSQL role that logs in over 127.0.0.1 with a scram-sha-256
// password (the server's pg_hba.conf gets its line first, as an operator
// writes one), owner of each of `databases`, which are made.
inline void MakePgPasswordRole(PgServer& server, const std::string& role, const std::string& password,
                               const std::vector<std::string>& databases)
{
    const auto hba = server.folder() / "data" / "pg_hba.conf";
    const std::string old = readFile(hba);
    std::ofstream(hba, std::ios::trunc) << "host all " << role << " 127.0.0.1/32 scram-sha-256\n" << old;
    std::string sql = "SET password_encryption = 'scram-sha-256'; CREATE ROLE " + Quoted(role) + " LOGIN PASSWORD " +
                      Literal(password) + ";";
    for (const std::string& database : databases)
        sql += " CREATE DATABASE " + Quoted(database) + " OWNER " + Quoted(role) + ";";
    server.query(sql + " SELECT pg_reload_conf()");
}

} // namespace morvane::testing
