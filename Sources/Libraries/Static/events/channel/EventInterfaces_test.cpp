// The converter, the launcher and the wizard compile the channel's
// interfaces alike; their slot orders are fixed: the destructor first, then
// the operations. Under the Itanium C++ ABI a pointer to a virtual member
// function holds 1 + the byte offset of its slot.
#include "channel/IEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

template <class M>
long SlotOf(M member)
{
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

TEST(EventInterfaces, SlotOrders)
{
    // Slots 0 and 1 are the destructor's two entries.
    EXPECT_EQ(SlotOf(&IEvent::type), 2);
    EXPECT_EQ(SlotOf(&IEvent::serialize), 3);
    EXPECT_EQ(SlotOf(&IEventSender::send), 2);
    EXPECT_EQ(SlotOf(&IEventCreator::type), 2);
    EXPECT_EQ(SlotOf(&IEventCreator::createEvent), 3);
    EXPECT_EQ(SlotOf(&IEventHandler::canHandle), 2);
    EXPECT_EQ(SlotOf(&IEventHandler::handle), 3);
}

} // namespace
