/*
 * Supplies the target password in two ways: as text and fragments for the generated command lines,
 * and as a small script that sets client variables at import. The manager's methods read the
 * section's login from the driver on each call; PsqlFragment then decides by password and target
 * version whether a psql command needs a redirect. The script path goes through
 * WritePasswordScript, which picks the Windows or shell text and writes the file. The password
 * decides there whether a file is written, but it does not enter the text.
 */
#include "passwords/PasswordManger.h"

#include "ddl/files/ScriptDialect.h"
#include "ddl/files/ScriptText.h"
#include "interfaces/IMorvaneInternal.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr short kImportSystemWindows = 1;

// An empty text counts as plain, so PrepareForCommandFile hands it back unchanged. Bytes outside
// ASCII fail the test and take the escaping path, which leaves them as they are.
bool IsPlainWord(const std::string& text)
{
    for (unsigned char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Components of a dotted version; a component that does not start with a
// digit counts as 0, as a missing one does.
std::vector<unsigned long> VersionParts(const std::string& version)
{
    std::vector<unsigned long> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = version.find('.', start);
        std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // strtoul stops at the first character that is no digit, so "4beta" counts as 4. Testing
        // the first character beforehand keeps it from accepting a sign or leading blanks.
        parts.push_back(!part.empty() && part[0] >= '0' && part[0] <= '9' ? std::strtoul(part.c_str(), nullptr, 10) : 0);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

} // namespace

namespace Passwords {

std::string PrepareForCommandFile(const std::string& password)
{
    if (IsPlainWord(password))
        return password;
    std::string text = password;
    text = ReplaceAll(text, "^", "^^");
    // This has to follow the caret step: the two carets put before "!" would otherwise be doubled
    // to four. "a!b" becomes "a^^!b".
    text = ReplaceAll(text, "!", "^^!");
    text = ReplaceAll(text, "&", "^&");
    text = ReplaceAll(text, "<", "^<");
    text = ReplaceAll(text, ">", "^>");
    text = ReplaceAll(text, "|", "^|");
    return text;
}

bool VersionLower(const std::string& version, const std::string& reference)
{
    std::vector<unsigned long> a = VersionParts(version), b = VersionParts(reference);
    std::size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    return a < b;
}

std::string ShellPasswordScript(const std::vector<std::string>& variables)
{
    // The script is sourced by morvane_all.sh, so its exit ends the import:
    // trying the target without the password would only fail later, table
    // by table, or reach a login that takes none.
    std::string text = std::string("if [ -z \"${") + kImportPasswordVariable + ":-}\" ]; then\n" +
                       "    echo \"" + kImportPasswordVariable +
                       " is not set: the import needs the target's password in it\" >&2\n" +
                       "    exit 1\nfi\n";
    // The variable is expanded inside double quotes, so the shell neither splits its value at
    // blanks nor reads it again as code.
    for (const std::string& name : variables)
        text += "export " + name + "=\"$" + kImportPasswordVariable + "\"\n";
    return text + "# End script\n";
}

std::string BatchPasswordScript(const std::vector<std::string>& variables)
{
    // The password file alone of the command files has CR LF line ends. The
    // value is expanded once, inside the quotes of the SET, so its operators
    // and percent signs stay text.
    std::string text = std::string("if not defined ") + kImportPasswordVariable + " (\r\n" + "    echo " +
                       kImportPasswordVariable + " is not set: the import needs the target's password in it 1>&2\r\n" +
                       "    exit 1\r\n)\r\n";
    for (const std::string& name : variables)
        text += "SET \"" + name + "=%" + kImportPasswordVariable + "%\"\r\n";
    return text + "rem End script\r\n";
}

std::string WritePasswordScript(const std::string& dir, short importSystem,
                                const std::vector<std::string>& variables, const std::string& password)
{
    if (password.empty())
        return {};
    const bool windows = importSystem == kImportSystemWindows;
    const char* fileName = windows ? DDL::kBatchPasswordFile : DDL::kShellPasswordFile;
    std::string path = Vqe::CreatePath(Vqe::U8CString(dir), Vqe::U8CString(fileName)).str();
    // The explicit length 3 keeps the NUL in the set of characters; built from a plain C string,
    // the set would end after CR and LF.
    if (windows && password.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        // cmd.exe's expansion of the variable cannot carry these in a SET line.
        CLogWrapper::WriteLog(("\nCreating password file " + path + ": the password holds a line break").c_str());
        return {};
    }
    std::string text = windows ? BatchPasswordScript(variables) : ShellPasswordScript(variables);
    // The shell script also gets the execute bit for its owner, the batch file only read and
    // write.
    if (!DDL::WriteWholeFile(path, text, windows ? 0600 : 0700)) {
        CLogWrapper::WriteLog(("\nCreating password file " + path + ": " + std::strerror(errno)).c_str());
        return {};
    }
    return path;
}

void CreateRedshiftPasswordScript(IMorvaneInternal& morvane)
{
    std::shared_ptr<PasswordManger> manager = morvane.GetPasswordManger();
    // A run without a manager gets a temporary one. That gives the same answer, because a manager
    // holds nothing but the driver pointer.
    Vqe::U8CString password = manager ? manager->GetRawPassword("Redshift") : PasswordManger(&morvane).GetRawPassword("Redshift");
    WritePasswordScript(morvane.GetDir(), morvane.GetImportSystem(), {"PGPASSWORD"}, password.str());
}

} // namespace Passwords

Vqe::U8CString PasswordManger::GetRawPassword(const char* section) const
{
    Vqe::U8CString database, user, password;
    // The driver fills all three values in one call; database and user are needed here only as
    // places to put them.
    m_morvane->GetTargetDBLoginInfo(section, database, user, password);
    return password;
}

Vqe::U8CString PasswordManger::GetDestPassword(const char* section) const
{
    return Passwords::PrepareForCommandFile(GetRawPassword(section).str());
}

Vqe::U8CString PasswordManger::PsqlFragment(const char* section) const
{
    // Without a password there is nothing to redirect, so the version is not even looked up.
    if (GetDestPassword(section).IsEmpty())
        return {};
    std::string version = m_morvane->GetIniValueString("common", "target_version").str();
    // An unset target version is treated like a recent one and gives no fragment. "8.1.3" gives
    // the redirect, "8.1.4" and "9.0" do not.
    if (!version.empty() && Passwords::VersionLower(version, "8.1.4"))
        return " < password.info";
    return {};
}

Vqe::U8CString PasswordManger::GetEnterpriseDBPassordScript() const { return PsqlFragment("enterprisedb"); }
Vqe::U8CString PasswordManger::GetGreenplumPassordScript() const { return PsqlFragment("greenplum"); }
Vqe::U8CString PasswordManger::GetVPostgresPassordScript() const { return PsqlFragment("vpostgres"); }

Vqe::U8CString PasswordManger::GetPostgreSQLPassordScript(const char* section) const
{
    // Null selects the default section; a caller with its own section, such as "postgrespro", has
    // that section's password decide.
    return PsqlFragment(section ? section : "postgre");
}

Vqe::U8CString PasswordManger::GetNetezzaPassordScript() const { return {}; }
