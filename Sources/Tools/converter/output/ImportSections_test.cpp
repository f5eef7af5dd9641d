// The general import script's object sections: every object once, in
// dependency order, procedures and functions in one guarded block; the
// Unix text runs under sh and passes shellcheck, the command-file text
// equals its golden copy.
#include "output/testing/OutputHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using outputtest::FreshFolder;
using outputtest::Host;
using outputtest::MakeObject;
using outputtest::ReadFile;
using outputtest::SetFlag;
using outputtest::SetText;

const char* kSeparatorSh = "#######################################";
const char* kSeparatorCmd = "--------------------------------------------------------------";

std::shared_ptr<IVQDBObjectInfo> Converted(Host& d, const char* kind, const char* name, const std::string& file)
{
    auto object = MakeObject(kind, "", name, "-- text");
    SetText(object, "DDLFile", "out/" + file + ".sql");
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBObjectInfo>(object), "ConvertStatus", 0);
    d.GetOutObjectSet().insert(object);
    return object;
}

// A view that uses a function, two procedures and two functions, a trigger,
// and objects the sections leave out.
void Fixture(Host& d)
{
    auto view = Converted(d, "View", "v_emp", "v_emp");
    auto tax = Converted(d, "Function", "f_tax", "f_tax");
    view->RefObjects_insert(tax, 1);
    Converted(d, "StoredProcedure", "p_load", "p_load");
    auto hostile = Converted(d, "StoredProcedure", "p_x", "p_$(touch pwned)'q");
    (void)hostile;
    Converted(d, "Function", "f_fmt", "f_fmt");
    Converted(d, "Trigger", "t_emp", "t_emp");
    auto skipped = Converted(d, "View", "v_repl", "v_repl");
    SetText(skipped, "ReplicationTabSkipped", "yes");
    auto init = Converted(d, "Function", "f_init", "f_init");
    SetText(init, "IsInitImportObject", "1");
    auto sequence = Converted(d, "Sequence", "s1", "s1");
    (void)sequence;
}

