// The select items that read a MySQL-family column for a PostgreSQL target
// where the driver's form of its value is none that PostgreSQL loads: the
// export query of the converter and the exporter's rewritten one (long
// values last) read such a column through the same item.
#pragma once

#include <string>

// The item for the column `column` (an identifier of the source, quoted as
// it needs) of the type `type`, the catalogue's type name or declared type
// ("bit(16)", "point", in any case), `width` its size (a BIT's bits); empty
// for a type the driver's form serves:
//   - BIT: its bits as text, as many as the column has (the driver gives
//     the bytes, which COPY text cannot carry);
//   - POINT: "(x,y)", PostgreSQL's point, the coordinates as the server
//     writes them in WKT;
//   - the other spatial types: their WKT (ST_AsText), which the target's
//     text column holds.
std::string MySqlItemForPostgreSql(const std::string& type, long width, const std::string& column);
