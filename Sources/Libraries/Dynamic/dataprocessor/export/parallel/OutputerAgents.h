// Row text agents: each convert thread's agent turns a converted row box
// into one output line (a delimited line, an Oracle loader record with its
// length prefix, or one row of an INSERT value list), and hands out the
// numbers of Oracle LOB files to the rules that ask through the row.
#pragma once

#include "parallel/RowBox.h"

#include <sstream>
#include <string>

class IColumnDescription;
class IVQDataExporterMulti;
struct StrColDelimiter;

class IOutputerAgent : public IRowObserver {
public:
    virtual long GetIndex() const = 0;
    virtual void SetCurrentRowBox(MultiExportData::RowBox* box) = 0;
    virtual std::string GetResultStr() = 0;
    virtual void CalcResultString() = 0;
    virtual void CalcPrefixResultString() = 0;
    virtual const char* GetDelimiter(bool last, const IColumnDescription* column) = 0;
};

namespace MultiExportData {

class COutputerAgentTxt : public IOutputerAgent {
public:
    COutputerAgentTxt(const StrColDelimiter* delimiters, IVQDataExporterMulti* exporter);
    void Reset(unsigned long row) override;
    void ProcessEvent(const CEvent& event) override;
    long GetIndex() const override { return m_row; }
    void SetCurrentRowBox(RowBox* box) override;
    std::string GetResultStr() override { return m_text.str(); }
    void CalcResultString() override;
    void CalcPrefixResultString() override {}
    const char* GetDelimiter(bool last, const IColumnDescription* column) override;

    void ProcessLOBFileId();

protected:
    long m_row = -1;
    std::ostringstream m_text;
    RowBox* m_currentRow = nullptr;
    IVQDataExporterMulti* m_exporter;
    const StrColDelimiter* m_delimiters;
};

class COutputerAgentINSERT : public COutputerAgentTxt {
public:
    using COutputerAgentTxt::COutputerAgentTxt;
    void CalcResultString() override;
};

class COutputerAgentOracleTxt : public COutputerAgentTxt {
public:
    using COutputerAgentTxt::COutputerAgentTxt;
    void CalcPrefixResultString() override;
    const char* GetDelimiter(bool last, const IColumnDescription* column) override;
    static bool checkFunOraRaw(const IColumnDescription* column);
};

} // namespace MultiExportData
