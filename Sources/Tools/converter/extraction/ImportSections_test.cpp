// Import-script sections over objects that depend on one another, in the
// order the dependency sort gives, with the reference comments behind each
// call: the script passes sh -n and shellcheck and, run over stub per-object
// scripts, calls each object once in dependency order.
#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using looptest::LoopDriver;
using looptest::MakeObject;
using looptest::ObjectPtr;
using looptest::Refer;

ObjectPtr Converted(LoopDriver& driver, const char* kind, const std::string& name)
{
    auto object = MakeObject(kind, "", name);
    CVQDBOptionWrapper::SetParam(object, "DDLFile", Vqe::U8CString("out/" + name + ".sql"));
    CVQDBOptionWrapper::SetParam(object, "ConvertStatus", 0);
    driver.m_outObjects.insert(object);
    return object;
}

TEST(ImportSections, ObjectsThatDependOnOneAnotherRunOnceInDependencyOrder)
{
    morvane::testing::TempDir folder;
    LoopDriver driver;
    driver.m_importSystem = IMPORT_SYSTEM_UNIX;
    driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
    // Made in the reverse of their dependency order.
    auto viewTop = Converted(driver, "View", "v_top");
    auto hostile = Converted(driver, "View", "v_$(touch pwned)'q");
    auto view = Converted(driver, "View", "v_base");
    auto procedure = Converted(driver, "StoredProcedure", "p_run");
    auto functionTop = Converted(driver, "Function", "f_top");
    auto functionBase = Converted(driver, "Function", "f_base");
    auto multiline = Converted(driver, "Function", "f_user\ntouch pwned2");
    Refer(functionTop, functionBase, 1);
    Refer(procedure, functionTop, 1);
    Refer(viewTop, hostile, 1);
    Refer(hostile, view, 1);
    Refer(viewTop, functionTop, 1);
    Refer(multiline, functionBase, 1);
    CVQDBOptionWrapper::SetParam(multiline, "DDLFile", Vqe::U8CString("out/f_user.sql"));

    Vqe::U8CString body;
    for (int type : {7, 6, 2}) {
        VQDBObjectInfoList ordered = driver.SortByDepend(driver.GetOutObjects(type));
        driver.WriteObjectsShellSection(type, ordered.begin(), ordered.end(), body, ".sh", ". ./", "",
                                        "#######################################", "#");
    }
    const std::string text = body.str();
    EXPECT_NE(text.find("f_base.sh' 2>&1\n# referenced by f_top, f_user touch pwned2\n"), std::string::npos)
        << text;
    const std::string script = "#!/bin/sh\nimport_view=1\nimport_business_logic_object=1\n" + text;
    std::ofstream(folder.path() / "all.sh") << script;
    for (const char* name : {"v_top", "v_$(touch pwned)'q", "v_base", "p_run", "f_top", "f_base", "f_user"}) {
        const std::string shown = std::string(name).find('\'') == std::string::npos ? name : "hostile";
        std::ofstream(folder.path() / (std::string(name) + ".sh")) << "echo '" << shown << "' >> calls.log\n";
    }
    const std::string in = "cd '" + folder.path().string() + "' && ";
    EXPECT_EQ(std::system((in + "sh -n all.sh").c_str()), 0) << script;
    EXPECT_EQ(std::system((in + "shellcheck -s sh -S warning -e SC1090,SC1091,SC2034 all.sh").c_str()), 0) << script;
    ASSERT_EQ(std::system((in + "sh ./all.sh > run.out 2>&1").c_str()), 0)
        << readingtest::ReadFile(folder.path() / "run.out");
    const std::string calls = readingtest::ReadFile(folder.path() / "calls.log");
    auto before = [&](const char* a, const char* b) { return calls.find(a) < calls.find(b); };
    EXPECT_TRUE(before("f_base\n", "f_top\n")) << calls;
    EXPECT_TRUE(before("f_base\n", "f_user\n")) << calls;
    EXPECT_TRUE(before("f_top\n", "p_run\n")) << calls;
    EXPECT_TRUE(before("v_base\n", "hostile\n")) << calls;
    EXPECT_TRUE(before("hostile\n", "v_top\n")) << calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 7) << calls;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned2"));
}

} // namespace
