#include "reading/testing/ReadingFixture.h"

#include "cmdline/PermitParams.h"
#include "database/VQDBDatabaseInfo.h"
#include "engine/XsltWrapper.h"
#include "runtime/logging/LogWrapper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace readingtest {

ReadingDriver::ReadingDriver(std::vector<std::string> args) : Morvane(0, nullptr), m_args(std::move(args))
{
    m_args.insert(m_args.begin(), "Morvane");
    for (auto& arg : m_args)
        m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
    m_comLineParser = std::make_unique<CVQCommandLineParser>(static_cast<int>(m_args.size()), m_argv.data(),
                                                             PermitParams);
    m_pComLineParser = m_comLineParser.get();
    m_pComLineParser->Parse();
}

void ReadingDriver::SetTarget(DB_VERSION_INFO version)
{
    m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(version);
}

LogCapture::LogCapture()
{
    m_sink = std::make_shared<CLog>(Vqe::U8CString(m_dir.path().string().c_str()), "morvane.log", "morvane.trc",
                                    false, 3);
    CLogWrapper::Init(m_sink);
    // The sink writes the screen to std::cout; the test's own messages go
    // through stdio and stay visible.
    m_coutBuffer = std::cout.rdbuf(m_screen.rdbuf());
}

LogCapture::~LogCapture()
{
    std::cout.rdbuf(m_coutBuffer);
    CLogWrapper::Init(nullptr);
}

std::string LogCapture::Screen()
{
    return m_screen.str();
}

std::string LogCapture::Log() const
{
    return ReadFile(m_dir / "morvane.log");
}

std::string LogCapture::Trace() const
{
    return ReadFile(m_dir / "morvane.trc");
}

int ScriptedList::get_Count(unsigned long& count, unsigned long&)
{
    count = 0;  // the scripted list does not know its length ahead
    return 0;
}

int ScriptedList::get_Length(long* length)
{
    if (length)
        *length = static_cast<long>(items.size());
    return 0;
}

int ScriptedList::get_Next(std::shared_ptr<IVQDBObjectInfo>& item)
{
    if (failAt != 0 && m_position + 1 == failAt)
        return -1;
    if (m_position >= items.size())
        return 100;
    item = items[m_position++];
    return 0;
}

int ScriptedList::Clear()
{
    items.clear();
    m_position = 0;
    return 0;
}

int ScriptedList::Reset()
{
    m_position = 0;
    return 0;
}

int ScriptedSession::get_Objects(int type, const char* names, VQDBObjectInfoListPtr& list, unsigned long flags)
{
    requests.emplace_back(type, std::string(names ? names : "") + " flags " + std::to_string(flags));
    if (answer != 0)
        return answer;
    auto scripted = std::make_shared<ScriptedList>();
    scripted->failAt = failAt;
    std::stringstream split(names ? names : "");
    for (std::string name; std::getline(split, name, '|');) {
        name.erase(0, name.find_first_not_of(' '));
        if (name.empty())
            continue;
        auto object = std::make_shared<CPlainObjectInfo>();
        object->set_ObjectName(name.c_str());
        object->Set_XMLAttributes_attrib("file", (folder + "/" + name).c_str());
        CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBObjectInfo>(object), "XMLName", Vqe::U8CString("Script"));
        scripted->items.push_back(object);
    }
    list = scripted;
    return 0;
}

int ScriptedSession::InjectQueryBuilderParam(const char* name, const char* value)
{
    injected.push_back(std::string(name) + "=" + value);
    return 0;
}

std::shared_ptr<xsltwrap::XMLTransform> FixtureTransform(const std::string& name)
{
    auto transform = xsltwrap::createTransform();
    transform->SetStylesheet(ReadFile(std::filesystem::path(MORVANE_READING_FIXTURES_DIR) / name));
    return transform;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithoutElapsed(std::string screen)
{
    const std::string unit = " sec)";
    for (std::size_t at = screen.find(unit); at != std::string::npos; at = screen.find(unit, at + 1)) {
        std::size_t first = at;
        while (first > 0 && screen[first - 1] >= '0' && screen[first - 1] <= '9')
            --first;
        if (first == at || first == 0 || screen[first - 1] != '(')
            continue;
        screen.replace(first, at - first, "0");
        at = first + 1;
    }
    return screen;
}

} // namespace readingtest
