#include "parallel/Columns.h"

#include "parallel/MemoryAgents.h"

#include "access/CVQDBOptionWrapper.h"
#include "files/Directory.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"

#include <iomanip>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr short kSqlTypeDate = 91;
constexpr short kSqlTypeTime = 92;
constexpr short kSqlTypeTimestamp = 93;

Vqe::U8CString ReadText(int (IVQDBColumnInfo::*getter)(char*, unsigned long, unsigned long*), IVQDBColumnInfo& info)
{
    unsigned long length = 0;
    (info.*getter)(nullptr, 0, &length);
    std::vector<char> buffer(length + 1, 0);
    if ((info.*getter)(buffer.data(), length + 1, &length) != 0)
        return {};
    return Vqe::U8CString(buffer.data());
}

Vqe::U8CString TypeName(IVQDBDataTypeInfo& type)
{
    unsigned long length = 0;
    type.get_TypeName(nullptr, 0, &length);
    std::vector<char> buffer(length + 1, 0);
    if (type.get_TypeName(buffer.data(), length + 1, &length) != 0)
        return {};
    return Vqe::U8CString(buffer.data());
}

Vqe::U8CString OriginalTypeName(IVQDBDataTypeInfo& type)
{
    unsigned long length = 0;
    type.get_OriginalTypeName(nullptr, 0, &length);
    std::vector<char> buffer(length + 1, 0);
    if (type.get_OriginalTypeName(buffer.data(), length + 1, &length) != 0)
        return {};
    return Vqe::U8CString(buffer.data());
}

std::shared_ptr<IVQDBDataTypeInfo> DataTypeOf(const std::shared_ptr<IVQDBColumnInfo>& info)
{
    std::shared_ptr<IVQDBDataTypeInfo> type;
    if (!info || info->get_DataTypeInfo(type) != 0 || !type)
        throw std::logic_error("error  !pDataType)");
    return type;
}

long NeutralType(IVQDBDataTypeInfo& type)
{
    long id = -1;
    if (type.get_DataType(&id) != 0)
        return -1;
    return id;
}

// A literal of the source's SQL: the LOB folder inside the Informix file
// expression is text of the run, so its quotes are doubled.
std::string SqlLiteralBody(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

} // namespace

// ---- descriptions and default columns -----------------------------------------------------

std::string CDefaultColumn::CDefDesc::Text() const
{
    std::ostringstream out;
    out << " ColName:" << std::setw(20) << columnName.c_str() << " TypeName:" << std::setw(20) << typeName.c_str()
        << " ODBC_DataType:" << std::setw(4) << dataType << " NoODBC_DataType:" << std::setw(4) << noOdbcType
        << " ColSize:" << colSize << " DisplaySize:" << displaySize << " MaxDataLen:" << maxDataLen
        << " nullable:" << nullable << " LongData:" << (longData ? 1 : 0) << " LOBType:" << lobType
        << " AutoInc:" << (autoIncrementing ? 1 : 0) << " ColumnInfo:" << (columnInfo ? "1" : "0");
    return out.str();
}

CDefaultColumn::CDefaultColumn(std::shared_ptr<IVQDBColumnInfo> columnInfo, std::string_view kind)
    : m_kind(kind), m_desc(std::make_shared<CDefDesc>())
{
    m_desc->columnInfo = columnInfo;
    if (columnInfo)
        m_desc->columnName = ReadText(&IVQDBColumnInfo::get_ColumnName, *columnInfo);
    const auto type = DataTypeOf(columnInfo);
    m_desc->typeName = TypeName(*type);
    long length = -1;
    m_desc->colSize = type->get_Length(&length) == 0 ? length : 0;
}

CDefaultColumn::operator const std::string() const
{
    const auto agent = CreateMemoryAgent();
    std::ostringstream out;
    out << " num:" << m_desc->numberInQuery << " " << m_kind << " MA:" << (agent ? agent->GetTraceName() : "")
        << " descrip-> " << m_desc->Text();
    return out.str();
}

