#include "parallel/MultiConvertRows.h"

#include "parallel/Columns.h"
#include "parallel/IVQDataExporterMulti.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMemoryAgent.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/StrColDelimiter.h"

#include <stdexcept>
#include <strings.h>

using namespace converters;

CMultiConvertRows::CMultiConvertRows(IMorvane* host, std::weak_ptr<IFreeFileWriter> writer)
    : m_host(host), m_writer(std::move(writer))
{
}

void CMultiConvertRows::ProcessEvent(const CEvent& event)
{
    if (!event.Is("full_row_wraps") && !event.Is("nominate_lob_file_id"))
        return;
    for (const auto& rule : m_rules) {
        std::shared_ptr<IRules> held = rule;
        held->ProcessEvent(event);
    }
}

namespace {

Vqe::U8CString SessionOption(IMorvane* host, const char* name)
{
    Vqe::U8CString value;
    const auto session = host->GetDatabaseSession();
    if (session)
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), name, value);
    return value;
}

bool IsShortBinaryLob(const IColumnDescriptionInternal* c)
{
    return c->IsLongData() && c->GetLOBType() == 2 && c->GetColSize() != 0 && c->GetColSize() <= 2000;
}

bool IsNumeric(const IColumnDescriptionInternal* c)
{
    switch (c->GetDataType()) {
    case -7: case -6: case -5: case 2: case 3: case 4: case 5:
        return true;
    default:
        return false;
    }
}

} // namespace

