// The row converter of one convert thread: Init chooses the ordered value
// rules for the target and the run's options; Convert applies them to
// every column of a row box.
#pragma once

#include "parallel/RowBox.h"
#include "parallel/ValueRules.h"

#include "dbms/DBMSTypes.h"

#include <memory>
#include <vector>

class IFreeFileWriter;
class IMorvane;
class IVQDataExporterMulti;

class IMultiConvertRows : public IRowObserver, public std::enable_shared_from_this<IMultiConvertRows> {
public:
    virtual int Init(const IVQDataExporterMulti* exporter) = 0;
    virtual int Convert(MultiExportData::RowBox* box) = 0;
};

class CMultiConvertRows : public IMultiConvertRows {
public:
    CMultiConvertRows(IMorvane* host, std::weak_ptr<IFreeFileWriter> writer);

    void Reset(unsigned long) override {}
    void ProcessEvent(const CEvent& event) override;
    int Init(const IVQDataExporterMulti* exporter) override;
    int Convert(MultiExportData::RowBox* box) override;
    void SetCurrentRowBox(MultiExportData::RowBox* box);

    const std::vector<std::shared_ptr<converters::IRules>>& Rules() const { return m_rules; }

private:
    IMorvane* m_host;
    std::weak_ptr<IFreeFileWriter> m_writer;
    DB_VERSION_INFO m_target;
    int m_format = 0;
    std::vector<std::shared_ptr<converters::IRules>> m_rules;
    MultiExportData::RowBox* m_currentRow = nullptr;
};