void CDefaultColumn::FillDataParam(IDBConnection* connection)
{
    CDefDesc& d = *m_desc;
    CLogWrapper::WriteTraceF("FillDataParam[%d] .", d.numberInQuery);
    if (!connection)
        return;
    const unsigned short n = d.numberInQuery;
    auto attribute = [&](unsigned short field, long& value) {
        Vqe::U8CString text;
        long number = 0;
        if (connection->SQLColAttribute(n, field, text, &number) != 0)
            return false;
        value = number;
        return true;
    };
    long v = 0;
    CLogWrapper::WriteTrace(".");
    if (attribute(2, v))
        d.dataType = static_cast<short>(v);
    // Some drivers (SQLite's) give a binary column a character concise type
    // while its descriptor type (SQL_DESC_TYPE) says binary: read as text,
    // its values would come out in the driver's own X'..' notation.
    if ((d.dataType == 1 || d.dataType == 12 || d.dataType == -1) && attribute(1002, v) &&
        (v == -2 || v == -3 || v == -4))
        d.dataType = static_cast<short>(v);
    CLogWrapper::WriteTrace(".");
    if (attribute(1008, v))
        d.nullable = static_cast<short>(v);
    CLogWrapper::WriteTrace(".");
    if (attribute(11, v))
        d.autoIncrementing = v == 1;
    CLogWrapper::WriteTrace(".");
    if (attribute(6, v))
        d.displaySize = v;
    if (d.dataType == 3 || d.dataType == 6 || d.dataType == 7 || d.dataType == 8)
        d.displaySize += 10;
    CLogWrapper::WriteTrace(".");
    switch (d.dataType) {
    case -99:
    case -10:
    case -1:
        d.longData = true;
        break;
    case -98:
    case -4:
    case -3:
    case -2:
        d.lobType = 2;
        d.longData = true;
        break;
    default:
        CheckForLongData();
        break;
    }
    CLogWrapper::WriteTrace(".");
    static const short sized[] = {-9, -7, -6, -5, -3, 2, 3, 4, 5, 6, 7, 8, 91, 92, 93};
    if (d.colSize == 0)
        for (short t : sized)
            if (t == d.dataType)
                d.colSize = d.displaySize;
    if (d.colSize == 2147483647 || d.colSize == -1) {
        d.longData = true;
        d.colSize = 0;
    }
    CLogWrapper::WriteTrace(".\n");
    FillSpecData(connection);
}

long CDefaultColumn::MaxScale() const
{
    std::shared_ptr<IVQDBDataTypeInfo> type;
    long scale = 0;
    if (!m_desc->columnInfo || m_desc->columnInfo->get_DataTypeInfo(type) != 0 || !type ||
        type->get_MaxScale(&scale) != 0)
        return 0;
    return scale;
}

std::unique_ptr<IMemoryAgent> CDefaultColumn::CreateMemoryAgent() const
{
    const CDefDesc& d = *m_desc;
    const unsigned short n = d.numberInQuery;
    switch (d.dataType) {
    case kSqlTypeDate:
        return std::make_unique<CMemoryAgentTimeStamp>(n, CMemoryAgentTimeStamp::Date, 0);
    case kSqlTypeTime:
        return std::make_unique<CMemoryAgentTimeStamp>(n, CMemoryAgentTimeStamp::Time, 0);
    case kSqlTypeTimestamp:
        return std::make_unique<CMemoryAgentTimeStamp>(n, CMemoryAgentTimeStamp::DateTimeScale, MaxScale());
    case -10:
    case -1:
    case -99:
        return std::make_unique<CMemoryAgentCLOB>(n);
    case -7:
        return std::make_unique<CMemoryAgentBIT>(n);
    case -4:
    case -2:
    case -98:
        return std::make_unique<CMemoryAgentBLOB>(n);
    case -3:
        if (d.colSize != 0)
            return std::make_unique<CMemoryAgentBLOBRaw>(n, static_cast<long>(d.colSize));
        return std::make_unique<CMemoryAgentBLOB>(n);
    case 12:
    case -9:
        if (d.longData)
            return std::make_unique<CMemoryAgentCLOB>(n);
        [[fallthrough]];
    default:
        if (d.colSize != 0)
            return std::make_unique<CMemoryAgentFixedSizeWCHAR>(
                n, std::max<long>(2 * static_cast<long>(d.colSize) + 2, 10));
        return std::make_unique<CMemoryAgentUnknownSizeW>(n);
    }
}

