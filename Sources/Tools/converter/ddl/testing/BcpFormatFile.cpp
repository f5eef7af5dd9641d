#include "ddl/testing/BcpFormatFile.h"

#include <cctype>
#include <set>
#include <sstream>

namespace ddltest {
namespace {

bool ReadNumber(const std::string& word, long& out)
{
    if (word.empty())
        return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    out = std::stol(word);
    return true;
}

// The terminator field: a double-quoted text with C-like escapes.
bool ReadTerminator(std::istringstream& in, std::string& out)
{
    in >> std::ws;
    if (in.get() != '"')
        return false;
    for (int c = in.get(); c != EOF; c = in.get()) {
        if (c == '"')
            return true;
        if (c == '\\') {
            const int next = in.get();
            switch (next) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '0': out += '\0'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            default: return false;
            }
            continue;
        }
        out += static_cast<char>(c);
    }
    return false;
}

} // namespace

BcpFormat ParseBcpFormat(const std::string& text)
{
    BcpFormat format;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != "6.0") {
        format.error = "the first line is not the version 6.0";
        return format;
    }
    long count = 0;
    if (!std::getline(lines, line) || !ReadNumber(line, count)) {
        format.error = "the second line is not a row count";
        return format;
    }
    std::set<long> serverOrders;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        std::istringstream in(line);
        BcpField field;
        std::string order, prefix, length, server;
        in >> order >> field.hostType >> prefix >> length;
        if (!ReadNumber(order, field.fieldOrder) || !ReadNumber(prefix, field.prefixLength) ||
            !ReadNumber(length, field.dataLength) || field.hostType != "SQLCHAR" ||
            !ReadTerminator(in, field.terminator)) {
            format.error = "bad row: " + line;
            return format;
        }
        in >> server >> field.serverName;
        std::string rest;
        if (!ReadNumber(server, field.serverOrder) || field.serverName.empty() || (in >> rest)) {
            format.error = "bad row: " + line;
            return format;
        }
        if (field.fieldOrder != static_cast<long>(format.fields.size()) + 1) {
            format.error = "host field orders are not 1, 2, ...: " + line;
            return format;
        }
        if (field.serverOrder != 0 && !serverOrders.insert(field.serverOrder).second) {
            format.error = "a server column order is used twice: " + line;
            return format;
        }
        format.fields.push_back(field);
    }
    if (static_cast<long>(format.fields.size()) != count)
        format.error = "the row count is " + std::to_string(count) + " but " + std::to_string(format.fields.size()) +
                       " rows follow";
    return format;
}

} // namespace ddltest
