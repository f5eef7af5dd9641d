// Every test of this program starts with the process-wide option table and
// defaults as the program had them before it, and leaves them so.
//
// Many tests run the driver's settings step in process (SetParams), which
// reads the options file into the option table and fills the defaults set
// every typed read falls back to, as a run does once per process. Run as
// one process, the next test would inherit that run's options: the
// multi-threaded export, for one, then takes the table DDL through a
// converter it never set up. ctest hides it by giving each test its own
// process; this listener gives each test the state of its own process in a
// whole run too.
#include "options/XMLOptionsBuilder.h"
#include "testing/OptionTableScope.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class OptionStatePerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_scope.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        m_scope.reset();
        CXMLOptionsBuilder::Clear();
    }

private:
    std::optional<OptionTableScope> m_scope;
};

[[maybe_unused]] const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OptionStatePerTest);
    return true;
}();

} // namespace
