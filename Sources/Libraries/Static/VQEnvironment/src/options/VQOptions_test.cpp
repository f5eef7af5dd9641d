/*
 * Exercises an option store in which each value is written and read back under a name together
 * with a type tag. The first test takes one object through absent names, mismatched types,
 * replacement and text conversion, so its later steps build on values stored earlier. The second
 * checks how the raising setter turns a refusal by the virtual setter into an exception.
 */
#include "options/VQOptions.h"

#include <gtest/gtest.h>

#include <memory>

#include "buffers/VQException.h"
#include "strings/VQEstring.h"

namespace Vqe {
namespace {

TEST(VQOptions, TypedValues) {
    VQOptions o;
    EXPECT_TRUE(o.IsEmpty());
    bool on = true, out = false;
    EXPECT_EQ(o.SetOption(VQOPT_BOOL, "ReadOnly", &on), 0);
    EXPECT_FALSE(o.IsEmpty());
    EXPECT_EQ(o.GetOption(VQOPT_BOOL, "ReadOnly", &out), 0);
    EXPECT_TRUE(out);
    int32_t n = 5;
    // A type mismatch answers -3 and leaves the caller's variable alone, so the 5 must survive; an
    // unknown name answers -2 instead.
    EXPECT_EQ(o.GetOption(VQOPT_INT, "ReadOnly", &n), -3);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(o.GetOption(VQOPT_BOOL, "DeleteOnClose", &out), -2);

    // Replacing type and value; equal texts at other addresses name it too.
    char name[] = "ReadOnly";
    int32_t seven = 7;
    o.SetOption(VQOPT_INT, name, &seven);
    EXPECT_TRUE(o.IsValid("ReadOnly"));
    EXPECT_EQ(o.GetOption(VQOPT_BOOL, "ReadOnly", &out), -3);
    EXPECT_EQ(o.GetOption(VQOPT_INT, "ReadOnly", &n), 0);
    EXPECT_EQ(n, 7);

    // Text may be stored from a C string or a string object and is read back here under the other
    // tag.
    o.SetOption(VQOPT_PSZ, "psz", "text one");
    VQEstring s;
    EXPECT_EQ(o.GetOption(VQOPT_STRING, "psz", &s), 0);
    EXPECT_STREQ(s.c_str(), "text one");
    VQEstring in("text two");
    o.SetOption(VQOPT_STRING, "str", &in);
    EXPECT_EQ(o.GetOption(VQOPT_PSZ, "str", &s), 0);
    EXPECT_STREQ(s.c_str(), "text two");
    EXPECT_EQ(o.GetOption(VQOPT_BOOL, "str", &out), -3);
    EXPECT_EQ(VQOptions::GetValueSize(VQOPT_BOOL), 1u);
    EXPECT_EQ(VQOptions::GetValueSize(VQOPT_INT), 4u);
    EXPECT_EQ(VQOptions::GetValueSize(VQOPT_STRING), 0u);
}

// Refuses every option, so that the inherited SetOptionSafe meets a failure without any special
// input.
class Refusing : public VQOptions {
public:
    int SetOption(VQOptionType, const char*, const void*) override { return -1; }
};

TEST(VQOptions, SafeSetRaisesOnRefusal) {
    Refusing r;
    bool on = true;
    try {
        r.SetOptionSafe(VQOPT_BOOL, "Flag", &on);
        FAIL();
    } catch (VQException* e) {
        // The exception arrives as a pointer to a heap object, so the handler has to take
        // ownership of it.
        std::unique_ptr<VQException> owned(e);
        EXPECT_EQ(e->ErrCode(), -972);
        EXPECT_STREQ(e->ErrMsg(), "cannot set option: Flag");
    }
    VQOptions plain;
    EXPECT_EQ(plain.SetOptionSafe(VQOPT_BOOL, "Flag", &on), 0);
}

} // namespace
} // namespace Vqe
