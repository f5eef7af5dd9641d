// The custom query list: target names from statements, distinct names,
// and the texts and lists the query-mode files are written from.
#include "query/QueryModel.h"
#include "testing/WizardTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

QString nameFor(const QString& statement)
{
    QueryModel model;
    model.setData(model.index(0, 0), statement);
    return model.queries[0]->targetName;
}

void setNames(QueryModel& model, const QStringList& names)
{
    qDeleteAll(model.queries);
    model.queries.clear();
    for (const QString& name : names)
        model.queries.append(new Query{"SELECT 1", name});
}

} // namespace

TEST(QueryModel, NewModelAndAddedRows)
{
    QueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "SELECT * FROM T1");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "T1");
    model.addItem();
    model.addItem();
    EXPECT_EQ(model.getTargetNameList(), (QStringList{"T1", "T1", "T1"}));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Target table name");
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toInt(), 3);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST(QueryModel, TargetNamesFromStatements)
{
    struct Case {
        QString statement;
        QString name;
    } cases[] = {
        {"select * from Sales.dbo.Orders o where o.id > 1", "Orders"},
        {"SELECT a FROM t1, t2", "UNKNOWN_1"},
        {"SELECT * FROM (SELECT a FROM t) x", "UNKNOWN_1"},
        {"SELECT * FROM t WHERE x IN (SELECT y FROM u)", "t"},
        {"SELECT * FROM db.\"Orders\"", "\"Orders\""},
        // The row's own name does not make an unchanged table another name.
        {"SELECT id FROM T1 WHERE id > 2", "T1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameFor(c.statement), c.name) << c.statement.toStdString();
}

TEST(QueryModel, DistinctAndUnknownNames)
{
    QueryModel model;
    setNames(model, {"T1", "T12"});
    EXPECT_EQ(model.MakeUniqueTargetTableName("T1"), "T13");
    setNames(model, {"\"T1\""});
    EXPECT_EQ(model.MakeUniqueTargetTableName("T1"), "T12");
    EXPECT_EQ(model.MakeUniqueTargetTableName("\"T1\""), "\"T12\"");
    EXPECT_EQ(QueryModel::NormalizeTargetTableName("\""), "");
    EXPECT_EQ(QueryModel::NormalizeTargetTableName("'a'"), "'a'");
    setNames(model, {"UNKNOWN_9", "UNKNOWN_10", "unknown_55", "UNKNOWN_77a"});
    EXPECT_EQ(model.getNameForUnknown(), "UNKNOWN_11");
    setNames(model, {});
    EXPECT_EQ(model.getNameForUnknown(), "UNKNOWN_1");
    EXPECT_EQ(model.getData(), "");
}

TEST(QueryModel, FileTextsAndLists)
{
    QueryModel model;
    qDeleteAll(model.queries);
    model.queries = {new Query{"SELECT 1", "A"}, new Query{"   ", "B"}, new Query{"SELECT 2; ", "C"},
                     new Query{"SELECT x FROM t WHERE y LIKE '%\\n%';", "D"}};
    EXPECT_EQ(model.getData(), "SELECT 1;\\nSELECT 2; ;\\nSELECT x FROM t WHERE y LIKE '%\\n%';");
    EXPECT_EQ(model.getTargetNames(), "A\\nC\\nD");
    // As lists the typed backslash-n is no separator.
    EXPECT_EQ(model.getStatements(),
              (QStringList{"SELECT 1;", "SELECT 2; ;", "SELECT x FROM t WHERE y LIKE '%\\n%';"}));
    EXPECT_EQ(model.getTargetNameList(), (QStringList{"A", "C", "D"}));
}

TEST(QueryModel, OnlyStatementEditsAnnounceAChange)
{
    QueryModel model;
    QSignalSpy changed(&model, &QueryModel::queryChanged);
    EXPECT_TRUE(model.setData(model.index(0, 1), "Other"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(model.setData(model.index(0, 0), "SELECT * FROM x"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.queries[0]->targetName, "x");
    EXPECT_FALSE(model.setData(model.index(0, 0), "y", Qt::DisplayRole));
}
