// The exported columns of the parallel export: each knows its select-list
// expression, reads its result-set attributes, keeps its description and
// makes the data containers (description and fetch buffer) the row boxes
// carry. One process-wide factory, chosen by the source DBMS, makes them;
// one process-wide types converter, chosen by the target, adjusts them.
#pragma once

#include "interfaces/IColumnDescription.h"

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBList.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class IDBConnection;
class IMemoryAgent;
class IMorvane;
class IVQDBColumnInfo;
class IVQDBDatabaseSession;
class IVQDBObject;
class ITypesConverter;

class IColumnDescriptionInternal : public IColumnDescription {
public:
    virtual bool IsColumAutoIncrementing() const = 0;
    virtual unsigned short GetNumberInQuery() const = 0;
};

class IDataContainer {
public:
    virtual ~IDataContainer() = default;
    virtual IColumnDescriptionInternal* GetColumnDescription() = 0;
    virtual IMemoryAgent* GetMemoryAgent() = 0;
};

class IColumn {
public:
    virtual ~IColumn() = default;
    // One line describing the column for traces.
    virtual operator const std::string() const = 0;
    // `prepared`: the column name delimited for the source DBMS. Every
    // expression is built from it, never from the raw name.
    virtual Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& prepared) = 0;
    virtual void SetNumberInQuery(const unsigned short& number) = 0;
    virtual unsigned short GetNumberInQuery() const = 0;
    virtual void FillDataParam(IDBConnection* connection) = 0;
    // `host`: the host of the export this column belongs to.
    virtual void ConvertTypesByTarget(ITypesConverter* converter, IMorvane* host) = 0;
    virtual std::shared_ptr<IColumnDescriptionInternal> GetColumnDescription() = 0;
    virtual std::unique_ptr<IDataContainer> CreateDataContainer() const = 0;
};

class CDefaultColumn : public IColumn {
public:
    class CDefDesc : public IColumnDescriptionInternal {
    public:
        const char* GetColName() const override { return columnName.c_str(); }
        const char* GetTypeName() const override { return typeName.c_str(); }
        short GetDataType() const override { return dataType; }
        std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const override { return columnInfo; }
        bool IsExcluded() const override { return false; }
        bool IsLongData() const override { return longData; }
        int GetLOBType() const override { return lobType; }
        long GetMaxDataLen() const override { return static_cast<long>(maxDataLen); }
        long GetDisplaySize() const override { return static_cast<long>(displaySize); }
        long GetColSize() const override { return static_cast<long>(colSize); }
        short GetDataTypeNoODBC() const override { return noOdbcType; }
        short GetNullable() const override { return nullable; }
        bool IsDefinesPrimaryKey() const override { return false; }
        bool IsConvert(CONVERT_TYPE) const override { return false; }
        bool IsColumAutoIncrementing() const override { return autoIncrementing; }
        unsigned short GetNumberInQuery() const override { return numberInQuery; }
        std::string Text() const;

        unsigned short numberInQuery = 0;
        std::shared_ptr<IVQDBColumnInfo> columnInfo;
        Vqe::U8CString columnName;
        Vqe::U8CString typeName;
        short dataType = 0;
        short noOdbcType = 0;
        std::int64_t colSize = 0;
        std::int64_t displaySize = 0;
        std::int64_t maxDataLen = 0;
        short nullable = 2;
        std::int32_t lobType = 1;
        bool longData = false;
        bool autoIncrementing = false;
    };

    CDefaultColumn(std::shared_ptr<IVQDBColumnInfo> columnInfo, std::string_view kind);

    operator const std::string() const override;
    void SetNumberInQuery(const unsigned short& number) override { m_desc->numberInQuery = number; }
    unsigned short GetNumberInQuery() const override { return m_desc->numberInQuery; }
    void FillDataParam(IDBConnection* connection) override;
    void ConvertTypesByTarget(ITypesConverter*, IMorvane*) override {}
    std::shared_ptr<IColumnDescriptionInternal> GetColumnDescription() override { return m_desc; }
    std::unique_ptr<IDataContainer> CreateDataContainer() const override;
    virtual void CheckForLongData() {}
    virtual void FillSpecData(IDBConnection*) {}
    virtual std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const;

