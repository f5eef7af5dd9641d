// The table models of the conversion-options page: target names of a node's
// children (with MySQL account numbering), the global data-type mapping and
// a table's column names, types and export flags, edited on the nodes; the
// edits reach the project file.
#include "model/DMColumn.h"
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "model/DMMappingModels.h"
#include "model/DMObject.h"
#include "model/DMObjectsNamesModel.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"
#include "model/ProjectFile.h"
#include "model/testing/ModelTestSupport.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>
#include <QFont>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
using A = DMAbstractObject;

namespace {

class TableModels : public ModelTest {};

QString cell(QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role).toString();
}

bool bold(QAbstractItemModel& model, int row, int column)
{
    return model.index(row, column).data(Qt::FontRole).value<QFont>().bold();
}

bool italic(QAbstractItemModel& model, int row, int column)
{
    return model.index(row, column).data(Qt::FontRole).value<QFont>().italic();
}

} // namespace

TEST_F(TableModels, NamesLayoutsAndHeaders)
{
    const struct {
        int schemas;
        int objects;
        int rows;
        int columns;
    } layouts[] = {{3, 2, 3, 2}, {2, 3, 3, 2}, {2, 2, 2, 2}};
    for (const auto& l : layouts) {
        QMap<QString, QList<DbObject>> content;
        for (int i = 0; i < l.schemas; ++i)
            content[QString("S%1").arg(i)] = {row("x")};
        for (int i = 0; i < l.objects; ++i)
            content[""].append(row(QString("O%1").arg(i)));
        DMRootObject folder("Tables", typed(content), nullptr);
        DMObjectsNamesModel model;
        EXPECT_EQ(model.rowCount(), 0);
        model.setModelData(&folder);
        EXPECT_EQ(model.rowCount(), l.rows) << l.schemas << "/" << l.objects;
        EXPECT_EQ(model.columnCount(), l.columns);
    }

    DMRootObject procedures("Stored Procedures", typed({{"HR", {row("p1"), row("p2")}}}), nullptr);
    DMObjectsNamesModel model;
    model.setModelData(procedures.childAt(0));
    EXPECT_EQ(model.columnCount(), 4);
    auto* header = qobject_cast<QStandardItemModel*>(model.index(0, 0).data(Qt::UserRole).value<QObject*>());
    ASSERT_EQ(header, model.headerModel());
    ASSERT_EQ(header->columnCount(), 2);
    EXPECT_EQ(header->item(0, 0)->text(), "Source");
    EXPECT_EQ(header->item(0, 1)->text(), "Target");
    EXPECT_EQ(header->item(0, 0)->child(0, 0)->text(), "Schema name");
    EXPECT_EQ(header->item(0, 0)->child(0, 1)->text(), "Stored procedure name");
    model.setModelData(&procedures);
    EXPECT_EQ(header->item(0, 0)->text(), "Source schema name");
    DMRootObject tables("Tables", typed({{"", {row("t")}}}), nullptr);
    model.setModelData(&tables);
    EXPECT_EQ(header->item(0, 0)->text(), "Source table name");
    EXPECT_EQ(header->item(0, 1)->text(), "Target table name");
}

TEST_F(TableModels, NamesEditingFontsAndDefaults)
{
    DMRootObject folder("Tables", typed({{"HR", {row("TAB1"), row("TAB2")}}}), nullptr);
    DMSchema* hr = static_cast<DMSchema*>(folder.childAt(0));
    DMObjectsNamesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setModelData(hr);
    EXPECT_EQ(cell(model, 0, 0), "HR");
    EXPECT_EQ(cell(model, 0, 1), "TAB1");
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEnabled);
    EXPECT_TRUE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);

    EXPECT_FALSE(model.setData(model.index(0, 3), "", Qt::EditRole)) << "an empty name is refused";
    EXPECT_EQ(cell(model, 0, 3), "TAB1");
    EXPECT_TRUE(model.setData(model.index(0, 3), "TAB1_NEW", Qt::EditRole));
    EXPECT_TRUE(bold(model, 0, 3));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.toDefault(model.index(0, 3));
    EXPECT_EQ(cell(model, 0, 3), "TAB1");
    EXPECT_FALSE(bold(model, 0, 3));
    EXPECT_EQ(changed.count(), 1);

    // Target schema: the schema's own target name is bold and italic, the
    // source schema name plain.
    hr->setTargetSchemaAttribute("NEWHR");
    EXPECT_TRUE(model.setData(model.index(1, 2), "NEWHR", Qt::EditRole));
    EXPECT_TRUE(bold(model, 1, 2));
    EXPECT_TRUE(italic(model, 1, 2));
    model.toDefault(model.index(1, 2));
    EXPECT_EQ(cell(model, 1, 2), "HR");
    EXPECT_FALSE(bold(model, 1, 2));

    // A row whose schema is removed cannot be renamed in schema or name.
    hr->childAt(1)->setAttribute(A::AttrOmitSchema, "YES");
    EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEnabled);
    EXPECT_FALSE(model.index(1, 2).data(Qt::ToolTipRole).isValid());
    EXPECT_TRUE(model.index(1, 3).data(Qt::ToolTipRole).isValid());
    DMObjectsNamesModel objects;
    objects.setModelData(&folder);
    model.setModelData(&folder);

    // A name typed in the table is what the project file carries.
    EXPECT_TRUE(objects.setData(objects.index(0, 1), "PEOPLE", Qt::EditRole));
    DMDatabase holder(nullptr);
    holder.addChild(&folder, false);
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(projectFile::buildFull(ProjectSourceFacts{}, "", &holder, bytes, error)) << error.toStdString();
    holder.removeChild(&folder);
    EXPECT_TRUE(bytes.contains(R"(<Schema name="HR" target="PEOPLE"/>)")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"(target_schema="PEOPLE" target_name="TAB1")")) << bytes.toStdString();

    // column 0 of the names model changes nothing but is still signalled.
    changed.clear();
    model.toDefault(model.index(0, 0));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TableModels, MySqlAccountsAreNumbered)
{
    DMRootObject accounts("User Accounts",
                          typed({{"", {row("'bob'@'a'"), row("'bob'@'b'"), row("'bob'@'c'"), row("'a.b'@'h'"),
                                       row("'axb'@'h'"), row("'carol'")}}}),
                          nullptr);
    DMObjectsNamesModel model;
    model.setModelData(&accounts);
    setSource(VQDB_DB_MySQL);
    model.setModelData(&accounts);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << cell(model, r, 1);
    // A dotted user does not count rows of another user that the dot would
    // match as a pattern.
    EXPECT_EQ(shown, (QStringList{"bob", "bob2", "bob3", "a.b", "axb", "'carol'"}));

    setSource(VQDB_DB_POSTGRESQL);
    model.setModelData(&accounts);
    EXPECT_EQ(cell(model, 1, 1), "'bob'@'b'");
}

