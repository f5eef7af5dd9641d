#include "output/ObjectBody.h"

#include "output/OutputOptions.h"

#include <cctype>
#include <initializer_list>

namespace output {
namespace {

bool In(std::int64_t value, std::initializer_list<int> values)
{
    for (int v : values)
        if (value == v)
            return true;
    return false;
}

std::string TrimRightOf(std::string text, const char* set)
{
    while (!text.empty() && std::string(set).find(text.back()) != std::string::npos)
        text.pop_back();
    return text;
}

// The text's last character against the delimiter, ignoring case.
bool LastIsDelimiter(const std::string& text, const std::string& delimiter)
{
    return !text.empty() && delimiter.size() == 1 &&
           std::tolower(static_cast<unsigned char>(text.back())) ==
               std::tolower(static_cast<unsigned char>(delimiter[0]));
}

} // namespace

bool AppendBody(const BodyInputs& in, std::string v, std::string& out)
{
    const std::int64_t target = in.target.dbmsType;
    const std::int64_t source = in.source.dbmsType;
    const std::string& d = in.delimiter;
    const bool mysqlAbove4 = target == VQDB_DB_SingleStoreDB || (target == VQDB_DB_MySQL && in.target.majorVersion > 4);
    const bool mysqlFamily =
        (target == VQDB_DB_MySQL && (in.target.dbmsSubType == VQDB_MySQL_FOR_MariaDB || in.target.majorVersion > 4)) ||
        target == VQDB_DB_SingleStoreDB;
    const bool informixToTeradata = source == VQDB_DB_INFORMIX && target == VQDB_DB_TERADATA;
    bool synonymFlag = false;

    auto plain = [&] { out += v + "\n\n"; };
    auto delimited = [&] { out += v + d + "\n\n"; };
    auto slash = [&] { out += v + "\n/\n\n"; };
    auto hash = [&] { out += v + "\n#\n\n"; };
    auto go = [&] { out += v + "\nGO\n\n"; };
    auto delimiterLine = [&] { out += v + "\n" + d + "\n\n"; };
    auto delimiterPair = [&] { out += "DELIMITER " + d + "\n" + v + "\n" + d + "\n\n"; };
    auto routineBlock = [&] {
        std::string block = in.createdInTranslator ? "DELIMITER //\n" + v + "//" : v;
        out += TrimRightSpace(block) + "\nDELIMITER ;\n";
    };

    switch (in.type) {
    case 0:   // table
    case 33:  // index
        plain();
        break;
    case 2: {  // view
        if (source == VQDB_DB_DB2 && in.source.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES &&
            target == VQDB_DB_MSSQL && in.logicalTable == "Yes" && in.viewUniqueIndex == "1")
            out += "\nSET QUOTED_IDENTIFIER ON\nGO\n\n";
        const std::string trimmed = TrimRightSpace(v);
        if (In(target, {1, 8, 15, 10, 39, 9, 11, 37}) ||
            (In(source, {2, 34, 7}) && EndsWith(trimmed, ";")) ||
            (In(target, {5, 130}) && EndsWith(trimmed, "//")))
            plain();
        else if (d == "//" && mysqlAbove4)
            delimiterPair();
        else if (target == VQDB_DB_DB2) {
            v = TrimRightOf(v, "\r\n ");
            if (LastIsDelimiter(v, d))
                plain();
            else
                delimiterLine();
        } else
            delimiterLine();
        break;
    }
    case 3:  // synonym
        if (mysqlAbove4 && (v.find(" PROCEDURE ") != std::string::npos || v.find(" FUNCTION ") != std::string::npos)) {
            synonymFlag = true;
            plain();
        } else if (In(target, {1, 15, 5, 130, 42, 11, 37})) {
            plain();
        } else {
            std::string copy = TrimRightOf(v, " ");
            if (!d.empty() && EndsWith(copy, d))
                copy = TrimRightOf(copy.substr(0, copy.size() - d.size()), " ");
            out += copy + d + "\n\n";
        }
        break;
    case 4:  // user account
        if (In(target, {1, 5, 130, 42, 11}))
            plain();
        else
            delimited();
        break;
    case 5:  // sequence
        if (In(target, {1, 15, 11, 37, 32, 8}))
            plain();
        else
            delimited();
        break;
    case 6:  // stored procedure
        if (target == VQDB_DB_ORA) {
            if (source == VQDB_DB_MSSQL) {
                v = TrimRightOf(v, "\r\n");
                if (EndsWith(v, "/") && !EndsWith(v, "*/")) {
                    plain();
                    break;
                }
            }
            if (in.withoutDelimiter == "1")
                out += v + "\n\n\n";
            else
                slash();
        } else if (target == VQDB_DB_DB2 && d == ";")
            hash();
        else if (target == VQDB_DB_NETEZZA && EndsWith(TrimRightSpace(v), ";"))
            plain();
        else if (target == VQDB_DB_ANTS)
            go();
        else if (mysqlFamily)
            routineBlock();
        else if (In(target, {68, 69, 109, 110, 66, 111, 101, 7, 8, 39, 10, 9, 21, 31, 32, 11, 37}) || informixToTeradata)
            plain();
        else
            delimited();
        break;
    case 7:  // function
        if (target == VQDB_DB_ORA)
            slash();
        else if (target == VQDB_DB_DB2 && d == ";")
            hash();
        else if (target == VQDB_DB_ANTS)
            go();
        else if (mysqlFamily)
            routineBlock();
        else if (In(target, {21, 66, 111, 101, 31, 32, 11, 37}) || informixToTeradata)
            plain();
        else {
            v = TrimRightSpace(v);
            if (LastIsDelimiter(v, d))
                plain();
            else
                delimited();
        }
        break;
    case 8:  // trigger
        if (in.exclude == "1")
            plain();
        else if (target == VQDB_DB_DB2) {
            if (d == ";")
                hash();
            else
                plain();
        } else if (In(target, {11, 37, 8, 39, 10, 9}))
            plain();
        else if (target == VQDB_DB_ORA)
            slash();
        else if (target == VQDB_DB_ANTS)
            go();
        else if (mysqlFamily) {
            out += in.createdInTranslator ? "DELIMITER //\n" + v + "//" : v;
            if (!out.empty() && out.back() != '\n')
                out += "\n";
            out += "DELIMITER ;\n";
        } else if (informixToTeradata)
            plain();
        else {
            v = TrimRightSpace(v);
            if (LastIsDelimiter(v, d))
                plain();
            else if (source == VQDB_DB_SYBASE && in.source.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE &&
                     target == VQDB_DB_MSSQL) {
                if (Lower(in.doNotAddDelimiter) == "1")
                    plain();
                else
                    delimited();
            } else if (target == VQDB_DB_MSSQL && in.target.dbmsSubType == 1)
                plain();
            else
                delimited();
        }
        break;
    case 9: {  // package
        const bool commented = in.targetCommented == "1";
        if (target == VQDB_DB_ORA)
            slash();
        else if (target == VQDB_DB_ANTS)
            go();
        else if (d == ";" && !commented &&
                 ((target == VQDB_DB_MySQL && in.target.dbmsSubType == VQDB_MySQL_FOR_MariaDB) ||
                  (In(target, {5, 130}) && in.target.majorVersion > 4)))
            out += TrimRightSpace(v) + "\nDELIMITER ;\n";
        else if (d == ";" && In(target, {0, 37}))
            hash();
        else if (In(target, {21, 66, 111, 101, 31, 32, 11}))
            plain();
        else if (In(target, {10, 8}) ||
                 (target == VQDB_DB_SAP_HANA && EndsWithNoCase(TrimRightOf(v, " \t\r\n"), d)))
            plain();
        else if (!commented)
            delimited();
        else
            out += v + "\n";
        break;
    }
    case 12:  // user-defined type
        if (target == VQDB_DB_ORA)
            slash();
        else if (In(target, {15, 21, 66, 111, 101, 8, 39, 10, 9, 31, 37, 32, 7}))
            plain();
        else
            delimited();
        break;
    case 14:  // macro
    case 16:  // event
        delimited();
        break;
    case 15:  // exception
        if (target == VQDB_DB_POSTGRESQL)
            out += v;
        else
            delimited();
        break;
    default:
        break;
    }
    return synonymFlag;
}

} // namespace output
