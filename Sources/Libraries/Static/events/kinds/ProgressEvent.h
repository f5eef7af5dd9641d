// "progress": the fraction of the run done (0 to 1) and the sender's process
// id. "progress" is always written as a floating-point number: the wizard
// drops a progress given as an integer. An import also says the rows loaded
// so far and the rows the run exported ("rows", "rows_total"), when it knows
// them; a sender that does not writes neither.
#pragma once

#include "channel/IEvent.h"

#include <cstdint>
#include <memory>
#include <string>

class ProgressEvent : public IEvent {
public:
    static const std::string kType;

    ProgressEvent(double progress, std::int32_t pid) : m_progress(progress), m_pid(pid) {}
    // rows and rowsTotal: -1 when not known.
    ProgressEvent(double progress, std::int32_t pid, std::int64_t rows, std::int64_t rowsTotal)
        : m_progress(progress), m_pid(pid), m_rows(rows), m_rowsTotal(rowsTotal)
    {
    }

    std::string type() override { return kType; }
    // {"pid": <integer>, "progress": <double>}, then "rows" and "rows_total"
    // (integers) when the rows are known.
    rapidjson::Document serialize() const override;

    double progress() const { return m_progress; }
    std::int32_t pid() const { return m_pid; }
    std::int64_t rows() const { return m_rows; }
    std::int64_t rowsTotal() const { return m_rowsTotal; }

private:
    double m_progress;
    std::int32_t m_pid;
    std::int64_t m_rows = -1;
    std::int64_t m_rowsTotal = -1;
};

using ProgressEventPtr = std::shared_ptr<ProgressEvent>;

// No event without a floating-point "progress"; the process id is "pid"
// when it holds an unsigned integer, else this process's own. The rows are
// known only as a pair of whole numbers of 0 or more (a table may load more
// rows than it exported, which the import reports); anything else leaves
// both at -1.
class ProgressEventCreator : public IEventCreator {
public:
    std::string type() const override { return ProgressEvent::kType; }
    std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) override;
};
