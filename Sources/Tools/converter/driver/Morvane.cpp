// Construction of the driver and its run-setting accessors: the defaults a
// run starts from, the per-table state that the exporters set and clear,
// and the small state-keeping operations (output file names, per-object
// script names, the last operation text).
#include "driver/Morvane.h"

#include "cmdline/PermitParams.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "dbms/VQDBObjectTypes.h"

#include "interfaces/IVQDBDatabaseInfo.h"
#include "names/FileName.h"
#include "passwords/PasswordManger.h"
#include "report/progress/ProgressController.h"
#include "files/Path.h"
#include "resources/pack/MorvaneRcEx.h"
#include "resources/system/SystemInfoHelper.h"
#include "access/CVQDBOptionWrapper.h"
#include "sinks/Profiler.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace {

// The maker and product the version texts name; scripts print the
// signature text in their headers.
constexpr int kVersionMajor = 10;
constexpr int kVersionMinor = 48;
constexpr int kVersionBuild = 7876;
constexpr int kVersionRevision = 0;
constexpr const char* kVersionFormat = "%s %d.%d Build %d Revision %d %s";

Vqe::U8CString VersionText(const char* name)
{
    Vqe::U8CString text;
    text.Format(kVersionFormat, name, kVersionMajor, kVersionMinor, kVersionBuild, kVersionRevision, "64bit");
    return text;
}

Vqe::U8CString CTimeText(time_t time)
{
    char buffer[64] = {};
    ctime_r(&time, buffer);
    return Vqe::U8CString(buffer);
}

} // namespace

Morvane::Morvane(int argc, char** argv)
    : m_delimiter(std::make_unique<StrColDelimiter>(DB_VERSION_INFO{})),
      m_progressController(std::make_unique<ProgressController>()),
      m_argc(argc),
      m_argv(argv),
      m_logMes(new char[kMorvaneLogMesSize]())
{
    m_importOrderName = "Fast";
    m_logFileName = "morvane.log";
    m_reportFolder = "reports";
    m_shortVersion = VersionText("Morvane");
    m_toolkitVersion = VersionText("Velmora Toolkit");
    m_signVerInfo = VersionText("Velmora Morvane");
    m_startTime = m_endTime = std::time(nullptr);
    // Attached from the start so that the run's watch points exist; the run
    // settings drop it again when /PROFILE is not given.
    auto profiler = std::make_shared<CProfiler>();
    m_spProfiler = profiler;
    CProfilerWrapper::Init(profiler);
    // Built before anything reads a setting; SetParams parses it.
    m_comLineParser = std::make_unique<CVQCommandLineParser>(argc, argv, PermitParams);
    m_pComLineParser = m_comLineParser.get();
    // The parser holds its own copy now: the passwords go from the process's
    // argument vector, which other users read in the process list for as
    // long as the run lasts (the settings warn about the start).
    CVQCommandLineParser::HideSecretArguments(argc, argv);
    m_spPasswordManager = std::make_shared<PasswordManger>(this);
    // The one writer of per-object import scripts; the object writers
    // register every file they write through it.
    m_spObjectDDLGenerator = MakeObjectDDLGenerator();
    VQDB::SystemInfoHelper::getInstance().Init();
    m_cmdPrefix = VQDB::SystemInfoHelper::getInstance().IsWindowsX86() ? "start /WAIT /m " : "";
    // The framework pack lies in resources/ beside the program; it is opened
    // only when a generator first asks for a resource.
    const Vqe::U8CString programDir = Vqe::Path::GetDirectory(Vqe::Path::GetExePath());
    if (!programDir.IsEmpty())
        MorvaneRcEx::ResourceManager::getInstance().initResource(
            Vqe::Path::Combine(programDir, "resources", "Frameworks.bin").c_str());
}

// A driver whose run set up plug-ins, connections or the session releases
// them in Destroy's order even when nobody called it (an early return or an
// escaped error of the caller); a driver that set up nothing leaves the
// process-wide transformation engine alone.
Morvane::~Morvane()
{
    if (!m_destroyed && (m_spSQLConverter || m_spDatabaseSession || m_spConnectionManager || m_spTablesExporter))
        Destroy();
}

