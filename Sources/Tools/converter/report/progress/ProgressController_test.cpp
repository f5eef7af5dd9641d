/*
 * Drives the controller through runs of different shapes and checks the fraction after each
 * milestone, mostly against sums of the phase weights 0.02, 0.13 and 0.85. ConvertObject plays the
 * conversion of one object, and RecordingSender keeps what would go to the parent, so the tests
 * can check the reports as well as the fraction. The last tests go through a real socket and
 * standard output. The object count given to the conversion phase must match the objects a test
 * then ends, or the run would not finish at 1.
 */
#include "report/progress/ProgressController.h"

#include "channel/SocketEventReceiver.h"
#include "channel/SocketEventSender.h"
#include "kinds/ProgressEvent.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records the fractions sent, as the parent would see them.
class RecordingSender : public IEventSender {
public:
    // Expects progress events only; for another type the cast would give a null pointer. The
    // vector is read without the mutex, so tests read it after the sending threads are joined.
    void send(const std::shared_ptr<IEvent>& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sent.push_back(std::dynamic_pointer_cast<ProgressEvent>(event)->progress());
    }
    std::vector<double> sent;

private:
    std::mutex m_mutex;
};

// Makes the calls of one object in the order the controller needs. With 0 translator stages no
// callback comes, and stopStageTranslation must add the whole translation share.
void ConvertObject(ProgressController& progress, const std::string& name, int kind, unsigned int translatorStages)
{
    progress.startStagePreConversion(name, kind, false);
    progress.stopStagePreConversion_startStageTranslation(name, kind);
    for (unsigned int i = 0; i < translatorStages; ++i)
        EXPECT_EQ(progress.translatorCallback(i, translatorStages, "stage", 0, 0, 0), 0);
    progress.stopStageTranslation(name, kind);
    progress.startStagePostConversion(name, kind);
    progress.stopStagePostConversion(name, kind, false);
}

// A whole run: the fraction only grows, ends at 1, and each report is a
// visible step.
TEST(ProgressController, ARunGrowsFromZeroToOne)
{
    ProgressController progress;
    auto sender = std::make_shared<RecordingSender>();
    progress.useProgressManager(ProgressController::kEvents);
    progress.setEventSender(sender);
    progress.initProgress();
    progress.startPhaseInitialization();
    // Starting a phase adds nothing; its weight counts when it stops.
    EXPECT_EQ(progress.progress(), 0.0);
    progress.stopPhaseInitialization_startPhaseReading();
    EXPECT_DOUBLE_EQ(progress.progress(), ProgressController::kInitializationWeight);
    // 1000 objects are converted and 1000 tables exported below, each worth 0.85 / 2000 =
    // 0.000425.
    progress.stopPhaseReading_startPhaseConversion(2000);
    EXPECT_DOUBLE_EQ(progress.progress(), ProgressController::kInitializationWeight + ProgressController::kReadingWeight);

    double last = progress.progress();
    for (int i = 0; i < 1000; ++i) {
        // i % 4 gives 0 to 3 translator stages, so objects without a callback are covered too.
        ConvertObject(progress, "o" + std::to_string(i), 3, i % 4);
        EXPECT_GE(progress.progress(), last);
        last = progress.progress();
    }
    for (int i = 0; i < 1000; ++i) {
        const auto stage = progress.startStageExport("t" + std::to_string(i), 0);
        ASSERT_TRUE(stage);
        stage->stop();
        // The second stop must add nothing.
        stage->stop();
    }
    EXPECT_NEAR(progress.progress(), 1.0, 1e-9);

    ASSERT_FALSE(sender->sent.empty());
    // Steps of at least 0.001 leave room for at most 1000 reports between 0 and 1, though far more
    // stages are stopped.
    EXPECT_LE(sender->sent.size(), 1000u);
    for (std::size_t i = 1; i < sender->sent.size(); ++i) {
        EXPECT_GT(sender->sent[i], sender->sent[i - 1]);
        // The report of 1 is exempt, as it goes out however small the last gain is. The 1e-12
        // allows for rounding in the subtraction.
        if (sender->sent[i] < 1.0)
            EXPECT_GE(sender->sent[i] - sender->sent[i - 1], ProgressController::kVisibleStep - 1e-12);
    }
    EXPECT_NEAR(sender->sent.back(), 1.0, 1e-9);
}

