#include "runtime/errors/MorvaneError.h"

#include "buffers/VQException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The one log line a failure becomes: parts from catalogues and drivers
// cannot break it or forge another line.
TEST(MorvaneError, TheTextIsOneLineNamingTheObjectTheStepAndTheCause)
{
    struct Case {
        const char* object;
        const char* operation;
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {"public.orders", "running its query", "ERROR: permission denied for table orders",
         "public.orders: running its query failed: ERROR: permission denied for table orders"},
        {"s.t", "exporting the rows", "FATAL: terminating connection;\nThe connection has been lost\n",
         "s.t: exporting the rows failed: FATAL: terminating connection;\\nThe connection has been lost"},
        {"a\nError: forged", "reading", "x\r\ty\x01\x7f", "a\\nError: forged: reading failed: x\\r\\ty\\x01\\x7f"},
        {"", "preparing the list of tables", "", "preparing the list of tables failed"},
        {"t", "", "why", "t: the operation failed: why"},
    };
    for (const Case& c : cases) {
        const Vqe::MorvaneError error(c.object, c.operation, c.message);
        EXPECT_STREQ(error.what(), c.text);
        EXPECT_EQ(error.object(), c.object);
        EXPECT_EQ(error.message(), c.message);
    }
}

// A handler that catches everything still logs what it caught.
TEST(MorvaneError, TheCurrentExceptionIsDescribedWhateverWasThrown)
{
    struct Case {
        std::function<void()> raise;
        const char* text;
    };
    Vqe::VQException kept(-995, "cannot open x", __FILE__, __LINE__);
    const Case cases[] = {
        {[] { throw Vqe::MorvaneError("t", "exporting the rows", "gone"); }, "t: exporting the rows failed: gone"},
        {[] { throw std::runtime_error("line one\nline two"); }, "line one\\nline two"},
        {[&kept] { throw &kept; }, "cannot open x"},
        {[] { throw Vqe::VQException(-999, "cannot read y", __FILE__, __LINE__); }, "cannot read y"},
        {[] { throw -1; }, "error code -1"},
        {[] { throw "plain text"; }, "plain text"},
        {[] { throw std::string("a string"); }, "a string"},
        {[] { throw 2.5; }, "an unknown exception"},
    };
    for (const Case& c : cases) {
        std::string text = "(nothing caught)";
        try {
            c.raise();
        } catch (...) {
            text = Vqe::CurrentExceptionText();
        }
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
