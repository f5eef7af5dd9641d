#include <gtest/gtest.h>

#include "grammar/VQGrammarKeeper.h"

using vqparser::VQDBGrammarKeeper;

TEST(GrammarKeeper, TableNinfRemap)
{
    const int a[] = {5, -7, 2};
    const int b[] = {3, 4};
    EXPECT_EQ(VQDBGrammarKeeper::TableNinfRemap(a, 3), -7);
    EXPECT_EQ(VQDBGrammarKeeper::TableNinfRemap(b, 2), 0);
    EXPECT_EQ(VQDBGrammarKeeper::TableNinfRemap(nullptr, 0), 0);
}