std::unique_ptr<IDataContainer> CDefaultColumn::CreateDataContainer() const
{
    return std::make_unique<CDataContainer>(m_desc, CreateMemoryAgent());
}

void CDefaultColumn::PreBindWCHAR(IDBConnection* connection)
{
    if (!connection || m_desc->lobType == 2)
        return;
    // A non-null placeholder: a null address would unbind the column, and
    // with a buffer length of 0 the driver places no data there.
    const long length = 0;
    connection->SQLBindParameter(m_desc->numberInQuery, -8, reinterpret_cast<void*>(2), length, m_bindIndicator);
}

CDataContainer::CDataContainer(std::shared_ptr<CDefaultColumn::CDefDesc> desc, std::unique_ptr<IMemoryAgent> agent)
    : m_desc(std::move(desc)), m_agent(std::move(agent))
{
}

CDataContainer::~CDataContainer() = default;

// ---- DBMS columns -------------------------------------------------------------------------

namespace OracleSpecialColumn {

class CDefaultOracleColumn : public CDefaultColumn {
public:
    using CDefaultColumn::CDefaultColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override { return p; }
    void FillSpecData(IDBConnection* connection) override
    {
        FillSpecOracleData(connection);
        PreBindWCHAR(connection);
    }
    virtual void FillSpecOracleData(IDBConnection*) {}
};

class COracleINTERVALTypeColumn : public CDefaultOracleColumn {
public:
    using CDefaultOracleColumn::CDefaultOracleColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "TO_CHAR(" + p.str() + ") as " + p.str();
    }
    void FillSpecOracleData(IDBConnection*) override { Desc().noOdbcType = 6; }
};

class COracleTimestampWithTimeZoneColumn : public CDefaultOracleColumn {
public:
    using CDefaultOracleColumn::CDefaultOracleColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "TO_CHAR (" + p.str() + ", 'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM') as " + p.str();
    }
    void FillSpecOracleData(IDBConnection*) override { Desc().noOdbcType = 7; }
};

class COracle9ITimestampColumn : public CDefaultOracleColumn {
public:
    using CDefaultOracleColumn::CDefaultOracleColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "TO_CHAR (" + p.str() + ", 'YYYY-MM-DD HH24:MI:SS.FF') as " + p.str();
    }
    void FillSpecOracleData(IDBConnection*) override { Desc().noOdbcType = 1; }
};

class COracleXMLTypeColumn_M10 : public CDefaultOracleColumn {
public:
    using CDefaultOracleColumn::CDefaultOracleColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "XMLSerialize(Document " + p.str() + " AS CLOB) as " + p.str();
    }
};

class COracleXMLTypeColumn_L9 : public CDefaultOracleColumn {
public:
    using CDefaultOracleColumn::CDefaultOracleColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "TO_CLOB(" + p.str() + ") as " + p.str();
    }
};

class COracleDateColumn : public CDefaultOracleColumn {
public:
    using CDefaultOracleColumn::CDefaultOracleColumn;
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        return std::make_unique<CMemoryAgentTimeStamp>(Desc().numberInQuery, CMemoryAgentTimeStamp::DateTime, 0);
    }
};

} // namespace OracleSpecialColumn

