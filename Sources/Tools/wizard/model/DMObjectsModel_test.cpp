// The objects page's tree models on the offscreen platform: shapes checked
// by Qt's model tester, display texts, drag states and grey items, drag and
// drop between a source and a target tree view (drop events carrying the
// models' own payloads), removals and the object filter.
#include "model/DMObjectsModel.h"

#include "connector/DBConnector.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMTable.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/testing/ModelTestSupport.h"
#include "shell/DMWizard.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColor>
#include <QDataStream>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeView>
#include <QWidget>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
using A = DMAbstractObject;

namespace {

constexpr Qt::ItemFlags kDrag = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
constexpr Qt::ItemFlags kFixed = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

DbStruct catalogue()
{
    DbStruct read;
    read["Tables"] = typed({{"HR", {row("DEPT"), row("EMPLOYEES"), row("JOBS")}},
                            {"SALES", {row("ORDERS")}},
                            {"MARKED", {row("M1")}},
                            {"", {row("CUSTOMER", PhysicalFile)}}});
    read["Tables"].schemas["MARKED"].note = "x";
    read["Functions"] = typed({{"dbo", {row("P1", Overloaded, "P1_1", "(1)"), row("P1", Overloaded, "P1_2", "(2)")}}});
    read["Java"] = typed({{"s", {row("C1")}}});
    read["Views"] = typed({}, "permission denied");
    return read;
}

class ObjectsModels : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        DBConnector* connector = DMWizard::m_dbConnector;
        connector->dbStruct = catalogue();
        connector->catalogueDatabase = new DMDatabase(connector->dbStruct, nullptr);
        connector->sourceDatabase = dynamic_cast<DMDatabase*>(connector->catalogueDatabase->deepCopy(nullptr, nullptr));
        DbStruct empty;
        for (const QString& type : connector->dbStruct.keys())
            empty[type] = {};
        connector->selectedDatabase = new DMDatabase(empty, nullptr);
        for (DMDatabase* d : {connector->catalogueDatabase, connector->sourceDatabase, connector->selectedDatabase})
            d->sort();
        source = std::make_unique<DMObjectsModel>(true, nullptr);
        target = std::make_unique<DMObjectsModel>(false, nullptr);
        for (DMObjectsModel* m : {source.get(), target.get()}) {
            m->setDragActions(Qt::CopyAction | Qt::MoveAction);
            m->setDropActions(Qt::CopyAction | Qt::MoveAction);
        }
        QObject::connect(source.get(), &DMObjectsModel::removeFromTarget, target.get(), &DMObjectsModel::removeMimeData);
        source->setupData(connector->sourceDatabase, false);
        target->setupData(connector->selectedDatabase, false);
        sourceTester = std::make_unique<QAbstractItemModelTester>(source.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        targetTester = std::make_unique<QAbstractItemModelTester>(target.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        sourceTester.reset();
        targetTester.reset();
        source.reset();
        target.reset();
        ModelTest::TearDown();
    }

    QModelIndex at(DMObjectsModel* model, const QString& path)
    {
        DMAbstractObject* node = model->dmDatabase()->find(path, 0);
        return node ? model->indexForItem(node) : QModelIndex();
    }

    // What the source model would drag for these nodes, dropped on the target.
    bool drag(const QStringList& paths, DMObjectsModel* from = nullptr, DMObjectsModel* to = nullptr, int column = -1)
    {
        from = from ? from : source.get();
        to = to ? to : target.get();
        QModelIndexList indexes;
        for (const QString& path : paths)
            indexes << at(from, path);
        std::unique_ptr<QMimeData> mime(from->mimeData(indexes));
        return to->dropMimeData(mime.get(), Qt::CopyAction, -1, column, {});
    }

    QStringList selected(const QString& folder)
    {
        QStringList names;
        DMAbstractObject* node = target->dmDatabase()->find(folder, 0);
        QSet<DMAbstractObject*> objects;
        node->objects(objects);
        for (DMAbstractObject* o : objects)
            names << o->uniquePath().replace('\n', '/');
        names.sort();
        return names;
    }

    std::unique_ptr<DMObjectsModel> source, target;
    std::unique_ptr<QAbstractItemModelTester> sourceTester, targetTester;
};

QString shown(const QModelIndex& index, int column = 0)
{
    return index.sibling(index.row(), column).data().toString();
}

bool grey(const QModelIndex& index)
{
    return index.data(Qt::ForegroundRole).value<QColor>() == QColor("grey");
}

} // namespace

