// Where a pipeline thread sleeps until another thread makes its condition
// true: a row box freed, a row box queued, an event posted, a stop. The
// condition is the waiter's own predicate over atomics; whoever changes
// one of them calls Notify after the change. Notify takes the lock and
// wakes only while someone waits, so the hand-over of every row in a busy
// pipeline costs one atomic operation and no lock.
//
// No wake-up is lost: the waiter counts itself in before it first reads
// its predicate and the notifier reads the count after its change, both
// with read-modify-writes of the one counter. Whichever of the two comes
// second in the counter's order sees the other: either the predicate sees
// the change, or Notify sees the waiter, takes the lock (which the waiter
// holds until it sleeps) and wakes it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace MultiExportData {

class WakeUp {
public:
    WakeUp() = default;
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;

    template <class Ready>
    void Wait(Ready ready)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Waiter counted(m_waiters);
        m_condition.wait(lock, ready);
    }

    // Ready's value at the end: false when the time ran out first.
    template <class Rep, class Period, class Ready>
    bool WaitFor(std::chrono::duration<Rep, Period> timeout, Ready ready)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Waiter counted(m_waiters);
        return m_condition.wait_for(lock, timeout, ready);
    }

    // One waiter is enough when the change serves one (a queued row box).
    void NotifyOne()
    {
        if (Waiting())
            m_condition.notify_one();
    }
    void NotifyAll()
    {
        if (Waiting())
            m_condition.notify_all();
    }

private:
    struct Waiter {
        explicit Waiter(std::atomic<int>& count) : count(count) { count.fetch_add(1, std::memory_order_acq_rel); }
        ~Waiter() { count.fetch_sub(1, std::memory_order_relaxed); }
        std::atomic<int>& count;
    };

    bool Waiting()
    {
        // A read-modify-write, not a load: a load could be ordered before
        // the change the caller has just made, and miss a waiter that
        // missed the change.
        if (m_waiters.fetch_add(0, std::memory_order_acq_rel) == 0)
            return false;
        // The waiter holds the lock from its count until it sleeps.
        std::lock_guard<std::mutex> lock(m_mutex);
        return true;
    }

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::atomic<int> m_waiters{0};
};

} // namespace MultiExportData
