#include "frameworks/SSGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "driver/Morvane.h"
#include "files/Path.h"
#include "output/OutputPaths.h"
#include "resources/pack/MorvaneRcEx.h"
#include "resources/zip/ZipHelpers.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

SSGenerator* SSGenerator::p_instance = nullptr;
SSDestroyer SSGenerator::destroyer;

SSDestroyer::~SSDestroyer()
{
    if (m_generator)
        delete m_generator;
}

// ---- the single instance ----

SSGenerator* SSGenerator::GetInstance(Morvane* driver)
{
    if (p_instance)
        return p_instance;
    std::unique_ptr<SSGenerator> generator;
    switch (driver->GetOutTargetDB().dbmsType) {
    case 8: generator = std::make_unique<SSGenerator_PostgreSQL>(driver); break;
    case 13:
    case 66: generator = std::make_unique<SSGenerator_Java>(driver); break;
    case 18: generator = std::make_unique<SSGenerator_VBNET>(driver); break;
    case 19: generator = std::make_unique<SSGenerator_CS>(driver); break;
    case 23: generator = std::make_unique<SSGenerator_Python>(driver); break;
    case 67: generator = std::make_unique<SSGenerator_JS>(driver); break;
    default: generator = std::make_unique<SSGenerator_Common>(driver); break;
    }
    destroyer.Initialize(generator.get());
    return generator.release();
}

SSGenerator::SSGenerator(Morvane* driver) : m_driver(driver)
{
    if (p_instance)
        throw std::logic_error("Instance already exists");
    p_instance = this;
    try {
        GenerateCommonFiles();
    } catch (...) {
        p_instance = nullptr;
        throw;
    }
}

SSGenerator::~SSGenerator()
{
    if (p_instance == this)
        p_instance = nullptr;
}

void SSGenerator::ResetInstance()
{
    SSGenerator* generator = p_instance;
    destroyer.Initialize(nullptr);
    p_instance = nullptr;
    delete generator;
}

// ---- driver values ----

Vqe::U8CString SSGenerator::Option(const char* name) const
{
    Vqe::U8CString value;
    auto session = m_driver->GetDatabaseSession();
    if (!session || !CVQDBOptionWrapper::GetParam(session, name, value))
        return Vqe::U8CString();
    return value;
}

namespace {

// A text with a ".." part between separators could lead a folder built from
// it outside the results folder.
bool LeadsOutside(const std::string& text)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = text.size();
        if (end - start == 2 && text.compare(start, 2, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool RefusedPathValue(const char* name, const Vqe::U8CString& value)
{
    if (!LeadsOutside(value.c_str()))
        return false;
    CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                           "The value \"%s\" of option %s leads outside the results folder; it is refused",
                           value.c_str(), name);
    return true;
}

} // namespace

Vqe::U8CString SSGenerator::PathOption(const char* name, bool& ok) const
{
    const Vqe::U8CString value = Option(name);
    if (RefusedPathValue(name, value)) {
        ok = false;
        return Vqe::U8CString();
    }
    return value;
}

Vqe::U8CString SSGenerator::ResultsDir() const
{
    const char* dir = m_driver->GetDir();
    return Vqe::U8CString(dir ? dir : "");
}

std::int64_t SSGenerator::SourceType() const { return m_driver->GetInSourceDB().dbmsType; }

std::int64_t SSGenerator::TargetType() const { return m_driver->GetOutTargetDB().dbmsType; }

Vqe::U8CString SSGenerator::SourceWizardNameLower() const
{
    Vqe::U8CString name = GetDbInfo(m_driver->GetInSourceDB()).wizardName;
    name.MakeLower();
    return name;
}

// ---- resources and files ----

std::string SSGenerator::LoadResource(std::uint32_t id)
{
    return MorvaneRcEx::ResourceManager::getInstance().getResource(id);
}

Vqe::U8CString SSGenerator::LoadText(std::uint32_t id, const char* failureTrace)
{
    std::string text;
    try {
        text = LoadResource(id);
    } catch (...) {
        CLogWrapper::WriteTraceF("%s: %s", failureTrace ? failureTrace : "", Vqe::CurrentExceptionText().c_str());
    }
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return Vqe::U8CString(text);
}

Vqe::U8CString SSGenerator::JoinRelative(const Vqe::U8CString& folder, const char* relativeName)
{
    std::string name(relativeName ? relativeName : "");
    std::replace(name.begin(), name.end(), '\\', '/');
    // A leading separator does not make the name absolute.
    name.erase(0, name.find_first_not_of('/'));
    Vqe::U8CString dir = Vqe::PrepareDir(folder);
    if (dir.IsEmpty())
        dir = "./";
    return dir + Vqe::U8CString(name);
}

bool SSGenerator::WriteTextFile(const Vqe::U8CString& path, const std::string& text, bool secret)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.c_str()).parent_path(), error);
    FILE* file = nullptr;
    if (secret) {
        // Created 0600 from the start: the file holds a password.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        if (::fchmod(fd, 0600) != 0 || !(file = ::fdopen(fd, "w"))) {
            ::close(fd);
            return false;
        }
    } else {
        file = std::fopen(path.c_str(), "w+");
        if (!file)
            return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

int SSGenerator::CreateFilesFromResource(const LuaResource* table, std::size_t count, const char* folder)
{
    if (!folder || !*folder)
        return -1;  // a refused package folder
    for (std::size_t i = 0; i < count; ++i) {
        const LuaResource& entry = table[i];
        Vqe::U8CString text = LoadText(entry.resourceId, "\nERROR: ResourceLUA loading is completed uncorrectly");
        if (entry.textHook)
            (this->*entry.textHook)(text);
        if (entry.namedTextHook)
            (this->*entry.namedTextHook)(text, entry.relativeName);
        const Vqe::U8CString path = JoinRelative(Vqe::U8CString(folder), entry.relativeName);
        if (!WriteTextFile(path, std::string(text.c_str()), entry.secret)) {
            CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "Creating general command file");
            return -1;
        }
    }
    return 0;
}

