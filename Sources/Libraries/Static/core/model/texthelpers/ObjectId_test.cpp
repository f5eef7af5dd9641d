// One identifier counter per process: this test program and two shared
// libraries, each holding its own copy of the core and loaded with local
// binding as plug-ins are, draw from the same counter; and the files they
// stage reach the one observer that the program set.
#include "texthelpers/ObjectId.h"

#include "files/StagingObserver.h"
#include "support/TempDir.h"

#include "dbms/vqdbDbNames.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Library {
    explicit Library(const char* name)
    {
        const std::string path = std::string(MORVANE_BIN_DIR) + "/lib" + name + ".so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw std::runtime_error(dlerror());
        next = reinterpret_cast<int (*)()>(dlsym(handle, "FixtureNextObjectId"));
        core = reinterpret_cast<const void* (*)()>(dlsym(handle, "FixtureCoreAddress"));
        write = reinterpret_cast<bool (*)(const char*)>(dlsym(handle, "FixtureWriteWholeFile"));
    }
    ~Library()
    {
        if (handle)
            dlclose(handle);
    }
    void* handle = nullptr;
    int (*next)() = nullptr;
    const void* (*core)() = nullptr;
    bool (*write)(const char*) = nullptr;
};

std::vector<std::pair<std::string, bool>> g_told;

TEST(ObjectId, FirstIdentifierOfAProcessIsOneThenRising)
{
    // Checked in a fresh process of this program, whatever ran before here.
    if (std::getenv("MORVANE_OBJECT_ID_FRESH_PROCESS")) {
        EXPECT_EQ(VQDBGetNextObjectID(), 1);
        EXPECT_EQ(VQDBGetNextObjectID(), 2);
        return;
    }
    const auto r = morvane::testing::runProcess(
        {"/usr/bin/env", "MORVANE_OBJECT_ID_FRESH_PROCESS=1", std::filesystem::read_symlink("/proc/self/exe").string(),
         "--gtest_filter=ObjectId.FirstIdentifierOfAProcessIsOneThenRising"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

TEST(ObjectId, SharedByTheProgramAndLibrariesWithTheirOwnCore)
{
    Library a("ObjectIdFixtureA");
    Library b("ObjectIdFixtureB");
    ASSERT_TRUE(a.next && b.next && a.core && b.core);
    // Each library really holds its own copy of the core.
    EXPECT_NE(a.core(), b.core());
    EXPECT_NE(a.core(), &VQDB::NamesHelper::getInstance());

    const int first = VQDBGetNextObjectID();
    EXPECT_EQ(a.next(), first + 1);
    EXPECT_EQ(b.next(), first + 2);
    EXPECT_EQ(VQDBGetNextObjectID(), first + 3);
    EXPECT_EQ(a.next(), first + 4);
}

TEST(ObjectId, DistinctAcrossThreadsAndLibraries)
{
    Library a("ObjectIdFixtureA");
    Library b("ObjectIdFixtureB");
    constexpr int kPerThread = 20000;
    std::vector<int (*)()> sources{a.next, b.next, [] { return VQDBGetNextObjectID(); }};
    std::vector<std::vector<int>> got(6);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t) {
        threads.emplace_back([&, t] {
            auto next = sources[t % sources.size()];
            got[t].reserve(kPerThread);
            for (int i = 0; i < kPerThread; ++i)
                got[t].push_back(next());
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<int> all;
    for (const auto& ids : got)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), got.size() * kPerThread);
    EXPECT_EQ(*all.rbegin() - *all.begin() + 1, static_cast<int>(all.size()));
}

// A stopped program removes the files that its plug-ins had staged too: a
// library with its own copy of the writer tells the program's observer, in
// order, of the file it stages and of the file put in place.
TEST(ObjectId, FilesStagedInALibraryReachTheProgramsObserver)
{
    Library a("ObjectIdFixtureA");
    ASSERT_TRUE(a.write);
    morvane::testing::TempDir dir;
    const std::string path = (dir / "morvane_all.sh").string();
    g_told.clear();
    Vqe::SetStagingObserver([](const std::string& temporary, bool staged) { g_told.emplace_back(temporary, staged); });
    const bool written = a.write(path.c_str());
    Vqe::SetStagingObserver(nullptr);
    ASSERT_TRUE(written);
    ASSERT_EQ(g_told.size(), 2u);
    EXPECT_EQ(g_told[0].first.rfind(path + ".", 0), 0u) << g_told[0].first;
    EXPECT_TRUE(g_told[0].second);
    EXPECT_EQ(g_told[1], std::make_pair(g_told[0].first, false));
}

} // namespace
