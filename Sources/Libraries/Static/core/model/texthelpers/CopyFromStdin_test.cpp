// The rows of a COPY ... FROM stdin as a script holds them: where they end.
// The shapes are those psql runs against a PostgreSQL 15 server.
#include "texthelpers/CopyFromStdin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RowsCase {
    const char* rows;
    const char* after; // what follows the closing line
};

TEST(CopyFromStdin, TheRowsEndAtTheirFirstClosingLineAsPsqlEndsThem)
{
    const RowsCase cases[] = {
        {"1\ta\n2\t\"b\n\\.\nSELECT 1;", "\nSELECT 1;"},
        {"1\ta\r\n\\.\r\nSELECT 1;", "\nSELECT 1;"},
        // A line that begins with "\." and goes on is a row.
        {"\\.x\n\\.\nSELECT 1;", "\nSELECT 1;"},
        // Inside a quoted CSV field too: psql ends the rows at the line, and
        // the rest of the field is script.
        {"1,\"a\n\\.\nb\"\n\\.\nSELECT 1;", "\nb\"\n\\.\nSELECT 1;"},
        {"1,\"say \"\"hi\"\"\n\"\n\\.\nSELECT 1;", "\nSELECT 1;"},
        // A "\." that is not a line of its own is data.
        {"1,\"\\.\"\n\\.", ""},
        {"1\ta\n", ""},
    };
    for (const RowsCase& c : cases) {
        const std::string text = c.rows;
        const std::size_t end = VQDB::CopyRowsClose(text, 0);
        EXPECT_EQ(text.substr(end), c.after) << c.rows;
    }
}

} // namespace
