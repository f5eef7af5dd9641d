/*
 * Checks how rule stylesheets and data files are found, unpacked and merged, by running the loader
 * on real files in a temporary folder. The fixture prepares a plain rule location and one in
 * archive mode, and tests write files into either before passing it to the loader. A recording log
 * sink lets them check reported errors as well as return codes. Outputs often start with a known
 * value, because a failed load leaves a stylesheet output alone but empties a data output.
 */
#include "runtime/rules/StylesheetLoader.h"

#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/Compressor.h"
#include "support/LoopbackListener.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using morvane::testing::readFile;
using morvane::testing::TempDir;
using Vqe::Rules::RuleLocation;

const char kNs[] = "xmlns:xslt=\"http://www.w3.org/1999/XSL/Transform\"";

// The declaration and the closing tag are each followed by a line feed. Both survive when the
// stylesheet is inlined, so they appear in the expected texts of the import tests.
std::string sheet(const std::string& body)
{
    return std::string("<?xml version=\"1.0\"?>\n<xslt:stylesheet version=\"1.0\" ") + kNs + ">" + body +
           "</xslt:stylesheet>\n";
}

class StylesheetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log = std::make_shared<morvane::testing::RecordingSink>(0);
        CLogWrapper::Init(log);
        plain.folder = (dir.path() / "rules").string() + "/";
        archives.folder = (dir.path() / "crs").string() + "/";
        archives.archiveMode = true;
    }
    void TearDown() override { CLogWrapper::Init(nullptr); }

    void write(const RuleLocation& at, const std::string& name, const std::string& text)
    {
        // Turns the absolute rule folder back into a path relative to the temporary folder; the
        // added 1 skips the slash between them. The location must therefore lie inside dir.
        dir.write(at.folder.substr(dir.path().string().size() + 1) + name, text);
    }
    void writeArchive(const RuleLocation& at, const std::string& name, const std::string& text)
    {
        write(at, name, text);
        // Packs the file just written under its own name, so the plain text has to be on disk
        // first.
        Compressor().Archive(at.folder + name);
    }

    TempDir dir;
    RuleLocation plain;
    RuleLocation archives;
    std::shared_ptr<morvane::testing::RecordingSink> log;
};

TEST_F(StylesheetLoaderTest, CandidateNamesInOrder)
{
    EXPECT_EQ(Vqe::Rules::CandidatePaths(plain, "Manual/a.xslt", true),
              (std::vector<std::string>{plain.folder + "Manual/a.xslt", plain.folder + "Manual/a.xslt_",
                                        plain.folder + "Manual/a.crs", plain.folder + "Manual/a.crs_",
                                        plain.folder + "Manual/a.cr", plain.folder + "Manual/a.cr_"}));
    // A name without a dot under a folder with one is cut at the folder's dot.
    EXPECT_EQ(Vqe::Rules::CandidatePaths(plain, ".Precompiled/common", true)[2], plain.folder + ".crs");
    EXPECT_EQ(Vqe::Rules::CandidatePaths(plain, "d.xml", false),
              (std::vector<std::string>{plain.folder + "d.xml", plain.folder + "d.xml_"}));
}

TEST_F(StylesheetLoaderTest, AStylesheetStoredAsArchiveIsFoundUnderItsStylesheetName)
{
    // The request for stage.xslt misses its first two candidates and is served by the third,
    // stage.crs.
    writeArchive(archives, "Auto/stage.crs", sheet("<archived/>"));
    std::string out;
    ASSERT_EQ(Vqe::Rules::LoadXSLTFromFile(archives, out, "Auto/stage.xslt"), 0);
    EXPECT_EQ(out, sheet("<archived/>"));

    // The underscore name is second in the order and wins over the archive in third place. Its
    // content starts like XML, so it is read as plain text even in archive mode.
    write(archives, "Auto/stage.xslt_", sheet("<preferred/>"));
    ASSERT_EQ(Vqe::Rules::LoadXSLTFromFile(archives, out, "Auto/stage.xslt"), 0);
    EXPECT_EQ(out, sheet("<preferred/>"));
}

