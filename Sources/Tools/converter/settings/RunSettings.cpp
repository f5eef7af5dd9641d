// SetParams: the command line, the options ini file and the built-in
// defaults turned into the driver's run settings, step by step. A setting
// comes from its switch when the switch has a value, else from its ini key,
// else it keeps the constructor's default. Messages written here go through
// the plain log calls, which keep them until the log file opens: this step
// runs before there is a log.
#include "settings/RunSettings.h"

#include "cmdline/CommandLineParser.h"
#include "database/VQDBDatabaseInfo.h"
#include "dbms/DbInfoAccessors.h"
#include "files/File.h"
#include "files/LegacyFiles.h"
#include "files/Path.h"
#include "output/OutputPaths.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "texthelpers/StringHelpers.h"
#include "values/OptionValueLists.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The folder every run creates under the user's home folder.
constexpr const char* kPerUserFolder = "Velmora/Morvane 10/";

// Compares without regard to case. A null is equal to nothing, not even another null, so callers
// can pass the value of an absent switch straight in.
bool Equal(const char* a, const char* b)
{
    return a && b && strcasecmp(a, b) == 0;
}

// False for null and for empty text alike. Steps that must tell "not given" from "given empty",
// such as those for /P and /IMPORD, test the pointer instead.
bool NonEmpty(const char* value)
{
    return value && *value;
}

// A line for the log that the plain call keeps until the log opens.
void KeptLog(const std::string& text)
{
    CLogWrapper::WriteLog(text.c_str());
}

// The escape forms of a delimiter or replacement text resolved (\\ \r \n
// \t 0xHH); the result is never longer than the text.
std::string Unescape(const char* text)
{
    // One byte more than the text leaves room for the closing zero; as the result is never longer,
    // getstr_from_str cannot run past the buffer.
    std::string buffer(std::strlen(text) + 1, '\0');
    getstr_from_str(text, buffer.data());
    // Resolved escapes leave unused bytes at the end, so the string is cut at its first zero: the
    // two characters \t become one.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// One delimiter of the shared record: its characters, its text form as the
// user wrote it, its length. The record's buffers are part of the layout
// the export library reads, so a text that does not fit is refused rather
// than cut: a cut delimiter would split the data files differently from
// what the user asked.
bool SetDelimiter(char* characters, char* textForm, int& length, const std::string& value, const char* written,
                  const char* what)
{
    // The size of the column buffer is the limit for the characters and for the text form alike,
    // with the closing zero counted in.
    constexpr std::size_t size = sizeof(StrColDelimiter::m_colDelimiter);
    // Both lengths are tested before anything is copied, so a refused delimiter leaves the record
    // as it was. The written form can be the longer one: 0x09 takes four characters as text and
    // one as a delimiter.
    if (value.size() >= size || std::strlen(written) >= size) {
        KeptLog(std::string("\nWarning! The ") + what + " delimiter is longer than " + std::to_string(size - 1) +
                " characters; the default is kept.\n");
        return false;
    }
    std::memcpy(characters, value.c_str(), value.size() + 1);
    std::memcpy(textForm, written, std::strlen(written) + 1);
    // The length counts resolved characters, not written ones: a tab written as \t gives 1.
    length = static_cast<int>(value.size());
    return true;
}

// Puts a built-in delimiter into the record. Characters and text form get the same character, so a
// tab stands in the text form as itself and not as an escape.
void SetOneCharacter(char* characters, char* textForm, int& length, char c)
{
    characters[0] = textForm[0] = c;
    characters[1] = textForm[1] = '\0';
    length = 1;
}

// One word of /TPROD with the DBMS it belongs to and the subtype it sets. An empty displayPrefix
// means the subtype table's text alone; a null one means the fixed name "IBM DB2", with no look
// into that table.
struct ProductRow {
    const char* word;
    std::int64_t type;
    std::int64_t subType;
    const char* displayPrefix;  // before the subtype table's text
};

// The products of /TPROD. Their display names are the texts of the target
// subtype table, so the wizard and the converter name them alike.
constexpr ProductRow kProducts[] = {
    {"DB2LUW", VQDB_DB_DB2, 0, nullptr},
    {"DB2zOS", VQDB_DB_DB2, 1, "IBM DB2 "},
    {"DB2iSeries", VQDB_DB_DB2, 2, "IBM DB2 "},
    {"SybaseASE", VQDB_DB_SYBASE, 1, ""},
    {"SybaseASA", VQDB_DB_SYBASE, 2, ""},
    {"SybaseIQ", VQDB_DB_SYBASE, 3, ""},
    {"AmazonAuroraMySQL", VQDB_DB_MySQL, 0, ""},
    {"MariaDB", VQDB_DB_MySQL, 1, ""},
    {"GoogleCloudSQLforMySQL", VQDB_DB_MySQL, 2, ""},
    {"AmazonAuroraPostgreSQL", VQDB_DB_POSTGRESQL, 0, ""},
    {"GoogleCloudSQLforPostgreSQL", VQDB_DB_POSTGRESQL, 1, ""},
    {"MSAZURESQL", VQDB_DB_MSSQL, 0, ""},
    {"MSAZURESQLWAREHOUSE", VQDB_DB_MSSQL, 1, ""},
    {"GoogleCloudSQLforMSSQL", VQDB_DB_MSSQL, 2, ""},
};

// Finds a product's label in the target subtype list without regard to case. A word the list does
// not hold gives an empty text, not null, so the caller can append the result directly.
const char* SubTypeText(const char* word)
{
    const _OPTION_VALID_VALUE* first = nullptr;
    int count = Vqo::GetDefaultValues("g_TargetDBSubType", first);
    for (int i = 0; i < count; ++i)
        if (strcasecmp(first[i].text, word) == 0)
            return first[i].label;
    return "";
}

// objectType is the index into the driver's m_objectSelections. templateApplies says whether the
// common pattern of /O stands in when the object's own switch is missing.
struct PatternRow {
    const char* name;
    int objectType;
    bool templateApplies;
};

// The object patterns by switch. "/EV" is not a permitted switch, so the
// Event pattern is never filled from the command line.
constexpr PatternRow kPatterns[] = {
    {"/T", 0, true},   {"/V", 2, true},   {"/SP", 6, true},  {"/FN", 7, true},
    {"/TG", 8, true},  {"/PKG", 9, true}, {"/UA", 4, false}, {"/SQ", 5, true},
    {"/SN", 3, true},  {"/UDF", 12, true}, {"/EX", 15, false}, {"/EV", 16, false},
};

// The position is the format's number, since LineFeedAndFormat casts the index to KRV_OUT. The
// order must therefore stay that of the enumeration, and the loop there runs over these eight.
constexpr const char* kFormatWords[] = {"CSV", "FIX", "TAB", "AUTO", "INS", "XML", "BTR", "IXF"};
// The order's code is the position plus one, so "Clean" is 1 and "Replication" is 4. Reordering
// the words would change the codes stored in m_importOrder.
constexpr const char* kImportOrders[] = {"Clean", "Fast", "Ready", "Replication"};

// Text after the last slash. A path without a slash comes back whole, and one that ends in a slash
// gives an empty text.
Vqe::U8CString LastComponent(const Vqe::U8CString& path)
{
    const std::string& text = path.str();
    std::size_t slash = text.find_last_of('/');
    return Vqe::U8CString(slash == std::string::npos ? text : text.substr(slash + 1));
}

} // namespace

// ---- readers ----

