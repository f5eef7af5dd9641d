// The environment library's exception: an error code, a message and the
// place that raised it. It is allocated with new and thrown as a pointer;
// the handler that catches `Vqe::VQException*` owns it and deletes it.
#pragma once

#include <exception>
#include <string>

namespace Vqe {

enum : int {
    VQERR_OPTION_SET = -972,
    VQERR_NO_MEMORY = -993,
    VQERR_FILE_ACCESS = -995,
    VQERR_FILE_WRITE = -996,
    VQERR_FILE_READ = -997,
    VQERR_FILE_CREATE = -998,
    VQERR_FILE_OPEN = -999,
};

class VQException : public std::exception {
public:
    // `file` is stored as given, not copied: raisers pass their own
    // __FILE__, which lives as long as the program.
    VQException(int code, const std::string& message, const char* file, int line);
    ~VQException() override;

    virtual const char* ErrMsg() const;
    int ErrCode() const { return m_nCode; }
    const char* ErrFile() const { return m_pszFile; }
    int ErrLine() const { return m_nLine; }

private:
    int m_nCode;
    std::string m_sMessage;
    const char* m_pszFile;
    int m_nLine;
};

// Formats the message printf-style (bounded: any length is kept whole),
// allocates the exception and throws the pointer.
[[noreturn]] void ThrowVQException(int code, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

} // namespace Vqe

#define VQ_THROW(code, ...) ::Vqe::ThrowVQException((code), __FILE__, __LINE__, __VA_ARGS__)