TEST_F(StylesheetLoaderTest, PlainStylesheetsWithByteOrderMarkOrLeadingSpaceAreNotArchives)
{
    for (const std::string& start : {std::string("\xEF\xBB\xBF"), std::string(" \r\n\t"), std::string("\xEF\xBB\xBF\n")}) {
        write(plain, "a.xslt", start + sheet("<x/>"));
        std::string out;
        ASSERT_EQ(Vqe::Rules::LoadXSLTFromFile(plain, out, "a.xslt"), 0);
        EXPECT_EQ(out, start + sheet("<x/>"));
    }
    // Without an opening angle bracket nothing marks the content as plain, so empty and blank
    // texts count as archives too.
    EXPECT_TRUE(Vqe::Rules::IsArchivedContent(""));
    EXPECT_TRUE(Vqe::Rules::IsArchivedContent("  "));
    EXPECT_TRUE(Vqe::Rules::IsArchivedContent("12.0.xyz"));
}

TEST_F(StylesheetLoaderTest, ADamagedArchiveIsAnErrorNotAnEmptyStylesheet)
{
    writeArchive(archives, "a.crs", sheet(std::string(2000, 'z')));
    std::string bytes = readFile(archives.folder + "a.crs");
    // XOR with a non-zero value always changes the byte while the length stays the same. The file
    // is still found by name, so the failure has to come from unpacking.
    bytes[bytes.size() / 2] ^= 0x21;
    write(archives, "a.crs", bytes);

    std::string out = "unchanged";
    EXPECT_EQ(Vqe::Rules::LoadXSLTFromFile(archives, out, "a.xslt"), -1);
    EXPECT_EQ(out, "unchanged");
    EXPECT_NE(log->log.find("Unable to read the rule archive '" + archives.folder + "a.crs'"), std::string::npos)
        << log->log;

    // This does not start like XML, so it is taken for an archive that cannot be unpacked. The
    // data loader then clears its output, where the stylesheet loader above kept it.
    write(archives, "d.xml", "garbage");
    Vqe::U8CString ignored;
    std::string xml = "unchanged";
    EXPECT_EQ(Vqe::Rules::LoadXMLFromFile(archives, xml, "d.xml"), -1);
    EXPECT_EQ(xml, "");
}

TEST_F(StylesheetLoaderTest, DataFiles)
{
    // The length is given because a plain literal would end at the NUL: 4 characters, the NUL and
    // 4 more make 9. Loading drops everything from that NUL on. Only the underscore name exists,
    // so the second candidate is used.
    write(plain, ".dat/rules.dat_", std::string("<r/>\0tail", 9));
    std::string out = "old";
    ASSERT_EQ(Vqe::Rules::LoadXMLFromFile(plain, out, ".dat/rules.dat"), 0);
    EXPECT_EQ(out, "<r/>");
    writeArchive(archives, "crs.dat", "<map/>");
    ASSERT_EQ(Vqe::Rules::LoadXMLFromFile(archives, out, "crs.dat"), 0);
    EXPECT_EQ(out, "<map/>");
    EXPECT_EQ(Vqe::Rules::LoadXMLFromFile(plain, out, "missing.dat"), -1);
    EXPECT_EQ(out, "");
}

TEST_F(StylesheetLoaderTest, MissingStylesheetLeavesOutputAlone)
{
    std::string out = "kept";
    EXPECT_EQ(Vqe::Rules::LoadXSLTFromFile(plain, out, "nothing.xslt"), -1);
    EXPECT_EQ(out, "kept");
}

