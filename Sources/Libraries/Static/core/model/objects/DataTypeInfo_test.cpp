/*
 * Checks which attributes a data type reports as known and when. Objects are set up by writing
 * fields and calling setters, then read through the getters' result codes 0, 300 and -4. Further
 * cases cover the one-time mapping of the neutral id, the cleaning of the type name and the
 * session link that does not own. IdWithPurpose picks ids from the lookup itself, so the size
 * tests do not depend on fixed numbers.
 */
#include "objects/DataTypeInfo.h"

#include "datatypes/DataTypeLookups.h"
#include "optionhost/ModelOptions.h"
#include "testing/FakeSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A neutral id whose size is a length and one whose size is a precision.
std::int64_t IdWithPurpose(std::int64_t purpose)
{
    // Tries ids 0 to 199 and answers the first match. The -1 for no match is caught by the
    // ASSERT_GE checks of the caller.
    for (std::int64_t id = 0; id < 200; ++id)
        if (VQDB::GetVQDBDataTypeColumnSizePurpose(id) == purpose)
            return id;
    return -1;
}

TEST(DataTypeInfo, NewObjectKnowsNothing)
{
    auto t = std::make_shared<CDataTypeInfo>();
    // Stays 99 through the calls that answer 300, which shows that an unknown attribute leaves the
    // output untouched.
    long value = 99;
    bool flag = true;
    EXPECT_EQ(t->get_Length(&value), 300);
    EXPECT_EQ(t->get_Precision(&value), 300);
    EXPECT_EQ(t->get_MinScale(&value), 300);
    EXPECT_EQ(t->get_MaxScale(&value), 300);
    EXPECT_EQ(t->get_LeadingPrecision(&value), 300);
    EXPECT_EQ(t->IsUnsigned(&flag), 300);
    EXPECT_EQ(value, 99);
    // Applicability is tested before the output pointer.
    EXPECT_EQ(t->get_Length(nullptr), 300);
    EXPECT_EQ(t->get_DataType(&value), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(t->get_DataType(nullptr), -4);
    EXPECT_EQ(t->IsPrecScaleFixed(nullptr), -4);
    EXPECT_EQ(t->GetUserType(), 0);
}

TEST(DataTypeInfo, SizeIsALengthOrAPrecision)
{
    const std::int64_t lengthId = IdWithPurpose(0);
    const std::int64_t precisionId = IdWithPurpose(1);
    ASSERT_GE(lengthId, 0);
    ASSERT_GE(precisionId, 0);
    // One row per mix of id and scale, with the codes expected from get_Length and get_Precision.
    // In each row exactly one of them is 0, since the size is never both.
    struct Case {
        std::int64_t id;
        bool maxScale;
        int lengthCode;
        int precisionCode;
    } cases[] = {
        {lengthId, false, 0, 300},
        {lengthId, true, 300, 0},
        {precisionId, false, 300, 0},
        {precisionId, true, 300, 0},
    };
    for (const Case& c : cases) {
        auto t = std::make_shared<CDataTypeInfo>();
        t->m_DataType = c.id;
        t->set_Length(10);
        // A known maximum scale alone makes the size a precision, even for an id whose size is
        // otherwise a length.
        if (c.maxScale)
            t->set_MaxScale(2);
        long length = 0, precision = 0;
        EXPECT_EQ(t->get_Length(&length), c.lengthCode) << c.id;
        EXPECT_EQ(t->get_Precision(&precision), c.precisionCode) << c.id;
        if (c.lengthCode == 0) {
            EXPECT_EQ(length, 10);
        }
        if (c.precisionCode == 0) {
            EXPECT_EQ(precision, 10);
            // The null check is reached only when the precision is known; otherwise the answer
            // would be 300.
            EXPECT_EQ(t->get_Precision(nullptr), -4);
        }
    }
}

TEST(DataTypeInfo, UnsignedNeutralTypesAreUnsignedWhateverTheFields)
{
    for (long id : {38L, 39L, 40L, 41L}) {
        auto t = std::make_shared<CDataTypeInfo>();
        t->m_DataType = id;
        bool flag = false;
        EXPECT_EQ(t->IsUnsigned(&flag), 0);
        EXPECT_TRUE(flag);
    }
    auto t = std::make_shared<CDataTypeInfo>();
    // Id 5 lies outside 38 to 41, so the fields decide: the sign is known and m_Unsigned is false.
    // The flag starts true to prove it is written.
    t->m_DataType = 5;
    t->m_UnsignedValid = true;
    bool flag = true;
    EXPECT_EQ(t->IsUnsigned(&flag), 0);
    EXPECT_FALSE(flag);
}

TEST(DataTypeInfo, NeutralIdIsMappedOnceThenKept)
{
    auto t = std::make_shared<CDataTypeInfo>();
    // An id already set is never remapped, so two different DBMS versions both get 12.
    t->m_DataType = 12;
    DB_VERSION_INFO postgres;
    postgres.dbmsType = VQDB_DB_POSTGRESQL;
    EXPECT_EQ(t->GetDataType(postgres), 12);
    DB_VERSION_INFO oracle;
    oracle.dbmsType = VQDB_DB_ORA;
    EXPECT_EQ(t->GetDataType(oracle), 12);

    auto mapped = std::make_shared<CDataTypeInfo>();
    mapped->set_TypeName("INTEGER");
    mapped->m_OdbcType = 4;  // SQL_INTEGER
    const long id = mapped->GetDataType(postgres);
    EXPECT_NE(id, -1);
    // The overload without a version now answers the mapped id, which shows that it was stored in
    // the object.
    EXPECT_EQ(mapped->GetDataType(), id);
}

TEST(DataTypeInfo, TypeNameIsItsOwnAndCleanedWhenAsked)
{
    auto t = std::make_shared<CDataTypeInfo>();
    t->set_TypeName("VARCHAR2");
    t->m_OriginalTypeName = "varchar2";
    IVQDBObjectInfo& object = *t;
    EXPECT_STREQ(object.get_TypeName().c_str(), "VARCHAR2");
    char buffer[16];
    unsigned long length = 0;
    t->get_OriginalTypeName(buffer, sizeof buffer, &length);
    EXPECT_STREQ(buffer, "varchar2");

    // Affects names set from here on; the cleaned name replaces "VARCHAR2" while the original name
    // stays as written.
    VQDBModelOptions::SetText(t.get(), "REPLACE_NON_EN_SYMBOLS", "Yes");
    // The escape ends at H because H is no hex digit. A letter from A to F in its place would be
    // read as part of the escape.
    t->set_TypeName("\xd0\xa1HAR");  // Cyrillic С
    EXPECT_STREQ(object.get_TypeName().c_str(), "CHAR");
    EXPECT_STREQ(t->m_OriginalTypeName.c_str(), "varchar2");
}

TEST(DataTypeInfo, SessionIsNotOwned)
{
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    std::weak_ptr<VQDBTesting::FakeSession> watch = session;
    auto t = std::make_shared<CDataTypeInfo>(session);
    EXPECT_EQ(t->GetSession().get(), static_cast<IVQDBDatabaseSession*>(session.get()));
    session.reset();
    // The data type is still alive here, so expiry shows that it holds no owning link.
    EXPECT_TRUE(watch.expired());
}

} // namespace
