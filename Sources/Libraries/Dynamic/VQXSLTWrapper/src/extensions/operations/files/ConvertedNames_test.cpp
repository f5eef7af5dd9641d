// Names of converted files by keyword and direction, through real
// transforms: the examples of each keyword.
#include <gtest/gtest.h>

#include <string>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/DatabaseCalls.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;

TEST(ConvertedNames, KeywordsAndDirections) {
    struct Case {
        int64_t source, target;
        const char* query;     // Q
        const char* path;      // P
        const char* input;     // F
        const char* absolute;  // A
        const char* argument;
        const char* expected;
    } cases[] = {
        {VQDB_DB_PASCAL, VQDB_DB_CS, "unit1.pas", "", "", "", "", "unit1"},
        {VQDB_DB_PASCAL, VQDB_DB_CS, "form_pas", "", "", "", "", "form"},
        {VQDB_DB_PASCAL, VQDB_DB_CS, "pkg.dpr", "/src/pkg.dpk", "", "", "", "pkg.dpr"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "order_p.p", "", "", "", "", "order"},
        {VQDB_DB_ORA, VQDB_DB_VERTICA_ANALYTIC_DATABASE, "a.sql", "", "", "", "", "a.sql"},
        {VQDB_DB_ASP, VQDB_DB_ASPNET, "page.asp", "", "", "", "", "page.asp"},
        {VQDB_DB_ORA, VQDB_DB_HIRDB, "q.sql", "/src/dir/f.sql", "", "", "", "f"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "main.w", "/src/main.cls", "", "", "EXTENTION_PROGRESS_4GL", "w"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "main", "/src/main.cls", "", "", "EXTENTION_PROGRESS_4GL", "cls"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "main", "", "", "", "EXTENTION_PROGRESS_4GL", "p"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "main", "/src/makefile", "", "", "EXTENSION_ALL", "EXTENSION_ALL"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "main", "/src/m.cls", "", "", "EXTENSION_ALL", "cls"},
        {VQDB_DB_ORA, VQDB_DB_JAVA, "q", "", "/src/app/ui", "/Src", "DIRECTORY_PROGRESS_4GL", "app/ui"},
        {VQDB_DB_ORA, VQDB_DB_JAVA, "q", "", "/src/app/ui", "", "DIRECTORY_PROGRESS_4GL", "ui"},
        {VQDB_DB_ORA, VQDB_DB_JAVA, "q", "", "/src/app/ui", "/other", "DIRECTORY_PROGRESS_4GL", "ui"},
        {VQDB_DB_TERADATA, VQDB_DB_ORA, "job.btq", "", "", "", "EXTENTION_TERADATA_BTEQ", "btq"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "q.p", "", "", "", "PROGRESS_4GL", "q.p"},
        {VQDB_DB_VB, VQDB_DB_VBNET, "q", "", "/src/in", "", "PATH_VB_NET", "/src/in/"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "q", "", "/src/in", "", "PATH_PROGRESS_4GL", "/Dorvex//src/in"},
        {VQDB_DB_ORA, VQDB_DB_POSTGRESQL, "q", "", "", "", "/x/y/report.sql", "report"},
        {VQDB_DB_ORA, VQDB_DB_VERTICA_ANALYTIC_DATABASE, "q", "", "", "", "/x/y/report.sql", "report.sql"},
        {VQDB_DB_ORA, VQDB_DB_POSTGRESQL, "q", "", "", "", "progress_4gl", "progress_4gl"},
    };
    for (const Case& c : cases) {
        TransformContext context;
        context.set_SourceDatabaseInfo(testing::MakeDatabase(c.source));
        context.set_TargetDatabaseInfo(testing::MakeDatabase(c.target));
        context.m_strCurrentQueryName = Text(c.query);
        context.m_strConvertingFilePath = Text(c.path);
        context.m_strInputFolder = Text(c.input);
        context.m_strAbsoluteInputFolder = Text(c.absolute);
        EXPECT_EQ(testing::Value(context, "db:GetConvertingFileName($a)", {c.argument}), c.expected)
            << c.source << " -> " << c.target << " " << c.query << " [" << c.argument << "]";
    }
    TransformContext context;
    EXPECT_NE(testing::Traces(context, "db:GetConvertingFileName('')").find("target: Empty Result"), std::string::npos);
}

} // namespace
} // namespace xsltwrap
