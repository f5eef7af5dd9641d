// The result of one step of the catalogue lists and of the session's steps
// for them: a step that cannot go on throws a Vqe::MorvaneError naming the
// list, the step and what the driver said; a derived step's own negative
// code travels as an int; the operation's handler (AsResult) makes either
// its result, so that no operation lets an exception out.
#pragma once

#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/U8CString.h"

#include <string>

class CODBCDatabaseSession;

namespace VQDBLists {

// A step of a list (or of the session for a list) that cannot go on:
// object is the list's record label, step what it was doing, message what
// the driver or the recording said.
[[noreturn]] void Fail(const Vqe::U8CString& object, const char* step, const std::string& message);

// The driver's words of the session's last diagnostic (OnSQLError), empty
// without one.
std::string DriverMessage(CODBCDatabaseSession* session);

// A failed step as the result of its operation: its cause goes to the
// trace, the result is -1.
int Failed(const Vqe::MorvaneError& error) noexcept;

// One step of a list run to its result code: the int a derived step throws
// is the result, a failed step and any other exception -1. Every operation
// of the lists runs its body through here, so that none lets an exception
// out.
template <class Step>
int AsResult(Step&& step) noexcept
{
    try {
        return step();
    } catch (int code) {
        return code;
    } catch (const Vqe::MorvaneError& error) {
        return Failed(error);
    } catch (...) {
        CLogWrapper::WriteTraceF("\nA catalogue list step failed: %s", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

} // namespace VQDBLists
