/*
 * Sets up a Morvane driver from plain test values and performs one generator run with it. The
 * constructor fills in the folder, DBMS types and session options; ini values and login may be
 * added before RunGenerator, which creates the generator, calls Generate and gathers listing,
 * trace and log.
 */
#include "frameworks/testing/GeneratorRun.h"

#include "access/CVQDBOptionWrapper.h"
#include "frameworks/SSGenerator.h"
#include "resources/pack/MorvaneRcEx.h"
#include "testing/FakeSession.h"
#include "support/RecordingLog.h"

namespace morvane::frameworks::testing {

namespace {
// Like a real argv, the array ends in a null pointer that argc does not count.
constexpr const char* kArgv[] = {"Morvane", nullptr};
}

GeneratorDriver::GeneratorDriver(const std::string& results, std::int64_t source, std::int64_t target,
                                 const std::map<std::string, std::string>& options)
    : Morvane(1, const_cast<char**>(kArgv))
{
    m_dirExportFiles = results.c_str();
    m_inSourceDB.dbmsType = source;
    m_target.dbmsType = target;
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    for (const auto& [name, value] : options)
        CVQDBOptionWrapper::SetParam(session, name.c_str(), Vqe::U8CString(value.c_str()));
    m_spDatabaseSession = session;
}

void GeneratorDriver::SetIni(const std::string& text)
{
    // One level above the results folder, so the ini file does not show up in the listing.
    m_iniPath = std::string(m_dirExportFiles.c_str()) + "../morvane.ini";
    morvane::resources::testing::WriteFile(m_iniPath, text);
    m_iniReader.ParseIniFile(Vqe::U8CString(m_iniPath.c_str()));
}

void GeneratorDriver::SetTargetLogin(const char* database, const char* user, const char* password)
{
    m_targetDatabase = database;
    m_targetUser = user;
    m_targetPassword = password;
}

GeneratorResult RunGenerator(GeneratorDriver& driver, const std::filesystem::path& results)
{
    morvane::testing::RecordingLog log;
    MorvaneRcEx::ResourceManager::getInstance().initResource(morvane::resources::testing::PackPath().string());
    // Clears the generator of an earlier run, which would still refer to that run's driver; the
    // second reset does the same for this one.
    SSGenerator::ResetInstance();
    GeneratorResult result;
    SSGenerator* generator = nullptr;
    try {
        generator = SSGenerator::GetInstance(&driver);
    } catch (const std::exception&) {
        // No generator exists then, so Generate is skipped.
        result.constructed = -1;
    }
    if (generator)
        result.generated = generator->Generate();
    SSGenerator::ResetInstance();
    result.listing = morvane::resources::testing::Listing(results);
    result.trace = log.sink().trace;
    result.log = log.sink().log + log.sink().logFile;
    return result;
}

} // namespace morvane::frameworks::testing
