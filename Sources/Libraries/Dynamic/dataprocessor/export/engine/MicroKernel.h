// The MicroKernel (Btrieve) load-file writer: fixed-layout records in the
// engine's own field encodings, each preceded by its length in decimal and
// a comma and followed by CR LF, the row's LOBs after its fixed part, and one
// Ctrl-Z byte after the last record.
#pragma once

#include "engine/ExportData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RSColumnDesc;

// The writer of one field: converts a column's text into the field's bytes
// at its place in the record.
class CBtrieveTypeFormat {
public:
    void Init(unsigned char* destination) { m_destination = destination; }
    virtual ~CBtrieveTypeFormat() = default;
    // 1 when written, 0 when not (no destination, or no value).
    virtual int Save(RSColumnDesc* column);

    std::int32_t m_length = 0;
    unsigned char* m_destination = nullptr;
    // The row being written (rows exported so far), for warnings.
    const std::uint32_t* m_row = nullptr;

protected:
    // A numeric text that does not read as a number whole is warned about,
    // naming the column and the row, rather than written as 0 in silence.
    void CheckNumber(const RSColumnDesc* column, const std::string& text, const char* end) const;
    // The field's bytes of the column's current text, m_length of them.
    virtual void Build(const RSColumnDesc* column, unsigned char* value) = 0;
    // Writes the null flag (nullable columns) and the value.
    int Put(const RSColumnDesc* column, const unsigned char* value);
};

template <class T>
class CBtrieveTypeT : public CBtrieveTypeFormat {
protected:
    T m_value{};
};

struct BTRDATAPtr {
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

#define MORVANE_BTR_WRITER(Name, Type)                                          \
    class Name : public CBtrieveTypeT<Type> {                                   \
    protected:                                                                  \
        void Build(const RSColumnDesc* column, unsigned char* value) override;  \
    }

MORVANE_BTR_WRITER(BTR_CHAR, char[255]);
MORVANE_BTR_WRITER(BTR_VARCHAR, char[255]);
MORVANE_BTR_WRITER(BTR_TINYINT, signed char);
MORVANE_BTR_WRITER(BTR_UTINYINT, unsigned char);
MORVANE_BTR_WRITER(BTR_SMALLINT, short);
MORVANE_BTR_WRITER(BTR_USMALLINT, unsigned short);
MORVANE_BTR_WRITER(BTR_INTEGER, int);
MORVANE_BTR_WRITER(BTR_UINTEGER, unsigned int);
MORVANE_BTR_WRITER(BTR_BIGINT, unsigned long);
MORVANE_BTR_WRITER(BTR_UBIGINT, unsigned long);
MORVANE_BTR_WRITER(BTR_REAL, float);
MORVANE_BTR_WRITER(BTR_DOUBLE, double);
MORVANE_BTR_WRITER(BTR_DATE, std::uint32_t);
MORVANE_BTR_WRITER(BTR_TIME, std::uint32_t);
#undef MORVANE_BTR_WRITER

class BTR_TIMESTAMP : public CBtrieveTypeT<long> {
public:
    int Save(RSColumnDesc* column) override;

protected:
    void Build(const RSColumnDesc* column, unsigned char* value) override;
};

class BTR_DECIMAL : public CBtrieveTypeT<char[255]> {
public:
    // Throws std::runtime_error naming the column when the value has more
    // integer digits than precision less scale.
    int Save(RSColumnDesc* column) override;
    std::int64_t m_integerDigits = 0;
    std::int64_t m_scale = 0;
    std::int64_t m_maxIntegerDigits = 0;

protected:
    void Build(const RSColumnDesc* column, unsigned char* value) override;
};

class BTR_BIT : public CBtrieveTypeT<unsigned char> {
public:
    int Save(RSColumnDesc* column) override;
    std::int32_t m_bit = 0;

protected:
    void Build(const RSColumnDesc* column, unsigned char* value) override;
};

class BTR_LONGVARCHAR : public CBtrieveTypeT<BTRDATAPtr> {
public:
    using CBtrieveTypeFormat::Save;
    virtual int Save(RSColumnDesc* column, int offset, int size);

protected:
    void Build(const RSColumnDesc* column, unsigned char* value) override;
};

class CConvertRowsToMicroKernelFormat : public CExportData {
public:
    using Formats = std::vector<std::unique_ptr<CBtrieveTypeFormat>>;

    CConvertRowsToMicroKernelFormat(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind);

    int compute(std::shared_ptr<IVQDBTableInfo> table) override;
    int InitExport() override { return 0; }
    int PreFetchRow(Columns&, int, IDataOutputer*) override { return 0; }
    int PostFetchRow(Columns&, int, IDataOutputer*) override { return 0; }
    virtual int ConvertRow(Columns&, int, StrColDelimiter*, IDataOutputer*) { return 0; }
    using CExportData::ConvertRow;

    // Chooses and places the field writer of one column by its target type.
    void DefineColumnsType(char* name, std::uint32_t& recordLength, std::uint64_t size, std::int64_t scale,
                           std::uint64_t previous, bool hasPrevious, Formats& formats, unsigned char*& destination,
                           std::uint64_t& position);
    int FetchAllRows(std::uint32_t& recordLength, std::uint32_t& fixedLength, std::vector<unsigned char>& record,
                     std::uint32_t& rowsSkipped, Formats& formats);
    std::uint32_t GetValuesDorForEachColumn(Formats& formats, std::vector<Vqe::U8CString>& lobFiles,
                                            std::uint32_t recordLength);
    int SaveLobFiles(const std::vector<Vqe::U8CString>& lobFiles);
    int WriteReport(std::shared_ptr<IVQDBTableInfo> table);
    void WriteLogError(const char* text);

private:
    std::unique_ptr<char[]> m_message;
};
