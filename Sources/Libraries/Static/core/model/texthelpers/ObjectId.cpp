#include "texthelpers/ObjectId.h"

#include <atomic>

// Defined once per process outside the core archives; see
// core/process/ProcessState.cpp.
extern "C" std::atomic<int>* morvane_process_object_id_counter();

int VQDBGetNextObjectID()
{
    static std::atomic<int>* const counter = morvane_process_object_id_counter();
    return counter->fetch_add(1, std::memory_order_relaxed) + 1;
}
