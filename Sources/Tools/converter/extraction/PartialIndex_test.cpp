/*
 * Runs index definitions through the reader and hands each result, with the same text, to the
 * function that removes the predicate or to the one that judges it. Both tests are table driven,
 * and the definition is printed on failure to identify the row.
 */
#include "extraction/PartialIndex.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* definition;
    bool unique;
    const char* predicate;  // null: not partial
    const char* full;       // the definition without its predicate
};

// The rows place the searched words where they must not count: a semicolon and WHERE inside a
// literal, names quoted as "where" or "unique", and an INCLUDE list between the columns and the
// predicate. The first row also has text after its semicolon, which must survive the cut.
const Case kCases[] = {
    {"CREATE INDEX ix ON s.uq USING btree (x) WHERE (x > 0);--MorvaneSD", false, "(x > 0)",
     "CREATE INDEX ix ON s.uq USING btree (x);--MorvaneSD"},
    {"CREATE UNIQUE INDEX u ON s.t USING btree (a, lower(b)) WHERE ((b)::text <> 'x;WHERE'::text)", true,
     "((b)::text <> 'x;WHERE'::text)", "CREATE UNIQUE INDEX u ON s.t USING btree (a, lower(b))"},
    {"CREATE INDEX \"where idx\" ON s.\"WHERE\" USING btree (\"where\") INCLUDE (c) WHERE deleted IS NULL;", false,
     "deleted IS NULL", "CREATE INDEX \"where idx\" ON s.\"WHERE\" USING btree (\"where\") INCLUDE (c);"},
    {"CREATE INDEX ix ON s.t USING btree (x);", false, nullptr, "CREATE INDEX ix ON s.t USING btree (x);"},
    {"CREATE UNIQUE INDEX \"unique\" ON s.t USING btree ((CASE WHEN a > 0 THEN 1 END));", true, nullptr,
     "CREATE UNIQUE INDEX \"unique\" ON s.t USING btree ((CASE WHEN a > 0 THEN 1 END));"},
};

TEST(PartialIndex, ThePredicateIsTheWhereOutsideQuotesAndParentheses)
{
    for (const Case& c : kCases) {
        const extraction::PartialIndex partial = extraction::ReadPartialIndex(c.definition);
        EXPECT_EQ(partial.unique, c.unique) << c.definition;
        // Position and predicate must agree: npos exactly when the row expects none.
        EXPECT_EQ(partial.where != std::string::npos, c.predicate != nullptr) << c.definition;
        if (c.predicate)
            EXPECT_EQ(partial.predicate, c.predicate) << c.definition;
        // Runs for rows without a predicate too, which must come back unchanged.
        EXPECT_EQ(extraction::WithoutPredicate(c.definition, partial), c.full) << c.definition;
    }
}

// A unique index over rows whose key columns are not NULL is what the
// MySQL family's UNIQUE is over every row; any other predicate is not.
TEST(PartialIndex, OnlyKeyColumnsNotNullIsWhatAUniqueOfTheMySqlFamilyHolds)
{
    // The rows that hold name only key columns, though not necessarily all of them: (a, "B c")
    // passes with "B c" alone. The others fail for a column outside the key, IS NULL, an OR, an
    // expression key, or no predicate at all.
    const struct {
        const char* definition;
        bool holds;
    } cases[] = {
        {"CREATE UNIQUE INDEX u ON s.t USING btree (s) WHERE (s IS NOT NULL);", true},
        {"CREATE UNIQUE INDEX u ON s.t USING btree (a, b) WHERE ((a IS NOT NULL) AND (b IS NOT NULL))", true},
        {"CREATE UNIQUE INDEX u ON s.t USING btree (a, \"B c\") WHERE (\"B c\" IS NOT NULL)", true},
        {"CREATE UNIQUE INDEX u ON s.t USING btree (a) WHERE (b IS NOT NULL)", false},
        {"CREATE UNIQUE INDEX u ON s.t USING btree (a) WHERE (a IS NULL)", false},
        {"CREATE UNIQUE INDEX u ON s.t USING btree (a) WHERE ((a IS NOT NULL) OR (a > 0))", false},
        {"CREATE UNIQUE INDEX u ON s.t USING btree (lower(a)) WHERE (a IS NOT NULL)", false},
        {"CREATE UNIQUE INDEX u ON s.t USING btree (a)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extraction::OnlyKeyColumnsNotNull(c.definition, extraction::ReadPartialIndex(c.definition)), c.holds)
            << c.definition;
}

} // namespace
