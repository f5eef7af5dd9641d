// Keeps the process-wide option table as a test found it.
//
// Tests that read an options file of their own fill g_INIOptionsDefaultMap,
// which every later test in the same process reads: a fixture that empties
// it and leaves it empty makes the next test run with no option rows at all
// (ctest hides that by giving each test its own process). Hold one of these
// for the fixture's life; the table is put back when it goes.
#pragma once

#include "reader/OptionDefaultValues.h"

#include <deque>
#include <utility>

class OptionTableScope {
public:
    OptionTableScope() : m_saved(g_INIOptionsDefaultMap.options) {}
    ~OptionTableScope() { g_INIOptionsDefaultMap.options = std::move(m_saved); }
    OptionTableScope(const OptionTableScope&) = delete;
    OptionTableScope& operator=(const OptionTableScope&) = delete;

private:
    std::deque<VQOptionInfo> m_saved;
};