namespace MSSQLSpecialColumn {

class CDefaultMSSQLColumn : public CDefaultColumn {
public:
    using CDefaultColumn::CDefaultColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override { return p; }
    void FillSpecData(IDBConnection* connection) override { FillSpecMSSQLData(connection); }
    virtual void FillSpecMSSQLData(IDBConnection*) {}
};

template <CMemoryAgentTimeStamp::TimeStamp_TYPE K>
class CMSSQLTimeStampKindColumn : public CDefaultMSSQLColumn {
public:
    using CDefaultMSSQLColumn::CDefaultMSSQLColumn;
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        return std::make_unique<CMemoryAgentTimeStamp>(Desc().numberInQuery, K, 0);
    }
};
using CMSSQLDateColumn = CMSSQLTimeStampKindColumn<CMemoryAgentTimeStamp::Date>;
using CMSSQLSmallTimestampColumn = CMSSQLTimeStampKindColumn<CMemoryAgentTimeStamp::DateTime>;

class CMSSQLTimeColumn : public CDefaultMSSQLColumn {
public:
    CMSSQLTimeColumn(std::shared_ptr<IVQDBColumnInfo> info, std::string_view kind)
        : CDefaultMSSQLColumn(std::move(info), kind), m_scale(MaxScale())
    {
    }
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        return std::make_unique<CMemoryAgentTimeStamp>(Desc().numberInQuery, CMemoryAgentTimeStamp::Time, m_scale);
    }

private:
    long m_scale;
};

class CMSSQLTimestampOffsetColumn : public CDefaultMSSQLColumn {
public:
    CMSSQLTimestampOffsetColumn(std::shared_ptr<IVQDBColumnInfo> info, std::string_view kind)
        : CDefaultMSSQLColumn(std::move(info), kind), m_scale(MaxScale())
    {
    }
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        return std::make_unique<CMemoryAgentTimestampOffset>(Desc().numberInQuery, m_scale);
    }

private:
    long m_scale;
};

class CMSSQLGeometry : public CDefaultMSSQLColumn {
public:
    using CDefaultMSSQLColumn::CDefaultMSSQLColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return p.str() + ".STAsBinary() as " + p.str();
    }
    void ConvertTypesByTarget(ITypesConverter* converter, IMorvane*) override
    {
        if (dynamic_cast<TypesConverter_detail::CPostgreTypesConverter*>(converter))
            Desc().noOdbcType = 60;
    }
};

class CMSSQLGeography : public CMSSQLGeometry {
public:
    using CMSSQLGeometry::CMSSQLGeometry;
    void ConvertTypesByTarget(ITypesConverter* converter, IMorvane* host) override
    {
        if (!dynamic_cast<TypesConverter_detail::CPostgreTypesConverter*>(converter))
            return;
        Desc().noOdbcType = 60;
        const auto session = host ? host->GetDatabaseSession() : nullptr;
        if (!session) {
            CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)",
                                     "St10shared_ptrI20IVQDBDatabaseSessionE");
            return;
        }
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "CREATE_POSTGIS_EXTENSION",
                                                           Vqe::U8CString("1"));
    }
};

class CMSSQLHierarchuyid : public CDefaultMSSQLColumn {
public:
    using CDefaultMSSQLColumn::CDefaultMSSQLColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return p.str() + ".ToString() as " + p.str();
    }
};

class CMSSQLXMLColumn : public CDefaultMSSQLColumn {
public:
    using CDefaultMSSQLColumn::CDefaultMSSQLColumn;
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        return std::make_unique<CMemoryAgentCLOB>(Desc().numberInQuery);
    }
    void FillSpecMSSQLData(IDBConnection*) override { Desc().noOdbcType = -152; }
};

} // namespace MSSQLSpecialColumn