    std::string_view Kind() const { return m_kind; }
    CDefDesc& Desc() { return *m_desc; }
    const CDefDesc& Desc() const { return *m_desc; }

protected:
    // The WCHAR pre-bind: the column bound as SQL_C_WCHAR with a zero-length
    // placeholder, its values still read with SQLGetData.
    void PreBindWCHAR(IDBConnection* connection);
    long MaxScale() const;

    std::string_view m_kind;
    long m_bindIndicator = 0;
    std::shared_ptr<CDefDesc> m_desc;
};

class CDataContainer : public IDataContainer {
public:
    CDataContainer(std::shared_ptr<CDefaultColumn::CDefDesc> desc, std::unique_ptr<IMemoryAgent> agent);
    ~CDataContainer() override;
    IColumnDescriptionInternal* GetColumnDescription() override { return m_desc.get(); }
    IMemoryAgent* GetMemoryAgent() override { return m_agent.get(); }

private:
    std::shared_ptr<CDefaultColumn::CDefDesc> m_desc;
    std::unique_ptr<IMemoryAgent> m_agent;
};

class CColumnFactory {
public:
    virtual ~CColumnFactory() = default;
    virtual std::shared_ptr<IColumn> CreateColumn(std::shared_ptr<IVQDBColumnInfo>& columnInfo) = 0;
    // A column of a custom query's result: its model column is made from
    // the result's attributes and added to `list`.
    std::shared_ptr<IColumn> CreateColumn(std::shared_ptr<IVQDBDatabaseSession>& session, IDBConnection* connection,
                                          int number,
                                          std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject>>> list);

    // Made once per process: the first source DBMS stays.
    static void Init(IMorvane* host);
    static CColumnFactory* factory_;
    static DB_VERSION_INFO m_inSourceDB;
    static bool m_ddlOnly;
};

namespace ColumnFactory {
class COracleFactory : public CColumnFactory {
public:
    using CColumnFactory::CreateColumn;
    std::shared_ptr<IColumn> CreateColumn(std::shared_ptr<IVQDBColumnInfo>& columnInfo) override;
};
class CMSSQLFactory : public CColumnFactory {
public:
    using CColumnFactory::CreateColumn;
    std::shared_ptr<IColumn> CreateColumn(std::shared_ptr<IVQDBColumnInfo>& columnInfo) override;
};
class CInformixFactory : public CColumnFactory {
public:
    explicit CInformixFactory(std::string lobDir) : m_lobDir(std::move(lobDir)) {}
    using CColumnFactory::CreateColumn;
    std::shared_ptr<IColumn> CreateColumn(std::shared_ptr<IVQDBColumnInfo>& columnInfo) override;

private:
    // A copy: the host's text may not outlive the first export.
    std::string m_lobDir;
};
class CDB2LuwFactory : public CColumnFactory {
public:
    using CColumnFactory::CreateColumn;
    std::shared_ptr<IColumn> CreateColumn(std::shared_ptr<IVQDBColumnInfo>& columnInfo) override;
};
} // namespace ColumnFactory

class ITypesConverter {
public:
    virtual ~ITypesConverter() = default;
    // `host`: the host of the export the column belongs to; the latest
    // initialised host may belong to an export that has ended.
    virtual void ConvertColumn(std::shared_ptr<IColumn> column, IMorvane* host) = 0;
};

class CTypesConverter : public ITypesConverter {
public:
    explicit CTypesConverter(IMorvane* host) : m_host(host) {}
    static void Init(IMorvane* host);
    static CTypesConverter* converter_;
    virtual bool IsNone() const = 0;

protected:
    IMorvane* m_host;
};

namespace TypesConverter_detail {
class CNoneTypesConverter : public CTypesConverter {
public:
    using CTypesConverter::CTypesConverter;
    void ConvertColumn(std::shared_ptr<IColumn>, IMorvane*) override {}
    bool IsNone() const override { return true; }
};
class CPostgreTypesConverter : public CTypesConverter {
public:
    using CTypesConverter::CTypesConverter;
    void ConvertColumn(std::shared_ptr<IColumn> column, IMorvane* host) override;
    bool IsNone() const override { return false; }
};
} // namespace TypesConverter_detail
