// The value rules of the parallel export: each turns one column value of a
// fetched row into what the target's loader reads (quoting, escaping, NULL
// markers, case, decimal points, length prefixes, PostgreSQL text and hex
// forms, Oracle LOB files). The row converter applies an ordered list of
// them to every column; a rule checks the column's description, then
// changes the value in place or stores a new one in the column box.
#pragma once

#include "parallel/RowBox.h"

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class IColumnDescriptionInternal;
class IFreeFileWriter;
struct StrColDelimiter;

namespace converters {

using ColumnPredicate = std::function<bool(const IColumnDescriptionInternal*)>;

class IRules : public IRowObserver {
public:
    void Reset(unsigned long) override {}
    void ProcessEvent(const CEvent&) override {}
    virtual bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) = 0;
    virtual void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) = 0;

    MultiExportData::RowBox* m_currentRow = nullptr;
};

// Rules that know whether the value was already enclosed for this column.
class CWrapAwareRule : public IRules {
public:
    void Reset(unsigned long) override { m_fullWrap = false; }
    void ProcessEvent(const CEvent& event) override;

protected:
    void SendFullWrap();
    bool m_fullWrap = false;
};

class CMakeCharacterCase : public IRules {
public:
    explicit CMakeCharacterCase(int lower) : m_lower(lower) {}
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    int m_lower;
};

class CTrimEndSymb : public CWrapAwareRule {
public:
    explicit CTrimEndSymb(const StrColDelimiter& delimiters) : m_delimiters(delimiters) {}
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    const StrColDelimiter& m_delimiters;
};

class CDataNumericReplaceCommaWithDot : public IRules {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;
};

class CDataDecimalPoint : public IRules {
public:
    explicit CDataDecimalPoint(char point) : m_point(point) {}
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    char m_point;
};

class CDataBitBoolSymb : public IRules {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;
};

class CDataWrapTime : public CWrapAwareRule {
public:
    explicit CDataWrapTime(const StrColDelimiter& delimiters) : m_delimiters(delimiters) {}
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    std::ostringstream m_stream;
    const StrColDelimiter& m_delimiters;
};

class CDataWrapColumBySymb : public CWrapAwareRule {
public:
    CDataWrapColumBySymb(ColumnPredicate predicate, const StrColDelimiter& delimiters, std::vector<std::string> symbols,
                         bool encloseNullText = false)
        : m_delimiters(delimiters), m_predicate(std::move(predicate)), m_symbols(std::move(symbols)),
          m_encloseNullText(encloseNullText)
    {
    }
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    std::ostringstream m_stream;
    const StrColDelimiter& m_delimiters;
    ColumnPredicate m_predicate;
    std::vector<std::string> m_symbols;
    // A text "NULL" (not a NULL value) enclosed, so that a loader reading
    // NULL for the bare word keeps the text.
    bool m_encloseNullText;
};

class CDataWrapSymb : public CWrapAwareRule {
public:
    CDataWrapSymb(ColumnPredicate predicate, const StrColDelimiter& delimiters, std::map<char, char> escapes)
        : m_delimiters(delimiters), m_predicate(std::move(predicate)), m_escapes(std::move(escapes))
    {
    }
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    std::ostringstream m_stream;
    const StrColDelimiter& m_delimiters;
    ColumnPredicate m_predicate;
    std::map<char, char> m_escapes;
};

class CDataReplaceSymb : public CWrapAwareRule {
public:
    CDataReplaceSymb(const StrColDelimiter& delimiters, std::map<char, std::string> replacements)
        : m_delimiters(delimiters), m_replacements(std::move(replacements))
    {
    }
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    const StrColDelimiter& m_delimiters;
    std::ostringstream m_stream;
    std::map<char, std::string> m_replacements;
};

class CDataOraIntervalFormat : public IRules {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;
};

class CEmptyDataMySQL : public IRules {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;
};

class CEmptyDataPostgreSQL : public IRules {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal*) override { return true; }
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;
};

class CLobsWrapColum : public IRules {
public:
    explicit CLobsWrapColum(const StrColDelimiter& delimiters) : m_delimiters(delimiters) {}
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    std::ostringstream m_stream;
    const StrColDelimiter& m_delimiters;
};

class CSimpleBinaryLobsColum : public IRules {
public:
    explicit CSimpleBinaryLobsColum(const StrColDelimiter& delimiters) : m_delimiters(delimiters) {}
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    const StrColDelimiter& m_delimiters;
};

class WritePostgreFormats {
public:
    // A one-character column delimiter of the run other than the comma is
    // escaped too: inside a value it would end the field.
    void SetDelimiter(char delimiter) { m_delimiter = delimiter; }
    void PostgreTextFormat(const std::shared_ptr<MultiExportData::ColumnBox>& column);
    void PostgreHexFormat(const std::shared_ptr<MultiExportData::ColumnBox>& column, const char* prefix,
                          const char* suffix);

protected:
    std::ostringstream m_stream;
    char m_delimiter = 0;
};

class CLobsPostgreText : public IRules, public WritePostgreFormats {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;
};

class CLobsPostgreBinaryHex : public IRules, public WritePostgreFormats {
public:
    explicit CLobsPostgreBinaryHex(int format) : m_format(format) {}
    void Reset(unsigned long) override { m_hexPrefix = true; }
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    int m_format;
    bool m_hexPrefix = true;
};

// PostgreSQL INSERT files run as SQL: every value becomes a literal of its
// own (NULL, a bare number, an escape-string literal, a bytea decoded from
// hex), so that no source value can end its literal early.
class CPostgreSQLInsertLiteral : public IRules {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal*) override { return true; }
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    std::string m_text;
};

class CAddLenghtToPrefix : public IRules {
public:
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;
};

class COracleRawBinaryDataColum : public IRules {
public:
    explicit COracleRawBinaryDataColum(ColumnPredicate predicate) : m_predicate(std::move(predicate)) {}
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override { return m_predicate(column); }
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    ColumnPredicate m_predicate;
};

class COracleLargeColumnWriteToFile : public IRules {
public:
    COracleLargeColumnWriteToFile(const StrColDelimiter& delimiters, ColumnPredicate predicate, std::string lobDir,
                                  std::string outFileName, std::string lobDirOption, bool importSystem,
                                  std::weak_ptr<IFreeFileWriter> writer);
    void Reset(unsigned long) override { m_lobFileId = 0; }
    void ProcessEvent(const CEvent& event) override;
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override;
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

    // A name of the run made one path component ("/", "\" and the dot
    // names replaced), so that no name leads a file out of the LOB folder.
    static std::string SafeComponent(const std::string& name);

private:
    const StrColDelimiter& m_delimiters;
    ColumnPredicate m_predicate;
    std::ostringstream m_stream;
    std::string m_lobDir;
    std::string m_outFileName;
    std::string m_lobDirOption;
    bool m_importSystem;
    unsigned long m_lobFileId = 0;
    std::weak_ptr<IFreeFileWriter> m_writer;
};

class CDataWrapColumForced : public IRules {
public:
    CDataWrapColumForced(const StrColDelimiter& delimiters, ColumnPredicate predicate)
        : m_delimiters(delimiters), m_predicate(std::move(predicate))
    {
    }
    bool CheckValidTypesForRules(const IColumnDescriptionInternal* column) override { return m_predicate(column); }
    void Apply(const std::shared_ptr<MultiExportData::ColumnBox>& column) override;

private:
    const StrColDelimiter& m_delimiters;
    ColumnPredicate m_predicate;
};

} // namespace converters
