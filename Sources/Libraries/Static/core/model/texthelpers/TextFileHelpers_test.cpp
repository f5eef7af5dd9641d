#include "texthelpers/TextFileHelpers.h"

#include "dbms/DBMSTypes.h"
#include "support/TempDir.h"
#include "support/RecordingLog.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using morvane::testing::TempDir;

TEST(TextFileHelpers, EscapeXml)
{
    EXPECT_EQ(VQDBEscapeXML("a&b<c>d'e\"f"), "a&amp;b&lt;c&gt;d&apos;e&quot;f");
    EXPECT_EQ(VQDBEscapeXML("&amp;"), "&amp;amp;");
    EXPECT_EQ(VQDBEscapeXML("x\fy\x10z\x01\x1f\r"),
              "xMORVANE_CONTROL_BYTE_0C_REPLACERyMORVANE_DATA_LINK_ESCAPE_REPLACERzMORVANE_CONTROL_BYTE_01_REPLACERMORVANE_CONTROL_BYTE_1F_REPLACER&#xD;");
    EXPECT_EQ(VQDBEscapeXML(""), "");
    EXPECT_EQ(VQDBEscapeXML("caf\xC3\xA9 <\xE2\x82\xAC>"), "caf\xC3\xA9 &lt;\xE2\x82\xAC&gt;");
    EXPECT_THROW(VQDBEscapeXML(nullptr), std::logic_error);
    // Each character once, whatever stands beside it: no entity written is
    // escaped again, and the quoted form escapes its apostrophe's entity.
    EXPECT_EQ(VQDBEscapeXML("'&\"<\f>&&"), "&apos;&amp;&quot;&lt;MORVANE_CONTROL_BYTE_0C_REPLACER&gt;&amp;&amp;");
    EXPECT_EQ(VQDBEscapeQuotedXML("a'b&\x10"), "a&amp;apos;b&amp;MORVANE_DATA_LINK_ESCAPE_REPLACER");
    EXPECT_THROW(VQDBEscapeQuotedXML(nullptr), std::logic_error);
}

// A carriage return crosses the XML of a live object's body (a view's
// text, a trigger's) and of a name as itself: written bare, the reader
// gives a line feed in text and a blank in an attribute, and a view's
// literal reached the target with another byte. Each text goes through the
// real reader, in an element (and, without a line feed or tab, in an
// attribute) and must come back whole.
TEST(TextFileHelpers, CarriageReturnsCrossTheXmlReaderAsThemselves)
{
    const char* const texts[] = {
        "SELECT 'a\rb' AS l",                 // a lone CR inside a literal
        "SELECT 'c\r\nd' AS l",              // CRLF inside a literal
        "SELECT \"q\rn\" FROM t",            // inside a quoted name
        "CREATE VIEW v AS\r\nSELECT 1\r\n",  // line ends of a body written on Windows
        "\r",
        "\r\r\n\n\t",
        "e\nf g\th",                         // LF and tab were never changed
    };
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        for (const std::string& escaped : {VQDBEscapeXML(text).str(), VQDBEscapeXMLBytes(text).str(),
                                            VQDBEscapeXMLMarkup(text).str()}) {
            EXPECT_EQ(escaped.find('\r'), std::string::npos) << escaped;
            const Vqe::XmlDocument body =
                Vqe::XmlDocument::createDocumentXml(Vqe::u8string("<Body>" + escaped + "</Body>"));
            const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> bodyOwner(body.getDoc(), &xmlFreeDoc);
            ASSERT_TRUE(body.getRootElement().isElement());
            EXPECT_EQ(body.getRootElement().getText().str(), text);
            // In an attribute the reader makes a bare line feed or tab a
            // blank as well, which these forms leave as they always were.
            if (std::string(text).find_first_of("\n\t") != std::string::npos)
                continue;
            const Vqe::XmlDocument attribute =
                Vqe::XmlDocument::createDocumentXml(Vqe::u8string("<V name=\"" + escaped + "\"/>"));
            const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> attributeOwner(attribute.getDoc(), &xmlFreeDoc);
            ASSERT_TRUE(attribute.getRootElement().isElement());
            EXPECT_EQ(attribute.getRootElement().firstAttribute(Vqe::u8string("name")).getValue().str(), text);
        }
    }
}

