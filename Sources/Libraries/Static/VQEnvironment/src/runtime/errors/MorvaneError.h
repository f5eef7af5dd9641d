// The error that crosses the boundaries between the program and its
// plug-ins: which object failed, in which operation, and what the driver
// (or the system) said. A table's export that fails in the data processor
// library reaches the converter's table loop as one of these, so that the
// log line there says why the table failed instead of only that it did.
//
// Every deliverable is built with hidden visibility and holds its own copy
// of this class. A handler in one shared object matches an exception thrown
// in another by the type's mangled name (the C++ runtime of this platform
// compares names, so the copies are one type; a plug-in test holds that).
// The destructor is defined out of line on purpose: the type information is
// then an ordinary symbol of the environment library, where type
// information of a class defined wholly in a header would be a unique
// symbol that keeps every plug-in throwing it from ever being unloaded.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Vqe {

class __attribute__((visibility("default"))) MorvaneError : public std::runtime_error {
public:
    // `object` as the log names it (e.g. "public.orders"), `operation` as a
    // phrase ("reading the rows"), `message` the driver's text; any part may
    // be empty.
    MorvaneError(std::string object, std::string operation, std::string message)
        : std::runtime_error(Compose(object, operation, message)),
          m_object(std::move(object)),
          m_operation(std::move(operation)),
          m_message(std::move(message))
    {
    }
    ~MorvaneError() override;

    const std::string& object() const noexcept { return m_object; }
    const std::string& operation() const noexcept { return m_operation; }
    const std::string& message() const noexcept { return m_message; }

    // "object: operation failed: message" on one line: the parts come from
    // catalogues and drivers, so line breaks and other control characters
    // are shown escaped and cannot forge or split a log line.
    static std::string Compose(const std::string& object, const std::string& operation, const std::string& message);
    // The text with its trailing line breaks dropped (drivers end their
    // messages with them) and every other control character escaped.
    static std::string OneLine(const std::string& text);

private:
    std::string m_object;
    std::string m_operation;
    std::string m_message;
};

// The text with every control character shown escaped (\n, \r, \t, \xNN):
// names and messages from catalogues and drivers go into log lines,
// progress lines and script comments, where a raw line break would start a
// line of its own that could pass for one of the run's.
std::string ControlCharactersEscaped(const std::string& text);

// What the exception being handled says, for a handler that catches
// everything and must still log the cause: the text of a MorvaneError or
// any standard exception, the message of the environment's VQException
// (thrown as a pointer, which stays the thrower's business), an error code,
// or "an unknown exception". Call it only inside a catch block.
std::string CurrentExceptionText();

} // namespace Vqe
