// The look-ups report their choices on the trace of the logging facade.
#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"
#include "datatypes/testing/TestSheaves.h"
#include "runtime/logging/LogWrapper.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using TraceSink = morvane::testing::RecordingSink;

} // namespace

TEST(DataTypeTrace, LookupsWriteTheirChoicesToTheTrace)
{
    morvane::testing::DeclareTestSheaves();
    // Lines that earlier tests of this process wrote with no sink attached
    // wait in the facade for the next sink: a throwaway one takes them.
    CLogWrapper::Init(std::make_shared<TraceSink>(0));
    auto sink = std::make_shared<TraceSink>(0);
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
