// The DDL thread's queue without a generator run: finishing and emergency
// stops with nothing queued, a failed download marked on the table, and a
// table that is not in the run's object list reported as the error that
// stops the export, with the proxy's lock given back on the DDL thread.
#include "tables/parallel/DDLController.h"
#include "tables/parallel/MorvaneProxyHub.h"
#include "tables/testing/ExportWorld.h"
#include "testing/ReportObjects.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBObjectInterfaces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using TablesExporterMulti::CDDLController;

namespace {

struct Errors : TablesExporterMulti::IErrorHandler {
    std::mutex m;
    std::vector<std::string> texts;
    void SendErrorEvent(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m);
        texts.push_back(text);
    }
};

std::shared_ptr<IVQDBTableInfo> Table(tablestest::ExportDriver&, const char* name)
{
    return ReportTesting::Make<ReportTesting::Table>("s", name, 0);
}

} // namespace

TEST(DDLController, FinishAndEmergencyStopWithAnEmptyQueue)
{
    tablestest::ExportDriver driver;
    Errors errors;
    for (bool emergency : {false, true}) {
        CDDLController controller(&driver, nullptr, {}, &errors);
        controller.StartWork();
        const auto start = std::chrono::steady_clock::now();
        if (emergency)
            controller.EmergencyStop();
        else
            controller.DoFinishJob();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    EXPECT_TRUE(errors.texts.empty());
}

TEST(DDLController, FailedDownloadMarksTheTable)
{
    tablestest::ExportDriver driver;
    Errors errors;
    auto table = Table(driver, "t");
    ASSERT_TRUE(table);
    CDDLController controller(&driver, nullptr, {}, &errors);
    controller.StartWork();
    controller.MarkFailTable(table);
    controller.DoFinishJob();
    int status = 0;
    bool dirty = true;
    CVQDBOptionWrapper::GetParam(table, "ConvertStatus", status);
    CVQDBOptionWrapper::GetStrParam(table, "Dirty", dirty);
    EXPECT_EQ(-1, status);
    EXPECT_FALSE(dirty);
    EXPECT_TRUE(errors.texts.empty());
}

TEST(DDLController, TableMissingFromTheObjectListIsAnError)
{
    tablestest::ExportDriver driver;
    Errors errors;
    auto table = Table(driver, "missing");
    auto other = Table(driver, "listed");
    auto proxy = std::make_shared<MorvaneProxyHub>(&driver);
    CDDLController controller(&driver, nullptr, {other}, &errors);
    controller.StartWork();
    controller.AddTable(table, nullptr, proxy);
    controller.DoFinishJob();
    ASSERT_EQ(1u, errors.texts.size());
    EXPECT_EQ("\nGenerateDDL - Failed: [not find table in FlatObjectsList] \n", errors.texts[0]);
    int status = 0;
    CVQDBOptionWrapper::GetParam(table, "ConvertStatus", status);
    EXPECT_EQ(-2, status);
    Vqe::U8CString description;
    CVQDBOptionWrapper::GetParam(table, "ErrorDescription", description);
    EXPECT_EQ(errors.texts[0], description.str());
    // The proxy's lock went back with the table's work: another proxy's
    // swapped call goes through.
    MorvaneProxyHub next(&driver);
    next.GetOutputDataFileFullName(0);
}
