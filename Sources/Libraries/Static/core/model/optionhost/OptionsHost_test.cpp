#include "optionhost/OptionsHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OptionsHost, ArgumentChecksComeFirstAndLeaveTheOutputAlone)
{
    VQDBOptionSet set;
    int dummy = 0;
    struct Case {
        const char* name;
        const char* key;
        int code;
    } cases[] = {
        {nullptr, "i", -3}, {"", "i", -4}, {"A", nullptr, -5}, {"A", "", -6}, {nullptr, nullptr, -3}, {"", nullptr, -4},
    };
    for (const Case& c : cases) {
        void* out = &dummy;
        EXPECT_EQ(set.GetOptValue(c.name, c.key, &out), c.code);
        EXPECT_EQ(out, &dummy);
        EXPECT_EQ(set.SetOptValue(c.name, c.key, &dummy), c.code);
    }
    EXPECT_TRUE(set.IsEmpty());
}

TEST(OptionsHost, TypeKeyIsFixedByTheFirstStore)
{
    VQDBOptionSet set;
    int p = 1, q = 2, r = 3;
    void* out = nullptr;
    EXPECT_EQ(set.GetOptValue("A", "i", &out), 1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(set.SetOptValue("A", "i", &p), 0);
    EXPECT_FALSE(set.IsEmpty());
    EXPECT_EQ(set.SetOptValue("A", "b", &q), -1);
    EXPECT_EQ(set.GetOptValue("A", "b", &out), -1);
    EXPECT_EQ(out, &p);  // handed out even on a clash
    Vqe::U8CString key("unchanged");
    EXPECT_TRUE(set.GetOptTypeName("A", key));
    EXPECT_STREQ(key.c_str(), "i");
    EXPECT_EQ(set.SetOptValue("A", "i", &r), 0);
    EXPECT_EQ(set.GetOptValue("A", "i", &out), 0);
    EXPECT_EQ(out, &r);
    EXPECT_EQ(p, 1);
}

TEST(OptionsHost, NamesAreCaseSensitiveAndNullNamesAreNeverHeld)
{
    VQDBOptionSet set;
    int a = 0, b = 0;
    ASSERT_EQ(set.SetOptValue("ColumnName", "i", &a), 0);
    ASSERT_EQ(set.SetOptValue("columnname", "b", &b), 0);
    void* out = nullptr;
    EXPECT_EQ(set.GetOptValue("ColumnName", "i", &out), 0);
    EXPECT_EQ(out, &a);
    EXPECT_EQ(set.GetOptValue("columnname", "b", &out), 0);
    EXPECT_EQ(out, &b);
    EXPECT_FALSE(set.IsOptionValid(nullptr));
    EXPECT_FALSE(set.IsOptionValid("COLUMNNAME"));
    Vqe::U8CString key("kept");
    EXPECT_FALSE(set.GetOptTypeName("absent", key));
    EXPECT_STREQ(key.c_str(), "kept");
}

TEST(OptionsHost, BodyXmlIsReadOnlyAsText)
{
    VQDBOptionSet set;
    Vqe::U8CString body("x");
    EXPECT_EQ(set.get_BodyXML_Option(body), 1);
    EXPECT_STREQ(body.c_str(), "");
    bool flag = true;
    ASSERT_EQ(set.SetOptValue("BodyXML", "b", &flag), 0);
    body = "x";
    EXPECT_EQ(set.get_BodyXML_Option(body), -1);
    EXPECT_STREQ(body.c_str(), "");

    VQDBOptionSet other;
    Vqe::U8CString text("<T/>");
    ASSERT_EQ(other.SetOptValue("BodyXML", kVQDBTextTypeKey, &text), 0);
    EXPECT_EQ(other.get_BodyXML_Option(body), 0);
    EXPECT_STREQ(body.c_str(), "<T/>");
}

TEST(OptionsHost, AdoptedValuesLiveExactlyAsLongAsTheSet)
{
    auto value = std::make_shared<Vqe::U8CString>("v");
    std::weak_ptr<Vqe::U8CString> watch = value;
    {
        auto set = std::make_unique<VQDBOptionSet>();
        IVQDBOptionSet* asSet = set.get();
        auto* owner = dynamic_cast<IVQDBOptionValueOwner*>(asSet);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(asSet->SetOptValue("A", kVQDBTextTypeKey, value.get()), 0);
        owner->AdoptOptValue("A", value);
        value.reset();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(owner->GetAdoptedOptValue("A").get(), static_cast<void*>(watch.lock().get()));
        // A second adoption under the name releases the first object.
        owner->AdoptOptValue("A", std::make_shared<int>(3));
        EXPECT_TRUE(watch.expired());
        auto again = std::make_shared<Vqe::U8CString>("w");
        watch = again;
        owner->AdoptOptValue("A", std::move(again));
    }
    EXPECT_TRUE(watch.expired());
}

} // namespace
