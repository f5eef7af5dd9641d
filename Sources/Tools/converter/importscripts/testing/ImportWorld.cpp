#include "importscripts/testing/ImportWorld.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/testing/Golden.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace importtest {

namespace fs = std::filesystem;

ImportHost::ImportHost(const std::filesystem::path& folder) : ddltest::WriterHost(folder)
{
    m_spTablesExporter = tables;
    m_signVerInfo = "Morvane 1.0";
    m_endTime = 0;
    SetObjectDDLGenerator(MakeObjectDDLGenerator());
}

VQDBObjectInfoList ImportHost::CreateTableObjectList(std::shared_ptr<IVQDBTableInfo> table)
{
    auto found = members.find(table);
    return found == members.end() ? VQDBObjectInfoList() : found->second;
}

void ImportHost::GetBinDirectory(const char* section, Vqe::U8CString& text, const char* program, const char*)
{
    std::string folder = GetIniValueString(section, "bin").c_str();
    std::string path = folder.empty() ? std::string(program) : folder + "/" + program;
    if (path.find(' ') != std::string::npos)
        path = "\"" + path + "\"";
    text += path.c_str();
}

std::shared_ptr<ddltest::Item> ImportHost::AddObject(const std::string& kind, const std::string& name,
                                                     const std::string& file, std::optional<int> status, bool init)
{
    auto item = std::make_shared<ddltest::Item>();
    item->set_ObjectName(name.c_str());
    ddltest::SetText(item, "XMLName", kind);
    ddltest::SetText(item, "DDLFile", (std::string(GetDirExportFiles()) + "/" + file + ".sql"));
    if (status)
        CVQDBOptionWrapper::SetParam<int>(item, "ConvertStatus", *status);
    if (init)
        ddltest::SetText(item, "IsInitImportObject", "Yes");
    GetOutObjectSet().insert(item);
    return item;
}

std::shared_ptr<ddltest::Table> ImportHost::AddTable(const std::string& schema, const std::string& name,
                                                     const std::string& script, int status)
{
    auto table = ddltest::MakeTable(schema, name);
    CVQDBOptionWrapper::SetParam<int>(table, "ConvertStatus", status);
    tables->list.push_back(table);
    if (!script.empty())
        SetFileNames(table, script.c_str());
    m_totalTabCount = static_cast<unsigned long>(tables->list.size());
    return table;
}

void ImportHost::SetTargetLogin(const std::string& section, const std::string& password)
{
    login[section + "/pwd"] = password;
}

ImportWorld::ImportWorld()
{
    host.SetSession(session);
}

std::string ImportWorld::Read(const std::string& file) const { return morvane::testing::readFile(dir / file); }

bool ImportWorld::Exists(const std::string& file) const { return fs::exists(dir / file); }

unsigned ImportWorld::Mode(const std::string& file) const
{
    struct stat status {};
    stat((dir / file).c_str(), &status);
    return status.st_mode & 0777;
}

void ExpectGolden(const std::string& name, const std::string& text)
{
    const fs::path path = fs::path(MORVANE_FIXTURES_DIR) / ".." / "importscripts" / "fixtures" / name;
    if (const char* update = std::getenv("MORVANE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(text, morvane::testing::readFile(path)) << name;
}

std::string ShellFindings(const std::filesystem::path& script)
{
    std::string findings;
    auto syntax = ddltest::RunTool({"bash", "-n", script.string()});
    if (syntax.exitCode != 0)
        findings += "bash -n: " + syntax.out + syntax.err;
    auto check = ddltest::RunTool({"shellcheck", "-s", "bash", "-S", "warning", "-e", "SC2034", script.string()});
    if (check.exitCode != 0)
        findings += "shellcheck: " + check.out + check.err;
    return findings;
}

} // namespace importtest
