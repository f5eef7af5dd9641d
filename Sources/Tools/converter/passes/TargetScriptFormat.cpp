/*
 * Runs a generated script through the Artistic Style library and replaces it with the result. The
 * driver's method hands its session to the function in Passes, which reads the run option, picks
 * the style options by format and calls AStyleRun. The library works through two callbacks, one
 * that logs its messages and one that allocates the result, and that buffer is copied and released
 * here. A formatter failure ends in a log line and leaves the caller's script alone.
 */
#include "passes/TargetScriptFormat.h"

#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

#include <strings.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

// Artistic Style's library entry point, as the library exports it.
extern "C" char* AStyleMain(const char* sourceIn, const char* options, void (*error)(int, const char*),
                            char* (*allocate)(unsigned long));

namespace {

void AStyleError(int, const char* message)
{
    CLogWrapper::WriteTraceF("\nAn error occured during formatting target script: %s", message ? message : "");
}

// Null instead of bad_alloc keeps an allocation failure from throwing inside the library's call.
// The array form must stay, since FormatTargetScript frees the result with delete[].
char* AStyleAlloc(unsigned long size)
{
    return new (std::nothrow) char[size];
}

} // namespace

char* AStyleRun(const char* source, const char* options)
{
    try {
        return AStyleMain(source, options, AStyleError, AStyleAlloc);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        throw std::runtime_error("AStyle unknown SEH exception.");
    }
}

namespace Passes {

const char* AStyleOptions(int format)
{
    switch (format) {
    case kJava:
    case kJavaScript:
        return "--mode=java -A2tONYfpHxeW1yj";
    case kC:
        return "--mode=c -A1tONYfpHxeW1y";
    default:
        return "--mode=cs -A1tNYfpHxeW1yj";
    }
}

bool FormattingOn(const std::shared_ptr<IVQDBDatabaseSession>& session)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(session, "FORMAT_TARGET_SCRIPTS", value);
    // The comparison ignores case, so "NO" and "no" turn formatting off as well, while an empty
    // value leaves it on.
    return strcasecmp(value.c_str(), "No") != 0;
}

void FormatTargetScript(const std::shared_ptr<IVQDBDatabaseSession>& session, Vqe::U8CString& script, int format)
{
    if (!FormattingOn(session))
        return;
    char* formatted = nullptr;
    try {
        formatted = AStyleRun(script.c_str(), AStyleOptions(format));
    } catch (const std::exception&) {
        formatted = nullptr;
    }
    if (!formatted) {
        CLogWrapper::WriteTrace("\nTarget script formatting was failed. Result script is not formatted.\n");
        return;
    }
    std::string text(formatted);
    delete[] formatted;
    if (format == kJavaScript) {
        // The strict operators, when split by the formatter, are joined again: "a == = b" becomes
        // "a === b", and "a != = b" becomes "a !== b".
        text = ReplaceAll(std::move(text), "== =", "===");
        text = ReplaceAll(std::move(text), "!= =", "!==");
    }
    script = Vqe::U8CString(text);
    CLogWrapper::WriteTrace("\nTarget script was successfully formatted.\n");
}

} // namespace Passes

void Morvane::FormatTargetScript(Vqe::U8CString& script, int format)
{
    Passes::FormatTargetScript(m_spDatabaseSession, script, format);
}
