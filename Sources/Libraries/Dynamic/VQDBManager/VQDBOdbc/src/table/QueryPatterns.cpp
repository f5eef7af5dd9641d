#include "table/QueryPatterns.h"

#include "queries/VQDBQueries.h"
#include "session/ODBCDatabaseSession.h"

#include "optionhost/ModelOptions.h"

namespace VQDBTable {

void ApplySystemColumnNames(CODBCDatabaseSession& session)
{
    Vqe::U8CString system;
    VQDBModelOptions::GetText(&session, "USE_SYSTEM_COLUMN_NAME", system);
    session.GetQueryBuilder().SetUseSystemColumnName(system.Find("1") >= 0 ? 1 : 0);
}

void SetNamePatterns(std::map<Vqe::U8CString, Vqe::U8CString>& params, bool wholeDatabase, const Vqe::U8CString& schema,
                     const Vqe::U8CString& object, bool withOperators)
{
    if (wholeDatabase) {
        params["ObjectPatternOperator"] = "LIKE";
        params["SchemaPatternOperator"] = "LIKE";
        params["ObjectPattern"] = "%";
        params["SchemaPattern"] = "%";
        return;
    }
    if (withOperators) {
        params["ObjectPatternOperator"] = "=";
        params["SchemaPatternOperator"] = "=";
    }
    params["ObjectPattern"] = object;
    params["SchemaPattern"] = schema;
}

} // namespace VQDBTable
