// The target password as the generated import scripts need it: prepared for
// a command file, and the fragments that the script writers append to the
// client tools' command lines. The slot order is the writers' contract.
#pragma once

#include "strings/U8CString.h"

class IPasswordManger {
public:
    virtual ~IPasswordManger() = default;
    virtual Vqe::U8CString GetDestPassword(const char* section) const = 0;
    virtual Vqe::U8CString GetEnterpriseDBPassordScript() const = 0;
    virtual Vqe::U8CString GetGreenplumPassordScript() const = 0;
    virtual Vqe::U8CString GetNetezzaPassordScript() const = 0;
    virtual Vqe::U8CString GetPostgreSQLPassordScript(const char* section = nullptr) const = 0;
    virtual Vqe::U8CString GetVPostgresPassordScript() const = 0;
};
