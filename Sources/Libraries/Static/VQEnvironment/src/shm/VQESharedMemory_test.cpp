/*
 * Pins the byte layout of the container encodings and checks the store against real objects in
 * /dev/shm. Layouts are compared as hex text, so a change that Encode and Decode make together
 * still shows up as a failure. The store tests cover a round trip through a forked child, removal
 * at destruction, and the refusal of blocks that others may read. They need a system that lists
 * shared memory under /dev/shm.
 */
#include "shm/VQESharedMemory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace Vqe {
namespace {

std::string Hex(const VQBuffer& b) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint64_t i = 0; i < b.m_nSize; ++i) {
        out += digits[b.m_pData[i] >> 4];
        out += digits[b.m_pData[i] & 15];
    }
    return out;
}

template <class C>
std::string Encoded(const C& c) {
    VQBuffer b;
    VQBufferedOutput out(&b);
    shmcodec::Encode(out, c);
    return Hex(b);
}

// The process id keeps test runs going on at the same time from sharing objects.
std::string StoreName(const char* test) { return std::string(test) + "-" + std::to_string(getpid()); }

TEST(VQESharedMemory, ContainerEncodings) {
    EXPECT_EQ(Encoded(std::map<VQEstring, int32_t>{}), "00000000");
    EXPECT_EQ(Encoded(std::deque<int32_t>{}), "0000000000000000");
    EXPECT_EQ(Encoded(std::vector<std::pair<int32_t, int32_t>>{}), "00000000");
    // Count 1, key length 2, the bytes of "ab", value 7. The expected texts put the low byte
    // first, so they hold on little-endian hosts.
    EXPECT_EQ(Encoded(std::map<VQEstring, int32_t>{{VQEstring("ab"), 7}}), "01000000" "02000000" "6162" "07000000");
    EXPECT_EQ(Encoded(std::vector<std::pair<int32_t, int32_t>>{{1, 2}}), "01000000" "01000000" "02000000");
    // The count takes 8 bytes here, against 4 for the map and the vector; -1 is stored in two's
    // complement as ffffffff.
    EXPECT_EQ(Encoded(std::deque<int32_t>{-1, 3}), "0200000000000000" "ffffffff" "03000000");
    // Keys in ascending byte order.
    EXPECT_EQ(Encoded(std::map<VQEstring, int32_t>{{VQEstring("b"), 1}, {VQEstring("a"), 2}}),
              "02000000" "01000000" "61" "02000000" "01000000" "62" "01000000");
}

TEST(VQESharedMemory, BlocksRoundTripAndArePrivate) {
    std::string store = StoreName("roundtrip");
    std::string object;
    {
        VQESharedMemory shm(store.c_str());
        // The second key holds characters that Escape would rewrite in a block name; keys are
        // stored inside the block and must come back unchanged.
        std::map<VQEstring, int32_t> vars{{VQEstring("count"), 3}, {VQEstring("name/with:odd chars"), -9}};
        std::deque<int32_t> stack{5, 6, 7};
        std::vector<std::pair<int32_t, int32_t>> spans{{1, 2}, {3, 4}};
        shm.WriteContainer(vars, "vars");
        shm.WriteContainer(stack, "stack");
        shm.WriteContainer(spans, "spans");

        // Kept outside the scope, because the last check needs the name after the store is gone.
        object = shm.ObjectName("vars");
        struct stat st;
        ASSERT_EQ(stat(("/dev/shm" + object).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_uid, geteuid());

        // A child process reads what the parent stored.
        pid_t pid = fork();
        if (pid == 0) {
            VQESharedMemory child(store.c_str(), false);
            std::map<VQEstring, int32_t> v;
            std::deque<int32_t> s;
            std::vector<std::pair<int32_t, int32_t>> p;
            bool ok = child.ReadContainer(v, "vars") && child.ReadContainer(s, "stack") &&
                      child.ReadContainer(p, "spans") && v == vars && s == stack && p == spans;
            // _exit runs no destructors, so the child's copy of shm does not unlink the blocks the
            // parent goes on using. It also keeps the child from running the remaining tests.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        shm.WriteMemory("raw bytes", 9, "raw");
        char dest[16] = {};
        // Starts at a wrong value, to show that ReadMemory sets the count itself.
        uint64_t count = 99;
        shm.ReadMemory(dest, count, "raw");
        EXPECT_EQ(count, 9u);
        EXPECT_EQ(std::string(dest, 9), "raw bytes");
        shm.ReadMemory(dest, count, "missing");
        EXPECT_EQ(count, 0u);

        VQBuffer empty;
        shm.WriteBuffer(empty, "empty");
        VQBuffer back;
        // Filled beforehand, so that the size of 0 below must come from the read. An empty block
        // reads as true, a missing one as false.
        back.Assign("junk", 4);
        EXPECT_TRUE(shm.ReadBuffer(back, "empty"));
        EXPECT_EQ(back.m_nSize, 0u);
        EXPECT_FALSE(shm.ReadBuffer(back, "missing"));
        EXPECT_TRUE(shm.Remove("raw"));
        EXPECT_FALSE(shm.Exists("raw"));
    }
    // The writing store removed its blocks.
    EXPECT_NE(access(("/dev/shm" + object).c_str(), F_OK), 0);
}

TEST(VQESharedMemory, ForeignOrOpenBlocksAreNotTrusted) {
    std::string store = StoreName("foreign");
    VQESharedMemory shm(store.c_str());
    std::string object = shm.ObjectName("planted");
    int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    // The umask may have removed the read bits for group and others; without them the block would
    // count as private and the refusals below would fail. The owner is the current user, so the
    // mode alone decides here.
    fchmod(fd, 0644);
    ASSERT_EQ(write(fd, "\x01\0\0\0", 4), 4);
    close(fd);
    VQBuffer b;
    EXPECT_FALSE(shm.ReadBuffer(b, "planted"));
    EXPECT_FALSE(shm.Exists("planted"));
    // Writing replaces it with a private object.
    shm.WriteMemory("ok", 2, "planted");
    EXPECT_TRUE(shm.ReadBuffer(b, "planted"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.m_pData), 2), "ok");

    // A truncated block does not decode.
    shm.WriteMemory("\x05\0\0\0\x01\0\0\0", 8, "short");
    // The block announces 5 pairs but holds 4 bytes after the count, enough for the first half of
    // one pair. The old element must survive, since ReadContainer assigns only after a complete
    // decode.
    std::vector<std::pair<int32_t, int32_t>> spans{{9, 9}};
    EXPECT_FALSE(shm.ReadContainer(spans, "short"));
    EXPECT_EQ(spans.size(), 1u);
}

} // namespace
} // namespace Vqe
