// A file on a POSIX descriptor. Every failure throws a `Vqe::VQException*`
// (-995 access, -996 write, -997 read, -998 create, -999 open) carrying the
// path. Options read from the inherited map: "ReadOnly" (Open) and
// "DeleteOnClose" (Create); a missing option counts as false.
#pragma once

#include <cstdint>

#include "options/VQOptions.h"
#include "strings/VQEstring.h"

namespace Vqe {

class VQFile : public VQOptions {
public:
    VQFile() = default;
    ~VQFile() override;

    virtual void Open(const char* path);
    // Creates or truncates, mode 0600 (under the umask).
    virtual void Create(const char* path);
    // Adopts the descriptor: the object closes it.
    virtual void CreateFromHandle(int fd, const char* name);
    virtual void Close();
    // One read call: up to n bytes, 0 at the end of the file.
    virtual uint64_t Read(void* dest, uint64_t n);
    // Writes all n bytes (short writes are continued) and returns n; a
    // write that cannot complete raises -996.
    virtual uint64_t Write(const void* src, uint64_t n);
    virtual int Flush();
    virtual uint64_t Resize(uint64_t n);
    virtual uint64_t Size();
    virtual uint64_t FilePosition();
    // The all-ones offset means the end.
    virtual uint64_t GoTo(uint64_t offset);
    virtual uint64_t GoToBegin();
    virtual uint64_t GoToEnd();

    int Handle() const { return m_nFile; }
    const char* Path() const { return m_sPath.c_str(); }

private:
    bool Flag(const char* name);

    int m_nFile = -1;
    VQEstring m_sPath;
};

} // namespace Vqe
