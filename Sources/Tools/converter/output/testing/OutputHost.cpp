/*
 * Builds the objects, files and driver that output tests run against. Object texts and flags are
 * kept as named options through CVQDBOptionWrapper, so GetText reads back what SetText stored
 * under the same option name. ExpectGolden reads its reference through ReadFile. Host wires one
 * session and one recording generator into the driver and keeps both reachable, so a test can set
 * options before a run and look at the recorded calls after it.
 */
#include "output/testing/OutputHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace outputtest {

std::shared_ptr<Object> MakeObject(const std::string& kind, const std::string& schema, const std::string& name,
                                   const std::string& script)
{
    auto object = std::make_shared<Object>();
    object->set_SchemaName(schema.c_str());
    object->set_ObjectName(name.c_str());
    SetText(object, "XMLName", kind);
    if (!script.empty())
        SetText(object, "TargetScript", script);
    return object;
}

void SetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* option, const std::string& value)
{
    CVQDBOptionWrapper::SetParam(object, option, Vqe::U8CString(value));
}

void SetFlag(const std::shared_ptr<IVQDBObjectInfo>& object, const char* option, bool value)
{
    CVQDBOptionWrapper::SetParam(object, option, value);
}

std::string GetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* option)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(object, option, value);
    return value.str();
}

std::filesystem::path FreshFolder(const std::string& name)
{
    // Under a folder of the program's own, removed when the program ends.
    static const morvane::testing::TempDir scratch;
    const std::filesystem::path folder = scratch.path() / name;
    // The parent is made once per process, so a repeated name gives the same path and loses the
    // earlier content here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as stored, so golden texts compare byte for byte. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ExpectGolden(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::path(MORVANE_FIXTURES_DIR) / "../output/fixtures" / name;
    const char* update = std::getenv("MORVANE_UPDATE_GOLDEN");
    // Just the exact value "1" writes; "0" or "true" still compares.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    // The assertion leaves this function alone, not the calling test, and reports a missing file
    // as such instead of as a difference.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(text, ReadFile(path)) << path;
}

Host::Host(const std::filesystem::path& folder)
    : session(std::make_shared<ddltest::Session>()), generator(std::make_shared<RecordingGenerator>())
{
    target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    m_spDatabaseSession = session;
    m_pathManager = &pathManager_;
    pathManager_.SetMorvaneData(this, false);
    m_generateVersionTimestamp = false;
    SetObjectDDLGenerator(generator);
    SetDelimiter(";");
    if (!folder.empty())
        m_dirExportFiles = folder.string();
}

Vqe::U8CString Host::GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object)
{
    if (!object)
        return {};
    // Schema "hr" and name "emp" give "hr.emp"; an empty schema gives "emp" without a leading dot.
    const std::string schema = object->get_SchemaName().str();
    return Vqe::U8CString((schema.empty() ? std::string() : schema + ".") + object->get_ObjectName().str());
}

} // namespace outputtest
