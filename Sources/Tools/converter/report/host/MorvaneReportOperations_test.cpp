// The driver answers its report operations through the report parts, also
// when called through its host interface.
#include "objects/ObjectInfo.h"
#include "testing/TestMorvane.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MorvaneReportOperations, StatusWordsAndObjectStatus)
{
    morvane::testing::TestMorvane driver;
    IMorvaneInternal& host = driver;
    EXPECT_EQ(host.ConversionStatusToString(0), "Ok");
    EXPECT_EQ(host.ConversionStatusToString(2), "Skipped");
    EXPECT_EQ(host.ConversionStatusToString(3), "Generated");
    EXPECT_EQ(host.ConversionStatusToString(1), "Failed");

    auto object = std::make_shared<CPlainObjectInfo>();
    EXPECT_EQ(host.GetObjectConversionStatus(object), 1);
    CVQDBOptionWrapper::SetOptSetParam<int>(object.get(), "ConvertStatus", 0);
    EXPECT_EQ(host.GetObjectConversionStatus(object), 0);
    CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "ParserError", true);
    EXPECT_EQ(host.GetObjectConversionStatus(object), 4);
}

} // namespace
