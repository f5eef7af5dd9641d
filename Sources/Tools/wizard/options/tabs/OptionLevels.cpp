#include "tabs/OptionLevels.h"

namespace MorvaneDMWzd {

const char* const g_OptionsTabsNames[3] = {"DDL", "Data", "Names"};

namespace {

// Folder name in lower case to the "DDL" group of its object type; every
// one of them takes the "Data" tab away. First match wins.
struct FolderGroup {
    const char* folder;
    const char* group;
};
const FolderGroup kFolderGroups[] = {
    {"macros", "Macros Options"},
    {"synonyms", "Synonyms Options"},
    {"user defined types", "User Defined Types Options"},
    {"user accounts", "User Accounts Options"},
    {"packages", "Packages Options"},
    {"triggers", "Triggers Options"},
    {"views", "Views Options"},
    {"stored procedures", "SP and Function Options"},
    {"functions", "SP and Function Options"},
    {"sequences", "Sequences Options"},
};

void planFolder(OptionLevelPlan& plan, const QString& name, bool expert)
{
    plan.namesGroups = {"Names Mapping"};
    plan.namesMappingShowsNode = true;
    const QString folder = name.toLower();
    if (folder == "tables") {
        plan.ddlGroups = {"Global Data Type Mapping"};
        plan.dataGroups = {"General"};
        if (expert) {
            plan.ddlGroups << "Generation Options" << "Table Options";
            plan.dataGroups << "Formats" << "Files";
        } else {
            plan.removedTabs = {"Names"};
        }
        plan.tablesFolder = true;
        return;
    }
    for (const FolderGroup& f : kFolderGroups) {
        if (folder == QLatin1String(f.folder)) {
            plan.ddlGroups = {QString::fromLatin1(f.group)};
            plan.removedTabs = {"Data"};
            return;
        }
    }
}

} // namespace

OptionLevelPlan planForLevel(int nodeType, const QString& nodeName, bool expert)
{
    OptionLevelPlan plan;
    // The database, the tables folder and a table keep their tabs without
    // expert mode; every other level is offered in expert mode only.
    bool alwaysOffered = false;
    switch (nodeType) {
    case kLevelDatabase:
        plan.ddlGroups = {"SQL Scripts"};
        plan.namesGroups = {"Naming Options"};
        plan.removedTabs = {"Data"};
        if (!expert)
            plan.removedTabs << "Names";
        alwaysOffered = true;
        break;
    case kLevelFolder:
        planFolder(plan, nodeName, expert);
        alwaysOffered = plan.tablesFolder;
        break;
    case kLevelSchema:
        plan.namesGroups = {"Names Mapping"};
        plan.removedTabs = {"DDL", "Data"};
        plan.namesMappingShowsNode = true;
        break;
    case kLevelObject:
    case kLevelOverloadedObject:
    case kLevelStoredProcedure:
    case kLevelTrigger:
    case kLevelView:
        plan.ddlGroups = {"Source", "Target"};
        plan.removedTabs = {"Data", "Names"};
        plan.objectBodies = true;
        break;
    case kLevelTable:
        plan.ddlGroups = {"Data Type Mapping"};
        if (expert) {
            plan.ddlGroups << "Column Name Mapping";
            plan.dataGroups = {"Data Cut"};
            plan.removedTabs = {"Names"};
        } else {
            plan.removedTabs = {"Data", "Names"};
        }
        plan.tableColumns = true;
        alwaysOffered = true;
        break;
    case kLevelQuery:
        plan.dataGroups = {"General", "Formats", "Files"};
        plan.removedTabs = {"DDL", "Names"};
        break;
    default:
        break;
    }
    if (!alwaysOffered && !expert) {
        plan.noTabs = true;
        plan.removedTabs.clear();
    }
    return plan;
}

QStringList shownTabs(const OptionLevelPlan& plan)
{
    QStringList tabs;
    if (plan.noTabs)
        return tabs;
    for (const char* name : g_OptionsTabsNames)
        if (!plan.removedTabs.contains(QLatin1String(name)))
            tabs.append(QString::fromLatin1(name));
    return tabs;
}

} // namespace MorvaneDMWzd
