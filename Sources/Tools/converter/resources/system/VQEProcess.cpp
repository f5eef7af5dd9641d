/*
 * Answers the process-id query and otherwise starts nothing; both command files exist from
 * construction on.
 */
#include "resources/system/VQEProcess.h"

#include <unistd.h>

namespace Vqe {

VQEProcess::VQEProcess() : m_outCmdFile(std::make_shared<VQFile>()), m_inCmdFile(std::make_shared<VQFile>()) {}

VQEProcess::~VQEProcess() = default;

int VQEProcess::GetThisProcessId() { return static_cast<int>(::getpid()); }

void VQEProcess::Start(const char*, const char*) {}

bool VQEProcess::Start(const char*, const char*, int flags)
{
    if (flags & 1) {
        // Directions are seen from the parent: the child's output is read through m_inCmdFile.
        if (m_outputRead >= 0)
            m_inCmdFile->CreateFromHandle(m_outputRead, "cmd ouput read");
        if (m_inputWrite >= 0)
            m_outCmdFile->CreateFromHandle(m_inputWrite, "cmd input write");
    }
    return false;
}

void VQEProcess::Wait(int) {}

} // namespace Vqe
