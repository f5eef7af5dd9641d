// The pipeline threads sleep on these and no longer look again on their
// own: a wake-up lost between a waiter's last look and its sleep leaves a
// row box in the queue with every convert thread asleep, and the table
// never ends. Each hand-over below is made with a release store, as the
// row queue makes its own, and each waiter sleeps without a time limit; a
// lost wake-up shows as a hang, caught by a deadline far above the run's
// time.
#include "parallel/WakeUp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using MultiExportData::WakeUp;

namespace {

constexpr std::chrono::seconds kHang{30};

// Runs `work` on a thread of its own; false when it has not ended within
// `kHang`. Such a thread is left behind (its state is shared with it), the
// test has failed.
bool Ends(std::function<void()> work)
{
    auto ended = std::make_shared<std::promise<void>>();
    auto future = ended->get_future();
    std::thread([work = std::move(work), ended] {
        work();
        ended->set_value();
    }).detach();
    return future.wait_for(kHang) == std::future_status::ready;
}

} // namespace

TEST(WakeUp, AChangeMadeAsTheWaiterGoesToSleepWakesIt)
{
    // The next round is handed over the moment the waiter has taken the
    // last one, while it goes back to sleep: the hand-over meets it between
    // its last look and its sleep over and over.
    constexpr int kRounds = 50000;
    struct State {
        WakeUp wake;
        std::atomic<int> round{0};
        std::atomic<int> taken{0};
    };
    auto s = std::make_shared<State>();
    const auto rounds = [s] {
        std::thread waiter([s] {
            for (int r = 1; r <= kRounds; ++r) {
                s->wake.Wait([&] { return s->round.load(std::memory_order_acquire) >= r; });
                s->taken.store(r, std::memory_order_release);
            }
        });
        for (int r = 1; r <= kRounds; ++r) {
            while (s->taken.load(std::memory_order_acquire) < r - 1) {
            }
            s->round.store(r, std::memory_order_release);
            s->wake.NotifyOne();
        }
        waiter.join();
    };
    ASSERT_TRUE(Ends(rounds)) << "round " << s->round.load() << ", taken " << s->taken.load();
}

TEST(WakeUp, EveryQueuedItemIsTakenAndTheStopWakesEveryWaiter)
{
    // One producer, one wake-up per item (NotifyOne), the consumers asleep
    // on an empty queue between the items; then the stop, which every one
    // of them must see.
    for (const int consumers : {1, 4, 8}) {
        SCOPED_TRACE(consumers);
        constexpr int kItems = 50000;
        struct State {
            WakeUp wake;
            std::atomic<int> queued{0};
            std::atomic<int> taken{0};
            std::atomic<bool> stop{false};
            std::atomic<int> ended{0};
        };
        auto s = std::make_shared<State>();
        const auto run = [s, consumers] {
            std::vector<std::thread> threads;
            for (int c = 0; c < consumers; ++c)
                threads.emplace_back([s] {
                    for (;;) {
                        int seen = s->taken.load(std::memory_order_acquire);
                        if (seen < s->queued.load(std::memory_order_acquire)) {
                            s->taken.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel);
                            continue;
                        }
                        if (s->stop.load(std::memory_order_acquire))
                            break;
                        s->wake.Wait([&] {
                            return s->stop.load(std::memory_order_acquire) ||
                                   s->taken.load(std::memory_order_acquire) <
                                       s->queued.load(std::memory_order_acquire);
                        });
                    }
                    s->ended.fetch_add(1);
                });
            for (int i = 0; i < kItems; ++i) {
                s->queued.store(i + 1, std::memory_order_release);
                s->wake.NotifyOne();
                // Now and then the consumers catch up and fall asleep.
                if (i % 1000 == 999)
                    while (s->taken.load(std::memory_order_acquire) < i + 1)
                        std::this_thread::yield();
            }
            while (s->taken.load(std::memory_order_acquire) < kItems)
                std::this_thread::yield();
            s->stop.store(true, std::memory_order_release);
            s->wake.NotifyAll();
            for (auto& t : threads)
                t.join();
        };
        ASSERT_TRUE(Ends(run)) << "taken " << s->taken.load() << " of " << s->queued.load() << ", consumers ended "
                               << s->ended.load();
        EXPECT_EQ(kItems, s->taken.load());
        EXPECT_EQ(consumers, s->ended.load());
    }
}

TEST(WakeUp, WaitForTellsAConditionMetFromTheTimeRunningOut)
{
    // The fetch thread pauses the table when its wait for a box ends
    // without one; a box freed just before it waited must not count as
    // the time running out.
    WakeUp wake;
    std::atomic<bool> freed{true};
    EXPECT_TRUE(wake.WaitFor(std::chrono::hours(1), [&] { return freed.load(); }));
    freed = false;
    EXPECT_FALSE(wake.WaitFor(std::chrono::milliseconds(20), [&] { return freed.load(); }));
}
