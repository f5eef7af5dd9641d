#include "report/ErrorTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConversionReport::ErrorTable;

TEST(ErrorTable, EachErrorKeepsItsKindObjectAndMessageInOrder)
{
    struct Given {
        int kind;
        std::string name;
        std::string message;
    };
    // Names repeated and new (the empty one too), kinds in any order, an
    // empty message, and enough of them to fill several packed blocks.
    std::vector<Given> given = {{0, "hr.emp", ""}, {3, "", "lost connection"}, {2, "hr.emp", "a warning"}};
    for (int line = 1; line <= 5000; ++line)
        given.push_back({line % 4, line % 3 ? "script.sql" : "other \"name\".sql",
                         "line " + std::to_string(line) + " - statement not converted: " + std::string(40, 'x')});
    ErrorTable table;
    for (const Given& error : given)
        table.Add(error.kind, error.name, error.message);
    ASSERT_EQ(table.Size(), given.size());
    std::string message;
    for (std::size_t i = 0; i < given.size(); ++i) {
        EXPECT_EQ(table.KindAt(i), given[i].kind) << i;
        EXPECT_EQ(table.NameAt(i), given[i].name) << i;
        ASSERT_TRUE(table.MessageAt(i, message)) << i;
        EXPECT_EQ(message, given[i].message) << i;
    }
    EXPECT_LT(table.HeldBytes(), table.MessageBytes());
}

} // namespace
