// The converter's entry point: one run of the single driver, whose result
// becomes the exit status (0 done, 255 a failed step or the usage text, 254
// stopped passes); an error that escapes the run is logged and gives 1.
#include "driver/Morvane.h"

#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <libxml/parser.h>

#include <exception>
#include <string>

int main(int argc, char** argv)
{
    xmlInitParser();
    Morvane* driver = Morvane::GetInstance(argc, argv);
    int status = 0;
    try {
        status = driver->Make();
    } catch (const char* message) {
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "%s", message ? message : "");
        status = 1;
    } catch (const Vqe::U8CString& message) {
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "%s", message.c_str());
        status = 1;
    } catch (const std::exception& error) {
        const std::string text = std::string("Std exception: ") + error.what() + "\n";
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "%s", text.c_str());
        status = 1;
    } catch (...) {
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "Error: %s", Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(CProfilerWrapper::GetWatchPoint("MakeALL"));
        status = 1;
    }
    CLogWrapper::WriteLog("\n");
    driver->Destroy();
    xmlCleanupParser();
    return status;
}