DB_VERSION_INFO Morvane::GetOutTargetDB() const
{
    return GetDbInfo(std::shared_ptr<IVQDBDatabaseInfo>(m_spTargetDB));
}

const char* Morvane::GetOutTextFileName()
{
    if (m_outTextFileNameSwitch)
        return m_outTextFileNameSwitch;
    return m_outTextFileName.get();
}

bool Morvane::GetOutTextFileNameDefined()
{
    return m_outTextFileNameSwitch != nullptr;
}

const char* Morvane::GetGeneralCmdFile()
{
    if (!m_generalCmdFile.IsEmpty())
        return m_generalCmdFile;
    return m_importSystem == IMPORT_SYSTEM_WINDOWS ? "morvane_all.bat" : "morvane_all.sh";
}

const char* Morvane::GetUnixShellLocation()
{
    return m_unixShellLocation.IsEmpty() ? "/bin/bash" : m_unixShellLocation.c_str();
}

long Morvane::GetBatchSize()
{
    return m_batchSize != 0 ? m_batchSize : 1000;
}

void Morvane::SetOutFilesName(const Vqe::U8CString& name)
{
    if (&name != &m_outFilesName)
        m_outFilesName = name;
}

void Morvane::SetLogMes(const char* text)
{
    // Callers pass short operation texts; a longer one is cut so that the
    // buffer always ends in its terminator.
    if (!text)
        text = "";
    std::size_t n = std::strlen(text);
    if (n >= kMorvaneLogMesSize)
        n = kMorvaneLogMesSize - 1;
    std::memcpy(m_logMes.get(), text, n);
    m_logMes[n] = '\0';
}

void Morvane::CleanOutTextFileName()
{
    m_outTextFileName.reset();
}

const char* Morvane::NewOutTextFileName(const char* name, std::size_t)
{
    // The name is built from the text itself: a stated length that is
    // shorter would cut it, a longer one would read past its end.
    const std::size_t length = name ? std::strlen(name) : 0;
    std::unique_ptr<char[]> text(new char[length + 5]);
    if (length)
        std::memcpy(text.get(), name, length);
    std::memcpy(text.get() + length, ".txt", 5);
    m_outTextFileName = std::move(text);
    return m_outTextFileName.get();
}

void Morvane::SetFileNames(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString name)
{
    m_fileNames[object] = name;
}

void Morvane::SetCurrentObject(std::shared_ptr<IVQDBObjectInfo> object)
{
    if (object != m_spCurrentObject)
        m_spCurrentObject = std::move(object);
}

int Morvane::InitBeforeExport()
{
    m_needDelFile = false;
    m_tableWithConstraints = false;
    m_tableWithIndexes = false;
    return 0;
}

Vqe::U8CString Morvane::SetStartTime()
{
    return CTimeText(m_startTime);
}

Vqe::U8CString Morvane::SetEndTime()
{
    return CTimeText(m_endTime);
}

