#include "sheaves/SheafEdits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace VQDB::TypeMaps;

namespace {

const SVQDBToDBMSDataType kBase[] = {
    {0, 255, 0, 0, 0, "CHAR"},
    {1, 255, 0, 0, 0, "VARCHAR"},
    {1, 65535, 0, 0, 0, "TEXT"},
    {1, 255, 0, 0, 0, "VARCHAR"},
};

std::string Text(std::span<const SVQDBToDBMSDataType> rows)
{
    std::string out;
    for (const auto& row : rows)
        out += std::to_string(row.dataType) + ":" + std::to_string(row.columnSize) + ":" + row.typeName + " ";
    return out;
}

} // namespace

TEST(SheafEdits, EditsApplyInOrderToTheFirstEqualRow)
{
    // Each list is its own map: the results are kept per list.
    static const SheafEdit replace[] = {{Replace, {1, 255, 0, 0, 0, "VARCHAR"}, {1, 4000, 0, 0, 0, "VARCHAR2"}}};
    static const SheafEdit before[] = {{InsertBefore, {0, 255, 0, 0, 0, "CHAR"}, {0, 1, 0, 0, 0, "BIT"}}};
    static const SheafEdit after[] = {{InsertAfter, {1, 65535, 0, 0, 0, "TEXT"}, {4, 65535, 0, 0, 0, "TEXT"}}};
    static const SheafEdit erase[] = {{Erase, {1, 255, 0, 0, 0, "VARCHAR"}, {}}};
    // A later edit sees what the earlier ones left: the second erase takes
    // the second VARCHAR row, and the insert anchors on a row an edit made.
    static const SheafEdit chain[] = {
        {Erase, {1, 255, 0, 0, 0, "VARCHAR"}, {}},
        {Erase, {1, 255, 0, 0, 0, "VARCHAR"}, {}},
        {Replace, {1, 65535, 0, 0, 0, "TEXT"}, {1, 65535, 0, 0, 0, "CLOB"}},
        {InsertAfter, {1, 65535, 0, 0, 0, "CLOB"}, {2, 10, 0, 0, 0, "NUMBER"}},
    };
    struct Case {
        const char* name;
        std::span<const SheafEdit> edits;
        const char* rows;
    };
    const Case cases[] = {
        {"none", {}, "0:255:CHAR 1:255:VARCHAR 1:65535:TEXT 1:255:VARCHAR "},
        {"replace", replace, "0:255:CHAR 1:4000:VARCHAR2 1:65535:TEXT 1:255:VARCHAR "},
        {"insert before", before, "0:1:BIT 0:255:CHAR 1:255:VARCHAR 1:65535:TEXT 1:255:VARCHAR "},
        {"insert after", after, "0:255:CHAR 1:255:VARCHAR 1:65535:TEXT 4:65535:TEXT 1:255:VARCHAR "},
        {"erase", erase, "0:255:CHAR 1:65535:TEXT 1:255:VARCHAR "},
        {"chain", chain, "0:255:CHAR 1:65535:CLOB 2:10:NUMBER "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows, Text(EditedSheaf(kBase, c.edits)));
    }
    // Asked again, a list answers with the very rows it built first.
    EXPECT_EQ(EditedSheaf(kBase, chain).data(), EditedSheaf(kBase, chain).data());
}

TEST(SheafEdits, AnEditWhoseRowIsGoneFailsNamingTheRow)
{
    // Only a row equal in every field counts: another size or name is not it.
    static const SheafEdit size[] = {{Erase, {1, 256, 0, 0, 0, "VARCHAR"}, {}}};
    static const SheafEdit name[] = {{Replace, {1, 255, 0, 0, 0, "varchar"}, {1, 255, 0, 0, 0, "X"}}};
    static const SheafEdit scale[] = {{InsertAfter, {0, 255, 0, 0, 1, "CHAR"}, {0, 1, 0, 0, 0, "X"}}};
    for (std::span<const SheafEdit> edits : {std::span<const SheafEdit>(size), std::span<const SheafEdit>(name),
                                             std::span<const SheafEdit>(scale)}) {
        try {
            EditedSheaf(kBase, edits);
            ADD_FAILURE() << "an edit of a missing row was applied";
        } catch (const std::logic_error& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(std::to_string(edits[0].at.dataType) + " " + std::to_string(edits[0].at.columnSize) +
                                " " + edits[0].at.typeName),
                      std::string::npos)
                << text;
        }
    }
}