std::optional<std::uint64_t> RunSettings::ReadUnsigned(const char* text)
{
    // Reads a number with an optional sign at the very start of the text. Nothing comes back for
    // null, leading blanks or text without a digit, so callers keep their default. What follows
    // the digits is ignored: "100x" gives 100.
    if (!text)
        return std::nullopt;
    const char* p = text;
    if (*p == '-' || *p == '+')
        ++p;
    // strtoull answers 0 for text without digits; this test keeps such text apart from a real 0.
    if (*p < '0' || *p > '9')
        return std::nullopt;
    // A minus sign wraps round in the unsigned result, and the callers' cast to a signed long
    // turns it back: "-5" arrives there as -5.
    unsigned long long value = std::strtoull(text, nullptr, 10);
    return static_cast<std::uint64_t>(value);
}

// Takes the whole number at the start of the trimmed text and answers 3 when there is none or it
// does not fit an int. " 5x " gives 5, while "Yes", "-" and an empty text give 3.
int RunSettings::ReadTraceLevel(const Vqe::U8CString& text)
{
    std::string level = text.str();
    std::size_t first = level.find_first_not_of(" \t\r\n");
    std::size_t last = level.find_last_not_of(" \t\r\n");
    // For empty or blank text find_first_not_of gives npos; without this case substr would throw.
    level = first == std::string::npos ? std::string() : level.substr(first, last - first + 1);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < level.size() && level[pos] == '-') {
        negative = true;
        ++pos;
    }
    std::size_t digits = pos;
    long long value = 0;
    while (pos < level.size() && level[pos] >= '0' && level[pos] <= '9') {
        value = value * 10 + (level[pos] - '0');
        // The bound is one above INT_MAX so that the digits of INT_MIN can pass before their sign
        // is applied; the positive 2147483648 is caught by the range test further down. Stopping
        // inside the loop also keeps value from overflowing on long input.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 3;
        ++pos;
    }
    if (pos == digits)
        return 3;
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return 3;
    return static_cast<int>(value);
}

// Turns a size such as "10M" into bytes: 10 times 1048576 is 10485760. An empty text gives 0, and
// a number without a unit letter is taken as bytes.
long RunSettings::ReadPartSize(const Vqe::U8CString& text)
{
    if (text.IsEmpty())
        return 0;
    // The number is cut to 32 bits before it is multiplied, so even with the factor for G the
    // product stays within a 64-bit long.
    long size = static_cast<std::int32_t>(std::strtoll(text.c_str(), nullptr, 10));
    const std::string& t = text.str();
    // A unit letter counts wherever it stands, and G is looked for first, then M, then K. "2 GB"
    // is therefore a size in G; the B has no meaning of its own.
    if (t.find_first_of("Gg") != std::string::npos)
        size *= 1L << 30;
    else if (t.find_first_of("Mm") != std::string::npos)
        size *= 1L << 20;
    else if (t.find_first_of("Kk") != std::string::npos)
        size *= 1L << 10;
    return size;
}

// A switch given without a value counts as absent here, and the ini key is asked. Steps in which
// an empty switch must win read the switch themselves.
Vqe::U8CString RunSettings::SwitchOrIni(const char* name, const char* section, const char* key) const
{
    const char* value = Switch(name);
    if (NonEmpty(value))
        return Vqe::U8CString(value);
    return Ini(section, key);
}

// ---- the steps ----

void RunSettings::PerUserFolder()
{
    Vqe::U8CString folder = Vqe::VQGetUserProfileDir();
    // Without a home folder the path stays relative, so the folder is made below the current one.
    std::string path = folder.IsEmpty() ? std::string(kPerUserFolder) : folder.str() + "/" + kPerUserFolder;
    Vqe::VQMakeFullDir(path.c_str());
}

// Finds and parses the options file. The result is 0 to go on and -1 to stop; a missing default
// file is the one case that goes on without a parsed file.
int RunSettings::IniFile()
{
    const char* name = Switch("/INI");
    // Decides how a missing file is treated: fatal when the user named it, harmless for the
    // default name. An /INI without a value counts as not named.
    const bool named = NonEmpty(name);
    Vqe::U8CString file(named ? name : "morvane.ini");
    m_d.m_iniFilePath = Vqe::GetFullPathNameEx(Vqe::Path::GetCurrentPath(), file);
    if (!Vqe::File::Exists(m_d.m_iniFilePath)) {
        if (named) {
            // A file the user named stands for settings the user chose:
            // running on with the defaults would convert with others.
            const std::string message = "The options file " + m_d.m_iniFilePath.str() +
                                        " given with /INI does not exist; the run stops.";
            KeptLog("\n" + message + "\n");
            std::fprintf(stderr, "%s\n", message.c_str());
            return -1;
        }
        // The default options file is optional: without it the run uses the
        // built-in values, which is no error of the system's.
        KeptLog("\nNo options file " + m_d.m_iniFilePath.str() + ": the built-in option values apply.\n");
        return 0;
    }
    bool unreadable = false;
    m_d.m_iniReader.ParseIniFile(m_d.m_iniFilePath, named, &unreadable);
    if (unreadable) {
        // A file that is there but cannot be read ends the run, the
        // default one too: going on with the built-in values, or with the
        // part the parser got through, would convert with settings the user
        // never chose, and import into a server of the defaults' naming.
        const std::string message = "The options file " + m_d.m_iniFilePath.str() +
                                    (named ? " given with /INI" : "") + " cannot be read; the run stops.";
        KeptLog("\n" + message + "\n");
        std::fprintf(stderr, "%s\n", message.c_str());
        return -1;
    }
    // Called after a successful parse because it searches the parsed tree for password keys.
    WarnAboutReadablePasswords();
    return 0;
}

int RunSettings::ScriptValues()
{
    // These values end up as words and literals of the load scripts. A
    // line break there ends a client's line: what follows it would be
    // read as a command of its own, whatever quoting the word had.
    static constexpr const char* kScriptSwitches[] = {"/CDEL", "/LDEL", "/STDEL", "/TH", "/TD", "/TU", "/TP",
                                                      "/DIR", "/IMPDIR", "/IMPLOB", "/LOBDIR", "/OFN", "/GCMD"};
    for (const char* name : kScriptSwitches) {
        const char* value = Switch(name);
        // A carriage return is refused just as a line feed is. An absent switch has no value to
        // test and is passed over.
        if (!value || std::strpbrk(value, "\r\n") == nullptr)
            continue;
        // The message names the switch but not its value: the list includes /TP, whose password
        // would otherwise end up in the log.
        const std::string message =
            std::string("Error: the value of ") + name + " holds a line break, which no script line can carry; the run stops.";
        KeptLog("\n" + message + "\n");
        std::fprintf(stderr, "%s\n", message.c_str());
        return -1;
    }
    return 0;
}

