// A Boost.Statechart machine whose events may come from any thread. Worker
// threads of the parallel export only post; whichever thread processes runs
// every queued event before it stops, so exactly one thread ever runs a
// reaction. A machine asked to delete itself while another thread processes
// is deleted by that thread once its processing ends, and an exception out
// of a reaction becomes an event the states can turn into their error path.
//
// Reactions must post through safely_post_event (not Boost's post_event):
// Boost's own queue is drained inside each process_event, which would run a
// reaction's event ahead of events other threads queued before it.
#pragma once

#include "runtime/errors/MorvaneError.h"

#include <boost/pool/pool_alloc.hpp>
#include <boost/statechart/event.hpp>
#include <boost/statechart/exception_translator.hpp>
#include <boost/statechart/result.hpp>
#include <boost/statechart/state_machine.hpp>

#include <exception>
#include <list>
#include <mutex>
#include <string>
#include <utility>

namespace boost::statechart {

// The exception event of both machines: exception_thrown, so that states
// react to it as such, with the text of what was thrown.
class safe_state_machine_exception_thrown : public exception_thrown {
public:
    explicit safe_state_machine_exception_thrown(std::string message) : message(std::move(message)) {}
    std::string message;
};

class safe_state_machine_exception_translator {
public:
    template <class Action, class ExceptionEventHandler>
    result operator()(Action action, ExceptionEventHandler eventHandler)
    {
        try {
            return action();
        } catch (...) {
            // The event carries what was thrown (a standard exception's
            // text, an error code, ...), so that the error path can log it.
            return eventHandler(safe_state_machine_exception_thrown(Vqe::CurrentExceptionText()));
        }
    }
};

using safe_state_machine_allocator =
    boost::fast_pool_allocator<char, boost::default_user_allocator_new_delete, std::mutex, 32u, 0u>;

template <class MostDerived, class InitialState, class Allocator = safe_state_machine_allocator,
          class ExceptionTranslator = safe_state_machine_exception_translator>
class safe_state_machine : public state_machine<MostDerived, InitialState, Allocator, ExceptionTranslator> {
    using base = state_machine<MostDerived, InitialState, Allocator, ExceptionTranslator>;
    using event_ptr = typename base::event_base_ptr_type;
    using queue_allocator = typename std::allocator_traits<Allocator>::template rebind_alloc<event_ptr>;

public:
    ~safe_state_machine() override = default;

    // Deletes the machine now, or, while another thread processes, lets
    // that thread delete it when its processing ends.
    virtual void Destroy()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_processing) {
                m_destroyRequested = true;
                return;
            }
        }
        delete this;
    }

    // Processes the event now, or queues it behind the processing another
    // thread is doing; returns when the processing it started has ended.
    // An exception no state consumed terminates the machine and is thrown
    // again here.
    void safely_process_event(const event_base& event)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_processing) {
                m_queue.push_back(event.intrusive_from_this());
                return;
            }
            m_processing = true;
        }
        bool destroy = false;
        try {
            base::process_event(event);
            for (;;) {
                event_ptr next;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_queue.empty()) {
                        m_processing = false;
                        destroy = m_destroyRequested;
                        break;
                    }
                    next = m_queue.front();
                    m_queue.pop_front();
                }
                base::process_event(*next);
            }
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // A terminated machine reacts to nothing any more.
                m_queue.clear();
                m_processing = false;
                destroy = m_destroyRequested;
            }
            if (destroy) {
                delete this;
            }
            throw;
        }
        if (destroy)
            delete this;
    }

    // Appends the event to the queue; never processes.
    void safely_post_event(const event_base& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(event.intrusive_from_this());
    }

protected:
    safe_state_machine() = default;

private:
    std::mutex m_mutex;
    bool m_processing = false;
    bool m_destroyRequested = false;
    std::list<event_ptr, queue_allocator> m_queue;
};

} // namespace boost::statechart
