// The identifier report and the identifiers written as parse-tree XML.
#include "names/testing/ConverterSetup.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;
using names::testing::Conversion;
using names::testing::TestDatabase;

// The report tests fill the record, through the converter or by hand, and check the text that
// comes back; the XML tests call the static builders directly. The record is shared by the whole
// process, so each report test clears it before anything else. Well-formedness is left to xmllint,
// which must be installed for these tests to pass. Rows are compared without regard to their
// order.
void expectWellFormed(const std::string& xml)
{
    TempDir dir;
    const auto path = dir.write("report.xml", xml);
    const auto result = runProcess({"xmllint", "--noout", path.string()});
    EXPECT_EQ(0, result.exitCode) << result.err;
}

// The report's rows, sorted, with the enclosing element.
std::multiset<std::string> rows(const std::string& report)
{
    // A multiset keeps repeated rows, which a set would hide.
    std::multiset<std::string> out;
    const std::string open = "<IdentifierNames>", close = "</IdentifierNames>";
    // The size test keeps the two tags from overlapping and the subtraction from wrapping. A bad
    // frame comes back as one text, so the failed comparison shows the whole report.
    if (report.rfind(open, 0) != 0 || report.size() < open.size() + close.size() ||
        report.compare(report.size() - close.size(), close.size(), close) != 0)
        return {"not an identifier report: " + report};
    const std::string body = report.substr(open.size(), report.size() - open.size() - close.size());
    for (std::size_t at = 0; at < body.size();) {
        // Splitting here relies on no attribute value holding a raw "/>".
        const std::size_t end = body.find("/>", at);
        if (end == std::string::npos)
            return {"unterminated row: " + body.substr(at)};
        out.insert(body.substr(at, end + 2 - at));
        at = end + 2;
    }
    return out;
}

// A failed ASSERT in this helper ends the helper but not the test that called it. The last
// argument, 0.0, leaves the spelling not kept.
void normalise(CNormalizeName& n, std::uint64_t kind, const char* schema, const char* object, const char* part = "")
{
    Vqe::U8CString d, f(schema), s(object), l(part);
    ASSERT_EQ(0, n.NormalizeName(kind, d, f, s, l, "", "", "", true, 0.0));
}

TEST(IdentifierReport, EmptyRecord)
{
    NormalizeNameReport().Clear();
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    EXPECT_EQ("<IdentifierNames></IdentifierNames>", c.bind().GetNormalizeNameReport().str());
}

TEST(IdentifierReport, MatchesTheGoldenReport)
{
    NormalizeNameReport().Clear();
    DB_VERSION_INFO pg;
    pg.dbmsType = VQDB_DB_POSTGRESQL;
    pg.majorVersion = 15;
    Conversion c(TestDatabase::make(VQDB_DB_MSSQL), TestDatabase::make(pg));
    CNormalizeName& n = c.bind();
    // This and the next name meet in one target name, so their order decides which of them is
    // numbered.
    normalise(n, 0, "dbo", "Order Details");
    normalise(n, 0, "dbo", "Order-Details");  // made unique: listed only when spelling is kept
    normalise(n, 0, "dbo", "R&D <Costs>");
    normalise(n, 0, "dbo", "#Shippers");
    // At 72 characters this is longer than PostgreSQL's usual limit of 63 bytes.
    normalise(n, 0, "dbo", "SalesOrderLineItemAdjustmentHistoryForFiscalYearReportingAndAuditing2019");
    normalise(n, 0, "dbo", "Orders");  // unchanged: not listed
    normalise(n, 17, "dbo", "Orders", "Order Date");
    normalise(n, 17, "dbo", "Orders", "user");  // quoted by the converter
    normalise(n, 42, "dbo", "proc1", "@total");

    const std::string report = n.GetNormalizeNameReport().str();
    expectWellFormed(report);
    // The file is written and closed before the golden one is read. If the variable points to the
    // fixtures' own names folder, the comparison therefore reads the new text.
    if (const char* out = std::getenv("MORVANE_WRITE_GOLDEN"))
        std::ofstream(std::string(out) + "/identifier_report.xml") << report;
    // Rows follow the record's hash order, which is not part of the format.
    const std::string golden = readFile(MORVANE_FIXTURES_DIR "/names/identifier_report.xml");
    EXPECT_EQ(rows(golden), rows(report)) << report;
    EXPECT_EQ(golden.size(), report.size());
}

