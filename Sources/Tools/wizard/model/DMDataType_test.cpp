// Data-type rows: reading, display texts, which column types a global row
// takes, what is written, the tie between a column type and its global row,
// and the global mapping as the core's type maps give it.
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "model/RuleSetTypes.h"
#include "model/testing/ModelTestSupport.h"

#include "datatypes/DataTypeConversion.h"
#include "datatypes/DataTypeRegistry.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include <QDomDocument>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
using A = DMAbstractObject;

namespace {

// Fills only the product and major version; the other fields keep what DB_VERSION_INFO gives them.
// A call without a major version passes -1.
DB_VERSION_INFO version(std::int64_t type, std::int64_t major = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.majorVersion = major;
    return v;
}

// Pastes the attribute text into a single DataType element and builds a row from it, without a
// parent, so the returned pointer is its only owner. The EXPECT is not fatal: malformed attribute
// text marks the test as failed, but a row is still built from the null element. Without version
// arguments both versions are default ones.
std::unique_ptr<DMDataType> typeOf(const QString& attributes, DB_VERSION_INFO source = {}, DB_VERSION_INFO target = {})
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent("<DataType " + attributes + "/>"));
    return std::make_unique<DMDataType>(document.documentElement(), source, target);
}

// An invalid QVariant also turns into an empty string, so a comparison with "" does not tell an
// unset attribute from an empty one.
QString text(const DMDataType* type, A::DMAttributes slot)
{
    return type->attribute(slot).toString();
}

class DataTypes : public ModelTest {};

} // namespace