// ---- the files every target gets ----

int SSGenerator::GenerateCommonFiles()
{
    if (Option("GENERATE_timezone_posix") == Vqe::U8CString("1")) {
        static const LuaResource timezone[] = {{86, "timezone_posix.sql"}};
        if (CreateFilesFromResource(timezone, ResultsDir().c_str()) == -1)
            return -1;
    }
    const Vqe::U8CString framework = Option("FRAMEWORK");
    if (!framework.IsEmpty() && framework.CollateNoCase("PBtoWebFormsFrmk") == 0)
        return GenerateFramework(203, framework);
    return 0;
}

int SSGenerator::GenerateFramework(std::uint32_t resourceId, const Vqe::U8CString& subfolder)
{
    const char* failure = "\nERROR: Velmora Framework unpacking is completed incorrectly: ";
    try {
        const std::string data = LoadResource(resourceId);
        if (data.empty()) {
            CLogWrapper::WriteTrace("\nERROR: Velmora Framework data length is less or equals zero.");
            return -1;
        }
        if (data.size() > static_cast<std::size_t>(INT_MAX))
            throw std::length_error("archive too large");
        const Vqe::U8CString results = ResultsDir();
        std::string sub(subfolder.c_str());
        std::replace(sub.begin(), sub.end(), '\\', '/');
        sub.erase(0, sub.find_first_not_of('/'));
        const Vqe::U8CString target = sub.empty() ? results : JoinRelative(results, sub.c_str());
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(target.c_str()), error);
        unzip(data.data(), static_cast<int>(data.size()), std::string(target.c_str()));
        const std::string readme = LoadResource(133);
        std::ofstream out(JoinRelative(results, "_README.txt").c_str(), std::ios::binary | std::ios::trunc);
        if (out)
            out.write(readme.data(), static_cast<std::streamsize>(readme.size()));
    } catch (const std::exception& error) {
        CLogWrapper::WriteTrace((std::string(failure) + error.what()).c_str());
        return -1;
    }
    return 0;
}

// ---- package folders ----

Vqe::U8CString SSGenerator::GetProjectPackageDir(const char* base)
{
    bool ok = true;
    Vqe::U8CString package = PathOption("PROJECT_PACKAGE", ok);
    if (!ok)
        return Vqe::U8CString();
    Vqe::U8CString dir(base ? base : "");
    if (!package.IsEmpty()) {
        package.Replace(".", "/");
        dir += package;
        dir += "/";
    }
    return dir;
}

Vqe::U8CString SSGenerator::GetVelmoraPackageDir()
{
    Vqe::U8CString package;
    if (!m_driver->GetIniValueStringIfExist("JAVA", "VELMORA_PACKAGE", package))
        package = Option("VELMORA_PACKAGE");
    if (RefusedPathValue("VELMORA_PACKAGE", package)) {
        m_packageRefused = true;
        return Vqe::U8CString();
    }
    package.Replace("{source_macro}", SourceWizardNameLower().c_str());
    package.Replace(".", "/");
    if (!package.IsEmpty())
        package += "/";
    return package;
}

Vqe::U8CString SSGenerator::MakePackageDir(const char* base)
{
    m_packageRefused = false;
    const Vqe::U8CString project = GetProjectPackageDir(base);
    const Vqe::U8CString velmora = GetVelmoraPackageDir();
    if (project.IsEmpty() || m_packageRefused)
        return Vqe::U8CString();
    return project + velmora;
}

// ---- shared hooks ----

void SSGenerator::ReplaceNamespace(Vqe::U8CString& text) const
{
    Vqe::U8CString name = SourceType() == 68 ? "VelmoraCppNamespace" : "DefaultNamespace";
    const Vqe::U8CString option = Option("NAMESPACE_NAME");
    if (!option.IsEmpty())
        name = option;
    text.Replace("$namespace$", name.c_str());
}

void SSGenerator::UpdateCopyright(Vqe::U8CString& text) const
{
    static const char kMarker[] = "Copyright (c) 1999-";
    const int at = text.Find(kMarker);
    if (at < 0)
        return;
    const int markerLength = static_cast<int>(sizeof kMarker - 1);
    const Vqe::U8CString old = text.Mid(at, markerLength + 4);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Vqe::U8CString replacement(kMarker);
    replacement += Vqe::U8CString(std::to_string(local.tm_year + 1900));
    text.Replace(old.c_str(), replacement.c_str());
}
