// Writes the assessment definition file of a run's source DBMS: the built-in
// template with every leaf entry's complexity elements replaced by the one
// rating that applies to the run's target, saved as DB2.def, Oracle.def,
// MSSQL.def, Informix.def or SybaseASE.def.
#pragma once

#include "strings/U8CString.h"
#include "strings/u8string.h"
#include "xml/XmlNode.h"

#include <cstdint>

class DefinitionsFileManager {
public:
    DefinitionsFileManager(std::uint64_t sourceDbms, std::uint64_t sourceSubtype, Vqe::U8CString target,
                           Vqe::U8CString targetDatabase);

    bool IsSourceDBSupported() const;
    // The folder joined with the source's file name; empty when unsupported.
    Vqe::U8CString getDefFilePath(const Vqe::U8CString& folder) const;
    // 2 for an unsupported source, else ReWriteFile on getDefFilePath.
    int WriteFile(const Vqe::U8CString& folder);
    // 0 written; 1 the file could not be opened (error code and message set);
    // 2 nothing to write (the template is no definition document).
    int ReWriteFile(const Vqe::U8CString& path);
    // The formatted template; empty when the text is not a definition document.
    Vqe::U8CString formatDefFile(const Vqe::U8CString& text);
    bool IsTargetDBSupported() const { return m_targetSupported; }
    std::uint32_t GetErrorCode() const { return m_errorCode; }
    Vqe::U8CString GetErrorMessage() const { return m_errorMessage; }
    void setDefaultFileResPath();

    void addComplexity(Vqe::XmlNode container, const Vqe::U8CString& target);
    Vqe::u8string getComplexity(Vqe::XmlNode first, const Vqe::u8string& name);
    void removeChild(Vqe::XmlNode entry);

    // The rating text for "no element names the target".
    static constexpr const char* kNotSupported = "Don't support target";

private:
    // secondWalk: the walk made for the target database of a dbComplexity
    // element; it skips such elements, so it cannot start itself again.
    Vqe::u8string getComplexity(Vqe::XmlNode first, const Vqe::u8string& name, bool secondWalk);

    std::uint64_t m_sourceDbms;
    std::uint64_t m_sourceSubtype;
    Vqe::U8CString m_target;
    Vqe::U8CString m_targetDatabase;
    std::int32_t m_templateNumber = 0;
    bool m_targetSupported = false;
    std::uint32_t m_errorCode = 0;
    Vqe::U8CString m_errorMessage;
};
