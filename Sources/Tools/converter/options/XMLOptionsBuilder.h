// The options document that the converter hands to its plug-ins, the
// stylesheets and the rules: every option of the option table with its ini
// section, name and current value, the run's project file, and the options
// that the options ini file added under keys the table does not know.
//
// One document per process: each build replaces the previous one. Values of
// secret options (passwords, keys) are written masked, because the document
// reaches stylesheets, traces and rule output.
#pragma once

#include "strings/U8CString.h"

class CXMLOptionsBuilder {
public:
    virtual ~CXMLOptionsBuilder() = default;

    // Rebuilds both documents; `project` (may be null) is the project text
    // written as the content of option 732. Returns 0.
    static long Build(const char* project);
    static const char* get_Xml() { return m_strXml.c_str(); }
    static const char* get_Errors() { return m_strErrors.c_str(); }
    // Forgets both documents. A run without a project reuses the document
    // built before it, so whatever starts a second run in the same process
    // (the tests do) must forget the first run's document.
    static void Clear()
    {
        m_strXml = Vqe::U8CString();
        m_strErrors = Vqe::U8CString();
    }

    // An option value or column name as the document writes it.
    static Vqe::U8CString EscapeValue(const Vqe::U8CString& value);

private:
    static Vqe::U8CString m_strXml;
    static Vqe::U8CString m_strErrors;
};