namespace DB2LuwSpecialColumn {

class CDefaultDB2LuwColumn : public CDefaultColumn {
public:
    using CDefaultColumn::CDefaultColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override { return p; }
    void FillSpecData(IDBConnection* connection) override { FillSpectDB2LuwData(connection); }
    virtual void FillSpectDB2LuwData(IDBConnection*) {}
};

class CDB2LuwDoubleColumn : public CDefaultDB2LuwColumn {
public:
    using CDefaultDB2LuwColumn::CDefaultDB2LuwColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "CAST( " + p.str() + " AS DECFLOAT ) as " + p.str();
    }
    void FillSpectDB2LuwData(IDBConnection*) override { Desc().dataType = 8; }
};

class CDB2LuwXMLColumn : public CDefaultDB2LuwColumn {
public:
    using CDefaultDB2LuwColumn::CDefaultDB2LuwColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "XMLSERIALIZE(" + p.str() + " AS CLOB(30M)) as " + p.str();
    }
};

} // namespace DB2LuwSpecialColumn

namespace InformixSpecialColumn {

class CDefaultInformixColumn : public CDefaultColumn {
public:
    using CDefaultColumn::CDefaultColumn;
    // The prepared name is already a delimited identifier: it is the
    // quoted form the Informix columns select.
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override { return p; }
    void FillSpecData(IDBConnection* connection) override
    {
        RreBindWCHAR(connection);
        FillSpecInformixData(connection);
    }
    virtual void RreBindWCHAR(IDBConnection* connection) { PreBindWCHAR(connection); }
    virtual void FillSpecInformixData(IDBConnection*) {}
};

// The special columns: no pre-bind.
class CInformixSpecial : public CDefaultInformixColumn {
public:
    using CDefaultInformixColumn::CDefaultInformixColumn;
    void RreBindWCHAR(IDBConnection*) override {}
};

class CInformixNumericColumn : public CInformixSpecial {
public:
    using CInformixSpecial::CInformixSpecial;
};
class CInformixBooleanColumn : public CInformixSpecial {
public:
    using CInformixSpecial::CInformixSpecial;
};

class CInformixSizedColumn : public CInformixSpecial {
public:
    using CInformixSpecial::CInformixSpecial;
    void FillSpecInformixData(IDBConnection*) override { Desc().colSize = Desc().displaySize + 1; }
};
using CInformixBigIntColumn = CInformixSizedColumn;
using CInformixDateColumn = CInformixSizedColumn;
using CInformixINTERVALColumn = CInformixSizedColumn;

class CInformixIntervalCast : public CInformixSizedColumn {
public:
    CInformixIntervalCast(std::shared_ptr<IVQDBColumnInfo> info, std::string_view kind, const char* cast)
        : CInformixSizedColumn(std::move(info), kind), m_cast(cast)
    {
    }
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override { return p.str() + m_cast; }

private:
    const char* m_cast;
};

template <CMemoryAgentTimeStamp::TimeStamp_TYPE K, bool Varchar>
class CInformixDateTimeKindColumn : public CInformixSpecial {
public:
    using CInformixSpecial::CInformixSpecial;
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        return std::make_unique<CMemoryAgentTimeStamp>(Desc().numberInQuery, K, 0);
    }
    void ConvertTypesByTarget(ITypesConverter* converter, IMorvane*) override
    {
        if (Varchar && dynamic_cast<TypesConverter_detail::CPostgreTypesConverter*>(converter))
            Desc().dataType = 12;
    }
};
using CInformixDateTimeYearToYearColumn = CInformixDateTimeKindColumn<CMemoryAgentTimeStamp::Year, true>;
using CInformixDateTimeMonthToMonthColumn = CInformixDateTimeKindColumn<CMemoryAgentTimeStamp::Month, true>;
using CInformixYearToFractionColumn = CInformixDateTimeKindColumn<CMemoryAgentTimeStamp::DateTimeFraction5, false>;

class CInformixDateTimeColumn : public CInformixSpecial {
public:
    using CInformixSpecial::CInformixSpecial;
    void ConvertTypesByTarget(ITypesConverter* converter, IMorvane*) override
    {
        if (dynamic_cast<TypesConverter_detail::CPostgreTypesConverter*>(converter))
            Desc().dataType = 12;
    }
};

