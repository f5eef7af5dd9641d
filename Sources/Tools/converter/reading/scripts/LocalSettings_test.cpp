// The strings of a PostgreSQL script read in the standard_conforming_strings
// of their transaction: a SET LOCAL outside one changes nothing, inside one
// it holds up to the transaction's end.
#include "reading/scripts/LocalSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct LocalCase {
    const char* label;
    const char* script;
    const char* readable;
};

const LocalCase kCases[] = {
    {"no SET LOCAL", "SET standard_conforming_strings = off;\nSELECT 'a\\nb';\n",
     "SET standard_conforming_strings = off;\nSELECT 'a\\nb';\n"},
    {"outside a transaction it changes nothing", "SET LOCAL standard_conforming_strings = off;\nSELECT 'a\\';\n",
     "SET LOCAL \"standard_conforming_strings\" = off;\nSELECT 'a\\';\n"},
    {"inside one, up to its end",
     "BEGIN;\nSET LOCAL standard_conforming_strings TO 'off';\nSELECT 'it\\'s', E'x\\ty', 'b''c';\nCOMMIT;\nSELECT 'a\\';\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" TO 'off';\nSELECT E'it\\'s', E'x\\ty', E'b''c';\nCOMMIT;\nSELECT 'a\\';\n"},
    {"on inside one while the session's is off",
     "SET standard_conforming_strings = off;\nSTART TRANSACTION;\nset local standard_conforming_strings = on;\n"
     "SELECT 'C:\\dir\\';\nROLLBACK;\nSELECT 'a\\nb';\n",
     "SET standard_conforming_strings = off;\nSTART TRANSACTION;\nset local \"standard_conforming_strings\" = on;\n"
     "SELECT E'C:\\\\dir\\\\';\nROLLBACK;\nSELECT 'a\\nb';\n"},
    {"a session SET inside the transaction takes over",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nSET standard_conforming_strings = on;\nSELECT 'a\\';\nEND;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nSET standard_conforming_strings = on;\nSELECT 'a\\';\nEND;\n"},
    {"a RESET inside the transaction takes over",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nRESET ALL;\nSELECT 'a\\';\nCOMMIT;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nRESET ALL;\nSELECT 'a\\';\nCOMMIT;\n"},
    {"DISCARD ALL gives the session its default",
     "SET standard_conforming_strings = off;\nDISCARD ALL;\nBEGIN;\nSET LOCAL standard_conforming_strings = on;\n"
     "SELECT 'a\\';\nCOMMIT;\n",
     "SET standard_conforming_strings = off;\nDISCARD ALL;\nBEGIN;\nSET LOCAL \"standard_conforming_strings\" = on;\n"
     "SELECT 'a\\';\nCOMMIT;\n"},
    {"texts, comments, dollar quotes and COPY rows are no statements",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\n-- COMMIT;\nSELECT $$COMMIT;$$, \"COMMIT;\", /* ; COMMIT; */ 1;\n"
     "COPY t FROM stdin;\n'x'\tCOMMIT;\n\\.\nSELECT '\\\\';\nCOMMIT;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\n-- COMMIT;\nSELECT $$COMMIT;$$, \"COMMIT;\", /* ; COMMIT; */ 1;\n"
     "COPY t FROM stdin;\n'x'\tCOMMIT;\n\\.\nSELECT E'\\\\';\nCOMMIT;\n"},
};

TEST(StringsOfTheirLocalSettings, ASetLocalHoldsInsideItsTransactionOnly)
{
    for (const LocalCase& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string readable = reading::StringsOfTheirLocalSettings(c.script);
        EXPECT_EQ(readable, c.readable);
        const std::string script = c.script;
        EXPECT_EQ(std::count(readable.begin(), readable.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
    }
}

} // namespace
