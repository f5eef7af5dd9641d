// CVQCommandLineParser: the converter's command line as a table of switch
// values. It knows nothing of what the switches mean; it checks every name
// against a fixed permit table and refuses unknown and repeated switches.
//
// The parser works on the arguments as the program got them: an argument
// that begins with "/" is one switch, and its value is never split again,
// whatever it holds (a password with " /" in it stays one value).
//   /NAME            the switch given without a value
//   /NAME=value      the value is the rest of the argument
//   /NAME="a value"  a quoted value ends at its closing quote; "" inside
//                    stands for one quote (as the wizard writes paths)
//   /?               the same as /HELP
// An argument that does not begin with "/" continues the value of the
// switch before it, after one blank: "/SOURCE=Pascal" "FRM" is the value
// "Pascal FRM", and "/DIR" "=" "out" (blanks around the "=") is "out".
// Names compare without regard to case.
//
// No error text ever holds a value: only the name of the switch, so a
// mistyped line cannot print a password to a log or a wizard pane.
//
// A value slot is null (not given), kEmptyString (given without a value, or
// with an empty one) or a copy the parser owns. Returned pointers stay valid
// and unchanged for the parser's lifetime. Names and values may be of any
// length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CVQCommandLineParser {
public:
    // The one empty value that every switch given without a value points to;
    // never freed.
    static char kEmptyString[1];

    // Copies the arguments after the program name as they are. Does not
    // parse.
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
    // The arguments joined by blanks, for display only (never parsed).
    const std::string& GetCommandLine() const { return m_commandLine; }

    // Overwrites, in the process's own argument vector, the values of the
    // secret switches (/P, /TP and the continuation arguments of their
    // values) with "x", as database clients do, so that the process list
    // stops showing them. Returns whether any secret value was found.
    static bool HideSecretArguments(int argc, char** argv);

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
    std::vector<std::string> m_arguments;
    std::string m_commandLine;
    std::string m_error;
};