TEST(IdentifierReport, MadeUniqueIsListedWhileSpellingIsKept)
{
    NormalizeNameReport().Clear();
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    // Recorded by hand so that made unique is the entry's one reason. The hash is updated after
    // name and kind are set and before the key is recorded.
    CObjects key;
    key.name = "dbo.T";
    key.kind = 0;
    updateHashValue(key);
    NormalizeNameReport().Record(key, {"dbo.T2", kReasonMadeUnique});
    Vqe::U8CString d, f("dbo"), s("X"), l;
    // Called for its last argument: 1.0 makes the converter keep the spelling, and 0.0 further
    // down ends that. The entry for T stays in the record, and just the filter changes.
    n.NormalizeName(0, d, f, s, l, "", "", "", false, 1.0);
    EXPECT_NE(std::string::npos, n.GetNormalizeNameReport().str().find("reason=\"Made unique \""));
    n.NormalizeName(0, d, f, s, l, "", "", "", false, 0.0);
    EXPECT_EQ("<IdentifierNames></IdentifierNames>", n.GetNormalizeNameReport().str());

    // A quoted-only entry is listed although both sides prepare alike.
    CObjects quoted;
    quoted.name = "user";
    quoted.kind = 17;
    updateHashValue(quoted);
    NormalizeNameReport().Record(quoted, {"\"user\"", kReasonQuoted});
    EXPECT_NE(std::string::npos, n.GetNormalizeNameReport().str().find("reason=\"Quoted by Morvane\""));
}

TEST(IdentifierXml, Identifiers)
{
    EXPECT_TRUE(CNormalizeName::BuildXMLIdentifier("", 0, "").IsEmpty());
    // Shows the ampersand escaped in the name and the brackets taken off the table.
    EXPECT_EQ("<sql_identifier identifier_type=\"Column\" table=\"Orders\"><T__REGULAR_SQL_IDENTIFIER "
              "type=\"TOKEN\">a&amp;b</T__REGULAR_SQL_IDENTIFIER></sql_identifier>",
              CNormalizeName::BuildXMLIdentifier("a&b", 17, "[Orders]").str());
    // Kind 18 has no type text, so the attribute is left out.
    EXPECT_EQ("<sql_identifier><T__REGULAR_SQL_IDENTIFIER type=\"TOKEN\">x</T__REGULAR_SQL_IDENTIFIER></sql_identifier>",
              CNormalizeName::BuildXMLIdentifier("x", 18, "").str());
    // The empty first level must leave no dot in front of dbo.
    const std::string q = CNormalizeName::BuildXMLQualifiedIdentifier("", kNameKindUnknown, "dbo", 36, "T", 0).str();
    EXPECT_EQ("<qualified_sql_identifier><sql_identifier identifier_type=\"schema\"><T__REGULAR_SQL_IDENTIFIER "
              "type=\"TOKEN\">dbo</T__REGULAR_SQL_IDENTIFIER></sql_identifier><T__DOT type=\"TOKEN\">.</T__DOT>"
              "<sql_identifier identifier_type=\"Table\"><T__REGULAR_SQL_IDENTIFIER "
              "type=\"TOKEN\">T</T__REGULAR_SQL_IDENTIFIER></sql_identifier></qualified_sql_identifier>",
              q);
    expectWellFormed(q);
    EXPECT_TRUE(CNormalizeName::BuildXMLQualifiedIdentifier("", 0, "", 0, "", 0).IsEmpty());
}

} // namespace
