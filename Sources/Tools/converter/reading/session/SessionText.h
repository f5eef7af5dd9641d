// The model's text getters answer in two calls: without a buffer they give
// the length, with a buffer of that length plus one they fill it. These read
// a whole text that way, whatever its length.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "strings/U8CString.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace reading {

template <class Owner>
Vqe::U8CString ReadText(Owner& owner, int (Owner::*getter)(char*, std::size_t, std::size_t*))
{
    std::size_t length = 0;
    (owner.*getter)(nullptr, 0, &length);
    if (length == 0)
        return {};
    std::vector<char> buffer(length + 1, '\0');
    std::size_t filled = length;
    (owner.*getter)(buffer.data(), buffer.size(), &filled);
    buffer.back() = '\0';
    return Vqe::U8CString(buffer.data());
}

inline Vqe::U8CString SessionText(const std::shared_ptr<IVQDBDatabaseSession>& session,
                                  int (IVQDBDatabaseInfo2::*getter)(char*, std::size_t, std::size_t*))
{
    if (!session)
        return {};
    return ReadText<IVQDBDatabaseInfo2>(*session, getter);
}

inline Vqe::U8CString ErrorText(IVQDBErrorInfo& error,
                                int (IVQDBErrorInfo::*getter)(char*, unsigned long, unsigned long*))
{
    unsigned long length = 0;
    (error.*getter)(nullptr, 0, &length);
    if (length == 0)
        return {};
    std::vector<char> buffer(length + 1, '\0');
    unsigned long filled = length;
    (error.*getter)(buffer.data(), static_cast<unsigned long>(buffer.size()), &filled);
    buffer.back() = '\0';
    return Vqe::U8CString(buffer.data());
}

} // namespace reading
