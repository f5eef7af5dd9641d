#include "import/ImportStat.h"

#include <gtest/gtest.h>

namespace Vqa {
namespace {

ImportObject Object(const char* name, ObjectType type, bool additional = false)
{
    ImportObject object;
    object.name = name;
    object.type = type;
    object.additional = additional;
    return object;
}

StatError Error(std::uint64_t line)
{
    return StatError("c", "d", "m", line, IS_Definition, "", "", "s.sh", "");
}

StatWarning Warning(std::uint64_t line)
{
    return StatWarning("c", "d", "m", line, IS_Data, "", "", "s.sh", "");
}

TEST(ImportStatTest, KindWords)
{
    EXPECT_EQ(TypeFromStr("Table"), OT_Table);
    EXPECT_EQ(TypeFromStr("Rule"), OT_Rule);
    EXPECT_EQ(TypeFromStr("Event"), OT_Event);
    for (const char* word : {"table", "Tables", "", "unknown"})
        EXPECT_EQ(TypeFromStr(word), OT_None) << word;
    EXPECT_EQ(TypeFromStr(nullptr), OT_None);
    EXPECT_STREQ(TypeWord(12), "unknown");
    EXPECT_STREQ(TypeWord(0), "unknown");
    EXPECT_STREQ(TypeWord(18), "unknown");
    EXPECT_STREQ(TypeWord(13), "UserDefinedType");
    EXPECT_EQ(ToElement({Vqe::VQEstring("a"), Vqe::VQEstring("b"), Vqe::VQEstring("c")}), "abc");
    EXPECT_EQ(ToElement({}), "");
}

TEST(ImportStatTest, RecordsAndOutcome)
{
    StatError error = Error(7);
    EXPECT_EQ(error.type(), kStatError);
    EXPECT_EQ(error.errorLine(), 7u);
    EXPECT_EQ(Warning(9).type(), kStatWarning);
    EXPECT_EQ(Warning(9).getStage(), IS_Data);

    ImportStat stat;
    // Before any object (or after an announcement no rule could read): on
    // no object, but the summary still counts it.
    stat.addError(Error(1));
    EXPECT_TRUE(stat.Empty());
    EXPECT_EQ(stat.OutsideErrors(), 1u);
    EXPECT_EQ(stat.formStatForType(false, OT_Table, false), "");
    EXPECT_EQ(stat.formStatForType(true, 0, false), "");
    EXPECT_EQ(stat.formStatForType(true, 0, true),
              "Total imported objects: 0, 0 succeeded, 0 failed. 1 error(s) outside any object.");

    // The last record decides.
    stat.Announce(Object("OK", OT_Table));
    stat.Announce(Object("EW", OT_Table));
    stat.addError(Error(2));
    stat.addWarning(Warning(3));
    stat.Announce(Object("WE", OT_Table));
    stat.addWarning(Warning(4));
    stat.addError(Error(5));
    const auto& objects = stat.Objects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].Outcome(), ImportOutcome::Ok);
    EXPECT_EQ(objects[1].Outcome(), ImportOutcome::Warned);
    EXPECT_EQ(objects[2].Outcome(), ImportOutcome::Failed);
    EXPECT_EQ(stat.formStatForType(false, OT_Table, false), "Total: 3 Table(s), 2 Ok, 1 Error(s), 1 Warning(s)");
    EXPECT_EQ(stat.formStatForType(false, OT_View, false), "");
    EXPECT_EQ(stat.formStatForType(true, 0, true),
              "Total imported objects: 3, 2 succeeded, 1 failed. 1 error(s) outside any object.");
}

TEST(ImportStatTest, KindsAdditionalObjectsAndTheSummary)
{
    ImportStat stat;
    stat.Announce(Object("EMP", OT_Table));
    stat.Announce(Object("EMP", OT_View));  // the kind is part of the identity
    stat.Announce(Object("X", static_cast<ObjectType>(12)));
    stat.Announce(Object("A1", OT_Table, true));
    stat.addError(Error(1));
    EXPECT_EQ(stat.Objects().size(), 4u);
    EXPECT_EQ(stat.formStatForType(false, OT_Table, false), "Total: 1 Table(s), 1 Ok, 0 Error(s), 0 Warning(s)");
    EXPECT_EQ(stat.formStatForType(false, OT_View, false), "Total: 1 View(s), 1 Ok, 0 Error(s), 0 Warning(s)");
    EXPECT_EQ(stat.formStatForType(false, 12, false), "Total: 1 unknown(s), 1 Ok, 0 Error(s), 0 Warning(s)");
    EXPECT_EQ(stat.formStatForType(true, 0, false),
              "Total: 1 additional object(s), 0 Ok, 1 Error(s), 0 Warning(s)");
    EXPECT_EQ(stat.formStatForType(true, 0, true), "Total imported objects: 4, 3 succeeded, 1 failed.");
}

TEST(ImportStatTest, AnObjectAnnouncedAgainBecomesCurrentAndKeepsItsPlace)
{
    ImportStat stat;
    ImportObject emp = Object("EMP", OT_Table);
    emp.startTime.SetTime(100, 0);
    EXPECT_TRUE(stat.Announce(emp));
    EXPECT_TRUE(stat.Announce(Object("DEPT", OT_Table)));
    ImportObject again = Object("EMP", OT_Table, true);
    again.startTime.SetTime(200, 0);
    EXPECT_FALSE(stat.Announce(again));
    stat.addError(Error(42));
    ASSERT_EQ(stat.Objects().size(), 2u);
    const ImportObject& first = stat.Objects()[0];
    EXPECT_EQ(first.name, "EMP");
    EXPECT_EQ(first.members.size(), 1u);
    EXPECT_FALSE(first.additional);
    EXPECT_EQ(first.startTime.GetSeconds(), 100u);
    EXPECT_TRUE(stat.Objects()[1].members.empty());
    EXPECT_EQ(stat.Current(), &stat.Objects()[0]);
}

} // namespace
} // namespace Vqa
