// State that must exist once per process although the core is compiled into
// every deliverable.
//
// Each shared library and plug-in links its own private copy of the core
// (hidden symbols, static archives excluded from export), and plug-ins are
// loaded with local binding, so an ordinary global would exist once per
// library. This file is therefore linked as a plain object into every
// program and shared library, outside the core archives: its variable is an
// exported inline variable, which the compiler marks as a unique symbol, and
// the dynamic linker keeps exactly one definition of a unique symbol in the
// whole process, whichever library is loaded first and however it is
// loaded. Programs export it too (see the core's CMake file), so that a
// program and the plug-ins it loads share it as well.
#include <atomic>
#include <string>

extern "C" {

// Model object identifiers: 0 at start, the first identifier is 1.
__attribute__((visibility("default"))) inline std::atomic<int> morvane_process_object_ids{0};

__attribute__((visibility("default"))) std::atomic<int>* morvane_process_object_id_counter()
{
    return &morvane_process_object_ids;
}

// Who is told of the files being written that a stop must remove
// (files/StagingObserver.h): one for the program and every plug-in it loads,
// whichever of them stages a file.
__attribute__((visibility("default"))) inline std::atomic<void (*)(const std::string&, bool)>
    morvane_process_staging_observer{nullptr};

__attribute__((visibility("default"))) std::atomic<void (*)(const std::string&, bool)>*
morvane_process_staging_observer_slot()
{
    return &morvane_process_staging_observer;
}

} // extern "C"