TEST_F(DataTypes, ReadingAndDisplay)
{
    QDomDocument document;
    // Two elements that must both read as empty rows: one has the right tag but no attributes, the
    // other has a name but a lower-case tag. The second shows that the tag is compared with its
    // case, since the "X" must not arrive.
    document.setContent(QString("<root><DataType/><datatype name=\"X\"/></root>"));
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        DMDataType empty(e, version(1), version(2));
        EXPECT_EQ(empty.uniqueName(), "");
        // The constructor was handed version(1), yet such a row is expected to report the unknown
        // database type.
        EXPECT_EQ(empty.sourceVersion().dbmsType, kVQDBUnknownDatabaseType);
        EXPECT_EQ(text(&empty, A::AttrTypeName), "");
    }
    // The display text depends on createParams, not on which sizes are present: DATE has length 7
    // but names no parameter and stays "DATE". LENGTH gives an upper bound, as in "(<=4000)";
    // PRECISION,SCALE joins precision and maxScale, as in "(38,127)"; SCALE alone shows the
    // precision, here 9. Empty parentheses already in the name are filled where they stand, so
    // "TIMESTAMP() WITH TIME ZONE" keeps its tail.
    const struct {
        const char* attributes;
        const char* display;
    } cases[] = {
        {R"x(name="VARCHAR2" createParams="LENGTH" length="4000")x", "VARCHAR2(<=4000)"},
        {R"x(name="NUMBER()" createParams="PRECISION,SCALE" precision="38" maxScale="127")x", "NUMBER(38,127)"},
        {R"x(name="FLOAT" createParams="PRECISION" precision="53")x", "FLOAT(53)"},
        {R"x(name="DATE" length="7")x", "DATE"},
        {R"x(name="TIMESTAMP() WITH TIME ZONE" createParams="SCALE" precision="9")x",
         "TIMESTAMP(9) WITH TIME ZONE"},
        {R"x(name="BLOB" createParams="")x", "BLOB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(typeOf(c.attributes).get(), A::AttrDisplay), c.display) << c.attributes;

    auto full = typeOf(R"x(name="N" type="NUMERIC" length="1" precision="2" minScale="3" maxScale="4" fixedPrecScale="No" createParams="P" completeName="N(2)" UserType="7" target="T" Display="ignored")x");
    // The unique name joins ten attributes in a fixed order with no separator: N, NUMERIC, 1, 2,
    // 3, 4, No, P, N(2), 7. Target and display are not part of it, which lets a choice be matched
    // to a rebuilt row whose target differs.
    EXPECT_EQ(full->uniqueName(), "NNUMERIC1234NoPN(2)7");
    EXPECT_EQ(text(full.get(), A::AttrTargetType), "T");
    EXPECT_EQ(text(full.get(), A::AttrDefaultTargetType), "") << "the default is the caller's to compute";
}

// Name and neutral type must match, and the column's sizes must fit the global row: length 100
// fits into 4000 but 5000 does not, and precision 10 fits into 38 but 40 does not.
TEST_F(DataTypes, BelongsCases)
{
    // The later rows fix the special cases. A missing length equals 0. A column without a scale
    // fits a global scale range of 0 to 0 but not one up to 4 or 6, except for TIMESTAMP, where it
    // does. A type of "INTERVAL DAY TO SECOND" ignores both the differing name and the precision
    // of 99 against 9, while INTERVAL_DS does not.
    const struct {
        const char* global;
        const char* column;
        bool belongs;
    } cases[] = {
        {R"x(name="VARCHAR2" type="VARCHAR" length="4000")x", R"x(name="VARCHAR2" type="VARCHAR" length="100")x", true},
        {R"x(name="VARCHAR2" type="VARCHAR" length="4000")x", R"x(name="VARCHAR2" type="VARCHAR" length="5000")x", false},
        {R"x(name="VARCHAR2" type="VARCHAR" length="4000")x", R"x(name="VARCHAR2" type="NVARCHAR" length="10")x", false},
        {R"x(name="VARCHAR2" type="VARCHAR" length="4000")x", R"x(name="CHAR" type="VARCHAR" length="10")x", false},
        {R"x(name="NUMBER" type="NUMERIC" precision="38" minScale="-84" maxScale="127")x",
         R"x(name="NUMBER" type="NUMERIC" precision="10" minScale="2" maxScale="2")x", true},
        {R"x(name="NUMBER" type="NUMERIC" precision="38" minScale="-84" maxScale="127")x",
         R"x(name="NUMBER" type="NUMERIC" precision="40" minScale="2" maxScale="2")x", false},
        {R"x(name="NUMBER" type="NUMERIC" precision="38" minScale="0" maxScale="0")x",
         R"x(name="NUMBER" type="NUMERIC" length="22")x", true},
        {R"x(name="NUMBER" type="NUMERIC" precision="38" minScale="0" maxScale="4")x",
         R"x(name="NUMBER" type="NUMERIC" length="22")x", false},
        {R"x(name="RAW" type="BINARY" length="0")x", R"x(name="RAW" type="BINARY")x", true},
        {R"x(name="INTERVAL DAY TO SECOND" type="INTERVAL_DS" precision="9")x",
         R"x(name="INTERVAL DAY(2) TO SECOND(6)" type="INTERVAL_DS" precision="99")x", false},
        {R"x(name="INTERVAL DAY TO SECOND" type="INTERVAL DAY TO SECOND" precision="9")x",
         R"x(name="INTERVAL DAY(2) TO SECOND(6)" type="INTERVAL DAY TO SECOND" precision="99")x", true},
        {R"x(name="TIMESTAMP" type="TIMESTAMP" precision="26" maxScale="6")x",
         R"x(name="TIMESTAMP" type="TIMESTAMP" precision="26")x", true},
        {R"x(name="DECIMAL" type="DECIMAL" precision="18" maxScale="6")x",
         R"x(name="DECIMAL" type="DECIMAL" precision="10")x", false},
    };
    // The global row is the object asked and the column's type is the argument; the size
    // comparison is one-sided, so swapping them changes the result.
    for (const auto& c : cases)
        EXPECT_EQ(typeOf(c.global)->belongs(typeOf(c.column).get()), c.belongs) << c.global << " / " << c.column;
}

TEST_F(DataTypes, WritingAndFollowingTheGlobalRow)
{
    auto global = typeOf(R"x(name="VARCHAR2" type="VARCHAR" length="4000" createParams="LENGTH")x");
    // Default and target start out equal on both rows, so needWrite is false until one of them is
    // changed.
    global->setAttribute(A::AttrDefaultTargetType, "VARCHAR");
    global->setAttribute(A::AttrTargetType, "VARCHAR");
    auto column = typeOf(R"x(name="VARCHAR2" type="VARCHAR" length="100" createParams="LENGTH")x");
    column->setAttribute(A::AttrDefaultTargetType, "VARCHAR(100)");
    column->setAttribute(A::AttrTargetType, "VARCHAR(100)");
    column->setParentType(global.get());
    // setParentType only stores the pointer; the column hears of changes through this connection
    // alone. Both objects live in one thread, so the slot has run by the time setAttribute returns
    // and the next line can check the result.
    QObject::connect(global.get(), &DMDataType::targetTypeChanged, column.get(), &DMDataType::updateDependence);

    EXPECT_FALSE(global->needWrite());
    global->setAttribute(A::AttrTargetType, "TEXT");
    EXPECT_EQ(text(column.get(), A::AttrTargetType), "TEXT");
    EXPECT_TRUE(global->needWrite());
    EXPECT_FALSE(column->needWrite()) << "follows its global row";
    EXPECT_EQ(written(global.get()),
              R"x(<DataType name="VARCHAR2" type="VARCHAR" length="4000" createParams="LENGTH" target="TEXT" Display="VARCHAR2(&lt;=4000)"/>)x");
    EXPECT_EQ(written(column.get()), "");
    // The column now differs from the TEXT of its global row, so it has to be written in its own
    // right.
    column->setAttribute(A::AttrTargetType, "CLOB");
    EXPECT_TRUE(column->needWrite());
    // The global row returns to its own default, which sends the column to "VARCHAR(100)", its own
    // default and not the global row's "VARCHAR". The CLOB chosen on the column is replaced by
    // this change.
    global->setAttribute(A::AttrTargetType, "VARCHAR");
    EXPECT_EQ(text(column.get(), A::AttrTargetType), "VARCHAR(100)") << "back to its own default";
    // The column's target equals its default again, so the force flag is what makes it appear in
    // the output.
    column->setForceWrite();
    EXPECT_NE(written(column.get()), "");

    // A global row that is gone no longer ties the column.
    column->setAttribute(A::AttrTargetType, "X");
    // The parent is held in a QPointer, which becomes null when the global row is destroyed, so
    // the column is not left with a dangling pointer.
    global.reset();
    EXPECT_EQ(column->parentType(), nullptr);
    EXPECT_TRUE(column->needWrite());
}

TEST_F(DataTypes, OracleDateToSqlServerIsComputedWithoutParameters)
{
    // The element carries no target, so the row starts with an empty choice and buildTargetType
    // has to fill both the default and the target.
    auto date = typeOf(R"x(name="DATE" type="DATE_ORA")x", version(VQDB_DB_ORA, 19), version(VQDB_DB_MSSQL, 15));
    const QString computed = date->buildTargetType("DATE", -1);
    std::int64_t id = -1;
    // The four sizes are 0 and the last flag is false, the form expected for DATE_ORA in this
    // direction even though the type has no createParams.
    const Vqe::U8CString expected = VQDB::GetDefDBMSToDBMSConverting(version(VQDB_DB_ORA, 19), version(VQDB_DB_MSSQL, 15),
                                                                  Vqe::U8CString("DATE"), id, 0, 0, 0, 0, false, false);
    EXPECT_EQ(computed, QString::fromUtf8(expected.c_str()));
    EXPECT_EQ(text(date.get(), A::AttrTargetType), computed) << "an empty choice takes the default";
}

// The global rows of two directions against the core builder's own output
// (or the rule set's stage where it rewrites the pair's types), and the
// user's earlier choices carried over by unique name.
TEST_F(DataTypes, GlobalMappingFollowsTheCoreBuilder)
{
    // The second direction is the one with the DATE_ORA exception below; the first one runs the
    // same comparison without it.
    const struct {
        DB_VERSION_INFO source;
        DB_VERSION_INFO target;
    } directions[] = {{version(VQDB_DB_POSTGRESQL, 15), version(VQDB_DB_MySQL, 8)},
                      {version(VQDB_DB_ORA, 19), version(VQDB_DB_MSSQL, 15)}};
    for (const auto& d : directions) {
        // The expected rows are gathered in list order, and the set drops repeated unique names so
        // that the first one stays, as the type map does in loadGlobalMapping.
        QStringList expected;
        QSet<QString> seen;
        CXMLDatabaseInfoBuilder builder;
        for (const SDataTypeParams& entry : VQDB::GetDBMSDataTypeParamsList(d.source)) {
            Vqe::U8CString run;
            builder.GetDBMSToDBMSDataTypeMapping(d.target, entry.name, entry.name,
                                                 static_cast<std::uint64_t>(entry.maxColumnSize),
                                                 static_cast<std::uint64_t>(entry.maxLeadingPrecision), entry.maxScale,
                                                 run, &d.source);
            QDomDocument document;
            // Unparsable builder output ends the test here, whereas loadGlobalMapping skips such
            // an entry; the expected list would otherwise lose rows without notice.
            ASSERT_TRUE(document.setContent("<root>" + QString::fromUtf8(run.c_str()) + "</root>"));
            for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
                 e = e.nextSiblingElement()) {
                // Must join the same ten attributes in the same order as uniqueName, or the rows
                // would not compare equal.
                QString unique;
                for (const char* a : {"name", "type", "length", "precision", "minScale", "maxScale", "fixedPrecScale",
                                      "createParams", "completeName", "UserType"})
                    unique += e.attribute(a);
                if (seen.contains(unique))
                    continue;
                seen.insert(unique);
                std::int64_t id = entry.vqdbDataType;
                // A type without createParams counts as complete. DATE_ORA in the second direction
                // is the exception: its empty createParams would give true, but the second
                // condition turns it into false.
                const bool complete = e.attribute("createParams").isEmpty() &&
                                      !(d.source.dbmsType == VQDB_DB_ORA && d.target.dbmsType == VQDB_DB_MSSQL &&
                                        e.attribute("type") == "DATE_ORA");
                const Vqe::U8CString target = VQDB::GetDefDBMSToDBMSConverting(
                    d.source, d.target, Vqe::U8CString(entry.name), id, e.attribute("length").toInt(),
                    e.attribute("precision").toInt(), e.attribute("minScale").toInt(), e.attribute("maxScale").toInt(),
                    false, complete);
                // Where the installed rule set's direction stage rewrites the
                // pair's types, the row shows what it writes, as a column
                // declared with the type would.
                const std::optional<QString> rewritten = directionTargetType(
                    installedRulesFolder(), d.source, d.target,
                    sourceDeclaration(d.source, e.attribute("completeName"), e.attribute("type"), e.attribute("length"),
                                      e.attribute("precision"), e.attribute("maxScale")));
                // The text written by the rule set wins where there is one; otherwise the result
                // of the core's type maps is used.
                expected << unique + " -> " + (rewritten ? *rewritten : QString::fromUtf8(target.c_str()));
            }
        }
        // Guards against a comparison of two empty lists, and makes sure there is a row at index 3
        // to choose once both lists agree.
        ASSERT_GT(expected.size(), 10);

        DMDatabase database(nullptr);
        // No earlier rows are passed, so each target must equal its default.
        database.loadGlobalMapping(d.source, d.target, {});
        QStringList rows;
        for (DMDataType* row : database.getDataTypes()) {
            rows << row->uniqueName() + " -> " + text(row, A::AttrDefaultTargetType);
            EXPECT_EQ(text(row, A::AttrTargetType), text(row, A::AttrDefaultTargetType));
        }
        EXPECT_EQ(rows, expected);

        // A choice made before carries over; the rebuilt list is new nodes.
        DMDataType* chosen = database.getDataTypes().at(3);
        // Copied before the reload, because the row behind chosen is deleted there and the pointer
        // must not be used afterwards.
        const QString unique = chosen->uniqueName();
        chosen->setAttribute(A::AttrTargetType, "CHOSEN");
        // Passes the node's own rows as the previous list, the case in which loadGlobalMapping has
        // to take the choices before it deletes the rows.
        database.loadGlobalMapping(d.source, d.target, database.getDataTypes());
        int carried = 0;
        for (DMDataType* row : database.getDataTypes()) {
            if (row->uniqueName() == unique) {
                EXPECT_EQ(text(row, A::AttrTargetType), "CHOSEN");
                ++carried;
            } else {
                EXPECT_EQ(text(row, A::AttrTargetType), text(row, A::AttrDefaultTargetType));
            }
        }
        // Exactly one match shows both that the chosen row was built again and that its unique
        // name occurs once.
        EXPECT_EQ(carried, 1);
    }
}

