#include "tabs/OptionLevels.h"

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

// Tabs shown, and the active groups of each shown tab ("|" between tabs,
// "," between groups), for one level.
QString shown(int type, const QString& name, bool expert)
{
    const OptionLevelPlan plan = planForLevel(type, name, expert);
    QStringList out;
    for (const QString& tab : shownTabs(plan)) {
        const QStringList& groups = tab == "DDL" ? plan.ddlGroups : tab == "Data" ? plan.dataGroups : plan.namesGroups;
        out.append(tab + ":" + groups.join(","));
    }
    return out.join("|");
}

} // namespace

TEST(OptionLevels, TabsAndGroupsPerLevel)
{
    const struct {
        int type;
        const char* name;
        bool expert;
        const char* expected;
    } cases[] = {
        {kLevelDatabase, "db", false, "DDL:SQL Scripts"},
        {kLevelDatabase, "db", true, "DDL:SQL Scripts|Names:Naming Options"},
        {kLevelFolder, "Tables", false, "DDL:Global Data Type Mapping|Data:General"},
        {kLevelFolder, "Tables", true,
         "DDL:Global Data Type Mapping,Generation Options,Table Options|Data:General,Formats,Files|Names:Names Mapping"},
        {kLevelTable, "T1", false, "DDL:Data Type Mapping"},
        {kLevelTable, "T1", true, "DDL:Data Type Mapping,Column Name Mapping|Data:Data Cut"},
        {kLevelSchema, "dbo", false, ""},
        {kLevelSchema, "dbo", true, "Names:Names Mapping"},
        {kLevelFolder, "Views", false, ""},
        {kLevelFolder, "Views", true, "DDL:Views Options|Names:Names Mapping"},
        {kLevelFolder, "Functions", true, "DDL:SP and Function Options|Names:Names Mapping"},
        {kLevelFolder, "Events", true, "DDL:|Data:|Names:Names Mapping"},
        {kLevelFolder, "Exceptions", false, ""},
        {kLevelView, "v1", false, ""},
        {kLevelView, "v1", true, "DDL:Source,Target"},
        {kLevelStoredProcedure, "p1", true, "DDL:Source,Target"},
        {kLevelQuery, "query", false, ""},
        {kLevelQuery, "query", true, "Data:General,Formats,Files"},
        {kLevelColumn, "c1", true, "DDL:|Data:|Names:"},
        {kLevelColumn, "c1", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.type, c.name, c.expert), c.expected) << c.type << " " << c.name << " expert " << c.expert;
}

TEST(OptionLevels, WhatTheNodeGroupsReceive)
{
    EXPECT_TRUE(planForLevel(kLevelFolder, "TABLES", false).tablesFolder);
    EXPECT_TRUE(planForLevel(kLevelFolder, "Tables", true).namesMappingShowsNode);
    EXPECT_TRUE(planForLevel(kLevelSchema, "s", true).namesMappingShowsNode);
    // Columns are loaded for a table in either mode.
    EXPECT_TRUE(planForLevel(kLevelTable, "t", false).tableColumns);
    EXPECT_TRUE(planForLevel(kLevelTable, "t", true).tableColumns);
    EXPECT_TRUE(planForLevel(kLevelTrigger, "t", false).objectBodies);
    EXPECT_FALSE(planForLevel(kLevelDatabase, "d", true).tablesFolder);
}