namespace {

// Tables, their scripts and other objects are named on several threads (the
// tables read side by side, the DDL thread), and every file name is made
// unique against one registry of the names handed out: one lock for all of
// them. It may be taken again by a naming step that names another file.
std::recursive_mutex& FileNamesLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

Vqe::U8CString Morvane::NormalizeFileName(const Vqe::U8CString& name, bool keepCase)
{
    const std::lock_guard<std::recursive_mutex> hold(FileNamesLock());
    // One input name always gets the same file name in a run, so the index
    // that makes clashing names unique only grows for different names.
    // The keep-case flag is part of the key: the same name asked for with
    // its case kept must not get the lower-cased answer of an earlier call.
    static std::map<std::pair<std::string, bool>, Vqe::U8CString> cache;
    Vqe::U8CString key = name;
    if (m_inSourceDB.dbmsType == VQDB_DB_PROGRESS)
        key.MakeUpper();
    auto found = cache.find({key.str(), keepCase});
    if (found != cache.end())
        return found->second;
    bool replaceNonEnglish = false;
    CVQDBOptionWrapper::GetStrParam(m_spDatabaseSession, "REPLACE_NON_EN_SYMBOLS", replaceNonEnglish);
    Vqe::U8CString result = FileName(key, keepCase, replaceNonEnglish);
    cache.emplace(std::make_pair(key.str(), keepCase), result);
    return result;
}

Vqe::U8CString Morvane::NormalizeTableFileName(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                               const Vqe::U8CString& name, bool keepCase)
{
    // The catalogue name is the key: the text the name became on its way
    // (quotes dropped, a line break made a blank, the case folded) can be
    // the same for two tables.
    static std::map<std::tuple<std::string, std::string, bool>, Vqe::U8CString> cache;
    const std::lock_guard<std::recursive_mutex> hold(FileNamesLock());
    const auto key = std::make_tuple(schema.str(), table.str(), keepCase);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    bool replaceNonEnglish = false;
    CVQDBOptionWrapper::GetStrParam(m_spDatabaseSession, "REPLACE_NON_EN_SYMBOLS", replaceNonEnglish);
    Vqe::U8CString result = FileName(name, keepCase, replaceNonEnglish);
    if (FileName::m_lastIndex > 1) {
        const std::string shown = DDL::ShownName(schema.IsEmpty() ? table.str() : schema.str() + "." + table.str());
        CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                               "\nNote: the files of table %s are named %s: the name they would take belongs to "
                               "another object of this run\n",
                               shown.c_str(), result.c_str());
    }
    cache.emplace(key, result);
    return result;
}

Vqe::U8CString Morvane::NormalizeObjectFileName(unsigned long type, const Vqe::U8CString& schema,
                                                const Vqe::U8CString& object, const Vqe::U8CString& name,
                                                bool keepCase, const Vqe::U8CString& table, std::string* renamed)
{
    static std::map<std::tuple<unsigned long, std::string, std::string, std::string, bool>, Vqe::U8CString> cache;
    // The kind that first asked for each name before cleaning.
    static std::map<std::pair<std::string, bool>, unsigned long> claimed;
    const std::lock_guard<std::recursive_mutex> hold(FileNamesLock());
    const auto key = std::make_tuple(type, schema.str(), object.str(), table.str(), keepCase);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    Vqe::U8CString wanted = name;
    if (m_inSourceDB.dbmsType == VQDB_DB_PROGRESS)
        wanted.MakeUpper();
    const auto [owner, first] = claimed.emplace(std::make_pair(wanted.str(), keepCase), type);
    const bool otherKind = !first && owner->second != type;
    if (otherKind) {
        std::string kind = VQDBGetLogObjectName(static_cast<int>(type)).str();
        for (char& c : kind)
            if (c == ' ')
                c = '_';
        wanted = Vqe::U8CString(wanted.str() + "_" + kind);
    }
    bool replaceNonEnglish = false;
    CVQDBOptionWrapper::GetStrParam(m_spDatabaseSession, "REPLACE_NON_EN_SYMBOLS", replaceNonEnglish);
    Vqe::U8CString result = FileName(wanted, keepCase, replaceNonEnglish);
    if (otherKind || FileName::m_lastIndex > 1) {
        const std::string qualified = table.IsEmpty() ? object.str() : table.str() + "." + object.str();
        const std::string shown = DDL::ShownName(schema.IsEmpty() ? qualified : schema.str() + "." + qualified);
        CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                               "\nNote: the file of %s %s is named %s: the name it would take belongs to another "
                               "object of this run\n",
                               VQDBGetLogObjectName(static_cast<int>(type)).c_str(), shown.c_str(), result.c_str());
        if (renamed)
            *renamed = std::string("the file of ") + VQDBGetLogObjectName(static_cast<int>(type)).c_str() + " " + shown +
                       " is named " + result.c_str() + ": the name it would take belongs to another object of this run";
    }
    cache.emplace(key, result);
    return result;
}
