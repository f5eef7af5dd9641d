// The head and the rows of a COPY ... FROM stdin as a script holds them:
// which options open a head, which form the rows take, and where the rows
// end. The shapes are those psql runs against a PostgreSQL 15 server.
#include "texthelpers/CopyFromStdin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HeadCase {
    const char* afterStdin; // the text after the word "stdin"
    bool head;              // whether a COPY's head stands there
    VQDB::CopyRowsForm form;
};

TEST(CopyFromStdin, TheOptionsSayWhetherAHeadStandsThereAndHowItsRowsAreRead)
{
    using VQDB::CopyRowsForm;
    const HeadCase cases[] = {
        {";\n", true, CopyRowsForm::Lines},
        {" ;\n", true, CopyRowsForm::Lines},
        // psql sends the head at its ";" wherever it stands, after a line
        // break or a comment too.
        {"\n;\n", true, CopyRowsForm::Lines},
        {" /* the rows */ ;\n", true, CopyRowsForm::Lines},
        {" -- the rows\n;\n", true, CopyRowsForm::Lines},
        {"\n/* options */ WITH (FORMAT csv);\n", true, CopyRowsForm::Csv},
        {" /* never closed;\n", false, CopyRowsForm::Lines},
        {" WITH (FORMAT csv);\n", true, CopyRowsForm::Csv},
        {"(format 'csv', header true, delimiter ';', null 'x;y');\n", true, CopyRowsForm::Csv},
        {" WITH CSV HEADER;\n", true, CopyRowsForm::Csv},
        {" CSV;\n", true, CopyRowsForm::Csv},
        {" WITH DELIMITER '|' NULL AS '';\n", true, CopyRowsForm::Lines},
        {" WITH (FORMAT text, DELIMITER ',');\n", true, CopyRowsForm::Lines},
        // A quote or an escape of CSV's own: its rows are read as lines.
        {" WITH (FORMAT csv, QUOTE '''');\n", true, CopyRowsForm::Lines},
        {" CSV ESCAPE '\\';\n", true, CopyRowsForm::Lines},
        // Longer words and strings that hold the option's name are not it.
        {" WITH (FORMAT csv, FORCE_NOT_NULL (quote));\n", true, CopyRowsForm::Lines},
        {" WITH (FORMAT csv, NULL 'quote');\n", true, CopyRowsForm::Csv},
        {" WITH (FORMAT text, NULL 'csv');\n", true, CopyRowsForm::Lines},
        // A table named stdin in a query, or a longer word.
        {" WHERE a = 1;\n", false, CopyRowsForm::Lines},
        {"x;\n", false, CopyRowsForm::Lines},
        {" csv", false, CopyRowsForm::Lines},
        {" WITH (DELIMITER ';\n", false, CopyRowsForm::Lines},
    };
    for (const HeadCase& c : cases) {
        const std::string text = std::string("stdin") + c.afterStdin;
        VQDB::CopyRowsForm form = VQDB::CopyRowsForm::Csv;
        const std::size_t end = VQDB::CopyHeadEnd(text, 5, form);
        EXPECT_EQ(end != std::string::npos, c.head) << c.afterStdin;
        if (end == std::string::npos)
            continue;
        EXPECT_EQ(text[end], ';') << c.afterStdin;
        EXPECT_EQ(text.substr(end + 1), "\n") << c.afterStdin;
        EXPECT_EQ(form, c.form) << c.afterStdin;
    }
}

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
