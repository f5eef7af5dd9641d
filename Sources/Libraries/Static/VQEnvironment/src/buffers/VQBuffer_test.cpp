#include "buffers/VQBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "buffers/VQException.h"

namespace Vqe {
namespace {

std::string Bytes(const VQBuffer& b) { return std::string(reinterpret_cast<const char*>(b.m_pData), b.m_nSize); }

TEST(VQBuffer, ResizeDoublesAndNeverShrinks) {
    VQBuffer b;
    EXPECT_EQ(b.m_pData, nullptr);
    b.Resize(100);
    EXPECT_EQ(b.m_nCapacity, 100u);
    EXPECT_EQ(b.m_nSize, 100u);
    b.Resize(150);
    EXPECT_EQ(b.m_nCapacity, 200u);
    EXPECT_EQ(b.m_nSize, 150u);
    b.Resize(10);
    EXPECT_EQ(b.m_nCapacity, 200u);
    EXPECT_EQ(b.m_nSize, 10u);
}

TEST(VQBuffer, AssignAndReserve) {
    VQBuffer b;
    b.Assign(nullptr, 50);
    EXPECT_EQ(b.m_nCapacity, 50u);
    EXPECT_EQ(b.m_nSize, 50u);
    unsigned char* storage = b.m_pData;
    b.Assign("x", 0);
    EXPECT_EQ(b.m_pData, storage);
    EXPECT_EQ(b.m_nSize, 0u);
    b.Assign("hello", 5);
    EXPECT_EQ(Bytes(b), "hello");

    VQBuffer big(100);
    big.ReserveMemory(64);
    EXPECT_EQ(big.m_nCapacity, 100u);
    VQBuffer small(10);
    small.ReserveMemory(64);
    EXPECT_EQ(small.m_nCapacity, 64u);
    EXPECT_EQ(small.m_nSize, 10u);
}

TEST(VQBuffer, CopyKeepsCapacityAndAssignmentNeverShrinks) {
    VQBuffer src(200);
    std::memcpy(src.m_pData, "0123456789", 10);
    src.Resize(10);
    VQBuffer copy(src);
    EXPECT_EQ(copy.m_nCapacity, 200u);
    EXPECT_EQ(Bytes(copy), "0123456789");

    VQBuffer five(50);
    std::memcpy(five.m_pData, "abcde", 5);
    five.Resize(5);
    VQBuffer target(100);
    target = five;
    EXPECT_EQ(target.m_nCapacity, 100u);
    EXPECT_EQ(Bytes(target), "abcde");

    VQBuffer empty;
    VQBuffer emptyCopy(empty);
    EXPECT_EQ(emptyCopy.m_pData, nullptr);
    EXPECT_EQ(emptyCopy.m_nCapacity, 0u);
}

TEST(VQBuffer, AllocAndFree) {
    VQBuffer b;
    b.Assign("abc", 3);
    unsigned char* storage = b.m_pData;
    b.Alloc(b.m_nCapacity);
    EXPECT_EQ(b.m_pData, storage);
    EXPECT_EQ(Bytes(b), "abc");
    b.Alloc(0);
    EXPECT_EQ(b.m_pData, nullptr);
    EXPECT_EQ(b.m_nCapacity, 0u);
    EXPECT_EQ(b.m_nSize, 3u);
    b.Resize(3);
    b.Free();
    EXPECT_EQ(b.m_pData, nullptr);
    EXPECT_EQ(b.m_nSize, 3u);
    // A freed buffer with a stale size still copies safely.
    VQBuffer copy(b);
    EXPECT_EQ(copy.m_nSize, 3u);
    EXPECT_GE(copy.m_nCapacity, 3u);
    b.Realloc(0);
    EXPECT_EQ(b.m_pData, nullptr);
}

// Derived storage is used by the growing operations.
class CountingBuffer : public VQBuffer {
public:
    void Alloc(uint64_t n) override {
        ++allocs;
        VQBuffer::Alloc(n);
    }
    void Realloc(uint64_t n) override {
        ++reallocs;
        VQBuffer::Realloc(n);
    }
    int allocs = 0;
    int reallocs = 0;
};

TEST(VQBuffer, GrowthGoesThroughVirtualOperations) {
    CountingBuffer b;
    b.Resize(4);
    b.Resize(5);
    EXPECT_EQ(b.allocs, 1);
    EXPECT_EQ(b.reallocs, 1);
    EXPECT_EQ(b.m_nCapacity, 8u);
}

TEST(VQBuffer, FailedAllocationRaisesAndKeepsBuffer) {
    VQBuffer b;
    b.Assign("keep", 4);
    uint64_t huge = uint64_t(1) << 62;
    for (int step = 0; step < 2; ++step) {
        try {
            if (step == 0)
                b.ReserveMemory(huge);
            else
                b.Alloc(huge);
            FAIL() << "no exception";
        } catch (VQException* e) {
            std::unique_ptr<VQException> owned(e);
            EXPECT_EQ(e->ErrCode(), -993);
            EXPECT_STREQ(e->ErrMsg(), ("Not enough memory, try to alloc: " + std::to_string(int32_t(huge))).c_str());
        }
        EXPECT_EQ(Bytes(b), "keep");
        EXPECT_EQ(b.m_nCapacity, 4u);
    }
}

TEST(VQException, KeepsFilePointerAndLongMessages) {
    static const char kFile[] = "somewhere.cpp";
    VQException e(-999, "cannot open file: x", kFile, 12);
    EXPECT_EQ(e.ErrFile(), kFile);
    EXPECT_EQ(e.ErrLine(), 12);
    EXPECT_STREQ(e.ErrMsg(), "cannot open file: x");

    std::string longPath(5000, 'p');
    try {
        VQ_THROW(VQERR_FILE_OPEN, "cannot open file: %s", longPath.c_str());
    } catch (VQException* raised) {
        std::unique_ptr<VQException> owned(raised);
        EXPECT_EQ(raised->ErrMsg(), "cannot open file: " + longPath);
        EXPECT_EQ(raised->ErrCode(), -999);
    }
}

} // namespace
} // namespace Vqe