void RunSettings::WarnAboutReadablePasswords()
{
    struct stat info {};
    // Any right for the group or for others is enough to go on: mode 0600 returns here, while 0640
    // does not. If the file's state cannot be read, no warning is given.
    if (::stat(m_d.m_iniFilePath.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return;
    bool holdsPassword = false;
    for (const auto& section : m_d.m_iniReader.GetTree()) {
        for (const auto& entry : section.second) {
            Vqe::U8CString key(entry.first.c_str());
            Vqe::U8CString upper = key;
            upper.MakeUpper();
            // The words are looked for anywhere in the upper-case key, so "pwd" and a longer key
            // such as "target_password" both count.
            bool passwordKey = upper.Find("PWD") >= 0 || upper.Find("PASSWORD") >= 0;
            // A password key without a value gives nothing away and does not count.
            if (passwordKey && !entry.second.data().empty())
                holdsPassword = true;
        }
    }
    if (holdsPassword)
        KeptLog("\nWarning! The options file " + m_d.m_iniFilePath.str() +
                " holds passwords and can be read by other users; make it readable by its owner only.\n");
}

void RunSettings::ImportSystemAndOrder()
{
    // The platform's own scripts unless the user asks for the other kind:
    // on Linux a run without /IMPS writes shell scripts, not batch files
    // nobody here can run.
    Vqe::U8CString system = SwitchOrIni("/IMPS", "common", "import_system");
#ifdef _WIN32
    m_d.m_importSystem = Equal(system.c_str(), "UNIX") ? IMPORT_SYSTEM_UNIX : IMPORT_SYSTEM_WINDOWS;
#else
    // Only the other platform's word changes the result; an empty or misspelt value leaves the
    // platform's own kind of script.
    m_d.m_importSystem = Equal(system.c_str(), "WINDOWS") ? IMPORT_SYSTEM_WINDOWS : IMPORT_SYSTEM_UNIX;
#endif

    // A given /IMPORD, even an empty one, is the user's word: the ini key is
    // not read then.
    const char* order = Switch("/IMPORD");
    Vqe::U8CString text = order ? Vqe::U8CString(order) : Ini("common", "import_order");
    // With no matching word, neither the code nor the name is touched and the default order stays.
    // The two are set together so that they cannot disagree.
    for (short code = 1; code <= 4; ++code)
        if (Equal(text.c_str(), kImportOrders[code - 1])) {
            m_d.m_importOrder = code;
            m_d.m_importOrderName = kImportOrders[code - 1];
        }
    m_d.m_pdqPriority = Ini("informix", "pdqpriority");
}

// Settles the data source, user and password. The result is 0 to go on, -1 when no source is
// given, and 2 when that happens under the assessment tool's flag; Run passes both non-zero values
// on to its caller.
int RunSettings::SourceConnection()
{
    m_d.m_datasource = SwitchOrIni("/D", "common", "dsn");
    if (m_d.m_datasource.IsEmpty()) {
        if (Given("/SOURCE")) {
            // FIXED stands for a run with a source kind but no data source, and
            // ParameterCombinationCheck skips its format test for it. The parser gets the same
            // word, so a later read of /D agrees with m_datasource.
            m_d.m_datasource = "FIXED";
            m_d.m_pComLineParser->SetValue("/D", "FIXED");
        } else if (GetAssessorIsParentOpt()) {
            return 2;
        } else {
            // Also on standard error: without it a user who forgot /SOURCE
            // sees nothing when the log cannot be opened.
            constexpr const char* message = "Source type not defined (/SOURCE option).";
            KeptLog(std::string("\n") + message + "\n");
            std::fprintf(stderr, "%s\n", message);
            return -1;
        }
    }
    m_d.m_userName = SwitchOrIni("/U", "common", "user");
    const char* password = Switch("/P");
    const char* fromEnvironment = std::getenv(kSourcePasswordVariable);
    // A filled /P wins. The environment is asked only when /P is absent altogether, so an empty /P
    // skips it and goes on to the ini key.
    if (NonEmpty(password))
        m_d.m_password = password;
    else if (!password && NonEmpty(fromEnvironment))
        m_d.m_password = fromEnvironment;
    else
        m_d.m_password = Ini("common", "pwd");
    return 0;
}

// Fills the object patterns and then settles the SELECT text. A query file is read only when /SF
// is given, /S is not, and no object pattern is set; a file that cannot be opened gives -1.
int RunSettings::PatternsAndSelect()
{
    const char* all = Switch("/O");
    bool anyPattern = false;
    for (const PatternRow& row : kPatterns) {
        const char* own = Switch(row.name);
        // The object's own switch wins over /O even when it is empty: with "/O=A.* /V=" the
        // selection for /V is empty, while the other switches that accept the template get "A.*".
        if (own)
            m_d.m_objectSelections[row.objectType] = own;
        else if (row.templateApplies && NonEmpty(all))
            m_d.m_objectSelections[row.objectType] = all;
        if (!m_d.m_objectSelections[row.objectType].IsEmpty())
            anyPattern = true;
    }

    m_d.m_selectClause = Switch("/S");
    m_d.m_selectClauseFile = Switch("/SF");
    // Even when the file is not read, m_selectClauseFile stays set, and ExportTablesSideBySide
    // takes that as a reason to stay serial.
    if (m_d.m_selectClause || !m_d.m_selectClauseFile || anyPattern)
        return 0;
    FILE* file = std::fopen(m_d.m_selectClauseFile, "rb");
    if (!file) {
        KeptLog(std::string("\n") + m_d.m_sysError.GetErrorMessage("Open file containing query") + "\n");
        return -1;
    }
    std::string text;
    std::string line;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            // A line end becomes one space, so a statement over several lines turns into one line
            // with its words still apart: "SELECT a", "FROM t" gives "SELECT a FROM t ".
            text += line + " ";
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // The last line may lack a line end; without this step its text would be lost.
    if (!line.empty())
        text += line + " ";
    std::fclose(file);
    m_d.m_selectClauseText = text;
    // m_selectClause now points into m_selectClauseText, so that string must not be changed or
    // moved afterwards. Later code sees the file's text just as if it had come with /S.
    m_d.m_selectClause = m_d.m_selectClauseText.c_str();
    m_d.m_pathTableNamesFile =
        Vqe::Path::GetDirectory(Vqe::Path::GetFullPath(Vqe::U8CString(m_d.m_selectClauseFile)));
    return 0;
}

// The order matters: the default LOB folder is built from the export folder, and the default
// import LOB folder from the export, LOB and import folders.
void RunSettings::Folders()
{
    const bool unix = m_d.m_importSystem == IMPORT_SYSTEM_UNIX;
    Vqe::U8CString dir;
    if (NonEmpty(Switch("/DIR"))) {
        dir = Switch("/DIR");
    } else {
        dir = Ini("common", "dir");
        // The ini file may write backslashes doubled, and each pair is reduced to one; a folder
        // given with /DIR is taken as typed.
        dir.Replace("\\\\", "\\");
    }
    m_d.m_dirExportFiles = Vqe::PrepareDir(dir, unix);

    m_d.m_lobDir = Vqe::PrepareDir(SwitchOrIni("/LOBDIR", "common", "lobdir"), unix);
    if (m_d.m_lobDir.IsEmpty()) {
        Vqe::U8CString lobs = m_d.m_dirExportFiles;
        Vqe::PathAppendEx(lobs, "lobs");
        m_d.m_lobDir = Vqe::PrepareDir(lobs, unix);
    }

    m_d.m_impDir = Vqe::PrepareDir(SwitchOrIni("/IMPDIR", "common", "import_dir"), unix);
    // Only Windows scripts get a default import folder: the export folder if it is absolute,
    // otherwise the current one. For shell scripts an empty folder stays empty.
    if (m_d.m_impDir.IsEmpty() && !unix)
        m_d.m_impDir = Vqe::Path::IsAbsolute(m_d.m_dirExportFiles) ? m_d.m_dirExportFiles : Vqe::U8CString(".\\");

    if (const char* name = Switch("/OFN"))
        m_d.m_outFilesName = name;

    m_d.m_impLobDir = Vqe::PrepareDir(SwitchOrIni("/IMPLOB", "common", "import_lobdir"), unix);
    if (m_d.m_impLobDir.IsEmpty()) {
        const std::string& lob = m_d.m_lobDir.str();
        const std::string& result = m_d.m_dirExportFiles.str();
        Vqe::U8CString made;
        // When the LOB folder lies below the export folder, the same tail is put below the import
        // folder: with "/out/", "/out/lobs/" and "/imp/" the tail "lobs/" goes under "/imp/". A
        // LOB folder elsewhere is used unchanged for the import.
        if (lob.compare(0, result.size(), result) == 0)
            made = Vqe::CreatePath(Vqe::PrepareDir(m_d.m_impDir, unix), Vqe::U8CString(lob.substr(result.size())));
        else
            made = m_d.m_lobDir;
        m_d.m_impLobDir = Vqe::PrepareDir(made, unix);
    }

    m_d.m_outTextFileNameSwitch = Switch("/OTF");
}

void RunSettings::RowRange()
{
    if (auto first = ReadUnsigned(Switch("/SROW"))) {
        m_d.m_startRow = static_cast<long>(*first);
        // The low 32 bits are read as a signed number, and a negative one starts the export at row
        // 1. "-5" wraps round, its low half reads as -5 again, and the start becomes 1.
        if (static_cast<std::int32_t>(static_cast<std::uint32_t>(*first)) < 0)
            m_d.m_startRow = 1;
    }
    if (auto count = ReadUnsigned(Switch("/CNROWS")))
        m_d.m_maxRows = static_cast<long>(*count);
}

// Makes the source record, then the target record with its product, version, host and login. The
// format and delimiter steps read the target made here, so they must come later. An unknown kind
// or an unusable /TH gives -1.
int RunSettings::Kinds()
{
    const char* source = Switch("/SOURCE");
    if (source) {
        m_d.m_sourceKind = m_d.SetDBVersionInfo(Vqe::U8CString(source), m_d.m_inSourceDB);
        // SQLite has no DBMS number of its own: it is the unknown DBMS, whose
        // grammar ("Common") and rules ship, so its name selects that kind.
        if (m_d.m_inSourceDB.dbmsType == kVQDBUnknownDatabaseType && !Equal(source, "SQLite")) {
            KeptLog("\nWrong source database/application type is specified\n");
            return -1;
        }
    }

    Vqe::U8CString target;
    const char* targetSwitch = Switch("/TARGET");
    // The target comes from /TARGET, then from the ini key, then from the source word. That last
    // fallback leaves m_targetKind alone, so a target that was merely assumed is not recorded as
    // one that was named.
    if (NonEmpty(targetSwitch)) {
        target = targetSwitch;
        m_d.m_targetKind = target;
    } else if (!(target = Ini("common", "target")).IsEmpty()) {
        m_d.m_targetKind = target;
    } else if (source) {
        target = source;
    }
    DB_VERSION_INFO record;
    // This also writes the display name of the target, which TargetProduct may replace; the
    // product must therefore be handled afterwards.
    m_d.SetDBVersionInfo(target, record, &m_d.m_outTargetDBStr);
    // A misspelt target would otherwise be the unknown DBMS, into which the
    // run copies every script unchanged and says "Ok".
    if (!target.IsEmpty() && record.dbmsType == kVQDBUnknownDatabaseType && !Equal(target.c_str(), "SQLite")) {
        KeptLog("\nWrong target database/application type is specified: " + std::string(target.c_str()) + "\n");
        return -1;
    }

    Vqe::U8CString product = SwitchOrIni("/TPROD", "common", "target_product");
    // A product applies only while the driver has no target object yet; one that is already there
    // keeps /TPROD from changing the record.
    if (!product.IsEmpty() && !m_d.m_spTargetDB)
        TargetProduct(product, record);

    TargetVersion(record);

    // The target object and the delimiter record are both built from the local record, so product
    // and version have to be in it by now.
    m_d.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(record);
    m_d.m_delimiter = std::make_unique<StrColDelimiter>(record);

    // This is a pointer to the switch's own text, port included; SplitTargetHost may turn it to a
    // string of the driver's.
    m_d.m_targetHost = Switch("/TH");
    if (SplitTargetHost() != 0)
        return -1;
    m_d.m_targetDatabase = Switch("/TD");
    m_d.m_targetUser = Switch("/TU");
    m_d.m_targetPassword = Switch("/TP");
    const char* fromEnvironment = std::getenv(kTargetPasswordVariable);
    // The test is for null, so a /TP given empty keeps the environment out and the password falls
    // to the options file when it is asked for.
    if (!m_d.m_targetPassword && NonEmpty(fromEnvironment)) {
        // m_targetPassword is a bare pointer, so the text is first copied into the driver, where
        // later changes of the environment cannot reach it.
        m_d.m_targetPasswordFromEnvironment = fromEnvironment;
        m_d.m_targetPassword = m_d.m_targetPasswordFromEnvironment.c_str();
    }
    return 0;
}

// Splits "db1:5433" into the host "db1", to which m_targetHost then points, and the port "5433",
// which GetTargetPort prefers to the ini key. A plain host leaves m_targetHost as given and no
// port; a malformed value gives -1.
int RunSettings::SplitTargetHost()
{
    m_d.m_targetHostPart.clear();
    m_d.m_targetPortGiven.clear();
    if (!NonEmpty(m_d.m_targetHost))
        return 0;
    const std::string given = m_d.m_targetHost;
    std::string host = given, port;
    if (given[0] == '[') {
        // [IPv6 address] or [IPv6 address]:port; the clients take the
        // address without its brackets.
        const std::size_t close = given.find(']');
        // After the closing bracket the text must end or go on with a colon: "[::1]" and
        // "[::1]:5433" pass, "[::1" and "[::1]x" do not.
        if (close == std::string::npos || (close + 1 < given.size() && given[close + 1] != ':')) {
            KeptLog("\nThe target host (/TH) opens a \"[\" address that is not closed by \"]\" or \"]:port\".\n");
            return -1;
        }
        host = given.substr(1, close - 1);
        // An address without a port is finished here. Empty brackets are not let through and reach
        // the common test below, which refuses an empty host.
        if (close + 1 == given.size() && !host.empty()) {
            m_d.m_targetHostPart = host;
            m_d.m_targetHost = m_d.m_targetHostPart.c_str();
            return 0;
        }
        // Skips the bracket and the colon: in "[::1]:5433" the bracket is at 4 and the port starts
        // at 6. For "[]" that position would be 3 in a text of 2 characters, where substr throws,
        // so it is held to the size.
        port = given.substr(std::min(close + 2, given.size()));
    } else {
        // One colon: host:port. More colons are a bare IPv6 address, which
        // has no port (use the bracket form for one).
        const std::size_t colon = given.find(':');
        if (colon == std::string::npos || given.find(':', colon + 1) != std::string::npos)
            return 0;
        host = given.substr(0, colon);
        port = given.substr(colon + 1);
    }
    // Five digits at most keep std::stol from overflowing, and as this is tested first, std::stol
    // never sees an empty text or a letter, on which it would throw.
    const bool digits = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    // The range test is still needed after the length test: "0" and "70000" have few enough digits
    // but are no ports.
    if (host.empty() || !digits || std::stol(port) < 1 || std::stol(port) > 65535) {
        KeptLog("\nThe target host (/TH) must be host, host:port or [address]:port, with a port from 1 to "
                "65535.\n");
        return -1;
    }
    m_d.m_targetHostPart = host;
    m_d.m_targetPortGiven = port;
    // Points into m_targetHostPart, which must stay unchanged for as long as m_targetHost is used.
    m_d.m_targetHost = m_d.m_targetHostPart.c_str();
    return 0;
}

// Narrows the target to a product by setting its subtype and display name. A word that matches no
// row changes nothing and gives no message.
void RunSettings::TargetProduct(const Vqe::U8CString& word, DB_VERSION_INFO& record)
{
    for (const ProductRow& row : kProducts) {
        if (!Equal(word.c_str(), row.word))
            continue;
        // A product of another DBMS would give the target a subtype that
        // means something else for its own type (SybaseIQ's 3 on SQL Server),
        // so it changes nothing.
        if (record.dbmsType != row.type) {
            KeptLog(std::string("\nWarning! The target product ") + word.str() +
                    " does not belong to the target DBMS; it is ignored.\n");
            return;
        }
        record.dbmsSubType = row.subType;
        if (!row.displayPrefix)
            m_d.m_outTargetDBStr = "IBM DB2";
        else
            m_d.m_outTargetDBStr = std::string(row.displayPrefix) + SubTypeText(row.word);
        return;
    }
}

// Takes the version text from /TVER or else from the first ini section that has one, keeps it as
// written, and puts its numbers into the record. Without a version the record is left alone.
void RunSettings::TargetVersion(DB_VERSION_INFO& record)
{
    Vqe::U8CString text;
    if (const char* version = Switch("/TVER"); NonEmpty(version)) {
        text = version;
    } else {
        // From the most specific section to the general one. The names are made from the record,
        // so a subtype set by the product is already in it, which is why TargetProduct runs before
        // this.
        Vqe::U8CString sections[] = {
            GetIniSectionName(record),
            GetDbTypedName(record.dbmsType, record.dbmsSubType, record.majorVersion, record.minorVersion,
                           DBNAME_WIZARD),
            Vqe::U8CString("common"),
        };
        for (const Vqe::U8CString& section : sections)
            if (!section.IsEmpty() && !(text = Ini(section.c_str(), "target_version")).IsEmpty())
                break;
    }
    if (text.IsEmpty())
        return;
    m_d.m_targetDBVersion = text;
    const std::string& t = text.str();
    // Reads the digits at one position, or answers -1 if there are none. "12.1.0" gives 12, 1 and
    // 0; "12.x" gives 12 and -1; "19" sets the major number and leaves the other two fields as
    // they were.
    auto field = [&t](std::size_t at) -> std::int64_t {
        if (at >= t.size() || t[at] < '0' || t[at] > '9')
            return -1;
        return static_cast<std::int64_t>(std::strtoull(t.c_str() + at, nullptr, 10));
    };
    record.majorVersion = field(0);
    std::size_t dot = t.find('.');
    if (dot != std::string::npos) {
        record.minorVersion = field(dot + 1);
        std::size_t next = t.find('.', dot + 1);
        if (next != std::string::npos)
            record.subMinorVersion = field(next + 1);
    }
}

// Sets the line feed, then the format the target prefers, then the format the user asked for. Each
// later choice overrides the earlier one, so the order must stay.
void RunSettings::LineFeedAndFormat()
{
    StrColDelimiter& delim = *m_d.m_delimiter;
    const DB_VERSION_INFO target = m_d.GetOutTargetDB();
    const std::int64_t type = target.dbmsType;
    // These targets get a bare line feed even with Windows scripts; the others keep what the
    // delimiter record was built with.
    if (m_d.m_importSystem == IMPORT_SYSTEM_UNIX || type == VQDB_DB_DB2 || type == VQDB_DB_SAP_HANA ||
        type == VQDB_DB_HIRDB) {
        std::strcpy(delim.m_lineDelimiter, "\n");
        // The text form holds a backslash and an n, the way a user would write it; the length
        // below counts the one real character.
        std::strcpy(delim.m_lineDelimiterText, "\\n");
        delim.m_lineDelimiterLength = 1;
    }

    switch (type) {
    case VQDB_DB_MSSQL: case VQDB_DB_SYBASE: case VQDB_DB_MySQL: case VQDB_DB_SingleStoreDB:
    case VQDB_DB_INGRES: case VQDB_DB_INFORMIX:
        m_d.m_outFormat = TAB;
        break;
    case VQDB_DB_PERVASIVE:
        m_d.m_outFormat = BTR;
        break;
    case VQDB_DB_DB2:
        // In the product table, subtypes 1 and 2 belong to DB2zOS and DB2iSeries; other DB2
        // targets keep the default format.
        if (target.dbmsSubType == 1 || target.dbmsSubType == 2)
            m_d.m_outFormat = IXF;
        break;
    case VQDB_DB_ANSI: case VQDB_DB_ACCESS:
        m_d.m_outFormat = INS;
        break;
    default:
        break;
    }
    Vqe::U8CString word = SwitchOrIni("/OF", "common", "outformat");
    // The position of the word is the format's code, so "XML" gives 5. An empty or unknown word
    // matches nothing and the target's preferred format stays.
    for (int format = 0; format < 8; ++format)
        if (Equal(word.c_str(), kFormatWords[format]))
            m_d.m_outFormat = static_cast<KRV_OUT>(format);

    if (Given("/NSTOP") || IniYes("common", "nonstop"))
        m_d.m_nonStop = true;
    if (Given("/DDL"))
        m_d.m_ddlOnly = true;
}

// Needs m_outFormat to be settled. Of the formats, CSV alone lets the user choose; FIX, TAB and
// INS get a built-in character, and the rest leave the record as it is.
void RunSettings::ColumnDelimiter()
{
    StrColDelimiter& delim = *m_d.m_delimiter;
    auto one = [&delim](char c) { SetOneCharacter(delim.m_colDelimiter, delim.m_colDelimiterText, delim.m_colDelimiterLength, c); };
    switch (m_d.m_outFormat) {
    case CSV: {
        // Here /CDEL wins even when it is empty: the ini key is then not read, and the delimiter
        // becomes the comma.
        const char* given = Switch("/CDEL");
        Vqe::U8CString text = given ? Vqe::U8CString(given) : Ini("data", "column_delimiter");
        // The comma stands in both when there is no text and when SetDelimiter refused one as too
        // long.
        if (text.IsEmpty() ||
            !SetDelimiter(delim.m_colDelimiter, delim.m_colDelimiterText, delim.m_colDelimiterLength,
                          Unescape(text.c_str()), text.c_str(), "column"))
            one(',');
        break;
    }
    case FIX:
        one(' ');
        break;
    case TAB: {
        std::int64_t subType = m_d.GetOutTargetDB().dbmsSubType;
        one(subType == 2 || subType == 3 ? ',' : '\t');
        break;
    }
    case INS:
        one(',');
        break;
    default:
        break;
    }
}

// Settles the line delimiter, the decimal point, the handling of delimiter conflicts and the date
// formats. A decimal point that the target's loader could not read ends the run with -1.
int RunSettings::LineDelimiterAndNumbers()
{
    StrColDelimiter& delim = *m_d.m_delimiter;
    Vqe::U8CString line = SwitchOrIni("/LDEL", "data", "line_delimiter");
    // The default mark is cleared only when the delimiter was accepted; after a refusal the record
    // still holds the default and says so.
    if (!line.IsEmpty() && SetDelimiter(delim.m_lineDelimiter, delim.m_lineDelimiterText,
                                        delim.m_lineDelimiterLength, Unescape(line.c_str()), line.c_str(), "line"))
        delim.m_lineDelimiterDefault = false;

    m_d.m_removeTrailSpacesVarchar = IniYes("data", "remove_trail_spaces_varchar");
    Vqe::U8CString point = SwitchOrIni("/DECPT", "data", "decimal_point");
    if (!point.IsEmpty()) {
        const char c = getchar_from_str(point.c_str());
        // The decimal point is written into every number of the data files
        // and INSERT statements: only a character that keeps a number a
        // number for the target's loader is data there. A quote, a
        // backslash, a semicolon or a line break would end a literal or a
        // statement and run what follows as SQL. A comma is a decimal point
        // only for the loaders that read one (not PostgreSQL's, not the
        // MySQL family's), and never in INSERT statements, where it
        // separates values.
        const std::int64_t type = m_d.GetOutTargetDB().dbmsType;
        const bool pgOrMySql = type == VQDB_DB_POSTGRESQL || type == VQDB_DB_ENTERPRISEDB ||
                               type == VQDB_DB_GREENPLUM || type == VQDB_DB_VPOSTGRES || type == VQDB_DB_MySQL ||
                               type == 130;
        // A point is taken for all targets. A comma passes, for example, for SQL Server with TAB
        // files but is refused for the same target with INS.
        const bool kept = c == '.' || (c == ',' && !pgOrMySql && m_d.m_outFormat != INS);
        if (!kept) {
            std::string shown;
            // Shows the start of the refused text with control characters as codes, so a line feed
            // appears as \x0A and the message stays on one line. It stops once 40 characters are
            // reached; a code added at 39 makes 43.
            for (const char* p = point.c_str(); *p && shown.size() < 40; ++p) {
                const unsigned char b = static_cast<unsigned char>(*p);
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", b);
                shown += b < 0x20 || b == 0x7F ? std::string(hex) : std::string(1, *p);
            }
            const std::string message =
                std::string("Error: the decimal point ") + (Switch("/DECPT") ? "of /DECPT" : "of the options file's [DATA] DECIMAL_POINT") +
                " is '" + shown + "', which does not keep a number a number for the target; " +
                (pgOrMySql || m_d.m_outFormat == INS ? "only . is taken here" : "only . and , are taken") +
                "; the run stops.";
            KeptLog("\n" + message + "\n");
            std::fprintf(stderr, "%s\n", message.c_str());
            return -1;
        }
        m_d.m_decimalPoint = c;
    }

    const DB_VERSION_INFO target = m_d.GetOutTargetDB();
    const std::int64_t type = target.dbmsType;
    // The targets for which the conflict handling may stay on; of the Sybase products, subtypes 1
    // and 3 count.
    bool conflictTarget = type == VQDB_DB_ORA || type == VQDB_DB_MSSQL || type == VQDB_DB_POSTGRESQL ||
                          type == VQDB_DB_ENTERPRISEDB || type == VQDB_DB_GREENPLUM || type == VQDB_DB_VPOSTGRES ||
                          (type == VQDB_DB_SYBASE && (target.dbmsSubType == 1 || target.dbmsSubType == 3));
    // The flag can only be cleared here. For another target, or with XML files, a Yes in the ini
    // file does not bring it back.
    if (IniNo("data", "resolve_delimiter_conflicts") || m_d.m_outFormat == XML || !conflictTarget)
        m_d.m_resolveDelimiterConflicts = false;

    m_d.m_datetimeFormat = Ini("data", "datetime_format");
    m_d.m_dateFormat = Ini("data", "date_format");
    m_d.m_timeFormat = Ini("data", "time_format");
    return 0;
}

void RunSettings::FilesAndReports()
{
    m_d.m_tabLst = Switch("/TABLST");
    // The default name depends on the kind of scripts, so the import system must be known before
    // this step.
    Vqe::U8CString command = SwitchOrIni("/GCMD", "_wzd_common", "gcmd");
    if (command.IsEmpty())
        command = m_d.m_importSystem == IMPORT_SYSTEM_WINDOWS ? "morvane_all.bat" : "morvane_all.sh";
    m_d.m_generalCmdFile = command;

    if (const char* log = Switch("/LOG"); NonEmpty(log))
        m_d.m_logFileName = log;
    // Only the first two letters are compared, so "No" and "none" both switch the report off. A
    // /GENRPT without a value leaves it on its default.
    if (const char* report = Switch("/GENRPT"); NonEmpty(report) && strncasecmp(report, "NO", 2) == 0)
        m_d.m_generateReport = false;
    if (const char* folder = Switch("/RPT"); NonEmpty(folder))
        m_d.m_reportFolder = folder;
}

// Reads the options of the export itself. It relies on the target and on m_outFormat, both of
// which decide whether LOBs go into the text files.
void RunSettings::ExportOptions()
{
    // A filled /R shuts out the ini key even when it is no number; prefetching then keeps its
    // default.
    if (const char* rows = Switch("/R"); NonEmpty(rows)) {
        if (auto value = ReadUnsigned(rows))
            m_d.m_prefetchRows = static_cast<long>(*value);
    } else if (Vqe::U8CString ini = Ini("common", "prefetchrows"); !ini.IsEmpty()) {
        if (auto value = ReadUnsigned(ini.c_str()))
            m_d.m_prefetchRows = static_cast<long>(*value);
    }

    if (IniYes("ddl", "use_constraint_names"))
        m_d.m_useConstraintNames = true;
    if (IniNo("ddl", "convert_identity_columns"))
        m_d.m_convertIdentityColumns = false;
    if (Vqe::U8CString count = Ini("ddl", "insert_commit_count"); !count.IsEmpty())
        if (auto value = ReadUnsigned(count.c_str()))
            m_d.m_insCommitCount = static_cast<long>(*value);
    if (IniNo("data", "odbc_float_conversion"))
        m_d.m_useOdbcFloatConvert = false;

    const DB_VERSION_INFO target = m_d.GetOutTargetDB();
    // These targets get their LOBs inside the text files by default. The tests after the switch
    // can add this for other targets but do not take it away.
    switch (target.dbmsType) {
    case VQDB_DB_MSSQL: case VQDB_DB_SYBASE: case VQDB_DB_MySQL: case VQDB_DB_SingleStoreDB:
    case VQDB_DB_INGRES: case VQDB_DB_POSTGRESQL: case VQDB_DB_VPOSTGRES: case VQDB_DB_GREENPLUM:
    case VQDB_DB_ENTERPRISEDB: case VQDB_DB_SAP_HANA:
        m_d.m_placeLobsInsideText = true;
        break;
    default:
        break;
    }
    if (m_d.m_outFormat == XML || (target.dbmsType == VQDB_DB_ACCESS && m_d.m_outFormat == CSV))
        m_d.m_placeLobsInsideText = true;
    if (Given("/LOBIN") || IniYes("data", "lobs_infile"))
        m_d.m_placeLobsInsideText = true;

    if (Equal(Ini("db2", "timestamp_format").c_str(), "ISO"))
        m_d.m_db2NativeTimestamp = false;
    if (IniNo("oracle", "sqlplus_exit_cmd"))
        m_d.m_sqlplusExitCmd = false;
    if (IniNo("oracle", "sqlplus_to_date"))
        m_d.m_sqlplusToDate = false;
    if (Vqe::U8CString replace = Ini("data", "replace_newline"); !replace.IsEmpty()) {
        std::string value = Unescape(replace.c_str());
        // The strict comparison leaves room for the closing zero. A longer text is ignored as a
        // whole, since a cut one would put something into the data that the user never wrote.
        if (value.size() < m_d.m_replaceNewline.size())
            std::memcpy(m_d.m_replaceNewline.data(), value.c_str(), value.size() + 1);
        else
            KeptLog("\nWarning! [data] replace_newline is longer than " +
                    std::to_string(m_d.m_replaceNewline.size() - 1) + " characters; it is ignored.\n");
    }
    Vqe::U8CString booleans = Ini("data", "boolean_representation");
    // An absent key is stored as the word "Default", so the member is not left empty.
    m_d.m_booleanRepresentation = booleans.IsEmpty() ? Vqe::U8CString("Default") : booleans;
    if (IniYes("data", "remove_newline"))
        m_d.m_removeNewline = true;
}

// Later tests override earlier ones. /STATS turns the DDL and the command files off, /MORVMA_WZD
// brings the DDL back but not the command files, and /ASSESS, tested after it, turns both off
// again and sets the mode to 3.
void RunSettings::RunModes()
{
    if (Given("/NODDL"))
        m_d.m_noDDL = true;
    if (Given("/NOCMD"))
        m_d.m_noCmd = true;
    // Under the assessment tool the switch may be absent and stats null; Equal answers false for
    // that, so the mode stays 1.
    if (const char* stats = Switch("/STATS"); stats || m_parentIsAssessor) {
        m_d.m_statInfo = 1;
        if (Equal(stats, "DETAIL"))
            m_d.m_statInfo = 2;
        else if (Equal(stats, "LOC"))
            m_d.m_statInfo = 4;
        m_d.m_noDDL = m_d.m_noCmd = true;
    }
    if (Given("/MORVMA_WZD"))
        m_d.m_noDDL = false;
    if (Given("/ASSESS")) {
        m_d.m_statInfo = 3;
        m_d.m_noDDL = m_d.m_noCmd = true;
    }

    if (Given("/RC") || IniYes("common", "REPLICATION_CONVERT"))
        m_d.m_replicationConvert = true;
    if (IniNo("common", "GENERATE_VERSION_TIMESTAMP"))
        m_d.m_generateVersionTimestamp = false;
    Vqe::U8CString shell = Ini("unix", "shell_location");
    m_d.m_unixShellLocation = shell.IsEmpty() ? Vqe::U8CString("/bin/bash") : shell;
}

// A given /TRACE switches tracing on whatever the ini key says. Without it the key decides: empty,
// No or false means off, and any other text is both the consent and the level, so "Yes" traces at
// level 3.
void RunSettings::TraceAndProfiling()
{
    Vqe::U8CString ini = Ini("_wzd_common", "TRACE");
    Vqe::U8CString level;
    if (const char* trace = Switch("/TRACE")) {
        m_d.m_traceMode = true;
        // A bare /TRACE borrows the level from the ini key. If that says No, tracing is still on
        // and the text, being no number, gives level 3.
        level = *trace ? Vqe::U8CString(trace) : ini;
    } else if (ini.IsEmpty() || Equal(ini.c_str(), "No") || Equal(ini.c_str(), "false")) {
        m_d.m_traceMode = false;
    } else {
        m_d.m_traceMode = true;
        level = ini;
    }
    // The level is kept in one byte, so only the low eight bits count: 300 becomes 44.
    m_d.m_traceLevel = m_d.m_traceMode ? static_cast<unsigned char>(ReadTraceLevel(level) & 0xFF) : 0;

    // Profiling needs tracing: /PROFILE alone has no effect, and the driver then lets its profiler
    // go and clears the wrapper's too.
    m_d.m_profiling = Given("/PROFILE") && m_d.m_traceMode;
    if (!m_d.m_profiling) {
        m_d.m_spProfiler.reset();
        CProfilerWrapper::Init(nullptr);
    }
}

// Fills in what the target still lacks after all other settings. It reads the option defaults map,
// so it must run after ReadINIOptions and handle.
void RunSettings::TargetDefaults()
{
    DB_VERSION_INFO target = m_d.GetOutTargetDB();
    if (target.dbmsType == VQDB_DB_ORA && target.majorVersion == -1) {
        Vqe::U8CString version = g_INIOptionsDefaultMap.GetValue("ORACLE", "TARGET_VERSION");
        if (version.IsEmpty())
            return;
        const std::string& t = version.str();
        std::size_t dot = t.find('.');
        // Unlike the reader in TargetVersion, this one wants digits alone in the part it gets:
        // "12.2" gives 12 and 2, and "19" gives 19 and -1.
        auto number = [](const std::string& part) -> std::int64_t {
            if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
                return -1;
            return static_cast<std::int64_t>(std::strtoull(part.c_str(), nullptr, 10));
        };
        target.majorVersion = number(t.substr(0, dot));
        target.minorVersion = dot == std::string::npos ? -1 : number(t.substr(dot + 1));
        // target is a local copy of the record, so its new numbers reach the driver only through a
        // new target object.
        m_d.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(target);
    } else if (target.dbmsType == VQDB_DB_JUPYTER_NOTEBOOKS) {
        // For notebooks these two override what the switches said, so this has to come after
        // RunModes and LineFeedAndFormat.
        m_d.m_noCmd = true;
        m_d.m_ddlOnly = true;
    }
}

void RunSettings::TargetSectionOptions()
{
    const DB_VERSION_INFO target = m_d.GetOutTargetDB();
    // The section is named by the DBMS type alone; -1 for the subtype and the versions leaves them
    // out, so all products of one DBMS share its code page and batch size.
    Vqe::U8CString section = GetDbTypedName(target.dbmsType, static_cast<std::uint64_t>(-1),
                                            static_cast<std::uint64_t>(-1), static_cast<std::uint64_t>(-1),
                                            DBNAME_SHORT);
    m_d.m_codePage = Ini(section.c_str(), "code_page");
    CLogWrapper::WriteTraceF("\nm_CodePage = %s\n", m_d.m_codePage.c_str());
    long batch = static_cast<std::int32_t>(std::strtoll(Ini(section.c_str(), "batch_size").c_str(), nullptr, 10));
    // strtoll gives 0 for an absent key and for text without a number, so both lead to 1000, as
    // does a written 0.
    m_d.m_batchSize = batch == 0 ? 1000 : batch;
}

void RunSettings::RemainingExportOptions()
{
    m_d.m_dataFilePartSize = ReadPartSize(Ini("data", "datafile_part_size"));
    // This flag is assigned straight from the key, so an absent key gives false; the constraint
    // and column name options below change only on their one word and keep their default
    // otherwise.
    m_d.m_skipExportIfDataFilesExist = IniYes("data", "skip_export_if_datafiles_exist");
    if (IniNo("ddl", "export_constraints_for_queries"))
        m_d.m_exportConstraintsForQueries = false;
    if (IniYes("data", "column_names_first_row"))
        m_d.m_columnNamesFirstRow = true;
    if (Vqe::U8CString excluded = Ini("ddl", "excluded_columns"); !excluded.IsEmpty())
        m_d.m_excludeColList = excluded;
    m_d.m_convertEmptyStringToNull = Equal(Ini("data", "convert_empty_strings_to_null").c_str(), "Yes");
}

// Runs the steps in the order they depend on one another and stops at the first that fails. The
// result is 0 when the settings are made, 1 for /HELP, 2 for a run without arguments or one of the
// assessment tool without a source, and -1 for an error.
int RunSettings::Run()
{
    // With a count of 1 there is only the program's own name.
    if (m_d.m_argc <= 1)
        return 2;
    if (m_d.m_pComLineParser->Parse() != 0) {
        KeptLog(m_d.m_pComLineParser->GetErrorText());
        return -1;
    }
    // The values are gone from the process list by now, but not from its
    // start, nor from the shell's history.
    if (NonEmpty(Switch("/P")) || NonEmpty(Switch("/TP")))
        KeptLog(std::string("\nWarning! A password on the command line (/P, /TP) can be seen by other users while "
                            "the program starts; give it in the environment variable ") +
                kSourcePasswordVariable + " or " + kTargetPasswordVariable + " instead.\n");
    m_d.m_isTestEnvNear = Given("/DEVELOPERMODE");
    m_d.m_parseOnly = Given("/PARSEONLY");

    m_d.m_parentProcessName = GetParentProcessName();
    // Asked afresh: the flag is process-wide and says whether the parent is
    // the assessment tool once it is given false.
    SetAssessorIsParentOpt(false);
    // The answer is kept in a member because the shared flag is set to true for the wizard as well
    // a few lines below. RunModes needs to know the real parent, while SourceConnection reads the
    // shared flag and so treats the wizard like the assessment tool.
    m_parentIsAssessor = GetAssessorIsParentOpt();
    PerUserFolder();
    if (Given("/MORVMA_WZD") || m_parentIsAssessor)
        SetAssessorIsParentOpt(true);
    // Asked before the options file is looked for, so help is available even when that file is
    // missing or unreadable.
    if (Given("/HELP"))
        return 1;

    if (IniFile() != 0 || ScriptValues() != 0)
        return -1;
    // The kind of scripts must be known before Folders, LineFeedAndFormat and FilesAndReports,
    // which all read m_importSystem.
    ImportSystemAndOrder();
    // The value is handed on as it is, because 2 and -1 mean different things to the caller.
    if (int result = SourceConnection(); result != 0)
        return result;
    if (PatternsAndSelect() != 0)
        return -1;

    Folders();
    if (const char* defs = Switch("/DEFS"))
        m_d.m_defsFolder = defs;
    if (const char* level = Switch("/CONFLV"))
        m_d.m_confidentialityLevel = level;
    RowRange();
    if (Kinds() != 0)
        return -1;

    // From here on the target record exists. The format chosen in this step is used by
    // ColumnDelimiter, LineDelimiterAndNumbers and ExportOptions, so it comes first.
    LineFeedAndFormat();
    ColumnDelimiter();
    if (LineDelimiterAndNumbers() != 0)
        return -1;
    FilesAndReports();
    ExportOptions();
    RunModes();
    TraceAndProfiling();
    if (Vqe::U8CString gaps = Ini("data", "fixfmt_column_gaps"); !gaps.IsEmpty())
        if (auto value = ReadUnsigned(gaps.c_str()))
            m_d.m_fixColumnGaps = static_cast<long>(*value);

    // Takes the finished target and therefore follows Kinds. After it, handle brings the database
    // names in the defaults map to their normal form, before TargetDefaults reads from that map.
    m_d.m_iniReader.ReadINIOptions(m_d.GetOutTargetDB());
    IniOptionsHandler::handle(g_INIOptionsDefaultMap);

    TargetDefaults();
    TargetSectionOptions();
    RemainingExportOptions();

    // SourceConnection writes FIXED itself only when /SOURCE is given, so reaching this throw
    // means the user named FIXED as the data source without a source kind. What is thrown is a C
    // string, and a handler must catch that type.
    if (m_d.m_datasource == "FIXED" && !Given("/SOURCE"))
        throw "Invalid args";

    m_d.m_fileNamesDump = Given("/FILENAMESDUMP");
    m_d.m_statInfoMode = Given("/STAT_INFO");
    if (const char* output = Switch("/OUTPUT"); NonEmpty(output))
        m_d.m_outputKind = output;
    return 0;
}

// ---- the driver's operations ----

int Morvane::SetParams()
{
    // The temporary object works directly on this driver, so the settings made remain after it is
    // gone. On a non-zero result the driver holds those of the steps that ran before the stop.
    return RunSettings(*this).Run();
}

bool Morvane::IsParentProcessVQConversionLauncher() const
{
    // Only the last part of the parent's path counts, in any case. The name is filled in by
    // SetParams, so asking earlier tells nothing about the parent.
    return strcasecmp(LastComponent(m_parentProcessName).c_str(), "VQConversionLauncher") == 0;
}

bool Morvane::IsParentProcessMorvane() const
{
    return strcasecmp(LastComponent(m_parentProcessName).c_str(), "Morvane") == 0;
}

// Tests whether the row pipeline can write the chosen format for the target and gives -1 if not.
// It needs the source session as well as the settings, since CheckEnableMultiExport looks at both
// databases.
int Morvane::ParameterCombinationCheck()
{
    CLogWrapper::WriteTrace("\nParameterCombinationCheck\n");
    if (CheckEnableMultiExport() && m_datasource != "FIXED") {
        const std::int64_t type = GetOutTargetDB().dbmsType;
        // Null means accepted. Otherwise it holds the start of the trace line: FIX files for
        // PostgreSQL give "(POSTGRESQL && 1)". PostgreSQL takes CSV and INS, MySQL CSV and TAB,
        // SQL Server TAB, Oracle CSV.
        const char* refused = nullptr;
        if (type == VQDB_DB_POSTGRESQL && m_outFormat != CSV && m_outFormat != INS)
            refused = "(POSTGRESQL && ";
        else if (type == VQDB_DB_MySQL && m_outFormat != CSV && m_outFormat != TAB)
            refused = "(MySQL && ";
        else if (type == VQDB_DB_MSSQL && m_outFormat != TAB)
            refused = "(MSSQL && ";
        else if (type == VQDB_DB_ORA && m_outFormat != CSV)
            refused = "(Oracle && ";
        if (refused) {
            CLogWrapper::WriteTrace(std::string(refused) + std::to_string(static_cast<int>(m_outFormat)) + ")\n");
            CLogWrapper::WriteLog("\nCannot support this combination parameters\n");
            // The run ends with a failure: the data files could not be
            // exported in parallel in this format.
            return -1;
        }
        // Written only when the format was really tested; the OK line after it also ends the runs
        // that skip the test.
        CLogWrapper::WriteTrace("check outFormat OK\n");
    }
    CLogWrapper::WriteTrace("ParameterCombinationCheck OK\n");
    return 0;
}

namespace IniOptionsHandler {

// Rewrites the source and target names in the defaults map to the form NormalizeParamDbName gives
// them, so that later readers of the map meet one spelling.
void handle(VQDBOptionDefaultValues& defaults)
{
    for (const char* option : {"SOURCE_DB", "TARGET_DB"}) {
        Vqe::U8CString value = defaults.GetValue("COMMON", option);
        const char* normal = NormalizeParamDbName(value.c_str());
        // The addresses are compared, not the characters: the map is written only when the
        // function hands back a pointer other than the one it was given.
        if (normal != value.c_str())
            defaults.SetValue("COMMON", option, normal);
    }
}

} // namespace IniOptionsHandler
