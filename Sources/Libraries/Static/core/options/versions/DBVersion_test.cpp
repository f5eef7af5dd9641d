/*
 * Checks version ranges first, then the condition trees built from them. A source and a target
 * version go through Eval into the root Exp, which hands them down to the Ver pairs at the leaves.
 * The trees are mostly built with the operators, which copy their operands, so a named condition
 * can be used again after it has been combined. The later tests cover what copying does to
 * ownership and to the onlyWithFlag mark.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "versions/DBVersion.h"

namespace {

struct Version {
  std::int64_t type, subType, major, minor;
};

TEST(Ver, RangesTakeInTheirVersions) {
  struct Case {
    std::int64_t type, subType;
    const char* range;
    bool matchUnversioned;
    Version probe;
    bool inside;
  };
  // Bounds compare major first and look at minor only when the majors are equal. For 8.0-9.2,
  // version 9.3 ties on major 9 and then fails because 3 is above 2, while 7.9 fails on the major
  // alone.
  const Case cases[] = {
      {1, Ver::kAnySubType, "8.0-9.2", false, {1, 5, 9, 2}, true},
      {1, Ver::kAnySubType, "8.0-9.2", false, {1, 5, 9, 3}, false},
      {1, Ver::kAnySubType, "8.0-9.2", false, {1, 5, 7, 9}, false},
      {1, Ver::kAnySubType, "8.0-9.2", false, {1, 5, 8, 0}, true},
      {1, Ver::kAnySubType, "8.0-9.2", false, {2, 5, 9, 0}, false},
      {1, Ver::kAnySubType, "8.0>-9.2", false, {1, 0, 8, 0}, false},
      {1, Ver::kAnySubType, "8.0>-9.2", false, {1, 0, 8, 1}, true},
      {1, Ver::kAnySubType, "8.0-<9.2", false, {1, 0, 9, 2}, false},
      {1, Ver::kAnySubType, "8.0-<9.2", false, {1, 0, 9, 1}, true},
      {1, Ver::kAnySubType, "10.0-*", false, {1, 0, -1, -1}, true},  // unset is the largest
      {1, Ver::kAnySubType, "10.0-*", false, {1, 0, 9, 9}, false},
      {1, Ver::kAnySubType, "8.0-9.2", false, {1, 0, -1, -1}, false},
      {1, Ver::kAnySubType, "8.0-9.2", true, {1, 0, -1, -1}, true},
      {1, Ver::kAnySubType, "10", false, {1, 0, 3, 0}, true},  // no dot, no dash: every version
      {1, Ver::kAnySubType, "10-11", false, {1, 0, 30, 0}, true},  // bounds without a dot are open
      {1, Ver::kAnySubType, "*-*", false, {1, 0, 0, 0}, true},
      {1, Ver::kAnySubType, "*-9.2", false, {1, 0, 9, 3}, false},
      {Ver::kAnyType, 2, "*", false, {8, 2, 1, 0}, true},
      {Ver::kAnyType, 2, "*", false, {8, 1, 1, 0}, false},
      {2, -1, "11.0-15.0", false, {2, -1, 12, 7}, true},
  };
  for (const Case& c : cases) {
    const Ver v(c.type, c.subType, c.range, c.matchUnversioned);
    EXPECT_EQ(v.IsValid(c.probe.type, c.probe.subType, c.probe.major, c.probe.minor), c.inside)
        << c.range << " probe " << c.probe.type << "/" << c.probe.subType << " " << c.probe.major << "."
        << c.probe.minor;
    // Each row is also run through the negated range, so inside and outside answers are both
    // checked for inversion.
    EXPECT_EQ((!v).IsValid(c.probe.type, c.probe.subType, c.probe.major, c.probe.minor), !c.inside) << c.range;
  }
}

TEST(Ver, NegationInvertsEveryAnswer) {
  const Ver v(1, Ver::kAnySubType, "9.0-9.0");
  const Ver notV = !v;
  EXPECT_TRUE(notV.negated);
  EXPECT_FALSE(notV.IsValid(1, 0, 9, 0));
  // A type mismatch is an outside answer too, so the negation of a range for type 1 accepts every
  // version of type 2.
  EXPECT_TRUE(notV.IsValid(2, 0, 9, 0));
  EXPECT_FALSE((!notV).negated);
}

TEST(Ver, SubVerMatchesEveryTypeOfOneSubtype) {
  const SubVer v(3, "12.0-*");
  EXPECT_EQ(v.type, Ver::kAnyType);
  EXPECT_FALSE(v.matchUnversioned);
  EXPECT_TRUE(v.IsValid(4, 3, 16, 0));
  EXPECT_FALSE(v.IsValid(4, 2, 16, 0));
  EXPECT_FALSE(v.IsValid(4, 3, 11, 9));
}

TEST(CDBVersionValue, ParsesBoundTexts) {
  CDBVersionValue b;
  EXPECT_TRUE(b.open);
  b.Set("12.34", false);
  EXPECT_FALSE(b.open);
  EXPECT_FALSE(b.inclusive);
  EXPECT_EQ(b.major, 12);
  EXPECT_EQ(b.minor, 34);
  // An open bound keeps the old numbers 12 and 34, which is harmless because the range check tests
  // open before reading them.
  b.Set("*", true);
  EXPECT_TRUE(b.open);
  EXPECT_TRUE(b.inclusive);
  // The dot alone makes this a set bound. Neither half has digits, so it reads as 0.0 and not as
  // an open end.
  b.Set("x.y", true);
  EXPECT_FALSE(b.open);
  EXPECT_EQ(b.major, 0);
  EXPECT_EQ(b.minor, 0);
  // 4294967297 is 2^32 + 1, so where long has 64 bits the low 32 bits leave 1.
  b.Set("4294967297.1", true);  // cut to 32 bits
  EXPECT_EQ(b.major, 1);
}

// Source Oracle 9.x, target SQL Server 2012 and later.
Exp OracleToSqlServer(bool onlyWithFlag = false) {
  return Exp(Ver(1, Ver::kAnySubType, "9.0-9.9"), Ver(2, Ver::kAnySubType, "11.0-*"), onlyWithFlag);
}
// Source anything, target PostgreSQL.
Exp AnyToPostgres() { return Exp(Ver(Ver::kAnyType, Ver::kAnySubType, "*"), Ver(8, Ver::kAnySubType, "*")); }

bool Eval(const Exp& e, Version s, Version t, bool flag = false) {
  return e.IsValid(s.type, s.subType, s.major, s.minor, t.type, t.subType, t.major, t.minor, flag);
}

const Version kOra9{1, -1, 9, 2};
const Version kOra11{1, -1, 11, 2};
const Version kMs2012{2, -1, 11, 0};
const Version kMs2005{2, -1, 9, 0};
const Version kPg{8, -1, 15, 0};

TEST(Exp, PairsAndOperatorsEvaluateTheirConditionTree) {
  const Exp pair = OracleToSqlServer();
  EXPECT_TRUE(Eval(pair, kOra9, kMs2012));
  // 11.2 lies above the source range 9.0-9.9, and the next check fails on the target side, where
  // 9.0 is below 11.0.
  EXPECT_FALSE(Eval(pair, kOra11, kMs2012));
  EXPECT_FALSE(Eval(pair, kOra9, kMs2005));

  const Exp either = pair || AnyToPostgres();
  EXPECT_EQ(either.oper, Exp::OPER_OR);
  EXPECT_TRUE(Eval(either, kOra9, kMs2012));
  EXPECT_TRUE(Eval(either, kOra11, kPg));
  EXPECT_FALSE(Eval(either, kOra11, kMs2012));

  const Exp neither = !either;
  EXPECT_EQ(neither.oper, Exp::OPER_NOT);
  EXPECT_FALSE(Eval(neither, kOra9, kMs2012));
  EXPECT_TRUE(Eval(neither, kOra11, kMs2012));

  // The second pair narrows the source from 9.0-9.9 to exactly 9.2, so 9.1 passes the left operand
  // and fails the right.
  const Exp both = pair && Exp(Ver(1, Ver::kAnySubType, "9.2-9.2"), Ver(Ver::kAnyType, Ver::kAnySubType, "*"));
  EXPECT_TRUE(Eval(both, kOra9, kMs2012));
  EXPECT_FALSE(Eval(both, {1, -1, 9, 1}, kMs2012));

  // A pair node whose ranges are missing holds for nothing (and its
  // negation for everything).
  Exp bare(Exp::OPER_PAIR, false);
  EXPECT_FALSE(Eval(bare, kOra9, kMs2012));
  Exp halfBare(Exp::OPER_PAIR, false);
  halfBare.source = std::make_unique<Ver>(Ver(Ver::kAnyType, Ver::kAnySubType, "*"));
  EXPECT_FALSE(Eval(halfBare, kOra9, kMs2012));
  EXPECT_TRUE(Eval(!bare, kOra9, kMs2012));

  EXPECT_TRUE(Eval(Exp(Exp::OPER_TRUE, false), kOra11, kPg));
  EXPECT_FALSE(Eval(Exp(Exp::OPER_NONE, false), kOra9, kMs2012));
  // The enum has a fixed 32-bit underlying type, so 17 is a representable value and reaches the
  // default branch of the switch.
  EXPECT_FALSE(Eval(Exp(static_cast<Exp::OPER>(17), false), kOra9, kMs2012));
}

TEST(Exp, LongChainsOfAlternativesEvaluate) {
  Exp chain = Exp(Ver(1, Ver::kAnySubType, "1.0-1.0"), Ver(Ver::kAnyType, Ver::kAnySubType, "*"));
  for (int i = 2; i <= 300; ++i) {
    const std::string range = std::to_string(i) + ".0-" + std::to_string(i) + ".0";
    // Each step makes the whole chain the left operand of a new root. The pair for 1.0 therefore
    // ends up 299 levels down, and evaluation recurses through the left operands to reach it
    // before trying the right ones.
    chain = chain || Exp(Ver(1, Ver::kAnySubType, range.c_str()), Ver(Ver::kAnyType, Ver::kAnySubType, "*"));
  }
  EXPECT_TRUE(Eval(chain, {1, -1, 300, 0}, kPg));
  EXPECT_TRUE(Eval(chain, {1, -1, 1, 0}, kPg));
  EXPECT_FALSE(Eval(chain, {1, -1, 301, 0}, kPg));
}

TEST(Exp, TheFlagReachesOnlyTheRoot) {
  const Exp devOnly = OracleToSqlServer(true);
  EXPECT_FALSE(Eval(devOnly, kOra9, kMs2012, false));
  EXPECT_TRUE(Eval(devOnly, kOra9, kMs2012, true));

  // As an operand the node is a copy without the mark: the combination
  // decides by the ranges alone, with or without the flag.
  const Exp combined = devOnly && Exp(Exp::OPER_TRUE, false);
  EXPECT_FALSE(combined.onlyWithFlag);
  ASSERT_TRUE(combined.left);
  EXPECT_FALSE(combined.left->onlyWithFlag);
  EXPECT_TRUE(Eval(combined, kOra9, kMs2012, false));
  EXPECT_TRUE(Eval(combined, kOra9, kMs2012, true));

  // A marked descendant never holds, since operands see no flag.
  Exp root(Exp::OPER_NOT, false);
  // Set directly, because building the node with the not operator would copy the operand and drop
  // its mark.
  root.left = std::make_unique<Exp>(Exp::OPER_TRUE, true);
  EXPECT_TRUE(Eval(root, kOra9, kMs2012, true));
}

TEST(Exp, CopiesAreDeepAndAssignmentKeepsTheMark) {
  auto original = std::make_unique<Exp>(OracleToSqlServer() || AnyToPostgres());
  const Exp copy(*original, true);
  EXPECT_TRUE(copy.onlyWithFlag);
  EXPECT_FALSE(copy.left->onlyWithFlag);
  EXPECT_NE(copy.left.get(), original->left.get());
  // If the copy shared nodes with the original, the evaluations below would read released memory.
  original.reset();  // the copy owns its own nodes
  EXPECT_TRUE(Eval(copy, kOra11, kPg, true));
  EXPECT_FALSE(Eval(copy, kOra11, kPg, false));

  // The mark is given at construction and has to outlive both assignments from unmarked trees
  // below.
  Exp target(Exp::OPER_TRUE, true);
  target = OracleToSqlServer() && AnyToPostgres();  // replaces the old tree
  EXPECT_EQ(target.oper, Exp::OPER_AND);
  EXPECT_TRUE(target.onlyWithFlag);
  // Self-assignment must leave the tree whole, since the next step reads its left operand.
  target = target;
  EXPECT_EQ(target.oper, Exp::OPER_AND);
  ASSERT_TRUE(target.left && target.right);

  // Assigning a node its own subtree.
  target = *target.left;
  // The former left operand is now the root. A pair has no operands, so left is null, and the kept
  // mark is why the last evaluation passes the flag.
  EXPECT_EQ(target.oper, Exp::OPER_PAIR);
  EXPECT_FALSE(target.left);
  EXPECT_TRUE(Eval(target, kOra9, kMs2012, true));
}

}  // namespace