TEST(ProgressController, NothingBeforeInitAndNoExportStageOfOtherKinds)
{
    ProgressController progress;
    // Without initProgress these calls must leave the fraction at 0 and no phase behind.
    progress.startPhaseInitialization();
    progress.stopPhaseInitialization_startPhaseReading();
    EXPECT_EQ(progress.startStageExport("t", 0), nullptr);
    EXPECT_EQ(progress.progress(), 0.0);
    progress.initProgress();
    // 17 is the first kind above the accepted range and 16 the last within it. The stage for 16
    // exists although no conversion phase runs; it only has no weight.
    EXPECT_EQ(progress.startStageExport("t", 17), nullptr);
    EXPECT_EQ(progress.startStageExport("t", -1), nullptr);
    EXPECT_NE(progress.startStageExport("t", 16), nullptr);
}

TEST(ProgressController, SkippedObjectsCountAsDone)
{
    ProgressController progress;
    progress.initProgress();
    // The initialisation phase was never started, yet its 0.02 counts, so the conversion starts at
    // 0.15.
    progress.stopPhaseInitialization_startPhaseReading();
    progress.stopPhaseReading_startPhaseConversion(2);
    const double start = progress.progress();
    progress.startStagePreConversion("a", 1, true);
    // 0.85 / 2 = 0.425: the skipped object brings the fraction to 0.575 and the converted one to
    // 1.
    const double share = ProgressController::kConversionWeight / 2;
    EXPECT_NEAR(progress.progress(), start + share, 1e-12);
    // The skip record is cleared by the matching stop, which does no more.
    progress.stopStagePostConversion("a", 1, true);
    EXPECT_NEAR(progress.progress(), start + share, 1e-12);
    ConvertObject(progress, "b", 1, 0);
    EXPECT_NEAR(progress.progress(), 1.0, 1e-12);
}

TEST(ProgressController, EmptyConversionPhaseEndsTheRun)
{
    ProgressController progress;
    progress.initProgress();
    progress.startPhaseInitialization();
    progress.stopPhaseInitialization_startPhaseReading();
    // With no objects the conversion phase stops at once and adds its whole 0.85 to the 0.15 so
    // far.
    progress.stopPhaseReading_startPhaseConversion(0);
    EXPECT_NEAR(progress.progress(), 1.0, 1e-12);
}

TEST(ProgressStage, SubStagesTakeFromTheRemainingWeight)
{
    ProgressController progress;
    progress.initProgress();
    progress.stopPhaseInitialization_startPhaseReading();
    // One object gets the whole conversion weight, so the export stage below holds 0.85.
    progress.stopPhaseReading_startPhaseConversion(1);
    const double base = progress.progress();
    const auto stage = progress.startStageExport("t", 0);
    ASSERT_TRUE(stage);
    const double weight = stage->remainingWeight();
    EXPECT_NEAR(weight, ProgressController::kConversionWeight, 1e-12);

    const auto part = stage->makeSubStage(2, weight * 2);  // capped at what is left
    EXPECT_NEAR(part->remainingWeight(), weight, 1e-12);
    EXPECT_NEAR(stage->remainingWeight(), 0.0, 1e-12);
    // Each quarter is 0.2125. A step count of 0 does not matter here, as it limits only the
    // sub-stages these would make themselves.
    const auto a = part->makeSubStage(0, weight / 4);
    const auto b = part->makeSubStage(0, weight / 4);
    const auto c = part->makeSubStage(0, weight / 4);  // a third of two steps: nothing
    EXPECT_EQ(c->remainingWeight(), 0.0);
    a->stop();
    EXPECT_NEAR(progress.progress(), base + weight / 4, 1e-12);
    // The part gave away two quarters and adds the half it kept; with the first quarter that makes
    // three, while b still holds the last.
    part->stop();
    EXPECT_NEAR(progress.progress(), base + weight * 3 / 4, 1e-12);
    // Brings in the last quarter; the outer stage gave everything away and adds 0.
    b->stop();
    stage->stop();
    EXPECT_NEAR(progress.progress(), 1.0, 1e-12);
}

