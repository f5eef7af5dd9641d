/*
 * Checks the record readers by filling public fields directly, as a catalogue list would, and
 * reading them back. The cases cover number and text results, error codes, a text longer than its
 * buffer and the weak link to the session.
 */
#include "records/CatalogueRecords.h"

#include "testing/FakeSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(CatalogueRecords, ParameterRecord)
{
    auto p = std::make_shared<CStoredProcedureParamInfo>();
    p->m_ParamType = 1;
    p->m_ParamName = "P_CUSTOMER_IDENTIFIER";
    p->m_FieldLength = 40;
    long number = 0;
    EXPECT_EQ(p->get_ParamType(&number), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(p->get_ParamFieldLength(&number), 0);
    EXPECT_EQ(number, 40);
    // The null check comes before the field is looked at, so an unfilled scale gives the same
    // code.
    EXPECT_EQ(p->get_ParamFieldScale(nullptr), -4);
    char buffer[8];
    unsigned long length = 0;
    EXPECT_EQ(p->get_ParamName(buffer, sizeof buffer, &length), 0);
    // Eight bytes hold seven characters and the terminating zero; the length reports the seven
    // copied, not the full name's size.
    EXPECT_STREQ(buffer, "P_CUSTO");
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(p->getDefault_value(buffer, sizeof buffer, nullptr), -1);
}

TEST(CatalogueRecords, TriggerAndViewColumnRecords)
{
    auto t = std::make_shared<CTriggerParamInfo>();
    Vqe::U8CString schema("x");
    EXPECT_EQ(t->get_ParamRelationSchema(schema), 0);
    // The unset schema overwrites the "x" put there beforehand.
    EXPECT_STREQ(schema.c_str(), "");
    t->m_RelationSchema = "SALES";
    t->m_ConditionTiming = "BEFORE";
    t->get_ParamRelationSchema(schema);
    EXPECT_STREQ(schema.c_str(), "SALES");
    char buffer[16];
    unsigned long length = 0;
    t->get_Param_condition_timing(buffer, sizeof buffer, &length);
    EXPECT_STREQ(buffer, "BEFORE");

    auto v = std::make_shared<CViewColumnInfo>();
    v->m_ColumnName = "C1";
    v->get_ColumnName(buffer, sizeof buffer, &length);
    EXPECT_STREQ(buffer, "C1");
    EXPECT_TRUE(v->cast<IVQDBViewColumnInfo>());
    EXPECT_FALSE(v->cast<IVQDBObjectInfo>());
}

TEST(CatalogueRecords, RecordsDoNotKeepTheirSessionAlive)
{
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    std::weak_ptr<VQDBTesting::FakeSession> watch = session;
    auto p = std::make_shared<CStoredProcedureParamInfo>(session);
    auto t = std::make_shared<CTriggerParamInfo>(session);
    auto v = std::make_shared<CViewColumnInfo>(session);
    // The pointer returned by GetSession is a temporary that dies with this statement, so it can't
    // keep the session alive past the reset below.
    EXPECT_EQ(v->GetSession().get(), static_cast<IVQDBDatabaseSession*>(session.get()));
    session.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(p->GetSession());
}

} // namespace