class CInformixLOBColumn : public CInformixSpecial {
public:
    CInformixLOBColumn(std::shared_ptr<IVQDBColumnInfo> info, std::string_view kind, std::string lobDir)
        : CInformixSpecial(std::move(info), kind), m_lobDir(std::move(lobDir))
    {
        if (!m_lobDir.empty())
            Vqe::Directory::Create(m_lobDir);
    }
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override
    {
        return "LOTOFILE(" + p.str() + ", '" + SqlLiteralBody(m_lobDir) +
               std::string(CMemoryAgentInformixLOB::kNamePatternLength, '?') + "', 'client') " + p.str();
    }
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        return std::make_unique<CMemoryAgentInformixLOB>(Desc().numberInQuery, m_lobDir);
    }
    void FillSpecInformixData(IDBConnection*) override
    {
        Desc().noOdbcType = 50;
        Desc().longData = true;
        Desc().lobType = 2;
        if (!Desc().columnInfo) {
            CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)",
                                     "St10shared_ptrI15IVQDBColumnInfoE");
            return;
        }
        CVQDBOptionWrapper::SetParam(Desc().columnInfo, "TypeExtension", static_cast<std::int64_t>(50));
    }

protected:
    std::string m_lobDir;
};

class CInformixLOBColumnDdlOnly : public CInformixLOBColumn {
public:
    using CInformixLOBColumn::CInformixLOBColumn;
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override { return "'blob' " + p.str(); }
};

} // namespace InformixSpecialColumn

// ---- factories ----------------------------------------------------------------------------

CColumnFactory* CColumnFactory::factory_ = nullptr;
DB_VERSION_INFO CColumnFactory::m_inSourceDB = [] {
    DB_VERSION_INFO v;
    v.dbmsType = 60;
    v.secondDbmsType = 60;
    v.dbmsSubType = -1;
    v.secondDbmsSubType = -1;
    return v;
}();
bool CColumnFactory::m_ddlOnly = false;

