// CODBCPackageList and CODBCMacroList: packages (kind 9) and macros (kind
// 14) with their source bodies, read as the object-with-body list reads
// them. An Oracle package gets its missing "CREATE " and is marked
// encrypted when its source is stored wrapped.
#pragma once

#include "lists/ObjectWithBodyList.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"

#include "interfaces/IVQDBObjectInterfaces.h"

class CODBCPackageInfo : public CODBCObjectInfoWithBodyT<9, IVQDBPackageInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
};

class CODBCMacroInfo : public CODBCObjectInfoWithBodyT<14, IVQDBMacroInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
};

class CODBCPackageList : public CODBCObjectWithBodyList {
public:
    explicit CODBCPackageList(SessionLink session)
        : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_PACKAGE, "PackageList"})
    {
    }
    int BindColumns() override;
    void SetFirstBodyLine() override;
    void AddNextBodyLine() override;
};

class CODBCMacroList : public CODBCObjectWithBodyList {
public:
    explicit CODBCMacroList(SessionLink session)
        : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_MACRO, "MacroList"})
    {
    }
};
