#include "buffers/VQBufferedIO.h"

#include <gtest/gtest.h>

#include <cstring>

#include "buffers/VQStreams.h"

namespace Vqe {
namespace {

TEST(VQBufferedInput, ClampsAtUsedSize) {
    VQBuffer b;
    b.Assign("0123456789", 10);
    VQBufferedInput in(&b);
    char dest[16] = {};
    EXPECT_EQ(in.Read(dest, 4), 4u);
    EXPECT_EQ(std::string(dest, 4), "0123");
    EXPECT_TRUE(in.Skip(100));
    EXPECT_EQ(in.GetPosition(), 10u);
    EXPECT_TRUE(in.IsEOF());
    EXPECT_EQ(in.Read(dest, 4), 0u);
    in.GoTo(50);
    EXPECT_EQ(in.GetPosition(), 10u);
    in.GoToBegin();
    EXPECT_FALSE(in.IsEOF());
    // A buffer that shrinks under the reader is never read past its end.
    in.GoTo(8);
    b.Resize(5);
    EXPECT_EQ(in.Read(dest, 4), 0u);
}

TEST(VQBufferedOutput, RewriteCutsUsedSize) {
    VQBuffer b;
    VQBufferedOutput out(&b);
    out.Write("abcdefgh", 8);
    out.GoTo(2);
    out.Write("XYZ", 3);
    EXPECT_EQ(b.m_nSize, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.m_pData), 5), "abXYZ");

    // A count and values, then rewinding and writing again from offset 0.
    VQBuffer rec;
    VQBufferedOutput w(&rec);
    int32_t count = 2, v1 = 7, v2 = 9;
    w.Write(&count, 4);
    w.Write(&v1, 4);
    w.Write(&v2, 4);
    EXPECT_EQ(rec.m_nSize, 12u);
    w.GoToBegin();
    EXPECT_EQ(rec.m_nSize, 12u);
    w.Write(&count, 4);
    EXPECT_EQ(rec.m_nSize, 4u);
    w.GoToEnd();
    EXPECT_EQ(w.GetPosition(), 4u);
}

TEST(VQStreams, EmptyStreamsAndForwarding) {
    VQInputStream none;
    char c;
    EXPECT_EQ(none.Read(&c, 1), 0u);
    EXPECT_TRUE(none.IsEOF());
    EXPECT_TRUE(none.GoToBegin());
    EXPECT_FALSE(none.GoTo("label"));
    VQOutputStream sink;
    sink.Write("x", 1);
    sink.WriteLabel("l");
    sink.Flush();
    sink.Clear();

    VQBuffer b;
    {
        VQOutputStream out(new VQBufferedOutput(&b));
        out.Write("rec", 3);
    }
    VQInputStream in(new VQBufferedInput(&b));
    char dest[3];
    EXPECT_EQ(in.Read(dest, 3), 3u);
    EXPECT_EQ(std::string(dest, 3), "rec");
    EXPECT_TRUE(in.IsEOF());
    EXPECT_TRUE(in.GoTo("anything"));
}

} // namespace
} // namespace Vqe
