// The names a view's definition references among the run's views, for
// sources whose catalogue does not list what a view reads (the MySQL family,
// SQLite), and the warning on a view that reads what the run does not carry.
#include "reading/structure/ViewOrder.h"

#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

namespace {

using reading::ReferencedNames;

TEST(ViewOrder, ReferencedNamesAreNamesOfTheirOwnOutsideLiteralsAndCalls)
{
    const std::vector<std::string> views = {"base", "Mid View", "top", "b"};
    struct Case {
        const char* definition;
        std::vector<std::size_t> found;
    } cases[] = {
        {"CREATE VIEW top AS SELECT * FROM base", {0, 2}},
        {"select `db`.`base`.`id` AS `id` from `db`.`base`", {0}},
        {"SELECT x FROM \"Mid View\" JOIN BASE ON 1 = 1", {0, 1}},
        {"SELECT x FROM [Mid View]", {1}},
        // A longer word, a string, a comment and a function call of the
        // name are no references.
        {"SELECT basement, 'base' AS w FROM t -- base\n/* top */ WHERE base (1) = 1", {}},
        {"SELECT 'it''s base' FROM t", {}},
        {"SELECT 'a\\' base' FROM t", {}},
        {"SELECT t.b FROM t", {3}},
        {"SELECT \"top\"\"x\" FROM t", {}},
        {"SELECT * FROM base, base AS again", {0}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        EXPECT_EQ(ReferencedNames(c.definition, views), c.found);
    }
}

TEST(ViewOrder, TheWarningNamesTheViewAndWhatItReads)
{
    EXPECT_EQ(reading::NotCarriedText({"app", "v"}, {{"app", "t"}}),
              "view app.v reads app.t, which this run does not carry: the view fails on the target unless it is "
              "there before it");
    EXPECT_EQ(reading::NotCarriedText({"", "v"}, {{"s", "a"}, {"", "b"}}),
              "view v reads s.a, b, which this run does not carry: the view fails on the target unless they are "
              "there before it");
}

// A converted view over a failed one is named with it; a failed view, a
// view over converted ones and a link to an object outside the views are
// not.
TEST(ViewOrder, AViewOverAFailedViewIsNamedWithIt)
{
    using looptest::MakeObject;
    auto base = MakeObject("View", "app", "base");
    auto other = MakeObject("View", "app", "other");
    auto top = MakeObject("View", "app", "top");
    auto fine = MakeObject("View", "app", "fine");
    auto failedTop = MakeObject("View", "app", "failed_top");
    auto table = MakeObject("Table", "app", "t");
    for (const auto& failed : {base, other, failedTop, table})
        CVQDBOptionWrapper::SetParam(failed, "ConvertStatus", -1);
    for (const auto& converted : {top, fine})
        CVQDBOptionWrapper::SetParam(converted, "ConvertStatus", 0);
    top->RefObjects_insert(other, 1);
    top->RefObjects_insert(base, 1);
    top->RefObjects_insert(fine, 1);
    fine->RefObjects_insert(table, 1);
    failedTop->RefObjects_insert(base, 1);
    EXPECT_EQ(reading::WarnOnViewsReadingFailedViews({base, other, top, fine, failedTop}),
              (std::vector<std::string>{"view app.top reads app.base, app.other, whose conversion failed: the view "
                                        "fails on the target until what it reads is made there by hand"}));
}

} // namespace
