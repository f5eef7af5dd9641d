// Keeps the process-wide option table and defaults as a test found them.
//
// Tests that read an options file of their own fill g_INIOptionsDefaultMap
// and, through it, the defaults set (GetDefaultsValues) that every typed
// read falls back to; every later test in the same process reads both: a
// fixture that leaves them changed makes the next test run with another
// run's option rows and defaults (ctest hides that by giving each test its
// own process). Hold one of these for the fixture's life; the table is put
// back when it goes, and the defaults set is emptied again when it was
// empty, or else filled afresh from the table put back.
#pragma once

#include "defaults/DefaultValues.h"
#include "interfaces/IVQDBOptionSet.h"
#include "reader/OptionDefaultValues.h"

#include <deque>
#include <utility>

class OptionTableScope {
public:
    OptionTableScope() : m_saved(g_INIOptionsDefaultMap.options), m_defaultsWereEmpty(GetDefaultsValues()->IsEmpty()) {}
    ~OptionTableScope()
    {
        g_INIOptionsDefaultMap.options = std::move(m_saved);
        ForgetDefaults();
        if (!m_defaultsWereEmpty && !g_INIOptionsDefaultMap.options.empty())
            FillDefaults();
    }
    OptionTableScope(const OptionTableScope&) = delete;
    OptionTableScope& operator=(const OptionTableScope&) = delete;

private:
    std::deque<VQOptionInfo> m_saved;
    bool m_defaultsWereEmpty;
};
