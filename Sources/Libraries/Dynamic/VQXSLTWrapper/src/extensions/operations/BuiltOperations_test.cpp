// The operations built with the bindings because the built-in DDL
// stylesheet needs them: NormalizeIdentifier, MakeUpper, EscapeXML and its
// older name StrEscapeXML. Their families test them further.
#include <gtest/gtest.h>

#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "extensions/Extensions.h"
#include "extensions/testing/StylesheetHarness.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;

std::string Str(const Text& text) { return text.c_str(); }

TEST(BuiltOperations, MakeUpperMapsEveryCodePoint) {
    TransformContext context;
    Extensions ext(context);
    EXPECT_EQ(Str(ext.MakeUpper("abc \xC3\xA9t\xC3\xA9 i")), "ABC \xC3\x89T\xC3\x89 I");
    EXPECT_EQ(Str(ext.MakeUpper("")), "");
}

TEST(BuiltOperations, EscapeXMLAndItsOlderName) {
    TransformContext context;
    Extensions ext(context);
    const std::string text = std::string("a&b<c>d'e\"f\fg") + '\x10' + "h";
    const std::string escaped =
        "a&amp;b&lt;c&gt;d&apos;e&quot;fMORVANE_CONTROL_BYTE_0C_REPLACERgMORVANE_DATA_LINK_ESCAPE_REPLACERh";
    EXPECT_EQ(Str(ext.EscapeXML(text)), escaped);
    EXPECT_EQ(Str(ext.StrEscapeXML(text)), escaped);
    EXPECT_EQ(Str(ext.EscapeXML("&amp;")), "&amp;amp;");
}

TEST(BuiltOperations, NormalizeIdentifierTrimsForSqlServerAndKeepsItsFirstAnswer) {
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_MSSQL));
    Extensions ext(context);
    EXPECT_EQ(Str(ext.NormalizeIdentifier("  Orders  ")), "Orders");
    // A dynamic identifier keeps the blank that ends it.
    EXPECT_EQ(Str(ext.NormalizeIdentifier(" * SDynId x ")), "* SDynId x ");

    // Cached: a later change of the source is not seen for the same text.
    context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_POSTGRESQL));
    EXPECT_EQ(Str(ext.NormalizeIdentifier("  Orders  ")), "Orders");
    // A new text follows the new source: PostgreSQL folds to lower case, keeps blanks.
    EXPECT_EQ(Str(ext.NormalizeIdentifier(" Other ")), " other ");
}

TEST(BuiltOperations, NormalizeIdentifierForProgressToSqlServerDropsBrackets) {
    TransformContext context;
    auto source = testing::MakeDatabase(VQDB_DB_4GL_PROGRESS);
    context.set_SourceDatabaseInfo(source);
    Extensions ext(context);
    EXPECT_EQ(Str(ext.NormalizeIdentifier(" [cust] ")), " [cust] ");
    CVQDBOptionWrapper::SetParam<Text>(source, "TARGET_DB", Text("MSSQLServer"));
    EXPECT_EQ(Str(ext.NormalizeIdentifier(" [name] ")), "name");
    CVQDBOptionWrapper::SetParam<Text>(source, "TARGET_DB", Text("mssqlserver"));
    EXPECT_EQ(Str(ext.NormalizeIdentifier(" [other] ")), " [other] ");
}

} // namespace
} // namespace xsltwrap
