// Which option tabs and groups the conversion-options page offers for the
// node selected in its object tree: the database, a folder of one object
// type, a schema, a single object, a table or a query; fewer without
// expert mode. The tabs manager carries the plan out (signals to the page,
// active groups of the tabs, the data handed to the groups that work on
// the node).
#pragma once

#include <QString>
#include <QStringList>

namespace MorvaneDMWzd {

// Node types of the wizard's object tree.
enum DMObjectLevel {
    kLevelModelRoot = 1,
    kLevelDatabase = 2,
    kLevelFolder = 3,
    kLevelSchema = 4,
    kLevelObject = 5,
    kLevelOverloadedObject = 6,
    kLevelStoredProcedure = 7,
    kLevelTrigger = 8,
    kLevelTable = 9,
    kLevelView = 10,
    kLevelColumn = 11,
    kLevelDataType = 12,
    kLevelQuery = 13,
};

// The tab names, in the order the tabs are created and shown.
extern const char* const g_OptionsTabsNames[3];

struct OptionLevelPlan {
    QStringList ddlGroups, dataGroups, namesGroups;
    // Tabs taken away after all three were put up, in order.
    QStringList removedTabs;
    // No tab at all: a level offered in expert mode only.
    bool noTabs = false;
    // What the groups that work on one node receive.
    bool namesMappingShowsNode = false;  // a folder or a schema
    bool tablesFolder = false;           // data types, columns and "General"
    bool objectBodies = false;           // both object-body groups
    bool tableColumns = false;           // mapping tables and data cut
};

// nodeName is the node's name; a folder is named after its object type.
OptionLevelPlan planForLevel(int nodeType, const QString& nodeName, bool expert);

// The tabs the page shows after the plan, in their order.
QStringList shownTabs(const OptionLevelPlan& plan);

} // namespace MorvaneDMWzd
