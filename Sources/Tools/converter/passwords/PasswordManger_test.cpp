// The password manager over a driver with a known options file, and the
// password scripts checked by the shells that read them.
#include "passwords/PasswordManger.h"

#include "driver/Morvane.h"
#include "support/RecordingLog.h"

#include "cmdline/testing/ArgumentWords.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using morvane::testing::RecordingLog;

// A driver parsed from a command line, with the test's options file.
struct Driver {
    // Builds a whole run in a new folder: writes the options file, puts the folder's path in place
    // of "{dir}" in the switches, and parses the resulting command line. The folder is emptied
    // first, so a leftover of an earlier process with the same id cannot affect the test.
    explicit Driver(const std::string& ini, const std::string& switches = "")
    {
        folder = fs::path(::testing::TempDir()) / ("passwords-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::path file = folder / "morvane.ini";
        std::ofstream(file) << ini;
        // The options file holds passwords as plain text, so its mode is narrowed to the owner.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        std::string given = switches;
        // Only the first "{dir}" is replaced; 5 is the length of that placeholder.
        if (std::size_t at = given.find("{dir}"); at != std::string::npos)
            given.replace(at, 5, folder.string());
        line = "/SOURCE=Oracle /INI=" + file.string() + " " + given;
        // The words are a member declared before the driver, so they are destroyed after it and
        // the argv it was built from stays valid for its whole life.
        words = std::make_unique<morvane::testing::ArgumentWords>(line);
        driver = std::make_unique<Morvane>(words->argc(), words->argv());
        // A constructor cannot return the result, so it is kept for the tests to compare with 0.
        result = driver->SetParams();
    }
    ~Driver() { fs::remove_all(folder); }
    const PasswordManger& Manager() const { return *driver->GetPasswordManger(); }

    // Shared by all drivers of the process, so two that are alive in the same test, such as `d`
    // and `given`, get different folders.
    static inline int counter = 0;
    fs::path folder;
    std::string line;
    std::unique_ptr<morvane::testing::ArgumentWords> words;
    std::unique_ptr<Morvane> driver;
    int result = 0;
};

// Returns what the command writes to standard output; error output is included only when the
// command itself redirects it with 2>&1. The text is gathered until end of file, so its length is
// not bounded by the buffer.
std::string RunCommand(const std::string& command, int* status = nullptr)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int rc = ::pclose(pipe);
    // pclose gives a wait status, not an exit code. A command ended by a signal is reported as -1,
    // which no exit code can equal.
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return output;
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode returns the bytes as stored, which the comparison of the batch file's CR LF line
    // ends depends on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

mode_t ModeOf(const fs::path& path)
{
    // Zero-initialised, so a failed stat gives mode 0, which matches neither 0600 nor 0700 and
    // makes the comparison fail.
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask drops the file type bits and keeps the permissions together with the set-id and
    // sticky bits.
    return st.st_mode & 07777;
}

TEST(PasswordManger, SlotOrderOfTheInterface)
{
    // The writers call through the interface; its table must not move.
    struct Probe : IPasswordManger {
        // Each method returns its own digit in declaration order, so a moved slot shows up as the
        // wrong digit.
        Vqe::U8CString GetDestPassword(const char*) const override { return "1"; }
        Vqe::U8CString GetEnterpriseDBPassordScript() const override { return "2"; }
        Vqe::U8CString GetGreenplumPassordScript() const override { return "3"; }
        Vqe::U8CString GetNetezzaPassordScript() const override { return "4"; }
        Vqe::U8CString GetPostgreSQLPassordScript(const char*) const override { return "5"; }
        Vqe::U8CString GetVPostgresPassordScript() const override { return "6"; }
    } probe;
    using Slot = Vqe::U8CString (*)(const IPasswordManger*);
    // The first word of a polymorphic object is its table pointer under this ABI, and a method
    // takes its object as the first argument, which is why the entries can be called as plain
    // functions.
    void** table = *reinterpret_cast<void***>(&probe);
    // Two destructor entries come first under the Itanium ABI.
    for (int slot = 2; slot < 8; ++slot) {
        if (slot == 2 || slot == 6)
            continue;  // these take a section
        // With the two destructor entries in front, the digit is the slot less one: slot 3 must
        // return "2" and slot 7 must return "6".
        EXPECT_EQ(reinterpret_cast<Slot>(table[slot])(&probe), std::to_string(slot - 1)) << slot;
    }
    using SectionSlot = Vqe::U8CString (*)(const IPasswordManger*, const char*);
    // The two methods with a section are called through a type that has the extra argument, which
    // a call through Slot would leave undefined.
    EXPECT_EQ(reinterpret_cast<SectionSlot>(table[2])(&probe, "x"), "1");
    EXPECT_EQ(reinterpret_cast<SectionSlot>(table[6])(&probe, "x"), "5");
}

TEST(PasswordManger, CommandFilePreparation)
{
    // "^&" shows the order of the steps: the caret is doubled first, then "&" gets its own, which
    // makes "^^^&". Blanks, quotes and percent signs leave the plain-word path but have no escape,
    // so those rows stay the same.
    const std::pair<const char*, const char*> rows[] = {
        {"", ""},
        {"Plain_Word_42", "Plain_Word_42"},
        {"a&b", "a^&b"},
        {"a!b", "a^^!b"},
        {"^&", "^^^&"},
        {"two words", "two words"},
        {"<x>|y", "^<x^>^|y"},
        {"50% \"q\"", "50% \"q\""},
    };
    for (const auto& [password, expected] : rows)
        EXPECT_EQ(Passwords::PrepareForCommandFile(password), expected) << password;
}

TEST(PasswordManger, VersionRule)
{
    const std::pair<const char*, bool> rows[] = {
        {"8.1.3", true}, {"8.1", true}, {"7.4.2", true}, {"8.1.4", false}, {"8.1.4.0", false},
        {"9.0", false},  {"10", false}, {"9.6", false},  {"8.1.10", false},
    };
    for (const auto& [version, lower] : rows)
        EXPECT_EQ(Passwords::VersionLower(version, "8.1.4"), lower) << version;
}

TEST(PasswordManger, FragmentsBySectionAndVersion)
{
    // Created before the first driver, so the last check of this test covers the log of all of
    // them.
    RecordingLog log;
    const char* const base =
        "[postgre]\npwd=pg&pwd\n[postgrespro]\npwd=pro\n[enterprisedb]\npwd=edb\n"
        "[greenplum]\npwd=gp\n[vpostgres]\npwd=vp\n[netezza]\npwd=nz\n[empty]\nuser=u\n";
    // The empty row stands for an options file with no version set, which has to behave like a
    // recent one.
    const std::pair<const char*, const char*> versions[] = {
        {"8.1.3", " < password.info"}, {"8.1.4", ""}, {"9.0", ""}, {"", ""}};
    for (const auto& [version, fragment] : versions) {
        Driver d(std::string(base) + "[common]\ntarget_version=" + version + "\n");
        ASSERT_EQ(d.result, 0);
        const PasswordManger& m = d.Manager();
        EXPECT_EQ(m.GetPostgreSQLPassordScript(), fragment) << version;
        EXPECT_EQ(m.GetPostgreSQLPassordScript("postgrespro"), fragment) << version;
        EXPECT_EQ(m.GetEnterpriseDBPassordScript(), fragment) << version;
        EXPECT_EQ(m.GetGreenplumPassordScript(), fragment) << version;
        EXPECT_EQ(m.GetVPostgresPassordScript(), fragment) << version;
        // No password means no fragment, whatever the version.
        EXPECT_EQ(m.GetPostgreSQLPassordScript("empty"), "") << version;
        // The Netezza password never goes on the command line.
        EXPECT_EQ(m.GetNetezzaPassordScript(), "") << version;
    }
    Driver d(base);
    // The "&" of the stored password comes back with its caret, so this also shows that the
    // manager applies the command file escapes.
    EXPECT_EQ(d.Manager().GetDestPassword("postgre"), "pg^&pwd");
    EXPECT_EQ(d.Manager().GetDestPassword("postgrespro"), "pro");
    // The command line's password wins over the section's.
    Driver given(base, "/TP=cli!pw");
    EXPECT_EQ(given.Manager().GetDestPassword("postgre"), "cli^^!pw");
    // The unescaped password must not have reached the log from any of these drivers.
    EXPECT_EQ(log.sink().log.find("pg&pwd"), std::string::npos);
}

// Passwords that the shell and cmd.exe would each read something into.
const char* const kHostile[] = {
    "it's a \"test\" $HOME !! `id` $(touch pwned) \\n ; & | < > ^ % ( ) * ? ~ #",
    "'",
    "''\\'",
    "  leading and trailing  ",
    "caf\xc3\xa9-\xe8\xa1\xa8",
};

TEST(PasswordManger, ShellScriptSetsTheExactPassword)
{
    fs::path folder = fs::path(::testing::TempDir()) / ("pwsh-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::umask(022);  // the file must be owner-only whatever the mask
    for (const char* password : kHostile) {
        // Import system 2 stands for any value but 1, which selects the shell script.
        std::string path = Passwords::WritePasswordScript(folder.string(), 2, {"PGPASSWORD"}, password);
        ASSERT_EQ(path, (folder / "password_info.sh").string());
        EXPECT_EQ(ModeOf(path), 0700u);
        std::string text = ReadFile(path);
        // The password itself is given again at import, never kept here:
        // the file is the same whatever it is.
        EXPECT_EQ(text, Passwords::ShellPasswordScript({"PGPASSWORD"}));
        EXPECT_NE(text.find("export PGPASSWORD=\"$MORVANE_TARGET_PASSWORD\"\n"), std::string::npos) << text;
        // 13 is the length of the closing line with its newline, so nothing may follow it.
        EXPECT_EQ(text.substr(text.size() - 13), "# End script\n");
        int status = 0;
        // Needs shellcheck on the test machine. Its findings are sent to standard output so that
        // they become the message of a failed check.
        std::string lint = RunCommand("shellcheck -s sh -S warning '" + path + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << lint;
        // The password reaches the command through the environment and not as part of its text;
        // otherwise the shell that popen starts would interpret the quotes and dollar signs before
        // the script was tested.
        setenv("PWSH_PASSWORD", password, 1);
        for (const char* shell : {"sh", "bash"}) {
            // After -c and its text, the next argument becomes $0, which here is the script's
            // path. printf with %s adds no newline, so leading and trailing blanks of the password
            // are compared too.
            std::string value = RunCommand("MORVANE_TARGET_PASSWORD=\"$PWSH_PASSWORD\" " + std::string(shell) +
                                           " -c '. \"$0\" && printf %s \"$PGPASSWORD\"' '" + path + "'");
            EXPECT_EQ(value, password) << shell;
        }
        unsetenv("PWSH_PASSWORD");
        // The first password holds "$(touch pwned)". A shell that evaluated it would leave this
        // file behind, in the working directory or in the folder.
        EXPECT_FALSE(fs::exists("pwned"));
        EXPECT_FALSE(fs::exists(folder / "pwned"));
    }
    fs::remove_all(folder);
}

// Sourced by the general script, the password script ends it, naming the
// variable, when the variable is unset or empty: nothing connects without.
TEST(PasswordManger, ShellScriptStopsWithoutThePassword)
{
    fs::path folder = fs::path(::testing::TempDir()) / ("pwshu-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string path = Passwords::WritePasswordScript(folder.string(), 2, {"PGPASSWORD"}, "secret");
    ASSERT_FALSE(path.empty());
    // Unset and empty are different states for a shell. The script's test of "${...:-}" has to
    // catch both.
    for (const char* environment : {"env -u MORVANE_TARGET_PASSWORD", "MORVANE_TARGET_PASSWORD="}) {
        for (const char* shell : {"sh", "bash"}) {
            int status = 0;
            // The echo stands for the commands that would connect. As the script is sourced, its
            // exit ends the calling shell and the word is not printed.
            std::string said = RunCommand(std::string(environment) + " " + shell +
                                              " -c '. \"$0\"; echo connected' '" + path + "' 2>&1",
                                          &status);
            EXPECT_NE(status, 0) << environment << " " << shell;
            EXPECT_NE(said.find("MORVANE_TARGET_PASSWORD is not set"), std::string::npos) << said;
            EXPECT_EQ(said.find("connected"), std::string::npos) << said;
        }
    }
    fs::remove_all(folder);
}

TEST(PasswordManger, BatchScriptQuotesTheAssignment)
{
    // Whatever the password, the file names only the variable: its operators
    // and percent signs are text of the variable's value, not of the file.
    const std::string expected =
        "if not defined MORVANE_TARGET_PASSWORD (\r\n"
        "    echo MORVANE_TARGET_PASSWORD is not set: the import needs the target's password in it 1>&2\r\n"
        "    exit 1\r\n)\r\n"
        "SET \"PGPASSWORD=%MORVANE_TARGET_PASSWORD%\"\r\nrem End script\r\n";
    EXPECT_EQ(Passwords::BatchPasswordScript({"PGPASSWORD"}), expected);

    fs::path folder = fs::path(::testing::TempDir()) / ("pwbat-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // These passwords hold operators, quotes and a percent sign, and the file has to be byte for
    // byte the same for each of them.
    for (const char* password : {"plain", "a&b|c<d>e^f 50%", "x\"&y\"&z", "s&cret"}) {
        std::string path = Passwords::WritePasswordScript(folder.string(), 1, {"PGPASSWORD"}, password);
        ASSERT_EQ(path, (folder / "password_info.bat").string());
        EXPECT_EQ(ModeOf(path), 0600u);
        EXPECT_EQ(ReadFile(path), expected) << password;
    }
    // A line break cannot be carried by the variable's expansion: nothing is
    // written.
    std::string path = (folder / "password_info.bat").string();
    RecordingLog log;
    // The loop above has left a file at this path. It must go first, or the check that nothing was
    // written would find the old one.
    fs::remove(path);
    EXPECT_EQ(Passwords::WritePasswordScript(folder.string(), 1, {"PGPASSWORD"}, "a\nb"), "");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(log.sink().log.find("a\nb"), std::string::npos);
    fs::remove_all(folder);
}

TEST(PasswordManger, RedshiftScriptOfTheRun)
{
    RecordingLog log;
    // An empty password must leave both files out under either import system, so a wrong choice of
    // name would be noticed as well.
    for (const char* system : {"/IMPS=Windows", "/IMPS=UNIX"}) {
        Driver d("[Redshift]\npwd=\n", std::string("/DIR={dir} ") + system);
        ASSERT_EQ(d.result, 0);
        Passwords::CreateRedshiftPasswordScript(*d.driver);
        EXPECT_FALSE(fs::exists(d.folder / "password_info.sh"));
        EXPECT_FALSE(fs::exists(d.folder / "password_info.bat"));
    }
    {
        // The "$", the blank and the "!" would need quoting if the password were in the file. The
        // text must equal the plain template and hold no part of the password.
        Driver d("[Redshift]\npwd=rs$p w!\n", "/DIR={dir} /IMPS=UNIX");
        Passwords::CreateRedshiftPasswordScript(*d.driver);
        EXPECT_EQ(ReadFile(d.folder / "password_info.sh"), Passwords::ShellPasswordScript({"PGPASSWORD"}));
        EXPECT_EQ(ReadFile(d.folder / "password_info.sh").find("rs$p"), std::string::npos);
        EXPECT_EQ(ModeOf(d.folder / "password_info.sh"), 0700u);
    }
    {
        Driver d("[Redshift]\npwd=rs$p w!\n", "/DIR={dir} /IMPS=Windows");
        Passwords::CreateRedshiftPasswordScript(*d.driver);
        EXPECT_EQ(ReadFile(d.folder / "password_info.bat"), Passwords::BatchPasswordScript({"PGPASSWORD"}));
        EXPECT_EQ(ReadFile(d.folder / "password_info.bat").find("rs$p"), std::string::npos);
        EXPECT_EQ(ModeOf(d.folder / "password_info.bat"), 0600u);
    }
    {
        // A folder that cannot take the file: logged with the file name only.
        Driver d("[Redshift]\npwd=secret1\n", "/DIR={dir}/missing /IMPS=UNIX");
        Passwords::CreateRedshiftPasswordScript(*d.driver);
        // The failure has to be reported, so that the next check proves more than an empty log
        // would.
        EXPECT_NE(log.sink().log.find("Creating password file"), std::string::npos);
        EXPECT_EQ(log.sink().log.find("secret1"), std::string::npos);
    }
}

} // namespace