TEST_F(ObjectsModels, DisplayTexts)
{
    EXPECT_EQ(source->headerData(0, Qt::Horizontal).toString(), "Objects");
    EXPECT_EQ(source->headerData(1, Qt::Horizontal).toString(), "Description");
    const QModelIndex database = source->index(0, 0);
    EXPECT_EQ(shown(database), "Database");
    EXPECT_EQ(shown(database, 1), "(9 items)");
    EXPECT_EQ(shown(at(source.get(), "Tables")), "Tables");
    EXPECT_EQ(shown(at(source.get(), "Tables"), 1), "(6 items)");
    EXPECT_EQ(shown(at(source.get(), "Tables\nHR"), 1), "(3 items)");
    EXPECT_EQ(shown(at(source.get(), "Tables\nMARKED")), "MARKED (x)");
    EXPECT_EQ(shown(at(source.get(), "Tables\nCUSTOMER")), "CUSTOMER (Physical File)");
    EXPECT_EQ(shown(at(source.get(), "Functions\ndbo\nP1_2")), "P1(2)");
    EXPECT_FALSE(at(source.get(), "Tables\nHR\nDEPT").sibling(0, 1).data().isValid());
    EXPECT_EQ(shown(at(source.get(), "Views"), 1), "( )");
    EXPECT_EQ(at(source.get(), "Views").data(Qt::ToolTipRole).toString(), "permission denied");
    EXPECT_FALSE(at(source.get(), "Tables").data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(source->columnCount(at(source.get(), "Tables\nHR\nDEPT")), 1);
    EXPECT_EQ(source->rowCount(at(source.get(), "Tables\nHR\nDEPT")), 0);
}

TEST_F(ObjectsModels, DragStatesAndGreyItems)
{
    const struct {
        const char* path;
        Qt::ItemFlags sourceFlags;
        bool sourceGrey;
        Qt::ItemFlags targetFlags;
    } before[] = {
        {"Java", kFixed, true, kFixed},
        {"Java\ns\nC1", kFixed, true, kFixed},
        {"Tables\nMARKED", kFixed, true, kDrag},
        {"Tables\nMARKED\nM1", kFixed, true, kDrag},
        {"Tables\nHR", kDrag, false, kDrag},
        {"Tables\nHR\nDEPT", kDrag, false, kDrag},
    };
    // The target tree gets copies to look at: select HR and MARKED's rows.
    DMDatabase* selection = DMWizard::m_dbConnector->selectedDatabase;
    DMAbstractObject* javaFolder = selection->find("Java", 0);
    new DMObject(row("C1"), new DMSchema("Java", "s", DbStruct::DbSchemaObjectData{}, static_cast<DMRootObject*>(javaFolder)));
    target->setupData(selection, false);
    for (const auto& c : before) {
        EXPECT_EQ(source->flags(at(source.get(), c.path)), c.sourceFlags) << c.path;
        EXPECT_EQ(grey(at(source.get(), c.path)), c.sourceGrey) << c.path;
        if (QModelIndex t = at(target.get(), c.path); t.isValid()) {
            EXPECT_EQ(target->flags(t), c.targetFlags) << c.path;
        }
    }
    EXPECT_EQ(source->flags(QModelIndex()), Qt::ItemIsDropEnabled);

    // A selected object stays draggable but shows grey; a schema selected
    // in full is no longer draggable.
    EXPECT_TRUE(drag({"Tables\nHR\nDEPT"}));
    EXPECT_EQ(source->flags(at(source.get(), "Tables\nHR\nDEPT")), kDrag);
    EXPECT_TRUE(grey(at(source.get(), "Tables\nHR\nDEPT")));
    EXPECT_FALSE(grey(at(source.get(), "Tables\nHR")));
    EXPECT_TRUE(drag({"Tables\nHR"}));
    EXPECT_EQ(source->flags(at(source.get(), "Tables\nHR")), kDrag) << "a schema stays draggable";
    EXPECT_TRUE(grey(at(source.get(), "Tables\nHR")));

    // An overload selected with its display name is fixed; its sibling not.
    EXPECT_TRUE(drag({"Functions\ndbo\nP1_1"}));
    EXPECT_EQ(source->flags(at(source.get(), "Functions\ndbo\nP1_1")), kFixed);
    EXPECT_TRUE(grey(at(source.get(), "Functions\ndbo\nP1_1")));
    EXPECT_EQ(source->flags(at(source.get(), "Functions\ndbo\nP1_2")), kDrag);
    EXPECT_FALSE(grey(at(source.get(), "Functions\ndbo\nP1_2")));

    // Everything selectable selected: the database node is fixed and grey.
    EXPECT_TRUE(drag({"Tables", "Functions"}));
    const QModelIndex database = source->index(0, 0);
    EXPECT_EQ(target->dmDatabase()->objectsCount(), 8);
    EXPECT_EQ(source->dmDatabase()->objectsCount(), 9);
    EXPECT_EQ(source->flags(database), kDrag);
    selection->find("Tables\nMARKED", 0);
    new DMTable(row("M1"), new DMSchema("Tables", "MARKED", DbStruct::DbSchemaObjectData{},
                                        static_cast<DMRootObject*>(selection->find("Tables", 0))));
    target->setupData(selection, false);
    EXPECT_EQ(source->flags(database), kFixed);
    EXPECT_TRUE(grey(database));
}

TEST_F(ObjectsModels, DropsBetweenTreeViews)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* sourceView = new QTreeView;
    auto* targetView = new QTreeView;
    for (QTreeView* view : {sourceView, targetView}) {
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setAcceptDrops(true);
        layout->addWidget(view);
    }
    sourceView->setModel(source.get());
    targetView->setModel(target.get());
    window.resize(800, 400);
    window.show();
    sourceView->expandAll();

    auto dropOn = [](QTreeView* view, QMimeData* mime) {
        const QPoint bottom(5, view->viewport()->height() - 3);
        QDragEnterEvent enter(bottom, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(bottom, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QDropEvent drop(bottom, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        return drop.isAccepted();
    };

    // A schema partly selected already: only the missing objects go across;
    // a schema the target lacks is created; the target tree ends sorted.
    ASSERT_TRUE(drag({"Tables\nHR\nJOBS"}));
    std::unique_ptr<QMimeData> hr(source->mimeData({at(source.get(), "Tables\nHR"), at(source.get(), "Tables\nMARKED"),
                                                    at(source.get(), "Java")}));
    EXPECT_TRUE(dropOn(targetView, hr.get()));
    EXPECT_EQ(selected("Tables"), (QStringList{"Tables/HR/DEPT", "Tables/HR/EMPLOYEES", "Tables/HR/JOBS"}));
    DMAbstractObject* schema = target->dmDatabase()->find("Tables\nHR", 0);
    QStringList order;
    for (DMAbstractObject* child : schema->childs())
        order << child->attribute(A::AttrName).toString();
    EXPECT_EQ(order, (QStringList{"DEPT", "EMPLOYEES", "JOBS"}));
    EXPECT_EQ(target->dmDatabase()->find("Java", 0)->childsCount(false), 0) << "the Java folder carries nothing";
    targetView->expandAll();
    keepScreenshot(&window, "objects-model-drop");

    // Dropping target items on the source tree removes them from the target;
    // the emptied schema goes too; the drop itself reports false.
    target->resetItemsCountChangedFlag();
    std::unique_ptr<QMimeData> back(target->mimeData({at(target.get(), "Tables\nHR")}));
    EXPECT_TRUE(back->hasFormat(DMObjectsModel::kTargetFormat));
    EXPECT_FALSE(source->dropMimeData(back.get(), Qt::MoveAction, -1, 0, {}));
    EXPECT_EQ(target->dmDatabase()->find("Tables\nHR", 0), nullptr);
    EXPECT_EQ(target->dmDatabase()->objectsCount(), 0);
    EXPECT_TRUE(target->itemsCountChangedFlag());
    EXPECT_EQ(source->dmDatabase()->objectsCount(), 9) << "the source tree is unchanged";
    keepScreenshot(&window, "objects-model-back");

    // Refused: a drop in the second column, payloads of the wrong tree.
    EXPECT_FALSE(drag({"Tables\nSALES"}, nullptr, nullptr, 1));
    EXPECT_EQ(target->dmDatabase()->objectsCount(), 0);
    std::unique_ptr<QMimeData> own(source->mimeData({at(source.get(), "Tables\nSALES")}));
    EXPECT_FALSE(source->dropMimeData(own.get(), Qt::CopyAction, -1, 0, {}));
    EXPECT_TRUE(target->dropMimeData(own.get(), Qt::IgnoreAction, -1, 0, {}));
    EXPECT_EQ(target->dmDatabase()->objectsCount(), 0);
}

TEST_F(ObjectsModels, OverloadsAndMissingFolders)
{
    std::unique_ptr<QMimeData> mime(source->mimeData({at(source.get(), "Functions")}));
    ASSERT_TRUE(drag({"Functions\ndbo\nP1_1"}));
    ASSERT_TRUE(drag({"Functions\ndbo\nP1_1"}));
    EXPECT_EQ(selected("Functions"), QStringList{"Functions/dbo/P1_1"}) << "an overload dragged twice is not doubled";
    ASSERT_TRUE(drag({"Functions\ndbo"}));
    EXPECT_EQ(selected("Functions"), (QStringList{"Functions/dbo/P1_1", "Functions/dbo/P1_2"}));

    // The payload is ordered by unique name, overloads by display name
    // descending; a record whose folder the target lacks is skipped.
    QByteArray bytes = mime->data(DMObjectsModel::kSourceFormat);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QList<DMAbstractObjectMimeData> records;
    DMObjectsModel::deserialize(in, records);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].uniquePath, "Functions\ndbo\nP1_1");
    EXPECT_EQ(records[0].parentName, "dbo");
    EXPECT_EQ(records[0].object.displayName, "(1)");
    records[0].parentUniquePath = "Packages\ndbo";
    records[0].uniquePath = "Packages\ndbo\nP1_1";
    records[0].type = A::TypeObject;
    records[1].type = 13;
    QSignalSpy inserted(target.get(), &QAbstractItemModel::rowsInserted);
    target->insertFromMime(records);
    EXPECT_EQ(inserted.count(), 0);

    // A truncated payload gives the whole records before the cut only.
    bytes.chop(3);
    QDataStream cut(&bytes, QIODevice::ReadOnly);
    records.clear();
    DMObjectsModel::deserialize(cut, records);
    EXPECT_EQ(records.size(), 1);
}

TEST_F(ObjectsModels, RemovalsAndSorting)
{
    ASSERT_TRUE(drag({"Tables\nHR", "Tables\nSALES", "Tables\nCUSTOMER"}));
    EXPECT_EQ(target->dmDatabase()->objectsCount(), 5);
    QSet<DMAbstractObject*> none;
    QSignalSpy counts(target.get(), &DMObjectsModel::itemsCountChanged);
    target->removeObjects(none);
    EXPECT_EQ(counts.count(), 0);

    QSet<DMAbstractObject*> some = {target->dmDatabase()->find("Tables\nSALES\nORDERS", 0),
                                    target->dmDatabase()->find("Tables\nHR\nDEPT", 0)};
    target->removeObjects(some);
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(target->dmDatabase()->find("Tables\nSALES", 0), nullptr) << "the emptied schema goes";
    ASSERT_NE(target->dmDatabase()->find("Tables\nHR", 0), nullptr) << "a schema keeping objects stays";
    EXPECT_EQ(target->dmDatabase()->objectsCount(), 3);

    // After a removal the tree is not sorted again; after an insertion it is.
    DMAbstractObject* hr = target->dmDatabase()->find("Tables\nHR", 0);
    hr->childAt(0)->setAttribute(A::AttrTargetName, "zzz");
    target->removeObjects(some = {target->dmDatabase()->find("Tables\nCUSTOMER", 0)});
    EXPECT_EQ(hr->childAt(0)->attribute(A::AttrTargetName).toString(), "zzz");
    ASSERT_TRUE(drag({"Tables\nSALES"}));
    EXPECT_EQ(hr->childAt(1)->attribute(A::AttrTargetName).toString(), "zzz");

    target->removeObjects();
    EXPECT_EQ(target->dmDatabase()->objectsCount(), 0);
    EXPECT_EQ(target->dmDatabase()->childsCount(false), 4) << "the folders stay";

    target->clear();
    EXPECT_EQ(target->rowCount(), 0);
    EXPECT_EQ(target->columnCount(), 0);
    EXPECT_EQ(target->dmDatabase(), nullptr);
    counts.clear();
    target->removeObjects();
    EXPECT_EQ(counts.count(), 0);
}

TEST_F(ObjectsModels, FilterSets)
{
    auto filter = [this](QList<DbFilter> rows) {
        QMultiMap<QString, DbFilter> set;
        for (const DbFilter& r : rows)
            set.insert(r.type, r);
        source->filter(set);
        QStringList kept;
        QSet<DMAbstractObject*> objects;
        source->dmDatabase()->objects(objects);
        for (DMAbstractObject* o : objects)
            kept << o->uniquePath().replace('\n', '/');
        for (DMAbstractObject* folder : source->dmDatabase()->childs())
            kept << folder->uniqueName() + "/";
        kept.sort();
        return kept;
    };
    EXPECT_EQ(filter({{"Tables", "*", "*", false}}),
              (QStringList{"Tables/", "Tables/CUSTOMER", "Tables/HR/DEPT", "Tables/HR/EMPLOYEES", "Tables/HR/JOBS",
                           "Tables/MARKED/M1", "Tables/SALES/ORDERS"}));
    EXPECT_EQ(source->headerData(0, Qt::Horizontal).toString(), "Objects (filtered)");
    EXPECT_EQ(filter({{"Tables", "HR*", "*", false}, {"All", "s", "*", false}}),
              (QStringList{"Functions/", "Java/", "Java/s/C1", "Tables/", "Tables/HR/DEPT", "Tables/HR/EMPLOYEES",
                           "Tables/HR/JOBS", "Views/"}));
    EXPECT_EQ(filter({{"Tables", "HR", "emp*", false}}), (QStringList{"Tables/", "Tables/HR/EMPLOYEES"}));
    EXPECT_EQ(filter({{"Tables", "HR", "emp*", true}}), (QStringList{"Tables/"})) << "the empty schema is removed";
    EXPECT_EQ(filter({{"Tables", "H.R", "*", false}}), (QStringList{"Tables/"}));
    EXPECT_EQ(filter({{"Tables", "hr", "DEPT", false}, {"Tables", "HR", "JOBS", true}}),
              (QStringList{"Tables/", "Tables/HR/JOBS"})) << "the row nearest the bottom comes first";
    EXPECT_EQ(filter({{"Tables", "(", "*", false}}), (QStringList{"Tables/"})) << "an invalid expression matches nothing";
    // The "All" row selects the schema: only rows of its schema text count.
    EXPECT_EQ(filter({{"All", "*", "D*", false}, {"Tables", "HR", "J*", false}}),
              (QStringList{"Functions/", "Java/", "Tables/", "Tables/HR/DEPT", "Views/"}));
    EXPECT_EQ(filter({}).size(), 13);
    EXPECT_EQ(source->headerData(0, Qt::Horizontal).toString(), "Objects");
    EXPECT_EQ(DMWizard::m_dbConnector->dbStruct["Tables"].schemas.size(), 4) << "the catalogue read is not changed";

    // The target model ignores filters.
    QMultiMap<QString, DbFilter> set;
    set.insert("Tables", {"Tables", "none", "none", false});
    target->filter(set);
    EXPECT_EQ(target->dmDatabase()->childsCount(false), 4);
}

TEST_F(ObjectsModels, QueryModeModel)
{
    DMObjectsModelWithQuery query(nullptr);
    QAbstractItemModelTester tester(&query, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(query.rowCount(), 1);
    const QModelIndex database = query.index(0, 0);
    EXPECT_EQ(database.data().toString(), "Database");
    const QModelIndex item = query.index(0, 0, database);
    EXPECT_EQ(item.data().toString(), "Query");
    EXPECT_EQ(query.flags(item), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(query.headerData(0, Qt::Horizontal).toString(), "Objects");
}

TEST(DbFilterPatterns, Cases)
{
    const struct {
        const char* pattern;
        const char* text;
        bool caseSensitive;
        bool matches;
    } cases[] = {{"*", "anything", true, true},   {"HR", "HR2", false, false}, {"HR*", "HR2", false, true},
                 {"H.R", "H.R", false, true},     {"H.R", "HXR", false, false}, {"emp*", "Emp_Hist", false, true},
                 {"emp*", "Emp_Hist", true, false}, {"ABC", "ABC", true, true}, {"a+", "aaa", false, true},
                 {"[", "[", false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(filterPatternMatches(c.pattern, c.text, c.caseSensitive), c.matches) << c.pattern << " " << c.text;
}