// Export threads stop their stages while the main thread converts.
TEST(ProgressController, ExportThreadsStopStagesConcurrently)
{
    ProgressController progress;
    auto sender = std::make_shared<RecordingSender>();
    progress.useProgressManager(ProgressController::kEvents);
    progress.setEventSender(sender);
    progress.initProgress();
    progress.stopPhaseInitialization_startPhaseReading();
    // 4 threads with 100 exports each and 400 conversions make up the 800 objects.
    progress.stopPhaseReading_startPhaseConversion(800);
    std::vector<std::thread> exporters;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run; it also keeps
        // the table names of the threads apart.
        exporters.emplace_back([&progress, t] {
            for (int i = 0; i < 100; ++i)
                progress.startStageExport("t" + std::to_string(t) + "_" + std::to_string(i), 0)->stop();
        });
    }
    for (int i = 0; i < 400; ++i)
        ConvertObject(progress, "o" + std::to_string(i), 3, 2);
    // After the joins no thread sends any more, so the recorded fractions can be read without a
    // lock.
    for (std::thread& thread : exporters)
        thread.join();
    EXPECT_NEAR(progress.progress(), 1.0, 1e-9);
    EXPECT_NEAR(sender->sent.back(), 1.0, 1e-9);
}

// Mode 1 through the real channel: the parent gets floating-point fractions.
TEST(ProgressController, EventsReachAReceiver)
{
    // Port 0 lets the system choose a free port, which localPort() then gives the sender.
    SocketEventReceiver receiver(0);
    receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
    struct Handler : IEventHandler {
        std::vector<double> got;
        bool canHandle(std::string type) override { return type == ProgressEvent::kType; }
        void handle(const std::shared_ptr<IEvent>& event) override
        {
            got.push_back(std::static_pointer_cast<ProgressEvent>(event)->progress());
        }
    };
    auto handler = std::make_shared<Handler>();
    receiver.registerEventHandler(handler);

    ProgressController progress;
    progress.useProgressManager(ProgressController::kEvents);
    progress.setEventSender(std::make_shared<SocketEventSender>(receiver.localPort()));
    progress.initProgress();
    progress.startPhaseInitialization();
    progress.stopPhaseInitialization_startPhaseReading();
    // The first event is the end of the initialisation phase.
    ASSERT_TRUE(receiver.receive(5000));
    // This one call sends two events, 0.15 for the end of reading and 1 for the empty conversion
    // phase, hence the two receives.
    progress.stopPhaseReading_startPhaseConversion(0);
    ASSERT_TRUE(receiver.receive(5000));
    ASSERT_TRUE(receiver.receive(5000));
    ASSERT_EQ(handler->got.size(), 3u);
    EXPECT_DOUBLE_EQ(handler->got[0], ProgressController::kInitializationWeight);
    EXPECT_DOUBLE_EQ(handler->got[1], ProgressController::kInitializationWeight + ProgressController::kReadingWeight);
    EXPECT_DOUBLE_EQ(handler->got[2], 1.0);
}

TEST(ProgressController, ScreenLines)
{
    ProgressController progress;
    progress.useProgressManager(ProgressController::kScreen);
    progress.initProgress();
    // Capturing starts before the first weight is added, so all three lines are caught.
    testing::internal::CaptureStdout();
    progress.stopPhaseInitialization_startPhaseReading();
    progress.stopPhaseReading_startPhaseConversion(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nProgress: 2.0%\nProgress: 15.0%\nProgress: 100.0%");
}

} // namespace