// The forms over any bytes: a source script or an option value may hold a
// NUL, which must reach the document (and make it refuse the text) rather
// than cut the rest away; names from the user's disk keep their form feed
// and DLE bytes, only the markup is escaped.
TEST(TextFileHelpers, EscapeXmlOfAnyBytes)
{
    using namespace std::string_literals;
    struct Case {
        std::string in;
        std::string bytes;   // VQDBEscapeXMLBytes
        std::string markup;  // VQDBEscapeXMLMarkup
    };
    const Case cases[] = {
        {"a&b<c>d'e\"f", "a&amp;b&lt;c&gt;d&apos;e&quot;f", "a&amp;b&lt;c&gt;d&apos;e&quot;f"},
        {"x\fy\x10z", "xMORVANE_CONTROL_BYTE_0C_REPLACERyMORVANE_DATA_LINK_ESCAPE_REPLACERz", "x\fy\x10z"},
        {"a\0<b"s, "a\0&lt;b"s, "a\0&lt;b"s},
        {"&amp;", "&amp;amp;", "&amp;amp;"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(VQDBEscapeXMLBytes(c.in).str(), c.bytes);
        EXPECT_EQ(VQDBEscapeXMLMarkup(c.in).str(), c.markup);
    }
    // The text form and the form over bytes agree wherever no NUL stands.
    EXPECT_EQ(VQDBEscapeXMLBytes("x\fy<'>").str(), VQDBEscapeXML("x\fy<'>").str());
}

TEST(TextFileHelpers, HeaderCommentStyles)
{
    const char* ts = "Sat Dec 19 03:00:00 2026\n";
    Vqe::U8CString cs("CS");
    EXPECT_EQ(ComposeVersionTimestampComment(VQDB_DB_CS, cs, "1.2 64bit", ts, false),
              "/// <summary>\n/// Generated by Morvane 1.2 64bit\n/// Timestamp: Sat Dec 19 03:00:00 2026\n"
              "/// </summary>\n");
    Vqe::U8CString xaml("xaml");
    EXPECT_EQ(ComposeVersionTimestampComment(VQDB_DB_CS, xaml, "1.2", ts, false),
              "<!--\n    <summary>\n     Generated by Morvane 1.2\n     Timestamp: Sat Dec 19 03:00:00 2026\n"
              "    </summary>\n    -->\n");
    Vqe::U8CString js("js");
    EXPECT_EQ(ComposeVersionTimestampComment(VQDB_DB_JAVA, js, "1.2", ts, false),
              "// Generated by Morvane 1.2\n// Timestamp: Sat Dec 19 03:00:00 2026\n\n");
    Vqe::U8CString upperXml("XML");
    EXPECT_EQ(ComposeVersionTimestampComment(VQDB_DB_ORA, upperXml, "1.2", ts, false),
              "<!--\n     Generated by Morvane 1.2\n     Timestamp: Sat Dec 19 03:00:00 2026\n -->\n");
    Vqe::U8CString other("vb");
    EXPECT_TRUE(ComposeVersionTimestampComment(VQDB_DB_CS, other, "1.2", ts, false).IsEmpty());
    Vqe::U8CString xml("xml");
    EXPECT_TRUE(ComposeVersionTimestampComment(VQDB_DB_JAVA, xml, "1.2", ts, false).IsEmpty());
    EXPECT_TRUE(ComposeVersionTimestampComment(VQDB_DB_ORA, other, "1.2", ts, false).IsEmpty());
}

TEST(TextFileHelpers, JavaReleaseHeader)
{
    Vqe::U8CString java("java");
    const std::string cut = ComposeVersionTimestampComment(VQDB_DB_JAVA, java, "5.1 64bit build 7", "t", true).str();
    EXPECT_NE(cut.find("5.1 64bit"), std::string::npos) << cut;
    EXPECT_EQ(cut.find("build 7"), std::string::npos) << cut;
    EXPECT_EQ(cut.back(), '\n');
    EXPECT_EQ(cut.find('\n'), cut.size() - 1);
    const std::string plain = ComposeVersionTimestampComment(VQDB_DB_JAVA, java, "5.1", "t", true).str();
    EXPECT_NE(plain.find("Morvane"), std::string::npos);
    EXPECT_EQ(plain.find("5.1"), std::string::npos);
    EXPECT_NE(ComposeVersionTimestampComment(VQDB_DB_JAVA, java, "5.1", "t", false).str().find("/// <summary>"),
              std::string::npos);
}

TEST(TextFileHelpers, ReadingAndWritingFiles)
{
    TempDir dir;
    const Vqe::U8CString path((dir / "out.txt").string());
    EXPECT_EQ(WriteStringToFile(path, "first\ncaf\xC3\xA9\n"), 0);
    EXPECT_EQ(morvane::testing::readFile(path.str()), "first\ncaf\xC3\xA9\n");
    EXPECT_EQ(WriteStringToFile(path, "x"), 0);  // truncates
    EXPECT_EQ(ReadFileToString(path, 1), "x");
    EXPECT_EQ(ReadFileToString(path, 7), "x");  // unknown codes read UTF-8

    dir.write("le.txt", std::string("\xFF\xFE" "a\0b\0", 6));
    EXPECT_EQ(ReadFileToString((dir / "le.txt").string(), 3), "ab");
    dir.write("be.txt", std::string("\0a\0b", 4));
    EXPECT_EQ(ReadFileToString((dir / "be.txt").string(), 2), "ab");
}

TEST(TextFileHelpers, FailuresAreReported)
{
    TempDir dir;
    morvane::testing::RecordingLog scope{0};
    const std::string missing = (dir / "missing.txt").string();
    EXPECT_TRUE(ReadFileToString(missing, 1).IsEmpty());
    const auto traces = scope.sink().traces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].rfind("\nFile read error: " + missing + ". ", 0), 0u) << traces[0];

    // A file that cannot be opened is an error, not success.
    const std::string inMissingFolder = (dir / "no" / "such" / "folder.txt").string();
    EXPECT_NE(WriteStringToFile(inMissingFolder, "data"), 0);
    EXPECT_FALSE(std::filesystem::exists(inMissingFolder));
    EXPECT_NE(WriteStringToFile(dir.path().string(), "data"), 0);  // a folder
}

TEST(TextFileHelpers, TrimmingAndText)
{
    std::string s = "  a b  ";
    EXPECT_EQ(trim(s, " "), "a b");
    std::string only = "xxx";
    EXPECT_EQ(ltrim(only, "x"), "");
    std::string r = "abc;;";
    EXPECT_EQ(rtrim(r, ";"), "abc");
    std::string all = ";;";
    EXPECT_EQ(rtrim(all, ";"), "");
    std::string l = "--a-";
    EXPECT_EQ(ltrim(l, "-"), "a-");
    EXPECT_EQ(VQDBToString(-42), "-42");
    EXPECT_EQ(VQDBToString(0), "0");
    EXPECT_EQ(VQDBToString("text"), "text");
    EXPECT_EQ(VQDBToString(Vqe::U8CString("u8")), "u8");
}

} // namespace
