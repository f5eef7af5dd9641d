// A database description's options read by several threads while another
// writes new ones: the case of a parallel export, where every download
// thread reads the session's options and the DDL thread's conversions add
// some. These tests also run in the ThreadSanitizer tree.
#include "database/VQDBDatabaseInfo.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/vqdbDbNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::shared_ptr<CVQDBDatabaseInfo> Description()
{
    return std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15});
}

TEST(SharedOptions, ReadersSeeTheirOptionsWhileAWriterAddsThousands)
{
    auto database = Description();
    IVQDBOptionSet* set = database.get();
    ASSERT_EQ(CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(set, "IdentifierCase", Vqe::U8CString("2")), 0);
    ASSERT_EQ(CVQDBOptionWrapper::SetOptSetParam<int>(set, "CONVERTED_OBJECT_TYPE", 7), 0);
    constexpr int kWritten = 1000;
    std::atomic<bool> writing{true};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&] {
            // Each reader reads at least once more after the writer ended.
            bool last = false;
            while (!last) {
                last = !writing.load();
                Vqe::U8CString text;
                int number = 0;
                Vqe::U8CString type;
                if (!CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(set, "IdentifierCase", text) || text != "2")
                    ++wrong;
                if (!CVQDBOptionWrapper::GetOptSetParam<int>(set, "CONVERTED_OBJECT_TYPE", number) || number != 7)
                    ++wrong;
                if (!set->IsOptionValid("IdentifierCase") || !set->GetOptTypeName("IdentifierCase", type))
                    ++wrong;
                if (set->IsOptionValid("NeverStored") || set->IsEmpty())
                    ++wrong;
            }
        });
    // New names rehash the maps again and again; every value the wrapper
    // makes is adopted by the set.
    for (int i = 0; i < kWritten; ++i)
        ASSERT_EQ(CVQDBOptionWrapper::SetOptSetParam<int>(set, "Written" + std::to_string(i), i), 0);
    writing = false;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < kWritten; ++i) {
        int number = -1;
        ASSERT_TRUE(CVQDBOptionWrapper::GetOptSetParam<int>(set, "Written" + std::to_string(i), number)) << i;
        EXPECT_EQ(number, i);
    }
}

TEST(SharedOptions, TwoWritersOfOneNewNameAgreeOnItsType)
{
    // Looking a name up and storing it is one step: of two threads that
    // store the same new name under different types, one wins and the
    // other is refused, and the value held is always of the type recorded.
    for (int round = 0; round < 200; ++round) {
        auto database = Description();
        IVQDBOptionSet* set = database.get();
        int number = 5;
        bool flag = true;
        std::atomic<int> ready{0};
        int results[2] = {9, 9};
        auto store = [&](int index, const char* key, void* value) {
            ++ready;
            while (ready.load() < 2) {
            }
            results[index] = set->SetOptValue("Shared", key, value);
        };
        std::thread a(store, 0, "i", &number);
        std::thread b(store, 1, "b", &flag);
        a.join();
        b.join();
        ASSERT_EQ(results[0] + results[1], -1) << "round " << round;
        Vqe::U8CString type;
        ASSERT_TRUE(set->GetOptTypeName("Shared", type));
        void* held = nullptr;
        ASSERT_EQ(set->GetOptValue("Shared", type.c_str(), &held), 0);
        EXPECT_EQ(held, type == "i" ? static_cast<void*>(&number) : static_cast<void*>(&flag)) << "round " << round;
    }
}

} // namespace