TEST_F(TableModels, GlobalTypesAndColumnMappings)
{
    DB_VERSION_INFO pg;
    pg.dbmsType = VQDB_DB_POSTGRESQL;
    DB_VERSION_INFO mysql;
    mysql.dbmsType = VQDB_DB_MySQL;
    setSource(VQDB_DB_POSTGRESQL);
    DMDatabase database(nullptr);
    database.loadGlobalMapping(pg, mysql, {});
    ASSERT_FALSE(database.getDataTypes().isEmpty());

    DMGlobalDataTypeMappingModel global;
    QAbstractItemModelTester globalTester(&global, QAbstractItemModelTester::FailureReportingMode::Fatal);
    global.setModelData(database.getDataTypes());
    EXPECT_EQ(global.rowCount(), database.getDataTypes().size());
    EXPECT_EQ(global.headerData(0, Qt::Horizontal).toString(), "Source data type");
    EXPECT_EQ(global.headerData(2, Qt::Vertical).toInt(), 3);
    EXPECT_FALSE(global.flags(global.index(0, 0)) & Qt::ItemIsEnabled);
    const QString original = cell(global, 0, 1);
    EXPECT_FALSE(global.setData(global.index(0, 1), "", Qt::EditRole));
    EXPECT_TRUE(global.setData(global.index(0, 1), "LONGTEXT", Qt::EditRole));
    EXPECT_TRUE(bold(global, 0, 1));
    global.toDefault(global.index(0, 1));
    EXPECT_EQ(cell(global, 0, 1), original);
    EXPECT_FALSE(bold(global, 0, 1));

    DbStruct read;
    read["Tables"] = typed({{"public", {row("t")}}});
    database.build(read);
    auto* table = static_cast<DMTable*>(database.find("Tables\npublic\nt", 0));
    QDomDocument document;
    document.setContent(QString(R"x(<Columns><Column name="a" export="YES"><DataType name="TEXT" type="CLOB"/></Column>
        <Column name="b" export="no"/><Column name="c" export=""/></Columns>)x"));
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        new DMColumn(e, table);

    DMColumnsDataTypeMapping types;
    QAbstractItemModelTester typesTester(&types, QAbstractItemModelTester::FailureReportingMode::Fatal);
    types.setModelData(table->columns());
    EXPECT_EQ(types.headerData(1, Qt::Horizontal).toString(), "Export\n");
    EXPECT_EQ(types.index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(types.index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(types.index(1, 3).data().isValid()) << "no type, no cell";
    EXPECT_FALSE(types.setData(types.index(1, 3), "X", Qt::EditRole));
    table->columns().at(2)->setAttribute(A::AttrExport, "");
    types.inverseColSelections();
    EXPECT_EQ((QStringList{cell(types, 0, 1), cell(types, 1, 1), cell(types, 2, 1)}), (QStringList{"No", "Yes", "Yes"}));
    types.on_header_checkBoxClicked(false);
    EXPECT_EQ((QStringList{cell(types, 0, 1), cell(types, 1, 1), cell(types, 2, 1)}), (QStringList{"No", "No", "No"}));
    types.on_header_checkBoxClicked(true);
    EXPECT_EQ(cell(types, 1, 1), "Yes");
    EXPECT_TRUE(types.setData(types.index(2, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(cell(types, 2, 1), "No");
    EXPECT_TRUE(types.setData(types.index(0, 3), "MEDIUMTEXT", Qt::EditRole));
    EXPECT_TRUE(bold(types, 0, 3));
    EXPECT_FALSE(italic(types, 0, 3));

    DMColumnsNamesMappingModel names;
    QAbstractItemModelTester namesTester(&names, QAbstractItemModelTester::FailureReportingMode::Fatal);
    names.setModelData(table->columns());
    EXPECT_TRUE(names.setData(names.index(1, 1), "b_new", Qt::EditRole));
    EXPECT_TRUE(bold(names, 1, 1));

    // The edits reach the project file.
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(projectFile::buildFull(ProjectSourceFacts{}, "", &database, bytes, error)) << error.toStdString();
    EXPECT_TRUE(bytes.contains(R"(<Column NeedDepend="1" name="b" target="b_new" nullable=""/>)")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"(<Column NeedDepend="1" name="c" nullable="" export="No"/>)"));
    EXPECT_TRUE(bytes.contains("target=\"MEDIUMTEXT\""));

    // The header's check box flips on section 1 only.
    QTableView view;
    auto* header = new DMCheckBoxHeader(Qt::Horizontal, &view);
    view.setHorizontalHeader(header);
    view.setModel(&types);
    QObject::connect(header, &DMCheckBoxHeader::checkBoxClicked, &types, &DMColumnsDataTypeMapping::on_header_checkBoxClicked);
    view.resize(500, 200);
    view.show();
    header->on_sectionClicked(0);
    EXPECT_TRUE(header->isChecked());
    header->on_sectionClicked(1);
    EXPECT_FALSE(header->isChecked());
    EXPECT_EQ(cell(types, 0, 1), "No");
    keepScreenshot(&view, "column-types-table");
}

// The two models of a source text and its target answer alike: the source
// column is read-only, an empty target is refused, an edited target is bold
// until it is restored to its default, and each change is one signal.
TEST_F(TableModels, TargetTextsAreEditedAndRestoredAlike)
{
    DB_VERSION_INFO pg;
    pg.dbmsType = VQDB_DB_POSTGRESQL;
    DB_VERSION_INFO mysql;
    mysql.dbmsType = VQDB_DB_MySQL;
    setSource(VQDB_DB_POSTGRESQL);
    DMDatabase database(nullptr);
    database.loadGlobalMapping(pg, mysql, {});
    ASSERT_FALSE(database.getDataTypes().isEmpty());
    DbStruct read;
    read["Tables"] = typed({{"public", {row("t")}}});
    database.build(read);
    auto* table = static_cast<DMTable*>(database.find("Tables\npublic\nt", 0));
    QDomDocument document;
    document.setContent(QString(R"x(<Columns><Column name="a"/></Columns>)x"));
    new DMColumn(document.documentElement().firstChildElement(), table);

    DMGlobalDataTypeMappingModel types;
    types.setModelData(database.getDataTypes());
    DMColumnsNamesMappingModel names;
    names.setModelData(table->columns());
    const struct {
        const char* kind;
        DMTwoColumnMappingModel* model;
        QString source;
        QString fallback;
        const char* header;
        const char* edited;  // a type the target knows, for the types
    } kinds[] = {
        {"types", &types, database.getDataTypes().at(0)->attribute(A::AttrDisplay).toString(),
         database.getDataTypes().at(0)->attribute(A::AttrDefaultTargetType).toString(), "Target data type", "TINYTEXT"},
        {"names", &names, "a", "a", "Target column", "EDITED"},
    };
    for (const auto& k : kinds) {
        DMTwoColumnMappingModel& model = *k.model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), k.header) << k.kind;
        EXPECT_EQ(cell(model, 0, 0), k.source) << k.kind;
        EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEnabled) << k.kind;
        EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable) << k.kind;
        EXPECT_EQ(cell(model, 0, 1), k.fallback) << k.kind;
        EXPECT_FALSE(bold(model, 0, 1)) << k.kind;

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        EXPECT_FALSE(model.setData(model.index(0, 1), "", Qt::EditRole)) << k.kind;
        EXPECT_FALSE(model.setData(model.index(0, 1), "X", Qt::DisplayRole)) << k.kind;
        EXPECT_EQ(changed.count(), 0) << k.kind;
        EXPECT_TRUE(model.setData(model.index(0, 1), k.edited, Qt::EditRole)) << k.kind;
        EXPECT_EQ(cell(model, 0, 1), k.edited) << k.kind;
        EXPECT_TRUE(bold(model, 0, 1)) << k.kind;
        EXPECT_EQ(changed.count(), 1) << k.kind;

        model.toDefault(model.index(0, 0));
        EXPECT_EQ(cell(model, 0, 1), k.edited) << k.kind << ": the source column restores nothing";
        model.toDefault(model.index(0, 1));
        EXPECT_EQ(cell(model, 0, 1), k.fallback) << k.kind;
        EXPECT_FALSE(bold(model, 0, 1)) << k.kind;
        EXPECT_EQ(changed.count(), 2) << k.kind;
    }
}
