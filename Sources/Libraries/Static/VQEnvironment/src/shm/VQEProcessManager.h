// The carrier of a conversion's global state between a converter and the
// child converter of a nested conversion: one private shared-memory store
// per run, named by the parent's process id and a random token. The parent
// makes the name (NewRunName) and gives it to the child on its command line;
// both sides open the store under that name.
#pragma once

#include <memory>
#include <string>

#include "shm/VQESharedMemory.h"

namespace Vqe {

class VQEProcessManager {
public:
    // A fresh run name: "<pid>-<random hex token>".
    static std::string NewRunName();
    // Whether name has the form NewRunName gives (what a child accepts
    // from its command line).
    static bool IsRunName(const std::string& name);

    // Unless keepWritten is set, every block of the run is removed when
    // this side goes; a child sets it to keep the blocks it hands back.
    explicit VQEProcessManager(const std::string& runName, bool keepWritten = false);
    VQEProcessManager(const VQEProcessManager&) = delete;
    VQEProcessManager& operator=(const VQEProcessManager&) = delete;
    ~VQEProcessManager();

    const std::string& RunName() const { return m_runName; }
    VQESharedMemory& SharedMemory() { return *m_memory; }

private:
    std::string m_runName;
    bool m_keepWritten = false;
    std::unique_ptr<VQESharedMemory> m_memory;
};

} // namespace Vqe