namespace {
std::mutex& FactoryMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

void CColumnFactory::Init(IMorvane* host)
{
    // Download threads initialise their exporters at the same time.
    std::lock_guard<std::mutex> lock(FactoryMutex());
    if (factory_ || !host)
        return;
    const DB_VERSION_INFO source = host->GetInSourceDB();
    CColumnFactory* made = nullptr;
    if (source.dbmsType == VQDB_DB_ORA)
        made = new ColumnFactory::COracleFactory();
    else if (source.dbmsType == VQDB_DB_INFORMIX)
        made = new ColumnFactory::CInformixFactory(host->GetLobDir() ? host->GetLobDir() : "");
    else if (source.dbmsType == VQDB_DB_MSSQL)
        made = new ColumnFactory::CMSSQLFactory();
    else if (source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == VQDB_DB2_UDB_FOR_LUW)
        made = new ColumnFactory::CDB2LuwFactory();
    else
        throw std::logic_error("CColumnFactory not support SourceDB");
    m_inSourceDB = source;
    m_ddlOnly = host->GetDDLOnly();
    factory_ = made;
}

namespace ColumnFactory {

using namespace OracleSpecialColumn;
using namespace MSSQLSpecialColumn;
using namespace DB2LuwSpecialColumn;
using namespace InformixSpecialColumn;

std::shared_ptr<IColumn> COracleFactory::CreateColumn(std::shared_ptr<IVQDBColumnInfo>& info)
{
    const auto type = DataTypeOf(info);
    const long neutral = NeutralType(*type);
    const std::string original = OriginalTypeName(*type).str();
    // An unknown version (-1) counts as a recent one.
    const std::uint64_t major = static_cast<std::uint64_t>(m_inSourceDB.majorVersion);
    if (original.find("INTERVAL") != std::string::npos)
        return std::make_shared<COracleINTERVALTypeColumn>(info, "O_INTERVAL");
    if (original == "TIMESTAMP() WITH TIME ZONE")
        return std::make_shared<COracleTimestampWithTimeZoneColumn>(info, "O_TimestampWithTimeZone");
    if (original.find("TIMESTAMP") != std::string::npos && major <= 9)
        return std::make_shared<COracle9ITimestampColumn>(info, "O_9ITimestamp");
    if (original == "XMLTYPE" && major > 9)
        return std::make_shared<COracleXMLTypeColumn_M10>(info, "O_XMLType_M10");
    if (original == "XMLTYPE")
        return std::make_shared<COracleXMLTypeColumn_L9>(info, "O_XMLType_L9");
    if (neutral == 57)
        return std::make_shared<COracleDateColumn>(info, "O_Date");
    return std::make_shared<CDefaultOracleColumn>(info, "O_Default");
}

std::shared_ptr<IColumn> CMSSQLFactory::CreateColumn(std::shared_ptr<IVQDBColumnInfo>& info)
{
    const auto type = DataTypeOf(info);
    const long neutral = NeutralType(*type);
    const std::string name = TypeName(*type).str();
    if (neutral == 48 || name.find("date") != std::string::npos)
        return std::make_shared<CMSSQLDateColumn>(info, "MS_Date");
    switch (neutral) {
    case 49:
        return std::make_shared<CMSSQLTimeColumn>(info, "MS_Time");
    case 52:
        return std::make_shared<CMSSQLSmallTimestampColumn>(info, "MS_SmallTimestamp");
    case 102:
        return std::make_shared<CMSSQLTimestampOffsetColumn>(info, "MS_TimestampOffset");
    case 107:
        return std::make_shared<CMSSQLGeometry>(info, "MS_Geometry");
    case 108:
        return std::make_shared<CMSSQLGeography>(info, "MS_Geography");
    case 109:
        return std::make_shared<CMSSQLHierarchuyid>(info, "MS_Hierarchuyid");
    case 110:
        return std::make_shared<CMSSQLXMLColumn>(info, "MS_XML");
    default:
        return std::make_shared<CDefaultMSSQLColumn>(info, "MS_Default");
    }
}

std::shared_ptr<IColumn> CDB2LuwFactory::CreateColumn(std::shared_ptr<IVQDBColumnInfo>& info)
{
    const auto type = DataTypeOf(info);
    switch (NeutralType(*type)) {
    case 46:
        return std::make_shared<CDB2LuwDoubleColumn>(info, "DB2_Double");
    case 110:
        return std::make_shared<CDB2LuwXMLColumn>(info, "DB2_XML");
    default:
        return std::make_shared<CDefaultDB2LuwColumn>(info, "DB2_Default");
    }
}

std::shared_ptr<IColumn> CInformixFactory::CreateColumn(std::shared_ptr<IVQDBColumnInfo>& info)
{
    const auto type = DataTypeOf(info);
    const long neutral = NeutralType(*type);
    const std::string original = OriginalTypeName(*type).str();
    switch (neutral) {
    case 25: case 26: case 34: case 35: case 42: case 43: case 46: case 59: case 129:
        return std::make_shared<CInformixNumericColumn>(info, "I_Numeric");
    case 27: case 28:
        return std::make_shared<CInformixBooleanColumn>(info, "I_Boolean");
    case 37:
        return std::make_shared<CInformixBigIntColumn>(info, "I_BigInt");
    case 48:
        return std::make_shared<CInformixDateColumn>(info, "I_Date");
    case 61: case 62: case 63:
        return std::make_shared<CInformixINTERVALColumn>(info, "I_Interval");
    case 64: case 66: case 67: case 69: case 72: case 73: case 74:
        return std::make_shared<CInformixIntervalCast>(info, "I_Interval_CPEC", "::INTERVAL DAY(9) TO FRACTION(5)");
    case 65:
        return std::make_shared<CInformixIntervalCast>(info, "I_Interval_DayToHour", "::INTERVAL day(2) TO hour");
    case 70:
        return std::make_shared<CInformixIntervalCast>(info, "I_Interval_HourToMinute", "::INTERVAL hour(9) TO minute");
    case 71:
        return std::make_shared<CInformixIntervalCast>(info, "I_Interval_HourToSecond", "::INTERVAL hour(2) TO second");
    case 75:
        return std::make_shared<CInformixDateTimeYearToYearColumn>(info, "I_DateTime_YearToYear");
    case 85:
        return std::make_shared<CInformixDateTimeMonthToMonthColumn>(info, "I_DateTime_MonthToMonth");
    case 87:
        return std::make_shared<CInformixYearToFractionColumn>(info, "I_YearToFraction");
    default:
        break;
    }
    if (original.find("DATETIME") != std::string::npos)
        return std::make_shared<CInformixDateTimeColumn>(info, "I_DateTime_Default");
    if (original.find("CLOB") != std::string::npos || original.find("BLOB") != std::string::npos) {
        if (m_ddlOnly)
            return std::make_shared<CInformixLOBColumnDdlOnly>(info, "I_LOB", m_lobDir);
        return std::make_shared<CInformixLOBColumn>(info, "I_LOB", m_lobDir);
    }
    return std::make_shared<CDefaultInformixColumn>(info, "I_Default");
}

} // namespace ColumnFactory

std::shared_ptr<IColumn> CColumnFactory::CreateColumn(std::shared_ptr<IVQDBDatabaseSession>& session,
                                                      IDBConnection* connection, int number,
                                                      std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject>>> list)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    if (session)
        session->create_new_object(object, VQDB_DBO_COLUMN);
    auto info = object ? object->cast<IVQDBColumnInfo>() : nullptr;
    if (!info)
        throw std::runtime_error("DatabaseSession::create_new_object - error");
    auto attribute = [&](unsigned short field, Vqe::U8CString& text, long& value) {
        text = "";
        value = 0;
        return connection && connection->SQLColAttribute(static_cast<unsigned short>(number), field, text, &value) == 0;
    };
    Vqe::U8CString text;
    long value = 0;
    if (attribute(11, text, value) && value == 1)
        CVQDBOptionWrapper::SetStrParam(info, "IsIdentity", true);
    if (attribute(1011, text, value)) {
        std::string name = text.str();
        info->set_ColumnName(name.data());
        CVQDBOptionWrapper::SetParam(info, "ColumnName", text);
    }
    std::shared_ptr<IVQDBDataTypeInfo> type;
    info->get_DataType(type);
    if (attribute(6, text, value)) {
        CVQDBOptionWrapper::SetParam(info, "DisplaySize", static_cast<std::int64_t>(value));
        if (type)
            type->set_Length(value);
    }
    if (attribute(14, text, value) && type) {
        type->set_TypeName(text.c_str());
        CVQDBOptionWrapper::SetParam(info, "TypeName", text);
    }
    if (list)
        list->Add(info);
    auto column = CreateColumn(info);
    column->SetNumberInQuery(static_cast<unsigned short>(number));
    column->FillDataParam(connection);
    if (type) {
        type->set_Length(static_cast<long>(column->GetColumnDescription()->GetColSize()));
    }
    return column;
}

// ---- types converters ---------------------------------------------------------------------

CTypesConverter* CTypesConverter::converter_ = nullptr;

void CTypesConverter::Init(IMorvane* host)
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    if (converter_) {
        converter_->m_host = host;
        return;
    }
    if (host && host->GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL)
        converter_ = new TypesConverter_detail::CPostgreTypesConverter(host);
    else
        converter_ = new TypesConverter_detail::CNoneTypesConverter(host);
}

void TypesConverter_detail::CPostgreTypesConverter::ConvertColumn(std::shared_ptr<IColumn> column, IMorvane* host)
{
    if (column)
        column->ConvertTypesByTarget(this, host ? host : m_host);
}
