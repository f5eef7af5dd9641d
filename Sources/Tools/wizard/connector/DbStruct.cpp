#include "connector/DbStruct.h"

namespace MorvaneDMWzd {

const std::array<const char*, 14> g_DbObjectQueryNames = {
    "VQDB_QUERY_TABLELIST",          "VQDB_QUERY_VIEWLIST",     "VQDB_QUERY_STOREDPROCEDURELIST",
    "VQDB_QUERY_FUNCTIONLIST",       "VQDB_QUERY_TRIGGERLIST",  "VQDB_QUERY_PACKAGELIST",
    "VQDB_QUERY_USERACCOUNTLIST",    "VQDB_QUERY_USERDEFINEDTYPESLIST",
    "VQDB_QUERY_SEQUENCELIST",       "VQDB_QUERY_SYNONYMLIST",  "VQDB_QUERY_MACROLIST",
    "VQDB_QUERY_EXCEPTIONLIST",      "VQDB_QUERY_EVENTLIST",    "VQDB_QUERY_JAVALIST",
};

// Table queries put the catalogue first; user accounts give one column for
// both schema and name.
const std::array<std::array<int, 3>, 14> g_DbObjectQueryIndexs = {{
    {1, 2, 3},  {0, 1, 2},  {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, -1}, {0, 0, -1},
    {0, 1, -1}, {0, 1, -1}, {0, 1, -1}, {0, 1, -1}, {0, 1, -1}, {0, 1, -1}, {0, 1, -1},
}};

} // namespace MorvaneDMWzd