TEST_F(StylesheetLoaderTest, LoadXSLTFromFileExReportsTheUnusedFlagOfArchives)
{
    // The archived texts differ in this marker; packing carries it into the header flag that is
    // read back below.
    writeArchive(archives, "old.crs", sheet("<!-- THIS_XSLT_IS_UNUSED -->"));
    writeArchive(archives, "live.crs", sheet("<x/>"));
    write(plain, "p.xslt", sheet("<!-- THIS_XSLT_IS_UNUSED -->"));

    bool unused = false;
    EXPECT_EQ(Vqe::Rules::LoadXSLTFromFileEx(archives, unused, "old.xslt"), 0);
    EXPECT_TRUE(unused);
    // An archive sets the flag in both directions, so the true from the call before is
    // overwritten.
    EXPECT_EQ(Vqe::Rules::LoadXSLTFromFileEx(archives, unused, "live.xslt"), 0);
    EXPECT_FALSE(unused);
    unused = true;
    EXPECT_EQ(Vqe::Rules::LoadXSLTFromFileEx(plain, unused, "p.xslt"), 0);
    EXPECT_TRUE(unused);
    EXPECT_EQ(Vqe::Rules::LoadXSLTFromFileEx(plain, unused, "none.xslt"), -1);
}

TEST_F(StylesheetLoaderTest, SubStylesheetTemplatesAreSplicedAfterTheLastTemplate)
{
    write(plain, "common.xslt",
          sheet("<xslt:template name=\"skip\"/>\n<!-- From: common -->\n<xslt:template name=\"c1\"></xslt:template>\n"
                "<xslt:template name=\"c2\"></xslt:template>\ntrailer"));
    std::string main = "<s><xslt:template name=\"m\"></xslt:template>after</s>";
    ASSERT_EQ(Vqe::Rules::LoadSubXSLT(plain, main, "common.xslt"), 0);
    EXPECT_EQ(main, "<s><xslt:template name=\"m\"></xslt:template>\n<!-- From: common -->\n"
                    "<xslt:template name=\"c1\"></xslt:template>\n<xslt:template name=\"c2\"></xslt:template>after</s>");

    // Without a closing template tag there is no place to insert, which counts as success with the
    // text unchanged.
    std::string noTemplates = "<s/>";
    EXPECT_EQ(Vqe::Rules::LoadSubXSLT(plain, noTemplates, "common.xslt"), 0);
    EXPECT_EQ(noTemplates, "<s/>");

    write(plain, "nomark.xslt", sheet("<xslt:template/>"));
    std::string unchanged = "<xslt:template></xslt:template>";
    EXPECT_EQ(Vqe::Rules::LoadSubXSLT(plain, unchanged, "nomark.xslt"), 0);
    EXPECT_EQ(unchanged, "<xslt:template></xslt:template>");
    EXPECT_EQ(Vqe::Rules::LoadSubXSLT(plain, unchanged, "missing.xslt"), -1);
}

TEST_F(StylesheetLoaderTest, ImportsAreInlinedFromTheSharedFolder)
{
    // The files lie in .Precompiled although the href values name no folder: outside archive mode
    // the loader adds that folder itself.
    write(plain, ".Precompiled/Leaf.xslt", sheet("<leaf/>"));
    write(plain, ".Precompiled/Mid.xslt", sheet("<mid><xslt:include href=\"Leaf.xslt\"/></mid>"));
    std::string text = sheet("<a/><xslt:import href=\"Mid.xslt\"/><b/>");
    ASSERT_EQ(Vqe::Rules::ImportResolveFile(plain, text, "R", "S", "T"), 0);
    const std::string open = std::string("<!--<xslt:stylesheet version=\"1.0\" ") + kNs + ">-->";
    // Each inlined file loses its declaration and closing tag, and its opening tag becomes a
    // comment. The line feeds are the files' own, one after the declaration and one after the
    // closing tag.
    EXPECT_EQ(text, sheet("<a/>\n" + open + "<mid>\n" + open + "<leaf/>\n</mid>\n<b/>"));
}

TEST_F(StylesheetLoaderTest, ANameWithBothArchiveAndStylesheetPartsIsPrefixedOnce)
{
    // A second prefix would send the loader to .Precompiled/.Precompiled/x.crs.xslt, which does
    // not exist.
    write(plain, ".Precompiled/x.crs.xslt", sheet("<once/>"));
    std::string text = "<xslt:import href=\"x.crs.xslt\"/>";
    ASSERT_EQ(Vqe::Rules::ImportResolveFile(plain, text, "", "", ""), 0);
    EXPECT_NE(text.find("<once/>"), std::string::npos);
}

