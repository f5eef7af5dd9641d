// The look-ups report their choices on the trace of the logging facade.
#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"
#include "datatypes/testing/TestSheaves.h"
#include "runtime/logging/LogWrapper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

class TraceSink : public ILog {
public:
    std::string trace;
    void SetTraceMode(bool) override {}
    void WriteLog(const char*) override {}
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char* text) override { trace += text; }
    void WriteTraceFV(const char* format, va_list args) override
    {
        char buf[512];
        std::vsnprintf(buf, sizeof buf, format, args);
        trace += buf;
    }
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }
};

} // namespace

TEST(DataTypeTrace, LookupsWriteTheirChoicesToTheTrace)
{
    morvane::testing::DeclareTestSheaves();
    // Lines that earlier tests of this process wrote with no sink attached
    // wait in the facade for the next sink: a throwaway one takes them.
    CLogWrapper::Init(std::make_shared<TraceSink>());
    auto sink = std::make_shared<TraceSink>();
    CLogWrapper::Init(sink);
    DB_VERSION_INFO ora;
    ora.dbmsType = VQDB_DB_ORA;
    EXPECT_EQ(VQDB::DBMSToVQDBDataType(ora, "VARCHAR2", 0, 0, 0), 2);
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(morvane::testing::MySQL51(), 25, 65, 0, 30), "DECIMAL");
    CLogWrapper::Init(nullptr);
    // The fitting entry is written twice: once when visited, once when chosen.
    EXPECT_EQ(sink->trace,
              "SourceDataType: 2, VARCHAR2, 0, 0, 0"
              "SourceDataType: 2, VARCHAR2, 0, 0, 0"
              "\nDatatype mapping: DECIMAL, 65, 0, 65");
}
