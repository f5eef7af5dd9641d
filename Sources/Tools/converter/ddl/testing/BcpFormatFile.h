// A reader of non-XML bcp format files of version 6.0, written from the
// format's public description, so that the tests check what bcp would read
// rather than comparing text alone: a version line, the number of field
// rows, then per row the host field order, the host data type, the prefix
// length, the host data length, the quoted terminator, the server column
// order and the server column name.
#pragma once

#include <string>
#include <vector>

namespace ddltest {

struct BcpField {
    long fieldOrder = 0;
    std::string hostType;
    long prefixLength = 0;
    long dataLength = 0;
    std::string terminator;  // as bcp reads it: escapes \t \n \r \\ \" \0 resolved
    long serverOrder = 0;
    std::string serverName;
};

struct BcpFormat {
    std::string error;  // empty when the file is well formed
    std::vector<BcpField> fields;
};

BcpFormat ParseBcpFormat(const std::string& text);

} // namespace ddltest