TEST(ImportSections, UnixSectionsRunEachObjectOnceInDependencyOrder)
{
    const auto folder = FreshFolder("sections-sh");
    Host d;
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    Fixture(d);
    Vqe::U8CString text;
    ASSERT_EQ(d.WriteObjectsShellSectionAll(text, ".sh", ". ./", "", kSeparatorSh, "#"), 0);
    const std::string body = text.str();
    // Sequences of a PostgreSQL target have sections of their own elsewhere.
    EXPECT_EQ(body.find("s1.sh"), std::string::npos);
    EXPECT_EQ(body.find("v_repl"), std::string::npos);
    EXPECT_EQ(body.find("f_init"), std::string::npos);
    // One block around procedures and functions.
    const auto first = body.find("if test $import_business_logic_object -eq 1; then\n");
    ASSERT_NE(first, std::string::npos) << body;
    EXPECT_EQ(body.find("if test $import_business_logic_object", first + 1), std::string::npos) << body;

    const std::string script = "#!/bin/sh\nimport_view=1\nimport_business_logic_object=1\nimport_trigger=1\n" + body;
    std::ofstream(folder / "all.sh") << script;
    for (const char* name : {"v_emp", "f_tax", "p_load", "p_$(touch pwned)'q", "f_fmt", "t_emp"})
        std::ofstream(folder / (std::string(name) + ".sh")) << "echo '" << (std::string(name).find('\'') == std::string::npos ? name : "hostile")
                                                             << "' >> calls.log\n";
    const std::string in = "cd '" + folder.string() + "' && ";
    EXPECT_EQ(std::system((in + "bash -n all.sh").c_str()), 0);
    EXPECT_EQ(std::system((in + "shellcheck -s sh -S warning -e SC1090,SC1091,SC2034 all.sh").c_str()), 0) << script;
    ASSERT_EQ(std::system((in + "sh ./all.sh > run.out 2>&1").c_str()), 0) << ReadFile(folder / "run.out");
    EXPECT_EQ(ReadFile(folder / "calls.log"), "f_tax\nv_emp\np_load\nhostile\nf_fmt\nt_emp\n") << script;
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST(ImportSections, CommandFileTextEqualsGolden)
{
    Host d;
    d.m_importSystem = IMPORT_SYSTEM_WINDOWS;
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    Fixture(d);
    Vqe::U8CString text;
    ASSERT_EQ(d.WriteObjectsShellSectionAll(text, ".bat", "call ", "", kSeparatorCmd, "rem "), 0);
    outputtest::ExpectGolden("sections_all.bat", text.str());
}

TEST(ImportSections, BlockRules)
{
    // Only functions, one referenced by tables: no labels at all.
    {
        Host d;
        d.m_importSystem = IMPORT_SYSTEM_UNIX;
        auto f1 = Converted(d, "Function", "f1", "f1");
        SetFlag(f1, "TABLE_REF_FUNCTIONS", true);
        Converted(d, "Function", "f2", "f2");
        Vqe::U8CString text;
        d.WriteObjectsShellSectionAll(text, ".sh", ". ./", "", kSeparatorSh, "#");
        EXPECT_EQ(text.str().find("if test"), std::string::npos) << text.str();
        EXPECT_EQ(text.str().find("fi\n"), std::string::npos) << text.str();
        EXPECT_NE(text.str().find(". ./'f2.sh' 2>&1"), std::string::npos) << text.str();
    }
    // Only procedures: the block closes after them.
    {
        Host d;
        d.m_importSystem = IMPORT_SYSTEM_UNIX;
        Converted(d, "StoredProcedure", "p1", "p1");
        Vqe::U8CString text;
        d.WriteObjectsShellSectionAll(text, ".sh", ". ./", "", kSeparatorSh, "#");
        EXPECT_EQ(text.str(),
                  "if test $import_business_logic_object -eq 1; then\n"
                  "echo Importing stored procedures ordered by dependency, 1 stored procedure\n\n"
                  ". ./'p1.sh' 2>&1\n\n#" + std::string(kSeparatorSh) + "\nfi\n");
    }
    // Oracle to PostgreSQL: packages before procedures, synonyms end the
    // view slice.
    {
        Host d;
        d.m_importSystem = IMPORT_SYSTEM_UNIX;
        d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
        Converted(d, "View", "v1", "v1");
        Converted(d, "StoredProcedure", "p1", "p1");
        Converted(d, "Synonym", "syn1", "syn1");
        Converted(d, "Package", "pk1", "pk1");
        Vqe::U8CString text;
        d.WriteObjectsShellSectionAll(text, ".sh", ". ./", "", kSeparatorSh, "#");
        const std::string body = text.str();
        const auto view = body.find("'v1.sh'");
        const auto synonym = body.find("'syn1.sh'");
        const auto package = body.find("'pk1.sh'");
        const auto procedure = body.find("'p1.sh'");
        ASSERT_NE(synonym, std::string::npos) << body;
        EXPECT_LT(view, synonym);
        EXPECT_LT(synonym, body.find("fi\n", view));  // inside the view section
        EXPECT_LT(package, procedure);
    }
}

// The two combinations that would gather objects without a section of
// their own: Firebird user accounts towards Oracle are left to the general
// script's own account section; SQL Server scripts towards DB2 for z/OS
// get the jar-file section.
TEST(ImportSections, AccountsAndJarFileSections)
{
    for (const auto& [source, expected] : {std::pair{VQDB_DB_FIREBIRD, false}, std::pair{VQDB_DB_INTERBASE, true}}) {
        Host d;
        d.m_importSystem = IMPORT_SYSTEM_UNIX;
        d.m_inSourceDB = DB_VERSION_INFO{source, -1, 3, 0};
        d.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
        Converted(d, "UserAccount", "u1", "u1");
        Converted(d, "View", "v1", "v1");
        Vqe::U8CString text;
        d.WriteObjectsShellSectionAll(text, ".sh", ". ./", "", kSeparatorSh, "#");
        EXPECT_EQ(text.str().find("'u1.sh'") != std::string::npos, expected) << source << "\n" << text.str();
        EXPECT_NE(text.str().find("'v1.sh'"), std::string::npos);
        if (expected)
            EXPECT_NE(text.str().find("echo Importing user accounts ordered by dependency, 1 user account"),
                      std::string::npos) << text.str();
    }
    Host d;
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    d.target = DB_VERSION_INFO{VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 12, 0};
    auto jar = MakeObject("Script", "", "Loader", "-- text");
    SetText(jar, "DDLFile", "out/Loader.java");
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBObjectInfo>(jar), "ConvertStatus", 0);
    d.GetOutObjectSet().insert(jar);
    Vqe::U8CString text;
    d.WriteObjectsShellSectionAll(text, ".sh", ". ./", "", kSeparatorSh, "#");
    EXPECT_EQ(text.str(), "echo Importing jar files\n\n. ./'Loader.sh' 2>&1\n\n#" + std::string(kSeparatorSh) + "\n");
}

TEST(ImportSections, SectionWriterCountsAndMarkers)
{
    Host d;
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    auto ok = Converted(d, "View", "va", "va");
    auto failed = Converted(d, "View", "vb", "vb");
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBObjectInfo>(failed), "ConvertStatus", 3);
    VQDBObjectInfoList range = {ok, failed};
    Vqe::U8CString text;
    d.WriteObjectsShellSection(2, range.begin(), range.end(), text, ".sh", ". ./", "", kSeparatorSh, "#");
    EXPECT_EQ(text.str(), "if test $import_view -eq 1; then\n"
                          "echo Importing views ordered by dependency, 2 views\n\n"
                          ". ./'va.sh' 2>&1\n"
                          "# (Converter error) . ./'vb.sh' 2>&1\n"
                          "fi\n\n#" + std::string(kSeparatorSh) + "\n");

    // Nothing to import: nothing at all, not even the separator.
    Host e;
    auto silent = Converted(e, "Sequence", "s", "s");
    SetText(silent, "DO_NOT_CALL_IMPORT_SCRIPT", "1");
    VQDBObjectInfoList one = {silent};
    Vqe::U8CString none;
    e.WriteObjectsShellSection(5, one.begin(), one.end(), none, ".sh", ". ./", "", kSeparatorSh, "#");
    EXPECT_TRUE(none.IsEmpty());
}

} // namespace