TEST_F(StylesheetLoaderTest, ArchiveModeKeepsImportNamesAsWritten)
{
    // The archive lies directly in the rule folder, so adding .Precompiled here would miss it.
    // Leaf.xslt reaches it through the .crs candidate.
    writeArchive(archives, "Leaf.crs", sheet("<leaf/>"));
    std::string text = "<xslt:import href=\"Leaf.xslt\"/>";
    ASSERT_EQ(Vqe::Rules::ImportResolveFile(archives, text, "", "", ""), 0);
    EXPECT_NE(text.find("<leaf/>"), std::string::npos);
}

TEST_F(StylesheetLoaderTest, ImportFailuresLeaveTheTextUnchanged)
{
    const std::string cases[] = {
        "<a/><xslt:import href=\"Missing.xslt\"/>",
        "<a/><xslt:import href=\"NoQuote.xslt",
        "<xslt:import href='Leaf.xslt'/>",
        // What is not a regular file is no stylesheet: the empty name is
        // the rules folder itself (read once as a file of the largest
        // size there is), a folder, a pipe that would wait for a writer.
        "<a/><xslt:import href=\"\"/>",
        "<a/><xslt:include href=\"\"/>",
        "<a/><xslt:import href=\"Folder\"/>",
        "<a/><xslt:import href=\"Pipe\"/>",
    };
    // The file exists, so in the plain location the unclosed quote is the reason for the failure
    // and not a missing stylesheet.
    write(plain, ".Precompiled/NoQuote.xslt", sheet(""));
    for (const RuleLocation* at : {&plain, &archives}) {
        std::filesystem::create_directories(at->folder + "Folder");
        ASSERT_EQ(::mkfifo((at->folder + "Pipe").c_str(), 0600), 0);
    }
    for (const RuleLocation* at : {&plain, &archives})
        for (const std::string& c : cases) {
            std::string text = c;
            int rc = Vqe::Rules::ImportResolveFile(*at, text, "", "", "");
            EXPECT_EQ(text, c);
            // An href in single quotes is not recognised as an import, so it stays in the text and
            // the call succeeds. The other cases are errors.
            EXPECT_EQ(rc, c.find('\'') != std::string::npos ? 0 : -1) << c;
        }
    std::string read = "kept";
    EXPECT_EQ(ReadFromFile(read, plain.folder), -1);
    EXPECT_EQ(ReadFromFile(read, plain.folder + "Pipe"), -1);
    EXPECT_EQ(read, "kept");
    std::string none = "<xslt:stylesheet/>";
    EXPECT_EQ(Vqe::Rules::ImportResolveFile(plain, none, "", "", ""), 0);
    EXPECT_EQ(none, "<xslt:stylesheet/>");
}

