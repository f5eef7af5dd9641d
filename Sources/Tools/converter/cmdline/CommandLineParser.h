// CVQCommandLineParser: the converter's command line as a table of switch
// values. It knows nothing of what the switches mean; it checks every name
// against a fixed permit table and refuses unknown and repeated switches.
//
// The syntax binds every composer of a command line (the wizard, nested
// conversions started by the stylesheets):
//   /NAME            the switch given without a value
//   /NAME=value      an unquoted value runs to the end, or to a "/" that
//                    follows a blank somewhere earlier in the value
//   /NAME="a value"  a quoted value runs to its closing quote
// Blanks may surround the "=". Names compare without regard to case.
//
// A value slot is null (not given), kEmptyString (given without a value, or
// with an empty one) or a copy the parser owns. Returned pointers stay valid
// and unchanged for the parser's lifetime. Lines, names and values may be of
// any length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CVQCommandLineParser {
public:
    // The one empty value that every switch given without a value points to;
    // never freed.
    static char kEmptyString[1];

    // Joins the arguments after the program name, each after one blank, as
    // they are: no quotes added or removed. Does not parse.
    CVQCommandLineParser(int argc, char** argv, const char* const* permit);
    ~CVQCommandLineParser();
    CVQCommandLineParser(const CVQCommandLineParser&) = delete;
    CVQCommandLineParser& operator=(const CVQCommandLineParser&) = delete;

    // 0, or -1 at the first error with GetErrorText naming it. Values stored
    // before the error stay stored.
    int Parse();

    // Null when the name is not permitted or the switch was not given.
    char* GetValue(const char* name) const;
    // Records a value as if the switch had been given: -1 (nothing changed)
    // for a name not permitted or a switch that already has a value.
    int SetValue(const char* name, const char* value);
    // The slot of the name (with its slash, any case), or -1.
    int GetParamIndex(const char* name) const;
    bool IsParamExist(const char* name) const { return GetParamIndex(name) >= 0; }

    const char* GetErrorText() const { return m_error.c_str(); }
    const std::string& GetCommandLine() const { return m_commandLine; }

    // The given switches in permit-table order, each " %s" or " %s=%s". With
    // masked set, the value of /P, /TP and of every switch whose name says it
    // holds a secret is written as "*****", so the copy may go to a log.
    std::string GetComposedCommandLine(bool masked) const;
    // Whether the composed copy masks the switch's value.
    static bool IsSecretSwitch(const char* name);

    std::size_t GetParamCount() const { return m_permit.size(); }
    const char* GetParamName(std::size_t index) const { return m_permit[index]; }

private:
    int Store(int index, const std::string& name, const std::string& value);

    std::vector<const char*> m_permit;
    std::vector<char*> m_values;  // one per permitted name
    std::string m_commandLine;
    std::string m_error;
};
