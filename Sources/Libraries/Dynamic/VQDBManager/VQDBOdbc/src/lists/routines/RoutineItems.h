// The stored procedure (6) and function (7) items: object info with a body
// and a dependency list read from the source's catalogue on demand.
#pragma once

#include "lists/DependenciesList.h"
#include "objectinfo/ODBCObjectWithDependencies.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <memory>

class CODBCStoredProcedureInfo
    : public CODBCObjectWithDependenciesInfoT<6, IVQDBStoredProcedureInfo,
                                              CODBCObjectDependenciesListT<6, CODBCStoredProcedureInfo> > {
public:
    using CODBCObjectWithDependenciesInfoT::CODBCObjectWithDependenciesInfoT;
    int get_StoredProcedureDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) override
    {
        return get_Dependencies(list);
    }
};

class CODBCFunctionInfo
    : public CODBCObjectWithDependenciesInfoT<7, IVQDBFunctionInfo, CODBCObjectDependenciesListT<7, CODBCFunctionInfo> > {
public:
    using CODBCObjectWithDependenciesInfoT::CODBCObjectWithDependenciesInfoT;
    int get_FunctionDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) override
    {
        return get_Dependencies(list);
    }
};
