// A log sink for the engine's tests: keeps log and trace writes apart.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap::testing {

class EngineLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char* text) override { Keep(logs_, text); }
    void WriteLogScreen(const char* text) override { Keep(logs_, text); }
    void WriteTrace(const char* text) override { Keep(traces_, text); }
    void WriteTraceFV(const char* format, va_list args) override {
        char buffer[4096];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        Keep(traces_, buffer);
    }
    void WriteTraceF(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        WriteTraceFV(format, args);
        va_end(args);
    }
    void WriteLogFile(const char* text) override { Keep(logs_, text); }
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 255; }

    std::vector<std::string> logs() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return logs_;
    }
    std::string allLogs() const {
        std::string all;
        for (const auto& s : logs())
            all += s;
        return all;
    }
    std::string allTraces() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string all;
        for (const auto& s : traces_)
            all += s;
        return all;
    }

private:
    void Keep(std::vector<std::string>& into, const char* text) {
        std::lock_guard<std::mutex> lock(mutex_);
        into.emplace_back(text ? text : "");
    }
    mutable std::mutex mutex_;
    std::vector<std::string> logs_;
    std::vector<std::string> traces_;
};

class EngineLogScope {
public:
    EngineLogScope() : log_(std::make_shared<EngineLog>()) { CLogWrapper::Init(log_); }
    ~EngineLogScope() { CLogWrapper::Init(nullptr); }
    EngineLog& log() { return *log_; }

private:
    std::shared_ptr<EngineLog> log_;
};

} // namespace xsltwrap::testing
