// The PC/IXF writer: each table as a file of header (H), table (T) and
// column (C) records, one data (D) record per column and row, and the
// terminate (A) record, in the layout DB2's import utility reads; part files
// each repeat the H, T and C records.
#pragma once

#include "engine/ExportData.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CConvertPCIXF;

// One column's writer: its column record, built once, and per row its data
// record in the converter's data record buffer.
class PCIXFDataWritter {
public:
    enum class Kind {
        Integer, SmallInt, BigInt, LongVarchar, Varchar, Char, LongVargraphic, Vargraphic, Graphic, Decimal,
        Timestamp, Time, Date, BlobFile, DbclobFile, ClobFile, Float
    };

    PCIXFDataWritter(CConvertPCIXF* converter, RSColumnDesc* column, std::uint64_t position, Kind kind,
                     const std::string& targetType, const std::string& columnName);
    virtual ~PCIXFDataWritter() = default;

    // The data record of the current row; its length in `length`.
    virtual const unsigned char* GetColumnData(std::uint64_t* length);
    std::string GetColumnRecord() const { return m_columnRecord; }

    Kind kind() const { return m_kind; }
    RSColumnDesc* column() const { return m_column; }

private:
    bool WriteNullableInfo(unsigned char* record, std::uint64_t& n, std::uint64_t& offset);
    void Decimal(const std::string& text, unsigned char* out) const;

    CConvertPCIXF* m_converter;
    RSColumnDesc* m_column;
    std::string m_columnRecord;
    Kind m_kind;
    std::string m_identifier;  // the data record identifier, three digits
    bool m_bitData = false;
    std::int64_t m_precision = 0;
    std::int64_t m_scale = 0;
};

class CConvertPCIXF : public CExportData {
public:
    CConvertPCIXF(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind);
    ~CConvertPCIXF() override;

    int InitExport() override;
    int ConvertRow(Columns& columns, int outFormat, const StrColDelimiter* delimiters, IDataOutputer* outputer,
                   bool firstRow) override;
    int PostFetchRow(Columns& columns, int outFormat, IDataOutputer* outputer) override;
    virtual int ReopenFile();

    bool SetUpColumn(RSColumnDesc* column, int position, std::uint64_t order);

    const std::string& singleByteCodePage() const { return m_sbcsText; }
    const std::string& doubleByteCodePage() const { return m_dbcsText; }
    unsigned char* recordBuffer() { return m_recordBuffer.data(); }
    std::uint32_t currentRow() const { return m_rowsExported; }
    // The engine's LOB file writer, for the LOB-file column writers.
    const char* LobFile(RSColumnDesc* column, std::uint64_t* length) { return WriteLOB(column, length); }

    static constexpr std::size_t kRecordBuffer = 32785;

private:
    bool Open();
    bool Put(const std::string& bytes);
    bool Put(const unsigned char* bytes, std::uint64_t length);
    bool WriteHeading();
    bool WriteTerminateRecord();
    bool Close();

    std::vector<std::unique_ptr<PCIXFDataWritter>> m_writers;
    long m_sbcs = 1252;
    std::string m_sbcsText = "01252";
    long m_dbcs = 1200;
    std::string m_dbcsText = "01200";
    std::FILE* m_file = nullptr;
    std::string m_header;
    std::string m_table;
    std::string m_date;
    std::string m_time;
    std::uint64_t m_partBytes = 0;
    bool m_writeFailed = false;
    std::vector<unsigned char> m_recordBuffer;
};