int CMultiConvertRows::Init(const IVQDataExporterMulti* exporter)
{
    m_rules.clear();
    m_target = m_host->GetOutTargetDB();
    m_format = static_cast<int>(m_host->GetOutFormat());
    const StrColDelimiter& delimiters = *m_host->GetDelim();

    std::vector<std::string> wrapSymbols = {"\"", "\n", "\r"};
    if (delimiters.m_colDelimiterLength > 0)
        wrapSymbols.emplace_back(delimiters.m_colDelimiter);

    const std::string textCase = SessionOption(m_host, "CHAR_DATA_CASE").str();
    if (strcasecmp(textCase.c_str(), "LOWER") == 0)
        m_rules.push_back(std::make_shared<CMakeCharacterCase>(1));
    else if (strcasecmp(textCase.c_str(), "UPPER") == 0)
        m_rules.push_back(std::make_shared<CMakeCharacterCase>(0));
    if (strcasecmp(SessionOption(m_host, "TRIM_TRAILING_BLANKS_IN_CHAR").c_str(), "Yes") == 0)
        m_rules.push_back(std::make_shared<CTrimEndSymb>(delimiters));
    const char point = m_host->GetDecPoint();
    if (point == 0)
        m_rules.push_back(std::make_shared<CDataNumericReplaceCommaWithDot>());
    else
        m_rules.push_back(std::make_shared<CDataDecimalPoint>(point));

    switch (m_target.dbmsType) {
    case VQDB_DB_POSTGRESQL: {
        if (m_format == 4) {
            // INSERT statements run as SQL: literals, not COPY text.
            m_rules.push_back(std::make_shared<CDataOraIntervalFormat>());
            m_rules.push_back(std::make_shared<CDataBitBoolSymb>());
            m_rules.push_back(std::make_shared<CLobsPostgreBinaryHex>(m_format));
            m_rules.push_back(std::make_shared<CPostgreSQLInsertLiteral>());
            break;
        }
        std::map<char, std::string> replacements = {{',', "\\054"}, {'\n', "\\012"}, {'\r', "\\015"}, {'\0', ""}};
        // A one-character delimiter other than the comma would end the
        // value early just the same.
        const char delimiter = delimiters.m_colDelimiter[0];
        if (delimiters.m_colDelimiterLength == 1 && delimiter != ',' && delimiter != 0 && !replacements.count(delimiter)) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(delimiter));
            replacements[delimiter] = octal;
        }
        m_rules.push_back(std::make_shared<CDataWrapTime>(delimiters));
        m_rules.push_back(std::make_shared<CDataWrapSymb>(ColumnPredicate(), delimiters, std::map<char, char>{{'\\', '\\'}}));
        m_rules.push_back(std::make_shared<CDataReplaceSymb>(delimiters, std::move(replacements)));
        m_rules.push_back(std::make_shared<CDataOraIntervalFormat>());
        m_rules.push_back(std::make_shared<CDataBitBoolSymb>());
        m_rules.push_back(std::make_shared<CLobsPostgreBinaryHex>(m_format));
        auto lobText = std::make_shared<CLobsPostgreText>();
        if (delimiters.m_colDelimiterLength == 1 && delimiter != ',' && delimiter != 0 &&
            std::string("\b\n\v\f\r\\").find(delimiter) == std::string::npos)
            lobText->SetDelimiter(delimiter);
        m_rules.push_back(lobText);
        m_rules.push_back(std::make_shared<CEmptyDataPostgreSQL>());
        break;
    }
    case VQDB_DB_MySQL: {
        auto longOrBasicCharacter = [](const IColumnDescriptionInternal* c) {
            const short t = c->GetDataType();
            if (t == -1 || t == -10 || c->GetDataTypeNoODBC() == -152)
                return true;
            return t == 1 || t == 12 || t == -8 || t == -9;
        };
        m_rules.push_back(std::make_shared<CEmptyDataMySQL>());
        m_rules.push_back(std::make_shared<CDataBitBoolSymb>());
        m_rules.push_back(std::make_shared<CDataWrapColumBySymb>(ColumnPredicate(), delimiters, wrapSymbols, true));
        m_rules.push_back(std::make_shared<CTrimEndSymb>(delimiters));
        m_rules.push_back(std::make_shared<CSimpleBinaryLobsColum>(delimiters));
        m_rules.push_back(std::make_shared<CLobsWrapColum>(delimiters));
        m_rules.push_back(std::make_shared<CDataWrapSymb>(longOrBasicCharacter, delimiters,
                                                          std::map<char, char>{{delimiters.m_quote, delimiters.m_quote}}));
        break;
    }
    case VQDB_DB_MSSQL:
        m_rules.push_back(std::make_shared<CDataBitBoolSymb>());
        m_rules.push_back(std::make_shared<CAddLenghtToPrefix>());
        break;
    case VQDB_DB_ORA: {
        const char* lobDir = m_host->GetLobDir();
        const char* outName = m_host->GetOutFilesName();
        if (!lobDir || !outName)
            throw std::logic_error("CMultiConvertRows: no LOB folder or output file name for the Oracle target");
        auto shortCharacter = [](const IColumnDescriptionInternal* c) {
            const short t = c->GetDataType();
            return !c->IsLongData() && c->GetDisplaySize() != 0 && c->GetColSize() <= 4000 &&
                   (t == 12 || t == 1 || t == -8 || t == -9);
        };
        const unsigned long last = exporter ? exporter->GetLastNotSkippedCol() : 0;
        auto forced = [last](const IColumnDescriptionInternal* c) {
            if (IsNumeric(c))
                return c->GetNumberInQuery() == last;
            return !IsShortBinaryLob(c);
        };
        std::string lobOption = SessionOption(m_host, "LOBDIR").str();
        if (lobOption.empty())
            lobOption = "./lobs/";
        m_rules.push_back(std::make_shared<CDataBitBoolSymb>());
        m_rules.push_back(std::make_shared<CDataWrapSymb>(shortCharacter, delimiters, std::map<char, char>{{'"', '"'}}));
        m_rules.push_back(std::make_shared<COracleRawBinaryDataColum>(IsShortBinaryLob));
        m_rules.push_back(std::make_shared<COracleLargeColumnWriteToFile>(delimiters, IsShortBinaryLob, lobDir, outName,
                                                                          lobOption, m_host->GetImportSystem() == 2,
                                                                          m_writer));
        m_rules.push_back(std::make_shared<CDataWrapColumForced>(delimiters, forced));
        break;
    }
    default:
        throw std::runtime_error("CMultiConvertRows not support dbTarget");
    }
    return 0;
}

void CMultiConvertRows::SetCurrentRowBox(MultiExportData::RowBox* box)
{
    m_currentRow = box;
    box->Attach(this);
}

int CMultiConvertRows::Convert(MultiExportData::RowBox* box)
{
    SetCurrentRowBox(box);
    for (const auto& column : box->Columns())
        if (column->Agent())
            column->Agent()->TransformPureData();
    for (const auto& column : box->Columns()) {
        for (const auto& rule : m_rules)
            rule->Reset(0);
        for (const auto& rule : m_rules) {
            rule->m_currentRow = box;
            if (rule->CheckValidTypesForRules(column->Description()))
                rule->Apply(column);
        }
    }
    return 0;
}
