// The launcher's command line and the base of the two launcher kinds: the
// switch table, the parse into the process-wide variables map that every
// launcher class reads, the set-up after it (trace file, event channel), and
// the factory that picks the launcher by the target DBMS name.
#pragma once

#include <boost/program_options.hpp>

#include "strings/U8CString.h"
#include "strings/VQEstring.h"

namespace Vqa {

class IMigrationLauncher {
public:
    virtual ~IMigrationLauncher() = default;
    // 0 when ready; any other value becomes the exit code.
    virtual int Init(Vqe::VQEstring title) = 0;
    virtual int Make() = 0;

    // Sends the final import event, then closes the report data.
    void FinishWork();

    // What the command line asks for: a run, the help text alone (/HELP,
    // /?), or nothing because it could not be read (the error and the help
    // are printed).
    enum class Start { Run, Help, BadCommandLine };
    static Start InitLauncher(int argc, char** argv);
    // A new launcher (the caller owns it), chosen by switch D.
    static IMigrationLauncher* Factory(int argc, char** argv);

    // The value of a switch as UTF-8 text; a switch that is not in the map
    // raises the options library's value-cast error.
    static Vqe::U8CString Value(const char* name);
    static bool Has(const char* name);
    // The switch list, as "/HELP" and a failed parse print it.
    static const boost::program_options::options_description& Switches();

    static boost::program_options::variables_map m_variableMap;
    static Vqe::U8CString m_strTrc;
};

// The script path of a BAT value, byte for byte as given (a backslash or
// a double quote is part of a Linux file's name); and its folder (before
// the last slash, empty without one).
Vqe::U8CString NormalizeScriptPath(const Vqe::U8CString& value);
Vqe::U8CString ScriptFolder(const Vqe::U8CString& scriptPath);
// The work folder: CF when given, else the script folder, else the current
// directory.
Vqe::U8CString WorkFolder(const Vqe::U8CString& scriptFolder);
// The EVENTPORT value as a port, read as stoul reads it. A value without
// digits, or one above 65535, raises a standard error.
std::uint16_t ParseEventPort(const std::string& text);

} // namespace Vqa