TEST_F(StylesheetLoaderTest, ImportsAndIncludesOfAUrlAreNotFetched)
{
    // The href points at a local listener that counts connections, so an attempt to fetch it would
    // show in the check after both loops.
    morvane::testing::LoopbackListener server;
    for (const char* element : {"import", "include"}) {
        for (const RuleLocation* at : {&plain, &archives}) {
            const std::string original =
                sheet(std::string("<xslt:") + element + " href=\"" + server.url("rules.xslt") + "\"/>");
            std::string text = original;
            EXPECT_EQ(Vqe::Rules::ImportResolveFile(*at, text, "", "", ""), -1) << element;
            EXPECT_EQ(text, original);
        }
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(StylesheetLoaderTest, ImportCyclesAreDetectedAndReported)
{
    // A imports B and B includes A, so the check has to follow both kinds of element in one chain.
    write(plain, ".Precompiled/A.xslt", sheet("<xslt:import href=\"B.xslt\"/>"));
    write(plain, ".Precompiled/B.xslt", sheet("<xslt:include href=\"A.xslt\"/>"));
    write(plain, ".Precompiled/Self.xslt", sheet("<xslt:include href=\"Self.xslt\"/>"));
    std::string text = "<xslt:import href=\"A.xslt\"/>";
    EXPECT_EQ(Vqe::Rules::ImportResolveFile(plain, text, "", "", ""), -1);
    EXPECT_EQ(text, "<xslt:import href=\"A.xslt\"/>");
    EXPECT_NE(log->log.find("Stylesheet import cycle: .Precompiled/A.xslt -> .Precompiled/B.xslt -> "
                             ".Precompiled/A.xslt"),
              std::string::npos)
        << log->log;

    text = "<xslt:include href=\"Self.xslt\"/>";
    EXPECT_EQ(Vqe::Rules::ImportResolveFile(plain, text, "", "", ""), -1);

    // The same stylesheet imported twice side by side is no cycle.
    write(plain, ".Precompiled/Leaf.xslt", sheet("<leaf/>"));
    // Leaf is finished before the second import starts, so the check concerns stylesheets still
    // being inlined, not ones seen earlier.
    text = "<xslt:import href=\"Leaf.xslt\"/><xslt:import href=\"Leaf.xslt\"/>";
    EXPECT_EQ(Vqe::Rules::ImportResolveFile(plain, text, "", "", ""), 0);
}

TEST_F(StylesheetLoaderTest, GlobalVariablesAreFilteredWhenInlined)
{
    // A condition reads rule set/target [source], and the source may be left out. With Ora2PG, ORA
    // and PG the first section matches and keeps its content without the marks; the second does
    // not match and is dropped whole.
    write(plain, ".Precompiled/GlobalVariables.xslt",
          sheet("<all/><!-- Condition: Ora2PG/PG [ORA] --><pg/><!-- End Condition -->"
                "<!-- Condition: Ora2MS/MSSQL --><ms/><!-- End Condition -->"));
    std::string text = "<xslt:import href=\"GlobalVariables.xslt\"/>";
    ASSERT_EQ(Vqe::Rules::ImportResolveFile(plain, text, "Ora2PG", "ORA", "PG"), 0);
    EXPECT_NE(text.find("<all/><pg/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<ms/>"), std::string::npos);
    EXPECT_EQ(text.find("Condition"), std::string::npos);

    write(plain, ".Precompiled/GlobalVariables.xslt", sheet("<!-- End Condition -->"));
    std::string bad = "<xslt:import href=\"GlobalVariables.xslt\"/>";
    EXPECT_EQ(Vqe::Rules::ImportResolveFile(plain, bad, "R", "S", "T"), -1);
    EXPECT_EQ(bad, "<xslt:import href=\"GlobalVariables.xslt\"/>");
}

TEST_F(StylesheetLoaderTest, OnlyThePlainDeclarationAndAByteOrderMarkAreRemovedFromImports)
{
    // The byte-order mark goes, but a declaration with an encoding is not the plain form and
    // stays. This file has no line feeds, so none appear in the result.
    write(plain, ".Precompiled/E.xslt", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><xslt:stylesheet>e</xslt:stylesheet>");
    std::string text = "<xslt:import href=\"E.xslt\"/>";
    ASSERT_EQ(Vqe::Rules::ImportResolveFile(plain, text, "", "", ""), 0);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--<xslt:stylesheet>-->e");
}

TEST(RemoveXmlHeader, RemovesDeclarationsAnywhereWithTheirLineBreaks)
{
    EXPECT_EQ(remove_xml_header("<?xml version=\"1.0\"?>\r\n<a/>"), "<a/>");
    // Both line feeds after the declaration go while the one before it stays, so the a and b tags
    // end up on adjacent lines.
    EXPECT_EQ(remove_xml_header("<a>\n<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<b/></a>"), "<a>\n<b/></a>");
    EXPECT_EQ(remove_xml_header("<?xml version=\"1.10\"?><a/>"), "<?xml version=\"1.10\"?><a/>");
    EXPECT_EQ(remove_xml_header("<?xml  version=\"1.0\"  encoding=\"windows-1252\"?><a/>"), "<a/>");
    // 8 << 20 is 8388608 characters, so the search has to get through a very long text before its
    // only match and still return all of it.
    std::string big(8 << 20, 'x');
    EXPECT_EQ(remove_xml_header(big + "<?xml version=\"1.0\"?>"), big);
}

} // namespace
