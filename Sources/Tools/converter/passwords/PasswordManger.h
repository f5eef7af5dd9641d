// The run's one password manager. It keeps no state of its own: every call
// reads the driver's current settings, so a password given on the command
// line after construction is still the one used.
#pragma once

#include "passwords/IPasswordManger.h"

#include <string>
#include <vector>

class IMorvaneInternal;

class PasswordManger : public IPasswordManger {
public:
    explicit PasswordManger(IMorvaneInternal* morvane) : m_morvane(morvane) {}

    Vqe::U8CString GetDestPassword(const char* section) const override;
    Vqe::U8CString GetEnterpriseDBPassordScript() const override;
    Vqe::U8CString GetGreenplumPassordScript() const override;
    // Always empty: a password on the nzsql command line is visible to every
    // user of the machine, so the Netezza tools take NZ_PASSWORD from the
    // password script instead.
    Vqe::U8CString GetNetezzaPassordScript() const override;
    Vqe::U8CString GetPostgreSQLPassordScript(const char* section = nullptr) const override;
    Vqe::U8CString GetVPostgresPassordScript() const override;

    // The password of the section as it is stored, for the password scripts.
    Vqe::U8CString GetRawPassword(const char* section) const;

private:
    Vqe::U8CString PsqlFragment(const char* section) const;

    IMorvaneInternal* m_morvane;  // not owned
};

namespace Passwords {

// Caret escapes for a command line of the Windows command interpreter:
// ^ ! & < > | each get their caret, ^ first so inserted carets stay single.
std::string PrepareForCommandFile(const std::string& password);

// True when `version` (dot-separated numbers, a missing component counting
// as 0) is lower than `reference`.
bool VersionLower(const std::string& version, const std::string& reference);

// The environment variable that the password scripts read at import: the
// same one the converter takes the target's password from, so the password
// is given again, never kept in the output folder.
inline constexpr const char* kImportPasswordVariable = "MORVANE_TARGET_PASSWORD";

// The text of password_info.sh or password_info.bat that sets each of the
// variables to the value of MORVANE_TARGET_PASSWORD at import, and ends
// the import with 1, naming the variable, when it is unset or empty. No
// password is in the text.
std::string ShellPasswordScript(const std::vector<std::string>& variables);
std::string BatchPasswordScript(const std::vector<std::string>& variables);

// Writes the password script of the import system (1 Windows, else Unix)
// into `dir`, whole and readable by its owner alone. Nothing is written for
// an empty password (the run's scripts then connect without one), nor, for
// Windows, for one that a command file's variable cannot carry. Returns the path written, empty when nothing was; a
// failure is logged with the file's name only.
std::string WritePasswordScript(const std::string& dir, short importSystem,
                                const std::vector<std::string>& variables, const std::string& password);

// The Redshift password script: PGPASSWORD from the section "Redshift".
void CreateRedshiftPasswordScript(IMorvaneInternal& morvane);

} // namespace Passwords
