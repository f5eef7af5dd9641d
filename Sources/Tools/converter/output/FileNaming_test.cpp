// File items and extensions by direction: the naming rules and the
// extension table, one row per rule.
#include "output/testing/OutputHost.h"

#include "dbms/DbInfoAccessors.h"
#include "names/FileName.h"

#include <gtest/gtest.h>

namespace {

using outputtest::Host;
using outputtest::MakeObject;
using outputtest::SetText;

// The default sub-type of -1 matches none of the sub-types the naming rules ask for, so a test
// that depends on one has to name it.
DB_VERSION_INFO Db(std::int64_t type, std::int64_t subType = -1)
{
    DB_VERSION_INFO info;
    info.dbmsType = type;
    info.dbmsSubType = subType;
    return info;
}

TEST(FileNaming, BaseFileItems)
{
    // Names are remembered between calls, so the tests that ask for object file names clear them
    // first; otherwise a name given out in one test could change the result of another.
    FileName::clear();
    Host d;
    d.m_inSourceDB = Db(VQDB_DB_ORA);
    d.target = Db(VQDB_DB_POSTGRESQL);
    // The dot inside the object name ends up as an underscore just like the one between schema and
    // name.
    auto view = MakeObject("View", "HR", "Emp.View");
    EXPECT_EQ(d.GetObjectFileName(2, view).str(), "hr_emp_view");
    // Characters that file systems and scripts reject are removed.
    auto hostile = MakeObject("View", "", "a/../b$(x)'c;");
    // Checks only that slash, quote, backslash and semicolon are gone. The exact name is left
    // open.
    EXPECT_EQ(d.GetObjectFileName(2, hostile).str().find_first_of("/'\\;"), std::string::npos);

    // Oracle to Java: the first letter goes up, unless the connection maps.
    d.target = Db(VQDB_DB_JAVA);
    // No CONNECTION is set, which counts as not being MAP, so the capital is given after the name
    // has been lowered.
    auto function = MakeObject("Function", "", "calc_tax");
    EXPECT_EQ(d.GetObjectFileName(7, function).str(), "Calc_tax");
    // Java with camel case keeps a DDL file name as it is.
    SetText(function, "ENABLE_CAMEL_CASE", "1");
    // Needs the camel-case option set just before. With both, the path is returned before the step
    // that would raise its first letter, so src stays in lower case.
    SetText(function, "DDLFile", "src/CalcTax");
    EXPECT_EQ(d.GetObjectFileName(7, function).str(), "src/CalcTax");

    // Oracle to SQL Server with schemas as databases.
    d.target = Db(VQDB_DB_MSSQL);
    d.session->SetText("SCHEMA_TO_DATABASE", "1");
    auto table = MakeObject("Table", "SALES", "orders");
    // The item is sales_orders before the schema step, and replacing the part before the
    // underscore by the lowered schema gives the same text.
    EXPECT_EQ(d.GetObjectFileName(0, table).str(), "sales_orders");
    auto bare = MakeObject("Table", "SALES", "items");
    // The schema argument is empty although the object has SALES. The item has no underscore, so
    // the object's schema is not put in front.
    EXPECT_EQ(d.GetObjectFileName("", "items", 0, bare).str(), "items");
}

TEST(FileNaming, ObjectsOfTwoKindsNeverShareAFile)
{
    FileName::clear();
    Host d;
    d.m_inSourceDB = Db(VQDB_DB_POSTGRESQL);
    d.target = Db(VQDB_DB_MySQL);
    // A trigger and the function it calls, of one name; a view and a
    // sequence of another; the same object asked again keeps its name.
    auto function = MakeObject("Function", "public", "audit_stamp");
    // Same schema and name as the function, so only the kind passed with it can tell the two
    // apart.
    auto trigger = MakeObject("Trigger", "public", "audit_stamp");
    auto view = MakeObject("View", "public", "Totals");
    // Differs from the view's name in letter case alone. Both are lowered to public_totals, so
    // this pair clashes on the file name although the catalogue names differ.
    auto sequence = MakeObject("Sequence", "public", "totals");
    // The order of the cases is part of the test: the first object to ask gets the plain name and
    // the later one gets its kind as a suffix. The repeated pair shows that asking again neither
    // swaps the names nor adds another suffix.
    struct Case {
        unsigned long type;
        std::shared_ptr<outputtest::Object> object;
        const char* expected;
    } cases[] = {
        {7, function, "public_audit_stamp"},
        {8, trigger, "public_audit_stamp_trigger"},
        {7, function, "public_audit_stamp"},
        {8, trigger, "public_audit_stamp_trigger"},
        {2, view, "public_totals"},
        {5, sequence, "public_totals_sequence"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.GetObjectFileName(c.type, c.object).str(), c.expected) << c.type;
}

TEST(FileNaming, ScriptObjects)
{
    FileName::clear();
    Host d;
    d.m_inSourceDB = Db(VQDB_DB_CPP);
    d.target = Db(VQDB_DB_CPP);
    auto script = MakeObject("Script", "", "main.pc");
    // The object's name has no folder and the attribute does, so the result main shows that folder
    // and extension are both dropped.
    script->Set_XMLAttributes_attrib("file", "src/main.pc");
    EXPECT_EQ(d.GetObjectFileName(13, script).str(), "main");
    auto noFile = MakeObject("Script", "", "x.pc");
    // Its name x.pc is not used as a fallback; a C++ script without the file attribute has an
    // empty item.
    EXPECT_EQ(d.GetObjectFileName(13, noFile).str(), "");

    // A script between different languages is named like a package.
    d.m_inSourceDB = Db(VQDB_DB_MSSQL);
    d.target = Db(VQDB_DB_POSTGRESQL);
    auto other = MakeObject("Script", "", "Load.Sql");
    // No DDLFile is set, so the name goes through the catalogue steps: Load.Sql is lowered to
    // load.sql and its dot becomes an underscore.
    EXPECT_EQ(d.GetObjectFileName(13, other).str(), "load_sql");

    // Java scripts: the DDL file's name gets a capital unless it is a
    // properties file; FORMAT_FILE 0 keeps it as it is.
    d.m_inSourceDB = Db(VQDB_DB_IBM_RPG);
    d.target = Db(VQDB_DB_JAVA);
    auto rpg = MakeObject("Script", "", "PAYROLL");
    SetText(rpg, "DDLFile", "app/PAYROLL");
    // The folder app keeps its case while the file name is lowered and then given its capital.
    EXPECT_EQ(d.GetObjectFileName(13, rpg).str(), "app/Payroll");
    // The object's name carries the properties ending and the path does not, which shows that the
    // name decides.
    auto properties = MakeObject("Script", "", "app.properties");
    SetText(properties, "DDLFile", "cfg/app");
    EXPECT_EQ(d.GetObjectFileName(13, properties).str(), "cfg/app");
    // Changes the object used above, so the two expectations differ by this one option: neither
    // the lowering nor the capital happens now.
    SetText(rpg, "FORMAT_FILE", "0");
    EXPECT_EQ(d.GetObjectFileName(13, rpg).str(), "app/PAYROLL");

    // The sub-type 1 is needed here, as the _per ending is cut for that sub-type only.
    d.m_inSourceDB = Db(VQDB_DB_4GL_INFORMIX, 1);
    auto form = MakeObject("Script", "", "orders.per");
    SetText(form, "DDLFile", "forms/orders_per");
    // Two steps show in one result: orders_per gets its capital and then loses its last four
    // characters.
    EXPECT_EQ(d.GetObjectFileName(13, form).str(), "forms/Orders");
    // Written in lower case on purpose of the comparison, which ignores case. The ending now
    // stays, and the capital is still given.
    SetText(form, "UI_TYPE", "jsf");
    EXPECT_EQ(d.GetObjectFileName(13, form).str(), "forms/Orders_per");
}

TEST(FileNaming, EmptyScriptExtensions)
{
    Host d;
    // One object serves all the rows. It has no source script yet, and the name under test comes
    // from the row, not from the object.
    auto object = MakeObject("Script", "", "Page.ASPX");
    // The rows pair up by rule. With nothing to cut from the item, Page.ASPX falls back on the
    // object's name while report.fmt keeps Other; logo.bmp is cut at a dot but not at an
    // underscore. The last row has an extension outside the table.
    struct Row {
        const char* name;
        const char* item;
        const char* extension;
        const char* expectedItem;
    } rows[] = {
        {"Page.ASPX", "Page_aspx", "aspx", "Page"},
        {"Page.ASPX", "Other", "aspx", "Page"},
        {"report.fmt", "report_fmt", "fmt", "report"},
        {"report.fmt", "Other", "fmt", "Other"},
        {"load.ctl", "x", "ctl", "load"},
        {"logo.bmp", "logo_bmp", "bmp", "logo_bmp"},
        {"logo.bmp", "logo.bmp", "bmp", "logo"},
        {"App.csproj", "App_csproj", "csproj", "App"},
        {"notes.md", "notes_md", "keep", "notes_md"},
    };
    for (const Row& row : rows) {
        // A value that is no entry of the table, so a row expecting keep proves that the extension
        // was not written.
        Vqe::U8CString extension = "keep";
        Vqe::U8CString item = row.item;
        d.ModifyObjectFileItemAndExtensionForEmptyScripts(object, row.name, extension, item);
        EXPECT_EQ(extension.str(), row.extension) << row.name << " " << row.item;
        EXPECT_EQ(item.str(), row.expectedItem) << row.name << " " << row.item;
    }
    // With a script present the same name and item as in the first row must come back unchanged,
    // both the extension and the item.
    SetText(object, "SourceScript", "x");
    Vqe::U8CString extension = "keep";
    Vqe::U8CString item = "Page_aspx";
    d.ModifyObjectFileItemAndExtensionForEmptyScripts(object, "Page.ASPX", extension, item);
    EXPECT_EQ(extension.str(), "keep");
    EXPECT_EQ(item.str(), "Page_aspx");
}

TEST(FileNaming, JavaClassNamesOfNonStopCode)
{
    Host d;
    d.m_inSourceDB = Db(VQDB_DB_ORA);
    d.target = Db(VQDB_DB_HPNonStop);
    // The kind comes from the object made here, while its own name x plays no part; the class name
    // is built from the second argument.
    EXPECT_EQ(d.GetJavaFileNameDependsOnClass(MakeObject("Function", "", "x"), "get_emp_name").str(),
              "GetEmpNameFunction");
    // The double and the trailing underscore leave nothing behind: a__b_ turns into AB before the
    // kind is added.
    EXPECT_EQ(d.GetJavaFileNameDependsOnClass(MakeObject("StoredProcedure", "", "x"), "a__b_").str(), "ABProcedure");
    // An empty name is accepted and gives the suffix alone.
    EXPECT_EQ(d.GetJavaFileNameDependsOnClass(MakeObject("Trigger", "", "x"), "").str(), "Trigger");
    d.target = Db(VQDB_DB_JAVA);
    // Java itself is not the direction this naming is for, so even the underscore remains.
    EXPECT_EQ(d.GetJavaFileNameDependsOnClass(MakeObject("Function", "", "x"), "get_emp").str(), "get_emp");
}

TEST(FileNaming, ApplicationDirections)
{
    // The letter at the start of a rule's label is that of the rule in the code under test, and
    // the label is printed on failure. fullName feeds the rules that read the current object's
    // full name; rows for other rules leave it empty, so nothing is appended from it. Pairs such
    // as REACT and react pin down where letter case counts.
    struct Row {
        const char* rule;
        std::int64_t source;
        std::int64_t target;
        std::vector<std::pair<const char*, const char*>> session;
        std::vector<std::pair<const char*, const char*>> object;
        const char* fullName;
        const char* item;
        const char* name;
        const char* expected;
    } rows[] = {
        {"A srs sorted", VQDB_DB_PBScripts, VQDB_DB_CS, {{"SORT_BY_EXTENSION", "1"}}, {}, "lib.srs", "point", "point.srs",
         "Structures/point"},
        {"A srq not sorted", VQDB_DB_PBScripts, VQDB_DB_CS, {{"SORT_BY_EXTENSION", "1"}}, {}, "q.srq", "q", "q.srq",
         "q_srq"},
        {"B srw WPF", VQDB_DB_PBScripts, VQDB_DB_CS, {{"UI_TYPE", "wpf"}}, {}, "w.srw", "w", "w.srw", "w_srw.xaml"},
        {"B srd ASP.NET", VQDB_DB_PBScripts, VQDB_DB_CS, {{"UI_TYPE", "ASPNET"}}, {}, "d.srd", "d", "d.srd", "d_srd.aspx"},
        {"B srd ASP.NET web forms", VQDB_DB_PBScripts, VQDB_DB_CS, {{"UI_TYPE", "ASPNET"}, {"WEBTECHNOLOGY", "WebForms"}},
         {}, "d.srd", "d", "d.srd", "d_srd.ascx"},
        {"B sra master", VQDB_DB_PBScripts, VQDB_DB_CS, {{"UI_TYPE", "ASPNET"}, {"WEBTECHNOLOGY", "WEBFORMS"}}, {},
         "a.sra", "a", "a.sra", "a_sra.Master"},
        {"B suffix removed", VQDB_DB_PBScripts, VQDB_DB_CS, {{"UI_TYPE", "wpf"}}, {{"TargetExt", "RemXamlCS"}}, "w.srw",
         "w", "w.srw", "w_srw"},
        {"B MVVM view model", VQDB_DB_PBScripts, VQDB_DB_CS, {{"UI_TYPE", "WPF"}, {"DESIGN_PATTERN", "mvvm"}},
         {{"FILE_NAME_SUFFIX", "ViewModel"}}, "w.srw", "w", "w.srw", "w_srwViewModel"},
        {"C Progress ASP.NET", VQDB_DB_4GL_PROGRESS, VQDB_DB_CS, {{"UI_TYPE", "aspnet"}}, {}, "", "order", "order.w",
         "order.aspx"},
        {"D WebSpeed", VQDB_DB_ProgressWSM, VQDB_DB_PHP, {}, {}, "", "page", "page.wsm", "page_wsm"},
        {"E include with i", VQDB_DB_4GL_PROGRESS, VQDB_DB_CS, {}, {}, "", "list", "list.i", "list"},
        {"E include", VQDB_DB_4GL_PROGRESS, VQDB_DB_CS, {}, {}, "", "doc", "doc.i", "doc_i"},
        {"F WebAPI", VQDB_DB_PBScripts, VQDB_DB_ASPNET, {{"WEBTECHNOLOGY", "webapi"}}, {}, "", "w", "w.srw", "Scripts/w"},
        {"G React page", VQDB_DB_PBScripts, VQDB_DB_JAVASCRIPT, {{"UI_TYPE", "REACT"}}, {}, "", "main_win", "main_win.srw",
         "pages/main-win/MainWinStore"},
        {"G React lower case", VQDB_DB_PBScripts, VQDB_DB_JAVASCRIPT, {{"UI_TYPE", "react"}}, {}, "", "main_win",
         "main_win.srw", "main_win"},
        {"H Angular app", VQDB_DB_PASCAL, VQDB_DB_JAVASCRIPT,
         {{"UI_TYPE", "ANGULARJS"}, {"SERVER", "JAVA_WEB_SERVICES"}}, {}, "", "proj", "proj.dpr", "app"},
        {"I Informix form", VQDB_DB_4GL_INFORMIX, VQDB_DB_JAVASCRIPT, {{"UI_TYPE", "REACT"}, {"SERVER", "ASPNET"}}, {},
         "orders.per", "order_form", "orders.per", "OrderForm"},
        {"other direction", VQDB_DB_ORA, VQDB_DB_POSTGRESQL, {}, {}, "", "x", "x.sql", "x"},
    };
    for (const Row& row : rows) {
        // A new host for each row keeps options set for one direction from leaking into the next.
        Host d;
        d.m_inSourceDB = Db(row.source);
        d.target = Db(row.target);
        for (const auto& [key, value] : row.session)
            d.session->SetText(key, value);
        auto object = MakeObject("Script", "", row.name);
        for (const auto& [key, value] : row.object)
            SetText(object, key, value);
        // Must come before the call under test. For w.srw it is what turns the item w into w_srw,
        // before a suffix like .xaml is added.
        d.SetCurrentObjectFullName(row.fullName);
        EXPECT_EQ(d.GetObjectFileItemBasedOnDirection(object, row.item, row.name).str(), row.expected) << row.rule;
    }
}

TEST(FileNaming, TargetExtensions)
{
    // The source is a whole version record and the target a plain type, because some Informix rows
    // need a source sub-type. file becomes the object's XML attribute and may be empty. Numbers at
    // the start of a label group the rows of one rule.
    struct Row {
        const char* rule;
        DB_VERSION_INFO source;
        std::int64_t target;
        std::vector<std::pair<const char*, const char*>> session;
        std::vector<std::pair<const char*, const char*>> object;
        const char* file;
        const char* name;
        const char* expected;
    } rows[] = {
        {"Java conversion", Db(VQDB_DB_MSSQL), VQDB_DB_POSTGRESQL, {}, {{"CONVERTED_TO_JAVA", "1"}, {"TargetExt", "jsp"}},
         "", "p", "java"},
        {"Java conversion of Oracle code", Db(VQDB_DB_ORA), VQDB_DB_POSTGRESQL, {},
         {{"CONVERTED_TO_JAVA", "1"}, {"TargetExt", "jsp"}}, "", "p", "jsp"},
        {"same DBMS keeps the file's extension", Db(VQDB_DB_ORA), VQDB_DB_ORA, {}, {}, "scripts/load.ctl", "load", "ctl"},
        {"same DBMS, file without dot", Db(VQDB_DB_ORA), VQDB_DB_ORA, {}, {}, "scripts/load", "load", ""},
        {"default", Db(VQDB_DB_ORA), VQDB_DB_POSTGRESQL, {}, {}, "", "x", "sql"},
        {"1 Pascal form WinForms", Db(VQDB_DB_PASCAL_FRM), VQDB_DB_CS, {{"UI_TYPE", "winforms"}}, {}, "", "f", "designer.cs"},
        {"1 Pascal form other", Db(VQDB_DB_PASCAL_FRM), VQDB_DB_CS, {}, {}, "", "f", "xaml"},
        {"2 Pascal form VB.NET", Db(VQDB_DB_PASCAL_FRM), VQDB_DB_VBNET, {{"UI_TYPE", "WinForms"}}, {}, "", "f", "designer.vb"},
        {"3 VB to VB bas", Db(VQDB_DB_VB), VQDB_DB_VB, {}, {}, "", "Module1_bas", "bas"},
        {"3 VB to VB FRM", Db(VQDB_DB_VB), VQDB_DB_VB, {}, {}, "", "Form1.FRM", "frm"},
        {"4 VB project", Db(VQDB_DB_VB), VQDB_DB_VBNET, {}, {}, "", "Main.vbp", "vbproj"},
        {"5 VB form to WPF", Db(VQDB_DB_VBFORCRYSTAL), VQDB_DB_CS, {{"UI_TYPE", "WPF"}}, {}, "", "F.frm", "xaml.cs"},
        {"6 ASP include", Db(VQDB_DB_ASP), VQDB_DB_ASPNET, {}, {}, "", "menu_inc", "aspx"},
        {"6 ASP dot name keeps", Db(VQDB_DB_ASP), VQDB_DB_ASPNET, {}, {}, "", "menu.asp", "aspx"},
        {"7 ASP.NET asp", Db(VQDB_DB_ASPNET), VQDB_DB_ASPNET, {}, {}, "", "old_asp", "asp"},
        {"8 Pascal project ASP.NET", Db(VQDB_DB_PASCAL), VQDB_DB_CS, {{"UI_TYPE", "ASPNET"}}, {}, "", "p.dpr", "aspx.cs"},
        {"9 Forms ASP.NET", Db(VQDB_DB_ORACLE_FORMS), VQDB_DB_CS, {{"UI_TYPE", "ASPNET"}}, {}, "", "form.xml", "aspx.cs"},
        {"10 Forms report", Db(VQDB_DB_ORACLE_FORMS), VQDB_DB_CS, {{"REPORT_TYPE", "rdl"}}, {}, "", "REP_XML", "rdl"},
        {"11 Forms to Java", Db(VQDB_DB_ORACLE_FORMS), VQDB_DB_JAVA, {}, {{"TargetExt", "jsp"}}, "", "f", "jsp"},
        {"12 Informix form", Db(VQDB_DB_4GL_INFORMIX, 1), VQDB_DB_CS, {{"UI_TYPE", "aspnet"}}, {}, "", "f.per", "aspx.cs"},
        {"13 Informix 4GL", Db(VQDB_DB_4GL_INFORMIX, 0), VQDB_DB_CS, {{"UI_TYPE", "aspnet"}}, {{"TargetExt", "aspx"}}, "",
         "m.4gl", "aspx.cs"},
        {"14 PowerBuilder to Java", Db(VQDB_DB_PBScripts), VQDB_DB_JAVA, {}, {{"TargetExt", "jsx"}}, "", "w.srw", "jsx"},
        {"15 PowerBuilder WebAPI", Db(VQDB_DB_PBScripts), VQDB_DB_ASPNET, {{"WEBTECHNOLOGY", "WebAPI"}}, {}, "", "w.srw", "js"},
        {"15 PowerBuilder workspace", Db(VQDB_DB_PBScripts), VQDB_DB_ASPNET, {}, {}, "", "app.pbw", "csproj"},
        {"16 PowerBuilder sorted", Db(VQDB_DB_PBScripts), VQDB_DB_CS, {{"SORT_BY_EXTENSION", "1"}}, {}, "", "a.sra", "Master.cs"},
        {"16 PowerBuilder RemXamlCS", Db(VQDB_DB_PBScripts), VQDB_DB_CS, {}, {{"TargetExt", "remxamlcs"}}, "", "w.srw", "cs"},
        {"16 PowerBuilder structure", Db(VQDB_DB_PBScripts), VQDB_DB_CS, {}, {}, "", "s.srs", "cs"},
        {"17 SQL Forms input", Db(VQDB_DB_ORACLE_SQL_FORMS), VQDB_DB_CS, {}, {}, "", "f.inp", "xaml"},
        {"18 JCL", Db(VQDB_DB_JCL), VQDB_DB_JCL, {}, {}, "", "job.pco", "ecb"},
        {"19 PowerBuilder srx", Db(VQDB_DB_PBScripts), VQDB_DB_PBScripts, {}, {}, "", "x.srx", "srx"},
        {"19 PowerBuilder pbl keeps", Db(VQDB_DB_PBScripts), VQDB_DB_PBScripts, {}, {}, "", "x.pbl", "keep-default"},
        {"20 embedded SQL ODBC", Db(VQDB_DB_CPP), VQDB_DB_CPP, {{"API_TARGET_DB", "odbc"}}, {}, "", "prog.PC", "cpp"},
        {"20 embedded SQL other API", Db(VQDB_DB_CPP), VQDB_DB_CPP, {{"API_TARGET_DB", "x"}}, {}, "", "prog.PC", "PC"},
        {"20 sqc to ECPG", Db(VQDB_DB_CPP), VQDB_DB_CPP, {{"API_TARGET_DB", "ecpg"}, {"API_SOURCE_DB", "cpre"}}, {}, "",
         "emp.sqc", "pgc"},
        {"20 C language", Db(VQDB_DB_CPP), VQDB_DB_CPP, {{"TARGET_PROGRAMMING_LANGUAGE", "c"}}, {}, "", "emp.sqc", "c"},
        {"21 COBOL to Pro*C", Db(VQDB_DB_COBOL), VQDB_DB_CPP, {{"API_TARGET_DB", "proc"}}, {}, "", "x.cbl", "pc"},
        {"22 Pascal form to Java", Db(VQDB_DB_PASCAL_FRM), VQDB_DB_JAVA, {}, {{"TargetExt", "fxml"}}, "", "f", "fxml"},
        {"23 COBOL copy book", Db(VQDB_DB_COBOL), VQDB_DB_TELON_COBOL, {}, {}, "", "rec.cpy", "cpy"},
        {"24 Progress to Progress", Db(VQDB_DB_4GL_PROGRESS), VQDB_DB_4GL_PROGRESS, {}, {}, "", "x.P", "P"},
        {"25 NonStop properties", Db(VQDB_DB_ORA), VQDB_DB_HPNonStop, {}, {}, "", "db_properties", ""},
        {"26 Java properties", Db(VQDB_DB_ORA), VQDB_DB_JAVA, {}, {}, "", "App.PROPERTIES", "properties"},
        {"27 React and MobX", Db(VQDB_DB_ORA), VQDB_DB_JAVASCRIPT, {{"UI_TYPE", "reactandmobx"}}, {}, "", "x", "ts"},
        {"28 menu", Db(VQDB_DB_ORA), VQDB_DB_JAVASCRIPT, {}, {}, "", "m.srm", "jsx"},
        {"29 Pascal form to JavaScript", Db(VQDB_DB_PASCAL_FRM), VQDB_DB_JAVASCRIPT, {}, {}, "", "f", "html"},
        {"30 C header", Db(VQDB_DB_C), VQDB_DB_C, {}, {}, "", "defs_h", "h"},
    };
    // The rows fix letter case as well: Form1.FRM is expected as frm, but prog.PC with another API
    // and x.P keep the case of the name.
    for (const Row& row : rows) {
        Host d;
        d.m_inSourceDB = row.source;
        d.target = Db(row.target);
        for (const auto& [key, value] : row.session)
            d.session->SetText(key, value);
        auto object = MakeObject("Script", "", row.name);
        for (const auto& [key, value] : row.object)
            SetText(object, key, value);
        // The attribute is set only for a row that names a file, so the others run with an object
        // that has none rather than an empty one.
        if (*row.file)
            object->Set_XMLAttributes_attrib("file", row.file);
        // keep-default is a marker, not an extension: it stands for the target's default, which is
        // looked up here so that the row does not repeat its value.
        const std::string expected = std::string(row.expected) == "keep-default"
                                         ? GetDbDefaultExtension(d.target).str()
                                         : std::string(row.expected);
        EXPECT_EQ(d.GetTargetExtBasedOnSourceExt(object, row.name).str(), expected) << row.rule;
    }
}

} // namespace