// A written longer variant of a type name takes the shorter ones along.
TEST_F(DataTypes, ShorterVariantsAreWrittenWithALongerOne)
{
    // Declared before the rows, so it is destroyed after them; the rows stay owned by their unique
    // pointers, and the database only lists them.
    DMDatabase database(nullptr);
    auto shortRow = typeOf(R"x(name="VARCHAR" type="VARCHAR" length="100" createParams="LENGTH")x");
    auto longRow = typeOf(R"x(name="VARCHAR" type="VARCHAR" length="4000" createParams="LENGTH")x");
    auto other = typeOf(R"x(name="CHAR" type="CHAR" length="10" createParams="LENGTH")x");
    for (DMDataType* t : {shortRow.get(), longRow.get(), other.get()}) {
        t->setAttribute(A::AttrDefaultTargetType, "D");
        t->setAttribute(A::AttrTargetType, "D");
    }
    database.setDataTypes({shortRow.get(), longRow.get(), other.get()});
    // Only the long row now differs from its default. Writing records 4000 for VARCHAR, the row
    // with length 100 is below that and is forced out too, and CHAR has no entry and stays
    // unwritten.
    longRow->setAttribute(A::AttrTargetType, "TEXT");
    const std::string xml = written(&database);
    EXPECT_NE(xml.find(R"x(length="100")x"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"x(length="4000")x"), std::string::npos) << xml;
    EXPECT_EQ(xml.find(R"x(name="CHAR")x"), std::string::npos) << xml;
    EXPECT_TRUE(shortRow->forceWrite());
    // Empties the borrowed list before the rows are destroyed, so the database does not hold
    // pointers to freed rows.
    database.setDataTypes({});
}
