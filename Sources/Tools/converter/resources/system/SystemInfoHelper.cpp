/*
 * Writes the locale and CPU parts of the log header and turns file masks into regular expressions.
 * The locale values come from the SystemInfoHelper singleton, whose queries answer empty strings
 * here, so only the CPU part appears.
 */
#include "resources/system/SystemInfoHelper.h"

#include "runtime/logging/LogWrapper.h"

#include <thread>

namespace VQDB {

SystemInfoHelper& SystemInfoHelper::getInstance()
{
    static SystemInfoHelper instance;
    return instance;
}

void SystemInfoHelper::Init()
{
    if (!m_impl)
        m_impl = std::make_unique<SystemInfoHelperImpl>();
}

} // namespace VQDB

void LogHelper::Init() { VQDB::SystemInfoHelper::getInstance().Init(); }

void LogHelper::WriteLocaleCharacterisrics()
{
    // Works without Init, as these queries do not touch m_impl.
    const auto& info = VQDB::SystemInfoHelper::getInstance();
    const Vqe::U8CString locale = info.GetUserDefaultLocaleName();
    if (!locale.IsEmpty()) {
        CLogWrapper::WriteLogF("\nOS Locale: Format - %s", locale.c_str());
        const Vqe::U8CString language = info.GetLocaleEnglishLanguageName();
        if (!language.IsEmpty())
            CLogWrapper::WriteLogF(" (%s)", language.c_str());
        CLogWrapper::WriteLog(";");
    }
    const Vqe::U8CString location = info.GetLocationName();
    if (!location.IsEmpty())
        CLogWrapper::WriteLogF(" Location - %s;", location.c_str());
    const Vqe::U8CString current = info.GetCurrentLanguage();
    if (!current.IsEmpty()) {
        CLogWrapper::WriteLog(" Current language - ");
        CLogWrapper::WriteLog(current.c_str());
        const Vqe::U8CString name = info.GetCurrentLanguageName();
        if (!name.IsEmpty())
            CLogWrapper::WriteLogF(" (%s)", name.c_str());
    }
}

void LogHelper::WriteCpuCharacterisrics()
{
    // The standard library may answer 0 when the count is unknown.
    CLogWrapper::WriteLogFileF("\n\nCPU:\nThreads: %u", std::thread::hardware_concurrency());
}

void VQDir::SetPath(const char* folder)
{
    // Null keeps the earlier folder, whereas a null mask clears the earlier mask.
    if (folder)
        m_path = folder;
}

void VQDir::SetWildCard(const char* mask)
{
    m_mask = mask ? mask : "";
    // Dots go first: "*.xml" becomes "*\.xml", then ".*\.xml". The other order would also escape
    // the dot that "*" brings in.
    m_mask.Replace(".", "\\.");
    m_mask.Replace("*", ".*");
}
