/*
 * Drives the event controller against a real receiver on a local port and checks what arrives. The
 * fixture registers a creator for both event kinds, so the receiver can rebuild them, and a
 * handler that collects them. A test first makes the calls and then drains the receiver, comparing
 * the events in order of arrival.
 */
#include "controllers/WizzardInspectionController.h"

#include <gtest/gtest.h>

#include <mutex>

#include "channel/SocketEventReceiver.h"
#include "controllers/ReportController.h"
#include "kinds/ImportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

using morvane::testing::TempDir;

// Accepts events of all kinds and keeps them in order. The lock allows handle to run on a
// different thread from the one that reads the list.
class Collector : public IEventHandler {
public:
    bool canHandle(std::string) override { return true; }
    void handle(const std::shared_ptr<IEvent>& event) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<IEvent>> events;
};

class WizzardInspectionControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::ResetLauncherSingletons();
        receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
        receiver.registerEventCreator(std::make_shared<ImportEventCreator_ObjectsToWizzard>());
        receiver.registerEventHandler(collector);
    }
    void TearDown() override { testing::ResetLauncherSingletons(); }

    // Receives until a call brings nothing more. The collector is not emptied, so the result holds
    // all events since the test began.
    std::vector<std::shared_ptr<IEvent>> Received()
    {
        while (receiver.receive(500)) {
        }
        std::lock_guard<std::mutex> lock(collector->mutex);
        return collector->events;
    }

    TempDir dir;
    // Port 0 lets the system choose a free port; localPort then tells the controller where to
    // send.
    SocketEventReceiver receiver{0};
    std::shared_ptr<Collector> collector = std::make_shared<Collector>();
};

TEST_F(WizzardInspectionControllerTest, ProgressPerSubScriptCappedAndTheFinalCounts)
{
    // Four lines count: a, b, c and d, the last without a newline at its end. The indented call
    // and the one behind echo do not start the line and are left out.
    const std::string script = dir.write("morvane_all.sh",
                                         "#!/bin/bash\n"
                                         ". ./a.sh 2>&1\n"
                                         "  . ./indented.sh\n"
                                         ". ./b.sh\n"
                                         "echo . ./not-a-call\n"
                                         ". ./c.sh\n"
                                         ". ./d.sh")
                                   .string();
    CWizzardInspectionController* events = CWizzardInspectionController::GetInstance();
    events->Init(receiver.localPort(), script);
    EXPECT_TRUE(events->IsEnabled());
    EXPECT_EQ(events->TotalScripts(), 4);
    // A second Init keeps the first channel and count.
    events->Init(1, dir.write("other.sh", ". ./x.sh\n").string());
    EXPECT_EQ(events->Port(), receiver.localPort());
    EXPECT_EQ(events->TotalScripts(), 4);
    // One finish more than there are steps, to show that the fraction stays at its cap.
    for (int i = 0; i < 5; ++i)
        events->FinishScript();
    // The arguments are total, succeeded, failed and warnings; the event carries the last three.
    CReportController::GetInstance()->UpadateCommonBlock({}, 9, 7, 2, 3);
    events->SendFinalMesssage();

    std::vector<double> progress;
    std::vector<int> counts;
    for (const auto& event : Received()) {
        if (auto p = std::dynamic_pointer_cast<ProgressEvent>(event))
            progress.push_back(p->progress());
        else if (auto f = std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(event))
            counts = {f->success(), f->fail(), f->warnings()};
    }
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 0.95, 0.95}));
    EXPECT_EQ(counts, (std::vector<int>{7, 2, 3}));
}

TEST_F(WizzardInspectionControllerTest, NothingWithoutAPortAndNoProgressWithoutCalls)
{
    CWizzardInspectionController* events = CWizzardInspectionController::GetInstance();
    events->Init(0, dir.write("a.sh", ". ./x.sh\n").string());
    EXPECT_FALSE(events->IsEnabled());
    events->FinishScript();
    events->SendFinalMesssage();
    EXPECT_TRUE(Received().empty());

    // A script that cannot be read counts no steps: only the final event,
    // with zeros when the report holds no counts.
    testing::ResetLauncherSingletons();
    events = CWizzardInspectionController::GetInstance();
    events->Init(receiver.localPort(), (dir / "missing.sh").string());
    events->FinishScript();
    events->SendFinalMesssage();
    const auto received = Received();
    // One event means that FinishScript sent nothing. The check is fatal because the first element
    // is used next.
    ASSERT_EQ(received.size(), 1u);
    auto final = std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(received[0]);
    ASSERT_TRUE(final);
    EXPECT_EQ(final->success() + final->fail() + final->warnings(), 0);
}

} // namespace
} // namespace Vqa
