// The converter's process wrapper. Only the process-id query does work on
// this platform: the converter starts no child through it (nested runs go
// through /bin/sh elsewhere), so the start, wait and pipe operations answer
// as the callers expect and do nothing.
#pragma once

#include "buffers/VQBuffer.h"
#include "files/VQFile.h"
#include "strings/U8CString.h"

#include <memory>

namespace Vqe {

class VQEProcess {
public:
    VQEProcess();
    virtual ~VQEProcess();

    // The operating-system id of the calling process.
    static int GetThisProcessId();

    void Start(const char* command, const char* arguments);
    // Starts nothing either. With bit 0 of the flags the command files are
    // bound to the pipe handles, which stay closed (-1) on this platform, so
    // the files stay unusable and the call reports failure (false).
    bool Start(const char* command, const char* arguments, int flags);
    void Wait(int milliseconds);
    int PrepareSockets() { return 1; }

    std::shared_ptr<VQFile> GetOutCmdFile() const { return m_outCmdFile; }
    std::shared_ptr<VQFile> GetInCmdFile() const { return m_inCmdFile; }

private:
    VQBuffer m_buffer;
    int m_outputRead = -1;
    int m_inputWrite = -1;
    std::shared_ptr<VQFile> m_outCmdFile;
    std::shared_ptr<VQFile> m_inCmdFile;
};

// The ODBC connection description that some drivers give; none here.
class VQEODBCConnectionInfo {
public:
    static U8CString GetStringInfo(const U8CString&) { return U8CString(); }
};

} // namespace Vqe
