// Timings of the conversion rules per converted object, per stage and per
// named pattern (the rules a stylesheet brackets with StartPattern and
// StopPattern), added after each object to the conversion log, an XML file
// that keeps one Object entry per converted object.
#pragma once

#include <libxml/tree.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xsltwrap {

using Clock = std::chrono::steady_clock;

struct PatternInfo {
    std::string name;
    Clock::time_point start;
    Clock::time_point end{};
    std::vector<std::shared_ptr<PatternInfo>> children;
};

struct StageInfo {
    std::string name;
    Clock::time_point start;
    Clock::time_point end{};
    std::vector<std::shared_ptr<PatternInfo>> allPatterns;
    std::vector<std::shared_ptr<PatternInfo>> topPatterns;
};

using PatternCalls = std::map<std::string, long long>;
using PatternTotals = std::map<std::string, long long>;

class PatternProfiler {
public:
    PatternProfiler() = default;

    void Init(const std::filesystem::path& reportPath);
    bool IsEnabled() const { return m_bEnabled; }

    void StartConvertionObject(std::string_view name);
    // Writes the object's entry; false when the conversion log could not be
    // read or written (the reason goes to the log).
    bool StopConvertionObject();
    void StartStage(std::string_view name);
    void StopStage();
    void StartPattern(std::string_view name);
    void StopPattern();

private:
    bool WriteReport();

    std::string m_objectName;
    Clock::time_point m_objectStart;
    Clock::time_point m_objectEnd;
    std::vector<std::shared_ptr<StageInfo>> m_stages;
    std::filesystem::path m_reportPath;
    std::deque<std::shared_ptr<PatternInfo>> m_patternStack;
    bool m_bEnabled = false;
};

// Whole milliseconds from start to end, in decimal.
std::string GetString(Clock::time_point start, Clock::time_point end);
template <class Unit>
std::string GetString();

xmlNodePtr AddPatternInfoTree(const StageInfo& stage, const PatternInfo& pattern, const PatternCalls& calls,
                              const PatternTotals& totals);

} // namespace xsltwrap
